// The project database: inserting and deleting entries, the string pool as
// it grows, searching under every mode, member texts, names, base folder
// and scope, rename with and without the file, property updates, the
// defaults file and the dump.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/result_codes.h"

namespace fs = std::filesystem;

namespace {

// A database with entries named as given, each with texts made from its name.
struct pdb_fixture : ::testing::Test {
  // The test framework builds a new fixture for each test, so a database starts empty here and the
  // first add() in a test lands at index 0.
  pdb_class pdb;
  fs::path folder;

  void SetUp() override {
    // The process id and the test name keep the folder apart from those of other tests and of
    // other runs going on at the same time.
    folder = fs::temp_directory_path() / ("pdb-" + std::to_string(getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was cut short may have left a folder of the same name. Its files would upset the
    // rename tests, which depend on exactly which files exist.
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  // Returns what insert_entry returns: the index the entry landed at, or an error. The casts are
  // needed because the entry holds plain char pointers, and fields that are not passed stay null
  // or zero. With the default index of -1 the entry goes to the end.
  int add(const char* name, const char* type = nullptr, const char* description = nullptr, int index = -1) {
    pdb_entry_s entry{};
    entry.name = const_cast<char*>(name);
    entry.document_type = const_cast<char*>(type);
    entry.description = const_cast<char*>(description);
    return pdb.insert_entry(&entry, index);
  }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    // A std::string cannot be made from a null pointer, so an entry without a name is listed as
    // "(null)".
    for (int i = 0; i < pdb.entry_count(); ++i) out.push_back(pdb.entry(i)->name ? pdb.entry(i)->name : "(null)");
    return out;
  }
  // Creates the parent folders first, because opening a stream does not. Binary mode keeps "\r\n"
  // as given, and the temporary stream closes at the end of its statement, so the text is on disk
  // before the next call reads it.
  void write_file(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  // A file that cannot be opened reads as an empty string, so comparing the result with a text
  // that is not empty also shows that the file exists.
  static std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(pdb_fixture, NewDatabaseIsEmptyWithTheDefaultViewSettings) {
  EXPECT_EQ(pdb.entry_count(), 0);
  EXPECT_EQ(pdb.view_flags, 0x104u);
  const int widths[] = {150, 70, 150, 90, 90, 90, 60, 60, 0, 0, 0, 0, 0};
  for (int i = 0; i < 13; ++i) EXPECT_EQ(pdb.column_widths[i], widths[i]) << i;
  EXPECT_STREQ(pdb.strings.get_string_pointer(0), "--");
  EXPECT_STREQ(pdb.properties_text, "--");
  EXPECT_EQ(pdb.proof_options, 0u);
}

// Indices from -1 to the count are accepted, and the result is the place the entry took. Anything
// else returns ERROR_PARAMETER | 1 and leaves both the table and the change counter as they were.
TEST_F(pdb_fixture, InsertTakesIndicesFromMinusOneToTheCount) {
  struct step {
    const char* name;
    int index;
    int result;
    std::vector<std::string> after;
  };
  // The steps run in order on one database, so each expected list builds on the rows before it.
  // "d.htm" asks for 4 while three entries exist and is refused; "f.htm" then asks for 2 and
  // pushes "b.htm" to 3.
  const std::vector<step> steps = {
      {"a.htm", -1, 0, {"a.htm"}},
      {"b.htm", 1, 1, {"a.htm", "b.htm"}},                      // the count appends
      {"c.htm", 0, 0, {"c.htm", "a.htm", "b.htm"}},             // the front moves the rest up
      {"d.htm", 4, ERROR_PARAMETER | 1, {"c.htm", "a.htm", "b.htm"}},  // count + 1
      {"e.htm", -2, ERROR_PARAMETER | 1, {"c.htm", "a.htm", "b.htm"}},
      {"f.htm", 2, 2, {"c.htm", "a.htm", "f.htm", "b.htm"}},
  };
  for (const step& s : steps) {
    const int changes = pdb.change_counter;
    EXPECT_EQ(add(s.name, nullptr, nullptr, s.index), s.result) << s.name;
    EXPECT_EQ(names(), s.after) << s.name;
    // Errors are negative and an index is zero or more, so the sign of the result tells whether
    // the counter must have moved.
    EXPECT_EQ(pdb.change_counter, changes + (s.result >= 0 ? 1 : 0)) << s.name;
  }
}

TEST_F(pdb_fixture, InsertCopiesTheTextsIntoThePool) {
  std::string name = "page.htm", type = "HTML";
  pdb_entry_s entry{};
  entry.name = name.data();
  entry.document_type = type.data();
  entry.dependency_link = -1;
  ASSERT_EQ(pdb.insert_entry(&entry, -1), 0);
  // The new texts are as long as the old ones (8 and 4 characters), so they overwrite the same
  // buffers. An entry that had kept the caller's pointers would now read as X and Y.
  name = "XXXXXXXX";
  type = "YYYY";
  EXPECT_STREQ(pdb.entry(0)->name, "page.htm");
  EXPECT_STREQ(pdb.entry(0)->document_type, "HTML");
  EXPECT_EQ(pdb.entry(0)->description, nullptr);
  EXPECT_EQ(pdb.entry(0)->dependency_link, -1);
  // The stored name must lie between the start of the pool and its used end, which shows that it
  // is a pool text and not a separate allocation.
  char* start = pdb.strings.get_string_pointer(0);
  EXPECT_GE(pdb.entry(0)->name, start);
  EXPECT_LT(pdb.entry(0)->name, start + pdb.strings.get_pool_size());
}

TEST_F(pdb_fixture, DeleteRefusesIndicesOutsideTheTable) {
  add("a");
  add("b");
  add("c");
  // The entry owns this heap object from here on: nothing in the test deletes it, so delete_entry
  // has to.
  pdb.entry(1)->extra_values = new xStringPool("PDB");
  // Deleting has no counterpart to the -1 that insert_entry takes for the end. With three entries
  // the valid indices are 0 to 2, so 3, the count itself, is refused as well.
  for (int bad : {-1, 3, 100}) EXPECT_EQ(pdb.delete_entry(bad), ERROR_PARAMETER | 1) << bad;
  EXPECT_EQ(names(), (std::vector<std::string>{"a", "b", "c"}));
  const int changes = pdb.change_counter;
  EXPECT_EQ(pdb.delete_entry(1), 0);  // its value store goes with it (ASan)
  EXPECT_EQ(names(), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(pdb.change_counter, changes + 1);
  const pdb_entry_s zero{};
  // Deleting index 1 moves "c" from slot 2 down to slot 1. Slot 2 is now past the count but can
  // still be read through entry(), and it must be all zero so that it keeps no second copy of the
  // pointers of "c".
  EXPECT_EQ(std::memcmp(pdb.entry(2), &zero, sizeof zero), 0);  // the freed slot
  EXPECT_EQ(pdb.delete_entry(1), 0);
  EXPECT_EQ(pdb.delete_entry(0), 0);
  EXPECT_EQ(pdb.entry_count(), 0);
  EXPECT_EQ(pdb.delete_entry(0), ERROR_PARAMETER | 1);
}

// Every earlier text still reads after the pool has grown many times.
TEST_F(pdb_fixture, TextsSurviveThePoolGrowing) {
  // The dependency records go in before the entries, so their names are among the oldest texts in
  // the pool and have to outlive all of its growth too.
  std::vector<int> records;
  for (int i = 0; i < 40; ++i) {
    pdl_entry_s record{};
    const std::string name = "dep-" + std::to_string(i) + ".xsd";
    record.name = const_cast<char*>(name.c_str());
    records.push_back(pdb.da_add_entry(&record));
    ASSERT_GE(records.back(), 0);
  }
  // Taken after the 40 records and before the entries, as the baseline for proving that the pool
  // really grew.
  const int first_size = pdb.strings.get_pool_allocated_size();
  const std::string padding(40, 'x');
  for (int i = 0; i < 10000; ++i) {
    const std::string n = std::to_string(i);
    const std::string name = "folder/page-" + n + ".htm", type = "T" + n, description = "described " + n + padding;
    pdb_entry_s entry{};
    entry.name = const_cast<char*>(name.c_str());
    entry.document_type = const_cast<char*>(type.c_str());
    entry.description = const_cast<char*>(description.c_str());
    entry.switches = const_cast<char*>(n.c_str());
    ASSERT_EQ(pdb.insert_entry(&entry, -1), i);
  }
  // Each description alone has 51 to 54 characters, so 10,000 of them add over 500,000. Without
  // this check the test could pass on a pool that never had to grow.
  EXPECT_GT(pdb.strings.get_pool_allocated_size(), 10 * first_size);
  for (int i = 0; i < 10000; ++i) {
    const std::string n = std::to_string(i);
    ASSERT_STREQ(pdb.entry(i)->name, ("folder/page-" + n + ".htm").c_str());
    ASSERT_STREQ(pdb.entry(i)->document_type, ("T" + n).c_str());
    ASSERT_STREQ(pdb.entry(i)->description, ("described " + n + padding).c_str());
    ASSERT_STREQ(pdb.entry(i)->switches, n.c_str());
    // A text that was never set must still be null after the growth, and not a pointer into the
    // pool.
    ASSERT_EQ(pdb.entry(i)->comment, nullptr);
  }
  for (int i = 0; i < 40; ++i) EXPECT_STREQ(pdb.record(records[i])->name, ("dep-" + std::to_string(i) + ".xsd").c_str());
  EXPECT_EQ(pdb.find_entry("FOLDER/PAGE-9999.HTM"), 9999);
}

TEST_F(pdb_fixture, PoolStringsAreAddedAndBlanked) {
  char* stored = nullptr;
  // A null text is an error when the length is -1, since there is nothing to measure. With a
  // positive length, as further down, it is a request for room.
  EXPECT_EQ(pdb.add_string_to_pool(nullptr, -1, &stored), ERROR_PARAMETER);
  // The length limits the copy: 3 of the 6 characters are stored and a terminator is added, giving
  // "abc".
  EXPECT_EQ(pdb.add_string_to_pool("abcdef", 3, &stored), 0);
  EXPECT_STREQ(stored, "abc");
  const int size = pdb.strings.get_pool_size();
  EXPECT_EQ(pdb.add_string_to_pool(nullptr, 200000, nullptr), 0);  // room only
  EXPECT_EQ(pdb.strings.get_pool_size(), size);
  // Reserving raises the free space but not the used size, so a caller can make room ahead of a
  // large batch of texts.
  EXPECT_GT(pdb.strings.get_remaining_pool_space(), 200000);
  EXPECT_EQ(pdb.add_string_to_pool("xyz", -1, &stored), 0);
  EXPECT_EQ(pdb.release_pool_string(stored), 0);
  // Releasing overwrites the characters with zeros, and all three are compared because a check of
  // the first one alone would pass on a text that was merely cut short.
  EXPECT_EQ(std::memcmp(stored, "\0\0\0", 3), 0);
}

// The form with only a text returns the bare index, without the field bit that the form with flags
// adds. The whole name must match: "index.html" does not find "index.htm".
TEST_F(pdb_fixture, FindEntryPlainIgnoresLetterCase) {
  add("index.htm");
  add("Images/Logo.gif");
  add("caf\xE9.htm");  // Windows-1252 e acute
  EXPECT_EQ(pdb.find_entry("INDEX.HTM"), 0);
  EXPECT_EQ(pdb.find_entry("images/logo.GIF"), 1);
  EXPECT_EQ(pdb.find_entry("CAF\xC9.HTM"), 2);
  EXPECT_EQ(pdb.find_entry("index.html"), ERROR_EOD);
}

TEST_F(pdb_fixture, FindEntryWithModesAndFields) {
  // Resolved names are built from the project file's folder, so the rows that search for
  // "/work/proj/..." need this to be set first.
  pdb.set_project_filename("/work/proj/site.kvf");
  // This entry stands first and is no .htm file, so a "*.htm" search from 0 has to skip it and
  // report index 1.
  add("notes.txt", "TEXT", "Read me");
  add("index.htm", "HTML", "Home Page");
  add("about.htm", "HTML", "About us");
  // add() cannot set the comment, the status or the switches, so they reach entry 2 through a
  // property update.
  pdb_entry_edit_s edit{};
  edit.comment = const_cast<char*>("check later");
  edit.edit_status = const_cast<char*>("Draft");
  edit.switches = const_cast<char*>("-x");
  ASSERT_EQ(pdb.update_entry_properties(2, &edit), 0);
  struct row {
    const char* text;
    int start;
    uint32_t flags;
    int result;
  };
  // A hit is the entry's index combined with one bit for the field that matched: "draft" is found
  // in the status of entry 2 and gives 2 | 0x02000000. A hit on entry 0 is therefore not plain 0,
  // as the "/work/proj/" row shows. A start index past the last entry gives ERROR_EOD, not a
  // parameter error.
  const row rows[] = {
      {"*.htm", 0, PROJECT_FIND_WILDCARD | PROJECT_FIND_ENTRY_NAME, 1 | 0x00100000},
      {"*.htm", 2, PROJECT_FIND_WILDCARD | PROJECT_FIND_ENTRY_NAME, 2 | 0x00100000},
      {"*.pdf", 0, PROJECT_FIND_WILDCARD | PROJECT_FIND_ENTRY_NAME, ERROR_EOD},
      {"?ndex.htm", 0, PROJECT_FIND_WILDCARD | PROJECT_FIND_ENTRY_NAME, 1 | 0x00100000},
      {"INDEX.HTM", 0, PROJECT_FIND_EXACT | PROJECT_FIND_ENTRY_NAME, 1 | 0x00100000},
      {"INDEX.HTM", 0, PROJECT_FIND_EXACT | PROJECT_FIND_MATCH_CASE | PROJECT_FIND_ENTRY_NAME, ERROR_EOD},
      {"/work/proj/about.htm", 0, PROJECT_FIND_RESOLVED_NAME, 2 | 0x00200000},
      {"/work/proj/", 0, PROJECT_FIND_STARTS_WITH | PROJECT_FIND_RESOLVED_NAME, 0 | 0x00200000},
      {"html", 0, PROJECT_FIND_TYPE, 1 | 0x00400000},
      {"page", 0, PROJECT_FIND_CONTAINS | PROJECT_FIND_DESCRIPTION, 1 | 0x00800000},
      {"Page", 0, PROJECT_FIND_CONTAINS | PROJECT_FIND_MATCH_CASE | PROJECT_FIND_DESCRIPTION, 1 | 0x00800000},
      {"page", 0, PROJECT_FIND_CONTAINS | PROJECT_FIND_MATCH_CASE | PROJECT_FIND_DESCRIPTION, ERROR_EOD},
      {"check", 0, PROJECT_FIND_STARTS_WITH | PROJECT_FIND_COMMENT, 2 | 0x01000000},
      {"draft", 0, PROJECT_FIND_EDIT_STATUS, 2 | 0x02000000},
      {"-x", 0, PROJECT_FIND_SWITCHES, 2 | 0x04000000},
      // No field bit: all fields, the name first.
      {"about.htm", 0, PROJECT_FIND_EXACT, 2 | 0x00100000},
      {"html", 0, PROJECT_FIND_EXACT, 1 | 0x00400000},
      {"draft", 0, PROJECT_FIND_IN_ALL_FIELDS, 2 | 0x02000000},
      // A field that is not set never matches, even an empty pattern.
      {"", 0, PROJECT_FIND_EXACT | PROJECT_FIND_COMMENT, ERROR_EOD},
      // A mode outside the four never matches.
      {"index.htm", 0, 0x00040000 | PROJECT_FIND_ENTRY_NAME, ERROR_EOD},
      {"index.htm", 0, 0x00070000, ERROR_EOD},
      {"index.htm", 5, PROJECT_FIND_EXACT, ERROR_EOD},
  };
  for (const row& r : rows)
    EXPECT_EQ(pdb.find_entry(r.text, r.start, r.flags), r.result) << r.text << " " << std::hex << r.flags;
}

// The comparison behind the search modes needs no database. It returns 0 for a match and ERROR_EOD
// otherwise, so its result must not be used as a true or false value.
TEST(pdb_match, FindMatchStringModes) {
  struct row {
    const char* field;
    const char* text;
    uint32_t flags;
    int result;
  };
  // The last two rows mark the edge between empty and unset: an empty field equals an empty text,
  // while a null field matches nothing.
  const row rows[] = {
      {"Report.HTM", "report.htm", PROJECT_FIND_EXACT, 0},
      {"Report.HTM", "report.htm", PROJECT_FIND_EXACT | PROJECT_FIND_MATCH_CASE, ERROR_EOD},
      {"Report.HTM", "port", PROJECT_FIND_CONTAINS, 0},
      {"Report.HTM", "xport", PROJECT_FIND_CONTAINS, ERROR_EOD},
      {"Report.HTM", "REP", PROJECT_FIND_STARTS_WITH, 0},
      {"Report.HTM", "port", PROJECT_FIND_STARTS_WITH, ERROR_EOD},
      {"Report.HTM", "r*.htm", PROJECT_FIND_WILDCARD, 0},
      {"Report.HTM", "r*.htm", PROJECT_FIND_WILDCARD | PROJECT_FIND_MATCH_CASE, ERROR_EOD},
      {"Report.HTM", "r?port.htm", PROJECT_FIND_WILDCARD, 0},
      {"\xC9T\xC9", "\xE9t\xE9", PROJECT_FIND_EXACT, 0},  // Windows-1252 letters
      {"Report.HTM", "report.htm", 0x00040000, ERROR_EOD},
      {"Report.HTM", "report.htm", 0x00050000, ERROR_EOD},
      {"", "", PROJECT_FIND_EXACT, 0},
      {nullptr, "", PROJECT_FIND_EXACT, ERROR_EOD},
  };
  for (const row& r : rows)
    EXPECT_EQ(pdb_class::find_match_string(r.field, r.text, r.flags), r.result)
        << (r.field ? r.field : "(null)") << " / " << r.text << " " << std::hex << r.flags;
  // Texts past 4,095 characters are compared on their first 4,095 when case is ignored.
  const std::string long_a = std::string(4095, 'a') + "X", long_b = std::string(4095, 'A') + "Y";
  EXPECT_EQ(pdb_class::find_match_string(long_a.c_str(), long_b.c_str(), PROJECT_FIND_EXACT), 0);
}

TEST(pdb_members, MemberTextsBothWays) {
  struct row {
    const char* text;
    uint32_t bits;
  };
  // Each name has its own bit: Web 0x01, Book 0x02, Help 0x04, EDGAR 0x08, Support 0x10, UserA
  // 0x20, UserB 0x40. "web, edgar" gives 0x01 + 0x08 = 0x09. Names are found anywhere in the text,
  // whatever the separator and letter case, which is why "Helpdesk" counts as Help.
  const row to_bits[] = {{"web, edgar", 0x09},     {"Helpdesk", 0x04},         {"", 0},
                         {"BOOK;support", 0x12},   {"usera userb", 0x60},      {"nothing here", 0},
                         {"Web, Book, Help, EDGAR, Support, UserA, UserB", 0x7F}};
  for (const row& r : to_bits) {
    // Starting with the high bits set shows that the result is assigned and not merged into the
    // old value.
    uint32_t bits = 0xFFFFFF00;
    EXPECT_EQ(pdb_class::string_to_member(r.text, &bits), 0);
    EXPECT_EQ(bits, r.bits) << r.text;
  }
  // Going back to text, the names come in bit order. Bit 0x80 has no name, so 0xFF prints the same
  // seven names as 0x7F and does not survive a round trip.
  const row to_text[] = {{"Web, UserB", 0x41}, {"", 0}, {"Help", 0x04}, {"Web, Book, Help, EDGAR, Support, UserA, UserB", 0xFF}};
  for (const row& r : to_text) {
    char out[256] = "junk";
    EXPECT_EQ(pdb_class::member_to_string(r.bits, out), 0);
    EXPECT_STREQ(out, r.text) << std::hex << r.bits;
  }
}

TEST_F(pdb_fixture, BasePathAndQualifiedNames) {
  char out[PDB_PATH_SIZE];
  // With neither a project file nor a base path there is no folder to give. Names are then
  // returned unqualified, as the next calls show.
  EXPECT_EQ(pdb.get_base_path(out), ERROR_EOD);  // untitled, no base path
  EXPECT_EQ(pdb.get_base_path(nullptr), ERROR_EOD);
  EXPECT_EQ(pdb.get_qualified_filename("a.htm", out), 0);
  EXPECT_STREQ(out, "a.htm");
  pdb.set_project_filename("/data/site/site.kvf");
  // The result on success is the length of the path with its closing delimiter: "/data/site/" has
  // 11 characters.
  EXPECT_EQ(pdb.get_base_path(out), 11);
  EXPECT_STREQ(out, "/data/site/");
  struct row {
    const char* name;
    const char* qualified;
  };
  // Relative names get the base folder in front. Names that are already absolute, with a leading
  // slash or a drive letter, come back unchanged.
  for (const row& r : {row{"a.htm", "/data/site/a.htm"}, row{"img/b.gif", "/data/site/img/b.gif"},
                       row{"/abs/c.htm", "/abs/c.htm"}, row{"C:\\win\\d.htm", "C:\\win\\d.htm"}}) {
    EXPECT_EQ(pdb.get_qualified_filename(r.name, out), 0);
    EXPECT_STREQ(out, r.qualified) << r.name;
  }
  // Everything after the last delimiter is dropped, so the path of a file sets its folder. From
  // here the explicit base path wins over the project file's folder.
  EXPECT_EQ(pdb.set_base_path("/other/place/file.txt"), 0);
  EXPECT_STREQ(pdb.base_path, "/other/place/");
  EXPECT_EQ(pdb.get_base_path(out), 13);
  EXPECT_EQ(pdb.get_qualified_filename("a.htm", out), 0);
  EXPECT_STREQ(out, "/other/place/a.htm");
  // Null copies the project folder into base_path, whereas set_base_path_to_default empties the
  // field. Names resolve to the project folder either way, as the last calls confirm.
  EXPECT_EQ(pdb.set_base_path(nullptr), 0);  // the project file's folder
  EXPECT_STREQ(pdb.base_path, "/data/site/");
  EXPECT_EQ(pdb.set_base_path_to_default(), 0);
  EXPECT_STREQ(pdb.base_path, "");
  add("x.htm");
  EXPECT_EQ(pdb.find_entry_absolute("/DATA/site/X.htm"), 0);
  EXPECT_EQ(pdb.find_entry_absolute("/data/x.htm"), ERROR_EOD);
  // The last argument picks the table: 0 for entries, 1 for dependency records.
  EXPECT_EQ(pdb.get_qualified_filename(0, out, 0), 0);
  EXPECT_STREQ(out, "/data/site/x.htm");
  EXPECT_EQ(pdb.get_filename(0, out, 0), 0);
  EXPECT_STREQ(out, "x.htm");
}

TEST_F(pdb_fixture, ScopeIsTheBaseFolderAndBelow) {
  EXPECT_EQ(pdb.is_file_in_scope("/data/site/a.htm"), 0);  // no base folder
  pdb.set_project_filename("/data/site/site.kvf");
  struct row {
    const char* path;
    int in_scope;
  };
  // "/data/site-two" begins with the same letters as the base folder, so the comparison has to
  // include the closing delimiter. "/data/sit" is shorter than the base and must not match as a
  // partial prefix.
  for (const row& r : {row{"/data/site/a.htm", 1}, row{"/data/site/sub/deep/b.gif", 1}, row{"/DATA/Site/c.htm", 1},
                       row{"/data/site-two/a.htm", 0}, row{"/data/other/a.htm", 0}, row{"/data/sit", 0},
                       row{"", 0}})
    EXPECT_EQ(pdb.is_file_in_scope(r.path), r.in_scope) << r.path;
}

TEST_F(pdb_fixture, RenameOntoAnExistingFileChangesNothing) {
  const std::string project = (folder / "p.kvf").string();
  pdb.set_project_filename(project.c_str());
  write_file(folder / "old.htm", "old");
  write_file(folder / "taken.htm", "taken");
  add("old.htm");
  // A type other than zero makes it visible whether a rename has reset it: a refused rename must
  // keep it and a successful one must clear it.
  pdb.entry(0)->file_type = 6401;
  const int changes = pdb.change_counter;
  // The arguments are the table (0 for entries), the index, the new name and whether to move the
  // file too. The table comes first here, while get_filename takes it last.
  EXPECT_EQ(pdb.rename_entry(0, 0, "taken.htm", 1), ERROR_SOFT | 0x50);
  EXPECT_STREQ(pdb.entry(0)->name, "old.htm");
  EXPECT_EQ(pdb.entry(0)->file_type, 6401u);
  EXPECT_EQ(pdb.change_counter, changes);
  EXPECT_EQ(read_file(folder / "old.htm"), "old");
  EXPECT_EQ(read_file(folder / "taken.htm"), "taken");
  // A missing source file is that open's error.
  add("gone.htm");
  // Read again because add() has just raised the counter. The checks below count from this value.
  const int before_moves = pdb.change_counter;
  // Just the low 16 bits are compared, so the check does not depend on the error class in the
  // upper bits.
  EXPECT_EQ(pdb.rename_entry(0, 1, "new-gone.htm", 1) & 0xFFFF, 2);
  EXPECT_STREQ(pdb.entry(1)->name, "gone.htm");
  EXPECT_EQ(pdb.change_counter, before_moves);
  // A free name moves the file and resets the type.
  EXPECT_EQ(pdb.rename_entry("OLD.HTM", "fresh.htm", 1), 0);
  EXPECT_STREQ(pdb.entry(0)->name, "fresh.htm");
  EXPECT_EQ(pdb.entry(0)->file_type, 0u);
  // One step for the one rename that succeeded; the refused attempt before it added nothing.
  EXPECT_EQ(pdb.change_counter, before_moves + 1);
  EXPECT_FALSE(fs::exists(folder / "old.htm"));
  EXPECT_EQ(read_file(folder / "fresh.htm"), "old");
  // Without the file only the name changes.
  EXPECT_EQ(pdb.rename_entry(0, 0, "taken.htm", 0), 0);
  // "taken.htm" exists on disk, yet the name is accepted, because the clash only matters when the
  // file is to be moved.
  EXPECT_STREQ(pdb.entry(0)->name, "taken.htm");
  EXPECT_TRUE(fs::exists(folder / "fresh.htm"));
}

// Renaming by name tries the entries first, ignoring letter case, and then the dependency records,
// where case counts. ERROR_EOD means that neither table had the name.
TEST_F(pdb_fixture, RenameByNameFallsBackToDependencyRecords) {
  add("page.htm");
  pdl_entry_s record{};
  record.name = const_cast<char*>("Schema.xsd");
  record.file_type = 10498;
  const int slot = pdb.da_add_entry(&record);
  ASSERT_GE(slot, 0);
  EXPECT_EQ(pdb.rename_entry("schema.xsd", "x.xsd", 0), ERROR_EOD);  // records: case counts
  EXPECT_EQ(pdb.rename_entry("Schema.xsd", "renamed.xsd", 0), 0);
  EXPECT_STREQ(pdb.record(slot)->name, "renamed.xsd");
  EXPECT_EQ(pdb.record(slot)->file_type, 0u);
  EXPECT_EQ(pdb.rename_entry("nothing", "x", 0), ERROR_EOD);
}

// The index arguments the callers are trusted with are checked all the same.
TEST_F(pdb_fixture, IndexArgumentsAreRangeChecked) {
  add("a.htm");
  char out[PDB_PATH_SIZE];
  pdb_entry_edit_s edit{};
  // There is one entry and no record, so index 1 is out of range for entries and 0 already is for
  // records. Table number 2 does not exist. All of these must give the same error.
  const std::vector<std::pair<const char*, std::function<int()>>> calls = {
      {"get_filename -1", [&] { return pdb.get_filename(-1, out, 0); }},
      {"get_filename count", [&] { return pdb.get_filename(1, out, 0); }},
      {"get_filename record", [&] { return pdb.get_filename(0, out, 1); }},
      {"get_filename kind", [&] { return pdb.get_filename(0, out, 2); }},
      {"get_qualified_filename", [&] { return pdb.get_qualified_filename(7, out, 0); }},
      {"rename by index", [&] { return pdb.rename_entry(0, 1, "b", 0); }},
      {"rename record", [&] { return pdb.rename_entry(1, 0, "b", 0); }},
      {"update_entry_properties", [&] { return pdb.update_entry_properties(-1, &edit); }},
      {"da_delete_entry", [&] { return pdb.da_delete_entry(0); }},
  };
  for (const auto& [label, call] : calls) EXPECT_EQ(call(), ERROR_PARAMETER | 1) << label;
  EXPECT_STREQ(pdb.entry(0)->name, "a.htm");
}

TEST_F(pdb_fixture, PropertyUpdateReplacesOnlyTheGivenTexts) {
  add("a.htm", "HTML", "First");
  // Kept before the update because the entry points to the new text afterwards, and this is then
  // the only way to look at the old one.
  char* old_description = pdb.entry(0)->description;
  pdb_entry_edit_s edit{};
  edit.description = const_cast<char*>("Second");
  // Members are given as text but stored as bits: Web 0x01 and Help 0x04 make 0x05.
  edit.member_flags = const_cast<char*>("Web, Help");
  const int changes = pdb.change_counter;
  ASSERT_EQ(pdb.update_entry_properties(0, &edit), 0);
  EXPECT_STREQ(pdb.entry(0)->document_type, "HTML");
  EXPECT_STREQ(pdb.entry(0)->description, "Second");
  EXPECT_EQ(old_description[0], 0);  // the old text is blanked in the pool
  EXPECT_EQ(pdb.entry(0)->member_flags, 0x05u);
  EXPECT_EQ(pdb.entry(0)->comment, nullptr);
  // One update counts as one change, however many fields it sets.
  EXPECT_EQ(pdb.change_counter, changes + 1);
  EXPECT_EQ(pdb.reset_change_count(), 0);
  EXPECT_EQ(pdb.change_counter, 0);
}

// Initializing empties the entries, names and servers and restores the default view flags. The
// entry path mode and the list of disabled functions are settings that outlast it.
TEST_F(pdb_fixture, InitializeEmptiesAllButTheOptions) {
  pdb.set_project_filename("/x/p.kvf");
  add("a.htm");
  // Owned by the entry, so initialize has to free it along with the entry.
  pdb.entry(0)->extra_values = new xStringPool("PDB");
  std::strcpy(pdb.base_path, "/x/");
  std::strcpy(pdb.servers[0].url, "ftp://host");
  pdb.view_flags = 0x1;
  pdb.entry_path_mode = 2;
  pdb.disabled_functions[0] = 77;
  ASSERT_EQ(pdb.initialize(), 0);
  EXPECT_EQ(pdb.entry_count(), 0);
  EXPECT_EQ(pdb.is_untitled(), 1);
  EXPECT_STREQ(pdb.base_path, "");
  EXPECT_STREQ(pdb.servers[0].url, "");
  EXPECT_EQ(pdb.view_flags, 0x104u);
  EXPECT_EQ(pdb.entry_path_mode, 2);
  EXPECT_EQ(pdb.is_function_disabled(77), 1);
  EXPECT_EQ(pdb.is_function_disabled(78), 0);
  EXPECT_EQ(pdb.strings.get_pool_size(), 2);
  // The database can be filled again straight away, starting from index 0.
  EXPECT_EQ(add("b.htm"), 0);
}

TEST_F(pdb_fixture, ProjectOptionsPreferTheProgramTemplate) {
  // The application record is shared by the whole process, so its two paths are saved here and put
  // back at the end. EXPECT lets the test run on after a failure; an ASSERT in between would leave
  // later tests with paths into a deleted folder.
  dll_control_s* record = support::app();
  const std::string saved_app = record->app_path, saved_uad = record->uad_path;
  const fs::path program = folder / "program", user = folder / "user";
  std::snprintf(record->app_path, sizeof record->app_path, "%s/", program.string().c_str());
  std::snprintf(record->uad_path, sizeof record->uad_path, "%s/", user.string().c_str());
  // The user's copy is looked up in a folder named after the vendor, so the file must be written
  // under the name the loader will use, including the fallback for an empty vendor name.
  const std::string vendor = record->vendor_name[0] ? record->vendor_name : "Quorvane";
  write_file(user / vendor / "Project Defaults.ini",
             "[Project Options]\r\nEntry Path Mode=1\r\nView Gridlines=1\r\nEnable Server List=0\r\n");
  pdb.load_project_options_from_ini();
  EXPECT_EQ(pdb.entry_path_mode, 1);  // the user's copy while there is no template
  // The default 0x104 with the gridlines bit 0x001 added.
  EXPECT_EQ(pdb.view_flags, 0x105u);
  write_file(program / "Templates" / "Project Defaults.ini",
             "[Project Options]\r\nEntry Path Mode=2\r\nEnable Server List=7\r\nNo Base Path Option=3\r\n"
             "View Gridlines=0\r\nView All Columns=1\r\nView File Path=0\r\nView Property Inspector=0\r\n"
             "Project Preferences=5\r\n");
  pdb.load_project_options_from_ini();
  EXPECT_EQ(pdb.entry_path_mode, 2);
  // The file says 7, and 3 and 5 for the two other switches: any value but zero is stored as 1.
  EXPECT_EQ(pdb.server_list_enabled, 1);
  EXPECT_EQ(pdb.no_base_path_option, 1);
  // Starting from 0x105, gridlines off clears 0x001, all columns on sets 0x002, and the two other
  // view keys clear 0x004 and 0x100 between them, leaving 0x002.
  EXPECT_EQ(pdb.view_flags, 0x002u);
  EXPECT_EQ(pdb_class::project_preferences_enabled, 1);
  // Keys that are missing leave their targets.
  write_file(program / "Templates" / "Project Defaults.ini", "[Project Options]\r\nView Gridlines=1\r\n");
  pdb.load_project_options_from_ini();
  EXPECT_EQ(pdb.entry_path_mode, 2);
  // Only the gridlines key is present, so 0x001 joins the 0x002 that was left from the load
  // before.
  EXPECT_EQ(pdb.view_flags, 0x003u);
  // A static member, shared by all databases in the process, so it would otherwise carry over into
  // later tests.
  pdb_class::project_preferences_enabled = 0;
  std::snprintf(record->app_path, sizeof record->app_path, "%s", saved_app.c_str());
  std::snprintf(record->uad_path, sizeof record->uad_path, "%s", saved_uad.c_str());
}

TEST_F(pdb_fixture, DumpWritesTheFixedPartAndOneLinePerEntry) {
  dll_control_s* record = support::app();
  const fs::path log = folder / "dump.log";
  std::snprintf(record->fnADM, sizeof record->fnADM, "%s", log.string().c_str());
  support::adm_force_start();
  std::strcpy(pdb.base_path, "/base/");
  add("index.htm", "HTML", "Home");
  pdb.entry(0)->size = 1234;
  pdb.entry(0)->file_type = 6401;
  pdb.entry(0)->member_flags = 0x41;
  pdb.entry(0)->modified_time = FILETIME{0x0C358000u, 0x01D6DFD1u};  // 2021-01-01T00:00:00Z
  pdb.pdb_dump();
  support::adm_hold_open(0);
  record->adm_flag = 0;
  // The record outlives this test while the log's folder does not, so the path must not stay
  // behind.
  record->fnADM[0] = 0;
  const std::string text = read_file(log);
  EXPECT_NE(text.find("PDB Dump:\r\n  Fixed:\r\n\tfnBasePath  : /base/\r\n\tname        : \r\n"), std::string::npos);
  EXPECT_NE(text.find("\tcomments    : \r\n  PDB Array:\r\n"), std::string::npos);
  char line[1024];
  // The expected line is built with the full column format, so a change to a width or to the order
  // of the columns fails here. Texts that are not set print as empty and zero times as "(n/a)".
  std::snprintf(line, sizeof line,
                "\t  0 -> %-32s %20s %6d  %08X  flags %08x (mc: %3d %6d %6d) %-16s ~ %-32s ~ %-32s ~ %-12s %08X - "
                "%-8s Icon %3d (Upload: %6d %20s %20s)\r\n",
                "index.htm", "2021-01-01T00:00:00Z", 1234, 6401u, 0u, 0, 0, 0, "HTML", "Home", "", "", 0x41u, "", 0,
                0, "(n/a)", "(n/a)");
  EXPECT_NE(text.find(line), std::string::npos) << text;
}

TEST(pdb_placeholders, PlaceholderNames) {
  struct row {
    const char* name;
    int type;
    const char* text;
  };
  const std::string kind_126 = "::" + std::string(121, 'k') + "title::x";  // 126 characters, not "title"
  const std::string long_title = "::" + std::string(122, ' ') + "title::x";  // 127: too long
  // The kind stands between the first two "::" and ignores letter case. What follows is the text,
  // further "::" included, so "::TITLE::A::B" gives "A::B".
  const row rows[] = {
      {"::Title::Cover", 0x01000000, "Cover"},
      {"::title::", 0x01000000, ""},
      {"::TITLE::A::B", 0x01000000, "A::B"},
      {"::note::x", 0, ""},
      {"::Title:Cover", 0, ""},
      {":Title::Cover", 0, ""},
      {"Title::Cover", 0, ""},
      {kind_126.c_str(), 0, ""},
      {long_title.c_str(), 0, ""},
      {"", 0, ""},
  };
  for (const row& r : rows) {
    EXPECT_EQ(pdb_class::get_placeholder_type(r.name), r.type) << r.name;
    char text[256] = "junk";
    // This form returns 0 whether or not the name is a placeholder, and "::title::" yields an
    // empty text just as an ordinary name does. Only the form without a buffer tells them apart.
    EXPECT_EQ(pdb_class::get_placeholder_type(r.name, text, sizeof text), 0);
    EXPECT_STREQ(text, r.text) << r.name;
  }
}

TEST_F(pdb_fixture, NewestModifiedTime) {
  FILETIME newest{1, 1};
  char text[64] = "junk";
  // With no entries the result is a soft error and the output is still written: the time becomes
  // zero and the text empty, replacing what was there.
  EXPECT_EQ(pdb.get_last_modified_time(&newest), ERROR_SOFT);
  EXPECT_EQ(newest.dwLowDateTime | newest.dwHighDateTime, 0u);
  EXPECT_EQ(pdb.get_last_modified_time(text), ERROR_SOFT);
  EXPECT_STREQ(text, "");
  add("a");
  add("b");
  add("c");
  add("d");
  pdb.entry(0)->modified_time = FILETIME{0, 0x01D00000};
  // The largest low half belongs to an entry that is not the newest, so a comparison that looked
  // at the low halves first would pick the wrong one.
  pdb.entry(1)->modified_time = FILETIME{0xFFFFFFFF, 0x01D00000};
  pdb.entry(2)->modified_time = FILETIME{5, 0x01D10000};  // the third is the newest
  pdb.entry(3)->modified_time = FILETIME{7, 0x01C00000};
  EXPECT_EQ(pdb.get_last_modified_time(&newest), 0);
  EXPECT_EQ(newest.dwHighDateTime, 0x01D10000u);
  EXPECT_EQ(newest.dwLowDateTime, 5u);
  EXPECT_EQ(pdb.get_last_modified_time(text), 0);
  // One character shorter than the project file's own form, which ends in "Z".
  EXPECT_EQ(std::strlen(text), 19u) << text;  // YYYY-MM-DDTHH:MM:SS
}

TEST_F(pdb_fixture, DependencyRecordsTakeFreeSlots) {
  pdl_entry_s record{};
  record.name = const_cast<char*>("a.xsd");
  const int a = pdb.da_add_entry(&record);
  record.name = const_cast<char*>("b.xsd");
  const int b = pdb.da_add_entry(&record);
  EXPECT_EQ(pdb.da_find_entry("b.xsd"), b);
  EXPECT_EQ(pdb.da_find_entry("B.xsd"), ERROR_EOD);
  EXPECT_EQ(pdb.da_find_entry("c.xsd"), ERROR_EOD);
  // Deleting a record returns its slot number and not 0, unlike delete_entry.
  EXPECT_EQ(pdb.da_delete_entry(a), a);
  EXPECT_EQ(pdb.da_find_entry("a.xsd"), ERROR_EOD);
  record.name = const_cast<char*>("c.xsd");
  // Getting the same slot back shows that records stay where they are when another is deleted,
  // while entries move down. A slot number therefore stays good until its own record is deleted.
  EXPECT_EQ(pdb.da_add_entry(&record), a);  // the freed slot again
  EXPECT_EQ(pdb.da_delete_entry(-1), ERROR_PARAMETER | 1);
  // Slots run from 0 to record_count() - 1, so the count itself is already out of range.
  EXPECT_EQ(pdb.da_delete_entry(pdb.record_count()), ERROR_PARAMETER | 1);
  EXPECT_EQ(pdb.append_dependency(nullptr, nullptr), 0);
  EXPECT_EQ(pdb.clear_all_dependecy_threads(), 0);
}

}  // namespace
