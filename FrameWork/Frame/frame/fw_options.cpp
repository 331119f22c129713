// The frame's settings object: the defaults, section "Application Frame"
// read and written (the password stored encoded), what the block publishes
// in the shared record, and the option pages it hands the preferences.
#include "FrameWork/Frame/frame/fw_options.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "FrameWork/Frame/frame/frame_detail.h"
#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/filetypes/pass_hash.h"
#include "FrameWork/Support/strings/encoding.h"

namespace {

constexpr const char* SECTION = "Application Frame";
constexpr const char* ENCODED_PREFIX = "enc:";
constexpr int ENCODED_PREFIX_LENGTH = 4;
// The longest value the block takes, and a little more to see a longer one.
constexpr int SETTING_VALUE_SIZE = fw_settings_s::HOST_SIZE + 2;

// The keys in the order they are written, with their field.
enum key_kind { k_int, k_flags, k_port, k_text, k_password };
struct key_s {
  const char* name;
  key_kind kind;
  size_t offset;  // of the field in fw_settings_s
  int size;       // text fields: the buffer; numbers: the lowest allowed value
  int maximum;    // numbers: the highest allowed value
};

#define FIELD(f) offsetof(fw_settings_s, f)
constexpr int ANY_LOW = INT32_MIN, ANY_HIGH = INT32_MAX;
const key_s setting_keys[] = {
    {"File Open Share Mode", k_int, FIELD(file_open_share_mode), 0, 2},
    {"Save Backup Mode", k_int, FIELD(save_backup_mode), 0, 2},
    {"Backup Files Hidden", k_int, FIELD(backup_files_hidden), ANY_LOW, ANY_HIGH},
    {"Save Journal Limit", k_int, FIELD(save_journal_limit), 2, 15},
    {"File Lock Cookies", k_int, FIELD(file_lock_cookies), ANY_LOW, ANY_HIGH},
    {"File Edit Log", k_int, FIELD(file_edit_log), ANY_LOW, ANY_HIGH},
    {"File Edit Log Disable Option", k_int, FIELD(file_edit_log_disable_option), ANY_LOW, ANY_HIGH},
    {"Project Lock Share", k_int, FIELD(project_lock_share), ANY_LOW, ANY_HIGH},
    {"Path and Browse Flags", k_flags, FIELD(path_and_browse_flags), 0, 0},
    {"Open Dashboard on Startup", k_int, FIELD(open_dashboard_on_startup), ANY_LOW, ANY_HIGH},
    {"Email Send Mode", k_int, FIELD(email_send_mode), ANY_LOW, ANY_HIGH},
    {"SMTP Alias", k_text, FIELD(smtp_alias), fw_settings_s::ALIAS_SIZE, 0},
    {"SMTP Hostname", k_text, FIELD(smtp_hostname), fw_settings_s::HOST_SIZE, 0},
    {"SMTP User", k_text, FIELD(smtp_user), fw_settings_s::USER_SIZE, 0},
    {"SMTP Password", k_password, FIELD(smtp_password), fw_settings_s::PASSWORD_SIZE, 0},
    {"SMTP Port", k_port, FIELD(smtp_port), 1, 65535},
    {"SMTP From Email", k_text, FIELD(smtp_from_email), fw_settings_s::FROM_SIZE, 0},
    {"Enterprise Data Store Path", k_text, FIELD(enterprise_data_store_path), fw_settings_s::PATH_SIZE, 0},
};
#undef FIELD

bool same_name(std::string_view a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; i++) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Decimal, or hexadecimal after "0x"; false for anything else, so that a
// value that cannot be read leaves the setting as it was.
bool read_number(std::string_view text, int64_t* out) {
  bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  if (hex) text.remove_prefix(2);
  if (text.empty()) return false;
  int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, hex ? 16 : 10);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  *out = value;
  return true;
}

void copy_text(char* target, int size, std::string_view value) {
  size_t n = std::min(static_cast<size_t>(size - 1), value.size());
  if (n) std::memcpy(target, value.data(), n);
  target[n] = 0;
}

// A text setting cut to its field. The file drops blanks and controls at the
// end of a line (backspace, tab, line and form feed, return, space), so a cut
// that leaves them at the end loses them as well: the field then holds what
// reading it back gives.
void copy_setting_text(char* target, int size, std::string_view value) {
  value = value.substr(0, std::min(static_cast<size_t>(size - 1), value.size()));
  while (!value.empty() && std::strchr("\x08\x09\x0A\x0C\x0D\x20", value.back()) && value.back())
    value.remove_suffix(1);
  copy_text(target, size, value);
}

void take_key(fw_settings_s* block, const key_s& key, std::string_view value) {
  char* field = reinterpret_cast<char*>(block) + key.offset;
  int64_t number = 0;
  switch (key.kind) {
    case k_int:
      // A number outside its range would spill into the bits published
      // beside it (a journal limit of 300 into the backup bits): refused.
      if (read_number(value, &number) && number >= key.size && number <= key.maximum) {
        int32_t n = static_cast<int32_t>(number);
        std::memcpy(field, &n, sizeof n);
      }
      break;
    case k_flags:
      if (read_number(value, &number) && number >= 0 && number <= UINT32_MAX) {
        uint32_t n = static_cast<uint32_t>(number);
        std::memcpy(field, &n, sizeof n);
      }
      break;
    case k_port:
      // The port is 16 bits: 70000 would become 4464.
      if (read_number(value, &number) && number >= key.size && number <= key.maximum) {
        uint16_t n = static_cast<uint16_t>(number);
        std::memcpy(field, &n, sizeof n);
      }
      break;
    case k_text:
      copy_setting_text(field, key.size, value);
      break;
    case k_password: {
      std::string text(value);
      fw_options_text::decode_password(text.c_str(), field);
      frame_detail::wipe(text.data(), text.size());
      break;
    }
  }
}

bool high_word_selects_dashboard(uint32_t app_bits) {
  uint32_t high = app_bits >> 16;
  return high == 0x100A || high == 0x100C;
}

}  // namespace

// ---- The stored password ----

int fw_options_text::encode_password(const char* password, char* out) {
  out[0] = 0;
  size_t n = std::strlen(password);
  if (n >= static_cast<size_t>(fw_settings_s::PASSWORD_SIZE)) return ERROR_OVERFLOW;
  // The encoding is at most 19 bytes longer than the password.
  unsigned char buffer[fw_settings_s::PASSWORD_SIZE + 32] = {};
  std::memcpy(buffer, password, n);
  int length = static_cast<int>(n);
  int result = pass_hash::encode(buffer, &length, nullptr, nullptr);
  if (result >= 0) {
    std::memcpy(out, ENCODED_PREFIX, ENCODED_PREFIX_LENGTH);
    result = encoding::base64_encode_line(buffer, out + ENCODED_PREFIX_LENGTH, length, 0);
  }
  frame_detail::wipe(buffer, sizeof buffer);
  if (result < 0) out[0] = 0;
  return result < 0 ? result : 0;
}

void fw_options_text::decode_password(const char* value, char* password) {
  std::string plain;
  if (std::strncmp(value, ENCODED_PREFIX, ENCODED_PREFIX_LENGTH) == 0) {
    const char* text = value + ENCODED_PREFIX_LENGTH;
    std::vector<unsigned char> bytes((std::strlen(text) / 4 + 1) * 3 + 4);
    int count = 0;
    if (encoding::base64_decode_line(text, bytes.data(), &count) < 0 || count < 4) return;
    int length = count;
    if (pass_hash::decode(bytes.data(), &length, nullptr, nullptr) < 0) {
      frame_detail::wipe(bytes.data(), bytes.size());
      return;
    }
    plain.assign(reinterpret_cast<const char*>(bytes.data()), static_cast<size_t>(length));
    frame_detail::wipe(bytes.data(), bytes.size());
    plain.resize(std::strlen(plain.c_str()));
  } else {
    plain = value;
  }
  // The block holds 63 characters; a longer password would be a wrong one.
  if (plain.size() < static_cast<size_t>(fw_settings_s::PASSWORD_SIZE)) {
    bool printable = true;
    for (unsigned char c : plain) printable = printable && c >= 0x20 && c < 0x7F;
    copy_text(password, fw_settings_s::PASSWORD_SIZE, printable ? plain : std::string_view());
  }
  frame_detail::wipe(plain.data(), plain.size());
}

// ---- The block in the record ----

void fw_settings_s::publish(dll_control_s* record) const {
  if (!record) return;
  record->open_flags = (record->open_flags & ~0xFu) | (static_cast<uint32_t>(file_open_share_mode) & 0xFu);
  const struct {
    uint64_t bit;
    int32_t on;
  } flags[] = {{FO_FLAG_FILE_LOCK_COOKIES, file_lock_cookies},
               {FO_FLAG_FILE_EDIT_LOG, file_edit_log},
               {FO_FLAG_FILE_EDIT_LOG_DISABLE, file_edit_log_disable_option},
               {FO_FLAG_PROJECT_LOCK_SHARE, project_lock_share}};
  for (const auto& flag : flags) record->flags = flag.on ? record->flags | flag.bit : record->flags & ~flag.bit;
  uint32_t save = backup_files_hidden ? FO_SAVE_HIDDEN : 0;
  if (save_backup_mode == 0) save |= FO_SAVE_JOURNAL | static_cast<uint32_t>(save_journal_limit);
  if (save_backup_mode == 2) save |= FO_SAVE_NO_BACKUP;
  record->save_flags = save;
  record->browse_flags = path_and_browse_flags;
  record->ods_flag = static_cast<uint32_t>(open_dashboard_on_startup);
  copy_text(record->qvxedgar_path, APP_PATH_SIZE, enterprise_data_store_path);
}

// ---- The settings object ----

fw_options::fw_options() : fw_settings_s{} {
  std::snprintf(name, sizeof name, "%s", "Frame");
  set_defaults();
}

fw_options::~fw_options() { frame_detail::wipe(smtp_password, sizeof smtp_password); }

fw_options& fw_options::settings() {
  static fw_options object;
  return object;
}

int fw_options::set_defaults() {
  dll_control_s* record = frame_module::app();
  frame_detail::wipe(smtp_password, sizeof smtp_password);
  static_cast<fw_settings_s&>(*this) = fw_settings_s{};
  file_open_share_mode = 1;
  save_backup_mode = 0;
  backup_files_hidden = 1;
  save_journal_limit = 5;
  file_lock_cookies = 1;
  file_edit_log = 0;
  file_edit_log_disable_option = 0;
  project_lock_share = 1;
  path_and_browse_flags = (record && (record->flags & FO_APP_EDGAR_NAMES)) ? FO_PATH_WARN_EDGAR_NAMES : 1;
  open_dashboard_on_startup = record && high_word_selects_dashboard(record->app_bits) ? 1 : 0;
  email_send_mode = 0;
  smtp_port = 25;
  if (record) record->ods_flag = static_cast<uint32_t>(open_dashboard_on_startup);
  return 0;
}

int fw_options::set_parameters(const char* text) {
  xStringPool pool("Frame Settings");
  if (text) pool.append_string(text);
  ini reader;
  int result = reader.find_section(&pool, SECTION);
  if (result < 0) return result;
  std::vector<char> key(256), value(SETTING_VALUE_SIZE);
  for (;;) {
    result = reader.get_next_entry(&pool, key.data(), static_cast<int>(key.size()), value.data(),
                                   static_cast<int>(value.size()));
    if (result < 0 && result != ERROR_OVERFLOW) break;
    std::string_view name = trimmed(key.data());
    for (const key_s& known : setting_keys)
      if (same_name(name, known.name)) take_key(this, known, trimmed(value.data()));
  }
  frame_detail::wipe(value.data(), value.size());
  publish(frame_module::app());
  return 0;
}

int fw_options::get_parameters(xStringPool* pool) {
  if (!pool) return ERROR_PARAMETER;
  ini writer;
  int result = writer.put_section(pool, SECTION);
  const char* self = reinterpret_cast<const char*>(static_cast<const fw_settings_s*>(this));
  for (const key_s& key : setting_keys) {
    if (result < 0) break;
    const char* field = self + key.offset;
    switch (key.kind) {
      case k_int: {
        int32_t n;
        std::memcpy(&n, field, sizeof n);
        result = writer.put_entry(pool, key.name, static_cast<int>(n));
        break;
      }
      case k_flags: {
        uint32_t n;
        std::memcpy(&n, field, sizeof n);
        result = writer.put_entry(pool, key.name, n);
        break;
      }
      case k_port: {
        uint16_t n;
        std::memcpy(&n, field, sizeof n);
        result = writer.put_entry(pool, key.name, static_cast<int>(n));
        break;
      }
      case k_text:
        result = writer.put_entry(pool, key.name, field);
        break;
      case k_password: {
        char stored[fw_options_text::STORED_SIZE];
        result = fw_options_text::encode_password(field, stored);
        if (result >= 0) result = writer.put_entry(pool, key.name, stored);
        break;
      }
    }
  }
  return result < 0 ? result : 0;
}

void* fw_options::get_query_page(int index, uint32_t mode, int) {
  if (mode & 1) return nullptr;
  dll_control_s* record = frame_module::app();
  if (index == 0) return fw_make_file_options_page(*this);
  if (index == 1 && record && (record->flags & FO_APP_SERVICES)) return fw_make_services_page(*this);
  return nullptr;
}
