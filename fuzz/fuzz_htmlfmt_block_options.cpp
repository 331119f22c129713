// Hostile "HTML Block Options" texts: whatever the text (broken hex, run
// codes past 960 bytes, unknown or repeated keys), reading it keeps the
// record whole or unchanged, and what is written back reads back to the
// same record.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Format/block/block.h"
#include "FrameWork/Support/core/string_pool.h"
#include "fuzz/fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  html_format_s record{};
  block::set_format_defaults(&record);
  const int read = block::set_html_options(text.c_str(), &record);
  require(read == 0 || read < 0);
  for (const html_set_s& layout : record.layouts) (void)layout.key;
  // Written and read back: the same record (a first key of the older
  // numbering comes back renumbered, as the reader renumbers it).
  xStringPool pool("fuzz");
  require(block::get_html_options(&pool, &record) == 0);
  html_format_s again{};
  require(block::set_html_options(pool.get_string_pointer(0), &again) == 0);
  if (record.layouts[0].key < 16000) {
    const int keys[HTML_FORMAT_LAYOUTS] = {16071, 16072, 16073, 16074, 16075, 16076, 16077, 16078, 16079, 16070,
                                           16091, 16092, 16093, 16094, 16095, 16096, 16097, 16098, 16099, 16090};
    for (int i = 0; i < HTML_FORMAT_LAYOUTS; ++i) record.layouts[i].key = keys[i];
  }
  require(std::memcmp(&again, &record, sizeof record) == 0);
  return 0;
}
