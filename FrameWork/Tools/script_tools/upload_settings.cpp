// The stored settings of script upload and test: the record run-length
// coded (marker 0xEE) and written as hexadecimal text under "Script Upload
// Data" in the section of the document's full name, in "%08X.ini" after
// the CRC-32 of that name. The password never goes into that file: it is
// kept by the per-user protection in a credentials file of its own.
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/rle.h"
#include "FrameWork/Support/strings/xstring_hex.h"
#include "FrameWork/Tools/script_tools/script_tools.h"
#include "FrameWork/Tools/script_tools/upload_control.h"
#include "Platform/user_protection.h"

namespace {

constexpr char UPLOAD_KEY[] = "Script Upload Data";
constexpr unsigned char UPLOAD_MARKER = 0xEE;
constexpr int UPLOAD_STORED_LIMIT = 2043;  // compressed bytes; a record this long or longer is not stored
constexpr int UPLOAD_VALUE_SIZE = 4096;
constexpr char UPLOAD_CREDENTIALS_FILE[] = "Script Upload Credentials.ini";
constexpr char UPLOAD_CREDENTIALS_SECTION[] = "Passwords";

void upload_wipe(void* data, size_t size) {
  volatile unsigned char* p = static_cast<volatile unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) p[i] = 0;
}

void upload_wipe(std::string* text) {
  if (!text->empty()) upload_wipe(text->data(), text->size());
  text->clear();
}

// Only the user may read the settings files.
void upload_owner_only(const char* file) {
  std::error_code ignored;
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::replace, ignored);
}

int upload_open_credentials(ini* store) {
  if (const int rc = store->set_filename(UPLOAD_CREDENTIALS_FILE, nullptr); rc < 0) return rc;
  return store->set_section(UPLOAD_CREDENTIALS_SECTION);
}

int upload_store_password(const char* document, const char* password) {
  ini store;
  if (const int rc = upload_open_credentials(&store); rc < 0) return rc;
  if (password[0] == 0) {
    store.write(document, "");  // nothing kept for this document
    return 0;
  }
  std::string sealed;
  if (!platform::protect_secret(password, &sealed)) return ERROR_CONDITION;
  const int rc = store.write(document, sealed.c_str());
  upload_owner_only(store.get_filename());
  return rc;
}

void upload_read_password(const char* document, char* password, size_t size) {
  ini store;
  if (upload_open_credentials(&store) < 0) return;
  std::vector<char> sealed(UPLOAD_VALUE_SIZE, 0);
  if (store.read(document, sealed.data(), static_cast<int>(sealed.size())) != 0 || sealed[0] == 0) return;
  std::string secret;
  // Only a value this user's key opens counts; a clear or foreign one is ignored.
  if (platform::unprotect_secret(sealed.data(), &secret) == 1 && secret.size() < size)
    std::memcpy(password, secret.c_str(), secret.size() + 1);
  upload_wipe(&secret);
}

}  // namespace

int script_tools::save_settings(const char* document, upload_control_s* record) {
  if (document == nullptr || document[0] == 0 || record == nullptr) return ERROR_PARAMETER;
  record->size = UPLOAD_CONTROL_SIZE;
  // The stored copy has no password.
  auto copy = std::make_unique<upload_control_s>(*record);
  upload_wipe(copy->password, sizeof copy->password);
  copy->file_name_slot = 0;
  std::vector<unsigned char> packed(UPLOAD_CONTROL_SIZE * 2 + 16);
  const int length = rle::compress_buffer(reinterpret_cast<const unsigned char*>(copy.get()), UPLOAD_CONTROL_SIZE,
                                          packed.data(), 0, UPLOAD_MARKER);
  if (length < 0 || length >= UPLOAD_STORED_LIMIT) {
    mb::internal("script_tools::save_settings", 1, -1);
    return ERROR_CONDITION;
  }
  std::vector<char> text(static_cast<size_t>(length) * 2 + 1);
  xString::hex_buffer_to_string(packed.data(), text.data(), length);
  ini settings;
  if (const int rc = settings.set_hash_name(document); rc < 0) return rc;
  if (const int rc = settings.set_section(document); rc < 0) return rc;
  if (settings.get_section()[0] == 0) return ERROR_OVERFLOW;  // a name too long for a section
  if (const int rc = settings.write(UPLOAD_KEY, text.data()); rc < 0) return rc;
  upload_owner_only(settings.get_filename());
  // The password moves to the protection layer (from an old record too).
  return upload_store_password(document, record->password);
}

int script_tools::decode_settings(const char* text, upload_control_s* record) {
  if (text == nullptr || record == nullptr) return ERROR_PARAMETER;
  std::memset(record, 0, sizeof *record);
  const size_t digits = strnlen(text, UPLOAD_VALUE_SIZE + 1);
  if (digits > UPLOAD_VALUE_SIZE) return ERROR_OVERFLOW;
  std::vector<unsigned char> packed(digits / 2 + 1);
  const int count = digits % 2 == 0 ? xString::hex_to_buffer(text, static_cast<int>(digits), packed.data(),
                                                             static_cast<int>(packed.size()))
                                    : ERROR_SYNTAX;
  int rc = count < 0 ? count : 0;
  if (rc == 0 && static_cast<size_t>(count) * 2 != digits) rc = ERROR_SYNTAX;  // not all hexadecimal
  if (rc == 0 && count == 0) rc = ERROR_EOD;
  if (rc == 0) {
    const int expanded = rle::decompress_buffer(packed.data(), count, reinterpret_cast<unsigned char*>(record),
                                                UPLOAD_CONTROL_SIZE + 1, UPLOAD_MARKER);
    if (expanded < 0) rc = expanded;
  }
  // A record is taken whole or not at all.
  if (rc == 0 && record->size != UPLOAD_CONTROL_SIZE) rc = ERROR_SYNTAX;
  if (rc < 0) {
    std::memset(record, 0, sizeof *record);
    return rc;
  }
  return 0;
}

int script_tools::load_settings(const char* document, upload_control_s* record) {
  if (record == nullptr) return ERROR_PARAMETER;
  std::memset(record, 0, sizeof *record);
  if (document == nullptr || document[0] == 0) return ERROR_PARAMETER;
  ini settings;
  if (const int rc = settings.set_hash_name(document); rc < 0) return rc;
  if (const int rc = settings.set_section(document); rc < 0) return rc;
  if (settings.get_section()[0] == 0) return ERROR_OVERFLOW;
  std::vector<char> text(UPLOAD_VALUE_SIZE + 1, 0);
  if (const int rc = settings.read(UPLOAD_KEY, text.data(), static_cast<int>(text.size())); rc != 0) return rc;
  if (const int rc = decode_settings(text.data(), record); rc < 0) return rc;
  record->file_name_slot = 0;
  record->password[sizeof record->password - 1] = 0;
  record->server_url[sizeof record->server_url - 1] = 0;
  record->user_id[sizeof record->user_id - 1] = 0;
  // An old record keeps the password it holds until the next save moves it.
  if (record->password[0] == 0) upload_read_password(document, record->password, sizeof record->password);
  return 0;
}
