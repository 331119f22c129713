// The six-page "Table Properties" dialog over the model and the mapped
// table: Layout, Spacing, Border, Background, Rows and Columns. Without a
// window system the loaded values are taken as they are, as a person
// pressing OK at once would.
#include <cstdio>
#include <memory>

#include "FrameWork/Format/css/css_pages.h"
#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tables/table_pages.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Platform/win/backend.h"

bool table::window_possible() { return win::display_named(); }

// The folder background images are picked in and written relative to: the
// document's BASE element, its path or its file's folder. (Qualified as a
// plain text, the file name itself would be taken for a folder.)
std::string table::image_base() {
  char base[4096] = "";
  int flags = 0;
  if (document == nullptr || file::qualify_url(document, "", base, &flags) < 0) base[0] = 0;
  return base;
}

HWND table::edit_window() const { return exchange != nullptr ? exchange->window : nullptr; }

int table::show_table_properties(table_properties_s* model) {
  if (!window_possible()) return 1;
  const std::string base = image_base();
  auto layout = std::make_unique<tp_page_01a>(this, &map, model);
  layout->base = base;
  auto spacing = std::make_unique<tp_page_01d>(model);
  std::unique_ptr<css_border_page> border(css_border_page::create_page(&map.table_props));
  std::unique_ptr<css_backgnd_page> background(css_backgnd_page::create_page(&map.table_props, base.c_str()));
  auto rows = std::make_unique<tp_page_01b>(this, &map, model);
  rows->edit_window = edit_window();
  rows->base = base;
  auto columns = std::make_unique<tp_page_01c>(this, &map, model);
  columns->edit_window = edit_window();
  if (!border || !background) return ERROR_CONDITION;
  dialog sheet;
  sheet.hinstance = format::instance();
  sheet.mode = dialog::MODAL;
  std::snprintf(sheet.caption, sizeof sheet.caption, "%s", "Table Properties");
  dialog_page* pages[6] = {layout.get(), spacing.get(), border.get(), background.get(), rows.get(), columns.get()};
  for (int i = 0; i < 6; ++i) sheet.pages[i] = pages[i];
  const int opened = sheet.open();
  // The pages are this command's, read below and freed with it.
  for (int i = 0; i < 6; ++i) sheet.pages[i] = nullptr;
  table_pages::send_select(edit_window(), {});
  if (opened < 0) return opened;
  border->page_to_element_data(&map.table_props);
  background->page_to_element_data(&map.table_props);
  return 1;
}
