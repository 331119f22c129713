// libcurl behind the FTP client: one connection to one server, reused by
// every command, listing and transfer that the client runs on it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// WinINet error numbers of FTP sessions besides those of http_transport.h.
enum : uint32_t {
  inet_ftp_timeout = 12002,
  inet_ftp_internal_error = 12004,
  inet_ftp_name_not_resolved = 12007,
  inet_extended_error = 12003,  // the server refused; its reply is the extended text
  inet_incorrect_password = 12014,
  inet_ftp_cannot_connect = 12029,
  inet_ftp_connection_aborted = 12030,
  inet_ftp_invalid_response = 12152,
};

struct ftp_server {
  std::string host;
  int port = 21;
  std::string user, password;  // empty user: anonymous
  bool passive = true;
};

class ftp_transport {
 public:
  ftp_transport();
  ~ftp_transport();
  ftp_transport(const ftp_transport&) = delete;
  ftp_transport& operator=(const ftp_transport&) = delete;

  // Connects and logs in; 0 or a WinINet error.
  uint32_t open(const ftp_server& server);
  void close();
  bool is_open() const;

  // The raw LIST reply for a folder path ("/a/b/").
  uint32_t list(const std::string& folder, std::string* text);
  // Runs server commands in order ("MKD /a", "RNFR x" + "RNTO y").
  uint32_t commands(const std::vector<std::string>& lines);
  // Binary transfers. A download replaces the local file only once it is complete.
  uint32_t get(const std::string& remote, const std::string& local);
  uint32_t put(const std::string& local, const std::string& remote);

  // The server's last reply line.
  const std::string& last_reply() const;

  struct state;

 private:
  std::unique_ptr<state> s;
};

// Time-out of every FTP wait (connecting, a reply, a stalled transfer); 0: 60 s.
void ftp_session_set_timeout(uint32_t ms);

}  // namespace platform
