// Copies the first table of an HTML file to the clipboard as a whole table
// selected linearly, and serves the display's clipboard until told to stop,
// for tools/clip_copy_peer_check.py.
//
// Usage: html_copy_peer HTML_FILE READY_FILE STOP_FILE
// The copy puts CF_HTML, the text and CSV on the clipboard; READY_FILE is
// then written (its text is the copy's result code), and the program answers
// other programs' requests until STOP_FILE exists or a minute has passed.
// Exit code 0, or 1 with the failing step on stderr.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "FrameWork/Clipboard/copy/html_post.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/file_save.h"
#include "Platform/file_system.h"
#include "Platform/user_interface.h"
#include "Platform/win/clipboard.h"

namespace {

constexpr int SERVE_STEP_MS = 50;
constexpr int SERVE_LIMIT_MS = 60000;

// The line and column of a byte offset of a text whose lines end with CR.
void line_and_column(const std::string& text, size_t offset, int* line, int* column) {
  *line = 0;
  size_t start = 0;
  for (size_t n = 0; n < offset; ++n)
    if (text[n] == '\r') {
      ++*line;
      start = n + 1;
    }
  *column = static_cast<int>(offset - start);
}

// Line ends of any kind become the documents' CR.
std::string with_cr_lines(const std::string& bytes) {
  std::string text;
  for (size_t n = 0; n < bytes.size(); ++n) {
    if (bytes[n] == '\r' && n + 1 < bytes.size() && bytes[n + 1] == '\n') continue;
    text += bytes[n] == '\n' ? '\r' : bytes[n];
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: html_copy_peer HTML_FILE READY_FILE STOP_FILE\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string text = with_cr_lines(bytes);
  const size_t start = text.find("<table");
  const size_t end = text.find("</table>", start == std::string::npos ? 0 : start);
  if (start == std::string::npos || end == std::string::npos) {
    std::fprintf(stderr, "no table in %s\n", argv[1]);
    return 1;
  }
  platform::ui_set_quiet(true);
  clipboard::register_formats();

  mapped_data document;
  uint64_t flags = 0;
  md_map_control_s request{};
  std::snprintf(request.file_name, sizeof request.file_name, "%s", argv[1]);
  request.handle = INVALID_HANDLE_VALUE;
  edit_data_exchange exchange;
  if (document.map_string(text.c_str(), &flags, &request) != 0 || exchange.setup_from_mapped_data(&document) != 0) {
    std::fprintf(stderr, "cannot map %s\n", argv[1]);
    return 1;
  }
  exchange.flags |= EDX_SILENT;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  line_and_column(text, start, &y1, &x1);
  line_and_column(text, end + 8, &y2, &x2);
  exchange.set_select(x1, y1, x2, y2, 1, 7);
  exchange.caret_column = x1 + 1;
  exchange.caret_line = y1;
  int result = 0;
  {
    html_post copy;
    result = copy.copy_text(&exchange);
  }
  char code[32];
  std::snprintf(code, sizeof code, "0x%08X\n", static_cast<unsigned>(result));
  if (!platform::save_whole_file(argv[2], code, std::char_traits<char>::length(code))) return 2;
  if (result < 0) {
    std::fprintf(stderr, "copy: %s", code);
    return 1;
  }
  platform::file_status status;
  for (int waited = 0; waited < SERVE_LIMIT_MS && !platform::fs_status(argv[3], &status); waited += SERVE_STEP_MS)
    win::clipboard_serve(SERVE_STEP_MS);
  return 0;
}
