// Qualifying URL references against a base URL and against a document (its
// BASE element, its own path or its file name), and cutting a URL back to
// its folder.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/core/result_codes.h"

TEST(ClipUriFilename, KeepsTheFolder) {
  struct clip_case {
    const char* text;
    const char* clipped;
    int result;
  } cases[] = {
      {"http://host/dir/page.htm?x=1", "http://host/dir/", 0},
      {"http://host/dir/page.htm", "http://host/dir/", 0},
      {"http://host/dir/page", "http://host/dir/", ERROR_EOD},
      {"http://host/a.b/c", "http://host/a.b/c", ERROR_EOD},  // dots only in an earlier folder
      {"http://host.com/x#n", "http://host.com/", 0},         // dots of the host do not count
      {"http://host", "http://host", ERROR_EOD},
      {"http://host?q", "http://host", 0},
      {"vfc:\\\\Archive\\d\\x.txt", "vfc:\\\\Archive\\d\\", 0},
      {"C:\\dir\\a.htm", "C:\\dir\\", 0},
      {"page.htm", "", ERROR_EOD},
  };
  for (const auto& c : cases) {
    char text[64];
    std::strcpy(text, c.text);
    EXPECT_EQ(file::clip_uri_filename(text), c.result) << c.text;
    EXPECT_STREQ(text, c.clipped) << c.text;
  }
}

TEST(QualifyUrl, AgainstABase) {
  struct qualify_case {
    const char* base;
    const char* reference;
    const char* out;
    int result;
    int flags;
  } cases[] = {
      {"http://host/dir/page.htm", "/img/x.gif", "http://host/img/x.gif", 0, QU_ROOT_SPECIFIED},
      {"http://host/dir/page.htm", "\\img\\x.gif", "http://host\\img\\x.gif", 0, QU_ROOT_SPECIFIED},
      {"http://host/dir/page.htm", "../x.htm", "http://host/dir/x.htm", 0, QU_RELATIVE},
      {"http://host/dir/", "x.htm", "http://host/dir/x.htm", 0, QU_RELATIVE},
      {"http://host/dir/page.htm", "#top", "http://host/dir/page.htm#top", 0, QU_NAME_APPEND},
      {"http://host/dir/page.htm", "https://other/x", "https://other/x", 0, URI_SCHEME_HTTPS},
      {"http://host/dir/page.htm", "//cdn/x.js", "//cdn/x.js", 0, URI_SCHEME_HTTP},
      {"http://host/dir/page.htm", "made:up", "made:up", 0, URI_SCHEME_UNKNOWN & QU_SCHEME_MASK},
      {"", "x.htm", "", ERROR_SOFT, QU_NO_PATH_BASIS},
      {nullptr, "x.htm", "", ERROR_SOFT, QU_NO_PATH_BASIS},
      {"C:\\a\\b\\", "..\\..\\x", "C:\\x", 0, QU_RELATIVE},
      // A failed join puts its own code into the flags.
      {"C:\\a\\b\\", "..\\..\\..\\x", "", static_cast<int>(0x80040000u), static_cast<int>(0x80040000u)},
  };
  for (const auto& c : cases) {
    char out[4096] = "junk";
    int flags = 0x40000000 | QU_RESULT_MASK;  // the caller's bit survives, the rest is cleared
    EXPECT_EQ(file::qualify_url(c.base, c.reference, out, &flags, 0), c.result) << c.reference;
    EXPECT_STREQ(out, c.out) << c.reference;
    EXPECT_EQ(flags, 0x40000000 | c.flags) << c.reference;
  }
}

TEST(QualifyUrl, BaseFormBoundsItsOutput) {
  char out[16];
  EXPECT_EQ(file::qualify_url("http://host/dir/page.htm", "#t", out, nullptr, sizeof out), ERROR_OVERFLOW);
  EXPECT_EQ(std::strlen(out), 15u);
  EXPECT_EQ(file::qualify_url("http://h/d/", "#0123456789", out, nullptr, sizeof out), ERROR_OVERFLOW);
  EXPECT_EQ(file::qualify_url("http://h/", "ftp://long.example/x", out, nullptr, sizeof out), ERROR_OVERFLOW);
  EXPECT_STREQ(out, "ftp://long.exam");
  EXPECT_EQ(file::qualify_url("http://h/", "x", nullptr, nullptr, 0), ERROR_PARAMETER);
  EXPECT_EQ(file::qualify_url("http://h/", nullptr, out, nullptr, 0), ERROR_PARAMETER);
}

namespace {

namespace fs = std::filesystem;

class QualifyInDocument : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(document.map_new(0, 0, 0), 0); }
  void TearDown() override {
    if (!folder.empty()) fs::remove_all(folder);
  }
  void add_lines(const std::vector<std::string>& lines) {
    for (const auto& line : lines) ASSERT_EQ(document.insert_line(document.line_count, line.c_str()), 0);
  }
  // A document loaded from a file, so that it has a file name.
  void load_file(const std::string& text) {
    folder = fs::temp_directory_path() /
             ("file_uri_qualify_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(folder);
    file_name = (folder / "page.htm").string();
    std::ofstream(file_name, std::ios::binary) << text;
    md_map_control_s request{};
    std::snprintf(request.file_name, sizeof request.file_name, "%s", file_name.c_str());
    ASSERT_EQ(document.map_file(&request), 0);
  }
  int qualify(const char* reference) {
    flags = 0;
    return file::qualify_url(&document, reference, out, &flags);
  }

  mapped_data document;
  fs::path folder;
  std::string file_name;
  char out[4096] = {};
  int flags = 0;
};

TEST_F(QualifyInDocument, AbsoluteReferencesAreCopied) {
  struct absolute_case {
    const char* reference;
    int scheme;
  } cases[] = {
      {"C:\\img\\x.gif", URI_SCHEME_NONE},
      {"\\\\srv\\share\\x.gif", URI_SCHEME_NONE},
      {"\\img\\x.gif", URI_SCHEME_NONE},
      {"https://host/x.gif", URI_SCHEME_HTTPS},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(qualify(c.reference), 0) << c.reference;
    EXPECT_STREQ(out, c.reference);
    EXPECT_EQ(flags, QU_ABS_PATH_SPECIFIED | c.scheme) << c.reference;
  }
}

TEST_F(QualifyInDocument, BaseElementInTheHead) {
  struct base_case {
    std::vector<std::string> lines;
    const char* reference;
    const char* out;
    int flags;
  } cases[] = {
      {{"<html><head>", "<base href=\"http://host/a/b.htm\">", "</head>"}, "c.gif", "http://host/a/c.gif",
       QU_RELATIVE | URI_SCHEME_HTTP},
      {{"<HEAD><BASE HREF='http://host/a/'></HEAD>"}, "/c.gif", "http://host/c.gif",
       QU_ROOT_SPECIFIED | QU_RELATIVE | URI_SCHEME_HTTP},
      {{"< Base\tHref = http://host/a/b.htm >"}, "../c.gif", "http://host/c.gif", QU_RELATIVE | URI_SCHEME_HTTP},
      // A fragment names a place in the base document itself.
      {{"<base href=\"http://host/a/b.htm\">"}, "#top", "http://host/a/b.htm#top", QU_NAME_APPEND | URI_SCHEME_HTTP},
      {{"<base href=\"D:\\site\\docs\">"}, "/x.gif", "D:\\x.gif", QU_ROOT_SPECIFIED | QU_RELATIVE},
      {{"<base href=\"D:\\site\\docs\">"}, "img\\x.gif", "D:\\site\\docs\\img\\x.gif", QU_RELATIVE},
      {{"<base href=\"docs/sub\">"}, "/x.gif", "docs/sub/x.gif", QU_ROOT_SPECIFIED | QU_RELATIVE},
      // A UNC base is rooted at its server and share.
      {{"<base href=\"\\\\srv\\share\\dir\">"}, "/x.gif", "\\\\srv\\share\\x.gif",
       QU_ROOT_SPECIFIED | QU_RELATIVE},
      {{"<base href=\"\\\\srv\\\">"}, "/x.gif", "\\\\srv\\x.gif", QU_ROOT_SPECIFIED | QU_RELATIVE},
      {{"<base href=\"http://host/a/\">"}, "../../x", "", QU_RELATIVE | QU_ERROR | URI_SCHEME_HTTP},
  };
  for (const auto& c : cases) {
    mapped_data fresh;
    ASSERT_EQ(fresh.map_new(0, 0, 0), 0);
    for (const auto& line : c.lines) ASSERT_EQ(fresh.insert_line(fresh.line_count, line.c_str()), 0);
    int f = 0;
    EXPECT_EQ(file::qualify_url(&fresh, c.reference, out, &f), 0) << c.lines[0];
    EXPECT_STREQ(out, c.out) << c.lines[0];
    EXPECT_EQ(f, c.flags) << c.lines[0];
  }
}

TEST_F(QualifyInDocument, BaseElementsThatDoNotCount) {
  const std::vector<std::string> documents[] = {
      {"<head><base target=\"_top\" href=\"http://host/a/\"></head>"},  // HREF must come first
      {"<html><body>", "<base href=\"http://host/a/\">"},               // after the body starts
      {"<p>text</p><base href=\"http://host/a/\">"},
      {"</head>", "<base href=\"http://host/a/\">"},
      {"<basefont href=\"http://host/a/\">"},
      {"<base href=\"http://host/" + std::string(5000, 'x') + "/\">"},  // cut by the scanner
      {"<base"},
  };
  for (const auto& lines : documents) {
    mapped_data fresh;
    ASSERT_EQ(fresh.map_new(0, 0, 0), 0);
    for (const auto& line : lines) ASSERT_EQ(fresh.insert_line(fresh.line_count, line.c_str()), 0);
    int f = 0;
    EXPECT_EQ(file::qualify_url(&fresh, "c.gif", out, &f), ERROR_SOFT) << lines[0].substr(0, 40);
    EXPECT_STREQ(out, "c.gif");
    EXPECT_EQ(f, QU_NO_PATH_BASIS);
  }
}

TEST_F(QualifyInDocument, TheDocumentsOwnPath) {
  document.set_path("http://host/docs/index.htm");
  EXPECT_EQ(qualify("img/x.gif"), 0);
  EXPECT_STREQ(out, "http://host/docs/img/x.gif");
  EXPECT_EQ(flags, QU_RELATIVE | URI_SCHEME_HTTP);
  EXPECT_EQ(qualify("/img/x.gif"), 0);
  EXPECT_STREQ(out, "http://host/img/x.gif");
  // A path without scheme is taken as the folder it names.
  document.set_path("C:\\site\\docs");
  EXPECT_EQ(qualify("x.gif"), 0);
  EXPECT_STREQ(out, "C:\\site\\docs\\x.gif");
  EXPECT_EQ(qualify("/x.gif"), 0);
  EXPECT_STREQ(out, "C:\\x.gif");
  EXPECT_EQ(qualify("..\\..\\..\\x.gif"), 0);
  EXPECT_EQ(flags, QU_RELATIVE | QU_ERROR);
}

TEST_F(QualifyInDocument, TheDocumentsFileName) {
  load_file("<html><body>no base here</body></html>\r\n");
  const std::string folder_text = folder.string() + "/";
  EXPECT_EQ(qualify("img/x.gif"), 0);
  EXPECT_EQ(std::string(out), folder_text + "img/x.gif");
  EXPECT_EQ(flags, QU_RELATIVE);
  EXPECT_EQ(qualify("#top"), 0);
  EXPECT_EQ(std::string(out), file_name + "#top");
  // A local rooted name keeps the root of the document's own file system.
  EXPECT_EQ(qualify("/x.gif"), 0);
  EXPECT_STREQ(out, "/x.gif");
}

TEST_F(QualifyInDocument, UntitledDocumentWithoutBase) {
  add_lines({"<html><head><title>t</title></head>"});
  EXPECT_EQ(qualify("c.gif"), ERROR_SOFT);
  EXPECT_STREQ(out, "c.gif");
  EXPECT_EQ(flags, QU_NO_PATH_BASIS);
  EXPECT_EQ(file::qualify_url(static_cast<mapped_data*>(nullptr), "c.gif", out, &flags), ERROR_PARAMETER);
}

}  // namespace
