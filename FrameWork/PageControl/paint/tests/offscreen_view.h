// A page view in an offscreen window for programs outside the unit tests
// too (the paint fuzz target, the paint benchmark, the snapshot tests): the
// library set up once, a document attached and composed as a host hands it
// over, and a screen painted at a zoom and a scroll position.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/view/page_control.h"
#include "FrameWork/PageControl/view/pc_control.h"
#include "FrameWork/PageControl/view/pc_messages.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"
#include "Platform/win/gdi.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace paint_offscreen {

// Sets up the toolkit offscreen and the page library once; false when the
// library refuses.
inline bool start() {
  static const bool ready = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui_set_quiet(true);
    if (pc_control::page_control_atom() == 0) {
      static dll_control_s record;
      std::memset(&record, 0, sizeof record);
      record.cs_size = APP_RECORD_SIZE;
      if (pc_control::set_app_data(&record) != 0) return false;
    }
    win::WNDCLASSEXA parent_class{};
    parent_class.cbSize = sizeof parent_class;
    parent_class.lpfnWndProc = win::DefWindowProcA;
    parent_class.lpszClassName = "pc_offscreen_parent";
    win::RegisterClassExA(&parent_class);
    return true;
  }();
  return ready;
}

// One page view of a document, width x height pixels, in a parent window
// of its own size (whose surface holds the view's pixels).
class view_window {
 public:
  view_window(int width, int height) {
    if (!start()) return;
    parent = win::CreateWindowExA(0, "pc_offscreen_parent", "parent", win::WS_VISIBLE, 0, 0, width, height,
                                  nullptr, nullptr, nullptr, nullptr);
    if (!parent) return;
    window = win::CreateWindowExA(0, "page_control", "", win::WS_CHILD | win::WS_VISIBLE, 0, 0, width, height,
                                  parent, nullptr, nullptr, nullptr);
    view = window ? page_control::from_window(window) : nullptr;
  }
  ~view_window() {
    detach();
    if (window && win::IsWindow(window)) win::DestroyWindow(window);
    if (parent && win::IsWindow(parent)) win::DestroyWindow(parent);
  }
  view_window(const view_window&) = delete;
  view_window& operator=(const view_window&) = delete;

  // Maps the text as the document and attaches it, which composes it; the
  // attach's answer (0 when composed).
  int attach(const std::string& text) {
    if (!view) return -1;
    detach();
    document = std::make_unique<mapped_data>();
    uint64_t flags = 0;
    const int mapped = document->map_string(text.c_str(), &flags, nullptr);
    if (mapped < 0) return mapped;
    attached = true;
    return static_cast<int>(win::SendMessageA(window, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(document.get())));
  }
  void detach() {
    if (attached && window && win::IsWindow(window)) win::SendMessageA(window, WM_SET_MAP_CLASS, 1, 0);
    attached = false;
    document.reset();
  }
  // Sets the zoom, which recomposes when it changes.
  void zoom(int percent) {
    if (view && view->options.zoom != percent) view->zoom_window(percent);
  }
  // Paints the screen whose top lies `scroll_y` page units down.
  void paint(int32_t scroll_y) {
    if (!view) return;
    view->scroll_y = scroll_y;
    win::InvalidateRect(window, nullptr, 1);
    win::SendMessageA(window, win::WM_PAINT, 0, 0);
  }
  // The height of the composed document in page units (0 without one).
  int32_t document_height() const {
    if (!view || !view->compose_object) return 0;
    return view->compose_object->composed_height;
  }

  HWND parent = nullptr, window = nullptr;
  page_control* view = nullptr;
  std::unique_ptr<mapped_data> document;
  bool attached = false;
};

}  // namespace paint_offscreen
