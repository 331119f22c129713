// The front end's RTF-to-HTML and text-to-HTML conversions end to end: the
// files made, tidy's verdict on them (no errors), the pictures beside the
// output, and "TexttoHTML" and "PDFtoHTML" run through translate_file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Translate/exchange/translate.h"
#include "tests/support/scratch_folder.h"

namespace {

std::string rt_folder() {
  const std::string folder = test_support::scratch_folder("translate_rtf_text_").string();
  return folder;
}

void rt_write(const std::string& name, const std::string& content) {
  std::ofstream(name, std::ios::binary) << content;
}

std::string rt_read(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// tidy's exit code for the file: 0 clean, 1 warnings only, 2 errors; -1
// without tidy.
int rt_tidy(const std::string& file) {
  if (std::system("command -v tidy >/dev/null 2>&1") != 0) return -1;
  const std::string command = "tidy -q -e '" + file + "' >'" + file + ".tidy' 2>&1";
  const int status = std::system(command.c_str());
  return WEXITSTATUS(status);
}

std::string rt_hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) out += digits[c >> 4], out += digits[c & 15];
  return out;
}

TEST(TranslateRtfText, RtfDocumentsPassTidy) {
  const std::string folder = rt_folder();
  const std::string png = "\x89PNG\r\n\x1a\n" + std::string(16, '\0');
  const std::vector<std::pair<const char*, std::string>> rows = {
      {"paragraphs", "{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}}{\\info{\\title T & U}{\\author A}}\\qc Centre\\par"
                     "\\pard Left {\\b bold} {\\i it}\\par\\par caf\\'e9 \\u8364? \\bullet\\par}"},
      {"table", "{\\rtf1 Before\\par\\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell\\pard\\intbl b\\cell\\row"
                "\\trowd\\cellx1000\\cellx2000\\pard\\intbl c\\cell\\pard\\intbl\\cell\\row\\pard After\\par}"},
      {"picture", "{\\rtf1 Pic {\\*\\shppict{\\pict\\pngblip\\bliptag7 " + rt_hex(png) + "}}\\par}"},
      {"broken", "{\\rtf1 {\\b unclosed \\'zz \\foo  \\u99999999?"},
  };
  for (const auto& [name, rtf] : rows) {
    const std::string source = folder + "/" + name + ".rtf";
    const std::string destination = folder + "/" + name + ".htm";
    rt_write(source, rtf);
    translate front;
    ASSERT_EQ(front.rtf_to_html(source.c_str(), destination.c_str(), nullptr), 0) << name;
    const int verdict = rt_tidy(destination);
    if (verdict < 0) GTEST_SKIP() << "tidy is missing";
    EXPECT_LT(verdict, 2) << name << "\n" << rt_read(destination + ".tidy");
  }
  EXPECT_EQ(rt_read(folder + "/image001.png"), png);
  EXPECT_NE(rt_read(folder + "/picture.htm").find("<IMG SRC=\"image001.png\">"), std::string::npos);
  if (!HasFailure()) std::filesystem::remove_all(folder);
}

TEST(TranslateRtfText, TextToHtmlThroughTheConversionList) {
  const std::string folder = rt_folder();
  const std::string source = folder + "/notes.txt";
  rt_write(source, "Title\n\n\tindented <b> & \"q\"\ncaf\xE9\n");
  translate::initialize_conversion_list();
  const int index = translate::xlcl_find_by_name("TexttoHTML");
  ASSERT_GT(index, 0);
  translate_select_s select{};
  std::snprintf(select.source, sizeof select.source, "%s", source.c_str());
  std::snprintf(select.destination, sizeof select.destination, "%s/notes.htm", folder.c_str());
  select.source_format = FT_ANSI;
  select.destination_format = FT_HTML;
  select.conversion = index;
  translate front;
  ASSERT_EQ(front.translate_file(&select, nullptr), 0);
  const std::string html = rt_read(folder + "/notes.htm");
  EXPECT_NE(html.find("        indented &lt;b&gt; &amp; \"q\""), std::string::npos) << html;
  const int verdict = rt_tidy(folder + "/notes.htm");
  if (verdict < 0) GTEST_SKIP() << "tidy is missing";
  EXPECT_LT(verdict, 2) << rt_read(folder + "/notes.htm.tidy");
  if (!HasFailure()) std::filesystem::remove_all(folder);
}

// A real PDF (LaTeX News 18) through the list's "PDFtoHTML": one HTML file of
// its text that tidy finds no error in.
TEST(TranslateRtfText, PdfToHtmlThroughTheConversionList) {
  const std::string folder = rt_folder();
  translate::initialize_conversion_list();
  const int index = translate::xlcl_find_by_name("PDFtoHTML");
  ASSERT_GT(index, 0);
  translate_select_s select{};
  std::snprintf(select.source, sizeof select.source, "%s/pdf/ltnews18.pdf", CADREL_TEST_DATA);
  std::snprintf(select.destination, sizeof select.destination, "%s/ltnews18.htm", folder.c_str());
  select.source_format = FT_PDF;
  select.destination_format = FT_HTML;
  select.conversion = index;
  translate front;
  ASSERT_EQ(front.translate_file(&select, nullptr), 0);
  const std::string html = rt_read(folder + "/ltnews18.htm");
  EXPECT_NE(html.find("Issue 18, December 2007"), std::string::npos) << html.substr(0, 2000);
  const int verdict = rt_tidy(folder + "/ltnews18.htm");
  if (verdict < 0) GTEST_SKIP() << "tidy is missing";
  EXPECT_LT(verdict, 2) << rt_read(folder + "/ltnews18.htm.tidy");
  if (!HasFailure()) std::filesystem::remove_all(folder);
}

}  // namespace
