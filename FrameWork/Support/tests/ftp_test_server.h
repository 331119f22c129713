// Starts the FTP tests' local server (ftp_test_server.py, on pyftpdlib) on
// 127.0.0.1 at a free port over its own root folder, and ends it again.
#pragma once
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "Platform/library.h"
#include "Platform/process.h"

class local_ftp_server {
 public:
  // mode: "unix", "dos" (Windows-style listings), "broken" (no FTP greeting) or "silent".
  explicit local_ftp_server(const std::string& mode) {
    folder = std::filesystem::temp_directory_path() /
             ("cadrel-ftp-" + std::to_string(platform::current_process_id()) + "-" + mode);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "root");
    std::string port_file = (folder / "port").string();
    std::vector<std::string> arguments = {"/usr/bin/python3", script_path(), "--port-file", port_file,
                                          "--parent", std::to_string(platform::current_process_id()),
                                          "--root", root(), "--mode", mode};
    if (!platform::start_process("/usr/bin/python3", arguments, INVALID_HANDLE_VALUE, &id)) return;
    for (int i = 0; i < 300 && port == 0; ++i) {
      std::ifstream in(port_file);
      if (!(in >> port)) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  ~local_ftp_server() {
    if (id) {
      platform::end_process(id);
      int code = 0;
      platform::wait_process(id, true, &code);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  bool ready() const { return port != 0; }
  // The server's "/" on the local disk.
  std::string root() const { return (folder / "root").string(); }
  std::string scratch() const { return folder.string(); }

  static std::string script_path() {
    std::filesystem::path at = platform::program_folder();
    for (int i = 0; i < 8 && !at.empty(); ++i, at = at.parent_path()) {
      auto candidate = at / "FrameWork/Support/tests/ftp_test_server.py";
      if (std::filesystem::exists(candidate)) return candidate.string();
      if (at == at.parent_path()) break;
    }
    return (std::filesystem::path(__FILE__).parent_path() / "ftp_test_server.py").string();
  }

  int port = 0;

 private:
  std::filesystem::path folder;
  uint32_t id = 0;
};
