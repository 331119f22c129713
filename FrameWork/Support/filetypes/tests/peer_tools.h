// Test helpers for checking against the real peer tools (python3 modules,
// zip, unzip, file, gzip): a scratch folder and a way to run a tool.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>

namespace peer {

// A private folder removed with everything in it at the end of the scope.
class scratch_folder {
 public:
  scratch_folder() {
    static std::random_device seed;
    for (int attempt = 0; attempt < 100 && path_.empty(); attempt++) {
      std::string name = (std::filesystem::temp_directory_path() / ("qvx_ft_" + std::to_string(seed()))).string();
      std::error_code error;
      if (std::filesystem::create_directory(name, error)) {
        std::filesystem::permissions(name, std::filesystem::perms::owner_all, error);
        path_ = name;
      }
    }
  }
  ~scratch_folder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline void write_file(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary);
  out << bytes;
}

inline std::string read_file(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

inline bool have(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a shell command line (arguments already quoted) with input on stdin;
// its stdout, or nothing when it fails.
inline std::optional<std::string> run(const std::string& command, const std::string& input = "") {
  scratch_folder folder;
  write_file(folder.file("in"), input);
  std::string line = command + " <'" + folder.file("in") + "' >'" + folder.file("out") + "' 2>/dev/null";
  if (std::system(line.c_str()) != 0) return std::nullopt;
  return read_file(folder.file("out"));
}

// Runs a shell command line; its standard output, and the exit status
// (as pclose gives it) in status when asked.
inline std::string output(const std::string& command, int* status = nullptr) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    if (status) *status = -1;
    return out;
  }
  char buffer[65536];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
  const int code = pclose(pipe);
  if (status) *status = code;
  return out;
}

// Runs a python3 program; nothing when python3 or a module it imports is
// missing, or it fails.
// The system's python3 first: the Debian packages of the peers install there.
inline std::optional<std::string> python(const std::string& program, const std::string& input = "") {
  std::string interpreter = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  if (!have(interpreter)) return std::nullopt;
  scratch_folder folder;
  write_file(folder.file("program.py"), program);
  return run(interpreter + " '" + folder.file("program.py") + "'", input);
}

}  // namespace peer
