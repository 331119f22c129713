// The grid's folder listing (LB_DIR): one row per entry that matches a path
// pattern, with the chosen fields as columns (names, size, type, dates,
// attributes), and on request the columns' headings and widths.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/data_control.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/xstring_pointer.h"
#include "Platform/file_system.h"

namespace {

constexpr uint32_t SET_COLUMNS = 0x20000;
constexpr uint32_t TEXT_RIGHT = 0xC00, TEXT_LEFT = 0x400, ALLOW_DRAG = 0x2;
constexpr uint32_t DIRECTORY = 0x10;
constexpr int DATE_FLAGS = static_cast<int>(0x82000011u);

bool is_folder(const WIN32_FIND_DATAA* entry) { return (entry->dwFileAttributes & DIRECTORY) != 0; }

}  // namespace

int data_control::lb_dir_return_label(char code, char* out, int* width) {
  static const struct {
    const char* label;
    int width;
  } labels[] = {{"Name", 180},          {"Name", 180},         {"Short Name", 80}, {"Size", 80},
                {"Size", 80},           {"Type", 110},         {"Date Modified", 110},
                {"Date Created", 110},  {"Attributes", 60},    {"Status", 60}};
  const int index = static_cast<unsigned char>(code) - 1;
  const bool known = index >= 0 && index < 10;
  std::strcpy(out, known ? labels[index].label : "-error-");
  if (width) *width = known ? labels[index].width : 50;
  return 0;
}

int data_control::lb_dir_translate_field(const WIN32_FIND_DATAA* entry, char code, char* out) {
  std::string text;
  const bool folder = is_folder(entry);
  const uint64_t size = (uint64_t{entry->nFileSizeHigh} << 32) | entry->nFileSizeLow;
  switch (code) {
    case 1: text = folder ? "[" + std::string(entry->cFileName) + "]" : entry->cFileName; break;
    case 2: text = entry->cFileName; break;
    case 3: {
      const char* short_name = entry->cAlternateFileName[0] ? entry->cAlternateFileName : entry->cFileName;
      text = folder ? "[" + std::string(short_name) + "]" : short_name;
      break;
    }
    case 4:
      // The whole size: a file of 2 GiB or more is not shown negative.
      if (!folder) text = std::to_string(size);
      break;
    case 5:
      if (!folder) text = "[apx size]";
      break;
    case 6:
      if (folder) {
        text = "File Folder";
      } else {
        const char* dot = std::strrchr(entry->cFileName, '.');
        if (dot && dot != entry->cFileName && dot[1]) {
          for (const char* p = dot + 1; *p; ++p)
            text += static_cast<char>(*p >= 'a' && *p <= 'z' ? *p - 'a' + 'A' : *p);
          text += " File";
        } else {
          text = "File";
        }
      }
      break;
    case 7:
    case 8: {
      char when[256] = {};
      date::file_time_to_string(code == 7 ? entry->ftLastWriteTime : entry->ftCreationTime, when, DATE_FLAGS);
      text = when;
      break;
    }
    case 9: {
      static const struct {
        uint32_t bit;
        char letter;
      } letters[] = {{0x20, 'A'}, {0x800, 'C'}, {0x10, 'D'}, {0x4000, 'E'},
                     {0x2, 'H'},  {0x1000, 'O'}, {0x1, 'R'}, {0x4, 'S'}};
      for (const auto& l : letters)
        if (entry->dwFileAttributes & l.bit) text += l.letter;
      break;
    }
    case 10: text = "[status]"; break;
    default: text = "-error-"; break;
  }
  if (text.size() > 4095) text.resize(4095);
  std::memcpy(out, text.c_str(), text.size() + 1);
  return 0;
}

int data_control::lb_dir(uint64_t wparam, int64_t lparam) {
  const char* pattern = nullptr;
  std::string codes(1, '\1');
  uint32_t flags = 0;
  if (static_cast<uint32_t>(wparam) == 0xFFFFFFFFu) {
    const auto* request = reinterpret_cast<const dc_dir_request_s*>(lparam);
    if (xString::is_bad_pointer(request, static_cast<int>(sizeof(dc_dir_request_s))) < 0) {
      mb::internal("data_control::lb_dir", 1, -1);
      return ERROR_PARAMETER | 2;
    }
    if (request->size != sizeof(dc_dir_request_s)) {
      mb::internal("data_control::lb_dir", 2, -1);
      return ERROR_PARAMETER | 3;
    }
    pattern = request->pattern;
    codes.assign(request->fields, strnlen(request->fields, sizeof request->fields));
    if (codes.empty()) codes.assign(1, '\1');
    flags = request->flags;
  } else {
    pattern = reinterpret_cast<const char*>(lparam);
  }
  if (xString::is_bad_pointer(pattern, 2) < 0) {
    mb::internal("data_control::lb_dir", 3, -1);
    return ERROR_PARAMETER | 4;
  }
  if (flags & SET_COLUMNS) {
    int result = sheet->column_array_alloc(20);
    if (result < 0) return result;
    const int count = static_cast<int>(codes.size());
    if (count > sheet->column_count) {
      if ((result = insert_columns(sheet->column_count, count - sheet->column_count)) < 0) return result;
    }
    std::vector<ds_column_s>& columns = sheet->column_store();
    for (int i = 0; i < count && i < static_cast<int>(columns.size()); ++i) {
      ds_column_s& c = columns[static_cast<size_t>(i)];
      c = ds_column_s{};
      int width = 0;
      lb_dir_return_label(codes[static_cast<size_t>(i)], c.name, &width);
      c.width = width;
      c.number = i;
      c.flags = (codes[static_cast<size_t>(i)] == 4 || codes[static_cast<size_t>(i)] == 5 ? TEXT_RIGHT : TEXT_LEFT) | ALLOW_DRAG;
    }
    sheet->column_count = count;
    sheet->calculate_col_positions();
    set_column_headings();
  }
  WIN32_FIND_DATAA entry{};
  HANDLE find = file::find_first_file(pattern, &entry);
  if (find == INVALID_HANDLE_VALUE || !find) return ERROR_EOD;
  int result = 0;
  do {
    if (!entry.cFileName[0]) break;
    const int columns = std::max(sheet->column_count, 1);
    std::vector<ds_cell_s> cells(static_cast<size_t>(columns));
    std::vector<std::string> texts(static_cast<size_t>(columns));
    for (int i = 0; i < columns && i < static_cast<int>(codes.size()); ++i) {
      char text[4096];
      lb_dir_translate_field(&entry, codes[static_cast<size_t>(i)], text);
      texts[static_cast<size_t>(i)] = text;
    }
    for (int i = 0; i < columns; ++i) {
      cells[static_cast<size_t>(i)].text = texts[static_cast<size_t>(i)].data();
      cells[static_cast<size_t>(i)].text_length = static_cast<uint32_t>(texts[static_cast<size_t>(i)].size());
      if (i >= static_cast<int>(codes.size())) cells[static_cast<size_t>(i)].flags = DS_CF_EMPTY_REQUEST;
    }
    if ((result = insert_row(sheet->row_count, cells.data(), columns)) < 0) break;
  } while (file::find_next_file(find, &entry) > 0);
  file::find_close(find);
  update_dirty_row_fields();
  scrollbar_update(0);
  update_window(0, 0);
  return result < 0 ? result : 0;
}
