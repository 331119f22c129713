// What the views and containers ask of the frame window: its active MDI view,
// its status bar and the thickness of its command bars. The frame installs
// these when it creates its window; until then each call answers as a frame
// without bars would (no status bar, no toolbars, no ribbon).
#pragma once
#include <cstdint>

#include "Platform/win/win_defs.h"
#include "Platform/win_types.h"

class mdi_mca;

// Toolbar edges.
constexpr int FRAME_EDGE_TOP = 0;
constexpr int FRAME_EDGE_LEFT = 1;
constexpr int FRAME_EDGE_RIGHT = 2;
constexpr int FRAME_EDGE_BOTTOM = 3;

struct frame_services_s {
  // Tells the old and the new view, remembers the last document view,
  // repaints the tab strip and tells the ribbon.
  void (*set_active_mdi_view)(HWND window);
  // The status bar: its height (0 without one), its left message (text up to
  // 256 characters, text colour, background or -1, accent) and its update.
  int (*status_bar_height)();
  int (*get_status_message)(char* text, int size);
  void (*set_status_message)(const char* text, COLORREF text_colour, COLORREF background, COLORREF accent);
  void (*set_file_info)(const char* text);
  void (*set_key_info)(const char* text);
  void (*update_status_bar)();
  // The largest offset plus extent among the toolbars docked, not floating
  // and not hidden on an edge.
  int (*toolbar_band)(int edge);
  // Pixels the ribbon adds to the menu-bar height (0 before it exists).
  int (*ribbon_height)();
};

namespace frame {

void set_services(const frame_services_s& services);
// What is installed now.
const frame_services_s& installed_services();

void set_active_mdi_view(HWND window);
int status_bar_height();
// Copies the status bar's left message; 0, or ERROR_SOFT without a bar.
int get_status_message(char* text, int size);
void set_status_message(const char* text, COLORREF text_colour, COLORREF background, COLORREF accent);
void set_file_info(const char* text);
void set_key_info(const char* text);
void update_status_bar();
int toolbar_band(int edge);
int ribbon_height();

// The frame library's single MDI client manager.
mdi_mca* get_mdi_class();

}  // namespace frame
