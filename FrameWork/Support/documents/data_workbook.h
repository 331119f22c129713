// data_workbook: several data sheets in one XML file. A workbook is built
// from sheets its caller owns and written out, or opened from a file, whose
// sheets it finds by their lines and leaves to the caller to import.
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/string_pool.h"

class data_sheet;
class mapped_data;

struct dw_sheet_entry_s {
  data_sheet* sheet;  // a built workbook's sheet; not owned
  char name[128];     // an opened workbook's sheet name
  int32_t position;   // the sheet's "p", -1 when absent or not a number
  int32_t first_line;
  int32_t end_line;
};

class data_workbook {
 public:
  static constexpr int MAX_SHEETS = 512;

  data_workbook();
  ~data_workbook();
  data_workbook(const data_workbook&) = delete;
  data_workbook& operator=(const data_workbook&) = delete;

  static int is_valid_class(const data_workbook* workbook);
  int open_workbook(const char* file_name, const char* unused = nullptr);
  int add_data_sheet(data_sheet* sheet, const char* name = nullptr);
  int find_sheet(const char* name) const;
  int export_xds(xStringPool* pool);
  int export_xds(const char* file_name);
  // Reads entry `index` of an opened workbook into `sheet`.
  int import_sheet(int index, data_sheet* sheet);

  uint32_t size;
  char class_name[14];
  mapped_data* document;
  dw_sheet_entry_s entries[MAX_SHEETS];
  int32_t count;
  xStringPool properties;

 private:
  int read_head(const char* text, int64_t length, int64_t* sheet_at);
  int index_sheets(int first_line);
};
