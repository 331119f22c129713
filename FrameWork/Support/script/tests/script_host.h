// A small script host for the tests of libraries that add script groups:
// each script text runs on the engine and its printed output is what the
// test compares. The library's own start-up runs before the first script.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/script.h"

namespace script_testing {

// Runs a whole script (its main included) and gives what it printed; a
// script that fails to run shows its result and log on stderr.
inline std::string run_script(const std::string& source) {
  ::testing::internal::CaptureStdout();
  {
    script object;
    xStringPool pool{"test source"};
    pool.append_string(source.c_str(), static_cast<int>(source.size()));
    sl_run_s request{};
    std::strcpy(request.run_name, "CommandLine");
    request.file_name = "/tmp/library_test.cx";
    request.source = &pool;
    object.run(&request);
    if (request.result != 0) std::fprintf(stderr, "script result %08X\n", static_cast<unsigned>(request.result));
    if (request.result != 0 && request.error_log != nullptr) {
      char line[1024];
      for (int i = 0; request.error_log->get_message(i, line, sizeof line) >= 0 && i < 20; ++i)
        std::fprintf(stderr, "  %s\n", line);
    }
  }
  return ::testing::internal::GetCapturedStdout();
}

}  // namespace script_testing
