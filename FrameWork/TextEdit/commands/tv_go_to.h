// The Go To Position dialog page of the text view and the number form its
// fields take: "0x" and hexadecimal digits counting from 0, or decimal
// digits counting from 1.
#pragma once
#include "FrameWork/Support/ui/dialog_page.h"

class text_view;

// 0 with the value and its form, or ERROR_SOFT for no number.
int go_to_read_number(const char* text, int* value, bool* hexadecimal);

// The dialogs and menus of the find and go-to commands, registered once.
int tv_register_find_resources();

class go_to_position_page : public dialog_page {
 public:
  static constexpr int LINE_NUMBER = 201, LINE_POSITION = 202;

  explicit go_to_position_page(text_view* view);
  int load() override;
  int validate() override;

  text_view* view;
  // After validation: the 0-based line and column.
  int line = 0, column = 0;

 private:
  // A field against 1 to count in its decimal form; 0 with the 0-based value.
  int read_field(int id, const char* name, int count, int* out);
};
