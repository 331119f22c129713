// The management view: a docked window of the frame holding a tab rack in
// which other modules place their tool panes (the project tab, the script
// debug window). It is made on demand and lives until the frame closes it.
#pragma once

#include "Platform/win/win_defs.h"
#include "Platform/win_types.h"

namespace tool_view {

constexpr const char* TITLE = "Management View";
constexpr const char* RACK_CLASS = "tab_rack_tool";
// Docked on the right, one view shown at a time.
constexpr int REQUEST_FLAGS = 0x80010;
// WM_GET_CONTAINER_WINDOW's code for the tab strip.
constexpr int TAB_STRIP_CODE = 258;
// The tab strip's pop-up parameter message and its code for the tab-off procedure.
constexpr UINT TAB_SET_POPUP = 0x8D8;
constexpr int TAB_OFF_PROCEDURE = 3;

// Makes the view when the record has none: 0, the frame's error, or
// ERROR_CONDITION without a frame or a tab strip.
int open_view();
// 0 toggles (hides with Shift held), 1 shows, other modes hide; 0 unless
// opening failed.
int show_view(int mode);
int close_view();
// The tab strip's tab-off pop-up procedure: nothing to offer.
int tab_off_tab_popup_proc(win::POINT* point);

}  // namespace tool_view
