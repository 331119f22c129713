// CadrelIDE, the windowed program of the family.
#include <string>

#include "Applications/IDE/ide_host.h"

int main(int argc, char** argv) {
  std::string line = ide::join_arguments(argc, argv);
  return ide::run(line.c_str());
}
