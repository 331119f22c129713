// Tag text written from the element record: names in the DTD's case, values
// by their type with the quoting rules, the CSS slots as one style attribute
// and the empty-element mark. The text goes straight into the caller's
// buffer (tags are written back for every start tag of a document).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/dtd_detail.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/character_entities.h"

namespace {

constexpr int default_size = 0xFFFFF;

// A name held as a heap text of the record, or null when the word does not
// lie in the record's heap: a word taken from another element's record (an
// unknown tag's name given to a fresh element) names nothing here.
const char* tag_heap_name(sgml_data_s* record, uint32_t word) {
  const int64_t position = word & SGML_HEAP_POSITION_MASK;
  if (!record->heap || position >= record->heap_last_position ||
      !std::memchr(record->heap + position, 0, static_cast<size_t>(record->heap_last_position - position)))
    return nullptr;
  return sgml_data::get_string_pointer(record, word);
}
// Room for the text of a value that is not held as text (numbers,
// measures, keywords, lists); text values are written from the heap whole.
constexpr size_t value_size = 4096;

// Tag text written into a fixed buffer. Past its end nothing more is written
// but the length is still counted, so a full buffer is known at the end and
// the buffer holds the cut text.
class tag_text {
 public:
  tag_text(char* buffer, int size) : out_(buffer), room_(static_cast<int64_t>(size) - 1) {}

  void put(char c) {
    if (used_ < room_) out_[used_] = c;
    ++used_;
  }
  void append(const char* text, size_t length) {
    if (used_ < room_) std::memcpy(out_ + used_, text, static_cast<size_t>(std::min<int64_t>(length, room_ - used_)));
    used_ += static_cast<int64_t>(length);
  }
  void append(const char* text) { append(text, std::strlen(text)); }
  void spaces(int count) {
    for (int i = 0; i < count; ++i) put(' ');
  }
  // Ends the text: 0, or ERROR_OVERFLOW when it did not fit.
  int finish() {
    out_[std::min(used_, room_)] = 0;
    return used_ > room_ ? ERROR_OVERFLOW : 0;
  }

 private:
  char* out_;
  int64_t room_;
  int64_t used_ = 0;
};

// What one character of a value becomes when the value is escaped: the
// quotes always, and under XML quoting "<", ">" and an "&" that starts no
// known entity. Null keeps the character.
const char* cdata_replacement(const char* p, bool xml_quoting) {
  switch (*p) {
    case '"':
      return "&quot;";
    case '\'':
      return "&apos;";
    case '<':
      return xml_quoting ? "&lt;" : nullptr;
    case '>':
      return xml_quoting ? "&gt;" : nullptr;
    case '&': {
      if (!xml_quoting) return nullptr;
      char16_t unit = 0;
      int length = 0;
      return character_entities::entity_to_wchar(p, &unit, 0, &length) >= 0 && length > 0 ? nullptr : "&amp;";
    }
    default:
      return nullptr;
  }
}

void append_escaped(tag_text& out, const char* text, bool xml_quoting) {
  const char* run = text;
  for (const char* p = text; *p; ++p) {
    const char* replacement = cdata_replacement(p, xml_quoting);
    if (!replacement) continue;
    out.append(run, static_cast<size_t>(p - run));
    out.append(replacement);
    run = p + 1;
  }
  out.append(run);
}

// Whether a "&" of a text value is written as "&amp;" under HTML quoting:
// as under XML quoting, when no character reference starts there. Reading
// decodes "&amp;", so a value read from "a=1&amp;b=2" holds a bare "&" that
// must be written as a reference again, while a value that holds a reference
// ("&nbsp;", or "&amp;" set by a caller that escaped it) keeps it.
bool tag_write_ampersand_escaped(const char* p) {
  char16_t unit = 0;
  int length = 0;
  return !(character_entities::entity_to_wchar(p, &unit, 0, &length) >= 0 && length > 0);
}

// A text value under HTML quoting: "&" escaped as above and, with `quotes`,
// both quote characters as references.
void tag_write_html_value(tag_text& out, const char* value, size_t length, bool quotes) {
  const char* run = value;
  const char* end = value + length;
  for (const char* p = value; p < end; ++p) {
    const char* replacement = nullptr;
    if (*p == '&' && tag_write_ampersand_escaped(p))
      replacement = "&amp;";
    else if (quotes && *p == '"')
      replacement = "&quot;";
    else if (quotes && *p == '\'')
      replacement = "&apos;";
    if (!replacement) continue;
    out.append(run, static_cast<size_t>(p - run));
    out.append(replacement);
    run = p + 1;
  }
  out.append(run, static_cast<size_t>(end - run));
}

bool is_plain_value_character(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == ':' || c == '_';
}

struct quoting {
  char default_quote;  // 0: none
  char dtd_quote;
  bool xml;
};

// The text a refused value was read from (after the error text's first
// ": " and its quote), or empty when the error kept none.
std::string refused_text(sgml_data_s* record, uint32_t word) {
  if (!sgml_element::is_pt_error(word) || pv_code_of(word) == PV_CODE_HEAP_OVERFLOW) return {};
  const char* text = sgml_data::get_string_pointer(record, word);
  const char* start = text ? std::strstr(text, ": \"") : nullptr;
  if (!start) return {};
  start += 3;
  size_t length = std::strlen(start);
  if (length && start[length - 1] == '"') --length;
  return std::string(start, length);
}

// A value whose only fault is its own (not its place or its name's): kept
// when its check keeps it (characters beyond printable ASCII, UTF-8 or
// Windows-1252, are marked, not refused), when it runs over several lines
// (the tokenizer joins the lines of a tag with a carriage return), or when
// its only fault is a character XML quoting must escape ("<", ">", a quote,
// a bare "&"): the writer escapes those, and a tag rewritten for another
// reason (a style command around a link) would otherwise lose the value.
bool writes_refused_value(sgml_data_s* record, const sgml_parameter_s& slot) {
  if ((slot.flags & SGML_PARAM_ERROR_BITS) != SGML_PARAM_VALUE_FAILED &&
      (slot.flags & SGML_PARAM_ERROR_BITS) != (SGML_PARAM_VALUE_FAILED | SGML_PARAM_UNKNOWN_NAME))
    return false;
  const std::string text = refused_text(record, slot.value);
  if (text.empty()) return false;
  return (slot.flags & SGML_PARAM_VALUE_KEPT) || text.find_first_of("\r\n") != std::string::npos ||
         pv_code_of(slot.value) == PV_CODE_ENCODING;
}

// Writes a text value (zero-terminated at `length`) quoted by the writing
// rules; the default quote may be none.
void append_quoted(tag_text& out, const char* value, size_t length, const quoting& q) {
  if (q.xml) {
    out.put('"');
    if (std::strpbrk(value, "\"'&<>"))
      append_escaped(out, value, true);
    else
      out.append(value, length);
    out.put('"');
    return;
  }
  int singles = 0, doubles = 0, specials = 0;
  for (size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(value[i]);
    if (c == '\'') {
      ++singles;
    } else if (c == '"') {
      ++doubles;
    } else if (!is_plain_value_character(c)) {
      ++specials;
    }
  }
  char quote = q.default_quote;
  bool escape = false;
  if (doubles && !singles) {
    quote = '\'';
  } else if (singles && !doubles) {
    quote = '"';
  } else if (singles && doubles) {
    escape = true;
    quote = '"';
  }
  // An empty value needs quotes too, or it would read as a flag.
  if (!quote && (specials || length == 0)) quote = q.dtd_quote;
  if (quote) out.put(quote);
  if (escape || std::memchr(value, '&', length))
    tag_write_html_value(out, value, length, escape);
  else
    out.append(value, length);
  if (quote) out.put(quote);
}

// Whether a value's text would not read back as one value in the default
// quote: it holds a quote, or, without a default quote, it is empty or holds
// a character that ends a bare value.
bool needs_text_quoting(const char* value, size_t length, const quoting& q) {
  if (!q.default_quote && length == 0) return true;
  for (size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(value[i]);
    if (c == '"' || c == '\'') return true;
    if (!q.default_quote && (c <= ' ' || c == '=' || c == '<' || c == '>' || c == '`')) return true;
  }
  return false;
}

// A value of the default quote (possibly none) around it.
void append_in_default_quote(tag_text& out, const char* value, size_t length, const quoting& q) {
  if (q.default_quote) out.put(q.default_quote);
  out.append(value, length);
  if (q.default_quote) out.put(q.default_quote);
}

}  // namespace

int sgml_element::string_to_cdata(const char* text, char* buffer, int size) {
  if (!text || !buffer || size <= 0) return ERROR_PARAMETER;
  const bool xml_quoting = is_xml_dtd();
  int used = 0;
  for (const char* p = text; *p; ++p) {
    const char* replacement = cdata_replacement(p, xml_quoting);
    const int length = replacement ? static_cast<int>(std::strlen(replacement)) : 1;
    if (used + length + 1 > size) {
      buffer[used] = 0;
      return ERROR_OVERFLOW;
    }
    if (replacement)
      std::memcpy(buffer + used, replacement, length);
    else
      buffer[used] = *p;
    used += length;
  }
  buffer[used] = 0;
  return 0;
}

const sgml_element::keyword_text_s* sgml_element::attribute_keyword_text(uint32_t token, uint32_t word) {
  if ((word & 0xF8000000u) != 0x38000000u || (token & 0xF0000000u) != 0x30000000u || sgml_is_heap_string(token) ||
      !sgml_dtd)
    return nullptr;
  // The global keywords are written by pv_to_string's own rule.
  const uint32_t ordinal = word & 0xFFFF;
  if (ordinal == KEYWORD_AUTO || ordinal == KEYWORD_INHERIT || ordinal == KEYWORD_NONE) return nullptr;
  for (dtd_keyword_to_string writer : sgml_dtd->keyword_to_strings)
    if (writer) return nullptr;
  const uint32_t letter_case = sgml_dtd->dtd_flags & DTD_FLAG_TAG_CASE_MASK;
  keyword_text_s& kept = keyword_texts[(token * 31u + ordinal) & 15u];
  if (kept.token == token && kept.ordinal == ordinal && kept.letter_case == letter_case) return &kept;
  char text[512];
  if (create_keyword_attribute(token, word, text, this) < 0) return nullptr;
  const size_t length = std::strlen(text);
  if (length >= sizeof kept.text) return nullptr;
  std::memcpy(kept.text, text, length + 1);
  kept.token = token;
  kept.ordinal = ordinal;
  kept.letter_case = letter_case;
  kept.length = static_cast<uint32_t>(length);
  return &kept;
}

int sgml_element::element_to_string(sgml_data_s* record, char* buffer, int size) {
  if (!buffer) return ERROR_PARAMETER;
  if (!record) record = &data;
  init_pointers(record);
  if (size <= 0) size = default_size;
  if (!sgml_dtd) {
    mb::internal("sgml_element::token_to_attribute", 1, -1);
    buffer[0] = 0;
    return ERROR_CONDITION;
  }
  dtd* d = sgml_dtd;
  const uint32_t flags = d->dtd_flags;
  quoting q;
  q.dtd_quote = (flags & 0x200) ? '\'' : '"';
  q.default_quote = (flags & 0x100) ? 0 : q.dtd_quote;
  q.xml = is_xml_dtd();
  const xString::ansi_case_table_s& case_table = xString::ansi_case_table();
  tag_text out(buffer, size);
  auto fail = [buffer](int rc) {
    buffer[0] = 0;
    return rc;
  };
  int invalid = 0;
  out.put('<');

  // Element name and prefix.
  char name_text[DTD_NAME_BUFFER];
  const char* name = "";
  token_entry_s entry{};
  bool has_entry = false;
  if (sgml_is_heap_string(record->element)) {
    const char* text = tag_heap_name(record, record->element);
    if (text) name = text;
  } else if (record->element) {
    // The name in the DTD's case and the entry, from one look-up.
    int index = -1;
    if (d->token_to_entry_index(&d->elements, record->element, &index) >= 0) {
      entry = d->elements.entries[index];
      has_entry = true;
      dtd_name_in_case(entry.name, name_text, static_cast<int>(flags & DTD_FLAG_TAG_CASE_MASK), case_table);
      name = name_text;
    }
  }
  if (!name[0]) {
    name = "!invalid";
    invalid = 1;
  }
  const size_t name_length = std::strlen(name);
  const char* prefix = "";
  char prefix_text[DTD_NAME_BUFFER];
  uint32_t prefix_token = 0;
  if (sgml_is_heap_string(record->name_space)) {
    const char* text = tag_heap_name(record, record->name_space);
    if (text) prefix = text;
  } else if (has_entry && entry.name_space) {
    if (entry.name_space != default_name_space) prefix_token = entry.name_space;
  } else if (record->name_space && record->name_space != default_name_space) {
    prefix_token = record->name_space;
  } else if (element_name_space && element_name_space != default_name_space) {
    prefix_token = element_name_space;
  }
  if (prefix_token) {
    if (d->token_to_namespace(prefix_token, prefix_text) >= 0) {
      prefix = prefix_text;
    } else {
      prefix = "!invalid";
      invalid = invalid ? 2 : 1;
    }
  }
  const bool closing = name[0] == '/';
  if (closing) out.put('/');
  if (prefix[0]) {
    out.append(prefix);
    out.put(':');
  }
  out.append(name + closing, name_length - closing);

  // Parameters in slot order.
  bool had_slash = false;
  const uint32_t unknown_mask = (element_flags & 0x1000) ? 0x3FF : 0x3FB;
  for (int i = 0; i < record->parameter_count; ++i) {
    const sgml_parameter_s& slot = record->parameters[i];
    const uint32_t token = slot.token, slot_flags = slot.flags, value_word = slot.value, slot_space = slot.name_space;
    if (!token || (slot_flags & SGML_PARAM_DELETED)) continue;
    if (token == SGML_EMPTY_TAG_MARKER) {
      had_slash = true;
      continue;
    }
    const bool heap_name = sgml_is_heap_string(token);
    const bool attribute = (token & 0xF0000000u) == 0x30000000u && !heap_name;
    // Slots with error bits are left out (refused values, attributes out of
    // place), except a value its check kept or one that runs over several
    // lines of the document: that is the text as written, and a tag
    // rewritten for another attribute would lose it.
    const bool error_bits = (slot_flags & (attribute ? SGML_PARAM_ERROR_BITS : unknown_mask)) != 0;
    if (!attribute && !heap_name) continue;
    if (error_bits && !writes_refused_value(record, slot)) continue;

    if (slot_flags & SGML_PARAM_NEW_LINE) {
      out.put('\r');
      out.spaces(std::min<int>(slot.column, 254));
    } else {
      out.put(' ');
    }
    // The parameter's name; for a DTD name also the namespace of its entry.
    char parameter_text[DTD_NAME_BUFFER];
    const char* parameter = "";
    int parameter_length = 0;
    uint32_t entry_space = 0;
    if (heap_name) {
      const char* text = get_string_pointer(record, token);
      if (text) parameter = text;
      parameter_length = static_cast<int>(std::strlen(parameter));
    } else if ((token & 0xFFFFFF00u) == 0x3000C100u) {
      static const char* const pseudo[] = {"", "encoding", "standalone", "version", "xmlns"};
      const uint32_t n = token & 0xFF;
      parameter = n <= 4 ? pseudo[n] : "";
      parameter_length = static_cast<int>(std::strlen(parameter));
      token_entry_s pseudo_entry{};
      if (!slot_space && d->attribute_get_entry(token, &pseudo_entry) >= 0) entry_space = pseudo_entry.name_space;
    } else {
      int index = -1;
      const int rc = d->token_to_entry_index(&d->attributes, token, &index);
      if (rc < 0) return fail(rc);
      // The first entry of the token, as attribute_get_entry gives it.
      const token_entry_s& found = d->attributes.entries[index];
      parameter_length = dtd_name_in_case(found.name, parameter_text,
                                          static_cast<int>(flags & DTD_FLAG_TAG_CASE_MASK), case_table);
      parameter = parameter_text;
      entry_space = found.name_space;
    }
    // The parameter's prefix.
    const char* parameter_prefix = "";
    char parameter_prefix_text[DTD_NAME_BUFFER];
    uint32_t namespace_token = 0;
    if (sgml_is_heap_string(slot_space)) {
      const char* text = get_string_pointer(record, slot_space);
      if (text) parameter_prefix = text;
    } else if (slot_space) {
      namespace_token = slot_space;
    } else if (!heap_name) {
      namespace_token = entry_space;
    }
    if (namespace_token && namespace_token != (has_entry ? entry.name_space : 0) &&
        namespace_token != default_name_space) {
      const int rc = d->token_to_namespace(namespace_token, parameter_prefix_text);
      if (rc < 0) return fail(rc);
      parameter_prefix = parameter_prefix_text;
    }
    if (parameter_prefix[0]) {
      out.append(parameter_prefix);
      out.put(':');
    }
    out.append(parameter, static_cast<size_t>(parameter_length));

    // The value.
    if ((value_word & 0xF8000000u) == 0x58000000u) {
      if (flags & 0x1000) {
        out.put('=');
        append_in_default_quote(out, parameter, static_cast<size_t>(parameter_length), q);
      }
      continue;
    }
    out.put('=');
    if (is_pt_string(value_word)) {
      // A text value is quoted straight from the heap, however long.
      const char* text = get_string_pointer(record, value_word);
      if (!text) text = "";
      append_quoted(out, text, std::strlen(text), q);
      continue;
    }
    if (const keyword_text_s* keyword = attribute_keyword_text(token, value_word)) {
      if (needs_text_quoting(keyword->text, keyword->length, q))
        append_quoted(out, keyword->text, keyword->length, q);
      else
        append_in_default_quote(out, keyword->text, keyword->length, q);
      continue;
    }
    if (is_pt_error(value_word)) {
      // A kept refused value is written from its text, however long.
      const std::string original = refused_text(record, value_word);
      if (!original.empty()) {
        append_quoted(out, original.c_str(), original.size(), q);
        continue;
      }
    }
    char value[value_size];
    pv_to_string(record, value_word, value, sizeof value, token);
    const size_t length = std::strlen(value);
    // Other values (lists joined by spaces among them) are quoted as texts
    // where the default quote would break them.
    if (is_pt_error(value_word) || needs_text_quoting(value, length, q))
      append_quoted(out, value, length, q);
    else
      append_in_default_quote(out, value, length, q);
  }

  // The CSS slots as one style attribute.
  bool has_css = false;
  for (int i = 0; i < record->parameter_count && !has_css; ++i) {
    const sgml_parameter_s& slot = record->parameters[i];
    const uint32_t token = slot.token;
    has_css = !(slot.flags & SGML_PARAM_DELETED) && ((token & 0xF0000000u) == 0x70000000u || (token >> 24) == 0xF9u);
  }
  if (has_css) {
    // Not cleared: the writer ends its text, and clearing a megabyte per tag would cost more than the tag.
    constexpr int style_size = 0x100000;
    if (!style_text) style_text.reset(new (std::nothrow) char[style_size]);
    char* style = style_text.get();
    if (!style) return fail(ERROR_MEMORY);
    const int rc = css_declaration_to_string(record, style, style_size);
    if (rc < 0 && rc != ERROR_OVERFLOW) return fail(rc);
    if (style[0]) {
      const uint32_t style_token = (style_attribute == 0 || style_attribute == 0xF0000000u) ? 0x3000014Cu : style_attribute;
      char style_name[DTD_NAME_BUFFER] = "STYLE";
      d->token_to_attribute(style_token, style_name);
      out.put(' ');
      out.append(style_name);
      out.put('=');
      append_quoted(out, style, std::strlen(style), q);
    }
  }

  // The empty-element mark.
  const bool self_closing_kind = has_entry && !(entry.flags & 0x1000) && ((entry.flags & 0x2000) || had_slash);
  if ((record->flags & SGML_DATA_EMPTY_TAG) || ((flags & 0x1000) && self_closing_kind)) out.append(" /", 2);
  out.put('>');
  const int rc = out.finish();
  return rc < 0 ? rc : invalid;
}

int sgml_element::element_append_to_string(sgml_data_s* record, char* text, int size) {
  if (!text) return ERROR_PARAMETER;
  if (size <= 0) size = default_size;
  char scratch[8192];
  int rc = element_to_string(record, scratch, sizeof scratch);
  if (rc < 0) return rc;
  size_t used = std::strlen(text), length = std::strlen(scratch);
  if (used + length + 1 > static_cast<size_t>(size)) return ERROR_OVERFLOW;
  std::memcpy(text + used, scratch, length + 1);
  return rc;
}
