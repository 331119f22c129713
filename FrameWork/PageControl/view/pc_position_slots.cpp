// The table of the position-info style record's slots: the CSS properties
// (0 to 114) and the HTML attributes (115 to 228), matched by name without
// case; an attribute and the property of the same meaning share a slot.
#include "FrameWork/PageControl/view/pc_position_slots.h"

#include <cstring>

#include "FrameWork/Support/core/packed_texts.h"

namespace {

struct slot_name {
  const char* name;
  short slot;
  bool text;
};

// CSS properties; "Grid-Auto-Columns" and the like are kept as text.
constexpr slot_name css_slot_rows[] = {
    {"Cursor", 0, false}, {"Display", 1, false}, {"Visibility", 2, false}, {"Box-Sizing", 3, false},
    {"-Moz-Box-Sizing", 4, false}, {"-WebKit-Box-Sizing", 5, false}, {"Font-Family", 6, false},
    {"Font-Size", 7, false}, {"Font-Style", 8, false}, {"Font-Variant", 9, false}, {"Font-Weight", 10, false},
    {"Color", 11, true}, {"Text-Decoration", 12, false}, {"Text-Decoration-Color", 13, false},
    {"Text-Decoration-Line", 14, false}, {"Text-Decoration-Style", 15, false},
    {"Text-Decoration-Thickness", 16, false}, {"Text-Transform", 17, false}, {"Letter-Spacing", 18, false},
    {"Word-Spacing", 19, false}, {"Text-Align", 20, false}, {"Line-Height", 21, false}, {"Break-Before", 22, false},
    {"Break-After", 23, false}, {"Break-Inside", 24, false}, {"Page-Break-Before", 25, false},
    {"Page-Break-After", 26, false}, {"Page-Break-Inside", 27, false}, {"Vertical-Align", 28, false},
    {"Clear", 29, false}, {"White-Space", 30, false}, {"Text-Indent", 31, false}, {"Padding-Top", 32, false},
    {"Padding-Right", 33, false}, {"Padding-Bottom", 34, false}, {"Padding-Left", 35, false},
    {"Margin-Top", 36, false}, {"Margin-Right", 37, false}, {"Margin-Bottom", 38, false}, {"Margin-Left", 39, false},
    {"Height", 40, false}, {"Width", 41, false}, {"Max-Height", 42, false}, {"Max-Width", 43, false},
    {"Min-Height", 44, false}, {"Min-Width", 45, false}, {"Overflow", 46, false}, {"Word-Break", 47, false},
    {"Align-Content", 48, false}, {"Align-Items", 49, false}, {"Align-Self", 50, false}, {"Column-Gap", 51, false},
    {"Flex", 52, false}, {"Flex-Basis", 53, false}, {"Flex-Direction", 54, false}, {"Flex-Flow", 55, false},
    {"Flex-Grow", 56, false}, {"Flex-Shrink", 57, false}, {"Flex-Wrap", 58, false}, {"Justify-Content", 59, false},
    {"Row-Gap", 60, false}, {"Grid-Auto-Columns", 61, true}, {"Grid-Auto-Flow", 62, false},
    {"Grid-Auto-Rows", 63, true}, {"Grid-Column", 64, false}, {"Grid-Column-End", 65, false},
    {"Grid-Column-Gap", 66, false}, {"Grid-Column-Start", 67, false}, {"Grid-Gap", 68, false},
    {"Grid-Row-End", 69, false}, {"Grid-Row-Gap", 70, false}, {"Grid-Row-Start", 71, false},
    {"Grid-Template", 72, true}, {"Grid-Template-Areas", 73, true}, {"Grid-Template-Columns", 74, true},
    {"Grid-Template-Rows", 75, true}, {"Float", 76, false}, {"Position", 77, false}, {"Top", 78, false},
    {"Right", 79, false}, {"Bottom", 80, false}, {"Left", 81, false}, {"Table-Layout", 82, false},
    {"List-Style-Type", 83, false}, {"Background-Color", 84, false}, {"Background-Image", 85, false},
    {"Background-Repeat", 86, false}, {"Background-Attachment", 87, false}, {"Background-Position", 88, false},
    {"Border-Collapse", 89, false}, {"Border-Top-Style", 90, false}, {"Border-Top-Width", 91, false},
    {"Border-Top-Color", 92, false}, {"Border-Right-Style", 93, false}, {"Border-Right-Width", 94, false},
    {"Border-Right-Color", 95, false}, {"Border-Bottom-Style", 96, false}, {"Border-Bottom-Width", 97, false},
    {"Border-Bottom-Color", 98, false}, {"Border-Left-Style", 99, false}, {"Border-Left-Width", 100, false},
    {"Border-Left-Color", 101, false}, {"Border-Radius", 102, false}, {"Border-Bottom-Left-Radius", 103, false},
    {"Border-Bottom-Right-Radius", 104, false}, {"Border-Top-Left-Radius", 105, false},
    {"Border-Top-Right-Radius", 106, false}, {"Transition-Property", 107, false},
    {"Transition-Duration", 108, false}, {"Transition-Timing-Function", 109, false},
    {"Transition-Delay", 110, false}, {"-sec-extract", 111, false}, {"-sec-ix-hidden", 112, false},
    {"-sec-ix-redline", 113, false}, {"-sec-ix-redact", 114, false},
};

// HTML attributes (ALIGN, TYPE and VALUE are decided by the element).
constexpr slot_name html_slot_rows[] = {
    {"COLOR", 11, true}, {"VALIGN", 28, false}, {"CLEAR", 29, false}, {"HEIGHT", 40, false}, {"WIDTH", 41, false},
    {"BGCOLOR", 84, false}, {"BACKGROUND", 85, false}, {"CLASS", 115, true}, {"DIR", 116, false},
    {"ID", 117, true}, {"TITLE", 118, true}, {"ABBR", 119, true}, {"ACCEPT", 120, true},
    {"ACCEPT-CHARSET", 121, true}, {"ACCESSKEY", 122, false}, {"ACTION", 123, true}, {"ALINK", 125, true},
    {"ALT", 126, true}, {"ARCHIVE", 127, true}, {"AUTOCOMPLETE", 128, false}, {"AXIS", 129, true},
    {"BORDER", 130, false}, {"BORDERCOLOR", 131, true}, {"CELLPADDING", 132, false}, {"CELLSPACING", 133, false},
    {"CHAR", 134, true}, {"CHAROFF", 135, false}, {"CHARSET", 136, true}, {"CHECKED", 137, false},
    {"CITE", 138, true}, {"CLASSID", 139, true}, {"CODE", 140, true}, {"CODEBASE", 141, true},
    {"CODETYPE", 142, true}, {"COLS", 143, false}, {"COLSPAN", 144, false}, {"COMPACT", 145, false},
    {"CONTENT", 146, true}, {"COORDS", 147, true}, {"DATA", 148, true}, {"DATETIME", 149, true},
    {"DECLARE", 150, false}, {"DEFER", 151, false}, {"DISABLED", 152, false}, {"ENCTYPE", 153, true},
    {"FOR", 154, true}, {"FRAME", 155, false}, {"FRAMEBORDER", 156, false}, {"HEADERS", 157, true},
    {"HREF", 158, true}, {"HREFLANG", 159, true}, {"HSPACE", 160, false}, {"HTTP-EQUIV", 161, true},
    {"ISMAP", 162, false}, {"LABEL", 163, true}, {"LANG", 164, true}, {"LANGUAGE", 165, true},
    {"LINK", 166, true}, {"LONGDESC", 167, true}, {"MARGINHEIGHT", 168, false}, {"MARGINWIDTH", 169, false},
    {"MAXLENGTH", 170, false}, {"MEDIA", 171, true}, {"METHOD", 172, false}, {"MULTIPLE", 173, false},
    {"NAME", 174, true}, {"NOHREF", 175, false}, {"NORESIZE", 176, false}, {"NOSHADE", 177, false},
    {"NOVALIDATE", 178, false}, {"NOWRAP", 179, false}, {"OBJECT", 180, true}, {"PROFILE", 181, true},
    {"PROMPT", 182, true}, {"READONLY", 183, false}, {"REL", 184, true}, {"REV", 185, true},
    {"ROWS", 186, false}, {"ROWSPAN", 187, false}, {"RULES", 188, false}, {"SCHEME", 189, true},
    {"SCOPE", 190, false}, {"SCROLLING", 191, false}, {"SELECTED", 192, false}, {"SHAPE", 193, false},
    {"SIZE", 194, false}, {"SPAN", 195, false}, {"SRC", 196, true}, {"STANDBY", 197, true},
    {"START", 198, false}, {"SUMMARY", 199, true}, {"TABINDEX", 200, false}, {"TARGET", 201, true},
    {"TEXT", 202, true}, {"USEMAP", 204, true}, {"VALUETYPE", 207, false}, {"VERSION", 208, true},
    {"VLINK", 209, true}, {"VSPACE", 210, false}, {"ONBLUR", 211, true}, {"ONCHANGE", 212, true},
    {"ONCLICK", 213, true}, {"ONDBLCLICK", 214, true}, {"ONFOCUS", 215, true}, {"ONKEYDOWN", 216, true},
    {"ONKEYPRESS", 217, true}, {"ONKEYUP", 218, true}, {"ONLOAD", 219, true}, {"ONMOUSEDOWN", 220, true},
    {"ONMOUSEMOVE", 221, true}, {"ONMOUSEOUT", 222, true}, {"ONMOUSEOVER", 223, true}, {"ONMOUSEUP", 224, true},
    {"ONRESET", 225, true}, {"ONSELECT", 226, true}, {"ONSUBMIT", 227, true}, {"ONUNLOAD", 228, true},
};

bool same(const char* a, const char* b) {
  for (; *a != 0 && *b != 0; ++a, ++b) {
    const char x = *a >= 'a' && *a <= 'z' ? static_cast<char>(*a - 32) : *a;
    const char y = *b >= 'a' && *b <= 'z' ? static_cast<char>(*b - 32) : *b;
    if (x != y) return false;
  }
  return *a == *b;
}

// The rows above are read when the program is compiled only: their names
// lie in one block, and each table is made on its first use.
using css_slots = packed_rows<css_slot_rows, &slot_name::name>;
using html_slots = packed_rows<html_slot_rows, &slot_name::name>;

}  // namespace

pc_slot_match pc_position_slot(const char* name, const char* owner, bool property) {
  if (name == nullptr || owner == nullptr) return {-1, false, false};
  if (property) {
    for (size_t n = 0; n < css_slots::size(); ++n)
      if (const slot_name& s = css_slots::rows()[n]; same(name, s.name)) return {s.slot, s.text, false};
    return {-1, false, false};
  }
  if (same(name, "ALIGN")) return {same(owner, "DIV") ? 124 : 20, false, false};
  if (same(name, "TYPE")) {
    if (same(owner, "BUTTON") || same(owner, "INPUT")) return {203, false, false};
    if (same(owner, "LI") || same(owner, "OL") || same(owner, "UL")) return {83, false, false};
    return {-1, false, false};
  }
  // VALUE: as a value in 206, as text in 205.
  if (same(name, "VALUE")) return {206, false, true};
  for (size_t n = 0; n < html_slots::size(); ++n)
    if (const slot_name& s = html_slots::rows()[n]; same(name, s.name)) return {s.slot, s.text, false};
  return {-1, false, false};
}
