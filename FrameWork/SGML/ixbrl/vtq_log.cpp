// Reading a VTQ transaction log: header lines, command lines with their
// parameters by the command table, encoded values, and the post-pass that
// fills element references from neighbouring engrams.
#include "FrameWork/SGML/ixbrl/vtq_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "FrameWork/SGML/core/sgml_ascii.h"
#include "FrameWork/SGML/core/sgml_strings.h"
#include "FrameWork/SGML/ixbrl/vtq_detail.h"
#include "FrameWork/Support/core/mapped_data_seam.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/progress_seam.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/encoding.h"

namespace {

// Turns the lines of a log document into an array of fixed-size records whose texts are offsets
// into one string pool. read_log walks the lines: those starting with '#' set header fields or the
// current engram index and area, and the others go to read_command, which stamps each record with
// that state. line_index and scan_position are shared cursors: read_param moves the column,
// read_encoded moves the line, and add_error reports at both. A malformed command line is logged
// and dropped, while a failed progress call, line read or allocation ends the read at once. The
// post-pass comes last because a reference may name an engram further down.
constexpr int message_unknown_command = 3501;
constexpr int message_parameter_count = 3502;
constexpr int message_unclosed_quote = 3503;
constexpr int message_base64 = 3504;
constexpr int message_precision = 3505;

// Both byte limits apply to decoded data, not to the base64 text: the first to one line of an
// encoded block, the second to the third parameter of AddLabelOverride.
constexpr int max_encoded_line_bytes = 256;
constexpr int max_label_override_bytes = 1048575;
constexpr size_t max_header_name = 127;
constexpr size_t max_header_value = 4095;

// The position in this table is the command number, so the order must match the vtq_log_command
// enum exactly.
const char* const command_names[VTQ_LOG_COMMAND_COUNT] = {
    "ResetState",        "SetPresentation",    "SetElement",      "SetContext",         "SetEncoding",
    "OverridePrecision", "OverrideCounted",    "OverrideUnit",    "SetFact",            "AddReference",
    "RemoveReference",   "SetLabel",           "AddPresentation", "AddContext",         "RemovePresentation",
    "RemoveContext",     "SetCellByReference", "AddCalculation",  "AddUnit",            "RemoveUnits",
    "SetPosition",       "AddLabelOverride"};

// Case is ignored, so "setfact" finds the same command as "SetFact". The caller removes the colon
// first.
int find_command(const std::string& word) {
  for (int i = 0; i < VTQ_LOG_COMMAND_COUNT; ++i)
    if (sgml_ascii::equal_no_case(word.c_str(), command_names[i])) return i;
  return -1;
}

// A decimal integer with an optional sign at text[*at], stopping at the
// first other character; 0 when no digit follows.
int read_number(const std::string& text, size_t* at) {
  size_t p = *at;
  bool negative = false;
  if (p < text.size() && (text[p] == '-' || text[p] == '+')) negative = text[p++] == '-';
  long long value = 0;
  while (p < text.size() && text[p] >= '0' && text[p] <= '9') {
    value = value * 10 + (text[p++] - '0');
    // Clamping after each digit keeps the next multiplication far inside a long long, however long
    // the run of digits. The result therefore lies between -2147483647 and 2147483647.
    if (value > 0x7FFFFFFF) value = 0x7FFFFFFF;
  }
  *at = p;
  return static_cast<int>(negative ? -value : value);
}

// Text that does not fit is cut to size - 1 bytes so the terminator has room; the 40-byte period
// field keeps at most 39. The size must be at least 1.
void copy_field(char* field, size_t size, const std::string& text) {
  const size_t length = std::min(text.size(), size - 1);
  std::memcpy(field, text.data(), length);
  field[length] = 0;
}

// An override value: empty "-17", a leading "i" "-18" (precision only),
// else an integer from -16 to 16. False for anything else.
bool override_value(const std::string& value, bool allow_infinite, std::string* stored) {
  // The two stored codes lie outside the accepted range of -16 to 16, so a typed number cannot be
  // confused with them: a literal "-17" is refused below.
  if (value.empty()) {
    *stored = "-17";
    return true;
  }
  if (allow_infinite && value[0] == 'i') {
    *stored = "-18";
    return true;
  }
  size_t p = value[0] == '-' ? 1 : 0;
  // Refuses a lone "-" and more than three digits, which also keeps the sum small. Leading zeros
  // count as digits: "016" passes and is stored as written, "0016" does not. A plus sign fails the
  // digit test.
  if (p == value.size() || value.size() - p > 3) return false;
  int number = 0;
  for (; p < value.size(); ++p) {
    if (value[p] < '0' || value[p] > '9') return false;
    number = number * 10 + (value[p] - '0');
  }
  if (number > 16) return false;
  *stored = value;
  return true;
}

bool decode_base64(const std::string& text, size_t limit, std::string* bytes) {
  // Four characters decode to three bytes, and the extra three cover an incomplete last group: 10
  // characters get 2 * 3 + 3 = 9 bytes. On failure the buffer keeps this working size, so the
  // caller must not use it.
  bytes->assign(text.size() / 4 * 3 + 3, '\0');
  int count = 0;
  if (encoding::base64_decode_line(text.c_str(), reinterpret_cast<uint8_t*>(bytes->data()), &count) < 0 ||
      static_cast<size_t>(count) > limit)
    return false;
  bytes->resize(static_cast<size_t>(count));
  return true;
}

}  // namespace

vtq_log::vtq_log() { records.alloc(sizeof(vtq_log_command_s), "VTQLOG", "BIN", 0); }

vtq_log::~vtq_log() = default;

const char* vtq_log::command_name(int command) {
  return command >= 0 && command < VTQ_LOG_COMMAND_COUNT ? command_names[command] : nullptr;
}

// The pointer goes into a block that make_room may reallocate, so it should not be kept while more
// of a log is being read.
const vtq_log_command_s* vtq_log::record(int index) const {
  if (index < 0 || index >= record_count()) return nullptr;
  return static_cast<const vtq_log_command_s*>(records.acd.pointer) + index;
}

// Gives an empty text instead of null for a null entry, a slot outside 0 to 19 or an offset the
// pool does not resolve, so callers can compare the result directly.
const char* vtq_log::parameter(const vtq_log_command_s* entry, int slot) {
  if (!entry || slot < 0 || slot >= 20) return "";
  const char* text = pool.get_string_pointer(entry->parameters[slot]);
  return text ? text : "";
}

// Does nothing without a log. The start and end of the entry are the same point, the current scan
// position on the current 0-based line, so both cursors must be right before the call.
int vtq_log::add_error(const char* message, int level) {
  if (!messages) return 0;
  const char* prefix = level == 2 ? "Advisory: " : level == 3 ? "Warning: " : level == 4 || level == 5 ? "Error: " : "";
  log_entry_s entry{};
  entry.type = static_cast<uint32_t>(level);
  entry.sx = entry.ex = scan_position;
  entry.sy = entry.ey = line_index;
  entry.dword_1 = static_cast<uint32_t>(engram_index);
  if (document) {
    char name[4096] = {};
    document->get_qualified_filename(name);
    if (name[0]) messages->set_target(&entry, name);
  }
  // The message goes in as an argument, not as the format, because it can hold words from the log
  // with percent signs in them.
  messages->add_message(&entry, "%s%s", prefix, message ? message : "");
  return 0;
}

namespace {

// The message of a string-table entry with its arguments.
std::string message_text(int id, ...) {
  // An id without a string gives an empty text, and long results are cut to 1023 characters. The
  // arguments must match the placeholders of the loaded format, as nothing checks them.
  const char* format = sgml_strings::load(id);
  char text[1024] = {};
  va_list arguments;
  va_start(arguments, id);
  if (format) std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  return text;
}

}  // namespace

int vtq_log::report_progress() {
  if (!progress_object || !document || document->line_count <= 0) return 0;
  const int percentage = static_cast<int>(static_cast<int64_t>(line_index) * 100 / document->line_count);
  // Reports only a changed percentage, so a large log does not call the progress object for each
  // line. A negative answer from it is passed up and stops the read.
  if (percentage == last_progress) return 0;
  last_progress = percentage;
  const int rc = progress_seam::update(progress_object, percentage);
  return rc < 0 ? rc : 0;
}

int vtq_log::read_document_line(int index, std::string* line) {
  int size = 0;
  document->get_native_data_size(index, &size, nullptr);
  // A line stored as UTF-16 may take three bytes a unit.
  const size_t room = static_cast<size_t>(size) * 3 + 16;
  if (line->size() < room) line->resize(room);
  int length = 0;
  const int rc = document->read_line(index, line->data(), &length);
  if (rc < 0) return rc;
  // The buffer was sized for the worst case, so it is cut back to the text before the terminator.
  // The loops in the callers rely on size() being the real length.
  line->resize(std::strlen(line->c_str()));
  return 0;
}

int vtq_log::read_log(mapped_data* source_document, class log* message_log, progress* progress) {
  document = source_document;
  messages = message_log;
  progress_object = progress;
  if (!document) return ERROR_PARAMETER;
  // The pool is started with terminators before any value goes in, so that offset 0, which
  // put_value hands out for an empty value, reads as the empty text.
  for (int i = 0; i < 3; ++i) pool.terminate();
  engram_index = -1;
  for (int32_t& a : area) a = -1;
  last_progress = -1;
  base64_mode = false;
  std::string line;
  // The loop counter is a member because read_command can move it forward through read_encoded.
  // The increment then steps past the '#' line that closed the block.
  for (line_index = 0; line_index < document->line_count; ++line_index) {
    if (const int rc = report_progress(); rc < 0) return rc;
    if (const int rc = read_document_line(line_index, &line); rc < 0) return rc;
    size_t start = 0;
    while (start < line.size() && vtq_detail::is_word_space(line[start])) ++start;
    if (start == line.size()) continue;
    // Only the first character that is not a space decides: "#" makes a header line, which never
    // yields a record but can change the state stamped on the records after it.
    if (line[start] == '#') {
      read_header(line.c_str() + start + 1);
      continue;
    }
    if (const int rc = read_command(line); rc < 0) return rc;
  }
  post_pass();
  return 0;
}

// ---- Header lines ----

void vtq_log::read_header(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  // The first colon splits name from value, so values may hold colons themselves: "Namespace: a:b"
  // gives "a:b". Spaces before the colon stay in the name and prevent a match. Without a colon the
  // whole text is the name.
  const char* colon = std::strchr(text, ':');
  std::string name = colon ? std::string(text, colon) : std::string(text);
  std::string value;
  if (colon) {
    const char* v = colon + 1;
    while (*v == ' ' || *v == '\t') ++v;
    value = v;
    while (!value.empty() && vtq_detail::is_word_space(value.back())) value.pop_back();
    // 4095 bytes plus the terminator just fill the largest fields; copy_field cuts further for the
    // smaller ones.
    if (value.size() > max_header_value) value.resize(max_header_value);
  }
  if (name.size() > max_header_name) name.resize(max_header_name);
  struct header_field {
    const char* name;
    char* field;
    size_t size;
  };
  const header_field fields[] = {
      {"Source", source, sizeof source},           {"Link SO", link_so, sizeof link_so},
      {"Link VTQ", link_vtq, sizeof link_vtq},     {"Namespace", name_space, sizeof name_space},
      {"Prefix", prefix, sizeof prefix},           {"Period", period, sizeof period},
      {"Taxonomy", taxonomy, sizeof taxonomy},     {"Version", version, sizeof version},
      {"Entity ID", entity_id, sizeof entity_id},  {"Entity Scheme", entity_scheme, sizeof entity_scheme},
  };
  // A repeated header overwrites the earlier value, and one with no value empties its field. Names
  // found neither here nor below are ignored, so '#' lines can also carry plain remarks.
  for (const header_field& f : fields) {
    if (!sgml_ascii::equal_no_case(name.c_str(), f.name)) continue;
    copy_field(f.field, f.size, value);
    return;
  }
  // The engram state applies to commands that follow, until the next such line. The two embedded
  // marks need no value and just keep their own 0-based line index.
  if (sgml_ascii::equal_no_case(name.c_str(), "EIX")) read_engram_area(value);
  else if (sgml_ascii::equal_no_case(name.c_str(), "Embedded Extensions")) embedded_start = line_index;
  else if (sgml_ascii::equal_no_case(name.c_str(), "End Embedded")) embedded_end = line_index;
}

// "7 (12:3 14:40)": the engram index and its area in the source document.
void vtq_log::read_engram_area(std::string value) {
  // Cleared first so that a line with an index but no area does not inherit the area of the engram
  // before it.
  for (int32_t& a : area) a = -1;
  const size_t open = value.size() > 1 ? value.find(" (", 1) : std::string::npos;
  // For "7 (12:3 14:40)" the value is cut to "7" and the tail is "12:3 14:40)". The line comes
  // before the column in the text but after it in the array, so area becomes {3, 12, 40, 14}. If a
  // separator is missing, the remaining places keep -1: "7 (12" sets only the start line.
  if (open != std::string::npos) {
    const std::string tail = value.substr(open + 2);
    value.resize(open);
    size_t at = 0;
    area[1] = read_number(tail, &at);
    if (size_t c = tail.find(':', at); c != std::string::npos) {
      at = c + 1;
      area[0] = read_number(tail, &at);
      if (size_t b = tail.find(' ', at); b != std::string::npos) {
        at = b + 1;
        area[3] = read_number(tail, &at);
        if (size_t c2 = tail.find(':', at); c2 != std::string::npos) {
          at = c2 + 1;
          area[2] = read_number(tail, &at);
        }
      }
    }
  }
  size_t at = 0;
  engram_index = read_number(value, &at);
}

// ---- Command lines ----

int vtq_log::read_param(const char* line, std::string* value) {
  value->clear();
  int p = scan_position;
  while (line[p] && vtq_detail::is_word_space(line[p])) ++p;
  // Either quote character may open a parameter, and only the same one closes it, so "it's" in
  // double quotes needs no escape. A '#' does not end a parameter here; it matters only where the
  // next one would begin.
  const char quote = line[p] == '"' || line[p] == '\'' ? line[p] : 0;
  if (quote) ++p;
  for (;;) {
    const char c = line[p];
    // The end of the line closes an unquoted parameter normally. Inside quotes it is an error, and
    // the scan position is moved first so the message points to the end of the line.
    if (!c) {
      scan_position = p;
      if (quote) return ERROR_SYNTAX;
      break;
    }
    if (quote ? c == quote : vtq_detail::is_word_space(c)) {
      if (quote) ++p;
      break;
    }
    // Escapes work with or without quotes. A backslash before any other character is kept as it
    // stands, so "\d" remains two characters.
    if (c == '\\') {
      const char next = line[p + 1];
      const char escaped = next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : next == '"' ? '"'
                           : next == '\'' ? '\'' : 0;
      if (escaped) {
        *value += escaped;
        p += 2;
        continue;
      }
    }
    *value += c;
    ++p;
  }
  while (line[p] && vtq_detail::is_word_space(line[p])) ++p;
  // Stopping on the next character that is not a space lets the caller test for the end of the
  // line by looking at one character.
  scan_position = p;
  // The quoted flag lets a caller tell an explicit "" from a missing parameter; SetLabel depends
  // on it.
  return quote ? 1 : 0;
}

int vtq_log::make_room() {
  mem_acd_s& acd = records.acd;
  if (acd.used == 0) {
    // Room for one record a line at first, so a typical log never grows.
    if (acd.allocated < document->line_count + 1) {
      if (const int rc = mem::realloc(&acd, document->line_count + 1 - acd.allocated); rc < 0) return rc;
    }
  } else if (acd.used + 1 >= acd.allocated) {
    if (const int rc = mem::realloc(&acd, std::max(100, acd.allocated / 2)); rc < 0) return rc;
  }
  // Refreshed after each call because reallocation can move the block; a pointer taken earlier may
  // be stale.
  first_record = static_cast<vtq_log_command_s*>(acd.pointer);
  return 0;
}

int vtq_log::put_value(const std::string& value, int32_t* offset) {
  if (value.empty()) {
    *offset = 0;
    return 0;
  }
  int at = 0;
  const int rc = pool.put_string(value.data(), static_cast<int>(value.size()), &at);
  *offset = rc < 0 ? 0 : at;
  return rc < 0 ? rc : 0;
}

int vtq_log::read_command(const std::string& line_text) {
  const char* line = line_text.c_str();
  int p = 0;
  while (line[p] && vtq_detail::is_word_space(line[p])) ++p;
  // The word ends at a space or '#', and the colon must be attached to it: "SetFact:" is a
  // command, "SetFact :" is reported as unknown.
  const int word_start = p;
  while (line[p] && !vtq_detail::is_word_space(line[p]) && line[p] != '#') ++p;
  std::string word(line + word_start, line + p);
  const bool has_colon = !word.empty() && word.back() == ':';
  if (has_colon) word.pop_back();
  const int command = has_colon ? find_command(word) : -1;
  // Set before the error test, since add_error reports this column and read_param starts from it.
  scan_position = p;
  if (command < 0) {
    add_error(message_text(message_unknown_command, word.c_str(), line_index + 1).c_str(), 4);
    return 0;
  }
  // Room is made before parsing, but the used count rises only when the record is stored at the
  // end, so a line dropped in between leaves no gap.
  if (const int rc = make_room(); rc < 0) return rc;
  vtq_log_command_s entry{};
  entry.command = command;
  entry.engram_index = engram_index;
  // Taken now because read_encoded may move line_index; the record keeps the line of its command,
  // not of its encoded data.
  entry.line = line_index;
  entry.start_column = area[0];
  entry.start_line = area[1];
  entry.end_column = area[2];
  entry.end_line = area[3];

  std::string values[4];
  int count = 0;
  bool quoted[4] = {};
  // Each step: false drops the line (its message already given).
  const auto read = [&](int slot) {
    const int rc = read_param(line, &values[slot]);
    if (rc < 0) {
      add_error(message_text(message_unclosed_quote, line_index + 1).c_str(), 4);
      return false;
    }
    quoted[slot] = rc == 1;
    return true;
  };
  // Returns 0 so that the line is dropped and read_log goes on with the next one.
  const auto count_error = [&] {
    add_error(message_text(message_parameter_count, word.c_str(), line_index + 1).c_str(), 4);
    return 0;
  };
  // A '#' after the parameters starts a trailing remark and counts as the end of the line.
  const auto line_ends = [&] { return !line[scan_position] || line[scan_position] == '#'; };
  // These commands take no parameters, so nothing is read for them and the scan position stays at
  // the end of the command word.
  const bool first_read = command == VTQ_LOG_ADD_PRESENTATION || command == VTQ_LOG_ADD_CONTEXT ||
                          command == VTQ_LOG_REMOVE_PRESENTATION || command == VTQ_LOG_REMOVE_CONTEXT ||
                          command == VTQ_LOG_REMOVE_UNITS || read(0);
  if (!first_read) return 0;
  bool encoded_value = false;
  int encoded_slot = 0;

  switch (command) {
    case VTQ_LOG_RESET_STATE:
      if (quoted[0] || !values[0].empty()) return count_error();
      break;
    case VTQ_LOG_SET_PRESENTATION:
    case VTQ_LOG_SET_CONTEXT:
    case VTQ_LOG_ADD_REFERENCE:
    case VTQ_LOG_ADD_CALCULATION:
      if (!line_ends()) return count_error();
      count = values[0].empty() ? 0 : 1;
      break;
    case VTQ_LOG_SET_ELEMENT:
      if (values[0].empty()) break;
      if (!read(1)) return 0;
      if (!line_ends()) return count_error();
      // The count matters later: the post-pass completes a SetElement from a following record only
      // when it is 1.
      count = values[1].empty() ? 1 : 2;
      break;
    case VTQ_LOG_SET_ENCODING:
      if (values[0].empty() || !line_ends()) return count_error();
      // Any name other than "base64" turns the mode off. It stays in force for later SetFact and
      // SetCellByReference lines until the next SetEncoding.
      base64_mode = sgml_ascii::equal_no_case(values[0].c_str(), "base64");
      count = 1;
      break;
    case VTQ_LOG_OVERRIDE_PRECISION:
    case VTQ_LOG_OVERRIDE_COUNTED: {
      if (!line_ends()) return count_error();
      std::string stored;
      // Only precision accepts the leading "i": "OverridePrecision: i" stores "-18", while
      // "OverrideCounted: i" is logged and dropped.
      if (!override_value(values[0], command == VTQ_LOG_OVERRIDE_PRECISION, &stored)) {
        add_error(message_text(message_precision, line_index + 1).c_str(), 4);
        return 0;
      }
      values[0] = stored;
      count = 1;
      break;
    }
    case VTQ_LOG_OVERRIDE_UNIT:
      if (!line_ends()) return count_error();
      count = 1;
      break;
    case VTQ_LOG_SET_FACT:
      if (!line_ends()) return count_error();
      count = 1;
      // In base64 mode an empty value, even a quoted one, means that the data follows on the next
      // lines.
      encoded_value = values[0].empty() && base64_mode;
      break;
    case VTQ_LOG_REMOVE_REFERENCE:
      if (!values[0].empty() || !line_ends()) return count_error();
      break;
    case VTQ_LOG_SET_LABEL:
      // An empty label is valid only when written as "", which separates clearing a label from
      // forgetting the parameter.
      if ((values[0].empty() && !quoted[0]) || !line_ends()) return count_error();
      count = 1;
      break;
    case VTQ_LOG_ADD_PRESENTATION:
    case VTQ_LOG_ADD_CONTEXT:
    case VTQ_LOG_REMOVE_PRESENTATION:
    case VTQ_LOG_REMOVE_CONTEXT:
      break;
    case VTQ_LOG_SET_CELL_BY_REFERENCE:
      if (values[0].empty()) return count_error();
      if (!read(1)) return 0;
      if (!line_ends()) return count_error();
      count = 2;
      encoded_value = values[1].empty() && base64_mode;
      encoded_slot = 1;
      break;
    case VTQ_LOG_ADD_UNIT:
      if (!read(1) || !read(2)) return 0;
      if (values[0].empty() || values[1].empty() || values[2].empty()) return count_error();
      // The fourth value is optional, yet the count is 4 even when it is absent; its slot then
      // reads as empty.
      count = 4;
      if (read_param(line, &values[3]) < 0) {
        // The record stands with its first three values.
        add_error(message_text(message_unclosed_quote, line_index + 1).c_str(), 4);
        values[3].clear();
        count = 3;
      } else if (!line_ends()) {
        return count_error();
      }
      break;
    // No parameter was read, so the spaces after the colon must be skipped here before the test
    // for the end of the line.
    case VTQ_LOG_REMOVE_UNITS:
      while (line[scan_position] && vtq_detail::is_word_space(line[scan_position])) ++scan_position;
      if (!line_ends()) return count_error();
      break;
    case VTQ_LOG_SET_POSITION:
      if (values[0].empty()) break;
      if (!read(1)) return 0;
      if (values[1].empty() || !line_ends()) return count_error();
      count = 2;
      break;
    case VTQ_LOG_ADD_LABEL_OVERRIDE: {
      if (!read(1) || !read(2)) return 0;
      if (values[0].empty() || values[1].empty() || values[2].empty() || !line_ends()) return count_error();
      std::string bytes;
      // Decoded before storage, so the record holds the label bytes themselves and readers need
      // not know about the encoding.
      if (!decode_base64(values[2], max_label_override_bytes, &bytes)) {
        add_error(message_text(message_base64, line_index + 1).c_str(), 4);
        return 0;
      }
      values[2] = bytes;
      count = 3;
      break;
    }
    default:
      break;
  }
  for (int slot = 0; slot < 4; ++slot)
    if (const int rc = put_value(values[slot], &entry.parameters[slot]); rc < 0) return rc;
  // Runs after the loop above because it replaces the empty offset stored there. Only results with
  // 0x82 as the top byte end the read; with any other result the record is still added, with
  // whatever read_encoded put in the slot.
  if (encoded_value) {
    std::string scratch;
    const int rc = read_encoded(&entry.parameters[encoded_slot], &scratch);
    if ((static_cast<uint32_t>(rc) & 0xFF000000u) == 0x82000000u) return rc;
  }
  entry.parameter_count = count;
  first_record[records.acd.used++] = entry;
  return 0;
}

// ---- Encoded values ----

int vtq_log::read_encoded(int* offset, std::string* line) {
  ++line_index;
  const int remembered = line_index;
  std::string value;
  bool opened = false;
  // Each exit goes through here, so the slot receives what was decoded so far, even after an
  // error.
  const auto finish = [&](int result) {
    put_value(value, offset);
    return result;
  };
  for (; line_index < document->line_count; ++line_index) {
    if (const int rc = report_progress(); rc < 0) return finish(rc);
    if (const int rc = read_document_line(line_index, line); rc < 0) return finish(rc);
    size_t start = 0;
    while (start < line->size() && vtq_detail::is_word_space((*line)[start])) ++start;
    if (start == line->size()) continue;
    // The first '#' line opens the block and the second closes it. Neither goes to read_header, so
    // a header used as a delimiter has no effect.
    if ((*line)[start] == '#') {
      if (opened) return finish(0);
      opened = true;
      continue;
    }
    if (!opened) {
      line_index = remembered;
      return finish(0);
    }
    std::string bytes;
    // Each line is decoded on its own and the bytes are joined, so a base64 group cannot run
    // across two lines.
    if (!decode_base64(line->substr(start), max_encoded_line_bytes, &bytes)) {
      add_error(message_text(message_base64, line_index + 1).c_str(), 4);
      line_index = remembered;
      return finish(ERROR_SYNTAX);
    }
    value += bytes;
  }
  // A block still open at the end of the document is accepted as it is. The index is set to the
  // last line so that the increment in read_log ends its loop.
  if (opened) {
    line_index = document->line_count - 1;
  } else {
    line_index = remembered;
  }
  return finish(0);
}

// ---- The post-pass ----

int vtq_log::engram_element(int64_t engram) {
  const int count = record_count();
  if (count == 0) return -1;
  int found = -1;
  for (int i = 0; i < count; ++i) {
    if (first_record[i].engram_index == engram) {
      found = i;
      break;
    }
  }
  // Walks back from the first record of the engram, that record included, to the nearest
  // SetElement. If engram 8 starts with SetContext at record 5 and the last SetElement is record 3
  // of engram 7, the result is 3. An engram without records gives -1.
  for (int i = found; i >= 0; --i)
    if (first_record[i].command == VTQ_LOG_SET_ELEMENT) return i;
  return -1;
}

// Engram indexes run to the ends of an int, so the neighbours are formed wider.
int vtq_log::get_next_element(int engram) { return engram == -1 ? -1 : engram_element(int64_t{engram} + 1); }

// Records read before the first "EIX" line carry -1 and have no neighbours.
int vtq_log::get_previous_element(int engram) { return engram == -1 ? -1 : engram_element(int64_t{engram} - 1); }

void vtq_log::post_pass() {
  const int count = record_count();
  const auto first_value = [this](const vtq_log_command_s& r) { return parameter(&r, 0); };
  const auto is_reference = [&](const vtq_log_command_s& r) {
    return std::strcmp(first_value(r), "vtq:NextElement") == 0 || std::strcmp(first_value(r), "vtq:PreviousElement") == 0;
  };
  for (int i = 0; i < count; ++i) {
    vtq_log_command_s& r = first_record[i];
    if (r.command != VTQ_LOG_SET_ELEMENT) continue;
    // Matches SetElement, SetLabel, SetElement with the same first value and lends the second
    // value of the later record to the first. "SetElement: a", a label and "SetElement: a b" make
    // the first record "a b" too. Only the pool offset is copied, not the text.
    if (i + 2 < count && r.parameter_count == 1 && first_record[i + 1].command == VTQ_LOG_SET_LABEL &&
        first_record[i + 2].command == VTQ_LOG_SET_ELEMENT &&
        std::strcmp(first_value(r), first_value(first_record[i + 2])) == 0) {
      r.parameter_count = 2;
      r.parameters[1] = first_record[i + 2].parameters[1];
    }
    int source_index = -1;
    if (std::strcmp(first_value(r), "vtq:NextElement") == 0) source_index = get_next_element(r.engram_index);
    else if (std::strcmp(first_value(r), "vtq:PreviousElement") == 0) source_index = get_previous_element(r.engram_index);
    if (source_index < 0) continue;
    const vtq_log_command_s& source_record = first_record[source_index];
    // Records are filled in order, so a chain of vtq:PreviousElement resolves step by step, each
    // copying one already filled. In a chain of vtq:NextElement the neighbour is still a reference
    // at this point, so the earlier record keeps its text.
    if (source_record.command != VTQ_LOG_SET_ELEMENT || is_reference(source_record)) continue;
    // Only the parameters and their count are taken over; the record keeps its own engram index,
    // line and area.
    r.parameter_count = source_record.parameter_count;
    std::memcpy(r.parameters, source_record.parameters, sizeof r.parameters);
  }
}
