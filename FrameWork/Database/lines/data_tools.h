// `data_tools`: two editing tools on the lines of a text document, reached
// through an edit exchange: sorting the lines in byte order and removing
// repeated adjacent lines. Each works on the whole document or the lines of
// a linear selection, as one undoable change.
#pragma once
#include <string>
#include <vector>

class edit_data_exchange;
class mapped_data;

class data_tools {
 public:
  static constexpr int MESSAGE_SORT_SELECTION = 1011;
  static constexpr int MESSAGE_SORT_TOO_FEW = 1012;
  static constexpr int MESSAGE_REMOVE_SELECTION = 1021;
  static constexpr int MESSAGE_LINES_REMOVED = 1022;
  static constexpr int MESSAGE_NONE_REMOVED = 1023;

  int setup_sgml_stuff(edit_data_exchange* exchange);
  int sort_text_lines(edit_data_exchange* exchange);
  int remove_duplicate_items(edit_data_exchange* exchange);
  // Byte-wise, as unsigned characters; a missing line counts as empty.
  static int sort_compare_a(const std::string* a, const std::string* b);

 private:
  // The lines the tool works on: [first, end). 0, or ERROR_CANCEL after
  // the message for a selection that is not linear.
  int get_range(int message, int* first, int* end);

  edit_data_exchange* exchange = nullptr;
  mapped_data* document = nullptr;
};
