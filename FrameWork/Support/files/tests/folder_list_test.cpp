// Folder listings: searches with patterns, recursion and brackets, the base
// path of later searches, sorting, finding and the entry texts.
#include "FrameWork/Support/files/folder_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/tests/folder_test_tree.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "Platform/dialog_items.h"

namespace {

// Names come out in list order, so a test that checks sorting compares this vector directly. The
// listing is taken by plain reference because entry() hands out pointers that other tests write
// through.
std::vector<std::string> names_of(folder& listing) {
  std::vector<std::string> names;
  for (int i = 0; i < listing.count(); ++i) names.push_back(listing.entry(i)->name);
  return names;
}

// For searches, where the order of names is whatever the file system gives. A set also folds
// doubles into one, so a name listed twice would pass unseen here; use names_of where the number
// of entries matters.
std::set<std::string> name_set(folder& listing) {
  std::vector<std::string> names = names_of(listing);
  return {names.begin(), names.end()};
}

class FolderList : public folder_tree {
 protected:
  // Each name settles one question for the patterns *.htm and *.txt: b.TXT needs a match that
  // ignores case, c.doc matches neither, sub/c.htm is reached only by recursion, and .hidden.htm
  // matches but can be held back as hidden.
  void make_sample() {
    make_file("a.htm");
    make_file("b.TXT", "four");
    make_file("c.doc");
    make_file("sub/c.htm");
    make_file(".hidden.htm");
  }
};

TEST_F(FolderList, PatternsRecursionAndBrackets) {
  make_sample();
  struct row {
    uint32_t flags;
    std::set<std::string> expected;
  };
  // The two bracket rows show how the dot folders depend on recursion: with it, "." and ".." are
  // listed at both levels, without it only "[sub]" remains. Case-sensitive matching drops b.TXT,
  // since the pattern says *.txt. With FOLDER_LOAD_MATCH_FOLDERS a folder name must match the
  // pattern too, and "sub" matches neither half.
  const row rows[] = {
      {0, {"a.htm", "b.TXT", ".hidden.htm"}},
      {FOLDER_LOAD_NO_HIDDEN, {"a.htm", "b.TXT"}},
      {FOLDER_LOAD_RECURSE | FOLDER_LOAD_NO_HIDDEN, {"a.htm", "b.TXT", "sub\\c.htm"}},
      {FOLDER_LOAD_RECURSE | FOLDER_LOAD_FOLDER_NAMES | FOLDER_LOAD_FOLDER_TO_BRACKETS,
       {"a.htm", "b.TXT", ".hidden.htm", "sub\\c.htm", "[sub]", "sub\\[.]", "sub\\[..]", "[.]", "[..]"}},
      {FOLDER_LOAD_FOLDER_NAMES | FOLDER_LOAD_FOLDER_TO_BRACKETS | FOLDER_LOAD_NO_HIDDEN, {"a.htm", "b.TXT", "[sub]"}},
      {FOLDER_LOAD_CASE_SENSITIVE | FOLDER_LOAD_NO_HIDDEN, {"a.htm"}},
      {FOLDER_LOAD_FOLDER_NAMES | FOLDER_LOAD_MATCH_FOLDERS | FOLDER_LOAD_NO_HIDDEN, {"a.htm", "b.TXT"}},
  };
  for (const row& r : rows) {
    folder listing;
    // One folder part serves both patterns; the text after the semicolon carries no path of its
    // own.
    std::string pattern = dir() + "*.htm;*.txt";
    // The -1 stands in the place of the attribute filter and lets files and folders through alike.
    EXPECT_EQ(listing.append_to_list(pattern.c_str(), -1, r.flags, 0), 0) << r.flags;
    std::set<std::string> got = name_set(listing);
    // Recursion names sub-folders with the argument's own delimiter.
    std::set<std::string> expected;
    // The loop variable is a copy on purpose: elements of a set are const, and the delimiter has
    // to be changed before the name goes into the new set. "sub\\[.]" becomes "sub/[.]".
    for (std::string name : r.expected) {
      std::replace(name.begin(), name.end(), '\\', '/');
      expected.insert(name);
    }
    EXPECT_EQ(got, expected) << "flags " << r.flags;
    // The base path keeps its closing delimiter, so a name from the list can be put straight
    // behind it.
    EXPECT_STREQ(listing.base_path, dir().c_str());
  }
}

// Finding nothing has three outcomes: an existing folder without a match gives a soft error, the
// same folder gives 0 with an empty list once folder names are asked for, and a missing folder
// gives a different soft code.
TEST_F(FolderList, EmptyAndVanishedFolders) {
  std::filesystem::create_directories(root / "empty");
  folder listing;
  std::string pattern = dir("empty") + "*.*";
  // The code does not fit a positive int, so the cast turns it into the negative number that the
  // int result holds.
  EXPECT_EQ(listing.append_to_list(pattern.c_str(), -1, 0, 0), int(0x80000002u));
  folder with_folders;
  EXPECT_EQ(with_folders.append_to_list(pattern.c_str(), -1, FOLDER_LOAD_FOLDER_NAMES, 0), 0);
  EXPECT_EQ(with_folders.count(), 0);  // "." and ".." are left out without recursion

  folder gone;
  std::string missing = dir("missing") + "*.*";
  EXPECT_EQ(gone.append_to_list(missing.c_str(), -1, 0, 0), ERROR_SOFT | 3);
  // Without any delimiter there is no folder to search, and the argument itself is refused instead
  // of being taken as a name in the current folder.
  EXPECT_EQ(gone.append_to_list("no-path-part", -1, 0, 0), ERROR_PARAMETER);
}

// A pattern right under the root has no folder part as a web path would;
// here it lists the root folder.
TEST_F(FolderList, PatternUnderTheRootListsTheRootFolder) {
  // Both delimiters must lead to the same root listing, and the base path comes out as "/" even
  // for the pattern written with a backslash. The test counts on a folder called tmp right under
  // the root of the machine it runs on.
  for (const char* pattern : {"/tm*", "\\tm*"}) {
    folder listing;
    ASSERT_EQ(listing.append_to_list(pattern, -1, FOLDER_LOAD_FOLDER_NAMES, 0), 0) << pattern;
    bool found = false;
    for (int i = 0; i < listing.count(); ++i) found = found || std::string(listing.entry(i)->name) == "tmp";
    EXPECT_TRUE(found) << pattern;
    EXPECT_STREQ(listing.base_path, "/");
  }
}

// The watcher is cancelled before the search begins. The one file is still counted in
// discovered_count but never becomes an entry, so a caller can't take count() as the number of
// files met when the result is ERROR_CANCEL.
TEST_F(FolderList, CancelledSearchKeepsWhatItFound) {
  make_file("a.txt");
  folder listing;
  class progress watcher;
  watcher.cancel();
  listing.progress = &watcher;
  EXPECT_EQ(listing.append_to_list((dir() + "*.*").c_str(), -1, 0, 0), ERROR_CANCEL);
  EXPECT_EQ(listing.count(), 0);
  EXPECT_GT(listing.discovered_count, 0u);
}

TEST_F(FolderList, LaterSearchesKeepTheFirstBasePath) {
  make_sample();
  make_file("other/d.txt");
  folder listing;
  // The first search fixes the base path to the sub folder and marks its entry with item type 7.
  // The second, in the parent folder and with type 8, must leave that base alone.
  EXPECT_EQ(listing.append_to_list((dir("sub") + "*.*").c_str(), -1, 0, 7), 0);
  EXPECT_EQ(listing.append_to_list((dir() + "*.doc").c_str(), -1, 0, 8), 0);
  EXPECT_STREQ(listing.base_path, dir("sub").c_str());
  // A folder outside the base keeps its full path so the entry still names its file.
  EXPECT_EQ(names_of(listing), (std::vector<std::string>{"c.htm", dir() + "c.doc"}));
  char full[4096];
  // Entry 0 is stored as "c.htm", so the full name is the base path followed by it.
  EXPECT_EQ(listing.get_qualified_filename(0, full), 0);
  EXPECT_EQ(std::string(full), dir("sub") + "c.htm");
  // Index 2 is one past the two entries. The buffer still holds the path from the call before, and
  // it must be emptied so that a caller who overlooks the result doesn't act on the wrong file.
  EXPECT_EQ(listing.get_qualified_filename(2, full), ERROR_SOFT);
  EXPECT_STREQ(full, "");
  // Both 0 and a value with all bits set count every entry, whatever its type. 8 finds only the
  // entry of the second search, and 16 finds none.
  EXPECT_EQ(listing.get_item_count(0), 2);
  EXPECT_EQ(listing.get_item_count(0xFFFFFFFFu), 2);
  EXPECT_EQ(listing.get_item_count(8), 1);
  EXPECT_EQ(listing.get_item_count(16), 0);
}

// The names are picked so that each rule changes the order. By default case is ignored and runs of
// digits compare as numbers, so File9 comes before file10, and folders stand ahead of files.
// Folder z exists only because z/x.txt was made in it; x.txt itself is not listed without
// recursion.
TEST_F(FolderList, SortOrders) {
  for (const char* name : {"file10.txt", "File9.txt", "b.txt", "z/x.txt"}) make_file(name);
  std::filesystem::create_directories(root / "a");
  struct row {
    uint32_t flags;
    std::vector<std::string> expected;
  };
  // Descending turns the whole list round, groups included, so the folders end up last as z, a. In
  // the simple, case-sensitive row the characters decide one by one: "F" comes before "a", which
  // puts File9.txt ahead of everything else.
  const row rows[] = {
      {FOLDER_SORT_NAME, {"a", "z", "b.txt", "File9.txt", "file10.txt"}},
      {FOLDER_SORT_NAME | FOLDER_SORT_UNGROUP_DIRECTORIES, {"a", "b.txt", "File9.txt", "file10.txt", "z"}},
      {FOLDER_SORT_NAME | FOLDER_SORT_DESCENDING, {"file10.txt", "File9.txt", "b.txt", "z", "a"}},
      {FOLDER_SORT_NAME | FOLDER_SORT_SIMPLE | FOLDER_SORT_CASE | FOLDER_SORT_UNGROUP_DIRECTORIES,
       {"File9.txt", "a", "b.txt", "file10.txt", "z"}},
  };
  for (const row& r : rows) {
    folder listing;
    // Every row loads a fresh listing, so no sort can profit from the order an earlier one left
    // behind.
    ASSERT_EQ(listing.append_to_list((dir() + "*.*").c_str(), -1, FOLDER_LOAD_FOLDER_NAMES, 0), 0);
    EXPECT_EQ(listing.sort_list(r.flags), 0);
    EXPECT_EQ(names_of(listing), r.expected) << std::hex << r.flags;
  }
}

// Texts are set by index but belong to the entry, so sorting has to carry them along. Before the
// sort the indexes are 0 for c.htm, 1 for a.htm and 2 for b.htm.
TEST(FolderCallerText, FollowsItsEntryThroughGrowthAndSorting) {
  folder listing;
  for (const char* name : {"c.htm", "a.htm", "b.htm"}) ASSERT_EQ(listing.add_entry(name), 0);
  EXPECT_EQ(listing.set_caller_text(0, "new-c.htm"), 0);
  EXPECT_EQ(listing.set_caller_text(2, "new-b.htm"), 0);
  // Texts large enough to move the pool, one copied from the pool itself.
  const std::string long_text(20000, 'x');
  EXPECT_EQ(listing.set_caller_text(1, long_text.c_str()), 0);
  // The source pointer comes from the listing's own storage, so the text must survive even if
  // storing it makes that storage move. It also replaces the 20000 characters set just before.
  EXPECT_EQ(listing.set_caller_text(1, listing.get_caller_text(0)), 0);
  ASSERT_EQ(listing.sort_list(FOLDER_SORT_NAME), 0);
  std::vector<std::string> pairs;
  for (int i = 0; i < listing.count(); ++i)
    pairs.push_back(std::string(listing.entry(i)->name) + ">" + listing.get_caller_text(i));
  // After sorting, a.htm comes first with the text copied from c.htm's entry, "new-c.htm", while
  // b.htm and c.htm still have the texts they were given at indexes 2 and 0.
  EXPECT_EQ(pairs, (std::vector<std::string>{"a.htm>new-c.htm", "b.htm>new-b.htm", "c.htm>new-c.htm"}));
  EXPECT_EQ(listing.set_caller_text(1, ""), 0);
  EXPECT_STREQ(listing.get_caller_text(1), "");
  // Three entries end at index 2, so setting a text at 3 fails. Reading at a bad index gives an
  // empty string and not null, which lets callers use the result without a check.
  EXPECT_EQ(listing.set_caller_text(3, "x"), ERROR_EOD);
  EXPECT_STREQ(listing.get_caller_text(-1), "");
  // A fresh listing has none.
  listing.reset_list();
  // The new entry takes index 0, where a text stood before the reset; that old text must not show
  // through.
  ASSERT_EQ(listing.add_entry("d.htm"), 0);
  EXPECT_STREQ(listing.get_caller_text(0), "");
}

TEST_F(FolderList, SortByModifiedTime) {
  make_file("new.txt");
  make_file("old.txt");
  // The reference time is read from the new file and not from a clock, so the gap between the two
  // files is exactly what the next line sets, however coarse the file system's times are.
  auto now = std::filesystem::last_write_time(root / "new.txt");
  std::filesystem::last_write_time(root / "old.txt", now - std::chrono::hours(24));
  folder listing;
  ASSERT_EQ(listing.append_to_list((dir() + "*.*").c_str(), -1, 0, 0), 0);
  // Ascending means oldest first: old.txt is 24 hours behind, so it leads, and the descending sort
  // swaps the two.
  listing.sort_list(FOLDER_SORT_LAST_MODIFIED);
  EXPECT_EQ(names_of(listing), (std::vector<std::string>{"old.txt", "new.txt"}));
  listing.sort_list(FOLDER_SORT_LAST_MODIFIED | FOLDER_SORT_DESCENDING);
  EXPECT_EQ(names_of(listing), (std::vector<std::string>{"new.txt", "old.txt"}));
  // Written 40 days ago: left out of a recent-files search.
  std::filesystem::last_write_time(root / "old.txt", now - std::chrono::hours(24 * 40));
  // A second listing is needed because the first already holds old.txt, and searches add to what
  // is there.
  folder recent;
  ASSERT_EQ(recent.append_to_list((dir() + "*.*").c_str(), -1, FOLDER_LOAD_RECENT_30, 0), 0);
  EXPECT_EQ(names_of(recent), (std::vector<std::string>{"new.txt"}));
}

TEST_F(FolderList, EntryTexts) {
  make_file("b.TXT", "four");
  make_file("noext");
  std::filesystem::create_directories(root / "sub");
  folder listing;
  ASSERT_EQ(listing.append_to_list((dir() + "*.*").c_str(), -1, FOLDER_LOAD_FOLDER_NAMES, 0), 0);
  // The rows further down use fixed indexes and rely on this order: 0 is the folder sub, 1 is
  // b.TXT and 2 is noext.
  listing.sort_list(FOLDER_SORT_NAME);
  char text[1024];
  // With no list of codes the entry is written in its default fields, parted by tabs. The text
  // between name and type isn't compared, which is why the checks look at the start and then
  // search for the rest.
  ASSERT_EQ(listing.translate_entry(listing.entry(0), text, nullptr, 0), 0);
  std::string folder_line = text;
  EXPECT_EQ(folder_line.substr(0, 4), "sub\t");
  EXPECT_NE(folder_line.find("\tFile Folder\t--"), std::string::npos) << folder_line;
  ASSERT_EQ(listing.translate_entry(listing.entry(1), text, nullptr, 0), 0);
  std::string file_line = text;
  EXPECT_EQ(file_line.substr(0, 6), "b.TXT\t");
  // The type is made from the extension as it is written, "TXT File", and the size 4 is the length
  // of "four".
  EXPECT_NE(file_line.find("\tTXT File\t4"), std::string::npos) << file_line;

  struct row {
    int index;
    char code;
    const char* expected;
  };
  // The composite name puts brackets round a folder and leaves a file bare. A name without an
  // extension has the plain type "File". A code that can't be translated, such as 99, yields
  // "-error-" in the buffer, so the text is always set for these rows.
  const row rows[] = {
      {0, FOLDER_FIELD_NAME_COMPOSITE, "[sub]"}, {1, FOLDER_FIELD_NAME_COMPOSITE, "b.TXT"},
      {2, FOLDER_FIELD_TYPE, "File"},           {1, FOLDER_FIELD_SIZE, "4"},
      {1, FOLDER_FIELD_STATUS, "[status]"},     {1, FOLDER_FIELD_NAME_SHORT, "-error-"},
      {1, 99, "-error-"},
  };
  for (const row& r : rows) {
    listing.translate_field(listing.entry(r.index), r.code, text);
    EXPECT_STREQ(text, r.expected) << int(r.code);
  }
  // The code list ends with a 0. Two names of five characters and a tab need 11 characters and a
  // closing null, more than the 8 allowed, so the call reports the overflow.
  const char codes[] = {FOLDER_FIELD_NAME, FOLDER_FIELD_NAME, 0};
  EXPECT_EQ(listing.translate_entry(listing.entry(1), text, codes, 8), ERROR_OVERFLOW);
}

TEST_F(FolderList, CountsAndFinding) {
  folder listing;
  for (const char* name : {".", "..", "x", "Alpha.txt", "dir/beta.TXT"}) ASSERT_EQ(listing.add_entry(name), 0);
  // add_entry is given a name only, so the folder bit 0x10 is set by hand on ".", ".." and "x".
  // Only "x" counts as a folder afterwards; the two dot entries are in neither count.
  for (int i = 0; i < 3; ++i) listing.entry(i)->attributes = 0x10;
  EXPECT_EQ(listing.get_folder_count(), 1);
  EXPECT_EQ(listing.get_file_count(), 2);
  EXPECT_EQ(listing.is_folder(2), 1);
  EXPECT_EQ(listing.is_folder(5), 0);

  // The second argument is the index to start from. Alpha.txt is entry 3, so a search from 4
  // misses it and doesn't wrap round to the start.
  EXPECT_EQ(listing.find_entry("alpha.TXT", 0), 3);
  EXPECT_EQ(listing.find_entry_exact("alpha.TXT", 0), ERROR_EOD);
  EXPECT_EQ(listing.find_entry("Alpha.txt", 4), ERROR_EOD);
  // Folder parts are dropped on both sides before comparing: "other/BETA.txt" finds "dir/beta.TXT"
  // by the last part alone. The exact form also wants the same case and fails.
  EXPECT_EQ(listing.find_filename("other/BETA.txt", 0), 4);
  EXPECT_EQ(listing.find_filename_exact("other/BETA.txt", 0), ERROR_EOD);
  EXPECT_EQ(listing.search_list_no_path("b*.TXT", 0xFFFFFFFFu), 4);
  EXPECT_EQ(listing.search_list_no_path("b*.TXT", 2), ERROR_EOD);  // no entry of item type 2

  folder sorted;
  // The names are added in the order the sorted search expects, with case ignored; nothing sorts
  // them here. "date" would belong after the last entry, so it also tries the end of the list.
  for (const char* name : {"apple", "Banana", "cherry"}) sorted.add_entry(name);
  EXPECT_EQ(sorted.find_entry_sorted("BANANA"), 1);
  EXPECT_EQ(sorted.find_entry_sorted("date"), ERROR_EOD);

  xStringPool pool("test");
  listing.load_flags = 0;
  ASSERT_EQ(listing.write_list_text(&pool, nullptr, 0xFFFFFFFFu), 0);
  // Each name is closed by a carriage return, the last one included. The dot folders are left out,
  // and with load_flags at 0 the folder x is written without brackets.
  EXPECT_STREQ(pool.get_string_pointer(0), "x\rAlpha.txt\rdir/beta.TXT\r");

  EXPECT_EQ(listing.reset_list(), 0);
  EXPECT_EQ(listing.count(), 0);
  EXPECT_STREQ(listing.base_path, "");
}

TEST_F(FolderList, DroppedNamesAndCommonPath) {
  make_file("drop/one.txt");
  make_file("drop/inner/two.txt");
  make_file("three.txt");
  std::u16string list;
  for (std::string name : {dir() + "drop", dir() + "three.txt"}) {
    // Widening one char at a time gives valid UTF-16 only for ASCII, so the temporary folder's
    // path must be plain ASCII for this test.
    list += std::u16string(name.begin(), name.end());
    list += u'\0';
  }
  // Each name has its own null, and this extra one, an empty name, marks the end of the list.
  list += u'\0';
  folder listing;
  EXPECT_EQ(listing.append_dropped_files(list.c_str(), 3), 0);
  EXPECT_STREQ(listing.base_path, dir().c_str());
  // A dropped folder is listed itself and searched to its depth, but the folder inside it,
  // drop/inner, gets no entry of its own; only its file does. The base is the folder that holds
  // both dropped names.
  EXPECT_EQ(name_set(listing), (std::set<std::string>{"drop/one.txt", "drop/inner/two.txt", "drop",
                                                      "three.txt"}));
  EXPECT_EQ(listing.append_dropped_files(nullptr, 0), ERROR_EOD);

  folder qualified;
  qualified.add_entry((dir() + "a/x.txt").c_str());
  qualified.add_entry((dir() + "a/y/z.txt").c_str());
  char out[8] = "junk";
  // The deepest folder shared by both full names moves into base_path and is cut from the entries,
  // leaving "x.txt" and "y/z.txt". The caller's buffer is emptied, not filled with that folder.
  EXPECT_EQ(qualified.normalize_path(out), 0);
  EXPECT_STREQ(out, "");
  EXPECT_STREQ(qualified.base_path, dir("a").c_str());
  EXPECT_EQ(names_of(qualified), (std::vector<std::string>{"x.txt", "y/z.txt"}));
  EXPECT_EQ(qualified.normalize_path(nullptr), ERROR_EOD);  // the base path is set now

  folder mixed;
  mixed.add_entry((dir() + "a/x.txt").c_str());
  mixed.add_entry("/elsewhere/y.txt");
  // The two paths share nothing below the root, so there is no common folder to take, and the base
  // path stays empty after the failure.
  EXPECT_EQ(mixed.normalize_path(nullptr), ERROR_RANGE);
  EXPECT_STREQ(mixed.base_path, "");
}

}  // namespace

namespace {

// The sender is a plain function without room for a context pointer, so what it records and what
// it answers live in these two variables. A test has to set both before it loads a control.
std::vector<std::string> control_names;
LRESULT control_answer = 0;

// The LPARAM is the address of the name; it is copied into the record during the call, so nothing
// depends on how long the caller keeps it.
LRESULT record_control(HWND, int control_id, uint32_t message, WPARAM, LPARAM lparam) {
  control_names.push_back(std::to_string(control_id) + ":" + std::to_string(message) + ":" +
                          reinterpret_cast<const char*>(lparam));
  return control_answer;
}

TEST(FolderControls, NamesIntoComboAndListBoxes) {
  folder listing;
  for (const char* name : {"a.txt", ".hidden", "b.txt"}) listing.add_entry(name);
  listing.entry(2)->item_type = 4;
  platform::set_dialog_item_sender(record_control);
  control_names.clear();
  control_answer = 0;
  EXPECT_EQ(listing.cb_load_list(nullptr, 201, 0xFFFFFFFFu), 0);
  EXPECT_EQ(listing.lb_load_list(nullptr, 202, 4), 0);
  // The hidden name is sent to neither box, and the list box receives only the entry of type 4.
  // Combo and list box use different message numbers, which the records keep apart.
  EXPECT_EQ(control_names, (std::vector<std::string>{"201:323:a.txt", "201:323:b.txt", "202:384:b.txt"}));
  {
    // The counter lives in its own block so that the boxes of this failure aren't mixed with those
    // of the headless case below. The load itself still returns 0 although the control has no
    // space.
    box_counter boxes;
    control_answer = CB_ERRSPACE;
    EXPECT_EQ(listing.lb_load_list(nullptr, 202, 0xFFFFFFFFu), 0);
    EXPECT_EQ(boxes.count(), 1u);  // one report, not one per name
  }
  platform::set_dialog_item_sender(nullptr);
  box_counter boxes;
  EXPECT_EQ(listing.cb_load_list(nullptr, 201, 0xFFFFFFFFu), 0);  // headless: the control fails
  EXPECT_EQ(boxes.count(), 1u);
}

}  // namespace

namespace {

// With flags 0 both names are shown. With FOLDER_QUERY_ERROR_FILES only entries with a status
// remain, so a.txt, whose status was never set, drops out and b.txt is followed by a comma and
// further text.
TEST(FolderControls, QueryShowsSelectedOrFailedEntries) {
  folder listing;
  for (const char* name : {"a.txt", "b.txt"}) listing.add_entry(name);
  listing.entry(1)->status = ERROR_FILE | ERROR_CT_WINDOWS | 2;
  box_counter boxes;
  int answer = listing.query_list(0, 0xFFFFFFFFu);
  // Which of the two answers comes back isn't fixed here; the test only needs the box to have been
  // answered.
  EXPECT_TRUE(answer == 1 || answer == 2);
  EXPECT_NE(platform::ui_last_box_text().find("a.txt\rb.txt"), std::string::npos);
  listing.query_list(FOLDER_QUERY_ERROR_FILES, 0xFFFFFFFFu);
  const std::string& shown = platform::ui_last_box_text();
  EXPECT_EQ(shown.find("a.txt"), std::string::npos);
  EXPECT_NE(shown.find("b.txt, "), std::string::npos);
  EXPECT_EQ(boxes.count(), 2u);
}

}  // namespace
