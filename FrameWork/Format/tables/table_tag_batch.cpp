// Tags rewritten as a batch: the changed tags of one line go to the document
// as one write over their span, since each write of a line stores the whole
// line for undo and a table's line may be megabytes long.
#include <algorithm>
#include <string>
#include <vector>

#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

int batch_write(edit_data_exchange* exchange, int sx, int sy, int ex, int ey, const std::string& text) {
  md_segment_s segment{};
  segment.region = {sx, sy, ex, ey};
  std::string copy = text;
  segment.text = copy.data();
  return written(exchange->write_segment(&segment));
}

}  // namespace

int table::write_tag_batch(std::vector<tag_edit_s>* edits) {
  std::vector<tag_edit_s>& list = *edits;
  std::sort(list.begin(), list.end(), [](const tag_edit_s& a, const tag_edit_s& b) {
    return a.sy != b.sy ? a.sy < b.sy : a.sx < b.sx;
  });
  // Groups of one-line tags on the same line, the last group first.
  size_t end = list.size();
  while (end > 0) {
    size_t begin = end - 1;
    const tag_edit_s& last = list[begin];
    if (last.sy == last.ey)
      while (begin > 0 && list[begin - 1].sy == last.sy && list[begin - 1].ey == last.sy &&
             list[begin - 1].ex <= list[begin].sx)
        --begin;
    const int line = list[begin].sy, from = list[begin].sx, to = list[end - 1].ex;
    bool done = false;
    if (end - begin > 1) {
      std::vector<char> buffer(static_cast<size_t>(to - from) + 16, 0);
      int length = static_cast<int>(buffer.size());
      if (document->read_segment(from, line, to, line, buffer.data(), &length, 0) >= 0 &&
          static_cast<int>(std::string(buffer.data()).size()) == to - from) {
        const std::string old_text = buffer.data();
        std::string text = old_text;
        for (size_t k = end; k-- > begin;)
          text.replace(static_cast<size_t>(list[k].sx - from), static_cast<size_t>(list[k].ex - list[k].sx),
                       list[k].text);
        if (text != old_text)
          if (const int r = batch_write(exchange, from, line, to, line, text); r < 0) return r;
        done = true;
      }
    }
    if (!done)
      for (size_t k = end; k-- > begin;)
        if (const int r = batch_write(exchange, list[k].sx, list[k].sy, list[k].ex, list[k].ey, list[k].text); r < 0)
          return r;
    end = begin;
  }
  return 0;
}
