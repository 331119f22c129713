// Fuzzes the EDGAR Next API's replies as a filing reads them: the first
// byte picks the HTTP status, the rest is the body. Any body is taken or
// refused as a bad reply; the accession numbers, each response's type and
// status, the locator, the tracking number and the error message are read
// into their fixed fields without running past them, and the walk over
// "obj.responses" ends with the array.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Modules/EDGAR/access/mail_box.h"
#include "Modules/EDGAR/access/sec_api.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

// A reply field read into a buffer of its own size: terminated inside it.
template <size_t N>
void read_field(sec_api& api, const char* path, char (&out)[N]) {
  std::memset(out, 'x', N);
  api.get_reply_string(path, out, static_cast<int>(N));
  require(std::memchr(out, 0, N) != nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (platform::ui_set_quiet(true), true);
  (void)quiet;
  if (size < 1) return 0;
  static const int statuses[] = {200, 201, 400, 403, 404, 500, 204, 302};
  const int status = statuses[data[0] % 8];
  const char* body = reinterpret_cast<const char*>(data + 1);
  const size_t length = size - 1;

  sec_api api;
  const int taken = api.take_reply(status, body, length);
  require(taken == 0 || api.get_state() == SEC_API_BAD_REPLY);
  if (status == 204) require(api.get_json() == nullptr && api.get_state() == SEC_API_HTTP_ERROR);
  if (api.get_state() == SEC_API_BAD_REPLY) require(api.get_json() == nullptr);

  char locator[256], tracking[256], why[256], accession[64];
  std::memset(locator, 'x', sizeof locator);
  api.get_locator(locator, sizeof locator);
  require(std::memchr(locator, 0, sizeof locator) != nullptr);
  std::memset(tracking, 'x', sizeof tracking);
  api.get_tracking(tracking, sizeof tracking);
  require(std::memchr(tracking, 0, sizeof tracking) != nullptr);
  std::memset(why, 'x', sizeof why);
  api.get_error_message(why, sizeof why);
  require(std::memchr(why, 0, sizeof why) != nullptr);
  read_field(api, "obj.accessionNumber", accession);
  read_field(api, "obj.type", locator);
  read_field(api, "obj.status", tracking);
  const int can_file = api.get_can_file();
  require(can_file == 0 || can_file == 1 || can_file < 0);

  // The bulk walk: one response after another until one is missing.
  int responses = 0;
  for (int k = 0;; ++k) {
    char path[64], number[64], mode[256], state[32];
    std::snprintf(path, sizeof path, "obj.responses[%d].accessionNumber", k);
    std::memset(number, 0, sizeof number);
    if (api.get_reply_string(path, number, sizeof number) < 0 || !number[0]) break;
    require(std::memchr(number, 0, sizeof number) != nullptr);
    std::snprintf(path, sizeof path, "obj.responses[%d].type", k);
    read_field(api, path, mode);
    std::snprintf(path, sizeof path, "obj.responses[%d].status", k);
    read_field(api, path, state);
    // A number names a notice file only in the EDGAR form.
    if (mail_box_detail::is_accession_number(number)) require(std::strlen(number) == 20);
    ++responses;
    require(static_cast<size_t>(responses) <= length);  // every response takes bytes of the body
  }
  return 0;
}
