// Column conversions over regions and selections (native byte columns and
// realized columns with tabs expanded), segments given in realized columns,
// and byte positions of characters in the file that holds them.
#include <cstring>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/work_buffers.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

// One line read and tab-expanded with fill bytes, kept for the next
// conversion on the same line.
struct expanded_line {
  text_buffer buffer;
  int line = -1;

  int load(mapped_data* md, int wanted, const char* overflow_label, int overflow_step) {
    if (line == wanted) return 0;
    line = -1;
    if (buffer.text == nullptr) return ERROR_MEMORY;
    if (const int r = md->read_line(wanted, buffer.text, nullptr, nullptr); r < 0) return r;
    if (buffer.expand_tabs(static_cast<int>(md->tab_size), 8) < 0) {
      if (!(md->state & MD_MAP_SILENT)) mb::internal(overflow_label, overflow_step, -1);
      return ERROR_CONDITION | overflow_step;
    }
    line = wanted;
    return 0;
  }
};

constexpr const char* TO_NATIVE_OVERFLOW = "realized_to_native_position() -- overflow";
constexpr const char* TO_REALIZED_OVERFLOW = "native_to_realized_position() -- overflow";

}  // namespace

bool mapped_data::conversions_refused() const { return (state & MD_STATE_ERROR) || file.is_in_error_state(); }

int mapped_data::realized_to_native_position(edit_area_s* area) {
  if (area == nullptr) return ERROR_PARAMETER;
  if (conversions_refused()) return ERROR_SOFT | 1;
  if (!is_tabbed()) return 0;
  const bool empty = area->start_x == area->end_x && area->start_y == area->end_y;
  expanded_line expanded;
  if (const int r = expanded.load(this, area->start_y, TO_NATIVE_OVERFLOW, 1); r < 0) return r;
  int start = area->start_x;
  realized_to_native_position(expanded.buffer.text, area->start_x, &start);
  // A selection that begins inside a tab's expansion takes the tab.
  const int length = static_cast<int>(std::strlen(expanded.buffer.text));
  if (!empty && area->start_x > 0 && area->start_x < length && expanded.buffer.text[area->start_x] == 8) --start;
  if (const int r = expanded.load(this, area->end_y, TO_NATIVE_OVERFLOW, 2); r < 0) return r;
  int end = area->end_x;
  realized_to_native_position(expanded.buffer.text, area->end_x, &end);
  area->start_x = start;
  area->end_x = end;
  return 0;
}

// Converts the start column on the start line and the end column on the
// end line of each entry. Strict (the exchange's selection): a line past
// the document ends the pass with ERROR_EOD and errors are returned;
// otherwise an entry that cannot be converted keeps its columns.
int mapped_data::convert_select_columns(edx_select_s* entries, int count, bool to_native, bool strict) {
  if (entries == nullptr || count <= 0) return 0;
  if (conversions_refused()) return strict ? ERROR_SOFT | 1 : 0;
  if (!is_tabbed()) return 0;
  const char* label = to_native ? TO_NATIVE_OVERFLOW : TO_REALIZED_OVERFLOW;
  expanded_line expanded;
  for (int i = 0; i < count; ++i) {
    edx_select_s& entry = entries[i];
    if (strict && (entry.start_line >= line_count || entry.end_line >= line_count)) return ERROR_EOD;
    int start = entry.start_column, end = entry.end_column;
    int r = expanded.load(this, entry.start_line, label, 1);
    if (r == 0) {
      if (to_native) realized_to_native_position(expanded.buffer.text, start, &start);
      else native_to_realized_position(expanded.buffer.text, start, &start);
      r = expanded.load(this, entry.end_line, label, to_native ? 2 : 1);
    }
    if (r == 0) {
      if (to_native) realized_to_native_position(expanded.buffer.text, end, &end);
      else native_to_realized_position(expanded.buffer.text, end, &end);
    }
    if (r < 0) {
      if (strict) return r;
      continue;
    }
    entry.start_column = start;
    entry.end_column = end;
  }
  return 0;
}

int mapped_data::realized_to_native_position(edx_select_s* entries, int count) {
  convert_select_columns(entries, count, true, false);
  return 0;
}

int mapped_data::native_to_realized_position(edx_select_s* entries, int count) {
  convert_select_columns(entries, count, false, false);
  return 0;
}

int mapped_data::edit_area_to_segment(const edit_area_s* area, md_segment_s* segment) {
  segment->region = *area;
  return 0;
}

int mapped_data::edit_select_to_segment(const edx_select_s* entry, md_segment_s* segment) {
  segment->region = {entry->start_column, entry->start_line, entry->end_column, entry->end_line};
  return 0;
}

int mapped_data::read_segment_realized_position(md_segment_s* segment) {
  if (const int r = realized_to_native_position(&segment->region); r < 0) return r;
  return read_segment(segment);
}

int mapped_data::write_segment_realized_position(md_segment_s* segment) {
  if (state & MD_STATE_ERROR) return ERROR_SOFT | 1;
  if (const int r = realized_to_native_position(&segment->region); r < 0) return r;
  if (const int r = write_segment(segment); r < 0) return r;
  int realized = segment->end_column_after;
  if (native_to_realized_position(segment->end_line_after, segment->end_column_after, &realized) == 0)
    segment->end_column_after = realized;
  return 0;
}

int mapped_data::get_abs_file_position(int column, int line, uint64_t* result) {
  *result = 0;
  if (line > line_count) return ERROR_EOD;
  if (state & MD_STATE_ERROR) return ERROR_SOFT | 1;
  if (line < 0 || line == line_count) return refuse_line("mapped_data::get_entry", 1);
  const md_data_entry_s& entry = lines[static_cast<size_t>(line)];
  const uint32_t place = entry.length & MD_PLACE_MASK;
  if (place == MD_PLACE_HOLDER) return ERROR_EOD;  // no text stored yet
  // Columns of a wide line count 16-bit units, two bytes each.
  const uint64_t unit = (entry.line_flags & MD_LINE_WIDE) ? 2 : 1;
  *result = entry.text_location + uint64_t(column) * unit;
  return place == MD_PLACE_WORKING ? 1 : 0;
}

int mapped_data::get_abs_file_position(int column, int line, uint32_t* result) {
  uint64_t wide = 0;
  const int r = get_abs_file_position(column, line, &wide);
  *result = static_cast<uint32_t>(wide);
  return r;
}

int mapped_data::get_region_size(int first_line, int last_line, int64_t* result) {
  if (last_line < 0) last_line = line_count - 1;
  int64_t total = 0;
  for (int i = first_line < 0 ? 0 : first_line; i <= last_line && i < line_count; ++i)
    total += (lines[static_cast<size_t>(i)].length & MD_COUNT_MASK) + 1;
  *result = total;
  return 0;
}
