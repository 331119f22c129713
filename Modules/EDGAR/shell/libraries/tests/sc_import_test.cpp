// The series and class library's CSV import as one table of headers and
// rows: the columns found by their names, the one-entry and several-entries
// forms, the refusals, replacing by key, and the closing counts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Database/tables/data_table.h"
#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "Modules/EDGAR/shell/libraries/sc_library.h"
#include "Modules/EDGAR/shell/libraries/tests/library_test_support.h"

using library_testing::LibraryFolder;

namespace {

// Gives the text of the library's last log, or an empty string when there is no log. The text is
// copied into the result before the local pool goes out of scope, and the size check keeps index 0
// from being asked of an empty pool.
std::string sc_import_log(sc_library& lib) {
  if (lib.last_log() == nullptr) return "";
  xStringPool pool("test");
  lib.last_log()->export_text(&pool);
  return pool.get_pool_size() > 0 ? pool.get_string_pointer(0) : "";
}

// The live entries in table order, one line each.
std::string sc_outline(const sc_library& lib) {
  // An absent CIK leaves a trailing blank ("T Acme ") and an absent ticker leaves "[]", so the
  // expected outlines must carry both. The order of the vectors shows in the text, which makes a
  // changed position fail as well.
  std::string out;
  for (const sc_trust_s& t : lib.trusts)
    if (!t.deleted) out += "T " + std::string(t.name) + " " + t.cik + "\n";
  for (const sc_series_s& s : lib.series)
    if (!s.deleted) out += "S " + std::string(s.trust_name) + "/" + s.id + " " + s.name + "\n";
  for (const sc_class_s& c : lib.classes)
    if (!c.deleted) out += "C " + std::string(c.series_id) + "/" + c.id + " " + c.name + " [" + c.ticker + "]\n";
  return out;
}

// One row of the table test. A case can start from an empty library or from one filled by an
// earlier import.
struct sc_import_case {
  const char* what;
  const char* before;  // merged first, silently (null: none)
  const char* csv;
  // Handed to the import as its third argument. The expected log opens with "Merging" when it is 0
  // and "Importing" when it is 1.
  int replace;
  std::vector<int> answers;  // the boxes' answers
  // Also decides the summary check: 0 expects exactly one summary shown, a refusal expects none.
  int result;
  std::vector<int> boxes;
  // The whole expected library, compared exactly. Null skips the comparison.
  const char* outline;
  // Pieces that must occur somewhere in the log. Their order is not checked, and an empty list
  // checks nothing.
  std::vector<const char*> log_has;
};

// Two lengths that end differently: 40 characters come back as 31, while 32 come back whole. The
// rule is therefore not a plain cut to 32, and both cases are needed to pin it.
const std::string SC_TICKER_40(40, 'T');
const std::string SC_TICKER_32(32, 'U');

}  // namespace

TEST_F(LibraryFolder, ScImportTableOfHeadersAndRows) {
  // Must stay alive and unchanged while the cases run, since one of them keeps its c_str() pointer
  // and the loop recognises that case by the same pointer.
  const std::string tickers = "Trust Name,Series ID,Class ID,Class Name,Ticker\r\n"
                              "Acme,S000000001,C000000001,A," + SC_TICKER_40 + "\r\n"
                              "Acme,S000000001,C000000002,B," + SC_TICKER_32 + "\r\n";
  // In the first case CIK 42 comes out padded to ten digits, and the two class rows without a
  // Series ID go to S000000001 from the row above. The trust name repeated on rows 2 to 4 adds
  // nothing, so four rows give one trust, one series and two classes: "4 entries added."
  const sc_import_case cases[] = {
      {"the series table's export: several entries, the advisory, one trust built over rows", nullptr,
       "Trust CIK,Trust Name,Series ID,Series Name,Class ID,Class Name,Ticker\r\n"
       "42,Acme Funds,,,,,\r\n"
       ",Acme Funds,S000000001,Growth,,,\r\n"
       ",Acme Funds,,,C000000001,Class A,ACMAX\r\n"
       ",Acme Funds,,,C000000002,Class B,\r\n",
       0, {}, 0, {},
       "T Acme Funds 0000000042\n"
       "S Acme Funds/S000000001 Growth\n"
       "C S000000001/C000000001 Class A [ACMAX]\n"
       "C S000000001/C000000002 Class B []\n",
       {"Merging 4 rows...", "Advisory: A row may contain more than one entry.", "4 entries added.",
        "0 entries replaced."}},
      {"ID and Name only: each row a trust, a series or a class by its ID's first letter", nullptr,
       "ID,Name\r\nT1,Acme\r\nS000000001,Growth\r\nC000000001,Class A\r\n", 1, {}, 0, {},
       "T Acme \nS Acme/S000000001 Growth\nC S000000001/C000000001 Class A []\n",
       {"Importing 3 rows...", "3 entries added."}},
      // The table refuses column names without a data row (its internal-error
      // report first).
      {"the header row alone", nullptr, "Trust Name,Series ID,Class ID\r\n", 0, {}, ERROR_PARAMETER, {7054, 6110}, "",
       {}},
      {"no rows at all", nullptr, "", 0, {}, ERROR_SYNTAX, {6110}, "", {}},
      {"no series-ID column", nullptr, "Trust,Class ID,Class Name\r\nAcme,C000000001,A\r\n", 0, {}, ERROR_SYNTAX,
       {6111}, "", {}},
      {"a small s starts no series", nullptr,
       "Trust Name,Series ID,Series Name,Class ID,Class Name\r\nAcme,s000000001,Growth,,\r\n", 0, {}, 0, {}, "T Acme \n",
       {"Merging 1 row...", "1 entry added."}},
      {"a trust name in another case is another trust; the same case replaces", "Trust Name,Series ID,Class ID\r\nAcme,,\r\n",
       "ID,Name,Trust CIK\r\nT,ACME,1\r\nT,Acme,7\r\n", 0, {}, 0, {},
       "T Acme 0000000007\nT ACME 0000000001\n",
       {"Warning: Row 2 Trust CIK matches entry Acme.  Replacing entry with CSV data.", "1 entry added.",
        "1 entry replaced."}},
      {"two rows with one series name in any case give one series", nullptr,
       "Trust Name,Series ID,Series Name,Class ID\r\n"
       "Acme,S000000001,Growth,C000000001\r\n"
       "Acme,S000000002,GROWTH,C000000002\r\n",
       0, {}, 0, {},
       "T Acme \nS Acme/S000000001 Growth\nC S000000001/C000000001  []\nC S000000001/C000000002  []\n", {}},
      {"a 40-character ticker is cut to 31, a 32-character one kept", nullptr, tickers.c_str(), 0, {}, 0, {},
       nullptr, {}},
      {"an ambiguous header refused", "Trust Name,Series ID,Class ID\r\nKept,,\r\n",
       "Name,Class ID,Series ID\r\nAcme,,\r\n", 1, {mb::IDNO}, ERROR_CANCEL, {6112}, "T Kept \n", {}},
      {"an ambiguous header taken reads several entries a row", nullptr,
       "Name,Class ID,Series ID\r\nAcme,C000000001,S000000001\r\n", 0, {mb::IDYES}, 0, {6112},
       "T Acme \nS Acme/S000000001 Acme\nC S000000001/C000000001 Acme []\n", {"3 entries added."}},
      {"a series before any trust, a class before any series", nullptr,
       "ID,Name\r\nS000000001,Orphan\r\nC000000001,Lost\r\n", 0, {}, 0, {}, "",
       {"Warning: Row 1 has no owner.  Row skipped.", "Warning: Row 2 has no owner.  Row skipped.",
        "0 entries added."}},
      {"replacing a series and a class by key under the same owner",
       "Trust Name,Series ID,Series Name,Class ID,Class Name\r\nAcme,S000000001,Old,C000000001,Old\r\n",
       "Trust Name,Series ID,Series Name,Class ID,Class Name\r\nAcme,S000000001,New,C000000001,New\r\n", 0, {}, 0, {},
       "T Acme \nS Acme/S000000001 New\nC S000000001/C000000001 New []\n",
       {"Warning: Row 1 Series ID matches entry S000000001.  Replacing entry with CSV data.",
        "Warning: Row 1 Class ID matches entry C000000001.  Replacing entry with CSV data.", "3 entries replaced."}},
  };
  // The summaries shown, in place of the result list.
  static int summaries_shown;
  // The display hook is a static member shared by all libraries in the process, so the earlier one
  // is kept here and put back after the loop.
  const sc_library::summary_display kept = sc_library::show_summary;
  // The lambda captures nothing, so the counter has to be static for it to be reachable. The comma
  // expression counts the call and then returns 0.
  sc_library::show_summary = [](info_view_log*, int) { return ++summaries_shown, 0; };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The counter outlives a single case and would otherwise carry over into the next.
    summaries_shown = 0;
    sc_library lib;
    if (c.before != nullptr) {
      // The starting entries go in with silent set and the summary off, so this step adds nothing
      // to the summary count. Silence is lifted again because the import under test has to raise
      // its boxes.
      lib.silent = 1;
      ASSERT_EQ(lib.import_csv(c.before, nullptr, 0, 1), 0);
      lib.silent = 0;
    }
    // Cleared only after the starting import, so the list holds just the boxes of the import being
    // tested.
    boxes.ids.clear();
    boxes.answers.assign(c.answers.begin(), c.answers.end());
    EXPECT_EQ(lib.import_csv(c.csv, nullptr, c.replace, 0), c.result);
    EXPECT_EQ(boxes.ids, c.boxes);
    EXPECT_EQ(summaries_shown, c.result == 0 ? 1 : 0);
    if (c.outline != nullptr) EXPECT_EQ(sc_outline(lib), c.outline);
    const std::string log = sc_import_log(lib);
    for (const char* line : c.log_has) EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    // Compares pointers, not text: only the ticker case holds this very address.
    if (c.csv == tickers.c_str()) {
      // Stops here on a wrong count, because the next lines index both classes.
      ASSERT_EQ(lib.classes.size(), 2u);
      EXPECT_EQ(std::string(lib.classes[0].ticker), SC_TICKER_40.substr(0, 31));
      EXPECT_EQ(std::string(lib.classes[1].ticker), SC_TICKER_32);
    }
  }
  sc_library::show_summary = kept;
}

TEST_F(LibraryFolder, ScImportInSilenceAsksNothingAndTakesAmbiguousHeaders) {
  sc_library lib;
  lib.silent = 1;
  // The missing Series ID column is still refused in silence; only the box is left out, and the
  // caller learns of it from the result alone.
  EXPECT_EQ(lib.import_csv("Trust,Class ID\r\nAcme,C1\r\n", nullptr, 0, 1), ERROR_SYNTAX);
  // The same kind of header raises box 6112 when not silent. Here it is taken as if the answer had
  // been yes.
  EXPECT_EQ(lib.import_csv("Name,Class ID,Series ID\r\nAcme,,\r\n", nullptr, 0, 1), 0);
  EXPECT_TRUE(boxes.ids.empty());
  EXPECT_EQ(sc_outline(lib), "T Acme \n");
  // Summary off: no closing counts.
  EXPECT_EQ(sc_import_log(lib).find("added."), std::string::npos);
}

TEST_F(LibraryFolder, ScImportOfHugeCellsAndTablesStaysWithinItsFields) {
  sc_library lib;
  lib.silent = 1;
  // A long trust name is cut to the field, a long class ID to its own.
  const std::string big(4000, 'x');
  // The name has 4000 characters and the class ID 4001 with its leading C, so both run far past
  // their fields while the row stays otherwise ordinary.
  const std::string csv = "Trust Name,Series ID,Series Name,Class ID,Class Name\r\n" + big + ",S000000001,Growth,C" + big +
                          ",Name\r\n";
  ASSERT_EQ(lib.import_csv(csv.c_str(), nullptr, 0, 1), 0);
  ASSERT_EQ(lib.trusts.size(), 1u);
  // The name field keeps 255 characters.
  EXPECT_EQ(std::string(lib.trusts[0].name), big.substr(0, 255));
  ASSERT_EQ(lib.classes.size(), 1u);
  EXPECT_EQ(std::strlen(lib.classes[0].id), 10u);
  // A 1 MB cell is more than the table takes: refused, the library as it was.
  const std::string huge(1 << 20, 'y');
  const std::string refused = "Trust Name,Series ID,Class ID\r\n" + huge + ",S000000002,C000000002\r\n";
  // Only a negative result is required here, not a particular code.
  EXPECT_LT(lib.import_csv(refused.c_str(), nullptr, 0, 1), 0);
  EXPECT_EQ(lib.trusts.size(), 1u);
  // Columns past the 255 an import can name are not read: a required
  // column out there is missing.
  std::string wide;
  // The filler puts the three required columns at positions 10001 to 10003. The data row gets as
  // many commas, so its values still line up with their headers.
  for (int c = 0; c < 10000; ++c) wide += "Other" + std::to_string(c) + ",";
  wide += "Trust Name,Series ID,Class ID\r\n";
  for (int c = 0; c < 10000; ++c) wide += ",";
  wide += "Acme,S000000001,C000000001\r\n";
  EXPECT_EQ(lib.import_csv(wide.c_str(), nullptr, 0, 1), ERROR_SYNTAX);
}

TEST_F(LibraryFolder, ScScriptStepsEmptyAndMergeTheSavedLibrary) {
  const char* const first = "Trust Name,Series ID,Series Name,Class ID,Class Name\r\n"
                            "Acme,S000000001,Income,C000000001,Investor\r\n";
  // Each step runs on its own temporary library, so the second import can know of Acme only
  // through the saved file. Finding both trusts below proves the merge went through disk.
  ASSERT_EQ(sc_library().import_library(first), 0);
  ASSERT_EQ(sc_library().import_library("Trust Name,Series ID,Class ID\r\nBeta,,\r\n"), 0);
  sc_library merged;
  ASSERT_EQ(merged.open(0, 1), 0);
  // The loaded entries stay in the object after closing, which is why the counts can be read
  // afterwards.
  merged.close();
  EXPECT_EQ(merged.trusts.size(), 2u);
  EXPECT_EQ(merged.classes.size(), 1u);
  EXPECT_EQ(merged.silent, 0);

  // A refused import leaves the file as it was.
  const std::string before = test_files::read_file(file("scdata.bin"));
  // This header has no Series ID column. The file is compared byte for byte with the copy taken
  // just before, so even a rewrite with other content would show.
  EXPECT_EQ(sc_library().import_library("Trust,Class ID\r\nGamma,C000000002\r\n"), ERROR_SYNTAX);
  EXPECT_EQ(test_files::read_file(file("scdata.bin")), before);

  ASSERT_EQ(sc_library().clear_library(), 0);
  sc_library emptied;
  ASSERT_EQ(emptied.open(0, 1), 0);
  emptied.close();
  EXPECT_TRUE(emptied.trusts.empty() && emptied.series.empty() && emptied.classes.empty());
  // What remains is the bare header: three 4-byte counts, for trusts, series and classes.
  EXPECT_EQ(test_files::read_file(file("scdata.bin")).size(), 12u);
}

// The import reads the rows straight from the text; a table of the same text
// gives the same library, over quoting, line ends and blank lines.
TEST_F(LibraryFolder, ScImportByTextEqualsTheTable) {
  // The texts cover a comma and doubled quotes inside quotes, a line break inside a quoted cell
  // plus a blank line, lone carriage returns with no final line end, and an empty quoted name.
  const char* texts[] = {
      "Trust Name,Series ID,Series Name,Class ID,Class Name\r\n\"Acme, Inc.\",S000000001,\"Growth \"\"A\"\"\",C000000001,A\r\n",
      "Trust Name,Series ID,Series Name,Class ID,Class Name\nAcme,S000000001,\"Two\r\nLines\",C000000001,A\n\nAcme,S000000002,B,,\n",
      "Trust Name,Series ID,Class ID\rAcme,S000000001,C000000001\rBeta,S000000002,C000000002",
      "ID,Name\r\nT1,\"Acme\"\r\nS000000001,\"\"\r\nC000000001,\"x,y\"\r\n",
  };
  const sc_library::summary_display kept = sc_library::show_summary;
  sc_library::show_summary = nullptr;
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    sc_library by_text, by_table;
    by_text.silent = by_table.silent = 1;
    ASSERT_EQ(by_text.import_csv(text, nullptr, 0, 1), 0);
    data_table table;
    // Any result that is not negative counts as success here, unlike the imports, which must
    // return exactly 0.
    ASSERT_GE(by_table.csv_table(text, &table), 0);
    ASSERT_EQ(by_table.import_csv(&table, nullptr, 0, 1), 0);
    EXPECT_EQ(sc_outline(by_text), sc_outline(by_table));
    // Two empty libraries would also compare equal, so this makes sure something was read.
    EXPECT_FALSE(sc_outline(by_text).empty());
  }
  sc_library::show_summary = kept;
}
