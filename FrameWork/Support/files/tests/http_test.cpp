// The HTTP client against a local server: verbs, statuses, redirects,
// headers, cookies, credentials, time-outs, broken replies and TLS trust.
#include "FrameWork/Support/files/http.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/files/file_cache.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/files/internet.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/files/tests/http_test_server.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "Platform/http_transport.h"

namespace {

// One plain HTTP server is started for the whole suite and shared by its tests through the static
// pointer. The cookie store, the credentials prompt and the download limits also outlive a single
// test, so a test that changes one of them clears or resets it itself.
class HttpClient : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The temporary-name base is filled in when it is still empty; a value set earlier in the
    // process stays.
    if (!support::app()->tmp_base[0]) std::strcpy(support::app()->tmp_base, "TST");
    // False asks for the server without TLS; HttpsClient passes true.
    server = new local_http_server(false);
    internet::open_internet();
  }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  // A fatal failure here makes GoogleTest skip the test body, so no test uses the port of a server
  // that is not up.
  void SetUp() override { ASSERT_TRUE(server->ready()) << "the local test server did not start"; }

  // A client connected to the local server.
  std::unique_ptr<http> client() {
    auto c = std::make_unique<http>();
    std::strcpy(c->server_name, "127.0.0.1");
    c->port = static_cast<uint16_t>(server->port);
    // EXPECT rather than ASSERT, because the ASSERT macros return from the function without a
    // value and cannot be used in one that returns a client.
    EXPECT_EQ(c->connect(), 0);
    return c;
  }
  // Drains the rest of the current reply through the pool overload of read. It consumes the reply,
  // so a test calls it once per request and keeps the string if it needs several checks. The
  // length comes from the pool size, so a zero byte in a body would not cut the result short.
  static std::string body_of(http* c) {
    xStringPool pool;
    EXPECT_EQ(c->read(&pool), 0);
    return std::string(pool.get_string_pointer(0), pool.get_pool_size());
  }
  static std::string url(const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(server->port) + path;
  }

  static local_http_server* server;
};
local_http_server* HttpClient::server = nullptr;

TEST_F(HttpClient, GetSendsHttp10WithQueryAndAgent) {
  auto c = client();
  ASSERT_EQ(c->get("echo", "?a=1&b=2", "http://ref.example/"), 0);
  EXPECT_EQ(c->status, 200);
  std::string body = body_of(c.get());
  // rfind with position 0 can match at the start alone, so this is a "starts with" test. The page
  // was given as "echo" without a slash and arrives as "/echo", with the query appended as it
  // stands.
  EXPECT_EQ(body.rfind("GET /echo?a=1&b=2 HTTP/1.0\r\n", 0), 0u) << body;
  EXPECT_NE(body.find(std::string("User-Agent: ") + internet::agent_string), std::string::npos);
  EXPECT_NE(body.find("Referer: http://ref.example/"), std::string::npos);
  EXPECT_NE(body.find("Accept: */*"), std::string::npos);
}

TEST_F(HttpClient, GetPathLimit) {
  auto c = client();
  // The name has 5 + 4088 = 4093 characters. The added leading slash and the "y" of the first call
  // bring the path to exactly 4095; "yz" makes it 4096, one too many.
  std::string name = "echo?" + std::string(4095 - 5 - 2, 'x');
  EXPECT_EQ(c->get(name.c_str(), "y"), 0);  // 4095 characters and the terminator
  EXPECT_EQ(c->status, 200);
  EXPECT_EQ(c->get(name.c_str(), "yz"), ERROR_OVERFLOW);
  // The limit also holds for a path without a query part.
  EXPECT_EQ(c->get(std::string(4096, 'a').c_str()), ERROR_OVERFLOW);
}

TEST_F(HttpClient, PostFormData) {
  auto c = client();
  ASSERT_EQ(c->post("/echo", "name=a%26b&x=1"), 0);
  std::string body = body_of(c.get());
  EXPECT_EQ(body.rfind("POST /echo HTTP/1.0", 0), 0u);
  EXPECT_NE(body.find("Content-Type: application/x-www-form-urlencoded"), std::string::npos);
  // The blank line marks the end of the headers, so the form data is matched as the body, with its
  // %26 left encoded and not turned into a separator.
  EXPECT_NE(body.find("\r\n\r\nname=a%26b&x=1"), std::string::npos);
}

// A return of 0 from get means that a reply arrived; the server's verdict is in status alone.
// Callers have to look at both. One client serves all six requests in turn.
TEST_F(HttpClient, StatusesAreAnswersNotFailures) {
  auto c = client();
  for (int code : {201, 204, 404, 418, 500, 503}) {
    ASSERT_EQ(c->get(("/status/" + std::to_string(code)).c_str()), 0) << code;
    EXPECT_EQ(c->status, code);
  }
}

TEST_F(HttpClient, RedirectFollowedAndKept) {
  auto c = client();
  // This is set before the request, as the address is recorded while get follows the redirect.
  c->keep_redirect_url = 1;
  // The question mark of the target is written as %3F, so it belongs to the value of "to"; the
  // server redirects to /echo?hop=1.
  ASSERT_EQ(c->get("/redirect", "to=/echo%3Fhop=1"), 0);
  EXPECT_EQ(c->status, 200);
  ASSERT_NE(c->redirect_url, nullptr);
  EXPECT_EQ(std::string(c->redirect_url), url("/echo?hop=1"));
  EXPECT_EQ(body_of(c.get()).rfind("GET /echo?hop=1 HTTP/1.0", 0), 0u);
}

TEST_F(HttpClient, ReadEndsWithEod) {
  auto c = client();
  ASSERT_EQ(c->get("/status/200"), 0);
  char buffer[64];
  // The count goes in as the room in the buffer and comes out as the number of bytes read. It is
  // 10 after the first read ("status 200"), so it is set again before the next one.
  int count = sizeof buffer;
  EXPECT_EQ(c->read(buffer, &count), 0);
  EXPECT_EQ(std::string(buffer, count), "status 200");
  count = sizeof buffer;
  // The end of the body is reported by a read of its own, with a count of 0, and not together with
  // the last bytes.
  EXPECT_EQ(c->read(buffer, &count), ERROR_EOD);
  EXPECT_EQ(count, 0);
}

TEST_F(HttpClient, LargeBodyIntoMemoryBlockAndFile) {
  auto c = client();
  // The odd 17 bytes keep the size, 3145745, from being a multiple of any usual buffer size, so
  // the last piece read is a partial one.
  const int size = 3 * 1024 * 1024 + 17;
  ASSERT_EQ(c->get("/big", ("size=" + std::to_string(size)).c_str()), 0);
  mem_acd_s block{};
  ASSERT_EQ(c->read(&block), 0);
  ASSERT_EQ(block.used, size);
  const unsigned char* bytes = static_cast<const unsigned char*>(block.pointer);
  bool in_order = true;
  // The server's byte at position i is i modulo 256, so a lost, repeated or swapped piece shows up
  // unless it shifts the data by a multiple of 256. One flag gathers the result, which avoids
  // millions of separate checks.
  for (int i = 0; i < size; ++i) in_order = in_order && bytes[i] == static_cast<unsigned char>(i & 0xFF);
  EXPECT_TRUE(in_order);
  // The block filled by read belongs to the caller, who releases it.
  mem::release(&block);

  char name[4096] = {};
  int result = 0;
  HANDLE file = file::create(name, file::FO_TEMP_FILE, &result, "TEST");
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // 26 characters and the terminator. Had the body been added after them, the file would measure
  // 5027 bytes and not the 5000 expected below.
  file::write(file, "stale content that must go", 27);
  ASSERT_EQ(c->get("/big", "size=5000"), 0);
  ASSERT_EQ(c->read(file), 0);
  uint32_t file_size = 0;
  file::get_size(file, &file_size);
  EXPECT_EQ(file_size, 5000u);
  file::delete_file(name, file, file::FO_TEMP_FILE);
}

TEST_F(HttpClient, ReadHeader) {
  auto c = client();
  // The suffixes ~1 and ~2 keep the two query keys apart; both come back as a header named X-Two.
  ASSERT_EQ(c->get("/headers", "X-One=alpha&X-Two~1=first&X-Two~2=second"), 0);
  char value[64];
  // Header names match without regard to case: "x-one" finds X-One.
  EXPECT_EQ(c->read_header("x-one", value, sizeof value), 0);
  EXPECT_STREQ(value, "alpha");
  EXPECT_EQ(c->read_header("X-Missing", value, sizeof value), ERROR_EOD);
  // A missing header also empties the buffer, so the "alpha" of the previous call cannot be taken
  // for its value.
  EXPECT_STREQ(value, "");
  // Five bytes hold "alph" and the terminator. The low bits of the result carry the full length,
  // 5, without the terminator.
  EXPECT_EQ(c->read_header("X-One", value, 5), ERROR_OVERFLOW | 5);
  EXPECT_STREQ(value, "alph");
  // The index is where the search goes on. Each successful call moves it past the header just
  // returned, so repeated calls walk through the headers of one name until ERROR_EOD.
  uint32_t index = 0;
  EXPECT_EQ(c->read_header("X-Two", value, sizeof value, &index), 0);
  EXPECT_STREQ(value, "first");
  EXPECT_EQ(c->read_header("X-Two", value, sizeof value, &index), 0);
  EXPECT_STREQ(value, "second");
  EXPECT_EQ(c->read_header("X-Two", value, sizeof value, &index), ERROR_EOD);
}

TEST_F(HttpClient, CacheInfo) {
  auto c = client();
  http_cache_s cache;
  // The directives cover an upper-case name, a quoted one, a number with trailing junk (9x is read
  // as 9) and an unknown word, which is passed over without an error.
  ASSERT_EQ(c->get("/headers", "Cache-Control=MAX-AGE=60, no-cache, \"private\", stale-if-error=9x, bogus"), 0);
  EXPECT_EQ(c->get_cache_info(&cache), 0);
  EXPECT_EQ(cache.max_age.present, 1);
  EXPECT_EQ(cache.max_age.value, 60);
  EXPECT_EQ(cache.no_cache.present, 1);
  EXPECT_EQ(cache.no_cache.value, 1);
  EXPECT_EQ(cache.is_private.present, 1);
  EXPECT_EQ(cache.stale_if_error.value, 9);
  EXPECT_EQ(cache.is_public.present, 0);
  ASSERT_EQ(c->get("/status/200"), 0);
  // A leftover value shows that get_cache_info clears the whole structure when the reply has no
  // Cache-Control, and does not merely leave it alone.
  cache.max_age.present = 5;
  EXPECT_EQ(c->get_cache_info(&cache), 0);
  http_cache_s zero{};
  EXPECT_EQ(std::memcmp(&cache, &zero, sizeof cache), 0);
}

// Cookies with an expiry are kept in the store's file (for the user only)
// and read back by a store that starts from it, as the next process's does;
// session cookies stay in memory.
TEST_F(HttpClient, LastingCookiesKeptInTheStoreFile) {
  std::string folder = ::testing::TempDir() + "cookie_store";
  std::filesystem::remove_all(folder);
  std::string file = folder + "/data/Quorvane/cookies.txt";
  platform::http_use_cookie_file(file.c_str());
  EXPECT_EQ(platform::http_cookie_file(), file);
  // A missing file reads as an empty string, so tests for absent text pass with or without a file;
  // where the difference matters, exists is called.
  auto read_file = [&file] {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };

  auto c = client();
  ASSERT_EQ(c->get("/setcookie", "visit=now"), 0);
  body_of(c.get());
  // The client is destroyed before the file is looked at, here and after each later change.
  c.reset();
  EXPECT_FALSE(std::filesystem::exists(file)) << "no lasting cookie: no file";

  c = client();
  ASSERT_EQ(c->get("/setcookie", "keep=yes&_max_age=3600"), 0);
  body_of(c.get());
  c.reset();
  std::string saved = read_file();
  // The name and value are matched with their tabs, as neighbouring fields of one line in the
  // file.
  EXPECT_NE(saved.find("\tkeep\tyes"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("visit"), std::string::npos) << saved;
  auto mode = std::filesystem::status(file).permissions();
  // Exactly owner read and write, mode 0600; any further bit for group or others fails the
  // comparison.
  EXPECT_EQ(mode & std::filesystem::perms::all, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  // A store that starts from the file has the lasting cookie only.
  platform::http_use_cookie_file((folder + "/other.txt").c_str());
  // Switching to another file and back makes the store load this one afresh. The session cookie
  // "visit" was never written, so it is gone from the request below.
  platform::http_use_cookie_file(file.c_str());
  c = client();
  ASSERT_EQ(c->get("/cookies"), 0);
  EXPECT_EQ(body_of(c.get()), "keep=yes");
  c.reset();

  // An expired cookie leaves the file; clearing the store empties it.
  c = client();
  // A lifetime of 0 expires the cookie of the same name at once; the new value "no" is not stored
  // in place of "yes".
  ASSERT_EQ(c->get("/setcookie", "keep=no&_max_age=0"), 0);
  body_of(c.get());
  c.reset();
  EXPECT_EQ(read_file().find("keep"), std::string::npos);
  c = client();
  ASSERT_EQ(c->get("/setcookie", "again=1&_max_age=3600"), 0);
  body_of(c.get());
  c.reset();
  EXPECT_NE(read_file().find("again"), std::string::npos);
  platform::http_clear_cookies();
  EXPECT_EQ(read_file(), "");

  // The file setting belongs to the process and not to this test, so the path is withdrawn before
  // its folder is removed.
  platform::http_use_cookie_file(nullptr);
  std::filesystem::remove_all(folder);
}

TEST_F(HttpClient, CookiesKeptAcrossConnections) {
  // The store is common to all clients in the process, so cookies of earlier tests would otherwise
  // be sent as well.
  platform::http_clear_cookies();
  auto c = client();
  ASSERT_EQ(c->get("/setcookie", "flavour=oat&size=big"), 0);
  c->disconnect();
  auto d = client();
  ASSERT_EQ(d->get("/cookies"), 0);
  std::string sent = body_of(d.get());
  EXPECT_NE(sent.find("flavour=oat"), std::string::npos) << sent;
  char value[64];
  EXPECT_EQ(d->get_cookie("size", value, sizeof value), 0);
  EXPECT_STREQ(value, "size=big");
  // Here the low bits count the terminator: "size=big" needs 8 + 1 = 9 bytes. read_header reports
  // the length without it. The buffer of 5 keeps "size" and a terminator.
  EXPECT_EQ(d->get_cookie("size", value, 5), ERROR_OVERFLOW | 9);
  EXPECT_STREQ(value, "size");
  EXPECT_LT(d->get_cookie("absent", value, sizeof value), 0);

  xStringPool pool;
  EXPECT_EQ(http::save_cookies(&pool, url("/").c_str(), "flavour"), 0);
  std::string saved(pool.get_string_pointer(0), pool.get_pool_size());
  // The saved text has one field to a line. The loop below turns each line-end character into a
  // bar so that the whole record compares as one string; the double bar at the end is the last
  // field's line end and an empty line.
  std::string expected = url("/") + "|flavour|oat|127.0.0.1|/|0x00004002|0||";
  for (char& ch : saved)
    if (ch == '\r' || ch == '\n') ch = '|';
  EXPECT_EQ(saved, expected);

  // With no_cookies set, the store keeps its cookies but the request goes without them. It is set
  // back to 0 after end_session, so that the empty answer then shows the cookies gone and not just
  // held back.
  d->no_cookies = 1;
  ASSERT_EQ(d->get("/cookies"), 0);
  EXPECT_EQ(body_of(d.get()), "");
  http::end_session();
  d->no_cookies = 0;
  ASSERT_EQ(d->get("/cookies"), 0);
  EXPECT_EQ(body_of(d.get()), "");
}

int prompts = 0;
// Called by the client when a reply asks for credentials. It writes them into the client and
// returns ERROR_INTERNET_FORCE_RETRY to have the request sent again; 0 accepts the reply as it is.
// The bound on prompts ends the exchange at the fourth call, should the server go on refusing.
int give_credentials(http* object, int status) {
  ++prompts;
  if (status != 401 || prompts > 3) return 0;
  std::strcpy(object->user_name, "user");
  std::strcpy(object->password, prompts == 1 ? "wrong" : "secret");
  return ERROR_INTERNET_FORCE_RETRY;
}

TEST_F(HttpClient, CredentialsDialogRetries) {
  http::set_auth_prompt(give_credentials);
  prompts = 0;
  auto c = client();
  // The first prompt supplies "wrong" and gets another 401, the second supplies "secret" and gets
  // 200. The caller sees one successful post.
  ASSERT_EQ(c->post("/auth", "x=1"), 0);
  EXPECT_EQ(c->status, 200);
  EXPECT_EQ(prompts, 2);  // a wrong password, then the right one
  // With the dialog turned off and the user name emptied, the 401 is handed to the caller and the
  // prompt count stays at 2.
  c->no_auth_dialog = 1;
  c->user_name[0] = 0;
  ASSERT_EQ(c->get("/auth"), 0);
  EXPECT_EQ(c->status, 401);
  EXPECT_EQ(prompts, 2);
  // The prompt is static and would stay installed for later tests; the Credentials test relies on
  // there being none.
  http::set_auth_prompt(nullptr);
}

TEST_F(HttpClient, Credentials) {
  auto c = client();
  ASSERT_EQ(c->get("/auth"), 0);
  EXPECT_EQ(c->status, 401);  // no dialog installed: the answer is kept
  c->no_auth_dialog = 1;
  std::strcpy(c->user_name, "user");
  std::strcpy(c->password, "secret");
  ASSERT_EQ(c->connect(), 0);
  ASSERT_EQ(c->get("/auth"), 0);
  EXPECT_EQ(c->status, 200);
  EXPECT_EQ(body_of(c.get()), "welcome");
}

TEST_F(HttpClient, FailuresGiveCodesWithoutHanging) {
  auto c = client();
  // Half a second bounds the wait for a server that accepts the request and never answers.
  c->set_timeout(500, 500);
  EXPECT_EQ(c->get("/silent"), ERROR_FILE | ERROR_CT_WINDOWS | 12002);
  EXPECT_EQ(c->get("/malformed"), ERROR_FILE | ERROR_CT_WINDOWS | 12152);
  ASSERT_EQ(c->get("/truncated"), 0);
  char buffer[200];
  int count = sizeof buffer;
  // The bytes that came before the break are delivered first, as a success with a count of 10. The
  // next read reports the failure, so a caller that stops after one good read would miss it.
  EXPECT_EQ(c->read(buffer, &count), 0);
  EXPECT_EQ(count, 10);
  count = sizeof buffer;
  EXPECT_EQ(c->read(buffer, &count), ERROR_FILE | ERROR_CT_WINDOWS | 12030);

  http plain_as_tls;  // TLS spoken to a server that does not
  std::strcpy(plain_as_tls.server_name, "127.0.0.1");
  plain_as_tls.port = static_cast<uint16_t>(server->port);
  plain_as_tls.secure = 1;
  // connect succeeds here, and below for a closed port and an unknown host: it checks and records
  // the target without reaching it. Network errors come from get.
  ASSERT_EQ(plain_as_tls.connect(), 0);
  EXPECT_EQ(plain_as_tls.get("/"), ERROR_FILE | ERROR_CT_WINDOWS | 12175);

  http closed;
  std::strcpy(closed.server_name, "127.0.0.1");
  closed.port = 1;  // nothing listens there
  ASSERT_EQ(closed.connect(), 0);
  EXPECT_EQ(closed.get("/"), ERROR_FILE | ERROR_CT_WINDOWS | 12029);
  http nowhere;
  // The .invalid top-level domain is reserved and never resolves in the public DNS.
  std::strcpy(nowhere.server_name, "no-such-host.invalid");
  ASSERT_EQ(nowhere.connect(), 0);
  EXPECT_EQ(nowhere.get("/"), ERROR_FILE | ERROR_CT_WINDOWS | 12007);
}

TEST_F(HttpClient, ServerNamesCannotCarryPathsOrHosts) {
  // Each name is empty or holds something besides a host: a path, a user, a port or a space. The
  // refusal comes from connect, before a request can be made, and leaves no connection handle
  // behind.
  for (const char* name : {"", "evil.example/x?", "user@127.0.0.1", "127.0.0.1:80", "a b"}) {
    http c;
    std::strcpy(c.server_name, name);
    EXPECT_EQ(c.connect(), ERROR_FILE | ERROR_CT_WINDOWS | 12005) << name;
    EXPECT_EQ(c.hConnection, nullptr);
  }
  http ipv6;
  std::strcpy(ipv6.server_name, "[::1]");
  EXPECT_EQ(ipv6.connect(), 0);
}

TEST_F(HttpClient, SlowReplyWithinTimeout) {
  auto c = client();
  // The reply comes after 0.7 s; a loaded machine may take seconds more to
  // run the server at all, which is no part of what is tested.
  c->set_timeout(60000, 0);
  ASSERT_EQ(c->get("/slow", "ms=700"), 0);
  EXPECT_EQ(body_of(c.get()), "late");
}

TEST_F(HttpClient, TransferLimitsEndLargeAndSlowReplies) {
  // A body past the size bound fails when the reply announces it; the whole
  // transfer's deadline holds however the server keeps the line alive.
  const int too_large = static_cast<int>(0x854000DFu);
  // The low 16 bits are 0x2EE2 = 12002, the number that /silent gives in the time-out test.
  const int timed_out = static_cast<int>(0x85402EE2u);
  {
    auto c = client();
    c->set_transfer_limits(1000, 0, 0, 0);
    EXPECT_EQ(c->get("/big", "size=5000"), too_large);
  }
  {
    auto c = client();
    c->set_transfer_limits(1000, 0, 0, 0);
    // The bound is inclusive: 1000 bytes pass under a limit of 1000.
    ASSERT_EQ(c->get("/big", "size=1000"), 0);
    EXPECT_EQ(body_of(c.get()).size(), 1000u);
  }
  {
    auto c = client();
    c->set_transfer_limits(0, 500, 0, 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(c->get("/slow", "ms=5000"), timed_out);
    // The server would answer after 5 s. Ending within 4 s shows that the 500 ms deadline stopped
    // the request, with slack for a loaded machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
  }
}

TEST_F(HttpClient, QuickAndSimpleFetches) {
  http c;
  xStringPool pool;
  char message[256];
  // The result is the HTTP status itself. With a last argument of 0 the body of an error page is
  // stored and the message stays empty; with 1, below, the body is left out and the message gets
  // the status text.
  EXPECT_EQ(c.quick_get_pool(url("/status/404").c_str(), &pool, message, 0), 404);
  EXPECT_EQ(std::string(pool.get_string_pointer(0), pool.get_pool_size()), "status 404");
  EXPECT_STREQ(message, "");
  xStringPool untouched;
  EXPECT_EQ(c.quick_get_pool(url("/status/404").c_str(), &untouched, message, 1), 404);
  EXPECT_EQ(untouched.get_pool_size(), 0);
  EXPECT_STREQ(message, "Resource is not found.");
  // quick_get_pool closes the connection it opened, so the object can be used again, as it is
  // further down.
  EXPECT_EQ(c.hConnection, nullptr);

  xStringPool page;
  EXPECT_EQ(http::simple_get_file(url("/echo?q=1").c_str(), &page, 1), 200);
  std::string text(page.get_string_pointer(0), page.get_pool_size());
  EXPECT_EQ(text.rfind("GET /echo?q=1 HTTP/1.0", 0), 0u);
  // The last argument of 1 asks for a fresh copy, which shows in the request as this header.
  EXPECT_NE(text.find("Pragma: no-cache"), std::string::npos);

  // No reply at all gives a negative result, which cannot be confused with a status, and a
  // message.
  EXPECT_LT(c.quick_get_pool("http://127.0.0.1:1/", &pool, message, 0), 0);
  EXPECT_NE(message[0], 0);
}

TEST_F(HttpClient, StatusCallbackFeedsProgress) {
  auto c = client();
  progress window;
  // The client holds a plain pointer to the window and reports to it during get.
  c->progress = &window;
  ASSERT_EQ(c->get("/status/200"), 0);
  EXPECT_GT(window.submessages(), 0);
  EXPECT_FALSE(window.submessage().empty());
}

TEST_F(HttpClient, DownloadIntoTemporaryFile) {
  auto components = std::make_unique<uri_components_s>();
  ASSERT_EQ(file::get_uri_components(url("/big?size=1000").c_str(), components.get()), 0);
  char name[4096];
  ASSERT_EQ(file::http_get_file(components.get(), name, 0, 0), 0);
  int result = 0;
  HANDLE file = file::open(name, 0, &result);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  uint32_t size = 0;
  file::get_size(file, &size);
  EXPECT_EQ(size, 1000u);
  file::delete_file(name, file, file::FO_TEMP_FILE);

  ASSERT_EQ(file::get_uri_components(url("/status/404").c_str(), components.get()), 0);
  // The same low code, 2, that status_to_windows_error gives for 404. Unlike http::get, this call
  // treats an error status as a failure.
  EXPECT_EQ(file::http_get_file(components.get(), name, 0, 0), ERROR_REMOTE | 2);
  box_counter boxes;
  EXPECT_EQ(file::open(name, 0, &result), INVALID_HANDLE_VALUE);  // the copy is gone
}

// The calling thread's download limits bound http_get_file: an answer past
// the size cap, announced or not, and one past the time fail and leave no
// copy behind; other threads keep their own (none).
TEST_F(HttpClient, DownloadLimitsBoundTheCopy) {
  // The limits are the largest size in bytes and the whole time in milliseconds; 0 leaves that one
  // unbounded. /stream sends a body without announcing its size, so there the cap has to be
  // applied while the bytes arrive.
  const struct {
    const char* path;
    file::download_limits_s limits;
    bool passes;
  } cases[] = {
      {"/big?size=1000", {1000, 0}, true},
      {"/big?size=5000", {1000, 0}, false},
      {"/stream?size=1000", {1000, 0}, true},
      {"/stream", {1 << 20, 0}, false},
      {"/slow?ms=5000", {0, 500}, false},
  };
  auto components = std::make_unique<uri_components_s>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    file::set_download_limits(c.limits);
    ASSERT_EQ(file::get_uri_components(url(c.path).c_str(), components.get()), 0);
    char name[4096] = "";
    const auto start = std::chrono::steady_clock::now();
    const int rc = file::http_get_file(components.get(), name, 0, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    if (c.passes) {
      ASSERT_EQ(rc, 0);
      EXPECT_EQ(std::filesystem::file_size(name), 1000u);
      int result = 0;
      HANDLE file = file::open(name, 0, &result);
      file::delete_file(name, file, file::FO_TEMP_FILE);
    } else {
      EXPECT_LT(rc, 0);
      // After a failure the name may be empty or may name a file already removed; both are
      // accepted.
      EXPECT_FALSE(name[0] != 0 && std::filesystem::exists(name)) << name;
    }
  }
  file::set_download_limits({0, 0});
  // This thread gets a limit other than the default, and the variable below starts at 7, so the
  // zeros read in the new thread can be neither a shared setting nor a value left unwritten.
  file::set_download_limits({1000, 0});
  file::download_limits_s elsewhere{7, 7};
  std::thread([&] { elsewhere = file::get_download_limits(); }).join();
  EXPECT_EQ(elsewhere.max_bytes, 0);
  EXPECT_EQ(elsewhere.total_ms, 0u);
  // The tests run on this same thread, so a cap of 1000 bytes would carry over into later
  // downloads.
  file::set_download_limits({0, 0});
}

TEST_F(HttpClient, OpenedUrlIsDownloadedOnceThroughTheCache) {
  file::icm_set_downloader(nullptr);
  std::string address = url("/big?size=3000");
  int result = 0;
  HANDLE first = file::open(address.c_str(), 0, &result);
  ASSERT_NE(first, INVALID_HANDLE_VALUE) << std::hex << result;
  HANDLE second = file::open(address.c_str(), 0, &result);
  // Opening the same address again returns the same handle without a second download. Each open
  // still needs its own close.
  EXPECT_EQ(second, first);
  char bytes[4000];
  int done = 0;
  // A request for 4000 bytes from a file of 3000 returns what there is, together with ERROR_EOD;
  // the data is valid in spite of the code.
  EXPECT_EQ(file::read(first, bytes, sizeof bytes, &done), ERROR_EOD);  // a short read
  EXPECT_EQ(done, 3000);
  // 2999 modulo 256 is 183, which is negative in a signed char, hence the cast.
  EXPECT_EQ(static_cast<unsigned char>(bytes[2999]), 2999 & 0xFF);
  file::close(second);
  file::close(first);
  file::icm_flush();
  EXPECT_EQ(file::open(url("/status/404").c_str(), 0, &result), INVALID_HANDLE_VALUE);
  EXPECT_EQ(result, ERROR_REMOTE | 2);
}

// Below 100 the result is 0, and the samples below 400 come back unchanged. An error status
// without a code of its own keeps its distance from the hundred in bits 16 to 23: 418 gives 0x12 =
// 18 and 599 gives 0x63 = 99.
TEST(HttpStatus, ToWindowsError) {
  struct {
    int status;
    int result;
  } cases[] = {
      {99, 0},
      {100, 100},
      {302, 302},
      {400, static_cast<int>(0x8800000Bu)},
      {401, static_cast<int>(0x88000005u)},
      {404, static_cast<int>(0x88000002u)},
      {408, static_cast<int>(0x88000102u)},
      {413, static_cast<int>(0x88000008u)},
      {418, static_cast<int>(0x8812001Eu)},
      {500, static_cast<int>(0x8800001Fu)},
      {502, static_cast<int>(0x88000037u)},
      {504, static_cast<int>(0x88000102u)},
      {599, static_cast<int>(0x88630001u)},
  };
  for (const auto& c : cases) EXPECT_EQ(http::status_to_windows_error(c.status), c.result) << c.status;
}

// A status without a text of its own gets the text of its class, as 451 does among the client
// errors; 50 belongs to no class and gives an empty text.
TEST(HttpStatus, Texts) {
  struct {
    int status;
    const char* text;
  } cases[] = {
      {50, ""},
      {103, "Unknown informational code."},
      {200, "Request succeeded."},
      {226, "Unknown success code."},
      {404, "Resource is not found."},
      {451, "Unknown client error code."},
      {505, "HTTP Version not supported."},
      {599, "Unknown server error code."},
  };
  char text[256];
  for (const auto& c : cases) {
    // The junk makes sure that the empty result for 50 was really written.
    std::strcpy(text, "junk");
    EXPECT_EQ(http::translate_status_code(c.status, text), 0);
    EXPECT_STREQ(text, c.text) << c.status;
  }
}

TEST(HttpObject, ValidClass) {
  http c;
  EXPECT_EQ(http::is_valid_class(&c), 1);
  EXPECT_EQ(http::is_valid_class(nullptr), 0);
  EXPECT_EQ(c.port, 0);
  EXPECT_EQ(c.status, 0);
  EXPECT_EQ(c.redirect_url, nullptr);
}

// The same server behind TLS, with a CA made for the run.
class HttpsClient : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server = new local_http_server(true); }
  static void TearDownTestSuite() {
    // The extra CA bundle is a setting of the process; it is reset before the server that supplied
    // the file is deleted.
    internet::set_extra_ca_bundle("");
    delete server;
    server = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(server->ready()) << "the local TLS server did not start"; }
  static local_http_server* server;
};
local_http_server* HttpsClient::server = nullptr;

TEST_F(HttpsClient, TrustAndHostNames) {
  auto components = std::make_unique<uri_components_s>();
  std::string good = "https://localhost:" + std::to_string(server->port) + "/status/200";
  std::string by_address = "https://127.0.0.1:" + std::to_string(server->port) + "/status/200";
  xStringPool pool;

  internet::set_extra_ca_bundle("");
  // Each step uses a new client, so nothing from an earlier connection can influence the
  // certificate check.
  http untrusted;
  EXPECT_EQ(untrusted.quick_get_pool(good.c_str(), &pool, nullptr, 0), ERROR_FILE | ERROR_CT_WINDOWS | 12045);

  internet::set_extra_ca_bundle(server->ca_file().c_str());
  http trusted;
  EXPECT_EQ(trusted.quick_get_pool(good.c_str(), &pool, nullptr, 0), 200);
  EXPECT_EQ(std::string(pool.get_string_pointer(0), pool.get_pool_size()), "status 200");
  // The flag was set from the https scheme of the address, not by the test.
  EXPECT_EQ(trusted.secure, 1u);

  http wrong_name;
  // The CA is still trusted at this point, so the failure comes from the host name alone: the
  // certificate is accepted for localhost and not for 127.0.0.1.
  EXPECT_EQ(wrong_name.quick_get_pool(by_address.c_str(), &pool, nullptr, 0), ERROR_FILE | ERROR_CT_WINDOWS | 12038);
}

TEST_F(HttpsClient, SecureWithoutPortUses443) {
  http c;
  std::strcpy(c.server_name, "localhost");
  c.secure = 1;
  // connect replaces the port of 0 with the default for a secure connection. No server has to
  // listen on 443, as connect does not reach out.
  ASSERT_EQ(c.connect(), 0);
  EXPECT_EQ(c.port, 443);
}

}  // namespace
