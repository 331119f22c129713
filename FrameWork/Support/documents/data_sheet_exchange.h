// The requests of sheet imports and exports (XML form, CSV, delimited text,
// tab-separated text and HTML) and the sheet information block.
#pragma once
#include <cstdint>
#include <string>

class xStringPool;
class file_object;
class log;
class mapped_data;

// A progress display for long imports and exports: the caller's window
// behind two calls (the user-interface layer adapts its progress object).
struct ds_progress_s {
  void* context;
  int (*update)(void* context, int percentage);
  void (*set_submessage)(void* context, const char* text);
};

// The information block a sheet may carry; the sheet index lists these.
struct ds_sheet_information_s {
  char name[128];
  char description[1024];
  char comment[1024];
  char tip[512];
  char ref_id[256];
  char display[1024];
  uint32_t caller_data_1, caller_data_2, caller_data_3, caller_data_4;
  char user_data[1024];
};

// The longest CSV record read from a document (continuation lines included),
// and the room the reader's record takes: that and one more document line.
constexpr int CSV_DOCUMENT_RECORD_LIMIT = 0x1FFFFE;
constexpr int CSV_DOCUMENT_RECORD_ROOM = CSV_DOCUMENT_RECORD_LIMIT + 0xFFFFF + 16;

// Import flags and error classes.
constexpr uint32_t DS_IMPORT_SHEET_NUMBER_MASK = 0x0FFF;
constexpr uint32_t DS_IMPORT_FIND_SHEET = 0x1000;
constexpr uint32_t DS_IMPORT_TEXT_IS_UTF8 = 0x2000;
constexpr uint32_t DS_IMPORT_ENDED_EARLY = 0x20000;
constexpr uint32_t DS_IMPORT_TOO_LONG = 0x40000;
constexpr uint32_t DS_IMPORT_UNEXPECTED = 0x80000;
constexpr uint32_t DS_IMPORT_NOT_RECOGNISED = 0x100000;
constexpr uint32_t DS_IMPORT_BAD_ATTRIBUTE = 0x200000;
constexpr uint32_t DS_IMPORT_BAD_CONTENT = 0x400000;

struct ds_import_s {
  // The source: a text of text_size bytes (-1: up to its zero) read from
  // `position`, with `line` and `line_start` kept for messages.
  const char* text;
  int64_t text_size;
  int64_t position;
  int32_t line;
  int64_t line_start;
  // A document to read from when `text` is null, from line `line` on; while
  // it is read, `first_line` is the document line of the text's first line.
  mapped_data* document;
  int32_t first_line;
  char delimiter;
  uint32_t flags;
  ds_progress_s* progress_window;
  int32_t progress_total;
  class log* error_log;
  int32_t logged;
  char error_text[256];
  int32_t error_code;
};

// Export flags: XML leaves out the style table (0x1) or the column list
// (0x2); the text exchange's bits are with its functions.
constexpr uint32_t DS_EXPORT_NO_STYLES = 0x1;
constexpr uint32_t DS_EXPORT_NO_COLUMNS = 0x2;

// CSV export flags.
constexpr uint32_t DS_CSV_ENCODING_MASK = 0x0003;  // 0 UTF-8, 1 Windows-1252, 2 UTF-8 with mark, 3 UTF-16LE
constexpr uint32_t DS_CSV_LINE_END_MASK = 0x000C;  // to a file: 0 CR LF, 4 LF, 8 CR
constexpr uint32_t DS_CSV_HEADER_ROW = 0x0100;
constexpr uint32_t DS_CSV_QUOTE_AS_REQUIRED = 0x0200;
constexpr uint32_t DS_CSV_NO_BOM = 0x1000;

// HTML export flags.
constexpr uint32_t DS_HTML_XML_TEXT = 0x1000;
constexpr uint32_t DS_HTML_NO_WIDTHS = 0x4000;
constexpr uint32_t DS_HTML_IDS = 0x8000;

struct ds_export_s {
  file_object* file;
  xStringPool* pool;
  uint64_t spill;
  file_object* spill_file;
  int32_t lost_characters;
  int32_t tag_case;
  int32_t border_collapse;
  uint32_t font_size;
  char font_family[256];
  int32_t first_row, first_column;
  int32_t end_row, end_column;
  uint32_t flags;
  ds_progress_s* progress_window;
  int32_t progress_total, progress_count;
  uint32_t field_format;
};

// The XML form's element names of a workbook root and its namespace.
constexpr const char* DS_XDS_NAMESPACE = "http://www.quorvane.com/xds";
