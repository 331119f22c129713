// The dialogs of the single-tag commands: the table's advanced properties,
// spacing, width and height; Row Properties and Row Height; the Layout and
// Spacing pages of Cell Properties; and Cell Padding.
#include <cstdio>
#include <cstring>
#include <memory>

#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tables/table_messages.h"
#include "FrameWork/Format/tables/table_pages.h"
#include "FrameWork/Format/tables/table_tokens.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/css/sgml_dialog.h"
#include "FrameWork/SGML/html/html_element.h"
#include "FrameWork/SGML/html/html_page.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Platform/win/controls.h"

using namespace table_tokens;

namespace {

// A measure field of a page: its control, the list that fills it (a
// string list of the module, or 0 for the property's own keywords), its
// name in messages and the property it is read as.
struct tag_field_s {
  int control;
  int list;
  const char* name;
  const char* property;
  // Where the value is loaded from and stored to. tag_load and tag_read_all follow this pointer
  // but tag_read does not, so cell_props_page_a::validate can pass null and read into locals.
  uint32_t* value;
};

// Loading and reading a field both come through here, so a value is shown and read back under the
// same settings. With mixed set, the mixed word counts as a valid entry as well.
void tag_prepare(sgml_dialog& values, const dialog_page& page, bool mixed) {
  values.set_defaults(page.module, page.hw_page);
  values.settings |= SD_SETTING_NO_UNITS;
  if (mixed) values.settings |= SD_SETTING_MIXED_VALID;
}

void tag_load(dialog_page& page, const tag_field_s& f, bool mixed) {
  sgml_dialog values;
  tag_prepare(values, page, mixed);
  page.cb_reset(f.control);
  if (f.list != 0)
    values.cb_set_control_l(f.control, f.list, *f.value, 0);
  else
    values.cb_set_control_p(f.control, table_pages::property_token(f.property), *f.value, 0);
}

// Reads the field into `out`: 0, or ERROR_SOFT with the control.
int tag_read(dialog_page& page, const tag_field_s& f, bool mixed, uint32_t* out) {
  sgml_dialog values;
  tag_prepare(values, page, mixed);
  if (values.cb_get_control(f.control, table_pages::property_token(f.property), out, nullptr, 0, f.name) != 0) {
    // The focus moves to the refused field before returning, so the user lands on the entry to
    // correct. For control 201 the result is ERROR_SOFT with 201 or-ed in.
    page.ctrl_focus(f.control);
    return static_cast<int>(ERROR_SOFT | static_cast<uint32_t>(f.control));
  }
  return 0;
}

// Every field read, in order, and stored only when all are good.
int tag_read_all(dialog_page& page, tag_field_s* fields, int count, bool mixed) {
  // Eight places bound the count a caller may pass; the pages here pass one field or five.
  uint32_t read[8];
  for (int i = 0; i < count; ++i)
    if (const int r = tag_read(page, fields[i], mixed, &read[i]); r != 0) return r;
  for (int i = 0; i < count; ++i) *fields[i].value = read[i];
  return 0;
}

// Any result that is not negative becomes 1, zero included, so the commands get either a negative
// code to return or 1 to go on.
int tag_answer(int opened) { return opened < 0 ? opened : 1; }

// The alignment buttons of a page: Mixed and Default, then twelve.
struct align_set_s {
  // Control ids. align_load walks from mixed up to first + 11 without a gap, so mixed, preset and
  // the twelve buttons must be numbered consecutively, in that order. The label lies outside that
  // run.
  int mixed, preset, first, label;
};

void align_load(table_page& page, const align_set_s& set, uint32_t horizontal, uint32_t vertical) {
  // One mixed word is enough for Mixed, while Default needs both words unset. Horizontal mixed
  // with vertical unset therefore presses Mixed, and a set horizontal with an unset vertical goes
  // to align_button.
  const bool mixed = horizontal == PV_MIXED_WORD || vertical == PV_MIXED_WORD;
  const bool none = horizontal == PV_NOT_SET && vertical == PV_NOT_SET;
  const int pressed =
      mixed ? set.mixed : none ? set.preset : table_pages::align_button(set.first, horizontal, vertical);
  // Each button is set on every call, so the one pressed before is released and at most one stays
  // down.
  for (int id = set.mixed; id < set.first + 12; ++id) page.bc_set(id, id == pressed ? 1 : 0);
  page.tc_set(set.label, table_properties::alignment_label(horizontal, vertical));
}

// A click on one of the buttons: 1 when it was one.
int align_click(table_page& page, const align_set_s& set, int id, uint32_t* horizontal, uint32_t* vertical) {
  // The words go straight into the caller's variables, which for these pages are fields of the
  // merged record. The validate methods do not read the buttons again, so the click itself is what
  // records the alignment.
  if (id == set.mixed) {
    *horizontal = *vertical = PV_MIXED_WORD;
  } else if (id == set.preset) {
    *horizontal = *vertical = PV_NOT_SET;
  } else if (id >= set.first && id < set.first + 12) {
    // The way back from align_button: the id is turned into the pair of words it stands for.
    table_pages::align_words(set.first, id, horizontal, vertical);
  } else {
    // Zero tells the caller that the click belongs to another control, so it can test its own ids
    // next.
    return 0;
  }
  align_load(page, set, *horizontal, *vertical);
  return 1;
}

}  // namespace

namespace {

// The element page over the merged record, offering the given elements.
struct element_page_s {
  dialog_page* page = nullptr;
  // The page keeps a pointer into this array rather than a copy made here, so the object must stay
  // in place for as long as the page is used.
  uint32_t choices[3] = {};
  // The second choice is 0 when one element is offered, as for rows. The count is the number of
  // rows or cells being edited, not the number of choices.
  element_page_s(html_element* merged, uint32_t first, uint32_t second, int count) {
    choices[0] = first;
    choices[1] = second;
    page = static_cast<dialog_page*>(html_page::create_page(merged, nullptr, nullptr));
    // A null page stays null through the cast, so a page that could not be created is skipped here
    // and again in the destructor.
    if (auto* markup = static_cast<html_page*>(page)) {
      markup->element_list = choices;
      markup->element_count = count;
    }
  }
  ~element_page_s() {
    if (page != nullptr) html_page::delete_page(page);
  }
};

}  // namespace

// ---- table_size_page: Table Width and Table Height ----

class table_size_page : public table_page {
 public:
  // The size pointer belongs to the caller and is written by validate, so it must outlive the
  // page.
  table_size_page(bool is_height, uint32_t* size)
      : table_page(is_height ? "TableHeight01Dlg" : "TableWidth01Dlg"), height(is_height), value(size) {}
  int load() override {
    tag_field_s f = field();
    tag_load(*this, f, false);
    return 1;
  }
  int validate() override {
    // Without a window there are no controls to read, so validation passes and the value stays as
    // it was given.
    if (hw_page == nullptr) return 0;
    tag_field_s f = field();
    return tag_read_all(*this, &f, 1, false);
  }
  // Load and validate both take the field from here, so the control, message name and property
  // cannot drift apart between showing and reading.
  tag_field_s field() {
    return height ? tag_field_s{201, table_messages::LIST_TABLE_HEIGHT, "Table Height", "height", value}
                  : tag_field_s{201, table_messages::LIST_TABLE_WIDTH, "Table Width", "width", value};
  }
  bool height;
  uint32_t* value;
};

// ---- row_props_page and row_height_page ----

class row_props_page : public table_page {
 public:
  row_props_page(html_element* rows, int* application) : table_page("TableRowProperties01Dlg"), merged(rows), mode(application) {}
  // Mixed is 202, Default 203, the twelve alignments 204 to 215, and the label 216.
  static constexpr align_set_s BUTTONS{202, 203, 204, 216};
  int load() override {
    set_button_bitmap(202, "ALIGN_MIXED");
    set_button_bitmap(203, "ALIGN_DEFAULT");
    for (int i = 0; i < 12; ++i) set_button_bitmap(204 + i, table_pages::align_bitmap(i));
    tag_field_s f{201, table_messages::LIST_ROW_HEIGHT, "Minimum Row Height", "height", &merged->css_height};
    tag_load(*this, f, true);
    // When neither alignment is mixed there is no difference between the rows to preserve, so the
    // Mixed button is taken away.
    if (merged->css_text_align != PV_MIXED_WORD && merged->css_vertical_align != PV_MIXED_WORD) ctrl_hide(202);
    align_load(*this, BUTTONS, merged->css_text_align, merged->css_vertical_align);
    cb_reset(224);
    cb_load_list(module, 224, table_messages::LIST_CELL_APPLICATION);
    // A mode outside 0 to 2 falls back to the first entry instead of selecting one that is not
    // there.
    cb_select_lb_item(224, *mode >= 0 && *mode <= 2 ? *mode : 0);
    return 1;
  }
  int action() override {
    // The result of align_click is not needed, as no other control of this page is handled here.
    align_click(*this, BUTTONS, c_id, &merged->css_text_align, &merged->css_vertical_align);
    return 0;
  }
  int validate() override {
    if (hw_page == nullptr) return 0;
    // The list is 0 because it matters to tag_load alone; reading goes by the property.
    tag_field_s f{201, 0, "Minimum Row Height", "height", &merged->css_height};
    if (const int r = tag_read_all(*this, &f, 1, true); r != 0) return r;
    // The list position is the mode itself: row_write_rows also changes the cells for 1 and 2, and
    // only the row tags for 0. It is stored after the height has been accepted, so a refused
    // height leaves the old mode.
    const int chosen = cb_get_lb_current_selection(224);
    *mode = chosen >= 0 ? chosen : 0;
    return 0;
  }
  html_element* merged;
  int* mode;
};

// Shows the same field as the height on row_props_page, but stores into a single word of the
// caller. Mixed is accepted even when one row is edited.
class row_height_page : public table_page {
 public:
  explicit row_height_page(uint32_t* value) : table_page("TableRowHeight01Dlg"), height(value) {}
  int load() override {
    tag_field_s f{201, table_messages::LIST_ROW_HEIGHT, "Minimum Row Height", "height", height};
    tag_load(*this, f, true);
    return 1;
  }
  int validate() override {
    if (hw_page == nullptr) return 0;
    tag_field_s f{201, 0, "Minimum Row Height", "height", height};
    return tag_read_all(*this, &f, 1, true);
  }
  uint32_t* height;
};

// ---- cell_props_page_a and cell_props_page_b ----

class cell_props_page_a : public table_page {
 public:
  cell_props_page_a(html_td* cells, int count) : table_page("TableCellProperties01aDlg"), merged(cells), cell_count(count) {}
  // One higher than on the row page, since 202 is the width here: Mixed 203, Default 204, the
  // alignments 205 to 216, the label 217.
  static constexpr align_set_s BUTTONS{203, 204, 205, 217};
  int load() override {
    set_button_bitmap(203, "ALIGN_MIXED");
    set_button_bitmap(204, "ALIGN_DEFAULT");
    for (int i = 0; i < 12; ++i) set_button_bitmap(205 + i, table_pages::align_bitmap(i));
    const bool mixed = cell_count > 1;
    tag_field_s height{201, 0, "Minimum Cell Height", "height", &merged->css_height};
    tag_field_s width{202, 0, "Minimum Cell Width", "width", &merged->css_width};
    tag_load(*this, height, mixed);
    tag_load(*this, width, mixed);
    // Kept so that validate can tell whether the user changed the width.
    loaded_width = merged->css_width;
    if (merged->css_text_align != PV_MIXED_WORD && merged->css_vertical_align != PV_MIXED_WORD) ctrl_hide(203);
    align_load(*this, BUTTONS, merged->css_text_align, merged->css_vertical_align);
    // No-wrap can be written as the attribute or as the white-space property, so both are
    // consulted. Either one being mixed makes the box mixed, even if the other clearly says
    // no-wrap, because the mixed state is tested first when the box is set.
    nowrap_mixed = merged->attr_nowrap == PV_MIXED_WORD || merged->css_white_space == PV_MIXED_WORD;
    const bool nowrap = (merged->attr_nowrap != PV_NOT_SET && merged->attr_nowrap != PV_MIXED_WORD) ||
                        merged->css_white_space == 0x38000004u;
    bc_set(218, nowrap_mixed ? 2 : nowrap ? 1 : 0);
    show_span(219, table_messages::LIST_COLSPAN, merged->attr_colspan);
    show_span(220, table_messages::LIST_ROWSPAN, merged->attr_rowspan);
    return 1;
  }
  // A span that is unset, unreadable or at most 1 selects the first entry; a larger one is put in
  // as text. A word for 3 shows 3, while a word for 1 looks the same as no attribute.
  void show_span(int control, int list, uint32_t word) {
    cb_reset(control);
    cb_load_list(module, control, list);
    int number = -1;
    if (word == PV_NOT_SET || sgml_element::pv_to_int(word, &number) < 0 || number <= 1)
      cb_select_lb_item(control, 0);
    else
      cb_set_edit_text(control, number);
  }
  int action() override {
    if (align_click(*this, BUTTONS, c_id, &merged->css_text_align, &merged->css_vertical_align)) return 0;
    if (c_id == 218) {
      const int state = bc_get(218);
      // The box is stepped by hand. If it was loaded mixed, it cycles 0, 1, 2 and back to 0, so
      // the user can return to leaving the cells alone; otherwise it toggles between 0 and 1 and
      // never reaches 2.
      bc_set(218, nowrap_mixed ? (state + 1) % 3 : (state == 1 ? 0 : 1));
    }
    return 0;
  }
  int validate() override {
    if (hw_page == nullptr) return 0;
    const bool mixed = cell_count > 1;
    // All four values are read into locals, and the record is changed only after the last is
    // accepted. The alignment is not part of this, having been stored by the clicks.
    uint32_t height = PV_NOT_SET, width = PV_NOT_SET, rowspan = PV_NOT_SET, colspan = PV_NOT_SET;
    if (const int r = tag_read(*this, {201, 0, "Minimum Cell Height", "height", nullptr}, mixed, &height); r != 0)
      return r;
    if (const int r = tag_read(*this, {202, 0, "Minimum Cell Width", "width", nullptr}, mixed, &width); r != 0)
      return r;
    // This is a notice, not a refusal: checking goes on and the new width is kept.
    if (width != loaded_width) mb::ok(format::instance(), table_messages::SINGLE_CELL_WIDTH);
    sgml_dialog values;
    tag_prepare(values, *this, mixed);
    // The spans are read by attribute token, not through tag_read, which looks up a property by
    // name. Row span is checked before column span, so it takes the focus when both are bad.
    if (values.cb_get_control(220, A_ROWSPAN, &rowspan, nullptr, 0, "Row Span") != 0) {
      ctrl_focus(220);
      return static_cast<int>(ERROR_SOFT | 220);
    }
    if (values.cb_get_control(219, A_COLSPAN, &colspan, nullptr, 0, "Column Span") != 0) {
      ctrl_focus(219);
      return static_cast<int>(ERROR_SOFT | 219);
    }
    merged->css_height = height;
    merged->css_width = width;
    // From here on no-wrap is carried by the white-space property alone, so the attribute form is
    // dropped from the record.
    merged->attr_nowrap = PV_NOT_SET;
    // State 2 matches neither branch and leaves the white-space word as it was loaded.
    const int state = bc_get(218);
    if (state == 1)
      merged->css_white_space = 0x38000004u;
    else if (state == 0)
      merged->css_white_space = PV_NOT_SET;
    merged->attr_rowspan = rowspan;
    merged->attr_colspan = colspan;
    return 0;
  }
  html_td* merged;
  int cell_count;
  uint32_t loaded_width = PV_NOT_SET;
  bool nowrap_mixed = false;
};

class cell_props_page_b : public table_page {
 public:
  cell_props_page_b(html_td* cells, int count, const char* name)
      : table_page(name), merged(cells), cell_count(count) {}
  int load() override {
    // The arrays here and in validate must hold as many entries as fields fills.
    tag_field_s f[5];
    int n = fields(f);
    for (int i = 0; i < n; ++i) tag_load(*this, f[i], cell_count > 1);
    return 1;
  }
  int validate() override {
    if (hw_page == nullptr) return 0;
    tag_field_s f[5];
    const int n = fields(f);
    return tag_read_all(*this, f, n, cell_count > 1);
  }
  // In the order they are checked.
  int fields(tag_field_s* f) {
    // One class serves two templates, and the template's name decides which lists and which indent
    // label are used.
    const bool padding_page = std::strcmp(template_name, "CellPadding01Dlg") == 0;
    // The padding page offers each property's own values; the Spacing page
    // the module's lists.
    const int indent = padding_page ? 0 : 2340, sides = padding_page ? 0 : 2320, ends = padding_page ? 0 : 2310;
    // Left and right come before top and bottom, so the controls are checked as 201, 204, 205,
    // 202, 203 rather than by number. The pointers lead into the record given to the constructor.
    f[0] = {201, indent, padding_page ? "First Line Indent" : "Text Indent", "text-indent", &merged->css_text_indent};
    f[1] = {204, sides, "Left Padding", "padding-left", &merged->css_padding_left};
    f[2] = {205, sides, "Right Padding", "padding-right", &merged->css_padding_right};
    f[3] = {202, ends, "Top Padding", "padding-top", &merged->css_padding_top};
    f[4] = {203, ends, "Bottom Padding", "padding-bottom", &merged->css_padding_bottom};
    return 5;
  }
  html_td* merged;
  int cell_count;
};

// ---- The commands' dialogs ----

int table::show_table_advanced(std::string* title, std::string* summary, std::string* id, std::string* class_name) {
  // With no window possible the answer is 1, as if accepted, so the command continues with the
  // values it already has. The other dialogs below do the same.
  if (!window_possible()) return 1;
  table_advanced_page page;
  page.title = *title;
  page.summary = *summary;
  page.id = *id;
  page.class_name = *class_name;
  const int opened = format::open_one_page(&page, "Table Advanced Properties");
  // The strings are edited as copies in the page, so a negative result leaves the caller's own
  // untouched.
  if (opened < 0) return opened;
  *title = page.title;
  *summary = page.summary;
  *id = page.id;
  *class_name = page.class_name;
  return 1;
}

// The command passes -1 for a value the tag does not have and treats a negative one coming back as
// absent.
int table::show_table_spacing(int* spacing, int* padding) {
  if (!window_possible()) return 1;
  table_spacing_page page;
  page.spacing = *spacing;
  page.padding = *padding;
  const int opened = format::open_one_page(&page, "Table Spacing");
  if (opened < 0) return opened;
  *spacing = page.spacing;
  *padding = page.padding;
  return 1;
}

int table::show_table_size(bool height, uint32_t* value) {
  if (!window_possible()) return 1;
  // The page writes through the pointer when it validates, so there is nothing to copy back.
  table_size_page page(height, value);
  return tag_answer(format::open_one_page(&page, height ? "Table Height" : "Table Width"));
}

int table::show_row_properties(html_element* merged, int rows, int* mode) {
  if (!window_possible()) return 1;
  row_props_page page(merged, mode);
  // Rows can be nothing but TR, so the second choice is 0.
  element_page_s markup(merged, T_TR, 0, rows);
  ::dialog sheet;
  sheet.hinstance = format::instance();
  sheet.mode = ::dialog::MODAL;
  sheet.pages[0] = &page;
  sheet.pages[1] = markup.page;
  if (rows > 1)
    std::snprintf(sheet.caption, sizeof sheet.caption, "Row Properties for %d Rows", rows);
  else
    std::snprintf(sheet.caption, sizeof sheet.caption, "%s", "Row Properties");
  const int opened = sheet.open();
  // The first page is a local and the second is deleted by markup, so neither is the sheet's to
  // own. The sheet is declared last and destroyed first, and by then it must not point at them.
  sheet.pages[0] = sheet.pages[1] = nullptr;
  return tag_answer(opened);
}

int table::show_row_height(uint32_t* height, int rows) {
  if (!window_possible()) return 1;
  row_height_page page(height);
  char caption[64];
  if (rows > 1)
    std::snprintf(caption, sizeof caption, "Row Height for %d Rows", rows);
  else
    std::snprintf(caption, sizeof caption, "%s", "Row Height");
  return tag_answer(format::open_one_page(&page, caption));
}

int table::show_cell_properties(html_td* merged, int cells, uint32_t* element) {
  if (!window_possible()) return 1;
  auto layout = std::make_unique<cell_props_page_a>(merged, cells);
  auto spacing = std::make_unique<cell_props_page_b>(merged, cells, "TableCellProperties01bDlg");
  // Remembered to recognize a change of element after the dialog, since the element page works on
  // this same record.
  const uint32_t loaded = merged->element_token;
  element_page_s markup(merged, T_TD, T_TH, cells);
  ::dialog sheet;
  sheet.hinstance = format::instance();
  sheet.mode = ::dialog::MODAL;
  sheet.pages[0] = layout.get();
  sheet.pages[1] = spacing.get();
  sheet.pages[2] = markup.page;
  if (cells > 1)
    std::snprintf(sheet.caption, sizeof sheet.caption, "Properties for %d Cells", cells);
  else
    std::snprintf(sheet.caption, sizeof sheet.caption, "%s", "Cell Properties");
  const int opened = sheet.open();
  sheet.pages[0] = sheet.pages[1] = sheet.pages[2] = nullptr;
  // The element is written only if it was changed and accepted; otherwise the caller keeps its
  // starting value. Going from TD to TH gives T_TH, and a token that is neither becomes the mixed
  // word, which makes cell_write_cells leave the tags' names alone.
  if (opened >= 0 && merged->element_token != loaded)
    *element = merged->element_token == T_TD || merged->element_token == T_TH ? merged->element_token : PV_MIXED_WORD;
  return tag_answer(opened);
}

int table::show_cell_padding_page(int cells) {
  if (!window_possible()) return 1;
  // The page edits an html_td, so the five stored values travel through a temporary one. The order
  // in padding_values is indent, left, right, top, bottom, and it must be the same here and in the
  // copy back.
  html_td values;
  values.css_text_indent = padding_values[0];
  values.css_padding_left = padding_values[1];
  values.css_padding_right = padding_values[2];
  values.css_padding_top = padding_values[3];
  values.css_padding_bottom = padding_values[4];
  cell_props_page_b page(&values, cells, "CellPadding01Dlg");
  char caption[64];
  if (cells > 1)
    std::snprintf(caption, sizeof caption, "Padding for %d Cells", cells);
  else
    std::snprintf(caption, sizeof caption, "%s", "Cell Padding");
  const int opened = format::open_one_page(&page, caption);
  // Returning here keeps the stored padding from before the dialog.
  if (opened < 0) return opened;
  padding_values[0] = values.css_text_indent;
  padding_values[1] = values.css_padding_left;
  padding_values[2] = values.css_padding_right;
  padding_values[3] = values.css_padding_top;
  padding_values[4] = values.css_padding_bottom;
  return 1;
}
