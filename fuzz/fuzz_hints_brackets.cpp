// The bracket search over random code lines with quotes and comments: the
// input is split into lines, and every bracket of the first lines is
// searched for its partner, which must be the other bracket of its kind.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/TextEdit/hints/tv_brackets.h"

// Newlines cut the input into lines, which a callback hands to the searches by index. Each bracket
// tried is searched for in the direction its kind calls for, and a result of 0 must name a spot
// that holds the partner and lies strictly on the searched side. Other results pass unchecked.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One empty line to start with keeps back() valid from the first byte; "a\n" gives two lines,
  // the second empty.
  std::vector<std::string> lines(1);
  for (size_t n = 0; n < size; ++n) {
    if (data[n] == '\n') lines.emplace_back();
    else lines.back() += static_cast<char>(data[n]);
  }
  const tv_line_source source = [&lines](int line, std::string* text) {
    // Compared while still signed: cast first, -1 would become a huge index.
    if (line < 0 || line >= static_cast<int>(lines.size())) return false;
    *text = lines[static_cast<size_t>(line)];
    return true;
  };
  int searches = 0;
  // These limits bound only the starting brackets; a search may still read every line through the
  // callback.
  for (size_t y = 0; y < lines.size() && y < 8; ++y) {
    std::string blanked = lines[y];
    tv_blank_comments_and_strings(&blanked);
    // Blanking has to keep the length, or columns would no longer match the original line.
    if (blanked.size() != lines[y].size()) __builtin_trap();
    // Starting brackets come from the unblanked line, so those inside quotes and comments are
    // tried too.
    for (size_t x = 0; x < lines[y].size() && searches < 64; ++x) {
      bool forward = false;
      const char other = tv_partner_bracket(lines[y][x], &forward);
      if (other == 0) continue;
      ++searches;
      hint_request_s request{lines[y][x], static_cast<int32_t>(x), static_cast<int32_t>(y), 0, -1, -1, 0, -1};
      const int result = forward ? tv_find_bracket_forward(source, &request, other)
                                 : tv_find_bracket_backward(source, &request, other);
      if (result == 0) {
        const std::string& line = lines[static_cast<size_t>(request.match_line)];
        if (request.match_column < 0 || static_cast<size_t>(request.match_column) >= line.size() ||
            line[static_cast<size_t>(request.match_column)] != other)
          __builtin_trap();
        if (forward ? (request.match_line < request.line ||
                       (request.match_line == request.line && request.match_column <= request.column))
                    : (request.match_line > request.line ||
                       (request.match_line == request.line && request.match_column >= request.column)))
          __builtin_trap();
      }
    }
  }
  return 0;
}
