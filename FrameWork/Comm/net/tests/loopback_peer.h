// A scripted peer on 127.0.0.1 for connection tests: it listens on a free
// port, accepts one client and lets the test read and write on the
// accepted socket with deadlines, so a failing test never hangs.
#pragma once
#include <cstdint>
#include <string>

#include "Platform/clock.h"
#include "Platform/tcp_socket.h"
#include "Platform/win_error.h"

namespace comm_test {

constexpr uint32_t loopback = 0x7F000001;

class loopback_peer {
 public:
  loopback_peer() {
    platform::socket_create(&listener_);
    int step = 0;
    platform::socket_listen(listener_, loopback, 0, &step);
    platform::socket_set_nonblocking(listener_);
    uint32_t ip = 0;
    platform::socket_local_name(listener_, &ip, &port_);
  }
  ~loopback_peer() {
    close_client();
    platform::socket_close(listener_);
  }
  uint16_t port() const { return port_; }

  // Waits for the client; false when none came in time.
  bool accept(uint32_t milliseconds = 5000) {
    uint64_t deadline = platform::tick_count_ms() + milliseconds;
    while (platform::tick_count_ms() < deadline) {
      uint32_t ip = 0;
      uint16_t port = 0;
      if (platform::socket_accept(listener_, &client_, &ip, &port) == 0) {
        platform::socket_set_nonblocking(client_);
        return true;
      }
      waiter_.wait(listener_, false, 50);
    }
    return false;
  }

  bool send(const std::string& bytes) {
    size_t done = 0;
    uint64_t deadline = platform::tick_count_ms() + 5000;
    while (done < bytes.size() && platform::tick_count_ms() < deadline) {
      uint32_t error = 0;
      int64_t sent = platform::socket_send(client_, bytes.data() + done, bytes.size() - done, &error);
      if (sent > 0) done += static_cast<size_t>(sent);
      else if (error != win_error::wsa_would_block) return false;
      else waiter_.wait(client_, true, 10);
    }
    return done == bytes.size();
  }

  // Reads until `count` bytes came, the client closed or the time ran out.
  std::string receive(size_t count, uint32_t milliseconds = 5000) {
    std::string got;
    uint64_t deadline = platform::tick_count_ms() + milliseconds;
    char buffer[65536];
    while (got.size() < count && platform::tick_count_ms() < deadline) {
      uint32_t error = 0;
      size_t want = count - got.size() < sizeof buffer ? count - got.size() : sizeof buffer;
      int64_t received = platform::socket_receive(client_, buffer, want, &error);
      if (received > 0) got.append(buffer, static_cast<size_t>(received));
      else if (received == 0 || error != win_error::wsa_would_block) { closed_ = true; break; }
      else waiter_.wait(client_, false, 10);
    }
    return got;
  }

  // Reads up to and including the next CR LF.
  std::string receive_line(uint32_t milliseconds = 5000) {
    std::string line;
    uint64_t deadline = platform::tick_count_ms() + milliseconds;
    while (platform::tick_count_ms() < deadline) {
      std::string one = receive(1, static_cast<uint32_t>(deadline - platform::tick_count_ms()));
      if (one.empty()) break;
      line += one;
      if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) break;
    }
    return line;
  }

  // True once the client has closed its side (reads give end of stream).
  bool client_closed(uint32_t milliseconds = 5000) {
    while (!closed_) {
      std::string extra = receive(1 << 20, milliseconds);
      if (!closed_ && extra.empty()) return false;
    }
    return true;
  }

  void close_client() {
    platform::socket_close(client_);
    client_ = platform::invalid_socket;
  }

 private:
  platform::socket_handle listener_ = platform::invalid_socket;
  platform::socket_handle client_ = platform::invalid_socket;
  platform::socket_waiter waiter_;
  uint16_t port_ = 0;
  bool closed_ = false;
};

// Polls until the condition holds or the time runs out.
template <typename F>
bool eventually(F condition, uint32_t milliseconds = 5000) {
  uint64_t deadline = platform::tick_count_ms() + milliseconds;
  while (!condition()) {
    if (platform::tick_count_ms() >= deadline) return false;
    platform::socket_waiter pause;
    pause.wait(platform::invalid_socket, false, 2);
  }
  return true;
}

}  // namespace comm_test
