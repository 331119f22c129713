// The loader and statement parser: texts loaded into the statement map,
// their terms, rules and data, and syntax errors logged at their lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/tests/script_call_fixture.h"
#include "FrameWork/Support/core/tests/settings_test_folder.h"
#include "FrameWork/Support/core/tests/test_support.h"

namespace {

// One script loaded from a text.
struct loaded {
  script object;
  xStringPool pool{"test source"};
  int result = 0;

  explicit loaded(const std::string& text, const std::string& file = "") {
    pool.append_string(text.data(), static_cast<int>(text.size()));
    std::snprintf(object.file_path, sizeof object.file_path, "%s", file.c_str());
    object.source = &pool;
    object.keyword_load();
    result = object.load();
  }
  int count() { return object.program.epm.count(); }
  sl_statement_s& entry(int n) { return *object.program.epm.at(n); }
  sl_term_s& term(int n, int t) { return *object.program.esm.at(entry(n).first_term + t); }
  int end_of_top(int n) { return term(n, 0).kind_bytes[SL_CONTROL_END_OF_TOP]; }
  uint32_t kind(int n) { return entry(n).word & (SEP_KIND_MASK | SEP_SUBKIND_MASK); }
  // The logged lines, without those of stages not built yet.
  std::string errors() {
    std::string all;
    class log* messages = object.error_log();
    int n = messages->get_message_count(-1);
    for (int i = 0; i <= n + 1; i++) {
      char text[4096] = "";
      if (messages->get_message(i, text, sizeof text) < 0 || !text[0]) continue;
      if (std::strstr(text, "not built yet]")) continue;
      all += std::string(text) + "\n";
    }
    return all;
  }
};

// The text repeated n times.
std::string times(const std::string& text, int n) {
  std::string all;
  for (int i = 0; i < n; i++) all += text;
  return all;
}

}  // namespace

TEST(ScriptLoad, TwoStatementsOnOneLineGetTwoEntries) {
  loaded l("int a;\na = 1;   a = 2;\n");
  ASSERT_EQ(l.result, 0);
  EXPECT_EQ(l.errors(), "");
  ASSERT_EQ(l.count(), 3);
  EXPECT_EQ(l.entry(1).line, 1);
  EXPECT_EQ(l.entry(2).line, 1);
  EXPECT_EQ(l.entry(2).file, l.entry(1).file);
  EXPECT_EQ(l.entry(1).position, 7);
  EXPECT_EQ(l.entry(1).length, 6);
  EXPECT_EQ(l.entry(2).position, 7 + 9);
  EXPECT_EQ(l.entry(2).length, 6);
  EXPECT_EQ(l.kind(1), SEP_EXPRESSION_LVALUE);
  EXPECT_EQ(l.kind(2), SEP_EXPRESSION_LVALUE);
  EXPECT_NE(l.entry(2).first_term, l.entry(1).first_term);
}

TEST(ScriptLoad, EmptyStatementIsConsumedAndNotCompiled) {
  loaded l("int a;\n;\na = 1;\n");
  ASSERT_EQ(l.result, 0);
  ASSERT_EQ(l.count(), 3);
  EXPECT_EQ(l.entry(1).word, 0x100u);
  EXPECT_EQ(l.entry(1).first_term, -1);
  EXPECT_EQ(l.kind(2), SEP_EXPRESSION_LVALUE);
}

TEST(ScriptLoad, ClosingBraceLinksToItsOpener) {
  loaded l("int a;\nif (a) {\n  a = 1;\n}\n");
  ASSERT_EQ(l.result, 0);
  EXPECT_EQ(l.errors(), "");
  ASSERT_EQ(l.count(), 4);
  // The opener stands at depth 0; its body and its "}" at depth 1.
  EXPECT_EQ(l.entry(1).word, SEP_CONDITION_REQUIRED | SEP_OPEN_BLOCK);
  EXPECT_EQ(l.entry(2).word & SEP_DEPTH_MASK, 1u);
  EXPECT_EQ(l.entry(3).word, SEP_BRACE | SEP_CLOSE_BLOCK | 1u);
  EXPECT_EQ(l.entry(3).first_rule, -1);
  // The "}" names its opener's keyword and statement ...
  sl_term_s& close = l.term(3, l.end_of_top(3) - 1);
  EXPECT_EQ(close.value, SL_EOS_BLOCK_CLOSE);
  EXPECT_EQ(close.kind, SL_KEYWORD_IF);
  EXPECT_EQ(close.position, 1);
  // ... and the opener's "{" names the "}".
  sl_term_s& open = l.term(1, l.end_of_top(1) - 1);
  EXPECT_EQ(open.value, SL_EOS_BLOCK_OPEN);
  EXPECT_EQ(open.statement, 3);
}

TEST(ScriptLoad, LoadCloseBraceNeedsAControlTerm) {
  loaded l("int a;\nif (a) {\n}\n");
  ASSERT_EQ(l.result, 0);
  EXPECT_EQ(l.object.load_close_brace(2, 1), 0);
  EXPECT_EQ(static_cast<uint32_t>(l.object.load_close_brace(2, 7)), 0x80000FD9u);
  l.term(1, 0).type = SL_TERM_VARIABLE;
  EXPECT_EQ(static_cast<uint32_t>(l.object.load_close_brace(2, 1)), 0x80000FD9u);
}

TEST(ScriptLoad, DeclarationsHaveTheirSubKindsAndNoOperationList) {
  loaded l("int g, h[4];\nint f(int p);\nint f(int p) {\n  int x;\n  x = p;\n}\n");
  ASSERT_EQ(l.result, 0);
  // Only names of declaration statements are reported unused: not the
  // function, its parameter or the local that is used.
  EXPECT_EQ(l.errors(),
            "Advisory 1220 line 1: [Variable: 'g'] Item declared but not referenced.\n"
            "Advisory 1220 line 1: [Variable: 'h'] Item declared but not referenced.\n");
  ASSERT_EQ(l.count(), 6);
  const uint32_t kinds[] = {SEP_DECLARATION_GLOBAL, SEP_DECLARATION_PROTOTYPE, SEP_DECLARATION_FUNCTION,
                            SEP_DECLARATION_LOCAL};
  for (int n = 0; n < 4; n++) {
    EXPECT_EQ(l.kind(n), kinds[n]) << n;
    EXPECT_EQ(l.entry(n).first_rule, -1) << n;
    EXPECT_EQ(l.entry(n).first_datum, -1) << n;
  }
  // In the body the parameter and the local are found in the local pool.
  EXPECT_EQ(l.term(4, 1).type, SL_TERM_VARIABLE);
  EXPECT_EQ(l.term(4, 1).kind, SL_POOL_LOCAL);
  EXPECT_EQ(l.term(4, 3).kind, SL_POOL_LOCAL);
  // The closed body left its local names in the literal pool.
  ASSERT_GT(l.entry(2).local_names, 0);
  EXPECT_STREQ(l.object.literal_pool()->get_string_pointer(l.entry(2).local_names), "p x");
}

TEST(ScriptLoad, LocalNamesOfSmallAndLargeBodiesAreKeptWhole) {
  // Names of a few bytes up to several kilobytes, across the size where
  // the names' text no longer fits a small one.
  for (int locals : {1, 60, 135, 136, 400}) {
    std::string declared, expected = "p";
    for (int n = 0; n < locals; ++n) {
      char name[40];
      std::snprintf(name, sizeof name, "local_number_%04d_of_the_body", n);
      declared += std::string("  int ") + name + ";\n";
      expected += std::string(" ") + name;
    }
    loaded l("int f(int p);\nint f(int p) {\n" + declared + "  p = 1;\n}\n");
    ASSERT_EQ(l.result, 0) << locals;
    ASSERT_GT(l.entry(1).local_names, 0) << locals;
    EXPECT_EQ(l.object.literal_pool()->get_string_pointer(l.entry(1).local_names), expected) << locals;
  }
}

TEST(ScriptLoad, TermsOfGroupsFollowTheTopLevel) {
  loaded l("int a, b;\na = (b + 2) * b[1];\n");
  ASSERT_EQ(l.result, 0);
  EXPECT_EQ(l.errors(), "");
  // Top level: control, a, =, (..), *, b, [..], ";"; then the insides.
  const uint32_t top[] = {SL_TERM_CONTROL, SL_TERM_VARIABLE, SL_TERM_ASSIGNMENT, SL_TERM_GROUP,
                          SL_TERM_OPERATOR, SL_TERM_VARIABLE, SL_TERM_SUBSCRIPT, SL_TERM_EOS};
  ASSERT_EQ(l.end_of_top(1), 8);
  for (int t = 0; t < 8; t++) EXPECT_EQ(l.term(1, t).type, top[t]) << t;
  sl_term_s& group = l.term(1, 3);
  sl_term_s& subscript = l.term(1, 6);
  EXPECT_EQ(group.kind_bytes[SL_GROUP_FIRST_TERM], 8);
  EXPECT_EQ(group.kind_bytes[SL_GROUP_TERM_COUNT], 3);
  EXPECT_EQ(subscript.kind_bytes[SL_GROUP_FIRST_TERM], 12);
  EXPECT_EQ(subscript.kind_bytes[SL_GROUP_TERM_COUNT], 1);
  const uint32_t inside[] = {SL_TERM_VARIABLE, SL_TERM_OPERATOR, SL_TERM_LITERAL, SL_TERM_EOS,
                             SL_TERM_LITERAL, SL_TERM_EOS};
  for (int t = 0; t < 6; t++) {
    EXPECT_EQ(l.term(1, 8 + t).type, inside[t]) << t;
    EXPECT_EQ(l.term(1, 8 + t).level, 1) << t;
  }
  EXPECT_EQ(l.term(1, 11).value, SL_EOS_GROUP);
  // Then one descriptor per group, naming its owner, and the end of the list.
  sl_term_s& control = l.term(1, 0);
  EXPECT_EQ(control.kind_bytes[SL_CONTROL_FIRST_DESCRIPTOR], 14);
  EXPECT_EQ(control.kind_bytes[SL_CONTROL_DESCRIPTOR_COUNT], 2);
  EXPECT_EQ(l.term(1, 14).type, SL_TERM_CONTROL_GROUP);
  EXPECT_EQ(l.term(1, 14).kind_bytes[SL_DESCRIPTOR_OWNER], 3);
  EXPECT_EQ(l.term(1, 15).kind_bytes[SL_DESCRIPTOR_OWNER], 6);
  EXPECT_EQ(l.term(1, 15).kind_bytes[0], SL_GROUP_SUBSCRIPT);
  EXPECT_EQ(l.term(1, 16).type, SL_TERM_END);
}

TEST(ScriptLoad, LiteralsGetTheirTypesAndValues) {
  loaded l("int a;\na = \"text\";\na = L\"wide\";\na = 'A';\na = 2.5;\na = 0x10;\n");
  ASSERT_EQ(l.result, 0);
  EXPECT_EQ(l.errors(), "");
  struct row {
    int statement;
    uint8_t type;
  } rows[] = {{1, SL_LITERAL_STRING}, {2, SL_LITERAL_WIDE}, {3, SL_LITERAL_INTEGER}, {4, SL_LITERAL_REAL},
              {5, SL_LITERAL_INTEGER}};
  for (const row& r : rows) {
    sl_term_s& literal = l.term(r.statement, 3);
    EXPECT_EQ(literal.type, SL_TERM_LITERAL) << r.statement;
    EXPECT_EQ(literal.kind_bytes[0], r.type) << r.statement;
  }
  EXPECT_GT(l.term(1, 3).position, 0);  // position 0 never names a literal
  EXPECT_STREQ(l.object.literal_pool()->get_string_pointer(l.term(1, 3).position), "text");
  EXPECT_EQ(l.term(3, 3).integer, 'A');
  EXPECT_DOUBLE_EQ(l.term(4, 3).real, 2.5);
  EXPECT_EQ(l.term(5, 3).integer, 16);
}

TEST(ScriptLoad, StatementOverThreeLinesIsRecordedOnTheLast) {
  loaded l("int a;\na =\n  1 +\n  2;\na = 3;\n");
  ASSERT_EQ(l.result, 0);
  EXPECT_EQ(l.errors(), "");
  ASSERT_EQ(l.count(), 5);
  EXPECT_EQ(l.entry(1).word, 0x100u);
  EXPECT_EQ(l.entry(2).word, 0x100u);
  EXPECT_EQ(l.kind(3), SEP_EXPRESSION_LVALUE);
  EXPECT_EQ(l.end_of_top(3), 7);  // control, a, =, 1, +, 2, ";"
  EXPECT_EQ(l.kind(4), SEP_EXPRESSION_LVALUE);
}

TEST(ScriptLoad, TrailingBlankLinesAreNotStatements) {
  loaded l("int a;\n\n   \n");
  EXPECT_EQ(l.result, 0);
  EXPECT_EQ(l.errors(), "Advisory 1220 line 1: [Variable: 'a'] Item declared but not referenced.\n");
}

TEST(ScriptLoad, DefinesAreReplacedAlsoInsideGroups) {
  loaded l("int a;\na = (LOG_NONE + ES_ALL) * ES_ALL;\n");
  ASSERT_EQ(l.result, 0);
  EXPECT_EQ(l.errors(), "");
  EXPECT_EQ(l.term(1, 5).type, SL_TERM_LITERAL);
  EXPECT_EQ(l.term(1, 5).integer, 3);
  // The group's inside moved with the longer text and still reads whole.
  sl_term_s& group = l.term(1, 3);
  ASSERT_EQ(group.kind_bytes[SL_GROUP_TERM_COUNT], 3);
  int first = group.kind_bytes[SL_GROUP_FIRST_TERM];
  EXPECT_EQ(l.term(1, first).integer, 0);
  EXPECT_EQ(l.term(1, first + 2).integer, 3);
}

TEST(ScriptLoad, SyntaxErrorsAreLoggedAtTheirLines) {
  struct row {
    const char* text;
    const char* logged;
  } rows[] = {
      {"int a, b;\na = b = 1;\n", "Error 1065 line 2: Extra assignment"},
      {"int a, b;\na = (b = 1);\n", "Error 1063 line 2: ['='] Operator not supported"},
      {"int f() {\n  int g() {\n  }\n}\n", "Error 1102 line 2: Function declarations"},
      {"}\n", "Error 1101 line 1: Unable to locate open brace"},
      {"int a;\nif (a) a = 1;\n", "Error 2902 line 2: [No Implied Blocks, Use Braces Instead] Operation"},
      {"int a;\nif (a) }\n", "Error 1056 line 2:"},
      {"int a;\na <> 1;\n", "Error 1060 line 2: ['<>'] Unknown or unexpected"},
      {"int a;\na === 1;\n", "Error 1060 line 2: ['===']"},
      {"int a;\na !== 1;\n", "Error 1060 line 2: ['!==']"},
      {"int a;\nif (a) {\n} else if (a) {\n}\n", "Error 1042 line 3: Incorrectly structured"},
      {"int a;\na = (1;\n", "Error 1046 line 2: Failure to close grouping"},
      {"int a;\na = 1);\n", "Error 1059 line 2: Mismatched closing"},
      {"int a;\nfor (a = 0; a < 1) {\n}\n", "Error 1058 line 2: Statement must be 'for"},
      {"break 1;\n", "Error 1049 line 1: Expected statement end"},
      {"int a;\na = (1) }\n", "Error 1049 line 2:"},
      {"int a;\na = GetTickCount;\n", "Error 1077 line 2: Expected function parameters"},
      {"int a;\nint a;\n", "Error 1124 line 2: ['a'] Symbol or variable name already defined"},
      {"int 5;\n", "Error 1212 line 1: Expected variable name"},
      {"int a + 1;\n", "Error 1211 line 1: Expected comma"},
      {"int a:\n", "Error 1219 line 1: Declaration must end"},
      {"int a[1][2][3][4];\n", "Error 1208 line 1: Too many subscript"},
      {"int a;\nif (a) {\n}\nwhile (a) {\n  if (a) {\n  }\n", "Error 1104 line 4: Failure to close brace"},
      {"int a;\nswitch (a);\n", "Error 1048 line 2: Expected open brace"},
      {"int a;\nif (a = 1) {\n}\n", "Error 1063 line 2: ['=']"},
  };
  for (const row& r : rows) {
    loaded l(r.text);
    EXPECT_NE(l.errors().find(r.logged), std::string::npos) << r.text << "\n" << l.errors();
  }
}

TEST(ScriptLoad, LoadEndsWithTheLoggedCode) {
  loaded unclosed("if (1) {\n");
  EXPECT_EQ(static_cast<uint32_t>(unclosed.result), 0x80801008u);
  loaded chained("int a, b;\na = b = 1;\n");
  EXPECT_EQ(static_cast<uint32_t>(chained.result), 0x84800FE1u);
  loaded call("int a;\na = GetTickCount;\n");
  EXPECT_EQ(static_cast<uint32_t>(call.result), 0x84800FEDu);
  EXPECT_EQ(call.entry(1).word & SEP_ERROR_MARKED, SEP_ERROR_MARKED);
}

TEST(ScriptLoad, ThirtyOneBlocksMayBeOpen) {
  loaded deep(times("if (1) {\n", 31) + times("}\n", 31));
  EXPECT_EQ(deep.result, 0);
  EXPECT_EQ(deep.errors(), "");
  // The thirty-second is refused without a log line.
  loaded deeper(times("if (1) {\n", 32) + times("}\n", 32));
  EXPECT_EQ(static_cast<uint32_t>(deeper.result), 0x80001007u);
  EXPECT_EQ(deeper.errors(), "");
}

TEST(ScriptLoad, AStatementHasAtMost254Words) {
  // "a = 1" and 125 times "+ 1" and ";": 254 words.
  loaded fits("int a;\na = 1" + times(" + 1", 125) + ";\n");
  EXPECT_EQ(fits.result, 0);
  EXPECT_EQ(fits.errors(), "");
  loaded over("int a;\na = -1" + times(" + 1", 125) + ";\n");
  EXPECT_EQ(static_cast<uint32_t>(over.result), 0x84800FE0u);
  EXPECT_NE(over.errors().find("Error 1064 line 2:"), std::string::npos);
}

TEST(ScriptLoad, UndefinedSymbolsAreListedAndLoadingGoesOn) {
  loaded l("int a;\na = y + zz;\na = 1;\n");
  EXPECT_EQ(l.result, 0);
  EXPECT_NE(l.errors().find("Error 1123 line 2: ['y', 'zz'] Undefined symbol"), std::string::npos);
  EXPECT_EQ(l.kind(2), SEP_EXPRESSION_LVALUE);
  EXPECT_GE(l.entry(2).first_term, 0);
}

TEST(ScriptLoad, DoNeedsDeveloperMode) {
  dll_control_s* record = support::app();
  ASSERT_NE(record, nullptr);
  auto saved = record->dev_flag;
  record->dev_flag = 0;
  loaded refused("do {\n}\n");
  EXPECT_NE(refused.errors().find("Error 2902 line 1:"), std::string::npos);
  record->dev_flag = 1;
  loaded accepted("do {\n}\n");
  EXPECT_EQ(accepted.result, 0);
  EXPECT_EQ(accepted.kind(0), SEP_CONDITION_NONE);
  record->dev_flag = saved;
}

TEST(ScriptLoad, ConditionalsGetTheirSubKinds) {
  loaded l("int a;\nswitch (a) {\ncase 1:\nbreak;\ndefault:\n}\nwhile (a) {\ncontinue;\n}\nreturn a;\n");
  ASSERT_EQ(l.result, 0);
  EXPECT_EQ(l.errors(), "");
  const uint32_t kinds[] = {SEP_DECLARATION_GLOBAL, SEP_CONDITION_REQUIRED, SEP_CONDITION_CASE,
                            SEP_CONDITION_FLOW,     SEP_CONDITION_DEFAULT,  SEP_BRACE,
                            SEP_CONDITION_REQUIRED, SEP_CONDITION_FLOW,     SEP_BRACE,
                            SEP_CONDITION_RETURN};
  ASSERT_EQ(l.count(), 10);
  for (int n = 0; n < 10; n++) EXPECT_EQ(l.kind(n), kinds[n]) << n;
}

TEST(ScriptLoad, RulesAndDataAreAppendedPerStatement) {
  loaded l("int a;\na = 1 + 2;\nwhile (a) {\n  break;\n}\n");
  ASSERT_EQ(l.result, 0);
  EXPECT_EQ(l.errors(), "");
  ASSERT_EQ(l.count(), 5);
  // The addition, then the assignment, then the zero rule.
  const sl_op_rule_s* rules = l.object.program.orm.at(l.entry(1).first_rule);
  ASSERT_NE(rules, nullptr);
  EXPECT_EQ(rules[0].o_type, SL_RULE_BINARY | 0x402u);
  EXPECT_EQ(rules[1].o_type, SL_RULE_BINARY | 0x401u);
  EXPECT_EQ(rules[2].o_type, 0u);
  const sl_op_data_s* data = l.object.program.odm.at(l.entry(1).first_datum);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data[0].od_type, SL_DATA_LITERAL | 0x10000u);
  // break: a run of the zero rule alone; "}": no run at all.
  const sl_op_rule_s* zero = l.object.program.orm.at(l.entry(3).first_rule);
  ASSERT_NE(zero, nullptr);
  EXPECT_EQ(zero->o_type, 0u);
  EXPECT_EQ(zero->size, 0);
  EXPECT_EQ(l.entry(4).first_rule, -1);
  EXPECT_EQ(l.entry(4).first_datum, -1);
  // Runs follow each other in statement order.
  EXPECT_GT(l.entry(2).first_rule, l.entry(1).first_rule);
  EXPECT_GT(l.entry(3).first_rule, l.entry(2).first_rule);
}

TEST(ScriptLoad, FormatArgumentIsAnAnsiStringOfAtMost4096Characters) {
  std::string longest(4096, 'x');
  std::string longer(4097, 'x');
  call_fixture f;
  f.astring(longest.c_str()).astring(longer.c_str()).integer(1);
  char buffer[8] = "keep";
  struct row {
    int slot;
    uint32_t code;
    const char* text;
  } rows[] = {
      {0, 0, ""},
      {1, 0x80000FE9u, "Parameter 2, maximum of 4096 characters."},
      {2, 0x80000FE8u, "Parameter 3, must be compatible ANSI string."},
      {3, 0x80000FE7u, "Parameter 4, expected ANSI string."},
  };
  for (const row& r : rows) {
    f.s.extended_error_text[0] = 0;
    EXPECT_EQ(static_cast<uint32_t>(f.s.print_formatted_string(r.slot, f.call.get(), buffer)), r.code) << r.slot;
    EXPECT_EQ(f.extended(), r.text) << r.slot;
    EXPECT_STREQ(buffer, "keep");
  }
}

TEST(ScriptLoad, BracesOnTheirOwnLinesAndChainedConditions) {
  loaded l("int a;\nint f()\n{\n  if (a)\n  {\n    a = 1;\n  } elseif (a) {\n  } else {\n  }\n}\n");
  ASSERT_EQ(l.result, 0);
  EXPECT_EQ(l.errors(), "");
  ASSERT_EQ(l.count(), 12);
  // "int f()" and "if (a)" join the line of their "{".
  struct row {
    int statement;
    uint32_t word;
  } rows[] = {
      {1, 0x100},
      {2, SEP_DECLARATION_FUNCTION | SEP_OPEN_BLOCK},
      {3, 0x100},
      {4, SEP_CONDITION_REQUIRED | SEP_OPEN_BLOCK | 1},
      {5, SEP_EXPRESSION_LVALUE | 2},
      {6, SEP_BRACE | SEP_CLOSE_BLOCK | 2},
      {7, SEP_CONDITION_REQUIRED | SEP_OPEN_BLOCK | 1},
      {8, SEP_BRACE | SEP_CLOSE_BLOCK | 2},
      {9, SEP_CONDITION_NONE | SEP_OPEN_BLOCK | 1},
      {10, SEP_BRACE | SEP_CLOSE_BLOCK | 2},
      {11, SEP_BRACE | SEP_CLOSE_BLOCK | 1},
  };
  for (const row& r : rows) EXPECT_EQ(l.entry(r.statement).word, r.word) << r.statement;
  EXPECT_EQ(l.entry(6).line, 6);
  EXPECT_EQ(l.entry(7).line, 6);
  // The function body's "}" names the declaration with keyword 0.
  sl_term_s& close = l.term(11, l.end_of_top(11) - 1);
  EXPECT_EQ(close.kind, 0u);
  EXPECT_EQ(close.position, 2);
}

TEST(ScriptLoad, CallsAreExpressions) {
  loaded l("int a;\nGetTickCount();\na = GetTickCount();\n");
  ASSERT_EQ(l.result, 0);
  EXPECT_EQ(l.errors(), "");
  EXPECT_EQ(l.kind(1), SEP_EXPRESSION);
  EXPECT_EQ(l.term(1, 1).type, SL_TERM_FUNCTION);
  EXPECT_EQ(l.term(1, 1).value, 0x1000F5u);
  EXPECT_EQ(l.kind(2), SEP_EXPRESSION_LVALUE);
  const sl_op_rule_s* call = l.object.program.orm.at(l.entry(2).first_rule);
  ASSERT_NE(call, nullptr);
  EXPECT_EQ(call->o_type & SL_RULE_CLASS_MASK, SL_RULE_CALL);
  EXPECT_EQ(call->e, 0x1000F5u);
}

TEST(ScriptLoad, AJoinedStatementStopsBeforeTheLineLimit) {
  // A group left open runs over line after line until the joined text
  // would pass its limit.
  loaded l("int a;\na = (\n" + times(std::string(60000, 'x') + "\n", 20) + ");\n");
  EXPECT_EQ(static_cast<uint32_t>(l.result), 0x84800FCBu);
  EXPECT_NE(l.errors().find("Error 1043 line"), std::string::npos);
}

TEST(ScriptLoad, IncludedFilesAndDefinesReachTheParser) {
  settings_test_folder folder;
  std::ofstream(folder.path("inc.cxi"), std::ios::binary) << "int b;\nb = = 1;\n";
  loaded l("#define TWO 2 // two\nint a;\n#include \"inc.cxi\"\na = TWO; /* set */\n", folder.path("main.cx"));
  EXPECT_EQ(static_cast<uint32_t>(l.result), 0x84800FE1u);
  // The error names the included file's line and the file itself.
  EXPECT_NE(l.errors().find("Error 1065 line 2 in file 'inc.cxi':"), std::string::npos) << l.errors();

  std::ofstream(folder.path("inc.cxi"), std::ios::binary) << "int b;\n";
  loaded fine("#define TWO 2 // two\nint a;\n#include \"inc.cxi\"\na = TWO; /* set */\n", folder.path("main.cx"));
  ASSERT_EQ(fine.result, 0);
  EXPECT_EQ(fine.errors(), "Advisory 1220 line 1 in file 'inc.cxi': [Variable: 'b'] Item declared but not referenced.\n");
  // main: define, int a, include, assignment; the include's declaration
  // stands where the file was included.
  int assignment = -1;
  for (int n = 0; n < fine.count(); n++)
    if ((fine.entry(n).word & SEP_KIND_MASK) == SEP_EXPRESSION_LVALUE) assignment = n;
  ASSERT_GE(assignment, 0);
  EXPECT_EQ(fine.entry(assignment).line, 3);
  EXPECT_EQ(fine.term(assignment, 3).type, SL_TERM_LITERAL);
  EXPECT_EQ(fine.term(assignment, 3).integer, 2);
}

TEST(ScriptLoad, ErrorsAgainstAStatementNameItsLine) {
  loaded l("int a;\n\nint b;\n");
  ASSERT_EQ(l.result, 0);
  const int code = static_cast<int>(0x84000FCAu);
  l.object.log_error(2, code);   // the third line
  l.object.log_error(-1, code);  // no statement: no line
  l.object.log_error(99, code);  // past the map: no line
  std::string text = l.errors();
  EXPECT_NE(text.find("Error 1042 line 3: Incorrectly"), std::string::npos) << text;
  EXPECT_NE(text.find("Error 1042: Incorrectly"), std::string::npos) << text;
}
