// The "Format" script group run by scripts: its parameter checks, the
// property checks of CSSEditProperties, and what a call answers when the
// dialog cannot be shown or is refused.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Format/css/tests/css_page_driver.h"
#include "FrameWork/Format/module/format.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/script/tests/group_names.h"
#include "FrameWork/Support/script/tests/script_host.h"
#include "Platform/user_interface.h"

namespace {

// Flags of the application record the dialog layer reads.
constexpr uint64_t CONSOLE_APPLICATION = 0x2;
constexpr uint64_t NO_DIALOGS = 0x100;

class FormatScripts : public testing::Test {
 protected:
  void SetUp() override {
    static const int started = format::set_app_data(support::app());
    ASSERT_EQ(started, 0);
    // The classes the pages' templates place, which the dialog and graphics
    // libraries register when a program starts them.
    page_driver::register_classes();
    saved_flags = support::app()->flags;
    platform::ui_set_quiet(true);
  }
  void TearDown() override {
    support::app()->flags = saved_flags;
    platform::ui_set_quiet(false);
  }
  // The script's output, and what it reported on stderr.
  std::string run(const std::string& body, std::string* errors = nullptr) {
    testing::internal::CaptureStderr();
    std::string out =
        script_testing::run_script("string list[];\nstring s;\nint main() {\n" + body + "\nreturn 0;\n}\n");
    std::string err = testing::internal::GetCapturedStderr();
    if (errors) *errors = err;
    return out;
  }
  uint64_t saved_flags = 0;
};

TEST_F(FormatScripts, PropertiesAreCheckedInOrder) {
  // The dialog is refused, so that only the checks before it answer.
  support::app()->flags |= NO_DIALOGS;
  struct row {
    const char* list;
    const char* expected;
  } rows[] = {
      {"list[0] = \"red\";", "[] 0xC6000000 Key name required for element 0"},
      {"list[\"color\"] = \"red\"; list[\"width\"] = \"10px\"; list[\"bogus\"] "
       "= \"1\";",
       "[] 0xC6000002 Unknown property name 'bogus'"},
      {"list[\"width\"] = \"wide\";", "[] 0xC6000000 Syntax error in 'width'"},
      {"list[\"color\"] = \"red\";", "[] 0x82000000 ERROR_CANCEL (Operation was Cancelled) 82000000 (0)"},
  };
  for (const row& r : rows) {
    const std::string out = run(std::string(r.list) +
                                "\nstring got[]; got = CSSEditProperties(list);\n"
                                "int e; e = GetLastError(); string m; m = GetLastErrorMessage();\n"
                                "printf(\"[%s] 0x%08X %s\\n\", ImplodeArray(got, \",\"), e, m);");
    EXPECT_EQ(out, std::string(r.expected) + "\n") << r.list;
  }
}

TEST_F(FormatScripts, ParametersOfTheWrongKindStopTheCall) {
  struct row {
    const char* call;
    const char* code;
  } rows[] = {
      // The engine shows a code as its message number less 3000.
      {"CSSEditProperties(\"color: red\");", "Error 1072 line 4: Parameter 1, must be ANSI string array."},
      {"string table[][]; table[0][0] = \"x\"; CSSEditProperties(table);",
       "Error 1082 line 4: Parameter expected to resolve to a list (single "
       "dimension array)."},
      {"CSSEditDeclaration(\"color: red\", 0, \"caption\", \"base\", 9);",
       "Error 1074 line 4: Unexpected extra parameter not allowed."},
  };
  for (const row& r : rows) {
    std::string errors;
    run(r.call, &errors);
    EXPECT_NE(errors.find(r.code), std::string::npos) << r.call << "\n" << errors;
  }
}

TEST_F(FormatScripts, ADeclarationLongerThanItsBufferIsRefused) {
  std::string errors;
  const std::string out =
      run("s = \"color: red; \"; while (GetStringLength(s) < 4096) { s = s + "
          "\"color: red; \"; }\n"
          "s = CSSEditDeclaration(s); printf(\"after\\n\");",
          &errors);
  EXPECT_EQ(out.find("after"), std::string::npos) << "the call stops the script";
  EXPECT_NE(errors.find("Error 1073 line 5: Parameter 1, maximum of 4096 characters."), std::string::npos) << errors;
}

TEST_F(FormatScripts, WithoutADialogTheCallAnswersEmpty) {
  struct row {
    uint64_t flags;
    const char* expected;
  } rows[] = {
      {CONSOLE_APPLICATION,
       "Error: Attempt to Open Dialog in non-GUI Mode "
       "(CSSFontProp01Dlg)\n[] 0x86000000\n"},
      {NO_DIALOGS, "[] 0x82000000\n"},
  };
  for (const row& r : rows) {
    support::app()->flags = saved_flags | r.flags;
    const std::string out =
        run("s = CSSEditDeclaration(\"color: red; margin: 2px\", 0, \"Edit\");\n"
            "printf(\"[%s] 0x%08X\\n\", s, GetLastError());");
    EXPECT_EQ(out, r.expected);
  }
}

TEST_F(FormatScripts, AnAcceptedDialogGivesTheDeclarationAndTheProperties) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  struct row {
    const char* call;
    const char* caption;
    const char* expected;
  } rows[] = {
      {"s = CSSEditDeclaration(\"color: red; margin: 2px\"); printf(\"%s\\n\", "
       "s);",
       "CSS Properties", "color: red; margin: 2px\n"},
      {"list[\"color\"] = \"red\"; list[\"margin-top\"] = \"2px\";\n"
       "string got[]; got = CSSEditProperties(list, 0x40, \"Borders\");\n"
       "printf(\"%s=%s %s=%s\\n\", ArrayGetKeyName(got, 0), got[0], "
       "ArrayGetKeyName(got, 1), got[1]);",
       "Borders", "color=red margin-top=2px\n"},
  };
  for (const row& r : rows) {
    std::string out;
    page_driver::run(r.caption, {page_driver::ok()}, [&] {
      out = run(r.call);
      return 0;
    });
    EXPECT_EQ(out, r.expected) << r.call;
  }
}

// The group hands the name table its names as a compiled image: every row of
// its table, each with its code.
TEST(FormatScriptNames, TheRegisteredNamesAreTheTablesRows) {
  format::script_register();
  const auto names = group_names::registered(format::GROUP_CODE);
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names, group_names::listed(format::function_table()));
  EXPECT_STREQ(format::function_table()[0].name, "CSSEditDeclaration");  // the list's own order
}

}  // namespace
