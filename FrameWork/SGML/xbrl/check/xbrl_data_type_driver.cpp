// Feeds the data-type checks for the peer check: each input line is a type
// name, a tab and a value; each output line is the check's result in
// hexadecimal (0 or a list index when the value is valid).
#include <cstdio>
#include <iostream>
#include <string>

#include "FrameWork/SGML/xbrl/xbrl_model.h"

int main() {
  xbrl_model model;
  model.initialize_instance_data();
  std::string line;
  char message[256];
  while (std::getline(std::cin, line)) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    const int result = model.validate_against_data_type(line.substr(tab + 1).c_str(), line.substr(0, tab).c_str(),
                                                        message);
    std::printf("%08X\n", static_cast<uint32_t>(result));
  }
  return 0;
}
