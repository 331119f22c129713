// Round-trip driver for the styled text property check
// (tools/html_style_check.py): reads "kind<TAB>mode<TAB>fragment" lines,
// collects each fragment as a paragraph's content and writes one line back:
// the coded block, the fragment normalized once and normalized twice, or
// "ERROR <code>" for a stage that failed. Line ends and backslashes inside
// are escaped as \n and \\.
#include <cstdio>
#include <iostream>
#include <string>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/html/html_style.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/user_interface.h"

namespace {

// Undoes the input coding in one pass from left to right, so a backslash is consumed together with
// the character after it: an escaped backslash followed by n gives a backslash and an n, not a
// line end. A single backslash at the very end has nothing to pair with and is kept.
std::string unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      ++i;
      out += text[i] == 'n' ? '\n' : text[i];
    } else {
      out += text[i];
    }
  }
  return out;
}

// Tabs are escaped as well as line ends, because main separates its three results with raw tabs
// and ends the record with a raw line end.
std::string escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else out += c;
  }
  return out;
}

// Copies by the pool's size, not up to a terminator; an empty pool gives an empty string without
// its pointer being read.
std::string pool_text(xStringPool& pool) {
  return pool.get_pool_size() > 0 ? std::string(pool.get_string_pointer(0), static_cast<size_t>(pool.get_pool_size()))
                                  : std::string();
}

// Builds a fresh access and style object per call, so no state passes from one input line to the
// next.
std::string coded(int kind, int mode, const std::string& fragment) {
  sgml_access access;
  if (access.set_dtd(kind) < 0) return "ERROR dtd";
  html_style style;
  style.set_sgml_access_class(&access);
  style.flags |= HS_QUIET;
  style.code_mode = mode;
  if (access.set_string(("<p>" + fragment + "</p>").c_str()) < 0 || style.reset() < 0) return "ERROR setup";
  if (const int rc = style.add_block(nullptr, nullptr, -1, -1); rc < 0) return "ERROR " + std::to_string(rc);
  xStringPool pool;
  if (const int rc = style.get_coded_block(&pool, nullptr, nullptr, 0, -1, -1); rc < 0)
    return "ERROR " + std::to_string(rc);
  return pool_text(pool);
}

// Each pass works on the pool the previous pass left, so times = 2 normalizes the result of times
// = 1. A pass that fails replaces the whole text with its error.
std::string normalized(int kind, int mode, const std::string& fragment, int times) {
  sgml_access access;
  if (access.set_dtd(kind) < 0) return "ERROR dtd";
  html_style style;
  style.set_sgml_access_class(&access);
  style.flags |= HS_QUIET;
  style.code_mode = mode;
  xStringPool pool;
  pool.append_string(fragment.c_str(), static_cast<int>(fragment.size()));
  for (int i = 0; i < times; ++i)
    if (const int rc = style.normalize_block(&pool); rc < 0) return "ERROR " + std::to_string(rc);
  return pool_text(pool);
}

}  // namespace

int main() {
  platform::ui_set_quiet(true);
  std::string line;
  while (std::getline(std::cin, line)) {
    const size_t first = line.find('\t');
    // A missing first tab hands npos on to second, so the single test below covers both tabs and
    // first + 1 never wraps round to 0.
    const size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
    if (second == std::string::npos) {
      std::cout << "ERROR input\n";
      continue;
    }
    const int kind = std::stoi(line.substr(0, first));
    const int mode = std::stoi(line.substr(first + 1, second - first - 1));
    // Everything after the second tab belongs to the fragment, further raw tabs included.
    const std::string fragment = unescape(line.substr(second + 1));
    std::cout << escape(coded(kind, mode, fragment)) << '\t' << escape(normalized(kind, mode, fragment, 1)) << '\t'
              << escape(normalized(kind, mode, fragment, 2)) << '\n';
  }
  return 0;
}
