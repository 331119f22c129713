// The shared steps of the value checks: required and length tests, the
// truncation rule, the messages 6021 to 6026 and the character check.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "FrameWork/Support/core/result_codes.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/value_checks_detail.h"

namespace value_checks {

namespace {

// An id without a text gives "", so the writers below do not get a null format from here.
const char* message_text(int id) {
  const char* text = edgar_strings::get_string(id);
  return text ? text : "";
}

int write_formatted(qvxedgar_validate_s* record, const char* format, ...) __attribute__((format(printf, 2, 3)));
int write_formatted(qvxedgar_validate_s* record, const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  // The text is ended at the size a message may have before it is handed on. MESSAGE_SIZE must
  // stay within the 1024 bytes above, or this store lands outside the array.
  text[qvxedgar_validate_s::MESSAGE_SIZE - 1] = 0;
  return qvxedgar::validate_write(text, record);
}

// A template whose only directives are "%s" filled with the texts in
// order: the common messages are built without the printf machinery, which
// dominates checks at volume.
int write_texts(qvxedgar_validate_s* record, const char* format, std::initializer_list<const char*> texts) {
  char text[qvxedgar_validate_s::MESSAGE_SIZE];
  size_t n = 0;
  auto next = texts.begin();
  auto put = [&](const char* from, size_t count) {
    // Copies no more than still fits and leaves one byte for the terminator, so a long label or
    // reason cuts the message short instead of overrunning it.
    count = std::min(count, sizeof text - 1 - n);
    std::memcpy(text + n, from, count);
    n += count;
  };
  for (const char* p = format; *p;) {
    const char* directive = std::strstr(p, "%s");
    if (!directive) {
      put(p, std::strlen(p));
      break;
    }
    put(p, static_cast<size_t>(directive - p));
    // A directive with no text left is dropped, and texts beyond the last directive are ignored. A
    // "%d" would be copied as it stands, so templates with numbers go through write_formatted.
    if (next != texts.end()) {
      put(*next, std::strlen(*next));
      ++next;
    }
    p = directive + 2;
  }
  text[n] = 0;
  return qvxedgar::validate_write(text, record);
}

}  // namespace

int required(qvxedgar_validate_s* record) {
  if (record->value[0]) return PASS;
  // An empty optional value ends the whole check with 0, because callers return whatever is not
  // PASS at once.
  if (!record->required) return 0;
  return write_texts(record, message_text(6023), {record->label});
}

void cut(qvxedgar_validate_s* record, size_t limit) {
  // With a limit at or past the buffer size there is nothing to cut, and the store below would
  // land outside value.
  if (limit >= qvxedgar_validate_s::VALUE_SIZE) return;
  if (!record->log || record->truncate == 1) record->value[limit] = 0;
}

int too_long(qvxedgar_validate_s* record, size_t limit, int message_id) {
  // The template must take the label twice and then the limit as an int, in that order.
  return write_formatted(record, message_text(message_id), record->label, record->label, static_cast<int>(limit));
}

int length(qvxedgar_validate_s* record, size_t limit, int message_id) {
  if (value_length(record) <= limit) return PASS;
  int result = too_long(record, limit, message_id);
  // Cutting does not turn the failure into a pass: the check still ends with the result of the
  // message.
  cut(record, limit);
  return result;
}

int reason(qvxedgar_validate_s* record, const char* reason_text) {
  return write_texts(record, message_text(6021), {record->label, record->label, reason_text});
}

int bad_character(qvxedgar_validate_s* record, unsigned char c, size_t position) {
  return write_formatted(record, message_text(6024), record->label, static_cast<char>(c), static_cast<int>(c),
                         static_cast<int>(position));
}

int warning(qvxedgar_validate_s* record, const char* reason_text) {
  record->severity = VALIDATE_WARNING;
  int result = write_texts(record, message_text(6026), {record->label, reason_text});
  record->severity = 0;
  return result;
}

int characters(qvxedgar_validate_s* record, const char* also_refused) {
  const char* text = record->value;
  size_t size = qvxedgar_validate_s::VALUE_SIZE - 1;
  if (record->check_alternate == 1 && record->alternate_text) {
    text = record->alternate_text;
    // The size of the alternate text is not known here, so only its terminator ends the loop.
    size = static_cast<size_t>(-1);
  }
  for (size_t i = 0; i < size && text[i]; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    bool printable = (c >= 0x20 && c <= 0x7E) || c == 9 || c == 10 || c == 13;
    // c cannot be zero here, since the loop stops at the terminator; strchr would otherwise match
    // the end of also_refused.
    if (printable && also_refused && std::strchr(also_refused, c)) printable = false;
    if (!printable) return bad_character(record, c, i + 1);
  }
  return 0;
}

int required_and_length(qvxedgar_validate_s* record, size_t limit, int message_id) {
  int result = required(record);
  if (result != PASS) return result;
  return length(record, limit, message_id);
}

}  // namespace value_checks
