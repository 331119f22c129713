// Tags rewritten as a batch: the changed tags of one line go to the document
// as one write over their span, since each write of a line stores the whole
// line for undo and a table's line may be megabytes long.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

int batch_write(edit_data_exchange* exchange, int sx, int sy, int ex, int ey, std::string* text) {
  md_segment_s segment{};
  segment.region = {sx, sy, ex, ey};
  segment.text = text->data();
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
      // The new span is put together front to back, each unchanged stretch
      // copied once: replacing tag by tag moved the rest of the span each
      // time, which grew with the square of a long table's tags.
      std::vector<char> buffer;
      const char* old_text = nullptr;
      const size_t span = static_cast<size_t>(to - from);
      const char* held = nullptr;
      int held_length = 0;
      if (document->read_line_in_place(line, &held, &held_length) == 1 && from >= 0 && to <= held_length) {
        old_text = held + from;
      } else {
        buffer.assign(span + 16, 0);
        int length = static_cast<int>(buffer.size());
        if (document->read_segment(from, line, to, line, buffer.data(), &length, 0) >= 0) old_text = buffer.data();
      }
      // A span holding a 0 (or read short) is written tag by tag.
      if (old_text && !std::memchr(old_text, 0, span)) {
        std::string text;
        text.reserve(span + span / 8 + 64);
        bool changed = false;
        int at = from;
        for (size_t k = begin; k < end; ++k) {
          text.append(old_text + (at - from), static_cast<size_t>(list[k].sx - at));
          const size_t was = static_cast<size_t>(list[k].ex - list[k].sx);
          if (!changed && (list[k].text.size() != was ||
                           std::memcmp(list[k].text.data(), old_text + (list[k].sx - from), was) != 0))
            changed = true;
          text += list[k].text;
          at = list[k].ex;
        }
        text.append(old_text + (at - from), static_cast<size_t>(to - at));
        if (changed)
          if (const int r = batch_write(exchange, from, line, to, line, &text); r < 0) return r;
        done = true;
      }
    }
    if (!done)
      for (size_t k = end; k-- > begin;)
        if (const int r = batch_write(exchange, list[k].sx, list[k].sy, list[k].ex, list[k].ey, &list[k].text); r < 0)
          return r;
    end = begin;
  }
  return 0;
}
