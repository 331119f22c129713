// Removing comments from a source line: block and line comments cut out,
// literals stepped over whole, and a closing backslash that continues the
// line on the next one.
#include <cstring>

#include "FrameWork/Support/script/script.h"

namespace {

constexpr int CODE_STRING_OPEN = static_cast<int>(0x80000FC9u);  // 4041

// Cuts the characters [from, to) out of the line.
void cut(char* line, int from, int to) { std::memmove(line + from, line + to, std::strlen(line + to) + 1); }

// Steps over the literal that opens at *at; false when it is not closed.
bool skip_literal(const char* line, int* at) {
  char quote = line[*at];
  bool raw = quote == '"' && *at > 0 && line[*at - 1] == 'R';
  int n = *at + 1;
  for (; line[n]; n++) {
    if (line[n] == '\\' && !raw) {
      if (line[n + 1] == 0) return false;
      n++;
      continue;
    }
    if (line[n] == quote) {
      *at = n + 1;
      return true;
    }
  }
  return false;
}

}  // namespace

int script::remove_comments(char* line, int* position, int state) {
  if (line == nullptr || position == nullptr) return ERROR_PARAMETER;
  int at = *position;
  int length = static_cast<int>(std::strlen(line));
  if (at < 0 || at > length) at = length;
  bool removed = false;
  if (state == SL_PP_IN_COMMENT) {
    const char* close = std::strstr(line + at, "*/");
    if (close == nullptr) {
      line[at] = 0;
      *position = at;
      return SL_PP_IN_COMMENT;
    }
    cut(line, at, static_cast<int>(close - line) + 2);
    removed = true;
  }
  while (line[at]) {
    char c = line[at];
    if (c == '/' && line[at + 1] == '*') {
      const char* close = std::strstr(line + at + 2, "*/");
      if (close == nullptr) {
        line[at] = 0;
        *position = at;
        return SL_PP_IN_COMMENT;
      }
      cut(line, at, static_cast<int>(close - line) + 2);
      removed = true;
    } else if (c == '/' && line[at + 1] == '/') {
      line[at] = 0;
      *position = at;
      return SL_PP_COMMENT_REMOVED;
    } else if (c == '"' || c == '\'') {
      if (!skip_literal(line, &at)) {
        *position = at;
        return CODE_STRING_OPEN;
      }
    } else if (c == '\\' && line[at + 1] != 0) {
      at += 2;
    } else {
      at++;
    }
  }
  *position = at;
  if (at > 0 && line[at - 1] == '\\') {
    line[--at] = 0;
    *position = at;
    return SL_PP_CONTINUED;
  }
  if (removed) return SL_PP_COMMENT_REMOVED;
  return state == SL_PP_IN_COMMENT ? 0 : state;
}
