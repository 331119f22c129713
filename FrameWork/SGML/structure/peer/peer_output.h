// What the structure tools' peer drivers share: pages read into memory,
// JSON strings with bytes above 0x7F as their Latin-1 code points, and a
// document's text.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "FrameWork/Support/documents/mapped_data.h"

namespace peer {

// The page's bytes: the checks map them from memory, so they do not depend
// on how the document layer opens files.
inline std::string read_page(const char* path) {
  std::string text;
  if (std::FILE* file = std::fopen(path, "rb")) {
    char block[65536];
    size_t n = 0;
    while ((n = std::fread(block, 1, sizeof block, file)) > 0) text.append(block, n);
    std::fclose(file);
  }
  return text;
}

inline void json_string(const std::string& text) {
  std::fputc('"', stdout);
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      std::fputc('\\', stdout);
      std::fputc(c, stdout);
    } else if (c < 0x20 || c >= 0x80) {
      std::printf("\\u%04x", c);
    } else {
      std::fputc(c, stdout);
    }
  }
  std::fputc('"', stdout);
}

// The document's lines, each ended by a line feed.
inline std::string document_text(mapped_data* document) {
  std::string out;
  std::vector<char> line(0x100000 + 16);
  for (int y = 0; y < document->get_total_lines(); ++y) {
    int length = 0;
    document->read_line(y, line.data(), &length);
    out.append(line.data(), static_cast<size_t>(length));
    out += '\n';
  }
  return out;
}

}  // namespace peer
