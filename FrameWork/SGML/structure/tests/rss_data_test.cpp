// The feed reader: channels, items and extended records from RSS and Atom
// texts, white space and CDATA in fields, append and the missing-root errors.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/SGML/structure/rss_data.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace {

// Each test writes a small feed as a literal, passes it through the reader and compares the
// records left behind. Channels, items and extended records sit in flat lists, tied together by
// zero-based indices instead of nesting. The document mapped by load() is gone by the time the
// checks run, so the stored strings can't depend on it. `feed` lives through all loads of one
// test, and the append argument decides whether the next load replaces its contents or adds to
// them.
class Rss : public ::testing::Test {
 protected:
  void SetUp() override { platform::ui_set_quiet(true); }
  // A mapping failure is reported with EXPECT, because gtest's ASSERT macros return void and don't
  // compile in a function that returns int. The reader's own result goes back to the caller, so a
  // test can also expect a failure.
  int load(const char* text, int append = 0) {
    mapped_data doc;
    uint64_t flags = MD_MAP_KEEP_TABS;
    EXPECT_EQ(doc.map_string(text, &flags, nullptr), 0);
    return feed.load_feed_file(&doc, append);
  }
  rss_data feed;
};

TEST_F(Rss, TwoChannelsAndTheirItems) {
  ASSERT_EQ(load("<?xml version=\"1.0\"?>\n<rss version=\"2.0\"><channel><title>One</title>\n"
                 "<item><title>a</title></item></channel>\n<channel><title>Two</title><item><title>b</title>"
                 "<guid isPermaLink=\"false\">g</guid></item><item><title>c</title></item></channel></rss>\n"),
            0);
  EXPECT_EQ(feed.declaration_flag, 1);
  ASSERT_EQ(feed.channels.size(), 2u);
  EXPECT_STREQ(feed.channels[0].s_title, "One");
  EXPECT_STREQ(feed.channels[1].s_title, "Two");
  ASSERT_EQ(feed.items.size(), 3u);
  EXPECT_EQ(feed.items[0].channel, 0);
  // Item b is the first of the second channel, so its index is 1, while its place in the flat list
  // goes on from item a.
  EXPECT_EQ(feed.items[1].channel, 1);
  EXPECT_STREQ(feed.items[1].s_guid, "g");
  // Item c has no guid; the empty string also shows that "g" from the item before is not carried
  // over.
  EXPECT_STREQ(feed.items[2].s_guid, "");
}

TEST_F(Rss, FieldText) {
  struct Case {
    const char* content;
    const char* want;
  };
  // CDATA keeps its markup as plain text. In "  A   B " the leading blanks go, the inner three
  // shrink to one and the trailing one stays, giving "A B ". The reference &#169; arrives as the
  // two UTF-8 bytes C2 A9.
  const Case cases[] = {
      {"<![CDATA[<b>bold</b>]]>", "<b>bold</b>"},
      {"  A   B ", "A B "},
      {"a &amp; b &#169;", "a & b \xC2\xA9"},
      {"", ""},
  };
  for (const Case& c : cases) {
    rss_data f;
    mapped_data doc;
    uint64_t flags = MD_MAP_KEEP_TABS;
    // The empty title follows the description, so text left over from the field before would show
    // up in s_title.
    std::string text = std::string("<rss><channel><item><description>") + c.content +
                       "</description><title/></item></channel></rss>";
    ASSERT_EQ(doc.map_string(text.c_str(), &flags, nullptr), 0);
    ASSERT_EQ(f.load_feed_file(&doc, 0), 0) << c.content;
    ASSERT_EQ(f.items.size(), 1u) << c.content;
    EXPECT_STREQ(f.items[0].s_description, c.want) << c.content;
    EXPECT_STREQ(f.items[0].s_title, "") << c.content;
  }
}

TEST_F(Rss, AtomEntriesStartEmpty) {
  ASSERT_EQ(load("<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>F</title>\n"
                 "<entry><title>one</title><summary>s1</summary><link href=\"http://a/1\"/><id>i1</id></entry>\n"
                 "<entry><title>two</title><updated>2020</updated></entry></feed>"),
            0);
  ASSERT_EQ(feed.items.size(), 2u);
  EXPECT_STREQ(feed.items[0].s_description, "s1");
  EXPECT_STREQ(feed.items[0].s_link, "http://a/1");
  EXPECT_STREQ(feed.items[0].s_guid, "i1");
  // "s1" belongs to the first entry; the second has no summary and must not inherit it.
  EXPECT_STREQ(feed.items[1].s_description, "");
  EXPECT_STREQ(feed.items[1].s_pub_date, "2020");
}

TEST_F(Rss, AtomFeedIsTheChannelItsEntriesName) {
  ASSERT_EQ(load("<feed xmlns=\"http://www.w3.org/2005/Atom\" xml:lang=\"en\"><title>Feed</title>"
                 "<subtitle>About</subtitle><link rel=\"self\" href=\"http://a/feed.xml\"/>"
                 "<link href=\"http://a/\"/><updated>2024-01-02</updated><rights>(c) A</rights>"
                 "<generator>Gen</generator><icon>i.png</icon>\n"
                 "<entry><title>one</title></entry></feed>"),
            0);
  ASSERT_EQ(feed.channels.size(), 1u);
  // This refers into feed.channels, which the loads further down rebuild, so it is read only
  // before them.
  const rss_channel_s& c = feed.channels[0];
  EXPECT_STREQ(c.s_title, "Feed");
  EXPECT_STREQ(c.s_description, "About");
  EXPECT_STREQ(c.s_link, "http://a/");  // the alternate page, not the feed itself
  EXPECT_STREQ(c.s_build_date, "2024-01-02");
  EXPECT_STREQ(c.s_copyright, "(c) A");
  EXPECT_STREQ(c.s_generator, "Gen");
  EXPECT_STREQ(c.s_image, "i.png");
  EXPECT_STREQ(c.s_language, "en");
  ASSERT_EQ(feed.items.size(), 1u);
  EXPECT_EQ(feed.items[0].channel, 0);
  EXPECT_STREQ(feed.items[0].s_title, "one");
  // A feed without entries is a channel still; appended feeds name their own.
  ASSERT_EQ(load("<feed><title>Empty</title></feed>"), 0);
  // The load ran with append 0, so the channel "Feed" has been replaced, not joined.
  ASSERT_EQ(feed.channels.size(), 1u);
  EXPECT_STREQ(feed.channels[0].s_title, "Empty");
  ASSERT_EQ(load("<rss><channel><title>R</title><item><title>a</title></item></channel></rss>"), 0);
  ASSERT_EQ(load("<feed><title>A</title><entry><title>b</title></entry></feed>", 1), 0);
  ASSERT_EQ(feed.channels.size(), 2u);
  EXPECT_STREQ(feed.channels[1].s_title, "A");
  ASSERT_EQ(feed.items.size(), 2u);
  // The entry's channel is the first of its own feed, yet the index is 1: numbering goes on from
  // the channels already held.
  EXPECT_EQ(feed.items[1].channel, 1);
  // A closing feed without an opening one still gives no channel.
  EXPECT_EQ(load("<title>x</title></feed>"), static_cast<int>(0x84000000u));
  // The failed load ran with append 0, and the two channels held before it are dropped all the
  // same.
  EXPECT_EQ(feed.channels.size(), 0u);
}

TEST_F(Rss, UndeclaredElementsBecomeExtendedRecords) {
  ASSERT_EQ(load("<rss xmlns:itunes=\"x\"><channel><itunes:owner><itunes:name>N</itunes:name></itunes:owner>"
                 "<item><title>t</title><itunes:duration>12:00</itunes:duration></item></channel></rss>"),
            0);
  // Records come in document order: owner, name, duration. Owner stands outside any item, so its
  // i_x is -1; name has p_x 0, the index of owner; duration lies in item 0 and has no extended
  // parent, so its p_x is -1.
  ASSERT_EQ(feed.extended.size(), 3u);
  EXPECT_EQ(feed.extended[0].i_x, -1);
  EXPECT_EQ(feed.extended[1].p_x, 0);
  EXPECT_STREQ(feed.extended[1].s_data, "N");
  EXPECT_EQ(feed.extended[2].i_x, 0);
  EXPECT_EQ(feed.extended[2].p_x, -1);
  EXPECT_STREQ(feed.extended[2].s_tag, "<itunes:duration>");
  EXPECT_STREQ(feed.extended[2].s_data, "12:00");
}

TEST_F(Rss, AppendAddsAfterTheFirstFeed) {
  ASSERT_EQ(load("<rss><channel><item><title>a</title></item></channel></rss>"), 0);
  ASSERT_EQ(load("<rss><channel><item><title>b</title></item></channel></rss>", 1), 0);
  ASSERT_EQ(feed.items.size(), 2u);
  EXPECT_STREQ(feed.items[0].s_title, "a");
  EXPECT_STREQ(feed.items[1].s_title, "b");
  ASSERT_EQ(load("<rss><channel><item><title>c</title></item></channel></rss>"), 0);
  ASSERT_EQ(feed.items.size(), 1u);
  EXPECT_STREQ(feed.items[0].s_title, "c");
}

TEST_F(Rss, MissingRootsAndOtherDocuments) {
  EXPECT_EQ(load("<channel></channel></rss>"), static_cast<int>(0x84000000u));
  EXPECT_EQ(feed.message, "No opening <rss> tag");
  EXPECT_EQ(load("</feed>"), static_cast<int>(0x84000000u));
  EXPECT_EQ(feed.message, "No opening <feed> tag");
  // A document with neither root is not an error: the result is 0 with empty lists, so the result
  // alone doesn't tell that a feed was read.
  EXPECT_EQ(load("<html><body>not a feed</body></html>"), 0);
  EXPECT_TRUE(feed.channels.empty() && feed.items.empty());
}

TEST_F(Rss, DeepNestingStopsAtTheLimit) {
  std::string text = "<rss><channel><item>";
  for (int i = 0; i < 5000; ++i) text += "<x:a>";
  text += "deep";
  for (int i = 0; i < 5000; ++i) text += "</x:a>";
  text += "<title>after</title></item></channel></rss>";
  ASSERT_EQ(load(text.c_str()), 0);
  // The count follows the constant, so the limit may change without an edit here as long as it
  // stays at 4999 or less, the most that 5000 elements can satisfy.
  EXPECT_EQ(feed.extended.size(), static_cast<size_t>(RSS_EXTENDED_DEPTH_LIMIT + 1));
  ASSERT_EQ(feed.items.size(), 1u);
  // The title comes after all 5000 closing tags, so it reaches the item only if the levels beyond
  // the limit are still closed in step.
  EXPECT_STREQ(feed.items[0].s_title, "after");
}

}  // namespace
