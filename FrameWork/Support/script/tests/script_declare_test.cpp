// Declarations: types, storage classes and array shapes of declared names,
// prototypes and function bodies, and the errors a declaration logs or
// returns, over loaded scripts and small hand-made statements.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/tests/test_support.h"

namespace {

constexpr int LOGGED = static_cast<int>(0x80800000u);

std::string last_log(script& object) {
  class log* errors = object.error_log();
  int count = errors->get_message_count(LOG_NONE);
  char text[1024] = "";
  if (count > 0) errors->get_message(count - 1, text, sizeof text);
  return text;
}

int log_count(script& object) { return object.error_log()->get_message_count(LOG_NONE); }

struct loaded_script {
  script object;
  xStringPool pool{"test source"};
  int result = 0;

  explicit loaded_script(const std::string& text) {
    pool.append_string(text.data(), static_cast<int>(text.size()));
    object.source = &pool;
    object.keyword_load();
    result = object.load();
  }
  // Declares every global declaration as a run does before its entry.
  int declare_globals() {
    int result = 0;
    for (int n = 0; n < object.program.epm.count(); ++n) {
      uint32_t word = object.program.epm.at(n)->word;
      if ((word & SEP_KIND_MASK) != SEP_DECLARATION || (word & SEP_SUBKIND_MASK) == 0x04000000) continue;
      result = object.process_declaration(n, object.global_pool());
      if (result < 0) return result;
    }
    return result;
  }
  vp_entry_s* global(const char* name) { return object.global_pool()->get_record(name); }
};

// ---- Hand-made statements ----

sl_term_s term(uint32_t type, uint32_t value = 0, uint32_t kind = 0, uint32_t index = 0) {
  sl_term_s t{};
  t.type = type;
  t.value = value;
  t.kind = kind;
  t.index = index;
  return t;
}
sl_term_s type_term(int code) { return term(SL_TERM_TYPE, 0x10000u + static_cast<uint32_t>(code)); }
sl_term_s symbol(int index) { return term(SL_TERM_UNDEFINED_SYMBOL, 0, SL_SYMBOL_GLOBAL, static_cast<uint32_t>(index)); }
sl_term_s variable(int index) { return term(SL_TERM_VARIABLE, 0, SL_POOL_GLOBAL, static_cast<uint32_t>(index)); }
sl_term_s comma() { return term(SL_TERM_NEXT, SL_NEXT_COMMA); }
sl_term_s end(uint32_t subtype) { return term(SL_TERM_EOS, subtype); }
sl_term_s inside(uint32_t type, int first, int count) {
  sl_term_s t = term(type, 0, type == SL_TERM_GROUP ? SL_GROUP_PAREN : SL_GROUP_SUBSCRIPT);
  t.kind_bytes[SL_GROUP_FIRST_TERM] = static_cast<uint8_t>(first);
  t.kind_bytes[SL_GROUP_TERM_COUNT] = static_cast<uint8_t>(count);
  return t;
}
sl_term_s subscript(int first, int count) { return inside(SL_TERM_SUBSCRIPT, first, count); }
sl_term_s group(int first, int count) { return inside(SL_TERM_GROUP, first, count); }
sl_term_s integer(int64_t value) {
  sl_term_s t = term(SL_TERM_LITERAL);
  t.kind_bytes[0] = SL_LITERAL_INTEGER;
  t.integer = value;
  return t;
}

// A script whose map and terms are made by hand: statements of a main file
// and an included one, over a global pool that already holds their names
// as the loader would have entered them.
struct hand_script {
  script object;
  xStringPool main_text{"main"};

  hand_script() {
    object.program.allocate();
    object.source = &main_text;
    add_file("/s/main.cx", &main_text);
    add_file("/s/lib.cx", new xStringPool("lib"));
  }
  void add_file(const char* path, xStringPool* text) {
    sl_file_s file{};
    std::snprintf(file.path, sizeof file.path, "%s", path);
    file.pool = text;
    object.program.efm.append(&file, 1, nullptr);
  }
  int name(const char* text) {
    int index = object.global_pool()->find(text);
    return index >= 0 ? index : object.global_pool()->add(text, VP_TYPE_ERROR);
  }
  // Appends a statement: term 0, the top-level terms (the last is the top end
  // term), then the insides of its groups.
  int add(int file, int line, std::initializer_list<sl_term_s> top, std::initializer_list<sl_term_s> rest = {}) {
    std::vector<sl_term_s> terms;
    sl_term_s control = term(SL_TERM_CONTROL, 1);
    control.kind_bytes[SL_CONTROL_END_OF_TOP] = static_cast<uint8_t>(top.size() + 1);
    terms.push_back(control);
    terms.insert(terms.end(), top);
    terms.insert(terms.end(), rest);
    terms.push_back(term(SL_TERM_END));
    sl_statement_s entry{};
    entry.file = static_cast<uint16_t>(file);
    entry.line = line;
    object.program.efm.at(file)->pool->append_string("declaration\n", -1, &entry.position);
    entry.length = 11;
    entry.first_rule = entry.first_datum = -1;
    entry.word = SEP_DECLARATION_GLOBAL;
    object.program.esm.append(terms.data(), static_cast<int>(terms.size()), &entry.first_term);
    int index = 0;
    object.program.epm.append(&entry, 1, &index);
    return index;
  }
  int declare(int statement) { return object.process_declaration(statement, object.global_pool()); }
  const sl_term_s* terms(int statement) {
    return object.program.esm.at(object.program.epm.at(statement)->first_term);
  }
};

// ---- Variables ----

TEST(ScriptDeclare, EveryDataTypeGetsItsTypeAndStorageClass) {
  loaded_script s(
      "boolean a;\nchar b;\nstring c;\nwchar d;\nwstring e;\nbyte f;\nshort g;\nword h;\nint i;\n"
      "dword j;\nlong k;\nqword l;\nfloat m;\nhandle n;\nvoid o;\n");
  ASSERT_EQ(s.result, 0) << last_log(s.object);
  ASSERT_EQ(s.declare_globals(), 0);
  struct {
    const char* name;
    int type;
    uint32_t storage;
  } cases[] = {
      {"a", VP_TYPE_BOOL, VP_CLASS_INTEGER},     {"b", VP_TYPE_CHAR, VP_CLASS_INTEGER},
      {"c", VP_TYPE_STRING, VP_CLASS_STRING},    {"d", VP_TYPE_WCHAR, VP_CLASS_INTEGER},
      {"e", VP_TYPE_WSTRING, VP_CLASS_STRING},   {"f", VP_TYPE_BYTE, VP_CLASS_INTEGER},
      {"g", VP_TYPE_SHORT, VP_CLASS_INTEGER},    {"h", VP_TYPE_WORD, VP_CLASS_INTEGER},
      {"i", VP_TYPE_INT, VP_CLASS_INTEGER},      {"j", VP_TYPE_DWORD, VP_CLASS_INTEGER},
      {"k", VP_TYPE_LONG, VP_CLASS_INTEGER},     {"l", VP_TYPE_QWORD, VP_CLASS_INTEGER},
      {"m", VP_TYPE_FLOAT, VP_CLASS_FLOAT},      {"n", VP_TYPE_HANDLE, VP_CLASS_HANDLE},
      {"o", VP_TYPE_VOID, VP_CLASS_SYMBOL},
  };
  for (const auto& c : cases) {
    vp_entry_s* entry = s.global(c.name);
    ASSERT_NE(entry, nullptr) << c.name;
    EXPECT_EQ(static_cast<int>(entry->native_type), c.type) << c.name;
    EXPECT_EQ(entry->class_word & VP_CLASS_MASK, c.storage) << c.name;
    EXPECT_GE(entry->definition, 0) << c.name;
  }
  // No errors; each name is reported as declared but never used.
  EXPECT_EQ(s.object.error_log()->get_message_count(LOG_ERROR), 0) << last_log(s.object);
  EXPECT_EQ(s.object.error_log()->get_message_count(LOG_ADVISORY), 15) << last_log(s.object);
}

TEST(ScriptDeclare, OneStatementDeclaresAPlainNameAFixedListAndAGrowingTable) {
  loaded_script s("int a, b[10], c[][];\n");
  ASSERT_EQ(s.result, 0) << last_log(s.object);
  ASSERT_EQ(s.declare_globals(), 0);
  variable_pool* pool = s.object.global_pool();
  EXPECT_EQ(s.global("a")->class_word & VP_CLASS_MASK, VP_CLASS_INTEGER);
  int b = pool->find("b");
  int c = pool->find("c");
  EXPECT_EQ(pool->get_array_axes(b), 1);
  EXPECT_EQ(pool->array_get_axis_size(b, 0), 10);
  EXPECT_EQ(pool->array_is_fixed_size(b), 1);
  EXPECT_EQ(pool->get_array_axes(c), 2);
  EXPECT_EQ(pool->array_is_fixed_size(c), 0);
  EXPECT_EQ(s.global("c")->native_type, static_cast<uint32_t>(VP_TYPE_INT));
}

TEST(ScriptDeclare, DeclaratorErrorsAreLoggedAndTheStatementGoesOn) {
  // Each statement: what it logs, and whether "ok" (a later name) is declared.
  struct error_case {
    const char* what;
    const char* logged;
  };
  hand_script h;
  int a = h.name("a"), x = h.name("x"), ok = h.name("ok"), b = h.name("b");
  std::vector<std::pair<int, error_case>> statements = {
      {h.add(0, 0, {type_term(VP_TYPE_INT), symbol(a), subscript(9, 0), subscript(10, 0), subscript(11, 0),
                    subscript(12, 0), comma(), symbol(ok), end(SL_EOS_END)}),
       {"four brackets", "Error 1214 line 1: Too many dimensions specified in declaration (max 3)."}},
      {h.add(0, 1, {type_term(VP_TYPE_INT), symbol(a), subscript(6, 1), comma(), symbol(ok), end(SL_EOS_END)},
             {variable(x), end(SL_EOS_GROUP)}),
       {"bracket holding a name",
        "Error 1215 line 2: Syntax error in dimension declaration (must be numeric literal or empty)."}},
      {h.add(0, 2, {type_term(VP_TYPE_INT), symbol(a), symbol(b), comma(), symbol(ok), end(SL_EOS_END)}),
       {"two names without a comma", "Error 1211 line 3: Expected comma separator or semicolon for end of declaration."}},
      {h.add(0, 3, {type_term(VP_TYPE_INT), integer(5), comma(), symbol(ok), end(SL_EOS_END)}),
       {"a literal for a name", "Error 1213 line 4: [found literal] Syntax error in declaration."}},
      {h.add(0, 4, {type_term(VP_TYPE_INT), symbol(ok), end(SL_EOS_BLOCK_OPEN)}),
       {"a variable list ending with a brace",
        "Error 1211 line 5: Expected comma separator or semicolon for end of declaration."}},
  };
  for (auto& [statement, expected] : statements) {
    h.object.global_pool()->get_record(ok)->native_type = 0;
    int before = log_count(h.object);
    EXPECT_EQ(h.declare(statement), LOGGED) << expected.what;
    EXPECT_EQ(log_count(h.object), before + 1) << expected.what;
    EXPECT_EQ(last_log(h.object), expected.logged) << expected.what;
    if (std::string(expected.what) != "two names without a comma") {
      EXPECT_EQ(h.object.global_pool()->get_type(ok), VP_TYPE_INT) << expected.what;
    }
  }
  // The second name of "int a b" is not declared.
  EXPECT_EQ(h.object.global_pool()->get_type(b), VP_TYPE_ERROR);
}

TEST(ScriptDeclare, OneStatementReportsAllItsFaults) {
  hand_script h;
  int a = h.name("a"), x = h.name("x"), d = h.name("d");
  int statement = h.add(0, 0,
                        {type_term(VP_TYPE_STRING), symbol(a), subscript(8, 1), comma(), integer(7), comma(),
                         symbol(d), end(SL_EOS_END)},
                        {variable(x), end(SL_EOS_GROUP)});
  EXPECT_EQ(h.declare(statement), LOGGED);
  EXPECT_EQ(log_count(h.object), 2);
  EXPECT_EQ(h.object.global_pool()->get_type(d), VP_TYPE_STRING);
  EXPECT_EQ(h.object.global_pool()->get_record(d)->class_word & VP_CLASS_MASK, VP_CLASS_STRING);
}

TEST(ScriptDeclare, AMissingNameIsLoggedButNotAnError) {
  hand_script h;
  int literal_only = h.add(0, 0, {type_term(VP_TYPE_INT), end(SL_EOS_END)});
  EXPECT_EQ(h.declare(literal_only), 0);
  EXPECT_EQ(last_log(h.object), "Error 1212 line 1: Expected variable name in declaration.");
  // A comma with nothing after it declares what came before it.
  int a = h.name("a");
  int trailing = h.add(0, 1, {type_term(VP_TYPE_INT), symbol(a), comma(), end(SL_EOS_END)});
  EXPECT_EQ(h.declare(trailing), 0);
  EXPECT_EQ(h.object.global_pool()->get_type(a), VP_TYPE_INT);
  EXPECT_EQ(log_count(h.object), 1);
}

TEST(ScriptDeclare, ANameDeclaredTwiceNamesTheFirstPlace) {
  hand_script h;
  int a = h.name("a"), b = h.name("b");
  int first_a = h.add(0, 4, {type_term(VP_TYPE_INT), symbol(a), end(SL_EOS_END)});
  int first_b = h.add(1, 2, {type_term(VP_TYPE_INT), symbol(b), end(SL_EOS_END)});
  ASSERT_EQ(h.declare(first_a), 0);
  ASSERT_EQ(h.declare(first_b), 0);
  struct {
    int index;
    const char* logged;
  } cases[] = {
      {a, "Error 1124 line 10: ['a' at line 5] Symbol or variable name already defined."},
      {b, "Error 1124 line 10: ['b' at line 3 in /s/lib.cx] Symbol or variable name already defined."},
  };
  for (const auto& c : cases) {
    int again = h.add(0, 9, {type_term(VP_TYPE_LONG), variable(c.index), end(SL_EOS_END)});
    EXPECT_EQ(h.declare(again), LOGGED);
    EXPECT_EQ(last_log(h.object), c.logged);
    EXPECT_EQ(h.object.global_pool()->get_type(c.index), VP_TYPE_INT);
  }
}

TEST(ScriptDeclare, BadTypeTermsAreInternalErrors) {
  hand_script h;
  int a = h.name("a");
  struct {
    sl_term_s type;
    int result;
  } cases[] = {
      {term(SL_TERM_KEYWORD, 0x2000A), ERROR_CONDITION},
      {type_term(VP_TYPE_PROTOTYPE), ERROR_CONTEXT},
      {type_term(21), ERROR_CONTEXT},
      {type_term(VP_TYPE_DECIMAL), ERROR_CONDITION},
      {type_term(VP_TYPE_DATE), ERROR_CONDITION},
  };
  for (const auto& c : cases) {
    box_counter boxes;
    int statement = h.add(0, 0, {c.type, symbol(a), end(SL_EOS_END)});
    EXPECT_EQ(h.declare(statement), c.result) << c.type.value;
    EXPECT_EQ(boxes.count(), 1u) << c.type.value;
  }
  box_counter boxes;
  EXPECT_EQ(h.object.process_declaration(h.object.program.epm.count(), h.object.global_pool()), ERROR_CONDITION);
  EXPECT_EQ(h.object.process_declaration(0, nullptr), ERROR_CONDITION);
}

TEST(ScriptDeclare, StructAndClassHaveNoEffect) {
  hand_script h;
  int name = h.name("shape");
  for (int type : {VP_TYPE_STRUCT, VP_TYPE_CLASS}) {
    int statement = h.add(0, 0, {type_term(type), symbol(name), end(SL_EOS_BLOCK_OPEN)});
    EXPECT_EQ(script::process_declaration_is_object_declaration(h.terms(statement)), 1);
    EXPECT_EQ(h.declare(statement), 0);
    EXPECT_EQ(h.object.global_pool()->get_type(name), VP_TYPE_ERROR);
    EXPECT_EQ(h.object.global_pool()->get_record(name)->class_word, 0u);
  }
  EXPECT_EQ(log_count(h.object), 0);
}

// ---- Functions ----

TEST(ScriptDeclare, APrototypeThenItsBodyDefineTheFunction) {
  loaded_script s("int f(string s, int l[]);\nint f(string s, int l[]) {\n}\n");
  ASSERT_EQ(s.declare_globals(), 0);
  vp_entry_s* f = s.global("f");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->class_word & VP_CLASS_MASK, VP_CLASS_FUNCTION);
  EXPECT_EQ(f->native_type, static_cast<uint32_t>(VP_TYPE_INT));
  EXPECT_EQ(f->definition, 0);
  EXPECT_EQ(f->value.function.first_statement, 1);
  ASSERT_EQ(f->value.function.term_count, 2);
  const vp_term_s* prototype = s.object.global_pool()->get_term_list(f->value.function.term_offset);
  ASSERT_NE(prototype, nullptr);
  EXPECT_EQ(prototype[0].type, static_cast<uint32_t>(VP_TYPE_STRING));
  EXPECT_EQ(prototype[0].dimensions, 0u);
  EXPECT_EQ(prototype[1].type, static_cast<uint32_t>(VP_TYPE_INT));
  EXPECT_EQ(prototype[1].dimensions, 1u);
  EXPECT_EQ(prototype[2].type, 0u);
  EXPECT_EQ(prototype[2].dimensions, 0u);
}

TEST(ScriptDeclare, ABodyWithoutPrototypeDefinesTheFunctionItself) {
  loaded_script s("void main() {\n}\n");
  ASSERT_EQ(s.declare_globals(), 0);
  vp_entry_s* entry = s.global("main");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->class_word & VP_CLASS_MASK, VP_CLASS_FUNCTION);
  EXPECT_EQ(entry->native_type, static_cast<uint32_t>(VP_TYPE_VOID));
  EXPECT_EQ(entry->value.function.first_statement, 0);
  EXPECT_EQ(entry->value.function.term_count, 0);
}

TEST(ScriptDeclare, MismatchedAndSecondBodiesFail) {
  hand_script h;
  int f = h.name("f");
  int prototype = h.add(0, 2, {type_term(VP_TYPE_INT), symbol(f), group(5, 0), end(SL_EOS_END)}, {end(SL_EOS_GROUP)});
  ASSERT_EQ(h.declare(prototype), 0);
  int wrong = h.add(0, 5, {type_term(VP_TYPE_STRING), variable(f), group(5, 0), end(SL_EOS_BLOCK_OPEN)},
                    {end(SL_EOS_GROUP)});
  EXPECT_EQ(h.declare(wrong), static_cast<int>(0x840010BEu));
  EXPECT_STREQ(h.object.extended_error_text, "[previously defined as 'int' at 3]");
  h.object.extended_error_text[0] = 0;
  int body = h.add(0, 7, {type_term(VP_TYPE_INT), variable(f), group(5, 0), end(SL_EOS_BLOCK_OPEN)},
                   {end(SL_EOS_GROUP)});
  EXPECT_EQ(h.declare(body), 0);
  int again = h.add(0, 20, {type_term(VP_TYPE_INT), variable(f), group(5, 0), end(SL_EOS_BLOCK_OPEN)},
                    {end(SL_EOS_GROUP)});
  EXPECT_EQ(h.declare(again), static_cast<int>(0x840010BBu));
  EXPECT_STREQ(h.object.extended_error_text, "['f' at 8]");
  // A body for a name that is a plain variable does not match either.
  int v = h.name("v");
  ASSERT_EQ(h.declare(h.add(0, 21, {type_term(VP_TYPE_INT), symbol(v), end(SL_EOS_END)})), 0);
  int body_of_variable = h.add(0, 22, {type_term(VP_TYPE_INT), variable(v), group(5, 0), end(SL_EOS_BLOCK_OPEN)},
                               {end(SL_EOS_GROUP)});
  EXPECT_EQ(h.declare(body_of_variable), static_cast<int>(0x840010BEu));
  // These errors are returned for the caller to log.
  EXPECT_EQ(log_count(h.object), 0);
}

TEST(ScriptDeclare, FunctionsCannotBeDeclaredInALocalPool) {
  loaded_script s("int f(int a);\nint g(int b) {\n}\n");
  variable_local frame;
  ASSERT_EQ(frame.initialize(s.object.frame_list()), 0);
  for (int statement : {0, 1}) EXPECT_EQ(s.object.process_declaration(statement, frame.pool), static_cast<int>(0x840010BAu));
  EXPECT_EQ(s.global("f")->class_word & VP_CLASS_MASK, 0u);
}

TEST(ScriptDeclare, PrototypeListsAndTheirErrors) {
  // The group's inside starts at term 3 of each hand-made list.
  struct {
    const char* what;
    std::vector<sl_term_s> inside;
    int result;
  } cases[] = {
      {"empty", {}, 0},
      {"types only", {type_term(VP_TYPE_INT), comma(), type_term(VP_TYPE_HANDLE)}, 2},
      {"names and tables",
       {type_term(VP_TYPE_STRING), symbol(0), subscript(0, 0), subscript(0, 0), comma(), type_term(VP_TYPE_FLOAT),
        variable(1), subscript(0, 0), subscript(0, 0), subscript(0, 0)},
       2},
      {"no type", {symbol(0)}, static_cast<int>(0x84000FD6u)},
      {"no comma", {type_term(VP_TYPE_INT), symbol(0), symbol(1)}, static_cast<int>(0x84000FD5u)},
      {"trailing comma", {type_term(VP_TYPE_INT), comma()}, static_cast<int>(0x84001074u)},
      {"four dimensions",
       {type_term(VP_TYPE_INT), subscript(0, 0), subscript(0, 0), subscript(0, 0), subscript(0, 0)},
       static_cast<int>(0x84001076u)},
  };
  for (const auto& c : cases) {
    std::vector<sl_term_s> terms = {term(SL_TERM_CONTROL), term(SL_TERM_END), group(3, static_cast<int>(c.inside.size()))};
    terms.insert(terms.end(), c.inside.begin(), c.inside.end());
    terms.push_back(end(SL_EOS_GROUP));
    vp_term_s list[8];
    std::memset(list, 0xFF, sizeof list);
    EXPECT_EQ(script::process_declaration_get_prototype_terms(terms.data(), 2, list, 8), c.result) << c.what;
    if (c.result >= 0) {
      EXPECT_EQ(list[c.result].type, 0u) << c.what;
    }
  }
  std::vector<sl_term_s> many = {term(SL_TERM_CONTROL), term(SL_TERM_END), group(3, 5), type_term(VP_TYPE_INT),
                                 comma(), type_term(VP_TYPE_INT), comma(), type_term(VP_TYPE_INT), end(SL_EOS_GROUP)};
  vp_term_s small[3];
  EXPECT_EQ(script::process_declaration_get_prototype_terms(many.data(), 2, small, 3), ERROR_OVERFLOW);
}

// ---- Locals ----

TEST(ScriptDeclare, LocalsAreDeclaredInTheCallsFrame) {
  loaded_script s("int f(int p) {\n  int a, t[];\n  string name;\n}\n");
  ASSERT_EQ(s.result, 0) << last_log(s.object);
  const sl_statement_s* declaration = s.object.program.epm.at(0);
  variable_local frame;
  ASSERT_EQ(frame.initialize(s.object.frame_list()), 0);
  frame.pool->owner = &s.object;
  ASSERT_GT(frame.pool->import_names(s.object.atom_get_string_pointer(declaration->local_names)), 0);
  for (int statement : {1, 2}) ASSERT_EQ(s.object.process_declaration(statement, frame.pool), 0);
  EXPECT_EQ(frame.pool->get_type("a"), VP_TYPE_INT);
  EXPECT_EQ(frame.pool->get_array_axes(frame.pool->find("t")), 1);
  EXPECT_EQ(frame.pool->array_is_fixed_size(frame.pool->find("t")), 0);
  EXPECT_EQ(frame.pool->get_record("name")->class_word & VP_CLASS_MASK, VP_CLASS_STRING);
  EXPECT_EQ(s.object.global_pool()->find("a"), ERROR_EOD);
}

}  // namespace
