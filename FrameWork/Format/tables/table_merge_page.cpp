// The "Merge Cells" dialog: the direction, how many further cells, and
// whether the span is kept as it is.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tables/table_messages.h"
#include "FrameWork/Format/tables/table_pages.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/ui/dialog.h"

// Lets the user choose direction, count and span handling for a merge, working directly on the
// options the caller passes in, which must outlive the page. Loading and a change of direction
// both refill the count list through show_direction, since its entries depend on the direction.
// The count is read quietly while the direction changes and with messages on validation, so only
// validation can refuse it.
class cell_merge_page : public table_page {
 public:
  cell_merge_page(table_merge_options_s* values, int mode) : table_page("CellMerge01Dlg"), options(values), select_mode(mode) {}

  int load() override {
    set_button_bitmap(201, "CELL_MERGE_LEFT");
    set_button_bitmap(202, "CELL_MERGE_RIGHT");
    if (options->cell_count != -1 && options->cell_count != -2 &&
        (options->cell_count < 1 || options->cell_count > 1024))
      options->cell_count = 1;
    show_direction(options->cell_count);
    bc_set(204, options->no_span_value ? 1 : 0);
    return 1;
  }

  int action() override {
    // Other controls need no answer. For the two direction buttons a half-typed count silently
    // becomes 1, and the new direction is stored at once, before validation.
    if (c_id != 201 && c_id != 202) return 0;
    int count = 1;
    read_count(&count, true);
    options->from_left = c_id == 201 ? 1 : 0;
    show_direction(count);
    return 0;
  }

  int validate() override {
    // Without a window there is nothing to read, and the options stay as they are.
    if (hw_page == nullptr) return 0;
    int count = 1;
    if (const int r = read_count(&count, false); r != 0) {
      ctrl_focus(203);
      return r;
    }
    options->cell_count = count;
    options->no_span_value = bc_get(204) ? 1 : 0;
    return 0;
  }

 private:
  // The direction's list with the count shown.
  void show_direction(int count) {
    bc_set(201, options->from_left ? 1 : 0);
    bc_set(202, options->from_left ? 0 : 1);
    cb_reset(203);
    cb_load_list(module, 203, options->from_left ? table_messages::LIST_MERGE_LEFT : table_messages::LIST_MERGE_RIGHT);
    // The first list entry stands for the whole table and is removed for selection mode 3, so
    // "all" moves from index 1 to 0. A count of -2 is then shown as 1.
    const bool whole_table = select_mode != 3;
    if (!whole_table) cb_delete_string(203, 0);
    if (count == -2 && whole_table)
      cb_select_lb_item(203, 0);
    else if (count == -1)
      cb_select_lb_item(203, whole_table ? 1 : 0);
    else
      cb_set_edit_text(203, count < 1 ? 1 : count);
  }

  // The count typed or chosen: 0, or ERROR_SOFT | 203 after the message
  // (quiet: a bad text gives 1).
  int read_count(int* out, bool quiet) {
    char text[64] = "";
    tc_get(203, text, sizeof text);
    const char* t = text;
    while (*t == ' ') ++t;
    if (*t == 0) return refuse(quiet, table_messages::MERGE_COUNT_REQUIRED, out);
    if (std::strcmp(t, "To Table Beginning") == 0 || std::strcmp(t, "To Table End") == 0) {
      *out = -2;
      return 0;
    }
    if (std::strcmp(t, "All to Right") == 0 || std::strcmp(t, "All to Left") == 0) {
      *out = -1;
      return 0;
    }
    long number = 0;
    const char* p = t;
    // Stopping above 100000 keeps the number from overflowing. "5000" gets the range message,
    // while "1234567" stops with a digit left over and gets the syntax message.
    for (; *p >= '0' && *p <= '9' && number <= 100000; ++p) number = number * 10 + (*p - '0');
    while (*p == ' ') ++p;
    if (p == t || *p != 0) return refuse(quiet, table_messages::MERGE_COUNT_SYNTAX, out);
    if (number < 1 || number > 1024) return refuse(quiet, table_messages::MERGE_COUNT_RANGE, out);
    *out = static_cast<int>(number);
    return 0;
  }

  int refuse(bool quiet, int message, int* out) {
    *out = 1;
    // Quiet counts as success, with the 1 set above as the value.
    if (quiet) return 0;
    mb::ok(format::instance(), message);
    return static_cast<int>(ERROR_SOFT | 203);
  }

  table_merge_options_s* options;
  int select_mode;
};

int table::show_merge_page(table_merge_options_s* options) {
  // Without a window the merge goes on with the options as they stand. The result is 1 or a
  // negative code.
  if (!window_possible()) return 1;
  cell_merge_page page(options, exchange != nullptr ? exchange->select_mode : 0);
  ::dialog sheet;
  sheet.hinstance = format::instance();
  sheet.mode = ::dialog::MODAL;
  sheet.pages[0] = &page;
  const int result = sheet.open();
  // The page is a local object, so the sheet must not keep a pointer to it when it is destroyed.
  sheet.pages[0] = nullptr;
  return result < 0 ? result : 1;
}
