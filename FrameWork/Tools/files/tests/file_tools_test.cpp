// file_tools: segment maps over lines, segment names, and the split and
// reassembly of documents in a temporary folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Tools/files/file_tools.h"
#include "Platform/user_interface.h"

namespace fs = std::filesystem;

namespace {

// Wraps lines held in memory as the reader the map functions ask for. The vector is captured by
// reference, so it has to outlive the reader; a temporary vector would not do. A line outside the
// vector gives ERROR_PARAMETER and leaves the text as it was.
split_line_reader reader_over(const std::vector<std::string>& lines) {
  return [&lines](int line, std::string* text) {
    if (line < 0 || line >= static_cast<int>(lines.size())) return ERROR_PARAMETER;
    *text = lines[static_cast<size_t>(line)];
    return 0;
  };
}

std::vector<std::string> numbered_lines(int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

// The map's records as {start, end} and a check that they cover the
// document without gaps or overlaps.
std::vector<std::pair<int, int>> ranges_of(const std::vector<split_segment_s>& map, int line_count) {
  // Each record must start where the one before ended and hold at least one line, and the last
  // must end at line_count, as end_line is exclusive. An empty document's single empty segment
  // would fail here, so that case is tested by the map's size alone.
  std::vector<std::pair<int, int>> ranges;
  int next = 0;
  for (const split_segment_s& s : map) {
    EXPECT_EQ(s.start_line, next);
    EXPECT_LT(s.start_line, s.end_line);
    next = s.end_line;
    ranges.push_back({s.start_line, s.end_line});
  }
  EXPECT_EQ(next, line_count);
  return ranges;
}

// A line gives 0 for a Page field, 1 for <PAGE>, 2 for a CSS break and 3 for PAGEBREAK or SEQ
// comments. The CSS words match in either case but must come in order; the field must match its
// case.
TEST(FileToolsPageType, OneLineAndDocumentConventions) {
  struct row_s {
    const char* line;
    int type;
  } rows[] = {
      {"text <PAGE> more", 1},
      {"<p style=\"PAGE-BREAK-before: Always\">", 2},
      {"always page-break-before", ERROR_EOD},  // "always" must follow
      {"<!-- Field: Page; Sequence: 1 -->", 0},
      {"<!-- field: page -->", ERROR_EOD},  // exact case
      {"<!-- PAGEBREAK -->", 3},
      {"<!-- SEQ 4 -->", 3},
      {"plain", ERROR_EOD},
  };
  for (const row_s& row : rows) EXPECT_EQ(split_page_type_of_line(row.line), row.type) << row.line;

  // CSS breaks only give 2; a later decisive mark wins over them; nothing
  // at all is ERROR_EOD.
  const std::vector<std::string> css = {"a", "<div style='page-break-after:always'>", "b"};
  EXPECT_EQ(split_page_type(3, reader_over(css)), 2);
  const std::vector<std::string> mixed = {"<div style='page-break-after:always'>", "<!-- Field: Page -->"};
  EXPECT_EQ(split_page_type(2, reader_over(mixed)), 0);
  const std::vector<std::string> none = {"a", "b"};
  EXPECT_EQ(split_page_type(2, reader_over(none)), ERROR_EOD);
}

TEST(FileToolsMap, ModesOverLines) {
  struct row_s {
    const char* name;
    int html, mode, count, lines;
    std::vector<std::pair<int, std::string>> marks;  // line, text
    std::vector<std::pair<int, int>> expected;
  };
  const std::string marker = "<!-- Field: Split-Segment; Name: Notes -->";
  const row_s rows[] = {
      {"text <PAGE> on 10 and 20", 0, SPLIT_MODE_PAGES, 1, 30, {{10, "<PAGE>"}, {20, "<page>"}},
       {{0, 11}, {11, 21}, {21, 30}}},
      {"text form feed", 0, SPLIT_MODE_PAGES, 1, 10, {{4, "\f next"}}, {{0, 5}, {5, 10}}},
      {"text pages by two", 0, SPLIT_MODE_PAGES, 2, 30, {{5, "<PAGE>"}, {10, "<PAGE>"}, {15, "<PAGE>"}},
       {{0, 11}, {11, 30}}},
      {"text page mark on the last line", 0, SPLIT_MODE_PAGES, 1, 10, {{9, "<PAGE>"}}, {{0, 10}}},
      {"html page fields by two", 1, SPLIT_MODE_PAGES, 2, 25,
       {{5, "<!-- Field: Page -->"}, {10, "<!-- Field: Page -->"}, {15, "<!-- Field: Page -->"},
        {20, "<!-- Field: Page -->"}},
       {{0, 10}, {10, 20}, {20, 25}}},
      {"html CSS breaks only", 1, SPLIT_MODE_PAGES, 1, 9,
       {{3, "<p style='page-break-before: always'>"}, {6, "<p style='page-break-before: always'>"}},
       {{0, 3}, {3, 6}, {6, 9}}},
      {"html other conventions are not counted", 1, SPLIT_MODE_PAGES, 1, 9,
       {{2, "<!-- PAGEBREAK -->"}, {5, "<p style='page-break-before: always'>"}, {7, "<!-- SEQ -->"}},
       {{0, 2}, {2, 7}, {7, 9}}},
      {"html no marks", 1, SPLIT_MODE_PAGES, 1, 9, {}, {{0, 9}}},
      {"250 lines by 100", 0, SPLIT_MODE_LINES, 100, 250, {}, {{0, 100}, {100, 200}, {200, 250}}},
      {"200 lines by 100", 1, SPLIT_MODE_LINES, 100, 200, {}, {{0, 100}, {100, 200}}},
      {"markers open segments", 0, SPLIT_MODE_MARKERS, 0, 20, {{0, marker}, {7, marker}, {12, marker}},
       {{0, 7}, {7, 12}, {12, 20}}},
      {"markers in HTML", 1, SPLIT_MODE_MARKERS, 0, 5, {{4, marker}}, {{0, 4}, {4, 5}}},
      {"wrong-case marker", 0, SPLIT_MODE_MARKERS, 0, 5, {{2, "<!-- field: split-segment -->"}}, {{0, 5}}},
  };
  for (const row_s& row : rows) {
    std::vector<std::string> lines = numbered_lines(row.lines);
    // The marks replace numbered lines and add none, so row.lines stays the document's length.
    for (const auto& [line, text] : row.marks) lines[static_cast<size_t>(line)] = text;
    std::vector<split_segment_s> map;
    ASSERT_EQ(split_map(row.html, row.mode, row.count, row.lines, reader_over(lines), &map), 0) << row.name;
    EXPECT_EQ(ranges_of(map, row.lines), row.expected) << row.name;
  }
}

// A reader's error code comes back unchanged from split_map, both in the marker mode and in the
// page modes. A count of 0 for lines and an unknown mode such as 7 are refused with
// ERROR_PARAMETER.
TEST(FileToolsMap, ReadFailuresAndBadCountsEndTheMap) {
  // Fails in the middle of the ten lines, after three good reads, so the scan is under way when
  // the error comes.
  const split_line_reader failing = [](int line, std::string* text) {
    if (line == 3) return ERROR_PARAMETER;
    *text = "x";
    return 0;
  };
  std::vector<split_segment_s> map;
  EXPECT_EQ(split_map(0, SPLIT_MODE_MARKERS, 0, 10, failing, &map), ERROR_PARAMETER);
  EXPECT_EQ(split_map(0, SPLIT_MODE_PAGES, 1, 10, failing, &map), ERROR_PARAMETER);
  EXPECT_EQ(split_map(1, SPLIT_MODE_PAGES, 1, 10, failing, &map), ERROR_PARAMETER);
  const std::vector<std::string> lines = numbered_lines(4);
  EXPECT_EQ(split_map(0, SPLIT_MODE_LINES, 0, 4, reader_over(lines), &map), ERROR_PARAMETER);
  EXPECT_EQ(split_map(0, 7, 1, 4, reader_over(lines), &map), ERROR_PARAMETER);
  // An empty document is one (empty) segment.
  ASSERT_EQ(split_map(0, SPLIT_MODE_LINES, 100, 0, reader_over(lines), &map), 0);
  EXPECT_EQ(map.size(), 1u);
}

// The number has at least four digits and stands before the last dot of the file name. A dot in a
// folder name does not count: "/d.x/Notes" has no extension, and its segment ends in a bare dot.
TEST(FileToolsNames, SegmentsWildcardsAndNumbers) {
  EXPECT_EQ(split_segment_name("/d/Report.htm", 1), "/d/Report [split 0001].htm");
  EXPECT_EQ(split_segment_name("C:\\d\\Report.htm", 12), "C:\\d\\Report [split 0012].htm");
  EXPECT_EQ(split_segment_name("/d.x/Notes", 3), "/d.x/Notes [split 0003].");
  EXPECT_EQ(split_segment_name("/d/a.b.txt", 2), "/d/a.b [split 0002].txt");
  EXPECT_EQ(split_segment_wildcard("/d/Report.htm"), "/d/Report [split *].htm");
  EXPECT_EQ(split_backup_wildcard("/d/Report.htm"), "/d/Report [split *].bak");
  // Names that give no base in the document's folder are refused.
  for (const char* bad : {"/d/", "/d/.htm", "/d/..", "", "/d/."}) EXPECT_EQ(split_segment_name(bad, 1), "") << bad;
  // Segments are numbered from 1, so 0 gives an empty name just as a bad path does.
  EXPECT_EQ(split_segment_name("/d/a.txt", 0), "");

  // A number is found only between "[split " and "]" with four digits, whatever the case of the
  // word. Two digits, a letter among the digits or a missing bracket give -1.
  struct row_s {
    const char* name;
    int number;
  } rows[] = {{"Report [split 0004].htm", 4}, {"Report [SPLIT 0120].htm", 120}, {"Report [split 12].htm", -1},
              {"Report [split 00x1].htm", -1}, {"Report.htm", -1}, {"Report [split 000", -1},
              {"[split 9999]", 9999}};
  for (const row_s& row : rows) EXPECT_EQ(split_segment_number(row.name), row.number) << row.name;
}

// Writes a field from each name and parses it back. The hyphen, semicolon, percent sign, angle
// brackets, tab and the byte E9 are stored as a percent sign and two hex digits, so a name cannot
// end the comment or be taken for another part of the field.
TEST(FileToolsMarkers, FieldTextAndParsing) {
  struct row_s {
    const char* name;
    const char* field;
  } rows[] = {
      {"", "<!-- Field: Split-Segment -->"},
      {"Notes", "<!-- Field: Split-Segment; Name: Notes -->"},
      {"Item 8 - Notes; part", "<!-- Field: Split-Segment; Name: Item 8 %2D Notes%3B part -->"},
      {"50% <b>", "<!-- Field: Split-Segment; Name: 50%25 %3Cb%3E -->"},
      {"tab\there\xE9", "<!-- Field: Split-Segment; Name: tab%09here%E9 -->"},
  };
  for (const row_s& row : rows) {
    const std::string name = row.name;
    EXPECT_EQ(split_marker_field(name), row.field) << row.name;
    int start = -1, end = -1;
    std::string parsed;
    // Two blanks in front and a tag behind show that the positions are those of the field within
    // the line: start is 2 and end is one past the closing bracket.
    const std::string line = std::string("  ") + row.field + "<p>";
    ASSERT_EQ(split_marker_parse(line, &start, &end, &parsed), 1) << row.name;
    EXPECT_EQ(parsed, name);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 2 + static_cast<int>(std::string(row.field).size()));
  }
  // Lines that hold no marker field.
  for (const char* line : {"<!-- field: split-segment -->", "<!-- Field: Split-Segment", "<!-- Field: Split-SegmentX -->",
                           "<!-- Field: Split-Segment; Name -->", "plain"}) {
    int start = 0, end = 0;
    std::string parsed;
    // Finding no field is a plain 0, not an error. The cases are wrong case, a comment that does
    // not close, a longer word, a Name without its colon, and ordinary text.
    EXPECT_EQ(split_marker_parse(line, &start, &end, &parsed), 0) << line;
  }
  // A name is cut to 256 characters, so the 300 letters leave a field of the fixed text and 256
  // more.
  EXPECT_EQ(split_marker_field(std::string(300, 'a')).size(), std::string("<!-- Field: Split-Segment; Name:  -->").size() + 256);
}

TEST(FileToolsMarkers, MapCurrentMarkerAndTexts) {
  std::vector<std::string> lines = numbered_lines(80);
  lines[9] = split_marker_field("Intro");
  lines[11] = split_marker_field("");
  lines[39] = "<p>" + split_marker_field("Notes");
  lines[69] = split_marker_field("Tail");
  std::vector<marker_map_entry_s> map;
  ASSERT_EQ(marker_build_map(80, reader_over(lines), &map), 4);
  map.erase(map.begin() + 1);  // the three of the example first
  EXPECT_EQ(marker_current(map, 54), 1);
  EXPECT_EQ(marker_position_text(map, 1), "2 of 3 (line 40)");
  EXPECT_EQ(marker_current(map, 3), 0);  // before every marker: the first
  EXPECT_EQ(marker_current(map, 79), 2);
  // The "<p>" in front of the field takes columns 0 to 2, so the field itself starts at 3.
  EXPECT_EQ(map[1].start_position, 3);

  ASSERT_EQ(marker_build_map(80, reader_over(lines), &map), 4);
  // A reference into the map, so the flags set through map[1] below are those of the same marker.
  // It holds as long as the map is not resized.
  marker_map_entry_s& untitled = map[1];
  EXPECT_EQ(marker_list_text(untitled), "(Untitled line 12)");
  // The dialog shows this placeholder for a marker without a name. When it comes back as typed
  // text, in any case of letters, it means no change: the name stays empty and no flag is set.
  marker_commit_name(&untitled, "(untitled LINE 12)");
  EXPECT_EQ(untitled.flags, 0);
  EXPECT_EQ(untitled.name, "");
  marker_commit_name(&untitled, "Named");
  EXPECT_EQ(untitled.flags, MARKER_ALTERED);
  EXPECT_EQ(marker_position_text(map, 1), "2 of 4 (line 12) - Altered");
  // The altered flag is still set from the rename, and the text shows Deleted alone, so deletion
  // outranks a change of name.
  map[1].flags |= MARKER_DELETED;
  EXPECT_EQ(marker_position_text(map, 1), "2 of 4 (line 12) - Deleted");
}

// A temporary folder with a Trash of its own.
class FileToolsFiles : public ::testing::Test {
 protected:
  // Sets the quiet mode, the dialog flag, an own folder and an own data folder, each of which
  // TearDown puts back.
  void SetUp() override {
    platform::ui_set_quiet(true);
    // The record flag that refuses dialogs: these runs take no dialog.
    support::app()->flags |= 0x100;
    base = fs::temp_directory_path() / ("file_tools_" + std::to_string(getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(base);
    fs::create_directories(base / "share");
    const char* data = getenv("XDG_DATA_HOME");
    // Copied before setenv changes the environment, as the pointer from getenv may not outlast it.
    kept_data = data ? data : "";
    setenv("XDG_DATA_HOME", (base / "share").c_str(), 1);
  }
  void TearDown() override {
    // The exchange works on the document it was set up from, so it is released before the
    // document. The folder goes last, when no mapping of its files is held here.
    exchange.reset();
    document.reset();
    if (kept_data.empty()) unsetenv("XDG_DATA_HOME");
    else setenv("XDG_DATA_HOME", kept_data.c_str(), 1);
    platform::ui_set_quiet(false);
    // Clears this one bit and leaves the other flags of the process-wide record as they are.
    support::app()->flags &= ~uint64_t{0x100};
    fs::remove_all(base);
  }
  std::string write(const std::string& name, const std::string& text) {
    const std::string path = (base / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep the compiler from reading the line as a
    // function declaration. A file that cannot be opened reads as an empty string.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // Unlike a plain mapping, this also lets a test set the file type by hand, with 0 keeping the
  // mapped one. Undo is not on by default, so tests that take edits back pass MD_MAP_UNDO.
  void open(const std::string& path, uint32_t file_type = 0, uint64_t flags = MD_MAP_SILENT) {
    exchange.reset();
    document = std::make_unique<mapped_data>();
    ASSERT_EQ(document->map_file(path.c_str(), flags), 0);
    if (file_type) document->file_type = file_type;
    exchange = std::make_unique<edit_data_exchange>();
    ASSERT_GE(exchange->setup_from_mapped_data(document.get()), 0);
  }
  // Joins the lines with "\r\n" and puts none after the last. A source that ends in "\r\n"
  // compares equal only because the document counts the empty line behind it.
  std::string document_text() {
    std::string text;
    // read_line is told no size, so the buffer is made large, one megabyte, to hold any line of
    // these tests. It is used again for each line.
    std::vector<char> buffer(0x100000);
    for (int i = 0; i < document->get_total_lines(); ++i) {
      int length = 0;
      EXPECT_GE(document->read_line(i, buffer.data(), &length), 0);
      text.append(buffer.data(), static_cast<size_t>(length));
      if (i + 1 < document->get_total_lines()) text += "\r\n";
    }
    return text;
  }
  // All files directly in the test's folder, sorted because directory order is unspecified.
  // Folders are left out, so "share" and the Trash below it do not show up.
  std::vector<std::string> names_in_folder() {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(base))
      if (item.is_regular_file()) names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::string lines_text(int count, const std::string& end = "\r\n") {
    std::string text;
    for (int i = 0; i < count; ++i) text += "line " + std::to_string(i) + end;
    return text;
  }

  fs::path base;
  std::string kept_data;
  std::unique_ptr<mapped_data> document;
  std::unique_ptr<edit_data_exchange> exchange;
};

// The 250 lines give segments of 100, 100 and 50. Joined in the order of their numbers they must
// equal the source byte for byte, so no line end is lost or added at a cut.
TEST_F(FileToolsFiles, SplitByLinesWritesSegmentsThatMakeTheSource) {
  const std::string source = lines_text(250);
  open(write("Report.txt", source));
  file_tools tools;
  ASSERT_EQ(tools.split_file(exchange.get(), SPLIT_MODE_LINES, 100, 0), 0);
  EXPECT_EQ(tools.message_id, file_tools_messages::SPLIT_WRITTEN);
  // The report names the first segment, without its folder, to show how the names start.
  EXPECT_EQ(tools.message_argument, "Report [split 0001].txt");
  EXPECT_EQ(tools.segments_written, 3);
  EXPECT_EQ(names_in_folder(), (std::vector<std::string>{"Report [split 0001].txt", "Report [split 0002].txt",
                                                         "Report [split 0003].txt", "Report.txt"}));
  const std::string first = read((base / "Report [split 0001].txt").string());
  EXPECT_EQ(first, lines_text(100));
  std::string joined;
  for (int n = 1; n <= 3; ++n) joined += read(split_segment_name((base / "Report.txt").string(), n));
  EXPECT_EQ(joined, source);
}

// A segment file that cannot be saved at all (a folder holds its name) ends
// the split with the save's code: the files before it are whole (their
// flushes are made at the end, as for a whole split), none after it is
// written, and no report of success is shown.
TEST_F(FileToolsFiles, ASegmentThatCannotBeSavedEndsTheSplit) {
  // 2500 lines by 100 are 25 segments, so the failure at the seventh comes with many still to
  // write.
  const std::string source = lines_text(2500);
  open(write("Report.txt", source));
  fs::create_directories(base / "Report [split 0007].txt");
  file_tools tools;
  const int result = tools.split_file(exchange.get(), SPLIT_MODE_LINES, 100, 0);
  EXPECT_LT(result, 0);
  // The code is negative as an int and lies at 0xC0000000 or above when read as unsigned.
  // ERROR_CANCEL alone would not tell a failed save from a refusal.
  EXPECT_GE(static_cast<uint32_t>(result), 0xC0000000u);
  EXPECT_NE(tools.message_id, file_tools_messages::SPLIT_WRITTEN);
  EXPECT_TRUE(fs::is_directory(base / "Report [split 0007].txt"));
  // Segment n holds the lines from (n - 1) * 100 up to n * 100, so the sixth has 500 to 599. The
  // seventh name belongs to the folder, and the eighth must not exist.
  for (int n = 1; n <= 6; ++n) {
    std::string part;
    for (int i = (n - 1) * 100; i < n * 100; ++i) part += "line " + std::to_string(i) + "\r\n";
    EXPECT_EQ(read(split_segment_name((base / "Report.txt").string(), n)), part) << n;
  }
  EXPECT_FALSE(fs::exists(base / "Report [split 0008].txt"));
  EXPECT_EQ(read((base / "Report.txt").string()), source);
}

TEST_F(FileToolsFiles, SplitHtmlByPagesIsByteForByte) {
  std::string source = "<HTML>\r\n<HEAD><TITLE>R</TITLE></HEAD>\r\n<BODY>\r\n";
  for (int page = 0; page < 3; ++page)
    source += "<P>page " + std::to_string(page) + "</P>\r\n<!-- Field: Page; Sequence: " + std::to_string(page) +
              " -->\r\n";
  source += "<P>last</P>\r\n</BODY>\r\n</HTML>";
  open(write("Report.htm", source), 6401);
  file_tools tools;
  ASSERT_EQ(tools.split_file(exchange.get(), SPLIT_MODE_PAGES, 1, 0), 0);
  EXPECT_EQ(tools.segments_written, 4);  // three marks open three segments
  EXPECT_EQ(tools.message_argument, "Report [split 0001].htm");
  std::string joined;
  for (int n = 1; n <= 4; ++n) joined += read(split_segment_name((base / "Report.htm").string(), n));
  EXPECT_EQ(joined, source);
  EXPECT_EQ(read((base / "Report.htm").string()), source);  // the master is untouched
}

// Every refusal has to leave the folder as it was. A message of 0 marks the rows where the missing
// or out-of-range count would be asked for in the dialog, which this fixture turns down.
TEST_F(FileToolsFiles, RefusedSplitsWriteNothing) {
  struct row_s {
    const char* name;
    std::string text;
    int mode, count;
    int result, message;
  } rows[] = {
      {"no page marks", lines_text(20), SPLIT_MODE_PAGES, 1, ERROR_CANCEL, file_tools_messages::SPLIT_NO_SEGMENTS},
      {"fewer lines than the count", lines_text(20), SPLIT_MODE_LINES, 100, ERROR_CANCEL,
       file_tools_messages::SPLIT_NO_SEGMENTS},
      {"count 0 asks in the dialog", lines_text(20), SPLIT_MODE_LINES, 0, ERROR_CANCEL, 0},
      {"count 10,001", lines_text(20), SPLIT_MODE_LINES, 10001, ERROR_CANCEL, 0},
      {"sections of a text file", lines_text(20), SPLIT_MODE_SECTIONS, 0, ERROR_CANCEL,
       file_tools_messages::SPLIT_SECTIONS_HTML_ONLY},
  };
  for (const row_s& row : rows) {
    // Writes the same file anew for each row, so a segment left by any row would show in that
    // row's list of names.
    open(write("Doc.txt", row.text));
    file_tools tools;
    EXPECT_EQ(tools.split_file(exchange.get(), row.mode, row.count, 0), row.result) << row.name;
    EXPECT_EQ(tools.message_id, row.message) << row.name;
    EXPECT_EQ(names_in_folder(), std::vector<std::string>{"Doc.txt"}) << row.name;
  }
  // An untitled document and a modified one.
  mapped_data untitled;
  // Text mapped from memory has no path to build segment names from, so the split refuses it as
  // untitled, although its 300 lines would give three segments.
  uint64_t flags = 0;
  ASSERT_GE(untitled.map_string(lines_text(300).c_str(), &flags, nullptr), 0);
  edit_data_exchange over_untitled;
  ASSERT_GE(over_untitled.setup_from_mapped_data(&untitled), 0);
  file_tools tools;
  EXPECT_EQ(tools.split_file(&over_untitled, SPLIT_MODE_LINES, 100, 0), ERROR_CANCEL);
  EXPECT_EQ(tools.message_id, file_tools_messages::SPLIT_UNTITLED);
  open(write("Doc.txt", lines_text(300)));
  // A count above 0 makes the document modified without a real edit. The split refuses it, since
  // the segments would then differ from the file on disk.
  document->edits_since_save = 1;
  EXPECT_EQ(tools.split_file(exchange.get(), SPLIT_MODE_LINES, 100, 0), ERROR_CANCEL);
  EXPECT_EQ(tools.message_id, file_tools_messages::SPLIT_MODIFIED);
  EXPECT_EQ(names_in_folder(), std::vector<std::string>{"Doc.txt"});
}

TEST_F(FileToolsFiles, OldSegmentsAreOfferedBeforeTheyAreRecycled) {
  const std::string master = write("Report.txt", lines_text(150));
  write("Report [split 0004].txt", "old four");
  write("Report [split 0001].bak", "old backup");
  write("Other [split 0001].txt", "not ours");
  open(master);
  // Declined: nothing is written or removed.
  {
    file_tools tools;
    std::vector<std::string> offered;
    // Takes the place of the question's dialog. Returning 0 goes on and ERROR_CANCEL stops the
    // split before anything is written or removed.
    tools.confirm = [&](const char* caption, const std::vector<std::string>& names) {
      EXPECT_STREQ(caption, "Files to be Deleted/Overwritten");
      offered = names;
      return ERROR_CANCEL;
    };
    EXPECT_EQ(tools.split_file(exchange.get(), SPLIT_MODE_LINES, 100, 0), ERROR_CANCEL);
    EXPECT_EQ(offered, (std::vector<std::string>{(base / "Report [split 0001].bak").string(),
                                                 (base / "Report [split 0004].txt").string()}));
    EXPECT_EQ(names_in_folder(), (std::vector<std::string>{"Other [split 0001].txt", "Report [split 0001].bak",
                                                           "Report [split 0004].txt", "Report.txt"}));
  }
  // Overwrite: no question, the old ones go to the Trash.
  {
    file_tools tools;
    bool asked = false;
    tools.confirm = [&](const char*, const std::vector<std::string>&) {
      asked = true;
      return 0;
    };
    // The last argument 1 means overwrite, so confirm is not called. The 150 lines give two new
    // segments, and the old fourth, which no new file replaces, has to go as well.
    ASSERT_EQ(tools.split_file(exchange.get(), SPLIT_MODE_LINES, 100, 1), 0);
    EXPECT_FALSE(asked);
    EXPECT_EQ(names_in_folder(), (std::vector<std::string>{"Other [split 0001].txt", "Report [split 0001].txt",
                                                           "Report [split 0002].txt", "Report.txt"}));
    EXPECT_TRUE(fs::exists(base / "share" / "Trash" / "files" / "Report [split 0004].txt"));
  }
}

// The numbers 1, 2 and 4 leave a gap before the last row, so just that row is marked. The second
// argument is the master's time and the third turns its comparison with the segments on or off.
TEST_F(FileToolsFiles, SegmentListFindsGapsAndAnEditedMaster) {
  const std::string master = write("Report.htm", "x");
  for (const char* name : {"Report [split 0001].htm", "Report [split 0002].htm", "Report [split 0004].htm"})
    write(name, "segment");
  std::vector<split_listed_s> rows;
  std::string findings;
  ASSERT_EQ(file_tools::list_segments(master.c_str(), 0, 1, &rows, &findings), 0);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].status, "OK\t");
  EXPECT_EQ(rows[1].status, "OK\t");
  EXPECT_EQ(rows[2].status, "Gap\t");
  // Each finding ends with a line end and four blanks, which line up the next one in the message
  // it is put into.
  EXPECT_EQ(findings, "Files are Missing/Out of Sequence\r    ");
  // A master newer than its segments: "Time" with the check, nothing without.
  const int64_t later = rows[0].modified + 1;
  ASSERT_EQ(file_tools::list_segments(master.c_str(), later, 1, &rows, &findings), 0);
  EXPECT_EQ(rows[0].status, "Time\t");
  EXPECT_EQ(findings, "Files are Missing/Out of Sequence\r    Master Modified After Split\r    ");
  // The same later time is passed again, so the missing Time status comes from the check being
  // off. The gap is reported either way.
  ASSERT_EQ(file_tools::list_segments(master.c_str(), later, 0, &rows, &findings), 0);
  EXPECT_EQ(rows[0].status, "OK\t");
  EXPECT_EQ(findings, "Files are Missing/Out of Sequence\r    ");
}

// Splits, opens the master afresh and assembles without a dialog. Master and segments hold the
// same lines, so the document and the saved file must both equal the source, and the segments must
// be in the Trash.
TEST_F(FileToolsFiles, TextMasterIsRefilledUnchanged) {
  const std::string source = lines_text(250);
  const std::string master = write("Notes.txt", source);
  open(master);
  {
    file_tools tools;
    ASSERT_EQ(tools.split_file(exchange.get(), SPLIT_MODE_LINES, 100, 0), 0);
  }
  open(master);
  file_tools tools;
  ASSERT_EQ(tools.assemble_files(exchange.get(), "NoQuery: true; SaveAfter: true; DeleteFiles: true"), 0);
  EXPECT_EQ(document_text(), source);
  EXPECT_EQ(read(master), source);
  // A number of -1 means the name is not a segment's, so none of the three may be left beside the
  // master.
  for (const std::string& name : names_in_folder()) EXPECT_EQ(split_segment_number(name), -1) << name;
  EXPECT_TRUE(fs::exists(base / "share" / "Trash" / "files" / "Notes [split 0002].txt"));
}

// The head is in the first segment and the closing tags are in the last, while the master has both
// already. After the assembly each tag must be there once, with the two paragraphs in their order
// between them.
TEST_F(FileToolsFiles, HtmlMasterKeepsItsHeadOnce) {
  std::string source = "<HTML>\r\n<HEAD><TITLE>R</TITLE></HEAD>\r\n<BODY>\r\n<P>one</P>\r\n"
                       "<!-- Field: Page; Sequence: 1 -->\r\n<P>two</P>\r\n</BODY>\r\n</HTML>\r\n";
  const std::string master = write("Report.htm", source);
  open(master, 6401);
  {
    file_tools tools;
    ASSERT_EQ(tools.split_file(exchange.get(), SPLIT_MODE_PAGES, 1, 0), 0);
  }
  open(master, 6401);
  file_tools tools;
  ASSERT_EQ(tools.assemble_files(exchange.get(), "NoQuery: true"), 0);
  const std::string text = document_text();
  EXPECT_EQ(text.find("<HEAD>"), text.rfind("<HEAD>"));
  EXPECT_EQ(text.find("<BODY>"), text.rfind("<BODY>"));
  EXPECT_LT(text.find("<P>one</P>"), text.find("<P>two</P>"));
  EXPECT_EQ(text.find("</BODY>"), text.rfind("</BODY>"));
  // The last 18 characters are the two closing tags of 7 each and two line ends of 2, so nothing
  // may follow them.
  EXPECT_EQ(text.substr(text.size() - 18), "</BODY>\r\n</HTML>\r\n");  // "</BODY>\r</HTML>\r" as lines
  // Without NoQuery there is no dialog here, and nothing changes.
  open(master, 6401);
  // The fixture's flag turns the dialog down, so the call ends as if cancelled and the file on
  // disk stays the same.
  EXPECT_EQ(tools.assemble_files(exchange.get(), ""), ERROR_CANCEL);
  EXPECT_EQ(read(master), source);
}

TEST_F(FileToolsFiles, MarkerChangesAreOneUndoableEdit) {
  const std::string source = "one\r\n" + split_marker_field("First") + "\r\ntwo\r\n<p>" + split_marker_field("Second") +
                             "</p>\r\nthree\r\n" + split_marker_field("") + "\r\nfour";
  open(write("Marked.txt", source), 0, MD_MAP_SILENT | MD_MAP_UNDO);
  std::vector<marker_map_entry_s> map;
  // Reads through the test's own document on each call, so the same reader serves again after the
  // edit and the undo. An error code is passed on, and a good read gives 0.
  const split_line_reader read = [this](int line, std::string* text) {
    std::vector<char> buffer(0x100000);
    int length = 0;
    if (const int r = document->read_line(line, buffer.data(), &length); r < 0) return r;
    text->assign(buffer.data(), static_cast<size_t>(length));
    return 0;
  };
  ASSERT_EQ(marker_build_map(document->get_total_lines(), read, &map), 3);
  marker_commit_name(&map[1], "Notes");
  map[0].flags |= MARKER_DELETED;
  map[2].flags |= MARKER_DELETED;
  ASSERT_EQ(marker_apply_map_changes(exchange.get(), map), 0);
  EXPECT_EQ(document_text(), "one\r\ntwo\r\n<p>" + split_marker_field("Notes") + "</p>\r\nthree\r\nfour");
  // A single undo restores the renamed marker and both deleted lines.
  ASSERT_GE(document->undo(1, nullptr), 0);
  EXPECT_EQ(document_text(), source);

  // Delete All leaves no marker line.
  ASSERT_EQ(marker_build_map(document->get_total_lines(), read, &map), 3);
  for (marker_map_entry_s& marker : map) marker.flags |= MARKER_DELETED;
  ASSERT_EQ(marker_apply_map_changes(exchange.get(), map), 0);
  EXPECT_EQ(document_text(), "one\r\ntwo\r\n<p></p>\r\nthree\r\nfour");
}

// A progress display that keeps what the command showed.
class file_tools_recorded_progress : public progress {
 public:
  std::vector<std::string> events;
  // Percentages are kept apart from the events, as their number depends on the segments and would
  // clutter the list.
  int last_percent = -1;
  int create(const char* caption, int, const char*, HINSTANCE) override {
    events.push_back(std::string("create ") + caption + " options " + std::to_string(get_flags()) + " phases " +
                     std::to_string(phases()));
    return 0;
  }
  int set_phase(int n) override {
    // The one override that also calls the base class, so the phase the base keeps stays right.
    events.push_back("phase " + std::to_string(n));
    return progress::set_phase(n);
  }
  int set_message(const char* format, ...) override {
    // Formats into a fixed buffer, so a message beyond 511 characters is cut. va_end has to come
    // before the function returns.
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    events.push_back(std::string("message ") + text);
    return 0;
  }
  int update(int percent) override {
    last_percent = percent;
    return 0;
  }
  int destroy() override {
    events.push_back("destroy");
    return 0;
  }
};

TEST_F(FileToolsFiles, ProgressShowsThePhasesOfASplit) {
  open(write("Report.txt", lines_text(250)));
  file_tools_recorded_progress shown;
  file_tools tools;
  // The command gets a plain pointer to a local object, which is declared before the tools and so
  // outlives them.
  tools.progress_display = &shown;
  ASSERT_EQ(tools.split_file(exchange.get(), SPLIT_MODE_LINES, 100, 0), 0);
  // Phase 0 is set before the window is created, and -1 moves on between the three phases. The old
  // files phase appears even though there were none to delete.
  EXPECT_EQ(shown.events,
            (std::vector<std::string>{"phase 0", "create Splitting File ... options 257 phases 3",
                                      "message Mapping source file", "phase -1", "message Deleting old files",
                                      "phase -1", "message Writing split files", "destroy"}));
  // Two of the three segments are done when the third starts, and 200 / 3 is cut to 66.
  EXPECT_EQ(shown.last_percent, 66);  // the third of three segments
}

// The folder holds three segments, a backup and the master, five files in all. The backup is not
// offered and is still there at the end.
TEST_F(FileToolsFiles, SegmentsAreDeletedAfterTheirStatusIsShown) {
  const std::string master = write("Report.txt", "text");
  for (const char* name : {"Report [split 0001].txt", "Report [split 0002].txt", "Report [split 0003].txt",
                           "Report [split 0001].bak"})
    write(name, "segment");
  open(master);
  int result = 0;
  // Holding the second segment open for writing gives it the status In Use. The other two still
  // read OK, so one busy file does not hide the rest.
  const HANDLE held = file::open((base / "Report [split 0002].txt").c_str(), file::FO_WRITE, &result);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  file_tools_recorded_progress shown;
  file_tools tools;
  tools.progress_display = &shown;
  std::vector<std::string> offered;
  tools.confirm = [&](const char* caption, const std::vector<std::string>& rows) {
    EXPECT_STREQ(caption, "Delete Split Segment Files");
    offered = rows;
    return ERROR_CANCEL;
  };
  EXPECT_EQ(tools.split_delete_files(exchange.get()), ERROR_CANCEL);
  EXPECT_EQ(offered, (std::vector<std::string>{"OK\tReport [split 0001].txt", "In Use\tReport [split 0002].txt",
                                               "OK\tReport [split 0003].txt"}));
  EXPECT_EQ(tools.message_id, file_tools_messages::DELETE_UNAVAILABLE);
  EXPECT_EQ(shown.events.front(), "phase 0");
  EXPECT_EQ(shown.events[1], "create Delete Files ... options 257 phases 2");
  EXPECT_EQ(names_in_folder().size(), 5u);
  // Has to be closed before the next run, which must find all three segments free and move them to
  // the Trash.
  file::close(held);
  tools.confirm = [](const char*, const std::vector<std::string>&) { return 0; };
  ASSERT_EQ(tools.split_delete_files(exchange.get()), 0);
  EXPECT_EQ(names_in_folder(), (std::vector<std::string>{"Report [split 0001].bak", "Report.txt"}));
  EXPECT_TRUE(fs::exists(base / "share" / "Trash" / "files" / "Report [split 0002].txt"));
  // Nothing left to delete; an untitled document.
  EXPECT_EQ(tools.split_delete_files(exchange.get()), ERROR_EOD);
  EXPECT_EQ(tools.message_id, file_tools_messages::DELETE_NO_SEGMENTS);
  mapped_data untitled;
  uint64_t flags = 0;
  ASSERT_GE(untitled.map_string("x", &flags, nullptr), 0);
  edit_data_exchange over_untitled;
  ASSERT_GE(over_untitled.setup_from_mapped_data(&untitled), 0);
  EXPECT_EQ(tools.split_delete_files(&over_untitled), ERROR_CANCEL);
  EXPECT_EQ(tools.message_id, file_tools_messages::DELETE_UNTITLED);
}

TEST_F(FileToolsFiles, MarkerGoesOnItsOwnLineBeforeTheBlock) {
  const std::string source = "<HTML>\r\n<BODY>\r\n<P>first paragraph</P>\r\n<P>second\r\nparagraph with caret</P>\r\n"
                             "</BODY></HTML>";
  // A row with a marker must insert it and take it back with one undo. A row with an error result
  // must leave the text alone. The empty parameters lead to the dialog, which is turned down
  // without a message.
  struct row_s {
    const char* name;
    const char* parameters;
    int caret_column, caret_line;
    int result, message;
    std::string marker;  // the line before "<P>second", when inserted
  } rows[] = {
      {"named", "NoQuery: true; Name: Notes", 5, 4, 0, 0, "<!-- Field: Split-Segment; Name: Notes -->"},
      {"hyphen escaped", "NoQuery: true; Name: Item 8 - Notes", 2, 3, 0, 0,
       "<!-- Field: Split-Segment; Name: Item 8 %2D Notes -->"},
      {"untitled", "NoQuery: true", 12, 4, 0, 0, "<!-- Field: Split-Segment -->"},
      {"no block at the caret", "NoQuery: true; Name: X", 2, 0, ERROR_CANCEL, file_tools_messages::MARKER_BAD_POSITION, ""},
      {"the dialog's call", "", 5, 4, ERROR_CANCEL, 0, ""},
  };
  for (const row_s& row : rows) {
    open(write("Marked.htm", source), 6401, MD_MAP_SILENT | MD_MAP_UNDO);
    // Checked before and after the insertion, so the 1 further down comes from the marker just
    // written.
    EXPECT_EQ(file_tools::has_split_markers(exchange.get()), 0);
    exchange->caret_column = row.caret_column;
    exchange->caret_line = row.caret_line;
    file_tools tools;
    EXPECT_EQ(tools.split_marker_insert(exchange.get(), row.parameters), row.result) << row.name;
    EXPECT_EQ(tools.message_id, row.message) << row.name;
    if (row.result != 0) {
      EXPECT_EQ(document_text(), source) << row.name;
      continue;
    }
    EXPECT_EQ(document_text(), "<HTML>\r\n<BODY>\r\n<P>first paragraph</P>\r\n" + row.marker +
                                   "\r\n<P>second\r\nparagraph with caret</P>\r\n</BODY></HTML>")
        << row.name;
    EXPECT_EQ(file_tools::has_split_markers(exchange.get()), 1);
    ASSERT_GE(document->undo(1, nullptr), 0);
    EXPECT_EQ(document_text(), source) << row.name;
  }
  // A selection refuses.
  open(write("Marked.htm", source), 6401);
  // With text selected the command refuses even with NoQuery, and its message differs from the one
  // for a bad caret position.
  exchange->set_select(0, 2, 5, 2, 1, 0);
  file_tools tools;
  EXPECT_EQ(tools.split_marker_insert(exchange.get(), "NoQuery: true"), ERROR_CANCEL);
  EXPECT_EQ(tools.message_id, file_tools_messages::MARKER_SELECTION);
  EXPECT_EQ(document_text(), source);
}

// The note about markers in plain text is given at the first insertion in a process, so this test
// needs to be the first to insert one into a plain text document. The insertion succeeds with the
// note and without it.
TEST_F(FileToolsFiles, PlainTextMarkersNoteOncePerProcess) {
  open(write("Notes.txt", "one\r\ntwo\r\nthree"), 6145);
  exchange->caret_column = 1;
  exchange->caret_line = 1;
  file_tools first;
  ASSERT_EQ(first.split_marker_insert(exchange.get(), "NoQuery: true; Name: B"), 0);
  EXPECT_EQ(first.message_id, file_tools_messages::MARKER_PLAIN_TEXT_NOTE);
  EXPECT_EQ(document_text(), "one\r\n<!-- Field: Split-Segment; Name: B -->\r\ntwo\r\nthree");
  exchange->caret_line = 3;
  file_tools second;
  ASSERT_EQ(second.split_marker_insert(exchange.get(), "NoQuery: true"), 0);
  EXPECT_EQ(second.message_id, 0);
  EXPECT_EQ(document_text(), "one\r\n<!-- Field: Split-Segment; Name: B -->\r\ntwo\r\n<!-- Field: Split-Segment -->\r\nthree");
}

// The phases asked for here also cover saving and deleting, as both are switched on in the
// parameters. The order shows that the master is saved before its segments are removed, so a
// failed save would still leave them.
TEST_F(FileToolsFiles, ProgressShowsThePhasesOfAnAssembly) {
  const std::string master = write("Notes.txt", lines_text(250));
  open(master);
  {
    file_tools tools;
    ASSERT_EQ(tools.split_file(exchange.get(), SPLIT_MODE_LINES, 100, 0), 0);
  }
  open(master);
  file_tools_recorded_progress shown;
  file_tools tools;
  tools.progress_display = &shown;
  ASSERT_EQ(tools.assemble_files(exchange.get(), "NoQuery: true; SaveAfter: true; DeleteFiles: true"), 0);
  EXPECT_EQ(shown.events, (std::vector<std::string>{"phase 0", "create Assemble Files ... options 257 phases 3",
                                                    "message Finding Files ...", "phase -1", "phase -1",
                                                    "message Assemble Files ...", "phase -1",
                                                    "message Saving Master File ...", "phase -1",
                                                    "message Delete/Recycle Files ...", "destroy"}));
}

// A write over several lines whose store fails part-way leaves every line
// as it was (the document's seam makes the n-th store fail).
TEST_F(FileToolsFiles, AFailedStoreLeavesTheLinesWhole) {
  open(write("Whole.txt", lines_text(50)), 0, MD_MAP_SILENT | MD_MAP_UNDO);
  // The text and the number of lines before any write, to which each failed write has to return.
  const std::string before = document_text();
  const int line_count = document->get_total_lines();
  struct row_s {
    const char* name;
    edit_area_s area;
    std::string text;
    // How many stores succeed before one fails. 0 makes the first fail, and -1 turns the failing
    // off.
    int failures_after;
  } rows[] = {
      {"more lines than before", {2, 3, 4, 5}, "a\r\nb\r\nc\r\nd\r\ne", 2},
      {"fewer lines", {0, 1, 3, 40}, "x\r\ny", 1},
      {"the first store", {0, 10, 0, 20}, "p\r\nq\r\nr", 0},
  };
  for (row_s& row : rows) {
    document->store_failures_after = row.failures_after;
    md_segment_s segment{};
    segment.region = row.area;
    // A plain pointer to the row's text, which therefore has to stay alive and unchanged until the
    // write is over.
    segment.text = row.text.data();
    ASSERT_GE(exchange->transaction_open(1), 0);
    EXPECT_LT(exchange->write_segment(&segment), 0) << row.name;
    // Closed after the failed write too, so that the next row can open a transaction of its own.
    exchange->transaction_close();
    document->store_failures_after = -1;
    // The count is checked as well as the text, since a write that changes the number of lines
    // could fail with lines already added or removed.
    EXPECT_EQ(document->get_total_lines(), line_count) << row.name;
    EXPECT_EQ(document_text(), before) << row.name;
  }
  // Without the failure the same write goes through.
  md_segment_s segment{};
  segment.region = rows[0].area;
  segment.text = rows[0].text.data();
  ASSERT_GE(exchange->transaction_open(1), 0);
  ASSERT_GE(exchange->write_segment(&segment), 0);
  exchange->transaction_close();
  // The first row's area spans three lines and its text has five, so a good write leaves two lines
  // more. It also shows that the failed writes came from the seam and not from the area or the
  // text.
  EXPECT_EQ(document->get_total_lines(), line_count + 2);
  ASSERT_GE(document->undo(1, nullptr), 0);
  EXPECT_EQ(document_text(), before);

  // An assembly whose write fails leaves the master as it was.
  const std::string master = write("Notes.txt", lines_text(250, "\r\n") + "tail");
  open(master);
  {
    file_tools tools;
    ASSERT_EQ(tools.split_file(exchange.get(), SPLIT_MODE_LINES, 100, 0), 0);
  }
  open(master);
  const std::string master_text = document_text();
  // Three stores go through before the failure, so the refill has already begun when it fails.
  document->store_failures_after = 3;
  file_tools tools;
  EXPECT_LT(tools.assemble_files(exchange.get(), "NoQuery: true; SaveAfter: true; DeleteFiles: true"), 0);
  document->store_failures_after = -1;
  EXPECT_EQ(document_text(), master_text);
  // Saving and deleting were both asked for, but neither may follow a failed write: the file on
  // disk is unchanged, and the segments stay for another try.
  EXPECT_EQ(read(master), lines_text(250, "\r\n") + "tail");
  EXPECT_TRUE(fs::exists(base / "Notes [split 0001].txt"));
}

// The texts end in a tab, which separates the status from the name in a list row. With 0x86000000
// in the upper bits, 32 has words of its own and 5 is shown by its number.
TEST(FileToolsStatus, RowStatusTexts) {
  struct row_s {
    int status;
    const char* text;
  } rows[] = {{0, "OK\t"}, {static_cast<int>(0x86000000u | 32), "In Use\t"}, {static_cast<int>(0x86000000u | 5), "Error 5\t"}};
  for (const row_s& row : rows) EXPECT_EQ(split_status_text(row.status), row.text);
}

// The commands fill in the %d and %s, so their kind and order have to match the arguments: 7132
// takes the count first and then the name.
TEST(FileToolsStrings, MessagesAndModesAreInTheTable) {
  struct row_s {
    int id;
    const char* text;
  } rows[] = {
      {7131, "|X||No segments were found to split."},
      {7132, "|I||%d segments were written to new files. The segment names start as\r\r    %s."},
      {7137, "|I||The following errors exist in the file assembly:\r\r    %s"},
      {7400, "Split by Pages"},
      {7403, "Split by Sections (Financial)"},
  };
  for (const row_s& row : rows) {
    const char* text = support::load_module_string(file_tools::instance(), row.id);
    ASSERT_NE(text, nullptr) << row.id;
    EXPECT_STREQ(text, row.text);
  }
}

// The first call finds no segments and gives ERROR_EOD. There are still none at the second call,
// yet the modified document is reported, so that check comes before the search.
TEST_F(FileToolsFiles, AssemblyRefusals) {
  const std::string master = write("Lone.txt", "text\r\n");
  open(master);
  file_tools tools;
  EXPECT_EQ(tools.assemble_files(exchange.get(), "NoQuery: true"), ERROR_EOD);
  EXPECT_EQ(tools.message_id, file_tools_messages::ASSEMBLE_NO_SEGMENTS);
  document->edits_since_save = 1;
  EXPECT_EQ(tools.assemble_files(exchange.get(), "NoQuery: true"), ERROR_CANCEL);
  EXPECT_EQ(tools.message_id, file_tools_messages::ASSEMBLE_MODIFIED);
}

}  // namespace
