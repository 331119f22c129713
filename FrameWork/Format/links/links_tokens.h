// Inside the hyperlink tool: tokens, messages and results it uses.
#pragma once
#include <cstdint>
#include <string>

#include "FrameWork/Format/tools/format_tokens.h"

namespace links_tokens {

using namespace format_tokens;

constexpr uint32_t A = 0x10000001u, ADDRESS = 0x10000004u, BLOCKQUOTE = 0x10000010u, BODY = 0x10000011u,
                   CAPTION = 0x10000015u, CENTER = 0x10000016u, DD = 0x1000001Du, DIV = 0x10000023u,
                   DT = 0x10000025u, H1 = 0x10000030u, H2 = 0x10000031u, H3 = 0x10000032u, H4 = 0x10000033u,
                   H5 = 0x10000034u, H6 = 0x10000035u, HEAD = 0x10000036u, HTML = 0x10000039u, LI = 0x10000044u,
                   LINK = 0x10000045u, META = 0x1000004Bu, P = 0x10000055u, STYLE = 0x10000069u,
                   TABLE = 0x1000006Du, TBODY = 0x1000006Eu, TD = 0x1000006Fu, TFOOT = 0x10000072u,
                   TH = 0x10000073u, THEAD = 0x10000074u, TITLE = 0x10000076u, TR = 0x10000077u;
constexpr uint32_t A_ID = 0x300000B1u, A_NAME = 0x300000D0u;
constexpr bool is_start(uint32_t token) { return (token & 0xF0000000u) == 0x10000000u; }
constexpr bool is_end(uint32_t token) { return (token & 0xF0000000u) == 0x20000000u; }

constexpr int ERROR_AUTO_CANCEL = static_cast<int>(0x82100000u);
constexpr int LINK_TEXT_SIZE = 4096;

// Messages (tools/format_strings.rc).
constexpr int MESSAGE_NO_ANCHORS = 6001, MESSAGE_NO_ANCHORS_IN_MODE = 6002, MESSAGE_NAME_REQUIRED = 6003,
              MESSAGE_ABANDON_CHANGES = 6004, MESSAGE_CLOSINGS_NOT_FOUND = 6005, MESSAGE_DESELECT_BOOKMARK = 6011,
              MESSAGE_INSIDE_TAG = 6012, MESSAGE_DUPLICATE_NAME = 6013, MESSAGE_NAME_NOT_COMPLIANT = 6014,
              MESSAGE_NAME_OK = 6015, MESSAGE_SELECT_FOR_LINK = 6021, MESSAGE_AREA_TOO_LARGE = 6022,
              MESSAGE_TAGGING_ERRORS = 6023, MESSAGE_NEST_ORDER = 6024, MESSAGE_INCOMPLETE_NEST = 6025,
              MESSAGE_ROW_NO_CELLS = 6026, MESSAGE_ROW_CONFLICTS = 6027, MESSAGE_LINK_IN_LINK = 6028,
              MESSAGE_SELECT_BOOKMARK_TEXT = 6041, MESSAGE_VALUE_REQUIRED = 6051, MESSAGE_EDGAR_PATH = 6052,
              MESSAGE_EDGAR_FILE_NAME = 6053, MESSAGE_FILE_MISSING = 6054, MESSAGE_EDGAR_TARGET = 6055,
              MESSAGE_EDGAR_URL_ERROR = 6056, MESSAGE_EDGAR_URL_WARNING = 6057, MESSAGE_INAPPROPRIATE_TAGS = 6061,
              MESSAGE_LINK_NEST_ORDER = 6062, MESSAGE_LINK_INCOMPLETE_NEST = 6063, MESSAGE_TEXT_REQUIRED = 6064,
              MESSAGE_NO_LINK_TAG = 6071, MESSAGE_INAPPROPRIATE_LINK_TAGS = 6072, MESSAGE_DESELECT_PROPERTIES = 6073,
              MESSAGE_DESELECT_REMOVE = 6075, MESSAGE_NO_CLOSING_ANCHOR = 6076;
// String lists.
constexpr int LIST_LINK_TYPES = 6200, LIST_EDGAR_LINK_TYPES = 6210, LIST_FILTERS = 6220, LIST_EDGAR_FILTERS = 6230,
              LIST_BOOKMARK_NAMES = 6300, LIST_INSERT_MODES = 6380, LIST_SHOW_MODES = 6390;

// Controls of the location page.
constexpr int LP_TYPE = 201, LP_PATH = 203, LP_ANCHOR_NAME = 205, LP_ANCHOR_LIST = 206, LP_ANCHOR_TEXT = 207,
              LP_SCRIPT_LABEL = 208, LP_SCRIPT = 209, LP_FILE = 211, LP_BROWSE = 212, LP_ANCHOR_COPY = 213, LP_LINK_TEXT = 214,
              LP_EXHIBIT = 215, LP_LIST_SIZE = 221;

// An attribute of a start tag's text by its name (without regard to case,
// prefix included): true with its value and its place among the tag's
// attributes. Elements of another vocabulary (a prefix such as "ix:") carry
// attribute tokens of their own, so they are found by name.
bool raw_attribute(const char* tag, const char* name, std::string* value, int* position);

}  // namespace links_tokens
