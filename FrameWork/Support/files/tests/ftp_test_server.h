// Starts the FTP tests' local server (ftp_test_server.py, on pyftpdlib) on
// 127.0.0.1 at a free port over its own root folder, and ends it again.
#pragma once
#include <string>
#include <vector>

#include "FrameWork/Support/files/tests/local_test_server.h"

class local_ftp_server : public local_test_server {
 public:
  // mode: "unix", "dos" (Windows-style listings), "broken" (no FTP greeting) or "silent".
  // `read_only`: a folder under the root that the users may list and read
  // but not write (a refusal of the server's own, as the tests may run as
  // root, whom file modes do not stop); a test that empties the root makes
  // it again.
  explicit local_ftp_server(const std::string& mode, const std::string& read_only = "")
      : local_test_server("ftp", mode) {
    std::filesystem::create_directories(folder / "root");
    std::vector<std::string> arguments = {"--root", root(), "--mode", mode};
    if (!read_only.empty()) arguments.insert(arguments.end(), {"--read-only", read_only});
    // The system's Python, which has pyftpdlib from the distribution.
    start("/usr/bin/python3", "ftp_test_server.py", arguments);
  }
  // The server's "/" on the local disk.
  std::string root() const { return (folder / "root").string(); }
  std::string scratch() const { return folder.string(); }
};
