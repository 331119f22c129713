// The Include-Text pages: properties (a browse page with a preview of the
// named areas of an HTML file) and their options, the removal of one field
// or of all, and the explorer of every Include-Text field.
#include "FrameWork/Format/fields/field_include_pages.h"

#include <cstdio>
#include <cstring>

#include "FrameWork/Dialog/controls/mini_browse.h"
#include "FrameWork/Dialog/grid/data_control_types.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Format/fields/field_tokens.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/sgml_field.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_lock_status.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/strings/date_parse.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace field_tokens;

namespace {

// Stands in the filename box of a new field until a file is chosen. The preview and the check of a
// new field compare with this exact text and treat it as no file.
constexpr const char* SELECT_FILE = "(select file)";
constexpr const char* NOT_SPECIFIED = "(not specified)";

// One page in a sheet: the sheet gives the page its OK and Cancel; the
// page is released by the dialog.
int include_sheet(dialog_page* page, const char* caption) {
  page->module = format::instance();
  // The dialog calls this when it is finished with the page, which is why results travel through
  // pointers to the caller's variables and not through page members.
  page->release = [](dialog_page* p) { delete p; };
  dialog sheet;
  sheet.hinstance = format::instance();
  sheet.mode = dialog::PROPERTY_SHEET;
  std::snprintf(sheet.caption, sizeof sheet.caption, "%s", caption);
  std::snprintf(page->page_text, sizeof page->page_text, "%s", caption);
  sheet.pages[0] = page;
  const int opened = sheet.open();
  if (opened != 0) return opened < 0 ? opened : ERROR_CANCEL;
  return 0;
}

// Covers both a null pointer and an empty string, so the pages show no blank values.
const char* or_not_specified(const char* text) { return text && text[0] ? text : NOT_SPECIFIED; }

// Puts the control's number into the soft error: 203 is ORed in as 0xCB. The work is done unsigned
// so that the top bit is handled as plain bits.
int include_refusal(int control) { return static_cast<int>(static_cast<uint32_t>(ERROR_SOFT) | static_cast<uint32_t>(control)); }

// The stamp as the pages show it.
std::string shown_date(const char* stamp) {
  if (!stamp || !stamp[0]) return NOT_SPECIFIED;
  char text[256] = {};
  // A stamp that cannot be converted, or that converts to nothing, is shown just as it was stored.
  if (date::iso_string_to_date_time(stamp, text, 0x0300003B) < 0 || !text[0]) return stamp;
  return text;
}

// Line first, then column, both counted from 1: start_y 4 and start_x 0 give "5 : 1".
std::string shown_position(const edit_area_s& area) {
  char text[64];
  std::snprintf(text, sizeof text, "%d : %d", area.start_y + 1, area.start_x + 1);
  return text;
}

// ---- Options ----

class include_options_page : public dialog_page {
 public:
  explicit include_options_page(fld_include_s* given) : record(given) {
    std::snprintf(template_name, sizeof template_name, "%s", "IncludeTextProps02Dlg");
  }
  int load() override {
    tc::set(hw_page, 201, record->range);
    tc::set(hw_page, 202, record->data);
    return 1;
  }
  int validate() override {
    tc::get(hw_page, 201, record->range, sizeof record->range);
    tc::get(hw_page, 202, record->data, sizeof record->data);
    return 0;
  }
  fld_include_s* record;
};

// ---- Properties ----

class include_text_page : public mini_browse_dp {
 public:
  include_text_page(fld_include_s* given, const char* base, int* update, bool is_new)
      : record(given), base_folder(base ? base : ""), update_on_exit(update), new_field(is_new) {
    std::snprintf(template_name, sizeof template_name, "%s", "IncludeTextProps01Dlg");
  }
  int load() override {
    // These settings tell the base class which controls and filters to use, so they are filled in
    // before its load runs.
    folder_text_id = 202;
    file_combo_id = 203;
    button_id = 204;
    filter_list_id = LIST_INCLUDE_FILTERS;
    std::snprintf(pattern, sizeof pattern, "*.htm");
    default_item = SELECT_FILE;
    file_value = new_field ? "" : record->file;
    // Borrowed pointers into the two string members. The strings must not be changed or destroyed
    // while the base class uses them.
    file_path = file_value.c_str();
    base_path = base_folder.c_str();
    // Without a base folder the base load is skipped, and just the controls below are filled.
    if (!base_folder.empty()) mini_browse_dp::load();
    // Comes after the base load, so the text set here is what the box finally shows.
    if (new_field) cb::set_edit_text(hw_page, 203, SELECT_FILE);
    else cb::set_edit_text(hw_page, 203, record->file);
    bc::set(hw_page, 214, record->xml_preprocess);
    bc::set(hw_page, 206, record->no_resources);
    bc::set(hw_page, 207, record->allow_edit);
    bc::set(hw_page, 212, record->empty_content);
    bc::set(hw_page, 213, record->inhibit_update);
    bc::set(hw_page, 208, *update_on_exit);
    // The preview empties the name box, so the field's stored name has to be set after it.
    preview(0);
    if (record->name[0]) cb::set_edit_text(hw_page, 205, record->name);
    show_indicators();
    return 1;
  }
  int action() override {
    if (c_id == 209 && c_ac == 0) {
      // A working copy, so that Cancel in Options leaves the record alone. On OK just the two
      // texts that page edits are copied back.
      fld_include_s copy = *record;
      if (include_sheet(new include_options_page(&copy), "Options") == 0) {
        std::snprintf(record->range, sizeof record->range, "%s", copy.range);
        std::snprintf(record->data, sizeof record->data, "%s", copy.data);
        show_indicators();
      }
      return 0;
    }
    // The selection change covers a pick from the list, and the loss of focus covers a name typed
    // by hand.
    if (c_id == 203 && (c_ac == win::CBN_SELCHANGE || c_ac == win::CBN_KILLFOCUS)) {
      preview(0);
      return 0;
    }
    return mini_browse_dp::action();
  }
  // Refills the name box for the file now chosen. With clear set, or with no usable filename, the
  // box stays empty.
  int preview(int clear) override {
    cb::reset(hw_page, 205);
    names_listed = 0;
    if (clear) return 0;
    const std::string name = chosen_name();
    if (name.empty() || name == SELECT_FILE || name[0] == '~') return 0;
    const std::vector<std::string> items = include_pages::named_area_preview(full_path(name).c_str());
    for (const std::string& item : items) cb::add_string(hw_page, 205, item.c_str());
    // A single item is just a message such as "(no named positions)". Real names come with a
    // prompt in front, so one name already gives two items. Validate uses this flag to decide
    // whether to ask about a missing name.
    names_listed = static_cast<int>(items.size()) > 1 ? 1 : 0;
    if (!items.empty()) cb::select_lb_item(hw_page, 205, 0, 1);
    return 0;
  }
  // The checks run from the filename to the file, its type and the area name. Each refusal puts
  // the focus on the control concerned, and nothing reaches the record before the last check has
  // passed.
  int validate() override {
    std::string name = chosen_name();
    if (name.empty() || (new_field && name == SELECT_FILE)) {
      ctrl_focus(203);
      return report_required_error(ERROR_SOFT | 203, "Filename");
    }
    // A bare name gets the browse folder put in front: with relative "parts/" the name "a.htm"
    // becomes "parts/a.htm". A name that already holds a slash of either kind is kept.
    if (relative[0] && name.find_first_of("/\\") == std::string::npos) name = std::string(relative) + name;
    // Names that begin with a tilde skip both the open test and the type test.
    if (name[0] != '~') {
      const std::string path = full_path(name);
      if (const int code = file::get_file_open_status(path.c_str(), 48); code < 0) {
        file::report_open_file_error(path.c_str(), code);
        ctrl_focus(203);
        return include_refusal(203);
      }
      // The type is judged by the extension alone. A result of 0 or less is passed on as 0, which
      // the accepted list does not hold.
      const int type = file_types::get_file_type_by_extension(path.c_str());
      if (!html_field::include_text_is_accepted_type(type > 0 ? static_cast<uint32_t>(type) : 0)) {
        mb::ok(format::instance(), MSG_TYPE_NOT_ACCEPTED);
        ctrl_focus(203);
        return include_refusal(203);
      }
    }
    // Sized like record->name, so the later copy into the record cannot cut the text.
    char area[sizeof record->name] = {};
    cb::get_edit_text(hw_page, 205, area, sizeof area);
    // Text that starts with a bracket is taken as one of the preview's prompts or messages, such
    // as "(select item)", and counts as no name.
    if (area[0] == '(') area[0] = 0;
    // Asked only when the file offered names and none was taken. Any answer but Yes returns the
    // user to the name box.
    if (!area[0] && names_listed &&
        mb::query_yes_no(format::instance(), MSG_CONTINUE_WITHOUT_NAME) != win::IDYES) {
      ctrl_focus(205);
      return include_refusal(205);
    }
    // From here on nothing can refuse, so the record and the update flag change together.
    std::snprintf(record->file, sizeof record->file, "%s", name.c_str());
    std::snprintf(record->name, sizeof record->name, "%s", area);
    record->xml_preprocess = bc::get(hw_page, 214) ? 1 : 0;
    record->no_resources = bc::get(hw_page, 206) ? 1 : 0;
    record->allow_edit = bc::get(hw_page, 207) ? 1 : 0;
    record->empty_content = bc::get(hw_page, 212) ? 1 : 0;
    record->inhibit_update = bc::get(hw_page, 213) ? 1 : 0;
    *update_on_exit = bc::get(hw_page, 208) ? 1 : 0;
    return 0;
  }

 private:
  // Trims spaces at both ends, so a box holding only spaces counts as empty. Other white space is
  // kept.
  std::string chosen_name() {
    char text[4097] = {};
    cb::get_edit_text(hw_page, 203, text, sizeof text);
    std::string name = text;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    while (!name.empty() && name.front() == ' ') name.erase(name.begin());
    return name;
  }
  // Qualified names and names that start with a slash are returned unchanged. Testing the first
  // character is valid even for an empty string, which yields a null character.
  std::string full_path(const std::string& name) {
    if (file::is_qualified_filename(name.c_str()) || name[0] == '/') return name;
    char joined[8192] = {};
    // The folder being browsed comes before the base folder, so the preview and the checks look
    // where the user is.
    const std::string folder = current[0] ? std::string(current) : base_folder;
    // If the paths cannot be joined, the plain name is returned and the open test that follows
    // decides.
    if (file::add_paths(folder.c_str(), name.c_str(), joined, sizeof joined) < 0) return name;
    return joined;
  }
  // Fills the two labels from the first one on: with data but no range, the first shows "(+ data)"
  // and the second is empty.
  void show_indicators() {
    const char* texts[2] = {"", ""};
    int next = 0;
    if (record->range[0]) texts[next++] = "(+ range)";
    if (record->data[0]) texts[next++] = "(+ data)";
    tc::set(hw_page, 210, texts[0]);
    tc::set(hw_page, 211, texts[1]);
  }
  fld_include_s* record;
  // Own copy of the folder text, because the base class holds a pointer to it for as long as the
  // page lives.
  std::string base_folder;
  std::string file_value;
  int* update_on_exit;
  bool new_field;
  int names_listed = 0;
};

// ---- Removing one field ----

class include_remove_page : public dialog_page {
 public:
  include_remove_page(const fld_include_entry_s* given, int* content, int* file)
      : entry(given), delete_content(content), delete_file(file) {
    std::snprintf(template_name, sizeof template_name, "%s", "FieldIncludeRemove01Dlg");
  }
  int load() override {
    const fld_include_s& r = entry->record;
    char size[32] = {};
    // The size text stays empty unless the record says it has one. A recorded size of 0 thus shows
    // as "0", and an absent one as "(not specified)".
    if (r.has_size) std::snprintf(size, sizeof size, "%u", r.size);
    tc::set(hw_page, 201, or_not_specified(r.file));
    tc::set(hw_page, 202, shown_date(r.date).c_str());
    tc::set(hw_page, 203, or_not_specified(size));
    tc::set(hw_page, 204, or_not_specified(r.name));
    tc::set(hw_page, 205, or_not_specified(r.options));
    tc::set(hw_page, 206, or_not_specified(r.range));
    tc::set(hw_page, 208, or_not_specified(r.data));
    tc::set(hw_page, 207, shown_position(entry->open).c_str());
    tc::set(hw_page, 209, or_not_specified(r.path));
    tc::set(hw_page, 210, entry->status_text.c_str());
    tc::set(hw_page, 211, entry->up_to_date ? "Up to Date" : "Out of Date");
    bc::set(hw_page, 212, *delete_content);
    bc::set(hw_page, 213, *delete_file);
    return 1;
  }
  // Both choices are stored at the end, so a refused OK leaves the caller's values as they were.
  // Removing the field alone needs no confirmation here; deleting the file does.
  int validate() override {
    const int content = bc::get(hw_page, 212) ? 1 : 0, file = bc::get(hw_page, 213) ? 1 : 0;
    if (file) {
      if (entry->status_code != 0) {
        mb::ok(format::instance(), MSG_NOT_ACCESSIBLE);
        return include_refusal(213);
      }
      if (mb::ok_cancel(format::instance(), MSG_CONFIRM_DELETE) != win::IDOK) return include_refusal(213);
    }
    *delete_content = content;
    *delete_file = file;
    return 0;
  }
  const fld_include_entry_s* entry;
  int* delete_content;
  int* delete_file;
};

// ---- Removing all ----

class include_remove_all_page : public dialog_page {
 public:
  include_remove_all_page(const std::vector<fld_include_entry_s>* given, int missing, int* content, int* files)
      : list(given), unavailable(missing), delete_content(content), delete_files(files) {
    std::snprintf(template_name, sizeof template_name, "%s", "FieldIncludeRemove02Dlg");
  }
  int load() override {
    tc::set(hw_page, 201, static_cast<int>(list->size()));
    char text[64];
    // Separate wording for none, one and several: a count of 3 gives "3 Files are NOT Available".
    if (unavailable == 0)
      std::snprintf(text, sizeof text, "%s", "All Files Available");
    else if (unavailable == 1)
      std::snprintf(text, sizeof text, "%s", "A File is NOT Available");
    else
      std::snprintf(text, sizeof text, "%d Files are NOT Available", unavailable);
    tc::set(hw_page, 210, text);
    bc::set(hw_page, 212, *delete_content);
    bc::set(hw_page, 213, *delete_files);
    return 1;
  }
  int validate() override {
    const int content = bc::get(hw_page, 212) ? 1 : 0, files = bc::get(hw_page, 213) ? 1 : 0;
    if (files) {
      // One unavailable file is enough to refuse the deletion of all of them, so the user must
      // clear the box or cancel.
      if (unavailable) {
        mb::ok(format::instance(), MSG_ALL_NOT_ACCESSIBLE);
        return include_refusal(213);
      }
      if (mb::ok_cancel(format::instance(), MSG_CONFIRM_DELETE) != win::IDOK) return include_refusal(213);
    }
    *delete_content = content;
    *delete_files = files;
    return 0;
  }
  const std::vector<fld_include_entry_s>* list;
  int unavailable;
  int* delete_content;
  int* delete_files;
};

// ---- The explorer ----

class include_explore_page : public dialog_page {
 public:
  include_explore_page(html_field* owner, std::vector<fld_include_entry_s>* given, int* out)
      : tool(owner), list(given), chosen(out) {
    std::snprintf(template_name, sizeof template_name, "%s", "FieldIncludeTextExplore01Dlg");
  }
  int load() override {
    static const char* const headings[] = {"No.", "Filename", "Type", "Name", "Status", " ", nullptr};
    static const int positions[] = {15, 115, 140, 190, 290, 0};
    // The positions end with 0 and the headings with a null pointer. Both go with the
    // tab-separated text that fill builds, so a column added to one must be added to the others.
    dc_ctrl::set_column_positions(hw_page, GRID, positions, 0);
    dc_ctrl::set_column_headings(hw_page, GRID, headings);
    fill(-1);
    return 1;
  }
  int action() override {
    if (c_id == GRID && c_ac == DCN_SELECT_CHANGE) {
      show_row(dc_ctrl::get_row_selection(hw_page, GRID));
      return 0;
    }
    if (c_ac != 0) return 0;
    const int row = dc_ctrl::get_row_selection(hw_page, GRID);
    // The row's data holds its index in the list. The commands go by that and not by the row
    // number.
    const int index = row >= 0 ? dc_ctrl::get_row_data(hw_page, GRID, row) : -1;
    switch (c_id) {
      case 202:
        if (index < 0) return 0;
        *chosen = index;
        command = include_pages::EXPLORE_OPEN;
        // Posted, not sent, so this handler returns before the sheet handles the OK. The file is
        // opened by include_text_explore once the sheet is gone.
        win::PostMessageA(win::GetParent(hw_page), win::WM_COMMAND, win::IDOK, 0);
        return 0;
      case 203:
      case 204:
        if (index < 0 || index >= static_cast<int>(list->size())) return 0;
        {
          // The start position is what identifies the field to the tool. The null exchange makes
          // it keep the document already attached.
          const edit_area_s open = (*list)[static_cast<size_t>(index)].open;
          if (c_id == 203)
            tool->include_text_properties(nullptr, open.start_x, open.start_y);
          else
            tool->include_text_remove(nullptr, open.start_x, open.start_y);
        }
        // Done whatever the command returned: an edit can move the fields below it, which would
        // make the stored areas stale.
        rebuild(row);
        return 0;
      case 205:
        tool->include_text_remove_all(nullptr);
        rebuild(-1);
        return 0;
      default: return 0;
    }
  }
  int validate() override {
    // Plain OK leaves command at 0, so no row is handed back as chosen.
    if (command == 0) *chosen = -1;
    *result = command;
    return 0;
  }
  static constexpr int GRID = 201;
  html_field* tool;
  std::vector<fld_include_entry_s>* list;
  int* chosen;
  // Must be set before the sheet opens, because validate writes through it without a test. It
  // points to a variable of run_explore, which outlives the page.
  int* result = nullptr;
  int command = 0;

 private:
  // Reads the fields again from the document and keeps the selection near where it was. After the
  // last of five rows is removed, row 4 no longer fits a list of four and becomes 3; an empty list
  // gives -1.
  void rebuild(int row) {
    tool->setup_sgml_stuff(nullptr);
    tool->include_text_explore_map(list);
    fill(row < static_cast<int>(list->size()) ? row : static_cast<int>(list->size()) - 1);
  }
  void fill(int row) {
    dc_ctrl::reset_content(hw_page, GRID, 0);
    for (size_t i = 0; i < list->size(); ++i) {
      const fld_include_entry_s& e = (*list)[i];
      char leaf[4096] = {}, extension[64] = {};
      file::get_filename(e.record.file, leaf, sizeof leaf);
      file::get_extension(e.record.file, extension, sizeof extension);
      // The dot is dropped and the letters are raised, so ".htm" appears as "HTM". Only a to z are
      // changed.
      std::string type = extension[0] == '.' ? extension + 1 : extension;
      for (char& c : type) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
      const std::string line = std::to_string(i + 1) + "\t" + leaf + "\t" + type + "\t" +
                               or_not_specified(e.record.name) + "\t" +
                               (e.status_code == 0 ? std::string("OK") : e.status_text);
      const int added = dc_ctrl::add_string(hw_page, GRID, line.c_str(), 0);
      // If the grid reports no row number, the list position is used instead, which matches when
      // rows are appended in order.
      const int at = added >= 0 ? added : static_cast<int>(i);
      dc_ctrl::set_row_data(hw_page, GRID, at, static_cast<unsigned long>(i));
      if (!e.up_to_date) dc_ctrl::set_row_color(hw_page, GRID, at, 128);
    }
    if (row >= 0) dc_ctrl::set_row_selection(hw_page, GRID, row);
    // Called directly, also with -1, so that the details and buttons match the new content without
    // waiting for a selection event.
    show_row(row);
    list->empty() ? ctrl_disable(205) : ctrl_enable(205);
  }
  // Shows the details of one row. With no valid row it disables the three commands that need a
  // field and clears every detail control.
  void show_row(int row) {
    const int index = row >= 0 ? dc_ctrl::get_row_data(hw_page, GRID, row) : -1;
    const bool has = index >= 0 && index < static_cast<int>(list->size());
    for (int id : {202, 203, 204}) has ? ctrl_enable(id) : ctrl_disable(id);
    if (!has) {
      for (int id = 301; id <= 311; ++id) tc::set(hw_page, id, "");
      return;
    }
    const fld_include_entry_s& e = (*list)[static_cast<size_t>(index)];
    const fld_include_s& r = e.record;
    char size[32] = {};
    if (r.has_size) std::snprintf(size, sizeof size, "%u", r.size);
    tc::set(hw_page, 301, or_not_specified(r.file));
    tc::set(hw_page, 302, shown_date(r.date).c_str());
    tc::set(hw_page, 303, or_not_specified(size));
    tc::set(hw_page, 304, or_not_specified(r.name));
    tc::set(hw_page, 305, or_not_specified(r.options));
    tc::set(hw_page, 306, or_not_specified(r.range));
    tc::set(hw_page, 307, shown_position(e.open).c_str());
    tc::set(hw_page, 308, or_not_specified(r.data));
    tc::set(hw_page, 309, or_not_specified(r.path));
    tc::set(hw_page, 310, or_not_specified(e.status_text.c_str()));
    tc::set(hw_page, 311, e.up_to_date ? "Up to Date" : "Out of Date");
    // The edit window's view goes to the field: the column and line pair.
    if (tool->exchange && tool->exchange->window) {
      // Column first, then line. The array is a local, which works because SendMessageA returns
      // only after the window has handled the message.
      int at[2] = {e.open.start_x, e.open.start_y};
      win::SendMessageA(tool->exchange->window, WM_EDIT_SET_CARET_POS, 2, reinterpret_cast<LPARAM>(at));
    }
  }
};

}  // namespace

namespace include_pages {

// Returns the lines for the name box: either one bracketed message or a prompt followed by the
// names. Only an empty path gives an empty list. Errors become a line too, so the page needs no
// separate error path.
std::vector<std::string> named_area_preview(const char* path) {
  std::vector<std::string> items;
  if (!path || !path[0]) return items;
  const int type = file_types::get_file_type_by_extension(path);
  // The low 16 bits must be 6401. A negative result fails as well: -1 masks to 65535.
  if ((static_cast<uint32_t>(type) & 0xFFFF) != 6401) {
    items.emplace_back("(names not supported)");
    return items;
  }
  xStringPool text("html_field");
  // The three steps share one code, and each runs only if the one before succeeded. Something that
  // opens but is not a file is turned into an error before it is loaded.
  int read = file::get_file_open_status(path, file::FO_READ);
  if (read >= 0 && !file::is_file(path)) read = ERROR_WINDOWS_API | 5;
  if (read >= 0) read = text.append_from_file(path);
  if (read < 0) {
    char line[64];
    std::snprintf(line, sizeof line, "(error %d loading file)", read & 0xFFFF);
    items.emplace_back(line);
    return items;
  }
  if (text.get_pool_size() <= 0) {
    items.emplace_back("(no named positions)");
    return items;
  }
  // Built with the explicit size, so a null character inside the file does not end the text early.
  const std::string all(text.get_string_pointer(0), static_cast<size_t>(text.get_pool_size()));
  std::vector<std::string> names;
  // Looks at each comment in turn, moving on four characters, the length of the marker just found.
  // A comment without an end stops the scan.
  for (size_t at = all.find("<!--"); at != std::string::npos; at = all.find("<!--", at + 4)) {
    const size_t end = all.find("-->", at);
    if (end == std::string::npos) break;
    const std::string comment = all.substr(at, end - at);
    static const char prefix[] = "<!-- Field: Named-Area;";
    // The comparison leaves out the literal's closing null and is exact in case and spacing, so a
    // comment written differently is passed over.
    if (comment.compare(0, sizeof prefix - 1, prefix) != 0) continue;
    const size_t key = comment.find("; Name: ");
    if (key == std::string::npos) continue;
    std::string name;
    // The name starts 8 characters after the match, the length of "; Name: ", and ends at a
    // semicolon, a space or the end of the comment. A space inside a name must therefore be
    // written as %20.
    for (size_t i = key + 8; i < comment.size() && comment[i] != ';' && comment[i] != ' '; ++i) {
      const auto hex = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
      // Decodes only a percent sign followed by two hex digits: "Part%201" becomes "Part 1", since
      // %20 gives 2 * 16 + 0 = 32. Anything else, such as a final "%", is kept as it stands.
      if (comment[i] == '%' && i + 2 < comment.size() && hex(comment[i + 1]) >= 0 && hex(comment[i + 2]) >= 0) {
        name += static_cast<char>(hex(comment[i + 1]) * 16 + hex(comment[i + 2]));
        i += 2;
      } else {
        name += comment[i];
      }
    }
    if (!name.empty()) names.push_back(name);
  }
  if (names.empty()) {
    items.emplace_back("(no named positions)");
    return items;
  }
  // The prompt in front makes any list with names at least two items long, which the page's
  // preview counts on.
  items.emplace_back("(select item)");
  items.insert(items.end(), names.begin(), names.end());
  return items;
}

// Edits the record in place and returns 0 after OK. On any other result the record may already
// hold a range or data accepted in Options, so callers drop it.
int run_properties(fld_include_s* record, const char* base, int* update_on_exit, bool new_field) {
  return include_sheet(new include_text_page(record, base, update_on_exit, new_field),
                   new_field ? "Insert Include-Text Field" : "Include-Text Properties");
}

// The two flags are both the first state of the boxes and the answer. They change only when this
// returns 0.
int run_remove(const fld_include_entry_s* entry, int* delete_content, int* delete_file) {
  return include_sheet(new include_remove_page(entry, delete_content, delete_file), "Remove Include-Text Field");
}

// Takes the count from the caller and does not work it out again, so it has to match the list.
int run_remove_all(const std::vector<fld_include_entry_s>* list, int unavailable, int* delete_content,
                   int* delete_files) {
  return include_sheet(new include_remove_all_page(list, unavailable, delete_content, delete_files),
                   "Remove ALL Include-Text Fields");
}

// Returns the command chosen, 0 when there is none, or a negative error. The list is the caller's
// and may be rebuilt while the page is up, so chosen refers to its content on return.
int run_explore(html_field* tool, std::vector<fld_include_entry_s>* list, int* chosen) {
  int command = 0;
  *chosen = -1;
  auto* page = new include_explore_page(tool, list, chosen);
  page->result = &command;
  const int rc = include_sheet(page, "Explore \"Include-Text\" Fields");
  // Cancel is a normal way to leave the explorer, so it gives the same 0 as OK without Open.
  if (rc == ERROR_CANCEL) return 0;
  return rc < 0 ? rc : command;
}

}  // namespace include_pages
