// The validator's message ids (string table of qvxtools).
#pragma once

// Each value must equal the id of a row in hv_messages_table; nothing checks this at compile time.
// Rows without a constant here, such as 3402, exist as well.
constexpr int HV_MSG_NO_OPEN_TAG = 3417;
constexpr int HV_MSG_NESTING = 3418;
// The indented follow-up to HV_MSG_NESTING, whose text ends in a colon; it names one unclosed tag.
constexpr int HV_MSG_NOT_CLOSED = 3419;
constexpr int HV_MSG_FAILURE_TO_CLOSE = 3420;
constexpr int HV_MSG_CANNOT_NEST = 3421;
constexpr int HV_MSG_OUT_OF_CONTEXT = 3422;
constexpr int HV_MSG_BLOCK_IN_INLINE = 3423;
constexpr int HV_MSG_TEXT_CONTEXT = 3424;
constexpr int HV_MSG_TABLE_IN_P = 3425;
constexpr int HV_MSG_AFTER_BODY = 3428;
// Takes the additional content as a string, whereas HV_MSG_AFTER_BODY takes no argument.
constexpr int HV_MSG_AFTER_HTML = 3429;
constexpr int HV_MSG_HEAD_CONTEXT = 3430;
constexpr int HV_MSG_NAME_SYNTAX = 3443;
constexpr int HV_MSG_DUPLICATE_NAME = 3444;
constexpr int HV_MSG_NO_DTD = 3447;
constexpr int HV_MSG_DATA_NOT_CLOSED = 3454;
constexpr int HV_MSG_WRONG_CONTEXT = 3457;
constexpr int HV_MSG_SAME_NESTED = 3461;
constexpr int HV_MSG_MUST_NEST = 3462;
constexpr int HV_MSG_NO_HTML = 3480;
constexpr int HV_MSG_NO_HEAD = 3481;
constexpr int HV_MSG_NO_TITLE = 3482;
constexpr int HV_MSG_NO_BODY = 3483;
constexpr int HV_MSG_NO_ROW = 3497;
constexpr int HV_MSG_NO_CELL = 3498;
// The variant without a line number; 3572 is the one that takes a line.
constexpr int HV_MSG_REVISION_OPEN = 3573;
constexpr int HV_MSG_REVISION_BOTH = 3576;
constexpr int HV_MSG_UNICODE_FILE = 3589;
constexpr int HV_MSG_EMPTY = 3596;
constexpr int HV_MSG_IMAGES_ONLY = 3597;
constexpr int HV_MSG_IXBRL_TITLE = 3598;

namespace hv_messages {
// Adds the validator's texts to the library's string table (once).
void register_strings();
}  // namespace hv_messages
