// The validator's name and object reference tables.
#include "FrameWork/Tools/validator/hv_reference.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <string_view>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/file_types.h"

namespace {

// Records the names that documents define and the objects they refer to, as two lists whose
// strings sit in one pool that may move when it grows. A table must be initialized before anything
// is added; it is then filled, sorted if wanted, and searched by index, and a sort makes earlier
// indexes meaningless. A null table stands for the shared run-wide one and makes each operation
// take its lock. The cursor below belongs to get_next_unique_object and is shared by all tables,
// so only one such walk can be under way at a time.
int hv_cursor = 0;

// Call it after the hv_guard is made: the guard recognizes the run-wide table by the null pointer,
// which this replaces.
hv_reference_s* hv_table(hv_reference_s* table) { return table != nullptr ? table : hv_reference::run_wide(); }

// The run-wide table is shared with the project library's workers: an
// operation on it (a null table) holds its lock throughout.
// The cross-check holds it over a whole document, through these operations.
std::recursive_mutex& hv_run_wide_lock() {
  static std::recursive_mutex lock;
  return lock;
}
struct hv_guard {
  explicit hv_guard(const hv_reference_s* table) {
    // Only a null pointer locks. A caller that passes run_wide() itself must hold lock_run_wide,
    // and a table of its own is not locked at all. Operations that call one another pass the
    // resolved pointer and rely on the outer guard.
    if (table == nullptr) hold = std::unique_lock<std::recursive_mutex>(hv_run_wide_lock());
  }
  std::unique_lock<std::recursive_mutex> hold;
};

std::string_view hv_file_part(const char* text) {
  std::string_view all = text != nullptr ? text : "";
  // Without a "#" find gives npos and the whole text is returned; "a.htm#top" gives "a.htm" and
  // "#top" gives an empty part. The view points into text and lasts no longer than it.
  return all.substr(0, all.find('#'));
}

// Every string pointer of the three tables, for rebasing.
template <typename F>
void hv_each_pointer(hv_reference_s* table, F&& visit) {
  // The callback gets each pointer by reference and may rewrite it. A string pointer added to
  // either record type must be visited here, or it dangles once the pool moves. The keys of
  // first_object are copies and need no visit.
  for (hv_name_space_s& record : table->names) {
    visit(record.file);
    visit(record.name);
  }
  for (auto* list : {&table->objects, &table->third})
    for (hv_object_s& record : *list) {
      visit(record.target);
      visit(record.base);
    }
}

bool hv_same(std::string_view a, std::string_view b, bool ignore_case) {
  if (a.size() != b.size()) return false;
  if (!ignore_case) return a == b;
  for (size_t i = 0; i < a.size(); ++i) {
    // Folds A to Z only, whatever the locale, so bytes outside ASCII must match exactly.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Scans from the front without relying on any sort order, so the lowest matching index wins.
// Stored strings are never null, since name_space_add turns null into an empty string.
int hv_composite(hv_reference_s* table, const char* file, const char* name, bool ignore_case) {
  const int count = static_cast<int>(table->names.size());
  for (int i = 0; i < count; ++i) {
    const hv_name_space_s& record = table->names[static_cast<size_t>(i)];
    if (hv_same(record.file, file != nullptr ? file : "", ignore_case) &&
        hv_same(record.name, name != nullptr ? name : "", ignore_case))
      return i;
  }
  return ERROR_EOD;
}

}  // namespace

// The lock passes to the caller and lasts as long as the returned object; dropping the result
// releases it at once.
std::unique_lock<std::recursive_mutex> hv_reference::lock_run_wide() {
  return std::unique_lock<std::recursive_mutex>(hv_run_wide_lock());
}

hv_reference_s* hv_reference::run_wide() {
  static hv_reference_s table;
  return &table;
}

int hv_reference::initialize(hv_reference_s* table) {
  const hv_guard guard(table);
  table = hv_table(table);
  table->names.clear();
  table->objects.clear();
  table->first_object.clear();
  table->first_object_stale = false;
  ++table->object_order;
  table->third.clear();
  // Makes the pool on first use and empties it on later ones. The records were cleared before this
  // because they point into it.
  if (!table->pool.is_pool_allocated()) {
    if (const int rc = table->pool.init_pool(4096); rc < 0) return rc;
  } else if (const int rc = table->pool.reset(); rc < 0) {
    return rc;
  }
  // The first string, the base of every rebasing.
  if (const int rc = table->pool.put_string("--"); rc < 0) return rc;
  table->initialized = true;
  return 0;
}

// Record copies handed out earlier point into the pool and must not be used after this. Adding
// fails with ERROR_CONDITION until initialize runs again.
int hv_reference::destroy(hv_reference_s* table) {
  const hv_guard guard(table);
  table = hv_table(table);
  table->names = {};
  table->objects = {};
  table->first_object = {};
  table->first_object_stale = false;
  ++table->object_order;
  table->third = {};
  table->pool.destroy_pool();
  table->initialized = false;
  return 0;
}

int hv_reference::add_string_to_pool(hv_reference_s* table, const char* text, int size, char** out) {
  const hv_guard guard(table);
  table = hv_table(table);
  if (out != nullptr) *out = nullptr;
  if (!table->initialized || table->pool.get_pool_size() <= 0) return ERROR_CONDITION;
  // The larger of the room asked for and the text with its terminating zero.
  const int need = std::max(size, text != nullptr ? static_cast<int>(std::strlen(text)) + 1 : 0);
  if (table->pool.test_pool_realloc(need) != 0) {
    const char* old_base = table->pool.get_string_pointer(0);
    hv_each_pointer(table, [old_base](char*& p) {
      // Growing may move the pool, so each pointer becomes its offset plus 1 beforehand; the 1
      // keeps offset 0 apart from null. With the old base at 0x1000, 0x1010 becomes 0x11, and a
      // new base of 0x5000 turns it into 0x5010.
      if (p != nullptr) p = reinterpret_cast<char*>(static_cast<uintptr_t>(p - old_base) + 1);
    });
    const int rc = table->pool.pool_realloc(need + table->pool.get_pool_size());
    char* new_base = table->pool.get_string_pointer(0);
    // Done before rc is tested: an early return would leave bare offsets in the records.
    hv_each_pointer(table, [new_base](char*& p) {
      if (p != nullptr) p = new_base + (reinterpret_cast<uintptr_t>(p) - 1);
    });
    if (rc < 0) return rc;
  }
  // With no text the call only makes room, which the add operations use before storing their two
  // strings.
  if (text == nullptr) return 0;
  char* address = nullptr;
  if (const int rc = table->pool.put_string(text, -1, &address); rc < 0) return rc;
  if (out != nullptr) *out = address;
  return 0;
}

int hv_reference::name_space_add(hv_reference_s* table, const char* name, uint32_t attribute, const char* file,
                                 int character, int line, uint32_t element) {
  const hv_guard guard(table);
  table = hv_table(table);
  const char* given_file = file != nullptr ? file : "";
  const char* given_name = name != nullptr ? name : "";
  const int size = static_cast<int>(std::strlen(given_file) + std::strlen(given_name)) + 8;
  // Makes room for both strings at once. The record is still a local that rebasing does not reach,
  // so a pool that moved at the second store would leave record.file dangling. "a.htm" and "top"
  // ask for 5 + 3 + 8 = 16 bytes and use 10 with their terminators.
  if (const int rc = add_string_to_pool(table, nullptr, size, nullptr); rc < 0) return rc;
  hv_name_space_s record{};
  if (const int rc = add_string_to_pool(table, given_file, 0, &record.file); rc < 0) return rc;
  if (const int rc = add_string_to_pool(table, given_name, 0, &record.name); rc < 0) return rc;
  record.character = character;
  record.line = line;
  record.element = element;
  record.attribute = attribute;
  // No search for an earlier definition is made here; every record starts out as a first one.
  record.flags = HV_NAME_FIRST;
  table->names.push_back(record);
  return static_cast<int>(table->names.size()) - 1;
}

int hv_reference::name_space_find(hv_reference_s* table, const char* name, int* start) {
  const hv_guard guard(table);
  table = hv_table(table);
  const int count = static_cast<int>(table->names.size());
  for (int i = start != nullptr ? std::max(*start, 0) : 0; i < count; ++i)
    if (std::strcmp(table->names[static_cast<size_t>(i)].name, name != nullptr ? name : "") == 0) {
      // Leaves start just past the hit, so repeated calls walk through all matches. With the names
      // a, b, a, looking for "a" from 0 gives 0, then 2, then ERROR_EOD with start at 3.
      if (start != nullptr) *start = i + 1;
      return i;
    }
  if (start != nullptr) *start = count;
  return ERROR_EOD;
}

int hv_reference::object_add(hv_reference_s* table, const char* target, uint32_t token, bool background,
                             const char* base, int character, int line, uint32_t element) {
  const hv_guard guard(table);
  table = hv_table(table);
  const char* given_target = target != nullptr ? target : "";
  const char* given_base = base != nullptr ? base : "";
  const int size = static_cast<int>(std::strlen(given_target) + std::strlen(given_base)) + 8;
  if (const int rc = add_string_to_pool(table, nullptr, size, nullptr); rc < 0) return rc;
  hv_object_s record{};
  if (const int rc = add_string_to_pool(table, given_target, 0, &record.target); rc < 0) return rc;
  if (const int rc = add_string_to_pool(table, given_base, 0, &record.base); rc < 0) return rc;
  record.character = character;
  record.line = line;
  record.element = element;
  record.attribute = token;
  // A token of 0 leaves the flags at 0, even when background is true.
  if (token != 0) record.flags = background ? HV_OBJECT_FROM_BACKGROUND : HV_OBJECT_FROM_ATTRIBUTE;
  table->objects.push_back(record);
  const int index = static_cast<int>(table->objects.size()) - 1;
  if (!table->first_object_stale) {
    try {
      // emplace keeps an entry that is already there, so a repeated target still maps to its first
      // record.
      table->first_object.emplace(given_target, index);
    } catch (const std::bad_alloc&) {
      // The record itself is already stored, so the add still succeeds; object_find then rebuilds
      // the map or scans instead.
      table->first_object_stale = true;
  ++table->object_order;
    }
  }
  return index;
}

int hv_reference::object_find(hv_reference_s* table, const char* target, int* start) {
  const hv_guard guard(table);
  table = hv_table(table);
  const int count = static_cast<int>(table->objects.size());
  const char* wanted = target != nullptr ? target : "";
  // The map knows only first records, so it can answer only a search from the beginning; a
  // positive start goes to the scan below.
  if (start == nullptr || *start <= 0) {
    if (table->first_object_stale) {
      table->first_object.clear();
      try {
        // Runs backwards so that the lowest index is written last: a target at 2 and 5 ends up
        // mapped to 2.
        for (int i = count - 1; i >= 0; --i) table->first_object[table->objects[static_cast<size_t>(i)].target] = i;
        table->first_object_stale = false;
      } catch (const std::bad_alloc&) {
        // The map stays marked stale and this call falls through to the scan, which gives the same
        // answer more slowly.
        table->first_object.clear();
      }
    }
    if (!table->first_object_stale) {
      const auto found = table->first_object.find(wanted);
      // An up-to-date map holds every target, so a miss here is final.
      if (found == table->first_object.end()) {
        if (start != nullptr) *start = count;
        return ERROR_EOD;
      }
      if (start != nullptr) *start = found->second + 1;
      return found->second;
    }
  }
  for (int i = start != nullptr ? std::max(*start, 0) : 0; i < count; ++i)
    if (std::strcmp(table->objects[static_cast<size_t>(i)].target, wanted) == 0) {
      if (start != nullptr) *start = i + 1;
      return i;
    }
  if (start != nullptr) *start = count;
  return ERROR_EOD;
}

int hv_reference::object_sort(hv_reference_s* table) {
  const hv_guard guard(table);
  table = hv_table(table);
  // Stable, so records with the same target keep their order of entry.
  std::stable_sort(table->objects.begin(), table->objects.end(),
                   [](const hv_object_s& a, const hv_object_s& b) { return std::strcmp(a.target, b.target) < 0; });
  // The mapped indexes are now wrong; the next search from the beginning rebuilds them.
  table->first_object_stale = true;
  return 0;
}

int hv_reference::get_next_unique_object(char* buffer, hv_reference_s* table, int size) {
  const hv_guard guard(table);
  table = hv_table(table);
  if (buffer == nullptr) {
    hv_cursor = 0;
    return 0;
  }
  if (size <= 0) return ERROR_PARAMETER;
  // The buffer is input too: it must still hold the part returned last, or an empty string at the
  // start of a walk. Sorted targets a.htm, a.htm#x and b.htm give a.htm, then b.htm, then
  // ERROR_EOD.
  const std::string current(buffer);
  const int count = static_cast<int>(table->objects.size());
  while (hv_cursor < count) {
    const std::string_view part = hv_file_part(table->objects[static_cast<size_t>(hv_cursor++)].target);
    if (part == current) continue;
    // The buffer should fit the longest file part, as a shortened one no longer matches its
    // repeats.
    const size_t length = std::min(part.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, part.data(), length);
    buffer[length] = 0;
    return 0;
  }
  return ERROR_EOD;
}

// Copies the record but not its strings: target and base still point into the pool and hold until
// an add makes it grow or the table is reset or destroyed. An index out of range clears the
// output.
int hv_reference::get_object_record(int index, hv_object_s* out, hv_reference_s* table) {
  const hv_guard guard(table);
  table = hv_table(table);
  if (out == nullptr) return ERROR_PARAMETER;
  if (index < 0 || index >= static_cast<int>(table->objects.size())) {
    *out = hv_object_s{};
    return ERROR_RANGE;
  }
  *out = table->objects[static_cast<size_t>(index)];
  return 0;
}

int hv_reference::name_space_sort(hv_reference_s* table) {
  const hv_guard guard(table);
  table = hv_table(table);
  // Being stable, the sort keeps repeated definitions of one name in a file in the order they were
  // added.
  std::stable_sort(table->names.begin(), table->names.end(), [](const hv_name_space_s& a, const hv_name_space_s& b) {
    if (const int by_file = std::strcmp(a.file, b.file); by_file != 0) return by_file < 0;
    return std::strcmp(a.name, b.name) < 0;
  });
  return 0;
}

int hv_reference::name_space_composite_find(hv_reference_s* table, const char* file, const char* name) {
  const hv_guard guard(table);
  return hv_composite(hv_table(table), file, name, false);
}

int hv_reference::name_space_composite_equivalent(hv_reference_s* table, const char* file, const char* name) {
  const hv_guard guard(table);
  return hv_composite(hv_table(table), file, name, true);
}

int hv_reference::object_find_by_name_only(const char* target, hv_reference_s* table, int ignore_case, int start) {
  const hv_guard guard(table);
  table = hv_table(table);
  const std::string_view wanted = hv_file_part(target);
  const int count = static_cast<int>(table->objects.size());
  for (int i = std::max(start, 0); i < count; ++i)
    if (hv_same(hv_file_part(table->objects[static_cast<size_t>(i)].target), wanted, ignore_case != 0)) return i;
  return ERROR_EOD;
}

int hv_reference::check_only_source_for_object(const char* base, hv_reference_s* table, int ignore_case, int start,
                                               char* out, int type_class) {
  const hv_guard guard(table);
  table = hv_table(table);
  const std::string_view wanted_base = base != nullptr ? base : "";
  const int count = static_cast<int>(table->objects.size());
  for (int i = std::max(start, 0); i < count; ++i) {
    const hv_object_s& record = table->objects[static_cast<size_t>(i)];
    if (!hv_same(record.base, wanted_base, ignore_case != 0)) continue;
    // A copy is needed because the part may end at a "#" in the middle of the pool string, while
    // the type look-up takes a terminated one.
    const std::string file(hv_file_part(record.target));
    if (type_class != -1) {
      const int type = file_types::get_file_type_by_extension(file.c_str());
      if (type < 0 || (type & 0xF000) != type_class) continue;
    }
    bool only = true;
    // Searches from 0 and not from start, so a reference from another base counts even when it
    // comes earlier. If a.htm and b.htm both use x.css, neither is its only source.
    for (int other = object_find_by_name_only(record.target, table, ignore_case, 0); other >= 0;
         other = object_find_by_name_only(record.target, table, ignore_case, other + 1))
      if (!hv_same(table->objects[static_cast<size_t>(other)].base, wanted_base, ignore_case != 0)) {
        only = false;
        break;
      }
    if (!only) continue;
    if (out != nullptr) std::snprintf(out, HV_TARGET_OUT_SIZE, "%s", record.target);
    // The marker bits tell index 0 from the plain 0 for nothing found: index 5 comes back as
    // 0x81000005. The result is negative as an int, so a test for below zero means success here,
    // and the marker must be removed before the index is used.
    return static_cast<int>(static_cast<uint32_t>(i) | 0x81000000u);
  }
  return 0;
}
