// Whole-file saves against every kind of name a user may give: links and
// their chains, FIFOs, devices, folders, sockets and read-only places, each
// through the log export, a string pool save and the ini engine.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "Platform/accounts.h"
#include "Platform/file_save.h"
#include "Platform/file_system.h"
#include "Platform/non_regular_files.h"
#include "Platform/win_error.h"
#include "FrameWork/Support/core/tests/test_files.h"

namespace fs = std::filesystem;

using test_files::read_file;
using test_files::write_file;

namespace {

constexpr const char* MARK = "saved text";

bool running_as_root() { return platform::effective_user_id() == 0; }

// The three savers, each answering the system's result (negative on failure).
int save_log_export(const char* target) {
  class log messages;
  messages.add_message(LOG_INFO, "%s", MARK);
  return messages.export_log(target);
}

int save_string_pool(const char* target) {
  xStringPool pool;
  pool.append_string(MARK, static_cast<int>(strlen(MARK)));
  return pool.write_to_file(target);
}

int save_ini_entry(const char* target) { return ini::put_single_entry(target, "Section", "key", MARK); }

// A scratch folder; read-only folders in it are opened up again at the end.
class FileSave : public ::testing::Test {
 protected:
  void SetUp() override {
    // Short: a socket's whole name must fit 107 bytes.
    std::string test_name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    folder = fs::temp_directory_path() /
             ("save_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
              std::to_string(std::hash<std::string>{}(test_name) % 1000000));
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override {
    fs::permissions(folder, fs::perms::owner_all);
    for (const auto& [name, kind] : kinds())
      if (kind == fs::file_type::directory) fs::permissions(folder / name, fs::perms::owner_all);
    fs::remove_all(folder);
  }
  // The kind of every name in the folder, links not followed.
  std::map<std::string, fs::file_type> kinds() const {
    std::map<std::string, fs::file_type> found;
    add_kinds(folder, "", &found);
    return found;
  }
  static void add_kinds(const fs::path& at, const std::string& prefix, std::map<std::string, fs::file_type>* found) {
    for (const auto& entry : fs::directory_iterator(at)) {
      std::string name = prefix + entry.path().filename().string();
      fs::file_type kind = entry.symlink_status().type();
      (*found)[name] = kind;
      if (kind == fs::file_type::directory) add_kinds(entry.path(), name + "/", found);
    }
  }
  fs::path folder;
};

// One kind of target. `make` builds it in the folder and answers its name;
// `receiver` names the file that must hold the text afterwards ("" for
// none, "<fifo>" for what the FIFO's reader got).
struct target_case {
  const char* title;
  std::string (*make)(const fs::path& folder);
  uint32_t save_error;  // 0: saved (log export and pool)
  uint32_t ini_error;   // 0: saved; the ini engine reads the file before it writes
  const char* receiver;
  bool needs_root;
};

std::string make_missing(const fs::path& folder) { return (folder / "target.txt").string(); }

std::string make_regular(const fs::path& folder) {
  write_file(folder / "target.txt", "old\r\n");
  return (folder / "target.txt").string();
}

std::string make_link(const fs::path& folder) {
  write_file(folder / "real.txt", "old\r\n");
  fs::create_symlink("real.txt", folder / "target.txt");
  return (folder / "target.txt").string();
}

// target.txt -> hop/second (absolute) -> ../real.txt (relative to hop/).
std::string make_chain(const fs::path& folder) {
  fs::create_directory(folder / "hop");
  write_file(folder / "real.txt", "old\r\n");
  fs::create_symlink("../real.txt", folder / "hop" / "second");
  fs::create_symlink(folder / "hop" / "second", folder / "target.txt");
  return (folder / "target.txt").string();
}

std::string make_dangling(const fs::path& folder) {
  fs::create_symlink("made.txt", folder / "target.txt");
  return (folder / "target.txt").string();
}

std::string make_loop(const fs::path& folder) {
  fs::create_symlink("other.txt", folder / "target.txt");
  fs::create_symlink("target.txt", folder / "other.txt");
  return (folder / "target.txt").string();
}

std::string make_fifo(const fs::path& folder) {
  EXPECT_TRUE(platform::make_fifo((folder / "target.txt").c_str()));
  return (folder / "target.txt").string();
}

std::string make_folder(const fs::path& folder) {
  fs::create_directory(folder / "target.txt");
  return (folder / "target.txt").string();
}

std::string make_socket(const fs::path& folder) {
  EXPECT_TRUE(platform::make_socket_file((folder / "target.txt").c_str()));
  return (folder / "target.txt").string();
}

std::string make_null_device(const fs::path& folder) {
  EXPECT_TRUE(platform::make_null_device((folder / "target.txt").c_str()));
  return (folder / "target.txt").string();
}

std::string full_device(const fs::path&) { return "/dev/full"; }

std::string make_read_only_file(const fs::path& folder) {
  write_file(folder / "target.txt", "old\r\n");
  fs::permissions(folder / "target.txt", fs::perms::owner_read | fs::perms::group_read);
  return (folder / "target.txt").string();
}

std::string make_file_in_read_only_folder(const fs::path& folder) {
  fs::create_directory(folder / "locked");
  write_file(folder / "locked" / "target.txt", "old\r\n");
  fs::permissions(folder / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  return (folder / "locked" / "target.txt").string();
}

TEST_F(FileSave, EveryKindOfTargetIsSavedOrRefusedWithoutReplacingIt) {
  const bool root = running_as_root();
  // Root may write where the permissions say no, as any open would.
  const uint32_t denied_unless_root = root ? 0u : uint32_t{win_error::access_denied};
  const target_case cases[] = {
      {"missing file", make_missing, 0, 0, "target.txt", false},
      {"regular file", make_regular, 0, 0, "target.txt", false},
      {"symbolic link", make_link, 0, 0, "real.txt", false},
      {"chain of links", make_chain, 0, 0, "real.txt", false},
      {"dangling link", make_dangling, 0, 0, "made.txt", false},
      {"loop of links", make_loop, win_error::cant_resolve_filename, win_error::cant_resolve_filename, "", false},
      {"FIFO without reader", make_fifo, win_error::pipe_not_connected, win_error::access_denied, "", false},
      {"FIFO with reader", make_fifo, 0, win_error::access_denied, "<fifo>", false},
      {"folder", make_folder, win_error::access_denied, win_error::access_denied, "", false},
      {"socket", make_socket, win_error::access_denied, win_error::access_denied, "", false},
      {"null device copy", make_null_device, 0, win_error::access_denied, "", true},
      {"full device", full_device, win_error::disk_full, win_error::access_denied, "", false},
      {"read-only file", make_read_only_file, denied_unless_root, denied_unless_root, root ? "target.txt" : "",
       false},
      {"file in read-only folder", make_file_in_read_only_folder, denied_unless_root, denied_unless_root,
       root ? "locked/target.txt" : "", false},
  };
  const struct {
    const char* name;
    int (*save)(const char*);
    bool reads_first;
  } savers[] = {
      {"log export", save_log_export, false},
      {"string pool", save_string_pool, false},
      {"ini engine", save_ini_entry, true},
  };
  box_counter quiet;
  for (const auto& saver : savers) {
    for (const target_case& row : cases) {
      if (row.needs_root && !root) continue;
      if (row.make == full_device && !fs::is_character_file("/dev/full")) continue;
      SCOPED_TRACE(std::string(saver.name) + ", " + row.title);
      TearDown();
      SetUp();
      std::string target = row.make(folder);
      auto before = kinds();
      bool is_fifo_with_reader = std::string(row.receiver) == "<fifo>";
      platform::fifo_reader reader(is_fifo_with_reader ? target.c_str() : nullptr);

      auto started = std::chrono::steady_clock::now();
      int result = saver.save(target.c_str());
      EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2)) << "no waiting";

      uint32_t expected = saver.reads_first ? row.ini_error : row.save_error;
      if (expected == 0) {
        EXPECT_GE(result, 0) << std::hex << result;
      } else {
        EXPECT_LT(result, 0);
        EXPECT_EQ(static_cast<uint32_t>(result) & 0xFFFF, expected) << std::hex << result;
      }
      // Nothing that was there changed its kind, and no new file is left
      // beside it.
      auto after = kinds();
      for (const auto& [name, kind] : before) EXPECT_EQ(after[name], kind) << name;
      for (const auto& [name, kind] : after) {
        if (!before.count(name)) {
          EXPECT_EQ(name, row.receiver) << "left behind";
        }
      }
      if (row.make == full_device) {
        EXPECT_TRUE(fs::is_character_file(fs::symlink_status("/dev/full")));
      }

      if (is_fifo_with_reader && expected == 0) {
        EXPECT_NE(reader.drain().find(MARK), std::string::npos);
      } else if (row.receiver[0] && expected == 0) {
        EXPECT_NE(read_file(folder / row.receiver).find(MARK), std::string::npos);
      } else if (row.make == make_regular || row.make == make_read_only_file || row.make == make_link) {
        EXPECT_EQ(read_file(target), "old\r\n") << "the old text stays";
      }
    }
  }
}

TEST_F(FileSave, AReplacedFileKeepsItsModeAndOwner) {
  fs::path target = folder / "kept.txt";
  write_file(target, "old");
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  bool root = running_as_root();
  if (root) {
    ASSERT_TRUE(platform::fs_set_owner(target.c_str(), 4321, 4321));
  }

  ASSERT_TRUE(platform::save_whole_file(target.c_str(), "new", 3));
  EXPECT_EQ(read_file(target), "new");
  EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  if (root) {
    uint32_t user = 0, group = 0;
    ASSERT_TRUE(platform::fs_owner(target.c_str(), &user, &group));
    EXPECT_EQ(user, 4321u);
    EXPECT_EQ(group, 4321u);
  }
}

TEST_F(FileSave, AnAbandonedSaveLeavesTheOldFileAndNoNewOne) {
  fs::path target = folder / "old.txt";
  write_file(target, "old");
  {
    platform::file_save save;
    ASSERT_TRUE(save.begin(target.c_str()));
    EXPECT_FALSE(save.in_place());
    ASSERT_TRUE(save.write("half", 4));
  }  // not committed
  EXPECT_EQ(read_file(target), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(FileSave, AReaderThatGoesAwayGivesTheBrokenPipeErrorAndTheProcessGoesOn) {
  fs::path pipe = folder / "pipe";
  ASSERT_TRUE(platform::make_fifo(pipe.c_str()));
  platform::file_save save;
  {
    platform::fifo_reader reader(pipe.c_str());
    ASSERT_TRUE(save.begin(pipe.c_str()));
    EXPECT_TRUE(save.in_place());
  }
  EXPECT_FALSE(save.write("lost", 4));
  EXPECT_EQ(win_error::get_last(), win_error::no_data);
  save.abandon();
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(pipe)));
}

// Names of every kind a user may give, each saved and saved again.
TEST_F(FileSave, NamesOfEveryKindAreSavedWholeAndNothingIsLeftBeside) {
  const std::string names[] = {
      std::string(255, 'n'),  // as long as a name may be; the new file's own name is cut
      "caf\xE9 \xFF\xFE.txt",  // bytes that are no UTF-8
      "-leading dash.txt",
      "--",
      " spaced .txt",
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    fs::path target = folder / name;
    ASSERT_TRUE(platform::save_whole_file(target.c_str(), "first", 5)) << win_error::get_last();
    ASSERT_TRUE(platform::save_whole_file(target.c_str(), "second", 6)) << win_error::get_last();
    EXPECT_EQ(read_file(target), "second");
    EXPECT_EQ(kinds().size(), 1u);
    fs::remove(target);
  }
}

// A name that another process gives to something else while the save runs:
// the save is refused, what is there now stays, and the new file goes.
TEST_F(FileSave, ATargetReplacedDuringTheSaveIsLeftToItsNewOwner) {
  fs::path target = folder / "target.txt";
  write_file(target, "old");
  write_file(folder / "elsewhere", "elsewhere");
  platform::file_save save;
  ASSERT_TRUE(save.begin(target.c_str()));
  ASSERT_TRUE(save.write("new", 3));
  fs::remove(target);
  fs::create_symlink("elsewhere", target);
  EXPECT_FALSE(save.commit());
  EXPECT_EQ(win_error::get_last(), win_error::sharing_violation);
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(target)));
  EXPECT_EQ(read_file(folder / "elsewhere"), "elsewhere");
  EXPECT_EQ(kinds().size(), 2u);
}

// A file that cannot be renamed over (another file mounted on it) is written
// in place only once a copy of it is kept as the backup; otherwise the save
// is refused and the file stays as it was.
TEST_F(FileSave, AFileThatCannotBeRenamedOverIsWrittenInPlaceOnlyWithABackup) {
  if (!running_as_root()) GTEST_SKIP() << "a bind mount needs root";
  fs::path target = folder / "target.txt";
  fs::path source = folder / "mounted.txt";
  write_file(target, "under");
  write_file(source, "old");
  ASSERT_TRUE(platform::bind_file(source.c_str(), target.c_str()));
  for (bool with_backup : {false, true}) {
    SCOPED_TRACE(with_backup);
    platform::file_save save;
    ASSERT_TRUE(save.begin(target.c_str()));
    ASSERT_TRUE(save.write("new text", 8));
    if (with_backup) {
      ASSERT_TRUE(save.keep_backup((folder / "target.bak").c_str()));
    }
    EXPECT_EQ(save.commit(), with_backup);
    EXPECT_EQ(read_file(target), with_backup ? "new text" : "old");
    if (with_backup) {
      EXPECT_EQ(read_file(folder / "target.bak"), "old");
    } else {
      EXPECT_EQ(win_error::get_last(), 32u);
    }
  }
  platform::unmount_file_system(target.c_str());
  EXPECT_EQ(read_file(target), "under");
  EXPECT_EQ(read_file(source), "new text");
  EXPECT_EQ(kinds().size(), 3u);  // target, mounted and the backup
}

}  // namespace

// Saves in and out of an unflushed scope: a new file takes its name by one
// link and, in the scope, is not flushed; a replaced file is always flushed
// (the file and its folder), also one that another writer made between the
// begin and the commit; a name taken meanwhile by something else is left.
TEST_F(FileSave, NewFilesInAnUnflushedScopeAreLinkedInPlaceAndLeftToTheKernel) {
  enum class meanwhile { nothing, regular_file, link };
  struct flush_case {
    const char* title;
    bool old_file;
    bool scoped;
    meanwhile made;
    bool committed;
    unsigned flushes;       // of the new file and its folder
    unsigned unique_names;  // made beside the target
  } cases[] = {
      {"a new file in the scope", false, true, meanwhile::nothing, true, 0, 0},
      {"a new file", false, false, meanwhile::nothing, true, 2, 0},
      {"a replaced file in the scope", true, true, meanwhile::nothing, true, 2, 1},
      {"a replaced file", true, false, meanwhile::nothing, true, 2, 1},
      {"a file made meanwhile, in the scope", false, true, meanwhile::regular_file, true, 2, 1},
      {"a link made meanwhile, in the scope", false, true, meanwhile::link, false, 0, 0},
  };
  for (const flush_case& c : cases) {
    SCOPED_TRACE(c.title);
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path target = folder / "document.htm";
    if (c.old_file) write_file(target, "old");
    std::unique_ptr<platform::unflushed_new_files> scope;
    if (c.scoped) scope = std::make_unique<platform::unflushed_new_files>();
    platform::file_save save;
    ASSERT_TRUE(save.begin(target.c_str()));
    ASSERT_TRUE(save.write("new", 3));
    if (c.made == meanwhile::regular_file) write_file(target, "theirs");
    if (c.made == meanwhile::link) fs::create_symlink("elsewhere", target);
    const unsigned flushes = platform::save_flushes_made();
    const unsigned names = platform::unique_names_made();
    EXPECT_EQ(save.commit(), c.committed);
    EXPECT_EQ(platform::save_flushes_made() - flushes, c.flushes);
    EXPECT_EQ(platform::unique_names_made() - names, c.unique_names);
    if (c.committed) {
      EXPECT_EQ(read_file(target), "new");
      EXPECT_EQ(kinds().size(), 1u);  // nothing left beside
    } else {
      EXPECT_EQ(win_error::get_last(), win_error::sharing_violation);
      EXPECT_TRUE(fs::is_symlink(fs::symlink_status(target)));
      EXPECT_EQ(kinds().size(), 1u);
    }
  }
}
