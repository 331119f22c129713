// The mapping pass of the table map: one walk over the table's items that
// makes an entry per table, row, column-definition and cell tag, follows
// row spans column by column, gathers what each cell holds, and records
// structure errors without ever stopping on them.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/structure/html_table_map.h"
#include "FrameWork/SGML/structure/structure_detail.h"
#include "FrameWork/SGML/structure/table_tokens.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/character_entities.h"
#include "FrameWork/Support/strings/xstring_leader.h"
#include "FrameWork/Support/strings/xstring_number.h"
#include "FrameWork/Support/strings/xstring_word.h"
#include "FrameWork/Support/ui/progress.h"
#include "Platform/large_pages.h"

using namespace tmap;

namespace {

// The number of a plain unsigned number word (value times 100), else 0.
int plain_number(uint32_t word) {
  if (word == PV_DEFAULT || (word & PV_CLASS_MASK) != 0) return 0;
  return static_cast<int>((word & 0x03FFFFFFu) / 100);
}

// The bytes an element copy of a start tag takes, about: its record and a
// few parameters.
constexpr size_t ELEMENT_COPY_ESTIMATE = 128;

// Content bits of a tag inside a cell that makes no entry.
uint32_t content_bits_of(uint32_t token) {
  if (sgml_code::is_block_element(token)) return ME_DCC_BLOCKS;
  if (sgml_code::is_inline_element(token)) return ME_DCC_INLINE;
  return ME_DCC_OTHER_TAGS;
}

// The properties table_cell_to_props reads from a tag.
void copy_tag_properties(const table_cell_s& from, table_cell_s* to) {
  to->abbr = from.abbr;
  to->axis = from.axis;
  to->background_color = from.background_color;
  to->class_name = from.class_name;
  to->colspan = from.colspan;
  to->headers = from.headers;
  to->id = from.id;
  to->rowspan = from.rowspan;
  to->scope = from.scope;
  to->text_align = from.text_align;
  to->title = from.title;
  to->vertical_align = from.vertical_align;
  to->width = from.width;
}

}  // namespace

// The state of one mapping pass.
struct table_mapping {
  // What the pass read from the last start tag of one kind: its record's
  // values (the places of its parameters aside) and the properties, content
  // bits and width taken from them. Rows and cells of a table mostly repeat
  // their tags, and a tag whose values equal the last one's is not read
  // again.
  struct tag_reading_s {
    bool held = false;
    uint32_t token = 0;
    uint16_t count = 0, data_flags = 0;
    int32_t heap = 0;
    std::vector<sgml_parameter_s> parameters;
    std::vector<unsigned char> heap_bytes;
    table_cell_s cell{};
    uint32_t content_flags = 0, sf_flags = 0, own_width = 0;
    int32_t copy = 0;  // the element copy stored for the tag read, 0 none
    // Copies stored for tags with these values at other places (a cell
    // further along each line of a table written a row a line), with their
    // parameters' places, the oldest replaced first.
    struct placed_copy_s {
      int32_t copy = 0;
      std::vector<uint32_t> places;
    };
    static constexpr size_t placed_copy_count = 4;
    placed_copy_s placed[placed_copy_count];
    size_t next_placed = 0;

    static uint32_t place_of(const sgml_parameter_s& p) {
      return static_cast<uint32_t>(p.column) << 16 | static_cast<uint16_t>(p.line_offset);
    }
    // The copy stored for a tag that matches with its parameters at the
    // places of `record`'s, 0 none.
    int32_t copy_at_places(const sgml_data_s& record) const {
      if (copy > 0 && places_match(record)) return copy;
      for (const placed_copy_s& c : placed) {
        if (c.copy <= 0 || c.places.size() != count) continue;
        size_t i = 0;
        while (i < count && c.places[i] == place_of(record.parameters[i])) ++i;
        if (i == count) return c.copy;
      }
      return 0;
    }
    // Keeps the copy stored for `record`, which matches, at its places.
    void keep_copy_at_places(const sgml_data_s& record, int32_t stored) {
      placed_copy_s& c = placed[next_placed];
      try {
        c.places.resize(count);
      } catch (const std::bad_alloc&) {
        c.copy = 0;
        return;
      }
      for (size_t i = 0; i < count; ++i) c.places[i] = place_of(record.parameters[i]);
      c.copy = stored;
      next_placed = (next_placed + 1) % placed_copy_count;
    }

    // Whether `record` holds the values this reading was taken from.
    bool matches(const sgml_data_s& record) const {
      if (!held || record.element != token || record.parameter_count != count ||
          ((record.flags ^ data_flags) & ~SGML_DATA_PACKED) != 0 || record.heap_last_position != heap)
        return false;
      for (size_t i = 0; i < count; ++i) {
        const sgml_parameter_s& a = record.parameters[i];
        const sgml_parameter_s& b = parameters[i];
        if (a.token != b.token || a.value != b.value || a.name_space != b.name_space || a.name_offset != b.name_offset ||
            a.flags != b.flags)
          return false;
      }
      return heap <= 0 || std::memcmp(record.heap, heap_bytes.data(), static_cast<size_t>(heap)) == 0;
    }
    // Whether `record`, which matches, also has its parameters at the
    // places of the tag read: its element copy would be that tag's.
    bool places_match(const sgml_data_s& record) const {
      for (size_t i = 0; i < count; ++i)
        if (record.parameters[i].column != parameters[i].column ||
            record.parameters[i].line_offset != parameters[i].line_offset)
          return false;
      return true;
    }
    // Takes `record`'s values; a copy refused leaves nothing held.
    void take(const sgml_data_s& record) {
      held = false;
      try {
        parameters.assign(record.parameters, record.parameters + record.parameter_count);
        heap_bytes.assign(record.heap, record.heap + std::max(record.heap_last_position, 0));
      } catch (const std::bad_alloc&) {
        return;
      }
      token = record.element;
      copy = 0;
      for (placed_copy_s& c : placed) c.copy = 0;
      next_placed = 0;
      count = record.parameter_count;
      data_flags = record.flags;
      heap = record.heap_last_position;
      held = true;
    }
  };

  html_table_map& map;
  sgml_access& access;
  sgml_parse& parse;
  sgml_element& element;
  int flags;
  int depth = 0;
  int row = -1;            // the row counter
  int column = 0;          // the current column
  int open_row = -1;       // entry index, -1 for none
  int open_cell = -1;
  uint32_t gathered = 0;   // content bits gathered for the open cell
  int rules = 0;           // HR rules met in the open cell
  uint32_t row_bits = 0;   // content bits gathered for the open row
  bool row_has_span = false;
  bool previous_row_span = false;
  int previous_row = -1;
  bool table_closed = false;
  bool caret_done = false;
  int last_percent = -1;
  int last_sx = -1, last_sy = -1;
  std::vector<uint16_t> row_spans;
  // By grid position, the column record last found there plus 1 (0 none).
  std::vector<int> column_hints;
  static constexpr int MAP_MAX_COLUMN_HINT = 1 << 16;
  // The last few tags of one kind read with different values, the one met
  // last first: the cells of a row mostly take a few tags in turn (a
  // label, a sign, an amount, a gap), and a tag met again among them is
  // not read again.
  struct tag_readings_s {
    static constexpr size_t kept = 8;
    tag_reading_s readings[kept];
    uint8_t order[kept] = {0, 1, 2, 3, 4, 5, 6, 7};  // by their last use
    tag_reading_s* first = &readings[0];             // readings[order[0]]
    tag_readings_s() = default;
    tag_readings_s(const tag_readings_s&) = delete;
    tag_readings_s& operator=(const tag_readings_s&) = delete;
    // The reading whose values `record` holds, now first; null for none.
    tag_reading_s* find(const sgml_data_s& record) {
      if (first->matches(record)) return first;
      for (size_t i = 1; i < kept; ++i) {
        tag_reading_s& r = readings[order[i]];
        if (!r.matches(record)) continue;
        to_front(i);
        return &r;
      }
      return nullptr;
    }
    // The reading a tag not met among them is read into: the one used
    // longest ago, now first.
    tag_reading_s& fresh() {
      to_front(kept - 1);
      return *first;
    }
    void to_front(size_t i) {
      const uint8_t at = order[i];
      for (; i > 0; --i) order[i] = order[i - 1];
      order[0] = at;
      first = &readings[at];
    }
  };
  tag_readings_s rows_read, data_cells_read, head_cells_read;
  // Set while an entry taken over holds the values of a reading of its
  // kind: its element copy is not loaded.
  tag_reading_s* taken_reading = nullptr;
  tag_readings_s* readings_of(uint32_t token) {
    if (token == HT_TR) return &rows_read;
    if (token == HT_TD) return &data_cells_read;
    if (token == HT_TH) return &head_cells_read;
    return nullptr;
  }
  // The columns after which no counter is set: rows below a table's row
  // spans cost nothing per column.
  size_t spans_end = 0;

  table_mapping(html_table_map& m, int f)
      : map(m), access(m.access), parse(m.access.parse), element(m.access.element), flags(f) {}

  // Set while a map is derived from the one before: the element copy an
  // entry taken over keeps (0: the element is stored anew), and whether
  // the tags after the table were read by the earlier map.
  int32_t kept_copy = 0;
  bool deriving = false;

  // Room for the rest of the table is reserved once, the first time the
  // entries run out of it.
  bool room_estimated = false;
  size_t reserve_for_rest();

  int run(int x, int y);
  int derive(int x, int y, map_entry_list& before);
  int derive_region(int sx, int sy, int ex, int ey, uint32_t expected, int* tags, std::string_view text);
  int derive_item(uint32_t expected, int* tags);
  // The items of a text written, as the parser gave them where the text
  // was first read: a write puts the same cell or tag in again and again,
  // and each later place of the text takes them without a parse. Places
  // on the text's first line are kept from its start, the others as they
  // are (the same text has the same columns after its first line break).
  struct read_item_s {
    int type;
    int sx, sy, ex, ey;
    int32_t element;  // the element copy's offset in `copies`, -1 none
    std::string text;
  };
  struct read_text_s {
    bool whole = false;  // read to its end
    std::string text;
    std::vector<read_item_s> items;
    std::vector<uint64_t> copies;
  };
  std::vector<read_text_s> read_texts;
  size_t next_read_text = 0;
  read_text_s* recording = nullptr;
  void record_item(int sx, int sy);
  int replay_region(const read_text_s& reading, int sx, int sy, uint32_t expected, int* tags);
  int take_over(const map_entry_s& old, int sx, int sy, int ex, int ey);
  void reset();
  int report_progress();
  void note_caret() { note_caret_at(parse.item_end_x, parse.item_end_y); }
  void note_caret_at(int end_x, int end_y);
  int store_element(map_entry_s& e) {
    if (kept_copy > 0) {
      e.d_offset = kept_copy;
      return 0;
    }
    return map.map_set_element(&e.d_offset, nullptr);
  }
  // The same for a row or cell tag: one equal to the tag last read, its
  // parameters at the same places, shares that tag's copy (copies are
  // only read).
  int store_read_element(map_entry_s& e, tag_reading_s& reading, bool known) {
    if (!known || kept_copy > 0) return store_element(e);
    if (const int32_t copy = reading.copy > 0 ? reading.copy_at_places(element.data) : 0; copy > 0) {
      e.d_offset = copy;
      return 0;
    }
    if (const int rc = store_element(e); rc < 0) return rc;
    if (reading.copy > 0) reading.keep_copy_at_places(element.data, e.d_offset);
    return 0;
  }
  // Reads the properties of a row or cell tag not seen before into `e` and
  // keeps them, with the tag's values, as the last tag of its kind.
  int read_tag(map_entry_s& e, tag_reading_s& reading) {
    if (const int rc = map.table_cell_to_props(&element, &e.cell); rc < 0) return rc;
    uint32_t content = 0, sf = 0;
    map.get_element_css_content_flags(&content, &sf);
    reading.take(element.data);
    reading.cell = e.cell;
    reading.content_flags = content;
    reading.sf_flags = sf;
    return 0;
  }
  void text_item();
  int tag_item(uint32_t token);
  // The entry of the tag just read, built in place after the map's last
  // entry (null when there is no room for it); push adds it. Handlers
  // reach earlier entries by their indices: entry_count() is the new
  // one's until it is added.
  map_entry_s* make_entry(uint32_t token);
  int push(map_entry_s& e);
  uint32_t tag_width();
  void close_cell(int ex, int ey, int elem_ex, int elem_ey);
  int find_or_add_column(const table_cell_s& cell, int position, int span, int* index);
  int start_table(map_entry_s& e);
  int column_definition(map_entry_s& e);
  int start_row(map_entry_s& e);
  int start_cell(map_entry_s& e, uint32_t token);
  int end_cell(map_entry_s& e);
  int end_row(map_entry_s& e);
  int end_table(map_entry_s& e);
  void finish();
  void grow_spans(size_t columns) {
    if (row_spans.size() < columns) row_spans.resize(std::max(columns + 10, row_spans.size() * 2), 0);
  }
};

void table_mapping::reset() {
  // A derived map keeps the pools: the entries it takes over point into them.
  if (!deriving) {
    map.element_pool_used = 1;
    map.strings.clear();
    map.strings.push_back(' ');
    map.strings.push_back(0);
  }
  map.entries.clear();
  map.columns.clear();
  column_hints.clear();
  map.column_key.clear();
  if (map.width_list && map.width_count > 0)
    std::memset(map.width_list, 0, sizeof(uint32_t) * static_cast<size_t>(map.width_count));
  map.tl_rx = map.th_rx = map.th_mx = map.td_rx = map.td_mx = -1;
  map.c_mx = map.c_rx = map.caret_row_entry = map.c_cx = map.caret_cell_entry = -1;
  map.rows = map.cols = 0;
  map.err_flags = 0;
  map.t_sx = map.t_sy = map.t_ex = map.t_ey = -1;
  map.fb_sx = map.fb_sy = map.fb_ex = map.fb_ey = -1;
  map.float_break = 0;
  map.table_directive_offset = 0;
  row_spans.assign(512, 0);
  spans_end = 0;
}

inline int table_mapping::report_progress() {
  if (!map.progress_object || !map.document) return 0;
  const int lines = map.document->get_total_lines();
  if (lines <= 0) return 0;
  const int percent = static_cast<int>(static_cast<int64_t>(parse.item_start_y) * 100 / lines);
  if (percent == last_percent) return 0;
  last_percent = percent;
  const int rc = map.progress_object->update(percent);
  return rc < 0 ? rc : 0;
}

inline void table_mapping::note_caret_at(int end_x, int end_y) {
  if (caret_done || map.caret_y < 0) return;
  if (end_y < map.caret_y || (end_y == map.caret_y && end_x < map.caret_x)) return;
  caret_done = true;
  map.c_mx = map.entry_count() - 1;
  map.c_rx = row;
  map.caret_row_entry = open_row;
  map.c_cx = column;
  map.caret_cell_entry = open_cell;
}

inline int table_mapping::push(map_entry_s& e) {
  if (&e != map.entries.next_slot()) {
    mb::internal("table_mapping::push", 1, -1);
    return ERROR_CONDITION;
  }
  map.entries.add_slot();
  return 0;
}

// The entries (and element copies) the rest of the table will make, once
// per pass and only when the room runs out: a map that took a large enough
// room from the map before it reads no line twice.
size_t table_mapping::reserve_for_rest() {
  room_estimated = true;
  const size_t tags = html_table_map::estimate_table_tags(map.document, parse.item_end_x, parse.item_end_y, depth);
  if (tags == 0) return 0;
  try {
    map.element_pool.reserve(map.element_pool_used + tags / 2 * ELEMENT_COPY_ESTIMATE);
    platform::prefer_large_pages(map.element_pool.data(), map.element_pool.capacity());
  } catch (const std::bad_alloc&) {
  }
  return tags + 1;
}

inline void table_mapping::text_item() {
  map_entry_s* cell = map.entry(open_cell);
  if (!cell) {
    map.err_flags |= MAP_ERROR_PCDATA_CONTEXT;
    return;
  }
  const char* text = access.get_item_buffer();
  if (parse.item_type == SPI_TYPE_CHAR) {
    uint32_t value = 0;
    int length = 0;
    if (character_entities::entity_to_dchar(text, &value, 0, &length) < 0) value = '?';
    if (value != 160 && value >= 33) cell->cell.flags |= CELL_CONTENT;
    return;
  }
  cell->cell.flags |= CELL_CONTENT;
  // A bit a text before it in the cell set stays: the text need not be
  // tested for it again.
  if (!(cell->flags & ME_DCC_D_LINE) && xString::is_draw(text)) cell->flags |= ME_DCC_D_LINE;
  if (!(cell->cell.flags & CELL_TEXT) && xString::is_text(text)) cell->cell.flags |= CELL_TEXT;
  if ((cell->cell.flags & (CELL_NUMBER | CELL_IN_HOLE)) != (CELL_NUMBER | CELL_IN_HOLE) && xString::is_accounting(text)) {
    cell->cell.flags |= CELL_NUMBER;
    const size_t length = std::strlen(text);
    if (length > 0 && text[length - 1] == ')') cell->cell.flags |= CELL_IN_HOLE;
  }
}

// The tag's WIDTH, else its CSS width (the first live slot of each), in
// one walk.
inline uint32_t table_mapping::tag_width() {
  sgml_data_s& record = element.data;
  sgml_data::init_pointers(&record);
  int css = -1;
  for (int i = 0; i < record.parameter_count; ++i) {
    const sgml_parameter_s& slot = record.parameters[i];
    if (!slot.token || (slot.flags & SGML_PARAM_DELETED)) continue;
    if (slot.token == HA_WIDTH) return slot.value;
    if (slot.token == HP_WIDTH && css < 0) css = i;
  }
  return css < 0 ? PV_DEFAULT : uint32_t{record.parameters[css].value};
}

namespace {

// An entry before its tag's own values: zero but for the defaults.
map_entry_s blank_entry() {
  map_entry_s e;
  std::memset(&e, 0, sizeof e);
  e.cell.text_align = e.cell.vertical_align = e.cell.width = PV_DEFAULT;
  e.cell.colspan = e.cell.rowspan = e.cell.scope = PV_DEFAULT;
  e.cell.c_p = e.cell.c_s = e.cell.r_s = -1;
  e.data_sx = e.data_sy = e.data_ex = e.data_ey = -1;
  e.elem_sx = e.elem_sy = e.elem_ex = e.elem_ey = -1;
  e.dcx = -1;
  e.profile_index = -1;
  return e;
}

const map_entry_s blank_map_entry = blank_entry();

}  // namespace

inline map_entry_s* table_mapping::make_entry(uint32_t token) {
  if (map.entries.capacity() == map.entries.size()) {
    try {
      size_t step = (map.map_mode & 1) ? 564 : 141;
      const size_t rest = !room_estimated && !deriving && !table_closed ? reserve_for_rest() : 0;
      map.entries.reserve(map.entries.size() + std::max({step, rest, map.entries.size() / 2}));
      if (rest > step) platform::prefer_large_pages(map.entries.data(), map.entries.capacity() * sizeof(map_entry_s));
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  }
  map_entry_s* e = map.entries.next_slot();
  std::memcpy(static_cast<void*>(e), &blank_map_entry, sizeof *e);
  e->token = token;
  e->d_offset = sgml_element::is_close_tag(token) ? -1 : static_cast<int32_t>(map.element_pool_used);
  e->tag_sx = parse.item_start_x;
  e->tag_sy = parse.item_start_y;
  e->tag_ex = parse.item_end_x;
  e->tag_ey = parse.item_end_y;
  e->x = column;
  e->y = row;
  return e;
}

// The open cell ends: it takes what was gathered, hands its content bits to
// its column record and its row.
inline void table_mapping::close_cell(int ex, int ey, int elem_ex, int elem_ey) {
  map_entry_s* cell = map.entry(open_cell);
  if (cell) {
    cell->flags |= gathered;
    cell->data_ex = ex;
    cell->data_ey = ey;
    cell->elem_ex = elem_ex;
    cell->elem_ey = elem_ey;
    if (rules == 1) cell->cf_flags |= ME_CF_HINT_HR_1;
    if (rules > 1) cell->cf_flags |= ME_CF_HINT_HR_2;
    if (cell->cell.flags & CELL_CONTENT)
      if (table_cell_s* record = map.column(cell->dcx)) record->flags |= cell->cell.flags & 0xFF000000u;
    row_bits |= cell->flags & 0xFFFFu;
  }
  open_cell = -1;
  gathered = 0;
  rules = 0;
}

inline int table_mapping::find_or_add_column(const table_cell_s& cell, int position, int span, int* index) {
  // A cell whose merged properties equal its column's leaves the column as
  // it is (the cells of a column mostly repeat them).
  const auto merge = [&](table_cell_s& c) {
    if (c.background_color == cell.background_color && c.class_name == cell.class_name &&
        c.text_align == cell.text_align && c.vertical_align == cell.vertical_align && c.width == cell.width)
      return 0;
    return map.merge_cell_props(&c, const_cast<table_cell_s*>(&cell), flags);
  };
  // A position and span has one record: the one found there last is
  // tried first (a wide table's cells would otherwise each walk the
  // records before theirs).
  const size_t at = static_cast<size_t>(position);
  if (position >= 0 && at < column_hints.size()) {
    const int hint = column_hints[at] - 1;
    if (hint >= 0 && hint < map.column_count()) {
      table_cell_s& c = map.columns[static_cast<size_t>(hint)];
      if (c.c_p == position && c.c_s == span) {
        *index = hint;
        return merge(c);
      }
    }
  }
  const auto hint_at = [&](int found) {
    if (position < 0 || position > MAP_MAX_COLUMN_HINT) return;
    try {
      if (column_hints.size() <= at) column_hints.resize(std::max(at + 1, column_hints.size() * 2), 0);
      column_hints[at] = found + 1;
    } catch (const std::bad_alloc&) {
    }
  };
  for (int i = 0; i < map.column_count(); ++i) {
    table_cell_s& c = map.columns[static_cast<size_t>(i)];
    if (c.c_p == position && c.c_s == span) {
      *index = i;
      hint_at(i);
      return merge(c);
    }
  }
  try {
    map.columns.push_back(cell);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  table_cell_s& added = map.columns.back();
  added.c_p = position;
  added.c_s = span;
  *index = map.column_count() - 1;
  hint_at(*index);
  return 0;
}

int table_mapping::start_table(map_entry_s& e) {
  map.table_props.load_from_sgml_element(&element);
  if (const int rc = store_element(e); rc < 0) return rc;
  e.flags = ME_TYPE_TABLE;
  e.elem_sx = e.tag_sx;
  e.elem_sy = e.tag_sy;
  depth = 1;
  return push(e);
}

int table_mapping::column_definition(map_entry_s& e) {
  if (const int rc = store_element(e); rc < 0) return rc;
  if (element.data.flags & SGML_DATA_VALUE_FAILED) {
    e.cell.flags |= CELL_ERROR;
    map.err_flags |= MAP_ERROR_IN_COL;
  }
  if (const int rc = map.table_cell_to_props(&element, &e.cell); rc < 0) return rc;
  const uint32_t width = e.cell.width;
  e.cell.c_s = 1;
  e.cell.c_p = column;
  e.cell.flags |= CELL_COL_HEAD;
  e.flags = ME_TYPE_COL;
  uint32_t span_word = PV_DEFAULT;
  sgml_element::get_parameter(&element.data, HA_SPAN, &span_word);
  int span = std::clamp(plain_number(span_word), 1, MAP_MAX_COLSPAN);
  for (int i = 0; i < span; ++i) {
    int index = -1;
    if (const int rc = find_or_add_column(e.cell, column + i, 1, &index); rc < 0) return rc;
    if (i == 0) e.dcx = index;
  }
  if (map.width_list && column + span <= map.width_count)
    for (int i = column; i < column + span; ++i)
      if (map.width_list[i] == 0) map.width_list[i] = width;
  column += span;
  if (width != PV_DEFAULT) e.flags |= ME_HAS_WIDTH;
  if (span > 1) e.flags |= ME_HAS_COLSPAN;
  return push(e);
}

int table_mapping::start_row(map_entry_s& e) {
  if (previous_row_span && map.tl_rx >= 0 && map.tl_rx == previous_row) map.tl_rx = -1;
  tag_reading_s* reading = taken_reading;
  if (!reading) {
    sgml_data::init_pointers(&element.data);
    reading = rows_read.find(element.data);
  }
  const bool known = reading != nullptr;
  if (known) {
    copy_tag_properties(reading->cell, &e.cell);
  } else {
    reading = &rows_read.fresh();
    if (const int rc = read_tag(e, *reading); rc < 0) return rc;
  }
  if (const int rc = store_read_element(e, *reading, known); rc < 0) return rc;
  if (!known) reading->copy = e.d_offset;
  if ((known ? reading->data_flags : element.data.flags) & SGML_DATA_VALUE_FAILED) map.err_flags |= MAP_ERROR_IN_ROW;
  if (open_cell >= 0) close_cell(e.tag_sx, e.tag_sy, e.tag_sx, e.tag_sy);
  if (map_entry_s* r = map.entry(open_row)) {
    r->flags |= row_bits;
    r->data_ex = e.tag_sx;
    r->data_ey = e.tag_sy;
    r->elem_ex = e.tag_sx;
    r->elem_ey = e.tag_sy;
  }
  ++row;
  e.y = row;
  e.x = -1;
  e.flags = ME_TYPE_ROW;
  e.data_sx = e.tag_ex;
  e.data_sy = e.tag_ey;
  e.elem_sx = e.tag_sx;
  e.elem_sy = e.tag_sy;
  map.cols = std::max(map.cols, column);
  column = 0;
  e.flags |= reading->content_flags;
  e.sf_flags |= reading->sf_flags;
  size_t last = 0;
  for (size_t i = 0; i < spans_end; ++i)
    if (row_spans[i] && --row_spans[i]) last = i + 1;
  spans_end = last;
  previous_row = row - 1;
  previous_row_span = row_has_span;
  row_has_span = false;
  row_bits = 0;
  open_row = map.entry_count();
  return push(e);
}

int table_mapping::start_cell(map_entry_s& e, uint32_t token) {
  const bool head = token == HT_TH;
  if (open_cell >= 0) close_cell(e.tag_sx, e.tag_sy, e.tag_sx, e.tag_sy);
  const int index = map.entry_count();
  if (head) {
    if (map.th_rx < 0) {
      map.th_rx = row;
      map.th_mx = index;
    }
    row_bits |= ME_DCC_TH;
  } else if (map.td_rx < 0) {
    map.td_rx = row;
    map.td_mx = index;
  }
  tag_readings_s& readings = head ? head_cells_read : data_cells_read;
  tag_reading_s* found = taken_reading;
  if (!found) {
    sgml_data::init_pointers(&element.data);
    found = readings.find(element.data);
  }
  const bool known = found != nullptr;
  tag_reading_s& reading = known ? *found : readings.fresh();
  const uint32_t own_width = known ? reading.own_width : tag_width();
  if (const int rc = store_read_element(e, reading, known); rc < 0) return rc;
  if ((known ? reading.data_flags : element.data.flags) & SGML_DATA_VALUE_FAILED) {
    e.cell.flags |= CELL_ERROR;
    map.err_flags |= MAP_ERROR_IN_CELL;
  }
  while (static_cast<size_t>(column) < spans_end && row_spans[static_cast<size_t>(column)]) ++column;
  if (known) {
    copy_tag_properties(reading.cell, &e.cell);
  } else {
    if (const int rc = read_tag(e, reading); rc < 0) return rc;
    reading.own_width = own_width;
    reading.copy = e.d_offset;
  }
  e.cell.flags |= head ? CELL_HEAD : CELL_DATA;
  // Spans are clamped to HTML's limits before they reach the counters.
  const int span = std::clamp(plain_number(e.cell.colspan), 1, MAP_MAX_COLSPAN);
  const int down = std::clamp(plain_number(e.cell.rowspan), 1, MAP_MAX_ROWSPAN);
  try {
    grow_spans(static_cast<size_t>(column + span));
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  if (down > 1) {
    e.flags |= ME_HAS_ROWSPAN;
    for (int i = column; i < column + span; ++i) row_spans[static_cast<size_t>(i)] = static_cast<uint16_t>(down);
    spans_end = std::max(spans_end, static_cast<size_t>(column + span));
  }
  e.x = column;
  e.cell.r_s = down;
  e.cell.c_s = span;
  e.cell.c_p = column;
  e.flags |= ME_TYPE_CELL | (head ? ME_DCC_TH : 0u);
  if (const int rc = find_or_add_column(e.cell, column, span, &e.dcx); rc < 0) return rc;
  if (span == 1 && map.width_list && column < map.width_count && map.width_list[column] == 0)
    map.width_list[column] = own_width;
  if (e.cell.width != PV_DEFAULT) e.flags |= ME_HAS_WIDTH;
  if (span > 1) {
    e.flags |= ME_HAS_COLSPAN;
    row_has_span = true;
  }
  column += span;
  if (!head && e.cell.width != PV_DEFAULT && !row_has_span && map.tl_rx < 0) map.tl_rx = row;
  e.data_sx = e.tag_ex;
  e.data_sy = e.tag_ey;
  e.elem_sx = e.tag_sx;
  e.elem_sy = e.tag_sy;
  e.flags |= reading.content_flags;
  e.sf_flags |= reading.sf_flags;
  if (map_entry_s* r = map.entry(open_row)) {
    ++r->row_cells;
    r->row_columns = static_cast<int16_t>(std::min(32767, r->row_columns + span));
  }
  open_cell = index;
  return push(e);
}

inline int table_mapping::end_cell(map_entry_s& e) {
  e.flags = ME_TYPE_CELL | ME_TYPE_CLOSE_FLAG;
  if (map_entry_s* cell = map.entry(open_cell)) {
    e.x = column - 1;
    e.dcx = cell->dcx;
    e.cell.c_p = cell->cell.c_p;
    e.cell.c_s = cell->cell.c_s;
    e.cell.r_s = cell->cell.r_s;
    close_cell(e.tag_sx, e.tag_sy, e.tag_ex, e.tag_ey);
  }
  return push(e);
}

inline int table_mapping::end_row(map_entry_s& e) {
  e.flags = ME_TYPE_ROW | ME_TYPE_CLOSE_FLAG;
  e.x = -1;
  if (open_cell >= 0) close_cell(e.tag_sx, e.tag_sy, e.tag_sx, e.tag_sy);
  if (map_entry_s* r = map.entry(open_row)) {
    r->flags |= row_bits;
    r->data_ex = e.tag_sx;
    r->data_ey = e.tag_sy;
    r->elem_ex = e.tag_ex;
    r->elem_ey = e.tag_ey;
  } else {
    ++row;
    map.err_flags |= MAP_ERROR_ROW_NEST;
  }
  e.y = row;
  row_bits = 0;
  open_row = -1;
  map.cols = std::max(map.cols, column);
  return push(e);
}

int table_mapping::end_table(map_entry_s& e) {
  if (open_cell >= 0) close_cell(e.tag_sx, e.tag_sy, e.tag_sx, e.tag_sy);
  if (map_entry_s* r = map.entry(open_row)) r->flags |= row_bits;
  map.t_ex = e.tag_ex;
  map.t_ey = e.tag_ey;
  e.d_offset = -1;
  e.flags = ME_TYPE_TABLE | ME_TYPE_CLOSE_FLAG;
  map.float_break = 0;
  table_closed = true;
  if (const int rc = push(e); rc < 0) return rc;
  if (map_entry_s* t = map.entry(0)) {
    t->elem_ex = e.tag_ex;
    t->elem_ey = e.tag_ey;
  }
  // A line break that clears both sides right after the table belongs to it.
  if (deriving) return 0;
  int rc = 0;
  do rc = parse.next_item(access.get_item_buffer(), access.get_item_buffer_size());
  while (rc == 0 && parse.item_type == SPI_TYPE_SPACE);
  if (rc != 0 || parse.item_type != SPI_TYPE_TAG || element.data.element != HT_BR) return 0;
  element.normalize_to_css(0);
  uint32_t clear = PV_DEFAULT;
  if (sgml_element::get_parameter(&element.data, HP_CLEAR, &clear) < 0) return 0;
  if ((clear & PV_CLASS_MASK) != PT_KEYWORD || (clear & 0xFFFF) != KW_CLEAR_BOTH) return 0;
  map.float_break = 1;
  map.t_ex = map.fb_ex = parse.item_end_x;
  map.t_ey = map.fb_ey = parse.item_end_y;
  map.fb_sx = parse.item_start_x;
  map.fb_sy = parse.item_start_y;
  return 0;
}

int table_mapping::tag_item(uint32_t token) {
  const uint32_t kind = token & 0xF0000000u;
  if (kind != 0x10000000u && kind != 0x20000000u) return 0;  // comments and other markup
  if (depth >= 2) {
    if (token == HT_TABLE) ++depth;
    else if (token == HT__TABLE) --depth;
    else gathered |= content_bits_of(token);
    return 0;
  }
  if (token == HT__BODY || token == HT__HTML) return 0;
  if (token == HT_TABLE) {
    if (map_entry_s* cell = map.entry(open_cell))
      cell->flags |= ME_DCC_TABLE_IN_TABLE | ME_DCC_BLOCKS;
    else
      map.err_flags |= MAP_ERROR_ELEMENT_CONTEXT;
    ++depth;
    return 0;
  }
  // Only the table's own tags make entries; a start tag's values are read
  // as CSS first.
  const auto start_entry = [&](bool cell_or_column) -> map_entry_s* {
    map_entry_s* e = make_entry(token);
    if (!e) return nullptr;
    if ((flags & MAP_MT_CSS_WIDTHS) && cell_or_column) {
      const int slot = sgml_data::find_parameter(&element.data, HA_WIDTH, 0);
      if (slot >= 0) element.data.parameters[slot].flags |= SGML_PARAM_DELETED;
    }
    element.normalize_to_css(0);
    return e;
  };
  map_entry_s* e = nullptr;
  switch (token) {
    case HT_COL: return (e = start_entry(true)) ? column_definition(*e) : ERROR_MEMORY;
    case HT_TR: return (e = start_entry(false)) ? start_row(*e) : ERROR_MEMORY;
    case HT_TD:
    case HT_TH: return (e = start_entry(true)) ? start_cell(*e, token) : ERROR_MEMORY;
    case HT__TD:
    case HT__TH: return (e = make_entry(token)) ? end_cell(*e) : ERROR_MEMORY;
    case HT__TR: return (e = make_entry(token)) ? end_row(*e) : ERROR_MEMORY;
    case HT__TABLE: return (e = make_entry(token)) ? end_table(*e) : ERROR_MEMORY;
    case HT_HR: {
      gathered |= ME_DCC_H_LINE;
      int size = 0;
      rules += (sgml_element::get_parameter(&element.data, HA_SIZE, &size) == 0 && size >= 3) ? 2 : 1;
      return 0;
    }
    default:
      // Tags inside the cells make no entry.
      gathered |= content_bits_of(token);
      return 0;
  }
}

void table_mapping::finish() {
  for (size_t i = 0; i < spans_end; ++i)
    if (row_spans[i] > 1) {
      map.err_flags |= MAP_ERROR_ROW_SPAN_OUTSIDE;
      break;
    }
  map.cols = std::max(map.cols, column);
  map.rows = row + 1;
  if (!table_closed) {
    map.err_flags |= MAP_ERROR_TABLE_CLOSE;
    if (map.t_ex < 0) {
      map.t_ex = last_sx;
      map.t_ey = last_sy;
    }
  }
  map.create_column_key();
  if (map.progress_object) map.progress_object->update(100);
}

int table_mapping::run(int x, int y) {
  reset();
  if (const int rc = parse.set_data_range(x, y, -1, -1); rc < 0) return rc;
  map.t_sx = x;
  map.t_sy = y;
  char* buffer = access.get_item_buffer();
  const int size = access.get_item_buffer_size();
  int rc = 0;
  while (!table_closed) {
    rc = parse.next_item(buffer, size);
    if (rc != 0) break;
    note_caret();
    last_sx = parse.item_start_x;
    last_sy = parse.item_start_y;
    switch (parse.item_type) {
      case SPI_TYPE_SPACE: break;
      case SPI_TYPE_TEXT:
      case SPI_TYPE_CHAR:
        if (depth == 0) {
          rc = ERROR_EOD;
          break;
        }
        text_item();
        break;
      default: {
        const uint32_t token = element.data.element;
        if (depth == 0) {
          if ((token & 0xF0000000u) == 0x40000000u) break;
          if (token != HT_TABLE) {
            rc = ERROR_EOD;
            break;
          }
          map_entry_s* e = make_entry(token);
          rc = e ? start_table(*e) : ERROR_MEMORY;
          break;
        }
        rc = tag_item(token);
      }
    }
    if (rc < 0) break;
    if (const int p = report_progress(); p < 0) return p;
  }
  if (map.entries.empty()) return ERROR_EOD;
  finish();
  return IsSevere(rc) ? rc : 0;
}

namespace {

// Whether `p` (past a '<' or "</") starts the name TABLE.
bool names_table(const char* p, const char* end) {
  static constexpr char name[] = "table";
  if (end - p < 5) return false;
  for (int i = 0; i < 5; ++i)
    if ((p[i] | 0x20) != name[i]) return false;
  if (end - p == 5) return true;
  const char after = p[5];
  return !((after >= 'a' && after <= 'z') || (after >= 'A' && after <= 'Z') || (after >= '0' && after <= '9') ||
           after == '-' || after == '_' || after == '.' || after == ':');
}

}  // namespace

size_t html_table_map::estimate_table_tags(mapped_data* document, int x, int y, int open_tables) {
  if (!document || y < 0) return 0;
  // Every tag of the table starts with a '<': their number up to the end
  // tag that closes the table (tables inside followed by their depth) is at
  // least the number of entries. Only lines the document holds in place
  // are read; the count stops at the first it does not.
  // The lines come a run at a time under one lock of the document.
  constexpr int run = 256;
  const char* texts[run];
  int lengths[run];
  uint16_t flags[run];
  size_t tags = 0;
  int depth = std::max(open_tables, 0);
  const int lines = document->get_total_lines();
  for (int first = y; first < lines;) {
    mapped_data::held_lines_s held;
    const int got = document->read_lines_held(first, std::min(run, lines - first), texts, lengths, flags, &held);
    if (got <= 0) break;
    for (int i = 0; i < got; ++i) {
      const char* p = texts[i];
      const char* const end = p + std::max(lengths[i], 0);
      if (first + i == y) p += std::min(std::max(x, 0), std::max(lengths[i], 0));
      while (p < end) {
        const void* found = std::memchr(p, '<', static_cast<size_t>(end - p));
        if (!found) break;
        p = static_cast<const char*>(found) + 1;
        ++tags;
        if (p < end && *p == '/') {
          if (names_table(p + 1, end) && --depth <= 0) return tags;
        } else if (names_table(p, end)) {
          ++depth;
        }
      }
    }
    first += got;
  }
  return tags;
}

int html_table_map::map_table(int x, int y, int flags) {
  if (!document) {
    mb::internal("html_table_map::map_table", 1, -1);
    return ERROR_CONDITION;
  }
  forget_written_edits();
  mapped_flags = flags;
  table_mapping pass(*this, flags);
  // Mapping only reads the document: its lines are read where the document
  // holds them, and the parser copies again once it is done.
  const bool was_in_place = (access.parse.get_parser_flags() & SPF_READ_IN_PLACE) != 0;
  if (!was_in_place) access.parse.set_read_in_place(1);
  // Of the tags inside the table only those that make entries, and the
  // rules and line breaks the pass measures, are read for their values:
  // the others count by their names alone, and turning their styles into
  // declarations was most of the mapping's time.
  static constexpr uint32_t read_values_of[] = {HT_TABLE, HT_TR, HT_TD, HT_TH, HT_COL, HT_HR, HT_BR};
  sgml_parse_plain_values_as_text names_only(&access.parse, read_values_of, 7);
  const int rc = pass.run(x, y);
  if (!was_in_place) access.parse.set_read_in_place(0);
  return rc;
}

// ---- The map after a write, derived ----

namespace {

// One edit of a write in document order: its places before the write and
// after it. Insertions at one place are one edit.
struct derived_edit_s {
  int sx, sy, ex, ey;
  int nsx = 0, nsy = 0, nex = 0, ney = 0;
  bool insertion;
  // The text: `size` bytes from `at` of the written texts, or of the
  // joined texts where insertions were joined.
  bool joined;
  size_t at, size;
};

bool derived_not_after(int ax, int ay, int bx, int by) { return ay < by || (ay == by && ax <= bx); }

// Where a place before the write stands after it. The start of a tag
// moves past a text put in at it; the end of a tag does not (the text
// follows the tag), unless the edit replaced what ends there.
// `cursor` keeps the count of edits before the last place asked: places
// asked in document order are found by stepping on from it.
void derived_place(const std::vector<derived_edit_s>& edits, int x, int y, bool end, int* nx, int* ny,
                   size_t* cursor) {
  const auto moves = [&](const derived_edit_s& e) {
    if (e.ey != y) return e.ey < y;
    if (e.ex != x) return e.ex < x;
    return !end || !e.insertion;
  };
  size_t lo = *cursor;
  if (lo > edits.size() || (lo > 0 && !moves(edits[lo - 1]))) {
    size_t hi = edits.size();
    lo = 0;
    while (lo < hi) {
      const size_t mid = (lo + hi) / 2;
      if (moves(edits[mid])) lo = mid + 1;
      else hi = mid;
    }
  } else {
    while (lo < edits.size() && moves(edits[lo])) ++lo;
  }
  *cursor = lo;
  if (lo == 0) {
    *nx = x;
    *ny = y;
    return;
  }
  const derived_edit_s& e = edits[lo - 1];
  if (e.ey == y) {
    *nx = e.nex + (x - e.ex);
    *ny = e.ney;
  } else {
    *nx = x;
    *ny = y + (e.ney - e.ey);
  }
}

constexpr int DERIVE_DECLINED = 1;
constexpr uint32_t GATHERED_CONTENT_BITS =
    ME_DCC_H_LINE | ME_DCC_D_LINE | ME_DCC_BLOCKS | ME_DCC_TABLE_IN_TABLE | ME_DCC_INLINE | ME_DCC_OTHER_TAGS;
constexpr uint32_t TEXT_CONTENT_BITS = CELL_CONTENT | CELL_TEXT | CELL_NUMBER | CELL_IN_HOLE;

}  // namespace

namespace {

// Texts whose items a derive keeps, and the longest text kept.
constexpr size_t READ_TEXTS_KEPT = 8;
// An item passed, and the region goes on.
constexpr int ITEM_TAKEN = 2;
constexpr size_t READ_TEXT_LONGEST = 4096;

// A place of an item read in a text that starts at (sx, sy), as kept, and
// back at a text that starts at (sx, sy).
void place_in_text(int x, int y, int sx, int sy, int* kx, int* ky) {
  *ky = y - sy;
  *kx = y == sy ? x - sx : x;
}
void place_from_text(int kx, int ky, int sx, int sy, int* x, int* y) {
  *y = sy + ky;
  *x = ky == 0 ? sx + kx : kx;
}

}  // namespace

// The item the parser just gave goes into the text being recorded; one
// that cannot be kept ends the recording.
void table_mapping::record_item(int sx, int sy) {
  read_text_s& r = *recording;
  read_item_s item{parse.item_type, 0, 0, 0, 0, -1, {}};
  place_in_text(parse.item_start_x, parse.item_start_y, sx, sy, &item.sx, &item.sy);
  place_in_text(parse.item_end_x, parse.item_end_y, sx, sy, &item.ex, &item.ey);
  try {
    if (parse.item_type == SPI_TYPE_TEXT || parse.item_type == SPI_TYPE_CHAR) {
      item.text = access.get_item_buffer();
    } else if (parse.item_type != SPI_TYPE_SPACE) {
      sgml_data_s* record = &element.data;
      sgml_data::init_pointers(record);
      const size_t bytes = static_cast<size_t>(sgml_data::get_required_size(record));
      const size_t at = r.copies.size();
      r.copies.resize(at + (bytes + 15) / 8, 0);
      if (access.element.sgml_data_copy(record, reinterpret_cast<sgml_data_s*>(r.copies.data() + at), 0) < 0) {
        recording = nullptr;
        return;
      }
      item.element = static_cast<int32_t>(at);
    }
    r.items.push_back(std::move(item));
  } catch (const std::bad_alloc&) {
    recording = nullptr;
  }
}

// One item the parser gave (or a kept one) through the pass, as a region
// reads it: ITEM_TAKEN to go on, else the region's answer.
int table_mapping::derive_item(uint32_t expected, int* tags) {
  note_caret();
  last_sx = parse.item_start_x;
  last_sy = parse.item_start_y;
  if (parse.item_type == SPI_TYPE_SPACE) return ITEM_TAKEN;
  if (expected != 0 && (parse.item_type != SPI_TYPE_TAG || element.data.element != expected || *tags > 0))
    return DERIVE_DECLINED;
  if (parse.item_type == SPI_TYPE_TEXT || parse.item_type == SPI_TYPE_CHAR) {
    text_item();
    return ITEM_TAKEN;
  }
  const int count = map.entry_count();
  if (const int t = tag_item(element.data.element); t < 0) return t;
  if (map.entry_count() > count) ++*tags;
  if (table_closed) return DERIVE_DECLINED;
  return ITEM_TAKEN;
}

// The kept items of a text, now at (sx, sy), through the pass.
int table_mapping::replay_region(const read_text_s& reading, int sx, int sy, uint32_t expected, int* tags) {
  const int depth_before = depth;
  char* buffer = access.get_item_buffer();
  const int size = access.get_item_buffer_size();
  for (const read_item_s& item : reading.items) {
    parse.item_type = item.type;
    place_from_text(item.sx, item.sy, sx, sy, &parse.item_start_x, &parse.item_start_y);
    place_from_text(item.ex, item.ey, sx, sy, &parse.item_end_x, &parse.item_end_y);
    if (item.element >= 0) {
      auto* copy = reinterpret_cast<sgml_data_s*>(const_cast<uint64_t*>(reading.copies.data()) + item.element);
      sgml_data::init_pointers(copy);
      element.clear_element(copy->element);
      if (element.sgml_data_copy(copy, &element.data, 1) < 0) return DERIVE_DECLINED;
    } else if (item.type == SPI_TYPE_TEXT || item.type == SPI_TYPE_CHAR) {
      if (static_cast<int>(item.text.size()) >= size) return DERIVE_DECLINED;
      std::memcpy(buffer, item.text.c_str(), item.text.size() + 1);
    }
    if (const int rc = derive_item(expected, tags); rc != ITEM_TAKEN) return rc;
  }
  return depth == depth_before ? 0 : DERIVE_DECLINED;
}

// The items of the text between two places (after the write) go through
// the pass as mapping reads them; `tags` counts the tags that made
// entries, and with `expected` set the text must be that one tag. `text`
// is the text written there: one read before is not parsed again.
int table_mapping::derive_region(int sx, int sy, int ex, int ey, uint32_t expected, int* tags,
                                 std::string_view text) {
  for (const read_text_s& kept : read_texts)
    if (kept.whole && kept.text == text) return replay_region(kept, sx, sy, expected, tags);
  if (const int rc = parse.set_data_range(sx, sy, ex, ey); rc < 0) return rc;
  // A short text is recorded as it is read.
  recording = nullptr;
  if (text.size() <= READ_TEXT_LONGEST) {
    try {
      if (read_texts.size() < READ_TEXTS_KEPT) read_texts.emplace_back();
      recording = &read_texts[next_read_text++ % read_texts.size()];
      recording->whole = false;
      recording->text.clear();
      recording->items.clear();
      recording->copies.clear();
    } catch (const std::bad_alloc&) {
      recording = nullptr;
    }
  }
  char* buffer = access.get_item_buffer();
  const int size = access.get_item_buffer_size();
  const int depth_before = depth;
  int rc = 0;
  for (;;) {
    if (parse.next_item(buffer, size) != 0) break;
    if (recording) record_item(sx, sy);
    if ((rc = derive_item(expected, tags)) != ITEM_TAKEN) break;
    rc = 0;
  }
  if (rc == 0 && depth != depth_before) rc = DERIVE_DECLINED;
  // Only a text read to its end in full is kept.
  if (recording && rc == 0) {
    try {
      recording->text = text;
      recording->whole = true;
    } catch (const std::bad_alloc&) {
    }
  }
  recording = nullptr;
  return rc;
}

// An entry of the map before, its tag unchanged and now at (sx, sy)-(ex,
// ey), taken into the pass with its element copy.
int table_mapping::take_over(const map_entry_s& old, int sx, int sy, int ex, int ey) {
  note_caret_at(ex, ey);
  last_sx = sx;
  last_sy = sy;
  const uint32_t token = old.token;
  const bool start_tag = !sgml_element::is_close_tag(token);
  if (start_tag) {
    if (old.d_offset <= 0) return DERIVE_DECLINED;
    // A row or cell tag with the values of one read of its kind needs
    // nothing from its copy: what they give was read.
    tag_readings_s* readings = readings_of(token);
    const sgml_data_s* copy = readings ? map.element_copy(old.d_offset) : nullptr;
    taken_reading = copy ? readings->find(*copy) : nullptr;
    if (!taken_reading && map.map_get_element(old, &element) < 0) return DERIVE_DECLINED;
    kept_copy = old.d_offset;
  }
  map_entry_s* made = make_entry(token);
  if (!made) {
    kept_copy = 0;
    taken_reading = nullptr;
    return ERROR_MEMORY;
  }
  map_entry_s& e = *made;
  e.tag_sx = sx;
  e.tag_sy = sy;
  e.tag_ex = ex;
  e.tag_ey = ey;
  int rc = DERIVE_DECLINED;
  switch (token) {
    case HT_TABLE: rc = depth == 0 && map.entries.empty() ? start_table(e) : DERIVE_DECLINED; break;
    case HT_COL: rc = column_definition(e); break;
    case HT_TR: rc = start_row(e); break;
    case HT_TD:
    case HT_TH: rc = start_cell(e, token); break;
    case HT__TD:
    case HT__TH: rc = end_cell(e); break;
    case HT__TR: rc = end_row(e); break;
    case HT__TABLE: rc = end_table(e); break;
    default: break;
  }
  kept_copy = 0;
  taken_reading = nullptr;
  return rc;
}

int table_mapping::derive(int x, int y, map_entry_list& before) {
  // The edits in document order, insertions at one place joined (the
  // writer queued them last first), each with its places after the write.
  std::vector<html_table_map::written_edit_s>& written = map.written_edits;
  std::sort(written.begin(), written.end(), [](const auto& a, const auto& b) {
    if (a.sy != b.sy) return a.sy < b.sy;
    if (a.sx != b.sx) return a.sx < b.sx;
    const bool a_in = a.ex == a.sx && a.ey == a.sy, b_in = b.ex == b.sx && b.ey == b.sy;
    if (a_in != b_in) return a_in;
    return a.order > b.order;
  });
  std::vector<derived_edit_s> edits;
  edits.reserve(written.size());
  // Insertions joined get their texts together in a pool of their own: an
  // edit joined is the last one so far, so its text ends that pool.
  const std::string& texts = map.written_texts;
  std::string joined;
  for (const html_table_map::written_edit_s& w : written) {
    if (w.at > texts.size() || w.size > texts.size() - w.at) return DERIVE_DECLINED;
    const bool insertion = w.ex == w.sx && w.ey == w.sy;
    if (insertion && !edits.empty() && edits.back().insertion && edits.back().sx == w.sx && edits.back().sy == w.sy) {
      derived_edit_s& last = edits.back();
      try {
        if (!last.joined) {
          const size_t at = joined.size();
          joined.append(texts, last.at, last.size);
          last.joined = true;
          last.at = at;
        }
        joined.append(texts, w.at, w.size);
      } catch (const std::bad_alloc&) {
        return ERROR_MEMORY;
      }
      last.size += w.size;
      continue;
    }
    if (w.sx < 0 || w.sy < 0 || !derived_not_after(w.sx, w.sy, w.ex, w.ey)) return DERIVE_DECLINED;
    if (!edits.empty() && !derived_not_after(edits.back().ex, edits.back().ey, w.sx, w.sy)) return DERIVE_DECLINED;
    edits.push_back({w.sx, w.sy, w.ex, w.ey, 0, 0, 0, 0, insertion, false, w.at, w.size});
  }
  const auto text_of = [&](const derived_edit_s& e) {
    return std::string_view(e.joined ? joined : texts).substr(e.at, e.size);
  };
  for (size_t k = 0; k < edits.size(); ++k) {
    derived_edit_s& e = edits[k];
    e.nsx = e.sx;
    e.nsy = e.sy;
    if (k > 0) {
      const derived_edit_s& p = edits[k - 1];
      if (p.ey == e.sy) {
        e.nsx = p.nex + (e.sx - p.ex);
        e.nsy = p.ney;
      } else {
        e.nsy = e.sy + (p.ney - p.ey);
      }
    }
    const std::string_view text = text_of(e);
    written_text_end(text.data(), text.size(), e.nsx, e.nsy, &e.nex, &e.ney);
  }
  // What the map before read after the table's end.
  const int float_break = map.float_break, fb_sx = map.fb_sx, fb_sy = map.fb_sy, fb_ex = map.fb_ex,
            fb_ey = map.fb_ey;
  deriving = true;
  reset();
  map.t_sx = x;
  map.t_sy = y;
  // Room for every entry at once: a new cell makes its start and its end
  // entry, and growing on the way would move the whole map.
  size_t added = 0;
  for (const map_entry_s& old : before)
    if (old.flags & ME_NEW) ++added;
  try {
    map.entries.reserve(before.size() + added + 1);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  size_t k = 0, start_cursor = 0, end_cursor = 0;
  for (size_t i = 0; i < before.size() && !table_closed; ++i) {
    const map_entry_s& old = before[i];
    if (old.flags & ME_NEW) continue;
    if (old.flags & (ME_DELETED | ME_REPLACE)) return DERIVE_DECLINED;
    // The text put in before this tag (never before the table's own).
    if (map.entries.empty() && k < edits.size() && edits[k].insertion &&
        derived_not_after(edits[k].sx, edits[k].sy, old.tag_sx, old.tag_sy))
      return DERIVE_DECLINED;
    for (; k < edits.size() && edits[k].insertion && derived_not_after(edits[k].sx, edits[k].sy, old.tag_sx, old.tag_sy);
         ++k) {
      int tags = 0;
      if (const int rc =
              derive_region(edits[k].nsx, edits[k].nsy, edits[k].nex, edits[k].ney, 0, &tags, text_of(edits[k]));
          rc != 0)
        return rc;
    }
    const bool cell = old.token == HT_TD || old.token == HT_TH;
    if (k < edits.size() && !derived_not_after(old.tag_ex, old.tag_ey, edits[k].sx, edits[k].sy)) {
      // An edit within the tag: it must be the tag written again.
      const derived_edit_s& e = edits[k];
      if (e.insertion || e.sx != old.tag_sx || e.sy != old.tag_sy || e.ex != old.tag_ex || e.ey != old.tag_ey)
        return DERIVE_DECLINED;
      int tags = 0;
      if (const int rc = derive_region(e.nsx, e.nsy, e.nex, e.ney, old.token, &tags, text_of(e)); rc != 0) return rc;
      if (tags != 1) return DERIVE_DECLINED;
      ++k;
    } else {
      int sx = 0, sy = 0, ex = 0, ey = 0;
      derived_place(edits, old.tag_sx, old.tag_sy, false, &sx, &sy, &start_cursor);
      derived_place(edits, old.tag_ex, old.tag_ey, true, &ex, &ey, &end_cursor);
      if (const int rc = take_over(old, sx, sy, ex, ey); rc != 0) return rc;
    }
    // What the cell holds was read by the map before.
    if (cell) {
      map_entry_s* c = map.entry(open_cell);
      if (!c || c->token != old.token) return DERIVE_DECLINED;
      c->cell.flags |= old.cell.flags & TEXT_CONTENT_BITS;
      c->flags |= old.flags & GATHERED_CONTENT_BITS;
      rules = (old.cf_flags & ME_CF_HINT_HR_2) ? 2 : (old.cf_flags & ME_CF_HINT_HR_1) ? 1 : 0;
    }
  }
  if (!table_closed || k < edits.size()) return DERIVE_DECLINED;
  if (float_break == 1 && fb_sy >= 0) {
    derived_place(edits, fb_sx, fb_sy, false, &map.fb_sx, &map.fb_sy, &start_cursor);
    derived_place(edits, fb_ex, fb_ey, true, &map.fb_ex, &map.fb_ey, &end_cursor);
    map.float_break = 1;
    map.t_ex = map.fb_ex;
    map.t_ey = map.fb_ey;
  }
  finish();
  return 0;
}

int html_table_map::derive_after_write(int x, int y, int flags) {
  // The tags after the table, which the writer may change, and maps with
  // structure errors are read again.
  if ((float_break == 0 && fb_sy >= 0) || (float_break == 1 && fb_sy < 0)) return DERIVE_DECLINED;
  if (entries.empty() || err_flags != 0) return DERIVE_DECLINED;
  if (entries[0].token != HT_TABLE || entries[0].tag_sx != x || entries[0].tag_sy != y) return DERIVE_DECLINED;
  // The entries before go aside into a buffer kept for that, so the map
  // after is built in memory already touched.
  map_entry_list& before = spare_entries;
  before.clear();
  before.swap(entries);
  table_mapping pass(*this, flags);
  const bool was_in_place = (access.parse.get_parser_flags() & SPF_READ_IN_PLACE) != 0;
  if (!was_in_place) access.parse.set_read_in_place(1);
  static constexpr uint32_t read_values_of[] = {HT_TABLE, HT_TR, HT_TD, HT_TH, HT_COL, HT_HR, HT_BR};
  sgml_parse_plain_values_as_text names_only(&access.parse, read_values_of, 7);
  const int rc = pass.derive(x, y, before);
  if (!was_in_place) access.parse.set_read_in_place(0);
  before.clear();
  return rc;
}

int html_table_map::map_table_after_write(int x, int y, int flags) {
  if (written_edits_known && flags == mapped_flags) {
    const int rc = derive_after_write(x, y, flags);
    forget_written_edits();
    if (rc <= 0) {
      mapped_flags = flags;
      return rc < 0 ? rc : 1;
    }
  }
  return map_table(x, y, flags);
}
