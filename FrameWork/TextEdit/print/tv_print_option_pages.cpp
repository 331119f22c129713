// The print option pages of text documents: "Text" (face and sizes of text
// pages, the EDGAR tags, revision marking and page tags) and "Code" (face and
// size of code pages, keywords, wrapping). Both read and store the class-wide
// options; the sizes are property values shown and read by the SGML dialog
// value functions.
#include <cstdio>
#include <cstring>

#include "FrameWork/SGML/css/sgml_dialog.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "FrameWork/Support/ui/font.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/options/tv_options.h"
#include "FrameWork/TextEdit/options/tv_print_options.h"
#include "FrameWork/TextEdit/options/tv_strings.h"
#include "FrameWork/TextEdit/print/tv_print.h"
#include "FrameWork/TextEdit/print/tv_print_option_pages.h"
#include "Platform/win/window.h"

using namespace win;

// Shows the class-wide print options in two dialog pages and stores what the user changes. On each
// page load fills the controls from the option record, and validate reads them into a copy that
// replaces the record only when every field was accepted. The helpers for faces and sizes serve
// both pages and report their own input errors. The tv_print functions at the end create the page
// that fits an index or file type.
int register_tv_print_resources(HINSTANCE module);  // print/tv_print.rc

namespace {

// A size is required and in absolute units (a free field: no property token).
constexpr int TVP_SIZE_OPTIONS = static_cast<int>(SD_REQUIRED | SD_ABSOLUTE_UNITS);
constexpr int REVISION_STRINGS = 1550;  // 1550 to 1554

HINSTANCE tvp_page_module() {
  // The static initializer runs once, on the first page's construction, so the strings and dialog
  // resources are registered before a page uses them.
  static const HINSTANCE module = [] {
    textview::register_strings();
    register_tv_print_resources(textview::instance());
    return textview::instance();
  }();
  return module;
}

font& tvp_faces() {
  static font faces;
  // The static flag exists only to make the font listing happen once, at first use.
  static const bool listed = (faces.get_system_font_list(), true);
  (void)listed;
  return faces;
}

tv_print_option_s& tvp_record(int which) { return tv_option_sets::settings().print_options[which]; }

// The face list with the stored face selected.
void tvp_load_face(dialog_page* page, int control, const char* face) {
  tvp_faces().cb_load_font_list(page->hw_page, control, 1);
  const int found = page->cb_find_string(control, face);
  // A stored face that is not in the list selects nothing here.
  if (found >= 0) page->cb_select_lb_item(control, found);
}

// The size list with the stored size shown.
void tvp_load_size(dialog_page* page, int control, int32_t size) {
  font::cb_load_size_list(page->hw_page, control, 0);
  sgml_dialog fields;
  fields.set_defaults(page->module, page->hw_page);
  fields.cb_set_control_l(control, 0, static_cast<uint32_t>(size), SD_NO_DEFAULT);
}

// The selected face; false after the message when none is selected.
bool tvp_read_face(dialog_page* page, int control, char* face, int size) {
  char text[256] = {};
  // The buffer starts zeroed, so an empty text also counts as no selection.
  if (page->cb_get_lb_current_selection(control, text) < 0 || text[0] == 0) {
    page->report_required_error(control, "Font Name");
    return false;
  }
  // A name too long for the record's field is cut to fit and stays terminated.
  std::snprintf(face, static_cast<size_t>(size), "%s", text);
  return true;
}

// The size typed or chosen as a property value; false after the message.
bool tvp_read_size(dialog_page* page, int control, const char* name, int32_t* size) {
  sgml_dialog fields;
  fields.set_defaults(page->module, page->hw_page);
  uint32_t word = 0;
  if (fields.tc_get(control, name, &word, TVP_SIZE_OPTIONS, 0) < 0) return false;
  *size = static_cast<int32_t>(word);
  return true;
}

void tvp_enable(HWND page, int control, bool on) { EnableWindow(GetDlgItem(page, control), on ? TRUE : FALSE); }

}  // namespace

// ---- "Text" ----

tp_options_page::tp_options_page() {
  std::snprintf(template_name, sizeof template_name, "%s", "TextPrintOptions01Dlg");
  std::snprintf(page_text, sizeof page_text, "%s", "Text");
  module = tvp_page_module();
}

int tp_options_page::load() {
  const tv_print_option_s& text = tvp_record(tv_print_options::TEXT_PAGES);
  tvp_load_face(this, FACE, text.font_name);
  tvp_load_size(this, SIZE, text.font_size);
  bc_set(EDGAR, tv_print_options::edgar_tags(text) ? 1 : 0);
  cb_load_list(module, REVISION_MODE, REVISION_STRINGS);
  // The list position is the mode's number, here and in validate, so the strings from
  // REVISION_STRINGS on must stay in the order of the mode constants.
  cb_select_lb_item(REVISION_MODE, tv_print_options::revision_mode(text));
  tvp_load_size(this, TABLE_SIZE, tv_print_options::table_font_size(text));
  bc_set(EJECT, tv_print_options::eject_on_page_tag(text) ? 1 : 0);
  bc_set(HIDE_TAGS, tv_print_options::hide_tags(text) ? 1 : 0);
  // Only the value 1 means before; any other value checks the button for after.
  const bool before = tv_print_options::break_before_page_tag(text) == 1;
  bc_set(BREAK_BEFORE, before ? 1 : 0);
  bc_set(BREAK_AFTER, before ? 0 : 1);
  // Must follow the bc_set calls, since it reads the check boxes they set.
  enable_controls();
  return 1;
}

void tp_options_page::enable_controls() {
  const bool edgar = bc_get(EDGAR) != 0;
  const bool eject = bc_get(EJECT) != 0;
  // Walks the control numbers from REVISION_LABEL to HIDE_TAGS, so a control numbered between them
  // is switched with the EDGAR box too. Disabling does not clear a control: validate still reads
  // and stores its value.
  for (int control = REVISION_LABEL; control <= HIDE_TAGS; ++control) tvp_enable(hw_page, control, edgar);
  tvp_enable(hw_page, BREAK_AFTER, edgar && eject);
  tvp_enable(hw_page, BREAK_BEFORE, edgar && eject);
}

int tp_options_page::action() {
  if (c_id == EDGAR || c_id == EJECT) enable_controls();
  return 0;
}

int tp_options_page::validate() {
  // Works on a copy, so a refused field leaves the stored options as they were. The return value
  // is the control at fault, or 0 when all is stored.
  tv_print_option_s text = tvp_record(tv_print_options::TEXT_PAGES);
  if (!tvp_read_face(this, FACE, text.font_name, sizeof text.font_name)) return FACE;
  if (!tvp_read_size(this, SIZE, "Base Size", &text.font_size)) return SIZE;
  // The slots filled here have to match the ones the tv_print_options functions read in load, or a
  // setting would come back in the wrong control.
  text.words[0] = bc_get(EDGAR) ? 1 : 0;
  const int mode = cb_get_lb_current_selection(REVISION_MODE);
  // With nothing selected the index is negative, and revision marks are ignored.
  text.words[1] = mode >= 0 ? mode : tv_print_options::REVISION_IGNORE;
  if (!tvp_read_size(this, TABLE_SIZE, "Table Font Size", &text.second_size)) return TABLE_SIZE;
  text.more[0] = bc_get(EJECT) ? 1 : 0;
  text.more[1] = bc_get(HIDE_TAGS) ? 1 : 0;
  // BREAK_AFTER is not read, as load sets it to the opposite of this button.
  text.more[2] = bc_get(BREAK_BEFORE) ? 1 : 0;
  tvp_record(tv_print_options::TEXT_PAGES) = text;
  return 0;
}

// ---- "Code" ----

cp_options_page::cp_options_page() {
  std::snprintf(template_name, sizeof template_name, "%s", "CodePrintOptions01Dlg");
  std::snprintf(page_text, sizeof page_text, "%s", "Code");
  module = tvp_page_module();
}

int cp_options_page::load() {
  const tv_print_option_s& code = tvp_record(tv_print_options::CODE_PAGES);
  tvp_load_face(this, FACE, code.font_name);
  tvp_load_size(this, SIZE, code.font_size);
  bc_set(KEYWORDS, tv_print_options::keywords_in_colour(code) ? 1 : 0);
  bc_set(WRAP, tv_print_options::wrap_long_lines(code) ? 1 : 0);
  return 1;
}

int cp_options_page::validate() {
  // A copy again, stored only after the face and size have been accepted.
  tv_print_option_s code = tvp_record(tv_print_options::CODE_PAGES);
  if (!tvp_read_face(this, FACE, code.font_name, sizeof code.font_name)) return FACE;
  if (!tvp_read_size(this, SIZE, "Size", &code.font_size)) return SIZE;
  code.words[0] = bc_get(KEYWORDS) ? 1 : 0;
  code.words[1] = bc_get(WRAP) ? 1 : 0;
  tvp_record(tv_print_options::CODE_PAGES) = code;
  return 0;
}

// ---- The pages offered to the print dialog ----

dialog_page* tv_print::get_options_page_by_index(int index) {
  dialog_page* page = nullptr;
  if (index == 0) page = new tp_options_page;
  else if (index == 1) page = new cp_options_page;
  // The page is allocated here and freed by whoever holds it, through this release function. Any
  // index other than 0 or 1 gives null and skips this.
  if (page != nullptr) page->release = [](dialog_page* made) { delete made; };
  return page;
}

dialog_page* tv_print::get_options_page_by_type(int file_type) {
  // The cast makes this an unsigned comparison, as file types are held unsigned in the document.
  return get_options_page_by_index(static_cast<uint32_t>(file_type) == FT_ANSI ? 0 : 1);
}
