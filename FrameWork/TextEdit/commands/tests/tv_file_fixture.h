// The file command tests' fixture: a text view over a document read from a
// file in a private folder, a stand-in frame that records ribbon requests, a
// stand-in save dialog and message boxes answered from the test.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/file_dialog.h"
#include "FrameWork/Dialog/controls/tests/browse_box_recorder.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/Frame/views/vic.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/TextEdit/commands/tv_file_commands.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/view/tests/text_view_test_support.h"

namespace fs = std::filesystem;

namespace tv_file_test {

inline std::string read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void write_bytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The view's document as one text, its lines joined by '|' (room for each
// line read as UTF-8).
inline std::string joined_view_text(text_view* view) {
  std::string all;
  std::vector<char> line(static_cast<size_t>(view->document->longest_line) * 3 + 16);
  for (int n = 0; n < view->document->get_total_lines(); ++n) {
    int length = 0;
    view->document->read_line(n, line.data(), &length);
    if (n) all += '|';
    all.append(line.data(), static_cast<size_t>(length));
  }
  return all;
}

// The save dialog's stand-in: what it was shown and the file it answers.
struct save_dialog_seen {
  int runs = 0;
  std::string title, folder, file, default_extension, filters;
  int filter_index = 0;
  std::string answer;  // empty: cancel
};
inline save_dialog_seen* dialog_seen = nullptr;

inline int save_dialog_stand_in(file_dialog_s* request) {
  save_dialog_seen& seen = *dialog_seen;
  ++seen.runs;
  seen.title = request->title ? request->title : "";
  seen.folder = request->initial_folder ? request->initial_folder : "";
  seen.file = request->file;
  seen.default_extension = request->default_extension ? request->default_extension : "";
  seen.filters = request->filters ? request->filters : "";
  seen.filter_index = request->filter_index;
  if (seen.answer.empty()) {
    request->error = 0;
    return 0;
  }
  std::snprintf(request->file, request->file_size, "%s", seen.answer.c_str());
  return 1;
}

inline std::vector<std::pair<WPARAM, LPARAM>>& frame_messages() {
  static std::vector<std::pair<WPARAM, LPARAM>> messages;
  return messages;
}

inline LRESULT file_frame_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_PRESENT_RIBBON) frame_messages().push_back({wparam, lparam});
  return win::DefWindowProcA(window, message, wparam, lparam);
}

// Records each box as the recorder does, answering as a user who leaves
// "Do not show this message again" unticked.
inline int answer_and_forget(mb::mb_control_s* box) {
  box->remember = 0;
  return browse_test::answer_box(box);
}

class TextViewFileCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    quiet_offscreen_defaults();
    static const bool registered = [] {
      win::WNDCLASSEXA c{};
      c.cbSize = sizeof c;
      c.lpfnWndProc = &file_frame_procedure;
      c.lpszClassName = "tv_file_frame";
      win::RegisterClassExA(&c);
      return true;
    }();
    (void)registered;
    frame_messages().clear();
    frame = win::CreateWindowExA(0, "tv_file_frame", "frame", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // The frame module's record may be this library's own: both are kept
    // before either is changed, and given back in the opposite order.
    saved_frame_record_frame = frame_module::app()->hwFrame;
    saved_record = *textview::app();
    textview::app()->hwFrame = frame;
    textview::app()->c_function_params = nullptr;
    textview::app()->save_flags = MD_SAVE_NO_BACKUP;
    textview::app()->edit_manager = nullptr;
    frame_module::app()->hwFrame = frame;
    mb::set_dialog_runner(answer_and_forget);
    make_text_view(600, 300, &window, &view);
    if (HasFatalFailure()) return;
    folder = fs::temp_directory_path() / ("tv_file_commands_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    // Settings (the file history among them) go to a file of the test's own.
    saved_support_ini = support::app()->ini_name;
    const std::string ini = (folder / "app.ini").string();
    std::snprintf(support::app()->ini_name, sizeof support::app()->ini_name, "%s", ini.c_str());
    std::snprintf(textview::app()->ini_name, sizeof textview::app()->ini_name, "%s", ini.c_str());
    dialog_seen = &dialog;
    file_dialog::set_runner(save_dialog_stand_in);
  }
  void TearDown() override {
    file_dialog::set_runner(nullptr);
    dialog_seen = nullptr;
    if (window && win::IsWindow(window)) win::DestroyWindow(window);
    frame_module::app()->hwFrame = saved_frame_record_frame;
    std::snprintf(support::app()->ini_name, sizeof support::app()->ini_name, "%s", saved_support_ini.c_str());
    *textview::app() = saved_record;
    if (frame) win::DestroyWindow(frame);
    std::error_code ignored;
    fs::permissions(folder / "locked", fs::perms::owner_all, ignored);
    fs::remove_all(folder, ignored);
    platform::ui_set_quiet(false);
  }
  // The file written with these bytes, read into the view as its document.
  void open(const std::string& name, const std::string& bytes, uint32_t type) {
    write_bytes(folder / name, bytes);
    auto* document = new mapped_data;
    ASSERT_EQ(document->map_file((folder / name).c_str(), MD_MAP_UNDO | MD_MAP_SILENT), 0);
    document->file_type = type;
    ASSERT_EQ(view->set_map_control_pointer(2, document), 0);
  }
  // One line added at the top, as typing would, so that the document is
  // modified.
  void edit(const char* line = "new line") {
    ASSERT_GE(view->document->insert_line(0, line), 0);
    if (view->document->edits_since_save == 0) view->document->edits_since_save = 1;
  }
  void parameters(const std::string& text) {
    parameter_text = text;
    textview::app()->c_function_params = parameter_text.data();
  }
  fs::path path(const char* name) const { return folder / name; }

  HWND frame = nullptr, window = nullptr;
  text_view* view = nullptr;
  fs::path folder;
  dll_control_s saved_record{};
  HWND saved_frame_record_frame = nullptr;
  std::string saved_support_ini;
  save_dialog_seen dialog;
  std::string parameter_text;
  browse_test::box_recorder boxes;
};

}  // namespace tv_file_test
