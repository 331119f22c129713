// URI helpers: schemes, the component split with its overflow codes,
// encoding and decoding, query parameters, clipping and comparison.
#include "FrameWork/Support/files/file_uri.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/tests/test_support.h"

// Calls the file:: URI helpers with fixed texts and checks the returned code together with what is
// left in the output buffers. Most tests walk a table of cases and print the input text on a
// mismatch, so a new case is usually one more row. Output buffers are often filled with junk
// first, which shows whether a helper clears or ends its output even when it finds nothing or
// refuses. Small sizes are passed to reach the overflow codes, and the part written before the
// stop is checked as well. The tests depend on no state from one another.
TEST(EncodeUriComponent, ReservedBytesBecomeEscapes) {
  struct encoding_case {
    const char* text;
    const char* encoded;
  } cases[] = {
      {"a b/c~", "a%20b%2Fc~"},
      {"\xE9", "%E9"},
      {"-._~^`{|}\x7F", "-._~^`{|}\x7F"},
      {"!\"#$%&'()*+,/:;<=>?@[\\]", "%21%22%23%24%25%26%27%28%29%2A%2B%2C%2F%3A%3B%3C%3D%3E%3F%40%5B%5C%5D"},
      {"\x01\x1F", "%01%1F"},
      {"", ""},
  };
  for (const auto& c : cases) {
    char out[128];
    // Size 0 sets no limit here: the whole text is written and 0 comes back. So out itself must
    // hold the longest row, which turns 23 characters into 69 and needs 70 bytes with its
    // terminator.
    EXPECT_EQ(file::encode_uri_component(c.text, out, 0), 0) << c.text;
    EXPECT_STREQ(out, c.encoded);
  }
}

TEST(EncodeUriComponent, SizeEndsTheWorkBeforeAByteThatMightNotFit) {
  // With size 8 the limit is 4: a byte met at length 4 may still grow to a three-character escape,
  // which gives 7 plus the terminator.
  char out[8];
  // Before each byte an output longer than size - 4 ends the work.
  EXPECT_EQ(file::encode_uri_component("abcdefgh", out, 8), ERROR_OVERFLOW);
  // At f the output is already 5 long, more than 4, so the work ends there although f itself would
  // have fitted.
  EXPECT_STREQ(out, "abcde");
  EXPECT_EQ(file::encode_uri_component("ab cd", out, 8), ERROR_OVERFLOW);
  // The space is met at length 2 and becomes a whole escape; c is then met at length 5 and
  // refused. An escape is never left half written.
  EXPECT_STREQ(out, "ab%20");
  // The length is only tested before a byte, so a text that ends in time is no overflow.
  EXPECT_EQ(file::encode_uri_component("abc", out, 8), 0);
  EXPECT_EQ(file::encode_uri_component(nullptr, out, 8), ERROR_PARAMETER);
  EXPECT_EQ(file::encode_uri_component("a", nullptr, 8), ERROR_PARAMETER);
}

TEST(EncodeUriComponent, PoolEntries) {
  xStringPool pool;
  int first = 0, second = 0;
  ASSERT_EQ(pool.put_string("x y", -1, &first), 0);
  ASSERT_EQ(pool.put_string("a&b", -1, &second), 0);
  char out[32];
  EXPECT_EQ(pool.get_string_as_encoded_url(first, out), 0);
  EXPECT_STREQ(out, "x%20y");
  EXPECT_EQ(pool.get_string_as_encoded_url(second, out, sizeof out), 0);
  EXPECT_STREQ(out, "a%26b");
  // The encoded text has five characters, so five bytes leave no room for the terminator.
  EXPECT_EQ(pool.get_string_as_encoded_url(second, out, 5), ERROR_OVERFLOW);
  EXPECT_EQ(pool.get_string_as_encoded_url(first, nullptr), ERROR_PARAMETER);

  // The counter is made just before the failing call, so the one box it sees comes from asking an
  // empty pool for entry 0.
  box_counter boxes;
  xStringPool empty;
  EXPECT_EQ(empty.get_string_as_encoded_url(0, out), ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 1u);
}

TEST(UriScheme, CodesAndSchemeTexts) {
  struct scheme_case {
    const char* text;
    int code;
    const char* scheme;
  } cases[] = {
      {"C:\\x", URI_SCHEME_NONE, ""},          // a drive, not a scheme
      {"//cdn/x.js", URI_SCHEME_HTTP, ""},     // network path: web, no scheme text
      {"\\\\srv\\share", URI_SCHEME_NONE, ""},
      {"H323:x", URI_SCHEME_NONE, ""},         // the digit ends the letters
      {"Mailto:a", URI_SCHEME_MAILTO, "mailto:"},
      {"HTTPS://h/", URI_SCHEME_HTTPS, "https:"},
      {"vfc://Archive/a", URI_SCHEME_VFC, "vfc:"},
      {"javascript:f()", URI_SCHEME_JAVASCRIPT, "javascript:"},
      {"wais:x", URI_SCHEME_WIAS, "wais:"},
      {"abcdefghijklmn:x", URI_SCHEME_UNKNOWN, "abcdefghijklmn:"},  // 14 letters
      {"abcdefghijklmno:x", URI_SCHEME_NONE, ""},                   // 15 letters
      {"svn+ssh://h", URI_SCHEME_NONE, ""},
      {"page.htm", URI_SCHEME_NONE, ""},
      {":x", URI_SCHEME_NONE, ""},
      {"", URI_SCHEME_NONE, ""},
      {"\x01:", URI_SCHEME_NONE, ""},  // the table's never-matching entry
  };
  for (const auto& c : cases) {
    // The longest scheme taken, 14 letters with its colon and terminator, fills these 16 bytes
    // exactly. The junk proves that the buffer is emptied when no scheme text is found.
    char scheme[16] = "junk";
    EXPECT_EQ(file::get_uri_scheme(c.text, scheme), c.code) << c.text;
    EXPECT_STREQ(scheme, c.scheme) << c.text;
  }
  // The scheme buffer is optional; the code comes back without it.
  EXPECT_EQ(file::get_uri_scheme("ftp:x", nullptr), URI_SCHEME_FTP);
  // A null text counts as having no scheme and gives no parameter error, unlike the other helpers
  // tested here.
  EXPECT_EQ(file::get_uri_scheme(nullptr, nullptr), URI_SCHEME_NONE);
}

namespace {

// One address and the split expected from it. Texts that are absent are empty, an absent port is 0
// and an absent position is -1.
struct components_case {
  const char* text;
  // A bad port only sets this code: the scheme, authority and host of those rows are still filled
  // in.
  int result;
  // Kept with its colon, and empty for network paths, drives and plain names.
  const char* scheme;
  // The whole stretch with user, password and port, even when the port is malformed.
  const char* authority;
  // The port is split off at the last colon, so h:1:2 gives host h:1 and port 2. An IPv6 host
  // keeps its square brackets, and the colons inside them do not count.
  const char* host;
  const char* user;
  // Starts after the first colon and may hold more of them: a:b:c@h gives user a and password b:c.
  const char* password;
  int port;
  // Without the slash that parts it from the authority. A hash followed later by a slash stays in
  // the path, as in a#b/c, and then there is no name.
  const char* path;
  const char* query;
  const char* name;
  // Byte offsets into text. The path position is that of its first character, but the query and
  // name positions are those of the ? and # themselves. In the first row the authority starts at 7
  // and is 15 long, the slash is at 22, the path at 23, the ? at 30 and the # at 34. An empty path
  // gives -1 even when the slash is there.
  int authority_position, path_position, query_position, name_position;
};

}  // namespace

TEST(UriComponents, SplitsAddressesAndPaths) {
  const components_case cases[] = {
      {"http://jo:pw@host:8080/a/b.htm?x=1#top", 0, "http:", "jo:pw@host:8080", "host", "jo", "pw", 8080,
       "a/b.htm", "x=1", "top", 7, 23, 30, 34},
      {"http://[::1]:81/", 0, "http:", "[::1]:81", "[::1]", "", "", 81, "", "", "", 7, -1, -1, -1},
      {"http://host", 0, "http:", "host", "host", "", "", 0, "", "", "", 7, -1, -1, -1},
      {"http://host/a#b/c", 0, "http:", "host", "host", "", "", 0, "a#b/c", "", "", 7, 12, -1, -1},
      {"http://host#top", 0, "http:", "host", "host", "", "", 0, "", "", "top", 7, -1, -1, 11},
      {"http://host?q", 0, "http:", "host", "host", "", "", 0, "", "q", "", 7, -1, 11, -1},
      {"http://u@h:1:2/", 0, "http:", "u@h:1:2", "h:1", "u", "", 2, "", "", "", 7, -1, -1, -1},
      {"http://a:b:c@h/", 0, "http:", "a:b:c@h", "h", "a", "b:c", 0, "", "", "", 7, -1, -1, -1},
      {"//cdn/x.js", 0, "", "cdn", "cdn", "", "", 0, "x.js", "", "", 2, 6, -1, -1},
      {"C:\\dir\\a.htm", 0, "", "", "", "", "", 0, "C:\\dir\\a.htm", "", "", -1, 0, -1, -1},
      {"\\\\srv\\share\\a.htm", 0, "", "", "", "", "", 0, "srv\\share\\a.htm", "", "", -1, 2, -1, -1},
      {"/dir/a.htm", 0, "", "", "", "", "", 0, "dir/a.htm", "", "", -1, 1, -1, -1},
      {"file:///C:/x.htm", 0, "file:", "", "", "", "", 0, "C:/x.htm", "", "", -1, 8, -1, -1},
      {"page.htm#sec", 0, "", "", "", "", "", 0, "page.htm", "", "sec", -1, 0, -1, 8},
      {"vfc://Archive/d/x.txt", 0, "vfc:", "Archive", "Archive", "", "", 0, "d/x.txt", "", "", 6, 14, -1, -1},
      {"mailto:a@b.org", 0, "mailto:", "a@b.org", "b.org", "a", "", 0, "", "", "", 7, -1, -1, -1},
      {"", 0, "", "", "", "", "", 0, "", "", "", -1, -1, -1, -1},
      // Ports: one to eleven digits that make an int.
      {"http://host:x/", URI_ERROR_PORT_SYNTAX, "http:", "host:x", "host", "", "", 0, "", "", "", 7, -1, -1, -1},
      {"http://host:/", URI_ERROR_PORT_SYNTAX, "http:", "host:", "host", "", "", 0, "", "", "", 7, -1, -1, -1},
      {"http://h:99999999999/", URI_ERROR_PORT_SYNTAX, "http:", "h:99999999999", "h", "", "", 0, "", "", "", 7,
       -1, -1, -1},
      {"http://h:00000000080/", 0, "http:", "h:00000000080", "h", "", "", 80, "", "", "", 7, -1, -1, -1},
      {"http://h:-1/", URI_ERROR_PORT_SYNTAX, "http:", "h:-1", "h", "", "", 0, "", "", "", 7, -1, -1, -1},
  };
  for (const auto& c : cases) {
    uri_components_s u;
    // Fills the record with nonzero bytes so that a field the split forgets to set shows up as a
    // wrong value, where a zeroed record would hide it.
    std::memset(&u, 0x55, sizeof u);
    EXPECT_EQ(file::get_uri_components(c.text, &u), c.result) << c.text;
    EXPECT_STREQ(u.scheme, c.scheme) << c.text;
    EXPECT_STREQ(u.authority, c.authority) << c.text;
    EXPECT_STREQ(u.host, c.host) << c.text;
    EXPECT_STREQ(u.user, c.user) << c.text;
    EXPECT_STREQ(u.password, c.password) << c.text;
    EXPECT_EQ(u.port, c.port) << c.text;
    EXPECT_STREQ(u.path, c.path) << c.text;
    EXPECT_STREQ(u.query, c.query) << c.text;
    EXPECT_STREQ(u.name, c.name) << c.text;
    EXPECT_EQ(u.authority_position, c.authority_position) << c.text;
    EXPECT_EQ(u.path_position, c.path_position) << c.text;
    EXPECT_EQ(u.query_position, c.query_position) << c.text;
    EXPECT_EQ(u.name_position, c.name_position) << c.text;
    // No row has a script or data scheme, so this position must stay unset throughout.
    EXPECT_EQ(u.data_position, -1) << c.text;
  }
}

TEST(UriComponents, ScriptAndDataCarryOnlyTheirDataPosition) {
  uri_components_s u;
  EXPECT_EQ(file::get_uri_components("javascript:go('/a?b#c')", &u), 0);
  EXPECT_EQ(u.scheme_type, URI_SCHEME_JAVASCRIPT);
  // The offset just past the colon: the scheme and its colon take 11 characters.
  EXPECT_EQ(u.data_position, 11);
  // The slash, ? and # after the scheme belong to the script and must not be split.
  EXPECT_EQ(u.path_position, -1);
  EXPECT_STREQ(u.path, "");
  EXPECT_EQ(file::get_uri_components("data:text/plain,x", &u), 0);
  EXPECT_EQ(u.data_position, 5);
  EXPECT_EQ(file::get_uri_components(nullptr, &u), ERROR_PARAMETER);
  EXPECT_EQ(file::get_uri_components("x", nullptr), ERROR_PARAMETER);
}

TEST(UriComponents, EachFieldReportsItsOwnOverflowAndStaysTerminated) {
  struct overflow_case {
    std::string text;
    int result;
    // The offset lets one loop check fields of different sizes.
    size_t field_offset;
    size_t field_size;
    // Characters left in the field. Name, authority and query hold two fewer than their size, the
    // path three fewer (4093 of 4096). The rows come in pairs: the longest text that fits, then
    // one character more, which gives the field's own code and keeps the same length.
    size_t kept;
  };
  const std::string a126(126, 'a'), a127(127, 'a');
  const overflow_case cases[] = {
      {"x#" + std::string(254, 'n'), 0, offsetof(uri_components_s, name), 256, 254},
      {"x#" + std::string(255, 'n'), URI_ERROR_NAME_OVERFLOW, offsetof(uri_components_s, name), 256, 254},
      {"http://" + a126 + "/", 0, offsetof(uri_components_s, authority), 128, 126},
      {"http://" + a127 + "/", URI_ERROR_AUTHORITY_OVERFLOW, offsetof(uri_components_s, authority), 128, 126},
      {"/" + std::string(4093, 'p'), 0, offsetof(uri_components_s, path), 4096, 4093},
      {std::string(4094, 'p'), URI_ERROR_PATH_OVERFLOW, offsetof(uri_components_s, path), 4096, 4093},
      {"x?" + std::string(1022, 'q'), 0, offsetof(uri_components_s, query), 1024, 1022},
      {"x?" + std::string(1023, 'q'), URI_ERROR_QUERY_OVERFLOW, offsetof(uri_components_s, query), 1024, 1022},
  };
  for (const auto& c : cases) {
    uri_components_s u;
    EXPECT_EQ(file::get_uri_components(c.text.c_str(), &u), c.result) << c.text.size();
    const char* field = reinterpret_cast<const char*>(&u) + c.field_offset;
    // The field's size bounds the count, so a missing terminator gives a wrong length and does not
    // run on into the next field.
    EXPECT_EQ(strnlen(field, c.field_size), c.kept) << c.text.size();
  }
}

TEST(UriUrlAndName, SplitsAtTheFirstHash) {
  char url[16], name[8];
  EXPECT_EQ(file::get_uri_url_n_name("a.htm#x#y", url, name), 0);
  EXPECT_STREQ(url, "a.htm");
  // Later hashes belong to the name.
  EXPECT_STREQ(name, "x#y");
  // The name buffer may be null when only the address is wanted.
  EXPECT_EQ(file::get_uri_url_n_name("a.htm", url, nullptr), 0);
  EXPECT_STREQ(url, "a.htm");
  // The address fits, but the name has nine characters and its buffer takes seven and a
  // terminator. The cut name is still ended and the address is whole.
  EXPECT_EQ(file::get_uri_url_n_name("abcdef#long-name", url, name, sizeof url, sizeof name), ERROR_OVERFLOW);
  EXPECT_STREQ(url, "abcdef");
  EXPECT_STREQ(name, "long-na");
}

TEST(UriCloudRoot, OnlyForCloudTexts) {
  char out[4096];
  EXPECT_EQ(file::get_uri_root("vfc://Archive/d/x.txt", out), 0);
  EXPECT_STREQ(out, "vfc://Archive/");
  // The scheme matches in any case and backslashes work as slashes. The root above keeps its
  // scheme and last slash, while the authority is the bare name.
  EXPECT_EQ(file::get_uri_authority("VFC:\\\\Archive\\d", out), 0);
  EXPECT_STREQ(out, "Archive");
  std::strcpy(out, "junk");
  // A text that is not a cloud address gives the soft error and an emptied buffer, so old contents
  // cannot be taken for a result.
  EXPECT_EQ(file::get_uri_root("http://host/a", out), ERROR_SOFT);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(file::get_uri_authority("C:\\a", out), ERROR_SOFT);
  EXPECT_STREQ(out, "");
}

TEST(CompareHttpUrls, ComparesWhatFollowsTheSchemeWithCase) {
  struct compare_case {
    const char* a;
    const char* b;
    // 0 for equal, -1 or 1 for the order. A first text without a scheme gives -1 whatever the
    // second is, even the same text, so 0 needs a scheme on both sides.
    int result;
  } cases[] = {
      {"http://host/a", "https://host/a", 0},
      {"http://Host/a", "http://host/a", -1},
      {"http://host/b", "http://host/a", 1},
      {"host/a", "http://host/a", -1},
      {"http://host/a", "host/a", 1},
      {"host/a", "host/a", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(file::compare_http_urls(c.a, c.b), c.result) << c.a << " " << c.b;
}

TEST(DecodeUrl, EscapesAndBadPercents) {
  struct decode_case {
    const char* text;
    const char* decoded;
    // A bad percent adds its offset to the syntax code. Only the first is reported: x%zz%41%g1
    // gives 1, though the decoding goes on, turns %41 into A and copies the bad escapes as they
    // stand. A plus sign is not turned into a space.
    int result;
  } cases[] = {
      {"%41%2f", "A/", 0},
      {"a+b%20c", "a+b c", 0},
      {"100%", "100%", ERROR_SYNTAX | 3},
      {"%4", "%4", ERROR_SYNTAX | 0},
      {"x%zz%41%g1", "x%zzA%g1", ERROR_SYNTAX | 1},
      {"%00x", "", 0},  // an encoded NUL ends the text
      {"", "", 0},
  };
  for (const auto& c : cases) {
    char out[32];
    // The parameter is a writable text, but these are literals, so decoding into a separate buffer
    // must not write to the source.
    EXPECT_EQ(file::decode_url(const_cast<char*>(c.text), out), c.result) << c.text;
    EXPECT_STREQ(out, c.decoded) << c.text;
    char in_place[32];
    std::strcpy(in_place, c.text);
    // A null output means decoding in place, which needs the writable copy made above.
    EXPECT_EQ(file::decode_url(in_place, nullptr), c.result) << c.text;
    EXPECT_STREQ(in_place, c.decoded) << c.text;
  }
  // In place, a text longer than any work buffer decodes whole.
  std::string long_text(6000, 'x');
  long_text += "%41";
  EXPECT_EQ(file::decode_url(long_text.data(), nullptr), 0);
  // Decoding shortens the text but not the string object, so the length is measured to the
  // terminator: 6003 characters become 6001.
  EXPECT_EQ(std::strlen(long_text.c_str()), 6001u);
  EXPECT_EQ(long_text[6000], 'A');
  EXPECT_EQ(file::decode_url(nullptr, nullptr), ERROR_PARAMETER);
}

TEST(QueryParameter, ReadsPairsUntilTheEmptyName) {
  const char* cursor = "a=1&bb=%20&c&d=";
  char name[8], value[8];
  // The size counts characters without the terminator, so arrays of 8 are passed as 7. The cursor
  // moves past the pair, ready for the next call.
  EXPECT_EQ(file::get_query_parameter(&cursor, name, value, 7), 0);
  EXPECT_STREQ(name, "a");
  EXPECT_STREQ(value, "1");
  EXPECT_EQ(file::get_query_parameter(&cursor, name, value, 7), 0);
  EXPECT_STREQ(name, "bb");
  EXPECT_STREQ(value, "%20");  // not decoded
  // The name runs to '=': "c&d" is one name with an empty value.
  EXPECT_EQ(file::get_query_parameter(&cursor, name, value, 7), 0);
  EXPECT_STREQ(name, "c&d");
  EXPECT_STREQ(value, "");
  EXPECT_EQ(file::get_query_parameter(&cursor, name, value, 7), ERROR_EOD);

  const char* flag = "only";
  EXPECT_EQ(file::get_query_parameter(&flag, name, value, 7), 0);
  EXPECT_STREQ(name, "only");
  EXPECT_STREQ(value, "");
  // The cursor stops on the terminator, not beyond it, so one more call reports the end.
  EXPECT_EQ(*flag, 0);
  EXPECT_EQ(file::get_query_parameter(&flag, name, value, 7), ERROR_EOD);

  const char* empty_name = "=v&x=1";
  // An empty name ends the reading even though x=1 follows.
  EXPECT_EQ(file::get_query_parameter(&empty_name, name, value, 7), ERROR_EOD);

  const char* long_pair = "name=toolongvalue&n=2";
  // The value is cut to four characters, but the cursor still moves to the next pair, so a caller
  // can go on after an overflow.
  EXPECT_EQ(file::get_query_parameter(&long_pair, name, value, 4), ERROR_OVERFLOW);
  EXPECT_STREQ(name, "name");
  EXPECT_STREQ(value, "tool");
  EXPECT_STREQ(long_pair, "n=2");
  EXPECT_EQ(file::get_query_parameter(nullptr, name, value, 4), ERROR_PARAMETER);
}

TEST(UriClip, CutsInPlace) {
  using clip_function = int (*)(char*);
  struct clip_case {
    clip_function clip;
    const char* text;
    // Expected text, the same as the input wherever the result is an error. clip_query_or_id
    // leaves a#n.htm alone but cuts a#b#c at its last hash. clip_file_extension cuts at the last
    // dot, even one in a folder name, so dir.d/name becomes dir.
    const char* clipped;
    int result;
  } cases[] = {
      {file::clip_uri_authority, "http://host/dir/x.htm", "/dir/x.htm", 0},
      {file::clip_uri_authority, "http://host/dir/x.htm?q#n", "/dir/x.htm?q#n", 0},
      {file::clip_uri_authority, "/dir/x.htm", "/dir/x.htm", 0},
      {file::clip_uri_authority, "C:\\dir\\x.htm", "C:\\dir\\x.htm", ERROR_EOD},
      {file::clip_uri_authority, "http://host", "http://host", ERROR_EOD},
      {file::clip_uri_authority, "http://host:x/a", "http://host:x/a", ERROR_EOD},
      {file::clip_uri_authority, "file:///C:/x.htm", "/C:/x.htm", 0},
      {file::clip_uri_path, "http://host/dir/x.htm", "http://host", 0},
      {file::clip_uri_path, "http:\\\\host\\dir", "http:\\\\host", 0},
      {file::clip_uri_path, "//cdn/x.js", "//cdn", 0},
      {file::clip_uri_path, "http://host", "http://host", 0},
      {file::clip_uri_path, "C:\\dir\\x", "C:\\dir\\x", ERROR_EOD},
      {file::clip_query_or_id, "a.htm?x=1#n", "a.htm", 0},
      {file::clip_query_or_id, "a.htm#n", "a.htm", 0},
      {file::clip_query_or_id, "a#n.htm", "a#n.htm", 0},
      {file::clip_query_or_id, "a#b#c/d", "a#b#c/d", 0},
      {file::clip_query_or_id, "a#b#c", "a#b", 0},
      {file::clip_id_reference, "a.htm#n.x", "a.htm", 0},
      {file::clip_id_reference, "a.htm#n?x", "a.htm#n?x", 0},
      {file::clip_id_reference, "a.htm", "a.htm", 0},
      {file::clip_file_extension, "dir.d/a.tar.gz", "dir.d/a.tar", 0},
      {file::clip_file_extension, "dir.d/name", "dir", 0},
      {file::clip_file_extension, "name", "name", ERROR_EOD},
  };
  for (const auto& c : cases) {
    // The functions write into the text they are given, so they need a copy and not the literal.
    char text[64];
    std::strcpy(text, c.text);
    EXPECT_EQ(c.clip(text), c.result) << c.text;
    EXPECT_STREQ(text, c.clipped) << c.text;
    // Repeated with the row's own function, so the null check covers all five.
    EXPECT_EQ(c.clip(nullptr), ERROR_PARAMETER);
  }
}

// Downloads themselves are tested with the HTTP client against a local server.
TEST(HttpGetFile, RefusesNullArguments) {
  char name[4096] = "junk";
  EXPECT_EQ(file::http_get_file(nullptr, name, 0, 0), ERROR_PARAMETER);
  // The name is emptied even though the call is refused.
  EXPECT_STREQ(name, "");
}
