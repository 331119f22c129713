// CSS declarations in elements: a declaration text (a style attribute's
// value) read into CSS property slots through the DTD's CSS validator, and
// the slots written back as declaration text after groups of longhand
// properties are collapsed into their shorthands.
#include <bitset>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/character_entities.h"
#include "FrameWork/Support/strings/xstring_case.h"
#include "FrameWork/Support/strings/xstring_shorten.h"

namespace {

constexpr int max_property_name = 47;
constexpr size_t max_value = 1048564;
constexpr int max_text = 0xFFFFF;
constexpr uint32_t unknown_name_bit = 0x01000000u;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

bool is_fatal(int rc) { return (static_cast<uint32_t>(rc) & 0xC0000000u) == 0xC0000000u; }

bool is_unknown_name_token(uint32_t token) { return (token >> 24) == 0xF9; }

bool starts_no_case(const char* text, const char* prefix) {
  for (; *prefix; ++text, ++prefix)
    if (xString::ansi_lower(static_cast<unsigned char>(*text)) != static_cast<unsigned char>(*prefix)) return false;
  return true;
}

// The value of one declaration, from p up to a colon, a semicolon or the
// end; quoted strings lose their quotes, entities and url(...) stay whole.
std::string read_value(const char*& p, const char* text, int& error_column) {
  std::string value;
  while (*p && *p != ':' && *p != ';' && value.size() < max_value) {
    if (*p == '"' || *p == '\'') {
      // A quoted name that holds a comma ("A, B" in a font list) keeps its
      // quotes and escapes: without them it would read as two items.
      const char* close = p + 1;
      bool comma = false;
      while (*close && *close != *p) {
        if (*close == '\\' && close[1]) ++close;
        comma = comma || *close == ',';
        ++close;
      }
      if (comma && *close && value.size() + static_cast<size_t>(close + 1 - p) < max_value) {
        error_column = static_cast<int>(p - text);
        value.append(p, static_cast<size_t>(close + 1 - p));
        p = close + 1;
        while (is_space(*p) && value.size() < max_value) value += *p++;
        if (*p != ',') break;
        value += *p++;
        while (is_space(*p) && value.size() < max_value) value += *p++;
        continue;
      }
      const char quote = *p++;
      error_column = static_cast<int>(p - 1 - text);
      while (*p && *p != quote && value.size() < max_value) {
        // A backslash before the quote or another backslash stands for that
        // character, as the writer escapes them (css_string_adjust).
        if (*p == '\\' && (p[1] == quote || p[1] == '\\')) ++p;
        value += *p++;
      }
      if (*p == quote) ++p;
      while (is_space(*p) && value.size() < max_value) value += *p++;
      if (*p != ',') break;
      value += *p++;
      while (is_space(*p) && value.size() < max_value) value += *p++;
      continue;
    }
    while (*p && *p != ':' && *p != ';' && value.size() < max_value) {
      if (*p == '&') {
        uint32_t code = 0;
        int length = 0;
        if (character_entities::entity_to_dchar(p, &code, 0, &length) >= 0 && length > 0) {
          value.append(p, static_cast<size_t>(length));
          p += length;
          continue;
        }
      }
      if (*p == '(' && value.size() >= 3 && starts_no_case(value.c_str() + value.size() - 3, "url")) {
        while (*p && *p != ')' && value.size() < max_value) value += *p++;
        continue;
      }
      value += *p++;
    }
  }
  return value;
}

// The end of one item of a value at p: a function's form, name(arguments),
// or a quoted string; nullptr when p starts neither. *quoted_comma tells a
// quoted string that holds a comma.
const char* css_item_end(const char* p, bool* function, bool* quoted_comma) {
  const char* start = p;
  while ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p == '-' && p != start)) ++p;
  *function = false;
  *quoted_comma = false;
  const bool named = p != start;
  if (named ? *p != '(' : *p != '"' && *p != '\'') return nullptr;
  int depth = 0;
  char quote = 0;
  for (; *p; ++p) {
    if (quote) {
      if (*p == '\\' && p[1]) ++p;
      else if (*p == ',' && depth == 0) *quoted_comma = true;
      else if (*p == quote && (quote = 0, depth == 0)) return p + 1;
    } else if (*p == ')' && depth == 1) {
      *function = named;
      return p + 1;
    } else if (*p == '"' || *p == '\'') {
      quote = *p;
    } else if (*p == '(') {
      ++depth;
    } else if (*p == ')') {
      --depth;
    }
  }
  return nullptr;
}

// A bare word of a value list: no blank, comma, quote, colon, semicolon or
// parenthesis.
const char* css_word_end(const char* p) {
  while (*p && !is_space(*p) && !std::strchr(",\"':;()", *p)) ++p;
  return p;
}

// A value that is already CSS rather than a string: a list, by blanks or
// commas, of functions' forms (attr(), counter(), counters() ...), quoted
// strings and bare words, with at least one function or one quoted string
// that holds a comma (as the reader keeps them). It is written without
// quotes: its quotes and commas belong to its items.
bool is_function_form(const char* text) {
  bool css = false;
  for (const char* p = text; *p;) {
    bool function = false, quoted_comma = false;
    const char* end = css_item_end(p, &function, &quoted_comma);
    if (!end) {
      end = css_word_end(p);
      if (end == p) return false;
    }
    css = css || function || quoted_comma;
    p = end;
    while (is_space(*p)) ++p;
    if (*p == ',') {
      ++p;
      while (is_space(*p)) ++p;
      if (!*p) return false;
    } else if (*p && end == p) {
      return false;
    }
  }
  return css;
}

}  // namespace

// ---- Reading a declaration text ----

int sgml_element::css_string_to_declaration(sgml_data_s* record, const char* text, uint32_t* result_word,
                                            int* slot_counter, int position) {
  if (!record) record = &data;
  if (!text) text = "";
  init_pointers(record);
  style_offset = 0;
  record->flags &= static_cast<uint16_t>(~SGML_DATA_FONT_SHORTHAND);
  dtd_css_validator validator = sgml_dtd ? sgml_dtd->css_validator.get() : nullptr;
  if (result_word) *result_word = validator ? PV_DEFAULT : SGML_HEAP_STRING;

  // The counter names the slot each property goes into. The value 1 asks
  // for no column and goes to the validator as it is: the validator then
  // stores each property in the slot its token already has, live or
  // removed, so a property laid over an element keeps its place.
  const bool record_columns = slot_counter != reinterpret_cast<int*>(1);
  int own_counter = record->parameter_count;
  int* counter = slot_counter ? slot_counter : &own_counter;

  auto add = [&](int severity, int column, const std::string& message) {
    sgml_error_s entry{};
    entry.start_column = entry.end_column = style_column < 0 ? -1 : style_column + column;
    entry.start_line = entry.end_line = style_line;
    entry.offset = static_cast<int16_t>(column + (style_offset & 0xFFFF));
    entry.parameter = -1;
    entry.severity = static_cast<int16_t>(severity);
    return add_error(&entry, message.c_str());
  };

  const char* p = text;
  std::string name;  // one buffer for every declaration's name
  while (*p) {
    while (is_space(*p)) ++p;
    const char* name_start = p;
    name.clear();
    while (*p && *p != ':' && *p != ';' && !is_space(*p) && static_cast<int>(name.size()) < max_property_name)
      name += *p++;
    while (is_space(*p)) ++p;
    if (name.empty() && !*p) break;
    const int name_offset = static_cast<int>(name_start - text);

    if (*p != ':') {
      int rc = *p == ';' ? ((element_flags & SGML_ELEMENT_NO_EMPTY_ADVISORY) ? 0
                                                                             : add(2, name_offset, "Empty Property ';;'"))
                         : add(4, name_offset, "Property name syntax \"" + name + "\"");
      if (rc < 0) return rc;
      const char* semicolon = std::strchr(p, ';');
      if (!semicolon) break;
      p = semicolon + 1;
      continue;
    }

    // The name and its token.
    ++p;
    while (is_space(*p)) ++p;
    uint32_t token = 0;
    int index = -1;
    if (sgml_dtd && sgml_dtd->string_to_entry_index(&sgml_dtd->properties, name.c_str(), &index) >= 0 && index >= 0) {
      token = sgml_dtd->properties.entries[static_cast<size_t>(index)].token;
    } else {
      if (!(element_flags & SGML_ELEMENT_NO_UNKNOWN_PROPERTY)) {
        int rc = add(4, static_cast<int>(p - text), "Unknown property name \"" + name + "\"");
        if (rc < 0) return rc;
      }
      element_status |= SPI_RC_UNKNOWN_PROPERTY;
      uint32_t word = 0;
      if (put_string(&data, name.c_str(), &word, static_cast<int>(name.size())) < 0) word = SGML_HEAP_STRING;
      token = word | unknown_name_bit;
    }

    // The value, and what follows it.
    const char* value_start = p;
    int error_column = static_cast<int>(p - text);
    std::string value = read_value(p, text, error_column);
    if (*p == ';') {
      ++p;
    } else if (*p) {
      size_t blank = value.find(' ');
      std::string shown = value.substr(0, blank == std::string::npos ? 48 : blank) + "...";
      std::vector<char> cut(shown.begin(), shown.end());
      cut.push_back(0);
      if (shown.size() > 48) xString::trail_off_always(cut.data(), 49);
      int rc = add(4, static_cast<int>(value_start - text), std::string("Property value syntax \"") + cut.data() + "\"");
      if (rc < 0) return rc;
      if (blank != std::string::npos) value.resize(blank);
      // Scanning goes back into the value: the text in front of the stray
      // colon becomes the next property name.
      const char* resume = value_start;
      while (resume < p && !is_space(*resume)) ++resume;
      p = resume < p ? resume : value_start;
    }

    if (validator) {
      // The validator may shorten the text in place; the value is not read again.
      // It writes the index of the slot it stored through the counter.
      int rc = validator(this, token, value.data(), counter, position + name_offset);
      if (is_fatal(rc)) return rc;
      if (style_notes) style_note_position(style_notes, name_offset, position + name_offset);
      const int stored = record_columns ? *counter : -1;
      if (rc >= 0 && stored >= 0 && stored < record->parameter_count) {
        const int column = static_cast<int>(value_start - text) + (style_column < 0 ? 0 : style_column);
        record->parameters[stored].column = static_cast<uint16_t>(column > 0xFFFF ? 0xFFFF : column);
        if (style_notes) style_note_column(style_notes, stored, static_cast<int>(value_start - text));
      }
    }
  }
  return validator ? 0 : ERROR_SOFT;
}

// ---- Quoting ----

int sgml_element::css_string_quote_test(const char* text) {
  return text && std::strpbrk(text, "\"':;") ? 1 : 0;
}

int sgml_element::css_string_adjust(char* text, int size) {
  if (!text) return ERROR_PARAMETER;
  if (size <= 0) size = max_text;
  if (starts_no_case(text, "url(") || is_function_form(text)) return 0;
  const char quote = (sgml_dtd && (sgml_dtd->dtd_flags & 0x200)) ? '"' : '\'';
  std::string out(1, quote);
  for (const char* p = text; *p; ++p) {
    if (*p == quote || *p == '\\') out += '\\';
    out += *p;
  }
  out += quote;
  if (static_cast<int>(out.size()) >= size) return ERROR_OVERFLOW;
  std::memcpy(text, out.c_str(), out.size() + 1);
  return 0;
}

int sgml_element::css_add_url_container(char* text, char* output, int size) {
  if (!text) return ERROR_PARAMETER;
  if (size <= 0) size = max_text;
  const bool apostrophes = std::strchr(text, '\'') != nullptr, quotes = std::strchr(text, '"') != nullptr;
  if (apostrophes && quotes) return ERROR_SOFT;
  char quote = quotes ? '\'' : apostrophes ? '"' : (sgml_dtd && (sgml_dtd->dtd_flags & 0x200)) ? '"' : '\'';
  std::string body = text;
  while (!body.empty() && is_space(body.back())) body.pop_back();
  std::string out = "url(" + std::string(1, quote) + body + quote + ")";
  if (static_cast<int>(out.size()) >= size) return ERROR_OVERFLOW;
  std::memcpy(output ? output : text, out.c_str(), out.size() + 1);
  return 0;
}

// ---- Writing a declaration text ----

int sgml_element::css_declaration_to_string(sgml_data_s* record, char* buffer, int size) {
  if (!buffer) return ERROR_PARAMETER;
  if (!record) record = &data;
  if (size <= 0 || size > max_text + 1) size = max_text + 1;
  buffer[0] = 0;
  if (!sgml_dtd) return ERROR_CONDITION;
  std::string out = style_line_prefix ? style_line_prefix : "";
  int rc = css_create_shorthand(record);
  if (rc < 0) return rc;
  // A value's text: this buffer serves nearly every value; the rare longer
  // one moves to the heap.
  char inline_value[4096];
  inline_value[0] = 0;
  std::vector<char> long_value;
  char* value = inline_value;
  int value_size = static_cast<int>(sizeof inline_value);
  bool first = true;
  for (int i = 0; i < record->parameter_count; ++i) {
    const sgml_parameter_s slot = record->parameters[i];
    if (!slot.token || (slot.flags & SGML_PARAM_DELETED) || slot.value == PV_EMPTY) continue;
    const bool property = (slot.token & 0xF0000000u) == TOKEN_KIND_PROPERTY;
    if (!property && !is_unknown_name_token(slot.token)) continue;
    if (!first) out += style_layout ? std::string(";\r") + (style_line_prefix ? style_line_prefix : "") : "; ";
    first = false;
    char name[DTD_NAME_BUFFER] = "";
    if (property) {
      rc = sgml_dtd->token_to_property(slot.token, name);
      if (rc < 0) return rc;
    } else {
      const char* stored = get_string_pointer(record, slot.token);
      if (!stored) return ERROR_CONDITION;
      std::strncpy(name, stored, sizeof name - 1);
    }
    out += name;
    out += ": ";
    if ((slot.value & 0xF8000000u) == SGML_HEAP_ARRAY) {
      const int count = get_array_size(slot.value);
      const unsigned char* items = static_cast<const unsigned char*>(get_heap_pointer(record, slot.value));
      if (!items && count) return ERROR_CONDITION;
      const char* joint = (slot.value & SGML_ARRAY_COMMAS) ? ", " : " ";
      // A cursor list: each URL (a heap string) and the final keyword start
      // an item of the comma list; a hotspot's numbers follow their URL.
      const bool cursor_list = slot.token == 0x70000063u;
      for (int k = 0; k < count; ++k) {
        uint32_t item = 0;
        std::memcpy(&item, items + 4 * k, 4);
        char piece[256];
        pv_to_string(record, item, piece, sizeof piece, slot.token);
        if (cursor_list) {
          const bool url = is_pt_string(item);
          if (k > 0) out += url || (item & 0xF8000000u) == 0x38000000u ? ", " : " ";
          std::vector<char> container(std::strlen(piece) + 16);
          if (url && css_add_url_container(piece, container.data(), static_cast<int>(container.size())) == 0)
            out += container.data();
          else
            out += piece;
          continue;
        }
        if (k == 1 && (slot.value & PV_IMPORTANT)) out += "(";
        else if (k > 0) out += joint;
        out += piece;
      }
      if (count > 1 && (slot.value & PV_IMPORTANT)) out += ")";
      continue;
    }
    rc = pv_to_string(record, slot.value, value, value_size, slot.token);
    if (rc == ERROR_OVERFLOW && value_size < max_text + 1) {
      long_value.resize(max_text + 1);
      value = long_value.data();
      value_size = max_text + 1;
      rc = pv_to_string(record, slot.value, value, value_size, slot.token);
    }
    if (rc < 0 && !is_pt_error(slot.value)) return rc;
    if (slot.token == 0x70000012u) {
      out += value;
      continue;
    }
    if ((slot.token == 0x70000017u || slot.token == 0x700000A9u) && is_pt_string(slot.value)) {
      std::vector<char> url(std::strlen(value) + 16);
      if (css_add_url_container(value, url.data(), static_cast<int>(url.size())) == 0) {
        out += url.data();
        continue;
      }
    }
    if (css_string_quote_test(value)) {
      std::string quoted = value;
      std::vector<char> adjusted(quoted.size() * 2 + 3);
      std::memcpy(adjusted.data(), quoted.c_str(), quoted.size() + 1);
      css_string_adjust(adjusted.data(), static_cast<int>(adjusted.size()));
      out += adjusted.data();
    } else {
      out += value;
    }
  }
  if (static_cast<int>(out.size()) >= size) {
    std::memcpy(buffer, out.data(), static_cast<size_t>(size) - 1);
    buffer[size - 1] = 0;
    return ERROR_OVERFLOW;
  }
  std::memcpy(buffer, out.c_str(), out.size() + 1);
  return 0;
}

// ---- Shorthands ----

namespace {

struct shorthand_view {
  sgml_element* e;
  sgml_data_s* record;

  int find(uint32_t token) const {
    for (int i = 0; i < record->parameter_count; ++i) {
      const sgml_parameter_s& slot = record->parameters[i];
      if (slot.token == token && !(slot.flags & SGML_PARAM_DELETED)) return i;
    }
    return -1;
  }
  bool present(uint32_t token) const { return find(token) >= 0; }
  uint32_t word(uint32_t token) const { return record->parameters[find(token)].value; }
  bool all_present(std::initializer_list<uint32_t> tokens) const {
    for (uint32_t t : tokens)
      if (!present(t)) return false;
    return true;
  }
  bool any_error(std::initializer_list<uint32_t> tokens) const {
    for (uint32_t t : tokens)
      if (present(t) && sgml_element::is_pt_error(word(t))) return true;
    return false;
  }
  std::string text(uint32_t token, int size = 256) const {
    std::vector<char> buffer(static_cast<size_t>(size));
    e->pv_to_string(record, word(token), buffer.data(), size, token);
    return buffer.data();
  }
  std::string pull(uint32_t token, int size = 256) const {
    std::vector<char> buffer(static_cast<size_t>(size));
    e->pull_parameter(record, token, buffer.data(), size);
    return buffer.data();
  }
  // The members' texts each carry the declaration's !important: the
  // short-hand has it once, at its end, as CSS wants it.
  int store(uint32_t token, const std::string& joined) const {
    static const std::string bang = " !important";
    std::string value = joined;
    bool important = false;
    for (size_t at = value.find(bang); at != std::string::npos; at = value.find(bang, at)) {
      value.erase(at, bang.size());
      important = true;
    }
    if (important) value += bang;
    int rc = sgml_element::set_parameter(record, token, value.c_str(), static_cast<int>(value.size()));
    return rc < 0 ? rc : 0;
  }
  // Pulls the present members in order and joins their texts by blanks.
  std::string pull_joined(std::initializer_list<uint32_t> tokens) const {
    std::string joined;
    for (uint32_t t : tokens) {
      if (!present(t)) continue;
      std::string piece = pull(t);
      if (!joined.empty()) joined += ' ';
      joined += piece;
    }
    return joined;
  }
  // Top, right, bottom, left (or the four corners): the shortest form.
  int four_sides(uint32_t shorthand, uint32_t a, uint32_t b, uint32_t c, uint32_t d) const {
    if (!all_present({a, b, c, d}) || any_error({a, b, c, d})) return 0;
    const std::string t = pull(a), r = pull(b), bo = pull(c), l = pull(d);
    std::string value;
    if (t == r && r == bo && bo == l) value = t;
    else if (t == bo && r == l) value = t + " " + r;
    else if (r == l) value = t + " " + r + " " + bo;
    else value = t + " " + r + " " + bo + " " + l;
    return store(shorthand, value);
  }
  // Two parts: the first alone when both texts agree.
  int pair(uint32_t shorthand, uint32_t a, uint32_t b) const {
    if (!all_present({a, b}) || any_error({a, b})) return 0;
    const std::string first = pull(a), second = pull(b);
    return store(shorthand, first == second ? first : first + " " + second);
  }
};

}  // namespace

int sgml_element::css_create_background(sgml_data_s* record) {
  shorthand_view v{this, record};
  const uint32_t image = 0x70000017u;
  if (!v.present(image) || is_pt_keyword(v.word(image))) return 0;
  const bool image_is_text = is_pt_string(v.word(image));
  std::string joined;
  for (uint32_t t : {0x70000016u, image, 0x7000001Au, 0x70000013u, 0x70000019u}) {
    if (!v.present(t)) continue;
    std::string piece = v.pull(t, t == image ? max_text + 1 : 256);
    if (t == image) {
      std::vector<char> work(piece.size() * 2 + 16);
      std::memcpy(work.data(), piece.c_str(), piece.size() + 1);
      if (!image_is_text || css_add_url_container(work.data(), nullptr, static_cast<int>(work.size())) != 0) {
        std::memcpy(work.data(), piece.c_str(), piece.size() + 1);
        if (css_string_quote_test(work.data())) css_string_adjust(work.data(), static_cast<int>(work.size()));
      }
      piece = work.data();
    }
    if (!joined.empty()) joined += ' ';
    joined += piece;
  }
  return v.store(0x70000012u, joined);
}

int sgml_element::css_create_border(sgml_data_s* record) {
  shorthand_view v{this, record};
  // Side shorthand, colour, width, style.
  static const uint32_t sides[4][4] = {{0x70000037u, 0x70000038u, 0x7000003Cu, 0x7000003Bu},
                                       {0x70000031u, 0x70000032u, 0x70000034u, 0x70000033u},
                                       {0x7000001Eu, 0x7000001Fu, 0x70000023u, 0x70000022u},
                                       {0x7000002Cu, 0x7000002Du, 0x7000002Fu, 0x7000002Eu}};
  for (const auto& side : sides) {
    if (v.any_error({side[1], side[2], side[3]})) return 0;
    if (!v.all_present({side[1], side[2], side[3]})) continue;
    int rc = v.store(side[0], v.pull_joined({side[1], side[2], side[3]}));
    if (rc < 0) return rc;
  }
  const std::initializer_list<uint32_t> side_tokens = {sides[0][0], sides[1][0], sides[2][0], sides[3][0]};
  if (v.any_error(side_tokens)) return 0;
  if (v.all_present(side_tokens)) {
    const std::string top = v.text(sides[0][0]);
    if (v.text(sides[1][0]) == top && v.text(sides[2][0]) == top && v.text(sides[3][0]) == top) {
      for (uint32_t t : side_tokens) v.pull(t);
      int rc = v.store(0x7000001Du, top);
      if (rc < 0) return rc;
    }
  }
  // border-width, border-style (words compared) and border-color (texts).
  for (int member : {2, 3, 1}) {
    const uint32_t shorthand = member == 2 ? 0x7000003Du : member == 3 ? 0x70000036u : 0x70000025u;
    const std::initializer_list<uint32_t> group = {sides[0][member], sides[1][member], sides[2][member],
                                                   sides[3][member]};
    if (v.any_error(group)) return 0;
    if (!v.all_present(group)) continue;
    bool same = true;
    for (int s = 1; s < 4 && same; ++s) {
      if (member == 1) {
        char a[256], b[256];
        pv_color_to_string(record, v.word(sides[0][member]), a);
        pv_color_to_string(record, v.word(sides[s][member]), b);
        same = std::strcmp(a, b) == 0;
      } else {
        same = v.word(sides[s][member]) == v.word(sides[0][member]);
      }
    }
    if (!same) continue;
    const uint32_t top = v.word(sides[0][member]);
    for (uint32_t t : group) record->parameters[v.find(t)].flags |= SGML_PARAM_DELETED;
    int rc = set_parameter(record, shorthand, top);
    if (rc < 0) return rc;
  }
  return 0;
}

int sgml_element::css_create_border_radius(sgml_data_s* record) {
  return shorthand_view{this, record}.four_sides(0x70000030u, 0x70000039u, 0x7000003Au, 0x70000021u, 0x70000020u);
}

int sgml_element::css_create_font(sgml_data_s* record) {
  shorthand_view v{this, record};
  if (element_flags & SGML_ELEMENT_NO_FONT_SHORTHAND) {
    element_flags &= ~SGML_ELEMENT_NO_FONT_SHORTHAND;
    return 0;
  }
  const uint32_t style = 0x70000079u, variant = 0x7000007Au, weight = 0x70000082u, size = 0x70000076u,
                 line_height = 0x700000A7u, family = 0x70000072u;
  if (!v.all_present({size, family})) return 0;
  // An inline style element keeps its size and family as they are unless
  // its style set a font or its style, variant or weight.
  if (sgml_code::is_inline_style_element(record->element) && !v.present(style) && !v.present(variant) &&
      !v.present(weight) && !(record->flags & SGML_DATA_FONT_SHORTHAND))
    return 0;
  std::string text;
  bool normal = false;
  for (uint32_t t : {style, variant, weight}) {
    if (!v.present(t)) continue;
    std::string piece = v.pull(t);
    // A part the shorthand left out (not specified) writes nothing.
    if (piece.empty()) continue;
    if (piece.size() == 6 && starts_no_case(piece.c_str(), "normal")) {
      normal = true;
      continue;
    }
    if (!text.empty()) text += ' ';
    text += piece;
  }
  if (normal) text = text.empty() ? "normal" : "normal " + text;
  if (!text.empty()) text += ' ';
  text += v.pull(size);
  if (v.present(line_height)) text += "/" + v.pull(line_height);
  text += " " + v.pull(family, 1024);
  return v.store(0x70000071u, text);
}

int sgml_element::css_create_margin(sgml_data_s* record) {
  return shorthand_view{this, record}.four_sides(0x700000ACu, 0x700000B0u, 0x700000AFu, 0x700000ADu, 0x700000AEu);
}

int sgml_element::css_create_inset(sgml_data_s* record) {
  return shorthand_view{this, record}.four_sides(0x70000137u, 0x7000011Cu, 0x700000E4u, 0x7000003Eu, 0x700000A0u);
}

int sgml_element::css_create_outline(sgml_data_s* record) {
  shorthand_view v{this, record};
  const std::initializer_list<uint32_t> group = {0x700000C5u, 0x700000C8u, 0x700000C7u};
  if (!v.all_present(group) || v.any_error(group)) return 0;
  return v.store(0x700000C4u, v.pull_joined(group));
}

int sgml_element::css_create_padding(sgml_data_s* record) {
  return shorthand_view{this, record}.four_sides(0x700000CDu, 0x700000D1u, 0x700000D0u, 0x700000CEu, 0x700000CFu);
}

int sgml_element::css_create_text_decoration(sgml_data_s* record) {
  shorthand_view v{this, record};
  const std::initializer_list<uint32_t> group = {0x70000100u, 0x70000101u, 0x700000FFu, 0x70000138u};
  if (!v.present(0x70000100u) || v.any_error(group)) return 0;
  return v.store(0x700000FEu, v.pull_joined(group));
}

int sgml_element::css_create_flex(sgml_data_s* record) {
  shorthand_view v{this, record};
  const std::initializer_list<uint32_t> group = {0x7000006Du, 0x7000006Eu, 0x7000006Au};
  if (!v.all_present(group) || v.any_error(group)) return 0;
  return v.store(0x70000069u, v.pull_joined(group));
}

int sgml_element::css_create_flex_flow(sgml_data_s* record) {
  return shorthand_view{this, record}.pair(0x7000006Cu, 0x7000006Bu, 0x7000006Fu);
}

int sgml_element::css_create_grid_gap(sgml_data_s* record) {
  return shorthand_view{this, record}.pair(0x7000008Fu, 0x70000092u, 0x7000008Du);
}

int sgml_element::css_create_grid_column(sgml_data_s* record) {
  shorthand_view v{this, record};
  const uint32_t start = 0x7000008Eu, end = 0x7000008Cu;
  if (!v.present(start) || v.any_error({start, end})) return 0;
  if (v.present(end)) {
    const std::string first = v.pull(start);
    return v.store(0x7000008Bu, first + " / " + v.pull(end));
  }
  if (v.text(start).find("span") == std::string::npos) return 0;
  return v.store(0x7000008Bu, v.pull(start));
}

int sgml_element::css_create_grid_row(sgml_data_s* record) {
  shorthand_view v{this, record};
  const uint32_t start = 0x70000093u, end = 0x70000091u;
  if (!v.all_present({start, end}) || v.any_error({start, end})) return 0;
  const std::string first = v.pull(start);
  return v.store(0x70000090u, first + " / " + v.pull(end));
}

int sgml_element::css_create_gap(sgml_data_s* record) {
  return shorthand_view{this, record}.pair(0x70000083u, 0x700000E7u, 0x70000056u);
}

int sgml_element::css_create_shorthand(sgml_data_s* record) {
  if (!record) record = &data;
  init_pointers(record);
  using builder = int (sgml_element::*)(sgml_data_s*);
  // Each builder with the longhand (or side shorthand) tokens it reads: one
  // that finds none of them present changes nothing, so one pass over the
  // record tells which builders can be passed over. No builder stores a
  // token another one reads.
  struct gated_builder {
    builder build;
    std::initializer_list<uint16_t> reads;
  };
  static const gated_builder builders[] = {
      {&sgml_element::css_create_background, {0x17}},
      {&sgml_element::css_create_border,
       {0x37, 0x38, 0x3C, 0x3B, 0x31, 0x32, 0x34, 0x33, 0x1E, 0x1F, 0x23, 0x22, 0x2C, 0x2D, 0x2F, 0x2E}},
      {&sgml_element::css_create_border_radius, {0x39, 0x3A, 0x21, 0x20}},
      {&sgml_element::css_create_font, {0x76, 0x72}},
      {&sgml_element::css_create_margin, {0xB0, 0xAF, 0xAD, 0xAE}},
      {&sgml_element::css_create_inset, {0x11C, 0xE4, 0x3E, 0xA0}},
      {&sgml_element::css_create_outline, {0xC5, 0xC8, 0xC7}},
      {&sgml_element::css_create_padding, {0xD1, 0xD0, 0xCE, 0xCF}},
      {&sgml_element::css_create_text_decoration, {0x100}},
      {&sgml_element::css_create_flex, {0x6D, 0x6E, 0x6A}},
      {&sgml_element::css_create_flex_flow, {0x6B, 0x6F}},
      {&sgml_element::css_create_grid_gap, {0x92, 0x8D}},
      {&sgml_element::css_create_grid_column, {0x8E}},
      {&sgml_element::css_create_grid_row, {0x93}},
      {&sgml_element::css_create_gap, {0xE7, 0x56}}};
  constexpr uint32_t read_limit = 0x140;
  std::bitset<read_limit> present;
  for (int i = 0; i < record->parameter_count; ++i) {
    const sgml_parameter_s& slot = record->parameters[i];
    if (slot.flags & SGML_PARAM_DELETED) continue;
    if (slot.token >= TOKEN_KIND_PROPERTY && slot.token - TOKEN_KIND_PROPERTY < read_limit)
      present.set(slot.token - TOKEN_KIND_PROPERTY);
  }
  for (const gated_builder& b : builders) {
    // The font builder also clears the flag that asked it to leave the font alone.
    bool wanted = b.build == &sgml_element::css_create_font && (element_flags & SGML_ELEMENT_NO_FONT_SHORTHAND);
    for (uint16_t token : b.reads) wanted = wanted || present.test(token);
    if (!wanted) continue;
    int rc = (this->*b.build)(record);
    if (rc < 0) return rc;
  }
  return 0;
}
