// Expression evaluation over loaded statements: precedence, integer, float
// and string operators, assignments, increments, conversions between types
// and the errors of bad operands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_bound.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_evaluate.h"
#include "FrameWork/Support/script/script_names.h"
#include "FrameWork/Support/script/tests/script_run_text.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/tests/test_support.h"

namespace {

// A script loaded from declarations and statements, with its globals
// declared; each executable statement can be evaluated on its own.
struct evaluated {
  script object;
  xStringPool pool{"test source"};
  sl_op_control_s control{};
  int load_result = 0;

  explicit evaluated(const std::string& text, script_name_table* names = nullptr) {
    pool.append_string(text.data(), static_cast<int>(text.size()));
    object.source = &pool;
    if (names != nullptr) object.use_name_table(names);
    object.keyword_load();
    object.dll_session_initialize();
    load_result = object.load();
    for (int n = 0; n < object.program.epm.count(); ++n) {
      uint32_t word = object.program.epm.at(n)->word;
      if ((word & SEP_KIND_MASK) != SEP_DECLARATION || (word & SEP_SUBKIND_MASK) == 0x04000000) continue;
      object.process_declaration(n, object.global_pool());
    }
  }
  // Evaluates every executable statement in order; the first error ends.
  int run_all() {
    for (int n = 0; n < object.program.epm.count(); ++n) {
      int result = run(n);
      if (result < 0) return result;
    }
    return 0;
  }
  // Evaluates statement n (statements without operations give 0).
  int run(int n) {
    const sl_statement_s* entry = object.program.epm.at(n);
    if (entry == nullptr || entry->first_rule < 0) return 0;
    control = sl_op_control_s{};
    control.truth = 0;
    int result = object.process_operations_bind(&control, n, nullptr);
    if (result < 0) return result;
    return object.process_operations(&control, 0, 0);
  }
  int64_t integer(const char* name) { return object.global_pool()->get_record(name)->value.integer; }
  double real(const char* name) { return object.global_pool()->get_record(name)->value.real; }
  std::string text(const char* name) {
    vp_entry_s* entry = object.global_pool()->get_record(name);
    if (entry->value.string.offset == 0) return "";
    return std::string(object.global_pool()->get_string_pointer(entry->value.string.offset),
                       static_cast<size_t>(entry->value.string.length));
  }
  // The control block's string result as text.
  std::string result_text() { return object.working_pool()->get_string_pointer(control.string_position); }
  std::string last_log() {
    class log* errors = object.error_log();
    int count = errors->get_message_count(LOG_NONE);
    char line[1024] = "";
    if (count > 0) errors->get_message(count - 1, line, sizeof line);
    return line;
  }
};

}  // namespace

TEST(ScriptEvaluate, IntegerExpressionsFollowPrecedence) {
  struct {
    const char* expression;
    int64_t expected;
  } cases[] = {
      {"1 + 2 * 3", 7},       {"(1 + 2) * 3", 9},   {"7 / 2", 3},          {"-7 / 2", -3},
      {"-7 % 2", -1},         {"1 << 64", 1},       {"-8 >> 1", -4},       {"10 - 4 - 3", 3},
      {"2 < 3 && 3 < 2", 0},  {"2 < 3 || 3 < 2", 1}, {"!0", 1},            {"~0", -1},
      {"6 & 3 | 8", 10},      {"6 ^ 3", 5},         {"5 == 5", 1},         {"5 != 5", 0},
      {"-3 >= -3", 1},        {"((4))", 4},         {"9223372036854775807 + 1", INT64_MIN},
  };
  for (const auto& c : cases) {
    evaluated e(std::string("long a;\na = ") + c.expression + ";\n");
    ASSERT_EQ(e.load_result, 0) << c.expression;
    ASSERT_EQ(e.run_all(), 0) << c.expression;
    EXPECT_EQ(e.integer("a"), c.expected) << c.expression;
  }
}

TEST(ScriptEvaluate, FloatExpressions) {
  struct {
    const char* expression;
    double expected;
  } cases[] = {
      {"7.0 % 2.0", 1.0},      {"-7.5 % 2.0", -1.5},  {"1.5 * 2", 3.0},    {"(1 + 0.5) * 2", 3.0},
      {"1.5 < 2.5", 1.0},      {"2.5 == 2.5", 1.0},   {"!0.0", 1.0},       {"-2.5", -2.5},
      {"1 / 4.0", 0.25},       {"1.0 && 0.0", 0.0},
  };
  for (const auto& c : cases) {
    evaluated e(std::string("float f;\nf = ") + c.expression + ";\n");
    ASSERT_EQ(e.load_result, 0) << c.expression;
    ASSERT_EQ(e.run_all(), 0) << c.expression;
    EXPECT_DOUBLE_EQ(e.real("f"), c.expected) << c.expression;
  }
}

TEST(ScriptEvaluate, DivisionByZeroFailsWithItsMessage) {
  const char* statements[] = {"a = 1 / 0;", "a = 1 % 0;", "a /= 0;", "a %= 0;", "f = 1.0 / 0.0;", "f /= 0;",
                              "f = 2.0 % 0.0;"};
  for (const char* statement : statements) {
    evaluated e(std::string("long a;\nfloat f;\na = 5;\nf = 5.0;\n") + statement + "\n");
    ASSERT_EQ(e.load_result, 0) << statement;
    EXPECT_EQ(e.run_all(), sl_eval::DIVIDE_BY_ZERO) << statement;
    EXPECT_EQ(e.integer("a"), 5) << statement;
  }
}

TEST(ScriptEvaluate, AssignmentsAndCompoundAssignments) {
  evaluated e(
      "long a;\nlong b;\nlong c;\n"
      "a = 10;\n a += 5;\n a -= 3;\n a *= 2;\n a /= 5;\n a %= 3;\n"
      "b = 1;\n b <<= 4;\n b |= 3;\n b &= 6;\n b ^= 5;\n b >>= 1;\n"
      "c = b;\n");
  ASSERT_EQ(e.load_result, 0);
  ASSERT_EQ(e.run_all(), 0);
  EXPECT_EQ(e.integer("a"), 1);  // ((10+5-3)*2/5) % 3
  EXPECT_EQ(e.integer("b"), 3);  // ((1 << 4 | 3) & 6 ^ 5) >> 1
  EXPECT_EQ(e.integer("c"), 3);
}

TEST(ScriptEvaluate, IncrementsGiveOldOrNewValue) {
  // Statement 2 tests the old value, statement 4 the new one.
  evaluated e("long a;\na = 5;\nif (a++ == 5) {\n}\nif (++a == 7) {\n}\n");
  ASSERT_EQ(e.load_result, 0) << e.last_log();
  EXPECT_EQ(e.run(1), 0);
  ASSERT_EQ(e.run(2), 0);
  EXPECT_EQ(e.control.truth, 1);
  EXPECT_EQ(e.integer("a"), 6);
  ASSERT_EQ(e.run(4), 0);
  EXPECT_EQ(e.control.truth, 1);
  EXPECT_EQ(e.integer("a"), 7);

  evaluated f("float g;\ng = 1.5;\ng--;\n++g;\ng--;\n");
  ASSERT_EQ(f.load_result, 0) << f.last_log();
  ASSERT_EQ(f.run_all(), 0);
  EXPECT_DOUBLE_EQ(f.real("g"), 0.5);
}

TEST(ScriptEvaluate, StringComparisonsAreByteOrderedAndCaseSensitive) {
  struct {
    const char* expression;
    int64_t expected;
  } cases[] = {
      {"\"abc\" < \"abd\"", 1}, {"\"ab\" < \"abc\"", 1},  {"\"B\" < \"a\"", 1},     {"\"abc\" == \"abc\"", 1},
      {"\"abc\" == \"ABC\"", 0}, {"\"abc\" != \"abc\"", 0}, {"\"b\" >= \"abc\"", 1}, {"\"\" <= \"\"", 1},
      {"\"\\xE9\" > \"z\"", 1},
  };
  for (const auto& c : cases) {
    evaluated e(std::string("long a;\na = ") + c.expression + ";\n");
    ASSERT_EQ(e.load_result, 0) << c.expression;
    ASSERT_EQ(e.run_all(), 0) << c.expression;
    EXPECT_EQ(e.integer("a"), c.expected) << c.expression;
  }
}

TEST(ScriptEvaluate, StringConcatenationAndAssignments) {
  evaluated e("string s;\nstring t;\ns = \"3\" + \"4\";\nt = s + \"x\";\nt += \"y\";\ns = \"12\";\n"
              "s = \"abc\";\nif (s) {\n}\n");
  ASSERT_EQ(e.load_result, 0) << e.last_log();
  ASSERT_EQ(e.run(2), 0);
  EXPECT_EQ(e.text("s"), "34");
  ASSERT_EQ(e.run(3), 0);
  ASSERT_EQ(e.run(4), 0);
  EXPECT_EQ(e.text("t"), "34xy");
  // An append's value that no return or switch reads as a text is the
  // joined text read as a number, as register code leaves it: the whole is
  // not copied into the working pool at each append.
  EXPECT_EQ(e.control.result_type, static_cast<uint32_t>(VP_BASE_INTEGER));
  EXPECT_EQ(e.control.integer_result, 34);
  EXPECT_EQ(e.control.truth, 1);
  // An assignment's value is the stored text read as a number.
  ASSERT_EQ(e.run(5), 0);
  EXPECT_EQ(e.control.truth, 1);
  EXPECT_EQ(e.control.integer_result, 12);
  ASSERT_EQ(e.run(6), 0);
  EXPECT_EQ(e.control.truth, 0);
  EXPECT_EQ(e.text("s"), "abc");
  // A plain string is not a condition, even when it is not empty.
  ASSERT_EQ(e.run(7), 0);
  EXPECT_EQ(e.control.truth, 0);
}

TEST(ScriptEvaluate, ConversionsBetweenTypes) {
  evaluated e(
      "long a;\nlong b;\nlong c;\nfloat f;\nbyte y;\nqword q;\nlong d;\n"
      "a = 5000000000.0;\nb = 5000000000.0 + 0.0;\nc = \"12abc\";\nf = 3;\ny = 300;\nq = 0 - 8;\nd = q >> 1;\nq >>= 1;\n");
  ASSERT_EQ(e.load_result, 0) << e.last_log();
  for (int n = 7; n <= 9; ++n) ASSERT_EQ(e.run(n), 0) << n;
  EXPECT_EQ(e.integer("a"), INT32_MIN);
  EXPECT_EQ(e.integer("b"), 5000000000);
  EXPECT_EQ(e.integer("c"), 12);
  EXPECT_NE(e.last_log().find("Unable to translate value for type casting."), std::string::npos) << e.last_log();
  ASSERT_EQ(e.run(10), 0);
  EXPECT_DOUBLE_EQ(e.real("f"), 3.0);
  ASSERT_EQ(e.run(11), 0);
  EXPECT_EQ(e.integer("y"), 44);
  EXPECT_EQ(e.control.truncated, 1);
  for (int n = 12; n <= 14; ++n) ASSERT_EQ(e.run(n), 0) << n;
  EXPECT_EQ(e.integer("d"), 0x7FFFFFFFFFFFFFFC);  // ">>" of a qword is logical
  EXPECT_EQ(e.integer("q"), -4);                  // ">>=" is always arithmetic
}

TEST(ScriptEvaluate, OperandsOfTheWrongTypeFail) {
  struct {
    const char* statement;
    int expected;
  } cases[] = {
      {"s = 1 + 2;", sl_eval::MUST_BE_STRING},
      {"h = 1.5 + 0.5;", sl_eval::MUST_BE_HANDLE},
      {"h = \"0x100000000\" + \"\";", sl_eval::MUST_BE_HANDLE},
      {"h = \"12z\" + \"\";", sl_eval::MUST_BE_HANDLE},
      {"a = h < h;", sl_eval::OPERATOR_NOT_ALLOWED},
      {"f = f & 1;", sl_eval::OPERATOR_NOT_ALLOWED},
      {"s = s - \"x\";", sl_eval::OPERATOR_NOT_ALLOWED},
      {"a = s++;", sl_eval::UNARY_TYPE},
  };
  for (const auto& c : cases) {
    evaluated e(std::string("long a;\nstring s;\nhandle h;\nfloat f;\n") + c.statement + "\n");
    ASSERT_EQ(e.load_result, 0) << c.statement;
    EXPECT_EQ(e.run_all(), c.expected) << c.statement;
  }
}

TEST(ScriptEvaluate, HandlesFromTextsAndTheirComparisons) {
  evaluated e("handle h;\nhandle g;\nh = \"0x1F\" + \"\";\ng = 31;\nif (h == g) {\n}\nif (h != g) {\n}\n");
  ASSERT_EQ(e.load_result, 0) << e.last_log();
  ASSERT_EQ(e.run(2), 0);
  ASSERT_EQ(e.run(3), 0);
  vp_entry_s* h = e.object.global_pool()->get_record("h");
  EXPECT_EQ(reinterpret_cast<uintptr_t>(h->value.handle.object), 31u);
  ASSERT_EQ(e.run(4), 0);
  EXPECT_EQ(e.control.truth, 1);
  ASSERT_EQ(e.run(6), 0);
  EXPECT_EQ(e.control.truth, 0);
}

TEST(ScriptEvaluate, ArrayElementsByPositionAndKey) {
  evaluated e("long x[];\nlong a;\nlong b;\nx[2] = 7;\nx[\"k\"] = 5;\na = x[\"k\"] + x[2];\nb = x[\"missing\"];\n");
  ASSERT_EQ(e.load_result, 0) << e.last_log();
  ASSERT_EQ(e.run_all(), 0) << e.last_log();
  EXPECT_EQ(e.integer("a"), 12);
  // A key the array does not have reads as 0 and is not added.
  EXPECT_EQ(e.integer("b"), 0);
  int entry = e.object.global_pool()->find("x");
  EXPECT_LT(e.object.global_pool()->array_key_get_position(entry, 0, "missing"), 0);
  EXPECT_GE(e.object.global_pool()->array_key_get_position(entry, 0, "k"), 0);
}

TEST(ScriptEvaluate, SubscriptsAndKeysAreChecked) {
  std::string key79(79, 'k'), key80(80, 'k');
  struct {
    std::string statement;
    int expected;
  } cases[] = {
      {"x[\"" + key79 + "\"] = 1;", 0},
      {"x[\"" + key80 + "\"] = 1;", sl_eval::KEY_TOO_LONG},
      {"x[\" key\"] = 1;", sl_eval::KEY_INVALID},
      {"x[\"key \"] = 1;", sl_eval::KEY_INVALID},
      {"x[\"\"] = 1;", sl_eval::KEY_EMPTY},
      {"x[0 - 1] = 1;", sl_eval::SUBSCRIPT_OVERFLOW},
      {"x[1.5] = 1;", sl_eval::SUBSCRIPT_INTEGER},
  };
  for (const auto& c : cases) {
    evaluated e("long x[];\n" + c.statement + "\n");
    ASSERT_EQ(e.load_result, 0) << c.statement;
    EXPECT_EQ(e.run_all(), c.expected) << c.statement;
  }
  evaluated e("long x[];\nx[\" key\"] = 1;\n");
  e.run_all();
  EXPECT_STREQ(e.object.extended_error_text, "[' key']");
}

namespace {

// A test extension: TestAdd sums its integer arguments, TestJoin joins its
// two texts, TestThrow throws, TestLength gives the length of its text,
// TestSevere fails as an internal error does, TestDropForms drops the
// script's bound forms as a new load does and gives 7.
const gtm_s_entry_s extension_names[] = {
    {"TestAdd", 0x5C000001}, {"TestJoin", 0x5C000002}, {"TestThrow", 0x5C000003}, {"TestLength", 0x5C000004},
    {"TestSevere", 0x5C000005}, {"TestDropForms", 0x5C000006}, {"", 0}};

int extension_dispatch(sl_dll_session_s* session, uint32_t code, sp_call_s* call) {
  script* s = session->owner;
  int n = 0;
  switch (code) {
    case 0x5C000001: {
      int64_t sum = 0, value = 0;
      while (!s->is_last_parameter(call, n)) {
        int result = s->get_parameter(call, &n, &value);
        if (result < 0) return result;
        sum += value;
      }
      return s->set_return_value(call, sum);
    }
    case 0x5C000002: {
      char a[64], b[64];
      s->get_parameter(call, &n, a, sizeof a);
      s->get_parameter(call, &n, b, sizeof b);
      return s->set_return_value(call, (std::string(a) + b).c_str());
    }
    case 0x5C000003: throw std::runtime_error("handler failed");
    case 0x5C000005: return ERROR_CONDITION;
    case 0x5C000006:
      s->execute.bound.reset();
      return s->set_return_value(call, 7);
    case 0x5C000004: {
      char a[64];
      int result = s->get_parameter(call, &n, a, sizeof a);
      if (result < 0) return result;
      return s->set_return_value(call, static_cast<int>(std::strlen(a)));
    }
    default: return 0;
  }
}

class ScriptEvaluateCalls : public ::testing::Test {
 protected:
  void SetUp() override {
    sl_dll_extension_s extension{};
    extension.group_code = 0x5C000000;
    extension.names = extension_names;
    std::snprintf(extension.display_name, sizeof extension.display_name, "EvalTest");
    extension.dispatch = extension_dispatch;
    ASSERT_EQ(table.register_extension(&extension), 0);
    ASSERT_EQ(table.build(), 0);
  }
  script_name_table table;
};

TEST_F(ScriptEvaluateCalls, ExtensionFunctionsTakeArgumentsAndGiveResults) {
  evaluated e("long a;\nstring s;\nlong b;\na = TestAdd(1, 2 * 3, 4) + 1;\ns = TestJoin(\"ab\", s + \"cd\");\n"
              "b = TestAdd(TestAdd(a, 1), a);\n",
              &table);
  ASSERT_EQ(e.load_result, 0) << e.last_log();
  ASSERT_EQ(e.run(3), 0);
  EXPECT_EQ(e.integer("a"), 12);
  ASSERT_EQ(e.run(4), 0);
  EXPECT_EQ(e.text("s"), "abcd");
  ASSERT_EQ(e.run(5), 0);
  EXPECT_EQ(e.integer("b"), 25);
}

TEST_F(ScriptEvaluateCalls, ACharArrayGoesAsText) {
  evaluated e("char c[16];\nlong a;\nc = \"hello\";\na = TestLength(c);\n", &table);
  ASSERT_EQ(e.load_result, 0) << e.last_log();
  ASSERT_EQ(e.run_all(), 0) << e.last_log();
  EXPECT_EQ(e.integer("a"), 5);
}

TEST_F(ScriptEvaluateCalls, AnExceptionInAHandlerFailsTheCall) {
  box_counter boxes;
  evaluated e("long a;\na = TestThrow();\n", &table);
  ASSERT_EQ(e.load_result, 0) << e.last_log();
  EXPECT_EQ(e.run_all(), sl_eval::CALL_EXCEPTION);
  EXPECT_STREQ(e.object.extended_error_text, "[Exception 0xE06D7363]");
}

TEST_F(ScriptEvaluateCalls, AResultOfTheWrongTypeFails) {
  evaluated e("handle h;\nh = TestAdd(1);\n", &table);
  ASSERT_EQ(e.load_result, 0) << e.last_log();
  EXPECT_EQ(e.run_all(), sl_eval::RESULT_NOT_HANDLE);
}

// A whole run through the executor, its statements evaluated here.
struct whole_run {
  script object;
  xStringPool pool{"test source"};
  sl_run_s request{};

  int run(const std::string& text, const char* entry = "main") {
    pool.append_string(text.data(), static_cast<int>(text.size()));
    request.source = &pool;
    request.entry = entry;
    object.execute.evaluator = [](script* s, const sl_evaluate_s& r, sl_statement_value_s* v) {
      return s->evaluate_statement(r, v);
    };
    return object.run(&request);
  }
  std::string errors() {
    std::string all;
    class log* messages = object.error_log();
    int n = messages->get_message_count(LOG_NONE);
    for (int i = 0; i < n; i++) {
      char line[1024] = "";
      messages->get_message(i, line, sizeof line);
      all += std::string(line) + "\n";
    }
    return all;
  }
};

TEST(ScriptEvaluateRun, UserFunctionsTakeArgumentsAndReturnValues) {
  whole_run w;
  int result = w.run(
      "int twice(int p) {\n return p * 2;\n}\n"
      "string greet(string who) {\n return \"hi \" + who;\n}\n"
      "int main() {\n string s;\n int a;\n a = twice(3) + twice(twice(1));\n s = greet(\"bo\") + \"!\";\n"
      " if (s == \"hi bo!\") {\n  return a;\n }\n return 0 - 1;\n}\n");
  EXPECT_EQ(result, 0) << w.errors();
  EXPECT_EQ(w.request.return_block.integer, 10) << w.errors();
}

TEST(ScriptEvaluateRun, RecursionStopsAtTheDepthLimit) {
  whole_run w;
  w.run("int deep(int n) {\n return deep(n + 1);\n}\nint main() {\n return deep(0);\n}\n");
  EXPECT_NE(w.errors().find("Call exceeds maximum stack depth."), std::string::npos) << w.errors();
}

TEST(ScriptEvaluate, ArraysTranslateToClusterText) {
  evaluated e("long x[];\nlong y[];\nstring s[];\nx[0] = 42;\nx[\"b\"] = 1;\ns[\"q\"] = \"say \\\"hi\\\"\";\n");
  ASSERT_EQ(e.load_result, 0) << e.last_log();
  ASSERT_EQ(e.run_all(), 0) << e.last_log();
  auto translate = [&](const char* name, int decimal) {
    sl_op_term_s operand{};
    operand.pool = e.object.global_pool();
    operand.index = operand.pool->find(name);
    int result = e.object.process_operation_translate_cluster(&operand, decimal);
    EXPECT_EQ(result, 0) << name;
    EXPECT_EQ(operand.type, static_cast<uint32_t>(VP_BASE_CLUSTER));
    return std::string(e.object.working_pool()->get_string_pointer(operand.cluster_position));
  };
  std::string hex = translate("x", 0);
  EXPECT_NE(hex.find("0x000000000000002A"), std::string::npos) << hex;
  EXPECT_NE(hex.find("b:"), std::string::npos) << hex;
  std::string decimal = translate("x", 1);
  EXPECT_NE(decimal.find("42"), std::string::npos) << decimal;
  EXPECT_EQ(decimal.find("0x"), std::string::npos) << decimal;
  EXPECT_EQ(translate("y", 0), "");
  std::string text = translate("s", 0);
  EXPECT_NE(text.find("\"say \\\"hi\\\"\""), std::string::npos) << text;
}

TEST(ScriptEvaluate, TablesAndCubesTranslateRowByRow) {
  evaluated e("long t[2][3];\nfloat c[2][1][1];\nt[1][\"k\"] = 5;\nc[1][0][0] = 1.5;\n");
  ASSERT_EQ(e.load_result, 0) << e.last_log();
  ASSERT_EQ(e.run_all(), 0) << e.last_log();
  auto translate = [&](const char* name, int subscripts) {
    sl_op_term_s operand{};
    operand.pool = e.object.global_pool();
    operand.index = operand.pool->find(name);
    operand.subscript.count = subscripts;
    operand.subscript.index[0] = 1;
    EXPECT_EQ(e.object.process_operation_translate_cluster(&operand, 1), 0) << name;
    return std::string(e.object.working_pool()->get_string_pointer(operand.cluster_position));
  };
  std::string table = translate("t", 0);
  EXPECT_EQ(table.rfind("Axes: 2;", 0), 0u) << table;
  EXPECT_NE(table.find("{Row: 0;"), std::string::npos) << table;
  EXPECT_NE(table.find("{Row: 1;"), std::string::npos) << table;
  EXPECT_NE(table.find("k:5"), std::string::npos) << table;
  // One subscript written: the row of t as a list.
  std::string row = translate("t", 1);
  EXPECT_EQ(row.find("Axes: 2"), std::string::npos) << row;
  EXPECT_NE(row.find("k:5"), std::string::npos) << row;
  std::string cube = translate("c", 0);
  EXPECT_EQ(cube.rfind("Axes: 3;", 0), 0u) << cube;
  EXPECT_NE(cube.find("1.5"), std::string::npos) << cube;
}

TEST(ScriptEvaluate, ClusterAssignmentNeedsMatchingShapes) {
  evaluated e("long x[];\nlong y[];\nlong t[2][2];\nx = t;\nx = y;\nx += y;\n");
  ASSERT_EQ(e.load_result, 0) << e.last_log();
  EXPECT_EQ(e.run(3), sl_eval::DIMENSIONS_MISMATCH);
  EXPECT_EQ(e.run(4), 0);
  EXPECT_EQ(e.control.result_type, static_cast<uint32_t>(VP_BASE_CLUSTER));
  EXPECT_EQ(e.run(5), sl_eval::OPERATOR_NOT_ALLOWED);
}

TEST(ScriptEvaluate, ClusterAssignmentReplacesTheTargetsElements) {
  // y holds an element that x lacks: the assignment clears it first.
  evaluated e(
      "long x[];\nlong y[];\nstring s[];\nstring t[];\nlong a;\nlong b;\nlong c;\nstring u;\n"
      "x[0] = 4;\nx[\"k\"] = 5;\ny[7] = 9;\ny = x;\na = y[0];\nb = y[\"k\"];\nc = y[7];\n"
      "s[\"q\"] = \"say \\\"hi\\\"\\r\\n\";\nt = s;\nu = t[\"q\"];\n");
  ASSERT_EQ(e.load_result, 0) << e.last_log();
  ASSERT_EQ(e.run_all(), 0) << e.last_log();
  EXPECT_EQ(e.integer("a"), 4);
  EXPECT_EQ(e.integer("b"), 5);
  EXPECT_EQ(e.integer("c"), 0);
  EXPECT_EQ(e.text("u"), "say \"hi\"\r\n");
}

TEST(ScriptEvaluate, WideStringsJoinAndCompare) {
  evaluated e("wstring w;\nlong a;\nlong b;\nw = L\"ab\" + \"cd\";\na = L\"\\u00E9\" > L\"z\";\nb = w == L\"abcd\";\n");
  ASSERT_EQ(e.load_result, 0) << e.last_log();
  ASSERT_EQ(e.run_all(), 0) << e.last_log();
  vp_entry_s* w = e.object.global_pool()->get_record("w");
  std::u16string text(e.object.global_pool()->get_w_string_pointer(w->value.string.offset),
                      static_cast<size_t>(w->value.string.length));
  EXPECT_EQ(text, u"abcd");
  EXPECT_EQ(e.integer("a"), 1);
  EXPECT_EQ(e.integer("b"), 1);
}

TEST(ScriptEvaluate, TextsReadAsFloats) {
  evaluated e("float f;\nfloat g;\nf = \"2.5\";\ng = \"abc\";\n");
  ASSERT_EQ(e.load_result, 0) << e.last_log();
  ASSERT_EQ(e.run(2), 0);
  EXPECT_DOUBLE_EQ(e.real("f"), 2.5);
  int logged = e.object.error_log()->get_message_count(LOG_NONE);
  ASSERT_EQ(e.run(3), 0);
  EXPECT_DOUBLE_EQ(e.real("g"), 0.0);
  EXPECT_EQ(e.object.error_log()->get_message_count(LOG_NONE), logged + 1);
  EXPECT_NE(e.last_log().find("Unable to translate value for type casting."), std::string::npos);
}

TEST(ScriptEvaluate, TextsCrossBetweenWideAndAnsi) {
  // A wide result assigned to an ANSI string is narrowed, not cut at its
  // first unit's high byte; an ANSI group in a wide expression is widened.
  evaluated e("string s;\nwstring w;\nw = L\"xy\";\ns = w + L\"z\";\nw = (\"ab\" + \"c\") + L\"d\";\n");
  ASSERT_EQ(e.load_result, 0) << e.last_log();
  ASSERT_EQ(e.run_all(), 0) << e.last_log();
  EXPECT_EQ(e.text("s"), "xyz");
  vp_entry_s* w = e.object.global_pool()->get_record("w");
  std::u16string text(e.object.global_pool()->get_w_string_pointer(w->value.string.offset),
                      static_cast<size_t>(w->value.string.length));
  EXPECT_EQ(text, u"abcd");
}

TEST_F(ScriptEvaluateCalls, ASevereErrorEndsTheRunAndIsLoggedOnce) {
  whole_run w;
  w.object.use_name_table(&table);
  int result = w.run("int main() {\n int a;\n a = TestSevere();\n return 0;\n}\n");
  EXPECT_LT(result, 0);
  // Without the line a console run would end with exit code 0.
  EXPECT_EQ(w.object.error_log()->get_message_count(LOG_ERROR), 1) << w.errors();
}

// A statement running from its bound form calls a user function that drops
// the forms (as loading the script again does): the statement ends on the
// form it started with, and the next turn binds afresh.
TEST_F(ScriptEvaluateCalls, FormsDroppedDuringACallAreKeptUntilTheStatementEnds) {
  script object;
  object.use_name_table(&table);
  xStringPool pool{"test source"};
  const std::string text =
      "int g;\nint f(int n) {\n  if (n == 2) {\n    g = TestDropForms();\n  }\n  return n * 10;\n}\n"
      "int main() {\n  int i;\n  int t;\n  t = 0;\n  for (i = 0; i < 5; i++) {\n    t = t + f(i) + 1;\n  }\n"
      "  return t + g;\n}\n";
  pool.append_string(text.data(), static_cast<int>(text.size()));
  sl_run_s request{};
  request.source = &pool;
  request.entry = "main";
  ASSERT_EQ(object.run(&request), 0);
  EXPECT_EQ(request.return_block.integer, 105 + 7);
}

// The register machine is on unless switched off: a recursive function of
// ints alone gets register code; switched off, none is made, and the calls
// run the other ways to the same result.
TEST_F(ScriptEvaluateCalls, TheRegisterMachineIsOnUnlessSwitchedOff) {
  const std::string text =
      "int fib(int n) {\n  if (n < 2) {\n    return n;\n  }\n  return fib(n - 1) + fib(n - 2);\n}\n"
      "int main() {\n  int i;\n  int s;\n  s = 0;\n  for (i = 0; i < 200; i++) {\n    s = s + i % 7;\n  }\n"
      "  return s + fib(15);\n}\n";
  const char* environment = std::getenv("CADREL_REGISTER_MACHINE");
  const bool environment_on = environment == nullptr || std::strcmp(environment, "0") != 0;
  for (int machine : {-1, 0, 1}) {
    sl_bound::set_machine_switch(machine);
    script object;
    object.use_name_table(&table);
    xStringPool pool{"test source"};
    pool.append_string(text.data(), static_cast<int>(text.size()));
    sl_run_s request{};
    request.source = &pool;
    request.entry = "main";
    EXPECT_EQ(object.run(&request), 0) << "switch " << machine;
    EXPECT_EQ(request.return_block.integer, 594 + 610) << "switch " << machine;
    const bool on = machine == 1 || (machine == -1 && environment_on);
    ASSERT_TRUE(object.execute.bound) << "switch " << machine;
    EXPECT_EQ(object.execute.bound->register_functions.empty(), !on) << "switch " << machine;
  }
  sl_bound::set_machine_switch(-1);
}

// On the register machine: a function on register code (from its 64th
// call; its callee is on register code before it) calls one that hands its
// call to the executor, where the forms are dropped (as a new load drops
// them). The caller goes on in the executor from the statement
// after the call's, its frame made from its own program's image, both when
// it hands over later (at a built-in) and when it would have run on, and
// from main's loop and a string function's frame; each program gives what
// the operation lists give.
TEST_F(ScriptEvaluateCalls, FormsDroppedInACalleeOnTheMachineLeaveTheCallerToTheExecutor) {
  struct case_s {
    const char* name;
    const char* text;
    int64_t expected;
  };
  const case_s cases[] = {
      {"a hand-over after the call",
       "int g;\nint h(int n) {\n  if (n == 150) {\n    g = TestDropForms();\n  }\n  return n + 1;\n}\n"
       "int f(int n) {\n  int t;\n  t = h(n) * 2;\n  if (n == 150) {\n    t = t + TestAdd(1, 2);\n  }\n"
       "  return t;\n}\n"
       "int main() {\n  int i;\n  int s;\n  s = 0;\n  for (i = 0; i < 100; i++) {\n    s = s + h(i + 1000);\n  }\n"
       "  for (i = 0; i < 200; i++) {\n    s = s + f(i);\n  }\n"
       "  return s + g;\n}\n",
       105050 + 40200 + 3 + 7},
      {"the call last in a loop's block",
       "int g;\nint h(int n) {\n  if (n == 150) {\n    g = TestDropForms();\n  }\n  return n;\n}\n"
       "int f(int n) {\n  int t, k;\n  t = 0;\n  k = 0;\n  while (k < 3) {\n    k++;\n    t = t + h(n + k);\n  }\n"
       "  return t;\n}\n"
       "int main() {\n  int i;\n  int s;\n  s = 0;\n  for (i = 0; i < 100; i++) {\n    s = s + h(i + 1000);\n  }\n"
       "  for (i = 0; i < 200; i++) {\n    s = s + f(i);\n  }\n"
       "  return s + g;\n}\n",
       104950 + 3 * 19900 + 6 * 200 + 7},
      {"main's loop entered on the machine",
       "int g;\nint h(int n) {\n  if (n == 150) {\n    g = TestDropForms();\n  }\n  return n;\n}\n"
       "int main() {\n  int i;\n  int s;\n  s = 0;\n  i = 0;\n  while (i < 300) {\n    s = s + h(i);\n    i++;\n  }\n"
       "  return s + g;\n}\n",
       44850 + 7},
      {"a string function keeping a frame",
       "int g;\nint h(int n) {\n  if (n == 150) {\n    g = TestDropForms();\n  }\n  return n;\n}\n"
       "string f(int n, string s) {\n  int t;\n  t = h(n);\n  if (s == \"a\") {\n    t = t + 1;\n  }\n  return s;\n}\n"
       "int main() {\n  int i;\n  int s;\n  string w;\n  s = 0;\n  for (i = 0; i < 200; i++) {\n    w = f(i, \"a\");\n"
       "    if (w == \"a\") {\n      s = s + 1;\n    }\n    s = s + i;\n  }\n  return s + g;\n}\n",
       19900 + 200 + 7},
      // (Its calls further out, on their if and elseif tests, take the
      // way their values give in the executor.)
      {"a recursion testing its own calls",
       "int g;\nint r(int n, int at) {\n  if (n == 0) {\n    if (at == 150) {\n      g = TestDropForms();\n    }\n"
       "    return at % 3;\n  }\n  if (r(n - 1, at) == 1) {\n    return n;\n  } elseif (r(n - 1, at + 1) == 2) {\n"
       "    return 2 * n;\n  }\n  return 0 - 1;\n}\n"
       "int main() {\n  int i;\n  int s;\n  s = 0;\n  for (i = 0; i < 200; i++) {\n    s = s + r(3, i);\n  }\n"
       "  return s + g;\n}\n",
       269 + 7},
  };
  for (const case_s& c : cases) {
    for (int machine : {0, 1}) {
      sl_bound::set_machine_switch(machine);
      script object;
      object.use_name_table(&table);
      xStringPool pool{"test source"};
      const std::string text = c.text;
      pool.append_string(text.data(), static_cast<int>(text.size()));
      sl_run_s request{};
      request.source = &pool;
      request.entry = "main";
      EXPECT_EQ(object.run(&request), 0) << c.name << " machine " << machine;
      EXPECT_EQ(request.return_block.integer, c.expected) << c.name << " machine " << machine;
    }
  }
  sl_bound::set_machine_switch(-1);
}

// On the register machine: code made again while its calls, its callers'
// calls or its loop still run, as its branches are found one at a time.
// Each program gives what the other ways give; and the versions nothing
// can run any more are emptied, none that a plan names or that a kept
// code's call keeps.
TEST_F(ScriptEvaluateCalls, CodeMadeAgainWhileItRunsKeepsWhatCanStillRun) {
  const char* const pick =
      "int pick(int n) {\n  int r;\n  r = 0;\n  if (n % 97 == 0) {\n    r = 1;\n  } elseif (n % 89 == 0) {\n"
      "    r = 2;\n  } elseif (n % 83 == 0) {\n    r = 3;\n  } elseif (n % 79 == 0) {\n    r = 4;\n  } else {\n"
      "    r = n % 7;\n  }\n  return r;\n}\n";
  const char* const walk =
      "int walk(int n, int depth) {\n  int r;\n  r = n % 5;\n  if (depth == 0) {\n    return r;\n  }\n"
      "  if (n % 97 == 0) {\n    r = r + 11;\n  } elseif (n % 89 == 0) {\n    r = r + 13;\n"
      "  } elseif (n % 83 == 0) {\n    r = r * 3;\n  }\n"
      "  r = r + walk(n * 7 + depth, depth - 1);\n  return r + walk(n + 3, depth - 1);\n}\n";
  struct case_s {
    const char* name;
    std::string text;
    bool empties;  // some version is made again and left behind
  };
  const case_s cases[] = {
      {"a callee called from main's loop and statements",
       std::string(pick) +
           "int main() {\n  int s;\n  int i;\n  s = 0;\n  for (i = 1; i < 3000; i++) {\n    s = s + pick(i);\n  }\n"
           "  s = s + pick(97 * 89);\n  for (i = 1; i < 3000; i++) {\n    s = s + pick(i * 3);\n  }\n  return s;\n}\n",
       true},
      {"a callee made again while its caller's loop runs",
       std::string(pick) +
           "int sum(int from, int count) {\n  int s;\n  int i;\n  s = 0;\n"
           "  for (i = from; i < from + count; i++) {\n    s = s + pick(i);\n  }\n  return s;\n}\n"
           "int main() {\n  int s;\n  int i;\n  s = 0;\n  for (i = 0; i < 40; i++) {\n    s = s + sum(i * 211, 150);\n"
           "  }\n  return s;\n}\n",
       true},
      {"a recursion made again inside its descent",
       std::string(walk) +
           "int main() {\n  int s;\n  int i;\n  s = 0;\n  for (i = 0; i < 60; i++) {\n    s = s + walk(i * 37, 5);\n"
           "  }\n  s = s + walk(5, 9);\n  return s;\n}\n",
       true},
      {"a loop made again while its function runs",
       std::string(walk) +
           "int scan(int from) {\n  int s;\n  int i;\n  s = 0;\n  i = from;\n  while (i < from + 400) {\n"
           "    if (i % 151 == 0) {\n      s = s + walk(i, 3);\n    } elseif (i % 157 == 0) {\n      s = s - 5;\n"
           "    } else {\n      s = s + i % 4;\n    }\n    i++;\n  }\n  return s;\n}\n"
           "int main() {\n  int s;\n  int i;\n  s = 0;\n  for (i = 0; i < 30; i++) {\n    s = s + scan(i * 401);\n"
           "  }\n  return s;\n}\n",
       true},
      {"a string callee called held and in a join over calls beside a callee made again",
       std::string(pick) +
           "string label(int n) {\n  string r;\n  if (n % 97 == 0) {\n    r = \"a\";\n  } elseif (n % 89 == 0) {\n"
           "    r = \"bb\";\n  } else {\n    r = \"ccc\";\n  }\n  return r + \"!\";\n}\n"
           "int main() {\n  int s;\n  int i;\n  string t, u;\n  s = 0;\n  for (i = 1; i < 3000; i++) {\n"
           "    s = s + pick(i);\n    t = label(i);\n    u = \"x\" + label(i * 3);\n"
           "    s = s + GetStringLength(t) + GetStringLength(u);\n  }\n  s = s + pick(97 * 89);\n"
           "  for (i = 1; i < 3000; i++) {\n    s = s + pick(i * 3);\n    t = label(i * 7);\n"
           "    u = \"y\" + label(i);\n    s = s + GetStringLength(t) + GetStringLength(u);\n  }\n  return s;\n}\n",
       true},
      {"code made once",
       "int twice(int n) {\n  return n * 2;\n}\n"
       "int main() {\n  int s;\n  int i;\n  s = 0;\n  for (i = 1; i < 3000; i++) {\n    s = s + twice(i);\n"
       "  }\n  return s;\n}\n",
       false},
  };
  for (const case_s& c : cases) {
    int64_t results[2] = {0, 0};
    for (int machine : {0, 1}) {
      sl_bound::set_machine_switch(machine);
      script object;
      object.use_name_table(&table);
      xStringPool pool{"test source"};
      pool.append_string(c.text.data(), static_cast<int>(c.text.size()));
      sl_run_s request{};
      request.source = &pool;
      request.entry = "main";
      EXPECT_EQ(object.run(&request), 0) << c.name << " machine " << machine;
      results[machine] = request.return_block.integer;
      if (machine == 0) continue;
      ASSERT_TRUE(object.execute.bound) << c.name;
      const sl_bound_program_s& program = *object.execute.bound;
      const auto emptied = [&](int32_t index) {
        return index >= 0 && program.register_functions[size_t(index)].emptied;
      };
      for (const sl_statement_plan_s& plan : program.plans) {
        EXPECT_FALSE(emptied(plan.register_function)) << c.name;
        EXPECT_FALSE(emptied(plan.machine_code)) << c.name;
      }
      int emptied_count = 0;
      for (const sl_register_function_s& code : program.register_functions) {
        if (code.emptied) {
          ++emptied_count;
          EXPECT_TRUE(code.code.empty()) << c.name;
          continue;
        }
        for (const sl_register_instruction_s& made : code.code)
          if (made.callee_code != nullptr) EXPECT_FALSE(made.callee_code->emptied) << c.name;
        for (const sl_register_instruction_s& made : code.join_calls)
          if (made.callee_code != nullptr) EXPECT_FALSE(made.callee_code->emptied) << c.name;
        for (const sl_held_call_s& held : code.held_calls)
          if (held.callee != nullptr) EXPECT_FALSE(held.callee->emptied) << c.name;
      }
      EXPECT_EQ(emptied_count > 0, c.empties)
          << c.name << ": " << emptied_count << " of " << program.register_functions.size() << " emptied";
    }
    EXPECT_EQ(results[1], results[0]) << c.name;
  }
  sl_bound::set_machine_switch(-1);
}

// Programs that leave the most behind them on the thread and in the script
// object: joins over calls at several levels, appends, a text and an int
// switch, keyed elements, built-ins given texts, a late run-time error, a
// call of fewer arguments than the function takes; main alone looping with
// continue, break, an append, a keyed element and a switch; and a for loop
// whose block starts with an empty ";" (which keeps the loop's first term)
// after one whose terms lie as its own do, so that a copy of the loop's
// terms that ended at the ";" bound its test and increment to what the
// earlier copy left (the third local, for another's index).
const char* const BACK_TO_BACK[] = {
    "string tag(string name, int n) {\n  if (n % 2 == 0) {\n    return \"<\" + name + \">\";\n  }\n"
    "  return name + \"!\";\n}\n"
    "string kind(string s) {\n  if (s == \"<a>\") {\n    return \"alpha\";\n  } elseif (s == \"b!\") {\n"
    "    return \"beta\";\n  }\n  return \"other\";\n}\n"
    "int fib(int n) {\n  if (n < 2) {\n    return n;\n  }\n  return fib(n - 1) + fib(n - 2);\n}\n"
    "int main() {\n  int i;\n  int t;\n  string s;\n  for (i = 0; i < 150; i++) {\n"
    "    s = tag(\"b\", i) + kind(tag(\"a\", i + 1)) + tag(\"c\", i);\n    s += kind(\"b!\");\n"
    "    switch (s) {\n      case \"b!alpha\":\n        t = t + 1;\n        break;\n      default:\n"
    "        t = t + 2;\n    }\n    t = t + GetStringLength(s) + fib(i % 9);\n  }\n"
    "  AddMessage(\"%d %s\", t, s);\n  return t;\n}\n",

    "int keyed[];\nstring words[];\n"
    "int weigh(string w, int n) {\n  keyed[w] = keyed[w] + n;\n  if (n == 170) {\n    n = n / (n - 170);\n  }\n"
    "  return GetStringLength(w) * n;\n}\n"
    "int main() {\n  int i;\n  int t;\n  string w;\n  for (i = 0; i < 200; i++) {\n"
    "    w = GetStringSegment(\"pq\" + \"rs\", i % 3) + \"x\";\n    words[w] = words[w] + w;\n"
    "    t = t + weigh(w, i);\n  }\n  return t;\n}\n",

    "int pair(int a, int b) {\n  return a * 10 + b;\n}\n"
    "int main() {\n  int i;\n  int t;\n  for (i = 0; i < 80; i++) {\n    t = t + pair(i, 1);\n  }\n"
    "  t = t + pair(3);\n  return t;\n}\n",

    "int keyed[];\n"
    "int main() {\n  int i;\n  int n;\n  int t;\n  string s;\n  for (i = 0; i < 20; i++) {\n"
    "    if (i % 5 == 3) {\n      continue;\n    }\n    s = s + \"x\";\n    keyed[\"p\"] = keyed[\"p\"] + i;\n"
    "    switch (i % 4) {\n      case 0:\n        t = t + 1;\n        break;\n      case 1:\n        n++;\n"
    "        continue;\n      case 2:\n        t = t + 2;\n      default:\n        t = t + 3;\n    }\n"
    "    if (t > 40) {\n      break;\n    }\n    n++;\n    AddMessage(\"%d %d %d %s\", i, n, t, s);\n  }\n"
    "  AddMessage(\"%d %d %d %s %d\", i, n, t, s, keyed[\"p\"]);\n  return n;\n}\n",

    "int tally(int rounds) {\n  int r, got;\n  got = 0;\n  for (r = 0; r < rounds; r++) {\n    got = got + r;\n  }\n"
    "  return got;\n}\n"
    "int main() {\n  int n;\n  n = tally(50) + tally(20);\n  return n;\n}\n",

    "int main() {\n  short sh;\n  dword dw;\n  int c0;\n  int n;\n  for (c0 = 0; c0 < 4; c0++) {;\n    n++;\n"
    "    if (n > 50) {\n      break;\n    }\n  }\n  return c0 * 100 + n;\n}\n",
};

// A program run on object (which loads it at its first run) one way: 1 the operation lists
// alone, 0 the machine off, 2 the machine on; its result, returned int,
// error log and output, as the fuzz target compares them.
std::string run_way(script& object, const std::string& text, int way) {
  sl_bound::set_test_switch(way == 1 ? 1 : 0);
  sl_bound::set_machine_switch(way == 2 ? 1 : 0);
  std::string shown = script_run_text::run(object, text, "main");
  sl_bound::set_test_switch(-1);
  sl_bound::set_machine_switch(-1);
  return shown;
}

// Programs run one after the other in one process, each three ways, each in
// a script object of its own that takes the place (and often the memory of
// the forms, plans and code) of the one before it: every run gives what the
// operation lists give the program first, whatever ran before it on the
// thread.
TEST(ScriptEvaluateRun, ProgramsRunBackToBackGiveWhatEachGivesAlone) {
  std::vector<std::string> alone;
  for (const char* text : BACK_TO_BACK) {
    script object;
    alone.push_back(run_way(object, text, 1));
  }
  for (int round = 0; round < 2; ++round) {
    for (size_t p = 0; p < std::size(BACK_TO_BACK); ++p) {
      for (int way : {1, 0, 2}) {
        script object;
        EXPECT_EQ(run_way(object, BACK_TO_BACK[p], way), alone[p]) << "program " << p << " way " << way;
      }
    }
  }
}

// Texts moved into string elements and out of them, one text at a time, in
// loops long enough to run on register code: an element stored into
// itself, swaps through a local, texts that shrink, grow past the storage
// they held (new storage while the text read lies in the pool), elements
// never stored yet, numeric texts, a local array and a global one, a
// subscript past a fixed array's end: each way gives what the operation
// lists give.
TEST(ScriptEvaluateRun, TextsMovedThroughStringElementsGiveWhatTheOperationListsGive) {
  const char* const programs[] = {
      // Swaps, a self-store, a grown and a shrunk element, a long text.
      "string names[8];\n"
      "int step(int i) {\n  string t;\n  t = names[i & 7];\n  names[i & 7] = names[(i + 3) & 7];\n"
      "  names[(i + 3) & 7] = t;\n  names[i & 7] = names[i & 7];\n"
      "  if (i % 9 == 0) {\n    names[(i + 1) & 7] = names[(i + 1) & 7] + \"ab\";\n  }\n"
      "  if (i % 13 == 0) {\n    names[(i + 5) & 7] = \"x\";\n  }\n"
      "  if (i % 17 == 0) {\n    names[(i + 2) & 7] = \"a much longer text than any element held before it\";\n"
      "    names[(i + 4) & 7] = names[(i + 2) & 7];\n  }\n"
      "  names[(i + 6) & 7] = \"12abc\";\n  return GetStringLength(names[i & 7]) + TextToInteger(names[6]);\n}\n"
      "int main() {\n  int i, s;\n  for (i = 0; i < 8; i++) {\n    names[i] = FormatString(\"w%d\", i);\n  }\n"
      "  for (i = 0; i < 300; i++) {\n    s = s + step(i);\n  }\n"
      "  AddMessage(\"%d %s %s %s %s %s\", s, names[0], names[1], names[2], names[5], names[7]);\n  return s;\n}\n",
      // A local array of main's loop and a global one grown by its
      // subscripts; elements never stored yet; numeric texts.
      "string gs;\nstring kept[];\n"
      "int main() {\n  int i, s;\n  string l[4];\n  for (i = 0; i < 200; i++) {\n    l[i & 3] = \"7\";\n"
      "    l[(i + 1) & 3] = l[(i + 2) & 3];\n    kept[i % 5] = l[i & 3];\n    gs = kept[(i + 2) % 5];\n"
      "    kept[i % 5 + 5] = kept[i % 5 + 6];\n    l[i & 3] = \"-42x\";\n"
      "    s = s + GetStringLength(gs) + TextToInteger(kept[i % 5]);\n  }\n"
      "  AddMessage(\"%d [%s] [%s] [%s] %d\", s, gs, kept[3], kept[9], ArrayGetAxisDepth(kept));\n  return s;\n}\n",
      // A subscript past a fixed array's end, late in a loop on register code.
      "string few[4];\n"
      "int put(int i) {\n  few[i & 3] = \"ab\";\n  if (i == 150) {\n    few[4] = few[0];\n  }\n"
      "  few[(i + 1) & 3] = few[i & 3];\n  return i;\n}\n"
      "int main() {\n  int i, s;\n  for (i = 0; i < 200; i++) {\n    s = s + put(i);\n  }\n"
      "  AddMessage(\"%d %s\", s, few[1]);\n  return s;\n}\n",
  };
  for (size_t p = 0; p < std::size(programs); ++p) {
    std::string lists;
    {
      script object;
      lists = run_way(object, programs[p], 1);
    }
    for (int way : {0, 2}) {
      script object;
      EXPECT_EQ(run_way(object, programs[p], way), lists) << "program " << p << " way " << way;
    }
  }
}

// The subscripts past the first of an element of two or three axes lie
// beside the form, in its further_axes, named by place. Elements of many
// axes read and stored by int rules, in joins after rules (whose rules the
// register compiler takes into a form of their own), given to a built-in
// after rules (likewise), with a key on an axis past the first, and stored
// from a user call's text (their subscripts read after the call): each way
// gives what the operation lists give, and on the machine every bound form
// names only values its own table holds, and only forms with such elements
// keep a table.
TEST(ScriptEvaluateRun, ElementsOfManyAxesReadTheirSubscriptsBesideTheirForms) {
  const char* const programs[] = {
      "int grid[4][5];\nint cube[2][3][4];\n"
      "int sum(int n) {\n  int i, j, k, t;\n  t = 0;\n  for (i = 0; i < 4; i++) {\n    for (j = 0; j < 5; j++) {\n"
      "      grid[i][j] = i * 10 + j + n;\n      t = t + grid[i][j] * 2 - grid[3 - i][4 - j];\n    }\n  }\n"
      "  for (k = 0; k < 4; k++) {\n    cube[n % 2][k % 3][k] = cube[n % 2][k % 3][k] + k;\n"
      "    t = t + cube[1][2][k] - cube[0][k % 3][3 - k];\n  }\n  return t;\n}\n"
      "int main() {\n  int n, t;\n  for (n = 0; n < 120; n++) {\n    t = t + sum(n);\n  }\n  return t;\n}\n",

      "string names[3][4];\nstring table[][];\nint counts[3][4];\n"
      "string label(int i, int j) {\n  return FormatString(\"%d.%d\", i, j);\n}\n"
      "int fill(int n) {\n  int i, j, t;\n  string s;\n  t = 0;\n  for (i = 0; i < 2; i++) {\n"
      "    for (j = 0; j < 3; j++) {\n      names[i][j] = label(i + n % 2, j);\n"
      "      names[i + 1][j + 1] = names[i][j] + \"/\" + names[i][j];\n"
      "      s = names[i + 1][j] + \"-\" + names[i][j + 1];\n      table[i][\"name\"] = s;\n"
      "      counts[i][j] = n + j;\n      s = s + FormatString(\"%d\", counts[i][j] * 2) + names[i][j];\n"
      "      s = label(counts[i][j] * 2, j) + \"+\" + names[i][j];\n"
      "      s = s + names[counts[i][j] % 3][j] + \"-\" + names[i][j];\n"
      "      t = t + GetStringLength(names[i + 1][j + 1]) + GetStringLength(table[i][\"name\"]);\n"
      "      if (names[i][j] == table[i][\"name\"]) {\n        t = t + 1000;\n      }\n    }\n  }\n  return t;\n}\n"
      "int main() {\n  int n, t;\n  for (n = 0; n < 100; n++) {\n    t = t + fill(n);\n  }\n"
      "  AddMessage(\"%d [%s] [%s] [%s]\", t, names[2][3], names[1][2], table[1][\"name\"]);\n  return t;\n}\n",
  };
  for (size_t p = 0; p < std::size(programs); ++p) {
    std::string lists;
    {
      script object;
      lists = run_way(object, programs[p], 1);
    }
    for (int way : {0, 2}) {
      script object;
      EXPECT_EQ(run_way(object, programs[p], way), lists) << "program " << p << " way " << way;
      if (way != 2) continue;
      ASSERT_TRUE(object.execute.bound) << "program " << p;
      int many = 0;
      const sl_bound_program_s& program = *object.execute.bound;
      std::vector<const sl_bound_form_s*> forms;
      for (size_t statement = 0; statement < program.forms.size(); ++statement)
        for (int k = 0; k < sl_bound_program_s::FORMS_PER_STATEMENT; ++k)
          if (const sl_bound_form_s* slot = program.form_slot(int32_t(statement), k)) forms.push_back(slot);
      for (const sl_bound_form_s* each : forms) {
        const sl_bound_form_s& form = *each;
        const std::vector<sl_bound_value_s>* further = form.further_axes.get();
        size_t named = 0;
        auto check = [&](const sl_bound_operand_s& operand) {
          if (!operand.subscripted || operand.more_subscripts == 0) return;
          ++many;
          ASSERT_NE(further, nullptr) << "program " << p;
          named = std::max(named, size_t(operand.further) + operand.more_subscripts);
          EXPECT_LE(size_t(operand.further) + operand.more_subscripts, further->size()) << "program " << p;
        };
        for (const sl_bound_rule_s& rule : form.rules) {
          check(rule.left);
          check(rule.right);
        }
        for (const sl_bound_operand_s& argument : form.arguments) check(argument);
        if (form.state == sl_bound_form_s::BOUND && named == 0) EXPECT_EQ(further, nullptr) << "program " << p;
      }
      EXPECT_GT(many, 0) << "program " << p;
    }
  }
}

// A function's frame images lie beside its first statement's plan, made
// for the functions called alone: functions with body locals and local
// arrays, called often enough for register code, recursion, code made
// again when a rare branch is first taken, and top-level code (no main: on
// the machine, its image an empty frame), each way to the operation lists'
// output.
TEST(ScriptEvaluateRun, FrameImagesLieBesideTheFunctionsPlans) {
  struct case_s {
    const char* text;
    const char* entry;
    int functions[2];  // the plans that keep images, the machine off and on
  };
  const case_s cases[] = {
      {"int depth(int n) {\n  int here;\n  here = n;\n  if (n <= 0) {\n    return 0;\n  }\n"
       "  return depth(n - 1) + here;\n}\n"
       "string kind(int n) {\n  string s;\n  int a[3];\n  a[n % 3] = n;\n  s = \"k\";\n"
       "  if (n == 170) {\n    s = s + \"rare\";\n  }\n  return s + FormatString(\"%d\", a[n % 3]);\n}\n"
       "int main() {\n  int i, t;\n  string w;\n  for (i = 0; i < 200; i++) {\n    t = t + depth(i % 12);\n"
       "    w = kind(i);\n    t = t + GetStringLength(w);\n  }\n  AddMessage(\"%d %s\", t, w);\n  return t;\n}\n",
       "main",
       {3, 3}},
      {"int t;\nint i;\nstring s;\nfor (i = 0; i < 300; i++) {\n  t = t + i % 7;\n  s = FormatString(\"%d\", t);\n}\n"
       "AddMessage(\"%d %s\", t, s);\n",
       nullptr,
       {0, 1}},
  };
  for (const case_s& c : cases) {
    std::string lists;
    {
      script object;
      sl_bound::set_test_switch(1);
      sl_bound::set_machine_switch(0);
      lists = script_run_text::run(object, c.text, c.entry);
    }
    for (int machine : {0, 1}) {
      script object;
      sl_bound::set_test_switch(0);
      sl_bound::set_machine_switch(machine);
      EXPECT_EQ(script_run_text::run(object, c.text, c.entry), lists) << c.text << " machine " << machine;
      ASSERT_TRUE(object.execute.bound) << lists;
      int kept = 0;
      for (const sl_statement_plan_s& plan : object.execute.bound->plans) {
        if (plan.frame_images.get() == nullptr) {
          EXPECT_FALSE(plan.locals_ready);
          EXPECT_TRUE(plan.images().local_entries.empty() && plan.images().body_declarations.empty());
          continue;
        }
        ++kept;
        if (plan.locals_ready) EXPECT_GE(plan.images().local_entries.size(), size_t(plan.parameter_count));
      }
      EXPECT_EQ(kept, c.functions[machine]) << c.text << " machine " << machine;
    }
  }
  sl_bound::set_test_switch(-1);
  sl_bound::set_machine_switch(-1);
}

// A statement's first form lies in the program's table by statement; its
// others (a for statement's parts: initialiser, test, increment) in a
// block apart, made when it is given its second. Over the back-to-back
// programs (for loops nested and not, a loop's block starting with ";",
// calls, joins, switches), run the three ways: each gives what the
// operation lists give, a block is made only for a statement that uses it,
// and every for statement that ran has its parts' forms found there.
TEST(ScriptEvaluateRun, FormsPastAStatementsFirstLieApart) {
  for (size_t p = 0; p < std::size(BACK_TO_BACK); ++p) {
    std::string lists;
    {
      script object;
      lists = run_way(object, BACK_TO_BACK[p], 1);
    }
    for (int way : {0, 2}) {
      script object;
      EXPECT_EQ(run_way(object, BACK_TO_BACK[p], way), lists) << "program " << p << " way " << way;
      ASSERT_TRUE(object.execute.bound);
      const sl_bound_program_s& program = *object.execute.bound;
      ASSERT_EQ(program.extra_of.size(), program.forms.size());
      int blocks = 0;
      for (size_t statement = 0; statement < program.forms.size(); ++statement) {
        if (program.extra_of[statement] < 0) {
          EXPECT_EQ(program.form_slot(int32_t(statement), 1), nullptr);
          continue;
        }
        ++blocks;
        ASSERT_LT(size_t(program.extra_of[statement]), program.extra_forms.size());
        EXPECT_NE(program.forms[statement].state, sl_bound_form_s::UNSEEN) << "program " << p;
        EXPECT_NE(program.form_slot(int32_t(statement), 1)->state, sl_bound_form_s::UNSEEN) << "program " << p;
      }
      EXPECT_EQ(size_t(blocks), program.extra_forms.size()) << "program " << p;
      EXPECT_GT(blocks, 0) << "program " << p;  // each has a for loop
      for (size_t statement = 0; statement < program.plans.size() && statement < program.forms.size(); ++statement) {
        const sl_statement_plan_s& plan = program.plans[statement];
        if (plan.keyword != SL_KEYWORD_FOR || program.forms[statement].state == sl_bound_form_s::UNSEEN) continue;
        int parts = 0;
        for (int part = 0; part < 3; ++part) parts += plan.part_end[part] > plan.part_first[part] ? 1 : 0;
        if (parts > 1) EXPECT_GE(program.extra_of[statement], 0) << "program " << p << " statement " << statement;
      }
    }
  }
}

}  // namespace
