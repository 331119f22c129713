// The private messages of the MDI family: what views, containers, the frame
// and the tab controls send each other, the container's window codes and the
// result codes the containers answer with.
#pragma once
#include <cstdint>

#include "Platform/win/win_defs.h"

// Frame window messages.
constexpr UINT WM_GET_WINDOW_CLASS = 2320;
constexpr UINT WM_UPDATE_RIBBON_AVAILABILITY = 2338;
constexpr UINT WM_SET_ACTIVE_WINDOW = 2352;
constexpr UINT WM_MDI_CONTAINER_SAVE_REQUEST = 2360;
constexpr UINT WM_MDI_CONTAINER_CLOSING = 2362;
constexpr int FRAME_COMMAND_LAYOUT = 10101;  // WM_COMMAND: lay bars and docks out; a view was activated

// Container messages.
constexpr UINT WM_SET_CONTAINER_WINDOW = 2354;
constexpr UINT WM_MDI_SET_ACTIVE_VIEW = 2356;
constexpr UINT WM_GET_CONTAINER_WINDOW = 2358;
constexpr UINT WM_VIEW_FOCUS_CHANGED = 2372;
constexpr UINT WM_MDI_CLOSE_QUERY = 2400;
constexpr UINT WM_MDI_CLOSE_FORCE = 2402;
constexpr UINT WM_VIEW_PRE_CLOSE = 2404;
constexpr UINT WM_VIEW_QUERY_CLOSE = 2406;
constexpr UINT WM_VIEW_CLOSING = 2407;
constexpr UINT WM_MDI_ADD_VIEW = 2624;
constexpr UINT WM_MDI_DELETE_VIEW = 2626;
constexpr UINT WM_MDI_FIND_VIEW = 2630;
constexpr UINT WM_MDI_GET_ACTIVE_VIEW = 2632;
constexpr UINT WM_MDI_GET_PARTITION = 2634;
constexpr UINT WM_MDI_GET_MAX_VIEW_COUNT = 2636;
constexpr UINT WM_MDI_GET_VIEW_COUNT = 2638;
constexpr UINT WM_MDI_GET_VIEW_HANDLE = 2640;
constexpr UINT WM_MDI_SET_PARTITION = 2642;
constexpr UINT WM_MDI_SHOW_VIEW = 2646;
constexpr UINT WM_MDI_SHOW_VIEW_NOACTIVATE = 2648;
constexpr UINT WM_MDI_PARTITION_CHANGED = 2656;
constexpr UINT WM_MDI_DRAG_DOCK = 1224;  // WM_USER + 200, posted by the fake caption

// WM_MDI_DELETE_VIEW: the view window is not sent WM_CLOSE.
constexpr uint32_t MDI_DELETE_KEEP_WINDOW = 0x80000000u;

// Window codes of WM_SET_CONTAINER_WINDOW and WM_GET_CONTAINER_WINDOW.
constexpr int MDI_CODE_HSCROLL = 0;
constexpr int MDI_CODE_VSCROLL = 1;
constexpr int MDI_CODE_CORNER = 16;
constexpr int MDI_CODE_TOP_BAND = 256;
constexpr int MDI_CODE_EXTRA_BAND = 257;
constexpr int MDI_CODE_BOTTOM_BAND = 258;
constexpr int MDI_CODE_LEFT_BAND = 259;
constexpr int MDI_CODE_GRIP_B = 260;
constexpr int MDI_CODE_GRIP_A = 261;
constexpr int MDI_CODE_VIEW = 262;

// The view slots of one container.
constexpr int MDI_VIEW_SLOTS = 512;

// Dock sides (container and request flags).
constexpr uint32_t MDI_DOCK_BOTTOM = 0x10000;
constexpr uint32_t MDI_DOCK_TOP = 0x20000;
constexpr uint32_t MDI_DOCK_LEFT = 0x40000;
constexpr uint32_t MDI_DOCK_RIGHT = 0x80000;
constexpr uint32_t MDI_DOCK_SIDES = 0xF0000;

// Widths of the family's fixed parts.
constexpr int MDI_BORDER = 7;           // a dock's border strip; a split bar
constexpr int MDI_CAPTION_HEIGHT = 20;  // a dock's fake caption
constexpr int MDI_TAB_STRIP_HEIGHT = 20;

// The frame library's string-table message asked before closing.
constexpr int MDI_SAVE_QUESTION = 1101;
