// A table map over a small document held in memory, and helpers that find
// positions in it and list the map's cells.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/structure/html_table_map.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "Platform/user_interface.h"

struct text_position {
  int x, y;
};

// The column and line of the n-th occurrence of `needle` in `text`
// (lines end at "\n").
inline text_position find_in(const std::string& text, const char* needle, int n = 0) {
  size_t at = std::string::npos, from = 0;
  for (int i = 0; i <= n; ++i) {
    at = text.find(needle, from);
    if (at == std::string::npos) return {-1, -1};
    from = at + 1;
  }
  int line = 0;
  size_t line_start = 0;
  for (size_t i = 0; i < at; ++i)
    if (text[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  return {static_cast<int>(at - line_start), line};
}

inline std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return s;
}

struct mapped_cell {
  int x, y, c_s, r_s;
  bool operator==(const mapped_cell& o) const { return x == o.x && y == o.y && c_s == o.c_s && r_s == o.r_s; }
};

inline std::ostream& operator<<(std::ostream& os, const mapped_cell& c) {
  return os << "{" << c.x << "," << c.y << "," << c.c_s << "," << c.r_s << "}";
}

class TableMapTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::ui_set_quiet(true); }

  // Loads the text and maps the table whose "<table" comes first (or the
  // n-th one); the map_table result.
  int map(const std::string& html, int flags = 0, int n = 0) {
    source = html;
    uint64_t f = MD_MAP_KEEP_TABS;
    EXPECT_EQ(document.map_string(html.c_str(), &f, nullptr), 0);
    EXPECT_EQ(table.set_mapped_data(&document), 0);
    text_position at = find_in(html, "<table", n);
    if (at.x < 0) at = find_in(html, "<TABLE", n);
    return table.map_table(at.x, at.y, flags);
  }
  // The cell start entries as grid blocks.
  std::vector<mapped_cell> cells() {
    std::vector<mapped_cell> out;
    for (int i = 0; i < table.entry_count(); ++i) {
      const map_entry_s* e = table.entry(i);
      if ((e->flags & (ME_TYPE_MASK | ME_TYPE_CLOSE_FLAG)) == ME_TYPE_CELL)
        out.push_back({e->x, e->y, e->cell.c_s, e->cell.r_s});
    }
    return out;
  }
  // The n-th entry of a kind (cell starts with ME_TYPE_CELL, rows ME_TYPE_ROW ...).
  map_entry_s* nth(uint32_t kind, int n) {
    for (int i = 0; i < table.entry_count(); ++i) {
      map_entry_s* e = table.entry(i);
      if ((e->flags & (ME_TYPE_MASK | ME_TYPE_CLOSE_FLAG)) == kind && n-- == 0) return e;
    }
    return nullptr;
  }
  int index_of(const map_entry_s* e) { return static_cast<int>(e - table.entry(0)); }

  std::string source;
  mapped_data document;
  html_table_map table;
};
