// The field tool's message ids, function ids and the element tokens it
// reads, kept in one namespace so the library's sources can meet in one
// unit without their names colliding.
#pragma once
#include <cstdint>

namespace field_tokens {

// Messages of the module's string table.
constexpr int MSG_TOO_LARGE = 4001, MSG_TRUNCATED = 4002, MSG_PARAMETER_SYNTAX = 4005, MSG_SELECT_TYPE = 4041,
              MSG_PARAMETER_LONG = 4044, MSG_STACKING = 4051, MSG_NOT_IN_FIELD = 4052, MSG_MANUAL = 4053,
              MSG_INVALID_VALUE = 4054, MSG_SELECT_FIELD = 4061, MSG_CANNOT_LOCATE = 4071, MSG_DESELECT = 4072,
              MSG_SELECTED_FORMAT = 4073, MSG_LEGAL_PAGENO = 4074, MSG_SELECT_SEQUENCE = 4075,
              MSG_NO_CLOSE_DIALOG = 4081, MSG_NO_FIELD_TAG_AT = 4082, MSG_NO_CLOSE_AT = 4083,
              MSG_UPDATE_FAILED = 4091, MSG_NO_FIELD_TAG = 4092, MSG_NO_FIELD_HERE = 4101;
// Include-Text messages.
constexpr int MSG_TYPE_NOT_ACCEPTED = 4021, MSG_CONTINUE_WITHOUT_NAME = 4022, MSG_CONFIRM_DELETE = 4031,
              MSG_DELETE_FAILED = 4032, MSG_NOT_ACCESSIBLE = 4033, MSG_NOTHING_TO_REMOVE = 4034,
              MSG_ALL_NOT_ACCESSIBLE = 4035, MSG_FILES_NOT_DELETED = 4036;
// The Include-Text page's file filters.
constexpr int LIST_INCLUDE_FILTERS = 4370;
// The edit window's caret message.
constexpr unsigned WM_EDIT_SET_CARET_POS = 2436;
// String lists: insert names, sequence styles, starts and names.
constexpr int LIST_INSERT_NAMES = 4200, LIST_SEQUENCE_STYLES = 4300, LIST_SEQUENCE_STARTS = 4310,
              LIST_SEQUENCE_NAMES = 4330;

// Function ids of the application's function table.
constexpr int FN_INCLUDE_EXPLORE = 10542, FN_INCLUDE_REMOVE = 10543, FN_INCLUDE_REMOVE_ALL = 10544,
              FN_INSERT_AUTO_INDEX = 10546, FN_INSERT_AUTO_TOC = 10547, FN_INSERT_INCLUDE = 10548,
              FN_INSERT_INSERT = 10549, FN_INSERT_SEQUENCE = 10552, FN_PAGE_PROPS = 10556, FN_PAGE_RENUMBER = 10622,
              FN_PAGE_BREAK = 12642, FN_PAGE_BREAK_PROPS = 12643, FN_RULE_PROPS = 12865;

// Element tokens.
constexpr uint32_t T_COMMENT = 0x40000001u, T_H1 = 0x10000030u, T_H6 = 0x10000035u, T_A = 0x10000001u;
constexpr uint32_t A_ID = 0x300000B1u, A_NAME = 0x300000D0u;

// Results of the Auto-TOC request.
constexpr int TOC_BAD_LEVEL = static_cast<int>(0x84000001u), TOC_BAD_REQUEST = static_cast<int>(0x84000002u);

}  // namespace field_tokens
