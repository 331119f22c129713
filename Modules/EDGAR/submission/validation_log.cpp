// The validation message writer: every finding of a value check or of the
// driver goes through validate_write, into the validation log when one is
// attached, or into the record (and, for an error, a continue question)
// when a dialog checks one value.
#include <cstdio>
#include <cstring>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Modules/EDGAR/submission/edgar_text.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/validation.h"

namespace {

// Any severity other than advisory or warning reads as an error. validation_log_kind falls through
// the same way, so word and kind agree.
const char* validation_class_word(int severity) {
  if (severity == VALIDATE_ADVISORY) return "Advisory:";
  if (severity == VALIDATE_WARNING) return "Warning:";
  return "Error:";
}

// A line that reads "Error:" is entered as IV_TYPE_FATAL.
uint32_t validation_log_kind(int severity) {
  if (severity == VALIDATE_ADVISORY) return IV_TYPE_ADVISORY;
  if (severity == VALIDATE_WARNING) return IV_TYPE_WARNING;
  return IV_TYPE_FATAL;
}

// The entry of a record's line: where it points back to.
iv_index_entry_s validation_entry(const qvxedgar_validate_s* record, uint32_t kind, bool with_position) {
  iv_index_entry_s entry{};
  entry.type = kind;
  entry.field = record->label;
  entry.value = record->value;
  entry.target = record->document_key;
  // -1 in all four means no position, which is how headings and comments are entered.
  entry.start_line = entry.end_line = entry.start_column = entry.end_column = -1;
  if (!with_position) return entry;
  if (record->owner_window) {
    entry.owner_window = record->owner_window;
    entry.view_index = record->page;
    entry.start_line = entry.end_line = record->field;
    entry.start_column = entry.end_column = record->list_index;
  } else {
    entry.start_line = record->position[0];
    entry.end_line = record->position[1];
    entry.start_column = record->position[2];
    entry.end_column = record->position[3];
  }
  return entry;
}

}  // namespace

// Without a log there is nowhere to put a heading, and that counts as success.
int qvxedgar::validate_write_header(qvxedgar_validate_s* record) {
  if (!record || !record->log) return 0;
  iv_index_entry_s entry = validation_entry(record, IV_TYPE_INFO, false);
  return record->log->add_printf(&entry, "%s \"%s\"...", record->label, record->value) < 0 ? ERROR_SYNTAX : 0;
}

int qvxedgar::validate_write_comment(qvxedgar_validate_s* record) {
  if (!record || !record->log) return 0;
  iv_index_entry_s entry = validation_entry(record, IV_TYPE_INFO, false);
  return record->log->add_string(&entry, record->value) < 0 ? ERROR_SYNTAX : 0;
}

// A string that cannot be found becomes an empty message, which is still written.
int qvxedgar::validate_write(int string_id, qvxedgar_validate_s* record) {
  const char* text = edgar_strings::get_string(string_id);
  char buffer[qvxedgar_validate_s::MESSAGE_SIZE + 1];
  qvxedgar_text::copy(buffer, text ? text : "");
  return validate_write(buffer, record);
}

// With a log, the return value tells only whether the line was written, so a logged error gives 0.
// Without one, it tells whether the value may be kept.
int qvxedgar::validate_write(const char* text, qvxedgar_validate_s* record) {
  if (!record) return ERROR_PARAMETER;
  if (!text) text = "";
  if (!record->log) {
    qvxedgar_text::copy(record->message, text);
    // Tested before the severity, so in quiet mode even a warning returns ERROR_SYNTAX.
    if (record->quiet == 1) return ERROR_SYNTAX;
    if (record->severity == VALIDATE_ADVISORY || record->severity == VALIDATE_WARNING) return 0;
    // The 64 extra bytes hold the 28 characters added to a full message.
    char question[qvxedgar_validate_s::MESSAGE_SIZE + 64];
    std::snprintf(question, sizeof question, "%s Continue with invalid data?", record->message);
    int answer = mb::query_yes_no(question, "Q", nullptr, "Data will be truncated to fit if neccessary.");
    // Only a No rejects the value.
    return answer == mb::IDNO ? ERROR_SYNTAX : 0;
  }
  iv_index_entry_s entry = validation_entry(record, validation_log_kind(record->severity), true);
  // The text goes in as an argument, so a percent sign in it stays literal.
  int result = record->log->add_printf(&entry, "     %s %s", validation_class_word(record->severity), text);
  return result < 0 ? result : 0;
}
