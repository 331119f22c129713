// The workbooks linked into a Word document that the clean-up converter has
// converted once for all their ranges: the converted HTML, its parser and
// the sheets found in it with their table maps.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/structure/html_table_map.h"

struct hth_ole_sheet_s {
  std::string name;
  int32_t x = -1, y = -1;  // the sheet's "Worksheet" field (or its table)
  bool unnamed = false;     // the only table of a workbook without sheet marks
  std::unique_ptr<html_table_map> table_map;  // made on first use
};

struct hth_ole_s {
  std::string file_name;  // as linked; compared without case
  uint32_t flags = 0;     // 0x1 converted and mapped
  std::string html_file;  // the temporary file of the converted workbook
  std::unique_ptr<sgml_access> workbook_access;
  std::vector<hth_ole_sheet_s> sheet_table;
  ~hth_ole_s();  // releases the maps and the parser, then deletes the file
};
