// The driver of tools/table_delete_html5lib_check.py: reads an HTML file,
// runs one table command at the caret given as line and column (cell, row,
// column and table delete the unit there; clear clears the table there), and writes
// the document out, lines ended by "\n". Exit code 0, or 1 when the command
// failed.
// Usage: table_delete_peer IN OUT LINE COLUMN cell|row|column|table|clear
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "Platform/file_save.h"
#include "Platform/user_interface.h"

namespace {
int answer_ok(mb::mb_control_s*) { return mb::IDOK; }
}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    std::fprintf(stderr, "usage: table_delete_peer IN OUT LINE COLUMN COMMAND\n");
    return 2;
  }
  platform::ui_set_quiet(true);
  mb::set_dialog_runner(answer_ok);
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream read;
  read << in.rdbuf();
  const std::string text = read.str();
  mapped_data document;
  if (document.map_new(MD_MAP_SILENT | MD_MAP_UNDO, 6401, 0) < 0) return 1;
  document.file_type = 6401;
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
  const std::string command = argv[5];
  int result = ERROR_PARAMETER;
  if (command == "cell") result = tool.html_delete_table_cell(&exchange);
  if (command == "row") result = tool.html_delete_table_row(&exchange);
  if (command == "column") result = tool.html_delete_table_column(&exchange);
  if (command == "table") result = tool.html_delete_table_table(&exchange);
  if (command == "clear") {
    result = tool.html_select_table(&exchange, -1, -1);
    if (result >= 0) result = tool.html_clear(&exchange);
  }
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
