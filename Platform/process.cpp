// Process listing from /proc, ending processes with kill, and running
// programs with posix_spawn from an argument vector; no shell ever sees the
// words.
#include "Platform/process.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Platform/module_path.h"
#include "Platform/file_handle.h"
#include "Platform/win_error.h"

extern char** environ;

namespace platform {

namespace {

std::string base_name(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file name of a process's executable: from its exe link when we may
// read it, else from its first argument, else from its short command name.
std::string process_name(const std::string& folder) {
  char target[4096];
  ssize_t n = readlink((folder + "/exe").c_str(), target, sizeof target - 1);
  if (n > 0) {
    target[n] = 0;
    std::string name = base_name(target);
    const char deleted[] = " (deleted)";
    if (name.size() > sizeof deleted - 1 && name.compare(name.size() - (sizeof deleted - 1), std::string::npos, deleted) == 0)
      name.resize(name.size() - (sizeof deleted - 1));
    return name;
  }
  std::string text;
  if (FILE* f = std::fopen((folder + "/cmdline").c_str(), "rb")) {
    int c;
    while ((c = std::fgetc(f)) != EOF && c != 0 && text.size() < 4095) text += static_cast<char>(c);
    std::fclose(f);
  }
  if (!text.empty()) return base_name(text);
  if (FILE* f = std::fopen((folder + "/comm").c_str(), "rb")) {
    char comm[64] = {};
    if (std::fgets(comm, sizeof comm, f)) text = comm;
    std::fclose(f);
    while (!text.empty() && text.back() == '\n') text.pop_back();
  }
  return text;
}

}  // namespace

bool list_processes(std::vector<process_entry>* list) {
  DIR* folder = opendir("/proc");
  if (!folder) {
    win_error::set_last_from_errno();
    return false;
  }
  list->clear();
  while (dirent* entry = readdir(folder)) {
    char* end = nullptr;
    unsigned long id = std::strtoul(entry->d_name, &end, 10);
    if (entry->d_name[0] < '0' || entry->d_name[0] > '9' || *end || id > 0xFFFFFFFFul) continue;
    std::string name = process_name(std::string("/proc/") + entry->d_name);
    // A process that ended while we looked has no name left.
    if (!name.empty()) list->push_back({static_cast<uint32_t>(id), name});
  }
  closedir(folder);
  return true;
}

int process_exists(uint32_t id) {
  // Ids past the kernel's range name no process (and a negative pid_t would
  // name a process group).
  if (id == 0 || id > 0x7FFFFFFFu) return 0;
  if (kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM) return 1;
  if (errno == ESRCH) return 0;
  win_error::set_last_from_errno();
  return -1;
}

bool end_process(uint32_t id) {
  if (id == 0 || id > 0x7FFFFFFFu) {
    win_error::set_last(win_error::invalid_parameter);
    return false;
  }
  if (kill(static_cast<pid_t>(id), SIGKILL) != 0) {
    win_error::set_last_from_errno();
    return false;
  }
  return true;
}

uint32_t current_process_id() { return static_cast<uint32_t>(getpid()); }

bool start_process(const char* program, const std::vector<std::string>& arguments, HANDLE output, uint32_t* id) {
  if (!program || !*program) {
    win_error::set_last(win_error::file_not_found);
    return false;
  }
  std::vector<char*> argv;
  for (const std::string& word : arguments) argv.push_back(const_cast<char*>(word.c_str()));
  if (argv.empty()) argv.push_back(const_cast<char*>(program));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  int out = descriptor_of(output);
  if (out >= 0)
    posix_spawn_file_actions_adddup2(&actions, out, 1);
  else
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

  pid_t child = 0;
  int error = std::strchr(program, '/') ? posix_spawn(&child, program, &actions, nullptr, argv.data(), environ)
                                        : posix_spawnp(&child, program, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    win_error::set_last(win_error::from_errno(error));
    return false;
  }
  if (id) *id = static_cast<uint32_t>(child);
  return true;
}

int wait_process(uint32_t id, bool block, int* exit_code) {
  int status = 0;
  pid_t done;
  do done = waitpid(static_cast<pid_t>(id), &status, block ? 0 : WNOHANG);
  while (done < 0 && errno == EINTR);
  if (done < 0) {
    win_error::set_last_from_errno();
    return -1;
  }
  if (done == 0) return 0;
  if (exit_code) *exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return 1;
}

void sleep_milliseconds(uint32_t milliseconds) {
  timespec pause{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
  while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

HANDLE create_temporary_file(const char* prefix, const char* extension, std::string* name) {
  static std::atomic<unsigned> counter{0};
  std::string folder = temp_folder();
  if (folder.empty()) {
    win_error::set_last(win_error::access_denied);
    return INVALID_HANDLE_VALUE;
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    char file[128];
    std::snprintf(file, sizeof file, "%.40s-%ld-%u.%.16s", prefix ? prefix : "tmp", static_cast<long>(getpid()),
                  counter++, extension ? extension : "tmp");
    std::string path = folder + file;
    int fd;
    do fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    while (fd < 0 && errno == EINTR);
    if (fd >= 0) {
      if (name) *name = path;
      return reinterpret_cast<HANDLE>(static_cast<intptr_t>(fd));
    }
    if (errno != EEXIST) break;
  }
  win_error::set_last_from_errno();
  return INVALID_HANDLE_VALUE;
}

}  // namespace platform
