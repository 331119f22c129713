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
#include <thread>

#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "Platform/accounts.h"
#include "Platform/file_handle.h"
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

// Large saves go to the file in blocks and to the disk while they are
// written: every byte still lands where it was written, whatever the size
// against the blocks, through one buffer, many writes, or a handle that goes
// back to patch its head at the end.
TEST_F(FileSave, LargeSavesArriveWholeThroughEveryRoute) {
  constexpr size_t MB = size_t(1) << 20;
  const size_t sizes[] = {0, 1, 4 * MB - 1, 4 * MB, 4 * MB + 1, 13 * MB + 12345};
  enum route { one_buffer, many_writes, handle_with_patch };
  for (size_t size : sizes) {
    std::string text(size, '\0');
    for (size_t i = 0; i < size; ++i) text[i] = char('a' + (i * 7919 + i / 4096) % 26);
    for (route how : {one_buffer, many_writes, handle_with_patch}) {
      SCOPED_TRACE(std::to_string(size) + " bytes, route " + std::to_string(how));
      fs::path target = folder / "large.dat";
      write_file(target, "old text");
      std::string expected = text;
      if (how == one_buffer) {
        ASSERT_TRUE(platform::save_whole_file(target.c_str(), text.data(), text.size())) << win_error::get_last();
      } else if (how == many_writes) {
        platform::file_save save;
        ASSERT_TRUE(save.begin(target.c_str()));
        // Pieces that never meet the blocks' edges.
        for (size_t at = 0; at < size; at += 1000003)
          ASSERT_TRUE(save.write(text.data() + at, std::min<size_t>(1000003, size - at)));
        ASSERT_TRUE(save.commit()) << win_error::get_last();
      } else {
        platform::file_open_request request;
        request.write = true;
        HANDLE handle = platform::save_open(target.c_str(), request);
        ASSERT_NE(handle, INVALID_HANDLE_VALUE);
        EXPECT_EQ(platform::file_write(handle, text.data(), text.size()), int64_t(size));
        if (size >= 8) {
          // The head written last, after the blocks behind it went to the disk.
          ASSERT_TRUE(platform::file_seek(handle, 0));
          EXPECT_EQ(platform::file_write(handle, "PATCHED!", 8), 8);
          // Its second half again, changed, from a position of its own.
          std::string half = text.substr(size / 2);
          for (char& c : half) c = char(c - 'a' + 'A');
          EXPECT_EQ(platform::file_write_at(handle, half.data(), half.size(), size / 2), int64_t(half.size()));
          expected.replace(0, 8, "PATCHED!");
          expected.replace(size / 2, half.size(), half);
        }
        ASSERT_TRUE(platform::file_close(handle)) << win_error::get_last();
      }
      EXPECT_TRUE(read_file(target) == expected) << "the saved bytes differ";
      EXPECT_EQ(kinds().size(), 1u);
    }
  }
}

// A write that fails after blocks of the new file already went to the disk
// still leaves the old file as it was, and nothing beside it.
TEST_F(FileSave, ALargeSaveThatFailsHalfwayLeavesTheOldFile) {
  const std::string block(6u << 20, 'n');
  fs::path target = folder / "large.dat";
  write_file(target, "old text");
  platform::file_save save;
  ASSERT_TRUE(save.begin(target.c_str()));
  ASSERT_TRUE(save.write(block.data(), block.size()));
  platform::set_save_write_fault(2);
  EXPECT_TRUE(save.write(block.data(), block.size()));
  EXPECT_FALSE(save.write(block.data(), block.size()));
  platform::set_save_write_fault(0);
  EXPECT_FALSE(save.commit());
  EXPECT_EQ(win_error::get_last(), win_error::disk_full);
  EXPECT_EQ(read_file(target), "old text");
  EXPECT_EQ(kinds().size(), 1u);
}

// A large text written in place to a FIFO goes in blocks too, and all of it
// reaches the reader.
TEST_F(FileSave, ALargeTextReachesAFifoReaderWhole) {
  fs::path pipe = folder / "pipe";
  ASSERT_TRUE(platform::make_fifo(pipe.c_str()));
  platform::fifo_reader reader(pipe.c_str());
  platform::file_save save;
  ASSERT_TRUE(save.begin(pipe.c_str()));
  ASSERT_TRUE(save.in_place());
  std::string text(9u << 20, 'f');
  text.back() = 'z';
  std::string got;
  std::thread drain([&] {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (got.size() < text.size() && std::chrono::steady_clock::now() < until) {
      std::string piece = reader.drain();
      if (piece.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      got += piece;
    }
  });
  EXPECT_TRUE(save.write(text.data(), text.size()));
  EXPECT_TRUE(save.commit());
  drain.join();
  EXPECT_EQ(got.size(), text.size());
  EXPECT_TRUE(got == text);
}

size_t open_descriptor_count() {
  return size_t(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

// A large file replaced by a save is let go behind it, with the handles
// that held it across the save: every descriptor is closed soon after, the
// new text is in place at once, and a save's handle given to the late close
// is committed as file_close commits it.
TEST_F(FileSave, ReplacedLargeFilesAndTheirHoldersAreLetGo) {
  const size_t before = open_descriptor_count();
  const std::string large(3u << 20, 'L');
  fs::path target = folder / "large.dat";
  platform::file_open_request shared;
  shared.write = true;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    const std::string text = large + char('0' + round);
    // Replaced by a plain save.
    ASSERT_TRUE(platform::save_whole_file(target.c_str(), text.data(), text.size()));
    // Held open across the save, as a list kept open while it is rewritten.
    HANDLE holder = platform::file_open_shared(target.c_str(), shared);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    platform::file_save save;
    ASSERT_TRUE(save.begin(target.c_str()));
    ASSERT_TRUE(save.hold_share(shared));
    ASSERT_TRUE(save.write(text.data(), text.size() - 1));
    HANDLE fresh = save.commit_keeping_open();
    ASSERT_NE(fresh, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(platform::file_close_apart(holder));
    EXPECT_TRUE(platform::file_close(fresh));
    EXPECT_EQ(read_file(target).size(), text.size() - 1);
    // A handle-shaped save, with its share holder on the old file.
    HANDLE handle = platform::save_open(target.c_str(), shared);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    EXPECT_EQ(platform::file_write(handle, text.data(), text.size()), int64_t(text.size()));
    EXPECT_TRUE(platform::file_close_apart(handle));
    EXPECT_TRUE(read_file(target) == text);
  }
  EXPECT_FALSE(platform::file_close_apart(INVALID_HANDLE_VALUE));
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (open_descriptor_count() > before && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(open_descriptor_count(), before);
  EXPECT_EQ(kinds().size(), 1u);
}

// The storage of a file just replaced is given back behind the save: a save
// that finds the disk full meanwhile waits for it once and goes on, where a
// full disk without anything on its way back still refuses at once.
TEST_F(FileSave, ASaveWaitsOnceForTheStorageOfAFileJustReplaced) {
  if (!running_as_root()) GTEST_SKIP() << "a small file system needs root";
  fs::path small = folder / "small";
  fs::create_directories(small);
  ASSERT_TRUE(platform::mount_small_file_system(small.c_str(), 12u << 20));
  const std::string text(5u << 20, 'x');
  fs::path target = small / "large.dat";
  ASSERT_TRUE(platform::save_whole_file(target.c_str(), text.data(), text.size()));
  platform::hold_late_closes(true);
  ASSERT_TRUE(platform::save_whole_file(target.c_str(), text.data(), text.size() - 1));
  // The first old file is still held: the next save does not fit until it goes.
  std::thread let_go([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    platform::hold_late_closes(false);
  });
  EXPECT_TRUE(platform::save_whole_file(target.c_str(), text.data(), text.size() - 2)) << win_error::get_last();
  let_go.join();
  EXPECT_EQ(fs::file_size(target), text.size() - 2);
  // Nothing on its way back: the disk is full at once.
  const std::string more(8u << 20, 'y');
  auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(platform::save_whole_file(target.c_str(), more.data(), more.size()));
  EXPECT_EQ(win_error::get_last(), win_error::disk_full);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
  EXPECT_EQ(fs::file_size(target), text.size() - 2);
  platform::unmount_file_system(small.c_str());
}

// A process made by fork (without exec) has none of its parent's threads:
// the large files its own saves replace are still let go.
TEST_F(FileSave, AForkedChildLetsGoOfTheFilesItReplaces) {
  const std::string large(2u << 20, 'F');
  fs::path target = folder / "large.dat";
  ASSERT_TRUE(platform::save_whole_file(target.c_str(), large.data(), large.size()));
  ASSERT_TRUE(platform::save_whole_file(target.c_str(), large.data(), large.size()));  // the parent's thread runs
  const std::string style = ::testing::FLAGS_gtest_death_test_style;
  ::testing::FLAGS_gtest_death_test_style = "fast";  // fork alone, no exec
  EXPECT_EXIT(
      {
        const size_t before = open_descriptor_count();
        bool saved = true;
        for (int round = 0; round < 3; ++round)
          saved = saved && platform::save_whole_file(target.c_str(), large.data(), large.size());
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (open_descriptor_count() > before && std::chrono::steady_clock::now() < until)
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::exit(saved && open_descriptor_count() == before ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  ::testing::FLAGS_gtest_death_test_style = style;
  EXPECT_TRUE(read_file(target) == large);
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
