// The grid's folder listing: plain LB_DIR rows of names, the request form
// with its headings and fields checked against find and stat, the whole
// size of a large file, a pattern that matches nothing and unknown fields.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "FrameWork/Dialog/grid/tests/grid_fixture.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/tests/peer_tools.h"
#include "Platform/win_error.h"

using namespace win;
using grid_testing::GridTest;

namespace {

// A command's output without its final line ends.
std::string run(const std::string& command) {
  // Cell texts have no line end, so the output of "stat" or "find" can be compared with them only
  // once the trailing newlines are gone. A trailing space is kept.
  std::string out = peer::output(command);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

class GridDir : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    // The date column is compared as text, so the zone is fixed before a listing is made; tzset
    // makes the C library take the new value. The variable stays set for the rest of the process.
    setenv("TZ", "UTC", 1);
    tzset();
    char pattern[] = "/tmp/cadrel_grid_dir_XXXXXX";
    // mkdtemp writes the unique name over the X's in place, so the pattern has to be a writable
    // array and is copied to "folder" afterwards.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    write_file("report.txt", "twelve bytes");
    write_file("notes.txt", "n");
    write_file("noext", "");
    mkdir((folder + "/sub").c_str(), 0755);
    // A sparse file past 2 GiB.
    int fd = open((folder + "/big.bin").c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    // Extending with ftruncate gives the length without writing the data. 3221225472 is 3 * 2^30;
    // a signed 32-bit size would turn it into -1073741824.
    ASSERT_EQ(ftruncate(fd, 3221225472LL), 0);
    close(fd);
    // A known modification time: 2021-03-05 14:07 UTC.
    timeval times[2] = {{1614953220, 0}, {1614953220, 0}};
    // The time is set after the file is written, since a later write would replace it.
    utimes((folder + "/report.txt").c_str(), times);
    chmod((folder + "/notes.txt").c_str(), 0444);
  }
  void TearDown() override {
    run("rm -rf '" + folder + "'");
    GridTest::TearDown();
  }
  void write_file(const char* name, const char* text) {
    FILE* f = std::fopen((folder + "/" + name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(text, f);
    std::fclose(f);
  }
  // The row whose column 0 holds `name`, or -1.
  int row_named(const std::string& name) {
    for (int r = 0; r < object->sheet->row_count; ++r)
      if (text(r, 0) == name) return r;
    return -1;
  }
  std::string folder;
};

TEST_F(GridDir, PlainListingAddsARowPerMatchingName) {
  const std::string pattern = folder + "/*.txt";
  EXPECT_EQ(send(LB_DIR, 0, reinterpret_cast<LPARAM>(pattern.c_str())), 0);
  // The set sorts the names, so row order is left out of the comparison. The expected text is
  // "notes.txt report.txt ": tr turns each line end into a space, and the loop below also adds one
  // after each name.
  std::set<std::string> names;
  for (int r = 0; r < object->sheet->row_count; ++r) names.insert(text(r, 0));
  const std::string peer = run("find '" + folder + "' -maxdepth 1 -name '*.txt' -printf '%f\\n' | sort | tr '\\n' ' '");
  std::string ours;
  for (const std::string& n : names) ours += n + " ";
  EXPECT_EQ(ours, peer);
  // Nothing matching: ERROR_EOD and the grid unchanged.
  const int rows = object->sheet->row_count;
  const std::string none = folder + "/*.none";
  // Cleared so that an error left by an earlier call can't pass for this one's.
  SetLastError(0);
  EXPECT_EQ(send(LB_DIR, 0, reinterpret_cast<LPARAM>(none.c_str())), LB_ERR);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_EOD));
  EXPECT_EQ(object->sheet->row_count, rows);
}

TEST_F(GridDir, RequestedFieldsGetTheirHeadingsAndTexts) {
  const std::string pattern = folder + "/*";
  // The list picks the columns in order: 1 gives Name, 4 Size, 6 Type, 9 Attributes, 7 Date
  // Modified; 12 is an unknown field, which gets "-error-" as heading and cell text. The
  // 0xFFFFFFFF sent with it marks the pointer as a request, not a pattern.
  dc_dir_request_s request{sizeof(dc_dir_request_s), pattern.c_str(), 0, {1, 4, 6, 9, 7, 12}, 0x20000};
  ASSERT_EQ(send(LB_DIR, 0xFFFFFFFFu, reinterpret_cast<LPARAM>(&request)), 0);
  const auto& columns = object->sheet->column_store();
  ASSERT_EQ(object->sheet->column_count, 6);
  const char* headings[] = {"Name", "Size", "Type", "Attributes", "Date Modified", "-error-"};
  for (int c = 0; c < 6; ++c) EXPECT_STREQ(columns[static_cast<size_t>(c)].name, headings[c]) << c;
  EXPECT_EQ(columns[1].flags & 0xC00u, 0xC00u);  // sizes right-aligned
  EXPECT_EQ(columns[0].flags & 0xC00u, 0x400u);
  EXPECT_EQ(columns[0].width, 180);

  const int sub = row_named("[sub]");
  ASSERT_GE(sub, 0);
  EXPECT_EQ(text(sub, 1), "");
  EXPECT_EQ(text(sub, 2), "File Folder");
  const int report = row_named("report.txt");
  ASSERT_GE(report, 0);
  EXPECT_EQ(text(report, 1), run("stat -c %s '" + folder + "/report.txt'"));
  EXPECT_EQ(text(report, 2), "TXT File");
  // rfind from position 0 tests for a prefix, so whatever follows the date is left open.
  EXPECT_EQ(text(report, 4).rfind("3/5/2021", 0), 0u) << text(report, 4);
  EXPECT_EQ(text(report, 5), "-error-");
  const int noext = row_named("noext");
  ASSERT_GE(noext, 0);
  EXPECT_EQ(text(noext, 2), "File");
  // The whole size of a file past 2 GiB, as stat gives it.
  const int big = row_named("big.bin");
  ASSERT_GE(big, 0);
  EXPECT_EQ(text(big, 1), run("stat -c %s '" + folder + "/big.bin'"));
  // A file without a write bit is read-only.
  const int notes = row_named("notes.txt");
  ASSERT_GE(notes, 0);
  EXPECT_NE(text(notes, 3).find('R'), std::string::npos) << text(notes, 3);
  EXPECT_EQ(text(report, 3).find('R'), std::string::npos) << text(report, 3);
}

TEST_F(GridDir, BadRequestsAreRefused) {
  // The low digit of the error tells the refusals apart: 3 for a request whose size is four bytes
  // short, 2 for a null request, 4 for a null pattern in the plain form.
  dc_dir_request_s request{sizeof(dc_dir_request_s) - 4, "/tmp/*", 0, {1}, 0};
  SetLastError(0);
  EXPECT_EQ(send(LB_DIR, 0xFFFFFFFFu, reinterpret_cast<LPARAM>(&request)), LB_ERR);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PARAMETER | 3));
  EXPECT_EQ(send(LB_DIR, 0xFFFFFFFFu, 0), LB_ERR);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PARAMETER | 2));
  EXPECT_EQ(send(LB_DIR, 0, 0), LB_ERR);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PARAMETER | 4));
}

}  // namespace
