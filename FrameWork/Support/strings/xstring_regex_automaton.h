// A deterministic automaton for a regular expression (library internal):
// trusted patterns whose every part is regular (characters, classes, '.',
// groups, alternatives, repeats, '^' and '$') are compiled once into a
// table of states and matched with one table step per character, in time
// that follows the text alone. Patterns with any other construct (word
// boundaries, look-aheads, back-references, classes by name) or whose table
// would grow past its limits get no automaton and stay with the engine.
//
// Character tests read as the engine reads them under the classic locale
// (the program never sets another): a pattern compiled while another
// locale is global gets no automaton.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace xString::detail {

template <typename Ch>
class regex_automaton {
 public:
  // Null when the pattern holds a construct the automaton does not take,
  // its table would pass the limits, or it is no valid pattern.
  static std::unique_ptr<regex_automaton> make(std::basic_string_view<Ch> pattern, bool with_case);
  // One table for a list of patterns tried in order: first_match answers
  // the place of the first that matches the whole text.
  static std::unique_ptr<regex_automaton> make_first(const std::vector<std::basic_string_view<Ch>>& patterns,
                                                     bool with_case);
  ~regex_automaton();

  // The place in the list of the first pattern that matches the whole
  // text, or -1 (0 for a table of one pattern).
  int first_match(std::basic_string_view<Ch> text) const;

  // True when the pattern matches the whole text.
  bool match(std::basic_string_view<Ch> text) const;
  // 1 when the pattern matches some part of the text, 0 when not, -1 when
  // the table for searching (made on the first search) passed the limits.
  int search(std::basic_string_view<Ch> text) const;
  // UTF-16 text read by code point (wide automata only).
  bool match_utf16(std::u16string_view text) const;

  // The states of the whole-text table, for tests and figures.
  size_t states() const { return whole_.accept.size(); }
  // Texts that walk the table from the start, most of them to a match and
  // some changed by a character, for checking the table against another
  // engine.
  std::vector<std::basic_string<Ch>> samples(size_t count, uint32_t seed) const;

  struct table {
    std::vector<int32_t> next;  // state * classes + class; 0 is the dead state
    std::vector<int32_t> accept;  // the first pattern matched at the end of the text, or -1
    std::vector<uint8_t> accept_now;  // a match ends here (search)
  };
  struct program;

 private:
  regex_automaton() = default;
  int class_of(uint32_t c) const;

  std::unique_ptr<program> program_;
  uint16_t low_class_[256] = {};
  std::vector<uint32_t> high_starts_;  // classes of characters past 255, by range start
  std::vector<uint16_t> high_class_;
  int classes_ = 0;
  table whole_;
  mutable std::once_flag search_once_;
  mutable table search_;
  mutable bool search_made_ = false;
};

// A trusted pattern compiled so far: its text in the engine's characters,
// its case, and its automaton (null when the engine matches it).
template <typename Ch>
struct trusted_listing {
  std::basic_string<Ch> pattern;
  bool with_case = true;
  const regex_automaton<Ch>* automaton = nullptr;
};

// Every trusted pattern compiled in this process so far (defined with the
// trusted cache in xstring_regex.cpp).
void list_trusted(std::vector<trusted_listing<char>>* narrow, std::vector<trusted_listing<wchar_t>>* wide);

}  // namespace xString::detail
