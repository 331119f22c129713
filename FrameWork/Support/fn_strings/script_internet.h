// The internet (group 15) built-in functions: the table of their names and
// codes with the method of script that serves each code.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class script;
struct sp_call_s;

using sl_internet_handler = int (script::*)(sp_call_s* call);

struct sl_internet_function_s {
  // Null for the code no name carries (a routed placeholder).
  const char* name;
  uint32_t code;
  // Null for HTTPAddCookies, which the dispatcher answers itself.
  sl_internet_handler handler;
};

namespace sl_internet {

// The number of rows, which are sorted by code.
int row_count();
// The row at a place (0 to row_count() - 1), its name read from the group's
// text; an empty row outside them.
sl_internet_function_s row(int index);
// Whether the group holds a code, with the handler of its first row then.
bool find(uint32_t code, sl_internet_handler* handler);

// The columns of a cookie as HTTPGetCookies reports it.
constexpr int COOKIE_COLUMNS = 7;
using cookie_row = std::array<std::string, COOKIE_COLUMNS>;
// The cookie store's lines (the URL's line, then seven lines a cookie,
// each ended by CR, LF or CR LF) as rows; a line too long for a value is empty. The
// number of rows.
int cookie_rows(const char* text, size_t size, std::vector<cookie_row>* rows);

}  // namespace sl_internet
