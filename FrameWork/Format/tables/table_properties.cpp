// The "Table Properties" command: the whole table around the caret mapped,
// its layout, spacing and rows edited as one model, and the table written
// again from the map in one transaction.
#include "FrameWork/Format/tables/table_properties.h"

#include <cstring>

#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tables/table_messages.h"
#include "FrameWork/Format/tables/table_tokens.h"
#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/SGML/html/html_element.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"

using namespace table_tokens;

namespace {

// Keyword words are only unique within one property: 0x38000001 is left for the table's alignment
// and collapse for its border model, so a word has to be compared against the constants of its own
// property.
constexpr uint32_t KEYWORD_LEFT = 0x38000001u, KEYWORD_RIGHT = 0x38000002u, KEYWORD_CENTER = 0x38000003u;
constexpr uint32_t KEYWORD_COLLAPSE = 0x38000001u;

// The CSS properties a changed row is written with, and the borders it loses.
constexpr uint32_t P_BACKGROUND_COLOR = 0x70000016u, P_BACKGROUND_IMAGE = 0x70000017u;
constexpr uint32_t P_BACKGROUND_ATTACHMENT = 0x70000013u, P_BACKGROUND_POSITION = 0x70000019u,
                   P_BACKGROUND_REPEAT = 0x7000001Au;
// Style, width and colour of the top, right, bottom and left borders.
constexpr uint32_t BORDER_PROPERTIES[12] = {0x7000003Bu, 0x7000003Cu, 0x70000038u, 0x70000033u, 0x70000034u,
                                            0x70000032u, 0x70000022u, 0x70000023u, 0x7000001Fu, 0x7000002Eu,
                                            0x7000002Fu, 0x7000002Du};

// Not set, mixed and unconvertible words all become -1, the model's sign for default. A mixed
// value is therefore written back as not set.
int to_integer(uint32_t word) {
  if (word == PV_NOT_SET || word == PV_MIXED_WORD) return -1;
  int value = -1;
  if (sgml_element::pv_to_int(word, &value) < 0) return -1;
  return value;
}

// Lengths without a unit are stored in hundredths, so 5 becomes 500. Zero stays an explicit 0;
// only negative values mean not set.
uint32_t to_word(int value) { return value < 0 ? PV_NOT_SET : static_cast<uint32_t>(value) * 100; }

// Type and close flag are tested in one mask because a row's end tag has the same type as its
// start tag and differs only by the flag.
bool is_row_start(const map_entry_s* e) { return (e->flags & (ME_TYPE_MASK | ME_TYPE_CLOSE_FLAG)) == ME_TYPE_ROW; }
bool is_row_end(const map_entry_s* e) {
  return (e->flags & (ME_TYPE_MASK | ME_TYPE_CLOSE_FLAG)) == (ME_TYPE_ROW | ME_TYPE_CLOSE_FLAG);
}

// The old parameter is deleted first, so a word that is not set or mixed leaves the parameter
// absent instead of keeping its former value.
void put_word(sgml_element& element, uint32_t token, uint32_t word) {
  sgml_data::delete_parameter(&element.data, token, 0);
  if (word != PV_NOT_SET && word != PV_MIXED_WORD) element.set_parameter(token, word);
}

// Works as put_word does, for text: an empty string or the "(default)" entry removes the parameter
// and writes nothing in its place.
void put_text(sgml_element& element, uint32_t token, const std::string& text) {
  sgml_data::delete_parameter(&element.data, token, 0);
  if (!text.empty() && text != "(default)") element.put_parameter(token, text.c_str());
}

}  // namespace

namespace table_properties {

// The wrap flag counts only for left and right. Center, and any other code including not set,
// gives None whatever the flag says.
void layout_from_code(uint32_t align, int no_wrap, int* align_button, int* wrap_button) {
  switch (align) {
    case KEYWORD_LEFT:
      *align_button = TP_ALIGN_LEFT;
      *wrap_button = no_wrap ? TP_WRAP_NONE : TP_WRAP_AROUND;
      break;
    case KEYWORD_RIGHT:
      *align_button = TP_ALIGN_RIGHT;
      *wrap_button = no_wrap ? TP_WRAP_NONE : TP_WRAP_AROUND;
      break;
    case KEYWORD_CENTER:
      *align_button = TP_ALIGN_CENTER;
      *wrap_button = TP_WRAP_NONE;
      break;
    default:
      *align_button = TP_ALIGN_LEFT;
      *wrap_button = TP_WRAP_NONE;
  }
}

// Keeps the rule that Center is never paired with Around. From Center and None, pressing Around
// gives Left and Around; pressing Right leaves the wrapping as it was. Other button numbers change
// nothing.
void layout_press(int button, int* align_button, int* wrap_button) {
  if (button == TP_ALIGN_LEFT || button == TP_ALIGN_CENTER || button == TP_ALIGN_RIGHT) {
    *align_button = button;
    if (button == TP_ALIGN_CENTER) *wrap_button = TP_WRAP_NONE;
  } else if (button == TP_WRAP_NONE || button == TP_WRAP_AROUND) {
    *wrap_button = button;
    if (button == TP_WRAP_AROUND && *align_button == TP_ALIGN_CENTER) *align_button = TP_ALIGN_LEFT;
  }
}

int layout_to_code(int align_button, int wrap_button, uint32_t* align, int* no_wrap) {
  *align = PV_NOT_SET;
  *no_wrap = 0;
  // Left is written only together with Around. Left with None is the plain layout and yields no
  // alignment, so a table loaded as left with the wrap flag set comes back with neither.
  if (align_button == TP_ALIGN_LEFT && wrap_button == TP_WRAP_AROUND) *align = KEYWORD_LEFT;
  if (align_button == TP_ALIGN_CENTER) *align = KEYWORD_CENTER;
  if (align_button == TP_ALIGN_RIGHT) {
    *align = KEYWORD_RIGHT;
    // Only a right-aligned table needs the flag to stop wrapping: Right and None gives
    // KEYWORD_RIGHT with no_wrap 1, Right and Around the same keyword with 0.
    if (wrap_button == TP_WRAP_NONE) *no_wrap = 1;
  }
  return wrap_button == TP_WRAP_AROUND ? 1 : 0;
}

const char* alignment_label(uint32_t horizontal, uint32_t vertical) {
  if (horizontal == PV_NOT_SET && vertical == PV_NOT_SET) return "Default to Parent Settings";
  // Tested after the case where both are unset, so one mixed value is enough for "Mixed" even when
  // the other is unset.
  if (horizontal == PV_MIXED_WORD || vertical == PV_MIXED_WORD) return "Mixed";
  static const char* const labels[3][4] = {
      {"Align Top and Left", "Align Top and Center", "Align Top and Right", "Align Top and Justify"},
      {"Align Middle and Left", "Align Middle and Center", "Align Middle and Right", "Align Middle and Justify"},
      {"Align Bottom and Left", "Align Bottom and Center", "Align Bottom and Right", "Align Bottom and Justify"}};
  // Anything but top or bottom falls to the middle row, and any unknown horizontal word to the
  // left column. Horizontal 0x38000003 with vertical unset gives row 1, column 1: "Align Middle
  // and Center".
  const int row = vertical == 0x38000001u ? 0 : vertical == 0x38000003u ? 2 : 1;
  const int column = horizontal == 0x38000003u ? 1 : horizontal == 0x38000002u ? 2 : horizontal == 0x38000004u ? 3 : 0;
  return labels[row][column];
}

int load(html_table_map& map, table_properties_s* model) {
  html_table& t = map.table_props;
  model->width = t.css_width;
  model->height = t.css_height;
  layout_from_code(t.attr_align, map.float_break, &model->align_button, &model->wrap_button);
  model->margins[0] = t.css_margin_top;
  model->margins[1] = t.css_margin_right;
  model->margins[2] = t.css_margin_bottom;
  model->margins[3] = t.css_margin_left;
  model->cell_spacing = to_integer(t.attr_cellspacing);
  model->cell_padding = to_integer(t.attr_cellpadding);
  // Any other border model, separate or mixed, is held as not set, and apply stores that back into
  // the table.
  model->collapse = t.css_border_collapse == KEYWORD_COLLAPSE ? KEYWORD_COLLAPSE : PV_NOT_SET;
  model->rows.clear();
  sgml_element element;
  element.set_dtd(map.get_access()->get_dtd());
  // One reader for every row, emptied before each: setting up its text
  // pool costs more than reading a row.
  html_element row;
  for (int i = 0; i < map.entry_count(); ++i) {
    const map_entry_s* e = map.entry(i);
    // An end tag closes the item pushed last. Until it is met, the item's end is the end of its
    // start tag, which is what a row without an end tag keeps.
    if (is_row_end(e) && !model->rows.empty()) {
      model->rows.back().end_x = e->tag_ex;
      model->rows.back().end_y = e->tag_ey;
      continue;
    }
    if (!is_row_start(e)) continue;
    tp_row_item_s item;
    // The index is how apply finds the row again, so the table must not be mapped anew between
    // load and apply.
    item.record = i;
    item.start_x = e->tag_sx;
    item.start_y = e->tag_sy;
    item.end_x = e->tag_ex;
    item.end_y = e->tag_ey;
    // A row whose element can't be read is still listed, with every value unset, so the items stay
    // in step with the row starts.
    if (map.map_get_element(i, &element) >= 0) {
      element.normalize_to_css(0);
      row.initialize();
      row.load_from_sgml_element(&element);
      item.height = row.css_height;
      item.horizontal = row.css_text_align;
      item.vertical = row.css_vertical_align;
      // The reader's texts may be null, and a std::string can't be assigned from null.
      if (row.css_background_color) item.background_color = row.css_background_color;
      if (row.css_background_image) item.background_image = row.css_background_image;
      if (row.css_background_position) item.background_position = row.css_background_position;
      item.background_repeat = row.css_background_repeat;
      item.background_attachment = row.css_background_attachment;
      // The reader's marker texts stand for default or mixed, not for real values. Emptied here,
      // they are taken by put_text as nothing to write.
      auto clear_marker = [&row](std::string* text) {
        if ((row.default_marker && *text == row.default_marker) || (row.mixed_marker && *text == row.mixed_marker))
          text->clear();
      };
      clear_marker(&item.background_color);
      clear_marker(&item.background_image);
      clear_marker(&item.background_position);
    }
    model->rows.push_back(item);
  }
  return 0;
}

// Compares only height and the two alignments; a change to the background has to set the changed
// flag elsewhere. The flag is never cleared here, even when the old values are entered again.
int leave_row(tp_row_item_s* item, uint32_t height, uint32_t horizontal, uint32_t vertical) {
  if (height == item->height && horizontal == item->horizontal && vertical == item->vertical) return 0;
  item->height = height;
  item->horizontal = horizontal;
  item->vertical = vertical;
  item->changed = true;
  return 1;
}

// Changes only the map, not the document, so it runs before the transaction is opened. A negative
// result may leave earlier rows already updated in the map.
int apply(html_table_map& map, const table_properties_s& model) {
  // 1. The changed rows, each a new copy in the element pool.
  sgml_element element;
  element.set_dtd(map.get_access()->get_dtd());
  for (const tp_row_item_s& item : model.rows) {
    if (!item.changed) continue;
    // The element is read again in full, so attributes the model doesn't hold survive the rewrite.
    if (const int r = map.map_get_element(item.record, &element); r < 0) return r;
    element.normalize_to_css(0);
    put_word(element, P_HEIGHT, item.height);
    put_word(element, P_TEXT_ALIGN, item.horizontal);
    put_word(element, P_VERTICAL_ALIGN, item.vertical);
    put_text(element, P_BACKGROUND_COLOR, item.background_color);
    put_text(element, P_BACKGROUND_IMAGE, item.background_image);
    put_word(element, P_BACKGROUND_REPEAT, item.background_repeat);
    put_word(element, P_BACKGROUND_ATTACHMENT, item.background_attachment);
    put_text(element, P_BACKGROUND_POSITION, item.background_position);
    // All twelve go even if only the height was edited, because the model carries no border values
    // for a row.
    for (uint32_t token : BORDER_PROPERTIES) sgml_data::delete_parameter(&element.data, token, 0);
    int offset = 0;
    if (const int r = map.map_set_element(&offset, &element); r < 0) return r;
    map_entry_s* e = map.entry(item.record);
    // The entry now points to the new copy, and the flag marks it as updated. Both have to be set,
    // or the edited element would not be tied to its row.
    e->d_offset = offset;
    e->flags |= ME_UPDATED;
  }
  // 2. The width row.
  int missing = 0;
  // A width row that no longer qualifies is dropped, so that the next line looks for another.
  // Finding none is no error: the layout and spacing are still stored and 1 is returned.
  if (map.tl_rx >= 0 && !map.is_width_row_candidate(map.tl_rx)) map.tl_rx = -1;
  if (map.tl_rx < 0 && map.adjust_width_row() < 0) missing = 1;
  // 3. and 4.
  html_table& t = map.table_props;
  t.css_width = model.width;
  t.css_height = model.height;
  int no_wrap = 0;
  layout_to_code(model.align_button, model.wrap_button, &t.attr_align, &no_wrap);
  map.float_break = no_wrap;
  t.css_margin_top = model.margins[0];
  t.css_margin_right = model.margins[1];
  t.css_margin_bottom = model.margins[2];
  t.css_margin_left = model.margins[3];
  t.attr_cellspacing = to_word(model.cell_spacing);
  t.attr_cellpadding = to_word(model.cell_padding);
  t.css_border_collapse = model.collapse;
  return missing;
}

}  // namespace table_properties

// ---- The command ----

int table::table_properties(edit_data_exchange* given) {
  // 1. and 2.
  if (const int result = setup_sgml_stuff(given); result < 0) return result;
  // The command works from the caret alone, so an active selection is refused.
  if (exchange->select_mode != 0) return say(ERROR_CANCEL, table_messages::SELECT_MODE, "Table");
  // 3.
  table_context_s context[MAP_CONTEXT_RECORDS];
  if (const int r = table_context_at(exchange->edit_column, exchange->edit_line, context, table_messages::NOT_LOCATED,
                                     "", ERROR_CANCEL);
      r != 0)
    return r;
  // 4.
  map.set_caret(exchange->edit_column, exchange->edit_line);
  if (const int r = map.map_table(context[0].t_sx, context[0].t_sy, 0); r < 0) return r;
  if (!is_silent())
    if (const int r = map.report_errors("Table Properties, Coding Errors",
                                        "\rUse Display HTML Errors to aid in correcting the errors\r");
        r < 0)
      return r;
  // 5. and 6.
  table_properties_s model;
  table_properties::load(map, &model);
  // When no dialog is wanted, the loaded values are applied as they stand and the table is still
  // written again.
  if (dialog_wanted()) {
    const int answer = show_table_properties(&model);
    if (answer <= 0) {
      exchange->reset_select(1);
      exchange->update_window(0);
      // An answer of 0 is the user's cancel, a negative one an error passed on unchanged. Neither
      // has touched the document.
      return answer < 0 ? answer : ERROR_CANCEL;
    }
  }
  // Applying.
  const int caret_x = exchange->edit_column, caret_y = exchange->edit_line;
  const int applied = table_properties::apply(map, model);
  if (applied < 0) return applied;
  // Only a notice; the table is written all the same.
  if (applied == 1) say(0, table_messages::NO_WIDTH_ROW);
  if (const int opened = exchange->transaction_open(1); opened < 0) return opened;
  const int result = map.map_write_table(0, 0);
  // Closed before the result is looked at, so a failed write can't leave the transaction open.
  exchange->transaction_close();
  if (result < 0) return result;
  exchange->set_caret_position(caret_x, caret_y);
  exchange->reset_select(0);
  exchange->update_window(0);
  return 0;
}
