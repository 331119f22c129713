// The project file: the empty project byte for byte, write and read back,
// the escaping of texts, servers and preferences, Base64, and the reader's
// flags and log lines for broken files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/database/pdb_project_file.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/date.h"
#include "FrameWork/Support/strings/tests/system_time.h"
#include "Platform/user_interface.h"
#include "Platform/user_protection.h"

namespace fs = std::filesystem;

namespace {

// The exact output for a project without content. Lines end in CR LF, a closing tag stands two
// columns further in than its opening tag, and the four lists are written even when empty, whereas
// a preferences group appears only when there are preferences. The generator line carries the
// title that SetUp sets, and the view settings are a new project's defaults.
constexpr char EMPTY_PROJECT[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<!-- Generator: Cadrel Project Test -->\r\n"
    "<project>\r\n"
    "  <info>\r\n"
    "    <entry name=\"ProjectViewSettings\">A 0x00000104 150 70 150 90 90 90 60 60 0 0 0 0 0 0 0 0 0 0 0 0</entry>\r\n"
    "    <entry name=\"Base-Path\"></entry>\r\n"
    "    </info>\r\n"
    "  <group type=\"File-List\">\r\n"
    "    </group>\r\n"
    "  <group type=\"Dependency-List\">\r\n"
    "    </group>\r\n"
    "  <group type=\"Distribution-List\">\r\n"
    "    </group>\r\n"
    "  <group type=\"Server-List\">\r\n"
    "    </group>\r\n"
    "</project>\r\n";

// The length is taken from the pool and not from a terminating zero, so nothing the writer put in
// is cut off. An empty pool gives an empty text without being asked for a pointer.
std::string pool_text(xStringPool& pool) {
  return pool.get_pool_size() ? std::string(pool.get_string_pointer(0), pool.get_pool_size()) : std::string();
}

struct project_file_fixture : ::testing::Test {
  fs::path dir;
  std::string saved_title, saved_alternate;
  uint64_t saved_flags = 0;

  void SetUp() override {
    dir = fs::temp_directory_path() / ("pdb-file-" + std::to_string(getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Server passwords are protected with a key file. One inside the test folder keeps the tests
    // away from the user's own key, and each test starts with a new folder.
    platform::set_protection_key_file((dir / "user.key").string());
    dll_control_s* record = support::app();
    saved_title = record->app_title;
    saved_alternate = record->ais_alternate;
    saved_flags = record->flags;
    // The title is written into the generator line, so it has to be fixed for the byte comparison.
    // The alternate identity is emptied because it would take the title's place.
    std::snprintf(record->app_title, sizeof record->app_title, "Cadrel Project Test");
    record->ais_alternate[0] = 0;
    // The count of message boxes is kept for the whole process, so each test starts it from zero.
    platform::ui_reset_box_count();
  }
  void TearDown() override {
    dll_control_s* record = support::app();
    // The saved text goes through "%s", so a percent sign in it is copied and not taken as a
    // format.
    std::snprintf(record->app_title, sizeof record->app_title, "%s", saved_title.c_str());
    std::snprintf(record->ais_alternate, sizeof record->ais_alternate, "%s", saved_alternate.c_str());
    record->flags = saved_flags;
    // The key file setting is process-wide and would otherwise still name a file in the folder
    // removed below.
    platform::set_protection_key_file("");
    fs::remove_all(dir);
  }
  static std::string save_text(pdb_class& pdb, int without_prologue = 0) {
    xStringPool out("test");
    // The second argument chooses Base64 and the third leaves out the XML declaration and the
    // generator line.
    EXPECT_EQ(pdb.save(&out, 0, without_prologue), 0);
    return pool_text(out);
  }
  static pdb_entry_s* add(pdb_class& pdb, const char* name) {
    pdb_entry_s entry{};
    entry.name = const_cast<char*>(name);
    // -1 stands for no link, the value that entries read from a file also get.
    entry.dependency_link = -1;
    const int index = pdb.insert_entry(&entry, -1);
    return index < 0 ? nullptr : pdb.entry(index);
  }
};

TEST_F(project_file_fixture, EmptyProjectIsWrittenByteForByte) {
  pdb_class pdb;
  EXPECT_EQ(save_text(pdb), EMPTY_PROJECT);
  // Without the prologue the two first lines go.
  const std::string bare = EMPTY_PROJECT;
  EXPECT_EQ(save_text(pdb, 1), bare.substr(bare.find("<project>")));
  // The alternate identity wins over the title.
  std::snprintf(support::app()->ais_alternate, sizeof support::app()->ais_alternate, "Penmarq");
  EXPECT_NE(save_text(pdb).find("<!-- Generator: Penmarq -->\r\n"), std::string::npos);
  // To a file, through the save routine; the change count is cleared.
  add(pdb, "a.htm");
  // Adding an entry counts as a change, so the 0 after the save below is the work of the save.
  EXPECT_GT(pdb.change_counter, 0);
  const std::string path = (dir / "p.kvf").string();
  pdb_save_s request{};
  request.file_name = const_cast<char*>(path.c_str());
  // No open handle is given, so the save works from the file name.
  request.handle = INVALID_HANDLE_VALUE;
  request.progress_object = reinterpret_cast<progress*>(&request);  // anything: the writer sets it
  ASSERT_EQ(pdb.save(&request, 0), 0);
  EXPECT_EQ(pdb.change_counter, 0);
  // The save's display ended with it: neither the request nor the program
  // keeps it.
  EXPECT_EQ(request.progress_object, nullptr);
  EXPECT_EQ(support::app()->a_pd, nullptr);
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("      <name>a.htm</name>\r\n"), std::string::npos);
}

TEST_F(project_file_fixture, AFailedSaveKeepsTheOldFileAndTheChangeCount) {
  pdb_class pdb;
  add(pdb, "a.htm");
  const int changes = pdb.change_counter;
  // Two folder levels of this path do not exist, so the file cannot be created and the save
  // returns a negative code.
  const std::string missing_folder = (dir / "no" / "such" / "p.kvf").string();
  pdb_save_s request{};
  request.file_name = const_cast<char*>(missing_folder.c_str());
  request.handle = INVALID_HANDLE_VALUE;
  EXPECT_LT(pdb.save(&request, 0), 0);
  EXPECT_EQ(pdb.change_counter, changes);
  // A server password that cannot be protected is never written in clear:
  // the save fails and the old file stays as it was.
  const std::string path = (dir / "p.kvf").string();
  std::ofstream(path) << "old";
  std::snprintf(pdb.servers[0].name, sizeof pdb.servers[0].name, "s");
  std::snprintf(pdb.servers[0].url, sizeof pdb.servers[0].url, "ftp://h");
  std::snprintf(pdb.servers[0].upw, sizeof pdb.servers[0].upw, "secret");
  // Five bytes do not make a usable key file, which forces the password protection to fail in the
  // middle of a save.
  std::ofstream(dir / "bad.key") << "short";
  platform::set_protection_key_file((dir / "bad.key").string());
  request.file_name = const_cast<char*>(path.c_str());
  // The save has to fail before it touches p.kvf: the project still counts its changes as unsaved
  // and the file still holds "old".
  EXPECT_LT(pdb.save(&request, 0), 0);
  EXPECT_EQ(pdb.change_counter, changes);
  std::ifstream in(path);
  std::string old;
  std::getline(in, old);
  EXPECT_EQ(old, "old");
}

// Each save over the project file keeps the old one as the save flags
// choose; the table lists the files found after three saves (the first over
// a file holding "v0") and what each holds.
TEST_F(project_file_fixture, SavesKeepTheBackupTheFlagsChoose) {
  struct row {
    const char* name;
    uint64_t flags;
    std::vector<std::pair<std::string, std::string>> backups;  // file, first entry's name or "v0"
    std::vector<std::string> absent;
  };
  // Each save moves the present file into the backup before the new one takes its place, so the
  // three saves push out "v0", one.htm and two.htm in turn. A single p.bak ends up with two.htm.
  // Numbered backups shift upwards, 00 being the newest: 00 holds two.htm, 01 one.htm, 02 "v0".
  // The number joined to MD_SAVE_NUMBERED_BACKUPS is how many are kept, so with 2 the "v0" copy
  // drops out.
  const std::vector<row> rows = {
      {"single", 0, {{"p.bak", "two.htm"}}, {"p kvf (00).bak"}},
      {"none", MD_SAVE_NO_BACKUP, {}, {"p.bak", "p kvf (00).bak"}},
      {"numbered", MD_SAVE_NUMBERED_BACKUPS | 3,
       {{"p kvf (00).bak", "two.htm"}, {"p kvf (01).bak", "one.htm"}, {"p kvf (02).bak", "v0"}},
       {"p.bak", "p kvf (03).bak"}},
      {"numbered, two kept", MD_SAVE_NUMBERED_BACKUPS | 2,
       {{"p kvf (00).bak", "two.htm"}, {"p kvf (01).bak", "one.htm"}},
       {"p.bak", "p kvf (02).bak"}},
  };
  const auto read = [](const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // Backups of the row before would spoil the checks of this one, so everything goes except the
    // key file.
    for (const auto& item : fs::directory_iterator(dir))
      if (item.path().filename() != "user.key") fs::remove(item.path());
    const std::string path = (dir / "p.kvf").string();
    std::ofstream(path) << "v0";
    pdb_class pdb;
    pdb_save_s request{};
    request.file_name = const_cast<char*>(path.c_str());
    request.handle = INVALID_HANDLE_VALUE;
    // The save flags travel in the request's field named reserved.
    request.reserved = r.flags;
    for (const char* name : {"one.htm", "two.htm", "three.htm"}) {
      // The project holds one entry at a time, so the single name in a file tells which save wrote
      // it.
      if (pdb.entries.used) pdb.delete_entry(0);
      add(pdb, name);
      ASSERT_EQ(pdb.save(&request, 0), 0);
    }
    EXPECT_NE(read(path).find("<name>three.htm</name>"), std::string::npos);
    for (const auto& [file, holds] : r.backups) {
      SCOPED_TRACE(file);
      ASSERT_TRUE(fs::exists(dir / file));
      const std::string text = read(dir / file);
      // The first file is no project but the bare text "v0", so it is compared whole instead of
      // being searched for a name.
      if (holds == "v0")
        EXPECT_EQ(text, "v0");
      else
        EXPECT_NE(text.find("<name>" + holds + "</name>"), std::string::npos);
    }
    for (const std::string& file : r.absent) EXPECT_FALSE(fs::exists(dir / file)) << file;
  }
  // A save that fails leaves the project file and its backup as they were.
  const std::string path = (dir / "p.kvf").string();
  std::ofstream(path) << "now";
  std::ofstream(dir / "p.bak") << "before";
  pdb_class pdb;
  add(pdb, "a.htm");
  std::snprintf(pdb.servers[0].name, sizeof pdb.servers[0].name, "s");
  std::snprintf(pdb.servers[0].url, sizeof pdb.servers[0].url, "ftp://h");
  std::snprintf(pdb.servers[0].upw, sizeof pdb.servers[0].upw, "secret");
  std::ofstream(dir / "bad.key") << "short";
  platform::set_protection_key_file((dir / "bad.key").string());
  // With flags of 0 a successful save would have replaced p.bak. Both files must stay untouched,
  // so the failure has to come before the backup is made.
  pdb_save_s request{};
  request.file_name = const_cast<char*>(path.c_str());
  request.handle = INVALID_HANDLE_VALUE;
  EXPECT_LT(pdb.save(&request, 0), 0);
  EXPECT_EQ(read(path), "now");
  EXPECT_EQ(read(dir / "p.bak"), "before");
}

TEST_F(project_file_fixture, WriteThenReadGivesTheSameEntries) {
  std::ofstream(dir / "index.htm") << "<html></html>";
  std::ofstream(dir / "notes.txt") << "hello";
  pdb_class pdb;
  pdb.set_project_filename((dir / "p.kvf").string().c_str());
  // The text holds each kind of character the writer treats in its own way: markup characters, a
  // byte above 127, a tab, and control byte 31, which cannot be kept. It is a std::string because
  // the edit record takes a writable pointer.
  std::string comment = "a<b&c \xE9 tab\there\x1F";
  pdb_entry_s* e = add(pdb, "index.htm");
  pdb_entry_edit_s edit{};
  edit.document_type = const_cast<char*>("HTML");
  edit.description = const_cast<char*>("Home \"page\"");
  edit.comment = comment.data();
  edit.edit_status = const_cast<char*>("Draft");
  // The names become bits when the properties are updated; these two give 0x41, which is the form
  // written to the file.
  edit.member_flags = const_cast<char*>("Web, UserB");
  edit.switches = const_cast<char*>("");
  ASSERT_EQ(pdb.update_entry_properties(0, &edit), 0);
  e = pdb.entry(0);
  // The value is above 4,294,967,295, so a size cut to 32 bits on the way out or in would show.
  e->upload_size = 5000000000ull;
  e->upload_time = FILETIME{0x0C358000u, 0x01D6DFD1u};
  e->server_time = FILETIME{0x0C358000u, 0x01D6DFD2u};
  // The link is written as 3 but is not taken over on reading; the entries read back have -1.
  e->dependency_link = 3;
  e = add(pdb, "notes.txt");
  e->flags = PDB_FLAG_PART | PDB_FLAG_EXPANDED;
  e->parent_index = 0;
  e->start_offset = 10;
  e->end_offset = 20;
  e->extra_values = new xStringPool("PDB");
  // The pool is prepared for name and value pairs before the first pair goes in.
  e->extra_values->item_initialize_pool(4);
  e->extra_values->item_add_entry("Colour", "blue");
  add(pdb, "::Title::Cover");
  add(pdb, "virtual.htm")->flags = PDB_FLAG_VIRTUAL;
  pdb.update_file_data(pdb.entry(0), nullptr, 1, 1);
  pdb.update_file_data(pdb.entry(1), nullptr, 1, 1);
  // The wrong type has to be set after the refresh above, which types the file and would replace
  // it.
  pdb.entry(0)->file_type = 0x1234;  // determined again on reading
  std::strcpy(pdb.base_path, "");
  pdb.view_flags = 0x105;
  pdb.column_widths[19] = 77;
  pdb.properties[3] = const_cast<char*>("Matter & More");
  pdb.other_properties.item_initialize_pool(4);
  pdb.other_properties.item_add_entry("Custom", "x<y");
  pdb.other_properties.item_add_entry("Lit&#233;ral \xE9", "z");  // an ampersand and a reference stay apart
  const std::string written = save_text(pdb);
  // Markup characters become named references, while byte 0xE9 and the tab become numeric ones.
  // Control byte 31 turns into &#63;, a question mark, so that character is lost for good.
  EXPECT_NE(written.find("<value name=\"Comment\">a&lt;b&amp;c &#233; tab&#9;here&#63;</value>"), std::string::npos)
      << written;
  EXPECT_NE(written.find("<value name=\"Upload-Size\">5000000000</value>"), std::string::npos);
  EXPECT_NE(written.find("<value name=\"Member-Flags\">0x00000041</value>"), std::string::npos);
  EXPECT_NE(written.find("<value name=\"Dependency-Link\">3</value>"), std::string::npos);

  pdb_class back;
  back.set_project_filename((dir / "p.kvf").string().c_str());
  // The word class is needed because the C library's log function has the same name and would hide
  // the type.
  class log messages;
  ASSERT_EQ(back.load(written.c_str(), 0, nullptr, &messages), 0);
  EXPECT_EQ(messages.get_message_count(-1), 0);
  ASSERT_EQ(back.entry_count(), 4);
  const char* names[] = {"index.htm", "notes.txt", "::Title::Cover", "virtual.htm"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_STREQ(back.entry(i)->name, names[i]);
    EXPECT_EQ(back.entry(i)->dependency_link, -1) << i;
    EXPECT_STREQ(back.entry(i)->switches, i == 0 ? "" : "") << i;  // every entry read has a switches text
  }
  const pdb_entry_s* a = back.entry(0);
  EXPECT_EQ(a->file_type, 0x1901u);  // FT_HTML again, not the written 0x1234
  EXPECT_STREQ(a->document_type, "HTML");
  EXPECT_STREQ(a->description, "Home \"page\"");
  EXPECT_EQ(std::string(a->comment), comment.substr(0, comment.size() - 1) + "?");  // byte 31 was written as '?'
  EXPECT_STREQ(a->edit_status, "Draft");
  EXPECT_EQ(a->member_flags, 0x41u);
  EXPECT_EQ(a->upload_size, 5000000000ull);
  // Dates are stored to the second, so only the high halves are compared. The low half set above
  // is 204,832,768 units of 100 ns, a little over 20 seconds, so dropping a fraction of a second
  // cannot change the high half.
  EXPECT_EQ(a->upload_time.dwHighDateTime, 0x01D6DFD1u);
  EXPECT_EQ(a->server_time.dwHighDateTime, 0x01D6DFD2u);
  // The 13 bytes of "<html></html>" in index.htm.
  EXPECT_EQ(a->size, 13u);
  EXPECT_EQ(a->modified_time.dwHighDateTime, pdb.entry(0)->modified_time.dwHighDateTime);
  const pdb_entry_s* b = back.entry(1);
  // Only the upper half holds lasting properties such as part and expanded. The lower half takes
  // the results of file checks, for example 0x102 for a missing file, and is masked out.
  EXPECT_EQ(b->flags & 0xFFFF0000u, PDB_FLAG_PART | PDB_FLAG_EXPANDED);
  EXPECT_EQ(b->start_offset, 10);
  EXPECT_EQ(b->end_offset, 20);
  ASSERT_NE(b->extra_values, nullptr);
  EXPECT_STREQ(b->extra_values->item_get_data("Colour"), "blue");
  EXPECT_EQ(back.view_flags, 0x105u);
  EXPECT_EQ(back.column_widths[19], 77);
  ASSERT_NE(back.properties[3], nullptr);
  EXPECT_STREQ(back.properties[3], "Matter & More");
  EXPECT_STREQ(back.other_properties.item_get_data("Custom"), "x<y");
  EXPECT_STREQ(back.other_properties.item_get_data("Lit&#233;ral \xE9"), "z") << written.substr(written.find("Lit"), 60);
  EXPECT_EQ(back.change_counter, 0);
  // Once read, a project writes the same file again.
  const std::string once = save_text(back);
  // The first file cannot serve for this comparison, because reading changes the link, the type
  // and the control byte. From the first reading on, nothing may change any more.
  pdb_class again;
  again.set_project_filename((dir / "p.kvf").string().c_str());
  ASSERT_EQ(again.load(once.c_str(), 0, nullptr, nullptr), 0);
  EXPECT_EQ(save_text(again), once);
}

TEST_F(project_file_fixture, ServersKeepTheirPasswordProtected) {
  pdb_class pdb;
  // Slots 1 and 2 stay empty, so the writer has to skip a gap and the reader has to deal with a
  // position that is not the next one.
  for (int slot : {0, 3}) {
    pdb_server_s& s = pdb.servers[slot];
    std::snprintf(s.name, sizeof s.name, "server %d", slot);
    std::snprintf(s.url, sizeof s.url, "ftp://host%d", slot);
    std::snprintf(s.uid, sizeof s.uid, "me");
    std::snprintf(s.upw, sizeof s.upw, "pa55-%d", slot);
    std::snprintf(s.port, sizeof s.port, "21");
    s.type = 10;
  }
  const std::string written = save_text(pdb);
  // The password must not appear as plain text anywhere in the file, only in its protected form
  // with the prefix looked for next.
  EXPECT_EQ(written.find("pa55"), std::string::npos);
  EXPECT_NE(written.find("<value name=\"UPW\">QVXP1:"), std::string::npos);
  EXPECT_NE(written.find("<value name=\"Type\">10</value>"), std::string::npos);
  EXPECT_NE(written.find("    <entry pos=\"3\">\r\n      <value name=\"Name\">server 3</value>"), std::string::npos);
  pdb_class back;
  ASSERT_EQ(back.load(written.c_str(), 0, nullptr, nullptr), 0);
  EXPECT_STREQ(back.servers[0].upw, "pa55-0");
  // The written position 3 is not used on reading: the second server moves up to slot 1, and slot
  // 2 stays empty.
  EXPECT_STREQ(back.servers[1].upw, "pa55-3");  // the next free slot
  EXPECT_STREQ(back.servers[1].name, "server 3");
  EXPECT_EQ(back.servers[1].type, 10u);
  EXPECT_STREQ(back.servers[2].url, "");
}

// A head and a tail around the groups of a broken file.
std::string project_with(const std::string& body, bool declaration = true) {
  return std::string(declaration ? "<?xml version=\"1.0\"?>\r\n" : "") +
         "<project>\r\n<info>\r\n<entry name=\"Base-Path\"></entry>\r\n</info>\r\n" + body + "</project>\r\n";
}

TEST_F(project_file_fixture, BrokenFilesSetFlagsAndLogTheirPlace) {
  // Six servers are more than the table takes. The surplus sets a flag but writes no log line, and
  // the load still returns 0.
  const std::string servers6 = [] {
    std::string s = "<group type=\"Server-List\">\r\n";
    for (int i = 0; i < 6; ++i)
      s += "<entry pos=\"" + std::to_string(i) + "\"><value name=\"Name\">s" + std::to_string(i) +
           "</value><value name=\"URL\">u</value></entry>\r\n";
    return s + "</group>\r\n";
  }();
  struct row {
    const char* label;
    std::string text;
    int result;
    uint32_t flags;  // the bits the log lines' count stands for, checked through the entries
    std::vector<std::string> details;
    int entries;
  };
  // Longer than the description field, so the reader has to cut the text and report the overflow,
  // yet it keeps the entry.
  const std::string long_description(300, 'd');
  // Damage is contained where possible. An entry counts once its name has been read, so a missing
  // value end keeps the entry while a missing name end loses it. An entry that is not closed
  // swallows the one after it, which leaves one entry and no flag. In the "truncated" row, 120
  // characters end inside "<nam", just after the entry tag: the head takes 85, the group tag 24
  // and the entry tag 7, so there is no name and no entry.
  const std::vector<row> rows = {
      {"empty groups", project_with(""), 0, 0, {}, 0},
      {"no declaration", project_with("", false), ERROR_CANCEL, 0, {}, 0},
      {"not a project", "<?xml version=\"1.0\"?><html></html>", ERROR_CANCEL, 0, {"Expected <group> tag", "Expected <group> tag"}, 0},
      {"unknown group", project_with("<group type=\"Odd\"><entry/></group>\r\n<group type=\"File-List\"><entry pos=\"0\"><name>a</name></entry></group>\r\n"),
       0, PDB_LOAD_STRUCTURE, {"Unknown Group Type"}, 1},
      {"groups in another order",
       project_with("<group type=\"Server-List\"></group><group type=\"Dependency-List\"></group>"
                    "<group type=\"File-List\"><entry pos=\"0\"><name>a</name></entry></group>\r\n"),
       0, 0, {}, 1},
      {"second project", project_with("<project>\r\n"), 0, PDB_LOAD_STRUCTURE, {"Duplicate Declaration"}, 0},
      {"stray text", project_with("stray words\r\n"), 0, PDB_LOAD_MISPLACED, {"Extraneous Data", "Extraneous Data"}, 0},
      {"stray tag", project_with("<entry/>\r\n"), 0, PDB_LOAD_MISPLACED, {"Expected <group> tag"}, 0},
      {"missing name end",
       project_with("<group type=\"File-List\"><entry pos=\"0\"><name>a</entry></group>\r\n"), 0, PDB_LOAD_STRUCTURE,
       {"Expected </name> close"}, 0},
      {"missing value end",
       project_with("<group type=\"File-List\"><entry pos=\"0\"><name>a</name><value name=\"Size\">1</entry></group>\r\n"),
       0, PDB_LOAD_STRUCTURE, {"Expected </value> tag"}, 1},
      {"bad number",
       project_with("<group type=\"File-List\"><entry><name>a</name><value name=\"Flags\">0xZZ</value>"
                    "<value name=\"Upload-Modified\">(n/a)</value><value name=\"Modified\">junk</value></entry></group>\r\n"),
       0, PDB_LOAD_STRUCTURE, {"Error in Project Entry Data", "Error in Project Entry Data"}, 1},
      {"long description",
       project_with("<group type=\"File-List\"><entry><name>a</name><value name=\"Description\">" + long_description +
                    "</value></entry></group>\r\n"),
       0, PDB_LOAD_CUT, {"'Description' Overflow"}, 1},
      {"missing group end", project_with("<group type=\"File-List\"><entry><name>a</name></entry>\r\n"), 0,
       PDB_LOAD_STRUCTURE, {"Expected </group> for Project Entries"}, 1},
      {"entry without end tag", project_with("<group type=\"File-List\"><entry><name>a</name><entry><name>b</name></entry></group>\r\n"),
       0, 0, {}, 1},
      {"six servers", project_with(servers6), 0, PDB_LOAD_SERVERS_FULL, {}, 0},
      {"bad server value",
       project_with("<group type=\"Server-List\"><entry><value name=\"Name\">s</value><value name=\"Odd\">x</value>"
                    "<value name=\"Type\">zz</value></entry></group>\r\n"),
       0, PDB_LOAD_STRUCTURE, {"Syntax Error in Server Value", "Syntax Error in Server Value"}, 0},
      {"info without its end", "<?xml version=\"1.0\"?><project><info><entry name=\"Name\">n</entry><group type=\"File-List\"></group></project>",
       ERROR_EOD, PDB_LOAD_STRUCTURE, {"Expected </info> close"}, 0},
      {"truncated", project_with("<group type=\"File-List\"><entry><name>a</name><value name=\"Size\">1").substr(0, 120),
       0, PDB_LOAD_STRUCTURE, {"Expected </group> for Project Entries"}, 0},
      {"ends inside a value",
       "<?xml version=\"1.0\"?><project><group type=\"File-List\"><entry><name>a</name><value name=\"Size\">12", 0,
       PDB_LOAD_ENDED_INSIDE, {}, 0},
      {"wide reference", project_with("<group type=\"File-List\"><entry><name>&#300;&bogus;&amp;x</name></entry></group>\r\n"), 0,
       PDB_LOAD_REFERENCE, {}, 1},
      {"binary", std::string("\x01\x02\xff\xfe<<<>>>\0", 10), ERROR_CANCEL, PDB_LOAD_MISPLACED,
       {"Extraneous Data", "Expected <group> tag", "Expected <group> tag", "Expected <group> tag", "Extraneous Data"}, 0},
  };
  for (const row& r : rows) {
    // Each row gets a new project and log, so entries and messages of an earlier row cannot count
    // here.
    pdb_class pdb;
    class log messages;
    platform::ui_reset_box_count();
    EXPECT_EQ(pdb.load(r.text.c_str(), 0, nullptr, &messages), r.result) << r.label;
    std::vector<std::string> details;
    for (int i = 0; i < messages.get_message_count(-1); ++i) {
      char text[1024] = "";
      messages.get_message(i, text, sizeof text);
      std::string line = text;
      const std::string head = "Error in project data: ";
      EXPECT_EQ(line.compare(0, head.size(), head), 0) << r.label << ": " << line;
      // substr throws when its start lies beyond the end of the string; the smaller of the two
      // lengths keeps a line that is too short a plain failed comparison.
      details.push_back(line.substr(std::min(line.size(), head.size())));
      log_entry_s entry{};
      messages.get_message_entry(i, &entry);
      // A line number of 0 or more shows that the message carries a place in the text.
      EXPECT_GE(entry.sy, 0) << r.label;
    }
    EXPECT_EQ(details, r.details) << r.label;
    EXPECT_EQ(pdb.entry_count(), r.entries) << r.label;
    // 2001 for a refused file even with a log; 2002 never with one.
    EXPECT_EQ(platform::ui_box_count(), r.result == ERROR_CANCEL ? 1u : 0u) << r.label;
    if (r.result == ERROR_CANCEL) {
      EXPECT_NE(platform::ui_last_box_text().find("This file appears to be corrupt"), std::string::npos) << r.label;
    }
    // The second load below checks the flag word through the message box, which appears only when
    // load returns 0.
    if (r.result != 0) continue;  // an error is returned without message 2002
    // Without a log the flag word shows in message 2002.
    pdb_class quiet;
    platform::ui_reset_box_count();
    EXPECT_EQ(quiet.load(r.text.c_str(), 0, nullptr, nullptr), r.result) << r.label;
    uint32_t shown = 0;
    const std::string& box = platform::ui_last_box_text();
    const size_t at = box.find("(0x");
    // The eight hexadecimal digits after "(0x" are the flag word, so "(0x00010000)" gives 0x10000.
    // When no box appeared, shown stays 0 and has to agree with a row that expects no flags.
    if (platform::ui_box_count() == 1 && at != std::string::npos) shown = std::stoul(box.substr(at + 3, 8), nullptr, 16);
    EXPECT_EQ(platform::ui_box_count(), r.flags ? 1u : 0u) << r.label;
    EXPECT_EQ(shown, r.flags) << r.label;
  }
  // The reference bits read back as '?' and the lone ampersand stays.
  pdb_class pdb;
  // The row is looked up by its label, so adding or moving rows does not break this check.
  const auto wide = std::find_if(rows.begin(), rows.end(), [](const row& r) { return std::string(r.label) == "wide reference"; });
  ASSERT_EQ(pdb.load(wide->text.c_str(), 0, nullptr, nullptr), 0);
  EXPECT_STREQ(pdb.entry(0)->name, "??&x");
}

TEST_F(project_file_fixture, LogLinesCarryTheTokenizersPosition) {
  pdb_class pdb;
  class log messages;
  // The second project start tag stands on line 5 (from 0), column 2.
  ASSERT_EQ(pdb.load(project_with("  <project>\r\n").c_str(), 0, nullptr, &messages), 0);
  ASSERT_EQ(messages.get_message_count(-1), 1);
  log_entry_s entry{};
  messages.get_message_entry(0, &entry);
  EXPECT_EQ(entry.sy, 5);
  EXPECT_EQ(entry.sx, 2);
  EXPECT_EQ(entry.type, static_cast<uint32_t>(LOG_ERROR));
}

TEST_F(project_file_fixture, AProjectInARegionOfALargerDocument) {
  pdb_class source;
  add(source, "inside.htm");
  const std::string project = save_text(source);
  // Foreign text stands before and after the project; the reader must neither report it nor run on
  // into it.
  const std::string text = "before the project\r\n" + project + "after the project\r\n";
  mapped_data document;
  uint64_t flags = 0;
  ASSERT_EQ(document.map_string(text.c_str(), &flags, nullptr), 0);
  edit_area_s region{0, 1, -1, -1};
  pdb_class pdb;
  class log messages;
  ASSERT_EQ(pdb.load(&document, 0, &region, nullptr, &messages), 0);
  EXPECT_EQ(messages.get_message_count(-1), 0);
  ASSERT_EQ(pdb.entry_count(), 1);
  EXPECT_STREQ(pdb.entry(0)->name, "inside.htm");
  const std::string head = text.substr(0, text.find("</project>"));
  // The number of line feeds before the end tag is its line counted from 0. The column is 10, just
  // past the ten characters of "</project>".
  EXPECT_EQ(region.end_y, std::count(head.begin(), head.end(), '\n'));  // the project end tag's line
  EXPECT_EQ(region.end_x, 10);
  // Skipping gets a region of its own with the same start and has to arrive at the same end as the
  // full load, since a caller goes on reading from there.
  edit_area_s skipped{0, 1, -1, -1};
  EXPECT_EQ(pdb.load_skip_all_data(&document, 0, &skipped, nullptr), 0);
  EXPECT_EQ(skipped.end_y, region.end_y);
  EXPECT_EQ(skipped.end_x, region.end_x);
}

TEST_F(project_file_fixture, CodingErrorsAreShownOnlyWithoutALogOutsideEdgarMode) {
  // Text outside the groups is a mild error: load returns 0 and sets only the flag 0x00010000, the
  // number the message box has to show.
  const std::string text = project_with("stray\r\n");
  struct row {
    bool with_log;
    bool edgar;
    uint64_t boxes;
  };
  // The first row is the only one with neither a log nor EDGAR mode, and so the only one that
  // shows a box. The load itself succeeds in all three.
  for (const row& r : {row{false, false, 1}, row{true, false, 0}, row{false, true, 0}}) {
    if (r.edgar) support::app()->flags |= 0x01000000;
    else support::app()->flags &= ~uint64_t(0x01000000);
    platform::ui_reset_box_count();
    pdb_class pdb;
    class log messages;
    EXPECT_EQ(pdb.load(text.c_str(), 0, nullptr, r.with_log ? &messages : nullptr), 0);
    EXPECT_EQ(platform::ui_box_count(), r.boxes) << r.with_log << r.edgar;
    if (r.boxes) {
      EXPECT_NE(platform::ui_last_box_text().find("There was one or errors in the coding of the project file (0x00010000)."),
                std::string::npos)
          << platform::ui_last_box_text();
    }
  }
}

TEST_F(project_file_fixture, PreferencesAfterServersKeepTheServers) {
  pdb_class pdb;
  std::snprintf(pdb.servers[0].name, sizeof pdb.servers[0].name, "s");
  std::snprintf(pdb.servers[0].url, sizeof pdb.servers[0].url, "ftp://h");
  pdb.preferences.item_initialize_pool(4);
  // Pairs added from here on belong to this section until another is set; the null further down
  // ends the last one.
  pdb.preferences.item_set_section("Spelling");
  pdb.preferences.item_add_entry("Language", "en");
  pdb.preferences.item_add_entry("Auto", "1");
  pdb.preferences.item_set_section("Tabs");
  pdb.preferences.item_add_entry("Size", "4");
  pdb.preferences.item_set_section(nullptr);
  const std::string written = save_text(pdb);
  // Sections become entries of the group and their pairs become values, in the order in which they
  // were added.
  EXPECT_NE(written.find("  <group type=\"Preferences\">\r\n    <entry name=\"Spelling\">\r\n"
                         "      <value name=\"Language\">en</value>\r\n      <value name=\"Auto\">1</value>\r\n"
                         "      </entry>\r\n    <entry name=\"Tabs\">\r\n"),
            std::string::npos)
      << written;
  pdb_class back;
  ASSERT_EQ(back.load(written.c_str(), 0, nullptr, nullptr), 0);
  // The preferences group stands behind the server list, so this shows that reading it leaves the
  // servers already loaded in place.
  EXPECT_STREQ(back.servers[0].url, "ftp://h");
  // Pairs are counted over all sections: Language, Auto and Size.
  EXPECT_EQ(back.preferences.item_get_count(), 3);
  EXPECT_EQ(save_text(back), written);
}

TEST_F(project_file_fixture, Base64TextReadsBack) {
  pdb_class pdb;
  add(pdb, "page.htm");
  xStringPool encoded("test");
  // The 1 asks for Base64 and the 0 keeps the prologue, so the decoded text begins with the
  // declaration the reader needs.
  ASSERT_EQ(pdb.save(&encoded, 1, 0), 0);
  const std::string text = pool_text(encoded);
  EXPECT_EQ(text.compare(0, 4, "    "), 0);
  EXPECT_EQ(text.find('<'), std::string::npos);
  // 45 bytes encode to 60 characters, since every 3 bytes become 4. With the indentation of four
  // blanks the first line break comes at position 64.
  EXPECT_EQ(text.find("\r\n"), 4u + 60u);  // 45 bytes a line
  pdb_class back;
  // load gets no hint that the text is encoded; it has to tell this from the text itself, which
  // holds no "<".
  ASSERT_EQ(back.load(text.c_str(), 0, nullptr, nullptr), 0);
  ASSERT_EQ(back.entry_count(), 1);
  EXPECT_STREQ(back.entry(0)->name, "page.htm");
  pdb_class broken;
  // Text that is neither a project nor valid Base64 has to give an error and not an empty project.
  EXPECT_LT(broken.load("this is * not ~ base64 at all", 0, nullptr, nullptr), 0);
}

// The dates of entries are read as "%4d-%2d-%2dT%2d:%2d:%2d%c" with nothing
// after a "Z": the reader agrees with sscanf on every form, odd ones too.
TEST(ProjectFileDates, ReadAsTheFixedFormatReadsThem) {
  // The odd forms follow from sscanf's rules. A number may have leading blanks and fewer digits
  // than its width, so " 2024-3-5T7:8:9Z" is read. A sign counts towards the width: in "+2024" the
  // field ends after "+202" and the 4 does not match the dash, whereas "+202" fits as the year 202
  // and is refused by the range check. "20240" fails in the same way at its fifth digit.
  const char* const texts[] = {
      "2024-03-05T07:08:09Z", "1601-01-01T00:00:00Z", " 2024-3-5T7:8:9Z", "2024- 03-05T07:08:09Z",
      "+2024-03-05T07:08:09Z", "+202-03-05T07:08:09Z", "2024-03-05T07:08:09", "2024-03-05T07:08:09ZZ",
      "2024-03-05T07:08:09z", "2024-03-05 07:08:09Z", "20240-03-05T07:08:09Z", "2024-003-05T07:08:09Z",
      "2024-03-05T07:08:9 Z", "2024-13-05T07:08:09Z", "2024-02-30T07:08:09Z", "1600-12-31T23:59:59Z",
      "2024-03-05T24:00:00Z", "2024-03-05T07:60:09Z", "-2024-03-05T07:08:09Z", "2024--3-05T07:08:09Z",
      "", "(n/a)", "2024", "2024-03-05T07:08:", "2024-03-05T07:08:\t9Z"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    int y, mo, d, h, mi, s;
    char zone = 0, extra = 0;
    // Exactly seven conversions means that the zone letter was read and nothing followed it; "ZZ"
    // fills extra as well and gives eight. The numbers have no start values, and the range check
    // below reads them only when form is true.
    const bool form = std::sscanf(text, "%4d-%2d-%2dT%2d:%2d:%2d%c%c", &y, &mo, &d, &h, &mi, &s, &zone, &extra) == 7 &&
                      zone == 'Z';
    const bool in_range = form && y >= 1601 && mo >= 1 && mo <= 12 && d >= 1 && d <= 31 && h <= 23 && mi <= 59 &&
                          s <= 59;
    // A start value other than zero makes a result that was not written stand out in the
    // comparison.
    FILETIME time{1, 1};
    const bool read = pdb_file::parse_date(text, &time);
    // "(n/a)" does not fit the format but is accepted as the mark for a missing date, so it is
    // left out of the comparison with sscanf.
    if (std::string(text) == "(n/a)") {
      EXPECT_TRUE(read);
      continue;
    }
    const SYSTEMTIME st = in_range ? date_testing::system_time(y, mo, d, h, mi, s) : SYSTEMTIME{};
    FILETIME expected{};
    // The range check lets 30 February through because the day is below 32; the conversion to a
    // file time decides about such dates.
    if (in_range && date::systemtime_to_filetime(&st, &expected) >= 0) {
      EXPECT_TRUE(read);
      EXPECT_EQ(time.dwLowDateTime, expected.dwLowDateTime);
      EXPECT_EQ(time.dwHighDateTime, expected.dwHighDateTime);
    } else {
      EXPECT_FALSE(read);
    }
  }
}

}  // namespace

// Names in attributes keep their text between references whole: an ampersand
// without a near semicolon stays, references are decoded, the rest is copied.
TEST_F(project_file_fixture, AttributeNamesDecodeTheirReferencesOnly) {
  // In "tail&" no semicolon follows, and in the row after it sixteen letters stand between the
  // ampersand and the semicolon, too many for a reference, so both texts stay as written. &#233;
  // gives the single byte 0xE9.
  const struct {
    const char* written;
    const char* read;
  } rows[] = {
      {"plain", "plain"},
      {"a & b", "a & b"},
      {"x&amp;y&lt;z", "x&y<z"},
      {"&lt;", "<"},
      {"tail&", "tail&"},
      {"far&abcdefghijklmnop;", "far&abcdefghijklmnop;"},
      {"&#233;t&#233;", "\xE9t\xE9"},
  };
  for (const auto& r : rows) {
    pdb_class pdb;
    // The written form goes into the attribute as it is, so the rows themselves hold the
    // references.
    const std::string text = std::string("<?xml version=\"1.0\"?>\r\n<project>\r\n<info>\r\n<entry name=\"") + r.written +
                             "\">v</entry>\r\n</info>\r\n</project>\r\n";
    ASSERT_EQ(pdb.load(text.c_str(), 0, nullptr, nullptr), 0) << r.written;
    // An info entry with a name the reader does not know goes to other_properties under its
    // decoded name. The value is found only if that name agrees with the expected text.
    EXPECT_STREQ(pdb.other_properties.item_get_data(r.read), "v") << r.written;
  }
}
