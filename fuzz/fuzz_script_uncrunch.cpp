// Fuzzes the uncruncher: any bytes as a crunched file image, the same bytes
// as the enciphered data behind a well-formed header, and a pack of them
// that must unpack to the same bytes. A damaged image must fail with a code.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_require.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_crunch.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/filetypes/rc4.h"
#include "Platform/user_interface.h"

namespace {

std::string pool_text(xStringPool& pool) {
  int size = pool.get_pool_size();
  return size > 0 ? std::string(pool.get_string_pointer(0), size_t(size)) : std::string();
}

// The bytes through script::uncrunch_code: 1 and new text, 0 and the same
// text, or a code and the same text.
void check_pool(const std::string& image) {
  xStringPool pool("fuzz");
  if (!image.empty()) pool.append_string(image.data(), static_cast<int>(image.size()));
  int result = script::uncrunch_code(&pool);
  require(result == 0 || result == 1 || result < 0);
  if (result != 1) require(pool_text(pool) == image);
  if (result == 0) require(!sl_is_crunched(image.data(), image.size()));
}

void put_u32(std::string* image, int at, uint32_t value) {
  for (int i = 0; i < 4; ++i) (*image)[size_t(at + i)] = char(value >> (8 * i));
}

// A header that is right in every field but the claimed plain length, which
// the first input bytes choose, before the fuzzer's bytes as data. The data
// is enciphered first, so that the inflater sees the fuzzer's bytes.
std::string framed(const uint8_t* data, size_t size) {
  std::string image(SL_CRUNCH_HEADER_SIZE, '\0');
  std::memcpy(image.data(), SL_CRUNCH_MARKER, SL_CRUNCH_MARKER_LENGTH);
  uint32_t plain = size >= 2 ? uint32_t(data[0]) << 8 | data[1] : 0;
  put_u32(&image, SL_CRUNCH_AT_VERSION, SL_CRUNCH_VERSION);
  put_u32(&image, SL_CRUNCH_AT_PLAIN_LENGTH, plain);
  put_u32(&image, SL_CRUNCH_AT_DATA_LENGTH, uint32_t(size));
  put_u32(&image, SL_CRUNCH_AT_DATA_OFFSET, SL_CRUNCH_HEADER_SIZE);
  std::string body(reinterpret_cast<const char*>(data), size);
  unsigned char key[SL_CRUNCH_KEY_SIZE];
  sl_crunch_key(key);
  rc4::encrypt(key, SL_CRUNCH_KEY_SIZE, body.data(), body.size(), body.data());
  return image + body;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ui_set_quiet(true);
  if (size > (1u << 20)) return 0;
  std::string raw(reinterpret_cast<const char*>(data), size);
  check_pool(raw);
  // The raw bytes behind the marker, so the header checks see them.
  check_pool(std::string(SL_CRUNCH_MARKER, SL_CRUNCH_MARKER_LENGTH) + std::string(1, '\0') + raw);
  check_pool(framed(data, size));

  // Packing any bytes and unpacking them gives them back.
  xStringPool packed("fuzz"), plain("fuzz");
  require(sl_crunch_pack(raw.data(), static_cast<int>(raw.size()), &packed) == 0);
  std::string image = pool_text(packed);
  require(sl_crunch_unpack(image.data(), static_cast<int>(image.size()), &plain) == 0);
  require(pool_text(plain) == raw);
  return 0;
}
