// What the collaboration benchmarks share: a scratch application-data
// folder of the run (under TMPDIR, named for the process) holding the
// program's "Quorvane" folder, and an application record of the program
// "Bench" that the library keeps while the object lives. Both go at its end.
#pragma once
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "FrameWork/Collaboration/core/collab_app.h"
#include "FrameWork/Support/core/app_record.h"
#include "Platform/process.h"

namespace collab_bench {

struct scratch_record {
  explicit scratch_record(const char* purpose) {
    const char* base = std::getenv("TMPDIR");
    path = std::string(base != nullptr ? base : "/tmp") + "/" + purpose + "-" +
           std::to_string(platform::current_process_id());
    std::filesystem::create_directories(path + "/Quorvane");
    setenv("XDG_CONFIG_HOME", path.c_str(), 1);
    record = std::make_unique<dll_control_s>();
    std::memset(record.get(), 0, sizeof *record);
    record->cs_size = APP_RECORD_SIZE;
    std::strcpy(record->app_name, "Bench");
    collab_app::keep_record(record.get());
  }
  ~scratch_record() {
    collab_app::keep_record(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  scratch_record(const scratch_record&) = delete;
  scratch_record& operator=(const scratch_record&) = delete;

  std::string path;
  std::unique_ptr<dll_control_s> record;
};

}  // namespace collab_bench
