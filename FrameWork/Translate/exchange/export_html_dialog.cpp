// The "Export HTML Options" dialog: the destination and its file, the
// target application with its presets, the DTD, revisions, page breaks and
// the clean-up switches. A confirmed choice becomes the process defaults.
#include <cstdio>
#include <cstring>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "FrameWork/Translate/exchange/export_html.h"
#include "FrameWork/Translate/exchange/translate_strings.h"

// Lets the user edit a copy of the export options in a modal page and hands the copy back only
// when the dialog is confirmed. query_options makes the copy, opens the page on it and, on
// success, stores it in the target and in the process defaults. Within the page, load moves the
// copy into the controls, action answers changes while the dialog is open, and validate moves the
// controls back. The controls hold the state in between, so enable and preset work on them and not
// on the copy.
HINSTANCE translate_dialog_module();

namespace {

// These numbers have to agree with the controls of the template EXPORTHTML01DLG.
constexpr int EHQ_DESTINATION = 201, EHQ_FILE = 202, EHQ_BROWSE = 203, EHQ_DTD = 204, EHQ_PAGE_FIELDS = 206,
              EHQ_COMMENTS = 207, EHQ_CSS = 208, EHQ_IMAGES = 209, EHQ_OPTIMIZE = 210, EHQ_REVISIONS = 211,
              EHQ_PAGE_BREAKS = 212, EHQ_STRIPING = 213, EHQ_COLLAPSE = 214, EHQ_REMOVE_IDS = 215,
              EHQ_IDS_TO_NAMES = 216, EHQ_HEADER = 217;
constexpr int EHQ_MSG_SELECT_DTD = 8001, EHQ_MSG_EXTENSION = 8002;
// The line chosen in each of these lists is stored directly as the option's value, so the order of
// the list texts must follow the mode numbers in export_html_s.
constexpr int EHQ_DESTINATION_LIST = 8200, EHQ_OPTIMIZE_LIST = 8220, EHQ_REVISION_LIST = 8225,
              EHQ_PAGE_BREAK_LIST = 8230;
constexpr int EHQ_NOTICE_CLICKED = 0, EHQ_NOTICE_SELECTION_CHANGE = 1;
constexpr int EHQ_FIELD_REQUIRED = static_cast<int>(0x80000000u);
// These are DTD codes, not list lines; ehq_dtd_line turns them into lines.
constexpr int EHQ_XBRL_DTD = 2, EHQ_WORD_DTD = 4;

// The page is a local variable of query_options, so its release hook must not delete it.
void keep_export_page(dialog_page*) {}

// The line of a DTD code in the list (the table's order), or -1.
int ehq_dtd_line(int code) {
  for (int i = 0; i < 8; ++i)
    if (export_html::dtd_table[i].code == code) return i;
  return -1;
}

// The dot must come after the last separator: in "a.b\report" it belongs to the folder, so the
// name counts as having no extension.
bool ehq_html_extension(const char* name) {
  const char* dot = std::strrchr(name, '.');
  const char* slash = std::strrchr(name, '/');
  const char* back = std::strrchr(name, '\\');
  if (dot == nullptr || (slash && slash > dot) || (back && back > dot)) return false;
  char lower[8] = {};
  // Six characters are kept, one more than ".html" needs, so that ".html5" stays different from
  // ".html". The zeroed array supplies the ending null.
  for (int i = 0; i < 6 && dot[i]; ++i) lower[i] = static_cast<char>(dot[i] | (dot[i] >= 'A' && dot[i] <= 'Z' ? 0x20 : 0));
  return std::strcmp(lower, ".htm") == 0 || std::strcmp(lower, ".html") == 0;
}

}  // namespace

class eh_query_page : public dialog_page {
 public:
  explicit eh_query_page(export_html_s* edited) : o(edited) {}
  ~eh_query_page() override = default;

  int load() override;
  int action() override;
  int validate() override;

 private:
  void enable();
  void preset(int target);

  export_html_s* o;
};

void eh_query_page::enable() {
  const bool to_file = cb_get_lb_current_selection(EHQ_DESTINATION) == 0;
  if (to_file) {
    ctrl_enable(EHQ_FILE);
    ctrl_enable(EHQ_BROWSE);
  } else {
    ctrl_disable(EHQ_FILE);
    ctrl_disable(EHQ_BROWSE);
  }
  // The writer tests remove_ids before ids_to_names, so the second box would have no effect while
  // the first is checked.
  if (bc_get(EHQ_REMOVE_IDS))
    ctrl_disable(EHQ_IDS_TO_NAMES);
  else
    ctrl_enable(EHQ_IDS_TO_NAMES);
}

int eh_query_page::load() {
  HINSTANCE strings = translate_strings::module();
  cb_load_list(strings, EHQ_DESTINATION, EHQ_DESTINATION_LIST);
  cb_load_list(strings, EHQ_OPTIMIZE, EHQ_OPTIMIZE_LIST);
  cb_load_list(strings, EHQ_REVISIONS, EHQ_REVISION_LIST);
  cb_load_list(strings, EHQ_PAGE_BREAKS, EHQ_PAGE_BREAK_LIST);
  for (const eh_dtd_s& entry : export_html::dtd_table) cb_add_string(EHQ_DTD, entry.name);
  cb_select_lb_item(EHQ_DESTINATION, o->destination_mode);
  cb_select_lb_item(EHQ_OPTIMIZE, o->optimize_mode);
  // A code missing from the table gives line -1; validate insists on a line from 0 to 7 before it
  // accepts the page.
  cb_select_lb_item(EHQ_DTD, ehq_dtd_line(o->dtd_version));
  cb_select_lb_item(EHQ_REVISIONS, o->revision_mode);
  cb_select_lb_item(EHQ_PAGE_BREAKS, o->page_break_mode);
  tc_set(EHQ_FILE, o->destination);
  bc_set(EHQ_STRIPING, o->remove_row_striping);
  bc_set(EHQ_COLLAPSE, o->collapse_borders);
  bc_set(EHQ_REMOVE_IDS, o->remove_ids);
  bc_set(EHQ_IDS_TO_NAMES, o->ids_to_names);
  bc_set(EHQ_COMMENTS, o->remove_comments);
  bc_set(EHQ_CSS, o->remove_css_style);
  bc_set(EHQ_IMAGES, o->remove_images);
  bc_set(EHQ_HEADER, o->add_header);
  // This box is shown but cannot be changed, so the stored value passes through the dialog as it
  // came.
  ctrl_disable(EHQ_CSS);
  ctrl_hide(EHQ_PAGE_FIELDS);
  ctrl_disable(EHQ_PAGE_FIELDS);
  // Comes last because it reads the destination and the ID box that were just set.
  enable();
  return 1;
}

// The presets of a target application (1 XBRL, 2 a word processor).
void eh_query_page::preset(int target) {
  // A preset overwrites its controls at once, including changes the user made. The destination,
  // images and header stay as they are, and any other target leaves everything alone.
  if (target == 1) {
    cb_select_lb_item(EHQ_DTD, ehq_dtd_line(EHQ_XBRL_DTD));
    cb_select_lb_item(EHQ_REVISIONS, 0);
    cb_select_lb_item(EHQ_PAGE_BREAKS, 2);
    bc_set(EHQ_STRIPING, 0);
    bc_set(EHQ_COLLAPSE, 0);
    bc_set(EHQ_REMOVE_IDS, 1);
    bc_set(EHQ_IDS_TO_NAMES, 0);
    bc_set(EHQ_COMMENTS, 1);
  } else if (target == 2) {
    cb_select_lb_item(EHQ_DTD, ehq_dtd_line(EHQ_WORD_DTD));
    cb_select_lb_item(EHQ_REVISIONS, 2);
    cb_select_lb_item(EHQ_PAGE_BREAKS, 1);
    bc_set(EHQ_STRIPING, 1);
    bc_set(EHQ_COLLAPSE, 1);
    bc_set(EHQ_REMOVE_IDS, 0);
    bc_set(EHQ_IDS_TO_NAMES, 1);
    bc_set(EHQ_COMMENTS, 1);
  } else {
    return;
  }
  // The preset may have switched EHQ_REMOVE_IDS, which decides whether EHQ_IDS_TO_NAMES is
  // available.
  enable();
}

int eh_query_page::action() {
  if (c_id == EHQ_DESTINATION && c_ac == EHQ_NOTICE_SELECTION_CHANGE) {
    enable();
  } else if (c_id == EHQ_OPTIMIZE && c_ac == EHQ_NOTICE_SELECTION_CHANGE) {
    preset(cb_get_lb_current_selection(EHQ_OPTIMIZE));
  } else if (c_id == EHQ_REMOVE_IDS && c_ac == EHQ_NOTICE_CLICKED) {
    enable();
  } else if (c_id == EHQ_BROWSE && c_ac == EHQ_NOTICE_CLICKED) {
    char path[4096] = {};
    tc_get(EHQ_FILE, path, sizeof path);
    // The path goes in as the current entry and comes back as the choice; with a result other than
    // 0 the field keeps its text.
    if (browse::save_file(path, "Export HTML File", 0) == 0) tc_set(EHQ_FILE, path);
  }
  return 0;
}

// Every check comes before the first write to the options, so a refused page leaves the copy
// unchanged. The refusals made here carry the number of the control concerned.
int eh_query_page::validate() {
  translate_strings::register_tables();
  HINSTANCE strings = translate_strings::module();
  const int destination = cb_get_lb_current_selection(EHQ_DESTINATION);
  char file[4096] = {};
  if (destination == 0) {
    if (const int r = tc_get_field(EHQ_FILE, "File Name", file, sizeof file, EHQ_FIELD_REQUIRED, nullptr); r < 0)
      return r;
    if (!ehq_html_extension(file) && mb::query_yes_no(strings, EHQ_MSG_EXTENSION) != mb::IDYES)
      return ERROR_SOFT | EHQ_FILE;
    if (browse::save_file_exist(file, 0) != 0) return ERROR_SOFT | EHQ_FILE;
  } else {
    // For the clipboard the name is not checked, only kept, so that it is there when the user
    // returns to a file.
    tc_get(EHQ_FILE, file, sizeof file);
  }
  const int dtd_line = cb_get_lb_current_selection(EHQ_DTD);
  if (dtd_line < 0 || dtd_line >= 8) {
    mb::ok(strings, EHQ_MSG_SELECT_DTD);
    return ERROR_SOFT | EHQ_DTD;
  }
  // A list without a selection reports a negative line; the earlier value then stays.
  o->destination_mode = destination < 0 ? o->destination_mode : destination;
  std::snprintf(o->destination, sizeof o->destination, "%s", file);
  const int optimize = cb_get_lb_current_selection(EHQ_OPTIMIZE);
  if (optimize >= 0) o->optimize_mode = optimize;
  o->dtd_version = export_html::dtd_table[dtd_line].code;
  const int revisions = cb_get_lb_current_selection(EHQ_REVISIONS);
  if (revisions >= 0) o->revision_mode = revisions;
  const int page_breaks = cb_get_lb_current_selection(EHQ_PAGE_BREAKS);
  if (page_breaks >= 0) o->page_break_mode = page_breaks;
  o->remove_row_striping = bc_get(EHQ_STRIPING) ? 1 : 0;
  o->collapse_borders = bc_get(EHQ_COLLAPSE) ? 1 : 0;
  o->remove_ids = bc_get(EHQ_REMOVE_IDS) ? 1 : 0;
  o->ids_to_names = bc_get(EHQ_IDS_TO_NAMES) ? 1 : 0;
  o->remove_comments = bc_get(EHQ_COMMENTS) ? 1 : 0;
  o->remove_css_style = bc_get(EHQ_CSS) ? 1 : 0;
  o->remove_images = bc_get(EHQ_IMAGES) ? 1 : 0;
  o->add_header = bc_get(EHQ_HEADER) ? 1 : 0;
  return 0;
}

int export_html::query_options(export_html_s* target) {
  export_html_s& chosen = target != nullptr ? *target : options;
  export_html_s edited = chosen;
  eh_query_page page(&edited);
  std::snprintf(page.template_name, sizeof page.template_name, "%s", "EXPORTHTML01DLG");
  page.module = translate_dialog_module();
  page.release = &keep_export_page;
  ::dialog d;
  d.mode = ::dialog::MODAL;
  d.hinstance = page.module;
  d.pages[0] = &page;
  const int result = d.open();
  if (result != 0) return result;
  chosen = edited;
  set_process_defaults(edited);
  return 0;
}
