// Operation lists: rule order and operands by precedence, unary and
// increment forms, calls, assignments, for statements and the errors of
// malformed expressions, over statements laid out as the parser lays them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_operations.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "FrameWork/Support/strings/xstring_next_word.h"

using namespace script_operation;

namespace {

// Lays out a statement written as blank-separated words: lower-case names
// are global variables (index = letter - 'a'), upper-case names functions
// (code 0x100200 + letter), "?name" an undefined symbol (an atom; "?+name" global, "?-name" local),
// digits integer literals, "1.5" a real, "\"s\"" a string; keywords if, for,
// while, return; "(" ")" and "[" "]" groups. Terms, insides, descriptors and
// the end term follow the parser's order.
class statement {
 public:
  explicit statement(script& object) : object(object), p(object.program) {}

  void build(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    p.reset_working();
    size_t at = 0;
    segment(words, at, 0, true);
    p.terms[0].kind_bytes[SL_CONTROL_END_OF_TOP] = static_cast<uint8_t>(p.term_count);
    for (size_t n = 0; n < pending.size(); ++n) {
      group_inside& inside = pending[n];
      sl_term_s& owner = p.terms[inside.owner];
      owner.kind_bytes[SL_GROUP_FIRST_TERM] = static_cast<uint8_t>(p.term_count);
      size_t from = 0;
      segment(inside.words, from, inside.level, false);
      int inside_count = p.term_count - owner.kind_bytes[SL_GROUP_FIRST_TERM];
      owner.kind_bytes[SL_GROUP_TERM_COUNT] = static_cast<uint8_t>(inside_count);
      add(SL_TERM_EOS, SL_EOS_GROUP, inside.level);
    }
    if (!pending.empty()) {
      p.terms[0].kind_bytes[SL_CONTROL_FIRST_DESCRIPTOR] = static_cast<uint8_t>(p.term_count);
      p.terms[0].kind_bytes[SL_CONTROL_DESCRIPTOR_COUNT] = static_cast<uint8_t>(pending.size());
      for (const group_inside& inside : pending) {
        sl_term_s& descriptor = add(SL_TERM_CONTROL_GROUP, 0, inside.level - 1);
        descriptor.kind_bytes[0] = inside.kind;
        descriptor.kind_bytes[SL_DESCRIPTOR_OWNER] = static_cast<uint8_t>(inside.owner);
      }
    }
    add(SL_TERM_END, 0, 0);
  }

  // Rules and data as short texts: "o=30404 e=0 dx=0 n=2", "200 t5 r0".
  std::vector<std::string> rules() const {
    std::vector<std::string> out;
    for (int n = 0; n < p.rule_count; ++n) {
      const sl_op_rule_s& r = p.rules[n];
      char text[64];
      std::snprintf(text, sizeof text, "o=%X e=%X dx=%d n=%d", r.o_type, r.e, r.dx, r.size);
      out.push_back(text);
    }
    return out;
  }
  std::vector<std::string> data() const {
    std::vector<std::string> out;
    for (int n = 0; n < p.data_count; ++n) {
      char text[64];
      std::snprintf(text, sizeof text, "%X t%d r%d", p.data[n].od_type, p.data[n].term, p.data[n].rule);
      out.push_back(text);
    }
    return out;
  }

 private:
  struct group_inside {
    int owner;
    uint8_t kind;
    int level;
    std::vector<std::string> words;
  };

  sl_term_s& add(uint32_t type, uint32_t value, int level) {
    sl_term_s& term = p.terms[p.term_count++];
    term = sl_term_s{};
    term.type = type;
    term.value = value;
    term.level = static_cast<uint8_t>(level);
    return term;
  }

  void segment(const std::vector<std::string>& words, size_t& at, int level, bool top) {
    while (at < words.size()) {
      const std::string& word = words[at++];
      if (word == "(" || word == "[") {
        std::string close = word == "(" ? ")" : "]";
        int depth = 1;
        std::vector<std::string> inner;
        while (at < words.size()) {
          const std::string& next = words[at++];
          if (next == word) ++depth;
          if (next == close && --depth == 0) break;
          inner.push_back(next);
        }
        bool paren = word == "(";
        sl_term_s& term = add(paren ? SL_TERM_GROUP : SL_TERM_SUBSCRIPT, 0, level);
        term.kind_bytes[0] = paren ? SL_GROUP_PAREN : SL_GROUP_SUBSCRIPT;
        term.group = static_cast<uint8_t>(pending.size());
        pending.push_back({p.term_count - 1, term.kind_bytes[0], level + 1, inner});
      } else if (word == ";" && top) {
        add(SL_TERM_EOS, SL_EOS_END, level);
        return;
      } else if (word == "{" || word == "}") {
        add(SL_TERM_EOS, word == "{" ? SL_EOS_BLOCK_OPEN : SL_EOS_BLOCK_CLOSE, level);
        return;
      } else if (word == ";" || word == ",") {
        add(SL_TERM_NEXT, word == ";" ? SL_NEXT_SEMICOLON : SL_NEXT_COMMA, level);
      } else {
        value(word, level);
      }
    }
  }

  void value(const std::string& word, int level) {
    static const struct {
      const char* name;
      uint32_t code;
    } keywords[] = {{"if", KEYWORD_IF}, {"for", KEYWORD_FOR}, {"while", KEYWORD_WHILE}, {"return", KEYWORD_RETURN}};
    for (const auto& keyword : keywords)
      if (word == keyword.name) {
        add(SL_TERM_KEYWORD, keyword.code, level);
        return;
      }
    char first = word[0];
    if (first >= 'a' && first <= 'z') {
      sl_term_s& term = add(SL_TERM_VARIABLE, 0, level);
      term.kind = SL_POOL_GLOBAL;
      term.index = static_cast<uint32_t>(first - 'a');
    } else if (first >= 'A' && first <= 'Z') {
      add(SL_TERM_FUNCTION, 0x100200u + static_cast<uint32_t>(first - 'A'), level);
    } else if (first == '?') {
      // "?name" an atom, "?+name" added to the global pool, "?-name" to the local one.
      sl_term_s& term = add(SL_TERM_UNDEFINED_SYMBOL, 0, level);
      if (word[1] == '+') {
        term.kind = SL_SYMBOL_GLOBAL;
        term.index = static_cast<uint32_t>(object.global_pool()->add(word.c_str() + 2, VP_TYPE_INT));
      } else if (word[1] == '-') {
        term.kind = SL_SYMBOL_LOCAL;
      } else {
        term.kind = SL_SYMBOL_ATOM;
        term.index = static_cast<uint32_t>(object.atom_add(word.c_str() + 1, -1, 99, p.term_count));
      }
    } else if (first >= '0' && first <= '9') {
      sl_term_s& term = add(SL_TERM_LITERAL, 0, level);
      bool real = word.find('.') != std::string::npos;
      term.kind_bytes[0] = real ? SL_LITERAL_REAL : SL_LITERAL_INTEGER;
      if (real)
        term.real = std::stod(word);
      else
        term.integer = std::stoll(word);
    } else if (first == '"') {
      sl_term_s& term = add(SL_TERM_LITERAL, 0, level);
      term.kind_bytes[0] = SL_LITERAL_STRING;
    } else {
      operator_term(word, level);
    }
  }

  void operator_term(const std::string& word, int level) {
    const char* text = word.c_str();
    int code = word.size() == 3 ? xString::is_program_operator_3(text)
               : word.size() == 2 ? xString::is_program_operator_2(text)
                                  : xString::is_program_operator_1(text);
    ASSERT_NE(0, code) << word;
    uint32_t group = static_cast<uint32_t>(code) & 0xFF00;
    uint32_t type = SL_TERM_OPERATOR;
    if (code == NW_RESULT_MATH_ASSIGN || group == 0x700 || code == NW_RESULT_NC_ASSIGN_CAT) type = SL_TERM_ASSIGNMENT;
    if (group == 0x600) type = SL_TERM_UNARY;
    add(type, static_cast<uint32_t>(code), level);
  }

  script& object;
  sl_program_s& p;
  std::deque<group_inside> pending;
};

using list = std::vector<std::string>;

struct fixture {
  script object;
  statement s{object};

  int compile(const std::string& text) {
    s.build(text);
    int result = object.create_operation_list();
    if (result >= 0) result = object.setup_for_segments();
    return result;
  }
};

}  // namespace

// Rules come out in evaluation order; operands name variables, literals
// and the results of earlier rules.
TEST(ScriptOperations, PrecedenceOrderAndOperands) {
  struct row {
    const char* text;
    list rules;
    list data;
  } rows[] = {
      {"a = b + c * d ;",
       {"o=30404 e=0 dx=0 n=2", "o=30402 e=0 dx=2 n=2", "o=30401 e=0 dx=4 n=2", "o=0 e=0 dx=0 n=0"},
       {"200 t5 r0", "200 t7 r0", "200 t3 r0", "500 t5 r0", "200 t1 r0", "500 t3 r1", "0 t0 r0"}},
      // Three multiplications in source order, then the additions from the left.
      {"x = a * b + c * d * e + f ;",
       {"o=30404 e=0 dx=0 n=2", "o=30404 e=0 dx=2 n=2", "o=30404 e=0 dx=4 n=2", "o=30402 e=0 dx=6 n=2",
        "o=30402 e=0 dx=8 n=2", "o=30401 e=0 dx=10 n=2", "o=0 e=0 dx=0 n=0"},
       {"200 t3 r0", "200 t5 r0", "200 t7 r0", "200 t9 r0", "500 t9 r1", "200 t11 r0", "500 t5 r0", "500 t7 r2",
        "500 t11 r3", "200 t13 r0", "200 t1 r0", "500 t3 r4", "0 t0 r0"}},
      // Shifts bind tighter than comparisons, comparisons than equality,
      // then &, ^, |, && and ||.
      {"x = a || b && c | d ^ e & f == g < h << 1 ;",
       {"o=30504 e=0 dx=0 n=2", "o=30309 e=0 dx=2 n=2", "o=30304 e=0 dx=4 n=2", "o=30501 e=0 dx=6 n=2",
        "o=30503 e=0 dx=8 n=2", "o=30502 e=0 dx=10 n=2", "o=30302 e=0 dx=12 n=2", "o=30303 e=0 dx=14 n=2",
        "o=30401 e=0 dx=16 n=2", "o=0 e=0 dx=0 n=0"},
       {"200 t17 r0", "10100 t19 r0", "200 t15 r0", "500 t17 r0", "200 t13 r0", "500 t15 r1", "200 t11 r0",
        "500 t13 r2", "200 t9 r0", "500 t11 r3", "200 t7 r0", "500 t9 r4", "200 t5 r0", "500 t7 r5", "200 t3 r0",
        "500 t5 r6", "200 t1 r0", "500 t3 r7", "0 t0 r0"}},
      // A parenthesised group is evaluated first and used as a group.
      {"x = ( a + b ) * 2.5 ;",
       {"o=30402 e=0 dx=0 n=2", "o=30404 e=0 dx=2 n=2", "o=30401 e=0 dx=4 n=2", "o=0 e=0 dx=0 n=0"},
       {"200 t7 r0", "200 t9 r0", "300 t3 r0", "30100 t5 r0", "200 t1 r0", "500 t3 r1", "0 t0 r0"}},
      // A compound assignment is one binary rule with its own code.
      {"x += 2 ;", {"o=30701 e=0 dx=0 n=2", "o=0 e=0 dx=0 n=0"}, {"200 t1 r0", "10100 t3 r0", "0 t0 r0"}},
      {"s .= \"t\" ;", {"o=30802 e=0 dx=0 n=2", "o=0 e=0 dx=0 n=0"}, {"200 t1 r0", "50100 t3 r0", "0 t0 r0"}},
      {"x >>= y [ 1 ] ;", {"o=3070A e=0 dx=0 n=2", "o=0 e=0 dx=0 n=0"}, {"200 t1 r0", "201 t3 r0", "0 t0 r0"}},
      {"m [ i ] [ j ] = 0 ;", {"o=30401 e=0 dx=0 n=2", "o=0 e=0 dx=0 n=0"}, {"202 t1 r0", "10100 t5 r0", "0 t0 r0"}},
  };
  for (const row& r : rows) {
    fixture f;
    ASSERT_EQ(0, f.compile(r.text)) << r.text;
    EXPECT_EQ(r.rules, f.s.rules()) << r.text;
    EXPECT_EQ(r.data, f.s.data()) << r.text;
  }
}

// Prefix operators stand after keywords, assignments, separators and
// relational operators; after "+" or "&&" a minus is no prefix and the
// binary pass meets it as an operand.
TEST(ScriptOperations, UnaryPrefixPosition) {
  struct row {
    const char* text;
    int result;
    list rules;
  } rows[] = {
      {"x = - y ;", 0, {"o=40403 e=0 dx=0 n=1", "o=30401 e=0 dx=1 n=2", "o=0 e=0 dx=0 n=0"}},
      {"if ( x < - 5 ) {", 0, {"o=40403 e=0 dx=0 n=1", "o=30309 e=0 dx=1 n=2", "o=0 e=0 dx=0 n=0"}},
      {"x = ! a == ~ b ;", 0,
       {"o=40301 e=0 dx=0 n=1", "o=40407 e=0 dx=1 n=1", "o=30304 e=0 dx=2 n=2", "o=30401 e=0 dx=4 n=2",
        "o=0 e=0 dx=0 n=0"}},
      {"return - F ( a ) ;", 0, {"o=20003 e=100205 dx=0 n=1", "o=40403 e=0 dx=1 n=1", "o=0 e=0 dx=0 n=0"}},
      {"x = a + - b ;", error(4126), {}},
      {"x = a && - b ;", error(4126), {}},
  };
  for (const row& r : rows) {
    fixture f;
    EXPECT_EQ(r.result, f.compile(r.text)) << r.text;
    if (r.result == 0) {
      EXPECT_EQ(r.rules, f.s.rules()) << r.text;
    } else {
      EXPECT_STREQ("[Operator]", f.object.extended_error_text) << r.text;
    }
  }
}

// "++" and "--" before a variable are prefix (e has bit 31), after a
// variable or its subscripts postfix.
TEST(ScriptOperations, IncrementAndDecrement) {
  struct row {
    const char* text;
    int result;
    list rules;
    list data;
  } rows[] = {
      {"++ x ;", 0, {"o=40601 e=80000000 dx=0 n=1", "o=0 e=0 dx=0 n=0"}, {"200 t2 r0", "0 t0 r0"}},
      {"x -- ;", 0, {"o=40602 e=0 dx=0 n=1", "o=0 e=0 dx=0 n=0"}, {"200 t1 r0", "0 t0 r0"}},
      {"v [ 1 ] [ 2 ] ++ ;", 0, {"o=40601 e=0 dx=0 n=1", "o=0 e=0 dx=0 n=0"}, {"202 t1 r0", "0 t0 r0"}},
      {"-- v [ i ] ;", 0, {"o=40602 e=80000000 dx=0 n=1", "o=0 e=0 dx=0 n=0"}, {"201 t2 r0", "0 t0 r0"}},
      {"y = x ++ ;", 0, {"o=40601 e=0 dx=0 n=1", "o=30401 e=0 dx=1 n=2", "o=0 e=0 dx=0 n=0"},
       {"200 t3 r0", "200 t1 r0", "500 t3 r0", "0 t0 r0"}},
      {"y = ++ 5 ;", error(4150), {}, {}},
      {"v [ 1 ] [ 2 ] [ 3 ] [ 4 ] ++ ;", error(4147), {}, {}},
  };
  for (const row& r : rows) {
    fixture f;
    EXPECT_EQ(r.result, f.compile(r.text)) << r.text;
    if (r.result != 0) continue;
    EXPECT_EQ(r.rules, f.s.rules()) << r.text;
    EXPECT_EQ(r.data, f.s.data()) << r.text;
  }
}

// A call takes one datum per argument, naming the rule of an argument that
// is an expression; an empty argument list folds its group.
TEST(ScriptOperations, CallsAndArguments) {
  fixture f;
  ASSERT_EQ(0, f.compile("x = F ( a , b + 1 , G ( ) ) ;"));
  EXPECT_EQ((list{"o=30402 e=0 dx=0 n=2", "o=2000C e=100206 dx=-1 n=0", "o=20003 e=100205 dx=2 n=3",
                  "o=30401 e=0 dx=5 n=2", "o=0 e=0 dx=0 n=0"}),
            f.s.rules());
  EXPECT_EQ((list{"200 t8 r0", "10100 t10 r0", "200 t6 r0", "500 t8 r0", "500 t12 r1", "200 t1 r0", "500 t3 r2",
                  "0 t0 r0"}),
            f.s.data());
  const sl_term_s& empty_group = f.object.program.terms[13];
  EXPECT_EQ(SL_TERM_GROUP, empty_group.type);
  EXPECT_EQ(SL_TERM_FOLDED, empty_group.w_flags & SL_TERM_FOLDED);
  EXPECT_EQ(SL_TERM_CALLED, f.object.program.terms[3].w_flags & SL_TERM_CALLED);
  EXPECT_EQ(0, f.object.program.terms[4].w_flags & SL_TERM_FOLDED);  // a group with arguments stays

  // A call through a variable; a call's result used by an operator names
  // the operator's rule on the function term.
  fixture through;
  ASSERT_EQ(0, through.compile("y = f ( 1 ) + 2 ;"));
  EXPECT_EQ((list{"o=20003 e=80000005 dx=0 n=1", "o=30402 e=0 dx=1 n=2", "o=30401 e=0 dx=3 n=2",
                  "o=0 e=0 dx=0 n=0"}),
            through.s.rules());
  EXPECT_EQ((list{"10100 t8 r0", "300 t4 r0", "10100 t6 r0", "200 t1 r0", "500 t3 r1", "0 t0 r0"}),
            through.s.data());

  fixture bare;
  EXPECT_EQ(error(4052), bare.compile("x = F + 1 ;"));
}

// Statements without operations: a lone value becomes a single rule; the
// value of a condition or return is evaluated as a whole even when its
// subscripts hold operations; a lone "}" gets no list at all.
TEST(ScriptOperations, SinglesAndEmptyLists) {
  struct row {
    const char* text;
    list rules;
    list data;
  } rows[] = {
      {"x ;", {"o=50000 e=0 dx=0 n=1", "o=0 e=0 dx=0 n=0"}, {"200 t1 r0", "0 t0 r0"}},
      {"if ( x ) {", {"o=50000 e=0 dx=0 n=1", "o=0 e=0 dx=0 n=0"}, {"200 t4 r0", "0 t0 r0"}},
      {"if ( a [ 1 ] ) {", {"o=50000 e=0 dx=0 n=1", "o=0 e=0 dx=0 n=0"}, {"201 t4 r0", "0 t0 r0"}},
      {"return a [ i + 1 ] ;", {"o=30402 e=0 dx=0 n=2", "o=50000 e=0 dx=2 n=1", "o=0 e=0 dx=0 n=0"},
       {"200 t5 r0", "10100 t7 r0", "201 t2 r0", "0 t0 r0"}},
      {"while ( ( x ) ) {", {"o=50000 e=0 dx=0 n=1", "o=0 e=0 dx=0 n=0"}, {"200 t6 r0", "0 t0 r0"}},
      {"return ;", {"o=0 e=0 dx=0 n=0"}, {"0 t0 r0"}},
      {"}", {}, {}},
  };
  for (const row& r : rows) {
    fixture f;
    ASSERT_EQ(0, f.compile(r.text)) << r.text;
    EXPECT_EQ(r.rules, f.s.rules()) << r.text;
    EXPECT_EQ(r.data, f.s.data()) << r.text;
  }
}

TEST(ScriptOperations, MalformedOperands) {
  struct row {
    const char* text;
    int result;
    const char* extended;
  } rows[] = {
      {"x = ?missing + 1 ;", error(4123), "('missing')"},
      {"x = ?+later * 2 ;", error(4123), "('later')"},
      {"x = - ?-inner ;", error(4123), "('--unknown--')"},
      {"F ( = 1 ) ;", error(4146), nullptr},
      {"x = 5 = y ;", error(4148), nullptr},
      {"m [ 1 ] [ 2 ] [ 3 ] [ 4 ] = 1 ;", error(4147), nullptr},
      {"x = a * ;", error(4126), "[EOS]"},
      {"x = a + if ;", error(4126), "[Keyword]"},
  };
  for (const row& r : rows) {
    fixture f;
    EXPECT_EQ(r.result, f.compile(r.text)) << r.text;
    if (r.extended) {
      EXPECT_STREQ(r.extended, f.object.extended_error_text) << r.text;
    }
  }

  // A long undefined name is cut to 249 characters and "...".
  fixture f;
  std::string name(300, 'q');
  EXPECT_EQ(error(4123), f.compile("x = ?" + name + " ;"));
  EXPECT_EQ(252u, std::strlen(f.object.extended_error_text));
  EXPECT_EQ("('" + std::string(247, 'q') + "...", std::string(f.object.extended_error_text));
}

// The three parts of a for statement: the first term, the rule run and the
// presence of each, as the executor reads them from the keyword's term.
TEST(ScriptOperations, ForStatementParts) {
  struct row {
    const char* text;
    int first_term[3];
    int first_rule[3];
    int end_rule[3];
    int present[3];
  } rows[] = {
      {"for ( i = 0 ; i < n ; i ++ ) {", {4, 8, 12}, {0, 1, 2}, {1, 2, 3}, {1, 1, 1}},
      // An empty part: the rule count as its first rule and 1 as its end.
      {"for ( i = 0 ; i < n ; ) {", {4, 8, 12}, {0, 1, 3}, {1, 2, 1}, {1, 1, 0}},
      {"for ( ; ; ) {", {4, 5, 6}, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}},
      // A condition that is a lone value gets its own rule.
      {"for ( i = 9 ; i ; i -- ) {", {4, 8, 10}, {0, 1, 2}, {1, 2, 3}, {1, 1, 1}},
      // Rules of groups inside a part stay within that part's run.
      {"for ( i = F ( x + 1 ) ; i < G ( y * 2 ) ; i ++ ) {", {4, 9, 14}, {0, 3, 6}, {3, 6, 7}, {1, 1, 1}},
  };
  for (const row& r : rows) {
    fixture f;
    ASSERT_EQ(0, f.compile(r.text)) << r.text;
    const sl_term_s* keyword = &f.object.program.terms[1];
    for (int part = 0; part < 3; ++part) {
      EXPECT_EQ(r.first_term[part], sl_for_get(keyword, SL_FOR_FIRST_TERM + part)) << r.text << " part " << part;
      EXPECT_EQ(r.first_rule[part], sl_for_get(keyword, SL_FOR_FIRST_RULE + part)) << r.text << " part " << part;
      EXPECT_EQ(r.end_rule[part], sl_for_get(keyword, SL_FOR_END_RULE + part)) << r.text << " part " << part;
      EXPECT_EQ(r.present[part], sl_for_get(keyword, SL_FOR_PRESENT + part)) << r.text << " part " << part;
    }
  }
}

// A statement whose term list does not end where its descriptors begin is
// an internal error, never a walk past its terms.
TEST(ScriptOperations, BrokenLayoutIsAnInternalError) {
  box_counter boxes;
  fixture f;
  f.s.build("x = a + b ;");
  f.object.program.terms[6].type = SL_TERM_VARIABLE;  // the top end term
  EXPECT_EQ(ERROR_CONDITION, f.object.create_operation_list());
  EXPECT_EQ(1u, boxes.count());

  // Descriptors said to run past the working terms.
  fixture g;
  g.s.build("for ( i = F ( 1 ) ; ; ) {");
  g.object.program.terms[0].kind_bytes[SL_CONTROL_FIRST_DESCRIPTOR] = 250;
  g.object.program.terms[0].kind_bytes[SL_CONTROL_DESCRIPTOR_COUNT] = 10;
  EXPECT_EQ(ERROR_CONDITION, g.object.create_operation_list());
  EXPECT_EQ(0, g.object.setup_for_segments());
  EXPECT_EQ(2u, boxes.count());
}

// The same lists from source text through the loader: literal terms carry
// their values and pool texts, and the rules of each statement are stored.
TEST(ScriptOperations, LoadedStatementsGetTheirLists) {
  script object;
  xStringPool pool{"operations source"};
  std::string text =
      "int a, b, c, d;\nstring s;\na = b + c * d;\na = 'A' + 0x10 - 010;\ns = \"x\\ty\";\n"
      "for (a = (b + 1); a < (c * 2); a++) {\n}\n";
  pool.append_string(text.data(), static_cast<int>(text.size()));
  object.source = &pool;
  object.keyword_load();
  ASSERT_EQ(0, object.load());
  sl_program_s& p = object.program;

  auto rules_of = [&](int statement) {
    list out;
    const sl_statement_s* entry = p.epm.at(statement);
    for (int n = entry->first_rule; n >= 0 && n < p.orm.count(); ++n) {
      const sl_op_rule_s& r = *p.orm.at(n);
      char line[64];
      std::snprintf(line, sizeof line, "o=%X dx=%d n=%d", r.o_type, r.dx, r.size);
      out.push_back(line);
      if (r.o_type == 0) break;
    }
    return out;
  };
  EXPECT_EQ((list{"o=30404 dx=0 n=2", "o=30402 dx=2 n=2", "o=30401 dx=4 n=2", "o=0 dx=0 n=0"}), rules_of(2));
  EXPECT_EQ((list{"o=30402 dx=0 n=2", "o=30403 dx=2 n=2", "o=30401 dx=4 n=2", "o=0 dx=0 n=0"}), rules_of(3));

  const sl_term_s* character = p.esm.at(p.epm.at(3)->first_term + 3);
  ASSERT_EQ(SL_TERM_LITERAL, character->type);
  EXPECT_EQ(SL_LITERAL_INTEGER, character->kind_bytes[0]);
  EXPECT_EQ(65, character->integer);
  EXPECT_EQ(16, p.esm.at(p.epm.at(3)->first_term + 5)->integer);
  EXPECT_EQ(8, p.esm.at(p.epm.at(3)->first_term + 7)->integer);

  // Each part of the for statement evaluates its own groups in its run.
  EXPECT_EQ((list{"o=30402 dx=0 n=2", "o=30401 dx=2 n=2", "o=30404 dx=4 n=2", "o=30309 dx=6 n=2",
                  "o=40601 dx=8 n=1", "o=0 dx=0 n=0"}),
            rules_of(5));
  const sl_term_s* keyword = p.esm.at(p.epm.at(5)->first_term + 1);
  for (int part = 0; part < 3; ++part) {
    EXPECT_EQ(2 * part, sl_for_get(keyword, SL_FOR_FIRST_RULE + part)) << part;
    EXPECT_EQ(part == 2 ? 5 : 2 * part + 2, sl_for_get(keyword, SL_FOR_END_RULE + part)) << part;
  }

  const sl_term_s* string = p.esm.at(p.epm.at(4)->first_term + 3);
  ASSERT_EQ(SL_TERM_LITERAL, string->type);
  EXPECT_EQ(SL_LITERAL_STRING, string->kind_bytes[0]);
  ASSERT_GT(string->position, 0);
  EXPECT_STREQ("x\ty", object.atom_get_string_pointer(string->position));
}

namespace {

// The bytes of one table's entries that belong to a statement.
template <typename T>
std::string slice(sl_table<T>& table, int first, int end) {
  std::string out;
  for (int n = first; n < end && n < table.count(); ++n) out.append(reinterpret_cast<const char*>(table.at(n)), sizeof(T));
  return out;
}

struct compiled_script {
  script object;
  xStringPool pool{"operations source"};
  explicit compiled_script(const std::string& text) {
    pool.append_string(text.data(), static_cast<int>(text.size()));
    object.source = &pool;
    object.keyword_load();
    EXPECT_EQ(0, object.load()) << text;
  }
  // Terms, rules and data of the last statement.
  std::string last() {
    sl_program_s& p = object.program;
    const sl_statement_s* entry = p.epm.at(p.epm.count() - 1);
    return slice(p.esm, entry->first_term, p.esm.count()) + "|" + slice(p.orm, entry->first_rule, p.orm.count()) +
           "|" + slice(p.odm, entry->first_datum, p.odm.count());
  }
};

}  // namespace

// A statement compiles to the same terms, rules and data whatever the
// statement before it left in the loader's working arrays.
TEST(ScriptOperations, ShortStatementAfterALongOneKeepsNoLeftovers) {
  const std::string declarations = "int a, b, c, d;\n";
  const std::string short_statement = "a = b;\n";
  const char* before[] = {
      "a = ((b + c) * (d - a)) / ((a + 1) * (b + 2)) + ((c + 3) * (d + 4)) - ((a + b) * (c + d));\n",
      "a = GetTickCount() + GetStringLength(\"abcdef\") + GetStringLength(\"ghi\") * (b + c + d + a + b + c + d);\n",
      "for (a = (b + 1); a < (c * 2); a++) {\n}\n",
  };
  compiled_script alone(declarations + short_statement);
  for (const char* text : before) {
    compiled_script after(declarations + text + short_statement);
    EXPECT_EQ(alone.last(), after.last()) << text;
  }
}
