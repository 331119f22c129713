// Starts the tests' local HTTP server (http_test_server.py) on 127.0.0.1 at
// a free port, plain or behind TLS with a throw-away CA, and ends it again.
#pragma once
#include <string>

#include "FrameWork/Support/files/tests/local_test_server.h"

class local_http_server : public local_test_server {
 public:
  explicit local_http_server(bool tls) : local_test_server("http", tls ? "tls" : "plain") {
    std::vector<std::string> extra;
    if (tls) extra = {"--tls-folder", folder.string()};
    start("python3", "http_test_server.py", extra);
  }
  std::string ca_file() const { return (folder / "ca.pem").string(); }
  std::string folder_path() const { return folder.string(); }
};
