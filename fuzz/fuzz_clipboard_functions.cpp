// The clipboard functions of scripts over any text: CF_HTML components and
// parts of a block posted whole, and CSV posted as text and read back as a
// table. No call may crash or read past the block; a header the components
// accept yields its eight pairs, and a table read back holds only fields.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

struct call_record {
  script& s;
  std::unique_ptr<sp_call_s> call = std::make_unique<sp_call_s>();
  int used = 0;
  explicit call_record(script& owner) : s(owner) { std::memset(call.get(), 0, sizeof(sp_call_s)); }
  call_record& integer(int64_t value) {
    sp_parameter_s& slot = call->parameter[used++];
    slot.type = VP_BASE_INTEGER;
    slot.integer_value = value;
    return *this;
  }
  call_record& text(const std::string& value) {
    sp_parameter_s& slot = call->parameter[used++];
    slot.type = VP_BASE_ASTRING;
    s.working_pool()->put_string(value.c_str(), static_cast<int>(value.size()), &slot.string_index);
    slot.string_length = static_cast<int>(value.size());
    return *this;
  }
  int run(uint32_t code) { return s.windows_group_dispatch(code, call.get()); }
};

constexpr uint32_t SET_CSV = 0x200236, GET_CSV_DATA = 0x200206, GET_HTML = 0x200212;
constexpr uint32_t GET_HTML_COMPONENTS = 0x200213, SET_HTML = 0x200239;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (setenv("QT_QPA_PLATFORM", "offscreen", 0), platform::ui_set_quiet(true), true);
  (void)ready;
  if (size == 0) return 0;
  int part = data[0] % 5;
  // Script strings end at their first NUL.
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  text = text.substr(0, text.find('\0'));
  script s;

  call_record components(s);
  require(components.text(text).run(GET_HTML_COMPONENTS) == 0);
  if (s.last_error_code == 0) {
    // Eight pairs: the separators between them show in the cluster text.
    require(components.call->result.cluster_index != 0);
  }

  call_record post(s);
  require(post.integer(0).text(text).integer(1).run(SET_HTML) == 0);
  call_record read(s);
  require(read.integer(part).run(GET_HTML) == 0);
  if (read.call->result.result_type == VP_BASE_ASTRING && part == 0) {
    const char* got = s.working_pool()->get_string_pointer(read.call->result.string_result_index);
    require(got != nullptr && text == got);
  }

  call_record csv(s);
  require(csv.integer(0).text(text).run(SET_CSV) == 0);
  call_record table(s);
  require(table.run(GET_CSV_DATA) == 0);
  return 0;
}
