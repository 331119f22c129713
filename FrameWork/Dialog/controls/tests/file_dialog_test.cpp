// The library's file dialog offscreen, driven by posted input under a
// watchdog: one file and several, the filter the user picks and what it
// lists, going into a folder, a cancel, an answer too large for its buffer,
// and the save dialog's default extension and missing folder.
#include "FrameWork/Dialog/controls/file_dialog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/tests/browse_box_recorder.h"
#include "tests/support/posted_steps.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/gdi.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;
namespace fs = std::filesystem;

namespace {

// Runs the modal file dialog from a script of small steps and checks the answer it leaves in the
// request. The helpers type, press, notify and select each build a step that takes the dialog's
// window; the fixture's run fills in what the request lacks, wraps the steps so that they look the
// dialog up by this caption, and passes them to posted_steps::run together with the call that
// opens it. SetUp builds a small folder tree for each test, and TearDown removes it. The tests
// then compare the listed rows, the result buffer, the filter index and the error.
constexpr char CAPTION[] = "File Dialog Test";
enum : int { ID_FOLDER = 102, ID_LIST = 103, ID_NAME = 105, ID_TYPES = 107 };

// The text is captured by copy, since the step runs long after the caller's argument is gone.
std::function<void(HWND)> type(const std::string& text) {
  return [text](HWND dialog) { SetDlgItemTextA(dialog, ID_NAME, text.c_str()); };
}
// Posted so that the step returns before the dialog acts on the button, which may close the dialog
// or open a message box.
std::function<void(HWND)> press(int id) {
  return [id](HWND dialog) { PostMessageA(dialog, WM_COMMAND, static_cast<WPARAM>(id), 0); };
}
// Setting a selection by message makes a list or combo box send no notification, so a test that
// selects a row has to post the one a user's click would cause.
std::function<void(HWND)> notify(int id, int code) {
  return [id, code](HWND dialog) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
  };
}
// Selects the list rows showing these texts.
std::function<void(HWND)> select(std::vector<std::string> rows) {
  return [rows](HWND dialog) {
    for (const auto& row : rows) {
      // The search starts at -1 to cover the whole list. The row has to be present: a miss also
      // gives -1, and LB_SETSEL takes that index to mean every row.
      const LRESULT at = SendDlgItemMessageA(dialog, ID_LIST, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                             reinterpret_cast<LPARAM>(row.c_str()));
      SendDlgItemMessageA(dialog, ID_LIST, LB_SETSEL, TRUE, at);
    }
  };
}

// The list's rows as the user sees them.
std::vector<std::string> rows_of(HWND dialog) {
  std::vector<std::string> out;
  const LRESULT count = SendDlgItemMessageA(dialog, ID_LIST, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    char text[512] = {};
    SendDlgItemMessageA(dialog, ID_LIST, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    out.push_back(text);
  }
  return out;
}

// Walks strings that each end in a zero, up to an empty one: "a\0b\0\0" becomes "a|b|". A single
// path therefore needs a second zero after it.
std::string as_bars(const char* list) {
  std::string out;
  for (const char* at = list; *at; at += std::strlen(at) + 1) out += std::string(at) + "|";
  return out;
}

class FileDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui_set_quiet(true);
    dialog_module::register_window_classes();
    // A writable array, because mkdtemp replaces the six X characters in place.
    char pattern[] = "/tmp/file_dialog_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    fs::create_directory(root + "/sub");
    // The sub folder has to exist by now, or sub/c.txt could not be created. Each temporary stream
    // closes its file at the end of its statement.
    for (const char* name : {"a.txt", "b.txt", "page.htm", "sub/c.txt"}) std::ofstream(root + "/" + name) << name;
    std::memset(file, 0, sizeof file);
  }
  void TearDown() override {
    platform::ui_set_quiet(false);
    fs::remove_all(root);
  }
  int run(file_dialog_s* request, std::vector<std::function<void(HWND)>> script) {
    request->title = CAPTION;
    // A request with its own buffer keeps it, which the too-small case relies on. Otherwise the
    // shared buffer is zeroed first, so a second run in the same test can't pass on the first
    // one's answer.
    if (!request->file) {
      std::memset(file, 0, sizeof file);
      request->file = file;
      request->file_size = sizeof file;
    }
    if (!request->initial_folder) request->initial_folder = root.c_str();
    std::vector<std::function<void()>> steps;
    // The window is looked up when the step runs, because the dialog does not exist while the
    // script is being built.
    for (auto& one : script) steps.push_back([one] { one(FindWindowA(nullptr, CAPTION)); });
    bool fired = false;
    const int result = posted_steps::run(CAPTION, {CAPTION}, std::move(steps),
                                         [request] { return file_dialog::run(request); }, &fired);
    EXPECT_FALSE(fired);
    return result;
  }
  std::string root;
  char file[4096];
  // Pairs of a label and its patterns. The last written zero and the literal's own terminator form
  // the empty string that ends the list.
  const char* filters = "Text (*.txt)\0*.txt\0Web pages\0*.htm;*.html\0";
};

TEST_F(FileDialog, OneFileTypedOrPicked) {
  std::vector<std::string> listed;
  file_dialog_s request{};
  request.filters = filters;
  bool pictured = false;
  ASSERT_EQ(run(&request, {[&](HWND d) { listed = rows_of(d); }, type("b.txt"),
                           [&](HWND d) {
                             // A picture for a person to look at, beside the test program.
                             UpdateWindow(d);
                             pictured = save_bitmap_png(window_surface(d), "file_dialog_snapshot.png");
                           },
                           press(IDOK)}),
            1);
  // Folders come first, in brackets, and page.htm is left out because the first filter lists
  // *.txt.
  EXPECT_EQ(listed, (std::vector<std::string>{"[..]", "[sub]", "a.txt", "b.txt"}));
  EXPECT_TRUE(pictured);
  EXPECT_EQ(as_bars(file), root + "/b.txt|");
  // The request went in with 0 and comes back with a count from one, so 1 is the text filter.
  EXPECT_EQ(request.filter_index, 1);
  // Picking a row puts its name in the field.
  file_dialog_s picked{};
  picked.filters = filters;
  // Rows count from zero: "[..]" is 0, "[sub]" is 1 and a.txt is 2.
  ASSERT_EQ(run(&picked, {[](HWND d) { SendDlgItemMessageA(d, ID_LIST, LB_SETCURSEL, 2, 0); },
                          notify(ID_LIST, LBN_SELCHANGE), press(IDOK)}),
            1);
  EXPECT_EQ(as_bars(file), root + "/a.txt|");
}

TEST_F(FileDialog, SeveralFilesAreTheFolderThenTheirNames) {
  file_dialog_s request{};
  request.filters = filters;
  request.multiple = true;
  ASSERT_EQ(run(&request, {select({"a.txt", "b.txt"}), notify(ID_LIST, LBN_SELCHANGE), press(IDOK)}), 1);
  // With several files the folder stands alone as the first string and the bare names follow.
  EXPECT_EQ(as_bars(file), root + "|a.txt|b.txt|");
  // One file of a multiple choice is its full path.
  file_dialog_s one{};
  one.filters = filters;
  one.multiple = true;
  ASSERT_EQ(run(&one, {type("a.txt"), press(IDOK)}), 1);
  EXPECT_EQ(as_bars(file), root + "/a.txt|");
}

TEST_F(FileDialog, TheFilterPickedListsItsFilesAndComesBack) {
  std::vector<std::string> listed;
  file_dialog_s request{};
  request.filters = filters;
  // The combo box counts from zero and filter_index from one, so entry 1 here is reported as 2
  // below.
  ASSERT_EQ(run(&request, {[](HWND d) { SendDlgItemMessageA(d, ID_TYPES, CB_SETCURSEL, 1, 0); },
                           notify(ID_TYPES, CBN_SELCHANGE), [&](HWND d) { listed = rows_of(d); }, type("page.htm"),
                           press(IDOK)}),
            1);
  EXPECT_EQ(listed, (std::vector<std::string>{"[..]", "[sub]", "page.htm"}));
  EXPECT_EQ(request.filter_index, 2);
}

TEST_F(FileDialog, AFolderTypedOrDoubleClickedIsEntered) {
  std::string shown;
  file_dialog_s request{};
  request.filters = filters;
  // OK on a folder's name enters it and keeps the dialog open, so a second name and a second OK
  // are needed to finish.
  ASSERT_EQ(run(&request, {type("sub"), press(IDOK),
                           [&](HWND d) {
                             char text[4096] = {};
                             GetDlgItemTextA(d, ID_FOLDER, text, sizeof text);
                             shown = text;
                           },
                           type("c.txt"), press(IDOK)}),
            1);
  EXPECT_EQ(shown, root + "/sub");
  EXPECT_EQ(as_bars(file), root + "/sub/c.txt|");
  // "[..]" goes up again.
  file_dialog_s up{};
  up.filters = filters;
  // The request holds a bare pointer to this text, so the string has to outlive the run.
  const std::string sub = root + "/sub";
  up.initial_folder = sub.c_str();
  ASSERT_EQ(run(&up, {[](HWND d) { SendDlgItemMessageA(d, ID_LIST, LB_SETCURSEL, 0, 0); },
                      notify(ID_LIST, LBN_DBLCLK), type("a.txt"), press(IDOK)}),
            1);
  EXPECT_EQ(as_bars(file), root + "/a.txt|");
}

TEST_F(FileDialog, CancelAndAnAnswerTooLarge) {
  file_dialog_s request{};
  request.filters = filters;
  // A cancel and a failure both return 0; the error field tells them apart, being 0 for a cancel.
  EXPECT_EQ(run(&request, {press(IDCANCEL)}), 0);
  EXPECT_EQ(request.error, 0u);
  // The path /tmp/file_dialog_XXXXXX/a.txt takes 29 characters and a terminator, far more than
  // these 8 bytes.
  char small[8] = {};
  file_dialog_s tight{};
  tight.filters = filters;
  tight.file = small;
  tight.file_size = sizeof small;
  EXPECT_EQ(run(&tight, {type("a.txt"), press(IDOK)}), 0);
  EXPECT_EQ(tight.error, FNERR_BUFFERTOOSMALL);
}

TEST_F(FileDialog, OpenWantsAFileAndSaveAFolder) {
  // Stays in scope for both runs, so the number of boxes adds up across them.
  browse_test::box_recorder boxes;
  file_dialog_s open{};
  open.filters = filters;
  // A missing file brings up a box and leaves the dialog open, hence the cancel that ends the
  // script.
  EXPECT_EQ(run(&open, {type("missing.txt"), press(IDOK), press(IDCANCEL)}), 0);
  // An assertion that stops the test, because the next line reads the first entry.
  ASSERT_EQ(browse_test::shown().size(), 1u);
  EXPECT_NE(browse_test::shown()[0].text.find("missing.txt"), std::string::npos);
  file_dialog_s save{};
  save.filters = filters;
  save.save = true;
  save.default_extension = "htm";
  // The first OK fails on the missing folder and adds the second box. The second OK succeeds, and
  // "new" gains the default extension htm even though the filter shown is *.txt.
  ASSERT_EQ(run(&save, {type("nofolder/new"), press(IDOK), type("new"), press(IDOK)}), 1);
  EXPECT_EQ(browse_test::shown().size(), 2u);
  EXPECT_EQ(as_bars(file), root + "/new.htm|");
}

TEST_F(FileDialog, APlaceOfTheSaveIsEntered) {
  std::string folder_before, folder_after;
  bool box_shown = false, box_hidden_without_places = true;
  const std::string place = root + "/sub";
  file_dialog_s request{};
  request.filters = filters;
  request.save = true;
  // A place adds a box, control 109, from which the user can jump to that folder. Selecting its
  // entry 0 and posting the change should move the dialog from root to root/sub.
  request.places[0] = place.c_str();
  ASSERT_EQ(run(&request, {[&](HWND d) {
                             char text[4096] = {};
                             GetDlgItemTextA(d, ID_FOLDER, text, sizeof text);
                             folder_before = text;
                             box_shown = IsWindowVisible(GetDlgItem(d, 109));
                             SendDlgItemMessageA(d, 109, CB_SETCURSEL, 0, 0);
                           },
                           notify(109, CBN_SELCHANGE),
                           [&](HWND d) {
                             char text[4096] = {};
                             GetDlgItemTextA(d, ID_FOLDER, text, sizeof text);
                             folder_after = text;
                           },
                           type("new.txt"), press(IDOK)}),
            1);
  EXPECT_TRUE(box_shown);
  EXPECT_EQ(folder_before, root);
  EXPECT_EQ(folder_after, place);
  // The name was typed without a folder, so this shows that the place became the folder of the
  // answer and not just the text on display.
  EXPECT_EQ(std::string(file), place + "/new.txt");
  file_dialog_s plain{};
  plain.filters = filters;
  // The same box stays hidden when the request names no places.
  ASSERT_EQ(run(&plain, {[&](HWND d) { box_hidden_without_places = !IsWindowVisible(GetDlgItem(d, 109)); },
                         press(IDCANCEL)}),
            0);
  EXPECT_TRUE(box_hidden_without_places);
}

}  // namespace
