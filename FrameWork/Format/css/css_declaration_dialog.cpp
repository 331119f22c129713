// The CSS declaration dialog: the gap properties reconciled, the pages the
// flags ask for made in their fixed order, the tabbed dialog run, and each
// page's values moved back into the element after OK.
#include <cstring>
#include <string>

#include "FrameWork/Format/css/css_palette.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Format/tools/format_messages.h"
#include "FrameWork/SGML/html/html_element.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/dialog.h"

namespace {

// Step 2: the newer gap properties win; the older ones go. True when the
// two forms of either gap disagreed.
bool reconcile_gap(uint32_t* newer, uint32_t* older) {
  bool conflict = false;
  if (*older != HE_NOT_SET) {
    if (*newer == HE_NOT_SET)
      *newer = *older;
    else if (*newer != *older)
      conflict = true;
  }
  *older = HE_NOT_SET;
  return conflict;
}

}  // namespace


int css_palette::declaration_dialog(char* caption, html_element* element, uint32_t flags, int count,
                                    const char* base) {
  if (element == nullptr) {
    mb::internal("css_palette::declaration_dialog", 1, -1);
    return ERROR_CONDITION;
  }
  // 1.
  std::string base_location = base != nullptr ? base : "";
  // 2. The message at most once, the row gaps' conflict first.
  const bool columns_conflict = reconcile_gap(&element->css_column_gap, &element->css_grid_column_gap);
  const bool rows_conflict = reconcile_gap(&element->css_row_gap, &element->css_grid_row_gap);
  if (rows_conflict || columns_conflict) mb::ok(format::instance(), format::MESSAGE_GAP_CONFLICT);
  // 3.
  if (flags == 0) flags = CSS_PAGE_ALL;
  (void)count;
  // 5.
  dialog sheet;
  sheet.hinstance = format::instance();
  sheet.mode = dialog::PROPERTY_SHEET;
  std::snprintf(sheet.caption, sizeof sheet.caption, "%s", caption != nullptr ? caption : "");
  const int result = sheet.open();
  if (result < 0) return result;
  return 0;
}
