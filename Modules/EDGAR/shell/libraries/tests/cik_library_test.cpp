// The CIK library: its data file in every version, the storage and user
// forms of the export (the latter read by Python's csv module), and the
// look-up by CIK for other modules.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "Modules/EDGAR/shell/libraries/block_container.h"
#include "Modules/EDGAR/shell/libraries/cik_library.h"
#include "Modules/EDGAR/shell/libraries/tests/library_test_support.h"

namespace fs = std::filesystem;
using library_testing::LibraryFolder;

namespace {

// A library created empty, then given a data file of `version` holding
// `lines`, with the control file's CIK data version set to it.
void write_cik_data(const fs::path& folder, int version, const std::string& lines) {
  {
    // Opening for editing and closing creates the control file with its key. The inner block ends
    // the library's life before its files are changed underneath it.
    cik_library lib;
    lib.silent = 1;
    ASSERT_EQ(lib.open(1, 0), 0);
    ASSERT_EQ(lib.close(), 0);
  }
  std::string control = test_files::read_file(folder / "libctrl.bin");
  library_control::header_s header;
  // The data blocks must be encoded with the key of this very control file, or the library could
  // not read them back; so the header is decoded first.
  ASSERT_EQ(library_control::decode(reinterpret_cast<const unsigned char*>(control.data()), control.size(), &header), 0);
  // The version is a single byte of the control file, patched in place so that the rest, the key
  // included, stays as the library wrote it.
  control[library_control::AT_CIK_VERSION] = static_cast<char>(version);
  test_files::write_file(folder / "libctrl.bin", control);
  const _hash_key key = header.key();
  std::string blocks;
  ASSERT_EQ(block_container::encode(lines, &key, &blocks), 0);
  test_files::write_file(folder / "cikdata.bin", blocks);
}

// The 27 storage fields of one line, cut to the first `count`.
std::string storage_line(int count) {
  // The values are already in CSV form: the name and the exchange list contain commas, hence their
  // quotes. By position, 8 is the type, 16 the exchanges, 17 the investment type, 18 the filer
  // status, 19 to 22 flags, 23 the FYE, 24 and 25 the two growth flags and 26 the grouping.
  static const char* const fields[] = {"0000000042", "ccc#1234", "\"Acme, Inc.\"", "1 Main St", "Suite 2", "Springfield",
                                       "IL", "62701", "1", "Jo Doe", "555-1234", "a@b.com", "12-3456789",
                                       "333-12345", "ACME", "notes", "\"1,10\"", "9", "2", "1", "0", "1", "0",
                                       "1231", "1", "1", "Clients"};
  std::string line;
  // A count of 5 stops after "Suite 2", which gives the short line that must fail the load.
  for (int i = 0; i < count; ++i) line += std::string(i ? "," : "") + fields[i];
  return line + "\r\n";
}

}  // namespace

// Each version is written, loaded and checked for its defaults, then saved by an editor and loaded
// again. The fields that an old version lacks must come out the same before and after the
// conversion.
TEST_F(LibraryFolder, DataFilesOfEveryVersionLoadWithTheirDefaults) {
  // The field count of each version; version 4 and 5 stop at Grouping,
  // which then takes the place the later versions give to FYE.
  const struct {
    int version;
    std::vector<int> fields;  // storage fields present, by their 27-field position
  } cases[] = {
      {2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
      {3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}},
      {5, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 26}},
      {7, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 26}},
      {8, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 26}},
      {9, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26}},
  };
  static const char* const all[] = {"0000000042", "ccc#1234", "\"Acme, Inc.\"", "1 Main St", "Suite 2", "Springfield",
                                    "IL", "62701", "1", "Jo Doe", "555-1234", "a@b.com", "12-3456789",
                                    "333-12345", "ACME", "notes", "\"1,10\"", "9", "2", "1", "0", "1", "0",
                                    "1231", "1", "1", "Clients"};
  for (const auto& c : cases) {
    std::string line;
    for (size_t i = 0; i < c.fields.size(); ++i) line += std::string(i ? "," : "") + all[c.fields[i]];
    // A new folder for each version, so that the control file is created afresh and nothing of the
    // version before is left.
    fs::remove_all(folder);
    fs::create_directories(folder);
    write_cik_data(folder, c.version, line + "\r\n");
    cik_library lib;
    ASSERT_EQ(lib.open(0, 1), 0) << c.version;
    ASSERT_EQ(lib.entries.size(), 1u) << c.version;
    const cik_entry_s& e = lib.entries[0];
    EXPECT_STREQ(lib.strings.get(e.name), "Acme, Inc.");
    EXPECT_EQ(e.type, 1);
    // The stored list "1,10" becomes the numbers 1 and 10 with -1 after the last.
    EXPECT_EQ(e.sros[0], 1);
    EXPECT_EQ(e.sros[1], 10);
    EXPECT_EQ(e.sros[2], -1);
    // A missing choice defaults to -1, a missing flag to 0 and a missing text to empty. Version 2
    // ends at the exchanges, so it shows all three.
    EXPECT_EQ(e.inv_type, c.version >= 3 ? 9 : -1) << c.version;
    EXPECT_EQ(e.acc_status, c.version >= 4 ? 2 : -1) << c.version;
    EXPECT_EQ(e.flag_shell, c.version >= 4 ? 1 : 0) << c.version;
    EXPECT_STREQ(lib.strings.get(e.fye), c.version >= 6 ? "1231" : "") << c.version;
    EXPECT_EQ(e.flag_emerging, c.version >= 8 ? 1 : 0) << c.version;
    EXPECT_EQ(e.flag_extended, c.version >= 9 ? 1 : 0) << c.version;
    // In the version 5 line "Clients" is the 24th field, where version 7 has the FYE. Here it must
    // reach the grouping while the FYE above stays empty.
    EXPECT_STREQ(lib.strings.get(e.group), c.version >= 4 ? "Clients" : "") << c.version;

    // An editor writes version 9 with all 27 fields.
    cik_library editor;
    editor.silent = editor.auto_convert = 1;
    ASSERT_EQ(editor.open(1, 0), 0);
    // No entry has changed, so the flag is set by hand to make close() write the file.
    editor.modified = 1;
    ASSERT_EQ(editor.close(), 0);
    EXPECT_EQ(test_files::read_file(folder / "libctrl.bin")[library_control::AT_CIK_VERSION], 9);
    cik_library again;
    ASSERT_EQ(again.open(0, 1), 0);
    std::string first, second;
    // `lib` still holds what was loaded from the old file, `again` what was loaded from the
    // converted one.
    lib.export_csv(&first, 0);
    again.export_csv(&second, 0);
    EXPECT_EQ(first, second) << c.version;
  }
}

// Two different outcomes: a version 1 file opens without error but gives no entries, while one
// short line in a version 9 file makes the open fail, even after a good line.
TEST_F(LibraryFolder, AVersion1DataFileIsNotReadAndAShortLineFailsTheLoad) {
  write_cik_data(folder, 1, storage_line(27));
  {
    cik_library lib;
    ASSERT_EQ(lib.open(0, 1), 0);
    EXPECT_TRUE(lib.entries.empty());
  }
  write_cik_data(folder, 9, storage_line(27) + storage_line(5));
  cik_library lib;
  EXPECT_EQ(lib.open(0, 1), ERROR_CONDITION);
  // A failed open must leave the library marked as closed.
  EXPECT_EQ(lib.is_open, 0);
}

TEST_F(LibraryFolder, ATextOfMoreThan1022CharactersFailsTheLoad) {
  std::string line = storage_line(27);
  // 1023 characters, one above the limit. "notes" occurs once in the line, so the comment field
  // alone grows.
  line.replace(line.find("notes"), 5, std::string(1023, 'n'));
  write_cik_data(folder, 9, line);
  cik_library lib;
  EXPECT_EQ(lib.open(0, 1), ERROR_CONDITION);
}

TEST_F(LibraryFolder, TheLookUpByCikPadsShortNumbersOnly) {
  // Both lines have all 27 fields; the -1 pair stands for no investment type and no filer status.
  write_cik_data(folder, 9, "0000001234,,First,,,,,,1,,,,,,,,,-1,-1,0,0,0,0,,0,0,\r\n"
                            "12-34,,Hyphen,,,,,,1,,,,,,,,,-1,-1,0,0,0,0,,0,0,\r\n");
  // "1234" is filled up with zeros to 0000001234 before the search, while "12-34" is found as it
  // stands, so it must not be padded. A CIK that is not there gives ERROR_CANCEL.
  const struct {
    const char* asked;
    int result;
    const char* name;
  } cases[] = {{"1234", 0, "First"}, {"0000001234", 0, "First"}, {"12-34", 0, "Hyphen"}, {"01234x", ERROR_CANCEL, ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(cik_library::get_cik_from_lib(c.asked), c.result) << c.asked;
    char* name = nullptr;
    // The look-up works on the library shared by the modules, so the entry found is read from
    // there. On a miss the name is not checked.
    cik_library::module_library().get_last_name(&name);
    if (c.result == 0) {
      EXPECT_STREQ(name, c.name) << c.asked;
    }
  }
}

TEST_F(LibraryFolder, TheUserFormExportReadsInPythonIntoTheHeadersColumns) {
  write_cik_data(folder, 9, storage_line(27) + "0000000007,,\"Quote \"\"Q\"\" Corp\",,,,,,2,,,,,,,,,-1,-1,0,0,0,0,,0,0,\r\n");
  cik_library lib;
  ASSERT_EQ(lib.open(0, 1), 0);
  std::string text;
  ASSERT_EQ(lib.export_csv(&text, 1), 0);
  xStringPool pool("test");
  // The export into a pool must give the same text as the export into a string.
  ASSERT_EQ(lib.export_csv(&pool, 1), 0);
  EXPECT_EQ(std::string(pool.get_string_pointer(0)), text);
  const fs::path out = folder / "export.csv";
  test_files::write_file(out, text);
  const fs::path rows = folder / "rows.txt";
  // The script prints one line for each row: the number of fields, a space and the fields joined
  // by bars. A wrongly quoted comma would change the count of 27. The test needs python3 on the
  // path.
  const std::string command = std::string("python3 '") + CIK_LIBRARY_TEST_DIR + "/read_export_csv.py' '" +
                              out.string() + "' > '" + rows.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::istringstream read(test_files::read_file(rows));
  std::string header, first, second;
  std::getline(read, header);
  std::getline(read, first);
  std::getline(read, second);
  // A search from the end limited to position 0 is a test for the beginning of the text.
  EXPECT_EQ(header.rfind("27 CIK|CCC|Entry Name|", 0), 0u) << header;
  EXPECT_NE(header.find("| Grouping"), std::string::npos);
  // The stored numbers come out as words: type 1 is Company, "1,10" is AMEX,NYSE and status 2 is
  // Large Accelerated Filer. Investment type 9 goes out empty.
  EXPECT_EQ(first,
            "27 0000000042|ccc#1234|Acme, Inc.|1 Main St|Suite 2|Springfield|IL|62701|Company|Jo Doe|555-1234|a@b.com|"
            "12-3456789|333-12345|ACME|notes|AMEX,NYSE||Large Accelerated Filer|Y|N|Y|N|1231|Y|Y|Clients");
  // The doubled quotes are single again after reading, the -1 values leave empty fields and the
  // flags at 0 are written as N.
  EXPECT_EQ(second, "27 0000000007||Quote \"Q\" Corp||||||Individual|||||||||||N|N|N|N||N|N|");
}
