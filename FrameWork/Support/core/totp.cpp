// One-time codes: the counter from the time, the HMAC of its eight
// big-endian bytes, and the dynamic truncation of RFC 4226.
#include "FrameWork/Support/core/totp.h"

#include <chrono>

#include "FrameWork/Support/core/result_codes.h"
#include "Platform/hmac.h"
#include "Platform/win_error.h"

namespace totp {

namespace {

constexpr uint64_t UNIX_EPOCH_AS_FILETIME = 116444736000000000ull;
constexpr uint64_t INTERVALS_PER_SECOND = 10000000ull;
constexpr int MAX_HASH_NAME = 16;

uint64_t file_time_value(const FILETIME* time) {
  return (static_cast<uint64_t>(time->dwHighDateTime) << 32) | time->dwLowDateTime;
}

// Hash names are plain ASCII; anything else names no hash.
bool narrow_hash_name(const wchar16* hash, char* name) {
  int i = 0;
  for (; hash[i]; i++) {
    if (i == MAX_HASH_NAME - 1 || hash[i] > 0x7F) return false;
    name[i] = static_cast<char>(hash[i]);
  }
  name[i] = 0;
  return true;
}

int api_error() {
  uint32_t code = win_error::get_last();
  return ERROR_WINDOWS_API | static_cast<int>(code & 0xFFFF);
}

// Dynamic truncation: four bytes at the offset named by the last byte's
// low nibble, top bit cleared.
uint32_t truncate_digest(const unsigned char* digest, size_t length) {
  size_t offset = digest[length - 1] & 0x0F;
  return (static_cast<uint32_t>(digest[offset] & 0x7F) << 24) | (static_cast<uint32_t>(digest[offset + 1]) << 16) |
         (static_cast<uint32_t>(digest[offset + 2]) << 8) | digest[offset + 3];
}

// Days from 1601-01-01 to a civil date (proleptic Gregorian).
int64_t days_since_1601(int year, int month, int day) {
  year -= month <= 2;
  int64_t era = year / 400;
  int64_t year_of_era = year - era * 400;
  int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // Days from 0000-03-01 to 1970-01-01, less those from 1601 to 1970.
  return era * 146097 + day_of_era - 719468 + 134774;
}

// SystemTimeToFileTime's checks: 1601 to 30827, a real day of the month.
bool to_file_time(const SYSTEMTIME* time, FILETIME* result) {
  static const int month_days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int year = time->wYear, month = time->wMonth;
  if (year < 1601 || year > 30827 || month < 1 || month > 12 || time->wDay < 1 || time->wHour > 23 ||
      time->wMinute > 59 || time->wSecond > 59 || time->wMilliseconds > 999)
    return false;
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (time->wDay > month_days[month - 1] + (month == 2 && leap)) return false;
  uint64_t seconds = static_cast<uint64_t>(days_since_1601(year, month, time->wDay)) * 86400u +
                     time->wHour * 3600u + time->wMinute * 60u + time->wSecond;
  uint64_t value = seconds * INTERVALS_PER_SECOND + time->wMilliseconds * 10000ull;
  result->dwLowDateTime = static_cast<DWORD>(value);
  result->dwHighDateTime = static_cast<DWORD>(value >> 32);
  return true;
}

}  // namespace

uint64_t get_unix_timestamp(const FILETIME* time) {
  if (!time) return 0;
  // Unsigned, as the system divides: times before 1970 wrap.
  return (file_time_value(time) - UNIX_EPOCH_AS_FILETIME) / INTERVALS_PER_SECOND;
}

uint64_t get_timestamp(const FILETIME* time, uint32_t step) {
  return step ? get_unix_timestamp(time) / step : 0;
}

int generate(const unsigned char* key, int key_length, const FILETIME* time, uint32_t step,
             unsigned char digits, const wchar16* hash) {
  // A step of 0 cannot form a counter.
  if (!time || !hash || key_length < 0 || (!key && key_length) || step == 0) return ERROR_PARAMETER;
  if (digits > 8) digits = 8;
  char name[MAX_HASH_NAME];
  if (!narrow_hash_name(hash, name)) {
    win_error::set_last(win_error::invalid_parameter);
    return api_error();
  }
  uint64_t counter = get_timestamp(time, step);
  unsigned char message[8];
  for (int i = 7; i >= 0; i--, counter >>= 8) message[i] = static_cast<unsigned char>(counter);
  unsigned char digest[platform::HMAC_MAX_DIGEST];
  size_t length = platform::hmac(name, key, static_cast<size_t>(key_length), message, sizeof message, digest);
  // The truncation reads up to 19 bytes; every supported hash gives more.
  if (length < 20) return api_error();
  uint32_t modulus = 1;
  for (int i = 0; i < digits; i++) modulus *= 10;
  return static_cast<int>(truncate_digest(digest, length) % modulus);
}

int generate(const unsigned char* key, int key_length, const SYSTEMTIME* time, uint32_t step,
             unsigned char digits, const wchar16* hash) {
  FILETIME converted{};
  if (!time || !to_file_time(time, &converted)) return ERROR_PARAMETER;
  return generate(key, key_length, &converted, step, digits, hash);
}

int generate(const unsigned char* key, int key_length, uint32_t step, unsigned char digits, const wchar16* hash) {
  auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  uint64_t intervals =
      static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count() / 100) +
      UNIX_EPOCH_AS_FILETIME;
  FILETIME now{static_cast<DWORD>(intervals), static_cast<DWORD>(intervals >> 32)};
  return generate(key, key_length, &now, step, digits, hash);
}

}  // namespace totp
