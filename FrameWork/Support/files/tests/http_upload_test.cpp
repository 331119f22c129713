// Multipart uploads and raw requests against the local server: the body
// layout, its announced length, header safety, cancelling and verbs.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/http.h"
#include "FrameWork/Support/files/internet.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/files/tests/http_test_server.h"
#include "FrameWork/Support/core/tests/test_support.h"

namespace {

constexpr int FT_TEXT = 0x1812;

// A progress window whose user presses Cancel at the nth bar update.
class cancelling_progress : public progress {
 public:
  explicit cancelling_progress(int at) : at_(at) {}
  int update(int percent) override {
    if (++seen_ == at_) cancel();
    shown_at_update = submessage();
    return progress::update(percent);
  }
  std::string shown_at_update;  // the second line when the bar last moved

 private:
  int at_;
  int seen_ = 0;
};

struct request_s {
  std::string head;  // request line and headers
  std::string body;
};

class HttpUpload : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!support::app()->tmp_base[0]) std::strcpy(support::app()->tmp_base, "TST");
    server = new local_http_server(false);
    internet::open_internet();
  }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(server->ready()) << "the local test server did not start";
    std::strcpy(c.server_name, "127.0.0.1");
    c.port = static_cast<uint16_t>(server->port);
    ASSERT_EQ(c.connect(), 0);
  }
  void TearDown() override {
    for (auto& f : files) file::delete_file(f.first.c_str(), f.second, file::FO_TEMP_FILE);
  }

  HANDLE make_file(const std::string& content, std::string* name_out = nullptr) {
    char name[4096] = {};
    int result = 0;
    HANDLE file = file::create(name, file::FO_TEMP_FILE, &result, "TEST");
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    file::write(file, content.data(), static_cast<int>(content.size()));
    files.emplace_back(name, file);
    if (name_out) *name_out = name;
    return file;
  }

  // What the server received, as its echo returned it.
  request_s received() {
    xStringPool pool;
    EXPECT_EQ(c.read(&pool), 0);
    std::string all(pool.get_string_pointer(0), pool.get_pool_size());
    size_t end = all.find("\r\n\r\n");
    return {all.substr(0, end + 2), end == std::string::npos ? "" : all.substr(end + 4)};
  }
  static std::string header_value(const std::string& head, const std::string& name) {
    size_t at = head.find("\r\n" + name + ": ");
    if (at == std::string::npos) return "";
    at += name.size() + 4;
    return head.substr(at, head.find("\r\n", at) - at);
  }
  // The delimiter line a body opens with.
  static std::string delimiter_of(const std::string& body) { return body.substr(0, body.find("\r\n")); }

  static local_http_server* server;
  http c;
  std::vector<std::pair<std::string, HANDLE>> files;
};
local_http_server* HttpUpload::server = nullptr;

TEST_F(HttpUpload, TextPartsOnly) {
  HANDLE file = make_file("never read");
  ASSERT_EQ(c.post_file("/echo", "a=1", "/x/never.txt", file, FT_TEXT), 0);
  EXPECT_EQ(c.status, 200);
  request_s r = received();
  std::string d = delimiter_of(r.body);
  EXPECT_EQ(d.size(), 43u);
  EXPECT_EQ(d.substr(0, 29), std::string(29, '-'));
  EXPECT_EQ(r.body, d + "\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n" + d + "--\r\n");
  EXPECT_EQ(header_value(r.head, "Content-Type"), "multipart/form-data; boundary=" + d.substr(2));
  EXPECT_EQ(header_value(r.head, "Content-Length"), std::to_string(r.body.size()));
}

// A body streamed from a file cannot be sent again: the upload's redirect
// is its answer, not a transport failure.
TEST_F(HttpUpload, ARedirectIsTheAnswerNotFollowed) {
  HANDLE file = make_file("0123456789");
  ASSERT_EQ(c.post_file("/redirect", "file=x", "/x/f.txt", file, FT_TEXT), 0);
  EXPECT_EQ(c.status, 302);
}

TEST_F(HttpUpload, FilePartWithAnnouncedLength) {
  std::string path;
  HANDLE file = make_file("0123456789", &path);
  cancelling_progress window(0);
  c.progress = &window;
  ASSERT_EQ(c.post_file("/echo", "a=1&FILE=x&b=two", path.c_str(), file, FT_TEXT, nullptr, "file"), 0);
  request_s r = received();
  std::string d = delimiter_of(r.body);
  std::string name = path.substr(path.find_last_of('/') + 1);
  std::string expected = d + "\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n" + d + "\r\n" +
                         "Content-Disposition: form-data; name=\"FILE\"; filename=\"" + name +
                         "\"\r\nContent-Type: text/plain\r\n\r\n0123456789\r\n" + d + "\r\n" +
                         "Content-Disposition: form-data; name=\"b\"\r\n\r\ntwo\r\n" + d + "--\r\n";
  EXPECT_EQ(r.body, expected);
  EXPECT_EQ(header_value(r.head, "Content-Length"), std::to_string(expected.size()));
  EXPECT_EQ(header_value(r.head, "Connection"), "keep-alive");
  EXPECT_EQ(header_value(r.head, "Sec-Fetch-Dest"), "document");
  EXPECT_EQ(c.post_phase, 3u);
  EXPECT_EQ(window.percent(), 100);
  EXPECT_EQ(window.message(), "Sending Data...");
  EXPECT_EQ(window.shown_at_update.rfind("Estimated Time: ", 0), 0u) << window.shown_at_update;
  EXPECT_TRUE(window.cancel_disabled());
}

TEST_F(HttpUpload, StreamFormLargeFile) {
  std::string content;
  for (int i = 0; i < 70000; ++i) content += static_cast<char>('a' + i % 26);
  FILE* stream = std::tmpfile();
  ASSERT_NE(stream, nullptr);
  std::fwrite(content.data(), 1, content.size(), stream);
  ASSERT_EQ(c.post_file("/echo", "file=x", "C:\\docs\\big.txt", stream, FT_TEXT), 0);
  std::fclose(stream);
  request_s r = received();
  std::string d = delimiter_of(r.body);
  EXPECT_EQ(r.body, d + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"big.txt\"\r\n"
                        "Content-Type: text/plain\r\n\r\n" + content + "\r\n" + d + "--\r\n");
  EXPECT_EQ(header_value(r.head, "Connection"), "close");
  EXPECT_EQ(header_value(r.head, "Sec-Fetch-Dest"), "");
}

TEST_F(HttpUpload, NamesCannotAddHeaderLines) {
  HANDLE file = make_file("x");
  ASSERT_EQ(c.post_file("/echo", "a\"\r\nX-Evil: 1=v&file=", "/x/q\"\r\nX-Bad: 2.txt", file, FT_TEXT), 0);
  request_s r = received();
  EXPECT_EQ(r.body.find("\r\nX-Evil"), std::string::npos);
  EXPECT_EQ(r.body.find("\r\nX-Bad"), std::string::npos);
  EXPECT_NE(r.body.find("name=\"a%22%0D%0AX-Evil: 1\""), std::string::npos) << r.body;
}

TEST_F(HttpUpload, EncodedFieldsCannotAddFields) {
  HANDLE file = make_file("x");
  ASSERT_EQ(c.post_file("/echo", "note=1%26file%3Dy&caf%C3%A9=%25", "/x/f.txt", file, FT_TEXT), 0);
  request_s r = received();
  std::string d = delimiter_of(r.body);
  EXPECT_EQ(r.body, d + "\r\nContent-Disposition: form-data; name=\"note\"\r\n\r\n1&file=y\r\n" + d + "\r\n" +
                        "Content-Disposition: form-data; name=\"caf\xC3\xA9\"\r\n\r\n%\r\n" + d + "--\r\n");
}

TEST_F(HttpUpload, OverlongFormItem) {
  HANDLE file = make_file("x");
  box_counter boxes;
  std::string form = "a=" + std::string(513, 'v');
  EXPECT_EQ(c.post_file("/echo", form.c_str(), "/x/f.txt", file, FT_TEXT), ERROR_OVERFLOW);
  EXPECT_EQ(boxes.count(), 1u);
  form = "a=" + std::string(512, 'v');
  EXPECT_EQ(c.post_file("/echo", form.c_str(), "/x/f.txt", file, FT_TEXT), 0);
}

TEST_F(HttpUpload, CancelBeforeAndDuringTheFile) {
  std::string content(64 * 1024, 'z');
  HANDLE file = make_file(content);
  progress early;
  early.cancel();
  c.progress = &early;
  EXPECT_EQ(c.post_file("/echo", "file=x", "/x/f.txt", file, FT_TEXT), ERROR_CANCEL);
  EXPECT_EQ(c.busy_flags, 0u);

  c.progress = nullptr;
  ASSERT_EQ(c.get("/echo"), 0);  // the server's last request is now one without a body
  cancelling_progress late(3);
  c.progress = &late;
  EXPECT_EQ(c.post_file("/echo", "a=1&file=x", "/x/f.txt", file, FT_TEXT), ERROR_CANCEL);
  EXPECT_EQ(c.busy_flags, 0u);
  EXPECT_EQ(c.post_phase, 1u);

  // The aborted body never reached the server whole.
  c.progress = nullptr;
  ASSERT_EQ(c.get("/last"), 0);
  request_s last = received();
  EXPECT_EQ(last.body.find("--\r\n", last.body.size() >= 4 ? last.body.size() - 4 : 0), std::string::npos);
}

TEST_F(HttpUpload, RawRequests) {
  progress window;
  c.progress = &window;
  ASSERT_EQ(c.request_raw("/echo", "delete", nullptr, "X-Token: abc\r\nX-Other: 2\r\n", nullptr), 0);
  request_s r = received();
  EXPECT_EQ(r.head.rfind("DELETE /echo HTTP/1.0\r\n", 0), 0u) << r.head;
  EXPECT_EQ(header_value(r.head, "X-Token"), "abc");
  EXPECT_EQ(header_value(r.head, "X-Other"), "2");
  EXPECT_EQ(header_value(r.head, "Accept"), "");
  EXPECT_EQ(r.body, "");
  EXPECT_EQ(window.percent(), 100);

  HANDLE file = make_file("{\"k\":1}");
  ASSERT_EQ(c.request_raw("/echo", "put", file, "Content-Type: application/json", "application/json"), 0);
  r = received();
  EXPECT_EQ(r.head.rfind("PUT /echo HTTP/1.0\r\n", 0), 0u);
  EXPECT_EQ(header_value(r.head, "Accept"), "application/json");
  EXPECT_EQ(r.body, "{\"k\":1}");
  EXPECT_EQ(c.post_phase, 3u);

  EXPECT_EQ(c.request_raw("/echo", "GET /x HTTP/1.0\r\nX:", nullptr, nullptr, nullptr), ERROR_SYNTAX);
}

}  // namespace
