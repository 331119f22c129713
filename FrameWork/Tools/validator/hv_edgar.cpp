// The validator's EDGAR rules: the element sets of EDGAR HTML and Inline
// XBRL, prohibited attributes and active-content words, printable attribute
// text, and the revision tags R and /R (checked in every mode).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/strings/xstring_shorten.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "FrameWork/Tools/validator/hv_edgar_lists.h"
#include "FrameWork/Tools/validator/hv_messages.h"
#include "FrameWork/Tools/validator/hv_state.h"

namespace {

// Checks elements, attributes and attribute values against the EDGAR name and word lists, and
// pairs the revision markers R and /R. The small helpers compare text without regard to ASCII
// case; the member methods build on them and add findings to a slot, to the element or at a stored
// position. The value 7 in hv->dtd_mode switches between the two rule sets. The attribute methods
// each judge one slot, while hv_check_element_edgar goes over the whole element in a fixed order
// of steps. Revision pairing lives in hv across calls, with separate open positions for real tags
// and for markers written as entity text.
constexpr uint32_t HV_EDGAR_SLASH_MARKER = 0x30000002u;
// A bit of run_flags; while it is set, a missing space before the slash is not reported.
constexpr uint32_t HV_EDGAR_FORCED_XHTML = 0x4000000u;

char hv_edgar_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool hv_edgar_same(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (hv_edgar_lower(*a) != hv_edgar_lower(*b)) return false;
  // The loop stops at the shorter text, so this is true only when both have ended: "START" and
  // "STARTS" differ here.
  return *a == *b;
}

bool hv_edgar_in(const char* const* list, const char* name) {
  for (; *list; ++list)
    if (hv_edgar_same(*list, name)) return true;
  return false;
}

// The first word of the list found in the text (any case), or null.
const char* hv_edgar_find_word(const char* const* list, const char* text) {
  // The order of the list decides the result, not the position in the text. The match is on any
  // run of characters, so "ftp" is also found inside "sftp".
  for (; *list; ++list) {
    const size_t n = std::strlen(*list);
    for (const char* c = text; *c; ++c) {
      size_t i = 0;
      while (i < n && c[i] && hv_edgar_lower(c[i]) == hv_edgar_lower((*list)[i])) ++i;
      if (i == n) return *list;
    }
  }
  return nullptr;
}

}  // namespace

int html_tools::hv_is_edgar_element(uint32_t token) {
  char name[256] = "";
  // A token that has no name in the running DTD counts as not being an EDGAR element.
  if (hv->run_dtd->token_to_element(token, name) < 0) return 0;
  return hv_edgar_in(hv->dtd_mode == 7 ? hv_edgar_lists::ixbrl_elements : hv_edgar_lists::edgar_html_elements, name)
             ? 1
             : 0;
}

int html_tools::hv_is_edgar_prohibited_attribute(const char* name) {
  // Mode 7 answers 0 here for any name; its own attribute list is consulted in
  // hv_edgar_attribute_allowed.
  if (hv->dtd_mode == 7 || name == nullptr) return 0;
  return hv_edgar_in(hv_edgar_lists::prohibited_attribute_names, name) ? 1 : 0;
}

int html_tools::hv_is_edgar_prohibited_value(const char* value) {
  if (hv->dtd_mode == 7 || value == nullptr) return 0;
  for (int i = 0; hv_edgar_lists::prohibited_anchor_words[i]; ++i) {
    // A list of one word at a time is searched so that the index of the match is known. The added
    // bit keeps index 0 apart from "not found": "ftp" gives 0x10000 and "mailto" 0x10001, and
    // hv_edgar_anchor_value masks with 0xFFFF to get the index back.
    const char* one[2] = {hv_edgar_lists::prohibited_anchor_words[i], nullptr};
    if (hv_edgar_find_word(one, value) != nullptr) return i | 0x10000;
  }
  return 0;
}

// An attribute the DTD does not define, by its name.
int html_tools::hv_edgar_attribute_by_name(int slot, const char* name) {
  if (!hv_is_edgar_prohibited_attribute(name)) return 0;
  // The slot's earlier errors go before the prohibition is added; in the other order the new
  // finding would be deleted as well.
  parser.element.delete_errors(slot);
  return hv_slot_error(slot, 5, HV_MSG_PROHIBITED_ATTRIBUTE, name, hv_mode_text());
}

// A prohibited word in an anchor's value: 1 when found (the slot is done).
int html_tools::hv_edgar_anchor_value(int slot) {
  sgml_data_s& data = parser.element.data;
  const char* text = sgml_data::get_string_pointer(&data, data.parameters[slot].value);
  if (text == nullptr) return 0;
  const int found = hv_is_edgar_prohibited_value(text);
  if (found == 0) return 0;
  parser.element.delete_errors(slot);
  const int rc =
      hv_slot_error(slot, 5, HV_MSG_PROHIBITED_TEXT, hv_edgar_lists::prohibited_anchor_words[found & 0xFFFF],
                     hv_mode_text());
  // A negative result of the report is passed on, so callers must tell three cases apart: below
  // zero, 0 for no word, 1 for a word reported.
  return rc < 0 ? rc : 1;
}

// An attribute the element does not allow.
int html_tools::hv_edgar_attribute_not_allowed(int slot, const char* name) {
  hv_run_s& s = *hv;
  const bool ixbrl = s.dtd_mode == 7;
  const uint32_t token = parser.element.data.parameters[slot].token;
  // The test for zero keeps an element token of 0 from matching an LI token that is not set.
  const bool start_on_li = s.tokens.li != 0 && parser.element.data.element == s.tokens.li && hv_edgar_same(name, "START");
  if (ixbrl || (hv_is_edgar_prohibited_attribute(name) && !start_on_li) ||
      (!ixbrl && sgml_code::is_event_attribute(token)))
    return hv_slot_error(slot, 5, HV_MSG_PROHIBITED_ATTRIBUTE, name, hv_mode_text());
  // The names in this list are also in prohibited_attribute_names, so outside mode 7 the one case
  // that still gets here with a match is START on LI. It is reported as undefined with severity 5;
  // an unlisted name gets severity 4.
  const bool fatal = hv_edgar_in(hv_edgar_lists::edgar_html_prohibited_attributes, name);
  return hv_slot_error(slot, fatal ? 5 : 4, HV_MSG_ATTRIBUTE_UNDEFINED, name);
}

// An attribute the element allows: 1 when a prohibition was given.
int html_tools::hv_edgar_attribute_allowed(int slot, const char* name) {
  hv_run_s& s = *hv;
  const uint32_t element = parser.element.data.element;
  if (s.dtd_mode == 7) {
    if (!hv_edgar_in(hv_edgar_lists::ixbrl_prohibited_attributes, name)) return 0;
  } else {
    if (!hv_edgar_in(hv_edgar_lists::edgar_html_prohibited_attributes, name)) return 0;
    // START on OL or LI returns 1 with no finding added, so a result of 1 means that the name is
    // settled, not that an error exists.
    if (hv_edgar_same(name, "START") && element != 0 && (element == s.tokens.ol || element == s.tokens.li)) return 1;
  }
  const int rc = hv_slot_error(slot, 5, HV_MSG_PROHIBITED_ATTRIBUTE, name, hv_mode_text());
  return rc < 0 ? rc : 1;
}

// Runs the element checks in numbered order and returns 1 as soon as an element-level step
// reports. Findings on the text of values in step 2 do not change the result, and the later steps
// still run after them. The slash step comes before the tests of the token's kind, so it also
// applies to tokens that the rest of the method leaves alone.
int html_tools::hv_check_element_edgar() {
  hv_run_s& s = *hv;
  sgml_element& e = parser.element;
  sgml_data_s& data = e.data;
  const uint32_t token = data.element;
  const bool ixbrl = s.dtd_mode == 7;
  char element[256];
  hv_token_to_element(token, element);
  const char* bare = element[0] == '/' ? element + 1 : element;
  const int count = data.parameter_count;
  // 1. The slash needs a space before it.
  if (!(s.run_flags & HV_EDGAR_FORCED_XHTML) && !ixbrl && (data.flags & SGML_DATA_EMPTY_TAG) && count > 0 &&
      data.parameters[count - 1].token == HV_EDGAR_SLASH_MARKER &&
      (data.parameters[count - 1].flags & SGML_PARAM_NO_SPACE_BEFORE_SLASH)) {
    hv_se_add_error(5, HV_MSG_SPACE_BEFORE_SLASH, bare);
    return 1;
  }
  if ((token & TOKEN_KIND_MASK) != TOKEN_KIND_ELEMENT) return 0;
  if (sgml_code::is_field(token)) return 0;
  // 2. The text of values.
  const bool prefixed = data.name_space != 0 || std::strchr(bare, ':') != nullptr;
  char name[512];
  for (int i = 0; i < count; ++i) {
    const sgml_parameter_s& p = data.parameters[i];
    // The slash marker takes a parameter slot of its own without being an attribute, so the walk
    // ends there.
    if (p.token == HV_EDGAR_SLASH_MARKER) break;
    if (p.flags & SGML_PARAM_DELETED) continue;
    if (!sgml_element::is_pt_string(p.value)) continue;
    const char* text = sgml_data::get_string_pointer(&data, p.value);
    if (text == nullptr) continue;
    hv_slot_name(i, name, sizeof name);
    // The exemption covers the printable-character test alone; the count of angle brackets below
    // is still made for these attributes.
    const bool exempt = p.token == s.tokens.content || p.token == s.tokens.href || p.token == s.tokens.src ||
                        p.token == TOKEN_XML_XMLNS || p.name_space != 0;
    if (!exempt && !prefixed) {
      // Bytes are read as unsigned, since a plain char may be negative above 127 and would then
      // look like a control character.
      for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
        // The accepted range is space to tilde, so a tab (9) or a line feed (10) inside a value is
        // reported too.
        if (*c >= 32 && *c <= 126) continue;
        // In a UTF-8 document a character of several bytes is named whole:
        // itself and its code point.
        uint32_t value = *c;
        const int length = *c > 126 && s.utf8 ? hv_utf8_sequence(c, &value) : 0;
        if (length > 1) {
          const char* loaded = support::load_module_string(instance(), HV_MSG_ATTRIBUTE_CHARACTER);
          const std::string format = loaded != nullptr ? loaded : "";
          const size_t at = format.find("%c");
          if (at == std::string::npos) break;
          // "%c" takes a single byte, so the whole character is spliced into the format first and
          // the arguments left are the code point and the two names. The bytes of a multi-byte
          // UTF-8 character are all 0x80 or higher, so none of them can act as a "%".
          const std::string whole = format.substr(0, at) + std::string(reinterpret_cast<const char*>(c), length) +
                                    format.substr(at + 2);
          char message[2048];
          std::snprintf(message, sizeof message, whole.c_str(), static_cast<int>(value), name, bare);
          sgml_error_s entry{};
          hv_slot_place(p, parser.parse.item_start_y, i, &entry);
          entry.code = HV_MSG_ATTRIBUTE_CHARACTER;
          entry.severity = 5;
          hv_se_add_error(&entry, message);
        } else {
          // A control character is shown as "?" beside its number: a tab gives "?" and 9, while a
          // byte 233 outside UTF-8 is shown as itself with 233.
          hv_slot_error(i, 5, HV_MSG_ATTRIBUTE_CHARACTER, *c < 32 ? '?' : static_cast<int>(*c), static_cast<int>(*c),
                        name, bare);
        }
        // The first unprintable character ends the scan, which leaves at most one such finding per
        // value.
        break;
      }
    }
    int less = 0, greater = 0;
    // Two "<" and one ">" are taken as a tag: "<b>x</b>" counts 2 and 2 and gets severity 5. "a<b"
    // counts 1 and 0, which is severity 3, or 5 in mode 7. "a>b" is severity 3 in both modes.
    for (const char* c = text; *c; ++c) less += *c == '<', greater += *c == '>';
    char shown[132];
    xString::trail_off(text, shown, 129);
    if (less >= 2 && greater >= 1)
      hv_slot_error(i, 5, HV_MSG_TAG_IN_VALUE, shown);
    else if (less > 0)
      hv_slot_error(i, ixbrl ? 5 : 3, ixbrl ? HV_MSG_TAG_IN_VALUE : HV_MSG_TAG_CHARACTER_IN_VALUE, shown);
    else if (greater > 0)
      hv_slot_error(i, 3, HV_MSG_TAG_CHARACTER_IN_VALUE, shown);
  }
  // 3. Anchors.
  if (token == s.tokens.a) {
    char value[4096] = "";
    // NAME is tested before HREF and the first hit returns, so an anchor with active words in both
    // gets one element finding.
    if (s.tokens.name != 0 && e.get_parameter(s.tokens.name, value, sizeof value - 1) >= 0 &&
        hv_edgar_find_word(hv_edgar_lists::anchor_active_words, value) != nullptr) {
      char shown[68];
      xString::trail_off(value, shown, 65);
      hv_se_add_error(5, HV_MSG_ANCHOR_NAME_ACTIVE, shown);
      return 1;
    }
    if (s.tokens.href != 0 && e.get_parameter(s.tokens.href, value, sizeof value - 1) >= 0 &&
        hv_edgar_find_word(hv_edgar_lists::anchor_active_words, value) != nullptr) {
      hv_se_add_error(5, HV_MSG_REFERENCE_ACTIVE, value);
      return 1;
    }
    // Anchors leave here, since the remaining steps concern other elements.
    return 0;
  }
  // 4. BR under iXBRL rules.
  if (ixbrl && std::strcmp(bare, "BR") == 0 && count > 0 && data.parameters[0].token != HV_EDGAR_SLASH_MARKER) {
    char shown[68];
    xString::trail_off(item_text, shown, 65);
    hv_se_add_error(5, HV_MSG_BR_PARAMETERS, shown);
    return 1;
  }
  // 5. Images.
  if (token == s.tokens.img) {
    const bool empty_form = (data.flags & SGML_DATA_EMPTY_TAG) != 0;
    // When none of these conditions holds, the IMG has the empty form in a run that does not
    // accept it, and it is refused without a look at its attributes.
    if ((s.run_flags & HV_RUN_XBRL_FACT) || s.options.xml_conventions || !empty_form) {
      bool any = false;
      for (int i = 0; i < count; ++i) {
        const sgml_parameter_s& p = data.parameters[i];
        if (p.token == HV_EDGAR_SLASH_MARKER) break;
        // A value the DTD refused holds its message, not the attribute's text.
        if (!sgml_element::is_pt_string(p.value)) continue;
        const char* text = sgml_data::get_string_pointer(&data, p.value);
        if (text == nullptr || hv_edgar_find_word(hv_edgar_lists::image_active_words, text) == nullptr) continue;
        hv_slot_error(i, 5, HV_MSG_IMAGE_ACTIVE, text);
        // The loop goes on after a hit, so every slot with an active word gets its own finding.
        any = true;
      }
      return any ? 1 : 0;
    }
    hv_se_add_error(5, HV_MSG_EMPTY_FORM_NOT_ALLOWED, "IMG /");
    return 1;
  }
  // 6. BODY backgrounds (the texts are spelled so).
  if (token == s.tokens.body && !ixbrl) {
    // The value fetched is not used; a successful fetch is enough to show that the attribute is
    // present.
    uint32_t word = 0;
    if (s.tokens.background_color != 0 && e.get_parameter(s.tokens.background_color, &word) >= 0) {
      hv_se_add_error(5, HV_MSG_PROHIBITED_ATTRIBUTE, "backgound-color", hv_mode_text());
      return 1;
    }
    if (s.tokens.background_image != 0 && e.get_parameter(s.tokens.background_image, &word) >= 0) {
      hv_se_add_error(5, HV_MSG_PROHIBITED_ATTRIBUTE, "backgound-image", hv_mode_text());
      return 1;
    }
  }
  return 0;
}

// ---- Revision tags ----

int html_tools::hv_edgar_revision_as_tag() {
  hv_run_s& s = *hv;
  parser.element.reset_errors();
  s.finding_column = parser.parse.item_start_x, s.finding_line = parser.parse.item_start_y;
  s.revision_kinds |= 2;
  const bool closing = (parser.element.data.element & TOKEN_KIND_MASK) == TOKEN_KIND_CLOSING;
  if (!closing) {
    if (s.revision_tag_line >= 0) {
      const int column = s.finding_column, line = s.finding_line;
      s.finding_column = s.revision_tag_column, s.finding_line = s.revision_tag_line;
      hv_se_add_error(4, HV_MSG_REVISION_NOT_CLOSED, line + 1);
      s.finding_column = column, s.finding_line = line;
    }
    s.revision_tag_column = parser.parse.item_start_x, s.revision_tag_line = parser.parse.item_start_y;
  } else {
    if (s.revision_tag_line < 0) hv_se_add_error(4, HV_MSG_REVISION_NO_OPEN);
    s.revision_tag_line = s.revision_tag_column = -1;
  }
  return 1;
}

// ---- Revision markers written as entity text ----

namespace {

// The item fields the pass reads, kept over peeks ahead.
struct hv_edgar_item_s {
  int start_x, start_y, end_x, end_y, length, type;
};

}  // namespace

// Recognises a marker such as "&ltR&gt" by reading up to two items past the current entity. It
// returns 1 with the parser just after the marker, or 0 with position and item fields restored, so
// that the caller can treat the entity as ordinary text. Findings are added only once the whole
// marker has matched.
int html_tools::hv_edgar_revision_as_text() {
  hv_run_s& s = *hv;
  sgml_parse& parse = parser.parse;
  // 1. "&lt", "&lt;" or "&ltr" (the marker letter read into the entity).
  const char* entity = item_text;
  bool letter = false;
  if (std::strcmp(entity, "&lt") == 0 || std::strcmp(entity, "&lt;") == 0) {
    letter = false;
  } else if (std::strlen(entity) == 4 && hv_edgar_same(entity, "&ltr")) {
    letter = true;
  } else {
    return 0;
  }
  // A copy is kept because the test for ";" comes after all the reading ahead.
  const std::string opening = entity;
  // The items read ahead go to a scratch buffer of this call; the tokenizer
  // must not be left pointing into it, since the pass (and the DTD's text
  // hook) reads the current item through it again.
  struct hv_edgar_buffer_back {
    sgml_parse& parse;
    char* buffer;
    ~hv_edgar_buffer_back() { parse.item_buffer = buffer; }
  } const keep_buffer{parse, parse.item_buffer};
  // 2. Where this item ends, and the items that follow.
  const hv_edgar_item_s item{parse.item_start_x, parse.item_start_y, parse.item_end_x,
                             parse.item_end_y,   parse.item_length,  parse.item_type};
  sgml_parse_state_s after{};
  parse.save_position(&after);
  auto back = [&]() {
    parse.restore_position(&after);
    // The item fields are put back after the position, because the reads ahead have overwritten
    // them with those of later items.
    parse.item_start_x = item.start_x, parse.item_start_y = item.start_y;
    parse.item_end_x = item.end_x, parse.item_end_y = item.end_y;
    parse.item_length = item.length, parse.item_type = item.type;
  };
  std::vector<char> scratch(4096);
  const int size = static_cast<int>(scratch.size()) - 1;
  // With "&ltr" the name is already complete and the next item must be the closing text; otherwise
  // one more item is read for the name.
  std::string name = letter ? "r" : "";
  if (!letter) {
    if (parse.next_item(scratch.data(), size) != 0 || parse.item_type == SPI_TYPE_TAG ||
        parse.item_type == SPI_TYPE_SPACE) {
      back();
      return 0;
    }
    name = scratch.data();
  }
  if (parse.next_item(scratch.data(), size) != 0 || parse.item_type == SPI_TYPE_SPACE ||
      parse.item_type == SPI_TYPE_TAG) {
    back();
    return 0;
  }
  // 3. The marker name and its closing text.
  std::string closing = scratch.data();
  // Saved now, since the placement scan may move the item fields on.
  const int closing_x = parse.item_start_x, closing_y = parse.item_start_y;
  const bool is_close = hv_edgar_same(name.c_str(), "/r");
  if (!(hv_edgar_same(name.c_str(), "r") || is_close) || closing.size() < 3 ||
      !hv_edgar_same(closing.substr(0, 3).c_str(), "&gt")) {
    back();
    return 0;
  }
  if (closing.size() > 3 && closing != "&gt;") {
    // Text follows the "&gt" in the same item: reading goes on after it.
    parse.set_parse_position(closing_x + 3, closing_y);
    // Cut to the marker's own part, so that a ";" later in the same item, as in "&gtword;", is not
    // taken for the full entity form.
    closing = "&gt";
  }
  sgml_parse_state_s marker_end{};
  // Taken after any repositioning, so that the placement scan can return to the first character
  // behind the marker.
  parse.save_position(&marker_end);
  // 6 (read ahead first). Placement in text: the rest of the line.
  bool in_text = false;
  if (s.in_text && !s.space_seen) {
    const int line = item.start_y;
    while (true) {
      const int rc = parse.next_item(scratch.data(), size);
      if (rc != 0) break;
      // Only text on the marker's own line counts as following it.
      if (parse.item_start_y > line) break;
      if (parse.item_type == SPI_TYPE_SPACE) continue;
      if (parse.item_type == SPI_TYPE_TAG) {
        const uint32_t t = parser.element.data.element;
        // The kind is changed to that of an opening tag, so </P> ends the scan just as <P> does.
        // Tags other than these four, such as <B>, are passed over.
        const uint32_t open = (t & ~TOKEN_KIND_MASK) | TOKEN_KIND_ELEMENT;
        if (open != 0 && (open == s.tokens.p || open == s.tokens.td || open == s.tokens.th || open == s.tokens.div))
          break;
        continue;
      }
      in_text = true;
      break;
    }
    parse.restore_position(&marker_end);
  }
  // 4. The marker's findings stand at its start.
  parser.element.reset_errors();
  s.finding_column = item.start_x, s.finding_line = item.start_y;
  s.finding_end_column = s.finding_end_line = -1;
  // 5. The full entity form is wrong; the pass reads on from the entity.
  if (opening.find(';') != std::string::npos || closing.find(';') != std::string::npos) {
    // The position is restored before the report and 0 is returned, so "&lt;R&gt;" gets this
    // finding but takes no part in pairing.
    back();
    hv_se_add_error(4, HV_MSG_REVISION_FULL_ENTITY);
    return 0;
  }
  if (in_text) hv_se_add_error(4, HV_MSG_REVISION_IN_TEXT);
  // 7. Pairing.
  s.revision_kinds |= 1;
  if (is_close) {
    if (s.revision_text_line < 0) hv_se_add_error(4, HV_MSG_REVISION_NO_OPEN);
    s.revision_text_line = s.revision_text_column = -1;
  } else {
    // Works as for tags but on its own pair of fields, so a marker in text does not close an R
    // opened as a tag.
    if (s.revision_text_line >= 0) {
      s.finding_column = s.revision_text_column, s.finding_line = s.revision_text_line;
      hv_se_add_error(4, HV_MSG_REVISION_NOT_CLOSED, item.start_y + 1);
      s.finding_column = item.start_x, s.finding_line = item.start_y;
    }
    s.revision_text_column = item.start_x, s.revision_text_line = item.start_y;
  }
  return 1;
}
