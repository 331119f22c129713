// The DTD's namespace declarations, user namespaces and token user data.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// Checks how a dtd handles namespace declarations, the prefixes and tokens bound to them, and the
// user data rows attached to tokens. Each test builds its own dtd, so nothing carries over from
// one test to the next. Declarations enter from a tag or one by one, get indexes in order of
// arrival, and are then found by index, prefix, URI or token or written back as a root element.
// The user data tests add rows, sort them, remove them and look them up by kind and token at each
// stage.
constexpr const char* xhtml_uri = "http://www.w3.org/1999/xhtml";
constexpr const char* ix_uri = "http://www.xbrl.org/2013/inlineXBRL";

TEST(Xmlns, DeclarationsFromATag) {
  dtd d;
  // Both quote styles are read, and lang is passed over because it declares no namespace, which is
  // why two entries are expected from three attributes.
  ASSERT_EQ(d.xmlns_add_tag("<html xmlns=\"http://www.w3.org/1999/xhtml\" lang='en' "
                            "xmlns:ix='http://www.xbrl.org/2013/inlineXBRL'>"),
            0);
  ASSERT_EQ(d.xmlns_get_entry_count(), 2);
  nsd_entry_s entry{};
  ASSERT_EQ(d.xmlns_get_entry(0, &entry), 0);
  EXPECT_STREQ(entry.prefix, "(default)");
  EXPECT_STREQ(entry.uri, xhtml_uri);
  ASSERT_EQ(d.xmlns_get_entry(1, &entry), 0);
  EXPECT_STREQ(entry.prefix, "ix");
  EXPECT_EQ(d.xmlns_get_entry(-1, &entry), ERROR_RANGE);
  EXPECT_EQ(d.xmlns_get_entry(2, &entry), ERROR_RANGE);
  // The value's quote is never closed. The failed tag leaves no entry behind: the next successful
  // add further down still gets index 2.
  EXPECT_EQ(d.xmlns_add_tag("<a xmlns:x=\"open"), ERROR_SYNTAX);

  struct find_case { const char* uri; int index; };
  // The second URI differs from the declared one in its scheme, https for http, and still matches.
  // The third lacks the last letter and must not, so a shared beginning is not enough.
  const find_case urls[] = {{"http://www.w3.org/1999/xhtml", 0}, {"https://www.xbrl.org/2013/inlineXBRL", 1},
                            {"http://www.w3.org/1999/xhtm", ERROR_EOD}};
  for (const find_case& c : urls) EXPECT_EQ(d.xmlns_find_url(c.uri), c.index) << c.uri;
  EXPECT_EQ(d.xmlns_find_prefix("ix"), 1);
  EXPECT_EQ(d.xmlns_find_prefix("IX"), ERROR_EOD);
  // Looking up by token gives three outcomes: an index for a declared namespace, ERROR_EOD for a
  // token with no matching declaration, and ERROR_RANGE for a token the lookup does not accept.
  EXPECT_EQ(d.xmlns_find_url(0x600000A3u), 1);
  EXPECT_EQ(d.xmlns_find_url(0x600000A2u), ERROR_EOD);
  EXPECT_EQ(d.xmlns_find_url(0x60000099u), ERROR_RANGE);

  char root[256];
  ASSERT_EQ(d.xmlns_create_root_element("html", root, sizeof root), 0);
  EXPECT_EQ(std::string(root), std::string("<html xmlns=\"") + xhtml_uri + "\" xmlns:ix=\"" + ix_uri + "\">");
  EXPECT_EQ(d.xmlns_create_root_element("html", root, 20), ERROR_OVERFLOW);
  // Long texts are cut to their fields.
  EXPECT_EQ(d.xmlns_add_entry(std::string(100, 'p').c_str(), "u"), 2);
  ASSERT_EQ(d.xmlns_get_entry(2, &entry), 0);
  EXPECT_EQ(std::string(entry.prefix).size(), 63u);
}

TEST(Xmlns, OneUriUnderTwoPrefixes) {
  dtd d;
  token_entry_s ix{};
  ix.name = "ix";
  ix.token = 0x600000A3u;
  ASSERT_GE(d.add_token_to_entry(&d.namespaces, &ix), 0);
  d.xmlns_add_entry("ix", ix_uri);
  d.xmlns_add_entry("ix2", ix_uri);
  // The mark on the first declaration must reach the second through their shared URI: 0x3000 here
  // becomes 0x7000 there, the same bits plus 0x4000.
  d.xmlns_to_change()[0].flags = 0x3000;
  ASSERT_EQ(d.xmlns_add_duplicate_url_prefix_tokens(), 0);
  uint32_t token = 0;
  ASSERT_GE(d.namespace_to_token("ix2", &token), 0);
  EXPECT_EQ(token, 0x600000A3u);
  EXPECT_EQ(d.xmlns_table()[1].flags, 0x7000u);
  // Just ix and ix2 are present, so the second prefix added one row carrying the first one's
  // token.
  EXPECT_EQ(d.namespaces.entries.size(), 2u);
}

TEST(UserData, RowsFoundBeforeAndAfterSorting) {
  dtd d;
  const int tokens[] = {0x10000005, 0x10000001, 0x30000002};
  for (int i = 0; i < 3; ++i) {
    token_user_s row{};
    row.token = tokens[i];
    // The top four bits pick the kind: 0x30000002 >> 28 is 3 and gives kind 1, while both 0x1...
    // tokens give kind 0.
    row.kind = tokens[i] >> 28 == 3 ? 1 : 0;
    const std::string text = "t" + std::to_string(i);
    row.text_1 = text.c_str();
    ASSERT_EQ(d.add_token_user_data(&row), i);
  }
  int index = -1;
  ASSERT_EQ(d.get_token_user_data_index(0, 0x10000001u, &index), 0);  // the unsorted tail
  EXPECT_EQ(index, 1);
  ASSERT_EQ(d.sort_token_user_data(), 0);
  ASSERT_EQ(d.get_token_user_data_index(0, 0x10000001u, &index), 0);
  // Token 0x10000001 was added second, at index 1, and sorting moves it to 0. An index obtained
  // before a sort is therefore stale after it.
  EXPECT_EQ(index, 0);
  EXPECT_STREQ(d.user_data.rows[0].text_1, "t1");
  // The token exists, but under kind 0. A failed search also overwrites the index with -1.
  EXPECT_EQ(d.get_token_user_data_index(1, 0x10000001u, &index), ERROR_EOD);
  EXPECT_EQ(index, -1);
  // Many texts: the pool grows and the rows' texts move with it.
  for (int i = 0; i < 500; ++i) {
    token_user_s row{};
    row.token = 0x10001000 + i;
    const std::string text(40, static_cast<char>('a' + i % 26));
    row.text_1 = text.c_str();
    row.text_2 = "second";
    ASSERT_GE(d.add_token_user_data(&row), 0);
  }
  EXPECT_STREQ(d.user_data.rows[0].text_1, "t1");
  // Three rows plus 500 make 503, so 502 is the last one.
  EXPECT_STREQ(d.user_data.rows[502].text_2, "second");
  ASSERT_EQ(d.remove_token_user_data(0), 0);
  ASSERT_EQ(d.get_token_user_data_index(0, 0x10001000u + 499, &index), 0);
  EXPECT_EQ(d.remove_token_user_data(9999), ERROR_RANGE);
}

TEST(UserData, UserNamespacesGoWithTheirNames) {
  dtd d;
  ASSERT_EQ(d.load_fixed_token_list(&d.elements, predef_elements), 0);
  const size_t built_in = d.elements.entries.size();
  token_entry_s ns{};
  ns.name = "my";
  ns.token = 0x60008001u;
  ASSERT_GE(d.add_token_to_entry(&d.namespaces, &ns), 0);
  token_entry_s element{};
  element.name = "widget";
  element.token = 0x10008001u;
  element.name_space = 0x60008001u;
  ASSERT_GE(d.add_token_to_entry(&d.elements, &element), 0);
  token_user_s row{};
  row.token = static_cast<int32_t>(0x10008001u);
  ASSERT_GE(d.add_token_user_data(&row), 0);

  // Nothing of the user's: nothing changes, nothing is sorted again.
  dtd plain;
  ASSERT_EQ(plain.load_fixed_token_list(&plain.elements, predef_elements), 0);
  // A deliberately wrong count serves as a marker, since sorting again would replace it.
  plain.elements.sorted_count = 7;
  ASSERT_EQ(plain.remove_user_namespaces(), 0);
  EXPECT_EQ(plain.elements.sorted_count, 7);

  // Removing the namespace must also take the widget element that names it and the data row of
  // that element's token, while the built-in elements stay.
  ASSERT_EQ(d.remove_user_namespaces(), 0);
  EXPECT_EQ(d.elements.entries.size(), built_in);
  EXPECT_TRUE(d.namespaces.entries.empty());
  EXPECT_TRUE(d.user_data.rows.empty());
  uint32_t token = 0;
  EXPECT_LT(d.element_to_token("widget", &token), 0);
  ASSERT_GE(d.element_to_token("TABLE", &token), 0);
  EXPECT_EQ(token, 0x1000006Du);
}

}  // namespace
