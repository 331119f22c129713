// The data sheet's CSV continuation: quoted fields that run over document
// lines, the end of the document, and records that would grow too long.
#include "FrameWork/Support/strings/csv_supplement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

class CsvSupplementTest : public ::testing::Test {
 protected:
  // Fills a new document with the given texts, one per line. A failed ASSERT here leaves only this
  // helper, so the calling test would still run on.
  void load(const std::vector<std::string>& lines) {
    ASSERT_EQ(document.map_new(0, 0, 0), 0);
    for (size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(document.insert_line(static_cast<int>(i), lines[i].c_str()), 0);
  }
  // Reads line `line` into the record buffer and points the reader at it.
  void start(int line) {
    ASSERT_GE(document.read_line(line, record.data(), nullptr, nullptr), 0);
    reader.supplement = data_sheet_strings::import_from_csv_supplement;
    reader.supplement_document = &document;
    reader.supplement_buffer = record.data();
    reader.supplement_line = line;
    reader.supplement_lines_added = 0;
    // From here the reader holds raw pointers into document and record, so record must not be
    // resized while fields are being read.
    reader.set_record(record.data());
  }
  std::string field(int* result = nullptr) {
    std::vector<char> buffer(4096);
    const int r = reader.get_field(buffer.data(), static_cast<int>(buffer.size()));
    if (result != nullptr) *result = r;
    return buffer.data();
  }

  mapped_data document;
  // Continuation lines are joined on inside this buffer, which is why it is sized from the record
  // limit and not from the first line.
  std::vector<char> record = std::vector<char>(CSV_SUPPLEMENT_RECORD_LIMIT + 2, 0);
  csvString reader;
};

TEST_F(CsvSupplementTest, QuotedFieldOverSeveralLines) {
  load({"id,\"first", "second", "third\",tail", "next,record"});
  start(0);
  EXPECT_EQ(field(), "id");
  EXPECT_EQ(field(), "first\rsecond\rthird");
  EXPECT_EQ(field(), "tail");
  EXPECT_EQ(reader.supplement_line, 2);
  EXPECT_EQ(reader.supplement_lines_added, 2);
  uint32_t flags = 0;
  reader.get_field_flags(&flags);
  EXPECT_EQ(flags & CSV_FIELD_UNCLOSED, 0u);
}

TEST_F(CsvSupplementTest, EndOfDocumentLeavesTheFieldOpen) {
  load({"a,\"open", "still open"});
  start(0);
  EXPECT_EQ(field(), "a");
  EXPECT_EQ(field(), "open\rstill open");
  uint32_t flags = 0;
  reader.get_field_flags(&flags);
  // Running out of lines is no loss of text: what was gathered is returned, and only this flag
  // tells that the closing quote never came.
  EXPECT_NE(flags & CSV_FIELD_UNCLOSED, 0u);
  EXPECT_EQ(reader.supplement_lines_added, 1);
}

TEST_F(CsvSupplementTest, RefusesWithoutDocumentOrRoom) {
  load({"\"x", std::string(1000, 'y')});
  start(0);
  reader.supplement_document = nullptr;
  EXPECT_EQ(data_sheet_strings::import_from_csv_supplement(&reader, 2), ERROR_EOD);
  reader.supplement_document = &document;
  EXPECT_EQ(data_sheet_strings::import_from_csv_supplement(&reader, CSV_SUPPLEMENT_RECORD_LIMIT - 1001), ERROR_OVERFLOW);
  EXPECT_EQ(reader.supplement_lines_added, 0);
  EXPECT_EQ(data_sheet_strings::import_from_csv_supplement(&reader, CSV_SUPPLEMENT_RECORD_LIMIT - 1002), 0);
  EXPECT_EQ(reader.supplement_lines_added, 1);
}

}  // namespace
