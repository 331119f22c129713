// Positions inside comments. A look back or a selection can start a forward
// walk in the middle of a comment, where the tags the comment holds would
// read as markup: the walks of the inline and link tools start after such a
// comment instead.
#include <string>
#include <vector>

#include "FrameWork/Format/inline/html_inline.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

constexpr int COMMENT_LOOK_BACK_LINES = 1000;

std::string line_of(mapped_data* document, int line) {
  int size = 0;
  if (document->get_native_data_size(line, &size, nullptr) < 0 || size < 0) return {};
  std::vector<char> text(static_cast<size_t>(size) + 2, 0);
  int length = 0;
  if (document->read_line(line, text.data(), &length) < 0) return {};
  if (length < 0 || length > size + 1) length = size;
  return std::string(text.data(), static_cast<size_t>(length));
}

}  // namespace

bool position_after_comment(mapped_data* document, int column, int line, int* end_column, int* end_line) {
  if (document == nullptr || line < 0 || line >= document->get_total_lines()) return false;
  // Back: the nearest "<!--" or "-->" before the position decides.
  bool inside = false, decided = false;
  int open_line = line;
  size_t open_at = 0;
  for (int y = line; y >= 0 && y > line - COMMENT_LOOK_BACK_LINES && !decided; --y) {
    const std::string text = line_of(document, y);
    // On the position's line: an opener that begins before the column (the
    // position may stand inside "<!--" itself), a closer that ends by it.
    size_t open = std::string::npos, close = std::string::npos;
    if (y != line) {
      open = text.rfind("<!--");
      close = text.rfind("-->");
    } else if (column > 0) {
      open = text.rfind("<!--", static_cast<size_t>(column - 1));
      if (column >= 3) close = text.rfind("-->", static_cast<size_t>(column - 3));
    }
    if (open == std::string::npos && close == std::string::npos) continue;
    decided = true;
    // "<!-->" opens and closes at once.
    inside = open != std::string::npos && (close == std::string::npos || close < open + 2 || close + 3 <= open);
    if (inside && close != std::string::npos && close == open + 2) inside = false;
    open_line = y;
    open_at = open;
  }
  if (!inside) return false;
  // On: the comment's end after its "<!--".
  const int total = document->get_total_lines();
  for (int y = open_line; y < total; ++y) {
    const std::string text = line_of(document, y);
    const size_t from = y == open_line ? open_at + 4 : 0;
    const size_t close = from <= text.size() ? text.find("-->", from) : std::string::npos;
    if (close == std::string::npos) continue;
    // The comment ends before the position: not inside after all.
    if (y < line || (y == line && static_cast<int>(close + 3) <= column)) return false;
    *end_column = static_cast<int>(close + 3);
    *end_line = y;
    return true;
  }
  document->get_native_end_of_file(end_column, end_line);
  return true;
}
