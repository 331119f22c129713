// Fuzzes the reporting-owner library's data file lines: the first byte
// picks the data version (0 to 9), the rest are the lines. A load that
// succeeds keeps every owner within 20 relations and exports in the
// storage form, which loads again to the same export.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_require.h"
#include "FrameWork/Support/core/mb.h"
#include "Modules/EDGAR/shell/libraries/ro_library.h"

namespace {
int ro_lines_quiet_box(mb::mb_control_s*) { return mb::IDOK; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 17)) return 0;
  mb::set_dialog_runner(ro_lines_quiet_box);
  const int version = data[0] % 10;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  ro_library lib;
  if (lib.load_lines(text, version) < 0) return 0;
  for (const ro_owner_s& o : lib.owners) require(o.relation_count >= 0 && o.relation_count <= RO_MAX_RELATIONS);
  std::string first;
  require(lib.export_csv(&first, 0) == 0);
  ro_library again;
  require(again.load_lines(first, 9) == 0);
  std::string second;
  require(again.export_csv(&second, 0) == 0);
  require(first == second);
  return 0;
}
