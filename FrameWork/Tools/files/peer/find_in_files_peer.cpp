// Counts the matches Find in Files finds in each file named on standard
// input, one name a line: "count<TAB>name" a file. For the peer check against
// grep and Python's html.parser.
// Usage: find_in_files_peer text|html [i][w][s] TEXT < names
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "FrameWork/Tools/files/find_in_files.h"
#include "Platform/user_interface.h"

int main(int argc, char** argv) {
  platform::ui_set_quiet(true);
  if (argc < 4) {
    std::fprintf(stderr, "usage: find_in_files_peer text|html [i][w][s] TEXT < names\n");
    return 2;
  }
  const bool html = std::strcmp(argv[1], "html") == 0;
  const std::string options = argv[2];
  fif_control_s request{};
  request.text = argv[3];
  request.match_case = options.find('i') == std::string::npos;
  request.whole_words = options.find('w') != std::string::npos;
  request.word_spaces = options.find('s') != std::string::npos;
  std::string name;
  while (std::getline(std::cin, name)) {
    if (name.empty()) continue;
    const int found = html ? find_in_file_html(name.c_str(), &request, nullptr)
                           : find_in_file_text(name.c_str(), &request, nullptr);
    std::printf("%d\t%s\n", found, name.c_str());
  }
  return 0;
}
