// What the FTP and HTTP functions answer for handles that name no object of
// their kind, and the parameter checks particular to them; nothing here
// reaches a server.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_strings/tests/internet_fixture.h"

namespace {

// Pins down how the FTP and HTTP functions answer handles, URLs and parameters they cannot use. A
// parameter of the wrong kind, count or length makes run return an error code with extended text.
// A well-formed call with a foreign handle or a URL that cannot be split returns 0 instead, and
// its code is found in last(), in the result or in both. The tests are independent of each other,
// and those that name a local file remove it afterwards.
constexpr uint32_t FTP_DELETE_FILE = 0xF00084;
constexpr uint32_t FTP_GET_FILE_SIZE = 0xF00086;
constexpr uint32_t FTP_GET_FIRST_FILE = 0xF00087;
constexpr uint32_t FTP_GET_NEXT_FILE = 0xF00088;
constexpr uint32_t FTP_OPEN_CONNECTION = 0xF00091;
constexpr uint32_t HTTP_GET_FILE = 0xF00101;
constexpr uint32_t HTTP_GET_STRING = 0xF00102;
constexpr uint32_t HTTP_OPEN_CONNECTION = 0xF00103;
constexpr uint32_t HTTP_POST = 0xF00104;

TEST(InternetHandles, FtpFunctionsRefuseHandlesOfNoFtpObject) {
  int other = 0;
  // The address of a local int serves as a handle that is not null yet names no FTP object; both
  // handles must get the same answers.
  for (void* handle : {static_cast<void*>(nullptr), static_cast<void*>(&other)}) {
    internet_call remove;
    remove.handle(handle).text("/x");
    ASSERT_EQ(remove.run(FTP_DELETE_FILE), 0);
    // Each function reports failure in its own result type: delete gives the code itself, the size
    // is -1 and the first-file search gives an empty string.
    EXPECT_EQ(uint32_t(remove.number()), 0x85000006u);
    EXPECT_EQ(remove.last(), 0x85000006u);
    EXPECT_EQ(remove.last_text(), "");
    internet_call size;
    size.handle(handle).text("/x");
    ASSERT_EQ(size.run(FTP_GET_FILE_SIZE), 0);
    EXPECT_EQ(size.number(), -1);
    internet_call first;
    first.handle(handle).text("*");
    ASSERT_EQ(first.run(FTP_GET_FIRST_FILE), 0);
    EXPECT_EQ(first.str(), "");
    EXPECT_EQ(first.last(), 0x85000006u);
  }
  // The integer 0 is the null handle; another number is no handle.
  internet_call zero;
  zero.integer(0);
  ASSERT_EQ(zero.run(FTP_GET_NEXT_FILE), 0);
  EXPECT_EQ(zero.last(), 0x85000006u);
  internet_call five;
  five.integer(5);
  EXPECT_EQ(five.run(FTP_GET_NEXT_FILE), SP_ERROR_TYPE);
  EXPECT_EQ(five.extended(), "Parameter 1, must be compatible HANDLE.");
}

TEST(InternetHandles, FtpOpenParameters) {
  struct {
    int user_length, password_length;
    int result;
    const char* detail;
  } cases[] = {
      {128, 0, SP_ERROR_TOO_LONG, "Parameter 2, maximum of 128 characters."},
      {1, 128, SP_ERROR_TOO_LONG, "Parameter 3, maximum of 128 characters."},
  };
  // The first row trips on the user name. The second keeps the user at one letter so that
  // parameter 2 passes and the password is what fails. Both show that 128 characters are already
  // too many.
  for (const auto& k : cases) {
    internet_call c;
    c.text("127.0.0.1").text(std::string(k.user_length, 'u')).text(std::string(k.password_length, 'p'));
    EXPECT_EQ(c.run(FTP_OPEN_CONNECTION), k.result);
    EXPECT_EQ(c.extended(), k.detail);
  }
  internet_call port;
  // A port given as text is refused, not converted, even when it holds digits.
  port.text("127.0.0.1").text("u").text("p").text("21");
  EXPECT_EQ(port.run(FTP_OPEN_CONNECTION), SP_ERROR_TYPE);
  EXPECT_EQ(port.extended(), "Parameter 4, must be compatible integer (int).");
  internet_call extra;
  // Five parameters are accepted, so it is the sixth that counts as extra.
  extra.text("127.0.0.1").text("u").text("p").integer(21).integer(0).integer(1);
  EXPECT_EQ(extra.run(FTP_OPEN_CONNECTION), SP_ERROR_EXTRA);
}

TEST(InternetHandles, HttpFunctionsRefuseHandlesOfNoHttpObject) {
  int other = 0;
  internet_call text;
  text.handle(&other).text("/echo");
  ASSERT_EQ(text.run(HTTP_GET_STRING), 0);
  EXPECT_EQ(text.str(), "");
  EXPECT_EQ(text.last(), 0x80000006u);
  // Unlike the FTP functions, which leave the text empty for such a handle, this one sets a
  // message along with the code.
  EXPECT_EQ(text.last_text(), "Invalid HTTP Object Handle");
  internet_call file;
  file.handle(&other).text("/echo").text(::testing::TempDir() + "cadrel_http_handle.txt");
  ASSERT_EQ(file.run(HTTP_GET_FILE), 0);
  EXPECT_EQ(uint32_t(file.number()), 0x80000006u);
  // Clears away whatever file the call may have made for its third parameter.
  std::remove((::testing::TempDir() + "cadrel_http_handle.txt").c_str());
}

TEST(InternetHandles, HttpParameters) {
  internet_call post;
  post.text("http://127.0.0.1:1/").text("not an array");
  EXPECT_EQ(post.run(HTTP_POST), SP_ERROR_TYPE);
  EXPECT_EQ(post.extended(), "Parameter 2, must be ANSI string array.");
  internet_call url;
  url.text(std::string(4096, 'h'));
  EXPECT_EQ(url.run(HTTP_OPEN_CONNECTION), SP_ERROR_TOO_LONG);
  EXPECT_EQ(url.extended(), "Parameter 1, maximum of 4096 characters.");
  // A URL that cannot be split: the null handle, the splitter's code, no text.
  internet_call bad;
  // The port "80x" is not a number, which is what stops the URL from being split.
  bad.text("http://h:80x/");
  ASSERT_EQ(bad.run(HTTP_OPEN_CONNECTION), 0);
  EXPECT_EQ(bad.type(), uint32_t(VP_BASE_HANDLE));
  EXPECT_EQ(bad.last(), 0x84000401u);
  EXPECT_EQ(bad.last_text(), "");
  // HTTPGetFile makes its local file even when the URL cannot be split.
  std::string name = ::testing::TempDir() + "cadrel_http_bad_url.txt";
  // A file left by an earlier run would make the check below pass by itself, so it is removed
  // before the call.
  std::remove(name.c_str());
  internet_call get;
  get.text("http://h:80x/").text(name);
  ASSERT_EQ(get.run(HTTP_GET_FILE), 0);
  EXPECT_EQ(uint32_t(get.number()), 0x84000401u);
  // The code is the same as for the open call above, but here a message comes with it.
  EXPECT_EQ(get.last_text(), "Error in URL components");
  // Opening for reading cannot create a file, so a non-null result proves that the call made it.
  FILE* made = std::fopen(name.c_str(), "rb");
  EXPECT_NE(made, nullptr);
  if (made) std::fclose(made);
  std::remove(name.c_str());
}

}  // namespace
