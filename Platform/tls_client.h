// TLS over a connected, non-blocking TCP socket through OpenSSL (opened on
// first use): the client side only, with the server's certificate always
// verified against the system's store and an optional extra CA file, and
// its name checked against the host the caller meant.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "Platform/tcp_socket.h"

namespace platform {

class tls_client {
 public:
  // Null, with the reason in *failure, when the library or the settings
  // cannot be had. The socket stays the caller's.
  static std::unique_ptr<tls_client> create(socket_handle socket, const char* host, const char* ca_file,
                                            std::string* failure);
  ~tls_client();
  tls_client(const tls_client&) = delete;
  tls_client& operator=(const tls_client&) = delete;

  // One step of the handshake: 1 done, 0 waiting for the peer, -1 failed
  // (the reason in failure()).
  int handshake();
  // As socket_send and socket_receive, 10035 when nothing can be done now.
  int64_t send(const void* data, size_t size, uint32_t* error);
  int64_t receive(void* data, size_t size, uint32_t* error);
  // Bytes already decrypted and waiting, which the socket does not show.
  bool has_pending() const;
  // Says goodbye to the peer without waiting for its answer.
  void close_notify();
  const std::string& failure() const { return failure_; }

 private:
  tls_client() = default;
  struct session;
  session* session_ = nullptr;
  std::string failure_;
};

}  // namespace platform
