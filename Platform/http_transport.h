// One HTTP request over libcurl's multi interface, driven step by step by
// its caller: start, stream a body, wait for the headers, read the body.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The WinINet error numbers that transfers report (the detail codes the
// HTTP client puts into its results).
enum : uint32_t {
  file_too_large = 223,  // Windows' ERROR_FILE_TOO_LARGE: a body past its bound
  inet_timeout = 12002,
  inet_internal_error = 12004,
  inet_invalid_url = 12005,
  inet_name_not_resolved = 12007,
  inet_operation_cancelled = 12017,
  inet_cannot_connect = 12029,
  inet_connection_aborted = 12030,
  inet_connection_reset = 12031,
  inet_cert_cn_invalid = 12038,
  inet_invalid_ca = 12045,
  inet_invalid_server_response = 12152,
  inet_secure_failure = 12175,
};

// Notification numbers handed to the status callback (WinINet's values).
enum : int {
  http_note_connecting = 20,
  http_note_sending = 30,
  http_note_sent = 31,
  http_note_receiving = 40,
  http_note_received = 41,
  http_note_complete = 100,
  http_note_redirect = 110,
};
typedef void (*http_notify)(void* context, int note, const char* text, uint32_t value);

struct http_request_options {
  std::string method = "GET";  // upper case; "HEAD" reads no body
  std::string url;
  std::vector<std::string> headers;  // whole "Name: value" lines
  std::string user, password;        // sent as basic credentials when a user is set
  std::string referrer;
  int64_t body_length = -1;  // -1: no body; otherwise the announced length
  bool no_cookies = false;
  bool no_cache = false;
  // A body streamed from a file cannot be sent again: an upload reports
  // the server's redirect instead of following it.
  bool follow_redirects = true;
  uint32_t receive_timeout_ms = 0;  // 0: the session's default
  uint32_t send_timeout_ms = 0;
  // Bounds of a download (0 or -1: none): the whole transfer's time, a
  // speed below which it fails after low_speed_seconds, and the body's size
  // (a larger reply fails with file_too_large, announced or not).
  uint32_t total_timeout_ms = 0;
  uint32_t low_speed_bytes = 0;
  uint32_t low_speed_seconds = 0;
  int64_t max_body_bytes = -1;
  http_notify notify = nullptr;
  void* context = nullptr;
};

class http_transport {
 public:
  http_transport();
  ~http_transport();
  http_transport(const http_transport&) = delete;
  http_transport& operator=(const http_transport&) = delete;

  // Begins the request; 0 or a WinINet error. Without a body the headers
  // are awaited before it returns.
  uint32_t start(const http_request_options& options);
  // Sends body bytes (all of them, or an error).
  uint32_t write_body(const void* data, size_t size);
  // Ends the body and waits for the reply's headers.
  uint32_t finish_body();
  // Drops the transfer at once: the connection is closed, no body is completed.
  void abort();

  int status() const;
  // The index-th value of a reply header (case ignored); false when absent.
  bool header(const char* name, int index, std::string* value) const;
  // Up to size body bytes into buffer; *done 0 at the end. 0 or an error.
  uint32_t read(void* buffer, size_t size, size_t* done);
  bool active() const;

  struct state;

 private:
  std::unique_ptr<state> s;
};

// ---- The process-wide session: agent, cookie store, trust ----
void http_session_set_agent(const char* agent);
// An extra CA bundle trusted besides the system's (empty: none).
void http_session_set_extra_ca(const char* path);
std::string http_session_extra_ca();
void http_session_set_default_timeout(uint32_t ms);

struct http_cookie {
  std::string name, value, domain, path;
  bool secure = false, http_only = false, host_only = false;
  int64_t expires = 0;  // Unix seconds; 0 for a session cookie
};
// The stored cookies that a request to url would carry.
std::vector<http_cookie> http_cookies_for(const char* url);
// Forgets the cookies that end with the browser session.
void http_end_session();
// Forgets every stored cookie (in the store's file too).
void http_clear_cookies();
// The file that keeps the cookies with an expiry between processes:
// $XDG_DATA_HOME/Quorvane/cookies.txt unless another was chosen.
std::string http_cookie_file();
// Keeps the store in another file (null or empty: the usual one): the
// cookies in memory are dropped and the lasting ones of that file read.
void http_use_cookie_file(const char* path);

}  // namespace platform
