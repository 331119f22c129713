// What the preformatted text tools' fuzz targets share: a document of the
// input's lines with undo, its exchange with a caret or a selection chosen
// by control bytes, and the document's lines read back.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace preformat_fuzz {

using text_lines = std::vector<std::string>;

inline text_lines split_lines(const uint8_t* data, size_t size) {
  text_lines lines(1);
  for (size_t i = 0; i < size; ++i) {
    // A document breaks its lines at CR and LF: none holds one.
    if (data[i] == '\n' || data[i] == '\r')
      lines.emplace_back();
    else
      lines.back().push_back(data[i] == 0 ? ' ' : static_cast<char>(data[i]));
  }
  return lines;
}

struct document {
  explicit document(const text_lines& text) {
    platform::ui_set_quiet(true);
    file.map_new(MD_MAP_SILENT | MD_MAP_UNDO, 0, 0);
    for (size_t i = 0; i < text.size(); ++i) file.insert_line(static_cast<int>(i), text[i].c_str());
    exchange.setup_from_mapped_data(&file);
    exchange.select_mode = 0;
    exchange.select_count = 0;
    exchange.selection = &exchange.inline_entry;
  }
  ~document() { file.map_close(); }
  void caret(int column, int line) {
    exchange.caret_column = exchange.edit_column = column;
    exchange.caret_line = exchange.edit_line = line;
  }
  void select(int start_column, int start_line, int end_column, int end_line, int mode) {
    caret(end_column, end_line);
    exchange.inline_entry = {start_line, start_column, end_line, end_column, 0};
    exchange.selection = &exchange.inline_entry;
    exchange.select_count = 1;
    exchange.select_mode = mode;
  }
  text_lines all() {
    text_lines out;
    std::vector<char> buffer(static_cast<size_t>(file.max_line_length) + 16);
    for (int i = 0; i < file.get_total_lines(); ++i) {
      int length = 0;
      if (file.read_line(i, buffer.data(), &length) < 0) length = 0;
      out.emplace_back(buffer.data(), static_cast<size_t>(length));
    }
    return out;
  }
  mapped_data file;
  edit_data_exchange exchange;
};

// The lines before `first` and after the last `tail` lines are the same.
inline bool same_outside(const text_lines& before, const text_lines& after, size_t first, size_t tail) {
  if (before.size() < first + tail || after.size() < first + tail) return false;
  for (size_t i = 0; i < first; ++i)
    if (before[i] != after[i]) return false;
  for (size_t i = 1; i <= tail; ++i)
    if (before[before.size() - i] != after[after.size() - i]) return false;
  return true;
}

}  // namespace preformat_fuzz
