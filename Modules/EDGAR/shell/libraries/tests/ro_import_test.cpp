// The reporting-owner library's imports: the column rules (and those of the
// Section 16 rows), rows matched to owners and relations, the relation
// limit, cut texts, replace against merge, owner-only tables, the relation
// paste into one owner, and the Section 16 import through a converter
// registered on a test frame window.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Modules/EDGAR/shell/libraries/ro_library.h"
#include "Modules/EDGAR/shell/libraries/ro_section16_import.h"
#include "Modules/EDGAR/shell/libraries/tests/library_test_support.h"
#include "Platform/user_interface.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/modal_steps.h"
#include "Platform/win/window.h"

using library_testing::LibraryFolder;

namespace {

// Gives the text of an import log in one string, so that a test can search it for whole messages.
// A missing log and an export that leaves the pool empty both come back as "", which lets a failed
// search print an empty text instead of crashing.
std::string ro_log_text(info_view_log* log) {
  if (log == nullptr) return "";
  xStringPool pool("test");
  log->export_text(&pool);
  return pool.get_pool_size() > 0 ? pool.get_string_pointer(0) : "";
}

// Runs with the interface quiet and the library silent, so that an import returns its result
// without stopping at a box. A test that expects boxes from import_csv must set lib.silent to 0
// itself. gtest builds a new fixture for each test, so lib starts anew every time.
class RoImport : public LibraryFolder {
 protected:
  // The last argument 0 keeps a platform already set in the environment; "offscreen" is only the
  // fallback for machines without a display.
  static void SetUpTestSuite() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
  void SetUp() override {
    LibraryFolder::SetUp();
    platform::ui_set_quiet(true);
    lib.silent = 1;
  }
  void TearDown() override {
    // The quiet setting is not a member of the fixture and would outlast the test, so it is put
    // back here.
    platform::ui_set_quiet(false);
    LibraryFolder::TearDown();
  }
  // The reference points into lib.owners, so it must not be kept across a clear() or another
  // import. The tests call this anew after such steps.
  const ro_owner_s& owner(size_t i) const { return lib.owners[i]; }
  // Owner and relation fields hold int32_t positions, not characters. They mean something only
  // together with the library that stores the text, so each comparison goes through here.
  const char* t(int32_t at) const { return lib.text(at); }
  std::string log() { return ro_log_text(lib.last_log()); }
  // The Section 16 form of an import over `csv`, with its own log.
  int import_section16(const std::string& csv, int replace, info_view_log* into) {
    xStringPool pool("test");
    // The length counts the terminating zero, so the pool holds a complete C string.
    pool.reset_with(csv.c_str(), static_cast<int>(csv.size()) + 1);
    return lib.import_csv_internal(&pool, into, nullptr, replace);
  }
  ro_library lib;
};

}  // namespace

TEST_F(RoImport, ColumnsFollowTheirRulesInBothForms) {
  using field_of = int32_t (*)(const ro_library&);
  // Each row names one column, a value and the field it must land in. The field is read through a
  // function because the position exists only after the import. With in_section16 false the column
  // must be ignored in the Section 16 form: "Ticker" gives "ACME" from CSV and "" there.
  const struct {
    const char* column;
    const char* value;
    field_of field;
    bool in_section16;
  } cases[] = {
      {"Street 1", "1 Main St", [](const ro_library& l) { return l.owners[0].street1; }, true},
      {"Street 2", "Suite 9", [](const ro_library& l) { return l.owners[0].street2; }, true},
      {"Address", "1 Main St", [](const ro_library& l) { return l.owners[0].street1; }, false},
      {"Address Line 2", "Suite 9", [](const ro_library& l) { return l.owners[0].street2; }, false},
      {"Postal Code", "62701", [](const ro_library& l) { return l.owners[0].zip; }, true},
      {"Province", "ON", [](const ro_library& l) { return l.owners[0].state; }, true},
      {"Owner CCC", "ccc#0001", [](const ro_library& l) { return l.owners[0].ccc; }, true},
      {"Officer Text", "CFO", [](const ro_library& l) { return l.owners[0].relations[0].officer_title; }, true},
      {"Other Text", "Trustee", [](const ro_library& l) { return l.owners[0].relations[0].other_text; }, true},
      {"Signature", "J. Doe", [](const ro_library& l) { return l.owners[0].relations[0].signature; }, true},
      {"Ticker", "ACME", [](const ro_library& l) { return l.owners[0].relations[0].ticker; }, false},
      {"Stock Symbol", "ACME", [](const ro_library& l) { return l.owners[0].relations[0].ticker; }, false},
      {"Issuer Name", "Acme", [](const ro_library& l) { return l.owners[0].relations[0].issuer_name; }, true},
  };
  for (const auto& c : cases)
    for (bool section16 : {false, true}) {
      // The CIK is the same in every round. Without this the next row would merge into the owner
      // of the round before, and a value left over from there could pass for a fresh one.
      lib.owners.clear();
      // The tested column name and its value are quoted, so either may contain a comma without
      // shifting the cells.
      const std::string csv = std::string("Reporting Owner CIK,Name,\"") + c.column + "\"\r\n0000000042,Jo Doe,\"" +
                              c.value + "\"\r\n";
      info_view_log own;
      ASSERT_EQ(section16 ? import_section16(csv, 0, &own) : lib.import_csv(csv.c_str(), 0), 0) << c.column;
      ASSERT_EQ(lib.owners.size(), 1u) << c.column;
      EXPECT_STREQ(t(c.field(lib)), section16 && !c.in_section16 ? "" : c.value) << c.column << " " << section16;
      // The row itself must arrive even when the tested column is ignored, which tells an ignored
      // column from a dropped row.
      EXPECT_STREQ(t(owner(0).name), "Jo Doe") << c.column;
    }
  // The flags: "10" only in the CSV form, "10%" and "ten percent" in both.
  const struct {
    const char* column;
    bool csv, section16;
  } flags[] = {{"Is 10% Owner", true, true}, {"Over 10 Holder", true, false}, {"Ten Percent", true, true}};
  for (const auto& f : flags)
    for (bool section16 : {false, true}) {
      lib.owners.clear();
      // Four spellings of a set flag are tried in one row: "y", "TRUE", "on" and "1".
      const std::string csv = std::string("CIK,Name,Director,Officer,Other,") + f.column + "\r\n42,Jo,y,TRUE,on,1\r\n";
      info_view_log own;
      ASSERT_EQ(section16 ? import_section16(csv, 0, &own) : lib.import_csv(csv.c_str(), 0), 0);
      const ro_relation_s& r = owner(0).relations[0];
      // With flags of 0 or 1, a sum of 3 is reached only when all three are set.
      EXPECT_EQ(r.is_director + r.is_officer + r.is_other, 3);
      EXPECT_EQ(r.is_ten_percent, (section16 ? f.section16 : f.csv) ? 1 : 0) << f.column << " " << section16;
    }
}

TEST_F(RoImport, TablesWithoutTheirColumnsOrRowsAreRefused) {
  lib.silent = 0;
  const struct {
    const char* csv;
    int result;
    int box;
  } cases[] = {{"", ERROR_SYNTAX, 6110}, {"Name,City\r\nJo,Here\r\n", ERROR_SYNTAX, 6111},
               {"CIK,City\r\n42,Here\r\n", ERROR_SYNTAX, 6111}};
  for (const auto& c : cases) {
    // The list of shown boxes grows from call to call, so it is emptied to tie the expected id to
    // this one import.
    boxes.ids.clear();
    EXPECT_EQ(lib.import_csv(c.csv, 0), c.result) << c.csv;
    EXPECT_EQ(boxes.ids, std::vector<int>{c.box}) << c.csv;
  }
  lib.silent = 1;
  boxes.ids.clear();
  // In silence the result code stays the same and only the box is left out, so callers can still
  // rely on the return value.
  EXPECT_EQ(lib.import_csv("Name,City\r\nJo,Here\r\n", 0), ERROR_SYNTAX);
  EXPECT_TRUE(boxes.ids.empty());
  // The Section 16 form shows them whatever the library's setting.
  info_view_log own;
  EXPECT_EQ(import_section16("Name,City\r\nJo,Here\r\n", 0, &own), ERROR_SYNTAX);
  // The list was just seen to be empty, so this 6111 comes from the Section 16 call alone,
  // although lib.silent is 1.
  EXPECT_EQ(boxes.ids, std::vector<int>{6111});
}

TEST_F(RoImport, AMatchingRelationIsReplacedAndNLeavesSetFlags) {
  ASSERT_EQ(lib.import_csv("CIK,Name,Issuer CIK,Issuer Name,Is Director,Is Officer\r\n"
                           "0000000042,Jo Doe,0000000100,Acme,Y,N\r\n"
                           "0000000042,Jo Doe,0000000200,Bolt,N,Y\r\n",
                           0),
            0);
  // Both rows carry the same owner CIK and so share one owner; the two issuer CIKs make
  // relations[0] and relations[1] in row order.
  ASSERT_EQ(lib.owners.size(), 1u);
  ASSERT_EQ(owner(0).relation_count, 2);
  // Issuer 0000000200 matches relations[1], so that relation is rewritten and none is added. The
  // differing owner name shows that a merge finds the owner by CIK and keeps the stored name.
  ASSERT_EQ(lib.import_csv("CIK,Name,Issuer CIK,Issuer Name,Is Director,Is Officer\r\n"
                           "0000000042,Other Name,0000000200,Bolt Two,N,Y\r\n",
                           0),
            0);
  EXPECT_EQ(owner(0).relation_count, 2);
  EXPECT_STREQ(t(owner(0).name), "Jo Doe");
  EXPECT_STREQ(t(owner(0).relations[1].issuer_name), "Bolt Two");
  EXPECT_EQ(owner(0).relations[1].is_officer, 1);
  EXPECT_EQ(owner(0).relations[0].is_director, 1);
  // "N" in the director column leaves the flag set on the first relation.
  ASSERT_EQ(lib.import_csv("CIK,Name,Issuer CIK,Issuer Name,Is Director\r\n0000000042,Jo,0000000100,Acme,N\r\n", 0), 0);
  EXPECT_EQ(owner(0).relations[0].is_director, 1);
  // The log read here belongs to the last import only: its single row names issuer 0000000100,
  // held in relations[0], which the message counts from one as entry 1.
  const std::string text = log();
  EXPECT_NE(text.find("Merging 1 row(s)..."), std::string::npos) << text;
  EXPECT_NE(text.find("Warning: Row 1 Issuer CIK matches entry 1.  Replacing entry with CSV data."), std::string::npos)
      << text;
  EXPECT_NE(text.find("0 entries added."), std::string::npos) << text;
  EXPECT_NE(text.find("1 entry replaced."), std::string::npos) << text;
}

TEST_F(RoImport, ATwentyFirstRelationIsRefusedWithTheLimitError) {
  std::string csv = "CIK,Name,Issuer CIK\r\n";
  // The issuer CIKs run from 1000000000 to 1000000020, all different and ten digits long, so no
  // row can replace an earlier relation and each asks for a new place.
  for (int k = 0; k < 21; ++k) csv += "0000000042,Jo," + std::to_string(1000000000 + k) + "\r\n";
  // A row over the limit does not fail the import. It still returns 0, the first twenty relations
  // stay, and only the log tells of the lost row.
  ASSERT_EQ(lib.import_csv(csv.c_str(), 0), 0);
  ASSERT_EQ(lib.owners.size(), 1u);
  EXPECT_EQ(owner(0).relation_count, 20);
  const std::string text = log();
  EXPECT_NE(text.find("Error: Row 21 Exceeds relationship limit.  There is a maximum of 20 relations for issuer."),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("20 entries added."), std::string::npos) << text;
}

TEST_F(RoImport, OverLongTextsAreCutWithTheRowNumberTwice) {
  // The title is one character over its limit of 30 and the ticker eight over its limit of 32, so
  // both the cut and the exact length kept can be checked.
  const std::string title(31, 'T'), ticker(40, 'K');
  const std::string csv = "CIK,Name,Officer Title,Ticker\r\n42,Jo,\"" + title + "\"," + ticker + "\r\n";
  ASSERT_EQ(lib.import_csv(csv.c_str(), 0), 0);
  EXPECT_EQ(std::string(t(owner(0).relations[0].officer_title)), std::string(30, 'T'));
  EXPECT_EQ(std::string(t(owner(0).relations[0].ticker)), std::string(32, 'K'));
  const std::string text = log();
  EXPECT_NE(text.find("Error: Value for \"Row 1 Officer Title\" is invalid. \"Row 1 Officer Title\" can only be 30 characters."),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\"Row 1 Ticker\" can only be 32 characters."), std::string::npos) << text;
  // The short CIK was filled to ten digits by the field check.
  EXPECT_STREQ(t(owner(0).cik), "0000000042");
}

TEST_F(RoImport, ReplaceDropsTheOldOwnersAtTheSaveAndOwnerOnlyRowsLeaveNoRelation) {
  ASSERT_EQ(lib.open(1, 0), 0);
  ASSERT_EQ(lib.import_csv("CIK,Name,Issuer CIK\r\n0000000001,Old,0000000100\r\n", 0), 0);
  // Set by hand before closing, because the test depends on the close saving the owners that the
  // next open reads back.
  lib.modified = 1;
  ASSERT_EQ(lib.close(), 0);
  ASSERT_EQ(lib.open(1, 0), 0);
  ASSERT_EQ(lib.import_csv("Reporting Owner CIK,Name\r\n0000000002,New\r\n0000000003,Newer\r\n", 1), 0);
  // Replacing only marks the old owner, which keeps index 0 until the save; the new rows follow
  // from index 1. After the reload the marked owner is gone and "New" has moved to index 0.
  EXPECT_EQ(owner(0).deleted, 1);
  // In memory an owner from a table without issuer columns still has one relation. It is gone
  // after saving and loading, where the count is 0.
  EXPECT_EQ(owner(1).relation_count, 1);
  lib.modified = 1;
  ASSERT_EQ(lib.close(), 0);
  ASSERT_EQ(lib.open(0, 0), 0);
  ASSERT_EQ(lib.owners.size(), 2u);
  EXPECT_STREQ(t(owner(0).name), "New");
  EXPECT_EQ(owner(0).relation_count, 0);
  EXPECT_EQ(owner(1).relation_count, 0);
}

TEST_F(RoImport, RelationsArePastedIntoOneOwner) {
  ASSERT_EQ(lib.import_csv("CIK,Name,Issuer CIK,Issuer Name\r\n0000000001,A,0000000100,Acme\r\n0000000002,B,,\r\n", 0), 0);
  // The import waits in a modal dialog, so the step finds it by its title and posts OK. Posting
  // lets the step return before the dialog handles the command.
  const int result = modal_steps::run(
      "Import CSV Data", {[](HWND d) { win::PostMessageA(d, win::WM_COMMAND, win::IDOK, 0); }},
      [&] {
        // No owner has the CIK 9, yet both rows go to the first owner and no owner is created: the
        // owner column does not steer a paste. Issuer 0000000100 is already there and gets
        // replaced, 0000000300 is new, hence two relations but "1 entry added."
        return lib.import_csv_relation(
            "Issuer CIK,Issuer Name,Is Director,Reporting Owner CIK\r\n0000000100,Acme Two,Y,9\r\n0000000300,Cato,N,9\r\n", 0);
      });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(lib.owners.size(), 2u);
  EXPECT_EQ(owner(0).relation_count, 2);
  EXPECT_STREQ(t(owner(0).relations[0].issuer_name), "Acme Two");
  EXPECT_EQ(owner(0).relations[0].is_director, 1);
  EXPECT_STREQ(t(owner(0).relations[1].issuer_cik), "0000000300");
  EXPECT_EQ(owner(1).relation_count, 1);
  const std::string text = log();
  EXPECT_NE(text.find("Importing 2 row(s)..."), std::string::npos) << text;
  EXPECT_NE(text.find("1 entry added."), std::string::npos) << text;
  // Without the issuer columns the paste is refused.
  boxes.ids.clear();
  // An issuer CIK alone is not enough, as the issuer name column is missing. The box appears
  // although lib.silent is 1, unlike with import_csv.
  EXPECT_EQ(lib.import_csv_relation("Name,Issuer CIK\r\nx,1\r\n", 0), ERROR_SYNTAX);
  EXPECT_EQ(boxes.ids, std::vector<int>{6111});
}

// ---- The Section 16 import ----

namespace {

// Returns what stands between the first opening tag and the next closing tag of that name, or ""
// if the element is absent. It is a plain text search, so a tag with attributes is not found.
std::string ro16_element(const std::string& xml, const char* name) {
  const std::string open = std::string("<") + name + ">", close = std::string("</") + name + ">";
  const size_t from = xml.find(open);
  if (from == std::string::npos) return "";
  const size_t start = from + open.size();
  return xml.substr(start, xml.find(close, start) - start);
}

// Counts conversion requests, including those for files that cannot be opened. Each new
// ro16_frame_s sets it back to 0.
int ro16_calls = 0;

// The test converter: a few elements of an ownership document into one row.
LRESULT ro16_frame_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // The command id sits in the low word of wparam, and lparam carries the address of the request,
  // through which the answer goes back.
  if (message == win::WM_COMMAND && (wparam & 0xFFFF) == ro_section16::CONVERT_COMMAND) {
    ++ro16_calls;
    auto* request = reinterpret_cast<ro_section16::request_s*>(lparam);
    std::ifstream in(request->path, std::ios::binary);
    if (!in) {
      // A result of -1 reports an unreadable file and adds no row. On success the field is left as
      // the caller set it.
      request->result = -1;
      return 0;
    }
    std::stringstream read;
    read << in.rdbuf();
    const std::string xml = read.str();
    // The documents of one import share this pool, so the header is written only by the first one
    // that opens. A missing file at the head of the list therefore does no harm.
    if (request->rows->get_pool_size() == 0)
      request->rows->append_string("Reporting Owner CIK,Reporting Owner Name,Street 1,Issuer CIK,Issuer Name,Is Director,"
                                   "Is Officer,Officer Title,Is 10% Owner,Ticker\r\n");
    std::string row;
    // The ten elements must stay in the order of the ten header columns, since the cells are
    // matched by position. Values are written without quotes, so the test documents must not have
    // commas in them.
    for (const char* e : {"rptOwnerCik", "rptOwnerName", "rptOwnerStreet1", "issuerCik", "issuerName", "isDirector",
                          "isOfficer", "officerTitle", "isTenPercentOwner", "issuerTradingSymbol"})
      row += (row.empty() ? "" : ",") + ro16_element(xml, e);
    row += "\r\n";
    request->rows->append_string(row.c_str());
    return 0;
  }
  return win::DefWindowProcA(window, message, wparam, lparam);
}

// While it lives, the application's frame window is one whose procedure answers the convert
// command. The scope of the object thus decides whether a converter is available.
struct ro16_frame_s {
  ro16_frame_s() {
    // A window class stays registered for the whole process, while several tests create this
    // object, so registration happens once.
    static bool registered = false;
    if (!registered) {
      win::WNDCLASSEXA wc{};
      wc.cbSize = sizeof wc;
      wc.lpfnWndProc = ro16_frame_proc;
      wc.lpszClassName = "ro_section16_test_frame";
      win::RegisterClassExA(&wc);
      registered = true;
    }
    saved = support::app()->hwFrame;
    window = win::CreateWindowExA(0, "ro_section16_test_frame", "", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    support::app()->hwFrame = window;
    ro16_calls = 0;
  }
  ~ro16_frame_s() {
    // The old frame is put back before the window is destroyed, so the application record never
    // holds a dead handle.
    support::app()->hwFrame = saved;
    win::DestroyWindow(window);
  }
  HWND window, saved;
};

// Builds the list form of a multiple file selection: the folder, then each name, all ended by a
// zero, and one more zero at the end. For {"a.xml"} that is folder, 0, a.xml, 0, 0. Pass it on
// with its zeros inside; treated as a C string it would end after the folder.
std::string ro16_list(const std::vector<std::string>& names) {
  std::string list = std::string(CIK_LIBRARY_TEST_DIR) + "/data/section16";
  list.push_back('\0');
  for (const std::string& n : names) {
    list += n;
    list.push_back('\0');
  }
  list.push_back('\0');
  return list;
}

}  // namespace

TEST_F(RoImport, Section16DocumentsAreImportedThroughTheApplicationsConverter) {
  ro16_frame_s frame;
  const std::string list = ro16_list({"form4_director.xml", "missing.xml", "form4_officer.xml"});
  // The dialog title depends on the last argument of import_chosen: 0 merges under "Merge CSV
  // Data", while 1 replaces under "Import CSV Data". A changed mode needs the matching title here.
  const int result = modal_steps::run(
      "Merge CSV Data", {[](HWND d) { win::PostMessageA(d, win::WM_COMMAND, win::IDOK, 0); }},
      [&] { return ro_section16::import_chosen(&lib, list.data(), 0); });
  EXPECT_EQ(result, 0);
  // The missing file is asked for as well, and its failure stops neither the third document nor
  // the import as a whole.
  EXPECT_EQ(ro16_calls, 3);
  // Both readable documents name the same owner, so they become one owner with two relations, in
  // the order of the list.
  ASSERT_EQ(lib.owners.size(), 1u);
  const ro_owner_s& o = owner(0);
  EXPECT_STREQ(t(o.name), "Doe Jane");
  EXPECT_STREQ(t(o.street1), "1 Main St");
  ASSERT_EQ(o.relation_count, 2);
  EXPECT_EQ(o.relations[0].is_director, 1);
  EXPECT_STREQ(t(o.relations[1].officer_title), "Chief Financial Officer");
  EXPECT_EQ(o.relations[1].is_ten_percent, 1);
  // No ticker column in the rows of Section 16 documents.
  EXPECT_STREQ(t(o.relations[1].ticker), "");
}

TEST_F(RoImport, AnUnreadableDocumentIsLoggedAndWithoutAConverterTheImportEndsWith6110) {
  {
    ro16_frame_s frame;
    const std::string list = ro16_list({"missing.xml", "form4_director.xml"});
    const int result = modal_steps::run(
        "Import CSV Data", {[](HWND d) { win::PostMessageA(d, win::WM_COMMAND, win::IDOK, 0); }},
        [&] { return ro_section16::import_chosen(&lib, list.data(), 1); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(lib.owners.size(), 1u);
    const std::string text = log();
    // Searching backwards from position 0 finds only a match at the very start, so this line must
    // open the log.
    EXPECT_EQ(text.rfind("Importing 2 file(s)...", 0), 0u) << text;
    EXPECT_NE(text.find(std::string("  Error: Could not open file \"") + CIK_LIBRARY_TEST_DIR + "/data/section16/missing.xml\""),
              std::string::npos)
        << text;
    // Two files were chosen but only one gave a row, so the row count differs from the file count
    // above.
    EXPECT_NE(text.find("Importing 1 row(s)..."), std::string::npos) << text;
  }
  boxes.ids.clear();
  const std::string list = ro16_list({"form4_director.xml"});
  // With no one to answer the convert command there are no rows, and the import ends like one over
  // an empty table, with box 6110.
  EXPECT_EQ(ro_section16::import_chosen(&lib, list.data(), 0), ERROR_SYNTAX);
  EXPECT_EQ(boxes.ids, std::vector<int>{6110});
  // A list without its folder.
  EXPECT_EQ(ro_section16::import_chosen(&lib, "\0\0", 0), ERROR_CONDITION);
}

TEST_F(RoImport, CancellingTheDocumentChooserImportsNothing) {
  // The chooser is the only dialog given a step. Cancelling must end the call there with
  // ERROR_CANCEL, before any owner is touched, even though replacing was asked for.
  const int result = modal_steps::run(
      "Import From Section 16 Document(s)", {[](HWND d) { win::PostMessageA(d, win::WM_COMMAND, win::IDCANCEL, 0); }},
      [&] { return ro_section16::import_files(&lib, 1); });
  EXPECT_EQ(result, ERROR_CANCEL);
  EXPECT_TRUE(lib.owners.empty());
}
