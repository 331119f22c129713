// The driver of tools/page_break_html5lib_check.py: reads an HTML file,
// inserts a page break at the caret given as line and column (or, with
// "remove", removes the break at the caret after answering OK), and writes
// the document out, lines ended by "\n". Exit code 0, or 1 when the command
// failed.
// Usage: page_break_peer IN OUT LINE COLUMN [insert|remove]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "Platform/file_save.h"
#include "Platform/user_interface.h"

namespace {
int answer_ok(mb::mb_control_s*) { return mb::IDOK; }
}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: page_break_peer IN OUT LINE COLUMN [insert|remove]\n");
    return 2;
  }
  platform::ui_set_quiet(true);
  mb::set_dialog_runner(answer_ok);
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream read;
  read << in.rdbuf();
  const std::string text = read.str();
  mapped_data document;
  if (document.map_new(MD_MAP_SILENT | MD_MAP_UNDO, 0, 0) < 0) return 1;
  size_t at = 0;
  for (int line = 0; at <= text.size(); ++line) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string one = text.substr(at, end - at);
    if (!one.empty() && one.back() == '\r') one.pop_back();
    if (document.insert_line(line, one.c_str()) < 0) return 1;
    at = end + 1;
  }
  edit_data_exchange exchange;
  if (exchange.setup_from_mapped_data(&document) < 0) return 1;
  exchange.caret_line = exchange.edit_line = std::atoi(argv[3]);
  exchange.caret_column = exchange.edit_column = std::atoi(argv[4]);
  editing tool;
  const bool remove = argc > 5 && std::strcmp(argv[5], "remove") == 0;
  const int result = remove ? tool.html_page_break_delete(&exchange) : tool.html_page_break_insert(&exchange);
  if (result < 0) {
    std::fprintf(stderr, "the command answered 0x%08X\n", static_cast<unsigned>(result));
    return 1;
  }
  // Every line ends with a line feed.
  std::string written = document_text(document);
  if (document.get_total_lines() > 0) written += '\n';
  if (!platform::save_whole_file(argv[2], written.data(), written.size())) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
