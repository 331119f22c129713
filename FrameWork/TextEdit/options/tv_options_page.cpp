// The option page "Text / Code View": the list of sets, the controls of the
// set shown, its checks of font size and tab positions, adding, naming and
// deleting sets; and the name page of one set.
#include "FrameWork/TextEdit/options/tv_options_page.h"

#include <cstdio>
#include <cstring>

#include "FrameWork/Dialog/grid/data_control_types.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/options/tv_strings.h"
#include "Platform/win/window.h"

using namespace win;

// Lets the user edit the option sets on a private copy and writes them back together.
// tv_options_page copies the 48 sets when built, and shown holds the row whose values are in the
// controls, or -1 for none. Before another row is shown or a set is added, store_shown checks the
// controls and writes them into the copy; validate does the same, and wrapup copies the sets to
// the settings object. edit_name opens tvo_set_name_page in a modal dialog and takes the name,
// file type and extensions from it.
int register_tv_options_resources(HINSTANCE module);  // options/tv_options.rc

namespace {

constexpr int FIELD_REQUIRED = static_cast<int>(0x80000000u);
constexpr uint32_t SIZE_FLAG = 0x80000000u;
constexpr const char* BY_EXTENSION = "(identify by extension)";

// The formats a set may serve (the module's accepted formats).
constexpr int formats[] = {4096,  6145,  6147,  6401,  6404,  6405,  6407,  6408,  4625,  6674,
                           8192,  10241, 10497, 10498, 10501, 11009, 11010, 11012, 11265, 11266,
                           24576, 26625, 26626, 26627, 26628, 26629, 26630, 26631, 26640, 26632,
                           26633, 26643, 26648, 26634, 26639, 26637, 28672, 30721, 31233, 31489};
// Item 0 of the FILE_TYPE box is the by-extension entry, so formats[i] sits at item i + 1: 24576
// is formats[20] and item 21. The name page's load and validate both rely on this shift.
constexpr int FORMAT_COUNT = static_cast<int>(sizeof formats / sizeof formats[0]);

HINSTANCE page_module() {
  // The static initialiser registers the strings and dialog resources once, on the first call,
  // before either page constructor gets the module handle.
  static const HINSTANCE module = [] {
    textview::register_strings();
    register_tv_options_resources(textview::instance());
    return textview::instance();
  }();
  return module;
}

// The display switches and the controls that show them.
struct check_box {
  int control;
  int32_t tv_option_set_s::*field;
};
// The four copy-post entries belong here although load hides their controls: show_set and
// store_shown carry their values through the hidden boxes as 0 or 1.
constexpr check_box check_boxes[] = {
    {tv_options_page::COPY_HTML, &tv_option_set_s::copy_post_html_code},
    {tv_options_page::COPY_ASCII, &tv_option_set_s::copy_post_ascii_as_html_code},
    {tv_options_page::COPY_PRINT_IMAGE, &tv_option_set_s::copy_post_print_image_ansi},
    {tv_options_page::COPY_RTF, &tv_option_set_s::copy_post_rtf},
    {tv_options_page::SIDE_BAR, &tv_option_set_s::display_side_bar_on_open},
    {tv_options_page::LINE_NUMBERS, &tv_option_set_s::show_line_numbers},
    {tv_options_page::REVISIONS, &tv_option_set_s::show_revision_markings},
    {tv_options_page::GUIDES, &tv_option_set_s::show_display_guides},
    {tv_options_page::SPACES, &tv_option_set_s::show_spaces_and_tabs},
    {tv_options_page::LINE_ENDINGS, &tv_option_set_s::show_line_endings},
    {tv_options_page::COLOR_CODE, &tv_option_set_s::color_code_tags},
    {tv_options_page::SPELLING, &tv_option_set_s::show_spelling_errors},
    {tv_options_page::CARET_HIGHLIGHT, &tv_option_set_s::display_caret_highlighting},
    {tv_options_page::ENABLE_TABS, &tv_option_set_s::enable_tabs},
    {tv_options_page::BACK_FILL, &tv_option_set_s::back_fill_tabs},
    {tv_options_page::AUTO_INDENT, &tv_option_set_s::auto_block_indent},
};

constexpr int set_controls[] = {
    tv_options_page::SIDE_BAR,    tv_options_page::LINE_NUMBERS, tv_options_page::REVISIONS,
    tv_options_page::GUIDES,      tv_options_page::SPACES,       tv_options_page::LINE_ENDINGS,
    tv_options_page::COLOR_CODE,  tv_options_page::SPELLING,     tv_options_page::CARET_HIGHLIGHT,
    tv_options_page::FONT_SIZE,   tv_options_page::ENABLE_TABS,  tv_options_page::TAB_SPACING,
    tv_options_page::BACK_FILL,   tv_options_page::FIRST_TAB,    tv_options_page::NEXT_TAB,
    tv_options_page::AUTO_INDENT, tv_options_page::WORD_SKIP,    tv_options_page::REMOVE,
};

void copy_text(char* field, size_t size, const char* text) {
  // The field is cleared before text is read, so text must not point into field. The result is cut
  // to size - 1 characters, and a null text gives an empty field.
  std::memset(field, 0, size);
  std::snprintf(field, size, "%s", text != nullptr ? text : "");
}

}  // namespace

// ---- Font sizes ----

int tv_options_page::read_font_size(const char* text, int32_t* size) {
  if (text == nullptr || size == nullptr) return -1;
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  int64_t hundredths = 0;
  bool digits = false;
  for (; *p >= '0' && *p <= '9'; ++p) {
    digits = true;
    // Digits are no longer added once the value reaches 100000, so long input cannot overflow and
    // still fails the upper limit below.
    if (hundredths < 100000) hundredths = hundredths * 10 + (*p - '0');
  }
  hundredths *= 100;
  if (*p == '.' || *p == ',') {
    ++p;
    int scale = 10;
    for (; *p >= '0' && *p <= '9'; ++p) {
      digits = true;
      // Tenths weigh 10 and hundredths 1, then scale falls to 0 and further digits add nothing:
      // "10.5" gives 1000 + 50 = 1050, and "8.259" gives 825.
      hundredths += (*p - '0') * scale;
      scale /= 10;
    }
  }
  while (*p == ' ' || *p == '\t') ++p;
  if ((p[0] == 'p' || p[0] == 'P') && (p[1] == 't' || p[1] == 'T')) p += 2;
  while (*p == ' ' || *p == '\t') ++p;
  // Refuses text without a digit, text left over after the unit, and sizes outside 4 to 24 points;
  // *size is then left untouched. "8pt" passes as 800 and is stored as 0x80000320.
  if (!digits || *p != 0 || hundredths < 400 || hundredths > 2400) return -1;
  *size = static_cast<int32_t>(SIZE_FLAG | static_cast<uint32_t>(hundredths));
  return 0;
}

void tv_options_page::font_size_text(int32_t size, char* out, int out_size) {
  // The mask drops the flag bit and leaves the hundredths: 800 prints "8pt", 1050 "10.5pt" and 825
  // "8.25pt", forms that read_font_size accepts again.
  const uint32_t hundredths = static_cast<uint32_t>(size) & 0xFFFFF;
  if (hundredths % 100 == 0) std::snprintf(out, static_cast<size_t>(out_size), "%upt", hundredths / 100);
  else if (hundredths % 10 == 0)
    std::snprintf(out, static_cast<size_t>(out_size), "%u.%upt", hundredths / 100, hundredths / 10 % 10);
  else std::snprintf(out, static_cast<size_t>(out_size), "%u.%02upt", hundredths / 100, hundredths % 100);
}

// ---- The option page ----

tv_options_page::tv_options_page(const tv_option_set_s* from) {
  // The source must be a full array of 48 sets, since sizeof sets covers them all.
  std::memcpy(sets, from, sizeof sets);
  std::snprintf(template_name, sizeof template_name, "%s", "TextViewOptions01Dlg");
  std::snprintf(page_text, sizeof page_text, "%s", "Text / Code View");
  module = page_module();
}

tv_options_page* tv_options_page::create() {
  auto* page = new tv_options_page(tv_option_sets::settings().sets);
  page->release = [](dialog_page* made) { delete made; };
  return page;
}

void tv_options_page::refill_list(int select) {
  dc_ctrl::reset_content(hw_page, LIST, 0);
  const int count = tv_option_sets::count(sets);
  for (int i = 0; i < count; ++i) dc_ctrl::add_string(hw_page, LIST, sets[i].name, 0);
  if (select >= 0 && select < count) dc_ctrl::set_row_selection(hw_page, LIST, select);
}

int tv_options_page::load() {
  // 1.
  static const int positions[] = {200, 0};
  dc_ctrl::set_column_positions(hw_page, LIST, positions, 0);
  dc_ctrl::set_select_mode(hw_page, LIST, DCC_SELECT_MODE_ROW);
  refill_list(0);
  for (int id = textview::FONT_SIZE_FIRST; id < textview::FONT_SIZE_FIRST + 8; ++id)
    cb_add_string(FONT_SIZE, textview::read_string(id));
  for (int id = textview::WORD_SKIP_FIRST; id < textview::WORD_SKIP_FIRST + 4; ++id)
    cb_add_string(WORD_SKIP, textview::read_string(id));
  // The copy-post switches are kept but not offered.
  for (int id : {COPY_HTML, COPY_ASCII, COPY_PRINT_IMAGE, COPY_RTF}) ctrl_hide(id);
  // With shown at -1, switch_to_selected cannot take row 0 for already displayed, so it fills the
  // controls.
  shown = -1;
  switch_to_selected();
  return 1;
}

void tv_options_page::enable_controls(bool on, int row) {
  for (int id : set_controls) {
    // REMOVE has a condition of its own, so the sets before FIRST_DELETABLE_ROW can be edited but
    // not deleted; action checks the row again.
    const bool enabled = on && (id != REMOVE || row >= FIRST_DELETABLE_ROW);
    if (enabled) ctrl_enable(id);
    else ctrl_disable(id);
  }
}

void tv_options_page::show_set(const tv_option_set_s& set) {
  for (const check_box& box : check_boxes) bc_set(box.control, set.*box.field ? 1 : 0);
  char text[32];
  font_size_text(set.edit_font_size, text, sizeof text);
  cb_set_edit_text(FONT_SIZE, text);
  tc_set(TAB_SPACING, set.tab_spacing);
  tc_set(FIRST_TAB, set.first_shift_tab);
  tc_set(NEXT_TAB, set.subsequent_tabs);
  // The settings text can bring in any number as the mode; one outside 0 to 3 is shown as item 0.
  cb_select_lb_item(WORD_SKIP, set.move_word_skip_mode >= 0 && set.move_word_skip_mode <= 3 ? set.move_word_skip_mode : 0);
}

// Step 3.
void tv_options_page::switch_to_selected() {
  const int row = dc_ctrl::get_row_selection(hw_page, LIST);
  // An unmoved selection means the controls already hold this set. Code that puts another set
  // under the same row must first set shown to -1.
  if (row == shown && row >= 0) return;
  if (row < 0 || row >= TV_OPTION_SET_COUNT) {
    enable_controls(false, -1);
    shown = -1;
    return;
  }
  enable_controls(true, row);
  show_set(sets[row]);
  shown = row;
}

// Step 2 for the set shown: 0, or the refusal with the offending control
// focused.
int tv_options_page::store_shown() {
  if (shown < 0) return 0;
  char text[64] = {};
  cb_get_edit_text(FONT_SIZE, text, sizeof text);
  int32_t size = 0;
  if (read_font_size(text, &size) < 0) {
    mb::ok(page_module(), textview::MESSAGE_FONT_SIZE);
    ctrl_focus(FONT_SIZE);
    return TV_FONT_SIZE_REFUSED;
  }
  // The tab values go to locals, and sets[shown] is written only after the font size and all three
  // tabs have passed, so a refusal leaves the set as it was.
  int tab = 0, first = 0, next = 0;
  const struct {
    int control;
    const char* name;
    int* out;
  } tabs[] = {{TAB_SPACING, "Tab Spacing", &tab}, {FIRST_TAB, "First Tab", &first}, {NEXT_TAB, "Next Tab", &next}};
  for (const auto& field : tabs) {
    tc_get(field.control, text, sizeof text);
    const int result = tc_range_check(field.control, field.name, text, 2, 32, field.out);
    if (result != 0) return result < 0 ? result : ERROR_SOFT | field.control;
  }
  tv_option_set_s& set = sets[shown];
  for (const check_box& box : check_boxes) set.*box.field = bc_get(box.control) ? 1 : 0;
  set.edit_font_size = size;
  set.tab_spacing = tab;
  set.first_shift_tab = first;
  set.subsequent_tabs = next;
  const int skip = cb_get_lb_current_selection(WORD_SKIP);
  if (skip >= 0) set.move_word_skip_mode = skip;
  return 0;
}

int tv_options_page::edit_name(int index, bool adding) {
  const tv_option_set_s blank{};
  const tv_option_set_s& from = adding ? blank : sets[index];
  ::dialog sheet;
  sheet.hinstance = page_module();
  sheet.mode = ::dialog::MODAL;
  auto* page = new tvo_set_name_page(from.name, from.file_type_code, from.extension_override, adding);
  page->release = [](dialog_page* made) { delete made; };
  const char* caption = adding ? "Add Text View Option Set" : "Edit Text View Option Set";
  std::snprintf(page->page_text, sizeof page->page_text, "%s", caption);
  std::snprintf(sheet.caption, sizeof sheet.caption, "%s", caption);
  sheet.pages[0] = page;
  sheet.page_count = 1;
  const int result = sheet.open();
  if (result < 0) return result;
  // A new set starts as the default set under its own name and type.
  if (adding) sets[index] = sets[0];
  tv_option_set_s& set = sets[index];
  copy_text(set.name, sizeof set.name, page->name);
  set.file_type_code = page->file_type_code;
  copy_text(set.extension_override, sizeof set.extension_override, page->extension_override);
  return 0;
}

int tv_options_page::action() {
  switch (c_id) {
    case LIST:
      // 4.
      if (c_ac == DCN_SELECT_CHANGE) {
        if (store_shown() != 0) {
          // The refused values are still in the controls, so the selection goes back to the set
          // they belong to.
          dc_ctrl::set_row_selection(hw_page, LIST, shown);
          return 0;
        }
        switch_to_selected();
      } else if (c_ac == DCN_DOUBLE_CLICK && shown >= 0) {
        // edit_name changes only the name, type and extensions, which the controls of this page do
        // not show, so refilling the list is enough and shown stays valid.
        if (edit_name(shown, false) >= 0) refill_list(shown);
      }
      return 0;
    case ADD: {
      const int count = tv_option_sets::count(sets);
      // A list of 48 sets has no free entry. The shown set is stored first because the new one is
      // copied from sets[0], which may be the one being edited.
      if (count >= TV_OPTION_SET_COUNT || store_shown() != 0) return 0;
      if (edit_name(count, true) < 0) return 0;
      shown = -1;
      refill_list(count);
      switch_to_selected();
      return 0;
    }
    case REMOVE: {
      const int row = dc_ctrl::get_row_selection(hw_page, LIST);
      const int count = tv_option_sets::count(sets);
      if (row < FIRST_DELETABLE_ROW || row >= count) return 0;
      // Later sets move up by one, because count stops at the first empty name and a gap would
      // hide those behind it. The last entry is then cleared; in a full list it would otherwise
      // appear twice.
      for (int i = row; i + 1 < TV_OPTION_SET_COUNT; ++i) sets[i] = sets[i + 1];
      sets[TV_OPTION_SET_COUNT - 1] = tv_option_set_s{};
      // The following set slides into the same row. Without this reset switch_to_selected would
      // find row equal to shown and leave the deleted set's values in the controls.
      shown = -1;
      // The row stays selected unless it was the last: of 12 sets, deleting row 11 selects row 10.
      refill_list(row < count - 1 ? row : row - 1);
      switch_to_selected();
      return 0;
    }
    default: return 0;
  }
}

int tv_options_page::validate() { return store_shown(); }

int tv_options_page::wrapup() {
  // 5.
  std::memcpy(tv_option_sets::settings().sets, sets, sizeof sets);
  return 0;
}

// ---- The name page ----

tvo_set_name_page::tvo_set_name_page(const char* set_name, int32_t code, const char* extensions, bool is_adding)
    : file_type_code(code), adding(is_adding) {
  copy_text(name, sizeof name, set_name);
  copy_text(extension_override, sizeof extension_override, extensions);
  std::snprintf(template_name, sizeof template_name, "%s", "TextViewOptions02Dlg");
  module = page_module();
}

int tvo_set_name_page::load() {
  tc_set(NAME, name);
  cb_add_string(FILE_TYPE, BY_EXTENSION);
  int chosen = 0;
  for (int i = 0; i < FORMAT_COUNT; ++i) {
    char description[256] = {};
    file_types::get_format_description(static_cast<unsigned long>(formats[i]), description);
    cb_add_string(FILE_TYPE, description[0] ? description : "?");
    if (formats[i] == file_type_code) chosen = i + 1;
  }
  cb_select_lb_item(FILE_TYPE, chosen);
  tc_set(EXTENSIONS, extension_override);
  // Must follow the selection above, since it reads the chosen item to decide whether extensions
  // can be typed.
  enable_extensions();
  return 1;
}

void tvo_set_name_page::enable_extensions() {
  if (cb_get_lb_current_selection(FILE_TYPE) <= 0) ctrl_enable(EXTENSIONS);
  else ctrl_disable(EXTENSIONS);
}

int tvo_set_name_page::action() {
  if (c_id == FILE_TYPE) enable_extensions();
  return 0;
}

int tvo_set_name_page::validate() {
  char read[TV_SET_NAME_SIZE] = {};
  // The name is asked for as required because an empty one would make count end the list at this
  // set and hide those after it.
  int result = tc_get_field(NAME, "Set Name", read, TV_SET_NAME_SIZE, FIELD_REQUIRED, nullptr);
  if (result != 0) return result;
  const int choice = cb_get_lb_current_selection(FILE_TYPE);
  char extensions[TV_SET_TEXT_SIZE] = {};
  // Item 3, for example, gives formats[2], which is 6147. In this branch extensions stays empty,
  // so choosing a type clears an earlier override.
  if (choice > 0 && choice <= FORMAT_COUNT) {
    file_type_code = formats[choice - 1];
  } else {
    result = tc_get_field(EXTENSIONS, "Extensions", extensions, TV_SET_TEXT_SIZE, 0, nullptr);
    if (result != 0) return result;
    file_type_code = 0;
  }
  // The name and extensions are replaced only after the checks have passed; edit_name reads them
  // from the page once the dialog has closed.
  copy_text(name, sizeof name, read);
  copy_text(extension_override, sizeof extension_override, extensions);
  return 0;
}
