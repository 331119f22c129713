// Direct reads of the compiled-in HTML tables: token names by a straight
// scan and the one-line descriptions of the HTML elements.
#include <cstring>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/html_dtd.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// Finds element, attribute and property tokens in the compiled-in tables and copies out their
// names, and for HTML elements a one-line description. Both public methods clear the caller's
// buffer, use the kind bits of the token to decide which table applies, and scan it with find_row.
// A description takes one step more: the row found by token gives the element's name, and that
// name is the key into the descriptions array. No state is kept between calls, so they can come in
// any order.
struct description_row {
  // Compared with strcmp, so it must match the name in predef_elements exactly, upper case
  // included.
  const char* element;
  // Copied out whole, with the element name at its start; the longest of these texts sets how much
  // room a caller's buffer needs.
  const char* text;
};

// In table order; the element's token is found by its name.
const description_row descriptions[] = {
    {"A", "A - HyperText Link (inline)"},
    {"ABBR", "ABBR - Abbreviated Form (inline)"},
    {"ACRONYM", "ACRONYM - Acronym (inline)"},
    {"ADDRESS", "ADDRESS - Author's Address (block)"},
    {"APPLET", "APPLET - Applet"},
    {"AREA", "AREA - Section"},
    {"B", "B - Bold (inline)"},
    {"BASE", "BASE - Base URL"},
    {"BASEFONT", "BASEFONT - Base Font Size"},
    {"BDO", "BDO - I18N BiDi Override"},
    {"BIG", "BIG - Large Font Size (inline)"},
    {"BLOCKQUOTE", "BLOCKQUOTE - Block Quote (block)"},
    {"BODY", "BODY - Body of Document"},
    {"BR", "BR - Line Break"},
    {"BUTTON", "BUTTON - Push Button"},
    {"CAPTION", "CAPTION - Table Caption (block)"},
    {"CENTER", "CENTER - Center (block)"},
    {"CITE", "CITE - Citation (inline)"},
    {"CODE", "CODE - Code (inline)"},
    {"COL", "COL - Table Column Definition"},
    {"COLGROUP", "COLGROUP - Table Column Group"},
    {"DD", "DD - Item Definition (block)"},
    {"DEL", "DEL - Marks Deleted Text (inline)"},
    {"DFN", "DFN - Definition (block)"},
    {"DIR", "DIR - Directory List (block)"},
    {"DIV", "DIV - Block Container (block)"},
    {"DL", "DL - Definition List (block)"},
    {"DT", "DT - Definition Term (block)"},
    {"EM", "EM - Emphasis (inline)"},
    {"FIELDSET", "FIELDSET - Form Control Group"},
    {"FONT", "FONT - Font Style (inline)"},
    {"FORM", "FORM - Form "},
    {"FRAME", "FRAME - Define Frame"},
    {"FRAMESET", "FRAMESET - Frame Document"},
    {"H1", "H1 - Heading Level 1 (block)"},
    {"H2", "H2 - Heading Level 2 (block)"},
    {"H3", "H3 - Heading Level 3 (block)"},
    {"H4", "H4 - Heading Level 4 (block)"},
    {"H5", "H5 - Heading Level 5 (block)"},
    {"H6", "H6 - Heading Level 6 (block)"},
    {"HEAD", "HEAD - HTML Document Header"},
    {"HR", "HR - Horizontal Rule"},
    {"HTML", "HTML - HTML Document Open"},
    {"I", "I - Italic (inline)"},
    {"IFRAME", "IFRAME - Subwindow (inline)"},
    {"IMG", "IMG - Image"},
    {"INPUT", "INPUT - Format Control (inline)"},
    {"INS", "INS - Inserted Text (inline)"},
    {"ISINDEX", "ISINDEX - Search"},
    {"KBD", "KBD - Keyboard Input (inline)"},
    {"LABEL", "LABEL - Form Field Label (inline)"},
    {"LEGEND", "LEGEND - Fieldset Legend"},
    {"LI", "LI - List Item (block)"},
    {"LINK", "LINK - Document Relationship"},
    {"MAP", "MAP - Image Hypertext Map"},
    {"MENU", "MENU - Menu List"},
    {"META", "META - Meta Information"},
    {"NOFRAMES", "NOFRAMES - Unframed Content"},
    {"NOSCRIPT", "NOSCRIPT - Alternate for Non-Script"},
    {"OBJECT", "OBJECT - Generic Embedded Object"},
    {"OL", "OL - Ordered List (block)"},
    {"OPTGROUP", "OPTGROUP - Form Option Group"},
    {"OPTION", "OPTION - Form Option"},
    {"P", "P - Paragraph (block)"},
    {"PARAM", "PARAM - Named Property Value"},
    {"PRE", "PRE - Preformatted (block)"},
    {"Q", "Q - Quoted (inline)"},
    {"S", "S - Strikeout (inline)"},
    {"SAMP", "SAMP - Sample Output (inline)"},
    {"SCRIPT", "SCRIPT - Scripts"},
    {"SELECT", "SELECT - Selection List"},
    {"SMALL", "SMALL - Small Font Size  (inline)"},
    {"SPAN", "SPAN - Container (inline)"},
    {"STRIKE", "STRIKE - Strikethough (inline)"},
    {"STRONG", "STRONG - Strong Emphasis (inline)"},
    {"STYLE", "STYLE - Style Sheets"},
    {"SUB", "SUB - Subscript (inline)"},
    {"SUP", "SUP - Superscript (inline)"},
    {"TABLE", "TABLE - Table"},
    {"TBODY", "TBODY - Table Body"},
    {"TD", "TD - Data Cell (block)"},
    {"TEXTAREA", "TEXTAREA - Form Text Control"},
    {"TFOOT", "TFOOT - Table Footer (block)"},
    {"TH", "TH - Header Cell (block)"},
    {"THEAD", "THEAD - Defines Table Header (block)"},
    {"TITLE", "TITLE - Title"},
    {"TR", "TR - Row (block)"},
    {"TT", "TT - Typewriter (inline)"},
    {"U", "U - Underline (inline)"},
    {"UL", "UL - Unordered List"},
    {"VAR", "VAR - Variable (inline)"},
    {"BGSOUND", "BGSOUND - Background Sound"},
    {"BLINK", "BLINK - Blinking (inline)"},
    {"EMBED", "EMBED - Embed Object"},
    {"ILAYER", "ILAYER - Inline Layer"},
    {"LAYER", "LAYER - Layer Text"},
    {"LISTING", "LISTING - Listing"},
    {"MARQUEE", "MARQUEE - Marquee (inline)"},
    {"MULTICOL", "MULTICOL - Multi-Column"},
    {"NEXTID", "NEXTID - Next ID"},
    {"NOBR", "NOBR - No Break"},
    {"NOLAYER", "NOLAYER - No Layer Text"},
    {"PLAINTEXT", "PLAINTEXT = Make Plain Text"},
    {"SERVER", "SERVER - Selection List"},
    {"SPACER", "SPACER - Spacer (inline)"},
    {"TEXTFLOW", "TEXTFLOW - Text Flow"},
    {"WBR", "WBR - Word Break"},
    {"XMP", "XMP - Example"},
    {"CCC", "CCC - CCC"},
    {"CIK", "CIK - CIK"},
    {"MODULE", "MODULE - MODULE"},
    {"NAME", "NAME - NAME"},
    {"PAGE", "PAGE - PAGE"},
    {"R", "R - Revised Text"},
    {"SEGMENT", "SEGMENT - SEGMENT"},
};

// Returns a pointer into the table itself, not a copy, and the first row wins if a token occurs
// twice. The rows pointer must not be null, because the first name is read before anything is
// tested.
const predef_token_list_s* find_row(const predef_token_list_s* rows, uint32_t token) {
  // The table has no stored length: a row with an empty name ends it, and without that row the
  // scan would run past the end.
  for (const predef_token_list_s* row = rows; row->name[0]; ++row)
    if (row->token == token) return row;
  return nullptr;
}

}  // namespace

// Returns 0 with the name in the buffer, or ERROR_EOD when the token's kind has no table here or
// its table has no such row. No buffer size is passed, so the caller must provide room for the
// longest name and its terminating zero.
int html_dtd::get_token_name(uint32_t token, char* buffer) {
  if (!buffer) return ERROR_PARAMETER;
  // Cleared before the lookup, so that a failed call leaves an empty string instead of the
  // caller's earlier text.
  buffer[0] = 0;
  const predef_token_list_s* rows = nullptr;
  switch (token & TOKEN_KIND_MASK) {
    // Closing tokens are looked up in the element table too. The kind bits are not changed on the
    // way, so such a token is found only if a row holds exactly that value.
    case TOKEN_KIND_ELEMENT: case TOKEN_KIND_CLOSING: rows = predef_elements; break;
    case TOKEN_KIND_ATTRIBUTE: rows = predef_attributes; break;
    case TOKEN_KIND_PROPERTY: rows = predef_css_properties; break;
    // Leaving here keeps a null table pointer from reaching find_row.
    default: return ERROR_EOD;
  }
  // The whole token is compared, kind bits included, not just its index part.
  const predef_token_list_s* row = find_row(rows, token);
  if (!row) return ERROR_EOD;
  std::strcpy(buffer, row->name);
  return 0;
}

// Works in two lookups, token to row and row name to description, because the descriptions hold no
// tokens of their own. The buffer rules are those of get_token_name, but it must hold the longer
// description texts.
int html_dtd::get_token_description(uint32_t token, char* buffer) {
  if (!buffer) return ERROR_PARAMETER;
  buffer[0] = 0;
  // Stricter than get_token_name: a closing token is turned away here even though its name can be
  // asked for.
  if ((token & TOKEN_KIND_MASK) != TOKEN_KIND_ELEMENT) return ERROR_EOD;
  const predef_token_list_s* row = find_row(predef_elements, token);
  if (!row) return ERROR_EOD;
  // The loop covers exactly the array, so this table needs no empty end row. For the token of BR,
  // the row name "BR" leads to "BR - Line Break".
  for (const description_row& description : descriptions) {
    if (std::strcmp(description.element, row->name) == 0) {
      std::strcpy(buffer, description.text);
      return 0;
    }
  }
  // Reached when the element is in predef_elements but has no description; the buffer is still
  // empty then.
  return ERROR_EOD;
}
