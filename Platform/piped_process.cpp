// Programs whose standard output and error the caller reads through a pipe.
#include "Platform/piped_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#include "Platform/win_error.h"

extern char** environ;

namespace platform {

bool start_piped_process(const char* program, const std::vector<std::string>& arguments, const char* folder,
                         piped_process* started) {
  if (program == nullptr || *program == 0 || started == nullptr) {
    win_error::set_last(win_error::file_not_found);
    return false;
  }
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    win_error::set_last_from_errno();
    return false;
  }
  std::vector<char*> argv;
  for (const std::string& word : arguments) argv.push_back(const_cast<char*>(word.c_str()));
  if (argv.empty()) argv.push_back(const_cast<char*>(program));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
  posix_spawn_file_actions_adddup2(&actions, ends[1], 2);
  if (folder != nullptr && *folder != 0) posix_spawn_file_actions_addchdir_np(&actions, folder);
  pid_t child = 0;
  const int error = std::strchr(program, '/') ? posix_spawn(&child, program, &actions, nullptr, argv.data(), environ)
                                              : posix_spawnp(&child, program, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[1]);
  if (error != 0) {
    ::close(ends[0]);
    win_error::set_last(win_error::from_errno(error));
    return false;
  }
  ::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK);
  started->id = static_cast<uint32_t>(child);
  started->read_end = ends[0];
  started->output_ended = false;
  return true;
}

bool read_piped_output(piped_process* process, std::string* text, size_t limit) {
  if (process == nullptr || process->read_end < 0) return true;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(process->read_end, buffer, sizeof buffer);
    if (got > 0) {
      const size_t room = text->size() < limit ? limit - text->size() : 0;
      text->append(buffer, std::min(room, static_cast<size_t>(got)));
      continue;
    }
    if (got == 0) {
      process->output_ended = true;
      return true;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return true;
    win_error::set_last_from_errno();
    return false;
  }
}

int piped_process_state(piped_process* process, int* exit_code) {
  if (process == nullptr || process->id == 0) return -1;
  int status = 0;
  pid_t done;
  do done = ::waitpid(static_cast<pid_t>(process->id), &status, WNOHANG);
  while (done < 0 && errno == EINTR);
  if (done < 0) {
    win_error::set_last_from_errno();
    return -1;
  }
  if (done == 0) return 0;
  if (exit_code) *exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  process->id = 0;
  return 1;
}

void release_piped_process(piped_process* process) {
  if (process == nullptr) return;
  if (process->read_end >= 0) ::close(process->read_end);
  process->read_end = -1;
  if (process->id != 0) {
    const pid_t child = static_cast<pid_t>(process->id);
    std::thread([child] {
      int status = 0;
      while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  }
  process->id = 0;
}

}  // namespace platform
