// The "Convert Tabs to Spaces" dialog.
#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tables/table_messages.h"
#include "FrameWork/Format/tables/table_pages.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/ui/dialog.h"

// The mode list; the chosen mode is read back as the dialog closes.
class tabs_to_spaces_page : public table_page {
 public:
  // Keeps the caller's pointer, so the integer has to outlive the page.
  explicit tabs_to_spaces_page(int* value) : table_page("TabsToSpaces01Dlg"), mode(value) {}
  int load() override {
    cb_load_list(module, 201, table_messages::LIST_TABS_TO_SPACES);
    cb_select_lb_item(201, *mode >= 0 && *mode <= 2 ? *mode : 0);
    return 1;
  }
  // The caller's mode keeps its value when the page was never shown or the list has no valid
  // selection.
  int validate() override {
    if (hw_page == nullptr) return 0;
    const int chosen = cb_get_lb_current_selection(201);
    if (chosen >= 0 && chosen <= 2) *mode = chosen;
    return 0;
  }

 private:
  int* mode;
};

int table::show_tabs_to_spaces_page(int* mode) {
  // With no window possible the mode stands as given and the call counts as a success.
  if (!window_possible()) return 1;
  tabs_to_spaces_page page(mode);
  ::dialog sheet;
  sheet.hinstance = format::instance();
  sheet.mode = ::dialog::MODAL;
  sheet.pages[0] = &page;
  const int result = sheet.open();
  // The page is a local of this function, so the sheet lets go of it before returning.
  sheet.pages[0] = nullptr;
  return result < 0 ? result : 1;
}
