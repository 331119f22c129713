// Element and attribute numbers the head map acts on (the built-in HTML
// vocabulary's), shared by the map's source files.
#pragma once
#include <cstdint>

namespace html_header_detail {

// Element numbers: a start tag is 0x10000000 plus the number, an end tag
// 0x20000000 plus it.
constexpr uint32_t TAG_A = 0x01, TAG_ABBR = 0x02, TAG_ACRONYM = 0x03, TAG_B = 0x0A, TAG_BASE = 0x0B,
                   TAG_BASEFONT = 0x0C, TAG_BIG = 0x0F, TAG_BODY = 0x11, TAG_CITE = 0x17, TAG_CODE = 0x18,
                   TAG_DEL = 0x1E, TAG_DFN = 0x20, TAG_EM = 0x26, TAG_FONT = 0x2B, TAG_HEAD = 0x36, TAG_HTML = 0x39,
                   TAG_I = 0x3A, TAG_INS = 0x3E, TAG_ISINDEX = 0x3F, TAG_KBD = 0x40, TAG_LINK = 0x45, TAG_META = 0x4B,
                   TAG_OBJECT = 0x50, TAG_P = 0x55, TAG_PARAM = 0x56, TAG_Q = 0x5A, TAG_S = 0x5F, TAG_SAMP = 0x60,
                   TAG_SCRIPT = 0x61, TAG_SMALL = 0x64, TAG_SPAN = 0x66, TAG_STRIKE = 0x67, TAG_STRONG = 0x68,
                   TAG_STYLE = 0x69, TAG_SUB = 0x6A, TAG_SUP = 0x6C, TAG_TITLE = 0x76, TAG_TT = 0x79, TAG_U = 0x7A,
                   TAG_VAR = 0x7C, TAG_BLINK = 0xCA, TAG_R = 0x132;

constexpr uint32_t ATTR_CHARSET = 0x3000007E, ATTR_CONTENT = 0x3000008C, ATTR_HREF = 0x300000AC,
                   ATTR_HREFLANG = 0x300000AD, ATTR_HTTP_EQUIV = 0x300000AF, ATTR_MEDIA = 0x300000C9,
                   ATTR_NAME = 0x300000D0, ATTR_REL = 0x30000132, ATTR_REV = 0x30000134, ATTR_SCHEME = 0x3000013A,
                   ATTR_TARGET = 0x3000014F, ATTR_TITLE = 0x30000151, ATTR_TYPE = 0x30000153,
                   ATTR_PROPERTY = 0x300001AD, ATTR_XMLNS = 0x3000015E;

// The attributes of the META and LINK tables, in their columns' order.
inline constexpr uint32_t meta_attributes[] = {ATTR_HTTP_EQUIV, ATTR_NAME,    ATTR_PROPERTY,
                                               ATTR_CONTENT,    ATTR_SCHEME,  ATTR_CHARSET};
inline constexpr uint32_t link_attributes[] = {ATTR_CHARSET, ATTR_HREF,  ATTR_HREFLANG, ATTR_TYPE,  ATTR_REL,
                                               ATTR_REV,     ATTR_MEDIA, ATTR_TARGET,   ATTR_TITLE};

// The walk's item buffer: the tokenizer's largest item and its NUL.
constexpr int item_size = 0x100000;

}  // namespace html_header_detail
