// The find engine behind find dialogs and find-in-files: one scan walks the
// document character by character, line ends counting as one carriage return.
#include "FrameWork/Support/strings/text_find.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/mapped_data_seam.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/progress_seam.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "FrameWork/Support/strings/xstring_number_format.h"

namespace {

using xString::detail::is_white;

// Folds ASCII letters and no others: 'a' (97) becomes 'A' (65), while bytes from 0x80 up stay as
// they are, so accented letters are compared exactly even when case is ignored.
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// Lines are compared first, then columns. The test is strict, so a position equal to the bound is
// already outside and region ends are exclusive.
bool before(int32_t x, int32_t y, int32_t bx, int32_t by) { return y < by || (y == by && x < bx); }

// A count with thousands commas: 1234567 as "1,234,567".
std::string with_commas(uint32_t value) {
  // The largest 32-bit count, "4,294,967,295", takes 13 characters. Widening to 64 bits keeps
  // counts above 2147483647 positive.
  char text[32];
  xString::number_with_comma(static_cast<int64_t>(value), text);
  return text;
}

}  // namespace

text_tools::text_tools()
    : document(nullptr),
      flags(0),
      progress_window(nullptr),
      status_callback(nullptr),
      line_span(0),
      first_line(0),
      current_line(0),
      percent(0),
      shown_percent(0),
      replaced_count(0),
      bytes_done(0),
      bytes_total(0) {}

// Both '\\' and '^' start an escape. An escape writes at most one character for its two, so the
// output cannot outgrow the input. Translation goes on after a bad escape: the text a\qb gives
// "aqb" and returns 1 | ERROR_SOFT.
int text_tools::find_string_translate(const char* text, char* output) {
  if (!text || !output) return ERROR_PARAMETER;
  // -1 stands for no error because 0 is a real position, that of a bad escape at the very start.
  int bad = -1;
  char* out = output;
  for (int i = 0; text[i]; ++i) {
    char c = text[i];
    if (c != '\\' && c != '^') {
      *out++ = c;
      continue;
    }
    char next = text[i + 1];
    if (next == 'r') {
      *out++ = '\r';
    } else if (next == 't') {
      *out++ = '\t';
    } else if (next == '\\' || next == '^') {
      *out++ = next;
    } else {
      if (bad < 0) bad = i;
      // An escape sign at the end of the text has nothing after it; without this break the index
      // would step past the terminator.
      if (!next) break;
      *out++ = next;
    }
    ++i;
  }
  *out = 0;
  return bad < 0 ? 0 : (bad | ERROR_SOFT);
}

// Keeps one line in memory, so reading a line character by character fetches it once. Calls for
// the line already held return before the document is looked at.
int text_tools::load_line(int line) {
  if (line == loaded_line_) return 0;
  if (!document || line < 0 || line >= mapped_data_seam::line_count(document)) return ERROR_EOD;
  if (line_text_.empty()) line_text_.resize(MD_MAX_LINE_LENGTH + 1);
  int length = 0;
  int result = mapped_data_seam::read_line(document, line, line_text_.data(), nullptr, &length);
  if (result < 0) {
    // A failed read may have overwritten the buffer, so the cached line is forgotten and the next
    // call reads again.
    loaded_line_ = -1;
    return result;
  }
  loaded_line_ = line;
  loaded_length_ = static_cast<int>(std::strlen(line_text_.data()));
  return 0;
}

// A column at or past the end of the line reads as '\r'. On the line "ab", columns 0 and 1 give
// the letters and column 2 the line end, which lets a search text with \r match across lines.
int text_tools::char_at(cursor at, char* c) {
  int result = load_line(at.y);
  if (result < 0) return result;
  *c = at.x < loaded_length_ ? line_text_[static_cast<size_t>(at.x)] : '\r';
  return 0;
}

// Step 3: progress for a newly reached line.
int text_tools::report_progress(int line, int length) {
  int value;
  // A known byte total takes precedence over the line range. With neither, nothing is reported.
  if (bytes_total > 0) {
    // The 2 stands for the line-end characters, which are not part of the length: a line of 98
    // characters in a total of 1000 bytes adds 10 percent.
    bytes_done += static_cast<uint64_t>(length) + 2;
    value = static_cast<int>(bytes_done * 100 / bytes_total);
  } else if (line_span > 0) {
    current_line = line;
    value = static_cast<int>(int64_t(line - first_line) * 100 / line_span);
  } else {
    return 0;
  }
  percent = static_cast<uint32_t>(value);
  // The window and the callback are called when the percentage changes, not for each line.
  if (percent == shown_percent) return 0;
  if (progress_window) {
    int result = progress_seam::update(progress_window, value);
    // A negative answer from the window ends the scan; find_string_basic hands it up unchanged.
    if (result < 0) return result;
    if (replaced_count)
      progress_seam::set_submessage(progress_window, "%s", (with_commas(replaced_count) + " Items Replaced").c_str());
  }
  if (status_callback) {
    char text[128];
    if (replaced_count)
      std::snprintf(text, sizeof text, "Searching (%d%%) ... %s items replaced", value,
                    with_commas(replaced_count).c_str());
    else
      std::snprintf(text, sizeof text, "Searching (%d%%) ... ", value);
    // The text is a local buffer, valid during the call; a callback that wants it later must copy
    // it.
    status_callback(text);
  }
  shown_percent = percent;
  return 0;
}

// Steps 4 to 6 for one attempt at `start`: 0 with the end of the match.
int text_tools::try_match(const std::string& pattern, const text_find_s* find, cursor start, cursor* end) {
  const bool fold = !find->match_case;
  const bool loose = find->loose_white_space != 0;
  cursor at = start;
  // Steps over the character just read. The column test tells a line end, which leads to column 0
  // of the next line, from a '\r' stored inside the line. It relies on char_at having loaded line
  // at.y.
  auto advance = [&](char c) {
    if (c == '\r' && at.x >= loaded_length_) at = {0, at.y + 1};
    else ++at.x;
  };
  for (char p : pattern) {
    char c = 0;
    if (char_at(at, &c) < 0) return ERROR_EOD;
    // With loose white space, one blank in the search text takes a whole run of white space but
    // needs at least one such character: "a b" finds "a   b" but not "ab".
    if (loose && p == ' ') {
      if (!is_white(c)) return ERROR_EOD;
      while (char_at(at, &c) == 0 && is_white(c)) advance(c);
      continue;
    }
    char t = (loose && is_white(c)) ? ' ' : c;
    if (fold ? upper(t) != upper(p) : t != p) return ERROR_EOD;
    advance(c);
  }
  // A whole word must be followed by white space, so "cat" is not found in "cats" or "cat,". If no
  // character can be read there, the end counts as a boundary.
  if (find->whole_word) {
    char c = 0;
    if (char_at(at, &c) == 0 && !is_white(c)) return ERROR_EOD;
  }
  *end = at;
  return 0;
}

int text_tools::find_string_basic(const edit_area_s* region, edit_area_s* match, text_find_s* find) {
  if (!region || !match || !find || !find->text) return ERROR_PARAMETER;
  if (!document) return ERROR_CONDITION;
  // Step 1: the search text and the start line.
  std::string pattern(std::strlen(find->text) + 1, '\0');
  // A bad escape is treated as text that cannot be found, not as a parameter error.
  if (find_string_translate(find->text, pattern.data()) != 0) return ERROR_EOD;
  pattern.resize(std::strlen(pattern.c_str()));
  if (pattern.empty()) return ERROR_EOD;
  loaded_line_ = -1;  // the document may have changed since the last scan
  cursor at{region->start_x < 0 ? 0 : region->start_x, region->start_y};
  if (load_line(at.y) < 0) return ERROR_EOD;
  int result = report_progress(at.y, loaded_length_);
  if (result < 0) return result;
  const bool fold = !find->match_case;
  const bool loose = find->loose_white_space != 0;
  char first = pattern[0];
  // Steps 2, 5 and 6: walk the region, trying a match at every candidate.
  for (;;) {
    // The region limits where a match may start. Its end is not compared, so a match may run on
    // past the region.
    if (!before(at.x, at.y, region->end_x, region->end_y)) return ERROR_EOD;
    char c = 0;
    if ((result = char_at(at, &c)) < 0) return IsSevere(result) ? result : ERROR_EOD;
    char t = (loose && is_white(c)) ? ' ' : c;
    bool candidate = fold ? upper(t) == upper(first) : t == first;
    // This is the front half of the whole-word test, with column 0 as a boundary; try_match checks
    // the character after the match.
    if (candidate && find->whole_word && at.x > 0) {
      candidate = is_white(line_text_[static_cast<size_t>(at.x - 1)]);
    }
    if (candidate) {
      cursor end{};
      if (try_match(pattern, find, at, &end) == 0) {
        *match = {at.x, at.y, end.x, end.y};
        return 0;
      }
      // A failed attempt may have gone on to later lines. The line of `at` has to be loaded again,
      // because the end-of-line test below and the next look-behind use its text and length.
      if ((result = load_line(at.y)) < 0) return IsSevere(result) ? result : ERROR_EOD;
    }
    // The line end itself has already been tried as a candidate, so a search text that begins with
    // \r can match there.
    if (at.x >= loaded_length_) {
      at = {0, at.y + 1};
      if (load_line(at.y) < 0) return ERROR_EOD;
      if ((result = report_progress(at.y, loaded_length_)) < 0) return result;
    } else {
      ++at.x;
    }
  }
}

int text_tools::find_string_loop(text_find_s* find, int start_x, int start_y) {
  if (!document) {
    if (!(flags & TT_SILENT)) mb::internal("text_tools::find_string_loop", 1, -1);
    return ERROR_CONDITION;
  }
  if (!find) return ERROR_PARAMETER;
  // Step 2: where the search starts.
  replaced_count = 0;
  if (start_x == -1) {
    start_x = find->found.end_x;
    start_y = find->found.end_y;
    if (before(start_x, start_y, find->bound_x, find->bound_y)) {
      start_x = find->end_x;
      start_y = find->end_y;
    }
  }
  edit_area_s region{start_x, start_y, find->end_x, find->end_y};
  if (region.end_x == 0 && region.end_y == 0) region.end_y = mapped_data_seam::line_count(document);
  // A later call of a wrapped search goes on from its start up to the origin.
  if (find->flags & TF_WRAPPED) region = {start_x, start_y, find->origin_x, find->origin_y};
  for (;;) {
    // Step 4: the line range of the percentage.
    if (bytes_total == 0) {
      first_line = region.start_y;
      current_line = region.start_y;
      line_span = region.end_y - region.start_y + 1;
    }
    // An impossible percentage, so that the first report of the pass gets through even at 0.
    percent = shown_percent = static_cast<uint32_t>(-1);
    // Step 5.
    edit_area_s match{};
    int result = find_string_basic(&region, &match, find);
    if (result == 0) {
      // Written on success alone, so a failed search leaves the previous match in place.
      find->found = match;
      return 0;
    }
    if (IsSevere(result)) return result;
    // This is tested before the wrap-around, so a cancelled search does not start again from the
    // top.
    if ((static_cast<uint32_t>(result) >> 24) == 0x82) return ERROR_CANCEL;
    // Step 6: one wrap-around to the top, up to the origin.
    bool no_origin = find->origin_x == 0 && find->origin_y == 0;
    // An origin of 0, 0 leaves nothing above it to search, so there is no second pass.
    if ((find->flags & (TF_NO_WRAP | TF_WRAPPED)) || no_origin) return ERROR_EOD;
    // The flag stays in the request. It stops this loop after the second pass and makes later
    // calls end at the origin.
    find->flags |= TF_WRAPPED;
    region = {0, 0, find->origin_x, find->origin_y};
  }
}
