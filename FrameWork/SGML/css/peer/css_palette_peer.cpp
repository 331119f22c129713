// Loads a style sheet file into a palette, writes its rules back as sheet
// text to standard output, loads the written text again and exits 1 when
// the reloaded rules differ from the first ones (selector groups, and the
// declarations the writer gives as sets of properties: the writer may list
// a block's properties in another order than they were read). Used by
// tools/css_palette_round_trip.py. Usage: css_palette_peer SHEET
#include <cstdio>
#include <fstream>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/SGML/css/css_palette.h"
#include "FrameWork/Support/core/string_pool.h"

namespace {

std::vector<std::string> rule_texts(css& palette) {
  std::vector<std::string> out;
  palette.normalize_pointers();
  std::vector<char> selector(CSS_SELECTOR_STRING_SIZE), declaration(CSS_DECLARATION_STRING_SIZE);
  for (int i = 0; i < palette.get_rule_count(); ++i) {
    const css_rule_s& rule = palette.get_rules()[i];
    palette.selector_to_string(rule.s_link, selector.data());
    palette.declaration_to_string(rule.dd, declaration.data());
    std::vector<std::string> properties;
    std::string text = declaration.data();
    for (size_t start = 0; start <= text.size();) {
      size_t end = text.find("; ", start);
      if (end == std::string::npos) end = text.size();
      properties.push_back(text.substr(start, end - start));
      start = end + 2;
    }
    std::sort(properties.begin(), properties.end());
    std::string joined;
    for (const std::string& p : properties) joined += p + "; ";
    out.push_back(std::string(selector.data()) + " {" + joined + "}");
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: css_palette_peer SHEET\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream read;
  read << in.rdbuf();
  std::string text = read.str();
  css first;
  if (first.load_string(text.data(), nullptr) < 0) return 2;
  xStringPool pool("peer");
  if (first.sheet_to_string(0, &pool) < 0) return 2;
  std::string written = pool.is_data_available() ? pool.get_string_pointer(0) : "";
  std::fwrite(written.data(), 1, written.size(), stdout);
  css second;
  if (second.load_string(written.data(), nullptr) < 0) return 2;
  const std::vector<std::string> a = rule_texts(first), b = rule_texts(second);
  if (a == b) return 0;
  for (size_t i = 0; i < a.size() || i < b.size(); ++i)
    if (i >= a.size() || i >= b.size() || a[i] != b[i])
      std::fprintf(stderr, "rule %zu differs:\n  %s\n  %s\n", i, i < a.size() ? a[i].c_str() : "(none)",
                   i < b.size() ? b[i].c_str() : "(none)");
  return 1;
}
