// The FTP client against a local pyftpdlib server: log-ins, folders,
// listings (Unix and DOS style), transfers, list uploads, and servers that
// refuse, babble or say nothing.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Support/strings/date.h"
#include "FrameWork/Support/files/ftp.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/tests/ftp_test_server.h"
#include "Platform/ftp_transport.h"
#include "FrameWork/Support/core/tests/test_files.h"

namespace fs = std::filesystem;

using test_files::read_file;
using test_files::write_file_with_folders;

namespace {

// A FILETIME counts steps of 100 nanoseconds, so 20000000 steps past the epoch give 2 seconds. The
// arithmetic is unsigned, and a time before 1970 would give a huge number instead of a negative
// one.
int64_t unix_seconds(FILETIME time) {
  return static_cast<int64_t>((date::file_time_to_qword(time) - date::unix_epoch_ticks) / 10000000ull);
}

// Servers may list in any order, so the names are sorted before comparing. Unlike a set, the
// vector keeps doubles, so a name listed twice makes a test fail.
std::vector<std::string> names_of(ftp& client) {
  std::vector<std::string> out;
  for (int i = 0; i < client.count(); ++i) out.push_back(client.entry(i)->name);
  std::sort(out.begin(), out.end());
  return out;
}

// One server runs for the whole suite, while each test gets an emptied remote folder and a new
// client that is already logged in. Tests may therefore reuse remote names freely, but they share
// the server's scratch folder, which is not emptied between them.
class FtpClient : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server = std::make_unique<local_ftp_server>("unix"); }
  static void TearDownTestSuite() { server.reset(); }
  // A failed ASSERT here keeps the test body from running, so the tests can take the connection
  // for granted. The timeout is set each time because it isn't tied to one client and other tests
  // change it.
  void SetUp() override {
    ASSERT_TRUE(server->ready());
    platform::ftp_session_set_timeout(5000);
    fs::remove_all(root());
    fs::create_directories(root());
    ASSERT_EQ(client.connect("127.0.0.1", "user", "secret", server->port, 1), 0);
  }
  fs::path root() const { return server->root(); }
  fs::path local(const std::string& name) const { return fs::path(server->scratch()) / name; }

  static std::unique_ptr<local_ftp_server> server;
  ftp client;
};
std::unique_ptr<local_ftp_server> FtpClient::server;

TEST(FtpListing, ReadsUnixAndDosLines) {
  // 2026-12-17 02:00 UTC: "Dec 17 02:32" is today, "Dec 20 ..." would be next year so it is last year's.
  const int64_t now = 1797559200;
  // Unix lines carry either a time or a year. "Mar 03  2019" has no time, so hour and minute are
  // 0; a line with a time takes its year from `now`, and Dec 20, which lies ahead of it, becomes
  // 2025. The line for big.bin has one owner column less, and its size must still be found.
  struct {
    const char* line;
    bool found;
    // A link gives only its own name, cut before the arrow, and is listed as a file. Spaces inside
    // a name are kept.
    const char* name;
    // 0x10 marks a folder and 0x80 a normal file; the line without write permission adds the
    // read-only bit and gives 0x81.
    uint32_t attributes;
    uint64_t size;
    // DOS lines have two-digit years and a twelve-hour clock: 26 is 2026 but 98 is 1998, 02:32PM
    // is 14:32 and 12:05AM is 0:05. A month of 13 makes the whole line unreadable instead of
    // giving a wrong date.
    int year, month, day, hour, minute;
  } cases[] = {
      {"-rw-r--r--   1 owner    group        1234 Dec 17 01:32 notes.txt", true, "notes.txt", 0x80, 1234, 2026, 12, 17, 1, 32},
      {"drwxr-xr-x   2 owner    group        4096 Mar 03  2019 old stuff", true, "old stuff", 0x10, 4096, 2019, 3, 3, 0, 0},
      {"-r--r--r--   1 owner    group           7 Dec 20 10:00 future", true, "future", 0x81, 7, 2025, 12, 20, 10, 0},
      {"lrwxrwxrwx   1 owner    group          11 Jan 02 12:00 link -> target", true, "link", 0x80, 11, 2026, 1, 2, 12, 0},
      {"-rw-r--r--   1 ftp 5000000000 Jul  4 08:15 big.bin", true, "big.bin", 0x80, 5000000000ull, 2026, 7, 4, 8, 15},
      {"12-17-26  02:32PM       <DIR>          Reports", true, "Reports", 0x10, 0, 2026, 12, 17, 14, 32},
      {"01-05-98  12:05AM                 2048 a b.doc", true, "a b.doc", 0x80, 2048, 1998, 1, 5, 0, 5},
      {"total 12", false, "", 0, 0, 0, 0, 0, 0, 0},
      {"", false, "", 0, 0, 0, 0, 0, 0, 0},
      {"-rw-r--r-- 1 owner group", false, "", 0, 0, 0, 0, 0, 0, 0},
      {"13-45-26  02:32PM  12 bad-date", false, "", 0, 0, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    WIN32_FIND_DATAA data;
    // ASSERT and not EXPECT, because `data` has no initial value and must not be read if the line
    // was refused against expectation.
    ASSERT_EQ(ftp_listing::parse_line(c.line, now, &data), c.found);
    if (!c.found) continue;
    EXPECT_STREQ(data.cFileName, c.name);
    EXPECT_EQ(data.dwFileAttributes, c.attributes);
    // The size is split over two 32-bit halves. 5000000000 is 1 in the high half and 705032704 in
    // the low one, so reading the low half alone would give a wrong size.
    EXPECT_EQ((static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow, c.size);
    SYSTEMTIME st{};
    date::filetime_to_systemtime(&data.ftLastWriteTime, &st);
    EXPECT_EQ(st.wYear, c.year);
    EXPECT_EQ(st.wMonth, c.month);
    EXPECT_EQ(st.wDay, c.day);
    EXPECT_EQ(st.wHour, c.hour);
    EXPECT_EQ(st.wMinute, c.minute);
  }
  WIN32_FIND_DATAA data;
  EXPECT_FALSE(ftp_listing::parse_line(nullptr, now, &data));
  // A name of 300 characters doesn't fit into cFileName; the line is refused rather than listed
  // under a shortened name that no file has.
  std::string long_name = "-rw-r--r-- 1 o g 1 Dec 17 01:32 " + std::string(300, 'x');
  EXPECT_FALSE(ftp_listing::parse_line(long_name.c_str(), now, &data));
}

// Units go up by 1024 and fractions are cut, never rounded up: one byte less than a megabyte is
// 1,023kb, not 1mb. Numbers get thousands separators, and 1500 terabytes stay in tb.
TEST(FtpListing, SizeTexts) {
  struct {
    uint64_t size;
    const char* text;
  } cases[] = {
      {0, "0 bytes"},
      {1023, "1,023 bytes"},
      {1024, "1kb"},
      {(1ull << 20) - 1, "1,023kb"},
      {3ull << 20, "3mb"},
      {5ull << 30, "5gb"},
      {1500ull << 40, "1,500tb"},
  };
  for (const auto& c : cases) {
    char text[64];
    ftp_listing::size_text(c.size, text);
    EXPECT_STREQ(text, c.text) << c.size;
  }
}

TEST(FtpConnect, RefusedBrokenAndSilentServers) {
  platform::ftp_session_set_timeout(2000);
  ftp client;
  // A port that was free a moment ago: nobody listens there.
  int closed_port = 0;
  {
    // The inner block ends the probe server before its port is used, so that the port number is
    // valid but nobody answers on it.
    local_ftp_server probe("broken");
    ASSERT_TRUE(probe.ready());
    closed_port = probe.port;
  }
  EXPECT_EQ(client.connect("127.0.0.1", "", "", closed_port, 1), ERROR_SOFT | 12029);
  EXPECT_EQ(client.hConnection, nullptr);

  local_ftp_server broken("broken");
  ASSERT_TRUE(broken.ready());
  EXPECT_EQ(client.connect("127.0.0.1", "user", "secret", broken.port, 1), ERROR_SOFT | 12152);

  local_ftp_server silent("silent");
  ASSERT_TRUE(silent.ready());
  // This server accepts and then says nothing, so only the timeout set at the top ends the call;
  // without it the test could hang.
  EXPECT_EQ(client.connect("127.0.0.1", "user", "secret", silent.port, 1), ERROR_SOFT | 12002);

  // A null name, a host name of 138 characters and a port above 65535 are refused as parameters.
  // "bad host/name" passes that check and fails afterwards as a soft error with its own code.
  EXPECT_EQ(client.connect(nullptr, "", "", 21, 1), ERROR_PARAMETER);
  EXPECT_EQ(client.connect((std::string(130, 'h') + ".example").c_str(), "", "", 21, 1), ERROR_PARAMETER);
  EXPECT_EQ(client.connect("127.0.0.1", "", "", 70000, 1), ERROR_PARAMETER);
  EXPECT_EQ(client.connect("bad host/name", "", "", 21, 1), ERROR_SOFT | 12005);
  // Without a connection every operation fails softly instead of crashing.
  char name[260];
  uint64_t size = 0;
  EXPECT_EQ(client.get_first_filename("/*", name), ERROR_SOFT | 6);
  EXPECT_EQ(client.get_file_size("/x", &size), ERROR_SOFT | 6);
  EXPECT_EQ(client.delete_file("/x"), ERROR_SOFT | 6);
  // The timeout outlives this client, so the short one is not left behind for the tests that
  // follow.
  platform::ftp_session_set_timeout(0);
}

TEST_F(FtpClient, LogInsAndPorts) {
  ftp anonymous;
  // An empty user name and password are accepted as a log-in, and the client remembers the
  // server's name and port it used.
  EXPECT_EQ(anonymous.connect("127.0.0.1", "", "", server->port, 1), 0);
  EXPECT_STREQ(anonymous.server_name, "127.0.0.1");
  EXPECT_EQ(anonymous.port, server->port);
  write_file_with_folders(root() / "seen.txt", "x");
  uint64_t size = 0;
  EXPECT_EQ(anonymous.get_file_size("/seen.txt", &size), 0);
  EXPECT_EQ(size, 1u);

  ftp active;
  // The last argument is 0 here and 1 in the other log-ins; the variable's name tells which way
  // the data connection is made. Both ways must work against the same server.
  EXPECT_EQ(active.connect("127.0.0.1", "user", "secret", server->port, 0), 0);
  EXPECT_EQ(active.get_file_size("/seen.txt", &size), 0);

  ftp wrong;
  EXPECT_EQ(wrong.connect("127.0.0.1", "user", "wrong", server->port, 1), ERROR_SOFT | 12014);
  // Port 0 means the FTP port, 21, where nothing listens here.
  platform::ftp_session_set_timeout(2000);
  EXPECT_EQ(wrong.connect("127.0.0.1", "", "", 0, 1), ERROR_SOFT | 12029);
  // The port is replaced and stored before the connection is tried, so it reads 21 even though the
  // attempt failed.
  EXPECT_EQ(wrong.port, 21);
}

TEST_F(FtpClient, FoldersAreCheckedCreatedAndRemoved) {
  fs::create_directories(root() / "a");
  fs::create_directories(root() / "empty");
  EXPECT_EQ(client.check_for_valid_path("/empty"), 0);
  EXPECT_EQ(client.check_for_valid_path("/a/"), 0);
  EXPECT_EQ(client.check_for_valid_path("/missing"), ERROR_SOFT | 12003);

  // The folder a is already there, b and c are not: existing levels are passed over and missing
  // ones made. That also makes the repeated call below succeed, and a path written with
  // backslashes works the same way.
  EXPECT_EQ(client.create_directory_path("/a/b/c"), 0);
  EXPECT_TRUE(fs::is_directory(root() / "a/b/c"));
  EXPECT_EQ(client.create_directory_path("\\x\\y"), 0);
  EXPECT_TRUE(fs::is_directory(root() / "x/y"));
  EXPECT_EQ(client.create_directory_path("/a/b/c"), 0);

  // Unlike the path form, making a single folder that exists is an error, and a hard one
  // (ERROR_FILE), while deleting a missing folder is only soft.
  EXPECT_EQ(client.create_directory("/a"), ERROR_FILE | 12003);
  EXPECT_EQ(client.create_directory("/new"), 0);
  EXPECT_TRUE(fs::is_directory(root() / "new"));
  EXPECT_EQ(client.delete_directory("/new"), 0);
  EXPECT_FALSE(fs::exists(root() / "new"));
  EXPECT_EQ(client.delete_directory("/new"), ERROR_SOFT | 12003);
  // A file in the way of a folder level is a failure, not a loop.
  write_file_with_folders(root() / "file", "x");
  EXPECT_LT(client.create_directory_path("/file/sub"), 0);
}

TEST_F(FtpClient, FilesTravelAndChange) {
  // The length is given because the text contains a null, at which a plain C string would end. The
  // 18 bytes include the literal's closing null. Both kinds of line end and the byte 0xff would be
  // damaged by a transfer in text mode.
  std::string bytes("line\r\nnext\n\0\xff end", 18);
  write_file_with_folders(local("up.bin"), bytes);
  EXPECT_EQ(client.put_file(local("up.bin").c_str(), "/up.bin"), 0);
  EXPECT_EQ(read_file(root() / "up.bin"), bytes);

  uint64_t size = 0;
  EXPECT_EQ(client.get_file_size("/up.bin", &size), 0);
  EXPECT_EQ(size, bytes.size());
  EXPECT_EQ(client.get_file_size("/none.bin", &size), ERROR_SOFT | 18);

  // The target exists beforehand, so the download has to replace its contents and not add to them.
  write_file_with_folders(local("down.bin"), "old contents");
  EXPECT_EQ(client.get_file("/up.bin", local("down.bin").c_str()), 0);
  EXPECT_EQ(read_file(local("down.bin")), bytes);
  // A failed download leaves the local file as it was.
  EXPECT_EQ(client.get_file("/none.bin", local("down.bin").c_str()), ERROR_SOFT | 12003);
  EXPECT_EQ(read_file(local("down.bin")), bytes);
  // Looks for partial downloads left next to the target. rfind with position 0 only tests the
  // beginning, so it finds names that start with ".down.bin" and passes over down.bin itself.
  for (const auto& entry : fs::directory_iterator(local("down.bin").parent_path()))
    EXPECT_EQ(entry.path().filename().string().rfind(".down.bin", 0), std::string::npos) << entry.path();

  EXPECT_EQ(client.rename_file("/up.bin", "/moved name.bin"), 0);
  EXPECT_TRUE(fs::exists(root() / "moved name.bin"));
  EXPECT_EQ(client.get_file("/moved name.bin", local("spaced.bin").c_str()), 0);
  EXPECT_EQ(client.rename_file("/up.bin", "/again.bin"), ERROR_SOFT | 12003);
  EXPECT_EQ(client.delete_file("/moved name.bin"), 0);
  EXPECT_FALSE(fs::exists(root() / "moved name.bin"));
  EXPECT_EQ(client.delete_file("/moved name.bin"), ERROR_SOFT | 12003);

  // Larger than any one buffer of the transfer, both ways.
  std::string large(3 << 20, 0);
  // The values change with the position, for example 0 at index 0 and 247 before the cast at index
  // 1, so blocks that are lost, repeated or swapped show up in the comparison.
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>((i * 7919) >> 5);
  write_file_with_folders(local("large.bin"), large);
  EXPECT_EQ(client.put_file(local("large.bin").c_str(), "/large.bin"), 0);
  EXPECT_EQ(client.get_file("/large.bin", local("large copy.bin").c_str()), 0);
  // Compared inside EXPECT_TRUE so that a mismatch doesn't print two texts of three megabytes.
  EXPECT_TRUE(read_file(local("large copy.bin")) == large);

  // The two failures come from different sides: a missing local file gives code 2, a missing
  // remote folder gives the server's 12003.
  EXPECT_EQ(client.put_file(local("absent.bin").c_str(), "/absent.bin"), ERROR_SOFT | 2);
  EXPECT_EQ(client.put_file(local("up.bin").c_str(), "/no/such/folder/up.bin"), ERROR_SOFT | 12003);
  // A line break in a name would be a second command on the control connection.
  EXPECT_EQ(client.delete_file("/x\r\nDELE /y"), ERROR_SOFT | 87);
  EXPECT_EQ(client.get_file(nullptr, "x"), ERROR_PARAMETER);
  EXPECT_EQ(client.delete_file(std::string(4096, 'a').c_str()), ERROR_PARAMETER);
}

TEST_F(FtpClient, NamesOneByOne) {
  write_file_with_folders(root() / "d/one.txt", "1");
  write_file_with_folders(root() / "d/two.txt", "22");
  write_file_with_folders(root() / "d/other.doc", "333");
  char name[260];
  std::vector<std::string> seen;
  ASSERT_EQ(client.get_first_filename("/d/*.txt", name), 0);
  // The end of the names is told by the result of get_next_filename, which also empties the
  // buffer. The order is the server's, so the names are sorted before they are compared.
  while (name[0]) {
    seen.push_back(name);
    int result = client.get_next_filename(name);
    if (result != 0) {
      EXPECT_EQ(result, ERROR_SOFT | 18);
      EXPECT_STREQ(name, "");
      break;
    }
  }
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"one.txt", "two.txt"}));
  // Reaching the end also gives up the search handle. Asking once more is harmless: the result is
  // 0 and the name is empty.
  EXPECT_EQ(client.hFind, nullptr);
  EXPECT_EQ(client.get_next_filename(name), 0);
  EXPECT_STREQ(name, "");

  // No match in an existing folder is a success with an empty name, so callers must look at the
  // name as well as the result. Only the missing folder is reported as an error.
  EXPECT_EQ(client.get_first_filename("/d/*.pdf", name), 0);
  EXPECT_STREQ(name, "");
  EXPECT_EQ(client.get_first_filename("/nowhere/*.*", name), ERROR_SOFT | 12003);
  EXPECT_STREQ(name, "");
}

TEST_F(FtpClient, RemoteFolderAsListing) {
  write_file_with_folders(root() / "site/index.html", "<html>");
  write_file_with_folders(root() / "site/css/main.css", "body{}");
  write_file_with_folders(root() / "site/img/logo.png", "png");
  fs::create_directories(root() / "site/empty");
  int64_t now = static_cast<int64_t>(std::time(nullptr));

  // Only folders, bracketed; the files between them are passed over.
  EXPECT_EQ(client.append_to_list("/site/*.*", 0x10, FOLDER_LOAD_FOLDER_TO_BRACKETS, 7), 0);
  EXPECT_EQ(names_of(client), (std::vector<std::string>{"[css]", "[empty]", "[img]"}));
  EXPECT_EQ(client.entry(0)->item_type, 7u);
  // The entries keep no search handle; the field holds the value that means none.
  EXPECT_EQ(client.entry(0)->handle, INVALID_HANDLE_VALUE);

  // Searches add to the list, so it has to be emptied or the bracketed names would appear again
  // below.
  client.reset_list();
  EXPECT_EQ(client.append_to_list("/site/*.*", -1, FOLDER_LOAD_RECURSE, 0), 0);
  // Sub-folders are joined with a backslash here although the pattern uses slashes, and the
  // folders are listed too without FOLDER_LOAD_FOLDER_NAMES being given.
  EXPECT_EQ(names_of(client), (std::vector<std::string>{"css", "css\\main.css", "empty", "img", "img\\logo.png",
                                                         "index.html"}));
  int at = client.find_filename_exact("index.html", 0);
  // A miss is a negative result, which must not reach entry() as an index.
  ASSERT_GE(at, 0);
  EXPECT_EQ(client.entry(at)->size_low, 6u);
  EXPECT_EQ(client.entry(at)->attributes & 0x10u, 0u);
  // Two minutes of slack, because a listing line gives the time in whole minutes and the upload of
  // the clock value was taken a little earlier.
  EXPECT_LE(std::llabs(unix_seconds(client.entry(at)->modified_time) - now), 120);

  client.reset_list();
  EXPECT_EQ(client.append_to_list("/site/*.css", -1, 0, 0), ERROR_SOFT | 18);
  EXPECT_EQ(client.append_to_list("/gone/*.*", -1, 0, 0), ERROR_SOFT | 12003);
}

// Keeps every text the upload shows and can cancel at a given update.
class recording_progress : public progress {
 public:
  // The arguments live only during the call, so the text is formatted at once and kept as a string
  // of its own.
  int set_message(const char* format, ...) override {
    va_list args;
    va_start(args, format);
    messages.push_back(format_text(format, args));
    va_end(args);
    return 0;
  }
  int set_submessage(const char* format, ...) override {
    va_list args;
    va_start(args, format);
    submessages.push_back(format_text(format, args));
    va_end(args);
    return 0;
  }
  // Updates are counted from 1, so a cancel_at of 2 cancels at the second one. With 0 it never
  // cancels, as the vector is no longer empty when its size is compared.
  int update(int percentage) override {
    percentages.push_back(percentage);
    return static_cast<int>(percentages.size()) == cancel_at ? ERROR_CANCEL : 0;
  }
  static std::string format_text(const char* format, va_list args) {
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    return text;
  }
  std::vector<std::string> messages, submessages;
  std::vector<int> percentages;
  int cancel_at = 0;
};

TEST_F(FtpClient, UploadsListInFolderGroups) {
  // Ten characters more than the 60 that the progress text shows of a name, so that the cut can be
  // seen.
  std::string long_name(70, 'n');
  write_file_with_folders(local("one.txt"), "1");
  write_file_with_folders(local(long_name), std::string(2000, 'z'));
  write_file_with_folders(local("three.txt"), "333");
  struct {
    std::string local_path, remote_path;
  } files[] = {
      {local("one.txt").string(), "/pub/first/one.txt"},
      {local(long_name).string(), "/pub/first/" + long_name},
      {local("missing.txt").string(), "/pub/second/missing.txt"},
      {local("three.txt").string(), "/pub/second/three.txt"},
  };
  std::vector<ftp_copy_s> list(4);
  for (int i = 0; i < 4; ++i) {
    // The structures start as zeros, so a size of 0 and an empty remote time after the upload mean
    // that nothing was filled in for that file.
    std::memset(&list[i], 0, sizeof list[i]);
    std::strcpy(list[i].local_path, files[i].local_path.c_str());
    std::strcpy(list[i].remote_path, files[i].remote_path.c_str());
    list[i].caller_tag = 100 + i;
  }
  recording_progress shown;
  std::unique_ptr<class log, int (*)(class log*)> messages(log::create_log_object(), log::delete_log_object);
  client.progress = &shown;
  client.log = messages.get();
  // The call returns 0 although the third file is missing locally. A failed file doesn't stop the
  // list; callers have to look at each entry's own result, where 1 means uploaded.
  EXPECT_EQ(client.upload_file_list(list.data(), 4, FTP_PROGRESS_COUNT_MESSAGE | FTP_PROGRESS_NAME_SUBMESSAGE), 0);

  EXPECT_EQ(read_file(root() / "pub/second/three.txt"), "333");
  EXPECT_EQ(read_file(root() / "pub/first" / long_name).size(), 2000u);
  int results[] = {1, 1, ERROR_SOFT | 2, 1};
  uint64_t sizes[] = {1, 2000, 0, 3};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(list[i].result, results[i]);
    EXPECT_EQ(list[i].size, sizes[i]);
    EXPECT_EQ(list[i].caller_tag, 100u + i);
    EXPECT_EQ(date::file_time_to_qword(list[i].remote_time) != 0, results[i] == 1);
  }
  EXPECT_EQ(shown.messages, (std::vector<std::string>{"File: 1 of 4", "File: 2 of 4", "File: 3 of 4", "File: 4 of 4"}));
  EXPECT_EQ(shown.submessages[1], "Name: " + long_name.substr(0, 60) + "... (1kb)");
  EXPECT_EQ(shown.submessages[0], "Name: one.txt (1 bytes)");
  // The figures fit the bytes sent before each file, out of 2004 in all: 0, 1, 2001 and 2001. The
  // first two are below one percent and are shown as 1, the others are 99.85 percent, cut to 99.
  // The missing file moves nothing.
  EXPECT_EQ(shown.percentages, (std::vector<int>{1, 1, 99, 99}));
  // There is one message per file in list order, so index 2 below is the missing file; ASSERT
  // protects those reads by index.
  ASSERT_EQ(messages->get_message_count(0), 4);
  EXPECT_EQ(messages->get_message_count(LOG_ERROR), 1);
  char text[512];
  messages->get_message(0, text, sizeof text);
  EXPECT_STREQ(text, "Uploaded one.txt");
  messages->get_message(2, text, sizeof text);
  EXPECT_STREQ(text, "Error 80000002 uploading missing.txt");

  // A name without a folder goes to the log-in folder.
  ftp_copy_s top{};
  std::strcpy(top.local_path, local("three.txt").c_str());
  std::strcpy(top.remote_path, "top.txt");
  // Without a progress object the upload must still run to its end.
  client.progress = nullptr;
  EXPECT_EQ(client.upload_file_list(&top, 1, 0), 0);
  EXPECT_EQ(top.result, 1);
  EXPECT_EQ(top.size, 3u);
  EXPECT_EQ(read_file(root() / "top.txt"), "333");
  client.progress = &shown;

  // A cancel at the second file stops the upload before sending it.
  fs::remove_all(root() / "pub");
  // Cancelling is decided by the number of recorded updates, so the ones from the first upload
  // have to go before cancel_at can mean the second file.
  shown.percentages.clear();
  shown.cancel_at = 2;
  EXPECT_EQ(client.upload_file_list(list.data(), 4, 0), ERROR_CANCEL);
  EXPECT_TRUE(fs::exists(root() / "pub/first/one.txt"));
  EXPECT_FALSE(fs::exists(root() / "pub/first" / long_name));
}

TEST(FtpDosListing, ListsWindowsStyleFolders) {
  local_ftp_server server("dos");
  ASSERT_TRUE(server.ready());
  // This test stands outside the fixture and has its own server and client, so it must set the
  // timeout itself.
  platform::ftp_session_set_timeout(5000);
  write_file_with_folders(fs::path(server.root()) / "docs/report one.txt", std::string(1500, 'r'));
  fs::create_directories(fs::path(server.root()) / "docs/Archive");
  ftp client;
  ASSERT_EQ(client.connect("127.0.0.1", "", "", server.port, 1), 0);
  EXPECT_EQ(client.append_to_list("/docs/*.*", -1, FOLDER_LOAD_FOLDER_TO_BRACKETS, 0), 0);
  // The DOS lines end up in the same form as the Unix ones: the folder in brackets, the file
  // plain, with the space in its name kept.
  EXPECT_EQ(names_of(client), (std::vector<std::string>{"[Archive]", "report one.txt"}));
  uint64_t size = 0;
  EXPECT_EQ(client.get_file_size("/docs/report one.txt", &size), 0);
  EXPECT_EQ(size, 1500u);
  int at = client.find_filename_exact("report one.txt", 0);
  ASSERT_GE(at, 0);
  EXPECT_LE(std::llabs(unix_seconds(client.entry(at)->modified_time) - static_cast<int64_t>(std::time(nullptr))), 120);
  EXPECT_EQ(client.check_for_valid_path("/docs/Archive"), 0);
}

}  // namespace
