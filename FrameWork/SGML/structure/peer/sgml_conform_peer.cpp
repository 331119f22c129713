// Conforms one HTML file to a DTD kind for the peer check: the conformed
// code on standard output (line ends as LF), the log on standard error.
// Usage: sgml_conform_peer KIND OPTIONS FILE (KIND decimal, OPTIONS hexadecimal)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FrameWork/SGML/structure/peer/peer_output.h"
#include "FrameWork/SGML/structure/sgml_tools.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/user_interface.h"

int main(int argc, char** argv) {
  platform::ui_set_quiet(true);
  if (argc != 4) {
    std::fprintf(stderr, "usage: sgml_conform_peer KIND OPTIONS FILE\n");
    return 2;
  }
  const std::string html = peer::read_page(argv[3]);
  sgml_tools tools;
  class log messages;
  tools.set_log(&messages);
  xStringPool pool;
  const int result = tools.conform_code_to_dtd(&pool, std::atoi(argv[1]),
                                               static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 16)), html.c_str());
  if (result < 0) {
    std::fprintf(stderr, "RESULT\t%d\n", result);
    return 5;
  }
  peer::write_pool_and_log(pool, messages, false);
  return 0;
}
