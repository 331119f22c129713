// The table tool's dialogs offscreen: the table fixture with message boxes
// recorded, steps posted into the modal loops (css_page_driver.h), an edit
// window that records the caret and select messages the pages send it, and
// pictures of a dialog saved under the test's own temporary folder.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/data_control_types.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Format/css/css_pages.h"
#include "FrameWork/Format/css/tests/css_page_driver.h"
#include "FrameWork/Format/tables/table_pages.h"
#include "FrameWork/Format/tables/tests/table_fixture.h"
#include "Platform/win/dialog.h"
#include "Platform/win/property_sheet.h"

namespace table_driver {

using page_driver::step;

// What the edit window was sent.
struct heard_s {
  unsigned message;
  uint64_t word;
  int x = -1, y = -1;                                 // 2436
  std::vector<table_pages::edit_region_s> regions;    // 2482
};
inline std::vector<heard_s>& heard() {
  static std::vector<heard_s> list;
  return list;
}

inline LRESULT recording_procedure(HWND window, UINT message, WPARAM word, LPARAM pointer) {
  if (message == table_pages::WM_EDIT_SET_CARET_POS) {
    const int* at = reinterpret_cast<const int*>(pointer);
    heard().push_back({message, word, at ? at[0] : -1, at ? at[1] : -1, {}});
    return 0;
  }
  if (message == table_pages::WM_EDIT_SELECT) {
    heard_s entry{message, word, -1, -1, {}};
    const auto* regions = reinterpret_cast<const table_pages::edit_region_s*>(pointer);
    size_t count = 0;
    if (word == table_pages::SELECT_ONE)
      count = 1;
    else if ((word & 0xFF000000u) == table_pages::SELECT_LIST)
      count = word & 0x00FFFFFFu;
    if (regions != nullptr) entry.regions.assign(regions, regions + count);
    heard().push_back(entry);
    return 0;
  }
  return win::DefWindowProcA(window, message, word, pointer);
}

// A window of its own class that only records.
inline HWND recording_window() {
  static HWND window = [] {
    win::WNDCLASSEXA kind{};
    kind.cbSize = sizeof kind;
    kind.lpfnWndProc = &recording_procedure;
    kind.lpszClassName = "table_test_edit_window";
    win::RegisterClassExA(&kind);
    return win::CreateWindowExA(0, "table_test_edit_window", "", 0, 0, 0, 10, 10, win::HWND_MESSAGE, nullptr,
                                nullptr, nullptr);
  }();
  return window;
}

// The sheet captioned `caption` showing its page `index`; the page's window.
inline HWND show_page(const char* caption, int index) {
  HWND sheet = win::FindWindowA(nullptr, caption);
  if (sheet == nullptr) return nullptr;
  win::SendMessageA(sheet, win::PSM_SETCURSEL, static_cast<WPARAM>(index), 0);
  HWND page = reinterpret_cast<HWND>(win::SendMessageA(sheet, win::PSM_GETCURRENTPAGEHWND, 0, 0));
  return page != nullptr ? page : sheet;
}
inline HWND current_page(const char* caption) {
  HWND sheet = win::FindWindowA(nullptr, caption);
  if (sheet == nullptr) return nullptr;
  HWND page = reinterpret_cast<HWND>(win::SendMessageA(sheet, win::PSM_GETCURRENTPAGEHWND, 0, 0));
  return page != nullptr ? page : sheet;
}
template <class page_class>
page_class* page_object(HWND page) {
  return static_cast<page_class*>(reinterpret_cast<dialog_page*>(win::GetWindowLongPtrA(page, win::DWLP_USER)));
}

inline void press(HWND page, int control, int code = 0) {
  win::SendMessageA(page, win::WM_COMMAND, (static_cast<WPARAM>(code) << 16) | static_cast<WPARAM>(control),
                    reinterpret_cast<LPARAM>(win::GetDlgItem(page, control)));
}
inline std::string text_of(HWND page, int control) {
  char text[4096] = "";
  tc::get(page, control, text, sizeof text);
  return text;
}
// A combo's text typed, as typing does (no list item left selected).
inline void type(HWND page, int control, const char* text) {
  win::SendDlgItemMessageA(page, control, win::CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  cb::set_edit_text(page, control, text);
  press(page, control, win::CBN_EDITCHANGE);
}
inline step ok_of(const char* caption) {
  return [caption] { win::PostMessageA(win::FindWindowA(nullptr, caption), win::WM_COMMAND, win::IDOK, 0); };
}
inline step cancel_of(const char* caption) {
  return [caption] { win::PostMessageA(win::FindWindowA(nullptr, caption), win::WM_COMMAND, win::IDCANCEL, 0); };
}

// The temporary folder of the running test.
inline std::string test_folder() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string path = ::testing::TempDir() + "table_dialogs_" + std::to_string(::getpid()) + "_" +
                     (info ? std::string(info->name()) : "test");
  std::filesystem::create_directories(path);
  return path;
}

// The dialog captioned `caption` drawn and saved as `name`.png in the test's
// folder; the picture's size and a few of its colours.
inline step save_picture(const char* caption, const std::string& folder, const std::string& name,
                         page_driver::dialog_picture_s* out, std::string* path) {
  return [caption, folder, name, out, path] {
    HWND window = win::FindWindowA(nullptr, caption);
    ASSERT_NE(window, nullptr) << caption;
    page_driver::paint_tree(window);
    win::HBITMAP surface = win::window_surface(window);
    ASSERT_NE(surface, nullptr) << caption;
    *path = folder + "/" + name + ".png";
    out->saved = win::save_bitmap_png(surface, path->c_str()) != 0;
    win::BITMAP shape{};
    win::GetObjectA(surface, sizeof shape, &shape);
    out->width = shape.bmWidth;
    out->height = shape.bmHeight;
    win::HDC dc = win::CreateCompatibleDC(nullptr);
    win::HGDIOBJ old = win::SelectObject(dc, surface);
    std::vector<COLORREF> seen;
    for (int y = 0; y < shape.bmHeight && seen.size() < 16; y += 5)
      for (int x = 0; x < shape.bmWidth && seen.size() < 16; x += 5) {
        const COLORREF pixel = win::GetPixel(dc, x, y);
        if (std::find(seen.begin(), seen.end(), pixel) == seen.end()) seen.push_back(pixel);
      }
    win::SelectObject(dc, old);
    win::DeleteDC(dc);
    out->colours = static_cast<int>(seen.size());
  };
}

}  // namespace table_driver

// The table fixture with the dialogs' needs: classes registered, boxes
// recorded and answered, the recording edit window on the exchange.
class TableDialogs : public TableTool {
 public:
  void SetUp() override {
    TableTool::SetUp();
    page_driver::register_classes();
    mb::set_dialog_runner(page_driver::record_box);
    page_driver::boxes().clear();
    page_driver::box_answer() = 1;
    table_driver::heard().clear();
    css_border_page::remembered_line() = css_border_page::line_s{};
  }
  void TearDown() override {
    mb::set_dialog_runner(nullptr);
    TableTool::TearDown();
  }
  void load(const std::string& html) {
    TableTool::load(html);
    exchange.window = table_driver::recording_window();
    document.register_window(exchange.window);
  }
  // The messages of one kind the edit window heard.
  std::vector<table_driver::heard_s> heard(unsigned message) {
    std::vector<table_driver::heard_s> out;
    for (const auto& h : table_driver::heard())
      if (h.message == message) out.push_back(h);
    return out;
  }
  // The region from the n-th `from` to the end of the n-th `to` after it.
  table_pages::edit_region_s region(const char* from, const char* to, int n = 0) {
    const text_at a = find(from, n), b = find(to, n, static_cast<int>(std::string(to).size()));
    return {a.y, a.x, b.y, b.x, 0};
  }
  std::vector<std::string>& shown() { return page_driver::boxes(); }
};

namespace table_pages {
inline bool operator==(const edit_region_s& a, const table_pages::edit_region_s& b) {
  return a.start_line == b.start_line && a.start_column == b.start_column && a.end_line == b.end_line &&
         a.end_column == b.end_column;
}
inline std::ostream& operator<<(std::ostream& out, const edit_region_s& r) {
  return out << "(" << r.start_line << ":" << r.start_column << " - " << r.end_line << ":" << r.end_column << ")";
}
}  // namespace table_pages
