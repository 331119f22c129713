// Every block command, through parameters and without a dialog, on every
// paragraph of a document, for the lxml, html5lib and tidy check: each
// result goes to OUTPUT/<paragraph>-<command>.htm, and OUTPUT/index.txt
// lists per result its file, the paragraph's first and last line (from 1),
// the command and the result code.
#include <cstdio>
#include <fstream>
#include <functional>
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

// One row of the command table. `run` gets a fresh tool and exchange and returns the command's
// result code. `parameters` is handed over separately, through the app record, just before `run`
// is called; an empty string means the row passes no parameters.
struct command_s {
  const char* name;
  const char* parameters;
  std::function<int(block&, edit_data_exchange*)> run;
};

// Owns the characters that `c_function_params` points to. The app record holds a raw pointer into
// this string, so it must not be changed or destroyed while a command runs; it is refilled between
// commands.
std::string parameter_text;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: block_tool_peer document.htm output-folder\n");
    return 2;
  }
  platform::ui_set_quiet(true);
  format::keep_app_record(support::app());
  format::block_to_table_settings().repeat = 1;
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string source = buffer.str();
  // A file that cannot be opened also leaves `source` empty, so a missing and an empty document
  // both end here.
  if (source.empty()) return 3;
  const std::string folder = argv[2];
  std::string index;
  const std::vector<command_s> commands = {
      {"spacing", "", [](block& b, edit_data_exchange* x) { return b.block_spacing_change(x, 12873); }},
      {"first-indent", "", [](block& b, edit_data_exchange* x) { return b.first_indent_change(x, 12822); }},
      {"margins", "", [](block& b, edit_data_exchange* x) { return b.indent_change(x, 12848); }},
      {"center", "", [](block& b, edit_data_exchange* x) { return b.set_block_align(x, 3); }},
      {"properties", "NoQuery: 1", [](block& b, edit_data_exchange* x) { return b.block_properties(x); }},
      {"background", "NoQuery: 1; BackgroundColor: #EEEEEE",
       [](block& b, edit_data_exchange* x) { return b.block_background(x); }},
      {"borders", "NoQuery: 1", [](block& b, edit_data_exchange* x) { return b.block_borders(x); }},
      {"hang-2", "", [](block& b, edit_data_exchange* x) { return b.reflow_custom(x, 16072); }},
      {"flush-1", "", [](block& b, edit_data_exchange* x) { return b.reflow_custom(x, 16076); }},
      {"as-legal", "", [](block& b, edit_data_exchange* x) { return b.reflow_roll(x, 3); }},
      {"to-table", "", [](block& b, edit_data_exchange* x) { return b.block_to_table(x); }},
  };
  const std::vector<std::string> lines = text_lines(source);
  int paragraphs = 0;
  for (size_t y = 0; y < lines.size(); ++y) {
    for (size_t at = lines[y].find("<p"); at != std::string::npos; at = lines[y].find("<p", at + 1)) {
      // The character after "<p" tells a paragraph from longer tag names: "<p>" and "<p class"
      // pass, "<pre>" gives 'r' and is skipped. At the end of a line it is 0, which is skipped
      // too.
      const char next = at + 2 < lines[y].size() ? lines[y][at + 2] : 0;
      if (next != '>' && next != ' ') continue;
      ++paragraphs;
      const size_t text_at = lines[y].find('>', at);
      // The search on the first line starts at `at`, so the "</p>" of an earlier paragraph on that
      // line is not taken for this one's.
      size_t last = y;
      while (last < lines.size() && lines[last].find("</p>", last == y ? at : 0) == std::string::npos) ++last;
      for (const command_s& command : commands) {
        // Each command maps the source anew, so no command sees another's edits and `y` and `at`,
        // found in the unedited lines, still fit.
        mapped_data document;
        uint64_t flags = MD_MAP_KEEP_TABS;
        if (document.map_string(source.c_str(), &flags, nullptr) != 0) return 3;
        document.state |= MD_STATE_ENCODING_UTF_8;
        edit_data_exchange exchange;
        exchange.setup_from_mapped_data(&document);
        exchange.select_mode = 0;
        exchange.select_count = 0;
        // The caret goes just behind the start tag: for "<p>Text" at column 0, `text_at` is 2 and
        // the caret column 3.
        exchange.caret_column = exchange.edit_column = static_cast<int>(text_at + 1);
        exchange.caret_line = exchange.edit_line = static_cast<int>(y);
        parameter_text = command.parameters;
        support::app()->c_function_params = parameter_text.data();
        int result = 0;
        {
          // The scope destroys the tool before the document's text is read below.
          block tool;
          result = command.run(tool, &exchange);
        }
        const std::string name = std::to_string(paragraphs) + "-" + command.name + ".htm";
        const std::string text = document_text(document);
        if (!platform::save_whole_file((folder + "/" + name).c_str(), text.data(), text.size())) return 3;
        // A failing result code is recorded and does not stop the run. With `y` 4 and `last` 6,
        // the second paragraph's row reads "2-center.htm 5 7 center 0" when the command returns 0.
        index += name + " " + std::to_string(y + 1) + " " + std::to_string(last + 1) + " " + command.name + " " +
                 std::to_string(result) + "\n";
      }
    }
  }
  // Written last, so a run that returned early leaves no new index.
  if (!platform::save_whole_file((folder + "/index.txt").c_str(), index.data(), index.size())) return 3;
  std::fprintf(stderr, "%d paragraphs\n", paragraphs);
  return 0;
}
