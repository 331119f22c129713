// The document's model-based driver with the fuzzer's bytes as its choices:
// random edits through transactions, segment writes and an edit exchange,
// compared with a plain list of lines, then undone and redone.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "FrameWork/Support/documents/tests/mapped_data_model.h"
#include "Platform/user_interface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  platform::ui_set_quiet(true);
  size_t at = 0;
  const md_model::chooser choose = [&](uint32_t limit) -> uint32_t {
    if (limit == 0) return 0;
    uint32_t value = 0;
    for (int i = 0; i < 2; ++i) value = value << 8 | (at < size ? bytes[at++] : 0);
    return value % limit;
  };
  mapped_data md;
  if (md.map_new(MD_MAP_UNDO, 0, 0) < 0) return 0;
  uint64_t flags = 0;
  if (md.map_string("first\r\nsecond\tline\r\n\r\nlast", &flags, nullptr) < 0) return 0;
  edit_data_exchange edx;
  edx.setup_from_mapped_data(&md);
  const std::string failure = md_model::run(&md, &edx, choose, 1 + int(size / 16 % 24));
  edx.close();
  if (!failure.empty()) {
    std::fprintf(stderr, "model mismatch: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
