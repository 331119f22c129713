// The grid-borders page, the advanced and spacing pages, and the Layout and
// Spacing pages of "Table Properties", with the helpers every table page
// shares.
#include "FrameWork/Format/tables/table_pages.h"

#include <cstdio>
#include <cstring>

#include "FrameWork/Format/css/css_pages.h"
#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tables/table_messages.h"
#include "FrameWork/Format/tables/table_tokens.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/css/sgml_dialog.h"
#include "FrameWork/SGML/html/html_element.h"
#include "FrameWork/SGML/structure/html_table_map.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace table_tokens;

namespace table_pages {

// The position goes as column then line, the reverse of the order in edit_region_s. The array
// lives on the stack, which is enough because SendMessage returns only after the window has
// handled the message. Without a window nothing happens.
void send_caret(HWND window, int column, int line) {
  if (window == nullptr) return;
  int position[2] = {column, line};
  win::SendMessageA(window, WM_EDIT_SET_CARET_POS, 1, reinterpret_cast<LPARAM>(position));
}

// Selects the regions by one message whose word tells the window how to read the pointer. An empty
// vector sends 0 with no pointer, which clears the selection.
void send_select(HWND window, const std::vector<edit_region_s>& regions) {
  if (window == nullptr) return;
  if (regions.empty()) {
    win::SendMessageA(window, WM_EDIT_SELECT, 0, 0);
    return;
  }
  // One region gets the plain word 0x25000000. For more, the count is ORed into the low bits:
  // three regions give 0x54000003.
  const uint64_t word = regions.size() == 1 ? SELECT_ONE : (SELECT_LIST | regions.size());
  win::SendMessageA(window, WM_EDIT_SELECT, static_cast<WPARAM>(word), reinterpret_cast<LPARAM>(regions.data()));
}

// Rewrites the columns in place and leaves the lines alone. Documents without tabs, and empty
// lists, are left as they are, since their columns need no conversion.
void realize(mapped_data* document, std::vector<edit_region_s>* regions) {
  if (document == nullptr || !document->is_tabbed() || regions->empty()) return;
  std::vector<edx_select_s> converted;
  // The converted entries keep the order of the regions, so the loop below can copy the columns
  // back by index.
  for (const edit_region_s& r : *regions) converted.push_back({r.start_line, r.start_column, r.end_line, r.end_column, 0});
  document->native_to_realized_position(converted.data(), static_cast<int>(converted.size()));
  for (size_t i = 0; i < converted.size(); ++i) {
    (*regions)[i].start_column = converted[i].start_column;
    (*regions)[i].end_column = converted[i].end_column;
  }
}

namespace {

// The first call makes one sgml_access and keeps it for the rest of the program, so the token
// lookups below share a single vocabulary. The callers still test the answer for null.
dtd* vocabulary() {
  static sgml_access* access = [] {
    auto* made = new sgml_access;
    made->set_dtd(48);
    return made;
  }();
  return access->get_dtd();
}

// The order has to match align_button: four columns to a row, so index 6 is row 1, column 2,
// ALIGN_MIDDLE_RIGHT.
const char* const ALIGN_BITMAPS[12] = {
    "ALIGN_TOP_LEFT",    "ALIGN_TOP_CENTER",    "ALIGN_TOP_RIGHT",    "ALIGN_TOP_JUSTIFY",
    "ALIGN_MIDDLE_LEFT", "ALIGN_MIDDLE_CENTER", "ALIGN_MIDDLE_RIGHT", "ALIGN_MIDDLE_JUSTIFY",
    "ALIGN_BOTTOM_LEFT", "ALIGN_BOTTOM_CENTER", "ALIGN_BOTTOM_RIGHT", "ALIGN_BOTTOM_JUSTIFY"};

}  // namespace

// A missing vocabulary and an unknown name both give 0, so a caller can't tell the two apart.
// Whatever a failed lookup left in the token is dropped.
uint32_t attribute_token(const char* name) {
  uint32_t token = 0;
  dtd* table = vocabulary();
  if (table == nullptr || table->attribute_to_token(name, &token) < 0) return 0;
  return token;
}

uint32_t property_token(const char* name) {
  uint32_t token = 0;
  dtd* table = vocabulary();
  if (table == nullptr || table->property_to_token(name, &token) < 0) return 0;
  return token;
}

// Words that match none of the tested values, such as PV_NOT_SET, fall to the middle row and the
// left column, so an unset pair gives first + 4. Right (0x38000002) with bottom (0x38000003) gives
// 2 * 4 + 2, that is first + 10.
int align_button(int first, uint32_t horizontal, uint32_t vertical) {
  const int row = vertical == 0x38000001u ? 0 : vertical == 0x38000003u ? 2 : 1;
  const int column = horizontal == 0x38000003u ? 1 : horizontal == 0x38000002u ? 2 : horizontal == 0x38000004u ? 3 : 0;
  return first + row * 4 + column;
}

// Undoes align_button for a button from first to first + 11; the caller must keep to that range.
// Button first + 10 gives vertical 0x38000003 and horizontal 0x38000002. An unset pair does not
// come back as unset: its button, first + 4, yields the words for middle and left.
void align_words(int first, int button, uint32_t* horizontal, uint32_t* vertical) {
  const int index = button - first;
  // The horizontal words don't run in column order, center being 0x38000003 and right 0x38000002,
  // so they need a table where the vertical word is found by adding the row.
  static const uint32_t h[4] = {0x38000001u, 0x38000003u, 0x38000002u, 0x38000004u};
  *vertical = 0x38000001u + static_cast<uint32_t>(index / 4);
  *horizontal = h[index % 4];
}

const char* align_bitmap(int index) { return index >= 0 && index < 12 ? ALIGN_BITMAPS[index] : ""; }

}  // namespace table_pages

namespace {

// Ties the value reader to the page's module and window before any control is touched. With mixed
// set, a field standing for several differing values is accepted as an entry.
void page_prepare(sgml_dialog& values, const dialog_page& page, bool mixed = false) {
  values.set_defaults(page.module, page.hw_page);
  values.settings |= SD_SETTING_NO_UNITS;
  if (mixed) values.settings |= SD_SETTING_MIXED_VALID;
}

// The control's id travels in the low bits of the result, so the caller learns which field was
// refused: control 201 gives ERROR_SOFT | 201.
int page_soft(int control) { return static_cast<int>(ERROR_SOFT | static_cast<uint32_t>(control)); }

// An integer field read as the value of an attribute: -1 for "(default)".
int page_read_integer(dialog_page& page, sgml_dialog& values, int control, uint32_t token, const char* name, int* out) {
  // Stays PV_NOT_SET when the reader finds no value, and that is what becomes -1 below.
  uint32_t word = PV_NOT_SET;
  if (values.cb_get_control(control, token, &word, nullptr, 0, name) != 0) {
    page.ctrl_focus(control);
    return page_soft(control);
  }
  int number = -1;
  // A word that can't be turned into an integer counts as not set rather than as an error.
  if (word != PV_NOT_SET && sgml_element::pv_to_int(word, &number) < 0) number = -1;
  *out = word == PV_NOT_SET ? -1 : number;
  return 0;
}

// A list's first entry for -1, else the number.
void page_show_integer(dialog_page& page, int control, int list, int value) {
  // Zero is a real value and is shown as a number; only a negative one picks the list's first
  // entry.
  page.cb_reset(control);
  page.cb_load_list(page.module, control, list);
  if (value < 0)
    page.cb_select_lb_item(control, 0);
  else
    page.cb_set_edit_text(control, value);
}

void page_show_word(dialog_page& page, int control, int list, uint32_t word, uint32_t token) {
  sgml_dialog values;
  page_prepare(values, page);
  page.cb_reset(control);
  values.cb_set_control_l(control, list, word, 0);
  (void)token;
}

// The word is read into a local and handed over only when the entry is accepted, so a refused
// field leaves the caller's variable as it was and has the focus.
int page_read_word(dialog_page& page, int control, uint32_t token, const char* name, uint32_t* out, bool mixed = false) {
  sgml_dialog values;
  page_prepare(values, page, mixed);
  uint32_t word = PV_NOT_SET;
  if (values.cb_get_control(control, token, &word, nullptr, 0, name) != 0) {
    page.ctrl_focus(control);
    return page_soft(control);
  }
  *out = word;
  return 0;
}

}  // namespace

// ---- table_borders_page ----

table_borders_page::table_borders_page() : table_page("TableBorders01Dlg") {}

// An empty color is shown as "(default)", and validate() turns that text back to empty. load_color
// fills shown and shown_text, which validate() passes to read_color with kept, so the three must
// stay unchanged while the page is open.
int table_borders_page::load() {
  page_show_integer(*this, 201, table_messages::LIST_BORDER_SIZE, border_size);
  css_copy_text(kept, sizeof kept, border_color.empty() ? "(default)" : border_color.c_str());
  load_color(203, kept, &shown, shown_text);
  sgml_dialog values;
  page_prepare(values, *this);
  // The keyword calls are given just the attribute's token, so the element it belongs to has to be
  // set first.
  values.element_token = T_TABLE;
  values.cb_set_control_p(204, table_pages::attribute_token("frame"), frame, 0);
  values.cb_set_control_p(205, table_pages::attribute_token("rules"), rules, 0);
  return 1;
}

// Reads every control into locals and stores the four fields only at the end, so a refused entry
// leaves the page's values as they were.
int table_borders_page::validate() {
  if (hw_page == nullptr) return 0;  // never shown: nothing to read
  sgml_dialog values;
  page_prepare(values, *this);
  values.element_token = T_TABLE;
  int size = -1;
  if (const int r = page_read_integer(*this, values, 201, table_pages::attribute_token("border"), "Border Size", &size);
      r != 0)
    return r;
  char color[64] = "";
  read_color(203, shown, shown_text, kept, color, sizeof color);
  uint32_t frame_word = PV_NOT_SET, rules_word = PV_NOT_SET;
  const struct {
    int control;
    const char* attribute;
    uint32_t* word;
  } keywords[] = {{204, "frame", &frame_word}, {205, "rules", &rules_word}};
  for (const auto& k : keywords) {
    char text[256] = "";
    tc_get(k.control, text, sizeof text);
    // Nothing picked from the list and a text that only implies the default means not set. The
    // word then keeps PV_NOT_SET and the keyword lookup, which could refuse the text, is passed
    // over.
    if (cb_get_lb_current_selection(k.control) < 0 && sgml_dialog::is_implied(text)) continue;
    char name[64] = "";
    if (values.cb_get_keyword(k.control, table_pages::attribute_token(k.attribute), k.word, name) != 0) {
      ctrl_focus(k.control);
      return page_soft(k.control);
    }
  }
  border_size = size;
  border_color = sgml_dialog::is_default(color) ? "" : color;
  frame = frame_word;
  rules = rules_word;
  return 0;
}

// ---- table_advanced_page ----

table_advanced_page::table_advanced_page() : table_page("TableAdvanced01Dlg") {}

int table_advanced_page::load() {
  tc_set(201, title.c_str());
  tc_set(202, summary.c_str());
  tc_set(203, id.c_str());
  sgml_dialog values;
  page_prepare(values, *this);
  // Filled even when the control is hidden just below, because validate() reads control 205 in
  // either case.
  values.cb_set_control_p(205, A_CLASS, class_name.empty() ? "(default)" : class_name.c_str(), 0);
  // In EDGAR mode a table without a class doesn't show controls 204 and 205 at all; one that has a
  // class keeps them visible with 204 disabled.
  if (format::is_edgar_mode()) {
    if (class_name.empty()) {
      ctrl_hide(204);
      ctrl_hide(205);
    } else {
      ctrl_disable(204);
    }
  }
  return 1;
}

// Works in two passes: all four texts are read and measured, then stored together, so the size
// refusal changes nothing.
int table_advanced_page::validate() {
  if (hw_page == nullptr) return 0;  // never shown: nothing to read
  const struct {
    int control;
    int limit;
    std::string* out;
  } fields[] = {{201, 1024, &title}, {202, 1024, &summary}, {203, 2048, &id}, {205, 128, &class_name}};
  std::string read[4];
  size_t total = 0;
  for (int i = 0; i < 4; ++i) {
    // One more than the limit, for the closing zero.
    std::vector<char> text(static_cast<size_t>(fields[i].limit) + 1, 0);
    tc_get(fields[i].control, text.data(), fields[i].limit + 1);
    // A text that only implies the default is kept as empty, so it adds nothing to the total
    // either.
    read[i] = sgml_dialog::is_implied(text.data()) ? "" : text.data();
    total += read[i].size();
  }
  // The separate limits don't bound the sum: 1024 + 1024 + 2048 + 128 is 4224. A total of 4090
  // still passes, as 4094 is below 4095, and 4091 is refused.
  if (total + 4 >= 4095) {
    mb::ok(format::instance(), table_messages::DIALOG_DATA_SIZE, 4096);
    ctrl_focus(201);
    return page_soft(201);
  }
  for (int i = 0; i < 4; ++i) *fields[i].out = read[i];
  return 0;
}

// ---- table_spacing_page ----

table_spacing_page::table_spacing_page() : table_page("TableSpacing01Dlg") {}

int table_spacing_page::load() {
  page_show_integer(*this, 201, table_messages::LIST_CELL_SPACING, spacing);
  page_show_integer(*this, 202, table_messages::LIST_CELL_PADDING, padding);
  return 1;
}

// Both numbers are read before either is stored, so a bad padding doesn't leave a new spacing
// behind.
int table_spacing_page::validate() {
  if (hw_page == nullptr) return 0;  // never shown: nothing to read
  sgml_dialog values;
  page_prepare(values, *this);
  int read_spacing = -1, read_padding = -1;
  if (const int r = page_read_integer(*this, values, 201, A_CELLSPACING, "Space Between Cells", &read_spacing); r != 0)
    return r;
  if (const int r = page_read_integer(*this, values, 202, A_CELLPADDING, "Padding Cell to Text", &read_padding); r != 0)
    return r;
  spacing = read_spacing;
  padding = read_padding;
  return 0;
}

// ---- tp_page_01a: Layout ----

tp_page_01a::tp_page_01a(table* tool, html_table_map* table_map, table_properties_s* values)
    : table_page("TableProperties01aDlg"), owner(tool), map(table_map), model(values) {}

// Presses the chosen alignment and wrapping buttons and releases the others in one pass, which
// relies on the TP_ ids being consecutive from TP_ALIGN_LEFT to TP_WRAP_AROUND. The left and right
// pictures depend on the wrapping, so they are set again on each call.
void tp_page_01a::show_buttons() {
  for (int id = TP_ALIGN_LEFT; id <= TP_WRAP_AROUND; ++id) bc_set(id, id == align || id == wrap ? 1 : 0);
  const bool around = wrap == TP_WRAP_AROUND;
  set_button_bitmap(TP_ALIGN_LEFT, around ? "LEFT_WRAP" : "LEFT_NO_WRAP");
  set_button_bitmap(TP_ALIGN_RIGHT, around ? "RIGHT_WRAP" : "RIGHT_NO_WRAP");
}

int tp_page_01a::load() {
  page_show_word(*this, 201, table_messages::LIST_TABLE_WIDTH, model->width, P_WIDTH);
  page_show_word(*this, 202, table_messages::LIST_TABLE_HEIGHT, model->height, P_HEIGHT);
  // Working copies: button presses change these, and the model gets them only in validate().
  align = model->align_button;
  wrap = model->wrap_button;
  set_button_bitmap(TP_ALIGN_CENTER, "CENTER_NO_WRAP");
  set_button_bitmap(TP_WRAP_NONE, "NO_WRAP_AROUND");
  set_button_bitmap(TP_WRAP_AROUND, "WRAP_AROUND");
  show_buttons();
  return 1;
}

int tp_page_01a::action() {
  switch (c_id) {
    case TP_ALIGN_LEFT:
    case TP_ALIGN_CENTER:
    case TP_ALIGN_RIGHT:
    case TP_WRAP_NONE:
    case TP_WRAP_AROUND:
      // Takes both choices by pointer, as a press in one group may change the other; show_buttons
      // then redraws both groups.
      table_properties::layout_press(c_id, &align, &wrap);
      show_buttons();
      return 0;
    case 208:
      return open_background();
    case 209:
      mb::ok("Function not complete", "I");
      return 0;
    case 210:
      return open_advanced();
    case 211:
      return open_gridlines();
    case 212:
      return open_spacing();
    default:
      return 0;
  }
}

// Width and height must both be accepted before anything reaches the model.
int tp_page_01a::validate() {
  if (hw_page == nullptr) return 0;  // never shown: nothing to read
  uint32_t width = PV_NOT_SET, height = PV_NOT_SET;
  if (const int r = page_read_word(*this, 201, P_WIDTH, "Table Width", &width); r != 0) return r;
  if (const int r = page_read_word(*this, 202, P_HEIGHT, "Table Height", &height); r != 0) return r;
  model->width = width;
  model->height = height;
  model->align_button = align;
  model->wrap_button = wrap;
  if (wrap == TP_WRAP_AROUND) mb::ok(format::instance(), table_messages::WRAP_CAUTION);
  return 0;
}

namespace {

// A dialog of one page, captioned; >= 0 for OK.
int page_open_one(dialog_page* page, const char* caption) {
  // The page is read before the dialog frees it.
  page->release = nullptr;
  // With release cleared the page outlives the dialog, as the callers need: most keep it on the
  // stack, and the background page is passed to delete_page by its opener.
  return format::open_one_page(page, caption);
}

// Unset, mixed and default values all come out as empty text, which the pages show as a field left
// blank or as "(default)".
std::string page_text_of(const html_element& element, const char* value) {
  if (value == nullptr || value == element.default_marker || value == element.mixed_marker) return "";
  if (sgml_dialog::is_implied(value) || sgml_dialog::is_mixed(value)) return "";
  return value;
}

}  // namespace

// Edits the map's table properties directly, not the model, and does so as soon as this dialog is
// confirmed, without waiting for the Layout page's own validate(). A negative answer changes
// nothing.
int tp_page_01a::open_advanced() {
  html_table& t = map->table_props;
  table_advanced_page page;
  page.title = page_text_of(t, t.attr_title);
  page.summary = page_text_of(t, t.attr_summary);
  page.id = page_text_of(t, t.attr_id);
  page.class_name = page_text_of(t, t.attr_class);
  if (page_open_one(&page, "Table Advanced Properties") < 0) return 0;
  css_text_to_element(&t, page.title.c_str(), &t.attr_title);
  css_text_to_element(&t, page.summary.c_str(), &t.attr_summary);
  css_text_to_element(&t, page.id.c_str(), &t.attr_id);
  css_text_to_element(&t, page.class_name.c_str(), &t.attr_class);
  return 0;
}

int tp_page_01a::open_gridlines() {
  html_table& t = map->table_props;
  table_borders_page page;
  int size = -1;
  // An unset, mixed or unreadable border word reaches the page as -1, its value for not set.
  if (t.attr_border != PV_NOT_SET && t.attr_border != PV_MIXED_WORD && sgml_element::pv_to_int(t.attr_border, &size) < 0)
    size = -1;
  page.border_size = size;
  page.border_color = page_text_of(t, t.attr_bordercolor);
  page.frame = t.attr_frame;
  page.rules = t.attr_rules;
  if (page_open_one(&page, "Table Gridline Borders") < 0) return 0;
  // The word holds the size times 100, so a border of 2 is stored as 200; -1 goes back to
  // PV_NOT_SET.
  t.attr_border = page.border_size < 0 ? PV_NOT_SET : static_cast<uint32_t>(page.border_size) * 100;
  css_text_to_element(&t, page.border_color.c_str(), &t.attr_bordercolor);
  t.attr_frame = page.frame;
  t.attr_rules = page.rules;
  return 0;
}

// Unlike the advanced and gridline dialogs, this one writes to the model, in the same two fields
// that the Spacing page loads.
int tp_page_01a::open_spacing() {
  table_spacing_page page;
  page.spacing = model->cell_spacing;
  page.padding = model->cell_padding;
  if (page_open_one(&page, nullptr) < 0) return 0;
  model->cell_spacing = page.spacing;
  model->cell_padding = page.padding;
  return 0;
}

int tp_page_01a::open_background() {
  html_table& t = map->table_props;
  css_backgnd_page* page = css_backgnd_page::create_page(&t, base.c_str());
  if (page == nullptr) return ERROR_CONDITION;
  const int opened = page_open_one(page, "Background for Table");
  // The page's data must be taken before delete_page below, which runs whether or not the dialog
  // was confirmed.
  if (opened >= 0) page->page_to_element_data(&t);
  css_page::delete_page(page);
  return 0;
}

// ---- tp_page_01d: Spacing ----

namespace {

// Ties a control to its place in the model's margins, which are kept in the CSS order of top,
// right, bottom, left: control 203, the left margin, has index 3.
struct page_margin_field_s {
  int control;
  int model_index;
  const char* name;
  const char* property;
};
// In the order they are checked.
const page_margin_field_s PAGE_MARGIN_FIELDS[4] = {
    {203, 3, "Left Indent (margin)", "margin-left"},
    {204, 1, "Right Indent (margin)", "margin-right"},
    {205, 0, "Space Before (top margin)", "margin-top"},
    {206, 2, "Space After (bottom margin)", "margin-bottom"},
};

}  // namespace

tp_page_01d::tp_page_01d(table_properties_s* values) : table_page("TableProperties01dDlg"), model(values) {}

int tp_page_01d::load() {
  sgml_dialog values;
  page_prepare(values, *this);
  for (const page_margin_field_s& f : PAGE_MARGIN_FIELDS)
    values.cb_set_control_p(f.control, table_pages::property_token(f.property), model->margins[f.model_index], 0);
  page_show_integer(*this, 201, table_messages::LIST_CELL_SPACING, model->cell_spacing);
  page_show_integer(*this, 202, table_messages::LIST_CELL_PADDING, model->cell_padding);
  bc_set(207, model->collapse == 0x38000001u ? 1 : 0);
  return 1;
}

int tp_page_01d::validate() {
  if (hw_page == nullptr) return 0;  // never shown: nothing to read
  // Needs no starting values: the table's indexes 3, 1, 0 and 2 fill all four places, and a
  // refused field returns before the copy below.
  uint32_t margins[4];
  for (const page_margin_field_s& f : PAGE_MARGIN_FIELDS)
    if (const int r = page_read_word(*this, f.control, table_pages::property_token(f.property), f.name,
                                &margins[f.model_index]);
        r != 0)
      return r;
  sgml_dialog values;
  page_prepare(values, *this);
  int spacing = -1, padding = -1;
  if (const int r = page_read_integer(*this, values, 201, A_CELLSPACING, "Space Between Cells", &spacing); r != 0) return r;
  if (const int r = page_read_integer(*this, values, 202, A_CELLPADDING, "Padding Cell to Text", &padding); r != 0) return r;
  std::memcpy(model->margins, margins, sizeof margins);
  model->cell_spacing = spacing;
  model->cell_padding = padding;
  // The box knows two states, so an unticked one is stored as not set.
  model->collapse = bc_get(207) ? 0x38000001u : PV_NOT_SET;
  return 0;
}
