// The log tab model: construction, the index pool and its records, plain
// messages, the summary line, and moving and handing over the messages.
#include "FrameWork/InfoView/log/info_view_log.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/InfoView/log/info_view_log_detail.h"

namespace {

// Collects log messages in two parallel stores: a text document that gains one line per message,
// and an index pool that gains one record per message. The printf-style calls format into a stack
// buffer and end in add_string or add_html_string. add_string stores the record first, then the
// coloured line, and insert_message updates the counters from which the summary is worded. Record
// n belongs to line n, so the two stores must grow together. After take_log_contents the model
// holds neither store, and add_string refuses further messages.
constexpr const char* LOG_CLASS_NAME = "info_view_log";

// The three texts of a stored record are pool offsets in its pointer fields.
intptr_t offset_of(const char* field) { return reinterpret_cast<intptr_t>(field); }
// Packs a pool offset into a pointer-typed field. The result is a number, not an address, and must
// go through get_index_entry before it is read as text.
const char* as_field(int offset) { return reinterpret_cast<const char*>(static_cast<intptr_t>(offset)); }

// Fetches the record array from the pool and writes the number of records in use to used. Fetch it
// again after adding strings rather than keeping the pointer, since the pool may move its memory.
iv_index_entry_s* records(xStringPool* index, int* used) {
  return static_cast<iv_index_entry_s*>(index->index_get_pointer(used));
}

}  // namespace

// Matches the whole type value, so a type with flag bits above the kind takes the default. That
// default is 0 for plain text, which add_string takes as "no attribute array".
uint32_t iv_base_attribute(uint32_t type, bool html) {
  switch (type) {
    case IV_TYPE_WARNING: return 10;  // Purple
    case IV_TYPE_ERROR: return 7;     // Maroon
    case IV_TYPE_FATAL: return 7 | IV_ATTR_BOLD;
    default: return html ? IV_ATTR_PLAIN : 0;
  }
}

info_view_log::info_view_log()
    : size_stamp(sizeof(info_view_log)),
      class_name{},
      base_path(new char[BASE_PATH_SIZE]{}),
      text(new mapped_data()),
      index(new xStringPool("ivl:sp")),
      name{},
      last_target(nullptr) {
  std::snprintf(class_name, sizeof class_name, "%s", LOG_CLASS_NAME);
  std::snprintf(name, sizeof name, "%s", "Info");
  // The first string is a placeholder, so that offset 0 means "no text".
  index->put_string("--");
  // Fixes the record size for the pool, which must be done before add_index_item stores anything.
  index->index_initialize(static_cast<int>(sizeof(iv_index_entry_s)), 64);
}

info_view_log::~info_view_log() {
  delete text;
  delete index;
  delete[] base_path;
  size_stamp = 0;
  class_name[0] = 0;
}

// Checks the size stamp as well as the class name; a null object gives 0.
int info_view_log::is_valid_class(const info_view_log* object) {
  if (!object) return 0;
  return object->size_stamp == sizeof(info_view_log) && std::strcmp(object->class_name, LOG_CLASS_NAME) == 0 ? 1 : 0;
}

// Guards against use after the stores have been handed over: reports the calling function's name
// and returns ERROR_CONDITION if either store is gone.
int info_view_log::check_owned(const char* function) {
  if (text && index) return 0;
  mb::internal(function, 1, -1);
  return ERROR_CONDITION;
}

// ---- The index pool ----

int info_view_log::add_string_to_pool(const char* source, int length, int* offset) {
  *offset = 0;
  // A null text is no error: it keeps offset 0, which get_index_entry turns back into a null
  // pointer.
  if (!source) return 0;
  return index->put_string(source, length, offset) < 0 ? ERROR_MEMORY : 0;
}

// The lower-case form of a text in a buffer the model keeps, so that a look-up
// allocates nothing once the buffer has grown to the longest target.
static const std::string& lower_case(const char* text, std::string* buffer) {
  buffer->assign(text);
  // The cast matters because tolower is undefined for negative values, which a plain char can hold
  // for bytes above 127.
  for (char& c : *buffer) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return *buffer;
}

// Returns the pool offset of an earlier copy, ignoring letter case, or 0 if there is none. 0 can't
// be a real target because the placeholder string occupies it.
int info_view_log::find_target_string(const char* target) {
  const auto found = target_offsets.find(lower_case(target, &target_key));
  return found == target_offsets.end() ? 0 : found->second;
}

int info_view_log::add_index_item(const iv_index_entry_s* entry) {
  const iv_index_entry_s zero{};
  if (!entry) entry = &zero;
  // Makes room in the record array first, so that the write past the last used record below stays
  // inside it.
  if (index->index_test_and_realloc(2) < 0) return ERROR_MEMORY;
  // Works on a copy, so the caller's record keeps its real pointers while the stored one gets
  // offsets.
  iv_index_entry_s stored = *entry;
  int field = 0, value = 0, target = 0;
  if (int rc = add_string_to_pool(entry->field, -1, &field); rc < 0) return rc;
  if (int rc = add_string_to_pool(entry->value, -1, &value); rc < 0) return rc;
  if (entry->target) {
    // Equal targets share one copy: the last one stored, else the first
    // earlier one that differs at most in letter case.
    if (last_target_offset && std::strcmp(index->get_string_pointer(last_target_offset), entry->target) == 0) {
      // An exact repeat of the last stored target skips the lower-casing and the map look-up,
      // which is the usual case for a run of messages about one file.
      target = last_target_offset;
    } else if ((target = find_target_string(entry->target)) == 0) {
      if (int rc = add_string_to_pool(entry->target, -1, &target); rc < 0) return rc;
      last_target_offset = target;
      // Only a newly stored target enters the map. If "A.htm" is stored first, a later "a.HTM"
      // gets the offset of "A.htm" and so reads back in that spelling.
      target_offsets.emplace(lower_case(entry->target, &target_key), target);
    }
  }
  stored.field = as_field(field);
  stored.value = as_field(value);
  stored.target = as_field(target);
  int used = 0;
  // Appends at the old count and then raises it: with 3 records in use, the new one goes to
  // position 3 and the count becomes 4.
  records(index, &used)[used] = stored;
  index->index_set_last_position(used + 1);
  // Recomputed from the offset on each add, because the strings put above may have moved the pool.
  // A message without a target leaves the previous last target in place.
  last_target = last_target_offset ? index->get_string_pointer(last_target_offset) : nullptr;
  return 0;
}

int info_view_log::get_message_count() const {
  if (!index) return 0;
  return index->index_get_last_position();
}

// Copies record number message, counted from 0, and turns its offsets into pointers into the given
// pool. Being static, it also works on a pool that has been handed over.
int info_view_log::get_index_entry(xStringPool* pool, int message, iv_index_entry_s* entry) {
  if (!pool || !entry) return ERROR_PARAMETER;
  int used = 0;
  const iv_index_entry_s* list = records(pool, &used);
  if (message < 0 || message >= used) return ERROR_RANGE;
  *entry = list[message];
  for (const char** field : {&entry->field, &entry->value, &entry->target}) {
    const int at = static_cast<int>(offset_of(*field));
    *field = at ? pool->get_string_pointer(at) : nullptr;
  }
  return 0;
}

int info_view_log::get_index_entry(int message, iv_index_entry_s* entry) const {
  return get_index_entry(index, message, entry);
}

// ---- Messages ----

int info_view_log::insert_message(const char* line, const uint32_t* attributes, uint32_t type) {
  // Inserting at the current line count puts the message at the end, which keeps line numbers in
  // step with record numbers.
  if (int rc = text->insert_line(text->get_total_lines(), line, attributes); rc < 0) return rc;
  int32_t* counters[] = {&none_count, &info_count, &advisory_count, &warning_count,
                         &error_count, &fatal_count, &string_count};
  // The counters are listed in the order of the IV_TYPE values, so the type serves as the
  // subscript. A type above IV_TYPE_STRING is counted in the total only.
  if (type <= IV_TYPE_STRING) ++*counters[type];
  ++total_count;
  return 0;
}

int info_view_log::add_string(const iv_index_entry_s* entry, const char* message) {
  if (check_owned("info_view_log::add_string") < 0) return ERROR_CONDITION;
  const iv_index_entry_s zero{};
  if (!entry) entry = &zero;
  if (int rc = add_index_item(entry); rc < 0) return rc;
  // The line and its attributes go through buffers the model keeps.
  line_buffer.assign(indent > 0 ? static_cast<size_t>(indent) : 0, ' ');
  line_buffer += message ? message : "";
  // The indent counts towards the limit: with an indent of 10, at most 4085 characters of the
  // message are kept.
  if (line_buffer.size() > MAX_PLAIN_LINE) line_buffer.resize(MAX_PLAIN_LINE);
  // The kind's colour for the indent and every character; none when black.
  const uint32_t base = iv_base_attribute(entry->type, false);
  if (base) {
    // One attribute per character plus a closing 0: a warning "ab" without indent gives 10, 10, 0.
    attribute_buffer.assign(line_buffer.size() + 1, base);
    attribute_buffer.back() = 0;
  }
  return insert_message(line_buffer.c_str(), base ? attribute_buffer.data() : nullptr, entry->type);
}

// Shared end of the printf forms. Text beyond FORMAT_SIZE - 1 characters is cut off, and a null
// format gives an empty message. The caller starts and ends args.
int info_view_log::vadd_printf(const iv_index_entry_s* entry, bool html, const char* format, va_list args) {
  char buffer[FORMAT_SIZE];
  std::vsnprintf(buffer, sizeof buffer, format ? format : "", args);
  return html ? add_html_string(entry, buffer) : add_string(entry, buffer);
}

int info_view_log::add_printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int rc = vadd_printf(nullptr, false, format, args);
  va_end(args);
  return rc;
}

// Builds a zeroed record carrying just the type, so the message has a kind and colour but points
// nowhere.
int info_view_log::add_printf(uint32_t type, const char* format, ...) {
  iv_index_entry_s entry{};
  entry.type = type;
  va_list args;
  va_start(args, format);
  const int rc = vadd_printf(&entry, false, format, args);
  va_end(args);
  return rc;
}

int info_view_log::add_printf(const iv_index_entry_s* entry, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int rc = vadd_printf(entry, false, format, args);
  va_end(args);
  return rc;
}

int info_view_log::add_html_printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int rc = vadd_printf(nullptr, true, format, args);
  va_end(args);
  return rc;
}

int info_view_log::add_html_printf(const iv_index_entry_s* entry, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int rc = vadd_printf(entry, true, format, args);
  va_end(args);
  return rc;
}

// Extends the last line in place, adding no record and changing no counter. It reads the line with
// its attributes, adds characters up to MAX_PLAIN_LINE and writes it back; an empty log gives
// ERROR_CONDITION.
int info_view_log::append_string(const char* more) {
  const int last = text ? text->get_total_lines() - 1 : -1;
  if (last < 0) {
    mb::internal("info_view_log::append_string", 1, -1);
    return ERROR_CONDITION;
  }
  std::vector<char> line(MAX_PLAIN_LINE + 1, 0);
  std::vector<uint32_t> attributes(MAX_PLAIN_LINE + 1, 0);
  int length = MAX_PLAIN_LINE;
  // length goes in as the buffer's capacity and is used afterwards as the length of the line read.
  if (int rc = text->read_line(last, line.data(), attributes.data(), &length); rc < 0) return rc;
  // Each added character takes the attribute of the one before it.
  for (const char* c = more ? more : ""; *c && length < MAX_PLAIN_LINE; ++c, ++length) {
    line[static_cast<size_t>(length)] = *c;
    attributes[static_cast<size_t>(length)] = length ? attributes[static_cast<size_t>(length) - 1] : IV_ATTR_PLAIN;
  }
  line[static_cast<size_t>(length)] = 0;
  attributes[static_cast<size_t>(length)] = 0;
  const int rc = text->write_line(last, line.data(), attributes.data(), static_cast<uint32_t>(length));
  return rc < 0 ? rc : 0;
}

// ---- The summary ----

int info_view_log::cat_error_summary(char* buffer, int advisories, int warnings, int errors) {
  if (!buffer) return ERROR_PARAMETER;
  if (advisories == -1) advisories = advisory_count;
  if (warnings == -1) warnings = warning_count;
  if (errors == -1) errors = error_count + fatal_count;
  std::string words;
  auto counted = [&words](int count, const char* one, const char* many) {
    words += count == 1 ? std::string("1 ") + one : std::to_string(count) + " " + many;
  };
  if (errors) counted(errors, "error", "errors");
  else words += "No errors";
  if (warnings) {
    words += ", ";
    counted(warnings, "warning", "warnings");
  } else {
    words += ", no warnings";
  }
  if (advisories) {
    words += ", ";
    counted(advisories, "advisory", "advisories");
  }
  std::strcat(buffer, words.c_str());
  return 0;
}

int info_view_log::add_error_summary(const iv_index_entry_s* given, int advisories, int warnings, int errors) {
  iv_index_entry_s entry = given ? *given : iv_index_entry_s{};
  // The summary points at no position, whatever the given record says; -1 is the value
  // bias_message_array also leaves alone.
  entry.start_column = entry.start_line = entry.end_column = entry.end_line = -1;
  // Resolved here as well as in cat_error_summary, because the choice of bold below tests errors
  // and an unresolved -1 would make an error-free summary bold.
  if (errors == -1) errors = error_count + fatal_count;
  char words[256] = "";
  cat_error_summary(words, advisories, warnings, errors);
  std::string line;
  if (summary_prefix) line = std::string(summary_prefix) + " ";
  line += errors ? std::string("<B>") + words + "</B>" : std::string(words);
  return add_html_string(&entry, line.c_str());
}

// Plain, informational and string messages don't count, so a log holding just those gives 0.
int info_view_log::has_messages() const {
  return advisory_count || warning_count || error_count || fatal_count ? 1 : 0;
}

// ---- Moving and handing over ----

int info_view_log::bias_message_array(int offset) {
  if (!index) {
    mb::internal("info_view_log::bias_message_array", 1, -1);
    return ERROR_CONDITION;
  }
  int used = 0;
  iv_index_entry_s* list = records(index, &used);
  for (int i = 0; i < used; ++i)
    for (int32_t* line : {&list[i].start_line, &list[i].end_line})
      if (*line != -1 && *line + offset > 0) *line += offset;
  return 0;
}

// Passes ownership of each store to the caller, or deletes the store if its output pointer is
// null. The message counters keep their values, so has_messages still answers for what was
// collected.
int info_view_log::take_log_contents(mapped_data** text_out, xStringPool** index_out) {
  if (text_out) *text_out = text;
  else delete text;
  if (index_out) *index_out = index;
  else delete index;
  text = nullptr;
  index = nullptr;
  // The target cache refers to the pool just given away, so it is dropped along with it.
  last_target = nullptr;
  last_target_offset = 0;
  target_offsets.clear();
  return 0;
}
