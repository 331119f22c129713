// Bold, italic and a colour on the text of every paragraph of a document,
// one paragraph and command at a time, for the html5lib and lxml check:
// each result goes to OUTPUT/<paragraph>-<command>.htm, and
// OUTPUT/index.txt lists per result its file, the paragraph's number (from
// 1, in document order), the command and the result code.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Format/inline/html_inline.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "Platform/file_save.h"
#include "Platform/user_interface.h"

namespace {

// The program reads the document named by argv[1] whole, scans its lines for paragraph start tags,
// and runs each command in the table on a newly mapped copy of that same source. Since no command
// sees another's output, the line and column numbers worked out once from the source hold for all
// of a paragraph's commands. A command's name goes into the file name and the index, while its
// function and text go to set_style, with a null text where the command takes no value. The exit
// code is 2 for a wrong argument count and 3 for an empty source or a failed mapping or save.
struct command_s {
  const char* name;
  int function;
  const char* text;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: inline_style_peer document.htm output-folder\n");
    return 2;
  }
  platform::ui_set_quiet(true);
  format::keep_app_record(support::app());
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string source = buffer.str();
  // A file that could not be opened also ends here, because the stream then delivers no
  // characters.
  if (source.empty()) return 3;
  const std::string folder = argv[2];
  const command_s commands[] = {{"bold", inline_function::FONT_STYLE_BOLD, nullptr},
                                {"italic", inline_function::FONT_STYLE_ITALIC, nullptr},
                                {"color", inline_function::FONT_COLOR_LIST, "red"}};
  std::string index;
  const std::vector<std::string> lines = text_lines(source);
  int paragraphs = 0;
  for (size_t y = 0; y < lines.size(); ++y) {
    for (size_t at = lines[y].find("<p"); at != std::string::npos; at = lines[y].find("<p", at + 1)) {
      // The character after "<p" tells a paragraph from a longer name: "<pre>" gives 'r' and is
      // passed over, and so is a "<p" that ends its line, which gives 0.
      const char next = at + 2 < lines[y].size() ? lines[y][at + 2] : 0;
      if (next != '>' && next != ' ') continue;
      // The number is taken before the closing tag is looked for, so a paragraph without one
      // leaves a gap in the numbering of the results.
      ++paragraphs;
      // The selection: from after the start tag to the closing tag.
      const size_t text_at = lines[y].find('>', at) + 1;
      // Only the first line is searched from text_at; later lines are searched from column 0. For
      // "<p>ab</p>" at column 0 the selection runs from column 3 to column 5, the end not
      // included.
      size_t last = y, end_at = std::string::npos;
      for (; last < lines.size(); ++last) {
        end_at = lines[last].find("</p>", last == y ? text_at : 0);
        if (end_at != std::string::npos) break;
      }
      if (end_at == std::string::npos) continue;
      for (const command_s& command : commands) {
        mapped_data document;
        uint64_t flags = MD_MAP_KEEP_TABS;
        if (document.map_string(source.c_str(), &flags, nullptr) != 0) return 3;
        document.state |= MD_STATE_ENCODING_UTF_8;
        edit_data_exchange exchange;
        exchange.setup_from_mapped_data(&document);
        edx_select_s range{static_cast<int32_t>(y), static_cast<int32_t>(text_at), static_cast<int32_t>(last),
                           static_cast<int32_t>(end_at), 0};
        exchange.selection = &range;
        exchange.select_count = 1;
        exchange.select_mode = 1;
        exchange.caret_column = exchange.edit_column = static_cast<int>(end_at);
        exchange.caret_line = exchange.edit_line = static_cast<int>(last);
        int result = 0;
        {
          html_inline tool;
          result = tool.set_style(&exchange, command.function, command.text);
        }
        // The exchange holds only a pointer to range, and range, declared later, is destroyed
        // first, so the pointer is taken out before that.
        exchange.selection = nullptr;
        exchange.select_count = 0;
        const std::string name = std::to_string(paragraphs) + "-" + command.name + ".htm";
        const std::string text = document_text(document);
        if (!platform::save_whole_file((folder + "/" + name).c_str(), text.data(), text.size())) return 3;
        // A failing command does not stop the run: its code is listed and the text it left is
        // saved. A line reads "2-bold.htm 2 bold 0".
        index += name + " " + std::to_string(paragraphs) + " " + command.name + " " + std::to_string(result) + "\n";
      }
    }
  }
  if (!platform::save_whole_file((folder + "/index.txt").c_str(), index.data(), index.size())) return 3;
  std::fprintf(stderr, "%d paragraphs\n", paragraphs);
  return 0;
}
