// Writing VTQ transaction log lines: a padded command label, values quoted
// where they hold blanks or double quotes, and encoded values as indented
// Base64 blocks between "# Start" and "# End".
#include <cstring>
#include <string>

#include "FrameWork/SGML/ixbrl/vtq_log.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/encoding.h"

namespace {

// The width counts the colon. A name of 5 characters makes a 6-character label and gets 14 blanks,
// so values line up from column 21. A label that is already 20 or longer is kept whole.
constexpr int label_width = 20;
constexpr int encoded_indent = 20;
// Values this long are written as they are: the escaping works in a 2 MB
// scratch buffer.
constexpr size_t max_escaped_value = 2097151;

}  // namespace

// The pool is borrowed: the log keeps the pointer and appends to it, so the pool must outlive the
// writing. Passing null makes the write methods fail in check_writer.
int vtq_log::set_destination_pool(xStringPool* target) {
  destination = target;
  return 0;
}

// Runs first in the public writers, because append_label and the helpers after it use destination
// without testing it. The number given to mb::internal tells which check failed: 1 for no pool, 2
// for a command out of range, 3 for a mode other than 0 or 1.
int vtq_log::check_writer(const char* name, int command, int mode) {
  if (!destination) {
    mb::internal(name, 1, -1);
    return ERROR_CONDITION;
  }
  if (command < 0 || command >= VTQ_LOG_COMMAND_COUNT) {
    mb::internal(name, 2, -1);
    return ERROR_CONDITION;
  }
  if (mode != 0 && mode != 1) {
    mb::internal(name, 3, -1);
    return ERROR_CONDITION;
  }
  return 0;
}

int vtq_log::append_label(int command) {
  std::string label = std::string(command_name(command)) + ":";
  // Taking the larger of the two sizes stops resize from cutting a long label. Such a label runs
  // straight into the value with no blank between.
  label.resize(std::max(label.size(), static_cast<size_t>(label_width)), ' ');
  return destination->append_string(label.c_str(), static_cast<int>(label.size()));
}

// Null is written as an empty value, and an empty value adds nothing, not even a pair of quotes.
int vtq_log::append_value(const char* value) {
  const std::string text = value ? value : "";
  if (text.size() >= max_escaped_value) return destination->append_string(text.c_str(), static_cast<int>(text.size()));
  std::string escaped;
  bool quote = text.find(' ') != std::string::npos;
  for (char c : text) {
    // A double quote gets a backslash and also forces the outer quotes, even without a blank. The
    // value a "b" becomes "a \"b\"", while plain ab goes out unchanged.
    if (c == '"') {
      escaped += '\\';
      quote = true;
    }
    escaped += c;
  }
  if (quote) escaped = "\"" + escaped + "\"";
  return destination->append_string(escaped.c_str(), static_cast<int>(escaped.size()));
}

// Ends the label's line first so that the block starts on a line of its own, and ends the "# End"
// line itself. Callers therefore return its result directly and add no line ending. The first
// negative result skips the remaining steps.
int vtq_log::append_encoded(const char* value) {
  int rc = destination->append_string_line_ending();
  if (rc >= 0) rc = destination->append_string("# Start");
  if (rc >= 0) rc = destination->append_string_line_ending();
  if (rc >= 0)
    rc = encoding::base64_encode_buffer(reinterpret_cast<const uint8_t*>(value ? value : ""), destination, -1,
                                        encoded_indent, nullptr);
  if (rc >= 0) rc = destination->append_string("# End");
  if (rc >= 0) rc = destination->append_string_line_ending();
  return rc < 0 ? rc : 0;
}

int vtq_log::write_command(int command, const char* value, int mode) {
  if (const int rc = check_writer("vtq_log::write_command", command, mode); rc < 0) return rc;
  int rc = append_label(command);
  if (rc < 0) return rc;
  if (mode == 1) return append_encoded(value);
  rc = append_value(value);
  if (rc >= 0) rc = destination->append_string_line_ending();
  return rc < 0 ? rc : 0;
}

// Mode 1 encodes the second value alone; the first stays readable on the label's line. In mode 0
// the separating blank is written even when second is empty, unlike in the overload without a
// mode.
int vtq_log::write_command(int command, const char* first, const char* second, int mode) {
  if (const int rc = check_writer("vtq_log::write_command", command, mode); rc < 0) return rc;
  int rc = append_label(command);
  if (rc >= 0) rc = append_value(first);
  if (rc < 0) return rc;
  if (mode == 1) return append_encoded(second);
  rc = destination->append_string(" ", 1);
  if (rc >= 0) rc = append_value(second);
  if (rc >= 0) rc = destination->append_string_line_ending();
  return rc < 0 ? rc : 0;
}

int vtq_log::write_command(int command, const char* first, const char* second) {
  if (const int rc = check_writer("vtq_log::write_command", command, 0); rc < 0) return rc;
  int rc = append_label(command);
  if (rc >= 0) rc = append_value(first);
  // A null or empty second value drops the separating blank too, so the line ends right after the
  // first value.
  if (rc >= 0 && second && second[0]) {
    rc = destination->append_string(" ", 1);
    if (rc >= 0) rc = append_value(second);
  }
  if (rc >= 0) rc = destination->append_string_line_ending();
  return rc < 0 ? rc : 0;
}

int vtq_log::write_command_with_params(int command, const char* parameters) {
  if (const int rc = check_writer("vtq_log::write_command_with_params", command, 0); rc < 0) return rc;
  int rc = append_label(command);
  // The parameters go out exactly as given, with no quoting or escaping, so a text of several
  // fields must arrive already quoted where that is needed.
  if (rc >= 0 && parameters && parameters[0]) rc = destination->append_string(parameters);
  if (rc >= 0) rc = destination->append_string_line_ending();
  return rc < 0 ? rc : 0;
}
