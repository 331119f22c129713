// Settings that scripts keep between runs in ini files: plain values, and
// values AES-enciphered under a password the script gives. A script that
// names no file keeps its settings in an ini file named after it in the
// user's application-data folder.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/aes.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/fn_general/script_functions_settings.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/strings/encoding.h"

namespace {

constexpr int FILE_NAME_SIZE = 4096;
constexpr int SETTINGS_NAME_SIZE = 256;
constexpr int VALUE_SIZE = 0xFFFFF;
constexpr size_t SETTINGS_PATH_LIMIT = 4094;
// The enciphered bytes of a value stay below this; a value must be shorter
// than it less the marker and a block's padding.
constexpr int CIPHER_LIMIT = 0xC000;
constexpr int SETTINGS_VALUE_LIMIT = 0xBFF0;
constexpr int NO_SCRIPT_FILE = ERROR_RANGE | 0xFEC;
// The last error of a read value that is not enciphered: a note, not an error.
constexpr int NOT_ENCIPHERED = 1;

// A settings write the file refused (read-only, a folder, a FIFO or a
// device) is the file's error, not the end of the data a read would mean.
int write_outcome(int outcome) {
  if (outcome < 0 && (outcome & int(0xFF000000u)) == ERROR_EOD && (outcome & 0xFFFF) != 0)
    return ERROR_FILE | ERROR_CT_WINDOWS | (outcome & 0xFFFF);
  return outcome;
}

// Zeroes memory that held keys or clear text, in a way the compiler keeps.
void wipe(void* data, size_t size) {
  volatile unsigned char* bytes = static_cast<volatile unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) bytes[i] = 0;
}

template <typename T>
void wipe(std::vector<T>& data) {
  if (!data.empty()) wipe(data.data(), data.size() * sizeof(T));
}

void wipe(std::string& text) {
  if (!text.empty()) wipe(text.data(), text.size());
}

std::string application_data_folder() {
  char folder[FILE_NAME_SIZE] = {};
  if (file::get_application_data_path(folder, 0) < 0) folder[0] = 0;
  std::string text = folder;
  if (!text.empty() && text.back() != '/' && text.back() != '\\') text += '/';
  return text;
}

// The AES key of a password of `size` bytes: the key's bytes zero-padded to
// the next of 16, 24 and 32 bytes (a 16-byte password takes 24), cut at 32;
// an empty password takes the installation's default key. Its bits.
int size_key(const unsigned char* password, int size, unsigned char key[32]) {
  std::memset(key, 0, 32);
  if (size <= 0) {
    settings_cipher::default_key(key);
    return 128;
  }
  int bytes = size < 16 ? 16 : size < 24 ? 24 : 32;
  std::memcpy(key, password, static_cast<size_t>(std::min(size, 32)));
  return bytes * 8;
}

}  // namespace

namespace settings_cipher {

void default_key(unsigned char key[KEY_SIZE]) {
  if (!ini::get_hex_key(SECTION, KEY_NAME, key, KEY_SIZE)) std::memcpy(key, DEFAULT_KEY, KEY_SIZE);
}

void check_marker(unsigned char marker[MARKER_SIZE]) {
  if (!ini::get_hex_key(SECTION, MARKER_NAME, marker, MARKER_SIZE)) std::memcpy(marker, DEFAULT_MARKER, MARKER_SIZE);
}

}  // namespace settings_cipher

// Reads the file parameter when the call has the full count, or names the
// script's own settings file: 0, or the failing code.
int script::settings_file_parameter(sp_call_s* call, int full_count, int* n, std::string* path) {
  if (get_parameter_count(call) == full_count) {
    std::string name(FILE_NAME_SIZE, '\0');
    int result = get_parameter(call, n, name.data(), FILE_NAME_SIZE);
    if (result < 0) return result;
    *path = name.c_str();
    return 0;
  }
  if (file_path[0] == 0) return NO_SCRIPT_FILE;
  char name[FILE_NAME_SIZE] = {};
  if (file::get_filename(file_path, name, FILE_NAME_SIZE) < 0) return NO_SCRIPT_FILE;
  std::string base = name;
  size_t cut = base.find_last_of("./\\");
  if (cut != std::string::npos && base[cut] == '.') base.resize(cut);
  *path = application_data_folder() + base + ".ini";
  return 0;
}

// Puts the application-data folder before a bare file name, or names the
// application's settings file for an empty one: 0 or ERROR_OVERFLOW.
int script::settings_file_resolve(std::string* path) {
  if (path->empty()) {
    *path = application_data_folder() + support::app()->ini_name;
    return 0;
  }
  char folder[FILE_NAME_SIZE] = {};
  if (file::get_path(path->c_str(), folder, FILE_NAME_SIZE) >= 0 && folder[0] != 0) return 0;
  std::string joined = application_data_folder() + *path;
  if (joined.size() > SETTINGS_PATH_LIMIT) return ERROR_OVERFLOW;
  *path = joined;
  return 0;
}

// Section and key of the settings functions.
int script::settings_names(sp_call_s* call, int* n, char* section, char* key) {
  int result = get_parameter(call, n, section, SETTINGS_NAME_SIZE);
  if (result < 0) return result;
  return get_parameter(call, n, key, SETTINGS_NAME_SIZE);
}

// The value of the put functions: an ANSI string, or an integer in decimal.
int script::settings_value(sp_call_s* call, int* n, std::string* value) {
  uint32_t type = get_parameter_base_type(call, *n);
  if (type == VP_BASE_ASTRING) {
    int error = 0;
    char* text = get_parameter_as_astring(call, n, &error);
    if (error < 0) return error;
    *value = text != nullptr ? text : "";
    return 0;
  }
  if (type == VP_BASE_WSTRING) {
    set_parameter_error(*n, "must be compatible 8-bit (ANSI) string");
    return SP_ERROR_TYPE;
  }
  int64_t number = 0;
  int result = get_parameter(call, n, &number);
  if (result < 0) return result;
  char text[32];
  std::snprintf(text, sizeof text, "%" PRId64, number);
  *value = text;
  return 0;
}

// The password of the encrypted functions as an AES key: its bits, or the
// read error.
int script::settings_password(sp_call_s* call, int* n, unsigned char key[32]) {
  int size = 0;
  const void* bytes = get_parameter_read_pointer(call, n, &size);
  if (bytes == nullptr) return size < 0 ? size : SP_ERROR_MISSING;
  // The terminating zero of a string is not part of the key: one byte off
  // whatever the type.
  return size_key(static_cast<const unsigned char*>(bytes), size > 0 ? size - 1 : 0, key);
}

int script::get_setting(sp_call_s* call) {
  int n = 0;
  std::string path;
  char section[SETTINGS_NAME_SIZE], key[SETTINGS_NAME_SIZE];
  int result = settings_file_parameter(call, 3, &n, &path);
  if (result < 0) return result;
  if ((result = settings_names(call, &n, section, key)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if ((result = settings_file_resolve(&path)) < 0) {
    set_last_error(result);
    return set_return_value(call, static_cast<uint32_t>(result));
  }
  std::vector<char> value(VALUE_SIZE + 1, 0);
  int outcome = ini::get_single_entry(path.c_str(), section, key, value.data(), VALUE_SIZE);
  if (outcome < 0) set_last_error(outcome);
  result = set_return_value(call, value.data());
  wipe(value);
  return result;
}

int script::put_setting(sp_call_s* call) {
  int n = 0;
  std::string path, value;
  char section[SETTINGS_NAME_SIZE], key[SETTINGS_NAME_SIZE];
  int result = settings_file_parameter(call, 4, &n, &path);
  if (result < 0) return result;
  if ((result = settings_names(call, &n, section, key)) < 0) return result;
  if ((result = settings_value(call, &n, &value)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  int outcome = settings_file_resolve(&path);
  if (outcome >= 0) outcome = write_outcome(ini::put_single_entry(path.c_str(), section, key, value.c_str()));
  if (outcome < 0) set_last_error(outcome);
  return set_return_code_value(call, outcome < 0 ? outcome : 0);
}

int script::get_encrypted_setting(sp_call_s* call) {
  int n = 0;
  std::string path;
  char section[SETTINGS_NAME_SIZE], key_name[SETTINGS_NAME_SIZE];
  unsigned char key[32];
  int result = settings_file_parameter(call, 4, &n, &path);
  if (result < 0) return result;
  if ((result = settings_names(call, &n, section, key_name)) < 0) return result;
  int bits = settings_password(call, &n, key);
  if (bits < 0) return bits;
  if ((result = check_last_parameter(call, n)) < 0) {
    wipe(key, sizeof key);
    return result;
  }
  if ((result = settings_file_resolve(&path)) < 0) {
    wipe(key, sizeof key);
    set_last_error(result);
    return set_return_value(call, static_cast<uint32_t>(result));
  }
  std::vector<char> stored(VALUE_SIZE + 1, 0);
  std::vector<unsigned char> cipher, plain;
  std::string answer;
  int outcome = ini::get_single_entry(path.c_str(), section, key_name, stored.data(), VALUE_SIZE);
  size_t length = std::strlen(stored.data());
  if (outcome < 0) {
    set_last_error(outcome);
  } else if (length < 2 || stored[0] != '?' || stored[length - 1] != '?') {
    set_last_error(NOT_ENCIPHERED);
    answer = stored.data();
  } else if ((length - 2) / 4 * 3 > size_t(CIPHER_LIMIT)) {
    // Any value the put function takes reads back: the limit is on the
    // enciphered bytes, not on their Base64 text.
    set_last_error(ERROR_OVERFLOW);
  } else {
    stored[length - 1] = 0;
    cipher.assign((length / 4 + 1) * 3, 0);
    int count = 0;
    outcome = encoding::base64_decode_line(stored.data() + 1, cipher.data(), &count);
    if (outcome < 0) {
      set_last_error(outcome);
    } else {
      plain.assign(size_t(count) + 16 + 1, 0);
      unsigned char marker[settings_cipher::MARKER_SIZE];
      settings_cipher::check_marker(marker);
      int made = aes::decrypt(key, static_cast<unsigned long>(bits), cipher.data(), static_cast<unsigned long>(count),
                              plain.data(), AES_MODE_CBC, nullptr, AES_PAD_ZEROFILL);
      if (made < 0) {
        set_last_error(made);
      } else if (made < settings_cipher::MARKER_SIZE || std::memcmp(plain.data(), marker, sizeof marker) != 0) {
        set_last_error(ERROR_SOFT);
      } else {
        plain[size_t(made)] = 0;
        answer = reinterpret_cast<const char*>(plain.data()) + settings_cipher::MARKER_SIZE;
      }
    }
  }
  result = set_return_value(call, answer.c_str());
  wipe(key, sizeof key);
  wipe(stored);
  wipe(cipher);
  wipe(plain);
  wipe(answer);
  wipe(path);
  wipe(section, sizeof section);
  wipe(key_name, sizeof key_name);
  return result;
}

int script::put_encrypted_setting(sp_call_s* call) {
  int n = 0;
  std::string path, value;
  char section[SETTINGS_NAME_SIZE], key_name[SETTINGS_NAME_SIZE];
  unsigned char key[32];
  int result = settings_file_parameter(call, 5, &n, &path);
  if (result < 0) return result;
  if ((result = settings_names(call, &n, section, key_name)) < 0) return result;
  if ((result = settings_value(call, &n, &value)) < 0) return result;
  int bits = settings_password(call, &n, key);
  if (bits < 0) return bits;
  if ((result = check_last_parameter(call, n)) < 0) {
    wipe(key, sizeof key);
    return result;
  }
  auto finish = [&](int code) {
    wipe(key, sizeof key);
    wipe(value);
    wipe(path);
    wipe(section, sizeof section);
    wipe(key_name, sizeof key_name);
    return set_return_code_value(call, code);
  };
  if (value.size() >= size_t(SETTINGS_VALUE_LIMIT)) {
    set_last_error("Source data is too larg (0xC000 limit).");
    set_last_error(ERROR_OVERFLOW);
    return finish(ERROR_OVERFLOW);
  }
  if ((result = settings_file_resolve(&path)) < 0) {
    set_last_error(result);
    return finish(result);
  }
  unsigned char marker[settings_cipher::MARKER_SIZE];
  settings_cipher::check_marker(marker);
  std::vector<unsigned char> plain(marker, marker + sizeof marker);
  plain.insert(plain.end(), value.begin(), value.end());
  std::vector<unsigned char> cipher(plain.size() + 16, 0);
  int made = aes::encrypt(key, static_cast<unsigned long>(bits), plain.data(), static_cast<unsigned long>(plain.size()),
                          cipher.data(), AES_MODE_CBC, nullptr, AES_PAD_ZEROFILL);
  wipe(plain);
  if (made < 0) return finish(made);
  std::string text(size_t(made) / 3 * 4 + 8, '\0');
  text[0] = '?';
  int outcome = encoding::base64_encode_line(cipher.data(), text.data() + 1, made, 0);
  wipe(cipher);
  if (outcome < 0) return finish(outcome);
  text.resize(std::strlen(text.c_str()));
  text += '?';
  outcome = write_outcome(ini::put_single_entry(path.c_str(), section, key_name, text.c_str()));
  if (outcome < 0) set_last_error(outcome);
  return finish(outcome < 0 ? outcome : 0);
}
