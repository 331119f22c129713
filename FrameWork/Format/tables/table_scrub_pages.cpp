// The "Table to Text" and "Scrub Table Code" dialogs.
#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tables/table_messages.h"
#include "FrameWork/Format/tables/table_pages.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/ui/dialog.h"

namespace {

// The check boxes of the scrub options, in the record's order.
constexpr int scrub_boxes[9] = {202, 203, 204, 205, 206, 210, 207, 208, 209};

}  // namespace

// The mode list; the chosen mode is read back as the dialog closes.
class table_to_text_page : public table_page {
 public:
  explicit table_to_text_page(int* value) : table_page("TableToText01Dlg"), mode(value) {}
  int load() override {
    cb_load_list(module, 201, table_messages::LIST_TO_TEXT_MODES);
    cb_select_lb_item(201, *mode >= 0 && *mode <= 6 ? *mode : 2);
    return 1;
  }
  int validate() override {
    if (hw_page == nullptr) return 0;
    const int chosen = cb_get_lb_current_selection(201);
    if (chosen >= 0 && chosen <= 6) *mode = chosen;
    return 0;
  }

 private:
  int* mode;
};

// The nine options; for selected cells the code layout is fixed (the three
// layout boxes disabled, wrapping shown on).
class scrub_page : public table_page {
 public:
  scrub_page(table_scrub_s* values, const char* status_text, bool for_cells)
      : table_page("ScrubTable01Dlg"), options(values), status(status_text), cells(for_cells) {}
  int load() override {
    tc_set(201, status != nullptr ? status : "");
    const int32_t* fields = &options->remove_blocks;
    for (int i = 0; i < 9; ++i) bc_set(scrub_boxes[i], fields[i] ? 1 : 0);
    if (cells) {
      bc_set(209, 1);
      for (int id : {207, 208, 209}) ctrl_disable(id);
    }
    return 1;
  }
  int validate() override {
    if (hw_page == nullptr) return 0;
    int32_t* fields = &options->remove_blocks;
    for (int i = 0; i < 9; ++i) {
      if (cells && (scrub_boxes[i] == 207 || scrub_boxes[i] == 208 || scrub_boxes[i] == 209)) continue;
      fields[i] = bc_get(scrub_boxes[i]) ? 1 : 0;
    }
    return 0;
  }

 private:
  table_scrub_s* options;
  const char* status;
  bool cells;
};

int table::show_table_to_text_page(int* mode) {
  if (!window_possible()) return 1;
  table_to_text_page page(mode);
  return open_table_page(&page);
}

int table::show_scrub_page(table_scrub_s* options, const char* status, bool cells) {
  if (!window_possible()) return 1;
  scrub_page page(options, status, cells);
  return open_table_page(&page);
}
