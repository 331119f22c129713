// The private messages a page view answers and the notification codes it
// sends its parent (WM_COMMAND, high word the code).
#pragma once
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/documents/edit_window_types.h"
#include "Platform/win/win_defs.h"

// Window-family messages the view answers itself.
constexpr UINT WM_SAVE_NOTIFY_ERROR = 2314;
constexpr UINT WM_GET_WINDOW_CLASS = 2320;
constexpr UINT WM_GET_WINDOW_TYPE = 2328;
constexpr UINT WM_KEYBOARD_STATE_REQUEST = 2366;
constexpr UINT WM_RECOMPOSE_ALL = 2370;
constexpr UINT WM_SET_POSITION_WINDOW = 2466;
constexpr UINT WM_INSERT_TEXT = 2496;
constexpr UINT WM_SET_BASE_PATH = 2518;
constexpr UINT WM_SET_DTD_TYPE = 2520;
constexpr UINT WM_SET_RENDER_WIDTH = 2522;
constexpr UINT WM_PEER_VIEW_ATTACH = 2688;
constexpr UINT WM_PEER_VIEW_SIZE = 2690;
constexpr UINT WM_PEER_SET_POSITION = 2692;
constexpr UINT WM_PEER_SET_SELECT = 2694;
// Messages the view sends to its peer code view and to its parent.
constexpr UINT WM_EDIT_SET_MARKER_POS = 2454;
constexpr UINT WM_MDI_GET_VIEW_HANDLE = 2640;
// The window type (WM_GET_WINDOW_TYPE) of the code view that is a page view's peer.
constexpr LRESULT PC_PEER_WINDOW_TYPE = EDX_TEXT_VIEW_WORD;
// The link kind a page view gives the peer it found.
constexpr uint32_t PC_PEER_LINK = 7;

// A browse-mode link click posts this to the view itself, with a string pool
// of the qualified URL and the target as lParam; the view frees the pool.
constexpr UINT WM_BROWSE_LINK = 3628;

// Page-control messages.
constexpr UINT PCM_DELETE_GUIDE = 3082;
constexpr UINT PCM_EDIT_DELETE = 3083;
constexpr UINT PCM_GET_MENU_CONTEXT = 3084;
constexpr UINT PCM_GET_CHANGE_COUNT = 3085;
constexpr UINT PCM_GET_ARMED_FONT = 3086;
constexpr UINT PCM_GET_GUIDE = 3088;
constexpr UINT PCM_GET_NAV_TARGET = 3089;
constexpr UINT PCM_GET_GUIDE_INFO = 3090;
constexpr UINT PCM_GET_NAV_URI = 3091;
constexpr UINT PCM_GET_OPTIONS_BLOCK = 3092;
constexpr UINT PCM_GET_STATUS_BLOCK = 3094;
constexpr UINT PCM_INVALIDATE_ALL = 3096;
constexpr UINT PCM_CLEAR_CHANGE_COUNT = 3097;
constexpr UINT PCM_SET_BROWSE_MODE = 3098;
constexpr UINT PCM_SET_CARET_POSITION = 3099;
constexpr UINT PCM_SET_RULER_WINDOW = 3100;
constexpr UINT PCM_SET_GUIDE = 3102;
constexpr UINT PCM_SET_GUIDE_DEFAULTS = 3104;
constexpr UINT PCM_SET_NAV_NOTIFY = 3105;
constexpr UINT PCM_ADD_POPUP_MENU = 3106;
constexpr UINT PCM_SET_SCROLLBAR_WINDOW = 3108;
constexpr UINT PCM_SET_STATUS_CALLBACK = 3110;
constexpr UINT PCM_SET_STATUS_WINDOW = 3112;
constexpr UINT PCM_SET_COMPOSE_WIDTH = 3114;

// The horizontal ruler's messages.
constexpr UINT HRM_QUERY = 3172;
constexpr UINT HRM_ATTACH = 3174;
constexpr UINT HRM_SET_CARET_MARKER = 3176;
constexpr UINT HRM_SET_CURSOR_MARKER = 3178;

// Notification codes.
constexpr int PCN_STATUS_CHANGED = 16;
constexpr int PCN_SINGLE_CLICK = 17;
constexpr int PCN_DOUBLE_CLICK = 18;
constexpr int PCN_TRIPLE_CLICK = 19;
constexpr int PCN_NO_CONTEXT_MENU = 20;
constexpr int PCN_DRAG_SELECT_DONE = 21;
constexpr int PCN_CARET_MOVE_DONE = 22;
constexpr int PCN_NO_CONTEXT_MENU_2 = 23;
constexpr int PCN_CONTEXT_MENU_SHOWN = 24;
constexpr int PCN_CONTEXT_MENU_CLOSED = 25;
constexpr int PCN_SET_FOCUS = 256;
constexpr int PCN_KILL_FOCUS = 512;
constexpr int PCN_DOCUMENT_CHANGED = 768;
constexpr int PCN_READ_ONLY_KEY = 2818;
constexpr int PCN_LINK_CLICKED = 2820;

// The processed answer of a private message.
constexpr LRESULT PC_HANDLED = 0x20000000;
