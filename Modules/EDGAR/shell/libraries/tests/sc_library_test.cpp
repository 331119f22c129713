// The series and class library: its data file in the old and current
// layouts (written and read back by a Python struct model of the file),
// files that promise more than they hold, the backups, saving only live
// entries, the selection list and the look-up by series ID.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "Modules/EDGAR/shell/libraries/library_backups.h"
#include "Modules/EDGAR/shell/libraries/sc_library.h"
#include "Modules/EDGAR/shell/libraries/tests/library_test_support.h"

namespace fs = std::filesystem;
using library_testing::LibraryFolder;

namespace {

// Runs the command through the shell and gathers its standard output in blocks of up to 4096
// bytes. A pipe that cannot be opened gives an empty string. The exit status is not passed on, so
// callers judge a run by the text they get.
std::string sc_run_capture(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
  pclose(pipe);
  return out;
}

// Pairs the library with a Python script that reads and writes the same data file. A test calls
// make_library first, which creates the control file and supplies the key, and then python_write
// to fill the data file.
class ScLibrary : public LibraryFolder {
 protected:
  // A new empty library; its key as hexadecimal text.
  void make_library() {
    sc_library lib;
    lib.silent = 1;
    ASSERT_EQ(lib.open(1, 0), 0);
    const _hash_key key = lib.header.key();
    // Starts afresh, since the loop below appends and a second call would otherwise join two keys.
    key_hex.clear();
    char two[3];
    // The bytes are taken as unsigned so that each prints as exactly two digits, 0x0a as "0a". The
    // buffer has room for those two and the closing zero.
    for (unsigned char b : key.bytes) {
      std::snprintf(two, sizeof two, "%02x", b);
      key_hex += two;
    }
    ASSERT_EQ(lib.close(), 0);
  }
  // Changes one byte of the control file, the one that tells the library which layout the data
  // file has. The rest is written back as read.
  void set_format(int format) {
    std::string control = test_files::read_file(folder / "libctrl.bin");
    control[library_control::AT_SC_VERSION] = static_cast<char>(format);
    test_files::write_file(folder / "libctrl.bin", control);
  }
  int format_byte() { return test_files::read_file(folder / "libctrl.bin")[library_control::AT_SC_VERSION]; }
  // The Python model writes the data file of `format` from `json`.
  void python_write(int format, const std::string& json) {
    // The script reads its entries from this file, so it has to be written before the command
    // runs.
    test_files::write_file(folder / "fixture.json", json);
    // The paths are put in single quotes so that the shell takes a folder name with blanks as one
    // argument.
    const std::string command = std::string("python3 '") + CIK_LIBRARY_TEST_DIR + "/sc_data_file.py' write " +
                                std::to_string(format) + " '" + file("scdata.bin") + "' " + key_hex + " '" +
                                file("fixture.json") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // Keeps the control file in step with the data file just written; otherwise the library would
    // read the records by the wrong layout.
    set_format(format);
  }
  std::string python_read(int format) {
    return sc_run_capture(std::string("python3 '") + CIK_LIBRARY_TEST_DIR + "/sc_data_file.py' read " +
                          std::to_string(format) + " '" + file("scdata.bin") + "' " + key_hex);
  }
  // Empty until make_library has run, so the Python helpers depend on that call.
  std::string key_hex;
};

// Zeta stands before Alpha and Class B before Class A, so the tests can tell sorting on load from
// mere file order. One series has an empty sros list and one class is already selected.
const char* const SC_FIXTURE = R"({
  "trusts": [
    {"name": "Zeta Trust", "cik": "0000000022", "ccc": "zz#22222"},
    {"name": "Alpha Trust", "cik": "0000000011", "ccc": "aa@11111"}],
  "series": [
    {"trust": "Zeta Trust", "name": "Zeta Growth", "id": "S000000002", "fye": "12/31", "sros": [10, 4]},
    {"trust": "Alpha Trust", "name": "Alpha Income", "id": "S000000001", "fye": "06/30", "sros": []}],
  "classes": [
    {"series": "S000000002", "name": "Class B", "id": "C000000004", "ticker": "ZGBX"},
    {"series": "S000000002", "name": "Class A", "id": "C000000003", "ticker": "ZGAX", "selected": 1},
    {"series": "S000000001", "name": "Investor", "id": "C000000001", "ticker": "AIIX"}]
})";

}  // namespace

TEST_F(ScLibrary, MissingDataFileIsCreatedAndAnEmptyOneIsAnEmptyLibrary) {
  make_library();
  fs::remove(folder / "scdata.bin");
  sc_library lib;
  ASSERT_EQ(lib.open(0, 1), 0);
  EXPECT_TRUE(fs::exists(folder / "scdata.bin"));
  EXPECT_EQ(fs::file_size(folder / "scdata.bin"), 0u);
  EXPECT_TRUE(lib.trusts.empty() && lib.series.empty() && lib.classes.empty());
  // This second opening meets the zero-byte file left by the first. It counts as an empty library,
  // whereas a file of 1 to 11 bytes would hold only part of the header; the next test tries one of
  // 7.
  ASSERT_EQ(lib.open(0, 1), 0);
  EXPECT_TRUE(boxes.ids.empty());
}

TEST_F(ScLibrary, CountsBeyondTheFileLoadNothing) {
  make_library();
  const struct {
    int32_t trusts, series, classes;
    // A trust takes 392 bytes, a series 480 and a class 216. In the second case 392 + 100
    // therefore holds the whole trust but only 100 bytes of the series.
    size_t record_bytes;  // bytes after the header
  } cases[] = {
      {1, 0, 0, 0},                      // a trust promised, none there
      {1, 1, 0, 392 + 100},              // a short series record
      {0, 0, 2, 216},                    // one class of two
      {-1, 0, 0, 392},                   // a negative count
      {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0},  // counts no file could hold: nothing allocated
      {0, 0, 0, 5},                      // no records promised: bytes after them are not read
  };
  for (const auto& c : cases) {
    std::string bytes(12, '\0');
    // The header is three 4-byte counts in the order trusts, series, classes, with the records
    // after it.
    std::memcpy(bytes.data(), &c.trusts, 4);
    std::memcpy(bytes.data() + 4, &c.series, 4);
    std::memcpy(bytes.data() + 8, &c.classes, 4);
    bytes.append(c.record_bytes, '\0');
    test_files::write_file(folder / "scdata.bin", bytes);
    boxes.ids.clear();
    boxes.texts.clear();
    sc_library lib;
    const int result = lib.open(1, 1);
    // The one case that promises nothing must succeed, so it is checked apart from the failures.
    if (c.trusts == 0 && c.series == 0 && c.classes == 0) {
      EXPECT_EQ(result, 0);  // bytes after the promised records are not read
      EXPECT_TRUE(boxes.ids.empty());
      continue;
    }
    EXPECT_EQ(result, ERROR_EOD) << c.trusts << " " << c.series << " " << c.classes;
    ASSERT_EQ(boxes.ids.size(), 1u);
    EXPECT_EQ(boxes.ids[0], 6098);
    EXPECT_NE(boxes.texts[0].find("scdata.bin"), std::string::npos);
    EXPECT_NE(boxes.texts[0].find("Unexpected end of file found."), std::string::npos);
    // Nothing is kept from a partly readable file: in the second case the trust was complete, yet
    // it is dropped too.
    EXPECT_TRUE(lib.trusts.empty() && lib.series.empty() && lib.classes.empty());
    EXPECT_EQ(lib.is_open, 0);
  }
  // A file shorter than its header.
  test_files::write_file(folder / "scdata.bin", std::string(7, '\1'));
  sc_library lib;
  EXPECT_EQ(lib.open(0, 1), ERROR_EOD);
}

TEST_F(ScLibrary, PythonModelAndLibraryAgreeOnTheCurrentLayout) {
  make_library();
  python_write(9, SC_FIXTURE);
  {
    sc_library lib;
    ASSERT_EQ(lib.open(1, 1), 0);
    // Sorted on load: trusts by name, series by trust then ID, classes by
    // series then ID.
    ASSERT_EQ(lib.trusts.size(), 2u);
    EXPECT_STREQ(lib.trusts[0].name, "Alpha Trust");
    EXPECT_STREQ(lib.trusts[0].cik, "0000000011");
    EXPECT_STREQ(lib.trusts[0].ccc, "aa@11111");
    EXPECT_STREQ(lib.trusts[1].cik, "0000000022");
    ASSERT_EQ(lib.series.size(), 2u);
    EXPECT_STREQ(lib.series[0].id, "S000000001");
    // The list is closed by -1, so an empty one has it in the first place.
    EXPECT_EQ(lib.series[0].sros[0], -1);
    // The numbers keep their order from the file, 10 before 4; they are not sorted.
    EXPECT_EQ(lib.series[1].sros[0], 10);
    EXPECT_EQ(lib.series[1].sros[1], 4);
    EXPECT_EQ(lib.series[1].sros[2], -1);
    ASSERT_EQ(lib.classes.size(), 3u);
    EXPECT_STREQ(lib.classes[0].id, "C000000001");
    EXPECT_STREQ(lib.classes[1].id, "C000000003");
    EXPECT_EQ(lib.classes[1].selected, 1);
    EXPECT_STREQ(lib.classes[2].ticker, "ZGBX");
    // Closing writes the file only for a library marked as modified. Without this the model would
    // read back its own output and prove nothing about the library's writing.
    lib.modified = 1;
    ASSERT_EQ(lib.close(), 0);
  }
  // The library's own file, read by the model with the key.
  const std::string read = python_read(9);
  EXPECT_NE(read.find(R"({"ccc": "aa@11111", "cik": "0000000011", "deleted": 0, "name": "Alpha Trust"})"),
            std::string::npos)
      << read;
  EXPECT_NE(read.find(R"("id": "S000000002", "name": "Zeta Growth", "sros": [10, 4], "trust": "Zeta Trust")"),
            std::string::npos)
      << read;
  // With two trusts, two series and three classes this comes to 12 + 784 + 960 + 648 = 2404 bytes.
  EXPECT_NE(read.find(R"("size": )" + std::to_string(12 + 2 * 392 + 2 * 480 + 3 * 216)), std::string::npos) << read;
}

TEST_F(ScLibrary, OldLayoutLoadsWithEmptySroListsAndIsSavedInTheCurrentOne) {
  make_library();
  python_write(6, SC_FIXTURE);
  // Series records are 428 bytes in this layout against 480 in the current one, 52 fewer each, so
  // the file has 2300 bytes instead of 2404.
  EXPECT_EQ(fs::file_size(folder / "scdata.bin"), 12u + 2 * 392 + 2 * 428 + 3 * 216);
  {
    sc_library lib;
    ASSERT_EQ(lib.open(1, 1), 0);
    ASSERT_EQ(lib.series.size(), 2u);
    for (const sc_series_s& s : lib.series) EXPECT_EQ(s.sros[0], -1) << s.id;
    EXPECT_STREQ(lib.series[1].fye, "12/31");
    EXPECT_STREQ(lib.series[1].name, "Zeta Growth");
    // Reading alone keeps the old format.
    ASSERT_EQ(lib.close(), 0);
    // The format byte must not move without a save, as the data file still holds the old records.
    EXPECT_EQ(format_byte(), 6);
    ASSERT_EQ(lib.open(1, 1), 0);
    lib.modified = 1;
    ASSERT_EQ(lib.close(), 0);
  }
  // The save rewrites the records and the format byte together; a change to only one of them would
  // make the next load misread the file.
  EXPECT_EQ(format_byte(), 9);
  EXPECT_EQ(fs::file_size(folder / "scdata.bin"), 12u + 2 * 392 + 2 * 480 + 3 * 216);
  const std::string read = python_read(9);
  EXPECT_NE(read.find(R"("id": "S000000002", "name": "Zeta Growth", "sros": [], "trust": "Zeta Trust")"),
            std::string::npos)
      << read;
}

TEST_F(ScLibrary, SixSavesKeepFiveBackupsAndOnlyLiveEntriesAreWritten) {
  make_library();
  python_write(9, SC_FIXTURE);
  // Six saves are one more than the five generations kept, so the oldest backup has to fall out.
  // Each pass loads the file anew, as a separate session would.
  for (int save = 0; save < 6; ++save) {
    sc_library lib;
    ASSERT_EQ(lib.open(1, 1), 0);
    if (save == 5) {
      // Removing a trust marks it and its series and classes deleted.
      const std::string trust = lib.trusts[1].name;
      // Index 1 is Zeta Trust because loading sorts by name. The entries are only marked here;
      // leaving them out is up to the save.
      lib.trusts[1].deleted = 1;
      for (sc_series_s& s : lib.series) {
        // A series points to its trust by name and a class to its series by ID, so the marking has
        // to follow those two links.
        if (trust != s.trust_name) continue;
        s.deleted = 1;
        for (sc_class_s& c : lib.classes)
          if (std::strcmp(c.series_id, s.id) == 0) c.deleted = 1;
      }
    }
    lib.modified = 1;
    ASSERT_EQ(lib.close(), 0);
  }
  const std::string data = (folder / "scdata.bin").string();
  for (int g = 0; g < library_backups::GENERATIONS; ++g)
    EXPECT_TRUE(fs::exists(library_backups::backup_name(data, g))) << g;
  // Generations count from 0, so number 5 would be a sixth backup.
  EXPECT_FALSE(fs::exists(library_backups::backup_name(data, 5)));
  // Generation 00 is the state before the last save: both trusts.
  EXPECT_EQ(fs::file_size(library_backups::backup_name(data, 0)), 12u + 2 * 392 + 2 * 480 + 3 * 216);
  const std::string read = python_read(9);
  EXPECT_EQ(read.find("Zeta"), std::string::npos) << read;
  // One trust, one series and one class are left: 12 + 392 + 480 + 216 = 1100 bytes.
  EXPECT_NE(read.find(R"("size": )" + std::to_string(12 + 392 + 480 + 216)), std::string::npos) << read;
  sc_library lib;
  ASSERT_EQ(lib.open(0, 1), 0);
  EXPECT_EQ(lib.trusts.size(), 1u);
  EXPECT_EQ(lib.series.size(), 1u);
  EXPECT_EQ(lib.classes.size(), 1u);
}

TEST_F(ScLibrary, SelectionListHasOneLineOfFourQuotedFieldsPerTickedClass) {
  make_library();
  python_write(9, SC_FIXTURE);
  sc_library lib;
  ASSERT_EQ(lib.open(0, 1), 0);
  // The fixture comes with one class already selected, so all are cleared before two are chosen.
  for (sc_class_s& c : lib.classes) c.selected = 0;
  lib.classes[1].selected = lib.classes[2].selected = 1;
  // Its series ID matches no series in the library, so the list must show an empty series name and
  // still keep the line.
  sc_class_s orphan{};
  std::strcpy(orphan.series_id, "S000000099");
  std::strcpy(orphan.name, "Lost \"One\"");
  std::strcpy(orphan.id, "C000000099");
  orphan.selected = 1;
  orphan.deleted = 1;  // deleted classes are listed too
  lib.classes.push_back(orphan);
  const std::string expected =
      "\"Zeta Growth\",\"S000000002\",\"Class A\",\"C000000003\"\r\n"
      "\"Zeta Growth\",\"S000000002\",\"Class B\",\"C000000004\"\r\n"
      "\"\",\"S000000099\",\"Lost \"One\"\",\"C000000099\"\r\n";
  // Filled with x so that the comparison holds only if the call writes the closing zero itself.
  std::string buffer(4096, 'x');
  ASSERT_EQ(lib.get_sc_list(buffer.data(), buffer.size()), 0);
  EXPECT_EQ(std::string(buffer.c_str()), expected);
  // A buffer with room for two lines keeps them and says the rest did not fit.
  const size_t two_lines = expected.find("\"\",");
  // The extra byte is for the closing zero, which counts towards the size: 103 bytes hold exactly
  // two lines. The third is left out whole rather than cut.
  std::string small(two_lines + 1, 'x');
  EXPECT_EQ(lib.get_sc_list(small.data(), small.size()), ERROR_OVERFLOW);
  EXPECT_EQ(std::string(small.c_str()), expected.substr(0, two_lines));
}

TEST_F(ScLibrary, SeriesAndClassesAreFoundByIdIgnoringCaseButNeverWhenDeleted) {
  make_library();
  python_write(9, SC_FIXTURE);
  sc_library lib;
  ASSERT_EQ(lib.open(0, 1), 0);
  // The result is an index into the sorted vector, so Zeta's series is 1 although the fixture
  // lists it first.
  EXPECT_EQ(lib.find_series("s000000002"), 1);
  EXPECT_EQ(lib.find_series("S000000001"), 0);
  EXPECT_EQ(lib.find_class("c000000003"), 1);
  // One digit short: a leading part of an ID is no match, and -1 means not found.
  EXPECT_EQ(lib.find_series("S00000000"), -1);
  lib.series[1].deleted = 1;
  lib.classes[1].deleted = 1;
  EXPECT_EQ(lib.find_series("S000000002"), -1);
  EXPECT_EQ(lib.find_class("C000000003"), -1);
}

TEST_F(ScLibrary, ReaderOrderSortsClassesBySeriesNameThenClassName) {
  make_library();
  python_write(9, SC_FIXTURE);
  sc_library lib;
  ASSERT_EQ(lib.open(0, 1), 0);
  // Fills class_order with indexes into the classes; the vector itself is not rearranged.
  ASSERT_EQ(lib.sort_classes(), 0);
  // Alpha Income's class first; within Zeta Growth, Class A before Class B.
  std::string order;
  for (int32_t i : lib.class_order[0]) order += std::string(lib.classes[static_cast<size_t>(i)].id) + " ";
  EXPECT_EQ(order, "C000000001 C000000003 C000000004 ");
  EXPECT_EQ(lib.class_order[1], (std::vector<int32_t>{0, 1, 2}));
  // With a null first argument the comparison returns 0, the value for equal entries.
  EXPECT_EQ(sc_library::class_sort(nullptr, 0, 1), 0);
}
