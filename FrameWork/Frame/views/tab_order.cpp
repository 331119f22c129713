// The tab order dialog: the grid of a control's tabs with the up and down
// buttons (held back by fixed tabs and the caller's callback), and the
// reordering that commits the tabs and the container's views together once
// every link between them has been found.
#include "FrameWork/Frame/views/tab_order.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Frame/frame/frame_services.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/Frame/views/mdi_container.h"
#include "FrameWork/Frame/views/mdi_mca.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_pointer.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/progress.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr uint32_t UNFIXED_COLUMN_FLAGS = 0x20410;
constexpr uint32_t PROGRESS_FLAGS = 0x101;

// Each row carries the index its tab had when load() filled the grid. The control's own tabs stay
// in place while rows move, so this index keeps leading to the right record.
int tab_of_row(HWND page, int row) { return dc_ctrl::get_row_data(page, tab_order_page::GRID, row); }

}  // namespace

// The request's module counts only together with its template name; without a name both the
// template and the module are the built-in ones.
tab_order_page::tab_order_page(tab_rack* owner, const tab_order_request_s& asked)
    : control(owner), request(asked), active_index(owner ? owner->active : -1) {
  const char* name = request.template_name ? request.template_name : TAB_ORDER_TEMPLATE;
  std::snprintf(template_name, sizeof template_name, "%s", name);
  module = request.template_name ? request.module : frame_module::instance();
}

tab_order_page::~tab_order_page() {
  if (ordered.pointer || ordered.handle) mem::release(&ordered);
}

// An index outside the tabs counts as not fixed, because tab() gives null for it.
bool tab_order_page::fixed(int tab_index) const {
  tab_entry_s* t = control->tab(tab_index);
  return t && (t->flags & TAB_FIXED);
}

int tab_order_page::load() {
  static const int positions[] = {200, 250, 0};
  static const char* const headings[] = {"Name", "Full Name", ""};
  dc_ctrl::set_column_positions(hw_page, GRID, positions, 0);
  dc_ctrl::set_column_headings(hw_page, GRID, headings);
  bool any_fixed = false;
  for (int i = 0; i < control->count(); i++) {
    tab_entry_s* t = control->tab(i);
    // One fixed tab is enough to leave the column flags below unset.
    any_fixed = any_fixed || (t->flags & TAB_FIXED);
    std::string row = std::string(t->name) + "\t" + t->full_name;
    int added = dc_ctrl::add_string(hw_page, GRID, row.c_str());
    if (added >= 0) dc_ctrl::set_row_data(hw_page, GRID, added, static_cast<unsigned long>(i));
  }
  if (!any_fixed) {
    static const uint32_t flags[] = {UNFIXED_COLUMN_FLAGS, UNFIXED_COLUMN_FLAGS};
    dc_ctrl::set_column_flags(hw_page, GRID, flags);
  }
  static int arrows[] = {UP, DOWN, 0};
  ctrl_webding_font(arrows);
  // The rows were just added in tab order, so the active tab's index can serve as its row number
  // here.
  if (active_index >= 0) dc_ctrl::set_row_selection(hw_page, GRID, active_index);
  update_buttons();
  return 1;
}

// A fixed tab can't move, and its neighbours can't pass it. With A, B (fixed) and C, A has no way
// down, C no way up and B neither.
void tab_order_page::update_buttons() {
  int row = dc_ctrl::get_row_selection(hw_page, GRID);
  int rows = dc_ctrl::get_row_count(hw_page, GRID);
  if (row < 0 || row >= rows) {
    ctrl_disable(UP);
    ctrl_disable(DOWN);
    return;
  }
  int tab = tab_of_row(hw_page, row);
  bool up = row > 0, down = row < rows - 1;
  if (fixed(tab)) up = down = false;
  if (up && fixed(tab_of_row(hw_page, row - 1))) up = false;
  if (down && fixed(tab_of_row(hw_page, row + 1))) down = false;
  // The callback can only take a direction away, not grant one. It is asked about both directions
  // each time, with the tab's original index and not the row.
  if (request.callback) {
    if (request.callback(request.value, tab, 1) < 0) up = false;
    if (request.callback(request.value, tab, 0) < 0) down = false;
  }
  if (up)
    ctrl_enable(UP);
  else
    ctrl_disable(UP);
  if (down)
    ctrl_enable(DOWN);
  else
    ctrl_disable(DOWN);
}

// Just the grid's ends are checked here; fixed tabs and the callback's refusals are kept out by
// the disabled buttons, so update_buttons() has to run after each change of row or order.
int tab_order_page::action() {
  if (c_id == UP || c_id == DOWN) {
    int row = dc_ctrl::get_row_selection(hw_page, GRID);
    int rows = dc_ctrl::get_row_count(hw_page, GRID);
    int other = c_id == UP ? row - 1 : row + 1;
    if (row < 0 || other < 0 || other >= rows) return 0;
    // The text and the row data trade places with the neighbour.
    char text[2][4300] = {};
    // Both rows are read before either is written, or the first replacement would lose a text.
    dc_ctrl::get_row_text(hw_page, GRID, row, text[0], DCC_GS_TABBED);
    dc_ctrl::get_row_text(hw_page, GRID, other, text[1], DCC_GS_TABBED);
    int data = tab_of_row(hw_page, row), other_data = tab_of_row(hw_page, other);
    dc_ctrl::replace_string(hw_page, GRID, row, text[1]);
    dc_ctrl::replace_string(hw_page, GRID, other, text[0]);
    dc_ctrl::set_row_data(hw_page, GRID, row, static_cast<unsigned long>(other_data));
    dc_ctrl::set_row_data(hw_page, GRID, other, static_cast<unsigned long>(data));
    // The selection follows the moved tab, so pressing the button again moves the same tab
    // further.
    dc_ctrl::set_row_selection(hw_page, GRID, other);
    update_buttons();
    return 0;
  }
  if (c_id == GRID && c_ac == 1) update_buttons();
  return 0;
}

// The copy is rebuilt on each call, so an earlier one is released first. Cloning gives it the
// right size and count, then each record is overwritten from the untouched tabs: rows holding 2,
// 0, 1 give the old tabs 2, 0 and 1.
int tab_order_page::validate() {
  if (ordered.pointer || ordered.handle) mem::release(&ordered);
  int result = mem::clone(&control->tabs, &ordered);
  if (result < 0) return result;
  auto* out = static_cast<tab_entry_s*>(ordered.pointer);
  int rows = dc_ctrl::get_row_count(hw_page, GRID);
  for (int row = 0; row < rows && row < control->count(); row++) {
    tab_entry_s* from = control->tab(tab_of_row(hw_page, row));
    if (from) out[row] = *from;
  }
  return 0;
}

// ---- The reordering ----

int tab_rack::set_tab_order(const tab_order_request_s* asked) {
  std::string name = std::string(control_name()) + "::set_tab_order";
  // 1.
  if (count() < 2) {
    mb::ok(frame_module::instance(), TAB_ORDER_ONE_TAB);
    return 0;
  }
  // 2.
  tab_order_request_s request{};
  if (asked) {
    if (xString::is_bad_read_pointer(asked, static_cast<int>(sizeof request))) {
      mb::internal(name.c_str(), 1, -1);
      return ERROR_PARAMETER | 2;
    }
    request = *asked;
  }
  // 3. The container is the parent of the first tab's window.
  HWND container_window = tab(0)->window ? GetParent(tab(0)->window) : nullptr;
  mdi_container* container = mdi_container::lookup(container_window);
  if (!container || frame::get_mdi_class()->find_entry(container_window) < 0) {
    mb::internal(name.c_str(), 2, -1);
    return ERROR_CONDITION;
  }
  // 4. Every tab stands for a view of that container, each for its own.
  std::vector<bool> claimed(MDI_VIEW_SLOTS, false);
  for (int i = 0; i < count(); i++) {
    tab_entry_s* t = tab(i);
    int place = t->window && GetParent(t->window) == container_window ? container->find_view(t->window) : -1;
    if (place < 0 || place >= MDI_VIEW_SLOTS || claimed[place]) {
      mb::ok(frame_module::instance(), TAB_ORDER_NOT_SUPPORTED);
      return 0;
    }
    claimed[place] = true;
    t->view_index = place;
  }
  // 5.
  HWND active_window = tab(active) ? tab(active)->window : nullptr;
  dialog_module::register_window_classes();
  auto* page = new tab_order_page(this, request);
  ::dialog d;
  d.mode = ::dialog::MODAL;
  d.hinstance = frame_module::instance();
  d.pages[0] = page;
  std::snprintf(d.caption, sizeof d.caption, "%s", TAB_ORDER_TITLE);
  int result = d.open();
  if (result < 0) return result;
  // Nothing was copied if validate() didn't run. A count that differs means tabs came or went
  // while the dialog was open, and the copy no longer fits.
  if (!page->ordered.pointer || page->ordered.used != count()) return 0;
  auto* ordered = static_cast<tab_entry_s*>(page->ordered.pointer);
  // 6. The views in the new tab order, into the places the tabs' views
  // held (the first records when tab i stands for view i).
  std::vector<int> places;
  // Views in slots 5, 0 and 2 give the sorted places 0, 2 and 5: the first tab's view goes to 0,
  // the next to 2, the last to 5. Slots used by no tab stay untouched.
  for (int i = 0; i < count(); i++) places.push_back(tab(i)->view_index);
  std::sort(places.begin(), places.end());
  std::vector<mdi_view_s> views(static_cast<size_t>(count()));
  {
    progress shown;
    shown.set_flags(PROGRESS_FLAGS);
    shown.create("Reordering sheets...", 1000, nullptr, nullptr);
    shown.set_message("%s", "Working...");
    for (int i = 0; i < count(); i++) {
      shown.update(100 * i / count());
      // Looked up again by window, and gathered in a separate vector because the commit overwrites
      // the slots they come from. A view that has gone ends the work with both orders unchanged.
      int place = container->find_view(ordered[i].window);
      if (place < 0) {
        shown.destroy();
        mb::internal(name.c_str(), 3, -1);
        return ERROR_CONDITION;
      }
      views[static_cast<size_t>(i)] = container->views[place];
    }
    shown.destroy();
  }
  // 7. The edit manager's entry, before anything changes.
  auto* manager = static_cast<edit_manager*>(frame_module::app()->edit_manager);
  // A missing manager takes the same way out as a missing entry, while the old order still stands.
  int entry = manager ? manager->find_entry(container_window, nullptr) : ERROR_SOFT;
  if (entry < 0) {
    mb::internal(name.c_str(), 4, -1);
    return ERROR_CONDITION;
  }
  // Tabs and views change together.
  for (int i = 0; i < count(); i++) {
    container->views[places[static_cast<size_t>(i)]] = views[static_cast<size_t>(i)];
    *tab(i) = ordered[i];
  }
  // Called after the loop, when the container's views are complete in their new order.
  manager->sync_mdi_container_data(entry);
  // 8.
  for (int i = 0; i < count(); i++)
    if (active_window && tab(i)->window == active_window) active = i;
  // A pinned index would now point at another tab, so the rule is dropped.
  focus_rule = -1;
  layout();
  repaint();
  return 0;
}
