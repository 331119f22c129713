// Fuzzes the reading of the public site's series page into the series and
// class table, then the sort and the CSV export of every record: the
// loaders answer 0 or one of their own codes, identifiers stay within ten
// characters and the export holds a line per record plus two.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Modules/EDGAR/access/series_class.h"
#include "fuzz/fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string page(reinterpret_cast<const char*>(data), size);
  series_class table;
  const int code = table.load_from_string(page.c_str());
  require(code == 0 || (static_cast<uint32_t>(code) >= 0x80000004u && static_cast<uint32_t>(code) <= 0x80000006u) ||
          code == ERROR_MEMORY);
  require(std::strlen(table.trust_cik) <= 10);
  for (int i = 0; i < table.count(); ++i) {
    sc_record_s* r = table.record(i);
    require(std::strlen(r->series_id) <= 10);
    require(std::strlen(r->class_id) <= 10);
    r->flags = SC_SELECTED;
  }
  require(table.sort_classes() == 0);
  require(static_cast<int>(table.order().size()) == table.count());
  xStringPool csv;
  require(table.export_to_csv(&csv, SC_SELECTED) == 0);
  const char* text = csv.get_string_pointer(0);
  size_t lines = 0;
  for (const char* p = text ? text : ""; *p; ++p) lines += *p == '\n';
  // Cell texts may hold line breaks of their own (quoted), never fewer lines.
  require(lines >= static_cast<size_t>(table.count()) + 2);
  char message[256];
  require(table.translate_error(code, message) == 0 || code == 0);
  return 0;
}
