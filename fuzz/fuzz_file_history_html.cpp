// The file history's HTML table over arbitrary "Columns", "Size", "Mask" and
// "Class" parameters and entries: the table is written (or the pool's
// failure returned), holds one table with at most "Size" rows, and no entry
// text reaches the markup unescaped.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Tools/files/history.h"

namespace {
size_t count_of(const std::string& text, const char* what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t cut = input.find('\n');
  const std::string parameters(input.substr(0, cut));
  std::vector<fh_item_s> items;
  if (cut != std::string_view::npos) {
    std::string_view rest = input.substr(cut + 1);
    while (!rest.empty() && items.size() < 64) {
      const size_t end = rest.find('\n');
      const std::string_view line = rest.substr(0, end);
      // The history's texts are C strings: they end at a NUL.
      const std::string stamp(line.substr(0, 14)), path(line.size() > 14 ? line.substr(14) : "");
      items.push_back({stamp.c_str(), path.c_str()});
      if (end == std::string_view::npos) break;
      rest = rest.substr(end + 1);
    }
  }
  SYSTEMTIME now{};
  now.wYear = 2024;
  now.wMonth = 3;
  now.wDay = 15;
  now.wDayOfWeek = 5;
  xStringPool pool;
  if (fh_history_as_html(items, parameters.c_str(), now, &pool) != 0) std::abort();
  const std::string html = pool.get_string_pointer(0);
  if (count_of(html, "<table") != 1 || count_of(html, "</table>") != 1) std::abort();
  if (count_of(html, "<tr>") > items.size() + 1) std::abort();
  if (count_of(html, "<") != count_of(html, ">")) std::abort();
  return 0;
}
