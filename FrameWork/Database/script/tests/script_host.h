// A small script host for the library's tests: the library's start-up runs
// once, then each script text runs on the engine and its printed output is
// what the test compares.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Database/script/database.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/script.h"

namespace database_testing {

inline void start_library() {
  static const int started = database::set_app_data(support::app());
  ASSERT_EQ(started, 0);
}

// Runs a whole script (its main included) and gives what it printed.
inline std::string run_script(const std::string& source) {
  start_library();
  testing::internal::CaptureStdout();
  {
    script object;
    xStringPool pool{"test source"};
    pool.append_string(source.c_str(), static_cast<int>(source.size()));
    sl_run_s request{};
    std::strcpy(request.run_name, "CommandLine");
    request.file_name = "/tmp/database_test.cx";
    request.source = &pool;
    object.run(&request);
    if (request.result != 0) std::fprintf(stderr, "script result %08X\n", static_cast<unsigned>(request.result));
    if (request.result != 0 && request.error_log != nullptr) {
      char line[1024];
      for (int i = 0; request.error_log->get_message(i, line, sizeof line) >= 0 && i < 20; ++i)
        std::fprintf(stderr, "  %s\n", line);
    }
  }
  return testing::internal::GetCapturedStdout();
}

}  // namespace database_testing
