// Address lines, mailing addresses, state/postal pairs, serial names and
// person names on the cases the business documents bring.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/strings/dictionary.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/settings_test_folder.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "FrameWork/Support/strings/xstring.h"

namespace {

// Runs tables of business text through routines that fix capitals in address lines, split
// addresses and names into parts, and count serial names up or down. Texts edited in place are
// first copied to a writable array. Capitalisation is tested twice: here with rows that must hold
// even without dictionaries, then in a fixture that writes its own word lists and points the
// application path at them. The splitting tests also fix what the outputs hold after a failure.
TEST(ConformAddressString, Capitalisation) {
  box_counter boxes;  // the dictionaries may be missing on the test machine
  // With flag 1 words in capitals are lowered after the first letter, so MAIN becomes Main. With
  // flag 0 ACME and EXIT keep their capitals, while CORP and FWY. are still changed.
  struct {
    const char* line;
    int flag;
    const char* expected;
  } cases[] = {
      {"123 MAIN STREET SUITE 2ND FLOOR", 1, "123 Main Street Suite 2nd Floor"},
      {"41ST AVE", 1, "41st Ave"},
      {"ACME CORP", 0, "ACME Corp"},
      {"100 FWY. EXIT", 0, "100 Fwy. EXIT"},
      {"C/O John", 0, "c/o John"},
      {"Casa DE Oro", 0, "Casa de Oro"},
      {"", 1, ""},
  };
  for (const auto& c : cases) {
    char line[256];
    std::strcpy(line, c.line);
    EXPECT_EQ(xString::conform_address_string(line, c.flag), 0);
    EXPECT_STREQ(line, c.expected) << c.line;
  }
}

// Small main and abbreviation dictionaries in a program folder of their own.
class ConformWithDictionaries : public ::testing::Test {
 protected:
  // The word lists are written first, then the path is switched, and cleanup comes last, so that
  // dictionary state from the former folder does not serve these tests.
  void SetUp() override {
    program = settings.folder / "program";
    std::filesystem::create_directories(program);
    put("us-spl.dic", "avenue\nmain\nstreet\n");
    put("us-abb.dic", "NY\nSt\n");
    put("us-hyp.dic", "x-ray\n");
    put("us-nb.dic", "New York\n");
    put("us-com.dic", "teh|the\n");
    saved_path = support::app()->app_path;
    std::string folder = program.string() + "/";
    std::strncpy(support::app()->app_path, folder.c_str(), sizeof support::app()->app_path - 1);
    dictionary::cleanup();
  }
  // Cleanup runs before the old path returns, so the small test lists are not left for later
  // tests.
  void TearDown() override {
    dictionary::cleanup();
    std::strncpy(support::app()->app_path, saved_path.c_str(), sizeof support::app()->app_path - 1);
  }
  // Needs program to be set, so SetUp assigns it before the first call.
  void put(const char* name, const char* text) { settings_test_folder::put((program / name).string(), text); }

  settings_test_folder settings;
  std::filesystem::path program;
  // The path found at SetUp, kept because the application record is shared with the other tests.
  std::string saved_path;
};

// Flag 0 leaves unknown capitals alone, so FOO stays while STREET, a listed word, becomes Street.
// ST takes the form the abbreviation list gives it, and a lower-case ny is not raised to NY.
TEST_F(ConformWithDictionaries, KnownWordsAreCapitalisedAndAbbreviationsKept) {
  struct {
    const char* line;
    const char* expected;
  } cases[] = {
      {"100 MAIN ST NY", "100 Main St NY"},
      {"5 main avenue ny", "5 Main Avenue ny"},
      {"5 FOO STREET", "5 FOO Street"},
  };
  for (const auto& c : cases) {
    char line[256];
    std::strcpy(line, c.line);
    EXPECT_EQ(xString::conform_address_string(line, 0), 0);
    EXPECT_STREQ(line, c.expected) << c.line;
  }
}

// The parts are what the record must hold after the call, also when the result is an error.
struct address_case {
  const char* text;
  int result;
  const char *line_1, *line_2, *city, *state, *postal;
};

// Three or four pieces are split into parts. Two or five return 0 with empty parts, so success
// alone does not mean that an address was found. A last piece without a postal code fails after
// line_1 and city have been filled.
TEST(CrackMailingAddress, PartsByLinesOrCommas) {
  const address_case cases[] = {
      {"1 Elm St\r\nDover\r\nDE 19901", 0, "1 Elm St", "", "Dover", "DE", "19901"},
      {"100 Main Street, Suite 5, Springfield, IL 62704", 0, "100 Main Street", "Suite 5", "Springfield", "IL",
       "62704"},
      {"1 Elm St, Dover, New  York   NY 10001  ", 0, "1 Elm St", "", "Dover", "New  York   NY", "10001"},
      {"1 Elm St, Dover DE 19901", 0, "", "", "", "", ""},
      {"a,b,c,d,e", 0, "", "", "", "", ""},
      {"1 Elm St Dover DE 19901", ERROR_SYNTAX, "", "", "", "", ""},
      {"1 Elm St, Dover, DE", ERROR_SYNTAX, "1 Elm St", "", "Dover", "", ""},
      {"a,b,c,d,e,f,g", ERROR_OVERFLOW, "", "", "", "", ""},
  };
  for (const auto& c : cases) {
    mailing_address_s record;
    // Fills the record with letters and no terminators, so an empty part passes only if the
    // routine cleared it.
    std::memset(&record, 0x41, sizeof record);
    EXPECT_EQ(xString::crack_mailing_address(c.text, &record), c.result) << c.text;
    EXPECT_STREQ(record.line_1, c.line_1) << c.text;
    EXPECT_STREQ(record.line_2, c.line_2) << c.text;
    EXPECT_STREQ(record.city, c.city) << c.text;
    EXPECT_STREQ(record.state, c.state) << c.text;
    EXPECT_STREQ(record.postal, c.postal) << c.text;
    EXPECT_STREQ(record.country, "");
  }
  // 255 characters fit (LFs do not count); 256 do not.
  std::string fits = "1 Elm St,\n Dover, DE " + std::string(255 - 20, '9');
  mailing_address_s record;
  // The text before the nines has 20 characters besides its LF, so 235 nines make 255, and all of
  // them reach postal.
  EXPECT_EQ(xString::crack_mailing_address(fits.c_str(), &record), 0);
  EXPECT_EQ(std::strlen(record.postal), 255u - 20);
  EXPECT_EQ(xString::crack_mailing_address((fits + "9").c_str(), &record), ERROR_OVERFLOW);
}

// The return value is the index of the white space just before the postal code, not the length of
// the trimmed state: "NY  \t10001" gives 4. Without white space both outputs are emptied.
TEST(CrackStateZip, SplitsAtTheLastWordSpace) {
  char state[64], postal[64];
  EXPECT_EQ(xString::crack_state_zip("New York NY 10001", state, postal), 11);
  EXPECT_STREQ(state, "New York NY");
  EXPECT_STREQ(postal, "10001");
  EXPECT_EQ(xString::crack_state_zip("NY  \t10001", nullptr, postal), 4);
  EXPECT_STREQ(postal, "10001");
  EXPECT_EQ(xString::crack_state_zip("10001", state, postal), ERROR_SYNTAX);
  EXPECT_STREQ(state, "");
  EXPECT_STREQ(postal, "");
  EXPECT_EQ(xString::crack_state_zip("", state, postal), ERROR_SYNTAX);
}

// The digits keep their width, so 009 becomes 010, and grow when the number needs it. A name with
// no digits at its end, or with eleven of them, is refused and left as it was.
TEST(SerialName, AdjustAndComponents) {
  struct {
    const char* name;
    int amount;
    int result;
    const char* expected;
  } cases[] = {
      {"file009", 1, 0, "file010"},
      {"file999", 1, 0, "file1000"},
      {"rev2", -5, 0, "rev-3"},
      {"7", 3, 0, "10"},
      {"draft", 1, ERROR_SOFT, "draft"},
      {"x12345678901", 1, ERROR_SOFT, "x12345678901"},
      {"x4294967295", 1, 0, "x0000000000"},  // the sum wraps as a 32-bit value
  };
  for (const auto& c : cases) {
    char out[300] = "";
    char name[300];
    std::strcpy(name, c.name);
    EXPECT_EQ(xString::serial_name_adjust(name, out, c.amount), c.result) << c.name;
    if (c.result == 0) {
      EXPECT_STREQ(out, c.expected) << c.name;
    }
    // Works in place on the same name; had the first call changed it, file009 would now give
    // file011.
    EXPECT_EQ(xString::serial_name_adjust(name, nullptr, c.amount), c.result);
    EXPECT_STREQ(name, c.expected) << c.name;
  }
  std::string long_name(255, 'a');
  long_name += "1";
  char out[300];
  EXPECT_EQ(xString::serial_name_adjust(long_name.data(), out, 1), ERROR_SOFT);
  char prefix[32], digits[32];
  EXPECT_EQ(xString::serial_name_get_components("abc123", prefix, digits), 3);
  EXPECT_STREQ(prefix, "abc");
  EXPECT_STREQ(digits, "123");
  EXPECT_EQ(xString::serial_name_get_components("abc", prefix, digits), ERROR_SOFT);
}

// Suffixes such as Jr. and III stay with the last name. Company names go whole into last, even
// with a comma, and so does a single word.
TEST(SplitPersonName, FirstAndLastNames) {
  struct {
    const char* name;
    const char* first;
    const char* last;
  } cases[] = {
      {"Smith, John A.", "John A.", "Smith"},
      {"John A. Smith Jr.", "John A.", "Smith Jr."},
      {"Acme Holdings Inc.", "", "Acme Holdings Inc."},
      {"Mary Jones III", "Mary", "Jones III"},
      {"Acme, Inc.", "", "Acme, Inc."},
      {"Widget Co /DE", "", "Widget Co /DE"},
      {"Madonna", "", "Madonna"},
      {"Jr. III", "", "Jr. III"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    char first[1024] = "x", last[1024] = "x";
    EXPECT_EQ(xString::split_person_name(c.name, first, last), 0) << c.name;
    EXPECT_STREQ(first, c.first) << c.name;
    EXPECT_STREQ(last, c.last) << c.name;
  }
  // 1024 characters leave no room for the terminator in a 1024-byte array; both outputs are then
  // emptied.
  std::string long_name(1024, 'a');
  char first[1024] = "x", last[1024] = "x";
  EXPECT_EQ(xString::split_person_name(long_name.c_str(), first, last), ERROR_EOD);
  EXPECT_STREQ(first, "");
  EXPECT_STREQ(last, "");
}

}  // namespace
