// The FTP browser against pyftpdlib on 127.0.0.1: the root and folder
// listings with their counts, the details of an entry, moving down and up,
// and a refused log-in that answers before any dialog.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/data_control_types.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/tests/ftp_test_server.h"
#include "FrameWork/Tools/ftp/ftp_tools.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/modal_steps.h"
#include "Platform/win/window.h"

namespace {

namespace fs = std::filesystem;

// What the page showed at one moment.
struct ftp_view_s {
  std::string folder, status;
  std::vector<std::string> names;  // the first column, icon escape removed
};

std::string ftp_page_text(HWND page, int id) {
  char text[8192] = "";
  win::GetDlgItemTextA(page, id, text, sizeof text);
  return text;
}

std::string ftp_without_icon(std::string cell) {
  if (!cell.empty() && cell[0] == '\x01') {
    const size_t end = cell.find('\x01', 1);
    if (end != std::string::npos) cell.erase(0, end + 1);
  }
  return cell;
}

ftp_view_s ftp_view(HWND page) {
  ftp_view_s v;
  v.folder = ftp_page_text(page, 201);
  v.status = ftp_page_text(page, 203);
  const int rows = dc_ctrl::get_row_count(page, 202);
  for (int row = 0; row < rows; ++row) {
    char cell[4096] = "";
    dc_ctrl::get_cell_text(page, 202, row, 0, cell);
    v.names.push_back(ftp_without_icon(cell));
  }
  return v;
}

int ftp_row_named(HWND page, const std::string& name) {
  const ftp_view_s v = ftp_view(page);
  for (size_t i = 0; i < v.names.size(); ++i)
    if (v.names[i] == name) return static_cast<int>(i);
  return -1;
}

void ftp_grid_event(HWND page, int row, int code) {
  dc_ctrl::set_row_selection(page, 202, row);
  win::SendMessageA(page, win::WM_COMMAND, (static_cast<WPARAM>(code) << 16) | 202,
                    reinterpret_cast<LPARAM>(win::GetDlgItem(page, 202)));
}

void ftp_write(const fs::path& path, size_t size) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << std::string(size, 'x');
}

class FtpBrowse : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    dialog_module::register_window_classes();
    server = std::make_unique<local_ftp_server>("unix");
  }
  static void TearDownTestSuite() { server.reset(); }
  void SetUp() override {
    platform::ui_set_quiet(true);
    ASSERT_TRUE(server->ready());
    const fs::path root = server->root();
    fs::remove_all(root);
    ftp_write(root / "a.txt", 5);
    ftp_write(root / "b.htm", 10);
    ftp_write(root / ".hidden", 3);
    ftp_write(root / "docs" / "c.txt", 7);
    fs::create_directories(root / "docs" / "sub");
    fs::create_directories(root / "docs" / "empty");
    ftp_write(root / "docs" / "sub" / "d.txt", 1);
  }
  // Browses with the steps run in the dialog; the last step closes it.
  int browse(const char* start, std::vector<std::function<void(HWND)>> steps, const char* password = "secret") {
    steps.push_back([](HWND page) { win::PostMessageA(page, win::WM_COMMAND, win::IDOK, 0); });
    return modal_steps::run("FTP Browse", steps,
                            [&] { return tools.browse_server("127.0.0.1", "user", password, start, server->port); });
  }
  ftp_tools tools;
  static std::unique_ptr<local_ftp_server> server;
};
std::unique_ptr<local_ftp_server> FtpBrowse::server;

TEST_F(FtpBrowse, RootListsNamesWithoutDotsOrUpRow) {
  for (const char* start : {static_cast<const char*>(nullptr), "", "/"}) {
    ftp_view_s root;
    EXPECT_EQ(browse(start, {[&](HWND page) { root = ftp_view(page); }}), 0);
    EXPECT_EQ(root.folder, start != nullptr && start[0] == '/' ? "/" : "");
    EXPECT_EQ(root.names, (std::vector<std::string>{"docs", "a.txt", "b.htm"}));
    EXPECT_EQ(root.status, "3 entries, 1 folders, 2 files, 15 bytes");
  }
}

TEST_F(FtpBrowse, DoubleClicksMoveDownAndBackToTheRoot) {
  std::vector<ftp_view_s> seen;
  const int rc = browse(nullptr, {[&](HWND page) {
    ftp_grid_event(page, ftp_row_named(page, "docs"), DCN_DOUBLE_CLICK);
    seen.push_back(ftp_view(page));
    ftp_grid_event(page, ftp_row_named(page, "sub"), DCN_DOUBLE_CLICK);
    seen.push_back(ftp_view(page));
    ftp_grid_event(page, ftp_row_named(page, "d.txt"), DCN_DOUBLE_CLICK);  // a file: nothing
    seen.push_back(ftp_view(page));
    ftp_grid_event(page, 0, DCN_DOUBLE_CLICK);
    seen.push_back(ftp_view(page));
    ftp_grid_event(page, 0, DCN_DOUBLE_CLICK);
    seen.push_back(ftp_view(page));
  }});
  EXPECT_EQ(rc, 0);
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0].folder, "docs/");
  EXPECT_EQ(seen[0].names, (std::vector<std::string>{"[ .. ]", "empty", "sub", "c.txt"}));
  EXPECT_EQ(seen[0].status, "3 entries, 2 folders, 1 files, 7 bytes");
  EXPECT_EQ(seen[1].folder, "docs/sub/");
  EXPECT_EQ(seen[1].names, (std::vector<std::string>{"[ .. ]", "d.txt"}));
  EXPECT_EQ(seen[2].folder, "docs/sub/");
  EXPECT_EQ(seen[2].names, seen[1].names);
  EXPECT_EQ(seen[3].folder, "docs/");
  EXPECT_EQ(seen[4].folder, "");
  EXPECT_EQ(seen[4].names, (std::vector<std::string>{"docs", "a.txt", "b.htm"}));
}

TEST_F(FtpBrowse, StartFolderWithBackslashesAndAnEmptyFolder) {
  ftp_view_s sub, empty;
  EXPECT_EQ(browse("docs\\sub", {[&](HWND page) { sub = ftp_view(page); }}), 0);
  EXPECT_EQ(sub.folder, "docs/sub/");
  EXPECT_EQ(sub.status, "1 entries, 0 folders, 1 files, 1 bytes");
  EXPECT_EQ(browse("docs/empty/", {[&](HWND page) { empty = ftp_view(page); }}), 0);
  EXPECT_EQ(empty.names, (std::vector<std::string>{"[ .. ]"}));
  EXPECT_EQ(empty.status, "0 entries, 0 folders, 0 files, 0 bytes");
}

TEST_F(FtpBrowse, FolderTheServerCannotListLeavesTheGridEmpty) {
  ftp_view_s missing;
  EXPECT_EQ(browse("nowhere", {[&](HWND page) { missing = ftp_view(page); }}), 0);
  EXPECT_TRUE(missing.names.empty());
  EXPECT_EQ(missing.status, "(loading data...) 0 entries, 0 folders, 0 files, 0 bytes");
}

TEST_F(FtpBrowse, ChoosingARowShowsItsDetails) {
  std::string file, folder_row, up_row;
  EXPECT_EQ(browse("docs", {[&](HWND page) {
              ftp_grid_event(page, ftp_row_named(page, "c.txt"), DCN_SELECT_CHANGE);
              file = ftp_page_text(page, 203);
              ftp_grid_event(page, ftp_row_named(page, "sub"), DCN_SELECT_CHANGE);
              folder_row = ftp_page_text(page, 203);
              ftp_grid_event(page, 0, DCN_SELECT_CHANGE);
              up_row = ftp_page_text(page, 203);
            }}),
            0);
  EXPECT_EQ(file.rfind("Name: c.txt     (7 bytes)\rModified: ", 0), 0u) << file;
  const size_t created = file.find("      Created: ");
  const size_t access = file.find("      Last Access: ");
  const size_t attributes = file.find("\rAttributes: ");
  EXPECT_NE(created, std::string::npos);
  EXPECT_LT(created, access);
  EXPECT_LT(access, attributes);
  EXPECT_EQ(folder_row.rfind("Name: sub     (", 0), 0u) << folder_row;
  EXPECT_EQ(up_row, "");
}

TEST_F(FtpBrowse, RefusedLoginAnswersBeforeAnyDialog) {
  // No step may run: the dialog never opens, and the watchdog stays quiet.
  const int rc = modal_steps::run(std::vector<modal_steps::step_s>{}, [&] {
    return tools.browse_server("127.0.0.1", "user", "wrong", nullptr, server->port);
  }, {"FTP Browse"});
  EXPECT_EQ(rc, ERROR_SOFT | 12014);
  EXPECT_EQ(win::FindWindowA(nullptr, "FTP Browse"), nullptr);
}

}  // namespace
