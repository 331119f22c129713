// The CIK library's CSV import: the columns found by their names, the
// refusal without a CIK or name column, replacing by CIK and file number,
// Import against Merge, and the rows skipped with their warning.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Modules/EDGAR/shell/libraries/cik_library.h"
#include "Modules/EDGAR/shell/libraries/tests/library_test_support.h"

using library_testing::LibraryFolder;

namespace {

// A library without a log gives an empty text, so a test fails on its expectation instead of on a
// null pointer.
std::string import_log_text(cik_library& lib) {
  if (lib.last_log() == nullptr) return "";
  xStringPool pool("test");
  lib.last_log()->export_text(&pool);
  return pool.get_pool_size() > 0 ? pool.get_string_pointer(0) : "";
}

// The tests import straight into this library without opening it, so the entries exist in memory
// alone. Silent mode is on from the start; the test that checks message boxes turns it off again.
class CikImport : public LibraryFolder {
 protected:
  void SetUp() override {
    LibraryFolder::SetUp();
    lib.silent = 1;
  }
  cik_library lib;
};

}  // namespace

// Each case is a file of one row with a CIK, a name and one more column, whose header alone
// decides the field that its value lands in. A bare "Contact" means the phone; it takes "Contact
// Name" to reach the contact.
TEST_F(CikImport, ColumnsAreFoundByTheWordsInTheirNames) {
  const struct {
    const char* column;
    const char* value;
    // A pointer to member lets one table cover many fields. The fields hold positions in the
    // string pool, so the value is read through lib.strings.get().
    int32_t cik_entry_s::*field;
  } cases[] = {
      {"Contact Name", "Jo Doe", &cik_entry_s::contact},
      {"Contact Phone", "202-555-0100", &cik_entry_s::phone},
      {"Contact", "202-555-0100", &cik_entry_s::phone},
      {"Phone Number", "202-555-0100", &cik_entry_s::phone},
      {"Street 2", "Suite 9", &cik_entry_s::street2},
      {"Address", "1 Main St", &cik_entry_s::street1},
      {"Address Line 1", "1 Main St", &cik_entry_s::street1},
      {"Postal Code", "62701", &cik_entry_s::zip},
      {"Province", "ON", &cik_entry_s::state},
      {"Symbol", "ACME", &cik_entry_s::ticker},
      {"Grouping", "Clients", &cik_entry_s::group},
      {"Comments", "say \"\"hi\"\"", &cik_entry_s::comments},
  };
  for (const auto& c : cases) {
    // Without this the next case would match CIK 0000000042 of the last one and go through the
    // replacing path. The pool keeps its old texts, which does no harm, as the new entry has its
    // own positions.
    lib.entries.clear();
    // The value goes out in quotes, so a quote inside it has to be doubled: say ""hi"" in the
    // table is stored as say "hi". That is why the expected text below differs for this one case.
    const std::string csv = std::string("CIK,Company Name,\"") + c.column + "\"\r\n0000000042,Acme,\"" + c.value + "\"\r\n";
    ASSERT_EQ(lib.import_csv(csv.c_str(), 0), 0) << c.column;
    ASSERT_EQ(lib.entries.size(), 1u) << c.column;
    const std::string expected = std::string(c.value) == "say \"\"hi\"\"" ? "say \"hi\"" : c.value;
    EXPECT_EQ(lib.strings.get(lib.entries[0].*c.field), expected) << c.column;
    EXPECT_STREQ(lib.strings.get(lib.entries[0].name), "Acme") << c.column;
  }
}

TEST_F(CikImport, ListsFlagsAndTypesAreReadFromTheirTexts) {
  const char* csv =
      "CIK,Entry Name,Type,SROS,Investment Company Type,Accelerated Filer Status,Shell Company,Voluntary Filer,"
      "Emerging Growth Company,Not using Extended Transition Period\r\n"
      "0000000042,Acme,agent,\"NYSE,bogus,amex\",n-2,Accelerated Filer,Y,true,N,1\r\n";
  ASSERT_EQ(lib.import_csv(csv, 0), 0);
  ASSERT_EQ(lib.entries.size(), 1u);
  const cik_entry_s& e = lib.entries[0];
  // Case does not matter in these texts: "agent" is type 3, "amex" is exchange 1 and "n-2" is
  // investment type 2.
  EXPECT_EQ(e.type, 3);
  // The exchanges keep the order of the text, 10 before 1. The unknown name between them leaves no
  // gap, and -1 ends the list.
  EXPECT_EQ(e.sros[0], 10);
  EXPECT_EQ(e.sros[1], 1);
  EXPECT_EQ(e.sros[2], -1);
  EXPECT_EQ(e.inv_type, 2);
  EXPECT_EQ(e.acc_status, 1);
  // Y, true and 1 all set a flag; N leaves it at 0.
  EXPECT_EQ(e.flag_shell, 1);
  EXPECT_EQ(e.flag_voluntary, 1);
  EXPECT_EQ(e.flag_emerging, 0);
  EXPECT_EQ(e.flag_extended, 1);
  // Rows are numbered from 1 at the first line after the header.
  EXPECT_NE(import_log_text(lib).find("Warning: bogus not valid SROS (Row 1)"), std::string::npos);
}

TEST_F(CikImport, WithoutACikOrNameColumnTheDataIsRefused) {
  // Silent mode off, so that the refusal raises its message box and the fixture can record the
  // number.
  lib.silent = 0;
  // "Filer CIK" contains the word but does not pass as the CIK column; the second text has a CIK
  // column but none for the name.
  const char* const refused[] = {"Filer CIK,Entry Name\r\n1,Acme\r\n", "CIK,City\r\n1,Springfield\r\n"};
  for (const char* csv : refused) {
    boxes.ids.clear();
    EXPECT_EQ(lib.import_csv(csv, 0), ERROR_SYNTAX) << csv;
    EXPECT_EQ(boxes.ids, std::vector<int>{6111}) << csv;
  }
  boxes.ids.clear();
  EXPECT_EQ(lib.import_csv("", 0), ERROR_SYNTAX);
  // Empty data has a message of its own, 6110, apart from the 6111 for a missing column. Both
  // return ERROR_SYNTAX.
  EXPECT_EQ(boxes.ids, std::vector<int>{6110});
  EXPECT_TRUE(lib.entries.empty());
}

TEST_F(CikImport, AMatchingCikAndFileNumberReplacesWithinOneMerge) {
  const char* csv =
      "CIK,Entry Name,File Number\r\n"
      "0000000042,First,333-12345\r\n"
      "0000000042,Second,333-12345\r\n"
      "0000000042,Other file,333-99999\r\n";
  ASSERT_EQ(lib.import_csv(csv, 0), 0);
  // Row 2 matches row 1 in CIK and file number and takes over its place at index 0. Row 3 shares
  // the CIK but has another file number, so it becomes a second entry. That makes 2 added and 1
  // replaced.
  ASSERT_EQ(lib.entries.size(), 2u);
  EXPECT_STREQ(lib.strings.get(lib.entries[0].name), "Second");
  const std::string log = import_log_text(lib);
  EXPECT_NE(log.find("Warning: Row 2 CIK and file number combination matches entry 1.  Replacing entry with CSV data."),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("2 entries added."), std::string::npos) << log;
  EXPECT_NE(log.find("1 entry replaced."), std::string::npos) << log;
}

TEST_F(CikImport, ImportMarksTheOldEntriesDeletedWhereMergeReplacesThem) {
  const char* first = "CIK,Entry Name\r\n0000000042,Old\r\n";
  const char* second = "CIK,Entry Name\r\n0000000042,New\r\n";
  ASSERT_EQ(lib.import_csv(first, 0), 0);
  // The 1 asks for Import: the old entry stays in the list, marked deleted, and the new one is
  // appended.
  ASSERT_EQ(lib.import_csv(second, 1), 0);
  ASSERT_EQ(lib.entries.size(), 2u);
  EXPECT_EQ(lib.entries[0].deleted, 1);
  EXPECT_EQ(lib.entries[1].deleted, 0);
  std::string text;
  lib.export_csv(&text, 0);
  // Deleted entries stay in memory but are left out of the export.
  EXPECT_EQ(text.find("Old"), std::string::npos);

  // The deleted entry at index 0 has the same CIK, but the merge must pass over it and replace the
  // live one at index 1. A match on the deleted one would leave "New" in place.
  ASSERT_EQ(lib.import_csv("CIK,Entry Name\r\n0000000042,Newer\r\n", 0), 0);
  ASSERT_EQ(lib.entries.size(), 2u);
  EXPECT_STREQ(lib.strings.get(lib.entries[1].name), "Newer");
}

TEST_F(CikImport, RowsWithoutCikOrNameAreSkippedWithTheirWarning) {
  const char* csv =
      "CIK,Entry Name\r\n"
      ",No CIK\r\n"
      "0000000042,\r\n"
      "0000000043,Kept\r\n";
  ASSERT_EQ(lib.import_csv(csv, 0), 0);
  ASSERT_EQ(lib.entries.size(), 1u);
  const std::string log = import_log_text(lib);
  // One row lacks the CIK, the other the name. Either gap is enough to skip the row, and the rows
  // after it are still read.
  for (int row : {1, 2})
    EXPECT_NE(log.find("Warning: Row " + std::to_string(row) +
                       " does not contain enough information to add an entry.  Row skipped."),
              std::string::npos)
        << log;
  // The count before the merge includes the rows that are skipped later, so it says 3 although 1
  // entry is added.
  EXPECT_NE(log.find("Merging 3 row(s)..."), std::string::npos) << log;
  EXPECT_NE(log.find("1 entry added."), std::string::npos) << log;
  EXPECT_NE(log.find("0 entries replaced."), std::string::npos) << log;
}

// Zeros go in front until the number has ten digits, so files that lost the leading zeros still
// match: 1234 becomes 0000001234.
TEST_F(CikImport, AShortCikIsPaddedByTheFieldCheck) {
  ASSERT_EQ(lib.import_csv("CIK,Entry Name\r\n1234,Acme\r\n", 0), 0);
  ASSERT_EQ(lib.entries.size(), 1u);
  EXPECT_STREQ(lib.strings.get(lib.entries[0].cik), "0000001234");
}

TEST_F(CikImport, TheUserFormExportImportsBackToTheSameEntries) {
  const char* csv =
      "CIK,Entry Name,Type,SROS,Investment Company Type,Accelerated Filer Status,Well-Known Seasoned Issuer,"
      "Smaller Reporting Company,FYE,Grouping,City,Emails\r\n"
      "0000000042,\"Acme, Inc.\",Company,\"NYSE,AMEX\",N-2,Accelerated Filer,Y,N,1231,Clients,Springfield,a@b.com\r\n"
      "0000000043,Beta,Individual,,Not an Investment Company,,N,Y,,,,\r\n";
  ASSERT_EQ(lib.import_csv(csv, 0), 0);
  ASSERT_EQ(lib.entries.size(), 2u);
  std::string exported;
  // The 1 asks for the user form, where types, exchanges and flags go out as words; the import
  // must turn those words back into the same numbers.
  ASSERT_EQ(lib.export_csv(&exported, 1), 0);
  cik_library back;
  back.silent = 1;
  ASSERT_EQ(back.import_csv(exported.c_str(), 0), 0);
  std::string first, second;
  // "Not an Investment Company" goes out empty and comes back as none.
  lib.entries[1].inv_type = -1;
  // The storage form writes the numbers themselves, so comparing the two texts checks the fields
  // of both entries, and their order, in one go.
  lib.export_csv(&first, 0);
  back.export_csv(&second, 0);
  EXPECT_EQ(first, second);
}
