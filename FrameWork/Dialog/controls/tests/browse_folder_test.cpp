// The folder dialog offscreen, driven by posted input under a watchdog: the
// places and folders a scope allows, a folder chosen, and the new folder
// dialog with its refused names and the Cancel button that becomes Close.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Dialog/controls/tests/browse_box_recorder.h"
#include "tests/support/posted_steps.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/user_interface.h"
#include "Platform/volumes.h"
#include "Platform/win/controls.h"
#include "Platform/win/gdi.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/tree_view.h"
#include "Platform/win/window.h"

using namespace win;
namespace fs = std::filesystem;

namespace {

constexpr char FOLDER_CAPTION[] = "Folder Test";
constexpr char NEW_FOLDER[] = "Create New Folder...";
enum : int { ID_TREE = 301, ID_NEW = 201, ID_NAME = 203 };

HWND folder_dialog() { return FindWindowA(nullptr, FOLDER_CAPTION); }
HWND new_folder_dialog() { return FindWindowA(nullptr, NEW_FOLDER); }

HWND tree_of(HWND dialog) { return GetDlgItem(dialog, ID_TREE); }

HTREEITEM next_item(HWND tree, UINT relation, HTREEITEM item = nullptr) {
  return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

std::string text_of(HWND tree, HTREEITEM item) {
  char text[512] = {};
  TVITEMA info{};
  info.mask = TVIF_TEXT;
  info.hItem = item;
  info.pszText = text;
  info.cchTextMax = sizeof text;
  SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&info));
  return text;
}

// The texts of an item's children (the places for null), in order.
std::vector<std::string> children_of(HWND dialog, HTREEITEM parent = nullptr) {
  HWND tree = tree_of(dialog);
  std::vector<std::string> out;
  for (HTREEITEM item = next_item(tree, TVGN_CHILD, parent); item; item = next_item(tree, TVGN_NEXT, item))
    out.push_back(text_of(tree, item));
  return out;
}

std::string selected_text(HWND dialog) { return text_of(tree_of(dialog), next_item(tree_of(dialog), TVGN_CARET)); }

// The children of the selected item, opened as a click on its button would.
std::vector<std::string> opened_selection(HWND dialog) {
  HTREEITEM item = next_item(tree_of(dialog), TVGN_CARET);
  SendMessageA(tree_of(dialog), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
  return children_of(dialog, item);
}

// The first item of the tree showing `text` (depth first through the items
// made so far).
HTREEITEM find_item(HWND tree, HTREEITEM parent, const std::string& text) {
  for (HTREEITEM item = next_item(tree, TVGN_CHILD, parent); item; item = next_item(tree, TVGN_NEXT, item)) {
    if (text_of(tree, item) == text) return item;
    if (HTREEITEM inside = find_item(tree, item, text)) return inside;
  }
  return nullptr;
}

// Selects the item showing `text` as a click would.
std::function<void()> select(const std::string& text) {
  return [text] {
    HWND tree = tree_of(folder_dialog());
    HTREEITEM item = find_item(tree, nullptr, text);
    EXPECT_NE(item, nullptr) << text;
    SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
  };
}
std::function<void()> press(HWND (*which)(), int id) {
  return [which, id] { PostMessageA(which(), WM_COMMAND, static_cast<WPARAM>(id), 0); };
}

// The first line a command prints.
std::string output_of(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "";
  char line[4096] = {};
  std::string out = fgets(line, sizeof line, pipe) ? line : "";
  pclose(pipe);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

class BrowseFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui_set_quiet(true);
    dialog_module::register_window_classes();
    char pattern[] = "/tmp/browse_folder_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    for (const char* name : {"data/a", "data/b", "other"}) fs::create_directories(root + "/" + name);
    browse::add_open_path_scope("");
    browse::add_save_path_scope("");
    request = std::make_unique<file_browse_s>();
    request->title = const_cast<char*>(FOLDER_CAPTION);
  }
  void TearDown() override {
    browse::add_open_path_scope("");
    browse::add_save_path_scope("");
    platform::ui_set_quiet(false);
    fs::remove_all(root);
  }
  int run(std::vector<std::function<void()>> script) {
    bool fired = false;
    file_browse_s* folder_request = request.get();
    const int result = posted_steps::run(FOLDER_CAPTION, {NEW_FOLDER, FOLDER_CAPTION}, std::move(script),
                                         [folder_request] { return browse::open_folder(folder_request); }, &fired);
    EXPECT_FALSE(fired);
    return result;
  }
  std::string root;
  std::unique_ptr<file_browse_s> request;
};

TEST_F(BrowseFolder, AFolderIsChosenInsideTheScope) {
  browse::add_open_path_scope((root + "/data").c_str());
  request->scope_mode = BROWSE_OPEN;
  std::snprintf(request->path, FB_PATH_SIZE, "%s/data/", root.c_str());
  std::vector<std::string> listed;
  std::string start;
  bool pictured = false;
  EXPECT_EQ(run({[&] {
                   start = selected_text(folder_dialog());
                   listed = opened_selection(folder_dialog());
                 },
                 select("b"),
                 [&] {
                   // A picture for a person to look at, beside the test program.
                   UpdateWindow(folder_dialog());
                   pictured = save_bitmap_png(window_surface(folder_dialog()), "folder_dialog_snapshot.png");
                 },
                 press(folder_dialog, IDOK)}),
            0);
  // The tree opens down to the folder asked for, which is selected.
  EXPECT_EQ(start, "data");
  EXPECT_EQ(listed, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(pictured);
  EXPECT_EQ(std::string(request->path), root + "/data/b");
}

// At the top only the places on the way to the scope folder show: the
// volume holding it, no Desktop outside it, no network.
TEST_F(BrowseFolder, ThePlacesAScopeAllows) {
  browse::add_open_path_scope((root + "/data").c_str());
  request->scope_mode = BROWSE_OPEN;
  std::vector<std::string> places, inside;
  EXPECT_EQ(run({[&] { places = children_of(folder_dialog()); }, press(folder_dialog, IDCANCEL)}), ERROR_CANCEL);
  platform::volume_info holder;
  ASSERT_TRUE(platform::volume_find(root.c_str(), &holder));
  EXPECT_NE(std::find_if(places.begin(), places.end(),
                         [&](const std::string& row) { return row.rfind(holder.mount_point, 0) == 0; }),
            places.end());
  EXPECT_EQ(std::find(places.begin(), places.end(), "Network Neighborhood"), places.end());
  EXPECT_EQ(std::find(places.begin(), places.end(), "Desktop"), places.end());
  // Inside a folder holding the scope folder, its other folders are hidden.
  std::snprintf(request->path, FB_PATH_SIZE, "%s", root.c_str());
  EXPECT_EQ(run({[&] { inside = opened_selection(folder_dialog()); }, press(folder_dialog, IDCANCEL)}), ERROR_CANCEL);
  EXPECT_EQ(inside, (std::vector<std::string>{"data"}));
  // With no scope the network place shows, and it cannot be chosen.
  browse::add_open_path_scope("");
  request->path[0] = 0;
  bool ok_enabled = true;
  EXPECT_EQ(run({select("Network Neighborhood"),
                 [&] { ok_enabled = IsWindowEnabled(GetDlgItem(folder_dialog(), IDOK)); },
                 press(folder_dialog, IDCANCEL)}),
            ERROR_CANCEL);
  EXPECT_FALSE(ok_enabled);
}

TEST_F(BrowseFolder, ANewFolderRefusesBadNamesThenIsMade) {
  browse_test::box_recorder boxes;
  std::snprintf(request->path, FB_PATH_SIZE, "%s/data/", root.c_str());
  char cancel_text[32] = {};
  const auto name = [](const char* text) {
    return [text] { SetDlgItemTextA(new_folder_dialog(), ID_NAME, text); };
  };
  EXPECT_EQ(run({[] { opened_selection(folder_dialog()); }, select("a"), press(folder_dialog, ID_NEW), name("x:y"), press(new_folder_dialog, IDOK), name(""),
                 press(new_folder_dialog, IDOK), name("made"), press(new_folder_dialog, IDOK),
                 [&] { GetDlgItemTextA(folder_dialog(), IDCANCEL, cancel_text, sizeof cancel_text); },
                 press(folder_dialog, IDOK)}),
            0);
  EXPECT_EQ(boxes.ids(), (std::vector<int>{5066, 5067}));
  EXPECT_TRUE(fs::is_directory(root + "/data/a/made"));
  EXPECT_STREQ(cancel_text, "Close");
  EXPECT_EQ(std::string(request->path), root + "/data/a/made");
}

// The places against the system's own tools: the documents folder is the
// one xdg-user-dir names, and every drive is a mount findmnt lists.
TEST_F(BrowseFolder, ThePlacesAreTheSystemsOwn) {
  const std::string documents = output_of("xdg-user-dir DOCUMENTS 2>/dev/null");
  if (documents.empty()) GTEST_SKIP() << "xdg-user-dir is not installed";
  std::vector<std::string> places;
  EXPECT_EQ(run({[&] { places = children_of(folder_dialog()); }, select("My Documents"), press(folder_dialog, IDOK)}), 0);
  EXPECT_EQ(std::string(request->path), documents);
  std::string targets = "\n";
  FILE* pipe = popen("findmnt -rn -o TARGET 2>/dev/null", "r");
  ASSERT_NE(pipe, nullptr);
  char line[4096];
  while (fgets(line, sizeof line, pipe)) targets += line;
  pclose(pipe);
  int drives = 0;
  for (const auto& row : places) {
    if (row.empty() || row[0] != '/') continue;
    ++drives;
    const std::string mount = row.substr(0, row.find(" ("));
    EXPECT_NE(targets.find("\n" + mount + "\n"), std::string::npos) << mount;
  }
  EXPECT_GT(drives, 0);
  EXPECT_EQ(places.back(), "Network Neighborhood");
}

// A path is found component by component, a name that differs only in case
// standing in for one that is not there; a double click chooses as OK does.
TEST_F(BrowseFolder, APathIsOpenedWithoutRegardToCaseAndADoubleClickChooses) {
  std::snprintf(request->path, FB_PATH_SIZE, "%s/DATA/B", root.c_str());
  std::string start;
  EXPECT_EQ(run({[&] { start = selected_text(folder_dialog()); },
                 [] {
                   HWND tree = tree_of(folder_dialog());
                   RECT label{};
                   HTREEITEM item = next_item(tree, TVGN_CARET);
                   std::memcpy(&label, &item, sizeof item);
                   SendMessageA(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&label));
                   PostMessageA(tree, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(label.left + 2, label.top + 2));
                 }}),
            0);
  EXPECT_EQ(start, "b");
  EXPECT_EQ(std::string(request->path), root + "/data/b");
}

// A folder that can no longer be listed when it is opened keeps its node,
// without children, and cannot be chosen.
TEST_F(BrowseFolder, AFolderThatCannotBeListedCannotBeChosen) {
  fs::create_directories(root + "/data/gone/inner");
  std::snprintf(request->path, FB_PATH_SIZE, "%s/data/", root.c_str());
  std::vector<std::string> inside;
  bool ok_enabled = true;
  int image = 0;
  EXPECT_EQ(run({[&] {
                   opened_selection(folder_dialog());
                   fs::remove_all(root + "/data/gone");
                 },
                 select("gone"),
                 [&] {
                   HWND tree = tree_of(folder_dialog());
                   HTREEITEM gone = next_item(tree, TVGN_CARET);
                   inside = opened_selection(folder_dialog());
                   TVITEMA info{};
                   info.mask = TVIF_IMAGE;
                   info.hItem = gone;
                   SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&info));
                   image = info.iImage;
                   // Chosen again now that it is known to be unreadable.
                   SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(next_item(tree, TVGN_PARENT, gone)));
                   SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(gone));
                   ok_enabled = IsWindowEnabled(GetDlgItem(folder_dialog(), IDOK));
                 },
                 press(folder_dialog, IDCANCEL)}),
            ERROR_CANCEL);
  EXPECT_TRUE(inside.empty());
  EXPECT_EQ(image, 16);
  EXPECT_FALSE(ok_enabled);
}

// Labels come from a thread of their own; F5 fills the list again while
// some are still being read, and no row gets a label of another drive.

bool slow_label(const char* mount_point, std::string* label) {
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  *label = std::string("label of ") + mount_point;
  return true;
}

TEST_F(BrowseFolder, LabelsArriveLaterAndARefillNeverMislabels) {
  platform::volume_set_mount_table(
      "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
      "30 22 0:40 / /mnt/ram rw - tmpfs tmpfs rw\n"
      "31 22 0:41 / /mnt/usb rw - vfat /dev/sdb1 rw\n"
      "32 22 0:42 / /mnt/share rw - cifs //srv/docs rw\n");
  browse::set_volume_label_reader(slow_label);
  std::vector<std::string> first, last;
  auto f5 = [] { PostMessageA(GetDlgItem(folder_dialog(), ID_TREE), WM_KEYDOWN, 0x74, 0); };
  std::vector<std::function<void()>> script = {[&] { first = children_of(folder_dialog()); }, f5, [] {}, f5};
  for (int i = 0; i < 16; ++i) script.push_back([] {});
  script.push_back([&] { last = children_of(folder_dialog()); });
  script.push_back(press(folder_dialog, IDCANCEL));
  EXPECT_EQ(run(script), ERROR_CANCEL);
  browse::set_volume_label_reader(nullptr);
  platform::volume_set_mount_table(nullptr);
  std::vector<std::string> drives_first, drives_last;
  for (const auto& row : first)
    if (!row.empty() && row[0] == '/') drives_first.push_back(row);
  for (const auto& row : last)
    if (!row.empty() && row[0] == '/') drives_last.push_back(row);
  std::sort(drives_first.begin(), drives_first.end());
  std::sort(drives_last.begin(), drives_last.end());
  // At once: bare mounts, the share with its source.
  EXPECT_EQ(drives_first, (std::vector<std::string>{"/", "/mnt/ram", "/mnt/share (//srv/docs)", "/mnt/usb"}));
  // Later: each drive with its own label, once.
  EXPECT_EQ(drives_last, (std::vector<std::string>{"/ (label of /)", "/mnt/ram (label of /mnt/ram)",
                                                   "/mnt/share (//srv/docs)", "/mnt/usb (label of /mnt/usb)"}));
}

}  // namespace
