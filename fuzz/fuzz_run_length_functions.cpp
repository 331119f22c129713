// Fuzzes RunLengthEncode and RunLengthDecode as scripts call them: arrays of
// fuzzer-chosen widths, lengths and contents, destinations of any capacity
// and any marker. The coders must never write past the destination (the
// arrays' storage is exact, so the sanitizer sees any overrun) and must
// report at most the destination's capacity.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/fuzz_require.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "Platform/user_interface.h"

namespace {

const int widths[] = {VP_TYPE_BYTE, VP_TYPE_WORD, VP_TYPE_DWORD, VP_TYPE_INT};

int make_array(script& s, const char* name, int type, int elements) {
  variable_pool* pool = s.global_pool();
  int entry = pool->add(name, static_cast<uint32_t>(type));
  vp_subscript_s shape{};
  shape.count = 1;
  shape.index[0] = elements;
  pool->create_array(pool->get_record(entry), &shape);
  return entry;
}

void pass_array(script& s, sp_call_s* call, int n, int entry, int type) {
  sp_parameter_s& slot = call->parameter[n];
  slot.type = type == VP_TYPE_BYTE ? static_cast<uint32_t>(VP_BASE_ASTRING)
                                   : static_cast<uint32_t>(variable_pool::get_base_type(type));
  slot.kind = SP_KIND_VARIABLE | SP_KIND_ARRAY;
  slot.pool = s.global_pool();
  slot.variable_index = entry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ui_set_quiet(true);
  if (size < 7 || size > 65536) return 0;
  int type = widths[data[0] % 4];
  int target_type = data[1] % 8 == 0 ? widths[data[1] / 8 % 4] : type;
  bool encode = data[2] & 1;
  uint32_t marker = 0;
  std::memcpy(&marker, data + 3, 4);
  int width = variable_pool::get_type_size(type);
  const uint8_t* body = data + 7;
  size_t body_size = size - 7;
  int elements = static_cast<int>(body_size / size_t(width));
  if (elements < 1) return 0;
  int capacity = 1 + (data[2] >> 1) * 3;

  script s;
  auto call = std::make_unique<sp_call_s>();
  std::memset(call.get(), 0, sizeof(sp_call_s));
  int source = make_array(s, "source", type, elements);
  std::memcpy(s.global_pool()->get_value_pointer(source, nullptr), body, size_t(elements) * size_t(width));
  int target = make_array(s, "target", target_type, capacity);
  pass_array(s, call.get(), 0, source, type);
  pass_array(s, call.get(), 1, target, target_type);
  call->parameter[2].type = VP_BASE_INTEGER;
  call->parameter[2].integer_value = marker;
  require((encode ? s.run_length_encode(call.get()) : s.run_length_decode(call.get())) == 0);
  require(call->result.integer_result >= 0 && call->result.integer_result <= capacity);
  return 0;
}
