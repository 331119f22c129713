// Reading a script file's "#pragma c" comment lines, the header that
// declares a script module to plug-in discovery.
#include <cstring>
#include <string>
#include <string_view>

#include "FrameWork/Support/result_codes.h"
#include "FrameWork/Support/script.h"
#include "FrameWork/Support/string_pool.h"

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view next_word(std::string_view& line) {
  size_t start = 0;
  while (start < line.size() && is_blank(line[start])) start++;
  size_t end = start;
  while (end < line.size() && !is_blank(line[end])) end++;
  std::string_view word = line.substr(start, end - start);
  line.remove_prefix(end);
  return word;
}

bool equal_nc(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 0x20);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 0x20);
    if (x != y) return false;
  }
  return true;
}

// The header text of one line, or false when the line is not a "#pragma c".
bool pragma_text(std::string_view line, std::string* text) {
  if (!equal_nc(next_word(line), "#pragma") || !equal_nc(next_word(line), "c")) return false;
  size_t cut = std::min(line.find("//"), line.find("/*"));
  if (cut != std::string_view::npos) line = line.substr(0, cut);
  while (!line.empty() && (is_blank(line.front()))) line.remove_prefix(1);
  while (!line.empty() && (is_blank(line.back()) || line.back() == '\r')) line.remove_suffix(1);
  text->assign(line);
  return true;
}

}  // namespace

int script::pragma_get_comments(const char* file, xStringPool* lines) {
  if (!file || !lines) return ERROR_PARAMETER;
  xStringPool source("script");
  int result = source.append_from_file(file);
  if (result < 0) return result;
  int size = source.get_pool_size();
  const char* data = size > 0 ? source.get_string_pointer(0) : nullptr;
  std::string_view rest(data ? data : "", data ? static_cast<size_t>(size) : 0);
  std::string text;
  while (!rest.empty()) {
    size_t end = rest.find_first_of("\r\n");
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (!pragma_text(line, &text)) continue;
    result = lines->append_string(text.c_str(), static_cast<int>(text.size()));
    if (result >= 0) result = lines->append_string("\r\n", 2);
    if (result < 0) return result;
  }
  return 0;
}
