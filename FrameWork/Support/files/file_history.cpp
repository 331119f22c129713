// The file history list: a table of the documents used, in order of first
// use, persisted in the settings file and reloaded whenever another
// instance saved a newer list (its "ID" differs). One lock guards it, since
// documents are opened and saved on more than one thread.
#include "FrameWork/Support/files/file_history.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/strings/date_zone.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_parameter.h"
#include "FrameWork/Support/strings/xstring_word.h"
#include "Platform/clock.h"
#include "Platform/profile_file.h"
#include "Platform/win_error.h"

namespace file {
namespace {

// Keeps a table of used documents in memory and mirrors it in one section of the settings file.
// Adding or deleting changes the table and then saves it under a fresh ID; loading compares the
// stored ID with the one last seen and rebuilds the table only when they differ. Entries point
// into a separate name store, so the pointers must be set again after entries are appended.
// Functions that use the table take the one lock and call each other while holding it, so it has
// to be re-entrant.
constexpr char SECTION[] = "File History List";
constexpr size_t MAX_FIELD = 1022;

// The whole state of the history. `have_id` tells a known ID from none at all, since 0 may be a
// real ID; `action_number` counts changes and is not saved.
struct history_list {
  mutex lock;
  bool exists = false;
  std::vector<fhl_entry_s> entries;
  std::deque<std::string> names;  // only ever added to, so pointers stay valid
  int action_number = 0;
  int list_id = 0;
  bool have_id = false;
  bool history_off = false;
};

// Created on first use and never deleted, so the list and its lock stay usable while other static
// objects are destroyed.
history_list& list() {
  static history_list* instance = new history_list;
  return *instance;
}

bool excluded(const char* name) {
  const char* dot = strrchr(name, '.');
  const char* delimiter = std::max(strrchr(name, '/'), strrchr(name, '\\'));
  // The dot counts only behind the last delimiter: in "C:\a.tmp\doc" it belongs to the folder, so
  // that name is not excluded by its extension.
  if (dot && dot > delimiter)
    for (const char* extension : {".tmp", ".~sav", ".bak"})
      if (xString::detail::equal_no_case(dot, extension)) return true;
  if (is_file_temp_path(name)) return true;
  // history_off is a plain bool guarded by the list's lock, so the caller must already hold it.
  if (list().history_off) return true;
  if (std::atomic_ref<int32_t>(support::app()->file_history_disable).load() != 0) return true;
  const char* parameters = support::app()->c_function_params;
  char value[64];
  return parameters && xString::get_parameter_value(parameters, "NoFileHistory", value, sizeof value, ";") == 0 &&
         xString::is_true(value);
}

// `stamp` must have room for 16 bytes. The fixed-width fields run from year to second, so
// comparing stamps as text also compares them in time: 5 March 2024, 14:07:09 becomes
// "20240305140709".
void make_time_stamp(char* stamp) {
  SYSTEMTIME now{};
  date::wapi_get_local_time(&now, 0);
  char text[64];
  snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
           now.wSecond);
  snprintf(stamp, 16, "%.15s", text);
}

// The new entry's filename stays null until fhl_set_pointers runs. Its pool_offset is the size of
// the name store before the push, which is the index the name then gets.
void append_entry(const char* stamp, int count, const std::string& name) {
  history_list& l = list();
  fhl_entry_s entry{};
  snprintf(entry.time_stamp, sizeof entry.time_stamp, "%s", stamp);
  entry.pool_offset = int(l.names.size());
  l.names.push_back(name);
  entry.open_count = count;
  l.entries.push_back(entry);
}

std::string settings_file() {
  ini settings;
  return settings.file_name;
}

// One comma-separated field: blanks and tabs skipped, double quotes with
// doubled quotes inside; false when it is longer than MAX_FIELD.
bool next_field(const std::string& line, size_t* at, std::string* field) {
  // On return *at is just past the comma, or at the end of the line, so calls can be chained.
  size_t i = *at;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  field->clear();
  // A quoted field may hold commas: "a ""b"", c" yields a "b", c. Whatever stands between the
  // closing quote and the next comma is dropped.
  if (i < line.size() && line[i] == '"') {
    for (++i; i < line.size(); ++i) {
      if (line[i] == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        *field += '"';
        ++i;
      } else if (line[i] == '"') {
        ++i;
        break;
      } else {
        *field += line[i];
      }
    }
    while (i < line.size() && line[i] != ',') ++i;
  } else {
    while (i < line.size() && line[i] != ',') *field += line[i++];
    while (!field->empty() && (field->back() == ' ' || field->back() == '\t')) field->pop_back();
  }
  *at = i < line.size() ? i + 1 : i;
  return field->size() <= MAX_FIELD;
}

// Reads hexadecimal, with or without 0x: "0000000A" gives 10 and "0x1F" gives 31. Empty text or
// any other character fails.
bool parse_count(const std::string& field, int* count) {
  std::string digits = field;
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] | 0x20) == 'x') digits.erase(0, 2);
  if (digits.empty()) return false;
  uint64_t value = 0;
  for (char c : digits) {
    int v = c >= '0' && c <= '9' ? c - '0' : (c | 0x20) >= 'a' && (c | 0x20) <= 'f' ? (c | 0x20) - 'a' + 10 : -1;
    if (v < 0) return false;
    value = value * 16 + uint64_t(v);
    // Testing after each digit keeps the value within 32 bits before the next multiplication, so a
    // long run of digits cannot wrap the 64-bit value.
    if (value > 0xFFFFFFFFull) return false;
  }
  *count = int(uint32_t(value));
  return true;
}

// One entry line ("0003=0000000A, 20240101120000, C:\Docs\a,b.htm"); false
// ends the load.
bool parse_entry(const std::string& line) {
  size_t at = line.find('=') + 1;
  std::string count_text, stamp;
  int count = 0;
  if (!next_field(line, &at, &count_text) || !parse_count(count_text, &count)) return false;
  // 15 characters and the terminator fill time_stamp exactly.
  if (!next_field(line, &at, &stamp) || stamp.size() > 15) return false;
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  // The name is the rest of the line and not another field, so commas and quotes in it survive;
  // fhl_save writes it without quoting.
  std::string name = line.substr(at);
  if (name.size() > MAX_FIELD) return false;
  append_entry(stamp.c_str(), count, name);
  return true;
}

// Reads the whole settings file and rebuilds the table from its section.
int rebuild_from_file(const std::string& file_name) {
  int code = 0;
  // Sharing for write as well as read lets another instance have the settings file open meanwhile.
  HANDLE handle = open(file_name.c_str(), FO_READ | FO_SHARE_READ | FO_SHARE_WRITE, &code);
  if (handle == INVALID_HANDLE_VALUE) return code ? code : ERROR_FILE;
  uint64_t size = 0, position = 0;
  get_size_and_position(handle, &size, &position);
  std::string text(size_t(std::min<uint64_t>(size, platform::PROFILE_MAX_FILE_SIZE)), '\0');
  int done = 0;
  code = text.empty() ? 0 : read(handle, text.data(), int(text.size()), &done);
  close(handle);
  if (IsSevere(code)) return code;
  // The file may have shrunk since it was measured. A short read gives ERROR_EOD, which is not
  // severe, and only the bytes that came are parsed.
  text.resize(size_t(done));
  size_t at = 0;
  std::string line;
  auto next_line = [&]() {
    if (at >= text.size()) return false;
    size_t end = text.find('\n', at);
    // A last line without a line feed still counts; `at` then moves past the end and the next call
    // returns false.
    if (end == std::string::npos) end = text.size();
    line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    at = end + 1;
    return true;
  };
  bool found = false;
  while (!found && next_line()) found = xString::detail::equal_no_case(line.c_str(), "[File History List]");
  // Leaves before the table is cleared, so a missing section does not lose the entries in memory.
  if (!found) return ERROR_EOD;
  // Only the entries go. The names stay in the store because callers may still hold pointers to
  // them from earlier copies.
  list().entries.clear();
  while (next_line() && (line.empty() || line[0] != '[')) {
    // Entry keys begin with a digit, so this passes over the "ID=" line and blank lines.
    if (line.empty() || line[0] < '0' || line[0] > '9' || line.find('=') == std::string::npos) continue;
    // A malformed entry ends the load without an error; the entries read before it are kept and
    // the result is still 0.
    if (!parse_entry(line)) break;
  }
  fhl_set_pointers();
  return 0;
}

std::string file_name_part(const char* path) {
  const char* delimiter = std::max(strrchr(path, '/'), strrchr(path, '\\'));
  return delimiter ? delimiter + 1 : path;
}

// The extension includes its dot and starts at the last one: "a.tar.gz" gives ".gz".
std::string extension_part(const std::string& name) {
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

int compare_nc(const std::string& a, const std::string& b) { return xString::detail::compare_no_case(a.c_str(), b.c_str()); }

// True when entry a comes before entry b in the mode's order.
bool ordered_before(const fhl_entry_s& a, const fhl_entry_s& b, int mode) {
  // Positive when a was used later than b.
  int newer = strcmp(a.time_stamp, b.time_stamp);
  switch (mode) {
    case FHL_ORDER_NEWEST:
      return newer > 0;
    case FHL_ORDER_NAME_DESCENDING: {
      int c = compare_nc(file_name_part(a.filename), file_name_part(b.filename));
      // Equal file names in different folders fall back to the newest first.
      return c != 0 ? c > 0 : newer > 0;
    }
    case FHL_ORDER_PATH:
      return compare_nc(a.filename, b.filename) < 0;
    case FHL_ORDER_EXTENSION: {
      std::string name_a = file_name_part(a.filename), name_b = file_name_part(b.filename);
      std::string ext_a = extension_part(name_a), ext_b = extension_part(name_b);
      int c = compare_nc(ext_a, ext_b);
      if (c != 0) return c > 0;
      // The stem is the name less its extension: "a.htm" has 5 characters, the extension 4, which
      // leaves "a".
      std::string stem_a = name_a.substr(0, name_a.size() - ext_a.size());
      std::string stem_b = name_b.substr(0, name_b.size() - ext_b.size());
      return compare_nc(stem_a, stem_b) > 0;
    }
    default:
      // Calling no entry smaller than another makes the stable sort keep the table's own order.
      return false;
  }
}

}  // namespace

mutex* fhl_get_lock() { return &list().lock; }

void fhl_set_history_off(bool off) {
  auto_mutex hold(&list().lock);
  list().history_off = off;
}

int fhl_init() {
  history_list& l = list();
  auto_mutex hold(&l.lock);
  if (l.exists) {
    mb::internal("file::fhl_init", 1, -1);
    return ERROR_CONDITION;
  }
  l.exists = true;
  l.entries.clear();
  return 0;
}

// Clearing the names ends the life of every filename pointer handed out, also those in copies from
// fhl_get_array. action_number and history_off keep their values.
int fhl_destroy() {
  history_list& l = list();
  auto_mutex hold(&l.lock);
  l.exists = false;
  l.entries.clear();
  l.names.clear();
  l.have_id = false;
  l.list_id = 0;
  return 0;
}

// Works out every pointer afresh from its pool_offset; an offset outside the name store gives
// null, which the search skips and the save writes as an empty name.
int fhl_set_pointers() {
  history_list& l = list();
  auto_mutex hold(&l.lock);
  if (!l.exists) return ERROR_EOD;
  for (fhl_entry_s& entry : l.entries)
    entry.filename = entry.pool_offset >= 0 && size_t(entry.pool_offset) < l.names.size()
                         ? l.names[size_t(entry.pool_offset)].c_str()
                         : nullptr;
  return 0;
}

int fhl_load() {
  history_list& l = list();
  auto_mutex hold(&l.lock);
  if (!l.exists) fhl_init();
  const dll_control_s* record = support::app();
  if (!record->ini_name[0]) {
    mb::internal("ini::read", 1, -1);
    return ERROR_PARAMETER;
  }
  std::string file_name = settings_file();
  char value[32] = "";
  platform::profile_get_string(SECTION, "ID", "", value, sizeof value, file_name.c_str());
  int id = int(strtol(value, nullptr, 10));
  // fhl_save notes the ID it writes, so this instance does not read its own save back. Without
  // have_id, a text that gives 0 would match the initial list_id and the first load would be
  // skipped.
  if (l.have_id && id == l.list_id) return 0;
  int code = rebuild_from_file(file_name);
  if (code == 0 || code == ERROR_EOD) {
    l.list_id = id;
    // With no section in the file, have_id stays false and the next load looks again. On other
    // failures the old ID is kept.
    l.have_id = code == 0;
  }
  return code;
}

int fhl_save() {
  history_list& l = list();
  auto_mutex hold(&l.lock);
  const dll_control_s* record = support::app();
  // The first failed test gives the step for the internal report. The order matters: the record is
  // checked for null before its ini_name is read.
  int step = !record ? 1 : !record->ini_name[0] ? 2 : !l.exists ? 3 : 0;
  if (step) {
    mb::internal("file::fhl_save", step, -1);
    return ERROR_CONDITION;
  }
  // The new ID is what makes other instances reload. The tick count is cut to 32 bits and may come
  // out negative, which strtol reads back in fhl_load.
  l.list_id = int(uint32_t(platform::tick_count_ms()));
  l.have_id = true;
  // The section is a block of "key=value" strings, each ended by a null character. It is added as
  // a char, since appending a literal would stop at the null.
  std::string text = "ID=" + std::to_string(l.list_id) + '\0';
  char key[32];
  for (size_t i = 0; i < l.entries.size(); ++i) {
    const fhl_entry_s& entry = l.entries[i];
    // Entry 3 used 10 times gives "0003=0000000A, ", the form parse_entry reads.
    snprintf(key, sizeof key, "%04d=%08X, ", int(i), uint32_t(entry.open_count));
    text += std::string(key) + entry.time_stamp + ", " + (entry.filename ? entry.filename : "") + '\0';
  }
  text += std::string(2, '\0');
  if (platform::profile_write_section(SECTION, text.data(), text.size(), settings_file().c_str())) return 0;
  // Taken before the report, which might itself change the last error.
  int code = int(win_error::get_last() & 0xFFFF);
  mb::internal("ini::write_section", 3, code);
  return ERROR_WINDOWS_API | code;
}

int fhl_find_file(const char* name) {
  history_list& l = list();
  auto_mutex hold(&l.lock);
  if (!name || !l.exists) return ERROR_EOD;
  for (size_t i = 0; i < l.entries.size(); ++i)
    if (l.entries[i].filename && xString::detail::equal_no_case(l.entries[i].filename, name)) return int(i);
  return ERROR_EOD;
}

namespace {
// A settings file not written yet, or one without the history section, holds
// an empty history: the first file is recorded and the save makes the section.
bool is_new_history(int code) {
  if (code == ERROR_EOD) return true;
  const uint32_t windows_code = uint32_t(code) & 0xFFFF;
  // Compares the class in the top byte and then the Windows error: only file not found (2) and
  // path not found (3) mean a new history. Access denied (5), for one, does not.
  return (uint32_t(code) & 0xFF000000u) == (uint32_t(ERROR_FILE) & 0xFF000000u) &&
         (windows_code == 2 || windows_code == 3);
}
}  // namespace

int fhl_add_file(const char* name) {
  if (!name || !*name) return ERROR_PARAMETER;
  history_list& l = list();
  auto_mutex hold(&l.lock);
  // An excluded name is a success, so callers need not tell it from a recorded one.
  if (excluded(name)) return 0;
  if (!l.exists) {
    int code = fhl_load();
    // Going on after a real read failure would let the save below replace a stored history that
    // could not be read.
    if (code && !is_new_history(code)) return code;
  }
  char stamp[16];
  make_time_stamp(stamp);
  int index = fhl_find_file(name);
  if (index >= 0) {
    fhl_entry_s& entry = l.entries[size_t(index)];
    memcpy(entry.time_stamp, stamp, sizeof stamp);
    // The test keeps the increment from carrying into the upper 16 bits.
    if ((entry.open_count & 0xFFFF) != 0xFFFF) ++entry.open_count;
  } else if (IsSevere(index)) {
    return index;
  } else {
    append_entry(stamp, 1, name);
    // Must come before the save, which writes an empty name for an entry whose filename is null.
    fhl_set_pointers();
    // Only a new entry raises the number; using a listed file again changes its stamp and count
    // alone.
    ++l.action_number;
  }
  return support::app()->ini_name[0] ? fhl_save() : 0;
}

int fhl_delete_file(const char* name) {
  history_list& l = list();
  auto_mutex hold(&l.lock);
  int index = fhl_find_file(name);
  if (index < 0) return ERROR_EOD;
  // Later entries move down by one, but their pool_offset still fits because the name store is not
  // shortened.
  l.entries.erase(l.entries.begin() + index);
  ++l.action_number;
  return support::app()->ini_name[0] ? fhl_save() : 0;
}

int fhl_get_action_number() {
  auto_mutex hold(&list().lock);
  return list().action_number;
}

int fhl_get_array_size() {
  history_list& l = list();
  auto_mutex hold(&l.lock);
  if (!l.exists) fhl_load();
  return int(l.entries.size());
}

// Does not load the list. The pointer lasts only until the table next changes, since adding can
// move the entries, deleting shifts them and a reload clears them.
const fhl_entry_s* fhl_get_array() {
  history_list& l = list();
  auto_mutex hold(&l.lock);
  return l.exists && !l.entries.empty() ? l.entries.data() : nullptr;
}

int fhl_get_array(fhl_entry_s* entries, int* count, int mode) {
  if (!count) return ERROR_PARAMETER;
  history_list& l = list();
  auto_mutex hold(&l.lock);
  // Picks up what other instances saved. The result is not looked at: if the refresh fails, the
  // table in memory is served.
  if (l.exists || support::app()->ini_name[0]) fhl_load();
  if (!l.exists) {
    *count = 0;
    return ERROR_EOD;
  }
  // Sorting indexes instead of entries leaves the table in its own order, which is also the order
  // fhl_save numbers it in.
  std::vector<size_t> order(l.entries.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  int how = mode & 0xF;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return ordered_before(l.entries[a], l.entries[b], how); });
  // Null `entries` copies nothing and sets *count to 0; a negative *count does the same through
  // the max below.
  int copied = entries ? std::min(*count, int(order.size())) : 0;
  for (int i = 0; i < copied; ++i) entries[i] = l.entries[order[size_t(i)]];
  *count = std::max(copied, 0);
  return 0;
}

}  // namespace file
