// Where the code to paste lies in a CF_HTML block: fragment, selection,
// the family's OpenElements and CloseElements fields, and headers whose
// offsets are missing, outside the block or crossing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "FrameWork/Clipboard/paste/html_clipboard.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

constexpr int FROM_MARK = -100;  // the offset of the row's marker

// A block from HTML in which [F F] [S S] mark the fragment and the
// selection (the marks are removed); an offset other than FROM_MARK is
// written as it stands.
std::string make_block(std::string html, int start_fragment = FROM_MARK, int end_fragment = FROM_MARK,
                       int start_selection = FROM_MARK, int end_selection = FROM_MARK) {
  int marks[4] = {-1, -1, -1, -1};
  const char* names[4] = {"[F", "F]", "[S", "S]"};
  for (int pass = 0; pass < 4; ++pass) {
    // The first mark in the text first, so that later positions stay right.
    int best = -1;
    size_t best_at = std::string::npos;
    for (int n = 0; n < 4; ++n) {
      const size_t at = html.find(names[n]);
      if (at < best_at) best_at = at, best = n;
    }
    if (best < 0) break;
    marks[best] = static_cast<int>(best_at);
    html.erase(best_at, 2);
  }
  const int given[4] = {start_fragment, end_fragment, start_selection, end_selection};
  // Every number has a fixed width, so the header's size does not depend on them.
  const char* format =
      "Version:0.9\r\nStartHTML:%016d\r\nEndHTML:%018d\r\nStartFragment:%012d\r\nEndFragment:%014d\r\n"
      "StartSelection:%012d\r\nEndSelection:%014d\r\n";
  char header[512];
  const int size = std::snprintf(header, sizeof header, format, 0, 0, 0, 0, 0, 0);
  int value[4];
  for (int n = 0; n < 4; ++n) value[n] = given[n] != FROM_MARK ? given[n] : marks[n] < 0 ? -1 : size + marks[n];
  std::snprintf(header, sizeof header, format, size, size + static_cast<int>(html.size()), value[0], value[1],
                value[2], value[3]);
  return header + html;
}

TEST(HtmlClipboardBlock, WhatIsPasted) {
  const std::string fields =
      "<html><body><!--StartFragment-->[F<!-- Field: OpenElements -->\r\n<table><tr><td>\r\n"
      "<!-- Field: /OpenElements -->\r\ncell text<!-- Field: CloseElements -->\r\n</td></tr></table>\r\n"
      "<!-- Field: /CloseElements -->\r\nF]<!--EndFragment--></body></html>";
  struct row {
    const char* name;
    std::string block;
    const char* paste;  // null: nothing to paste
    const char* open;
    const char* close;
  } rows[] = {
      {"fragment only", make_block("<html><body>[F<b>x</b>F]</body></html>"), "<b>x</b>", nullptr, nullptr},
      {"selection beats fragment", make_block("<p>[Fa [Sb <i>c</i>S] dF]</p>"), "b <i>c</i>", nullptr, nullptr},
      {"empty selection: from its start on", make_block("<p>[Fa [SS]bF]</p>"), "b</p>", nullptr, nullptr},
      {"the family's fields", make_block(fields), "cell text", "<table><tr><td>\r\n", "</td></tr></table>\r\n"},
      {"fragment end past the block", make_block("<p>[Fab</p>", FROM_MARK, 1 << 30), "ab</p>", nullptr, nullptr},
      {"negative fragment end", make_block("<p>[Fab</p>", FROM_MARK, -7), "ab</p>", nullptr, nullptr},
      {"selection end before its start", make_block("<p>[Fa [Sb S]F]</p>", FROM_MARK, FROM_MARK, FROM_MARK, 3),
       "b </p>", nullptr, nullptr},
      {"selection start past the block", make_block("<p>[Fa bF]</p>", FROM_MARK, FROM_MARK, 1 << 30, 1 << 30 | 1),
       "a b", nullptr, nullptr},
      {"no offsets", make_block("<p>ab</p>"), nullptr, nullptr, nullptr},
      {"fragment start past the block", make_block("<p>ab</p>", 5000, 5001), nullptr, nullptr, nullptr},
  };
  for (row& r : rows) {
    SCOPED_TRACE(r.name);
    clip_html::clipboard_html html;
    html.block = r.block;
    ASSERT_EQ(clip_html::load_block(&html), 0);
    if (r.paste == nullptr) {
      EXPECT_EQ(html.paste_text, nullptr);
    } else {
      ASSERT_NE(html.paste_text, nullptr);
      EXPECT_STREQ(html.paste_text, r.paste);
    }
    if (r.open == nullptr) EXPECT_EQ(html.open_elements, nullptr);
    else EXPECT_STREQ(html.open_elements, r.open);
    if (r.close == nullptr) EXPECT_EQ(html.close_elements, nullptr);
    else EXPECT_STREQ(html.close_elements, r.close);
  }
}

TEST(HtmlClipboardBlock, MissingKeysAreAbsent) {
  // Without StartSelection the block is not pasted from its first byte.
  clip_html::clipboard_html html;
  html.block = "Version:0.9\r\nStartHTML:0\r\nEndHTML:0\r\nstartfragment:63\r\nEndFragment:64\r\n<p>xy</p>";
  html.block.replace(html.block.find("63"), 2, std::to_string(html.block.find("xy")));
  html.block.replace(html.block.find("64"), 2, std::to_string(html.block.find("y<")));
  ASSERT_EQ(clip_html::load_block(&html), 0);
  EXPECT_EQ(html.selection_start, nullptr);
  ASSERT_NE(html.paste_text, nullptr);
  EXPECT_STREQ(html.paste_text, "x");
}

TEST(HtmlClipboardBlock, BlocksWithoutHtml) {
  clip_html::clipboard_html empty;
  EXPECT_EQ(clip_html::load_block(&empty), ERROR_SOFT);
  clip_html::clipboard_html header_only;
  header_only.block = "Version:0.9\r\nStartHTML:0\r\nEndHTML:0\r\nStartFragment:0000000090\r\nEndFragment:95\r\n";
  // A header without HTML is not CF_HTML.
  EXPECT_EQ(clip_html::load_block(&header_only), ERROR_SYNTAX);
  EXPECT_EQ(header_only.paste_text, nullptr);
  clip_html::clipboard_html with_nul;
  with_nul.block = make_block(std::string("<p>[Fa\0bF]</p>", 14));
  ASSERT_EQ(clip_html::load_block(&with_nul), 0);
  ASSERT_NE(with_nul.paste_text, nullptr);
  EXPECT_STREQ(with_nul.paste_text, "a");
}

}  // namespace
