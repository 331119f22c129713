// Tags read from text into the element record (names to tokens, values
// translated) and the cleaning steps that drop erroneous, duplicate or
// out-of-context parameters; the text form is written in
// sgml_element_tag_write.cpp.
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// Longest element name, parameter name or value, in bytes, that string_to_element takes. A longer
// one ends the read with ERROR_OVERFLOW instead of being cut. Colon offsets within a name
// therefore also fit the 16-bit name_offset.
constexpr size_t max_name = 4093;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// Stops at the terminating zero without a test of its own, since zero is not a space; the text
// must be zero-terminated.
const char* skip_spaces(const char* p) {
  while (is_space(*p)) ++p;
  return p;
}

}  // namespace

// One sign is enough: a bit of 0x7000 in the DTD's flags, a listed low byte of its type, or a bit
// of 0x100100 in the type. Without a DTD the answer is false.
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
  // A refused vocabulary leaves the current DTD, the style memo and the xml mark as they were.
  if (!vocabulary || !vocabulary->is_valid_class()) return ERROR_CONDITION;
  // Styles kept under another vocabulary are not this one's.
  if (vocabulary != sgml_dtd) style_memo.reset();
  sgml_dtd = vocabulary;
  // is_xml_dtd reads sgml_dtd, so the mark is taken after the pointer is set; before that it would
  // describe the previous vocabulary.
  xml = is_xml_dtd() ? 1 : 0;
  return 0;
}

int sgml_element::clear_element(uint32_t token, int empty) {
  // The token and the flag are written after clear_data, so that clearing the record cannot undo
  // them.
  clear_data(&data);
  data.element = token;
  if (empty) data.flags |= SGML_DATA_EMPTY_TAG;
  return 0;
}

// Does what clear_element does and also forgets the place and the errors; -1 stands for no known
// place.
int sgml_element::reset(uint32_t token, int empty) {
  clear_element(token, empty);
  start_column = start_line = end_column = end_line = -1;
  reset_errors();
  return 0;
}

// Decided by the element token alone; the record's flags and parameters are not consulted.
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

// Reads one tag in a single pass: name, prefix, then parameters into slots. Null text or text
// without a leading "<" gives ERROR_EOD, and "<!" or "<?" gives ERROR_CANCEL. The record is
// cleared first and filled as reading goes, so after a later error it holds the part read so far.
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
  // The slash belongs to the looked-up name but not to the prefix. "/ix:p" has its colon at 3, so
  // the prefix is the two characters from 1, "ix", and the local name becomes "/p".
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
  // A name the DTD does not give a token for, or any name when there is no DTD, is kept as a heap
  // text in the same word.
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
      // Where the local name starts in the written name: "xlink:href" has its colon at 5 and gives
      // 6.
      name_offset = static_cast<uint16_t>(parameter_colon + 1);
      parameter = parameter.substr(parameter_colon + 1);
    }
    uint32_t attribute = 0;
    uint32_t type = 0x50000000u;
    uint32_t flags = 0;
    int index = -1;
    // An unprefixed attribute belongs to its element's vocabulary first:
    // "decimals" of an Inline XBRL fact is not the instance schema's.
    const uint32_t scope = parameter_colon != std::string::npos ? name_space : data.name_space;
    if (sgml_dtd && (index = sgml_dtd->attribute_to_token_scoped(parameter.c_str(), &attribute, scope)) >= 0 &&
        attribute) {
      // The entry's flags tell translate_value how to read the value; an unknown name keeps the
      // 0x50000000 set above.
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
      // A quoted value runs to the same quote character, so it may hold blanks, ">" and the other
      // quote. Without a closing quote it takes the rest of the text.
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
    // Null is passed for a name without "=", an empty text for one with an empty value, so the two
    // stay distinguishable.
    rc = translate_value(has_value ? value.c_str() : nullptr, &word, static_cast<int>(type), attribute);
    if (IsSevere(rc)) return rc;
    // A value translated to PV_DEFAULT takes no slot, so the parameter leaves no trace in the
    // record.
    if (word == PV_DEFAULT) continue;
    int slot = get_parameter_slot(&data);
    if (slot < 0) return slot;
    sgml_parameter_s& s = data.parameters[slot];
    s.token = attribute;
    s.value = word;
    s.name_space = name_space;
    s.name_offset = name_offset;
    // A value that fails its check does not end the read: the slot keeps the returned word and is
    // flagged, for normalize_errors or the writer to judge.
    s.flags = flags | (pv_code_of(static_cast<uint32_t>(rc)) ? SGML_PARAM_VALUE_FAILED : 0);
    if (value_kept && (s.flags & SGML_PARAM_VALUE_FAILED)) s.flags |= SGML_PARAM_VALUE_KEPT;
    // The offset just past the value, held at 0xFFFF because the slot has 16 bits for it.
    s.column = static_cast<uint16_t>(p - text > 0xFFFF ? 0xFFFF : p - text);
    s.line_offset = -1;
  }
}

// ---- Cleaning ----

int sgml_element::normalize_errors() {
  // Slots are marked, not removed, so indexes stay valid. The count covers new marks alone: a
  // second call returns 0.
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

// The two callers differ in more than the flag: checking marks SGML_PARAM_NOT_ALLOWED and stops at
// the first empty slot, while normalizing marks SGML_PARAM_DELETED and passes over empty slots.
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
    // The mask lets through tokens from 0x30000000 to 0x3000FFFF; other names and CSS slots have
    // no entry to look up here.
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

// Bits 0x1 and 0x2 choose attributes, 0x100 and 0x200 the slots with 0x7 tokens. Zero acts as 0x2
// for attributes and leaves the 0x7 slots alone.
int sgml_element::scrub_parameters(uint32_t kinds) {
  int deleted = 0;
  for (int i = 0; i < data.parameter_count; ++i) {
    sgml_parameter_s& slot = data.parameters[i];
    if (!slot.token || (slot.flags & SGML_PARAM_DELETED)) continue;
    bool drop = false;
    if ((slot.token & 0xF0000000u) == 0x30000000u && !sgml_is_heap_string(slot.token)) {
      const bool kept = slot.token == 0x30000081u || slot.token == 0x300000B1u || slot.token == 0x3000014Cu ||
                        slot.token == 0x30000151u;
      // This test comes first, so 0x3 behaves as 0x2 and still spares the four kept tokens; 0x1 by
      // itself drops them too.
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
