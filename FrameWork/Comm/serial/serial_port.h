// serial_port: one COM port driven synchronously on the caller's thread:
// the ports present, opening with a parameter record, settings, single
// characters, CR-terminated lines, waits for a string, blocks and escaped
// texts out, purges. COM numbers map to tty devices (Platform/serial_device);
// the settings' "Communications" section may name another device per port
// ("COM5=/dev/pts/3").
#pragma once
#include <cstdint>
#include <string>

#include "Platform/serial_device.h"

struct sp_parameters_s {
  int32_t channel;
  int32_t baud_rate;
  int32_t bits;
  int32_t stop_bits;    // 0 one, 1 one and a half, 2 two
  int32_t parity;       // 0 none, 1 odd, 2 even, 3 mark, 4 space
  int32_t handshaking;  // 0 none, 1 software, 2 hardware
  int32_t duplex;       // 0 half, 1 full (echo)
};

class serial_port {
 public:
  static constexpr int OUTPUT_QUEUE = 2048;
  static constexpr int LINE_LIMIT = 8190;

  serial_port();
  ~serial_port();
  serial_port(const serial_port&) = delete;
  serial_port& operator=(const serial_port&) = delete;

  // The device behind COM n: one set here, else the setting's, else the
  // default map's ("" for none).
  static std::string device_of(int channel);
  // Names the device of COM n for this process ("" for none; null forgets).
  static void set_device(int channel, const char* device);
  static int get_port_list(int* ports, int max);
  int open_channel(int channel, sp_parameters_s* parameters);
  int close_channel();
  int set_parameters(sp_parameters_s* parameters);
  int get_parameters(sp_parameters_s* parameters);
  int get_port_settings(int channel, sp_parameters_s* parameters);
  int get_link_status() { return 0x00050000; }
  int receive_get_char(int timeout);
  int receive_line(char* buffer);
  int receive_match_string(char* buffer, const char* match, uint32_t timeout);
  int get_receive_queue_count();
  int receive_purge();
  int transmit_purge();
  int transmit(const char* data, int length);
  int transmit_with_no_timeout(const char* data, int length);
  int transmit_with_delay(const char* text, int delay);
  int transmit_wait_for_buffer_to_empty();
  bool is_open() const { return port_handle != platform::invalid_serial; }

  uint32_t transmit_timeout = 0;
  uint32_t receive_timeout = 10;

 private:
  // One attempt to collect a line into line_buffer: 13 at CR, ERROR_OVERFLOW
  // at the limit, else the character error.
  int collect_line();
  int write_block(const char* data, int length, bool without_limit);
  int write_all(const char* data, int length);
  void finish_line(char* buffer);

  platform::serial_handle port_handle = platform::invalid_serial;
  char port_name[32] = {};
  uint32_t line_length = 0;
  char line_buffer[8192] = {};
  sp_parameters_s parameters{};
};
