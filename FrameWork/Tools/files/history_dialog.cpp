// The "File Open History" dialog "FileHistory01Dlg": the history in a grid
// filtered by the process-wide filters, the state of the chosen path, the
// contains filter typed into "Find", and "Clear >>", which drops them all.
#include <cstdio>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/data_control_types.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "FrameWork/Support/ui/menu_static.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "FrameWork/Tools/files/file_tools.h"
#include "FrameWork/Tools/files/history.h"
#include "Platform/win/menu.h"
#include "Platform/win/window.h"

namespace {

constexpr int FH_ID_GRID = 201;
constexpr int FH_ID_PATH = 202;
constexpr int FH_ID_TOOLS = 207;
constexpr int FH_ID_SUMMARY = 208;
constexpr int FH_ID_FIND = 209;
constexpr int FH_ID_FIND_GO = 210;
constexpr int FH_ID_CLEAR = 211;
// The edit control's change notification, which action() uses to keep the Find button in step with
// the text.
constexpr int FH_EDIT_CHANGE = 0x300;  // EN_CHANGE
// Longest Find text in characters. find_text() adds one for the terminator, so its buffer holds
// 128.
constexpr size_t FH_FIND_SIZE = 127;
// The three arrays run in parallel, one entry per tab-separated part of fh_row_text(): folder or
// URL, name, extension, last-open time. They are passed without a count and close with a zero or
// empty entry, so a new column needs an entry in each, ahead of the last.
const int FH_POSITIONS[] = {210, 310, 335, 405, 0};
const char* const FH_HEADINGS[] = {"Path/URL", "Name", "Ext", "Last Open", ""};
const uint32_t FH_FLAGS[] = {0x20410, 0x20410, 0x20410, 0x20410, 0};

// load() reads the history once into items, and fill() rebuilds the grid from that copy whenever a
// filter changes. Selecting a row writes its path through chosen, and each refill empties it
// again, so validate() can only accept an entry picked from the rows now shown. The filters live
// in fh_filters() and outlast the page.
class fh_dialog_page : public dialog_page {
 public:
  explicit fh_dialog_page(std::string* path_out) : chosen(path_out) {
    std::snprintf(template_name, sizeof template_name, "%s", "FileHistory01Dlg");
    module = file_tools::instance();
  }
  int load() override {
    dc_ctrl::set_column_flags(hw_page, FH_ID_GRID, nullptr);
    dc_ctrl::set_column_positions(hw_page, FH_ID_GRID, FH_POSITIONS, 0);
    dc_ctrl::set_column_headings(hw_page, FH_ID_GRID, FH_HEADINGS);
    dc_ctrl::set_column_flags(hw_page, FH_ID_GRID, FH_FLAGS);
    items = fh_history_items();
    // The Find box has no text yet; action() enables the button once it has.
    ctrl_disable(FH_ID_FIND_GO);
    fill();
    return 1;
  }
  int action() override {
    switch (c_id) {
      case FH_ID_GRID:
        if (c_ac == DCN_SELECT_CHANGE) select_row();
        if (c_ac == DCN_DOUBLE_CLICK_SELECT) {
          // The Find box has to be empty before OK is posted: validate() would otherwise take
          // leftover text as a new filter, drop the choice and keep the dialog open.
          tc_set(FH_ID_FIND, "");
          post_ok();
        }
        return 0;
      case FH_ID_FIND:
        if (c_ac == FH_EDIT_CHANGE) {
          if (find_text().empty()) ctrl_disable(FH_ID_FIND_GO);
          else ctrl_enable(FH_ID_FIND_GO);
        }
        return 0;
      case FH_ID_FIND_GO:
        take_find_text();
        return 0;
      case FH_ID_TOOLS:
        return tools_menu();
      case FH_ID_CLEAR:
        // The filters are reset before fill() runs, because fill() tests the entries against them
        // and hides this button when the summary comes out empty. Focus then moves to the grid,
        // away from the button just pressed.
        fh_clear_filters(&fh_filters());
        tc_set(FH_ID_FIND, "");
        ctrl_disable(FH_ID_CLEAR);
        ctrl_disable(FH_ID_FIND_GO);
        fill();
        ctrl_focus(FH_ID_GRID);
        return 0;
      default:
        return 0;
    }
  }
  int validate() override {
    // OK with text in the Find box applies it as the contains filter and keeps the dialog open.
    // take_find_text() empties the box and fill() the choice, so the user picks a row and presses
    // OK again to finish.
    if (!find_text().empty()) {
      take_find_text();
      return ERROR_SOFT | FH_ID_GRID;
    }
    if (chosen->empty()) return ERROR_SOFT | FH_ID_GRID;
    // The sort state packs two 16-bit halves, the low one first: 0x00020001 is kept as 1 and 2. It
    // is stored only when a choice is accepted, so a cancel leaves the earlier order in place.
    const int sort = dc_ctrl::sort_get_state(hw_page, FH_ID_GRID);
    fh_filters().sort_state[0] = static_cast<uint16_t>(sort & 0xFFFF);
    fh_filters().sort_state[1] = static_cast<uint16_t>((sort >> 16) & 0xFFFF);
    return 0;
  }

 private:
  // Step 6: the "FileHistoryTools" items; a chosen page refills the list.
  int tools_menu() {
    win::HMENU menu = win::CreatePopupMenu();
    if (menu == nullptr) return ERROR_WINDOWS_API;
    menu_static::append_item(menu, FH_FILTER_DATE, "Filter by &Date...", 0);
    menu_static::append_item(menu, FH_FILTER_TYPE, "Filter by &Type...", 0);
    menu_static::append_item(menu, FH_FILTER_PATH, "Filter by &Folder...", 0);
    win::RECT area{};
    // The button's screen rectangle puts the menu directly below its lower left corner.
    win::GetWindowRect(win::GetDlgItem(hw_page, FH_ID_TOOLS), &area);
    const win::POINT point{area.left, area.bottom};
    // The chosen id comes back here rather than as a posted command, which
    // the page would not act on.
    const int chosen_id = menu_static::present_popup_menu(menu, &point, PP_RETURN_COMMAND, hw_page);
    win::DestroyMenu(menu);
    // The menu is already destroyed here, so this early return leaks nothing. An id that matches
    // no filter page falls through and leaves the grid as it is.
    if (chosen_id < 0) return chosen_id;
    if (chosen_id == FH_FILTER_DATE || chosen_id == FH_FILTER_TYPE || chosen_id == FH_FILTER_TEXT ||
        chosen_id == FH_FILTER_PATH) {
      // The page's result is not needed: a cancelled page leaves the filters as they were and the
      // refill shows the same rows, though it still clears the selected path.
      fh_filter_page(chosen_id);
      fill();
    }
    return 0;
  }
  std::string find_text() {
    char text[FH_FIND_SIZE + 1] = "";
    tc_get(FH_ID_FIND, text, sizeof text);
    return text;
  }
  void take_find_text() {
    // The text is copied into the filter before the box is emptied. This replaces any earlier
    // contains filter rather than adding to it.
    fh_filters().contains = find_text();
    fill();
    tc_set(FH_ID_FIND, "");
    ctrl_focus(FH_ID_GRID);
  }
  // Step 2: the rows that pass the filters, the summary and 211.
  void fill() {
    // Painting stays locked until the rows are added and sorted, so the grid is not redrawn for
    // each one.
    dc_ctrl::set_paint_lock(hw_page, FH_ID_GRID, 1);
    dc_ctrl::reset_content(hw_page, FH_ID_GRID, 0);
    tc_set(FH_ID_PATH, "");
    rows.clear();
    for (size_t i = 0; i < items.size(); ++i) {
      if (!fh_entry_passes(items[i], fh_filters())) continue;
      dc_ctrl::add_string(hw_page, FH_ID_GRID, fh_row_text(items[i]).c_str());
      // Each row carries its index in items, since filtering and sorting break the match between
      // row number and entry. With entry 1 of 0 to 2 filtered out, the rows added as 0 and 1 carry
      // 0 and 2.
      dc_ctrl::set_row_data(hw_page, FH_ID_GRID, static_cast<int>(rows.size()), static_cast<unsigned long>(i));
      rows.push_back(i);
    }
    const uint16_t* sort = fh_filters().sort_state;
    if (sort[0] != 0 || sort[1] != 0) dc_ctrl::sort_set_state(hw_page, FH_ID_GRID, sort[0], sort[1]);
    dc_ctrl::set_paint_lock(hw_page, FH_ID_GRID, 0);
    // The reset removed the selected row, so its path must not survive as the choice.
    chosen->clear();
    const std::string summary = fh_filter_summary(fh_filters());
    tc_set(FH_ID_SUMMARY, summary.c_str());
    if (summary.empty()) ctrl_hide(FH_ID_CLEAR);
    else {
      ctrl_show(FH_ID_CLEAR);
      ctrl_enable(FH_ID_CLEAR);
    }
  }
  // Step 3: the chosen path and its state.
  void select_row() {
    const int row = dc_ctrl::get_row_selection(hw_page, FH_ID_GRID);
    // Without a selected row the earlier choice stays.
    if (row < 0) return;
    uint32_t index = 0;
    if (dc_ctrl::get_row_data(hw_page, FH_ID_GRID, row, &index) < 0 || index >= items.size()) return;
    *chosen = items[index].path.substr(0, FH_PATH_SIZE - 1);
    // The state is added only to the displayed copy; chosen keeps the bare path that will be
    // opened. URLs are shown without a state. The path itself is cut to 4095 characters, leaving
    // room for a terminator in an FH_PATH_SIZE buffer.
    std::string shown = *chosen;
    if (!fh_is_url(*chosen)) shown += "    " + fh_path_state(*chosen);
    tc_set(FH_ID_PATH, shown.c_str());
  }

  // Belongs to the caller of fh_run() and must not be null, as fill() clears it without a check.
  std::string* chosen;
  std::vector<fh_item_s> items;
  // Indexes into items in the order the rows were added; its size is the number of the next row.
  std::vector<size_t> rows;
};

// The page is a local object of fh_run(), so its release hook has nothing to free.
void fh_keep(dialog_page*) {}

// A given template name is looked up in the application's module instead of the tools' own, and
// the box takes its instance from the page after that choice, so both agree. Negative results, a
// cancel among them, are passed on; anything else becomes 0.
int fh_run(const char* template_name, std::string* chosen) {
  dialog_module::register_window_classes();
  fh_dialog_page page(chosen);
  if (template_name != nullptr && *template_name) {
    std::snprintf(page.template_name, sizeof page.template_name, "%s", template_name);
    page.module = support::app()->hAppInst;
  }
  page.release = fh_keep;
  ::dialog box;
  box.mode = ::dialog::MODAL;
  box.hinstance = page.module;
  std::snprintf(box.caption, sizeof box.caption, "%s", "File Open History");
  box.pages[0] = &page;
  const int result = box.open();
  // The page belongs to this function, so the box gives up its pointer before both go out of
  // scope.
  box.pages[0] = nullptr;
  return result < 0 ? result : 0;
}

}  // namespace

fh_dialog_runner fh_default_dialog_runner() { return fh_run; }
