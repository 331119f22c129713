// The checks a value typed or picked in a property page passes before the
// page accepts it: HTML attributes through the HTML DTD's checks, CSS
// properties through the dialog's own dispatcher over the property
// validators, free fields as numbers under the option bits. Nothing is
// stored in an element; a refusal is told to the user (message 1102-1105).
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "FrameWork/SGML/core/dtd_predef_tables.h"
#include "FrameWork/SGML/core/html_dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_strings.h"
#include "FrameWork/SGML/css/css_keyword_lists.h"
#include "FrameWork/SGML/css/css_validate.h"
#include "FrameWork/SGML/css/css_validate_detail.h"
#include "FrameWork/SGML/css/sgml_dialog.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_case.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"

using namespace css_detail;

namespace {

// Returned when a token is neither a CSS property nor an HTML attribute. It is kept apart from
// ERROR_SOFT because the calling code is at fault there and not the typed value.
constexpr int BAD_TOKEN = static_cast<int>(0xC6000006u);
// css_validate writes up to this many bytes into its message, so a caller's buffer must be at
// least this large; both validate_value forms pass 1024.
constexpr int MESSAGE_SIZE = 256;

using validator = int (*)(sgml_element*, char*, uint32_t*, char*);

// Rules of the dialog's own for a few properties.
enum class own_rule { none, content, counter_increment, flex_number, flex_wrap, font_family, sec_extract, sec_true };

// A row has either a check function or a rule of the dialog's own. css_validate looks at check
// first and calls run_own only when it is null.
struct property_rule {
  const char* name;
  validator check;
  own_rule own;
};

// An adapter to the common validator signature; the image kind that the check also reports isn't
// needed here and is dropped.
int background_image(sgml_element* e, char* v, uint32_t* w, char* m) {
  unsigned long kind = 0;
  return css_validate::background_image(e, v, w, m, &kind);
}
int color(sgml_element* e, char* v, uint32_t* w, char* m) { return css_validate::color(e, v, w, m); }

// The order of the rows doesn't affect the look-up, but each name has to match one in
// predef_css_properties. A row whose name isn't found there never reaches the map, and
// css_validate then accepts values for that property unchecked.
const property_rule rules[] = {
    // Validators of the same name.
    {"Align-Content", css_validate::align_content, own_rule::none},
    {"Align-Items", css_validate::align_items, own_rule::none},
    {"Align-Self", css_validate::align_self, own_rule::none},
    {"Azimuth", css_validate::azimuth, own_rule::none},
    {"Background-Attachment", css_validate::background_attachment, own_rule::none},
    {"Background-Image", background_image, own_rule::none},
    {"Background-Position", css_validate::background_position, own_rule::none},
    {"Background-Repeat", css_validate::background_repeat, own_rule::none},
    {"Border-Collapse", css_validate::border_collapse, own_rule::none},
    {"Border-Spacing", css_validate::border_spacing, own_rule::none},
    {"Box-Sizing", css_validate::box_sizing, own_rule::none},
    {"Break-Inside", css_validate::break_inside, own_rule::none},
    {"Caption-Side", css_validate::caption_side, own_rule::none},
    {"Clear", css_validate::clear, own_rule::none},
    {"Clip", css_validate::clip, own_rule::none},
    {"Color", color, own_rule::none},
    {"Counter-Reset", css_validate::counter_reset, own_rule::none},
    {"Cue", css_validate::cue, own_rule::none},
    {"Cursor", css_validate::cursor, own_rule::none},
    {"Direction", css_validate::direction, own_rule::none},
    {"Display", css_validate::display, own_rule::none},
    {"Elevation", css_validate::elevation, own_rule::none},
    {"Empty-Cells", css_validate::empty_cells, own_rule::none},
    {"Flex-Basis", css_validate::flex_basis, own_rule::none},
    {"Flex-Direction", css_validate::flex_direction, own_rule::none},
    {"Float", css_validate::float_, own_rule::none},
    {"Font-Size", css_validate::font_size, own_rule::none},
    {"Font-Size-Adjust", css_validate::font_size_adjust, own_rule::none},
    {"Font-Stretch", css_validate::font_stretch, own_rule::none},
    {"Font-Style", css_validate::font_style, own_rule::none},
    {"Font-Variant", css_validate::font_variant, own_rule::none},
    {"Font-Weight", css_validate::font_weight, own_rule::none},
    {"Grid-Auto-Columns", css_validate::grid_auto_columns, own_rule::none},
    {"Grid-Auto-Flow", css_validate::grid_auto_flow, own_rule::none},
    {"Grid-Column-End", css_validate::grid_column_end, own_rule::none},
    {"Height", css_validate::height, own_rule::none},
    {"Justify-Content", css_validate::justify_content, own_rule::none},
    {"Letter-Spacing", css_validate::letter_spacing, own_rule::none},
    {"Line-Height", css_validate::line_height, own_rule::none},
    {"List-Style-Image", css_validate::list_style_image, own_rule::none},
    {"List-Style-Position", css_validate::list_style_position, own_rule::none},
    {"List-Style-Type", css_validate::list_style_type, own_rule::none},
    {"Max-Height", css_validate::max_height, own_rule::none},
    {"Min-Height", css_validate::min_height, own_rule::none},
    {"Orphans", css_validate::orphans, own_rule::none},
    {"Overflow", css_validate::overflow, own_rule::none},
    {"Page", css_validate::page, own_rule::none},
    {"Page-Break-Inside", css_validate::page_break_inside, own_rule::none},
    {"Position", css_validate::position, own_rule::none},
    {"Table-Layout", css_validate::table_layout, own_rule::none},
    {"Text-Align", css_validate::text_align, own_rule::none},
    {"Text-Decoration-Line", css_validate::text_decoration_line, own_rule::none},
    {"Text-Transform", css_validate::text_transform, own_rule::none},
    {"Vertical-Align", css_validate::vertical_align, own_rule::none},
    {"Visibility", css_validate::visibility, own_rule::none},
    {"White-Space", css_validate::white_space, own_rule::none},
    {"Width", css_validate::width, own_rule::none},
    {"Word-Break", css_validate::word_break, own_rule::none},
    {"Word-Spacing", css_validate::word_spacing, own_rule::none},
    {"Z-Index", css_validate::z_index, own_rule::none},
    // Validators of another name.
    {"Background-Color", color, own_rule::none},
    {"Border-Bottom-Color", color, own_rule::none},
    {"Border-Left-Color", color, own_rule::none},
    {"Border-Right-Color", color, own_rule::none},
    {"Border-Top-Color", color, own_rule::none},
    {"Scrollbar-3DLight-Color", color, own_rule::none},
    {"Scrollbar-Arrow-Color", color, own_rule::none},
    {"Scrollbar-Darkshadow-Color", color, own_rule::none},
    {"Scrollbar-Face-Color", color, own_rule::none},
    {"Scrollbar-Highlight-Color", color, own_rule::none},
    {"Scrollbar-Shadow-Color", color, own_rule::none},
    {"Scrollbar-Track-Color", color, own_rule::none},
    {"Border-Bottom-Style", css_validate::border_style, own_rule::none},
    {"Border-Left-Style", css_validate::border_style, own_rule::none},
    {"Border-Right-Style", css_validate::border_style, own_rule::none},
    {"Border-Top-Style", css_validate::border_style, own_rule::none},
    {"Border-Bottom-Width", css_validate::border_width, own_rule::none},
    {"Border-Left-Width", css_validate::border_width, own_rule::none},
    {"Border-Right-Width", css_validate::border_width, own_rule::none},
    {"Border-Top-Width", css_validate::border_width, own_rule::none},
    {"Padding-Bottom", css_validate::padding, own_rule::none},
    {"Padding-Left", css_validate::padding, own_rule::none},
    {"Padding-Right", css_validate::padding, own_rule::none},
    {"Padding-Top", css_validate::padding, own_rule::none},
    {"Bottom", css_validate::padding, own_rule::none},
    {"Left", css_validate::padding, own_rule::none},
    {"Right", css_validate::padding, own_rule::none},
    {"Top", css_validate::padding, own_rule::none},
    {"Margin-Bottom", css_validate::margin, own_rule::none},
    {"Margin-Left", css_validate::margin, own_rule::none},
    {"Margin-Right", css_validate::margin, own_rule::none},
    {"Margin-Top", css_validate::margin, own_rule::none},
    {"Text-Indent", css_validate::margin, own_rule::none},
    {"-Moz-Box-Sizing", css_validate::box_sizing, own_rule::none},
    {"-WebKit-Box-Sizing", css_validate::box_sizing, own_rule::none},
    {"Break-After", css_validate::break_after_n_before, own_rule::none},
    {"Break-Before", css_validate::break_after_n_before, own_rule::none},
    {"Column-Gap", css_validate::gap_value, own_rule::none},
    {"Row-Gap", css_validate::gap_value, own_rule::none},
    {"Cue-After", css_validate::cue, own_rule::none},
    {"Cue-Before", css_validate::cue, own_rule::none},
    {"Grid-Auto-Rows", css_validate::grid_auto_columns, own_rule::none},
    {"Grid-Column-Start", css_validate::grid_column_end, own_rule::none},
    {"Grid-Row-End", css_validate::grid_column_end, own_rule::none},
    {"Grid-Row-Start", css_validate::grid_column_end, own_rule::none},
    {"Max-Width", css_validate::max_height, own_rule::none},
    {"Min-Width", css_validate::min_height, own_rule::none},
    {"Page-Break-After", css_validate::page_break, own_rule::none},
    {"Page-Break-Before", css_validate::page_break, own_rule::none},
    {"Widows", css_validate::orphans, own_rule::none},
    // The dialog's own rules.
    {"Content", nullptr, own_rule::content},
    {"Counter-Increment", nullptr, own_rule::counter_increment},
    {"Flex-Grow", nullptr, own_rule::flex_number},
    {"Flex-Shrink", nullptr, own_rule::flex_number},
    {"Flex-Wrap", nullptr, own_rule::flex_wrap},
    {"Font-Family", nullptr, own_rule::font_family},
    {"-sec-extract", nullptr, own_rule::sec_extract},
    {"-sec-ix-redline", nullptr, own_rule::sec_true},
    {"-sec-ix-redact", nullptr, own_rule::sec_true},
};

const property_rule* rule_of(uint32_t token) {
  // Built once, on the first call, and only read afterwards. The table is keyed by name while
  // callers have tokens, so the names are resolved here instead of at each check.
  static const std::unordered_map<uint32_t, const property_rule*> map = [] {
    std::unordered_map<uint32_t, const property_rule*> built;
    // For each rule the predefined table is searched up to its count or its first empty name, and
    // the first match supplies the token.
    for (const property_rule& rule : rules)
      for (int i = 0; i < predef_css_properties_count && predef_css_properties[i].name[0]; ++i)
        if (equal_nc(predef_css_properties[i].name, rule.name)) {
          built.emplace(predef_css_properties[i].token, &rule);
          break;
        }
    return built;
  }();
  auto found = map.find(token);
  return found == map.end() ? nullptr : found->second;
}

// A one-word look-up with the global keywords: the keyword word or false.
bool one_word(const char* const* list, const char* value, uint32_t* word) {
  // A negative ordinal means that the value isn't in the list; the word is then left untouched, so
  // callers can try something else with it. Ordinal 3 gives KEYWORD | 3.
  const int ordinal = sgml_element::keyword_to_ordinal(list, value, 1);
  if (ordinal < 0) return false;
  if (word) *word = KEYWORD | static_cast<uint32_t>(ordinal);
  return true;
}

int run_own(own_rule rule, sgml_element* element, char* value, uint32_t* word, char* detail) {
  // Only this rule moves value past blanks in front before the test for empty text below; the
  // shared trim handles the others.
  if (rule == own_rule::flex_wrap) value = trim_both(value);
  if (!trim(value)) return fail(KIND_REQUIRED);
  switch (rule) {
    case own_rule::content:
      // A value that sass() takes is accepted without further checks, and the word isn't set.
      if (sass(element, value)) return 0;
      // The result of the look-up is ignored on purpose of the rule: content may be free text, so
      // each non-empty value passes and only a keyword sets the word.
      one_word(css_lists::content, value, word);
      return 0;
    case own_rule::counter_increment:
      if (sass(element, value)) return 0;
      // Works like content: a global word sets the word, and other non-empty text passes without
      // one.
      global(css_validate::is_none_inherit(value), word);
      return 0;
    case own_rule::flex_number: {
      // The global words come first and set the word themselves; only what remains is read as a
      // number.
      if (global(css_validate::is_auto_inherit(value), word)) return 0;
      if (sass(element, value)) return 0;
      uint32_t w = 0;
      const int rc = css_validate::css_string_to_pvalue(value, &w);
      if (rc < 0) return rc;
      // Stored before the range and unit checks, so the caller's word is set even when the number
      // is then refused.
      if (word) *word = w;
      // "-1" ends here with a range error and a detail text, which css_validate puts after the
      // general error text.
      if (is_negative(w)) {
        set_message(detail, "cannot be negative");
        return fail(KIND_RANGE);
      }
      // Only a value of class 0 passes; the others are refused for their units.
      return class_of(w) == 0 ? 0 : fail(KIND_UNITS);
    }
    case own_rule::flex_wrap:
      if (sass(element, value)) return 0;
      return one_word(css_lists::flex_wrap, value, word) ? 0 : fail(KIND_KEYWORD);
    case own_rule::font_family: {
      if (sass(element, value)) return 0;
      uint32_t w = 0;
      // The test is turned round: a font name must not convert to a value. "12pt" converts and is
      // a syntax error, while "serif" fails to convert and passes. The converted word isn't handed
      // to the caller.
      return css_validate::css_string_to_pvalue(value, &w) >= 0 ? fail(KIND_SYNTAX) : 0;
    }
    case own_rule::sec_extract:
      // This rule and the next don't ask sass(), so the value must be a word that the look-up
      // finds.
      return one_word(css_lists::sec_extract, value, word) ? 0 : fail(KIND_KEYWORD);
    case own_rule::sec_true:
      return one_word(css_lists::sec_ix_true, value, word) ? 0 : fail(KIND_KEYWORD);
    case own_rule::none:
      break;
  }
  return 0;
}

// The absolute units, and the length units that also count font sizes and percents.
bool is_absolute_unit(uint32_t word) {
  // The mask leaves just the unit bits, so the size of the number plays no part. Units relative to
  // a font or to a percentage are missing here and are added by is_length_unit.
  switch (word & xString::PT_MASK) {
    case xString::PT_MM: case xString::PT_CM: case xString::PT_IN: case xString::PT_IN_100:
    case xString::PT_PC: case xString::PT_PT: case xString::PT_PX:
      return true;
    default:
      return false;
  }
}

bool is_length_unit(uint32_t word) {
  const uint32_t unit = word & xString::PT_MASK;
  return is_absolute_unit(word) || unit == xString::PT_EM || unit == xString::PT_EX || unit == xString::PT_PERCENT;
}

}  // namespace

int sgml_dialog::css_validate(uint32_t token, char* text, uint32_t* word, char* message) {
  char empty_message[MESSAGE_SIZE];
  // The message and the word are both optional; local stand-by variables let the code below write
  // to them without tests.
  if (!message) message = empty_message;
  message[0] = 0;
  if (!text) return fail(KIND_REQUIRED);
  uint32_t scratch = 0;
  if (!word) word = &scratch;
  const property_rule* rule = rule_of(token);
  // A property without a rule is accepted, with an empty message and the caller's word left as it
  // was.
  if (!rule) return 0;
  char detail[512];
  detail[0] = 0;
  sgml_element* element = &access->element;
  // Both kinds of rule return 0 for success and may leave a detail text for the message.
  int rc = rule->check ? rule->check(element, text, word, detail) : run_own(rule->own, element, text, word, detail);
  if (rc == 0) return 0;
  const char* kind = sgml_element::pv_error_to_string(static_cast<uint32_t>(rc));
  // The detail follows the general error text after a comma. For Flex-Grow with "-1" the message
  // ends in ", cannot be negative"; without a detail the comma is left out too.
  std::snprintf(message, MESSAGE_SIZE, "%s%s%s", kind && kind[0] ? kind : "Unknown error", detail[0] ? ", " : "",
                detail);
  // The top bit is forced on, so a caller sees each refusal as a negative number, whatever sign
  // the rule's code had.
  return static_cast<int>(static_cast<uint32_t>(rc) | 0x80000000u);
}

int sgml_dialog::validate_value(uint32_t token, char* text, uint32_t* word, const char* name, int options) {
  const uint32_t o = static_cast<uint32_t>(options);
  const bool silent = (o & SD_QUIET) != 0;
  if (!name) name = "";
  uint32_t scratch = 0;
  if (!word) word = &scratch;
  if (!text) text = const_cast<char*>("");
  // The default passes before the token is looked at, so even an unsuitable token isn't noticed
  // for it.
  if (is_default(text)) {
    *word = 0xFFFFFFFFu;
    return 0;
  }
  // Mixed is accepted only if the dialog's settings allow it; otherwise "(mixed)" goes through the
  // checks below like other text.
  if (is_mixed(text) && (settings & SD_SETTING_MIXED_VALID)) {
    *word = 0xFFFFFFFEu;
    return 0;
  }
  // The checks work on the access element, which may have no token yet. The one set here stays
  // after the call.
  if (element_token && !access->element.data.element) access->element.data.element = element_token;
  // With a token, the property's check alone decides, and the number and unit options further down
  // aren't looked at. They apply to token 0 only.
  if (token) {
    char message[1024];
    message[0] = 0;
    int rc = 0;
    // The top four bits choose the check: 7 for a CSS property, 3 for an HTML attribute.
    if ((token & 0xF0000000u) == 0x70000000u) {
      rc = css_validate(token, text, word, message);
    } else if ((token & 0xF0000000u) == 0x30000000u) {
      *word = 0xFFFFFFFDu;
      rc = html_dtd::validate_value(&access->element, token, text, word, 0, message);
    } else {
      // This goes out as an internal error even when the options are quiet.
      mb::internal("sgml_dialog::validate_value", 1, -1);
      return BAD_TOKEN;
    }
    if (rc == 0) return 0;
    if (!silent)
      mb::ok(sgml_strings::module(), 1102, name, message, sgml_element::pv_error_to_string(static_cast<uint32_t>(rc)));
    // The detailed code ends here, in the message. Callers learn only that the value was refused
    // and that the user has been told, unless the options were quiet.
    return ERROR_SOFT;
  }
  // A free field: a number with units, checked by the option bits.
  *word = 0xFFFFFFFFu;
  const int converted = xString::string_to_pvalue(text, word);
  if (converted < 0) {
    const char* kind = sgml_element::pv_error_to_string(static_cast<uint32_t>(converted));
    // A failed conversion has no separate explanation, so the error text fills both inserts.
    if (!silent) mb::ok(sgml_strings::module(), 1102, name, kind, kind);
    return ERROR_SOFT;
  }
  // Shows the message for a failed option check and returns ERROR_SOFT, so each check can end the
  // method in one statement. Only message 1105 takes the extra insert, which is empty or " whole".
  auto refuse = [&](int id, const char* insert) {
    if (!silent) {
      if (id == 1105)
        mb::ok(sgml_strings::module(), id, name, insert);
      else
        mb::ok(sgml_strings::module(), id, name);
    }
    return ERROR_SOFT;
  };
  // Used for SD_PLAIN_NUMBER alone; the signed option tests its own unit types below.
  const bool plain = (*word & xString::PT_MASK) == 0 && *word < 0x08000000u;
  // The option checks run one after the other and the first that fails picks the message. Several
  // may be set at once, and a value must then pass them all.
  if ((o & SD_ABSOLUTE_UNITS) && !is_absolute_unit(*word)) return refuse(1103, nullptr);
  if ((o & SD_LENGTH_UNITS) && !is_length_unit(*word)) return refuse(1104, nullptr);
  if ((o & SD_PLAIN_NUMBER) && !plain) return refuse(1105, "");
  // Numbers are held in hundredths: "3" is 300 and passes, while "3.5" is 350, leaves 50 and is
  // refused. SD_WHOLE_NUMBER has no effect unless the plain or the signed option is set with it.
  if ((o & SD_PLAIN_NUMBER) && (o & SD_WHOLE_NUMBER) && (*word & 0x03FFFFFFu) % 100 != 0) return refuse(1105, " whole");
  if (o & SD_SIGNED_NUMBER) {
    // Only a number written with its sign passes, as the option has always
    // done; an unsigned "3" is refused too.
    const uint32_t unit = *word & xString::PT_MASK;
    // The sign is looked for in the first character of the text, so a blank in front of it leads
    // to a refusal.
    const bool signed_text = text[0] == '+' || text[0] == '-';
    const bool number = unit == xString::PT_INT || unit == xString::PT_SIGNED_INT;
    // "+3" holds 300 in the low bits and passes, "+3.5" holds 350 and fails. The mask is one bit
    // narrower than the one used for plain numbers.
    const bool whole = !(o & SD_WHOLE_NUMBER) || (*word & 0x01FFFFFFu) % 100 == 0;
    if (!signed_text || !number || !whole) return refuse(1105, (o & SD_WHOLE_NUMBER) ? " whole" : "");
  }
  return 0;
}

int sgml_dialog::validate_value(uint32_t token, char* text, const char* name, int options) {
  const uint32_t o = static_cast<uint32_t>(options);
  // For callers that need only the verdict and no word. Null text counts as the default here.
  if (!text || is_default(text)) return 0;
  if (is_mixed(text) && (settings & SD_SETTING_MIXED_VALID)) return 0;
  // Without a token there is nothing to check in this form: the text isn't converted and the
  // number options are ignored, unlike in the form that returns a word.
  if (!token) return 0;
  if (!name) name = "";
  char message[1024];
  message[0] = 0;
  int rc = 0;
  // The checks need somewhere to write their word; it is thrown away afterwards.
  uint32_t scratch = 0xFFFFFFFDu;
  if ((token & 0xF0000000u) == 0x70000000u) {
    rc = css_validate(token, text, &scratch, message);
  } else if ((token & 0xF0000000u) == 0x30000000u) {
    // The element is used as it stands, since this form doesn't copy element_token into it.
    rc = html_dtd::validate_value(&access->element, token, text, &scratch, 0, message);
  } else {
    mb::internal("sgml_dialog::validate_value", 1, -1);
    return BAD_TOKEN;
  }
  if (rc == 0) return 0;
  if (!(o & SD_QUIET))
    mb::ok(sgml_strings::module(), 1102, name, message, sgml_element::pv_error_to_string(static_cast<uint32_t>(rc)));
  // As in the other form, the detailed code is replaced by ERROR_SOFT once the message has been
  // shown or silenced.
  return ERROR_SOFT;
}
