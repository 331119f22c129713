// Small helpers for the sheet tests: a filled sheet and a notice recorder.
#pragma once
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FrameWork/Support/documents/data_sheet.h"

namespace ds_test {

// A temporary file name of this run alone: several checkouts run these
// tests at once on one machine.
inline std::string temp_path(const char* name) {
  static const std::string prefix = ::testing::TempDir() + "ds_" + std::to_string(std::random_device{}()) + "_";
  return prefix + name;
}

// A sheet of `rows` x `columns` whose cells hold "r<row>c<column>".
inline void fill(data_sheet& sheet, int columns, int rows) {
  sheet.initialize_sheet();
  sheet.set_sheet_size(columns, rows, 0);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      sheet.set_cell_text(r, c, ("r" + std::to_string(r) + "c" + std::to_string(c)).c_str());
}

inline std::string text(const data_sheet& sheet, int row, int column) {
  const char* t = sheet.get_cell_text(row, column);
  return t != nullptr ? t : "(null)";
}

// Every cell's text, row by row, "|" between cells and "/" between rows.
inline std::string snapshot(const data_sheet& sheet) {
  std::string s;
  for (int r = 0; r < sheet.row_count; ++r) {
    for (int c = 0; c < sheet.column_count; ++c) {
      if (c) s += "|";
      s += text(sheet, r, c);
    }
    s += "/";
  }
  return s;
}

struct notice_seen {
  uint32_t kind;
  int row, column, first, end, count;
  std::string old_text, new_text;
};

inline std::vector<notice_seen>& notices() {
  static std::vector<notice_seen> seen;
  return seen;
}

inline int record_notice(ds_notify_s* n) {
  notice_seen s{n->kind, n->row, n->column, n->first, n->end, n->count, "", ""};
  if (n->old_record != nullptr && n->old_record->text != nullptr) s.old_text = n->old_record->text;
  if (n->kind == DS_NOTIFY_REPLACED && n->new_record != nullptr && n->new_record->text != nullptr)
    s.new_text = n->new_record->text;
  notices().push_back(s);
  return 0;
}

}  // namespace ds_test
