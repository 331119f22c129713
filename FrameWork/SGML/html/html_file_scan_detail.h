// Inside the context scanner: the element, attribute and property numbers it
// tests, and small helpers its files share.
#pragma once
#include <cstdint>
#include <initializer_list>

namespace hfs {

// HTML element numbers (the low 20 bits of their tokens).
enum : uint32_t {
  A = 0x01, ABBR = 0x02, ACRONYM = 0x03, ADDRESS = 0x04, APPLET = 0x05, B = 0x0A, BIG = 0x0F,
  BLOCKQUOTE = 0x10, BODY = 0x11, BUTTON = 0x13, CAPTION = 0x15, CENTER = 0x16, CITE = 0x17, CODE = 0x18,
  COL = 0x19, COLGROUP = 0x1A, DD = 0x1D, DEL = 0x1E, DFN = 0x20, DIR = 0x22, DIV = 0x23, DL = 0x24, DT = 0x25,
  EM = 0x26, EMBED = 0x27, FIELDSET = 0x28, FONT = 0x2B, FORM = 0x2D, FRAME = 0x2E, FRAMESET = 0x2F, H1 = 0x30,
  H2 = 0x31, H3 = 0x32, H4 = 0x33, H5 = 0x34, H6 = 0x35, HEAD = 0x36, HR = 0x38, HTML = 0x39, I = 0x3A,
  IFRAME = 0x3B, IMG = 0x3C, INPUT = 0x3D, INS = 0x3E, ISINDEX = 0x3F, KBD = 0x40, LABEL = 0x42, LEGEND = 0x43,
  LI = 0x44, LINK = 0x45, MAP = 0x47, MENU = 0x49, META = 0x4B, NOFRAMES = 0x4E, NOSCRIPT = 0x4F, OBJECT = 0x50,
  OL = 0x51, OPTGROUP = 0x52, OPTION = 0x53, P = 0x55, PARAM = 0x56, PRE = 0x58, Q = 0x5A, S = 0x5F, SAMP = 0x60,
  SCRIPT = 0x61, SELECT = 0x63, SMALL = 0x64, SPAN = 0x66, STRIKE = 0x67, STRONG = 0x68, STYLE = 0x69, SUB = 0x6A,
  SUP = 0x6C, TABLE = 0x6D, TBODY = 0x6E, TD = 0x6F, TEXTAREA = 0x71, TFOOT = 0x72, TH = 0x73, THEAD = 0x74,
  TITLE = 0x76, TR = 0x77, TT = 0x79, U = 0x7A, UL = 0x7B, VAR = 0x7C, BLINK = 0xCA, R = 0x132,
};

constexpr uint32_t START = 0x10000000u, END = 0x20000000u, KIND_MASK = 0xF0000000u, NUMBER_MASK = 0x000FFFFFu;
constexpr uint32_t COMMENT = 0x40000001u, DOCTYPE = 0x40000004u;

constexpr uint32_t start_code(uint32_t number) { return START | (number & NUMBER_MASK); }
constexpr uint32_t end_code(uint32_t number) { return END | (number & NUMBER_MASK); }
constexpr uint32_t number_of(uint32_t token) { return token & NUMBER_MASK; }

// Attributes.
constexpr uint32_t A_ACTION = 0x30000069, A_ARCHIVE = 0x30000070, A_BACKGROUND = 0x30000076, A_CITE = 0x30000080,
                   A_CLASS = 0x30000081, A_CODEBASE = 0x30000085, A_COLOR = 0x30000087, A_COLSPAN = 0x30000089,
                   A_DATA = 0x30000092, A_FACE = 0x3000009E, A_HREF = 0x300000AC, A_ID = 0x300000B1,
                   A_LONGDESC = 0x300000C1, A_NAME = 0x300000D0, A_PROFILE = 0x3000012D, A_SIZE = 0x30000141,
                   A_SRC = 0x30000145, A_START = 0x3000014A, A_TYPE = 0x30000153, A_USEMAP = 0x30000155,
                   A_XLINK_HREF = 0x30000604;

// CSS properties.
constexpr uint32_t P_BACKGROUND_IMAGE = 0x70000017, P_FONT_FAMILY = 0x70000072, P_FONT_SIZE = 0x70000076,
                   P_TEXT_INDENT = 0x70000102;

// Slot flags of a background image given as url(...) and as a data URI.
constexpr uint32_t URL_ADDRESS = 0x20000u, DATA_ADDRESS = 0x40000u;

inline bool is_one_of(uint32_t number, std::initializer_list<uint32_t> members) {
  for (uint32_t m : members)
    if (m == number) return true;
  return false;
}

// An entry's element number when it is an element (not a text run or field).
inline bool is_element_entry(uint32_t token, uint32_t number) {
  return (token & KIND_MASK) == START && (token & 0x000F0000u) == 0 && number_of(token) == number;
}

}  // namespace hfs
