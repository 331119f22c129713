// Replacing module resources: libraries made at test time with the MinGW
// resource compiler and linker are changed through ReplaceModuleResource,
// ReplaceModuleIcon and the section writer, then read back by our reader
// and by wrestool; failures leave the file as it was.
#include "FrameWork/Support/fn_windows/pe_resource_update.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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
#include "FrameWork/Support/fn_windows/tests/little_endian.h"

using test_files::read_file;
using test_files::write_file;
using little_endian::put16;
using little_endian::put32;

namespace {

uint16_t le16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

// An icon file of `count` images; image i is `10 + i` bytes of the letter
// 'a' + i (the writer copies images, it does not read them).
std::string lettered_icon_file(int count, uint16_t type = 1) {
  std::string file;
  put16(file, 0), put16(file, type), put16(file, static_cast<uint16_t>(count));
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(count);
  for (int i = 0; i < count; ++i) {
    file += static_cast<char>(16 + i), file += static_cast<char>(16 + i), file += '\0', file += '\x55';
    put16(file, 1), put16(file, 32), put32(file, 10 + static_cast<uint32_t>(i)), put32(file, offset);
    offset += 10 + static_cast<uint32_t>(i);
  }
  for (int i = 0; i < count; ++i) file += std::string(10 + static_cast<size_t>(i), static_cast<char>('a' + i));
  return file;
}

// What wrestool sees: each resource's list line and its bytes.
std::string wrestool_view(const std::string& module) {
  std::string listed = peer::output("wrestool -l " + module), view;
  for (std::istringstream lines(listed); std::getline(lines, listed);) {
    std::string line = listed.substr(0, listed.find(" ["));
    view += line + " = ";
    view += peer::output("wrestool -x --raw " + line + " " + module) + "\n";
  }
  return view;
}

// Our reader's view in wrestool's words.
std::string reader_view(const std::string& module) {
  pe_module read;
  if (pe_resources::read_file(module.c_str(), &read) < 0) return "(unreadable)";
  std::string view;
  for (const pe_resource& r : read.resources) {
    std::string name = r.name.is_id ? std::to_string(r.name.id) : "'" + pe_resources::key_text(r.name) + "'";
    view += "--type=" + std::to_string(r.type.id) + " --name=" + name + " --language=" + std::to_string(r.language) +
            " = " + std::string(r.data) + "\n";
  }
  return view;
}

constexpr uint32_t NO_DATA = 0xC6000004u;

class ReplaceResources : public functions_test {
 public:
  static std::string folder;
  std::string module;
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/cadrel_pe_update_XXXXXX";
    folder = mkdtemp(pattern);
    write_file(folder + "/blob.bin", "hello world");
    write_file(folder + "/app.ico", lettered_icon_file(2));
    write_file(folder + "/test.rc",
               "1 RCDATA \"blob.bin\"\nGREETING RCDATA { \"Hi there\\0\" }\n"
               "APP ICON \"app.ico\"\nSTRINGTABLE { 1 \"first\" }\n");
    write_file(folder + "/empty.s", ".text\nnop\n");
    std::string build = "cd " + folder +
                        " && x86_64-w64-mingw32-windres --preprocessor=cpp -i test.rc -o test.o 2>&1"
                        " && x86_64-w64-mingw32-ld --dll -e 0 -o original.dll test.o 2>&1"
                        " && x86_64-w64-mingw32-as -o empty.o empty.s 2>&1"
                        " && x86_64-w64-mingw32-ld --dll -e 0 -o bare.dll empty.o 2>&1";
    std::printf("%s", peer::output(build).c_str());
  }
  static void TearDownTestSuite() { peer::output("rm -rf " + folder); }
  void SetUp() override {
    std::string original = read_file(folder + "/original.dll");
    if (original.empty()) GTEST_SKIP() << "the MinGW resource tools are not installed";
    module = folder + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".dll";
    write_file(module, original);
  }
  uint32_t replace_resource(int type, const std::string& name, const std::string& source) {
    start().astring(module).integer(type).astring(name).astring(source);
    EXPECT_EQ(run(&script::replace_module_resource), 0);
    return code();
  }
  uint32_t replace_icon(const std::string& group, const std::string& source) {
    start().astring(module).astring(group).astring(source);
    EXPECT_EQ(run(&script::replace_module_icon), 0);
    return code();
  }
  pe_module resources() {
    pe_module out;
    EXPECT_EQ(pe_resources::read_file(module.c_str(), &out), 0);
    return out;
  }
  const pe_resource* find(const pe_module& all, uint16_t type, const std::string& name) {
    for (const pe_resource& r : all.resources)
      if (r.type.id == type && pe_resources::key_text(r.name) == name) return &r;
    return nullptr;
  }
  // The ids a group's entries name, in order.
  std::vector<int> group_ids(const std::string& name) {
    auto all = resources();
    const pe_resource* group = find(all, 14, name);
    std::vector<int> ids;
    if (!group) return ids;
    for (size_t i = 0; 6 + 14 * (i + 1) <= group->data.size(); ++i) ids.push_back(le16(group->data, 6 + 14 * i + 12));
    return ids;
  }
};
std::string ReplaceResources::folder;

TEST_F(ReplaceResources, ReadReplaceReadAsWrestoolSeesIt) {
  std::string before = reader_view(module);
  ASSERT_EQ(before, wrestool_view(module));
  write_file(folder + "/five.bin", "abcde");
  EXPECT_EQ(replace_resource(10, "#1", folder + "/five.bin"), 0u);
  std::string after = reader_view(module);
  EXPECT_EQ(after, wrestool_view(module));
  // The neutral language's copy joins the library's own one; five bytes
  // become eight; everything else is as it was.
  std::string expected = before;
  size_t at = expected.find("hello world\n");
  ASSERT_NE(at, std::string::npos);
  expected.insert(at + 12, "--type=10 --name=1 --language=2048 = " + std::string("abcde\0\0\0", 8) + "\n");
  EXPECT_EQ(after, expected);

  // A new name of a new type, in the neutral language, large enough to
  // move everything behind it.
  write_file(folder + "/large.bin", std::string(40000, 'z'));
  EXPECT_EQ(replace_resource(23, "Big_One", folder + "/large.bin"), 0u);
  after = reader_view(module);
  EXPECT_EQ(after, wrestool_view(module));
  EXPECT_NE(after.find("--type=23 --name='Big_One' --language=2048 = " + std::string(40000, 'z')), std::string::npos);
  // Replacing it again does not add a second one.
  EXPECT_EQ(replace_resource(23, "big_one", folder + "/five.bin"), 0u);
  auto all = resources();
  EXPECT_EQ(std::count_if(all.resources.begin(), all.resources.end(), [](const pe_resource& r) { return r.type.id == 23; }),
            1);
  EXPECT_EQ(reader_view(module), wrestool_view(module));
  // The linker's symbol table behind the sections still reads.
  EXPECT_NE(peer::output("x86_64-w64-mingw32-objdump -t " + module + " 2>&1").find("SYMBOL TABLE"), std::string::npos);
}

// A module named with the Windows delimiter is read and replaced as the
// same file: the new resource is listed and read back, and no file of the
// whole name is left in the current folder.
TEST_F(ReplaceResources, AModuleNamedWithBackslashesIsTheOneReplaced) {
  std::string windows_name = module;
  std::replace(windows_name.begin(), windows_name.end(), '/', '\\');
  write_file(folder + "/five.bin", "abcde");
  start().astring(windows_name).integer(10).astring("NEWNAME").astring(folder + "/five.bin");
  ASSERT_EQ(run(&script::replace_module_resource), 0);
  EXPECT_EQ(code(), 0u);
  const pe_module all = resources();
  const pe_resource* added = find(all, 10, "NEWNAME");
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(std::string(added->data), std::string("abcde\0\0\0", 8));
  EXPECT_FALSE(std::filesystem::exists(windows_name));
  EXPECT_EQ(reader_view(module), wrestool_view(module));
}

TEST_F(ReplaceResources, FailuresLeaveTheModuleAlone) {
  std::string original = read_file(module);
  write_file(folder + "/nothing.bin", "");
  struct Case {
    std::string module, source;
    uint32_t code;
    const char* text;
  } cases[] = {
      {module, "", NO_DATA, "Source resouce must be supplied"},
      {module, folder + "/missing.bin", 0x85400002u, "Error reading source data file"},  // the file layer's code
      {module, folder + "/nothing.bin", NO_DATA, "No data for resource"},
      {folder + "/missing.dll", folder + "/blob.bin", 0xC5000002u, "Error reading module file"},
      {folder + "/blob.bin", folder + "/blob.bin", 0xC50000C1u, "Error reading module file"},
  };
  for (const Case& c : cases) {
    start().astring(c.module).integer(10).astring("#1").astring(c.source);
    ASSERT_EQ(run(&script::replace_module_resource), 0);
    EXPECT_EQ(code(), c.code) << c.text;
    EXPECT_EQ(last_error(), c.code) << c.text;
    EXPECT_STREQ(s.last_error_text, c.text);
  }
  EXPECT_EQ(read_file(module), original);
  EXPECT_EQ(read_file(folder + "/blob.bin"), "hello world");
  start().astring(module).integer(10).astring("#1").astring(folder + "/blob.bin").integer(1);
  EXPECT_EQ(run(&script::replace_module_resource), static_cast<int>(SP_ERROR_EXTRA));
}

// Headers that would have the rebuilt image padded out to gigabytes are
// refused before anything is built; the module stays as it was.
TEST_F(ReplaceResources, HostileHeadersAreRefused) {
  const std::string original = read_file(module);
  const uint32_t pe = static_cast<uint8_t>(original[0x3C]) | static_cast<uint8_t>(original[0x3D]) << 8;
  const size_t optional = pe + 24;
  auto patched = [&](size_t at, uint32_t value) {
    std::string copy = original;
    for (int i = 0; i < 4; ++i) copy[at + i] = static_cast<char>(value >> (8 * i));
    return copy;
  };
  write_file(folder + "/five.bin", "abcde");
  struct Case {
    const char* what;
    std::string image;
  } cases[] = {
      {"a file alignment of 1 GiB", patched(optional + 36, 0x40000000u)},
      {"a file alignment of 3", patched(optional + 36, 3)},
      {"headers larger than the file", patched(optional + 60, 0x7FFFF000u)},
  };
  for (const Case& c : cases) {
    write_file(module, c.image);
    EXPECT_EQ(replace_resource(10, "NEW", folder + "/five.bin"), 0xC50000C1u) << c.what;
    EXPECT_STREQ(s.last_error_text, "Error updating module file") << c.what;
    EXPECT_TRUE(read_file(module) == c.image) << c.what;
  }
}

TEST_F(ReplaceResources, IconGroupsReuseTheirIdsAndTakeFreeOnes) {
  ASSERT_EQ(group_ids("APP"), (std::vector<int>{1, 2}));
  // Three images over a group of two: ids 1 and 2 again, then the first
  // free id counted from 3.
  write_file(folder + "/three.ico", lettered_icon_file(3));
  EXPECT_EQ(replace_icon("APP", folder + "/three.ico"), 0u);
  EXPECT_EQ(group_ids("APP"), (std::vector<int>{1, 2, 3}));
  auto all = resources();
  ASSERT_NE(find(all, 3, "#3"), nullptr);
  EXPECT_EQ(find(all, 3, "#3")->data, std::string(12, 'c'));
  EXPECT_EQ(find(all, 3, "#3")->language, 1033);
  const pe_resource* group = find(all, 14, "APP");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->data.size(), 6u + 14 * 3);
  EXPECT_EQ(group->data[6 + 3], '\0');  // the reserved byte is written as 0
  EXPECT_EQ(le16(group->data, 6 + 14 * 2 + 8), 12);  // the image's size
  EXPECT_EQ(reader_view(module), wrestool_view(module));
  // One image over three: the other two go.
  write_file(folder + "/one.ico", lettered_icon_file(1));
  EXPECT_EQ(replace_icon("APP", folder + "/one.ico"), 0u);
  EXPECT_EQ(group_ids("APP"), (std::vector<int>{1}));
  all = resources();
  EXPECT_EQ(find(all, 3, "#2"), nullptr);
  EXPECT_EQ(find(all, 3, "#3"), nullptr);
  // A new group starts from the first free id counted from 1.
  EXPECT_EQ(replace_icon("OTHER", folder + "/three.ico"), 0u);
  EXPECT_EQ(group_ids("OTHER"), (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(reader_view(module), wrestool_view(module));
}

TEST_F(ReplaceResources, BadIconFilesAreRefused) {
  std::string original = read_file(module);
  std::string cut = lettered_icon_file(2);
  cut.resize(cut.size() - 1);
  std::string too_many = lettered_icon_file(255);
  struct Case {
    const char* what;
    std::string data;
    uint32_t code;
    const char* text;
  } cases[] = {
      {"a cursor file", lettered_icon_file(1, 2), NO_DATA, "Invalid icon data"},
      {"the last image cut", cut, NO_DATA, "Invalid icon data"},
      {"255 images", too_many, 0x83000004u, "Too many icons in source"},
      {"nothing", "", NO_DATA, "No data for icon"},
  };
  for (const Case& c : cases) {
    write_file(folder + "/bad.ico", c.data);
    EXPECT_EQ(replace_icon("APP", folder + "/bad.ico"), c.code) << c.what;
    EXPECT_STREQ(s.last_error_text, c.text) << c.what;
  }
  EXPECT_EQ(replace_icon("APP", ""), NO_DATA);
  EXPECT_STREQ(s.last_error_text, "Source icon must be supplied");
  write_file(folder + "/ok.ico", lettered_icon_file(254));
  EXPECT_EQ(replace_icon("APP", folder + "/ok.ico"), 0u);  // 254 are allowed
  EXPECT_EQ(group_ids("APP").size(), 254u);
  write_file(module, original);
  start().astring(folder + "/missing.dll").astring("APP").astring(folder + "/ok.ico");
  ASSERT_EQ(run(&script::replace_module_icon), 0);
  EXPECT_EQ(code(), 0xC5000002u);
  EXPECT_STREQ(s.last_error_text, "Error loading module file");
}

// A 64-bit library of headers only: no sections at all.
std::string headers_only_module() {
  std::string image(0x200, '\0');
  auto at16 = [&](size_t at, uint16_t v) { image[at] = static_cast<char>(v & 0xFF), image[at + 1] = static_cast<char>(v >> 8); };
  auto at32 = [&](size_t at, uint32_t v) { at16(at, v & 0xFFFF), at16(at + 2, static_cast<uint16_t>(v >> 16)); };
  image[0] = 'M', image[1] = 'Z';
  at32(0x3C, 0x40);
  image.replace(0x40, 4, std::string("PE\0\0", 4));
  at16(0x44, 0x8664), at16(0x54, 240), at16(0x56, 0x2022);
  at16(0x58, 0x20B);
  at32(0x58 + 32, 0x1000), at32(0x58 + 36, 0x200);  // section and file alignment
  at32(0x58 + 56, 0x1000), at32(0x58 + 60, 0x200);  // image and headers size
  at32(0x58 + 108, 16);                             // data directories
  return image;
}

TEST_F(ReplaceResources, AModuleWithoutResourcesGetsASection) {
  write_file(folder + "/headers.dll", headers_only_module());
  // The second has no section the new one could follow: it must still not
  // land on the headers (RVA 0 reads as "no resources").
  for (const char* name : {"/bare.dll", "/headers.dll"}) {
    module = folder + name;
    ASSERT_FALSE(read_file(module).empty());
    EXPECT_EQ(reader_view(module), "") << name;
    pe_resource_update update;
    ASSERT_EQ(update.begin(module.c_str()), 0);
    std::string data = "added";
    pe_resource_key type, id;
    type.id = 10;
    id.id = 5;
    ASSERT_EQ(update.put(type, id, 1033, &data), 0);
    EXPECT_EQ(update.put(type, pe_resources::key_of("#6"), 1033, nullptr), static_cast<int>(0xC5000716u));
    ASSERT_EQ(update.commit(), 0);
    EXPECT_EQ(reader_view(module), "--type=10 --name=5 --language=1033 = added\n") << name;
    EXPECT_EQ(reader_view(module), wrestool_view(module)) << name;
    EXPECT_NE(peer::output("x86_64-w64-mingw32-objdump -h " + module + " 2>&1").find(".rsrc"), std::string::npos);
  }
}

}  // namespace
