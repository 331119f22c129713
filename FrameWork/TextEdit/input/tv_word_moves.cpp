// Word moves by Ctrl+Left and Ctrl+Right: the text mode's rule over blanks
// and line ends, and the seam the other modes' rules are registered in.
#include <algorithm>
#include <string>

#include "FrameWork/TextEdit/input/tv_edit.h"
#include "FrameWork/TextEdit/input/tv_input.h"
#include "FrameWork/TextEdit/view/text_view.h"

namespace tv_input {

namespace {
word_move_function registered_word_move = nullptr;
}

void set_word_move(word_move_function function) { registered_word_move = function; }

int word_move(text_view* view, int skip_mode, bool forward, int* column, int* line) {
  if (skip_mode != 0 && registered_word_move != nullptr)
    return registered_word_move(view, skip_mode, forward, column, line);
  return text_word_move(view, forward, false, column, line);
}

int text_word_move(text_view* view, bool forward, bool same_line, int* column, int* line) {
  const int lines = view->line_total();
  if (lines == 0) return TV_NOT_USED;
  int y = std::min(*line, lines - 1), x = *column;
  std::string text = tv_edit::line_text(view, y);
  x = std::min(x, static_cast<int>(text.size()));
  const int start_x = x, start_y = y;
  auto at = [&text](int i) { return text[static_cast<size_t>(i)]; };
  if (forward) {
    // The rest of the word, then blanks and line ends.
    while (x < static_cast<int>(text.size()) && !tv_edit::is_blank(at(x))) ++x;
    for (;;) {
      while (x < static_cast<int>(text.size()) && tv_edit::is_blank(at(x))) ++x;
      if (x < static_cast<int>(text.size()) || y + 1 >= lines) break;
      text = tv_edit::line_text(view, ++y);
      x = 0;
    }
  } else {
    // Back over the rest of the word, then over blanks to the previous
    // word's end; a line that starts with the word stops at column 0.
    bool in_word = x > 0 && !tv_edit::is_blank(at(x - 1));
    while (x > 0 && !tv_edit::is_blank(at(x - 1))) --x;
    if (!(in_word && x == 0)) {
      for (;;) {
        while (x > 0 && tv_edit::is_blank(at(x - 1))) --x;
        if (x > 0 || same_line || y == 0) break;
        text = tv_edit::line_text(view, --y);
        x = static_cast<int>(text.size());
      }
    }
  }
  if (x == start_x && y == start_y) return TV_NOT_USED;
  *column = x;
  *line = y;
  return 0;
}

}  // namespace tv_input
