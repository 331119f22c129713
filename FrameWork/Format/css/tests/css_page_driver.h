// Running CSS property pages offscreen: a dialog opened with steps posted
// into its modal loop by a timer and a watchdog that cancels whatever is
// still open, and the declarations the pages read and write.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/color_combo.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Format/css/css_pages.h"
#include "FrameWork/Graphics/preview/image_preview.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/html/html_element.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Platform/library.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/gdi.h"
#include "Platform/win/message.h"
#include "Platform/win/property_sheet.h"
#include "Platform/win/window.h"

namespace page_driver {

using step = std::function<void()>;

struct run_state {
  std::string caption;
  std::vector<step> steps;
  size_t next = 0;
  bool watchdog_fired = false;
  bool seen = false;
};
inline run_state& state() {
  static run_state s;
  return s;
}

inline void run_step(HWND, UINT, win::UINT_PTR timer, DWORD) {
  run_state& s = state();
  if (!win::FindWindowA(nullptr, s.caption.c_str())) return;
  s.seen = true;
  if (s.next < s.steps.size()) {
    s.steps[s.next++]();
    return;
  }
  win::KillTimer(nullptr, timer);
}

inline void watchdog(HWND, UINT, win::UINT_PTR timer, DWORD) {
  win::KillTimer(nullptr, timer);
  HWND open = win::FindWindowA(nullptr, state().caption.c_str());
  if (!open) open = support::app()->hw_active_dialog;
  if (open) win::PostMessageA(open, win::WM_COMMAND, win::IDCANCEL, 0);
  state().watchdog_fired = true;
}

// Runs `open` (which opens a dialog captioned `caption`) with the steps.
inline int run(const std::string& caption, std::vector<step> steps, const std::function<int()>& open,
               unsigned watchdog_ms = 5000) {
  run_state& s = state();
  s.caption = caption;
  s.steps = std::move(steps);
  s.next = 0;
  s.seen = s.watchdog_fired = false;
  win::UINT_PTR stepper = win::SetTimer(nullptr, 0, 20, run_step);
  win::UINT_PTR dog = win::SetTimer(nullptr, 0, watchdog_ms, watchdog);
  const int result = open();
  win::KillTimer(nullptr, stepper);
  win::KillTimer(nullptr, dog);
  EXPECT_FALSE(s.watchdog_fired) << caption;
  return result;
}

// The one page in a dialog of its own; `read` runs while the page lives.
inline int run_page(css_page* page, const std::string& caption, std::vector<step> steps,
                    const std::function<void()>& read = nullptr) {
  dialog sheet;
  sheet.hinstance = format::instance();
  sheet.mode = dialog::MODAL;
  sheet.pages[0] = page;
  const int result = run(caption, std::move(steps), [&] { return sheet.open(); });
  if (read) read();
  return result;
}

// The library classes the templates use: the colour combo and border
// preview of the dialog library, the image preview of the graphics one.
inline void register_classes() {
  static const bool done = [] {
    dialog_module::register_window_classes();
    win::WNDCLASSEXA preview{};
    preview.cbSize = sizeof preview;
    preview.style = win::CS_DBLCLKS;
    preview.lpfnWndProc = &img_preview_control_procedure;
    preview.lpszClassName = IMAGE_PREVIEW_CLASS;
    win::RegisterClassExA(&preview);
    return true;
  }();
  (void)done;
}

inline step type(css_page* page, int control, const char* text) {
  return [page, control, text] { cb::set_edit_text(page->hw_page, control, text); };
}
inline step click(css_page* page, int control) {
  return [page, control] {
    win::PostMessageA(page->hw_page, win::WM_COMMAND, static_cast<WPARAM>(control),
                      reinterpret_cast<LPARAM>(win::GetDlgItem(page->hw_page, control)));
  };
}
// A colour chosen in a colour combo, as a name or "#RRGGBB", and the box
// told, as the drop-down tells it.
inline step pick_color(css_page* page, int control, const char* color) {
  return [page, control, color] {
    char text[64];
    std::snprintf(text, sizeof text, "%s", color);
    cc_ctrl::set_select_color(page->hw_page, control, text);
    win::SendMessageA(page->hw_page, win::WM_COMMAND, static_cast<WPARAM>(control),
                      reinterpret_cast<LPARAM>(win::GetDlgItem(page->hw_page, control)));
  };
}
inline step read(css_page* page, int control, std::string* out) {
  return [page, control, out] {
    char text[4096] = "";
    tc::get(page->hw_page, control, text, sizeof text);
    *out = text;
  };
}
inline step ok() {
  return [] { win::PostMessageA(win::FindWindowA(nullptr, state().caption.c_str()), win::WM_COMMAND, win::IDOK, 0); };
}
// Every page of the sheet shown once, so that each is made and loaded.
inline step visit_pages(int count) {
  return [count] {
    HWND sheet = win::FindWindowA(nullptr, state().caption.c_str());
    for (int i = count - 1; i >= 0; --i) win::SendMessageA(sheet, win::PSM_SETCURSEL, static_cast<WPARAM>(i), 0);
  };
}
inline step cancel() {
  return
      [] { win::PostMessageA(win::FindWindowA(nullptr, state().caption.c_str()), win::WM_COMMAND, win::IDCANCEL, 0); };
}

// The boxes shown, answered with box_answer() (1 OK, 2 Cancel).
inline std::vector<std::string>& boxes() {
  static std::vector<std::string> shown;
  return shown;
}
inline int& box_answer() {
  static int answer = 1;
  return answer;
}
inline int record_box(mb::mb_control_s* box) {
  boxes().push_back(box->text);
  // Nothing is kept for the rest of the run.
  box->remember = 0;
  box->remember_choice = 0;
  return box_answer();
}

// A declaration as an element of the HTML 5 vocabulary and back.
class declaration {
 public:
  declaration() { access.set_dtd(48); }
  // The element's values after the declaration was read into `values`.
  int load(const std::string& text, html_element* values, const char* element = "P") {
    access.element.clear_element(format::html_element_token(element), 0);
    access.element.css_string_to_declaration(text.c_str(), nullptr, nullptr, 0);
    return values->load_from_sgml_element(&access.element);
  }
  std::string write(html_element* values) {
    access.element.clear_element(access.element.data.element, 0);
    values->merge_to_sgml_element(&access.element);
    std::string out(0x10000, '\0');
    access.element.css_declaration_to_string(out.data(), static_cast<int>(out.size()));
    return out.c_str();
  }
  sgml_access access;
};

// A folder of images for the background page: doc.htm, a.png, sub/b.png.
struct image_folder {
  std::string path;
  image_folder() {
    const char* tmp = std::getenv("TMPDIR");
    path = std::string(tmp && *tmp ? tmp : "/tmp") + "/css_backgnd_" + std::to_string(::getpid());
    std::filesystem::create_directories(path + "/sub");
    // A red PNG of 2 by 2 pixels, made for these tests.
    static const unsigned char png[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
        0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0xfd, 0xd4, 0x9a,
        0x73, 0x00, 0x00, 0x00, 0x10, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0x00,
        0x44, 0x0c, 0x10, 0x0a, 0x00, 0x1f, 0xee, 0x03, 0xfd, 0x8b, 0x5f, 0x14, 0xd4, 0x00, 0x00, 0x00,
        0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    for (const char* name : {"/a.png", "/sub/b.png"}) {
      std::ofstream out(path + name, std::ios::binary);
      out.write(reinterpret_cast<const char*>(png), sizeof png);
    }
    std::ofstream(path + "/notes.txt") << "not an image";
    std::ofstream(path + "/doc.htm") << "<p>";
  }
  ~image_folder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::string document() const { return path + "/doc.htm"; }
};

// A test of the pages offscreen: boxes recorded and answered, the border
// page's remembered line and the application's flags as they were.
class pages_test : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui_set_quiet(true);
    register_classes();
    format::keep_app_record(support::app());
    saved_flags = support::app()->flags;
    mb::set_dialog_runner(record_box);
    boxes().clear();
    box_answer() = 1;
    css_border_page::remembered_line() = css_border_page::line_s{};
  }
  void TearDown() override {
    mb::set_dialog_runner(nullptr);
    support::app()->flags = saved_flags;
    platform::ui_set_quiet(false);
    // The library's stand-by record again, as a program starts with.
    format::keep_app_record(nullptr);
  }
  uint64_t saved_flags = 0;
};

// Every window of the tree painted now, parents before their children.
inline void paint_tree(HWND window) {
  win::InvalidateRect(window, nullptr, TRUE);
  win::UpdateWindow(window);
  for (HWND child = win::GetWindow(window, win::GW_CHILD); child; child = win::GetWindow(child, win::GW_HWNDNEXT))
    if (win::IsWindowVisible(child)) paint_tree(child);
}

struct dialog_picture_s {
  bool saved = false;
  int width = 0, height = 0;
  int colours = 0;  // distinct pixel values seen, up to 16
};

// The dialog captioned `caption` saved as `name`.png.
inline step save_dialog_picture(const std::string& caption, const std::string& name, dialog_picture_s* out) {
  return [caption, name, out] {
    HWND window = win::FindWindowA(nullptr, caption.c_str());
    ASSERT_NE(window, nullptr) << caption;
    paint_tree(window);
    win::HBITMAP surface = win::window_surface(window);
    ASSERT_NE(surface, nullptr) << caption;
    const std::string path = platform::program_folder() + "/" + name + ".png";
    std::remove(path.c_str());
    out->saved = win::save_bitmap_png(surface, path.c_str()) != 0;
    win::BITMAP shape{};
    win::GetObjectA(surface, sizeof shape, &shape);
    out->width = shape.bmWidth;
    out->height = shape.bmHeight;
    // Colours on a grid of points across the picture.
    win::HDC dc = win::CreateCompatibleDC(nullptr);
    win::HGDIOBJ old = win::SelectObject(dc, surface);
    std::vector<COLORREF> seen;
    for (int y = 0; y < shape.bmHeight && seen.size() < 16; y += 7)
      for (int x = 0; x < shape.bmWidth && seen.size() < 16; x += 7) {
        const COLORREF pixel = win::GetPixel(dc, x, y);
        if (std::find(seen.begin(), seen.end(), pixel) == seen.end()) seen.push_back(pixel);
      }
    win::SelectObject(dc, old);
    win::DeleteDC(dc);
    out->colours = static_cast<int>(seen.size());
  };
}

// The rows of a page's combo, as its drop-down lists them.
inline std::vector<std::string> combo_items(HWND page, int control) {
  std::vector<std::string> out;
  const int n = static_cast<int>(win::SendDlgItemMessageA(page, control, win::CB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    char text[512] = "";
    win::SendDlgItemMessageA(page, control, win::CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    out.emplace_back(text);
  }
  return out;
}
// A combo's row picked by its text and the page told, as the drop-down does.
inline void pick_combo_item(HWND page, int control, const char* item) {
  const LRESULT row = win::SendDlgItemMessageA(page, control, win::CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                               reinterpret_cast<LPARAM>(item));
  ASSERT_NE(row, win::CB_ERR) << item;
  win::SendDlgItemMessageA(page, control, win::CB_SETCURSEL, static_cast<WPARAM>(row), 0);
  win::SendMessageA(page, win::WM_COMMAND, win::MAKEWPARAM(control, win::CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(win::GetDlgItem(page, control)));
}

}  // namespace page_driver
