// Hostile targets of a log view's messages: each input line is a target text
// (a file name, the embedded-document form "file::window:line:column::alias",
// or garbage) with a file type picked by its first byte, against an edit
// manager that knows one text document and one alias. Going to each target,
// shown and opened, answers a result code and never sends to a window the
// edit manager does not know, except the embedding window a target names.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FrameWork/Frame/frame/frame_window.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/InfoView/pane/info_view.h"
#include "FrameWork/InfoView/pane/iv_log_proc.h"
#include "FrameWork/InfoView/pane/iv_targets.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"
#include "fuzz_require.h"

namespace {

LRESULT quiet_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == 2446) return 0x20000000;
  return win::DefWindowProcA(hwnd, message, wparam, lparam);
}

HWND quiet_window() {
  static bool registered = [] {
    win::WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = quiet_proc;
    wc.lpszClassName = "fuzz_info_target";
    return win::RegisterClassExA(&wc) != 0;
  }();
  require(registered);
  return win::CreateWindowExA(0, "fuzz_info_target", "", 0, 0, 0, 10, 10, win::HWND_MESSAGE, nullptr, nullptr,
                              nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static edit_manager* manager = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui_set_quiet(true);
    require(info_view::set_app_data(support::app()) == 0);
    static edit_manager m;
    require(m.init() == 0);
    static frame_window_s frame{};
    support::app()->frame = &frame;
    support::app()->edit_manager = &m;
    support::app()->open_file = [](void*) { return 0; };
    const char* names[] = {"/docs/a.txt", "/docs/inner.htm"};
    for (int i = 0; i < 2; i++) {
      int index = -1;
      require(m.new_entry(&index) == 0);
      em_entry_s* e = m.get_entry(index, 0);
      e->data->current_name = names[i];
      if (i == 1) std::snprintf(e->data->title, sizeof e->data->title, "%s", "Inner");
      e->container = quiet_window();
      e->views[0] = quiet_window();
    }
    return &m;
  }();
  require(manager != nullptr);
  if (size > 8 * 1024) size = 8 * 1024;
  const std::string body(reinterpret_cast<const char*>(data), size);
  info_view_log model;
  std::vector<std::string> targets;
  for (size_t start = 0; start <= body.size();) {
    size_t end = body.find('\n', start);
    if (end == std::string::npos) end = body.size();
    std::string line = body.substr(start, end - start);
    for (char& c : line)
      if (c == 0) c = ':';
    iv_index_entry_s entry{};
    const uint8_t pick = line.empty() ? 0 : static_cast<uint8_t>(line[0]);
    entry.file_type = (pick & 3) == 0 ? 6145 : (pick & 3) == 1 ? 6401 : 0;
    entry.type = (pick & 4) ? 0x80000 : 0;
    entry.find_flag = (pick & 8) ? 1 : 0;
    entry.start_line = static_cast<int8_t>(pick);
    entry.end_line = -1;
    entry.target = line.size() > 1 ? line.c_str() + 1 : "";
    require(model.add_string(&entry, "message") == 0);
    start = end + 1;
    if (targets.size() > 64) break;
    targets.push_back(line);
  }
  mapped_data* text = nullptr;
  xStringPool* index = nullptr;
  model.take_log_contents(&text, &index);
  iv_log_proc view;
  view.document = text;
  iv_attach_index(text, index);
  for (int line = 0; line < text->get_total_lines(); line++)
    for (bool open : {false, true}) {
      const int rc = go_to_target(&view, line, open);
      require(rc >= 0 || (static_cast<uint32_t>(rc) & 0x80000000u));
    }
  require(go_to_target(&view, text->get_total_lines(), true) == static_cast<int>(0x80000000u));
  view.document = nullptr;
  delete iv_detach_index(text);
  delete text;
  return 0;
}
