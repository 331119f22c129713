// Serial ports as the communications library drives them: COM numbers
// mapped to tty devices (COM1-32 /dev/ttyS0-31, COM33-64 /dev/ttyUSB0-31,
// COM65-96 /dev/ttyACM0-31, or a path the caller supplies), opened
// exclusively, configured through termios (any baud rate through termios2,
// mark and space parity through CMSPAR), with queue counts and purges.
// Errors are Windows error numbers (win_error.h).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

using serial_handle = int64_t;
constexpr serial_handle invalid_serial = -1;

// The system codes of the port settings: stop bits 0 one, 1 one and a
// half, 2 two; parity 0 none, 1 odd, 2 even, 3 mark, 4 space; handshaking
// 0 none, 1 XON/XOFF, 2 RTS/CTS, other values RTS off and no flow control.
struct serial_settings_s {
  uint32_t baud_rate;
  uint32_t bits;
  uint32_t stop_bits;
  uint32_t parity;
  uint32_t handshaking;
};

// The termios words the settings become, and back (pseudo-terminals keep
// only the speed, the stop bits and the flow control of what is applied,
// so the words are also reachable without a device).
struct serial_flags_s {
  uint32_t control;
  uint32_t input;
  uint32_t speed;
};
serial_flags_s serial_encode(const serial_settings_s& settings);
serial_settings_s serial_decode(const serial_flags_s& flags);

// The default device of COM n; "" for a number outside the map.
std::string serial_default_device(int channel);
// Opens the device for reading and writing, exclusively (TIOCEXCL), not as
// the controlling terminal. 0, or 2 (no such device), 5 (refused), 32
// (busy: open elsewhere) and the like.
uint32_t serial_open(const char* device, serial_handle* handle);
void serial_close(serial_handle handle);
// Whether a device counts as a port: 0 present (busy included), 2 absent.
uint32_t serial_probe(const char* device);
uint32_t serial_apply(serial_handle handle, const serial_settings_s& settings);
uint32_t serial_read_settings(serial_handle handle, serial_settings_s* settings);
// A device's settings without taking it: opened shared and closed again.
uint32_t serial_read_device_settings(const char* device, serial_settings_s* settings);
// Bytes waiting to be read, and bytes still to go out; -1 on failure.
int serial_input_count(serial_handle handle);
int serial_output_count(serial_handle handle);
// Bytes read or written (never waiting), or -1 with the error in *error.
int64_t serial_read(serial_handle handle, void* data, size_t size, uint32_t* error);
int64_t serial_write(serial_handle handle, const void* data, size_t size, uint32_t* error);
void serial_purge_input(serial_handle handle);
void serial_purge_output(serial_handle handle);

}  // namespace platform
