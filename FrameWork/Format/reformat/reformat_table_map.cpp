// Cutting a plain-text table into cells: each line's classified words are
// taken from the right until the stub begins, the cells are numbered into
// columns row by row and their texts read and measured. Also the small
// character helpers of the table and the line maps.
#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <string>

#include "FrameWork/Format/reformat/reformat.h"
#include "FrameWork/Format/reformat/reformat_table.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_classify.h"

namespace {

constexpr unsigned char EM_DASH = 0x97;
constexpr unsigned char EN_DASH = 0x96;
constexpr unsigned char ELLIPSIS = 0x85;

uint32_t word_class(uint32_t type) { return type & WT_TYPE_ITEM_MASK; }
bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_word_or_serial(uint32_t type) {
  return word_class(type) == WT_TYPE_WORD || word_class(type) == WT_TYPE_NUMBER_SERIAL;
}

// Words the classifier leaves without a class although they are line
// items: one or two dashes (the empty cell of an amount column), and rules
// of four or more "*" or "#".
bool is_unclassed_line_item(const char* text, const rt_word_s& word) {
  const int width = word.end - word.start;
  if (width < 1) return false;
  const unsigned char first = static_cast<unsigned char>(text[word.start]);
  const bool dashes = width <= 2 && (first == '-' || first == EM_DASH || first == EN_DASH);
  const bool stars = width >= 4 && (first == '*' || first == '#');
  if (!dashes && !stars) return false;
  for (int i = word.start; i < word.end; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (dashes ? (c != '-' && c != EM_DASH && c != EN_DASH) : c != first) return false;
  }
  return true;
}

// The leader of a text cell in a table with leaders: the cell ended at a
// leader, or its text ends in two or more dots. A single full stop is the
// text's own ("Inc.").
bool ends_in_leader(const rt_table_cell_s& cell, const char* text) {
  if (cell.type & RT_CELL_LEADER) return true;
  size_t length = std::strlen(text), dots = 0;
  while (length > 0 && text[length - 1] == ' ') --length;
  while (length > 0 && (text[length - 1] == '.' || static_cast<unsigned char>(text[length - 1]) == ELLIPSIS)) {
    dots += static_cast<unsigned char>(text[length - 1]) == ELLIPSIS ? 2 : 1;
    --length;
  }
  return dots >= 2;
}

// One cell taken from a line while cutting.
struct cut_entry {
  int start;
  int end;
  uint32_t type;
};

// The row type from the kinds of its cells.
uint32_t row_type_of(const rt_table_cell_s* cells, int count) {
  uint32_t bits = 0;
  for (int i = 0; i < count; ++i) {
    switch (cells[i].type & RT_CELL_KIND_MASK) {
      case RT_CELL_NUMERIC:
      case RT_CELL_EMPTY: bits |= RT_ROW_NUMBERS; break;
      case RT_CELL_RULE: bits |= RT_ROW_RULES; break;
      default: bits |= RT_ROW_TEXT; break;
    }
  }
  if (bits & RT_ROW_TEXT) return bits | RT_ROW_KIND_TEXT;
  if (bits & RT_ROW_NUMBERS) return bits | RT_ROW_KIND_NUMBERS;
  if (bits & RT_ROW_RULES) return bits | RT_ROW_KIND_RULES;
  return 0;
}

}  // namespace

// ---- Map objects ----

int reformat::table_create_map_objects(rt_table_map_s* map, int cells) {
  if (map == nullptr) return ERROR_PARAMETER;
  if (map->created) return 0;
  try {
    map->cells.clear();
    map->cells.reserve(static_cast<size_t>(std::max(cells, 0)));
    map->columns.clear();
    map->rows.clear();
    map->line_cells.clear();
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  int result = map->text_pool.init_pool(std::max(cells, 16) * 16);
  if (result < 0) return result;
  if ((result = map->text_pool.put_string("--", 2, static_cast<int*>(nullptr))) < 0) return result;
  map->row_count = 0;
  map->column_count = 0;
  map->state = 0;
  map->stub_column = 0;
  map->leader_count = 0;
  map->created = true;
  return 0;
}

int reformat::table_release_map_objects(rt_table_map_s* map) {
  if (map == nullptr) return ERROR_PARAMETER;
  map->cells = {};
  map->columns = {};
  map->rows = {};
  map->line_cells = {};
  map->text_pool.destroy_pool();
  map->created = false;
  return 0;
}

// ---- Reading the cells' lines ----

int reformat::table_read_line(int line) {
  if (line == table_text_line) return 0;
  int length = 0;
  const int result = read_range_line(line, &table_text, &table_attributes, &length);
  if (result < 0) return result;
  for (int i = 0; i < length; ++i)
    if (table_text[static_cast<size_t>(i)] == '\t' || table_text[static_cast<size_t>(i)] == 0)
      table_text[static_cast<size_t>(i)] = ' ';
  table_text_line = line;
  table_text_length = length;
  return 0;
}

int reformat::table_remove_leader(char* text) {
  if (text == nullptr) return 0;
  int length = static_cast<int>(std::strlen(text));
  const int before = length;
  while (length > 0) {
    const unsigned char c = static_cast<unsigned char>(text[length - 1]);
    if (c != ' ' && c != '.' && c != ELLIPSIS) break;
    --length;
  }
  text[length] = 0;
  return before - length;
}

int reformat::table_get_cell_text(rt_table_cell_s* cell, int type, xStringPool* pool, char** text) {
  if (cell == nullptr || pool == nullptr) return ERROR_PARAMETER;
  std::string value;
  const bool number = (static_cast<uint32_t>(type) & RT_CELL_KIND_MASK) == RT_CELL_NUMERIC;
  for (int line = cell->line; line <= cell->last_line; ++line) {
    int result = table_read_line(line);
    if (result < 0) return result;
    const int end = std::min(cell->end, table_text_length);
    if (!value.empty() && !number && value.back() != ' ') value.push_back(' ');
    for (int i = std::max(cell->start, 0); i < end; ++i) {
      const char c = table_text[static_cast<size_t>(i)];
      if (is_blank(c)) {
        // Numbers are read without blanks, other texts with one between words.
        if (!number && !value.empty() && value.back() != ' ') value.push_back(' ');
      } else {
        value.push_back(c);
      }
    }
  }
  while (!value.empty() && value.back() == ' ') value.pop_back();
  int offset = 0;
  const int result = pool->put_string(value.data(), static_cast<int>(value.size()), &offset);
  if (result < 0) return result;
  cell->text = offset;
  if (text != nullptr) *text = pool->get_string_pointer(offset);
  return static_cast<int>(value.size());
}

int reformat::table_get_cell_get_char(rt_char_control_s* control, char* character) {
  if (control == nullptr || control->cell == nullptr || character == nullptr) return ERROR_PARAMETER;
  const rt_table_cell_s* cell = control->cell;
  if (control->line < 0) {
    control->line = cell->line;
    control->column = cell->start;
  }
  while (control->line <= cell->last_line) {
    int result = table_read_line(control->line);
    if (result < 0) return result;
    const int end = std::min(cell->end, table_text_length);
    if (control->column < end) {
      *character = table_text[static_cast<size_t>(control->column++)];
      return 0;
    }
    ++control->line;
    control->column = cell->start;
    // A cell continued on the next line reads a blank between its lines.
    if (control->line <= cell->last_line) {
      *character = ' ';
      return 0;
    }
  }
  return ERROR_EOD;
}

// ---- Cutting ----

// The words of one line from the last to the first, each a cell, until one
// begins the stub. `index` is the line's index in the range.
int reformat::table_cut_line(rt_table_map_s* map, int index, const char* text) {
  const rt_line_s& record = lines[static_cast<size_t>(index)];
  if (record.blk || record.brk || record.word_count <= 0) return 0;
  const rt_word_s* w = words.data() + record.first_word;
  std::vector<cut_entry> taken;
  bool stub = false;
  int stub_end = 0;
  uint32_t stub_flags = 0;
  int i = record.word_count - 1;
  while (i >= 0) {
    uint32_t type = w[i].type;
    bool line_item = word_class(type) == WT_TYPE_RULER;
    unsigned char rule_character = static_cast<unsigned char>(type & WT_RULER_CHARACTER);
    if (!line_item && type == 0 && is_unclassed_line_item(text, w[i])) {
      line_item = true;
      rule_character = static_cast<unsigned char>(text[w[i].start]);
    }
    const rt_word_s* before = i > 0 ? &w[i - 1] : nullptr;
    const int gap = before != nullptr ? w[i].start - before->end : INT_MAX;
    const bool after_word = before != nullptr && is_word_or_serial(before->type);
    auto begin_stub = [&](uint32_t flags) {
      stub = true;
      stub_end = w[i].end;
      stub_flags = flags;
    };

    // 1. A leader ends the scan.
    if (word_class(type) == WT_TYPE_LEADER) {
      ++map->leader_count;
      begin_stub(RT_CELL_LEADER);
      break;
    }
    // 2. An item close to the words before it belongs to the stub.
    if ((type == 0 && !line_item && gap <= 3) || (after_word && gap <= 2)) {
      begin_stub(0);
      break;
    }
    // 3. A number, with its currency sign.
    if (word_class(type) == WT_TYPE_NUMBER) {
      uint32_t cell = RT_CELL_NUMERIC;
      if (type & WT_NUMBER_IN_HOLE) {
        cell |= RT_CELL_PARENTHESIS;
        // A short note reference such as "(1)" stays in the stub.
        if ((type & WT_NUMBER_ALIGN_MASK) < 3 && after_word && gap <= 3) {
          begin_stub(0);
          break;
        }
      }
      int start = w[i].start;
      const int end = w[i].end;
      if (type & WT_NUMBER_CURRENCY) {
        cell |= RT_CELL_CURRENCY;
      } else if (before != nullptr && word_class(before->type) == WT_TYPE_CURRENCY_LEADER) {
        cell |= RT_CELL_CURRENCY;
        start = before->start;
        --i;
      }
      taken.push_back({start, end, cell});
      --i;
      continue;
    }
    // 4. A word or serial number is the stub.
    if (is_word_or_serial(type)) {
      begin_stub(0);
      break;
    }
    // 5. A rule, or a short dash that stands for an empty cell.
    if (line_item) {
      const int width = w[i].end - w[i].start;
      const int end = w[i].end;
      if (width > 3 || (rule_character != '-' && rule_character != EM_DASH)) {
        taken.push_back({w[i].start, end, RT_CELL_RULE | rule_character});
      } else {
        uint32_t cell = RT_CELL_EMPTY | rule_character;
        int start = w[i].start;
        if (before != nullptr && word_class(before->type) == WT_TYPE_CURRENCY_LEADER) {
          cell |= RT_CELL_CURRENCY;
          start = before->start;
          --i;
        }
        taken.push_back({start, end, cell});
      }
      --i;
      continue;
    }
    // Anything else is a cell of its own, unclassified.
    taken.push_back({w[i].start, w[i].end, RT_CELL_UNKNOWN});
    --i;
  }
  // 6. The stub reaches from the line's left margin.
  if (stub) taken.push_back({record.l_m, stub_end, RT_CELL_TEXT | stub_flags});

  // 7. Left to right, into the map.
  const int line = first_line + index;
  try {
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
      rt_table_cell_s cell{};
      cell.row = index;
      cell.start = it->start;
      cell.line = line;
      cell.end = it->end;
      cell.last_line = line;
      cell.type = it->type;
      map->cells.push_back(cell);
      map->line_cells.push_back({line, it->start, it->end - it->start, it->type});
    }
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  return static_cast<int>(taken.size());
}

// 7 and 8: the rows, the column count, the short rows; the cells numbered
// and their texts read and measured.
int reformat::table_number_cells(rt_table_map_s* map) {
  int widest = 0;
  for (rt_table_row_s& row : map->rows)
    if ((row.type & RT_ROW_KIND_MASK) == RT_ROW_KIND_TEXT || (row.type & RT_ROW_KIND_MASK) == RT_ROW_KIND_NUMBERS)
      widest = std::max(widest, row.cells);
  map->column_count = widest;
  for (rt_table_row_s& row : map->rows) {
    const uint32_t kind = row.type & RT_ROW_KIND_MASK;
    if ((kind == RT_ROW_KIND_NUMBERS || kind == RT_ROW_KIND_RULES) && row.cells < widest) row.type |= RT_ROW_SHORT;
  }

  int previous_row = -1, number = 0;
  for (rt_table_cell_s& cell : map->cells) {
    if (cell.row != previous_row) {
      previous_row = cell.row;
      number = (map->rows[static_cast<size_t>(cell.row)].type & RT_ROW_SHORT) ? 2 : 1;
    }
    cell.column = number++;
    char* text = nullptr;
    int length = table_get_cell_text(&cell, static_cast<int>(cell.type), &map->text_pool, &text);
    if (length < 0) return length;
    cell.cw = length;
    const uint32_t kind = cell.type & RT_CELL_KIND_MASK;
    if (kind == RT_CELL_NUMERIC) {
      numeric_field_s parts;
      xString::get_numeric_type(text, &parts);
      const bool closed = parts.number_length > 0 && parts.number[parts.number_length - 1] == ')';
      cell.cw = static_cast<int>(parts.currency_length + parts.number_length) - (closed ? 1 : 0);
      cell.fw = static_cast<int>(parts.trailer_length);
      const char* point = std::strchr(parts.number, '.');
      cell.fc = 0;
      if (point != nullptr)
        for (const char* p = point + 1; *p >= '0' && *p <= '9'; ++p) ++cell.fc;
    } else if (kind == RT_CELL_TEXT && map->leader_count > 0 && ends_in_leader(cell, text)) {
      cell.cw -= table_remove_leader(text);
    }
  }
  return 0;
}

int reformat::table_map_financial(rt_table_map_s* map, int first, int last) {
  if (map == nullptr) return ERROR_PARAMETER;
  if (first < 0 && last < 0) {
    first = 0;
    last = line_count - 1;
  }
  first = std::max(first, 0);
  last = std::min(last, line_count - 1);
  if (last < first) return ERROR_EOD;
  int result = table_create_map_objects(map, (last - first + 1) * 4);
  if (result < 0) return result;
  try {
    map->rows.reserve(static_cast<size_t>(last - first + 1));
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  for (int index = first; index <= last; ++index) {
    if ((result = table_read_line(first_line + index)) < 0) return result;
    const size_t before = map->cells.size();
    if ((result = table_cut_line(map, index, table_text.data())) < 0) return result;
    rt_table_row_s row{};
    row.number = static_cast<int32_t>(map->rows.size());
    row.line = first_line + index;
    row.lines = 1;
    row.cells = result;
    row.type = row_type_of(map->cells.data() + before, result);
    map->rows.push_back(row);
    // Cells name their row by its index in the row array.
    for (size_t c = before; c < map->cells.size(); ++c) map->cells[c].row = row.number;
  }
  map->row_count = static_cast<uint32_t>(map->rows.size());
  return table_number_cells(map);
}

// ---- Line maps ----

int reformat::map_table_line(char* map, rt_line_s* record, const char* line) {
  if (map == nullptr || record == nullptr || line == nullptr) return ERROR_PARAMETER;
  const int length = std::max(record->r_m, 0);
  std::memset(map, ' ', static_cast<size_t>(length));
  map[length] = 0;
  const rt_word_s* w = words.data() + record->first_word;
  for (int i = 0; i < record->word_count; ++i) {
    const uint32_t type = w[i].type;
    char mark = 0x40;
    switch (word_class(type)) {
      case WT_TYPE_WORD:
      case WT_TYPE_NUMBER_SERIAL: mark = 0x41; break;
      case WT_TYPE_NUMBER: mark = 0x48; break;
      case WT_TYPE_LEADER: mark = 0x42; break;
      case WT_TYPE_RULER: mark = 0x60; break;
      default: break;
    }
    int start = w[i].start;
    // A currency sign directly before a number joins it.
    if (mark == 0x48 && i > 0 && word_class(w[i - 1].type) == WT_TYPE_CURRENCY_LEADER) start = w[i - 1].start;
    for (int c = start; c < w[i].end && c < length; ++c) {
      char value = mark;
      if (mark == 0x48) {
        const unsigned char ch = static_cast<unsigned char>(line[c]);
        const bool after_digit = c > w[i].start && line[c - 1] >= '0' && line[c - 1] <= '9';
        if ((ch == '(' && after_digit) || ch == ')' || ch == '*' || ch == 0x86 || ch == 0x87) value = 0x58;
      }
      map[c] = value;
    }
  }
  return length;
}

int reformat::map_table_line_normalize(char* map, int length) {
  if (map == nullptr) return ERROR_PARAMETER;
  for (int i = 0; i < length; ++i) map[i] = static_cast<unsigned char>(map[i]) >= 0x40 ? 0x41 : ' ';
  map[length] = 0;
  return length;
}

int reformat::map_table_line_fill_gaps(char* map) {
  if (map == nullptr) return ERROR_PARAMETER;
  const int length = static_cast<int>(std::strlen(map));
  for (int i = 1; i + 1 < length; ++i)
    if (map[i] == ' ' && map[i - 1] != ' ' && map[i + 1] != ' ') map[i] = map[i - 1];
  int runs = 0;
  for (int i = 0; i < length; ++i)
    if (map[i] != ' ' && (i == 0 || map[i - 1] == ' ')) ++runs;
  return runs == 0 ? ERROR_EOD : runs;
}

int reformat::map_table_line_find_edge(const char* map) {
  if (map == nullptr) return ERROR_PARAMETER;
  for (int i = 0; map[i] != 0; ++i)
    if (map[i] != ' ') return i;
  return ERROR_EOD;
}
