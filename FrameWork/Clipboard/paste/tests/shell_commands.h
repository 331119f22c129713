// Shell commands for the paste tests that check against other programs
// (xclip, ImageMagick): whether a tool is there, a quiet run, and what a run
// printed.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>

namespace paste_shell {

inline bool tool_present(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// The command's exit status as std::system gives it, its output dropped.
inline int quiet(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

// What the command printed on stdout and stderr.
inline std::string output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  return out;
}

}  // namespace paste_shell
