// Every trusted pattern the XBRL and Inline XBRL code compiles (the rules,
// the proposals, the exchange names, the data types' facets, the VTQ codes)
// is matched by its table of states; the answers are the plain engine's on
// texts walked through each table, changed by a character, and taken from
// real facts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <type_traits>
#include <regex>
#include <string>
#include <vector>

#include "FrameWork/SGML/ixbrl/ixbrl_support.h"
#include "FrameWork/SGML/ixbrl/vtq_data.h"
#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/SGML/xbrl/xbrl_name_tables.h"
#include "FrameWork/Support/strings/xstring_regex.h"
#include "FrameWork/Support/strings/xstring_regex_automaton.h"

namespace {

// Runs every rule, proposal and data-type check once, so that each compiles
// its patterns.
void compile_every_pattern() {
  // One model serves all 200 codes. The answers of the calls in this function are ignored, since
  // only the patterns compiled on the way matter; list_trusted hands them to the test afterwards.
  xbrl_model model;
  char result[4096], message[1024];
  for (uint32_t code = 0; code < 200; ++code)
    model.load_ixbrl_apply_transformation(code, 0, "New York Stock Exchange", result, message, sizeof result);
  for (int kind = 0; kind < 30; ++kind) {
    uint32_t format = 0;
    // A text that matched early could end a kind's search before its later patterns were compiled.
    ixbrl_support::get_transformation_for_data("no match here at all \xE2\x98\x90", kind, &format, 1);
  }
  xbrl_model types;
  types.initialize_instance_data();
  // The data types must be loaded before the loop, which takes its bound and its record names from
  // them.
  types.load_standard_data_types(nullptr, 0);
  for (int i = 0; i < types.data_type_get_record_count(); ++i) {
    xm_data_type_p_s record;
    // The record pointer is read only when the call answers 0.
    if (types.data_type_get_record(i, &record) == 0) types.validate_against_data_type("x", record.name, message);
  }
  vtq_grouping_s grouping{};
  std::strcpy(grouping.id, "L1ABC");
  grouping.order = -1;
  vtq_support::values_to_grouping(&grouping, result);
}

// The last text is written as two literals because a hex escape takes in every hex digit that
// follows it: joined, the 1 and the 2 would become part of the escape.
const std::vector<std::string> real_texts = {
    "",          " ",        "12,345.67",   "1,234",      "0",           "-",         "January 5, 2022",
    "June 30, 2022", "06/30/2022", "30.06.2022", "2.5",     "three",       "one hundred and twenty-five",
    "New York Stock Exchange", "NYSE", "Delaware", "California", "Germany", "Large Accelerated Filer",
    "Non-accelerated Filer", "2022-06-30", "P1Y", "INF", "-12.5E3", "true", "ABC-2022", "L1ABC", "\xC2\xA0" "12"};

template <typename Ch>
std::basic_string<Ch> widened(const std::string& text) {
  // Each byte becomes one element and nothing is decoded, so a two-byte UTF-8 character arrives as
  // two elements.
  return std::basic_string<Ch>(text.begin(), text.end());
}

// Turns wide text into the char16_t text that the wide entry points take. A value from 0x10000 up
// becomes a surrogate pair: 0x1F600 less 0x10000 is 0xF600, whose top bits 0x3D give 0xD83D and
// whose low ten bits 0x200 give 0xDE00.
std::u16string utf16(const std::wstring& text) {
  std::u16string out;
  for (wchar_t w : text) {
    const uint32_t c = static_cast<uint32_t>(w);
    if (c >= 0x10000) {
      out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

template <typename Ch>
std::string shown(const std::basic_string<Ch>& text) {
  std::string out;
  for (Ch c : text) {
    // Without the unsigned step a signed char would be sign-extended, and byte A0 would print as
    // FFFFFFA0.
    const uint32_t u = static_cast<uint32_t>(static_cast<std::make_unsigned_t<Ch>>(c));
    if (u >= 0x20 && u < 0x7F) {
      out.push_back(static_cast<char>(u));
    } else {
      // The longest code is eight hex digits, two brackets and the end mark, 11 bytes in all.
      char code[16];
      std::snprintf(code, sizeof code, "<%X>", u);
      out += code;
    }
  }
  return out;
}

// Compares one pattern's answers with the engine's; returns the texts tried.
template <typename Ch>
size_t compare(const xString::detail::trusted_listing<Ch>& entry) {
  auto options = std::regex::ECMAScript;
  // The plain engine must ignore case exactly when the entry does, or the two would differ on
  // letters alone.
  if (!entry.with_case) options |= std::regex::icase;
  const std::basic_regex<Ch> plain(entry.pattern, options);
  std::vector<std::basic_string<Ch>> texts = entry.automaton->samples(400, 7);
  for (const std::string& text : real_texts) texts.push_back(widened<Ch>(text));
  for (const auto& text : texts) {
    if (text.find(Ch(0)) != std::basic_string<Ch>::npos) continue;  // the entry points read to the first NUL
    const bool expected = std::regex_match(text, plain);
    int ours;
    // Narrow patterns are checked for a whole match and for a search, wide ones for a whole match
    // only.
    if constexpr (sizeof(Ch) == 1) {
      ours = xString::regex_match(xString::regex_trusted(entry.pattern.c_str(), entry.with_case), text.c_str());
      EXPECT_EQ(xString::regex_search(xString::regex_trusted(entry.pattern.c_str(), entry.with_case), text.c_str()),
                std::regex_search(text, plain) ? 1 : 0)
          << entry.pattern.substr(0, 60) << " text " << shown(text);
    } else {
      const std::u16string pattern = utf16(entry.pattern), wide = utf16(text);
      ours = xString::regex_match(xString::regex_trusted(pattern.c_str(), entry.with_case), wide.c_str());
    }
    // The answer must be exactly 1 or 0, so an error code fails as well. The pattern is narrowed
    // element by element because a wide one can't go to this stream, and the minimum keeps the cut
    // inside patterns shorter than 60.
    EXPECT_EQ(ours, expected ? 1 : 0) << std::string(entry.pattern.begin(), entry.pattern.begin() + std::min<size_t>(60, entry.pattern.size()))
                                      << " text " << shown(text);
  }
  return texts.size();
}

}  // namespace

TEST(XbrlTrustedPatterns, EveryPatternHasATableThatAnswersAsTheEngine) {
  compile_every_pattern();
  std::vector<xString::detail::trusted_listing<char>> narrow;
  std::vector<xString::detail::trusted_listing<wchar_t>> wide;
  xString::detail::list_trusted(&narrow, &wide);
  // Without these floors an empty listing would pass, since the loops below would then check
  // nothing.
  EXPECT_GE(narrow.size(), 30u);  // the rules, the exchanges and the facets
  EXPECT_GE(wide.size(), 20u);    // the proposals
  size_t texts = 0;
  for (const auto& entry : narrow) {
    // This has to stop the test, not just report, because compare() reads through the automaton.
    ASSERT_NE(entry.automaton, nullptr) << entry.pattern;
    texts += compare(entry);
  }
  for (const auto& entry : wide) {
    ASSERT_NE(entry.automaton, nullptr) << std::string(entry.pattern.begin(), entry.pattern.begin() + 40);
    texts += compare(entry);
  }
  // The 28 real texts over the 50 patterns required above make only 1,400, so the tables' own
  // samples must supply the rest.
  EXPECT_GT(texts, 20000u);
}

// The exchange names, read as one list, answer the first row whose pattern
// the engine matches.
TEST(XbrlTrustedPatterns, ExchangeListAnswersTheFirstRowTheEngineMatches) {
  // Both lists are filled in step, so an index into either is the row number that the set answers.
  std::vector<const char*> names;
  std::vector<std::regex> plain;
  for (int i = 0; i < xm_names::EXCHANGE_ROWS; ++i) {
    names.push_back(xm_names::exchanges.name(i));
    plain.emplace_back(names.back(), std::regex::ECMAScript);
  }
  const xString::trusted_regex_set* rows = xString::regex_trusted_set(names.data(), static_cast<int>(names.size()), 1);
  ASSERT_NE(rows, nullptr);
  std::vector<std::string> texts = real_texts;
  // Samples drawn from one row are tried against all rows, which also covers texts that an earlier
  // row claims first.
  for (const char* name : names)
    for (const std::string& sample : xString::detail::regex_automaton<char>::make(name, true)->samples(60, 3))
      if (sample.find('\0') == std::string::npos) texts.push_back(sample);
  for (const std::string& text : texts) {
    // Stays -1 when no row matches, which the set must answer too. A text that rows 2 and 5 both
    // match expects 2.
    int expected = -1;
    for (size_t i = 0; i < plain.size() && expected < 0; ++i)
      if (std::regex_match(text, plain[i])) expected = static_cast<int>(i);
    EXPECT_EQ(xString::regex_match_first(rows, text.c_str()), expected) << shown(text);
  }
}
