// The view's table map: rows, cells and columns of one HTML table found by
// source position through html_table_map, for the table selections.
#include "FrameWork/PageControl/view/pc_table_map.h"

#include <algorithm>
#include <memory>

#include "FrameWork/SGML/structure/html_table_map.h"
#include "FrameWork/SGML/structure/table_tokens.h"
#include "FrameWork/Support/core/result_codes.h"

// The width list html_table_map reads and writes.
constexpr size_t MAP_WIDTH_SLOTS = 512;

// One map for each object, filled by map(). The look-ups, the width methods and the range lists
// all work on it, so map() has to succeed first; only the static column_cells() builds a map of
// its own.
struct pc_table_map::impl {
  html_table_map map;
};

namespace {

// Both halves pass through uint32_t so that a column of -1 fills the low half alone and cannot
// sign-extend over the row: pack(2, -1) gives 0x00000002FFFFFFFF.
uint64_t pack(int32_t high, int32_t low) {
  return static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32 | static_cast<uint32_t>(low);
}

// The tag's start to the element's end.
edx_select_s entry_range(const map_entry_s& e, bool row) {
  // A negative elem_ey is taken as an element without a known end; the range then stops at the end
  // of the start tag.
  const bool whole = e.elem_ey >= 0;
  return {e.tag_sy, e.tag_sx, whole ? e.elem_ey : e.tag_ey, whole ? e.elem_ex : e.tag_ex,
          pack(e.y, row ? -1 : e.x)};
}

// Entries flagged as closing tags are turned away, so a cell's end tag adds no second range.
bool is_cell(const map_entry_s& e) {
  return !(e.flags & ME_TYPE_CLOSE_FLAG) && (e.token == tmap::HT_TD || e.token == tmap::HT_TH);
}
bool is_row(const map_entry_s& e) { return !(e.flags & ME_TYPE_CLOSE_FLAG) && e.token == tmap::HT_TR; }

}  // namespace

pc_table_map::pc_table_map() : impl_(new impl) {}
pc_table_map::~pc_table_map() { delete impl_; }

void pc_table_map_deleter::operator()(pc_table_map* map) const { delete map; }

int pc_table_map::map(mapped_data* document, int x, int y) {
  impl_->map.set_mapped_data(document);
  return impl_->map.map_table(x, y, 0);
}

int pc_table_map::find_row(int x, int y, pc_table_entry_s* out) {
  int index = -1;
  const int result = impl_->map.find_map_row_by_file_position(x, y, &index);
  // The entry is asked for only after a successful search. A failed search and a null entry both
  // end in ERROR_EOD, and out is then left untouched.
  const map_entry_s* e = result < 0 ? nullptr : impl_->map.entry(index);
  if (e == nullptr) return ERROR_EOD;
  *out = {e->y, -1, entry_range(*e, true)};
  return 0;
}

int pc_table_map::find_cell(int x, int y, pc_table_entry_s* out) {
  int index = -1;
  const int result = impl_->map.find_map_cell_by_file_position(x, y, &index);
  const map_entry_s* e = result < 0 ? nullptr : impl_->map.entry(index);
  if (e == nullptr) return ERROR_EOD;
  *out = {e->y, e->x, entry_range(*e, false)};
  return 0;
}

int pc_table_map::table_start(int32_t* x, int32_t* y) {
  const map_entry_s* e = impl_->map.entry(impl_->map.find_table_start());
  if (e == nullptr) return ERROR_EOD;
  *x = e->tag_sx;
  *y = e->tag_sy;
  return 0;
}

std::vector<edx_select_s> pc_table_map::rows_between(int a, int b) {
  std::vector<edx_select_s> out;
  // The two rows may come in either order and both ends count: rows_between(4, 2) gives rows 2, 3
  // and 4, in the order of the map's entries.
  const int low = std::min(a, b), high = std::max(a, b);
  for (int i = 0; i < impl_->map.entry_count(); ++i) {
    const map_entry_s& e = *impl_->map.entry(i);
    if (is_row(e) && e.y >= low && e.y <= high) out.push_back(entry_range(e, true));
  }
  return out;
}

std::vector<edx_select_s> pc_table_map::cells_between(int row_a, int column_a, int row_b, int column_b) {
  std::vector<edx_select_s> out;
  // Any two opposite corners will do: (3, 1) and (1, 2) select rows 1 to 3 and columns 1 to 2.
  const int top = std::min(row_a, row_b), bottom = std::max(row_a, row_b);
  const int left = std::min(column_a, column_b), right = std::max(column_a, column_b);
  for (int i = 0; i < impl_->map.entry_count(); ++i) {
    const map_entry_s& e = *impl_->map.entry(i);
    if (is_cell(e) && e.y >= top && e.y <= bottom && e.x >= left && e.x <= right) out.push_back(entry_range(e, false));
  }
  return out;
}

int pc_table_map::column_cells(mapped_data* document, int x, int y, std::vector<edx_select_s>* out) {
  // A separate map, so a table already mapped by some pc_table_map object stays as it is.
  auto map = std::make_unique<html_table_map>();
  map->set_mapped_data(document);
  table_context_s context[MAP_CONTEXT_RECORDS]{};
  int result = map->get_context(x, y, context);
  if (result < 0) return result;
  // The context supplies the start of the table around the position, which map_table() needs, and
  // in c_pos the column to collect.
  if ((result = map->map_table(context[0].t_sx, context[0].t_sy, 0)) < 0) return result;
  if (context[0].c_pos < 0) return ERROR_CANCEL;
  // One slot more than there are entries keeps the buffer non-empty even for an empty map.
  std::vector<int> cells(static_cast<size_t>(map->entry_count()) + 1, -1);
  const int count = map->get_cells_within_column(context[0].c_pos, 1, cells.data(), static_cast<int>(cells.size()));
  if (count < 0) return count;
  // Cleared only once every failure has returned, so the caller's list survives an error.
  out->clear();
  for (int i = 0; i < count; ++i) {
    const map_entry_s* e = map->entry(cells[static_cast<size_t>(i)]);
    if (e != nullptr) out->push_back(entry_range(*e, false));
  }
  return 0;
}

int pc_table_map::column_widths(std::vector<uint32_t>* out) {
  // The map gets a bare pointer without a length, so the buffer must have the full MAP_WIDTH_SLOTS
  // values. On success out therefore holds 512 values, not one for each column.
  std::vector<uint32_t> widths(MAP_WIDTH_SLOTS, 0);
  const int result = impl_->map.column_widths_to_pvalue(widths.data());
  if (result < 0) return result;
  *out = std::move(widths);
  return 0;
}

int pc_table_map::write_column_widths(const std::vector<uint32_t>& given) {
  std::vector<uint32_t> widths(MAP_WIDTH_SLOTS, 0);
  // A short list leaves the remaining slots 0 and a long one is cut: of 600 values the last 88 are
  // dropped.
  std::copy_n(given.begin(), std::min(given.size(), widths.size()), widths.begin());
  int result = impl_->map.value_list_to_column_widths(widths.data());
  if (result < 0) return result;
  // The order matters: the values go into the map, a row is adjusted to carry them, and only then
  // is the table written.
  if (impl_->map.adjust_width_row() < 0) return ERROR_SOFT;
  return impl_->map.map_write_table(0, 0);
}
