// Runs of lines read where the document holds them, for readers that walk
// a document line after line: one lock and one look at the line table a
// line, and a cheap check that nothing moved before each use.
#include <algorithm>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"

mapped_data::held_lines_s mapped_data::held_lines_now() const {
  held_lines_s now;
  now.changes = change_log.count();
  now.state = state;
  now.memory = memory_image.data();
  now.working = working_memory.data();
  now.image = source_image.data();
  return now;
}

int mapped_data::read_lines_held(int first, int count, const char** texts, int* lengths, uint16_t* flags,
                                 held_lines_s* held) {
  if (texts == nullptr || lengths == nullptr || flags == nullptr || held == nullptr || count <= 0)
    return ERROR_PARAMETER;
  auto_mutex hold(&lock);
  md_data_entry_s entry;
  // The first line as read_line_in_place reads it, refusals and all.
  const int found = entry_to_read(first, &entry);
  if (found < 0) return found;
  texts[0] = "";
  lengths[0] = 0;
  flags[0] = 0;
  *held = held_lines_now();
  if (found == 0) return 1;  // the line count reads as an empty line
  if (const int r = entry_text_in_place(entry, &texts[0], &lengths[0]); r <= 0) return r;
  flags[0] = entry.line_flags;
  // The rest while each is held the same way; a line that is not (or whose
  // place does not add up) ends the run and is read on its own.
  const bool binary = (state & MD_STATE_BINARY) != 0;
  int n = 1;
  const size_t end = std::min<size_t>(static_cast<size_t>(first) + static_cast<size_t>(count),
                                      static_cast<size_t>(line_count));
  lines.walk(static_cast<size_t>(first) + 1, end, [&](const md_data_entry_s& entry) {
    if (entry.line_flags & MD_LINE_WIDE) return false;
    const uint32_t length = entry.length & MD_COUNT_MASK;
    const uint32_t place = entry.length & MD_PLACE_MASK;
    texts[n] = "";
    lengths[n] = 0;
    flags[n] = entry.line_flags;
    if (length == 0 || place == MD_PLACE_HOLDER) {
      ++n;
      return true;
    }
    const char* store = nullptr;
    size_t store_size = 0;
    if (place == MD_PLACE_MEMORY && !binary) {
      store = memory_image.data();
      store_size = memory_image.size();
    } else if (place == MD_PLACE_WORKING && working_in_memory) {
      store = working_memory.data();
      store_size = working_memory.size();
    } else if (place == MD_PLACE_SOURCE && source_image.mapped() && !binary && !source_image.cut()) {
      store = source_image.data();
      store_size = source_image.size();
    } else {
      return false;
    }
    if (entry.text_location > store_size || length > store_size - entry.text_location) return false;
    texts[n] = store + entry.text_location;
    lengths[n] = static_cast<int>(length);
    ++n;
    return true;
  });
  return n;
}

int mapped_data::lines_without_marks(int first, int count, uint16_t allowed) {
  auto_mutex hold(&lock);
  if ((state & MD_STATE_ERROR) || first < 0 || count < 0 || first > line_count - count) return 0;
  bool clean = true;
  lines.walk(static_cast<size_t>(first), static_cast<size_t>(first) + static_cast<size_t>(count),
             [&](const md_data_entry_s& entry) {
               clean = (entry.line_flags & ~allowed) == 0 && (entry.attribute_count & MD_COUNT_MASK) == 0;
               return clean;
             });
  return clean ? 1 : 0;
}
