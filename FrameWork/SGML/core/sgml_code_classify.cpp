// The static side of sgml_code: element classifiers, default CSS display
// types, small text tests, the element function id table and the
// process-wide code width, indent and legacy page-break flag.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <initializer_list>
#include <string>

#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_field_tokens.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// HTML element numbers (the low 20 bits of their tokens).
enum : uint32_t {
  A = 0x01, ABBR = 0x02, ACRONYM = 0x03, ADDRESS = 0x04, APPLET = 0x05, AREA = 0x06, B = 0x0A, BASE = 0x0B,
  BASEFONT = 0x0C, BDO = 0x0E, BIG = 0x0F, BLOCKQUOTE = 0x10, BODY = 0x11, BR = 0x12, BUTTON = 0x13,
  CAPTION = 0x15, CENTER = 0x16, CITE = 0x17, CODE = 0x18, COL = 0x19, COLGROUP = 0x1A, DATALIST = 0x1C,
  DD = 0x1D, DEL = 0x1E, DFN = 0x20, DIR = 0x22, DIV = 0x23, DL = 0x24, DT = 0x25, EM = 0x26, EMBED = 0x27,
  FIELDSET = 0x28, FONT = 0x2B, FORM = 0x2D, FRAME = 0x2E, FRAMESET = 0x2F, H1 = 0x30, H2 = 0x31, H3 = 0x32,
  H4 = 0x33, H5 = 0x34, H6 = 0x35, HEAD = 0x36, HR = 0x38, HTML = 0x39, I = 0x3A, IFRAME = 0x3B, IMG = 0x3C,
  INPUT = 0x3D, INS = 0x3E, ISINDEX = 0x3F, KBD = 0x40, KEYGEN = 0x41, LABEL = 0x42, LEGEND = 0x43, LI = 0x44,
  LINK = 0x45, MAP = 0x47, MENU = 0x49, META = 0x4B, NOFRAMES = 0x4E, NOSCRIPT = 0x4F, OBJECT = 0x50, OL = 0x51,
  OPTGROUP = 0x52, OPTION = 0x53, OUTPUT = 0x54, P = 0x55, PARAM = 0x56, PRE = 0x58, Q = 0x5A, S = 0x5F,
  SAMP = 0x60, SCRIPT = 0x61, SELECT = 0x63, SMALL = 0x64, SPAN = 0x66, STRIKE = 0x67, STRONG = 0x68,
  STYLE = 0x69, SUB = 0x6A, SUP = 0x6C, TABLE = 0x6D, TBODY = 0x6E, TD = 0x6F, TEXTAREA = 0x71, TFOOT = 0x72,
  TH = 0x73, THEAD = 0x74, TITLE = 0x76, TR = 0x77, TT = 0x79, U = 0x7A, UL = 0x7B, VAR = 0x7C, BLINK = 0xCA,
  COMMENT = 0xCB, R = 0x132,
  IX_FIRST = 0x86C, IX_SECOND = 0x86D,
};

using list = std::initializer_list<uint32_t>;

// ASCII letters compared without case.
bool same_no_case(const char* a, const char* b) {
  // Both strings are walked in step, and a match needs both to end together: when one is shorter,
  // its closing zero differs from the other's character. Only the letters A to Z are folded, so
  // bytes above 127 must be identical.
  for (;; ++a, ++b) {
    const char x = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a + 32) : *a;
    const char y = (*b >= 'A' && *b <= 'Z') ? static_cast<char>(*b + 32) : *b;
    if (x != y) return false;
    if (!x) return true;
  }
}

bool in(const list& members, uint32_t number) {
  return std::find(members.begin(), members.end(), number) != members.end();
}

// 1 for a member's opening token, 2 for its closing one, else 0.
int classify(uint32_t token, const list& members) {
  // The top four bits of a token are its kind, 1 for an opening tag and 2 for a closing one, and
  // the low 20 bits its element number. For example 0x20000055 has kind 2 and number 0x55, so a
  // list holding P gives 2. Tokens of other kinds, such as comments at 0x40000001, give 0 whatever
  // their number is.
  const uint32_t kind = token & 0xF0000000u;
  if (kind != 0x10000000u && kind != 0x20000000u) return 0;
  if (!in(members, token & 0x000FFFFFu)) return 0;
  return kind == 0x10000000u ? 1 : 2;
}

// A set of element numbers below 512 held as bits, for the classifiers
// asked of every item a reader takes.
struct element_bits {
  // Eight words of 64 bits cover the numbers 0 to 511. R, for example, is 0x132 or 306, which
  // lands in word 4, bit 50.
  uint64_t words[8] = {};
  // Numbers of 512 and above are dropped without a sign, so a list that holds IX_FIRST or
  // IX_SECOND has to stay with the list form of classify.
  constexpr element_bits(list members) {
    for (const uint32_t m : members)
      if (m < 512) words[m >> 6] |= uint64_t{1} << (m & 63);
  }
  // The range test comes first because it keeps the index inside the eight words; the masked token
  // number can be as high as 0xFFFFF.
  bool has(uint32_t number) const { return number < 512 && ((words[number >> 6] >> (number & 63)) & 1) != 0; }
};

// Gives the same answers as the list form for members below 512, with one bit test in place of a
// search.
int classify(uint32_t token, const element_bits& members) {
  const uint32_t kind = token & 0xF0000000u;
  if (kind != 0x10000000u && kind != 0x20000000u) return 0;
  if (!members.has(token & 0x000FFFFFu)) return 0;
  return kind == 0x10000000u ? 1 : 2;
}

// The conditional operator binds last, so both tests together decide between 1 and 0. A closing
// token gives 0 even when its element is a member.
int opening_only(uint32_t token, const list& members) {
  return (token & 0xF0000000u) == 0x10000000u && in(members, token & 0x000FFFFFu) ? 1 : 0;
}

// A field classifier: the closing form is kind 2, or kind 1 with the close bit.
int classify_field(uint32_t token, const list& fields) {
  // A field token has the value 3 in bits 16 to 19, which sets its numbers apart from those of the
  // HTML elements.
  if (((token >> 16) & 0xF) != 3) return 0;
  const uint32_t kind = token & 0xF0000000u;
  // The mask leaves out bit 15, so the opening and closing forms of a field are looked up as one
  // number.
  const uint32_t number = token & 0x000F7FFFu;
  if (!in(fields, number)) return 0;
  // Closing is tested before the kind, since a token of kind 1 that carries the close bit is still
  // a closing form. What is left is an opening form when its kind is 1, or 0 for a bare field
  // number.
  if (kind == 0x20000000u || (token & SGML_FIELD_CLOSE)) return 2;
  return kind == 0x10000000u || kind == 0 ? 1 : 0;
}

// These lists hold field numbers without kind and close bit, the form in which classify_field and
// get_default_display_type look them up.
const list block_fields = {SGML_FIELD_NAME_INCLUDE_TEXT, SGML_FIELD_NAME_NAMED_AREA, SGML_FIELD_NAME_AUTO_INDEX,
                           SGML_FIELD_NAME_AUTO_TOC,     SGML_FIELD_NAME_LIST,       SGML_FIELD_NAME_PAGE_DATA,
                           SGML_FIELD_NAME_RULE_PAGE,    SGML_FIELD_NAME_RULE_TABLE};
const list inline_fields = {SGML_FIELD_NAME_CONDITIONAL, SGML_FIELD_NAME_INSERT, SGML_FIELD_NAME_DATE_TIME,
                            SGML_FIELD_NAME_SEQUENCE,    SGML_FIELD_NAME_SYMBOL, SGML_FIELD_NAME_MARK};

// A width of 0 means that nothing has been set yet, and settings_defaults goes by it for both
// settings. An indent stored while the width is still 0 therefore gives way to the default 2 at
// the next call that fills in the defaults.
std::atomic<int> preferred_code_width{0};
std::atomic<int> preferred_code_indent{0};
std::atomic<int> legacy_page_break{0};

// The first reader of either setting gives both their defaults.
void settings_defaults() {
  int none = 0;
  // The exchange succeeds for the one caller that finds the width at 0, and only that caller
  // writes the indent. Later calls change nothing, so a setting made in between is kept.
  if (preferred_code_width.compare_exchange_strong(none, 132)) preferred_code_indent.store(2);
}

// The HTML 4 elements in alphabetical order: ids 12001 to 12091.
constexpr uint32_t function_elements[] = {
    A,      ABBR,   ACRONYM, ADDRESS, APPLET,   AREA,     B,        BASE,   BASEFONT, BDO,    BIG,    BLOCKQUOTE,
    BODY,   BR,     BUTTON,  CAPTION, CENTER,   CITE,     CODE,     COL,    COLGROUP, DD,     DEL,    DFN,
    DIR,    DIV,    DL,      DT,      EM,       FIELDSET, FONT,     FORM,   FRAME,    FRAMESET, H1,   H2,
    H3,     H4,     H5,      H6,      HEAD,     HR,       HTML,     I,      IFRAME,   IMG,    INPUT,  INS,
    ISINDEX, KBD,   LABEL,   LEGEND,  LI,       LINK,     MAP,      MENU,   META,     NOFRAMES, NOSCRIPT, OBJECT,
    OL,     OPTGROUP, OPTION, P,      PARAM,    PRE,      Q,        S,      SAMP,     SCRIPT, SELECT, SMALL,
    SPAN,   STRIKE, STRONG,  STYLE,   SUB,      SUP,      TABLE,    TBODY,  TD,       TEXTAREA, TFOOT, TH,
    THEAD,  TITLE,  TR,      TT,      U,        UL,       VAR};
// An id is the position in this table plus 12001: A is 12001 and BODY, at index 12, is 12013. The
// assertion catches a changed count but not a changed order, and moving an entry changes the ids
// of the elements around it.
static_assert(sizeof function_elements / sizeof function_elements[0] == 91);
constexpr int first_function_id = 12001;

}  // namespace

// ---- Settings ----

int sgml_code::get_preferred_code_width() {
  settings_defaults();
  return preferred_code_width.load();
}

int sgml_code::get_preferred_code_indent() {
  settings_defaults();
  return preferred_code_indent.load();
}

// Accepts 50 to 0xFFEFF (1,048,319) and returns the width that was in force before; outside that
// range the setting stays as it is. The defaults are filled in first, so the first call returns
// 132. Without that step the indent would stay 0, because its default is written only while the
// width is 0.
int sgml_code::set_preferred_code_width(int width) {
  settings_defaults();
  if (width < 50 || width > 0xFFEFF) return ERROR_RANGE;
  return preferred_code_width.exchange(width);
}

// An indent of 0 is valid, so the range runs from 0 to 32, and the return value is the indent that
// was in force before.
int sgml_code::set_preferred_code_indent(int indent) {
  settings_defaults();
  if (indent < 0 || indent > 32) return ERROR_RANGE;
  return preferred_code_indent.exchange(indent);
}

// Stores the value without a range check and without filling in the defaults, so the returned
// earlier width is 0 when nothing has set it yet. Storing a nonzero width first also keeps the
// default indent from being written.
int sgml_code::store_preferred_code_width(int width) { return preferred_code_width.exchange(width); }

// The value lasts only once the width is no longer 0; before that, the next call of
// settings_defaults replaces it with 2.
int sgml_code::store_preferred_code_indent(int indent) { return preferred_code_indent.exchange(indent); }

// Any nonzero flag is kept as 1. The return value is 0 in every case and, unlike that of the width
// and indent setters, does not tell the earlier state.
int sgml_code::set_css_lpb_flag(int flag) {
  legacy_page_break.store(flag ? 1 : 0);
  return 0;
}

int sgml_code::get_css_lpb_flag() { return legacy_page_break.load(); }

// ---- Classifiers ----

int sgml_code::is_block_element(uint32_t token) {
  // The bit set is built at compile time, so a call costs a few bit operations. Callers tell the
  // results apart: 1 is an opening tag, 2 a closing one and 0 anything else. OL, UL, TABLE and
  // BODY are not members, so code that ends a block at such a tag runs past them.
  static constexpr element_bits members{
      {ADDRESS, BLOCKQUOTE, CAPTION, CENTER, DD, DIV, DT, H1, H2, H3, H4, H5, H6, LI, P, PRE, TD, TH}};
  return classify(token, members);
}

// The block elements without the list items, the table cells and the caption, which belong inside
// another structure.
int sgml_code::is_block_basic_element(uint32_t token) {
  return classify(token, {ADDRESS, BLOCKQUOTE, CENTER, DIV, H1, H2, H3, H4, H5, H6, P, PRE});
}

// The basic block elements plus OL, UL and TABLE as wholes; their items, rows and cells give 0.
int sgml_code::is_body_container_element(uint32_t token) {
  return classify(token, {ADDRESS, BLOCKQUOTE, CENTER, DIV, H1, H2, H3, H4, H5, H6, OL, P, PRE, TABLE, UL});
}

// Everything is_block_element accepts, plus the lists and the table with its sections and rows.
// COL and COLGROUP are left out.
int sgml_code::is_container_element(uint32_t token) {
  return classify(token, {ADDRESS, BLOCKQUOTE, CAPTION, CENTER, DD, DIV, DT, H1, H2, H3, H4, H5, H6, LI, OL, P, PRE,
                          TABLE, TBODY, TD, TFOOT, TH, THEAD, TR, UL});
}

int sgml_code::is_flow_container_element(uint32_t token) {
  return classify(token, {APPLET, BLOCKQUOTE, BODY, CENTER, DD, DIV, FIELDSET, FORM, IFRAME, LI, NOSCRIPT, OBJECT,
                          TABLE, TD, TH});
}

int sgml_code::is_list_container(uint32_t token) { return classify(token, {DIR, DL, MENU, OL, UL}); }

int sgml_code::is_list_item(uint32_t token) { return classify(token, {DD, DT, LI}); }

// Narrower than display type 6: IMG, INPUT, SELECT and LABEL are given that type by
// get_default_display_type but are not members here.
int sgml_code::is_inline_element(uint32_t token) {
  return classify(token, {A, ABBR, ACRONYM, B, BIG, CITE, CODE, DEL, DFN, EM, FONT, I, INS, KBD, Q, S, SAMP, SMALL,
                          SPAN, STRIKE, STRONG, SUB, SUP, TT, U, VAR, BLINK, R});
}

// The inline elements that change only the look of text. Links, quotations, revisions and elements
// such as CODE or ABBR are left out, and tag_count relies on this to tell which tags count nothing
// under its flag 0x8.
int sgml_code::is_inline_style_element(uint32_t token) {
  return classify(token, {B, BIG, EM, FONT, I, S, SMALL, SPAN, STRIKE, STRONG, SUB, SUP, TT, U, BLINK});
}

int sgml_code::is_revision_element(uint32_t token) { return classify(token, {DEL, INS, R}); }

int sgml_code::is_table_element(uint32_t token) {
  return classify(token, {CAPTION, COL, COLGROUP, TABLE, TBODY, TD, TFOOT, TH, THEAD, TR});
}

// The table elements without CAPTION, TD and TH, the three that hold the content itself.
int sgml_code::is_table_frame_element(uint32_t token) {
  return classify(token, {COL, COLGROUP, TABLE, TBODY, TFOOT, THEAD, TR});
}

int sgml_code::is_form_control_element(uint32_t token) {
  return classify(token, {BUTTON, DATALIST, FIELDSET, FORM, INPUT, KEYGEN, LABEL, LEGEND, OPTGROUP, OPTION, OUTPUT,
                          SELECT, TEXTAREA});
}

// These elements have no closing tag, so only the opening form is recognized. check_code uses the
// answer to keep them off its nesting stack, where they would stay open to the end.
int sgml_code::is_self_contained_element(uint32_t token) {
  return opening_only(token, {AREA, BASE, BR, HR, IMG, INPUT, LINK, META, PARAM});
}

int sgml_code::is_rendered_object(uint32_t token) {
  return opening_only(token, {BR, BUTTON, HR, IMG, INPUT, OBJECT, SELECT, TEXTAREA});
}

// The result tells more than membership: 1 for the opening tag of a structural element, 4 for an
// opening BASE, BASEFONT, LINK or META, 2 for a closing HEAD, STYLE or TITLE, 5 for a closing BODY
// or HTML, and 0 for all else.
int sgml_code::is_head_element(uint32_t token) {
  // These two tokens are compared whole, kind included, because they are of kind 4 and the tests
  // below accept only kinds 1 and 2.
  if (token == 0x40000065u || token == 0x40000004u) return 1;
  if (opening_only(token, {BODY, HEAD, HTML, STYLE, TITLE})) return 1;
  if (opening_only(token, {BASE, BASEFONT, LINK, META})) return 4;
  const uint32_t kind = token & 0xF0000000u, number = token & 0x000FFFFFu;
  if (kind == 0x20000000u && in({HEAD, STYLE, TITLE}, number)) return 2;
  if (kind == 0x20000000u && in({BODY, HTML}, number)) return 5;
  return 0;
}

// Goes by the kind alone: a field token gives 1 when its kind is 1 and 2 otherwise. The close bit
// is not looked at, so a bare field number of kind 0 gives 2 here, while is_field_block gives 1
// for the same number when it is a block field.
int sgml_code::is_field(uint32_t token) {
  if (((token >> 16) & 0xF) != 3) return 0;
  return (token & 0xF0000000u) == 0x10000000u ? 1 : 2;
}

int sgml_code::is_field_block(uint32_t token) { return classify_field(token, block_fields); }

int sgml_code::is_field_inline(uint32_t token) { return classify_field(token, inline_fields); }

int sgml_code::is_css_border(uint32_t token) {
  static const list borders = {0x7000001D, 0x7000001E, 0x7000001F, 0x70000022, 0x70000023, 0x70000025, 0x7000002C,
                               0x7000002D, 0x7000002E, 0x7000002F, 0x70000031, 0x70000032, 0x70000033, 0x70000034,
                               0x70000035, 0x70000036, 0x70000037, 0x70000038, 0x7000003B, 0x7000003C, 0x7000003D};
  return in(borders, token) ? 1 : 0;
}

// The range is closed at both ends and includes the kind 3 in the top bits, so the low bits alone
// do not match.
int sgml_code::is_event_attribute(uint32_t token) { return token >= 0x300000DCu && token <= 0x30000123u ? 1 : 0; }

// Only the low 16 bits decide, so 0x00010006 is read as 6 and gives 1.
int sgml_code::is_white_space_preserved(uint32_t value) {
  const uint32_t low = value & 0xFFFF;
  return low >= 5 && low <= 8 ? 1 : 0;
}

// ---- Display types ----

int sgml_code::get_default_display_type(uint32_t token) {
  // Only opening tokens have a display type; a closing tag gets ERROR_EOD, as does an element or
  // field found in none of the lists.
  if ((token & 0xF0000000u) != 0x10000000u) return ERROR_EOD;
  const uint32_t number = token & 0x000FFFFFu;
  if (((number >> 16) & 0xF) == 3) {
    // The close bit is dropped before the lookup, so a kind 1 field token that carries it gets the
    // same type as its opening form.
    const uint32_t field = number & ~SGML_FIELD_CLOSE;
    if (in({SGML_FIELD_NAME_CONDITIONAL, SGML_FIELD_NAME_INSERT, SGML_FIELD_NAME_DATE_TIME, SGML_FIELD_NAME_SEQUENCE,
            SGML_FIELD_NAME_SYMBOL},
           field))
      return 6;
    if (in(block_fields, field)) return 1;
    return ERROR_EOD;
  }
  // IX_FIRST and IX_SECOND lie above 511, beyond what element_bits can hold, so the membership
  // test here is a list search.
  if (in({A, ABBR, ACRONYM, APPLET, B, BIG, BUTTON, CITE, CODE, DEL, DFN, EM, EMBED, FONT, I, IFRAME, IMG, INPUT, INS,
          ISINDEX, KBD, LABEL, LEGEND, OBJECT, Q, S, SAMP, SELECT, SMALL, SPAN, STRIKE, STRONG, SUB, SUP, TEXTAREA, TT,
          U, VAR, BLINK, R, IX_FIRST, IX_SECOND},
         number))
    return 6;
  if (in({ADDRESS, BLOCKQUOTE, BODY, CENTER, DIR, DIV, DL, FIELDSET, FORM, FRAME, H1, H2, H3, H4, H5, H6, HR, MENU,
          NOSCRIPT, OL, P, PRE, UL},
         number))
    return 1;
  if (in({AREA, BASE, BASEFONT, BDO, BR, FRAMESET, HEAD, HTML, LINK, MAP, META, NOFRAMES, OPTGROUP, OPTION, PARAM,
          SCRIPT, STYLE, TITLE, COMMENT},
         number))
    return 14;
  if (in({DD, DT, LI}, number)) return 12;
  // Table parts get a type each, since the predicates below draw their lines between these
  // numbers. TD and TH share 19, the one cell type that allows padding but no margins. CAPTION, at
  // 18, falls outside the table range and allows both.
  switch (number) {
    case TABLE: return 17;
    case CAPTION: return 18;
    case TD:
    case TH: return 19;
    case COL: return 20;
    case COLGROUP: return 21;
    case TFOOT: return 22;
    case THEAD: return 23;
    case TBODY: return 24;
    case TR: return 25;
    default: return ERROR_EOD;
  }
}

// Margins are refused for 19 to 25, the cells and inner parts of a table, while the table itself
// at 17 allows them.
bool sgml_code::does_display_type_allow_margins(uint8_t type) { return type < 19 || type > 25; }
// Padding differs from margins at two types: the table at 17 refuses it and the cell at 19 allows
// it.
bool sgml_code::does_display_type_allow_padding(uint8_t type) { return type != 17 && (type < 20 || type > 25); }
bool sgml_code::is_display_type_inline(uint8_t type) { return type >= 6 && type <= 11; }
bool sgml_code::is_display_type_table(uint8_t type) { return type == 17 || (type >= 19 && type <= 25); }

namespace {
bool is_auto_word(uint32_t word) { return word == 0xFFFFFFFFu || word == 0xFFFFFFFCu; }
// The top five bits mark such a word. Its low byte is then not read as a display type.
bool is_keyword_word(uint32_t word) { return (word & 0xF8000000u) == 0x38000000u; }
}  // namespace

// The cast to uint8_t selects the overload that tests a type number; without it the call would
// pick this same function and recurse without end. As an example, the word 0x00000113 has the low
// byte 0x13, or 19, and gives false.
bool sgml_code::does_display_type_allow_margins(uint32_t word) {
  if (is_auto_word(word)) return true;
  return !is_keyword_word(word) && does_display_type_allow_margins(static_cast<uint8_t>(word & 0xFF));
}

bool sgml_code::does_display_type_allow_padding(uint32_t word) {
  if (is_auto_word(word)) return true;
  return !is_keyword_word(word) && does_display_type_allow_padding(static_cast<uint8_t>(word & 0xFF));
}

// An auto word counts as neither inline nor table, whereas the margin and padding tests answer
// true for it.
bool sgml_code::is_display_type_inline(uint32_t word) {
  if (is_auto_word(word) || is_keyword_word(word)) return false;
  return is_display_type_inline(static_cast<uint8_t>(word & 0xFF));
}

bool sgml_code::is_display_type_table(uint32_t word) {
  if (is_auto_word(word) || is_keyword_word(word)) return false;
  return is_display_type_table(static_cast<uint8_t>(word & 0xFF));
}

// The whole text must match one of the words apart from case, so "AUTO" gives 0xF8, while "auto;"
// or a word with a blank in front gives 0. The values are all nonzero, which leaves 0 free for no
// match and for null.
int sgml_code::is_css_control_term(const char* text) {
  if (!text) return 0;
  struct term_s {
    const char* name;
    int value;
  };
  static constexpr term_s terms[] = {{"auto", 0xF8}, {"inherit", 0xFA}, {"initial", 0xF4}, {"unset", 0xF2},
                                     {"revert", 0xF0}};
  for (const term_s& t : terms)
    if (same_no_case(text, t.name)) return t.value;
  return 0;
}

// ---- Other statics ----

int sgml_code::is_html_code(const char* text) {
  if (!text) return 0;
  static constexpr const char* names[] = {"!doctype", "body", "div",    "font",  "head",  "html", "img", "meta",
                                          "p",        "script", "style", "title", "tr",   "td",   "th"};
  // Each "<" is tried in turn until a known name follows. In "a < b <P>" the first has a blank
  // behind it and no name, and the second yields "P", so the result is 1. A closing tag does not
  // match, because its name would begin with "/".
  for (const char* p = std::strchr(text, '<'); p; p = std::strchr(p + 1, '<')) {
    size_t n = 0;
    while (p[1 + n] && p[1 + n] != ' ' && p[1 + n] != '>' && n < 253) ++n;
    // A name that reaches 253 characters is passed over and the search goes on at the next "<".
    if (n == 0 || n >= 253) continue;
    const std::string name(p + 1, n);
    for (const char* candidate : names)
      if (same_no_case(name.c_str(), candidate)) return 1;
  }
  return 0;
}

// Gives 1 for a well-formed comment and 0 otherwise, with the reason in message. That buffer may
// be null; if given, it needs room for the longest reason, 35 characters and the closing zero. It
// is emptied first, so it is an empty string after a good result.
int sgml_code::is_xml_comment(const char* text, char* message) {
  if (message) message[0] = 0;
  auto refuse = [message](const char* why) {
    if (message) std::strcpy(message, why);
    return 0;
  };
  if (!text || std::strncmp(text, "<!--", 4) != 0) return refuse("Improper comment open syntax");
  const size_t length = std::strlen(text);
  // A comment needs at least seven characters, four to open it and three to close it, so "<!--->"
  // with six is refused.
  if (length <= 6) return refuse("Improper comment close syntax");
  // No "--" from the fifth character up to the closing "-->".
  for (size_t i = 4; i + 1 < length - 3; ++i)
    if (text[i] == '-' && text[i + 1] == '-') return refuse("Improper comment syntax '--' inside");
  return 1;
}

int sgml_code::is_in_region(const edit_area_s* area, int x, int y) {
  if (!area) return 0;
  return is_in_region(area->start_x, area->start_y, area->end_x, area->end_y, x, y);
}

// Lines are compared before columns, the start belongs to the region and the end does not. In the
// region from (5,2) to (3,4), the positions (5,2) and (0,3) are inside while (3,4) is outside. A
// region whose start equals its end holds nothing.
int sgml_code::is_in_region(int x1, int y1, int x2, int y2, int x, int y) {
  const bool after_start = y > y1 || (y == y1 && x >= x1);
  const bool before_end = y < y2 || (y == y2 && x < x2);
  return after_start && before_end ? 1 : 0;
}

// The id is both returned and stored. A closing tag or an element missing from the table gives
// ERROR_EOD and leaves 0 in id.
int sgml_code::token_to_function_id(uint32_t token, int* id) {
  if (id) *id = 0;
  if ((token & 0xF0000000u) != 0x10000000u) return ERROR_EOD;
  for (size_t i = 0; i < sizeof function_elements / sizeof function_elements[0]; ++i) {
    if (function_elements[i] != (token & 0x000FFFFFu)) continue;
    const int found = first_function_id + static_cast<int>(i);
    if (id) *id = found;
    return found;
  }
  return ERROR_EOD;
}

// The reverse of token_to_function_id and always an opening token: 12014 is index 13, BR, and
// gives 0x10000012. The kind 1 keeps the token positive as an int, so it can be the return value
// as well.
int sgml_code::function_id_to_token(int id, uint32_t* token) {
  if (token) *token = 0;
  const int index = id - first_function_id;
  if (index < 0 || index >= static_cast<int>(sizeof function_elements / sizeof function_elements[0]))
    return ERROR_EOD;
  const uint32_t found = 0x10000000u | function_elements[index];
  if (token) *token = found;
  return static_cast<int>(found);
}

// Turns a count of visible characters into an index in the code. In "a&amp;<b>c" a count of 3
// takes "a", the entity and the tag, and gives index 9, the "c". If the text ends first, index
// receives its length and the result is ERROR_EOD.
int sgml_code::character_to_absolute(const char* code, int count, int* index) {
  if (index) *index = 0;
  if (!code) return ERROR_EOD;
  int i = 0;
  for (int seen = 0; seen < count; ++seen) {
    if (!code[i]) {
      if (index) *index = i;
      return ERROR_EOD;
    }
    if (code[i] == '<') {
      // A tag counts as one character.
      const char* close = std::strchr(code + i, '>');
      // A "<" without a closing ">" takes the rest of the text as its one character.
      i = close ? static_cast<int>(close - code) + 1 : static_cast<int>(std::strlen(code));
    } else if (code[i] == '&') {
      // So does a character entity, up to its ";" or the end of its name.
      int j = i + 1;
      // An "&" with no name behind it stops at once and counts as a single plain character.
      while (code[j] == '#' || (code[j] >= 'a' && code[j] <= 'z') || (code[j] >= 'A' && code[j] <= 'Z') ||
             (code[j] >= '0' && code[j] <= '9'))
        ++j;
      i = code[j] == ';' ? j + 1 : j;
    } else {
      ++i;
    }
  }
  if (index) *index = i;
  return 0;
}

// Tells whether a live parameter of the element carries one of the listed properties. The first
// hit decides, so the value 1 does not say which or how many there are.
int sgml_code::has_style_properties(sgml_element* element) {
  if (!element) return 0;
  static const list properties = {
      0x70000016, 0x7000001F, 0x70000022, 0x70000023, 0x7000002D, 0x7000002E, 0x7000002F, 0x70000032,
      0x70000033, 0x70000034, 0x70000038, 0x7000003B, 0x7000003C, 0x70000051, 0x70000072, 0x70000076,
      0x70000078, 0x70000079, 0x7000007A, 0x70000082, 0x700000A1, 0x700000A7, 0x700000AD, 0x700000AE,
      0x700000AF, 0x700000B0, 0x700000CE, 0x700000CF, 0x700000D0, 0x700000D1, 0x700000FF, 0x70000100,
      0x70000101, 0x70000115, 0x7000011A, 0x70000127, 0x70000132, 0x700002D2};
  const sgml_data_s& data = element->data;
  for (int i = 0; i < data.parameter_count; ++i) {
    const sgml_parameter_s& slot = data.parameters[i];
    if (slot.flags & SGML_PARAM_DELETED) continue;
    // A value with these top five bits does not count, even when its property is in the list.
    if ((slot.value & 0xF8000000u) == 0xD8000000u) continue;
    if (in(properties, slot.token)) return 1;
  }
  return 0;
}
