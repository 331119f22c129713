// Look-ups of a word in a list held in one text: lines, CSV fields, blank-
// separated words or the whole text as one item, each read into a 1,024-byte
// item buffer, trimmed and compared.
#include "FrameWork/Support/strings/xstring_list.h"

#include <cstring>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FrameWork/Support/strings/csv_string.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "FrameWork/Support/strings/xstring_edit.h"

namespace {

// Also the default read size of the string pool's line reader.
constexpr int ITEM_SIZE = 1024;
// The longest blank-separated word the token scanner keeps whole in a
// 1,024-byte word buffer.
constexpr int WORD_LIMIT = 1022;

bool is_list_space(char c) { return c == 8 || c == 9 || c == 10 || c == 12 || c == 13 || c == ' '; }

int resolve_form(const char* list, int form) {
  if (form != SCAN_STRING_AUTO) return form;
  if (std::strchr(list, '\r') != nullptr) return SCAN_STRING_LINES;
  if (std::strchr(list, ',') != nullptr) return SCAN_STRING_COMMA;
  if (std::strchr(list, ' ') != nullptr) return SCAN_STRING_SPACES;
  return -1;
}

// The items of a list text in reading order.
class list_items {
 public:
  list_items(const char* list, int form) : list(list) {
    this->form = list != nullptr ? resolve_form(list, form) : form;
    if (this->form == SCAN_STRING_COMMA) csv.set_record(list);  // a null list is reported on reading
  }

  // The next item into `item` (ITEM_SIZE bytes); false at the end.
  bool next(char* item) {
    if (done) return false;
    bool more = false;
    if (form == SCAN_STRING_COMMA) {
      more = next_field(item);  // a null list is reported by the reader
    } else if (list != nullptr) {
      if (form == SCAN_STRING_LINES) {
        more = next_line(item);
      } else if (form == SCAN_STRING_SPACES) {
        more = next_word(item);
      } else {
        more = whole(item);
      }
    }
    done = !more || form < SCAN_STRING_AUTO || form > SCAN_STRING_SPACES;
    // Words carry no padding; every other item is trimmed.
    if (more && form != SCAN_STRING_SPACES) xString::trim_padding(item);
    return more;
  }

 private:
  const char* list;
  int form;
  int position = 0;
  bool done = false;
  csvString csv;
  std::optional<xStringPool> lines;

  // The pool's line reader over the caller's text, borrowed, not copied.
  bool next_line(char* item) {
    if (!lines) {
      lines.emplace("scan_list");
      lines->set_pool_pointer(const_cast<char*>(list), -1, 0);
    }
    return lines->read_line(item) != ERROR_EOD;
  }

  // One CSV record: the scan ends at its first line end, and a field too
  // long for the item buffer ends it too.
  bool next_field(char* item) { return csv.get_field(item, ITEM_SIZE, 0) >= 0; }

  bool next_word(char* item) {
    while (is_list_space(list[position])) ++position;
    if (list[position] == 0) return false;
    int length = 0;
    while (list[position + length] != 0 && !is_list_space(list[position + length])) ++length;
    if (length > WORD_LIMIT) return false;
    std::memcpy(item, list + position, static_cast<size_t>(length));
    item[length] = 0;
    position += length;
    return true;
  }

  bool whole(char* item) {
    size_t length = 0;
    while (length < ITEM_SIZE - 1 && list[length] != 0) ++length;
    std::memcpy(item, list, length);
    item[length] = 0;
    return true;
  }
};

// A list scanned again and again (a script's ScanString in a loop over the
// same list) is read into its items once: the last few lists seen twice in
// a row are kept with their items, each found again by its length, a hash
// and its bytes. A list seen once is read as it stands, so that lists that
// change at every call cost no more than a hash of their bytes.
class read_lists {
 public:
  // The items of the list, or null when it is to be read as it stands.
  const std::vector<std::string>* items_of(const char* list, int form) {
    const size_t length = std::strlen(list);
    if (length > LONGEST) return nullptr;
    const std::string_view bytes(list, length);
    const size_t hash = std::hash<std::string_view>{}(bytes);
    for (kept_s& kept : lists)
      if (kept.used && kept.form == form && kept.hash == hash && kept.list == bytes) return &kept.items;
    if (!(missed.form == form && missed.length == length && missed.hash == hash)) {
      missed = missed_s{form, length, hash};
      return nullptr;
    }
    missed = missed_s{};
    kept_s& kept = lists[next];
    next = (next + 1) % KEPT;
    kept.used = false;
    // Out of memory, the list is read as it stands: a scan never fails for
    // want of its copy.
    try {
      kept.list.assign(bytes);
      kept.items.clear();
      list_items items(kept.list.c_str(), form);
      char item[ITEM_SIZE];
      while (items.next(item)) kept.items.emplace_back(item);
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
    kept.form = form;
    kept.hash = hash;
    kept.used = true;
    return &kept.items;
  }

 private:
  // Lists longer than this are read as they stand at each call.
  static constexpr size_t LONGEST = 16384;
  static constexpr int KEPT = 4;
  struct kept_s {
    bool used = false;
    int form = 0;
    size_t hash = 0;
    std::string list;
    std::vector<std::string> items;
  };
  struct missed_s {
    int form = -1;
    size_t length = 0;
    size_t hash = 0;
  };
  kept_s lists[KEPT];
  int next = 0;
  missed_s missed;
};

thread_local read_lists kept_lists;

template <bool with_case>
bool equal_item(const char* item, const char* word) {
  return with_case ? std::strcmp(item, word) == 0 : xString::detail::equal_no_case(item, word);
}

template <bool with_case>
int find_item(const char* list, const char* word, int form) {
  if (word == nullptr) return ERROR_EOD;
  if (list != nullptr) {
    if (const std::vector<std::string>* kept = kept_lists.items_of(list, form)) {
      for (size_t index = 0; index < kept->size(); ++index)
        if (equal_item<with_case>((*kept)[index].c_str(), word)) return static_cast<int>(index);
      return ERROR_EOD;
    }
  }
  list_items items(list, form);
  char item[ITEM_SIZE];
  for (int index = 0; items.next(item); ++index)
    if (equal_item<with_case>(item, word)) return index;
  return ERROR_EOD;
}

bool contains_no_case(const char* item, const char* word) {
  const size_t item_length = std::strlen(item);
  const size_t word_length = std::strlen(word);
  for (size_t p = 0; p + word_length <= item_length; ++p) {
    size_t i = 0;
    while (i < word_length && xString::detail::ascii_lower(item[p + i]) == xString::detail::ascii_lower(word[i])) ++i;
    if (i == word_length) return true;
  }
  return false;
}

}  // namespace

namespace xString {

int scan_list(const char* list, const char* word, int form) { return find_item<true>(list, word, form); }

int scan_list_nc(const char* list, const char* word, int form) { return find_item<false>(list, word, form); }

int scan_list_partial(const char* list, const char* word) {
  if (word == nullptr) return ERROR_EOD;
  list_items items(list, SCAN_STRING_AUTO);
  char item[ITEM_SIZE];
  for (int index = 0; items.next(item); ++index) {
    if (item[0] != 0 && contains_no_case(item, word)) return index;
  }
  return ERROR_EOD;
}

}  // namespace xString
