// A followed folder's names after each way a name comes or goes, asked
// about after every step as a batch of saves would.
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "FrameWork/Support/core/tests/settings_test_folder.h"
#include "Platform/folder_watch.h"

namespace fs = std::filesystem;

namespace {

// Names arrive one by one through the callback. The expectation inside makes this helper fit only
// for folders that can be read; where a refusal is expected, the function is called directly.
std::set<std::string> names_of(const std::string& folder) {
  std::set<std::string> names;
  EXPECT_TRUE(platform::fs_watched_file_names(folder.c_str(), [&](const std::string& name) { names.insert(name); }));
  return names;
}

TEST(FolderWatch, NamesFollowEveryChangeOfTheFolder) {
  settings_test_folder here;
  const std::string folder = here.folder.string();
  settings_test_folder::put(here.path("a.txt"), "a");
  using names = std::set<std::string>;
  EXPECT_EQ(names_of(folder), (names{"a.txt"}));
  // The changes are lambdas without captures, which is what lets them be stored as plain function
  // pointers; the folder therefore comes in as an argument. The steps build on each other, so
  // moving or removing one alters what all later ones expect.
  struct step {
    const char* what;
    void (*change)(const settings_test_folder&);
    names expected;
  } steps[] = {
      {"a file made", [](const settings_test_folder& h) { settings_test_folder::put(h.path("a.csv"), "c"); },
       {"a.txt", "a.csv"}},
      {"a folder made", [](const settings_test_folder& h) { fs::create_directory(h.path("sub")); },
       {"a.txt", "a.csv"}},
      {"a file renamed", [](const settings_test_folder& h) { fs::rename(h.path("a.csv"), h.path("b.csv")); },
       {"a.txt", "b.csv"}},
      {"renamed over another", [](const settings_test_folder& h) { fs::rename(h.path("b.csv"), h.path("a.txt")); },
       {"a.txt"}},
      {"a hard link", [](const settings_test_folder& h) { fs::create_hard_link(h.path("a.txt"), h.path("c.txt")); },
       {"a.txt", "c.txt"}},
      {"a link to a file and one to a folder",
       [](const settings_test_folder& h) {
         // A link counts by what it points to: the one to a file is a file name of the folder, the
         // one to a folder is left out like the folder itself.
         fs::create_symlink(h.path("a.txt"), h.path("to-file"));
         fs::create_symlink(h.path("sub"), h.path("to-folder"));
       },
       {"a.txt", "c.txt", "to-file"}},
      {"moved in and out",
       [](const settings_test_folder& h) {
         // The file is made one level down, where it must not show, and becomes a name only by the
         // rename into the folder. The second rename takes c.txt the other way, and the sub folder
         // still holds it when it is asked about after the loop.
         settings_test_folder::put(h.path("sub/in.txt"), "");
         fs::rename(h.path("sub/in.txt"), h.path("in.txt"));
         fs::rename(h.path("c.txt"), h.path("sub/c.txt"));
       },
       {"a.txt", "in.txt", "to-file"}},
      {"made and removed between two questions",
       [](const settings_test_folder& h) {
         // This name comes and goes before anyone asks, so both changes are met together and must
         // cancel out. Removing to-file takes away the link only; a.txt, its target, stays.
         settings_test_folder::put(h.path("gone.txt"), "");
         fs::remove(h.path("gone.txt"));
         fs::remove(h.path("to-file"));
       },
       {"a.txt", "in.txt"}},
  };
  for (const step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change(here);
    // Asking after every step makes the answer depend on the changes since the last question, not
    // only on a first full reading.
    EXPECT_EQ(names_of(folder), s.expected);
  }
  // Another folder is followed in its place, and the first read anew.
  EXPECT_EQ(names_of(here.path("sub")), (names{"c.txt"}));
  // This file is written while the sub folder is the one followed, so it can only be seen if the
  // first folder is read again on return.
  settings_test_folder::put(here.path("d.txt"), "");
  EXPECT_EQ(names_of(folder), (names{"a.txt", "d.txt", "in.txt"}));
  // The folder removed and made again under its name is a new folder.
  fs::remove_all(here.folder);
  // With the folder gone the call must return false and not repeat the names it knew a moment ago.
  std::set<std::string> none;
  EXPECT_FALSE(platform::fs_watched_file_names(folder.c_str(), [&](const std::string& name) { none.insert(name); }));
  fs::create_directories(here.folder);
  settings_test_folder::put(here.path("new.txt"), "");
  // The path is the same but the folder is another one: a.txt, d.txt and in.txt must not come back
  // from the earlier reading.
  EXPECT_EQ(names_of(folder), (names{"new.txt"}));
  EXPECT_FALSE(platform::fs_watched_file_names(nullptr, [](const std::string&) {}));
}

// The names that begin with a text, as the choice of a backup's name asks
// for a stem's names: every one of them and no other, also after changes.
TEST(FolderWatch, TheNamesThatBeginWithAText) {
  settings_test_folder here;
  const std::string folder = here.folder.string();
  // In byte order "a b.htm" stands just before the names that begin with "a." and "ab.txt" just
  // after them, so a search for "a." is tried at both ends of its range. A.txt shows that case
  // matters.
  for (const char* name : {"a", "a.txt", "a.csv", "ab.txt", "b.txt", "A.txt", "a b.htm"})
    settings_test_folder::put(here.path(name), "x");
  // This begins with "a." as well, but folders are no file names and it must never be among the
  // answers.
  fs::create_directory(here.path("a.d"));
  using names = std::set<std::string>;
  const auto starting = [&](const std::string& start) {
    names seen;
    EXPECT_TRUE(platform::fs_watched_file_names_starting(folder.c_str(), start,
                                                         [&](const std::string& name) { seen.insert(name); }));
    return seen;
  };
  EXPECT_EQ(starting("a"), (names{"a", "a.txt", "a.csv", "ab.txt", "a b.htm"}));
  EXPECT_EQ(starting("a."), (names{"a.txt", "a.csv"}));
  // Every name begins with the empty text, so all seven files are given.
  EXPECT_EQ(starting(""), (names{"a", "a.txt", "a.csv", "ab.txt", "b.txt", "A.txt", "a b.htm"}));
  EXPECT_EQ(starting("b.txt"), (names{"b.txt"}));
  // No match is still a successful call: the helper expects true even when the callback is never
  // reached.
  EXPECT_EQ(starting("z"), names{});
  // One rename moves a name from one group to another, so "a." must gain it and "b" must lose its
  // last one.
  fs::rename(here.path("b.txt"), here.path("a.bak"));
  EXPECT_EQ(starting("a."), (names{"a.txt", "a.csv", "a.bak"}));
  EXPECT_EQ(starting("b"), names{});
  EXPECT_FALSE(platform::fs_watched_file_names_starting(nullptr, "a", [](const std::string&) {}));
}

}  // namespace
