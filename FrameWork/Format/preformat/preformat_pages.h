// The dialog pages of the preformatted text tools, for the dialogs of
// preformat_dialogs.cpp and their tests.
#pragma once
#include <cstdint>

#include "FrameWork/Format/preformat/preformat.h"
#include "FrameWork/Support/ui/dialog_page.h"

// The text properties with the reflow style editor ("PreformatProps01Dlg").
class text_props_page : public dialog_page {
 public:
  explicit text_props_page(const p_format_prop_s& given);
  int load() override;
  int action() override;
  int validate() override;

  p_format_prop_s record;
  int style_index = -1;

 private:
  int read_general();
  int read_style(int index);
  void show_style(int index);
  void fill_list();
};

// The fill string and its two flags ("FillProps01Dlg").
class fill_props_page : public dialog_page {
 public:
  explicit fill_props_page(const p_format_prop_s& given);
  int load() override;
  int validate() override;

  p_format_prop_s record;
};

// The rule type ("InsertLine01Dlg"); the types needing a template are off
// for a blank caret line.
class insert_line_page : public dialog_page {
 public:
  explicit insert_line_page(bool blank_template);
  int load() override;
  int action() override;
  int validate() override;

  bool blank_template;
  int chosen = 0;

 private:
  void show_sample();
};

// The remove options ("RemoveLines01Dlg").
class remove_lines_page : public dialog_page {
 public:
  remove_lines_page();
  int load() override;
  int validate() override;

  pf_remove_options_s chosen{};
};
