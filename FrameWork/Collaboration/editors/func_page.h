// The function selection page ("FunctionSelect01Dlg"): the functions offered
// by category on the left, the chosen ones on the right, moved between them
// by buttons or a double click. The caller writes the starting list (codes
// and "{Group}" words separated by blanks) into `text` and reads the chosen
// codes from it after OK.
#pragma once
#include <cstdint>
#include <vector>

#include "FrameWork/Support/core/work_buffers.h"
#include "FrameWork/Support/ui/dialog_page.h"

class cm_func_page : public dialog_page {
 public:
  static constexpr int ADD = 101, REMOVE = 102, AVAILABLE = 302, SELECTED = 303, CATEGORY = 304;

  cm_func_page();

  int load() override;
  int action() override;
  int validate() override;
  int measure_control() override;
  int draw_control() override;

  // Runs the page in a dialog with the caller's title (the template's when
  // empty); the dialog's result.
  static int run(cm_func_page* page, const char* title);

  text_buffer text;
  std::vector<int32_t> selected_functions;

 private:
  void read_list();
  void fill_available();
  void update_buttons();
  void add_selected(bool close);
  void remove_selected();
  int item_id(int list, int index);
  int item_height(int list);
};
