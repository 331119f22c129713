// IPv4 stream sockets over the C library's socket calls.
#include "Platform/tcp_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "Platform/clock.h"
#include "Platform/win_error.h"

namespace platform {

namespace {

// Reads errno, so it must run directly after the failed call, before another call can change it.
uint32_t last_socket_error() { return win_error::winsock_from_errno(errno); }

sockaddr_in make_address(uint32_t ip, uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(ip);
  address.sin_port = htons(port);
  return address;
}

int as_fd(socket_handle socket) { return static_cast<int>(socket); }

}  // namespace

uint32_t socket_create(socket_handle* socket) {
  *socket = invalid_socket;
  // Close-on-exec is set as the socket is made, so no program started by another thread can
  // inherit it in between.
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return last_socket_error();
  *socket = fd;
  return 0;
}

uint32_t socket_connect(socket_handle socket, uint32_t ip, uint16_t port, uint32_t timeout_ms) {
  int fd = as_fd(socket);
  int flags = fcntl(fd, F_GETFL);
  if (flags < 0) return last_socket_error();
  // The connect runs non-blocking so that it can be bounded in time.
  if (!(flags & O_NONBLOCK) && fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) return last_socket_error();
  sockaddr_in address = make_address(ip, port);
  uint32_t error = 0;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    // EINPROGRESS is the normal answer of a non-blocking connect. Any other error is final.
    if (errno != EINPROGRESS) {
      error = last_socket_error();
    } else {
      // A fixed end time keeps interruptions from lengthening the wait: with 1000 ms allowed and a
      // signal after 400, the next poll gets 600.
      uint64_t deadline = tick_count_ms() + timeout_ms;
      // Stands unless poll reports an outcome, so leaving the loop at the deadline needs no
      // further assignment.
      error = win_error::wsa_timed_out;
      for (;;) {
        uint64_t now = tick_count_ms();
        if (now >= deadline) break;
        pollfd entry{fd, POLLOUT, 0};
        int ready = poll(&entry, 1, static_cast<int>(deadline - now));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) {
          error = last_socket_error();
          break;
        }
        // Nothing happened in time; the test at the top of the loop ends the wait.
        if (ready == 0) continue;
        int result = 0;
        socklen_t length = sizeof result;
        // A writable socket only means that the attempt is over. SO_ERROR tells whether it
        // succeeded, for example 0 or ECONNREFUSED.
        if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &result, &length) != 0) result = errno;
        error = result == 0 ? 0 : win_error::winsock_from_errno(result);
        break;
      }
    }
  }
  // Runs after success and failure alike. The result is already in error, so a changed errno does
  // no harm here.
  if (!(flags & O_NONBLOCK)) fcntl(fd, F_SETFL, flags);
  return error;
}

uint32_t socket_set_receive_buffer(socket_handle socket, int bytes) {
  if (setsockopt(as_fd(socket), SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes) != 0) return last_socket_error();
  return 0;
}

uint32_t socket_set_nonblocking(socket_handle socket) {
  // The present flags are read first, so that setting O_NONBLOCK keeps the others.
  int flags = fcntl(as_fd(socket), F_GETFL);
  if (flags < 0 || fcntl(as_fd(socket), F_SETFL, flags | O_NONBLOCK) < 0) return last_socket_error();
  return 0;
}

int64_t socket_send(socket_handle socket, const void* data, size_t size, uint32_t* error) {
  *error = 0;
  ssize_t sent;
  do {
    // With MSG_NOSIGNAL a closed connection gives an error instead of SIGPIPE, which would end the
    // process by default. The count may be less than size; the caller sends the rest.
    sent = ::send(as_fd(socket), data, size, MSG_NOSIGNAL);
  } while (sent < 0 && errno == EINTR);
  if (sent < 0) *error = last_socket_error();
  return sent;
}

int64_t socket_receive(socket_handle socket, void* data, size_t size, uint32_t* error) {
  *error = 0;
  ssize_t received;
  do {
    // Only an interrupted call is repeated. A non-blocking socket with nothing to read returns its
    // error to the caller at once.
    received = ::recv(as_fd(socket), data, size, 0);
  } while (received < 0 && errno == EINTR);
  if (received < 0) *error = last_socket_error();
  return received;
}

void socket_shutdown(socket_handle socket) {
  // Ends both directions but keeps the descriptor, which socket_close gives back.
  if (socket != invalid_socket) ::shutdown(as_fd(socket), SHUT_RDWR);
}

void socket_close(socket_handle socket) {
  if (socket != invalid_socket) ::close(as_fd(socket));
}

uint32_t socket_local_name(socket_handle socket, uint32_t* ip, uint16_t* port) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  if (getsockname(as_fd(socket), reinterpret_cast<sockaddr*>(&address), &length) != 0) return last_socket_error();
  *ip = ntohl(address.sin_addr.s_addr);
  *port = ntohs(address.sin_port);
  return 0;
}

uint32_t socket_listen(socket_handle socket, uint32_t ip, uint16_t port, int* step) {
  int fd = as_fd(socket);
  int on = 1;
  // A listener opened again soon after a close finds its port free.
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address = make_address(ip, port);
  *step = 1;
  // *step is set before each call, so an early return leaves the number of the call that failed.
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return last_socket_error();
  *step = 2;
  if (listen(fd, SOMAXCONN) != 0) return last_socket_error();
  *step = 0;
  return 0;
}

uint32_t socket_accept(socket_handle listener, socket_handle* accepted, uint32_t* ip, uint16_t* port) {
  *accepted = invalid_socket;
  sockaddr_in address{};
  socklen_t length = sizeof address;
  int fd;
  do {
    // On Linux the new socket does not take over the listener's non-blocking mode; a caller that
    // wants it calls socket_set_nonblocking.
    fd = accept4(as_fd(listener), reinterpret_cast<sockaddr*>(&address), &length, SOCK_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return last_socket_error();
  *accepted = fd;
  *ip = ntohl(address.sin_addr.s_addr);
  *port = ntohs(address.sin_port);
  return 0;
}

// The eventfd is a counter that poll sees as readable while it is above 0. If it cannot be made,
// event_ is negative, and wake and wait do without it.
socket_waiter::socket_waiter() { event_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK); }

socket_waiter::~socket_waiter() {
  if (event_ >= 0) ::close(event_);
}

void socket_waiter::wake() {
  if (event_ < 0) return;
  uint64_t one = 1;
  // Adds to the counter, so a wake that comes before the wait is not lost, and several wakes end
  // one wait together.
  ssize_t ignored = ::write(event_, &one, sizeof one);
  (void)ignored;
}

void socket_waiter::wait(socket_handle socket, bool want_write, uint32_t milliseconds) {
  pollfd entries[2];
  int count = 0;
  // The event takes the first place whenever it exists; the test of entries[0] after the poll
  // relies on this.
  if (event_ >= 0) entries[count++] = pollfd{event_, POLLIN, 0};
  if (socket != invalid_socket)
    entries[count++] = pollfd{as_fd(socket), static_cast<short>(POLLIN | (want_write ? POLLOUT : 0)), 0};
  if (count == 0) {
    usleep(milliseconds * 1000);
    return;
  }
  // The outcome is not reported: the caller tries its socket and its queue again, whatever ended
  // the sleep.
  poll(entries, count, static_cast<int>(milliseconds));
  if (event_ >= 0 && (entries[0].revents & POLLIN)) {
    uint64_t value;
    // Reading sets the counter back to 0. Without this, every later wait would return at once.
    ssize_t ignored = ::read(event_, &value, sizeof value);
    (void)ignored;
  }
}

}  // namespace platform
