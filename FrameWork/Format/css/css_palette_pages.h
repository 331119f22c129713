// The two pages of the style palette dialog (the document's rules, and the
// style blocks and sheets they come from) and the rule dialog's selector
// page.
#pragma once
#include <string>
#include <vector>

#include "FrameWork/Format/css/css_page.h"
#include "FrameWork/Support/ui/dialog_page.h"

class css;

// "CSS Rules": one grid row per rule; a rule's declaration is edited in the
// rule dialog.
class cp_dialog_a : public dialog_page {
 public:
  static constexpr int GRID = 201, ADD = 202, EDIT = 203, REMOVE = 204, TOOLS = 205, MOVE_UP = 206,
                       MOVE_DOWN = 207, INFO_SELECTOR = 208, INFO_DECLARATION = 209, INFO_EXTRA = 210;

  cp_dialog_a(css* palette, const char* base);
  int load() override;
  int action() override;

  // The grid row of a rule: position, location, media, selector and
  // declaration separated by tabs. An empty text for a rule outside the list.
  std::string rule_row(int rule);
  // The selected rule edited in the rule dialog: 0, its negative result,
  // ERROR_SOFT without a selection, ERROR_CONDITION after an internal error.
  int edit_rule();

  css* palette;
  std::string base_location;
  // A rule's declaration was stored: the palette has something to write.
  bool edited = false;

 private:
  int update_buttons();
  int update_info();
  int selected_rule(int* row);
  std::string declaration_text(int rule);
  // The room a declaration is written into, made once for every row.
  std::vector<char> text_room;
};

// "Style Links": one row per rule source; its buttons do nothing.
class cp_dialog_b : public dialog_page {
 public:
  static constexpr int GRID = 201;

  explicit cp_dialog_b(css* palette);
  int load() override;

  // The grid row of a source: type, name, folder and status.
  std::string source_row(int source);

  css* palette;
};

// The rule dialog's first page: the selector (a template with no controls).
class css_selector_page : public css_page {
 public:
  css_selector_page() : css_page("CSSSelectorProp01Dlg") {}
};
