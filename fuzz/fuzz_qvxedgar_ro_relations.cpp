// Fuzzes the relation import into one owner: the first byte picks how many
// relations the owner holds first (0 to 20); the rest is the CSV. The
// owner keeps at most 20 relations, no owner is added, and the library
// saves and loads back.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_require.h"
#include "FrameWork/Database/tables/data_table.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Modules/EDGAR/shell/libraries/ro_library.h"

namespace {
int ro_relations_quiet_box(mb::mb_control_s*) { return mb::IDOK; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 16)) return 0;
  mb::set_dialog_runner(ro_relations_quiet_box);
  ro_library lib;
  lib.silent = 1;
  std::string start = "Reporting Owner CIK,Name,Issuer CIK\r\n";
  const int held = data[0] % 21;
  for (int k = 0; k < held; ++k) start += "0000000042,Jo," + std::to_string(1000000000 + k) + "\r\n";
  if (held == 0) start += "0000000042,Jo,\r\n";
  lib.import_csv(start.c_str(), 0);
  require(lib.owners.size() == 1);
  const std::string source(reinterpret_cast<const char*>(data + 1), size - 1);
  xStringPool pool("fuzz");
  pool.reset_with(source.c_str(), static_cast<int>(source.size()) + 1);
  data_table table;
  if (table.create_table_from_csv(&pool, nullptr, nullptr) >= 0) lib.import_csv_relation(&table, 0, 0);
  require(lib.owners.size() == 1);
  require(lib.owners[0].relation_count <= RO_MAX_RELATIONS);
  std::string saved;
  require(lib.export_csv(&saved, 0) == 0);
  ro_library again;
  require(again.load_lines(saved, 9) == 0);
  return 0;
}
