// The "Review" script group run by scripts on the engine: the merged
// comparison of two files with its options and failures, the functions that
// are not supported, handles of another kind, "NormalizeRevisionCode", the
// engine's parameter errors, the start-up's record check and the object kind.
#include "FrameWork/Support/script/script.h"  // first: its log class before the C headers
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FrameWork/Review/diff/html_diff.h"
#include "FrameWork/Review/module/review.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/script_names.h"
#include "FrameWork/Support/script/tests/group_names.h"
#include "FrameWork/Support/script/tests/script_host.h"
#include "Platform/user_interface.h"

namespace {

namespace fs = std::filesystem;

using script_testing::script_run;

// A script run whose result and error log are kept, for the calls that the
// engine refuses.
script_run run_keeping_errors(const std::string& source) {
  return script_testing::run_keeping_errors(source, "CommandLine", "/tmp/review_script_test.cx");
}

// Binary mode keeps CR LF pairs as they are on disk, which the expected results spell out. A file
// that cannot be opened gives an empty string, so a missing result shows up as a mismatch.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The stream is a temporary that closes at the end of the statement, so the text is on disk before
// a script reads the file.
void write_file(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Fixture for tests that run script text. Each test gets its own folder, named from the process id
// and the test name, so runs side by side do not touch each other's files.
class ReviewScripts : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui_set_quiet(true);
    // A static local: the record is handed over once per process, by the first test of the
    // fixture, and later tests check the kept result again.
    static const int started = review::set_app_data(support::app());
    ASSERT_EQ(started, 0);
    folder = fs::temp_directory_path() / ("review_script_" + std::to_string(::getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that ended before TearDown may have left a folder of the same name, and an old
    // result.htm in it would mislead the checks that no result exists.
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  // The path is pasted into script string literals without escaping, so names passed here must
  // hold no quote or backslash.
  std::string path(const char* name) const { return (folder / name).string(); }
  // main() with the body, printing through printf.
  static std::string run_main(const std::string& body) {
    // The variables r, h and s are declared for each body, so a test writes only its own
    // statements and must not declare these names again.
    return script_testing::run_script("int main() {\n  int r;\n  handle h;\n  string s;\n" + body + "  return 0;\n}\n");
  }
  // `arguments` is empty or starts with its own comma, since it goes straight after the third
  // path: ", 0, 0, 1" makes a call with six arguments. The check is an EXPECT because ASSERT
  // macros need a function that returns void.
  std::string merged(const std::string& arguments) {
    const std::string printed = run_main("  r = CompareHTMLCreateMerged(\"" + path("base.htm") + "\", \"" +
                                         path("revised.htm") + "\", \"" + path("result.htm") + "\"" + arguments +
                                         ");\n  printf(\"%08X %08X\", r, GetLastError());\n");
    EXPECT_EQ(printed, "00000000 00000000") << arguments;
    return read_file(path("result.htm"));
  }
  fs::path folder;
};

// The rows switch on one option at a time. Going by the results, the first option marks case, the
// third marks tags by name, the fourth marks "&amp;" against "&#38;", and the fifth marks tags
// with their attributes. Where a difference is not marked, the text of the base file is the one
// written.
TEST_F(ReviewScripts, CreateMergedByTheOptions) {
  // Case, white space, an entity, bold and an attribute differ.
  const std::string base = "<P CLASS=\"a\">One <B>two</B> &amp; three</P>";
  // The double space and the CR LF stand where the base has single spaces. The second option is 0
  // or left out in each row, so no expected result marks them.
  const std::string revised = "<P CLASS=\"b\">one two  &#38;\r\nthree</P>";
  write_file(path("base.htm"), base);
  write_file(path("revised.htm"), revised);
  struct row {
    const char* arguments;  // after the three paths
    const char* expected;   // the result file, CR LF ended
  };
  const row rows[] = {
      {"", "<P CLASS=\"a\">One <B>two</B> &amp; three</P>\r\n"},
      {", 0, 0, 0, 0, 0", "<P CLASS=\"a\">One <B>two</B> &amp; three</P>\r\n"},
      {", 1", "<P CLASS=\"a\"><DEL>One</DEL><INS>one</INS> <B>two</B> &amp; three</P>\r\n"},
      {", 0, 0, 0, 1",
       "<P CLASS=\"a\">One <B>two</B> <DEL>&amp;</DEL><INS>&#38;</INS> three</P>\r\n"},
      {", 0, 0, 1",
       "<P CLASS=\"a\">One <DEL><B></DEL>two<DEL></B></DEL> &amp; three</P>\r\n"},
      // Compare tags with compare style set too: as compare tags alone.
      {", 0, 0, 1, 0, 1",
       "<DEL><P CLASS=\"a\"></DEL><INS><P CLASS=\"b\"></INS>One <DEL><B></DEL>two<DEL></B></DEL> &amp; three</P>\r\n"},
      {", 0, 0, 0, 0, 1",
       "<DEL><P CLASS=\"a\"></DEL><INS><P CLASS=\"b\"></INS>One <DEL><B></DEL>two<DEL></B></DEL> &amp; three</P>\r\n"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.arguments);
    EXPECT_EQ(merged(r.arguments), r.expected);
  }
  // Seven comparisons have run by now, and none may have changed its inputs.
  EXPECT_EQ(read_file(path("base.htm")), base);
  EXPECT_EQ(read_file(path("revised.htm")), revised);
}

// A failure must reach the script twice with the same code, as the return value and through
// GetLastError, and must leave no result file.
TEST_F(ReviewScripts, CreateMergedFailuresAreTheResultAndTheLastError) {
  write_file(path("base.htm"), "<P>a</P>");
  write_file(path("revised.htm"), "<P>b</P>");
  struct row {
    const char* name;
    std::string base, revised, result;
    int expected;  // 0: any error
  };
  // The last row names the revised file through a "." folder: the two strings differ but the file
  // is the same, so comparing the path texts alone would not catch it.
  const row rows[] = {
      {"no base file", path("missing.htm"), path("revised.htm"), path("result.htm"), 0},
      {"no revised file", path("base.htm"), path("missing.htm"), path("result.htm"), 0},
      {"result in a missing folder", path("base.htm"), path("revised.htm"), path("none/result.htm"), 0},
      {"result is the base", path("base.htm"), path("revised.htm"), path("base.htm"), ERROR_PARAMETER},
      {"result is the revised file by another name", path("base.htm"), path("revised.htm"),
       (folder / "." / "revised.htm").string(), ERROR_PARAMETER},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::string printed = run_main("  r = CompareHTMLCreateMerged(\"" + r.base + "\", \"" + r.revised +
                                         "\", \"" + r.result + "\");\n  printf(\"%08X %08X\", r, GetLastError());\n");
    unsigned result = 0, last = 0;
    ASSERT_EQ(std::sscanf(printed.c_str(), "%X %X", &result, &last), 2) << printed;
    EXPECT_EQ(result, last);
    // Error codes are negative ints; read back as unsigned they are at least 0x80000000. This also
    // fails a row with expected 0 if the call succeeds.
    EXPECT_GE(result, 0x80000000u);
    if (r.expected != 0) {
      EXPECT_EQ(result, static_cast<unsigned>(r.expected));
    }
    EXPECT_FALSE(fs::exists(path("result.htm")));
  }
  // In the last two rows the result is one of the inputs. Finding both texts whole shows that the
  // call was refused before the file was opened for writing.
  EXPECT_EQ(read_file(path("base.htm")), "<P>a</P>");
  EXPECT_EQ(read_file(path("revised.htm")), "<P>b</P>");
}

// The first function answers 86000000 and leaves the last error at 0. The other two are given a
// pool's handle, valid but of another kind, and fail with 85000006 in both places.
TEST_F(ReviewScripts, DifferenceFunctionsAreNotSupported) {
  // The first call stays ahead of the failing handle calls, so that the last error printed with it
  // is not one of theirs.
  const std::string printed = run_main(
      "  r = CompareHTMLGetFirstDifference(\"a.htm\", \"b.htm\", 1, 1, 1, 1, 1);\n"
      "  printf(\"first %08X %08X\\n\", r, GetLastError());\n"
      "  h = PoolCreate();\n"
      "  r = CompareHTMLGetNextDifference(h);\n  printf(\"next %08X %08X\\n\", r, GetLastError());\n"
      "  r = CompareHTMLGetDifferenceProperties(h);\n  printf(\"properties %08X %08X\\n\", r, GetLastError());\n"
      "  r = CompareHTMLGetNextDifference(0);\n  printf(\"null %08X\\n\", r);\n");
  EXPECT_EQ(printed,
            "first 86000000 00000000\n"
            "next 85000006 85000006\n"
            "properties 85000006 85000006\n"
            "null 85000006\n");
}

TEST_F(ReviewScripts, NormalizeRevisionCode) {
  struct row {
    const char* text;
    const char* expected;
  };
  // The doubled backslashes leave the escapes for the script engine to read, so the script's
  // string holds a real CR LF, which comes back as one space. In the deletion row the R element
  // stands where "b " was, its trailing space included.
  const row rows[] = {
      {"<P>plain text</P>", "<P>plain text</P>"},
      {"<P>one\\r\\ntwo</P>", "<P>one two</P>"},
      {"<P>a <INS>b</INS> c</P>", "<P>a <R>b</R> c</P>"},
      {"<P>a <DEL>b </DEL>c</P>", "<P>a <R></R>c</P>"},
      {"", ""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.text);
    // The brackets make an empty result visible: the last row must print "[] 00000000".
    EXPECT_EQ(run_main(std::string("  s = NormalizeRevisionCode(\"") + r.text +
                       "\");\n  printf(\"[%s] %08X\", s, GetLastError());\n"),
              std::string("[") + r.expected + "] 00000000");
  }
}

// A call with wrong parameters must end the script, not just return an error, so "went on" may not
// be printed. The rows cover a parameter left out, one of the wrong type and one too many; the log
// counts parameters from 1.
TEST_F(ReviewScripts, ParameterErrorsEndTheCall) {
  const char* const extra = "Unexpected extra parameter not allowed";
  struct row {
    const char* call;
    const char* logged;
  } rows[] = {
      {"CompareHTMLCreateMerged(\"a\", \"b\")", "Parameter 3"},
      {"CompareHTMLCreateMerged(\"a\", \"b\", \"c\", 0, 0, 0, 0, 0, 0)", extra},
      {"CompareHTMLCreateMerged(\"a\", \"b\", \"c\", \"x\")", "Parameter 4"},
      {"CompareHTMLGetFirstDifference(\"a\")", "Parameter 2"},
      {"CompareHTMLGetFirstDifference(\"a\", \"b\", 0, 0, 0, 0, 0, 0)", extra},
      {"CompareHTMLGetNextDifference()", "Parameter 1"},
      {"CompareHTMLGetDifferenceProperties(0, 0)", extra},
      {"NormalizeRevisionCode()", "Parameter 1"},
      {"NormalizeRevisionCode(\"a\", \"b\")", extra},
  };
  for (const row& r : rows) {
    // The longest accepted call of CompareHTMLCreateMerged has three paths and five options, so
    // its row with nine arguments is one over the limit.
    const script_run run =
        run_keeping_errors(std::string("int main() {\n  ") + r.call + ";\n  printf(\"went on\\n\");\n  return 0;\n}\n");
    EXPECT_NE(run.result, 0) << r.call;
    EXPECT_EQ(run.printed.find("went on"), std::string::npos) << r.call;
    EXPECT_NE(run.log.find(r.logged), std::string::npos) << r.call << "\n" << run.log;
  }
}

TEST(ReviewStartUp, ARecordOfTheWrongSizeIsRefused) {
  platform::ui_set_quiet(true);
  // A copy, so the shared record stays intact for other tests. Only the size differs, one byte
  // short, so the refusal comes from the size check.
  dll_control_s wrong = *support::app();
  wrong.cs_size = 84624 - 1;
  EXPECT_EQ(review::set_app_data(&wrong), ERROR_PARAMETER);
}

TEST(ReviewObjects, DescribedFoundAndReleased) {
  char text[64] = "x";
  EXPECT_EQ(review::script_get_object_description(nullptr, review::HTML_DIFF_OBJECT, text), 0);
  EXPECT_STREQ(text, "HTML Diff Object");
  // An unknown kind is no error: the call still returns 0 but must clear the text left by the call
  // before.
  EXPECT_EQ(review::script_get_object_description(nullptr, 0x59000002, text), 0);
  EXPECT_STREQ(text, "");

  script owner;
  auto* diff = new html_diff;
  ASSERT_EQ(owner.register_object(diff, review::HTML_DIFF_OBJECT, 0, 0), 0);
  // A plain int registered under another kind: the lookup has to go by the registered kind,
  // because this pointer must never be used as an html_diff.
  int other_object = 0;
  ASSERT_EQ(owner.register_object(&other_object, 0x59000002, 0, 1), 0);
  EXPECT_EQ(review::script_find_hdiff_object(&owner, diff), diff);
  EXPECT_EQ(review::script_find_hdiff_object(&owner, &other_object), nullptr);
  EXPECT_EQ(review::script_find_hdiff_object(&owner, nullptr), nullptr);
  sl_dll_session_s session{&owner, {}};
  // The release takes the object's index in the handle table, not its pointer.
  const int index = owner.find_object_index(diff);
  ASSERT_GE(index, 0);
  EXPECT_EQ(review::script_object_release(&session, index), 0);
  // The entry stays in the table after the release; only its object pointer is cleared.
  EXPECT_EQ(owner.handles.table.at(index)->object, nullptr);
  // Another kind is left alone.
  const int other = owner.find_object_index(&other_object);
  EXPECT_EQ(review::script_object_release(&session, other), 0);
  EXPECT_EQ(owner.handles.table.at(other)->object, &other_object);
}

// The group hands the name table its names as a compiled image: every row of
// its table, each with its code.
TEST(ReviewScriptNames, TheRegisteredNamesAreTheTablesRows) {
  review::script_register();
  const auto names = group_names::registered(review::GROUP_CODE);
  // Without this, two empty lists would pass the comparison below.
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names, group_names::listed(review::function_table()));
}

}  // namespace
