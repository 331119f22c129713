// Column records of the table map: the column key (records by span, then
// position) and the look-up of a record by its position and span.
#include <algorithm>
#include <new>

#include "FrameWork/SGML/structure/html_table_map.h"
#include "FrameWork/Support/core/result_codes.h"

int html_table_map::create_column_key() {
  try {
    column_key.resize(columns.size());
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  for (size_t i = 0; i < columns.size(); ++i) column_key[i] = static_cast<int>(i);
  std::stable_sort(column_key.begin(), column_key.end(), [this](int a, int b) {
    const table_cell_s& x = columns[static_cast<size_t>(a)];
    const table_cell_s& y = columns[static_cast<size_t>(b)];
    if (x.c_s != y.c_s) return x.c_s < y.c_s;
    return x.c_p < y.c_p;
  });
  return 0;
}

int html_table_map::find_discrete_column(int position, int span) {
  for (int i = 0; i < column_count(); ++i)
    if (columns[static_cast<size_t>(i)].c_p == position && columns[static_cast<size_t>(i)].c_s == span) return i;
  return ERROR_EOD;
}
