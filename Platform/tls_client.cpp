// The TLS client over OpenSSL's calls, which network_libraries.cpp forwards
// to the library opened on first use.
#include "Platform/tls_client.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <signal.h>
#include <time.h>

#include "Platform/win_error.h"

namespace platform {

// Runs the client side of TLS on a socket that the caller has connected and goes on owning.
// create() settles every option before the handshake; the caller then repeats handshake() until it
// returns 1, moves data with send() and receive(), and may call close_notify() before destroying
// the client. All of them work on the two OpenSSL handles held here. When OpenSSL needs the socket
// to be ready first, handshake() returns 0 and the transfers report would-block, and the caller
// tries again later.
struct tls_client::session {
  SSL_CTX* context = nullptr;
  SSL* ssl = nullptr;
};

namespace {

// Reports the oldest error in this thread's OpenSSL queue and drops the rest, because leftovers
// could mislead a later SSL_get_error. With an empty queue the message is just the given text.
std::string library_error(const char* what) {
  char text[256] = {};
  unsigned long code = ERR_get_error();
  if (code) ERR_error_string_n(code, text, sizeof text);
  std::string message = what;
  if (text[0]) message += std::string(": ") + text;
  ERR_clear_error();
  return message;
}

// OpenSSL writes to the socket with write(), which raises SIGPIPE when the
// peer has gone; the signal is held back for the call on this thread and a
// pending one taken away, so a lost peer is an error, not the end of the
// process.
class sigpipe_guard {
 public:
  sigpipe_guard() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    // Noted before blocking: a SIGPIPE already pending came from elsewhere, and the destructor
    // must leave it for its owner.
    was_pending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
  }
  ~sigpipe_guard() {
    if (!was_pending_) {
      sigset_t pending;
      sigpending(&pending);
      if (sigismember(&pending, SIGPIPE) == 1) {
        // A zero timeout makes sigtimedwait take the pending signal without ever sleeping.
        timespec none{0, 0};
        sigtimedwait(&pipe_, nullptr, &none);
      }
    }
    // Must come after the signal is taken, or unblocking would deliver it. Restoring the saved
    // mask keeps SIGPIPE blocked for a caller that had it blocked.
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  sigpipe_guard(const sigpipe_guard&) = delete;
  sigpipe_guard& operator=(const sigpipe_guard&) = delete;

 private:
  sigset_t pipe_;
  sigset_t old_;
  bool was_pending_ = false;
};

bool is_address(const char* host) {
  in_addr address{};
  return inet_pton(AF_INET, host, &address) == 1;
}

}  // namespace

std::unique_ptr<tls_client> tls_client::create(socket_handle socket, const char* host, const char* ca_file,
                                               std::string* failure) {
  std::unique_ptr<tls_client> client(new tls_client);
  // Attached to the client at once, so each early return below frees whatever was built so far
  // through the destructor.
  client->session_ = new session;
  session& s = *client->session_;
  const SSL_METHOD* method = TLS_client_method();
  if (method == nullptr) {
    *failure = "The TLS library could not be loaded.";
    return nullptr;
  }
  s.context = SSL_CTX_new(method);
  if (s.context == nullptr) {
    *failure = library_error("TLS set-up failed");
    return nullptr;
  }
  SSL_CTX_set_min_proto_version(s.context, TLS1_2_VERSION);
  // With this mode a client handshake fails when the certificate chain does not verify; no
  // callback is given that could overrule the result.
  SSL_CTX_set_verify(s.context, SSL_VERIFY_PEER, nullptr);
  SSL_CTX_set_default_verify_paths(s.context);
  // Adds to the default store set above and does not replace it.
  if (ca_file && *ca_file && SSL_CTX_load_verify_locations(s.context, ca_file, nullptr) != 1) {
    *failure = library_error("The CA file could not be read");
    return nullptr;
  }
  // The connection takes its settings from the context when it is created, so the context has to
  // be complete by now.
  s.ssl = SSL_new(s.context);
  if (s.ssl == nullptr || SSL_set_fd(s.ssl, static_cast<int>(socket)) != 1) {
    *failure = library_error("TLS set-up failed");
    return nullptr;
  }
  // Partial writes let the caller keep only the unsent rest of a block.
  SSL_set_mode(s.ssl, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
  if (host && *host) {
    // Server name indication carries DNS names only, so a dotted IPv4 host is left out of it.
    if (!is_address(host)) SSL_set_tlsext_host_name(s.ssl, host);
    // Names and addresses alike must match the certificate.
    if (SSL_set1_host(s.ssl, host) != 1) {
      *failure = library_error("TLS set-up failed");
      return nullptr;
    }
  }
  return client;
}

// Also runs for a half-built client, hence the null tests. SSL_set_fd does not hand over the
// descriptor, so the socket stays open.
tls_client::~tls_client() {
  if (session_ == nullptr) return;
  if (session_->ssl) SSL_free(session_->ssl);
  if (session_->context) SSL_CTX_free(session_->context);
  delete session_;
}

int tls_client::handshake() {
  sigpipe_guard guard;
  int result = SSL_connect(session_->ssl);
  if (result == 1) return 1;
  int reason = SSL_get_error(session_->ssl, result);
  if (reason == SSL_ERROR_WANT_READ || reason == SSL_ERROR_WANT_WRITE) return 0;
  // Asked first because a refused certificate gives a clearer reason than the general handshake
  // error.
  long verify = SSL_get_verify_result(session_->ssl);
  if (verify != X509_V_OK)
    failure_ = std::string("The server's certificate was refused: ") + X509_verify_cert_error_string(verify);
  else
    failure_ = library_error("The TLS handshake failed");
  return -1;
}

// May send less than size; the caller goes on from the returned count. After would-block the same
// bytes must be offered again, though the buffer may have moved.
int64_t tls_client::send(const void* data, size_t size, uint32_t* error) {
  *error = 0;
  if (size == 0) return 0;
  // SSL_write takes an int, so a 3 GiB block goes out at most 1 GiB per call.
  int chunk = size > (1u << 30) ? (1 << 30) : static_cast<int>(size);
  sigpipe_guard guard;
  int result = SSL_write(session_->ssl, data, chunk);
  if (result > 0) return result;
  int reason = SSL_get_error(session_->ssl, result);
  *error = reason == SSL_ERROR_WANT_READ || reason == SSL_ERROR_WANT_WRITE ? win_error::wsa_would_block
                                                                            : win_error::wsa_connection_reset;
  ERR_clear_error();
  return -1;
}

int64_t tls_client::receive(void* data, size_t size, uint32_t* error) {
  *error = 0;
  int chunk = size > (1u << 30) ? (1 << 30) : static_cast<int>(size);
  sigpipe_guard guard;
  int result = SSL_read(session_->ssl, data, chunk);
  if (result > 0) return result;
  int reason = SSL_get_error(session_->ssl, result);
  // Cleared only after SSL_get_error, which itself looks at the queue.
  ERR_clear_error();
  if (reason == SSL_ERROR_ZERO_RETURN) return 0;
  if (reason == SSL_ERROR_WANT_READ || reason == SSL_ERROR_WANT_WRITE) {
    *error = win_error::wsa_would_block;
    return -1;
  }
  // A peer that just closes the socket without saying goodbye.
  if (reason == SSL_ERROR_SYSCALL) return 0;
  *error = win_error::wsa_connection_reset;
  return -1;
}

// If a 16 KB record is read into a 4 KB buffer, 12 KB wait here while poll on the socket may show
// nothing, so ask this before sleeping.
bool tls_client::has_pending() const { return SSL_pending(session_->ssl) > 0; }

void tls_client::close_notify() {
  sigpipe_guard guard;
  SSL_shutdown(session_->ssl);
  ERR_clear_error();
}

}  // namespace platform
