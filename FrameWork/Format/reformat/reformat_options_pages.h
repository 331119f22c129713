// The option pages of the reformatting engine: "AutoFormat01Dlg" edits the
// text part of a working copy of the options; the three DaruZovu HTML pages
// show their placeholder templates and change nothing.
#pragma once
#include "FrameWork/Format/reformat/reformat.h"
#include "FrameWork/Support/ui/dialog_page.h"

class rt_options_text : public dialog_page {
 public:
  enum : int {
    ID_SCOPE = 201,
    ID_EDGAR_TAGS = 202,
    ID_CHARACTER_SET = 203,
    ID_QUOTES = 204,
    ID_WHITE_TEXT = 205,
    ID_FILL_BLANKS = 206,
    ID_THRESHOLD_LABEL = 207,
    ID_THRESHOLD = 208,
    ID_CAPITALS = 209,
    ID_BOLD = 210,
    ID_ITALIC = 211,
    ID_UNDERLINE = 212,
    ID_REFLOW = 213,
    ID_RIGHT_MARGIN = 214,
    ID_FULL_JUSTIFY = 215,
    ID_SINGLE_LINE = 216,
    ID_INDENT_MODE = 217,
  };
  // The stored form of the underline choice.
  static constexpr uint32_t UNDERLINE_STORED = 0xD4;

  rt_options_text(rt_options_s* options, int no_selection) : options(options), no_selection(no_selection) {}
  int load() override;
  int action() override;
  int validate() override;

 private:
  void follow_check_boxes();
  rt_options_s* options;
  int no_selection;
};

// The placeholder pages share their behaviour: the template is shown, no
// value is loaded or stored.
class rt_options_html_page : public dialog_page {
 public:
  rt_options_html_page(rt_options_s* options, int no_selection) : options(options), no_selection(no_selection) {}
  int load() override { return 1; }
  int action() override { return 0; }
  int validate() override { return 0; }

 protected:
  rt_options_s* options;
  int no_selection;
};

class rt_options_html_a : public rt_options_html_page {
 public:
  using rt_options_html_page::rt_options_html_page;
};
class rt_options_html_b : public rt_options_html_page {
 public:
  using rt_options_html_page::rt_options_html_page;
};
class rt_options_html_c : public rt_options_html_page {
 public:
  using rt_options_html_page::rt_options_html_page;
};
