// The stored upload settings: the ini file named after the CRC-32 of the
// document's name (checked with zlib), the record coded and written as
// hex, the password kept apart by the per-user protection, old records
// that still hold one, records too long to store and hostile values.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/rle.h"
#include "FrameWork/Support/strings/xstring_hex.h"
#include "FrameWork/Tools/script_tools/script_tools.h"
#include "FrameWork/Tools/script_tools/upload_control.h"
#include "Platform/user_interface.h"
#include "Platform/user_protection.h"

namespace {

// Serves as the document's name, the section name in the ini file and the input of the checksum
// that names that file. The file itself is never opened by the tests, and the blank shows that
// such names work.
const char UPLOAD_DOCUMENT[] = "/home/someone/scripts/publish test.ls";

// Answers every message box at once, so a refused save cannot stop the run.
int upload_quiet_box(mb::mb_control_s*) { return mb::IDOK; }

// Points the settings folder and the key file into a folder of the test's own, so real settings
// are neither read nor changed. Both are put back before that folder is removed.
class UploadSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui_set_quiet(true);
    mb::set_dialog_runner(upload_quiet_box);
    folder = std::filesystem::path(::testing::TempDir()) / ("upload_settings_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // Copied as an array and restored byte for byte, because the record it belongs to is shared by
    // the process.
    std::memcpy(saved_uad, support::app()->uad_path, sizeof saved_uad);
    std::snprintf(support::app()->uad_path, sizeof support::app()->uad_path, "%s/", folder.c_str());
    saved_key = platform::protection_key_file();
    platform::set_protection_key_file((folder / "test.key").string());
    // Starts with cleared fields, which the length test counts on, since long runs of zeros pack
    // to very little.
    record = std::make_unique<upload_control_s>();
  }
  void TearDown() override {
    std::memcpy(support::app()->uad_path, saved_uad, sizeof saved_uad);
    platform::set_protection_key_file(saved_key);
    mb::set_dialog_runner(nullptr);
    std::filesystem::remove_all(folder);
  }
  // Works out the expected path with zlib, apart from the code under test, so an error in that
  // code's own checksum shows as a missing file. The name is eight upper-case digits padded with
  // zeros plus ".ini", 12 characters, which fits the buffer of 16.
  std::string ini_path() {
    char name[16];
    std::snprintf(name, sizeof name, "%08lX.ini",
                  crc32(0L, reinterpret_cast<const Bytef*>(UPLOAD_DOCUMENT), std::strlen(UPLOAD_DOCUMENT)));
    return (folder / "Quorvane" / name).string();
  }
  static std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Fills the fields a user would set and leaves `size` alone. Tests that pack a record by hand
  // have to stamp it themselves.
  void fill(upload_control_s* r) {
    r->method = 0;
    std::snprintf(r->target_path, sizeof r->target_path, "/www/scripts");
    std::snprintf(r->target_name, sizeof r->target_name, "publish.ls");
    r->test_action = 4;
    std::snprintf(r->test_url, sizeof r->test_url, "http://127.0.0.1/publish.ls");
    std::snprintf(r->history[0], sizeof r->history[0], "http://127.0.0.1/publish.ls");
    r->load_delay = 250;
    std::snprintf(r->server_url, sizeof r->server_url, "ftp://127.0.0.1");
    std::snprintf(r->user_id, sizeof r->user_id, "tester");
    std::snprintf(r->password, sizeof r->password, "s3cret-Pa55");
    r->port = 2121;
  }
  // Writes a value under the record's key as an old or hostile store would.
  void write_value(const std::string& value) {
    // Goes straight to the ini file, past save_settings, so any text can be planted where
    // load_settings will look. Hash name and section both have to come from the document's name,
    // or the value would not be found.
    ini settings;
    ASSERT_EQ(settings.set_hash_name(UPLOAD_DOCUMENT), 0);
    ASSERT_EQ(settings.set_section(UPLOAD_DOCUMENT), 0);
    ASSERT_EQ(settings.write("Script Upload Data", value.c_str()), 0);
  }
  // Packs a record as it is stored: run-length coded with 0xEE as the marker, then two hexadecimal
  // digits for each byte. The password is packed along with the rest, as in an old record.
  static std::string packed_hex(const upload_control_s& r) {
    std::vector<unsigned char> packed(UPLOAD_CONTROL_SIZE * 2);
    const int n = rle::compress_buffer(reinterpret_cast<const unsigned char*>(&r), UPLOAD_CONTROL_SIZE, packed.data(),
                                       0, 0xEE);
    // Two digits for each packed byte and one place for the ending zero, so 100 bytes need 201
    // characters.
    std::vector<char> text(static_cast<size_t>(n) * 2 + 1);
    xString::hex_buffer_to_string(packed.data(), text.data(), n);
    return text.data();
  }

  std::filesystem::path folder;
  char saved_uad[sizeof(dll_control_s::uad_path)];
  std::string saved_key;
  std::unique_ptr<upload_control_s> record;
};

// Saves, looks at the files on disk, loads again and then loads with a different key. The stored
// text must not hold the password, while the loaded record must.
TEST_F(UploadSettings, RoundTripWithThePasswordKeptApart) {
  fill(record.get());
  ASSERT_EQ(script_tools::save_settings(UPLOAD_DOCUMENT, record.get()), 0);
  const std::string stored = file_text(ini_path());
  ASSERT_FALSE(stored.empty()) << ini_path();
  EXPECT_EQ(stored.find("s3cret"), std::string::npos);
  // The record is written as hex, so a search for the plain word would miss a password left inside
  // it. This is the same word in that form: 6 bytes become 12 digits.
  const std::string hex_password = [] {
    char text[64];
    xString::hex_buffer_to_string("s3cret", text, 6);
    return std::string(text);
  }();
  EXPECT_EQ(stored.find(hex_password), std::string::npos);
  EXPECT_NE(stored.find("Script Upload Data="), std::string::npos);
  EXPECT_NE(stored.find(UPLOAD_DOCUMENT), std::string::npos);  // the section
  // Read and write for the owner and nothing for group or others.
  EXPECT_EQ(std::filesystem::status(ini_path()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // No other settings file holds the password in clear.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      EXPECT_EQ(file_text(entry.path().string()).find("s3cret"), std::string::npos);
    }
  }

  auto back = std::make_unique<upload_control_s>();
  ASSERT_EQ(script_tools::load_settings(UPLOAD_DOCUMENT, back.get()), 0);
  // `size` was not set by fill, so the stamp in the loaded record comes from saving and loading.
  EXPECT_EQ(back->size, UPLOAD_CONTROL_SIZE);
  EXPECT_STREQ(back->target_path, "/www/scripts");
  EXPECT_STREQ(back->history[0], "http://127.0.0.1/publish.ls");
  EXPECT_EQ(back->load_delay, 250u);
  EXPECT_EQ(back->port, 2121u);
  EXPECT_STREQ(back->password, "s3cret-Pa55");

  // Another user's key does not open it: the password stays empty.
  platform::set_protection_key_file((folder / "other.key").string());
  ASSERT_EQ(script_tools::load_settings(UPLOAD_DOCUMENT, back.get()), 0);
  EXPECT_STREQ(back->password, "");
  EXPECT_STREQ(back->user_id, "tester");
}

// The value is planted with the password inside. Loading has to accept it, and the next save has
// to write a record without it while the password can still be loaded.
TEST_F(UploadSettings, OldRecordWithAPasswordReadsAndMovesOnSave) {
  fill(record.get());
  // Needed because the record is packed here by hand; a wrong stamp is refused on loading.
  record->size = UPLOAD_CONTROL_SIZE;
  write_value(packed_hex(*record));
  auto back = std::make_unique<upload_control_s>();
  ASSERT_EQ(script_tools::load_settings(UPLOAD_DOCUMENT, back.get()), 0);
  EXPECT_STREQ(back->password, "s3cret-Pa55");
  ASSERT_EQ(script_tools::save_settings(UPLOAD_DOCUMENT, back.get()), 0);
  // The old text as a whole must be gone from the file, which shows that the save replaced it
  // rather than adding to it.
  EXPECT_EQ(file_text(ini_path()).find(packed_hex(*record)), std::string::npos);
  ASSERT_EQ(script_tools::load_settings(UPLOAD_DOCUMENT, back.get()), 0);
  EXPECT_STREQ(back->password, "s3cret-Pa55");
}

TEST_F(UploadSettings, RecordsTooLongAreNotStored) {
  // Text that does not repeat compresses to about its own length.
  fill(record.get());
  uint32_t seed = 12345;
  // A small number generator with a fixed start, so every run gets the same text. The result lies
  // between '!' and 'z' (33 + 89 = 122), so it never holds a zero that would end the string early.
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<char>('!' + (seed >> 16) % 90);
  };
  for (int i = 0; i < 2100; ++i) record->target_path[i] = next();
  // About 2100 bytes of text plus some 530 for the zeros is more than can be stored, so the save
  // is refused as a whole.
  EXPECT_EQ(script_tools::save_settings(UPLOAD_DOCUMENT, record.get()), ERROR_CONDITION);
  auto back = std::make_unique<upload_control_s>();
  EXPECT_NE(script_tools::load_settings(UPLOAD_DOCUMENT, back.get()), 0);  // nothing stored
  // Shorter text is stored (the zeros of the record cost about 530 bytes).
  *record = upload_control_s{};
  fill(record.get());
  for (int i = 0; i < 1300; ++i) record->target_path[i] = next();
  record->target_path[1300] = 0;
  EXPECT_EQ(script_tools::save_settings(UPLOAD_DOCUMENT, record.get()), 0);
  EXPECT_EQ(script_tools::load_settings(UPLOAD_DOCUMENT, back.get()), 0);
  EXPECT_EQ(std::strlen(back->target_path), 1300u);
}

// Damaged values are planted one after another. Loading has to return an error and leave a record
// of zeros, not one that is filled halfway.
TEST_F(UploadSettings, HostileValuesLeaveTheRecordCleared) {
  upload_control_s wrong_stamp{};
  fill(&wrong_stamp);
  wrong_stamp.size = 1234;
  // A well-formed value to build the damaged ones from, so each row differs from it in the way its
  // name tells.
  const std::string good = [&] {
    upload_control_s r{};
    fill(&r);
    r.size = UPLOAD_CONTROL_SIZE;
    return packed_hex(r);
  }();
  // The rows break different stages: turning digits into bytes, unpacking the runs, the size limit
  // of the record and the stamp. The truncated run ends in a marker with nothing after it, and the
  // long row is short as text but unpacks to more than a record holds.
  const struct {
    const char* name;
    std::string value;
  } rows[] = {
      {"odd length", good.substr(0, good.size() - 1)},
      {"not hexadecimal", "EEZZ" + good},
      {"truncated run", good.substr(0, 40) + "EE"},
      {"bad stamp", packed_hex(wrong_stamp)},
      {"expands past the record", "EEFF41EEFF41EEFF41EEFF41EEFF41EEFF41EEFF41EEFF41EEFF41EEFF41EEFF41EEFF41EEFF41EEFF"
                                  "41EEFF41EEFF41EEFF41EEFF41EEFF41EEFF41EEFF41EEFF41EEFF41EEFF41EEFF41EEFF41EEFF41EE"
                                  "FF41EEFF41EEFF41EEFF41EEFF41EEFF41EEFF41EEFF41EEFF41EEFF41EEFF41EEFF41EEFF41EEFF41"
                                  "EEFF41EEFF41EEFF41EEFF41EEFF41EEFF41EEFF41EEFF41EEFF41EEFF41EEFF41EEFF41EEFF41EEFF"
                                  "41EEFF41EEFF41EEFF41EEFF41EEFF41EEFF41EEFF41EEFF41EEFF41EEFF41EEFF41EEFF41EEFF41EE"
                                  "FF41EEFF41EEFF41EEFF41EEFF41EEFF41EEFF41EEFF41EEFF41EEFF41EEFF41EEFF41EEFF41EEFF41"},
      {"empty", ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    write_value(r.value);
    auto back = std::make_unique<upload_control_s>();
    // Fills the record with a value other than zero, so the comparison passes only if
    // load_settings itself cleared it.
    std::memset(back.get(), 0x5A, sizeof *back);
    EXPECT_NE(script_tools::load_settings(UPLOAD_DOCUMENT, back.get()), 0);
    const upload_control_s zero{};
    EXPECT_EQ(std::memcmp(back.get(), &zero, sizeof zero), 0);
  }
  // A null or an empty document name is refused before there is anything to look up.
  EXPECT_EQ(script_tools::load_settings(nullptr, record.get()), ERROR_PARAMETER);
  EXPECT_EQ(script_tools::save_settings("", record.get()), ERROR_PARAMETER);
}

}  // namespace

namespace {

// The list holds eight addresses. A known one returns 0 and moves nothing; a new one returns 1,
// goes to the front and pushes the others down, so entry 6 becomes entry 7 and the former entry 7
// is lost.
TEST(UploadRules, HistoryFrontUnlessPresentOldestDrops) {
  auto record = std::make_unique<upload_control_s>();
  for (int i = 0; i < 8; ++i) std::snprintf(record->history[i], sizeof record->history[i], "http://h/%d", i);
  EXPECT_EQ(script_tools::add_to_history(record.get(), "http://h/5"), 0);
  EXPECT_STREQ(record->history[0], "http://h/0");
  EXPECT_STREQ(record->history[5], "http://h/5");
  EXPECT_EQ(script_tools::add_to_history(record.get(), "http://h/new"), 1);
  EXPECT_STREQ(record->history[0], "http://h/new");
  EXPECT_STREQ(record->history[1], "http://h/0");
  EXPECT_STREQ(record->history[7], "http://h/6");  // 7 dropped out
  // Differs from the front entry in case alone and still counts as new.
  EXPECT_EQ(script_tools::add_to_history(record.get(), "HTTP://H/NEW"), 1);  // compared exactly
  auto empty = std::make_unique<upload_control_s>();
  EXPECT_EQ(script_tools::add_to_history(empty.get(), "a"), 1);
  EXPECT_STREQ(empty->history[0], "a");
  EXPECT_STREQ(empty->history[1], "");
}

// The low 16 bits carry the error number: 0x2EE2 is 12002. The same number can call for different
// messages while connecting and while uploading, and numbers without a message of their own get a
// general one.
TEST(UploadRules, FailureMessagesByCode) {
  const struct {
    int code;
    int connect, upload;
  } rows[] = {
      {static_cast<int>(0x85002EE2u), 4112, 4116},  // 12002
      {static_cast<int>(0x85002EE5u), 4113, 4116},  // 12005
      {static_cast<int>(0x85002EE7u), 4113, 4116},  // 12007
      {static_cast<int>(0x85002EEDu), 4114, 4116},  // 12013
      {static_cast<int>(0x85002EEFu), 4114, 4116},  // 12015
      {static_cast<int>(0x85002EE3u), 4115, 4117},  // 12003
      {static_cast<int>(0x85000005u), 4115, 4116},
      {static_cast<int>(0xC5002EE2u), 0, 0},  // severe: nothing shown
  };
  // A code whose top byte is 0xC5 instead of 0x85 gives 0 from both functions, although its low
  // bits match the first row.
  for (const auto& r : rows) {
    EXPECT_EQ(script_tools::connect_failure_message(r.code), r.connect) << std::hex << r.code;
    EXPECT_EQ(script_tools::upload_failure_message(r.code), r.upload) << std::hex << r.code;
  }
}

// Whole tenths are counted and the rest is dropped: 250 gives two steps and returns 200, while 99
// is less than one step, so nothing is shown and 0 is returned.
TEST(UploadRules, DelayCountsDownInTenths) {
  std::vector<std::string> shown;
  int slept = 0;
  EXPECT_EQ(script_tools::run_delay(250, [&](const char* t) { shown.push_back(t); }, [&](int ms) { slept += ms; }),
            200);
  EXPECT_EQ(shown, (std::vector<std::string>{"Delaying 0.2", "Delaying 0.1"}));
  EXPECT_EQ(slept, 200);
  shown.clear();
  EXPECT_EQ(script_tools::run_delay(99, [&](const char* t) { shown.push_back(t); }, nullptr), 0);
  EXPECT_TRUE(shown.empty());
  // Either callback may be empty. The result is still the full time, 200 steps of 100.
  EXPECT_EQ(script_tools::run_delay(20000, nullptr, nullptr), 20000);
}

}  // namespace
