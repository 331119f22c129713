// Hostile function lookup sheets through the function picker's reading:
// the XML sheet, the pruning and the index. Nothing may fault or hang; the
// pruned sheet keeps no function the engine does not know, and the index
// is sorted with each name once.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Tools/script_tools/script_tools.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {
int fuzz_flt_quiet_box(mb::mb_control_s*) { return mb::IDOK; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    platform::ui_set_quiet(true);
    mb::set_dialog_runner(fuzz_flt_quiet_box);
    return true;
  }();
  (void)quiet;
  data_sheet sheet;
  if (sheet.import_from_xml_text(reinterpret_cast<const char*>(data), static_cast<int64_t>(size), 0) < 0) return 0;
  if (script_tools::prune_function_table(&sheet) < 0) return 0;
  char name[512];
  for (int row = SCRIPT_TABLE_FIRST_ROW; row < sheet.row_count; ++row) {
    if (sheet.get_cell_text(row, SCRIPT_COLUMN_FUNCTION, name, sizeof name) < 0 || name[0] == 0) continue;
    if (std::strlen(name) < sizeof name - 1) require(script::is_sctipt_api_function(name) == 1);
  }
  script_function_index index;
  const int count = script_tools::build_function_index(&sheet, &index);
  require(count >= 0 && static_cast<size_t>(count) == index.entries.size());
  for (size_t i = 1; i < index.entries.size(); ++i) {
    require(script_tools::insert_function_sort(&index.entries[i - 1], &index.entries[i]) <= 0);
    require(std::strcmp(index.entries[i - 1].name, index.entries[i].name) != 0);
  }
  return 0;
}
