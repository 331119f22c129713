// Lock status files and the edit log: their names, a written status read
// back value for value, the stale-file rule of the report, the log's header
// and lines, and the existence and access tests.
#include "FrameWork/Support/files/file_lock_status.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/sysman.h"
#include "FrameWork/Support/files/tests/file_table_test_folder.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "Platform/user_interface.h"
#include "Platform/win_error.h"

namespace {

class FileLockStatus : public ::testing::Test {
 protected:
  std::string make(const std::string& name, const std::string& text) {
    std::string full = folder.path(name);
    file_table_test_folder::put(full, text);
    return full;
  }
  static std::string contents(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  file_table_test_folder folder;
};

TEST(FileLockStatusNames, StatusAndLogNames) {
  struct name_case {
    const char* name;
    const char* status;  // null: ERROR_SOFT
    const char* log;
  } cases[] = {
      {"C:\\Docs\\report.htm", "C:\\Docs\\~eport_htm.~afc", "C:\\Docs\\~report.htm.log"},
      {"\\\\srv\\pub\\a.b.c", "\\\\srv\\pub\\~_b_c.~afc", "\\\\srv\\pub\\~a.b.c.log"},
      {"/home/u/x", "/home/u/~.~afc", "/home/u/~x.log"},
      {"C:\\Docs\\", nullptr, "C:\\Docs\\~.log"},
      {"report", nullptr, nullptr},
      {"/report.htm", nullptr, nullptr},  // the delimiter must stand at index 1 or later
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    char out[4096];
    EXPECT_EQ(file::create_file_open_status_name(c.name, out), c.status ? 0 : ERROR_SOFT);
    EXPECT_STREQ(out, c.status ? c.status : "");
    EXPECT_EQ(file::edit_log_create_file_name(c.name, out), c.log ? 0 : ERROR_SOFT);
    EXPECT_STREQ(out, c.log ? c.log : "");
  }
}

TEST_F(FileLockStatus, WrittenStatusReadsBackExactly) {
  std::string document = make("report.htm", "<p>");
  ASSERT_EQ(file::set_file_open_status(document.c_str(), "saving: 10:30, then: close", "Code View", "a:b\r\nraw"),
            0);
  std::string status_file = folder.path("~eport_htm.~afc");
  std::string text = contents(status_file);
  EXPECT_EQ(text.rfind("QVX File Lock Status Control\r\n\r\nApplication Name: ", 0), 0u) << text;
  EXPECT_NE(text.find("\r\nNotes:            saving: 10:30, then: close\r\nEditing View:     Code View\r\n"
                      "Control Data:\r\na:b\r\nraw"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.substr(text.size() - 3), "raw");  // no line end added

  file::file_status_s status;
  ASSERT_EQ(file::get_file_open_status(document.c_str(), &status), 0);
  char user[1024], domain[1024], full[1024], computer[1024];
  sysman::get_user_name(user, domain, full);
  sysman::get_computer_name_basic(computer);
  EXPECT_STREQ(status.app_name, support::app()->app_name);
  EXPECT_EQ(std::string(status.filename), document);
  EXPECT_STREQ(status.notes, "saving: 10:30, then: close");
  EXPECT_STREQ(status.editing_view, "Code View");
  EXPECT_STREQ(status.user_short_name, user);
  EXPECT_STREQ(status.user_full_name, full);
  EXPECT_STREQ(status.domain, domain);
  EXPECT_STREQ(status.workstation, computer);
  EXPECT_NE(std::string(status.last_modified), "");
  EXPECT_NE(std::string(status.opened_at), "");

  file::reset_file_open_status(document.c_str());
  EXPECT_FALSE(file_table_test_folder::exists(status_file));
  EXPECT_EQ(file::get_file_open_status(document.c_str(), &status) & 0xFFFF, 2);
  EXPECT_STREQ(status.notes, "");
  EXPECT_EQ(file::get_file_open_status("relative.htm", &status), ERROR_SOFT);
}

TEST_F(FileLockStatus, ParseRules) {
  std::string document = folder.path("doc.htm");
  make("~oc_htm.~afc",
       "QVX File Lock Status Control\r\n\r\nNotes:abc\r\nno colon here\nOther Key: x\r\n"
       "Domain:   \t spaced\nControl Data:\r\nWorkstation: hidden\r\n");
  file::file_status_s status;
  ASSERT_EQ(file::get_file_open_status(document.c_str(), &status), 0);
  EXPECT_STREQ(status.notes, "bc");  // the character after the colon is taken for the blank
  EXPECT_STREQ(status.domain, "spaced");
  EXPECT_STREQ(status.workstation, "");  // after "Control Data:" the text is the caller's
}

TEST_F(FileLockStatus, ReportShowsCurrentAndRemovesStaleFiles) {
  std::string document = make("held.htm", "x");
  ASSERT_EQ(file::set_file_open_status(document.c_str(), "notes", nullptr, nullptr), 0);
  {
    box_counter boxes;
    EXPECT_EQ(file::report_open_status(document.c_str()), 0);
    EXPECT_EQ(boxes.count(), 1u);
    EXPECT_NE(platform::ui_last_box_text().find("File: \"held.htm\"\r\rIs in use by: \""), std::string::npos)
        << platform::ui_last_box_text();
  }
  std::filesystem::last_write_time(document, std::filesystem::last_write_time(document) - std::chrono::hours(2));
  box_counter boxes;
  EXPECT_EQ(file::report_open_status(document.c_str()), ERROR_SOFT);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_FALSE(file_table_test_folder::exists(folder.path("~eld_htm.~afc")));
  EXPECT_EQ(file::report_open_status(document.c_str()), ERROR_SOFT);  // nobody to report
}

TEST_F(FileLockStatus, EditLogHeaderAndLines) {
  std::string document = folder.path("doc.htm");
  ASSERT_EQ(file::edit_log_add_transaction(document.c_str(), "open", "first"), 0);
  ASSERT_EQ(file::edit_log_add_transaction(document.c_str(), "saved as", "second"), 0);
  std::string text = contents(folder.path("~doc.htm.log"));
  EXPECT_EQ(text.rfind("Log file created at ", 0), 0u);
  size_t header_end = text.find("\r\n\r\n");
  ASSERT_NE(header_end, std::string::npos);
  EXPECT_NE(text.find("' for '" + document + "'\r\n\r\n"), std::string::npos) << text;
  std::string first = text.substr(header_end + 4, text.find("\r\n", header_end + 4) - header_end - 4);
  ASSERT_GT(first.size(), 72u);
  EXPECT_EQ(first.substr(24, 1), " ");
  EXPECT_EQ(first.substr(58, 14), " open         ");
  EXPECT_EQ(first.substr(first.size() - 8), " : first");
  EXPECT_NE(text.find("saved as     : second\r\n"), std::string::npos) << text;
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

TEST_F(FileLockStatus, EditLogInReadOnlyFolderFails) {
  std::string locked = folder.path("locked");
  std::filesystem::create_directory(locked);
  std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  bool writable = std::ofstream(locked + "/probe").good();
  if (writable) {
    std::filesystem::remove(locked + "/probe");
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    GTEST_SKIP() << "folder permissions do not bind this user";
  }
  int code = file::edit_log_add_transaction((locked + "/doc.htm").c_str(), "open", "x");
  EXPECT_LT(code, 0);
  EXPECT_EQ(code & 0xFFFF, 5);
  EXPECT_FALSE(file_table_test_folder::exists(locked + "/~doc.htm.log"));
  std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

TEST_F(FileLockStatus, AccessAndKindTests) {
  std::string fresh = folder.path("new.txt");
  int error = -1;
  EXPECT_EQ(file::can_access_file(fresh.c_str(), file::FO_WRITE, &error), 1);
  EXPECT_EQ(error, 0);
  EXPECT_FALSE(file_table_test_folder::exists(fresh));
  EXPECT_EQ(file::can_access_file(folder.path("no/new.txt").c_str(), file::FO_WRITE, &error), 0);
  EXPECT_EQ(error & 0xFFFF, 3);

  std::string file_name = make("a.txt", "a");
  std::string folder_name = folder.path("");
  struct kind_case {
    std::string name;
    int is_file, is_folder;
    uint32_t file_error, folder_error;
  } cases[] = {
      {file_name, 1, 0, 0, uint32_t(ERROR_CONTEXT)},
      {folder_name, 0, 1, uint32_t(ERROR_CONTEXT), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(file::is_file(c.name.c_str()), c.is_file);
    EXPECT_EQ(win_error::get_last(), c.file_error);
    EXPECT_EQ(file::is_folder(c.name.c_str()), c.is_folder);
    EXPECT_EQ(win_error::get_last(), c.folder_error);
  }
  EXPECT_EQ(file::is_file(folder.path("missing").c_str()), 0);
  EXPECT_NE(win_error::get_last(), 0u);
  EXPECT_EQ(file::get_file_open_status(file_name.c_str(), file::FO_READ), 0);
}

}  // namespace
