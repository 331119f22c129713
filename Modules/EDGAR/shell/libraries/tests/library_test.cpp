// The library folder and its control file: finding the folder, creating a
// library, refusing a newer format, reading and converting the older ones,
// the password, the remembered password, one editor per folder across
// processes, and the backups of a data file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "Modules/EDGAR/shell/libraries/cik_library.h"
#include "Modules/EDGAR/shell/libraries/library_backups.h"
#include "Modules/EDGAR/shell/libraries/library_control_file.h"
#include "Modules/EDGAR/shell/libraries/tests/library_test_support.h"
#include "Platform/file_save.h"

namespace fs = std::filesystem;
using library_testing::LibraryFolder;

namespace {

// Each byte gives two lowercase digits, high half first, so 0x2f becomes "2f". A size of zero
// gives an empty string.
std::string control_hex_of(const unsigned char* bytes, int size) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (int i = 0; i < size; ++i) {
    text.push_back(digits[bytes[i] >> 4]);
    text.push_back(digits[bytes[i] & 15]);
  }
  return text;
}

// Holds no zero byte and no repeated value, so a key read from the wrong offset or cut short
// cannot compare equal.
const unsigned char control_test_key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// A control file of `version` written by the fixture writer from the
// format's table, with the password and key encoded here.
void write_fixture_control(const std::string& path, int version, const char* password) {
  // encode works in place and can lengthen its data, as the 16 key bytes growing to 32 show, so
  // both buffers have room to spare beyond the plain text.
  unsigned char pass[80] = {};
  int pass_length = static_cast<int>(std::strlen(password));
  std::memcpy(pass, password, static_cast<size_t>(pass_length));
  // An empty password is not encoded at all and goes to the writer with length zero. A failing
  // ASSERT returns from this helper only, so the calling test runs on with whatever file is there.
  if (pass_length > 0) ASSERT_EQ(pass_hash::encode(pass, &pass_length, nullptr, nullptr), 0);
  unsigned char key[32] = {};
  std::memcpy(key, control_test_key, 16);
  int key_length = 16;
  ASSERT_EQ(pass_hash::encode(key, &key_length, nullptr, nullptr), 0);
  ASSERT_EQ(key_length, 32);
  // The quotes around the password digits keep an empty password as an argument of its own;
  // without them the key would move into its place.
  const std::string command = std::string("python3 '") + CIK_LIBRARY_TEST_DIR + "/write_control_file.py' " +
                              std::to_string(version) + " '" + path + "' '" + control_hex_of(pass, pass_length) + "' " +
                              control_hex_of(key, 32);
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Reads the header from disk rather than from a library object, so it shows what a close really
// wrote. The check is an EXPECT because a fatal assertion cannot be used in a function that
// returns a value.
library_control::header_s control_stored_header(const std::string& path) {
  const std::string bytes = test_files::read_file(path);
  library_control::header_s header;
  EXPECT_EQ(library_control::decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &header), 0);
  return header;
}

// Polls every 20 ms and gives up once `seconds` have passed. The steady clock keeps the limit
// right when the system time is changed.
bool wait_for_child_file(const fs::path& path, int seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!fs::exists(path)) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace

TEST_F(LibraryFolder, AnEmptyFolderSettingIsTheApplicationDataLibraryAndIsStoredBack) {
  set_folder("");
  const std::string resolved = library::folder();
  EXPECT_EQ(fs::path(resolved).filename(), "Library");
  // Has to be read after the call to folder(), which is what fills the empty setting in.
  EXPECT_EQ(std::string(edgar_prefs::preferences().library_path), resolved);
}

// One object goes through a failed reader, a refused offer and a creation, so a failed open must
// leave it fit for the next one.
TEST_F(LibraryFolder, AMissingLibraryFailsAReaderAndIsOfferedToAnEditor) {
  cik_library lib;
  EXPECT_EQ(lib.open(0, 0), ERROR_FILE_EXTERNAL);
  ASSERT_EQ(boxes.ids, std::vector<int>{6101});
  EXPECT_FALSE(fs::exists(file("libctrl.bin")));

  boxes.answers = {mb::IDNO};
  EXPECT_EQ(lib.open(1, 0), ERROR_CANCEL);
  EXPECT_EQ(boxes.ids.back(), 6097);
  EXPECT_FALSE(fs::exists(file("libctrl.bin")));

  // The queued No has been used up, so the box runner now answers Yes and the library is created.
  ASSERT_EQ(lib.open(1, 0), 0);
  EXPECT_EQ(lib.created, 1);
  EXPECT_EQ(lib.close(), 0);
  const std::string bytes = test_files::read_file(file("libctrl.bin"));
  ASSERT_EQ(bytes.size(), 104u);
  // Byte 0 is followed by four version bytes, all 9 in a new library. The length is passed to the
  // string so that exactly four bytes are compared.
  EXPECT_EQ(std::string(bytes.data() + 1, 4), std::string("\x09\x09\x09\x09", 4));
  EXPECT_EQ(lib.has_password(), 0);
  EXPECT_TRUE(fs::exists(file("cikdata.bin")));
}

TEST_F(LibraryFolder, ASilentEditorCreatesOnlyWithThePermission) {
  cik_library lib;
  // The second argument keeps the boxes away but does not give permission to create. With nobody
  // to ask, the open ends as a cancel and no box is recorded, which the empty list further down
  // confirms.
  EXPECT_EQ(lib.open(1, 1), ERROR_CANCEL);  // the object itself is not silent
  lib.silent = 1;
  // With a silent creation the entered password becomes the password of the new library.
  std::strcpy(lib.entered_password, "secret");
  ASSERT_EQ(lib.open(1, 0), 0);
  EXPECT_EQ(lib.close(), 0);
  EXPECT_TRUE(boxes.ids.empty());
  EXPECT_EQ(lib.has_password(), 1);
  EXPECT_STREQ(control_stored_header(file("libctrl.bin")).password(), "secret");
}

TEST_F(LibraryFolder, ANewerFormatIsRefusedAndLeftUntouched) {
  // A header of the current length whose format byte is 10, one above the newest format these
  // tests load.
  std::string bytes(104, '\0');
  bytes[0] = 104;
  bytes[1] = 10;
  test_files::write_file(file("libctrl.bin"), bytes);
  for (int access : {0, 1}) {
    cik_library lib;
    EXPECT_EQ(lib.open(access, 0), ERROR_FILE_EXTERNAL);
    // Fatal, because back() on an empty vector is undefined.
    ASSERT_FALSE(boxes.ids.empty());
    EXPECT_EQ(boxes.ids.back(), 6098);
    EXPECT_NE(boxes.texts.back().find("Library was created by a newer version of the software."), std::string::npos);
    // Closing after a refused open is allowed and reports no error.
    EXPECT_EQ(lib.close(), 0);
  }
  EXPECT_EQ(test_files::read_file(file("libctrl.bin")), bytes);
}

TEST_F(LibraryFolder, ControlFilesOfEveryOlderFormatLoad) {
  for (int version = 0; version <= 9; ++version) {
    fs::remove(file("libctrl.bin"));
    // Format 0 is written without a password; the others get one of their own, such as "pw3", so
    // that a value left from an earlier round cannot match.
    const std::string password = version == 0 ? "" : "pw" + std::to_string(version);
    write_fixture_control(file("libctrl.bin"), version, password.c_str());
    cik_library lib;
    // auto_convert stands in for the answer to the conversion question, which a silent library
    // cannot ask.
    lib.silent = lib.auto_convert = 1;
    std::strcpy(lib.entered_password, password.c_str());
    ASSERT_EQ(lib.open(1, 0), 0) << version;
    EXPECT_STREQ(lib.header.password(), password.c_str()) << version;
    const int expected_library_version = version >= 6 ? version : version;
    if (version > 0) {
      EXPECT_EQ(std::memcmp(lib.header.bytes + library_control::AT_KEY, control_test_key, 16), 0) << version;
      // The version byte of the CIK data keeps the number of the file that was read: a format 3
      // header loads with 3 here, although the header itself is converted.
      EXPECT_EQ(lib.header.bytes[library_control::AT_CIK_VERSION], expected_library_version) << version;
    }
    // Formats 1 to 8 leave the header marked for rewriting at close. Format 9 is current and needs
    // no conversion, and format 0 is not marked either.
    EXPECT_EQ(lib.header_dirty, version >= 1 && version <= 8 ? 1 : 0) << version;
    EXPECT_EQ(lib.close(), 0);
    EXPECT_EQ(test_files::read_file(file("libctrl.bin")).size(), 104u) << version;
  }
}

TEST_F(LibraryFolder, AFormat5FileIsReadSilentlyAndConvertedOnlyAfterTheQuestion) {
  write_fixture_control(file("libctrl.bin"), 5, "old");
  const std::string before = test_files::read_file(file("libctrl.bin"));
  {
    cik_library reader;
    // Boxes are allowed here, so the empty list shows that a reader has no question to answer, not
    // that one was suppressed.
    ASSERT_EQ(reader.open(0, 0), 0);
    EXPECT_TRUE(boxes.ids.empty());
    EXPECT_EQ(reader.close(), 0);
  }
  EXPECT_EQ(test_files::read_file(file("libctrl.bin")), before);

  cik_library editor;
  std::strcpy(editor.entered_password, "old");
  boxes.answers = {mb::IDNO};
  EXPECT_EQ(editor.open(1, 0), ERROR_CANCEL);
  EXPECT_EQ(boxes.ids.back(), 6102);
  // Refusing the conversion must leave the old file byte for byte as it was.
  EXPECT_EQ(test_files::read_file(file("libctrl.bin")), before);

  // Entered again, because an open does not keep the password it compared. The answer queue is
  // empty by now, so the conversion question gets Yes.
  std::strcpy(editor.entered_password, "old");
  ASSERT_EQ(editor.open(1, 0), 0);
  EXPECT_EQ(editor.close(), 0);
  const std::string after = test_files::read_file(file("libctrl.bin"));
  ASSERT_EQ(after.size(), 104u);
  EXPECT_EQ(after[1], 9);
  // Only the format byte in front of these went to 9. The three version bytes after it still say
  // 5, since converting the control file does not convert the data files.
  EXPECT_EQ(std::string(after.data() + 2, 3), std::string("\x05\x05\x05", 3));
  EXPECT_STREQ(control_stored_header(file("libctrl.bin")).password(), "old");
}

TEST_F(LibraryFolder, AWrongPasswordIsRefusedAndTheHeaderIsNotRewritten) {
  // The stored and the entered password differ in the case of one letter only, so the comparison
  // has to respect case.
  write_fixture_control(file("libctrl.bin"), 9, "Secret");
  const std::string before = test_files::read_file(file("libctrl.bin"));
  cik_library lib;
  std::strcpy(lib.entered_password, "secret");
  EXPECT_EQ(lib.open(1, 0), ERROR_SOFT);
  EXPECT_EQ(boxes.ids.back(), 6100);
  EXPECT_EQ(lib.is_open, 0);
  EXPECT_EQ(test_files::read_file(file("libctrl.bin")), before);
  // The password the open compared is not kept.
  EXPECT_EQ(lib.entered_password[0], 0);
}

TEST_F(LibraryFolder, PasswordsOfSixtyCharactersAndTwoWritesOfOneHeaderDecodeAlike) {
  library_control::header_s header;
  std::memset(header.bytes, 0, sizeof header.bytes);
  const std::string sixty(60, 'p');
  header.set_password(sixty.c_str());
  header.set_key(control_test_key);
  std::string first, second;
  ASSERT_EQ(library_control::encode(header, &first), 0);
  ASSERT_EQ(library_control::encode(header, &second), 0);
  // Byte 5 holds the encoded length of the password: 60 characters are stored as 64 bytes.
  EXPECT_EQ(static_cast<unsigned char>(first[5]), 64);
  for (const std::string* stored : {&first, &second}) {
    library_control::header_s back;
    // Both texts have to give the same password and key back although their bytes differ, so
    // stored headers can be compared only after decoding.
    ASSERT_EQ(library_control::decode(reinterpret_cast<const unsigned char*>(stored->data()), stored->size(), &back), 0);
    EXPECT_EQ(back.password(), sixty);
    EXPECT_EQ(std::memcmp(back.bytes + library_control::AT_KEY, control_test_key, 16), 0);
  }
  EXPECT_NE(first, second);  // the filler is random
  // More than sixty characters are cut where the field ends.
  header.set_password(std::string(61, 'q').c_str());
  EXPECT_EQ(std::strlen(header.password()), 60u);
}

namespace {
// Shared by the whole program, so a test sets it to zero before it counts.
int prompts_shown = 0;
// Takes the place of the password dialog: it returns 0 as the dialog does on OK and asks for the
// password to be remembered.
int prompt_with_secret(char* password, int* remember) {
  ++prompts_shown;
  std::strcpy(password, "secret");
  *remember = 1;
  return 0;
}
}  // namespace

TEST_F(LibraryFolder, AWrongRememberedPasswordIsForgottenAndThePromptShown) {
  write_fixture_control(file("libctrl.bin"), 9, "secret");
  std::strcpy(library::sRememberPass, "wrong");
  prompts_shown = 0;
  cik_library lib;
  // The open tries "wrong" first, shows 6100, forgets it and calls the prompt once. The prompt's
  // "secret" then opens the library and is remembered in its place.
  ASSERT_EQ(lib.open_for_editing(prompt_with_secret), 0);
  EXPECT_EQ(prompts_shown, 1);
  EXPECT_EQ(boxes.ids, std::vector<int>{6100});
  EXPECT_STREQ(library::sRememberPass, "secret");
  EXPECT_EQ(lib.close(), 0);
  // The remembered one now opens without a prompt.
  ASSERT_EQ(lib.open_for_editing(prompt_with_secret), 0);
  EXPECT_EQ(prompts_shown, 1);
  EXPECT_EQ(lib.close(), 0);
}

// Run by EditorLockHoldsAcrossProcesses in a second process: holds the
// library open for editing until told to let go.
TEST(LibraryChild, HoldsTheEditorLock) {
  const char* where = std::getenv("CIK_LIBRARY_CHILD");
  if (where == nullptr) GTEST_SKIP() << "run by another test";
  // This process has preferences of its own, so the folder must be handed over through the
  // environment and set again here.
  qvxedgar_pref_s& prefs = edgar_prefs::preferences();
  std::strncpy(prefs.library_path, where, sizeof prefs.library_path - 1);
  cik_library lib;
  lib.silent = 1;
  ASSERT_EQ(lib.open(1, 1), 0);
  // Written only once the open has succeeded, so the file means that the lock is held. If the open
  // fails, the parent waits in vain and its own check fails.
  test_files::write_file(fs::path(where) / "child.ready", "1");
  // The result is not looked at: after 60 seconds the child lets go by itself and cannot hang for
  // good.
  wait_for_child_file(fs::path(where) / "child.release", 60);
  lib.close();
  // Follows the close, so the parent cannot try its open while the lock is still held.
  test_files::write_file(fs::path(where) / "child.done", "1");
}

TEST_F(LibraryFolder, EditorLockHoldsAcrossProcesses) {
  {
    cik_library lib;
    // Creates the library and closes it again, so that the child finds one to open and this
    // process holds no lock.
    lib.silent = 1;
    ASSERT_EQ(lib.open(1, 0), 0);
    ASSERT_EQ(lib.close(), 0);
  }
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  // On Linux the link of a running program whose file was replaced ends in " (deleted)" and names
  // no existing file, so there is nothing to start as the child.
  if (!fs::exists(self)) GTEST_SKIP() << "the test program was rebuilt while it ran: " << self;
  // The ampersand lets system() return while the child still runs. Its zero result says only that
  // the shell started; whether the child got its lock is learned from child.ready.
  const std::string command = "CIK_LIBRARY_CHILD='" + folder.string() + "' '" + self +
                              "' --gtest_filter=LibraryChild.HoldsTheEditorLock >/dev/null 2>&1 &";
  ASSERT_EQ(std::system(command.c_str()), 0);
  ASSERT_TRUE(wait_for_child_file(folder / "child.ready", 60));

  cik_library second;
  EXPECT_EQ(second.open(1, 0), ERROR_FILE_EXTERNAL);
  EXPECT_EQ(boxes.ids, std::vector<int>{6099});
  EXPECT_EQ(second.locked, 1);
  EXPECT_EQ(second.is_open, 0);

  // A reader takes no editor lock and is not held up by one, so it opens while the child is still
  // editing.
  cik_library reader;
  EXPECT_EQ(reader.open(0, 0), 0);
  EXPECT_EQ(reader.close(), 0);
  EXPECT_EQ(reader.locked, 0);

  test_files::write_file(folder / "child.release", "1");
  ASSERT_TRUE(wait_for_child_file(folder / "child.done", 60));
  // The object that was refused before is used again, so `locked` from the first try must not
  // block it.
  EXPECT_EQ(second.open(1, 0), 0);
  EXPECT_EQ(second.close(), 0);
}

TEST_F(LibraryFolder, SixSavesKeepExactlyFiveBackups) {
  cik_library lib;
  lib.silent = 1;
  std::string before_last;
  for (int save = 1; save <= 6; ++save) {
    ASSERT_EQ(lib.open(1, 0), 0);
    cik_entry_s entry = cik_entry_s::blank();
    // Ten digits in all: nine zeros and the number of the save.
    entry.cik = lib.strings.add("000000000" + std::to_string(save));
    entry.name = lib.strings.add("Entity " + std::to_string(save));
    lib.entries.push_back(entry);
    lib.modified = 1;
    // Taken before the sixth close, while the file still holds five entities. The close moves
    // exactly this content into the newest backup, number 00.
    if (save == 6) before_last = test_files::read_file(file("cikdata.bin"));
    ASSERT_EQ(lib.close(), 0);
  }
  std::vector<std::string> backups;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".bak") backups.push_back(entry.path().filename().string());
  // A directory is listed in no particular order, so the names are sorted before they are
  // compared.
  std::sort(backups.begin(), backups.end());
  EXPECT_EQ(backups, (std::vector<std::string>{"cikdata bin (00).bak", "cikdata bin (01).bak", "cikdata bin (02).bak",
                                               "cikdata bin (03).bak", "cikdata bin (04).bak"}));
  EXPECT_EQ(test_files::read_file(file("cikdata bin (00).bak")), before_last);
  EXPECT_EQ(library_backups::backup_name("/x/cikdata.bin", 3), "/x/cikdata bin (03).bak");
}

TEST_F(LibraryFolder, AFailedSaveLeavesTheLibraryAsItWas) {
  // The first write of a save is the backup, the second the new data.
  const struct {
    int failing_write;
    int answer;  // to 6104, the backup failure
    int result;
    std::vector<int> boxes;
  } cases[] = {
      {1, mb::IDCANCEL, 0, {6104}},
      {2, mb::IDOK, ERROR_FATAL, {6096}},
  };
  for (const auto& c : cases) {
    // Each case starts from an empty folder, so backups and data of the case before cannot play a
    // part.
    fs::remove_all(folder);
    fs::create_directories(folder);
    cik_library lib;
    lib.silent = 1;
    ASSERT_EQ(lib.open(1, 0), 0);
    cik_entry_s entry = cik_entry_s::blank();
    entry.cik = lib.strings.add("0000000001");
    entry.name = lib.strings.add("Kept");
    lib.entries.push_back(entry);
    lib.modified = 1;
    ASSERT_EQ(lib.close(), 0);
    const std::string saved = test_files::read_file(file("cikdata.bin"));
    const std::string control = test_files::read_file(file("libctrl.bin"));

    ASSERT_EQ(lib.open(1, 0), 0);
    lib.entries[0].name = lib.strings.add("Lost");
    lib.modified = 1;
    // The library was silent for the setup; the boxes of the failing save must be shown and
    // answered.
    lib.silent = 0;
    boxes.ids.clear();
    boxes.answers = {c.answer};
    // Set just before the close, so writes are counted from there. With 1 the backup fails, 6104
    // is cancelled and the close returns 0 with nothing saved; with 2 the backup succeeds and the
    // new data fails with 6096.
    platform::set_save_write_fault(c.failing_write);
    const int code = lib.close();
    // Taken back before anything is checked, so that the later saves of this test write normally.
    platform::set_save_write_fault(0);
    EXPECT_EQ(code, c.result) << c.failing_write;
    EXPECT_EQ(boxes.ids, c.boxes) << c.failing_write;
    EXPECT_EQ(test_files::read_file(file("cikdata.bin")), saved) << c.failing_write;
    // Even a failed save ends the session and gives up the lock, which the last open of this round
    // depends on.
    EXPECT_EQ(lib.is_open, 0);

    // A fresh object reads from disk, so the name cannot come from the memory of the editor, where
    // it is "Lost".
    cik_library reader;
    ASSERT_EQ(reader.open(0, 1), 0);
    ASSERT_EQ(reader.entries.size(), 1u);
    EXPECT_STREQ(reader.strings.get(reader.entries[0].name), "Kept");
    // The next editor is not refused.
    cik_library next;
    next.silent = 1;
    EXPECT_EQ(next.open(1, 0), 0);
    EXPECT_EQ(next.close(), 0);
  }
}

TEST_F(LibraryFolder, TheUnsavedChangesQuestionAndTheChangedFileTest) {
  cik_library lib;
  lib.silent = 1;
  ASSERT_EQ(lib.open(1, 0), 0);  // a new library's header is still to be written
  EXPECT_EQ(lib.header_dirty, 1);
  ASSERT_EQ(lib.close(), 0);
  ASSERT_EQ(lib.open(1, 0), 0);
  EXPECT_EQ(lib.check_close(nullptr), 0);  // nothing changed: no question
  EXPECT_TRUE(boxes.ids.empty());
  lib.modified = 1;
  const struct {
    int answer;
    int result;
  } cases[] = {{mb::IDNO, 0}, {mb::IDCANCEL, ERROR_CANCEL}, {mb::IDYES, ERROR_CANCEL}};
  for (const auto& c : cases) {
    boxes.answers = {c.answer};
    EXPECT_EQ(lib.check_close(nullptr), c.result) << c.answer;
    EXPECT_EQ(boxes.ids.back(), 6103);
  }
  EXPECT_EQ(lib.close(), 0);

  // Asked of a closed library: its own save counts as known, while the save of `other` below does
  // not.
  EXPECT_EQ(lib.is_dirty(), 0);
  // Another editor's save changes the file.
  cik_library other;
  other.silent = 1;
  ASSERT_EQ(other.open(1, 0), 0);
  other.modified = 1;
  // Keeps the two saves apart in time, so that the second does not carry the same file time as the
  // first.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(other.close(), 0);
  EXPECT_EQ(lib.is_dirty(), 1);
}
