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

// A run with its result, what it printed and the first 40 lines of its
// error log, for the calls that the engine refuses.
struct script_run {
  std::string printed;
  int result = 0;
  std::string log;  // one line each
};

// Runs `source` under `run_name` (the name a group may look at) as the file
// `file_name`, with the name table `names` where one is given.
inline script_run run_keeping_errors(const std::string& source, const char* run_name = "CommandLine",
                                     const std::string& file_name = "/tmp/library_test.cx",
                                     script_name_table* names = nullptr) {
  script_run run;
  ::testing::internal::CaptureStdout();
  {
    script object;
    if (names != nullptr) object.use_name_table(names);
    xStringPool pool{"test source"};
    pool.append_string(source.c_str(), static_cast<int>(source.size()));
    sl_run_s request{};
    std::snprintf(request.run_name, sizeof request.run_name, "%s", run_name);
    request.file_name = file_name.c_str();
    request.source = &pool;
    object.run(&request);
    run.result = request.result;
    if (request.error_log != nullptr) {
      char line[1024];
      for (int i = 0; request.error_log->get_message(i, line, sizeof line) >= 0 && i < 40; ++i)
        run.log += std::string(line) + "\n";
    }
  }
  run.printed = ::testing::internal::GetCapturedStdout();
  return run;
}

}  // namespace script_testing
