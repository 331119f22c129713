// What the cloud browser's tests share: the request they open it with, the
// settings file the places read, what they read of its file grid (the
// names shown, without their icon and sort markup, and a name's row), the
// steps that drive the browser named by `caption()`, and files put on the
// clipboard for a paste.
#pragma once
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FrameWork/Dialog/controls/browse_cloud.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Support/core/app_record.h"
#include "tests/support/posted_steps.h"
#include "Platform/win/clipboard.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace browse_cloud_test {

inline std::vector<std::string> grid_names(HWND dialog, int grid) {
  std::vector<std::string> out;
  const int count = dc_ctrl::get_row_count(dialog, grid);
  for (int row = 0; row < count; ++row) {
    char cell[4096] = {};
    dc_ctrl::get_cell_text(dialog, grid, row, 0, cell);
    const char* at = std::strchr(cell + 1, '\x01');
    out.emplace_back(at && at[1] == '\x02' ? at + 3 : cell);
  }
  return out;
}

inline int grid_row_of(HWND dialog, int grid, const std::string& name) {
  const std::vector<std::string> names = grid_names(dialog, grid);
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

// An open request for `caption` starting in `folder`, answering into `result`.
inline void prepare_request(vfc_browse_s* request, const char* caption, std::string* start, const std::string& folder,
                            std::vector<char>* result) {
  result->assign(4096, '\0');
  *request = vfc_browse_s{};
  request->title = const_cast<char*>(caption);
  request->result = result->data();
  request->result_size = static_cast<uint32_t>(result->size());
  *start = folder + "/";
  request->start_path = start->data();
}

// The places read their settings from the application's settings file: one
// is made in `folder`; the name it replaced is returned.
inline std::string use_settings_file(const std::string& file) {
  std::ofstream(file) << "[Folder Settings]\r\n";
  std::string kept = support::app()->ini_name;
  std::snprintf(support::app()->ini_name, sizeof support::app()->ini_name, "%s", file.c_str());
  return kept;
}

inline void restore_settings_file(const std::string& kept) {
  std::snprintf(support::app()->ini_name, sizeof support::app()->ini_name, "%s", kept.c_str());
}

// ---- Steps on the browser whose caption the test names ----

inline std::string& caption() {
  static std::string text;
  return text;
}
inline HWND browser() { return win::FindWindowA(nullptr, caption().c_str()); }

// The browser's items, and keys its file grid reports (notification 30).
enum item : int {
  PLACES = 201, LOCATION = 202, FILES = 203, STATUS = 204, FILTER = 205, NAME = 206, BACK = 207, NEW_FOLDER = 208,
  UP = 209, FORWARD = 211
};
constexpr LPARAM F2_KEY = 0x71, DELETE_KEY = 0x2E;

inline std::string text_of(int id) {
  char text[4096] = {};
  win::GetDlgItemTextA(browser(), id, text, sizeof text);
  return text;
}
inline std::vector<std::string> rows() { return grid_names(browser(), FILES); }
inline int row_of(const std::string& name) { return grid_row_of(browser(), FILES, name); }

// A control's notification code, as the control sends it.
inline void notify(int id, int code, LPARAM value = 0) {
  win::PostMessageA(browser(), win::WM_COMMAND, win::MAKEWPARAM(id, code),
                    value ? value : reinterpret_cast<LPARAM>(win::GetDlgItem(browser(), id)));
}
inline std::function<void()> open_row(const std::string& name) {
  return [name] {
    dc_ctrl::set_row_selection(browser(), FILES, row_of(name));
    notify(FILES, 2);
  };
}
inline std::function<void()> press(int id) {
  return [id] { win::PostMessageA(browser(), win::WM_COMMAND, static_cast<WPARAM>(id), 0); };
}
inline std::function<void()> type(const std::string& text) {
  return [text] { win::SetDlgItemTextA(browser(), NAME, text.c_str()); };
}

// Opens the browser for the request (a save or an open) and runs the steps
// on it; `pages` are the windows the watchdog cancels before the browser.
inline int run_browser(vfc_browse_s* request, bool save, std::vector<std::function<void()>> steps,
                       std::vector<std::string> pages = {}) {
  bool fired = false;
  pages.push_back(caption());
  const int code = posted_steps::run(
      caption(), pages, std::move(steps),
      [request, save] {
        vfc_tools tools;
        return save ? tools.browse_save_file(request) : tools.browse_open_file(request);
      },
      &fired);
  EXPECT_FALSE(fired);
  return code;
}

// The files as a drop list on the clipboard, as a file manager copies them.
inline void put_files_on_clipboard(const std::vector<std::string>& paths) {
  std::string uris;
  for (const std::string& path : paths) uris += "file://" + path + "\r\n";
  const std::string block = win::clipboard_import(win::CF_HDROP, uris);
  win::HGLOBAL memory = win::GlobalAlloc(0x2, block.size());
  std::memcpy(win::GlobalLock(memory), block.data(), block.size());
  win::GlobalUnlock(memory);
  ASSERT_TRUE(win::OpenClipboard(nullptr));
  win::EmptyClipboard();
  win::SetClipboardData(win::CF_HDROP, memory);
  win::CloseClipboard();
}

}  // namespace browse_cloud_test
