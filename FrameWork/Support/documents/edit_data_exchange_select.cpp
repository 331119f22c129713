// The exchange's selection beyond one region: arrays of entries, copies of
// another exchange, byte counts, column conversions of the whole selection,
// native positions of the caret, and the question before a protected area
// is overwritten.
#include <climits>
#include <cstring>
#include <new>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"

// Columns are the area's x and lines its y; the corner order here has to match the overload it
// calls, which takes the column before the line.
int edit_data_exchange::is_x_y_in_region(const edit_area_s* area, int column, int line) {
  return is_x_y_in_region(area->start_x, area->start_y, area->end_x, area->end_y, column, line);
}

// The start is tested as "not before" and the end as "before", so the start point is inside and
// the end point is not. A region whose start and end are equal therefore holds no point.
int edit_data_exchange::is_x_y_in_region(int start_column, int start_line, int end_column, int end_line, int column,
                                         int line) {
  const bool after_start = !is_point_before(column, line, start_column, start_line);
  const bool before_end = is_point_before(column, line, end_column, end_line);
  return after_start && before_end ? 1 : 0;
}

// A null column means the caret's own column, and line -1 the caret's line, even when a column is
// given. The caret itself is not moved: the result goes into the column, if there is one, and is
// returned as well.
int edit_data_exchange::get_native_position(int* column, int line) {
  if (line == -1) line = caret_line;
  const int realized = column ? *column : caret_column;
  int native = realized;
  // A failed conversion is not reported; the caller gets the realized column back unchanged.
  if (document && document->realized_to_native_position(line, realized, &native) < 0) native = realized;
  if (column) *column = native;
  return native;
}

int edit_data_exchange::set_local_select() {
  if (selection == local_block.data() && !local_block.empty()) selection = &inline_entry;
  local_block.clear();
  local_block.shrink_to_fit();
  if (selection == nullptr) selection = &inline_entry;
  return 0;
}

// Appends behind the current entries, so a working block has to exist first. The entries must not
// lie in that same block, since a vector cannot insert a range of itself.
int edit_data_exchange::add_select_array(const edx_select_s* entries, int count) {
  if (!has_working_block()) return misuse("add_select_array", 1, ERROR_CONDITION);
  if (entries == nullptr || count < 0) return ERROR_PARAMETER;
  try {
    // The block is brought to exactly select_count entries, so the new ones land at that index.
    // With 5 entries held and a count of 3, the last two are dropped before the insert.
    working_block.resize(static_cast<size_t>(select_count));
    working_block.insert(working_block.end(), entries, entries + count);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  // The insert may have moved the block, so the pointer is taken again.
  selection = working_block.data();
  select_count += count;
  flags |= EDX_SELECT_CHANGED;
  return 0;
}

int edit_data_exchange::copy_in_class(const edit_data_exchange* source) {
  if (source == nullptr || source == this) return ERROR_PARAMETER;
  // The selection first: nothing changes when it cannot be copied.
  if (source->selection == &source->inline_entry || source->selection == nullptr) {
    inline_entry = source->inline_entry;
    // A working block has capacity already, so assigning one entry does not reallocate it and a
    // pointer to its start stays valid.
    if (!has_working_block()) selection = &inline_entry;
    else working_block.assign(1, inline_entry);
  } else {
    // A negative count would turn into a huge size in the cast below.
    if (source->select_count < 0) return misuse("copy_in_class", 1, ERROR_CONDITION);
    const edx_select_s* from = source->selection;
    const size_t count = static_cast<size_t>(source->select_count);
    try {
      // A copy into a working block keeps that block as the array, holding
      // the source's entries, so the count always matches the array.
      std::vector<edx_select_s>& into = has_working_block() ? working_block : local_block;
      into.assign(from, from + count);
      // An empty vector may have no storage and answer null; reserving one entry gives the
      // selection a real address.
      if (into.empty()) into.reserve(1);
      selection = into.data();
    } catch (const std::bad_alloc&) {
      return misuse("copy_in_class", 2, ERROR_CONDITION);
    }
  }
  // Only the pointer is copied, here and for the document, so both must outlive this copy.
  file_name = source->file_name;
  document_state = source->document_state;
  window = source->window;
  caller_word_1 = source->caller_word_1;
  caller_word_2 = source->caller_word_2;
  caller_word_3 = source->caller_word_3;
  // The view words change places in the copy.
  view_word_1 = source->view_word_2;
  view_word_2 = source->view_word_1;
  document = source->document;
  change = source->change;
  // The segment's own blocks are copied with it; its text and attributes
  // then point into this exchange's copies.
  segment = source->segment;
  // Text that does not start at the source's own block keeps the pointer it was copied with, so
  // both exchanges then refer to the same characters.
  if (!source->segment.text_block.empty() && source->segment.text == source->segment.text_block.data())
    segment.text = segment.text_block.data();
  if (!source->segment.attribute_block.empty() && source->segment.attributes == source->segment.attribute_block.data())
    segment.attributes = segment.attribute_block.data();
  caret_column = source->caret_column;
  caret_line = source->caret_line;
  edit_column = source->edit_column;
  edit_line = source->edit_line;
  select_mode = source->select_mode;
  select_sub_mode = source->select_sub_mode;
  select_count = source->select_count;
  std::memcpy(adjusted, source->adjusted, sizeof adjusted);
  // Only the exchange that made its document may free it.
  flags = (source->flags & ~EDX_OWNS_DOCUMENT) | (flags & EDX_OWNS_DOCUMENT);
  return 0;
}

// Columns play no part: each line from the first to the last, both included, counts its length
// plus one. Lines of 10, 0 and 5 bytes give 11 + 1 + 6 = 18.
int edit_data_exchange::get_select_linear_byte_count(int index) {
  if (!document) return misuse("get_select_linear_byte_count", 1, ERROR_CONDITION);
  if (index < 0 || index >= select_count) return misuse("get_select_linear_byte_count", 2, ERROR_PARAMETER | 2);
  if (document->state & MD_STATE_ERROR) return ERROR_SOFT;
  const edx_select_s& entry = selection[index];
  int64_t total = 0;
  for (int line = entry.start_line; line <= entry.end_line; ++line) {
    int length = 0;
    const int r = document->get_native_data_size(line, &length, nullptr);
    // Only the top byte of the error is passed on; the detail in the lower bits is dropped.
    if (r < 0) return (r & static_cast<int>(0xFF000000u));
    if (line < 0 || line >= document->line_count) {
      // A selection reaching past the document.
      if (!silent()) mb::internal("mapped_data::get_native_data_size", 1, -1);
      return ERROR_PARAMETER;
    }
    total += length + 1;
    // The sum is kept in 64 bits so that this test sees the overflow before the cast to int.
    if (total > INT_MAX) return ERROR_OVERFLOW;
  }
  return static_cast<int>(total);
}

int edit_data_exchange::get_select_byte_count() {
  switch (select_mode) {
    case 1:
      return select_count > 0 ? get_select_linear_byte_count(0) : 0;
    case 2: {
      if (select_count <= 0) return 0;
      const edx_select_s& e = selection[0];
      const int64_t bytes = int64_t{e.end_column - e.start_column + 1} * (e.end_line - e.start_line + 1);
      return bytes > INT_MAX ? ERROR_OVERFLOW : static_cast<int>(bytes);
    }
    case 3: {
      int64_t total = 0;
      for (int i = 0; i < select_count; ++i) {
        const int r = get_select_linear_byte_count(i);
        if (r < 0) return r;
        // Each entry adds one more byte on top of its lines: entries of 18 and 6 give 19 + 7 = 26.
        // An error in one entry ends the whole count.
        total += int64_t{r} + 1;
        if (total > INT_MAX) return ERROR_OVERFLOW;
      }
      return static_cast<int>(total);
    }
    default:
      return misuse("get_select_byte_count", 1, ERROR_CONDITION);
  }
}

int edit_data_exchange::select_native_to_realized() {
  if (!document || !document->is_tabbed() || select_mode == 2) return 0;
  return document->convert_select_columns(selection, select_count, false, true);
}

// A negative or too large count means the whole selection, so the conversion is never given more
// than select_count entries. With 3 selected, -1 and 9 both become 3, while 2 converts the first
// two.
int edit_data_exchange::select_realized_to_native(int count) {
  if (!document || !document->is_tabbed() || select_mode == 2) return 0;
  if (count < 0 || count > select_count) count = select_count;
  return document->convert_select_columns(selection, count, true, true);
}

int edit_data_exchange::edit_lock_query() { return mb::ok_cancel(nullptr, 7044); }
