// The dispatch table of the CSS value validator: each property token's
// rule, either one of the inline rules below or a property validator of
// the same or another name. Properties without a rule are kept as text.
#include <cstdio>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "FrameWork/SGML/core/dtd_predef_tables.h"
#include "FrameWork/SGML/core/html_dtd.h"
#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/css/css_dispatch.h"
#include "FrameWork/SGML/css/css_keyword_lists.h"
#include "FrameWork/SGML/css/css_validate.h"
#include "FrameWork/SGML/css/css_validate_detail.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"

using namespace css_detail;

namespace {

using validator = int (*)(sgml_element*, char*, uint32_t*, char*);

// Adapts a validator with the usual four arguments to the one-argument form the table stores.
// Because F is a template argument, each use yields a plain function whose address fits a rule_fn,
// with no state to carry. The validator writes its result straight into c.word and its text into
// c.message, and its return code is handed on unchanged.
template <validator F>
int call(rule_call& c) {
  return F(c.element, c.value, &c.word, c.message);
}

// For properties whose whole check is one keyword list. The list is a template argument, so it
// must be an object with a fixed address, not one built at run time. No message buffer is passed,
// so a refusal here comes with a code but no text from this rule.
template <const char* const* List>
int on_list(rule_call& c) {
  return css_validate::validate_on_list(c.element, c.value, &c.word, List);
}

// A miss on the keyword list is not yet a refusal: the value gets a second chance as a colour, and
// the code and message of a refusal are those of the colour check.
int outline_color(rule_call& c) {
  if (css_validate::validate_on_list(c.element, c.value, &c.word, css_lists::outline_color) >= 0) return 0;
  return css_validate::color(c.element, c.value, &c.word, c.message);
}

// Shared by Color and by the background, border, scrollbar and text-decoration colours, which
// differ by token but not by the values they take.
int colour(rule_call& c) { return css_validate::color(c.element, c.value, &c.word, c.message); }

// The tests run from the general to the particular: a blank value is refused, then the global
// keywords and the sass test may settle it, then "none", and what remains has to be a URI. Each
// early return of 0 leaves c.status alone.
int background_image(rule_call& c) {
  if (!trim(c.value)) return fail(KIND_REQUIRED);
  if (global(css_validate::is_inherit(c.value), &c.word)) return 0;
  if (sass(c.element, c.value)) return 0;
  if (equal_nc(c.value, "none")) {
    // The number given to "none" belongs to the property: it is 1 here and 246 in
    // border_image_source, so the two words cannot be exchanged.
    c.word = KEYWORD | 1;
    return 0;
  }
  uint32_t kind = 0;
  int rc = css_validate::validate_uri(c.value, &c.word, c.message, nullptr, nullptr, nullptr, nullptr, &kind);
  // The kind is looked at before the return code is handed back, so the status bits are set even
  // if the URI is refused with a kind reported. 0x60000 contains 0x20000, so a test for that bit
  // matches kind 1 as well as kind 3. If no kind is reported, it stays 0 and nothing is set.
  if (kind == 1) c.status |= 0x20000;
  if (kind == 3) c.status |= 0x60000;
  return rc;
}

// Follows the same steps as background_image but asks for no URI kind, so it leaves c.status as it
// was.
int border_image_source(rule_call& c) {
  if (!trim(c.value)) return fail(KIND_REQUIRED);
  if (global(css_validate::is_inherit(c.value), &c.word)) return 0;
  if (sass(c.element, c.value)) return 0;
  if (equal_nc(c.value, "none")) {
    c.word = KEYWORD | 246;
    return 0;
  }
  return css_validate::validate_uri(c.value, &c.word, c.message, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// "normal" has to be caught before the length check, which is the last resort for whatever is not
// a keyword. Here the sass test comes before the global keywords, the other way round from the
// image rules above.
int column_gap(rule_call& c) {
  if (!trim(c.value)) return fail(KIND_REQUIRED);
  if (sass(c.element, c.value)) return 0;
  if (global(css_validate::is_inherit(c.value), &c.word)) return 0;
  if (equal_nc(c.value, "normal")) {
    c.word = KEYWORD | 1;
    return 0;
  }
  return css_validate::validate_length_percent(c.value, false, &c.word, c.message);
}

// The string check comes first and any result other than 0 ends the rule, a positive one included.
// The family check, which fills c.word, therefore runs only on values that the string check passed
// with exactly 0.
int font_family(rule_call& c) {
  const int rc = css_validate::validate_string(c.value, c.message);
  if (rc) return rc;
  return css_validate::font_family(c.element, c.value, &c.word, c.message);
}

// This checks the text and nothing more: c.word is not passed on, so it keeps the value it had
// when the rule was called.
int voice_family(rule_call& c) { return css_validate::validate_string(c.value, c.message); }

int background_clip(rule_call& c) {
  return css_validate::enumerated_multiple(c.element, c.value, &c.word, true, css_lists::background_clip);
}

int flex_factor(rule_call& c) { return css_validate::validate_number(c.element, c.value, false, &c.word, c.message); }

int aural_range(rule_call& c) { return css_validate::validate_aural_range(c.element, c.value, &c.word, c.message); }

int size(rule_call& c) { return css_validate::validate_size(c.element, c.value, &c.word, c.message); }

// Needs a wrapper of its own because the validator also takes the slot, which does not fit the
// four-argument form that `call` accepts.
int border_image(rule_call& c) {
  return css_validate::border_image(c.element, c.value, &c.word, c.slot, c.message);
}

// The token goes along with the value, and the check for a single shadow is handed over as a
// function, so the list handling is shared with text_shadow while the entry check differs.
int box_shadow(rule_call& c) {
  return css_validate::validate_comma_list_multiple(c.element, c.value, c.token, css_validate::box_shadow_individual,
                                                    6, &c.word, c.message);
}

int text_shadow(rule_call& c) {
  return css_validate::validate_comma_list_multiple(c.element, c.value, c.token, css_validate::text_shadow, 4,
                                                    &c.word, c.message);
}

// Shorthands: the longhands are stored by their own calls; a refused
// shorthand is kept as an error value with the detail as its message.
int shorthand(rule_call& c) {
  // The detail is gathered in a larger buffer and then cut to the size of c.message. `sizeof
  // c.message` gives the right limit only while message is an array member of rule_call; with a
  // pointer it would be the pointer's size. Copying through "%s" keeps percent signs in the detail
  // from being read as formats. The copy also happens on success, so an empty detail empties the
  // message.
  char detail[512] = "";
  const int rc = css_validate::expand_shorthand(c.element, c.token, c.value, c.slot, detail);
  std::snprintf(c.message, sizeof c.message, "%s", detail);
  // Set for any result that is not negative. After a refusal c.word keeps its earlier value, and
  // the caller has to go by the return code.
  if (rc >= 0) c.word = EXPANDED;
  return rc;
}

// The flag is set on the element's data after the expansion and whatever its result, so it says
// that a font shorthand was met, not that it was accepted.
int font(rule_call& c) {
  const int rc = shorthand(c);
  c.element->data.flags |= SGML_DATA_FONT_SHORTHAND;
  return rc;
}

// Differs from `shorthand` in how it treats a result of 1: the word is left as it is instead of
// becoming EXPANDED, and the caller sees 0. So 0 gives EXPANDED and returns 0, 1 keeps the word
// and returns 0, and a negative code keeps the word and is returned unchanged.
int grid_area(rule_call& c) {
  char detail[512] = "";
  const int rc = css_validate::expand_shorthand(c.element, c.token, c.value, c.slot, detail);
  std::snprintf(c.message, sizeof c.message, "%s", detail);
  if (rc >= 0 && rc != 1) c.word = EXPANDED;
  return rc == 1 ? 0 : rc;
}

// The name is the only link to a property. It is compared byte for byte with the names of the
// predefined rows, so letter case matters, and an entry that matches no row has no effect and
// raises no error.
struct named_rule {
  const char* name;
  rule_fn rule;
};

// The order and the grouping do not affect the look-up; if a name stood here twice, the later
// entry would win, because the table is filled from top to bottom. A property that is not listed
// gets a null rule. To give a new property a check, add its name exactly as the predefined row
// spells it.
const named_rule named_rules[] = {
    // Inline rules.
    {"Align-Content", call<css_validate::align_content>},
    {"Align-Items", call<css_validate::align_items>},
    {"Align-Self", call<css_validate::align_self>},
    {"Animation-Direction", call<css_validate::animation_direction>},
    {"Animation-Fill-Mode", call<css_validate::animation_fill_mode>},
    {"Appearance", on_list<css_lists::appearance>},
    {"Background-Attachment", call<css_validate::background_attachment>},
    {"Background-Repeat", call<css_validate::background_repeat>},
    {"Border-Bottom-Style", call<css_validate::border_style>},
    {"Border-Left-Style", call<css_validate::border_style>},
    {"Border-Right-Style", call<css_validate::border_style>},
    {"Border-Top-Style", call<css_validate::border_style>},
    {"Border-Collapse", call<css_validate::border_collapse>},
    {"Box-Decoration-Break", on_list<css_lists::box_decoration_break>},
    {"Box-Sizing", call<css_validate::box_sizing>},
    {"Break-After", call<css_validate::break_after_n_before>},
    {"Break-Before", call<css_validate::break_after_n_before>},
    {"Break-Inside", call<css_validate::break_inside>},
    {"Caption-Side", call<css_validate::caption_side>},
    {"Clear", call<css_validate::clear>},
    {"-qvs-block-behavior", call<css_validate::qvs_block_behavior>},
    {"-sec-extract", call<css_validate::sec_extract>},
    {"-sec-ix-redline", call<css_validate::sec_ix_redline>},
    {"-sec-ix-redact", call<css_validate::sec_ix_redact>},
    {"All", call<css_validate::all>},
    {"Animation-Delay", call<css_validate::validate_time>},
    {"Background-Image", background_image},
    {"Border-Image-Source", border_image_source},
    {"Border-Bottom-Left-Radius", call<css_validate::border_radius>},
    {"Border-Bottom-Right-Radius", call<css_validate::border_radius>},
    {"Border-Top-Left-Radius", call<css_validate::border_radius>},
    {"Border-Top-Right-Radius", call<css_validate::border_radius>},
    {"Border-Bottom-Width", call<css_validate::border_width>},
    {"Border-Left-Width", call<css_validate::border_width>},
    {"Border-Right-Width", call<css_validate::border_width>},
    {"Border-Top-Width", call<css_validate::border_width>},
    {"Bottom", call<css_validate::top_etc>},
    {"Column-Gap", column_gap},
    {"Font-Family", font_family},
    {"Font-Variant-Alternates", call<css_validate::font_variant_alternates>},
    {"Font-Variation-Settings", call<css_validate::font_variant_alternates>},
    {"Voice-Family", voice_family},
    {"Outline-Color", outline_color},
    {"Background-Clip", background_clip},
    {"Flex-Direction", on_list<css_lists::flex_direction>},
    {"Flex-Wrap", on_list<css_lists::flex_wrap>},
    {"Speak", on_list<css_lists::speak>},
    {"Speak-Header", on_list<css_lists::speak_header>},
    {"Speak-Numeral", on_list<css_lists::speak_numeral>},
    {"Speak-Punctuation", on_list<css_lists::speak_punctuation>},
    {"Unicode-Bidi", on_list<css_lists::unicode_bidi>},
    {"Flex-Grow", flex_factor},
    {"Flex-Shrink", flex_factor},
    {"Pitch-Range", aural_range},
    {"Richness", aural_range},
    {"Stress", aural_range},
    {"Size", size},
    {"Box-Shadow", box_shadow},
    {"Text-Shadow", text_shadow},
    {"Font", font},
    {"Grid-Area", grid_area},
    {"Background", shorthand},
    {"Border", shorthand},
    {"Border-Bottom", shorthand},
    {"Border-Color", shorthand},
    {"Border-Left", shorthand},
    {"Border-Radius", shorthand},
    {"Border-Right", shorthand},
    {"Border-Style", shorthand},
    {"Border-Top", shorthand},
    {"Border-Width", shorthand},
    {"Flex", shorthand},
    {"Flex-Flow", shorthand},
    {"Gap", shorthand},
    {"Grid", shorthand},
    {"Grid-Column", shorthand},
    {"Grid-Gap", shorthand},
    {"Grid-Row", shorthand},
    {"Grid-Template", shorthand},
    {"Inset", shorthand},
    {"Margin", shorthand},
    {"Outline", shorthand},
    {"Padding", shorthand},
    {"Pause", shorthand},
    {"Text-Decoration", shorthand},
    {"Text-Underline", shorthand},
    {"Transition", shorthand},
    // Property validators of the same name.
    {"Background-Position", call<css_validate::background_position>},
    {"Background-Size", call<css_validate::background_size>},
    {"Border-Image", border_image},
    {"Border-Image-Outset", call<css_validate::border_image_outset>},
    {"Border-Image-Repeat", call<css_validate::border_image_repeat>},
    {"Border-Image-Slice", call<css_validate::border_image_slice>},
    {"Border-Image-Width", call<css_validate::border_image_width>},
    {"Border-Spacing", call<css_validate::border_spacing>},
    {"Clip", call<css_validate::clip>},
    {"Content", call<css_validate::content>},
    {"Counter-Reset", call<css_validate::counter_reset>},
    {"Cue", call<css_validate::cue>},
    {"Cursor", call<css_validate::cursor>},
    {"List-Style-Image", call<css_validate::list_style_image>},
    {"Marks", call<css_validate::marks>},
    {"Page", call<css_validate::page>},
    {"Play-During", call<css_validate::play_during>},
    {"Text-Decoration-Line", call<css_validate::text_decoration_line>},
    {"Text-Decoration-Thickness", call<css_validate::text_decoration_thickness>},
    {"Transition-Property", call<css_validate::transition_property>},
    {"Transition-Timing-Function", call<css_validate::transition_timing_function>},
    {"Azimuth", call<css_validate::azimuth>},
    {"Color", colour},
    {"Direction", call<css_validate::direction>},
    {"Display", call<css_validate::display>},
    {"Elevation", call<css_validate::elevation>},
    {"Empty-Cells", call<css_validate::empty_cells>},
    {"Flex-Basis", call<css_validate::flex_basis>},
    {"Float", call<css_validate::float_>},
    {"Font-Optical-Sizing", call<css_validate::font_optical_sizing>},
    {"Font-Size", call<css_validate::font_size>},
    {"Font-Size-Adjust", call<css_validate::font_size_adjust>},
    {"Font-Stretch", call<css_validate::font_stretch>},
    {"Font-Style", call<css_validate::font_style>},
    {"Font-Variant", call<css_validate::font_variant>},
    {"Font-Variant-Caps", call<css_validate::font_variant_caps>},
    {"Font-Variant-East-Asian", call<css_validate::font_variant_east_asian>},
    {"Font-Variant-Ligatures", call<css_validate::font_variant_ligatures>},
    {"Font-Variant-Numeric", call<css_validate::font_variant_numeric>},
    {"Font-Variant-Position", call<css_validate::font_variant_position>},
    {"Font-Weight", call<css_validate::font_weight>},
    {"Grid-Auto-Flow", call<css_validate::grid_auto_flow>},
    {"Height", call<css_validate::height>},
    {"Justify-Content", call<css_validate::justify_content>},
    {"Letter-Spacing", call<css_validate::letter_spacing>},
    {"Line-Height", call<css_validate::line_height>},
    {"List-Style-Position", call<css_validate::list_style_position>},
    {"List-Style-Type", call<css_validate::list_style_type>},
    {"Marker-Offset", call<css_validate::marker_offset>},
    {"Max-Height", call<css_validate::max_height>},
    {"Max-Width", call<css_validate::max_width>},
    {"Min-Height", call<css_validate::min_height>},
    {"Min-Width", call<css_validate::min_width>},
    {"Opacity", call<css_validate::opacity>},
    {"Orphans", call<css_validate::orphans>},
    {"Outline-Style", call<css_validate::outline_style>},
    {"Overflow", call<css_validate::overflow>},
    {"Overflow-Wrap", call<css_validate::overflow_wrap>},
    {"Page-Break-Inside", call<css_validate::page_break_inside>},
    {"Pitch", call<css_validate::pitch>},
    {"Position", call<css_validate::position>},
    {"Rotation", call<css_validate::rotation>},
    {"Speech-Rate", call<css_validate::speech_rate>},
    {"Table-Layout", call<css_validate::table_layout>},
    {"Text-Align", call<css_validate::text_align>},
    {"Text-Decoration-Style", call<css_validate::text_decoration_style>},
    {"Text-Indent", call<css_validate::text_indent>},
    {"Text-Transform", call<css_validate::text_transform>},
    {"Transform", call<css_validate::transform>},
    {"Transform-Origin", call<css_validate::transform_origin>},
    {"Transform-Style", call<css_validate::transform_style>},
    {"Vertical-Align", call<css_validate::vertical_align>},
    {"Visibility", call<css_validate::visibility>},
    {"Volume", call<css_validate::volume>},
    {"White-Space", call<css_validate::white_space>},
    {"Widows", call<css_validate::widows>},
    {"Width", call<css_validate::width>},
    {"Word-Break", call<css_validate::word_break>},
    {"Word-Spacing", call<css_validate::word_spacing>},
    {"Z-Index", call<css_validate::z_index>},
    // Property validators of another name.
    {"Background-Color", colour},
    {"Border-Bottom-Color", colour},
    {"Border-Left-Color", colour},
    {"Border-Right-Color", colour},
    {"Border-Top-Color", colour},
    {"Scrollbar-3DLight-Color", colour},
    {"Scrollbar-Arrow-Color", colour},
    {"Scrollbar-Darkshadow-Color", colour},
    {"Scrollbar-Face-Color", colour},
    {"Scrollbar-Highlight-Color", colour},
    {"Scrollbar-Shadow-Color", colour},
    {"Scrollbar-Track-Color", colour},
    {"Text-Decoration-Color", colour},
    {"Grid-Column-Gap", call<css_validate::gap_value>},
    {"Grid-Row-Gap", call<css_validate::gap_value>},
    {"Row-Gap", call<css_validate::gap_value>},
    {"Grid-Auto-Columns", call<css_validate::grid_auto_columns>},
    {"Grid-Auto-Rows", call<css_validate::grid_auto_rows>},
    {"Grid-Template-Columns", call<css_validate::grid_template_rows_columns>},
    {"Grid-Template-Rows", call<css_validate::grid_template_rows_columns>},
    {"Grid-Template-Areas", call<css_validate::grid_template_areas>},
    {"Grid-Column-Start", call<css_validate::grid_column_start>},
    {"Grid-Column-End", call<css_validate::grid_column_end>},
    {"Grid-Row-Start", call<css_validate::grid_row_start>},
    {"Grid-Row-End", call<css_validate::grid_row_end>},
    {"Counter-Increment", call<css_validate::counter_reset>},
    {"Cue-After", call<css_validate::cue>},
    {"Cue-Before", call<css_validate::cue>},
    {"Left", call<css_validate::top_etc>},
    {"Right", call<css_validate::top_etc>},
    {"Top", call<css_validate::top_etc>},
    {"Margin-Bottom", call<css_validate::margin>},
    {"Margin-Left", call<css_validate::margin>},
    {"Margin-Right", call<css_validate::margin>},
    {"Margin-Top", call<css_validate::margin>},
    {"mso-text-indent-alt", call<css_validate::text_indent>},
    {"Padding-Bottom", call<css_validate::padding>},
    {"Padding-Left", call<css_validate::padding>},
    {"Padding-Right", call<css_validate::padding>},
    {"Padding-Top", call<css_validate::padding>},
    {"Outline-Width", call<css_validate::border_width>},
    {"Overflow-X", call<css_validate::overflow>},
    {"Overflow-Y", call<css_validate::overflow>},
    {"Page-Break-After", call<css_validate::page_break>},
    {"Page-Break-Before", call<css_validate::page_break>},
    {"Pause-After", call<css_validate::pause_generic>},
    {"Pause-Before", call<css_validate::pause_generic>},
    {"Text-Underline-Mode", call<css_validate::text_line_mode>},
    {"Text-Underline-Position", call<css_validate::text_line_position>},
    {"Text-Underline-Style", call<css_validate::text_line_style>},
    {"Transition-Delay", call<css_validate::validate_time>},
    {"Transition-Duration", call<css_validate::validate_time>},
    {"-Moz-Box-Sizing", call<css_validate::box_sizing>},
    {"-WebKit-Box-Sizing", call<css_validate::box_sizing>},
};

// Must stay a power of two, since TOKEN_SPAN - 1 = 0x3FF serves as the index mask. It also belongs
// with the mask 0xFFFFFC00 in find_rule, which covers exactly the remaining upper bits; change the
// two together.
constexpr uint32_t TOKEN_SPAN = 0x400;

// Made once a process, through a name map of the property rows: comparing
// every rule's name with every row's was a start-up cost of each script
// that validates a style.
struct rule_table {
  // The empty braces set every entry to null, which is how a token without a rule is recognised
  // later.
  rule_fn rules[TOKEN_SPAN] = {};
  rule_table() {
    // The map holds views of the row names, not copies, and lives only while the constructor runs.
    // It is a multimap because one name may stand on several rows with different tokens, and each
    // of them has to get the rule.
    std::unordered_multimap<std::string_view, uint32_t> tokens;
    tokens.reserve(size_t(predef_css_properties_count));
    for (int i = 0; i < predef_css_properties_count; ++i)
      tokens.emplace(predef_css_properties[i].name, predef_css_properties[i].token);
    for (const named_rule& named : named_rules) {
      const auto [first, last] = tokens.equal_range(named.name);
      // The low ten bits of the token are the index: 0x70000065 goes to entry 101 and 0x700002BC
      // to entry 700. The mask also keeps the write inside the array.
      for (auto at = first; at != last; ++at) rules[at->second & (TOKEN_SPAN - 1)] = named.rule;
    }
  }
};

}  // namespace

// The table is built on the first call; the language makes that initialisation happen once even
// when several threads arrive together, and later calls only read. Null covers both a token
// outside the property range and a property without a rule, so the caller must test the result
// before calling it.
rule_fn find_rule(uint32_t token) {
  static const rule_table table;
  // Without this test a foreign token would be masked down to some property's entry. 0x700003FF
  // passes and reads entry 1023, while 0x70000400 is turned away.
  if ((token & 0xFFFFFC00u) != 0x70000000u) return nullptr;
  return table.rules[token & (TOKEN_SPAN - 1)];
}

// Turns any negative result of the DTD check into one syntax failure, with the DTD's reason as the
// message. `data` may be null if the caller does not want the pointer, and on failure it is not
// written.
int check_data_uri(const char* text, char* message, char** data, int* media_type, int* char_set) {
  // The HTML DTD's check writes up to SGML_MESSAGE_SIZE bytes; ours hold 256.
  char reason[SGML_MESSAGE_SIZE] = "";
  // Starts as null, so a caller gets a null `data` on success if the check reports no remainder.
  const char* rest = nullptr;
  const int rc = html_dtd::validate_uri(text, reason, 1, &rest, media_type, char_set);
  if (rc < 0) {
    set_message(message, reason);
    return fail(KIND_SYNTAX);
  }
  // Hands on the pointer as the check gave it, with no copy made here. The cast merely drops const
  // to suit the parameter's type and does not make the text writable.
  if (data) *data = const_cast<char*>(rest);
  return 0;
}
