// The cloud file browser offscreen on local folders, driven by posted input
// under a watchdog: history, scopes, the selection limit, typed patterns and
// names, the save's overwrite question, the list form of a multiple choice,
// the places and the wait for a free places slot; and the reading of typed
// texts on its own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Dialog/controls/browse_cloud.h"
#include "FrameWork/Dialog/controls/tests/browse_box_recorder.h"
#include "FrameWork/Dialog/controls/tests/browse_cloud_shared.h"
#include "tests/support/posted_steps.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_history.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/gdi.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;
namespace fs = std::filesystem;

namespace {

// Drives the real dialog on a small folder tree that each fixture test makes for itself. A test
// hands run() a list of steps, which act on the controls while the dialog's own loop is running,
// and run() returns the dialog's code: 0 for a choice, ERROR_CANCEL otherwise. Steps store what
// they read in locals captured by reference, and most checks follow once the dialog has closed.
// Path scopes, the settings file, the frame window and the places slots are shared by the whole
// process, so whatever a test changes there has to be put back.
constexpr char BROWSER_CAPTION[] = "Cloud Test";

using browse_cloud_test::PLACES;
using browse_cloud_test::LOCATION;
using browse_cloud_test::FILES;
using browse_cloud_test::STATUS;
using browse_cloud_test::NAME;
using browse_cloud_test::BACK;
using browse_cloud_test::UP;
using browse_cloud_test::FORWARD;
using browse_cloud_test::browser;
using browse_cloud_test::notify;
using browse_cloud_test::open_row;
using browse_cloud_test::press;
using browse_cloud_test::row_of;
using browse_cloud_test::rows;
using browse_cloud_test::text_of;
using browse_cloud_test::type;

// Gives the index of the first match, or -1 when the name is absent; tests use the -1 to prove
// that a row is not shown.
int row_of_in(const std::vector<std::string>& names, const std::string& name) {
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

class CloudBrowser : public ::testing::Test {
 protected:
  // Leaves every test with the same tree, no path scope and its own settings file, so the tests
  // can run in any order.
  void SetUp() override {
    browse_cloud_test::caption() = BROWSER_CAPTION;
    // The last argument 0 keeps a platform already set in the environment, so the dialogs can be
    // watched on a real screen.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui_set_quiet(true);
    dialog_module::register_window_classes();
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/browse_cloud_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    // "a/inner" makes "a" on the way, which leaves three folders at the top and one below.
    for (const char* name : {"a/inner", "b", "c"}) fs::create_directories(root + "/" + name);
    for (const char* name : {"one.txt", "two.txt", "picture.png", "a/deep.txt"}) write(name, "text");
    // The settings file sits inside the temporary folder and goes away with it. Its leading dot
    // keeps it out of the expected listings.
    kept_ini = browse_cloud_test::use_settings_file(root + "/.app.ini");
    // An empty path means no scope. The scopes outlive a dialog, so they are cleared both here and
    // in TearDown.
    browse::add_open_path_scope("");
    browse::add_save_path_scope("");
    // The request works on the fixture's own members by address, so they have to stay in place for
    // as long as the request is used.
    browse_cloud_test::prepare_request(&request, BROWSER_CAPTION, &start, root, &result);
  }
  // The former settings file is restored before the folder holding the temporary one is deleted.
  void TearDown() override {
    browse_cloud_test::restore_settings_file(kept_ini);
    browse::add_open_path_scope("");
    browse::add_save_path_scope("");
    platform::ui_set_quiet(false);
    fs::remove_all(root);
  }
  // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
  // before a dialog lists the folder.
  void write(const std::string& name, const std::string& text) { std::ofstream(root + "/" + name) << text; }
  int run(bool save, std::vector<std::function<void()>> script) {
    return browse_cloud_test::run_browser(&request, save, std::move(script));
  }
  // root has no slash at its end; expected folder locations add one, and expected files add
  // "/name".
  std::string root, start, kept_ini;
  std::vector<char> result;
  vfc_browse_s request{};
};

TEST_F(CloudBrowser, ListsTheFolderWithFoldersFirstAndItsStatus) {
  std::vector<std::string> listed;
  std::string location, status;
  bool pictured = false;
  EXPECT_EQ(run(false, {[&] {
                          // The listing and the location are already there at the first step; only
                          // the places arrive later, hence the empty steps that follow.
                          listed = rows();
                          location = text_of(LOCATION);
                        },
                        [] {}, [] {}, [] {}, [] {}, [] {}, [] {},
                        [&] {
                          // Read once the places are in, which rewrites the status line.
                          status = text_of(STATUS);
                          // A picture for a person to look at, beside the test program,
                          // once the places are shown.
                          UpdateWindow(browser());
                          pictured = save_bitmap_png(window_surface(browser()), "cloud_browser_snapshot.png");
                        },
                        press(IDCANCEL)}),
            ERROR_CANCEL);
  EXPECT_EQ(listed, (std::vector<std::string>{"a", "b", "c", "one.txt", "picture.png", "two.txt"}));
  EXPECT_EQ(location, root + "/");
  // rfind with position 0 tests for a prefix, so whatever follows the byte count is left open. The
  // 12 bytes are three top-level files of 4 bytes each; a/deep.txt is not counted.
  EXPECT_EQ(status.rfind("6 entries, 3 folders, 3 files, 12 bytes", 0), 0u) << status;
  EXPECT_TRUE(pictured);
}

TEST_F(CloudBrowser, BackAndForwardFollowTheHistory) {
  std::vector<std::string> seen;
  // Cuts the temporary root off the location, so the top folder reads "/" and the expected list
  // does not depend on the random name.
  auto where = [&] { seen.push_back(text_of(LOCATION).substr(root.size())); };
  EXPECT_EQ(run(false, {open_row("a"), open_row("inner"), where, press(BACK), where, press(FORWARD), where,
                        press(BACK), press(BACK), where, open_row("c"), where,
                        [&] { seen.push_back(IsWindowEnabled(GetDlgItem(browser(), FORWARD)) ? "forward" : "end"); },
                        press(IDCANCEL)}),
            ERROR_CANCEL);
  // After two steps back the history stands at "/", with a and inner ahead of it. Opening c from
  // there drops both, so Forward is disabled and the last entry is "end".
  EXPECT_EQ(seen, (std::vector<std::string>{"/a/inner/", "/a/", "/a/inner/", "/", "/c/", "end"}));
}

TEST_F(CloudBrowser, UpStopsAtTheTopAndAStartOutsideTheScopeShowsTheScope) {
  // The request still starts at root, which lies above this scope, so the browser has to move the
  // start to b.
  browse::add_open_path_scope((root + "/b").c_str());
  std::vector<std::string> seen;
  EXPECT_EQ(run(false, {[&] {
                          seen.push_back(text_of(LOCATION));
                          seen.push_back(IsWindowEnabled(GetDlgItem(browser(), UP)) ? "up" : "no up");
                        },
                        press(IDCANCEL)}),
            ERROR_CANCEL);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], root + "/b/");
  // Up is enabled even while the scope folder itself is shown. Only the state of the button is
  // read; it is not pressed.
  EXPECT_EQ(seen[1], "up");
}

TEST_F(CloudBrowser, ATypedPatternFiltersWithoutClosing) {
  std::vector<std::string> listed, below;
  std::string location, left_in_box;
  bool open_after = false;
  EXPECT_EQ(run(false, {type("*.png"), press(IDOK),
                        [&] {
                          listed = rows();
                          // OK was pressed one step earlier, so finding the window here proves
                          // that the pattern did not end the dialog.
                          open_after = browser() != nullptr;
                        },
                        // A pattern with a folder opens the folder and keeps the pattern.
                        type("a/*.txt"), press(IDOK),
                        [&] {
                          below = rows();
                          location = text_of(LOCATION);
                          left_in_box = text_of(NAME);
                        },
                        press(IDCANCEL)}),
            ERROR_CANCEL);
  EXPECT_TRUE(open_after);
  // The pattern applies to files only: a, b and c stay, so the user can still move between
  // folders.
  EXPECT_EQ(listed, (std::vector<std::string>{"a", "b", "c", "picture.png"}));
  EXPECT_EQ(location, root + "/a/");
  EXPECT_EQ(left_in_box, "*.txt");
  EXPECT_EQ(below, (std::vector<std::string>{"inner", "deep.txt"}));
}

TEST_F(CloudBrowser, ATypedNameOrAPickedRowIsChosen) {
  struct chosen_case {
    const char* what;
    // Null stands for typing the full path of picture.png, which the loop fills in.
    std::function<void()> choose;
    std::string wanted;
  };
  const std::vector<chosen_case> cases = {
      {"typed", type("two.txt"), "/two.txt"},
      {"picked", [] {
         // Setting the selection from code is followed by the two notifications a user's choice
         // would bring. Together they close the dialog, so this case gets no OK.
         dc_ctrl::set_row_selection(browser(), FILES, row_of("one.txt"));
         notify(FILES, 1);
         notify(FILES, 2);
       }, "/one.txt"},
      {"below a folder typed", type("a/deep.txt"), "/a/deep.txt"},
      {"qualified", nullptr, "/picture.png"},
  };
  for (const chosen_case& c : cases) {
    // Clears the path left by the case before, so a run that writes nothing cannot pass on an old
    // result.
    std::fill(result.begin(), result.end(), '\0');
    std::function<void()> choose = c.choose ? c.choose : type(root + "/picture.png");
    std::vector<std::function<void()>> script = {choose};
    // A further OK after "picked" would be posted to a dialog that has already closed.
    if (std::string(c.what) != "picked") script.push_back(press(IDOK));
    EXPECT_EQ(run(false, script), 0) << c.what;
    EXPECT_EQ(std::string(result.data()), root + c.wanted) << c.what;
    // A single path also ends with two NULs, so a caller that walks the result as a list stops
    // after it.
    EXPECT_EQ(result[std::strlen(result.data()) + 1], '\0') << c.what;
  }
}

TEST_F(CloudBrowser, AMissingNameIsRefusedAndTheDialogStays) {
  // The recorder has to live through the run: it notes the ids and texts of the message boxes,
  // which are checked afterwards.
  browse_test::box_recorder boxes;
  // The final Cancel is what ends the run, so ERROR_CANCEL shows that the refusal left the dialog
  // open.
  EXPECT_EQ(run(false, {type("missing.txt"), press(IDOK), press(IDCANCEL)}), ERROR_CANCEL);
  EXPECT_EQ(boxes.ids(), (std::vector<int>{5104}));
  // Stops the test here when no box came up, because the next line reads the first entry.
  ASSERT_FALSE(browse_test::shown().empty());
  EXPECT_NE(browse_test::shown()[0].text.find("missing.txt' does not exist"), std::string::npos);
}

TEST_F(CloudBrowser, AMultipleChoiceOfOneFileIsInListForm) {
  // Through the open request, which hands a cloud request to the browser.
  auto open = std::make_unique<file_browse_s>();
  open->flags = FB_CLOUD | FB_OWN_FLAGS;
  open->title = const_cast<char*>(BROWSER_CAPTION);
  // The slash at the end makes the whole path a start folder, with no file name in it.
  std::snprintf(open->path, FB_PATH_SIZE, "%s/", root.c_str());
  // Filled with a byte other than NUL, so each terminator found later must have been written by
  // the browser.
  std::vector<char> list(4096, '\x7F');
  open->multi_list = list.data();
  open->multi_list_size = static_cast<uint32_t>(list.size());
  bool fired = false;
  file_browse_s* r = open.get();
  // Calls posted_steps directly because the fixture's run() takes its own kind of request, not a
  // file_browse_s.
  EXPECT_EQ(posted_steps::run(BROWSER_CAPTION, {BROWSER_CAPTION}, {type("\"one.txt\""), press(IDOK)},
                              [r] { return browse::open_file(r); }, &fired),
            0);
  EXPECT_FALSE(fired);
  const std::string folder = list.data();
  // In list form the folder comes first, without its closing slash, and the name follows as a
  // string of its own; the two are not joined even for one file.
  EXPECT_EQ(folder, root);
  EXPECT_EQ(std::string(list.data() + folder.size() + 1), "one.txt");
  // "one.txt" has 7 characters, so offset 7 from its start holds its own NUL and offset 8 the one
  // that ends the list.
  EXPECT_EQ(list[folder.size() + 1 + 7], '\0');
  EXPECT_EQ(list[folder.size() + 1 + 8], '\0');
}

TEST_F(CloudBrowser, SeveralSelectedFilesFillTheNameBoxAndComeBackListed) {
  request.vfc_flags = VFC_MULTIPLE;
  std::string typed;
  EXPECT_EQ(run(false, {[] {
                          dc_ctrl::set_row_multiselect_state(browser(), FILES, row_of("one.txt"), 1);
                          dc_ctrl::set_row_multiselect_state(browser(), FILES, row_of("two.txt"), 1);
                          // A folder is selected along with the files to show that it is left out
                          // of both the name box and the result.
                          dc_ctrl::set_row_multiselect_state(browser(), FILES, row_of("a"), 1);
                          // One notification after all three changes is enough: the browser then
                          // reads the whole selection.
                          notify(FILES, 1);
                        },
                        [&] { typed = text_of(NAME); }, press(IDOK)}),
            0);
  EXPECT_EQ(typed, "\"one.txt\",\"two.txt\"");
  const char* at = result.data();
  std::vector<std::string> parts;
  // An empty string, which is the second NUL in a row, ends the list.
  while (*at) {
    parts.emplace_back(at);
    at += std::strlen(at) + 1;
  }
  EXPECT_EQ(parts, (std::vector<std::string>{root, "one.txt", "two.txt"}));
}

TEST_F(CloudBrowser, SelectingFiveHundredTwelveRowsIsRefused) {
  fs::create_directories(root + "/many");
  // 512 files are one more than the 511 that the refusal names as the limit.
  for (int i = 0; i < 512; ++i) std::ofstream(root + "/many/f" + std::to_string(i) + ".txt") << "x";
  start = root + "/many/";
  // Giving start a longer text may move its buffer, so the pointer in the request has to be taken
  // again.
  request.start_path = start.data();
  request.vfc_flags = VFC_MULTIPLE;
  browse_test::box_recorder boxes;
  // No row is marked one by one; this single notification brings on the selection that is refused.
  EXPECT_EQ(run(false, {[] { notify(FILES, 30, static_cast<LPARAM>(0x41 | 0x2000000)); }, press(IDCANCEL)}),
            ERROR_CANCEL);
  EXPECT_EQ(boxes.ids(), (std::vector<int>{5106}));
  ASSERT_FALSE(browse_test::shown().empty());
  EXPECT_NE(browse_test::shown()[0].text.find("max 511 items"), std::string::npos);
}

TEST_F(CloudBrowser, SavingAsTheDocumentsOwnNameInAnotherCaseAsksNothing) {
  browse_test::box_recorder boxes;
  // With No as the answer, an unexpected question would keep the dialog open and the run could not
  // return 0.
  browse_test::next_answer() = mb::IDNO;
  // The request points into this string, so it has to outlive the run.
  const std::string existing = root + "/ONE.TXT";
  // The file on disk is one.txt and the document calls itself ONE.TXT. The two count as the same
  // name, so saving over it needs no question.
  request.existing_name = const_cast<char*>(existing.c_str());
  EXPECT_EQ(run(true, {type("one.txt"), press(IDOK)}), 0);
  EXPECT_EQ(std::string(result.data()), root + "/one.txt");
  EXPECT_TRUE(boxes.ids().empty());
  // Another existing name asks; No keeps the dialog open.
  request.existing_name = nullptr;
  // The No set above is still unused, since the first run showed no box. It answers the question
  // about two.txt, and Cancel then ends the dialog.
  EXPECT_EQ(run(true, {type("two.txt"), press(IDOK), press(IDCANCEL)}), ERROR_CANCEL);
  EXPECT_EQ(boxes.ids(), (std::vector<int>{5108}));
}

TEST_F(CloudBrowser, TheSaveAddsTheFiltersExtensionOrTheDefault) {
  // Descriptions and patterns alternate, each ended by a NUL. The literal's own NUL follows the
  // last written one and so ends the list.
  static char filters[] = "Text (*.txt)\0*.txt\0Anything (*.*)\0*.*\0";
  static char extension[] = "dat";
  request.filters = filters;
  request.default_extension = extension;
  request.vfc_flags = VFC_ADD_EXTENSION;
  EXPECT_EQ(run(true, {type("report"), press(IDOK)}), 0);
  EXPECT_EQ(std::string(result.data()), root + "/report.txt");
  // The index in use comes back in the request and counts from 1, so 1 is the "*.txt" pair that
  // gave "report" its extension.
  EXPECT_EQ(request.filter_index, 1);
  // The second pair is "*.*", which names no extension to add, so "report" takes the default "dat"
  // instead.
  request.filter_index = 2;
  EXPECT_EQ(run(true, {type("report"), press(IDOK)}), 0);
  EXPECT_EQ(std::string(result.data()), root + "/report.dat");
  EXPECT_EQ(request.filter_index, 2);
}

TEST_F(CloudBrowser, TheSaveRefusesBadNamesAndMissingFolders) {
  browse_test::box_recorder boxes;
  // Both refusals happen in one dialog: the colon is refused first, then a well-formed name in a
  // folder that does not exist. The order of the recorded ids follows the order of the steps.
  EXPECT_EQ(run(true, {type("bad:name"), press(IDOK), type(root + "/nowhere/x.txt"), press(IDOK), press(IDCANCEL)}),
            ERROR_CANCEL);
  EXPECT_EQ(boxes.ids(), (std::vector<int>{5121, 5107}));
}

TEST_F(CloudBrowser, ThePlacesAreTheMountedVolumesWithTheLocationsOwnSelected) {
  std::vector<std::string> places;
  std::string selected, location;
  // The empty steps give the places time to arrive before they are read.
  EXPECT_EQ(run(false, {[] {}, [] {}, [] {}, [] {}, [] {}, [] {}, [] {}, [] {},
                        [&] {
                          const int count = dc_ctrl::get_row_count(browser(), PLACES);
                          for (int row = 0; row < count; ++row) {
                            char cell[600] = {};
                            dc_ctrl::get_cell_text(browser(), PLACES, row, 0, cell);
                            places.emplace_back(cell);
                          }
                          const int row = dc_ctrl::get_row_selection(browser(), PLACES);
                          // A negative row means that nothing is selected and must not be used as
                          // an index; selected then stays empty and is caught after the run.
                          if (row >= 0) selected = places[static_cast<size_t>(row)];
                          // Choosing the selected place lists it.
                          PostMessageA(browser(), WM_COMMAND, MAKEWPARAM(PLACES, 1),
                                       reinterpret_cast<LPARAM>(GetDlgItem(browser(), PLACES)));
                        },
                        [&] { location = text_of(LOCATION); }, press(IDCANCEL)}),
            ERROR_CANCEL);
  ASSERT_FALSE(places.empty());
  EXPECT_FALSE(selected.empty());
  // The place selected is the volume holding the location, as findmnt names it.
  std::string mount;
  // Asks the system which mount holds root, so the expected place does not come from the code
  // under test. Errors are discarded, and no output leaves mount empty.
  if (FILE* pipe = popen(("findmnt -n -o TARGET --target '" + root + "' 2>/dev/null").c_str(), "r")) {
    char line[4096] = {};
    if (fgets(line, sizeof line, pipe)) mount = line;
    pclose(pipe);
  }
  while (!mount.empty() && mount.back() == '\n') mount.pop_back();
  // Skips only the comparison with findmnt; the checks on the places and the selection have
  // already been made.
  if (mount.empty()) GTEST_SKIP() << "findmnt is not installed";
  // The top mount already ends in a slash, so "/" stays as it is, while "/tmp" would be expected
  // as "/tmp/".
  EXPECT_EQ(location, mount == "/" ? "/" : mount + "/");
}

// Static storage, because the window procedure below is a plain function and cannot capture a
// test's locals.
std::vector<std::string>& frame_texts() {
  static std::vector<std::string> texts;
  return texts;
}

LRESULT frame_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // The text is copied on arrival, as the sender's buffer need not last beyond the call; a null
  // pointer is kept as an empty text.
  if (message == 2572) frame_texts().push_back(lparam ? reinterpret_cast<const char*>(lparam) : "");
  return DefWindowProcA(window, message, wparam, lparam);
}

TEST_F(CloudBrowser, WithEverySlotBusyTheBrowserWaitsForOne) {
  WNDCLASSEXA frame_class{};
  frame_class.cbSize = sizeof frame_class;
  frame_class.lpfnWndProc = frame_proc;
  frame_class.lpszClassName = "cloud_test_frame";
  RegisterClassExA(&frame_class);
  HWND frame = CreateWindowExA(0, "cloud_test_frame", "frame", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(frame, nullptr);
  HWND kept_frame = dialog_module::app()->hwFrame;
  // The waiting texts are sent to the application's frame, so a window of the test takes its place
  // until the end.
  dialog_module::app()->hwFrame = frame;
  frame_texts().clear();
  std::vector<int> taken;
  // Claims slots until the table answers with a negative number, which leaves none for the
  // browser.
  for (int slot; (slot = vfc_places_table::claim()) >= 0;) taken.push_back(slot);
  // Also shows that earlier tests gave their slots back: one still held would make the count fall
  // short.
  ASSERT_EQ(static_cast<int>(taken.size()), vfc_places_table::SLOTS);
  // Static, since a lambda used as a timer callback can have no captures.
  static int freed_slot = -1;
  freed_slot = taken.back();
  // A timer without a window fires only while messages are being dispatched, so the browser has to
  // keep its loop going while it waits. The callback stops the timer first, which makes it run
  // just once, about 300 milliseconds in.
  SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    vfc_places_table::release(freed_slot);
  });
  EXPECT_EQ(run(false, {press(IDCANCEL)}), ERROR_CANCEL);
  // The timer has already released this slot, so it is taken off the list before the others are
  // released.
  taken.pop_back();
  for (int slot : taken) vfc_places_table::release(slot);
  // Zero means the browser also gave back the slot it had waited for.
  EXPECT_EQ(vfc_places_table::busy_count(), 0);
  // The old frame is restored before the test's window is destroyed, so the application never
  // points at a dead window.
  dialog_module::app()->hwFrame = kept_frame;
  DestroyWindow(frame);
  EXPECT_EQ(frame_texts(), (std::vector<std::string>{"Waiting on backgound threads...", "Ready"}));
}

// ---- The typed text ----

TEST(CloudBrowserText, TypedTextsAreReadByShape) {
  // The value that the %CLOUD_TEST_FOLDER% row below expands to; the 1 overwrites any value
  // already set.
  setenv("CLOUD_TEST_FOLDER", "/srv/docs", 1);
  // One typed text with its two settings, then the kind and the three parts it must be read as.
  struct text_case {
    const char* typed;
    // This setting changes how a leading slash is read: "/home/x.txt" is qualified without it and
    // rooted with it.
    bool uri;
    // Set for a list of quoted names, which is kept whole with its quotes. The star in "b*.txt"
    // then does not turn the text into a wildcard.
    bool csv;
    vfc_text_kind kind;
    const char* text;
    const char* folder;
    const char* pattern;
  };
  // A wildcard is split after its last slash: "sub/dir/a?.htm" gives the folder "sub/dir/" and the
  // pattern "a?.htm", while text keeps the whole. One pair of enclosing quotes is removed before
  // the kind is decided, and a drive letter is raised, so "d:" becomes "D:".
  const text_case cases[] = {
      {"", false, false, vfc_text_kind::empty, "", "", ""},
      {"*.txt", false, false, vfc_text_kind::wildcard, "*.txt", "", "*.txt"},
      {"sub/dir/a?.htm", false, false, vfc_text_kind::wildcard, "sub/dir/a?.htm", "sub/dir/", "a?.htm"},
      {"\"*.txt\"", false, false, vfc_text_kind::wildcard, "*.txt", "", "*.txt"},
      {"/home/x.txt", false, false, vfc_text_kind::qualified, "/home/x.txt", "", ""},
      {"/home/x.txt", true, false, vfc_text_kind::rooted, "/home/x.txt", "", ""},
      {"\\\\server\\share", false, false, vfc_text_kind::qualified, "\\\\server\\share", "", ""},
      {"vfc://cloud/docs/a.txt", false, false, vfc_text_kind::qualified, "vfc://cloud/docs/a.txt", "", ""},
      {"//afc:///a.t", true, false, vfc_text_kind::rooted, "//afc:///a.t", "", ""},
      {"d:", false, false, vfc_text_kind::drive, "D:", "", ""},
      {"C:\\x", false, false, vfc_text_kind::qualified, "C:\\x", "", ""},
      {"..", false, false, vfc_text_kind::up, "..", "", ""},
      {"\"..\"", false, false, vfc_text_kind::up, "..", "", ""},
      {"report.txt", false, false, vfc_text_kind::name, "report.txt", "", ""},
      {"%CLOUD_TEST_FOLDER%/a.txt", false, false, vfc_text_kind::qualified, "/srv/docs/a.txt", "", ""},
      {"\"a.txt\",\"b*.txt\"", false, true, vfc_text_kind::name, "\"a.txt\",\"b*.txt\"", "", ""},
      {"\"a b.txt\"", false, false, vfc_text_kind::name, "a b.txt", "", ""},
  };
  for (const text_case& c : cases) {
    // Classifying is a static call on plain strings, so this test needs no dialog and no fixture.
    const vfc_text_s read = vfc_browse_page::classify_text(c.typed, c.uri, c.csv);
    // Compared as ints so that a failure prints readable numbers.
    EXPECT_EQ(static_cast<int>(read.kind), static_cast<int>(c.kind)) << c.typed;
    EXPECT_EQ(read.text, c.text) << c.typed;
    EXPECT_EQ(read.folder, c.folder) << c.typed;
    EXPECT_EQ(read.pattern, c.pattern) << c.typed;
  }
}

TEST_F(CloudBrowser, ExploreOpensATypedFolderAndShowsAFilesDetails) {
  constexpr char EXPLORE[] = "Explore File Cloud";
  // Looked up anew in each step, because the window does not exist yet when the steps are built.
  auto explorer = [&] { return FindWindowA(nullptr, EXPLORE); };
  std::string location, details;
  std::vector<std::string> listed;
  // Typed without a slash at the end; the location read back has one, which shows that the text
  // was taken as a folder and opened.
  const std::string typed = root + "/a";
  bool fired = false;
  const std::string where = root + "/";
  const int code = posted_steps::run(
      EXPLORE, {EXPLORE},
      {[&] { SetDlgItemTextA(explorer(), LOCATION, typed.c_str()); },
       [&] { PostMessageA(explorer(), WM_COMMAND, IDOK, 0); },
       [&] {
         char text[4096] = {};
         GetDlgItemTextA(explorer(), LOCATION, text, sizeof text);
         location = text;
         listed = browse_cloud_test::grid_names(explorer(), FILES);
         // Row 1 is deep.txt, since the folder inner comes first. The command posted next is what
         // makes the dialog show the details.
         dc_ctrl::set_row_selection(explorer(), FILES, 1);
         PostMessageA(explorer(), WM_COMMAND, MAKEWPARAM(FILES, 1), reinterpret_cast<LPARAM>(GetDlgItem(explorer(), FILES)));
       },
       [&] {
         char text[4096] = {};
         GetDlgItemTextA(explorer(), STATUS, text, sizeof text);
         details = text;
       },
       [&] { PostMessageA(explorer(), WM_COMMAND, IDCANCEL, 0); }},
      [&] {
        vfc_tools tools;
        return tools.browse_server(where.c_str());
      },
      &fired);
  EXPECT_EQ(code, ERROR_CANCEL);
  EXPECT_FALSE(fired);
  EXPECT_EQ(location, root + "/a/");
  EXPECT_EQ(listed, (std::vector<std::string>{"inner", "deep.txt"}));
  // The 4 is the length of "text". The comparison stops before the date, which differs from run to
  // run.
  EXPECT_EQ(details.rfind("Name: deep.txt     (4)\rModified: ", 0), 0u) << details;
  EXPECT_NE(details.find("\rAttributes: "), std::string::npos);
}

TEST_F(CloudBrowser, TheNameBoxOffersTheFileHistory) {
  // Files in the temporary folder are never recorded: these live beside the test.
  char pattern[] = "cloud_history_XXXXXX";
  // The pattern has no folder in front, so the new folder is made in the current directory.
  ASSERT_NE(mkdtemp(pattern), nullptr);
  // root is pointed elsewhere for this test and restored at the end, so that TearDown deletes the
  // folder SetUp made.
  const std::string kept_root = root;
  root = fs::absolute(pattern).string();
  fs::create_directories(root + "/a");
  for (const char* name : {"/one.txt", "/picture.png", "/a/deep.txt"}) std::ofstream(root + name) << "text";
  start = root + "/";
  request.start_path = start.data();
  // A history that exists already (the first file of a new one is not
  // recorded by the history itself).
  std::ofstream(support::app()->ini_name, std::ios::app) << "[File History List]\r\nID=1\r\n";
  // Drops the history held so far, so that the entries added next are the only ones offered.
  file::fhl_destroy();
  for (const char* name : {"/one.txt", "/picture.png", "/a/deep.txt"}) file::fhl_add_file((root + name).c_str());
  static char filters[] = "Text (*.txt)\0*.txt\0Anything (*.*)\0*.*\0";
  request.filters = filters;
  // Builds a step that copies the name box's list into *out, so the vector has to outlive the run.
  auto offered = [](std::vector<std::string>* out) {
    return [out] {
      HWND box = GetDlgItem(browser(), NAME);
      // An error answer is negative, so the loop below then runs zero times.
      const LRESULT count = SendMessageA(box, CB_GETCOUNT, 0, 0);
      for (LRESULT i = 0; i < count; ++i) {
        char text[4096] = {};
        // This message takes no buffer size, so text has to be large enough for the longest entry.
        SendMessageA(box, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        out->emplace_back(text);
      }
    };
  };
  std::vector<std::string> opened, saved;
  EXPECT_EQ(run(false, {offered(&opened), press(IDCANCEL)}), ERROR_CANCEL);
  EXPECT_EQ(run(true, {offered(&saved), press(IDCANCEL)}), ERROR_CANCEL);
  file::fhl_destroy();
  // Open: the files the filter admits; save: their folders, never twice in
  // a row. (Uses within one second are in no particular order.)
  std::sort(opened.begin(), opened.end());
  // picture.png is in the history too but is held back by the first filter, "*.txt".
  EXPECT_EQ(opened, (std::vector<std::string>{root + "/a/deep.txt", root + "/one.txt"}));
  // Three files give two folders, because one.txt and picture.png share one. The set ignores order
  // and repeats; the next check rules out equal neighbours.
  EXPECT_EQ(std::set<std::string>(saved.begin(), saved.end()), (std::set<std::string>{root + "/", root + "/a/"}));
  EXPECT_EQ(std::adjacent_find(saved.begin(), saved.end()), saved.end());
  fs::remove_all(root);
  root = kept_root;
}

TEST_F(CloudBrowser, TheOptionsMenuShowsAndHidesHiddenFiles) {
  std::ofstream(root + "/.hidden.txt") << "text";
  // Posts all three messages in one step, because the menu runs its own loop and the keys must
  // already be queued when it opens.
  auto choose_first_option = [] {
    // The menu's loop takes the keys that wait behind the button's command.
    PostMessageA(browser(), WM_COMMAND, 210, 0);
    PostMessageA(browser(), WM_KEYDOWN, 0x28, 0);  // down to "Show Hidden Files"
    PostMessageA(browser(), WM_KEYDOWN, 0x0D, 0);  // and choose it
  };
  std::vector<std::string> before, shown, hidden_again;
  // The same choice is made twice: the first shows hidden files and the second hides them again,
  // so the option works as a toggle.
  EXPECT_EQ(run(false, {[&] { before = rows(); }, choose_first_option, [&] { shown = rows(); }, choose_first_option,
                        [&] { hidden_again = rows(); }, press(IDCANCEL)}),
            ERROR_CANCEL);
  EXPECT_EQ(row_of_in(before, ".hidden.txt"), -1);
  EXPECT_NE(row_of_in(shown, ".hidden.txt"), -1);
  EXPECT_EQ(row_of_in(hidden_again, ".hidden.txt"), -1);
}

}  // namespace
