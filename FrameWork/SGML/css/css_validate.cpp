// The least CSS property validator: a value becomes a keyword, colour,
// measure or text word and is stored as a CSS slot of the element. It is
// registered with the DTDs when the library loads.
#include "FrameWork/SGML/css/css_validate.h"

#include <cstring>
#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_case.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"

namespace {

constexpr uint32_t font_shorthand = 0x70000071u;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// Colour properties are those named "color" or "...-color".
bool is_colour_property(sgml_element* e, uint32_t token) {
  char name[DTD_NAME_BUFFER] = "";
  if (!e->sgml_dtd || (token & 0xF0000000u) != TOKEN_KIND_PROPERTY || e->sgml_dtd->token_to_property(token, name) < 0)
    return false;
  const size_t length = std::strlen(name);
  if (length < 5) return false;
  const char* tail = name + length - 5;
  for (int i = 0; i < 5; ++i)
    if (xString::ansi_lower(static_cast<unsigned char>(tail[i])) != "color"[i]) return false;
  return length == 5 || tail[-1] == '-';
}

// The text without its surrounding blanks and a final "!important".
std::string core_value(const char* value, bool* important) {
  std::string text = value ? value : "";
  while (!text.empty() && is_space(text.back())) text.pop_back();
  size_t start = 0;
  while (start < text.size() && is_space(text[start])) ++start;
  text.erase(0, start);
  *important = false;
  const size_t bang = text.rfind('!');
  if (bang != std::string::npos) {
    std::string rest = text.substr(bang + 1);
    while (!rest.empty() && is_space(rest[0])) rest.erase(0, 1);
    bool match = rest.size() == 9;
    for (size_t i = 0; match && i < 9; ++i)
      match = xString::ansi_lower(static_cast<unsigned char>(rest[i])) == "important"[i];
    if (match) {
      *important = true;
      text.resize(bang);
      while (!text.empty() && is_space(text.back())) text.pop_back();
    }
  }
  return text;
}

// An error word whose text keeps the value as written.
int error_word(sgml_element* e, int code, const char* value, uint32_t* word) {
  std::string text = std::string(sgml_element::pv_error_to_string(pv_code_field(code))) + ": \"" + (value ? value : "") + "\"";
  uint32_t stored = 0;
  if (e->put_string(text.c_str(), &stored, static_cast<int>(text.size())) < 0) {
    *word = SGML_HEAP_OVERFLOW_MARK;
    return 0;
  }
  *word = SGML_HEAP_ERROR | pv_code_field(code) | (stored & SGML_HEAP_POSITION_MASK);
  return static_cast<int>(0x80000000u | pv_code_field(code));
}

// The value word of a text; 0 or an error result with its code.
int translate(sgml_element* e, uint32_t token, const char* value, uint32_t* word) {
  bool important = false;
  const std::string text = core_value(value, &important);
  if (text.empty()) return error_word(e, PV_CODE_REQUIRED, value, word);
  static const char* const no_keywords[] = {"", ""};
  const char* const* list = sgml_element::get_css_keyword_list(token);
  const int ordinal = sgml_element::keyword_to_ordinal(list ? list : no_keywords, value, 0x1);
  if (ordinal > 0) {
    *word = 0x38000000u | static_cast<uint32_t>(ordinal);
    return 0;
  }
  if (is_colour_property(e, token)) {
    uint32_t rgb = 0;
    if (sgml_element::string_to_rgb(text.c_str(), &rgb, 2) < 0) return error_word(e, PV_CODE_SYNTAX, value, word);
    e->put_color(rgb, text.c_str(), word);
    return 0;
  }
  const char first = text[0];
  if ((first >= '0' && first <= '9') || first == '-' || first == '+' || first == '.') {
    uint32_t measure = 0;
    if (xString::string_to_pvalue(text.c_str(), &measure) >= 0) {
      *word = measure | (important ? PV_IMPORTANT : 0);
      return 0;
    }
  }
  // Anything else stays text, "!important" included.
  if (e->put_string(value, word) < 0) *word = SGML_HEAP_OVERFLOW_MARK;
  return 0;
}

const bool installed = [] {
  dtd::set_css_validator_hook(&css_validate::validate_value);
  return true;
}();

}  // namespace

int css_validate::validate_value(sgml_element* element, uint32_t token, char* value, int* slot, int position) {
  if (!element) return ERROR_PARAMETER;
  uint32_t word = 0;
  const int rc = translate(element, token, value, &word);
  sgml_data_s* record = &element->data;
  sgml_data::init_pointers(record);
  // A later declaration of a property replaces the earlier one.
  for (int i = 0; i < record->parameter_count; ++i) {
    sgml_parameter_s& old = record->parameters[i];
    if (old.token == token && !(old.flags & SGML_PARAM_DELETED)) old.flags |= SGML_PARAM_DELETED;
  }
  const int index = sgml_data::get_parameter_last_slot(record);
  if (index < 0) return index;
  sgml_parameter_s& stored = record->parameters[index];
  std::memset(&stored, 0, sizeof stored);
  stored.token = token;
  stored.value = word;
  stored.name_offset = static_cast<uint16_t>(position < 0 ? 0 : position > 0xFFFF ? 0xFFFF : position);
  if (rc < 0) stored.flags |= SGML_PARAM_VALUE_FAILED;
  if (slot) *slot = index + 1;
  if (token == font_shorthand) record->flags |= SGML_DATA_FONT_SHORTHAND;
  return rc;
}
