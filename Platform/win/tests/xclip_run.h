// Runs xclip on the clipboard selection while this process answers the
// clipboard's requests, for the tests that hand data to another program or
// take it from one under a display.
#pragma once
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/file_handle.h"
#include "Platform/process.h"
#include "Platform/win/clipboard.h"

namespace xclip_run {

// What xclip printed with `arguments` after "-selection clipboard", through
// the scratch file `out_path`; it is served for ten seconds at the most.
inline std::string output(const std::vector<std::string>& arguments, const std::string& out_path) {
  HANDLE out = platform::file_create(out_path.c_str(), false, true);
  uint32_t id = 0;
  std::vector<std::string> argv{"xclip", "-selection", "clipboard"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  if (!platform::start_process("xclip", argv, out, &id)) return "(not started)";
  int exit_code = -1;
  for (int waited = 0; platform::wait_process(id, false, &exit_code) == 0 && waited < 10000; waited += 20)
    win::clipboard_serve(20);
  platform::file_close(out);
  std::stringstream text;
  text << std::ifstream(out_path, std::ios::binary).rdbuf();
  std::remove(out_path.c_str());
  return text.str();
}

}  // namespace xclip_run
