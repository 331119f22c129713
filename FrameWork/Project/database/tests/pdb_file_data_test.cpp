// Refreshing entries from the disk: missing, read-only, locked and open
// files, virtual entries and placeholders, typing in and out of EDGAR
// filing mode, listings, and the refresh of a whole project.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_lock_status.h"
#include "FrameWork/Support/files/folder_list.h"

namespace fs = std::filesystem;

namespace {

// The file name used for this page ends in .htm, so only its content, the ix namespace and the
// ix:header with a schemaRef, tells it from plain HTML.
constexpr char IXBRL_PAGE[] =
    "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:ix=\"http://www.xbrl.org/2013/inlineXBRL\">"
    "<head><title>x</title></head><body><div style=\"display:none\"><ix:header><ix:references>"
    "<link:schemaRef xmlns:link=\"http://www.xbrl.org/2003/linkbase\" xlink:href=\"a.xsd\" "
    "xmlns:xlink=\"http://www.w3.org/1999/xlink\" xlink:type=\"simple\"/></ix:references></ix:header></div>"
    "</body></html>";

struct file_data_fixture : ::testing::Test {
  pdb_class pdb;
  fs::path folder;
  uint64_t saved_flags = 0;

  void SetUp() override {
    folder = fs::temp_directory_path() / ("pdb-data-" + std::to_string(getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    pdb.set_project_filename((folder / "p.kvf").string().c_str());
    // The flag word belongs to the program record that all tests of the process share.
    // EdgarModeLetsContentTypeHtmlPages changes it, so TearDown puts it back.
    saved_flags = support::app()->flags;
  }
  void TearDown() override {
    support::app()->flags = saved_flags;
    // Permissions are given back before the removal: emptying a folder needs write and search
    // permission on it, and ReadOnlyFilesAreMarked leaves a file without its write bits.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
    for (const auto& item : fs::directory_iterator(folder))
      fs::permissions(item.path(), fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(folder);
  }
  void write(const char* name, const std::string& text) { std::ofstream(folder / name, std::ios::binary) << text; }
  pdb_entry_s* add(const char* name, uint32_t flags = 0) {
    pdb_entry_s entry{};
    entry.name = const_cast<char*>(name);
    entry.flags = flags;
    // A refused insertion gives a negative index, which becomes a null pointer here instead of an
    // access outside the table.
    const int index = pdb.insert_entry(&entry, -1);
    return index < 0 ? nullptr : pdb.entry(index);
  }
  std::string path(const char* name) { return (folder / name).string(); }
};

TEST_F(file_data_fixture, PlainFilesGetTimeSizeAndType) {
  write("page.htm", "<html><body>hello</body></html>");
  pdb_entry_s* e = add("page.htm", 0x00000123);
  // The second argument is an optional folder listing, the third asks for quick mode and the
  // fourth for typing the file again. An entry whose type is still 0 gets one even when the fourth
  // is 0.
  ASSERT_EQ(pdb.update_file_data(e, nullptr, 0, 0), 0);
  EXPECT_EQ(e->size, 31u);
  EXPECT_NE(e->modified_time.dwHighDateTime, 0u);
  EXPECT_EQ(e->file_type, FT_HTML);
  EXPECT_EQ(e->flags, 0u);  // the old error bits are cleared
  EXPECT_STREQ(e->status_description, "");
}

TEST_F(file_data_fixture, AccessProblemsAreMarked) {
  write("locked.htm", "<html></html>");
  write("open.htm", "<html></html>");
  struct row {
    const char* name;
    uint32_t flags;
  };
  // A missing file: the access bit and Windows error 2, in quick and in full mode.
  pdb_entry_s* missing = add("missing.htm");
  EXPECT_EQ(pdb.update_file_data(missing, nullptr, 1, 0), 0);
  EXPECT_EQ(missing->flags, 0x102u);
  EXPECT_EQ(pdb.update_file_data(missing, nullptr, 0, 0), 0);
  EXPECT_EQ(missing->flags, 0x102u);

  // Locked by another holder that left its lock status file: 0x120 and its user.
  const std::string locked_path = path("locked.htm");
  // The handle has to stay open until the full refresh below has run, since it is what holds the
  // file; the status file written next supplies the user name shown in the description.
  HANDLE holder = file::open(locked_path.c_str(), file::FO_WRITE);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  ASSERT_EQ(file::set_file_open_status(locked_path.c_str(), "notes", nullptr, nullptr), 0);
  file::file_status_s status{};
  ASSERT_EQ(file::get_file_open_status(locked_path.c_str(), &status), 0);
  // The description is cut to 31 characters. "Open (" and ")" take 7 of them, so a user name of up
  // to 24 characters appears whole and a longer one loses the closing parenthesis.
  const std::string expected = ("Open (" + std::string(status.user_short_name) + ")").substr(0, 31);
  pdb_entry_s* locked = add("locked.htm");
  EXPECT_EQ(pdb.update_file_data(locked, nullptr, 0, 0), 0);
  EXPECT_EQ(locked->flags, 0x120u);
  EXPECT_EQ(locked->status_description, expected);
  // Quick mode stops before the open status.
  locked->status_description[0] = 0;
  // Description and flags are cleared by hand, so the 0 found after the quick refresh shows that
  // quick mode did not set the lock bits again.
  locked->flags = 0;
  EXPECT_EQ(pdb.update_file_data(locked, nullptr, 1, 0), 0);
  EXPECT_EQ(locked->flags, 0u);
  file::close(holder);
  file::reset_file_open_status(locked_path.c_str());
  // With the handle closed and the status file reset, a full refresh has to find the file free and
  // leave the description empty.
  EXPECT_EQ(pdb.update_file_data(locked, nullptr, 0, 0), 0);
  EXPECT_EQ(locked->flags, 0u);
  EXPECT_STREQ(locked->status_description, "");

  // Held open by one of our own edit windows.
  edit_manager manager;
  ASSERT_EQ(manager.init(), 0);
  void* saved_manager = support::app()->edit_manager;
  // The refresh looks for open windows through the program record, so the local manager is put
  // there. It must be taken out again before this function ends, or the record would point to a
  // destroyed object.
  support::app()->edit_manager = &manager;
  int slot = -1;
  ASSERT_EQ(manager.new_entry(&slot), 0);
  const std::string open_path = path("open.htm");
  ASSERT_EQ(manager.get_entry(slot, 0)->data->map_file(open_path.c_str(), MD_MAP_KEEP_TABS), 0);
  HANDLE window_hold = file::open(open_path.c_str(), file::FO_WRITE);
  // The entry starts with the word of a missing file. A file open in one of the program's own
  // windows must end with flags 0, with only the description telling of it.
  pdb_entry_s* open = add("open.htm", 0x102);
  EXPECT_EQ(pdb.update_file_data(open, nullptr, 0, 0), 0);
  EXPECT_EQ(open->flags, 0u);
  EXPECT_STREQ(open->status_description, "Open (locally)");
  if (window_hold != INVALID_HANDLE_VALUE) file::close(window_hold);
  support::app()->edit_manager = saved_manager;
}

TEST_F(file_data_fixture, ReadOnlyFilesAreMarked) {
  write("ro.htm", "<html></html>");
  fs::permissions(folder / "ro.htm", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  std::string name = "ro.htm";
  // Opening for append tries the write permission without changing the content. The permission
  // bits do not stop root, so for that user the open succeeds.
  if (std::ofstream(folder / "ro.htm", std::ios::app).good()) {
    // This user may write any file (root): a kernel attribute file that
    // only reads stands in for it.
    name = "/sys/kernel/mm/transparent_hugepage/hpage_pmd_size";
    if (!fs::exists(name)) GTEST_SKIP() << "no file here refuses this user writing";
  }
  // The name may be an absolute path here; such a name is used as it stands and is not joined to
  // the project folder.
  pdb_entry_s* e = add(name.c_str());
  EXPECT_EQ(pdb.update_file_data(e, nullptr, 0, 0), 0);
  EXPECT_EQ(e->flags, 0x200u);
}

TEST_F(file_data_fixture, PlaceholdersAndVirtualEntriesTouchNoFile) {
  pdb_entry_s* title = add("::Title::Cover", 0x00000105);
  // Typing is asked for, yet a placeholder keeps type 0, and its old bits 0x105 give way to the
  // placeholder flag alone.
  EXPECT_EQ(pdb.update_file_data(title, nullptr, 0, 1), 0);
  EXPECT_EQ(title->flags, 0x01000000u);
  EXPECT_EQ(title->file_type, 0u);
  pdb_entry_s* note = add("::note::x");
  EXPECT_EQ(pdb.update_file_data(note, nullptr, 1, 0), 0);
  EXPECT_EQ(note->flags, 0x102u);  // an ordinary name: no such file
  pdb_entry_s* virtual_entry = add("later.htm", PDB_FLAG_VIRTUAL);
  EXPECT_EQ(pdb.update_file_data(virtual_entry, nullptr, 1, 0), 0);
  EXPECT_EQ(virtual_entry->flags, PDB_FLAG_VIRTUAL);
  // There is no file to look into, so the type follows from the .htm ending.
  EXPECT_EQ(virtual_entry->file_type, FT_HTML);
  EXPECT_EQ(virtual_entry->size, 0u);
}

TEST_F(file_data_fixture, EdgarModeLetsContentTypeHtmlPages) {
  write("filing.htm", IXBRL_PAGE);
  struct row {
    bool edgar;
    int retype;
    uint32_t start_type;
    uint32_t type;
  };
  // A start type of 0 means not yet known. In EDGAR mode the content is therefore looked at when
  // retype is set or when the type is 0; only the third row, with a known type and no retype,
  // keeps FT_HTML.
  const row rows[] = {
      {false, 1, 0, FT_HTML},
      {true, 1, 0, FT_IXBRL},
      {true, 0, FT_HTML, FT_HTML},  // a known type stays without retype
      {true, 0, 0, FT_IXBRL},
  };
  for (const row& r : rows) {
    // Bit 0x01000000 of the program's flags switches EDGAR filing mode. The complement is taken in
    // 64 bits, so the other bits of the word stay.
    if (r.edgar) support::app()->flags |= 0x01000000;
    else support::app()->flags &= ~uint64_t(0x01000000);
    pdb_entry_s* e = add("filing.htm");
    e->file_type = r.start_type;
    EXPECT_EQ(pdb.update_file_data(e, nullptr, 1, r.retype), 0);
    EXPECT_EQ(e->file_type, r.type) << r.edgar << " " << r.retype;
  }
}

TEST_F(file_data_fixture, AListingGivesSizeAndTime) {
  write("a.htm", "12345");
  ::folder listing;
  ASSERT_GE(listing.append_to_list((folder.string() + "/*.*").c_str(), -1, 0, 0), 0);
  // find_entry_sorted relies on name order, so the sort has to come between filling the listing
  // and searching it.
  listing.sort_list(FOLDER_SORT_NAME);
  const int found = listing.find_entry_sorted("a.htm");
  ASSERT_GE(found, 0);
  listing.entry(found)->size_low = 999;  // tells the listing's answer from the disk's
  pdb_entry_s* e = add("a.htm");
  EXPECT_EQ(pdb.update_file_data(e, &listing, 1, 0), 0);
  EXPECT_EQ(e->size, 999u);
  // Without a listing the size comes from the file again, which holds five bytes.
  EXPECT_EQ(pdb.update_file_data(e, nullptr, 1, 0), 0);
  EXPECT_EQ(e->size, 5u);
}

TEST_F(file_data_fixture, ProjectRefreshCountsTheEntriesThatChanged) {
  write("a.htm", "a");
  fs::create_directories(folder / "sub");
  std::ofstream(folder / "sub" / "A.HTM") << "bb";
  write("b.txt", "c");
  add("a.htm");
  add("sub/A.HTM");
  add("b.txt");
  EXPECT_EQ(pdb.update_project_file_data("nothing.htm"), 0);
  // Only the last part of the path is compared: "a.htm" fits both a.htm and sub/A.HTM, though
  // neither lies in /elsewhere. b.txt is left alone, so its size is still 0 below.
  EXPECT_EQ(pdb.update_project_file_data("/elsewhere/a.htm"), 2);  // the name part, case ignored
  EXPECT_EQ(pdb.entry(1)->size, 2u);
  EXPECT_EQ(pdb.entry(2)->size, 0u);
  // Null or an empty name refreshes the whole project, but only entries whose data changed are
  // counted. The two pages were refreshed just above, and a second run finds nothing new.
  EXPECT_EQ(pdb.update_project_file_data(nullptr), 1);  // only b.txt is new
  EXPECT_EQ(pdb.update_project_file_data(""), 0);
  // The new text also changes the size, from 1 byte to 6, so the difference does not rest on the
  // file time alone.
  write("b.txt", "longer");
  EXPECT_EQ(pdb.update_project_file_data(""), 1);
}

}  // namespace
