// Quick-key tables: loading from the module's default definitions or a
// custom ".xds" sheet, the sorted entry list with its look-ups and script
// edits, and the translation of a keystroke (with chord keys) to an entry.
#include "FrameWork/Frame/frame/quick_keys.h"
#include "FrameWork/Frame/frame/quick_keys_detail.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/core/trace_log.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/strings/csv_string.h"
#include "FrameWork/Support/strings/xstring_list.h"
#include "FrameWork/Support/ui/menu_static.h"
#include "FrameWork/Support/ui/menu_support.h"

namespace {

// Holds the shortcuts of one view type in a sorted vector and finds the entry that a keystroke
// selects. A load parses comma-separated definitions into entries, resolves key and function names
// through the menu code and gives each mapped function its shortcut text. append() leaves the
// order alone, so the load and add_entry() call sort_list() after it. translate_entry() depends on
// that order: it walks forward from the first match and stops at the first entry with another key.
constexpr char TABLE_TAG[] = "quick_keys";
constexpr int DEFINITION_SIZE = 256;  // 255 characters and the terminator
constexpr int MAX_FIELDS = 12;
constexpr int KEY_TEXT_SIZE = 48;

}  // namespace

using namespace quick_keys_detail;

quick_keys::quick_keys() : size(OBJECT_SIZE), view_class(0), module(nullptr), first_id(0), unused_zero(0),
                           unused_minus_one(-1) {
  std::memset(tag, 0, sizeof tag);
  // The text and its terminator take 11 of the tag's 12 bytes; a longer name needs a larger field.
  std::memcpy(tag, TABLE_TAG, sizeof TABLE_TAG);
  std::memset(view_name, 0, sizeof view_name);
}

quick_keys::~quick_keys() {
  size = 0;
  std::memset(tag, 0, sizeof tag);
}

// Checks the size and tag that the constructor sets and the destructor clears. Null gives 0, but
// any other pointer must be readable.
int quick_keys::is_valid_class(const quick_keys* table) {
  if (table == nullptr || table->size != OBJECT_SIZE) return 0;
  return std::strncmp(table->tag, TABLE_TAG, sizeof table->tag) == 0 ? 1 : 0;
}

// A failed push_back leaves the vector unchanged, so the table stays usable after ERROR_MEMORY.
// The caller must sort afterwards.
int quick_keys::append(const quick_key_s& entry) {
  try {
    entries.push_back(entry);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  return 0;
}

// Step 6 of a load: the mapped function's quick-key text, and the conflict
// line when it shows another key already.
void quick_keys::set_key_text(int function_position, const char* key_text, const quick_key_s& entry,
                              load_report* report) {
  std::string text = key_text;
  // The chord letters follow the key's name, so "Ctrl+K" with chords A and B shows as "Ctrl+K A
  // B", cut to 47 characters.
  if (entry.ChordAKey) text += std::string(" ") + entry.ChordAKey;
  if (entry.ChordBKey) text += std::string(" ") + entry.ChordBKey;
  if (text.size() > KEY_TEXT_SIZE - 1) text.resize(KEY_TEXT_SIZE - 1);
  if (menu_static::set_quick_key_text(function_position, text.c_str()) >= 0) return;
  // A clash in the defaults is logged only with dev_flag set, and the heading is printed once per
  // load, before the first clash. The entry itself is already in the table and stays there.
  if (!report->always && !support::app()->dev_flag) return;
  if (!report->headed) {
    if (report->path.empty()) support::log_print("Quick Key Loader Errors for '%s':", view_name);
    else support::log_print("Quick Key Loader Errors for '%s': %s", view_name, report->path.c_str());
    report->headed = true;
  }
  menu_function_s record{};
  auto* menu = static_cast<menu_support*>(support::app()->menu);
  menu->get_function_record(function_position, &record);
  support::log_print("  Confict in key '%s' defined as '%s' already '%s'", record.FunctionCode, record.QuickKey,
                     text.c_str());
}

int quick_keys::load_default_items(HINSTANCE from, int first) {
  // 1, 2.
  if (!menu_is_valid()) return ERROR_CONDITION;
  // The defaults are read only when the custom load returns a negative code.
  if (load_custom_items() >= 0) return 0;
  if (from == nullptr) from = module;
  if (first == 0) first = first_id;
  // Without a first id there is nothing to read, which counts as success.
  if (first == 0) return 0;
  load_report report;
  // 3. One definition per string until an empty one.
  for (int id = first;; ++id) {
    const char* stored = support::load_module_string(from, id);
    // The ids must run without a gap, since the first missing or empty string ends the list. A
    // string starting with '-' holds its place without defining a key.
    if (stored == nullptr || stored[0] == 0) break;
    if (stored[0] == '-') continue;
    char definition[DEFINITION_SIZE];
    std::snprintf(definition, sizeof definition, "%s", stored);
    csvString reader;
    reader.set_record(definition);
    char fields[MAX_FIELDS][DEFINITION_SIZE];
    int count = 0;
    while (count < MAX_FIELDS && reader.get_field(fields[count], DEFINITION_SIZE) >= 0) ++count;
    // Seven fields are key, file types, first chord's prompt and letter, function, class data and
    // description. Ten add the second chord's prompt and letter before the function and the group
    // before the description. Another count ends the reading without an error, keeping the entries
    // so far.
    if (count != 7 && count != 10) break;
    const bool wide = count == 10;
    // 4. The entry.
    quick_key_s entry{};
    std::string key_text;
    entry.KeyID = find_key_function(fields[0], &key_text);
    if (fields[1][0]) {
      int result = translate_file_types(fields[1], entry.FileTypeCodes);
      if (result < 0) mb::internal("quick_keys::load_default_items", 3, result);
    }
    copy_field(entry.ChordADisplay, fields[2]);
    entry.ChordAKey = chord_key(fields[3]);
    if (wide) {
      copy_field(entry.ChordBDisplay, fields[4]);
      entry.ChordBKey = chord_key(fields[5]);
    }
    // The function is field 4 in the short form and field 6 in the wide one; the later fields are
    // counted from it.
    const int rest = wide ? 6 : 4;
    int function_position = -1;
    // An empty function field merely drops the definition further down, whereas a name that isn't
    // found stops the load.
    if (fields[rest][0]) {
      function_position = menu_static::find_function(fields[rest], &entry.FunctionID, nullptr);
      if (function_position < 0) {
        mb::internal("quick_keys::load_default_items", 6, function_position);
        // The entries read so far stay, in order: the look-ups expect it.
        sort_list();
        return ERROR_CONDITION;
      }
    }
    copy_class_data(entry.ClassData, fields[rest + 1]);
    if (wide) copy_field(entry.Group, fields[rest + 2]);
    copy_field(entry.Description, fields[wide ? rest + 3 : rest + 2]);
    copy_field(entry.Source, "Application");
    // 5, 6.
    if (entry.KeyID == 0 || entry.FunctionID == 0) continue;
    // Only entries with both a key and a function get here, so function_position is valid for
    // set_key_text().
    int result = append(entry);
    if (result < 0) {
      sort_list();
      return result;
    }
    set_key_text(function_position, key_text.c_str(), entry, &report);
  }
  // 7.
  return sort_list();
}

// Writes one code per word and leaves the other elements alone, so the caller should pass a zeroed
// array. Six words fill it with no closing 0, which is why admits() also bounds its index.
int quick_keys::translate_file_types(const char* text, uint32_t* types) {
  if (text == nullptr || types == nullptr) return 0;
  int index = 0;
  for (const char* at = text;;) {
    while (*at == ' ' || *at == '\t') ++at;
    if (*at == 0) return 0;
    const char* end = at;
    while (*end && *end != ' ' && *end != '\t') ++end;
    const std::string word(at, end);
    at = end;
    // This comes before the word is interpreted, so a seventh word gives ERROR_OVERFLOW whatever
    // it says.
    if (index == FILE_TYPE_COUNT) return ERROR_OVERFLOW;
    uint32_t code = 0;
    if (word.size() > 1 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
      // An unreadable code ends the list.
      char* stop = nullptr;
      unsigned long value = std::strtoul(word.c_str() + 2, &stop, 16);
      // "0x1F" gives 31, while "0x" or "0x1G" stops the reading with 0 and keeps the codes before
      // it.
      if (word.size() == 2 || *stop != 0 || value > 0xFFFFFFFFul) return 0;
      code = static_cast<uint32_t>(value);
    } else {
      int found = file_types::file_code_to_file_type(word.c_str());
      // The word's index is zero-based, so an unknown third word gives ERROR_SYNTAX | 2.
      if (found == 0) return ERROR_SYNTAX | index;
      code = static_cast<uint32_t>(found);
    }
    types[index++] = code;
  }
}

int quick_keys::get_entry(int index, quick_key_s* out) const {
  if (out == nullptr) return ERROR_PARAMETER;
  // A bad index also clears *out, so no values from an earlier call remain in it.
  if (index < 0 || index >= get_entry_count()) {
    *out = quick_key_s{};
    return ERROR_RANGE;
  }
  *out = entries[static_cast<size_t>(index)];
  return 0;
}

int quick_keys::delete_entry(int index) {
  if (index < 0 || index >= get_entry_count()) return ERROR_RANGE;
  // Later entries move down by one, so a loop that deletes must not advance past the index it has
  // just removed.
  entries.erase(entries.begin() + index);
  return 0;
}

// Returns the first fit in table order. Entries for every file type have a first code of 0 and
// sort to the front, so they are found before those naming a type.
int quick_keys::find_entry(int key_id, uint32_t file_type) const {
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].KeyID == key_id && admits(entries[i], file_type)) return static_cast<int>(i);
  return ERROR_EOD;
}

// The chord is compared exactly, so it must be upper case as chord_key() stores it; 0 finds
// entries without a chord.
int quick_keys::find_entry(int key_id, uint32_t file_type, char chord_a) const {
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].KeyID == key_id && admits(entries[i], file_type) && entries[i].ChordAKey == chord_a)
      return static_cast<int>(i);
  return ERROR_EOD;
}

int quick_keys::is_entry_match(int index, int key_id, uint32_t file_type) const {
  if (index < 0 || index >= get_entry_count()) return 0;
  const quick_key_s& entry = entries[static_cast<size_t>(index)];
  return entry.KeyID == key_id && admits(entry, file_type) ? 1 : 0;
}

// Orders by first file type, then key, then chords or class data. The other file types don't
// count, so an entry for types 3 and 7 sorts under 3.
int quick_keys::sort_list_compare(void*, const void* first, const void* second) {
  const auto* a = static_cast<const quick_key_s*>(first);
  const auto* b = static_cast<const quick_key_s*>(second);
  if (a->FileTypeCodes[0] != b->FileTypeCodes[0]) return a->FileTypeCodes[0] < b->FileTypeCodes[0] ? -1 : 1;
  if (a->KeyID != b->KeyID) return a->KeyID < b->KeyID ? -1 : 1;
  if (a->ChordAKey == 0 && b->ChordAKey == 0) {
    // Descending: an entry without class data comes after those with it.
    const int order = std::strncmp(a->ClassData, b->ClassData, sizeof a->ClassData);
    return order == 0 ? 0 : order > 0 ? -1 : 1;
  }
  const auto chord_a = [](const quick_key_s* e) { return static_cast<unsigned char>(e->ChordAKey); };
  const auto chord_b = [](const quick_key_s* e) { return static_cast<unsigned char>(e->ChordBKey); };
  // A missing chord is 0 and sorts first, so plain entries precede chorded ones, and an entry with
  // one chord precedes those that add a second.
  if (chord_a(a) != chord_a(b)) return chord_a(a) < chord_a(b) ? -1 : 1;
  if (chord_b(a) != chord_b(b)) return chord_b(a) < chord_b(b) ? -1 : 1;
  return 0;
}

int quick_keys::sort_list() {
  if (entries.size() < 2) return 0;
  // A stable sort keeps equal entries in the order they were added, so the look-ups find the
  // earliest of them.
  std::stable_sort(entries.begin(), entries.end(), [](const quick_key_s& a, const quick_key_s& b) {
    return sort_list_compare(nullptr, &a, &b) < 0;
  });
  return 0;
}

int quick_keys::add_entry(quick_key_s* entry) {
  if (entry == nullptr) return ERROR_PARAMETER;
  // 1. The same key, first file type and chord: replaced.
  int found = find_entry(entry->KeyID, entry->FileTypeCodes[0], entry->ChordAKey);
  if (found >= 0) {
    // The default source is written into the caller's entry as well as the table.
    if (entry->Source[0] == 0) copy_field(entry->Source, "Replaced");
    entries[static_cast<size_t>(found)] = *entry;
    sort_list();
    return 1;
  }
  // 2. What the new entry takes the place of.
  int removed = 0;
  found = find_entry(entry->KeyID, entry->FileTypeCodes[0]);
  if (found >= 0) {
    if (entry->ChordAKey) {
      // An unfiltered plain entry would be returned by translate_entry() before it asked for a
      // chord, so it has to make way for the chorded one.
      if (entries[static_cast<size_t>(found)].ChordAKey == 0) {
        entries.erase(entries.begin() + found);
        removed = 1;
      }
    } else {
      // Erasing moves the next entry into the same position, so the index stays put until another
      // key or the end is reached.
      while (found < get_entry_count() && entries[static_cast<size_t>(found)].KeyID == entry->KeyID) {
        entries.erase(entries.begin() + found);
        ++removed;
      }
    }
  }
  // 3.
  if (entry->Source[0] == 0) copy_field(entry->Source, "Added");
  int result = append(*entry);
  if (result < 0) return result;
  sort_list();
  return removed;
}

int quick_keys::dump_list() {
  support::adm_printf("Quick Key List Dump for '%s':", view_name);
  for (size_t i = 0; i < entries.size(); ++i) {
    const quick_key_s& e = entries[i];
    char code[64] = {};
    menu_static::find_function(e.KeyID, code, nullptr);
    // A chord key of 0 is printed as a blank, so no null character gets into the line.
    support::adm_printf("%5d %5d %5d %-24s %-40s |%c%c| %s  %s", static_cast<int>(i), e.FunctionID, e.KeyID, code,
                        e.Description, e.ChordAKey ? e.ChordAKey : ' ', e.ChordBKey ? e.ChordBKey : ' ',
                        e.ChordADisplay, e.ChordBDisplay);
  }
  return 0;
}

// Takes the first entry for the key and file type, then either filters plain entries by context or
// waits for chord keys. Null means that nothing fits or that no chord key was caught.
quick_key_s* quick_keys::translate_entry(int key_id, uint32_t file_type, const char* context) {
  // 1.
  int i = find_entry(key_id, file_type);
  if (i < 0) return nullptr;
  const int count = get_entry_count();
  // 2. Plain keys, with their context filters.
  if (entries[static_cast<size_t>(i)].ChordADisplay[0] == 0) {
    // Filtered entries sort before the unfiltered one, so for a key with class data "TABLE" and
    // then none, the context "TABLE" gets the first and other contexts fall through to the second.
    // A null context skips the filtered ones.
    for (;; ++i) {
      if (i >= count) return nullptr;
      quick_key_s& entry = entries[static_cast<size_t>(i)];
      if (entry.KeyID != key_id || !admits(entry, file_type)) return nullptr;
      // A prompt marks an entry as chorded. Reaching one means that no plain entry fitted, and the
      // chord search starts from it.
      if (entry.ChordADisplay[0]) break;
      if (entry.ClassData[0] == 0) return &entry;
      if (context != nullptr && xString::find_token(entry.ClassData, context) >= 0) return &entry;
    }
  }
  // 3. The first chord key.
  int code = menu_support::catch_control_key(entries[static_cast<size_t>(i)].ChordADisplay);
  if (code < 0) return nullptr;
  // Ctrl+K arrives as 11 and 'k' as 107; both become 75, the 'K' that the entries hold.
  const char first = chord_letter(code);
  int match = -1;
  for (int j = i; j < count; ++j) {
    const quick_key_s& entry = entries[static_cast<size_t>(j)];
    if (entry.KeyID != key_id) return nullptr;
    // An entry for another file type is passed over, but another key ends the search.
    if (!admits(entry, file_type)) continue;
    if (entry.ChordAKey == first) {
      match = j;
      break;
    }
  }
  if (match < 0) return nullptr;
  // The entry without a second chord sorts first among those sharing the first, so it wins and no
  // further key is awaited.
  if (entries[static_cast<size_t>(match)].ChordBKey == 0) return &entries[static_cast<size_t>(match)];
  // 4. The second chord key.
  code = menu_support::catch_control_key(entries[static_cast<size_t>(match)].ChordBDisplay);
  // The prompt shown came from the first match alone, so entries sharing a first chord are all
  // asked for with that one text.
  if (code < 0) return nullptr;
  const char second = chord_letter(code);
  // Entries with the same key and first chord follow one another from the match on, so the first
  // that differs ends the search.
  for (int j = match; j < count; ++j) {
    quick_key_s& entry = entries[static_cast<size_t>(j)];
    if (entry.KeyID != key_id || entry.ChordAKey != first) return nullptr;
    if (admits(entry, file_type) && entry.ChordBKey == second) return &entry;
  }
  return nullptr;
}
