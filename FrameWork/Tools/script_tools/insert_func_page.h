// The function dialog's page: the search box and result grid over the
// function index, and the three grids of categories, sub-categories and
// functions over the lookup sheet.
#pragma once
#include <string>
#include <vector>

#include "FrameWork/Support/ui/custom_control_messages.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "FrameWork/Tools/script_tools/script_tools.h"

// The dialog's switches, read from the settings once a process.
struct insert_func_options_s {
  bool loaded = false;
  bool auto_fill = false, add_parameters = false, display_help = false;
};

class insert_func_page : public dialog_page {
 public:
  insert_func_page(const data_sheet* sheet, const script_function_index* index, std::string help_file,
                   std::string seed);
  ~insert_func_page() override;
  int load() override;
  int action() override;
  int validate() override;

  static insert_func_options_s& options();

  // What Select chose, up to 256 characters.
  std::string output;

 private:
  static void read_options();
  static void write_options();
  bool seed_searched() const;
  void fill_rows(int id, const std::vector<int>& rows, int column);
  void search(bool from_text);
  void enable_grids();
  int chosen_row();
  void show_function(int row);

  const data_sheet* sheet;
  const script_function_index* index;
  std::string help_file, seed;
  bool search_mode = false;
  std::vector<int> category_rows, sub_rows, function_rows, found;
  // Up and Down typed in the search box move the result grid while the
  // page searches.
  edit_companion auto_fill;
};
