// The Inline XBRL transformation entry point: the fact text cleaned of its
// markup, the format code dispatched to its rule, and the shared steps of
// the rules (non-breaking-space wrapping, dash cleaning, years, cleaning for
// the loaders) with the pattern store read once from the pattern file.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "FrameWork/SGML/ixbrl/vtq_data_type.h"
#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/SGML/xbrl/xbrl_transform_detail.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/strings/xstring.h"
#include "Platform/win_error.h"

namespace xm_xfrm {

// Turns the text of a tagged fact into its plain value. load_ixbrl_apply_transformation strips the
// markup, takes the low 16 bits of the format as a code, and answers from a fixed value, from a
// rule function, or with "Transform not supported". Rules share one shape: cleaned text in, value
// and message out, with a negative return for failure. The helpers here edit C strings in place
// for those rules. The patterns read from file live in one process-wide store, filled once on
// first need and only read afterwards.
const char* const MONTH_ALTERNATION =
    "January|February|March|April|May|June|July|August|September|October|November|December|"
    "Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec|JAN|FEB|MAR|APR|MAY|JUN|JUL|AUG|SEP|OCT|NOV|DEC|"
    "JANUARY|FEBRUARY|MARCH|APRIL|MAY|JUNE|JULY|AUGUST|SEPTEMBER|OCTOBER|NOVEMBER|DECEMBER";

// The zeroed vector has one byte beyond the size handed on, so the result is terminated even if
// all of that size is filled.
std::string quoted(const char* input, int size) {
  std::vector<char> out(static_cast<size_t>(size) + 1, 0);
  xString::trail_off(input ? input : "", out.data(), size);
  return out.data();
}

// Every message buffer given to these helpers must hold MESSAGE_LIMIT bytes; longer texts are cut,
// not refused.
void set_message(char* message, const char* text) { std::snprintf(message, MESSAGE_LIMIT, "%s", text); }

void set_quoted(char* message, const char* prefix, const char* input, int size) {
  std::snprintf(message, MESSAGE_LIMIT, "%s%s", prefix, quoted(input, size).c_str());
}

// Adds to what the message already says, where set_message and set_quoted replace it.
void append_message(char* message, const char* text) {
  xString::cat_with_delimiter(message, text, ", ", MESSAGE_LIMIT);
}

// For callers whose match gave -1: it replaces the message with one quoting the input and hands
// back the code to return.
int pattern_error(char* message, const char* input) {
  set_quoted(message, "Internal RegEx pattern error: ", input);
  return ERROR_MISFIT;
}

// The size counts the terminator and must be at least 1, since size - 1 is turned into an unsigned
// count. A null text gives an empty result, and text and buffer must not overlap.
void copy_cut(const char* text, char* buffer, int size) {
  const size_t length = std::min(std::strlen(text ? text : ""), static_cast<size_t>(size - 1));
  if (length) std::memcpy(buffer, text, length);
  buffer[length] = 0;
}

namespace {
// A fixed ASCII set, independent of the locale. The non-breaking space is not in it, which is why
// nbsp_to_spaces has to run before trimming or splitting if it should count as white.
bool is_white(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
}  // namespace

void trim_trailing_white(char* text) {
  size_t length = std::strlen(text);
  while (length && is_white(text[length - 1])) text[--length] = 0;
}

void trim_leading_white(char* text) {
  size_t skip = 0;
  while (text[skip] && is_white(text[skip])) ++skip;
  // The count includes the terminator, and memmove is needed because source and target overlap.
  if (skip) std::memmove(text, text + skip, std::strlen(text + skip) + 1);
}

void replace_all(char* text, const char* from, const char* to) {
  const size_t from_length = std::strlen(from), to_length = std::strlen(to);
  // The work is done in place, so a replacement longer than what it replaces would overrun unread
  // text; such a call, or one with nothing to find, leaves the text as it is.
  if (from_length == 0 || to_length > from_length) return;
  char* found = std::strstr(text, from);  // most texts hold none: leave them unwritten
  if (found == nullptr) return;
  // From one occurrence to the next, the text between moved down in one go.
  char* write = found;
  while (found != nullptr) {
    // The write position never passes the end of the occurrence just consumed, because the
    // replacement is no longer than it. "a&nbsp;b&nbsp;c" becomes "a b c" in one pass.
    std::memcpy(write, to, to_length);
    write += to_length;
    const char* read = found + from_length;
    // The search resumes after the occurrence in the old text, so inserted replacements are never
    // searched again.
    found = std::strstr(const_cast<char*>(read), from);
    const size_t keep = found != nullptr ? static_cast<size_t>(found - read) : std::strlen(read);
    std::memmove(write, read, keep);
    write += keep;
  }
  *write = 0;
}

bool in_set(char c, const char* set) {
  for (; *set; ++set)
    if (*set == c) return true;
  // The terminator is never a member, unlike with strchr, which finds it.
  return false;
}

void blank_characters(char* text, const char* set) {
  // Each character becomes one space, so the length and all offsets stay the same.
  for (char* p = std::strpbrk(text, set); p != nullptr; p = std::strpbrk(p + 1, set)) *p = ' ';
}

void single_spaces(char* text) {
  // Writing never gets ahead of reading, so one buffer is enough. A run at either end still leaves
  // one space, so trimming is a separate step: "a \t b " becomes "a b ".
  char* write = text;
  bool white = false;
  for (const char* read = text; *read; ++read) {
    if (is_white(*read)) {
      if (!white) *write++ = ' ';
      white = true;
    } else {
      *write++ = *read;
      white = false;
    }
  }
  *write = 0;
}

void nbsp_to_spaces(const char* text, char* buffer, int size) {
  // The copy notes on its way whether any form of the space can be there.
  bool marked = false;
  // Leaves room for the terminator, so size must be at least 1; a longer text is cut.
  const int limit = size - 1;
  int n = 0;
  for (; n < limit && text[n]; ++n) {
    const char c = text[n];
    // Every form replaced below starts with one of these two bytes, so a text without them can
    // skip all five searches.
    marked |= c == '\xC2' || c == '&';
    buffer[n] = c;
  }
  buffer[n] = 0;
  if (!marked) return;
  replace_all(buffer, "\xC2\xA0", " ");
  replace_all(buffer, "&nbsp;", " ");
  replace_all(buffer, "&#160;", " ");
  replace_all(buffer, "&#xA0;", " ");
  replace_all(buffer, "&#xa0;", " ");
}

void word_list::add(const char* word, size_t length) {
  // The first HELD words go into the fixed slots, so short texts never touch the vector.
  if (count_ < HELD && more_.empty()) {
    held_[count_++].assign(word, length);
    return;
  }
  if (more_.empty()) {
    more_.reserve(2 * HELD);
    // On the first word too many, the held ones move over in order, so the vector then contains
    // the whole list and not just the overflow.
    for (std::string& held : held_) more_.push_back(std::move(held));
  }
  more_.emplace_back(word, length);
  ++count_;
}

word_list words_of(const char* text) {
  word_list words;
  const char* p = text;
  while (*p) {
    while (*p && is_white(*p)) ++p;
    const char* start = p;
    while (*p && !is_white(*p)) ++p;
    // A word is cut to 255 bytes, and an empty or all-white text gives an empty list.
    if (p > start) words.add(start, std::min<size_t>(static_cast<size_t>(p - start), 255));
  }
  return words;
}

bool strict_int(const std::string& word, int* value) {
  // Only a return of exactly 0 counts as a number; any other answer, positive or negative, is a
  // refusal.
  return xString::decimal_to_int(word.c_str(), value) == 0;
}

// Gives non-zero for a match, 0 for none and -1 for a failed match. Callers must test for a
// negative answer first, because -1 also passes as true.
int matches(const xString::trusted_regex* pattern, const char* text) {
  const int matched = xString::regex_match(pattern, text);
  // The matcher answers 0 both for no match and for an error; a negative last error tells them
  // apart, so it has to be read before another call can change it.
  if (!matched && static_cast<int32_t>(win_error::get_last()) < 0) return -1;
  return matched;
}

int matches(const char* pattern, const char* text) { return matches(xString::regex_trusted(pattern, 1), text); }

}  // namespace xm_xfrm

// ---- The pattern store ----

namespace {

// For each pattern, present without a compiled form means that it was in the file but did not
// compile. Once ready is set the store is only read, so no lock is taken after that.
struct pattern_store {
  std::once_flag once;
  std::atomic<bool> ready{false};  // set once the store is filled: every call after skips the once flag
  int state = 0;  // 0 not tried, 1 loaded, 2 no file
  std::u16string text[xm_xfrm::FILE_PATTERN_COUNT];
  bool present[xm_xfrm::FILE_PATTERN_COUNT] = {};
  const xString::trusted_regex* compiled[xm_xfrm::FILE_PATTERN_COUNT] = {};
};

pattern_store& store() {
  // Built on first use, which the language makes thread-safe for a local static.
  static pattern_store patterns;
  return patterns;
}

// The order must be that of the file_pattern values, because a name's position here is the index
// into text, present and compiled.
constexpr const char* pattern_names[xm_xfrm::FILE_PATTERN_COUNT] = {
    "daymonthyearEnPattern",      "monthyearEnPattern", "yearmonthdayPattern", "countryNamePattern",
    "dateQuarterEndPattern",      "edgarProvCountryNamePattern", "durwordsenPattern", "numwordsenPattern",
    "numwordsNoPattern",          "stateProvNamePattern"};

// One line of the pattern file: a name, white space, the pattern.
void read_pattern_line(pattern_store& patterns, const std::string& line) {
  size_t at = 0;
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  // Blank lines and lines starting with ";" carry nothing.
  if (at == line.size() || line[at] == ';') return;
  size_t name_end = at;
  while (name_end < line.size() && line[name_end] != ' ' && line[name_end] != '\t') ++name_end;
  const std::string name = line.substr(at, name_end - at);
  size_t pattern_start = name_end;
  while (pattern_start < line.size() && (line[pattern_start] == ' ' || line[pattern_start] == '\t')) ++pattern_start;
  for (int i = 0; i < xm_xfrm::FILE_PATTERN_COUNT; ++i) {
    // Names are compared exactly; an unknown name is passed over, and a repeated name replaces the
    // earlier pattern.
    if (name != pattern_names[i]) continue;
    // Everything after the separating white space belongs to the pattern, including inner and
    // trailing spaces.
    const std::string pattern = line.substr(pattern_start);
    // UTF-8 never needs more UTF-16 units than it has bytes, so the byte count plus a terminator
    // is room enough.
    std::vector<char16_t> wide(pattern.size() + 1, 0);
    unicode::utf_8_to_unicode(pattern.c_str(), wide.data(), static_cast<int>(wide.size()));
    patterns.text[i] = wide.data();
    patterns.present[i] = true;
  }
}

bool read_pattern_file(pattern_store& patterns, const std::string& path) {
  xStringPool file("xbrl_model:rpm");
  // False means only that the file could not be read. An empty file succeeds and leaves every
  // pattern absent.
  if (file.append_from_file(path.c_str()) < 0) return false;
  const char* data = file.get_pool_size() > 0 ? file.get_string_pointer(0) : "";
  std::string all(data, static_cast<size_t>(file.get_pool_size()));
  size_t start = 0;
  while (start <= all.size()) {
    // Either character ends a line, so a CR LF pair yields an extra empty line, which
    // read_pattern_line skips.
    size_t end = all.find_first_of("\r\n", start);
    if (end == std::string::npos) end = all.size();
    read_pattern_line(patterns, all.substr(start, std::min<size_t>(end - start, 0x7FFFF)));
    start = end + 1;
    if (end == all.size()) break;
  }
  return true;
}

void load_patterns(pattern_store& patterns) {
  const std::string folder = support::program_folder();
  // The second name is tried only when the first file cannot be read; their contents are never
  // merged.
  if (!read_pattern_file(patterns, folder + "XBRL/XM/xm xfrm rpm.dat") &&
      !read_pattern_file(patterns, folder + "XBRL Transform Regex List.dat")) {
    mb::internal("xbrl_model::load_ixbrl_xfrm_regex_patterns", 1, -1);
    patterns.state = 2;
    return;
  }
  // Compiling waits until the whole file is read, so only the last definition of a repeated name
  // is compiled.
  for (int i = 0; i < xm_xfrm::FILE_PATTERN_COUNT; ++i)
    if (patterns.present[i]) patterns.compiled[i] = xString::regex_trusted(patterns.text[i].c_str(), 1);
  patterns.state = 1;
}

}  // namespace

// Returns 0 even when no file was found; the store's state carries that outcome to
// file_pattern_present and file_pattern_matches.
int xbrl_model::load_ixbrl_xfrm_regex_patterns() {
  pattern_store& patterns = store();
  if (patterns.ready.load(std::memory_order_acquire)) return 0;
  std::call_once(patterns.once, [&patterns] {
    load_patterns(patterns);
    // The release store pairs with the acquire load above: a thread that sees ready as true also
    // sees the filled arrays. It must therefore stay after load_patterns.
    patterns.ready.store(true, std::memory_order_release);
  });
  return 0;
}

bool xm_xfrm::file_pattern_present(file_pattern which) {
  xbrl_model::load_ixbrl_xfrm_regex_patterns();
  return store().state == 1 && store().present[which];
}

int xm_xfrm::file_pattern_matches(file_pattern which, const char* text) {
  xbrl_model::load_ixbrl_xfrm_regex_patterns();
  pattern_store& patterns = store();
  // Without a file, or without this pattern in it, the answer is 1, so an absent pattern rejects
  // nothing. A caller that must know whether a real match took place asks file_pattern_present.
  if (patterns.state != 1 || !patterns.present[which]) return 1;
  if (patterns.compiled[which] == nullptr) return -1;  // did not compile
  std::vector<char16_t> wide(std::strlen(text) + 1, 0);
  unicode::utf_8_to_unicode(text, wide.data(), static_cast<int>(wide.size()));
  const int matched = xString::regex_match(patterns.compiled[which], wide.data());
  // Same convention as matches(): a failure inside the matcher becomes -1 instead of passing for
  // "no match".
  if (!matched && static_cast<int32_t>(win_error::get_last()) < 0) return -1;
  return matched;
}

// ---- Shared preparations ----

int xbrl_model::load_ixbrl_xfrm_test_nbsp_wrap(const char* text) {
  // Answers 1 when the text starts or ends with a non-breaking space written as UTF-8, "&nbsp;" or
  // "&#160;", else 0.
  if (text == nullptr) return 0;
  const size_t length = std::strlen(text);
  auto begins = [&](const char* with) { return std::strncmp(text, with, std::strlen(with)) == 0; };
  auto ends = [&](const char* with) {
    const size_t n = std::strlen(with);
    return length >= n && std::strcmp(text + length - n, with) == 0;
  };
  if (begins("\xC2\xA0") || begins("&nbsp;") || begins("&#160;")) return 1;
  // The ending counts only in a text of at least six bytes, the length of the shortest entity
  // form.
  if (length >= 6 && (ends("\xC2\xA0") || ends("&nbsp;") || ends("&#160;"))) return 1;
  return 0;
}

int xbrl_model::load_ixbrl_xfrm_clean_dashes(const char* text, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return ERROR_PARAMETER;
  xm_xfrm::nbsp_to_spaces(text ? text : "", buffer, size);
  xm_xfrm::trim_trailing_white(buffer);
  // Every dash below is an entity or a character of several bytes.
  bool plain = true;
  // Stops at the first "&" or non-ASCII byte; a text with neither skips the fifteen replacements.
  for (const char* p = buffer; *p && plain; ++p) plain = *p != '&' && static_cast<unsigned char>(*p) < 0x80;
  if (plain) return 0;
  static const char* const dashes[] = {"&#8209;",      "&#x2011;",     "&#8211;",      "&#x2013;",
                                       "\xD6\x8A",     "\xD6\xBE",     "\xE2\x80\x90", "\xE2\x80\x91",
                                       "\xE2\x80\x92", "\xE2\x80\x93", "\xE2\x80\x94", "\xE2\x80\x95",
                                       "\xEF\xB9\x98", "\xEF\xB9\xA3", "\xEF\xBC\x8D"};
  for (const char* dash : dashes) xm_xfrm::replace_all(buffer, dash, " ");
  xm_xfrm::replace_all(buffer, "\xC2\xA0", " ");
  return 0;
}

// Three outcomes: 0 with the year set, 1 when the text is not all digits after an optional minus
// (no message), and ERROR_MISFIT with a message when the digits are out of range.
int xbrl_model::load_ixbrl_xfrm_string_to_year(const char* text, int* year, char* message) {
  if (text == nullptr || year == nullptr) return 1;
  const char* digits = text[0] == '-' ? text + 1 : text;
  if (*digits == 0) return 1;
  for (const char* p = digits; *p; ++p)
    if (*p < '0' || *p > '9') return 1;
  long long value = 0;
  const bool read = xString::decimal_to_int(text, &value) == 0;
  // Three or more characters with a leading zero are taken literally, so "0099" is the year 99,
  // while "09" goes on to the century rule.
  if (std::strlen(text) > 2 && text[0] == '0') {
    if (read && value <= 9999) {
      *year = static_cast<int>(value);
      return 0;
    }
    if (message) xm_xfrm::set_quoted(message, "Syntax error in year, date must be less than 9999: ", text);
    return xm_xfrm::ERROR_MISFIT;
  }
  // Two-digit years split at 50: "49" becomes 2049 and "50" becomes 1950. The order of the two
  // lines matters, since "07" is already 2007 when the second test comes and is left alone.
  if (read && value < 50) value += 2000;
  if (read && value < 100) value += 1900;
  // Applied after the century is added, so "100", which neither line changes, is refused for being
  // below 1600.
  if (!read || value < 1600 || value > 9999) {
    if (message) xm_xfrm::set_quoted(message, "Syntax error in year, date must be 1600 to 9999: ", text);
    return xm_xfrm::ERROR_MISFIT;
  }
  *year = static_cast<int>(value);
  return 0;
}

namespace {

// The cleaning of the loaders: items between white space, tags dropped (all
// of them, or only the Inline XBRL fact and continuation tags).
int clean_items(const char* text, char* buffer, int size, bool fact_tags_only) {
  // Rebuilds the text item by item, putting one space wherever white space stood between kept
  // items. An error from append_string ends the work with the items so far in the buffer.
  if (buffer == nullptr || size <= 0) return ERROR_PARAMETER;
  buffer[0] = 0;
  if (text == nullptr) return 0;
  // The reader's cursor takes a writable pointer, so it works on a copy and the caller's text
  // stays out of reach.
  std::string data(text);
  // As long as the whole text plus a terminator, since a text without white space or tags may be a
  // single item.
  std::string word(data.size() + 1, '\0');
  char space[8];
  next_word_s cursor{};
  cursor.data = data.data();
  cursor.word = word.data();
  cursor.word_size = static_cast<int32_t>(word.size());
  cursor.space = space;
  cursor.space_size = sizeof space;
  cursor.flags = NW_OPTION_SGML;
  int position = 0;
  bool space_pending = false;
  while (xString::next_word(&cursor, 0) > 0) {
    const char* item = cursor.word;
    // Noted before the tag test, so white space in front of a dropped tag is not lost: "a <b>c"
    // becomes "a c", while "a<b>c" becomes "ac".
    if (cursor.space_count > 0) space_pending = true;
    if (item[0] == '<') {
      if (!fact_tags_only) continue;
      char name[256];
      xString::sgml_get_element(item, name, sizeof name, 0);
      static const char* const dropped[] = {"nonFraction", "/nonFraction", "nonNumeric",
                                            "/nonNumeric", "continuation", "/continuation"};
      // Start and end tags are listed separately because the element name is compared whole and
      // with case. Any other tag falls through and is copied as text.
      if (std::any_of(std::begin(dropped), std::end(dropped), [&](const char* n) { return std::strcmp(n, name) == 0; }))
        continue;
    }
    // Nothing is written before the first kept item, and white space after the last one has no
    // item to bring it out, so the result has neither at its ends.
    if (space_pending && position > 0) {
      const int result = xString::append_string(" ", buffer, &position, size);
      if (result < 0) return result;
    }
    space_pending = false;
    std::string piece = item;
    if (fact_tags_only && item[0] == '&') {
      char utf8[256];
      // An entity that cannot be converted is kept as it was written.
      if (unicode::entities_to_utf_8(item, utf8, sizeof utf8) >= 0) piece = utf8;
    }
    const int result = xString::append_string(piece.c_str(), buffer, &position, size);
    if (result < 0) return result;
  }
  return 0;
}

}  // namespace

// Drops every tag and leaves entities as they are; the message buffer is not written.
int xbrl_model::load_ixbrl_xfrm_clean_code(const char* text, char* buffer, char* message, int size) {
  (void)message;
  return clean_items(text, buffer, size, false);
}

// Drops only the fact and continuation tags, keeps other markup, and turns entities into UTF-8.
int xbrl_model::load_ixbrl_xfrm_clean_ixbrl(const char* text, char* buffer, char* message, int size) {
  (void)message;
  return clean_items(text, buffer, size, true);
}

// ---- The entry point ----

namespace {

using rule_fn = int (*)(const char*, char*, char*);

// The low 16 bits of a fact that names no format.
constexpr int FORMAT_NONE = 0xFFFF;

// The rule of a format code, or null for a code that has none here.
rule_fn rule_for(int code) {
  // Where two codes share a rule, as 5 and 97 do, both formats are read in exactly the same way.
  switch (code) {
    case 5:
    case 97:
      return xbrl_model::load_ixbrl_xfrm_datedaymonthyear;
    case 34:
    case 99:
      return xbrl_model::load_ixbrl_xfrm_datedaymonthyearen;
    case 55:
    case 111:
      return xbrl_model::load_ixbrl_xfrm_datemonthday;
    case 58:
    case 112:
      return xbrl_model::load_ixbrl_xfrm_datemonthdayen;
    case 56:
    case 113:
      return xbrl_model::load_ixbrl_xfrm_datemonthdayyear;
    case 61:
    case 114:
      return xbrl_model::load_ixbrl_xfrm_datemonthdayyearen;
    case 57:
    case 115:
      return xbrl_model::load_ixbrl_xfrm_datemonthyear;
    case 68:
    case 117:
      return xbrl_model::load_ixbrl_xfrm_datemonthyearen;
    case 87:
    case 130:
      return xbrl_model::load_ixbrl_xfrm_dateyearmonthday;
    case 138:
    case 145:
      return xbrl_model::load_ixbrl_xfrm_numcommadecimal;
    case 140:
    case 149:
      return xbrl_model::load_ixbrl_xfrm_numdotdecimal;
    case 150:
      return xbrl_model::load_ixbrl_xfrm_numdotdecimalin;
    case 154:
      return xbrl_model::load_ixbrl_xfrm_numunitdecimalin;
    case 156:
      return xbrl_model::load_ixbrl_xfrm_sec_duryear;
    case 157:
      return xbrl_model::load_ixbrl_xfrm_sec_durmonth;
    case 158:
      return xbrl_model::load_ixbrl_xfrm_sec_durweek;
    case 159:
      return xbrl_model::load_ixbrl_xfrm_sec_durday;
    case 160:
      return xbrl_model::load_ixbrl_xfrm_sec_durhour;
    case 161:
      return xbrl_model::load_ixbrl_xfrm_sec_durwordsen;
    case 162:
      return xbrl_model::load_ixbrl_xfrm_sec_numwordsen;
    case 163:
      return xbrl_model::load_ixbrl_xfrm_sec_datequarterend;
    case 164:
      return xbrl_model::load_ixbrl_xfrm_sec_boolballotbox;
    case 165:
      return xbrl_model::load_ixbrl_xfrm_sec_yesnoballotbox;
    case 166:
      return xbrl_model::load_ixbrl_xfrm_sec_exchnameen;
    case 167:
      return xbrl_model::load_ixbrl_xfrm_sec_stateprovnameen;
    case 168:
      return xbrl_model::load_ixbrl_xfrm_sec_countrynameen;
    case 169:
      return xbrl_model::load_ixbrl_xfrm_sec_edgarprovcountryen;
    case 170:
      return xbrl_model::load_ixbrl_xfrm_sec_entityfilercategoryen;
    default:
      // The entry point reads null as "Transform not supported".
      return nullptr;
  }
}

// The fixed values of the formats that ignore their text.
const char* fixed_value(int code) {
  switch (code) {
    case 1:
    case 134:
      return "false";
    case 2:
    case 135:
      return "true";
    case 133:
    case 137:
      // An empty text is a valid fixed value; only null sends the caller on to the rules.
      return "";
    case 136:
    case 155:
      return "0";
    default:
      return nullptr;
  }
}

void copy_limited(const char* text, char* result, int size) { xm_xfrm::copy_cut(text, result, size); }

}  // namespace

// Result and message are cleared first and hold text on return from every path past the null
// check. On a failure after cleaning, other than that of an implied number, the result is the
// cleaned fact, so a caller can still show it.
int xbrl_model::load_ixbrl_apply_transformation(uint32_t format, int numeric, const char* text, char* result,
                                                char* message, int result_size) {
  if (result == nullptr) return ERROR_PARAMETER;
  char lost[xm_xfrm::MESSAGE_LIMIT];
  // Gives the rules a real buffer when the caller wants no message, so they can write one
  // unconditionally.
  if (message == nullptr) message = lost;
  if (text == nullptr) text = "";
  const size_t length = std::strlen(text);
  // With no size given, the caller promises at least 4096 bytes, or the text's length plus one if
  // that is more, up to 0x400000. A 10-byte text assumes 4096, one of 10,000 bytes assumes 10,001.
  if (result_size <= 0) result_size = static_cast<int>(std::min<size_t>(std::max<size_t>(length + 1, 4096), 0x400000));
  result[0] = 0;
  message[0] = 0;
  load_ixbrl_xfrm_regex_patterns();

  // Cleaning never lengthens a text, so the buffer grows to the text's size
  // and no further than 0x3FFFFF bytes.
  char small[512];
  std::vector<char> large;
  const size_t room = std::min<size_t>(length + 1, 0x3FFFFF);
  char* cleaned = small;
  // Texts of up to 511 bytes are cleaned on the stack; only longer ones cost an allocation.
  if (room > sizeof small) {
    large.assign(room, 0);
    cleaned = large.data();
  }
  const int cleaning = vtq_data_type::clean_out_html_code(text, cleaned, static_cast<int>(std::max<size_t>(room, 1)));
  if (cleaning < 0) {
    // The top byte of a code is its class. An overflow while cleaning is reported as a misfit with
    // a message; other errors go back unchanged with an empty result.
    if ((cleaning & 0xFF000000) == (ERROR_OVERFLOW & 0xFF000000)) {
      xm_xfrm::set_quoted(message, "Fact is too large to transform: ", text);
      return xm_xfrm::ERROR_MISFIT;
    }
    return cleaning;
  }
  const char* clean = cleaned;

  const int code = static_cast<int>(format & 0xFFFF);
  if (code == FORMAT_NONE) {
    if (!numeric) {
      copy_limited(clean, result, result_size);
      return 0;
    }
    const int read = load_ixbrl_xfrm_implied_number(clean, result, message, std::min(result_size - 1, 0x3FFFFF));
    // Soft errors of the number reader count as success here; any harder error is returned.
    return (read < 0 && (read & 0xFF000000) == (ERROR_SOFT & 0xFF000000)) ? 0 : read;
  }
  // Comes after cleaning, so a fact too large to clean fails even though its text would be ignored
  // here.
  if (const char* fixed = fixed_value(code)) {
    copy_limited(fixed, result, result_size);
    return 0;
  }
  const rule_fn rule = rule_for(code);
  int answer = ERROR_FUNCTION_NOT_SUPPORTED;
  if (rule) {
    // The rules write at most their work buffer's size; the caller's buffer
    // may be smaller, so they write into one of their own.
    char value[xm_xfrm::NUMBER_WORK_SIZE + 16] = {0};
    answer = rule(clean, value, message);
    // Soft errors still carry a usable value, so it is delivered together with the code.
    if (answer >= 0 || (answer & 0xFF000000) == (ERROR_SOFT & 0xFF000000)) {
      // Keeps the "not supported" code from being taken for a result, whatever class it falls in;
      // the block below handles it.
      if (answer != ERROR_FUNCTION_NOT_SUPPORTED) {
        copy_limited(value, result, result_size);
        return answer;
      }
    }
  }
  // Reached both for a code without a rule and for a rule that declines by this code; either way
  // the caller sees ERROR_SYNTAX.
  if (answer == ERROR_FUNCTION_NOT_SUPPORTED) {
    copy_limited(clean, result, result_size);
    xm_xfrm::set_message(message, "Transform not supported");
    return ERROR_SYNTAX;
  }
  // A hard failure of the rule: its value is discarded, and its message and code go back with the
  // cleaned text.
  copy_limited(clean, result, result_size);
  return answer;
}

// ---- Formats without a rule ----

namespace {

int not_supported(const char* text, char* result, char* message) {
  // No size comes with the call, so the result buffer must hold NUMBER_WORK_SIZE bytes. Result and
  // message may each be null.
  if (result) xm_xfrm::copy_cut(text ? text : "", result, xm_xfrm::NUMBER_WORK_SIZE);
  if (message) xm_xfrm::set_message(message, "Transform not supported");
  return ERROR_SYNTAX;
}

}  // namespace

// Defines one member in the shape of rule_fn, so any of them can be replaced by a real rule and
// listed in rule_for without changing its signature.
#define XM_NOT_SUPPORTED(name)                                                   \
  int xbrl_model::name(const char* text, char* result, char* message) {          \
    return not_supported(text, result, message);                                 \
  }
// rule_for names none of these, so for their formats the entry point gives its own "Transform not
// supported" answer and they run only when called directly.
XM_NOT_SUPPORTED(load_ixbrl_xfrm_calindaymonthyear)
XM_NOT_SUPPORTED(load_ixbrl_xfrm_datedaymonth)
XM_NOT_SUPPORTED(load_ixbrl_xfrm_datedaymonthdk)
XM_NOT_SUPPORTED(load_ixbrl_xfrm_datedaymonthen)
XM_NOT_SUPPORTED(load_ixbrl_xfrm_datedaymonthyeardk)
XM_NOT_SUPPORTED(load_ixbrl_xfrm_datedaymonthyearin)
XM_NOT_SUPPORTED(load_ixbrl_xfrm_dateerayearmonthdayjp)
XM_NOT_SUPPORTED(load_ixbrl_xfrm_dateerayearmonthjp)
XM_NOT_SUPPORTED(load_ixbrl_xfrm_datemonthyeardk)
XM_NOT_SUPPORTED(load_ixbrl_xfrm_datemonthyearin)
XM_NOT_SUPPORTED(load_ixbrl_xfrm_dateyearmonthcjk)
XM_NOT_SUPPORTED(load_ixbrl_xfrm_dateyearmonthdaycjk)
XM_NOT_SUPPORTED(load_ixbrl_xfrm_dateyearmonthen)
XM_NOT_SUPPORTED(load_ixbrl_xfrm_numunitdecimal)
XM_NOT_SUPPORTED(load_ixbrl_xfrm_error)
XM_NOT_SUPPORTED(load_ixbrl_xfrm_sec_numinf)
XM_NOT_SUPPORTED(load_ixbrl_xfrm_sec_numneginf)
XM_NOT_SUPPORTED(load_ixbrl_xfrm_sec_numnan)
#undef XM_NOT_SUPPORTED

int xbrl_model::load_ixbrl_xfrm_booleanfalse(const char*, char* result, char*) {
  // The result needs six bytes. The entry point does not come here: fixed_value supplies the same
  // text for codes 1 and 134.
  std::strcpy(result, "false");
  return 0;
}
int xbrl_model::load_ixbrl_xfrm_booleantrue(const char*, char* result, char*) {
  std::strcpy(result, "true");
  return 0;
}
int xbrl_model::load_ixbrl_xfrm_zerodash(const char*, char* result, char*) {
  // Ignores its text, so it does not check that a dash was there.
  std::strcpy(result, "0");
  return 0;
}
int xbrl_model::load_ixbrl_xfrm_implied_text(const char* text, char* result, char*) {
  // Cuts at NUMBER_WORK_SIZE - 1 bytes without reporting it, and the result must have room for
  // NUMBER_WORK_SIZE.
  xm_xfrm::copy_cut(text ? text : "", result, xm_xfrm::NUMBER_WORK_SIZE);
  return 0;
}
