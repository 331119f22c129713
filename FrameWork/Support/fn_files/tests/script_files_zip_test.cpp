// ZIP functions: archives built and written, then opened, listed, looked up
// and extracted to strings, files, objects and folders; the handle and
// entry errors; hostile names and links; and archives read and written by
// the zip, unzip and Python peers.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/fn_general/tests/script_functions_fixture.h"
#include "FrameWork/Support/script/script_handles.h"
#include "FrameWork/Support/core/tests/test_files.h"

namespace fs = std::filesystem;

using test_files::read_file;
using test_files::write_file_with_folders;

namespace {

// The shell's own lookup answers with status 0 when the tool is on the path. The name goes into
// the command unquoted, so pass plain tool names only.
bool have(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Gives each test a folder of its own, removed at the end, and builds and opens archives through
// the script functions themselves, so a fault in zip_create, zip_add_file, zip_write or zip_open
// shows in nearly every test here.
class zip_test : public functions_test {
 public:
  fs::path folder;
  zip_test() {
    folder = fs::temp_directory_path() /
             ("zip_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Two runs can share a seed and so a folder name; what an interrupted run left behind must go
    // first, or old files would change the extraction counts.
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  ~zip_test() override { fs::remove_all(folder); }
  std::string at(const std::string& name) { return (folder / name).string(); }

  // An archive of a.txt, "dir/file.txt" (holding a 0 byte) and b.bin, built
  // through the functions.
  std::string build() {
    write_file_with_folders(folder / "src" / "a.txt", "alpha text");
    // The length is given because a string made from the literal alone would end at the 0 byte: 6
    // + 1 + 5 = 12.
    write_file_with_folders(folder / "src" / "file.txt", std::string("before\0after", 12));
    write_file_with_folders(folder / "src" / "b.bin", std::string(5000, 'b'));
    start();
    EXPECT_EQ(run(&script::zip_create), 0);
    void* zip = handle_result();
    // The second value is the folder inside the archive. nullptr leaves the parameter out and ""
    // passes it empty; both put the entry at the top level.
    const std::pair<const char*, const char*> files[] = {{"a.txt", nullptr}, {"file.txt", "dir"}, {"b.bin", ""}};
    for (const auto& f : files) {
      start().handle(zip).astring(at("src/") + f.first);
      if (f.second != nullptr) astring(f.second);
      // Two results are checked throughout: run() fails when the parameters themselves are wrong,
      // while code() carries the outcome of the ZIP operation after a well-formed call.
      EXPECT_EQ(run(&script::zip_add_file), 0);
      EXPECT_EQ(code(), 0u) << f.first;
    }
    std::string name = at("made.zip");
    start().handle(zip).astring(name);
    EXPECT_EQ(run(&script::zip_write), 0);
    EXPECT_EQ(code(), 0u);
    return name;
  }
  // A failed open still runs with result 0, so only the null handle tells the caller that there is
  // no archive.
  void* open(const std::string& name) {
    start().astring(name);
    EXPECT_EQ(run(&script::zip_open), 0);
    return handle_result();
  }
};

// Entries keep the order in which build() added them, so the indexes 0, 1 and 2 used below stand
// for a.txt, dir/file.txt and b.bin.
TEST_F(zip_test, BuiltArchivesListAndLookUp) {
  void* zip = open(build());
  ASSERT_NE(zip, nullptr);
  start().handle(zip);
  ASSERT_EQ(run(&script::zip_get_entry_count), 0);
  EXPECT_EQ(number(), 3);
  start().handle(zip);
  ASSERT_EQ(run(&script::zip_enumerate_entries), 0);
  EXPECT_EQ(cluster(), "0:\"a.txt\",\r1:\"dir/file.txt\",\r2:\"b.bin\"");
  start().handle(zip);
  ASSERT_EQ(run(&script::zip_enumerate_files), 0);
  // Entries are listed with the stored '/', files with a backslash, which the quoted form doubles.
  EXPECT_EQ(cluster(), "0:\"a.txt\",\r1:\"dir\\\\file.txt\",\r2:\"b.bin\"");
  start().handle(zip);
  ASSERT_EQ(run(&script::zip_enumerate_folders), 0);
  // No entry was added for the folder itself; it is derived from the path of dir/file.txt, and the
  // entry count stays 3.
  EXPECT_EQ(cluster(), "0:\"dir\"");
  start().handle(zip);
  ASSERT_EQ(run(&script::zip_get_folder_count), 0);
  EXPECT_EQ(number(), 1);

  // The lookup ignores case and takes a backslash for the stored '/'.
  start().handle(zip).astring("DIR\\FILE.TXT");
  ASSERT_EQ(run(&script::zip_find_entry), 0);
  EXPECT_EQ(number(), 1);
  // A name that is not found is an answer, not a failed call: run() gives 0, and ERROR_EOD stands
  // in both the result and the last error.
  start().handle(zip).astring("none");
  ASSERT_EQ(run(&script::zip_find_entry), 0);
  EXPECT_EQ(code(), static_cast<uint32_t>(ERROR_EOD));
  EXPECT_EQ(last_error(), static_cast<uint32_t>(ERROR_EOD));
  start().handle(zip).integer(1);
  ASSERT_EQ(run(&script::zip_get_entry_name), 0);
  EXPECT_EQ(text(), "dir\\file.txt");
  start().handle(zip).astring("b.bin");
  ASSERT_EQ(run(&script::zip_get_entry_size), 0);
  EXPECT_EQ(number(), 5000);
  start().handle(zip).integer(2);
  ASSERT_EQ(run(&script::zip_get_entry_compression_type), 0);
  // 8 is the ZIP format's method number for deflate.
  EXPECT_EQ(number(), 8);

  start().handle(zip).integer(0);
  ASSERT_EQ(run(&script::zip_get_entry_props), 0);
  std::string props = cluster();
  // Position 0 pins the first fields and their order. The text stops at "0x" because the offset
  // that follows is not part of the check.
  EXPECT_EQ(props.find("Type:\"File\",\rName:\"a.txt\",\rAdjustedName:\"a.txt\",\rMode:8,\rPosition:\"0x"), 0u)
      << props;
  EXPECT_NE(props.find("ActualSize:10,\rModifiedTime:\"20"), std::string::npos) << props;
  EXPECT_NE(props.find("T"), std::string::npos);
  EXPECT_NE(props.find("CRC:\"0x"), std::string::npos);
}

TEST_F(zip_test, EntryAndHandleErrors) {
  void* reading = open(build());
  start();
  ASSERT_EQ(run(&script::zip_create), 0);
  void* building = handle_result();
  // Building functions refuse a reading object and the other way round.
  start().handle(reading).astring(at("src/a.txt"));
  ASSERT_EQ(run(&script::zip_add_file), 0);
  EXPECT_EQ(code(), 0x86000006u);
  start().handle(building);
  ASSERT_EQ(run(&script::zip_get_entry_count), 0);
  EXPECT_EQ(code(), 0x86000006u);
  // An address that was never registered gives another code than a ZIP object in the wrong mode.
  start().handle(this);
  ASSERT_EQ(run(&script::zip_get_entry_count), 0);
  EXPECT_EQ(code(), 0x85000006u);
  start().integer(0).integer(0);
  ASSERT_EQ(run(&script::zip_extract_to_string), 0);
  EXPECT_EQ(last_error(), 0x85100006u);

  start().handle(reading).astring("missing");
  ASSERT_EQ(run(&script::zip_get_entry_props), 0);
  EXPECT_EQ(code(), 0x81000002u);
  EXPECT_EQ(last_error(), 0x81000002u);
  // The three entries have the indexes 0 to 2, so 3 is the first past the end. A bad index gives
  // ERROR_RANGE, a missing name a code of its own.
  start().handle(reading).integer(3);
  ASSERT_EQ(run(&script::zip_get_entry_props), 0);
  EXPECT_EQ(last_error(), static_cast<uint32_t>(ERROR_RANGE));
  EXPECT_EQ(cluster(), "");
  start().handle(reading).integer(-1);
  ASSERT_EQ(run(&script::zip_get_entry_size), 0);
  EXPECT_EQ(code(), static_cast<uint32_t>(ERROR_RANGE));
  // From here the parameters themselves are wrong, so run() returns the error. The two functions
  // word the same refusal of a wide name differently.
  start().handle(reading).wstring(u"a.txt");
  EXPECT_EQ(run(&script::zip_get_entry_size), SP_ERROR_TYPE);
  EXPECT_STREQ(s.extended_error_text, "Parameter 2, must be compatible ANSI string.");
  start().handle(reading).wstring(u"a.txt").astring(at("x"));
  EXPECT_EQ(run(&script::zip_extract_file), SP_ERROR_TYPE);
  EXPECT_STREQ(s.extended_error_text, "Parameter 2, must be compatible 8-bit (ANSI) string.");
  start().handle(reading).real(1.0);
  EXPECT_EQ(run(&script::zip_get_entry_size), SP_ERROR_TYPE);
  start().handle(reading);
  EXPECT_EQ(run(&script::zip_get_entry_size), SP_ERROR_MISSING);
  start().handle(reading).integer(0).integer(1);
  EXPECT_EQ(run(&script::zip_get_entry_size), SP_ERROR_EXTRA);

  // A damaged archive gives no handle and the reader's reason.
  write_file_with_folders(folder / "bad.zip", "this is no archive at all");
  start().astring(at("bad.zip"));
  ASSERT_EQ(run(&script::zip_open), 0);
  EXPECT_EQ(handle_result(), nullptr);
  EXPECT_LT(s.last_error_code, 0);
  EXPECT_NE(std::string(s.last_error_text).find("Fail at offset"), std::string::npos) << s.last_error_text;
}

TEST_F(zip_test, ExtractionTargets) {
  void* zip = open(build());
  start().handle(zip).astring("dir/file.txt");
  ASSERT_EQ(run(&script::zip_extract_to_string), 0);
  // Read back as text, the 12-byte entry ends at its 0 byte; the pool further down receives all 12
  // bytes.
  EXPECT_EQ(text(), "before");
  start().handle(zip).integer(0).astring(at("a-copy.txt"));
  ASSERT_EQ(run(&script::zip_extract_file), 0);
  EXPECT_EQ(code(), 0u);
  EXPECT_EQ(read_file(folder / "a-copy.txt"), "alpha text");
  start().handle(zip).integer(0).astring("");
  ASSERT_EQ(run(&script::zip_extract_file), 0);
  EXPECT_EQ(code(), static_cast<uint32_t>(ERROR_RANGE));

  auto* pool = new xStringPool;
  // The old text is 12 characters long as well, so it is the comparison of the bytes, not the size
  // alone, that shows it was replaced.
  pool->append_string("old contents");
  ASSERT_EQ(s.register_object(pool, SL_HANDLE_POOL, 0, 0), 0);
  start().handle(zip).astring("dir/file.txt").handle(pool);
  ASSERT_EQ(run(&script::zip_extract_file), 0);
  EXPECT_EQ(code(), 0u);
  ASSERT_EQ(pool->get_pool_size(), 12);
  EXPECT_EQ(std::string(pool->get_string_pointer(0), 12), std::string("before\0after", 12));

  start().astring(at("target.bin"));
  ASSERT_EQ(run(&script::create_file), 0);
  void* file = handle_result();
  start().handle(zip).astring("b.bin").handle(file);
  ASSERT_EQ(run(&script::zip_extract_file), 0);
  EXPECT_EQ(code(), 0u);
  // The file is closed before it is read back, so that nothing written is still held by the open
  // object.
  start().handle(file);
  run(&script::close_file);
  EXPECT_EQ(read_file(folder / "target.bin"), std::string(5000, 'b'));

  // A ZIP handle is registered but is no target to write to, which gives a different code from an
  // unknown handle.
  start().handle(zip).integer(0).handle(zip);
  ASSERT_EQ(run(&script::zip_extract_file), 0);
  EXPECT_EQ(code(), 0x85200006u);
}

TEST_F(zip_test, ExtractToFolderKeepsFilesFiltersAndCounts) {
  std::string archive = build();
  void* zip = open(archive);
  start().handle(zip).astring(at("out"));
  ASSERT_EQ(run(&script::zip_extract_to_folder), 0);
  EXPECT_EQ(number(), 3);
  EXPECT_EQ(read_file(folder / "out" / "dir" / "file.txt"), std::string("before\0after", 12));
  write_file_with_folders(folder / "out" / "a.txt", "changed");
  // Existing files are kept without overwrite, replaced with it.
  start().handle(zip).astring(at("out"));
  ASSERT_EQ(run(&script::zip_extract_to_folder), 0);
  // The number counts files written, not entries seen: all three exist already, so it is 0.
  EXPECT_EQ(number(), 0);
  EXPECT_EQ(read_file(folder / "out" / "a.txt"), "changed");
  // The first parameter may also be the archive's path instead of a handle; the 1 after the folder
  // turns overwriting on.
  start().astring(archive).astring(at("out")).integer(1);
  ASSERT_EQ(run(&script::zip_extract_to_folder), 0);
  EXPECT_EQ(number(), 3);
  EXPECT_EQ(read_file(folder / "out" / "a.txt"), "alpha text");
  // The filter is matched without case, as a pattern or a whole name.
  struct row {
    // Filters are compared with the backslash form of the name, so "dir/file.txt" matches nothing,
    // and '*' runs across folders: "*.TXT" takes both a.txt and dir\file.txt.
    const char* filter;
    int count;
  } rows[] = {{"*.TXT", 2}, {"DIR\\FILE.TXT", 1}, {"dir/file.txt", 0}, {"?.bin", 1}, {"*.none", 0}};
  for (const row& r : rows) {
    // Overwriting is on because the rows share one folder: without it "DIR\\FILE.TXT" would count
    // 0 after "*.TXT" had written that file.
    start().handle(zip).astring(at("filtered")).integer(1).astring(r.filter);
    ASSERT_EQ(run(&script::zip_extract_to_folder), 0);
    EXPECT_EQ(number(), r.count) << r.filter;
  }
  // A folder that cannot be made stops the call.
  write_file_with_folders(folder / "plain", "x");
  // "plain" is a file, so no folder can be made below it.
  start().handle(zip).astring(at("plain/sub"));
  ASSERT_EQ(run(&script::zip_extract_to_folder), 0);
  EXPECT_LT(s.last_error_code, 0);
  start().astring(at("none.zip")).astring(at("out"));
  ASSERT_EQ(run(&script::zip_extract_to_folder), 0);
  EXPECT_LT(static_cast<int>(code()), 0);
}

TEST_F(zip_test, ExtractToFolderNeverWritesThroughALink) {
  void* zip = open(build());
  fs::create_directories(folder / "out");
  fs::create_directories(folder / "elsewhere");
  fs::create_directory_symlink(folder / "elsewhere", folder / "out" / "dir");
  // This link's target does not exist, so a write through it would create elsewhere/a.txt and fail
  // the last check.
  fs::create_symlink(folder / "elsewhere" / "a.txt", folder / "out" / "a.txt");
  // With overwriting on, the two entries are skipped because of the links and not because
  // something of that name exists.
  start().handle(zip).astring(at("out")).integer(1);
  ASSERT_EQ(run(&script::zip_extract_to_folder), 0);
  EXPECT_EQ(number(), 1);  // only b.bin
  EXPECT_TRUE(fs::is_empty(folder / "elsewhere"));
}

// Many entries in a few folders and one entry larger than the writer's
// buffer: the headers written back in memory and on disk both hold, and the
// folders made once for many entries take them all; a link met deep in a
// path keeps every entry below it out.
TEST_F(zip_test, ManyEntriesAndOneLargeRoundTrip) {
  std::string large(1536 * 1024, '\0');
  uint32_t seed = 7;
  // Pseudo-random bytes hardly compress, so the entry stays large in the archive too, and the
  // fixed seed gives the same bytes in every run. The top byte is taken because the low bits of
  // such a generator repeat quickly.
  for (char& c : large) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
  write_file_with_folders(folder / "src" / "large.bin", large);
  start();
  ASSERT_EQ(run(&script::zip_create), 0);
  void* made = handle_result();
  std::vector<std::pair<std::string, std::string>> entries;
  for (int i = 0; i < 120; ++i) {
    std::string name = "f" + std::to_string(i) + ".txt";
    std::string inside = i < 40 ? "one" : i < 80 ? "one/two" : "three/four/five";
    write_file_with_folders(folder / "src" / name, "entry " + std::to_string(i));
    entries.emplace_back(inside + "/" + name, "entry " + std::to_string(i));
    start().handle(made).astring(at("src/") + name).astring(inside);
    ASSERT_EQ(run(&script::zip_add_file), 0);
    // The large entry goes in the middle, so small ones are written both before and after it: 120
    // + 1 = 121 entries.
    if (i == 60) {
      start().handle(made).astring(at("src/large.bin")).astring("one");
      ASSERT_EQ(run(&script::zip_add_file), 0);
      entries.emplace_back("one/large.bin", large);
    }
  }
  std::string archive = at("many.zip");
  start().handle(made).astring(archive);
  ASSERT_EQ(run(&script::zip_write), 0);
  ASSERT_EQ(code(), 0u);
  // unzip -t reads every entry and checks its CRC, a check that does not rest on the reader under
  // test.
  if (have("unzip")) { EXPECT_EQ(std::system(("unzip -tq " + archive + " >/dev/null").c_str()), 0); }

  start().astring(archive).astring(at("out"));
  ASSERT_EQ(run(&script::zip_extract_to_folder), 0);
  EXPECT_EQ(number(), 121);
  for (const auto& e : entries) EXPECT_EQ(read_file(folder / "out" / e.first), e.second) << e.first;

  fs::create_directories(folder / "linked" / "three");
  fs::create_directories(folder / "elsewhere");
  // The link stands in the middle of three/four/five, so neither the files nor the folder "five"
  // may be created through it.
  fs::create_directory_symlink(folder / "elsewhere", folder / "linked" / "three" / "four");
  start().astring(archive).astring(at("linked"));
  ASSERT_EQ(run(&script::zip_extract_to_folder), 0);
  EXPECT_EQ(number(), 81);  // all but the 40 below three/four
  EXPECT_TRUE(fs::is_empty(folder / "elsewhere"));
}

TEST_F(zip_test, ArchivesFromThePeersAndForThem) {
  std::string archive = build();
  if (have("unzip")) {
    EXPECT_EQ(std::system(("unzip -tq " + archive + " >/dev/null").c_str()), 0);
  }
  if (have("python3")) {
    // The doubled backslash leaves \x00 for Python, which turns it into the 0 byte. namelist()
    // also pins the order of the entries.
    std::string check = "python3 -c \"import zipfile,sys; z=zipfile.ZipFile(sys.argv[1]); "
                        "assert z.testzip() is None; "
                        "assert z.read('dir/file.txt')==b'before\\x00after'; "
                        "assert z.namelist()==['a.txt','dir/file.txt','b.bin']\" " +
                        archive;
    EXPECT_EQ(std::system(check.c_str()), 0);
  }
  // The checks above have already run by now; only the part that needs zip is skipped.
  if (!have("zip")) GTEST_SKIP() << "zip is not installed";
  write_file_with_folders(folder / "tree" / "top.txt", "top");
  // The run is longer than deflate's 32 KB window, and "end" shows that the last bytes arrive.
  write_file_with_folders(folder / "tree" / "sub" / "deep.bin", std::string(70000, '\x01') + "end");
  write_file_with_folders(folder / "tree" / "sub" / "empty.txt", "");
  std::string made = at("peer.zip");
  ASSERT_EQ(std::system(("cd " + (folder / "tree").string() + " && zip -qr " + made + " .").c_str()), 0);
  start().astring(made).astring(at("back"));
  ASSERT_EQ(run(&script::zip_extract_to_folder), 0);
  // zip -r also stores an entry for the folder sub, yet only the three files are counted.
  EXPECT_EQ(number(), 3);
  for (const char* name : {"top.txt", "sub/deep.bin", "sub/empty.txt"})
    EXPECT_EQ(read_file(folder / "back" / name), read_file(folder / "tree" / name)) << name;
}

}  // namespace
