// The ribbon control protocol that the font face, size and colour boxes,
// the colour picker, the edit up-down and the bitmap combo share: tool
// mode (3122), setting and reading the value (3124, 3126), mouse moves told
// to the parent (3128), the function definition's description as tooltip,
// and a label drawn left of the control's one child.
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/ui/wfc.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/win_defs.h"

namespace ribbon_control {

constexpr UINT TOOL_MODE = 3122;
constexpr UINT SET_VALUE = 3124;
constexpr UINT GET_VALUE = 3126;
constexpr UINT MOUSE_MOVED = 3128;
constexpr UINT SINGLE_COLOUR = 3132;
constexpr uint32_t DISABLED = 0x1;
constexpr int CHILD_ID = 201;

// The part of every control's record the protocol works on.
struct common_s {
  HWND parent;
  HWND window;
  uint32_t state;
  uint32_t style;
  win::RECT client;
  int32_t tool_mode;
  int64_t tool_value;
  win::TRACKMOUSEEVENT tracking;
  int32_t hover;
};

// Sets up the common part at WM_CREATE.
void create(common_s* common, HWND window, const win::CREATESTRUCTA* create);

// WM_CREATE's first steps: a window that has a record already is refused
// (the internal error `procedure_name` step 1); else a new record R, whose
// common part is set up, becomes the window's user pointer (failure: the
// internal error `create_name` step 1). Null when refused.
template <class R>
R* attach(HWND window, const win::CREATESTRUCTA* create, const char* procedure_name, const char* create_name) {
  if (wfc::get_window_user_pointer(window)) {
    mb::internal(procedure_name, 1, -1);
    return nullptr;
  }
  auto* record = new R{};
  ribbon_control::create(&record->common, window, create);
  int result = wfc::set_window_user_pointer(window, record);
  if (result < 0) {
    mb::internal(create_name, 1, result);
    delete record;
    return nullptr;
  }
  return record;
}

// The window forgets its record, which is deleted: at WM_NCDESTROY and when
// WM_CREATE fails after `attach`.
template <class R>
void release(HWND window, R* record) {
  wfc::set_window_user_pointer(window, nullptr);
  delete record;
}

// Message 3122: tool mode with the tool's value, and a repaint.
LRESULT enter_tool_mode(common_s* common, LPARAM value);

// How a labelled control (a label and one or two children) looks: the
// child that takes the font and the focus first, a second child enabled
// with it, and where the label lies.
struct labelled_s {
  HWND first;
  HWND second;
  int label_left;    // the label's left, in pixels from the client's left
  int label_margin;  // what the children take on the right
};

// The messages every labelled control answers alike: WM_PAINT (background
// and label), WM_ERASEBKGND, mouse moves and leaves with the tooltip,
// WM_ENABLE for the children, the font (to and from the first child) and
// tool mode. False for any other message.
bool labelled_message(common_s* common, const labelled_s& look, UINT message, WPARAM wparam, LPARAM lparam,
                      LRESULT* answer);
// A mouse move: leave tracking, the tooltip of the control id's function
// definition, 3128 to the parent. `tooltip` false for the picker outside
// tool mode.
void mouse_move(common_s* common, LPARAM position, bool tooltip);
void mouse_leave(common_s* common, bool tooltip);
// WM_ENABLE: the disabled bit, the children, a repaint with erase.
void enable(common_s* common, bool enabled, HWND first, HWND second = nullptr);
// The background: colour 15, or the theme's light-or-dark one in tool mode.
void paint_background(common_s* common, win::HDC dc);
// The window text as a label from `left` pixels, clipped to the client
// area less `right_margin` pixels on the right.
void paint_label(common_s* common, win::HDC dc, int left, int right_margin);
// WM_COMMAND to the parent with the control id and the code.
void notify(common_s* common, int code);
// True when `size` bytes at the address can be read (the value records).
bool readable(const void* address, size_t size);

}  // namespace ribbon_control
