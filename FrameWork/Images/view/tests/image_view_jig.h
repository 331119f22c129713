// The image view tests' jig: the shared record saved around each test,
// quiet boxes that keep their texts, a stand-in frame window that hands out
// ribbon controls and keeps the messages it is sent, a container window
// with or without scroll bars, and views made in it offscreen.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/ribbon_controls.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Frame/frame/status_bar.h"
#include "FrameWork/Frame/views/mdi_messages.h"
#include "FrameWork/Images/view/image_view.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/box_answers.h"
#include "Platform/user_interface.h"
#include "Platform/win/gdi.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace image_jig {

// COLORREF keeps red in the low byte, so BLUE is 0xFF0000 as a number. The tests compare these
// values directly with what GetPixel returns.
constexpr COLORREF BLUE = win::RGB(0, 0, 255), RED = win::RGB(255, 0, 0), WHITE = win::RGB(255, 255, 255),
                   BLACK = win::RGB(0, 0, 0);

// The parameters are kept as plain numbers. An lparam that pointed to the sender's data may be
// stale once the send has returned, so tests compare message and wparam and do not follow the
// pointer.
struct sent_message {
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
};

// What the stand-in frame hands out and what it was sent.
inline std::map<int, HWND>& ribbon_controls() {
  // Keyed by the control's id, such as 12231 for transparency. A test fills the map before it
  // makes a view, because the view asks for its controls while it is being created.
  static std::map<int, HWND> controls;
  return controls;
}
// Messages stay in order of arrival and gather over a whole test; SetUp empties the list.
inline std::vector<sent_message>& frame_messages() {
  static std::vector<sent_message> messages;
  return messages;
}
inline std::vector<sent_message>& container_messages() {
  static std::vector<sent_message> messages;
  return messages;
}
// The container's bars (null: it answers ERROR_PARAMETER).
inline HWND& vertical_bar() {
  // Returned by reference so that a test can assign a bar before making its view. SetUp puts both
  // bars back to null.
  static HWND bar = nullptr;
  return bar;
}
inline HWND& horizontal_bar() {
  static HWND bar = nullptr;
  return bar;
}

// Only numbers from 2300 to 2699 are recorded, which keeps ordinary window traffic out of the
// list. A request for a control is recorded first and then answered.
inline LRESULT frame_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message >= 2300 && message < 2700) frame_messages().push_back({message, wparam, lparam});
  if (message == WM_GET_RIBBON_CTRL) {
    auto found = ribbon_controls().find(static_cast<int>(wparam));
    // For an unknown id the caller's handle is left as it was, and the answer is 0 all the same.
    if (found != ribbon_controls().end()) *reinterpret_cast<HWND*>(lparam) = found->second;
    return 0;
  }
  return win::DefWindowProcA(window, message, wparam, lparam);
}

// WM_COMMAND is recorded besides the 2300 range, because the view reports its focus changes to its
// parent that way.
inline LRESULT container_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == win::WM_COMMAND || (message >= 2300 && message < 2700))
    container_messages().push_back({message, wparam, lparam});
  if (message == WM_GET_CONTAINER_WINDOW) {
    // A wparam of 1 asks for the vertical bar; any other value gets the horizontal one.
    HWND bar = wparam == 1 ? vertical_bar() : horizontal_bar();
    return bar != nullptr ? reinterpret_cast<LRESULT>(bar) : static_cast<LRESULT>(ERROR_PARAMETER);
  }
  return win::DefWindowProcA(window, message, wparam, lparam);
}

// Empties the queue without waiting, so it returns at once when nothing is posted.
inline void pump() {
  win::MSG msg;
  while (win::PeekMessageA(&msg, nullptr, 0, 0, win::PM_REMOVE)) win::DispatchMessageA(&msg);
}

// SetUp and TearDown bracket each test: the shared record is copied, pointed at the fixture's own
// frame and status bar, and put back at the end. Views, controls and windows made through the
// helpers are destroyed here, so a test need not free them.
class ImageViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument 0 keeps a platform already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    saved = *support::app();
    platform::ui_set_quiet(true);
    mb::set_dialog_runner(test_boxes::answer_box<mb::IDOK>);
    test_boxes::box_texts().clear();
    ribbon_controls().clear();
    frame_messages().clear();
    container_messages().clear();
    vertical_bar() = horizontal_bar() = nullptr;
    dialog_module::register_window_classes();
    register_jig_class("image_jig_frame", frame_procedure);
    register_jig_class("image_jig_container", container_procedure);
    frame = win::CreateWindowExA(0, "image_jig_frame", "", win::WS_POPUP, 0, 0, 900, 700, nullptr, nullptr,
                                 nullptr, nullptr);
    container = win::CreateWindowExA(0, "image_jig_container", "", win::WS_POPUP | win::WS_VISIBLE, 0, 0, 900,
                                     700, nullptr, nullptr, nullptr, nullptr);
    // The record must name the frame and the status bar before a view is made, as views reach both
    // through it. The module keeps the record's address, not a copy, so later changes to it are
    // seen too.
    support::app()->hwFrame = frame;
    support::app()->status_bar = &bar;
    ASSERT_EQ(images::set_app_data(support::app()), 0);
  }
  // Children go before their parents, and the record is restored last, so windows being destroyed
  // still find the frame and bar in it. IsWindow skips those a test has already destroyed.
  void TearDown() override {
    for (HWND view : views)
      if (win::IsWindow(view)) win::DestroyWindow(view);
    views.clear();
    for (HWND control : owned_controls)
      if (win::IsWindow(control)) win::DestroyWindow(control);
    win::DestroyWindow(container);
    win::DestroyWindow(frame);
    pump();
    mb::set_dialog_runner(nullptr);
    platform::ui_set_quiet(false);
    *support::app() = saved;
  }
  // Runs again for each test. Registering a name that exists fails, and the result is ignored
  // because the first registration still serves.
  static void register_jig_class(const char* name, win::WNDPROC procedure) {
    win::WNDCLASSEXA window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = procedure;
    window_class.lpszClassName = name;
    win::RegisterClassExA(&window_class);
  }
  // A view window of the client size, sized once as the frame sizes it.
  image_view* make_view(int width, int height, HWND* window_out = nullptr) {
    HWND window = win::CreateWindowExA(0, IMAGE_VIEW_CLASS, "", win::WS_CHILD | win::WS_VISIBLE, 0, 0, width,
                                       height, container, nullptr, nullptr, nullptr);
    if (window == nullptr) return nullptr;
    views.push_back(window);
    // Width sits in the low word and height in the high one: 300 by 200 is (200 << 16) | 300. Both
    // must fit in 16 bits.
    win::SendMessageA(window, win::WM_SIZE, 0, static_cast<LPARAM>((height << 16) | width));
    if (window_out != nullptr) *window_out = window;
    return reinterpret_cast<image_view*>(win::SendMessageA(window, WM_GET_WINDOW_CLASS, 0, 0));
  }
  // A view with a new picture of the given size and colour.
  image_view* make_picture_view(int client_width, int client_height, int width, int height,
                                COLORREF colour = 0xFFFFFF) {
    image_view* view = make_view(client_width, client_height);
    // new_image takes the height before the width, the reverse of this helper's own parameters.
    if (view == nullptr || view->new_image(height, width, colour) < 0) return nullptr;
    return view;
  }
  // The control is a hidden child of the frame. Making it does not hand it out: the test must also
  // enter it in ribbon_controls().
  HWND make_control(const char* class_name) {
    HWND control = win::CreateWindowExA(0, class_name, "", win::WS_CHILD, 0, 0, 120, 24, frame, nullptr, nullptr,
                                        nullptr);
    owned_controls.push_back(control);
    return control;
  }
  // The pixels of a view's back buffer after a full paint.
  COLORREF painted(image_view* view, int x, int y) { return win::GetPixel(view->back_dc, x, y); }
  // Draws straight into the back buffer, so painted() reads the result without a WM_PAINT. After a
  // field of the view changes, it must be called again or the old pixels are read.
  void full_paint(image_view* view) {
    ie_paint_control_s paint{view->back_dc, view->window};
    view->wm_paint(&paint);
  }

  dll_control_s saved{};
  status_bar bar;
  HWND frame = nullptr, container = nullptr;
  std::vector<HWND> views, owned_controls;
};

// The view's picture written as a 24-bit BMP file, for the peers that read
// it back (a fatal failure when the rows or the file cannot be had).
inline void write_picture_bmp(image_view* view, LONG width, LONG height, const std::string& path) {
  win::BITMAPINFO info{};
  info.bmiHeader = win::BITMAPINFOHEADER{40, width, height, 1, 24, win::BI_RGB, 0, 0, 0, 0, 0};
  // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
  std::vector<uint8_t> rows(static_cast<size_t>((width * 3 + 3) / 4 * 4) * static_cast<size_t>(height));
  // GetDIBits returns the number of rows it copied. A failed ASSERT leaves only this function, so
  // the caller goes on unless it checks for the failure itself.
  ASSERT_EQ(win::GetDIBits(view->image_dc, view->image_bitmap, 0, height, rows.data(), &info, win::DIB_RGB_COLORS),
            height);
  FILE* out = std::fopen(path.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  // The pixels start after 54 bytes: the 14 of the file header and the 40 of the info header. Only
  // the low three bytes of the total are written, so the file must stay below 16 MiB.
  const uint32_t total = 54 + static_cast<uint32_t>(rows.size());
  const uint8_t file_head[14] = {'B', 'M', uint8_t(total), uint8_t(total >> 8), uint8_t(total >> 16), 0, 0, 0,
                                 0,   0,   54,            0,                  0,                    0};
  std::fwrite(file_head, 1, sizeof file_head, out);
  std::fwrite(&info.bmiHeader, 1, 40, out);
  std::fwrite(rows.data(), 1, rows.size(), out);
  std::fclose(out);
}

}  // namespace image_jig
