// Wrappers of edit controls (ANSI, UTF-16 and UTF-8 text, numbers, pools,
// selections) and of date and time pickers (values as records and as ISO
// 8601 text, ranges, formats).
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/work_buffers.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/date_parse.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "FrameWork/Support/ui/control_wrappers_detail.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;
using control_wrappers::send;
using control_wrappers::send_text;

namespace {

template <typename T>
int trim_blanks(T* text, int length, int flags) {
  if (!(flags & 1))
    while (length > 0 && text[length - 1] == 0x20) text[--length] = 0;
  return length;
}

// The longest UTF-16 text the wrappers read or write through the work buffer.
constexpr int WIDE_TEXT_CHARS = 1048575;

}  // namespace

// ---- Edit controls ----

int tc::get(HWND dialog, int id, char* buffer, int size, int flags) {
  if (!buffer || size <= 0) return 0;
  int length = static_cast<int>(GetDlgItemTextA(dialog, id, buffer, size));
  return trim_blanks(buffer, length, flags);
}

int tc::get(HWND dialog, int id, wchar16* buffer, int size, int flags) {
  if (!buffer || size <= 0) return 0;
  int length = static_cast<int>(GetDlgItemTextW(dialog, id, buffer, size));
  return trim_blanks(buffer, length, flags);
}

int tc::get(HWND dialog, int id, int* number) {
  char text[128];
  GetDlgItemTextA(dialog, id, text, sizeof text);
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  uint32_t value = 0;  // wraps as the 32-bit conversion does
  for (; *p >= '0' && *p <= '9'; ++p) value = value * 10 + static_cast<uint32_t>(*p - '0');
  if (number) *number = static_cast<int>(negative ? 0u - value : value);
  return 0;
}

int tc::get(HWND dialog, int id, xStringPool* pool) {
  HWND edit = GetDlgItem(dialog, id);
  if (!edit) return ERROR_SOFT;
  if (!pool) return ERROR_PARAMETER;
  int length = static_cast<int>(SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0));
  char* room = pool->alloc_n_get_pointer(length + 10, nullptr);
  if (!room) return ERROR_CONDITION;
  GetWindowTextA(edit, room, length + 10);
  return 0;
}

int tc::get_utf(HWND dialog, int id, char* buffer, int size, int flags) {
  if (!buffer || size <= 0) return 0;
  text_unicode wide;
  GetDlgItemTextW(dialog, id, wide, WIDE_TEXT_CHARS + 1);
  int length = unicode::unicode_to_utf_8(wide, buffer, size);
  if (length < 0) return length;
  return trim_blanks(buffer, length, flags);
}

int tc::get_select(HWND dialog, int id, int* start, int* end) {
  send(dialog, id, EM_GETSEL, reinterpret_cast<WPARAM>(start), reinterpret_cast<LPARAM>(end));
  return 0;
}

int tc::select_text(HWND dialog, int id, int start, int end) {
  send(dialog, id, EM_SETSEL, static_cast<WPARAM>(start), end);
  return 0;
}

int tc::select_reset(HWND dialog, int id) { return select_text(dialog, id, 0, 0); }
int tc::set_caret(HWND dialog, int id, int position) { return select_text(dialog, id, position, position); }

int tc::set(HWND dialog, int id, const char* text) {
  SetDlgItemTextA(dialog, id, text ? text : "");
  return 0;
}

int tc::set(HWND dialog, int id, const wchar16* text) {
  SetDlgItemTextW(dialog, id, text ? text : u"");
  return 0;
}

int tc::set(HWND dialog, int id, int number) {
  char text[128];
  std::snprintf(text, sizeof text, "%d", number);
  return set(dialog, id, static_cast<const char*>(text));
}

int tc::set_utf(HWND dialog, int id, const char* text) {
  if (!text) text = "";
  size_t bytes = std::strlen(text);
  // Short texts go through the work buffer, longer ones through a buffer of
  // their own.
  if (bytes < static_cast<size_t>(WIDE_TEXT_CHARS)) {
    text_unicode wide;
    int length = unicode::utf_8_to_unicode(text, wide, WIDE_TEXT_CHARS);
    if (length < 0) return length;
    SetDlgItemTextW(dialog, id, wide);
    return 0;
  }
  std::vector<char16_t> wide(bytes + 3);
  int length = unicode::utf_8_to_unicode(text, wide.data(), static_cast<int>(wide.size()));
  if (length < 0) return length;
  SetDlgItemTextW(dialog, id, wide.data());
  return 0;
}

// A result longer than 2,047 characters is cut there.
int tc::printf(HWND dialog, int id, const char* format, ...) {
  char text[2048];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format ? format : "", arguments);
  va_end(arguments);
  return set(dialog, id, static_cast<const char*>(text));
}

int tc::set_password_character(HWND dialog, int id, int character) {
  send(dialog, id, EM_SETPASSWORDCHAR, static_cast<WPARAM>(character));
  return 0;
}

int tc::set_readonly(HWND dialog, int id, int flag) {
  send(dialog, id, EM_SETREADONLY, static_cast<WPARAM>(flag));
  return 0;
}

// ---- Date and time pickers ----

namespace {

int read_value(HWND dialog, int id, SYSTEMTIME* value) {
  return send(dialog, id, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(value)) == GDT_VALID ? 0 : ERROR_EOD;
}

int set_valid(HWND dialog, int id, const SYSTEMTIME& value) {
  send(dialog, id, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&value));
  return 0;
}

}  // namespace

int dtc::get_value(HWND dialog, int id, SYSTEMTIME* value) {
  SYSTEMTIME read{};
  int result = read_value(dialog, id, &read);
  if (result == 0 && value) *value = read;
  return result;
}

int dtc::get_value(HWND dialog, int id, char* text) {
  if (!text) return ERROR_PARAMETER;
  text[0] = 0;
  SYSTEMTIME value{};
  if (int result = read_value(dialog, id, &value); result < 0) return result;
  int result = date::date_to_string(value, text, 0x05010028);
  if (result < 0) return result;
  if (char* t = std::strchr(text, 'T')) *t = 0;
  return 0;
}

int dtc::get_time_value(HWND dialog, int id, char* text) {
  if (!text) return ERROR_PARAMETER;
  text[0] = 0;
  SYSTEMTIME value{};
  if (int result = read_value(dialog, id, &value); result < 0) return result;
  int result = date::date_to_string(value, text, 0x01000020);
  return result < 0 ? result : 0;
}

int dtc::set_value(HWND dialog, int id, const SYSTEMTIME* value) {
  send(dialog, id, DTM_SETSYSTEMTIME, value ? GDT_VALID : GDT_NONE, reinterpret_cast<LPARAM>(value));
  return 0;
}

int dtc::set_value(HWND dialog, int id, const char* text) {
  if (!text || !*text) return set_value(dialog, id, static_cast<const SYSTEMTIME*>(nullptr));
  SYSTEMTIME value{};
  WORD zone = 0;
  int result = date::iso_string_to_date_time(text, &value, &zone);
  if (result < 0) return result;
  return set_valid(dialog, id, value);
}

int dtc::set_time_value(HWND dialog, int id, const char* text) {
  if (!text) return ERROR_PARAMETER;
  SYSTEMTIME value{};
  WORD zone = 0;
  bool has_date = *text && (std::strchr(text + 1, 'T') || std::strchr(text + 1, 't'));
  int result = has_date ? date::iso_string_to_date_time(text, &value, &zone) : date::iso_string_to_time(text, &value, &zone);
  if (result < 0) return result;
  if (!has_date) {
    value.wYear = 2015;
    value.wMonth = 1;
    value.wDay = 1;
  }
  return set_valid(dialog, id, value);
}

int dtc::get_range(HWND dialog, int id, SYSTEMTIME* two_records) {
  send(dialog, id, DTM_GETRANGE, 0, reinterpret_cast<LPARAM>(two_records));
  return 0;
}

int dtc::set_range(HWND dialog, int id, const SYSTEMTIME* minimum, const SYSTEMTIME* maximum) {
  SYSTEMTIME pair[2] = {};
  UINT flags = 0;
  if (minimum) pair[0] = *minimum, flags |= GDTR_MIN;
  if (maximum) pair[1] = *maximum, flags |= GDTR_MAX;
  send(dialog, id, DTM_SETRANGE, flags, reinterpret_cast<LPARAM>(pair));
  return 0;
}

int dtc::set_format(HWND dialog, int id, const char* format) {
  send_text(dialog, id, DTM_SETFORMATA, 0, format);
  return 0;
}
