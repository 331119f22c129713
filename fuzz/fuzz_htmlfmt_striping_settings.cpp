// The striping styles read from any settings text: never more styles than
// slots, every name ends inside its slot, and what is written back reads
// back to the same text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tables/table_striping.h"
#include "FrameWork/Support/core/string_pool.h"
#include "fuzz/fuzz_require.h"

namespace {

std::string written_styles() {
  xStringPool pool("fuzz");
  require(table::get_striping_parameters(&pool) == 0);
  const char* text = pool.is_pool_allocated() ? pool.get_string_pointer(0) : nullptr;
  return text != nullptr ? text : "";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  text.erase(std::find(text.begin(), text.end(), '\0'), text.end());
  striping_state() = striping_state_s{};
  table::set_striping_defaults();
  table::set_striping_parameters(text.c_str());
  const striping_state_s& state = striping_state();
  for (const striping_style_s& style : state.list)
    require(std::memchr(style.name, 0, sizeof style.name) != nullptr);
  require(std::memchr(state.current.name, 0, sizeof state.current.name) != nullptr);
  const std::string once = written_styles();
  if (once.empty()) return 0;
  striping_state() = striping_state_s{};
  require(table::set_striping_parameters(once.c_str()) == 0);
  require(written_styles() == once);
  return 0;
}
