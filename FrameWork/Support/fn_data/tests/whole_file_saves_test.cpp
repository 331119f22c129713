// Every writer of whole files against every kind of target a user may give:
// a regular file, links (dangling, or planted at the names a save makes
// beside its target), a device, a FIFO, a folder, a read-only file, a full
// file system, a write that fails and a kill at a random point. In every
// row the target afterwards is the old file unchanged or the complete new
// one, links and devices keep their kind, and nothing is left beside them
// but the writer's own backups.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/filetypes/pk_zip.h"
#include "FrameWork/Support/fn_general/tests/script_functions_fixture.h"
#include "FrameWork/Support/script/script.h"
#include "Platform/accounts.h"
#include "Platform/file_save.h"
#include "Platform/module_path.h"
#include "Platform/non_regular_files.h"
#include "Platform/process.h"
#include "Platform/win_error.h"
#include "FrameWork/Support/core/tests/test_files.h"

namespace fs = std::filesystem;

using test_files::read_file;

namespace {

void put_file(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

bool running_as_root() { return platform::effective_user_id() == 0; }

// Text big enough that a save takes a while and overflows a small disk.
std::string payload() {
  std::string text;
  for (int i = 0; text.size() < 300000; ++i) text += "line " + std::to_string(i) + " of the new text\r\n";
  return text;
}

const char* const OLD_TEXT = "old text\r\nkept\r\n";

// The inputs every writer reads from, in a folder of their own.
struct inputs {
  fs::path folder;
  std::string text, compressed, encoded;
};

// One writer: `save` writes `target` and answers the system's result
// (negative on failure). `backups` are the names it may leave beside the
// target (relative to its folder); `own_name` writers open the target
// itself as a document first, so they apply only where one can be opened.
struct writer {
  const char* name;
  int (*save)(functions_test& t, const inputs& in, const std::string& target);
  std::vector<std::string> backups;
  bool own_name;
};

int script_result(functions_test& t, functions_test::handler h) {
  EXPECT_EQ(t.run(h), 0);
  return static_cast<int>(t.code());
}

int string_to_file(functions_test& t, const inputs& in, const std::string& target) {
  t.start().astring(in.text).astring(target);
  return script_result(t, &script::string_to_file);
}

int file_pair(functions_test& t, functions_test::handler h, const std::string& source, const std::string& target) {
  t.start().astring(source).astring(target);
  return script_result(t, h);
}

int copy_file(functions_test& t, const inputs& in, const std::string& target) {
  return file_pair(t, &script::copy_file, (in.folder / "text.txt").string(), target);
}
int compress_file(functions_test& t, const inputs& in, const std::string& target) {
  return file_pair(t, &script::compress_file, (in.folder / "text.txt").string(), target);
}
int decompress_file(functions_test& t, const inputs& in, const std::string& target) {
  return file_pair(t, &script::decompress_file, (in.folder / "text.z").string(), target);
}
int encode_file(functions_test& t, const inputs& in, const std::string& target) {
  return file_pair(t, &script::encode_file, (in.folder / "text.txt").string(), target);
}
int decode_file(functions_test& t, const inputs& in, const std::string& target) {
  return file_pair(t, &script::decode_file, (in.folder / "text.b64").string(), target);
}

int zip_write(functions_test&, const inputs& in, const std::string& target) {
  pk_zip zip;
  if (const int r = zip.add_file((in.folder / "text.txt").c_str(), "", 1, 0); r < 0) return r;
  return zip.write_zip(target.c_str());
}

int zip_extract_file(functions_test& t, const inputs& in, const std::string& target) {
  t.start().astring((in.folder / "text.zip").string());
  EXPECT_EQ(t.run(&script::zip_open), 0);
  void* zip = t.handle_result();
  if (zip == nullptr) return ERROR_CONDITION;
  t.start().handle(zip).integer(0).astring(target);
  const int result = script_result(t, &script::zip_extract_file);
  t.start().handle(zip);
  t.run(&script::close_file);
  return result;
}

int sheet_export(functions_test& t, const std::string& target, uint32_t type) {
  t.start().integer(400).integer(4);
  EXPECT_EQ(t.run(&script::data_sheet_create), 0);
  void* handle = t.handle_result();
  data_sheet* sheet = t.s.find_data_sheet_object(handle);
  if (sheet == nullptr) return ERROR_CONDITION;
  for (int row = 0; row < 400; ++row)
    for (int column = 0; column < 4; ++column)
      sheet->set_cell_text(row, column, ("cell " + std::to_string(row) + "/" + std::to_string(column)).c_str());
  t.start().handle(handle).astring(target).integer(type);
  return script_result(t, &script::data_sheet_export);
}
int sheet_export_csv(functions_test& t, const inputs&, const std::string& target) {
  return sheet_export(t, target, FT_CSV);
}
int sheet_export_xds(functions_test& t, const inputs&, const std::string& target) {
  return sheet_export(t, target, FT_XDS);
}

int open_document(mapped_data* md, const std::string& name) {
  md_map_control_s request{};
  std::snprintf(request.file_name, sizeof request.file_name, "%s", name.c_str());
  const int r = md->map_file(&request);
  return r < 0 ? (request.result < 0 ? request.result : r) : 0;
}

int document_save_as(functions_test&, const inputs& in, const std::string& target) {
  mapped_data md;
  if (const int r = open_document(&md, (in.folder / "text.txt").string()); r < 0) return r;
  return md.save(target.c_str(), MD_SAVE_SILENT, nullptr);
}

// A document that never had a file, saved under a name for the first time.
int document_save_untitled(functions_test& t, const inputs& in, const std::string& target) {
  t.start().astring(in.text);
  EXPECT_EQ(t.run(&script::create_mapped_text_string), 0);
  void* document = t.handle_result();
  if (document == nullptr) return ERROR_CONDITION;
  t.start().handle(document).astring(target);
  const int result = script_result(t, &script::mapped_text_save);
  t.start().handle(document);
  t.run(&script::close_file);
  return result;
}

int document_export(functions_test&, const inputs& in, const std::string& target) {
  mapped_data md;
  if (const int r = open_document(&md, (in.folder / "text.txt").string()); r < 0) return r;
  return md.export_file(target.c_str(), 0);
}

// The document's own file, changed to the new text and saved over itself.
int document_save_own(const inputs& in, const std::string& target, int flags) {
  mapped_data md;
  if (const int r = open_document(&md, target); r < 0) return r;
  md_change_s change{};
  if (const int r = md.transaction_open(nullptr, &change); r < 0) return r;
  md_segment_s segment{};
  const int last = md.get_total_lines() - 1;
  std::vector<char> line(MD_MAX_LINE_LENGTH * 3 + 8);
  int length = 0;
  md.read_line(last, line.data(), nullptr, &length);
  segment.region = {0, 0, int(std::strlen(line.data())), last};
  std::string text = in.text.substr(0, in.text.size() - 2);  // no line end after the last line
  segment.text = text.data();
  const int written = md.write_segment(&segment);
  md.transaction_close();
  if (written < 0) return written;
  return md.save(nullptr, flags | MD_SAVE_SILENT, nullptr);
}
int document_save_backup(functions_test&, const inputs& in, const std::string& target) {
  return document_save_own(in, target, 0);
}
int document_save_numbered(functions_test&, const inputs& in, const std::string& target) {
  return document_save_own(in, target, MD_SAVE_NUMBERED_BACKUPS | 2);
}
int document_save_no_backup(functions_test&, const inputs& in, const std::string& target) {
  return document_save_own(in, target, MD_SAVE_NO_BACKUP);
}

const std::vector<writer>& writers() {
  static const std::vector<writer> all = {
      {"StringToFile", string_to_file, {}, false},
      {"CopyFile", copy_file, {}, false},
      {"CompressFile", compress_file, {}, false},
      {"DecompressFile", decompress_file, {}, false},
      {"EncodeFile", encode_file, {}, false},
      {"DecodeFile", decode_file, {}, false},
      {"ZipWrite", zip_write, {}, false},
      {"ZipExtractFile", zip_extract_file, {}, false},
      {"DataSheetExport CSV", sheet_export_csv, {}, false},
      {"DataSheetExport XDS", sheet_export_xds, {}, false},
      {"MappedTextSave as", document_save_as, {}, false},
      {"MappedTextSave untitled", document_save_untitled, {}, false},
      {"MappedTextExport", document_export, {}, false},
      {"MappedTextSave with backup", document_save_backup, {"target.bak"}, true},
      {"MappedTextSave numbered", document_save_numbered, {"target txt (00).bak", "target txt (01).bak"}, true},
      {"MappedTextSave without backup", document_save_no_backup, {}, true},
  };
  return all;
}

// The kinds of every name under a folder, links not followed.
void add_kinds(const fs::path& folder, const std::string& prefix, std::map<std::string, fs::file_type>* found) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = prefix + entry.path().filename().string();
    const fs::file_type kind = fs::symlink_status(entry.path()).type();
    (*found)[name] = kind;
    if (kind == fs::file_type::directory) add_kinds(entry.path(), name + "/", found);
  }
}

std::map<std::string, fs::file_type> kinds_in(const fs::path& folder) {
  std::map<std::string, fs::file_type> found;
  add_kinds(folder, "", &found);
  return found;
}

// One kind of target. `make` builds it in the folder and answers the name
// the writer is given; `receiver` is the file that holds the new text after
// a save ("" when it is written in place or refused).
struct target_row {
  const char* title;
  std::function<std::string(const fs::path&)> make;
  const char* receiver;
  uint32_t error;      // 0: saved; else the low bits of the expected failure
  bool document;       // the target opens as a text document
  bool old_file;       // holds OLD_TEXT before the save
  bool needs_root = false;
};

class WholeFileSaves : public functions_test {
 protected:
  void SetUp() override {
    base = fs::temp_directory_path() /
           ("saves_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(base);
    in.folder = base / "inputs";
    fs::create_directories(in.folder);
    in.text = payload();
    put_file(in.folder / "text.txt", in.text);
    // The compressed and encoded inputs are made by the writers themselves.
    ASSERT_GE(compress_file(*this, in, (in.folder / "text.z").string()), 0);
    ASSERT_GE(encode_file(*this, in, (in.folder / "text.b64").string()), 0);
    ASSERT_GE(zip_write(*this, in, (in.folder / "text.zip").string()), 0);
    put_file(base / "victim", "victim");
  }
  void TearDown() override {
    platform::set_save_write_fault(0);
    if (mounted) platform::unmount_file_system(scratch().c_str());
    std::error_code ignored;
    fs::permissions(base, fs::perms::owner_all, ignored);
    fs::remove_all(base, ignored);
  }
  fs::path scratch() const { return base / "scratch"; }
  void fresh_scratch() {
    if (mounted) platform::unmount_file_system(scratch().c_str());
    mounted = false;
    fs::remove_all(scratch());
    fs::create_directories(scratch());
  }
  // What the writer writes into a plain new file.
  std::string reference(const writer& w) {
    fresh_scratch();
    const std::string target = (scratch() / "target.txt").string();
    if (w.own_name) {
      put_file(target, OLD_TEXT);
      EXPECT_GE(w.save(*this, in, target), 0) << w.name;
    } else {
      EXPECT_GE(w.save(*this, in, target), 0) << w.name;
    }
    return read_file(target);
  }

  fs::path base;
  inputs in;
  bool mounted = false;
};

std::string make_regular(const fs::path& folder) {
  put_file(folder / "target.txt", OLD_TEXT);
  return (folder / "target.txt").string();
}

std::string make_link(const fs::path& folder) {
  fs::create_directory(folder / "real");
  put_file(folder / "real" / "target.txt", OLD_TEXT);
  fs::create_symlink("real/target.txt", folder / "target.txt");
  return (folder / "target.txt").string();
}

std::string make_dangling(const fs::path& folder) {
  fs::create_symlink("made.txt", folder / "target.txt");
  return (folder / "target.txt").string();
}

// Links at every name the next saves may make beside the target, pointing
// at a file outside the folder.
std::string make_planted(const fs::path& folder) {
  put_file(folder / "target.txt", OLD_TEXT);
  const unsigned from = platform::unique_names_made();
  const std::string pid = std::to_string(platform::current_process_id());
  for (unsigned n = from; n < from + 400; ++n)
    for (const char* stem : {".target.txt.", ".target.bak.", ".target txt (00).bak."})
      for (const char* kind : {".tmp", ".bak"})
        fs::create_symlink("../victim", folder / (stem + pid + "-" + std::to_string(n) + kind));
  return (folder / "target.txt").string();
}

std::string make_device(const fs::path& folder) {
  EXPECT_TRUE(platform::make_null_device((folder / "target.txt").c_str()));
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

std::string make_read_only(const fs::path& folder) {
  put_file(folder / "target.txt", OLD_TEXT);
  fs::permissions(folder / "target.txt", fs::perms::owner_read | fs::perms::group_read);
  return (folder / "target.txt").string();
}

// Checks one row after the writer ran: kinds kept, nothing new beside the
// target but the writer's backups, the receiver old or complete.
void check_after(const target_row& row, const writer& w, const fs::path& folder, const std::string& target,
                 const std::map<std::string, fs::file_type>& before, const std::string& expected, int result,
                 const std::string& victim_text) {
  auto after = kinds_in(folder);
  for (const auto& [name, kind] : before) EXPECT_EQ(after[name], kind) << "kind of " << name;
  std::set<std::string> allowed(w.backups.begin(), w.backups.end());
  if (row.receiver[0]) allowed.insert(row.receiver);
  for (const auto& [name, kind] : after)
    if (!before.count(name)) {
      EXPECT_TRUE(allowed.count(name)) << "left behind: " << name;
    }
  EXPECT_EQ(victim_text, "victim") << "written through a planted link";
  if (row.receiver[0] == 0) return;
  const std::string now = read_file(folder / row.receiver);
  if (result >= 0) {
    EXPECT_EQ(now.size(), expected.size()) << "the complete new file";
    EXPECT_TRUE(now == expected);
  } else if (row.old_file) {
    EXPECT_EQ(now, OLD_TEXT) << "the old file, unchanged";
  }
  (void)target;
}

TEST_F(WholeFileSaves, EveryWriterKeepsTheOldFileOrWritesTheWholeNewOne) {
  const bool root = running_as_root();
  box_counter quiet;
  const uint32_t denied_unless_root = root ? 0u : uint32_t{win_error::access_denied};
  const std::vector<target_row> rows = {
      {"regular file", make_regular, "target.txt", 0, true, true},
      {"symbolic link", make_link, "real/target.txt", 0, true, true},
      {"dangling link", make_dangling, "made.txt", 0, false, false},
      {"links planted at the new names", make_planted, "target.txt", 0, true, true},
      {"character device", make_device, "", 0, false, false, true},
      {"FIFO without reader", make_fifo, "", win_error::pipe_not_connected, false, false},
      {"folder", make_folder, "", win_error::access_denied, false, false},
      {"read-only file", make_read_only, root ? "target.txt" : "", denied_unless_root, true, true},
  };
  for (const writer& w : writers()) {
    const std::string expected = reference(w);
    ASSERT_FALSE(expected.empty()) << w.name;
    for (const target_row& row : rows) {
      if (row.needs_root && !root) continue;
      if (w.own_name && !row.document) continue;
      SCOPED_TRACE(std::string(w.name) + ", " + row.title);
      fresh_scratch();
      const std::string target = row.make(scratch());
      const auto before = kinds_in(scratch());
      const auto started = std::chrono::steady_clock::now();
      const int result = w.save(*this, in, target);
      EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10)) << "no waiting";
      if (row.error == 0) {
        EXPECT_GE(result, 0) << std::hex << result;
      } else {
        EXPECT_LT(result, 0);
        EXPECT_EQ(static_cast<uint32_t>(result) & 0xFFFF, row.error) << std::hex << result;
      }
      check_after(row, w, scratch(), target, before, expected, result, read_file(base / "victim"));
    }
  }
}

// A disk that fills up (a small file system as root, else every n-th write
// made to fail) leaves the old file as it was, whatever the write that
// failed.
TEST_F(WholeFileSaves, AFullDiskLeavesTheOldFile) {
  const bool root = running_as_root();
  box_counter quiet;
  const target_row row = {"full disk", make_regular, "target.txt", 0, true, true};
  for (const writer& w : writers()) {
    const std::string expected = reference(w);
    for (int failing_write : {0, 1, 2, 3, 5}) {
      if (failing_write == 0 && !root) continue;
      SCOPED_TRACE(std::string(w.name) + ", failing write " + std::to_string(failing_write));
      fresh_scratch();
      if (failing_write == 0) {
        // Full but for two pages: one for the old file, one to spare.
        ASSERT_TRUE(platform::mount_small_file_system(scratch().c_str(), 64 * 1024));
        mounted = true;
        put_file(scratch() / "filler", std::string(56 * 1024, 'f'));
      }
      const std::string target = row.make(scratch());
      const auto before = kinds_in(scratch());
      platform::set_save_write_fault(failing_write);
      const int result = w.save(*this, in, target);
      platform::set_save_write_fault(0);
      if (failing_write == 1 || (failing_write == 0 && expected.size() > 8192)) {
        EXPECT_LT(result, 0) << "the new file does not fit";
      }
      if (result < 0) {
        EXPECT_EQ(read_file(target), OLD_TEXT);
      }
      check_after(row, w, scratch(), target, before, expected, result, read_file(base / "victim"));
    }
  }
}

// Run as a child: saves with one writer over and over until it is killed.
TEST(WholeFileSavesChild, SaveUntilKilled) {
  const char* index = std::getenv("SAVES_CHILD_WRITER");
  const char* target = std::getenv("SAVES_CHILD_TARGET");
  const char* inputs_folder = std::getenv("SAVES_CHILD_INPUTS");
  if (!index || !target || !inputs_folder) GTEST_SKIP() << "runs only as the kill test's child";
  struct child_fixture : functions_test {
    void TestBody() override {}
  } t;
  inputs in;
  in.folder = inputs_folder;
  in.text = payload();
  const writer& w = writers()[size_t(std::atoi(index))];
  put_file(fs::path(inputs_folder) / "started", "1");
  for (;;) w.save(t, in, target);
}

TEST_F(WholeFileSaves, AKillAtARandomPointLeavesTheOldOrTheNewFile) {
  box_counter quiet;
  const std::string self = platform::module_file_name(reinterpret_cast<const void*>(&read_file));
  // The kill's moment: a small generator, seeded by the test run.
  uint32_t state = uint32_t(::testing::UnitTest::GetInstance()->random_seed()) * 2654435761u + 1u;
  const auto random = [&state] { return state = state * 1103515245u + 12345u, state >> 8; };
  const target_row rows[] = {
      {"regular file", make_regular, "target.txt", 0, true, true},
      {"symbolic link", make_link, "real/target.txt", 0, true, true},
  };
  for (size_t i = 0; i < writers().size(); ++i) {
    const writer& w = writers()[i];
    const std::string expected = reference(w);
    for (const target_row& row : rows) {
      SCOPED_TRACE(std::string(w.name) + ", " + row.title);
      fresh_scratch();
      const std::string target = row.make(scratch());
      const auto before = kinds_in(scratch());
      fs::remove(in.folder / "started");
      setenv("SAVES_CHILD_WRITER", std::to_string(i).c_str(), 1);
      setenv("SAVES_CHILD_TARGET", target.c_str(), 1);
      setenv("SAVES_CHILD_INPUTS", in.folder.c_str(), 1);
      uint32_t child = 0;
      ASSERT_TRUE(platform::start_process(self.c_str(), {self, "--gtest_filter=WholeFileSavesChild.SaveUntilKilled"},
                                          INVALID_HANDLE_VALUE, &child));
      unsetenv("SAVES_CHILD_WRITER");
      unsetenv("SAVES_CHILD_TARGET");
      unsetenv("SAVES_CHILD_INPUTS");
      for (int wait = 0; wait < 3000 && !fs::exists(in.folder / "started"); ++wait) platform::sleep_milliseconds(2);
      platform::sleep_milliseconds(1 + random() % 60);
      ASSERT_TRUE(platform::end_process(child));
      int code = 0;
      platform::wait_process(child, true, &code);
      // The killed writer may have saved any number of times: the target is
      // the old text or the whole new one, never anything between.
      const std::string now = read_file(scratch() / row.receiver);
      EXPECT_TRUE(now == OLD_TEXT || now == expected) << "size " << now.size() << " of " << expected.size();
      auto after = kinds_in(scratch());
      for (const auto& [name, kind] : before) EXPECT_EQ(after[name], kind) << "kind of " << name;
      std::set<std::string> allowed(w.backups.begin(), w.backups.end());
      for (const auto& [name, kind] : after)
        if (!before.count(name) && !allowed.count(name)) {
          // Only a new file caught between getting its name and its rename
          // may stay; it is whole and hidden, for the start-up sweep.
          EXPECT_EQ(fs::path(name).filename().string().rfind(".target", 0), 0u) << "left behind: " << name;
          EXPECT_TRUE(read_file(scratch() / name) == expected || read_file(scratch() / name) == OLD_TEXT) << name;
        }
    }
  }
}

}  // namespace
