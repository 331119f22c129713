// The element's error list: located, graded messages kept in the element's
// own string pool (its index records are the entries), errors made from the
// error words of parameter values, the list written into a message log, and
// the diagnostic dumps of a whole element.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/strings/xstring_copy.h"
#include "FrameWork/Support/strings/xstring_shorten.h"

namespace {

// Callers of the two buffer dumps that pass a size of zero or less get this figure instead, so
// their buffer must really hold 1,048,575 bytes.
constexpr int default_dump_size = 0xFFFFF;

// Severities 4 and 5 share one prefix. Any value outside 1 to 5 gives an empty string, never null,
// so the result can go straight into a std::string.
const char* log_prefix(int severity) {
  switch (severity) {
    case 1: return "Info: ";
    case 2: return "Advisory: ";
    case 3: return "Warning: ";
    case 4: case 5: return "Error: ";
    default: return "";
  }
}

// Adds names for 0 and 6, which the message log leaves without a prefix, and passes everything
// else on to log_prefix.
const char* dump_prefix(int severity) {
  switch (severity) {
    case 0: return "None: ";
    case 6: return "String: ";
    default: return log_prefix(severity);
  }
}

// Formats in two passes: the first measures, the second writes into a string of exactly that
// length. Measuring uses up a va_list, hence the copy; `args` itself is spent by the second pass,
// and the caller still has to end it. A format that fails or yields nothing gives an empty string.
std::string formatted(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string out(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  // The size passed is one more than the string's length because vsnprintf counts the closing
  // zero, which lands on the string's own terminator.
  if (length > 0) std::vsnprintf(out.data(), out.size() + 1, format, args);
#pragma GCC diagnostic pop
  return out;
}

// The format attribute lets the compiler check literal formats against their arguments at each
// call.
std::string printed(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string printed(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string out = formatted(format, args);
  va_end(args);
  return out;
}

}  // namespace

sgml_element::sgml_element() = default;

sgml_element::sgml_element(dtd* vocabulary) : sgml_dtd(vocabulary) {}

// A nonzero array_count at destruction is only reported here; nothing in this body corrects it.
sgml_element::~sgml_element() {
  if (array_count != 0) mb::internal("sgml_element::~sgml_element", 1, -1);
}

// ---- The list ----

int sgml_element::enable_error_reporting() {
  // The index is set up once, so calling this again keeps the errors already listed. The reporting
  // flag is set last, which means a failed setup leaves reporting as it was.
  if (!error_pool.index_is_initialized()) {
    int rc = error_pool.index_initialize(sizeof(sgml_error_s), 16);
    if (rc < 0) return rc;
  }
  error_entries = static_cast<sgml_error_s*>(error_pool.index_get_pointer());
  element_flags |= SGML_ELEMENT_ERROR_REPORTING;
  return 0;
}

// Entries that delete_errors has marked still count here, because marking does not shorten the
// list.
int sgml_element::has_error_messages() { return get_error_count() > 0 ? 1 : 0; }

// Texts and index records are dropped together, since each record holds an offset into the pool
// that would mean nothing after the reset. With reporting off the list is left alone and the
// result is still 0.
int sgml_element::reset_errors() {
  if (is_error_reporting() && get_error_count() > 0) {
    error_pool.reset();
    if (error_pool.index_is_initialized()) error_pool.index_set_last_position(0);
  }
  return 0;
}

// The index pointer is fetched again on each call because adding an error may reallocate the
// index. Treat the returned entry as valid only until the next add; callers here that need it
// longer copy the record.
const sgml_error_s* sgml_element::get_error_entry(int index) {
  if (index < 0 || index >= get_error_count()) return nullptr;
  error_entries = static_cast<sgml_error_s*>(error_pool.index_get_pointer());
  return &error_entries[index];
}

// An index out of range gives null, the same as an entry without a text.
const char* sgml_element::get_error_text(int index) {
  const sgml_error_s* entry = get_error_entry(index);
  return entry ? error_pool.get_string_pointer(entry->text) : nullptr;
}

// All other add_error forms end here. With reporting off the call succeeds and stores nothing, so
// callers need not test first. The text goes into the pool before the index record is written, and
// the caller's entry is never changed because the offset is put into a copy.
int sgml_element::add_error(const sgml_error_s* entry, const char* text) {
  if (!is_error_reporting()) return 0;
  if (!entry) return ERROR_PARAMETER;
  sgml_error_s copy = *entry;
  int offset = 0;
  int rc = error_pool.put_string(text ? text : "", -1, &offset);
  if (rc < 0) return rc;
  copy.text = offset;
  int used = 0, allocated = 0;
  error_pool.index_get_params(&used, &allocated);
  // Growth happens while one free record is still left: with 16 allocated and 15 used the
  // difference is 1, so the index grows before record 15 is written. The pointer must be read
  // after this step, as the records may have moved.
  if (allocated - used < 2) {
    rc = error_pool.index_realloc(0);
    if (rc < 0) return rc;
  }
  error_entries = static_cast<sgml_error_s*>(error_pool.index_get_pointer());
  // A start column of -1 means "no position given", and all four coordinates are then taken from
  // the element's tag. The other three need not be set in that case.
  if (copy.start_column == -1) {
    copy.start_column = start_column;
    copy.start_line = start_line;
    copy.end_column = end_column;
    copy.end_line = end_line;
  }
  error_entries[used] = copy;
  error_pool.index_set_last_position(used + 1);
  return 0;
}

// Builds an entry that belongs to no parameter slot (-1) and takes the tag's position. Its code
// stays 0, so find_error_entry cannot tell such entries apart. The caller starts and ends `args`.
int sgml_element::add_formatted_error(int severity, const char* format, va_list args) {
  if (!is_error_reporting()) return 0;
  sgml_error_s entry{};
  entry.start_column = -1;
  entry.parameter = -1;
  entry.severity = static_cast<int16_t>(severity);
  return add_error(&entry, formatted(format, args).c_str());
}

// A null format is refused even while reporting is off, unlike the string table forms, which test
// reporting first.
int sgml_element::add_error(int severity, const char* format, ...) {
  if (!format) return ERROR_PARAMETER;
  va_list args;
  va_start(args, format);
  int rc = add_formatted_error(severity, format, args);
  va_end(args);
  return rc;
}

// Testing reporting first saves the string lookup. An id without a string returns ERROR_EOD before
// va_start, so no va_end is owed on that path.
int sgml_element::add_error(int severity, int string_id, ...) {
  if (!is_error_reporting()) return 0;
  const char* format = support::load_string(string_id);
  if (!format) return ERROR_EOD;
  va_list args;
  va_start(args, string_id);
  int rc = add_formatted_error(severity, format, args);
  va_end(args);
  return rc;
}

int sgml_element::add_error(int severity, HINSTANCE module, int string_id, ...) {
  if (!is_error_reporting()) return 0;
  const char* format = support::load_module_string(module, string_id);
  if (!format) return ERROR_EOD;
  va_list args;
  va_start(args, string_id);
  int rc = add_formatted_error(severity, format, args);
  va_end(args);
  return rc;
}

// Returns the first match only; later entries with the same code stay hidden until that one is
// removed.
int sgml_element::find_error_entry(uint32_t code) {
  const int count = get_error_count();
  for (int i = 0; i < count; ++i)
    if (get_error_entry(i)->code == code) return i;
  return ERROR_EOD;
}

int sgml_element::delete_error(uint32_t code) {
  int index = find_error_entry(code);
  return index < 0 ? index : delete_error_entry(index);
}

// Closes the gap, so every later entry moves down by one index. With 5 entries and index 1, the
// three records 2 to 4 move to 1 to 3 and the count becomes 4. The message text stays in the pool.
// A loop that deletes while counting upward must look at the same index again.
int sgml_element::delete_error_entry(int index) {
  const int count = get_error_count();
  if (index < 0 || index >= count) return ERROR_RANGE;
  sgml_error_s* entries = static_cast<sgml_error_s*>(error_pool.index_get_pointer());
  std::memmove(entries + index, entries + index + 1, sizeof(sgml_error_s) * static_cast<size_t>(count - index - 1));
  error_pool.index_set_last_position(count - 1);
  return 0;
}

// Marks entries instead of removing them, so indexes and the count stay the same. errors_to_log
// skips marked entries, while the dumps still list them. Passing -1 marks the entries that belong
// to no slot.
int sgml_element::delete_errors(int parameter) {
  const int count = get_error_count();
  sgml_error_s* entries = static_cast<sgml_error_s*>(error_pool.index_get_pointer());
  for (int i = 0; i < count; ++i)
    if (entries[i].parameter == parameter) entries[i].severity = SGML_ERROR_DELETED;
  return 0;
}

// ---- Errors from parameter values ----

int sgml_element::add_errors_from_parameter_list(sgml_data_s* record) {
  if (!is_error_reporting()) return 0;
  if (!record) record = &data;
  // The record's pointers must be set before its parameters are read below.
  init_pointers(record);
  int found = 0;
  for (int i = 0; i < record->parameter_count; ++i) {
    const sgml_parameter_s slot = record->parameters[i];
    // A slot with token 0 ends the scan, even if parameter_count says more follow.
    if (!slot.token) break;
    if (!is_pt_error(slot.value)) continue;
    ++found;
    std::string message;
    char name[DTD_NAME_BUFFER] = "";
    // The top four bits of a token give its kind: 0x3000006A becomes 0x30000000. If the DTD is
    // absent or does not know the token, the message has no name and starts with the detail.
    const uint32_t kind = slot.token & 0xF0000000u;
    if (kind == TOKEN_KIND_ATTRIBUTE || kind == TOKEN_KIND_PROPERTY) {
      int rc = !sgml_dtd ? ERROR_EOD
               : kind == TOKEN_KIND_ATTRIBUTE ? sgml_dtd->token_to_attribute(slot.token, name)
                                              : sgml_dtd->token_to_property(slot.token, name);
      if (rc >= 0) message = printed(kind == TOKEN_KIND_ATTRIBUTE ? "Attribute \"%s\" - " : "CSS Property \"%s\" - ", name);
    } else {
      message = "Unknown item ";
    }
    const char* text = nullptr;
    // A heap position with all its bits set, or a value code of 17, means there is no text to
    // fetch, and the message ends in "[No Detail]".
    if ((slot.value & SGML_HEAP_POSITION_MASK) != SGML_HEAP_POSITION_MASK && pv_code_of(slot.value) != 17)
      text = get_string_pointer(record, slot.value);
    if (text) {
      char detail[128];
      xString::trail_off(text, detail, sizeof detail);
      message += detail;
    } else {
      message += "[No Detail]";
    }
    sgml_error_s entry{};
    entry.start_column = entry.end_column = slot.column;
    entry.start_line = entry.end_line = slot.line_offset + start_line;
    entry.offset = static_cast<int16_t>(slot.name_offset);
    entry.parameter = static_cast<int16_t>(i);
    entry.severity = SGML_ERROR_ERROR;
    // Nothing checks for entries added earlier, so a second call over the same record lists its
    // errors twice. If an add fails, those already stored remain.
    int rc = add_error(&entry, message.c_str());
    if (rc < 0) return rc;
  }
  return found;
}

// ---- Into a message log ----

int sgml_element::errors_to_log(class log* target, const log_entry_s* entry_template, uint32_t flags) {
  // An empty list returns ERROR_EOD before the target is looked at. Otherwise the result is the
  // full count, including marked entries that were not written.
  const int count = get_error_count();
  if (count == 0) return ERROR_EOD;
  if (!target) return ERROR_PARAMETER;
  log_entry_s entry{};
  // Fields of the template other than type and position reach every message unchanged.
  if (entry_template) entry = *entry_template;
  for (int i = 0; i < count; ++i) {
    const sgml_error_s error = *get_error_entry(i);
    if (error.severity == SGML_ERROR_DELETED) continue;
    // Flag 0x1 raises errors to fatal in the entry's type only; the prefix in the text still comes
    // from the stored severity.
    entry.type = static_cast<uint32_t>((error.severity == SGML_ERROR_ERROR && (flags & 0x1)) ? SGML_ERROR_FATAL
                                                                                            : error.severity);
    entry.sx = error.start_column;
    entry.sy = error.start_line;
    entry.ex = error.end_column;
    entry.ey = error.end_line;
    const char* text = error_pool.get_string_pointer(error.text);
    std::string line = std::string(log_prefix(error.severity)) + (text ? text : "");
    if (flags & 0x2) line += printed(" at %d line %d", error.start_column + 1, error.start_line + 1);
    // The text is passed as an argument, not as the format, so a percent sign in a message is
    // printed as it is.
    int rc = target->add_message(&entry, "%s", line.c_str());
    if (rc < 0) return rc;
  }
  return count;
}

// ---- Dumps ----

namespace {

// A parameter's name for the dumps: CSS properties by the property list,
// everything else as an attribute.
std::string parameter_name(sgml_element* e, sgml_data_s* record, uint32_t token) {
  // The name starts empty, so a token that cannot be resolved should not be relied on to give one.
  // Tokens such as 0x7000012E go to the property list and 0x3000015C to the attribute list.
  char name[DTD_NAME_BUFFER] = "";
  if (token >= 0x70000000u && token < 0xF0000000u && !sgml_element::is_pt_error(token))
    e->token_to_property(record, token, name);
  else
    e->token_to_attribute(record, token, name);
  return name;
}

// Text is limited to a 1024 byte buffer. With `no_codes` it goes through a second copy that drops
// the codes.
std::string value_text(sgml_element* e, sgml_data_s* record, uint32_t word, uint32_t token, bool no_codes) {
  char text[1024] = "";
  e->pv_to_string(record, word, text, sizeof text, token);
  if (!no_codes) return text;
  char clean[1024] = "";
  xString::copy_no_codes(text, clean, sizeof clean);
  return clean;
}

// The lines of element_to_log and dump (record): the element, its slots
// (array elements on lines of their own) and its error entries.
std::vector<std::string> dump_lines(sgml_element* e, sgml_data_s* record, const char* label, const char* error_format) {
  // Lines are collected first and sent afterwards, so the log and diagnostic output share one
  // layout. Slots come from `record`, but the error entries are always those of `e`, even when the
  // record is a different one.
  std::vector<std::string> lines;
  sgml_data::init_pointers(record);
  char element[DTD_NAME_BUFFER] = "";
  e->token_to_element(record, record->element, element);
  lines.push_back(printed("    Element Dump %s - %08X Free Heap %d %s", element, record->element,
                          record->heap_size - record->heap_last_position, label ? label : ""));
  for (int i = 0; i < record->parameter_count; ++i) {
    const sgml_parameter_s slot = record->parameters[i];
    const std::string name = parameter_name(e, record, slot.token);
    uint32_t word = slot.value;
    const bool array = (word & 0xF8000000u) == SGML_HEAP_ARRAY;
    // Array words sit at any offset of the heap: copied out, not read in place.
    uint32_t elements[8] = {};
    int count = 0;
    if (array) {
      count = sgml_data::get_array_size(word);
      const void* stored = sgml_data::get_heap_pointer(record, static_cast<int>(word & SGML_HEAP_POSITION_MASK));
      // An array must lie wholly inside the used heap: three elements at position 40 need 52 used
      // bytes. If not, the count drops to 0 and the slot's line shows the raw array word instead.
      if (!stored || (word & SGML_HEAP_POSITION_MASK) + 4u * count > static_cast<uint32_t>(record->heap_last_position))
        count = 0;
      if (count > 0) std::memcpy(elements, stored, 4u * static_cast<size_t>(count));
      // The first element takes the place of the array word on the slot's own line, which is why
      // the loop below starts at 1.
      if (count > 0) word = elements[0];
    }
    lines.push_back(printed("        %2d %08X %-32s - %08X %3d %04X :%s:", i, slot.token, name.c_str(), word,
                            slot.name_offset, slot.flags, value_text(e, record, word, slot.token, true).c_str()));
    for (int k = 1; k < count; ++k)
      lines.push_back(printed("\t\t\t\t\t    - %08X          :%s:", elements[k],
                              value_text(e, record, elements[k], slot.token, true).c_str()));
  }
  const int errors = e->get_error_count();
  for (int i = 0; i < errors; ++i) {
    const sgml_error_s entry = *e->get_error_entry(i);
    const char* text = e->get_error_text(i);
    std::string message = std::string(entry.severity == SGML_ERROR_DELETED ? "" : dump_prefix(entry.severity)) +
                          (text ? text : "");
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // The caller's format must take two ints and then a string, in that order; the compiler's
    // check is switched off here.
    lines.push_back(printed(error_format, entry.start_column, entry.start_line, message.c_str()));
#pragma GCC diagnostic pop
  }
  return lines;
}

// Appends a line and its CR LF to a caller's buffer of `size` bytes.
int append_line(std::string& out, const std::string& line, int size) {
  // The line is added whole even when it does not fit, and finish_buffer does the cutting. The
  // strict comparison keeps a byte for the closing zero: with size 10, 9 characters fit and 10
  // overflow.
  out += line;
  out += "\r\n";
  return static_cast<int>(out.size()) < size ? 0 : ERROR_OVERFLOW;
}

// Expects a size of at least 1, which both callers ensure. Text that is too long is cut to size -
// 1 characters and closed with a zero. An earlier error code in `rc` is kept in preference to
// ERROR_OVERFLOW.
int finish_buffer(const std::string& out, char* buffer, int size, int rc) {
  if (static_cast<int>(out.size()) >= size) {
    std::memcpy(buffer, out.data(), static_cast<size_t>(size) - 1);
    buffer[size - 1] = 0;
    return rc < 0 ? rc : ERROR_OVERFLOW;
  }
  std::memcpy(buffer, out.c_str(), out.size() + 1);
  return rc;
}

}  // namespace

// Stops at the first message the log refuses, leaving the lines before it in the log.
int sgml_element::element_to_log(class log* target, sgml_data_s* record, const char* label) {
  if (!target) return ERROR_PARAMETER;
  if (!record) record = &data;
  for (const std::string& line : dump_lines(this, record, label, "                Error Entry %3d %3d -> %s")) {
    int rc = target->add_message("%s", line.c_str());
    if (rc < 0) return rc;
  }
  return 0;
}

int sgml_element::dump(sgml_data_s* record, const char* label) {
  if (!record) record = &data;
  for (const std::string& line : dump_lines(this, record, label, "\t\tError Entry %3d %3d -> %s"))
    support::adm_printf("%s", line.c_str());
  return 0;
}

// Unlike the record dump, this one needs a DTD, prints an array slot as a single value and leaves
// codes in the text. Both an overflow and a missing error text end the loop, and the lines
// gathered so far still reach the buffer.
int sgml_element::dump(char* buffer, int size) {
  if (!buffer) return ERROR_PARAMETER;
  if (size <= 0) size = default_dump_size;
  buffer[0] = 0;
  if (!sgml_dtd) {
    mb::internal("sgml_element::dump", 1, -1);
    return ERROR_CONDITION;
  }
  init_pointers(&data);
  char element[DTD_NAME_BUFFER] = "";
  sgml_dtd->token_to_element(data.element, element);
  std::string out;
  int rc = append_line(out, printed("Element Dump %s - %08X Free Heap %d", element, data.element,
                                    data.heap_size - data.heap_last_position), size);
  for (int i = 0; i < data.parameter_count && rc == 0; ++i) {
    const sgml_parameter_s slot = data.parameters[i];
    const std::string name = parameter_name(this, &data, slot.token);
    // An error value's text is read directly from the heap, so it is not subject to the 1024 byte
    // limit of value_text.
    if (is_pt_error(slot.value)) {
      const char* text = get_string_pointer(&data, slot.value);
      if (!text) {
        rc = ERROR_CONDITION;
        break;
      }
      rc = append_line(out, printed("    %2d: %-32s - %08X x=%3d %04X Error - :%s:", i, name.c_str(), slot.value,
                                    slot.name_offset, slot.flags, text), size);
    } else {
      rc = append_line(out, printed("    %2d: %-32s - %08X x=%3d %04X :%s:", i, name.c_str(), slot.value,
                                    slot.name_offset, slot.flags,
                                    value_text(this, &data, slot.value, slot.token, false).c_str()), size);
    }
  }
  return finish_buffer(out, buffer, size, rc);
}

// Shows entries as stored: positions count from 0, severity is a plain number and marked entries
// are included.
int sgml_element::dump_errors(char* buffer, int size) {
  if (!buffer) return ERROR_PARAMETER;
  if (size <= 0) size = default_dump_size;
  buffer[0] = 0;
  if (!sgml_dtd) {
    mb::internal("sgml_element::dump_errors", 1, -1);
    return ERROR_CONDITION;
  }
  char element[DTD_NAME_BUFFER] = "";
  sgml_dtd->token_to_element(data.element, element);
  std::string out;
  int rc = append_line(out, printed("Element Error Dump %s", element), size);
  // Reporting being off is written into the dump as a line of its own, so it cannot be mistaken
  // for an empty list.
  if (!is_error_reporting()) {
    if (rc == 0) rc = append_line(out, "    Error Reporting Off", size);
    return finish_buffer(out, buffer, size, rc);
  }
  const int count = get_error_count();
  for (int i = 0; i < count && rc == 0; ++i) {
    const sgml_error_s entry = *get_error_entry(i);
    const char* text = get_error_text(i);
    if (!text) {
      rc = ERROR_CONDITION;
      break;
    }
    rc = append_line(out, printed("    %2d: %d/%d %d/%d x=%d type=%d :%s:", i, entry.start_column, entry.start_line,
                                  entry.end_column, entry.end_line, entry.offset, entry.severity, text), size);
  }
  return finish_buffer(out, buffer, size, rc);
}
