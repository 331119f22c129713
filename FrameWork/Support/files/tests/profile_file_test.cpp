// The profile-file engine: Windows profile semantics for reads, list forms
// and their cut counts, edits that keep the rest of the file, and atomic
// replacement that never leaves a half-written file.
#include "Platform/profile_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "FrameWork/Support/core/tests/settings_test_folder.h"
#include "Platform/settings_storage.h"
#include "Platform/win_error.h"

namespace {

// Runs the profile-file functions on real files and compares returned texts, counts, error codes
// and the bytes left on disk. Each test gets a fixture with its own settings_test_folder, puts a
// file there, calls the engine by path and reads the result through get, list or the folder's
// contents. Failures are reported in two parts, the return value and win_error::get_last, so the
// error is read straight after the call it belongs to.
class ProfileFileTest : public ::testing::Test {
 protected:
  settings_test_folder temp;
  // Must stay below temp, since members are initialized in the order of declaration and this one
  // uses temp.
  std::string file = temp.path("test.ini");

  std::string get(const char* section, const char* key, const char* fallback = "") {
    char buffer[256];
    platform::profile_get_string(section, key, fallback, buffer, sizeof buffer, file.c_str());
    return buffer;
  }
  // A NUL-separated list as one string with '|' for each NUL.
  static std::string list(const char* buffer, uint32_t count) {
    // The count leaves out the last NUL, so one more character is taken to make the list's end
    // visible.
    std::string text(buffer, count + 1);
    for (char& c : text)
      if (!c) c = '|';
    return text;
  }
};

TEST_F(ProfileFileTest, ValuesAreFoundWithoutCaseTrimmedAndUnquoted) {
  // "top" stands before any section and cannot be reached. Quotes are removed only in pairs, and
  // spaces inside them are kept.
  temp.put(file,
           "top=ignored\n[Main]\r\n  Name = Value with spaces  \r\nQuoted=\"  kept  \"\nSingle='x'\n"
           "Half=\"open\nEmpty=\nnoequals\n[Other]\nName=other\n");
  struct {
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"main", "NAME", "Value with spaces"}, {" Main ", "name ", "Value with spaces"},
      {"Main", "Quoted", "  kept  "},        {"Main", "Single", "x"},
      {"Main", "Half", "\"open"},            {"Other", "Name", "other"},
      {"Main", "Empty", ""},                 {"Main", "noequals", "(default)"},
      {"Main", "top", "(default)"},          {"Missing", "Name", "(default)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(get(c.section, c.key, "(default)  "), c.expected) << c.section << "/" << c.key;
}

TEST_F(ProfileFileTest, MissingFileGivesTheDefaultAndError2) {
  char buffer[16];
  // The count is the length of the default without its NUL.
  EXPECT_EQ(platform::profile_get_string("A", "b", "dflt", buffer, sizeof buffer, file.c_str()), 4u);
  EXPECT_STREQ(buffer, "dflt");
  EXPECT_EQ(win_error::get_last(), 2u);
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(ProfileFileTest, ValueTooLongIsCutToSizeMinusOne) {
  temp.put(file, "[A]\nk=abcdefgh\n");
  char buffer[5];
  EXPECT_EQ(platform::profile_get_string("A", "k", "", buffer, sizeof buffer, file.c_str()), 4u);
  EXPECT_STREQ(buffer, "abcd");
  // With size 0 there is no room even for a NUL, and the count is 0.
  EXPECT_EQ(platform::profile_get_string("A", "k", "", buffer, 0, file.c_str()), 0u);
}

TEST_F(ProfileFileTest, ListsOfSectionsKeysAndLines) {
  temp.put(file, "[One]\na=1\n; comment\n b = 2 \nbare line\n\n[Two]\n[]\n[Three]\n");
  char buffer[256];
  uint32_t count = platform::profile_get_section_names(buffer, sizeof buffer, file.c_str());
  // The name list leaves out the empty "[]". Its count is 4 + 4 + 6 = 14: each name with its NUL,
  // but not the closing one.
  EXPECT_EQ(list(buffer, count), "One|Two|Three||");
  count = platform::profile_get_string("one", nullptr, nullptr, buffer, sizeof buffer, file.c_str());
  // A null key asks for the names of the keys. The bare line has no "=" and is missing here, but
  // the whole section below does list it; the comment is in neither.
  EXPECT_EQ(list(buffer, count), "a|b||");
  count = platform::profile_get_section("ONE", buffer, sizeof buffer, file.c_str());
  EXPECT_EQ(list(buffer, count), "a=1|b=2|bare line||");
  count = platform::profile_get_section("Two", buffer, sizeof buffer, file.c_str());
  // An empty section still gets two NULs, so a caller that walks the list stops at once.
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(buffer[1], 0);
}

TEST_F(ProfileFileTest, CutListsEndInTwoNulsAndCountSizeMinusTwo) {
  temp.put(file, "[Alpha]\n[Beta]\n[Gamma]\n");
  struct {
    uint32_t size;
    uint32_t count;
    const char* text;
  } cases[] = {
      {9, 7, "Alpha|B||"},  // the second name is cut
      {8, 6, "Alpha|||"},
      {7, 5, "Alpha||"},  // room for nothing past the first name's NUL
      {2, 0, "||"},
      {17, 15, "Alpha|Beta|Gamm||"},
      {18, 17, "Alpha|Beta|Gamma||"},
  };
  for (const auto& c : cases) {
    char buffer[32];
    // The filler makes a write past the given size visible, checked at buffer[c.size].
    std::memset(buffer, 'x', sizeof buffer);
    uint32_t count = platform::profile_get_section_names(buffer, c.size, file.c_str());
    EXPECT_EQ(count, c.count) << c.size;
    // Takes count + 2 characters to show both closing NULs. An uncut list has only one behind its
    // count, so the text is shortened to the expected length.
    EXPECT_EQ(list(buffer, count + 1).substr(0, std::strlen(c.text)), c.text) << c.size;
    EXPECT_EQ(buffer[c.size], 'x') << "wrote past the buffer at size " << c.size;
  }
}

TEST_F(ProfileFileTest, WritesKeepTheFileAndEndLinesWithCrLf) {
  temp.put(file, "; settings\n[Main]\nKEY=old\n\n[Next]\nz=1\n");
  ASSERT_TRUE(platform::profile_write_string("main", "key", "new", file.c_str()));
  ASSERT_TRUE(platform::profile_write_string("Main", "added", " v ", file.c_str()));
  ASSERT_TRUE(platform::profile_write_string("Fresh", "k", "1", file.c_str()));
  // The key keeps its old spelling, the new key goes before the blank line that ends its section,
  // and its value is trimmed. A new section goes to the end. Lines that were not edited get CR LF
  // too.
  EXPECT_EQ(temp.contents(file),
            "; settings\r\n[Main]\r\nKEY=new\r\nadded=v\r\n\r\n[Next]\r\nz=1\r\n[Fresh]\r\nk=1\r\n");
}

TEST_F(ProfileFileTest, NullValueDeletesKeyAndNullKeyDeletesSection) {
  temp.put(file, "[A]\nx=1\ny=2\n[B]\nz=3\n");
  ASSERT_TRUE(platform::profile_write_string("a", "X", nullptr, file.c_str()));
  EXPECT_EQ(temp.contents(file), "[A]\r\ny=2\r\n[B]\r\nz=3\r\n");
  ASSERT_TRUE(platform::profile_write_string("A", nullptr, nullptr, file.c_str()));
  // A null key removes the header together with its lines, up to the next section.
  EXPECT_EQ(temp.contents(file), "[B]\r\nz=3\r\n");
  // Deleting from a missing file succeeds and creates nothing.
  std::string other = temp.path("none.ini");
  EXPECT_TRUE(platform::profile_write_string("A", "x", nullptr, other.c_str()));
  EXPECT_FALSE(std::filesystem::exists(other));
}

TEST_F(ProfileFileTest, TextsThatWouldCorruptTheFileAreRefused) {
  temp.put(file, "[A]\nx=1\n");
  struct {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"A", "x", "1\r\n[Injected]"}, {"A", "x\ny", "1"}, {"A", "a=b", "1"},
      {"A]x", "k", "1"},           {"A", "[k", "1"},   {"A", "", "1"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(platform::profile_write_string(c.section, c.key, c.value, file.c_str())) << c.key;
    EXPECT_EQ(win_error::get_last(), 87u);
  }
  // The line ends are still plain LF, so the refused calls did not rewrite the file at all.
  EXPECT_EQ(temp.contents(file), "[A]\nx=1\n");
}

TEST_F(ProfileFileTest, WriteSectionReplacesTheLines) {
  temp.put(file, "[A]\nold=1\nold2=2\n\n[B]\nz=3\n");
  // The literal's own final NUL is the closing empty entry: 6 + 6 + 1 = 13 bytes, all counted by
  // sizeof.
  const char data[] = "n1=v1\0n2=v2\0";
  ASSERT_TRUE(platform::profile_write_section("a", data, sizeof data, file.c_str()));
  // The blank line before the next section survives the replacement.
  EXPECT_EQ(temp.contents(file), "[A]\r\nn1=v1\r\nn2=v2\r\n\r\n[B]\r\nz=3\r\n");
  // A list without its closing empty entry inside the size is refused.
  const char open[] = {'k', '=', 'v', 0, 'x'};
  EXPECT_FALSE(platform::profile_write_section("A", open, sizeof open, file.c_str()));
  EXPECT_EQ(win_error::get_last(), 87u);
}

TEST_F(ProfileFileTest, FailedWriteLeavesTheOldFileAndNoTemporary) {
  temp.put(file, "[A]\nx=1\n");
  // Makes just the next write fail; the same call at the end of the test succeeds.
  platform::fail_next_atomic_writes(1);
  EXPECT_FALSE(platform::profile_write_string("A", "x", "2", file.c_str()));
  EXPECT_EQ(win_error::get_last(), 112u);  // disk full
  EXPECT_EQ(temp.contents(file), "[A]\nx=1\n");
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(temp.folder)) {
    (void)entry;
    entries++;
  }
  // Only test.ini is left, so the failed write removed its temporary file.
  EXPECT_EQ(entries, 1);
  EXPECT_TRUE(platform::profile_write_string("A", "x", "2", file.c_str()));
  EXPECT_EQ(get("A", "x"), "2");
}

TEST_F(ProfileFileTest, ConcurrentWritersLoseNoKeys) {
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; t++)
    writers.emplace_back([this, t] {
      for (int i = 0; i < 10; i++) {
        std::string key = "k" + std::to_string(t) + "_" + std::to_string(i);
        // Every call reads, changes and replaces the whole file. If two threads could overlap in
        // that, the later one would drop the other's key.
        platform::profile_write_string("S", key.c_str(), "v", file.c_str());
      }
    });
  for (auto& w : writers) w.join();
  char buffer[4096];
  uint32_t count = platform::profile_get_string("S", nullptr, nullptr, buffer, sizeof buffer, file.c_str());
  int keys = 0;
  for (uint32_t i = 0; i < count; i++)
    if (!buffer[i]) keys++;
  EXPECT_EQ(keys, 40);
}

TEST_F(ProfileFileTest, WholeFilesAreReadUpToTheirLimit) {
  // Empty, one byte, around the reader's steps and a larger file; each read
  // with a limit above, at and below its size.
  for (size_t size : {size_t(0), size_t(1), size_t(16383), size_t(16384), size_t(16385), size_t(200000)}) {
    std::string content(size, 'x');
    // The pattern repeats every 23 bytes, which does not divide 16384, so a block read twice or
    // out of order would not match.
    for (size_t n = 0; n < size; ++n) content[n] = static_cast<char>('a' + n % 23);
    const std::string name = temp.path("whole_" + std::to_string(size));
    {
      std::FILE* f = std::fopen(name.c_str(), "wb");
      ASSERT_NE(f, nullptr);
      ASSERT_EQ(std::fwrite(content.data(), 1, content.size(), f), content.size());
      std::fclose(f);
    }
    // The limit is inclusive: a file of exactly that size is still read.
    for (size_t limit : {size + 100, size}) {
      std::string text = "left over";
      EXPECT_TRUE(platform::read_whole_file(name.c_str(), &text, limit)) << size << " " << limit;
      EXPECT_TRUE(text == content) << size << " " << limit;
    }
    // An empty file has no smaller limit; size - 1 would wrap round to the largest size_t.
    if (size > 0) {
      std::string text = "left over";
      EXPECT_FALSE(platform::read_whole_file(name.c_str(), &text, size - 1)) << size;
      EXPECT_EQ(win_error::get_last(), win_error::not_enough_memory) << size;
      // On failure the old text is cleared too, so a caller cannot mistake it for content.
      EXPECT_TRUE(text.empty()) << size;
    }
  }
  std::string text = "left over";
  EXPECT_FALSE(platform::read_whole_file(temp.path("no such file").c_str(), &text, 100));
  EXPECT_EQ(win_error::get_last(), win_error::file_not_found);
  EXPECT_TRUE(text.empty());
  EXPECT_FALSE(platform::read_whole_file(temp.path("").c_str(), &text, 100));  // the folder
  EXPECT_EQ(win_error::get_last(), win_error::access_denied);
}

}  // namespace
