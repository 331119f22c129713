// The frame's accelerator table "MainAccels" (resources/CadrelIDE.rc): 239
// virtual-key chords, most sending the function id of the key's quick-key
// definition, the others a function directly.
#pragma once
#include <cstddef>
#include <vector>

#include "Platform/win/accelerators.h"

namespace ide {

constexpr size_t MAIN_ACCELS_COUNT = 239;

// The entries in table order, as the resource gives them.
std::vector<win::ACCEL> main_accel_entries();
// The resource as the frame's accelerator handle; null when it cannot be
// loaded (GetLastError tells why).
win::HACCEL load_main_accelerators();

}  // namespace ide
