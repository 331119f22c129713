// The CSS declaration dialog: the gap properties reconciled, the pages the
// flags ask for made in their fixed order, the tabbed dialog run, and each
// page's values moved back into the element after OK.
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Format/css/css_pages.h"
#include "FrameWork/Format/css/css_palette.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Format/tools/format_messages.h"
#include "FrameWork/SGML/html/html_element.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/ui/dialog.h"

namespace {

// Step 2: the newer gap properties win; the older ones go. True when the
// two forms of either gap disagreed.
bool reconcile_gap(uint32_t* newer, uint32_t* older) {
  // An older value alone moves to the newer property; equal values merge silently. With 10px in
  // the newer and 20px in the older, 10px stays and the result is true. In every case the older
  // one ends as HE_NOT_SET, so a second call finds nothing to do.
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

void css_palette::reconcile_gaps(html_element* element) {
  // The message at most once.
  const bool columns_conflict = reconcile_gap(&element->css_column_gap, &element->css_grid_column_gap);
  // Both gaps are reconciled before the results are combined. Calling the function inside the
  // condition would skip the second gap once the first had a conflict, leaving its older property
  // set.
  const bool rows_conflict = reconcile_gap(&element->css_row_gap, &element->css_grid_row_gap);
  if (rows_conflict || columns_conflict) mb::ok(format::instance(), format::MESSAGE_GAP_CONFLICT);
}

// Runs the dialog on an element the caller owns. The gaps are reconciled in it before the dialog
// opens, so that change remains even when the dialog is cancelled; the pages' values are written
// only after success.
int css_palette::declaration_dialog(char* caption, html_element* element, uint32_t flags, int count, const char* base) {
  if (element == nullptr) {
    mb::internal("css_palette::declaration_dialog", 1, -1);
    return ERROR_CONDITION;
  }
  // 1.
  std::string base_location = base != nullptr ? base : "";
  // The document's location stands in for a missing base. If that fails too the base stays empty,
  // and the background page then shows its image without browsing or preview.
  if (base_location.empty() && document != nullptr) {
    std::vector<char> qualified(4096);
    int qualify_flags = 0;
    if (file::qualify_url(document, "", qualified.data(), &qualify_flags) >= 0) base_location = qualified.data();
  }
  // 2.
  reconcile_gaps(element);
  // 3.
  if (flags == 0) flags = CSS_PAGE_ALL;
  // 4. The pages in their fixed order, each told the element count.
  dialog sheet;
  int made = 0;
  bool failed = false;
  // Each page goes through here: a failed creation is noted and reported once all pages have been
  // tried, and the others get the element count and a place in the sheet.
  auto add = [&](css_page* page) {
    if (page == nullptr) {
      failed = true;
      return page;
    }
    page->element_count = count;
    if (made < dialog::MAX_PAGES) sheet.pages[made++] = page;
    return page;
  };
  css_font_page* font = nullptr;
  css_spacing_page* spacing = nullptr;
  css_format_page* format_page = nullptr;
  css_border_page* border = nullptr;
  css_backgnd_page* background = nullptr;
  css_flex_page* flex = nullptr;
  css_grid_box_page* grid_box = nullptr;
  css_grid_item_page* grid_item = nullptr;
  css_box_page* box = nullptr;
  css_position_page* position = nullptr;
  css_us_page* unsupported = nullptr;
  css_sec_page* sec = nullptr;
  css_element_page* element_page = nullptr;
  // The order of these blocks is the order of the tabs. Each pointer stays null when its page is
  // not asked for, which the loop that writes the values back relies on.
  if (flags & CSS_PAGE_FONT) font = static_cast<css_font_page*>(add(css_font_page::create_page(element)));
  if (flags & CSS_PAGE_SPACING) spacing = static_cast<css_spacing_page*>(add(css_spacing_page::create_page(element)));
  if (flags & CSS_PAGE_FORMAT)
    format_page = static_cast<css_format_page*>(add(css_format_page::create_page(element, 0)));
  else if (flags & CSS_PAGE_PAGE_BREAKS)
    format_page = static_cast<css_format_page*>(add(css_format_page::create_page(element, 2)));
  if (flags & CSS_PAGE_BORDER) {
    border = static_cast<css_border_page*>(add(css_border_page::create_page(element)));
    // Set on the finished page, in time for its load(), which hides three of the presets without
    // it.
    if (border != nullptr) border->flags |= css_border_page::ALL_PRESETS;
  }
  if (flags & CSS_PAGE_BACKGROUND)
    background = static_cast<css_backgnd_page*>(add(css_backgnd_page::create_page(element, base_location.c_str())));
  if (flags & CSS_PAGE_FLEX) flex = static_cast<css_flex_page*>(add(css_flex_page::create_page(element)));
  if (flags & CSS_PAGE_GRID_BOX)
    grid_box = static_cast<css_grid_box_page*>(add(css_grid_box_page::create_page(element)));
  if (flags & CSS_PAGE_GRID_ITEM)
    grid_item = static_cast<css_grid_item_page*>(add(css_grid_item_page::create_page(element)));
  if (flags & CSS_PAGE_BOX) box = static_cast<css_box_page*>(add(css_box_page::create_page(element)));
  if (flags & CSS_PAGE_POSITION)
    position = static_cast<css_position_page*>(add(css_position_page::create_page(element)));
  // This page also appears without its flag when the element holds something it has to show.
  if ((flags & CSS_PAGE_UNSUPPORTED) || css_us_page::check_page(element))
    unsupported = static_cast<css_us_page*>(add(css_us_page::create_page(element)));
  // With the plain flag the page is made only if the element passes the check, and the second flag
  // then selects the explained form. If the check fails, the second flag still brings the page up
  // by itself.
  if ((flags & CSS_PAGE_SEC) && css_sec_page::check_page(element))
    sec = static_cast<css_sec_page*>(add(css_sec_page::create_page(element, (flags & CSS_PAGE_SEC_EXPLAINED) ? 1 : 0)));
  else if (flags & CSS_PAGE_SEC_EXPLAINED)
    sec = static_cast<css_sec_page*>(add(css_sec_page::create_page(element, 1)));
  if (flags & CSS_PAGE_ELEMENT)
    element_page = static_cast<css_element_page*>(add(css_element_page::create_page(element)));
  if (failed) return ERROR_CONDITION;
  char title[256];
  // The prefix appears only when the explained page is the sole one asked for; the test is for
  // equality, not for the bit.
  std::snprintf(title, sizeof title, "%s%s", flags == CSS_PAGE_SEC_EXPLAINED ? "SEC Specific " : "",
                caption != nullptr ? caption : "");
  // The title is built in its own buffer first, since caption is also its source. A caller passing
  // this flag alone must supply a caption buffer of at least 256 bytes.
  if (caption != nullptr && flags == CSS_PAGE_SEC_EXPLAINED) std::snprintf(caption, 256, "%s", title);
  last_page_count = made;
  // 5. The dialog frees its pages when it goes, after the values moved back.
  sheet.hinstance = format::instance();
  sheet.mode = dialog::PROPERTY_SHEET;
  sheet.page_count = made;
  std::snprintf(sheet.caption, sizeof sheet.caption, "%s", title);
  // The order of writing back differs from the order of the tabs. Where two pages write the same
  // member the later one here wins, so moving an entry can change the result.
  css_page* const made_pages[] = {element_page, font, spacing, format_page, border,   background, grid_box,
                                  box,          sec,  flex,    grid_item,   position, unsupported};
  const int result = sheet.open();
  // Any negative result, cancelling included, leaves before the pages write anything.
  if (result < 0) return result;
  // 6.
  for (css_page* page : made_pages)
    if (page != nullptr) page->page_to_element_data(element);
  return 0;
}
