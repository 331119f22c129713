// A line driver over the conformance of cell texts: each input line is the
// data type, the scale and the text, separated by tabs; each output line is
// the answer, the value, the format, the nil flag and the decimals word.
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "FrameWork/SGML/ixbrl/vtq_data_type.h"
#include "FrameWork/Support/core/app_record.h"
#include "Platform/library.h"

int main() {
  // The rules' patterns lie beside the program.
  std::snprintf(support::app()->app_path, sizeof support::app()->app_path, "%s", platform::program_folder().c_str());
  auto value = std::make_unique<char[]>(VTQ_VALUE_SIZE);
  std::string line;
  while (std::getline(std::cin, line)) {
    const size_t first = line.find('\t');
    const size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
    if (second == std::string::npos) {
      std::cout << "bad line\n";
      continue;
    }
    vtq_conform_s record{};
    record.scale = std::stoi(line.substr(first + 1, second - first - 1));
    const int answer = vtq_data_type::conform_to_data_type(line.substr(0, first).c_str(),
                                                           line.substr(second + 1).c_str(), value.get(), &record);
    std::cout << answer << '\t' << value.get() << '\t' << record.format << '\t' << record.nil << '\t'
              << static_cast<int>(record.decimals) << '\n';
  }
  return 0;
}
