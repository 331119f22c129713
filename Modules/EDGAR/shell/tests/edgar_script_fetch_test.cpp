// The EDGARFetch script functions through a script host with the full
// table, against the stand-in public EDGAR site: parameter forms and their
// errors (checked before anything is asked of the site), the owner
// defaults, the lists, tables and clusters, and rows kept after a failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/tests/script_host.h"
#include "Modules/EDGAR/access/tests/ea_public_site.h"
#include "Modules/EDGAR/shell/edgar_script.h"

namespace {

// The fixture runs short scripts against one local site that the suite's tests share, and a test
// reads back two things: the text its script printed and the requests the site logged. SetUp
// points the application's settings name at a file in the site's folder that holds the site's
// hosts section, and empties the request log so that a test sees only its own requests. TearDown
// puts the earlier settings name back.
class edgar_script_fetch_test : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    qvxedgar_script::script_register();
    // Kept when already made, so running the suite's set-up again in one process starts no second
    // site.
    if (!site) site = new ea_public_site();
  }
  void SetUp() override {
    ASSERT_TRUE(site->ready()) << "the public EDGAR stand-in did not start";
    site->trust();
    const std::filesystem::path settings_file = site->folder / "application.ini";
    // The name is copied before the next line overwrites it; TearDown has only this copy to
    // restore from.
    saved_name = support::app()->ini_name;
    support::set_record_text(support::app()->ini_name, settings_file.string());
    // The unnamed stream closes at the end of this statement, so the settings are on disk before
    // any script runs.
    std::ofstream(settings_file, std::ios::binary) << site->hosts_section();
    site->clear_requests();
  }
  void TearDown() override { support::set_record_text(support::app()->ini_name, saved_name); }
  static std::string run(const std::string& body) {
    // The body is put after these declarations, so it can use t for a table, l for a list, m for a
    // text and e for an error code, and must not declare them again.
    return script_testing::run_script("int main() {\nstring t[][], l[], m;\ndword e;\n" + body + "\nreturn 0;\n}\n");
  }

  static ea_public_site* site;
  std::string saved_name;
};

ea_public_site* edgar_script_fetch_test::site = nullptr;

TEST_F(edgar_script_fetch_test, ParameterFormsAreCheckedBeforeAnyRequest) {
  // Refused CIKs (letters, empty, negative, too many digits) expect 84000001 and refused dates
  // expect 84000003, so the last digit tells which kind of parameter was turned down.
  const struct {
    const char* call;
    const char* printed;
  } cases[] = {
      {"t = EDGARFetchFilingsByCIK(\"12ab\")", "0 84000001"},
      {"t = EDGARFetchFilingsByCIK(\"\")", "0 84000001"},
      {"t = EDGARFetchFilingsByCIK(-5)", "0 84000001"},
      {"t = EDGARFetchFilingsByCIK(1445305, 0, 5, \"2020-01-01\")", "0 84000003"},
      {"t = EDGARFetchFilingsByFileNumber(\"001-36773\", 1, 5, \"2020010\")", "0 84000003"},
      {"l = EDGARFetchArchiveList(\"99999999999999999999999\")", "0 84000001"},
      {"l = EDGARFetchArchiveList(1445305, 0, \"2024-01-01\", \"2024-1-1\")", "0 84000003"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    // The error code goes into e straight after the call, before the printing line calls anything
    // else. The call's first letter picks the variable to measure: a call starting with "t = "
    // prints the depth of t, the others that of l.
    const std::string out = run(std::string(c.call) + ";\ne = GetLastError();\nConsolePrint(\"%d %08X\", ArrayGetAxisDepth(" +
                                (c.call[0] == 't' ? "t" : "l") + "), e);\n");
    EXPECT_EQ(out, c.printed);
  }
  // The log is not cleared inside the loop, so this one check covers all the cases.
  EXPECT_TRUE(site->requests().empty());
}

TEST_F(edgar_script_fetch_test, OwnerFilingsAndTheirDefaults) {
  // The second argument decides when it is given: 0 asks for owner=include and 1 for
  // owner=exclude. Left out, the default depends on the function: a CIK alone includes owner
  // filings, a file number alone excludes them.
  const struct {
    const char* call;
    const char* owner;
  } cases[] = {
      {"EDGARFetchFilingsByCIK(1445305, 0, 5)", "&owner=include"},
      {"EDGARFetchFilingsByCIK(\"1445305\", 0, 5)", "&owner=include"},
      {"EDGARFetchFilingsByCIK(1445305)", "&owner=include"},
      {"EDGARFetchFilingsByCIK(1445305, 1, 5)", "&owner=exclude"},
      {"EDGARFetchFilingsByFileNumber(\"001-36773\")", "&owner=exclude"},
      {"EDGARFetchFilingsByFileNumber(\"001-36773\", 0, 5)", "&owner=include"},
      {"EDGARFetchArchiveList(1445305, 0, 5)", "&owner=include"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    // Without this, asked[0] would still be the first case's request in every later turn.
    site->clear_requests();
    run(std::string("t = ") + c.call + ";");
    const auto asked = site->requests();
    // Has to stop the test, since the next line reads asked[0].
    ASSERT_FALSE(asked.empty());
    EXPECT_NE(asked[0].find(c.owner), std::string::npos) << asked[0];
  }
}

TEST_F(edgar_script_fetch_test, ListsTablesAndClusters) {
  // The third argument may be a number or a date: 3 gives three rows, while the date 2024-12-22
  // ends the same CIK's list after two. The second row has no film number and must print as an
  // empty text.
  const std::string out = run(
      "t = EDGARFetchFilingsByCIK(1445305, 0, 3);\n"
      "e = GetLastError();\n"
      "ConsolePrint(\"%d rows %08X\\n\", ArrayGetAxisDepth(t), e);\n"
      "ConsolePrint(\"%s|%s|%s|%s|%s|%s\\n\", t[0][\"form\"], t[0][\"date\"], t[0][\"file_no\"], t[0][\"film_no\"],"
      " t[0][\"accession\"], t[0][\"uri\"]);\n"
      "ConsolePrint(\"film '%s'\\n\", t[1][\"film_no\"]);\n"
      "t = EDGARFetchFilingsByCIK(1445305, 0, \"2024-12-22\");\n"
      "ConsolePrint(\"stopped: %d rows\\n\", ArrayGetAxisDepth(t));\n"
      "l = EDGARFetchArchiveList(1445305, 0, 2);\n"
      "ConsolePrint(\"%d: %s\\n\", ArrayGetAxisDepth(l), l[1]);\n"
      "l = EDGARFetchFileNumberInfo(\"001-36773\");\n"
      "ConsolePrint(\"%s|%s|%s|%s|%s|%s|%s\\n\", l[\"CompanyName\"], l[\"CIK\"], l[\"FileNumber\"], l[\"SIC\"],"
      " l[\"PhoneNumber\"], l[\"SOI\"], l[\"FYE\"]);\n");
  // List entries are full addresses that carry the site's own port, so the expected text is built
  // at run time; the table's uri column holds a path without a host.
  const std::string archives = "http://127.0.0.1:" + std::to_string(site->http_port) + "/Archives/edgar/data/1445305/";
  // The folder in the uri is the accession number without its dashes: 0001445305-24-000130 becomes
  // 000144530524000130.
  EXPECT_EQ(out,
            "3 rows 00000000\n"
            "10-K|2024-12-27|001-36773|24123456|0001445305-24-000130|"
            "/Archives/edgar/data/1445305/000144530524000130/0001445305-24-000130-index.htm\n"
            "film ''\n"
            "stopped: 2 rows\n"
            "2: " + archives + "000144530524000129/0001445305-24-000129.txt\n"
            "Workiva Inc|0001445305|001-36773|7372|888-275-3125|DE|1231\n");
}

TEST_F(edgar_script_fetch_test, FailuresAndEmptyAnswers) {
  // The last error is set to 0 after the first two calls, so a code left by one cannot pass for
  // the code of the next. Later calls go without the reset because each expects a code different
  // from the one before, or an empty result with a message of its own.
  const std::string out = run(
      "t = EDGARFetchFilingsByCIK(1000002);\ne = GetLastError();\n"
      "ConsolePrint(\"kept %d rows, failed %d\\n\", ArrayGetAxisDepth(t), e != 0);\n"
      "SetLastError(0);\n"
      "l = EDGARFetchArchiveList(1000003);\ne = GetLastError();\n"
      "ConsolePrint(\"kept %d, %08X\\n\", ArrayGetAxisDepth(l), e);\n"
      "SetLastError(0);\n"
      "l = EDGARFetchArchiveList(12);\ne = GetLastError();\n"
      "ConsolePrint(\"no such CIK: %d %08X\\n\", ArrayGetAxisDepth(l), e);\n"
      "t = EDGARFetchFilingsByCIK(1000004);\ne = GetLastError();\nm = GetLastErrorMessage();\n"
      "ConsolePrint(\"none: %d %08X '%s'\\n\", ArrayGetAxisDepth(t), e, m);\n"
      "l = EDGARFetchArchiveList(1000004);\ne = GetLastError();\nm = GetLastErrorMessage();\n"
      "ConsolePrint(\"none: %d %08X '%s'\\n\", ArrayGetAxisDepth(l), e, m);\n"
      "l = EDGARFetchFileNumberInfo(\"999-99999\");\ne = GetLastError();\n"
      "ConsolePrint(\"no company: %d %08X\\n\", ArrayGetAxisDepth(l), e);\n");
  // A failure part of the way keeps the 100 rows already read and still sets an error. An answer
  // with no entries gives 81000000 from both functions, and only the message text tells them
  // apart.
  EXPECT_EQ(out,
            "kept 100 rows, failed 1\n"
            "kept 100, 83000000\n"
            "no such CIK: 0 88000002\n"
            "none: 0 81000000 'No data returned from EDGAR System.'\n"
            "none: 0 81000000 'No matching entries.'\n"
            "no company: 0 88000002\n");
}

TEST_F(edgar_script_fetch_test, SurplusParametersAreScriptErrors) {
  // The last three calls pass six values each, and the first passes a second value to a function
  // called elsewhere with one.
  const char* const calls[] = {
      "l = EDGARFetchFileNumberInfo(\"001-36773\", 1)",
      "t = EDGARFetchFilingsByCIK(1445305, 0, 5, \"\", 0, 1)",
      "t = EDGARFetchFilingsByFileNumber(\"001-36773\", 0, 5, \"\", 0, 1)",
      "l = EDGARFetchArchiveList(1445305, 0, 5, \"\", 0, 1)",
  };
  for (const char* call : calls) {
    SCOPED_TRACE(call);
    const std::string out = run(std::string(call) + ";\nConsolePrint(\"went on\");\n");
    // The printing line follows the call, so its text is missing only if the script stopped at the
    // call.
    EXPECT_EQ(out.find("went on"), std::string::npos);
  }
  EXPECT_TRUE(site->requests().empty());
}

}  // namespace
