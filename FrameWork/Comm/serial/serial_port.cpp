// The serial port: opening and settings over the platform's tty layer,
// character, line and string reception, and block and escaped-text
// transmission with the output queue's room checked.
#include "FrameWork/Comm/serial/serial_port.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/clock.h"
#include "Platform/process.h"

namespace {

constexpr int SHORT_WRITE = static_cast<int>(0x80040000u);
// A block larger than the output queue goes out in pieces of this size.
constexpr int PIECE = 512;

platform::serial_settings_s to_settings(const sp_parameters_s& p) {
  return {static_cast<uint32_t>(p.baud_rate), static_cast<uint32_t>(p.bits), static_cast<uint32_t>(p.stop_bits),
          static_cast<uint32_t>(p.parity), static_cast<uint32_t>(p.handshaking)};
}

void from_settings(const platform::serial_settings_s& s, sp_parameters_s* p) {
  p->baud_rate = static_cast<int32_t>(s.baud_rate);
  p->bits = static_cast<int32_t>(s.bits);
  p->stop_bits = static_cast<int32_t>(s.stop_bits);
  p->parity = static_cast<int32_t>(s.parity);
  p->handshaking = static_cast<int32_t>(s.handshaking);
}

}  // namespace

serial_port::serial_port() = default;

serial_port::~serial_port() { close_channel(); }

namespace {
std::mutex override_lock;
std::map<int, std::string> overrides;
}  // namespace

void serial_port::set_device(int channel, const char* device) {
  std::lock_guard<std::mutex> hold(override_lock);
  if (device == nullptr) overrides.erase(channel);
  else overrides[channel] = device;
}

std::string serial_port::device_of(int channel) {
  {
    std::lock_guard<std::mutex> hold(override_lock);
    auto found = overrides.find(channel);
    if (found != overrides.end()) return found->second;
  }
  char key[16];
  std::snprintf(key, sizeof key, "COM%d", channel);
  char device[4096] = {};
  if (ini::get_single_entry(nullptr, "Communications", key, device, sizeof device) >= 0 && device[0]) return device;
  return platform::serial_default_device(channel);
}

int serial_port::get_port_list(int* ports, int max) {
  if (ports == nullptr || max < 1) return ERROR_PARAMETER;
  int count = 0;
  for (int n = 1; n <= 255; ++n) {
    std::string device = device_of(n);
    if (device.empty() || platform::serial_probe(device.c_str()) != 0) continue;
    if (count == max - 1) {
      ports[count] = 0;
      return ERROR_OVERFLOW;
    }
    ports[count++] = n;
  }
  ports[count] = 0;
  return count;
}

int serial_port::close_channel() {
  if (port_handle != platform::invalid_serial) platform::serial_close(port_handle);
  port_handle = platform::invalid_serial;
  port_name[0] = 0;
  return 0;
}

int serial_port::open_channel(int channel, sp_parameters_s* given) {
  if (is_open()) {
    mb::internal("serial_port::open_channel", 1, -1);
    return 0;
  }
  std::snprintf(port_name, sizeof port_name, "COM%d", channel);
  std::string device = device_of(channel);
  platform::serial_handle handle = platform::invalid_serial;
  uint32_t code = platform::serial_open(device.c_str(), &handle);
  if (code) {
    port_name[0] = 0;
    return ERROR_SOFT | static_cast<int>(code);
  }
  port_handle = handle;
  line_length = 0;
  sp_parameters_s wanted{};
  if (given) {
    wanted = *given;
  } else {
    int result = get_port_settings(channel, &wanted);
    if (result < 0) {
      close_channel();
      return result;
    }
  }
  wanted.channel = channel;
  int result = set_parameters(&wanted);
  if (result < 0) {
    close_channel();
    return result;
  }
  parameters = wanted;
  platform::sleep_milliseconds(250);
  return 0;
}

int serial_port::set_parameters(sp_parameters_s* wanted) {
  if (wanted == nullptr) return ERROR_PARAMETER;
  if (!is_open()) return ERROR_CONDITION;
  uint32_t code = platform::serial_apply(port_handle, to_settings(*wanted));
  if (code) return ERROR_SOFT | static_cast<int>(code);
  parameters.baud_rate = wanted->baud_rate;
  parameters.bits = wanted->bits;
  parameters.stop_bits = wanted->stop_bits;
  parameters.parity = wanted->parity;
  parameters.handshaking = wanted->handshaking;
  parameters.duplex = wanted->duplex;
  return 0;
}

int serial_port::get_parameters(sp_parameters_s* out) {
  if (out == nullptr) return ERROR_PARAMETER;
  *out = {};
  platform::serial_settings_s settings{};
  uint32_t code = is_open() ? platform::serial_read_settings(port_handle, &settings) : 6;
  if (code) {
    mb::internal("serial_port::get_parameters", 1, static_cast<int>(code));
    return ERROR_WINDOWS_API | static_cast<int>(code);
  }
  from_settings(settings, out);
  out->channel = parameters.channel;
  out->duplex = parameters.duplex;
  return 0;
}

int serial_port::get_port_settings(int channel, sp_parameters_s* out) {
  if (out == nullptr) return ERROR_PARAMETER;
  *out = {};
  platform::serial_settings_s settings{};
  uint32_t code = platform::serial_read_device_settings(device_of(channel).c_str(), &settings);
  if (code) {
    mb::internal("serial_port::get_parameters", 1, static_cast<int>(code));
    return ERROR_WINDOWS_API | static_cast<int>(code);
  }
  from_settings(settings, out);
  out->channel = channel;
  return 0;
}

// ---- receiving ----

int serial_port::receive_get_char(int timeout) {
  uint32_t wait = timeout < 0 ? receive_timeout : static_cast<uint32_t>(timeout);
  uint64_t start = platform::tick_count_ms();
  while (platform::serial_input_count(port_handle) <= 0) {
    if (platform::tick_count_ms() - start > wait) return ERROR_TIME_OUT;
    platform::sleep_milliseconds(1);
  }
  unsigned char byte = 0;
  uint32_t error = 0;
  int64_t got = platform::serial_read(port_handle, &byte, 1, &error);
  if (got < 0) return ERROR_WINDOWS_API | static_cast<int>(error);
  if (got == 0) return ERROR_EOD;
  if (parameters.duplex == 1) {
    char echo[2] = {static_cast<char>(byte), 0};
    int result = transmit(echo, 1);
    if (result < 0) return result;
  }
  return byte;
}

void serial_port::finish_line(char* buffer) {
  line_buffer[line_length] = 0;
  if (buffer) std::memcpy(buffer, line_buffer, line_length + 1);
  line_length = 0;
}

int serial_port::collect_line() {
  for (;;) {
    int c = receive_get_char(-1);
    if (c < 0) {
      line_buffer[line_length] = 0;
      return c;
    }
    if (c == 13) return 13;
    if (c >= 32) line_buffer[line_length++] = static_cast<char>(c);
    if (line_length >= LINE_LIMIT) return ERROR_OVERFLOW;
  }
}

int serial_port::receive_line(char* buffer) {
  if (buffer) buffer[0] = 0;
  if (!is_open()) {
    mb::internal("serial_port::receive_line", 1, -1);
    return 0;
  }
  int result = collect_line();
  if (result == 13 || result == ERROR_OVERFLOW) finish_line(buffer);
  return result;
}

int serial_port::receive_match_string(char* buffer, const char* match, uint32_t timeout) {
  if (buffer) buffer[0] = 0;
  if (match == nullptr) return ERROR_PARAMETER;
  uint64_t start = platform::tick_count_ms();
  uint32_t searched = UINT32_MAX;
  for (;;) {
    if (!is_open()) {
      mb::internal("serial_port::receive_line", 1, -1);
    } else {
      int result = collect_line();
      bool complete = result == 13 || result == ERROR_OVERFLOW;
      line_buffer[line_length] = 0;
      if (complete || line_length != searched) {
        const char* found = std::strstr(line_buffer, match);
        if (found) {
          int offset = static_cast<int>(found - line_buffer);
          finish_line(buffer);
          return offset;
        }
        searched = line_length;
      }
      if (complete) {
        line_length = 0;
        searched = UINT32_MAX;
      }
    }
    if (platform::tick_count_ms() - start >= timeout) return ERROR_EOD;
  }
}

int serial_port::get_receive_queue_count() {
  int count = platform::serial_input_count(port_handle);
  return count < 0 ? 0 : count;
}

int serial_port::receive_purge() {
  line_length = 0;
  if (!is_open()) {
    mb::internal("serial_port::receive_flush", 1, -1);
    return 0;
  }
  platform::serial_purge_input(port_handle);
  return 0;
}

int serial_port::transmit_purge() {
  if (!is_open()) {
    mb::internal("serial_port::transmit_flush", 1, -1);
    return ERROR_CONDITION;
  }
  platform::serial_purge_output(port_handle);
  return 0;
}

// ---- transmitting ----

int serial_port::write_block(const char* data, int length, bool without_limit) {
  uint64_t start = platform::tick_count_ms();
  int last_queued = -1;
  for (;;) {
    int queued = platform::serial_output_count(port_handle);
    if (queued < 0) queued = 0;
    if (OUTPUT_QUEUE - queued > length) return write_all(data, length);
    if (queued != last_queued) {
      last_queued = queued;
      start = platform::tick_count_ms();
    }
    platform::sleep_milliseconds(250);
    if (!without_limit && platform::tick_count_ms() - start > transmit_timeout) return ERROR_TIME_OUT;
  }
}

// The device may take a block in parts: the rest follows as it makes room,
// within the port's write time-out (34 ms a byte and 100 ms).
int serial_port::write_all(const char* data, int length) {
  uint64_t deadline = platform::tick_count_ms() + 34ull * static_cast<uint64_t>(length) + 100;
  int done = 0;
  while (done < length) {
    uint32_t error = 0;
    int64_t written = platform::serial_write(port_handle, data + done, static_cast<size_t>(length - done), &error);
    if (written < 0) {
      mb::internal("serial_port::transmit", 1, static_cast<int>(error));
      return ERROR_WINDOWS_API | static_cast<int>(error);
    }
    done += static_cast<int>(written);
    if (done < length) {
      if (platform::tick_count_ms() > deadline) return SHORT_WRITE;
      platform::sleep_milliseconds(1);
    }
  }
  return 0;
}

// Blocks of the queue's size or more go in pieces, each waiting for room.
int serial_port::transmit(const char* data, int length) {
  if (!is_open()) {
    mb::internal("serial_port::transmit", 1, -1);
    return 0;
  }
  if (data == nullptr) return ERROR_PARAMETER;
  if (length == -1) length = static_cast<int>(std::strlen(data));
  if (length < OUTPUT_QUEUE) return write_block(data, length, false);
  for (int at = 0; at < length; at += PIECE) {
    int result = write_block(data + at, length - at < PIECE ? length - at : PIECE, false);
    if (result != 0) return result;
  }
  return 0;
}

int serial_port::transmit_with_no_timeout(const char* data, int length) {
  int result = transmit(data, length);
  if (result != ERROR_TIME_OUT) return result;
  if (length == -1) length = static_cast<int>(std::strlen(data));
  for (int at = 0; at < length; at += PIECE) {
    int piece = length - at < PIECE ? length - at : PIECE;
    if ((result = write_block(data + at, piece, true)) != 0) return result;
  }
  return 0;
}

int serial_port::transmit_with_delay(const char* text, int delay) {
  if (!is_open()) {
    mb::internal("serial_port::transmit_with_delay", 1, -1);
    return ERROR_CONDITION;
  }
  if (text == nullptr || *text == 0) return 0;
  for (const char* p = text; *p; ++p) {
    char out = 0;
    bool send = true;
    if (*p == '^') {
      ++p;
      if (*p == 0) break;
      char c = *p;
      if (c >= 'a' && c <= 'z') out = static_cast<char>(c - 'a' + 1);
      else if (c >= 'A' && c <= 'Z') out = static_cast<char>(c - 'A' + 1);
      else send = false;
    } else if (*p == '~') {
      platform::sleep_milliseconds(static_cast<uint32_t>(delay > 0 ? delay : 0));
      send = false;
      // The character after the pause mark is skipped.
      if (p[1] != 0) ++p;
    } else {
      out = *p;
    }
    if (send) {
      char one[2] = {out, 0};
      int result = transmit(one, 1);
      if (result < 0) return result;
    }
    if (delay > 0) platform::sleep_milliseconds(static_cast<uint32_t>(delay));
  }
  return 0;
}

int serial_port::transmit_wait_for_buffer_to_empty() {
  uint64_t start = platform::tick_count_ms();
  int last_queued = -1;
  for (;;) {
    int queued = platform::serial_output_count(port_handle);
    if (queued <= 0) return 0x00050000;
    if (queued != last_queued) {
      last_queued = queued;
      start = platform::tick_count_ms();
    }
    platform::sleep_milliseconds(250);
    if (platform::tick_count_ms() - start > transmit_timeout) return ERROR_TIME_OUT;
  }
}
