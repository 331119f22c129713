// Pseudo-terminal pairs, for driving serial code without a device: the
// far end is a tty path that a serial port opens like any other; the near
// end plays the device and is read and written with the serial calls
// (serial_read, serial_write, serial_close), never waiting.
#pragma once
#include <cstdint>
#include <string>

#include "Platform/serial_device.h"

namespace platform {

// 0 with the near end's handle and the far end's path, or a Windows error.
uint32_t pseudo_terminal_open(serial_handle* near_end, std::string* far_path);

}  // namespace platform
