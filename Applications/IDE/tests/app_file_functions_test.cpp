// The application-level file functions over a small table of documents:
// closing, saving all, copying a path, showing a file in its folder, and the
// menu-state request of the tab options.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Applications/IDE/app_functions.h"
#include "Applications/IDE/ide_host.h"
#include "FrameWork/Frame/frame/frame_services.h"
#include "FrameWork/Frame/frame/frame_window.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/tests/box_answers.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_temporary.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/key_state.h"
#include "Platform/user_interface.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

namespace fs = std::filesystem;

// A document window: it answers for its view and notes being closed.
struct document_window_s {
  // Handed out as the answer to WM_PRIVATE_CLASS_QUERY; null for a window with no view object.
  vic* view = nullptr;
  // The window procedure only sets it; a test that closes twice has to clear it in between.
  bool closed = false;
};
// Shared by the window procedure and the fixture. The fixture adds and clears the entries; the key
// order is that of the handles, which closed() passes on.
std::map<HWND, document_window_s> documents;

LRESULT document_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // A message that arrives while CreateWindowExA is still running finds no entry yet and takes the
  // default path.
  auto found = documents.find(window);
  if (found != documents.end()) {
    if (message == WM_PRIVATE_CLASS_QUERY) return reinterpret_cast<LRESULT>(found->second.view);
    if (message == win::WM_CLOSE) {
      // Answered without the default procedure, which would destroy the window: the handle stays
      // valid for the checks and for TearDown.
      found->second.closed = true;
      return 0;
    }
  }
  return win::DefWindowProcA(window, message, wparam, lparam);
}

// The management view and its tab strip for the menu-state request.
LRESULT tab_strip_answer = 0;
// One window plays both parts: asked for the tab strip it returns its own handle, so the option
// question comes back to this same procedure.
LRESULT management_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == 2358 && wparam == 258) return static_cast<LRESULT>(reinterpret_cast<intptr_t>(window));
  if (message == 2281) return tab_strip_answer;
  return win::DefWindowProcA(window, message, wparam, lparam);
}

// A view whose save only writes its label into a log and answers a preset result. Views that share
// a log show the order of the saves across documents.
class saving_view : public vic {
 public:
  saving_view(std::vector<std::string>* log, std::string label, int answer)
      : saves(log), name(std::move(label)), result(answer) {}
  int file_save(int) override {
    saves->push_back(name);
    return result;
  }
  std::vector<std::string>* saves;
  std::string name;
  int result;
};

class AppFileFunctions : public ::testing::Test {
 protected:
  // Runs once per suite, and ShowInFolder inherits it, so both class names are registered again
  // when that suite starts.
  static void SetUpTestSuite() {
    // The final 0 keeps a platform already set in the environment; otherwise Qt runs without a
    // display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    struct window_class_s {
      const char* name;
      win::WNDPROC procedure;
    };
    for (const window_class_s& c : {window_class_s{"ide_test_document", document_procedure},
                                    window_class_s{"ide_test_management", management_procedure}}) {
      const char* name = c.name;
      win::WNDPROC procedure = c.procedure;
      win::WNDCLASSEXA wc{};
      wc.cbSize = sizeof wc;
      wc.lpfnWndProc = procedure;
      wc.lpszClassName = name;
      win::RegisterClassExA(&wc);
    }
  }
  void SetUp() override {
    platform::ui_set_quiet(true);
    ASSERT_EQ(0, ide::register_resources());
    // SetUp puts the address of the fixture's frame into both global records. TearDown copies
    // these back, or the records would point into a destroyed fixture.
    saved = *support::app();
    saved_frame_record = *frame_module::app();
    folder = fs::temp_directory_path() / ("ide_files_" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
    test_boxes::box_texts().clear();
    // Each box is answered with OK at once, so none waits for a user.
    mb::set_dialog_runner(test_boxes::answer_box<mb::IDOK>);
    ASSERT_GE(edits.init(), 0);
    // Both records get the same frame, so a test picks the active document by setting
    // frame.active_view alone.
    frame_module::app()->frame = &frame;
    support::app()->frame = &frame;
    menu.load_functions(nullptr, 0, 0, 0);
    app_functions::bindings_s pointers;
    pointers.record = support::app();
    pointers.edits = &edits;
    pointers.mdi = frame::get_mdi_class();
    pointers.menu = &menu;
    pointers.frame = &frame;
    functions.bind(pointers);
  }
  void TearDown() override {
    mb::set_dialog_runner(nullptr);
    for (auto& [window, document] : documents) win::DestroyWindow(window);
    documents.clear();
    // Mapping the documents made the process's temporary-file table; a
    // later start in this test program makes its own.
    file::tfm_destroy();
    *frame_module::app() = saved_frame_record;
    *support::app() = saved;
    fs::remove_all(folder);
  }
  // A document window in the table; a name maps the file.
  HWND add_document(const std::string& name, vic* view = nullptr, uint32_t extra_flags = 0) {
    HWND window = win::CreateWindowExA(0, "ide_test_document", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    documents[window].view = view;
    int index = -1;
    // EXPECT, not ASSERT: gtest's ASSERT macros return without a value and do not compile in a
    // function that returns a window.
    EXPECT_GE(edits.new_entry(&index), 0);
    em_entry_s* entry = edits.get_entry(index, 1);
    // The same window is container and first view, so document_procedure gets the messages sent to
    // either.
    entry->container = window;
    entry->views[0] = window;
    entry->flags |= extra_flags;
    // An empty name leaves the entry unmapped, which the tests use as an untitled document.
    if (!name.empty()) EXPECT_GE(entry->data->map_file(name.c_str(), 0), 0) << name;
    return window;
  }
  std::string file(const char* name) {
    fs::path path = folder / name;
    test_files::write_file(path, "text\r\n");
    return path.string();
  }
  int run(int id) { return functions.global_common_dispatch(id, nullptr, 0, 0); }
  static std::string boxes() {
    std::string all;
    for (const std::string& text : test_boxes::box_texts()) all += text + "\n";
    return all;
  }
  std::vector<HWND> closed() {
    std::vector<HWND> windows;
    for (auto& [window, document] : documents)
      if (document.closed) windows.push_back(window);
    return windows;
  }

  dll_control_s saved{}, saved_frame_record{};
  fs::path folder;
  edit_manager edits;
  frame_window_s frame{};
  menu_support menu;
  menu_functions functions;
};

TEST_F(AppFileFunctions, WithoutAnActiveDocumentTheyAreNotServed) {
  // The frame starts zeroed, so there is no active view. The commands refuse without showing a
  // box.
  for (int id : {11206, 11207, 11306, 11307, 14774, 14775}) EXPECT_EQ(ERROR_FUNCTION_NOT_SUPPORTED, run(id)) << id;
  EXPECT_TRUE(test_boxes::box_texts().empty());
}

TEST_F(AppFileFunctions, ClosingKeepsTheActiveOrClosesAll) {
  HWND first = add_document("");
  HWND active = add_document("");
  HWND uncounted = add_document("", nullptr, EM_NOT_COUNTED);
  HWND last = add_document("");
  frame.active_view = active;
  EXPECT_EQ(0, run(11206));  // FILE_CLOSE_ALL_BUT
  // The active window and the uncounted one stay open. The vector compares in handle order, so
  // first has to have the lower handle.
  EXPECT_EQ((std::vector<HWND>{first, last}), closed()) << "closed";
  for (auto& [window, document] : documents) document.closed = false;
  EXPECT_EQ(0, run(14775));  // VIEW_WINDOW_CLOSE_ALL
  std::vector<HWND> all = closed();
  EXPECT_EQ(3u, all.size());
  EXPECT_EQ(all.end(), std::find(all.begin(), all.end(), uncounted));
}

TEST_F(AppFileFunctions, SaveAllStopsAtACancelledSave) {
  std::vector<std::string> saves;
  saving_view a(&saves, "a", 0), b(&saves, "b", ERROR_CANCEL), c(&saves, "c", 0), d(&saves, "d", 2);
  add_document("", &a);
  add_document("", &b);
  add_document("", &c);
  EXPECT_EQ(ERROR_CANCEL, run(11344));
  EXPECT_EQ((std::vector<std::string>{"a", "b"}), saves);
  // A save answering 2 (the user's Cancel) stops as well; a soft failure does not.
  struct stop_case {
    int answer;
    bool stops;
  };
  // 2 is positive and yet stops; 0xC2000000 is negative as an int and stops. After ERROR_SOFT the
  // walk goes on to c, and the command answers 0.
  for (stop_case c2 : {stop_case{2, true}, stop_case{ERROR_SOFT, false}, stop_case{static_cast<int>(0xC2000000u), true}}) {
    saves.clear();
    b.result = c2.answer;
    EXPECT_EQ(c2.stops ? c2.answer : 0, run(11344)) << std::hex << c2.answer;
    EXPECT_EQ(c2.stops ? 2u : 3u, saves.size()) << std::hex << c2.answer;
  }
}

TEST_F(AppFileFunctions, CopyPath) {
  HWND untitled = add_document("");
  frame.active_view = untitled;
  EXPECT_EQ(ERROR_CANCEL, run(11207));
  EXPECT_NE(std::string::npos, boxes().find("Cannot copy the path and name of an untitled window or edit object."))
      << boxes();
  // In UTF-8 the letter ä takes two bytes, but the clipboard must hold the single unit U+00E4, so
  // widening byte by byte would fail here.
  std::string name = file("säge.txt");
  HWND titled = add_document(name);
  frame.active_view = titled;
  ASSERT_EQ(0, run(11207));
  clipboard board;
  ASSERT_GE(board.open_existing(nullptr), 0);
  xStringPool pool("copied");
  ASSERT_GE(board.get_unicode(&pool), 0);
  board.close();
  const auto* units = reinterpret_cast<const char16_t*>(pool.get_string_pointer(0));
  ASSERT_NE(nullptr, units);
  std::u16string copied(units);
  std::u16string expected;
  // Widening the folder byte by byte holds as long as its path is ASCII; the unsigned char step
  // keeps higher bytes from turning into 0xFFxx units.
  for (char c : folder.string() + "/s") expected += static_cast<char16_t>(static_cast<unsigned char>(c));
  expected += u"\u00E4ge.txt";
  EXPECT_EQ(expected, copied);
}

class ShowInFolder : public AppFileFunctions {
 protected:
  void SetUp() override {
    AppFileFunctions::SetUp();
    stubs = folder / "bin";
    fs::create_directories(stubs);
    // getenv may return null, which a std::string cannot take.
    saved_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // In front of the old path, so the stubs are found before installed programs of the same name.
    setenv("PATH", (stubs.string() + ":" + saved_path).c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", saved_path.c_str(), 1);
    AppFileFunctions::TearDown();
  }
  // A program that writes its arguments, one a line, and ends with `status`.
  void stub(const char* name, int status) {
    fs::path path = stubs / name;
    // The script writes one argument a line, so blanks kept inside an argument can be told from
    // separate arguments. Its output goes to the test folder, named after the stub.
    test_files::write_file(path, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                                     (folder / name).string() + ".args\"\nexit " + std::to_string(status) + "\n");
    fs::permissions(path, fs::perms::owner_all);
  }
  std::string arguments(const char* name) { return test_files::read_file(folder / (std::string(name) + ".args")); }

  fs::path stubs;
  std::string saved_path;
};

TEST_F(ShowInFolder, RefusalsAndTheFileManager) {
  frame.active_view = add_document("");
  EXPECT_EQ(ERROR_CANCEL, run(11306));
  EXPECT_NE(std::string::npos, boxes().find("Cannot open folder for an untitled window.")) << boxes();
  // The blank and the apostrophe have to be escaped: they come out as %20 and %27, and a bare
  // apostrophe would end the quoted text in the list given to gdbus.
  std::string name = file("a b's.txt");
  frame.active_view = add_document(name);
  stub("gdbus", 0);
  stub("xdg-open", 0);
  EXPECT_EQ(0, run(11306));
  std::string asked = arguments("gdbus");
  EXPECT_NE(std::string::npos, asked.find("org.freedesktop.FileManager1.ShowItems\n")) << asked;
  EXPECT_NE(std::string::npos, asked.find("['file://" + folder.string() + "/a%20b%27s.txt']\n")) << asked;
  EXPECT_FALSE(fs::exists(folder / "xdg-open.args"));
  // No file manager on the bus: the folder goes to xdg-open as one argument.
  stub("gdbus", 1);
  EXPECT_EQ(0, run(11306));
  // One line means one argument, and it is the folder, not the file.
  EXPECT_EQ(folder.string() + "\n", arguments("xdg-open"));
}

TEST_F(AppFileFunctions, TabOptionState) {
  HWND management = win::CreateWindowExA(0, "ide_test_management", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  support::app()->hwMgmtView = management;
  // Answer 1 gives state 17 and answer 0 gives state 1; 11251 is not a tab option, so it is
  // refused with its state left at -5.
  struct state_case {
    int id;
    LRESULT answer;
    int result;
    int state;
  };
  const state_case cases[] = {
      {14805, 1, 0, 17},
      {14806, 0, 0, 1},
      {14806, 1, 0, 17},
      {11251, 1, ERROR_FUNCTION_NOT_SUPPORTED, -5},
  };
  for (const state_case& c : cases) {
    tab_strip_answer = c.answer;
    menu_item_state_s request{c.id, -5};
    EXPECT_EQ(c.result, functions.program_function(10103, reinterpret_cast<const char*>(&request), 0, 0)) << c.id;
    EXPECT_EQ(c.state, request.state) << c.id;
  }
  EXPECT_EQ(ERROR_FUNCTION_NOT_SUPPORTED, functions.program_function(10103, nullptr, 0, 0));
  support::app()->hwMgmtView = nullptr;
  menu_item_state_s without{14805, -5};
  EXPECT_EQ(0, functions.program_function(10103, reinterpret_cast<const char*>(&without), 0, 0));
  EXPECT_EQ(1, without.state);
  win::DestroyWindow(management);
}

TEST_F(AppFileFunctions, ExitWithShiftSavesTheSettingsAndIsNotServed) {
  platform::set_key_down(win::VK_SHIFT, true);
  EXPECT_EQ(ERROR_FUNCTION_NOT_SUPPORTED, functions.program_function(11209, nullptr, 0, 0));
  // The key state outlives the test; a Shift left down would change later commands.
  platform::release_all_keys();
}

}  // namespace
