// The clean-up converter's message table, log kinds and the re-encoding of
// ANSI and UTF-8 text tokens, soft hyphens by generator included.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Translate/exchange/hth_messages.h"
#include "FrameWork/Translate/exchange/html_to_html.h"

namespace {

// Six messages are matched character for character, so a change of wording in the table has to be
// made here too. The loop after them checks the form of each row, not its wording.
TEST(HthMessages, TextsAreExactAndInRange) {
  struct hth_case {
    int id;
    const char* text;
  };
  const hth_case cases[] = {
      {7051, "E|Improperly formed HTML header. Unable to locate document start. Check formatting and text integrity."},
      {7063, "E|Error reading special Word Conditional Code (%s). Not structued as expected. Check for missing text."},
      {7083, "E|Failure to close in coming table structure. This indicates a serious error and may result in the loss of data."},
      {7094, "E|Unexpected data or incorrectly structured data in MS Word shape.  Check for missing or extra data."},
      {7028, "W|Unknown HTML element \"%s\" ignored."},
      {7031, "A|One or more DeltaView deleted text segments have been removed from the stream (adjust options to import such text)."},
  };
  for (const auto& c : cases) {
    ASSERT_NE(hth_messages::text(c.id), nullptr) << c.id;
    EXPECT_STREQ(hth_messages::text(c.id), c.text);
  }
  // An id without a row answers null, not a substitute text; 7000 lies just below the range the
  // loop allows.
  EXPECT_EQ(hth_messages::text(7000), nullptr);
  for (int i = 0; i < hth_messages::table_count; ++i) {
    const auto& m = hth_messages::table[i];
    EXPECT_GE(m.id, 7001);
    EXPECT_LE(m.id, 7097);
    EXPECT_TRUE(std::strchr("AEWI", m.text[0]) && m.text[1] == '|') << m.id;
  }
}

TEST(HthMessages, KindsBecomeLogLevelsAndPrefixes) {
  // The class keyword is needed once a function named log, such as the maths library's, is in
  // scope, because it hides the type's name. Declared before the converter, the log also outlives
  // the pointer the converter holds.
  class log message_log;
  html_to_html converter;
  converter.message_log = &message_log;
  ASSERT_EQ(converter.log_error(7051), 0);
  ASSERT_EQ(converter.log_error(7062, "note"), 0);
  ASSERT_EQ(converter.log_error(7065, "macintosh", "APPLE"), 0);
  EXPECT_LT(converter.log_error(7000), 0);
  char text[1024];
  // Entries are read by position, so indexes 0, 1 and 2 follow the order of the log_error calls
  // above.
  ASSERT_GE(message_log.get_message(0, text, sizeof text), 0);
  EXPECT_NE(std::string(text).find("Error: Improperly formed HTML header."), std::string::npos) << text;
  ASSERT_GE(message_log.get_message(1, text, sizeof text), 0);
  EXPECT_NE(std::string(text).find("Advisory: Annotation removed: note"), std::string::npos) << text;
  ASSERT_GE(message_log.get_message(2, text, sizeof text), 0);
  EXPECT_NE(std::string(text).find("Warning: Character not converted from macintosh set: APPLE."), std::string::npos)
      << text;
  log_entry_s entry{};
  ASSERT_GE(message_log.get_message_entry(0, &entry), 0);
  // The low four bits of the type give the level: 4 for an error, 2 for an advisory, 3 for a
  // warning. The mask keeps higher bits out of the comparison.
  EXPECT_EQ(entry.type & 0xF, 4u);
  ASSERT_GE(message_log.get_message_entry(1, &entry), 0);
  EXPECT_EQ(entry.type & 0xF, 2u);
  ASSERT_GE(message_log.get_message_entry(2, &entry), 0);
  EXPECT_EQ(entry.type & 0xF, 3u);

  html_to_html silent;  // no log: nothing happens
  EXPECT_EQ(silent.log_error(7051), 0);
}

class HthTextTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(converter.access.set_dtd(4), 0); }
  // The conversion rewrites the buffer in place and can lengthen it, one byte becoming six in
  // "&#233;". The buffer's size is not passed on, so inputs must be short enough for the result to
  // fit 256 bytes.
  std::string ansi(const char* text, int numeric, int continuation = 0) {
    char buffer[256];
    std::strcpy(buffer, text);
    const int length = converter.process_ansi_data(buffer, numeric, continuation);
    EXPECT_EQ(length, static_cast<int>(std::strlen(buffer)));
    return buffer;
  }
  std::string utf(const char* text, int numeric, int continuation = 0) {
    char buffer[256];
    std::strcpy(buffer, text);
    const int length = converter.process_utf_data(buffer, numeric, continuation);
    EXPECT_EQ(length, static_cast<int>(std::strlen(buffer)));
    return buffer;
  }
  html_to_html converter;
};

TEST_F(HthTextTest, AnsiBytes) {
  EXPECT_EQ(ansi("plain text", 1), "plain text");
  // The literal is split because a hex escape takes in every hex digit that follows, and b is one.
  EXPECT_EQ(ansi("a\x7f" "b", 1), "ab");
  EXPECT_EQ(ansi("\x93quoted\x94", 1), "&#147;quoted&#148;");
  EXPECT_EQ(ansi("caf\xe9", 1), "caf&#233;");
  // Five dropped bytes and one reference keep the length but not the text.
  EXPECT_EQ(ansi("\x7f\x7f\x7f\x7f\x7f\xe9", 1), "&#233;");
}

// Without a generator the hyphen is dropped; for Excel and Formavex it stays. For Word it stays at
// the start of a text that continues nothing; elsewhere it is dropped between letters, kept
// between digits, and flagged as ambiguous in both cases.
TEST_F(HthTextTest, SoftHyphenByGenerator) {
  struct hth_case {
    uint32_t generator;
    const char* text;
    int continuation;
    const char* expected;
    bool ambiguous;
  };
  const hth_case cases[] = {
      {0, "co\xadop", 0, "coop", false},
      {0, "\xad" "a", 0, "a", false},
      {HTH_GENERATOR_WORD, "\xad" "a", 0, "-a", false},
      {HTH_GENERATOR_WORD, "co\xadop", 0, "coop", true},
      {HTH_GENERATOR_WORD, "\xad" "a", 1, "a", true},
      {HTH_GENERATOR_WORD, "12\xad" "34", 1, "12-34", true},
      {HTH_GENERATOR_EXCEL, "co\xadop", 0, "co-op", false},
      {HTH_GENERATOR_FORMAVEX, "co\xadop", 1, "co-op", false},
  };
  for (const auto& c : cases) {
    // Assigning the whole status also clears the ambiguity flag left by the row before, which
    // would otherwise fail the later rows that expect none.
    converter.status = c.generator;
    EXPECT_EQ(ansi(c.text, 1, c.continuation), c.expected) << c.generator << " " << c.text;
    EXPECT_EQ((converter.status & HTH_STATUS_AMBIGUOUS_HYPHEN) != 0, c.ambiguous) << c.generator << " " << c.text;
  }
  // The UTF-8 form follows the same rule.
  converter.status = HTH_GENERATOR_WORD;
  EXPECT_EQ(utf("\xc2\xad" "a", 1), "-a");
}

TEST_F(HthTextTest, Utf8Sequences) {
  EXPECT_EQ(utf("plain", 1), "plain");
  // The reference carries the code point, not the bytes: C3 A9 gives 3 * 64 + 41 = 233.
  EXPECT_EQ(utf("caf\xc3\xa9", 1), "caf&#233;");
  EXPECT_EQ(utf("\xe2\x82\xac", 1), "&#8364;");
  EXPECT_EQ(utf("\xf0\x9f\x98\x80", 1), "&#128512;");
  // A broken lead byte is referenced alone; the rest stays text.
  EXPECT_EQ(utf("a\xc3" "b", 1), "a&#195;b");
  EXPECT_EQ(utf("\xff", 1), "&#255;");
}

}  // namespace

namespace {

TEST(HthMacText, BytesAboveTheAsciiRangeBecomeUnicodeReferences) {
  html_to_html converter;
  // The text is converted in place and grows from 10 to 22 characters, so the array is larger than
  // its initial text.
  char text[64] = "it\xd5s \xa5 ok~";
  const int length = converter.process_mac_data(text);
  // 0xD5 is the right single quotation mark, 0xA5 the bullet.
  EXPECT_STREQ(text, "it&#8217;s &#8226; ok~");
  EXPECT_EQ(length, static_cast<int>(std::strlen(text)));
}

}  // namespace
