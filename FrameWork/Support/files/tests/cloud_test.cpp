// The cloud connector against a small local servlet (cloud_test_servlet.py):
// connections, the servlet protocol, paths, listings and file operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/files/cloud.h"
#include "FrameWork/Support/strings/date.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/files/file_lock_status.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/folder_list.h"
#include "FrameWork/Support/files/http.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/tests/local_test_server.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "Platform/library.h"
#include "Platform/process.h"
#include "Platform/win_error.h"
#include "FrameWork/Support/core/tests/test_files.h"

namespace fs = std::filesystem;

using test_files::read_file;
using test_files::write_file_with_folders;

namespace {

// Starts the test servlet on a free port with its own storage folder.
class local_servlet : public local_test_server {
 public:
  // The base class supplies folder and port; the servlet is told to keep its data in that folder,
  // where files() and log() then look for it.
  local_servlet() : local_test_server("cloud", "") {
    start("python3", "cloud_test_servlet.py", {"--folder", folder.string()});
  }
  fs::path files() const { return folder / "files"; }
  fs::path log() const { return folder / "requests.log"; }
};

// Local copies are temporary files, which need the application's prefix.
void ensure_temporary_prefix() {
  // The prefix is set only when it is empty, so one chosen earlier in the process is kept.
  if (!support::app()->tmp_base[0]) std::strcpy(support::app()->tmp_base, "cld");
}

// The connection table belongs to the process and outlives a test, so each test starts and ends by
// emptying it.
void release_all() {
  ensure_temporary_prefix();
  for (int n = 0; n < file_cloud::MAX_CONNECTIONS; ++n) {
    // A connection with open files refuses to be released. Clearing the count frees the slot even
    // after a test that stopped halfway with a file open.
    if (cloud_port_s* slot = file_cloud::connection_slot(n)) slot->open_handle_count = 0;
    file_cloud::connection_release(n);
  }
}

// One servlet serves the whole suite, while the connection, the stored files and the request log
// are renewed for each test.
class CloudServlet : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { servlet = new local_servlet(); }
  static void TearDownTestSuite() {
    delete servlet;
    servlet = nullptr;
  }
  void SetUp() override {
    // A port of 0 means that the servlet did not start; the fatal check keeps the test body from
    // running.
    ASSERT_NE(servlet->port, 0);
    release_all();
    // The table was just emptied, so this connection takes slot 0, which the tests below rely on
    // when they look at connection_slot(0).
    std::string params = "CloudName: Archive; ServerDomain: 127.0.0.1; UseSecureLink: 0; PortOverride: " +
                         std::to_string(servlet->port) + "; UserID: alice; UserPW: secret; Key: K1";
    ASSERT_EQ(file_cloud::connection_add_from_parameters(params.c_str(), "Test"), 0);
    fs::remove_all(servlet->files());
    fs::create_directories(servlet->files());
    // The log goes as well, so the numbers of requests checked in a test include none from the
    // test before.
    fs::remove(servlet->log());
  }
  void TearDown() override { release_all(); }

  // The requests the servlet saw since the test began, one JSON line each.
  std::vector<std::string> requests() const {
    std::vector<std::string> lines;
    // A log that does not exist yet gives an empty list, which is how a test proves that nothing
    // was sent.
    std::ifstream in(servlet->log());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // Looks for the literal text with one blank after the colon, as in "p1": "alice". The value is
  // not escaped, so it has to be plain, and numbers without quotes are not found.
  static bool has(const std::string& line, const std::string& key, const std::string& value) {
    return line.find("\"" + key + "\": \"" + value + "\"") != std::string::npos;
  }
  // Shapes the servlet's next reply.
  static void control(const std::string& query) {
    // A separate client carries the order, so the cloud connection and its session are not
    // involved.
    http client;
    std::strcpy(client.server_name, "127.0.0.1");
    client.port = static_cast<uint16_t>(servlet->port);
    // A fatal check in this helper leaves only the helper; the calling test goes on.
    ASSERT_EQ(client.connect(), 0);
    ASSERT_EQ(client.get(("/control?" + query).c_str()), 0);
  }

  static local_servlet* servlet;
};
local_servlet* CloudServlet::servlet = nullptr;

// ---- Connections ----

TEST(CloudConnections, ParameterTextsAndTheTable) {
  release_all();
  // Three faults are told apart by the low bits: no CloudName at all, an unknown key, and a name
  // with a slash in it.
  EXPECT_EQ(file_cloud::connection_add_from_parameters("Scheme: vfc", nullptr), ERROR_SYNTAX);
  EXPECT_EQ(file_cloud::connection_add_from_parameters("CloudName: A; Color: red", nullptr), ERROR_SYNTAX | 0x1E);
  EXPECT_EQ(file_cloud::connection_add_from_parameters("CloudName: a/b", nullptr), ERROR_SYNTAX | 1);
  // A text that is refused must not leave a half-filled slot behind.
  EXPECT_EQ(file_cloud::connection_get_count(), 0);
  // The answer is the slot taken, so the eight names get 0 to 7 and the ninth finds the table
  // full.
  for (int i = 0; i < 8; ++i) {
    std::string params = "CloudName: C" + std::to_string(i) + "; Description: d; CallerWordA: 0x10";
    EXPECT_EQ(file_cloud::connection_add_from_parameters(params.c_str(), "Me"), i);
  }
  EXPECT_EQ(file_cloud::connection_add_from_parameters("CloudName: C8", nullptr), ERROR_OVERFLOW);
  // Names compare without case, so c3 meets C3. A parameter text does not replace the existing
  // connection, unlike connection_add in the next test.
  EXPECT_EQ(file_cloud::connection_add_from_parameters("CloudName: c3", nullptr), result_code(0x80000050u));

  cloud_port_s port;
  ASSERT_EQ(file_cloud::connection_get_data(2, &port), 0);
  EXPECT_STREQ(port.scheme, "vfc");
  EXPECT_EQ(port.use_secure_link, 1);  // connections default to HTTPS
  EXPECT_STREQ(port.servlet_path, "vfc_servlet.php");
  EXPECT_STREQ(port.owner, "Me");
  // The text gave the number in hexadecimal, and it is read as such: 0x10 is 16.
  EXPECT_EQ(port.caller_word_a, 0x10);

  // Only the text's DisplayName survives; the other six caller fields empty.
  EXPECT_EQ(file_cloud::connection_set_parameters(2, "DisplayName: Two"), 0);
  ASSERT_EQ(file_cloud::connection_get_data(2, &port), 0);
  EXPECT_STREQ(port.display_name, "Two");
  EXPECT_STREQ(port.description, "");
  EXPECT_STREQ(port.owner, "");
  EXPECT_EQ(port.caller_word_a, 0);

  char root[4096];
  EXPECT_EQ(file_cloud::connection_get_path(1, root), 0);
  EXPECT_STREQ(root, "vfc://C1/");
  // Slot 9 lies outside the table and gives ERROR_RANGE, whereas an empty slot inside it gives
  // ERROR_EOD, as slot 0 does further down.
  EXPECT_EQ(file_cloud::connection_get_path(9, root), ERROR_RANGE);

  // Releasing slot 0 hides the later slots from look-ups by name.
  EXPECT_EQ(file_cloud::find_server("C1", "VFC"), 1);
  file_cloud::connection_release(0);
  EXPECT_EQ(file_cloud::find_server("C1", nullptr), ERROR_EOD);
  // The count passes over the gap in slot 0: eight connections less one leave 7, although the
  // look-up by name found none of them.
  EXPECT_EQ(file_cloud::connection_get_count(), 7);
  EXPECT_EQ(file_cloud::connection_get_data(0, &port), ERROR_EOD);
  release_all();
}

TEST(CloudConnections, LoggedInConnectionIsNotReplaced) {
  release_all();
  ASSERT_EQ(file_cloud::connection_add_from_parameters("CloudName: A", nullptr), 0);
  // A session text is what marks a connection as logged in; it is put in by hand so that no server
  // is needed.
  std::strcpy(file_cloud::connection_slot(0)->session, "S9");
  cloud_port_s port;
  file_cloud::connection_set_defaults(&port);
  std::strcpy(port.cloud_name, "a");
  // "a" matches "A", and the entry is protected while it has a session. Once the session is
  // cleared, the same call succeeds and returns slot 0.
  EXPECT_EQ(file_cloud::connection_add(&port), result_code(0x80000001u));
  file_cloud::connection_slot(0)->session[0] = 0;
  EXPECT_EQ(file_cloud::connection_add(&port), 0);
  release_all();
}

// ---- Paths ----

TEST(CloudPaths, SchemesNamesAndTargets) {
  release_all();
  ASSERT_EQ(file_cloud::connection_add_from_parameters("CloudName: Archive", nullptr), 0);
  struct {
    const char* path;
    int cloud;
  } names[] = {
      {"VFC://Archive/x.htm", 1},
      {"vfc://archive/reports/a.htm", 1},
      {"C:/x", 0},
      {"https://archive/x", 0},
      {"ftp://archive/x", 0},  // a scheme no connection uses
      {"vfc://Archive", 0},    // no slash after the name
      {"vfc://Other/x", 0},
  };
  // The path is added to the message, since the line number alone would not tell which row failed.
  for (auto& c : names) EXPECT_EQ(file_cloud::is_cloud_file(c.path), c.cloud) << c.path;
  EXPECT_EQ(file::is_file_cloud("vfc://Archive/x"), 1);

  // 32 characters are the longest name allowed; with the terminator they just fill the buffers of
  // 33.
  std::string name32(32, 'n'), name33(33, 'n');
  char scheme[33], name[33];
  EXPECT_EQ(file_cloud::get_scheme(("vfc://" + name32 + "/x").c_str(), scheme, name), 38);
  EXPECT_STREQ(name, name32.c_str());
  EXPECT_EQ(file_cloud::get_scheme(("vfc://" + name33 + "/x").c_str(), scheme, name), ERROR_SOFT);

  char target[4096];
  // The start value is no valid slot, so the 0 checked below must have come from the call.
  int n = -1;
  // The root alone names no file. The low word 0x7B is 123, the Windows code for an invalid name.
  EXPECT_EQ(file_cloud::get_target_data("vfc://Archive/", target, &n), result_code(0x8540007Bu));
  // Backslashes within the path are accepted and come out as slashes, ready for the servlet.
  EXPECT_EQ(file_cloud::get_target_data("vfc://Archive/reports\\a.htm", target, &n), 0);
  EXPECT_STREQ(target, "/reports/a.htm");
  EXPECT_EQ(n, 0);
  // The slash that ends the connection name has to be a forward one. The low word 0x43 is 67, the
  // Windows code for a network name that cannot be found.
  EXPECT_EQ(file_cloud::get_target_data("vfc://Archive\\reports/a.htm", target, &n), result_code(0x85400043u));
  release_all();
}

TEST(CloudPaths, WindowsLastErrorFromCodes) {
  struct {
    uint32_t code;
    uint32_t expected;
  } cases[] = {{5, 5}, {0x88804EECu, 20204}, {0x8540007Bu, 123}, {0x85000006u, 1}, {0x88000000u, 1}};
  for (auto& c : cases) {
    // Where the low word is passed on, 0x4EEC becomes 20204 and 0x7B becomes 123. The last two
    // rows end up as the general code 1, even though 0x85000006 has a 6 in its low word.
    file_cloud::set_windows_last_error(c.code);
    EXPECT_EQ(win_error::get_last(), c.expected) << std::hex << c.code;
  }
}

TEST(CloudPaths, HandleTableOwnsTheLocalCopy) {
  // handle_new makes a temporary file, so the prefix has to be there first.
  ensure_temporary_prefix();
  int index = -1, result = -1;
  HANDLE handle = file_cloud::handle_new(&index, &result);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  EXPECT_EQ(file_cloud::is_cloud_handle(handle), 1);
  char local[4096];
  ASSERT_EQ(file_cloud::get_local_filename(handle, local), 0);
  // The local copy exists as soon as the handle does, and closing the handle removes both.
  EXPECT_TRUE(fs::exists(local));
  EXPECT_EQ(file_cloud::handle_close(handle), 0);
  EXPECT_FALSE(fs::exists(local));
  EXPECT_EQ(file_cloud::is_cloud_handle(handle), 0);
  EXPECT_EQ(file_cloud::is_cloud_handle(INVALID_HANDLE_VALUE), 0);
  // The entry is gone, so a second close reports low word 6, the Windows code for an invalid
  // handle, and closes nothing else.
  EXPECT_EQ(file_cloud::handle_close(handle), result_code(0x85000006u));
}

TEST(CloudPaths, HandleTableUnderThreads) {
  ensure_temporary_prefix();
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  // Four threads with 40 rounds each make 160 entries, with at most four alive at once, so entries
  // are taken and freed while other threads search the table.
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&failures] {
      for (int i = 0; i < 40; ++i) {
        // Both out parameters may be null when the caller needs only the handle.
        HANDLE handle = file_cloud::handle_new(nullptr, nullptr);
        if (handle == INVALID_HANDLE_VALUE || !file_cloud::is_cloud_handle(handle)) ++failures;
        if (file_cloud::handle_close(handle) != 0) ++failures;
      }
    });
  for (auto& thread : threads) thread.join();
  // The counter is read after all threads have been joined, so no round is missed.
  EXPECT_EQ(failures.load(), 0);
}

// ---- The result record ----

TEST(CloudProtocol, ResultRecords) {
  struct {
    const char* record;
    int answer;
    int result;
  } cases[] = {
      {"OK", 0, 0},
      {" ok,t", 0, 0},
      {"0", 0, ERROR_REMOTE},
      {"20204", 0, ERROR_REMOTE | 20204},
      {"-1", ERROR_SYNTAX, result_code(0x8400FFFFu)},
      {"12a", ERROR_SYNTAX, result_code(0x8400FFFFu)},
      {"99999999999", ERROR_SYNTAX, result_code(0x8400FFFFu)},
      {"", ERROR_SYNTAX, result_code(0x88800001u)},
      {"3305111557", 0, result_code(0xC5000005u)},
  };
  for (auto& c : cases) {
    cp_response_s response;
    // The return value tells whether the record could be read; response.result holds what it
    // reports. "20204" is read without trouble and still carries a failure.
    EXPECT_EQ(file_cloud::server_translate_response(c.record, &response), c.answer) << c.record;
    // A large decimal number is taken as a complete result code: 3305111557 is 0xC5000005.
    // 99999999999 does not fit 32 bits and counts as a syntax error.
    EXPECT_EQ(response.result, c.result) << c.record;
  }
  cp_response_s response;
  // In the quoted field the comma is data and a doubled quote stands for one, so the value comes
  // out as a,"b.
  ASSERT_EQ(file_cloud::server_translate_response("OK,tag,1,10,\"a,\"\"b\",data,extra-too-long", &response), 0);
  EXPECT_STREQ(response.tag, "tag");
  // The third field says that a length follows and the fourth gives it, so a length of 0 can be
  // told from none.
  EXPECT_EQ(response.has_length, 1);
  EXPECT_EQ(response.length, 10u);
  EXPECT_STREQ(response.value, "a,\"b");
  EXPECT_STREQ(response.data, "data");
  // A field that is too long is cut and does not fail the record; extra keeps 11 characters.
  EXPECT_STREQ(response.extra, "extra-too-l");
}

// ---- Against the servlet ----

TEST_F(CloudServlet, LoginAndCheckIn) {
  // The connection has no session yet, so the check-in logs in first: one call, two requests, 01
  // and then 03.
  EXPECT_EQ(file_cloud::server_check_in("vfc://Archive/x"), 0);
  // Bit 0 of status is set while the connection is logged in.
  EXPECT_EQ(file_cloud::connection_slot(0)->status & 1, 1);
  EXPECT_GT(file_cloud::connection_slot(0)->upload_bytes, 0u);
  auto lines = requests();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(has(lines[0], "request", "01") && has(lines[0], "p1", "alice") && has(lines[0], "p3", "K1"));
  // The second request must carry the session that the login has just stored in the slot.
  EXPECT_TRUE(has(lines[1], "request", "03") && has(lines[1], "session", file_cloud::connection_slot(0)->session));
  EXPECT_EQ(lines[1].find("\"p1\""), std::string::npos);  // empty parameters are not sent

  // The same servlet with a wrong password, in slot 1, so the connection of the fixture keeps its
  // session.
  ASSERT_EQ(file_cloud::connection_add_from_parameters(
                ("CloudName: Bad; ServerDomain: 127.0.0.1; UseSecureLink: 0; UserID: alice; UserPW: wrong; "
                 "PortOverride: " + std::to_string(servlet->port)).c_str(), nullptr),
            1);
  // The servlet's own number stays readable in the low bits, and the failed login leaves the
  // status bit clear.
  EXPECT_EQ(file_cloud::server_open_connection(1), ERROR_REMOTE_SERVICE | 20206);
  EXPECT_EQ(file_cloud::connection_slot(1)->status & 1, 0);
}

TEST_F(CloudServlet, ExpiredSessionLogsInOnceMore) {
  write_file_with_folders(servlet->files() / "a.txt", "hello");
  // This first question logs in, so that there is a session for the servlet to expire.
  ASSERT_EQ(file_cloud::does_file_exist("vfc://Archive/a.txt"), 1);
  control("expire=1");
  vfc_file_info_s info;
  // The refusal, the new login and the repeated question all happen inside this call; the caller
  // sees plain success.
  ASSERT_EQ(file_cloud::get_info("vfc://Archive/a.txt", &info), 0);
  EXPECT_EQ(info.size, 5u);
  // 0x80 is the Windows attribute of a normal file, and 0x10 that of a folder.
  EXPECT_EQ(info.attributes, 0x80u);
  EXPECT_STREQ(info.name, "a.txt");
  auto lines = requests();
  ASSERT_EQ(lines.size(), 5u);  // login, info, info refused, login, info
  // The part of a line up to its first comma holds the session, so comparing these parts shows
  // which requests shared one.
  std::string first = lines[1].substr(0, lines[1].find(','));
  EXPECT_EQ(lines[2].substr(0, lines[2].find(',')), first);  // the ended session, refused
  EXPECT_TRUE(has(lines[3], "request", "01"));
  EXPECT_TRUE(has(lines[4], "session", file_cloud::connection_slot(0)->session));
  // The repeat must use the new session; sending the old one again would only be refused again.
  EXPECT_NE(lines[4].substr(0, lines[4].find(',')), first);
}

TEST_F(CloudServlet, ReplyShapes) {
  write_file_with_folders(servlet->files() / "a.txt", "hello");
  // Logging in beforehand matters: each order shapes one reply, and that has to be the reply to
  // get_info, not the one to a login.
  ASSERT_EQ(file_cloud::server_check_in(0), 0);
  struct {
    const char* mode;
    int result;
  } cases[] = {
      {"noresult", result_code(0x88800001u)},
      {"late", result_code(0x88800001u)},  // the Result line lies past the first block
      {"zero", ERROR_REMOTE_SERVICE},
      {"html", 0},
      {"fail", ERROR_REMOTE_SERVICE | 32},
  };
  for (auto& c : cases) {
    control(std::string("mode=") + c.mode);
    vfc_file_info_s info;
    // A reply without a Result line within its first block counts as malformed, while a reported
    // failure keeps its number, here 32, in the low bits.
    EXPECT_EQ(file_cloud::get_info("vfc://Archive/a.txt", &info), c.result) << c.mode;
  }
  // A body longer than announced reaches the sink only up to its length.
  control("mode=long");
  xStringPool pool("test");
  cp_request_s request{};
  request.request = 13;
  // Requests at this level take the path as the servlet knows it, without scheme and connection
  // name.
  request.p1 = "/a.txt";
  request.reply_pool = &pool;
  cp_response_s response;
  EXPECT_EQ(file_cloud::server_request(&request, &response, 1), 0);
  // The announced 10 bytes are taken and the surplus is dropped, both in the count and in the
  // pool.
  EXPECT_EQ(response.received, 10u);
  ASSERT_EQ(pool.get_pool_size(), 10);
  EXPECT_EQ(std::string(pool.get_string_pointer(0), 10), "0123456789");

  // A body announced with 100 bytes that ends after 10 is a failure, and
  // the open leaves nothing behind.
  control("mode=truncate");
  int result = 0;
  HANDLE handle = file_cloud::file_open("vfc://Archive/a.txt", file::FO_READ, &result);
  EXPECT_EQ(handle, INVALID_HANDLE_VALUE);
  // 38 is the Windows code for reaching the end of a file: the body stopped 90 bytes early.
  EXPECT_EQ(result, ERROR_FILE_IO | 38);
  // A count left at 1 would keep the connection from being released later.
  EXPECT_EQ(file_cloud::connection_slot(0)->open_handle_count, 0);
}

TEST_F(CloudServlet, Listings) {
  write_file_with_folders(servlet->files() / "reports/a.htm", "aa");
  write_file_with_folders(servlet->files() / "reports/b.htm", "bbbb");
  fs::create_directories(servlet->files() / "reports/sub");
  WIN32_FIND_DATAA data;
  HANDLE find = file_cloud::find_first_file("vfc://Archive/reports/*.htm", &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  // find_first_file already delivers an entry, so the list starts with it before the loop asks for
  // more.
  std::vector<std::string> names = {data.cFileName};
  EXPECT_EQ(data.dwFileAttributes, 0x10u);
  while (file_cloud::find_next_file(find, &data)) {
    names.push_back(data.cFileName);
    if (names.back() == "b.htm") {
      EXPECT_EQ(data.nFileSizeLow, 4u);
    }
    if (names.back() == "sub") {
      EXPECT_EQ(data.dwFileAttributes, 0x10u);
    }
  }
  // 18 is the Windows code for no more files, which tells a regular end from a failure. It is read
  // before another call can replace it.
  EXPECT_EQ(win_error::get_last(), 18u);
  // Folders come along whatever the pattern is, so ".." and "sub" appear beside the names matching
  // *.htm.
  EXPECT_EQ(names, (std::vector<std::string>{"..", "a.htm", "b.htm", "sub"}));
  EXPECT_EQ(file_cloud::find_close(find), 1);
  // The first close freed the entry, so the second has nothing to close and returns 0.
  EXPECT_EQ(file_cloud::find_close(find), 0);

  find = file_cloud::find_first_file("vfc://Archive/reports/*.*", &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  // With *.* the listing starts at the first real name, without the ".." seen above.
  EXPECT_STREQ(data.cFileName, "a.htm");
  file_cloud::find_close(find);

  // Removing the only folder leaves the root empty, and a listing with no entries fails with 2,
  // file not found.
  fs::remove_all(servlet->files() / "reports");
  EXPECT_EQ(file_cloud::find_first_file("vfc://Archive/*.*", &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(win_error::get_last(), 2u);
  EXPECT_EQ(file_cloud::connection_test(0), result_code(0x80000002u));
  EXPECT_EQ(file_cloud::find_first_file("vfc://Nowhere/*.*", &data), INVALID_HANDLE_VALUE);
  // An unknown connection name gives 67, the code for a network name that cannot be found.
  EXPECT_EQ(win_error::get_last(), 67u);
}

TEST_F(CloudServlet, OpenReadAndCloseUploadsOnlyWhenWritten) {
  write_file_with_folders(servlet->files() / "doc.txt", "content");
  int result = -1;
  // The file is opened for writing but only read, to show that the mode alone causes no upload.
  HANDLE handle = file_cloud::file_open("vfc://Archive/doc.txt", file::FO_WRITE, &result);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  EXPECT_EQ(result, 0);
  char text[16] = {};
  int done = 0;
  // 15 bytes are asked for, one less than the buffer, so the text stays terminated.
  file::read(handle, text, 15, &done);
  EXPECT_EQ(done, 7);
  EXPECT_STREQ(text, "content");
  EXPECT_EQ(file_cloud::connection_slot(0)->open_handle_count, 1);
  EXPECT_EQ(file_cloud::connection_release(0), ERROR_CONTEXT | 2);  // a file is open on it
  // Closing an unchanged file still sends a close request, but with no content; the requests are
  // checked at the end.
  EXPECT_EQ(file_cloud::file_close(handle, 0), 0);
  EXPECT_EQ(file_cloud::connection_slot(0)->open_handle_count, 0);

  handle = file_cloud::file_open("vfc://Archive/doc.txt", file::FO_WRITE, &result);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  // Back to the start, so that the one byte replaces the "c" and the rest of the local copy stays.
  file::set_position(handle, 0);
  file::write(handle, "C", 1);
  file_cloud::file_write_dirty(handle);
  EXPECT_EQ(file_cloud::file_close(handle, 0), 0);
  EXPECT_EQ(read_file(servlet->files() / "doc.txt"), "Content");

  handle = file_cloud::file_open("vfc://Archive/doc.txt", file::FO_WRITE, &result);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  file::write(handle, "X", 1);
  file_cloud::file_write_dirty(handle);
  // With 1 as the second argument the change is thrown away even though the entry is marked as
  // changed.
  EXPECT_EQ(file_cloud::file_close(handle, 1), 0);  // discarded
  EXPECT_EQ(read_file(servlet->files() / "doc.txt"), "Content");

  std::vector<std::string> closes;
  for (auto& line : requests())
    if (has(line, "request", "35")) closes.push_back(line);
  // Each of the three closes reached the servlet, the discarded one as well, so the servlet learns
  // that the file is free again.
  ASSERT_EQ(closes.size(), 3u);
  EXPECT_TRUE(has(closes[0], "p2", "0") && has(closes[0], "method", "GET"));
  // Only the changed file is sent: p2 is 1, p4 carries the whole content, and the request is a
  // POST.
  EXPECT_TRUE(has(closes[1], "p2", "1") && has(closes[1], "p4", "Content") && has(closes[1], "method", "POST"));
  EXPECT_TRUE(has(closes[2], "p2", "0"));
}

TEST_F(CloudServlet, BadNamesSendNothing) {
  // A forbidden character, a dot at the end and a blank at the start; the fourth name is a single
  // element of 256 characters.
  const char* names[] = {"vfc://Archive/a?b.txt", "vfc://Archive/dot.", "vfc://Archive/ lead"};
  std::string long_name = "vfc://Archive/" + std::string(256, 'x');
  for (const char* name : {names[0], names[1], names[2], long_name.c_str()}) {
    int result = 0;
    EXPECT_EQ(file_cloud::file_create(name, 1, &result), INVALID_HANDLE_VALUE) << name;
    EXPECT_EQ(result, result_code(0x8500007Bu)) << name;
  }
  // The names are checked before the connection is used, so not even a login was sent.
  EXPECT_TRUE(requests().empty());
}

TEST_F(CloudServlet, NamesWithFormCharactersUploadIntact) {
  int result = 0;
  // The characters &, =, % and the blank have a meaning in form data. Sent as they are, "&p2=0"
  // would look like a parameter of its own and could turn the upload into a close without one.
  HANDLE handle = file_cloud::file_create("vfc://Archive/a&p2=0 b%.txt", 1, &result);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE) << std::hex << result;
  file::write(handle, "data", 4);
  file_cloud::file_write_dirty(handle);
  EXPECT_EQ(file_cloud::file_close(handle, 0), 0);
  EXPECT_EQ(read_file(servlet->files() / "a&p2=0 b%.txt"), "data");
}

TEST_F(CloudServlet, FailedUploadKeepsTheLocalCopy) {
  int result = 0;
  HANDLE handle = file_cloud::file_create("vfc://Archive/keep.txt", 1, &result);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  file::write(handle, "precious", 8);
  file_cloud::file_write_dirty(handle);
  char local[4096];
  // The name of the local copy is fetched while the entry is open, for the checks on the file
  // itself.
  ASSERT_EQ(file_cloud::get_local_filename(handle, local), 0);
  // The order comes after the create, so the reply it spoils is the one to the close.
  control("mode=fail");
  EXPECT_EQ(file_cloud::file_close(handle, 0), ERROR_REMOTE_SERVICE | 32);
  // The entry survives a failed upload together with its local copy, which holds the only complete
  // content at this point.
  EXPECT_EQ(file_cloud::is_cloud_handle(handle), 1);
  EXPECT_EQ(read_file(local), "precious");
  // A second close on the same handle tries the upload again; only the one reply was spoiled, so
  // it succeeds and the copy is then removed.
  EXPECT_EQ(file_cloud::file_close(handle, 0), 0);
  EXPECT_EQ(read_file(servlet->files() / "keep.txt"), "precious");
  EXPECT_FALSE(fs::exists(local));
}

TEST_F(CloudServlet, FoldersRenameAndDelete) {
  fs::create_directories(servlet->files() / "a");
  // Only "a" exists, so b and c are both made on the way, and meeting an existing folder is no
  // failure here.
  EXPECT_EQ(file_cloud::create_directory_path("vfc://Archive/a/b/c"), 0);
  EXPECT_TRUE(fs::is_directory(servlet->files() / "a/b/c"));
  // Creating a single folder that exists does fail, with 183, the Windows code for already exists.
  EXPECT_EQ(file_cloud::create_directory("vfc://Archive/a"), ERROR_REMOTE_SERVICE | 183);
  // A text without scheme and connection names no place in the cloud and is refused as an invalid
  // name.
  EXPECT_EQ(file_cloud::create_directory_path("nothing"), result_code(0x8500007Bu));
  EXPECT_EQ(file_cloud::delete_directory("vfc://Archive/a/b/c"), 0);
  EXPECT_FALSE(fs::exists(servlet->files() / "a/b/c"));

  write_file_with_folders(servlet->files() / "a/old.txt", "x");
  FILETIME modified{};
  // A time in whole seconds comes back exactly, which allows comparing both halves below.
  date::unix_to_filetime(1000000000, &modified);
  EXPECT_EQ(file_cloud::set_file_times("vfc://Archive/a/old.txt", nullptr, &modified), 0);
  FILETIME back{};
  EXPECT_EQ(file_cloud::get_modified_time("vfc://Archive/a/old.txt", &back), 0);
  EXPECT_EQ(back.dwLowDateTime, modified.dwLowDateTime);
  EXPECT_EQ(back.dwHighDateTime, modified.dwHighDateTime);
  EXPECT_EQ(file_cloud::rename_file("vfc://Archive/a/old.txt", "vfc://Archive/a/new.txt"), 0);
  EXPECT_TRUE(fs::exists(servlet->files() / "a/new.txt"));
  EXPECT_EQ(file_cloud::rename_file("vfc://Archive/a/new.txt", "vfc://Archive/a/bad|.txt"),
            result_code(0x8500007Bu));
  // The second connection has no server behind it; the rename must be refused before one would be
  // needed.
  ASSERT_EQ(file_cloud::connection_add_from_parameters("CloudName: Other", nullptr), 1);
  size_t before = requests().size();
  EXPECT_EQ(file_cloud::rename_file("vfc://Archive/a/new.txt", "vfc://Other/new.txt"), result_code(0x85000005u));
  // The number of requests is unchanged, so a rename across two connections was settled locally.
  EXPECT_EQ(requests().size(), before);

  EXPECT_EQ(file_cloud::delete_file("vfc://Archive/a/new.txt", INVALID_HANDLE_VALUE, 0), 0);
  EXPECT_FALSE(fs::exists(servlet->files() / "a/new.txt"));
  // With FO_NO_ERROR_REPORT the code comes back bare: the remote failure with 2, file not found.
  EXPECT_EQ(file_cloud::delete_file("vfc://Archive/a/new.txt", INVALID_HANDLE_VALUE, file::FO_NO_ERROR_REPORT),
            ERROR_REMOTE_SERVICE | 2);
  // Counts message boxes from here on, so only the next delete is measured. Without the flag it
  // shows one box and adds ERROR_WINDOWS_API to its code.
  box_counter boxes;
  EXPECT_EQ(file_cloud::delete_file("vfc://Archive/a/new.txt", INVALID_HANDLE_VALUE, 0),
            ERROR_REMOTE_SERVICE | 2 | ERROR_WINDOWS_API);
  EXPECT_EQ(boxes.count(), 1u);
}

TEST_F(CloudServlet, LockStatus) {
  write_file_with_folders(servlet->files() / "doc.txt", "x");
  file::file_status_s status;
  // Nobody has the file open, so there is no holder to describe, and the form that fills a status
  // reports that with a code of its own.
  EXPECT_EQ(file_cloud::get_file_open_status("vfc://Archive/doc.txt", &status, nullptr), result_code(0x85000050u));
  EXPECT_EQ(file_cloud::get_file_open_status("vfc://Archive/doc.txt", 0), 0);
  int result = 0;
  HANDLE handle = file_cloud::file_open("vfc://Archive/doc.txt", file::FO_READ, &result);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  // While the handle is open the same question succeeds and describes the holder: the program and
  // the user of the connection.
  EXPECT_EQ(file_cloud::get_file_open_status("vfc://Archive/doc.txt", &status, nullptr), 0);
  EXPECT_STREQ(status.app_name, "Cadrel");
  EXPECT_STREQ(status.user_short_name, "alice");
  EXPECT_STREQ(status.notes, "");
  file_cloud::file_close(handle, 0);
}

TEST_F(CloudServlet, StreamEntryIsNotTakenAsFree) {
  write_file_with_folders(servlet->files() / "other.txt", "o");
  // The stream is an ordinary FILE on the local copy, which is why fputs can write to it directly.
  FILE* stream = file_cloud::fopen("vfc://Archive/s.txt", "w");
  ASSERT_NE(stream, nullptr);
  std::fputs("streamed", stream);
  file_cloud::fwrite_dirty(stream);
  int result = 0;
  // This open needs an entry of its own while the stream's entry is in use. Taking over the
  // stream's entry would lose its upload, which is checked below.
  HANDLE other = file_cloud::file_open("vfc://Archive/other.txt", file::FO_READ, &result);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  EXPECT_EQ(file_cloud::fclose(stream, 0), 0);
  EXPECT_EQ(read_file(servlet->files() / "s.txt"), "streamed");
  EXPECT_EQ(file_cloud::file_close(other, 0), 0);
  // Appending to a cloud file through a stream is refused with a null pointer.
  EXPECT_EQ(file_cloud::fopen("vfc://Archive/s.txt", "a"), nullptr);
}

TEST_F(CloudServlet, PortalReferenceGivesALoggedInConnection) {
  std::string reference = "VFC-RD,http://127.0.0.1:" + std::to_string(servlet->port) + "/vfc_servlet.php,REF,x";
  // The reference names a servlet address and a ticket text; the connection data is fetched from
  // there during this call.
  ASSERT_EQ(file_cloud::connection_add_from_list(reference.c_str(), nullptr), 0);
  // The slot is looked up, as slot 0 belongs to the connection of the fixture.
  int n = file_cloud::find_server("Portal", nullptr);
  ASSERT_GE(n, 0);
  // The connection arrives logged in, with the session P1 already in place.
  EXPECT_EQ(file_cloud::connection_slot(n)->status, 1);
  EXPECT_STREQ(file_cloud::connection_slot(n)->session, "P1");
  write_file_with_folders(servlet->files() / "p.txt", "p");
  EXPECT_EQ(file_cloud::does_file_exist("vfc://Portal/p.txt"), 1);
  auto lines = requests();
  ASSERT_EQ(lines.size(), 2u);  // no login: the portal's session is used
  EXPECT_TRUE(has(lines[1], "session", "P1"));
}

// ---- Settings files and portal lists ----

TEST(CloudSettings, SettingsLevelsAndBrowseMode) {
  release_all();
  // The process number in the name keeps test runs at the same time out of each other's folder.
  fs::path folder = fs::temp_directory_path() / ("cadrel-cloud-ini-" + std::to_string(platform::current_process_id()));
  fs::create_directories(folder);
  write_file_with_folders(folder / "Test Cloud.ini",
            "[Cloud Options]\r\nBrowse Options=13\r\nPortal Access Code=ZQX\r\n[Cloud Connectors]\r\n--Description=first\r\nName=Archive\r\n"
            "--Domain (authority)=files.example\r\nName=Plain\r\n--Use Secure Link=0\r\n--Port Override=0x1F90\r\n");
  // The settings file is found through app_path, so the path is pointed at the test folder and put
  // back afterwards.
  char saved[sizeof support::app()->app_path];
  std::memcpy(saved, support::app()->app_path, sizeof saved);
  std::snprintf(support::app()->app_path, sizeof saved, "%s/", folder.string().c_str());
  EXPECT_EQ(file_cloud::connection_add_application("Test Cloud.ini"), 0);
  EXPECT_EQ(file_cloud::get_browse_mode(), 3);  // loaded once, from the file in force now
  std::memcpy(support::app()->app_path, saved, sizeof saved);

  cloud_port_s port;
  ASSERT_EQ(file_cloud::connection_get_data(0, &port), 0);
  EXPECT_STREQ(port.cloud_name, "Archive");
  EXPECT_STREQ(port.description, "first");  // an entry before the first name belongs to it
  EXPECT_STREQ(port.owner, "Global");
  EXPECT_EQ(port.use_secure_link, 1);  // HTTPS unless the file says otherwise
  ASSERT_EQ(file_cloud::connection_get_data(1, &port), 0);
  EXPECT_EQ(port.use_secure_link, 0);
  // Numbers in the file may be hexadecimal: 0x1F90 is 8080.
  EXPECT_EQ(port.port_override, 8080);
  EXPECT_STREQ(file_cloud::get_portal_access_code(), "ZQX");
  // The code is kept for the whole process, so the value from the test file is replaced before
  // other tests run.
  file_cloud::set_portal_access_code("CDL");

  // A later level replaces a connection of the same name in its slot; a bad
  // name stops the parse, keeping what came before.
  EXPECT_EQ(file_cloud::connection_add_from_ini_string(
                "[Cloud Connectors]\r\nName=archive\r\n--Description=user\r\nName=bad:name\r\nName=Never\r\n", "User"),
            ERROR_SYNTAX | 1);
  // "archive" replaced "Archive" in slot 0, since names compare without case, and took its
  // description from the later text.
  ASSERT_EQ(file_cloud::connection_get_data(0, &port), 0);
  EXPECT_STREQ(port.description, "user");
  // The entry after the bad name was not reached, although it is valid in itself.
  EXPECT_EQ(file_cloud::find_server("Never", nullptr), ERROR_EOD);
  fs::remove_all(folder);
  release_all();
}

TEST(CloudSettings, PortalLists) {
  release_all();
  const char* plain = "VFC-LD,Box,,0,files.example,/s.php,1,0,K,dXNlcg==,cHc=";
  EXPECT_EQ(file_cloud::connection_add_from_list(plain, nullptr), 0);
  cloud_port_s port;
  ASSERT_EQ(file_cloud::connection_get_data(0, &port), 0);
  // The description field of the list is empty, so a standard text is filled in; the null owner is
  // replaced in the same way.
  EXPECT_STREQ(port.description, "Portal/Parameter Connection");
  EXPECT_STREQ(port.owner, "Parameter");
  EXPECT_STREQ(port.user_id, "dXNlcg==");  // kept as given
  EXPECT_STREQ(port.scheme, "vfc");

  // The same list in Base64 form, and texts that are no list.
  const char* encoded = "VkZDLUxELEJveDIsZCwwLGgsL3MsMSwwLCwsCg==";  // "VFC-LD,Box2,d,0,h,/s,1,0,,,\n"
  EXPECT_EQ(file_cloud::connection_add_from_list(encoded, "Me"), 0);
  // The second list took slot 1 under its own name, so the Base64 text was decoded before its
  // fields were split.
  EXPECT_EQ(file_cloud::find_server("Box2", nullptr), 1);
  // The first field has to be a known mark, in plain form and after decoding alike; anything else
  // is no list and adds nothing.
  EXPECT_EQ(file_cloud::connection_add_from_list("VFC-XX,a", nullptr), ERROR_SOFT);
  EXPECT_EQ(file_cloud::connection_add_from_list("aGVsbG8=", nullptr), ERROR_SOFT);  // "hello"
  release_all();
}

// ---- The file layer hands cloud names, handles and streams on ----

// The values of p2 in the close requests (35) the servlet saw: "1" uploads.
std::vector<std::string> close_uploads(const std::vector<std::string>& lines) {
  std::vector<std::string> p2;
  for (auto& line : lines) {
    if (line.find("\"request\": \"35\"") == std::string::npos) continue;
    size_t at = line.find("\"p2\": \"");
    // The text searched for is 7 characters long, so the one character behind it is the value. A
    // close without p2 adds an empty text, which keeps one result per close.
    p2.push_back(at == std::string::npos ? "" : line.substr(at + 7, 1));
  }
  return p2;
}

TEST_F(CloudServlet, FileLayerOpensWritesAndClosesCloudNames) {
  write_file_with_folders(servlet->files() / "doc.txt", "content");
  int result = -1;
  // The general open recognises the cloud name itself, so callers need no separate path for cloud
  // files.
  HANDLE handle = file::open("vfc://Archive/doc.txt", file::FO_READ, &result);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE) << std::hex << result;
  EXPECT_EQ(result, 0);
  EXPECT_EQ(file_cloud::is_cloud_handle(handle), 1);
  char text[16] = {};
  int done = 0;
  file::read(handle, text, 15, &done);
  EXPECT_STREQ(text, "content");
  char local[4096];
  // This has to be asked before the close, because afterwards the handle has no entry to ask.
  ASSERT_EQ(file_cloud::get_local_filename(handle, local), 0);
  EXPECT_EQ(file::close(handle), 0);
  EXPECT_EQ(file_cloud::is_cloud_handle(handle), 0);
  EXPECT_FALSE(fs::exists(local));  // the local copy goes with the entry

  handle = file::open("vfc://Archive/doc.txt", file::FO_WRITE, &result);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  // No call marks the entry as changed here, and the close still uploads: writing through the file
  // layer is enough.
  EXPECT_EQ(file::write(handle, "C", 1, 0), 0);
  EXPECT_EQ(file::close(handle), 0);
  EXPECT_EQ(read_file(servlet->files() / "doc.txt"), "Content");

  handle = file::create("vfc://Archive/new.txt", file::FO_WRITE, &result);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE) << std::hex << result;
  EXPECT_EQ(file::write(handle, "fresh", 5), 0);
  EXPECT_EQ(file::close(handle), 0);
  EXPECT_EQ(read_file(servlet->files() / "new.txt"), "fresh");
  // One value per close in order: the plain read uploads nothing, the changed and the new file
  // both do.
  EXPECT_EQ(close_uploads(requests()), (std::vector<std::string>{"0", "1", "1"}));
  EXPECT_EQ(file_cloud::connection_slot(0)->open_handle_count, 0);
}

TEST_F(CloudServlet, FileLayerFailedCloudOpenLeavesNoEntry) {
  int result = 0;
  HANDLE handle = file::open("vfc://Archive/missing.txt", file::FO_READ, &result);
  EXPECT_EQ(handle, INVALID_HANDLE_VALUE);
  // The exact code is left open; what matters is a failure without a handle and without a count
  // left on the connection.
  EXPECT_LT(result, 0);
  EXPECT_EQ(file_cloud::connection_slot(0)->open_handle_count, 0);
  // A refused name never reaches the servlet.
  EXPECT_EQ(file::create("vfc://Archive/bad|name.txt", file::FO_WRITE, &result), INVALID_HANDLE_VALUE);
  EXPECT_EQ(result, result_code(0x8500007Bu));
}

TEST_F(CloudServlet, FileLayerStreams) {
  FILE* stream = file::fopen("vfc://Archive/s.txt", "w");
  ASSERT_NE(stream, nullptr);
  // fwrite answers with the number of items, which equals the bytes here because the item size is
  // 1.
  EXPECT_EQ(file::fwrite("streamed", 1, 8, stream), 8);
  EXPECT_EQ(file::fclose(stream), 0);
  EXPECT_EQ(read_file(servlet->files() / "s.txt"), "streamed");
  // The stream pointer served as the key of its entry, and the close must have removed it.
  EXPECT_EQ(file_cloud::is_cloud_handle(stream), 0);

  stream = file::fopen("vfc://Archive/s.txt", "r");
  ASSERT_NE(stream, nullptr);
  char text[16] = {};
  EXPECT_EQ(file::fread(text, 1, 15, stream), 8);
  EXPECT_STREQ(text, "streamed");
  EXPECT_EQ(file::fclose(stream), 0);
  // The stream opened for writing uploaded on its close, the one opened for reading did not.
  EXPECT_EQ(close_uploads(requests()), (std::vector<std::string>{"1", "0"}));
}

TEST_F(CloudServlet, FileLayerListsCloudFolders) {
  write_file_with_folders(servlet->files() / "reports/a.htm", "aa");
  write_file_with_folders(servlet->files() / "reports/b.htm", "bbbb");
  WIN32_FIND_DATAA data;
  HANDLE find = file::find_first_file("vfc://Archive/reports/*.*", &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  std::vector<std::string> names = {data.cFileName};
  while (file::find_next_file(find, &data)) names.push_back(data.cFileName);
  // Both names and nothing more: for *.* the listing has no ".." entry.
  EXPECT_EQ(names, (std::vector<std::string>{"a.htm", "b.htm"}));
  EXPECT_EQ(file::find_close(find), 1);
  EXPECT_EQ(file_cloud::is_cloud_handle(find), 0);
  EXPECT_EQ(close_uploads(requests()).size(), 0u);  // a listing sends no close
}

// A folder listing of a cloud path fills from the servlet's listing as a disk
// folder would: patterns, recursion into sub-folders, names relative to the
// first search's base.
TEST_F(CloudServlet, FolderListingsOfCloudFolders) {
  write_file_with_folders(servlet->files() / "reports/a.htm", "aa");
  write_file_with_folders(servlet->files() / "reports/b.TXT", "bbb");
  write_file_with_folders(servlet->files() / "reports/c.pdf", "c");
  write_file_with_folders(servlet->files() / "reports/sub/c.htm", "cccc");
  fs::create_directories(servlet->files() / "empty");
  // One set of load options with the names it should yield, in any order.
  struct row {
    uint32_t flags;
    std::vector<std::string> expected;
  };
  const row rows[] = {
      {0, {"a.htm", "b.TXT"}},
      {FOLDER_LOAD_RECURSE, {"a.htm", "b.TXT", "sub/c.htm"}},
      {FOLDER_LOAD_RECURSE | FOLDER_LOAD_FOLDER_NAMES | FOLDER_LOAD_FOLDER_TO_BRACKETS,
       {"a.htm", "b.TXT", "sub/c.htm", "[sub]"}},
  };
  for (const row& r : rows) {
    folder listing;
    // Two patterns share one path, parted by a semicolon. They match without case, so *.txt takes
    // b.TXT, while c.pdf fits neither.
    EXPECT_EQ(listing.append_to_list("vfc://Archive/reports/*.htm;*.txt", -1, r.flags, 0), 0) << r.flags;
    std::vector<std::string> names;
    for (int i = 0; i < listing.count(); ++i) names.push_back(listing.entry(i)->name);
    // Both lists are sorted, so the test depends on which names are there and not on the order in
    // which they were loaded.
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = r.expected;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected) << r.flags;
    // The base stays the folder that was searched even when sub-folders are entered, which is why
    // their files are called "sub/c.htm".
    EXPECT_STREQ(listing.base_path, "vfc://Archive/reports/");
  }

  folder listing;
  ASSERT_EQ(listing.append_to_list("vfc://Archive/reports/*.*", -1, FOLDER_LOAD_FOLDER_NAMES, 0), 0);
  // Three files and the folder "sub"; what lies inside it is not loaded without
  // FOLDER_LOAD_RECURSE.
  ASSERT_EQ(listing.count(), 4);
  int sub = listing.find_entry("sub", 0);
  ASSERT_GE(sub, 0);
  EXPECT_EQ(listing.is_folder(sub), 1);
  // The look-up ignores case, but the entry keeps the spelling of the servlet, as the full name
  // below shows.
  int b = listing.find_entry("b.txt", 0);
  ASSERT_GE(b, 0);
  EXPECT_EQ(listing.entry(b)->size_low, 3u);
  char name[4096];
  EXPECT_EQ(listing.get_qualified_filename(b, name), 0);
  EXPECT_STREQ(name, "vfc://Archive/reports/b.TXT");
  // A second search elsewhere on the connection names its entries from the base.
  EXPECT_EQ(listing.append_to_list("vfc://Archive/reports/sub/*.*", -1, 0, 0), 0);
  EXPECT_GE(listing.find_entry("sub/c.htm", 0), 0);

  // The connection's root has the root as its folder and base.
  folder top;
  // With the root as folder, the base must still end in the slash behind the connection name.
  ASSERT_EQ(top.append_to_list("vfc://Archive/*.*", -1, FOLDER_LOAD_FOLDER_NAMES, 0), 0);
  EXPECT_STREQ(top.base_path, "vfc://Archive/");
  EXPECT_GE(top.find_entry("reports", 0), 0);
  EXPECT_GE(top.find_entry("empty", 0), 0);
  // A named file searched from a listing whose base is the root (as the
  // browser gathers a selection) is named from the root.
  write_file_with_folders(servlet->files() / "notes.txt", "n");
  folder chosen;
  // The base is set before anything is loaded, so the search has to keep it and name its entry
  // from there.
  std::snprintf(chosen.base_path, sizeof chosen.base_path, "%s", "vfc://Archive/");
  ASSERT_EQ(chosen.append_to_list("vfc://Archive/notes.txt", -1, FOLDER_LOAD_NO_FOLDER_NAV, 0), 0);
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_STREQ(chosen.entry(0)->name, "notes.txt");

  // An empty folder and a missing one fail as the disk's would.
  folder empty;
  // The two failures differ as on a disk: 2 when the folder has no matching file, 3 when the
  // folder itself is missing.
  EXPECT_EQ(empty.append_to_list("vfc://Archive/empty/*.*", -1, 0, 0), ERROR_SOFT | 2);
  EXPECT_EQ(empty.append_to_list("vfc://Archive/missing/*.*", -1, 0, 0), ERROR_SOFT | 3);
  EXPECT_EQ(empty.count(), 0);
}

// The file layer's questions about one file, asked of a cloud name, are
// answered by the servlet; asked of an open cloud handle, by its entry.
TEST_F(CloudServlet, FileLayerAnswersForCloudNames) {
  write_file_with_folders(servlet->files() / "reports/a.htm", "aa");
  const int64_t when = 1700000000;  // 2023-11-14 22:13:20 UTC
  fs::last_write_time(servlet->files() / "reports/a.htm",
                      fs::file_time_type::clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(when))));
  // File times count steps of 100 nanoseconds from 1601. The first number is the distance to 1970
  // in these steps, and a second has 10,000,000 of them.
  const uint64_t when_ticks = 116444736000000000ull + uint64_t(when) * 10000000ull;
  auto ticks = [](const FILETIME& t) { return (uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime; };

  // The start value is none of the expected answers, so a call that leaves it untouched is
  // noticed.
  uint32_t attributes = 7;
  EXPECT_EQ(file::get_file_attributes("vfc://Archive/reports/a.htm", &attributes), 0);
  EXPECT_EQ(attributes, 0x80u);
  EXPECT_EQ(file::get_file_attributes("vfc://Archive/reports", &attributes), 0);
  EXPECT_EQ(attributes, 0x10u);
  attributes = 0;
  EXPECT_EQ(file::get_file_attributes("vfc://Archive/", &attributes), 0);  // the root, not asked
  EXPECT_EQ(attributes, 0x10u);
  EXPECT_LT(file::get_file_attributes("vfc://Archive/missing.htm", &attributes), 0);
  // The variable held 0x10 from the question before, so a failed call must have set it to 0.
  EXPECT_EQ(attributes, 0u);
  EXPECT_EQ(file::set_file_attributes("vfc://Archive/reports/a.htm", 0x1), 0);

  uint64_t size = 0;
  EXPECT_EQ(file::get_size("vfc://Archive/reports/a.htm", &size), 0);
  EXPECT_EQ(size, 2u);
  EXPECT_EQ(file::does_file_exist("vfc://Archive/reports/a.htm"), 1);
  EXPECT_EQ(file::does_file_exist("vfc://Archive/reports/b.htm"), 0);

  FILETIME modified{};
  EXPECT_EQ(file::get_modified_time("vfc://Archive/reports/a.htm", &modified), 0);
  EXPECT_EQ(ticks(modified), when_ticks);
  const uint64_t later = when_ticks + 3600ull * 10000000ull;
  // One hour later, split into the low and the high half, in the order of the FILETIME members.
  FILETIME stamp{uint32_t(later), uint32_t(later >> 32)};
  // A null first time means that only the time of modification is set.
  EXPECT_EQ(file::set_file_times("vfc://Archive/reports/a.htm", nullptr, &stamp), 0);
  EXPECT_EQ(file::get_modified_time("vfc://Archive/reports/a.htm", &modified), 0);
  EXPECT_EQ(ticks(modified), later);

  char name[4096] = {};
  EXPECT_EQ(file::get_file_long_name("vfc://Archive/reports/a.htm", name), 0);
  EXPECT_STREQ(name, "a.htm");
  char path[] = "vfc://Archive/reports/a.htm";
  EXPECT_EQ(file::get_corrected_filename(path, name), 0);
  // The name of a cloud file comes back as it was given.
  EXPECT_STREQ(name, path);

  int result = 0;
  HANDLE handle = file::open("vfc://Archive/reports/a.htm", file::FO_READ, &result);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  FILETIME from_entry{};
  // With an open handle the entry answers, and it must agree with the time set on the servlet
  // before the open.
  EXPECT_EQ(file::get_modified_time(handle, &from_entry, 0), 0);
  EXPECT_EQ(ticks(from_entry), later);
  EXPECT_EQ(file::close(handle), 0);
}

TEST_F(CloudServlet, FileLayerDeletesCloudNames) {
  write_file_with_folders(servlet->files() / "gone.txt", "x");
  EXPECT_EQ(file::delete_file("vfc://Archive/gone.txt"), 0);
  EXPECT_FALSE(fs::exists(servlet->files() / "gone.txt"));
  EXPECT_EQ(file::delete_file("vfc://Archive/gone.txt", file::FO_NO_ERROR_REPORT), ERROR_REMOTE_SERVICE | 2);
  write_file_with_folders(servlet->files() / "binned.txt", "x");
  // There is no recycle bin behind a cloud name: the file is gone from the servlet's storage
  // afterwards.
  EXPECT_EQ(file::delete_file_recycle("vfc://Archive/binned.txt"), 0);
  EXPECT_FALSE(fs::exists(servlet->files() / "binned.txt"));

  // With its open handle: the handle is closed (and its change uploaded) first.
  int result = 0;
  HANDLE handle = file::create("vfc://Archive/open.txt", file::FO_WRITE, &result);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  file::write(handle, "y", 1);
  EXPECT_EQ(file::delete_file("vfc://Archive/open.txt", handle, 0), 0);
  EXPECT_EQ(file_cloud::is_cloud_handle(handle), 0);
  EXPECT_FALSE(fs::exists(servlet->files() / "open.txt"));
}

TEST_F(CloudServlet, FileLayerLeavesOtherNamesLocal) {
  // The folder lies beside the servlet's "files", so nothing made here is part of the cloud
  // storage.
  fs::path folder = servlet->folder / "local";
  fs::create_directories(folder);
  std::string name = (folder / "plain.txt").string();
  int result = 0;
  HANDLE handle = file::create(name.c_str(), file::FO_WRITE, &result);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  EXPECT_EQ(file_cloud::is_cloud_handle(handle), 0);
  EXPECT_EQ(file::write(handle, "local", 5), 0);
  EXPECT_EQ(file::close(handle), 0);
  // Append mode works on a local stream, although a cloud name refuses it.
  FILE* stream = file::fopen(name.c_str(), "a");
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(file::fwrite("!", 1, 1, stream), 1);
  EXPECT_EQ(file::fclose(stream), 0);
  EXPECT_EQ(read_file(name), "local!");
  WIN32_FIND_DATAA data;
  HANDLE find = file::find_first_file((folder / "*.txt").string().c_str(), &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(data.cFileName, "plain.txt");
  file::find_close(find);
  EXPECT_EQ(file::delete_file(name.c_str()), 0);
  // A scheme that no connection owns is no cloud name: a URL that is no file.
  EXPECT_EQ(file::open("vfc://Nowhere/x.txt", file::FO_READ, &result), INVALID_HANDLE_VALUE);
  // The low word 0x32 is 50, the Windows code for a request that is not supported.
  EXPECT_EQ(result, result_code(0x85400032u));
  // Neither the local work nor the unknown connection name caused a request, not even a login.
  EXPECT_TRUE(requests().empty());
}

}  // namespace
