// Tags and their text form: reading one tag from text into the element
// record (names to tokens, values translated), writing the record back as
// tag text with the quoting and empty-element rules, and the cleaning steps
// that drop erroneous, duplicate or out-of-context parameters.
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/character_entities.h"

namespace {

constexpr size_t max_name = 4093;
constexpr int default_size = 0xFFFFF;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

const char* skip_spaces(const char* p) {
  while (is_space(*p)) ++p;
  return p;
}

}  // namespace

bool sgml_element::is_xml_dtd() const {
  if (!sgml_dtd) return false;
  if (sgml_dtd->dtd_flags & 0x7000) return true;
  switch (sgml_dtd->dtd_type & 0xFF) {
    case 2: case 6: case 7: case 80: case 96: case 128: case 144: case 160: return true;
    default: return (sgml_dtd->dtd_type & 0x100100) != 0;
  }
}

// The DTD is known by its class stamp; a pointer is never probed.
int sgml_element::set_dtd(dtd* vocabulary) {
  if (!vocabulary || !vocabulary->is_valid_class()) return ERROR_CONDITION;
  sgml_dtd = vocabulary;
  xml = is_xml_dtd() ? 1 : 0;
  return 0;
}

int sgml_element::clear_element(uint32_t token, int empty) {
  clear_data(&data);
  data.element = token;
  if (empty) data.flags |= SGML_DATA_EMPTY_TAG;
  return 0;
}

int sgml_element::reset(uint32_t token, int empty) {
  clear_element(token, empty);
  start_column = start_line = end_column = end_line = -1;
  reset_errors();
  return 0;
}

int sgml_element::is_self_contained_element(const sgml_data_s* record) {
  switch (record->element) {
    case 0x10000006u: case 0x1000000Bu: case 0x10000012u: case 0x10000038u: case 0x1000003Cu:
    case 0x1000003Du: case 0x10000045u: case 0x1000004Bu: case 0x10000056u:
      return 1;
    default:
      return 0;
  }
}

// ---- Reading ----

namespace {

// A prefix as a namespace token of the DTD, or as a heap string.
int resolve_prefix(sgml_element* e, const std::string& prefix, uint32_t* word) {
  uint32_t token = 0;
  if (e->sgml_dtd && e->sgml_dtd->namespace_to_token(prefix.c_str(), &token) >= 0) {
    *word = token;
    return 0;
  }
  return e->put_string(prefix.c_str(), word, static_cast<int>(prefix.size())) < 0 ? ERROR_OVERFLOW : 0;
}

}  // namespace

int sgml_element::string_to_element(const char* text) {
  clear_data(&data);
  data.element = 0;
  start_column = start_line = end_column = end_line = -1;
  reset_errors();
  if (!text) return ERROR_EOD;
  const char* p = skip_spaces(text);
  if (*p != '<') return ERROR_EOD;
  p = skip_spaces(p + 1);
  if (*p == '!' || *p == '?') return ERROR_CANCEL;

  // The element name and its prefix.
  const char* start = p;
  while (*p && !is_space(*p) && *p != '>') ++p;
  std::string name(start, p);
  if (name.size() > max_name) return ERROR_OVERFLOW;
  const bool closing = !name.empty() && name[0] == '/';
  size_t colon = name.find(':');
  std::string local = name;
  if (colon != std::string::npos) {
    std::string prefix = name.substr(closing ? 1 : 0, colon - (closing ? 1 : 0));
    int rc = resolve_prefix(this, prefix, &data.name_space);
    if (rc < 0) return rc;
    local = (closing ? "/" : "") + name.substr(colon + 1);
  }
  uint32_t token = 0;
  int rc = sgml_dtd ? sgml_dtd->element_to_token(local.c_str(), &token) : ERROR_EOD;
  if (IsSevere(rc)) return rc;
  if (rc >= 0 && token) {
    data.element = token;
  } else if (put_string(local.c_str(), &data.element, static_cast<int>(local.size())) < 0) {
    return ERROR_OVERFLOW;
  }

  // Parameters until the tag ends.
  while (true) {
    p = skip_spaces(p);
    if (!*p || *p == '>' || *p == '?' || *p == '/') return 0;
    start = p;
    while (*p && !is_space(*p) && *p != '=' && *p != '>') ++p;
    std::string parameter(start, p);
    if (parameter.size() > max_name) return ERROR_OVERFLOW;
    uint32_t name_space = 0;
    uint16_t name_offset = 0;
    size_t parameter_colon = parameter.find(':');
    if (parameter_colon != std::string::npos) {
      rc = resolve_prefix(this, parameter.substr(0, parameter_colon), &name_space);
      if (rc < 0) return rc;
      name_offset = static_cast<uint16_t>(parameter_colon + 1);
      parameter = parameter.substr(parameter_colon + 1);
    }
    uint32_t attribute = 0;
    uint32_t type = 0x50000000u;
    uint32_t flags = 0;
    int index = -1;
    if (sgml_dtd && sgml_dtd->attribute_to_token(parameter.c_str(), &attribute) >= 0 && attribute) {
      index = sgml_dtd->attribute_to_token(parameter.c_str(), &attribute);
      type = sgml_dtd->attributes.entries[index].flags;
    } else {
      if (put_string(parameter.c_str(), &attribute, static_cast<int>(parameter.size())) < 0) return ERROR_OVERFLOW;
      flags |= SGML_PARAM_UNKNOWN_NAME;
    }
    // The value: quoted, bare, or none.
    p = skip_spaces(p);
    std::string value;
    bool has_value = false;
    if (*p == '=') {
      has_value = true;
      p = skip_spaces(p + 1);
      if (*p == '"' || *p == '\'') {
        const char quote = *p++;
        start = p;
        while (*p && *p != quote) ++p;
        value.assign(start, p);
        if (*p) ++p;
      } else {
        start = p;
        while (*p && !is_space(*p) && *p != '>' && *p != '?' && *p != '/') ++p;
        value.assign(start, p);
      }
      if (value.size() > max_name) return ERROR_OVERFLOW;
    }
    uint32_t word = 0;
    rc = translate_value(has_value ? value.c_str() : nullptr, &word, static_cast<int>(type), attribute);
    if (IsSevere(rc)) return rc;
    if (word == PV_DEFAULT) continue;
    int slot = get_parameter_slot(&data);
    if (slot < 0) return slot;
    sgml_parameter_s& s = data.parameters[slot];
    s.token = attribute;
    s.value = word;
    s.name_space = name_space;
    s.name_offset = name_offset;
    s.flags = flags | (pv_code_of(static_cast<uint32_t>(rc)) ? SGML_PARAM_VALUE_FAILED : 0);
    s.column = static_cast<uint16_t>(p - text > 0xFFFF ? 0xFFFF : p - text);
    s.line_offset = -1;
  }
}

// ---- Writing ----

int sgml_element::string_to_cdata(const char* text, char* buffer, int size) {
  if (!text || !buffer || size <= 0) return ERROR_PARAMETER;
  const bool xml_quoting = is_xml_dtd();
  int used = 0;
  for (const char* p = text; *p; ++p) {
    const char* replacement = nullptr;
    char single[2] = {*p, 0};
    if (*p == '"') {
      replacement = "&quot;";
    } else if (*p == '\'') {
      replacement = "&apos;";
    } else if (xml_quoting && *p == '<') {
      replacement = "&lt;";
    } else if (xml_quoting && *p == '>') {
      replacement = "&gt;";
    } else if (xml_quoting && *p == '&') {
      char16_t unit = 0;
      int length = 0;
      replacement = character_entities::entity_to_wchar(p, &unit, 0, &length) >= 0 && length > 0 ? single : "&amp;";
    } else {
      replacement = single;
    }
    const int length = static_cast<int>(std::strlen(replacement));
    if (used + length + 1 > size) {
      buffer[used] = 0;
      return ERROR_OVERFLOW;
    }
    std::memcpy(buffer + used, replacement, length);
    used += length;
  }
  buffer[used] = 0;
  return 0;
}

namespace {

// Quotes a text value by the writing rules; the default quote may be none.
std::string quote_text(sgml_element* e, const std::string& value, char default_quote, char dtd_quote, bool xml_quoting) {
  auto escaped = [&]() {
    std::string out(value.size() * 6 + 1, '\0');
    e->string_to_cdata(value.c_str(), out.data(), static_cast<int>(out.size()));
    return std::string(out.c_str());
  };
  if (xml_quoting) {
    bool special = value.find_first_of("\"'&<>") != std::string::npos;
    return "\"" + (special ? escaped() : value) + "\"";
  }
  int singles = 0, doubles = 0, specials = 0;
  for (char c : value) {
    unsigned char u = static_cast<unsigned char>(c);
    if (c == '\'') {
      ++singles;
    } else if (c == '"') {
      ++doubles;
    } else if (!((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || c == '-' ||
                 c == '.' || c == ':' || c == '_')) {
      ++specials;
    }
  }
  std::string body = value;
  char quote = default_quote;
  if (doubles && !singles) {
    quote = '\'';
  } else if (singles && !doubles) {
    quote = '"';
  } else if (singles && doubles) {
    body = escaped();
    quote = '"';
  }
  // An empty value needs quotes too, or it would read as a flag.
  if (!quote && (specials || value.empty())) quote = dtd_quote;
  return quote ? std::string(1, quote) + body + quote : body;
}

}  // namespace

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
  const char dtd_quote = (flags & 0x200) ? '\'' : '"';
  const char default_quote = (flags & 0x100) ? 0 : dtd_quote;
  const bool xml_quoting = is_xml_dtd();
  int invalid = 0;
  std::string out = "<";

  // Element name and prefix.
  std::string name;
  token_entry_s entry{};
  bool has_entry = false;
  if (sgml_is_heap_string(record->element)) {
    const char* text = get_string_pointer(record, record->element);
    if (text) name = text;
  } else if (record->element) {
    char text[DTD_NAME_BUFFER];
    if (d->token_to_element(record->element, text) >= 0) name = text;
    has_entry = d->element_get_entry(record->element, &entry) >= 0;
  }
  if (name.empty()) {
    name = "!invalid";
    invalid = 1;
  }
  std::string prefix;
  uint32_t prefix_token = 0;
  if (sgml_is_heap_string(record->name_space)) {
    const char* text = get_string_pointer(record, record->name_space);
    if (text) prefix = text;
  } else if (has_entry && entry.name_space) {
    if (entry.name_space != default_name_space) prefix_token = entry.name_space;
  } else if (record->name_space && record->name_space != default_name_space) {
    prefix_token = record->name_space;
  } else if (element_name_space && element_name_space != default_name_space) {
    prefix_token = element_name_space;
  }
  if (prefix_token) {
    char text[DTD_NAME_BUFFER];
    if (d->token_to_namespace(prefix_token, text) >= 0) {
      prefix = text;
    } else {
      prefix = "!invalid";
      invalid = invalid ? 2 : 1;
    }
  }
  if (name[0] == '/') {
    out += "/";
    if (!prefix.empty()) out += prefix + ":";
    out += name.substr(1);
  } else {
    if (!prefix.empty()) out += prefix + ":";
    out += name;
  }

  // Parameters in slot order.
  bool had_slash = false;
  const uint32_t unknown_mask = (element_flags & 0x1000) ? 0x3FF : 0x3FB;
  for (int i = 0; i < record->parameter_count; ++i) {
    const sgml_parameter_s& slot = record->parameters[i];
    if (!slot.token || (slot.flags & SGML_PARAM_DELETED)) continue;
    if (slot.token == SGML_EMPTY_TAG_MARKER) {
      had_slash = true;
      continue;
    }
    const bool heap_name = sgml_is_heap_string(slot.token);
    const bool attribute = (slot.token & 0xF0000000u) == 0x30000000u && !heap_name;
    if (attribute ? (slot.flags & SGML_PARAM_ERROR_BITS) != 0 : !heap_name || (slot.flags & unknown_mask) != 0) continue;

    out += (slot.flags & SGML_PARAM_NEW_LINE) ? "\r" + std::string(slot.column > 254 ? 254 : slot.column, ' ') : " ";
    std::string parameter;
    if (heap_name) {
      const char* text = get_string_pointer(record, slot.token);
      parameter = text ? text : "";
    } else if ((slot.token & 0xFFFFFF00u) == 0x3000C100u) {
      static const char* const pseudo[] = {"", "encoding", "standalone", "version", "xmlns"};
      uint32_t n = slot.token & 0xFF;
      parameter = n <= 4 ? pseudo[n] : "";
    } else {
      char text[DTD_NAME_BUFFER];
      int rc = d->token_to_attribute(slot.token, text);
      if (rc < 0) {
        buffer[0] = 0;
        return rc;
      }
      parameter = text;
    }
    // The parameter's prefix.
    std::string parameter_prefix;
    uint32_t namespace_token = 0;
    if (sgml_is_heap_string(slot.name_space)) {
      const char* text = get_string_pointer(record, slot.name_space);
      if (text) parameter_prefix = text;
    } else if (slot.name_space) {
      namespace_token = slot.name_space;
    } else if (!heap_name) {
      token_entry_s attribute_entry{};
      if (d->attribute_get_entry(slot.token, &attribute_entry) >= 0) namespace_token = attribute_entry.name_space;
    }
    if (namespace_token && namespace_token != (has_entry ? entry.name_space : 0) && namespace_token != default_name_space) {
      char text[DTD_NAME_BUFFER];
      int rc = d->token_to_namespace(namespace_token, text);
      if (rc < 0) {
        buffer[0] = 0;
        return rc;
      }
      parameter_prefix = text;
    }
    if (!parameter_prefix.empty()) out += parameter_prefix + ":";
    out += parameter;

    // The value.
    if ((slot.value & 0xF8000000u) == 0x58000000u) {
      if (flags & 0x1000) out += "=" + (default_quote ? std::string(1, default_quote) : "") + parameter +
                                 (default_quote ? std::string(1, default_quote) : "");
      continue;
    }
    char value[4096];
    pv_to_string(record, slot.value, value, sizeof value, slot.token);
    out += "=";
    if (is_pt_string(slot.value) || is_pt_error(slot.value)) {
      out += quote_text(this, value, default_quote, dtd_quote, xml_quoting);
    } else if (default_quote) {
      out += std::string(1, default_quote) + value + default_quote;
    } else {
      out += value;
    }
  }

  // The CSS slots as one style attribute.
  bool has_css = false;
  for (int i = 0; i < record->parameter_count && !has_css; ++i) {
    const sgml_parameter_s& slot = record->parameters[i];
    has_css = !(slot.flags & SGML_PARAM_DELETED) &&
              ((slot.token & 0xF0000000u) == 0x70000000u || (slot.token >> 24) == 0xF9u);
  }
  if (has_css) {
    // Not cleared: the writer ends its text, and clearing a megabyte per tag would cost more than the tag.
    constexpr int style_size = 0x100000;
    if (!style_text) style_text.reset(new (std::nothrow) char[style_size]);
    char* style = style_text.get();
    if (!style) {
      buffer[0] = 0;
      return ERROR_MEMORY;
    }
    int rc = css_declaration_to_string(record, style, style_size);
    if (rc < 0 && rc != ERROR_OVERFLOW) {
      buffer[0] = 0;
      return rc;
    }
    if (style[0]) {
      const uint32_t style_token = (style_attribute == 0 || style_attribute == 0xF0000000u) ? 0x3000014Cu : style_attribute;
      char style_name[DTD_NAME_BUFFER] = "STYLE";
      d->token_to_attribute(style_token, style_name);
      out += std::string(" ") + style_name + "=" + quote_text(this, style, default_quote, dtd_quote, xml_quoting);
    }
  }

  // The empty-element mark.
  const bool self_closing_kind = has_entry && !(entry.flags & 0x1000) && ((entry.flags & 0x2000) || had_slash);
  if ((record->flags & SGML_DATA_EMPTY_TAG) || ((flags & 0x1000) && self_closing_kind)) out += " /";
  out += ">";

  if (static_cast<int>(out.size()) >= size) {
    std::memcpy(buffer, out.data(), size - 1);
    buffer[size - 1] = 0;
    return ERROR_OVERFLOW;
  }
  std::memcpy(buffer, out.c_str(), out.size() + 1);
  return invalid;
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

// ---- Cleaning ----

int sgml_element::normalize_errors() {
  int deleted = 0;
  for (int i = 0; i < data.parameter_count; ++i) {
    sgml_parameter_s& slot = data.parameters[i];
    if (!slot.token) break;
    if ((slot.flags & 0xF) && !(slot.flags & SGML_PARAM_DELETED)) {
      slot.flags |= SGML_PARAM_DELETED;
      ++deleted;
    }
  }
  return deleted;
}

namespace {

int attribute_context(sgml_element* e, bool delete_them) {
  dtd_context_s context{};
  if (!e->sgml_dtd || e->sgml_dtd->eal_find_first_entry(&context, e->data.element, nullptr) < 0) return ERROR_EOD;
  int marked = 0;
  for (int i = 0; i < e->data.parameter_count; ++i) {
    sgml_parameter_s& slot = e->data.parameters[i];
    if (!slot.token) {
      if (delete_them) continue;
      break;
    }
    if ((slot.flags & SGML_PARAM_DELETED) || (slot.token & 0xFFFF0000u) != 0x30000000u) continue;
    uint32_t value = 0;
    if (e->sgml_dtd->eal_find_entry(&context, e->data.element, slot.token, &value) >= 0) continue;
    slot.flags |= delete_them ? SGML_PARAM_DELETED : SGML_PARAM_NOT_ALLOWED;
    ++marked;
  }
  return marked;
}

}  // namespace

int sgml_element::check_attribute_context() { return attribute_context(this, false); }
int sgml_element::normalize_attribute_context() { return attribute_context(this, true); }

int sgml_element::scrub_parameters(uint32_t kinds) {
  int deleted = 0;
  for (int i = 0; i < data.parameter_count; ++i) {
    sgml_parameter_s& slot = data.parameters[i];
    if (!slot.token || (slot.flags & SGML_PARAM_DELETED)) continue;
    bool drop = false;
    if ((slot.token & 0xF0000000u) == 0x30000000u && !sgml_is_heap_string(slot.token)) {
      const bool kept = slot.token == 0x30000081u || slot.token == 0x300000B1u || slot.token == 0x3000014Cu ||
                        slot.token == 0x30000151u;
      if (kinds == 0 || (kinds & 0x2)) {
        drop = !kept;
      } else if (kinds & 0x1) {
        drop = true;
      }
    } else if ((slot.token & 0xF0000000u) == 0x70000000u) {
      drop = (kinds & 0x100) || ((kinds & 0x200) && slot.token >= 0x7000013Au);
    }
    if (drop) {
      slot.flags |= SGML_PARAM_DELETED;
      ++deleted;
    }
  }
  return deleted;
}
