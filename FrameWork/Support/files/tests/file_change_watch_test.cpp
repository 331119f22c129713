// The change watch: every way a followed file can change shows in the next
// answer, changes to other names in its folder do not, and names it cannot
// follow with certainty are always answered as changed.
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "FrameWork/Support/core/tests/settings_test_folder.h"
#include "Platform/file_change_watch.h"
#include "Platform/file_save.h"

namespace fs = std::filesystem;

namespace {

bool save_text(const std::string& name, const std::string& text) {
  return platform::save_whole_file(name.c_str(), text.data(), text.size());
}

TEST(FileChangeWatch, EveryChangeOfAFollowedFileIsToldAndOthersAreNot) {
  settings_test_folder here;
  fs::create_directory(here.path("sub"));
  settings_test_folder::put(here.path("a.dat"), "a");
  platform::file_change_watch watch;
  // b.dat does not exist yet.
  watch.follow({here.path("a.dat"), here.path("b.dat")});
  EXPECT_EQ(watch.changed_files(), 3u) << "not asked about yet";
  EXPECT_EQ(watch.changed_files(), 0u) << "nothing happened";
  struct step {
    const char* what;
    void (*change)(const settings_test_folder&);
    uint32_t expected;
  } steps[] = {
      {"another file written", [](const settings_test_folder& h) { settings_test_folder::put(h.path("log.txt"), "x"); },
       0},
      {"another file renamed", [](const settings_test_folder& h) { fs::rename(h.path("log.txt"), h.path("c.txt")); },
       0},
      {"a file in a folder beneath",
       [](const settings_test_folder& h) { settings_test_folder::put(h.path("sub/a.dat"), "x"); }, 0},
      {"written", [](const settings_test_folder& h) { settings_test_folder::put(h.path("a.dat"), "ab"); }, 1},
      {"its time set",
       [](const settings_test_folder& h) {
         fs::last_write_time(h.path("a.dat"), fs::last_write_time(h.path("a.dat")) - std::chrono::hours(1));
       },
       1},
      {"made", [](const settings_test_folder& h) { settings_test_folder::put(h.path("b.dat"), "b"); }, 2},
      {"written after it was made",
       [](const settings_test_folder& h) { settings_test_folder::put(h.path("b.dat"), "bb"); }, 2},
      {"saved whole (a new file renamed over it)",
       [](const settings_test_folder& h) { ASSERT_TRUE(save_text(h.path("a.dat"), "new")); }, 1},
      {"written after the save", [](const settings_test_folder& h) { settings_test_folder::put(h.path("a.dat"), "n"); },
       1},
      {"renamed away and back",
       [](const settings_test_folder& h) {
         fs::rename(h.path("b.dat"), h.path("sub/b.dat"));
         fs::rename(h.path("sub/b.dat"), h.path("b.dat"));
       },
       2},
      {"removed", [](const settings_test_folder& h) { fs::remove(h.path("a.dat")); }, 1},
      {"a hard link made under its name",
       [](const settings_test_folder& h) { fs::create_hard_link(h.path("c.txt"), h.path("a.dat")); }, 1},
      {"written through the other name",
       [](const settings_test_folder& h) { settings_test_folder::put(h.path("c.txt"), "linked"); }, 1},
      {"both written", [](const settings_test_folder& h) {
         settings_test_folder::put(h.path("a.dat"), "1");
         settings_test_folder::put(h.path("b.dat"), "2");
       },
       3},
  };
  for (const step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change(here);
    EXPECT_EQ(watch.changed_files(), s.expected);
    EXPECT_EQ(watch.changed_files(), 0u) << "told once";
  }
  // The same names again keep what was learnt; other names start afresh.
  watch.follow({here.path("a.dat"), here.path("b.dat")});
  EXPECT_EQ(watch.changed_files(), 0u);
  watch.follow({here.path("b.dat")});
  EXPECT_EQ(watch.changed_files(), 1u);
  EXPECT_EQ(watch.changed_files(), 0u);
}

// Following names only: writes to the file are not told, the name made
// anew is.
TEST(FileChangeWatch, NamesOnlyTellOfTheNameNotOfWrites) {
  settings_test_folder here;
  const std::string name = here.path("a.log");
  settings_test_folder::put(name, "a");
  platform::file_change_watch watch;
  watch.follow({name}, true);
  EXPECT_EQ(watch.changed_files(), 1u);
  EXPECT_TRUE(watch.is_certain(0));
  settings_test_folder::put(name, "ab");
  fs::last_write_time(name, fs::last_write_time(name) - std::chrono::hours(1));
  EXPECT_EQ(watch.changed_files(), 0u);
  ASSERT_TRUE(save_text(name, "new"));
  EXPECT_EQ(watch.changed_files(), 1u);
  fs::remove(name);
  EXPECT_EQ(watch.changed_files(), 1u);
  EXPECT_FALSE(watch.is_certain(1));
}

// The folder itself removed and made again: the file is followed in the
// new folder.
TEST(FileChangeWatch, AFolderMadeAnewIsFollowedAgain) {
  settings_test_folder here;
  fs::create_directory(here.path("data"));
  settings_test_folder::put(here.path("data/a.dat"), "a");
  platform::file_change_watch watch;
  watch.follow({here.path("data/a.dat")});
  watch.changed_files();
  fs::rename(here.path("data"), here.path("old"));
  fs::create_directory(here.path("data"));
  EXPECT_EQ(watch.changed_files(), 1u);
  settings_test_folder::put(here.path("data/a.dat"), "again");
  EXPECT_EQ(watch.changed_files(), 1u) << "the new folder is watched";
  settings_test_folder::put(here.path("old/a.dat"), "old");
  EXPECT_EQ(watch.changed_files(), 0u) << "the moved folder is not the file's any more";
}

// Names that cannot be followed with certainty are changed at every ask;
// the others beside them are still answered from notices.
TEST(FileChangeWatch, NamesItCannotFollowAreAlwaysChanged) {
  settings_test_folder here;
  settings_test_folder::put(here.path("target.dat"), "t");
  fs::create_symlink(here.path("target.dat"), here.path("link.dat"));
  platform::file_change_watch watch;
  watch.follow({"relative.dat", here.path("missing/a.dat"), here.path("link.dat"), here.path("target.dat"), ""});
  watch.changed_files();
  for (int ask = 0; ask < 2; ++ask) EXPECT_EQ(watch.changed_files(), 0x17u);
  // A folder that comes later is followed from then on.
  fs::create_directory(here.path("missing"));
  EXPECT_EQ(watch.changed_files(), 0x17u);
  EXPECT_EQ(watch.changed_files(), 0x15u);
  settings_test_folder::put(here.path("missing/a.dat"), "a");
  EXPECT_EQ(watch.changed_files(), 0x17u);
}

// A process made by fork shares the parent's notice queue; the child takes
// a queue of its own instead of reading away the parent's notices.
TEST(FileChangeWatch, AForkedChildLeavesTheParentsNoticesAlone) {
  settings_test_folder here;
  const std::string name = here.path("a.dat");
  settings_test_folder::put(name, "a");
  platform::file_change_watch watch;
  watch.follow({name});
  watch.changed_files();
  settings_test_folder::put(name, "changed before the fork");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const bool fresh = watch.changed_files() == 1u;
    settings_test_folder::put(here.path("b.dat"), "");
    const bool quiet = watch.changed_files() == 0u;
    ::_exit(fresh && quiet ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(watch.changed_files(), 1u) << "the parent still has its notice";
  EXPECT_EQ(watch.changed_files(), 0u);
}

// A writer on another thread: each write it has finished before a question
// is in that question's answer, however close the two come.
TEST(FileChangeWatch, AWriteFinishedBeforeTheQuestionIsNeverMissed) {
  settings_test_folder here;
  const std::string name = here.path("a.dat");
  settings_test_folder::put(name, "0");
  platform::file_change_watch watch;
  watch.follow({name});
  watch.changed_files();
  std::atomic<int> written{0}, asked{0};
  std::thread writer([&] {
    for (int i = 1; i <= 300; ++i) {
      while (asked.load() < i - 1) std::this_thread::yield();
      if (i % 2) settings_test_folder::put(name, std::to_string(i));
      else ASSERT_TRUE(save_text(name, std::to_string(i)));
      written.store(i);
    }
  });
  int missed = 0;
  for (int i = 1; i <= 300; ++i) {
    while (written.load() < i) std::this_thread::yield();
    if ((watch.changed_files() & 1u) == 0) ++missed;
    asked.store(i);
  }
  writer.join();
  EXPECT_EQ(missed, 0);
}

}  // namespace
