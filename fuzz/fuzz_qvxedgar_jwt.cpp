// Fuzzes the token checks of the API client: any filer and user token pair
// either fails a check with one of its texts before anything is sent, or
// passes to a request (to a closed local port).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/sec_api.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (platform::ui_set_quiet(true), true);
  (void)quiet;
  static const bool settings = [] {
    edgar_prefs::preferences().api_rate_limit_mode = API_RATE_NONE;
    edgar_prefs::preferences().api_cache_override = 0;
    return true;
  }();
  (void)settings;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const size_t split = text.find('\n');
  const std::string filer = text.substr(0, split);
  const std::string user = split == std::string::npos ? std::string() : text.substr(split + 1);

  sec_api api;
  api.set_end_point("127.0.0.1:9");
  api.set_filer_cik("");  // nothing cached
  api.set_filer_token(filer.c_str());
  api.set_user_token(user.c_str());
  const int result = api.run_cred_verify("0000123456");
  char message[256] = {};
  api.get_error_message(message, sizeof message);
  if (api.get_state() == SEC_API_CHECK_FAILED) {
    static const char* const texts[] = {"No Filer Token set.", "No User Token set.",
                                        "Filer token is not valid JSON Web Token.", "Filer token is expired.",
                                        "User token is not valid JSON Web Token.", "User token is expired."};
    bool known = false;
    for (const char* known_text : texts) known = known || std::strcmp(message, known_text) == 0;
    require(known);
    require(result < 0);
  } else {
    require(api.get_state() == SEC_API_UNDER_WAY);  // nothing listens at the port
  }
  return 0;
}
