// The statement executor and the entry run over loaded scripts, with the
// expression evaluation stood in by answers given per statement text, so the
// order in which statements run shows every flow decision.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "Platform/key_state.h"

namespace {

sl_statement_value_s truth(int value) {
  sl_statement_value_s v{};
  v.truth = value;
  v.type = VP_BASE_INTEGER;
  v.integer = value;
  return v;
}

sl_statement_value_s integer_value(int64_t value) {
  sl_statement_value_s v = truth(value != 0);
  v.integer = value;
  return v;
}

sl_statement_value_s of_type(uint32_t type) {
  sl_statement_value_s v{};
  v.type = type;
  return v;
}

// A string answer: the text is put into the working pool when it is given.
struct text_answer {
  std::string text;
};

struct run_fixture {
  script object;
  xStringPool pool{"test source"};
  sl_run_s request{};
  std::vector<std::string> seen;  // the evaluated statements, in order
  std::map<std::string, std::deque<sl_statement_value_s>> answers;
  std::map<std::string, std::deque<std::string>> texts;
  static run_fixture* current;

  run_fixture() { current = this; }

  int run(const std::string& text, const char* entry = nullptr) {
    pool.append_string(text.data(), static_cast<int>(text.size()));
    request.source = &pool;
    request.entry = entry;
    object.execute.evaluator = &evaluate;
    return object.run(&request);
  }

  // The statement's text, with "#part" for the parts of a for.
  static std::string key(script* s, const sl_evaluate_s& r) {
    char line[512] = "";
    s->get_source_line(r.statement, line, sizeof line);
    std::string text(line);
    while (!text.empty() && (text.back() == ' ' || text.back() == '{' || text.back() == '\r')) text.pop_back();
    size_t start = text.find_first_not_of(" \t");
    text = start == std::string::npos ? "" : text.substr(start);
    const sl_statement_s* entry = s->program.epm.at(r.statement);
    const sl_term_s* keyword = s->program.esm.at(entry->first_term + 1);
    if (keyword->type == SL_TERM_KEYWORD && keyword->value == SL_KEYWORD_FOR) {
      for (int part = 0; part < 3; ++part)
        if (sl_for_get(keyword, SL_FOR_FIRST_RULE + part) == r.first_rule &&
            sl_for_get(keyword, SL_FOR_END_RULE + part) == r.end_rule)
          return "for#" + std::to_string(part);
    }
    return text;
  }

  static int evaluate(script* s, const sl_evaluate_s& r, sl_statement_value_s* value) {
    std::string k = key(s, r);
    current->seen.push_back(k);
    auto t = current->texts.find(k);
    if (t != current->texts.end() && !t->second.empty()) {
      int offset = 0;
      s->working_pool()->append_string(t->second.front().c_str(), -1, &offset);
      t->second.pop_front();
      *value = of_type(VP_BASE_ASTRING);
      value->string_position = offset;
      return 0;
    }
    auto a = current->answers.find(k);
    if (a != current->answers.end() && !a->second.empty()) {
      *value = a->second.front();
      a->second.pop_front();
      return 0;
    }
    // "return n;" answers n; everything else is false and typeless.
    long n = 0;
    if (std::sscanf(k.c_str(), "return %ld;", &n) == 1) *value = integer_value(n);
    return 0;
  }

  std::string errors() {
    std::string all;
    class log* messages = object.error_log();
    int n = messages->get_message_count(LOG_NONE);
    for (int i = 0; i < n; i++) {
      char text[4096] = "";
      if (messages->get_message(i, text, sizeof text) < 0 || !text[0]) continue;
      all += std::string(text) + "\n";
    }
    return all;
  }
  bool logged(const char* number) { return errors().find(number) != std::string::npos; }
  std::string trail() {
    std::string all;
    for (auto& s : seen) all += s + "|";
    return all;
  }
};
run_fixture* run_fixture::current = nullptr;

}  // namespace

TEST(ScriptExecute, ForLoopRunsInitialiserOnceThenConditionBodyIncrement) {
  run_fixture f;
  f.answers["for#1"] = {truth(1), truth(1)};
  int result = f.run("int main() {\n int i;\n for (i = 0; i < 2; i++) {\n  i = 7;\n }\n return 0;\n}\n");
  EXPECT_EQ(result, 0) << f.errors();
  EXPECT_EQ(f.trail(), "for#0|for#1|i = 7;|for#2|for#1|i = 7;|for#2|for#1|return 0;|");
  EXPECT_EQ(f.request.return_block.type, SL_TYPE_INTEGER);
}

TEST(ScriptExecute, IfElseifElseChainsTakeOneBranch) {
  struct {
    int if_value;
    int elseif_value;
    const char* trail;
  } cases[] = {
      {1, 0, "if (a)|c = 1;|return 0;|"},
      {0, 1, "if (a)|elseif (b)|c = 2;|return 0;|"},
      {0, 0, "if (a)|elseif (b)|c = 3;|return 0;|"},
  };
  for (auto& c : cases) {
    run_fixture f;
    f.answers["if (a)"] = {truth(c.if_value)};
    f.answers["elseif (b)"] = {truth(c.elseif_value)};
    int result = f.run(
        "int a; int b; int c;\nint main() {\n if (a) {\n  c = 1;\n }\n elseif (b) {\n  c = 2;\n }\n else {\n  c = 3;\n "
        "}\n return 0;\n}\n");
    EXPECT_EQ(result, 0) << f.errors();
    EXPECT_EQ(f.trail(), c.trail);
  }
}

TEST(ScriptExecute, ElseWithoutIfFails) {
  run_fixture f;
  EXPECT_NE(f.run("int a;\nint main() {\n a = 1;\n else {\n  a = 2;\n }\n return 0;\n}\n"), 0);
  EXPECT_TRUE(f.logged("1268")) << f.errors();
}

TEST(ScriptExecute, WhileBreakAndContinue) {
  run_fixture f;
  // while runs: body 1 continues, body 2 breaks.
  f.answers["while (a)"] = {truth(1), truth(1), truth(1)};
  f.answers["if (b)"] = {truth(1), truth(0)};
  int result = f.run(
      "int a; int b;\nint main() {\n while (a) {\n  if (b) {\n   continue;\n  }\n  break;\n }\n return 0;\n}\n");
  EXPECT_EQ(result, 0) << f.errors();
  EXPECT_EQ(f.trail(), "while (a)|if (b)|continue;|while (a)|if (b)|break;|return 0;|");
}

TEST(ScriptExecute, ContinueInsideSwitchInsideForRunsTheIncrement) {
  run_fixture f;
  f.answers["for#1"] = {truth(1)};
  f.answers["switch (a)"] = {integer_value(1)};
  f.answers["case 1:"] = {integer_value(1)};
  int result = f.run(
      "int a;\nint main() {\n int i;\n for (i = 0; i < 9; i++) {\n  switch (a) {\n  case 1:\n   continue;\n  }\n "
      "}\n return 0;\n}\n");
  EXPECT_EQ(result, 0) << f.errors();
  EXPECT_EQ(f.trail(), "for#0|for#1|switch (a)|case 1:|continue;|for#2|for#1|return 0;|");
}

TEST(ScriptExecute, ForLeftByReturnRunsItsInitialiserOnTheNextCall) {
  run_fixture f;
  f.answers["for#1"] = {truth(1), truth(1)};
  // Two entry runs on one script object: the for's state lives in the map.
  int result = f.run("int main() {\n int i;\n for (i = 0; i < 9; i++) {\n  return 1;\n }\n return 0;\n}\n");
  EXPECT_EQ(result, 0) << f.errors();
  f.seen.clear();
  f.request.return_block = {};
  EXPECT_EQ(f.object.run(&f.request), 0) << f.errors();
  EXPECT_EQ(f.trail(), "for#0|for#1|return 1;|");
}

TEST(ScriptExecute, EmptyForRepeatsUntilBreak) {
  run_fixture f;
  f.answers["if (a)"] = {truth(0), truth(0), truth(1)};
  int result = f.run("int a;\nint main() {\n for (;;) {\n  if (a) {\n   break;\n  }\n }\n return 0;\n}\n");
  EXPECT_EQ(result, 0) << f.errors();
  EXPECT_EQ(f.trail(), "if (a)|if (a)|if (a)|break;|return 0;|");
}

TEST(ScriptExecute, SwitchPicksCaseDefaultOrNothing) {
  struct {
    sl_statement_value_s value;
    const char* trail;
  } cases[] = {
      {integer_value(2), "switch (a)|case 1:|case 2:|b = 2;|break;|return 0;|"},
      {integer_value(9), "switch (a)|case 1:|case 2:|b = 3;|return 0;|"},
  };
  for (auto& c : cases) {
    run_fixture f;
    f.answers["switch (a)"] = {c.value};
    f.answers["case 1:"] = {integer_value(1)};
    f.answers["case 2:"] = {integer_value(2)};
    int result = f.run(
        "int a; int b;\nint main() {\n switch (a) {\n case 1:\n  b = 1;\n  break;\n case 2:\n  b = 2;\n  break;\n "
        "default:\n  b = 3;\n }\n return 0;\n}\n");
    EXPECT_EQ(result, 0) << f.errors();
    EXPECT_EQ(f.trail(), c.trail);
  }
}

TEST(ScriptExecute, SwitchStringCasesCompareCaseSensitively) {
  run_fixture f;
  f.texts["switch (s)"] = {"Abc"};
  f.texts["case \"abc\":"] = {"abc"};
  f.texts["case \"Abc\":"] = {"Abc"};
  int result = f.run(
      "string s; int b;\nint main() {\n switch (s) {\n case \"abc\":\n  b = 1;\n  break;\n case \"Abc\":\n  b = 2;\n "
      "}\n return 0;\n}\n");
  EXPECT_EQ(result, 0) << f.errors();
  EXPECT_EQ(f.trail(), "switch (s)|case \"abc\":|case \"Abc\":|b = 2;|return 0;|");
}

TEST(ScriptExecute, SwitchErrors) {
  const char* two_cases = "int a; int b;\nint main() {\n switch (a) {\n case 1:\n  b = 1;\n }\n return 0;\n}\n";
  struct {
    const char* script;
    sl_statement_value_s value;
    sl_statement_value_s case_value;
    const char* number;
  } cases[] = {
      {two_cases, of_type(VP_BASE_FLOAT), integer_value(1), "1181"},
      {two_cases, integer_value(1), of_type(VP_BASE_ASTRING), "1174"},
      {"int a; int b;\nint main() {\n switch (a) {\n  b = 1;\n case 1:\n  b = 2;\n }\n return 0;\n}\n", integer_value(1),
       integer_value(1), "1270"},
      {"int a; int b;\nint main() {\n switch (a) {\n default:\n  b = 1;\n default:\n  b = 2;\n }\n return 0;\n}\n",
       integer_value(1), integer_value(1), "1271"},
  };
  for (auto& c : cases) {
    run_fixture f;
    f.answers["switch (a)"] = {c.value};
    f.answers["case 1:"] = {c.case_value};
    EXPECT_NE(f.run(c.script), 0);
    EXPECT_TRUE(f.logged(c.number)) << c.number << "\n" << f.errors();
  }
  // A string switch with an integer case.
  run_fixture f;
  f.texts["switch (a)"] = {"x"};
  f.answers["case 1:"] = {integer_value(1)};
  EXPECT_NE(f.run(two_cases), 0);
  EXPECT_TRUE(f.logged("1171")) << f.errors();
}

TEST(ScriptExecute, FlowStatementsOutOfPlaceFail) {
  struct {
    const char* body;
    const char* number;
  } cases[] = {
      {" break;\n", "1261"},
      {" continue;\n", "1262"},
      {" if (a) {\n  b = 1;\n  continue;\n }\n", "1262"},
  };
  for (auto& c : cases) {
    run_fixture f;
    f.answers["if (a)"] = {truth(1)};
    std::string text = std::string("int a; int b;\nint main() {\n") + c.body + " return 0;\n}\n";
    EXPECT_NE(f.run(text), 0);
    EXPECT_TRUE(f.logged(c.number)) << c.number << "\n" << f.errors();
  }
}

TEST(ScriptExecute, ReturnChecksTheDeclaredType) {
  struct {
    const char* function;
    sl_statement_value_s value;
    const char* number;  // logged; null: none
    bool fails;
  } cases[] = {
      {"void f() {\n return 1;\n}\n", integer_value(1), "1298", true},
      {"int f() {\n return;\n}\n", of_type(0), "1291", true},
      {"float f() {\n return 1;\n}\n", integer_value(1), "1292", true},
      {"string f() {\n return 1;\n}\n", integer_value(1), "1293", true},
      {"handle f() {\n return 1;\n}\n", integer_value(1), "1294", true},
      {"byte f() {\n return 300;\n}\n", integer_value(300), "1191", false},
      {"int f() {\n int a;\n a = 1;\n}\n", of_type(0), "1299", false},
  };
  for (auto& c : cases) {
    run_fixture f;
    f.answers["return 1;"] = {c.value};
    f.answers["return;"] = {c.value};
    f.answers["return 300;"] = {c.value};
    std::string text = c.function;
    text += "int main() {\n return 0;\n}\n";
    int result = f.run(text, "f");
    EXPECT_EQ(result != 0, c.fails) << c.function << f.errors();
    EXPECT_TRUE(f.logged(c.number)) << c.function << f.errors();
  }
}

TEST(ScriptExecute, ByteFunctionReturnsTheTruncatedValue) {
  run_fixture f;
  f.answers["return 300;"] = {integer_value(300)};
  EXPECT_EQ(f.run("byte f() {\n return 300;\n}\n", "f"), 0);
  EXPECT_EQ(f.request.return_block.integer, 44);
}

TEST(ScriptExecute, ExitEndsTheRunWithTheCondition) {
  run_fixture f;
  f.answers["exit(a);"] = {truth(1)};
  f.run("int a; int b;\nint main() {\n exit(a);\n b = 1;\n return 0;\n}\n");
  EXPECT_EQ(f.trail(), "exit(a);|");
  EXPECT_EQ(f.object.exit_value, 1);
  EXPECT_EQ(f.request.result, static_cast<int>(0x808003E8u)) << f.errors();
}

TEST(ScriptExecute, TruncationWarningsStopAfterAHundred) {
  run_fixture f;
  sl_statement_value_s cut{};
  cut.truncated = 1;
  for (int n = 0; n < 120; ++n) f.answers["a = 1;"].push_back(cut);
  f.answers["while (b)"] = std::deque<sl_statement_value_s>(120, truth(1));
  EXPECT_EQ(f.run("int a; int b;\nint main() {\n while (b) {\n  a = 1;\n }\n return 0;\n}\n"), 0);
  std::string all = f.errors();
  size_t count = 0;
  for (size_t at = all.find("1191"); at != std::string::npos; at = all.find("1191", at + 1)) ++count;
  EXPECT_EQ(count, 100u);
  EXPECT_TRUE(f.logged("1192"));
}

TEST(ScriptExecute, UserBreakStopsTheRun) {
  run_fixture f;
  f.request.allow_break = 1;
  platform::set_key_down(3, true);
  f.run("int a;\nint main() {\n a = 1;\n return 0;\n}\n");
  platform::release_all_keys();
  EXPECT_EQ(f.request.result, script::remove_error_code_resource_bias(static_cast<int>(0x80800FA1u)));
  EXPECT_TRUE(f.seen.empty());
  EXPECT_TRUE(f.logged("1001")) << f.errors();
}

// ---- The entry run ----

TEST(ScriptEntry, EntrySelection) {
  constexpr int ok = 0;
  constexpr int fails = 1;
  struct {
    const char* script;
    const char* entry;
    int outcome;         // ok, fails, or the run's stored result
    const char* number;  // logged; null: not checked
    const char* trail;
  } cases[] = {
      {"int main() {\n return 3;\n}\nint entry() {\n return 4;\n}\n", nullptr, ok, nullptr, "return 3;|"},
      {"int entry() {\n return 4;\n}\n", nullptr, ok, nullptr, "return 4;|"},
      {"int Main() {\n return 4;\n}\nint a;\na = 1;\n", nullptr, fails, "1263", ""},
      {"int a;\na = 1;\na = 2;\n", nullptr, ok, nullptr, "a = 1;|a = 2;|"},
      {"int a;\na = 1;\nint main() {\n return 3;\n}\n", nullptr, ok, "1264", "return 3;|"},
      {"int a;\na = 1;\nint f() {\n return 3;\n}\na = 2;\n", nullptr, ok, nullptr, "a = 1;|"},
      {"", nullptr, ok, "1265", ""},
      {"int main() {\n return 3;\n}\n", "nothere", static_cast<int>(0x840010B1u), nullptr, ""},
      {"int a;\nint main() {\n return 3;\n}\n", "a", static_cast<int>(0x8400101Du), nullptr, ""},
  };
  for (auto& c : cases) {
    run_fixture f;
    int result = f.run(c.script, c.entry);
    if (c.outcome == ok) {
      EXPECT_EQ(result, 0) << c.script << f.errors();
    } else if (c.outcome == fails) {
      EXPECT_NE(result, 0) << c.script << f.errors();
    } else {
      EXPECT_EQ(f.request.result, script::remove_error_code_resource_bias(c.outcome)) << c.script << f.errors();
    }
    if (c.number) {
      EXPECT_TRUE(f.logged(c.number)) << c.script << f.errors();
    }
    EXPECT_EQ(f.trail(), c.trail) << c.script;
  }
}

TEST(ScriptEntry, ExplicitArgumentsBindToParameters) {
  run_fixture f;
  sl_run_param_s parameters{};
  parameters.entry[0] = {SL_RUN_PARAM_INTEGER, nullptr, 0, nullptr, 42, 0, nullptr};
  parameters.entry[1] = {SL_RUN_PARAM_STRING, "text", 0, nullptr, 0, 0, nullptr};
  f.request.parameters = &parameters;
  // The evaluator sees the bound locals through the request's pool.
  int64_t seen_number = 0;
  std::string seen_text;
  static int64_t* number_out;
  static std::string* text_out;
  number_out = &seen_number;
  text_out = &seen_text;
  f.object.execute.evaluator = nullptr;
  f.pool.append_string("int f(int n, string s) {\n return 0;\n}\n");
  f.request.source = &f.pool;
  f.request.entry = "f";
  f.object.execute.evaluator = [](script* s, const sl_evaluate_s& r, sl_statement_value_s* v) {
    vp_entry_s* n = r.local_pool->get_record(0);
    vp_entry_s* t = r.local_pool->get_record(1);
    *number_out = n->value.integer;
    const char* text = r.local_pool->get_string_pointer(t->value.string.offset);
    *text_out = text ? text : "";
    (void)s;
    *v = integer_value(0);
    return 0;
  };
  EXPECT_EQ(f.object.run(&f.request), 0) << f.errors();
  EXPECT_EQ(seen_number, 42);
  EXPECT_EQ(seen_text, "text");
}

// Each string argument is its own text in the working pool, so one never
// runs into the next.
TEST(ScriptEntry, StringArgumentsStaySeparate) {
  run_fixture f;
  sl_run_param_s parameters{};
  parameters.entry[0] = {SL_RUN_PARAM_STRING, "preprocess", 0, nullptr, 0, 0, nullptr};
  parameters.entry[1] = {SL_RUN_PARAM_STRING, "filename: a.htm", 0, nullptr, 0, 0, nullptr};
  f.request.parameters = &parameters;
  static std::string* seen;
  std::string texts[2];
  seen = texts;
  f.pool.append_string("int f(string a, string b) {\n return 0;\n}\n");
  f.request.source = &f.pool;
  f.request.entry = "f";
  f.object.execute.evaluator = [](script*, const sl_evaluate_s& r, sl_statement_value_s* v) {
    for (int n = 0; n < 2; ++n) {
      const char* text = r.local_pool->get_string_pointer(r.local_pool->get_record(n)->value.string.offset);
      seen[n] = text ? text : "";
    }
    *v = integer_value(0);
    return 0;
  };
  EXPECT_EQ(f.object.run(&f.request), 0) << f.errors();
  EXPECT_EQ(texts[0], "preprocess");
  EXPECT_EQ(texts[1], "filename: a.htm");
}

TEST(ScriptEntry, TooFewAndTooManyArgumentsWarn) {
  struct {
    int count;
    const char* number;
  } cases[] = {{1, "1284"}, {3, "1285"}};
  for (auto& c : cases) {
    run_fixture f;
    sl_run_param_s parameters{};
    for (int n = 0; n < c.count; ++n) parameters.entry[n] = {SL_RUN_PARAM_INTEGER, nullptr, 0, nullptr, n, 0, nullptr};
    f.request.parameters = &parameters;
    EXPECT_EQ(f.run("int f(int a, int b) {\n return 0;\n}\n", "f"), 0) << f.errors();
    EXPECT_TRUE(f.logged(c.number)) << f.errors();
  }
}

TEST(ScriptEntry, TheExpressionEvaluatorRunsTheEntry) {
  struct {
    const char* script;
    int64_t value;
  } cases[] = {
      {"int main() {\n int i;\n int t;\n for (i = 0; i < 5; i++) {\n  t = t + i;\n }\n return t;\n}\n", 10},
      {"int main() {\n int i;\n while (1) {\n  i++;\n  if (i == 7) {\n   break;\n  }\n }\n return i;\n}\n", 7},
      {"byte main() {\n return 300;\n}\n", 44},
      // The caller's half-done "n * ..." survives the same statement's run
      // in the callee.
      {"int fact(int n) {\n if (n <= 1) {\n  return 1;\n }\n return n * fact(n - 1);\n}\n"
       "int main() {\n return fact(5);\n}\n",
       120},
      {"int main() {\n int i;\n int c;\n for (i = 0; i < 9; i = i + 2) {\n  c++;\n }\n return c;\n}\n", 5},
      {"int twice(int a) {\n return a * 2;\n}\nint main() {\n return twice(4) + twice(1);\n}\n", 10},
  };
  for (auto& c : cases) {
    script object;
    xStringPool pool("test source");
    pool.append_string(c.script);
    sl_run_s request{};
    request.source = &pool;
    EXPECT_EQ(object.run(&request), 0) << c.script;
    EXPECT_EQ(request.return_block.type, SL_TYPE_INTEGER) << c.script;
    EXPECT_EQ(request.return_block.integer, c.value) << c.script;
  }
}

TEST(ScriptExecute, DebuggerStopsStepThenRunOn) {
  static std::vector<int> stops;
  static std::deque<int> keys;
  stops.clear();
  keys = {121, 119};  // F10: stop at the next statement; F8: run on
  sl_debugger_s debugger{};
  debugger.stop = [](sl_debug_stop_s* record) {
    if (record->kind == 0) stops.push_back(record->line);
    return 0;
  };
  run_fixture f;
  f.object.execute.get_key = [](script*) {
    int key = keys.empty() ? 3 : keys.front();
    if (!keys.empty()) keys.pop_front();
    return key;
  };
  f.request.debugger_link = &debugger;
  f.request.debug_option = 'y';
  EXPECT_EQ(f.run("int a;\nint main() {\n a = 1;\n a = 2;\n a = 3;\n return 0;\n}\n"), 0) << f.errors();
  EXPECT_EQ(stops, (std::vector<int>{2, 3}));
  EXPECT_EQ(f.trail(), "a = 1;|a = 2;|a = 3;|return 0;|");
}

TEST(ScriptExecute, DebuggerBreakKeyStopsTheRun) {
  sl_debugger_s debugger{};
  debugger.stop = [](sl_debug_stop_s*) { return 0; };
  run_fixture f;
  f.object.execute.get_key = [](script*) { return 3; };
  f.request.debugger_link = &debugger;
  f.request.debug_option = 'y';
  f.run("int a;\nint main() {\n a = 1;\n return 0;\n}\n");
  EXPECT_TRUE(f.seen.empty());
  EXPECT_TRUE(f.logged("1001")) << f.errors();
}

TEST(ScriptExecute, TraceRingRecordsEachStatementAndWraps) {
  sl_trace_ring_entry_s entries[4] = {};
  int key = 1;
  sl_trace_ring_s ring{&key, entries, 4};
  run_fixture f;
  f.request.trace_ring = &ring;
  // The start mark, then a = 1, a = 2, a = 3 and return: five entries wrap.
  EXPECT_EQ(f.run("int a;\nint main() {\n a = 1;\n a = 2;\n a = 3;\n return 0;\n}\n"), 0) << f.errors();
  EXPECT_EQ(f.request.trace_ring_position, 1);
  EXPECT_EQ(entries[0].kind, 1);  // the return overwrote the start mark
  for (int n = 1; n < 4; ++n) {
    EXPECT_EQ(entries[n].kind, 1);
    EXPECT_EQ(entries[n].depth, 1);
  }
  EXPECT_LT(entries[1].statement, entries[2].statement);
}
