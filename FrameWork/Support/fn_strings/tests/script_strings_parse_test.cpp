// Word-parse and XML-parse objects: a walk word by word with positions and
// white space, result codes, positions set by the script, text up to the
// next tag, item walks, and handles of the wrong kind.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_strings/tests/strings_fixture.h"

namespace {

// A parse object is made by one call, which hands back a handle, and later calls pass that handle
// to read the next word or ask about the current one. The object holds the walk's position between
// calls, so the order of reads matters: asking for a word moves on, while the questions about
// position, space and result code refer to the word read last. The end of the text is told by an
// empty word with ERROR_EOD. A handle of another kind leaves run at 0 and INVALID_HANDLE in
// last().
constexpr uint32_t GET_TAG_TEXT_CONTENT = 0x40013A;
constexpr uint32_t WORD_PARSE_CREATE = 0x400171;
constexpr uint32_t WORD_PARSE_GET_END_X = 0x400172;
constexpr uint32_t WORD_PARSE_GET_RESULT = 0x400174;
constexpr uint32_t WORD_PARSE_GET_SPACE = 0x400175;
constexpr uint32_t WORD_PARSE_GET_SPACE_SIZE = 0x400176;
constexpr uint32_t WORD_PARSE_GET_START_X = 0x400177;
constexpr uint32_t WORD_PARSE_GET_WORD = 0x400178;
constexpr uint32_t WORD_PARSE_HAS_SPACE = 0x400179;
constexpr uint32_t WORD_PARSE_SET_POSITION = 0x400182;
constexpr uint32_t XML_PARSE_CREATE = 0x400601;
constexpr uint32_t XML_PARSE_GET_ITEM = 0x400606;
constexpr uint32_t INVALID_HANDLE = 0x85000006u;

// The call object and the parse handle are shared by the helpers. Each helper resets c first, so
// c.last() read after word() or ask() belongs to that helper's call.
struct WordParse : ::testing::Test {
  strings_call c;
  void* object = nullptr;
  // The helper returns nothing because the ASSERT macros need a void function. A failed one leaves
  // just this helper, and the test goes on. A second create() in a test replaces object.
  void create(int mode, const char* text) {
    c.reset().integer(mode).text(text);
    ASSERT_EQ(c.run(WORD_PARSE_CREATE), 0);
    object = c.call->result.handle_result;
    ASSERT_NE(object, nullptr);
  }
  // Reading a word advances the walk, so calling this twice gives two different words.
  std::string word() {
    c.reset().handle(object);
    EXPECT_EQ(c.run(WORD_PARSE_GET_WORD), 0);
    return c.str();
  }
  int64_t ask(uint32_t code) {
    c.reset().handle(object);
    EXPECT_EQ(c.run(code), 0);
    // Narrowing to 32 bits with sign makes a failure compare as -1 however the number was widened.
    return static_cast<int32_t>(c.number());
  }
};

TEST_F(WordParse, WalksWordsWithTheirPositions) {
  create(0, "Hello, big world");
  EXPECT_EQ(word(), "Hello,");
  EXPECT_EQ(word(), "big");
  // In "Hello, big world" the word "big" fills offsets 7 to 9. The end is the offset just after
  // it, 10, so end minus start is the length.
  EXPECT_EQ(ask(WORD_PARSE_GET_START_X), 7);
  EXPECT_EQ(ask(WORD_PARSE_GET_END_X), 10);
  EXPECT_EQ(ask(WORD_PARSE_GET_SPACE_SIZE), 1);
  EXPECT_EQ(ask(WORD_PARSE_HAS_SPACE), 1);
  c.reset().handle(object);
  c.run(WORD_PARSE_GET_SPACE);
  EXPECT_EQ(c.str(), " ");
  EXPECT_EQ(word(), "world");
  EXPECT_EQ(word(), "");
  EXPECT_EQ(c.last(), uint32_t(ERROR_EOD));
  // After the walk has run out there is no current word, and asking for its start gives -1 with
  // ERROR_EOD.
  EXPECT_EQ(ask(WORD_PARSE_GET_START_X), -1);
  EXPECT_EQ(c.last(), uint32_t(ERROR_EOD));
}

TEST_F(WordParse, ProgramModeResultCodes) {
  create(2, "a += 1");
  EXPECT_EQ(word(), "a");
  EXPECT_EQ(word(), "+=");
  // Mode 2 keeps "+=" together as one word. The mask leaves the low 16 bits, so whatever stands in
  // the upper half is not checked.
  EXPECT_EQ(ask(WORD_PARSE_GET_RESULT) & 0xFFFF, 0x701);
}

TEST_F(WordParse, PositionsSetByTheScript) {
  create(0, "one two");
  // The text has 7 characters. Position 8 is out of range, but 7, the very end, is valid and
  // simply leaves no word to read.
  c.reset().handle(object).integer(8);
  EXPECT_EQ(c.run(WORD_PARSE_SET_POSITION), 0);
  EXPECT_EQ(c.last(), uint32_t(ERROR_RANGE));
  c.reset().handle(object).integer(7);
  EXPECT_EQ(c.run(WORD_PARSE_SET_POSITION), 0);
  EXPECT_EQ(c.number(), 0);
  EXPECT_EQ(word(), "");
  EXPECT_EQ(c.last(), uint32_t(ERROR_EOD));
}

TEST_F(WordParse, TagTextContentStopsBeforeTheTag) {
  create(1, "Hello <b>big</b> world");
  c.reset().handle(object);
  EXPECT_EQ(c.run(GET_TAG_TEXT_CONTENT), 0);
  // The blank before the tag is not part of the content, and the walk stops in front of the tag,
  // so the next word is "<b>" itself.
  EXPECT_EQ(c.str(), "Hello");
  EXPECT_EQ(c.last(), 0u);
  EXPECT_EQ(word(), "<b>");
  create(1, "caf&eacute; &bogus; x<p>");
  // With these options known entities come out as UTF-8. The unknown one is kept, and last()
  // counts it.
  c.reset().handle(object).integer(2 | 0x10);
  EXPECT_EQ(c.run(GET_TAG_TEXT_CONTENT), 0);
  EXPECT_EQ(c.str(), "caf\xC3\xA9 &bogus; x");
  EXPECT_EQ(c.last(), 1u);  // one entity left as written
}

TEST_F(WordParse, ModesAndHandles) {
  // A mode that does not exist fails the call in run, unlike a wrong handle further down, which
  // shows in last().
  c.reset().integer(6);
  EXPECT_EQ(c.run(WORD_PARSE_CREATE), int(0x84000FEEu));
  EXPECT_EQ(c.extended(), "Parameter 1, Incorrect parse mode.");
  c.reset().text("x");
  EXPECT_EQ(c.run(WORD_PARSE_CREATE), SP_ERROR_TYPE);
  EXPECT_EQ(c.extended(), "Parameter 1, must be compatible integer (int).");
  // An empty text still makes a valid object; create() checks that the handle is not null. The
  // last step of this test uses that handle.
  create(0, "");
  EXPECT_EQ(word(), "");  // no data
  EXPECT_EQ(c.last(), uint32_t(ERROR_EOD));
  // A pool handle is no word-parse object, nor is the integer 0.
  c.reset().text("<a>");
  ASSERT_EQ(c.run(XML_PARSE_CREATE), 0);
  void* xml = c.call->result.handle_result;
  c.reset().handle(xml);
  EXPECT_EQ(c.run(WORD_PARSE_GET_WORD), 0);
  EXPECT_EQ(c.last(), INVALID_HANDLE);
  c.reset().integer(0);
  EXPECT_EQ(c.run(WORD_PARSE_GET_START_X), 0);
  EXPECT_EQ(c.last(), INVALID_HANDLE);
  // The kinds are told apart in both directions: a word-parse handle is no XML reader either.
  c.reset().handle(object);
  EXPECT_EQ(c.run(XML_PARSE_GET_ITEM), 0);
  EXPECT_EQ(c.last(), INVALID_HANDLE);
}

TEST(XmlParse, ItemsInTurn) {
  strings_call c;
  c.text("<a x='1'>text</a>");
  ASSERT_EQ(c.run(XML_PARSE_CREATE), 0);
  void* reader = c.call->result.handle_result;
  // Tags and text come as separate items, exactly as written, with the attribute's quotes kept.
  for (const char* item : {"<a x='1'>", "text", "</a>"}) {
    c.reset().handle(reader);
    EXPECT_EQ(c.run(XML_PARSE_GET_ITEM), 0);
    EXPECT_EQ(c.str(), item);
  }
  c.reset().handle(reader);
  EXPECT_EQ(c.run(XML_PARSE_GET_ITEM), 0);
  EXPECT_EQ(c.str(), "");
  EXPECT_EQ(c.last(), uint32_t(ERROR_EOD));
  // Without a source there is nothing to read; another handle kind is refused.
  c.reset();
  ASSERT_EQ(c.run(XML_PARSE_CREATE), 0);
  c.reset().handle(c.call->result.handle_result);
  EXPECT_EQ(c.run(XML_PARSE_GET_ITEM), 0);
  EXPECT_EQ(c.str(), "");
  // The wrong source is not refused by run: the handle comes back null and last() gives the
  // reason.
  c.reset().handle(&c);
  EXPECT_EQ(c.run(XML_PARSE_CREATE), 0);
  EXPECT_EQ(c.call->result.handle_result, nullptr);
  EXPECT_EQ(c.last(), INVALID_HANDLE);
}

}  // namespace
