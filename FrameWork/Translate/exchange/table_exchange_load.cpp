// Table exchange: the object's life, the cell array and loading an HTML
// table through the table map into cell records with their styles, rules
// and texts.
#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>
#include <string>

#include "FrameWork/Font/substitution/font_sub_table.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Translate/exchange/table_exchange.h"
#include "FrameWork/Translate/exchange/table_exchange_tokens.h"
#include "Platform/large_pages.h"

using namespace tec_tokens;

namespace {

// The longest cell text read from the document.
constexpr int kCellTextLimit = 0xFFFFF;

// The text is cut to size - 1 bytes, so the field ends with a zero byte even when the text is too
// long; a null text gives an empty field. The size must be at least 1, since 0 would wrap around
// in size - 1.
void copy_field(char* field, size_t size, const char* text) {
  size_t n = text ? std::strlen(text) : 0;
  if (n >= size) n = size - 1;
  if (n) std::memcpy(field, text, n);
  field[n] = 0;
}

// Empty text and "(default)" both mean that the profile names no value. "(mixed)" would pass here,
// so lht_translate_profile tests for it first.
bool profile_text_held(const char* text) {
  return text[0] && std::strcmp(text, "(default)") != 0;
}

// The word fields get PV_NONE after the fill, because the loader takes that as "not set", while
// the font and colour texts and the mix and revised marks start as zero.
void clear_style(tec_style_s* style) {
  std::memset(style, 0, sizeof *style);
  style->size = style->weight = style->style = style->variant = PV_NONE;
  style->txtdec = style->txtdec_style = style->underline_style = style->transform = PV_NONE;
}

// The close flag stays in the result, so a closing entry does not compare equal to the plain
// table, row or cell type and the load loops pass over it.
uint32_t kind_of_entry(const map_entry_s& e) { return e.flags & (ME_TYPE_MASK | ME_TYPE_CLOSE_FLAG); }

// Callers overwrite a field only when this holds, so an absent or mixed value leaves the inherited
// one in place.
bool is_given(uint32_t word) { return sgml_element::is_data_available(word) && word != PV_MIXED_VALUE; }

}  // namespace

table_exchange::table_exchange() : pool("Table Exchange") {
  // The column array has a fixed length for the object's whole life; initialize() zeroes it again
  // but does not allocate it.
  columns.reset(new tec_column_s[TEC_COLUMNS]());
  code_width = sgml_code::get_preferred_code_width();
  code_indent = sgml_code::get_preferred_code_indent();
  cell_indent = code_indent * 2;
}

table_exchange::~table_exchange() = default;

// Empties the object for a new table. The count is only a capacity hint: the array stays empty
// until add_cell. It must run before any text is stored, because it sets up the pool so that
// offset 0 is taken.
int table_exchange::initialize(int initial_count) {
  cells.clear();
  if (initial_count > 0) {
    try {
      // Callers that pass an upper bound of the cells to come, as load_mapped_table does with its
      // entry count, get no reallocation while they add them.
      cells.reserve(static_cast<size_t>(initial_count));
      platform::prefer_large_pages(cells.data(), cells.capacity() * sizeof(tec_cell_s));
    } catch (const std::bad_alloc&) {
      return ERROR_MEMORY;
    }
  }
  matrix.clear();
  rows.clear();
  have_row_array = false;
  have_matrix = false;
  std::memset(columns.get(), 0, sizeof(tec_column_s) * TEC_COLUMNS);
  // Offset 0 of the pool stands for "no text".
  if (!pool.is_pool_allocated()) {
    if (const int rc = pool.init_pool(4096); rc < 0) return rc;
  }
  pool.reset();
  int offset = 0;
  // The one-byte placeholder takes offset 0 of the freshly reset pool, so each later text gets an
  // offset above 0 and cell_text can read 0 as "no text".
  if (const int rc = pool.put_string("-", 1, &offset); rc < 0) return rc;
  // A reused object starts a new table with its own counts.
  column_count = 0;
  row_span_count = 0;
  row_count = 0;
  typed_row_count = typed_column_count = 0;
  white_text = 0;
  flags = 0;
  return 0;
}

// Appends one cell with its defaults. The pointer handed out is good only until the array next
// grows or is cleared.
int table_exchange::add_cell(tec_cell_s** out) {
  try {
    cells.emplace_back();
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  tec_cell_s* c = &cells.back();  // value-initialized: all zero
  c->c_span = 1;
  c->k_text_align = PV_NONE;
  c->v_indent = c->v_text_indent = PV_NONE;
  clear_style(&c->style);
  *out = c;
  return 0;
}

// Opens a gap of count cells before the position; a position equal to cell_count() appends. The
// new cells are all zero, so unlike those from add_cell they have a span of 0 and no PV_NONE
// words. Cell pointers held by the caller must be fetched again afterwards.
int table_exchange::map_cell_shift(int position, int count) {
  if (position < 0 || count < 0 || position > cell_count()) return ERROR_PARAMETER;
  try {
    tec_cell_s blank{};
    cells.insert(cells.begin() + position, static_cast<size_t>(count), blank);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  return 0;
}

// The result is never null: a null cell, offset 0 and an offset past the pool all give "". Other
// results point into the pool, so they must not be kept across a call that stores text.
const char* table_exchange::cell_text(const tec_cell_s* c) {
  if (!c || c->o_data <= 0 || c->o_data >= pool.get_pool_size()) return "";
  const char* text = pool.get_string_pointer(c->o_data);
  return text ? text : "";
}

// The cell must be an element of the cells array, since its index comes from pointer subtraction.
// Empty text just sets offset 0. If storing fails, the cell keeps its earlier offset, because the
// new one is written last.
int table_exchange::set_cell_text(tec_cell_s* c, const char* text) {
  if (!text || !text[0]) {
    c->o_data = 0;
    return 0;
  }
  // The cell may lie in the array while the pool grows: keep its index.
  const ptrdiff_t index = c - cells.data();
  int offset = 0;
  const size_t length = std::strlen(text);
  // A text inside the pool would move as the pool grows: it is copied first.
  const int held = pool.get_pool_size();
  const char* first = held > 0 ? pool.get_string_pointer(0) : nullptr;
  // The range check finds a text that came from the pool itself, for instance a cell_text result
  // given back for another cell.
  if (first && text >= first && text < first + held) {
    const std::string copy(text, length);
    if (const int rc = pool.put_string(copy.c_str(), static_cast<int>(copy.size()), &offset); rc < 0) return rc;
  } else if (const int rc = pool.put_string(text, static_cast<int>(length), &offset); rc < 0) {
    return rc;
  }
  cells[static_cast<size_t>(index)].o_data = offset;
  return 0;
}

// ---- Styles ----

int table_exchange::lht_translate_element_style(sgml_data_s* data, tec_style_s* style) {
  // Lays the element's own values over what the style already holds and leaves the rest alone. The
  // load relies on this for inheritance: table style, then row, then cell, each started from a
  // copy of the one before.
  if (!data || !style) return ERROR_PARAMETER;
  // An element without parameters sets no style.
  if (data->parameter_count == 0) return 0;
  // The reader is made on first use and then kept, so translating many elements does not build a
  // new one each time.
  if (!style_reader) style_reader = std::make_unique<sgml_element>();
  sgml_element& reader = *style_reader;
  char text[256];
  text[0] = 0;
  if (reader.get_parameter(data, P_FONT_FAMILY, text, sizeof text) >= 0 && text[0])
    copy_field(style->font, sizeof style->font, text);
  text[0] = 0;
  if (reader.get_parameter(data, P_COLOR, text, sizeof text) >= 0 && text[0])
    copy_field(style->color, sizeof style->color, text);
  const struct {
    uint32_t token;
    uint32_t* field;
  } words[] = {{P_FONT_SIZE, &style->size},          {P_FONT_WEIGHT, &style->weight},
               {P_FONT_STYLE, &style->style},        {P_FONT_VARIANT, &style->variant},
               {P_DECORATION_LINE, &style->txtdec},  {P_DECORATION_STYLE, &style->txtdec_style},
               {P_UNDERLINE_STYLE, &style->underline_style}, {P_TEXT_TRANSFORM, &style->transform}};
  for (const auto& w : words) {
    uint32_t v = PV_NONE;
    if (sgml_element::get_parameter(data, w.token, &v) == 0 && is_given(v)) *w.field = v;
  }
  return 0;
}

// Lays the style found in the cell's content over the style from its elements. A mixed value sets
// mix and keeps the inherited value, and a default or absent one changes nothing. Rule bits are
// added to those already in rules, never cleared.
int table_exchange::lht_translate_profile(cell_profile_s* p, tec_style_s* style, uint32_t* rules) {
  if (!p || !style || !rules) return ERROR_PARAMETER;
  if (std::strcmp(p->font_family, "(mixed)") == 0)
    style->mix = 1;
  else if (profile_text_held(p->font_family))
    copy_field(style->font, sizeof style->font, p->font_family);
  if (std::strcmp(p->color, "(mixed)") == 0)
    style->mix = 1;
  else if (profile_text_held(p->color))
    copy_field(style->color, sizeof style->color, p->color);
  const struct {
    uint32_t value;
    uint32_t* field;
  } words[] = {{p->font_size, &style->size},
               {p->font_weight, &style->weight},
               {p->font_style, &style->style},
               {p->font_variant, &style->variant},
               {p->text_decoration_line, &style->txtdec},
               {p->text_decoration_style, &style->txtdec_style},
               {p->text_underline_style, &style->underline_style},
               {p->text_transform, &style->transform}};
  for (const auto& w : words) {
    if (w.value == PV_MIXED_VALUE)
      style->mix = 1;
    else if (is_given(w.value))
      *w.field = w.value;
  }
  // This comes after the word loop, so an underline seen in the content replaces the decoration
  // set there. With both bits set, 0x2000 wins and gives a double underline; 0x1000 alone resets
  // underline_style to PV_NONE.
  if (p->style_seen & 0x3000) {
    style->underline_style = (p->style_seen & 0x2000) ? keyword(KW_DOUBLE) : PV_NONE;
    style->txtdec = keyword(KW_UNDERLINE);
  }
  if (p->revisions > 0) style->revised = 1;
  // Border styles of the profile: top 0, bottom 2.
  const uint32_t top = p->border_style[0], bottom = p->border_style[2];
  // Border values other than solid and double add no rule.
  if (top == keyword(KW_SOLID_BORDER)) *rules |= TEC_UL_TOP_SINGLE;
  if (top == keyword(KW_DOUBLE_BORDER)) *rules |= TEC_UL_TOP_DOUBLE;
  if (bottom == keyword(KW_SOLID_BORDER)) *rules |= TEC_UL_BOTTOM_SINGLE;
  if (bottom == keyword(KW_DOUBLE_BORDER)) *rules |= TEC_UL_BOTTOM_DOUBLE;
  return 0;
}

int table_exchange::lht_translate_borders(const map_entry_s* e, uint32_t* rules) {
  if (!e || !rules) return ERROR_PARAMETER;
  // The low four bits hold the top rule and the next four the bottom one; 0 is none, 1 single,
  // anything else double. For example 0x21 gives bottom 2 and top 1, so a double bottom and a
  // single top rule.
  const uint32_t bottom = (e->sf_flags >> 4) & 0xF, top = e->sf_flags & 0xF;
  if (bottom) *rules |= bottom == 1 ? TEC_UL_BOTTOM_SINGLE : TEC_UL_BOTTOM_DOUBLE;
  if (top) *rules |= top == 1 ? TEC_UL_TOP_SINGLE : TEC_UL_TOP_DOUBLE;
  return 0;
}

// ---- Loading an HTML table ----

int table_exchange::load_html_table(edit_data_exchange* exchange, edit_area_s* area) {
  if (!exchange || !exchange->document) return ERROR_PARAMETER;
  return load_html_table(exchange->document, exchange->caret_column, exchange->caret_line, area);
}

namespace {

// Cuts trailing white space and no-break spaces; the start past leading
// white space.
const char* trim_cell_text(char* text, int length) {
  // The text is cut in place, so the buffer needs room for a zero byte at text[length]. Leading
  // no-break spaces are kept; only the trailing ones go.
  for (;;) {
    if (length <= 0) break;
    const unsigned char last = static_cast<unsigned char>(text[length - 1]);
    // A no-break space is two bytes in UTF-8, C2 A0, and both must go together. "12" followed by
    // one has length 4, is cut to 2, and the loop then stops at the "2".
    if (last == 0xA0 && length >= 2 && static_cast<unsigned char>(text[length - 2]) == 0xC2) {
      length -= 2;
      continue;
    }
    if (tec_detail::tec_space_at(text, text + length - 1) != 1) break;
    --length;
  }
  text[length] = 0;
  char* p = text;
  while (*p == ' ' || *p == '\t' || *p == '\r' || *p == 0x08) ++p;
  return p;
}

}  // namespace

namespace {

// One line of a document (its stored bytes), into a buffer kept between calls.
struct line_reader {
  // The view handed out by read() points into this buffer, so the next read() overwrites it or,
  // when the buffer grows, leaves it dangling.
  std::unique_ptr<char[]> buffer;
  size_t capacity = 0;
  bool read(mapped_data* document, int line, std::string_view* out) {
    int size = 0;
    if (document->get_native_data_size(line, &size, nullptr) < 0) return false;
    // Room is three bytes for each stored byte plus 8: a stored size of 100 asks for 308. A buffer
    // that is already large enough is used again.
    const size_t need = static_cast<size_t>(std::max(0, size)) * 3 + 8;
    if (need > capacity) {
      // The old contents are not carried over, since each call reads a whole line. When memory
      // runs out the capacity drops to 0, so a later call tries again.
      buffer.reset(new (std::nothrow) char[need]);
      capacity = buffer ? need : 0;
      if (!buffer) return false;
    }
    int length = 0;
    if (document->read_line(line, buffer.get(), &length) < 0) return false;
    *out = std::string_view(buffer.get(), static_cast<size_t>(std::max(0, length)));
    return true;
  }
};

// The nearest "<table" that starts before the position, searching back
// line by line; false when there is none.
bool previous_table_start(mapped_data* document, line_reader* reader, int* x, int* y) {
  std::string_view line;
  for (int l = *y; l >= 0; --l) {
    if (!reader->read(document, l, &line)) return false;
    // On the starting line the search ends just before *x, so a tag that starts exactly there is
    // not found. That lets the caller pass the last result back in and get the table before it.
    // Earlier lines are searched whole.
    size_t end = l == *y ? std::min(line.size(), static_cast<size_t>(std::max(0, *x))) : line.size();
    // "<table" takes 6 bytes, so with fewer left before end no whole one fits there.
    while (end >= 6) {
      const size_t at = line.rfind('<', end - 1);
      if (at == std::string::npos) break;
      if (at + 6 <= line.size()) {
        std::string tag(line.substr(at + 1, 5));
        for (char& c : tag) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        // The name must end after "table", so a longer tag name such as "<tablex" is passed over;
        // the end of the line also ends the name.
        const char after = at + 6 < line.size() ? line[at + 6] : ' ';
        if (tag == "table" && (after == ' ' || after == '>' || after == '\t' || after == '/' || at + 6 == line.size())) {
          *x = static_cast<int>(at);
          *y = l;
          return true;
        }
      }
      end = at;
    }
  }
  return false;
}

// True when every byte of the text above 0x7F is part of a UTF-8 character
// (so plain ASCII counts as UTF-8).
bool is_utf8_text(const std::string& text) {
  // The first byte gives the length of the character and the bytes after it must look like
  // 10xxxxxx. C3 A9 passes as two bytes; a lone E9 before plain letters asks for three bytes and
  // fails.
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    const size_t n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (!n || i + n > text.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

bool holds_position(const html_table_map& map, int x, int y) {
  const bool after_start = y > map.t_sy || (y == map.t_sy && x > map.t_sx);
  const bool before_end = y < map.t_ey || (y == map.t_ey && x <= map.t_ex);
  return after_start && before_end;
}

// The text of a document range, lines joined by LF.
bool copy_range(mapped_data* document, line_reader* reader, int sx, int sy, int ex, int ey, std::string* out) {
  std::string_view line;
  out->clear();
  // The room at once, from the lines' stored sizes.
  size_t bytes = 0;
  // One byte is added per line for its LF. A failed size query only makes the reserved room
  // smaller; the text is still read below.
  for (int l = sy; l <= ey; ++l) {
    int size = 0;
    if (document->get_native_data_size(l, &size, nullptr) < 0) break;
    bytes += static_cast<size_t>(std::max(size, 0)) + 1;
  }
  out->reserve(bytes);
  platform::prefer_large_pages(out->data(), out->capacity());
  for (int l = sy; l <= ey; ++l) {
    if (!reader->read(document, l, &line)) return false;
    // sx cuts the first line and ex the last, both limited to the line's length; a range on one
    // line is cut at both ends.
    const size_t from = l == sy ? std::min(line.size(), static_cast<size_t>(std::max(0, sx))) : 0;
    const size_t to = l == ey ? std::min(line.size(), static_cast<size_t>(std::max(0, ex))) : line.size();
    if (to > from) out->append(line.substr(from, to - from));
    // No LF follows the last line, so line n of the document becomes line n - sy of the copy,
    // which the position shifts rely on.
    if (l < ey) out->push_back('\n');
  }
  return true;
}

}  // namespace

int table_exchange::load_html_table(mapped_data* document, int x, int y, edit_area_s* area) {
  if (!document) return ERROR_PARAMETER;
  // 1: the innermost table at the position. The nearest table starts before
  // it are tried first (the first that holds the position is the innermost);
  // the nesting scan from the document's start decides the rest.
  html_table_map map;
  if (const int rc = map.set_mapped_data(document); rc < 0) return rc;
  if (y < 0 || y >= document->get_total_lines()) return ERROR_SOFT;
  bool mapped = false;
  int cx = x, cy = y;
  line_reader lines;
  // Each round moves cx and cy back to an earlier start. A table that ended before the position is
  // mapped but fails holds_position, so the search goes on to the one before it.
  for (int tries = 0; tries < 3 && previous_table_start(document, &lines, &cx, &cy); ++tries) {
    if (map.map_table(cx, cy, 0) >= 0 && holds_position(map, x, y)) {
      mapped = true;
      break;
    }
  }
  if (!mapped) {
    table_context_s context[MAP_CONTEXT_RECORDS];
    // A position the document does not have lies in no table either.
    const int found = map.get_context(x, y, context);
    if (found <= 0) return IsSevere(found) && found != ERROR_PARAMETER ? found : ERROR_SOFT;
    if (const int rc = map.map_table(context[0].t_sx, context[0].t_sy, 0); rc < 0)
      return IsSevere(rc) ? rc : ERROR_SOFT;
  }
  // The area is filled in before the status check, so the caller gets it even when the table is
  // refused below.
  if (area) *area = {map.t_sx, map.t_sy, map.t_ex, map.t_ey};
  const uint32_t status = map.err_flags;
  // The top bit makes the result negative, so a test for rc < 0 sees a failure while the map's
  // flags stay readable in the other bits. No cell is loaded and the object keeps its former
  // contents.
  if (status & MAP_ERROR_TABLE_CLOSE) return static_cast<int>(status | 0x80000000u);
  return load_mapped_table(document, &map);
}

int table_exchange::load_mapped_table(mapped_data* document, html_table_map* source_map) {
  // The flags are taken now and returned at the end of a load that succeeds.
  const uint32_t status = source_map->err_flags;
  // 2: the table's own font.
  sgml_element& work = source_map->get_access()->element;
  tec_style_s table_style, row_style;
  clear_style(&table_style);
  clear_style(&row_style);
  char row_background[64] = {};
  table_font[0] = 0;
  table_font_size = PV_NONE;
  const int table_entry = source_map->find_table_start();
  if (table_entry >= 0 && source_map->map_get_element(table_entry, &work) >= 0) {
    char text[256] = {};
    if (work.get_parameter(P_FONT_FAMILY, text, sizeof text) >= 0) copy_field(table_font, sizeof table_font, text);
    uint32_t size = PV_NONE;
    if (work.get_parameter(P_FONT_SIZE, &size) == 0 && is_given(size)) table_font_size = size;
  }

  // The cells are read from a copy of the table's source: the map reads a
  // cell's line again for each cell, and a table on a long line would be
  // read whole for every cell. The copy borrows the document's DTD and the
  // map's entries, moved over in its own positions and handed back in the
  // document's when the load ends; element data still come from the
  // document's map.
  struct borrowed_map {
    // The view is declared before the map that reads it, so it is destroyed after that map.
    mapped_data view;
    html_table_map view_map;
    html_table_map* owner = nullptr;
    int sx = 0, sy = 0;
    static void shift(map_entry_s* e, int dx, int dy, bool to_view) {
      using place = int32_t map_entry_s::*;
      static constexpr place places[][2] = {{&map_entry_s::tag_sx, &map_entry_s::tag_sy},
                                            {&map_entry_s::tag_ex, &map_entry_s::tag_ey},
                                            {&map_entry_s::data_sx, &map_entry_s::data_sy},
                                            {&map_entry_s::data_ex, &map_entry_s::data_ey},
                                            {&map_entry_s::elem_sx, &map_entry_s::elem_sy},
                                            {&map_entry_s::elem_ex, &map_entry_s::elem_ey}};
      for (const auto& [x, y] : places) {
        int32_t& px = e->*x;
        int32_t& py = e->*y;
        // A negative line marks a position that is not set, and it stays as it is in both
        // directions.
        if (py < 0) continue;
        if (to_view) {
          if (py == dy) px -= dx;
          py -= dy;
        } else {
          if (py == 0) px += dx;
          py += dy;
        }
      }
    }
    ~borrowed_map() {
      // This runs on every way out, early error returns included, so the caller's map gets its
      // entries back in document positions. Owner is set only once the entries have been moved.
      if (owner) {
        for (map_entry_s& e : view_map.entries) shift(&e, sx, sy, false);
        owner->entries = std::move(view_map.entries);
      }
      view.document_dtd = nullptr;
    }
  } holder;
  mapped_data& view = holder.view;
  html_table_map& view_map = holder.view_map;
  html_table_map* reader = source_map;
  int base_x = 0, base_y = 0;
  std::string copy;
  line_reader lines;
  source_utf8 = false;
  const int sx = source_map->t_sx, sy = source_map->t_sy;
  // If the copy or its mapping fails at any step, reader stays the source map and the base stays
  // 0, so the cells are read straight from the document with the same code below.
  if (copy_range(document, &lines, sx, sy, source_map->t_ex, source_map->t_ey, &copy)) {
    source_utf8 = is_utf8_text(copy);
    uint64_t view_flags = MD_MAP_KEEP_TABS;
    if (view.map_string(copy.c_str(), &view_flags, nullptr) >= 0) {
      view.document_dtd = document->document_dtd;
      if (view_map.set_mapped_data(&view) >= 0) {
        // From here until holder is destroyed the source map has no entries of its own, so the
        // loop below hands it the entry itself and not an index.
        view_map.entries = std::move(source_map->entries);
        holder.owner = source_map;
        holder.sx = sx;
        holder.sy = sy;
        for (map_entry_s& e : view_map.entries) borrowed_map::shift(&e, sx, sy, true);
        view_map.t_sx = 0;
        view_map.t_sy = 0;
        view_map.t_ex = source_map->t_ex;
        view_map.t_ey = source_map->t_ey;
        if (view_map.t_ey >= 0) {
          // The end column moves only for a table that ends on the line it starts on.
          if (view_map.t_ey == sy) view_map.t_ex -= sx;
          view_map.t_ey -= sy;
        }
        view_map.rows = source_map->rows;
        reader = &view_map;
        base_x = sx;
        base_y = sy;
      }
    }
  }
  html_table_map& map = *reader;
  // The way back from the reader's positions to the document's, for the positions stored in cells.
  // With base 0 it changes nothing.
  auto to_document = [&](int px, int py, int32_t* ox, int32_t* oy) {
    *ox = py == 0 ? px + base_x : px;
    *oy = py + base_y;
  };

  // 3: columns and spans.
  int spans = 0, columns_seen = 0;
  for (int i = 0; i < map.entry_count(); ++i) {
    const map_entry_s& e = *map.entry(i);
    if (kind_of_entry(e) != ME_TYPE_CELL) continue;
    const int cspan = std::max(1, e.cell.c_s), rspan = std::max(1, e.cell.r_s);
    // Only cells one column wide count, so a spanning heading does not add columns by itself:
    // plain cells at 0 and 1 and a wide one at 4 give 2. Columns from 512 up are left out.
    if (cspan == 1 && e.x >= 0 && e.x < 512) columns_seen = std::max(columns_seen, e.x + 1);
    if (rspan > 1) ++spans;
  }
  // initialize() zeroes the counts, so they were gathered in locals and are stored after it. At
  // most one cell is made per entry, so the entry count is room enough for all of them.
  if (const int rc = initialize(map.entry_count()); rc < 0) return rc;
  column_count = columns_seen;
  row_span_count = spans;
  row_count = map.rows;

  // 4 to 7: the entries in order.
  std::vector<char> buffer(static_cast<size_t>(kCellTextLimit) + 2);
  // row_index counts the rows that hold cells, without gaps: cells on map rows 0, 2 and 5 get r_x
  // 0, 1 and 2.
  int row_index = -1, last_map_row = -1, last_column = -1;
  for (int i = 0; i < map.entry_count(); ++i) {
    const map_entry_s& e = *map.entry(i);
    const uint32_t kind = kind_of_entry(e);
    if (kind == ME_TYPE_TABLE) {
      if (source_map->map_get_element(*map.entry(i), &work) >= 0) lht_translate_element_style(&work.data, &table_style);
      continue;
    }
    if (kind == ME_TYPE_ROW) {
      // Each row starts again from the table's style and no background, so nothing carries over
      // from the row before.
      row_style = table_style;
      row_background[0] = 0;
      if (source_map->map_get_element(*map.entry(i), &work) >= 0) {
        lht_translate_element_style(&work.data, &row_style);
        char text[256] = {};
        if (work.get_parameter(P_BACKGROUND_COLOR, text, sizeof text) >= 0)
          copy_field(row_background, sizeof row_background, text);
      }
      continue;
    }
    if (kind != ME_TYPE_CELL) continue;
    const bool has_element = source_map->map_get_element(*map.entry(i), &work) >= 0;
    tec_cell_s* c = nullptr;
    // An entry at the same row and column as the last cell made adds to that cell instead of
    // starting a new one; its text is joined further down.
    const bool continues = !cells.empty() && e.y == last_map_row && e.x == last_column;
    if (continues) {
      c = &cells.back();
    } else {
      if (e.y != last_map_row) ++row_index;
      if (const int rc = add_cell(&c); rc < 0) return rc;
      c->r_x = row_index;
      c->c_x = e.x;
      c->c_span = std::max(1, e.cell.c_s);
      to_document(e.data_sx, e.data_sy, &c->f_sx, &c->f_sy);
      // This is the alignment of the cell entry; one found in the content replaces it below.
      if (is_given(e.cell.text_align)) c->k_text_align = e.cell.text_align;
      char text[256] = {};
      if (has_element && work.data.parameter_count > 0) {
        uint32_t w = PV_NONE;
        if (work.get_parameter(P_PADDING_LEFT, &w) == 0 && is_given(w)) c->v_indent = w;
        w = PV_NONE;
        if (work.get_parameter(P_TEXT_INDENT, &w) == 0 && is_given(w)) c->v_text_indent = w;
        work.get_parameter(P_BACKGROUND_COLOR, text, sizeof text);
      }
      // The cell's own background goes before the row's, and the flag tells an inherited one from
      // its own.
      if (text[0]) {
        copy_field(c->background, sizeof c->background, text);
      } else if (row_background[0]) {
        copy_field(c->background, sizeof c->background, row_background);
        c->cell_flags |= TEC_CF_ROW_BACKGROUND;
      }
      lht_translate_borders(&e, &c->ul_flags);
      last_map_row = e.y;
      last_column = e.x;
    }
    // 6: style, profile and rules.
    c->style = row_style;
    // The style is built anew for each entry, so for a cell with several entries the last one
    // decides the style, while its rules in ul_flags add up.
    if (has_element) lht_translate_element_style(&work.data, &c->style);
    // The profile and the text come from one walk over the cell's content.
    cell_profile_s profile;
    html_table_map::cell_profile_reset(&profile);
    uint32_t content = 0;
    int length = 0;
    if (map.get_cell_profile_and_text(i, &profile, nullptr, buffer.data(), kCellTextLimit + 1, &content, &length) >= 0) {
      lht_translate_profile(&profile, &c->style, &c->ul_flags);
      if (is_given(profile.text_align)) c->k_text_align = profile.text_align;
    }
    if (e.cf_flags & 0x1000) c->ul_flags |= TEC_UL_BOTTOM_SINGLE;
    if (e.cf_flags & 0x2000) c->ul_flags |= TEC_UL_BOTTOM_DOUBLE;
    // A cell ends where the next entry's tag begins, and the last one at the table's end. A
    // continuing entry moves the end of its cell forward.
    if (const map_entry_s* next = map.entry(i + 1))
      to_document(next->tag_sx, next->tag_sy, &c->f_ex, &c->f_ey);
    else
      to_document(map.t_ex, map.t_ey, &c->f_ex, &c->f_ey);
    // 7: the text.
    if (length < 0 && IsSevere(length)) return length;
    // A negative length that is not severe becomes 0 and so an empty text; severe ones have
    // already ended the load.
    const int n = std::clamp(length, 0, kCellTextLimit);
    buffer[static_cast<size_t>(n)] = 0;
    const char* text = trim_cell_text(buffer.data(), n);
    if (content & MAP_GCCT_CHAR_ENTITIES) c->cell_flags |= TEC_CF_KEEP_ENTITIES;
    // create_cell_profile reads this flag so that a cell with an object but no text is not typed
    // as empty.
    if (content & MAP_GCCT_OBJECTS) {
      c->cell_flags |= TEC_CF_NOT_PLAIN;
      c->style.mix = 1;
    }
    if (content & MAP_GCCT_WHITE_TEXT) white_text = 1;
    if ((content & 0xF) == 1 && (content & MAP_GCCT_STYLE_SUP)) c->cell_flags |= TEC_CF_FOOTNOTE_MARK;
    if (text[0] && c->o_data <= 0) {
      if (const int rc = set_cell_text(c, text); rc < 0) return rc;
    } else if (text[0]) {
      // The joined text is built outside the pool and stored as a new string, with nothing put
      // between the parts: "12" and "34" give "1234".
      std::string joined = cell_text(c);
      joined += text;
      if (const int rc = set_cell_text(c, joined.c_str()); rc < 0) return rc;
    }
  }
  // A result above 0 carries the map's flags for a table that was loaded; it is not a failure.
  return static_cast<int>(status);
}

// ---- Typing every cell ----

int table_exchange::create_cell_profile(tec_cell_s* c) {
  if (!c) return ERROR_PARAMETER;
  const char* text = cell_text(c);
  // The old type bits are cleared first so that typing can be repeated after a text changes. The
  // other flags, such as TEC_CF_NOT_PLAIN tested next, must lie outside this mask.
  c->cell_flags &= ~(ME_CF_TYPE_MASK | 0x7F00u);
  if (!text[0] && !(c->cell_flags & TEC_CF_NOT_PLAIN)) {
    c->cell_flags |= ME_CF_TYPE_EMPTY;
    return 0;
  }
  // get_cell_type works on a copy, so when it fails the cell is left with its type bits cleared
  // and no half-set type.
  uint32_t f = c->cell_flags;
  const int rc = get_cell_type(text, &f);
  if (rc < 0) return rc;
  c->cell_flags = f;
  return 0;
}

// Needs the cell texts to be loaded. It stops at the first cell that fails, reports that cell's
// code and returns ERROR_CONDITION in its place; the cells before it stay typed. An empty array
// gives 0.
int table_exchange::create_cell_array_profile() {
  for (tec_cell_s& c : cells) {
    if (const int rc = create_cell_profile(&c); rc < 0) {
      mb::internal("table_exchange::create_cell_array_profile", 1, rc);
      return ERROR_CONDITION;
    }
  }
  return 0;
}
