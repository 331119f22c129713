// The namespace editor's two pages: the grid of declarations with its
// buttons and details, and the page that adds or changes one declaration
// (suggested prefixes and namespace names, required and unique fields).
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/data_control_types.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Format/namespace/doc_namespace.h"
#include "FrameWork/Format/namespace/doc_namespace_messages.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/ui/dialog.h"

namespace {

// The top bit is written as an unsigned literal because 0x80000000 does not fit a positive int;
// the cast gives the int that tc_get_field takes as its flags.
constexpr int FIELD_REQUIRED = static_cast<int>(0x80000000u);
// The two size limits given to tc_get_field for the entry's character arrays. Neither may exceed
// the array it is used with in nsd_entry_s.
constexpr int URL_SIZE = 512;
constexpr int PREFIX_SIZE = 64;

// The loop stops at the first terminator, so the final comparison holds only when both strings end
// together: "ab" and "AB" match, "ab" and "abc" do not. The unsigned char casts keep bytes above
// 0x7F from reaching tolower as negative values, which it does not accept.
bool equal_ignoring_case(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  return *a == *b;
}

// Clears the whole field first, so nothing of a longer earlier text stays behind the terminator.
// Text that does not fit is cut to size - 1 characters, and null gives an empty field.
void set_field(char* field, size_t size, const char* text) {
  std::memset(field, 0, size);
  std::snprintf(field, size, "%s", text != nullptr ? text : "");
}

std::string grid_cell(HWND page, int row, int column) {
  // Zero filled, so a cell for which nothing is written reads as an empty string.
  std::vector<char> cell(4096);
  dc_ctrl::get_cell_text(page, doc_nsp_page::GRID, row, column, cell.data());
  return cell.data();
}

// The edit page in a dialog of its own: 0 after OK with `entry` filled, or
// the dialog's negative result.
int run_edit_page(std::vector<nsd_entry_s>* collection, int index, nsd_entry_s* entry, const char* caption) {
  ::dialog sheet;
  sheet.hinstance = format::instance();
  sheet.mode = ::dialog::MODAL;
  // The page edits its own copy of the entry. The caller's entry is overwritten only after open()
  // succeeds, so a cancelled dialog leaves it as it was.
  auto* page = new doc_nsp_edit_page(collection, index, *entry);
  // The edit page's constructor sets no page text, since the same page serves adding and changing;
  // the caption tells the two apart.
  std::snprintf(page->page_text, sizeof page->page_text, "%s", caption);
  std::snprintf(sheet.caption, sizeof sheet.caption, "%s", caption);
  sheet.pages[0] = page;
  sheet.page_count = 1;
  const int result = sheet.open();
  if (result < 0) return result;
  *entry = page->entry;
  return 0;
}

}  // namespace

// ---- The grid page ----

doc_nsp_page::doc_nsp_page(std::vector<nsd_entry_s>* declarations) : collection(declarations) {
  std::snprintf(template_name, sizeof template_name, "%s", "DocNamespaceProps01Dlg");
  std::snprintf(page_text, sizeof page_text, "%s", "Document Namespace Properties");
  module = format::instance();
}

doc_nsp_page::~doc_nsp_page() = default;

// Builds the text from prefix and URL, then looks the URL up in the description strings, ignoring
// case. A string has the form name|description: with "abc|Sample" in the list, the URL "ABC" adds
// a line "Description:  Sample". A URL that is not listed gets the first two lines only.
std::string doc_nsp_page::details(const char* prefix, const char* url) {
  std::string out = std::string("Prefix:") + std::string(12, ' ') + (prefix ? prefix : "") + "\r\n" + "URL:" +
                    std::string(13, ' ') + (url ? url : "");
  // The list has no count: the first id without a string ends it. Its ids must therefore be
  // consecutive, as entries after a gap would never be reached.
  for (int id = doc_namespace_messages::LIST_DESCRIPTIONS;; ++id) {
    const char* entry = support::load_module_string(format::instance(), id);
    if (entry == nullptr) break;
    const char* bar = std::strchr(entry, '|');
    const std::string name = bar != nullptr ? std::string(entry, bar) : std::string(entry);
    if (!equal_ignoring_case(name.c_str(), url ? url : "")) continue;
    if (bar != nullptr) out += std::string("\r\n") + "Description:" + std::string(2, ' ') + (bar + 1);
    break;
  }
  return out;
}

int doc_nsp_page::load() {
  static const int positions[] = {50, 250, 0};
  static const char* const headings[] = {"Prefix", "URL", nullptr};
  dc_ctrl::set_column_flags(hw_page, GRID, nullptr);
  dc_ctrl::set_column_positions(hw_page, GRID, positions, 0);
  dc_ctrl::set_column_headings(hw_page, GRID, headings);
  dc_ctrl::set_select_mode(hw_page, GRID, DCC_SELECT_MODE_ROW);
  // Rows are added in collection order, with a tab between the two columns, so row numbers and
  // collection indexes agree from the start.
  for (const nsd_entry_s& entry : *collection)
    dc_ctrl::add_string(hw_page, GRID, (std::string(entry.prefix) + "\t" + entry.uri).c_str(), 0);
  show_state();
  return 1;
}

// Must run after each change of the rows or of the selection, since the buttons and the details
// text depend on both.
void doc_nsp_page::show_state() {
  const int row = dc_ctrl::get_row_selection(hw_page, GRID);
  const int rows = dc_ctrl::get_row_count(hw_page, GRID);
  if (row < 0) {
    for (int id : {CHANGE, REMOVE, MOVE_UP, MOVE_DOWN}) ctrl_disable(id);
    tc_set(DETAILS, "");
    return;
  }
  ctrl_enable(CHANGE);
  ctrl_enable(REMOVE);
  // The first row cannot go up and the last cannot go down. With three rows, row 0 enables only
  // MOVE_DOWN, row 1 enables both and row 2 only MOVE_UP; a single row enables neither.
  if (row > 0) ctrl_enable(MOVE_UP); else ctrl_disable(MOVE_UP);
  if (row < rows - 1) ctrl_enable(MOVE_DOWN); else ctrl_disable(MOVE_DOWN);
  tc_set(DETAILS, details(grid_cell(hw_page, row, 0).c_str(), grid_cell(hw_page, row, 1).c_str()).c_str());
}

// The grid holds the working state, and the collection is rebuilt from it in row order. Afterwards
// a row number is also the collection index of the same declaration, which change_entry relies on.
void doc_nsp_page::save_grid() {
  collection->clear();
  const int rows = dc_ctrl::get_row_count(hw_page, GRID);
  for (int row = 0; row < rows; ++row) {
    nsd_entry_s entry{};
    set_field(entry.prefix, sizeof entry.prefix, grid_cell(hw_page, row, 0).c_str());
    set_field(entry.uri, sizeof entry.uri, grid_cell(hw_page, row, 1).c_str());
    collection->push_back(entry);
  }
}

int doc_nsp_page::add_entry() {
  // Brings the collection up to date with earlier removals and moves, because the edit page checks
  // for duplicates against the collection and not the grid.
  save_grid();
  nsd_entry_s entry{};
  // Index -1 matches no entry, so the new declaration is compared with all existing ones.
  const int result = run_edit_page(collection, -1, &entry, "Add Namespace Declaration");
  if (result < 0) return result;
  const std::string row = std::string(entry.prefix) + "\t" + entry.uri;
  const int selected = dc_ctrl::get_row_selection(hw_page, GRID);
  if (selected >= 0) {
    dc_ctrl::insert_string(hw_page, GRID, selected, row.c_str());
    dc_ctrl::set_row_selection(hw_page, GRID, selected + 1);
  } else {
    dc_ctrl::add_string(hw_page, GRID, row.c_str(), 0);
    dc_ctrl::set_row_selection(hw_page, GRID, 0);
  }
  show_state();
  ctrl_focus(GRID);
  return 0;
}

int doc_nsp_page::change_entry() {
  save_grid();
  const int row = dc_ctrl::get_row_selection(hw_page, GRID);
  if (row < 0) return ERROR_CANCEL;
  nsd_entry_s entry{};
  set_field(entry.prefix, sizeof entry.prefix, grid_cell(hw_page, row, 0).c_str());
  set_field(entry.uri, sizeof entry.uri, grid_cell(hw_page, row, 1).c_str());
  // Passing the row as the index exempts the declaration from being compared with itself;
  // otherwise changing only its prefix would be refused for its unchanged URL.
  const int result = run_edit_page(collection, row, &entry, "Change Namespace Declaration");
  if (result < 0) return result;
  dc_ctrl::set_cell_text(hw_page, GRID, row, 0, entry.prefix);
  dc_ctrl::set_cell_text(hw_page, GRID, row, 1, entry.uri);
  show_state();
  ctrl_focus(GRID);
  return 0;
}

void doc_nsp_page::remove_entry() {
  const int row = dc_ctrl::get_row_selection(hw_page, GRID);
  if (row < 0) return;
  dc_ctrl::delete_row(hw_page, GRID, row);
  const int rows = dc_ctrl::get_row_count(hw_page, GRID);
  // The selection stays at the same position, now held by the row that followed, or falls back to
  // the new last row. Of three rows, removing row 0 selects row 0 and removing row 2 selects row
  // 1.
  if (rows > 0) dc_ctrl::set_row_selection(hw_page, GRID, row < rows ? row : rows - 1);
}

// Step is -1 for up and 1 for down. A move past either end does nothing, and the selection follows
// the moved row so that repeated clicks carry it further.
void doc_nsp_page::move_entry(int step) {
  const int row = dc_ctrl::get_row_selection(hw_page, GRID);
  const int other = row + step;
  if (row < 0 || other < 0 || other >= dc_ctrl::get_row_count(hw_page, GRID)) return;
  dc_ctrl::swap_rows(hw_page, GRID, row, other);
  dc_ctrl::set_row_selection(hw_page, GRID, other);
}

int doc_nsp_page::action() {
  switch (c_id) {
    case GRID:
      if (c_ac == DCN_SELECT_CHANGE) show_state();
      if (c_ac == DCN_DOUBLE_CLICK) return change_entry();
      return 0;
    // Adding and changing refresh the state themselves and hand back their result, negative when
    // the edit dialog was not accepted. Removing and moving leave the switch to reach the shared
    // show_state below.
    case ADD: return add_entry();
    case CHANGE: return change_entry();
    case REMOVE: remove_entry(); break;
    case MOVE_UP: move_entry(-1); break;
    case MOVE_DOWN: move_entry(1); break;
    default: return 0;
  }
  show_state();
  return 0;
}

int doc_nsp_page::validate() {
  // Removals and moves touch only the grid, so this is where the final rows and their order reach
  // the caller's vector.
  save_grid();
  return 0;
}

// ---- The edit page ----

doc_nsp_edit_page::doc_nsp_edit_page(std::vector<nsd_entry_s>* declarations, int changed, const nsd_entry_s& given)
    : collection(declarations), index(changed), entry(given) {
  std::snprintf(template_name, sizeof template_name, "%s", "DocNamespaceProps02Dlg");
  module = format::instance();
}

doc_nsp_edit_page::~doc_nsp_edit_page() = default;

const char* doc_nsp_edit_page::duplicate_of(const std::vector<nsd_entry_s>& declarations, int changed,
                                            const nsd_entry_s& candidate) {
  // URLs are checked over the whole collection before any prefix, so a URL clash is reported first
  // even when a prefix clashes earlier in the list. With entries a/u1 and b/u2, the candidate a/U2
  // gives "URL".
  for (size_t i = 0; i < declarations.size(); ++i) {
    if (static_cast<int>(i) == changed) continue;
    if (equal_ignoring_case(declarations[i].uri, candidate.uri)) return "URL";
  }
  for (size_t i = 0; i < declarations.size(); ++i) {
    if (static_cast<int>(i) == changed) continue;
    if (equal_ignoring_case(declarations[i].prefix, candidate.prefix)) return "prefix";
  }
  return nullptr;
}

int doc_nsp_edit_page::load() {
  cb_load_list(module, URL, doc_namespace_messages::LIST_URLS);
  cb_set_edit_text(URL, entry.uri);
  cb_load_list(module, PREFIX, doc_namespace_messages::LIST_PREFIXES);
  cb_set_edit_text(PREFIX, entry.prefix);
  return 1;
}

int doc_nsp_edit_page::validate() {
  // Fields are read into a local entry, so a refused value leaves the page's entry unchanged.
  nsd_entry_s read{};
  int result = tc_get_field(URL, "URL", read.uri, URL_SIZE, FIELD_REQUIRED, nullptr);
  if (result != 0) return result;
  result = tc_get_field(PREFIX, "Prefix", read.prefix, PREFIX_SIZE, FIELD_REQUIRED, nullptr);
  if (result != 0) return result;
  if (const char* word = duplicate_of(*collection, index, read)) {
    mb::ok(format::instance(), doc_namespace_messages::NOT_UNIQUE, word);
    ctrl_focus(URL);
    // The result combines the soft error code with the id of the URL control.
    return ERROR_SOFT | URL;
  }
  std::memcpy(entry.prefix, read.prefix, sizeof entry.prefix);
  std::memcpy(entry.uri, read.uri, sizeof entry.uri);
  return 0;
}
