// The option pages of AutoFormat Text Table: "AutoFormatTable01Dlg" edits a
// working copy of the table options; the two DaruZovu pages show their
// controls and change nothing.
#pragma once
#include "FrameWork/Format/reformat/reformat_table.h"
#include "FrameWork/Support/ui/dialog_page.h"

class rt_tab_page : public dialog_page {
 public:
  enum : int {
    ID_TYPE = 201,
    ID_CONDITION = 202,
    ID_INDENT = 203,
    ID_WIDTH = 204,
    ID_ALIGNMENT = 205,
    ID_SPACING = 206,
    ID_EQUALIZE = 303,
    ID_ALIGN_DOLLARS = 304,
    ID_LEADER_FILL = 305,
    ID_STUB_INDENTING = 306,
    ID_EM_DASHES = 307,
    ID_INDENT_EM_DASHES = 308,
    ID_ALIGN_HEADINGS = 309,
    ID_ROW_SPACING = 310,
  };
  // The answers of validate that keep the page open on a control.
  static constexpr int REFUSED_WIDTH = static_cast<int>(0x800000CCu);
  static constexpr int REFUSED_CENTER_INDENT = static_cast<int>(0x800000CDu);

  explicit rt_tab_page(rt_table_ops_s* options) : options(options) {}
  int load() override;
  int validate() override;

 private:
  rt_table_ops_s* options;
};

// The DaruZovu pages: the template is shown, no value is loaded or stored.
class rt_tab_html_page : public dialog_page {
 public:
  int load() override { return 1; }
  int validate() override { return 0; }
};
