// Script errors: the last error, the extended error text that details the
// next logged message, and error lines in the script's error log with their
// severity, shown number (message less the resource bias) and source line.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/core/trace_log.h"

namespace {

// Turns result codes into lines of the script's error log and keeps the latest line for display.
// The log_error overloads form a chain: a statement becomes a file and line, a code becomes a
// message number and text, and the last overload builds and stores the line. The extended text
// setters log nothing; their detail waits in extended_error_text until that last overload uses and
// empties it, so they must run before the log_error call they belong to. log_display and
// log_add_application_message work from last_logged_message, which the chain fills.
constexpr int RESOURCE_BIAS = 3000;
constexpr int MESSAGE_UNKNOWN_ERROR = 4006;
constexpr int MESSAGE_FALLBACK = 5000;
constexpr int MESSAGE_FIRST = 3000;
constexpr int MESSAGE_LAST = 7000;
constexpr uint32_t SEVERE_CODES = 0xC0000000u;
constexpr int EXTENDED_KEEP_LIMIT = 252;
// 249 characters and three dots make 252, so a cut text is no longer than the longest one kept
// whole.
constexpr int EXTENDED_CUT_LENGTH = 249;

// Formats into a fixed field; texts that do not fit are cut.
void format_text(char* target, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
void format_text(char* target, size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(target, size, format, args);
  va_end(args);
}

// A null text is stored as an empty one, which lets callers pass the result of a table lookup
// straight in.
void copy_text(char* target, int size, const char* text) {
  std::snprintf(target, static_cast<size_t>(size), "%s", text ? text : "");
}

// The severity of a message text ("E|", "W|", "A|", anything else with a
// bar: information) and the text past its prefix.
int split_severity(const char* text, const char** rest) {
  *rest = text;
  // Testing for the empty text first keeps text[1] inside the string. "E|Bad name" gives LOG_ERROR
  // and "Bad name"; "Bad name" has no bar in second place and is returned whole as information.
  if (text[0] == 0 || text[1] != '|') return LOG_INFO;
  *rest = text + 2;
  switch (text[0]) {
    case 'E': return LOG_ERROR;
    case 'W': return LOG_WARNING;
    case 'A': return LOG_ADVISORY;
    default: return LOG_INFO;
  }
}

const char* severity_word(int severity) {
  switch (severity) {
    case LOG_ERROR: return "Error";
    case LOG_WARNING: return "Warning";
    case LOG_ADVISORY: return "Advisory";
    default: return "Info";
  }
}

const char* name_without_folder(const char* path) {
  const char* name = path;
  // Both kinds of slash separate folders, so "a/b\c.txt" gives "c.txt"; a path without either is
  // returned unchanged.
  for (const char* at = path; *at; ++at)
    if (*at == '/' || *at == '\\') name = at + 1;
  return name;
}

}  // namespace

// ---- Last error and extended error text ----

int script::set_last_error(int code) {
  // Sets the code alone; last_error_text stays as it was, just as the text overload leaves the
  // code.
  last_error_code = code;
  return 0;
}

int script::set_last_error(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(last_error_text, sizeof last_error_text, format ? format : "", args);
  va_end(args);
  return 0;
}

int script::clear_last_error() {
  last_error_code = 0;
  last_error_text[0] = 0;
  return 0;
}

int script::set_extended_error_data(int code, const char* text) {
  extended_error_code = code;
  if (text == nullptr) text = "";
  // A text of 252 characters is stored whole; one of 253 becomes its first 249 and the dots.
  if (std::strlen(text) > EXTENDED_KEEP_LIMIT)
    std::snprintf(extended_error_text, sizeof extended_error_text, "%.*s...", EXTENDED_CUT_LENGTH, text);
  else
    copy_text(extended_error_text, sizeof extended_error_text, text);
  return 0;
}

int script::set_extended_error_data(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // Unlike the overload with a code, this leaves extended_error_code alone and cuts a long text at
  // the field's end without dots.
  std::vsnprintf(extended_error_text, sizeof extended_error_text, format ? format : "", args);
  va_end(args);
  return 0;
}

int script::set_parameter_error(int index, const char* detail, ...) {
  char detail_text[ERROR_TEXT_SIZE] = "";
  if (detail != nullptr) {
    va_list args;
    va_start(args, detail);
    std::vsnprintf(detail_text, sizeof detail_text, detail, args);
    va_end(args);
  }
  // The full stop must survive a long detail, so the detail gives way.
  char number[32];
  int used = std::snprintf(number, sizeof number, "Parameter %d", index + 1);
  // Room is what remains after the terminator, the number, the full stop and the ", " before a
  // detail. Index 0 reads "Parameter 1", 11 characters, which leaves ERROR_TEXT_SIZE - 15 for the
  // detail.
  int room = ERROR_TEXT_SIZE - 1 - used - 1 - (detail ? 2 : 0);
  if (detail != nullptr)
    std::snprintf(extended_error_text, sizeof extended_error_text, "%s, %.*s.", number, room, detail_text);
  else
    std::snprintf(extended_error_text, sizeof extended_error_text, "%s.", number);
  return 0;
}

int script::log_add_variable_name(const char* name) {
  // Replaces whatever extended text was waiting; it does not add to it.
  std::snprintf(extended_error_text, sizeof extended_error_text, "[Variable: '%s']", name ? name : "");
  return 0;
}

// ---- Error codes and message texts ----

int script::remove_error_code_resource_bias(int code) {
  uint32_t word = static_cast<uint32_t>(code);
  // Only codes whose top two bits are 10 go on; success codes and those with both bits set come
  // back unchanged.
  if (code >= 0 || word >= SEVERE_CODES) return code;
  int shown = static_cast<int>(word & 0xFFFF) - RESOURCE_BIAS;
  // Codes whose number lies below the bias carry no message number to move.
  if (shown < 0 || shown >= 4000) return code;
  // The upper half is kept and only the message number moves: 0x8400102D holds 4141, less 3000 is
  // 1141, so the result is 0x84000475.
  return static_cast<int>((word & 0xFFFF0000u) | static_cast<uint32_t>(shown));
}

// Takes the shown number, without the bias: 1141 loads message 4141. The text is emptied before
// the range check, so a caller that ignores ERROR_RANGE still has a valid string. The buffer must
// hold ERROR_TEXT_SIZE characters.
int script::get_script_error_message_text(int number, char* text) {
  int shown = number & 0xFFFF;
  if (text != nullptr) text[0] = 0;
  if (shown < 1000 || shown > 4000 || text == nullptr) return ERROR_RANGE;
  const char* message = support::load_string(shown + RESOURCE_BIAS);
  if (message == nullptr) return ERROR_RANGE;
  copy_text(text, ERROR_TEXT_SIZE, message);
  return 0;
}

// ---- Logging errors ----

int script::log_error(int statement, int code) {
  if (program.epm.count() == 0) return log_error(-1, -1, code);
  // A negative statement still names a file, that of the first statement, but no line.
  if (statement < 0) return log_error(program.epm.at(0)->file, -1, code);
  const sl_statement_s* entry = program.epm.at(statement);
  if (entry == nullptr) return log_error(-1, -1, code);
  return log_error(entry->file, entry->line, code);
}

int script::log_error(int file_index, int line, int code) {
  // A code already marked as reported adds no line, and any waiting extended text stays for the
  // next one.
  if (code & ERROR_REPORTED) return 0;
  int number = code & 0xFFFF;
  if (number == 0) number = MESSAGE_UNKNOWN_ERROR;
  char text[ERROR_TEXT_SIZE];
  if (number < MESSAGE_FIRST || number > MESSAGE_LAST) {
    // Logged as an error: an information line would let a failed run pass
    // for a clean one.
    std::snprintf(text, sizeof text, "E|Unknown error code 0x%08X", static_cast<uint32_t>(code));
  } else {
    copy_text(text, sizeof text, support::load_string(number));
  }
  return log_error(file_index, line, number, text);
}

int script::log_error(int file_index, int line, int number, const char* text) {
  char file_part[PATH_SIZE + 16];
  included_file_part(file_index, file_part, sizeof file_part);
  // A number outside the range is logged as 5000 and so shown as 2000; this is where unknown codes
  // from the overload above end up.
  if (number < MESSAGE_FIRST || number > MESSAGE_LAST) number = MESSAGE_FALLBACK;
  const char* message = "";
  int severity = split_severity(text ? text : "", &message);

  char prefix[PATH_SIZE + ERROR_TEXT_SIZE + 64];
  int shown = number - RESOURCE_BIAS;
  if (line < 0)
    std::snprintf(prefix, sizeof prefix, "%s %04d:", severity_word(severity), shown);
  else
    std::snprintf(prefix, sizeof prefix, "%s %04d line %d%s:", severity_word(severity), shown, line + 1, file_part);
  if (extended_error_text[0]) {
    size_t used = std::strlen(prefix);
    std::snprintf(prefix + used, sizeof prefix - used, " %s", extended_error_text);
    // Emptied once used, or the detail would show up again in the next, unrelated message.
    extended_error_text[0] = 0;
  }

  errors->add_message(file_index, line, severity, "%s %s", prefix, message);
  if (support::app()->dev_flag)
    support::adm_printf("%-32s : %s %s", name_without_folder(file_path), prefix, message);
  std::snprintf(last_logged_message, sizeof last_logged_message, "%s %s", prefix, message);
  if (severity >= LOG_ADVISORY) trace_message("  > %s %s", prefix, message);
  return 0;
}

int script::log_severe_result(int code) {
  // The translated text is written behind the "E|", which split_severity later reads as an error;
  // the two extra bytes make room for it.
  char text[support::RESULT_TEXT_SIZE + 2] = "E|";
  support::translate_formatted_error_code(code, text + 2, 0);
  return log_error(-1, -1, MESSAGE_UNKNOWN_ERROR, text);
}

// Returns out, so the call can stand inside an expression. The part starts with a space because it
// follows the line number directly, and it stays empty when there is no file to name.
const char* script::included_file_part(int file_index, char* out, int size) {
  // Included files are named by the loader's file table, relative to the
  // main script's folder; the main script (index 0) names no file.
  if (size > 0) out[0] = 0;
  sl_file_s* entry = file_index > 0 ? program.efm.at(file_index) : nullptr;
  if (entry == nullptr || size <= 0) return out;
  char path[PATH_SIZE];
  // Works on a copy, since the path is made relative in place and the file table must keep its
  // own.
  copy_text(path, sizeof path, entry->path);
  char folder[PATH_SIZE];
  if (file_path[0] && file::get_path(file_path, folder, sizeof folder) >= 0) file::make_path_relative(folder, path);
  format_text(out, static_cast<size_t>(size), " in file '%s'", path);
  return out;
}

// ---- Showing errors ----

int script::log_display(int code) {
  // A line already logged is shown as it stands, and the code is not used. Only without one is a
  // text built from the code, and it is then kept in last_logged_message, so a later call shows it
  // again.
  if (last_logged_message[0] == 0) {
    const char* text = support::load_string(code & 0xFFFF);
    if (text == nullptr) {
      mb::internal("xString::get_string", 1, code);
      text = "";
    }
    const char* message = text;
    split_severity(text, &message);
    format_text(last_logged_message, sizeof last_logged_message, "Error %04d: %s %s",
                  (code & 0xFFFF) - RESOURCE_BIAS, extended_error_text, message);
  }
  mb::ok(nullptr, 3001, last_logged_message);
  return 0;
}

int script::log_add_application_message(int indent) {
  if (last_logged_message[0] == 0) return 0;
  // printf takes a negative width as left alignment with the positive width, so -4 would still
  // print four spaces.
  if (indent < 0) indent = 0;
  support::log_print("%*sError in Cadrel Script: %s", indent, "", file_path);
  support::log_print("%*s%s", indent, "", last_logged_message);
  mb::ok(nullptr, 3003, name_without_folder(file_path), last_logged_message);
  return 0;
}
