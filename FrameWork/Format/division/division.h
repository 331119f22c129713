// `division`: the element editing tool that wraps blocks in a new DIV,
// edits the division or divisions at the caret or in a selection, and
// removes an enclosing division with or without its content; with its
// selection page for nested divisions and its division page.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "FrameWork/Format/tools/element_tool.h"
#include "FrameWork/Support/ui/dialog_page.h"

class html_div;
struct cfs_stack_s;
struct edit_area_s;
struct edx_select_s;

// One division found: its start tag's area and, for the divisions around a
// point, its ID, background colour and tag text.
struct div_stack_entry_s {
  int32_t start_x, start_y, end_x, end_y;
  char id[32];
  char color[64];
  char tag[512];
};

// The blocks around one point, innermost first; a token 0 ends the list.
struct div_block_entry_s {
  int32_t start_x, start_y, end_x, end_y;
  uint32_t token;
};
struct div_block_s {
  static constexpr int LIMIT = 30;
  div_block_entry_s entries[LIMIT + 1];
};

class division : public element_tool {
 public:
  division();
  ~division() override;

  int insert(edit_data_exchange* given);
  int properties(edit_data_exchange* given);
  int remove(edit_data_exchange* given);
  // The end tag of the division whose start tag begins `area`, written
  // into `area`: 0, or ERROR_SYNTAX when there is none.
  int find_closing_div(edit_area_s* area);

  // The divisions around a point (outermost first) and the divisions of a
  // selection: kept for the command.
  std::vector<div_stack_entry_s> stack;
  std::vector<div_stack_entry_s> regions;
  std::unique_ptr<html_div> div;

  // Private in spirit; open to the tests.
  int insert_load_block_array(const cfs_stack_s* entries, int depth, div_block_s* blocks);
  int get_div_stack(int x, int y);
  // The chosen index, or the cancel; with `delete_content` the removal
  // form, its check box stored there.
  int get_stack_query(int* delete_content);
  // DIV start tags of the range into `regions`, folded into `div`: how many
  // had HTML or CSS errors, or a passed-on error.
  int append_linear_region(const edx_select_s* range);
  int div_dialog(html_div* element, int divisions, const char* caption);

 protected:
  void fill_record(void*) override {}

 private:
  int blocks_at(int x, int y, div_block_s* blocks);
  // The values the parameter text gives (no dialog).
  int parameters_to_div(html_div* element);
};

// The choice among nested divisions.
class div_stack_page : public dialog_page {
 public:
  div_stack_page(edit_data_exchange* exchange, const std::vector<div_stack_entry_s>& records, division* tool,
                 bool removal);
  int load() override;
  int action() override;
  int validate() override;
  edit_data_exchange* exchange;
  std::vector<div_stack_entry_s> records;
  division* tool;
  int chosen = -1;
  int delete_content = 0;
};

// The division page: class, ID, title, width, height, overflow and ALIGN.
class div_props_page : public dialog_page {
 public:
  div_props_page();
  int load() override;
  int validate() override;
  char css_class[128] = "";
  char id[2048] = "";
  char title[1024] = "";
  uint32_t width = 0xFFFFFFFFu, height = 0xFFFFFFFFu, overflow = 0xFFFFFFFFu, align = 0xFFFFFFFFu;
  int divisions = 1;
};
