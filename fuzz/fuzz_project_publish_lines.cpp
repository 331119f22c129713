// Hostile help-compiler output read into log lines: every line kept is
// trimmed, not empty, at most 4,096 bytes, and an error exactly when it
// holds "Error: "; nothing is made up (each line's text is in the output).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/Project/publish/publish_detail.h"
#include "fuzz/fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string output(reinterpret_cast<const char*>(data), size);
  std::vector<publish_detail::compiler_line_s> lines;
  publish_detail::compiler_lines(output, &lines);
  size_t newlines = 0;
  for (const char c : output) newlines += c == '\n';
  require(lines.size() <= newlines + 1);
  for (const publish_detail::compiler_line_s& line : lines) {
    require(!line.text.empty());
    require(line.text.size() <= 4096);
    const char first = line.text.front(), last = line.text.back();
    require(first != ' ' && first != '\t' && first != '\r' && first != '\n');
    require(last != ' ' && last != '\t' && last != '\r' && last != '\n');
    require(line.kind == (line.text.find("Error: ") != std::string::npos ? 4 : 1));
    require(output.find(line.text) != std::string::npos);
  }
  return 0;
}
