// Fuzzes GetEncryptedSetting over arbitrary stored texts: the bytes (one
// line, with or without the question marks) are written as a setting and
// read back under a fuzzer-chosen password. Every read ends with a text
// result, never reads past the stored value or the deciphered bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "fuzz/fuzz_require.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "Platform/user_interface.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ui_set_quiet(true);
  if (size < 1 || size > 200000) return 0;
  static const std::string file = [] {
    const char* folder = std::getenv("TMPDIR");
    return (fs::path(folder && *folder ? folder : "/tmp") / ("qvx_fuzz_settings_" + std::to_string(std::rand()) +
                                                            ".ini"))
        .string();
  }();
  size_t password_length = data[0] % 40;
  std::string password(reinterpret_cast<const char*>(data) + 1, std::min(password_length, size - 1));
  std::string value(reinterpret_cast<const char*>(data) + 1 + password.size(), size - 1 - password.size());
  for (char& c : value)
    if (c == '\r' || c == '\n' || c == 0) c = '?';
  for (char& c : password)
    if (c == 0) c = 'p';
  if (data[0] & 0x80) value = "?" + value + "?";
  std::ofstream(file, std::ios::binary) << "[S]\r\nE=" << value << "\r\n";

  script s;
  auto call = std::make_unique<sp_call_s>();
  std::memset(call.get(), 0, sizeof(sp_call_s));
  const std::string texts[] = {file, "S", "E", password};
  for (int i = 0; i < 4; ++i) {
    sp_parameter_s& slot = call->parameter[i];
    slot.type = VP_BASE_ASTRING;
    s.working_pool()->put_string(texts[i].c_str(), -1, &slot.string_index);
    slot.string_length = static_cast<int>(texts[i].size());
  }
  require(s.get_encrypted_setting(call.get()) == 0);
  require(call->result.result_type == VP_BASE_ASTRING);
  return 0;
}
