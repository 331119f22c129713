// Hostile formats and values for the format engine: whatever the format and
// the values, the output stays inside its size, is terminated, and the
// result is the output's length or one of the engine's codes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_require.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"

namespace {

// The values: each takes a kind byte and eight value bytes.
void add_values(script* s, sp_call_s* call, const uint8_t* data, size_t size) {
  int slot = 0;
  for (size_t at = 0; at + 9 <= size && slot < 8; at += 9) {
    uint64_t bits = 0;
    std::memcpy(&bits, data + at + 1, 8);
    sp_parameter_s& p = call->parameter[slot++];
    switch (data[at] % 5) {
      case 0: p.type = VP_BASE_INTEGER; p.integer_value = static_cast<int64_t>(bits); break;
      case 1: p.type = VP_BASE_FLOAT; std::memcpy(&p.float_value, &bits, 8); break;
      case 2: {
        p.type = VP_BASE_ASTRING;
        std::string text(reinterpret_cast<const char*>(data + at + 1), 8);
        s->working_pool()->put_string(text.c_str(), -1, &p.string_index);
        break;
      }
      case 3: {
        p.type = VP_BASE_WSTRING;
        char16_t text[5] = {};
        std::memcpy(text, data + at + 1, 8);
        s->working_pool()->put_w_string(text, -1, &p.string_index);
        break;
      }
      default: p.type = VP_BASE_HANDLE; p.handle_value = reinterpret_cast<void*>(static_cast<uintptr_t>(bits)); break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // First byte: the output size; then the format up to a NUL; then values.
  int out_size = 1 + data[0] * 17;
  const uint8_t* rest = data + 1;
  size_t left = size - 1;
  const void* nul = std::memchr(rest, 0, left);
  size_t format_length = nul ? static_cast<const uint8_t*>(nul) - rest : left;
  std::string format(reinterpret_cast<const char*>(rest), format_length);
  static script s;
  auto call = std::make_unique<sp_call_s>();
  std::memset(call.get(), 0, sizeof(sp_call_s));
  if (nul) add_values(&s, call.get(), rest + format_length + 1, left - format_length - 1);

  std::vector<char> out(static_cast<size_t>(out_size) + 8, '#');
  int n = 0;
  int result = s.format_parameters_to_string(format.c_str(), call.get(), &n, out.data(), out_size);
  require(std::memchr(out.data(), 0, static_cast<size_t>(out_size)) != nullptr);
  require(out[static_cast<size_t>(out_size)] == '#');
  require(result < out_size);

  std::u16string wide_format(format.begin(), format.end());
  std::vector<char16_t> wide(static_cast<size_t>(out_size) + 8, u'#');
  n = 0;
  result = s.format_parameters_to_string(wide_format.c_str(), call.get(), &n, wide.data(), out_size);
  require(result < out_size && wide[static_cast<size_t>(out_size)] == u'#');
  s.working_pool()->reset();
  if (s.error_log() != nullptr) s.error_log()->reset();
  return 0;
}
