// Web archives through the conversion list: Python-built archives of a
// Debian manual page convert as the clean-up converts the page itself, and
// their extracted parts are the page and pictures they were built from.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/box_answers.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/script/script_hooks.h"
#include "FrameWork/Translate/exchange/translate.h"
#include "Platform/module_path.h"
#include "tests/support/scratch_folder.h"

namespace {

std::string mt_read(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The text from the BODY start tag on: the wrappers' heads name their
// sources, which differ.
std::string mt_body(const std::string& html) {
  size_t at = html.find("<BODY");
  if (at == std::string::npos) at = html.find("<body");
  return at == std::string::npos ? html : html.substr(at);
}

// The extraction folders in the private temporary folder.
std::set<std::string> mt_extract_folders() {
  std::set<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(platform::temp_folder(), error))
    if (entry.path().filename().string().rfind("MHT_Extract_", 0) == 0) names.insert(entry.path().filename());
  return names;
}

// The extraction folders made since `before` that stay. Tests in other
// processes extract archives meanwhile and remove their folders when their
// conversion ends, so a new folder counts only once it has stayed a few
// seconds (20 at most).
size_t mt_extract_folders_left(const std::set<std::string>& before) {
  std::set<std::string> left;
  for (int wait = 0; wait < 200; ++wait) {
    left.clear();
    for (const std::string& name : mt_extract_folders())
      if (!before.count(name)) left.insert(name);
    if (left.empty()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return left.size();
}

struct translate_mht : ::testing::Test {
  std::string folder = test_support::scratch_folder("translate_mht_").string();
  std::string data = std::string(CADREL_TEST_DATA) + "/mht/";
  void SetUp() override {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    translate::initialize_conversion_list();
    *translate::pre_process_hook() = sl_hook_s{};
    *translate::post_process_hook() = sl_hook_s{};
    test_boxes::box_texts().clear();
    mb::set_dialog_runner(test_boxes::answer_box<1>);
  }
  void TearDown() override {
    std::error_code left;
    std::filesystem::remove_all(folder, left);
    mb::set_dialog_runner(nullptr);
  }

  static int convert(const std::string& source, const std::string& destination, uint32_t from, uint32_t to,
                     const char* name) {
    translate object;
    object.flags = 0;
    translate_select_s select{};
    std::snprintf(select.source, sizeof select.source, "%s", source.c_str());
    std::snprintf(select.destination, sizeof select.destination, "%s", destination.c_str());
    select.source_format = from;
    select.destination_format = to;
    select.conversion = translate::xlcl_find_by_name(name);
    return object.translate_file(&select, nullptr);
  }
};

TEST_F(translate_mht, ArchivesConvertAsTheirPageDoes) {
  const std::string page = folder + "/page.htm";
  ASSERT_EQ(convert(data + "libxslt-extra.html", page, FT_HTML, FT_HTML, "HTMLtoHTML"), 0);
  const std::string expected = mt_body(mt_read(page));
  ASSERT_NE(expected.find("libxslt"), std::string::npos);
  const std::set<std::string> folders_before = mt_extract_folders();
  for (const char* archive : {"extra_qp.mht", "extra_b64.mht"}) {
    SCOPED_TRACE(archive);
    const std::string out = folder + "/" + archive + ".htm";
    ASSERT_EQ(convert(data + archive, out, FT_MHT, FT_HTML, "MHTtoHTML"), 0);
    std::string got = mt_body(mt_read(out));
    // A part of an archive ends with an empty paragraph before the wrapper
    // closes; the rest is the page's clean-up.
    const std::string ending = "<P STYLE=\"margin: 0pt\">&#160;</P>\r\n";
    const size_t end = got.rfind(ending);
    ASSERT_NE(end, std::string::npos);
    got.erase(end, ending.size());
    EXPECT_TRUE(got == expected) << "the archive's clean-up differs from the page's";
  }
  EXPECT_EQ(mt_extract_folders_left(folders_before), 0u);
  EXPECT_TRUE(test_boxes::box_texts().empty());
}

TEST_F(translate_mht, ExtractedPartsAreWhatTheArchiveWasBuiltFrom) {
  const struct {
    const char* archive;
    bool lines_sent_crlf;  // quoted-printable text keeps the CR LF ends it was sent with
  } archives[] = {{"extra_qp.mht", true}, {"extra_b64.mht", false}};
  for (const auto& a : archives) {
    const char* archive = a.archive;
    SCOPED_TRACE(archive);
    const std::string into = folder + "/" + archive + "_parts/";
    std::filesystem::create_directories(into);
    ASSERT_EQ(convert(data + archive, into, FT_MHT, FT_MHT_EXTRACTED, "MHTtoFiles"), 0);
    for (const char* name : {"home.png", "left.png", "right.png", "up.png"})
      EXPECT_TRUE(mt_read(into + name) == mt_read(data + name)) << name;
    // The page as Python's email decodes it from the same archive.
    std::string page = mt_read(data + "libxslt-extra.html"), sent;
    for (char c : page) sent += c == '\n' && a.lines_sent_crlf ? std::string("\r\n") : std::string(1, c);
    EXPECT_TRUE(mt_read(into + "libxslt-extra.html") == sent);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(into)) files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 5);
  }
  ASSERT_EQ(test_boxes::box_texts().size(), 2u);
  EXPECT_EQ(test_boxes::box_texts()[0], "5 files extracted.");
}


// A base64 text of the bytes, in lines of 76 characters.
std::string mt_base64(const std::string& bytes) {
  static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t at = 0; at < bytes.size(); at += 3) {
    uint32_t n = static_cast<uint8_t>(bytes[at]) << 16;
    if (at + 1 < bytes.size()) n |= static_cast<uint8_t>(bytes[at + 1]) << 8;
    if (at + 2 < bytes.size()) n |= static_cast<uint8_t>(bytes[at + 2]);
    out += digits[(n >> 18) & 63];
    out += digits[(n >> 12) & 63];
    out += at + 1 < bytes.size() ? digits[(n >> 6) & 63] : '=';
    out += at + 2 < bytes.size() ? digits[n & 63] : '=';
    if (out.size() % 78 == 76) out += "\r\n";
  }
  return out;
}

// A picture of an archive's page is converted into the output's picture
// folder as the page's own clean-up does, not left out as if the output had
// no folder.
TEST_F(translate_mht, PicturesOfAnArchivesPageAreWrittenAsThePagesAre) {
  const std::string page_text = "<html><head><title>P</title></head><body><p>Before</p>\r\n"
                                "<p><img src=\"home.png\" width=\"24\" height=\"24\" alt=\"Home\"></p>\r\n"
                                "<p>After</p></body></html>\r\n";
  const std::string picture = mt_read(data + "home.png");
  ASSERT_FALSE(picture.empty());
  std::filesystem::create_directories(folder + "/page");
  { std::ofstream(folder + "/page/page.html", std::ios::binary) << page_text; }
  { std::ofstream(folder + "/page/home.png", std::ios::binary) << picture; }
  const std::string archive =
      "MIME-Version: 1.0\r\nContent-Type: multipart/related; boundary=\"b1\"; type=\"text/html\"\r\n\r\n"
      "--b1\r\nContent-Type: text/html; charset=\"us-ascii\"\r\nContent-Transfer-Encoding: 7bit\r\n"
      "Content-Location: file:///C:/manual/page.html\r\n\r\n" + page_text +
      "--b1\r\nContent-Type: image/png\r\nContent-Transfer-Encoding: base64\r\n"
      "Content-Location: file:///C:/manual/home.png\r\n\r\n" + mt_base64(picture) + "\r\n--b1--\r\n";
  std::filesystem::create_directories(folder + "/archive");
  { std::ofstream(folder + "/archive.mht", std::ios::binary) << archive; }
  ASSERT_EQ(convert(folder + "/page/page.html", folder + "/page/out.htm", FT_HTML, FT_HTML, "HTMLtoHTML"), 0);
  ASSERT_EQ(convert(folder + "/archive.mht", folder + "/archive/out.htm", FT_MHT, FT_HTML, "MHTtoHTML"), 0);
  const std::string from_page = mt_read(folder + "/page/out.htm");
  const std::string from_archive = mt_read(folder + "/archive/out.htm");
  const std::string placed = "<IMG SRC=\"graphics/image_001.jpg\"";
  ASSERT_NE(from_page.find(placed), std::string::npos) << from_page;
  EXPECT_NE(from_archive.find(placed), std::string::npos) << from_archive;
  EXPECT_EQ(from_archive.find("IMAGE OMITTED"), std::string::npos);
  const std::string jpeg = mt_read(folder + "/archive/graphics/image_001.jpg");
  EXPECT_FALSE(jpeg.empty());
  EXPECT_TRUE(jpeg == mt_read(folder + "/page/graphics/image_001.jpg"));
}

}  // namespace
