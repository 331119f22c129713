// Inside the table map: a cell's plain text built item by item, so that the
// text walk and the profile walk can share one pass over a cell's content
// (each tag, with its inline style, is then parsed once).
#pragma once
#include <cstdint>

class html_table_map;

class cell_text_reader {
 public:
  // `options`: the MAP_GCCT_OPT_ reading options.
  cell_text_reader(html_table_map& map, char* out, int size, uint32_t options = 0);
  // Takes the item the map's parse cursor has just read.
  void take(const char* item);
  // What the text walk answers once the cursor's last result is `rc`: the
  // text's length or an error; `flags` takes the content summary.
  int finish(int rc, uint32_t* flags) const;
  bool failed() const { return error_ != 0; }

 private:
  int append(const char* text, int length);
  html_table_map& map_;
  char* out_;
  int limit_;
  int used_ = 0, words_ = 0;
  bool pending_ = false, written_ = false;
  uint32_t found_ = 0;
  uint32_t options_ = 0;
  int error_ = 0;  // the first overflow; later items are not taken
};
