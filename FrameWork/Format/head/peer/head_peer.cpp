// The head tool for the peer checks: "case FILE OPTIONS" writes the file
// with its tag case conformed (case options word); "meta FILE" writes the
// head's META entries as the clipboard's CSV lines, then a line "--", then
// each entry's HTTP-EQUIV, NAME, CONTENT and SCHEME separated by tabs.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Format/head/header.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/html/html_header.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace {

void write_document(mapped_data& document) {
  std::vector<char> line(static_cast<size_t>(document.max_line_length) + 16);
  for (int y = 0; y < document.get_total_lines(); ++y) {
    int length = 0;
    document.read_line(y, line.data(), &length);
    std::fwrite(line.data(), 1, static_cast<size_t>(length), stdout);
    if (y + 1 < document.get_total_lines()) std::fputc('\n', stdout);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: head_peer case FILE OPTIONS | meta FILE\n");
    return 2;
  }
  platform::ui_set_quiet(true);
  format::keep_app_record(support::app());
  mapped_data document;
  if (document.map_file(argv[2], MD_MAP_KEEP_TABS) < 0) {
    std::fprintf(stderr, "cannot read %s\n", argv[2]);
    return 1;
  }
  if (std::strcmp(argv[1], "case") == 0 && argc > 3) {
    edit_data_exchange exchange;
    if (exchange.setup_from_mapped_data(&document) != 0) return 1;
    header tool;
    if (tool.setup_sgml_stuff(&exchange) < 0) return 1;
    if (tool.document_change_case(static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 0))) < 0) return 1;
    write_document(document);
    return 0;
  }
  if (std::strcmp(argv[1], "meta") == 0) {
    dtd::set_edit_file_dtd(&document, 0, 0);
    html_header map;
    if (map.set_mapped_data(&document) < 0 || map.load_meta_table() < 0) return 1;
    std::vector<char> line(4096, 0);
    for (size_t i = 0; i < map.meta_table.size(); ++i) {
      map.meta_entry_to_csv_string(static_cast<int>(i), line.data(), static_cast<int>(line.size()));
      std::printf("%s\r\n", line.data());
    }
    std::printf("--\n");
    auto text = [](const char* field) { return field ? field : ""; };
    for (const hh_meta_entry_s& e : map.meta_table)
      std::printf("%s\t%s\t%s\t%s\n", text(e.http_equiv), text(e.name), text(e.content), text(e.scheme));
    return 0;
  }
  return 2;
}
