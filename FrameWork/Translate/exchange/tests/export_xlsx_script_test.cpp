// The workbook export object of the Translate script group: a script makes
// one, adds its data sheets under their names and writes the workbook,
// which openpyxl reads back with the script's cells.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FrameWork/Support/script/tests/script_host.h"
#include "FrameWork/Translate/exchange/translate.h"
#include "tests/support/scratch_folder.h"

namespace {

class excel_script : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(translate::script_register(), 0);
    folder = test_support::scratch_folder("excel_export_");
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::string path(const char* name) const { return (folder / name).string(); }
  static std::string run(const std::string& body) {
    return script_testing::run_script("int main() {\n" + body + "  return 0;\n}\n");
  }
  static bool have_openpyxl() { return std::system("/usr/bin/python3 -c 'import openpyxl' 2>/dev/null") == 0; }
  // Every sheet of the workbook: its name, then its rows of (value, type).
  std::string read_back(const std::string& file) const {
    const std::string program = path("read.py");
    std::FILE* f = std::fopen(program.c_str(), "w");
    std::fputs("import sys, openpyxl\n"
               "wb = openpyxl.load_workbook(sys.argv[1])\n"
               "for ws in wb.worksheets:\n"
               "    print(ws.title, ws.sheet_state)\n"
               "    for row in ws.iter_rows():\n"
               "        print([(c.value, c.data_type) for c in row])\n",
               f);
    std::fclose(f);
    std::string out;
    if (std::FILE* p = popen(("/usr/bin/python3 '" + program + "' '" + file + "' 2>&1").c_str(), "r")) {
      char buffer[512];
      while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
      pclose(p);
    }
    return out;
  }
  std::filesystem::path folder;
};

TEST_F(excel_script, RefusesAHandleThatNamesNoExportObject) {
  const std::string file = path("book.xlsx");
  const std::string out = run(
      "  handle sheet;\n"
      "  sheet = DataSheetCreate(1, 1);\n"
      "  printf(\"%08X %08X\\n\", ExcelExport(sheet, \"" + file + "\"), GetLastError());\n"
      "  printf(\"%08X %08X\\n\", ExcelExport(0, \"" + file + "\"), GetLastError());\n");
  EXPECT_EQ(out, "85000006 85000006\n85000006 85000006\n");
  EXPECT_FALSE(std::filesystem::exists(file));
}

// The names ExcelAddSheet gives and the handles and names it refuses; the
// refused calls add nothing, so the sheet count (and "Sheet n") holds.
TEST_F(excel_script, AddSheetNamesAndRefusals) {
  struct add_case {
    const char* call;
    const char* printed;
  } const cases[] = {
      {"ExcelAddSheet(book, plain)", "00000000"},                // "Sheet 1"
      {"ExcelAddSheet(book, named)", "00000000"},                // the sheet's own name
      {"ExcelAddSheet(book, plain, \"Given\")", "00000000"},     // the name given
      {"ExcelAddSheet(book, plain, \"\")", "00000000"},          // "Sheet 4"
      {"ExcelAddSheet(book, plain, \"given\")", "87000000"},     // taken, ignoring case
      {"ExcelAddSheet(book, plain, \"[]*?\")", "C6000000"},      // nothing left once cleaned
      {"ExcelAddSheet(plain, plain)", "85000006"},               // no export object
      {"ExcelAddSheet(book, book)", "85000006"},                 // no data sheet
      {"ExcelAddSheet(book, 0)", "85000006"},
      {"ExcelAddSheet(book, plain, \"Hidden\", 1)", "00000000"},
  };
  std::string body =
      "  handle book;\n  handle plain;\n  handle named;\n"
      "  book = ExcelCreateObject();\n"
      "  plain = DataSheetCreate(1, 1);\n"
      "  named = DataSheetCreate(1, 1);\n"
      "  DataSheetSetSheetName(named, \"Own\");\n"
      "  DataSheetSetCellText(plain, 0, 0, \"x\");\n";
  std::string expected;
  for (const add_case& c : cases) {
    body += std::string("  printf(\"%08X\\n\", ") + c.call + ");\n";
    expected += std::string(c.printed) + "\n";
  }
  const std::string file = path("names.xlsx");
  body += "  printf(\"%08X\\n\", ExcelExport(book, \"" + file + "\"));\n";
  expected += "00000000\n";
  ASSERT_EQ(run(body), expected);
  if (!have_openpyxl()) GTEST_SKIP() << "python3-openpyxl missing";
  const std::string out = read_back(file);
  EXPECT_NE(out.find("Sheet 1 visible\n[('x', 's')]\nOwn visible\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Given visible\n[('x', 's')]\nSheet 4 visible\n[('x', 's')]\nHidden hidden\n"), std::string::npos)
      << out;
}

// A script's cells come back from openpyxl with their values and types, on
// each sheet under its name.
TEST_F(excel_script, WorkbookOpensInOpenpyxlWithTheScriptsCells) {
  const std::string file = path("cells.xlsx");
  const std::string out = run(
      "  handle book;\n  handle first;\n  handle second;\n"
      "  book = ExcelCreateObject();\n"
      "  first = DataSheetCreate(2, 3);\n"
      "  DataSheetSetCellText(first, 0, 0, \"Name\");\n"
      "  DataSheetSetCellText(first, 0, 1, \"Count\");\n"
      "  DataSheetSetCellText(first, 0, 2, \"a < b & c\");\n"
      "  DataSheetSetCellText(first, 1, 0, \"apples\");\n"
      "  DataSheetSetCellText(first, 1, 1, \"42\");\n"
      "  second = DataSheetCreate(1, 1);\n"
      "  DataSheetSetCellText(second, 0, 0, \"-3.5\");\n"
      // Numbers are cells typed as numbers; the same text untyped stays text.
      "  DataSheetSetCellType(first, 1, 1, 14);\n"
      "  DataSheetSetCellType(second, 0, 0, 14);\n"
      "  DataSheetSetCellText(first, 1, 2, \"7\");\n"
      "  printf(\"%d \", ExcelAddSheet(book, first, \"Fruit\"));\n"
      "  printf(\"%d \", ExcelAddSheet(book, second, \"Other\"));\n"
      "  printf(\"%d\\n\", ExcelExport(book, \"" + file + "\"));\n"
      "  CloseHandle(book);\n");
  ASSERT_EQ(out, "0 0 0\n");
  if (!have_openpyxl()) GTEST_SKIP() << "python3-openpyxl missing";
  EXPECT_EQ(read_back(file),
            "Fruit visible\n"
            "[('Name', 's'), ('Count', 's'), ('a < b & c', 's')]\n"
            "[('apples', 's'), (42, 'n'), ('7', 's')]\n"
            "Other visible\n"
            "[(-3.5, 'n')]\n");
}

// A sheet whose handle is closed after it was added is not read from: the
// export is refused and writes nothing.
TEST_F(excel_script, ExportRefusesASheetClosedSinceItWasAdded) {
  const std::string file = path("gone.xlsx");
  const std::string out = run(
      "  handle book;\n  handle sheet;\n"
      "  book = ExcelCreateObject();\n"
      "  sheet = DataSheetCreate(1, 1);\n"
      "  printf(\"%d \", ExcelAddSheet(book, sheet, \"S\"));\n"
      "  CloseHandle(sheet);\n"
      "  printf(\"%08X\\n\", ExcelExport(book, \"" + file + "\"));\n");
  EXPECT_EQ(out, "0 85000006\n");
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
