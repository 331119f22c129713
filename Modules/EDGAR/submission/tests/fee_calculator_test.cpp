// The fee rate table over small HTML and text tables: how rates are scaled
// and stored, the tables the reader refuses, the once-only load, and the
// check against a downloaded copy (identical, changed and declined,
// accepted, failed download) through a stand-in download.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "FrameWork/Support/files/file_path.h"
#include "Modules/EDGAR/submission/edgar_access_seam.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Modules/EDGAR/submission/fee_calculator.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Platform/user_interface.h"

namespace {

namespace fs = std::filesystem;

// An HTML page with one table of the given header and rows.
std::string fee_page(const std::vector<std::string>& header, const std::vector<std::vector<std::string>>& rows) {
  // Builds the page with the header cells tight and the row cells padded with a blank on each
  // side, so each test that uses it also requires the reader to trim its cells.
  std::string page = "<html><body><p>Fee rates</p>\r\n<table>\r\n<tr>";
  for (const std::string& cell : header) page += "<th>" + cell + "</th>";
  page += "</tr>\r\n";
  for (const auto& row : rows) {
    page += "<tr>";
    for (const std::string& cell : row) page += "<td> " + cell + " </td>";
    page += "</tr>\r\n";
  }
  return page + "</table></body></html>\r\n";
}

// Rows that go with this header follow its order: form, rate, date, "Fee" or "Interest", then the
// kind.
const std::vector<std::string> full_header = {"Form Type", "Fee Rate", "Validity Date", "Fee / Interest", "Fee Type"};

// The test's settings, download and boxes.
struct frt_state_s {
  // The key "FRT" holds the path of the local table. Erasing it gives the state of a user who has
  // never had one.
  std::map<std::string, std::string> settings;
  std::string server_copy;  // what the download gives; empty: the download fails
  int downloads = 0;
  std::vector<int> box_ids;
  std::vector<std::string> box_texts;
  int answer = mb::IDNO;
  std::string asked_log;
};
frt_state_s* frt_state = nullptr;

// A missing key gives an empty string and still returns 0, so the caller sees "not set" and not a
// failure. Longer values are cut to the buffer.
int frt_test_get(const char* key, char* buffer, size_t size) {
  auto found = frt_state->settings.find(key);
  std::snprintf(buffer, size, "%s", found == frt_state->settings.end() ? "" : found->second.c_str());
  return 0;
}
int frt_test_put(const char* key, const char* value) {
  frt_state->settings[key] = value;
  return 0;
}
// Stands in for the download. An empty server_copy means failure: it shows the box, writes nothing
// and returns an error. Otherwise the copy is written to the path given, or to the default place
// when the path is null.
int frt_test_download(const char* path) {
  ++frt_state->downloads;
  if (frt_state->server_copy.empty()) {
    // What the session manager shows when the site cannot be reached.
    mb::ok(edgar_strings::instance(), 6145, "Fee Rate Table", "127.0.0.1", "The server could not be reached");
    return ERROR_REMOTE | 12029;
  }
  test_files::write_file(path ? std::string(path) : fee_calculator::get_default_table_path(), frt_state->server_copy);
  return 0;
}
int frt_test_mode() { return 0; }
// Filled by position: download, mode, get, put. The two settings functions have different
// signatures, but the order still has to follow the struct.
const qvxedgar_access_s frt_test_access = {frt_test_download, frt_test_mode, frt_test_get, frt_test_put};

// Records each box and answers OK at once, so no test waits for a user and each can check which
// message appeared, and how often.
int frt_capture_box(mb::mb_control_s* box) {
  frt_state->box_ids.push_back(box->string_id);
  frt_state->box_texts.push_back(box->text);
  return mb::IDOK;
}
// Stands in for the question whether to replace the table. It keeps the text of the differences,
// so an empty asked_log after a check means that the question was not put. An empty pool is
// handled first, since it has no string to point at.
int frt_answer(class log* differences) {
  xStringPool text("test");
  differences->export_log_text(&text);
  frt_state->asked_log = text.get_pool_size() > 0 ? text.get_string_pointer(0) : "";
  return frt_state->answer;
}

class FeeCalculator : public ::testing::Test {
 protected:
  void SetUp() override {
    // Rates are stored in the records of the shared forms library, so it is loaded anew to rid it
    // of what an earlier test put there.
    ASSERT_EQ(qvxedgar_man::instance().load_forms_library(EDGAR_FORMS_FILE), 0);
    platform::ui_set_quiet(true);
    saved_flags = support::app()->flags;
    // The flags were saved just above because this changes them for the whole program; TearDown
    // puts them back.
    support::app()->flags &= ~mb::FLAG_CONSOLE;
    frt_state = &state;
    mb::set_dialog_runner(frt_capture_box);
    qvxedgar_access::set(&frt_test_access);
    fee_calculator::set_update_question(frt_answer);
    folder = fs::path(::testing::TempDir()) /
             ("frt_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    table = (folder / "VerivAravorAreVideDarav.htm").string();
    state.settings["FRT"] = table;
    // Comes last, once the settings are in place, and makes the first load_table() of the test
    // really read the file.
    fee_calculator::unload_table();
  }
  void TearDown() override {
    fee_calculator::unload_table();
    fee_calculator::set_update_question(nullptr);
    qvxedgar_access::set(nullptr);
    mb::set_dialog_runner(nullptr);
    support::app()->flags = saved_flags;
    platform::ui_set_quiet(false);
    frt_state = nullptr;
    qvxedgar_man::instance().load_forms_library(EDGAR_FORMS_FILE);
  }
  // Gives the library's own record, not a copy, so a value read through it shows the latest load.
  // The tests fetch it anew after each load.
  const edgar_form_s& form(const char* name) {
    qvxedgar_man& man = qvxedgar_man::instance();
    return *man.get_form(man.lookup_form_type(name));
  }
  // Writes the text as the local table and reads it. The unload in between is needed because
  // load_table() returns at once while a table counts as loaded.
  int load(const std::string& text) {
    test_files::write_file(table, text);
    fee_calculator::unload_table();
    return fee_calculator::load_table();
  }
  frt_state_s state;
  fs::path folder;
  std::string table;
  uint64_t saved_flags = 0;
};

TEST_F(FeeCalculator, HtmlRatesAreScaledByTheirSize) {
  // Small rates are fractions and are stored times 100: 0.0001102 becomes 0.01102, and interest of
  // 0.05 becomes 5. Rates already in percent, 0.01102 and 5, stay as they are. Kind numbers seen
  // here are 1 for Offering, 3 for transactional and 4 for Proceeds; an unknown kind gets 5, and
  // 255 means none.
  struct Case {
    const char* form;
    const char* rate;
    const char* which;
    const char* kind;
    float fee_rate;
    int fee_type;
    float interest_rate;
  } cases[] = {
      {"S-1", "0.0001102", "Fee", "Offering", 0.01102f, 1, 0},
      {"S-3", "0.01102", "Fee", "Offering", 0.01102f, 1, 0},
      {"SC TO-T", "0.0001102", "Fee", "transactional", 0.01102f, 3, 0},
      {"24F-2NT", "0.05", "Interest", "Proceeds", 0, 4, 5},    // kind taken over by the interest row
      {"S-4", "5", "Interest", "Offering", 0, 1, 5},
      {"S-8", "0.0001102", "Fee", "Surcharge", 0.01102f, 5, 0},  // a kind the library does not know
      {"S-11", "0.0001102", "Other", "Offering", 0, 255, 0},    // neither fee nor interest
  };
  std::vector<std::vector<std::string>> rows;
  for (const Case& c : cases) rows.push_back({c.form, c.rate, "10/01/2024", c.which, c.kind});
  ASSERT_EQ(load(fee_page(full_header, rows)), 0);
  EXPECT_EQ(fee_calculator::bLoaded, 1);
  for (const Case& c : cases) {
    const edgar_form_s& record = form(c.form);
    EXPECT_FLOAT_EQ(record.fee_rate, c.fee_rate) << c.form;
    EXPECT_EQ(record.fee_type, c.fee_type) << c.form;
    EXPECT_FLOAT_EQ(record.interest_rate, c.interest_rate) << c.form;
    // The date is stored beside the rate it belongs to, so fee and interest each have their own
    // and only the one that was set is checked.
    if (c.fee_rate != 0) EXPECT_STREQ(record.fee_validity, "10/01/2024") << c.form;
    if (c.interest_rate != 0) EXPECT_STREQ(record.interest_validity, "10/01/2024") << c.form;
  }
  EXPECT_TRUE(state.box_ids.empty());
}

TEST_F(FeeCalculator, HeaderNamesMissingValidityAndUnknownForms) {
  // The one-word header names, in another order, without a validity column.
  const std::string page = fee_page({"feetype", "FEERATE", "Fee /Interest", "FormType"},
                                    {{"Offering", "0.0001102", "Fee", "S-1"},
                                     {"Offering", "0.0001102", "Fee", "NO SUCH FORM"},
                                     {"Offering", "0.05", "Interest", "S-1"}});
  // Columns are found by name, whatever their order, letter case or blanks. The row for a form the
  // library does not know is passed over without failing the load.
  ASSERT_EQ(load(page), 0);
  EXPECT_STREQ(form("S-1").fee_validity, "Unknown");
  EXPECT_STREQ(form("S-1").interest_validity, "Unknown");
  EXPECT_FLOAT_EQ(form("S-1").interest_rate, 5);
}

TEST_F(FeeCalculator, TextFormTakesTheKindsCurrentRate) {
  // A line with a name, key, rate and date sets a current rate; a line "number|form" gives that
  // form a rate. "2|S-1" gets the flat 250, "1|S-3" the offering rate 0.01102. The 9 of S-4
  // matches no kind, so the 0.01102 used just before stays. The interest line names its form
  // itself.
  const std::string text =
      "# fee rates\r\n"
      "\r\n"
      "Flat fee|FLAT|250|03/01/2025|\r\n"
      "Offering|offering|0.01102|10/01/2024|\r\n"
      "Interest on 24F-2NT|24F-2NT|4.5|01/01/2025|\r\n"
      "2|S-1\r\n"
      "1|S-3\r\n"
      "9|S-4\r\n"  // another kind number: the rate of the line before
      "2|NO SUCH FORM\r\n"
      "#2|S-8\r\n";
  ASSERT_EQ(load(text), 0);
  // Nothing is scaled in this form of the table: 250 is a flat amount and must not be taken for a
  // percentage.
  EXPECT_FLOAT_EQ(form("S-1").fee_rate, 250);
  EXPECT_EQ(form("S-1").fee_type, 2);
  EXPECT_STREQ(form("S-1").fee_validity, "03/01/2025");
  EXPECT_FLOAT_EQ(form("S-3").fee_rate, 0.01102f);  // taken as written
  EXPECT_EQ(form("S-3").fee_type, 1);
  EXPECT_FLOAT_EQ(form("S-4").fee_rate, 0.01102f);
  EXPECT_EQ(form("S-4").fee_type, 9);
  EXPECT_STREQ(form("S-4").fee_validity, "10/01/2024");
  EXPECT_FLOAT_EQ(form("24F-2NT").interest_rate, 4.5f);
  EXPECT_STREQ(form("24F-2NT").interest_validity, "01/01/2025");
  // The line for S-8 begins with "#" and is a comment, so the form keeps 255, the mark for no
  // kind.
  EXPECT_EQ(form("S-8").fee_type, 255);
}

// The sample tables in the two forms hold the same rates: read, the
// library's records agree field by field, the HTML's rates scaled as
// stored and the text form's taken as written.
TEST_F(FeeCalculator, SampleTablesInBothFormsAgree) {
  struct sample_row_s {
    const char* form;
    float fee_rate;
    int fee_type;
    const char* fee_validity;
    float interest_rate;
  };
  // One list serves both samples, with rates as the library stores them. An interest rate of 0
  // means that the form has none, and its interest date must then be empty.
  const sample_row_s expected[] = {
      {"S-1", 0.01531f, 1, "10/01/2026", 8.75f},    {"S-3", 0.01531f, 1, "10/01/2026", 0},
      {"S-4", 0.01531f, 3, "10/01/2026", 0},        {"SC TO-T", 0.01531f, 3, "10/01/2026", 0},
      {"24F-2NT", 0.01531f, 4, "10/01/2026", 8.75f}, {"F-1", 250, 2, "03/01/2026", 0},
  };
  for (const char* sample : {"fee_rate_sample.htm", "fee_rate_sample.txt"}) {
    SCOPED_TRACE(sample);
    ASSERT_EQ(load(test_files::read_file(fs::path(EDGAR_TEST_DATA) / sample)), 0);
    for (const sample_row_s& row : expected) {
      const edgar_form_s& record = form(row.form);
      EXPECT_FLOAT_EQ(record.fee_rate, row.fee_rate) << row.form;
      EXPECT_EQ(record.fee_type, row.fee_type) << row.form;
      EXPECT_STREQ(record.fee_validity, row.fee_validity) << row.form;
      EXPECT_FLOAT_EQ(record.interest_rate, row.interest_rate) << row.form;
      EXPECT_STREQ(record.interest_validity, row.interest_rate != 0 ? "10/01/2026" : "") << row.form;
    }
    // A form the samples do not name keeps no rate.
    EXPECT_EQ(form("S-8").fee_type, 255);
    // Fresh records for the next sample. Otherwise the text form could pass on values the HTML
    // form had left behind.
    qvxedgar_man::instance().load_forms_library(EDGAR_FORMS_FILE);
  }
}

TEST_F(FeeCalculator, SecondLoadReadsNothingUntilUnloaded) {
  ASSERT_EQ(load(fee_page(full_header, {{"S-1", "0.0001102", "1/1/2025", "Fee", "Offering"}})), 0);
  // The file changes behind the loaded table. The next load still returns 0 but keeps 0.01102;
  // only after the unload does the new 0.0002 arrive, stored as 0.02.
  test_files::write_file(table, fee_page(full_header, {{"S-1", "0.0002", "1/1/2026", "Fee", "Offering"}}));
  ASSERT_EQ(fee_calculator::load_table(), 0);
  EXPECT_FLOAT_EQ(form("S-1").fee_rate, 0.01102f);
  fee_calculator::unload_table();
  ASSERT_EQ(fee_calculator::load_table(), 0);
  EXPECT_FLOAT_EQ(form("S-1").fee_rate, 0.02f);
}

TEST_F(FeeCalculator, RefusedTablesLeaveTheLibraryAsItWas) {
  // The four columns that matter come first and 10,000 more follow, while the row has just four
  // cells. The reader must cope with a row far shorter than its header.
  std::string wide = "<table><tr><th>Form Type</th><th>Fee Rate</th><th>Fee / Interest</th><th>Fee Type</th>";
  for (int column = 0; column < 10000; ++column) wide += "<th>c</th>";
  wide += "</tr><tr><td>S-1</td><td>0.0001102</td><td>Fee</td><td>Offering</td></tr></table>";
  struct Case {
    const char* label;
    std::string text;
    int result;
    // Expected after the load. Rates that are words, out of range or empty leave 0 and yet the
    // load succeeds, since bad rows are passed over; a missing column or table refuses the whole
    // file.
    float s1_rate;  // after the load
  } cases[] = {
      {"no fee type column", fee_page({"Form Type", "Fee Rate", "Fee / Interest"}, {{"S-1", "0.0001102", "Fee"}}),
       ERROR_FILE_EXTERNAL, 0},
      {"no table", "<html><body>Service unavailable</body></html>", ERROR_FILE_EXTERNAL, 0},
      {"empty file", "", ERROR_FILE_EXTERNAL, 0},
      {"words and huge rates", fee_page(full_header, {{"S-1", "n/a", "1/1", "Fee", "Offering"},
                                                      {"S-1", "1e308", "1/1", "Fee", "Offering"},
                                                      {"S-1", "", "1/1", "Fee", "Offering"}}),
       0, 0},
      {"10,000 columns", wide, 0, 0.01102f},
  };
  for (const Case& c : cases) {
    state.box_ids.clear();
    state.box_texts.clear();
    EXPECT_EQ(load(c.text), c.result) << c.label;
    EXPECT_FLOAT_EQ(form("S-1").fee_rate, c.s1_rate) << c.label;
    if (c.result < 0) {
      // A refused table does not count as loaded, so the next call tries the file again.
      EXPECT_EQ(fee_calculator::bLoaded, 0) << c.label;
      ASSERT_EQ(state.box_ids.size(), 1u) << c.label;
      EXPECT_EQ(state.box_ids[0], 6155) << c.label;
      EXPECT_NE(state.box_texts[0].find("Could not load fee rate table. Unknown format encountered."),
                std::string::npos)
          << state.box_texts[0];
    }
  }
  // With a buffer the text goes there instead of a box.
  test_files::write_file(table, "<table><tr><td>x</td></tr></table>");
  state.box_ids.clear();
  // Done by hand, as the load() helper passes no buffer. The buffer receives only the reason,
  // without the "Could not load fee rate table." that opens the box.
  fee_calculator::unload_table();
  char error[256] = {};
  EXPECT_EQ(fee_calculator::load_table(error, sizeof error), ERROR_FILE_EXTERNAL);
  EXPECT_STREQ(error, "Unknown format encountered.");
  EXPECT_TRUE(state.box_ids.empty());
}

TEST_F(FeeCalculator, MissingTableIsReportedAsNotOpened) {
  // SetUp empties the folder, so this file cannot exist. The box has the same number as for a
  // refused table, 6155, and only its text tells the two apart.
  state.settings["FRT"] = (folder / "absent.htm").string();
  EXPECT_LT(fee_calculator::load_table(), 0);
  ASSERT_EQ(state.box_ids.size(), 1u);
  EXPECT_EQ(state.box_ids[0], 6155);
  EXPECT_NE(state.box_texts[0].find("Could not open fee rate table."), std::string::npos) << state.box_texts[0];
  EXPECT_EQ(fee_calculator::bLoaded, 0);
}

TEST_F(FeeCalculator, CheckAgainstAnIdenticalCopyChangesNothing) {
  const std::string page = fee_page(full_header, {{"S-1", "0.0001102", "10/01/2024", "Fee", "Offering"}});
  test_files::write_file(table, page);
  state.server_copy = page;
  // The check reads the local table for the comparison and leaves it loaded, which is why the rate
  // is there afterwards without a call of load_table().
  EXPECT_EQ(fee_calculator::check_table(), 0);
  ASSERT_EQ(state.box_ids.size(), 1u);
  EXPECT_EQ(state.box_ids[0], 6156);
  EXPECT_TRUE(state.asked_log.empty());
  EXPECT_EQ(test_files::read_file(table), page);
  EXPECT_EQ(fee_calculator::bLoaded, 1);
  EXPECT_FLOAT_EQ(form("S-1").fee_rate, 0.01102f);
}

TEST_F(FeeCalculator, ChangedRatesAreListedAndReplaceTheCopyOnlyAfterYes) {
  // Between the copies S-1 changes its fee, S-3 disappears, S-4 is new, 24F-2NT changes its
  // interest and S-8 gains some. That is one case for each kind of line in the list of
  // differences.
  const std::string local = fee_page(full_header, {{"S-1", "0.0001102", "10/01/2024", "Fee", "Offering"},
                                                   {"S-3", "0.0001102", "10/01/2024", "Fee", "Offering"},
                                                   {"24F-2NT", "0.05", "10/01/2024", "Interest", "Proceeds"}});
  const std::string server = fee_page(full_header, {{"S-1", "0.0001531", "10/01/2025", "Fee", "Offering"},
                                                    {"S-4", "0.0001102", "10/01/2025", "Fee", "Offering"},
                                                    {"24F-2NT", "0.06", "10/01/2025", "Interest", "Proceeds"},
                                                    {"S-8", "0.07", "10/01/2025", "Interest", "Offering"}});
  test_files::write_file(table, local);
  state.server_copy = server;
  state.answer = mb::IDNO;
  // Answering No is reported as a cancel, although the comparison itself worked.
  EXPECT_EQ(fee_calculator::check_table(), ERROR_CANCEL);
  // Fees are shown per million dollars: 0.0001102 times 1,000,000 is $110.20, and 0.0001531 gives
  // $153.10. Each line is searched for by itself, so their order is not tested.
  for (const char* line : {
           "The current Fee Rate Table does not match the SEC Website",
           "  Form S-1 fee changed:",
           "    OLD: Offering fee $110.20 per $1,000,000.00 valid as of 10/01/2024",
           "    NEW: Offering fee $153.10 per $1,000,000.00 valid as of 10/01/2025",
           "  Form S-3 removed Offering fee",
           "  Form S-4 new fee: Offering fee $110.20 per $1,000,000.00 valid as of 10/01/2025",
           "  Form 24F-2NT interest changed:",
           "    OLD: 5.00% per year as of 10/01/2024",
           "    NEW: 6.00% per year as of 10/01/2025",
           "  Form S-8 added interest: 7.00% per year as of 10/01/2025",
           "Download new Table?",
       })
    EXPECT_NE(state.asked_log.find(line), std::string::npos) << line << "\n" << state.asked_log;
  EXPECT_EQ(test_files::read_file(table), local);
  EXPECT_EQ(fee_calculator::bLoaded, 1);
  // The server's rates were read for the comparison, but after a No the library must hold the
  // local ones again.
  EXPECT_FLOAT_EQ(form("S-1").fee_rate, 0.01102f);

  state.answer = mb::IDYES;
  EXPECT_EQ(fee_calculator::check_table(), 0);
  EXPECT_EQ(test_files::read_file(table), server);
  // After a Yes the new file is in place but not yet read: the old rates are cleared, with 255 and
  // 0 as the empty values, and the next load_table() fetches the new ones.
  EXPECT_EQ(fee_calculator::bLoaded, 0);
  EXPECT_EQ(form("S-1").fee_type, 255);
  EXPECT_FLOAT_EQ(form("24F-2NT").interest_rate, 0);
  // The temporary download is gone.
  char temp[4096] = {};
  file::get_temp_path(temp);
  EXPECT_FALSE(fs::exists(std::string(temp) + "VerivAravorAreVideDarav.htm"));
  ASSERT_EQ(fee_calculator::load_table(), 0);
  EXPECT_FLOAT_EQ(form("S-1").fee_rate, 0.01531f);
}

TEST_F(FeeCalculator, FailedDownloadKeepsTheLocalTable) {
  const std::string local = fee_page(full_header, {{"S-1", "0.0001102", "10/01/2024", "Fee", "Offering"}});
  test_files::write_file(table, local);
  state.server_copy.clear();
  // check_table() returns its own error and not the one the download gave. The box from the
  // download is the last one shown, and the local rates stay usable.
  EXPECT_EQ(fee_calculator::check_table(), ERROR_FILE_EXTERNAL);
  ASSERT_FALSE(state.box_ids.empty());
  EXPECT_EQ(state.box_ids.back(), 6145);
  EXPECT_EQ(test_files::read_file(table), local);
  EXPECT_FLOAT_EQ(form("S-1").fee_rate, 0.01102f);
  // A download that is no fee table is never put in place.
  state.server_copy = "<html>maintenance</html>";
  // Yes is set in advance so that only the check of the format can keep the page out; the local
  // file must survive even a willing user.
  state.answer = mb::IDYES;
  EXPECT_EQ(fee_calculator::check_table(), ERROR_FILE_EXTERNAL);
  EXPECT_EQ(test_files::read_file(table), local);
}

TEST_F(FeeCalculator, FirstCheckWithoutALocationDownloadsToTheDefaultPlace) {
  state.settings.erase("FRT");
  state.server_copy = fee_page(full_header, {{"S-1", "0.0001102", "10/01/2024", "Fee", "Offering"}});
  // Set by hand so that the 0 at the end shows something: the check itself must clear it, so that
  // the fresh table is read on next use.
  fee_calculator::bLoaded = 1;
  EXPECT_EQ(fee_calculator::check_table(), 0);
  // The place of the download is kept in the settings, so later calls find the table there.
  EXPECT_EQ(state.settings["FRT"], fee_calculator::get_default_table_path());
  ASSERT_EQ(state.box_ids.size(), 1u);
  EXPECT_EQ(state.box_ids[0], 6157);
  EXPECT_EQ(fee_calculator::bLoaded, 0);
  // Cleared here because SetUp empties only the test's own folder, and a table left at the default
  // place could be met by a later run.
  fs::remove(fee_calculator::get_default_table_path());
}

}  // namespace
