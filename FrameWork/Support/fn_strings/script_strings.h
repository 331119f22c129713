// The string (group 4) built-in functions: the table of their names and
// codes with the method of script that serves each code.
#pragma once
#include <cstdint>
#include <string>

#include "Platform/win_types.h"

class script;
struct sp_call_s;

using sl_string_handler = int (script::*)(sp_call_s* call);

struct sl_string_function_s {
  // Null for the codes no name carries (the routed placeholders).
  const char* name;
  uint32_t code;
  sl_string_handler handler;
};

namespace sl_strings {

// The number of rows, which are sorted by code.
int row_count();
// The row at a place (0 to row_count() - 1), its name read from the group's
// text; an empty row outside them.
sl_string_function_s row(int index);
// Whether the group holds a code, with the handler of its first row then.
bool find(uint32_t code, sl_string_handler* handler);

// Characters of the 2 MB work buffer the changing functions build in.
constexpr int BIG_LIMIT = 2097151;
// Characters of a name (a tag's or a person's).
constexpr int NAME_LIMIT = 1023;
// A mode or option value outside those a function takes.
constexpr int ERROR_BAD_MODE = static_cast<int>(0x84000FEEu);

// A failed call of a function that gives text: the code as the last error
// and an empty text as the result.
int empty_text_with_error(script& object, sp_call_s* call, int code);

// A date and time written in one of the date styles (DS_...).
std::string written_date(const SYSTEMTIME& st, int code);

// The two codes that share get_local_time, which also takes the code.
constexpr uint32_t GET_LOCAL_TIME = 0x400312;
constexpr uint32_t GET_UTC_TIME = 0x400317;

}  // namespace sl_strings

// A text and what to look for in it (IsInString, InString): a character
// code (0 to 255, else -1) or a string of the text's kind.
struct string_search_s {
  char* text;
  wchar16* wtext;
  int character;
  char* pattern;
  wchar16* wpattern;
  int with_case;
};

// The text of a string test: ANSI, or (where the test takes both) wide.
struct string_test_text_s {
  const char* a = nullptr;
  const wchar16* w = nullptr;
};
