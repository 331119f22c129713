// Turning result codes into the texts that logs, boxes and scripts show, and
// reading codes written as token names and numbers.
#include "FrameWork/Support/core/result_text.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text_data.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/strings/xstring_integer.h"
#include "FrameWork/Support/strings/xstring_next_word.h"

namespace support {

namespace {

using namespace result_text;

// Appends to a NUL-terminated text of a fixed size, cutting what does not fit.
struct text_out {
  char* text;
  size_t size;
  size_t used = 0;

  text_out(char* out, size_t capacity) : text(out), size(capacity) { text[0] = 0; }
  void add(const char* s) {
    const size_t n = std::strlen(s);
    const size_t room = size - 1 - used;
    const size_t take = n < room ? n : room;
    std::memcpy(text + used, s, take);
    used += take;
    text[used] = 0;
  }
  void addf(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    char area[64];
    va_list args;
    va_start(args, format);
    std::vsnprintf(area, sizeof area, format, args);
    va_end(args);
    add(area);
  }
};

const class_text* find_class(uint32_t top_byte) {
  for (int i = 0; i < class_text_count; ++i)
    if (class_texts[i].top_byte == top_byte) return &class_texts[i];
  return nullptr;
}

// A string-table text cut as a 256-byte read would cut it; empty when absent.
void load_error_text(int id, char* area, size_t size) {
  const char* text = load_string(id);
  std::snprintf(area, size, "%s", text ? text : "");
}

// Step 2 of the windows translation: remote-service codes (0x8880nnnn).
void remote_text(text_out* out, int n, int bare) {
  int id = 0;
  if (n < 318)
    id = 8000 + n;
  else if (n >= 20200 && n <= 20209)
    id = n - 11200;
  char area[256];
  if (id != 0) load_error_text(id, area, sizeof area);
  if (id == 0 || area[0] == 0) {
    out->addf("Remote cloud code %d", n);
    return;
  }
  out->add(area);
  if (!bare) out->addf(" (code %d)", n);
}

// Step 4: Windows, internet and cloud numbers.
void windows_text(text_out* out, int n, int bare) {
  if (n == 0) {
    out->add("Unknown error");
    if (!bare) out->add(" (code 0)");
    return;
  }
  int id = 0;
  if (n >= 1 && n <= 399)
    id = 8000 + n;
  else if (n >= 12000 && n <= 12199)
    id = n - 3500;
  else if (n >= 20200 && n <= 20299)
    id = n - 11200;
  char area[256];
  if (id != 0) {
    load_error_text(id, area, sizeof area);
  } else if (const char* text = platform_error_text(n)) {
    id = n;
    std::snprintf(area, sizeof area, "%s", text);
  }
  if (id == 0 || area[0] == 0) {
    out->addf("Windows code %d", n);
    return;
  }
  out->add(area);
  if (!bare) out->addf(" (code %d)", n);
}

void add_windows_part(text_out* out, int code) {
  if ((code & 0xFFFF) == 0) {
    out->add("Unkwown Error");
    return;
  }
  char area[WINDOWS_ERROR_TEXT_SIZE];
  translate_windows_error(code, area, 1);
  out->add(area);
}

void add_class_text(text_out* out, const class_text& entry, int code, bool long_form) {
  switch (entry.kind) {
    case class_kind::plain:
      out->add(entry.name);
      if (long_form) out->add(entry.description);
      break;
    case class_kind::cancel: {
      const bool forced = (code & ERROR_CANCEL_NON_ELECTIVE) != 0;
      out->add(forced ? "ERROR_CANCEL_AUTO" : entry.name);
      if (long_form) out->add(forced ? " (Non-Elective)" : entry.description);
      for (int i = 0; i < cancel_reason_count; ++i) {
        if ((code & ERROR_CANCEL_REASON_MASK) != cancel_reasons[i].reason) continue;
        out->add(cancel_reasons[i].name);
        if (long_form) out->add(cancel_reasons[i].description);
      }
      break;
    }
    case class_kind::file:
      out->add(entry.name);
      if (code & ERROR_DT_SOURCE) out->add(" _DT_SOURCE");
      if (code & ERROR_DT_DESTINATION) out->add(" _DT_DESTINATION");
      [[fallthrough]];
    case class_kind::windows:
      if (entry.kind == class_kind::windows) out->add(entry.name);
      if (long_form) {
        out->add(entry.description);
        add_windows_part(out, code);
        out->add(")");
      }
      break;
  }
}

}  // namespace

int translate_formatted_error_code(int code, char* out, int short_form) {
  if (out == nullptr) return ERROR_PARAMETER;
  text_out text(out, RESULT_TEXT_SIZE);
  if (code == -1) {
    text.add("End of Data (-1)");
    return 0;
  }
  const uint32_t top_byte = static_cast<uint32_t>(code) >> 24;
  // Only the class 0x00 itself stands for success; other positive top bytes
  // have no name.
  const class_text* entry = top_byte < 0x80 && top_byte != 0 ? nullptr : find_class(top_byte);
  if (entry == nullptr)
    text.add("[Unknown Code]");
  else
    add_class_text(&text, *entry, code, short_form == 0);
  text.addf(" %08X (%d)", static_cast<uint32_t>(code), code & 0xFFFF);
  return 0;
}

int translate_windows_error(int code, char* out, int bare) {
  if (out == nullptr) return ERROR_PARAMETER;
  text_out text(out, WINDOWS_ERROR_TEXT_SIZE);
  const int n = code & 0x7FFF;
  if ((static_cast<uint32_t>(code) >> 16) == 0x8880) {
    remote_text(&text, n, bare);
  } else if (GetErrorClass(code) == ERROR_OVERFLOW) {
    text.add("Operation resulted in an overflow");
  } else {
    windows_text(&text, n, bare);
  }
  return 0;
}

namespace {

// A word that is an unsigned number of at most 32 bits.
bool read_number_word(const char* word, uint32_t* value) {
  if (word[0] == '-') return false;
  unsigned long long n = 0;
  if (xString::text_to_int(word, &n) < 0 || n > 0xFFFFFFFFull) return false;
  *value = static_cast<uint32_t>(n);
  return true;
}

bool read_token_word(const char* word, uint32_t* value) {
  for (const token_name* t = token_names; t->name != nullptr; ++t) {
    if (std::strcmp(t->name, word) == 0) {
      *value = t->value;
      return true;
    }
  }
  return false;
}

}  // namespace

int translate_error_tokens(const char* text, int* code) {
  if (code == nullptr) return ERROR_PARAMETER;
  *code = 0;
  if (text == nullptr) return ERROR_PARAMETER;
  char word[256];
  next_word_s cursor{};
  cursor.data = const_cast<char*>(text);  // the scanner only reads its data
  cursor.word = word;
  cursor.word_size = sizeof word;
  cursor.flags = NW_OPTION_PROGRAM;
  uint32_t bits = 0;
  int unknown_at = -1;
  while (xString::next_word(&cursor, 0) >= 0) {
    if (std::strcmp(word, "|") == 0) continue;
    uint32_t value = 0;
    if (read_number_word(word, &value) || read_token_word(word, &value))
      bits |= value;
    else if (unknown_at < 0)
      unknown_at = cursor.start_x;
  }
  *code = static_cast<int>(bits);
  return unknown_at < 0 ? 0 : ERROR_SYNTAX | unknown_at;
}

}  // namespace support
