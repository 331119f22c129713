// The style palette of HTML documents for peer checks: for each document
// named on the command line, one line per rule in palette order: the
// document, the rule's source (its file, or "(embedded)"), its selector and
// its declaration as the rules page shows them, separated by tabs.
#include <cstdio>
#include <string>

#include "FrameWork/Format/css/css_palette.h"
#include "FrameWork/Format/css/css_palette_pages.h"
#include "FrameWork/SGML/css/css_palette.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace {

constexpr uint32_t HTML_FILE_TYPE = 6401;

// A row's field: the rules page's row text is split at its tabs.
std::string field(const std::string& row, int index) {
  size_t start = 0;
  for (int i = 0; i < index; ++i) start = row.find('\t', start) + 1;
  const size_t end = index < 4 ? row.find('\t', start) : std::string::npos;
  return row.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

int main(int argc, char** argv) {
  platform::ui_set_quiet(true);
  for (int i = 1; i < argc; ++i) {
    edit_data_exchange exchange;
    if (exchange.setup_from_file(argv[i], MD_MAP_KEEP_TABS) < 0) {
      std::fprintf(stderr, "%s: not opened\n", argv[i]);
      return 1;
    }
    exchange.document->file_type = HTML_FILE_TYPE;
    css_palette tool;
    if (tool.setup_sgml_stuff(&exchange) < 0 || tool.styles->load_palette(exchange.document, 0) < -0x40000000) {
      std::fprintf(stderr, "%s: palette not loaded\n", argv[i]);
      return 1;
    }
    cp_dialog_a rules(tool.styles.get(), "");
    for (int rule = 0; rule < tool.styles->get_rule_count(); ++rule) {
      const css_source_s* source = tool.styles->get_source(tool.styles->get_rules()[rule].lx);
      const std::string row = rules.rule_row(rule);
      const char* path = source != nullptr && source->file_name[0] ? source->file_name : "(embedded)";
      std::printf("%s\t%s\t%s\t%s\n", argv[i], path, field(row, 3).c_str(), field(row, 4).c_str());
    }
  }
  return 0;
}
