// Polish Table over every table of a document, for the pandas check: the
// polished document goes to the output file and each table's result (in
// hexadecimal, one line a table) to standard output.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "FrameWork/Format/tables/peer/polish_every_table.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "Platform/file_save.h"
#include "Platform/user_interface.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: table_polish_peer document.htm output\n");
    return 2;
  }
  platform::ui_set_quiet(true);
  format::keep_app_record(support::app());
  // The defaults of a fresh process: no settings file holds the options.
  const std::string settings = std::string(argv[2]) + ".ini";
  std::remove(settings.c_str());
  std::snprintf(format::app()->ini_name, sizeof format::app()->ini_name, "%s", settings.c_str());
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (document.map_string(buffer.str().c_str(), &flags, nullptr) != 0) return 3;
  edit_data_exchange exchange;
  exchange.setup_from_mapped_data(&document);
  for (const int result : polish_peer::polish_every_table(document, exchange))
    std::printf("%08X\n", static_cast<unsigned>(result));
  const std::string text = document_text(document);
  if (!platform::save_whole_file(argv[2], text.data(), text.size())) return 3;
  std::remove(settings.c_str());
  return 0;
}
