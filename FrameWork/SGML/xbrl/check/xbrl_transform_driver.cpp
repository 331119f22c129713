// Feeds the transformation rules for the peer checks: each input line is a
// format (its code, or its name as the format attribute gives it), a tab and a fact text (with \n, \t and \\ escapes); each
// output line is the answer in hexadecimal, a tab and the result. A line
// "?KIND\tOPTION\tTEXT" asks for a proposed transformation instead and gets
// the answer and the format code. With a folder argument the rules read
// their pattern file from there.
#include <cstdio>
#include <iostream>
#include <string>

#include "FrameWork/SGML/core/ixbrl_dtd.h"
#include "FrameWork/SGML/ixbrl/ixbrl_support.h"
#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/Support/core/app_record.h"

namespace {

std::string unescaped(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out.push_back(text[i]);
      continue;
    }
    const char c = text[++i];
    out.push_back(c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) std::snprintf(support::app()->app_path, sizeof support::app()->app_path, "%s", argv[1]);
  xbrl_model model;
  std::string line;
  std::string result(0x400000, '\0');
  char message[1024];
  while (std::getline(std::cin, line)) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    if (line[0] == '?') {
      const size_t second = line.find('\t', tab + 1);
      if (second == std::string::npos) continue;
      uint32_t proposed = 0;
      const int answer = ixbrl_support::get_transformation_for_data(
          unescaped(line.substr(second + 1)).c_str(), std::stoi(line.substr(1, tab - 1)), &proposed,
          std::stoi(line.substr(tab + 1, second - tab - 1)));
      std::printf("%08X\t%08X\n", static_cast<uint32_t>(answer), proposed);
      continue;
    }
    const std::string format = line.substr(0, tab);
    uint32_t code = 0xFFFF;
    if (!format.empty() && format[0] >= '0' && format[0] <= '9')
      code = static_cast<uint32_t>(std::stoul(format));
    else if (!format.empty())
      ixbrl_dtd::string_to_keyword(IX_ATTRIBUTE_FORMAT, format.c_str(), &code);
    const std::string text = unescaped(line.substr(tab + 1));
    const int answer = model.load_ixbrl_apply_transformation(code, 0, text.c_str(), result.data(), message,
                                                             static_cast<int>(result.size()));
    std::printf("%08X\t%s\n", static_cast<uint32_t>(answer), result.c_str());
  }
  return 0;
}
