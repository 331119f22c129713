// Linked into every unit-test program: before anything reads them, the
// process gets settings, data, runtime and temporary folders of its own
// (the program starts anew once they are named, so that its libraries see
// them too).
// CTest runs each test as a process of its own, many at once; a settings
// file, log, trash or socket shared between them lets one test's writes
// reach another test's reads (and the user's own settings).
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// Set in the environment of the programs a test process starts (its own
// copies, helpers, CadrelBasic), which share their parent's folders.
constexpr const char* TEST_PROCESS_FOLDER_VARIABLE = "CADREL_TEST_PROCESS_FOLDER";
// Short: socket names made in these folders must fit 107 bytes.
constexpr const char* TEST_PROCESS_FOLDER_PREFIX = "ct";

// Kept where no destructor reaches it: exit handlers run after the
// program's static strings are gone.
char test_process_folder_name[4096];
pid_t test_process_folder_owner = 0;

// A child forked without a new program runs its parent's exit handlers:
// only the process that made the folder removes it.
void remove_test_process_folder() {
  if (::getpid() != test_process_folder_owner) return;
  std::error_code ignored;
  std::filesystem::remove_all(test_process_folder_name, ignored);
}

bool test_process_is_running(long pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

// The folders of test processes that ended without their exit handlers (a
// time-out's kill, a crash) go when the next test process starts.
void sweep_left_test_process_folders(const std::filesystem::path& root) {
  std::error_code ec;
  const std::string prefix = TEST_PROCESS_FOLDER_PREFIX;
  for (auto it = std::filesystem::directory_iterator(root, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0 || name.size() == prefix.size()) continue;
    char* end = nullptr;
    const long pid = std::strtol(name.c_str() + prefix.size(), &end, 10);
    if (*end != 0 || test_process_is_running(pid)) continue;
    std::error_code ignored;
    if (!std::filesystem::is_directory(it->path() / "config", ignored) ||
        !std::filesystem::is_directory(it->path() / "t", ignored))
      continue;  // not one of ours
    std::filesystem::remove_all(it->path(), ignored);
  }
}

// The folder named in the environment when it is this process's own: the
// program started anew in it by the step below.
bool test_process_owns(const char* folder) {
  return std::filesystem::path(folder).filename().string() ==
         TEST_PROCESS_FOLDER_PREFIX + std::to_string(::getpid());
}

void remove_test_process_folder_at_exit(const std::string& folder) {
  std::snprintf(test_process_folder_name, sizeof test_process_folder_name, "%s", folder.c_str());
  test_process_folder_owner = ::getpid();
  std::atexit(remove_test_process_folder);
}

// Runs before the program's own static objects. The libraries it loads
// have started by then, and some keep what they found in the environment
// (the temporary folder in the application's record): once the folders are
// made and named, the program starts anew in place, with the same number.
__attribute__((constructor(101))) void give_test_process_folders(int, char** argv, char**) {
  if (const char* inherited = std::getenv(TEST_PROCESS_FOLDER_VARIABLE)) {
    if (test_process_owns(inherited)) remove_test_process_folder_at_exit(inherited);
    return;  // else a program a test process started, which shares its folders
  }
  const char* temporary = std::getenv("TMPDIR");
  const std::filesystem::path root = temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp";
  sweep_left_test_process_folders(root);
  const std::filesystem::path folder = root / (TEST_PROCESS_FOLDER_PREFIX + std::to_string(::getpid()));
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);  // a folder of an earlier process with this number
  for (const char* part : {"config", "data", "run", "t"})
    if (std::filesystem::create_directories(folder / part, ec); ec) break;
  if (ec) {
    std::fprintf(stderr, "cannot make the test process's folder %s: %s\n", folder.c_str(), ec.message().c_str());
    return;
  }
  // The runtime folder is the user's alone, as the XDG rules ask.
  std::filesystem::permissions(folder / "run", std::filesystem::perms::owner_all, ec);
  ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", (folder / "run").c_str(), 1);
  ::setenv("TMPDIR", (folder / "t").c_str(), 1);
  ::setenv(TEST_PROCESS_FOLDER_VARIABLE, folder.c_str(), 1);
  if (argv != nullptr && argv[0] != nullptr) ::execv("/proc/self/exe", argv);
  // Not started anew: this process goes on with what its libraries found.
  std::fprintf(stderr, "cannot start the test program anew in its own folders: %s\n", std::strerror(errno));
  remove_test_process_folder_at_exit(folder.string());
}

}  // namespace
