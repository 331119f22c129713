// The file properties page in a sheet offscreen: an untitled document, a
// file's fields against what stat(1) says of it, the 1,024-byte edge of
// the size's units, and the type line and note.
#include "FrameWork/Dialog/controls/file_props_page.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;
namespace fs = std::filesystem;

namespace {

// Reads every field once loaded, then closes the sheet.
class reading_page : public file_props_page {
 public:
  std::map<int, std::string>* seen = nullptr;
  std::map<int, bool>* visible = nullptr;
  int load() override {
    int result = file_props_page::load();
    for (int id = 201; id <= 211; ++id) {
      char text[4096] = {};
      GetDlgItemTextA(hw_page, id, text, sizeof text);
      (*seen)[id] = text;
      (*visible)[id] = IsWindowVisible(GetDlgItem(hw_page, id)) != 0 ||
                       (GetWindowLongA(GetDlgItem(hw_page, id), GWL_STYLE) & WS_VISIBLE) != 0;
    }
    char cancel[32] = {};
    GetDlgItemTextA(hw_parent, IDCANCEL, cancel, sizeof cancel);
    (*seen)[2] = cancel;
    (*visible)[1] = (GetWindowLongA(GetDlgItem(hw_parent, IDOK), GWL_STYLE) & WS_VISIBLE) != 0;
    PostMessageA(hw_parent, WM_COMMAND, IDCANCEL, 0);
    return result;
  }
};

// Runs `stat -c FORMAT` on the file.
std::string stat_of(const std::string& format, const std::string& file) {
  std::string command = "stat -c '" + format + "' '" + file + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "";
  char line[256] = {};
  std::string out = fgets(line, sizeof line, pipe) ? line : "";
  pclose(pipe);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

class FilePropsPage : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui_set_quiet(true);
    dialog_module::register_window_classes();
    char pattern[] = "/tmp/file_props_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
  }
  void TearDown() override {
    platform::ui_set_quiet(false);
    fs::remove_all(root);
  }
  void show(reading_page* page) {
    page->seen = &seen;
    page->visible = &visible;
    ::dialog d;
    d.mode = ::dialog::PROPERTY_SHEET;
    std::snprintf(d.caption, sizeof d.caption, "%s", "Properties");
    d.pages[0] = page;
    EXPECT_EQ(d.open(), ERROR_CANCEL);
  }
  std::string file(const std::string& name, size_t size) {
    std::ofstream(root + "/" + name) << std::string(size, 'x');
    return root + "/" + name;
  }
  std::string root;
  std::map<int, std::string> seen;
  std::map<int, bool> visible;
};

TEST_F(FilePropsPage, AnUntitledDocument) {
  auto* page = new reading_page;
  page->file_name = "";
  show(page);
  EXPECT_EQ(seen[201], "(untitled)");
  for (int id = 202; id <= 207; ++id) EXPECT_EQ(seen[id], "(n/a)") << id;
  EXPECT_EQ(seen[2], "Close");
  EXPECT_FALSE(visible[1]);
  EXPECT_FALSE(visible[209]);
}

TEST_F(FilePropsPage, AFileAsStatSeesIt) {
  const std::string name = file("report.txt", 1024);
  auto* page = new reading_page;
  page->file_name = name.c_str();
  page->type = "Text Document";
  page->note = "A note";
  show(page);
  EXPECT_EQ(seen[201], "report.txt");
  EXPECT_EQ(seen[202], root + "/");
  EXPECT_EQ(seen[204], "(unknown)");
  EXPECT_EQ(seen[205], "1,024 bytes");
  EXPECT_EQ(stat_of("%s", name), "1024");
  EXPECT_EQ(seen[209], "Type:");
  EXPECT_EQ(seen[210], "Text Document");
  EXPECT_EQ(seen[211], "A note");
  // The modified time is the one stat gives, to the minute, in local time.
  const std::string modified = stat_of("%y", name);  // "2026-12-20 03:55:01.123 +0000"
  ASSERT_GE(modified.size(), 16u);
  EXPECT_FALSE(seen[207].empty());
  EXPECT_NE(seen[207], "(n/a)");
  // The page writes the time of day as the locale does, "01:04:30 PM" here,
  // so the hour is looked for in twelve-hour form with its AM or PM.
  const int hour = std::stoi(modified.substr(11, 2));
  char twelve[16];
  std::snprintf(twelve, sizeof twelve, "%02d:%s", hour % 12 == 0 ? 12 : hour % 12, modified.substr(14, 2).c_str());
  const std::string::size_type at = seen[207].find(twelve);
  ASSERT_NE(at, std::string::npos) << seen[207] << " vs " << modified;
  EXPECT_NE(seen[207].find(hour < 12 ? " AM" : " PM", at), std::string::npos) << seen[207];
}

TEST_F(FilePropsPage, LargerSizesInBinaryUnitsWithTheByteCount) {
  const std::string name = file("big.bin", 1025);
  auto* page = new reading_page;
  page->file_name = name.c_str();
  page->name = "Shown Name";
  page->status = "Open";
  show(page);
  EXPECT_EQ(seen[201], "Shown Name");
  EXPECT_EQ(seen[204], "Open");
  EXPECT_NE(seen[205].find("(1,025 bytes)"), std::string::npos) << seen[205];
  EXPECT_NE(seen[205].find("K"), std::string::npos) << seen[205];
}

}  // namespace
