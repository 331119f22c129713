// The text view's Save and Save As over documents read from real files: an
// unchanged document is not written, the UTF-16 warning and its lossy save,
// the type and ribbon a new name brings, names from function parameters
// with and without Query, the dialog each type gets, and targets the safe
// save must refuse without losing or half-writing a file.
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
#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/Frame/views/vic.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/TextEdit/commands/tv_file_commands.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/view/tests/text_view_test_support.h"

namespace fs = std::filesystem;

namespace {

std::string read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_bytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The save dialog's stand-in: what it was shown and the file it answers.
struct save_dialog_seen {
  int runs = 0;
  std::string title, folder, file, default_extension, filters;
  int filter_index = 0;
  std::string answer;  // empty: cancel
};
save_dialog_seen* dialog_seen = nullptr;

int save_dialog_stand_in(file_dialog_s* request) {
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

std::vector<std::pair<WPARAM, LPARAM>>& frame_messages() {
  static std::vector<std::pair<WPARAM, LPARAM>> messages;
  return messages;
}

LRESULT file_frame_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_PRESENT_RIBBON) frame_messages().push_back({wparam, lparam});
  return win::DefWindowProcA(window, message, wparam, lparam);
}

// Records each box as the recorder does, answering as a user who leaves
// "Do not show this message again" unticked.
int answer_and_forget(mb::mb_control_s* box) {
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
    saved_record = *textview::app();
    textview::app()->hwFrame = frame;
    textview::app()->c_function_params = nullptr;
    textview::app()->save_flags = MD_SAVE_NO_BACKUP;
    textview::app()->edit_manager = nullptr;
    saved_frame_record_frame = frame_module::app()->hwFrame;
    frame_module::app()->hwFrame = frame;
    mb::set_dialog_runner(answer_and_forget);
    make_text_view(600, 300, &window, &view);
    if (HasFatalFailure()) return;
    folder = fs::temp_directory_path() / ("tv_file_commands_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    dialog_seen = &dialog;
    file_dialog::set_runner(save_dialog_stand_in);
  }
  void TearDown() override {
    file_dialog::set_runner(nullptr);
    dialog_seen = nullptr;
    if (window && win::IsWindow(window)) win::DestroyWindow(window);
    *textview::app() = saved_record;
    frame_module::app()->hwFrame = saved_frame_record_frame;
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
  save_dialog_seen dialog;
  std::string parameter_text;
  browse_test::box_recorder boxes;
};

TEST_F(TextViewFileCommands, AnUnchangedDocumentIsNotWritten) {
  open("same.txt", "one\r\ntwo\r\n", 6145);
  if (HasFatalFailure()) return;
  struct stat before {};
  ASSERT_EQ(stat(path("same.txt").c_str(), &before), 0);
  EXPECT_EQ(view->file_save(-1), static_cast<int>(0x82100000u));
  struct stat after {};
  ASSERT_EQ(stat(path("same.txt").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
  EXPECT_EQ(read_bytes(path("same.txt")), "one\r\ntwo\r\n");
  EXPECT_EQ(dialog.runs, 0);
  EXPECT_TRUE(boxes.ids().empty());
}

TEST_F(TextViewFileCommands, AUtf16DocumentAsksOnceAndCancelLeavesTheFileAlone) {
  // "snow" and a snowman, which Windows-1252 cannot hold, as UTF-16 LE.
  const std::string utf16 = std::string("\xFF\xFE" "s\0n\0o\0w\0\x03\x26\r\0\n\0", 16);
  open("wide.txt", utf16, 6145);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(view->document->state & MD_STATE_ENCODING_UNICODE) << "the document model reads UTF-16 as Unicode";
  edit();
  browse_test::next_answer() = mb::IDCANCEL;
  EXPECT_EQ(view->file_save(-1), mb::IDCANCEL);
  EXPECT_EQ(boxes.ids(), std::vector<int>{1091});
  EXPECT_EQ(read_bytes(path("wide.txt")), utf16) << "Cancel writes nothing";

  // OK: the user accepted the loss; the file is ANSI from now on.
  browse_test::shown().clear();
  browse_test::next_answer() = mb::IDOK;
  EXPECT_EQ(view->file_save(-1), 0);
  EXPECT_EQ(boxes.ids(), std::vector<int>{1091});
  const std::string saved = read_bytes(path("wide.txt"));
  EXPECT_EQ(saved.substr(0, 10), "new line\r\n");
  EXPECT_EQ(saved.find('\0'), std::string::npos) << "written as 8-bit text";
  EXPECT_EQ(view->document->state & MD_STATE_ENCODING_MASK, 0u);

  browse_test::shown().clear();
  edit("again");
  EXPECT_EQ(view->file_save(-1), 0);
  EXPECT_TRUE(boxes.ids().empty()) << "later saves ask nothing";
  EXPECT_EQ(read_bytes(path("wide.txt")).substr(0, 7), "again\r\n");
}

TEST_F(TextViewFileCommands, SaveAsGivesTheDocumentTheTypeAndRibbonOfItsNewName) {
  const struct {
    const char* name;
    uint32_t type;
    int ribbon;
  } rows[] = {
      {"report.txt", 6145, 10},
      {"style.css", 6405, text_view::ribbon_page_for_type(6405)},
      {"notes.cx", 6145, 10},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    open("report.htm", "<p>Report</p>\r\n", 6401);
    if (HasFatalFailure()) return;
    view->ribbon_mode = text_view::ribbon_page_for_type(6401);
    frame_messages().clear();
    parameters(std::string("Filename: ") + path(row.name).string());
    EXPECT_EQ(view->file_save_as(-1, nullptr), 0);
    EXPECT_EQ(view->document->file_type, row.type);
    EXPECT_EQ(view->ribbon_mode, row.ribbon);
    ASSERT_FALSE(frame_messages().empty()) << "the ribbon is set up again";
    EXPECT_EQ(frame_messages().back().second, row.ribbon);
    EXPECT_EQ(read_bytes(path(row.name)), "<p>Report</p>\r\n");
    EXPECT_STREQ(view->document->get_filename(), path(row.name).c_str());
    EXPECT_EQ(std::string(textview::app()->cf_message), "Filename: " + path(row.name).string());
    EXPECT_EQ(dialog.runs, 0);
  }
}

TEST_F(TextViewFileCommands, AFilenameParameterSavesAtOnceUnlessQueryAsks) {
  open("draft.txt", "text\r\n", 6145);
  if (HasFatalFailure()) return;
  fs::create_directories(folder / "out");
  parameters("Filename: " + path("out/first.txt").string());
  EXPECT_EQ(view->file_save_as(-1, nullptr), 0);
  EXPECT_EQ(dialog.runs, 0);
  EXPECT_EQ(read_bytes(path("out/first.txt")), "text\r\n");

  // With Query the dialog opens in that file's folder, proposing its name.
  dialog.answer = path("out/chosen.txt").string();
  parameters("Filename: " + path("out/second.txt").string() + "; Query: true");
  EXPECT_EQ(view->file_save_as(-1, nullptr), 0);
  EXPECT_EQ(dialog.runs, 1);
  EXPECT_EQ(dialog.folder, (folder / "out").string() + "/");
  EXPECT_EQ(fs::path(dialog.file).filename(), "second.txt");
  EXPECT_FALSE(fs::exists(path("out/second.txt")));
  EXPECT_EQ(read_bytes(path("out/chosen.txt")), "text\r\n");

  // A cancelled dialog ends the command and writes nothing.
  dialog.answer.clear();
  parameters("Filename: " + path("out/third.txt").string() + "; Query: true");
  EXPECT_EQ(view->file_save_as(-1, nullptr), ERROR_CANCEL);
  EXPECT_FALSE(fs::exists(path("out/third.txt")));
}

TEST_F(TextViewFileCommands, EachTypeGetsItsOwnSaveDialog) {
  const struct {
    uint32_t type;
    bool edgar;
    const char* title;
    const char* extension;
    const char* first_filter;
  } rows[] = {
      {6401, false, "Save HTML File As...", "", "HTML Files"},
      {6405, false, "Save CSS File As...", "css", "Text Files"},
      {26640, false, "Save Script File As...", "", "Cadrel (*.cx, *.ms)"},
      {26643, false, "Save Python File As...", "py", "Text Files"},
      {6405, true, "Save Text File As...", "", "Text Files"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.title);
    if (row.edgar) textview::app()->flags |= 0x1000000;
    else textview::app()->flags &= ~uint64_t{0x1000000};
    ASSERT_EQ(view->set_map_control_pointer(1, nullptr), 0);
    view->document->file_type = row.type;
    dialog.answer.clear();
    EXPECT_EQ(view->file_save(-1), ERROR_CANCEL) << "an untitled document asks for a name";
    EXPECT_EQ(dialog.title, row.title);
    EXPECT_EQ(dialog.default_extension, row.extension);
    EXPECT_EQ(dialog.filters.rfind(row.first_filter, 0), 0u) << dialog.filters;
  }
  textview::app()->flags &= ~uint64_t{0x1000000};
}

TEST_F(TextViewFileCommands, TargetsTheSafeSaveRefusesLoseNoFile) {
  open("keep.txt", "kept\r\n", 6145);
  if (HasFatalFailure()) return;
  edit();
  // Root writes through file modes; a folder the kernel refuses stands in.
  std::string refusing = (folder / "locked").string();
  fs::create_directories(refusing);
  fs::permissions(refusing, fs::perms::owner_read | fs::perms::owner_exec);
  if (geteuid() == 0) refusing = "/proc";
  fs::create_directories(folder / "a folder");
  const std::string targets[] = {
      (folder / "a folder").string(),
      "/dev/full",
      refusing + "/new.txt",
  };
  for (const std::string& target : targets) {
    SCOPED_TRACE(target);
    parameters("Filename: " + target);
    EXPECT_LT(view->file_save_as(-1, nullptr), 0);
    EXPECT_EQ(read_bytes(path("keep.txt")), "kept\r\n");
    EXPECT_STREQ(view->document->get_filename(), path("keep.txt").c_str()) << "the document keeps its name";
    EXPECT_NE(view->document->edits_since_save, 0u) << "a failed save is not a save";
  }
  EXPECT_TRUE(fs::is_empty(folder / "a folder"));
  EXPECT_FALSE(fs::exists(refusing + "/new.txt"));

  // Its own file in a folder that takes no new file: the old one stays.
  if (geteuid() != 0) {
    textview::app()->c_function_params = nullptr;
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_LT(view->file_save(-1), 0);
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(read_bytes(path("keep.txt")), "kept\r\n");
  }
}

TEST_F(TextViewFileCommands, ThePropertiesTextsFollowTheEncodingMarkers) {
  open("props.txt", "x\r\n", 6145);
  if (HasFatalFailure()) return;
  mapped_data& document = *view->document;
  const struct {
    uint64_t markers;
    const char* encoding;
  } rows[] = {
      {0, ""},
      {MD_STATE_WIDE_CHARACTERS, ""},
      {MD_STATE_ENCODING_UNICODE, "Encoded as UNICODE"},
      {MD_STATE_ENCODING_UNICODE | MD_STATE_ENCODING_UTF_8, "Encoded as UNICODE (UTF-8)"},
      {MD_STATE_ENCODING_UNICODE | MD_STATE_ENCODING_BIG_ENDIAN | MD_STATE_WIDE_CHARACTERS,
       "Encoded as UNICODE (big-endian)\r\nContains UNICODE 16 bit characters"},
  };
  for (const auto& row : rows) {
    document.state = (document.state & ~MD_STATE_ENCODING_MASK) | row.markers;
    EXPECT_EQ(tv_properties_text(document, false).encoding, row.encoding);
  }
  document.state |= MD_STATE_READ_ONLY;
  const tv_properties_text_s text = tv_properties_text(document, true);
  EXPECT_EQ(text.status, "Open for Editing, Modified (read only)");
  EXPECT_EQ(text.format, "Text Document (ANSI)");
  EXPECT_EQ(text.title, "ANSI Text File Properties");
  document.file_type = 6407;
  EXPECT_EQ(tv_properties_text(document, false).title, "CSS File Properties");
}

}  // namespace
