// A document's head read without loading a DTD (from a text and from a
// scanner cursor), the letter case of its
// tags, and the XML Schema vocabulary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/xstring_next_item.h"

namespace {

TEST(DtdHead, WhatTheHeadSays) {
  // The expected word combines a kind in its low byte with marks. In these cases 0x1000000 goes
  // with a DOCTYPE and 0x100000 with an XML declaration: the plain HTML document gives 48 |
  // 0x1000000 | 0x200000, while the Inline XBRL one, having no DOCTYPE, gives 7 | 0x200000. A '>'
  // inside quotes does not end a tag, and tags inside a comment count neither for the root name
  // nor for the letter case.
  struct head_case { const char* text; uint32_t word; const char* root; int letter_case; uint32_t syntax; uint32_t convention; };
  const head_case cases[] = {
      {"<!DOCTYPE html>\r<html><head>", 48 | 0x1000000 | 0x200000, "html", 3, 0, 2},
      {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r<HTML>", 4 | 0x1000000 | 0x200000,
       "HTML", 2, 1, 1},
      {"<?xml version=\"1.0\"?>\r<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" \"x\">\r"
       "<html xmlns=\"http://www.w3.org/1999/xhtml\">",
       128 | 0x1000000 | 0x200000 | 0x100000, "", 3, 2, 2},
      {"<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:ix=\"http://www.xbrl.org/2013/inlineXBRL\">",
       7 | 0x200000, "html", 3, 2, 2},
      {"<P>hello <B>there</B></P>", 0, "P", 2, 0, 0},
      {"text first <p><B>", 0, "p", 1, 0, 0},
      {"<!-- a comment with <tags> --><!DOCTYPE math><math>", 0x1000000, "math", 3, 0, 0},
      {"<a title='x > y' href=b>", 0, "a", 3, 0, 0},
      {"", 0, "", 0, 0, 0},
      {"<", 0, "", 0, 0, 0},
  };
  for (const head_case& c : cases) {
    doc_type_s record{};
    // The start values are ones that no case expects, so an output that is never written fails the
    // comparison.
    uint32_t word = 0xFFFFFFFF;
    int letter_case = -1;
    EXPECT_EQ(dtd::parse_dtd_info(c.text, &record, &word, &letter_case, nullptr), static_cast<int>(c.word)) << c.text;
    EXPECT_EQ(word, c.word) << c.text;
    EXPECT_STREQ(record.root_name, c.root) << c.text;
    EXPECT_EQ(letter_case, c.letter_case) << c.text;
    EXPECT_EQ(record.syntax, c.syntax) << c.text;
    EXPECT_EQ(record.convention, c.convention) << c.text;
  }
  // The declarations go to a given collection; a bad one ends the reading.
  std::vector<nsd_entry_s> xmlns;
  // Every output pointer may be null. Here only the collection is given, and it receives
  // declarations in single and in double quotes.
  EXPECT_GE(dtd::parse_dtd_info("<r xmlns:a='u1' xmlns:b=\"u2\">", nullptr, nullptr, nullptr, &xmlns), 0);
  EXPECT_EQ(xmlns.size(), 2u);
  EXPECT_EQ(dtd::parse_dtd_info("<r xmlns:a='u1>", nullptr, nullptr, nullptr, nullptr), ERROR_SYNTAX);
  // The cast picks the text overload; a bare nullptr would fit the cursor overload equally well.
  EXPECT_EQ(dtd::parse_dtd_info(static_cast<const char*>(nullptr), nullptr, nullptr, nullptr, nullptr), ERROR_PARAMETER);
  // XHTML without DOCTYPE: the namespace becomes the system identifier.
  doc_type_s record{};
  dtd::parse_dtd_info("<html xmlns=\"http://www.w3.org/1999/xhtml\">", &record, nullptr, nullptr, nullptr);
  EXPECT_STREQ(record.system_id, "http://www.w3.org/1999/xhtml");
  EXPECT_EQ(record.version, 100u);
}

// The cursor form: the lines of a document through the string layer's
// scanner give what the text form gives for the same text; a tag may span
// lines, and the cursor's own options come back.
TEST(DtdHead, CursorFormReadsLikeTheTextForm) {
  // Each inner list is one document, one string per line. The third spreads a single tag over
  // three lines, and the fourth does the same with a comment.
  const std::vector<std::vector<const char*>> documents = {
      {"<!DOCTYPE html>", "<html><head>"},
      {"<?xml version=\"1.0\"?>", "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" \"x\">",
       "<html xmlns=\"http://www.w3.org/1999/xhtml\">"},
      {"<html", "  xmlns=\"http://www.w3.org/1999/xhtml\"", "  xmlns:ix=\"http://www.xbrl.org/2013/inlineXBRL\">"},
      {"<!-- a comment", "with <tags> -->", "<!DOCTYPE math><math>"},
      {"text first", "<p><B>"},
      {""},
  };
  for (const auto& lines : documents) {
    std::string text;
    mapped_data md;
    ASSERT_EQ(md.map_new(0, 0, 0), 0);
    for (size_t i = 0; i < lines.size(); ++i) {
      ASSERT_EQ(md.insert_line(static_cast<int>(i), lines[i]), 0);
      // A carriage return goes between lines but not after the last, so the text form sees the
      // same line breaks that the cursor form meets in the document.
      text += std::string(i ? "\r" : "") + lines[i];
    }
    SCOPED_TRACE(text);
    // The cursor only points into these two buffers, so they have to outlive both it and the
    // parse.
    std::vector<char> data(xString::NW_ITEM_DATA_SIZE);
    std::vector<char> word(4096);
    next_item_s cursor{};
    cursor.data = data.data();
    cursor.word = word.data();
    cursor.word_size = static_cast<int32_t>(word.size());
    cursor.flags = NW_OPTION_PROGRAM;
    cursor.document = &md;
    ASSERT_EQ(md.read_line(0, data.data(), nullptr, nullptr), 0);

    doc_type_s from_text{}, from_cursor{};
    int case_text = -1, case_cursor = -1;
    std::vector<nsd_entry_s> ns_text, ns_cursor;
    const int expected = dtd::parse_dtd_info(text.c_str(), &from_text, nullptr, &case_text, &ns_text);
    EXPECT_EQ(dtd::parse_dtd_info(&cursor, &from_cursor, nullptr, &case_cursor, &ns_cursor), expected);
    EXPECT_STREQ(from_cursor.root_name, from_text.root_name);
    EXPECT_EQ(from_cursor.detected_kind, from_text.detected_kind);
    EXPECT_EQ(case_cursor, case_text);
    EXPECT_EQ(ns_cursor.size(), ns_text.size());
    // Parsing may use options of its own while it runs, but the caller's have to be back in place
    // afterwards, or its next scan would split the text differently.
    EXPECT_EQ(cursor.flags & NW_OPTION_MASK, NW_OPTION_PROGRAM);
  }
  EXPECT_EQ(dtd::parse_dtd_info(static_cast<next_item_s*>(nullptr), nullptr, nullptr, nullptr, nullptr),
            ERROR_PARAMETER);
}

TEST(DtdHead, TagCase) {
  struct case_case { const char* text; int letter_case; };
  // The codes are 0 for no usable tag, 1 for mixed, 2 for upper and 3 for lower case. End tags
  // count too, so "<p></P>" is mixed. Names with a digit are passed over: "<h1>a</h1>" gives 0,
  // and "<H1>a</H1><p>b</p>" gives 3 from the p tags alone.
  const case_case cases[] = {{"", 0}, {"plain text", 0}, {"<p><br/></p>", 3}, {"<P><BR></P>", 2},
                             {"<p></P>", 1}, {"<Div>", 1}, {"<!-- x --><?php ?><b>", 3},
                             {"<H1>a</H1><p>b</p>", 3}, {"<h1>a</h1>", 0}};
  for (const case_case& c : cases) EXPECT_EQ(dtd::doctype_get_tag_case(c.text), c.letter_case) << c.text;
  std::string many;
  for (int i = 0; i < 40; ++i) many += "<p>";
  // The upper-case tag is the 41st; if it were counted, the result would be 1 instead of 3.
  EXPECT_EQ(dtd::doctype_get_tag_case((many + "<P>").c_str()), 3) << "only the first 40 tags count";
}

TEST(DtdHead, XmlSchemaVocabulary) {
  dtd d;
  ASSERT_EQ(d.default_xsd(), 0);
  EXPECT_EQ(d.dtd_type, 160u);
  EXPECT_EQ(d.dtd_flags & 0x1003, 0x1003u);
  EXPECT_EQ(d.elements.entries.size(), 75u);
  uint32_t token = 0;
  // Element names are found regardless of case: the schema's own spelling is complexType. The end
  // tag below is an entry of its own, whose token starts with 2 instead of 1.
  ASSERT_GE(d.element_to_token("complextype", &token), 0);
  EXPECT_EQ(token, 0x100001FEu);
  ASSERT_GE(d.element_to_token("/unique", &token), 0);
  EXPECT_EQ(token, 0x20000218u);
  int index = d.attribute_to_token("maxOccurs", &token);
  ASSERT_GE(index, 0);
  EXPECT_EQ(token, 0x300007E0u);
  EXPECT_EQ(d.attributes.entries[index].flags, 0x50000006u);
  EXPECT_LT(d.attribute_to_token("maxoccurs", &token), 0) << "attributes are case-sensitive";
  // The third argument limits the search to one namespace; 0x60000005 is the token that "xlink"
  // gives just below.
  ASSERT_GE(d.attribute_to_token("href", &token, 0x60000005u), 0);
  EXPECT_EQ(token, 0x300007F9u);
  ASSERT_GE(d.namespace_to_token("xlink", &token), 0);
  EXPECT_EQ(token, 0x60000005u);
  uint32_t value = 0;
  ASSERT_GE(d.char_entity_to_value("&apos;", &value), 0);
  EXPECT_EQ(value, 0x27u);
}

}  // namespace
