// Diagnostic dumps of the compiled program, read back from the debug
// monitor's file; nothing is written while the monitor is off.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_evaluate.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/xstring_next_word.h"
#include "Platform/module_path.h"

namespace {

// Points the debug monitor at a file of the test's own and supplies zeroed tables that a test
// fills by hand. The application record is shared by the whole process, so it is saved and put
// back around each test.
class ScriptDump : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before the file name is changed, or TearDown would restore the test's own name.
    std::memcpy(&saved, support::app(), sizeof saved);
    // The test's name is part of the file name, so no two tests of this fixture read each other's
    // dumps.
    name = platform::temp_folder() + "dump_test_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::snprintf(support::app()->fnADM, sizeof(support::app()->fnADM), "%s", name.c_str());
    // Started after the file name is in place, so that the dumps land in this test's file.
    support::adm_force_start();
    // The arrays have no initialisers, and the dumps walk them until an end entry, so leftover
    // values would show up as terms or rules.
    std::memset(terms, 0, sizeof terms);
    std::memset(rules, 0, sizeof rules);
    std::memset(data, 0, sizeof data);
  }
  void TearDown() override {
    // Done while the record still holds this test's file name, and before the file is removed.
    support::adm_hold_open(0);
    std::filesystem::remove(name);
    std::memcpy(support::app(), &saved, sizeof saved);
  }
  // Read in binary so that the "\r\n" the tests look for is kept. A file that does not exist reads
  // as an empty string.
  std::string contents() const {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // "total = 42;": a variable, "=", an integer literal and the end.
  void fill_statement() {
    terms[0] = term(SL_TERM_VARIABLE);
    terms[0].kind = SL_POOL_LOCAL;
    terms[0].index = 3;
    terms[1] = term(SL_TERM_ASSIGNMENT);
    terms[2] = term(SL_TERM_LITERAL);
    terms[2].kind_bytes[0] = SL_LITERAL_INTEGER;
    terms[2].integer = 42;
    terms[3] = term(SL_TERM_EOS);
    // The ";" is a term of the statement and is listed like the others; the end term after it
    // closes the list.
    terms[3].value = SL_EOS_END;
    terms[4] = term(SL_TERM_END);
  }
  static sl_term_s term(uint32_t type) {
    // Zeroed first, which is why the flag columns in the expected rows read 00.
    sl_term_s t{};
    t.type = type;
    return t;
  }

  dll_control_s saved;
  std::string name;
  script object;
  sl_term_s terms[SL_MAX_TERMS];
  sl_op_rule_s rules[SL_MAX_TERMS];
  sl_op_data_s data[SL_MAX_TERMS];
};

TEST_F(ScriptDump, NamesOfTypesAndStatementKinds) {
  char text[128];
  struct type_row {
    // 15 is the last type with a name; 16 and -2, on either side of the range, both give "ERROR",
    // while -1 has a text of its own.
    int type;
    const char* name;
  } types[] = {{-1, "Undefined"}, {0, "-EOL"}, {9, "Variable"}, {13, "Group()"}, {15, "EOS"}, {16, "ERROR"}, {-2, "ERROR"}};
  for (const type_row& r : types) {
    EXPECT_EQ(script::parse_t_type_to_string(r.type, text), 0);
    EXPECT_STREQ(text, r.name) << r.type;
  }
  // A word holds a statement kind and block flags, and their names are joined by a blank. In the
  // last row the kind has no name, so the text starts with that blank.
  struct kind_row {
    uint32_t word;
    const char* text;
  } kinds[] = {
      {0, ""},
      {SEP_DECLARATION_GLOBAL, "SEP_DECLARATION_GLOBAL"},
      {0x15000000, "--ERROR--"},
      {SEP_EXPRESSION_LVALUE | SEP_CLOSE_BLOCK, "SEP_EXPRESSION_LVALUE SEP_CLOSE_BLOCK"},
      {SEP_CONDITION_DEFAULT, "SEP_CONDITION_DEFAULT"},
      {0x47000000, "--SEP_CONDITIONAL ERROR--"},
      {SEP_BRACE | SEP_OPEN_BLOCK, "SEP_BRACE SEP_OPEN_BLOCK"},
      {0x70000000 | SEP_OPEN_BLOCK, " SEP_OPEN_BLOCK"},
  };
  for (const kind_row& r : kinds) {
    EXPECT_EQ(script::dump_get_sep_description(r.word, text), 0);
    EXPECT_STREQ(text, r.text) << std::hex << r.word;
  }
}

TEST_F(ScriptDump, MonitorOffWritesNothing) {
  // SetUp has already started the monitor, so the flag is cleared before any dump is asked for.
  support::app()->adm_flag = 0;
  std::filesystem::remove(name);
  fill_statement();
  // The expression list is taken from the object's own program, whereas the working terms are
  // passed in.
  std::memcpy(object.program.terms, terms, sizeof terms);
  EXPECT_EQ(object.dump_expression_list("total = 42;"), 0);
  EXPECT_EQ(object.dump_working_terms(0, 0, terms), 0);
  EXPECT_EQ(object.dump_epm(), 0);
  // Either no file or an empty one will do.
  EXPECT_FALSE(std::filesystem::exists(name) && !contents().empty());
}

TEST_F(ScriptDump, ExpressionListAndWorkingTerms) {
  fill_statement();
  std::memcpy(object.program.terms, terms, sizeof terms);
  // The leading blanks of the statement text do not appear in the dump.
  ASSERT_EQ(object.dump_expression_list("   total = 42;"), 0);
  ASSERT_EQ(object.dump_working_terms(7, 2, terms), 0);
  std::string text = contents();
  EXPECT_NE(text.find("Expression List For:\t\t\t\t\t\t--------------------------------\t\"total = 42;\"\r\n"),
            std::string::npos)
      << text;
  // The name is empty because this object has compiled nothing that could give local 3 a name.
  EXPECT_NE(text.find("     0 Variable    00    00    00      0      00    0 Local   3 - \"\"\r\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("     1 Assignment  00    00    00      0      00    0 '='\r\n"), std::string::npos);
  // The value is shown as its high and low 32 bits in hex and then in decimal: 42 is 0x2A.
  EXPECT_NE(text.find("     2 Literal     00    00    00      0      00    0 [SVT_QWORD]  00000000 0000002A         42\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("     3 EOS         00    00    00      0      00    0 ';'\r\n"), std::string::npos);
  EXPECT_NE(text.find("     4 -EOL"), std::string::npos) << "the end term closes the list";
  EXPECT_NE(text.find("  Terms Line 7 (ox=2): \r\n"), std::string::npos) << text;
  // This dump is laid out sideways, one column for each term. The end term takes the fifth column,
  // headed ERROR here.
  EXPECT_NE(text.find("    Type    |     var|  assign| literal|     EOS|   ERROR|\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("    w_flags |      00|      00|      00|      00|      00|\r\n"), std::string::npos);
}

TEST_F(ScriptDump, OperationListAndOneRule) {
  fill_statement();
  // A statement without operations dumps no list.
  ASSERT_EQ(object.dump_operation_list(rules, data, terms), 0);
  EXPECT_EQ(contents(), "");

  rules[0].o_type = SL_RULE_BINARY | NW_RESULT_MATH_PLUS;
  rules[0].dx = 0;
  // The rule covers two data entries from dx 0 on, that is data[0] and data[1]. The second rule
  // has size 0 and is listed with "(none)" for its operands.
  rules[0].size = 2;
  rules[1].o_type = SL_RULE_SINGLE;
  rules[1].size = 0;
  data[0] = {SL_DATA_VARIABLE, 0, 0};
  // The middle number is the index of the term: the literal is terms[2], shown as "-> 2". No entry
  // refers to the "=" in terms[1].
  data[1] = {SL_DATA_LITERAL, 2, 0};
  ASSERT_EQ(object.dump_operation_list(rules, data, terms), 0);
  sl_op_control_s control{};
  control.rules = rules;
  control.data = data;
  control.terms = terms;
  control.statement = 12;
  ASSERT_EQ(object.dump_operation(&control, 0), 0);
  std::string text = contents();
  std::string first = "     0 MATH_PLUS           00030402 00000000   0    2";
  EXPECT_NE(text.find(first + "   :  0 A Variable   00000200 ->  0 [SL_TERM_VARIABLE]\r\n"), std::string::npos) << text;
  // The second operand has a row of its own, with the rule's columns left blank so that its colon
  // stands under the first one's.
  EXPECT_NE(text.find(std::string(55, ' ') + " :  1 B Literal    00000100 ->  2 [SL_TERM_LITERAL SVT_QWORD 0x0000002A 42 ]"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("     1 (single)            00050000 00000000   0    0 : (none)\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Line 12 Operation Rule - ox 0, dx 0, size 2   o-00030402 d-00000000 e-00000000\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("    dx  1: tx 2 Literal    [SVT_QWORD]  00000000 0000002A         42\r\n"), std::string::npos);
}

TEST_F(ScriptDump, StatementMapOfACompiledScript) {
  xStringPool pool("test");
  pool.append_string("int count;\nint main() {\n  count = 1;\n  return count;\n}\n");
  sl_run_s request{};
  std::strcpy(request.run_name, "CadrelIDE");
  request.source = &pool;
  // The script is compiled but its main is not executed; the map needs no more than that.
  request.compile_only = 1;
  ASSERT_EQ(object.run(&request), 0);
  ASSERT_EQ(object.dump_epm(), 0);
  std::string text = contents();
  // Position 0, not merely found: the compilation before it must have written nothing to the
  // monitor.
  EXPECT_EQ(text.find("   Map File  Size    Line Offset    ISX      flags\tCode\r\n"), 0u) << text;
  EXPECT_NE(text.find("SEP_DECLARATION_GLOBAL"), std::string::npos) << text;
  EXPECT_NE(text.find("SEP_DECLARATION_FUNCTION SEP_OPEN_BLOCK"), std::string::npos) << text;
  EXPECT_NE(text.find(" \tcount = 1;\r\n"), std::string::npos) << "text from its first non-blank";
}

TEST_F(ScriptDump, DebugPragmaDumpsEveryStatementWhileLoading) {
  xStringPool pool("test");
  pool.append_string("#pragma Debug\nint main() {\n  int n;\n  n = 2 + 3;\n  return n;\n}\n");
  sl_run_s request{};
  std::strcpy(request.run_name, "CadrelIDE");
  request.source = &pool;
  request.compile_only = 1;
  ASSERT_EQ(object.run(&request), 0);
  // Left on, it would fill the files of later tests, such as the map test, which expects its
  // heading at the very start.
  script::set_debug_dump(0);  // the flag is process-wide
  std::string text = contents();
  EXPECT_NE(text.find("\t\"n = 2 + 3;\"\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("-- Operation Rules --"), std::string::npos) << text;
}

}  // namespace
