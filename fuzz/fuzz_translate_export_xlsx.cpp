// Hostile data sheets through the workbook writer: the bytes are read as
// CSV into a sheet whose cells take kinds, spans, styles, names and list
// texts from the first bytes, then written as a workbook. The export ends,
// and a workbook it reports written is a ZIP package with every part.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/filetypes/pk_zip.h"
#include "FrameWork/Translate/exchange/export_xlsx.h"
#include "fuzz/fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4 || size > (1u << 16)) return 0;
  const uint8_t shape = data[0], kinds = data[1], names = data[2], spans = data[3];
  const std::string csv(reinterpret_cast<const char*>(data) + 4, size - 4);
  data_sheet sheet;
  sheet.initialize_sheet();
  if (sheet.import_from_csv_text(csv.data(), static_cast<int64_t>(csv.size())) < 0) return 0;
  if (int64_t(sheet.row_count) * sheet.column_count > 4096) return 0;
  static const int kind_table[] = {0, 7, 13, 14};
  ds_style_info_s style{};
  style.text_color = (shape & 1) ? 0x0000FFu : 0xFF000000u;
  style.background_color = (shape & 2) ? 0x00FF00u : 0xFF000000u;
  style.font_style_bits = (shape & 4) ? 0x101u : 0;
  style.border_bottom = ds_border_s{0x38000000u | (shape >> 4 & 7), 0, 0x38000000u | (shape >> 3 & 3)};
  const int style_index = sheet.style_add_record(&style);
  for (int r = 0; r < sheet.row_count; ++r) {
    for (int c = 0; c < sheet.column_count; ++c) {
      const int k = (kinds >> ((r + c) % 4 * 2)) & 3;
      if (sheet.get_map_position(r, c) == -1) continue;
      sheet.set_cell_type(r, c, kind_table[k]);
      if (style_index >= 0 && ((r ^ c) & 1)) sheet.set_cell_style_index(r, c, style_index);
      const char* text = sheet.get_cell_text(r, c);
      if (kind_table[k] == 7 && text != nullptr) sheet.set_cell_attributes(r, c, (std::string(",") + text).c_str());
      if ((names >> (c % 8) & 1) && text != nullptr && r < 4) sheet.set_cell_name(r, c, text);
      if ((spans >> (c % 8) & 1) && c + 1 < sheet.column_count) {
        ds_cell_s cell;
        if (sheet.get_cell_record(r, c, &cell) == 0) {
          cell.span_across = 1;
          sheet.set_cell_record(r, c, &cell, 0);
        }
      }
    }
  }
  static const std::string file = (std::filesystem::temp_directory_path() / "fuzz_export_xlsx.xlsx").string();
  // The workbook is written in place: a durable save's flushes would only
  // slow the search.
  file::stream_creates in_place;
  export_xlsx writer;
  // The sheet's name from the text's first bytes, reserved characters and all.
  const std::string name = csv.substr(0, csv.find_first_of("\r\n")).substr(0, 40);
  require(writer.add_sheet(name.c_str(), &sheet, 0) <= 0);
  if (writer.sheet_count() == 0) return 0;
  if (writer.export_data(file.c_str(), nullptr) == 0) {
    pk_zip zip;
    require(zip.index_file(file.c_str()) >= 0);
    require(zip.entry_count() >= 10);
    for (int i = 0; i < zip.entry_count(); ++i) {
      mem_acd_s block{};
      require(zip.extract_file(i, &block) >= 0);
      if (mem::is_allocated(&block)) mem::release(&block);
    }
  }
  std::remove(file.c_str());
  return 0;
}
