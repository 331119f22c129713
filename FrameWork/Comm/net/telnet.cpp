// The telnet-style text client over its connection.
#include "FrameWork/Comm/net/telnet.h"

#include <cstdlib>
#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/internet.h"

telnet::telnet() { internet::init_winsock(); }

int telnet::connect(const char* host, unsigned short port) { return connection.async_connect(host, port); }

int telnet::send_line(const char* text) {
  if (!connection.is_connected()) return ERROR_CONDITION;
  if (text == nullptr) return ERROR_PARAMETER;
  // send_data copies the bytes, so the caller may reuse the text at once. Negative codes pass
  // through and anything else becomes 0.
  int result = connection.send_data(reinterpret_cast<const uint8_t*>(text), static_cast<uint32_t>(std::strlen(text)));
  return result < 0 ? result : 0;
}

int telnet::read_line(char* buffer) {
  if (buffer == nullptr) return ERROR_PARAMETER;
  uint8_t* data = nullptr;
  uint32_t size = 0;
  if (connection.read_data(&data, &size) != 0) return ERROR_EOD;
  std::memcpy(buffer, data, size);
  // The terminator goes one past the chunk, so at the default maximum of 512 the buffer needs 513
  // bytes.
  buffer[size] = 0;
  std::free(data);
  return 0;
}
