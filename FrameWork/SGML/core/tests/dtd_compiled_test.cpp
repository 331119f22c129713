// Compiled DTD files: a DTD written and read back with its names usable at
// the new pool addresses, and the error of every step on crafted files.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/dtd_compiled.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// Fixture that gives each test a file of its own: SetUp builds the name from the random seed and
// the test's name, so tests of this class running side by side do not write to one path. TearDown
// removes the file, and a test that wrote none is no problem, because removing a missing path only
// returns false.
class CompiledDtd : public ::testing::Test {
 protected:
  void SetUp() override {
    path = (std::filesystem::temp_directory_path() /
            ("cadrel_dtd_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".cdtd"))
               .string();
  }
  void TearDown() override { std::filesystem::remove(path); }
  // Gives the whole file as raw bytes, zeros included, or an empty string if it cannot be opened.
  // Binary mode matters because the tests address fields by offset.
  std::string bytes() {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void put(const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
  }
  // A file holding only the CSS property list: header, block and "TL_PA".
  std::string css_only_file() {
    // EXPECT is used here because the fatal ASSERT forms cannot stand in a function that returns a
    // value. A failed write therefore shows up again in the callers' own checks.
    dtd d;
    EXPECT_EQ(d.default_css(), 0);
    EXPECT_EQ(d.write_compiled_to_file(path.c_str(), "css"), 0);
    return bytes();
  }
  std::string path;
};

// Offset of the first record: a 120-byte file header, then the raw block. Both kinds of header
// keep the name at +8 and the type at +56, so the helpers below take the header's start as an
// argument.
constexpr size_t first_record = 120 + DTD_RAW_BLOCK_SIZE;

// The first bytes of a record's header: the magic word, the header size and
// the record's name with its terminating zero.
std::string record_start(const char* name) {
  // The words are laid out in the machine's byte order, like the values that set32 patches in. The
  // explicit size keeps the zero bytes of 120 in the string, and the name's terminator stops a
  // short name from matching the start of a longer one.
  const uint32_t words[2] = {0x99887766u, 120u};
  std::string start(reinterpret_cast<const char*>(words), sizeof words);
  start.append(name, std::strlen(name) + 1);
  return start;
}

TEST_F(CompiledDtd, RoundTripKeepsNamesUsable) {
  dtd written;
  ASSERT_EQ(written.default_html(4, nullptr), 0);
  token_user_s row{0x10000001, 0, 7, "first text", "second", 9};
  ASSERT_EQ(written.add_token_user_data(&row), 0);
  ASSERT_EQ(written.write_compiled_to_file(path.c_str(), "html4"), 0);

  dtd read;
  // The reader starts out filled with a different kind, 48, so the comparisons below fail if the
  // load leaves old content in place or adds to it.
  ASSERT_EQ(read.default_html(48, nullptr), 0);  // replaced by the load
  ASSERT_EQ(read.load_compiled_from_file(path.c_str(), "html4"), 0);
  EXPECT_EQ(read.dtd_type, written.dtd_type);
  EXPECT_EQ(read.dtd_flags, written.dtd_flags);
  EXPECT_STREQ(read.description, "HTML 4.01 Transitional");
  EXPECT_EQ(read.xmlns_get_entry_count(), 0);
  ASSERT_EQ(read.elements.entries.size(), written.elements.entries.size());
  ASSERT_EQ(read.attributes.entries.size(), written.attributes.entries.size());
  EXPECT_EQ(read.eam.rows().size(), written.eam.rows().size());
  for (const char* name : {"TABLE", "td", "BLOCKQUOTE"}) {
    uint32_t a = 0, b = 0;
    // The returned index is compared as well as the token, so the order of the entries must
    // survive the round trip too.
    EXPECT_EQ(written.element_to_token(name, &a), read.element_to_token(name, &b)) << name;
    EXPECT_EQ(a, b) << name;
  }
  char name[DTD_NAME_BUFFER];
  ASSERT_GE(read.token_to_element(0x1000006Du, name), 0);
  EXPECT_STREQ(name, "TABLE");
  // Both objects are alive, so equal pointers would mean that the loaded entries still refer to
  // the writer's pool. The texts of the user data row below are read through pointers as well.
  EXPECT_NE(read.elements.entries[0].name, written.elements.entries[0].name);
  uint32_t value = 0;
  ASSERT_GE(read.char_entity_to_value("&amp;", &value), 0);
  EXPECT_EQ(value, 0x26u);
  int index = -1;
  ASSERT_GE(read.get_token_user_data_index(0, 0x10000001u, &index), 0);
  EXPECT_STREQ(read.user_data.rows[static_cast<size_t>(index)].text_1, "first text");
  EXPECT_EQ(read.user_data.rows[static_cast<size_t>(index)].data_2, 9u);
}

TEST_F(CompiledDtd, OnlyTheListsThatExistAreWritten) {
  const std::string data = css_only_file();
  // Guards the substr call, which throws when its start lies past the end, and shows that entries
  // follow the record's 120-byte header.
  ASSERT_GT(data.size(), first_record + 120);
  EXPECT_EQ(data.substr(first_record + 8, 6), std::string("TL_PA\0", 6));
  // Records are looked for by their headers: the entries carry the writer's
  // addresses, whose bytes may spell any name.
  EXPECT_EQ(data.find(record_start("TL_EA")), std::string::npos);
  EXPECT_EQ(data.find(record_start("EAM")), std::string::npos);
  // Proves that the search pattern can match at all; without it the two searches above could pass
  // merely because record_start built something wrong.
  EXPECT_NE(data.find(record_start("TL_PA")), std::string::npos);
  dtd read;
  ASSERT_EQ(read.load_compiled_from_file(path.c_str(), "css"), 0);
  EXPECT_FALSE(read.properties.entries.empty());
  EXPECT_TRUE(read.elements.entries.empty());
  uint32_t token = 0;
  EXPECT_GE(read.property_to_token("margin-left", &token), 0);
}

TEST_F(CompiledDtd, Tags) {
  dtd d;
  ASSERT_EQ(d.default_css(), 0);
  ASSERT_EQ(d.write_compiled_to_file(path.c_str(), "abcdefghij"), 0);
  // The tag field takes seven characters and a zero, so writing "abcdefghij" stores "abcdefg".
  // Loading does not shorten its argument: the ten-letter tag is refused, the stored seven letters
  // are accepted, and a null tag does not act as a wildcard.
  EXPECT_EQ(bytes().substr(48, 8), std::string("abcdefg\0", 8));
  dtd read;
  EXPECT_EQ(read.load_compiled_from_file(path.c_str(), "abcdefghij"), static_cast<int>(0x84001005u));
  EXPECT_EQ(read.load_compiled_from_file(path.c_str(), "abcdefg"), 0);
  EXPECT_EQ(read.load_compiled_from_file(path.c_str(), nullptr), static_cast<int>(0x84001005u));
}

TEST_F(CompiledDtd, CraftedFilesGiveTheirStep) {
  const std::string good = css_only_file();
  // Works on a copy, so the good file stays intact for the next case. An offset too near the end
  // is reported as a failure and the data comes back unchanged.
  auto set32 = [](std::string data, size_t at, uint32_t value) {
    if (at + 4 > data.size()) {
      ADD_FAILURE() << "no 4 bytes at " << at << " in " << data.size();
      return data;
    }
    data.replace(data.begin() + static_cast<ptrdiff_t>(at), data.begin() + static_cast<ptrdiff_t>(at + 4),
                 reinterpret_cast<const char*>(&value), 4);
    return data;
  };
  // Clears the 32 bytes of the name field first, so no letters of a longer old name remain behind
  // the new one.
  auto named = [](std::string data, size_t at, const char* name) {
    std::memset(&data[at + 8], 0, 32);
    std::memcpy(&data[at + 8], name, std::strlen(name));
    return data;
  };
  std::string bad_version = good;
  bad_version[42] = '2';
  std::string bad_pool_address = good;
  const uint64_t far = 0x10;
  // Replaces the pool address in the record's header with 0x10. The entries still carry the
  // writer's real addresses, which then do not fall inside the pool, and the load answers
  // 0x84003403.
  std::memcpy(&bad_pool_address[first_record + 104], &far, 8);
  struct crafted_case { const char* what; std::string data; int rc; };
  // Each case damages the good file in one place, or in two where a record is renamed and retyped.
  // The record's name selects the reader and the type is checked after that: a wrong type under
  // "TL_PA" gives 0x84003401, but under "TL_AA" it gives 0x84003201. A name that no reader knows
  // ends in 0x8400F000.
  const crafted_case cases[] = {
      {"empty file", "", static_cast<int>(0x84001000u)},
      {"short header", good.substr(0, 60), static_cast<int>(0x84001000u)},
      {"magic", set32(good, 0, 0x12345678u), static_cast<int>(0x84001001u)},
      {"header size", set32(good, 4, 121), static_cast<int>(0x84001002u)},
      {"file name", named(good, 0, "Other DTD"), static_cast<int>(0x84001003u)},
      {"version", bad_version, static_cast<int>(0x84001004u)},
      {"file type", set32(good, 56, DTD_RECORD_TOKEN_LIST), static_cast<int>(0x84001005u)},
      {"short block", good.substr(0, 120 + 100), static_cast<int>(0x84001006u)},
      {"block length", set32(good, 120, 7512), static_cast<int>(0x84001006u)},
      {"record magic", set32(good, first_record, 1), static_cast<int>(0x84002001u)},
      {"record size", set32(good, first_record + 4, 0), static_cast<int>(0x84002002u)},
      {"list type", set32(good, first_record + 56, DTD_RECORD_EAM), static_cast<int>(0x84003401u)},
      {"list as attributes", set32(named(good, first_record, "TL_AA"), first_record + 56, 7),
       static_cast<int>(0x84003201u)},
      {"entries cut", good.substr(0, first_record + 120 + 200), static_cast<int>(0x84003402u)},
      {"names outside the pool", bad_pool_address, static_cast<int>(0x84003403u)},
      {"map type", set32(named(good, first_record, "EAM"), first_record + 56, DTD_RECORD_ECM),
       static_cast<int>(0x84004001u)},
      {"context map type", named(good, first_record, "ECM"), static_cast<int>(0x84005001u)},
      {"user data type", named(good, first_record, "TUD"), static_cast<int>(0x84006001u)},
      {"unknown record", named(good, first_record, "XYZ"), static_cast<int>(0x8400F000u)},
  };
  for (const crafted_case& c : cases) {
    put(c.data);
    dtd read;
    EXPECT_EQ(read.load_compiled_from_file(path.c_str(), "css"), c.rc) << c.what;
  }
  // Ending right after the raw block: an empty DTD of the saved kind.
  dtd kind;
  ASSERT_EQ(kind.default_html(5, nullptr), 0);
  ASSERT_EQ(kind.write_compiled_to_file(path.c_str(), nullptr), 0);
  // Cuts the file at the first record's offset, so the type and flags checked below can only come
  // from the file header and the raw block.
  put(bytes().substr(0, first_record));
  dtd read;
  ASSERT_EQ(read.load_compiled_from_file(path.c_str(), nullptr), 0);
  EXPECT_EQ(read.dtd_type, kind.dtd_type);
  EXPECT_EQ(read.dtd_flags, kind.dtd_flags);
  EXPECT_TRUE(read.elements.entries.empty());
  EXPECT_EQ(read.load_compiled_from_file("/nonexistent/dir/x.cdtd", nullptr) < 0, true);
}

}  // namespace
