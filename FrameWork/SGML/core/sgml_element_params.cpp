// The element's parameter interface: reading a parameter as text, word,
// number or colour, pulling it, setting it from words, texts, numbers, units,
// keywords, colours and arrays, dialog values, colour texts, name case, and
// the helpers that merge values over several elements and name tokens.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/ansi_case_table.h"
#include "FrameWork/Support/strings/xstring_case.h"
#include "FrameWork/Support/strings/xstring_copy.h"
#include "FrameWork/Support/ui/color_palette.h"

namespace {

constexpr int units_missing = static_cast<int>(0x80C00000u);
constexpr int whole_units_only = static_cast<int>(0x82800000u);

bool is_live(const sgml_parameter_s& slot) { return slot.token && !(slot.flags & SGML_PARAM_DELETED); }

// The first live slot with the token, or ERROR_EOD.
int find_live(sgml_data_s* record, uint32_t token) {
  sgml_data::init_pointers(record);
  for (int i = 0; i < record->parameter_count; ++i)
    if (is_live(record->parameters[i]) && record->parameters[i].token == token) return i;
  return ERROR_EOD;
}

bool starts_no_case(const char* text, const char* prefix) {
  for (; *prefix; ++text, ++prefix)
    if (xString::ansi_lower(static_cast<unsigned char>(*text)) != static_cast<unsigned char>(*prefix)) return false;
  return true;
}

bool equal_no_case(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (xString::ansi_lower(static_cast<unsigned char>(*a)) != xString::ansi_lower(static_cast<unsigned char>(*b)))
      return false;
  return *a == *b;
}

uint32_t plain_number(int number) { return static_cast<uint32_t>(static_cast<int64_t>(number) * 100) & 0x03FFFFFFu; }

int copy_name(const char* name, char* buffer, int* length) {
  int rc = xString::copy_and_truncate(name, buffer, DTD_NAME_BUFFER);
  if (length) *length = static_cast<int>(std::strlen(buffer));
  return rc < 0 ? ERROR_OVERFLOW : 0;
}

}  // namespace

// ---- Reading ----

int sgml_element::get_parameter(sgml_data_s* record, uint32_t token, char* buffer, int size) {
  if (!buffer) return ERROR_PARAMETER;
  buffer[0] = 0;
  int index = find_live(record, token);
  if (index < 0) return index;
  const uint32_t word = record->parameters[index].value;
  if (size == 0 && is_pt_string(word)) size = 256;
  return pv_to_string(record, word, buffer, size, token);
}

int sgml_element::get_parameter(sgml_data_s* record, uint32_t token, uint32_t name_space, char* buffer, int size) {
  if (!buffer) return ERROR_PARAMETER;
  buffer[0] = 0;
  int index = find_parameter(record, token, name_space);
  if (index < 0) return index;
  const uint32_t word = record->parameters[index].value;
  if (size == 0 && is_pt_string(word)) size = 256;
  return pv_to_string(record, word, buffer, size, token);
}

int sgml_element::get_parameter(sgml_data_s* record, const char* name, char* buffer) {
  if (!buffer || !name) return ERROR_PARAMETER;
  buffer[0] = 0;
  int index = find_parameter(record, name, record == &data ? lookup_dtd : nullptr);
  if (index < 0) return index;
  return pv_to_string(record, record->parameters[index].value, buffer, 0, 0);
}

int sgml_element::get_parameter(const char* name, char* buffer) { return get_parameter(&data, name, buffer); }

int sgml_element::get_parameter(sgml_data_s* record, uint32_t token, xStringPool* pool, int* index) {
  if (!pool) return ERROR_PARAMETER;
  if (index) *index = 0;
  int slot = find_live(record, token);
  if (slot < 0) return slot;
  char text[4096];
  pv_to_string(record, record->parameters[slot].value, text, sizeof text, token);
  int offset = 0;
  int rc = pool->put_string(text, -1, &offset);
  if (rc < 0) return rc;
  if (index) *index = offset;
  return 0;
}

int sgml_element::get_parameter(sgml_data_s* record, uint32_t token, uint32_t* word) {
  if (word) *word = PV_DEFAULT;
  int index = find_live(record, token);
  if (index < 0) return index;
  if (word) *word = record->parameters[index].value;
  return 0;
}

int sgml_element::get_parameter(sgml_data_s* record, uint32_t token, uint32_t name_space, uint32_t* word) {
  if (word) *word = PV_DEFAULT;
  int index = find_parameter(record, token, name_space);
  if (index < 0) return index;
  if (word) *word = record->parameters[index].value;
  return 0;
}

// Plain numbers divide their low 26 bits; numbers written with a sign hold a
// two's-complement field and keep their sign.
int sgml_element::get_parameter(sgml_data_s* record, uint32_t token, int* number) {
  int index = find_live(record, token);
  if (index < 0) return index;
  const uint32_t word = record->parameters[index].value;
  int64_t field = word & 0x03FFFFFF;
  if ((word & 0xF8000000u) == 0x08000000u) {
    if (field & 0x02000000) field -= 0x04000000;
  } else if ((word & 0xF8000000u) != 0) {
    return units_missing;
  }
  if (number) *number = static_cast<int>(field / 100);
  return field % 100 ? whole_units_only : 0;
}

int sgml_element::get_parameter(sgml_data_s* record, uint32_t token, uint32_t* rgb, uint32_t fallback) {
  if (!rgb) return ERROR_PARAMETER;
  int index = find_live(record, token);
  if (index < 0) {
    *rgb = fallback;
    return index;
  }
  const uint32_t word = record->parameters[index].value;
  if ((word & 0xF8000000u) == 0x28000000u) {
    if (!(word & 0x02000000u)) {
      *rgb = word & 0x03FFFFFFu;
      return 0;
    }
    uint32_t value = 0;
    if (get_pvalue(record, word, &value) < 0) return ERROR_CONDITION;
    *rgb = value & 0xFFFFFF;
    return 0;
  }
  char text[256];
  pv_to_string(record, word, text, sizeof text, token);
  uint32_t colour = 0;
  int rc = string_to_rgb(text, &colour, 2);
  if (rc < 0) {
    *rgb = fallback;
    return rc;
  }
  *rgb = colour;
  return rc;
}

int sgml_element::get_parameter_flags(sgml_data_s* record, uint32_t token, uint32_t* flags) {
  if (flags) *flags = 0;
  int index = find_live(record, token);
  if (index < 0) return index;
  if (flags) *flags = record->parameters[index].flags;
  return 0;
}

char* sgml_element::get_parameter_pointer(sgml_data_s* record, uint32_t token, uint32_t name_space) {
  int index = find_parameter(record, token, name_space);
  if (index < 0) return nullptr;
  const uint32_t word = record->parameters[index].value;
  if (word <= 0xF7FFFFFFu) return nullptr;
  return const_cast<char*>(get_string_pointer(record, word));
}

// ---- Pulling ----

int sgml_element::pull_parameter(sgml_data_s* record, uint32_t token, char* buffer, int size) {
  if (!buffer) return ERROR_PARAMETER;
  buffer[0] = 0;
  int index = find_live(record, token);
  if (index < 0) return index;
  const uint32_t word = record->parameters[index].value;
  if (size == 0 && is_pt_string(word)) size = 256;
  pv_to_string(record, word, buffer, size, token);
  record->parameters[index].flags |= SGML_PARAM_DELETED;
  return 0;
}

int sgml_element::pull_parameter(sgml_data_s* record, uint32_t token, uint32_t* word) {
  int rc = get_parameter(record, token, word);
  if (rc < 0) return rc;
  record->parameters[find_live(record, token)].flags |= SGML_PARAM_DELETED;
  return 0;
}

int sgml_element::pull_parameter(sgml_data_s* record, uint32_t token, int* number) {
  int index = find_live(record, token);
  if (index < 0) return index;
  int rc = get_parameter(record, token, number);
  record->parameters[index].flags |= SGML_PARAM_DELETED;
  return rc;
}

// ---- Setting: every setter ends in the word form ----

// The slot that holds the token (live or removed) is taken back; else the
// first empty or removed slot; else a new one at the end.
int sgml_element::set_parameter(sgml_data_s* record, uint32_t token, uint32_t word) {
  init_pointers(record);
  int hole = -1, index = -1;
  for (int i = 0; i < record->parameter_count; ++i) {
    const sgml_parameter_s& slot = record->parameters[i];
    if (slot.token == token && token) {
      index = i;
      break;
    }
    if (hole < 0 && (!slot.token || (slot.flags & SGML_PARAM_DELETED))) hole = i;
  }
  if (index < 0) index = hole;
  if (index < 0) {
    index = get_parameter_last_slot(record);
    if (index < 0) return index;
  }
  sgml_parameter_s& slot = record->parameters[index];
  std::memset(&slot, 0, sizeof slot);
  slot.token = token;
  slot.value = word;
  return index;
}

int sgml_element::set_parameter(sgml_data_s* record, uint32_t token, const char* text, int length) {
  uint32_t word = 0;
  if (put_string(record, text ? text : "", &word, length) < 0) return ERROR_OVERFLOW;
  return set_parameter(record, token, word);
}

int sgml_element::set_parameter(sgml_data_s* record, uint32_t token, int number) {
  return set_parameter(record, token, plain_number(number));
}

int sgml_element::set_parameter(sgml_data_s* record, uint32_t token, uint32_t rgb, int form) {
  char text[256] = "";
  color_palette::rgb_to_name(rgb, text, form);
  return set_parameter(record, token, text, -1);
}

int sgml_element::set_parameter_with_units(sgml_data_s* record, uint32_t token, uint32_t unit_word, int value) {
  return set_parameter(record, token, (static_cast<uint32_t>(value) & 0x03FFFFFFu) | (unit_word & 0xF8000000u));
}

int sgml_element::set_keyword(sgml_data_s* record, uint32_t token, int ordinal) {
  return set_parameter(record, token, 0x38000000u + (static_cast<uint32_t>(ordinal) & 0xFFFF));
}

// ---- Dialog values: "(default)" removes, "(mixed)" keeps ----

int sgml_element::put_parameter(sgml_data_s* record, uint32_t token, const char* text, int length) {
  if (!text || !*text || length == 0 || starts_no_case(text, "(default")) {
    delete_parameter(record, token, 0);
    return 0;
  }
  if (starts_no_case(text, "(mixed")) return 0;
  const size_t size = length < 0 ? std::strlen(text) : static_cast<size_t>(length);
  int index = find_live(record, token);
  if (index >= 0) {
    const uint32_t word = record->parameters[index].value;
    if (is_pt_string(word)) {
      const char* stored = get_string_pointer(record, word);
      if (stored && std::strlen(stored) == size && std::memcmp(stored, text, size) == 0) return 0;
      uint32_t fresh = 0;
      if (put_string(record, text, &fresh, static_cast<int>(size)) < 0) return ERROR_OVERFLOW;
      record->parameters[index].value = fresh;
      return 0;
    }
    record->parameters[index].flags |= SGML_PARAM_DELETED;
  }
  return set_parameter(record, token, text, static_cast<int>(size));
}

int sgml_element::put_parameter(sgml_data_s* record, uint32_t token, int number) {
  if (number == -1 || number == -4) {
    delete_parameter(record, token, 0);
    return 0;
  }
  if (number == -2) return 0;
  return set_parameter(record, token, number);
}

int sgml_element::put_parameter(sgml_data_s* record, uint32_t token, uint32_t word) {
  if (word == PV_DEFAULT || word == PV_EMPTY) {
    delete_parameter(record, token, 0);
    return 0;
  }
  if (word == PV_MIXED) return 0;
  return set_parameter(record, token, word);
}

int sgml_element::put_parameter(sgml_data_s* record, uint32_t token, uint32_t rgb, int form) {
  if (rgb == PV_DEFAULT || rgb == PV_EMPTY) {
    delete_parameter(record, token, 0);
    return 0;
  }
  if (rgb == PV_MIXED) return 0;
  return set_parameter(record, token, rgb, form);
}

// ---- Array values ----

int sgml_element::reset_array_parameters() {
  array_count = 0;
  array_values[0] = 0;
  return 0;
}

int sgml_element::add_array_parameter(uint32_t word) {
  if (array_count >= SGML_ARRAY_PENDING) return ERROR_OVERFLOW;
  array_values[array_count] = word;
  return array_count++;
}

int sgml_element::add_array_parameter(int number) { return add_array_parameter(plain_number(number)); }

int sgml_element::add_array_parameter(const char* text, int length) {
  if (array_count >= SGML_ARRAY_PENDING) return ERROR_OVERFLOW;
  uint32_t word = 0;
  if (put_string(&data, text ? text : "", &word, length) < 0) return ERROR_OVERFLOW;
  return add_array_parameter(word);
}

int sgml_element::add_array_parameter(uint32_t rgb, int form) {
  char text[256] = "";
  color_palette::rgb_to_name(rgb, text, form);
  return add_array_parameter(text, -1);
}

int sgml_element::set_parameter_array(sgml_data_s* record, uint32_t token, int separator) {
  if (array_count <= 0) {
    mb::internal("sgml_element::set_parameter_array", 1, -1);
    return ERROR_CONDITION;
  }
  if (array_count >= 8) return ERROR_OVERFLOW;
  const int position = get_next_heap_position(record, array_count * 4);
  if (position < 0) return ERROR_OVERFLOW;
  std::memcpy(record->heap + position, array_values, static_cast<size_t>(array_count) * 4);
  uint32_t word = SGML_HEAP_ARRAY | (static_cast<uint32_t>(array_count) << 22) | static_cast<uint32_t>(position);
  if (separator == 0) word |= SGML_ARRAY_COMMAS;
  reset_array_parameters();
  return set_parameter(record, token, word);
}

// ---- Colours as text ----

int sgml_element::get_color_string(sgml_data_s* record, uint32_t token, char* buffer) {
  if (!buffer) return ERROR_PARAMETER;
  buffer[0] = 0;
  int index = find_live(record, token);
  if (index < 0) return index;
  return pv_color_to_string(record, record->parameters[index].value, buffer);
}

int sgml_element::pv_color_to_string(sgml_data_s* record, uint32_t word, char* buffer) {
  if (!buffer) return ERROR_PARAMETER;
  buffer[0] = 0;
  if ((word & 0xF8000000u) == 0x28000000u) {
    if (word & 0x02000000u) {
      uint32_t rgb = 0;
      return get_rgb_color(record, word, &rgb, buffer);
    }
    std::snprintf(buffer, 8, "#%02X%02X%02X", word & 0xFF, (word >> 8) & 0xFF, (word >> 16) & 0xFF);
    return 0;
  }
  if (is_pt_keyword(word)) {
    std::strcpy(buffer, word == 0x38000001u ? "Transparent" : "(error)");
    return 0;
  }
  return get_string(record, word, buffer, 256);
}

// ---- Names and case ----

int sgml_element::case_get_tag_case() const { return sgml_dtd ? static_cast<int>(sgml_dtd->dtd_flags & 3) : 3; }
int sgml_element::case_get_css_case() const { return sgml_dtd ? static_cast<int>(sgml_dtd->dtd_flags & 0x30) : 0x20; }

int sgml_element::case_adjust_sgml(char* name, int mode) {
  if (!name) return ERROR_PARAMETER;
  if (mode == -1) mode = case_get_tag_case();
  if (mode < 0 || mode > 3) {
    mb::internal("sgml_element::case_adjust_sgml", 1, -1);
    return ERROR_CONDITION;
  }
  const xString::ansi_case_table_s& table = xString::ansi_case_table();
  unsigned char* text = reinterpret_cast<unsigned char*>(name);
  int i = 0;
  for (; text[i]; ++i) {
    if (mode == 0) text[i] = table.upper[text[i]];
    if (mode == 1 || (mode == 2 && i > 0)) text[i] = table.lower[text[i]];
  }
  return i;
}

int sgml_element::case_adjust_css(char* name, int mode) {
  if (!name) return ERROR_PARAMETER;
  if (mode == -1) mode = case_get_css_case();
  if (mode != 0 && mode != 0x10 && mode != 0x20 && mode != 0x30) {
    mb::internal("sgml_element::case_adjust_css", 1, -1);
    return ERROR_CONDITION;
  }
  const xString::ansi_case_table_s& table = xString::ansi_case_table();
  unsigned char* text = reinterpret_cast<unsigned char*>(name);
  int i = 0;
  for (; text[i]; ++i) {
    if (mode == 0) text[i] = table.lower[text[i]];
    if (mode == 0x10) text[i] = table.upper[text[i]];
    if (mode == 0x20) text[i] = (i == 0 || text[i - 1] == '-') ? table.upper[text[i]] : table.lower[text[i]];
  }
  return i;
}

int sgml_element::cdata_count_special_chars(const char* text, int* apostrophes, int* quotes, int* others,
                                            int* markup) {
  int a = 0, q = 0, o = 0, m = 0;
  for (const char* p = text ? text : ""; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c == '\'') {
      ++a;
    } else if (c == '"') {
      ++q;
    } else if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                 c == '.' || c == ':' || c == '_')) {
      ++o;
      if (c == '&' || c == '<' || c == '>') ++m;
    }
  }
  if (apostrophes) *apostrophes = a;
  if (quotes) *quotes = q;
  if (others) *others = o;
  if (markup) *markup = m;
  return 0;
}

// ---- Values over several elements ----

int sgml_element::merge_pvalue(uint32_t* merged, uint32_t word) {
  if (!merged) return ERROR_PARAMETER;
  if (*merged != PV_MIXED && *merged != word) *merged = PV_MIXED;
  return 0;
}

int sgml_element::merge_strings(const char* merged, const char* text, char* buffer) {
  if (!merged || !*merged) merged = "(default)";
  if (!text || !*text) text = "(default)";
  if (equal_no_case(merged, "(mixed)") || equal_no_case(merged, text)) return 0;
  if (buffer) std::strcpy(buffer, "(mixed)");
  return 7;
}

int sgml_element::truncate_pvalue_keyword(uint32_t* word) {
  if (!word) return ERROR_PARAMETER;
  if (*word == PV_DEFAULT || *word == PV_EMPTY) *word = 0;
  return truncate_pvalue_error(word);
}

int sgml_element::truncate_pvalue_error(uint32_t* word) {
  if (!word) return ERROR_PARAMETER;
  if (is_pt_error(*word)) *word |= SGML_HEAP_POSITION_MASK;
  return 0;
}

// ---- Token names ----

int sgml_element::get_entity_name(uint32_t token, char* buffer) {
  if (!buffer) return ERROR_PARAMETER;
  const char* name = nullptr;
  switch (token) {
    case 0x40000000u: name = "--unknown--"; break;
    case 0x40000001u: name = "!--"; break;
    case 0x40000002u: name = "!unknown"; break;
    case 0x40000003u: name = "!ATTLIST"; break;
    case 0x40000004u: name = "!DOCTYPE"; break;
    case 0x40000005u: name = "!ELEMENT"; break;
    case 0x40000006u: name = "!ENTITY"; break;
    case 0x40000065u: name = "?xml"; break;
    case 0x40000066u: name = "[CDATA["; break;
    case 0x400000C9u: name = "?php"; break;
    default: buffer[0] = 0; return ERROR_SOFT;
  }
  std::strcpy(buffer, name);
  return 0;
}

int sgml_element::get_xml_attribute_name(uint32_t token, char* buffer) {
  if (!buffer) return ERROR_PARAMETER;
  static const char* const names[] = {"encoding", "standalone", "version", "xmlns"};
  if (token < TOKEN_XML_ENCODING || token > TOKEN_XML_XMLNS) {
    buffer[0] = 0;
    return ERROR_SOFT;
  }
  std::strcpy(buffer, names[token - TOKEN_XML_ENCODING]);
  return 0;
}

namespace {

// Heap string and error words name themselves by their heap text.
int heap_name(sgml_data_s* record, uint32_t token, char* buffer, int* length) {
  const char* text = sgml_data::get_string_pointer(record, token);
  if (!text) {
    buffer[0] = 0;
    if (length) *length = 0;
    return ERROR_CONDITION;
  }
  return copy_name(text, buffer, length);
}

int named(int rc, char* buffer, int* length) {
  if (length) *length = rc < 0 ? 0 : static_cast<int>(std::strlen(buffer));
  return rc;
}

}  // namespace

int sgml_element::token_to_element(sgml_data_s* record, uint32_t token, char* buffer, int* length, int* index) {
  if (!buffer) return ERROR_PARAMETER;
  buffer[0] = 0;
  if (index) *index = -1;
  if ((token & 0xFFFF0000u) == TOKEN_KIND_MARKUP) return named(get_entity_name(token, buffer), buffer, length);
  if (is_pt_string(token) || is_pt_error(token)) return heap_name(record, token, buffer, length);
  if (!sgml_dtd) {
    mb::internal("sgml_element::token_to_element", 1, -1);
    return ERROR_CONDITION;
  }
  // Comment-coded fields are named by their own vocabulary, built later.
  const uint32_t kind = token & 0xF0000000u;
  if ((kind == 0x10000000u || kind == 0x20000000u) && ((token >> 16) & 0xF) == 3) {
    std::strcpy(buffer, "-field-");
    if (length) *length = 7;
    return 1;
  }
  return sgml_dtd->token_to_element(token, buffer, length, index);
}

int sgml_element::token_to_attribute(sgml_data_s* record, uint32_t token, char* buffer, int* length, int* index) {
  if (!buffer) return ERROR_PARAMETER;
  buffer[0] = 0;
  if (index) *index = -1;
  if ((token & 0xFFFF0000u) == TOKEN_KIND_MARKUP) return named(get_entity_name(token, buffer), buffer, length);
  if ((token & 0xFFFFFF00u) == 0x3000C100u) return named(get_xml_attribute_name(token, buffer), buffer, length);
  if (is_pt_string(token) || is_pt_error(token)) return heap_name(record, token, buffer, length);
  if (!sgml_dtd) {
    mb::internal("sgml_element::token_to_attribute", 1, -1);
    return ERROR_CONDITION;
  }
  return sgml_dtd->token_to_attribute(token, buffer, length, index);
}

int sgml_element::token_to_property(sgml_data_s* record, uint32_t token, char* buffer, int* length, int* index) {
  if (!buffer) return ERROR_PARAMETER;
  buffer[0] = 0;
  if (index) *index = -1;
  if (is_pt_error(token)) return heap_name(record, token, buffer, length);
  if (!sgml_dtd) {
    mb::internal("sgml_element::token_to_property", 1, -1);
    return ERROR_CONDITION;
  }
  return sgml_dtd->token_to_property(token, buffer, length, index);
}

int sgml_element::token_to_namespace(sgml_data_s* record, uint32_t token, char* buffer, int* length, int* index) {
  if (!buffer) return ERROR_PARAMETER;
  buffer[0] = 0;
  if (index) *index = -1;
  if (is_pt_error(token)) return heap_name(record, token, buffer, length);
  if (!sgml_dtd) {
    mb::internal("sgml_element::token_to_namespace", 1, -1);
    return ERROR_CONDITION;
  }
  int rc = sgml_dtd->token_to_namespace(token, buffer, length, index);
  if (rc < 0) {
    buffer[0] = 0;
    if (length) *length = 0;
  }
  return rc;
}
