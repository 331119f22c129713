// The clean-up converter's pruning of one element record's parameters:
// what Excel cells, Office "mso-" properties and scripts leave behind, and
// the options applied to the CSS of a block or table cell. Nothing here
// writes output; a parameter is removed by marking its slot deleted.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/Font/substitution/font_sub_table.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/Support/ui/font.h"
#include "FrameWork/Translate/exchange/hth_capture_detail.h"
#include "FrameWork/Translate/exchange/html_to_html.h"

namespace {

using hth_detail::hth_equal_nc;

// The top four bits of a slot's token tell its kind: 0x700001F5 & 0xF0000000 gives 0x70000000, a
// CSS property of the DTD.
constexpr uint32_t HTH_CSS_KIND = 0x70000000u;
constexpr uint32_t HTH_ATTRIBUTE_KIND = 0x30000000u;

// Property names of the Excel cell rules, lower case.
const char* const hth_excel_kept[] = {
    "azimuth", "background-attachment", "background-color", "background-image", "background-position",
    "background-repeat", "border-bottom-color", "border-bottom-width", "border-collapse", "border-left-color",
    "border-left-width", "border-right-color", "border-right-width", "border-spacing", "border-top-color",
    "border-top-width", "bottom", "caption-side", "clear", "clip", "content", "counter-increment", "counter-reset",
    "cue", "cue-after", "cue-before", "cursor", "direction", "elevation", "empty-cells", "float", "font-size-adjust",
    "font-stretch", "height", "left", "letter-spacing", "line-height", "list-style-image", "list-style-position",
    "list-style-type", "margin-bottom", "margin-left", "margin-right", "margin-top", "marker-offset", "marks",
    "max-height", "max-width", "min-height", "min-width", "orphans", "outline", "outline-color", "outline-style",
    "outline-width", "overflow", "page", "size", "table-layout", "text-align", "text-indent", "text-shadow", "top",
    "unicode-bidi", "vertical-align", "visibility", "voice-family", "volume", "width", "text-underline-style",
    nullptr};
// These stay in an Excel cell unless their value word is 0x38000001.
const char* const hth_excel_none_deleted[] = {"border-bottom-style", "border-left-style", "border-right-style",
                                              "border-top-style",    "font-style",        "font-variant",
                                              nullptr};
const char* const hth_padding_names[] = {"padding-bottom", "padding-left", "padding-right", "padding-top", nullptr};
// Read by the last branch of optimize_css_parameters. "table-layout" is also in hth_excel_kept, so
// it survives the Excel pass and goes in the optimizing pass that follows it.
const char* const hth_always_dropped[] = {"page-break-inside", "page-break-before", "page-break-after",
                                          "table-layout",      "tab-stops",         "text-justify",
                                          "text-autospace",    nullptr};

// The comparison is exact, so the name must already be lower case, as hth_slot_reader::name
// delivers it. A list without its closing nullptr would be read past its end.
bool hth_in_list(const char* name, const char* const* list) {
  for (; *list; ++list)
    if (std::strcmp(name, *list) == 0) return true;
  return false;
}

// Changes ASCII letters in place, whatever the locale; bytes of multi-byte characters stay as they
// are.
void hth_lower(char* text) {
  for (; *text; ++text)
    if (*text >= 'A' && *text <= 'Z') *text = static_cast<char>(*text - 'A' + 'a');
}

// A CSS property the DTD does not define keeps its name in the heap: its
// token is that string word with this bit.
constexpr uint32_t HTH_UNKNOWN_PROPERTY_BIT = 0x01000000u;

// Accepts both forms of a CSS token: the DTD's own, such as 0x70000105, and a name kept in the
// heap, such as 0xF9000010. 0xF8000010 has the heap's top five bits but lacks the property bit, so
// it does not count as CSS.
bool hth_is_css_slot(const sgml_parameter_s& slot) {
  return (slot.token & 0xF0000000u) == HTH_CSS_KIND ||
         ((slot.token & 0xF8000000u) == 0xF8000000u && (slot.token & HTH_UNKNOWN_PROPERTY_BIT));
}

// One slot's name (lower case) and value text, read through the converter's DTD.
struct hth_slot_reader {
  // The three pointers are borrowed. The element does the value conversion, while the record
  // supplies the slots and the heap their strings lie in, so slots passed in must belong to this
  // record.
  dtd* vocabulary;
  sgml_element* element;
  sgml_data_s* record;
  // Returns false when the slot has no readable name. The buffer must hold DTD_NAME_BUFFER
  // characters; it is emptied first, so without a DTD a caller that goes on to compare it finds an
  // empty name.
  bool name(const sgml_parameter_s& slot, char* out) const {
    out[0] = 0;
    if ((slot.token & 0xF8000000u) == 0xF8000000u && (slot.token & HTH_UNKNOWN_PROPERTY_BIT)) {
      // Clearing the bit turns the token back into the heap's string word: 0xF9000010 becomes
      // 0xF8000010.
      if (sgml_data::get_string(record, slot.token & ~HTH_UNKNOWN_PROPERTY_BIT, out, DTD_NAME_BUFFER) < 0) return false;
      out[DTD_NAME_BUFFER - 1] = 0;
      hth_lower(out);
      return true;
    }
    if (!vocabulary) return false;
    // Every block's parameters are named again and again: the lower-case
    // names of the DTD's property tokens (a fixed list, unlike attributes,
    // which a document may add to) are kept per thread.
    struct named_token {
      dtd* vocabulary;
      uint32_t type;
      uint32_t token;
      char name[DTD_NAME_BUFFER];
    };
    constexpr uint32_t slots = 512;
    thread_local std::unique_ptr<named_token[]> names(new named_token[slots]());
    const bool property = (slot.token & 0xF0000000u) == HTH_CSS_KIND;
    // One place per hash value, with no chaining: a colliding token overwrites the earlier one,
    // which costs another DTD lookup but no wrong name. Token 0x70000105 lands in place 0x105,
    // since its two shifted copies have no bits among the lowest nine.
    named_token& kept = names[(slot.token ^ (slot.token >> 9) ^ (slot.token >> 18)) & (slots - 1)];
    // The DTD's address and type are both part of the key, because a token has its meaning only
    // within one DTD. A fresh, zeroed place cannot match, as a property token is never 0.
    if (property && kept.vocabulary == vocabulary && kept.type == vocabulary->dtd_type && kept.token == slot.token) {
      std::memcpy(out, kept.name, std::strlen(kept.name) + 1);
      return true;
    }
    const int found = property ? vocabulary->token_to_property(slot.token, out)
                               : vocabulary->token_to_attribute(slot.token, out);
    if (found < 0) return false;
    hth_lower(out);
    if (!property) return true;
    kept.vocabulary = vocabulary;
    kept.type = vocabulary->dtd_type;
    kept.token = slot.token;
    // The length is capped so that the copy and its closing zero fit the kept buffer.
    const size_t length = strnlen(out, DTD_NAME_BUFFER - 1);
    std::memcpy(kept.name, out, length);
    kept.name[length] = 0;
    return true;
  }
  // A value that cannot be converted comes back as an empty string, which equals none of the
  // keywords the callers test for, so such a slot is not dropped or replaced by a keyword test.
  std::string value(const sgml_parameter_s& slot) const {
    char text[512] = {};
    if (element->pv_to_string(record, slot.value, text, sizeof text, slot.token) < 0) return std::string();
    return text;
  }
};

// Since the slot is only marked, indexes and the parameter count stay as they were and a loop may
// drop while it walks. In return, every loop has to skip slots already marked.
void hth_drop(sgml_parameter_s* slot) { slot->flags |= SGML_PARAM_DELETED; }

// Deletes the named CSS properties of the record.
void hth_drop_named(sgml_data_s* record, const hth_slot_reader& reader, const char* const* names) {
  char name[DTD_NAME_BUFFER];
  for (int i = 0; i < record->parameter_count; ++i) {
    sgml_parameter_s& slot = record->parameters[i];
    if ((slot.flags & SGML_PARAM_DELETED) || !hth_is_css_slot(slot)) continue;
    if (reader.name(slot, name) && hth_in_list(name, names)) hth_drop(&slot);
  }
}

}  // namespace

// Works from a list of what may stay: a CSS property that no branch knows is dropped. The tests
// for font family and size compare with table_font_name and table_font_size, so cleanup_table_css
// takes its census before it calls this.
int html_to_html::delete_excel_parameters(sgml_data_s* record) {
  if (!record) return 0;
  const hth_slot_reader reader{access.get_dtd(), &access.element, record};
  char name[DTD_NAME_BUFFER];
  for (int i = 0; i < record->parameter_count; ++i) {
    sgml_parameter_s& slot = record->parameters[i];
    if (slot.flags & SGML_PARAM_DELETED) continue;
    if (!hth_is_css_slot(slot)) continue;  // every attribute stays
    // A property without a readable name cannot be matched with the lists, so it goes too.
    if (!reader.name(slot, name)) {
      hth_drop(&slot);
      continue;
    }
    if (hth_in_list(name, hth_excel_kept)) continue;
    if (hth_in_list(name, hth_excel_none_deleted)) {
      if (slot.value == 0x38000001u) hth_drop(&slot);
    } else if (std::strcmp(name, "color") == 0) {
      if (hth_equal_nc(reader.value(slot).c_str(), "windowtext")) hth_drop(&slot);
    } else if (std::strcmp(name, "font-family") == 0) {
      // The family is copied to a writable array because adjust_to_single_name changes its
      // argument in place. The table's own name went through the same step, so the two can be
      // compared.
      char family[256];
      std::snprintf(family, sizeof family, "%s", reader.value(slot).c_str());
      font_sub_table::adjust_to_single_name(family);
      if (table_font_name[0] && hth_equal_nc(family, table_font_name)) hth_drop(&slot);
    } else if (std::strcmp(name, "font-size") == 0) {
      // A cell size equal to the table's is redundant, because cleanup_table_css writes that size
      // on the table itself.
      if (slot.value == table_font_size) hth_drop(&slot);
    } else if (std::strcmp(name, "font-weight") == 0) {
      const std::string weight = reader.value(slot);
      // Heavy weights are unified as "bold"; the rest, such as "normal" or "500", are dropped. The
      // token is copied before the slot is marked, and the property is then set again under it.
      if (weight == "bold" || weight == "bolder" || weight == "600" || weight == "700" || weight == "800" ||
          weight == "900") {
        uint32_t token = slot.token;
        hth_drop(&slot);
        access.element.set_parameter(record, token, "bold", -1);
      } else {
        hth_drop(&slot);
      }
    } else if (hth_in_list(name, hth_padding_names)) {
      // Compared as the unit classes were first numbered: inches below pixels.
      uint32_t word = slot.value;
      // The word 0x68000002 becomes 0x30000002, which is below 0x40000064, and is dropped;
      // unchanged it would compare above the limit and stay. In class 0x40000000 itself, amounts
      // up to 0x64, or 100, are dropped.
      if ((word & 0xF8000000u) == 0x68000000u) word = 0x30000000u | (word & 0x03FFFFFFu);
      if (word <= 0x40000064u) hth_drop(&slot);
    } else if (std::strcmp(name, "text-decoration-line") == 0 || std::strcmp(name, "text-transform") == 0) {
      if (reader.value(slot) == "none") hth_drop(&slot);
    } else {
      hth_drop(&slot);
    }
  }
  return 0;
}

// Attributes are left alone. Besides the Office properties, a negative line-height is dropped, as
// the last test of the loop.
int html_to_html::delete_mso_parameters(sgml_data_s* record) {
  if (!record) return 0;
  const hth_slot_reader reader{access.get_dtd(), &access.element, record};
  char name[DTD_NAME_BUFFER];
  for (int i = 0; i < record->parameter_count; ++i) {
    sgml_parameter_s& slot = record->parameters[i];
    if (slot.flags & SGML_PARAM_DELETED) continue;
    if (!hth_is_css_slot(slot)) continue;
    // This token range, 0x1F5 to 0x256 with both ends included, is dropped by number, which saves
    // the name lookup.
    if (slot.token >= 0x700001F5u && slot.token <= 0x70000256u) {
      hth_drop(&slot);
      continue;
    }
    // Names the DTD does not list ("mso-..." kept by name) go the same way.
    if (reader.name(slot, name) && std::strncmp(name, "mso-", 4) == 0) hth_drop(&slot);
    else if (std::strcmp(name, "line-height") == 0 && sgml_element::is_negative(slot.value)) hth_drop(&slot);
  }
  return 0;
}

// Looks at attributes alone. Besides the handlers it drops "language" and "class"; an attribute
// whose name cannot be read stays.
int html_to_html::delete_script_parameters(sgml_data_s* record) {
  if (!record) return 0;
  // Names that begin with "on" but are left in the record.
  static const char* const kept[] = {"onabort", "onafterprint", "onbeforeprint", "onbeforeunload", "onvolumechange",
                                     "onwaiting", nullptr};
  const hth_slot_reader reader{access.get_dtd(), &access.element, record};
  char name[DTD_NAME_BUFFER];
  for (int i = 0; i < record->parameter_count; ++i) {
    sgml_parameter_s& slot = record->parameters[i];
    if ((slot.flags & SGML_PARAM_DELETED) || (slot.token & 0xF0000000u) != HTH_ATTRIBUTE_KIND) continue;
    if (!reader.name(slot, name)) continue;
    // The test of name[2] keeps an attribute called just "on" from counting as a handler.
    const bool handler = std::strncmp(name, "on", 2) == 0 && name[2] && !hth_in_list(name, kept);
    if (handler || std::strcmp(name, "language") == 0 || std::strcmp(name, "class") == 0) hth_drop(&slot);
  }
  return 0;
}

// Applies the options to one record in a single walk, where the first matching branch decides.
// With mode 0 an unknown font is replaced by the default font, with another mode it is just
// dropped. The element, which may be null, is asked whether it sets a colour of its own.
int html_to_html::optimize_css_parameters(sgml_data_s* record, int mode, sgml_element* element) {
  if (!record) return 0;
  // Done before the walk, because underline_style holds a slot index that must still be right when
  // the walk ends.
  sgml_data::normalize_duplicates(record);
  const hth_slot_reader reader{access.get_dtd(), &access.element, record};
  char name[DTD_NAME_BUFFER];
  // Index of the last text-underline-style slot seen, or -1. The decision waits until after the
  // loop, since text-decoration-line may come later in the record.
  int underline_style = -1;
  bool underlined = false;
  // Walks the whole record again, so width and colour go whether they stand before or after the
  // style. For "left" these are border-left-width and border-left-color.
  auto drop_side = [&](const char* side) {
    const std::string width = std::string("border-") + side + "-width";
    const std::string color = std::string("border-") + side + "-color";
    const char* const names[] = {width.c_str(), color.c_str(), nullptr};
    hth_drop_named(record, reader, names);
  };
  for (int i = 0; i < record->parameter_count; ++i) {
    sgml_parameter_s& slot = record->parameters[i];
    if (slot.flags & SGML_PARAM_DELETED) continue;
    // Unlike the Excel pass, this one leaves a slot it cannot name.
    if (!reader.name(slot, name)) continue;
    const bool css = hth_is_css_slot(slot);
    if (!css) {
      if (std::strcmp(name, "id") == 0 && !options.import_id_names) hth_drop(&slot);
      continue;
    }
    const bool style_data = std::strcmp(name, "color") == 0 || std::strcmp(name, "font-family") == 0 ||
                            std::strcmp(name, "font-size") == 0 || std::strcmp(name, "font-style") == 0 ||
                            std::strcmp(name, "font-weight") == 0;
    // Tested ahead of the font branches, so no size is conformed and no font looked up for a
    // property that is going anyway.
    if (options.remove_all_style_data && style_data) {
      hth_drop(&slot);
    } else if (options.remove_letter_word_spacing &&
               (std::strcmp(name, "letter-spacing") == 0 || std::strcmp(name, "word-spacing") == 0)) {
      hth_drop(&slot);
    } else if (options.remove_line_height_spacing && std::strcmp(name, "line-height") == 0) {
      hth_drop(&slot);
    } else if (std::strcmp(name, "font-size") == 0) {
      // The slot is packed: its value is read and written through a copy.
      uint32_t size = slot.value;
      conform_font_size(&size);
      slot.value = size;
    } else if (std::strcmp(name, "font-family") == 0 && options.default_font_name[0]) {
      const std::string family = reader.value(slot);
      bool known;
      // The last family and its answer are remembered: 0 means nothing yet, 1 unknown, 2 known.
      // Neighbouring blocks that share a font then need one lookup.
      if (font_check_result != 0 && family == font_check_name) {
        known = font_check_result == 2;
      } else {
        std::snprintf(font_check_name, sizeof font_check_name, "%s", family.c_str());
        ++font_lookups;
        known = conform_font_name_test(family.c_str()) != 0;
        font_check_result = known ? 2 : 1;
      }
      if (known) continue;
      const uint32_t token = slot.token;
      hth_drop(&slot);
      // A default name that begins with "(" is never written as a font; the unknown font is simply
      // dropped.
      if (mode == 0 && options.default_font_name[0] != '(')
        access.element.set_parameter(record, token, options.default_font_name, -1);
    } else if (std::strcmp(name, "background-color") == 0) {
      if (!options.process_background_colors) hth_drop(&slot);
    } else if (std::strncmp(name, "border-", 7) == 0 && std::strstr(name, "-style")) {
      char side[16] = {};
      // Reading stops at the first character outside a to z, so "left-style" gives "left". The
      // width of 15 leaves room for the closing zero.
      std::sscanf(name + 7, "%15[a-z]", side);
      const std::string value = reader.value(slot);
      const bool vertical = std::strcmp(side, "left") == 0 || std::strcmp(side, "right") == 0;
      if (value == "none" || value == "hidden" || (vertical && options.remove_vertical_lines)) {
        hth_drop(&slot);
        drop_side(side);
      }
    } else if (std::strncmp(name, "border-", 7) == 0 && std::strstr(name, "-color")) {
      // A border keeps a colour, so "windowtext" is rewritten as "Black" here, while as a text
      // colour it is dropped below.
      if (hth_equal_nc(reader.value(slot).c_str(), "windowtext")) {
        const uint32_t token = slot.token;
        hth_drop(&slot);
        access.element.set_parameter(record, token, "Black", -1);
      }
    } else if (hth_in_list(name, hth_padding_names)) {
      // The low 26 bits hold the amount, so zero is recognised in any unit: 0x68000000 is dropped
      // just like 0x40000000.
      if ((slot.value & 0x03FFFFFFu) == 0) hth_drop(&slot);
    } else if (std::strcmp(name, "color") == 0) {
      if (options.font_color_to_default) {
        hth_drop(&slot);
      } else {
        char own[64] = {};
        uint32_t color_token = 0;
        // Black normally says nothing and can go. It must stay when the given element sets a
        // colour itself, because the text would otherwise take that colour. The converter's own
        // element does not count as such an element.
        const bool has_own = element && element != &access.element && element->sgml_dtd &&
                             element->sgml_dtd->property_to_token("color", &color_token) >= 0 &&
                             element->get_parameter(color_token, own, sizeof own) >= 0 && own[0];
        const std::string value = reader.value(slot);
        if (!has_own && (hth_equal_nc(value.c_str(), "black") || hth_equal_nc(value.c_str(), "windowtext")))
          hth_drop(&slot);
      }
    } else if (std::strcmp(name, "text-decoration-line") == 0) {
      // Searched for rather than compared, because the value may list several lines, as in
      // "underline overline".
      if (reader.value(slot).find("underline") != std::string::npos) underlined = true;
    } else if (std::strcmp(name, "text-underline-style") == 0) {
      if (reader.value(slot) == "none")
        hth_drop(&slot);
      else
        underline_style = i;
    } else if (hth_in_list(name, hth_always_dropped)) {
      hth_drop(&slot);
    }
  }
  // An underline style means nothing without an underline, which can come from the record's
  // text-decoration-line or from the U element itself.
  if (underline_style >= 0 && !underlined && !hth_is_underline_element(record->element))
    hth_drop(&record->parameters[underline_style]);
  return 0;
}

// The token's top four bits are replaced by 1, so 0x00000012 and 0x10000012 name the same element.
// Without a DTD, or for an unknown token, the answer is false.
bool html_to_html::hth_is_underline_element(uint32_t token) {
  char name[DTD_NAME_BUFFER] = {};
  dtd* vocabulary = access.get_dtd();
  if (!vocabulary || vocabulary->token_to_element((token & 0x0FFFFFFFu) | 0x10000000u, name) < 0) return false;
  return hth_equal_nc(name, "U");
}
