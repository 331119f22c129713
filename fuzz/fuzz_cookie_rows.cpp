// Hostile cookie-store lines as HTTPGetCookies turns them into rows: the
// reader must end, make at most one row for every seven line breaks, and
// keep each value within the value limit and free of line breaks.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FrameWork/Support/fn_strings/script_internet.h"
#include "fuzz/fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  std::vector<sl_internet::cookie_row> rows;
  int count = sl_internet::cookie_rows(text, size, &rows);
  require(count == static_cast<int>(rows.size()));
  size_t breaks = 0;
  for (size_t i = 0; i < size; ++i) breaks += text[i] == '\r' || text[i] == '\n';
  require(rows.size() <= breaks / sl_internet::COOKIE_COLUMNS + 1);
  for (const auto& row : rows)
    for (const auto& value : row)
      require(value.size() <= 1048573 && value.find_first_of("\r\n") == std::string::npos);
  return 0;
}
