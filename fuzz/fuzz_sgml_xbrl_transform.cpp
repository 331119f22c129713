// Feeds arbitrary format codes and fact texts to the Inline XBRL
// transformation entry point with a result buffer sized by the input:
// the result and the message stay inside their buffers and end with a NUL,
// and every answer is 0, a warning or an error of the rules' kinds.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/user_interface.h"
#include "fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ui_set_quiet(true);
  if (size < 4) return 0;
  const uint32_t code = (data[0] | (data[1] << 8)) % 180 + (data[2] & 0x80 ? 0xFF00u : 0u);
  const int numeric = data[2] & 1;
  const std::string text(reinterpret_cast<const char*>(data + 3), size - 3);
  const int result_size = 1 + static_cast<int>(data[3]) * 8;
  std::vector<char> result(static_cast<size_t>(result_size) + 16, '\x5A');
  std::vector<char> message(1024 + 16, '\x5A');
  static xbrl_model model;
  const int answer = model.load_ixbrl_apply_transformation(code, numeric, text.c_str(), result.data(), message.data(),
                                                           result_size);
  for (size_t i = static_cast<size_t>(result_size); i < result.size(); ++i) require(result[i] == '\x5A');
  require(std::memchr(result.data(), 0, static_cast<size_t>(result_size)) != nullptr);
  for (size_t i = 1024; i < message.size(); ++i) require(message[i] == '\x5A');
  require(std::memchr(message.data(), 0, 1024) != nullptr);
  const uint32_t kind = static_cast<uint32_t>(answer) & 0xFF000000u;
  require(answer >= 0 || kind == 0x80000000u || kind == 0x84000000u || kind == 0x81000000u);
  return 0;
}
