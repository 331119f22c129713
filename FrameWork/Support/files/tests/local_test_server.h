// The tests' local servers: a Python script started on 127.0.0.1 at a free
// port with a scratch folder of its own, ended again with the fixture. The
// script writes its port into the folder and exits when this process does.
#pragma once
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Platform/library.h"
#include "Platform/process.h"

class local_test_server {
 public:
  local_test_server(const local_test_server&) = delete;
  local_test_server& operator=(const local_test_server&) = delete;
  ~local_test_server() {
    if (id) {
      platform::end_process(id);
      int code = 0;
      platform::wait_process(id, true, &code);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  bool ready() const { return port != 0; }

  // The script sits in the tests' folder of the source tree: above the
  // program when the build folder lies in the tree, else in the tree this
  // header was compiled from.
  static std::string script_path(const char* script, const char* tests_folder = "FrameWork/Support/files/tests") {
    std::filesystem::path at = platform::program_folder();
    for (int i = 0; i < 8 && !at.empty(); ++i, at = at.parent_path()) {
      auto candidate = at / tests_folder / script;
      if (std::filesystem::exists(candidate)) return candidate.string();
      if (at == at.parent_path()) break;
    }
    std::string here = __FILE__;
    const std::string own = "FrameWork/Support/files/tests/local_test_server.h";
    std::filesystem::path tree =
        here.size() > own.size() && here.compare(here.size() - own.size(), own.size(), own) == 0
            ? std::filesystem::path(here.substr(0, here.size() - own.size()))
            : std::filesystem::path(here).parent_path().parent_path().parent_path().parent_path().parent_path();
    return (tree / tests_folder / script).string();
  }

  int port = 0;
  std::filesystem::path folder;

 protected:
  // A fresh scratch folder "cadrel-<name>-<pid>[-<variant>]" in the temporary folder.
  local_test_server(const std::string& name, const std::string& variant) {
    folder = std::filesystem::temp_directory_path() /
             ("cadrel-" + name + "-" + std::to_string(platform::current_process_id()) +
              (variant.empty() ? "" : "-" + variant));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }

  // Starts the script with its own arguments after the port file and parent.
  void start(const std::string& python, const char* script, const std::vector<std::string>& extra,
             const char* tests_folder = "FrameWork/Support/files/tests") {
    std::string port_file = (folder / "port").string();
    std::vector<std::string> arguments = {python, script_path(script, tests_folder), "--port-file", port_file, "--parent",
                                          std::to_string(platform::current_process_id())};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    if (!platform::start_process(python.c_str(), arguments, INVALID_HANDLE_VALUE, &id)) return;
    // Up to 90 s: on a loaded machine Python takes many seconds to import
    // its server modules, and a server that never starts fails its test anyway.
    for (int i = 0; i < 1800 && port == 0; ++i) {
      std::ifstream in(port_file);
      if (!(in >> port)) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }

 private:
  uint32_t id = 0;
};
