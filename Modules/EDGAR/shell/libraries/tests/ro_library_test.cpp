// The reporting-owner library: its data file (owners over consecutive
// lines, the empty relation tail, versions 4 and 9, short lines), the
// empty library's one block, the backups, the issuer list, the sorts by
// person name, and the export read back by Python's csv module.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "Modules/EDGAR/shell/libraries/block_container.h"
#include "Modules/EDGAR/shell/libraries/library_backups.h"
#include "Modules/EDGAR/shell/libraries/ro_library.h"
#include "Modules/EDGAR/shell/libraries/tests/library_test_support.h"

namespace fs = std::filesystem;
using library_testing::LibraryFolder;

namespace {

// A library created empty, then given "rodata.bin" of `version` holding
// `lines`.
void write_ro_data(const fs::path& folder, int version, const std::string& lines) {
  {
    // The scope ends this library's life before its files are rewritten, so the control file read
    // below is the one close() left on disk.
    ro_library lib;
    lib.silent = 1;
    ASSERT_EQ(lib.open(1, 0), 0);
    ASSERT_EQ(lib.close(), 0);
  }
  std::string control = test_files::read_file(folder / "libctrl.bin");
  library_control::header_s header;
  ASSERT_EQ(library_control::decode(reinterpret_cast<const unsigned char*>(control.data()), control.size(), &header), 0);
  // One byte of the control file is patched. The key was decoded from the header before that, so
  // the blocks encoded with it below do not depend on the version given.
  control[library_control::AT_RO_VERSION] = static_cast<char>(version);
  test_files::write_file(folder / "libctrl.bin", control);
  const _hash_key key = header.key();
  std::string blocks;
  // Empty `lines` encode to no bytes at all, which the test of the empty file relies on.
  ASSERT_EQ(block_container::encode(lines, &key, &blocks), 0);
  test_files::write_file(folder / "rodata.bin", blocks);
}

// The decoded text of "rodata.bin".
std::string ro_data_text(const fs::path& folder) {
  // The control file is read again on each call because a save may have rewritten it, and the key
  // has to belong to the same state as the blocks.
  std::string control = test_files::read_file(folder / "libctrl.bin");
  library_control::header_s header;
  library_control::decode(reinterpret_cast<const unsigned char*>(control.data()), control.size(), &header);
  const _hash_key key = header.key();
  const std::string blocks = test_files::read_file(folder / "rodata.bin");
  std::string text;
  block_container::decode(blocks.data(), blocks.size(), &key, &text);
  return text;
}

// Eight fields each: CIK, CCC, name, two streets, city, state and zip. The quoted name of the
// first holds a comma, so splitting at plain commas would shift the later fields by one.
const char* const OWNER_A = "0000000011,ccc#0001,\"Doe, Jane\",1 Main St,,Springfield,IL,62701";
const char* const OWNER_B = "0000000022,,John Smith,,,,,";

// Adds ten fields to an owner's eight and brings its own leading comma. `flags` holds ten percent
// owner, director, officer and other, in that order; `rest` holds title, other text, signature and
// ticker. A full line thus has 8 + 2 + 4 + 4 = 18 fields.
std::string relation(const char* issuer, const char* name, const char* flags, const char* rest) {
  return std::string(",") + issuer + "," + name + "," + flags + "," + rest;
}

}  // namespace

class RoLibrary : public LibraryFolder {
 protected:
  void SetUp() override {
    LibraryFolder::SetUp();
    lib.silent = 1;
  }
  ro_library lib;
};

// A line joins the owner of the line just before it when both have the same CIK. The lines A, B, A
// therefore give three records with 1, 0 and 1 relations, not two owners with A's lines gathered.
TEST_F(RoLibrary, OwnersAreMadeFromConsecutiveLinesOfOneCik) {
  const std::string a1 = OWNER_A + relation("0000000100", "Acme", "1,0,1,0", "CFO,,Jane Doe,ACME");
  const std::string a2 = OWNER_A + relation("0000000200", "Bolt", "0,1,0,0", ",,,BLT");
  const std::string b = std::string(OWNER_B) + ",,,0,0,0,0,,,,";
  const struct {
    const char* what;
    std::string lines;
    std::vector<int> relation_counts;
  } cases[] = {
      {"one owner, two relations", a1 + "\r\n" + a2 + "\r\n", {2}},
      {"separated by another owner", a1 + "\r\n" + b + "\r\n" + a2 + "\r\n", {1, 0, 1}},
      {"the no-relation tail", b + "\r\n", {0}},
      {"a ticker alone makes no relation", std::string(OWNER_B) + ",,,0,0,0,0,,,,XYZ\r\n", {0}},
      {"an empty CIK always starts an owner", ",,A,,,,,,1,,0,0,0,0,,,,\r\n,,B,,,,,,2,,0,0,0,0,,,,\r\n", {1, 1}},
  };
  // One library takes the cases in turn; the size check holds because load_lines replaces the
  // owners already there instead of adding to them.
  for (const auto& c : cases) {
    ASSERT_EQ(lib.load_lines(c.lines, 9), 0) << c.what;
    ASSERT_EQ(lib.owners.size(), c.relation_counts.size()) << c.what;
    for (size_t i = 0; i < lib.owners.size(); ++i)
      EXPECT_EQ(lib.owners[i].relation_count, c.relation_counts[i]) << c.what << " owner " << i;
  }
  ASSERT_EQ(lib.load_lines(a1 + "\r\n" + a2 + "\r\n", 9), 0);
  const ro_owner_s& o = lib.owners[0];
  // The quotes are gone and the comma inside them has stayed part of the name.
  EXPECT_STREQ(lib.text(o.name), "Doe, Jane");
  EXPECT_STREQ(lib.text(o.city), "Springfield");
  EXPECT_STREQ(lib.text(o.relations[0].issuer_name), "Acme");
  // The flags 1,0,1,0 of the first line set ten percent owner and officer; 0,1,0,0 on the second
  // sets director.
  EXPECT_EQ(o.relations[0].is_ten_percent, 1);
  EXPECT_EQ(o.relations[0].is_officer, 1);
  EXPECT_STREQ(lib.text(o.relations[0].officer_title), "CFO");
  EXPECT_STREQ(lib.text(o.relations[0].signature), "Jane Doe");
  EXPECT_STREQ(lib.text(o.relations[1].ticker), "BLT");
  EXPECT_EQ(o.relations[1].is_director, 1);
}

TEST_F(RoLibrary, TheTickerIsReadFromVersion5AndShortLinesFailTheLoad) {
  // 8 + 2 + 4 + 3 = 17 fields, ending at the signature. With ",TKR" added, version 4 leaves the
  // eighteenth field unread and version 5 takes it as the ticker; version 9 also accepts the line
  // without it.
  const std::string line17 = std::string(OWNER_B) + relation("0000000100", "Acme", "0,1,0,0", ",,Sig");
  ASSERT_EQ(lib.load_lines(line17 + ",TKR\r\n", 4), 0);
  EXPECT_STREQ(lib.text(lib.owners[0].relations[0].ticker), "");
  ASSERT_EQ(lib.load_lines(line17 + ",TKR\r\n", 5), 0);
  EXPECT_STREQ(lib.text(lib.owners[0].relations[0].ticker), "TKR");
  ASSERT_EQ(lib.load_lines(line17 + "\r\n", 9), 0);
  EXPECT_EQ(lib.owners[0].relation_count, 1);
  // Sixteen fields, and a line ending among the flags.
  EXPECT_EQ(lib.load_lines(std::string(OWNER_B) + relation("1", "A", "0,1,0,0", ",") + "\r\n", 9), ERROR_CONDITION);
  // This line has 8 + 4 = 12 fields and stops after two of the four flags.
  EXPECT_EQ(lib.load_lines(std::string(OWNER_B) + ",1,A,0,1\r\n", 9), ERROR_CONDITION);
}

TEST_F(RoLibrary, MoreThanTwentyLinesOfOneOwnerMakeASecondRecordThatSavesBack) {
  std::string lines;
  // A record takes 20 relations, so the twenty-first line opens another one with the same owner
  // fields. A saved line repeats its owner, so the two records of 20 and 3 write the same 23 lines
  // back.
  for (int k = 0; k < 23; ++k)
    lines += std::string(OWNER_B) + relation(std::to_string(1000 + k).c_str(), "X", "0,1,0,0", ",,,") + "\r\n";
  write_ro_data(folder, 9, lines);
  ro_library editor;
  editor.silent = 1;
  ASSERT_EQ(editor.open(1, 0), 0);
  ASSERT_EQ(editor.owners.size(), 2u);
  EXPECT_EQ(editor.owners[0].relation_count, 20);
  EXPECT_EQ(editor.owners[1].relation_count, 3);
  EXPECT_STREQ(editor.text(editor.owners[1].name), "John Smith");
  // Nothing was edited, so the flag is set by hand to make close() write the file.
  editor.modified = 1;
  ASSERT_EQ(editor.close(), 0);
  EXPECT_EQ(ro_data_text(folder), lines);
}

TEST_F(RoLibrary, AnEmptyFileLoadsAndAnEmptyLibrarySavesOneBlockWithTheNul) {
  write_ro_data(folder, 9, "");
  EXPECT_EQ(fs::file_size(folder / "rodata.bin"), 0u);
  ASSERT_EQ(lib.open(1, 0), 0);
  EXPECT_TRUE(lib.owners.empty());
  lib.modified = 1;
  ASSERT_EQ(lib.close(), 0);
  // With no owners to write, the save still makes one whole block of 4096 bytes. This file and the
  // one of zero bytes above both load as an empty list.
  EXPECT_EQ(fs::file_size(folder / "rodata.bin"), 4096u);
  EXPECT_EQ(ro_data_text(folder), "");
  ASSERT_EQ(lib.open(0, 0), 0);
  EXPECT_TRUE(lib.owners.empty());
}

TEST_F(RoLibrary, AVersion4LibrarySavesAsVersion9WithEighteenFields) {
  // Seventeen fields, as a version 4 file may hold. The save adds the comma of an empty ticker,
  // which the expected text below shows after "Sig".
  write_ro_data(folder, 4, std::string(OWNER_B) + relation("0000000100", "Acme", "0,1,0,0", ",,Sig") + "\r\n");
  ASSERT_EQ(lib.open(1, 0), 0);
  lib.modified = 1;
  ASSERT_EQ(lib.close(), 0);
  EXPECT_EQ(test_files::read_file(folder / "libctrl.bin")[library_control::AT_RO_VERSION], 9);
  EXPECT_EQ(ro_data_text(folder), std::string(OWNER_B) + relation("0000000100", "Acme", "0,1,0,0", ",,Sig,") + "\r\n");
}

TEST_F(RoLibrary, TheSixthSaveKeepsFiveBackups) {
  write_ro_data(folder, 9, std::string(OWNER_B) + ",,,0,0,0,0,,,,\r\n");
  std::string before_last;
  // A new owner with its own CIK in each round makes the six files differ, so comparing contents
  // tells which state a backup holds. `before_last` ends as the file before the sixth save, and
  // that has to be backup 0, the newest.
  for (int n = 0; n < 6; ++n) {
    ASSERT_EQ(lib.open(1, 0), 0);
    before_last = test_files::read_file(folder / "rodata.bin");
    lib.owners.push_back(ro_owner_s::blank());
    lib.owners.back().cik = lib.strings.add(std::to_string(n));
    lib.modified = 1;
    ASSERT_EQ(lib.close(), 0);
  }
  for (int n = 0; n < 5; ++n) EXPECT_TRUE(fs::exists(library_backups::backup_name(file("rodata.bin"), n))) << n;
  EXPECT_FALSE(fs::exists(library_backups::backup_name(file("rodata.bin"), 5)));
  EXPECT_EQ(test_files::read_file(library_backups::backup_name(file("rodata.bin"), 0)), before_last);
}

TEST_F(RoLibrary, TheIssuerListHoldsEachIssuerOnceAndTheNoRelationEntry) {
  // Two issuers differ in case alone and count as one, which keeps the first spelling and name.
  // Zed's owner part already ends in the separating comma, so substr(1) drops the one relation()
  // brings; otherwise the line would have 19 fields.
  const std::string lines = std::string(OWNER_A) + relation("000000000a", "Acme", "0,1,0,0", ",,,") + "\r\n" +
                            OWNER_B + relation("000000000A", "Other name", "0,1,0,0", ",,,") + "\r\n" + OWNER_B +
                            ",,,0,0,0,0,,,,\r\n" + "0000000033,,Zed,,,,,," + relation("0000000300", "", "1,0,0,0", ",,,").substr(1) + "\r\n";
  ASSERT_EQ(lib.load_lines(lines, 9), 0);
  ASSERT_EQ(lib.issuers.size(), 3u);
  EXPECT_STREQ(lib.text(lib.issuers[0]), "000000000a");
  EXPECT_STREQ(lib.issuer_name(0), "Acme");
  EXPECT_EQ(lib.issuers[1], lib.no_relation_index);
  EXPECT_STREQ(lib.issuer_name(2), "");
  // Given as text, the other spelling is not found; given as the position strings.add returns, it
  // leads to entry 0. Callers must know which form they use.
  EXPECT_EQ(lib.find_issuer("000000000A"), ERROR_EOD);
  EXPECT_EQ(lib.find_issuer(lib.strings.add("000000000A")), 0);
  // Known: its position, nothing added; new: appended, 0.
  EXPECT_EQ(lib.okay_to_add_issuer("0000000300"), 2);
  EXPECT_EQ(lib.issuers.size(), 3u);
  EXPECT_EQ(lib.okay_to_add_issuer("0000000400"), 0);
  ASSERT_EQ(lib.issuers.size(), 4u);
  EXPECT_EQ(lib.find_issuer("0000000400"), 3);
}

TEST_F(RoLibrary, OwnersAndIssuersSortByLastThenFirstName) {
  // "adams, Zoe" is read as last name first and "John Smith" as last name last, so Amy comes
  // before John among the Smiths. Case does not count, or "adams" would follow the capitals.
  const std::string lines = std::string("1,,John Smith,,,,,,") + "10,zeta Corp,0,1,0,0,,,,\r\n" +
                            "2,,\"adams, Zoe\",,,,,,11,Acme,0,1,0,0,,,,\r\n" + "3,,Amy Smith,,,,,,,,0,0,0,0,,,,\r\n" +
                            "4,,Beta Inc,,,,,,12,beta inc,0,1,0,0,,,,\r\n";
  ASSERT_EQ(lib.load_lines(lines, 9), 0);
  ASSERT_EQ(lib.sort_owners(), 0);
  std::vector<std::string> names;
  for (int32_t i : lib.owner_order) names.push_back(lib.text(lib.owners[i].name));
  EXPECT_EQ(names, (std::vector<std::string>{"adams, Zoe", "Beta Inc", "Amy Smith", "John Smith"}));
  // The sort leaves its result as indexes in owner_order. Each neighbouring pair is put to the
  // comparison function again, which must agree with that order.
  for (size_t i = 0; i + 1 < lib.owner_order.size(); ++i)
    EXPECT_LE(ro_library::sort_owner_by_name(&lib, &lib.owner_order[i], &lib.owner_order[i + 1]), 0);
  ASSERT_EQ(lib.sort_issuers(), 0);
  std::vector<std::string> issuers;
  for (int32_t i : lib.issuer_order) issuers.push_back(lib.issuer_name(i));
  // "beta inc" stands before "zeta Corp", though their last words alone would give the opposite
  // order. The empty name in front is the no-relation entry from Amy Smith's line.
  EXPECT_EQ(issuers, (std::vector<std::string>{"", "Acme", "beta inc", "zeta Corp"}));
}

TEST_F(RoLibrary, ExportsParseInPythonIntoTheHeadersEighteenColumns) {
  const std::string lines = std::string(OWNER_A) + relation("0000000100", "\"Acme, \"\"The\"\" Co\"", "1,0,1,0", "CFO,,Jane Doe,ACME") +
                            "\r\n" + OWNER_B + ",,,0,0,0,0,,,,\r\n";
  ASSERT_EQ(lib.load_lines(lines, 9), 0);
  std::string storage, user;
  ASSERT_EQ(lib.export_csv(&storage, 0), 0);
  // Form 0 gives the stored lines back unchanged, doubled quotes included; form 1 adds the header
  // line and writes a relation's flags as Y or N.
  EXPECT_EQ(storage, lines);
  ASSERT_EQ(lib.export_csv(&user, 1), 0);
  xStringPool pool("test");
  ASSERT_EQ(lib.export_csv(&pool, 1), 0);
  EXPECT_EQ(std::string(pool.get_string_pointer(0)), user);
  const fs::path out = folder / "export.csv", rows = folder / "rows.txt";
  test_files::write_file(out, user);
  const std::string command = std::string("python3 '") + CIK_LIBRARY_TEST_DIR + "/read_export_csv.py' '" + out.string() +
                              "' > '" + rows.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::istringstream read(test_files::read_file(rows));
  std::string header, first, second;
  std::getline(read, header);
  std::getline(read, first);
  std::getline(read, second);
  EXPECT_EQ(header, "18 Reporting Owner CIK|Reporting Owner CCC|Name|Street 1|Street 2|City|State|Zip|Issuer CIK|Issuer "
                    "Name|Is 10% Owner|Is Director|Is Officer|Is Other|Officer Title|Other Text|Signature|Ticker");
  EXPECT_EQ(first, "18 0000000011|ccc#0001|Doe, Jane|1 Main St||Springfield|IL|62701|0000000100|Acme, \"The\" Co|Y|N|Y|N|"
                   "CFO||Jane Doe|ACME");
  // The owner without a relation keeps 0 in its four flag columns, where the row above has Y and
  // N.
  EXPECT_EQ(second, "18 0000000022||John Smith||||||||0|0|0|0||||");
}

TEST_F(RoLibrary, TextsOfAnyLengthSaveAndLoadWhole) {
  // The street alone is longer than 24 blocks of 4096 bytes, so the text must run across block
  // ends. The name is nothing but commas and survives only if the save quotes it again.
  const std::string street(100000, 's'), quoted = "\"" + std::string(5000, ',') + "\"";
  const std::string lines = "0000000022,," + quoted + "," + street + ",,,,,,,0,0,0,0,,,,\r\n";
  write_ro_data(folder, 9, lines);
  ro_library editor;
  editor.silent = 1;
  ASSERT_EQ(editor.open(1, 0), 0);
  ASSERT_EQ(editor.owners.size(), 1u);
  EXPECT_EQ(std::string(editor.text(editor.owners[0].street1)), street);
  EXPECT_EQ(std::string(editor.text(editor.owners[0].name)), std::string(5000, ','));
  editor.modified = 1;
  ASSERT_EQ(editor.close(), 0);
  EXPECT_EQ(ro_data_text(folder), lines);
}
