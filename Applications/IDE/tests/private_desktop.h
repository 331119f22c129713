// The desktop folders a windowed IDE test runs in: a scratch folder with its
// own configuration, data and runtime folders, named in the XDG variables,
// on the offscreen platform, so that no test reads or writes the user's.
#pragma once
#include <cstdlib>
#include <filesystem>

#include "tests/support/scratch_folder.h"

namespace ide_testing {

inline std::filesystem::path private_desktop(const char* prefix) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const std::filesystem::path folder = test_support::scratch_folder(prefix);
  for (const char* name : {"config", "data", "run"}) std::filesystem::create_directories(folder / name);
  std::filesystem::permissions(folder / "run", std::filesystem::perms::owner_all);
  setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (folder / "run").c_str(), 1);
  return folder;
}

}  // namespace ide_testing
