// IPv4 stream sockets for the communications library: creation, a bounded
// connect, non-blocking sends and receives that never raise SIGPIPE, the
// listening side, and a waiter that sleeps until a socket is ready or the
// owner has queued work. Errors are Winsock numbers (win_error.h).
#pragma once
#include <cstddef>
#include <cstdint>

namespace platform {

using socket_handle = int64_t;
constexpr socket_handle invalid_socket = -1;

// 0 or the Winsock error. The new socket blocks until made non-blocking.
uint32_t socket_create(socket_handle* socket);
// Connects to ip:port (host order), waiting at most timeout_ms; the socket
// is left blocking or not as it was. A connect that does not finish in time
// answers 10060.
uint32_t socket_connect(socket_handle socket, uint32_t ip, uint16_t port, uint32_t timeout_ms);
uint32_t socket_set_receive_buffer(socket_handle socket, int bytes);
uint32_t socket_set_nonblocking(socket_handle socket);
// The byte count taken or received, or -1 with the Winsock error in *error
// (10035 when nothing can be done now). A receive of 0 means the peer closed.
int64_t socket_send(socket_handle socket, const void* data, size_t size, uint32_t* error);
int64_t socket_receive(socket_handle socket, void* data, size_t size, uint32_t* error);
void socket_shutdown(socket_handle socket);
void socket_close(socket_handle socket);
// The local address and port (host order) of a bound or connected socket.
uint32_t socket_local_name(socket_handle socket, uint32_t* ip, uint16_t* port);
// Binds to ip:port (ip 0 is every local address) and listens with the
// largest backlog the system allows. *step tells which call failed: 1 bind,
// 2 listen.
uint32_t socket_listen(socket_handle socket, uint32_t ip, uint16_t port, int* step);
// One waiting connection of a non-blocking listener, with the peer's address
// and port in host order; 10035 when none waits.
uint32_t socket_accept(socket_handle listener, socket_handle* accepted, uint32_t* ip, uint16_t* port);

// Lets a worker thread sleep until its socket has something to read (or
// can take bytes, when it has some to send), until another thread calls
// wake, or until the time is up.
class socket_waiter {
 public:
  socket_waiter();
  ~socket_waiter();
  socket_waiter(const socket_waiter&) = delete;
  socket_waiter& operator=(const socket_waiter&) = delete;
  void wake();
  // A socket of invalid_socket waits for wake or the time alone.
  void wait(socket_handle socket, bool want_write, uint32_t milliseconds);

 private:
  int event_ = -1;
};

}  // namespace platform
