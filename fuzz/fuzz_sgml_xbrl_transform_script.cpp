// Fuzzes XBRLTransformData: transformation names (or "#" and a code in
// hexadecimal) times values. The input is the name, a new line and the
// value; a first byte of "!" makes the call on an XBRL Object instead of a
// model of its own. No call may crash or hang, the result is always a text
// no longer than the value allows, and a call without an object leaves no
// object behind.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/SGML/script/sgml_function_codes.h"
#include "FrameWork/SGML/script/sgml_script.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_names.h"
#include "FrameWork/Support/script/script_handles.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

void put_text(script& s, sp_parameter_s& slot, const std::string& text) {
  slot.type = VP_BASE_ASTRING;
  s.working_pool()->put_string(text.c_str(), static_cast<int>(text.size()), &slot.string_index);
  slot.string_length = static_cast<int>(text.size());
}

int live_handles(script& s) {
  int count = 0;
  for (int i = 0; i < s.handles.table.count(); ++i)
    if (s.handles.table.at(i)->object != nullptr) ++count;
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (setenv("QT_QPA_PLATFORM", "offscreen", 0), platform::ui_set_quiet(true),
                       sgml::set_app_data(support::app()), true);
  (void)ready;
  if (size == 0 || size > 4096) return 0;
  std::string text(reinterpret_cast<const char*>(data), size);
  const bool with_object = text[0] == '!';
  if (with_object) text.erase(0, 1);
  const size_t cut = text.find('\n');
  const std::string name = text.substr(0, cut);
  const std::string value = cut == std::string::npos ? "" : text.substr(cut + 1);

  script s;
  sl_dll_session_s session{};
  session.owner = &s;
  void* object = nullptr;
  if (with_object) {
    auto made = std::make_unique<sp_call_s>();
    std::memset(made.get(), 0, sizeof(sp_call_s));
    require(sgml::script_function_dispatch(&session, sgml_fn::XBRLCreateObject, made.get()) == 0);
    object = made->result.handle_result;
    require(object != nullptr);
  }
  const int before = live_handles(s);
  auto call = std::make_unique<sp_call_s>();
  std::memset(call.get(), 0, sizeof(sp_call_s));
  int n = 0;
  if (object != nullptr) {
    call->parameter[n].type = VP_BASE_HANDLE;
    call->parameter[n++].handle_value = object;
  }
  if (!name.empty() && name[0] == '#') {
    call->parameter[n].type = VP_BASE_INTEGER;
    call->parameter[n++].integer_value = static_cast<int64_t>(std::strtoul(name.c_str() + 1, nullptr, 16));
  } else {
    put_text(s, call->parameter[n++], name);
  }
  put_text(s, call->parameter[n++], value);
  s.clear_last_error();
  const int result = sgml::script_function_dispatch(&session, sgml_fn::XBRLTransformData, call.get());
  require(result == 0 || result < 0);
  if (result == 0) {
    const char* out = s.working_pool()->get_string_pointer(call->result.string_result_index);
    const int length = call->result.string_result_length;
    require(length >= 0 && (out != nullptr || length == 0));
    require(static_cast<size_t>(length) < std::max<size_t>(value.size() + 1, 4096));
  }
  require(live_handles(s) == before);
  return 0;
}
