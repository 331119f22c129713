// Sheets read from open documents: CSV whose quoted fields continue over
// lines, delimited text, and the sheet XML form read from a document line.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/documents/data_sheet_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/data_sheet_test_support.h"

namespace {

namespace fs = std::filesystem;
using ds_test::snapshot;

// Gives each test a folder of its own, named from the random seed and the test name. The documents
// belong to the fixture, so the pointers that open returns last until the test object is
// destroyed.
class DataSheetDocument : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("ds_document_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  // A document over a new file holding `bytes`.
  mapped_data* open(const std::string& bytes) {
    // The count of documents opened so far makes the name unique within the test, so a second call
    // does not overwrite a file that is still mapped.
    const std::string file = (folder / ("f" + std::to_string(documents.size()) + ".txt")).string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before map_file reads it.
    std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    documents.push_back(std::make_unique<mapped_data>());
    EXPECT_EQ(documents.back()->map_file(file.c_str(), MD_MAP_READ_ONLY | MD_MAP_SILENT), 0);
    return documents.back().get();
  }

  fs::path folder;
  std::vector<std::unique_ptr<mapped_data>> documents;
};

// In the expected text a bar separates cells and a slash ends each row. Rows are padded to the
// sheet's width, so next is followed by two empty cells. A line break inside quotes is stored as a
// single carriage return, and a blank line still makes a row.
TEST_F(DataSheetDocument, CsvFieldsContinueOverLines) {
  const struct {
    const char* bytes;
    const char* cells;
  } cases[] = {
      {"a,\"x\r\ny\r\nz\",b\r\nnext\r\n", "a|x\ry\rz|b/next||/"},
      {"a,,b,\r\n", "a||b|/"},
      {"one\r\n\r\ntwo\r\n", "one//two/"},
      {"  \"q\"\"d\"xyz,\"c,d\"\n", "q\"d|c,d/"},
      {"\xE9t\xE9\r\n", "\xC3\xA9t\xC3\xA9/"},
      {"\xEF\xBB\xBF\xC3\xA9,x\r\n", "\xC3\xA9|x/"},
      {"\xFF\xFE" "a\0,\0\xE9\0\r\0\n\0", "a|\xC3\xA9/"},
      {"\"never closed\r\nstill,in\r\n", "never closed\rstill,in\r/"},
  };
  for (const auto& c : cases) {
    // The UTF-16 case holds null bytes, where strlen would stop early. Its length is given
    // instead: 2 bytes of byte order mark and five characters of 2 bytes make 12.
    std::string bytes(c.bytes, c.bytes[0] == '\xFF' ? 12 : std::strlen(c.bytes));
    data_sheet sheet;
    ASSERT_EQ(sheet.import_from_csv(open(bytes)), 0) << c.bytes;
    EXPECT_EQ(snapshot(sheet), c.cells) << c.bytes;
    EXPECT_EQ(sheet.check_sheet_integrity(), 0);
  }
  data_sheet sheet;
  ASSERT_EQ(sheet.import_from_csv(open("a,\"x\r\ny\r\nz\",b\r\n")), 0);
  ds_cell_s cell;
  ASSERT_EQ(sheet.get_cell_record(0, 1, &cell), 0);
  EXPECT_EQ(cell.flags, DS_CF_DIRTY | DS_CF_D_DATA_LINES);
  // The quoted field spans three document lines, and that count is stored with the lines flag. The
  // one-line field after it has only the dirty mark.
  EXPECT_EQ(cell.control_data, 3u);
  ASSERT_EQ(sheet.get_cell_record(0, 2, &cell), 0);
  EXPECT_EQ(cell.flags, DS_CF_DIRTY);
  // New rows go after the sheet's own.
  ASSERT_EQ(sheet.import_from_csv(open("p,q\r\n")), 0);
  EXPECT_EQ(snapshot(sheet), "a|x\ry\rz|b/p|q|/");
}

TEST_F(DataSheetDocument, CsvContinuationStopsAtTheRecordLimit) {
  // An unclosed quote followed by lines that together pass the record limit:
  // the field ends where the limit is reached and reading goes on.
  std::string line(300000, 'x');
  std::string bytes = "\"" + line + "\r\n";
  for (int i = 0; i < 8; ++i) bytes += line + "\r\n";
  bytes += "last,row\r\n";
  data_sheet sheet;
  ASSERT_EQ(sheet.import_from_csv(open(bytes)), 0);
  ASSERT_GE(sheet.row_count, 2);
  EXPECT_LE(std::strlen(sheet.get_cell_text(0, 0)), size_t(CSV_DOCUMENT_RECORD_LIMIT));
  // How many rows the long lines end up in depends on the limit, so the closing row is looked up
  // from the end.
  EXPECT_STREQ(sheet.get_cell_text(sheet.row_count - 1, 0), "last");
  EXPECT_EQ(sheet.check_sheet_integrity(), 0);
}

// A delimiter of 0 asks for detection. The cases fix the preference: tab wins over comma, bar over
// semicolon and semicolon over comma. Unlike the CSV import, quotes stay in the text, a line of
// blanks gives no row and a trailing delimiter adds no cell.
TEST_F(DataSheetDocument, DelimitedDetectionAndLines) {
  const struct {
    const char* bytes;
    char delimiter;
    int result;
    const char* cells;
  } cases[] = {
      {"a\tb,c\r\nd\te\r\n", 0, 0, "a|b,c/d|e/"},
      {"a|b;c\r\n", 0, 0, "a|b;c/"},
      {"a;b,c\r\n", 0, 0, "a|b,c/"},
      {"a,\"b\"\r\n   \r\nc,d,\r\n", 0, 0, "a|\"b\"/c|d/"},
      {"no delimiter here\r\n", 0, ERROR_SYNTAX, ""},
      {"x:y\r\n", ':', 0, "x|y/"},
  };
  for (const auto& c : cases) {
    data_sheet sheet;
    EXPECT_EQ(sheet.import_from_delimited(open(c.bytes), c.delimiter), c.result) << c.bytes;
    if (c.result == 0) { EXPECT_EQ(snapshot(sheet), c.cells) << c.bytes; }
  }
  data_sheet empty;
  EXPECT_EQ(empty.import_from_delimited(open(""), 0), ERROR_SYNTAX);
}

TEST_F(DataSheetDocument, DelimitedStopsWhenCancelled) {
  std::string bytes;
  for (int i = 0; i < 5000; ++i) bytes += std::to_string(i) + "\tx\r\n";
  struct seen_s {
    std::vector<int> percentages;
    std::string message;
  } seen;
  ds_progress_s progress{&seen,
                         [](void* context, int percentage) {
                           static_cast<seen_s*>(context)->percentages.push_back(percentage);
                           // Every report below 100 percent asks to cancel. With 5000 rows the
                           // import gets as far as row 4096, returns the callback's code and keeps
                           // the rows read so far.
                           return percentage == 100 ? 0 : ERROR_CANCEL;
                         },
                         [](void* context, const char* text) { static_cast<seen_s*>(context)->message = text; }};
  data_sheet sheet;
  EXPECT_EQ(sheet.import_from_delimited(open(bytes), 0, &progress), ERROR_CANCEL);
  EXPECT_EQ(sheet.row_count, 4096);
  EXPECT_EQ(seen.message, "Line 4096 of 5001");  // the document counts the empty last line
  EXPECT_EQ(sheet.check_sheet_integrity(), 0);
}

TEST_F(DataSheetDocument, XmlFromADocumentLine) {
  data_sheet source;
  ds_test::fill(source, 3, 4);
  // A line break, a tab and a non-ASCII character must all survive the trip through XML for the
  // snapshots to match.
  source.set_cell_text(1, 1, "two\r\nlines\tand \xC3\xA9");
  xStringPool pool;
  std::string text = "<?xml version=\"1.0\"?>\r\n<xds>\r\n";
  for (int n = 0; n < 2; ++n) {
    ds_export_s request{};
    // Both exports append to the same pool, so it ends up holding two sheets in a row, numbered 0
    // and 1. The XML declaration and the enclosing element are added by the test.
    request.pool = &pool;
    source.sheet_number = n;
    ASSERT_EQ(source.export_as_xml(&request), 0);
  }
  text += std::string(pool.get_string_pointer(0), pool.get_pool_size()) + "</xds>\r\n";
  mapped_data* document = open(text);

  // The sheet that starts at the cursor's line.
  int second = -1;
  std::vector<char> line(MD_MAX_LINE_LENGTH + 1);
  for (int at = 0, seen = 0; at < document->get_total_lines(); ++at) {
    int length = 0;
    document->read_line(at, line.data(), &length);
    // The counter advances only on lines that contain a sheet tag, because the right side is
    // skipped otherwise. It equals 1 at the second such line.
    if (std::strstr(line.data(), "<s ") != nullptr && seen++ == 1) second = at;
  }
  ASSERT_GT(second, 0);
  ds_import_s request{};
  request.document = document;
  request.line = second;
  data_sheet copy;
  ASSERT_EQ(copy.import_from_xml(&request), 0);
  EXPECT_EQ(snapshot(copy), snapshot(source));
  // The text field must be null again once a document import returns.
  EXPECT_EQ(request.text, nullptr);

  // By sheet number over the whole document, and the sheet index.
  ds_import_s numbered{};
  numbered.document = document;
  numbered.flags = DS_IMPORT_FIND_SHEET | 1;
  data_sheet again;
  ASSERT_EQ(again.import_from_xml(&numbered), 0);
  EXPECT_EQ(snapshot(again), snapshot(source));
  ds_import_s index{};
  index.document = document;
  std::vector<ds_sheet_information_s> list;
  ASSERT_EQ(data_sheet::import_from_xml_sheet_index(&index, &list), 0);
  EXPECT_EQ(list.size(), 2u);

  // A broken sheet reports its line in the document, not in the sheet.
  mapped_data* broken = open("<?xml version=\"1.0\"?>\r\n<xds>\r\n  <s cols=\"1\" rows=\"1\">\r\n  <zz/>\r\n</s>\r\n");
  ds_import_s bad{};
  bad.document = broken;
  bad.line = 2;
  data_sheet partial;
  EXPECT_LT(partial.import_from_xml(&bad), 0);
  EXPECT_EQ(bad.line, 3);
}

}  // namespace
