// Look-ups in lists that are already split: pointer arrays, runs of
// terminated strings, string-table entries, value arrays and scan_table_s
// tables. A null list or word finds nothing.
#include <cstring>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "FrameWork/Support/strings/xstring_list.h"
#include "FrameWork/Support/strings/xstring_regex.h"

namespace {

// Windows' number for a string-table entry that does not exist.
constexpr int RESOURCE_NAME_NOT_FOUND = 1814;
constexpr size_t TABLE_STRING_SIZE = 256;

template <typename Char>
bool same(const Char* a, const Char* b, bool with_case) {
  if (with_case) {
    while (*a != 0 && *a == *b) ++a, ++b;
    return *a == *b;
  }
  while (*a != 0 && xString::detail::ascii_lower(*a) == xString::detail::ascii_lower(*b)) ++a, ++b;
  return xString::detail::ascii_lower(*a) == xString::detail::ascii_lower(*b);
}

// Arrays of pointers end with a pointer to an empty string; a null pointer
// is no end mark, but it is not read through either.
template <typename Char>
int find_in_array(const Char* const* list, const Char* word, bool with_case) {
  if (list == nullptr || word == nullptr) return ERROR_EOD;
  for (int i = 0; list[i] != nullptr && list[i][0] != 0; ++i) {
    if (same(list[i], word, with_case)) return i;
  }
  return ERROR_EOD;
}

int find_in_segments(const char* list, const char* word, bool with_case) {
  if (list == nullptr || word == nullptr) return ERROR_EOD;
  for (int i = 0; *list != 0; ++i) {
    if (same(list, word, with_case)) return i;
    list += std::strlen(list) + 1;
  }
  return ERROR_EOD;
}

// An entry as a 256-character buffer would hold it.
bool table_entry(int id, char* entry) {
  const char* text = support::load_string(id);
  if (text == nullptr) return false;
  std::strncpy(entry, text, TABLE_STRING_SIZE - 1);
  entry[TABLE_STRING_SIZE - 1] = 0;
  return true;
}

int find_in_string_table(int first_id, const char* word, bool with_case) {
  char entry[TABLE_STRING_SIZE];
  if (!table_entry(first_id, entry)) {
    mb::internal("xString::get_string", 1, RESOURCE_NAME_NOT_FOUND);
    return ERROR_RESOURCE;
  }
  if (word == nullptr) return ERROR_EOD;
  for (int passed = 0; entry[0] != 0; ++passed) {
    if (same(static_cast<const char*>(entry), word, with_case)) return passed;
    if (!table_entry(first_id + passed + 1, entry)) break;
  }
  return ERROR_EOD;
}

bool table_end(const scan_table_s& entry) { return entry.name == nullptr || entry.name[0] == 0; }

int find_in_table(const scan_table_s* table, const char* word, bool with_case) {
  if (table == nullptr || word == nullptr) return ERROR_EOD;
  for (int i = 0; !table_end(table[i]); ++i) {
    if (same(table[i].name, word, with_case)) return i;
  }
  return ERROR_EOD;
}

template <uint32_t scan_table_s::*field>
int find_value(const scan_table_s* table, uint32_t value) {
  if (table == nullptr) return ERROR_EOD;
  for (int i = 0; !table_end(table[i]); ++i) {
    if (table[i].*field == value) return i;
  }
  return ERROR_EOD;
}

}  // namespace

namespace xString {

int scan_list(const char* const* list, const char* word) { return find_in_array(list, word, true); }
int scan_list_nc(const char* const* list, const char* word) { return find_in_array(list, word, false); }
int scan_list(const char16_t* const* list, const char16_t* word) { return find_in_array(list, word, true); }
int scan_list_nc(const char16_t* const* list, const char16_t* word) { return find_in_array(list, word, false); }

// Every module's entries are the base library's string table until other
// libraries bring tables of their own.
int scan_list(HINSTANCE, int first_id, const char* word) { return find_in_string_table(first_id, word, true); }
int scan_list_nc(HINSTANCE, int first_id, const char* word) {
  return find_in_string_table(first_id, word, false);
}

int scan_list(const uint32_t* list, uint32_t value) {
  if (list == nullptr) return ERROR_EOD;
  for (int i = 0; list[i] != 0; ++i) {
    if (list[i] == value) return i;
  }
  return ERROR_EOD;
}

int scan_list_seg(const char* list, const char* word) { return find_in_segments(list, word, true); }
int scan_list_seg_nc(const char* list, const char* word) { return find_in_segments(list, word, false); }

int scan_table(const scan_table_s* table, const char* word) { return find_in_table(table, word, true); }
int scan_table_nc(const scan_table_s* table, const char* word) { return find_in_table(table, word, false); }

int scan_table_regex(const scan_table_s* table, const char* text) {
  if (table == nullptr || text == nullptr) return ERROR_EOD;
  for (int i = 0; !table_end(table[i]); ++i) {
    if (regex_match(table[i].name, text, 1) == 1) return i;
  }
  return ERROR_EOD;
}

int scan_table_dword_a(const scan_table_s* table, uint32_t value) {
  return find_value<&scan_table_s::dword_a>(table, value);
}
int scan_table_dword_b(const scan_table_s* table, uint32_t value) {
  return find_value<&scan_table_s::dword_b>(table, value);
}

}  // namespace xString
