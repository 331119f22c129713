// One folder of test certificates (made by the mail tests' servers on
// first use) for the whole test run, removed at its end.
#pragma once
#include <filesystem>
#include <string>

#include "Platform/process.h"

namespace comm_test {

inline const std::string& certificate_folder() {
  static const std::string folder =
      (std::filesystem::temp_directory_path() / ("cadrel-mail-certs-" + std::to_string(platform::current_process_id())))
          .string();
  static const struct remover {
    ~remover() {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    }
  } remove_at_exit;
  return folder;
}

}  // namespace comm_test
