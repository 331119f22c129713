// A mapped document's whole text for tests: its lines joined by "\n", a
// text cut back into those lines, and a text put into a document line by line.
#pragma once

#include <string>
#include <vector>

#include "FrameWork/Support/documents/mapped_data.h"

inline std::string document_text(mapped_data& document) {
  std::string out;
  std::vector<char> line(static_cast<size_t>(document.max_line_length) + 16);
  for (int y = 0; y < document.get_total_lines(); ++y) {
    int length = 0;
    document.read_line(y, line.data(), &length);
    if (y) out += '\n';
    out.append(line.data(), static_cast<size_t>(length));
  }
  return out;
}

inline std::vector<std::string> text_lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// Inserts `text` into `document` from line 0, one line per "\n"; answers the
// first failing insert's code, or 0.
inline int insert_text_lines(mapped_data& document, const std::string& text) {
  size_t at = 0;
  for (int line = 0;; ++line) {
    const size_t end = text.find('\n', at);
    if (const int rc = document.insert_line(line, text.substr(at, end - at).c_str())) return rc;
    if (end == std::string::npos) return 0;
    at = end + 1;
  }
}
