// The ID manager: the scan of the document's IDs and names, duplicate
// marking, the manager page with its grid, menus and tools, the wildcard
// and Edit ID pages, and writing the changed ID attributes back, last first.
#include "FrameWork/Forms/ids/id_manager.h"
#include "FrameWork/Forms/core/forms_detail.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Forms/core/forms.h"
#include "FrameWork/Forms/core/html_core.h"
#include "FrameWork/SGML/core/dtd_predef_tables.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/css/sgml_dialog.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/xstring_case.h"
#include "FrameWork/Support/strings/xstring_word.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"

// The manager's templates and menus, compiled from id_manager.rc.
int register_id_manager_templates(HINSTANCE module);

using namespace forms_detail;

namespace {

// Scans a document for its names, lets the user mark, rename or make unique the IDs in a grid, and
// writes the changed ID attributes back. html_core::id_manager gets an array of entries from the
// scan, flags duplicates in it and hands it to the manager page. The page works on the entries'
// flags and name pointers alone, and the document is edited after the page has been confirmed.
// Grid rows carry the index of their entry, because sorting can move them. New names are stored in
// the page's pool, which has to last until the entries are written.
constexpr int KEEP_OPEN_ON_NAME = static_cast<int>(0x800000CAu);
// Bounds the search for a free name, so one crowded base name cannot keep the tool looping.
constexpr int MAX_CANDIDATES = 1000;
constexpr UINT BCN_DROPDOWN = static_cast<UINT>(-1248);

// The page constructors call this, so the templates are registered before a page can be opened.
// call_once keeps the registration single even if two threads arrive together.
HINSTANCE module_with_templates() {
  static std::once_flag registered;
  HINSTANCE module = forms::instance();
  std::call_once(registered, [module] { register_id_manager_templates(module); });
  return module;
}

// The table is searched at the first call and the result kept. The search stops at the count or at
// an empty name, and gives 0 if there is no ID row.
uint32_t id_token() {
  static const uint32_t token = [] {
    for (int i = 0; i < predef_attributes_count && predef_attributes[i].name[0]; ++i)
      if (std::strcmp(predef_attributes[i].name, "ID") == 0) return predef_attributes[i].token;
    return 0u;
  }();
  return token;
}

// The scanned array also holds names from other attributes. They take part in the duplicate check
// but are not listed, renamed or written.
bool is_id(const cfs_name_s& entry) { return entry.attribute_token == id_token(); }

// The library's own pseudo-random numbers, 0 to 32,767, seeded once.
int next_random() {
  // The state is shared by all callers, so the step and the read of its bits happen under one
  // lock.
  static std::mutex guard;
  static uint32_t state = static_cast<uint32_t>(
      std::chrono::steady_clock::now().time_since_epoch().count() ^ 0x5DEECE66u);
  std::lock_guard<std::mutex> hold(guard);
  // Unsigned arithmetic wraps by definition, which this generator relies on. The result takes bits
  // 16 to 30, fifteen bits, hence 0 to 32,767.
  state = state * 214013u + 2531011u;
  return static_cast<int>((state >> 16) & 0x7FFF);
}


std::string lower(const char* text) {
  std::string out = text ? text : "";
  // The cast to unsigned char keeps characters above 127 from turning into negative numbers.
  for (char& c : out) c = static_cast<char>(xString::ansi_lower(static_cast<unsigned char>(c)));
  return out;
}

// These functions are set as each page's release hook. They cast back to the concrete type,
// matching the new with which the pages are made in this file.
void release_manager(dialog_page* page) { delete static_cast<id_manager_page*>(page); }
void release_selection(dialog_page* page) { delete static_cast<id_manager_sel_page*>(page); }
void release_edit(dialog_page* page) { delete static_cast<id_manager_edit_page*>(page); }

}  // namespace

// ---- Duplicates ----

int html_core::check_for_duplicates(cfs_name_s* names, int count) {
  if (!names) return 0;
  // Every entry whose name another entry has, as comparing each pair would
  // find, by one pass over a table of the names (a document of 100,000 IDs
  // would take minutes pair by pair).
  std::unordered_map<std::string_view, int> first;
  // A negative count must not be turned into a huge unsigned size.
  first.reserve(static_cast<size_t>(count > 0 ? count : 0));
  for (int i = 0; i < count; ++i) {
    // The keys are views into the entries' own strings, so no name may be changed during this
    // loop. A null name counts as empty, and two such entries are duplicates of each other.
    const std::string_view name = names[i].name ? names[i].name : "";
    // try_emplace keeps the first index. For a, b, a the third entry finds index 0, so entries 0
    // and 2 are flagged and b is not. Flagging the first again on a later match does no harm.
    auto [at, added] = first.try_emplace(name, i);
    if (added) continue;
    names[at->second].c_flags |= NAME_DUPLICATE;
    names[i].c_flags |= NAME_DUPLICATE;
  }
  return 0;
}

// ---- The manager page ----

id_manager_page::id_manager_page(cfs_name_s* entries, int entry_count, sgml_access* bundle, HWND edit_window)
    : names(entries), count(entry_count), access(bundle), window(edit_window) {
  release = release_manager;
  module = module_with_templates();
  copy_text(template_name, sizeof template_name, "IDManager01Dlg");
}

id_manager_page::~id_manager_page() = default;

// A deletion hides the other states, since nothing else about the entry will be written. Edited
// and duplicate can show together as "Edited Duplicate".
std::string id_manager_page::status_text(uint32_t flags) {
  if (flags & NAME_DELETE) return "Deleted";
  std::string text;
  if (flags & NAME_EDITED) text = "Edited ";
  if (flags & NAME_DUPLICATE) text += "Duplicate";
  return text.empty() ? "OK" : text;
}

int id_manager_page::load() {
  static const int positions[] = {24, 65, 110, 190, 0};
  static const char* const headings[] = {"Pos", "Element", "Status", "ID", nullptr};
  // Pos sorts as numbers, right-aligned; the others as text without case.
  static const uint32_t flags[] = {0x40C10, 0x20410, 0x20410, 0x20410, 0};
  dc_ctrl::set_column_flags(hw_page, GRID, nullptr);
  dc_ctrl::set_column_positions(hw_page, GRID, positions, 0);
  dc_ctrl::set_column_headings(hw_page, GRID, headings);
  dc_ctrl::set_column_flags(hw_page, GRID, flags);
  dc_ctrl::set_select_mode(hw_page, GRID, 0x3000);
  dc_ctrl::sort_set_state(hw_page, GRID, -1, 0);
  int row = 0;
  for (int i = 0; i < count; ++i) {
    // Rows and entries drift apart here. If entries 0 and 2 are IDs and 1 is not, they become rows
    // 0 and 1 with the stored indexes 0 and 2.
    if (!is_id(names[i])) continue;
    char element[512] = "";
    if (access) access->element.token_to_element(names[i].element_token, element);
    char text[640];
    // The text ends with a tab and an empty ID cell, which is filled separately below. A tab
    // inside an ID would otherwise be taken as a column break.
    std::snprintf(text, sizeof text, "%d\t%s\t%s\t", row, element, status_text(names[i].c_flags).c_str());
    const int added = dc_ctrl::add_string(hw_page, GRID, text, 0);
    // If add_string gives no position, the running row number is used instead.
    const int at = added >= 0 ? added : row;
    // The ID goes into its cell as it is, tabs and all.
    dc_ctrl::set_cell_text(hw_page, GRID, at, 3, names[i].name ? names[i].name : "");
    // This index is the one link from a row to its entry; entry_of_row depends on it.
    dc_ctrl::set_row_data(hw_page, GRID, at, static_cast<unsigned long>(i));
    ++row;
  }
  refresh();
  return 1;
}

std::vector<int> id_manager_page::selected_rows() {
  std::vector<int> rows;
  const int n = hw_page ? dc_ctrl::get_row_multiselect_count(hw_page, GRID) : 0;
  if (n <= 0) return rows;
  rows.resize(static_cast<size_t>(n));
  // The list may report fewer rows than were counted, so the vector is cut to the number really
  // filled.
  const int got = dc_ctrl::get_row_multiselect_list(hw_page, GRID, n, rows.data());
  rows.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return rows;
}

int id_manager_page::entry_of_row(int row) {
  uint32_t data = 0;
  if (dc_ctrl::get_row_data(hw_page, GRID, row, &data) < 0) return -1;
  // Guards the array access of the callers, which test for a negative index before using it.
  return static_cast<int>(data) < count ? static_cast<int>(data) : -1;
}

// Searches row by row, because after a sort the position says nothing about the entry.
int id_manager_page::row_of_entry(int index) {
  const int rows = dc_ctrl::get_row_count(hw_page, GRID);
  for (int row = 0; row < rows; ++row)
    if (entry_of_row(row) == index) return row;
  return -1;
}

// Position and element do not change while the page is open, so refreshing status and ID is
// enough.
void id_manager_page::show_row(int row) {
  const int index = entry_of_row(row);
  if (index < 0) return;
  dc_ctrl::set_cell_text(hw_page, GRID, row, 2, status_text(names[index].c_flags).c_str());
  dc_ctrl::set_cell_text(hw_page, GRID, row, 3, names[index].name ? names[index].name : "");
}

std::string id_manager_page::status_line() {
  const int rows = hw_page ? dc_ctrl::get_row_count(hw_page, GRID) : 0;
  const int selected = static_cast<int>(selected_rows().size());
  int marked = 0, edited = 0;
  // Counts over the entries and not the rows, so no grid query is needed. With 5 rows, 2 selected
  // and 1 marked, the line reads "5 items with IDs, 2 selected, 1 marked for delete".
  for (int i = 0; i < count; ++i) {
    if (names[i].c_flags & NAME_DELETE) ++marked;
    if (names[i].c_flags & NAME_EDITED) ++edited;
  }
  char text[256];
  if (!selected && !marked && !edited) {
    if (rows == 0) return "No items with IDs";
    std::snprintf(text, sizeof text, rows == 1 ? "%d item with IDs" : "%d items with IDs", rows);
    return text;
  }
  std::string line;
  if (rows == 1) {
    line = "1 item";
  } else {
    std::snprintf(text, sizeof text, "%d items with IDs", rows);
    line = text;
  }
  const std::pair<int, const char*> parts[] = {
      {selected, ", %d selected"}, {marked, ", %d marked for delete"}, {edited, ", %d edited"}};
  for (const auto& [number, format] : parts) {
    if (!number) continue;
    std::snprintf(text, sizeof text, format, number);
    line += text;
  }
  return line;
}

void id_manager_page::refresh() {
  if (!hw_page) return;
  tc_set(STATUS, status_line().c_str());
  // edit_selected works on exactly one row, so the button is off for none and for several.
  selected_rows().size() == 1 ? ctrl_enable(EDIT) : ctrl_disable(EDIT);
}

// Changes the flag and nothing else. The name and the other flags stay, so taking the mark off
// brings back the earlier status.
void id_manager_page::set_mark(int row, bool on) {
  const int index = entry_of_row(row);
  if (index < 0) return;
  if (on)
    names[index].c_flags |= NAME_DELETE;
  else
    names[index].c_flags &= ~NAME_DELETE;
  show_row(row);
}

int id_manager_page::action() {
  int rc = 0;
  switch (c_id) {
    case GRID:
      if (c_ac == DCN_SELECT_CHANGE) {
        const std::vector<int> rows = selected_rows();
        const int index = rows.size() == 1 ? entry_of_row(rows[0]) : -1;
        // With a single row selected, the editor's caret follows to the entry's place in the
        // document. This is why id_manager saves the view before the page opens.
        if (index >= 0 && window) {
          int position[2] = {names[index].x, names[index].y};
          // SendMessage returns after the message is handled, so the address of the local array is
          // still valid for the receiver.
          win::SendMessageA(window, WM_EDIT_SET_CARET, 2, reinterpret_cast<LPARAM>(position));
        }
      }
      break;
    case SELECT:
      rc = select_by_wildcard();
      break;
    case EDIT:
      rc = edit_selected();
      break;
    case MARK:
      rc = mark_pressed();
      break;
    case TOOLS: {
      const int chosen = bc::drop_menu(hw_page, TOOLS, module, "IDManager03Menu", nullptr, nullptr);
      if (chosen > 0) rc = tools_command(chosen);
      break;
    }
    default:
      return 0;
  }
  refresh();
  // A cancelled inner dialog or a failed tool gives a negative code, which is turned into 0 here
  // and goes no further as a result of this action.
  return rc < 0 ? 0 : rc;
}

int id_manager_page::notify() {
  // Handles the drop-down part of the two split buttons; a plain press on them arrives through
  // action.
  if (!c_hdr || c_hdr->code != BCN_DROPDOWN) return 0;
  const int from = static_cast<int>(c_hdr->idFrom);
  if (from != SELECT && from != MARK) return 0;
  const int chosen =
      bc::drop_menu(hw_page, from, module, from == SELECT ? "IDManager01Menu" : "IDManager02Menu", nullptr, nullptr);
  if (chosen > 0) menu_command(chosen);
  refresh();
  return 0;
}

int id_manager_page::mark_pressed() {
  const std::vector<int> rows = selected_rows();
  if (rows.empty()) {
    mb::ok(module, forms::MESSAGE_MARK_NOTHING);
    return ERROR_CANCEL;
  }
  // A single row is toggled, while several are only marked. A mixed selection therefore ends up
  // marked throughout instead of having its marks swapped.
  if (rows.size() == 1) {
    const int index = entry_of_row(rows[0]);
    if (index >= 0) set_mark(rows[0], !(names[index].c_flags & NAME_DELETE));
    return 0;
  }
  for (int row : rows) set_mark(row, true);
  return 0;
}

int id_manager_page::menu_command(int id) {
  const int rows = dc_ctrl::get_row_count(hw_page, GRID);
  switch (id) {
    case HTML_ID_MANAGER_SELECT_ALL:
      for (int row = 0; row < rows; ++row) dc_ctrl::set_row_multiselect_state(hw_page, GRID, row, 1);
      break;
    case HTML_ID_MANAGER_SELECT_CLEAR:
      for (int row = 0; row < rows; ++row) dc_ctrl::set_row_multiselect_state(hw_page, GRID, row, 0);
      break;
    case HTML_ID_MANAGER_SELECT_WILDCARD:
      // Returns at once because select_matching does its own refresh, and a cancelled dialog has
      // changed nothing.
      return select_by_wildcard();
    case HTML_ID_MANAGER_DELETE_ALL:
      for (int row = 0; row < rows; ++row) set_mark(row, true);
      break;
    case HTML_ID_MANAGER_DELETE_SELECTED:
      for (int row : selected_rows()) set_mark(row, true);
      break;
    case HTML_ID_MANAGER_DELETE_ERRORS:
      for (int row = 0; row < rows; ++row) {
        const int index = entry_of_row(row);
        if (index >= 0 && (names[index].c_flags & NAME_ERROR_BITS)) set_mark(row, true);
      }
      break;
    case HTML_ID_MANAGER_DELETE_CLEAR: {
      std::vector<int> chosen = selected_rows();
      // Without a selection the marks come off every row, unlike the delete command for selected
      // rows, which then does nothing.
      if (chosen.empty())
        for (int row = 0; row < rows; ++row) chosen.push_back(row);
      for (int row : chosen) set_mark(row, false);
      break;
    }
    default:
      return 0;
  }
  refresh();
  return 0;
}

int id_manager_page::select_matching(const char* pattern, bool case_sensitive) {
  const int rows = dc_ctrl::get_row_count(hw_page, GRID);
  // The old selection is cleared first, so the matches replace it and are not added to it.
  for (int row = 0; row < rows; ++row) dc_ctrl::set_row_multiselect_state(hw_page, GRID, row, 0);
  const std::string wanted = case_sensitive ? std::string(pattern) : lower(pattern);
  int matched = 0;
  for (int row = 0; row < rows; ++row) {
    const int index = entry_of_row(row);
    if (index < 0) continue;
    const char* name = names[index].name ? names[index].name : "";
    const std::string text = case_sensitive ? std::string(name) : lower(name);
    // A result of 0 means a match. When case does not count, both sides have been lowered
    // beforehand.
    if (xString::is_wild_match(text.c_str(), wanted.c_str()) != 0) continue;
    dc_ctrl::set_row_multiselect_state(hw_page, GRID, row, 1);
    ++matched;
  }
  if (matched == 0) mb::ok(module, forms::MESSAGE_NO_MATCHES);
  refresh();
  return matched;
}

int id_manager_page::select_by_wildcard() {
  ::dialog box;
  box.hinstance = module;
  auto* page = new id_manager_sel_page;
  box.pages[0] = page;
  const int answer = box.open();
  if (answer < 0) return answer;
  // The page is read while the dialog that holds it is still in scope.
  return select_matching(page->pattern, page->case_sensitive != 0);
}

// Compares exactly, with case, and skips the entry being edited so that it may keep its own name.
// Entries marked for deletion still count as holding theirs.
int id_manager_page::id_named(const char* name, int except) const {
  for (int i = 0; i < count; ++i)
    if (i != except && is_id(names[i]) && std::strcmp(names[i].name ? names[i].name : "", name) == 0) return i;
  return -1;
}

int id_manager_page::store(const char* name, size_t first_size, char** out) {
  // The first caller sets the size for good. The block is not grown later, since entries point
  // straight into it and moving it would leave those pointers dangling.
  if (!pool) {
    pool.reset(new (std::nothrow) char[first_size]);
    if (!pool) return ERROR_MEMORY;
    pool_size = first_size;
    pool_used = 0;
  }
  // Includes the terminating zero, which is copied along with the name.
  const size_t length = std::strlen(name) + 1;
  // When the pool is full the entry is left as it was, because the callers set its name after a
  // successful store. Space taken by a replaced name is not used again.
  if (pool_used + length > pool_size) {
    mb::ok(module, forms::MESSAGE_NO_SPACE);
    return ERROR_SOFT;
  }
  *out = pool.get() + pool_used;
  std::memcpy(*out, name, length);
  pool_used += length;
  return 0;
}

int id_manager_page::set_entry_name(int index, const char* name) {
  if (index < 0 || index >= count) return ERROR_PARAMETER;
  // An emptied ID removes the attribute.
  if (!name[0]) {
    // The old name stays in the entry, so removing the delete mark restores the ID.
    names[index].c_flags |= NAME_DELETE;
  } else {
    char* stored = nullptr;
    // Storing comes before the entry is touched, so a failure leaves both its name and its flags
    // alone.
    if (const int rc = store(name, EDIT_POOL_SIZE, &stored); rc < 0) return rc;
    names[index].name = stored;
    names[index].c_flags |= NAME_EDITED;
  }
  if (hw_page) {
    const int row = row_of_entry(index);
    if (row >= 0) {
      dc_ctrl::set_cell_text(hw_page, GRID, row, 3, names[index].name ? names[index].name : "");
      if (names[index].c_flags & NAME_DELETE) show_row(row);
    }
  }
  return 0;
}

int id_manager_page::edit_selected() {
  const std::vector<int> rows = selected_rows();
  const int index = rows.size() == 1 ? entry_of_row(rows[0]) : -1;
  if (index < 0) return 0;
  ::dialog box;
  box.hinstance = module;
  auto* page = new id_manager_edit_page(this, index);
  box.pages[0] = page;
  const int answer = box.open();
  if (answer < 0) return answer;
  // Takes over the text that the page's validate has accepted, which may be empty and then means
  // deletion.
  return set_entry_name(index, page->id);
}

int id_manager_page::make_id_unique(int code_mode) {
  // If Edit ID has already made the pool, that one is used at its own size and this step is
  // skipped.
  if (!pool) {
    pool.reset(new (std::nothrow) char[TOOL_POOL_SIZE]);
    if (!pool) return ERROR_MEMORY;
    pool_size = TOOL_POOL_SIZE;
    pool_used = 0;
  }
  // With no rows selected the tool works on the whole grid.
  std::vector<int> rows = selected_rows();
  if (rows.empty())
    for (int row = 0, n = dc_ctrl::get_row_count(hw_page, GRID); row < n; ++row) rows.push_back(row);
  // The ID names as they stand, for the candidates' checks.
  std::unordered_set<std::string> taken;
  for (int i = 0; i < count; ++i)
    if (is_id(names[i])) taken.insert(names[i].name ? names[i].name : "");
  int serial = 1, treated = 0;
  for (int row : rows) {
    uint32_t data = 0;
    dc_ctrl::get_row_data(hw_page, GRID, row, &data);
    const int index = static_cast<int>(data);
    if (index < 0 || index >= count) {
      // A row without a valid entry index breaks the grid's link to the array, so the tool stops
      // here. Rows treated before it keep their new names.
      mb::internal("id_manager_page::make_id_unique", 1, -1);
      return ERROR_SOFT;
    }
    cfs_name_s& entry = names[index];
    // Skips entries already changed by the user and those without a duplicate. Every remaining
    // copy is renamed, the first one included.
    if ((entry.c_flags & NAME_CHANGED) || !(entry.c_flags & NAME_DUPLICATE)) continue;
    char base[4096];
    copy_text(base, sizeof base, entry.name);
    char candidate[4200];
    for (int attempt = 0; attempt < MAX_CANDIDATES; ++attempt) {
      // Serial numbers run on across names: two "a" and two "b" become a_0001, a_0002, b_0003 and
      // b_0004. The random form adds two numbers of up to 32,767, at most 65,534, which fits four
      // hex digits.
      if (code_mode)
        std::snprintf(candidate, sizeof candidate, "%s_%04x", base, next_random() + next_random());
      else
        std::snprintf(candidate, sizeof candidate, "%s_%04d", base, serial++);
      if (!taken.count(candidate)) break;
    }
    char* stored = nullptr;
    if (const int rc = store(candidate, TOOL_POOL_SIZE, &stored); rc < 0) return rc;
    entry.name = stored;
    // Later rows in this run must not be given the same name.
    taken.insert(stored);
    entry.c_flags = (entry.c_flags | NAME_EDITED) & ~NAME_DUPLICATE;
    show_row(row);
    ++treated;
  }
  return treated;
}

int id_manager_page::tools_command(int id) {
  if (id != HTML_ID_MANAGER_TOOL_SERIAL && id != HTML_ID_MANAGER_TOOL_UNIQUE) return 0;
  const int treated = make_id_unique(id == HTML_ID_MANAGER_TOOL_UNIQUE ? 1 : 0);
  // The count decides the message, and a negative code shows neither of the two.
  if (treated > 0)
    mb::ok(module, forms::MESSAGE_UPDATED, treated);
  else if (treated == 0)
    mb::ok(module, forms::MESSAGE_NOTHING_TO_FIX);
  refresh();
  return treated;
}

// ---- Select by Wildcard ----

id_manager_sel_page::id_manager_sel_page() {
  release = release_selection;
  module = module_with_templates();
  copy_text(template_name, sizeof template_name, "IDManager02Dlg");
}

int id_manager_sel_page::validate() {
  // Reads into a local buffer, so the stored pattern changes only when the input is not empty.
  char text[256] = "";
  tc_get(PATTERN, text, sizeof text);
  if (!text[0]) return report_required_error(PATTERN, "Pattern");
  copy_text(pattern, sizeof pattern, text);
  case_sensitive = bc_get(CASE_SENSITIVE) == 1 ? 1 : 0;
  return 0;
}

// ---- Edit ID ----

id_manager_edit_page::id_manager_edit_page(id_manager_page* manager, int entry) : owner(manager), index(entry) {
  release = release_edit;
  module = module_with_templates();
  copy_text(template_name, sizeof template_name, "IDManager03Dlg");
  // Needs a valid index; edit_selected has checked it before making the page.
  const cfs_name_s& name = owner->names[index];
  if (owner->access) owner->access->element.token_to_element(name.element_token, element);
  copy_text(id, sizeof id, name.name);
}

int id_manager_edit_page::load() {
  tc_set(ELEMENT, element);
  tc_set(ID, id);
  return 1;
}

int id_manager_edit_page::validate() {
  sgml_dialog values;
  values.set_defaults(module, hw_page);
  char read[4096] = "";
  // Any nonzero result ends the check here, before the ID kept in the page is replaced.
  if (int rc = values.tc_get(ID, "ID", read, sizeof read, 0, id_token())) return rc;
  // An empty value passes without a duplicate check, since it stands for removing the attribute.
  // Otherwise the name is reported and the page's ID stays as it was.
  if (read[0] && owner->id_named(read, index) >= 0) {
    mb::ok(module, forms::MESSAGE_DUPLICATE_NAME, read);
    return KEEP_OPEN_ON_NAME;
  }
  copy_text(id, sizeof id, read);
  return 0;
}

// ---- Running the manager ----

int html_core::id_manager(edit_data_exchange* given) {
  // Has to come first, as the steps below use the document, exchange and access members.
  if (const int rc = setup_sgml_stuff(given); rc < 0) return rc;
  html_file_scan scan;
  scan.set_control_flags(HFS_SILENT);
  if (const int rc = scan.set_mapped_data(document); rc < 0) return rc;
  scan.set_scan_flags(1);
  if (const int rc = scan.scan_section(); rc < 0) return rc;
  int name_count = 0;
  cfs_name_s* names = scan.namespace_get_array(&name_count);
  // With no array the page still opens, with an empty grid and the line "No items with IDs".
  if (!names) name_count = 0;
  check_for_duplicates(names, name_count);

  // The view's position, to go back to on Cancel.
  bool have_view = false;
  int view[2] = {0, 0};
  if (exchange->window) {
    const auto* record = reinterpret_cast<const int32_t*>(win::SendMessageA(exchange->window, WM_EDIT_GET_VIEW_POSITION, 0, 0));
    // A null reply or one with another first number leaves have_view false, and Cancel then sends
    // no position back.
    if (record && record[0] == 24) {
      view[0] = record[4];
      view[1] = record[2];
      have_view = true;
    }
  }

  ::dialog box;
  box.hinstance = module_with_templates();
  box.pages[0] = new id_manager_page(names, name_count, &access, exchange->window);
  const int answer = box.open();
  // Nothing has been written at this point, so cancelling drops the changes made in the entries.
  // Selecting rows may have moved the editor, which is why the view is restored.
  if (answer < 0) {
    if (exchange->window) {
      if (have_view) win::SendMessageA(exchange->window, WM_EDIT_SET_VIEW_POSITION, 0, reinterpret_cast<LPARAM>(view));
      win::SendMessageA(exchange->window, WM_EDIT_EXCHANGE_UPDATE, 12, reinterpret_cast<LPARAM>(exchange));
    }
    return answer;
  }

  // The changed entries, last first, in one edit.
  int rc = 0;
  bool opened = false;
  // Rewriting a tag shifts the text behind it. With two IDs on one line at columns 10 and 40,
  // writing column 40 first leaves the scanned position 10 correct; the other order would not.
  // This needs the entries in document order.
  for (int i = name_count - 1; i >= 0 && rc >= 0; --i) {
    const cfs_name_s& entry = names[i];
    if (!(entry.c_flags & NAME_CHANGED) || !is_id(entry)) continue;
    // The transaction opens at the first changed entry, so confirming without changes makes no
    // edit.
    if (!opened) {
      if (rc = exchange->transaction_open(0); rc < 0) return rc;
      opened = true;
    }
    if (rc = access.parse.get_tag_at_position(entry.x, entry.y); rc < 0) break;
    // Deletion goes before an edit when an entry carries both flags.
    if (entry.c_flags & NAME_DELETE)
      sgml_data::delete_parameter(&access.element.data, id_token(), 0);
    else
      access.element.set_parameter(id_token(), entry.name ? entry.name : "", -1);
    rc = write_adjusted_tag();
  }
  if (opened) {
    // Closed even when a tag failed, so no transaction is left open. The first error is kept, and
    // the result of closing counts only if there was none.
    const int closed = exchange->transaction_close();
    if (rc >= 0) rc = closed;
  }
  if (rc < 0) return rc;
  if (opened) exchange->update_window_as_required(1);
  return answer;
}
