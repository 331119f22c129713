// Fuzzes the reporting-owner library's CSV import: the first byte picks
// Import or Merge, the Section 16 form, and whether owners are there
// first; the rest is the CSV. Any table gives 0 or a code, no owner holds
// more than 20 relations, and the result saves and loads back.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_require.h"
#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Modules/EDGAR/shell/libraries/ro_library.h"

namespace {
int ro_import_quiet_box(mb::mb_control_s*) { return mb::IDOK; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 16)) return 0;
  mb::set_dialog_runner(ro_import_quiet_box);
  const std::string source(reinterpret_cast<const char*>(data + 1), size - 1);
  ro_library lib;
  lib.silent = 1;
  if (data[0] & 4)
    lib.import_csv("Reporting Owner CIK,Name,Issuer CIK,Issuer Name\r\n0000000042,Jo Doe,0000000100,Acme\r\n", 0);
  const int replace = data[0] & 1;
  if (data[0] & 2) {
    xStringPool pool("fuzz");
    pool.reset_with(source.c_str(), static_cast<int>(source.size()) + 1);
    info_view_log log;
    lib.import_csv_internal(&pool, &log, nullptr, replace);
  } else {
    lib.import_csv(source.c_str(), replace);
  }
  for (const ro_owner_s& o : lib.owners) require(o.relation_count >= 0 && o.relation_count <= RO_MAX_RELATIONS);
  std::string saved;
  require(lib.export_csv(&saved, 0) == 0);
  ro_library again;
  require(again.load_lines(saved, 9) == 0);
  return 0;
}
