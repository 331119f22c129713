// Feeds arbitrary value texts to translate_value under every value type the
// attributes use, and turns each word back into text with small buffers:
// nothing may crash and every text must end inside its buffer.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "Platform/user_interface.h"
#include "fuzz_require.h"

namespace {

// The first input byte picks the entry, modulo the table's 30 entries, so byte 30 gives the first
// again. Adding or moving an entry changes which type a saved input reaches.
const uint32_t value_types[] = {0x50000000, 0x50000001, 0x50000006, 0x50000008, 0x50000065, 0x50000066,
                                0x50000068, 0x50000069, 0x5000006B, 0x5000006C, 0x5000006F, 0x50000071,
                                0x50000073, 0x50000074, 0x50000075, 0x50000076, 0x50000077, 0x50000078,
                                0x500000C9, 0x500000CA, 0x500000CB, 0x500000CC, 0x500000CD, 0x500000CE,
                                0x500000CF, 0x500000D0, 0x500000D1, 0x500000D2, 0x500000D3, 0x500000D4};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ui_set_quiet(true);
  if (size < 3) return 0;
  static dtd* vocabulary = [] {
    dtd* d = new dtd();
    d->default_html(5, nullptr);
    return d;
  }();
  const uint32_t type = value_types[data[0] % (sizeof value_types / sizeof *value_types)];
  // The low byte runs from 1 to 255 and is never 0: data[1] = 0xFF gives 0xFF % 0xFF + 1 = 1.
  const uint32_t token = 0x30000000u | (1u + data[1] % 0xFFu) | ((data[2] & 1) ? 0x100u : 0u);
  // The vocabulary outlives the call, so its flags are set for every input rather than left over
  // from the one before.
  vocabulary->dtd_flags = (data[2] & 2) ? 0x7000u : 0u;
  const std::string text(reinterpret_cast<const char*>(data + 3), size - 3);
  sgml_element e(vocabulary);
  e.reset(0x1000003C);
  uint32_t word = 0;
  int slot = 0;
  e.translate_value(text.c_str(), &word, static_cast<int>(type), token, -1, &slot, (data[2] & 4) ? "p" : nullptr, 0, 0);
  // Sizes run from 1 to 40; at 1 only an empty text fits.
  const int buffer_size = 1 + data[1] % 40;
  // One byte more than pv_to_string is told of holds a guard value, which shows a write just past
  // the end.
  std::vector<char> out(static_cast<size_t>(buffer_size) + 1, '\x5A');
  e.pv_to_string(word, out.data(), buffer_size, token);
  require(out[static_cast<size_t>(buffer_size)] == '\x5A');
  // The search leaves out the guard byte, so the terminator must lie within the size that was
  // passed.
  require(std::memchr(out.data(), 0, static_cast<size_t>(buffer_size)) != nullptr);
  char original[256];
  sgml_element::get_original_error_value(word, original, sizeof original, &e.data);
  char tag[8192];
  e.element_to_string(tag, sizeof tag);
  require(std::memchr(tag, 0, sizeof tag) != nullptr);
  return 0;
}
