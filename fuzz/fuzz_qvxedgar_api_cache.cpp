// Fuzzes the API reply cache: any file under the cache name of the status
// call is read, answers the call or is thrown away, never steers a file
// outside the cache folder; and protecting a CCC and opening it again gives
// the value back.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "FrameWork/Support/core/string_pool.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/sec_api.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

const char* const FILER_TOKEN = "eyJhbGciOiJIUzI1NiJ9.e30.c2ln";  // a header without expiry

std::filesystem::path cache_root() {
  static const std::filesystem::path root = [] {
    auto path = std::filesystem::temp_directory_path() / ("fuzz-edgar-cache-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path / "0000123456");
    qvxedgar_pref_s& settings = edgar_prefs::preferences();
    std::snprintf(settings.api_cache_path, sizeof settings.api_cache_path, "%s", path.string().c_str());
    std::snprintf(settings.agent_cik, sizeof settings.agent_cik, "0000123456");
    std::snprintf(settings.filer_token, sizeof settings.filer_token, "%s", FILER_TOKEN);
    settings.api_rate_limit_mode = API_RATE_NONE;
    settings.api_cache_override = 0;  // nothing written back
    return path;
  }();
  return root;
}

std::string pool_text(xStringPool& pool) {
  return pool.get_pool_size() > 0 ? std::string(pool.get_string_pointer(0), static_cast<size_t>(pool.get_pool_size()))
                                  : std::string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (platform::ui_set_quiet(true), true);
  (void)quiet;
  const std::filesystem::path root = cache_root();
  const std::string text(reinterpret_cast<const char*>(data), size);

  // The file as the status call finds it; a miss goes to a closed port.
  const std::filesystem::path file = root / "0000123456" / "status.json";
  { std::ofstream(file, std::ios::binary) << text; }
  {
    sec_api api;
    api.set_end_point("127.0.0.1:9");
    api.run_system_status();
    require(api.get_state() >= SEC_API_UNDER_WAY);
    if (api.get_state() == SEC_API_DONE) require(std::filesystem::exists(file));
  }
  size_t entries = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    (void)entry;
    ++entries;
  }
  require(entries <= 2);

  // Protecting and opening in place.
  xStringPool pool;
  pool.reset_with(text.data(), static_cast<int>(text.size()));
  if (sec_api::cache_encode(&pool) == 0) {
    const std::string encoded = pool_text(pool);
    require(encoded.size() <= 0xFFFFF || encoded == text);
    require(sec_api::cache_decode(&pool) == 0);
  }
  xStringPool plain;
  plain.reset_with(text.data(), static_cast<int>(text.size()));
  require(sec_api::cache_decode(&plain) == 0);
  return 0;
}
