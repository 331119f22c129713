// What the structure tools' peer drivers share: pages read into memory,
// JSON strings with bytes above 0x7F as their Latin-1 code points, a
// document's text, and a code tool's run with its pool and log as the
// drivers hand them back.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/string_pool.h"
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

// The pool's text on standard output with LF line ends, then one line per
// log message on standard error (with its level first when asked).
inline void write_pool_and_log(xStringPool& pool, class log& messages, bool with_levels) {
  pool.terminate();
  std::string text = pool.get_pool_size() ? pool.get_string_pointer(0) : "";
  for (char& c : text)
    if (c == '\r') c = '\n';
  std::fwrite(text.data(), 1, text.size(), stdout);
  for (int i = 0;; ++i) {
    const char* message = messages.get_message_pointer(i);
    if (!message) break;
    log_entry_s entry{};
    messages.get_message_entry(i, &entry);
    if (with_levels)
      std::fprintf(stderr, "%u\t%s\n", entry.type, message);
    else
      std::fprintf(stderr, "%s\n", message);
  }
}

// A code tool's driver: `tool` runs over the page of argv[2] under the
// options of argv[1] (hexadecimal) and the result is handed back as
// write_pool_and_log does; 2 for bad arguments, 4 for a page that cannot be
// mapped, 5 (with "RESULT<TAB>code" on standard error) for an error.
template <typename Tool>
int run_code_tool(int argc, char** argv, const char* name, Tool tool) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s OPTIONS FILE\n", name);
    return 2;
  }
  const uint32_t options = static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 16));
  const std::string html = read_page(argv[2]);
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (document.map_string(html.c_str(), &flags, nullptr) < 0) return 4;
  class log messages;
  xStringPool pool;
  const int result = tool(&document, &pool, &messages, options);
  if (result < 0) {
    std::fprintf(stderr, "RESULT\t%d\n", result);
    return 5;
  }
  write_pool_and_log(pool, messages, true);
  return 0;
}

}  // namespace peer
