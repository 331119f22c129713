// Sign's numeric texts: any bytes as the text must give -1, 0 or 1, or the
// syntax or overflow code with its message, and never read past the text.
#include "FrameWork/Support/script/script.h"  // first: its log class before the C headers
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/script_call.h"
#include "fuzz/fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  if (text.find('\0') != std::string::npos) text.resize(text.find('\0'));
  script s;
  auto call = std::make_unique<sp_call_s>();
  std::memset(call.get(), 0, sizeof(sp_call_s));
  sp_parameter_s& slot = call->parameter[0];
  slot.type = VP_BASE_ASTRING;
  s.working_pool()->put_string(text.c_str(), -1, &slot.string_index);
  slot.string_length = static_cast<int>(text.size());
  require(s.sign(call.get()) == 0);
  const uint32_t result = static_cast<uint32_t>(call->result.integer_result);
  if (static_cast<int32_t>(result) >= -1 && static_cast<int32_t>(result) <= 1) {
    require(s.last_error_code == 0);
  } else {
    require(result == 0x84000000u || result == 0x83000000u);
    require(std::strcmp(s.last_error_text, "Invalid numeric format") == 0);
  }
  return 0;
}
