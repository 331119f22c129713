// The pattern is read into a tree, the tree into a graph of character
// tests and empty moves, and the graph into a table of states by sets of
// graph nodes, built whole when the pattern is compiled: the table is
// never written afterwards, so any number of threads may read it at once.
// Characters are read in classes, the characters every test of the pattern
// takes alike, so a row of the table has one cell per class.
#include "FrameWork/Support/strings/xstring_regex_automaton.h"

#include <algorithm>
#include <functional>
#include <locale>
#include <map>
#include <regex>
#include <string>
#include <type_traits>
#include <unordered_map>

namespace xString::detail {

// One test of a character: a literal, '.', or a class with its members
// kept as the engine keeps them (literals translated for case). It and the
// graph node are named outside the file's anonymous namespace, as the
// program and the builders' closures hold them.
template <typename Ch>
struct regex_char_test {
  using mask = typename std::regex_traits<Ch>::char_class_type;
  // LITERAL compares with literal and ANY is '.'; SET uses negated, chars, ranges and the two
  // kinds of named class. The lists also and never apply to whichever kind it is.
  enum kind_e { LITERAL, ANY, SET } kind = LITERAL;
  Ch literal = 0;
  bool negated = false;
  // Held already translated for case, so holds translates only the character it is asked about; an
  // untranslated entry would be missed when case is ignored.
  std::vector<Ch> chars;
  std::vector<std::pair<Ch, Ch>> ranges;
  mask classes{};
  // Kept apart from classes because negated classes cannot be merged into one mask: [\D\S] takes
  // '5', which is no space, while "neither digit nor space" would refuse it.
  std::vector<mask> negated_classes;
  // Look-aheads of one character before the test: tests the character must
  // pass, and must fail, as well (a class less or within another).
  std::vector<regex_char_test> also, never;
};

// The graph: character tests move on, splits and assertions take no text.
struct regex_graph_node {
  enum op_e : uint8_t { CHAR, SPLIT, BEGIN, END, MATCH } op;
  // For CHAR the index of its character test, for MATCH the place of its pattern in the list; -1
  // in the other nodes.
  int test = -1;
  // x is the node that follows, and y the second way out, which SPLIT alone uses. Both are indexes
  // into the node vector, so they stay valid while it grows.
  int x = -1, y = -1;
};

namespace {

// Counted repeats copy their body, so nested ones multiply: "(a{1000}){1000}" would ask for a
// million nodes. Passing any of these limits makes the builder return null.
constexpr size_t MAX_NODES = 60000;
constexpr size_t MAX_STATES = 30000;
// Bounds states times classes, as each state has one cell per class: with 256 classes the table
// stops at 16384 states, well before MAX_STATES.
constexpr size_t MAX_CELLS = size_t{1} << 22;
constexpr size_t MAX_CLASSES = 4096;
constexpr int MAX_COUNT = 1000;  // the largest bound of a counted repeat

// Reads characters as the engine does: literals and class members through
// its case translation, ranges without case through the lower and upper
// forms, named classes through the traits.
template <typename Ch>
struct char_reader {
  // Must stay declared before ctype, whose initializer asks traits for its locale. The facet
  // reference relies on that locale staying as it is.
  std::regex_traits<Ch> traits;
  const std::ctype<Ch>& ctype = std::use_facet<std::ctype<Ch>>(traits.getloc());
  bool ignore_case = false;

  Ch translate(Ch c) const { return ignore_case ? traits.translate_nocase(c) : c; }

  bool in_range(Ch low, Ch high, Ch c) const {
    if (!ignore_case) return low <= c && c <= high;
    // Without case a character is in the range when either of its forms is. [Z-a] spans 0x5A to
    // 0x61, so it takes 'z' through 'Z' and 'A' through 'a', though neither lies between the
    // bounds itself.
    const Ch lower = ctype.tolower(c), upper = ctype.toupper(c);
    return (low <= lower && lower <= high) || (low <= upper && upper <= high);
  }

  bool holds(const regex_char_test<Ch>& t, Ch c) const {
    // Look-aheads are settled first and can only refuse: "(?!0)\d" becomes one digit test with '0'
    // in never, taking '1' to '9'. The calls recurse, as these entries are full tests themselves.
    for (const regex_char_test<Ch>& a : t.also)
      if (!holds(a, c)) return false;
    for (const regex_char_test<Ch>& n : t.never)
      if (holds(n, c)) return false;
    if (t.kind == regex_char_test<Ch>::LITERAL) return translate(c) == translate(t.literal);
    if (t.kind == regex_char_test<Ch>::ANY) {
      const Ch u = translate(c);
      if (u == translate(Ch('\n')) || u == translate(Ch('\r'))) return false;
      if constexpr (sizeof(Ch) > 1)
        if (u == translate(Ch(0x2028)) || u == translate(Ch(0x2029))) return false;
      return true;
    }
    bool in = std::find(t.chars.begin(), t.chars.end(), translate(c)) != t.chars.end();
    for (size_t r = 0; !in && r < t.ranges.size(); ++r) in = in_range(t.ranges[r].first, t.ranges[r].second, c);
    if (!in) in = traits.isctype(c, t.classes);
    for (size_t m = 0; !in && m < t.negated_classes.size(); ++m) in = !traits.isctype(c, t.negated_classes[m]);
    // Members are gathered as if the class were plain and the answer is flipped here, so "[^a]"
    // and \D share the code above. Look-aheads were settled earlier and are not flipped.
    return in != t.negated;
  }

  // Takes the lower-case letter; the callers express the upper-case escapes by negation.
  // ignore_case is handed on because the traits may widen a class when case does not count.
  typename regex_char_test<Ch>::mask class_named(char name) const {
    const Ch n = Ch(name);
    return traits.lookup_classname(&n, &n + 1, ignore_case);
  }
};

// A node of the parsed pattern. Children are indexes into pattern_reader::trees rather than
// pointers, as that vector reallocates while the pattern is read. A CAT without children stands
// for the empty text, as in "a|" or "()".
struct tree {
  enum kind_e { TEST, CAT, ALT, REPEAT, BEGIN, END } kind = CAT;
  int test = -1;
  int min = 0, max = -1;  // REPEAT; max -1 unbounded
  std::vector<int> kids;
};

int hex_value(uint32_t c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  return -1;
}

bool is_ascii_alnum(uint32_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Reads a pattern into trees and character tests; any construct it does not
// take sets `ok` false.
template <typename Ch>
class pattern_reader {
 public:
  // Holds a view and a reference, so both the pattern's characters and the char_reader must
  // outlive the reader.
  pattern_reader(std::basic_string_view<Ch> p, const char_reader<Ch>& reader) : p_(p), reader_(reader) {}

  int read() {
    const int root = alternatives();
    // Reading stops early at a ')' that closes nothing: "a)b" leaves the position at 1 of 3 and is
    // refused here.
    if (i_ != p_.size()) ok = false;
    return root;
  }

  bool ok = true;
  std::vector<tree> trees;
  std::vector<regex_char_test<Ch>> tests;

 private:
  // Gives 0 past the end, so looking ahead needs no bounds check. A pattern may hold a real NUL,
  // though, so code that must tell the two apart asks more() as well. Going through the unsigned
  // type keeps an 8-bit 0xE9 at 233 instead of a huge sign-extended value.
  uint32_t unit(size_t at) const { return at < p_.size() ? static_cast<uint32_t>(static_cast<std::make_unsigned_t<Ch>>(p_[at])) : 0; }
  bool more() const { return i_ < p_.size(); }

  int add(tree t) {
    trees.push_back(std::move(t));
    return static_cast<int>(trees.size()) - 1;
  }

  // A test, shared with every test of the same source text.
  int add_test(size_t from, regex_char_test<Ch> t) {
    // The source text serves as the key because the case setting is fixed for the reader, so equal
    // text means an equal test. Sharing shortens the signature computed for each character; "a"
    // written five times costs one entry. The position must already be past the test when this is
    // called.
    const std::basic_string<Ch> key(p_.substr(from, i_ - from));
    auto found = test_of_.find(key);
    if (found != test_of_.end()) return found->second;
    tests.push_back(std::move(t));
    const int id = static_cast<int>(tests.size()) - 1;
    test_of_.emplace(key, id);
    return id;
  }

  int alternatives() {
    tree alt;
    alt.kind = tree::ALT;
    alt.kids.push_back(sequence());
    while (ok && more() && p_[i_] == Ch('|')) {
      ++i_;
      alt.kids.push_back(sequence());
    }
    // A lone alternative is returned without a wrapper, and sequence does the same for a lone
    // term. That is why "(^)*" shows up as a repeated BEGIN and is refused just like "^*".
    if (alt.kids.size() == 1) return alt.kids[0];
    return add(std::move(alt));
  }

  static bool is_quantifier(uint32_t c) { return c == '*' || c == '+' || c == '?' || c == '{'; }

  int sequence() {
    tree cat;
    cat.kind = tree::CAT;
    // A ')' is left unread for the caller: atom consumes it as the end of its group, and read
    // refuses it at the top level.
    while (ok && more() && p_[i_] != Ch('|') && p_[i_] != Ch(')')) {
      int term = atom();
      if (!ok) break;
      if (more() && is_quantifier(unit(i_))) {
        const tree::kind_e kind = trees[static_cast<size_t>(term)].kind;
        if (kind == tree::BEGIN || kind == tree::END) {
          ok = false;
          break;
        }
        tree repeat;
        repeat.kind = tree::REPEAT;
        if (!quantifier(&repeat.min, &repeat.max)) break;
        if (more() && p_[i_] == Ch('?')) ++i_;  // a lazy repeat takes the same texts
        if (more() && is_quantifier(unit(i_))) {
          ok = false;
          break;
        }
        // The repeat wraps the last term alone: in "ab*" only 'b' is repeated, in "(ab)*" the
        // group's whole tree.
        repeat.kids.push_back(term);
        term = add(std::move(repeat));
      }
      cat.kids.push_back(term);
    }
    if (cat.kids.size() == 1) return cat.kids[0];
    return add(std::move(cat));
  }

  // Reads one quantifier. "{3}" gives 3 and 3, "{2,}" gives 2 and -1, "{2,5}" gives 2 and 5;
  // "{,3}" and "{5,2}" are refused. On refusal ok is false and the position no longer matters.
  bool quantifier(int* min, int* max) {
    const uint32_t c = unit(i_++);
    if (c == '*') return *min = 0, *max = -1, true;
    if (c == '+') return *min = 1, *max = -1, true;
    if (c == '?') return *min = 0, *max = 1, true;
    auto number = [&](int* out) {
      if (!more() || unit(i_) < '0' || unit(i_) > '9') return false;
      long value = 0;
      while (more() && unit(i_) >= '0' && unit(i_) <= '9') {
        value = value * 10 + (unit(i_++) - '0');
        // Leaving as soon as the bound is passed also keeps value from overflowing, however many
        // digits follow.
        if (value > MAX_COUNT) return false;
      }
      *out = static_cast<int>(value);
      return true;
    };
    ok = number(min);
    if (ok && unit(i_) == ',') {
      ++i_;
      *max = -1;
      if (more() && unit(i_) != '}') ok = number(max);
    } else {
      *max = *min;
    }
    ok = ok && more() && unit(i_) == '}' && (*max < 0 || *max >= *min);
    ++i_;
    return ok;
  }

  // The character of a literal escape (after the backslash), or false.
  bool escaped_character(uint32_t* out) {
    const uint32_t e = unit(i_);
    switch (e) {
      case 'n': *out = '\n'; break;
      case 'r': *out = '\r'; break;
      case 't': *out = '\t'; break;
      case 'f': *out = '\f'; break;
      case 'v': *out = '\v'; break;
      case 'x':
      case 'u': {
        // "\x41" reads '4' and '1' into 4 * 16 + 1 = 65. The position moves on by the digits here
        // and once more after the switch for the letter itself. Too few hex digits refuse the
        // pattern.
        const size_t digits = e == 'x' ? 2 : 4;
        uint32_t value = 0;
        for (size_t k = 1; k <= digits; ++k) {
          const int d = hex_value(unit(i_ + k));
          if (d < 0 || i_ + k >= p_.size()) return false;
          value = value * 16 + static_cast<uint32_t>(d);
        }
        if (sizeof(Ch) == 1 && value > 0xFF) return false;
        i_ += digits;
        *out = value;
        break;
      }
      default:
        if (is_ascii_alnum(e) || !more()) return false;  // classes, references, boundaries, controls
        *out = e;
    }
    ++i_;
    return true;
  }

  static bool is_class_escape(uint32_t e) { return e == 'd' || e == 'D' || e == 's' || e == 'S' || e == 'w' || e == 'W'; }

  int atom() {
    const size_t from = i_;
    const uint32_t c = unit(i_);
    tree t;
    t.kind = tree::TEST;
    regex_char_test<Ch> test;
    switch (c) {
      case '(': {
        // Checked ahead of ordinary groups because both open with '('. Of the "(?" forms, those
        // that remain after this are refused unless they are "(?:".
        if (unit(i_ + 1) == '?' && (unit(i_ + 2) == '!' || unit(i_ + 2) == '=')) {
          if (!look_ahead_test(&test)) return fail();
          break;
        }
        ++i_;
        if (more() && unit(i_) == '?') {
          if (unit(i_ + 1) != ':') return fail();
          i_ += 2;
        }
        const int inner = alternatives();
        if (!ok || !more() || unit(i_) != ')') return fail();
        ++i_;
        // The group leaves no node of its own, so capturing and plain groups are read alike and
        // nothing records what a group took.
        return inner;
      }
      case '^':
      case '$':
        ++i_;
        t.kind = c == '^' ? tree::BEGIN : tree::END;
        return add(std::move(t));
      default:
        if (!character_test(&test)) return fail();
    }
    // from still marks the start of the term, so the key covers leading look-aheads too; "(?!0)\d"
    // and "\d" stay separate tests.
    t.test = add_test(from, std::move(test));
    return add(std::move(t));
  }

  // One test of one character: a literal, an escape, a class or '.'.
  bool character_test(regex_char_test<Ch>* test) {
    const size_t from = i_;
    const uint32_t c = unit(i_);
    switch (c) {
      case '.':
        ++i_;
        test->kind = regex_char_test<Ch>::ANY;
        return true;
      case '[':
        return bracket(test);
      case '\\': {
        ++i_;
        if (!more()) return false;
        const uint32_t e = unit(i_);
        if (is_class_escape(e)) {
          ++i_;
          test->kind = regex_char_test<Ch>::SET;
          // Setting bit 0x20 turns the upper-case letter into the lower one, 'D' (0x44) into 'd'
          // (0x64). Upper-case letters sort before 'a', which is what sets negated on the next
          // line.
          test->classes = reader_.class_named(static_cast<char>(e | 0x20));
          test->negated = e < 'a';
          return true;
        }
        uint32_t value;
        if (!escaped_character(&value)) return false;
        test->literal = static_cast<Ch>(value);
        return true;
      }
      // Characters with a meaning in the grammar are refused when they stand bare, including '{',
      // '}' and ']'; escaped, they arrive through escaped_character as literals.
      case '*': case '+': case '?': case '{': case '}': case ']': case ')': case '|': case '(': case '^': case '$':
        return false;
      default:
        ++i_;
        test->literal = p_[from];
        return true;
    }
  }

  // "(?!x)" or "(?=x)" of one character test, as many as stand in a row,
  // before a character test: that test, less or within the others.
  bool look_ahead_test(regex_char_test<Ch>* test) {
    std::vector<regex_char_test<Ch>> also, never;
    while (unit(i_) == '(' && unit(i_ + 1) == '?' && (unit(i_ + 2) == '!' || unit(i_ + 2) == '=')) {
      const bool negative = unit(i_ + 2) == '!';
      i_ += 3;
      regex_char_test<Ch> inner;
      // Exactly one character test fits between the brackets. "(?!ab)" fails since 'b' stands
      // where ')' is expected; a longer look-ahead could not be folded into the test of a single
      // character.
      if (!character_test(&inner) || !more() || unit(i_) != ')') return false;
      ++i_;
      (negative ? never : also).push_back(std::move(inner));
    }
    if (!more() || !character_test(test)) return false;
    // Under a repeat the folded condition would bind each character: "(?!a)\w+" would become a run
    // of word characters without any 'a', instead of one that merely does not start with it.
    if (more() && is_quantifier(unit(i_))) return false;  // the look-ahead holds for the first only
    test->also = std::move(also);
    test->never = std::move(never);
    return true;
  }

  // A class from '[' to its ']'.
  bool bracket(regex_char_test<Ch>* test) {
    test->kind = regex_char_test<Ch>::SET;
    ++i_;
    if (more() && unit(i_) == '^') {
      test->negated = true;
      ++i_;
    }
    if (!more() || unit(i_) == ']') return false;  // empty classes are read differently by engines
    bool first = true;
    // One member: a character (true, in *out) or a class escape (false).
    auto member = [&](uint32_t* out, bool* is_character) {
      const uint32_t c = unit(i_);
      // A bare '[' inside a class is refused, which also rules out forms such as "[[:alpha:]]".
      if (c == '[') return false;
      if (c != '\\') {
        *out = c;
        *is_character = true;
        ++i_;
        return true;
      }
      ++i_;
      if (!more()) return false;
      const uint32_t e = unit(i_);
      if (is_class_escape(e)) {
        ++i_;
        const auto mask = reader_.class_named(static_cast<char>(e | 0x20));
        if (e < 'a')
          test->negated_classes.push_back(mask);
        else
          test->classes |= mask;
        *is_character = false;
        return true;
      }
      *is_character = true;
      return escaped_character(out);
    };
    while (true) {
      if (!more()) return false;
      const uint32_t c = unit(i_);
      if (c == ']') {
        ++i_;
        return true;
      }
      // A '-' is a plain member at the start of the class or right before ']'. In "[a-]" the range
      // check below sees the ']' after the dash, so 'a' is stored alone and the dash lands here on
      // the next turn.
      if (c == '-' && (first || unit(i_ + 1) == ']')) {
        test->chars.push_back(reader_.translate(Ch('-')));
        ++i_;
        first = false;
        continue;
      }
      uint32_t low;
      bool low_character;
      if (!member(&low, &low_character)) return false;
      first = false;
      // A range needs a single character on both sides, so "[\d-z]" and "[a-\d]" are refused, as
      // are reversed bounds. The bounds are stored untranslated, because in_range tries both case
      // forms of the tested character.
      if (more() && unit(i_) == '-' && unit(i_ + 1) != ']' && i_ + 1 < p_.size()) {
        if (!low_character) return false;
        ++i_;
        uint32_t high;
        bool high_character;
        if (!member(&high, &high_character) || !high_character) return false;
        const Ch l = static_cast<Ch>(low), h = static_cast<Ch>(high);
        if (l > h) return false;
        test->ranges.emplace_back(l, h);
        // "[a-c-e]" is refused here, while "[a-c-]" goes on and takes the last dash as a member.
        if (more() && unit(i_) == '-' && unit(i_ + 1) != ']') return false;
        continue;
      }
      if (low_character) test->chars.push_back(reader_.translate(static_cast<Ch>(low)));
    }
  }

  int fail() {
    ok = false;
    return -1;
  }

  std::basic_string_view<Ch> p_;
  const char_reader<Ch>& reader_;
  size_t i_ = 0;
  std::map<std::basic_string<Ch>, int> test_of_;
};

// Turns trees into graph nodes from the back: emit is given the node to go on at and returns the
// node to enter by, so the successor of a piece exists before the piece itself.
class graph_builder {
 public:
  graph_builder(const std::vector<tree>& trees) : trees_(trees) {}

  // The node that matches the tree and goes on at `next`; -1 past the limit.
  int emit(int t, int next) {
    // A negative next is an earlier failure; passing it on lets CAT and the counted copies chain
    // calls without checking each one.
    if (next < 0 || nodes.size() > MAX_NODES) return -1;
    const tree& node = trees_[static_cast<size_t>(t)];
    switch (node.kind) {
      case tree::TEST: return push({regex_graph_node::CHAR, node.test, next, -1});
      case tree::BEGIN: return push({regex_graph_node::BEGIN, -1, next, -1});
      case tree::END: return push({regex_graph_node::END, -1, next, -1});
      case tree::CAT: {
        int at = next;
        // Walks the children last to first, each one leading into the one emitted before it. With
        // no children the result is next itself, the empty text.
        for (size_t k = node.kids.size(); k-- > 0;) at = emit(node.kids[k], at);
        return at;
      }
      case tree::ALT: {
        // Starts from the last alternative and puts a split in front for each earlier one: "a|b|c"
        // becomes split(a, split(b, c)). All the branches lead on to the same next.
        int at = emit(node.kids.back(), next);
        for (size_t k = node.kids.size() - 1; k-- > 0;) {
          const int branch = emit(node.kids[k], next);
          if (branch < 0 || at < 0) return -1;
          at = push({regex_graph_node::SPLIT, -1, branch, at});
        }
        return at;
      }
      case tree::REPEAT: {
        int at = next;
        if (node.max < 0) {
          // The split is made before the body because the body must lead back to it. Its x is
          // filled in afterwards, through the index, as emitting the body may have reallocated
          // nodes.
          const int loop = push({regex_graph_node::SPLIT, -1, -1, next});
          const int body = emit(node.kids[0], loop);
          if (body < 0) return -1;
          nodes[static_cast<size_t>(loop)].x = body;
          at = loop;
        } else {
          // The optional copies are nested, with each split able to leave straight to next. For
          // "a{1,3}" the loop makes two optional copies, a(a)? behind a split, and the loop below
          // adds one required copy in front.
          for (int k = node.min; k < node.max; ++k) {
            const int body = emit(node.kids[0], at);
            if (body < 0) return -1;
            at = push({regex_graph_node::SPLIT, -1, body, next});
          }
        }
        // The required copies go before the loop or the optional ones: "a+" is one 'a' leading
        // into the loop of "a*", and "a{2,}" has two.
        for (int k = 0; k < node.min; ++k) at = emit(node.kids[0], at);
        return at;
      }
    }
    return -1;
  }

  int push(regex_graph_node n) {
    nodes.push_back(n);
    return static_cast<int>(nodes.size()) - 1;
  }

  std::vector<regex_graph_node> nodes;

 private:
  const std::vector<tree>& trees_;
};

// Both the hash and vector equality depend on order, so a set of nodes must be listed one way
// only; closure_walk::run sorts its result for that.
struct set_hash {
  size_t operator()(const std::vector<int>& v) const {
    size_t h = 1469598103934665603ull;
    for (int x : v) h = (h ^ static_cast<size_t>(x)) * 1099511628211ull;
    return h;
  }
};

}  // namespace

// Kept after the whole-text table is built, because search builds its own table from it later.
template <typename Ch>
struct regex_automaton<Ch>::program {
  std::vector<regex_graph_node> nodes;
  int start = 0;
  int classes = 0;
  std::vector<uint8_t> takes;  // test * classes + class
};

namespace {

// The nodes reached from the stack's nodes by moves that take no text:
// character tests, the end and the match, sorted.
class closure_walk {
 public:
  explicit closure_walk(const std::vector<regex_graph_node>& nodes) : nodes_(nodes), mark_(nodes.size(), 0) {}

  void run(std::vector<int>* stack, bool at_begin, std::vector<int>* out) {
    out->clear();
    // A new stamp makes all earlier marks stale at once, without clearing a vector as long as the
    // graph. The marks also end cycles of empty moves, as in "(a*)*".
    ++stamp_;
    while (!stack->empty()) {
      const int n = stack->back();
      stack->pop_back();
      if (mark_[static_cast<size_t>(n)] == stamp_) continue;
      mark_[static_cast<size_t>(n)] = stamp_;
      const regex_graph_node& node = nodes_[static_cast<size_t>(n)];
      switch (node.op) {
        // END stays in the set unresolved, since whether the text ends here is unknown while the
        // table is built; accepted_at_end follows it later.
        case regex_graph_node::CHAR:
        case regex_graph_node::END:
        case regex_graph_node::MATCH:
          out->push_back(n);
          break;
        case regex_graph_node::SPLIT:
          stack->push_back(node.y);
          stack->push_back(node.x);
          break;
        case regex_graph_node::BEGIN:
          // Away from the start of the text this path is dropped, so "a^b" has nowhere to go after
          // the 'a'.
          if (at_begin) stack->push_back(node.x);
          break;
      }
    }
    std::sort(out->begin(), out->end());
  }

  // The first pattern (the least tag) whose match the set's end assertions
  // lead to, or -1.
  int accepted_at_end(const std::vector<int>& set, bool at_begin) {
    std::vector<int> stack;
    int first = -1;
    auto take = [&first](const regex_graph_node& node) {
      if (first < 0 || node.test < first) first = node.test;
    };
    ++stamp_;
    for (int n : set) {
      const regex_graph_node& node = nodes_[static_cast<size_t>(n)];
      if (node.op == regex_graph_node::MATCH) take(node);
      // Assertions are followed only from here, at the end of the text. Further '$' nodes pass as
      // well, and '^' just for the empty text, so "$^" accepts the empty text and nothing else.
      if (node.op == regex_graph_node::END) stack.push_back(node.x);
    }
    while (!stack.empty()) {
      const int n = stack.back();
      stack.pop_back();
      if (mark_[static_cast<size_t>(n)] == stamp_) continue;
      mark_[static_cast<size_t>(n)] = stamp_;
      const regex_graph_node& node = nodes_[static_cast<size_t>(n)];
      if (node.op == regex_graph_node::MATCH) {
        take(node);
      } else if (node.op == regex_graph_node::SPLIT) {
        stack.push_back(node.x);
        stack.push_back(node.y);
      } else if (node.op == regex_graph_node::END || (node.op == regex_graph_node::BEGIN && at_begin)) {
        stack.push_back(node.x);
      }
    }
    return first;
  }

 private:
  const std::vector<regex_graph_node>& nodes_;
  std::vector<uint32_t> mark_;
  uint32_t stamp_ = 0;
};

// Builds the table; false past the limits. A search table starts a match
// anew at every character.
template <typename Program, typename Table>
bool build_table(const Program& program, bool search, Table* table) {
  const size_t classes = static_cast<size_t>(program.classes);
  closure_walk walk(program.nodes);
  std::unordered_map<std::vector<int>, int, set_hash> ids;
  std::vector<std::vector<int>> sets;
  sets.emplace_back();  // 0: dead
  ids.emplace(std::vector<int>(), 0);
  std::vector<int> stack{program.start}, set;
  walk.run(&stack, true, &set);
  // Its set is deliberately not entered in ids: a later state with the same nodes gets its own
  // number, so state 1 is not entered again and always means that nothing has been read.
  sets.push_back(set);  // 1: the start, kept apart: '^' holds only there
  // Rows 0 and 1. The loop starts at 1, so row 0 stays zero and the dead state leads only to
  // itself.
  table->next.assign(2 * classes, 0);
  std::vector<int> moves;
  std::unordered_map<std::vector<int>, int, set_hash> by_moves;
  // sets grows while it is walked, so the loop ends once no new state turns up. For "ab*" state 1
  // waits for 'a'; 'a' leads to state 2, holding the test for 'b' and the match, and 'b' leads
  // from state 2 back to state 2.
  for (size_t s = 1; s < sets.size(); ++s) {
    // Many classes lead to the same nodes from one state, and their closure is computed once per
    // row. The moves need no sorting here, as they are gathered in the order of the same set.
    by_moves.clear();
    for (size_t k = 0; k < classes; ++k) {
      moves.clear();
      for (int n : sets[s]) {
        const regex_graph_node& node = program.nodes[static_cast<size_t>(n)];
        if (node.op == regex_graph_node::CHAR && program.takes[static_cast<size_t>(node.test) * classes + k])
          moves.push_back(node.x);
      }
      // Puts a fresh attempt beside those under way. The closure below runs with at_begin false,
      // so a pattern opening with '^' gains nothing from it.
      if (search) moves.push_back(program.start);
      auto known = by_moves.find(moves);
      int id;
      if (known != by_moves.end()) {
        id = known->second;
      } else {
        // run empties its stack, so it gets a copy; moves is still needed as the key for by_moves.
        stack = moves;
        walk.run(&stack, false, &set);
        auto found = ids.find(set);
        if (found != ids.end()) {
          id = found->second;
        } else {
          if (sets.size() >= MAX_STATES || (sets.size() + 1) * classes > MAX_CELLS) return false;
          id = static_cast<int>(sets.size());
          ids.emplace(set, id);
          sets.push_back(set);
          table->next.resize(sets.size() * classes, 0);
        }
        by_moves.emplace(moves, id);
      }
      table->next[s * classes + k] = id;
    }
  }
  table->accept.assign(sets.size(), -1);
  // accept counts when the text ends in the state, following '$'; accept_now marks states that
  // already hold a match whatever comes next, which lets search stop early.
  table->accept_now.assign(sets.size(), 0);
  for (size_t s = 1; s < sets.size(); ++s) {
    table->accept[s] = walk.accepted_at_end(sets[s], s == 1);
    for (int n : sets[s])
      if (program.nodes[static_cast<size_t>(n)].op == regex_graph_node::MATCH) table->accept_now[s] = 1;
  }
  return true;
}

}  // namespace

template <typename Ch>
regex_automaton<Ch>::~regex_automaton() = default;

template <typename Ch>
std::unique_ptr<regex_automaton<Ch>> regex_automaton<Ch>::make(std::basic_string_view<Ch> pattern, bool with_case) {
  return make_first({pattern}, with_case);
}

template <typename Ch>
std::unique_ptr<regex_automaton<Ch>> regex_automaton<Ch>::make_first(
    const std::vector<std::basic_string_view<Ch>>& patterns, bool with_case) {
  // Tables are built under the classic locale alone, because the character answers are frozen into
  // them. Null tells the caller no more than that there is no automaton; the cause may equally be
  // an unsupported construct or a limit.
  if (std::locale() != std::locale::classic() || patterns.empty()) return nullptr;
  try {
    char_reader<Ch> reader;
    reader.ignore_case = !with_case;
    // The patterns as the groups of one alternation, each to a match of its
    // own, tagged with its place in the list.
    std::basic_string<Ch> joined(patterns.size() == 1 ? patterns[0] : std::basic_string_view<Ch>());
    for (size_t k = 0; patterns.size() > 1 && k < patterns.size(); ++k) {
      // Without this check the list "a)(?:b", "c" would join to "(?:a)(?:b)|(?:c)", which reads
      // well and even has two alternatives, though its first pattern is malformed.
      pattern_reader<Ch> alone(patterns[k], reader);  // each reads whole on its own
      alone.read();
      if (!alone.ok) return nullptr;
      const std::string_view open = k ? "|(?:" : "(?:";
      joined.append(open.begin(), open.end());
      joined.append(patterns[k]);
      joined.push_back(Ch(')'));
    }
    pattern_reader<Ch> read(joined, reader);
    const int root = read.read();
    if (!read.ok) return nullptr;
    std::vector<int> roots{root};
    if (patterns.size() > 1) {
      // Each wrapped pattern must be exactly one child of the top alternation, since the child's
      // position becomes the pattern's number in the list.
      if (read.trees[static_cast<size_t>(root)].kind != tree::ALT ||
          read.trees[static_cast<size_t>(root)].kids.size() != patterns.size())
        return nullptr;
      roots = read.trees[static_cast<size_t>(root)].kids;
    }

    std::unique_ptr<regex_automaton> made(new regex_automaton());
    made->program_ = std::make_unique<program>();
    program& prog = *made->program_;

    // The classes: every character below 256 on its own, then the runs of
    // wider characters between the tests' own characters and bounds, where
    // every test answers alike.
    std::vector<uint32_t> points;
    // Characters below 256 are tested one by one, giving a direct lookup in low_class_; the bounds
    // below matter for wider ones only.
    for (uint32_t c = 0; c < 256; ++c) points.push_back(c);
    if constexpr (sizeof(Ch) > 1) {
      auto bound = [&](uint32_t c) {
        if (c >= 256) points.push_back(c);
      };
      std::function<void(const regex_char_test<Ch>&)> bounds_of = [&](const regex_char_test<Ch>& t) {
        if (t.kind == regex_char_test<Ch>::ANY) {
          for (uint32_t c = 0x2028; c <= 0x202A; ++c) bound(c);
        } else if (t.kind == regex_char_test<Ch>::LITERAL) {
          const uint32_t c = static_cast<uint32_t>(t.literal);
          bound(c);
          // One past the character starts the next run. A range U+0400 to U+04FF likewise gives
          // the points 0x400 and 0x500, the first inside it and the second outside.
          bound(c + 1);
        }
        for (Ch c : t.chars) bound(static_cast<uint32_t>(c)), bound(static_cast<uint32_t>(c) + 1);
        for (const auto& [low, high] : t.ranges) bound(static_cast<uint32_t>(low)), bound(static_cast<uint32_t>(high) + 1);
        for (const regex_char_test<Ch>& a : t.also) bounds_of(a);
        for (const regex_char_test<Ch>& n : t.never) bounds_of(n);
      };
      for (const regex_char_test<Ch>& t : read.tests) bounds_of(t);
      // The order matters beyond removing duplicates: high_starts_ is filled in this order, and
      // class_of searches it by halves.
      std::sort(points.begin(), points.end());
      points.erase(std::unique(points.begin(), points.end()), points.end());
    }
    std::map<std::vector<uint8_t>, int> class_of_signature;
    std::vector<std::vector<uint8_t>> signatures;
    std::vector<uint8_t> signature(read.tests.size());
    for (uint32_t point : points) {
      const Ch c = static_cast<Ch>(point);
      // The signature lists the answers of all tests, and characters with equal ones share a
      // class. "[0-9]a" with case gives three: neither (0, 0), the digits (1, 0) and 'a' (0, 1).
      for (size_t t = 0; t < read.tests.size(); ++t) signature[t] = reader.holds(read.tests[t], c) ? 1 : 0;
      auto found = class_of_signature.find(signature);
      int id;
      if (found != class_of_signature.end()) {
        id = found->second;
      } else {
        id = static_cast<int>(signatures.size());
        // Also keeps the class numbers within the uint16_t they are stored in.
        if (signatures.size() >= MAX_CLASSES) return nullptr;
        class_of_signature.emplace(signature, id);
        signatures.push_back(signature);
      }
      if (point < 256) {
        made->low_class_[point] = static_cast<uint16_t>(id);
      } else {
        made->high_starts_.push_back(point);
        made->high_class_.push_back(static_cast<uint16_t>(id));
      }
    }
    made->classes_ = prog.classes = static_cast<int>(signatures.size());
    prog.takes.assign(read.tests.size() * signatures.size(), 0);
    for (size_t k = 0; k < signatures.size(); ++k)
      for (size_t t = 0; t < read.tests.size(); ++t) prog.takes[t * signatures.size() + k] = signatures[k][t];

    graph_builder graph(read.trees);
    int start = -1;
    // Each pattern gets a match node of its own with k as tag, and the splits join the entries
    // into one start. Priority comes from the least tag in accepted_at_end, not from the order of
    // the splits.
    for (size_t k = roots.size(); k-- > 0;) {
      const int match = graph.push({regex_graph_node::MATCH, static_cast<int>(k), -1, -1});
      const int entry = graph.emit(roots[k], match);
      if (entry < 0) return nullptr;
      start = start < 0 ? entry : graph.push({regex_graph_node::SPLIT, -1, entry, start});
    }
    prog.start = start;
    // emit checks the limit only on entry, so the last pushes may still have passed it.
    if (prog.start < 0 || graph.nodes.size() > MAX_NODES) return nullptr;
    prog.nodes = std::move(graph.nodes);
    if (!build_table(prog, false, &made->whole_)) return nullptr;
    return made;
  } catch (const std::exception&) {
    return nullptr;
  }
}

template <typename Ch>
int regex_automaton<Ch>::class_of(uint32_t c) const {
  if (c < 256) return low_class_[c];
  // Finds the last run starting at or before c: with starts 0x400 and 0x500, 0x450 falls to entry
  // 0. A character from 256 up to the first start has no entry and takes the class of 255.
  const auto at = std::upper_bound(high_starts_.begin(), high_starts_.end(), c);
  return at == high_starts_.begin() ? low_class_[255] : high_class_[static_cast<size_t>(at - high_starts_.begin()) - 1];
}

template <typename Ch>
bool regex_automaton<Ch>::match(std::basic_string_view<Ch> text) const {
  return first_match(text) >= 0;
}

template <typename Ch>
int regex_automaton<Ch>::first_match(std::basic_string_view<Ch> text) const {
  const int32_t* next = whole_.next.data();
  const size_t classes = static_cast<size_t>(classes_);
  // Begins in state 1, the start; one table lookup per character follows, and state 0 ends the
  // walk at once as nothing leads out of it.
  size_t s = 1;
  for (Ch ch : text) {
    const uint32_t c = static_cast<uint32_t>(static_cast<std::make_unsigned_t<Ch>>(ch));
    s = static_cast<size_t>(next[s * classes + static_cast<size_t>(sizeof(Ch) == 1 ? low_class_[c & 0xFF] : class_of(c))]);
    if (s == 0) return -1;
  }
  return whole_.accept[s];
}

template <typename Ch>
bool regex_automaton<Ch>::match_utf16(std::u16string_view text) const {
  const int32_t* next = whole_.next.data();
  const size_t classes = static_cast<size_t>(classes_);
  size_t s = 1;
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t c = text[i];
    // Joins a surrogate pair into one character: 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) +
    // 0x200 = 0x1F600, so '.' takes it as one. A surrogate without its partner is looked up as it
    // stands.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
      ++i;
    }
    s = static_cast<size_t>(next[s * classes + static_cast<size_t>(class_of(c))]);
    if (s == 0) return false;
  }
  return whole_.accept[s] >= 0;
}

template <typename Ch>
int regex_automaton<Ch>::search(std::basic_string_view<Ch> text) const {
  // The search table is made at the first search rather than with the pattern. call_once makes
  // threads arriving together wait for one build, and a table over the limits is remembered,
  // giving -1 on each call.
  std::call_once(search_once_, [this] { search_made_ = build_table(*program_, true, &search_); });
  if (!search_made_) return -1;
  const int32_t* next = search_.next.data();
  const size_t classes = static_cast<size_t>(classes_);
  size_t s = 1;
  // Covers patterns that match the empty text, such as "a*", before a character is read.
  if (search_.accept_now[s]) return 1;
  for (Ch ch : text) {
    const uint32_t c = static_cast<uint32_t>(static_cast<std::make_unsigned_t<Ch>>(ch));
    s = static_cast<size_t>(next[s * classes + static_cast<size_t>(class_of(c))]);
    if (search_.accept_now[s]) return 1;
  }
  // Reached when no match was complete on its own; one that needs the end of the text, as in "a$",
  // is decided here.
  return search_.accept[s] >= 0 ? 1 : 0;
}

template <typename Ch>
std::vector<std::basic_string<Ch>> regex_automaton<Ch>::samples(size_t count, uint32_t seed) const {
  // The 1 keeps seed 0 from giving state 0, which the shifts and xors below could not leave. Equal
  // seeds give equal samples.
  uint32_t state = seed * 2654435761u + 1;
  auto random = [&state](uint32_t below) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return below ? state % below : 0;
  };
  // One list of characters per class, with wide runs represented by their first character. No list
  // is empty, as each class was created from one of these points, so random can index them.
  std::vector<std::vector<uint32_t>> members(static_cast<size_t>(classes_));
  for (uint32_t c = 0; c < 256; ++c) members[low_class_[c]].push_back(c);
  for (size_t h = 0; h < high_starts_.size(); ++h) members[high_class_[h]].push_back(high_starts_[h]);
  const size_t classes = static_cast<size_t>(classes_);
  auto any_character = [&]() {
    const std::vector<uint32_t>& list = members[random(static_cast<uint32_t>(classes))];
    return static_cast<Ch>(list[random(static_cast<uint32_t>(list.size()))]);
  };
  std::vector<std::basic_string<Ch>> out;
  std::vector<size_t> open;
  while (out.size() < count) {
    std::basic_string<Ch> text;
    size_t s = 1;
    for (int step = 0; step < 48; ++step) {
      // At an accepting state the walk stops one time in four; otherwise it goes on along moves
      // that are not dead, for at most 48 characters. A text may therefore end before it matches.
      if (whole_.accept[s] >= 0 && random(4) == 0) break;
      open.clear();
      for (size_t k = 0; k < classes; ++k)
        if (whole_.next[s * classes + k] != 0) open.push_back(k);
      if (open.empty()) break;
      const size_t k = open[random(static_cast<uint32_t>(open.size()))];
      const std::vector<uint32_t>& list = members[k];
      text.push_back(static_cast<Ch>(list[random(static_cast<uint32_t>(list.size()))]));
      s = static_cast<size_t>(whole_.next[s * classes + k]);
    }
    // Three of the six draws delete, insert or replace a character, so the samples include near
    // misses beside texts left as walked. None is promised to match.
    switch (random(6)) {
      case 0:
        if (!text.empty()) text.erase(random(static_cast<uint32_t>(text.size())), 1);
        break;
      case 1:
        text.insert(text.begin() + random(static_cast<uint32_t>(text.size() + 1)), any_character());
        break;
      case 2:
        if (!text.empty()) text[random(static_cast<uint32_t>(text.size()))] = any_character();
        break;
      default:
        break;
    }
    out.push_back(std::move(text));
  }
  return out;
}

// The member definitions live in this source file, so the character types to be linked against are
// instantiated here. UTF-16 text goes through match_utf16 instead of a char16_t instance.
template class regex_automaton<char>;
template class regex_automaton<wchar_t>;

}  // namespace xString::detail
