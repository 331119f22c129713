// Polish Table run on every table of a document, one after another, with
// "NoQuery". Shared by the pandas peer and the benchmark.
#pragma once
#include <strings.h>

#include <cstdio>
#include <string>
#include <vector>

#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace polish_peer {

struct position {
  int x, y;
};

// Just inside every "<table" start tag, in document order.
inline std::vector<position> tables_of(mapped_data& document) {
  std::vector<position> out;
  std::vector<char> line(static_cast<size_t>(document.max_line_length) + 16);
  for (int y = 0; y < document.get_total_lines(); ++y) {
    int length = 0;
    document.read_line(y, line.data(), &length);
    for (int x = 0; x + 6 <= length; ++x)
      if (line[static_cast<size_t>(x)] == '<' && strncasecmp(line.data() + x + 1, "table", 5) == 0 &&
          (x + 6 == length || line[static_cast<size_t>(x) + 6] == ' ' || line[static_cast<size_t>(x) + 6] == '>'))
        out.push_back({x + 2, y});
  }
  return out;
}

// The results of the runs, one per table, in document order. The tables
// are polished from the last one back, so that a rebuilt table never moves
// one still to come (a nested table, starting after its outer one, is
// polished first).
inline std::vector<int> polish_every_table(mapped_data& document, edit_data_exchange& exchange) {
  static std::string parameters;
  parameters = "NoQuery: true";
  format::app()->c_function_params = parameters.data();
  const std::vector<position> tables = tables_of(document);
  std::vector<int> results(tables.size(), 0);
  for (size_t t = tables.size(); t-- > 0;) {
    exchange.select_mode = 0;
    exchange.select_count = 0;
    exchange.caret_column = exchange.edit_column = tables[t].x;
    exchange.caret_line = exchange.edit_line = tables[t].y;
    table tool;
    results[t] = tool.polish_table(&exchange);
  }
  return results;
}

}  // namespace polish_peer
