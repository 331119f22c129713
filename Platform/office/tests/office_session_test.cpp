// The office session's hand-over over its pipe: the bridge's own threads and
// the calling thread hold SIGPIPE back, so that an office that has gone
// answers error codes instead of ending this process. Without LibreOffice
// the tests skip.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "Platform/office_documents.h"

namespace {

namespace fs = std::filesystem;

#define NEED_OFFICE()                                                                                          \
  if (!platform::office::available()) GTEST_SKIP() << "LibreOffice (libreoffice-*-nogui, libreoffice-dev) is " \
                                                      "not installed, or its back end was not built"

std::set<std::string> threads_now() {
  std::set<std::string> ids;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/task"))
    ids.insert(entry.path().filename().string());
  return ids;
}

// A line's value of /proc/<place>/status, such as "SigBlk" or "PPid".
std::string status_field(const std::string& place, const char* field) {
  std::ifstream status("/proc/" + place + "/status");
  std::string line;
  const std::string wanted = std::string(field) + ":";
  while (std::getline(status, line))
    if (line.rfind(wanted, 0) == 0) {
      std::istringstream rest(line.substr(wanted.size()));
      std::string value;
      rest >> value;
      return value;
    }
  return {};
}

bool blocks_sigpipe(const std::string& place) {
  const std::string mask = status_field(place, "SigBlk");
  if (mask.empty()) return true;  // the thread has ended meanwhile
  return ((std::stoull(mask, nullptr, 16) >> (SIGPIPE - 1)) & 1) != 0;
}

// This process's children that run the office.
std::set<pid_t> office_children() {
  std::set<pid_t> found;
  const std::string me = std::to_string(::getpid());
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    if (status_field(name, "PPid") != me) continue;
    std::ifstream command(entry.path() / "cmdline");
    std::string first;
    std::getline(command, first, '\0');
    if (first.find("soffice") != std::string::npos) found.insert(static_cast<pid_t>(std::stol(name)));
  }
  return found;
}

TEST(OfficeSession, BridgeThreadsAndTheCallerHoldPipeSignalsBack) {
  NEED_OFFICE();
  const std::set<std::string> before = threads_now();
  std::unique_ptr<platform::office::session> session;
  std::string why;
  ASSERT_EQ(platform::office::session::start(&session, &why), 0) << why;
  const std::string self = "self/task/" + std::to_string(::gettid());
  EXPECT_FALSE(blocks_sigpipe(self)) << "the caller's own mask is given back";
  int started = 0;
  for (const std::string& id : threads_now()) {
    if (before.count(id) != 0) continue;
    ++started;
    EXPECT_TRUE(blocks_sigpipe("self/task/" + id)) << "thread " << id << " would die of a write to a gone office";
  }
  EXPECT_GT(started, 0) << "the bridge runs threads of its own";
}

// The office is killed before the calls: every call and the session's end
// answer codes, and the process goes on.
TEST(OfficeSession, CallsAfterTheOfficeHasGoneAnswerCodes) {
  NEED_OFFICE();
  const std::string file = (fs::temp_directory_path() / ("office-gone-" + std::to_string(::getpid()) + ".txt")).string();
  std::ofstream(file) << "text\n";
  std::unique_ptr<platform::office::session> session;
  std::string why;
  ASSERT_EQ(platform::office::session::start(&session, &why), 0) << why;
  const std::set<pid_t> offices = office_children();
  ASSERT_FALSE(offices.empty());
  for (pid_t office : offices) ::kill(office, SIGKILL);
  for (int round = 0; round < 5; ++round) {
    platform::office::document* doc = nullptr;
    EXPECT_LT(session->open(file, &doc), 0) << round;
    int32_t pages = 0;
    EXPECT_LT(session->page_count(doc, &pages), 0) << round;
  }
  session.reset();
  sigset_t pending;
  sigpending(&pending);
  EXPECT_EQ(sigismember(&pending, SIGPIPE), 0) << "no signal is left for the caller";
  fs::remove(file);
}

}  // namespace
