// Fuzzes the series and class library's CSV import: the first byte picks
// Import or Merge and whether a library is there first; the rest is the
// CSV. Any table gives 0 or a code, every series has a trust and every
// class a series of the library, and the result saves and loads back.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_require.h"
#include "FrameWork/Support/core/mb.h"
#include "Modules/EDGAR/shell/libraries/sc_library.h"

namespace {
int sc_fuzz_quiet_box(mb::mb_control_s*) { return mb::IDYES; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 16)) return 0;
  mb::set_dialog_runner(sc_fuzz_quiet_box);
  sc_library::show_summary = nullptr;  // no result list without a desktop
  const std::string source(reinterpret_cast<const char*>(data + 1), size - 1);
  sc_library lib;
  lib.silent = 1;
  if (data[0] & 2)
    lib.import_csv("Trust Name,Series ID,Series Name,Class ID,Class Name\r\nT,S000000001,N,C000000001,K\r\n", nullptr,
                   0, 1);
  lib.import_csv(source.c_str(), nullptr, data[0] & 1, (data[0] >> 2) & 1);
  for (const sc_series_s& s : lib.series) {
    bool owned = false;
    for (const sc_trust_s& t : lib.trusts) owned = owned || std::strcmp(t.name, s.trust_name) == 0;
    require(owned);
  }
  for (const sc_class_s& c : lib.classes) {
    require(c.selected == 0);
    bool owned = false;
    for (const sc_series_s& s : lib.series) owned = owned || std::strcmp(s.id, c.series_id) == 0;
    require(owned);
  }
  _hash_key key{};
  std::string saved;
  require(lib.save_records(&saved, key) == 0);
  sc_library again;
  require(again.load_records(saved, 9, key) == 0);
  return 0;
}
