// Every outermost list of a document turned into paragraphs and into
// tables, for the html5lib and python3-roman check: each list's source goes
// to OUTPUT/<n>-source.htm, each result to OUTPUT/<n>-paragraphs.htm and
// OUTPUT/<n>-tables.htm (the converted span only), and OUTPUT/index.txt
// lists per list its number, its start line and column (from 1) and the
// two result codes.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Format/block/block.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "Platform/file_save.h"
#include "Platform/user_interface.h"

namespace {

// The text of lines [from, to] between the two columns.
std::string span(const std::vector<std::string>& lines, int x1, int y1, int x2, int y2) {
  std::string out;
  for (int y = y1; y <= y2 && y < static_cast<int>(lines.size()); ++y) {
    const std::string& line = lines[static_cast<size_t>(y)];
    const size_t from = y == y1 ? static_cast<size_t>(x1) : 0;
    const size_t to = y == y2 ? static_cast<size_t>(x2) : line.size();
    if (from < line.size()) out += line.substr(from, to > from ? to - from : 0);
    if (y != y2) out += '\n';
  }
  return out;
}

// Through the one save routine; a file the check cannot write ends the run.
void write_file(const std::string& name, const std::string& text) {
  if (platform::save_whole_file(name.c_str(), text.data(), text.size())) return;
  std::fprintf(stderr, "cannot write %s\n", name.c_str());
  std::exit(4);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: list_text_peer document.htm output-folder\n");
    return 2;
  }
  platform::ui_set_quiet(true);
  format::keep_app_record(support::app());
  support::app()->c_function_params = const_cast<char*>("NoQuery: 1");
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string source = buffer.str();
  if (source.empty()) return 3;
  const std::string folder = argv[2];
  const std::vector<std::string> lines = text_lines(source);
  std::string index;
  int lists = 0;
  int past_x = -1, past_y = -1;  // the end of the last list converted
  for (int y = 0; y < static_cast<int>(lines.size()); ++y) {
    const std::string& line = lines[static_cast<size_t>(y)];
    for (size_t at = line.find('<'); at != std::string::npos; at = line.find('<', at + 1)) {
      const std::string name = line.substr(at + 1, 2);
      const char next = at + 3 < line.size() ? line[at + 3] : 0;
      if ((name != "ol" && name != "ul" && name != "OL" && name != "UL") || (next != ' ' && next != '>')) continue;
      const int x = static_cast<int>(at);
      if (y < past_y || (y == past_y && x < past_x)) continue;  // inside the last list
      // The list's span, as the mapping sees it.
      mapped_data document;
      uint64_t flags = MD_MAP_KEEP_TABS;
      if (document.map_string(source.c_str(), &flags, nullptr) != 0) return 4;
      edit_data_exchange exchange;
      if (exchange.setup_from_mapped_data(&document) != 0) return 4;
      exchange.caret_column = exchange.edit_column = x;
      exchange.caret_line = exchange.edit_line = y;
      block mapper;
      if (mapper.setup_sgml_stuff(&exchange) < 0) return 4;
      std::vector<list_item_entry_s> entries;
      edit_area_s area{};
      const int mapped = mapper.list_map_list(&entries, &area);
      if (mapped == 0 && (area.start_y != y || area.start_x != x)) continue;  // nested in another list
      ++lists;
      char stem[64];
      std::snprintf(stem, sizeof stem, "%s/%d", folder.c_str(), lists);
      int results[2] = {0, 0};
      if (mapped == 0) {
        past_x = area.end_x;
        past_y = area.end_y;
        write_file(std::string(stem) + "-source.htm", span(lines, area.start_x, area.start_y, area.end_x, area.end_y));
      }
      for (int flag = 0; flag < 2; ++flag) {
        mapped_data copy;
        uint64_t copy_flags = MD_MAP_KEEP_TABS;
        if (copy.map_string(source.c_str(), &copy_flags, nullptr) != 0) return 4;
        edit_data_exchange run;
        if (run.setup_from_mapped_data(&copy) != 0) return 4;
        run.caret_column = run.edit_column = x;
        run.caret_line = run.edit_line = y;
        block tool;
        results[flag] = tool.list_to_text(&run, flag);
        if (results[flag] != 0 || mapped != 0) continue;
        // The converted span: from the list's start to where the source's
        // text after the list begins again.
        const std::vector<std::string> after = text_lines(document_text(copy));
        const int tail_lines = static_cast<int>(lines.size()) - area.end_y;
        const int end_y = static_cast<int>(after.size()) - tail_lines;
        const int end_x = static_cast<int>(after[static_cast<size_t>(end_y)].size() -
                                           (lines[static_cast<size_t>(area.end_y)].size() - area.end_x));
        write_file(std::string(stem) + (flag == 0 ? "-paragraphs.htm" : "-tables.htm"),
                   span(after, area.start_x, area.start_y, end_x, end_y));
      }
      char row[128];
      std::snprintf(row, sizeof row, "%d\t%d\t%d\t%08X\t%08X\n", lists, y + 1, x + 1,
                    static_cast<unsigned>(results[0]), static_cast<unsigned>(results[1]));
      index += row;
    }
  }
  write_file(folder + "/index.txt", index);
  std::printf("%d lists\n", lists);
  return 0;
}
