// Converts one HTML file to XHTML for the peer check: the result on standard
// output (line ends as LF), one line per log message on standard error
// ("level<TAB>text"), under the options given in hexadecimal.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FrameWork/SGML/structure/peer/peer_output.h"
#include "FrameWork/SGML/structure/sgml_tools.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

int main(int argc, char** argv) {
  platform::ui_set_quiet(true);
  if (argc != 3) {
    std::fprintf(stderr, "usage: sgml_xhtml_peer OPTIONS FILE\n");
    return 2;
  }
  const uint32_t options = static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 16));
  const std::string html = peer::read_page(argv[2]);
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (document.map_string(html.c_str(), &flags, nullptr) < 0) return 4;
  sgml_tools tools;
  class log messages;
  tools.set_log(&messages);
  xStringPool pool;
  const int result = tools.make_xhtml(&document, &pool, nullptr, options);
  if (result < 0) {
    std::fprintf(stderr, "RESULT\t%d\n", result);
    return 5;
  }
  peer::write_pool_and_log(pool, messages, true);
  return 0;
}
