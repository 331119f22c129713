// The DTD's diagnostic dumps: what they write into the diagnostic file for a
// small DTD (list lines, the search test passing and failing, user data
// rows and duplicates), and that they write nothing outside diagnostic mode.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/module_path.h"

namespace {

// Runs the dumps with diagnostic mode on and gives what they wrote.
template <typename Dumps>
std::string diagnostic_text(Dumps dumps) {
  // The application record is shared by the whole process, so it is copied as a whole and put back
  // at the end. The file name has to be set before diagnostic mode starts, and adm_hold_open(0)
  // comes before the file is read and removed.
  dll_control_s saved;
  std::memcpy(&saved, support::app(), sizeof saved);
  // ctest runs the tests side by side: each dumps into a file of its own name.
  const std::string name = platform::temp_folder() + "dtd_debug_dump_" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::snprintf(support::app()->fnADM, sizeof(support::app()->fnADM), "%s", name.c_str());
  support::adm_force_start();
  dumps();
  support::adm_hold_open(0);
  std::ifstream in(name, std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), {}};
  std::filesystem::remove(name);
  std::memcpy(support::app(), &saved, sizeof saved);
  return text;
}

// An entry with an empty name ends each table. The columns are name, token and flags, as the
// dump's lines show: "b" is printed with 10000002 and then 00000001.
const predef_token_list_s two_elements[] = {{"b", 0x10000002u, 1}, {"/b", 0x20000002u, 0}, {"", 0, 0}};
const predef_token_list_s one_attribute[] = {{"href", 0x30000001u, 0x50000078u}, {"", 0, 0}};

TEST(DtdDebug, ListsAndSearchTests) {
  dtd d;
  ASSERT_EQ(d.load_fixed_token_list(&d.elements, two_elements), 0);
  ASSERT_EQ(d.load_fixed_token_list(&d.attributes, one_attribute), 0);
  const std::string text = diagnostic_text([&d] { EXPECT_EQ(d.debug_dtd_dump(), 0); });
  // Names fill a column of 80 characters: "b" and 79 spaces, "/b" and 78, "href" and 76. Although
  // "/b" is given second it is listed first, since '/' sorts before 'b'.
  const std::string b_line = "\t   1 :" + std::string("b") + std::string(79, ' ') + ": 00000000:10000002 - 00000001 00000000\r\n";
  EXPECT_EQ(text,
            "Element Array:\r\n"
            "\t   0 :/b" + std::string(78, ' ') + ": 00000000:20000002 - 00000000 00000000\r\n" + b_line +
            "    Search Test PASSED\r\n"
            "Attribute Array:\r\n"
            "\t   0 :href" + std::string(76, ' ') + ": 00000000:30000001 - 50000078 00000000\r\n"
            "    Search Test PASSED\r\n"
            "CSS Property Array:\r\n"
            "\t-- List Empty --\r\n"
            "    Search Test PASSED\r\n"
            "Namespace Array:\r\n"
            "\t-- List Empty --\r\n");

  // A name given twice: the second entry's name gives the first one's token.
  const predef_token_list_s twice[] = {{"x", 0x10000001u, 0}, {"x", 0x10000005u, 0}, {"", 0, 0}};
  dtd ambiguous;
  ASSERT_EQ(ambiguous.load_fixed_token_list(&ambiguous.elements, twice), 0);
  // Entry 1 has token 0x10000005, but searching for "x" gives 0x10000001, so the test fails on
  // index 1. Only this line is looked for; the rest of the dump is not compared.
  const std::string failed = diagnostic_text([&ambiguous] { ambiguous.debug_dtd_dump(); });
  EXPECT_NE(failed.find("    Search Test FAILED on 1 - rc = " + std::to_string(ERROR_SOFT)), std::string::npos)
      << failed;
}

TEST(DtdDebug, UserDataRowsAndDuplicates) {
  dtd d;
  ASSERT_EQ(d.load_fixed_token_list(&d.elements, two_elements), 0);
  // The second and third rows share token 0x30000001 and type 1 but differ in their data, which is
  // enough to count as duplicates. No attribute list is loaded, so the names of the last three
  // rows print as empty parentheses, and null texts print as nothing.
  const token_user_s rows[] = {
      {0x10000002, 0, 0xAB, "first", nullptr, 7},
      {0x30000001, 1, 1, nullptr, nullptr, 2},
      {0x30000001, 1, 3, nullptr, nullptr, 4},
      {0x60000001, 9, 0, nullptr, nullptr, 0},
  };
  for (const token_user_s& row : rows) ASSERT_GE(d.add_token_user_data(&row), 0);
  d.sort_token_user_data();
  const std::string text = diagnostic_text([&d] {
    EXPECT_EQ(d.debug_token_user_dump(), 0);
    // Finding a duplicate does not change the result, which stays 0; the report appears only in
    // the text.
    EXPECT_EQ(d.debug_token_user_check(), 0);
  });
  // The letter follows the token's top digit: 1 gives E, 3 gives A and 6 gives U. The element's
  // name is shown as "B" although the list holds "b".
  EXPECT_NE(text.find("\t   0 E10000002: (000000AB 7) (B) first - \r\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" A30000001: (00000001 2) () "), std::string::npos) << text;
  EXPECT_NE(text.find(" U60000001: (00000000 0) () "), std::string::npos) << text;
  EXPECT_NE(text.find("Duplicate Item - Type: 1 ID: 30000001\r\n"), std::string::npos) << text;
}

TEST(DtdDebug, NothingWrittenOutsideDiagnosticMode) {
  dtd d;
  ASSERT_EQ(d.load_fixed_token_list(&d.elements, two_elements), 0);
  dll_control_s saved;
  std::memcpy(&saved, support::app(), sizeof saved);
  // Switches diagnostic mode off whatever an earlier test left behind. The file is then removed
  // before the dump, so one left by a previous run cannot be taken for new output.
  support::app()->adm_flag = 0;
  const std::string name = platform::temp_folder() + "dtd_debug_quiet";
  std::filesystem::remove(name);
  std::snprintf(support::app()->fnADM, sizeof(support::app()->fnADM), "%s", name.c_str());
  // The dump still reports success when it has nowhere to write, so callers need not test the mode
  // first.
  EXPECT_EQ(d.debug_dtd_dump(), 0);
  EXPECT_FALSE(std::filesystem::exists(name));
  std::memcpy(support::app(), &saved, sizeof saved);
}

}  // namespace
