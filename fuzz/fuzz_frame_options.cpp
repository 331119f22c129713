// Fuzz target: section "Application Frame" of the preferences. The input is
// read as settings text, and again with the section heading before it; every
// setting then stays in its range, the password is printable ASCII that the
// block holds, and the published save flags are made of the block's own
// bits. Written out and read again the settings give the same text (the
// password's padding aside) and the same password.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Frame/frame/fw_options.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/user_interface.h"

namespace {

bool ends_within(const char* text, size_t size) { return std::memchr(text, 0, size) != nullptr; }

void check(const fw_options& o, bool published) {
  if (o.file_open_share_mode < 0 || o.file_open_share_mode > 2) __builtin_trap();
  if (o.save_backup_mode < 0 || o.save_backup_mode > 2) __builtin_trap();
  if (o.save_journal_limit < 2 || o.save_journal_limit > 15) __builtin_trap();
  if (o.smtp_port == 0) __builtin_trap();
  if (!ends_within(o.smtp_alias, sizeof o.smtp_alias) || !ends_within(o.smtp_hostname, sizeof o.smtp_hostname) ||
      !ends_within(o.smtp_user, sizeof o.smtp_user) || !ends_within(o.smtp_password, sizeof o.smtp_password) ||
      !ends_within(o.smtp_from_email, sizeof o.smtp_from_email) ||
      !ends_within(o.enterprise_data_store_path, sizeof o.enterprise_data_store_path))
    __builtin_trap();
  for (const char* c = o.smtp_password; *c; ++c)
    if (*c < 0x20 || *c > 0x7E) __builtin_trap();
  if (!published) return;
  const uint32_t save = support::app()->save_flags;
  if (save & ~0x7FFu) __builtin_trap();
  if ((save & 0x100) && (save & 0xFF) != static_cast<uint32_t>(o.save_journal_limit)) __builtin_trap();
}

// The settings text without its password line, and the password.
std::string written(fw_options& o) {
  xStringPool pool("fuzz");
  if (o.get_parameters(&pool) < 0) __builtin_trap();
  const char* start = pool.get_string_pointer(0);
  std::string text = start ? start : "";
  size_t line = text.find("\r\nSMTP Password=enc:");
  if (line == std::string::npos) __builtin_trap();
  text.erase(line, text.find("\r\n", line + 2) - line);
  return text + "\n" + o.smtp_password;
}

void round_trip(const std::string& text) {
  fw_options& o = fw_options::settings();
  o.set_defaults();
  const bool read = o.set_parameters(text.c_str()) >= 0;
  check(o, read);
  std::string first = written(o);
  xStringPool pool("fuzz");
  o.get_parameters(&pool);
  std::string stored = pool.get_string_pointer(0);
  o.set_defaults();
  if (o.set_parameters(stored.c_str()) < 0) __builtin_trap();
  check(o, true);
  if (written(o) != first) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ui_set_quiet(true);
  std::string text(reinterpret_cast<const char*>(data), size);
  text.resize(std::strlen(text.c_str()));
  round_trip(text);
  round_trip("[Application Frame]\r\n" + text);
  return 0;
}
