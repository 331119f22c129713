// The MDI tests' jig: a stand-in frame (the frame record, a frame window that
// records what it is sent and answers the save request, an MDI client
// subclassed by the manager, the status bar and bar figures, create_window
// for document and dock containers), the application frame itself for the
// tests that need nothing of the stand-in, and a recorder view class.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "FrameWork/Frame/frame/frame.h"
#include "FrameWork/Frame/frame/frame_services.h"
#include "FrameWork/Frame/frame/frame_window.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/Frame/views/mdi_container.h"
#include "FrameWork/Frame/views/mdi_dock.h"
#include "FrameWork/Frame/views/mdi_mca.h"
#include "FrameWork/Frame/views/mdi_tab.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/box_answers.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/input.h"
#include "Platform/win/mdi.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace mdi_jig {

// The answer of a message the tab windows handled.
constexpr LRESULT H = 0x20000000;

// One message a recorder saw: who, what, wParam, lParam.
struct seen_s {
  HWND window;
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
};

inline std::vector<seen_s>& seen() {
  static std::vector<seen_s> log;
  return log;
}
// Answers the recorder views give, by (window, message); 0 otherwise.
inline std::map<std::pair<HWND, UINT>, LRESULT>& answers() {
  static std::map<std::pair<HWND, UINT>, LRESULT> table;
  return table;
}
// What the frame answers to the save request.
inline LRESULT& save_answer() {
  static LRESULT answer = 0;
  return answer;
}
// The stand-in message box, answered IDYES when the test queued no answer.
using test_boxes::box_answers;
using test_boxes::box_texts;
constexpr int (*box_runner)(mb::mb_control_s*) = test_boxes::answer_box<mb::IDYES>;

inline bool recorded(UINT message) {
  return message >= win::WM_USER || message == win::WM_CLOSE || message == win::WM_HSCROLL ||
         message == win::WM_VSCROLL;
}

inline LRESULT recorder_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (recorded(message)) {
    seen().push_back({hwnd, message, wparam, lparam});
    auto found = answers().find({hwnd, message});
    if (found != answers().end()) return found->second;
    if (message != win::WM_CLOSE) return 0;
  }
  return win::DefWindowProcA(hwnd, message, wparam, lparam);
}

inline LRESULT frame_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (recorded(message) || message == win::WM_COMMAND) {
    seen().push_back({hwnd, message, wparam, lparam});
    if (message == WM_MDI_CONTAINER_SAVE_REQUEST) return save_answer();
    if (message == WM_MDI_CONTAINER_CLOSING) return 0;
  }
  return win::DefWindowProcA(hwnd, message, wparam, lparam);
}

// The frame's figures the tests set.
struct figures_s {
  int status_height = 0;
  int toolbar[4] = {0, 0, 0, 0};
  int ribbon = 0;
  std::string status_text = "Ready";
  std::vector<HWND> activated;
};
inline figures_s& figures() {
  static figures_s f;
  return f;
}

inline void install_services() {
  frame_services_s s{};
  s.set_active_mdi_view = [](HWND window) { figures().activated.push_back(window); };
  s.status_bar_height = [] { return figures().status_height; };
  s.get_status_message = [](char* text, int size) {
    std::snprintf(text, static_cast<size_t>(size), "%s", figures().status_text.c_str());
    return 0;
  };
  s.set_status_message = [](const char* text, COLORREF, COLORREF, COLORREF) { figures().status_text = text; };
  s.toolbar_band = [](int edge) { return figures().toolbar[edge]; };
  s.ribbon_height = [] { return figures().ribbon; };
  frame::set_services(s);
}

constexpr const char* VIEW_CLASS = "mdi_test_view";
constexpr const char* FRAME_CLASS = "mdi_test_frame";

inline void register_classes() {
  static bool done = false;
  if (done) return;
  done = true;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  win::register_standard_controls();
  const std::pair<const char*, win::WNDPROC> classes[] = {{VIEW_CLASS, recorder_proc}, {FRAME_CLASS, frame_proc}};
  for (auto [name, proc] : classes) {
    win::WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.lpszClassName = name;
    win::RegisterClassExA(&wc);
  }
  // A frame started by an earlier test of the program registered the
  // container classes already; they are the same classes.
  win::WNDCLASSEXA known{};
  known.cbSize = sizeof known;
  if (win::GetClassInfoExA(frame_module::instance(), MDI_CONTAINER_CLASS, &known)) return;
  ASSERT_EQ(init_mdi_classes(), 0);
}

// What both fixtures do around a test: the record saved and given back,
// quiet boxes answered from the queue, the logs emptied, and the requests.
class fixture_base : public ::testing::Test {
 protected:
  void begin() {
    saved = *support::app();
    platform::ui_set_quiet(true);
    register_classes();
    mb::set_dialog_runner(box_runner);
    seen().clear();
    answers().clear();
    box_answers().clear();
    box_texts().clear();
    support::app()->c_function_params = nullptr;
    frame = frame_window_s{};
    frame.flags = 1 | FW_STATUS_BAR;
  }
  void end() {
    mdi_tab::strip().cleanup();
    pump();  // also takes the quit message a real frame's end posts
    mb::set_dialog_runner(nullptr);
    frame::set_services({});
    platform::ui_set_quiet(false);
    *support::app() = saved;
  }
  static void pump() {
    win::MSG msg;
    while (win::PeekMessageA(&msg, nullptr, 0, 0, win::PM_REMOVE)) win::DispatchMessageA(&msg);
  }
  // A request for the given view classes.
  static fw_create_window_s* request(int kind, int32_t flags, int view_count) {
    static fw_create_window_s r;
    std::memset(&r, 0, sizeof r);
    frame::create_windows_cs_init(&r);
    r.kind = kind;
    r.flags = flags;
    for (int i = 0; i < view_count; i++) std::strcpy(r.views[i].class_name, VIEW_CLASS);
    return &r;
  }
  static mdi_container* container_of(HWND window) { return mdi_container::lookup(window); }

  dll_control_s saved;
  frame_window_s frame;
  HWND frame_window = nullptr;
  HWND client = nullptr;
};

// A stand-in frame with an MDI client and the manager set up.
class frame_fixture : public fixture_base {
 protected:
  void SetUp() override {
    begin();
    install_services();
    figures() = figures_s{};
    save_answer() = 0;
    support::app()->frame = &frame;
    frame_window = win::CreateWindowExA(0, FRAME_CLASS, "frame", win::WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr,
                                        nullptr, nullptr, nullptr);
    win::ShowWindow(frame_window, win::SW_SHOWNOACTIVATE);
    frame.frame_window = frame_window;
    support::app()->hwFrame = frame_window;
    win::CLIENTCREATESTRUCT client_create{nullptr, 1000};
    client = win::CreateWindowExA(0, win::MDI_CLIENT_CLASS, "", win::WS_CHILD | win::WS_VISIBLE, 0, 0, 800, 560,
                                  frame_window, nullptr, nullptr, &client_create);
    frame.mdi_client = client;
    support::app()->hwMDIClient = client;
    frame.mdi_client_procedure = reinterpret_cast<win::WNDPROC>(
        win::SetWindowLongPtrA(client, win::GWLP_WNDPROC, reinterpret_cast<win::LONG_PTR>(&mdi_mca::mdi_client_proc)));
    ASSERT_EQ(frame::get_mdi_class()->init(), 0);
  }
  void TearDown() override {
    frame::get_mdi_class()->destroy();
    if (win::IsWindow(frame_window)) win::DestroyWindow(frame_window);
    end();
  }

  // The stand-in frame::create_window: kind 1 as an MDI child, kind 2 as a
  // child of the frame on its dock side, appended to the dock order.
  HWND create_window(fw_create_window_s* r) {
    HWND window = nullptr;
    if (r->kind == FW_MDI_CHILD) {
      win::MDICREATESTRUCTA create{MDI_CONTAINER_CLASS, "document", nullptr, 0, 0, 400, 300, win::WS_VISIBLE,
                                   reinterpret_cast<LPARAM>(r)};
      window = reinterpret_cast<HWND>(win::SendMessageA(client, win::WM_MDICREATE, 0,
                                                        reinterpret_cast<LPARAM>(&create)));
    } else {
      bool across = (r->flags & (FW_DOCK_TOP | FW_DOCK_BOTTOM)) != 0;
      window = win::CreateWindowExA(0, MDI_FRAME_CONTAINER_CLASS, "dock", win::WS_CHILD | win::WS_VISIBLE, 0, 0,
                                    across ? 800 : 250, across ? 200 : 500, frame_window, nullptr, nullptr, r);
      if (window) {
        HWND* slot = mdi_dock::slot_of_side(&frame, static_cast<uint32_t>(r->flags));
        if (slot) *slot = window;
        mdi_dock::order_append(&frame, window);
      }
    }
    r->window = window;
    return window;
  }
  static std::vector<seen_s> seen_by(HWND window) {
    std::vector<seen_s> out;
    for (const seen_s& s : seen())
      if (s.window == window) out.push_back(s);
    return out;
  }
};

// The application frame (MDI mode, with its status bar) made through the
// frame library's own class, creation and create_window, for the tests that
// look at neither what the frame is sent nor its bar figures.
class real_frame_fixture : public fixture_base {
 protected:
  void SetUp() override {
    begin();
    std::snprintf(support::app()->app_code, sizeof support::app()->app_code, "%s", "MJ");
    support::app()->flags &= ~static_cast<uint64_t>(0xC00);  // destruction flags of an earlier frame
    frame.width = 800, frame.height = 600;
    ASSERT_EQ(frame::init_frame(&frame), 0);
    ASSERT_EQ(frame::create_frame_window(&frame), 0);
    frame_window = frame.frame_window;
    client = frame.mdi_client;
    ASSERT_NE(client, nullptr);
    win::ShowWindow(frame_window, win::SW_SHOWNOACTIVATE);
    pump();
  }
  void TearDown() override {
    if (win::IsWindow(frame_window)) win::DestroyWindow(frame_window);
    frame::unregister_class();
    end();
  }
  // The frame's own create_window; the window, or null.
  static HWND create_window(fw_create_window_s* r) { return frame::create_window(r) < 0 ? nullptr : r->window; }
};

}  // namespace mdi_jig
