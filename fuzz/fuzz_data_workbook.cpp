// Hostile files for the sheet readers that work on open documents: workbook
// files opened and each found sheet read back, and CSV, delimited text and
// the sheet XML form read from a document's lines. Whatever the bytes, the
// readers end and every sheet they fill stays whole.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz/fuzz_require.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/documents/data_sheet_exchange.h"
#include "FrameWork/Support/documents/data_workbook.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace {

const std::string& scratch_path() {
  static const std::string path =
      "/tmp/fuzz_data_workbook_" + std::to_string(reinterpret_cast<uintptr_t>(&scratch_path)) + ".xds";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ui_set_quiet(true);
  if (size < 1) return 0;
  const uint8_t mode = data[0];
  {
    std::ofstream out(scratch_path(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data) + 1, std::streamsize(size - 1));
  }
  if (mode % 2 == 0) {
    data_workbook book;
    int result = book.open_workbook(scratch_path().c_str(), nullptr);
    require(book.count >= 0 && book.count <= data_workbook::MAX_SHEETS);
    if (result < 0) require(book.count == 0);
    for (int i = 0; i < book.count && i < 8; ++i) {
      require(book.entries[i].first_line < book.entries[i].end_line);
      data_sheet sheet;
      book.import_sheet(i, &sheet);
      require(sheet.check_sheet_integrity() == 0);
    }
    return 0;
  }
  mapped_data document;
  if (document.map_file(scratch_path().c_str(), MD_MAP_READ_ONLY | MD_MAP_SILENT) < 0) return 0;
  data_sheet sheet;
  switch ((mode >> 1) % 3) {
    case 0:
      sheet.import_from_csv(&document);
      break;
    case 1:
      sheet.import_from_delimited(&document, (mode & 8) ? 0 : '|');
      break;
    default: {
      ds_import_s request{};
      request.document = &document;
      request.line = (mode >> 4) % 4;
      request.flags = (mode & 8) ? DS_IMPORT_FIND_SHEET | ((mode >> 4) & 3) : 0;
      sheet.import_from_xml(&request);
      require(request.text == nullptr);
      break;
    }
  }
  require(sheet.check_sheet_integrity() == 0);
  return 0;
}
