// Every paragraph of a document wrapped in a division and the division
// removed again, for the html5lib check: each wrapped document goes to
// OUTPUT/<n>-wrapped.htm, the document with the division removed again to
// OUTPUT/<n>-removed.htm, and OUTPUT/index.txt lists per paragraph its
// number, its line and column (from 1) and the two result codes.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Format/division/division.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "Platform/file_save.h"
#include "Platform/user_interface.h"

namespace {

// Through the one save routine; a file the check cannot write ends the run.
void write_file(const std::string& name, const std::string& text) {
  if (platform::save_whole_file(name.c_str(), text.data(), text.size())) return;
  std::fprintf(stderr, "cannot write %s\n", name.c_str());
  std::exit(4);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: division_peer document.htm output-folder\n");
    return 2;
  }
  platform::ui_set_quiet(true);
  format::keep_app_record(support::app());
  support::app()->c_function_params = const_cast<char*>("NoQuery: 1; ID: wrapped");
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string source = buffer.str();
  if (source.empty()) return 3;
  const std::string folder = argv[2];
  const std::vector<std::string> lines = text_lines(source);
  std::string index;
  int paragraphs = 0;
  for (int y = 0; y < static_cast<int>(lines.size()); ++y) {
    const std::string& line = lines[static_cast<size_t>(y)];
    for (size_t at = line.find("<p"); at != std::string::npos; at = line.find("<p", at + 1)) {
      const char next = at + 2 < line.size() ? line[at + 2] : 0;
      if (next != '>' && next != ' ') continue;
      const size_t close = line.find('>', at);
      if (close == std::string::npos) continue;
      ++paragraphs;
      mapped_data document;
      uint64_t flags = MD_MAP_KEEP_TABS;
      if (document.map_string(source.c_str(), &flags, nullptr) != 0) return 4;
      edit_data_exchange exchange;
      if (exchange.setup_from_mapped_data(&document) != 0) return 4;
      // A selection of the paragraph's first character.
      const int x = static_cast<int>(close) + 1;
      std::vector<edx_select_s> range = {{y, x, y, x + 1, 0}};
      exchange.selection = range.data();
      exchange.select_count = 1;
      exchange.select_mode = 1;
      exchange.caret_column = exchange.edit_column = x + 1;
      exchange.caret_line = exchange.edit_line = y;
      int inserted = 0, removed = 0;
      {
        division tool;
        inserted = tool.insert(&exchange);
      }
      char stem[64];
      std::snprintf(stem, sizeof stem, "%s/%d", folder.c_str(), paragraphs);
      if (inserted == 0) {
        write_file(std::string(stem) + "-wrapped.htm", document_text(document));
        // The caret on the new division's start tag.
        const int tag_line = y + (at != 0 ? 2 : 0);
        exchange.selection = nullptr;
        exchange.select_count = 0;
        exchange.select_mode = 0;
        exchange.caret_column = exchange.edit_column = 0;
        exchange.caret_line = exchange.edit_line = tag_line;
        division tool;
        removed = tool.remove(&exchange);
        write_file(std::string(stem) + "-removed.htm", document_text(document));
      }
      exchange.selection = nullptr;
      char row[128];
      std::snprintf(row, sizeof row, "%d\t%d\t%d\t%08X\t%08X\n", paragraphs, y + 1, static_cast<int>(at) + 1,
                    static_cast<unsigned>(inserted), static_cast<unsigned>(removed));
      index += row;
    }
  }
  write_file(folder + "/index.txt", index);
  std::printf("%d paragraphs\n", paragraphs);
  return 0;
}
