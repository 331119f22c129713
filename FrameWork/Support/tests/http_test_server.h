// Starts the tests' local HTTP server (http_test_server.py) on 127.0.0.1 at
// a free port, plain or behind TLS with a throw-away CA, and ends it again.
#pragma once
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "Platform/library.h"
#include "Platform/process.h"

class local_http_server {
 public:
  explicit local_http_server(bool tls) {
    folder = std::filesystem::temp_directory_path() /
             ("cadrel-http-" + std::to_string(platform::current_process_id()) + (tls ? "-tls" : "-plain"));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::string port_file = (folder / "port").string();
    std::vector<std::string> arguments = {"python3", script_path(), "--port-file", port_file, "--parent",
                                          std::to_string(platform::current_process_id())};
    if (tls) {
      arguments.push_back("--tls-folder");
      arguments.push_back(folder.string());
    }
    if (!platform::start_process("python3", arguments, INVALID_HANDLE_VALUE, &id)) return;
    for (int i = 0; i < 300 && port == 0; ++i) {
      std::ifstream in(port_file);
      if (!(in >> port)) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  ~local_http_server() {
    if (id) {
      platform::end_process(id);
      int code = 0;
      platform::wait_process(id, true, &code);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  bool ready() const { return port != 0; }
  std::string ca_file() const { return (folder / "ca.pem").string(); }
  std::string folder_path() const { return folder.string(); }

  // The script sits beside this header in the source tree, which holds the build folder.
  static std::string script_path() {
    std::filesystem::path at = platform::program_folder();
    for (int i = 0; i < 8 && !at.empty(); ++i, at = at.parent_path()) {
      auto candidate = at / "FrameWork/Support/tests/http_test_server.py";
      if (std::filesystem::exists(candidate)) return candidate.string();
      if (at == at.parent_path()) break;
    }
    return (std::filesystem::path(__FILE__).parent_path() / "http_test_server.py").string();
  }

  int port = 0;

 private:
  std::filesystem::path folder;
  uint32_t id = 0;
};
