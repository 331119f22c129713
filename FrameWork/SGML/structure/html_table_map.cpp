// The table map's life, binding, pools, property records, error report and
// the nesting context of a position; the mapping pass itself is in
// html_table_map_mapping.cpp.
#include "FrameWork/SGML/structure/html_table_map.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "FrameWork/Dialog/controls/result_list.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/html/html_file_scan.h"
#include "FrameWork/SGML/structure/html_table_map_tag_scan.h"
#include "FrameWork/SGML/structure/structure_detail.h"
#include "FrameWork/SGML/structure/table_tokens.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/trace_log.h"
#include "FrameWork/Support/documents/mapped_data.h"

using namespace tmap;

namespace {

struct error_text_s {
  uint32_t bit;
  const char* text;
};
constexpr error_text_s error_texts[] = {
    {MAP_ERROR_ROW_NEST, "Row Nesting Error"},
    {MAP_ERROR_TABLE_CLOSE, "Failure to Close Table"},
    {MAP_ERROR_IN_CELL, "Error in a Cell Parameters"},
    {MAP_ERROR_IN_ROW, "Error(s) in a Row Parameters"},
    {MAP_ERROR_IN_COL, "Error in <COL> Groups"},
    {MAP_ERROR_PCDATA_CONTEXT, "PCDATA (text) Out of Context"},
    {MAP_ERROR_ELEMENT_CONTEXT, "Element Out of Context"},
    {MAP_ERROR_ROW_SPAN_OUTSIDE, "One or More Row Spans Out of Table Boundary"},
};

// The first live slot of each token a reader asks for, found in one walk
// over the record's slots, as a look-up by token finds it: `which` gives a
// token's place in `at`, or -1 for one not asked for.
template <size_t N, class Which>
void first_live_slots(const sgml_data_s* record, int (&at)[N], Which which) {
  std::fill(std::begin(at), std::end(at), -1);
  for (int i = 0; i < record->parameter_count; ++i) {
    const sgml_parameter_s& slot = record->parameters[i];
    if (!slot.token || (slot.flags & SGML_PARAM_DELETED)) continue;
    const int place = which(slot.token);
    if (place >= 0 && at[place] < 0) at[place] = i;
  }
}

}  // namespace

// A command maps its table afresh, and memory the previous command faulted
// in costs nothing to touch again. Every buffer is handed over empty (its
// capacity kept), so a map reads nothing of the map before it; the element
// pool keeps its length as room (a map reads only the copies below its own
// element_pool_used, as when one map maps again), so that room is not
// cleared again for every map.
// ---- The entry list ----

void map_entry_list::reserve(size_t wanted) {
  if (wanted <= room) return;
  if (wanted > SIZE_MAX / sizeof(map_entry_s)) throw std::bad_alloc();
  auto* grown = static_cast<map_entry_s*>(::operator new(wanted * sizeof(map_entry_s)));
  if (count > 0) std::memcpy(static_cast<void*>(grown), items, count * sizeof(map_entry_s));
  release();
  items = grown;
  room = wanted;
}

void map_entry_list::release() {
  ::operator delete(items);
  items = nullptr;
  room = 0;
}

map_entry_list::iterator map_entry_list::insert(const_iterator at, size_t n, const map_entry_s& e) {
  const size_t place = static_cast<size_t>(at - items);
  if (n == 0) return items + place;
  // `e` may be one of the entries: it is taken before anything moves.
  const map_entry_s value = e;
  if (count + n > room) reserve(std::max(count + n, room + room / 2 + 8));
  std::memmove(static_cast<void*>(items + place + n), items + place, (count - place) * sizeof(map_entry_s));
  for (size_t i = 0; i < n; ++i) std::memcpy(static_cast<void*>(items + place + i), &value, sizeof value);
  count += n;
  return items + place;
}

map_entry_list::iterator map_entry_list::insert(const_iterator at, const_iterator first, const_iterator last) {
  const size_t place = static_cast<size_t>(at - items);
  const size_t n = static_cast<size_t>(last - first);
  if (n == 0) return items + place;
  // The entries come from another list (one inside this list would move
  // with the growth).
  // (Pointers into unrelated arrays are ordered by std::less, not by <.)
  if (std::greater_equal<const map_entry_s*>{}(first, items) &&
      std::less<const map_entry_s*>{}(first, items + room)) {
    map_entry_list copy;
    copy.assign(first, last);
    return insert(at, copy.begin(), copy.end());
  }
  if (count + n > room) reserve(std::max(count + n, room + room / 2 + 8));
  std::memmove(static_cast<void*>(items + place + n), items + place, (count - place) * sizeof(map_entry_s));
  std::memcpy(static_cast<void*>(items + place), first, n * sizeof(map_entry_s));
  count += n;
  return items + place;
}

void map_entry_list::assign(const_iterator first, const_iterator last) {
  const size_t n = static_cast<size_t>(last - first);
  count = 0;
  reserve(n);
  if (n > 0) std::memcpy(static_cast<void*>(items), first, n * sizeof(map_entry_s));
  count = n;
}

size_t html_table_map::kept_buffers_s::capacity() const {
  return (entries.capacity() + spare_entries.capacity()) * sizeof(map_entry_s) +
         columns.capacity() * sizeof(table_cell_s) + column_key.capacity() * sizeof(int) + element_pool.capacity() +
         strings.capacity();
}

void html_table_map::kept_buffers_s::swap(kept_buffers_s& other) noexcept {
  entries.swap(other.entries);
  spare_entries.swap(other.spare_entries);
  columns.swap(other.columns);
  column_key.swap(other.column_key);
  element_pool.swap(other.element_pool);
  strings.swap(other.strings);
}

size_t html_table_map::kept_buffer_bytes() {
  return thread_kept_room<kept_buffers_s, kept_buffers_tag>::kept_capacity();
}

void html_table_map::release_kept_buffers() { thread_kept_room<kept_buffers_s, kept_buffers_tag>::let_go(); }

void html_table_map::take_kept_buffers() {
  swap_buffers(kept_room.room());
  entries.clear();
  spare_entries.clear();
  columns.clear();
  column_key.clear();
  strings.clear();
  element_pool_used = 1;
}

// What the map leaves goes back to the kept room; the holder lets it go
// when it passes 64 MiB.
void html_table_map::keep_buffers() { swap_buffers(kept_room.room()); }

void html_table_map::swap_buffers(kept_buffers_s& kept) {
  entries.swap(kept.entries);
  spare_entries.swap(kept.spare_entries);
  columns.swap(kept.columns);
  column_key.swap(kept.column_key);
  element_pool.swap(kept.element_pool);
  strings.swap(kept.strings);
}

html_table_map::html_table_map() {
  take_kept_buffers();
  table_props.initialize();
  int indent = sgml_code::get_preferred_code_indent();
  if (indent <= 0 && sgml_code::get_preferred_code_width() <= 0) {
    sgml_code::set_preferred_code_width(132);
    sgml_code::set_preferred_code_indent(2);
    indent = 2;
  }
  code_indent = indent < 0 ? 2 : indent;
  cell_indent = code_indent * 2;
}

html_table_map::~html_table_map() { keep_buffers(); }

tmap::reads_in_place::reads_in_place(sgml_parse* parse)
    : held(parse), was_on((parse->get_parser_flags() & SPF_READ_IN_PLACE) != 0) {
  if (!was_on) held->set_read_in_place(1);
}

tmap::reads_in_place::~reads_in_place() {
  if (!was_on) held->set_read_in_place(0);
}

// ---- Binding and options ----

int html_table_map::set_mapped_data(mapped_data* target) {
  document = target;
  if (!target) return ERROR_PARAMETER;
  return access.setup(target, -1, -1, -1, -1);
}

int html_table_map::set_caret(int x, int y) {
  caret_x = x;
  caret_y = y;
  return 0;
}

int html_table_map::set_css_palette(css* palette) {
  css_palette = palette;
  return 0;
}

int html_table_map::map_set_large_map() {
  map_mode |= 1;
  return 0;
}

int html_table_map::set_progress(progress* object) {
  progress_object = object;
  return 0;
}

// ---- Error report ----

int html_table_map::get_error_text(uint32_t flags, char* out, int size) {
  if (!out || size <= 0) return ERROR_PARAMETER;
  out[0] = 0;
  int used = 0;
  for (const error_text_s& e : error_texts) {
    if (!(flags & e.bit)) continue;
    const int length = static_cast<int>(std::strlen(e.text));
    if (used + length + 2 > size) return ERROR_OVERFLOW;
    std::memcpy(out + used, e.text, static_cast<size_t>(length));
    used += length;
    out[used++] = '\r';
    out[used] = 0;
  }
  return used;
}

// The error texts, one more carriage return and the caller's trailer, in a
// result list; its answer (0 for OK) is the result.
int html_table_map::report_errors(const char* caption, const char* trailer) {
  if (err_flags == 0) return 0;
  char text[1024];
  if (const int rc = get_error_text(err_flags, text, sizeof text); rc < 0) return rc;
  std::string lines = text;
  lines += '\r';
  if (trailer) lines += trailer;
  return result_list::display_list(lines.c_str(), caption && *caption ? caption : "Table Map Errors");
}

// ---- Element pool ----

int html_table_map::map_element_pool_realloc(int size) {
  if (size < 0) return ERROR_PARAMETER;
  const size_t want = element_pool_used + static_cast<size_t>(size) + 8;
  if (want <= element_pool.size()) return 0;
  const size_t step = (map_mode & 1) ? 0x20000 : 0x8000;
  size_t grown = element_pool.size() + step;
  if (grown < want) grown = want + step;
  try {
    element_pool.resize(grown);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  return 0;
}

int html_table_map::map_element_pool_realloc(sgml_element* element) {
  if (!element) element = &access.element;
  sgml_data::init_pointers(&element->data);
  return map_element_pool_realloc(sgml_data::get_required_size(&element->data));
}

int html_table_map::map_set_element(int* offset, sgml_element* element) {
  if (!element) element = &access.element;
  sgml_data_s* record = &element->data;
  sgml_data::init_pointers(record);
  const int bytes = sgml_data::get_required_size(record);
  // Copies stand on 8-byte boundaries so their pointer fields stay aligned.
  const size_t at = (element_pool_used + 7) & ~size_t{7};
  element_pool_used = at;
  if (const int rc = map_element_pool_realloc(bytes); rc < 0) return rc;
  auto* copy = reinterpret_cast<sgml_data_s*>(element_pool.data() + at);
  if (access.element.sgml_data_copy(record, copy, 0) < 0) return ERROR_PARAMETER;
  element_pool_used = at + static_cast<size_t>(bytes);
  if (offset) *offset = static_cast<int>(at);
  return 0;
}

sgml_data_s* html_table_map::element_copy(int offset) {
  if (offset <= 0 || static_cast<size_t>(offset) + 64 > element_pool_used) return nullptr;
  auto* copy = reinterpret_cast<sgml_data_s*>(element_pool.data() + offset);
  sgml_data::init_pointers(copy);
  return copy;
}

int html_table_map::map_get_element(int index, sgml_element* element) {
  map_entry_s* e = entry(index);
  if (!e || !element) return ERROR_PARAMETER;
  return map_get_element(*e, element);
}

int html_table_map::map_get_element(const map_entry_s& entry, sgml_element* element) {
  if (!element) return ERROR_PARAMETER;
  const map_entry_s* e = &entry;
  element->clear_element(e->token);
  sgml_data_s* copy = (e->flags & (ME_NEW | ME_REPLACE)) ? nullptr : element_copy(e->d_offset);
  if (!copy) return ERROR_EOD;
  const int rc = element->sgml_data_copy(copy, &element->data, 1);
  return rc < 0 ? rc : 0;
}

// ---- String pool ----

int html_table_map::add_string_to_pool(const char* text, int length, int32_t* out) {
  if (length < 0) length = text ? static_cast<int>(std::strlen(text)) : 0;
  try {
    if (strings.capacity() < strings.size() + static_cast<size_t>(length) + 1)
      strings.reserve(std::max(strings.size() * 2, strings.size() + static_cast<size_t>(length) + 8192));
    if (!out) return 0;
    const size_t at = strings.size();
    strings.insert(strings.end(), text, text + length);
    strings.push_back(0);
    *out = static_cast<int32_t>(at);
  } catch (const std::bad_alloc&) {
    mb::internal("html_table_map::add_string_to_pool", 1, -1);
    return ERROR_CONDITION;
  }
  return 0;
}

const char* html_table_map::cell_string(int32_t offset) const {
  if (offset <= 0 || static_cast<size_t>(offset) >= strings.size()) return nullptr;
  return strings.data() + offset;
}

// ---- Properties ----

int html_table_map::table_cell_to_props(sgml_element* element, table_cell_s* cell) {
  if (!element || !cell) return ERROR_PARAMETER;
  sgml_data_s* record = &element->data;
  sgml_data::init_pointers(record);
  if (const int rc = add_string_to_pool(nullptr, sgml_data::get_required_size(record), nullptr); rc < 0) return rc;
  // One walk finds the slot of each property read: the first live slot of
  // its token, as a look-up by token finds it.
  enum {
    at_abbr, at_axis, at_background, at_class, at_colspan, at_headers, at_id,
    at_rowspan, at_scope, at_text_align, at_title, at_valign, at_width, at_count
  };
  int at[at_count];
  first_live_slots(record, at, [](uint32_t token) -> int {
    switch (token) {
      case HA_ABBR: return at_abbr;
      case HA_AXIS: return at_axis;
      case HP_BACKGROUND_COLOR: return at_background;
      case HA_CLASS: return at_class;
      case HA_COLSPAN: return at_colspan;
      case HA_HEADERS: return at_headers;
      case HA_ID: return at_id;
      case HA_ROWSPAN: return at_rowspan;
      case HA_SCOPE: return at_scope;
      case HP_TEXT_ALIGN: return at_text_align;
      case HA_TITLE: return at_title;
      case HP_VERTICAL_ALIGN: return at_valign;
      case HP_WIDTH: return at_width;
      default: return -1;
    }
  });
  char text[1024];
  auto read_text = [&](int which, uint32_t token, int32_t* field) -> int {
    *field = 0;
    if (at[which] < 0) return 0;
    text[0] = 0;
    if (element->pv_to_string(record, record->parameters[at[which]].value, text, sizeof text, token) < 0) return 0;
    return add_string_to_pool(text, -1, field);
  };
  auto read_word = [&](int which, uint32_t* field) {
    uint32_t word = at[which] < 0 ? PV_DEFAULT : uint32_t{record->parameters[at[which]].value};
    if ((word & PV_CLASS_MASK) == PT_ERROR && word < 0xFFFFFFF0u) word |= 0x3FFFFFu;
    *field = word;
  };
  int rc = 0;
  if ((rc = read_text(at_abbr, HA_ABBR, &cell->abbr)) < 0) return rc;
  if ((rc = read_text(at_axis, HA_AXIS, &cell->axis)) < 0) return rc;
  if ((rc = read_text(at_background, HP_BACKGROUND_COLOR, &cell->background_color)) < 0) return rc;
  if ((rc = read_text(at_class, HA_CLASS, &cell->class_name)) < 0) return rc;
  read_word(at_colspan, &cell->colspan);
  if ((rc = read_text(at_headers, HA_HEADERS, &cell->headers)) < 0) return rc;
  if ((rc = read_text(at_id, HA_ID, &cell->id)) < 0) return rc;
  read_word(at_rowspan, &cell->rowspan);
  read_word(at_scope, &cell->scope);
  read_word(at_text_align, &cell->text_align);
  if ((rc = read_text(at_title, HA_TITLE, &cell->title)) < 0) return rc;
  read_word(at_valign, &cell->vertical_align);
  read_word(at_width, &cell->width);
  return 0;
}

int html_table_map::merge_cell_props(table_cell_s* column, table_cell_s* cell, int flags) {
  if (!column || !cell) return ERROR_PARAMETER;
  if (const int rc = add_string_to_pool(nullptr, 256, nullptr); rc < 0) return rc;
  auto text_of = [this](int32_t offset) {
    const char* t = cell_string(offset);
    return t ? t : "(default)";
  };
  auto merge_text = [&](int32_t* into, int32_t from) -> int {
    // One text (or none on both sides) is the same text.
    if (*into == from) return 0;
    const char* have = text_of(*into);
    if (std::strcmp(have, "(mixed)") == 0 || equal_no_case(have, text_of(from))) return 0;
    return add_string_to_pool("(mixed)", -1, into);
  };
  if (const int rc = merge_text(&column->background_color, cell->background_color); rc < 0) return rc;
  if (const int rc = merge_text(&column->class_name, cell->class_name); rc < 0) return rc;
  if (column->text_align != cell->text_align) column->text_align = PV_MIXED;
  if (column->vertical_align != cell->vertical_align) column->vertical_align = PV_MIXED;
  if (column->width == PV_DEFAULT)
    column->width = cell->width;
  else if (!(flags & MAP_MT_KEEP_FIRST_WIDTH) && cell->width != PV_DEFAULT && column->width != cell->width)
    column->width = PV_MIXED;
  return 0;
}

int html_table_map::get_element_css_content_is_border_heavy(uint32_t width) {
  const uint32_t kind = width & PV_CLASS_MASK;
  if (width == PV_DEFAULT) return 1;
  if (kind == PT_KEYWORD) {
    const uint32_t ordinal = width & 0xFFFF;
    return ordinal == KW_WIDTH_MEDIUM || ordinal == KW_WIDTH_THICK;
  }
  if (kind == PT_PT) return (width & 0x03FFFFFFu) >= 250;
  if (kind == PT_PX) return (width & 0x03FFFFFFu) >= 300;
  return 1;
}

int html_table_map::get_element_css_content_flags(uint32_t* flags, uint32_t* sf_flags) {
  sgml_data_s* record = &access.element.data;
  sgml_data::init_pointers(record);
  // The first live slot of each property read, found in one walk.
  enum { at_top, at_top_width, at_bottom, at_bottom_width, at_left, at_right, at_color, at_image, at_count };
  int at[at_count];
  first_live_slots(record, at, [](uint32_t token) -> int {
    switch (token) {
      case HP_BORDER_TOP_STYLE: return at_top;
      case HP_BORDER_TOP_WIDTH: return at_top_width;
      case HP_BORDER_BOTTOM_STYLE: return at_bottom;
      case HP_BORDER_BOTTOM_WIDTH: return at_bottom_width;
      case HP_BORDER_LEFT_STYLE: return at_left;
      case HP_BORDER_RIGHT_STYLE: return at_right;
      case HP_BACKGROUND_COLOR: return at_color;
      case HP_BACKGROUND_IMAGE: return at_image;
      default: return -1;
    }
  });
  const auto word_at = [&](int which) { return at[which] < 0 ? PV_DEFAULT : uint32_t{record->parameters[at[which]].value}; };
  uint32_t f = 0, sf = 0;
  auto side = [&](int style_at, int width_at, uint32_t single, uint32_t doubled, uint32_t heavy) {
    const uint32_t style = word_at(style_at);
    if (at[style_at] < 0 || (style & PV_CLASS_MASK) != PT_KEYWORD) return;
    f |= ME_DCC_H_BORDERS;
    const uint32_t width = word_at(width_at);
    const uint32_t ordinal = style & 0xFFFF;
    if (ordinal == KW_BORDER_SOLID)
      sf |= get_element_css_content_is_border_heavy(width) ? heavy : single;
    else if (ordinal == KW_BORDER_DOUBLE)
      sf |= doubled;
  };
  side(at_top, at_top_width, ME_SF_TOP_BORDER_SINGLE, ME_SF_TOP_BORDER_DOUBLE, ME_SF_TOP_BORDER_HEAVY);
  side(at_bottom, at_bottom_width, ME_SF_BOTTOM_BORDER_SINGLE, ME_SF_BOTTOM_BORDER_DOUBLE, ME_SF_BOTTOM_BORDER_HEAVY);
  if (at[at_left] >= 0 || at[at_right] >= 0) f |= ME_DCC_V_BORDERS;
  if (at[at_color] >= 0 || at[at_image] >= 0) f |= ME_DCC_BACKGROUND;
  if (flags) *flags |= f;
  if (sf_flags) *sf_flags |= sf;
  return 0;
}

// ---- Nesting context ----

namespace {

void clear_context_record(table_context_s* r) {
  std::memset(r, 0, sizeof *r);
  r->t_sx = r->t_sy = r->t_ex = r->t_ey = -1;
  r->g_sx = r->g_sy = r->r_sx = r->r_sy = r->c_sx = r->c_sy = -1;
  r->lr_sx = r->lr_sy = r->lc_sx = r->lc_sy = -1;
  r->r_no = r->c_no = r->c_pos = r->c_span = -1;
}

// The scan's answer kept when it cannot be trusted to equal a scan from the
// document's start.
constexpr int context_not_shown = 0x7FFFFFFF;

}  // namespace

int html_table_map::get_context(int x, int y, table_context_s* out) {
  if (!document) {
    mb::internal("html_table_map::get_context", 1, -1);
    return ERROR_PARAMETER;
  }
  if (!out) return ERROR_PARAMETER;
  if (y > document->get_total_lines()) return ERROR_PARAMETER;
  // Only the tables open at the position matter, so the scan starts at the
  // outermost one's start tag instead of the document's start (a document
  // written on one line of megabytes is otherwise read whole for each
  // table). Its answer is taken when the scan itself confirms that table
  // and met no end tag it could not match, nor a P start tag whose implied
  // end looked below the table, since either may close an element that was
  // open before the table; otherwise, and when the tags
  // cannot be followed quickly, the scan starts at the document's start.
  int tx = 0, ty = 0;
  const int outer = tmap::outermost_table_by_tags(document, x, y, &tx, &ty);
  if (outer == 0) {
    clear_context_record(out);
    return ERROR_EOD;
  }
  if (outer > 0) {
    const int result = context_from(tx, ty, x, y, out);
    if (result != context_not_shown) return result;
  }
  return get_context_from_start(x, y, out);
}

int html_table_map::get_context_from_start(int x, int y, table_context_s* out) {
  if (!document) {
    mb::internal("html_table_map::get_context_from_start", 1, -1);
    return ERROR_PARAMETER;
  }
  if (!out) return ERROR_PARAMETER;
  return context_from(-1, -1, x, y, out);
}

// The context from a scan of (sx, sy) to (x, y); (-1, -1) scans from the
// document's start. A scan from a table's start tag gives
// context_not_shown unless that table is the outermost one it leaves open,
// every end tag it read matched and no P start tag looked for an open P
// below the table (one open before it would close the table there).
int html_table_map::context_from(int sx, int sy, int x, int y, table_context_s* out) {
  const bool from_table = sx >= 0;
  html_file_scan scan;
  if (const int rc = scan.set_mapped_data(document); rc < 0) return rc;
  // Nothing writes the document during the scan: its lines are read where
  // the document holds them.
  if (sgml_access* access = scan.get_sgml_access()) access->parse.set_read_in_place(1);
  if (const int rc = scan.set_end_point(x, y); rc < 0) return ERROR_PARAMETER;
  if (from_table && scan.set_data_range(sx, sy, x, y) < 0) return context_not_shown;
  if (const int rc = scan.scan_section(); rc < 0 && static_cast<uint32_t>(rc) >= 0xC0000000u)
    return from_table ? context_not_shown : rc;
  if (from_table) {
    if ((scan.get_scan_flags() & HFS_IRREGULAR) || scan.implied_p_end_passed_tables()) return context_not_shown;
    const cfs_stack_s* outermost = nullptr;
    for (int i = 0; i < scan.stack_count() && !outermost; ++i)
      if (scan.stack_entry(i)->element_token == HT_TABLE) outermost = scan.stack_entry(i);
    if (!outermost || outermost->s_x != sx || outermost->s_y != sy) return context_not_shown;
  }
  int count = 0;
  table_context_s* record = out;
  clear_context_record(record);
  const int top = scan.stack_count() - 1;
  for (int i = top; i >= 0; --i) {
    const cfs_stack_s* e = scan.stack_entry(i);
    const uint32_t token = e->element_token;
    if (token == CFS_TEXT_TOKEN) {
      record->in_text = 1;
    } else if (token == HT_TD || token == HT_TH) {
      record->c_sx = e->s_x;
      record->c_sy = e->s_y;
      record->c_token = token;
    } else if (token == HT_TR) {
      record->r_sx = e->s_x;
      record->r_sy = e->s_y;
    } else if (token == HT_TBODY || token == HT_THEAD || token == HT_TFOOT) {
      record->g_sx = e->s_x;
      record->g_sy = e->s_y;
      record->g_token = token;
    } else if (token == HT_TABLE) {
      if (count >= MAP_CONTEXT_RECORDS - 1) return ERROR_OVERFLOW | 0x10;
      record->t_sx = e->s_x;
      record->t_sy = e->s_y;
      record->t_ex = e->e_x;
      record->t_ey = e->e_y;
      record->r_no = static_cast<int16_t>(e->t_r_no);
      record->c_no = static_cast<int16_t>(e->t_c_pos);
      record->c_pos = static_cast<int16_t>(e->t_c_no);
      record->c_span = static_cast<int16_t>(e->t_c_span);
      if (i == top) {
        record->lr_sx = scan.row_start_x;
        record->lr_sy = scan.row_start_y;
        record->lc_sx = scan.cell_start_x;
        record->lc_sy = scan.cell_start_y;
      }
      ++count;
      record = out + count;
      clear_context_record(record);
    }
  }
  if (count == 0) {
    clear_context_record(out);
    return ERROR_EOD;
  }
  for (int i = 0; i < count; ++i) out[i].t_no = static_cast<int16_t>(count - i);
  // The record after the last table only ends the list: what lies outside
  // every table leaves nothing in it.
  clear_context_record(out + count);
  out[count].t_no = 0;
  return count;
}
