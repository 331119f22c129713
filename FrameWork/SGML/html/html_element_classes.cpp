// The eleven per-element property classes: each adds its element's own
// attributes as fields of the base's kinds, and a few take a legacy
// presentation attribute over into a CSS field (BGCOLOR, a rule's ALIGN and
// COLOR).
#include <cstdio>
#include <cstring>

#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/html/html_element.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// Colour words as text: a named colour's name (empty when it cannot be
// read), otherwise "#RRGGBB".
bool colour_text(sgml_element* source, uint32_t word, char* text, int size) {
  // Only the top five bits decide, so words 0x28000000 to 0x2FFFFFFF count as colours. For example
  // 0x2A001234 masks to 0x28000000 and matches, while 0x30000000 does not. A false return leaves
  // the buffer untouched, so the caller can hand the word on to the base class.
  if ((word & 0xF8000000u) != 0x28000000u) return false;
  char name[256];
  uint32_t rgb = 0;
  // Emptied first because a colour word that cannot be read still returns true. The caller then
  // keeps an empty text instead of falling back to the base's rendering.
  text[0] = 0;
  if (sgml_data::get_rgb_color(&source->data, word, &rgb, name) >= 0) std::snprintf(text, size, "%s", name);
  return true;
}

}  // namespace

// The cast turns a pointer to a member of the derived class into one of html_element, so that all
// classes can share he_field_s. Such a pointer may only be applied to an object that really is a
// cls. Reaching the table through the virtual own_fields keeps the two matched.
#define OWN_TEXT(cls, n, m) {n, true, he_field_kind::text, static_cast<char* html_element::*>(&cls::m), nullptr, nullptr, 0}
// Same cast as for texts, but the field lives in a value word, so the text pointer stays null and
// code must go by the kind before dereferencing either one.
#define OWN_VALUE(cls, n, m) \
  {n, true, he_field_kind::value, nullptr, static_cast<uint32_t html_element::*>(&cls::m), nullptr, 0}
// The table is one static array per class, shared by all its objects, and not const because its
// token entries are filled in later. The constructor runs initialize again after the base
// constructor: only then is the object a cls, so that a virtual call made from
// html_element::initialize reaches this class's own_fields and not the base's empty one. The
// qualified call also keeps a further derived class's override out of it.
#define OWN_TABLE(cls, ...)                                                  \
  const he_field_s* cls::own_fields(int* count) const {                      \
    static he_field_s table[] = {__VA_ARGS__};                               \
    *count = static_cast<int>(sizeof table / sizeof table[0]);               \
    return table;                                                            \
  }                                                                          \
  cls::cls() { cls::initialize(); }                                          \
  int cls::initialize() { return html_element::initialize(); }

// COORDS is listed as an ordinary text, but html_a::load_own takes over its loading. The entry
// still describes the field to the code that walks the table.
OWN_TABLE(html_a, OWN_TEXT(html_a, "HREF", attr_href), OWN_TEXT(html_a, "TARGET", attr_target),
          OWN_TEXT(html_a, "CHARSET", attr_charset), OWN_TEXT(html_a, "TYPE", attr_type),
          OWN_TEXT(html_a, "HREFLANG", attr_hreflang), OWN_TEXT(html_a, "REL", attr_rel),
          OWN_TEXT(html_a, "REV", attr_rev), OWN_VALUE(html_a, "SHAPE", attr_shape),
          OWN_TEXT(html_a, "COORDS", attr_coords), OWN_VALUE(html_a, "ACCESSKEY", attr_accesskey),
          OWN_VALUE(html_a, "TABINDEX", attr_tabindex), OWN_TEXT(html_a, "NAME", attr_name))

OWN_TABLE(html_audio, OWN_VALUE(html_audio, "AUTOPLAY", attr_autoplay),
          OWN_VALUE(html_audio, "CONTROLS", attr_controls), OWN_VALUE(html_audio, "LOOP", attr_loop),
          OWN_VALUE(html_audio, "MUTED", attr_muted), OWN_VALUE(html_audio, "PRELOAD", attr_preload),
          OWN_TEXT(html_audio, "SRC", attr_src))

OWN_TABLE(html_body, OWN_TEXT(html_body, "ALINK", attr_alink), OWN_TEXT(html_body, "LINK", attr_link),
          OWN_TEXT(html_body, "TEXT", attr_text), OWN_TEXT(html_body, "VLINK", attr_vlink))

OWN_TABLE(html_div, OWN_VALUE(html_div, "ALIGN", attr_align))

OWN_TABLE(html_form, OWN_TEXT(html_form, "ACCEPT", attr_accept),
          OWN_TEXT(html_form, "ACCEPT-CHARSET", attr_accept_charset), OWN_TEXT(html_form, "ACTION", attr_action),
          OWN_VALUE(html_form, "AUTOCOMPLETE", attr_autocomplete), OWN_TEXT(html_form, "ENCTYPE", attr_enctype),
          OWN_VALUE(html_form, "METHOD", attr_method), OWN_TEXT(html_form, "NAME", attr_name),
          OWN_VALUE(html_form, "NOVALIDATE", attr_novalidate), OWN_TEXT(html_form, "TARGET", attr_target))

OWN_TABLE(html_hr, OWN_VALUE(html_hr, "SIZE", attr_size), OWN_VALUE(html_hr, "NOSHADE", attr_noshade))

OWN_TABLE(html_input, OWN_TEXT(html_input, "ACCEPT", attr_accept),
          OWN_VALUE(html_input, "ACCESSKEY", attr_accesskey), OWN_VALUE(html_input, "ALIGN", attr_align),
          OWN_TEXT(html_input, "ALT", attr_alt), OWN_VALUE(html_input, "CHECKED", attr_checked),
          OWN_VALUE(html_input, "DISABLED", attr_disabled), OWN_VALUE(html_input, "MAXLENGTH", attr_maxlength),
          OWN_TEXT(html_input, "NAME", attr_name), OWN_VALUE(html_input, "READONLY", attr_readonly),
          OWN_VALUE(html_input, "SIZE", attr_size), OWN_TEXT(html_input, "SRC", attr_src),
          OWN_VALUE(html_input, "TABINDEX", attr_tabindex), OWN_VALUE(html_input, "TYPE", attr_type),
          OWN_TEXT(html_input, "VALUE", attr_value))

OWN_TABLE(html_li, OWN_VALUE(html_li, "TYPE", attr_type), OWN_VALUE(html_li, "START", attr_start),
          OWN_VALUE(html_li, "VALUE", attr_value))

OWN_TABLE(html_lists, OWN_VALUE(html_lists, "TYPE", attr_type), OWN_VALUE(html_lists, "START", attr_start))

// A table merges and writes its attributes in this order.
OWN_TABLE(html_table, OWN_VALUE(html_table, "ALIGN", attr_align), OWN_VALUE(html_table, "BORDER", attr_border),
          OWN_TEXT(html_table, "BORDERCOLOR", attr_bordercolor),
          OWN_VALUE(html_table, "CELLPADDING", attr_cellpadding),
          OWN_VALUE(html_table, "CELLSPACING", attr_cellspacing), OWN_VALUE(html_table, "FRAME", attr_frame),
          OWN_VALUE(html_table, "RULES", attr_rules), OWN_TEXT(html_table, "SUMMARY", attr_summary))

OWN_TABLE(html_td, OWN_TEXT(html_td, "ABBR", attr_abbr), OWN_TEXT(html_td, "AXIS", attr_axis),
          OWN_VALUE(html_td, "COLSPAN", attr_colspan), OWN_TEXT(html_td, "HEADERS", attr_headers),
          OWN_VALUE(html_td, "NOWRAP", attr_nowrap), OWN_VALUE(html_td, "SCOPE", attr_scope),
          OWN_VALUE(html_td, "ROWSPAN", attr_rowspan))

#undef OWN_TABLE
#undef OWN_VALUE
#undef OWN_TEXT

// ---- Colour words as text: body, division, table and cell ----

void html_body::slot_text(sgml_element* source, uint32_t word, char* text, int size) const {
  // The base version runs only for words outside the colour range. An unreadable colour does not
  // reach it, since colour_text claims that word too. The three overrides below follow the same
  // rule.
  if (!colour_text(source, word, text, size)) html_element::slot_text(source, word, text, size);
}
void html_div::slot_text(sgml_element* source, uint32_t word, char* text, int size) const {
  if (!colour_text(source, word, text, size)) html_element::slot_text(source, word, text, size);
}
void html_table::slot_text(sgml_element* source, uint32_t word, char* text, int size) const {
  if (!colour_text(source, word, text, size)) html_element::slot_text(source, word, text, size);
}
void html_td::slot_text(sgml_element* source, uint32_t word, char* text, int size) const {
  if (!colour_text(source, word, text, size)) html_element::slot_text(source, word, text, size);
}

// ---- Links: COORDS as the formatter writes it ----

bool html_a::load_own(sgml_element* source, uint32_t token, uint32_t word, const char* text) {
  // The token is looked up once, on the first call, and then kept for all objects.
  static const uint32_t coords = token_of("COORDS", true);
  if (token != coords) return html_element::load_own(source, token, word, text);
  char formatted[1024];
  formatted[0] = 0;
  // The error test comes first, so an error word is never passed to the formatter. On either
  // failure the field points at the shared error_marker itself, not at a copy, and the slot still
  // counts as handled.
  if (sgml_element::is_pt_error(word) || source->pv_to_string(word, formatted, sizeof formatted, 0) < 0) {
    attr_coords = error_marker;
    return true;
  }
  // The formatted text sits in a local buffer, so the field needs its own copy before the function
  // returns.
  copy_to_pool(formatted, &attr_coords);
  return true;
}

// ---- Legacy attributes standing for CSS properties ----

namespace {

// The colour an element shows through its property or, lacking one, the
// legacy attribute: 0 with the RGB word, or negative when neither is read.
int effective_colour(sgml_element* source, uint32_t property, uint32_t attribute, uint32_t* rgb) {
  // The property wins: when it can be read, the legacy attribute is not looked at, even if both
  // are present.
  if (source->get_parameter(&source->data, property, rgb, 0xFF000000u) >= 0) return 0;
  uint32_t word = 0;
  if (sgml_element::get_parameter(&source->data, attribute, &word) < 0) return -1;
  char name[256];
  if (sgml_data::get_rgb_color(&source->data, word, rgb, name) >= 0) return 0;
  // A colour may also be held as a string that get_rgb_color does not accept as a colour word. Its
  // text is then parsed directly, and a null or unparsable text ends in the negative result.
  if (sgml_is_heap_string(word)) {
    const char* text = sgml_data::get_string_pointer(&source->data, word);
    if (text && sgml_element::string_to_rgb(text, rgb, 2) >= 0) return 0;
  }
  return -1;
}

}  // namespace

bool html_body::load_own(sgml_element* source, uint32_t token, uint32_t word, const char* text) {
  static const uint32_t bgcolor = token_of("BGCOLOR", true);
  if (token != bgcolor) return html_element::load_own(source, token, word, text);
  char name[256];
  uint32_t rgb = 0;
  // An unreadable BGCOLOR leaves both colour fields as they were. The slot is reported as handled
  // all the same, so the base does not try to load it.
  if (sgml_data::get_rgb_color(&source->data, word, &rgb, name) >= 0) {
    css_background_color_rgb = rgb;
    copy_to_pool(name, &css_background_color);
  }
  return true;
}

// A body whose BGCOLOR stands in for its Background-Color merges by that
// colour, so that two bodies of the same BGCOLOR do not show "(mixed)".
int html_body::merge_from_sgml_element(sgml_element* source) {
  if (!source) return ERROR_PARAMETER;
  element = source;
  static const uint32_t bgcolor = token_of("BGCOLOR", true);
  static const uint32_t background = token_of("Background-Color", false);
  // True only if this element has a live BGCOLOR and no live Background-Color. In every other case
  // the base merge's result stands unchanged.
  const bool legacy = first_live_slot(source, background) < 0 && first_live_slot(source, bgcolor) >= 0;
  // Taken before the base merge, which works by the property alone and can overwrite the field
  // when this element lacks it.
  const uint32_t rgb = css_background_color_rgb;
  char* const text = css_background_color;
  const int rc = html_element::merge_from_sgml_element(source);
  // A colour that was already mixed stays mixed: one matching element cannot undo an earlier
  // difference. Error words are likewise not restored.
  if (legacy && rgb != HE_MIXED && !sgml_element::is_pt_error(rgb)) {
    uint32_t shown = 0;
    // With a merged colour of 0x00FF0000, a BGCOLOR that reads as 0x00FF0000 brings the earlier
    // value back, while one that reads as 0x000000FF leaves whatever the base merge decided.
    if (effective_colour(source, background, bgcolor, &shown) >= 0 && shown == rgb) {
      css_background_color_rgb = rgb;
      css_background_color = text;
    }
  }
  return rc;
}

bool html_hr::load_own(sgml_element* source, uint32_t token, uint32_t word, const char* text) {
  static const uint32_t align = token_of("ALIGN", true);
  static const uint32_t colour = token_of("COLOR", true);
  if (token == align) {
    // ALIGN fills the field only while it is unset. If a value is already there, the result is
    // HE_MIXED even when the two are equal, which matches how the merge below treats a rule
    // carrying both forms.
    css_text_align = css_text_align == HE_NOT_SET ? word : HE_MIXED;
    return true;
  }
  if (token == colour) {
    char decoded[4096];
    uint32_t rgb = 0;
    // The colour fields change only when the value can be decoded, and the RGB word and its text
    // are set together.
    if (get_color(word, text, &rgb, decoded) >= 0) {
      css_color_rgb = rgb;
      copy_to_pool(decoded, &css_color);
    }
    return true;
  }
  return html_element::load_own(source, token, word, text);
}

// A rule's alignment and colour come from ALIGN and COLOR where it has no
// Text-Align or Color property: the merge compares what each rule shows.
int html_hr::merge_from_sgml_element(sgml_element* source) {
  if (!source) return ERROR_PARAMETER;
  element = source;
  static const uint32_t align = token_of("ALIGN", true);
  static const uint32_t text_align = token_of("Text-Align", false);
  static const uint32_t colour = token_of("COLOR", true);
  static const uint32_t color_property = token_of("Color", false);
  // The alignment the rule shows: both forms at once count as mixed.
  const int a = first_live_slot(source, align), t = first_live_slot(source, text_align);
  // A rule with neither form keeps HE_NOT_SET, which differs from any real alignment and so turns
  // a merged one into mixed.
  uint32_t shown = HE_NOT_SET;
  if (a >= 0 && t >= 0)
    shown = HE_MIXED;
  else if (a >= 0)
    shown = source->data.parameters[a].value;
  else if (t >= 0)
    shown = source->data.parameters[t].value;
  // Worked out in a local from the value before the base merge, because the base merge handles the
  // same field and knows nothing of ALIGN.
  uint32_t merged_align = css_text_align;
  // With a merged value of 5, a rule showing 5 leaves it at 5, and a rule showing 6, or both forms
  // at once, makes it HE_MIXED. Once mixed it stays so for all later elements.
  if (merged_align != HE_MIXED && !sgml_element::is_pt_error(merged_align) && merged_align != shown)
    merged_align = HE_MIXED;

  // Unlike alignment, colour is corrected only for a rule that has COLOR without a Color property.
  // The state must be saved here, ahead of the base merge.
  const bool legacy_colour = first_live_slot(source, color_property) < 0 && first_live_slot(source, colour) >= 0;
  const uint32_t rgb = css_color_rgb;
  char* const text = css_color;
  const int rc = html_element::merge_from_sgml_element(source);
  // Replaces the base's verdict on alignment unconditionally, so this must come after the base
  // merge.
  css_text_align = merged_align;
  if (legacy_colour && rgb != HE_MIXED && !sgml_element::is_pt_error(rgb)) {
    uint32_t shown_rgb = 0;
    // The earlier colour returns only if this rule's COLOR reads as the same RGB word. An
    // unreadable COLOR leaves the base's result.
    if (effective_colour(source, color_property, colour, &shown_rgb) >= 0 && shown_rgb == rgb) {
      css_color_rgb = rgb;
      css_color = text;
    }
  }
  // The base merge's result code is passed on unchanged; the corrections to alignment and colour
  // do not affect it.
  return rc;
}
