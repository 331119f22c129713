// Hostile replies and notices through the EDGAR script group's cluster
// builders: the input's first NUL splits an EDGAR Next reply (read as JSON
// and turned into the filer view's pairs) from a notice text (given to every
// EDGARResponse reader, once as text and once through a message handle).
// Every call must end as an outcome, never as an engine failure, a crash or
// a read outside the reply or the notice.
#include "FrameWork/Support/script/script.h"  // first: its log class before the C headers
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Support/files/json.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_names.h"
#include "FrameWork/Support/script/tests/script_call_fixture.h"
#include "Modules/EDGAR/shell/edgar_script.h"
#include "Modules/EDGAR/shell/module_control.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

// The readers that take a notice (the series reader also with its flag).
constexpr uint32_t readers_low[] = {0x091, 0x092, 0x093, 0x094, 0x095, 0x096, 0x097,
                                    0x098, 0x099, 0x0A1, 0x0A2, 0x0A5, 0x0A6};

int readers_dispatch(call_fixture& f, uint32_t low) {
  sl_dll_session_s session{};
  session.owner = &f.s;
  return qvxedgar_script::script_function_dispatch(&session, qvxedgar_script::GROUP_CODE | low, f.call.get());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (platform::ui_set_quiet(true), qvxedgar_script::script_register(),
                             qvxedgar_shell::register_response_script_handlers(), true);
  (void)ready;
  const char* begin = reinterpret_cast<const char*>(data);
  const char* split = static_cast<const char*>(std::memchr(begin, 0, size));
  const std::string reply_text(begin, split ? static_cast<size_t>(split - begin) : size);
  std::string notice = split ? std::string(split + 1, begin + size) : std::string();
  if (notice.find('\0') != std::string::npos) notice.resize(notice.find('\0'));

  {
    call_fixture f;
    json reply;
    json* parsed = reply.load_string(reply_text.c_str()) >= 0 ? &reply : nullptr;
    require(qvxedgar_shell::next_filer_cluster(&f.s, f.call.get(), parsed, reply_text.c_str()) == 0);
    // Either the pairs with the whole reply last, or the refusal.
    const std::string cluster = f.cluster_text();
    require(cluster.find("Raw JSON") != std::string::npos ||
            f.s.last_error_code == static_cast<int>(0x84000000u));
  }

  for (uint32_t low : readers_low) {
    call_fixture f;
    f.astring(notice.c_str());
    if (low == 0x099) f.integer(1);
    require(readers_dispatch(f, low) == 0);
  }
  call_fixture f;
  f.astring(notice.c_str());
  require(readers_dispatch(f, 0x0A4) == 0);
  void* handle = f.call->result.handle_result;
  if (handle == nullptr) return 0;
  for (uint32_t low : readers_low) {
    std::memset(f.call.get(), 0, sizeof(sp_call_s));
    f.used = 0;
    f.handle(handle);
    require(readers_dispatch(f, low) == 0);
  }
  return 0;
}
