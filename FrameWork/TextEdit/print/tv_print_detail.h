// What the page indexing and drawing of tv_print share: a document line read
// as wide text with its tabs expanded to spaces, and the code pages' cut of
// a line into rows.
#pragma once
#include <string>

class mapped_data;

namespace tv_print_detail {

// 0, or the read error (the text is then empty).
int read_expanded_line(mapped_data* document, int line, std::u16string* text);

// The end of the row that starts at `start` on a line of `length`
// characters: `columns` further on when wrapping, else the line's end.
inline int row_end(int start, int length, int columns, bool wrap) {
  if (!wrap || columns <= 0) return length;
  return length - start > columns ? start + columns : length;
}

}  // namespace tv_print_detail
