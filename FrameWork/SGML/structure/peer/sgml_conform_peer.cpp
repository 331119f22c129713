// Conforms one HTML file to a DTD kind for the peer check: the conformed
// code on standard output (line ends as LF), the log on standard error.
// Usage: sgml_conform_peer KIND OPTIONS FILE (KIND decimal, OPTIONS hexadecimal)
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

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
  std::ifstream in(argv[3], std::ios::binary);
  if (!in) return 3;
  const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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
  pool.terminate();
  std::string text = pool.get_pool_size() ? pool.get_string_pointer(0) : "";
  for (char& c : text)
    if (c == '\r') c = '\n';
  std::fwrite(text.data(), 1, text.size(), stdout);
  for (int i = 0;; ++i) {
    const char* message = messages.get_message_pointer(i);
    if (!message) break;
    std::fprintf(stderr, "%s\n", message);
  }
  return 0;
}
