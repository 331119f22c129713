// Shared steps of the Inline XBRL transformation rules: messages that quote
// the input, the work buffers, word splitting, replacements in place and the
// regular-expression tests with their internal-error answer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"

namespace xString {
struct trusted_regex;
}

namespace xm_xfrm {

// A text that does not fit its rule.
constexpr int ERROR_MISFIT = ERROR_SYNTAX | 1;
constexpr int WORK_SIZE = 256;
constexpr int NUMBER_WORK_SIZE = 512;
constexpr int MESSAGE_LIMIT = 1024;
constexpr int QUOTE_SIZE = 32;
constexpr int NUMBER_QUOTE_SIZE = 15;

// The ten patterns of the pattern file, by their place in the store.
enum file_pattern {
  DAY_MONTH_YEAR_EN,
  MONTH_YEAR_EN,
  YEAR_MONTH_DAY,
  COUNTRY_NAME,
  DATE_QUARTER_END,
  EDGAR_PROV_COUNTRY_NAME,
  DUR_WORDS_EN,
  NUM_WORDS_EN,
  NUM_WORDS_NO,
  STATE_PROV_NAME,
  FILE_PATTERN_COUNT
};

// The input's first characters, cut to fit `size` bytes with "...".
std::string quoted(const char* input, int size = QUOTE_SIZE);
// message = prefix + the input cut to 32 bytes (replacing what was there).
void set_quoted(char* message, const char* prefix, const char* input, int size = QUOTE_SIZE);
void set_message(char* message, const char* text);
// Appends after ", " within MESSAGE_LIMIT bytes, as the numeric rules do.
void append_message(char* message, const char* text);
// The rule's answer for a regular expression that would not compile.
int pattern_error(char* message, const char* input);

// Copies into a work buffer of `size` bytes, cutting a longer text.
void copy_cut(const char* text, char* buffer, int size);
void trim_trailing_white(char* text);
void trim_leading_white(char* text);
// Replaces every occurrence of `from` by `to` (not longer than `from`).
void replace_all(char* text, const char* from, const char* to);
// True when c is one of the characters of `set` (never for NUL).
bool in_set(char c, const char* set);
// Each character of `set` becomes a blank.
void blank_characters(char* text, const char* set);
// Runs of white space become one blank.
void single_spaces(char* text);
// Non-breaking spaces (the UTF-8 pair, "&nbsp;", "&#160;") become blanks.
void nbsp_to_spaces(const char* text, char* buffer, int size);

// The words between white space, each cut to 255 bytes. The usual few
// are held in place; only a text of many words takes memory for them.
class word_list {
 public:
  static constexpr size_t HELD = 8;
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const std::string& operator[](size_t i) const { return begin()[i]; }
  const std::string* begin() const { return more_.empty() ? held_ : more_.data(); }
  const std::string* end() const { return begin() + count_; }
  void add(const char* word, size_t length);

 private:
  std::string held_[HELD];
  std::vector<std::string> more_;
  size_t count_ = 0;
};
word_list words_of(const char* text);
// A strict integer: an optional "-" and digits only.
bool strict_int(const std::string& word, int* value);

// 1 when the trusted pattern matches the whole text, 0 when not, -1 when
// it does not compile (the thread's last error then negative).
int matches(const xString::trusted_regex* pattern, const char* text);
int matches(const char* pattern, const char* text);
// The same for a pattern of the pattern file against the text's UTF-16
// form; a pattern the file did not give counts as a match.
int file_pattern_matches(file_pattern which, const char* text);

// True when the pattern file gave the pattern.
bool file_pattern_present(file_pattern which);

// A rule's message buffer: the caller's, or one whose text is lost.
class message_sink {
 public:
  explicit message_sink(char* message) : message_(message ? message : lost_) { lost_[0] = 0; }
  operator char*() { return message_; }

 private:
  char lost_[MESSAGE_LIMIT];
  char* message_;
};

// The English month names of the date patterns, as one alternation.
extern const char* const MONTH_ALTERNATION;

}  // namespace xm_xfrm
