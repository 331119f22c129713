// Fuzzes the CIK library's data file lines: the first byte picks the data
// version (2 to 9), the rest are the lines. A load that succeeds exports
// in the storage form, which loads again to the same export.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_require.h"
#include "FrameWork/Support/core/mb.h"
#include "Modules/EDGAR/shell/libraries/cik_library.h"

namespace {
int quiet_box(mb::mb_control_s*) { return mb::IDOK; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 17)) return 0;
  mb::set_dialog_runner(quiet_box);
  const int version = 2 + data[0] % 8;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  cik_library lib;
  if (lib.load_lines(text, version) < 0) return 0;
  std::string first;
  require(lib.export_csv(&first, 0) == 0);
  cik_library again;
  require(again.load_lines(first, 9) == 0);
  std::string second;
  require(again.export_csv(&second, 0) == 0);
  require(first == second);
  return 0;
}
