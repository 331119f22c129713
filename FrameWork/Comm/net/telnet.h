// telnet: a thin text client over one outgoing tcp_con: it connects in the
// background, sends text unchanged and hands back received text chunk by
// chunk. No option negotiation: every byte passes through as it is.
#pragma once
#include "FrameWork/Comm/net/tcp_con.h"

class telnet {
 public:
  telnet();
  ~telnet() = default;
  telnet(const telnet&) = delete;
  telnet& operator=(const telnet&) = delete;

  // Asks the worker to resolve and connect; 0 at once.
  int connect(const char* host, unsigned short port);
  int is_connected() const { return connection.is_connected(); }
  // The text's bytes without its terminator and without a line end added;
  // ERROR_CONDITION when not connected.
  int send_line(const char* text);
  // The next chunk as received (cut at the connection's maximum read
  // size), terminated; `buffer` holds that size and one byte. ERROR_EOD
  // when nothing has come (the buffer is left as it was).
  int read_line(char* buffer);

  tcp_con connection;
};
