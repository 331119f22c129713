// The private messages the text edit windows answer (2304 to 3585) and the
// codes they answer with. Handled messages answer TV_HANDLED, optionally
// ORed with a non-negative value; errors are negative codes.
#pragma once
#include <cstdint>

#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Frame/views/mdi_messages.h"
#include "FrameWork/Support/documents/edit_window_types.h"
#include "FrameWork/Support/ui/menu_support.h"  // WM_GET_FIND_STRING
#include "Platform/win/win_defs.h"

constexpr LRESULT TV_HANDLED = 0x20000000;
// What both classes answer to WM_GET_WINDOW_TYPE: EDX_TYPE_SUPPORT_EDX +
// EDX_TYPE_CODE + EDX_TYPE_TEXT + EDX_TYPE_POS_TEXT + EDX_TYPE_QVX_TEXT_VIEW.
constexpr LRESULT TV_WINDOW_TYPE = EDX_TEXT_VIEW_WORD;

// Edit-flag request: wparam & 0xFFF the mask, lparam the operation.
constexpr UINT TVM_EDIT_FLAGS = 1824;
constexpr LPARAM TV_FLAGS_CLEAR = 4096, TV_FLAGS_SET = 4097, TV_FLAGS_TOGGLE = 4098, TV_FLAGS_READ = 4099;

constexpr UINT WM_EDIT_FILE_CHANGE = 2408;
constexpr UINT WM_SPELL_CHECK_DONE = 2498;
// The change kind of WM_EDIT_FILE_CHANGE the view follows.
constexpr WPARAM TV_CHANGE_WRITTEN = 3;
// The document's closing mark (its state word).
constexpr uint64_t TV_DOCUMENT_CLOSING = 0x100;
// Application record flags: keys go to the frame; a redirected key's
// character is dropped once.
constexpr uint64_t APP_REDIRECT_KEYS = 0x10000, APP_KEY_REDIRECTED = 0x20000;
constexpr UINT WM_EDIT_GET_CARET_POS = 2432;
constexpr UINT WM_EDIT_SET_CARET_POS = 2436;
// Scroll so that lparam's {column, line} is the top-left cell.
constexpr UINT TVM_SET_TOP_LEFT = 2440;
constexpr UINT TVM_SELECT_LINE = 2444;
constexpr UINT WM_EDIT_SELECT_LINE = 2456;
constexpr UINT WM_EDIT_GET_EDX = 2442;
constexpr UINT WM_EDIT_SET_EDX = 2450;
constexpr UINT WM_EDIT_SET_MARKER_POS = 2454;
constexpr UINT WM_EDIT_SET_NEXT_X_POS = 2458;
constexpr UINT WM_INVALIDATE_LINES = 2468;
constexpr UINT TVM_IGNORED_2470 = 2470;
constexpr UINT WM_UPDATE_WINDOW = 2472;
constexpr UINT WM_EDIT_CLEAR = 2480;
constexpr UINT WM_EDIT_SELECT = 2482;
constexpr UINT TVM_GET_PREFORMAT = 2486;
// Linked page view.
constexpr UINT TVM_LINK = 2688;
constexpr UINT TVM_PARTNER_SIZE = 2690;
constexpr UINT TVM_PARTNER_POSITION = 2692;
constexpr UINT TVM_PARTNER_SELECTION = 2694;

// Posted by the view's hint thread: its newest results wait to be shown.
// A number of this library's own, above the family's private messages.
constexpr UINT TVM_HINT_RESULTS = 0x8129;

// Asked of the frame at creation: the address of its insert/overwrite state.
constexpr UINT WM_KEYBOARD_STATE_REQUEST = 2366;

// The frame's position notice: lparam {column + 1, native column + 1, line + 1}.
constexpr UINT WM_POSITION_NOTIFY = 2364;

// Scroll-out bits of a cell against the shown area.
constexpr int TV_OUT_ABOVE = 0x1, TV_OUT_BELOW = 0x2, TV_OUT_LEFT = 0x10, TV_OUT_RIGHT = 0x20;

// The highest column a position may name.
constexpr int TV_LAST_COLUMN = 1048575;

// Answers of the private messages.
// An unwritable pointer, or a window code the container does not keep.
constexpr LRESULT TV_BAD_POINTER = static_cast<int32_t>(0xC8000000u);
constexpr LRESULT TV_BAD_COLUMN = static_cast<int32_t>(0x80000001u);
constexpr LRESULT TV_BAD_LINE = static_cast<int32_t>(0x80000002u);
constexpr LRESULT TV_REFUSED = static_cast<int32_t>(0x80000000u);
constexpr LRESULT TV_BAD_NEXT_X = static_cast<int32_t>(0xC6000000u);

// A {column, line} pair as the position messages carry it.
struct tv_position_s {
  int32_t column, line;
};
