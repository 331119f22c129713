// The program's module: the resources compiled from resources/CadrelIDE.rc
// (its icon, pictures, start-up window, "MainAccels" and string table),
// registered once under the program's instance.
#include "Applications/IDE/ide_host.h"
#include "FrameWork/Support/core/string_table.h"

int register_ide_resources(HINSTANCE module);

namespace ide {

namespace {

const char ide_module_mark = 0;

}  // namespace

HINSTANCE module() { return const_cast<char*>(&ide_module_mark); }

int register_resources() {
  static const int result = register_ide_resources(module());
  return result;
}

const char* load_string(int id) {
  register_resources();
  return support::load_module_string(module(), id);
}

}  // namespace ide
