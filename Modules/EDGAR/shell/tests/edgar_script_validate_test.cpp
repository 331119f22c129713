// The EDGARValidate script functions through a script host with the full
// table: data types with their checks, the question of a reported error,
// the types that pass everything and the unknown one, dates, numbers, file
// names (strict and relaxed) and addresses with the last error each leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/script/tests/script_host.h"
#include "Modules/EDGAR/shell/edgar_script.h"
#include "Modules/EDGAR/shell/module_control.h"

namespace {

// The dialog runner is a plain function with no fixture to reach, so what it records and what it
// answers live at namespace scope.
std::vector<std::string> validate_boxes;
// SetUp does not reset this, so a test that changes it has to put IDYES back.
int validate_box_answer = mb::IDYES;
// Takes the place of a shown message box: it keeps the text and returns the chosen button at once,
// so scripts run without a user.
int validate_box_runner(mb::mb_control_s* box) {
  validate_boxes.push_back(box->text);
  return validate_box_answer;
}

// Runs one validation call per script and reduces it to a line of text. The application flags and
// the dialog runner are process-wide, so each test sets them up and hands them back.
class edgar_script_validate_test : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    qvxedgar_script::script_register();
    qvxedgar_shell::register_validate_script_handlers();
  }
  void SetUp() override {
    saved_flags = support::app()->flags;
    // Six flag bits are cleared so that a test does not depend on what the process had set. The
    // mask is complemented as a 64-bit value, which leaves the upper half of the flags alone.
    support::app()->flags &= ~uint64_t{0x1 | 0x2 | 0x8 | 0x80 | 0x100 | 0x200};
    validate_boxes.clear();
    mb::set_dialog_runner(&validate_box_runner);
  }
  void TearDown() override {
    // Taking the runner off keeps later code in the process from adding to this list.
    mb::set_dialog_runner(nullptr);
    support::app()->flags = saved_flags;
  }
  // One call's code, last error and last error message as "code error 'message'".
  static std::string verdict(const std::string& call) {
    // The last error is set to 5 first, so a printed 00000000 proves that the call cleared it.
    // Code and message are fetched into variables straight after the call, before the print can
    // disturb them. The two codes with their space fill the first 17 characters, which is what the
    // substr(0, 17) checks compare.
    return script_testing::run_script("int main() {\nint r, e;\nstring m;\nSetLastError(5);\nr = " + call +
                                      ";\ne = GetLastError();\nm = GetLastErrorMessage();\n"
                                      "ConsolePrint(\"%08X %08X '%s'\", r, e, m);\nreturn 0;\n}\n");
  }
  uint64_t saved_flags = 0;
};

TEST_F(edgar_script_validate_test, DataTypesPickTheirChecks) {
  // An omitted field name and an empty one both give "field" in the message. The class id fails on
  // length: "C00001234" has eight digits after the letter, while the series id above it has nine.
  const struct {
    const char* call;
    const char* printed;
  } cases[] = {
      {"EDGARValidateValue(\"0001234567\", EVV_CIK)", "00000000 00000000 ''"},
      {"EDGARValidateValue(\"12a4\", EVV_CIK)",
       "84000000 84000000 'Value for \"field\" is invalid. \"field\" must contain only digits.'"},
      {"EDGARValidateValue(\"12a4\", EVV_CIK, \"Filer CIK\")",
       "84000000 84000000 'Value for \"Filer CIK\" is invalid. \"Filer CIK\" must contain only digits.'"},
      {"EDGARValidateValue(\"12a4\", EVV_CIK, \"\")",
       "84000000 84000000 'Value for \"field\" is invalid. \"field\" must contain only digits.'"},
      // The two integer types pass anything, also what is no number.
      {"EDGARValidateValue(\"not a number\", EVV_INTEGER_TYPE_2)", "00000000 00000000 ''"},
      {"EDGARValidateValue(\"x\", EVV_INTEGER_TYPE_8)", "00000000 00000000 ''"},
      {"EDGARValidateValue(\"1\", 0x0A)", "86000000 86000000 'Unknown data type'"},
      {"EDGARValidateValue(\"1\", 0x10000044)", "86000000 86000000 'Unknown data type'"},
      {"EDGARValidateValue(\"S000012345\", EVV_SERIES_ID)", "00000000 00000000 ''"},
      {"EDGARValidateValue(\"C00001234\", EVV_CLASS_ID)", "84000000 84000000 'Value for \"field\" is invalid. \"field\" must start with 'C' and then have nine digits.'"},
      {"EDGARValidateValue(\"2027\", EVV_NS_DATE_YYYY)", "00000000 00000000 ''"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    EXPECT_EQ(verdict(c.call), c.printed);
  }
  // This covers the 0x10000044 row too: its high bit is the one that brings up a box in the next
  // test, yet an unknown type is refused without asking.
  EXPECT_TRUE(validate_boxes.empty()) << "quiet checks ask nothing";
}

TEST_F(edgar_script_validate_test, AReportedErrorAsksWhetherToGoOn) {
  validate_box_answer = mb::IDYES;
  // Answering yes turns the failure into a success: the code is 0 and both the last error and its
  // message are empty.
  EXPECT_EQ(verdict("EDGARValidateValue(\"12a4\", EVV_CIK | EVV_REPORT_ERROR)"), "00000000 00000000 ''");
  ASSERT_EQ(validate_boxes.size(), 1u);
  EXPECT_NE(validate_boxes[0].find("must contain only digits. Continue with invalid data?"), std::string::npos)
      << validate_boxes[0];
  validate_box_answer = mb::IDNO;
  // The number is the same request as the two named constants above. Answering no leaves the
  // failure in place, in the result and in the last error.
  EXPECT_EQ(verdict("EDGARValidateValue(\"12a4\", 0x10000004)").substr(0, 17), "84000000 84000000");
  // The list is cleared in SetUp and not between calls, so it holds one box from each of the two.
  EXPECT_EQ(validate_boxes.size(), 2u);
  validate_box_answer = mb::IDYES;
}

TEST_F(edgar_script_validate_test, DatesAndNumbers) {
  // The two numbers after the value are its limits for whole and fractional digits, so "123.45"
  // just fits 3 and 2. In the failing list "1234" is one whole digit over, "1.234" one fractional
  // digit over, and "12" falls short once all three digits are forced.
  const struct {
    const char* call;
    const char* printed;
  } cases[] = {
      {"EDGARValidateDate(\"1-2-2027\")", "00000000 00000000 ''"},
      {"EDGARValidateDate(\"01-02-2027\", 0, \"10-K\")", "00000000 00000000 ''"},
      {"EDGARValidateNumber(\"123.45\", 3, 2)", "00000000 00000000 ''"},
      {"EDGARValidateNumber(\"-12\", 3, 0, EDGAR_NUM_ALLOWSIGN)", "00000000 00000000 ''"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    EXPECT_EQ(verdict(c.call), c.printed);
  }
  const struct {
    const char* call;
    const char* reason;
  } failing[] = {
      {"EDGARValidateDate(\"2027-01-02\")", "\"Name\""},
      {"EDGARValidateNumber(\"1234\", 3, 0)", "Field is too large (3 max)."},
      {"EDGARValidateNumber(\"1.234\", 3, 2)", "Too many fractional digits (2 max)."},
      {"EDGARValidateNumber(\"12\", 3, 0, EDGAR_NUM_FORCEALLWD)", "Must have exactly 3 whole digits."},
  };
  for (const auto& c : failing) {
    SCOPED_TRACE(c.call);
    const std::string out = verdict(c.call);
    // A failure code has its top bit set, so its first hex digit is 8; the rest of the code is
    // left open here.
    EXPECT_EQ(out.substr(0, 1), "8") << out;
    EXPECT_NE(out.find(c.reason), std::string::npos) << out;
  }
}

TEST_F(edgar_script_validate_test, FileNamesStrictAndRelaxed) {
  // A second parameter of 1 selects the relaxed rules: "Exhibit_1.htm" fails without it and passes
  // with it. Relaxed still refuses a leading underscore and the .exe ending. In the backslash row
  // the text is unescaped twice, by C++ and by the script, so the function sees single
  // backslashes, which also separate folders.
  const struct {
    const char* call;
    bool passes;
  } cases[] = {
      {"EDGARValidateFilename(\"exhibit-1.htm\")", true},
      {"EDGARValidateFilename(\"Exhibit_1.htm\")", false},
      {"EDGARValidateFilename(\"Exhibit_1.htm\", 1)", true},
      // Only the last part of a path is checked.
      {"EDGARValidateFilename(\"/Some Folder/With Spaces/exhibit1.htm\")", true},
      {"EDGARValidateFilename(\"C:\\\\Filings\\\\Exhibit_1.htm\", 1)", true},
      {"EDGARValidateFilename(\"/tmp/a.b.c.htm\")", false},
      {"EDGARValidateFilename(\"/tmp/_lead.htm\", 1)", false},
      {"EDGARValidateFilename(\"/tmp/report.exe\", 1)", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    const std::string out = verdict(c.call);
    if (c.passes) {
      EXPECT_EQ(out, "00000000 00000000 ''");
    } else {
      EXPECT_EQ(out.substr(0, 17), "84000000 84000000") << out;
      // With an empty message the line is 20 characters long: 17 for the codes, a space and two
      // quotes. More than 21 therefore means a message of at least two characters.
      EXPECT_GT(out.size(), 21u) << "a reason is given: " << out;
    }
  }
}

TEST_F(edgar_script_validate_test, AddressesAndTheLastErrorTheyLeave) {
  EXPECT_EQ(verdict("EDGARValidateURL(\"www.sec.gov/index.htm\")"),
            "84000000 84000000 'URL msut have HTTP or HTTPS scheme.'");
  // A passing address leaves no last error (5 before the call).
  EXPECT_EQ(verdict("EDGARValidateURL(\"https://www.sec.gov/Archives/edgar/data/1234567/000123456724000012/d1.htm\")"), "00000000 00000000 ''");
  // Refused or warned about: the code carries the check's level.
  EXPECT_EQ(verdict("EDGARValidateURL(\"https://www.sec.gov/index.htm\")").substr(0, 17), "84000005 84000000");
  const std::string refused = verdict("EDGARValidateURL(\"ftp://example.com/x\")");
  EXPECT_EQ(refused.substr(0, 1), "8") << refused;
  EXPECT_GT(refused.size(), 21u) << refused;
}

TEST_F(edgar_script_validate_test, ParameterErrorsGoToTheEngine) {
  // The calls give either too few parameters or one too many.
  const char* const calls[] = {"EDGARValidateValue(\"1\")", "EDGARValidateValue(\"1\", 4, \"a\", 1)",
                               "EDGARValidateURL(\"http://a\", 1)", "EDGARValidateNumber(\"1\", 1)",
                               "EDGARValidateFilename(\"a.htm\", 0, 0)", "EDGARValidateDate(\"1-1-2027\", 0, \"\", 1)"};
  for (const char* call : calls) {
    SCOPED_TRACE(call);
    // This host call hands back the run's result, printed text and log separately, which a test of
    // a script that ends in an error needs.
    const auto run = script_testing::run_keeping_errors(std::string("int main() {\n") + call +
                                                        ";\nConsolePrint(\"went on\");\nreturn 0;\n}\n");
    EXPECT_NE(run.result, 0);
    EXPECT_EQ(run.printed.find("went on"), std::string::npos);
  }
  // A value over 4,095 characters is refused by the engine, not cut.
  const auto long_value = script_testing::run_keeping_errors(
      "int main() {\nstring s;\nint i;\nfor (i = 0; i < 4096; i++) { s += \"1\"; }\nEDGARValidateValue(s, EVV_CIK);\n"
      "ConsolePrint(\"went on\");\nreturn 0;\n}\n");
  // The loop builds 4,096 digits, one over the limit. Since they are all digits, the content gives
  // the check no cause to fail, and the length is what ends the run.
  EXPECT_NE(long_value.result, 0);
  EXPECT_NE(long_value.log.find("4096"), std::string::npos) << long_value.log;
}

}  // namespace
