// Lines from a serial device: the input, then a CR and an end line, comes
// from the device end of a pseudo-terminal, and the lines receive_line
// hands out must equal a model: a line ends at every CR, and characters
// below 32 (LF among them) never enter one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/Comm/serial/serial_port.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/clock.h"
#include "Platform/pseudo_terminal.h"

namespace {

constexpr int channel = 10;

std::vector<std::string> model(const std::string& bytes) {
  std::vector<std::string> lines(1);
  for (char c : bytes) {
    if (c == '\r') lines.emplace_back();
    else if (static_cast<unsigned char>(c) >= 32) lines.back() += c;
  }
  lines.pop_back();  // what follows the last CR
  return lines;
}

struct device {
  platform::serial_handle near_end = platform::invalid_serial;
  std::string far_path;
  serial_port port;
  bool ready = false;
  device() {
    if (platform::pseudo_terminal_open(&near_end, &far_path) != 0) return;
    serial_port::set_device(channel, far_path.c_str());
    sp_parameters_s settings{channel, 9600, 8, 0, 0, 0, 0};
    ready = port.open_channel(channel, &settings) == 0;
  }
  bool send(const std::string& bytes) {
    size_t done = 0;
    const uint64_t deadline = platform::tick_count_ms() + 2000;
    while (done < bytes.size() && platform::tick_count_ms() < deadline) {
      uint32_t error = 0;
      const int64_t n = platform::serial_write(near_end, bytes.data() + done, bytes.size() - done, &error);
      if (n > 0) done += static_cast<size_t>(n);
    }
    return done == bytes.size();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Well inside what a pseudo-terminal holds before its reader takes it.
  if (size > 2000) return 0;
  static device line;
  if (!line.ready) __builtin_trap();
  const std::string bytes = std::string(reinterpret_cast<const char*>(data), size) + "\r<end of input>\r";
  const std::vector<std::string> expected = model(bytes);
  if (!line.send(bytes)) __builtin_trap();
  std::vector<std::string> got;
  static char text[serial_port::LINE_LIMIT + 2];
  const uint64_t deadline = platform::tick_count_ms() + 2000;
  while (got.size() < expected.size() && platform::tick_count_ms() < deadline) {
    const int result = line.port.receive_line(text);
    if (result == 13) got.emplace_back(text);
    else if (result != ERROR_TIME_OUT) __builtin_trap();
  }
  if (got != expected) __builtin_trap();
  return 0;
}
