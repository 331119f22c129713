// The libraries' CSV records read row after row give the cells a table
// built from the same text gives: line ends of every kind, blank lines,
// quoted fields over line ends, doubled and stray quotes, ragged rows.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Database/tables/data_table.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Modules/EDGAR/shell/libraries/library.h"

namespace {

TEST(CsvRows, CellsAreTheTablesCells) {
  const char* const texts[] = {
      "a,b,c\r\n1,2,3\r\n",
      "a,b\n1,2\r3,4\r\n\r\n5,6",
      "\r\n   \r\n\t\nname,value\r\n x , y \r\n",
      "\"q, 1\",\"say \"\"hi\"\"\",plain\r\n",
      "\"one\r\ntwo\r\nthree\",after\r\nnext,row\r\n",
      "\"one\ntwo\",\"x\"\"\ny\"\r\nlast",
      "\"never closed,a\r\nb,c\r\n",
      "short\r\nmany,fields,in,this,row\r\n,,\r\n,\r\n",
      "ab\"cd,\"e\"f,g\"\"\r\n",
      "tab\there,x\r\n\"\",\"\"\"\"\r\n",
      "",
      "\r\n\r\n",
      "only",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    xStringPool pool;
    const int length = static_cast<int>(std::strlen(text));
    ASSERT_GE(pool.set_pool_pointer(const_cast<char*>(text), length, length + 1), 0);
    data_table table;
    const int built = table.create_table_from_csv(&pool, nullptr, nullptr);
    pool.set_pool_pointer(nullptr, 0, 0);
    ASSERT_GE(built, 0);
    csv_rows rows;
    ASSERT_EQ(rows.read(text), 0);
    ASSERT_EQ(rows.rows(), table.get_rows());
    if (rows.rows() == 0) continue;
    ASSERT_EQ(rows.columns(), table.get_cols());
    for (int r = 0; r < rows.rows(); ++r)
      for (int c = 0; c < rows.columns(); ++c) {
        std::string ours, theirs;
        rows.cell(r, c, &ours);
        table.get_cell(r, c, &theirs);
        EXPECT_EQ(ours, theirs) << "row " << r << " column " << c;
      }
  }
}

TEST(CsvRows, LinesLongerThanADocumentsAreRefused) {
  std::string text = "a,b\r\n" + std::string(0x100000, 'x') + "\r\n";
  csv_rows rows;
  EXPECT_EQ(rows.read(text.c_str()), ERROR_OVERFLOW);
  // Outside the records nothing is read.
  std::string cell = "junk";
  rows.cell(5, 0, &cell);
  EXPECT_EQ(cell, "");
  ASSERT_EQ(rows.read("a,b\r\nc"), 0);
  rows.cell(1, 1, &cell);
  EXPECT_EQ(cell, "");
  rows.cell(-1, 0, &cell);
  EXPECT_EQ(cell, "");
}

}  // namespace
