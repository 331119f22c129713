// Hostile template files: read_templates keeps every entry's line inside
// the pool and its name ended within its field; the file written from what
// was read reads back into the same groups and items, in the same order.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Collaboration/templates/ct_manager.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (platform::ui_set_quiet(true), true);
  (void)quiet;
  cm_ct_manager read;
  read.append_text(std::string(reinterpret_cast<const char*>(data), size));
  require(read.read_templates() == 0);
  for (const template_entry& entry : read.entries) {
    require(entry.line >= 0 && static_cast<size_t>(entry.line) < read.lines.size());
    require(std::memchr(entry.name, 0, sizeof entry.name) != nullptr);
    require(entry.kind == 0 || entry.kind == 1);
    cm_c_task_s task{};
    const int got = read.get_template_task(static_cast<int>(&entry - read.entries.data()), &task);
    require(entry.kind == 1 ? got == 0 : got == CT_ERROR_NOT_ITEM);
  }
  std::strcpy(read.prefix, "UT");
  std::string written;
  require(read.write_templates(&written) == 0);
  cm_ct_manager again;
  again.append_text(written);
  require(again.read_templates() == 0);
  require(again.entries.size() == read.entries.size());
  for (size_t i = 0; i < read.entries.size(); ++i) {
    require(again.entries[i].kind == read.entries[i].kind);
    require(std::strcmp(again.entries[i].name, read.entries[i].name) == 0);
  }
  return 0;
}
