// Fuzzes the readers of the filer-management sign-in: the nonce, state and
// code of an address, a page's first link, the host check of an address the
// sign-in would follow, and the sign-out form. Values stay within their
// fields and their characters, the first link within 511 characters and
// without a double quote, an allowed address on one of the listed hosts
// with a rest that starts with "/", and a found form gives four values.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "Modules/EDGAR/access/sec_filer_mgr.h"
#include "fuzz/fuzz_require.h"

namespace {

bool fuzz_value_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string text(input.c_str());  // the readers take a reply up to its first NUL

  for (const char* key : {"nonce", "state", "code"}) {
    char value[256];
    std::memset(value, 'x', sizeof value);
    if (filer_mgr_pages::extract_value(text.c_str(), key, value)) {
      const size_t n = std::strlen(value);
      require(n > 0 && n < sizeof value);
      for (size_t i = 0; i < n; ++i) require(fuzz_value_character(value[i]));
      require(text.find(std::string(key) + "=" + value) != std::string::npos);
    } else {
      require(value[0] == 0);
    }
  }

  std::string link;
  if (filer_mgr_pages::first_link(text, &link)) {
    require(!link.empty() && link.size() <= 511);
    require(link.find('"') == std::string::npos);
  }

  const char* const hosts[] = {"localhost:4443", "sign.example"};
  std::string host, rest;
  if (filer_mgr_pages::split_allowed_address(text, hosts, 2, &host, &rest)) {
    require(host == "localhost:4443" || host == "sign.example" || host == "sign.example:443");
    require(!rest.empty() && rest[0] == '/');
    require(rest.find('#') == std::string::npos);
  }

  char token[512], client[512], redirect[512], state[512];
  const int result = filer_mgr_pages::logout_get_params(text.c_str(), token, client, redirect, state);
  require(result == 0 || result == ERROR_SYNTAX);
  for (const char* out : {token, client, redirect, state}) {
    require(std::strlen(out) < 512);
    if (result == 0) require(out[0] != 0);
  }
  return 0;
}
