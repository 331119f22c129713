// The lines of a document read in place a run at a time, for the scans that
// pass over markup the way the tokenizer reads it. A read by the tokenizer
// may move what a run points into, so a scan drops the run after one; the
// next run then starts short and grows while nothing interrupts it.
#pragma once

#include <algorithm>

#include "FrameWork/Support/documents/mapped_data.h"

class sgml_line_runs {
 public:
  explicit sgml_line_runs(mapped_data* document) : document(document) {}

  // Makes line y (of `lines`) readable through text() and length(): the
  // number of lines held (> 0), 0 when the line is held otherwise (the
  // tokenizer must read it) or past the end, or the document's error.
  int hold(int y, int lines) {
    if (y >= first && y < first + count) return count;
    first = y;
    count = y < lines ? document->read_lines_in_place(y, std::min(size, lines - y), texts, lengths) : 0;
    if (count > 0 && size < most) size *= 2;
    return count;
  }
  const char* text(int y) const { return texts[y - first]; }
  int length(int y) const { return lengths[y - first]; }
  // After the tokenizer read: nothing held, the next run short again.
  void drop() {
    count = 0;
    size = 16;
  }

 private:
  static constexpr int most = 512;
  mapped_data* document;
  const char* texts[most];
  int lengths[most];
  int first = 0, count = 0, size = 16;
};
