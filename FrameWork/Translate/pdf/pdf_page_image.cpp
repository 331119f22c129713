// The page record: appending entries with their state and clip, text
// rotation, consolidation and the sizes of text runs.
#include "FrameWork/Translate/pdf/pdf_page_image.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/work_buffers.h"
#include "FrameWork/Support/strings/xstring_char_class.h"

namespace {

// Collects what a page draws into growing tables, then orders and joins it so that text can be
// read back run by run. start_page empties the tables; each add method records the clip in force,
// builds an entry just past the counted ones, stores its bytes or points, and counts the entry
// last. consolidate_page then sorts the entries, levels baselines, marks the pieces that continue
// a run and pairs horizontal rules. The run readers rely on that result: a head entry followed
// directly by its marked pieces. Entries refer to their data by offset or index, so sorting them
// leaves the data where it is.
constexpr double NEAR = 1e-6;
// Steps count elements, not bytes: 500 entries of 2184 bytes make about 1.1 MB at a time.
constexpr int ENTRY_STEP = 500;
constexpr int CLIP_STEP = 100;
constexpr int DATA_START = 4096;

bool near(double a, double b) { return std::fabs(a - b) <= NEAR; }

// Room for `count` more elements: the table is made with `first` elements,
// then grown by `step` (at least by what is needed). New elements are zero.
int make_room(mem_object& table, int element_size, const char* id, int count, int first, int step) {
  // The first allocation already covers the request, since it takes the larger of first and count.
  // With first at least 1, a count of zero still gives an allocated table.
  if (!table.is_allocated()) {
    table.acd.flags |= MEM_SILENT;
    if (const int result = table.alloc(element_size, id, "PDFPI", std::max(first, count)); result < 0) return result;
  }
  mem_acd_s& acd = table.acd;
  if (int64_t(acd.used) + count > acd.allocated) {
    // The sum is tested in 64 bits, so that the int sum used for the growth below cannot overflow.
    if (int64_t(acd.used) + count > INT32_MAX / 2) return ERROR_MEMORY;
    const int grow = std::max(step, acd.used + count - acd.allocated);
    if (const int result = table.realloc(grow); result < 0) return result;
  }
  // Clearing is needed even without growth: start_page resets only the used count, so the space
  // may still hold the previous page's elements. The used count itself is left to the caller.
  std::memset(static_cast<char*>(acd.pointer) + int64_t(acd.used) * element_size, 0,
              size_t(count) * size_t(element_size));
  return 0;
}

// Copies only the used elements, so the target has no spare room beyond them. A source that was
// never allocated leaves the target unallocated too, while an allocated but empty one gives a
// table with room for one element.
int copy_table(mem_object& from, mem_object& to, int element_size, const char* id) {
  if (!from.is_allocated()) return 0;
  const int used = from.acd.used;
  if (const int result = make_room(to, element_size, id, std::max(used, 1), std::max(used, 1), 1); result < 0)
    return result;
  if (used > 0) std::memcpy(to.acd.pointer, from.acd.pointer, size_t(used) * size_t(element_size));
  to.acd.used = used;
  return 0;
}

// An entry's box, its two values and where its data lies.
void place_entry(pdf_pi_entry_s* e, double x, double y, double width, double height, double value_6,
                 double value_7, int data_offset, int data_length) {
  e->x = x;
  e->y = y;
  e->width = width;
  e->height = height;
  e->value_6 = value_6;
  e->value_7 = value_7;
  e->data_offset = data_offset;
  e->data_length = data_length;
}

void release(mem_object& table) {
  if (table.is_allocated()) table.release();
}

}  // namespace

pdf_page_image::pdf_page_image() = default;

// The clip source, clip box and region type are not taken over. The copy therefore starts without
// a region, and entries added to it get clip index -1 until set_clipping_source is called on it.
pdf_page_image::pdf_page_image(const pdf_page_image& other)
    : page_box(other.page_box),
      scale(other.scale),
      content_left(other.content_left),
      content_top(other.content_top),
      content_right(other.content_right),
      content_bottom(other.content_bottom),
      text_rotation(other.text_rotation),
      vertical(other.vertical) {
  // copy_table takes its source as non-const but only reads it.
  auto& source = const_cast<pdf_page_image&>(other);
  copy_table(source.entries, entries, sizeof(pdf_pi_entry_s), "ENT");
  copy_table(source.data_area, data_area, 1, "DAT");
  copy_table(source.clips, clips, sizeof(pdf_pi_clip_s), "CLP");
  copy_table(source.path_points, path_points, sizeof(pdf_line_s), "Path");
  copy_table(source.lines, lines, sizeof(pdf_pi_rule_s), "CLI");
  // Clip ids map to indexes and lead shifts are keyed by offsets. Both stay right in the copy
  // because the tables keep their order and the data area its layout.
  clip_lookup = source.clip_lookup;
  lead_shifts = source.lead_shifts;
}

// Frees the five tables of the record. The clipping source is borrowed and stays with its owner.
pdf_page_image::~pdf_page_image() {
  release(entries);
  release(data_area);
  release(clips);
  release(path_points);
  release(lines);
}

int pdf_page_image::start_page(const win::RECT& box, int page_scale) {
  // Memory is kept for the next page and only the used counts return to zero. The vertical setting
  // and the clipping source also carry over.
  for (mem_object* table : {&entries, &data_area, &clips, &path_points, &lines})
    if (table->is_allocated()) table->acd.used = 0;
  // Both lookups must go with the tables: an old clip id would otherwise lead to a record of the
  // previous page, and old offsets would match new text, since data offsets start again at 0.
  clip_lookup.clear();
  lead_shifts.clear();
  page_box = box;
  scale = page_scale;
  text_rotation = -1;
  content_left = content_top = content_right = content_bottom = 0;
  return 0;
}

// Keeps the pointer without copying the path. The path is read later, when an entry arrives with a
// clip id not yet met on the page, so the source must still exist then and hold the path of that
// id.
void pdf_page_image::set_clipping_source(mem_object* clip_path, const win::RECT& box, int type) {
  clipping_source = clip_path;
  clip_box = box;
  region_type = type;
}

int pdf_page_image::append_data(const void* bytes, int count, int* offset) {
  if (count < 0) return ERROR_PARAMETER;
  // The cap on the page's data is checked before any growth, so a refused request leaves the area
  // as it was.
  if (int64_t(data_area.acd.used) + count > PDF_PI_MAX_DATA_BYTES) return ERROR_MEMORY;
  // Growth is by what the request lacks or by count, whichever is larger. The result is handed out
  // as an offset because an address into the area would not survive a move of the table.
  if (const int result = make_room(data_area, 1, "DAT", count, DATA_START, count); result < 0) return result;
  *offset = data_area.acd.used;
  // A null source with a positive count still reserves the bytes, which make_room has set to zero.
  // Clip rules and absent glyph arrays rely on this to keep the layout fixed.
  if (count > 0 && bytes) std::memcpy(static_cast<char*>(data_area.acd.pointer) + *offset, bytes, size_t(count));
  data_area.acd.used += count;
  return 0;
}

int pdf_page_image::add_clipping_data(const pdf_pi_state_s* state, int* clip_index) {
  *clip_index = -1;
  // Without a clip path or a region the entry keeps index -1, and no record is made.
  if (state->gs.clip_length == 0 || region_type == PDF_REGION_NONE) return 0;
  // One record serves all entries with the same clip id, so the path is copied once per id and
  // page. A path changed under an id already seen is not read again.
  if (const auto found = clip_lookup.find(state->gs.clip_id); found != clip_lookup.end()) {
    *clip_index = found->second;
    return 0;
  }
  // The points in force on the clip stack, then their fill rules.
  int points = 0;
  const pdf_line_s* lines_in_force = nullptr;
  const int32_t* rules = nullptr;
  if (clipping_source && clipping_source->is_allocated()) {
    // The length in the state is held within what the clip stack has now, so the copy below cannot
    // read past its end.
    points = std::clamp(state->gs.clip_length, 0, clipping_source->acd.used);
    lines_in_force = static_cast<const pdf_line_s*>(clipping_source->acd.pointer);
    // The fill rules are used only when there is one for each point; otherwise all the rule bytes
    // become 0.
    if (clipping_source->acd.index_arrays[0] && clipping_source->acd.index_used[0] >= points)
      rules = clipping_source->acd.index_arrays[0];
  }
  int offset = 0;
  if (const int result = append_data(lines_in_force, points * int(sizeof(pdf_line_s)), &offset); result < 0)
    return result;
  int rule_offset = 0;
  // Reserves one rule byte per point right after the path. With 3 points of 64 bytes at offset
  // 1000, the rules start at 1192.
  if (const int result = append_data(nullptr, points, &rule_offset); result < 0) return result;
  // The address is taken after both appends, because either may have moved the data area.
  char* rule_bytes = static_cast<char*>(data_area.acd.pointer) + rule_offset;
  for (int n = 0; n < points; n++) rule_bytes[n] = rules ? char(rules[n] & 0xFF) : 0;
  if (const int result = make_room(clips, sizeof(pdf_pi_clip_s), "CLP", 1, CLIP_STEP, CLIP_STEP); result < 0)
    return result;
  // The record is filled in the slot past the last counted one, and counting it is what yields its
  // index.
  pdf_pi_clip_s* record = clip(clips.acd.used);
  record->box = clip_box;
  record->region_type = region_type;
  record->clip_id = state->gs.clip_id;
  record->data_offset = offset;
  record->point_count = points;
  *clip_index = clips.acd.used++;
  clip_lookup[record->clip_id] = *clip_index;
  return 0;
}

// Makes the next entry (not yet counted) with its state and clip index.
int pdf_page_image::new_entry(int kind, const pdf_pi_state_s* state, pdf_pi_entry_s** out) {
  int clip_index = -1;
  // The clip comes first so that its index is known when the state is copied. Its path also enters
  // the data area ahead of the entry's own data.
  if (const int result = add_clipping_data(state, &clip_index); result < 0) return result;
  if (const int result = make_room(entries, sizeof(pdf_pi_entry_s), "ENT", 1, ENTRY_STEP, ENTRY_STEP); result < 0)
    return result;
  pdf_pi_entry_s* e = entry(entries.acd.used);
  e->kind = uint8_t(kind);
  // The whole state is copied, so the caller may change its own afterwards. The clip index given
  // in it is then replaced by the one found here.
  e->state = *state;
  e->state.clip_index = clip_index;
  *out = e;
  return 0;
}

// Keeps one rotation for the page's text: -1 before any text, then 1, 2 or 3 for a quarter, half
// or three-quarter turn given in radians, else 0. A later piece at another angle sets it to 0, and
// 0 is final: text at 1.5708 and then at 0 ends as 0.
void pdf_page_image::note_text_rotation(double angle) {
  const bool at_270 = near(angle, 4.71238898) || near(angle, -1.57079633);
  if (text_rotation == -1) {
    text_rotation = near(angle, 1.57079633) ? 1 : near(angle, 3.14159265) ? 2 : at_270 ? 3 : 0;
    return;
  }
  if ((text_rotation == 1 && !near(angle, 1.57079633)) || (text_rotation == 2 && !near(angle, 3.14159265)) ||
      (text_rotation == 3 && !at_270))
    text_rotation = 0;
}

void pdf_page_image::note_lead_shift(double ems) {
  if (ems == 0 || !std::isfinite(ems) || entry_count() == 0) return;
  // The shift goes to the last entry in the table, which is the one added last only as long as the
  // page has not been sorted. It must therefore be noted right after the text is added and before
  // consolidation.
  const pdf_pi_entry_s& last = *entry(entry_count() - 1);
  if (last.kind != PDF_PI_TEXT) return;
  // Keeps the offsets strictly rising, as the binary search in lead_shift needs. A second shift
  // for the same entry is dropped and the first one stands.
  if (!lead_shifts.empty() && lead_shifts.back().first >= last.data_offset) return;
  lead_shifts.emplace_back(last.data_offset, float(ems));
}

double pdf_page_image::lead_shift(const pdf_pi_entry_s& e) const {
  // An entry carries its data offset with it when sorted, so the shift is still found after
  // consolidation. Only an exact match counts; the next higher offset belongs to another piece.
  const auto at = std::lower_bound(lead_shifts.begin(), lead_shifts.end(), e.data_offset,
                                   [](const std::pair<int32_t, float>& shift, int32_t offset) { return shift.first < offset; });
  return at != lead_shifts.end() && at->first == e.data_offset ? at->second : 0.0;
}

int pdf_page_image::add_text_object(double x, double y, double advance_x, double advance_y, double width,
                                    double height, const char* text, int text_length, int glyph_count,
                                    const uint8_t* clip_bytes, const double* widths, const double* char_widths,
                                    const double* heights, const double* char_heights, const void* glyph_data,
                                    int glyph_data_length, const pdf_pi_state_s* state) {
  if (text_length < 0 || glyph_count < 0 || glyph_data_length < 0) return ERROR_PARAMETER;
  pdf_pi_entry_s* e = nullptr;
  if (const int result = new_entry(PDF_PI_TEXT, state, &e); result < 0) return result;
  // Taken after new_entry, so that undoing a failed append keeps the clip path which a counted
  // clip record may already refer to.
  const int used_before = data_area.is_allocated() ? data_area.acd.used : 0;
  const int doubles = glyph_count * int(sizeof(double));
  const int64_t total = int64_t(text_length) + glyph_count + 4 * int64_t(doubles) + glyph_data_length;
  if (total > INT32_MAX / 2) return ERROR_MEMORY;
  int offset = 0, ignored = 0;
  // The order of these appends is the layout the readers compute: text, one clip byte per glyph,
  // four arrays of doubles, glyph data. With 10 text bytes and 5 glyphs the arrays start at 15,
  // 55, 95 and 135, and the glyph data at 175.
  int result = append_data(text, text_length, &offset);
  if (result >= 0) result = append_data(clip_bytes, glyph_count, &ignored);
  // A null array still takes its full space as zeros, so the parts after it keep their places.
  for (const double* values : {widths, char_widths, heights, char_heights})
    if (result >= 0) result = append_data(values, doubles, &ignored);
  if (result >= 0 && glyph_data) result = append_data(glyph_data, glyph_data_length, &ignored);
  // Nothing has been counted in the entry table yet, so taking back the data bytes is enough to
  // drop the piece.
  if (result < 0) {
    data_area.acd.used = used_before;
    return result;
  }
  e = entry(entries.acd.used);  // the data area does not move entries; the pointer stays valid
  place_entry(e, x, y, width, height, advance_x, advance_y, offset, text_length);
  e->glyph_count = glyph_count;
  e->glyph_data_length = glyph_data ? glyph_data_length : 0;
  // Runs only once the data is stored, so a piece that failed has no influence on the page's
  // rotation.
  note_text_rotation(state->angle);
  entries.acd.used++;
  return 0;
}

int pdf_page_image::add_path_object(int kind, int point_count, const pdf_line_s* points,
                                    const pdf_pi_state_s* state) {
  if (point_count < 0 || (point_count > 0 && !points)) return ERROR_PARAMETER;
  pdf_pi_entry_s* e = nullptr;
  if (const int result = new_entry(kind, state, &e); result < 0) return result;
  if (const int result = make_room(path_points, sizeof(pdf_line_s), "Path", point_count, std::max(point_count, 1),
                                   point_count);
      result < 0)
    return result;
  // For paths the data offset is an index into the point table, not a byte offset into the data
  // area.
  const int first = path_points.acd.used;
  if (point_count > 0) std::memcpy(point(first), points, size_t(point_count) * sizeof(pdf_line_s));
  path_points.acd.used += point_count;
  double left = 0, bottom = 0, right = 0, top = 0;
  // The box spans the end points of the segments; control points of curves do not widen it. The
  // first point sets all four sides, as the starting zeros would otherwise pull the box to the
  // origin.
  for (int n = 0; n < point_count; n++) {
    const pdf_line_s& p = points[n];
    if (n == 0 || p.x < left) left = p.x;
    if (n == 0 || p.x > right) right = p.x;
    if (n == 0 || p.y < bottom) bottom = p.y;
    if (n == 0 || p.y > top) top = p.y;
  }
  double width = right - left, height = top - bottom;
  // A flat path gets the line width as its missing extent. A horizontal stroke from x 10 to 110
  // with line width 0.5 has a box of 100 by 0.5.
  if (std::fabs(width) <= NEAR) width = state->gs.line_width;
  if (std::fabs(height) <= NEAR) height = state->gs.line_width;
  place_entry(e, left, bottom, width, height, width, height, first, point_count);
  entries.acd.used++;
  return 0;
}

int pdf_page_image::add_image_object(int kind, double x, double y, int pixel_width, int pixel_height, double width,
                                     double height, const void* bytes, int data_length, const pdf_pi_state_s* state,
                                     int image_flags, int mask_index) {
  if (data_length < 0) return ERROR_PARAMETER;
  pdf_pi_entry_s* e = nullptr;
  if (const int result = new_entry(kind, state, &e); result < 0) return result;
  int offset = 0;
  if (const int result = append_data(bytes, bytes ? data_length : 0, &offset); result < 0) return result;
  // The mask bit and the index are set together: a negative mask index leaves the bit as
  // image_flags gives it and is stored as -1.
  e->flags = uint8_t(image_flags | (mask_index >= 0 ? PDF_PI_HAS_MASK : 0));
  place_entry(e, x, y, width, height, pixel_width, pixel_height, offset, bytes ? data_length : 0);
  e->glyph_count = mask_index >= 0 ? mask_index : -1;
  entries.acd.used++;
  return 0;
}

int pdf_page_image::add_shade_object(double x, double y, double width, double height, const void* shade,
                                     int shade_length, const pdf_pi_state_s* state) {
  if (shade_length < 0) return ERROR_PARAMETER;
  pdf_pi_entry_s* e = nullptr;
  if (const int result = new_entry(PDF_PI_SHADE, state, &e); result < 0) return result;
  int offset = 0;
  if (const int result = append_data(shade, shade ? shade_length : 0, &offset); result < 0) return result;
  place_entry(e, x, y, width, height, 0, 0, offset, shade ? shade_length : 0);
  entries.acd.used++;
  return 0;
}

// Orders by kind, then from high y to low, then from left to right. Comparisons are exact: a
// tolerance here would not give the consistent order a sort requires, so sort_page handles nearly
// equal baselines afterwards.
int pdf_page_image::sort_entries(const pdf_pi_entry_s* first, const pdf_pi_entry_s* second) {
  if (first->kind != second->kind) return first->kind < second->kind ? -1 : 1;
  if (first->y != second->y) return first->y > second->y ? -1 : 1;
  if (first->x != second->x) return first->x < second->x ? -1 : 1;
  return 0;
}

int pdf_page_image::sort_entries_ia(int first, int second, pdf_page_image* record) {
  return sort_entries(record->entry(first), record->entry(second));
}

// Puts rules of the same width, cap and colour next to each other, then those with the same left
// and right ends, the higher one first. find_rules compares only neighbours and depends on this.
int pdf_page_image::sort_lines(const pdf_pi_rule_s* first, const pdf_pi_rule_s* second) {
  auto order = [](auto a, auto b) { return a < b ? -1 : a > b ? 1 : 0; };
  if (int r = order(first->line_width, second->line_width)) return r;
  if (int r = order(first->line_cap, second->line_cap)) return r;
  if (int r = order(first->stroke_rgb, second->stroke_rgb)) return r;
  if (int r = order(first->left, second->left)) return r;
  if (int r = order(first->right, second->right)) return r;
  if (int r = order(second->bottom, first->bottom)) return r;
  return order(second->top, first->top);
}

// Sorts through an index, so that each entry moves once. Entries of one
// kind whose y lie within NEAR of the highest of them share a baseline and
// stand in x order, however their y differ in the last digits.
void pdf_page_image::sort_page() {
  const int count = entry_count();
  if (count < 2) return;
  std::vector<int> order(static_cast<size_t>(count));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [this](int a, int b) { return sort_entries_ia(a, b, this) < 0; });
  // Second pass for nearly equal baselines. A piece at x 100 with y 700.0000004 sorts before one
  // at x 50 with y 700; both fall in one group here and change places.
  for (size_t first = 0; first < order.size();) {
    const pdf_pi_entry_s* head = entry(order[first]);
    size_t end = first + 1;
    // The distance is measured from the first of the group, not from the neighbour, so a chain of
    // tiny steps cannot stretch a baseline.
    while (end < order.size() && entry(order[end])->kind == head->kind && head->y - entry(order[end])->y <= NEAR)
      end++;
    if (end - first > 1)
      std::stable_sort(order.begin() + std::ptrdiff_t(first), order.begin() + std::ptrdiff_t(end),
                       [this](int a, int b) { return entry(a)->x < entry(b)->x; });
    first = end;
  }
  std::vector<pdf_pi_entry_s> sorted(static_cast<size_t>(count));
  for (int n = 0; n < count; n++) sorted[size_t(n)] = *entry(order[size_t(n)]);
  std::memcpy(entry(0), sorted.data(), sizeof(pdf_pi_entry_s) * size_t(count));
}

int pdf_page_image::find_rules() {
  // Each call starts the rule list anew, so consolidating does not pile up rules.
  if (lines.is_allocated()) lines.acd.used = 0;
  for (int n = 0; n < entry_count(); n++) {
    const pdf_pi_entry_s* e = entry(n);
    // Only strokes without a dash array give rules; filled paths are passed over.
    if (e->kind != PDF_PI_STROKE || e->state.gs.dash_array != -1) continue;
    // Starts at the second point because a segment runs from the point before it. Only a straight
    // line whose two ends have exactly the same y counts as horizontal.
    for (int k = e->data_offset + 1; k < e->data_offset + e->data_length; k++) {
      const pdf_line_s* p = point(k);
      const pdf_line_s* before = point(k - 1);
      if (p->type != PDF_LINE_LINE || p->y != before->y) continue;
      if (const int result = make_room(lines, sizeof(pdf_pi_rule_s), "CLI", 1, 100, 100); result < 0) return result;
      pdf_pi_rule_s* r = rule(lines.acd.used++);
      // The index of the segment's end point is kept so that the pair marks can be written back
      // into the path after the rules are sorted.
      r->point = k;
      r->left = std::min(p->x, before->x);
      r->right = std::max(p->x, before->x);
      r->bottom = r->top = p->y;
      r->line_width = e->state.gs.line_width;
      r->line_cap = e->state.gs.line_cap;
      r->stroke_rgb = e->state.gs.stroke_rgb;
    }
  }
  const int count = rule_count();
  if (count == 0) return 0;
  std::stable_sort(rule(0), rule(0) + count,
                   [](const pdf_pi_rule_s& a, const pdf_pi_rule_s& b) { return sort_lines(&a, &b) < 0; });
  // Neighbours alike in width, cap and colour pair up when their left ends agree and their y lie
  // at most 3.6 apart: 100 and 97 pair, 100 and 96 do not.
  for (int n = 0; n + 1 < count; n++) {
    const pdf_pi_rule_s* a = rule(n);
    const pdf_pi_rule_s* b = rule(n + 1);
    if (a->line_width != b->line_width || a->line_cap != b->line_cap || a->stroke_rgb != b->stroke_rgb) continue;
    if (!double_equals(a->left, b->left, NEAR) || !double_equals(a->bottom, b->bottom, 3.6)) continue;
    point(a->point)->type = PDF_LINE_RULE_FIRST;
    point(b->point)->type = PDF_LINE_RULE_SECOND;
    // Skips the second rule so that each belongs to at most one pair. Of three rules at 100, 98
    // and 96, the first two pair and the third stays single.
    n++;
  }
  return 0;
}

namespace {

// How far a piece may start to the left of where the piece before it ends
// and still continue its run, in ems of that piece: kerning draws letters
// that close together, but text set back over its line (drawn out of
// reading order, or overprinted) is a piece of its own.
constexpr double RUN_OVERLAP_EMS = 0.25;

// Whether `next` starts where `previous` ends or nearly so, not left of its
// start nor back over its glyphs. Its end is that of its glyphs (the advance
// without the TJ number after its last string) or of its box, whichever
// lies further right.
bool meets(const pdf_pi_entry_s* previous, const pdf_pi_entry_s* next) {
  // The size is held in tenths, so 120 means 12 and allows an overlap of 3. The absolute value
  // copes with negative sizes, and the lower bound keeps a size of zero from demanding an exact
  // match.
  const double overlap = std::max(std::fabs(previous->state.size10 / 10.0) * RUN_OVERLAP_EMS, NEAR);
  // With x 100, width 50 and an advance of 52 the end is 152; at size 12 the next piece must then
  // start at 149 or further right.
  const double end = previous->x + std::max(previous->width, previous->value_6);
  return next->x >= previous->x && next->x >= end - overlap;
}

}  // namespace

int pdf_page_image::consolidate_page(int level) {
  // Sorting has to precede the marking of runs: a continuing piece gets a kind of its own, which
  // would sort behind all the heads and tear the runs apart.
  sort_page();
  const int count = entry_count();
  content_left = content_top = content_right = content_bottom = 0;
  // The bounds cover entries of every kind and are taken before baselines move, so they describe
  // the page as drawn.
  for (int n = 0; n < count; n++) {
    const pdf_pi_entry_s* e = entry(n);
    if (n == 0 || e->x < content_left) content_left = e->x;
    if (n == 0 || e->x + e->width > content_right) content_right = e->x + e->width;
    if (n == 0 || e->y < content_bottom) content_bottom = e->y;
    if (n == 0 || e->y + e->height > content_top) content_top = e->y + e->height;
  }
  // Baselines.
  const double tolerance = level >= 1 && level <= 8 ? level * 0.25 : NEAR;
  bool moved = false;
  for (int n = 1; n < count; n++) {
    pdf_pi_entry_s* earlier = entry(n - 1);
    pdf_pi_entry_s* later = entry(n);
    if (earlier->kind != PDF_PI_TEXT || later->kind != PDF_PI_TEXT || !near(earlier->height, later->height))
      continue;
    // The earlier piece may itself have been moved, so distances count from the levelled baseline
    // and do not add up. At level 1, pieces at 700, 699.8 and 699.6 leave the second at 700 and
    // the third where it is, 0.4 away.
    const double difference = std::fabs(earlier->y - later->y);
    if (difference <= NEAR || difference > tolerance) continue;
    later->unaligned_y = later->y;
    later->y = earlier->y;
    later->flags |= PDF_PI_MOVED;
    moved = true;
  }
  // Pieces moved onto a baseline must now take their place by x among those already there, as runs
  // are built from neighbours only.
  if (moved) sort_page();
  // Runs.
  double gap = NEAR, spread_factor = 0;
  // The gap is the widest space allowed between two pieces of a run; the spread factor limits how
  // far a piece's advance may differ from its width. Level 5 gives 0.1 and 1.25. Levels outside 1
  // to 8 keep both limits at NEAR.
  if (level >= 1 && level <= 3) {
    gap = 0.05;
    spread_factor = level * 0.25;
  } else if (level >= 4 && level <= 7) {
    gap = 0.1;
    spread_factor = 1 + (level - 4) * 0.25;
  } else if (level == 8) {
    gap = 0.2;
    spread_factor = 2;
  }
  for (int n = 0; n + 1 < count;) {
    const pdf_pi_entry_s* start = entry(n);
    // State flags are compared with the head of the run, but position and height with the piece
    // just before.
    const auto joins = [&](const pdf_pi_entry_s* previous, const pdf_pi_entry_s* next) {
      return next->kind == PDF_PI_TEXT && next->state.state_flags == start->state.state_flags &&
             near(next->y, previous->y) && near(next->height, previous->height) && meets(previous, next);
    };
    if (start->kind != PDF_PI_TEXT || !joins(start, entry(n + 1))) {
      n++;
      continue;
    }
    // The factor is scaled by the width scale of the head: at level 2 with a scale of 1, an
    // advance may differ from the width by 0.5.
    const double spread = spread_factor > 0 ? start->state.width_scale * spread_factor : NEAR;
    int next = n + 1;
    // Extends the run piece by piece. It ends at the first piece that does not join, lies beyond
    // the gap, or follows one whose advance is too far from its width; for instance, at level 1 a
    // space of 0.06 breaks it.
    for (; next < count; next++) {
      const pdf_pi_entry_s* previous = entry(next - 1);
      pdf_pi_entry_s* piece = entry(next);
      if (!joins(previous, piece) || piece->x - (previous->x + previous->width) > gap ||
          std::fabs(previous->value_6 - previous->width) > spread)
        break;
      // Only the kind changes; the piece keeps its own data and box. The head stays plain text,
      // which is how readers tell where a run begins.
      piece->kind = PDF_PI_TEXT_RUN;
    }
    // The piece that ended the run is tried next as a head of its own. next is at least n + 1, so
    // the loop moves on even if nothing joined.
    n = next;
  }
  return find_rules();
}

namespace {

// Parts of a text piece's data, in their order in the data area.
enum text_part { PART_TEXT, PART_CLIP, PART_WIDTH, PART_CWIDTH, PART_HEIGHT, PART_CHEIGHT };

// The text characters of the run held by 16-bit codes: two bytes big-endian
// per character, else one.
struct char_reader {
  // The length is in bytes, so an odd last byte of two-byte text is left out of the count. The
  // unsigned casts keep bytes above 127 from turning negative: 0x30 0x42 reads as 0x3042.
  const char* bytes;
  int length;
  bool two_byte;
  int count() const { return two_byte ? length / 2 : length; }
  char16_t at(int n) const {
    if (!two_byte) return char16_t(uint8_t(bytes[n]));
    return char16_t((uint8_t(bytes[2 * n]) << 8) | uint8_t(bytes[2 * n + 1]));
  }
};

// The characters a text unicode buffer holds besides its closing zero.
constexpr int TEXT_ACTUAL_LIMIT = 1048573;

}  // namespace

// Expects a valid index. It returns the index itself when no marked piece follows, so a single
// piece is a run of one.
int pdf_page_image::run_end(int index) {
  int last = index;
  while (last + 1 < entry_count() && entry(last + 1)->kind == PDF_PI_TEXT_RUN) last++;
  return last;
}

int pdf_page_image::copy_run_part(int index, int part, big_buffer& out) {
  if (index < 0 || index >= entry_count() || entry(index)->kind != PDF_PI_TEXT) return ERROR_PARAMETER;
  const int last = run_end(index);
  int64_t total = 0;
  // The first pass only adds up lengths and the second copies, so a run that is too long is
  // refused before the buffer is touched.
  for (int pass = 0; pass < 2; pass++) {
    int64_t at = 0;
    for (int n = index; n <= last; n++) {
      const pdf_pi_entry_s* e = entry(n);
      const int64_t doubles = int64_t(e->glyph_count) * int64_t(sizeof(double));
      int64_t offset = int64_t(e->data_offset) + e->data_length, length = doubles;
      switch (part) {
        case PART_TEXT:
          offset = e->data_offset;
          length = e->data_length;
          break;
        case PART_CLIP: length = e->glyph_count; break;
        // Counts whole arrays past the clip bytes, so the enum must keep the order in which the
        // data was appended. For heights, two arrays are skipped: with 10 text bytes and 5 glyphs
        // that is 10 + 5 + 2 * 40 = 95.
        default: offset += e->glyph_count + (part - PART_WIDTH) * doubles; break;
      }
      if (pass == 1 && length > 0) std::memcpy(out.text + at, data() + offset, size_t(length));
      at += length;
    }
    total = at;
    if (pass == 0 && total + 2 > PDF_PI_RUN_BYTES) return ERROR_OVERFLOW;
  }
  // Two zero bytes close the data for both one-byte and two-byte text. They are not part of the
  // returned length.
  out.text[total] = 0;
  out.text[total + 1] = 0;
  return int(total);
}

int pdf_page_image::get_text_data(int index, big_buffer& out) { return copy_run_part(index, PART_TEXT, out); }
int pdf_page_image::get_clip_data(int index, big_buffer& out) { return copy_run_part(index, PART_CLIP, out); }
// Values are copied as raw bytes, so the result divided by 8 is the number of doubles in the run.
int pdf_page_image::get_width_data(int index, big_buffer& out, int no_swap) {
  return copy_run_part(index, vertical == 1 && !no_swap ? PART_HEIGHT : PART_WIDTH, out);
}
int pdf_page_image::get_cwidth_data(int index, big_buffer& out, int no_swap) {
  return copy_run_part(index, vertical == 1 && !no_swap ? PART_CHEIGHT : PART_CWIDTH, out);
}
int pdf_page_image::get_height_data(int index, big_buffer& out, int no_swap) {
  return copy_run_part(index, vertical == 1 && !no_swap ? PART_WIDTH : PART_HEIGHT, out);
}
int pdf_page_image::get_cheight_data(int index, big_buffer& out, int no_swap) {
  return copy_run_part(index, vertical == 1 && !no_swap ? PART_CWIDTH : PART_CHEIGHT, out);
}

// Covers the one piece and not its run. The address points into the data area, so it must not be
// kept while more data is added or a new page begins.
const char* pdf_page_image::get_glyph_pointer(int index) {
  if (index < 0 || index >= entry_count()) return nullptr;
  const pdf_pi_entry_s* e = entry(index);
  if (e->kind != PDF_PI_TEXT || e->glyph_data_length <= 0) return nullptr;
  return data() + e->data_offset + e->data_length + e->glyph_count + 4 * int64_t(e->glyph_count) * 8;
}

int pdf_page_image::get_text_size(int index, double* width, double* height) {
  if (index < 0 || index >= entry_count() || entry(index)->kind != PDF_PI_TEXT) return ERROR_PARAMETER;
  // A run's width reaches from the head's left edge to the right edge of its last piece, gaps
  // included. The height is 1.2 times the font size of the head: a stored size of 120 gives 14.4.
  const pdf_pi_entry_s* first = entry(index);
  const int last = run_end(index);
  *width = last == index ? first->width : entry(last)->x + entry(last)->width - first->x;
  *height = first->state.size10 / 10.0 * 1.2;
  return 0;
}

int pdf_page_image::get_text_length(int index, int* word_spaces, int* digits, int* brackets, int* periods,
                                    double* average_width, int* leading_space) {
  if (index < 0 || index >= entry_count() || entry(index)->kind != PDF_PI_TEXT) return ERROR_PARAMETER;
  const int last = run_end(index);
  int characters = 0, spaces = 0, digit_count = 0, bracket_count = 0, period_count = 0, glyphs = 0;
  double width_sum = 0;
  bool leading = false;
  for (int n = index; n <= last; n++) {
    const pdf_pi_entry_s* e = entry(n);
    const char_reader text{data() + e->data_offset, e->data_length, (e->state.state_flags & PDF_PI_TWO_BYTE_TEXT) != 0};
    for (int c = 0; c < text.count(); c++) {
      const char16_t ch = text.at(c);
      const bool space = xString::is_word_space(ch);
      // Looks at the first character of the whole run; empty pieces before it leave the count at
      // zero and do not decide the matter.
      if (characters == 0 && c == 0) leading = space;
      spaces += space;
      digit_count += xString::is_digit(ch) ? 1 : 0;
      bracket_count += ch == u'(' || ch == u')';
      period_count += ch == u'.';
    }
    characters += text.count();
    // Skips the text, the clip bytes and one array to reach the character widths, or three arrays
    // to reach the character heights when the record is vertical.
    const double* values = reinterpret_cast<const double*>(data() + e->data_offset + e->data_length +
                                                           e->glyph_count +
                                                           (vertical == 1 ? 3 : 1) * int64_t(e->glyph_count) * 8);
    for (int g = 0; g < e->glyph_count; g++) {
      double value = 0;
      // The arrays follow text of arbitrary length and need not be aligned for doubles, so each
      // value is copied out instead of being read in place.
      std::memcpy(&value, values + g, sizeof(value));
      width_sum += value;
    }
    glyphs += e->glyph_count;
  }
  if (word_spaces) *word_spaces = spaces;
  if (digits) *digits = digit_count;
  if (brackets) *brackets = bracket_count;
  if (periods) *periods = period_count;
  // The average is per glyph, not per character, since the two counts can differ; a run without
  // glyphs gives 0.
  if (average_width) *average_width = glyphs > 0 ? width_sum / glyphs : 0;
  if (leading_space) *leading_space = leading ? 1 : 0;
  return characters;
}

// Answers 1 when the run has nothing but word spaces, which includes a run without characters.
// Entries of other kinds give an error code and not 0, so the result is more than a yes or no.
int pdf_page_image::is_text_wordspace(int index) {
  if (index < 0 || index >= entry_count() || entry(index)->kind != PDF_PI_TEXT) return ERROR_PARAMETER;
  int spaces = 0;
  const int characters = get_text_length(index, &spaces, nullptr, nullptr, nullptr, nullptr, nullptr);
  return spaces == characters ? 1 : 0;
}

int pdf_page_image::get_text_actual(int index, text_unicode& out) {
  out.text[0] = 0;
  if (index < 0 || index >= entry_count() || entry(index)->kind != PDF_PI_TEXT) return 0;
  const int last = run_end(index);
  int written = 0;
  for (int n = index; n <= last; n++) {
    const pdf_pi_entry_s* e = entry(n);
    const char_reader text{data() + e->data_offset, e->data_length, (e->state.state_flags & PDF_PI_TWO_BYTE_TEXT) != 0};
    // Checked before each piece is written, so the closing zero has room. A run that is too long
    // leaves an empty text, not a shortened one.
    if (written + text.count() > TEXT_ACTUAL_LIMIT) {
      out.text[0] = 0;
      return ERROR_EOD;
    }
    for (int c = 0; c < text.count(); c++) {
      const char16_t ch = text.at(c);
      // Control codes become spaces, among them 0, which would otherwise end the text early for
      // its reader.
      out.text[written++] = ch <= 32 ? u' ' : ch;
    }
  }
  out.text[written] = 0;
  return written;
}

// Needs a tolerance of zero or more; a negative one makes it false for every pair.
bool pdf_page_image::double_equals(double a, double b, double t) { return a - b >= -t && a - b <= t; }
// Taking the wider of the two bounds makes the sign of the tolerance irrelevant here and in the
// three below. The tolerance favours a yes, so near values pass both ways: with 0.1, 5.05 is both
// less and greater than 5.
bool pdf_page_image::double_lesseq(double a, double b, double t) { return a <= std::max(b + t, b - t); }
bool pdf_page_image::double_less(double a, double b, double t) { return a < std::max(b + t, b - t); }
bool pdf_page_image::double_greatereq(double a, double b, double t) { return a >= std::min(b + t, b - t); }
bool pdf_page_image::double_greater(double a, double b, double t) { return a > std::min(b + t, b - t); }
