// The ini class: settings files by name or hash, typed values through the
// profile engine, whole sections, and ini text built in string pools.
#include "FrameWork/Support/core/ini_file.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/crc.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_hex.h"
#include "FrameWork/Support/core/trace_log.h"
#include "Platform/profile_file.h"
#include "Platform/settings_storage.h"
#include "Platform/win_error.h"

namespace {

constexpr int DEFAULT_READ_SIZE = 1024;
constexpr int DEFAULT_SECTION_SIZE = 32768;
constexpr int NUMBER_TEXT_SIZE = 32;  // at most 31 characters of a number

// Takes a fixed-size record field that may fill its array without an end; reading stops at the
// field's size.
std::string bounded(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

std::string with_forward_slashes(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

// The roaming application-data folder with the vendor folder beneath.
std::string settings_folder() {
  // The result always ends in a slash, so callers append a file name directly: "D:\data" with
  // vendor "V" gives "D:/data/V/". An empty path in the record falls back to the user's
  // configuration folder.
  const dll_control_s* record = support::app();
  std::string folder = with_forward_slashes(bounded(record->uad_path, sizeof record->uad_path));
  if (folder.empty()) folder = platform::user_config_folder();
  if (folder.back() != '/') folder += '/';
  std::string vendor = bounded(record->vendor_name, sizeof record->vendor_name);
  folder += vendor.empty() ? "Quorvane" : vendor;
  folder += '/';
  return folder;
}

// A slash, a backslash or a colon makes it a path: "app.ini" is bare, while "./app.ini" and
// "C:app.ini" are not.
bool is_bare_name(const char* name) { return !std::strpbrk(name, "\\/:"); }

// A bare name goes into the settings folder (made when missing); a name
// with a folder part is used as it is. False when it would not fit.
bool resolve_name(const char* name, char* target) {
  std::string full;
  if (is_bare_name(name)) {
    std::string folder = settings_folder();
    platform::create_folders(folder);
    full = folder + name;
  } else {
    full = with_forward_slashes(name);
  }
  // The comparison keeps one byte for the end. A name that is too long leaves target as it was,
  // which set_filename and set_hash_name rely on to keep the current file.
  if (full.size() >= static_cast<size_t>(ini::FILE_NAME_SIZE)) return false;
  std::memcpy(target, full.c_str(), full.size() + 1);
  return true;
}

std::string application_settings_file() {
  const dll_control_s* record = support::app();
  std::string name = bounded(record->ini_name, sizeof record->ini_name);
  // Starts empty so that a missing name and one that does not fit both come back as an empty
  // string, which callers take as "no settings file".
  char full[ini::FILE_NAME_SIZE] = "";
  if (!name.empty()) resolve_name(name.c_str(), full);
  return full;
}

// Tests by opening, so a file that exists but cannot be opened counts as missing.
bool file_exists(const char* name) {
  HANDLE handle = file::open(name, 0);
  if (handle == INVALID_HANDLE_VALUE) return false;
  file::close(handle);
  return true;
}

// Only the low 16 bits are kept, so that the code can be joined by OR to an ERROR_ value without
// touching its upper half.
int last_error_code() { return static_cast<int>(win_error::get_last() & 0xFFFF); }

// Decimal as atoi reads it: blanks, a sign, digits up to the first other
// character; values past the int range stop at its ends.
int parse_decimal(const char* text) {
  while (*text == ' ' || *text == '\t') text++;
  // The sign is applied after the digits. The cap is one above INT32_MAX so that -2147483648 can
  // still be reached; a positive value is brought down to 2147483647 at the end. Capping after
  // every digit keeps the 64-bit value from overflowing on long input. "-42abc" gives -42, and a
  // text without digits gives 0.
  bool negative = *text == '-';
  if (*text == '-' || *text == '+') text++;
  int64_t value = 0;
  for (; *text >= '0' && *text <= '9'; text++) {
    value = value * 10 + (*text - '0');
    if (value > INT64_C(2147483648)) value = INT64_C(2147483648);
  }
  if (negative) value = -value;
  if (value > INT32_MAX) value = INT32_MAX;
  return static_cast<int>(value);
}

// Two capital digits a byte, high half first: the bytes 0x0A 0xFF give "0AFF", and a count of 0
// gives an empty text.
std::string hex_bytes(const unsigned char* data, int count) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(static_cast<size_t>(count) * 2);
  for (int i = 0; i < count; i++) {
    text += digits[data[i] >> 4];
    text += digits[data[i] & 0x0F];
  }
  return text;
}

}  // namespace

std::string ini::get_settings_folder() { return settings_folder(); }

ini::ini() : file_name{}, section_name{}, pool("ini"), dialog_page(nullptr) {
  // A new object starts on the application's own settings file, or on none when the record names
  // none. The copy fits because resolve_name has already held the name below FILE_NAME_SIZE.
  std::string name = application_settings_file();
  std::memcpy(file_name, name.c_str(), name.size() + 1);
}

ini::~ini() = default;

// ---- Choice of file and section ----

int ini::set_filename(const char* name, const char* default_name) {
  // The name, when given, becomes current at once. Without a default the work ends there, and
  // whether the file exists is not looked at.
  bool named = name && name[0];
  if (named && !resolve_name(name, file_name)) return ERROR_OVERFLOW;
  if (!default_name || !default_name[0]) return 0;
  // The result 1 says that the current file is there and the default was not needed. With no name
  // given, this tests the file set earlier, such as the application's from the constructor.
  if (file_name[0] && file_exists(file_name)) return 1;
  char fallback[FILE_NAME_SIZE];
  if (!resolve_name(default_name, fallback)) return ERROR_OVERFLOW;
  // The default replaces a named file only when the default exists. If neither does, the named
  // file stays current, so a later write goes to the name the caller asked for. Without a name the
  // default is taken, existing or not.
  if (file_exists(fallback) || !named) std::memcpy(file_name, fallback, sizeof fallback);
  return 0;
}

int ini::set_hash_name(const char* text) {
  if (!text) return ERROR_PARAMETER;
  char name[16];
  // Eight digits and ".ini" make 12 characters. The name is bare, so resolve_name puts it in the
  // settings folder, and the same text leads to the same file each time.
  std::snprintf(name, sizeof name, "%08X.ini", crc().calculate(text));
  return resolve_name(name, file_name) ? 0 : ERROR_OVERFLOW;
}

int ini::set_section(const char* name) {
  // Null counts as an empty name, which leaves no section current: value reads and writes are then
  // refused by check_file_and_section.
  if (!name) name = "";
  size_t length = strnlen(name, SECTION_NAME_SIZE);
  if (length >= static_cast<size_t>(SECTION_NAME_SIZE)) {
    // A cut name would read and write another section: none is current.
    section_name[0] = 0;
    return ERROR_OVERFLOW;
  }
  std::memcpy(section_name, name, length + 1);
  return 0;
}

int ini::set_dialog_page_handle(HWND page) {
  dialog_page = page;
  return 0;
}

int ini::set_source_string(char* text) {
  if (!text) return ERROR_PARAMETER;
  const dll_control_s* record = support::app();
  // The bare and the resolved spelling of the application's file both
  // stand for it.
  if (file_name[0] && std::strncmp(file_name, record->ini_name, sizeof record->ini_name) != 0 &&
      application_settings_file() != file_name) {
    // Reached only when a file is set that matches neither spelling; an object with no file may
    // take a source text.
    mb::internal("ini::set_source_string", 1, -1);
    return ERROR_CONDITION;
  }
  int length = static_cast<int>(std::strlen(text));
  return pool.set_pool_pointer(text, length, length);
}

// ---- Values ----

int ini::check_file_and_section(const char* operation) {
  // Guards reads and writes of single values through the object. The second argument of the
  // internal report tells the cases apart: 1 for no file, 2 for no section.
  if (!file_name[0]) {
    mb::internal(operation, 1, -1);
    return ERROR_PARAMETER;
  }
  if (!section_name[0]) {
    mb::internal(operation, 2, -1);
    return ERROR_PARAMETER;
  }
  return 0;
}

int ini::read(const char* key, char* value, int size) {
  int result = check_file_and_section("ini::read");
  if (result < 0) return result;
  if (!key || !value || size < 0) return ERROR_PARAMETER;
  // Size 0 stands for 1024, so the caller's buffer must really have that many bytes.
  if (size == 0) size = DEFAULT_READ_SIZE;
  uint32_t count = platform::profile_get_string(section_name, key, "", value, static_cast<uint32_t>(size),
                                                file_name);
  // The default handed to the profile engine is empty, so a missing key and a key with an empty
  // value look the same: both give ERROR_EOD.
  return count ? 0 : ERROR_EOD;
}

// Shared first step of the numeric reads. The text must have room for NUMBER_TEXT_SIZE bytes, and
// a longer entry is cut to 31 characters before it is parsed.
int ini::read_number_text(const char* key, char* text) {
  int result = check_file_and_section("ini::read");
  if (result < 0) return result;
  if (!key) return ERROR_PARAMETER;
  uint32_t count = platform::profile_get_string(section_name, key, "", text, NUMBER_TEXT_SIZE, file_name);
  return count ? 0 : ERROR_EOD;
}

int ini::read(const char* key, uint64_t* value) {
  if (!value) return ERROR_PARAMETER;
  char text[NUMBER_TEXT_SIZE];
  // When the entry is missing, value is left as the caller had it; only a parse that has begun
  // changes it.
  int result = read_number_text(key, text);
  if (result < 0) return result;
  unsigned long long number = 0;
  result = xString::hex_to_int(text, &number);
  *value = number;  // the digits read so far stay on a syntax or overflow error
  return result;
}

int ini::read(const char* key, uint32_t* value) {
  if (!value) return ERROR_PARAMETER;
  char text[NUMBER_TEXT_SIZE];
  int result = read_number_text(key, text);
  if (result < 0) return result;
  unsigned long long number = 0;
  result = xString::hex_to_int(text, &number);
  if (result < 0) return result;
  // Unlike the 64-bit read, nothing is stored unless the whole number is good: 0x100000000 gives
  // ERROR_OVERFLOW and leaves value alone.
  if (number > 0xFFFFFFFFu) return ERROR_OVERFLOW;
  *value = static_cast<uint32_t>(number);
  return 0;
}

// Reads decimal, where the unsigned forms read hexadecimal, matching how the write overloads store
// each type. The value is zeroed first, so a missing entry leaves 0 along with the error; a text
// that is no number also gives 0, but as a success.
int ini::read(const char* key, int* value) {
  if (!value) return ERROR_PARAMETER;
  *value = 0;
  char text[NUMBER_TEXT_SIZE];
  int result = read_number_text(key, text);
  if (result < 0) return result;
  *value = parse_decimal(text);
  return 0;
}

int ini::write(const char* key, const char* value) {
  int result = check_file_and_section("ini::write");
  if (result < 0) return result;
  if (!key) return ERROR_PARAMETER;
  if (!value) value = "";
  if (platform::profile_write_string(section_name, key, value, file_name)) return 0;
  if (!value[0]) return 0;  // a failed write of an empty value is no error
  // Taken before the internal report and the log lines, since those calls may set another last
  // error.
  int code = last_error_code();
  mb::internal("ini::write", 3, code);
  support::log_supplement("ini:write - File %s", file_name);
  support::log_supplement("    Section: %s", section_name);
  support::log_supplement("    Entry  : %s", key);
  support::log_supplement("    Value  : %s", value);
  return ERROR_WINDOWS_API | code;
}

int ini::write(const char* key, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  return write(key, text);
}

// Written as hexadecimal because the uint32_t read parses it so: 255 is stored as 0x000000FF.
int ini::write(const char* key, uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return write(key, text);
}

int ini::write(const char* key, uint64_t value) {
  char text[24];
  // The two halves are printed one after the other, always 16 digits: 5 becomes
  // 0x0000000000000005, which takes 18 of the 24 bytes.
  std::snprintf(text, sizeof text, "0x%08X%08X", static_cast<uint32_t>(value >> 32), static_cast<uint32_t>(value));
  return write(key, text);
}

int ini::write(const char* key, const unsigned char* data, int count) {
  // Too many bytes is reported as an internal error with its own code, while a negative count or
  // missing data just returns ERROR_PARAMETER. A count of 0 is allowed and writes an empty value.
  if (count > MAX_BYTE_VALUE) {
    mb::internal("ini::write", 10, -1);
    return ERROR_PARAMETER | 3;
  }
  if (count < 0 || (count > 0 && !data)) return ERROR_PARAMETER;
  return write(key, hex_bytes(data, count).c_str());
}

// ---- Whole sections ----

int ini::read_section(xStringPool* target, int size) {
  // Only the file is checked here, not the section name, unlike the single-value calls.
  if (!file_name[0]) {
    mb::internal("ini::read_section", 1, -1);
    return ERROR_CONDITION;
  }
  if (!target || size < 0) return ERROR_PARAMETER;
  if (size == 0) size = DEFAULT_SECTION_SIZE;
  if (target->get_pool_allocated_size() < size + 2 && target->pool_realloc(size) < 0) {
    mb::internal("ini::read_section", 2, -1);
    return ERROR_CONDITION;
  }
  char* text = target->get_string_pointer(0);  // the address after growth
  if (!text) return ERROR_CONDITION;
  uint32_t count = platform::profile_get_section(section_name, text, static_cast<uint32_t>(size), file_name);
  // The offset is set for an empty section too: a count of 0 moves it to 2, and the call then
  // returns ERROR_EOD.
  target->set_next_offset(static_cast<int>(count) + 2);
  return count ? 0 : ERROR_EOD;
}

int ini::write_section(xStringPool* source) {
  if (!file_name[0]) {
    mb::internal("ini::write_section", 1, -1);
    return ERROR_CONDITION;
  }
  if (!source) return ERROR_PARAMETER;
  // An empty pool is refused with an internal report rather than written as an empty section. The
  // limit below takes one byte past the used text only if the pool has it: 20 used of 64 gives 21,
  // 20 used of 20 gives 20.
  int used = source->get_pool_size();
  char* text = used > 0 ? source->get_string_pointer(0) : nullptr;
  if (!text) {
    mb::internal("ini::write_section", 2, -1);
    return ERROR_CONDITION;
  }
  // The list may end at the byte after the used text, when it is there.
  size_t limit = static_cast<size_t>(std::min(used + 1, source->get_pool_allocated_size()));
  if (platform::profile_write_section(section_name, text, limit, file_name)) return 0;
  // Saved before the report, for the same reason as in ini::write.
  int code = last_error_code();
  mb::internal("ini::write_section", 3, code);
  return ERROR_WINDOWS_API | code;
}

// ---- Ini text in plain pools ----

int ini::put_section(xStringPool* target, const char* name) {
  if (!target) return ERROR_PARAMETER;
  // A pool of item records takes the section for the entries that follow.
  if (target->item_is_initialized()) return target->item_set_section(name);
  if (!name) name = "";
  // The leading line break sets the section off from earlier text: "Main" adds an empty line's
  // break, then [Main] and its own break. If one append fails, the pieces before it stay in the
  // pool.
  const char* pieces[] = {"\r\n[", name, "]\r\n"};
  for (const char* piece : pieces) {
    int result = target->append_string(piece);
    if (result < 0) return result;
  }
  return 0;
}

// Every put_entry overload ends here, so the choice between item records and plain text is made in
// one place. A null value is stored as an empty one, but a null name is refused.
int ini::append_entry(xStringPool* target, const char* name, const char* value) {
  if (!target || !name) return ERROR_PARAMETER;
  if (target->item_is_initialized()) return target->item_add_entry(name, value ? value : "");
  const char* pieces[] = {name, "=", value ? value : "", "\r\n"};
  for (const char* piece : pieces) {
    int result = target->append_string(piece);
    if (result < 0) return result;
  }
  return 0;
}

int ini::put_entry(xStringPool* target, const char* name, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  return append_entry(target, name, text);
}

int ini::put_entry(xStringPool* target, const char* name, uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return append_entry(target, name, text);
}

int ini::put_entry(xStringPool* target, const char* name, uint64_t value) {
  char text[24];
  // No padding here, unlike ini::write for the same type: 5 is put as 0x5.
  std::snprintf(text, sizeof text, "0x%" PRIX64, value);
  return append_entry(target, name, text);
}

int ini::put_entry(xStringPool* target, const char* name, const unsigned char* data, int count) {
  // The same limit as for writing to a file, but with a different low code in the result, so the
  // two can be told apart.
  if (count > MAX_BYTE_VALUE) {
    mb::internal("ini::put_entry", 1, -1);
    return ERROR_PARAMETER | 4;
  }
  if (count < 0 || (count > 0 && !data)) return ERROR_PARAMETER;
  return append_entry(target, name, hex_bytes(data, count).c_str());
}

int ini::put_entry(xStringPool* target, const char* name, const char* value) {
  return append_entry(target, name, value);
}

// ---- Single values ----

namespace {

std::string single_entry_file(const char* file) {
  // An empty result means that there is no usable file, either because the name given is too long
  // or because the application has none; both callers turn it into a file-not-found error.
  if (file && file[0]) {
    char full[ini::FILE_NAME_SIZE];
    return resolve_name(file, full) ? std::string(full) : std::string();
  }
  return application_settings_file();
}

}  // namespace

int ini::get_single_entry(const char* file, const char* section, const char* key, char* value, int size) {
  // Works without the object's current file and section. Size 0 is an error here, not a request
  // for a default size.
  if (!section || !key || !value || size <= 0) return ERROR_PARAMETER;
  std::string name = single_entry_file(file);
  // Cleared before the file is looked for, so the caller has an empty text when no file can be
  // named.
  value[0] = 0;
  if (name.empty()) return ERROR_EOD | win_error::file_not_found;
  uint32_t count = platform::profile_get_string(section, key, "", value, static_cast<uint32_t>(size), name.c_str());
  return count ? 0 : ERROR_EOD | last_error_code();
}

bool ini::get_hex_key(const char* section, const char* key, unsigned char* bytes, int size) {
  if (!bytes || size <= 0) return false;
  // Room for a few characters more than the digits, so that a longer entry
  // shows as one of the wrong length.
  std::string text(static_cast<size_t>(2 * size + 8), '\0');
  // The bytes are decoded into this scratch buffer first, so the caller's bytes change only when
  // the whole entry is good.
  std::vector<unsigned char> set(static_cast<size_t>(size));
  // The length must match exactly. For size 4 the entry needs 8 digits and the text buffer has 16
  // bytes, so an entry of 9 digits is read in full and refused instead of being cut to a fitting
  // one.
  if (get_single_entry(SL_SETTINGS_FILE, section, key, text.data(), int(text.size())) != 0 ||
      std::strlen(text.c_str()) != size_t(2 * size) ||
      xString::hex_to_buffer(text.c_str(), 2 * size, set.data(), size) != size)
    return false;
  std::memcpy(bytes, set.data(), size_t(size));
  return true;
}

int ini::put_single_entry(const char* file, const char* section, const char* key, const char* value) {
  if (!section || !key) return ERROR_PARAMETER;
  std::string name = single_entry_file(file);
  if (name.empty()) return ERROR_EOD | win_error::file_not_found;
  // Failure comes back only as a result, with no internal report or log lines, and unlike
  // ini::write it is also returned when the value is empty.
  return platform::profile_write_string(section, key, value, name.c_str()) ? 0 : ERROR_EOD | last_error_code();
}
