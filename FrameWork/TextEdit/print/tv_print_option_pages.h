// The print option pages "Text" and "Code" over the class-wide options of
// printed text and code pages; tv_print offers them to the print dialog.
#pragma once

#include "FrameWork/Support/ui/dialog_page.h"

class tp_options_page : public dialog_page {
 public:
  static constexpr int FACE = 201, SIZE = 202, EDGAR = 203, REVISION_LABEL = 204, REVISION_MODE = 205,
                       TABLE_LABEL = 206, TABLE_SIZE = 207, EJECT = 208, HIDE_TAGS = 209, BREAK_AFTER = 210,
                       BREAK_BEFORE = 211;
  tp_options_page();
  int load() override;
  int action() override;
  // 0, or the control that gets the focus after the message.
  int validate() override;

 private:
  // With the EDGAR tags on, 204 to 209; the page-tag choice only with eject.
  void enable_controls();
};

class cp_options_page : public dialog_page {
 public:
  static constexpr int FACE = 201, SIZE = 202, KEYWORDS = 203, WRAP = 204;
  cp_options_page();
  int load() override;
  int validate() override;
};
