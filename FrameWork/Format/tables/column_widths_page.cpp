// The "Column Widths" dialog: one grid row with the width of every unspanned
// column, typed with a default unit, the table's width, the summary, the
// width tools, and the current column's cells highlighted in the document.
#include <cstdio>
#include <cstring>

#include "FrameWork/Dialog/grid/data_control_types.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Format/tables/column_widths.h"
#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tables/table_messages.h"
#include "FrameWork/Format/tables/table_pages.h"
#include "FrameWork/Format/tables/table_tokens.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/css/sgml_dialog.h"
#include "FrameWork/SGML/structure/html_table_map.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace table_tokens;

namespace {

constexpr int CW_WIDTH = 201, CW_UNITS = 202, CW_SUMMARY = 204, CW_APPLY = 205, CW_TOOLS = 206;
// These ids are the functions run_tool takes. They reach it by two ways: as the choice returned
// from the Tools button's menu, and as the action code of the grid's own popup menu.
constexpr int CW_CLEAR_WIDTHS = 14073, CW_DEFAULT = 14074, CW_FIXED_TO_PCT = 14075, CW_MEASURE = 14076,
              CW_REAPPORTION = 14077, CW_REMAINDER = 14078, CW_RESTORE = 14079;

// An unset width is written as "(def)", a form parse_cell reads back as unset, so a cell that is
// shown and parsed again keeps its meaning.
std::string cw_cell_text(sgml_element& element, uint32_t word) {
  if (word == PV_NOT_SET) return "(def)";
  char text[128] = "";
  element.pv_to_string(word, text, sizeof text, P_WIDTH);
  return text;
}

}  // namespace

// The page edits the caller's list in place through `widths`, while `loaded` is a copy taken now,
// which CW_RESTORE puts back. Because of this the caller's list can have changed whichever way the
// dialog closes.
col_widths_page::col_widths_page(html_table_map* table_map, std::vector<uint32_t>* current, uint32_t* width)
    : table_page("TableColumnWidths01Dlg"), map(table_map), widths(current), loaded(*current), table_width(width) {
  map->create_column_key();
  // Position i in `records` is grid column i. With columns 0, 1, 2 in the key and column 1
  // spanned, records is {0, 2}, so grid column 1 means map column 2. The caller's widths must
  // follow the same order and count.
  for (int index : map->column_key)
    if (const table_cell_s* c = map->column(index); c != nullptr && c->c_s == 1) records.push_back(index);
}

// This overwrites the text of every cell from the list, so text typed but not yet parsed would be
// lost. The callers in action therefore run parse_cells before a tool.
void col_widths_page::show_widths() {
  sgml_element element;
  element.set_dtd(map->get_access()->get_dtd());
  for (size_t i = 0; i < widths->size(); ++i)
    dc_ctrl::set_cell_text(hw_page, GRID, 0, static_cast<int>(i), cw_cell_text(element, (*widths)[i]).c_str());
}

void col_widths_page::show_summary() {
  sgml_element element;
  element.set_dtd(map->get_access()->get_dtd());
  tc_set(CW_SUMMARY, column_widths::summary(element, *widths, false).c_str());
}

// Marks the cells of one grid column in the document. A column outside `records` yields an empty
// list, which is still sent.
void col_widths_page::highlight(int column) {
  std::vector<table_pages::edit_region_s> regions;
  if (column >= 0 && column < static_cast<int>(records.size())) {
    const int record = records[static_cast<size_t>(column)];
    for (int i = 0; i < map->entry_count(); ++i) {
      const map_entry_s* e = map->entry(i);
      // Comparing with the close flag inside the mask lets only cell start tags through; end tags
      // fail the test.
      if ((e->flags & (ME_TYPE_MASK | ME_TYPE_CLOSE_FLAG)) != ME_TYPE_CELL || e->dcx != record) continue;
      table_pages::edit_region_s region{e->tag_sy, e->tag_sx, e->tag_ey, e->tag_ex, 0};
      // The region starts out as the start tag alone and is stretched by the next map entry. If
      // that is a cell end tag, the region runs through it; otherwise, as when the end tag was
      // omitted, it stops where the next entry begins. The last entry of the map keeps just its
      // start tag.
      if (const map_entry_s* next = map->entry(i + 1)) {
        const bool end_tag = (next->flags & (ME_TYPE_MASK | ME_TYPE_CLOSE_FLAG)) == (ME_TYPE_CELL | ME_TYPE_CLOSE_FLAG);
        region.end_line = end_tag ? next->tag_ey : next->tag_sy;
        region.end_column = end_tag ? next->tag_ex : next->tag_sx;
      }
      regions.push_back(region);
    }
  }
  table_pages::realize(map->get_mapped_data(), &regions);
  table_pages::send_select(edit_window, regions);
}

// Reads the grid row into the list and returns 0, or the 1-based number of the first bad column: a
// bad third cell (i = 2) gives 3. Columns before the bad one are already stored by then; it and
// the later ones keep their old widths.
int col_widths_page::parse_cells() {
  sgml_element element;
  element.set_dtd(map->get_access()->get_dtd());
  const int unit = cb_get_lb_current_selection(CW_UNITS);
  // With nothing selected in the units list (a negative index), the last known unit stays in
  // force.
  default_unit = unit >= 0 ? unit : default_unit;
  for (size_t i = 0; i < widths->size(); ++i) {
    char cell[4096] = "";
    dc_ctrl::get_cell_text(hw_page, GRID, 0, static_cast<int>(i), cell);
    std::string text = cell;
    uint32_t word = PV_NOT_SET;
    if (column_widths::parse_cell(element, &text, default_unit, &word) != 0) return static_cast<int>(i) + 1;
    // The text differs when a unit was appended, for example "12" with the pt entry becoming
    // "12pt"; the cell is then rewritten to show what was stored.
    if (text != cell) dc_ctrl::set_cell_text(hw_page, GRID, 0, static_cast<int>(i), text.c_str());
    (*widths)[i] = word;
  }
  return 0;
}

int col_widths_page::load() {
  if (widths->size() > 511) {
    mb::ok(format::instance(), table_messages::TOO_WIDE);
    exit_dialog(ERROR_OVERFLOW);
    return 1;
  }
  sgml_dialog values;
  values.set_defaults(module, hw_page);
  values.settings |= SD_SETTING_NO_UNITS;
  cb_reset(CW_WIDTH);
  values.cb_set_control_l(CW_WIDTH, table_messages::LIST_TABLE_WIDTH, *table_width, 0);
  cb_reset(CW_UNITS);
  cb_load_list(module, CW_UNITS, table_messages::LIST_DEFAULT_UNITS);
  cb_select_lb_item(CW_UNITS, default_unit);
  dc_ctrl::set_grid_mode(hw_page, GRID, 3);
  dc_ctrl::set_local_edit_mode(hw_page, GRID, 18);
  dc_ctrl::set_select_mode(hw_page, GRID, 2);
  std::vector<std::string> names;
  std::vector<const char*> headings;
  std::vector<int> positions;
  std::vector<uint32_t> flags;
  for (size_t i = 0; i < widths->size(); ++i) {
    names.push_back(std::to_string(i + 1));
    // Positions run 25, 50, 75 and so on, one per column; the three arrays get their closing 0 or
    // null entry after the loop.
    positions.push_back(25 * static_cast<int>(i + 1));
    flags.push_back(2048);
  }
  // The pointers are collected only once `names` is complete, since a growing vector moves its
  // strings and would leave earlier pointers dangling.
  for (const std::string& n : names) headings.push_back(n.c_str());
  headings.push_back(nullptr);
  positions.push_back(0);
  flags.push_back(0);
  dc_ctrl::set_column_positions(hw_page, GRID, positions.data(), 0);
  dc_ctrl::set_column_headings(hw_page, GRID, headings.data());
  dc_ctrl::set_column_flags(hw_page, GRID, flags.data());
  // A row of n cells needs n - 1 tabs, so 4 columns give 3. The test keeps an empty list from
  // wrapping the unsigned subtraction.
  std::string row(widths->size() > 1 ? widths->size() - 1 : 0, '\t');
  dc_ctrl::add_string(hw_page, GRID, row.c_str(), 0);
  show_widths();
  show_summary();
  // The grid's own menu of the width tools, its choice told to the page.
  if ((popup = win::LoadMenuA(module, "FormatTableColWidthSelectPopup")) != nullptr)
    if (win::HMENU items = win::GetSubMenu(popup, 0))
      dc_ctrl::set_popup_menu(hw_page, GRID, 0x10000 | 0, items);
  return 1;
}

col_widths_page::~col_widths_page() {
  // The grid works with a submenu of this menu, so the menu lives as long as the page. Destroying
  // it destroys its submenus too.
  if (popup != nullptr) win::DestroyMenu(popup);
}

// Changes the list by one tool, then repaints the cells and summary if there is a window. A
// positive result is a message id: it is shown and turned into ERROR_EOD for the two remainder
// messages, ERROR_CANCEL for others.
int col_widths_page::run_tool(int function, int column) {
  int result = 0;
  switch (function) {
    case CW_CLEAR_WIDTHS:
      for (uint32_t& w : *widths) w = PV_NOT_SET;
      break;
    case CW_DEFAULT:
      if (column >= 0 && column < static_cast<int>(widths->size())) (*widths)[static_cast<size_t>(column)] = PV_NOT_SET;
      break;
    case CW_RESTORE:
      *widths = loaded;
      break;
    case CW_REMAINDER:
      result = column_widths::add_remainder(*widths, column);
      break;
    case CW_REAPPORTION:
    case CW_FIXED_TO_PCT: {
      bool changed = false;
      // The tool works on a local copy, so a failed one leaves the stored table width alone.
      uint32_t width = *table_width;
      if (hw_page != nullptr) {
        sgml_dialog values;
        values.set_defaults(module, hw_page);
        values.settings |= SD_SETTING_NO_UNITS;
        // The width now in the control takes precedence over the stored one. It is read quietly,
        // and one that can't be read falls back to the stored value.
        if (values.cb_get_control(CW_WIDTH, P_WIDTH, &width, nullptr, SD_QUIET, "Table Width") != 0) width = *table_width;
      }
      result = function == CW_FIXED_TO_PCT ? column_widths::convert_to_percent(*widths, &width, &changed)
                                           : column_widths::reapportion(*widths, &width, &changed);
      if (result == 0 && changed && hw_page != nullptr) {
        cb_set_edit_text(CW_WIDTH, "100%");
        *table_width = width;
      }
      break;
    }
    case CW_MEASURE:
      mb::ok("Not complete", "I");
      return static_cast<int>(ERROR_SOFT);
    default:
      return static_cast<int>(ERROR_SOFT);
  }
  if (result > 0) {
    mb::ok(format::instance(), result);
    return result == table_messages::REMAINDER_PERCENT || result == table_messages::REMAINDER_VALUES ? ERROR_EOD
                                                                                                      : ERROR_CANCEL;
  }
  if (hw_page != nullptr) {
    show_widths();
    show_summary();
  }
  return 0;
}

int col_widths_page::action() {
  if (c_id == GRID) {
    int row = 0, column = 0;
    dc_ctrl::get_caret_position(hw_page, GRID, &row, &column);
    if (c_ac == DCN_SELECT_CHANGE) {
      highlight(column);
    } else if (c_ac == DCN_EDIT_CHANGE) {
      // A bad cell is reported in the summary label here, without a message box; validate shows
      // the box when the page is accepted.
      const int bad = parse_cells();
      if (bad > 0) {
        char text[128];
        std::snprintf(text, sizeof text, "Syntax error for value, column %d", bad);
        tc_set(CW_SUMMARY, text);
      } else {
        show_summary();
      }
    } else if (c_ac == DCN_TAB_OUT) {
      ctrl_focus(CW_APPLY);
    } else if (c_ac >= DCN_MENU_FUNCTION_BASE) {
      // The action code is itself the function id, so 14078 runs the remainder tool on the caret's
      // column. The menu ids must therefore not lie below DCN_MENU_FUNCTION_BASE.
      if (parse_cells() == 0) run_tool(c_ac, column);
    }
    return 0;
  }
  if (c_id == CW_TOOLS) {
    if (parse_cells() != 0) return 0;
    win::HMENU menu = win::LoadMenuA(module, "FormatTableColWidthToolsPopup");
    if (menu == nullptr) {
      mb::internal("col_widths_page::tools", 1, -1);
      return static_cast<int>(ERROR_WINDOWS_API);
    }
    // TrackPopupMenu needs a popup, and the loaded resource is a menu bar, so its first submenu is
    // used.
    win::HMENU items = win::GetSubMenu(menu, 0);
    if (items == nullptr) {
      win::DestroyMenu(menu);
      mb::internal("col_widths_page::tools", 2, -1);
      return static_cast<int>(ERROR_WINDOWS_API);
    }
    win::RECT place{};
    win::GetWindowRect(win::GetDlgItem(hw_page, CW_TOOLS), &place);
    // TPM_RETURNCMD makes the call return the chosen id instead of posting a command; 0 means the
    // menu was dismissed, and no tool runs.
    const int chosen = win::TrackPopupMenu(items, win::TPM_RETURNCMD | win::TPM_LEFTBUTTON, place.left, place.bottom, 0,
                                           hw_page, nullptr);
    win::DestroyMenu(menu);
    int row = 0, column = 0;
    dc_ctrl::get_caret_position(hw_page, GRID, &row, &column);
    if (chosen > 0) run_tool(chosen, column);
    return 0;
  }
  if (c_id == CW_APPLY) {
    if (parse_cells() == 0) show_summary();
  }
  return 0;
}

// Checks the table width first, then the cells, and stores the table width only when both pass.
// Without a window there is nothing to read and the page is accepted.
int col_widths_page::validate() {
  if (hw_page == nullptr) return 0;
  sgml_dialog values;
  values.set_defaults(module, hw_page);
  values.settings |= SD_SETTING_NO_UNITS;
  uint32_t width = PV_NOT_SET;
  if (values.cb_get_control(CW_WIDTH, P_WIDTH, &width, nullptr, 0, "Table Width") != 0) {
    ctrl_focus(CW_WIDTH);
    return static_cast<int>(ERROR_SOFT | CW_WIDTH);
  }
  if (const int bad = parse_cells(); bad > 0) {
    char cell[4096] = "";
    // `bad` counts from 1 and the grid from 0, hence bad - 1; the message gets the cell's text and
    // the 1-based number.
    dc_ctrl::get_cell_text(hw_page, GRID, 0, bad - 1, cell);
    mb::ok(format::instance(), table_messages::WIDTH_SYNTAX, cell, bad);
    return static_cast<int>(ERROR_SOFT | table_messages::WIDTH_SYNTAX);
  }
  *table_width = width;
  // An empty selection replaces the column highlight once the page is accepted.
  table_pages::send_select(edit_window, {});
  return 0;
}

// ---- The command's dialog ----

int table::show_column_widths(std::vector<uint32_t>* widths, uint32_t* table_width) {
  if (!window_possible()) return 1;
  col_widths_page page(&map, widths, table_width);
  // Must be set before the dialog opens, as highlight and validate send their selections to this
  // window.
  page.edit_window = edit_window();
  ::dialog sheet;
  sheet.hinstance = format::instance();
  sheet.mode = ::dialog::MODAL;
  sheet.pages[0] = &page;
  const int result = sheet.open();
  // The page is a local object, so its pointer is taken out of the sheet before both are
  // destroyed.
  sheet.pages[0] = nullptr;
  // Negative results pass through unchanged; 0 and above become 1, the same value returned when no
  // window is possible.
  return result < 0 ? result : 1;
}
