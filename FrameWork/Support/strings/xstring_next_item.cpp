// The token scanner over a mapped_data document: when a line runs out, the
// next line is read into the cursor's data after a CR that stands for the
// line break (no CR after a line that continues in the next line record).
#include "FrameWork/Support/strings/xstring_next_item.h"

#include <type_traits>

#include "FrameWork/Support/core/mapped_data_seam.h"
#include "FrameWork/Support/core/result_codes.h"

namespace xString {

namespace {

// Reads `line` into data by the CR convention: after a CR unless the line
// before it continues into it. The extra room the CR takes is `*cr`.
template <typename T>
int place_line(mapped_data* document, int previous, int line, T* data, int* cr) {
  uint16_t flags = 0;
  if (const int r = mapped_data_seam::get_line_flags(document, previous, &flags); r < 0) return r;
  *cr = (flags & NW_LINE_CONTINUES) ? 0 : 1;
  if (*cr) data[0] = '\r';
  return mapped_data_seam::read_line(document, line, data + *cr, nullptr, nullptr);
}

// The native size of a line, or the read's error.
int line_size(mapped_data* document, int line) {
  int size = 0;
  if (const int r = mapped_data_seam::get_native_data_size(document, line, &size, nullptr); r < 0) return r;
  return size;
}

// Step 3 of the document-bound scanner: the next line into data.
template <typename C>
int advance_line(C* cursor) {
  mapped_data* document = cursor->document;
  if (cursor->line < 0 || cursor->line >= mapped_data_seam::line_count(document) - 1) return ERROR_EOD;
  const int size = line_size(document, cursor->line + 1);
  if (size < 0) return size;
  if (size + 2 >= NW_ITEM_DATA_SIZE) return ERROR_OVERFLOW | 1;
  const int previous = cursor->line++;
  int cr = 0;
  return place_line(document, previous, cursor->line, cursor->data, &cr);
}

template <typename C>
int document_next_word(C* cursor) {
  if (cursor == nullptr) return ERROR_PARAMETER;
  for (;;) {
    // Step 1: tags and comments may run across lines.
    if ((cursor->flags & (NW_OPTION_SGML | NW_OPTION_TAG_ENCAPSULATE)) && cursor->refill == nullptr &&
        cursor->document != nullptr && cursor->append_document == nullptr && cursor->append_line == nullptr) {
      cursor->append_document = cursor->document;
      cursor->append_line = &cursor->line;
      cursor->refill = &next_word_append;
      cursor->line_mode = 1;
    }
    // Step 2.
    const int result = next_word(cursor, 0);
    if (result >= 0 || GetErrorClass(result) == ERROR_OVERFLOW || cursor->document == nullptr) return result;
    // Only the end of the line moves on; other failures are the caller's.
    if (result != ERROR_EOD || (cursor->flags & WP_STOP_POSITION)) return result;
    // Steps 3 and 4.
    if (const int r = advance_line(cursor); r < 0) return r;
    cursor->space_carry = cursor->space_count;
    cursor->position = 0;
  }
}

template <typename C>
int append_next_line(C* cursor) {
  if (cursor == nullptr || cursor->data == nullptr || cursor->append_document == nullptr ||
      cursor->append_line == nullptr)
    return ERROR_PARAMETER;
  mapped_data* document = cursor->append_document;
  int32_t* line = cursor->append_line;
  // Steps 1, 2 and 4: only at the end of data, and empty lines are passed over.
  while (cursor->data[cursor->position] == 0) {
    if (*line < 0 || *line >= mapped_data_seam::line_count(document) - 1) return 0;
    uint16_t flags = 0;
    if (const int r = mapped_data_seam::get_line_flags(document, *line, &flags); r < 0) return r;
    const int cr = (flags & NW_LINE_CONTINUES) ? 0 : 1;
    const int size = line_size(document, *line + 1);
    if (size < 0) return size;
    if (size + 2 + cr >= NW_ITEM_DATA_SIZE) return ERROR_OVERFLOW;
    const int previous = (*line)++;
    cursor->position = 0;
    int placed = 0;
    if (const int r = place_line(document, previous, *line, cursor->data, &placed); r < 0) return r;
  }
  return 0;
}

}  // namespace

int next_word(next_item_s* cursor) { return document_next_word(cursor); }
int next_word(next_item_w* cursor) { return document_next_word(cursor); }

int next_word_append(next_word_s* cursor) { return append_next_line(cursor); }
int next_word_append(next_word_w* cursor) { return append_next_line(cursor); }

}  // namespace xString
