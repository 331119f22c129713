// The access bundle over documents, texts and files, its rewriting of a
// document, and the element stacks.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/tests/element_tokens.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"

using namespace element_tokens;

namespace {

// The length comes from the pool's size and not from a terminating null, so stray bytes at the end
// make a comparison fail.
std::string pool_text(xStringPool& pool) {
  return std::string(pool.get_string_pointer(0), static_cast<size_t>(pool.get_pool_size()));
}

// Reads items until the first tag.
int next_tag(sgml_access& a) {
  // On 0 the tag is in the bundle's element. Any other code is the parser's own, returned when it
  // stops before a tag is met.
  int rc;
  while ((rc = a.parse.next_item()) == 0 && a.parse.item_type != SPI_TYPE_TAG) {
  }
  return rc;
}

TEST(Access, SetUpOverDocumentsTextsAndFiles) {
  mapped_data doc;
  uint64_t flags = MD_MAP_KEEP_TABS;
  ASSERT_EQ(doc.map_string("<p>a</p>", &flags, nullptr), 0);
  ASSERT_EQ(doc.document_dtd, nullptr);
  {
    // The inner scope ends the bundle while the document lives on, which lets the test see that
    // the DTD outlasts the bundle that caused it to be made.
    sgml_access a;
    EXPECT_EQ(a.is_setup(), 0);
    ASSERT_EQ(a.setup(&doc, -1, -1, -1, -1), 0);
    // The document now has its own DTD, which the bundle uses but does not own.
    ASSERT_NE(doc.document_dtd, nullptr);
    EXPECT_EQ(a.get_dtd(), doc.document_dtd);
    EXPECT_EQ(a.owner_flags & SA_OWN_DTD, 0u);
    EXPECT_EQ(a.is_setup(), 1);
    ASSERT_EQ(next_tag(a), 0);
    EXPECT_EQ(a.element.data.element, P);
  }
  EXPECT_NE(doc.document_dtd, nullptr);  // still the document's

  sgml_access text;
  ASSERT_EQ(text.set_string("x<b>y</b>"), 0);
  // With a text the bundle creates the document and the item buffer itself, so both owner bits
  // must be set for it to release them.
  EXPECT_EQ(text.owner_flags & (SA_OWN_DOCUMENT | SA_OWN_ITEM_BUFFER), SA_OWN_DOCUMENT | SA_OWN_ITEM_BUFFER);
  ASSERT_EQ(next_tag(text), 0);
  EXPECT_EQ(text.element.data.element, B);
  // A second text replaces the first.
  ASSERT_EQ(text.set_string("<div>"), 0);
  ASSERT_EQ(next_tag(text), 0);
  EXPECT_EQ(text.element.data.element, DIV);
  // After closing, the bundle has no DTD and counts as not set up, as before its first use.
  EXPECT_EQ(text.close(1), 0);
  EXPECT_EQ(text.get_dtd(), nullptr);
  EXPECT_EQ(text.is_setup(), 0);

  char path[] = "/tmp/sgml_access_XXXXXX";
  // mkstemp writes the final name into the array, so the path must be a writable buffer and not a
  // pointer to a literal.
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  const char body[] = "<table>\n<tr><td>1</table>";
  // The size less one leaves the string's terminating null out of the file.
  ASSERT_EQ(write(fd, body, sizeof body - 1), static_cast<ssize_t>(sizeof body - 1));
  ::close(fd);
  sgml_access file;
  ASSERT_EQ(file.set_file(path, 0xFFFFFFFFu), 0);
  ASSERT_EQ(next_tag(file), 0);
  EXPECT_EQ(file.element.data.element, TABLE);
  unlink(path);
  sgml_access missing;
  EXPECT_LT(missing.set_file("/nonexistent/sgml_access.html", 0xFFFFFFFFu), 0);
}

TEST(Access, DtdKindsAndStamps) {
  sgml_access a;
  doc_type_s record{};
  record.version = 7;
  // Without a DTD the call fails but still clears the caller's record: the version goes from 7 to
  // 0.
  EXPECT_EQ(a.get_dtd_type(&record), ERROR_CONTEXT);
  EXPECT_EQ(record.version, 0u);
  EXPECT_EQ(a.is_dtd_xml(), 0);
  EXPECT_EQ(a.use_inline_span(), 0);
  ASSERT_EQ(a.set_dtd(4), 0);
  EXPECT_EQ(a.owner_flags & SA_OWN_DTD, SA_OWN_DTD);
  // The low byte of the type is the number that was given to set_dtd.
  EXPECT_EQ(a.get_dtd_type(nullptr) & 0xFF, 4);
  EXPECT_STREQ(a.get_nbsp(), "&nbsp;");

  // A caller's DTD replaces (and frees) the bundle's own.
  dtd mine;
  ASSERT_EQ(mine.default_html(4, nullptr), 0);
  // The DTD passed here is a local object, so the owner bit must be cleared, or the bundle would
  // free memory it did not allocate.
  ASSERT_EQ(a.set_dtd(&mine), 0);
  EXPECT_EQ(a.get_dtd(), &mine);
  EXPECT_EQ(a.owner_flags & SA_OWN_DTD, 0u);

  EXPECT_EQ(sgml_access::is_valid_class(&a), 1);
  EXPECT_EQ(sgml_access::is_valid_class(nullptr), 0);
  sgml_access renamed;
  // The name and size stamps are spoiled one at a time, each in a bundle of its own, to show that
  // either alone makes the class invalid.
  renamed.name_stamp[0] = 'x';
  EXPECT_EQ(sgml_access::is_valid_class(&renamed), 0);
  sgml_access resized;
  resized.size_stamp += 4;
  EXPECT_EQ(sgml_access::is_valid_class(&resized), 0);
}

TEST(Access, TranslateToBuffer) {
  struct row {
    const char* text;
    uint32_t set_flags;
    const char* expected;
  };
  const row rows[] = {
      {"<P   CLASS=a>x &#x41; &amp;</P>", 0, "<P CLASS=\"a\">x &#65; &amp;</P>"},
      {"a&eacute;b", 0x1000, "a&#233;b"},
      {"a&#65;b", 0x1000, "a&#65;b"},
      {"a&bogus;b", 0x1000, "a?char_error?b"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.text);
    sgml_access a;
    ASSERT_EQ(a.set_dtd(4), 0);
    // The flags can be set only after set_dtd, since a new bundle has no DTD. Each row has its own
    // bundle, so flags do not carry over. In the rows with 0x1000 a named character comes out as
    // its number, and an unknown name as the error mark.
    a.get_dtd()->dtd_flags |= r.set_flags;
    ASSERT_EQ(a.set_string(r.text), 0);
    xStringPool pool;
    class log messages;
    tb_options options{&messages};
    ASSERT_EQ(a.translate_to_buffer(&pool, &options), 0);
    EXPECT_EQ(pool_text(pool), r.expected);
    // A message is expected exactly when the output holds the error mark, so both a missing and a
    // needless message fail.
    EXPECT_EQ(messages.has_messages(1) != 0, std::string(r.expected).find("?char_error?") != std::string::npos);
  }
}

class Stacks : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(a.set_dtd(4), 0);
  }
  // Leaves the bundle's element on the first tag of the text, which is what a stack bound to the
  // bundle takes when given no token.
  void read(const char* text) {
    ASSERT_EQ(a.set_string(text), 0);
    ASSERT_EQ(next_tag(a), 0);
  }
  sgml_access a;
};

TEST_F(Stacks, StackElement) {
  sgml_stack s;
  ASSERT_EQ(s.set_sgml_access(&a), 0);
  sgml_stack_s entry{};
  // Elements without content, and one closed by its own slash, return 0 like a first push, so only
  // the stack position tells that nothing was stacked.
  for (const char* empty : {"<br>", "<img src=x>", "<p/>"}) {
    read(empty);
    EXPECT_EQ(s.stack_element(&entry), 0) << empty;
    EXPECT_EQ(s.get_stack_position(), 0) << empty;
  }
  // Positions count from zero: the tag follows one line break and one space, so x and y are both
  // 1.
  read("x\n <p class=a>");
  EXPECT_EQ(s.stack_element(&entry), 0);  // the new depth - 1
  EXPECT_EQ(entry.token, P);
  EXPECT_EQ(entry.x, 1);
  EXPECT_EQ(entry.y, 1);
  read("<b>");
  EXPECT_EQ(s.stack_element(&entry), 1);
  // A closing tag that does not match the top entry removes nothing and clears the caller's entry.
  // B has to be popped before P can be.
  read("</p>");
  EXPECT_EQ(s.stack_element(&entry), ERROR_EOD);  // B is on top
  EXPECT_EQ(entry.token, 0u);
  EXPECT_EQ(s.check_and_pop(closing(P), &entry), ERROR_EOD);
  EXPECT_EQ(s.get_stack_position(), 2);
  EXPECT_EQ(s.check_and_pop(closing(B), &entry), 0);
  EXPECT_EQ(entry.token, B);
  EXPECT_EQ(s.stack_element(&entry), 0);  // </p> now matches
  EXPECT_EQ(s.is_stack_empty(), 1);

  sgml_stack unbound;
  EXPECT_EQ(unbound.stack_element(&entry), ERROR_CONDITION);
  // Token 0 stands for the bundle's current element, so it fails without a bundle, whereas pushing
  // a real token needs none.
  EXPECT_EQ(unbound.push(0u), ERROR_CONDITION);
}

TEST_F(Stacks, PositionsAndCallerValues) {
  sgml_stack s;
  for (uint32_t token : {DIV, P, B}) ASSERT_EQ(s.push(token), 0);
  // The low bits of a range error name the argument at fault: 1 for the position, 2 for the caller
  // value's index.
  EXPECT_EQ(s.set_stack_position(3), ERROR_RANGE | 1);
  EXPECT_EQ(s.set_stack_position(-1), ERROR_RANGE | 1);
  EXPECT_EQ(s.get_token_at_position(2), B);
  // The error comes back in the token's unsigned type, so a caller must compare for it before
  // using the result as a token.
  EXPECT_EQ(s.get_token_at_position(3), static_cast<uint32_t>(ERROR_RANGE | 1));
  // Here -1 means the top entry, as reading position 2 confirms, although set_stack_position
  // refuses it.
  EXPECT_EQ(s.set_caller_value(-1, 4, 99), 0);
  EXPECT_EQ(s.get_caller_value(2, 4), 99);
  EXPECT_EQ(s.get_caller_value(0, 5), ERROR_RANGE | 2);
  EXPECT_EQ(s.set_caller_value(3, 1, 1), ERROR_RANGE | 1);
  EXPECT_EQ(s.add_element(closing(B)), 0);
  EXPECT_EQ(s.add_element(closing(DIV)), ERROR_EOD);  // P is on top
  // The position is a depth: 1 keeps DIV and drops P, so the second pop below finds nothing.
  EXPECT_EQ(s.set_stack_position(1), 0);
  EXPECT_EQ(s.get_token_at_position(0), DIV);
  sgml_stack_s entry{};
  EXPECT_EQ(s.pop(&entry), 0);
  EXPECT_EQ(s.pop(&entry), ERROR_EOD);
}

TEST_F(Stacks, ClosingAndOpeningCode) {
  read("<div id=top class=x><p ID=para>");
  sgml_stack s;
  ASSERT_EQ(s.set_sgml_access(&a), 0);
  // The bundle holds one element at a time, so each tag must be stacked before the next is read.
  ASSERT_EQ(s.stack_element(nullptr), 0);
  ASSERT_EQ(next_tag(a), 0);
  ASSERT_EQ(s.stack_element(nullptr), 1);
  xStringPool closing_code, opening_code;
  ASSERT_EQ(s.create_closing_code(&closing_code), 0);
  // Closing code runs from the top entry down, opening code from the bottom up. The opening tags
  // leave out ID in either case but keep CLASS, and neither call empties the stack.
  EXPECT_EQ(pool_text(closing_code), "</P></DIV>");
  ASSERT_EQ(s.create_opening_code(&opening_code), 0);
  EXPECT_EQ(pool_text(opening_code), "<DIV CLASS=\"x\"><P>");
  EXPECT_EQ(s.get_stack_position(), 2);
}

TEST_F(Stacks, HtmlStack) {
  struct row {
    std::vector<uint32_t> open;
    uint32_t token;
    int rc;
    int depth_after;
  };
  const row rows[] = {
      {{DIV, P, B}, closing(DIV), ERROR_EOD | 2, 0},
      {{DIV, P, B}, closing(TABLE), ERROR_EOD | 3, 3},
      {{DIV, P, B}, closing(B), 0, 2},
      {{DIV}, 0x40000001, 0, 1},  // a comment changes nothing
  };
  for (const row& r : rows) {
    html_stack s;
    // Without this call the stack has no array, and tokens would be counted but not stacked.
    ASSERT_EQ(s.initialize_stack(), 0);
    for (uint32_t token : r.open) ASSERT_EQ(s.add_element(token), 0);
    // A closing tag whose element lies deeper takes the entries above it along, so closing DIV
    // leaves depth 0. With no such element open, nothing is removed.
    EXPECT_EQ(s.add_element(r.token), r.rc);
    EXPECT_EQ(s.get_stack_position(), r.depth_after);
  }

  html_stack s;
  EXPECT_EQ(s.add_element(P), 0);  // no array yet: counted, not stacked
  EXPECT_EQ(s.get_stack_position(), 0);
  EXPECT_EQ(s.has_blocks(), 1);
  ASSERT_EQ(s.set_sgml_access(&a), 0);
  EXPECT_EQ(s.find_block_parent(nullptr), ERROR_EOD);
  for (uint32_t token : {DIV, B}) ASSERT_EQ(s.add_element(token), 0);
  uint32_t parent = 0;
  // B is passed over because it is inline, and the nearest block below it is DIV.
  EXPECT_EQ(s.find_block_parent(&parent), 0);
  EXPECT_EQ(parent, DIV);
  EXPECT_EQ(s.does_last_entry_have_pcdata(), 0);
  s.add_text();
  EXPECT_EQ(s.does_last_entry_have_pcdata(), 1);
  read("<br>");
  EXPECT_EQ(s.add_element(0), 0);  // self-contained
  EXPECT_EQ(s.get_stack_position(), 2);

  html_stack quiet;
  EXPECT_EQ(quiet.has_blocks(), 0);
  // An inline element does not count as a block, unlike the P added to the other stack.
  EXPECT_EQ(quiet.add_element(0x10000001), 0);  // A
  EXPECT_EQ(quiet.has_blocks(), 0);
}

}  // namespace
