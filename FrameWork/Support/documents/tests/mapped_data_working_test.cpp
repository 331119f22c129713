// Documents whose working file is the text (a copied file, a file taken as
// the working file), opening without an index, and the status texts while a
// file is read and its tabs expanded.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/mapped_data_detail.h"
#include "FrameWork/Support/documents/tests/mapped_data_scratch.h"
#include "FrameWork/Support/files/file_io.h"

namespace {

namespace fs = std::filesystem;
using lines = std::vector<std::string>;

// Tests create their files through the base's write_file and reach its folder directly; the
// helpers here read whole documents and files back for comparison.
class MappedDataWorkingTest : public mapped_data_scratch {
 protected:
  MappedDataWorkingTest() : mapped_data_scratch("md_working_test_") {}
  // Binary mode keeps the line-end bytes as they are in the file.
  static std::string read_file(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Each line is taken up to its terminating zero, so a zero byte inside a line would cut the
  // compared text. The buffer has one place more than the longest line for that terminator.
  static lines all_lines(mapped_data* md) {
    lines out;
    std::vector<char> text(MD_MAX_LINE_LENGTH + 1);
    for (int i = 0; i < md->line_count; ++i) {
      EXPECT_EQ(md->read_line(i, text.data(), nullptr, nullptr), 0);
      out.emplace_back(text.data());
    }
    return out;
  }
  // The length field carries place bits beside the character count, so each is masked out
  // separately. Lines with a count of 0 are passed over: they have no text whose place could be
  // checked.
  static void expect_in_working_file(mapped_data* md) {
    for (int i = 0; i < md->line_count; ++i) {
      md_data_entry_s entry{};
      ASSERT_EQ(md->get_entry(i, &entry), 0);
      if ((entry.length & MD_COUNT_MASK) == 0) continue;
      EXPECT_EQ(entry.length & MD_PLACE_MASK, MD_PLACE_WORKING) << "line " << i;
      EXPECT_TRUE(entry.line_flags & MD_LINE_MAPPED_WORKING_FILE) << "line " << i;
    }
  }
  static int replace(mapped_data* md, int start_column, int start_line, int end_column, int end_line,
                     const char* text) {
    md_segment_s segment{};
    segment.region = {start_column, start_line, end_column, end_line};
    segment.text = const_cast<char*>(text);
    return md->write_segment(&segment);
  }
};

TEST_F(MappedDataWorkingTest, CopiedFileIsIndexedInTheWorkingFileAndOutlivesItsSource) {
  // CR LF, a lone CR and a lone LF each end one line. A form feed becomes a line of its own, and
  // since it directly follows a line end here, the empty line before it counts as well.
  const std::string text = "first\r\nsecond\rthird\n\ffourth";
  const lines expected = {"first", "second", "third", "", "\f", "fourth"};
  const std::string name = write_file(text);
  mapped_data md;
  ASSERT_EQ(md.map_new(0, 0, 0), 0);
  ASSERT_EQ(md.map_to_temp_file(name.c_str()), 0);
  // The source goes away before anything is read back, so a line still pointing into it would fail
  // the comparison.
  fs::remove(name);
  EXPECT_EQ(all_lines(&md), expected);
  expect_in_working_file(&md);

  // Edits go to the working file's end and read back with the rest.
  ASSERT_EQ(replace(&md, 2, 1, 3, 2, "X\r\nY"), 0);
  // The replaced span starts at column 2 of "second" and ends at column 3 of "third". That leaves
  // "se" to join with "X" and "rd" to follow "Y", while the lines around them stay.
  EXPECT_EQ(all_lines(&md), (lines{"first", "seX", "Yrd", "", "\f", "fourth"}));

  // Copying again replaces the whole text.
  const std::string other = write_file("one\ntwo", "other.txt");
  ASSERT_EQ(md.map_to_temp_file(other.c_str()), 0);
  EXPECT_EQ(all_lines(&md), (lines{"one", "two"}));
}

TEST_F(MappedDataWorkingTest, CopyFromAnOpenHandleStartsAtItsPosition) {
  const std::string name = write_file("skip me\nkept\nlast");
  int result = 0;
  HANDLE handle = file::open(name.c_str(), file::FO_SHARE_READ, &result);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  char skipped[8];
  int done = 0;
  // "skip me" and its line end are exactly 8 bytes, so the handle now stands at the "k" of "kept".
  ASSERT_EQ(file::read(handle, skipped, 8, &done), 0);
  mapped_data md;
  ASSERT_EQ(md.map_new(0, 0, 0), 0);
  ASSERT_EQ(md.map_to_temp_file(handle), 0);
  EXPECT_EQ(all_lines(&md), (lines{"kept", "last"}));
  // The caller's handle stays open and usable.
  EXPECT_EQ(file::close(handle), 0);
}

TEST_F(MappedDataWorkingTest, CopyRefusesWhatCannotBeRead) {
  mapped_data md;
  ASSERT_EQ(md.map_new(0, 0, 0), 0);
  EXPECT_LT(md.map_to_temp_file((folder / "missing.txt").string().c_str()), 0);
  // The cast picks the file-name overload; a bare nullptr would also fit the file_object one.
  EXPECT_EQ(md.map_to_temp_file(static_cast<const char*>(nullptr)), ERROR_PARAMETER);
  EXPECT_EQ(md.map_to_temp_file(INVALID_HANDLE_VALUE), ERROR_PARAMETER);
  // After three refusals in a row the document must still be empty.
  EXPECT_EQ(md.line_count, 0);
}

TEST_F(MappedDataWorkingTest, FailedCopyLeavesNoLinePointingIntoTheCutWorkingFile) {
  // The working file exists before the stale handle is closed, so that the
  // working file cannot take over the closed handle's number.
  const uint64_t saved_limit = mapped_data::memory_working_limit;
  mapped_data::memory_working_limit = 0;
  mapped_data md;
  ASSERT_EQ(md.map_new(MD_MAP_SILENT, 0, 0), 0);
  mapped_data::memory_working_limit = saved_limit;
  // Gives the failing copy a line to lose: the count of 0 expected below would prove nothing on a
  // document that was empty from the start.
  ASSERT_EQ(md.insert_line(0, "a line in the working file"), 0);
  // A file object whose handle was closed under it: every read fails.
  const std::string name = write_file("text");
  int result = 0;
  HANDLE handle = file::open(name.c_str(), file::FO_SHARE_READ, &result);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  file::close(handle);
  file_object stale;
  // The file object gets a handle value that is already closed, so the copy passes the parameter
  // checks and fails only once it reads.
  ASSERT_EQ(stale.give_file(name.c_str(), handle, 1), 0);
  stale.c_flags |= file_object::FOC_SILENT;
  EXPECT_LT(md.map_to_temp_file(&stale), 0);
  EXPECT_EQ(md.line_count, 0);
  EXPECT_TRUE(all_lines(&md).empty());
  // Takes the closed handle out before the object goes out of scope, so that nothing run at its
  // end can use that number.
  stale.handle = INVALID_HANDLE_VALUE;
}

TEST_F(MappedDataWorkingTest, FileTakenAsWorkingFileIsEditedInPlaceAndKept) {
  const std::string text = std::string(3000, 'a') + "\nshort\n";
  const std::string name = write_file(text);
  {
    // The inner block ends the document's life, so the checks after it see the file as closing
    // left it.
    mapped_data md;
    ASSERT_EQ(md.map_new(0, 0, 0), 0);
    ASSERT_EQ(md.map_as_temp_file(name.c_str(), MD_MAP_UNDO), 0);
    EXPECT_EQ(all_lines(&md), (lines{std::string(3000, 'a'), "short", ""}));
    expect_in_working_file(&md);
    // map_new was called without flags, so undo can only have come from the flags given to
    // map_as_temp_file.
    EXPECT_TRUE(md.state & MD_MAP_UNDO);
    ASSERT_EQ(replace(&md, 0, 1, 5, 1, "changed"), 0);
    EXPECT_EQ(all_lines(&md), (lines{std::string(3000, 'a'), "changed", ""}));
    // The new text went to the end of the file itself.
    EXPECT_GT(fs::file_size(name), text.size());
    EXPECT_EQ(md.undo(1, nullptr), 0);
    // Undo can give back "short" because the edit was added behind the old text and did not
    // overwrite it.
    EXPECT_EQ(all_lines(&md), (lines{std::string(3000, 'a'), "short", ""}));
  }
  // Closing the document closes the file but leaves it in place.
  ASSERT_TRUE(fs::exists(name));
  // Only the first text.size() bytes are compared, since the text of the edit may still follow
  // them.
  EXPECT_EQ(read_file(name).substr(0, text.size()), text);
}

TEST_F(MappedDataWorkingTest, FileThatCannotBeTakenLeavesTheWorkingFile) {
  mapped_data md;
  ASSERT_EQ(md.map_new(0, 0, 0), 0);
  ASSERT_EQ(md.insert_line(0, "kept"), 0);
  // The refusal must come before the present working file is given up, otherwise "kept" would be
  // gone.
  EXPECT_LT(md.map_as_temp_file((folder / "missing.txt").string().c_str(), 0), 0);
  EXPECT_EQ(all_lines(&md), (lines{"kept"}));
}

TEST_F(MappedDataWorkingTest, OpenOnlyOpensTheSourceAndBuildsNothing) {
  const std::string name = write_file("a\nb\n");
  mapped_data md;
  md_map_control_s request{};
  std::snprintf(request.file_name, sizeof request.file_name, "%s", name.c_str());
  std::snprintf(request.title, sizeof request.title, "The title");
  // Starts out invalid, so that a valid handle afterwards must have come from the call.
  request.handle = INVALID_HANDLE_VALUE;
  ASSERT_EQ(md.map_file_open_only(&request), 0);
  EXPECT_EQ(request.result, 0);
  EXPECT_NE(request.handle, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(md.file.is_file_open());
  // The file has lines, yet the count stays 0 because no index was built.
  EXPECT_EQ(md.line_count, 0);
  EXPECT_STREQ(md.title, "The title");
  EXPECT_STREQ(md.get_filename(), name.c_str());

  // A file that is not there: the soft refusal with the cause in the request.
  mapped_data missing;
  md_map_control_s bad{};
  std::snprintf(bad.file_name, sizeof bad.file_name, "%s", (folder / "missing.txt").string().c_str());
  // The return value says only that the open was refused; the cause has to be read from the
  // request's result.
  EXPECT_EQ(missing.map_file_open_only(&bad), ERROR_SOFT);
  EXPECT_LT(bad.result, 0);
  EXPECT_FALSE(missing.file.is_file_open());
}

TEST_F(MappedDataWorkingTest, OpenOnlyRetriesReadOnly) {
  const std::string name = write_file("a\n");
  fs::permissions(name, fs::perms::owner_read);
  // Some users, such as root, can write in spite of the file mode. For them the first open below
  // would not be refused, so the test is skipped.
  if (std::ofstream(name, std::ios::app).is_open()) GTEST_SKIP() << "running with rights that ignore file modes";
  mapped_data md;
  md_map_control_s request{};
  std::snprintf(request.file_name, sizeof request.file_name, "%s", name.c_str());
  EXPECT_EQ(md.map_file_open_only(&request), ERROR_SOFT);
  // The same request is used again with only the flag added, so the flag alone turns the refusal
  // into a read-only open.
  request.map_flags = MD_MAP_RETRY_READ_ONLY;
  ASSERT_EQ(md.map_file_open_only(&request), 0);
  EXPECT_TRUE(md.state & MD_STATE_READ_ONLY);
}

// Kept outside the test because the status function is a plain function pointer without a context
// argument. Each case clears it first.
std::vector<std::string> status_texts;
// Copies the text, so an entry stays valid even if the caller uses its buffer again.
void record_status(const char* text) { status_texts.emplace_back(text); }

TEST_F(MappedDataWorkingTest, StatusFunctionHearsHowFarReadingAndTabExpansionGot) {
  std::string text;
  // Every line holds a tab, so the expansion has work throughout, and the file comes to about
  // 429,000 bytes.
  for (int i = 0; i < 20000; ++i) text += "line\twith a tab " + std::to_string(i) + "\n";
  const std::string name = write_file(text);
  // Tab texts are expected whenever a progress text is given, even an unusable one. "Read %s of
  // %d" therefore starts with the built-in "Opening file " and still reports tabs, while null
  // gives no tab texts.
  struct {
    const char* progress_text;
    std::string first_reading;  // the first status text while reading
    bool tab_texts;
  } cases[] = {
      {nullptr, "Opening file ", false},
      {"Read %d%% - %s / %s", "Read ", true},
      // A format that would read arguments that are not there is not used.
      {"Read %s of %d", "Opening file ", true},
  };
  for (const auto& c : cases) {
    status_texts.clear();
    md_detail::force_no_memory_image(1);
    mapped_data md;
    md_map_control_s request{};
    std::snprintf(request.file_name, sizeof request.file_name, "%s", name.c_str());
    request.map_flags = MD_MAP_READ_ONLY | MD_MAP_PROGRESS;
    request.status = &record_status;
    request.progress_text = c.progress_text;
    ASSERT_EQ(md.map_file(&request), 0);
    ASSERT_FALSE(status_texts.empty());
    // rfind from position 0 matches only at the front, which makes this a "starts with" check.
    EXPECT_EQ(status_texts.front().rfind(c.first_reading, 0), 0u) << status_texts.front();
    bool reached_end = false, tabs = false;
    for (const auto& s : status_texts) {
      // Tab expansion may show its own 100%, so its texts do not count as proof that reading got
      // to the end.
      if (s.find("100%") != std::string::npos && s.rfind("Converting", 0) != 0) reached_end = true;
      if (s.rfind("Converting Tabs (", 0) == 0) tabs = true;
    }
    EXPECT_TRUE(reached_end);
    EXPECT_EQ(tabs, c.tab_texts);
    if (c.progress_text == nullptr) {
      EXPECT_NE(status_texts.front().find(" of "), std::string::npos);
    }
  }
}

}  // namespace
