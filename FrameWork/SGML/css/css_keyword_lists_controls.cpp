// The keyword lists that property pages offer in their combo boxes: per HTML
// attribute (a few by element), per CSS property (mostly the validators'
// own lists), the colour names, and the keyword text of a value word.
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "FrameWork/SGML/core/dtd_predef_tables.h"
#include "FrameWork/SGML/core/html_dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/css/css_keyword_lists.h"
#include "FrameWork/SGML/css/css_validate_detail.h"
#include "FrameWork/SGML/css/sgml_dialog.h"
#include "FrameWork/Support/core/result_codes.h"

namespace css_lists {

#define LIST(name, ...) list name = {"-@implied@-", __VA_ARGS__, ""}
#define Z "=zzzfil"

// ---- HTML attributes ----
LIST(accesskey, "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J",
     "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z");
LIST(align_img, "Left", "Right", Z, Z, "Top", "Bottom", "Middle");
LIST(align_any, "Left", "Right", "Center");
LIST(charset, "ISO-8859-1", "ISO-8859-2", "ISO-8859-3", "ISO-8859-4", "ISO-8859-5", "ISO-8859-6", "ISO-8859-7",
     "ISO-8859-8", "ISO-8859-9", "ISO-8859-10", "ISO-8859-15", "ISO-2022-JP", "ISO-2022-JP-2", "ISO-2022-KR");
LIST(true_false, "true", "false");
LIST(dir, "LTR", "RTL", "AUTO");
LIST(draggable, "true", "false", "auto");
LIST(dropzone, "COPY", "MOVE", "LINK");
LIST(enctype, "application/x-www-form-urlencoded", "multipart/form-data", "text/plain");
LIST(frame_attribute, "Void", "Above", "Below", "HSides", "LHS", "RHS", "VSides", "Box", "Border");
LIST(http_equiv, "content-type", "default-style", "refresh");
LIST(kind, "captions", "chapters", "descriptions", "metadata", "subtitles");
LIST(method, "GET", "POST");
LIST(preload, "none", "metadata", "auto");
LIST(rules_attribute, "None", "Groups", "Rows", "Cols", "All");
LIST(scope, "Row", "Col", "Rowgroup", "Colgroup");
LIST(yes_no_auto, "yes", "no", "auto");
LIST(shape, "Rect", "Circle", "Poly", "Default");
LIST(spellcheck, "True", "False");
LIST(yes_no, "yes", "no");
LIST(type_button, "Submit", "Reset", "Button", Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z);
LIST(type_input, Z, Z, Z, "Button", "Checkbox", "File", "Hidden", "Image", "Password", "Radio", "Reset", "Submit",
     "Text", Z, Z, Z, Z, Z, Z, Z, Z);
LIST(type_list, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, "1", "a", "A", "i", "I", Z, Z, Z);
LIST(type_bullet, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, "Disc", "Square", "Circle");
LIST(type_union, "Submit", "Reset", "Button", "Button", "Checkbox", "File", "Hidden", "Image", "Password", "Radio",
     "Reset", "Submit", "Text", "1", "a", "A", "i", "I", "Disc", "Square", "Circle");
LIST(valuetype, "DATA", "REF", "OBJECT");
LIST(wrap, "soft", "hard");
LIST(lang,
     "ab", "aa", "af", "sq", "am", "ar", "hy", "as", "ay", "az", "ba", "eu", "bn", "dz", "bh", "bi",
     "br", "bg", "my", "be", "km", "ca", "zh", "zh", "co", "hr", "cs", "da", "nl", "en", "eo", "et",
     "fo", "fa", "fj", "fi", "fr", "fy", "gl", "gd", "gv", "ka", "de", "el", "kl", "gn", "gu", "ha",
     "he", "iw", "hi", "hu", "is", "id", "in", "ia", "ie", "iu", "ik", "ga", "it", "ja", "jv", "kn",
     "ks", "kk", "rw", "ky", "rn", "ko", "ku", "lo", "la", "lv", "li", "ln", "lt", "mk", "mg", "ms",
     "ml", "mt", "mi", "mr", "mo", "mn", "na", "ne", "no", "oc", "or", "om", "ps", "pl", "pt", "pa",
     "qu", "rm", "ro", "ru", "sm", "sg", "sa", "sr", "sh", "st", "tn", "sn", "sd", "si", "ss", "sk",
     "sl", "so", "es", "su", "sw", "sv", "tl", "tg", "ta", "tt", "te", "th", "bo", "ti", "to", "ts",
     "tr", "tk", "tw", "ug", "uk", "ur", "uz", "vi", "vo", "cy", "wo", "xh", "yi", "ji", "yo", "zu");
LIST(autocomplete,
     "ON", "OFF", "NAME", "HONORIFIC-PREFIX", "GIVEN-NAME", "ADDITIONAL-NAME", "FAMILY-NAME",
     "HONORIFIC-SUFFIX", "NICKNAME", "ORGANIZATION-TITLE", "USERNAME", "NEW-PASSWORD",
     "CURRENT-PASSWORD", "ORGANIZATION", "STREET-ADDRESS", "ADDRESS-LINE1", "ADDRESS-LINE2",
     "ADDRESS-LINE3", "ADDRESS-LEVEL4", "ADDRESS-LEVEL3", "ADDRESS-LEVEL2", "ADDRESS-LEVEL1", "COUNTRY",
     "COUNTRY-NAME", "POSTAL-CODE", "CC-NAME", "CC-GIVEN-NAME", "CC-ADDITIONAL-NAME", "CC-FAMILY-NAME",
     "CC-NUMBER", "CC-EXP", "CC-EXP-MONTH", "CC-EXP-YEAR", "CC-CSC", "CC-TYPE", "TRANSACTION-CURRENCY",
     "TRANSACTION-AMOUNT", "LANGUAGE", "BDAY", "BDAY-DAY", "BDAY-MONTH", "BDAY-YEAR", "SEX", "URL",
     "PHOTO", "TEL", "TEL-COUNTRY-CODE", "TEL-NATIONAL", "TEL-AREA-CODE", "TEL-LOCAL",
     "TEL-LOCAL-PREFIX", "TEL-LOCAL-SUFFIX", "TEL-EXTENSION", "EMAIL", "IMPP");
LIST(rel_a,
     "alternate", "appendix", "author", "bookmark", "chapter", "contents", "external", "glossary",
     "help", "index", "license", "next", "nofollow", "noopener", "noreferrer", "prefetch", "prev",
     "search", "section", "subsection", "tag", "xref");
LIST(rel_link,
     "alternate", "archives", "appendix", "author", "bookmark", "canonical", "chapter", "contents",
     "copyright", "dns-prefetch", "external", "first", "glossary", "help", "icon", "index", "last",
     "license", "modulepreload", "next", "nofollow", "noreferrer", "pingback", "preconnect", "prefetch",
     "preload", "prerender", "prev", "search", "section", "sidebar", "start", "stylesheet",
     "subsection", "tag", "up", "xref", "shortcut icon");

// ---- Colour names of the colour combo box, in table order ----
LIST(color_names,
     "AliceBlue", "AntiqueWhite", "Aqua", "Aquamarine", "Azure", "Beige", "Bisque", "Black",
     "BlanchedAlmond", "Blue", "BlueViolet", "Brown", "BurlyWood", "CadetBlue", "Chartreuse",
     "Chocolate", "Coral", "CornflowerBlue", "Cornsilk", "Crimson", "Cyan", "DarkBlue", "DarkCyan",
     "DarkGoldenRod", "DarkGray", "DarkGreen", "DarkKhaki", "DarkMagenta", "DarkOliveGreen",
     "Darkorange", "DarkOrchid", "DarkRed", "DarkSalmon", "DarkSeaGreen", "DarkSlateBlue",
     "DarkSlateGray", "DarkTurquoise", "DarkViolet", "DeepPink", "DeepSkyBlue", "DimGray", "DodgerBlue",
     "FireBrick", "FloralWhite", "ForestGreen", "Fuchsia", "Gainsboro", "GhostWhite", "Gold",
     "GoldenRod", "Gray", "Green", "GreenYellow", "HoneyDew", "HotPink", "IndianRed", "Indigo", "Ivory",
     "Khaki", "Lavender", "LavenderBlush", "LawnGreen", "LemonChiffon", "LightBlue", "LightCoral",
     "LightCyan", "LightGoldenRodYellow", "LightGreen", "LightGrey", "LightPink", "LightSalmon",
     "LightSeaGreen", "LightSkyBlue", "LightSlateBlue", "LightSlateGray", "LightSteelBlue",
     "LightYellow", "Lime", "LimeGreen", "Linen", "Magenta", "Maroon", "MediumAquaMarine", "MediumBlue",
     "MediumOrchid", "MediumPurple", "MediumSeaGreen", "MediumSlateBlue", "MediumSpringGreen",
     "MediumTurquoise", "MediumVioletRed", "MidnightBlue", "MintCream", "MistyRose", "Moccasin",
     "NavajoWhite", "Navy", "OldLace", "Olive", "OliveDrab", "Orange", "OrangeRed", "Orchid",
     "PaleGoldenRod", "PaleGreen", "PaleTurquoise", "PaleVioletRed", "PapayaWhip", "PeachPuff", "Peru",
     "Pink", "Plum", "PowderBlue", "Purple", "Red", "RosyBrown", "RoyalBlue", "SaddleBrown", "Salmon",
     "SandyBrown", "SeaGreen", "SeaShell", "Sienna", "Silver", "SkyBlue", "SlateBlue", "SlateGray",
     "Snow", "SpringGreen", "SteelBlue", "Tan", "Teal", "Thistle", "Tomato", "Turquoise", "Violet",
     "VioletRed", "Wheat", "White", "WhiteSmoke", "Yellow", "YellowGreen");

// ---- CSS lists that serve the controls alone ----
LIST(none, "None");
LIST(auto_, "Auto");
LIST(fill, "Fill");
LIST(inset, "inset");
LIST(marks, "crop", "cross", "none");
list placeholder_only = {"-@implied@-", ""};
LIST(decoration_line, "Underline", "Line-Through", "Overline");
LIST(transition_property, "all", "background-color", "border", "border-color", "border-style", "border-width",
     "color", "font-size", "font-weight", "height", "width");
LIST(transition_timing_function, "cubic-bezier()", "ease", "ease-in", "ease-in-out", "ease-out", "jump-both",
     "jump-end", "jump-none", "jump-start", "linear", "step-end", "step-start", "steps()");
LIST(from_font, "From-Font");

#undef Z
#undef LIST

}  // namespace css_lists

namespace {

using css_lists::list;

struct named_list {
  const char* name;
  const char* const* keywords;
};

// Attributes whose list does not depend on the element.
const named_list attribute_lists[] = {
    {"ACCESSKEY", css_lists::accesskey},     {"AUTOCOMPLETE", css_lists::autocomplete},
    {"CHARSET", css_lists::charset},         {"CONTENTEDITABLE", css_lists::true_false},
    {"DIR", css_lists::dir},                 {"DRAGGABLE", css_lists::draggable},
    {"DROPZONE", css_lists::dropzone},       {"ENCTYPE", css_lists::enctype},
    {"FRAME", css_lists::frame_attribute},   {"HREFLANG", css_lists::lang},
    {"LANG", css_lists::lang},               {"HTTP-EQUIV", css_lists::http_equiv},
    {"KIND", css_lists::kind},               {"METHOD", css_lists::method},
    {"PRELOAD", css_lists::preload},         {"RULES", css_lists::rules_attribute},
    {"SCOPE", css_lists::scope},             {"SCROLLING", css_lists::yes_no_auto},
    {"SHAPE", css_lists::shape},             {"SPELLCHECK", css_lists::spellcheck},
    {"TRANSLATE", css_lists::yes_no},        {"VALUETYPE", css_lists::valuetype},
    {"WRAP", css_lists::wrap},
};

// The 115 CSS properties with a list.
const named_list property_lists[] = {
    {"Align-Content", css_lists::align_content},
    {"Align-Items", css_lists::align_items},
    {"Align-Self", css_lists::align_self},
    {"Animation-Direction", css_lists::animation_direction},
    {"Animation-Fill-Mode", css_lists::animation_fill_mode},
    {"Appearance", css_lists::appearance},
    {"Azimuth", css_lists::azimuth},
    {"Background-Attachment", css_lists::background_attachment},
    {"Background-Clip", css_lists::background_clip},
    {"Background-Color", css_lists::color_keywords},
    {"Background-Image", css_lists::none},
    {"Background-Origin", css_lists::background_clip},
    {"Background-Repeat", css_lists::background_repeat},
    {"Background-Size", css_lists::background_size},
    {"Border-Bottom-Color", css_lists::color_keywords},
    {"Border-Bottom-Style", css_lists::border_style},
    {"Border-Bottom-Width", css_lists::border_width},
    {"Border-Collapse", css_lists::border_collapse},
    {"Border-Color", css_lists::color_keywords},
    {"Border-Image-Repeat", css_lists::image_repeat},
    {"Border-Image-Slice", css_lists::fill},
    {"Border-Left-Color", css_lists::color_keywords},
    {"Border-Left-Style", css_lists::border_style},
    {"Border-Left-Width", css_lists::border_width},
    {"Border-Right-Color", css_lists::color_keywords},
    {"Border-Right-Style", css_lists::border_style},
    {"Border-Right-Width", css_lists::border_width},
    {"Border-Style", css_lists::border_style},
    {"Border-Top-Color", css_lists::color_keywords},
    {"Border-Top-Style", css_lists::border_style},
    {"Border-Top-Width", css_lists::border_width},
    {"Border-Width", css_lists::border_width},
    {"Bottom", css_lists::auto_},
    {"Box-Decoration-Break", css_lists::box_decoration_break},
    {"Box-Shadow", css_lists::inset},
    {"Box-Sizing", css_lists::box_sizing},
    {"Break-After", css_lists::break_after},
    {"Break-Before", css_lists::break_after},
    {"Break-Inside", css_lists::break_inside},
    {"Caption-Side", css_lists::caption_side},
    {"Clear", css_lists::clear},
    {"Clip", css_lists::rect},
    {"Column-Gap", css_lists::normal},
    {"Cursor", css_lists::cursor},
    {"Direction", css_lists::direction},
    {"Display", css_lists::display},
    {"Elevation", css_lists::elevation},
    {"Empty-Cells", css_lists::empty_cells},
    {"Flex-Basis", css_lists::content_keyword},
    {"Flex-Direction", css_lists::flex_direction},
    {"Flex-Wrap", css_lists::flex_wrap},
    {"Float", css_lists::float_},
    {"Font-Size", css_lists::font_size},
    {"Font-Stretch", css_lists::font_stretch},
    {"Font-Style", css_lists::font_style},
    {"Font-Variant", css_lists::font_variant},
    {"Font-Variant-Ligatures", css_lists::font_variant_ligatures},
    {"Font-Weight", css_lists::font_weight},
    {"Grid-Auto-Flow", css_lists::grid_auto_flow},
    {"Height", css_lists::auto_},
    {"Justify-Content", css_lists::justify_content},
    {"Left", css_lists::auto_},
    {"Letter-Spacing", css_lists::normal},
    {"Line-Height", css_lists::normal},
    {"List-Style-Image", css_lists::none},
    {"List-Style-Position", css_lists::list_style_position},
    {"List-Style-Type", css_lists::list_style_type},
    {"Marks", css_lists::marks},
    {"Max-Height", css_lists::none},
    {"Max-Width", css_lists::none},
    {"Min-Height", css_lists::placeholder_only},
    {"Min-Width", css_lists::placeholder_only},
    {"Outline-Color", css_lists::outline_color},
    {"Outline-Style", css_lists::border_style},
    {"Outline-Width", css_lists::border_width},
    {"Overflow", css_lists::overflow},
    {"Page", css_lists::auto_},
    {"Page-Break-After", css_lists::page_break},
    {"Page-Break-Before", css_lists::page_break},
    {"Page-Break-Inside", css_lists::page_break_inside},
    {"Pause", css_lists::pause},
    {"Pause-After", css_lists::pause},
    {"Pause-Before", css_lists::pause},
    {"Pitch", css_lists::pitch},
    {"Position", css_lists::position},
    {"Right", css_lists::auto_},
    {"Row-Gap", css_lists::normal},
    {"Size", css_lists::size_keywords},
    {"Speak", css_lists::speak},
    {"Speak-Header", css_lists::speak_header},
    {"Speak-Numeral", css_lists::speak_numeral},
    {"Speak-Punctuation", css_lists::speak_punctuation},
    {"Speech-Rate", css_lists::speech_rate},
    {"Table-Layout", css_lists::table_layout},
    {"Text-Align", css_lists::text_align},
    {"Text-Decoration-Line", css_lists::decoration_line},
    {"Text-Decoration-Style", css_lists::text_decoration_style},
    {"Text-Transform", css_lists::text_transform},
    {"Text-Underline-Style", css_lists::text_line_style},
    {"Top", css_lists::auto_},
    {"Transition-Property", css_lists::transition_property},
    {"Transition-Timing-Function", css_lists::transition_timing_function},
    {"Unicode-Bidi", css_lists::unicode_bidi},
    {"Vertical-Align", css_lists::vertical_align},
    {"Visibility", css_lists::visibility},
    {"Volume", css_lists::volume},
    {"White-Space", css_lists::white_space},
    {"Width", css_lists::auto_},
    {"Word-Break", css_lists::word_break},
    {"Word-Spacing", css_lists::normal},
    {"Z-Index", css_lists::z_index},
    {"Text-Decoration-Thickness", css_lists::from_font},
    {"-sec-extract", css_lists::sec_extract},
    {"-sec-ix-redline", css_lists::sec_ix_true},
    {"-sec-ix-redact", css_lists::sec_ix_true},
};

// The token of a name in a compiled-in token table (0 when absent).
uint32_t token_of(const predef_token_list_s* table, int count, const char* name) {
  for (int i = 0; i < count && table[i].name[0]; ++i)
    if (css_detail::equal_nc(table[i].name, name)) return table[i].token;
  return 0;
}

// Token -> list, built once from the names above.
using list_map = std::unordered_map<uint32_t, const char* const*>;

const list_map& lists_by_token() {
  static const list_map map = [] {
    list_map built;
    for (const auto& row : attribute_lists)
      built[token_of(predef_attributes, predef_attributes_count, row.name)] = row.keywords;
    for (const auto& row : property_lists)
      built[token_of(predef_css_properties, predef_css_properties_count, row.name)] = row.keywords;
    built.erase(0);
    return built;
  }();
  return map;
}

struct element_tokens {
  uint32_t align, rel, rev, type;
  uint32_t img, a, link, object, param, script, style, button, input, li, ol, ul;
};

const element_tokens& tokens() {
  static const element_tokens t = [] {
    auto attribute = [](const char* n) { return token_of(predef_attributes, predef_attributes_count, n); };
    auto element = [](const char* n) { return token_of(predef_elements, predef_elements_count, n); };
    return element_tokens{attribute("ALIGN"), attribute("REL"),     attribute("REV"),     attribute("TYPE"),
                          element("IMG"),     element("A"),         element("LINK"),      element("OBJECT"),
                          element("PARAM"),   element("SCRIPT"),    element("STYLE"),     element("BUTTON"),
                          element("INPUT"),   element("LI"),        element("OL"),        element("UL")};
  }();
  return t;
}

// The attributes whose list depends on the element they sit on.
const char* const* element_list(uint32_t token, uint32_t element) {
  const element_tokens& t = tokens();
  element &= 0x0FFFFFFFu;
  auto is = [element](uint32_t e) { return element == (e & 0x0FFFFFFFu); };
  if (token == t.align) return is(t.img) ? css_lists::align_img : css_lists::align_any;
  if (token == t.rel || token == t.rev) {
    if (is(t.a)) return css_lists::rel_a;
    if (is(t.link)) return css_lists::rel_link;
    return nullptr;
  }
  if (is(t.a) || is(t.link) || is(t.object) || is(t.param) || is(t.script) || is(t.style))
    return html_dtd::get_mime_type_list();
  if (is(t.button)) return css_lists::type_button;
  if (is(t.input)) return css_lists::type_input;
  if (is(t.li) || is(t.ol)) return css_lists::type_list;
  if (is(t.ul)) return css_lists::type_bullet;
  return css_lists::type_union;
}

}  // namespace

const char* const* sgml_dialog::get_keyword_list(uint32_t token, uint32_t element_token) {
  const element_tokens& t = tokens();
  if (token == t.align || token == t.rel || token == t.rev || token == t.type)
    return element_list(token, element_token);
  const list_map& map = lists_by_token();
  auto found = map.find(token);
  return found == map.end() ? nullptr : found->second;
}

const char* const* sgml_dialog::get_color_names() { return css_lists::color_names; }

int sgml_dialog::get_keyword_string(char* out, uint32_t word, uint32_t token, uint32_t element_token) {
  if (!out) return ERROR_PARAMETER;
  if (word == PV_DEFAULT || word == PV_EMPTY) return std::strcpy(out, "(default)"), 0;
  if (word == PV_MIXED) return std::strcpy(out, "(mixed)"), 0;
  out[0] = 0;
  if ((word & 0xF8000000u) != 0x38000000u && word >= 0x08000000u) return static_cast<int>(0x80000001u);
  const uint32_t ordinal = word & 0x03FFFFFFu;
  const char* global = nullptr;
  switch (ordinal) {
    case 0: global = "(default)"; break;
    case KEYWORD_REVERT: global = "Revert"; break;
    case KEYWORD_UNSET: global = "Unset"; break;
    case KEYWORD_INITIAL: global = "Initial"; break;
    case KEYWORD_NONE: global = "None"; break;
    case KEYWORD_AUTO: global = "Auto"; break;
    case KEYWORD_INHERIT: global = "Inherit"; break;
    default: break;
  }
  if (global) return std::strcpy(out, global), 0;
  const char* const* keywords = get_keyword_list(token, element_token);
  if (!keywords) return static_cast<int>(0x80000001u);
  for (uint32_t i = 1; i <= ordinal; ++i)
    if (!keywords[i][0]) return static_cast<int>(0x80000001u);
  std::strcpy(out, keywords[ordinal]);
  return 0;
}
