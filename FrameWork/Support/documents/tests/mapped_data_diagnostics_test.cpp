// Working-file places given back, the integrity passes over the working
// file and the line table, realized line sizes, binary text and blank-line
// deletion.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/tests/mapped_data_model.h"
#include "Platform/module_path.h"

namespace {

namespace fs = std::filesystem;

// Turns diagnostic mode on into a file of its own and gives back what was
// written since.
class diagnostic_capture {
 public:
  diagnostic_capture() {
    name = platform::temp_folder() + "md_diagnostics_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".log";
    // The whole record is saved before fnADM changes, so copying it back in the destructor undoes
    // the name and whatever starting the mode sets in the record.
    std::memcpy(&saved, support::app(), sizeof saved);
    std::snprintf(support::app()->fnADM, sizeof(support::app()->fnADM), "%s", name.c_str());
    support::adm_force_start();
  }
  ~diagnostic_capture() {
    std::memcpy(support::app(), &saved, sizeof saved);
    fs::remove(name);
  }
  // Reads the log and then empties it by opening it with trunc, so the next call returns what was
  // written in between. The tests call it just before a check to drop what the edits logged.
  std::string take() {
    std::ifstream in(name, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    std::ofstream(name, std::ios::binary | std::ios::trunc);
    return text;
  }

 private:
  std::string name;
  dll_control_s saved;
};

bool has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

int replace(mapped_data* md, int start_column, int start_line, int end_column, int end_line, const char* text) {
  md_segment_s segment{};
  segment.region = {start_column, start_line, end_column, end_line};
  segment.text = const_cast<char*>(text);
  return md->write_segment(&segment);
}

TEST(MappedDataDiagnostics, WorkingFileOfAnEditedDocumentPassesTheChecks) {
  diagnostic_capture capture;
  const std::string source = platform::temp_folder() + "md_diagnostics_source.txt";
  std::ofstream(source, std::ios::binary) << "alpha\r\nbeta\ngamma\r\n\fdelta";
  for (const bool in_place : {false, true}) {
    mapped_data md;
    ASSERT_EQ(md.map_new(MD_MAP_UNDO | MD_MAP_SILENT, 0, 0), 0);
    if (in_place) {
      ASSERT_EQ(md.map_to_temp_file(source.c_str()), 0);
    } else {
      for (const char* line : {"one", "two", "three", "four"}) ASSERT_EQ(md.insert_line(md.line_count, line), 0);
    }
    // Writes that grow, shrink, split and join lines, then undo some.
    ASSERT_EQ(replace(&md, 1, 0, 2, 1, "XY\nlonger text\nZ"), 0);
    // With the four inserted lines the text is now oXY, longer text, Zo, three, four. This write
    // takes out Zo with its line end, and the next puts abc over lon, which keeps that line at 11
    // bytes.
    ASSERT_EQ(replace(&md, 0, 2, 0, 3, ""), 0);
    ASSERT_EQ(replace(&md, 0, 1, 3, 1, "abc"), 0);
    const uint32_t values[] = {5, 6, 0};
    ASSERT_EQ(md.write_attribute(0, values, 2), 0);
    ASSERT_EQ(md.undo(2, nullptr), 0);
    capture.take();
    // The check returns 0 even when it finds a fault, as the next test shows; the findings stand
    // in the log. The headings are looked for as well, because an empty log would hold none of the
    // fault words either.
    ASSERT_EQ(md.check_tf_integrity(), 0);
    ASSERT_EQ(md.check_map_integrity(), 0);
    const std::string report = capture.take();
    EXPECT_TRUE(has(report, "Temp File Check:\r\n")) << report;
    EXPECT_TRUE(has(report, "\tChecked ")) << report;
    EXPECT_TRUE(has(report, "\tMap Integrity:\r\n")) << report;
    for (const char* fault : {"Lapped", "Entry Error", "Thread List Lap", "conflict"})
      EXPECT_FALSE(has(report, fault)) << (in_place ? "in place: " : "") << report;
  }
  fs::remove(source);
}

TEST(MappedDataDiagnostics, PlacesUsedTwiceAreReported) {
  diagnostic_capture capture;
  mapped_data md;
  ASSERT_EQ(md.map_new(MD_MAP_SILENT, 0, 0), 0);
  ASSERT_EQ(md.insert_line(0, "abcd"), 0);
  ASSERT_EQ(md.insert_line(1, "efgh"), 0);
  md_data_entry_s first{};
  ASSERT_EQ(md.get_entry(0, &first), 0);
  // A live line's place wrongly handed back: a new line of that size takes
  // it, and both lines now point at the same bytes.
  ASSERT_EQ(md.add_tf_slot(4, first.text_location), 0);
  capture.take();
  ASSERT_EQ(md.check_tf_integrity(), 0);
  std::string report = capture.take();
  EXPECT_TRUE(has(report, "\t  Error 4 Lapped at ")) << report;
  EXPECT_TRUE(has(report, "- 2\r\n")) << report;  // a run of bytes counted twice

  ASSERT_EQ(md.insert_line(2, "ijkl"), 0);
  ASSERT_EQ(md.check_map_integrity(), 0);
  report = capture.take();
  EXPECT_TRUE(has(report, "\t\tt_pos conflict 0 - 2\r\n")) << report;
  ASSERT_EQ(md.check_tf_integrity(), 0);
  report = capture.take();
  EXPECT_TRUE(has(report, "\tText 2 Lapped at ")) << report;
}

TEST(MappedDataDiagnostics, RecordLineGivesBackItsHeaderAndDataRecords) {
  // One record line with two attributes and 16 bytes of data records, in a
  // copy that the document opens as its own working file.
  std::string bytes(148, '\0');
  const unsigned char mark[8] = {0xFF, 0x5E, 0x5F, 0x5E, 'Q', 'V', 'X', '^'};
  std::memcpy(bytes.data(), mark, 8);
  // The record follows the first 148 bytes: three counts in 12 bytes (3 text bytes, 2 attributes,
  // 16 bytes of data records), the text, 2 * 4 bytes of attributes, then the data records. The
  // counts are copied in the machine's own byte order.
  const uint32_t head[3] = {3, 2, 16};
  bytes.append(reinterpret_cast<const char*>(head), 12);
  bytes += "abc";
  bytes.append(8, '\x01');
  // The length 8 is given because the bytes hold zeros; without it the string would end after its
  // first byte.
  bytes += std::string("\x10\0\0\0\x01\0\0\xAE", 8) + "12345678";
  const std::string name = platform::temp_folder() + "md_diagnostics_records.qvx";
  std::ofstream(name, std::ios::binary) << bytes;
  mapped_data md;
  md_map_control_s request{};
  std::snprintf(request.file_name, sizeof request.file_name, "%s", name.c_str());
  request.map_flags = MD_MAP_WORKING_FILE;
  ASSERT_EQ(md.map_file(&request), 0);
  md_data_entry_s entry{};
  ASSERT_EQ(md.get_entry(0, &entry), 0);
  ASSERT_TRUE(entry.line_flags & MD_LINE_RECORD);
  // Between them the two calls give back three places: the counts with the text, 12 + 3 bytes, the
  // attributes, 8 bytes, and the data records, 16 bytes.
  ASSERT_EQ(md.add_tf_slot_text(0), 0);
  ASSERT_EQ(md.add_tf_slot_attribute(0), 0);
  uint64_t place = 0;
  // Asking for the exact size of a given-back place returns that place. text_location points at
  // the text itself, so the counts start 12 before it, the attributes lie at + 3 and the data
  // records at + 3 + 8. entry still holds what was read before the places were given back.
  ASSERT_EQ(md.get_open_tf_slot(12 + 3, &place), 0);
  EXPECT_EQ(place, entry.text_location - 12);
  ASSERT_EQ(md.get_open_tf_slot(8, &place), 0);
  EXPECT_EQ(place, entry.text_location + 3);
  ASSERT_EQ(md.get_open_tf_slot(16, &place), 0);
  EXPECT_EQ(place, entry.text_location + 3 + 8);
  ASSERT_EQ(md.get_entry(0, &entry), 0);
  EXPECT_FALSE(entry.line_flags & MD_LINE_RECORD);
}

TEST(MappedDataDiagnostics, RealizedSizeCountsExpandedTabs) {
  mapped_data md;
  uint64_t flags = MD_MAP_KEEP_TABS;
  ASSERT_EQ(md.map_new(MD_MAP_KEEP_TABS, 0, 0), 0);
  ASSERT_EQ(md.map_string("abc\n\tx\nab\tcd\tef\n\n", &flags, nullptr), 0);
  // The sizes fit tab stops 8 apart: a tab and x make 8 + 1 = 9; ab, a tab to 8, cd to 10, a tab
  // to 16 and ef end at 18. The two breaks that end the text leave two empty lines.
  const int expected[] = {3, 9, 18, 0, 0};
  for (int line = 0; line < md.line_count; ++line) {
    int length = -1;
    EXPECT_EQ(md.get_realized_data_size(line, &length), expected[line]) << line;
    EXPECT_EQ(length, expected[line]) << line;
  }
  int length = -1;
  EXPECT_EQ(md.get_realized_data_size(md.line_count + 1, &length), ERROR_PARAMETER | 1);
  // The refused call still writes the length: -1 has become 0.
  EXPECT_EQ(length, 0);
}

TEST(MappedDataDiagnostics, CleanBinaryReplacesNulsInTheCountOnly) {
  char text[] = {'a', 0, 'b', 0, 0};
  EXPECT_EQ(mapped_data::clean_binary(text, 0x40000000 | 4), 0);  // the top bits are not part of the count
  EXPECT_EQ(std::string(text, 4), "a~b~");
  EXPECT_EQ(text[4], 0);
  char16_t wide[] = {u'x', 0, 0};
  // The count is in characters, not bytes: 2 covers the x and the first zero, and the zero after
  // them stays.
  EXPECT_EQ(mapped_data::clean_binary(wide, 2), 0);
  EXPECT_EQ(wide[1], u'~');
  EXPECT_EQ(wide[2], 0);
}

TEST(MappedDataDiagnostics, DeleteBlankLine) {
  mapped_data md;
  ASSERT_EQ(md.map_new(0, 0, 0), 0);
  ASSERT_EQ(md.map_string("a\n \t \nb\n\n", nullptr, nullptr), 0);
  struct {
    int line;
    int result;
    md_model::lines after;
  } cases[] = {
      {0, 0, {"a", " \t ", "b", "", ""}},  // not blank
      {4, 0, {"a", " \t ", "b", "", ""}},  // blank but the last line
      {1, 1, {"a", "b", "", ""}},
      {2, 1, {"a", "b", ""}},
      {7, 0, {"a", "b", ""}},  // outside
  };
  for (const auto& c : cases) {
    EXPECT_EQ(md.delete_blank_line(c.line), c.result) << c.line;
    EXPECT_EQ(md_model::read_all(&md), c.after) << c.line;
  }
}

}  // namespace

// A document's working places live in memory up to the limit and then move
// into a working file; lines written, rewritten, deleted and added on either
// side of the move read back the same, and no place is used twice.
TEST(MappedDataDiagnostics, WorkingDataInMemoryAndMovedToAFileReadsTheSame) {
  diagnostic_capture capture;
  // The limit is static, so documents made after this test would use the last case's value if it
  // were not put back.
  const uint64_t saved_limit = mapped_data::memory_working_limit;
  const struct {
    const char* what;
    uint64_t limit;
    bool in_memory;
  } cases[] = {
      {"kept in memory", uint64_t{64} << 20, true},
      {"moved to a file part way", 600, false},
      {"no memory allowed", 0, false},
  };
  for (const auto& c : cases) {
    mapped_data::memory_working_limit = c.limit;
    mapped_data md;
    ASSERT_EQ(md.map_new(MD_MAP_SILENT, 0, 0), 0) << c.what;
    std::vector<std::string> texts;
    std::vector<std::vector<uint32_t>> attributes;
    auto add = [&](int at, const std::string& text, bool coloured) {
      std::vector<uint32_t> values;
      if (coloured) {
        for (size_t k = 0; k < text.size(); k++) values.push_back(static_cast<uint32_t>(at + 1 + k % 3));
        values.push_back(0);
      }
      ASSERT_EQ(md.insert_line(at, text.c_str(), coloured ? values.data() : nullptr), 0) << c.what;
      texts.insert(texts.begin() + at, text);
      if (!values.empty()) values.pop_back();
      attributes.insert(attributes.begin() + at, values);
    };
    for (int i = 0; i < 40; i++) add(i, "line " + std::to_string(i) + std::string(static_cast<size_t>(i % 7), 'x'), i % 3 == 0);
    // A longer text, one of the same length (written over its place), and
    // deleted lines whose places the next lines take.
    ASSERT_EQ(md.write_line(5, "rewritten line five", nullptr), 0);
    texts[5] = "rewritten line five";
    attributes[5].clear();
    ASSERT_EQ(md.write_line(7, "LINE 7x", nullptr), 0);
    texts[7] = "LINE 7x";
    attributes[7].clear();
    ASSERT_EQ(md.delete_lines(10, 3), 0);
    texts.erase(texts.begin() + 10, texts.begin() + 13);
    attributes.erase(attributes.begin() + 10, attributes.begin() + 13);
    for (int i = 0; i < 10; i++) add(md.line_count, "late " + std::to_string(i) + std::string(static_cast<size_t>(i % 4), 'y'), i % 2 == 0);
    EXPECT_EQ(md.is_working_in_memory(), c.in_memory) << c.what;
    // 40 lines less 3 deleted and 10 added: 47.
    ASSERT_EQ(md.line_count, static_cast<int>(texts.size())) << c.what;
    std::vector<char> text(MD_MAX_LINE_LENGTH + 1);
    std::vector<uint32_t> read(MD_MAX_LINE_LENGTH + 1);
    for (int i = 0; i < md.line_count; i++) {
      int length = 0;
      ASSERT_EQ(md.read_line(i, text.data(), read.data(), &length), 0) << c.what << " line " << i;
      EXPECT_EQ(std::string(text.data()), texts[static_cast<size_t>(i)]) << c.what << " line " << i;
      // A line recorded without attributes skips this loop, so nothing is asserted about the
      // values read for it.
      for (size_t k = 0; k < attributes[static_cast<size_t>(i)].size(); k++)
        EXPECT_EQ(read[k], attributes[static_cast<size_t>(i)][k]) << c.what << " line " << i << " column " << k;
    }
    capture.take();
    ASSERT_EQ(md.check_tf_integrity(), 0);
    const std::string report = capture.take();
    EXPECT_TRUE(has(report, "Temp File Check:\r\n")) << c.what << report;
    for (const char* fault : {"Lapped", "Error"}) EXPECT_FALSE(has(report, fault)) << c.what << report;
  }
  mapped_data::memory_working_limit = saved_limit;
}
