// The front end's RTF-to-HTML and text-to-HTML conversions end to end: the
// files made, tidy's verdict on them (no errors), the pictures beside the
// output, and "TexttoHTML", "PDFtoHTML", "PDFtoASCII", "PDFtoANSI" and
// "RTFtoANSI" run through translate_file; print images back to HTML.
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

// A test calls this once and keeps the name. The folder is removed at the end of a test that has
// no failure, so the files of a failed run stay for a look.
std::string rt_folder() {
  const std::string folder = test_support::scratch_folder("translate_rtf_text_").string();
  return folder;
}

// Binary mode keeps line feeds and bytes such as 0xE9 as given. The stream is a temporary, so the
// file is closed before the statement ends and the converter can open it next.
void rt_write(const std::string& name, const std::string& content) {
  std::ofstream(name, std::ios::binary) << content;
}

// Reads raw bytes, zeros included, which the PNG and UTF-16 checks need. A file that can't be
// opened gives an empty string, so a missing output shows up as a failed comparison.
std::string rt_read(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// tidy's exit code for the file: 0 clean, 1 warnings only, 2 errors; -1
// without tidy.
int rt_tidy(const std::string& file) {
  if (std::system("command -v tidy >/dev/null 2>&1") != 0) return -1;
  // The messages go to a ".tidy" file beside the page, which the tests print when the verdict
  // fails. The name stands in single quotes, so it must not hold one itself.
  const std::string command = "tidy -q -e '" + file + "' >'" + file + ".tidy' 2>&1";
  const int status = std::system(command.c_str());
  // std::system answers a wait status, not the exit code; WEXITSTATUS takes the code out of it.
  return WEXITSTATUS(status);
}

// High half first, as RTF writes picture data: the byte 0x89 becomes "89". The loop variable is
// unsigned so that bytes above 127 give indexes from 0 to 15.
std::string rt_hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) out += digits[c >> 4], out += digits[c & 15];
  return out;
}

TEST(TranslateRtfText, RtfDocumentsPassTidy) {
  const std::string folder = rt_folder();
  // The eight signature bytes of a PNG and 16 zeros. No viewer could show it, but the test needs
  // just bytes it can compare after the trip through hex.
  const std::string png = "\x89PNG\r\n\x1a\n" + std::string(16, '\0');
  // The last row leaves both groups open and holds a bad hex escape, an unknown control word and a
  // character number far out of range. It must still convert with 0 and pass tidy like the others.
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
    // The skip leaves the test at the first row, after the conversion's own result has been
    // checked.
    if (verdict < 0) GTEST_SKIP() << "tidy is missing";
    EXPECT_LT(verdict, 2) << name << "\n" << rt_read(destination + ".tidy");
  }
  // Only the "picture" row holds a picture, so its file gets number 001. The page names it without
  // a folder, which works because both lie side by side.
  EXPECT_EQ(rt_read(folder + "/image001.png"), png);
  EXPECT_NE(rt_read(folder + "/picture.htm").find("<IMG SRC=\"image001.png\">"), std::string::npos);
  if (!HasFailure()) std::filesystem::remove_all(folder);
}

TEST(TranslateRtfText, TextToHtmlThroughTheConversionList) {
  const std::string folder = rt_folder();
  const std::string source = folder + "/notes.txt";
  // The line has a leading tab, the characters HTML must escape, plain quotes and a single-byte
  // e-acute, so one small file covers the cases of the text converter.
  rt_write(source, "Title\n\n\tindented <b> & \"q\"\ncaf\xE9\n");
  translate::initialize_conversion_list();
  const int index = translate::xlcl_find_by_name("TexttoHTML");
  // An index of 0 counts as not found here, as do negative answers; rt_convert_by_name draws the
  // same line.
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
  // The tab has become eight spaces, and the angle brackets and the ampersand are escaped, while
  // the quotes stay as they were.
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

namespace {

// One conversion of the list by name, from a file to a file.
int rt_convert_by_name(const char* name, const std::string& source, const std::string& destination,
                       uint32_t from, uint32_t to) {
  // The list has to be filled before the search by name below.
  translate::initialize_conversion_list();
  translate_select_s select{};
  std::snprintf(select.source, sizeof select.source, "%s", source.c_str());
  std::snprintf(select.destination, sizeof select.destination, "%s", destination.c_str());
  select.source_format = from;
  select.destination_format = to;
  select.conversion = translate::xlcl_find_by_name(name);
  // An unknown name ends here, before translate_file is called, so no destination is made.
  if (select.conversion <= 0) return ERROR_PARAMETER;
  translate front;
  return front.translate_file(&select, nullptr);
}

// The words of a text, in order.
std::vector<std::string> rt_words(const std::string& text) {
  // A form feed separates words too, so the last word of a page does not join the first of the
  // next. Runs of separators add no empty words: "a  b\fc" gives three.
  std::vector<std::string> words;
  std::string word;
  for (const char c : text) {
    if (c == ' ' || c == '\r' || c == '\n' || c == '\f' || c == '\t') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  // A text that ends without a separator still has its last word pending.
  if (!word.empty()) words.push_back(word);
  return words;
}

}  // namespace

// LaTeX News 18 as a print image through both PDF entries, then that print
// image as HTML paragraphs: the page's words come through each step.
TEST(TranslateRtfText, PdfPrintImageThroughTheListAndBackToHtml) {
  const std::string folder = rt_folder();
  const std::string pdf = std::string(CADREL_TEST_DATA) + "/pdf/ltnews18.pdf";
  ASSERT_EQ(rt_convert_by_name("PDFtoASCII", pdf, folder + "/ascii.txt", FT_PDF, FT_ASCII), 0);
  ASSERT_EQ(rt_convert_by_name("PDFtoANSI", pdf, folder + "/ansi.txt", FT_PDF, FT_ANSI), 0);
  const std::string ascii = rt_read(folder + "/ascii.txt"), ansi = rt_read(folder + "/ansi.txt");
  EXPECT_NE(ascii.find("December"), std::string::npos) << ascii.substr(0, 3000);
  EXPECT_NE(ascii.find('\f'), std::string::npos);
  // The loop variable is unsigned; as a signed char a byte above 127 would be negative and pass
  // the comparison.
  for (const unsigned char c : ascii) EXPECT_LT(c, 0x80) << "ASCII output holds a byte above 127";
  // The ASCII image can't hold the bytes above 127 that the ANSI one may, so the number of words
  // is compared and not their spelling.
  EXPECT_EQ(rt_words(ascii).size(), rt_words(ansi).size());
  translate front;
  // Records (flag 0x1000) in UTF-16: the stream's header first, the
  // message list behind the records.
  ASSERT_EQ(front.pdf_to_print_image(pdf.c_str(), (folder + "/records.qvx").c_str(), XLF_PDF_STREAM_HEADER | 2, nullptr,
                                     nullptr), 0);
  const std::string records = rt_read(folder + "/records.qvx");
  // An assertion, because substr below throws when the text is shorter than its start position.
  ASSERT_GT(records.size(), 148u);
  EXPECT_EQ(records.substr(4, 4), "QVX^");
  // The length is given because the literal holds zero bytes: eight letters of two bytes each, low
  // byte first, make 16.
  EXPECT_NE(records.find(std::string("D\0e\0c\0e\0m\0b\0e\0r\0", 16)), std::string::npos);
  EXPECT_NE(records.find("No Warnings"), std::string::npos);
  // The same print image goes through both HTML forms: the block form has to open with a paragraph
  // tag, the inline form must hold none.
  ASSERT_EQ(front.print_image_to_html_block((folder + "/ansi.txt").c_str(), (folder + "/ansi.htm").c_str(), 0,
                                            nullptr), 0);
  const std::string html = rt_read(folder + "/ansi.htm");
  EXPECT_EQ(html.rfind("<p>", 0), 0u) << html.substr(0, 200);
  EXPECT_NE(html.find("December"), std::string::npos);
  ASSERT_EQ(front.print_image_to_html_inline((folder + "/ansi.txt").c_str(), (folder + "/inline.htm").c_str(), 0,
                                             nullptr), 0);
  EXPECT_EQ(rt_read(folder + "/inline.htm").find("<p>"), std::string::npos);
  if (!HasFailure()) std::filesystem::remove_all(folder);
}

TEST(TranslateRtfText, RtfPrintImageThroughTheList) {
  const std::string folder = rt_folder();
  // The escape for e9 has to come out as the single byte E9 in the ANSI text and as the pair E9 00
  // in the UTF-16 text.
  rt_write(folder + "/a.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Courier;}}\\f0 First paragraph\\par Caf\\'e9\\par}");
  ASSERT_EQ(rt_convert_by_name("RTFtoANSI", folder + "/a.rtf", folder + "/a.txt", FT_RTF, FT_ANSI), 0);
  const std::string text = rt_read(folder + "/a.txt");
  EXPECT_NE(text.find("First paragraph"), std::string::npos) << text;
  EXPECT_NE(text.find("Caf\xe9"), std::string::npos) << text;
  ASSERT_EQ(rt_convert_by_name("RTFtoUNICODE", folder + "/a.rtf", folder + "/u.txt", FT_RTF, FT_UNICODE), 0);
  const std::string wide = rt_read(folder + "/u.txt");
  EXPECT_NE(wide.find(std::string("C\0a\0f\0\xe9\0", 8)), std::string::npos);
  if (!HasFailure()) std::filesystem::remove_all(folder);
}
