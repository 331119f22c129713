// Editing the Inline XBRL map: entries added over small XHTML documents,
// committed into the document and mapped again; the header block rebuilt
// around what a mapped filing held; and the removal of the whole layer.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/ixbrl/ixbrl_support.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace {

const char* const xhtml_head =
    "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en-US\">\n"
    "<head><title>T</title></head><body>\n";

// One line of the document as text.
std::string line_of(mapped_data& document, int y) {
  // The buffer allows three bytes for each unit of the reported length plus 8 more, 38 bytes for a
  // length of 10. The vector starts zero-filled, which matters because the return value is built
  // from a char pointer and ends at the first zero byte.
  int length = 0;
  document.get_native_data_size(y, &length, nullptr);
  std::vector<char> line(static_cast<size_t>(length) * 3 + 8);
  int got = 0;
  document.read_line(y, line.data(), &got);
  return line.data();
}

std::string document_text(mapped_data& document) {
  std::string out;
  // A line end is added behind the last line too, so two texts made here compare equal exactly
  // when their lines do.
  for (int y = 0; y < document.get_total_lines(); ++y) out += line_of(document, y) + "\n";
  return out;
}

std::string lower(std::string text) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, and
  // bytes above 0x7F are negative where char is signed.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The column and line of the first occurrence of a text.
edit_area_s area_of(mapped_data& document, const std::string& wanted) {
  // The search goes line by line, so a text broken over two lines is not found. The end column is
  // exclusive: "$ 1,234.5" in "<p>Revenue $ 1,234.5 and Clorox</p>" starts at 3 + 8 = 11 and ends
  // at 11 + 9 = 20, giving {11, 2, 20, 2}.
  for (int y = 0; y < document.get_total_lines(); ++y) {
    const size_t at = line_of(document, y).find(wanted);
    if (at != std::string::npos) return {static_cast<int>(at), y, static_cast<int>(at + wanted.size()), y};
  }
  return {-1, -1, -1, -1};
}

// Each test gets a fresh fixture object. The map is declared after the document, so it is
// destroyed first, while the document it was attached to still exists.
class IxbrlEdit : public ::testing::Test {
 protected:
  void SetUp() override { platform::ui_set_quiet(true); }

  // Wraps the body in a head and the closing tags, maps it and returns the mapping's result for
  // the caller to assert. A head passed in must leave html and body open, since both are closed
  // here. The checks inside are EXPECT because ASSERT cannot be used in a function that returns a
  // value.
  int open(const std::string& body, const char* head = xhtml_head) {
    text = std::string(head) + body + "\n</body></html>\n";
    uint64_t f = MD_MAP_KEEP_TABS;
    EXPECT_EQ(document.map_string(text.c_str(), &f, nullptr), 0);
    ix.set_silent(1);
    return ix.map_ixbrl_data(&document);
  }
  // Puts a text into the string store of the fixture's map and returns its index. The index is
  // meant for records given to ix; a test that makes another map has to call set_map_string on
  // that one.
  int string(const char* text) {
    int index = 0;
    EXPECT_EQ(ix.set_map_string(text, &index), 0);
    return index;
  }

  std::string text;
  mapped_data document;
  ixbrl_support ix;
};

// The id "c" is what the facts' context_ref names. The period is a single instant, which a mapped
// context record gives back in start_date.
const char* const one_context =
    "<xbrli:context id=\"c\"><xbrli:entity><xbrli:identifier scheme=\"s\">1</xbrli:identifier></xbrli:entity>"
    "<xbrli:period><xbrli:instant>2022-06-30</xbrli:instant></xbrli:period></xbrli:context>";
const char* const one_unit = "<xbrli:unit id=\"u\"><xbrli:measure>iso4217:USD</xbrli:measure></xbrli:unit>";

// What lies between two texts of the committed document.
std::string between(const std::string& text, const std::string& from, const std::string& to) {
  // The first "from" is taken, then the first "to" behind it, so a "to" that stands earlier in the
  // text does no harm. A text that is not found comes back named in the result, so a failed
  // comparison shows which one was absent.
  const size_t a = text.find(from);
  if (a == std::string::npos) return "<missing " + from + ">";
  const size_t b = text.find(to, a + from.size());
  if (b == std::string::npos) return "<missing " + to + ">";
  return text.substr(a + from.size(), b - a - from.size());
}

// Adds one visible and one hidden fact with everything they refer to, commits, and maps the
// written document with a second map object. What is checked there has to come from the document's
// text, not from records the first map still holds.
TEST_F(IxbrlEdit, AddedFactsCommitAndMapAgainToTheSameRecords) {
  ASSERT_EQ(open("<p>Revenue $ 1,234.5 and Clorox</p>"), 0);
  // The comparison is exact: a plain XHTML document with a title sets these two bits and no other.
  ASSERT_EQ(ix.map_state, IXS_COMPLETED | IXS_TITLE);
  ASSERT_EQ(ix.add_html_header(), 0);
  ASSERT_EQ(ix.add_namespaces(nullptr), 0);
  // The ampersand is given bare here and has to come back bare in schema_reference after the round
  // trip through the document.
  ASSERT_EQ(ix.add_schema_reference("a&b.xsd"), 0);
  ASSERT_EQ(ix.add_contexts(one_context), 0);
  ASSERT_EQ(ix.add_units(one_unit), 0);
  ix_non_fraction_s fact;
  ixbrl_support::clear_fact_structure(&fact);
  fact.name = string("us-gaap:Revenue");
  fact.context_ref = string("c");
  fact.unit_ref = string("u");
  fact.id = string("f1");
  // The selection takes in the "$ ", but the fact does not: the currency sign ends up in front of
  // the start tag and the content reads back as "1,234.5".
  fact.position.content = area_of(document, "$ 1,234.5");
  ASSERT_GE(ix.add_fact_to_map(fact, 1), 0);
  // This fact gets a text and no position. That sends it to the hidden part of the header block,
  // where the second map finds it with IXM_IN_HIDDEN set.
  ix_non_numeric_s hidden;
  ixbrl_support::clear_fact_structure(&hidden);
  hidden.name = string("dei:Name");
  hidden.context_ref = string("c");
  // Unlike the schema reference, a content text is given as markup, already escaped, and reads
  // back with "&amp;" still in it.
  hidden.content_text = string("Clorox &amp; Co");
  // Records to be written take the boolean word constant for nil; a record read by mapping holds 1
  // instead, as the check further down shows.
  hidden.nil = IX_TRUE;
  ASSERT_GE(ix.add_fact_to_map(hidden), 0);
  // Seven pending entries (declaration, root, meta, two blocks, two facts)
  // and the schema reference.
  EXPECT_EQ(ix.commit_changes(nullptr, nullptr, nullptr), 8);
  const std::string written = document_text(document);
  // With a start position of 0, rfind can only match at the very beginning, so this is a "starts
  // with" test. It also shows that no line end stands between the declaration and the root.
  EXPECT_EQ(written.rfind("<?xml version=\"1.0\" encoding=\"us-ascii\"?><html ", 0), 0u) << written;
  // The root keeps its own xml:lang beside the declarations.
  EXPECT_NE(between(written, "<html ", ">").find("xml:lang=\"en-US\""), std::string::npos);
  EXPECT_NE(written.find("$ <ix:nonFraction"), std::string::npos) << written;

  log messages;
  ixbrl_support again;
  again.set_silent(1);
  again.set_error_log(&messages);
  ASSERT_EQ(again.map_ixbrl_data(&document), 0);
  EXPECT_EQ(messages.total, 0) << messages.get_message_pointer(0);
  EXPECT_STREQ(again.schema_reference, "a&b.xsd");
  // The mask 0x1F yields 0 to 31, so each index fits the 32 counters whatever flag bits the type
  // carries.
  int counts[32] = {};
  for (int i = 0; i < again.map_get_count(); ++i) ++counts[again.map_get_entry(i)->type & 0x1F];
  EXPECT_EQ(counts[IXM_KIND_XML_DECLARATION], 1);
  EXPECT_EQ(counts[IXM_KIND_ROOT], 1);
  EXPECT_EQ(counts[IXM_KIND_CONTEXT], 1);
  EXPECT_EQ(counts[IXM_KIND_UNIT], 1);
  EXPECT_EQ(counts[IXM_KIND_HEADER], 1);
  EXPECT_EQ(counts[IXM_KIND_HIDDEN], 1);
  // The search starts at this index and moves it to the entry found, so it is set back to 0 before
  // looking for another kind; otherwise entries that lie earlier in the map would be passed over.
  int from = 0;
  ix_non_fraction_s shown{};
  ASSERT_EQ(again.get_map_entry(again.find_map_item_by_type(IXM_KIND_NON_FRACTION, &from), &shown), 0);
  EXPECT_STREQ(again.get_map_string_pointer(shown.name), "us-gaap:Revenue");
  EXPECT_STREQ(again.get_map_string_pointer(shown.context_ref), "c");
  EXPECT_STREQ(again.get_map_string_pointer(shown.unit_ref), "u");
  EXPECT_STREQ(again.get_map_string_pointer(shown.id), "f1");
  EXPECT_STREQ(again.get_map_string_pointer(shown.content_text), "1,234.5");
  // No format was asked for and a plain number needs none, so the attribute is absent and reads as
  // -1.
  EXPECT_EQ(shown.format, -1);
  from = 0;
  const int text_fact = again.find_map_item_by_type(IXM_KIND_NON_NUMERIC, &from);
  ix_non_numeric_s read{};
  ASSERT_EQ(again.get_map_entry(text_fact, &read), 0);
  EXPECT_TRUE(again.map_get_entry(text_fact)->type & IXM_IN_HIDDEN);
  EXPECT_STREQ(again.get_map_string_pointer(read.content_text), "Clorox &amp; Co");
  EXPECT_EQ(read.nil, 1);
  ix_context_s context{};
  from = 0;
  ASSERT_EQ(again.get_map_entry(again.find_map_item_by_type(IXM_KIND_CONTEXT, &from), &context), 0);
  EXPECT_STREQ(context.start_date, "2022-06-30");
}

// Where the tags of an added nonFraction close, over a selection of text.
TEST_F(IxbrlEdit, NumericFactsCloseAroundWhatTheyShow) {
  // "selected" is set between "x " and " y" of a paragraph, and "written" is what stands there
  // after the commit. With format -1 the map decides: a lone dash gets the zero-dash format, both
  // as a character reference and as UTF-8 bytes. With the no-content format the number stays
  // outside, and an empty element follows "0.0" in front of " %".
  struct row {
    const char* selected;
    int32_t format;
    const char* written;
  } const rows[] = {
      {"$ 1,234.5", -1, "$ <ix:nonFraction name=\"a:B\">1,234.5</ix:nonFraction>"},
      {"(1,234)", -1, "(<ix:nonFraction name=\"a:B\">1,234</ix:nonFraction>)"},
      {"&#8212;", -1, "<ix:nonFraction name=\"a:B\" format=\"ixt:zerodash\">&#8212;</ix:nonFraction>"},
      {"\xE2\x80\x94", -1, "<ix:nonFraction name=\"a:B\" format=\"ixt:zerodash\">\xE2\x80\x94</ix:nonFraction>"},
      {"0.0 %", IX_FORMAT_NOCONTENT, "0.0<ix:nonFraction name=\"a:B\" format=\"ixt:nocontent\"></ix:nonFraction> %"},
  };
  for (const row& r : rows) {
    // Each row needs its own document and map, because a commit rewrites the document and shifts
    // its columns.
    mapped_data fresh;
    ixbrl_support map;
    const std::string body = std::string(xhtml_head) + "<p>x " + r.selected + " y</p>\n</body></html>\n";
    uint64_t f = MD_MAP_KEEP_TABS;
    ASSERT_EQ(fresh.map_string(body.c_str(), &f, nullptr), 0);
    map.set_silent(1);
    ASSERT_EQ(map.map_ixbrl_data(&fresh), 0);
    ix_non_fraction_s fact;
    ixbrl_support::clear_fact_structure(&fact);
    // The name goes into this local map's store; the fixture's string() would return an index into
    // the store of ix.
    ASSERT_EQ(map.set_map_string("a:B", &fact.name), 0);
    fact.format = r.format;
    fact.position.content = area_of(fresh, r.selected);
    ASSERT_GE(map.add_fact_to_map(fact, 1), 0) << r.selected;
    ASSERT_GE(map.commit_changes(nullptr, nullptr, nullptr), 0) << r.selected;
    EXPECT_EQ(between(document_text(fresh), "<p>x ", " y</p>"), r.written) << r.selected;
  }
}

TEST_F(IxbrlEdit, FactsAddedAtOnePlaceNestOuterFirst) {
  ASSERT_EQ(open("<p>Clorox Co</p>"), 0);
  ix_non_numeric_s outer, inner;
  ixbrl_support::clear_fact_structure(&outer);
  ixbrl_support::clear_fact_structure(&inner);
  outer.name = string("a:Outer");
  inner.name = string("a:Inner");
  outer.position.content = area_of(document, "Clorox Co");
  inner.position.content = area_of(document, "Clorox");
  // Added inner first and outer first: the nesting is the same.
  for (int order = 0; order < 2; ++order) {
    // The document is mapped anew from the text open() kept, so the areas found in the fixture's
    // document hold here as well.
    mapped_data fresh;
    ixbrl_support map;
    uint64_t f = MD_MAP_KEEP_TABS;
    ASSERT_EQ(fresh.map_string(text.c_str(), &f, nullptr), 0);
    map.set_silent(1);
    ASSERT_EQ(map.map_ixbrl_data(&fresh), 0);
    // Order 0 adds the inner fact first, order 1 the outer. The copies keep their positions, but
    // the name indexes belong to ix and are replaced on the next two lines with indexes from this
    // map.
    ix_non_numeric_s a = order ? outer : inner, b = order ? inner : outer;
    ASSERT_EQ(map.set_map_string(order ? "a:Outer" : "a:Inner", &a.name), 0);
    ASSERT_EQ(map.set_map_string(order ? "a:Inner" : "a:Outer", &b.name), 0);
    ASSERT_GE(map.add_fact_to_map(a), 0);
    ASSERT_GE(map.add_fact_to_map(b), 0);
    // Only the two facts count; without hidden facts, references or resources there is no header
    // block to write.
    ASSERT_EQ(map.commit_changes(nullptr, nullptr, nullptr), 2);
    EXPECT_EQ(between(document_text(fresh), "<p>", "</p>"),
              "<ix:nonNumeric name=\"a:Outer\"><ix:nonNumeric name=\"a:Inner\">Clorox</ix:nonNumeric> Co"
              "</ix:nonNumeric>")
        << order;
  }
}

// Everything added here is without a place in the text, so the commit has to make a header block
// for it. No HTML frame is added, which shows that the block does not depend on add_html_header.
TEST_F(IxbrlEdit, HeaderBlockHoldsHiddenFactsReferencesAndResources) {
  ASSERT_EQ(open("<p>x</p>"), 0);
  ASSERT_EQ(ix.add_schema_reference("s.xsd"), 0);
  ix_relationship_s link;
  ixbrl_support::clear_structure(&link);
  link.from_refs = string("f1");
  link.to_refs = string("n1");
  ASSERT_GE(ix.add_relationship(link), 0);
  ix_non_fraction_s as_read;
  ixbrl_support::clear_fact_structure(&as_read);
  as_read.name = string("a:Read");
  as_read.nil = 1;  // nil as mapping reads it: not a boolean word
  as_read.content_text = string("5");
  ASSERT_GE(ix.add_fact_to_map(as_read, 0), 0);
  ix_non_numeric_s spaced;
  ixbrl_support::clear_fact_structure(&spaced);
  spaced.name = string("a:Text");
  // With this mode the run of two blanks, a tab and a blank is written as one blank: "a  \t b"
  // becomes "a b".
  spaced.space_mode = 1;
  spaced.content_text = string("a  \t b");
  ASSERT_GE(ix.add_fact_to_map(spaced), 0);
  // The four are the schema reference, the relationship and the two hidden facts.
  ASSERT_EQ(ix.commit_changes(nullptr, nullptr, nullptr), 4);
  const std::string written = document_text(document);
  const std::string header = between(written, "<div style=\"display:none\">", "</div>");
  EXPECT_NE(header.find("<ix:nonFraction name=\"a:Read\">5</ix:nonFraction>"), std::string::npos) << header;
  // The word is looked for in the whole header, which works only while no name or text in this
  // test contains "nil".
  EXPECT_EQ(header.find("nil"), std::string::npos) << header;
  EXPECT_NE(header.find(">a b</ix:nonNumeric>"), std::string::npos) << header;
  EXPECT_NE(header.find("<link:schemaRef xlink:type=\"simple\" xlink:href=\"s.xsd\"/>"), std::string::npos);
  // Relationships alone are wrapped in resources; a cleared order writes none.
  const std::string resources = between(header, "<ix:resources>", "</ix:resources>");
  EXPECT_NE(resources.find("<ix:relationship fromRefs=\"f1\" toRefs=\"n1\"></ix:relationship>"), std::string::npos)
      << resources;
  // The block stands right behind the body's start tag.
  EXPECT_NE(written.find("<body>\n<div style=\"display:none\">"), std::string::npos) << written;
}

TEST_F(IxbrlEdit, FrameAndNamespaceEdits) {
  ASSERT_EQ(open("<p>x</p>"), 0);
  ASSERT_EQ(ix.add_html_header(), 0);
  // The second call must find what the first one made: one declaration and one meta are expected
  // afterwards, not two.
  ASSERT_EQ(ix.add_html_header(), 0);
  int counts[4] = {};
  for (int i = 0; i < ix.map_get_count(); ++i)
    if ((ix.map_get_entry(i)->type & 0xFF) < 4) ++counts[ix.map_get_entry(i)->type & 0xFF];
  EXPECT_EQ(counts[IXM_KIND_XML_DECLARATION], 1);
  EXPECT_EQ(counts[IXM_KIND_META], 1);
  // The root was in the map already, so the call marks that entry as changed where the declaration
  // and the meta are new entries.
  EXPECT_TRUE(ix.map_get_entry(ix.find_map_item_by_type(IXM_KIND_ROOT, nullptr))->type & IXM_CHANGED);

  ASSERT_EQ(ix.add_namespaces(nullptr), 0);
  ASSERT_EQ(ix.namespaces.size(), 11u);
  EXPECT_STREQ(ix.namespaces[1].prefix, "xs");
  EXPECT_STREQ(ix.namespaces[1].uri, "http://www.w3.org/2001/XMLSchema-instance");
  // First of three cases. A prefix already in the list with a different address is refused, and
  // the list stays at 11 entries.
  nsd_entry_s rebinding{};
  std::snprintf(rebinding.prefix, sizeof rebinding.prefix, "ix");
  std::snprintf(rebinding.uri, sizeof rebinding.uri, "urn:other");
  EXPECT_EQ(ix.add_namespaces(&rebinding), ERROR_CONTEXT | 1);
  EXPECT_EQ(ix.namespaces.size(), 11u);
  // Second case: the address is in the list under another prefix. The entry is renamed in place,
  // so "inline" is found at index 7 and "ix" is gone.
  nsd_entry_s renamed{};
  std::snprintf(renamed.prefix, sizeof renamed.prefix, "inline");
  std::snprintf(renamed.uri, sizeof renamed.uri, "http://www.xbrl.org/2013/inlineXBRL");
  EXPECT_EQ(ix.add_namespaces(&renamed), 0);
  EXPECT_EQ(ix.xmlns_find_prefix("inline"), 7);
  EXPECT_EQ(ix.xmlns_find_prefix("ix"), ERROR_EOD);
  // Third case: prefix and address are both new. The entry is appended, and as the 11 entries had
  // indexes 0 to 10, it gets 11.
  nsd_entry_s added{};
  std::snprintf(added.prefix, sizeof added.prefix, "clx");
  std::snprintf(added.uri, sizeof added.uri, "http://www.thecloroxcompany.com/20220630");
  EXPECT_EQ(ix.add_namespaces(&added), 0);
  EXPECT_EQ(ix.xmlns_find_url("http://www.thecloroxcompany.com/20220630"), 11);

  // Without /head the content-type meta has no place.
  mapped_data headless;
  ixbrl_support bare;
  const std::string body = "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body><p>x</p></body></html>\n";
  uint64_t f = MD_MAP_KEEP_TABS;
  ASSERT_EQ(headless.map_string(body.c_str(), &f, nullptr), 0);
  bare.set_silent(1);
  ASSERT_EQ(bare.map_ixbrl_data(&headless), 0);
  ASSERT_EQ(bare.add_html_header(), 0);
  // The call still returned 0, so a caller learns of the left-out meta only by looking for the
  // entry.
  EXPECT_EQ(bare.find_map_item_by_type(IXM_KIND_META, nullptr), ERROR_EOD);
}

// Filings keep their text on very long lines: tags added to a line that
// would outgrow the longest one the document holds break it inside a new
// tag, and every word stays as it was.
TEST_F(IxbrlEdit, CommitOnALongLineBreaksItInsideNewTagsOnly) {
  // Each word is "w" and the length so far modulo 997, giving "w0 w3 w6 w9 w12 " and so on. No
  // word has more than four characters, so a place lost or moved by the commit shows up in the
  // comparison at the end.
  std::string words;
  while (words.size() < 1040000) words += "w" + std::to_string(words.size() % 997) + " ";
  ASSERT_EQ(open("<p>" + words + "</p>"), 0);
  // Only end_x and start_y matter here: end_x is the column of the first word, and offsets into
  // "words" are added to it.
  const edit_area_s line = area_of(document, "<p>");
  ix_non_numeric_s fact;
  ixbrl_support::clear_fact_structure(&fact);
  fact.name = string("a:W");
  int added = 0;
  // Steps of 500 lie far apart compared with words of up to four characters, so the facts never
  // touch. The cap of 2000 ends the loop at offset 1,000,000. One pair of tags adds 26 + 16 = 42
  // characters, so the line would grow by at least 84,000.
  for (size_t at = 0; at + 8 < words.size() && added < 2000; at += 500) {
    // Takes the first whole word behind the next blank. For offset 0 the blank is at 2, so start
    // is 3 and end is 5, which covers "w3".
    const size_t start = words.find(' ', at) + 1, end = words.find(' ', start);
    fact.position.content = {line.end_x + static_cast<int>(start), line.start_y, line.end_x + static_cast<int>(end),
                             line.start_y};
    ASSERT_GE(ix.add_fact_to_map(fact), 0);
    ++added;
  }
  ASSERT_EQ(ix.commit_changes(nullptr, nullptr, nullptr), added);
  for (int y = 0; y < document.get_total_lines(); ++y) {
    int length = 0;
    document.get_native_data_size(y, &length, nullptr);
    EXPECT_LT(length, MD_MAX_LINE_LENGTH) << y;
  }
  // The words read the same once the new tags are taken out again.
  std::string written = document_text(document);
  // Tags of the new facts are cut out, including a line end inside them. A break anywhere else
  // would stay in "plain", split the run of words and make the search below fail.
  std::string plain;
  for (size_t i = 0; i < written.size(); ++i) {
    if (written.compare(i, 15, "<ix:nonNumeric\n") == 0 || written.compare(i, 14, "<ix:nonNumeric") == 0 ||
        written.compare(i, 16, "</ix:nonNumeric>") == 0 || written.compare(i, 17, "</ix:nonNumeric\n>") == 0) {
      // Moves to the tag's closing bracket; the loop's own increment then steps past it.
      i = written.find('>', i);
      continue;
    }
    plain += written[i];
  }
  EXPECT_NE(plain.find("<p>" + words + "</p>"), std::string::npos);
  // Mapping again shows that tags with a line end inside are still read as facts, and that none is
  // lost.
  ixbrl_support again;
  again.set_silent(1);
  ASSERT_EQ(again.map_ixbrl_data(&document), 0);
  int facts = 0;
  for (int i = 0; i < again.map_get_count(); ++i) facts += (again.map_get_entry(i)->type & 0xFF) == IXM_KIND_NON_NUMERIC;
  EXPECT_EQ(facts, added);
}

TEST_F(IxbrlEdit, RefusedEdits) {
  // Nothing attached: no entry can be made.
  ixbrl_support unattached;
  unattached.set_silent(1);
  ix_non_numeric_s fact;
  // The same cleared record serves the first and the last case; only its position is set in
  // between.
  ixbrl_support::clear_fact_structure(&fact);
  EXPECT_EQ(unattached.add_fact_to_map(fact), ERROR_CONDITION);
  // This call reports a different code from the other three, so callers cannot test for one common
  // value.
  EXPECT_EQ(unattached.add_html_header(), ERROR_CONTEXT | 1);
  EXPECT_EQ(unattached.add_namespaces(nullptr), ERROR_CONDITION);
  EXPECT_EQ(unattached.commit_changes(nullptr, nullptr, nullptr), ERROR_CONDITION);
  // A document without body has no place for the header block.
  mapped_data bodiless;
  const std::string body = "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>T</title></head></html>\n";
  uint64_t f = MD_MAP_KEEP_TABS;
  ASSERT_EQ(bodiless.map_string(body.c_str(), &f, nullptr), 0);
  ixbrl_support map;
  map.set_silent(1);
  ASSERT_EQ(map.map_ixbrl_data(&bodiless), 0);
  // The reference is accepted although it has no place to go. The refusal comes only at the
  // commit, which must leave the document as it was.
  ASSERT_EQ(map.add_schema_reference("s.xsd"), 0);
  const std::string unchanged = document_text(bodiless);
  EXPECT_EQ(map.commit_changes(nullptr, nullptr, nullptr), ERROR_CONDITION);
  EXPECT_EQ(document_text(bodiless), unchanged);
  // A position the document does not hold fails the write and changes nothing.
  ASSERT_EQ(open("<p>x</p>"), 0);
  fact.position.content = {5, 900, 9, 900};
  ASSERT_GE(ix.add_fact_to_map(fact), 0);
  const std::string before = document_text(document);
  EXPECT_EQ(ix.commit_changes(nullptr, nullptr, nullptr), ERROR_PARAMETER);
  EXPECT_EQ(document_text(document), before);
}

TEST_F(IxbrlEdit, TagsReadAgainFromTheDocument) {
  ASSERT_EQ(open("<div style=\"display:none\"><ix:header><ix:references><link:schemaRef xlink:type=\"simple\" "
                 "xlink:href=\"a.xsd\"/></ix:references></ix:header></div><p><ix:nonFraction name=\"a:B\" "
                 "contextRef=\"c\" unitRef=\"u\" scale=\"3\" id=\"n\">7</ix:nonFraction> <ix:footnote id=\"fn\" "
                 "footnoteRole=\"r\">note</ix:footnote></p>",
                 "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:ix=\"http://www.xbrl.org/2013/inlineXBRL\" "
                 "xmlns:link=\"http://www.xbrl.org/2003/linkbase\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">\n"
                 "<head><title>T</title></head><body>\n"),
            0);
  const int fact = ix.find_map_item_by_type(IXM_KIND_NON_FRACTION, nullptr);
  // "mapped" is the record made when the document was mapped; "loaded" is filled by reading the
  // tag in the document again. The two must agree, and an attribute the tag lacks, here decimals,
  // reads as -1.
  ix_non_fraction_s mapped{}, loaded{};
  ASSERT_EQ(ix.get_map_entry(fact, &mapped), 0);
  ASSERT_EQ(ix.load_non_fraction_tag(fact, &loaded), 0);
  EXPECT_STREQ(ix.get_map_string_pointer(loaded.name), "a:B");
  EXPECT_STREQ(ix.get_map_string_pointer(loaded.id), "n");
  EXPECT_EQ(loaded.scale, mapped.scale);
  EXPECT_EQ(loaded.decimals, -1);
  // Only the start of the tag is given. The call has to fill in the end as well, which the memcmp
  // over the whole area then proves.
  edit_area_s at{mapped.position.tag.start_x, mapped.position.tag.start_y, 0, 0};
  ASSERT_EQ(ix.load_non_fraction_tag(&at, &loaded), 0);
  EXPECT_EQ(std::memcmp(&at, &mapped.position.tag, sizeof at), 0);
  ix_footnote_s note{};
  ASSERT_EQ(ix.load_footnote_tag(ix.find_map_item_by_type(IXM_KIND_FOOTNOTE, nullptr), &note), 0);
  EXPECT_STREQ(ix.get_map_string_pointer(note.footnote_role), "r");
  // The count is one past the last valid index, so this is the smallest index that must be
  // refused.
  EXPECT_EQ(ix.load_footnote_tag(ix.map_get_count(), &note), ERROR_RANGE);
}

// This head carries a declaration, a content-type meta and namespace declarations, so the removal
// test has each of them to take away.
const char* const ix_head =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:ix=\"http://www.xbrl.org/2013/inlineXBRL\" "
    "xmlns:xbrli=\"http://www.xbrl.org/2003/instance\" xmlns:link=\"http://www.xbrl.org/2003/linkbase\" "
    "xmlns:xlink=\"http://www.w3.org/1999/xlink\">\n"
    "<head><meta http-equiv=\"Content-Type\" content=\"text/html\"/><title>T</title></head><body>\n";

// A commit on a document that is Inline XBRL already rebuilds its header:
// what no record writes stays as written, in map order, and the root keeps
// the document's own declarations and attributes.
TEST_F(IxbrlEdit, CommitOnMappedFilingKeepsItsHeader) {
  // The document's own declaration for clx and the xml:lang must survive, and xmlns:xsi must stay
  // because the hidden fact's nil attribute uses that prefix.
  const std::string root =
      "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:ix=\"http://www.xbrl.org/2013/inlineXBRL\" "
      "xmlns:xbrli=\"http://www.xbrl.org/2003/instance\" xmlns:link=\"http://www.xbrl.org/2003/linkbase\" "
      "xmlns:xlink=\"http://www.w3.org/1999/xlink\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xmlns:clx=\"http://www.clorox.com/20220630\" xml:lang=\"en-US\">\n<head><title>T</title></head><body>\n";
  ASSERT_EQ(open("<div style=\"display:none\"><ix:header><ix:hidden>"
                 "<ix:nonFraction name=\"clx:Nil\" contextRef=\"c\" unitRef=\"u\" xsi:nil=\"true\"></ix:nonFraction>"
                 "<ix:fraction name=\"clx:Part\" contextRef=\"c\" unitRef=\"u\"><ix:numerator>1</ix:numerator>"
                 "<ix:denominator>2</ix:denominator></ix:fraction></ix:hidden>"
                 "<ix:references><link:schemaRef xlink:type=\"simple\" xlink:href=\"clx.xsd\"/>"
                 "<link:linkbaseRef xlink:type=\"simple\" xlink:href=\"clx_lab.xml\" xlink:role=\"r\"/>"
                 "</ix:references><ix:resources>" +
                     std::string(one_context) + one_unit +
                     "<ix:relationship fromRefs=\"a\" toRefs=\"b\"/></ix:resources></ix:header></div>\n"
                     "<p>Sales 42</p>",
                 root.c_str()),
            0);
  ix_non_fraction_s fact;
  ixbrl_support::clear_fact_structure(&fact);
  fact.name = string("clx:Sales");
  fact.context_ref = string("c");
  fact.unit_ref = string("u");
  fact.position.content = area_of(document, "Sales 42");
  // Skips "Sales " with its six characters, moving the start from column 3 to 9 while the end
  // stays at 11, so that only "42" is covered.
  fact.position.content.start_x += 6;
  ASSERT_GE(ix.add_fact_to_map(fact, 1), 0);
  // Adds the standard list to what the document declares. The written root must then hold both,
  // which is why xmlns:ixt-sec is looked for beside the document's own attributes.
  ASSERT_EQ(ix.add_namespaces(nullptr), 0);
  ASSERT_GE(ix.commit_changes(nullptr, nullptr, nullptr), 2);
  const std::string written = document_text(document);

  log messages;
  ixbrl_support again;
  again.set_silent(1);
  again.set_error_log(&messages);
  ASSERT_EQ(again.map_ixbrl_data(&document), 0) << written;
  EXPECT_EQ(messages.total, 0) << messages.get_message_pointer(0) << "\n" << written;
  int counts[32] = {};
  for (int i = 0; i < again.map_get_count(); ++i) ++counts[again.map_get_entry(i)->type & 0x1F];
  // A count of one shows that the rebuilt block replaced the old one; had it been put beside it,
  // contexts, units and headers would be there twice.
  EXPECT_EQ(counts[IXM_KIND_CONTEXT], 1) << written;
  EXPECT_EQ(counts[IXM_KIND_UNIT], 1);
  EXPECT_EQ(counts[IXM_KIND_RELATIONSHIP], 1);
  EXPECT_EQ(counts[IXM_KIND_FRACTION], 1);
  // The hidden nil fact and the newly added one.
  EXPECT_EQ(counts[IXM_KIND_NON_FRACTION], 2);
  EXPECT_EQ(counts[IXM_KIND_HEADER], 1);
  ASSERT_EQ(again.linkbase_get_count(), 1);
  EXPECT_STREQ(again.linkbase_get(0)->href, "clx_lab.xml");
  EXPECT_STREQ(again.schema_reference, "clx.xsd");
  ix_non_fraction_s nil{};
  // The header stands before the paragraph, so the first fact of this kind in the map is the
  // hidden one.
  ASSERT_EQ(again.get_map_entry(again.find_map_item_by_type(IXM_KIND_NON_FRACTION, nullptr), &nil), 0);
  EXPECT_STREQ(again.get_map_string_pointer(nil.name), "clx:Nil");
  EXPECT_EQ(nil.nil, 1);
  const std::string start = between(written, "<html ", ">");
  for (const char* kept : {"xmlns:clx=\"http://www.clorox.com/20220630\"", "xml:lang=\"en-US\"",
                           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"",
                           "xmlns:ixt-sec=\"http://www.sec.gov/inlineXBRL/transformation/2015-08-31\""})
    EXPECT_NE(start.find(kept), std::string::npos) << kept << " in " << start;
  EXPECT_NE(written.find("Sales <ix:nonFraction name=\"clx:Sales\" contextRef=\"c\" unitRef=\"u\">42</ix:nonFraction>"),
            std::string::npos);
}

// Fractions, tuples, their parts and the references block read into
// records with texts of their own and write back the same attributes.
TEST_F(IxbrlEdit, RecordsWithTextsOfTheirOwnGoBothWays) {
  const std::string root =
      "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:ix=\"http://www.xbrl.org/2013/inlineXBRL\">\n"
      "<head><title>T</title></head><body>\n";
  // The attributes are deliberately incomplete: the fraction has no order and the numerator no
  // format, so that absent values are tested in both directions.
  ASSERT_EQ(open("<ix:references id=\"r\" target=\"t\"></ix:references><p><ix:tuple name=\"a:T\" tupleID=\"t1\" "
                 "order=\"2\"></ix:tuple><ix:fraction name=\"a:F\" contextRef=\"c\" unitRef=\"u\" id=\"f\">"
                 "<ix:numerator scale=\"3\" sign=\"-\">1</ix:numerator><ix:denominator>2</ix:denominator>"
                 "</ix:fraction></p>",
                 root.c_str()),
            0);
  // Finds the first map entry with this token and returns the area of its start tag, or -1 in all
  // four fields when there is none.
  auto tag_of = [&](uint32_t token) {
    for (int i = 0; i < ix.map_get_count(); ++i)
      if (ix.map_get_entry(i)->token == token) return ix.map_get_entry(i)->tag;
    return edit_area_s{-1, -1, -1, -1};
  };
  auto written = [&](uint32_t token, auto to_element) {
    // The element object is shared by all the conversions. It has to be cleared and given its
    // token first, or attributes of the record written before would remain in it.
    ix.access->element.clear_element(token);
    EXPECT_EQ(to_element(), 0);
    char text[1024] = {};
    EXPECT_GE(ix.access->element.element_to_string(text, sizeof text), 0);
    return std::string(text);
  };
  auto place = [&](uint32_t token) {
    const edit_area_s at = tag_of(token);
    // The calls that fill a structure read the tag the parser stands on, so place() has to come
    // before each of them. An ASSERT inside a lambda leaves only the lambda, and the test itself
    // runs on.
    ASSERT_GE(ix.access->parse.get_tag_at_position(at.start_x, at.start_y), 0);
  };
  ix_fraction_s fraction{};
  place(IX_FRACTION);
  ASSERT_EQ(ix.fraction_to_structure(&fraction), 0);
  EXPECT_STREQ(fraction.name, "a:F");
  EXPECT_STREQ(fraction.unit_ref, "u");
  // An absent order is -1 in the record, and the text written back must then have no order
  // attribute.
  EXPECT_EQ(fraction.order, -1);
  // The attributes come out in alphabetical order, not in the source's order of name, contextRef,
  // unitRef and id.
  EXPECT_EQ(written(IX_FRACTION, [&] { return ix.fraction_to_element(fraction); }),
            "<ix:fraction contextRef=\"c\" id=\"f\" name=\"a:F\" unitRef=\"u\">");
  ix_tuple_s tuple{};
  place(IX_TUPLE);
  ASSERT_EQ(ix.tuple_to_structure(&tuple), 0);
  EXPECT_STREQ(tuple.tuple_id, "t1");
  EXPECT_EQ(written(IX_TUPLE, [&] { return ix.tuple_to_element(tuple); }),
            "<ix:tuple name=\"a:T\" order=\"2\" tupleID=\"t1\">");
  ix_numerator_s numerator{};
  place(IX_NUMERATOR);
  ASSERT_EQ(ix.numerator_to_structure(&numerator), 0);
  EXPECT_STREQ(numerator.sign, "-");
  EXPECT_EQ(numerator.format, -1);
  EXPECT_EQ(written(IX_NUMERATOR, [&] { return ix.numerator_to_element(numerator); }),
            "<ix:numerator scale=\"3\" sign=\"-\">");
  ix_references_s references{};
  place(IX_REFERENCES);
  ASSERT_EQ(ix.references_to_structure(&references), 0);
  EXPECT_EQ(written(IX_REFERENCES, [&] { return ix.references_to_element(references); }),
            "<ix:references id=\"r\" target=\"t\">");
}

TEST_F(IxbrlEdit, RemovalLeavesPlainHtmlWithEveryShownText) {
  // The input holds one of each thing removal treats differently: a hidden fact, a span that
  // points to it, a span with a style of its own, an empty tag in XML form, and an excluded part
  // inside a text fact.
  ASSERT_EQ(open("<div style=\"display:none\"><ix:header><ix:hidden><ix:nonNumeric name=\"a:H\" contextRef=\"c\" "
                 "id=\"h1\">secret</ix:nonNumeric></ix:hidden><ix:references><link:schemaRef xlink:type=\"simple\" "
                 "xlink:href=\"a.xsd\"/></ix:references><ix:resources>" +
                     std::string(one_context) + one_unit +
                     "</ix:resources></ix:header></div>\n"
                     "<p><span style=\"-sec-ix-hidden: h1\">shown</span> <span style=\"color:red\">red</span><br/>"
                     "<ix:nonFraction name=\"a:B\" contextRef=\"c\" unitRef=\"u\">1,234</ix:nonFraction> "
                     "<ix:nonNumeric name=\"a:T\" contextRef=\"c\">Clorox <ix:exclude>skip</ix:exclude> Co"
                     "</ix:nonNumeric></p>",
                 ix_head),
            0);
  ASSERT_EQ(ix.remove_ixbrl(nullptr, nullptr), 0);
  // Tags come out in the case of the EDGAR HTML vocabulary.
  const std::string plain = lower(document_text(document));
  EXPECT_EQ(plain.find("ix:"), std::string::npos) << plain;
  // The hidden fact's text goes with its block, whereas "skip" has to stay: an exclusion is left
  // out of the fact but is still shown on the page.
  EXPECT_EQ(plain.find("secret"), std::string::npos) << plain;
  EXPECT_EQ(plain.find("<?xml"), std::string::npos) << plain;
  EXPECT_EQ(plain.find("<meta"), std::string::npos) << plain;
  EXPECT_EQ(plain.rfind("<html>\n<head><title>t</title></head><body>\n", 0), 0u) << plain;
  // The span whose style only names the hidden fact disappears around its text, the coloured one
  // turns into a font tag, and the break loses its slash.
  EXPECT_NE(plain.find("<p>shown <font style=\"color:red\">red</font><br>1,234 clorox skip co</p>"),
            std::string::npos)
      << plain;
}

TEST_F(IxbrlEdit, RemovalFromDocumentsThatNeverHeldInlineXbrl) {
  // Nothing found: nothing changes. A title alone still makes plain HTML.
  struct row {
    const char* head;
    bool rewritten;
  } const rows[] = {
      {"<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head></head><body>\n", false},
      {"<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head><title>T</title></head><body>\n", true},
  };
  for (const row& r : rows) {
    mapped_data fresh;
    ixbrl_support map;
    map.set_silent(1);
    const std::string body = std::string(r.head) + "<p>a<br/>b</p>\n</body></html>\n";
    uint64_t f = MD_MAP_KEEP_TABS;
    ASSERT_EQ(fresh.map_string(body.c_str(), &f, nullptr), 0);
    ASSERT_EQ(map.map_ixbrl_data(&fresh), 0);
    // Taken after mapping and right before the removal, so a difference can only come from
    // remove_ixbrl.
    const std::string before = document_text(fresh);
    ASSERT_EQ(map.remove_ixbrl(nullptr, nullptr), 0);
    const std::string after = lower(document_text(fresh));
    if (r.rewritten) {
      EXPECT_NE(after.find("<html>\n"), std::string::npos) << after;
      EXPECT_NE(after.find("<p>a<br>b</p>"), std::string::npos) << after;
    } else {
      // Both sides are lowered because the other rows' output changes the case of tags; here this
      // means that a change of case alone would not be noticed.
      EXPECT_EQ(after, lower(before));
    }
  }
}

}  // namespace

namespace {

// A plain HTML document handed over by an editor gets an Inline XBRL DTD
// before it is mapped, unless the map refuses to conform documents.
TEST(IxbrlConform, ExchangeDocumentsAreConformedFirst) {
  platform::ui_set_quiet(true);
  const std::string html = "<html><head><title>T</title></head><body><p>x</p></body></html>\n";
  // The same document is mapped both ways, so the flag alone accounts for the difference in result
  // and file type.
  for (const bool refuse : {false, true}) {
    mapped_data document;
    uint64_t f = MD_MAP_KEEP_TABS;
    ASSERT_EQ(document.map_string(html.c_str(), &f, nullptr), 0);
    // The map is handed the exchange and not the document, yet the file type is read from the
    // document afterwards: conforming has to reach through to it.
    edit_data_exchange exchange;
    ASSERT_EQ(exchange.setup_from_mapped_data(&document), 0);
    ixbrl_support map;
    map.set_silent(1);
    // Has to be set before mapping, since conforming is part of that call.
    if (refuse) map.flags |= IXF_REFUSE_CONFORM;
    const int rc = map.map_ixbrl_data(&exchange);
    if (refuse) {
      // The constant does not fit a signed int, so it is cast to compare with the negative result.
      EXPECT_EQ(rc, static_cast<int>(0x8A001001u));
      EXPECT_NE(document.file_type, 11041u);
      continue;
    }
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(document.file_type, 11041u);
    EXPECT_EQ(map.map_state, IXS_COMPLETED | IXS_TITLE);
    // A forced look with a window of its own leaves no window bound.
    EXPECT_EQ(map.has_ixbrl(0, 1, 1), 0);
    EXPECT_EQ(map.progress_window, nullptr);
  }
}

}  // namespace
