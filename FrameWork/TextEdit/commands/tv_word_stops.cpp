// The word-move rules of modes 1 to 3 over the view's realized lines, and
// their registration with the keyboard's word moves.
#include "FrameWork/TextEdit/commands/tv_word_stops.h"

#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_char_class.h"
#include "FrameWork/Support/strings/xstring_next_word.h"
#include "FrameWork/TextEdit/input/tv_edit.h"
#include "FrameWork/TextEdit/input/tv_input.h"
#include "FrameWork/TextEdit/view/text_view.h"

namespace {

constexpr int STOP_AT_EOD = static_cast<int>(ERROR_EOD);

// A walk over the document's realized lines; the character at the line's
// length is the line end (0).
class stop_walker {
 public:
  stop_walker(text_view* v, int column, int line) : view(v), x(column), y(line) {
    lines = view->line_total();
    if (y >= lines) y = lines - 1;
    if (y < 0) y = 0;
    load();
    if (x > length()) x = length();
    if (x < 0) x = 0;
  }
  char at() const { return x < length() ? text[static_cast<size_t>(x)] : 0; }
  char at(int column) const {
    return column >= 0 && column < length() ? text[static_cast<size_t>(column)] : 0;
  }
  int length() const { return static_cast<int>(text.size()); }
  bool is_space() const { return x < length() && xString::is_word_space(static_cast<unsigned char>(at())); }
  bool is_space_or_end() const { return x >= length() || is_space(); }
  // One column left, or to the previous line's end; false at the start.
  bool left() {
    if (x > 0) {
      --x;
      return true;
    }
    if (y == 0) return false;
    --y;
    load();
    x = length();
    return true;
  }
  // One column right, or to the next line's start; false at the last end.
  bool right() {
    if (x < length()) {
      ++x;
      return true;
    }
    if (y + 1 >= lines) return false;
    ++y;
    load();
    x = 0;
    return true;
  }
  void trim_line_end() {
    while (!text.empty() && xString::is_word_space(static_cast<unsigned char>(text.back()))) text.pop_back();
    x = length();
  }
  void load() { text = tv_edit::line_text(view, y); }

  text_view* view;
  int x, y, lines = 0;
  std::string text;
};

int finish(const stop_walker& walk, int* column, int* line) {
  *column = walk.x;
  *line = walk.y;
  return 0;
}

bool is_tag_mark(char c) { return c == '<' || c == '>'; }
bool is_alnum(char c) { return xString::is_alpha(c) || xString::is_digit(c); }

}  // namespace

int previous_tag_stop(text_view* view, int* column, int* line) {
  if (view->line_total() == 0) return STOP_AT_EOD;
  stop_walker walk(view, *column, *line);
  if (!walk.left()) return STOP_AT_EOD;
  if (walk.at() != '>') {
    while (!is_tag_mark(walk.at()))
      if (!walk.left()) return finish(walk, column, line);
    if (walk.at() == '>') walk.right();
    return finish(walk, column, line);
  }
  while (walk.at() != '<')
    if (!walk.left()) break;
  return finish(walk, column, line);
}

int next_tag_stop(text_view* view, int* column, int* line) {
  if (view->line_total() == 0) return STOP_AT_EOD;
  stop_walker walk(view, *column, *line);
  const int start_x = walk.x, start_y = walk.y;
  if (walk.x < walk.length()) walk.right();
  while (!is_tag_mark(walk.at()))
    if (!walk.right()) break;
  if (walk.at() == '>') walk.right();
  if (walk.x == start_x && walk.y == start_y) return STOP_AT_EOD;
  return finish(walk, column, line);
}

int previous_word_stop(text_view* view, int* column, int* line) {
  if (view->line_total() == 0) return STOP_AT_EOD;
  stop_walker walk(view, *column, *line);
  const int start_x = walk.x;
  if (!walk.left()) return STOP_AT_EOD;
  if (walk.at() == '>' && walk.x != 0) return previous_tag_stop(view, column, line);
  if (!walk.is_space_or_end() && walk.x != 0) {
    // Back over the word to the mark or space before it.
    while (walk.x >= 0 && !walk.is_space_or_end() && !is_tag_mark(walk.at())) {
      if (walk.x == 0) return finish(walk, column, line);
      --walk.x;
    }
    if (walk.at() == '>' && walk.x + 1 < start_x) ++walk.x;
  }
  if (walk.is_space_or_end()) {
    // Back over spaces and line ends to just after the previous text.
    while (walk.is_space_or_end()) {
      if (walk.x == 0 && walk.y == 0) return walk.length() == 0 ? STOP_AT_EOD : finish(walk, column, line);
      if (!walk.left()) return STOP_AT_EOD;
    }
    if (walk.x < walk.length()) ++walk.x;
  }
  return finish(walk, column, line);
}

int next_word_stop(text_view* view, int* column, int* line) {
  if (view->line_total() == 0) return STOP_AT_EOD;
  stop_walker walk(view, *column, *line);
  if (walk.at() == '<' && walk.x < walk.length()) return next_tag_stop(view, column, line);
  const int start_x = walk.x, start_y = walk.y;
  while (walk.x < walk.length() && !walk.is_space() && walk.at() != '<') ++walk.x;
  while (walk.is_space_or_end())
    if (!walk.right()) break;
  if (walk.x == start_x && walk.y == start_y) return STOP_AT_EOD;
  return finish(walk, column, line);
}

int previous_token_stop(text_view* view, int* column, int* line) {
  if (view->line_total() == 0) return STOP_AT_EOD;
  stop_walker walk(view, *column, *line);
  // Step left, or to the previous line's end without its trailing spaces.
  if (walk.x > 0) {
    --walk.x;
  } else {
    if (!walk.left()) return STOP_AT_EOD;
    // The previous line's end, past its trailing spaces, is the stop.
    walk.trim_line_end();
    return finish(walk, column, line);
  }
  while (walk.x > 0 && walk.is_space()) --walk.x;
  const char c = walk.at();
  if (is_alnum(c)) {
    const int last = walk.x;
    while (walk.x > 0 && (is_alnum(walk.at(walk.x - 1)) || walk.at(walk.x - 1) == '_')) --walk.x;
    // A token that starts with a letter stops on it (or on a '$' before
    // it); else on the first of its letters and digits.
    if (xString::is_alpha(walk.at())) {
      if (walk.x > 0 && walk.at(walk.x - 1) == '$') --walk.x;
    } else {
      while (walk.x < last && walk.at() == '_') ++walk.x;
    }
    return finish(walk, column, line);
  }
  const char* text = walk.text.c_str();
  if (walk.x >= 2 && xString::is_program_operator_3(text + walk.x - 2)) walk.x -= 2;
  else if (walk.x >= 1 && xString::is_program_operator_2(text + walk.x - 1)) walk.x -= 1;
  return finish(walk, column, line);
}

int next_token_stop(text_view* view, int* column, int* line) {
  if (view->line_total() == 0) return STOP_AT_EOD;
  stop_walker walk(view, *column, *line);
  const int start_x = walk.x, start_y = walk.y;
  if (walk.is_space_or_end()) {
    while (walk.is_space_or_end())
      if (!walk.right()) break;
  } else {
    const char c = walk.at();
    const char* text = walk.text.c_str() + walk.x;
    if (xString::is_alpha(c) || c == '$') {
      ++walk.x;
      while (walk.x < walk.length() && (is_alnum(walk.at()) || walk.at() == '_')) ++walk.x;
    } else if (xString::is_digit(c)) {
      while (walk.x < walk.length() && is_alnum(walk.at())) ++walk.x;
    } else if (xString::is_program_operator_3(text)) {
      walk.x += 3;
    } else if (xString::is_program_operator_2(text)) {
      walk.x += 2;
    } else {
      ++walk.x;
    }
    while (walk.is_space()) ++walk.x;
  }
  if (walk.x == start_x && walk.y == start_y) return STOP_AT_EOD;
  return finish(walk, column, line);
}

int word_stop(text_view* view, int mode, bool forward, int* column, int* line) {
  switch (mode) {
    case 1: return forward ? next_word_stop(view, column, line) : previous_word_stop(view, column, line);
    case 2: return forward ? next_tag_stop(view, column, line) : previous_tag_stop(view, column, line);
    case 3: return forward ? next_token_stop(view, column, line) : previous_token_stop(view, column, line);
    default: return ERROR_PARAMETER;
  }
}

namespace {

// The keyboard's word moves take these modes' rules from here.
int keyboard_word_stop(text_view* view, int mode, bool forward, int* column, int* line) {
  if (mode < 1 || mode > 3) return tv_input::text_word_move(view, forward, false, column, line);
  const int r = word_stop(view, mode, forward, column, line);
  return r == STOP_AT_EOD ? TV_NOT_USED : r;
}

const bool word_stops_registered = [] {
  tv_input::set_word_move(keyboard_word_stop);
  return true;
}();

}  // namespace
