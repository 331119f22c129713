// The own reader of PE resource sections, checked against wrestool on a
// resource-only library made at test time with the MinGW resource compiler
// and linker; damaged copies of it end in the system's "not a valid module".
#include "FrameWork/Support/fn_windows/pe_resources.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_general/tests/script_functions_fixture.h"
// After the fixture, whose headers must come before the standard ones.
#include "FrameWork/Support/filetypes/tests/peer_tools.h"
#include "FrameWork/Support/core/tests/test_files.h"

using test_files::read_file;
using test_files::write_file;

namespace {

constexpr int BAD_MODULE = static_cast<int>(0xC50000C1u);

// One library for the whole suite: an RCDATA file, a named and a numbered
// block, and a string table.
class PeResources : public functions_test {
 public:
  static std::string folder, module;
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/cadrel_pe_XXXXXX";
    folder = mkdtemp(pattern);
    module = folder + "/test.dll";
    write_file(folder + "/blob.bin", "hello world");
    write_file(folder + "/test.rc",
               "1 RCDATA \"blob.bin\"\nGREETING RCDATA { \"Hi there\\0\" }\n7 RCDATA { 1, 2, 3 }\n"
               "STRINGTABLE { 1 \"first\" 2 \"second\" }\n");
    std::string build = "cd " + folder +
                        " && x86_64-w64-mingw32-windres --preprocessor=cpp -i test.rc -o test.o 2>&1"
                        " && x86_64-w64-mingw32-ld --dll -e 0 -o test.dll test.o 2>&1";
    std::printf("%s", peer::output(build).c_str());
  }
  static void TearDownTestSuite() { peer::output("rm -rf " + folder); }
  void SetUp() override {
    if (read_file(module).empty()) GTEST_SKIP() << "the MinGW resource tools are not installed";
  }
};
std::string PeResources::folder, PeResources::module;

TEST_F(PeResources, EveryResourceAsWrestoolSeesIt) {
  pe_module read;
  ASSERT_EQ(pe_resources::read_file(module.c_str(), &read), 0);
  const std::vector<pe_resource>& resources = read.resources;
  std::string listed = peer::output("wrestool -l " + module);
  std::string ours;
  for (const pe_resource& r : resources) {
    std::string name = r.name.is_id ? std::to_string(r.name.id) : "'" + pe_resources::key_text(r.name) + "'";
    ours += "--type=" + std::to_string(r.type.id) + " --name=" + name + " --language=" + std::to_string(r.language);
    ours += "\n";
    std::string extracted = peer::output("wrestool -x --raw --type=" + std::to_string(r.type.id) +
                                           " --name=" + pe_resources::key_text(r.name).substr(r.name.is_id ? 1 : 0) +
                                           " " + module);
    EXPECT_EQ(r.data, extracted) << name;
  }
  std::string expected;
  for (std::istringstream lines(listed); std::getline(lines, listed);) expected += listed.substr(0, listed.find(" [")) + "\n";
  EXPECT_EQ(ours, expected);
  EXPECT_EQ(resources.size(), 4u);
}

TEST_F(PeResources, EnumeratedNamesAndErrors) {
  start().astring(module).integer(10);
  ASSERT_EQ(run(&script::enumerate_module_resources), 0);
  std::string list = cluster();
  for (size_t at; (at = list.find('\r')) != std::string::npos;) list.erase(at, 1);
  EXPECT_EQ(list, "0:\"GREETING\",1:\"#1\",2:\"#7\"");
  struct Case {
    std::string file;
    uint32_t error;
  } cases[] = {
      {folder + "/missing.dll", 0xC5000002u},
      {"/proc/self/exe", 0xC50000C1u},
      {folder + "/blob.bin", 0xC50000C1u},
  };
  for (const Case& c : cases) {
    s.last_error_code = 0;
    start().astring(c.file).integer(10);
    ASSERT_EQ(run(&script::enumerate_module_resources), 0);
    EXPECT_EQ(cluster(), "");
    EXPECT_EQ(last_error(), c.error) << c.file;
    EXPECT_STREQ(s.last_error_text, "File not found");
  }
}

// The module read last is kept for the next call while its file is the
// same; another program's rewrite that keeps the size and the modified time
// (within the clock tick of the last read, or setting it back) must still be
// read anew. "GREETING" becomes "GREETINX" in the rewritten copy.
TEST_F(PeResources, ARewriteKeepingSizeAndTimesIsReadAgain) {
  namespace fs = std::filesystem;
  const std::string original = read_file(module);
  std::string changed = original;
  const std::u16string old_name = u"GREETING", new_name = u"GREETINX";
  size_t at = changed.find(std::string(reinterpret_cast<const char*>(old_name.data()), 2 * old_name.size()));
  ASSERT_NE(at, std::string::npos);
  changed.replace(at, 2 * new_name.size(), reinterpret_cast<const char*>(new_name.data()), 2 * new_name.size());
  const std::string kept = folder + "/kept.dll";
  auto names = [&] {
    start().astring(kept).integer(10);
    EXPECT_EQ(run(&script::enumerate_module_resources), 0);
    std::string list = cluster();
    return list.substr(0, list.find(','));
  };
  struct Case {
    const char* how;
    void (*rewrite)(const std::string& path, const std::string& bytes);
  } cases[] = {
      {"a new file renamed over it",
       [](const std::string& path, const std::string& bytes) {
         write_file(path + ".new", bytes);
         fs::last_write_time(path + ".new", fs::last_write_time(path));
         fs::rename(path + ".new", path);
       }},
      {"rewritten in place",
       [](const std::string& path, const std::string& bytes) {
         const auto modified = fs::last_write_time(path);
         std::fstream(path, std::ios::in | std::ios::out | std::ios::binary).write(bytes.data(), bytes.size());
         fs::last_write_time(path, modified);
       }},
  };
  for (const Case& c : cases) {
    write_file(kept, original);
    EXPECT_EQ(names(), "0:\"GREETING\"") << c.how;
    const auto size = fs::file_size(kept);
    const auto modified = fs::last_write_time(kept);
    c.rewrite(kept, changed);
    ASSERT_EQ(fs::file_size(kept), size) << c.how;
    ASSERT_EQ(fs::last_write_time(kept), modified) << c.how;
    EXPECT_EQ(names(), "0:\"GREETINX\"") << c.how;
  }
}

// Copies of the library with one word changed in its resource tree.
TEST_F(PeResources, DamagedTreesAreRefused) {
  std::string image = read_file(module);
  std::vector<pe_resource> resources;
  ASSERT_EQ(pe_resources::read(image, &resources), 0);
  // The resource section's file offset, found from the first leaf's data.
  size_t root = image.find(std::string("Hi there\0", 9));
  ASSERT_NE(root, std::string::npos);
  uint32_t pe = *reinterpret_cast<const uint32_t*>(image.data() + 0x3C);
  uint16_t optional_size = *reinterpret_cast<const uint16_t*>(image.data() + pe + 20);
  uint32_t resource_rva = *reinterpret_cast<const uint32_t*>(image.data() + pe + 24 + 112 + 16);
  size_t sections = pe + 24 + optional_size;
  size_t base = 0;
  for (int i = 0; i < 8; ++i) {
    const char* s = image.data() + sections + 40 * i;
    uint32_t va = *reinterpret_cast<const uint32_t*>(s + 12), raw = *reinterpret_cast<const uint32_t*>(s + 20);
    if (va == resource_rva) base = raw;
  }
  ASSERT_NE(base, 0u);
  auto patched = [&](size_t at, uint32_t value) {
    std::string copy = image;
    std::memcpy(copy.data() + at, &value, 4);
    return copy;
  };
  struct Case {
    const char* what;
    std::string image;
  } cases[] = {
      {"a type entry that points back at the root", patched(base + 16 + 4, 0x80000000u)},
      {"a subdirectory beyond the section", patched(base + 16 + 4, 0x80FFFFF0u)},
      {"a leaf where a directory belongs", patched(base + 16 + 4, 0x00000010u)},
      {"a name beyond the section", patched(base + 16, 0x80FFFFF0u)},
      {"no PE signature", patched(pe, 0x00004551u)},
      {"a header offset past the end", patched(0x3C, 0x7FFFFFF0u)},
      {"cut short", image.substr(0, base + 20)},
      {"no bytes", std::string()},
  };
  for (const Case& c : cases) EXPECT_EQ(pe_resources::read(c.image, &resources), BAD_MODULE) << c.what;
}

TEST(PeResourceKeys, NamesAndIds) {
  struct Case {
    const char* text;
    bool is_id;
    uint16_t id;
    const char* back;
  } cases[] = {
      {"#7", true, 7, "#7"}, {"#65535", true, 65535, "#65535"}, {"#65536", false, 0, "#65536"},
      {"#", false, 0, "#"},  {"Greeting", false, 0, "Greeting"}, {"#1x", false, 0, "#1x"},
  };
  for (const Case& c : cases) {
    pe_resource_key key = pe_resources::key_of(c.text);
    EXPECT_EQ(key.is_id, c.is_id) << c.text;
    if (c.is_id) {
      EXPECT_EQ(key.id, c.id) << c.text;
    }
    EXPECT_EQ(pe_resources::key_text(key), c.back) << c.text;
  }
  EXPECT_TRUE(pe_resources::key_matches(pe_resources::key_of("greeting"), pe_resources::key_of("GREETING")));
  EXPECT_FALSE(pe_resources::key_matches(pe_resources::key_of("#1"), pe_resources::key_of("1")));
}

}  // namespace
