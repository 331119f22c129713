// The busiest string functions (GetStringSegment, FindInString,
// TextToInteger, GetStringLength) read their usual calls at once and every
// other call in full: each call here runs with its texts in the working
// pool and again given where they lie, as the register machine's sites give
// them, to the same result, last error and message.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_strings/tests/strings_fixture.h"

namespace {

// Puts one table of calls through the dispatcher twice, so that the way a narrow text is handed
// over cannot change the outcome. Each row holds its arguments, the expected status and either a
// text or a number; fill turns the arguments into parameters, and the result is compared only if
// the status is not negative. Skips, list scans and comparisons without case are covered beside
// the functions named above. A second test prepares the result's type by hand before dispatching,
// to see that a fixed type survives.
constexpr uint32_t COMPARE_STRINGS_NO_CASE = 0x40000B;
constexpr uint32_t FIND_IN_STRING = 0x400125;
constexpr uint32_t GET_STRING_LENGTH = 0x400135;
constexpr uint32_t GET_STRING_SEGMENT = 0x400137;
constexpr uint32_t SCAN_STRING = 0x400152;
constexpr uint32_t SKIP_TO_WORD_SPACE = 0x400156;
constexpr uint32_t SKIP_WORD_SPACES = 0x400157;
constexpr uint32_t TEXT_TO_INTEGER = 0x400241;

constexpr int ERROR_POSITION = static_cast<int>(0x84000FEEu);

// One argument: a text (NULs allowed), an int, or a wide text.
struct arg {
  // Tells which of the fields below holds the value; the others stay at their defaults.
  enum kind_e { TEXT, INT, WIDE } kind;
  std::string text;
  // Wider than an int so that rows can pass 1 << 40 and see it refused rather than cut to 0.
  int64_t value = 0;
  std::u16string wide;
};
// A literal passed here becomes a std::string that stops at its first NUL, so a text with a NUL
// inside must come as a std::string built with its length.
arg T(std::string text) { return {arg::TEXT, std::move(text)}; }
arg I(int64_t value) { return {arg::INT, {}, value}; }
arg W(std::u16string text) { return {arg::WIDE, {}, 0, std::move(text)}; }

// One call and what it must produce. For a failing status the result fields are only filler.
struct row {
  const char* name;
  uint32_t code;
  std::vector<arg> args;
  int rc;
  const char* text;  // the text result, or null for an int one
  int64_t number;
  uint32_t last;
  const char* extended;  // the parameter error, or null for none
};

// The call of a row, its texts in the pool or given where they lie (each a
// NUL-ended copy kept for the call).
struct usual_call : strings_call {
  // A deque keeps its elements where they are when it grows at the end. In a vector, growth could
  // move the strings and leave direct_text of an earlier parameter pointing at freed memory.
  std::deque<std::string> given;
  void fill(const row& r, bool in_place) {
    for (const arg& a : r.args) {
      if (a.kind == arg::INT) {
        integer(a.value);
      } else if (a.kind == arg::WIDE) {
        // Wide texts go the same way in both passes; only narrow ones are given in place.
        wstring(a.wide.c_str());
      } else if (!in_place) {
        text(a.text);
      } else {
        // The copy is stored first and the slot then points into it, so the text lives as long as
        // this object. The length counts bytes past a NUL as well: 5 for NUL_INSIDE, although the
        // functions must stop after 2.
        sp_parameter_s& slot = next(VP_BASE_ASTRING);
        slot.direct_text = given.emplace_back(a.text).c_str();
        slot.string_length = static_cast<int>(a.text.size());
      }
    }
  }
};

// The length is needed, since without it the constructor would stop at the NUL and keep only "ab".
const std::string NUL_INSIDE("ab\0cd", 5);

TEST(StringUsualCalls, PoolAndGivenTextsAgree) {
  const uint32_t EOD = static_cast<uint32_t>(ERROR_EOD), RANGE = static_cast<uint32_t>(ERROR_RANGE);
  // In "alice:12550", 11 characters long, start 6 with count 100 gives "12550" and last error 2,
  // and start 11 gives an empty text and 1. A negative count acts like one left off. Texts end at
  // the first NUL, so start 3 in NUL_INSIDE is past the end. For numbers, a leading 0 means octal,
  // which makes the 8 in "08" a syntax error, and "2k" is 2 * 1024 = 2048. 127 digits are read and
  // overflow; 128 are refused before reading.
  const row rows[] = {
      {"segment", GET_STRING_SEGMENT, {T("alice:12550"), I(0), I(5)}, 0, "alice", 0, 0, nullptr},
      {"segment to the end", GET_STRING_SEGMENT, {T("alice:12550"), I(6)}, 0, "12550", 0, 0, nullptr},
      {"segment of none", GET_STRING_SEGMENT, {T("alice:12550"), I(6), I(0)}, 0, "", 0, 0, nullptr},
      {"negative count", GET_STRING_SEGMENT, {T("alice:12550"), I(6), I(-1)}, 0, "12550", 0, 0, nullptr},
      {"count past the end", GET_STRING_SEGMENT, {T("alice:12550"), I(6), I(100)}, 0, "12550", 0, 2, nullptr},
      {"start at the end", GET_STRING_SEGMENT, {T("alice:12550"), I(11), I(1)}, 0, "", 0, 1, nullptr},
      {"start past the end", GET_STRING_SEGMENT, {T("alice:12550"), I(40)}, 0, "", 0, 1, nullptr},
      {"empty text", GET_STRING_SEGMENT, {T(""), I(0)}, 0, "", 0, 1, nullptr},
      {"NUL inside", GET_STRING_SEGMENT, {T(NUL_INSIDE), I(0), I(5)}, 0, "ab", 0, 2, nullptr},
      {"past a NUL", GET_STRING_SEGMENT, {T(NUL_INSIDE), I(3), I(1)}, 0, "", 0, 1, nullptr},
      {"negative start", GET_STRING_SEGMENT, {T("alice"), I(-1), I(2)}, ERROR_POSITION, "(not a string)", 0, 0,
       "Parameter 2, must be positive value."},
      {"start past an int", GET_STRING_SEGMENT, {T("alice"), I(int64_t{1} << 40), I(2)}, SP_ERROR_RANGE,
       "(not a string)", 0, 0, nullptr},
      {"one too many", GET_STRING_SEGMENT, {T("alice"), I(0), I(1), I(1)}, SP_ERROR_EXTRA, "(not a string)", 0, 0,
       nullptr},
      {"wide segment", GET_STRING_SEGMENT, {W(u"wide:text"), I(5), I(2)}, 0, nullptr, 0, 0, nullptr},
      {"found", FIND_IN_STRING, {T("alice:12550"), T(":")}, 0, nullptr, 5, 0, nullptr},
      {"not found after the start", FIND_IN_STRING, {T("alice:12550"), T(":"), I(6)}, 0, nullptr, -1, EOD, nullptr},
      {"without case", FIND_IN_STRING, {T("alice:12550"), T("ALICE"), I(0)}, 0, nullptr, 0, 0, nullptr},
      {"with case", FIND_IN_STRING, {T("alice:12550"), T("ALICE"), I(0), I(1)}, 0, nullptr, -1, EOD, nullptr},
      {"start past the end", FIND_IN_STRING, {T("Bob:-4000:x"), T(":"), I(20)}, 0, nullptr, -1, RANGE, nullptr},
      {"looking back", FIND_IN_STRING, {T("Bob:-4000:x"), T(":"), I(10), I(0x10000)}, 0, nullptr, 9, 0, nullptr},
      {"empty pattern", FIND_IN_STRING, {T("Bob"), T(""), I(0)}, 0, nullptr, 0, 0, nullptr},
      {"past a NUL", FIND_IN_STRING, {T(NUL_INSIDE), T("c")}, 0, nullptr, -1, EOD, nullptr},
      {"kinds differ", FIND_IN_STRING, {T("Bob"), W(u":")}, SP_ERROR_TYPE, nullptr, 0, 0,
       "Parameter 2, conflicting parameter types."},
      {"one too many", FIND_IN_STRING, {T("Bob"), T("o"), I(0), I(0), I(0)}, SP_ERROR_EXTRA, nullptr, 0, 0, nullptr},
      {"number", TEXT_TO_INTEGER, {T("12550")}, 0, nullptr, 12550, 0, nullptr},
      {"negative", TEXT_TO_INTEGER, {T("-4000")}, 0, nullptr, -4000, 0, nullptr},
      {"octal 08", TEXT_TO_INTEGER, {T("08")}, 0, nullptr, 0, static_cast<uint32_t>(ERROR_SYNTAX), nullptr},
      {"hex", TEXT_TO_INTEGER, {T("0x1F")}, 0, nullptr, 31, 0, nullptr},
      {"commas", TEXT_TO_INTEGER, {T("1,000")}, 0, nullptr, 1000, 0, nullptr},
      {"suffix", TEXT_TO_INTEGER, {T("2k")}, 0, nullptr, 2048, 0, nullptr},
      {"empty", TEXT_TO_INTEGER, {T("")}, 0, nullptr, 0, EOD, nullptr},
      {"NUL inside", TEXT_TO_INTEGER, {T(std::string("12\0" "34", 5))}, 0, nullptr, 12, 0, nullptr},
      {"127 digits", TEXT_TO_INTEGER, {T(std::string(127, '1'))}, 0, nullptr, 0,
       static_cast<uint32_t>(ERROR_OVERFLOW), nullptr},
      {"128 digits", TEXT_TO_INTEGER, {T(std::string(128, '1'))}, SP_ERROR_TOO_LONG, nullptr, 0, 0,
       "Parameter 1, maximum of 128 characters."},
      {"one too many", TEXT_TO_INTEGER, {T("1"), I(0)}, SP_ERROR_EXTRA, nullptr, 0, 0, nullptr},
      {"length", GET_STRING_LENGTH, {T("alice")}, 0, nullptr, 5, 0, nullptr},
      {"length of none", GET_STRING_LENGTH, {T("")}, 0, nullptr, 0, 0, nullptr},
      {"length to a NUL", GET_STRING_LENGTH, {T(NUL_INSIDE)}, 0, nullptr, 2, 0, nullptr},
      {"wide length", GET_STRING_LENGTH, {W(u"wide")}, 0, nullptr, 4, 0, nullptr},
      {"one too many", GET_STRING_LENGTH, {T("a"), T("b")}, SP_ERROR_EXTRA, nullptr, 0, 0, nullptr},
      {"spaces skipped", SKIP_WORD_SPACES, {T("  two words  "), I(5)}, 0, nullptr, 6, 0, nullptr},
      {"start left off", SKIP_WORD_SPACES, {T("  two")}, 0, nullptr, 2, 0, nullptr},
      {"start at the end", SKIP_WORD_SPACES, {T("  two"), I(5)}, 0, nullptr, -1, RANGE, nullptr},
      {"start past the end", SKIP_WORD_SPACES, {T("ab"), I(40)}, 0, nullptr, -1, RANGE, nullptr},
      {"to a space", SKIP_TO_WORD_SPACE, {T("two words"), I(1)}, 0, nullptr, 3, 0, nullptr},
      {"no space", SKIP_TO_WORD_SPACE, {T("Bob:-4000:x")}, 0, nullptr, -1, EOD, nullptr},
      {"start as a qword", SKIP_TO_WORD_SPACE, {T("two words"), I(int64_t{1} << 40)}, SP_ERROR_RANGE, nullptr, 0, 0,
       nullptr},
      {"start not an int", SKIP_TO_WORD_SPACE, {T("two words"), T("1")}, SP_ERROR_TYPE, nullptr, 0, 0, nullptr},
      {"listed", SCAN_STRING, {T("alpha,beta,gamma"), T("beta")}, 0, nullptr, 1, 0, nullptr},
      {"listed without case", SCAN_STRING, {T("alpha,beta,gamma"), T("BETA"), I(0)}, 0, nullptr, 1, 0, nullptr},
      {"not listed with case", SCAN_STRING, {T("alpha,beta,gamma"), T("BETA"), I(1)}, 0, nullptr, -1, EOD, nullptr},
      {"wide item", SCAN_STRING, {T("alpha,beta"), W(u"beta")}, SP_ERROR_TYPE, nullptr, 0, 0, nullptr},
      {"same without case", COMPARE_STRINGS_NO_CASE, {T("Abc"), T("aBC")}, 0, nullptr, 0, 0, nullptr},
      {"one short", COMPARE_STRINGS_NO_CASE, {T("carol"), T("Carl")}, 0, nullptr, 3, 0, nullptr},
      {"one missing", COMPARE_STRINGS_NO_CASE, {T("carol")}, SP_ERROR_MISSING, nullptr, 0, 0, nullptr},
  };
  for (const row& r : rows) {
    for (bool in_place : {false, true}) {
      // A new object for each pass keeps results and errors of the first from hiding a difference
      // in the second.
      usual_call c;
      c.fill(r, in_place);
      const std::string where = std::string(r.name) + (in_place ? ", given" : ", in the pool");
      EXPECT_EQ(c.run(r.code), r.rc) << where;
      // Checked only where a row names a message; a null there does not prove that none was set.
      if (r.extended) EXPECT_EQ(c.extended(), r.extended) << where;
      // A refused call has no result to compare, so fillers such as "(not a string)" and the last
      // error of the row are never looked at.
      if (r.rc < 0) continue;
      EXPECT_EQ(c.last(), r.last) << where;
      // A null text stands for a number, except when the result is wide: then only the status and
      // the last error are compared.
      if (r.text != nullptr)
        EXPECT_EQ(c.str(), r.text) << where;
      else if (c.type() != VP_BASE_WSTRING)
        EXPECT_EQ(c.number(), r.number) << where;
    }
  }
}

// A result the executor fixed to another type: a text is left as it is, an
// int refused, whichever way the arguments come.
TEST(StringUsualCalls, FixedResultsAreKept) {
  for (bool in_place : {false, true}) {
    usual_call c;
    // Only the arguments of this row are used, by fill; the expected values are checked by hand
    // below.
    const row segment{"", GET_STRING_SEGMENT, {T("alice"), I(1), I(2)}, 0, nullptr, 0, 0, nullptr};
    c.fill(segment, in_place);
    // Clears the result from result_type_fixed to its end and leaves the members before it alone.
    // It has to come before the assignments that follow, or it would wipe them.
    std::memset(&c.call->result.result_type_fixed, 0, sizeof(sp_result_s) - offsetof(sp_result_s, result_type_fixed));
    c.call->result.result_type_fixed = 1;
    c.call->result.result_type = VP_BASE_INTEGER;
    // A marker value: finding 77 again after the call shows that the integer was neither
    // overwritten nor cleared.
    c.call->result.integer_result = 77;
    // The prepared call goes straight to the group dispatcher. A text that does not suit the fixed
    // type is dropped quietly, with status 0.
    EXPECT_EQ(c.s.string_group_dispatch(GET_STRING_SEGMENT, c.call.get()), 0);
    EXPECT_EQ(c.call->result.result_type, VP_BASE_INTEGER);
    EXPECT_EQ(c.call->result.integer_result, 77);

    usual_call f;
    const row find{"", FIND_IN_STRING, {T("alice"), T("c")}, 0, nullptr, 0, 0, nullptr};
    f.fill(find, in_place);
    std::memset(&f.call->result.result_type_fixed, 0, sizeof(sp_result_s) - offsetof(sp_result_s, result_type_fixed));
    f.call->result.result_type_fixed = 1;
    // A float is fixed here because FIND_IN_STRING yields an integer; unlike the text above, this
    // mismatch is an error status, and the type must still be the float afterwards.
    f.call->result.result_type = VP_BASE_FLOAT;
    EXPECT_EQ(f.s.string_group_dispatch(FIND_IN_STRING, f.call.get()), SP_ERROR_RESULT_TYPE);
    EXPECT_EQ(f.call->result.result_type, VP_BASE_FLOAT);
  }
}

}  // namespace
