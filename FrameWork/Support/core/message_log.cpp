// The message log's entries: storing typed messages against the limits,
// the shared-string table, reading entries back and moving their positions.
#include "FrameWork/Support/core/message_log.h"

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/strings/xstring_pointer.h"

namespace {

const char* const xml_type_names[] = {"none", "info", "advisory", "warning", "error", "fatal", "string"};
const char* const csv_type_names[] = {"None", "Info", "Advisory", "Warning", "Error", "Fatal", "String"};

// A text copied into a caller's buffer, cut to fit; ERROR_PARAMETER when
// there is no room at all.
int copy_out(const char* text, char* buffer, int size) {
  if (!buffer || size < 1) return ERROR_PARAMETER;
  size_t length = text ? std::strlen(text) : 0;
  if (length > static_cast<size_t>(size - 1)) length = static_cast<size_t>(size - 1);
  if (length) std::memcpy(buffer, text, length);
  buffer[length] = 0;
  return 0;
}

// Made at its first use, not at start: a run that never writes the global
// log does not build it.
log* made_global_log = nullptr;

log& global_log() {
  static log* const made = made_global_log = new log;  // kept to the end of the process
  return *made;
}

}  // namespace

const char* log_type_xml_name(uint32_t type) { return type <= 6 ? xml_type_names[type] : nullptr; }
const char* log_type_csv_name(uint32_t type) { return type <= 6 ? csv_type_names[type] : nullptr; }

log::log() : default_target(new char[PATH_SIZE]), base_path(new char[PATH_SIZE]) {
  object_size = OBJECT_SIZE;
  std::memset(class_name, 0, sizeof class_name);
  std::memcpy(class_name, "log", 3);
  log_clear_class();
}

log::~log() {
  delete[] default_target;
  delete[] base_path;
}

log* log::create_log_object() { return new (std::nothrow) log(); }

int log::delete_log_object(log* target) {
  if (target && target != made_global_log) delete target;
  return 0;
}

log* log::create_global_log_object() {
  global_log().reset();
  return &global_log();
}

log* log::get_global_log_object() { return &global_log(); }

int log::delete_global_log_object() {
  if (made_global_log) made_global_log->reset();
  return 0;
}

int log::is_valid_class(const log* target) {
  if (xString::is_bad_write_pointer(target, static_cast<uint64_t>(sizeof(log)))) return 0;
  if (target->object_size != OBJECT_SIZE) return 0;
  return std::strncmp(target->class_name, "log", sizeof target->class_name) == 0 ? 1 : 0;
}

int log::reset() { return log_clear_class(); }

int log::log_clear_class() {
  pool.reset();
  entries.clear();
  entries.shrink_to_fit();
  shared.clear();
  shared_index.clear();
  indent = 0;
  advisories = warnings = errors = 0;
  total = 0;
  error_limit = warning_limit = advisory_limit = DEFAULT_LIMIT;
  total_limit = DEFAULT_TOTAL_LIMIT;
  string_module = nullptr;
  log_flags = 0;
  std::memset(name, 0, sizeof name);
  // Both are read as texts only: emptying them leaves the rest of their
  // pages untouched (four pages of a run's two logs, cleared at every start).
  default_target[0] = 0;
  base_path[0] = 0;
  std::memset(&prepared, 0, sizeof prepared);
  file_type = 0;
  window = nullptr;
  std::memset(tab_key, 0, sizeof tab_key);
  display = 0;
  return 0;
}

int log::create_pool() {
  if (pool) return 0;
  auto created = std::make_unique<xStringPool>("log");
  int result = created->put_string("--");
  if (result < 0) return result;
  pool = std::move(created);
  return 0;
}

// Every offered message counts, refused or not; the one limit entry is
// added when a count first reaches its limit.
int log::tally_and_check(uint32_t type) {
  ++total;
  if (type == LOG_ADVISORY) ++advisories;
  if (type == LOG_WARNING) ++warnings;
  if (type == LOG_ERROR || type == LOG_FATAL) ++errors;
  if (total_limit != 0 && total >= total_limit) {
    if (total == total_limit) add_limit_entry("total", total_limit);
    return ERROR_OVERFLOW;
  }
  struct kind_limit {
    uint32_t count;
    int limit;
    const char* word;
  };
  kind_limit check{};
  if (type == LOG_ADVISORY) check = {advisories, advisory_limit, "advisories"};
  else if (type == LOG_WARNING) check = {warnings, warning_limit, "warnings"};
  else if (type == LOG_ERROR || type == LOG_FATAL) check = {errors, error_limit, "errors"};
  else return 0;
  if (check.limit == 0 || check.count < static_cast<uint32_t>(check.limit)) return 0;
  if (check.count == static_cast<uint32_t>(check.limit)) add_limit_entry(check.word, check.limit);
  return ERROR_OVERFLOW;
}

int log::add_limit_entry(const char* kind, int limit) {
  if (!pool) return ERROR_CONTEXT;
  log_entry_s entry{};
  entry.type = LOG_ERROR;
  char text[128];
  std::snprintf(text, sizeof text, "Stopped logging %s after %d messages", kind, limit);
  return store_entry(&entry, text);
}

namespace {

// The fixed fields lead both forms of an entry in the same order.
constexpr size_t LOG_ENTRY_HEAD = offsetof(log_entry_s, string_1);
static_assert(LOG_ENTRY_HEAD == offsetof(log_entry_s, offset) + sizeof(uint32_t));

char* log_entry_string(log_entry_s* entry, int which) {
  switch (which) {
    case 0: return entry->string_1;
    case 1: return entry->string_2;
    case 2: return entry->string_3;
    default: return entry->string_4;
  }
}

size_t log_entry_string_size(int which) { return which == 0 ? sizeof(log_entry_s::string_1) : sizeof(log_entry_s::string_2); }

// A string's bytes up to its last nonzero one: what must be kept for the
// field to read back the same once padded with zeros.
size_t log_entry_string_used(const char* field, size_t size) {
  // Most strings are empty: their zeros are passed a word at a time.
  for (uint64_t word = 0; size >= sizeof word; size -= sizeof word) {
    std::memcpy(&word, field + size - sizeof word, sizeof word);
    if (word != 0) break;
  }
  while (size > 0 && field[size - 1] == 0) --size;
  return size;
}

}  // namespace

int log::store_entry(const log_entry_s* entry, const char* text) {
  if (indent < 0) indent = 0;
  if (indent > MAX_INDENT) indent = MAX_INDENT;
  if (!text) text = "";
  int position = 0;
  int result = 0;
  if (indent == 0) {
    // Most entries have no indent: the text goes into the pool as it is.
    result = pool->put_string(text, static_cast<int>(strnlen(text, MAX_TEXT)), &position);
  } else {
    std::string full(static_cast<size_t>(indent), ' ');
    full += text;
    if (full.size() > MAX_TEXT) full.resize(MAX_TEXT);
    result = pool->put_string(full.c_str(), static_cast<int>(full.size()), &position);
  }
  if (result < 0) return result;
  static_assert(offsetof(stored_entry_s, offset) == offsetof(log_entry_s, offset), "the fixed fields line up");
  stored_entry_s stored;
  std::memcpy(&stored, entry, LOG_ENTRY_HEAD);
  stored.message = position;
  stored.dword_1 = entry->dword_1;
  stored.dword_2 = entry->dword_2;
  stored.dword_3 = entry->dword_3;
  stored.dword_4 = entry->dword_4;
  for (int which = 0; which < 4; ++which) {
    const char* field = log_entry_string(const_cast<log_entry_s*>(entry), which);
    const size_t used = log_entry_string_used(field, log_entry_string_size(which));
    stored.text_at[which] = 0;
    stored.text_length[which] = static_cast<uint16_t>(used);
    if (used > 0 && (result = pool->put_string(field, static_cast<int>(used), &stored.text_at[which])) < 0) return result;
  }
  try {
    entries.push_back(stored);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  return static_cast<int>(entries.size());
}

void log::load_entry(size_t index, log_entry_s* entry) {
  const stored_entry_s& stored = entries[index];
  std::memcpy(entry, &stored, LOG_ENTRY_HEAD);
  entry->dword_1 = stored.dword_1;
  entry->dword_2 = stored.dword_2;
  entry->dword_3 = stored.dword_3;
  entry->dword_4 = stored.dword_4;
  for (int which = 0; which < 4; ++which) {
    char* field = log_entry_string(entry, which);
    const size_t size = log_entry_string_size(which);
    const size_t used = stored.text_length[which];
    if (used > 0) std::memcpy(field, pool->get_string_pointer(stored.text_at[which]), used);
    std::memset(field + used, 0, size - used);
  }
}

int log::add_string(const log_entry_s* entry, const char* text) {
  if (!entry) return ERROR_PARAMETER;
  int result = create_pool();
  if (result < 0) return result;
  if (tally_and_check(entry->type & LOG_TYPE_MASK) < 0) return 0;
  return store_entry(entry, text);
}

int log::add_formatted(const log_entry_s* entry, const char* format, va_list args) {
  char text[MAX_TEXT + 1];
  if (!format) format = "";
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  std::vsnprintf(text, sizeof text, format, args);
#pragma GCC diagnostic pop
  return add_string(entry, text);
}

int log::add_message(const log_entry_s* entry, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int result = add_formatted(entry, format, args);
  va_end(args);
  return result;
}

int log::add_message(const log_entry_s* entry, int id, ...) {
  char format[256] = {};
  const char* loaded = support::load_string(id);
  if (!loaded) mb::internal("xString::get_string", 1, ERROR_WINDOWS_API | 1814);
  else copy_out(loaded, format, sizeof format);
  char text[2048];
  va_list args;
  va_start(args, id);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  std::vsnprintf(text, sizeof text, format, args);
#pragma GCC diagnostic pop
  va_end(args);
  return add_string(entry, text);
}

namespace {

log_entry_s position_entry(int sx, int sy, int ex, int ey, int type) {
  log_entry_s entry{};
  entry.type = static_cast<uint32_t>(type);
  entry.sx = sx;
  entry.sy = sy;
  entry.ex = ex;
  entry.ey = ey;
  return entry;
}

}  // namespace

int log::add_message(int type, const char* format, ...) {
  log_entry_s entry = position_entry(-1, -1, -1, -1, type);
  va_list args;
  va_start(args, format);
  int result = add_formatted(&entry, format, args);
  va_end(args);
  return result;
}

int log::add_message(const char* format, ...) {
  log_entry_s entry = position_entry(-1, -1, -1, -1, LOG_NONE);
  va_list args;
  va_start(args, format);
  int result = add_formatted(&entry, format, args);
  va_end(args);
  return result;
}

int log::add_message(int x, int y, int type, const char* format, ...) {
  log_entry_s entry = position_entry(x, y, x, y, type);
  va_list args;
  va_start(args, format);
  int result = add_formatted(&entry, format, args);
  va_end(args);
  return result;
}

int log::add_message(int sx, int sy, int ex, int ey, int type, const char* format, ...) {
  log_entry_s entry = position_entry(sx, sy, ex, ey, type);
  va_list args;
  va_start(args, format);
  int result = add_formatted(&entry, format, args);
  va_end(args);
  return result;
}

namespace {

void append_count(std::string& text, uint32_t count, const char* one, const char* many) {
  if (count == 1) {
    text += "1 ";
    text += one;
  } else {
    text += std::to_string(count);
    text += ' ';
    text += many;
  }
}

}  // namespace

int log::add_error_summary(int force) {
  if (!force && errors + warnings + advisories == 0) return 0;
  std::string text = "Total ";
  if (errors == 0) text += "no errors";
  else append_count(text, errors, "error", "errors");
  if (warnings == 0) {
    text += ", no warnings";
  } else {
    text += ", ";
    append_count(text, warnings, "warning", "warnings");
  }
  if (advisories != 0) {
    text += ", ";
    append_count(text, advisories, "advisory", "advisories");
  }
  // The summary never meets the total limit and does not count towards it.
  int kept_total = total;
  total = 0;
  log_entry_s entry = position_entry(-1, -1, -1, -1, LOG_NONE);
  int result = add_string(&entry, text.c_str());
  total = kept_total;
  return result;
}

int log::set_shared_string(const char* text, int* index) {
  int result = create_pool();
  if (result < 0) return result;
  if (shared.empty()) shared.push_back(0);
  try {
    // The first string of a text keeps its index.
    const auto found = shared_index.find(std::string_view(text));
    if (found != shared_index.end()) {
      *index = found->second;
      return 0;
    }
    int position = 0;
    if ((result = pool->put_string(text, -1, &position)) < 0) return result;
    shared.push_back(position);
    *index = static_cast<int>(shared.size()) - 1;
    shared_index.emplace(text, *index);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  return 0;
}

int log::reserve_entries(int count) {
  if (count <= 0) return 0;
  try {
    entries.reserve(entries.size() + static_cast<size_t>(count));
  } catch (const std::exception&) {
    return ERROR_MEMORY;
  }
  return 0;
}

const char* log::shared_string(int index) {
  if (!pool || index < 1 || index >= static_cast<int>(shared.size())) return nullptr;
  return pool->get_string_pointer(shared[static_cast<size_t>(index)]);
}

int log::set_detail(int32_t* slot, const char* text) {
  if (!text || !*text) {
    *slot = 0;
    return 0;
  }
  int index = 0;
  int result = set_shared_string(text, &index);
  if (result < 0) return result;
  *slot = index;
  return 0;
}

int log::set_target(log_entry_s* entry, const char* text) {
  return entry ? set_detail(&entry->target, text) : ERROR_PARAMETER;
}

int log::set_field(log_entry_s* entry, const char* text) {
  return entry ? set_detail(&entry->field, text) : ERROR_PARAMETER;
}

int log::set_value(log_entry_s* entry, const char* text) {
  return entry ? set_detail(&entry->value, text) : ERROR_PARAMETER;
}

int log::get_shared_string(int index, char* buffer, int size) {
  const char* text = shared_string(index);
  int result = copy_out(text, buffer, size);
  if (result < 0) return result;
  return text ? 0 : ERROR_SOFT;
}

int log::get_target(const log_entry_s* entry, char* buffer, int size) {
  if (!entry) return ERROR_PARAMETER;
  if (entry->target == 0) return copy_out("", buffer, size);
  return get_shared_string(entry->target, buffer, size);
}

const char* log::get_target(const log_entry_s* entry) {
  return entry && entry->target ? shared_string(entry->target) : nullptr;
}

int log::get_message_count(int type) {
  switch (type) {
    case 0: return static_cast<int>(entries.size());
    case LOG_INFO:
    case LOG_STRING_ONLY: return 0;
    case LOG_ADVISORY: return static_cast<int>(advisories);
    case LOG_WARNING: return static_cast<int>(warnings);
    case LOG_ERROR:
    case LOG_FATAL: return static_cast<int>(errors);
    default: return static_cast<int>(errors + warnings);
  }
}

int log::has_messages(int any) {
  if (!pool) return 0;
  if (any && !entries.empty()) return 1;
  return errors + warnings + advisories != 0 ? 1 : 0;
}

const char* log::get_message_pointer(int index) {
  if (!pool || index < 0 || index >= static_cast<int>(entries.size())) return nullptr;
  return pool->get_string_pointer(entries[static_cast<size_t>(index)].message);
}

int log::get_message(int index, char* buffer, int size) {
  const char* text = get_message_pointer(index);
  if (!text) return ERROR_RANGE;
  return copy_out(text, buffer, size);
}

int log::get_message_entry(int index, log_entry_s* entry) {
  if (!entry) return ERROR_PARAMETER;
  std::memset(entry, 0, sizeof *entry);
  if (index < 0 || index >= static_cast<int>(entries.size())) return ERROR_RANGE;
  load_entry(static_cast<size_t>(index), entry);
  return 0;
}

int log::update_target_position(int index, int sx, int sy, int ex, int ey) {
  if (index < 0 || index >= static_cast<int>(entries.size())) return ERROR_RANGE;
  stored_entry_s& entry = entries[static_cast<size_t>(index)];
  entry.sx = sx;
  entry.sy = sy;
  entry.ex = ex;
  entry.ey = ey;
  return 0;
}

int log::update_target(int index, const char* text) {
  if (index < 0 || index >= static_cast<int>(entries.size())) return ERROR_RANGE;
  return set_detail(&entries[static_cast<size_t>(index)].target, text);
}

namespace {

// One point (column, line) after an edit that replaced text from (x, y).
void move_point(int32_t* column, int32_t* line, int x, int y, int lines, int new_x) {
  if (*line > y) {
    *line += lines;
  } else if (*line == y && *column > x) {
    *line += lines - 1;
    *column += new_x == -1 ? -x : new_x - x;
  }
}

}  // namespace

int log::adjust_positions(int x, int y, int lines, int new_x) {
  if (entries.empty()) return ERROR_RANGE;
  for (stored_entry_s& entry : entries) {
    move_point(&entry.sx, &entry.sy, x, y, lines, new_x);
    move_point(&entry.ex, &entry.ey, x, y, lines, new_x);
  }
  return 0;
}
