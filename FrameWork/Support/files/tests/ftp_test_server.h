// Starts the FTP tests' local server (ftp_test_server.py, on pyftpdlib) on
// 127.0.0.1 at a free port over its own root folder, and ends it again.
#pragma once
#include <string>

#include "FrameWork/Support/files/tests/local_test_server.h"

class local_ftp_server : public local_test_server {
 public:
  // mode: "unix", "dos" (Windows-style listings), "broken" (no FTP greeting) or "silent".
  explicit local_ftp_server(const std::string& mode) : local_test_server("ftp", mode) {
    std::filesystem::create_directories(folder / "root");
    // The system's Python, which has pyftpdlib from the distribution.
    start("/usr/bin/python3", "ftp_test_server.py", {"--root", root(), "--mode", mode});
  }
  // The server's "/" on the local disk.
  std::string root() const { return (folder / "root").string(); }
  std::string scratch() const { return folder.string(); }
};
