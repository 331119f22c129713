// Fuzzes the CIK library's imports: the first byte picks the CSV import or
// the entity XML import and Import or Merge; the rest is the source. Any
// source gives 0 or a code, and every entry kept has a CIK and a name.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_require.h"
#include "FrameWork/Support/core/mb.h"
#include "Modules/EDGAR/shell/libraries/cik_library.h"

namespace {
int quiet_import_box(mb::mb_control_s*) { return mb::IDOK; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 16)) return 0;
  mb::set_dialog_runner(quiet_import_box);
  const std::string source(reinterpret_cast<const char*>(data + 1), size - 1);
  cik_library lib;
  lib.silent = 1;
  const int replace = (data[0] >> 1) & 1;
  if (data[0] & 1)
    lib.import_xml_text(source.data(), source.size(), replace);
  else
    lib.import_csv(source.c_str(), replace);
  for (const cik_entry_s& e : lib.entries) {
    require(!lib.strings.empty_at(e.cik));
    require(!lib.strings.empty_at(e.name));
  }
  std::string text;
  require(lib.export_csv(&text, 1) == 0);
  return 0;
}
