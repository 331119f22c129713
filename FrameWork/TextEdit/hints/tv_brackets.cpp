/*
 * Finds a bracket's partner by walking text one character at a time, forward or backward, while
 * counting nested pairs. A line source built from a document delivers lines on demand: the search
 * asks for the request's line first, then for its neighbours, until the partner turns up or the
 * source answers false. Lines are blanked before they are scanned, so brackets in comments and
 * quotes drop out while the columns stay as they were. The match is written into the request
 * itself.
 */
#include "FrameWork/TextEdit/hints/tv_brackets.h"

#include <memory>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"

tv_line_source tv_document_lines(mapped_data* document) {
  // One buffer for all the reads of a search: a line may be as long as the
  // document allows.
  auto buffer = std::make_shared<std::vector<char>>();
  // The document is held as a plain pointer, so it has to outlive the use of the source; copies of
  // the source share the one buffer.
  return [document, buffer](int line, std::string* text) {
    if (document == nullptr || line < 0) return false;
    document->mutex_lock();
    bool read = false;
    if (line < document->get_total_lines()) {
      // The size is worked out again on each read, so a raised maximum line length enlarges the
      // buffer before read_line writes into it.
      const size_t size = static_cast<size_t>(document->max_line_length) + 16;
      if (buffer->size() < size) buffer->resize(size);
      int length = 0;
      if (document->read_line(line, buffer->data(), &length) >= 0 && length >= 0) {
        text->assign(buffer->data(), static_cast<size_t>(length));
        read = true;
      }
    }
    document->mutex_unlock();
    return read;
  };
}

void tv_blank_comments_and_strings(std::string* line) {
  enum { code, block, text } state = code;
  char quote = 0;
  std::string& s = *line;
  const size_t size = s.size();
  for (size_t n = 0; n < size; ++n) {
    const char c = s[n];
    const char next = n + 1 < size ? s[n + 1] : 0;
    switch (state) {
      case code:
        if (c == '/' && next == '/') {
          for (size_t k = n; k < size; ++k) s[k] = ' ';
          return;
        }
        if (c == '/' && next == '*') {
          state = block;
          s[n] = s[n + 1] = ' ';
          ++n;
        } else if (c == '"' || c == '\'') {
          state = text;
          quote = c;
          s[n] = ' ';
        }
        break;
      case block:
        if (c == '*' && next == '/') {
          state = code;
          s[n + 1] = ' ';
          s[n] = ' ';
          ++n;
        } else {
          s[n] = ' ';
        }
        break;
      case text:
        if (c == quote) state = code;
        s[n] = ' ';
        break;
    }
  }
}

char tv_partner_bracket(char bracket, bool* forward) {
  switch (bracket) {
    case '(': *forward = true; return ')';
    case ')': *forward = false; return '(';
    case '[': *forward = true; return ']';
    case ']': *forward = false; return '[';
    case '{': *forward = true; return '}';
    case '}': *forward = false; return '{';
    default: return 0;
  }
}

namespace {

// The request's line, checked to hold its bracket at its column, blanked.
bool bracket_start_line(const tv_line_source& lines, const hint_request_s& request, std::string* text) {
  if (!lines(request.line, text)) return false;
  if (request.column < 0 || static_cast<size_t>(request.column) >= text->size()) return false;
  // Compared before the blanking, which would turn a bracket inside a comment or string into a
  // space.
  if ((*text)[static_cast<size_t>(request.column)] != request.typed) return false;
  tv_blank_comments_and_strings(text);
  return true;
}

int bracket_search(const tv_line_source& lines, hint_request_s* request, char other, int step) {
  std::string text;
  if (!bracket_start_line(lines, *request, &text)) return ERROR_EOD;
  const char own = request->typed;
  int line = request->line;
  int64_t column = int64_t(request->column) + step;
  // Depth 1 stands for the request's own bracket. From column 1 of "f(a(b)c)", column 3 raises it
  // to 2, column 5 lowers it to 1 and column 7 is the match.
  int64_t depth = 1;
  for (;;) {
    while (column >= 0 && column < static_cast<int64_t>(text.size())) {
      const char c = text[static_cast<size_t>(column)];
      if (c == own) {
        ++depth;
      } else if (c == other) {
        if (depth == 1) {
          request->match_column = static_cast<int32_t>(column);
          request->match_line = line;
          return 0;
        }
        --depth;
      }
      column += step;
    }
    line += step;
    if (line < 0 || !lines(line, &text)) return ERROR_EOD;
    tv_blank_comments_and_strings(&text);
    // Going backward, an empty line gives column -1, so the inner loop is skipped and the search
    // moves on.
    column = step > 0 ? 0 : static_cast<int64_t>(text.size()) - 1;
  }
}

}  // namespace

int tv_find_bracket_forward(const tv_line_source& lines, hint_request_s* request, char other) {
  return bracket_search(lines, request, other, 1);
}

int tv_find_bracket_backward(const tv_line_source& lines, hint_request_s* request, char other) {
  return bracket_search(lines, request, other, -1);
}
