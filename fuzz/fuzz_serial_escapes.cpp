// Escaped serial texts: transmit_with_delay sends the input (up to its
// first NUL) over a pseudo-terminal, and what reaches the device end must
// equal a model of the escapes: '^' and a letter is that letter's control
// character, '^' and anything else sends nothing, '^' last ends the text,
// '~' pauses and swallows the character after it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FrameWork/Comm/serial/serial_port.h"
#include "Platform/clock.h"
#include "Platform/process.h"
#include "Platform/pseudo_terminal.h"

namespace {

constexpr int channel = 9;
constexpr const char* end_mark = "\r<end of text>\r";

std::string model(const std::string& text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '^') {
      if (i + 1 == text.size()) break;
      const char next = text[i + 1];
      const bool upper = next >= 'A' && next <= 'Z';
      const bool lower = next >= 'a' && next <= 'z';
      if (upper) out += static_cast<char>(next - 'A' + 1);
      if (lower) out += static_cast<char>(next - 'a' + 1);
      i += 2;
    } else if (c == '~') {
      i += 2;
    } else {
      out += c;
      i += 1;
    }
  }
  return out;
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
  // What the device end got, once `count` bytes came or two seconds passed.
  std::string receive(size_t count) {
    std::string got;
    const uint64_t deadline = platform::tick_count_ms() + 2000;
    while (got.size() < count && platform::tick_count_ms() < deadline) {
      char buffer[4096];
      uint32_t error = 0;
      const int64_t n = platform::serial_read(near_end, buffer, sizeof buffer, &error);
      if (n > 0) got.append(buffer, static_cast<size_t>(n));
      else platform::sleep_milliseconds(0);
    }
    return got;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The text and its end mark stay well inside the 2048-byte output queue.
  if (size > 1024) return 0;
  static device line;
  if (!line.ready) __builtin_trap();
  std::string text;
  for (size_t i = 0; i < size && data[i] != 0; ++i) text += static_cast<char>(data[i]);
  if (line.port.transmit_with_delay(text.c_str(), 0) != 0) __builtin_trap();
  if (line.port.transmit(end_mark, -1) != 0) __builtin_trap();
  const std::string expected = model(text) + end_mark;
  if (line.receive(expected.size()) != expected) __builtin_trap();
  return 0;
}
