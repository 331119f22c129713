// The project lock as the project variable "ProjectInfoLock": parameter text
// of its items (values percent-encoded, empty ones left out), its expiry, and
// the access code kept as a salted PBKDF2-HMAC-SHA256 digest.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Collaboration/core/collaboration.h"
#include "FrameWork/Collaboration/core/record_forms.h"
#include "FrameWork/Support/core/parameter.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/date_parse.h"
#include "FrameWork/Support/strings/date_zone.h"
#include "Platform/hmac.h"
#include "Platform/random.h"

namespace {

constexpr char LOCK_VARIABLE[] = "ProjectInfoLock";
constexpr int LOCK_TEXT_SIZE = 4096;
constexpr int NO_PROJECT = static_cast<int>(0x82100001u);
constexpr int NOT_COMPATIBLE = static_cast<int>(0x82100002u);

// The digest's text form: "$pbkdf2$" and the iteration count, then the salt
// and the derived key in hexadecimal ("$pbkdf2$20000$<16>$<32>", 63 bytes).
constexpr char DIGEST_TAG[] = "$pbkdf2$";
constexpr unsigned ITERATIONS = 20000;
constexpr size_t SALT_BYTES = 8, KEY_BYTES = 16;

constexpr unsigned MOST_ITERATIONS = 1000000;  // a stored count above it is no digest of ours

// The items in their stored order, after "HardLock".
const char* const ITEMS[] = {"Action", "Until", "Authority", "LockedBy", "LockedOn", "Notes", "Color", "Icon"};

// The record's field of an item, and its width.
char* item_field(cm_lock_info_s* lock, int index, size_t* size) {
  char* fields[] = {lock->Action, lock->Until, lock->Authority, lock->LockedBy,
                    lock->LockedOn, lock->Notes, lock->Color, lock->Icon};
  const size_t sizes[] = {sizeof lock->Action, sizeof lock->Until, sizeof lock->Authority, sizeof lock->LockedBy,
                          sizeof lock->LockedOn, sizeof lock->Notes, sizeof lock->Color, sizeof lock->Icon};
  *size = sizes[index];
  return fields[index];
}

bool same_name(const std::string& a, const char* b) {
  auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

std::string hex(const unsigned char* data, size_t length) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < length; ++i) {
    text += digits[data[i] >> 4];
    text += digits[data[i] & 0xF];
  }
  return text;
}

// PBKDF2 with HMAC-SHA256 (one block: KEY_BYTES is below the hash's 32).
bool derive(const char* code, const unsigned char* salt, size_t salt_length, unsigned iterations,
            unsigned char* key) {
  std::vector<unsigned char> first(salt, salt + salt_length);
  for (unsigned char b : {0, 0, 0, 1}) first.push_back(b);
  unsigned char u[platform::HMAC_MAX_DIGEST], t[platform::HMAC_MAX_DIGEST];
  const size_t length = platform::hmac("SHA256", code, std::strlen(code), first.data(), first.size(), u);
  if (length != 32) return false;
  std::memcpy(t, u, length);
  for (unsigned round = 1; round < iterations; ++round) {
    if (platform::hmac("SHA256", code, std::strlen(code), u, length, u) != length) return false;
    for (size_t i = 0; i < length; ++i) t[i] ^= u[i];
  }
  std::memcpy(key, t, KEY_BYTES);
  return true;
}

// The salt and the key of a stored digest, or false for a field that is no
// digest.
bool parse_digest(const std::string& text, unsigned* iterations, std::vector<unsigned char>* salt, std::string* key) {
  if (text.compare(0, std::strlen(DIGEST_TAG), DIGEST_TAG) != 0) return false;
  const size_t count_end = text.find('$', std::strlen(DIGEST_TAG));
  if (count_end == std::string::npos) return false;
  const size_t salt_end = text.find('$', count_end + 1);
  if (salt_end == std::string::npos) return false;
  const std::string count = text.substr(std::strlen(DIGEST_TAG), count_end - std::strlen(DIGEST_TAG));
  const std::string salt_hex = text.substr(count_end + 1, salt_end - count_end - 1);
  *key = text.substr(salt_end + 1);
  if (count.empty() || count.size() > 7 || salt_hex.size() % 2 != 0 || key->size() != 2 * KEY_BYTES) return false;
  *iterations = 0;
  for (char c : count) {
    if (c < '0' || c > '9') return false;
    *iterations = *iterations * 10 + static_cast<unsigned>(c - '0');
  }
  if (*iterations == 0 || *iterations > MOST_ITERATIONS) return false;
  salt->clear();
  for (size_t i = 0; i < salt_hex.size(); i += 2) {
    auto nibble = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
    const int high = nibble(salt_hex[i]), low = nibble(salt_hex[i + 1]);
    if (high < 0 || low < 0) return false;
    salt->push_back(static_cast<unsigned char>(high * 16 + low));
  }
  return true;
}

// A stored time as UTC: with a zone as it says, without one as local time.
bool time_as_utc(const char* text, SYSTEMTIME* utc) {
  SYSTEMTIME read{};
  WORD zone = 0;
  if (text == nullptr || text[0] == 0 || date::iso_string_to_date_time(text, &read, &zone) < 0) return false;
  if (zone != 0) {
    date::adjust_time_by_iso_zone(&read, zone);
    *utc = read;
  } else {
    date::local_to_utc_time(&read, utc);
  }
  return true;
}

uint64_t ticks(const SYSTEMTIME& t) {
  return ((((static_cast<uint64_t>(t.wYear) * 13 + t.wMonth) * 32 + t.wDay) * 24 + t.wHour) * 60 + t.wMinute) * 60 +
         t.wSecond;
}

}  // namespace

int collaboration::data_store_lock_load(cm_lock_info_s* lock) {
  std::vector<char> text(LOCK_TEXT_SIZE + 1);
  get_project_data(LOCK_VARIABLE, text.data(), LOCK_TEXT_SIZE);
  return lock_from_text(text.data(), lock);
}

int collaboration::lock_from_text(const char* text, cm_lock_info_s* lock) {
  std::memset(lock, 0, sizeof *lock);
  if (text == nullptr) return 0;
  // The items are read here rather than through the parameter reader, whose
  // items end at 255 characters: a long encoded Action or Notes would be cut.
  const std::string stored = text;
  for (size_t at = 0; at < stored.size();) {
    size_t end = stored.find("; ", at);
    if (end == std::string::npos) end = stored.size();
    const std::string item = stored.substr(at, end - at);
    at = end + 2;
    const size_t colon = item.find(':');
    if (colon == std::string::npos) continue;
    const std::string name = item.substr(0, colon);
    // One blank follows the colon, as items are written; more belong to the
    // value (a leading blank of an Action would be lost otherwise).
    size_t value_start = colon + 1;
    if (value_start < item.size() && item[value_start] == ' ') ++value_start;
    std::vector<char> value(item.size() + 1, 0);
    parameter::decode_parameter(item.c_str() + value_start, value.data(), static_cast<int>(value.size()));
    if (same_name(name, "HardLock")) {
      lock->hard = value[0] != 0 ? 1 : 0;
      continue;
    }
    for (int i = 0; i < static_cast<int>(std::size(ITEMS)); ++i) {
      if (!same_name(name, ITEMS[i])) continue;
      size_t size = 0;
      char* field = item_field(lock, i, &size);
      // A repeated item replaces the first whole: nothing of a longer first
      // value stays behind its end.
      std::memset(field, 0, size);
      std::snprintf(field, size, "%s", value.data());
    }
  }
  return 0;
}

int collaboration::lock_to_text(const cm_lock_info_s* lock, char* text) {
  cm_lock_info_s copy = *lock;
  text[0] = 0;
  if (copy.hard != 0)
    if (const int r = parameter::append_parameter("HardLock", "TRUE", text, LOCK_TEXT_SIZE); r < 0) return r;
  for (int i = 0; i < static_cast<int>(std::size(ITEMS)); ++i) {
    size_t size = 0;
    char* field = item_field(&copy, i, &size);
    field[size - 1] = 0;
    if (const int r = parameter::append_parameter(ITEMS[i], field, text, LOCK_TEXT_SIZE); r < 0) return r;
  }
  return 0;
}

int collaboration::data_store_lock_save(const cm_lock_info_s* lock) {
  std::vector<char> text(LOCK_TEXT_SIZE, 0);
  if (const int r = lock_to_text(lock, text.data()); r < 0) return r;
  return set_project_data(LOCK_VARIABLE, text[0] != 0 ? text.data() : nullptr) < 0 ? ERROR_CONDITION : 0;
}

bool collaboration::lock_exists(const cm_lock_info_s* lock) { return lock->hard != 0 || lock->Action[0] != 0; }

bool collaboration::lock_expired(const cm_lock_info_s* lock) {
  SYSTEMTIME until{}, now{};
  const std::string text = record_forms::fixed_text(lock->Until);
  if (!time_as_utc(text.c_str(), &until)) return false;
  date::wapi_get_system_time(&now);
  return ticks(until) <= ticks(now);
}

std::string collaboration::lock_code_digest(const char* code) {
  if (code == nullptr || code[0] == 0) return {};
  unsigned char salt[SALT_BYTES], key[KEY_BYTES];
  if (!platform::random_bytes(salt, sizeof salt) || !derive(code, salt, sizeof salt, ITERATIONS, key)) return {};
  return std::string(DIGEST_TAG) + std::to_string(ITERATIONS) + "$" + hex(salt, sizeof salt) + "$" +
         hex(key, sizeof key);
}

bool collaboration::lock_code_accepts(const char* stored, const char* typed) {
  if (stored == nullptr || typed == nullptr) return false;
  unsigned iterations = 0;
  std::vector<unsigned char> salt;
  std::string key;
  if (!parse_digest(stored, &iterations, &salt, &key)) return std::strcmp(stored, typed) == 0;
  unsigned char derived[KEY_BYTES];
  if (!derive(typed, salt.data(), salt.size(), iterations, derived)) return false;
  return hex(derived, sizeof derived) == key;
}

int collaboration::project_lock(const cm_lock_info_s* lock) {
  if (!is_project_open()) return NO_PROJECT;
  if (!is_project_ok()) return NOT_COMPATIBLE;
  return data_store_lock_save(lock);
}
