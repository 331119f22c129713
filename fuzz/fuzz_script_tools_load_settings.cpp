// Hostile stored upload settings through their decoding: hex, then the
// run-length code, into the 45480-byte record. Nothing may fault; a value
// is taken whole with its size stamp, or the record is left cleared.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/Tools/script_tools/script_tools.h"
#include "FrameWork/Tools/script_tools/upload_control.h"
#include "fuzz/fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  static auto record = std::make_unique<upload_control_s>();
  std::memset(record.get(), 0x5A, sizeof *record);
  const int rc = script_tools::decode_settings(text.c_str(), record.get());
  if (rc == 0) {
    require(record->size == UPLOAD_CONTROL_SIZE);
  } else {
    static const upload_control_s zero{};
    require(rc < 0 && std::memcmp(record.get(), &zero, sizeof zero) == 0);
  }
  return 0;
}
