// The cloud browser on a cloud connection: the tests' file servlet
// (cloud_test_servlet.py) on 127.0.0.1 behind a connection named Archive,
// browsed offscreen by posted input under a watchdog. Listing, entering and
// choosing, the connection as a place, the save's question about a file the
// servlet holds, and new folders and renames made on the servlet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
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
#include "FrameWork/Support/files/cloud.h"
#include "FrameWork/Support/files/http.h"
#include "FrameWork/Support/files/tests/local_test_server.h"
#include "Platform/user_interface.h"
#include "Platform/win/clipboard.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;
namespace fs = std::filesystem;

namespace {

// Each test builds a script of small steps and hands it to run, which opens the real browser on
// the fixture's request and returns its code once the browser has closed. Steps act on windows
// found by caption, and what they read goes into the test's locals by reference, because the
// browser is gone when the expectations run. The fixture shares one servlet process across the
// suite, while its file tree, the Archive connection and the settings file are made afresh for
// each test. Results are checked on three sides: the returned path, the rows shown, and the files
// on disk below the servlet's folder.
constexpr char SERVER_CAPTION[] = "Cloud Server";
constexpr char ROOT[] = "vfc://Archive/";

using browse_cloud_test::PLACES;
using browse_cloud_test::LOCATION;
using browse_cloud_test::FILES;
using browse_cloud_test::STATUS;
using browse_cloud_test::NEW_FOLDER;
using browse_cloud_test::F2_KEY;
using browse_cloud_test::DELETE_KEY;
using browse_cloud_test::browser;
using browse_cloud_test::notify;
using browse_cloud_test::open_row;
using browse_cloud_test::press;
using browse_cloud_test::put_files_on_clipboard;
using browse_cloud_test::row_of;
using browse_cloud_test::rows;
using browse_cloud_test::text_of;
using browse_cloud_test::type;

// The row is looked up when the step runs, not when the script is built, since no browser exists
// yet at that point and the row depends on the listing shown by then. Code 1 follows a selection;
// open_row posts code 2 to enter the row instead.
std::function<void()> select_row(const std::string& name) {
  return [name] {
    dc_ctrl::set_row_selection(browser(), FILES, row_of(name));
    notify(FILES, 1);
  };
}
// Waits until the browser shows `location` with its listing loaded.
std::function<void()> at(const std::string& location) {
  // The browser() test comes first because the wait can begin before the window exists. The
  // location alone isn't enough: a step that reads rows needs the status line's entry count as the
  // sign that the listing has arrived.
  return posted_steps::wait_until([location] {
    return browser() && text_of(LOCATION) == location && text_of(STATUS).find("entries") != std::string::npos;
  });
}

// Text boxes of the small pages the operations open.
std::function<void()> set_page_text(std::string caption, int id, std::string text) {
  // Does nothing if no window has this caption, so a page that failed to open shows up later in
  // the test's expectations and not here.
  return [caption, id, text] {
    if (HWND page = FindWindowA(nullptr, caption.c_str())) SetDlgItemTextA(page, id, text.c_str());
  };
}
std::function<void()> press_page(std::string caption, int id) {
  return [caption, id] {
    // Posted, not sent, so the step returns before the page acts on the button, even if that
    // closes the page or brings up a message box.
    if (HWND page = FindWindowA(nullptr, caption.c_str())) PostMessageA(page, WM_COMMAND, static_cast<WPARAM>(id), 0);
  };
}

// Gives the raw text of column 0, markup included, unlike rows(), which strips it for the file
// grid. That is why place_row_holding looks for a part of the text and not for an equal one.
std::vector<std::string> place_texts() {
  std::vector<std::string> places;
  const int count = dc_ctrl::get_row_count(browser(), PLACES);
  for (int row = 0; row < count; ++row) {
    char cell[600] = {};
    dc_ctrl::get_cell_text(browser(), PLACES, row, 0, cell);
    places.emplace_back(cell);
  }
  return places;
}
// Returns the first match, or -1 if there is none; the wait for a place to appear relies on that
// -1.
int place_row_holding(const std::string& text) {
  const std::vector<std::string> places = place_texts();
  for (size_t i = 0; i < places.size(); ++i)
    if (places[i].find(text) != std::string::npos) return static_cast<int>(i);
  return -1;
}

// Starts the servlet on construction, with the base's folder as its argument. The tree it serves
// is the "files" folder below that, so tests can prepare and check cloud files directly on disk,
// and anything beside "files" stays out of the listings.
class servlet_process : public local_test_server {
 public:
  servlet_process() : local_test_server("cloud-browse", "") {
    start("python3", "cloud_test_servlet.py", {"--folder", folder.string()});
  }
  fs::path files() const { return folder / "files"; }
};

class CloudServerBrowser : public ::testing::Test {
 protected:
  // One process serves all tests of the suite; SetUp resets what a test may have changed.
  static void SetUpTestSuite() { servlet = new servlet_process(); }
  static void TearDownTestSuite() {
    delete servlet;
    servlet = nullptr;
  }
  void SetUp() override {
    // Has to be set before any step runs, as browser() finds the window by this text.
    browse_cloud_test::caption() = SERVER_CAPTION;
    ASSERT_TRUE(servlet->ready());
    // The last argument, 0, keeps a platform already chosen in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui_set_quiet(true);
    dialog_module::register_window_classes();
    // Local copies of cloud files are temporary files, which need a prefix.
    if (!support::app()->tmp_base[0]) std::strcpy(support::app()->tmp_base, "cbt");
    // Clears the slots before the Archive connection is added, so that one from an earlier test
    // can't stand in for it.
    release_connections();
    const std::string params = "CloudName: Archive; DisplayName: Archive Files; ServerDomain: 127.0.0.1; UseSecureLink: 0; PortOverride: " +
                               std::to_string(servlet->port) + "; UserID: alice; UserPW: secret; Key: K1";
    ASSERT_EQ(file_cloud::connection_add_from_parameters(params.c_str(), "Test"), 0);
    // Earlier tests rename, delete and upload files, so the tree is rebuilt from nothing. Folders
    // come before files because put doesn't create them; "reports/sub" makes "reports" as well.
    // Every file holds "text", which is where the 4 bytes expected in the status line and the
    // properties come from.
    fs::remove_all(servlet->files());
    for (const char* name : {"reports/sub", "drafts"}) fs::create_directories(servlet->files() / name);
    for (const char* name : {"notes.txt", "reports/a.htm", "reports/b.htm"}) put(name, "text");
    // Named after the running test, so no two tests of the suite share a settings file.
    settings = servlet->folder / (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".ini");
    kept_ini = browse_cloud_test::use_settings_file(settings.string());
    browse::add_open_path_scope("");
    browse::add_save_path_scope("");
    browse_cloud_test::prepare_request(&request, SERVER_CAPTION, &start, "vfc://Archive", &result);
  }
  void TearDown() override {
    // Puts the application's settings name back before the file it pointed to is removed below.
    browse_cloud_test::restore_settings_file(kept_ini);
    platform::ui_set_quiet(false);
    release_connections();
    fs::remove(settings);
  }
  // Goes through all slots, used or not; the handle count is cleared only where a slot exists.
  static void release_connections() {
    for (int n = 0; n < file_cloud::MAX_CONNECTIONS; ++n) {
      if (cloud_port_s* slot = file_cloud::connection_slot(n)) slot->open_handle_count = 0;
      file_cloud::connection_release(n);
    }
  }
  // Shapes the servlet's next reply ("fail": error 32).
  static void control(const std::string& query) {
    // Called from within a script, so the change takes effect between two steps of a running
    // browser. A failed ASSERT leaves this function only; the test itself goes on and is marked as
    // failed.
    http client;
    std::snprintf(client.server_name, sizeof client.server_name, "%s", "127.0.0.1");
    client.port = static_cast<uint16_t>(servlet->port);
    ASSERT_EQ(client.connect(), 0);
    ASSERT_EQ(client.get(("/control?" + query).c_str()), 0);
  }
  void put(const std::string& name, const std::string& text) {
    // Binary, so the size on disk is exactly the text's length; an existing file is replaced.
    std::ofstream(servlet->files() / name, std::ios::binary) << text;
  }
  // Returns 0 when a file was chosen and ERROR_CANCEL when the script ends with IDCANCEL. A test
  // lists in pages the captions of the windows its steps open, for the watchdog to cancel ahead of
  // the browser.
  int run(bool save, std::vector<std::function<void()>> script, std::vector<std::string> pages = {}) {
    return browse_cloud_test::run_browser(&request, save, std::move(script), std::move(pages));
  }

  static servlet_process* servlet;
  fs::path settings;
  std::string start, kept_ini;
  std::vector<char> result;
  vfc_browse_s request{};
};
servlet_process* CloudServerBrowser::servlet = nullptr;

TEST_F(CloudServerBrowser, ACloudFolderIsListedEnteredAndAFileChosen) {
  std::vector<std::string> top, inside;
  std::string status;
  // Starts as true so that the expectation below fails if the step never ran.
  bool up_at_top = true;
  EXPECT_EQ(run(false, {at(ROOT),
                        [&] {
                          top = rows();
                          status = text_of(STATUS);
                          // 209 is the browser's UP button, which has nowhere to go from the
                          // connection's root.
                          up_at_top = IsWindowEnabled(GetDlgItem(browser(), 209));
                        },
                        open_row("reports"), at("vfc://Archive/reports/"), [&] { inside = rows(); }, type("b.htm"),
                        press(IDOK)}),
            0);
  EXPECT_EQ(top, (std::vector<std::string>{"drafts", "reports", "notes.txt"}));
  // rfind from position 0 tests for a prefix, so text after the totals is allowed. The single
  // file, notes.txt, accounts for the 4 bytes; the folders add nothing.
  EXPECT_EQ(status.rfind("3 entries, 2 folders, 1 file, 4 bytes", 0), 0u) << status;
  EXPECT_FALSE(up_at_top);
  EXPECT_EQ(inside, (std::vector<std::string>{"sub", "a.htm", "b.htm"}));
  EXPECT_EQ(std::string(result.data()), "vfc://Archive/reports/b.htm");
  // A second zero follows the path's own terminator, so the result also reads as a list holding
  // one name.
  EXPECT_EQ(result[std::strlen(result.data()) + 1], '\0');
}

TEST_F(CloudServerBrowser, TheConnectionIsAPlaceAndChoosingItListsItsRoot) {
  // Start on a local folder; the connection's place takes the browser there.
  std::string local = servlet->folder.string();
  // Replaces the request SetUp made, which would start on the connection already.
  browse_cloud_test::prepare_request(&request, SERVER_CAPTION, &start, local, &result);
  std::string location;
  std::vector<std::string> listed;
  // The place is waited for separately, as the folder's listing being loaded doesn't tell that the
  // places are filled in.
  EXPECT_EQ(run(false, {at(local + "/"), posted_steps::wait_until([] { return place_row_holding("Archive Files") >= 0; }),
                        [] {
                          dc_ctrl::set_row_selection(browser(), PLACES, place_row_holding("Archive Files"));
                          notify(PLACES, 1);
                        },
                        at(ROOT),
                        [&] {
                          location = text_of(LOCATION);
                          listed = rows();
                        },
                        press(IDCANCEL)}),
            ERROR_CANCEL);
  EXPECT_EQ(location, ROOT);
  EXPECT_EQ(listed, (std::vector<std::string>{"drafts", "reports", "notes.txt"}));
}

TEST_F(CloudServerBrowser, SavingOverAFileTheServletHoldsAsksFirst) {
  browse_test::box_recorder boxes;
  // Answering No must leave the browser open: the script then types new.htm and presses OK again,
  // and that second name is the one returned.
  browse_test::next_answer() = mb::IDNO;
  EXPECT_EQ(run(true, {at(ROOT), type("notes.txt"), press(IDOK), type("new.htm"), press(IDOK)}), 0);
  // One box in all: notes.txt is asked about, new.htm, which the servlet doesn't hold, is not.
  EXPECT_EQ(boxes.ids(), (std::vector<int>{5108}));
  EXPECT_EQ(std::string(result.data()), "vfc://Archive/new.htm");
}

TEST_F(CloudServerBrowser, NewFoldersAndRenamesAreMadeOnTheServlet) {
  browse_test::box_recorder boxes;
  const std::string folder_page = "Create New Folder", rename_page = "Rename File";
  std::vector<std::string> after;
  // "drafts" exists, so the first OK brings box 5122 and the page stays open to take "fresh" on
  // the second try. The rename is started by the key notification, code 30, which carries the key
  // in place of the control's handle.
  EXPECT_EQ(run(false,
                {at(ROOT), press(NEW_FOLDER), set_page_text(folder_page, 202, "drafts"), press_page(folder_page, IDOK),
                 set_page_text(folder_page, 202, "fresh"), press_page(folder_page, IDOK), select_row("notes.txt"),
                 [] { notify(FILES, 30, F2_KEY); }, set_page_text(rename_page, 202, "Notes.txt"),
                 press_page(rename_page, IDOK), [&] { after = rows(); }, press(IDCANCEL)},
                {folder_page, rename_page}),
            ERROR_CANCEL);
  EXPECT_EQ(boxes.ids(), (std::vector<int>{5122}));
  EXPECT_TRUE(fs::is_directory(servlet->files() / "fresh"));
  EXPECT_TRUE(fs::exists(servlet->files() / "Notes.txt"));
  // The new name differs in case only, so this check needs a file system that tells the two apart.
  EXPECT_FALSE(fs::exists(servlet->files() / "notes.txt"));
  EXPECT_NE(std::find(after.begin(), after.end(), "Notes.txt"), after.end());
  EXPECT_NE(std::find(after.begin(), after.end(), "fresh"), after.end());
}

TEST_F(CloudServerBrowser, AFailedListingKeepsTheLocationAndSaysWhy) {
  browse_test::box_recorder boxes;
  std::string location;
  std::vector<std::string> listed;
  // The failure is asked for after the root has been listed, so it strikes the listing of
  // "reports". No at() follows open_row, since that location is never reached and the wait would
  // not end.
  EXPECT_EQ(run(false, {at(ROOT), [] { control("mode=fail"); }, open_row("reports"),
                        [&] {
                          location = text_of(LOCATION);
                          listed = rows();
                        },
                        press(IDCANCEL)}),
            ERROR_CANCEL);
  EXPECT_EQ(boxes.ids(), (std::vector<int>{5111}));
  EXPECT_EQ(location, ROOT);
  EXPECT_EQ(listed, (std::vector<std::string>{"drafts", "reports", "notes.txt"}));
}

TEST_F(CloudServerBrowser, ADeleteOnTheServletIsForGood) {
  browse_test::box_recorder boxes;
  const std::string page = "Delete \"notes.txt\"", results = "Messages While Deleting Items";
  std::vector<std::string> after;
  // Two pages follow the key: the question, then the messages window, which also has to be closed
  // before the rows are read.
  EXPECT_EQ(run(false,
                {at(ROOT), select_row("notes.txt"), [] { notify(FILES, 30, DELETE_KEY); }, press_page(page, IDOK),
                 press_page(results, IDOK), [&] { after = rows(); }, press(IDCANCEL)},
                {page, results}),
            ERROR_CANCEL);
  EXPECT_FALSE(fs::exists(servlet->files() / "notes.txt"));
  EXPECT_EQ(after, (std::vector<std::string>{"drafts", "reports"}));
}

// A file that can't be opened gives an empty string, which differs from every content the tests
// expect.
std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Local files pasted into a cloud folder are uploaded; one the servlet holds
// already is asked about first and, chosen "None", kept.
TEST_F(CloudServerBrowser, PastedFilesAreUploadedAndExistingOnesAskedAbout) {
  // Lies beside the served tree, so these files reach the servlet through the paste alone. a.htm
  // shares its name with a file in "reports", fresh.txt doesn't.
  const fs::path local = servlet->folder / "local";
  fs::create_directories(local);
  std::ofstream(local / "fresh.txt") << "fresh";
  std::ofstream(local / "a.htm") << "replacement";
  put_files_on_clipboard({(local / "fresh.txt").string(), (local / "a.htm").string()});
  const std::string page = "Overwrite Existing Files";
  std::string question;
  std::vector<std::string> after;
  EXPECT_EQ(run(false,
                {at(ROOT), open_row("reports"), at("vfc://Archive/reports/"), [] { notify(FILES, 30, 0x2D | 0x1000000); },
                 [&] {
                   if (HWND top = FindWindowA(nullptr, page.c_str())) {
                     char text[256] = {};
                     GetDlgItemTextA(top, 201, text, sizeof text);
                     question = text;
                   }
                 },
                 [&] {
                   // Presses the page's "None" choice. Unlike press_page, this passes the button's
                   // handle along, as a real click does; the OK that confirms the choice is a
                   // separate step.
                   if (HWND top = FindWindowA(nullptr, page.c_str()))
                     PostMessageA(top, WM_COMMAND, MAKEWPARAM(204, 0), reinterpret_cast<LPARAM>(GetDlgItem(top, 204)));
                 },
                 press_page(page, IDOK), [&] { after = rows(); }, press(IDCANCEL)},
                {page}),
            ERROR_CANCEL);
  // Counts a.htm alone, though two files were pasted.
  EXPECT_EQ(question, "1 file(s) exist at the selected destination. Select action:");
  EXPECT_EQ(contents(servlet->files() / "reports/fresh.txt"), "fresh");
  EXPECT_EQ(contents(servlet->files() / "reports/a.htm"), "text") << "None keeps the servlet's file";
  EXPECT_NE(std::find(after.begin(), after.end(), "fresh.txt"), after.end());
}

// A cloud file's properties come from the servlet's listing: its size, its
// location on the connection and no read-only or hidden mark.
TEST_F(CloudServerBrowser, ACloudFilesPropertiesAreTheServletsListing) {
  const std::string sheet = "Properties for \"a.htm\"";
  std::string size, location, attributes;
  // If the sheet isn't open, the three strings stay empty and the expectations fail.
  auto read = [&] {
    HWND top = FindWindowA(nullptr, sheet.c_str());
    // The enumeration takes a plain function, which can't capture, so the addresses of the three
    // strings travel through its LPARAM. The struct may live on the stack because EnumChildWindows
    // returns only after the last call.
    struct wanted_s {
      std::string *size, *location, *attributes;
    } wanted{&size, &location, &attributes};
    if (top)
      EnumChildWindows(
          top,
          [](HWND child, LPARAM found) -> BOOL {
            auto* out = reinterpret_cast<wanted_s*>(found);
            char text[4096] = {};
            GetWindowTextA(child, text, sizeof text);
            if (GetDlgCtrlID(child) == 205) *out->location = text;
            if (GetDlgCtrlID(child) == 206) *out->size = text;
            if (GetDlgCtrlID(child) == 207) *out->attributes = text;
            // TRUE keeps the enumeration going; the three fields may come in any order.
            return TRUE;
          },
          reinterpret_cast<LPARAM>(&wanted));
  };
  // Properties are opened by a notification from the file grid whose code is the tool's number, so
  // the row has to be selected first.
  EXPECT_EQ(run(false,
                {at(ROOT), open_row("reports"), at("vfc://Archive/reports/"), select_row("a.htm"),
                 [] { notify(FILES, FILE_TOOL_PROPERTIES); }, read, press_page(sheet, IDCANCEL), press(IDCANCEL)},
                {sheet}),
            ERROR_CANCEL);
  EXPECT_EQ(location, "vfc://Archive/reports/");
  EXPECT_EQ(size, "4 BYTES");
  EXPECT_EQ(attributes, "(none)");
}

}  // namespace
