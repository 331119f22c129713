// The clean-up converter object: construction, the conversion log and the
// re-encoding of source text tokens into plain characters and references.
#include "FrameWork/Translate/exchange/html_to_html.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "FrameWork/Font/charset/charset.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/SGML/html/html_page_break.h"
#include "FrameWork/Translate/exchange/hth_messages.h"
#include "FrameWork/Translate/exchange/hth_ole_detail.h"

namespace hth_messages {

// Looks up and logs numbered conversion messages, and rewrites source text tokens in place as
// plain ASCII plus character references. The three process functions cover single-byte, UTF-8 and
// Macintosh text: each reads the token while building its result in work_buffer, then copies it
// back and returns the new length. Soft hyphens in the first two depend on the generator byte in
// status, so that must be set before text is processed. Only the Macintosh path logs, for
// characters it cannot map.
const char* text(int id) {
  for (int i = 0; i < table_count; ++i)
    if (table[i].id == id) return table[i].text;
  // log_error turns this null into ERROR_RESOURCE.
  return nullptr;
}

}  // namespace hth_messages

html_to_html::html_to_html()
    : object_size(static_cast<uint32_t>(sizeof(html_to_html))), code_width(sgml_code::get_preferred_code_width()) {}

// Defined here because the header only forward-declares types held by unique_ptr members, such as
// charset, and deleting them needs the complete types.
html_to_html::~html_to_html() = default;

// ---- Log ----

int html_to_html::log_error(int id, ...) {
  if (!message_log) return 0;
  const char* message = hth_messages::text(id);
  if (!message) return ERROR_RESOURCE;
  int kind = 0;
  const char* prefix = "";
  // A letter and a bar in front of the text give the severity: "W|Bad %s" is logged as kind 3 with
  // "Warning: " before it. Another letter is stripped too but leaves kind 0 and no prefix.
  if (((message[0] >= 'A' && message[0] <= 'Z') || (message[0] >= 'a' && message[0] <= 'z')) && message[1] == '|') {
    switch (message[0]) {
      case 'A': kind = 2, prefix = "Advisory: "; break;
      case 'E': kind = 4, prefix = "Error: "; break;
      case 'W': kind = 3, prefix = "Warning: "; break;
      case 'I': kind = 1; break;
      default: break;
    }
    message += 2;
  }
  char formatted[4096];
  va_list arguments;
  va_start(arguments, id);
  // The message is a printf format, so the arguments must match its conversions in type and order;
  // text beyond 4095 characters is cut.
  std::vsnprintf(formatted, sizeof formatted, message, arguments);
  va_end(arguments);
  std::string line(prefix);
  line += formatted;
  return log_error_string(kind, line.c_str());
}

int html_to_html::log_error_string(int kind, const char* text) {
  if (!message_log) return 0;
  log_entry_s entry{};
  entry.type = static_cast<uint32_t>(kind) & 0xF;
  entry.sx = -1;
  entry.sy = (output_stream ? output_stream->get_line_count() : 0) + 2;
  entry.ex = -1;
  entry.ey = -1;
  entry.target = -1;
  const int result = message_log->add_string(&entry, text ? text : "");
  // Only failures pass through; a non-negative result of add_string becomes 0.
  return result < 0 ? result : 0;
}

// ---- Text re-encoding ----

namespace {

void hth_append_entity(std::string* out, sgml_element* element, uint32_t value, int numeric) {
  char entity[64];
  // A name is used only when the caller allows it and the lookup yields one; otherwise the value
  // is written in decimal, 233 as "&#233;".
  if (numeric || element->value_to_char_entity(value, entity) < 0 || entity[0] == 0)
    std::snprintf(entity, sizeof entity, "&#%u;", value);
  *out += entity;
}

bool hth_has_digit(const char* text) {
  for (; *text; ++text)
    if (*text >= '0' && *text <= '9') return true;
  return false;
}

// Copies the rewritten text back when it differs; the caller gave room.
int hth_copy_back(char* text, const std::string& result) {
  // The size plus one carries the terminating zero along. One source byte can grow to six
  // characters or more, so the buffer must be larger than the token.
  if (std::strcmp(text, result.c_str()) != 0) std::memcpy(text, result.c_str(), result.size() + 1);
  return static_cast<int>(result.size());
}

}  // namespace

// A soft hyphen at `at` of the token: "-" or nothing, by the generator.
// Word marks a dropped hyphen, or one beside digits, as ambiguous.
int html_to_html::write_soft_hyphen(std::string* out, const char* text, size_t at, int continuation) {
  // Generators other than Word, Excel and Formavex lose the soft hyphen without a mark.
  const uint32_t generator = status & HTH_GENERATOR_MASK;
  if (generator == HTH_GENERATOR_WORD) {
    // The whole token is searched for a digit, not just the neighbours of the hyphen.
    if (hth_has_digit(text)) {
      *out += '-';
      status |= HTH_STATUS_AMBIGUOUS_HYPHEN;
    } else if (continuation || at != 0) {
      // Inside a word the hyphen is dropped: "co", soft hyphen, "op" becomes "coop" and the status
      // bit is set. At the very start of a token that continues nothing, it stays as "-" unmarked.
      status |= HTH_STATUS_AMBIGUOUS_HYPHEN;
    } else {
      *out += '-';
    }
  } else if (generator == HTH_GENERATOR_EXCEL || generator == HTH_GENERATOR_FORMAVEX) {
    *out += '-';
  }
  return 0;
}

int html_to_html::process_ansi_data(char* text, int numeric, int continuation) {
  if (!text) return ERROR_PARAMETER;
  work_buffer.clear();
  for (size_t i = 0; text[i]; ++i) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    if (byte < 127)
      work_buffer += static_cast<char>(byte);
    else if (byte == 127)
      continue;
    else if (byte == 173)
      write_soft_hyphen(&work_buffer, text, i, continuation);
    else
      hth_append_entity(&work_buffer, &access.element, byte, numeric);
  }
  return hth_copy_back(text, work_buffer);
}

int html_to_html::process_utf_data(char* text, int numeric, int continuation) {
  if (!text) return ERROR_PARAMETER;
  work_buffer.clear();
  int position = 0;
  while (text[position]) {
    const unsigned char byte = static_cast<unsigned char>(text[position]);
    if (byte < 0x80) {
      work_buffer += static_cast<char>(byte);
      ++position;
      continue;
    }
    // Kept because the decoder moves position, while the broken-sequence path and the soft hyphen
    // test need the place where the character began.
    const int start = position;
    uint32_t value = 0;
    // The test on position also guarantees progress: a decoder that consumed nothing would
    // otherwise loop forever. After a broken lead byte, the bytes behind it are examined again one
    // by one.
    if (unicode::decode_utf_8_sequence(text, &position, &value) < 0 || position <= start) {
      // A broken sequence: its lead byte alone, as a reference.
      position = start + 1;
      hth_append_entity(&work_buffer, &access.element, byte, numeric);
      continue;
    }
    // Tested before the substitution and the entity step, so that the generator rules decide and
    // no reference is written for it.
    if (value == 0xAD) {
      write_soft_hyphen(&work_buffer, text, static_cast<size_t>(start), continuation);
      continue;
    }
    unicode::unicode_character_substition(&value);
    // The substitution may have turned the character into plain ASCII, which then needs no
    // reference.
    if (value >= 32 && value <= 127)
      work_buffer += static_cast<char>(value);
    else
      hth_append_entity(&work_buffer, &access.element, value, numeric);
  }
  return hth_copy_back(text, work_buffer);
}

int html_to_html::process_mac_data(char* text) {
  if (!text) return ERROR_PARAMETER;
  // The table is loaded once per converter and stored only after set_font succeeds, so a failed
  // load is tried again on the next call.
  if (!mac_charset) {
    auto table = std::make_unique<charset>();
    if (table->set_font("Mac_ASCII_to_UNICODE", -1) < 0) {
      mb::internal("html_to_html::process_mac_data", 1, -1);
      return ERROR_CONDITION;
    }
    mac_charset = std::move(table);
  }
  work_buffer.clear();
  for (size_t i = 0; text[i]; ++i) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    if (byte <= 126) {
      work_buffer += static_cast<char>(byte);
      continue;
    }
    uint16_t unit = 0;
    char alternative[32] = {};
    char letter[4] = {};
    char name[charset::DESCRIPTION_SIZE] = {};
    const int found = mac_charset->translate_char(byte, &unit, alternative, letter, name);
    char reference[16];
    // An unmapped character is logged and written as "&#63;", a question mark, so the text keeps a
    // visible placeholder.
    if (found < 0 || letter[0] == 'N') {
      log_error(7065, "macintosh", name);
      unit = 63;
    }
    std::snprintf(reference, sizeof reference, "&#%u;", static_cast<unsigned>(unit));
    work_buffer += reference;
  }
  return hth_copy_back(text, work_buffer);
}
