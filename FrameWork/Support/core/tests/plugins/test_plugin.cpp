// A plug-in for the discovery tests: built twice, once registering its
// module and once declining, as a real optional library would.
#include <cstring>

#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/dll_control.h"

extern "C" int initialize_module(void*) {
#if PLUGIN_REGISTERS
  static dll_control module;
  std::strncpy(module.name, "Test Plug-in", sizeof module.name - 1);
  int result = app_control::register_dll(&module);
  if (result < 0) return result;
  for (int slot = 0; slot < app_control::MODULE_TABLE_SIZE; slot++)
    if (app_control::get_dll_control_class(slot) == &module) return static_cast<int>(0x7A930000u | slot);
  return -1;
#else
  return 0;  // not for this application
#endif
}
