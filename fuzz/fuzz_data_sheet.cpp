// Hostile input for data sheets: the XML form (one sheet and the workbook
// sheet index), CSV and delimited text, style text and attribute strings.
// Whatever the bytes, the readers end, and a partly read sheet stays whole
// and can be written out again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_require.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/documents/data_sheet_attributes.h"
#include "FrameWork/Support/documents/data_sheet_exchange.h"
#include "FrameWork/Support/ui/color_palette.h"

namespace {

void check_and_write(data_sheet& sheet) {
  require(sheet.check_sheet_integrity() == 0);
  // A large empty sheet takes seconds to write under the sanitizers and
  // finds nothing a small one does not: those are only checked.
  if (sheet.row_count == 0 || int64_t(sheet.row_count) * sheet.column_count > 65536) return;
  xStringPool out;
  ds_export_s request{};
  request.pool = &out;
  sheet.export_as_xml(&request);
  ds_export_s csv{};
  csv.pool = &out;
  csv.flags = 3;
  sheet.export_as_csv(&csv);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The palette registers the colour readers that style text uses.
  unsigned long colour = 0;
  color_palette::hex_to_rgb("#fff", &colour);
  const uint8_t mode = data[0];
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (mode % 6) {
    case 0: {
      data_sheet sheet;
      sheet.import_from_xml_text(text.c_str(), static_cast<int64_t>(text.size()), (mode >> 3) & 3);
      check_and_write(sheet);
      break;
    }
    case 1: {
      ds_import_s request{};
      request.text = text.c_str();
      request.text_size = static_cast<int64_t>(text.size());
      std::vector<ds_sheet_information_s> list;
      data_sheet::import_from_xml_sheet_index(&request, &list);
      break;
    }
    case 2: {
      data_sheet sheet;
      sheet.import_from_csv_text(text.data(), static_cast<int64_t>(text.size()));
      check_and_write(sheet);
      break;
    }
    case 3: {
      data_sheet sheet;
      sheet.import_from_delimited_text(text.data(), static_cast<int64_t>(text.size()), (mode & 8) ? 0 : ';');
      check_and_write(sheet);
      break;
    }
    case 4: {
      ds_style_info_s info;
      char errors[256];
      unsigned long mask = 0;
      data_sheet::string_to_style(text.c_str(), &info, errors, &mask);
      std::vector<char> written(1 << 20);
      data_sheet::style_to_string(&info, written.data(), mode & 8);
      break;
    }
    case 5: {
      ds_attributes set;
      set.set_attribute_string(text.c_str());
      set.fold_in_attribute_string(text.c_str() + text.size() / 2);
      std::vector<char> written(text.size() * 2 + 64);
      set.get_attribute_string(written.data(), static_cast<int>(written.size()));
      break;
    }
  }
  return 0;
}
