// Field readers of the edit and combo-box wrappers: a control's text read,
// trimmed and checked by type (file names, decimal and hexadecimal numbers,
// numbers, currency), with the family's refusal messages and the focus
// moved to the field, so that a dialog's validate step can stop.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_lock_status.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/strings/xstring_hex.h"
#include "FrameWork/Support/strings/xstring_list.h"
#include "FrameWork/Support/strings/xstring_number.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "Platform/win/controls.h"
#include "Platform/win/input.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr uint32_t REQUIRED = 0x80000000u;
constexpr uint32_t KEEP_BLANKS = 0x40000000u;
constexpr uint32_t MAXIMUM_CHECK = 0x20000000u;
constexpr uint32_t NON_ZERO = 0x10000000u;
constexpr int WORK_SIZE = 1024;
constexpr size_t GET_SELECT_LIMIT = 1023;

int field_type(int flags) { return (static_cast<uint32_t>(flags) >> 24) & 0xF; }
uint32_t low_bits(int flags) { return static_cast<uint32_t>(flags) & 0xFFFFFF; }
bool has(int flags, uint32_t bit) { return (static_cast<uint32_t>(flags) & bit) != 0; }

int refuse_with_focus(HWND dialog, int id) {
  SetFocus(GetDlgItem(dialog, id));
  return ERROR_SOFT;
}

bool is_blank(char c) { return c == 0x20 || static_cast<unsigned char>(c) == 0xA0; }
bool is_blank(char16_t c) { return c == 0x20 || c == 0xA0; }

// Trailing blanks removed, leading ones skipped.
template <typename Text>
void trim(Text* text) {
  size_t end = text->size();
  while (end > 0 && is_blank((*text)[end - 1])) --end;
  size_t start = 0;
  while (start < end && is_blank((*text)[start])) ++start;
  *text = text->substr(start, end - start);
}

// The file-name checks of type 0, in their order; the first refusal ends.
int check_file_name(const char* name, const char* text, int flags, const void* value) {
  uint32_t checks = low_bits(flags);
  if ((checks & 0xFFF) && value &&
      xString::scan_list_seg_nc(static_cast<const char*>(value), text) >= 0)
    return 0;
  if ((checks & 0x010) && !file::is_path_root(text)) return mb::ok(nullptr, 7068, name), ERROR_SOFT;
  if ((checks & 0x080) && !file::does_path_exist(text)) return mb::ok(nullptr, 7071, name), ERROR_SOFT;
  if ((checks & 0x040) && !file::is_path_windows_root(text)) return mb::ok(nullptr, 7070, name), ERROR_SOFT;
  if (checks & 0x020) {
    char extension[260] = "";
    file::get_extension(text, extension, sizeof extension);
    if (!extension[0]) return mb::ok(nullptr, 7069, name), ERROR_SOFT;
  }
  bool exists = file::does_file_exist(text) > 0;
  if ((checks & 0x007) && !exists) return mb::ok(nullptr, 7065, name), ERROR_SOFT;
  char file_name[260] = "";
  file::get_filename(text, file_name, sizeof file_name);
  struct access_check {
    uint32_t bit;
    int mode;
    const char* word;
  };
  for (const access_check& access : {access_check{0x002, file::FO_READ, "read"}, access_check{0x004, file::FO_WRITE, "write"}}) {
    if (!(checks & access.bit)) continue;
    int status = file::get_file_open_status(text, access.mode);
    if (status < 0)
      return mb::ok(nullptr, 7067, file_name, access.word, name, static_cast<unsigned>(status)), ERROR_SOFT;
  }
  if ((checks & 0x008) && exists) {
    int answer = mb::ok_cancel(nullptr, 7066, file_name, name);
    if (answer == mb::IDCANCEL || (answer < 0 && (answer & ERROR_CLASS_MASK) == ERROR_CANCEL)) return ERROR_SOFT;
  }
  return 0;
}

// The maximum of types 1 and 8: bits 0 to 23, or the 64-bit value behind
// the value pointer; false when neither is there.
bool maximum_of(int flags, const void* value, uint64_t* maximum) {
  *maximum = low_bits(flags);
  if (*maximum) return true;
  if (!value) return false;
  std::memcpy(maximum, value, sizeof *maximum);
  return true;
}

// Type 1: digits only (a leading "-" with bit 30), accumulated without
// passing 2^64 - 1. 0 and the value, or the message to show.
bool read_decimal(const char* text, bool minus_allowed, uint64_t* out) {
  bool negative = minus_allowed && *text == '-';
  if (negative) ++text;
  if (!*text) return false;
  uint64_t number = 0;
  for (; *text; ++text) {
    if (*text < '0' || *text > '9') return false;
    auto digit = static_cast<uint64_t>(*text - '0');
    if (number > (UINT64_MAX - digit) / 10) return false;
    number = number * 10 + digit;
  }
  *out = negative ? ~number + 1 : number;
  return true;
}

void store(void* value, uint64_t number) {
  if (value) std::memcpy(value, &number, sizeof number);
}

// The checks of types 1 to 15 on a text already copied out; type 0 is the
// caller's. `is_wide` marks the UTF-16 reader, which checks fewer types.
int check_typed(HWND dialog, int id, const char* name, const char* text, const char16_t* wide, int flags,
                void* value, const char* reader) {
  int type = field_type(flags);
  uint64_t maximum = 0;
  switch (type) {
    case 1: {
      if (wide) return 0;  // the UTF-16 reader takes decimal fields as they stand
      if (has(flags, MAXIMUM_CHECK) && !maximum_of(flags, value, &maximum)) {
        mb::internal("tc::get_field", 1, -1);
        return ERROR_PARAMETER | 7;
      }
      uint64_t number;
      if (!read_decimal(text, has(flags, KEEP_BLANKS), &number)) {
        mb::ok(nullptr, 7063, name, "numeric");
        return refuse_with_focus(dialog, id);
      }
      if (has(flags, NON_ZERO) && number == 0) {
        mb::ok(nullptr, 7063, name, "non-zero");
        return refuse_with_focus(dialog, id);
      }
      if (has(flags, MAXIMUM_CHECK) && number > maximum) {
        mb::ok(nullptr, 7064, name, static_cast<long>(maximum));
        return refuse_with_focus(dialog, id);
      }
      store(value, number);
      return 0;
    }
    case 2: {
      uint32_t options = static_cast<uint32_t>(flags) & 0xF0;
      if (wide || !xString::is_numeric(text, &options)) {
        if (!wide) mb::ok(nullptr, 7072, name);
        return refuse_with_focus(dialog, id);
      }
      return 0;
    }
    case 3:
      if (wide ? !xString::is_currency(wide) : !xString::is_currency(text)) {
        mb::ok(nullptr, 7063, name, "currency");
        return refuse_with_focus(dialog, id);
      }
      return 0;
    case 4: case 5: case 6: case 7: return 0;
    case 8: {
      if (has(flags, KEEP_BLANKS)) {
        mb::internal(reader, 2, -1);
        return ERROR_PARAMETER | 6;
      }
      if (has(flags, MAXIMUM_CHECK) && !maximum_of(flags, value, &maximum)) {
        mb::internal("tc::get_field", 3, -1);
        return ERROR_PARAMETER | 7;
      }
      unsigned long long number = 0;
      int read = wide ? xString::hex_to_int(wide, &number) : xString::hex_to_int(text, &number);
      if (read < 0 || (has(flags, NON_ZERO) && number == 0)) {
        mb::ok(nullptr, 7063, name, "hex");
        return refuse_with_focus(dialog, id);
      }
      if (has(flags, MAXIMUM_CHECK) && number > maximum) {
        mb::ok(nullptr, 7064, name, static_cast<long>(maximum));
        return refuse_with_focus(dialog, id);
      }
      store(value, number);
      return 0;
    }
    default: return refuse_with_focus(dialog, id);  // types 9 to 15
  }
}

// The text of a control in a zeroed block of at least `size` + 5 units.
template <typename Char>
bool read_block(std::vector<Char>* block, int size, const char* reader) {
  size_t units = size >= WORK_SIZE ? static_cast<size_t>(size) + 5 : WORK_SIZE;
  try {
    block->assign(units, 0);
  } catch (const std::bad_alloc&) {
    mb::memory(reader, static_cast<int>(ERROR_NOT_ENOUGH_MEMORY));
    return false;
  }
  return true;
}

// A control's text as it stands, in the reader's width.
int read_text(HWND dialog, int id, int size, const char* reader, std::string* field) {
  std::vector<char> block;
  if (!read_block(&block, size, reader)) return ERROR_MEMORY;
  GetDlgItemTextA(dialog, id, block.data(), static_cast<int>(block.size()));
  *field = block.data();
  return 0;
}

int read_text(HWND dialog, int id, int size, const char* reader, std::u16string* field) {
  std::vector<char16_t> block;
  if (!read_block(&block, size, reader)) return ERROR_MEMORY;
  GetDlgItemTextW(dialog, id, block.data(), static_cast<int>(block.size()));
  *field = block.data();
  return 0;
}

// Reads a control's text into `field`, trimmed unless blanks are kept, and
// refuses an empty required field. 0 when the field is read; otherwise the
// reader's answer.
template <typename String>
int read_field(HWND dialog, int id, const char* name, int size, int flags, const char* reader, String* field) {
  if (int failed = read_text(dialog, id, size, reader, field)) return failed;
  if (!has(flags, KEEP_BLANKS)) trim(field);
  if (field->empty() && has(flags, REQUIRED)) {
    mb::ok(nullptr, 7061, name);
    return refuse_with_focus(dialog, id);
  }
  return 0;
}

// The "too long" refusal: `units` is the field's length in the caller's units.
int refuse_if_too_long(HWND dialog, int id, const char* name, size_t units, int size) {
  if (size > 0 && units < static_cast<size_t>(size)) return 0;
  mb::ok(nullptr, 7062, name, size - 1);
  return refuse_with_focus(dialog, id);
}

}  // namespace

int tc::get_field(HWND dialog, int id, const char* name, char* text, int size, int flags, void* value) {
  if (text && size > 0) text[0] = 0;
  std::string field;
  if (int failed = read_field(dialog, id, name, size, flags, "tc::get_field", &field)) return failed;
  if (int failed = refuse_if_too_long(dialog, id, name, field.size(), size)) return failed;
  std::memcpy(text, field.c_str(), field.size() + 1);
  if (field_type(flags) == 0) return check_file_name(name, text, flags, value);
  return check_typed(dialog, id, name, text, nullptr, flags, value, "tc::get_field");
}

int tc::get_field_utf(HWND dialog, int id, const char* name, char* text, int size, int flags, void* value) {
  if (text && size > 0) text[0] = 0;
  std::u16string field;
  if (int failed = read_field(dialog, id, name, size, flags, "tc::get_field", &field)) return failed;
  size_t bytes = size > 0 ? static_cast<size_t>(unicode::get_utf_8_size(field.c_str())) : 0;
  if (int failed = refuse_if_too_long(dialog, id, name, bytes, size)) return failed;
  unicode::unicode_to_utf_8(field.c_str(), text, size);
  if (field_type(flags) == 0) return check_file_name(name, text, flags, value);
  return check_typed(dialog, id, name, text, nullptr, flags, value, "tc::get_field");
}

int tc::get_field_unicode(HWND dialog, int id, const char* name, wchar16* text, int size, int flags, void* value) {
  if (text && size > 0) text[0] = 0;
  std::u16string field;
  if (int failed = read_field(dialog, id, name, size, flags, "tc::get_field_unicode", &field)) return failed;
  if (int failed = refuse_if_too_long(dialog, id, name, field.size(), size)) return failed;
  std::copy(field.begin(), field.end(), text);
  text[field.size()] = 0;
  if (field_type(flags) == 0) return 0;  // the UTF-16 reader makes no file checks
  return check_typed(dialog, id, name, nullptr, text, flags, value, "tc::get_field_unicode");
}

int tc::range_check(HWND dialog, int id, const char* name, const char* text, int minimum, int maximum, int* out) {
  if (minimum < 0 && !out) {
    mb::internal("tc::range_check", 1, -1);
    return ERROR_PARAMETER | 6;
  }
  const char* t = text ? text : "";
  int number = 0;
  if (t[0] == '0' || (t[0] && (t[1] == 'x' || t[1] == 'X'))) {
    unsigned long long hex = 0;
    if (xString::hex_to_int(t, &hex) < 0 || hex > 0xFFFFFFFFull) {
      mb::ok(nullptr, 7063, name, "hex");
      return refuse_with_focus(dialog, id);
    }
    number = static_cast<int>(static_cast<uint32_t>(hex));
  } else {
    const char* p = t + (t[0] == '-' ? 1 : 0);
    bool digits = *p != 0;
    int64_t value = 0;
    for (; *p && digits; ++p) {
      digits = *p >= '0' && *p <= '9';
      if (digits) value = std::min<int64_t>(value * 10 + (*p - '0'), int64_t{1} << 40);
    }
    if (!digits) {
      mb::ok(nullptr, 7063, name, "numeric");
      return refuse_with_focus(dialog, id);
    }
    if (t[0] == '-') value = -value;
    number = static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
  }
  if (number < minimum || number > maximum) {
    mb::ok(nullptr, 7082, name, minimum, maximum);
    return refuse_with_focus(dialog, id);
  }
  if (out) {
    *out = number;
    return 0;
  }
  return number;
}

int cb::get_field(HWND dialog, int id, const char* name, char* text, int size, int flags, void* value) {
  return tc::get_field(dialog, id, name, text, size, flags, value);
}

int cb::get_field_utf(HWND dialog, int id, const char* name, char* text, int size, int flags, void* value) {
  return tc::get_field_utf(dialog, id, name, text, size, flags, value);
}

int cb::get_select(HWND dialog, int id, char* text, const char* name, int flags) {
  if (text) text[0] = 0;
  auto index = static_cast<int>(SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0));
  bool none = index < 0;
  if ((none && (flags & 0x1)) || (index == 0 && (flags & 0x2))) {
    mb::ok(nullptr, 7061, name);
    return refuse_with_focus(dialog, id);
  }
  if (none || !text) return none ? 0 : index;
  // The caller's buffer has no stated size: the item is read whole and cut
  // to 1,023 characters.
  LRESULT length = SendDlgItemMessageA(dialog, id, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  std::string item(length > 0 ? static_cast<size_t>(length) + 1 : 1, '\0');
  if (length < 0 || SendDlgItemMessageA(dialog, id, CB_GETLBTEXT, static_cast<WPARAM>(index),
                                        reinterpret_cast<LPARAM>(item.data())) < 0) {
    mb::internal("cb::get_select", -1, -1);
    return ERROR_FATAL;
  }
  item.resize(std::min<size_t>(std::strlen(item.c_str()), GET_SELECT_LIMIT));
  std::memcpy(text, item.c_str(), item.size() + 1);
  return index;
}
