// "ExcelExport" of the Translate script group: a handle that names no
// export object is refused with 0x85000006 and writes no file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "FrameWork/Support/script/tests/script_host.h"
#include "FrameWork/Translate/exchange/translate.h"
#include "tests/support/scratch_folder.h"

namespace {

TEST(ExcelExportScript, RefusesAHandleThatNamesNoExportObject) {
  ASSERT_EQ(translate::script_register(), 0);
  const std::filesystem::path folder = test_support::scratch_folder("excel_export_");
  const std::string file = (folder / "book.xlsx").string();
  const std::string out = script_testing::run_script(
      "int main() {\n"
      "  int r;\n"
      "  r = ExcelExport(ExcelCreateObject(), \"" + file + "\");\n"
      "  printf(\"%08X %08X\\n\", r, GetLastError());\n"
      "  return 0;\n"
      "}\n");
  EXPECT_EQ(out, "85000006 85000006\n");
  EXPECT_FALSE(std::filesystem::exists(file));
  std::filesystem::remove_all(folder);
}

}  // namespace
