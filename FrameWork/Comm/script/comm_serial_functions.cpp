// The "Comm" script functions for serial ports: the ports present, Serial
// Object handles opened with optional settings, their properties, lines,
// characters, blocks, texts and purges.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/Comm/script/comm_script.h"
#include "FrameWork/Comm/script/comm_script_detail.h"
#include "FrameWork/Comm/serial/serial_port.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"

namespace comm {

namespace {

using detail::code_result;
using detail::empty_list;
using detail::INVALID_HANDLE;




// The Serial Object parameter: the port, or null for a stale or foreign
// handle.
int serial_parameter(script* owner, sp_call_s* call, int* n, serial_port** port) {
  void* handle = nullptr;
  int result = owner->get_parameter(call, n, &handle);
  if (result < 0) return result;
  *port = script_find_serial_object(owner, handle);
  return 0;
}

// Handlers that take the handle alone and answer a code.
template <typename F>
int handle_only(script* owner, sp_call_s* call, F operation) {
  int n = 0;
  serial_port* port = nullptr;
  int result = serial_parameter(owner, call, &n, &port);
  if (result >= 0) result = owner->check_last_parameter(call, n);
  if (result < 0) return result;
  if (port == nullptr) return code_result(owner, call, INVALID_HANDLE);
  return code_result(owner, call, operation(port));
}

const char* choice(const char* const* texts, int count, int value) {
  return value >= 0 && value < count ? texts[value] : "error";
}

}  // namespace

serial_port* script_find_serial_object(script* owner, void* handle) {
  if (owner == nullptr || handle == nullptr) return nullptr;
  return static_cast<serial_port*>(owner->find_object(handle, SERIAL_OBJECT));
}

int sk_serial_enumerate_ports(script* owner, sp_call_s* call) {
  int result = owner->check_last_parameter(call, 0);
  if (result < 0) return result;
  int ports[257] = {};
  int count = serial_port::get_port_list(ports, 257);
  if (count < 0 && count != ERROR_OVERFLOW) return empty_list(owner, call, ERROR_EOD);
  int added = 0;
  for (int i = 0; i < 256 && ports[i] != 0; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "COM%d", ports[i]);
    if ((result = owner->set_return_cluster_pair(call, name, ports[i])) < 0) return result;
    ++added;
  }
  if (added == 0) return owner->set_return_cluster_pair(call, nullptr, static_cast<const char*>(nullptr), 0);
  return 0;
}

int sk_serial_open(script* owner, sp_call_s* call) {
  int n = 0;
  int channel = 0;
  int result = owner->get_parameter(call, &n, &channel);
  if (result < 0) return result;
  sp_parameters_s settings{channel, 110, 8, 0, 0, 0, 0};
  int32_t* fields[] = {&settings.baud_rate, &settings.bits,        &settings.stop_bits,
                       &settings.parity,    &settings.handshaking, &settings.duplex};
  bool given = false;
  for (int32_t* field : fields) {
    int value = 0;
    result = owner->get_optional_parameter(call, &n, &value);
    if (result < 0) return result;
    if (result == 1) break;
    *field = value;
    given = true;
  }
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  auto port = std::make_unique<serial_port>();
  result = port->open_channel(channel, given ? &settings : nullptr);
  if (result < 0) {
    owner->set_last_error(result);
    return owner->set_return_value(call, static_cast<void*>(nullptr));
  }
  serial_port* made = port.get();
  if ((result = owner->register_object(made, SERIAL_OBJECT, 0, 0)) < 0) return result;
  port.release();
  return owner->set_return_value(call, static_cast<void*>(made));
}

int sk_serial_get_rx_queue_count(script* owner, sp_call_s* call) {
  return handle_only(owner, call, [](serial_port* p) { return p->get_receive_queue_count(); });
}

int sk_serial_get_link_status(script* owner, sp_call_s* call) {
  return handle_only(owner, call, [](serial_port* p) { return p->get_link_status(); });
}

int sk_serial_rx_purge(script* owner, sp_call_s* call) {
  return handle_only(owner, call, [](serial_port* p) { return p->receive_purge(); });
}

int sk_serial_tx_purge(script* owner, sp_call_s* call) {
  return handle_only(owner, call, [](serial_port* p) { return p->transmit_purge(); });
}

int sk_serial_set_properties(script* owner, sp_call_s* call) {
  return handle_only(owner, call, [](serial_port*) { return 0; });
}

int sk_serial_get_properties(script* owner, sp_call_s* call) {
  int n = 0;
  serial_port* port = nullptr;
  int result = serial_parameter(owner, call, &n, &port);
  if (result >= 0) result = owner->check_last_parameter(call, n);
  if (result < 0) return result;
  if (port == nullptr) return empty_list(owner, call, INVALID_HANDLE);
  sp_parameters_s p{};
  if ((result = port->get_parameters(&p)) < 0) return empty_list(owner, call, result);
  static const char* const stops[] = {"1", "1.5", "2"};
  static const char* const parities[] = {"None", "Odd", "Even"};
  static const char* const handshakes[] = {"None", "Software", "Hardware"};
  char port_name[16];
  std::snprintf(port_name, sizeof port_name, "COM%d", p.channel);
  char numbers[3][16];
  std::snprintf(numbers[0], 16, "%d", p.channel);
  std::snprintf(numbers[1], 16, "%d", p.baud_rate);
  std::snprintf(numbers[2], 16, "%d", p.bits);
  const struct {
    const char* name;
    const char* value;
  } pairs[] = {
      {"Port", port_name},
      {"Channel", numbers[0]},
      {"BaudRate", numbers[1]},
      {"Bits", numbers[2]},
      {"StopBits", choice(stops, 3, p.stop_bits)},
      {"Parity", choice(parities, 3, p.parity)},
      {"Handshaking", choice(handshakes, 3, p.handshaking)},
      {"Duplex", p.duplex != 0 ? "Full" : "Half"},
  };
  for (const auto& pair : pairs)
    if ((result = owner->set_return_cluster_pair(call, pair.name, pair.value, 0)) < 0) return result;
  return 0;
}

int sk_serial_rx_line(script* owner, sp_call_s* call) {
  int n = 0;
  serial_port* port = nullptr;
  int result = serial_parameter(owner, call, &n, &port);
  if (result >= 0) result = owner->check_last_parameter(call, n);
  if (result < 0) return result;
  if (port == nullptr) {
    owner->set_last_error(INVALID_HANDLE);
    return owner->set_return_value(call, "");
  }
  static char line[serial_port::LINE_LIMIT + 2];
  result = port->receive_line(line);
  owner->set_last_error(result);
  return owner->set_return_value(call, line);
}

int sk_serial_rx_character(script* owner, sp_call_s* call) {
  int n = 0;
  int timeout = -1;
  serial_port* port = nullptr;
  int result = serial_parameter(owner, call, &n, &port);
  if (result >= 0) result = owner->get_optional_parameter(call, &n, &timeout);
  if (result >= 0) result = owner->check_last_parameter(call, n);
  if (result < 0) return result;
  if (port == nullptr) return code_result(owner, call, INVALID_HANDLE);
  return code_result(owner, call, port->receive_get_char(timeout));
}

int sk_serial_tx_block(script* owner, sp_call_s* call) {
  int n = 0;
  serial_port* port = nullptr;
  int result = serial_parameter(owner, call, &n, &port);
  if (result < 0) return result;
  // An array's bytes are its elements in use, not its room.
  int axes = 0;
  int elements = -1;
  if (owner->is_parameter_array(call, n, &axes))
    elements = owner->get_array_elements(call, n, 0) * owner->get_parameter_type_size(call, n);
  int size = 0;
  const void* data = owner->get_parameter_read_pointer(call, &n, &size);
  if (data == nullptr) return size < 0 ? size : ERROR_PARAMETER;
  if (elements >= 0 && elements < size) size = elements;
  int count = 0;
  if ((result = owner->get_optional_parameter(call, &n, &count)) < 0) return result;
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  if (port == nullptr) return code_result(owner, call, INVALID_HANDLE);
  if (count > size) return code_result(owner, call, ERROR_RANGE);
  if (count < 1) count = size;
  return code_result(owner, call, port->transmit(static_cast<const char*>(data), count));
}

int sk_serial_tx_string(script* owner, sp_call_s* call) {
  int n = 0;
  serial_port* port = nullptr;
  int result = serial_parameter(owner, call, &n, &port);
  if (result < 0) return result;
  int error = 0;
  char* text = owner->get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  if (port == nullptr) return code_result(owner, call, INVALID_HANDLE);
  return code_result(owner, call, port->transmit(text ? text : "", -1));
}

int sk_serial_tx_with_delay(script* owner, sp_call_s* call) {
  int n = 0;
  serial_port* port = nullptr;
  int result = serial_parameter(owner, call, &n, &port);
  if (result < 0) return result;
  int error = 0;
  char* text = owner->get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  std::string copy = text ? text : "";
  int delay = 100;
  if ((result = owner->get_optional_parameter(call, &n, &delay)) < 0) return result;
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  if (port == nullptr) return code_result(owner, call, INVALID_HANDLE);
  return code_result(owner, call, port->transmit_with_delay(copy.c_str(), delay));
}

}  // namespace comm
