// The find dialogs' page: "Find Text" and, marked by its replace-form flag,
// "Find and Replace Text".
#pragma once
#include <cstdint>
#include <string>

#include "FrameWork/Support/ui/dialog_page.h"
#include "FrameWork/TextEdit/commands/tv_find.h"

class find_text_page : public dialog_page {
 public:
  static constexpr int SEARCH = 201, REPLACEMENT = 221, MATCH_CASE = 202, WHOLE_WORD = 203, SPACE_FOLDING = 204,
                       FROM_TOP = 206, FROM_CARET = 207, SELECTED_AREA = 208, FIND_NEXT = 209, MARK_ALL = 210,
                       REPLACE_FIND = 222, REPLACE = 223, REPLACE_ALL = 224;
  // Page flags: From Top clicked while open; a match is selected and
  // Replace may act; the replace form.
  static constexpr uint32_t FROM_TOP_CLICKED = 0x1, MATCH_SELECTED = 0x100000, REPLACE_FORM = 0x80000000u;

  find_text_page(text_view* view, find_state* state, bool replace, std::string proposal);
  int load() override;
  int action() override;
  // The search text (and the replacement) into the state and histories;
  // 0, or the id of the control to focus after its message.
  int validate() override;

  text_view* view;
  find_state* state;
  std::string proposed;
  uint32_t page_flags = 0;

 private:
  void enable_controls();
  int find_pressed();
  int read_to_history(int id, find_history* history, std::string* out, bool empty_allowed);
};
