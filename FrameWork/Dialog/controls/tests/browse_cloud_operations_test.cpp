// The cloud browser's file operations offscreen on real files, driven by
// posted input under a watchdog: delete to the Trash and for good (with the
// read-only and hidden boxes), rename, new folder, properties, copy path,
// and paste with the overwrite question.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Dialog/controls/browse_cloud.h"
#include "FrameWork/Dialog/controls/browse_cloud_pages.h"
#include "FrameWork/Dialog/controls/tests/browse_box_recorder.h"
#include "FrameWork/Dialog/controls/tests/browse_cloud_shared.h"
#include "tests/support/posted_steps.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/unicode.h"
#include "Platform/user_interface.h"
#include "Platform/win/clipboard.h"
#include "Platform/win/controls.h"
#include "Platform/win/gdi.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;
namespace fs = std::filesystem;

namespace {

// Opens the cloud browser on a temporary folder tree, plays a script into it and checks the disk,
// the Trash and the clipboard. The browser call returns only when the dialog closes, so a test
// first builds its script from small closures, and run plays them while that call is under way.
// The closures look up windows and rows when they run, because pages and rows may not exist when
// the script is built. run adds a final Cancel, so each session ends with ERROR_CANCEL. The
// fixture changes process-wide settings that TearDown has to put back.
constexpr char OPERATIONS_CAPTION[] = "Cloud Operations";
constexpr char RESULTS[] = "Messages While Deleting Items";
constexpr int KEY = 30;

using browse_cloud_test::FILES;
using browse_cloud_test::NEW_FOLDER;
using browse_cloud_test::F2_KEY;
using browse_cloud_test::DELETE_KEY;
using browse_cloud_test::browser;
using browse_cloud_test::row_of;
using browse_cloud_test::rows;

// A notification of the file grid.
void notify_files(int code, LPARAM value = 0) {
  PostMessageA(browser(), WM_COMMAND, MAKEWPARAM(FILES, code),
               value ? value : reinterpret_cast<LPARAM>(GetDlgItem(browser(), FILES)));
}

std::function<void()> select_rows(std::vector<std::string> names) {
  // The names are captured by value because the closure runs after the arguments are gone. Rows
  // are looked up only then, as earlier steps may have moved them.
  return [names] {
    if (names.size() == 1) {
      dc_ctrl::set_row_selection(browser(), FILES, row_of(names[0]));
    } else {
      // Several rows are marked one by one, which the tests use only with VFC_MULTIPLE in the
      // request.
      for (const std::string& name : names) dc_ctrl::set_row_multiselect_state(browser(), FILES, row_of(name), 1);
    }
    notify_files(1);
  };
}
std::function<void()> key(LPARAM code) {
  // A key reaches the browser as one notification code, KEY, with the key itself in the LPARAM.
  return [code] { notify_files(KEY, code); };
}
std::function<void()> command(int id) {
  return [id] { notify_files(id); };
}

// The control `id` anywhere below a top-level window.
HWND find_control(HWND top, int id) {
  // GetDlgItem sees direct children only, while a control on a property page lies deeper.
  // EnumChildWindows goes through all descendants, and returning FALSE ends the search at the
  // first match.
  struct search {
    int id;
    HWND found;
  } s{id, nullptr};
  EnumChildWindows(
      top,
      [](HWND child, LPARAM lparam) -> BOOL {
        auto* s = reinterpret_cast<search*>(lparam);
        if (GetDlgCtrlID(child) == s->id) {
          s->found = child;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&s));
  return s.found;
}

std::function<void()> click(std::string caption, int id) {
  return [caption, id] {
    HWND top = FindWindowA(nullptr, caption.c_str());
    HWND control = top ? find_control(top, id) : nullptr;
    // The command goes to the control's own parent, which may be a page inside the window, with
    // the control as its sender. press below posts to the top window instead, as its OK and Cancel
    // need. When the window is not there both do nothing, and the checks after the run show it.
    if (control) PostMessageA(GetParent(control), WM_COMMAND, MAKEWPARAM(id, 0), reinterpret_cast<LPARAM>(control));
  };
}
std::function<void()> press(std::string caption, int id) {
  return [caption, id] {
    if (HWND top = FindWindowA(nullptr, caption.c_str())) PostMessageA(top, WM_COMMAND, static_cast<WPARAM>(id), 0);
  };
}
std::function<void()> set_text(std::string caption, int id, std::string text) {
  return [caption, id, text] {
    HWND top = FindWindowA(nullptr, caption.c_str());
    if (HWND control = top ? find_control(top, id) : nullptr) SetWindowTextA(control, text.c_str());
  };
}
std::function<void()> check(std::string caption, int id) {
  return [caption, id] {
    HWND top = FindWindowA(nullptr, caption.c_str());
    // BM_SETCHECK sets the mark without a click notification, so the page sees the new state only
    // when it reads the box.
    if (HWND control = top ? find_control(top, id) : nullptr) SendMessageA(control, BM_SETCHECK, BST_CHECKED, 0);
  };
}

int check_state(const std::string& caption, int id) {
  HWND top = FindWindowA(nullptr, caption.c_str());
  HWND control = top ? find_control(top, id) : nullptr;
  // -1 stands for a control that was not found and cannot be taken for a check state, which is 0,
  // 1 or 2.
  return control ? static_cast<int>(SendMessageA(control, BM_GETCHECK, 0, 0)) : -1;
}

bool enabled(const std::string& caption, int id) {
  HWND top = FindWindowA(nullptr, caption.c_str());
  HWND control = top ? find_control(top, id) : nullptr;
  // False covers a control that was not found as well as a disabled one.
  return control && IsWindowEnabled(control);
}

std::set<std::string> names_in(const std::string& folder) {
  std::set<std::string> out;
  // The iterator throws on a folder that does not exist; here that case counts as empty. Otherwise
  // the set holds files and folders at any depth, named relative to the folder.
  if (!fs::exists(folder)) return out;
  for (const auto& item : fs::recursive_directory_iterator(folder))
    out.insert(fs::relative(item.path(), folder).string());
  return out;
}

std::string clipboard_text() {
  std::string out;
  if (!OpenClipboard(nullptr)) return out;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    const auto* wide = static_cast<const char16_t*>(GlobalLock(data));
    char text[8192] = {};
    if (wide) unicode::unicode_to_utf_8(wide, text, sizeof text, 0);
    GlobalUnlock(data);
    // The text is copied before the clipboard closes, because the data handle belongs to the
    // clipboard and not to the reader.
    out = text;
  }
  CloseClipboard();
  return out;
}

using browse_cloud_test::put_files_on_clipboard;

void set_modified(const std::string& path, int seconds_ago) {
  const auto when = fs::file_time_type::clock::now() - std::chrono::seconds(seconds_ago);
  fs::last_write_time(path, when);
}

// Each test gets its own tree below base: files is the folder browsed, share takes the place of
// the user's data folder with its Trash, and other holds the sources for pasting.
class CloudOperations : public ::testing::Test {
 protected:
  void SetUp() override {
    browse_cloud_test::caption() = OPERATIONS_CAPTION;
    // The last argument 0 keeps a platform already chosen in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui_set_quiet(true);
    dialog_module::register_window_classes();
    // mkdtemp writes the name it made into this array, so it cannot be a constant.
    char pattern[] = "/tmp/browse_cloud_ops_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    base = pattern;
    root = base + "/files";
    for (const char* name : {"files/a/inner", "files/box/sub", "files/c", "share/Trash", "other"})
      fs::create_directories(base + "/" + name);
    for (const char* name : {"one.txt", "two.txt", "a/deep.txt", "a/inner/x.txt", "box/plain.txt", "box/.secret",
                             "box/locked.txt", "box/sub/y.txt"})
      std::ofstream(root + "/" + name) << "text";
    // Mode 0444 has no write bit, which is what makes the file read-only for the delete page.
    chmod((root + "/box/locked.txt").c_str(), 0444);
    const char* data = getenv("XDG_DATA_HOME");
    kept_data = data ? data : "";
    // Set before any dialog opens, so that recycling lands in this tree and not in the user's own
    // Trash.
    setenv("XDG_DATA_HOME", (base + "/share").c_str(), 1);
    kept_ini = browse_cloud_test::use_settings_file(base + "/app.ini");
    browse::add_open_path_scope("");
    // The request is prepared with the addresses of start and result, so both are members and live
    // as long as it does.
    browse_cloud_test::prepare_request(&request, OPERATIONS_CAPTION, &start, root, &result);
  }
  void TearDown() override {
    browse_cloud_test::restore_settings_file(kept_ini);
    // An unset variable was kept as empty text, so empty means unset again.
    if (kept_data.empty()) unsetenv("XDG_DATA_HOME");
    else setenv("XDG_DATA_HOME", kept_data.c_str(), 1);
    platform::ui_set_quiet(false);
    // The file may be gone after a delete test, so the outcome of this call is not looked at.
    chmod((root + "/box/locked.txt").c_str(), 0644);
    fs::remove_all(base);
  }
  // Recycling needs the Trash folder; without it deletes are for good.
  void no_trash() { fs::remove_all(base + "/share/Trash"); }
  // Both lists are taken by value because run adds to them: the browser's caption and the closing
  // Cancel.
  void run(std::vector<std::string> windows, std::vector<std::function<void()>> script) {
    bool fired = false;
    windows.push_back(OPERATIONS_CAPTION);
    script.push_back([] { PostMessageA(browser(), WM_COMMAND, IDCANCEL, 0); });
    vfc_browse_s* r = &request;
    const int code = posted_steps::run(OPERATIONS_CAPTION, windows, std::move(script),
                                       [r] {
                                         vfc_tools tools;
                                         return tools.browse_open_file(r);
                                       },
                                       &fired);
    // The Cancel ends the browser only after the file operations are done, so this code says
    // nothing about whether they worked; each test checks the disk for that.
    EXPECT_EQ(code, ERROR_CANCEL);
    EXPECT_FALSE(fired);
  }
  std::string base, root, start, kept_data, kept_ini;
  std::vector<char> result;
  vfc_browse_s request{};
};

TEST_F(CloudOperations, AFolderGoesToTheTrashWhole) {
  const std::string page = "Delete \"a\" and Its Contents";
  std::vector<std::string> after;
  bool pictured = false;
  run({page, RESULTS}, {select_rows({"a"}), key(DELETE_KEY),
                        [&] {
                          HWND question = FindWindowA(nullptr, page.c_str());
                          // The page is painted now, as the snapshot reads its surface straight
                          // afterwards.
                          UpdateWindow(question);
                          pictured = save_bitmap_png(window_surface(question), "cloud_delete_snapshot.png");
                        },
                        press(page, IDOK), press(RESULTS, IDOK), [&] { after = rows(); }});
  EXPECT_TRUE(pictured);
  EXPECT_FALSE(fs::exists(root + "/a"));
  // A Trash folder keeps the items under files and one .trashinfo for each item recycled. The
  // folder moved as a whole, so its contents have no entries of their own.
  EXPECT_EQ(names_in(base + "/share/Trash/files"),
            (std::set<std::string>{"a", "a/deep.txt", "a/inner", "a/inner/x.txt"}));
  EXPECT_EQ(names_in(base + "/share/Trash/info"), (std::set<std::string>{"a.trashinfo"}));
  EXPECT_EQ(row_of("a"), -1);
  // These names were read while the browser was still open, so they show that the list was
  // refreshed after the delete.
  EXPECT_EQ(after, (std::vector<std::string>{"box", "c", "one.txt", "two.txt"}));
}

TEST_F(CloudOperations, APermanentDeleteKeepsWhatItsBoxesDoNotLetGo) {
  no_trash();
  struct delete_case {
    bool read_only, hidden;
    std::set<std::string> left;  // of the folder "box"
  };
  // A folder stays as long as something in it stays, so "box" is gone only when both boxes are
  // ticked. plain.txt and sub go in all four cases.
  const delete_case cases[] = {
      {false, false, {"box", "box/.secret", "box/locked.txt"}},
      {false, true, {"box", "box/locked.txt"}},
      {true, false, {"box", "box/.secret"}},
      {true, true, {}},
  };
  const std::string page = "Delete \"box\" and Its Contents";
  for (const delete_case& c : cases) {
    fs::create_directories(root + "/box/sub");
    // Files kept by the round before are skipped: opening a read-only file for writing would
    // normally fail.
    for (const char* name : {"box/plain.txt", "box/.secret", "box/locked.txt", "box/sub/y.txt"})
      if (!fs::exists(root + "/" + name)) std::ofstream(root + "/" + name) << "text";
    chmod((root + "/box/locked.txt").c_str(), 0444);
    bool boxes_enabled = false;
    // The state of the two boxes has to be read while the page is open, so it is a step of the
    // script and not a check after the run.
    std::vector<std::function<void()>> script = {select_rows({"box"}), key(DELETE_KEY),
                                                  [&] { boxes_enabled = enabled(page, 207) && enabled(page, 208); }};
    // 207 lets read-only files go and 208 hidden ones; a box left alone keeps its kind.
    if (c.read_only) script.push_back(check(page, 207));
    if (c.hidden) script.push_back(check(page, 208));
    script.push_back(press(page, IDOK));
    script.push_back(press(RESULTS, IDOK));
    run({page, RESULTS}, script);
    EXPECT_TRUE(boxes_enabled);
    std::set<std::string> left;
    for (const std::string& name : names_in(root))
      if (name.rfind("box", 0) == 0) left.insert(name);
    EXPECT_EQ(left, c.left) << c.read_only << c.hidden;
    // Without a Trash folder none may be made on the way: the items are deleted, not recycled.
    EXPECT_TRUE(names_in(base + "/share").empty());
  }
}

TEST_F(CloudOperations, TheDeleteBoxesAreOffWithoutReadOnlyOrHiddenFiles) {
  const std::string page = "Delete \"one.txt\"";
  // Both start as true, so the test fails if the step that reads them never runs.
  bool read_only_box = true, hidden_box = true;
  run({page, RESULTS}, {select_rows({"one.txt"}), key(DELETE_KEY),
                        [&] {
                          read_only_box = enabled(page, 207);
                          hidden_box = enabled(page, 208);
                        },
                        press(page, IDCANCEL)});
  EXPECT_FALSE(read_only_box);
  EXPECT_FALSE(hidden_box);
  EXPECT_TRUE(fs::exists(root + "/one.txt"));
}

TEST_F(CloudOperations, RenameRefusesTakenAndUnchangedNamesAndAllowsAnotherCase) {
  // Answers each message box with OK and notes its id. It has to be in place before run, or the
  // first refusal would leave a box waiting.
  browse_test::box_recorder boxes;
  std::string row_text;
  run({"Rename File"}, {select_rows({"one.txt"}), key(F2_KEY), set_text("Rename File", 202, "two.txt"),
                        press("Rename File", IDOK), set_text("Rename File", 202, "one.txt"),
                        press("Rename File", IDOK), set_text("Rename File", 202, "One.TXT"),
                        press("Rename File", IDOK), [&] { row_text = rows()[static_cast<size_t>(row_of("One.TXT"))]; }});
  // The page stays open after each refusal, so one session tries three names: "two.txt" is taken
  // (5116), "one.txt" is unchanged (5115), and "One.TXT" goes through.
  EXPECT_EQ(boxes.ids(), (std::vector<int>{5116, 5115}));
  ASSERT_GE(browse_test::shown().size(), 1u);
  EXPECT_NE(browse_test::shown()[0].text.find("an item already has that name"), std::string::npos);
  EXPECT_TRUE(fs::exists(root + "/One.TXT"));
  // Together with the check before it, this tells a real rename from a copy under the new name.
  EXPECT_FALSE(fs::exists(root + "/one.txt"));
  EXPECT_EQ(row_text, "One.TXT");
}

TEST_F(CloudOperations, NewFolderRefusesBadAndTakenNames) {
  browse_test::box_recorder boxes;
  const std::string page = "Create New Folder";
  int selected = -2;
  run({page}, {[] { PostMessageA(browser(), WM_COMMAND, NEW_FOLDER, 0); }, set_text(page, 202, "x:y"),
               press(page, IDOK), set_text(page, 202, "c"), press(page, IDOK), set_text(page, 202, "fresh"),
               press(page, IDOK), [&] { selected = dc_ctrl::get_row_selection(browser(), FILES) - row_of("fresh"); }});
  // "x:y" gives 5121 for its colon and "c" gives 5122 because that folder exists; "fresh" raises
  // no box.
  EXPECT_EQ(boxes.ids(), (std::vector<int>{5121, 5122}));
  EXPECT_TRUE(fs::is_directory(root + "/fresh"));
  // The difference is 0 when the selected row is that of the new folder.
  EXPECT_EQ(selected, 0);
}

TEST_F(CloudOperations, CopyPathPutsOneQuotedPathOnTheClipboard) {
  browse_test::box_recorder boxes;
  run({}, {select_rows({"two.txt"}), command(FILE_COPY_PATH)});
  EXPECT_EQ(clipboard_text(), "\"" + root + "/two.txt\"");
  // Selecting two rows needs this flag, and it must be in the request before the browser opens.
  request.vfc_flags = VFC_MULTIPLE;
  run({}, {select_rows({"one.txt", "two.txt"}), command(FILE_COPY_PATH)});
  // Only the second run shows a box: copying a path works for a single file.
  EXPECT_EQ(boxes.ids(), (std::vector<int>{5117}));
}

TEST_F(CloudOperations, PropertiesCycleTheReadOnlyBoxAndWriteItBack) {
  request.vfc_flags = VFC_MULTIPLE;
  // One read-only file and one writable file give the sheet's box its third, undecided state.
  chmod((root + "/one.txt").c_str(), 0444);
  const std::string sheet = "Properties for 2 Files";
  std::vector<int> states;
  auto state = [&] { states.push_back(check_state(sheet, 208)); };
  run({sheet}, {select_rows({"one.txt", "two.txt"}), command(FILE_TOOL_PROPERTIES), state, click(sheet, 208), state,
                click(sheet, 208), state, click(sheet, 208), state, click(sheet, 208), state, press(sheet, IDOK)});
  // Each click moves on from undecided to unchecked, checked and undecided again. Four clicks end
  // at unchecked, and OK then gives one.txt its write permission back.
  EXPECT_EQ(states, (std::vector<int>{BST_INDETERMINATE, BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE,
                                      BST_UNCHECKED}));
  struct stat info {};
  ASSERT_EQ(stat((root + "/one.txt").c_str(), &info), 0);
  EXPECT_NE(info.st_mode & S_IWUSR, 0u);
  // With a second argument other than the undecided state the cycle has two states only: checked
  // goes straight back to unchecked.
  EXPECT_EQ(vfc_props_page::next_state(BST_UNCHECKED, BST_CHECKED), BST_CHECKED);
  EXPECT_EQ(vfc_props_page::next_state(BST_CHECKED, BST_UNCHECKED), BST_UNCHECKED);
}

TEST_F(CloudOperations, PasteAsksAboutExistingFilesAndKeepsNewerOnes) {
  struct paste_case {
    const char* what;
    int action;  // 0 the default, else the box pressed
    bool older_replaced, newer_replaced;
  };
  const paste_case cases[] = {
      {"default", 0, true, false},
      {"none", 204, false, false},
      {"all", 202, true, true},
  };
  const std::string page = "Overwrite Existing Files";
  for (const paste_case& c : cases) {
    // Each round writes all files anew, since the paste of the round before may have replaced
    // them.
    std::ofstream(base + "/other/one.txt") << "new one";
    std::ofstream(base + "/other/two.txt") << "new two";
    std::ofstream(base + "/other/three.txt") << "three";
    std::ofstream(root + "/one.txt") << "text";
    std::ofstream(root + "/two.txt") << "text";
    fs::remove(root + "/three.txt");
    // An hour's distance sets the order of the two times beyond doubt. one.txt is newer in the
    // clipboard's copy and two.txt is newer in the browsed folder, so the default choice replaces
    // only the first.
    set_modified(root + "/one.txt", 3600);       // older than the pasted copy
    set_modified(base + "/other/two.txt", 3600);  // the pasted copy is older
    put_files_on_clipboard({base + "/other/one.txt", base + "/other/two.txt", base + "/other/three.txt"});
    std::string question;
    std::vector<std::string> first_cells;
    std::vector<std::function<void()>> script = {
        key(0x2D | 0x1000000),
        [&] {
          HWND top = FindWindowA(nullptr, page.c_str());
          char text[256] = {};
          if (top) GetDlgItemTextA(top, 201, text, sizeof text);
          question = text;
          // Column 0 holds the overwrite mark and column 1 the name, which are joined as
          // "one.txt=1". Without the page the loop does not start and the list stays empty.
          for (int row = 0; top && row < dc_ctrl::get_row_count(top, 205); ++row) {
            char name[256] = {}, flag[8] = {};
            dc_ctrl::get_cell_text(top, 205, row, 0, flag);
            dc_ctrl::get_cell_text(top, 205, row, 1, name);
            first_cells.push_back(std::string(name) + "=" + flag);
          }
        }};
    // Action 0 presses nothing, so the marks the page starts with decide.
    if (c.action) script.push_back(click(page, c.action));
    script.push_back(press(page, IDOK));
    run({page}, script);
    auto text_of = [](const std::string& path) {
      std::ifstream in(path);
      return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    // three.txt was removed from the target beforehand, so only two of the three pasted files are
    // in question.
    EXPECT_EQ(question, "2 file(s) exist at the selected destination. Select action:") << c.what;
    // The page opens with the older target marked for overwriting and the newer one not, whatever
    // is pressed afterwards.
    EXPECT_EQ(first_cells, (std::vector<std::string>{"one.txt=1", "two.txt=0"})) << c.what;
    EXPECT_EQ(text_of(root + "/one.txt"), c.older_replaced ? "new one" : "text") << c.what;
    EXPECT_EQ(text_of(root + "/two.txt"), c.newer_replaced ? "new two" : "text") << c.what;
    // A file with no counterpart is copied under each choice, even when none is to be overwritten.
    EXPECT_EQ(text_of(root + "/three.txt"), "three") << c.what;
  }
}

}  // namespace
