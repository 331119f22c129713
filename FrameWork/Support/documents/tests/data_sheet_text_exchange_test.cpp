// CSV and delimited import, CSV and text export, checked against Python's
// csv module in both directions.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/documents/data_sheet_exchange.h"
#include "FrameWork/Support/documents/tests/data_sheet_test_support.h"

namespace {

using ds_test::snapshot;
using ds_test::text;

// Exports through a local pool and returns the bytes. The string is built with an explicit length
// because UTF-16 output contains zero bytes, and an empty pool is answered without asking it for a
// pointer.
std::string export_csv(data_sheet& sheet, uint32_t flags, int* lost = nullptr) {
  xStringPool pool;
  pool.set_new_lines_flag(1);
  ds_export_s request{};
  request.pool = &pool;
  request.flags = flags;
  EXPECT_EQ(sheet.export_as_csv(&request), 0);
  if (lost != nullptr) *lost = request.lost_characters;
  return pool.get_pool_size() > 0 ? std::string(pool.get_string_pointer(0), pool.get_pool_size()) : "";
}

// The widest row sets the column count, and a trailing comma opens one more empty column: "a,,b,"
// has four. A final line end starts no further row, but a blank line in between is kept as an
// empty one. Blanks before an opening quote and characters after the closing one are dropped, and
// a lone byte E9 is read as a single-byte character.
TEST(DataSheetCsv, Import) {
  const struct {
    const char* text;
    const char* cells;
    int rows, columns;
  } cases[] = {
      {"a,,b,", "a||b|/", 1, 4},
      {"\"x \"\"q\"\", y\",2\r\n3", "x \"q\", y|2/3|/", 2, 2},
      {"  \"quoted\"xyz,next", "quoted|next/", 1, 2},
      {"one\r\n\r\ntwo\n", "one//two/", 3, 1},
      {"\"multi\r\nline\",z", "multi\r\nline|z/", 1, 2},
      {"\xE9t\xE9", "\xC3\xA9t\xC3\xA9/", 1, 1},
      {"\xEF\xBB\xBF\xC3\xA9", "\xC3\xA9/", 1, 1},
  };
  for (const auto& c : cases) {
    // There is no initialize_sheet call, as the import sets up a fresh sheet by itself.
    data_sheet sheet;
    ASSERT_EQ(sheet.import_from_csv(c.text), 0) << c.text;
    EXPECT_EQ(snapshot(sheet), c.cells) << c.text;
    EXPECT_EQ(sheet.row_count, c.rows) << c.text;
    EXPECT_EQ(sheet.column_count, c.columns) << c.text;
    EXPECT_EQ(sheet.check_sheet_integrity(), 0);
  }
  data_sheet sheet;
  sheet.import_from_csv("a,,b,");
  // An empty field makes no cell record, so its position stays null, while an imported cell is
  // marked dirty.
  EXPECT_TRUE(sheet.is_null_position(0, 1));
  EXPECT_TRUE(sheet.is_cell_dirty(0, 0));
}

// A delimiter of 0 lets the import choose one: a tab wins over a comma, and "|" over ";". If it
// finds none the result is ERROR_SYNTAX. Unlike CSV, quotes are kept as text, blank lines are
// dropped, and the trailing ";" in "c;d;" adds no column. A form feed ends a row like a newline.
TEST(DataSheetCsv, Delimited) {
  const struct {
    const char* text;
    char delimiter;
    int result;
    const char* cells;
  } cases[] = {
      {"a,b\tc\nd\te", 0, 0, "a,b|c/d|e/"},
      {"a|b;c\n", 0, 0, "a|b;c/"},
      {"a;\"b\"\n   \n\nc;d;", 0, 0, "a|\"b\"/c|d/"},
      {"plain words", 0, ERROR_SYNTAX, ""},
      {"", 0, ERROR_SYNTAX, ""},
      {"1:2\f3:4", ':', 0, "1|2/3|4/"},
  };
  for (const auto& c : cases) {
    data_sheet sheet;
    EXPECT_EQ(sheet.import_from_delimited(c.text, c.delimiter), c.result) << c.text;
    if (c.result == 0) {
      EXPECT_EQ(snapshot(sheet), c.cells) << c.text;
    }
  }
}

TEST(DataSheetCsv, Export) {
  data_sheet sheet;
  sheet.initialize_sheet();
  sheet.set_sheet_size(3, 2, 0);
  sheet.set_cell_text(0, 0, "plain");
  sheet.set_cell_text(0, 1, "a \"q\", b");
  sheet.set_cell_text(1, 0, "\n");
  sheet.set_cell_text(1, 1, "\r");
  // Without flags each field is quoted, even an empty one, inner quotes are doubled, and each row
  // ends in CR LF.
  EXPECT_EQ(export_csv(sheet, 0), "\"plain\",\"a \"\"q\"\", b\",\"\"\r\n\"\n\",\"\r\",\"\"\r\n");
  EXPECT_EQ(export_csv(sheet, DS_CSV_QUOTE_AS_REQUIRED), "plain,\"a \"\"q\"\", b\",\r\n\n,\"\r\",\r\n");
  // The low digits select the encoding: 0 is UTF-8 without a byte order mark, 1 Windows-1252, 2
  // UTF-8 with the mark and 3 UTF-16, low byte first. The expected strings carry explicit lengths
  // because they contain zero bytes.
  std::string wide = export_csv(sheet, 3 | DS_CSV_QUOTE_AS_REQUIRED);
  EXPECT_EQ(wide.substr(0, 4), std::string("\xFF\xFEp\0", 4));
  EXPECT_NE(wide.find(std::string(",\0", 2)), std::string::npos);
  EXPECT_NE(wide.find(std::string("\r\0\n\0", 4)), std::string::npos);
  EXPECT_EQ(export_csv(sheet, 2).substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_EQ(export_csv(sheet, 2 | DS_CSV_NO_BOM).substr(0, 1), "\"");
  sheet.set_cell_text(0, 2, "\xE2\x82\xAC and \xE4\xB8\xAD");  // the euro exists in Windows-1252, the CJK one not
  int lost = 0;
  std::string ansi = export_csv(sheet, 1, &lost);
  // The euro becomes byte 80. The character Windows-1252 does not have is replaced by 1F and
  // counted in lost_characters.
  EXPECT_NE(ansi.find("\"\x80 and \x1F\""), std::string::npos);
  EXPECT_EQ(lost, 1);
  xStringPool text_pool;
  ds_export_s request{};
  request.pool = &text_pool;
  ASSERT_EQ(sheet.export_as_text(&request), 0);
  // The text form puts a tab between cells and leaves quotes as they are, neither wrapped nor
  // doubled.
  EXPECT_EQ(std::string(text_pool.get_string_pointer(0), text_pool.get_pool_size()).substr(0, 12), "plain\ta \"q\",");
  ds_export_s bad{};
  bad.pool = &text_pool;
  // Columns run from 0 to 2 here, so a start at 3 is out of range.
  bad.first_column = 3;
  EXPECT_EQ(sheet.export_as_csv(&bad), ERROR_RANGE);
}

// Running a real import checks the interpreter and its csv module in one go.
bool have_python() { return std::system("python3 -c 'import csv' >/dev/null 2>&1") == 0; }

// Python's csv reads our export to the same cells, and our import reads
// what Python's csv wrote.
TEST(DataSheetCsv, PythonPeer) {
  if (!have_python()) GTEST_SKIP() << "no python3";
  // This is a file name prefix and not a directory; the names below are appended to it directly.
  std::string dir = ds_test::temp_path("");
  std::string script = dir + "ds_csv_peer.py", ours = dir + "ds_ours.csv", theirs = dir + "ds_theirs.csv";
  // The temporary stream closes at the end of the statement, so the script is complete on disk
  // before it is run. The script pads its short row to three fields because the export writes
  // every column of the sheet.
  std::ofstream(script) << "import csv, sys\n"
                           "rows = [['a', 'b, c', 'say \"hi\"'], ['line\\r\\nbreak', '', 'caf\\u00e9'], ['x']]\n"
                           "if sys.argv[1] == 'write':\n"
                           "    with open(sys.argv[2], 'w', newline='', encoding='utf-8') as f:\n"
                           "        csv.writer(f).writerows(rows)\n"
                           "else:\n"
                           "    enc = sys.argv[3]\n"
                           "    with open(sys.argv[2], newline='', encoding=enc) as f:\n"
                           "        got = list(csv.reader(f))\n"
                           "    want = [r + [''] * (3 - len(r)) for r in rows]\n"
                           "    assert got == want, (got, want)\n";
  ASSERT_EQ(std::system(("python3 " + script + " write " + theirs).c_str()), 0);
  std::ifstream in(theirs, std::ios::binary);
  std::stringstream body;
  body << in.rdbuf();
  data_sheet sheet;
  // Python's utf-8 codec writes no byte order mark, so one is put in front to declare the encoding
  // to the import.
  ASSERT_EQ(sheet.import_from_csv(("\xEF\xBB\xBF" + body.str()).c_str()), 0);
  EXPECT_EQ(text(sheet, 1, 0), "line\r\nbreak");
  EXPECT_EQ(text(sheet, 1, 2), "caf\xC3\xA9");
  const struct {
    uint32_t flags;
    const char* encoding;
  } encodings[] = {{0, "utf-8"}, {DS_CSV_QUOTE_AS_REQUIRED, "utf-8"}, {1, "cp1252"}, {2, "utf-8-sig"}, {3, "utf-16"}};
  // The same sheet goes through each encoding. Its only character beyond ASCII, the e with an
  // acute accent, exists in Windows-1252 too, so no case loses text.
  for (const auto& e : encodings) {
    std::string csv = export_csv(sheet, e.flags);
    // Binary mode keeps the CR LF pairs as exported on platforms that translate line ends.
    std::ofstream(ours, std::ios::binary) << csv;
    EXPECT_EQ(std::system(("python3 " + script + " read " + ours + " " + e.encoding).c_str()), 0) << e.flags;
  }
  std::remove(script.c_str());
  std::remove(ours.c_str());
  std::remove(theirs.c_str());
}

}  // namespace
