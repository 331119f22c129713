// "MainAccels" from the program's resources.
#include "Applications/IDE/main_accels.h"

#include "Applications/IDE/ide_host.h"

namespace ide {

// Loads the accelerator resource, copies it into a vector and frees the handle; a failed load
// gives an empty vector.
std::vector<win::ACCEL> main_accel_entries() {
  std::vector<win::ACCEL> entries;
  win::HACCEL table = load_main_accelerators();
  if (table == nullptr) return entries;
  // A null buffer makes the call answer the entry count.
  entries.resize(static_cast<size_t>(win::CopyAcceleratorTableA(table, nullptr, 0)));
  win::CopyAcceleratorTableA(table, entries.data(), static_cast<int>(entries.size()));
  win::DestroyAcceleratorTable(table);
  return entries;
}

win::HACCEL load_main_accelerators() {
  register_resources();
  return win::LoadAcceleratorsA(module(), "MainAccels");
}

}  // namespace ide
