// The measuring pass of a table: the table, row and cell elements laid out
// without objects only to record each cell's content widths and width
// request against its discrete column, the nesting levels and row spans
// both passes share, and the attributes of TABLE, TR, TD and TH.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_measure.h"

namespace {

// The records use this same -1 for "no value given", in the width request, border, cellpadding and
// cellspacing of a table and in the width and height of a cell, so the two must stay equal.
constexpr int32_t SCAN_NO_VALUE = -1;
constexpr uint8_t SCAN_FONT_BOLD = 2;  // the font-weight ordinal of bold
constexpr int32_t SCAN_MARGIN_AUTO = static_cast<int32_t>(0x380000F8u);
// Float modes and the table's align field number the sides differently: float left is 2 but align
// left is 1, float right is 3 but align right is 2. table_scan_start() translates one into the
// other, so the codes must not be copied across.
constexpr uint8_t SCAN_FLOAT_LEFT = 2, SCAN_FLOAT_RIGHT = 3;
// The keyword form of BORDER: one pixel.
constexpr int32_t SCAN_BORDER_KEYWORD = 100;
constexpr uint32_t SCAN_BORDER_LIGHT = 0x00D0D0D0u, SCAN_BORDER_DARK = 0x00808080u;
constexpr uint8_t SCAN_DISPLAY_ROW = 25;

// Tells a length or percentage from a value that carries no size. Percentages pass, so a caller
// that needs an absolute width must still look at the unit, as the column code does for
// PT_PERCENT.
bool scan_is_measure(int32_t value) {
  if (value == SCAN_NO_VALUE) return false;
  const uint32_t unit = static_cast<uint32_t>(value) & xString::PT_MASK;
  return unit != xString::PT_KEYWORD && unit != xString::PT_STRING;
}

// Gives an inset in the 16 bits that the table record keeps for it. Whatever is not a measure, or
// fails to convert, counts as 0, and a result out of range is held at the limit, so 40000 twips
// becomes 32767. The base is raised to at least 1, so an enclosing box of no width never passes a
// base of zero or less.
int16_t scan_twips16(int32_t value, int32_t base) {
  if (!scan_is_measure(value)) return 0;
  int twips = 0;
  if (xString::pv_to_twips(static_cast<uint32_t>(value), &twips, std::max(base, 1)) != 0) return 0;
  return static_cast<int16_t>(std::clamp(twips, -32768, 32767));
}

// An attribute's token in the document's DTD, 0 when it has none.
uint32_t table_attribute_token(dtd* d, const char* name) {
  // The lookup's result is not tested; the token stays 0 if the DTD does not fill it in.
  uint32_t t = 0;
  d->attribute_to_token(name, &t);
  return t;
}

}  // namespace

// ---- Shared by both passes ----

void compose::table_debug(const char* format) {
  // The format is given four ints in a fixed order: line, position, number of the last table,
  // level index. A caller's format must use them in that order and with int conversions. Text past
  // 159 characters is cut off.
  if (!debug_compose) return;
  int x = 0, y = 0;
  if (access) {
    x = access->parse.item_start_x;
    y = access->parse.item_start_y;
  }
  char line[160];
  std::snprintf(line, sizeof line, format, y, x, tdm_last, tcs_pos);
  debug_line(line);
}

// Moves to the next nesting level and clears it. Levels run from 0 to TABLE_MAX_DEPTH - 1, with -1
// for no table, so sixteen nested tables take levels 0 to 15. A seventeenth leaves tcs_pos at 15
// and sets tcs_overflow to 1. Every entry needs one table_level_leave().
int compose::table_level_enter(const char* caller) {
  if (tcs_pos + 1 >= TABLE_MAX_DEPTH) {
    // The deepest level is reused; the overflow is counted so that the
    // levels are left in step with the tables that entered them.
    // Reported once for each run of tables past it, not for every one of them.
    if (caller && tcs_overflow == 0) mb::internal(caller, 1, ERROR_CONDITION);
    ++tcs_overflow;
    tcs_pos = TABLE_MAX_DEPTH - 1;
  } else {
    ++tcs_pos;
  }
  // A level is used again by each later table at the same depth, so the rows, columns and spans of
  // the previous one must not remain.
  tcs[static_cast<size_t>(tcs_pos)] = table_scan_state_s{};
  return 0;
}

// Undoes one table_level_enter(). The overflow is counted down first, because the tables past the
// limit are the innermost and so the first to close; tcs_pos moves only when none of them is left.
// Leaving with no level open changes nothing.
void compose::table_level_leave() {
  if (tcs_overflow > 0) --tcs_overflow;
  else if (tcs_pos >= 0) --tcs_pos;
}

// Start column and span must both match: a cell at column 0 with span 1 and one at column 0 with
// span 2 have separate entries. The scan adds an entry only after this search fails, so a pair
// occurs once in a table and the index found is the only one.
int compose::table_find_entry(const table_data_s& table, int32_t column, int32_t span) const {
  for (size_t i = 0; i < table.columns.size(); ++i)
    if (table.columns[i].start_column == column && table.columns[i].span == span) return static_cast<int>(i);
  return -1;
}

// The maximum is never below the minimum, even when the box recorded a widest line shorter than
// its widest unbreakable piece: 900 and 700 give 900 for both. Padding and borders are not
// included; table_cell_scan_end() adds them to the minimum.
void compose::table_cell_content_widths(const box_state_s& cell, int32_t* minimum, int32_t* maximum) {
  // The widest unbreakable content and the widest line the cell's content
  // reached while it was measured.
  *minimum = std::max(cell.widest, 0);
  *maximum = std::max(cell.max_width, *minimum);
}

// Records a cell that reaches into later rows and returns its index in the level's spans, or
// ERROR_EOD when TABLE_MAX_ROWSPANS are already held. Rows count from 0 while level.rows is the
// number of rows opened, hence the minus one: a cell of the third row with a row span of 2 gets
// first_row 2 and end_row 4, the end being exclusive.
int compose::table_rowspan_add(int32_t row_span, int32_t column_span, int32_t box, uint8_t valign) {
  table_scan_state_s& level = tcs[static_cast<size_t>(tcs_pos)];
  if (level.span_count >= TABLE_MAX_ROWSPANS) return ERROR_EOD;
  table_rowspan_s& span = level.spans[static_cast<size_t>(level.span_count)];
  span = table_rowspan_s{};
  span.first_row = level.rows - 1;
  span.end_row = span.first_row + row_span;
  span.first_column = level.column - column_span;
  span.end_column = level.column;
  span.box = box;
  span.valign = valign;
  return level.span_count++;
}

// Moves level.column past the columns that cells from earlier rows still occupy. The spans are not
// sorted by column, so a jump may land on a span already looked at, and the search repeats until a
// whole round moves nothing. With spans held over columns 3 to 3 and 1 to 2, in that order, column
// 1 goes to 3 in the first round and to 4 in the second.
void compose::table_skip_spanned_columns() {
  table_scan_state_s& level = tcs[static_cast<size_t>(tcs_pos)];
  const int32_t row = level.rows - 1;
  for (bool moved = true; moved;) {
    moved = false;
    for (int32_t i = 0; i < level.span_count; ++i) {
      const table_rowspan_s& span = level.spans[static_cast<size_t>(i)];
      // The first comparison is strict so that a span does not push aside the cells of the row it
      // starts in; those are placed by the column count alone.
      if (span.first_row < row && row < span.end_row && span.first_column <= level.column &&
          level.column < span.end_column) {
        level.column = span.end_column;
        moved = true;
      }
    }
  }
}

// Closes the gaps in place and keeps the order of the remaining spans. Their indexes may change,
// so an index from table_rowspan_add() must not be kept across a call to this.
void compose::table_drop_ended_spans() {
  table_scan_state_s& level = tcs[static_cast<size_t>(tcs_pos)];
  int32_t kept = 0;
  for (int32_t i = 0; i < level.span_count; ++i)
    if (level.spans[static_cast<size_t>(i)].end_row > level.rows)
      level.spans[static_cast<size_t>(kept++)] = level.spans[static_cast<size_t>(i)];
  level.span_count = kept;
}

// The box of a table part over the parent box's content, with its first
// line started; the measuring pass keeps no objects.
int compose::table_open_box(uint32_t element, int32_t x, int32_t y, int32_t width) {
  // The order matters: the box must be on the stack before it can be anchored, have an object or
  // start a line, since those steps work on the top box. A failure after the push leaves the box
  // on the stack for the caller's error path.
  int result = box_push(element, x, y, width);
  if (result < 0) return result;
  if ((result = box_anchor()) < 0) return result;
  if (!measuring_pass && (result = block_object_create()) < 0) return result;
  return line_start(false, &top_box());
}

// The nearest open box of a table part (BOX_TABLE, BOX_ROW or BOX_CELL)
// inside the current table, -1 when none.
int compose::table_find_open(uint32_t part) const {
  // The wanted part is tested before the table bit, so a search for BOX_TABLE finds the nearest
  // table, while a search for a row or cell stops there and cannot return one that belongs to an
  // enclosing table. The box at index 0 is never returned, which is why callers test for a result
  // above 0.
  for (int32_t at = box_depth; at > 0; --at) {
    const uint32_t flags = box_stack[static_cast<size_t>(at)].flags;
    if (flags & part) return at;
    if (flags & BOX_TABLE) return -1;
  }
  return -1;
}

int compose::table_find_open_cell() const { return table_find_open(BOX_CELL); }

// Pops the boxes down to and including the box at a stack index, each
// closed one flagged when it was left open.
int compose::table_pop_to(int32_t at, uint32_t flag_open) {
  // The caller passes an index above 0, as found by table_find_open(). With boxes 5, 6 and 7 open
  // and at being 5, boxes 7 and 6 get the flag and 5 does not, since it is the one being closed on
  // purpose. Each box's last line is finished before the pop, while the box is still on top.
  int result = 0;
  while (box_depth >= at && box_depth > 0) {
    if (box_depth > at) top_box().flags |= flag_open;
    line_finish(&top_box());
    if ((result = box_pop()) < 0) return result;
  }
  return 0;
}

// ---- Attributes ----

int compose::table_attributes(table_data_s* table) {
  // Reads the attributes into the record and also into current_props, which the table's box and
  // insets are taken from afterwards. For background, height and width a style declaration wins,
  // and the attribute only fills what was left open.
  if (!table || !access || !access->get_dtd()) return ERROR_PARAMETER;
  dtd* d = access->get_dtd();
  auto token = [d](const char* name) { return table_attribute_token(d, name); };
  uint32_t word = 0;
  char text[64];
  // ALIGN.
  if (access->element.get_parameter(token("ALIGN"), text, sizeof text) >= 0 && text[0]) {
    if (strcasecmp(text, "left") == 0) table->align = 1;
    else if (strcasecmp(text, "right") == 0) table->align = 2;
    else if (strcasecmp(text, "center") == 0 || strcasecmp(text, "middle") == 0) table->align = 3;
    else message(3, "Invalid ALIGN value");
    if (table->align && (current_props.float_mode == 0 || current_props.float_mode == 1) && table->float_mode == 0)
      table->float_mode = current_props.text_align == 1 ? 2 : current_props.text_align == 2 ? 3 : 1;
  }
  // Three conditions must hold: the attribute is there, no background colour is declared, and the
  // value is a real colour. An unreadable BGCOLOR therefore leaves the properties alone.
  if (access->element.get_parameter(token("BGCOLOR"), &word, CSS_PROPS_NO_COLOR) >= 0 &&
      current_props.background_color == CSS_PROPS_NO_COLOR && word != CSS_PROPS_NO_COLOR)
    current_props.background_color = word;
  if (access->element.get_parameter(token("BORDERCOLOR"), &word, CSS_PROPS_NO_COLOR) >= 0)
    table->border_color = word;
  // BORDER: a number is its width in pixels, the bare keyword one pixel.
  if (access->element.get_parameter(token("BORDER"), &word) >= 0) {
    // The attribute is read twice, as a value and as text, because only the text shows the bare
    // form, which arrives empty or as the attribute's own name. A value without a usable number is
    // treated like the bare keyword.
    const uint32_t unit = word & xString::PT_MASK;
    text[0] = 0;
    access->element.get_parameter(token("BORDER"), text, sizeof text);
    const bool keyword = text[0] == 0 || strcasecmp(text, "border") == 0;
    const int32_t value =
        (keyword || unit == xString::PT_KEYWORD || unit == xString::PT_STRING || unit == xString::PT_BOOL ||
         word == PV_DEFAULT)
            ? SCAN_BORDER_KEYWORD
            : static_cast<int32_t>(word);
    table->border = value;
    int twips = 0;
    // If the conversion fails, border_twips keeps the 0 of a new record. That value, or a width
    // that converts to 0, leaves the border properties untouched, while table->border still
    // records that BORDER was given.
    if (xString::pv_to_twips(static_cast<uint32_t>(value), &twips) == 0) table->border_twips = std::max(twips, 0);
    if (table->border_twips > 0) {
      const uint32_t light = table->border_color != CSS_PROPS_NO_COLOR ? table->border_color : SCAN_BORDER_LIGHT;
      const uint32_t dark = table->border_color != CSS_PROPS_NO_COLOR ? table->border_color : SCAN_BORDER_DARK;
      // All sides get the light colour first, then right and bottom are overwritten with the dark
      // one, which gives a raised look. With BORDERCOLOR both are the same colour, so the frame is
      // flat. The order of the two steps cannot be swapped.
      border_attribute(static_cast<uint32_t>(value), &current_props, light);
      current_props.border_right.color = current_props.border_bottom.color = dark;
    }
  }
  // Cellpadding starts at 1 and cellspacing at 2, so both hold a value after this call. An
  // attribute that is not a measure leaves the default in place.
  table->cellpadding = static_cast<int32_t>(xString::int_to_pv(1));
  if (access->element.get_parameter(token("CELLPADDING"), &word) >= 0 && scan_is_measure(static_cast<int32_t>(word)))
    table->cellpadding = static_cast<int32_t>(word);
  table->cellspacing = static_cast<int32_t>(xString::int_to_pv(2));
  if (access->element.get_parameter(token("CELLSPACING"), &word) >= 0 && scan_is_measure(static_cast<int32_t>(word)))
    table->cellspacing = static_cast<int32_t>(word);
  if (current_props.height == CSS_PROPS_NO_MEASURE && access->element.get_parameter(token("HEIGHT"), &word) >= 0 &&
      scan_is_measure(static_cast<int32_t>(word)))
    current_props.height = static_cast<int32_t>(word);
  // BACKGROUND, unless background-image is declared.
  if (current_props.background_image[0] == 0)
    access->element.get_parameter(token("BACKGROUND"), current_props.background_image,
                                  sizeof current_props.background_image);
  // FRAME and RULES as codes, SUMMARY as written.
  static const char* const frames[] = {"void", "above", "below", "hsides", "lhs", "rhs", "vsides", "box", "border"};
  // A code is the position in the list plus one, so the order here must follow the TABLE_RULES_
  // constants, as the list above follows TABLE_FRAME_: "cols" is at index 3 and gives 4. A word
  // not in the list leaves the code at 0.
  static const char* const rules[] = {"none", "groups", "rows", "cols", "all"};
  table->frame = table->rules = 0;
  if (access->element.get_parameter(token("FRAME"), text, sizeof text) >= 0)
    for (uint8_t i = 0; i < sizeof frames / sizeof frames[0]; ++i)
      if (strcasecmp(text, frames[i]) == 0) table->frame = static_cast<uint8_t>(i + 1);
  if (access->element.get_parameter(token("RULES"), text, sizeof text) >= 0)
    for (uint8_t i = 0; i < sizeof rules / sizeof rules[0]; ++i)
      if (strcasecmp(text, rules[i]) == 0) table->rules = static_cast<uint8_t>(i + 1);
  table->summary.clear();
  {
    char summary[TABLE_SUMMARY_MAX + 1];
    if (access->element.get_parameter(token("SUMMARY"), summary, sizeof summary) >= 0) {
      // Ends the text whatever the copy left in the last byte, so the string assignment below
      // stops within the buffer and a summary has at most TABLE_SUMMARY_MAX bytes.
      summary[TABLE_SUMMARY_MAX] = 0;
      table->summary = summary;
    }
  }
  // WIDTH ("auto" means none).
  table->width_request = SCAN_NO_VALUE;
  // The request may be a percentage; it is kept as a property value and not converted here.
  if (scan_is_measure(current_props.width)) {
    table->width_request = current_props.width;
  } else if (access->element.get_parameter(token("WIDTH"), &word) >= 0 && scan_is_measure(static_cast<int32_t>(word))) {
    table->width_request = static_cast<int32_t>(word);
  }
  return 0;
}

int compose::table_row_attributes(int32_t* height, uint8_t* valign) {
  // On this error neither output is written, so the caller must test the result before using them.
  // Otherwise both are set: height to -1 and valign to 0 when nothing usable was given.
  if (!access || !access->get_dtd()) return ERROR_PARAMETER;
  dtd* d = access->get_dtd();
  auto token = [d](const char* name) { return table_attribute_token(d, name); };
  uint32_t word = 0;
  char text[64];
  // ALIGN on a row goes straight into current_props, unlike ALIGN on a cell, which is only
  // reported in the request. It counts only when no text alignment is declared.
  if (access->element.get_parameter(token("ALIGN"), text, sizeof text) >= 0 && current_props.text_align == 0) {
    if (strcasecmp(text, "left") == 0) current_props.text_align = 1;
    else if (strcasecmp(text, "right") == 0) current_props.text_align = 2;
    else if (strcasecmp(text, "center") == 0) current_props.text_align = 3;
  }
  if (access->element.get_parameter(token("BGCOLOR"), &word, CSS_PROPS_NO_COLOR) >= 0 &&
      current_props.background_color == CSS_PROPS_NO_COLOR && word != CSS_PROPS_NO_COLOR)
    current_props.background_color = word;
  *height = SCAN_NO_VALUE;
  if (scan_is_measure(current_props.height)) *height = current_props.height;
  else if (access->element.get_parameter(token("HEIGHT"), &word) >= 0 && scan_is_measure(static_cast<int32_t>(word)))
    *height = static_cast<int32_t>(word);
  *valign = 0;
  if (access->element.get_parameter(token("VALIGN"), text, sizeof text) >= 0) {
    if (strcasecmp(text, "top") == 0) *valign = TABLE_VALIGN_TOP;
    else if (strcasecmp(text, "middle") == 0 || strcasecmp(text, "center") == 0) *valign = TABLE_VALIGN_MIDDLE;
    else if (strcasecmp(text, "bottom") == 0) *valign = TABLE_VALIGN_BOTTOM;
  }
  return 0;
}

int compose::table_cell_attributes(table_cell_request_s* cell) {
  if (!cell || !access || !access->get_dtd()) return ERROR_PARAMETER;
  dtd* d = access->get_dtd();
  auto token = [d](const char* name) { return table_attribute_token(d, name); };
  *cell = table_cell_request_s{};
  uint32_t word = 0;
  int number = 0;
  char text[64];
  // A declared alignment is taken over as it is. When there is none, ALIGN is reported here and
  // current_props.text_align stays 0.
  cell->own_text_align = current_props.text_align;
  if (access->element.get_parameter(token("ALIGN"), text, sizeof text) >= 0 && current_props.text_align == 0) {
    if (strcasecmp(text, "left") == 0) cell->own_text_align = 1;
    else if (strcasecmp(text, "right") == 0) cell->own_text_align = 2;
    else if (strcasecmp(text, "center") == 0) cell->own_text_align = 3;
  }
  if (access->element.get_parameter(token("BGCOLOR"), &word, CSS_PROPS_NO_COLOR) >= 0 &&
      current_props.background_color == CSS_PROPS_NO_COLOR && word != CSS_PROPS_NO_COLOR)
    current_props.background_color = word;
  // The span is stored unchecked and tested at the end of the function. Row spans only have a
  // lower limit, so a ROWSPAN of 0 becomes 1.
  if (access->element.get_parameter(token("COLSPAN"), &number) >= 0) cell->column_span = number;
  if (access->element.get_parameter(token("ROWSPAN"), &number) >= 0) cell->row_span = std::max(number, 1);
  if (scan_is_measure(current_props.height)) {
    cell->height = current_props.height;
  } else if (access->element.get_parameter(token("HEIGHT"), &word) >= 0 && scan_is_measure(static_cast<int32_t>(word))) {
    cell->height = static_cast<int32_t>(word);
    // The height is also put into the current properties; a WIDTH attribute goes into the request
    // only.
    current_props.height = cell->height;
  }
  if (scan_is_measure(current_props.width)) cell->width = current_props.width;
  else if (access->element.get_parameter(token("WIDTH"), &word) >= 0 && scan_is_measure(static_cast<int32_t>(word)))
    cell->width = static_cast<int32_t>(word);
  if (access->element.get_parameter(token("VALIGN"), text, sizeof text) >= 0) {
    if (strcasecmp(text, "top") == 0) cell->valign = TABLE_VALIGN_TOP;
    else if (strcasecmp(text, "middle") == 0 || strcasecmp(text, "center") == 0) cell->valign = TABLE_VALIGN_MIDDLE;
    else if (strcasecmp(text, "bottom") == 0) cell->valign = TABLE_VALIGN_BOTTOM;
  }
  // BACKGROUND, unless background-image is declared.
  if (current_props.background_image[0] == 0)
    access->element.get_parameter(token("BACKGROUND"), current_props.background_image,
                                  sizeof current_props.background_image);
  // NOWRAP, or the cell's white-space: nowrap.
  cell->nowrap = access->element.get_parameter(token("NOWRAP"), &word) >= 0;
  // The presence of NOWRAP is enough, whatever its value. The style is looked at only without it,
  // and only if the DTD has a token for the property.
  if (!cell->nowrap) {
    uint32_t white_space = 0;
    if (d->property_to_token("white-space", &white_space) >= 0 && white_space &&
        access->element.get_parameter(white_space, text, sizeof text) >= 0)
      cell->nowrap = strcasecmp(text, "nowrap") == 0;
  }
  // A column span outside 1 to TABLE_MAX_SPAN falls back to 1 and is not cut to the limit: 128
  // stays 128, while 129 and 0 both become 1. So level.column always advances by at least one
  // column per cell.
  if (cell->column_span < 1 || cell->column_span > TABLE_MAX_SPAN) cell->column_span = 1;
  return 0;
}

// ---- The measuring pass ----

int compose::table_scan_start() {
  // 1. The table's box goes into the receiving box.
  const int parent = compose_find_parent_box();
  if (parent < 0) return ERROR_CONDITION;
  table_data_s table{};
  // This must come before the insets are read below, since BORDER works by changing the border
  // properties in current_props. It also comes before any shared state changes, so a failure here
  // leaves the levels and the table data as they were.
  int result = table_attributes(&table);
  if (result < 0) return result;
  // The first table met while table mode is off starts the pass: it saves the enclosing box and
  // the parse position, empties the table data and turns measuring on. Tables nested in it find
  // the mode on and only add to the data, so the saved state stays that of the outermost table.
  const bool outermost = (table_mode & TABLE_MODE_ON) == 0;
  if (outermost) {
    const box_state_s& enclosing = box_stack[static_cast<size_t>(parent)];
    table_saved = table_saved_state_s{};
    table_saved.parse_x = access ? access->parse.item_start_x : 0;
    table_saved.parse_y = access ? access->parse.item_start_y : 0;
    table_saved.box_depth = box_depth;
    table_saved.border_y = enclosing.border.y;
    table_saved.border_x = enclosing.border.x;
    table_saved.border_height = enclosing.border.height;
    table_saved.content_height = enclosing.content.height;
    table_saved.flags = enclosing.flags;
    table_saved.line_y = enclosing.line_y;
    table_saved.line_height = enclosing.line_height;
    table_saved.measuring = measuring_pass;
    tdm.clear();
    tdm_last = 0;
    tcs_pos = -1;
    tcs_overflow = 0;
    table_mode = TABLE_MODE_ON | TABLE_MODE_SCAN;
    measuring_pass = true;
  }
  // 2. and 3. A level and a table record.
  const int32_t enclosing_table = tcs_pos >= 0 ? tcs[static_cast<size_t>(tcs_pos)].table : -1;
  // The enclosing table and entry must be read before the new level is entered, which moves
  // tcs_pos and clears the level it arrives at.
  const int32_t enclosing_entry = tcs_pos >= 0 ? tcs[static_cast<size_t>(tcs_pos)].entry : -1;
  table_level_enter("table_scan_start() -- too many embedded tables");
  const box_state_s& enclosing = box_stack[static_cast<size_t>(parent)];
  table.source_pos = access ? access->parse.item_start_x : 0;
  table.source_line = access ? access->parse.item_start_y : 0;
  table.parent = static_cast<int16_t>(std::clamp<int32_t>(enclosing_table, -1, INT16_MAX));
  table.parent_column = static_cast<int16_t>(std::clamp<int32_t>(enclosing_table >= 0 ? enclosing_entry : -1, -1, INT16_MAX));
  table.enclosing_y = enclosing.border.y;
  table.enclosing_x = enclosing.content.x;
  table.available = enclosing.content.width;
  table.x = enclosing.content.x;
  // Percentages in margins, padding and borders are all taken from the enclosing content width,
  // the top and bottom ones included, as CSS has it for margins and padding.
  const int32_t base = enclosing.content.width;
  table.margin[TABLE_TOP] = scan_twips16(current_props.margin_top, base);
  table.margin[TABLE_BOTTOM] = scan_twips16(current_props.margin_bottom, base);
  table.margin[TABLE_LEFT] = scan_twips16(current_props.margin_left, base);
  table.margin[TABLE_RIGHT] = scan_twips16(current_props.margin_right, base);
  table.padding[TABLE_TOP] = scan_twips16(current_props.padding_top, base);
  table.padding[TABLE_BOTTOM] = scan_twips16(current_props.padding_bottom, base);
  table.padding[TABLE_LEFT] = scan_twips16(current_props.padding_left, base);
  table.padding[TABLE_RIGHT] = scan_twips16(current_props.padding_right, base);
  // A border without a style takes no room, even if a width is declared for it.
  table.border_width[TABLE_TOP] = current_props.border_top.style ? scan_twips16(current_props.border_top.width, base) : 0;
  table.border_width[TABLE_BOTTOM] =
      current_props.border_bottom.style ? scan_twips16(current_props.border_bottom.width, base) : 0;
  table.border_width[TABLE_LEFT] = current_props.border_left.style ? scan_twips16(current_props.border_left.width, base) : 0;
  table.border_width[TABLE_RIGHT] =
      current_props.border_right.style ? scan_twips16(current_props.border_right.width, base) : 0;
  // 4. Alignment.
  if (table.align == 0 && current_props.margin_left == SCAN_MARGIN_AUTO && table.width_request != SCAN_NO_VALUE)
    table.align = current_props.margin_right == SCAN_MARGIN_AUTO ? 3 : 2;
  // A float overrides both ALIGN and the alignment derived from automatic margins.
  if (current_props.float_mode == SCAN_FLOAT_RIGHT) table.align = 2;
  else if (current_props.float_mode == SCAN_FLOAT_LEFT) table.align = 1;
  try {
    // Room is made ahead in growing steps. Any growth moves the records, so references into tdm do
    // not survive the opening of a table; the level therefore keeps an index, and the row and cell
    // functions look the record up again.
    if (tdm.size() + 2 > tdm.capacity()) tdm.reserve(tdm.capacity() * 2 + 4);
    tdm.push_back(std::move(table));
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  tcs[static_cast<size_t>(tcs_pos)].table = static_cast<int32_t>(tdm.size()) - 1;
  tdm_last = static_cast<int32_t>(tdm.size());
  table_debug("    table_scan_start() Pos %4d:%3d -- tdm.last %d    tcs_pos %d");
  // 5. Its box.
  const box_state_s& into = box_stack[static_cast<size_t>(parent)];
  // The content height so far is where the table's top goes, below what the enclosing box already
  // holds.
  return table_open_box(0, into.content.x, into.content.y + into.content.height, into.content.width);
}

// Opens a row, first closing one that is still open, because the end tag of a row may be left out.
// It is also called by table_cell_scan_start() for a cell without a row. Outside a table it does
// nothing and returns 0.
int compose::table_row_scan_start() {
  if ((table_mode & TABLE_MODE_ON) == 0 || tcs_pos < 0) return 0;
  table_scan_state_s& level = tcs[static_cast<size_t>(tcs_pos)];
  int result = 0;
  if (level.state & TCS_ROW_OPEN) {
    if ((result = table_row_scan_end()) < 0) return result;
  }
  const int parent = compose_find_parent_box();
  if (parent < 0) return ERROR_CONDITION;
  const uint32_t row = start_code("TR");
  // The row is implicit when the element being handled is not a TR. The current properties then
  // belong to another element, such as the cell, and must not shape the row's box, so a fresh set
  // is used for it.
  const bool implicit = access == nullptr || (access->element.data.element & 0xF000FFFFu) != row;
  const css_props_s saved = current_props;
  if (implicit) {
    css::css_props_init(&current_props);
    current_props.display = SCAN_DISPLAY_ROW;
  }
  const box_state_s& table = box_stack[static_cast<size_t>(parent)];
  result = table_open_box(row, table.content.x, table.content.y + table.content.height, table.content.width);
  // Restored before the result is tested, so that the cell's properties come back on failure too.
  if (implicit) current_props = saved;
  if (result < 0) return result;
  // The count goes up before the two span calls below, because both work out the current row from
  // it. The second may move the first cell's column past 0.
  ++level.rows;
  level.state |= TCS_ROW_OPEN;
  level.entry = -1;
  level.column = 0;
  table_drop_ended_spans();
  table_skip_spanned_columns();
  return 0;
}

// Closes from the inside out: an open cell first, so that its widths are recorded while its box is
// still on the stack, then the row. A second call finds no open row and returns 0, which lets
// </TR>, the next row and the table's end all call it.
int compose::table_row_scan_end() {
  if ((table_mode & TABLE_MODE_ON) == 0 || tcs_pos < 0) return 0;
  table_scan_state_s& level = tcs[static_cast<size_t>(tcs_pos)];
  int result = 0;
  if ((level.state & TCS_CELL_OPEN) && (result = table_cell_scan_end()) < 0) return result;
  if ((level.state & TCS_ROW_OPEN) == 0) return 0;
  level.state &= ~TCS_ROW_OPEN;
  const int at = table_find_open(BOX_ROW);
  return at > 0 ? table_pop_to(at, BOX_CLOSED_BY_FOLLOWER) : 0;
}

// Opens a cell, supplying a row if there is none and ending a cell left open, then matches the
// cell to a discrete column, moves the level on and opens the box. table_cell_scan_end() later
// adds the measured widths to the entry chosen here.
int compose::table_cell_scan_start() {
  if ((table_mode & TABLE_MODE_ON) == 0 || tcs_pos < 0) return 0;
  int result = 0;
  // 1. A row to hold it.
  if ((tcs[static_cast<size_t>(tcs_pos)].state & TCS_ROW_OPEN) == 0 && (result = table_row_scan_start()) < 0)
    return result;
  if ((tcs[static_cast<size_t>(tcs_pos)].state & TCS_CELL_OPEN) && (result = table_cell_scan_end()) < 0) return result;
  table_scan_state_s& level = tcs[static_cast<size_t>(tcs_pos)];
  table_data_s& table = tdm[static_cast<size_t>(level.table)];
  // 2. Its attributes; a TH is measured bold.
  table_cell_request_s cell{};
  if ((result = table_cell_attributes(&cell)) < 0) return result;
  const uint32_t element = access ? (access->element.data.element & 0xF000FFFFu) : 0;
  // Bold text is usually wider, so the weight has to be set before the content is measured. A
  // declared weight is kept.
  if (element == start_code("TH") && current_props.font_weight == 0) current_props.font_weight = SCAN_FONT_BOLD;
  // 3. Its discrete column.
  const int32_t line = access ? access->parse.item_start_y : 0, pos = access ? access->parse.item_start_x : 0;
  int found = table_find_entry(table, level.column, cell.column_span);
  if (found >= 0) {
    table_column_entry_s& entry = table.columns[static_cast<size_t>(found)];
    if (cell.width != SCAN_NO_VALUE) {
      // The first width given for a column and span is the request; equal ones change nothing, and
      // a different one only marks a conflict. Widths of 100, 100 and 150 leave the request at 100
      // and the conflict at the third cell. A later conflict overwrites the position of an earlier
      // one.
      if (entry.request == SCAN_NO_VALUE) {
        entry.request = cell.width;
        entry.flags |= (static_cast<uint32_t>(cell.width) & xString::PT_MASK) == xString::PT_PERCENT ? TCE_PERCENT
                                                                                                    : TCE_ABSOLUTE;
        entry.request_line = line;
        entry.request_pos = pos;
      } else if (entry.request != cell.width) {
        entry.flags |= TCE_CONFLICT;
        entry.conflict_line = line;
        entry.conflict_pos = pos;
      }
    }
  } else {
    // The limit is on distinct pairs of start column and span, not on cells, so a table of any
    // number of rows with the same column structure does not come nearer to it.
    if (table.columns.size() >= static_cast<size_t>(TABLE_MAX_COLUMNS)) {
      mb::internal("table_cell_scan_start() too many discrete columns", 1, ERROR_CONDITION);
      return ERROR_CONDITION;
    }
    table_column_entry_s entry{};
    entry.start_column = level.column;
    entry.span = cell.column_span;
    entry.request = entry.effective_request = cell.width;
    if (cell.width != SCAN_NO_VALUE)
      entry.flags = (static_cast<uint32_t>(cell.width) & xString::PT_MASK) == xString::PT_PERCENT ? TCE_PERCENT
                                                                                                 : TCE_ABSOLUTE;
    // The request position is filled in even when the cell has no width. The branch above replaces
    // it when a later cell brings the first request.
    entry.first_line = entry.request_line = line;
    entry.first_pos = entry.request_pos = pos;
    entry.conflict_line = entry.conflict_pos = -1;
    try {
      table.columns.push_back(entry);
    } catch (const std::bad_alloc&) {
      return ERROR_MEMORY;
    }
    if (cell.column_span == 1) ++table.span1_count;
    ++table.column_count;
    found = static_cast<int>(table.columns.size()) - 1;
  }
  // 4. and 5. The next column; a row span is tracked.
  level.nowrap = cell.nowrap;
  // The entry is kept as an index, which stays valid if a table inside this cell makes the table
  // data move. That nested table also records it as its parent column.
  level.entry = found;
  level.row_span = cell.row_span;
  level.column_span = cell.column_span;
  level.column += cell.column_span;
  table_skip_spanned_columns();
  // In this pass there are no objects, so the box index is -1. The result is not tested: a cell
  // beyond the level's span limit is still measured but not tracked.
  if (cell.row_span >= 2) table_rowspan_add(cell.row_span, cell.column_span, -1, 0);
  // 6. Its box, at the width the table has.
  const int parent = compose_find_parent_box();
  if (parent < 0) return ERROR_CONDITION;
  const box_state_s& row = box_stack[static_cast<size_t>(parent)];
  if ((result = table_open_box(0, row.content.x, row.content.y + row.content.height, row.content.width)) < 0)
    return result;
  level.cell_depth = box_depth;
  level.state |= TCS_CELL_OPEN;
  return 0;
}

// Adds the cell's measured widths to its entry, then closes its box. Each entry ends up with the
// largest values among the cells that share its start column and span.
int compose::table_cell_scan_end() {
  if ((table_mode & TABLE_MODE_ON) == 0 || tcs_pos < 0) return 0;
  table_scan_state_s& level = tcs[static_cast<size_t>(tcs_pos)];
  if ((level.state & TCS_CELL_OPEN) == 0) return 0;
  const int at = table_find_open_cell();
  int result = 0;
  if (at > 0) {
    // The widths are read through this reference, so all use of it must come before
    // table_pop_to(), which takes the box off the stack.
    const box_state_s& cell = box_stack[static_cast<size_t>(at)];
    table_data_s& table = tdm[static_cast<size_t>(level.table)];
    if (level.entry >= 0 && static_cast<size_t>(level.entry) < table.columns.size()) {
      table_column_entry_s& entry = table.columns[static_cast<size_t>(level.entry)];
      int32_t minimum = 0, maximum = 0;
      table_cell_content_widths(cell, &minimum, &maximum);
      // The box's outer width less its content width is the room its padding and borders take.
      // With an outer width of 3000, a content width of 2800 and an unbreakable piece of 500, the
      // extras are 200 and the minimum is 700. The sum is made in 64 bits and then limited, so
      // very wide content cannot overflow.
      const int64_t extras = static_cast<int64_t>(cell.border.width) - cell.content.width;
      entry.minimum = static_cast<int32_t>(std::clamp<int64_t>(std::max<int64_t>(entry.minimum, minimum + extras), 0, INT32_MAX));
      entry.maximum = std::max(entry.maximum, maximum);
      if (level.nowrap) entry.minimum = std::max(entry.minimum, maximum);
    }
    result = table_pop_to(at, BOX_CLOSED_BY_FOLLOWER);
  }
  // The cell counts as closed even when popping its boxes failed; the error is still returned.
  level.state &= ~TCS_CELL_OPEN;
  level.nowrap = false;
  level.cell_depth = -1;
  return result;
}

// Ends a table by closing its row, leaving its level and popping its boxes. For a nested table a
// level is still open, and ERROR_EOD tells the caller that the scan goes on. Only the outermost
// table goes on to resolve columns and returns 0, after which table_begin_layout_pass() can
// follow.
int compose::table_scan_end() {
  if ((table_mode & TABLE_MODE_ON) == 0 || tcs_pos < 0) return 0;
  int result = 0;
  if ((result = table_row_scan_end()) < 0) return result;
  table_level_leave();
  table_debug("    table_scan_end()   Pos %4d:%3d -- tdm.last %d    tcs_pos %d");
  const int box = table_find_open(BOX_TABLE);
  if (box > 0 && (result = table_pop_to(box, BOX_CLOSED_BY_FOLLOWER)) < 0) return result;
  if (tcs_pos >= 0) return ERROR_EOD;
  // The outermost table: every table's columns, outermost first.
  for (int32_t i = 0; i < static_cast<int32_t>(tdm.size()); ++i)
    if ((result = table_resolve_columns(i)) < 0) return result;
  return 0;
}

// Takes the composer back to the point where the outermost table was met, so that the same source
// can be read again and laid out. The table data is kept, since it holds what the scan measured;
// only the counters and levels start again.
int compose::table_begin_layout_pass() {
  if ((table_mode & TABLE_MODE_ON) == 0) return ERROR_CONDITION;
  // The boxes opened by the scan are gone; the enclosing box is as it was.
  while (box_depth > table_saved.box_depth) {
    const int result = box_pop();
    if (result < 0) return result;
  }
  // Looked up after the pops, so that it names the box that was the parent when the state was
  // saved. Restoring it removes the height and line changes made by the scanned content.
  const int parent = compose_find_parent_box();
  if (parent >= 0) {
    box_state_s& enclosing = box_stack[static_cast<size_t>(parent)];
    enclosing.border.y = table_saved.border_y;
    enclosing.border.x = table_saved.border_x;
    enclosing.border.height = table_saved.border_height;
    enclosing.content.height = table_saved.content_height;
    enclosing.flags = table_saved.flags;
    enclosing.line_y = table_saved.line_y;
    enclosing.line_height = table_saved.line_height;
  }
  table_mode = TABLE_MODE_ON;
  // The earlier setting is put back, not simply false, because measuring may already have been on
  // when the table was met.
  measuring_pass = table_saved.measuring;
  tdm_last = 0;
  tcs_pos = -1;
  tcs_overflow = 0;
  if (access) {
    const int result = access->parse.set_parse_position(table_saved.parse_x, table_saved.parse_y);
    if (result < 0) return result;
  }
  return 0;
}
