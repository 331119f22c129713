// Reading and changing data-table cells: the text as stored in the source,
// the text without markup, texts set by the caller, filling a column
// downwards and naming the columns from header rows.
#include <algorithm>
#include <cstring>

#include "FrameWork/Database/tables/data_table.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/mapped_data_seam.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

constexpr int COLUMN_NAME_LIMIT = 254;
// Cell flags that say how a text is kept, not what the cell is.
constexpr uint32_t STORAGE_FLAGS = DT_CELL_QUOTED | DT_CELL_SET;

bool is_severe(int code) { return code < 0 && static_cast<uint32_t>(code) >= 0xC0000000u; }

}  // namespace

dt_cell_s* data_table::cell_at(int row, int column) {
  if (row < 0 || row >= row_count || column < 0 || column >= column_count) return nullptr;
  return &cells[static_cast<size_t>(row) * static_cast<size_t>(column_count) + static_cast<size_t>(column)];
}

const std::string* data_table::source_line(int line, int* result) {
  *result = 0;
  if (line == cached_line && document->change_counter == cached_change && document->total_edits == cached_edits)
    return &cached_text;
  if (line_buffer.empty()) line_buffer.resize(static_cast<size_t>(MD_MAX_LINE_LENGTH) + 2);
  int length = 0;
  if ((*result = document->read_line(line, line_buffer.data(), &length)) < 0) {
    cached_line = -1;
    return nullptr;
  }
  cached_text.assign(line_buffer.data(), static_cast<size_t>(std::max(length, 0)));
  cached_line = line;
  cached_change = document->change_counter;
  cached_edits = document->total_edits;
  return &cached_text;
}

int data_table::set_data_row(int row) {
  if (row < 0 || (row > 0 && row >= row_count)) return ERROR_RANGE;
  data_row = row;
  return 0;
}

int data_table::get_cell(int row, int column, std::string* text) {
  text->clear();
  dt_cell_s* cell = cell_at(row, column);
  if (cell == nullptr) return ERROR_EOD;
  if ((cell->flags & DT_CELL_FILLER) == DT_CELL_FILLER || cell->data_size + cell->markup_size == 0) return 0;
  if (cell->flags & DT_CELL_SET) {
    if (cell->string_index < 0 || cell->string_index >= static_cast<int>(set_texts.size())) {
      mb::internal("data_table::get_cell", 1, -1);
      return ERROR_CONDITION;
    }
    *text = set_texts[static_cast<size_t>(cell->string_index)];
    return 0;
  }
  if (document == nullptr) {
    mb::internal("data_table::get_cell", 1, -1);
    return ERROR_CONDITION;
  }
  if (cell->start_line == cell->end_line) {
    int result = 0;
    const std::string* line = source_line(cell->start_line, &result);
    if (line == nullptr) return result;
    const size_t from = std::min<size_t>(static_cast<size_t>(std::max(cell->start_column, 0)), line->size());
    const size_t to = std::min<size_t>(static_cast<size_t>(std::max(cell->end_column, 0)), line->size());
    text->assign(*line, from, to > from ? std::min<size_t>(to - from, DT_CELL_TEXT_LIMIT) : 0);
  } else {
    md_segment_s segment{};
    segment.region = {cell->start_column, cell->start_line, cell->end_column, cell->end_line};
    // A quoted CSV field keeps its line ends (the system's "\r"); an HTML
    // cell's line ends read as spaces.
    segment.flags = MD_SEGMENT_OWN_BUFFERS | ((cell->flags & DT_CELL_QUOTED) ? MD_SEGMENT_CR : 0);
    int result = document->read_segment(&segment);
    if (result < 0) return result;
    text->assign(segment.text != nullptr ? segment.text : "",
                 std::min<size_t>(static_cast<size_t>(std::max(segment.size, 0)), DT_CELL_TEXT_LIMIT));
  }
  if ((cell->flags & DT_CELL_QUOTED) && text->find('"') != std::string::npos) {
    std::string single;
    single.reserve(text->size());
    for (size_t i = 0; i < text->size(); ++i) {
      single += (*text)[i];
      if ((*text)[i] == '"' && i + 1 < text->size() && (*text)[i + 1] == '"') ++i;
    }
    text->swap(single);
  }
  return 0;
}

int data_table::get_cell(int row, int column, char* text, int size, int* length) {
  if (text == nullptr || size <= 0) return ERROR_PARAMETER;
  std::string value;
  int result = get_cell(row, column, &value);
  text[0] = 0;
  if (length != nullptr) *length = 0;
  if (result < 0) return result;
  const size_t n = std::min(value.size(), static_cast<size_t>(size) - 1);
  std::memcpy(text, value.data(), n);
  text[n] = 0;
  if (length != nullptr) *length = static_cast<int>(n);
  return n < value.size() ? ERROR_OVERFLOW : 0;
}

int data_table::get_cell_size(int row, int column, int* size) {
  dt_cell_s* cell = cell_at(row, column);
  if (cell == nullptr) return ERROR_EOD;
  *size = static_cast<int>(cell->data_size + cell->markup_size);
  return 0;
}

int data_table::get_cell_data_size(int row, int column, int* size) {
  dt_cell_s* cell = cell_at(row, column);
  if (cell == nullptr) return ERROR_EOD;
  *size = static_cast<int>(cell->data_size);
  return 0;
}

int data_table::get_cell_markup_size(int row, int column, int* size) {
  dt_cell_s* cell = cell_at(row, column);
  if (cell == nullptr) return ERROR_EOD;
  *size = static_cast<int>(cell->markup_size);
  return 0;
}

int data_table::get_cell_flags(int row, int column, uint32_t* cell_flags) {
  dt_cell_s* cell = cell_at(row, column);
  if (cell == nullptr) return ERROR_EOD;
  *cell_flags = cell->flags;
  return 0;
}

int data_table::get_cell_copy_quoted_string(const char* source, std::string* destination) {
  destination->clear();
  for (const char* at = source; at != nullptr && *at != 0; ++at) {
    if (*at == '"') {
      if (at[1] != '"') break;  // a lone quote ends the text
      ++at;
    }
    *destination += *at;
  }
  return static_cast<int>(destination->size());
}

int data_table::get_cell_no_markup(int row, int column, std::string* text) {
  text->clear();
  dt_cell_s* cell = cell_at(row, column);
  if (cell == nullptr) return ERROR_EOD;
  if ((cell->flags & DT_CELL_FILLER) == DT_CELL_FILLER || cell->data_size + cell->markup_size == 0) return 0;
  std::string joined;
  if (cell->flags & DT_CELL_SET) {
    joined = set_texts[static_cast<size_t>(cell->string_index)];
  } else {
    sgml_access* access = parser();
    if (access == nullptr) return ERROR_MEMORY;
    sgml_parse& parse = access->parse;
    int result = parse.set_data_range(cell->start_column, cell->start_line, cell->end_column, cell->end_line);
    if (result < 0) return result;
    char* buffer = access->get_item_buffer();
    const int size = access->get_item_buffer_size();
    bool started = false;
    while ((result = parse.next_item(buffer, size)) == 0) {
      if (parse.item_type == SPI_TYPE_TAG) continue;
      if (parse.item_type == SPI_TYPE_SPACE) {
        // A line end of the document reads as a space, as in a segment.
        if (started)
          for (int i = 0; i < parse.item_length && buffer[i] != 0; ++i)
            joined += buffer[i] == '\r' || buffer[i] == '\n' ? ' ' : buffer[i];
        continue;
      }
      started = true;
      if (parse.item_type == SPI_TYPE_CHAR && std::strcmp(buffer, "&nbsp;") == 0)
        joined += ' ';
      else
        joined.append(buffer, static_cast<size_t>(std::max(parse.item_length, 0)));
      if (joined.size() >= DT_CELL_TEXT_LIMIT) break;
    }
    if (is_severe(result)) return result;
  }
  if (cell->flags & DT_CELL_QUOTED)
    get_cell_copy_quoted_string(joined.c_str(), text);
  else
    text->swap(joined);
  if (text->size() > DT_CELL_TEXT_LIMIT) text->resize(DT_CELL_TEXT_LIMIT);
  return 0;
}

int data_table::set_cell(int row, int column, const char* text, int length) {
  dt_cell_s* cell = cell_at(row, column);
  if (cell == nullptr) return ERROR_EOD;
  if (text == nullptr) text = "";
  const size_t n = length < 0 ? std::strlen(text) : static_cast<size_t>(length);
  set_texts.emplace_back(text, n);
  cell->string_index = static_cast<int>(set_texts.size()) - 1;
  cell->data_size = static_cast<uint32_t>(n);
  cell->markup_size = 0;
  cell->flags = (cell->flags & ~(DT_CELL_FILLER | DT_CELL_QUOTED)) | DT_CELL_SET;
  return 0;
}

int data_table::fill_column(int column, int first_row, int end_row) {
  if (column < 0 || column >= column_count) {
    mb::internal("data_table::fill_column", 1, column);
    return ERROR_PARAMETER;
  }
  if (first_row < 0 || first_row >= row_count) {
    mb::internal("data_table::fill_column", 2, first_row);
    return ERROR_PARAMETER;
  }
  if (end_row < 0 || end_row > row_count) end_row = row_count;
  std::string current;
  bool have = false;
  for (int row = first_row; row < end_row; ++row) {
    dt_cell_s* cell = cell_at(row, column);
    if (cell->data_size + cell->markup_size != 0 && (cell->flags & DT_CELL_FILLER) != DT_CELL_FILLER) {
      int result = get_cell(row, column, &current);
      if (result < 0) {
        if (is_severe(result)) return result;
        mb::internal("data_table::fill_column", 3, result);
        return ERROR_CONDITION;
      }
      have = true;
    } else if (have) {
      int result = set_cell(row, column, current.c_str(), static_cast<int>(current.size()));
      if (result < 0) return result;
    }
  }
  return 0;
}

// ---- Column names ----

int data_table::create_column_names(int header_rows) {
  if (header_rows != 0) {
    if (header_rows < 0 || header_rows >= row_count) {
      mb::internal("data_table::create_column_names", 1, header_rows);
      return ERROR_PARAMETER;
    }
    data_row = header_rows;
  }
  for (dt_column_s& record : column_table) {
    if (record.number < 0 || record.number >= column_count) continue;
    std::string name;
    for (int row = 0; row < header_rows; ++row) {
      const dt_cell_s* cell = cell_at(row, record.number);
      if ((cell->flags & DT_CELL_FILLER) == DT_CELL_FILLER) continue;
      if ((cell->flags & ~STORAGE_FLAGS) != static_cast<uint32_t>(record.span)) continue;
      std::string text;
      int result = get_cell_no_markup(row, record.number, &text);
      if (result < 0) {
        if (is_severe(result)) return result;
        mb::internal("data_table::create_column_names", 2, result);
        return ERROR_CONDITION;
      }
      // Runs of white space inside a name become one space.
      std::string words;
      for (char c : text) {
        const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
        if (blank) {
          if (!words.empty() && words.back() != ' ') words += ' ';
        } else {
          words += c;
        }
      }
      while (!words.empty() && words.back() == ' ') words.pop_back();
      if (words.empty()) continue;
      if (!name.empty()) name += ' ';
      name += words;
    }
    if (name.size() > COLUMN_NAME_LIMIT) name.resize(COLUMN_NAME_LIMIT);
    std::memcpy(record.name, name.c_str(), name.size() + 1);
    record.flags &= ~DT_COLUMN_NOT_NAMED;
  }
  return 0;
}

int data_table::get_column_index(int column, int span) {
  if (span == 0) return column;
  for (size_t i = static_cast<size_t>(std::max(column_count, 0)); i < column_table.size(); ++i)
    if (column_table[i].number == column && column_table[i].span == span) return static_cast<int>(i);
  return ERROR_EOD;
}

int data_table::get_column_name(int column, std::string* name) { return get_column_name(column, 0, name); }

int data_table::get_column_name(int column, int span, std::string* name) {
  name->clear();
  const int index = get_column_index(column, span);
  if (index < 0) return index;
  if (index >= static_cast<int>(column_table.size())) {
    mb::internal("data_table::get_column_name", 1, index);
    return ERROR_CONDITION;
  }
  *name = column_table[static_cast<size_t>(index)].name;
  return 0;
}
