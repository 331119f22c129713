// Settings files: choice and hashing of file names, typed values in every
// form, whole sections, single entries, ini text in pools, and refusals.
#include "FrameWork/Support/core/ini_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/settings_test_folder.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "Platform/dialog_items.h"

namespace {

// Gives each test a temporary settings folder and an application record without folder, vendor or
// settings name, so file names resolve to the defaults. The record is global; it is saved whole
// and put back afterwards.
class IniFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memcpy(&saved, support::app(), sizeof saved);
    record()->uad_path[0] = 0;
    record()->vendor_name[0] = 0;
    record()->ini_name[0] = 0;
  }
  void TearDown() override { std::memcpy(support::app(), &saved, sizeof saved); }

  static dll_control_s* record() { return support::app(); }
  std::string vendor_folder() const { return temp.path("Quorvane/"); }
  // Follows the file the object points at now, so it changes with `set_filename`.
  std::string file_text() const { return settings_test_folder::contents(settings.file_name); }
  // Both 0 and 1 are good results of `set_filename`. A failed assertion leaves only this helper,
  // before the section is set, and not the calling test.
  void open(const char* name = "test.ini", const char* section = "Main") {
    ASSERT_GE(settings.set_filename(name, nullptr), 0);
    settings.set_section(section);
  }

  settings_test_folder temp;
  dll_control_s saved;
  // Constructed before `SetUp` runs, so a settings name that a test puts into the record later
  // does not reach it; such tests make a new object or call `set_filename`.
  ini settings;
};

TEST_F(IniFileTest, BareNamesLiveInTheVendorFolder) {
  EXPECT_EQ(settings.set_filename("app.ini", nullptr), 0);
  EXPECT_EQ(std::string(settings.file_name), vendor_folder() + "app.ini");
  // Choosing the name is enough to create the folder; nothing has been written yet.
  EXPECT_TRUE(std::filesystem::is_directory(vendor_folder()));
  std::strcpy(record()->vendor_name, "Acme");
  // The vendor is looked up at each call, so the same name now leads to another folder.
  EXPECT_EQ(settings.set_filename("app.ini", nullptr), 0);
  EXPECT_EQ(std::string(settings.file_name), temp.path("Acme/app.ini"));
  // A name with a folder part is kept, its backslashes written as '/'.
  EXPECT_EQ(settings.set_filename("sub\\x.ini", nullptr), 0);
  EXPECT_STREQ(settings.file_name, "sub/x.ini");
}

TEST_F(IniFileTest, ConstructionTakesTheApplicationSettingsFile) {
  // With no settings name in the record the object starts without a file.
  EXPECT_STREQ(ini().file_name, "");
  std::strcpy(record()->ini_name, "Cadrel.ini");
  EXPECT_EQ(std::string(ini().file_name), vendor_folder() + "Cadrel.ini");
}

// The second name is a fallback for when the first file does not exist. The result is 1 only if a
// fallback was given and the first file was found.
TEST_F(IniFileTest, SetFilenameFallsBackToTheDefaultThatExists) {
  std::string a = temp.path("Quorvane/a.ini"), b = temp.path("Quorvane/b.ini");
  std::filesystem::create_directories(vendor_folder());
  // Neither file: a.ini stays.
  EXPECT_EQ(settings.set_filename("a.ini", "b.ini"), 0);
  EXPECT_EQ(std::string(settings.file_name), a);
  // Only b.ini: the result is 0 and the file is b.ini.
  settings_test_folder::put(b, "[x]\n");
  // The result is 0 here as well as when neither file exists, so a caller has to look at
  // `file_name` to learn which was chosen.
  EXPECT_EQ(settings.set_filename("a.ini", "b.ini"), 0);
  EXPECT_EQ(std::string(settings.file_name), b);
  // a.ini present: 1 and a.ini.
  settings_test_folder::put(a, "[x]\n");
  EXPECT_EQ(settings.set_filename("a.ini", "b.ini"), 1);
  EXPECT_EQ(std::string(settings.file_name), a);
  // The file exists, but without a fallback the result is 0.
  EXPECT_EQ(settings.set_filename("a.ini", nullptr), 0);
}

// The name is the CRC-32 of the text as eight hexadecimal digits. The case of the text counts, and
// the current section is kept.
TEST_F(IniFileTest, HashedNameIsTheCrcOfTheText) {
  settings.set_section("Keep");
  EXPECT_EQ(settings.set_hash_name("abc"), 0);
  EXPECT_EQ(std::string(settings.file_name), vendor_folder() + "352441C2.ini");
  EXPECT_STREQ(settings.section_name, "Keep");
  settings.set_hash_name("ABC");
  EXPECT_NE(std::string(settings.file_name), vendor_folder() + "352441C2.ini");
}

// The argument type decides the stored form: int as decimal, 32 bits as eight digits, 64 bits as
// sixteen, bytes as two digits each without a prefix. No bytes and a null text both store the key
// with an empty value.
TEST_F(IniFileTest, TypedWritesStoreTheirTextForms) {
  open();
  const unsigned char bytes[] = {0x0A, 0xFF};
  EXPECT_EQ(settings.write("int", -42), 0);
  EXPECT_EQ(settings.write("dword", static_cast<uint32_t>(255)), 0);
  EXPECT_EQ(settings.write("qword", static_cast<uint64_t>(1)), 0);
  EXPECT_EQ(settings.write("big", static_cast<uint64_t>(0x123456789ABCDEF0ull)), 0);
  EXPECT_EQ(settings.write("bytes", bytes, 2), 0);
  EXPECT_EQ(settings.write("nobytes", bytes, 0), 0);
  EXPECT_EQ(settings.write("text", "hello"), 0);
  EXPECT_EQ(settings.write("null", static_cast<const char*>(nullptr)), 0);
  // The first write creates the heading, and later keys follow in the order they were written.
  EXPECT_EQ(file_text(),
            "[Main]\r\nint=-42\r\ndword=0x000000FF\r\nqword=0x0000000000000001\r\n"
            "big=0x123456789ABCDEF0\r\nbytes=0AFF\r\nnobytes=\r\ntext=hello\r\nnull=\r\n");
}

TEST_F(IniFileTest, HexadecimalReads) {
  open();
  settings_test_folder::put(settings.file_name,
                            "[Main]\nff=FF\nlower=0xff\nbad=12g\nwide=0x100000000\nlong=0x10000000000000000\n"
                            "max=0xFFFFFFFFFFFFFFFF\nempty=\n");
  // The prefix may be left out and the case of digits does not matter. "wide" needs 33 bits, so it
  // fits the 64-bit form alone. "long" has seventeen digits: the 64-bit form stops with overflow
  // after sixteen and keeps 0x1000000000000000, while a failed 32-bit read stores nothing.
  struct {
    const char* key;
    int result32;
    uint32_t value32;
    int result64;
    uint64_t value64;
  } cases[] = {
      {"ff", 0, 255, 0, 255},
      {"lower", 0, 255, 0, 255},
      {"bad", ERROR_SYNTAX, 7, ERROR_SYNTAX, 0x12},  // the 64-bit form keeps the digits read
      {"wide", ERROR_OVERFLOW, 7, 0, 0x100000000ull},
      {"long", ERROR_OVERFLOW, 7, ERROR_OVERFLOW, 0x1000000000000000ull},
      {"max", ERROR_OVERFLOW, 7, 0, ~0ull},
      {"empty", ERROR_EOD, 7, ERROR_EOD, 7},
      {"missing", ERROR_EOD, 7, ERROR_EOD, 7},
  };
  for (const auto& c : cases) {
    // The 7 shows whether a read stored anything; an empty or missing value leaves it as it was.
    uint32_t value32 = 7;
    uint64_t value64 = 7;
    EXPECT_EQ(settings.read(c.key, &value32), c.result32) << c.key;
    EXPECT_EQ(value32, c.value32) << c.key;
    EXPECT_EQ(settings.read(c.key, &value64), c.result64) << c.key;
    EXPECT_EQ(value64, c.value64) << c.key;
  }
}

TEST_F(IniFileTest, DecimalReads) {
  open();
  settings_test_folder::put(settings.file_name,
                            "[Main]\nhex=0x10\nneg=\" -7\"\nplus=+12abc\nhuge=99999999999\nnone=abc\n");
  // Reading stops at the first character that is no digit: "0x10" gives 0 and "+12abc" gives 12.
  // Quotes and the blank after them are skipped, and a number that is too large becomes INT32_MAX.
  struct {
    const char* key;
    int result;
    int value;
  } cases[] = {
      {"hex", 0, 0},       {"neg", 0, -7},        {"plus", 0, 12},
      {"huge", 0, INT32_MAX}, {"none", 0, 0},        {"missing", ERROR_EOD, 0},
  };
  for (const auto& c : cases) {
    // Unlike the hexadecimal reads, a missing key sets the variable, to 0.
    int value = 99;
    EXPECT_EQ(settings.read(c.key, &value), c.result) << c.key;
    EXPECT_EQ(value, c.value) << c.key;
  }
}

TEST_F(IniFileTest, WrittenValuesReadBack) {
  open();
  // The most negative int has no positive counterpart, which makes it the hard case for reading
  // the sign.
  settings.write("i", INT32_MIN);
  settings.write("u", static_cast<uint32_t>(0xDEADBEEF));
  settings.write("q", static_cast<uint64_t>(0xFEDCBA9876543210ull));
  int i = 0;
  uint32_t u = 0;
  uint64_t q = 0;
  // Keys are written in small letters and read in capitals, as case does not matter.
  EXPECT_EQ(settings.read("I", &i), 0);
  EXPECT_EQ(i, INT32_MIN);
  EXPECT_EQ(settings.read("U", &u), 0);
  EXPECT_EQ(u, 0xDEADBEEFu);
  EXPECT_EQ(settings.read("Q", &q), 0);
  EXPECT_EQ(q, 0xFEDCBA9876543210ull);
}

TEST_F(IniFileTest, StringReads) {
  open();
  // Blanks at both ends are gone when the value is read back.
  settings.write("name", "  padded value ");
  char value[8];
  // Seven characters fit beside the end, and a cut value still counts as success.
  EXPECT_EQ(settings.read("NAME", value, sizeof value), 0);
  EXPECT_STREQ(value, "padded ");  // cut to the buffer
  char big[2048];
  EXPECT_EQ(settings.read("name", big, 0), 0);  // 0 means 1,024
  EXPECT_STREQ(big, "padded value");
  settings.write("empty", "");
  // An empty value cannot be told from a missing key by the result.
  EXPECT_EQ(settings.read("empty", big, 0), ERROR_EOD);
  EXPECT_EQ(settings.read("missing", big, 0), ERROR_EOD);
  settings.set_section("Other");
  // The key exists, but under another section.
  EXPECT_EQ(settings.read("name", big, 0), ERROR_EOD);
}

// An object without a file, and then one without a section, refuse reads and writes alike. Each
// refusal adds one to the box count: two for the missing file, two more for the missing section.
TEST_F(IniFileTest, MissingFileAndSectionAreReportedBeforeAnything) {
  box_counter boxes;
  char value[16];
  int number = 0;
  ini none;
  EXPECT_EQ(none.read("k", value, sizeof value), ERROR_PARAMETER);
  EXPECT_EQ(none.write("k", 1), ERROR_PARAMETER);
  EXPECT_EQ(boxes.count(), 2u);
  open("x.ini", "");
  EXPECT_EQ(settings.read("k", &number), ERROR_PARAMETER);
  EXPECT_EQ(settings.write("k", "v"), ERROR_PARAMETER);
  EXPECT_EQ(boxes.count(), 4u);
  // The refused write did not create the file.
  EXPECT_FALSE(std::filesystem::exists(settings.file_name));
}

TEST_F(IniFileTest, LongNamesAreRefused) {
  std::string section(200, 's');
  open();
  // A refused section name clears the one set before, so later reads and writes fail until a valid
  // name is set.
  EXPECT_EQ(settings.set_section(section.c_str()), ERROR_OVERFLOW);
  EXPECT_STREQ(settings.section_name, "");  // no cut name to write to
  std::string file = "/" + std::string(5000, 'f');
  EXPECT_EQ(settings.set_filename(file.c_str(), nullptr), ERROR_OVERFLOW);
  // A refused file name, by contrast, leaves the former file in place.
  EXPECT_EQ(std::string(settings.file_name), vendor_folder() + "test.ini");
}

TEST_F(IniFileTest, ByteValuesPastTheLimitAreRefused) {
  box_counter boxes;
  open();
  // One byte more than the limit of 32,512.
  std::vector<unsigned char> bytes(32513, 1);
  EXPECT_EQ(settings.write("b", bytes.data(), 32513), static_cast<int>(0xC6000003u));
  xStringPool pool;
  // Building text in a pool has the same limit but a code of its own, so the two refusals can be
  // told apart.
  EXPECT_EQ(settings.put_entry(&pool, "b", bytes.data(), 32513), static_cast<int>(0xC6000004u));
  EXPECT_EQ(boxes.count(), 2u);
  EXPECT_EQ(settings.write("b", bytes.data(), 32512), 0);
  char value[8];
  // The value has 65,024 digits; the buffer takes the first seven.
  EXPECT_EQ(settings.read("b", value, sizeof value), 0);
  EXPECT_STREQ(value, "0101010");
}

TEST_F(IniFileTest, FailedWriteIsReportedAndKeepsTheOldFile) {
  box_counter boxes;
  open();
  settings.write("k", "old");
  std::string before = file_text();
  // Makes the next write fail, and no more than that one.
  platform::fail_next_atomic_writes(1);
  EXPECT_EQ(settings.write("k", "new"), ERROR_WINDOWS_API | 112);
  EXPECT_EQ(boxes.count(), 1u);
  // A failed write leaves the old contents whole, and the object keeps its section.
  EXPECT_EQ(file_text(), before);
  EXPECT_STREQ(settings.section_name, "Main");
}

// A section travels as "key=value" texts, each with its own terminator, and one more terminator
// after the last.
TEST_F(IniFileTest, WholeSectionReadAndWrite) {
  open();
  settings.write("a", 1);
  settings.write("b", "two");
  xStringPool pool;
  EXPECT_EQ(settings.read_section(&pool, 0), 0);
  const char* text = pool.get_string_pointer(0);
  // Compared by length because the text holds zero bytes: "a=1" and "b=two" take 4 + 6 = 10 with
  // their ends, and the closing zero is the eleventh.
  EXPECT_EQ(std::string(text, 11), std::string("a=1\0b=two\0\0", 11));
  EXPECT_EQ(pool.get_pool_size(), 10 + 2);  // the count returned and two

  xStringPool list;
  const char entries[] = "x=9\0y=8\0";
  // `sizeof` counts the literal's own terminator too, which supplies the second zero that closes
  // the list.
  list.append_string(entries, sizeof entries);
  EXPECT_EQ(settings.write_section(&list), 0);
  int x = 0;
  EXPECT_EQ(settings.read("x", &x), 0);
  EXPECT_EQ(x, 9);
  // Writing a section replaces it: keys that are not in the list are gone.
  EXPECT_EQ(settings.read("a", &x), ERROR_EOD);

  settings.set_section("Empty");
  xStringPool none;
  EXPECT_EQ(settings.read_section(&none, 64), ERROR_EOD);
  box_counter boxes;
  xStringPool unused;
  // A pool without any text is refused and reported; it is not taken as a wish to empty the
  // section.
  EXPECT_EQ(settings.write_section(&unused), ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 1u);
}

// The static forms name file and section at each call. Section and key are found in any case.
TEST_F(IniFileTest, SingleEntriesWithoutAnObject) {
  char value[32];
  EXPECT_EQ(ini::put_single_entry("single.ini", "S", "k", "v1"), 0);
  EXPECT_EQ(ini::get_single_entry("single.ini", "s", "K", value, sizeof value), 0);
  EXPECT_STREQ(value, "v1");
  // The static form adds 2 to the code for a missing key, so comparing with plain `ERROR_EOD`
  // would miss it.
  EXPECT_EQ(ini::get_single_entry("single.ini", "S", "none", value, sizeof value), ERROR_EOD | 2);
  // No file name: the application's settings file.
  std::strcpy(record()->ini_name, "app.ini");
  EXPECT_EQ(ini::put_single_entry(nullptr, "S", "k", "app"), 0);
  // An empty file name means the same as null.
  EXPECT_EQ(ini::get_single_entry("", "S", "k", value, sizeof value), 0);
  EXPECT_STREQ(value, "app");
  EXPECT_TRUE(std::filesystem::exists(vendor_folder() + "app.ini"));
  // A null value deletes the key.
  EXPECT_EQ(ini::put_single_entry(nullptr, "S", "k", nullptr), 0);
  EXPECT_EQ(ini::get_single_entry(nullptr, "S", "k", value, sizeof value), ERROR_EOD | 2);
}

// The `put_` calls append to a pool and touch no file. The forms match those of `write` except for
// 64 bits, which are not padded: 0x1. A heading is set off by an empty line.
TEST_F(IniFileTest, PlainPoolIniText) {
  xStringPool pool;
  const unsigned char bytes[] = {0x0A, 0xFF};
  EXPECT_EQ(settings.put_section(&pool, "name"), 0);
  EXPECT_EQ(settings.put_entry(&pool, "i", -3), 0);
  EXPECT_EQ(settings.put_entry(&pool, "u", static_cast<uint32_t>(255)), 0);
  EXPECT_EQ(settings.put_entry(&pool, "key", static_cast<uint64_t>(1)), 0);
  EXPECT_EQ(settings.put_entry(&pool, "b", bytes, 2), 0);
  EXPECT_EQ(settings.put_entry(&pool, "s", "text"), 0);
  EXPECT_EQ(std::string(pool.get_string_pointer(0), static_cast<size_t>(pool.get_pool_size())),
            "\r\n[name]\r\ni=-3\r\nu=0x000000FF\r\nkey=0x1\r\nb=0AFF\r\ns=text\r\n");
}

TEST_F(IniFileTest, SourceStringOnlyForTheApplicationFile) {
  char text[] = "[A]\r\nx=1\r\n";
  EXPECT_EQ(settings.set_source_string(text), 0);
  EXPECT_EQ(settings.pool.get_pool_size(), static_cast<int>(std::strlen(text)));
  // The pool works on the caller's own array and not on a copy, so the array has to stay alive
  // while the pool is read.
  EXPECT_EQ(settings.pool.get_string_pointer(0), text);
  char name[16], value[16];
  // Finding the section moves the pool's read position, and the next entry is taken from there.
  EXPECT_EQ(settings.find_section(&settings.pool, "a"), 0);
  EXPECT_EQ(settings.get_next_entry(&settings.pool, name, sizeof name, value, sizeof value), 0);
  EXPECT_STREQ(value, "1");
  box_counter boxes;
  open("other.ini");
  // Once the object points at another file, a source text is refused and reported.
  EXPECT_EQ(settings.set_source_string(text), ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 1u);
}

}  // namespace

namespace {

// Reads ini text straight from a pool. The read position belongs to the pool, so the order of
// calls matters: find a section first, then take its entries one after another.
class IniPoolTest : public ::testing::Test {
 protected:
  void load(const std::string& text) { pool.append_string(text.c_str(), static_cast<int>(text.size())); }
  ini settings;
  xStringPool pool;
  // Longer than the 128 characters a key may have, so names are not cut here.
  char name[160];
  char value[64];
};

TEST_F(IniPoolTest, FindSectionComparesWithoutCaseAndWithoutTrimming) {
  // Two lookalikes stand before the real heading: one with blanks inside the brackets and one
  // whose bracket does not open the line.
  load("x=1\r\n[ Options ]\r\n a[Options]\r\n[Options]\r\nk=v\r\n");
  EXPECT_EQ(settings.find_section(&pool, "OPTIONS"), 0);
  EXPECT_EQ(settings.get_next_entry(&pool, name, sizeof name, value, sizeof value), 0);
  EXPECT_STREQ(name, "k");
  // The search runs forward from the current position, so it has to go back to the start before
  // the next one.
  pool.read_line_set_position(0);
  EXPECT_EQ(settings.find_section(&pool, "Missing"), ERROR_EOD);
  pool.read_line_set_position(0);
  EXPECT_EQ(settings.find_section(&pool, " Options "), 0);  // the spaced heading is its own name
}

// Empty lines and comments are skipped. Blanks on both sides of the equals sign belong to name and
// value, while blanks and tabs at the end of the line are dropped.
TEST_F(IniPoolTest, EntriesKeepBlanksAroundTheEqualsAndStopAtTheNextHeading) {
  load("[Main]\r\n\r\n; comment\r\na b = c d  \t\r\n[Next]\r\nz=1\r\n");
  ASSERT_EQ(settings.find_section(&pool, "main"), 0);
  EXPECT_EQ(settings.get_next_entry(&pool, name, sizeof name, value, sizeof value), 0);
  EXPECT_STREQ(name, "a b ");
  EXPECT_STREQ(value, " c d");
  // The next heading ends the section and is not consumed.
  EXPECT_EQ(settings.get_next_entry(&pool, name, sizeof name, value, sizeof value), ERROR_EOD);
  // The pool stays on the heading, so the next section is found from here.
  EXPECT_EQ(settings.find_section(&pool, "Next"), 0);
  EXPECT_EQ(settings.get_next_entry(&pool, name, sizeof name, value, sizeof value), 0);
  EXPECT_STREQ(name, "z");
  // The end of the text ends a section in the same way as a heading.
  EXPECT_EQ(settings.get_next_entry(&pool, name, sizeof name, value, sizeof value), ERROR_EOD);
}

TEST_F(IniPoolTest, EqualsPastPosition128IsNoEntry) {
  // With 128 letters the equals sign stands at position 128, counted from 0, and is still found;
  // one letter more and the line is passed over.
  load("[S]\r\n" + std::string(128, 'n') + "=at128\r\n" + std::string(129, 'n') + "=at129\r\n");
  ASSERT_EQ(settings.find_section(&pool, "S"), 0);
  EXPECT_EQ(settings.get_next_entry(&pool, name, sizeof name, value, sizeof value), 0);
  EXPECT_STREQ(value, "at128");
  EXPECT_EQ(settings.get_next_entry(&pool, name, sizeof name, value, sizeof value), ERROR_EOD);
}

TEST_F(IniPoolTest, ValuesThatDoNotFitAreCutAndSaySo) {
  load("[S]\r\nk=" + std::string(100, 'v') + "\r\n");
  ASSERT_EQ(settings.find_section(&pool, "S"), 0);
  // The cut value is stored, 63 characters and the end, so a caller may still use it after the
  // overflow result.
  EXPECT_EQ(settings.get_next_entry(&pool, name, sizeof name, value, sizeof value), ERROR_OVERFLOW);
  EXPECT_EQ(std::strlen(value), sizeof value - 1);
  // A name buffer of no size is refused before anything is read.
  EXPECT_EQ(settings.get_next_entry(&pool, name, 0, value, sizeof value), ERROR_PARAMETER);
}

TEST_F(IniPoolTest, BuiltTextIsReadBack) {
  settings.put_section(&pool, "Built");
  settings.put_entry(&pool, "n", 5);
  settings.put_entry(&pool, "s", "text");
  // Appending does not move the read position, so the new text is found without going back first.
  ASSERT_EQ(settings.find_section(&pool, "built"), 0);
  EXPECT_EQ(settings.get_next_entry(&pool, name, sizeof name, value, sizeof value), 0);
  EXPECT_STREQ(value, "5");
  EXPECT_EQ(settings.get_next_entry(&pool, name, sizeof name, value, sizeof value), 0);
  EXPECT_STREQ(value, "text");
  EXPECT_EQ(settings.get_next_entry(&pool, name, sizeof name, value, sizeof value), ERROR_EOD);
}

}  // namespace

namespace {

// Once the pool is set up for items, the same `put_` calls store records instead of text lines,
// each filed under the section named last.
TEST(IniItemPoolTest, EntriesBecomeItemRecordsUnderTheSection) {
  ini settings;
  xStringPool pool;
  ASSERT_EQ(pool.item_initialize_pool(0), 0);
  EXPECT_EQ(settings.put_section(&pool, "First"), 0);
  EXPECT_EQ(settings.put_entry(&pool, "n", 5), 0);
  EXPECT_EQ(settings.put_entry(&pool, "q", static_cast<uint64_t>(1)), 0);
  EXPECT_EQ(settings.put_section(&pool, "Second"), 0);
  EXPECT_EQ(settings.put_entry(&pool, "s", "text"), 0);
  EXPECT_EQ(settings.put_section(&pool, "First"), 0);  // the stored name is reused
  EXPECT_EQ(settings.put_entry(&pool, "t", "again"), 0);
  // Entries are counted and headings are not: n, q, s and t.
  EXPECT_EQ(pool.item_get_count(), 4);
  char value[32];
  // Returns the record's number, or a negative value if that name is not in that section.
  int record = pool.item_find_entry("q", "First", nullptr);
  ASSERT_GE(record, 0);
  EXPECT_GE(pool.item_get_data(record, value, sizeof value), 0);
  EXPECT_STREQ(value, "0x1");
  EXPECT_GE(pool.item_find_entry("s", "Second", nullptr), 0);
  EXPECT_GE(pool.item_find_entry("t", "First", nullptr), 0);
  // The entry exists under "Second", so the section takes part in the search.
  EXPECT_LT(pool.item_find_entry("s", "First", nullptr), 0);
}

}  // namespace

namespace {

// A combo box that keeps what it is sent; "full" answers CB_ERRSPACE.
std::vector<std::string> combo_items;
// Takes the place of the window call. It answers adding a string to control 7 and gives `CB_ERR`
// to the rest; like a real combo box it returns the index of the new item.
LRESULT combo_sender(HWND, int control_id, uint32_t message, WPARAM, LPARAM lparam) {
  if (message != CB_ADDSTRING || control_id != 7) return CB_ERR;
  // The pointer is copied into a string at once, so the item does not depend on the sender's
  // buffer.
  std::string text = reinterpret_cast<const char*>(lparam);
  if (text == "full") return CB_ERRSPACE;
  combo_items.push_back(text);
  return static_cast<LRESULT>(combo_items.size() - 1);
}

class IniListTest : public IniFileTest {
 protected:
  void SetUp() override {
    IniFileTest::SetUp();
    combo_items.clear();
    platform::set_dialog_item_sender(combo_sender);
    open();
    settings.set_dialog_page_handle(reinterpret_cast<HWND>(0x1234));
  }
  void TearDown() override {
    // The sender is global to the platform layer and would otherwise go on serving later tests.
    platform::set_dialog_item_sender(nullptr);
    IniFileTest::TearDown();
  }
  // The brackets show where each item ends, so a kept blank is visible, as in "[two ]".
  std::string joined() const {
    std::string text;
    for (const std::string& item : combo_items) text += "[" + item + "]";
    return text;
  }
};

TEST_F(IniListTest, FieldsAreAddedUpToTheFirstEmptyOne) {
  std::string long_field(300, 'x');
  // Quotes protect a comma, and a doubled quote inside them becomes one. Blanks before a field are
  // dropped and those after it kept. In "a,,b" the empty field ends the list, so b is never added;
  // with ",a" nothing is added and the result is `ERROR_EOD`.
  struct {
    const char* value;
    int result;
    std::string items;
  } cases[] = {
      {"\"a, quoted\",plain", 0, "[a, quoted][plain]"},
      {"  one,\t two , \"say \"\"hi\"\"\"", 0, "[one][two ][say \"hi\"]"},
      {"a,,b", 0, "[a]"},
      {",a", ERROR_EOD, ""},
      {"   ", ERROR_EOD, ""},
  };
  for (const auto& c : cases) {
    combo_items.clear();
    settings.write("list", c.value);
    EXPECT_EQ(settings.cb_load_list(7, "list"), c.result) << c.value;
    EXPECT_EQ(joined(), c.items) << c.value;
  }
  // A field of more than 255 characters goes on as the next field.
  combo_items.clear();
  // 300 characters become two items, 255 + 45.
  settings.write("list", long_field.c_str());
  EXPECT_EQ(settings.cb_load_list(7, "list"), 0);
  ASSERT_EQ(combo_items.size(), 2u);
  EXPECT_EQ(combo_items[0].size(), 255u);
  EXPECT_EQ(combo_items[1].size(), 45u);
  EXPECT_EQ(settings.cb_load_list(7, "missing"), ERROR_EOD);
}

TEST_F(IniListTest, PreconditionsAndRefusedItems) {
  box_counter boxes;
  settings.write("list", "a,full,b");
  // A refused item is reported by a box but does not change the result.
  EXPECT_EQ(settings.cb_load_list(7, "list"), 0);
  EXPECT_EQ(joined(), "[a][b]");  // the list goes on after a refusal
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(settings.cb_load_list(8, "list"), 0);  // every item refused: CB_ERR
  EXPECT_EQ(boxes.count(), 4u);
  settings.set_dialog_page_handle(nullptr);
  // Without a dialog handle the call is refused and reported.
  EXPECT_EQ(settings.cb_load_list(7, "list"), ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 5u);
  ini none;
  // This object has neither a file nor a handle. The missing file decides, quietly: no box is
  // added.
  EXPECT_EQ(none.cb_load_list(7, "list"), ERROR_EOD);
  EXPECT_EQ(boxes.count(), 5u);
}

}  // namespace
