// The page view's side of its rulers (the scroll position handed over, the
// caret and mouse markers) and its guides: the array the guide messages,
// the guide drag and the guide painter share.
#include <new>

#include "FrameWork/PageControl/view/page_control.h"
#include "FrameWork/PageControl/view/pc_messages.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Guides are added in steps of this many entries.
constexpr size_t GUIDE_STEP = 16;

void repaint_ruler(HWND ruler, int now) {
  InvalidateRect(ruler, nullptr, FALSE);
  if (now) UpdateWindow(ruler);
}

}  // namespace

int page_control::update_rulers(int now) {
  if (horizontal_ruler_window != nullptr) {
    status.scroll_x = scroll_x;
    repaint_ruler(horizontal_ruler_window, now);
  }
  if (vertical_ruler_window != nullptr) {
    status.scroll_y = scroll_y;
    repaint_ruler(vertical_ruler_window, now);
  }
  return 0;
}

int page_control::update_ruler_caret_marker(int x) {
  if (horizontal_ruler_window != nullptr)
    SendMessageA(horizontal_ruler_window, HRM_SET_CARET_MARKER, static_cast<WPARAM>(static_cast<int64_t>(x)), 0);
  return 0;
}

int page_control::update_ruler_cursor_marker(int x) {
  // The last x is shared by every page view: one ruler may serve several.
  if (x != -1 && x == ruler_marker_x) return 0;
  ruler_marker_x = x;
  if (horizontal_ruler_window != nullptr)
    SendMessageA(horizontal_ruler_window, HRM_SET_CURSOR_MARKER, static_cast<WPARAM>(static_cast<int64_t>(x)), 0);
  return 0;
}

int page_control::guide_allocate() {
  try {
    if (guides.capacity() == 0)
      guides.reserve(GUIDE_STEP);
    else if (guides.size() + 2 >= guides.capacity())
      guides.reserve(guides.capacity() + GUIDE_STEP);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  return 0;
}

int page_control::guide_add(int32_t x, uint32_t measure, uint32_t color) {
  const int result = guide_allocate();
  if (result < 0) return result;
  guides.push_back(guide_s{measure, x, color});
  return 0;
}

int page_control::guide_delete(int index) {
  if (index == -1) index = current_guide;
  if (index < 0 || index >= static_cast<int>(guides.size())) return ERROR_RANGE;
  guides.erase(guides.begin() + index);
  return 0;
}

int page_control::guide_delete_all() {
  guides.clear();
  return 0;
}
