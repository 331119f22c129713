// The cookie store's lines as HTTPGetCookies reads them, and the user-agent
// functions' kinds and refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_strings/script_internet.h"
#include "FrameWork/Support/files/tests/http_test_server.h"
#include "FrameWork/Support/fn_strings/tests/internet_fixture.h"

namespace {

// Checks how stored cookie text is cut into rows of seven columns, first by calling cookie_rows
// directly and then through HTTPGetCookies against a local server, and ends with the user-agent
// functions. The server test depends on order, because the request that sets the cookies must
// finish before the calls that read them back.
constexpr uint32_t HTTP_GET_COOKIES = 0xF00107;
constexpr uint32_t HTTP_GET_USER_AGENT = 0xF0010A;

// The vector starts empty, so its size afterwards counts the rows of this text alone.
std::vector<sl_internet::cookie_row> rows_of(const std::string& text) {
  std::vector<sl_internet::cookie_row> rows;
  sl_internet::cookie_rows(text.data(), text.size(), &rows);
  return rows;
}

// The URL line is skipped and the next seven lines fill row 0, the last of them empty. That empty
// line must count as a column; if it were dropped, "b" would become the first cookie's seventh
// column and every later value would shift by one.
TEST(CookieRows, LinesAfterTheUrlMakeRowsOfSeven) {
  // The store ends lines with CR; LF and CR LF are read alike.
  auto rows = rows_of("http://h/\rsid\rabc\rh\r/\r0x00000002\r0\r\r"
                      "b\nv\r\nh\n/p\n0x00000001\n1\n30000000 -5\n");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][0], "sid");
  EXPECT_EQ(rows[0][4], "0x00000002");
  EXPECT_EQ(rows[0][6], "");
  EXPECT_EQ(rows[1][3], "/p");
  EXPECT_EQ(rows[1][6], "30000000 -5");
}

TEST(CookieRows, EdgesOfTheText) {
  struct {
    std::string text;
    size_t rows;
  } cases[] = {
      {"", 0},
      {"http://h/\r\n", 0},
      {"http://h/", 0},
      {"http://h/\r\nname-only", 1},  // a cut cookie still makes a row
      {"u\n1\n2\n3\n4\n5\n6\n7\n8", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(rows_of(c.text).size(), c.rows) << c.text;
  auto cut = rows_of("u\r\nname-only");
  EXPECT_EQ(cut[0][0], "name-only");
  EXPECT_EQ(cut[0][1], "");
}

// A line of 1048574 characters, two short of 2^20, is read as empty but keeps its place, so
// "value" still lands in column 1.
TEST(CookieRows, OverlongLineIsEmpty) {
  std::string text = "u\n" + std::string(1048574, 'x') + "\nvalue\n";
  auto rows = rows_of(text);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], "");
  EXPECT_EQ(rows[0][1], "value");
}

TEST(InternetCookies, UrlParameterKinds) {
  internet_call none;
  EXPECT_EQ(none.run(HTTP_GET_COOKIES), SP_ERROR_MISSING);
  EXPECT_EQ(none.extended(), "Parameter 1, expected ANSI string.");
  internet_call number;
  number.integer(3);
  EXPECT_EQ(number.run(HTTP_GET_COOKIES), SP_ERROR_TYPE);
  EXPECT_EQ(number.extended(), "Parameter 1, must be compatible 8-bit (ANSI) string.");
  // A name that is no string counts as one parameter too many.
  internet_call extra;
  extra.text("http://127.0.0.1:1/").integer(1);
  EXPECT_EQ(extra.run(HTTP_GET_COOKIES), SP_ERROR_EXTRA);
}

// Having no cookies is not a failed call: run returns 0, the result is still a cluster and the
// reason stands in last(). The URL is given as a wide string, which this parameter also takes.
TEST(InternetCookies, NoCookiesForUrl) {
  internet_call c;
  c.wstring(u"http://no-cookies.test/");
  ASSERT_EQ(c.run(HTTP_GET_COOKIES), 0);
  EXPECT_EQ(c.last(), 0x81000000u);
  EXPECT_EQ(c.last_text(), "No cookie information for URL");
  EXPECT_EQ(c.type(), uint32_t(VP_BASE_CLUSTER));
}

TEST(InternetCookies, ServerCookiesAsRowsOfSevenColumns) {
  local_http_server server(false);
  ASSERT_TRUE(server.ready());
  std::string base = "http://127.0.0.1:" + std::to_string(server.port);
  internet_call set;
  set.text(base + "/setcookie?sid=abc&theme=dark");
  ASSERT_EQ(set.run(0xF00102), 0);
  // Checking the reply first shows that the request reached the server, so a missing cookie below
  // is not mistaken for a failed connection.
  ASSERT_EQ(set.str(), "set");
  internet_call all;
  all.text(base + "/");
  ASSERT_EQ(all.run(HTTP_GET_COOKIES), 0);
  EXPECT_EQ(all.last(), 0u);
  std::string table = all.cluster_text();
  EXPECT_NE(table.find("Rows:        2; Columns:        7;"), std::string::npos) << table;
  EXPECT_NE(table.find("Name:\"sid\""), std::string::npos) << table;
  EXPECT_NE(table.find("\"Expires Time\":\"\""), std::string::npos) << table;
  internet_call named;
  named.text(base + "/").text("theme");
  ASSERT_EQ(named.run(HTTP_GET_COOKIES), 0);
  EXPECT_NE(named.cluster_text().find("Value:\"dark\""), std::string::npos) << named.cluster_text();
  // The second parameter filters by name, so the other cookie of the same URL must be absent.
  EXPECT_EQ(named.cluster_text().find("sid"), std::string::npos);
}

TEST(InternetAgent, KindsAndRefusals) {
  internet_call bad;
  bad.integer(3);
  // An integer that fits but names no agent kind is answered with an empty string and last(),
  // whereas 0x100000000, one past 32 bits, makes the call itself fail.
  ASSERT_EQ(bad.run(HTTP_GET_USER_AGENT), 0);
  EXPECT_EQ(bad.str(), "");
  EXPECT_EQ(bad.last(), 0xC6000001u);
  EXPECT_EQ(bad.last_text(), "Invalid Type.");
  internet_call over;
  over.integer(0x100000000);
  EXPECT_EQ(over.run(HTTP_GET_USER_AGENT), SP_ERROR_RANGE);
  EXPECT_EQ(over.extended(), "Parameter 1, overflow on int value.");
  internet_call set;
  set.text(std::string(256, 'a'));
  EXPECT_EQ(set.run(0xF00109), SP_ERROR_TOO_LONG);
  EXPECT_EQ(set.extended(), "Parameter 1, maximum of 256 characters.");
}

}  // namespace
