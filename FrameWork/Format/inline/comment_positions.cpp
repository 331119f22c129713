// Positions inside markup. A look back or a selection can start a forward
// walk in the middle of a comment, a declaration or a tag, where what the
// item holds would read as markup of its own: the walks of the inline and
// link tools start outside such an item instead.
#include <string>
#include <vector>

#include "FrameWork/Format/inline/html_inline.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/SGML/core/sgml_tag_scan.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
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

int markup_item_over(sgml_parse* parse, int column, int line, markup_item_s* item, int from_column, int from_line) {
  if (parse == nullptr || item == nullptr || parse->get_mapped_data() == nullptr) return 0;
  if (!edit_data_exchange::is_point_before(from_column, from_line, column, line)) return 0;
  sgml_parse_state_s saved{};
  parse->save_position(&saved);
  const uint32_t flags = parse->get_parser_flags();
  const bool names_were_on = (flags & SPF_TAG_NAMES_ONLY) != 0;
  const bool line_was_kept = (flags & SPF_KEEP_LOADED_LINE) != 0;
  int answer = 0;
  {
    // Only where items begin and end matters: names only, lines read where
    // the document holds them (nothing writes meanwhile).
    const sgml_parse_reads_in_place in_place(parse);
    if (!names_were_on) parse->set_tag_names_only(1);
    if (!line_was_kept) parse->set_keep_loaded_line(1);
    sgml_item_span_s over{};
    answer = sgml_find_markup_over(parse, from_column, from_line, column, line, &over);
    if (answer == 1) {
      item->start_x = over.start_x;
      item->start_y = over.start_y;
      item->element_tag = over.element_tag && !over.unclosed;
      // A tag the parser could not close is read as its name alone; what
      // follows it may be the rest of the tag as written (a quoted value
      // that never closes), so the tag runs to the end of the document.
      if (over.unclosed) {
        parse->get_mapped_data()->get_native_end_of_file(&item->end_x, &item->end_y);
      } else {
        item->end_x = over.end_x;
        item->end_y = over.end_y;
      }
    } else if (answer > 1 || (answer < 0 && !IsSevere(answer))) {
      answer = 0;
    }
    if (!names_were_on) parse->set_tag_names_only(0);
    if (!line_was_kept) parse->set_keep_loaded_line(0);
  }
  parse->restore_position(&saved);
  return answer;
}
