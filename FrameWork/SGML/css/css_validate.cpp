// The CSS value dispatcher: `validate_value` picks the property's rule,
// runs it and stores the result in the element (a value word, the value as
// text, or an error word whose heap text explains the failure). It is
// registered with the DTDs when the library loads.
#include "FrameWork/SGML/css/css_validate.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/dtd_predef_tables.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/css/css_dispatch.h"
#include "FrameWork/SGML/css/css_keyword_lists.h"
#include "FrameWork/SGML/css/css_validate_detail.h"
#include "FrameWork/Support/core/result_codes.h"

using namespace css_detail;

namespace {

constexpr uint32_t font_token = 0x70000071u;

// The declaration position of the element last given one: longhands that a
// shorthand stores (position 0) keep their shorthand's.
thread_local const sgml_element* position_owner = nullptr;
thread_local int current_position = 0;
thread_local uint64_t notes_made = 0;

const bool installed = [] {
  dtd::set_css_validator_hook(static_cast<dtd_css_validator>(&css_validate::validate_value));
  dtd::set_css_position_hook(&css_validate::note_position);
  dtd::set_css_position_seen_hook(&css_validate::noted_position);
  return true;
}();

// The heap text of a result: the value, or for an error kind the kind's
// text, the message and the value. Its heap position, or a negative code.
// The error text is composed whole, however long the value.
int store_text(sgml_element* e, int kind, const char* message, const char* value) {
  std::string composed;
  const char* text = value;
  if (kind) {
    composed = sgml_element::pv_error_to_string(static_cast<uint32_t>(kind) << 22);
    if (*message) composed.append(", ").append(message);
    if (*value) composed.append(": ").append(value);
    text = composed.c_str();
  }
  const int length = static_cast<int>(std::strlen(text));
  const int position = sgml_data::get_next_heap_position(&e->data, length + 1);
  if (position < 0) return position;
  std::memcpy(e->data.heap + position, text, static_cast<size_t>(length) + 1);
  return position;
}

}  // namespace

void css_validate::note_position(sgml_element* element, int position) {
  ++notes_made;
  if (position) {
    position_owner = element;
    current_position = position;
  } else if (position_owner != element) {
    current_position = 0;
  }
}

int css_validate::noted_position(const sgml_element* element, uint64_t* notes) {
  if (notes) *notes = notes_made;
  return position_owner == element ? current_position : -1;
}

int css_validate::validate_value(sgml_element* element, uint32_t token, char* value, int* slot, int position) {
  return validate_value(element, token, value, slot, nullptr, position);
}

int css_validate::validate_value(sgml_element* element, uint32_t token, char* value, int* slot, char* message,
                                 int position) {
  if (!element) return ERROR_PARAMETER;
  char empty[1] = "";
  if (!value) value = empty;
  // 1: the declaration position.
  note_position(element, position);
  // 2-3: keep as text unless the rule says otherwise; "!msorm" is cut off.
  rule_call call{element, token, value, TEXT, {}, slot, 0};
  if (char* msorm = std::strstr(value, "!msorm")) *msorm = 0;
  // 4: the rule.
  int rc = 0;
  if (rule_fn rule = find_rule(token)) rc = rule(call);
  // 5-6.
  if (message) std::snprintf(message, 256, "%s", call.message);
  uint32_t status = (rc < 0 ? 0x1u : 0u) | call.status;
  // 7: a shorthand stored its longhands.
  if (call.word == EXPANDED) return 0;
  // 8: texts go to the heap.
  uint32_t word = call.word;
  const int kind = kind_of(rc);
  if (word == TEXT || class_of(word) == ERROR_WORD || kind) {
    const int stored = store_text(element, kind, call.message, value);
    if (stored < 0) return stored;
    word = kind ? ERROR_WORD | (static_cast<uint32_t>(kind) << 22) | static_cast<uint32_t>(stored)
                : TEXT | static_cast<uint32_t>(stored);
  }
  if (kind) element->data.flags |= SGML_DATA_VALUE_FAILED;
  // 9: storing.
  if (!slot) return 0;
  sgml_data_s* record = &element->data;
  if (slot == reinterpret_cast<int*>(1)) {
    const int index = sgml_element::set_parameter(record, token, word);
    if (index < 0) return index;
    record->parameters[index].flags = class_of(word) == ERROR_WORD ? 0x1u : status;
    record->parameters[index].name_offset = static_cast<uint16_t>(current_position & 0xFFFF);
    return index;
  }
  const int index = sgml_data::get_parameter_slot(record);
  if (index < 0) return index;
  // A later declaration of a property replaces the earlier one.
  for (int i = 0; i < record->parameter_count; ++i) {
    sgml_parameter_s& old = record->parameters[i];
    if (i != index && old.token == token && !(old.flags & SGML_PARAM_DELETED)) old.flags |= SGML_PARAM_DELETED;
  }
  sgml_parameter_s& stored = record->parameters[index];
  stored.token = token;
  stored.value = word;
  stored.name_offset = static_cast<uint16_t>(current_position & 0xFFFF);
  stored.flags = status | (class_of(word) == ERROR_WORD ? 0x1u : 0u) | ((token >> 24) == 0xF9 ? 0x8u : 0u);
  *slot = index;
  return index;
}

// ---- Generic validators ----

int css_validate::validate_on_list(sgml_element* element, char* value, uint32_t* word, const char* const* list) {
  trim(value);
  value = trim_both(value);
  if (!*value) return fail(KIND_REQUIRED);
  if (sass(element, value)) return 0;
  return keyword(list, value, word) ? 0 : fail(KIND_KEYWORD);
}

int css_validate::enumerated_multiple(sgml_element* element, char* value, uint32_t* word, bool duplicates,
                                      const char* const* list) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (sass(element, value)) return 0;
  char copy[2048];
  if (!copy_fits(value, copy, sizeof copy)) return fail(KIND_TOO_LARGE);
  char* parts[16];
  const int count = shorthand_parse_values(copy, parts);
  if (count < 0) return fail(KIND_TOO_LARGE);
  uint32_t seen[16];
  for (int i = 0; i < count; ++i) {
    uint32_t w = 0;
    if (!keyword(list, parts[i], &w)) return fail(KIND_KEYWORD);
    seen[i] = w & ~IMPORTANT;
    if (!duplicates)
      for (int j = 0; j < i; ++j)
        if (seen[j] == seen[i]) return fail(KIND_DUPLICATE);
  }
  if (word) *word = TEXT;
  return 0;
}

int css_validate::validate_aural_range(sgml_element* element, char* value, uint32_t* word, char* message) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (global(is_auto_inherit(value), word)) return 0;
  if (sass(element, value)) return 0;
  measure_rule rule{measure_units::number, nullptr, true, "cannot be negative", true};
  rule.maximum = 10000;
  uint32_t w = 0;
  const int rc = read_measure(value, element, rule, &w, word, message);
  if (rc < 0) return rc;
  return magnitude(w) % 100 == 0 ? 0 : fail(KIND_RANGE);
}

int css_validate::validate_length(char* value, bool negatives, char* message, uint32_t* word) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  uint32_t w = 0;
  return read_measure(value, nullptr, {measure_units::length, nullptr, !negatives, "cannot be negative", true}, &w,
                      word, message);
}

int css_validate::validate_length_percent(char* value, bool negatives, uint32_t* word, char* message) {
  int rc = validate_length(value, negatives, message, word);
  if (rc >= 0) return rc;
  if (global(is_auto_inherit(value), word)) return 0;
  uint32_t w = 0;
  rc = read_measure(value, nullptr, {measure_units::percent, nullptr, !negatives, nullptr, true}, &w, word, nullptr);
  if (rc >= 0) return 0;
  set_message(message, "expected a formatted length or percent");
  return rc;
}

int css_validate::validate_number(sgml_element* element, char* value, bool negatives, uint32_t* word, char* message) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (global(is_auto_inherit(value), word)) return 0;
  if (sass(element, value)) return 0;
  uint32_t w = 0;
  return read_measure(value, element, {measure_units::number, nullptr, !negatives, "cannot be negative", true}, &w,
                      word, message);
}

int css_validate::validate_int(sgml_element* element, char* value, bool negatives, uint32_t* word, char* message) {
  uint32_t w = 0;
  int rc = validate_number(element, value, negatives, &w, message);
  if (word && rc >= 0) *word = w;
  if (rc < 0 || class_of(w) == KEYWORD || sass(element, value)) return rc;
  return magnitude(w) % 100 == 0 ? 0 : fail(KIND_SYNTAX);
}

int css_validate::validate_percent(char* value, bool negatives, uint32_t* word, unsigned int maximum, char* message) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (global(is_auto_inherit(value), word)) return 0;
  measure_rule rule{measure_units::percent, nullptr, !negatives, "cannot be negative", true};
  if (maximum) rule.maximum = maximum;
  uint32_t w = 0;
  return read_measure(value, nullptr, rule, &w, word, message);
}

int css_validate::validate_frequency(sgml_element* element, char* value, uint32_t* word, char*) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (sass(element, value)) return 0;
  uint32_t w = 0;
  return read_measure(value, element, {measure_units::frequency}, &w, word, nullptr);
}

int css_validate::validate_image_generic(sgml_element* element, char* value, uint32_t* word, int none_ordinal,
                                         char* message) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (global(is_inherit(value), word)) return 0;
  if (sass(element, value)) return 0;
  if (equal_nc(value, "none")) {
    if (word) *word = KEYWORD | static_cast<uint32_t>(none_ordinal);
    return 0;
  }
  return validate_uri(value, word, message, nullptr, nullptr, nullptr, nullptr, nullptr);
}

int css_validate::validate_string(const char* value, char* message) {
  if (!value) return 0;
  int count = 0;
  unsigned char first = 0;
  for (const char* p = value; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c >= 0x20 && c <= 0x7E) continue;
    if (!count) first = c;
    ++count;
  }
  if (!count) return 0;
  if (message) {
    const size_t used = std::strlen(message);
    if (used < 255)
      std::snprintf(message + used, 256 - used, "%d bad character(s) in value (starting with 0x%02X)", count, first);
  }
  return soft(KIND_SYNTAX);
}

int css_validate::validate_name(const char* value, char* message) {
  if (!value || !*value) return fail(KIND_REQUIRED);
  const unsigned char first = static_cast<unsigned char>(*value);
  if ((first >= '0' && first <= '9') || first == '-' || first == '.') {
    set_message(message, "cannot lead with a digit, period or dash");
    return fail(KIND_SYNTAX);
  }
  for (const char* p = value; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    const bool letter = ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
    if (letter || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.') continue;
    char shown[8] = "";
    if (c >= 0x20) std::snprintf(shown, sizeof shown, " '%c'", c);
    char text[64];
    std::snprintf(text, sizeof text, "invalid character %d (0x%02X) %s", c, c, shown);
    set_message(message, text);
    return fail(KIND_SYNTAX);
  }
  return 0;
}

int css_validate::validate_size(sgml_element* element, char* value, uint32_t* word, char* message) {
  const int length = trim(value);
  if (!length) return fail(KIND_REQUIRED);
  if (length >= 2048) return fail(KIND_SYNTAX);
  if (global(is_auto_inherit(value), word)) return 0;
  if (sass(element, value)) return 0;
  char copy[2048];
  std::memcpy(copy, value, static_cast<size_t>(length) + 1);
  if (validate_on_list(element, copy, word, css_lists::size_keywords) >= 0) return 0;
  std::memcpy(copy, value, static_cast<size_t>(length) + 1);
  char* parts[16];
  const int count = shorthand_parse_values(copy, parts);
  if (count != 1 && count != 2) return fail(KIND_SYNTAX);
  uint32_t words[2] = {};
  for (int i = 0; i < count; ++i) {
    if (css_string_to_pvalue(parts[i], &words[i]) < 0 || length_unit_check(words[i], element) < 0)
      return fail(KIND_SYNTAX);
  }
  (void)message;
  if (count == 1) {
    if (word) *word = words[0];
    return 0;
  }
  if (!element) return fail(KIND_SYNTAX);
  uint32_t position = 0;
  if (sgml_data::put_data(&element->data, reinterpret_cast<const unsigned char*>(words), sizeof words, &position) < 0)
    return HEAP_FULL;
  if (word) *word = 0xE8800000u | position;
  return 0;
}

// ---- URI values ----

int css_validate::validate_uri(char* value, uint32_t*, char* message, char* url, char** data, int* media_type,
                               int* char_set, uint32_t* kind) {
  if (data) *data = nullptr;
  if (kind) *kind = 0;
  if (!trim(value)) return fail(KIND_REQUIRED);
  int rc = validate_string(value, message);
  if (rc) return rc;
  if (!starts_nc(value, "url")) return fail(KIND_SYNTAX);
  char* p = value + 3;
  while (is_blank(*p)) ++p;
  if (*p != '(') {
    set_message(message, "no open '(' character");
    return fail(KIND_SYNTAX);
  }
  ++p;
  while (is_blank(*p)) ++p;
  char quote = 0;
  if (*p == '"' || *p == '\'') quote = *p;
  const char* start = quote ? p + 1 : p;
  if (starts_nc(start, "data:")) {
    char* rest = nullptr;
    rc = check_data_uri(start, message, &rest, media_type, char_set);
    if (rc < 0) return rc;
    if (data) *data = rest;
    if (kind) *kind = 3;
    return 0;
  }
  char own[4096];
  char* target = url ? url : own;
  const char* end = nullptr;
  if (quote) {
    end = std::strchr(start, quote);
    if (!end) {
      set_message(message, "missing quote");
      return fail(KIND_SYNTAX);
    }
  } else {
    end = std::strchr(start, ')');
    if (!end) end = start + std::strlen(start);
  }
  const size_t length = static_cast<size_t>(end - start);
  if (length > 4095) return fail(KIND_OVERFLOW);
  std::memcpy(target, start, length);
  target[length] = 0;
  p = const_cast<char*>(quote ? end + 1 : end);
  while (is_blank(*p)) ++p;
  if (*p != ')') {
    set_message(message, "missing close ')'");
    return fail(KIND_SYNTAX);
  }
  ++p;
  while (is_blank(*p)) ++p;
  if (*p) {
    set_message(message, "trailing data");
    return fail(KIND_SYNTAX);
  }
  if (kind) *kind = 1;
  if (!url) std::memmove(value, own, length + 1);
  return 0;
}
