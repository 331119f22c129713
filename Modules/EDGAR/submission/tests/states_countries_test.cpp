// States and countries: the EDGAR codes, the ISO States and ISO 3166-1
// look-ups over small fixtures and over the generated files (every code
// of iso-codes both ways), and a missing reference file.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Platform/user_interface.h"

namespace {

// Binary mode keeps the CR LF pairs as given on any platform. The unnamed ofstream is destroyed at
// the end of its statement, so the file is flushed and closed before the path is handed to a
// loader.
std::string write_fixture(const char* name, const std::string& text) {
  std::string path = testing::TempDir() + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

}  // namespace

// The look-ups are static and share lists that outlive a test. Unloading them after each test
// keeps one fixture's records out of the next test.
class StatesCountries : public ::testing::Test {
 protected:
  void TearDown() override { qvxedgar_man::unload_iso_lists(); }
};

TEST_F(StatesCountries, EdgarCodes) {
  char buffer[256];
  EXPECT_EQ(qvxedgar_man::state_to_code("new york", buffer), 0);
  EXPECT_STREQ(buffer, "NY");
  // An unknown text is an error, yet the buffer is still filled, with the input in upper case.
  EXPECT_EQ(qvxedgar_man::state_to_code("zq", buffer), ERROR_SYNTAX);
  EXPECT_STREQ(buffer, "ZQ");
  EXPECT_EQ(qvxedgar_man::code_to_state("a6", buffer), 0);
  EXPECT_STREQ(buffer, "ONTARIO, CANADA");
  EXPECT_EQ(qvxedgar_man::statecode_to_index("X1"), 44);
  EXPECT_EQ(qvxedgar_man::statecode_to_index("Y2"), 330);
  EXPECT_EQ(qvxedgar_man::statecode_to_index("??"), ERROR_EOD);
  EXPECT_EQ(qvxedgar_man::index_to_statecode(308, buffer), 0);
  EXPECT_STREQ(buffer, "XX");
  // Index -1 is not an error: it gives an empty code and returns 0.
  EXPECT_EQ(qvxedgar_man::index_to_statecode(-1, buffer), 0);
  EXPECT_STREQ(buffer, "");
  // The text may be a code or a full name, in either case. PR and GUAM separate the two US
  // questions: they are territories, so only the wider one answers 1.
  const struct {
    const char* text;
    int us, us_or_ter, ca;
  } cases[] = {{"NY", 1, 1, 0}, {"texas", 1, 1, 0}, {"PR", 0, 1, 0}, {"GUAM", 0, 1, 0},
               {"QUEBEC, CANADA", 0, 0, 1}, {"France", 0, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(qvxedgar_man::is_us_state(c.text), c.us) << c.text;
    EXPECT_EQ(qvxedgar_man::is_us_state_or_ter(c.text), c.us_or_ter) << c.text;
    EXPECT_EQ(qvxedgar_man::is_ca_state(c.text), c.ca) << c.text;
  }
}

TEST_F(StatesCountries, SharedNamesAndClassifications) {
  // GEORGIA stands for both a US state and a country. The state look-up must give US-GA, the
  // country look-up GE, and the combined one prefers the state. The line with the overlong code
  // and the one without a bar are there to be skipped.
  std::string path = write_fixture("states.dat", "US-GA|GEORGIA\r\nGE|GEORGIA\r\nUS-PR|PUERTO RICO\r\nCA-NU|NUNAVUT, "
                                                 "CANADA\r\nCA-ON|ONTARIO, CANADA\r\nTOOLONGCODE|X\r\nnobar\r\nFR|FRANCE\r\n");
  ASSERT_EQ(qvxedgar_man::load_iso_states(path.c_str()), 0);
  char buffer[256];
  EXPECT_EQ(qvxedgar_man::state_to_iso_code("Georgia", buffer), 0);
  EXPECT_STREQ(buffer, "US-GA");
  EXPECT_GE(qvxedgar_man::country_to_iso_code("Georgia", buffer), 0);
  EXPECT_STREQ(buffer, "GE");
  EXPECT_GE(qvxedgar_man::state_country_to_iso_code("GEORGIA", buffer), 0);
  EXPECT_STREQ(buffer, "US-GA");
  // A name that is not found comes back in the buffer as it was given, without the change to upper
  // case that state_to_code makes.
  EXPECT_EQ(qvxedgar_man::state_to_iso_code("Atlantis", buffer), ERROR_EOD);
  EXPECT_STREQ(buffer, "Atlantis");
  EXPECT_EQ(qvxedgar_man::iso_code_to_country("X", buffer), ERROR_EOD) << "the skipped lines are no records";
  // PR is accepted with and without its US- prefix. The country's full name counts only in upper
  // case: the lower-case spelling answers 0 to all three questions, so it is not foreign either.
  const struct {
    const char* text;
    int us_or_ter, ca_or_ter, foreign;
  } cases[] = {{"US-PR", 1, 0, 0}, {"PR", 1, 0, 0}, {"US", 1, 0, 0}, {"UNITED STATES OF AMERICA", 1, 0, 0},
               {"united states of america", 0, 0, 0}, {"CA-NU", 0, 1, 0}, {"ONTARIO, CANADA", 0, 1, 0},
               {"CA-ON", 0, 1, 0}, {"FR", 0, 0, 1}, {"FRANCE", 0, 0, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(qvxedgar_man::is_iso_us_state_or_ter(c.text), c.us_or_ter) << c.text;
    EXPECT_EQ(qvxedgar_man::is_iso_ca_state_or_ter(c.text), c.ca_or_ter) << c.text;
    EXPECT_EQ(qvxedgar_man::is_iso_foreign(c.text), c.foreign) << c.text;
  }
  EXPECT_EQ(qvxedgar_man::is_iso_code_ca_state_or_ter("CA-ON"), 1);
  // US-NY has no record in this fixture, so the answer does not depend on one.
  EXPECT_EQ(qvxedgar_man::is_iso_code_us_state("US-NY"), 1);
  EXPECT_EQ(qvxedgar_man::is_iso_code_non_us("US-PR"), 0);
  EXPECT_EQ(qvxedgar_man::is_iso_code_foreign("FR"), 1);
}

TEST_F(StatesCountries, ReservedCodesAndWideKeys) {
  // XA stands twice: record 0 has a remark in its last field and counts as reserved, record 1 has
  // none. The look-up must pass over record 0 and return index 1. The quoted name holds a comma,
  // which must not split the field.
  std::string path = write_fixture("3166.dat", "Old Land,XA,XAA,999,withdrawn\r\n\"Land, The\",XA,XAB,998,\r\n"
                                               "France,FR,FRA,250,\r\n");
  ASSERT_EQ(qvxedgar_man::iso3166_1_load(path.c_str()), 0);
  char buffer[256];
  int index = qvxedgar_man::iso3166_1_code2_to_country("xa", buffer);
  ASSERT_GE(index, 0);
  EXPECT_STREQ(buffer, "Land, The");
  EXPECT_EQ(qvxedgar_man::iso3166_1_code2_reserved(index), 0);
  EXPECT_EQ(qvxedgar_man::iso3166_1_code2_reserved(0), 1);
  // The three records have indexes 0 to 2, so -1 and 3 lie just outside the list and answer 0.
  EXPECT_EQ(qvxedgar_man::iso3166_1_code2_reserved(-1), 0);
  EXPECT_EQ(qvxedgar_man::iso3166_1_code2_reserved(3), 0);
  EXPECT_EQ(qvxedgar_man::iso3166_1_country_to_code2("france", buffer), 2);
  EXPECT_STREQ(buffer, "FR");
  EXPECT_EQ(qvxedgar_man::iso3166_1_code2_to_country("FRAN", buffer), ERROR_EOD) << "wider than the alpha-2 field";
  std::string long_name(300, 'A');
  // The 300 letters match nothing, and the text left in the buffer is cut to 127 characters plus
  // the terminator.
  EXPECT_EQ(qvxedgar_man::iso3166_1_country_to_code2(long_name.c_str(), buffer), ERROR_EOD);
  EXPECT_EQ(std::string(buffer).size(), 127u);
}

TEST_F(StatesCountries, MissingFileGivesOneMessage) {
  // Quiet mode is process-wide, so it is switched off again at the end of the test.
  platform::ui_set_quiet(true);
  platform::ui_reset_box_count();
  std::string missing = testing::TempDir() + "no such states.dat";
  EXPECT_EQ(qvxedgar_man::load_iso_states(missing.c_str()), ERROR_CONDITION);
  EXPECT_EQ(platform::ui_box_count(), 1u);
  EXPECT_NE(platform::ui_last_box_text().find("Unable to locate EDGAR Form Database at"), std::string::npos);
  char buffer[256];
  EXPECT_EQ(qvxedgar_man::state_to_iso_code("GEORGIA", buffer), ERROR_EOD) << "no second load";
  EXPECT_EQ(qvxedgar_man::is_iso_foreign("FRANCE"), 0);
  EXPECT_EQ(platform::ui_box_count(), 1u) << "no second message";
  platform::ui_set_quiet(false);
}

TEST_F(StatesCountries, CorruptFilesLoadWhatTheyCan) {
  std::string states = write_fixture("corrupt_states.dat", std::string("US-NY|NEW YORK\0junk\r\n\xFF\xFE|\r\n") +
                                                             std::string(300, '|') + "\r\nXX|" + std::string(400, 'N'));
  ASSERT_EQ(qvxedgar_man::load_iso_states(states.c_str()), 0);
  char buffer[256];
  EXPECT_GE(qvxedgar_man::iso_code_to_country("XX", buffer), 0);
  // The last record has 400 letters and no line end. It is still loaded, with its name cut to 255
  // characters.
  EXPECT_EQ(std::string(buffer).size(), 255u) << "names are cut to their field";
  std::string countries = write_fixture("corrupt_3166.dat", "\"unclosed,AA,AAA,1,\r\n,,,,,,,,\r\n" +
                                                              std::string(2000, ',') + "\r\nName,BBBBBB,CCCCCCC,12345678,x\r\n");
  ASSERT_EQ(qvxedgar_man::iso3166_1_load(countries.c_str()), 0);
  EXPECT_GE(qvxedgar_man::iso3166_1_code2_to_country("BBB", buffer), 0) << "BBBBBB was cut to its field";
  EXPECT_STREQ(buffer, "Name");
  // BBBBBB was stored as BBB, and a shorter key does not match as a prefix of it.
  EXPECT_EQ(qvxedgar_man::iso3166_1_code2_to_country("BB", buffer), ERROR_EOD);
}

// Parses the reference file on its own and compares the result with the look-ups, so the loader is
// not checked against itself. Both lists are loaded because iso_code_to_country is asked for the
// same alpha-2 codes.
TEST_F(StatesCountries, EveryIsoCodeConvertsBothWays) {
  ASSERT_EQ(qvxedgar_man::iso3166_1_load(EDGAR_REFERENCE_DIR "/ISO 3166-1.dat"), 0);
  ASSERT_EQ(qvxedgar_man::load_iso_states(EDGAR_REFERENCE_DIR "/ISO States.dat"), 0);
  std::ifstream in(EDGAR_REFERENCE_DIR "/ISO 3166-1.dat", std::ios::binary);
  std::string line;
  int checked = 0;
  while (std::getline(in, line)) {
    // getline splits at the LF and leaves the CR, which would hide the closing comma tested next.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() < 6 || line.substr(line.size() - 1) != ",") continue;  // assigned records end empty
    // name (maybe quoted),alpha-2,alpha-3,numeric,
    size_t end = line.size() - 1;
    // Commas are searched from the right because a quoted name may contain some. In
    // "France,FR,FRA,250," end is 17, c3 is 13, c2 is 9 and c1 is 6, which gives the name France
    // and the code FR.
    size_t c3 = line.rfind(',', end - 1), c2 = line.rfind(',', c3 - 1), c1 = line.rfind(',', c2 - 1);
    std::string name = line.substr(0, c1), code2 = line.substr(c1 + 1, c2 - c1 - 1);
    if (name.size() >= 2 && name.front() == '"') name = name.substr(1, name.size() - 2);
    char buffer[256];
    ASSERT_GE(qvxedgar_man::iso3166_1_code2_to_country(code2.c_str(), buffer), 0) << code2;
    EXPECT_EQ(std::string(buffer), name) << code2;
    ASSERT_GE(qvxedgar_man::iso3166_1_country_to_code2(name.c_str(), buffer), 0) << name;
    EXPECT_EQ(std::string(buffer), code2) << name;
    ASSERT_GE(qvxedgar_man::iso_code_to_country(code2.c_str(), buffer), 0) << code2;
    const std::string code3 = line.substr(c2 + 1, c3 - c2 - 1), number = line.substr(c3 + 1, end - c3 - 1);
    // The returned index is kept, since iso3166_1_get_codes takes it below to fetch all three
    // codes of the same record.
    int by_code3 = qvxedgar_man::iso3166_1_code3_to_country(code3.c_str(), buffer);
    ASSERT_GE(by_code3, 0) << code3;
    EXPECT_EQ(std::string(buffer), name) << code3;
    ASSERT_GE(qvxedgar_man::iso3166_1_number_to_country(number.c_str(), buffer), 0) << number;
    EXPECT_EQ(std::string(buffer), name) << number;
    char back2[4], back3[5], back_number[6];
    ASSERT_EQ(qvxedgar_man::iso3166_1_get_codes(by_code3, back2, back3, back_number), 0);
    EXPECT_EQ(back2 + std::string("/") + back3 + "/" + back_number, code2 + "/" + code3 + "/" + number);
    ++checked;
  }
  // Without this count the test would pass with nothing checked if the file could not be read or
  // no line matched the filter.
  EXPECT_GT(checked, 240);
}
