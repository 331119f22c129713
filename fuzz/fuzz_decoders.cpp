// Hostile text for the four decoders: Base64, Base32, uu and quoted-printable
// must stay inside their buffers and end, whatever the bytes. The first byte
// chooses the decoder and form; the rest is the text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/strings/encoding.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 1 << 16) return 0;
  const int choice = data[0];
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  text = text.c_str();  // the decoders take zero-terminated texts
  switch (choice % 6) {
    case 0: {
      std::vector<uint8_t> out((text.size() + 3) / 4 * 3 + 1);
      int count = 0;
      encoding::base64_decode_line(text.c_str(), out.data(), &count);
      if (count > static_cast<int>(out.size())) __builtin_trap();
      break;
    }
    case 1: {
      mem_acd_s acd{};
      acd.flags = MEM_SILENT;
      encoding::base64_decode_buffer(text.c_str(), &acd, -1);
      mem::release(&acd);
      break;
    }
    case 2: {
      std::vector<uint8_t> out(text.size() * 5 / 8 + (choice & 8 ? 0 : 1));
      int count = encoding::base32_decode(text.c_str(), out.data(), static_cast<int>(out.size()));
      if (count > static_cast<int>(out.size())) __builtin_trap();
      mem_acd_s acd{};
      encoding::base32_decode_buffer(text.c_str(), &acd);
      mem::release(&acd);
      break;
    }
    case 3: {
      uint8_t out[64];
      int count = 0;
      if (encoding::uu_decode_line(text.c_str(), out, &count) == 0 && (count < 0 || count > 63)) __builtin_trap();
      break;
    }
    case 4: {
      mem_acd_s acd{};
      char name[260];
      encoding::uu_decode_image(text.c_str(), &acd, name);
      if (acd.used > acd.allocated) __builtin_trap();
      mem::release(&acd);
      break;
    }
    default: {
      std::vector<char> out(text.size() + 1);
      encoding::decode_quoted_print(text.data(), out.data());
      if (std::strlen(out.data()) > text.size()) __builtin_trap();
      break;
    }
  }
  return 0;
}
