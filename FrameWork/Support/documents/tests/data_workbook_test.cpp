// Workbooks: building from sheets and the written form, opening a file and
// finding its sheets by lines, broken workbook files, and reading a sheet
// back from an opened workbook.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/documents/data_sheet_exchange.h"
#include "FrameWork/Support/documents/data_workbook.h"
#include "FrameWork/Support/documents/tests/data_sheet_test_support.h"

namespace {

namespace fs = std::filesystem;
using ds_test::snapshot;

class DataWorkbook : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("ds_workbook_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  std::string file(const std::string& name) { return (folder / name).string(); }
  std::string write(const std::string& name, const std::string& bytes) {
    std::ofstream(file(name), std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    return file(name);
  }

  fs::path folder;
};

std::string pool_text(xStringPool& pool) {
  return pool.get_pool_size() > 0 ? std::string(pool.get_string_pointer(0), pool.get_pool_size()) : "";
}

TEST_F(DataWorkbook, AddingSheets) {
  std::vector<std::unique_ptr<data_sheet>> sheets;
  data_workbook book;
  EXPECT_EQ(data_workbook::is_valid_class(&book), 1);
  for (int i = 0; i < 511; ++i) {
    sheets.push_back(std::make_unique<data_sheet>());
    ASSERT_EQ(book.add_data_sheet(sheets.back().get(), nullptr), 0) << i;
  }
  data_sheet one_more;
  EXPECT_EQ(book.add_data_sheet(&one_more, "x"), static_cast<int>(0x83000001u));
  EXPECT_EQ(book.count, 511);
  EXPECT_STREQ(sheets[510]->sheet_name, "Sheet 511");

  data_workbook small;
  EXPECT_EQ(small.add_data_sheet(&one_more, std::string(128, 'n').c_str()), static_cast<int>(0x83000001u));
  EXPECT_EQ(small.count, 0);
  EXPECT_EQ(small.add_data_sheet(&one_more, std::string(127, 'n').c_str()), 0);
  EXPECT_EQ(small.add_data_sheet(nullptr, "x"), ERROR_PARAMETER);
}

TEST_F(DataWorkbook, WrittenForm) {
  data_sheet a, b;
  ds_test::fill(a, 2, 2);
  ds_test::fill(b, 1, 3);
  data_workbook book;
  ASSERT_EQ(book.add_data_sheet(&a), 0);
  ASSERT_EQ(book.add_data_sheet(&b, ""), 0);
  xStringPool pool;
  pool.set_new_lines_flag(1);
  ASSERT_EQ(book.export_xds(&pool), 0);
  std::string text = pool_text(pool);
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- Type: XML Data Sheet Workbook -->\r\n"
                       "<!-- Generator: ",
                       0),
            0u)
      << text;
  EXPECT_NE(text.find(" -->\r\n<xds xmlns=\"" + std::string(DS_XDS_NAMESPACE) + "\">\r\n  <i>\r\n"
                      "    <e n=\"_sheet000\">Sheet 1</e>\r\n    <e n=\"_sheet001\">Sheet 2</e>\r\n    </i>\r\n  <s p=\"0\""),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("<s p=\"1\""), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 8), "</xds>\r\n");
  EXPECT_EQ(a.sheet_number, 0);
  EXPECT_EQ(b.sheet_number, 1);

  if (std::system("python3 -c 'import xml.etree' >/dev/null 2>&1") == 0) {
    write("book.xml", text);
    std::string command = "python3 -c \"import sys,xml.etree.ElementTree as E; r=E.parse(sys.argv[1]).getroot(); "
                          "sys.exit(0 if len(r.findall('{" + std::string(DS_XDS_NAMESPACE) +
                          "}s'))==2 else 1)\" " + file("book.xml");
    EXPECT_EQ(std::system(command.c_str()), 0);
  }

  // A sheet that is no longer a sheet stops the writing at its entry.
  data_workbook broken;
  data_sheet gone;
  ASSERT_EQ(broken.add_data_sheet(&a), 0);
  ASSERT_EQ(broken.add_data_sheet(&gone), 0);
  gone.size = 0;
  xStringPool out;
  EXPECT_EQ(broken.export_xds(&out), ERROR_CONTEXT | 1);
  gone.size = sizeof(data_sheet);
}

TEST_F(DataWorkbook, WriteOpenAndReadBack) {
  data_sheet a, b;
  ds_test::fill(a, 3, 2);
  a.set_cell_text(1, 2, "two\r\nlines & <tags>");
  ds_test::fill(b, 2, 5);
  data_workbook book;
  ASSERT_EQ(book.add_data_sheet(&a, "First"), 0);
  ASSERT_EQ(book.add_data_sheet(&b, "Second"), 0);
  ASSERT_EQ(book.export_xds(file("book.xds").c_str()), 0);

  data_workbook opened;
  ASSERT_EQ(opened.open_workbook(file("book.xds").c_str(), nullptr), 0);
  ASSERT_EQ(opened.count, 2);
  EXPECT_STREQ(opened.entries[0].name, "First");
  EXPECT_STREQ(opened.entries[1].name, "Second");
  EXPECT_EQ(opened.entries[1].position, 1);
  EXPECT_LT(opened.entries[0].end_line, opened.entries[1].first_line + 1);
  EXPECT_EQ(opened.find_sheet("Second"), 1);
  EXPECT_EQ(opened.find_sheet("second"), ERROR_EOD);
  EXPECT_STREQ(opened.properties.item_get_data("_sheet001"), "Second");
  for (int i = 0; i < 2; ++i) {
    data_sheet back;
    ASSERT_EQ(opened.import_sheet(i, &back), 0);
    EXPECT_EQ(snapshot(back), snapshot(i == 0 ? a : b));
  }
  EXPECT_EQ(opened.open_workbook(file("book.xds").c_str(), nullptr), ERROR_CONDITION);
}

TEST_F(DataWorkbook, OpeningBrokenFiles) {
  const std::string head = "<?xml version=\"1.0\"?>\n<!-- c -->\n<xds xmlns=\"" + std::string(DS_XDS_NAMESPACE) + "\">\n";
  std::string many = head;
  for (int i = 0; i < 513; ++i) many += "<s name=\"x\">\n</s>\n";
  many += "</xds>\n";
  const struct {
    std::string bytes;
    int result;
    int count;
  } cases[] = {
      {"<?xml version=\"1.0\"?>\n<xds xmlns=\"urn:other\">\n</xds>\n", static_cast<int>(0x84001003u), 0},
      {"<?xml version=\"1.0\"?>\n<xds>\n</xds>\n", static_cast<int>(0x84001003u), 0},
      {"<?xml version=\"1.0\"?>\n<book/>\n", static_cast<int>(0x84001001u), 0},
      {"<xds xmlns=\"" + std::string(DS_XDS_NAMESPACE) + "\">\n</xds>\n", static_cast<int>(0x84001001u), 0},
      {"", static_cast<int>(0x84001001u), 0},
      {head + "<i>\n", static_cast<int>(0x84001010u), 0},
      {head + "<i><e n=\"k\">bad &#xZZ; entity</e></i>\n</xds>\n", static_cast<int>(0x84001012u), 0},
      {head + "</xds>\n", 0, 0},
      {many, static_cast<int>(0x84001020u), 0},
      {head + "<i><e n=\"k\">v</e></i>\n  <s name=\"neg\" p=\"-5\">\n</s>\n<s name=\"bad\" p=\"5x\">\n</s>\n"
              "<s name=\"big\" p=\"99999999999\">\n</s>\n<s name=\"open\">\n</xds>\n",
       0, 3},
  };
  int n = 0;
  for (const auto& c : cases) {
    data_workbook book;
    std::string name = write("case" + std::to_string(n++) + ".xds", c.bytes);
    EXPECT_EQ(book.open_workbook(name.c_str(), nullptr), c.result) << c.bytes.substr(0, 120);
    EXPECT_EQ(book.count, c.count) << c.bytes.substr(0, 120);
  }
  data_workbook positions;
  ASSERT_EQ(positions.open_workbook(file("case9.xds").c_str(), nullptr), 0);
  EXPECT_EQ(positions.entries[0].position, -5);
  EXPECT_EQ(positions.entries[1].position, -1);
  EXPECT_EQ(positions.entries[2].position, -1);
  EXPECT_STREQ(positions.properties.item_get_data("k"), "v");

  data_workbook missing;
  EXPECT_EQ(missing.open_workbook(file("no such file").c_str(), nullptr), static_cast<int>(0x84001001u));
}

}  // namespace
