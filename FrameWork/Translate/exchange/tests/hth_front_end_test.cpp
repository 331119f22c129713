// The front end's HTML clean-up of one file: the converted body in the
// destination, the counts kept, and sources that cannot be read.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Translate/exchange/translate.h"
#include "FrameWork/Translate/exchange/translate_options.h"

namespace {

std::string hth_file_text(const std::string& name) {
  std::string text;
  if (std::FILE* f = std::fopen(name.c_str(), "rb")) {
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
    std::fclose(f);
  }
  return text;
}

void hth_put_file(const std::string& name, const std::string& text) {
  if (std::FILE* f = std::fopen(name.c_str(), "wb")) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
}

TEST(HthFrontEnd, AFileIsCleanedAndItsCountsKept) {
  const std::string source = ::testing::TempDir() + "hth_front_end_source.htm";
  const std::string destination = ::testing::TempDir() + "hth_front_end_destination.htm";
  hth_put_file(source, "<HTML><BODY><P>one</P><TABLE><TR><TD>x</TD></TR></TABLE><P>two</P></BODY></HTML>");
  std::remove(destination.c_str());
  hth_options_s options{};
  translate_options::set_hth_defaults(&options);
  translate front_end;
  EXPECT_EQ(front_end.html_to_html(source.c_str(), destination.c_str(), 0, nullptr, &options), 0);
  const std::string out = hth_file_text(destination);
  EXPECT_NE(out.find("<P>one</P>"), std::string::npos) << out;
  EXPECT_NE(out.find("</HTML>"), std::string::npos) << out;
  EXPECT_EQ(front_end.clean_up_results[0], 3u);  // two paragraphs and the table
  EXPECT_EQ(front_end.clean_up_results[1], 1u);
  // The tidy conversion (mode 1) copies the body.
  EXPECT_EQ(front_end.html_to_html(source.c_str(), destination.c_str(), 1, nullptr, &options), 0);
  EXPECT_NE(hth_file_text(destination).find("<TD>x</TD>"), std::string::npos);
  std::remove(source.c_str());
  std::remove(destination.c_str());
}

TEST(HthFrontEnd, SourcesThatCannotBeReadWriteNothing) {
  const std::string destination = ::testing::TempDir() + "hth_front_end_missing.htm";
  std::remove(destination.c_str());
  translate front_end;
  hth_options_s options{};
  translate_options::set_hth_defaults(&options);
  EXPECT_LT(front_end.html_to_html("/nonexistent/folder/page.htm", destination.c_str(), 0, nullptr, &options), 0);
  EXPECT_TRUE(hth_file_text(destination).empty());
  EXPECT_EQ(front_end.html_to_html("", destination.c_str(), 0, nullptr, &options), ERROR_PARAMETER);
  // Other conversion kinds convert nothing.
  EXPECT_EQ(front_end.html_to_html("/nonexistent/page.htm", destination.c_str(), 2, nullptr, &options), 0);
}

}  // namespace
