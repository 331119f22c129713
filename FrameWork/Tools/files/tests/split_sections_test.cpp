// file_tools: the section classes and map of financial reports, the head
// and tail of HTML documents, the nesting fix and the include-based split.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/text_find.h"
#include "FrameWork/Tools/files/file_tools.h"
#include "Platform/user_interface.h"

namespace fs = std::filesystem;

namespace {

// The results are 1 for the financial statements, 2 for a numbered note, 3 for an item or part
// that can close the notes, and 0 for text that is no boundary. The word count is passed in and
// not taken from the text, which is how "Note 5 Debt" can be tried with 0 and with 32 words.
TEST(SplitSections, ClassOfOutlineEntries) {
  struct row_s {
    const char* text;
    uint32_t kind;
    int words;
    int expected;
  } rows[] = {
      {"", 10, 0, 1},  // a financial table, whatever its text
      {"Item 8. Financial Statements and Supplementary Data", 3, 7, 1},
      {"ITEM 8. FINANCIAL STATEMENTS", 4, 4, 1},
      {"Item 8. Selected Financial Statements Data", 3, 6, 0},  // "select"
      {"Financial Statements", 3, 2, 0},                        // not an item
      {"Consolidated Balance Sheets", 3, 3, 1},
      {"Consolidated Balance Sheets of the company and its many subsidiaries", 4, 10, 0},
      {"Balance Sheets (continued)", 3, 3, 0},
      {"Note 3 (Cont'd)", 3, 3, 0},
      {"Note 3 \x96 continued", 3, 4, 0},
      {"Note 1 \x96 Organization", 3, 4, 2},
      {"Item 7. Management's Discussion and Analysis", 3, 6, 3},
      {"Item 7A. Management analysis", 3, 4, 3},
      {"Management's Discussion and Analysis", 3, 4, 0},  // not an item
      {"PART III", 3, 2, 3},
      {"Part 3 Other", 3, 3, 3},
      {"(3) Leases", 3, 2, 2},
      {"12. Income Taxes", 3, 3, 2},
      {"12. Income taxes were paid.", 4, 5, 0},  // ends with a period
      {"2022 Annual Report", 3, 3, 0},           // three digits
      {"1 2 3", 3, 3, 2},                        // the space is the non-digit
      {"Item 9. Changes in and Disagreements with Accountants", 3, 8, 0},
      {"Note 5 Debt", 3, 0, 0},   // no words
      {"Note 5 Debt", 3, 32, 0},  // too many
  };
  for (const row_s& row : rows)
    EXPECT_EQ(split_section_class(row.kind, row.words, row.text), row.expected) << row.text;
  // A null text is accepted for a heading and gives no class.
  EXPECT_EQ(split_section_class(3, 2, nullptr), 0);
}

TEST(SplitSections, MapWalksItemNotesAndTheSectionAfter) {
  struct row_s {
    const char* name;
    // Each entry holds kind, word count, text and line, with an optional position in the line that
    // is 0 when left out.
    std::vector<split_outline_entry_s> entries;
    std::vector<std::pair<int, int>> expected;
  };
  const row_s rows[] = {
      {"10-K",
       {{3, 3, "Note 9 Early", 2},  // before the statements: passed over
        {3, 7, "Item 8. Financial Statements and Supplementary Data", 10},
        {3, 3, "Note 1 \x96 Organization", 20},
        {3, 3, "Note 2 \x96 Leases", 30},
        {3, 8, "Item 9. Changes in and Disagreements with Accountants", 40},
        {3, 2, "PART III", 50},
        {3, 3, "Note 4 Late", 60}},  // after the walk ended
       {{0, 10}, {10, 20}, {20, 30}, {30, 50}, {50, 100}}},
      {"a note on the current segment's line is passed over",
       {{3, 7, "Item 8. Financial Statements and Supplementary Data", 10},
        {3, 3, "Note 1 Organization", 10},
        {3, 3, "Note 3 \x96 Income Taxes", 12}},
       {{0, 10}, {10, 12}, {12, 100}}},
      {"class 3 only after a note", {{3, 2, "PART III", 5}, {3, 3, "Note 1 Organization", 7}}, {{0, 100}}},
      {"no sections", {}, {{0, 100}}},
      {"the first boundary may be line 0",
       {{3, 7, "Item 8. Financial Statements and Supplementary Data", 0}, {3, 3, "Note 1 Organization", 4}},
       {{0, 0}, {0, 4}, {4, 100}}},
      {"the last line may open a segment, nothing past it",
       {{3, 7, "Item 8. Financial Statements and Supplementary Data", 3}, {3, 3, "Note 1 Organization", 99},
        {3, 3, "Note 2 Leases", 100}},
       {{0, 3}, {3, 99}, {99, 100}}},
      {"boundaries inside one long line",
       {{3, 7, "Item 8. Financial Statements and Supplementary Data", 4, 30}, {3, 3, "Note 1 Organization", 4, 20},
        {3, 3, "Note 2 Leases", 4, 90}},
       {{0, 4}, {4, 4}, {4, 100}}},
  };
  for (const row_s& row : rows) {
    std::vector<split_segment_s> map;
    split_section_map(row.entries, 100, &map);
    std::vector<std::pair<int, int>> ranges;
    for (const split_segment_s& s : map) ranges.push_back({s.start_line, s.end_line});
    EXPECT_EQ(ranges, row.expected) << row.name;
  }
}

// Documents in a temporary folder with a Trash of their own.
class SplitSectionsFiles : public ::testing::Test {
 protected:
  // Sets up what the file tools take from the process: quiet boxes, the record's flag and the data
  // folder. TearDown undoes each of these, since they outlive the test.
  void SetUp() override {
    platform::ui_set_quiet(true);
    // The record flag that refuses dialogs: these runs take no dialog.
    support::app()->flags |= 0x100;
    // The process id and the test name keep test runs at the same time out of each other's folder.
    // A folder left under the same name is removed first.
    base = fs::temp_directory_path() / ("split_sections_" + std::to_string(getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(base);
    fs::create_directories(base / "share");
    const char* data = getenv("XDG_DATA_HOME");
    // Copied at once, because the setenv below may invalidate the pointer getenv returned. An
    // unset variable and an empty one are both kept as "", and TearDown unsets both.
    kept_data = data ? data : "";
    // Files moved to the trash land in base/share/Trash, so a test can look for them there and the
    // user's own trash stays out of it.
    setenv("XDG_DATA_HOME", (base / "share").c_str(), 1);
  }
  // The order matters: an open transaction is closed while its exchange still exists, and the
  // exchange goes before the document it was set up on. The folder is removed last, once no
  // document of the test is open.
  void TearDown() override {
    if (exchange && exchange->is_transaction_open()) exchange->transaction_close();
    exchange.reset();
    document.reset();
    if (kept_data.empty()) unsetenv("XDG_DATA_HOME");
    else setenv("XDG_DATA_HOME", kept_data.c_str(), 1);
    platform::ui_set_quiet(false);
    support::app()->flags &= ~uint64_t{0x100};
    fs::remove_all(base);
  }
  // Binary mode keeps CR LF as given, which the exact comparisons need. The temporary stream is
  // closed before the path is returned, so the file can be opened at once.
  std::string write(const std::string& name, const std::string& text) {
    const std::string path = (base / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // A file that cannot be opened reads as an empty string, so a missing segment shows up as a
  // failed comparison.
  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // The old exchange is dropped before its document is replaced. A failed ASSERT returns from this
  // helper only, not from the test that called it.
  void open(const std::string& path, uint64_t flags = MD_MAP_SILENT) {
    exchange.reset();
    document = std::make_unique<mapped_data>();
    ASSERT_EQ(document->map_file(path.c_str(), flags), 0);
    // The type is set by hand and does not depend on the file's name. The test of a text document
    // sets it to 0 after this call.
    document->file_type = 6401;
    exchange = std::make_unique<edit_data_exchange>();
    ASSERT_GE(exchange->setup_from_mapped_data(document.get()), 0);
  }
  // The document as it stands in memory, from its start to column 0 past the last line, with lines
  // joined by CR LF. read() gives the file on disk instead; the two differ between a split and the
  // next save.
  std::string text() {
    std::string all;
    EXPECT_EQ(split_read_area(document.get(), 0, 0, 0, document->get_total_lines(), &all), 0);
    return all;
  }
  // Counts regular files only, so a folder that bears a segment's name is left out, as is the
  // master. A directory is listed in no fixed order; after sorting, the zero-padded numbers put
  // the names in segment order.
  std::vector<std::string> segment_files() {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(base))
      if (item.is_regular_file() && split_segment_number(item.path().filename().string()) > 0)
        names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path base;
  std::string kept_data;
  std::unique_ptr<mapped_data> document;
  std::unique_ptr<edit_data_exchange> exchange;
};

// A small annual report: front matter, the statements, two notes, Item 9
// and Part III.
const char* const sections_report_lines[] = {
    "<HTML>",                                                           // 0
    "<HEAD><TITLE>10-K</TITLE></HEAD>",                                 // 1
    "<BODY>",                                                           // 2
    "<P>Cover page text of the annual report.</P>",                     // 3
    "<H2>Item 7. Management's Discussion and Analysis</H2>",            // 4
    "<P>Some words about the year.</P>",                                // 5
    "<H2>Item 8. Financial Statements and Supplementary Data</H2>",     // 6
    "<P>Statements text.</P>",                                          // 7
    "<H3>Note 1 &#8211; Organization</H3>",                             // 8
    "<P>Organization text.</P>",                                        // 9
    "<H3>Note 2 &#8211; Leases</H3>",                                   // 10
    "<P>Lease text.</P>",                                               // 11
    "<H2>Item 9. Changes in and Disagreements with Accountants</H2>",   // 12
    "<P>None.</P>",                                                     // 13
    "<H2>PART III</H2>",                                                // 14
    "<P>Directors.</P>",                                                // 15
    "</BODY>",                                                          // 16
    "</HTML>",                                                          // 17
};

// CR LF goes between the lines and not after the last, so the number of lines in the document
// equals count.
std::string sections_join(const char* const* lines, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) text += std::string(lines[i]) + (i + 1 < count ? "\r\n" : "");
  return text;
}

std::string sections_report() {
  return sections_join(sections_report_lines, std::size(sections_report_lines));
}

// Keeps the lines and drops the positions, which is enough where every boundary falls at the start
// of a line.
std::vector<std::pair<int, int>> sections_ranges(const std::vector<split_segment_s>& map) {
  std::vector<std::pair<int, int>> ranges;
  for (const split_segment_s& s : map) ranges.push_back({s.start_line, s.end_line});
  return ranges;
}

TEST_F(SplitSectionsFiles, ReportIsMappedAtItsHeadings) {
  open(write("Report.htm", sections_report()));
  std::vector<split_segment_s> map;
  // Starts at -1 so that the 0 checked below must have been written by the call.
  int includes = -1;
  ASSERT_EQ(split_map_sections(exchange.get(), &map, &includes), 0);
  EXPECT_EQ(includes, 0);
  EXPECT_EQ(sections_ranges(map), (std::vector<std::pair<int, int>>{{0, 6}, {6, 8}, {8, 10}, {10, 14}, {14, 18}}));
  // The plain split by sections: five files that together are the source.
  file_tools tools;
  // The plain split adds no head, tail or fields, so the files joined in order must give the
  // source byte for byte.
  ASSERT_EQ(tools.split_file(exchange.get(), SPLIT_MODE_SECTIONS, 0, 0), 0);
  EXPECT_EQ(tools.segments_written, 5);
  std::string joined;
  for (const std::string& name : segment_files()) joined += read((base / name).string());
  EXPECT_EQ(joined, sections_report());
  EXPECT_EQ(read((base / "Report [split 0003].htm").string()),
            std::string(sections_report_lines[8]) + "\r\n" + sections_report_lines[9] + "\r\n");
}

TEST_F(SplitSectionsFiles, ContainerOfHeadAndTail) {
  struct row_s {
    const char* name;
    std::string text;
    int result;
    edit_area_s head, tail;
  } rows[] = {
      {"whole document", "<HTML>\r\n<HEAD><TITLE>t</TITLE></HEAD>\r\n<BODY class=a>\r\n<P>x</P>\r\n</BODY>\r\n</HTML>",
       0, {0, 0, 14, 2}, {0, 4, 7, 5}},
      {"comments pass, text after </HTML> stays out",
       "<!-- a -->\r\n<HTML><BODY><P>x</P></BODY><!-- b --></HTML>\r\n<!-- c -->", 0, {0, 0, 12, 1}, {20, 1, 44, 1}},
      {"no BODY start tag: the head ends at the first body element",
       "<HTML><HEAD><TITLE>t</TITLE></HEAD>\r\n<P>x</P>\r\n</BODY></HTML>", 0, {0, 0, 0, 1}, {0, 2, 14, 2}},
      {"no BODY end tag", "<HTML><BODY>\r\n<P>x</P>\r\n</HTML>", ERROR_EOD, {0, 0, 12, 0}, {0, 2, 7, 2}},
  };
  for (const row_s& row : rows) {
    open(write("Container.htm", row.text));
    edit_area_s head{}, tail{};
    const int result = split_html_container(document.get(), &head, &tail);
    // Only success or failure is compared, so the ERROR_EOD row asks for a negative result and not
    // for that exact code. Its areas are never looked at.
    EXPECT_EQ(result < 0, row.result < 0) << row.name << " " << result;
    if (result < 0) continue;
    EXPECT_EQ((std::vector<int>{head.start_x, head.start_y, head.end_x, head.end_y}),
              (std::vector<int>{row.head.start_x, row.head.start_y, row.head.end_x, row.head.end_y}))
        << row.name;
    EXPECT_EQ((std::vector<int>{tail.start_x, tail.start_y, tail.end_x, tail.end_y}),
              (std::vector<int>{row.tail.start_x, row.tail.start_y, row.tail.end_x, row.tail.end_y}))
        << row.name;
  }
}

TEST_F(SplitSectionsFiles, IncludeSplitWritesWholeFilesAndFieldsInTheMaster) {
  const std::string source = sections_report();
  const std::string master = write("Report.htm", source);
  open(master, MD_MAP_SILENT | MD_MAP_UNDO);
  file_tools tools;
  // The last three arguments are a text to insert into the head, whether to refresh the fields,
  // and leave to split a modified master. The tests below turn them on.
  ASSERT_EQ(tools.split_file_include(exchange.get(), SPLIT_MODE_SECTIONS, 0, 0, nullptr, 0, 0), 0);
  EXPECT_EQ(tools.message_id, file_tools_messages::SPLIT_WRITTEN);
  EXPECT_EQ(tools.message_argument, "Report [split 0001].htm");
  EXPECT_EQ(tools.segments_written, 5);
  ASSERT_EQ(segment_files(), (std::vector<std::string>{"Report [split 0001].htm", "Report [split 0002].htm",
                                                      "Report [split 0003].htm", "Report [split 0004].htm",
                                                      "Report [split 0005].htm"}));
  const std::string head = "<HTML>\r\n<HEAD><TITLE>10-K</TITLE></HEAD>\r\n<BODY>";
  const std::string tail = "</BODY>\r\n</HTML>";
  // Builds the expected segment file from line numbers of the report. Each body line brings its
  // own CR LF and another one stands before the closing field, so an empty line comes between
  // them.
  auto file_of = [&](std::initializer_list<int> lines) {
    std::string body;
    for (int line : lines) body += std::string(sections_report_lines[line]) + "\r\n";
    return head + "\r\n<!-- Field: Named-Area; Name: Contents -->\r\n" + body + "\r\n<!-- Field: /Named-Area; -->\r\n" +
           tail;
  };
  // The first segment starts after the BODY start tag; the last ends at the
  // BODY end tag.
  EXPECT_EQ(read((base / "Report [split 0001].htm").string()), file_of({3, 4, 5}));
  EXPECT_EQ(read((base / "Report [split 0003].htm").string()), file_of({8, 9}));
  EXPECT_EQ(read((base / "Report [split 0005].htm").string()), file_of({14, 15}));
  // The master holds the fields in segment order; its file is unchanged.
  std::string fields;
  for (int n = 1; n <= 5; ++n) {
    // One digit is added to three zeros, which holds for the five segments here and would fail
    // from the tenth on.
    const std::string file = "Report [split 000" + std::to_string(n) + "].htm";
    // The expected size is read from the finished segment file, so the field must give the size of
    // the whole file with head, tail and area fields, not that of the segment's text. The date is
    // a constant and does not depend on the day of the run.
    fields += "<!-- Field: Include-Text; File: " + file + "; Date: 2000-01-01; Size: " +
              std::to_string(fs::file_size(base / file)) + "; Name: Contents -->\r\n<!-- Field: /Include-Text -->\r\n";
  }
  EXPECT_EQ(text(), head + "\r\n" + fields + tail);
  // The split changes the master in memory and leaves the transaction open for the caller. The
  // tests that save the master close it first; until then the file on disk is still the source.
  EXPECT_TRUE(exchange->is_transaction_open());
  EXPECT_EQ(read(master), source);
}

TEST_F(SplitSectionsFiles, IncludeSplitRefreshesFieldsAndInsertsIntoTheHead) {
  open(write("Report.htm", sections_report()));
  file_tools tools;
  ASSERT_EQ(tools.split_file_include(exchange.get(), SPLIT_MODE_SECTIONS, 0, 0, "<META name=part>", 1, 0), 0);
  const std::string first = read((base / "Report [split 0001].htm").string());
  // The inserted text lands directly before the BODY start tag, after the line break that follows
  // the end of the HEAD. rfind with position 0 makes this a check of the file's beginning.
  EXPECT_EQ(first.rfind("<HTML>\r\n<HEAD><TITLE>10-K</TITLE></HEAD>\r\n<META name=part><BODY>", 0), 0u) << first;
  // The fields brought the segments' contents back into the master.
  const std::string all = text();
  EXPECT_NE(all.find("<P>Lease text.</P>"), std::string::npos) << all;
  EXPECT_NE(all.find("<!-- Field: Include-Text; File: Report [split 0004].htm"), std::string::npos);
  // Saved so, the master holds Include-Text fields: a section split of it
  // is refused.
  exchange->transaction_close();
  const std::string master = (base / "Report.htm").string();
  // Called without a path, it writes the document back to its own file; the last check of this
  // test reads it there.
  ASSERT_EQ(document->save(nullptr, 0, nullptr), 0);
  open(master);
  file_tools again;
  // Answers 0 to whatever the split may ask, so the run does not wait for a user. The refusal must
  // also leave the saved master as it was.
  again.confirm = [](const char*, const std::vector<std::string>&) { return 0; };
  EXPECT_EQ(again.split_file_include(exchange.get(), SPLIT_MODE_SECTIONS, 0, 0, nullptr, 0, 0), ERROR_CANCEL);
  EXPECT_EQ(again.message_id, file_tools_messages::SPLIT_HAS_INCLUDES);
  EXPECT_EQ(read(master), all);
}

TEST_F(SplitSectionsFiles, IncludeSplitRefusalsAndTextDocuments) {
  // No BODY end tag: nothing is written and the master stays as it was.
  const std::string open_ended = "<HTML><BODY>\r\n<P>a</P>\r\n<!-- Field: Split-Segment -->\r\n<P>b</P>\r\n</HTML>";
  open(write("Open.htm", open_ended));
  file_tools tools;
  EXPECT_EQ(tools.split_file_include(exchange.get(), SPLIT_MODE_MARKERS, 0, 0, nullptr, 0, 0), ERROR_CANCEL);
  EXPECT_EQ(tools.message_id, file_tools_messages::SPLIT_NO_SEGMENTS);
  EXPECT_TRUE(segment_files().empty());
  EXPECT_EQ(text(), open_ended);
  // Modified: refused unless allowed.
  open(write("Marked.htm", "<HTML><BODY>\r\n<P>a</P>\r\n<!-- Field: Split-Segment -->\r\n<P>b</P>\r\n</BODY></HTML>"));
  // Marks the document as modified without touching its text, so the two calls that follow differ
  // only in the last argument.
  document->edits_since_save = 1;
  EXPECT_EQ(tools.split_file_include(exchange.get(), SPLIT_MODE_MARKERS, 0, 0, nullptr, 0, 0), ERROR_CANCEL);
  EXPECT_EQ(tools.message_id, file_tools_messages::SPLIT_MODIFIED);
  EXPECT_EQ(tools.split_file_include(exchange.get(), SPLIT_MODE_MARKERS, 0, 0, nullptr, 0, 1), 0);
  EXPECT_EQ(segment_files().size(), 2u);
  // A text document takes the plain split.
  exchange->transaction_close();
  const std::string lines = "a\r\nb\r\n<!-- Field: Split-Segment -->\r\nc";
  open(write("Notes.txt", lines));
  // Replaces the type that open() set, which turns this into a text document and leads to the
  // plain split.
  document->file_type = 0;
  file_tools plain;
  ASSERT_EQ(plain.split_file_include(exchange.get(), SPLIT_MODE_MARKERS, 0, 0, nullptr, 0, 0), 0);
  // Both pieces together give the source with its marker line, and the master gets no fields.
  EXPECT_EQ(read((base / "Notes [split 0001].txt").string()) + read((base / "Notes [split 0002].txt").string()), lines);
  EXPECT_EQ(text(), lines);
}

// A segment file that cannot be written (a folder holds its name) ends the
// include split there: the files before it stay, the master is unchanged
// and the message names the file.
TEST_F(SplitSectionsFiles, IncludeSplitStopsAtASegmentThatCannotBeWritten) {
  const std::string source = sections_report();
  open(write("Report.htm", source));
  // A folder in the place of the third file makes the write fail for every user, root included,
  // which a file without write permission would not.
  fs::create_directories(base / "Report [split 0003].htm");
  file_tools tools;
  const int result = tools.split_file_include(exchange.get(), SPLIT_MODE_SECTIONS, 0, 0, nullptr, 0, 0);
  EXPECT_LT(result, 0);
  // ERROR_CANCEL is what the refusals above return; a failed write must be told apart from them.
  EXPECT_NE(result, ERROR_CANCEL);
  EXPECT_EQ(tools.message_id, file_tools_messages::SPLIT_SEGMENT_NOT_WRITTEN);
  EXPECT_EQ(tools.message_argument, "Report [split 0003].htm");
  EXPECT_EQ(segment_files(), (std::vector<std::string>{"Report [split 0001].htm", "Report [split 0002].htm"}));
  EXPECT_TRUE(fs::is_directory(base / "Report [split 0003].htm"));
  // No transaction is open, the text is the source and no edit is counted: the fields go into the
  // master only after all segment files are written.
  EXPECT_FALSE(exchange->is_transaction_open());
  EXPECT_EQ(text(), source);
  EXPECT_EQ(document->edits_since_save, 0u);
}

TEST_F(SplitSectionsFiles, BoundaryInsideANewBlockMovesToItsStartTag) {
  const char* const lines[] = {
      "<HTML>", "<BODY>", "<DIV>", "<P>intro</P>", "<DIV class=x>", "<P>more</P>", "<!-- Field: Split-Segment -->",
      "<P>after</P>", "</DIV>", "</DIV>", "</BODY>", "</HTML>",
  };
  open(write("Nested.htm", sections_join(lines, std::size(lines))));
  std::vector<split_segment_s> map = {{2, 6, 0, 0}, {6, 12, 0, 0}};
  ASSERT_EQ(split_fix_nesting(document.get(), &map, 0), 0);
  EXPECT_EQ(map[0].end_line, 4);
  EXPECT_EQ(map[0].end_position, 0);
  // The end of one segment and the start of the next must move together, or lines would be lost or
  // written twice.
  EXPECT_EQ(map[1].start_line, 4);
  EXPECT_EQ(map[1].end_line, 12);
  // Through the include split: the second segment begins with that tag.
  file_tools tools;
  ASSERT_EQ(tools.split_file_include(exchange.get(), SPLIT_MODE_MARKERS, 0, 0, nullptr, 0, 0), 0);
  const std::string second = read((base / "Nested [split 0002].htm").string());
  EXPECT_NE(second.find("<!-- Field: Named-Area; Name: Contents -->\r\n<DIV class=x>\r\n"), std::string::npos) << second;
  // A boundary where the block holds text directly stays.
  const char* const texts[] = {"<HTML>", "<BODY>", "<DIV>", "text", "<DIV>words", "<!-- Field: Split-Segment -->",
                               "more</DIV>", "</DIV>", "</BODY>", "</HTML>"};
  open(write("Texts.htm", sections_join(texts, std::size(texts))));
  map = {{2, 5, 0, 0}, {5, 10, 0, 0}};
  ASSERT_EQ(split_fix_nesting(document.get(), &map, 0), 0);
  EXPECT_EQ(map[0].end_line, 5);
  EXPECT_EQ(map[1].start_line, 5);
}

TEST_F(SplitSectionsFiles, MoreThanThirtyOpenBlocksOverflow) {
  std::string deep = "<HTML><BODY>\r\n";
  for (int i = 0; i < 31; ++i) deep += "<DIV>";
  deep += "\r\n<!-- Field: Split-Segment -->\r\n";
  for (int i = 0; i < 31; ++i) deep += "</DIV>";
  deep += "\r\n</BODY></HTML>";
  open(write("Deep.htm", deep));
  div_block_s blocks[SPLIT_BLOCK_LIMIT];
  // Looks at the lines from 0 up to 2, where none of the blocks has been closed yet.
  EXPECT_EQ(split_open_blocks(document.get(), 0, 2, blocks), ERROR_OVERFLOW);
  file_tools tools;
  // The include split passes the same code on, and it does so before a segment file is written or
  // the master is changed.
  EXPECT_EQ(tools.split_file_include(exchange.get(), SPLIT_MODE_MARKERS, 0, 0, nullptr, 0, 0), ERROR_OVERFLOW);
  EXPECT_TRUE(segment_files().empty());
  EXPECT_EQ(text(), deep);
}

TEST_F(SplitSectionsFiles, IncludeMasterIsAssembledThroughItsFields) {
  const std::string source = sections_report();
  const std::string master = write("Report.htm", source);
  open(master);
  {
    // Lives in its own scope, so the assembly below starts with a new file_tools and finds the
    // segments through the saved fields, not through anything the split left behind.
    file_tools tools;
    ASSERT_EQ(tools.split_file_include(exchange.get(), SPLIT_MODE_SECTIONS, 0, 0, nullptr, 0, 0), 0);
    exchange->transaction_close();
    ASSERT_EQ(document->save(nullptr, 0, nullptr), 0);
  }
  open(master);
  file_tools tools;
  // Gives 1 for a master that holds Include-Text fields; the plain report at the end of this test
  // gives 0.
  EXPECT_EQ(tools.assemble_files_check_includes(exchange.get()), 1);
  // The options stand in a string, so no dialog is needed. Each is checked by its effect: the file
  // on disk equals the document, no segment file is left, and the deleted files lie in the trash.
  ASSERT_EQ(tools.assemble_files(exchange.get(), "NoQuery: true; SaveAfter: true; DeleteFiles: true"), 0);
  const std::string all = text();
  EXPECT_EQ(all.find("Include-Text"), std::string::npos) << all;
  size_t at = 0;
  for (size_t line = 3; line < 16; ++line) {
    const size_t found = all.find(sections_report_lines[line], at);
    ASSERT_NE(found, std::string::npos) << sections_report_lines[line] << "\n" << all;
    at = found;
  }
  EXPECT_EQ(read(master), all);
  EXPECT_TRUE(segment_files().empty());
  EXPECT_TRUE(fs::exists(base / "share" / "Trash" / "files" / "Report [split 0003].htm"));
  // A master without fields before its body is not one of these.
  open(write("Plain.htm", source));
  EXPECT_EQ(tools.assemble_files_check_includes(exchange.get()), 0);
}

// The errors tidy finds in a file, without their places; empty without
// tidy (then *found is false).
std::set<std::string> sections_tidy_errors(const std::string& file, bool* found) {
  *found = std::system("command -v tidy >/dev/null 2>&1") == 0;
  // A set, so an error that occurs at many places counts once, and a segment may repeat an error
  // of the master more or less often than the master does.
  std::set<std::string> errors;
  if (!*found) return errors;
  const std::string report = file + ".tidy";
  // The high limit keeps tidy from cutting off its list, since an error missing from the master's
  // list would later look new in a segment. The single quotes are needed for the spaces and
  // brackets in the segment names. The exit status is ignored because tidy also returns non-zero
  // when it merely reports something.
  const std::string command = "tidy -q -e --show-errors 1000000 --show-warnings no '" + file + "' >'" + report + "' 2>&1";
  (void)std::system(command.c_str());
  std::ifstream in(report);
  for (std::string line; std::getline(in, line);) {
    const size_t error = line.find("Error:");
    // Keeps the text from "Error:" on and drops the line and column before it, because the same
    // error stands at another place in a segment than in the master.
    if (error != std::string::npos) errors.insert(line.substr(error));
  }
  std::filesystem::remove(report);
  return errors;
}

// The files among these that python3-html5lib cannot read, one a line; a
// single "?" without python3-html5lib.
std::string sections_html5lib_failures(const std::vector<std::string>& files) {
  // Tries the import first, so a missing module gives "?" and is not taken for a file that cannot
  // be read.
  if (std::system("/usr/bin/python3 -c 'import html5lib' 2>/dev/null") != 0) return "?";
  // The names go through a file, one a line, which keeps the command short however many segments
  // there are. Without files there is nothing to name the list after, and the answer is empty,
  // meaning no failures.
  const std::string list = files.empty() ? std::string() : files.front() + ".list";
  if (list.empty()) return "";
  {
    std::ofstream out(list);
    for (const std::string& file : files) out << file << '\n';
  }
  const std::string report = list + ".out";
  // Two levels of escapes: \n ends a line of the script, while \\n reaches Python as \n, since the
  // shell leaves it alone inside double quotes. The list's path comes in as sys.argv[1].
  const std::string command =
      "/usr/bin/python3 -c \"import html5lib,sys\n"
      "for name in open(sys.argv[1]).read().split('\\n'):\n"
      "  if not name: continue\n"
      "  try: html5lib.parse(open(name,'rb').read())\n"
      "  except Exception as e: print(name, e)\n\" '" + list + "' >'" + report + "' 2>&1";
  (void)std::system(command.c_str());
  std::ifstream in(report);
  // Error output goes to the same report, so a script that stops early also leaves text here and
  // fails the caller's check.
  std::string failures((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(list);
  std::filesystem::remove(report);
  return failures;
}

// Each segment of an include split is a whole HTML file that
// python3-html5lib reads and in which tidy finds no error that the master
// does not have.
TEST_F(SplitSectionsFiles, IncludeSegmentsBringNoNewTidyErrors) {
  const std::string clorox = (fs::path(CADREL_TEST_DATA) / "ixbrl/clorox-2022-10-K/clx-20220630_d2.htm").string();
  // Segments are written beside their master, so the annual report from the test data is copied
  // into the temporary folder before it is split.
  const std::string masters[] = {write("Report.htm", sections_report()), write("Clorox.htm", read(clorox))};
  for (const std::string& master : masters) {
    bool found = false;
    // The master's own errors are the measure: a segment may repeat them but may not add one.
    const std::set<std::string> known = sections_tidy_errors(master, &found);
    // Without tidy this ends the whole test in the first pass, before anything is split.
    if (!found) GTEST_SKIP() << "tidy is not installed";
    open(master);
    file_tools tools;
    ASSERT_EQ(tools.split_file_include(exchange.get(), SPLIT_MODE_SECTIONS, 0, 0, nullptr, 0, 0), 0) << master;
    exchange->transaction_close();
    ASSERT_GE(tools.segments_written, 5);
    std::vector<std::string> segments;
    for (const std::string& name : segment_files()) {
      segments.push_back((base / name).string());
      for (const std::string& error : sections_tidy_errors(segments.back(), &found))
        EXPECT_TRUE(known.count(error)) << name << ": " << error;
    }
    const std::string failures = sections_html5lib_failures(segments);
    // "?" means python3-html5lib is not installed; that half of the test is then passed over
    // without a failure.
    if (failures != "?") EXPECT_EQ(failures, "") << master;
    // Both masters share one folder, and segment_files lists every segment in it. Those of the
    // first must be gone before the second is split, or they would be checked against the wrong
    // master.
    for (const std::string& segment : segments) fs::remove(segment);
  }
}

// Outside data: the Clorox 10-K of tests/data (its body is one long line).
TEST_F(SplitSectionsFiles, CloroxAnnualReportBoundaries) {
  const fs::path source = fs::path(CADREL_TEST_DATA) / "ixbrl/clorox-2022-10-K/clx-20220630_d2.htm";
  const std::string copy = write("Clorox.htm", read(source.string()));
  open(copy);
  std::vector<split_segment_s> map;
  // The count of includes is optional; null leaves it out.
  ASSERT_EQ(split_map_sections(exchange.get(), &map, nullptr), 0);
  // The boundaries: the balance sheets, then each note in order (a
  // numbered footnote among them); each after the one before.
  std::vector<std::string> headings;
  // Begins at 1 because segment 0 is the front matter and has no heading. Segments must join
  // without a gap and always move forward. With the body on one long line the start lines can be
  // equal, and then the positions have to grow.
  for (size_t k = 1; k < map.size(); ++k) {
    EXPECT_EQ(map[k].start_line, map[k - 1].end_line);
    EXPECT_EQ(map[k].start_position, map[k - 1].end_position);
    EXPECT_TRUE(map[k].start_line > map[k - 1].start_line ||
                (map[k].start_line == map[k - 1].start_line && map[k].start_position > map[k - 1].start_position));
    std::string at, plain;
    ASSERT_EQ(split_read_area(document.get(), map[k].start_position, map[k].start_line, 0, map[k].start_line + 1, &at), 0);
    bool in_tag = false;
    // Collects the first 40 characters outside tags, which is more than the longest heading text
    // compared below.
    for (size_t i = 0; i < at.size() && plain.size() < 40; ++i) {
      if (at[i] == '<') in_tag = true;
      else if (at[i] == '>') in_tag = false;
      else if (!in_tag) plain += at[i];
    }
    headings.push_back(plain);
  }
  // The balance sheets, the numbered footnote and 20 notes make 22 boundaries. With the front
  // matter before the first that is 23 segments, the number the include split must write further
  // down.
  ASSERT_EQ(headings.size(), 22u);
  EXPECT_EQ(headings[0].rfind("CONSOLIDATED BALANCE SHEETS", 0), 0u) << headings[0];
  EXPECT_EQ(headings[1].rfind("(1) As a result", 0), 0u) << headings[1];
  // Note 1 stands at index 2, after the balance sheets and the footnote, and note 20 at index 21,
  // the last one.
  for (int note = 1; note <= 20; ++note)
    EXPECT_EQ(headings[static_cast<size_t>(note) + 1].rfind("NOTE " + std::to_string(note) + ".", 0), 0u)
        << headings[static_cast<size_t>(note) + 1];
  // The include split: every segment is a whole document of the head, the
  // segment and the tail. The text as the document reads it: lines joined
  // by CR LF.
  const std::string original = text();
  // The text was taken before this point because the split replaces the body in the master with
  // fields.
  file_tools tools;
  ASSERT_EQ(tools.split_file_include(exchange.get(), SPLIT_MODE_SECTIONS, 0, 0, nullptr, 0, 0), 0);
  EXPECT_EQ(tools.segments_written, 23);
  // 6 is the length of "<body>", so this is the offset just after the tag. Every segment file
  // begins with the same head, so the offset holds in those files as well as in the master.
  const size_t body = original.find("<body>") + 6;
  const size_t tail = original.rfind("</body>");
  std::string joined;
  for (const std::string& name : segment_files()) {
    const std::string file = read((base / name).string());
    ASSERT_EQ(file.compare(0, body, original, 0, body), 0) << name;
    const std::string open_area = "\r\n<!-- Field: Named-Area; Name: Contents -->\r\n";
    const std::string close_area = "\r\n<!-- Field: /Named-Area; -->\r\n";
    const size_t from = body + open_area.size();
    // Searched from the end, so a field of the same form inside the segment's own text would not
    // be taken for the file's closing one.
    const size_t to = file.rfind(close_area);
    ASSERT_NE(to, std::string::npos) << name;
    // The tail runs from the BODY end tag through the 7 characters of "</html>"; anything the
    // master has after that does not belong in a segment.
    EXPECT_EQ(file.substr(to + close_area.size()), original.substr(tail, original.rfind("</html>") + 7 - tail)) << name;
    joined += file.substr(from, to - from);
  }
  // Together the segments hold the body as it was.
  EXPECT_EQ(joined, original.substr(body, tail - body));
}

}  // namespace
