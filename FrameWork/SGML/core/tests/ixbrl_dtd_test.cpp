// The Inline XBRL vocabulary (value checks, keywords, the standard DTD and
// its default declarations) and the EDGAR validation callbacks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/ixbrl_dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/SGML/core/tests/value_check_codes.h"
#include "FrameWork/SGML/core/vocabularies.h"
#include "FrameWork/Support/core/result_codes.h"

using namespace value_check_codes;

namespace {

// Checks the Inline XBRL vocabulary and then the EDGAR callbacks that watch tags and text. The
// first tests call the validators, keyword functions and element-attribute table directly, while
// later ones build a standard dtd and read and write whole tags through an element. The EDGAR
// tests send tags one after another through a callback that remembers open tables and revisions
// between calls, so the order of their visits is part of what they test. Text items from a parser
// feed the same revision count.
TEST(InlineXbrl, ValueChecks) {
  struct value_case { uint32_t attribute; const char* text; int rc; uint32_t word; };
  // Stands for no parsed value. It fills the word before each check and marks the cases that
  // expect no particular word.
  constexpr uint32_t keep = 0xFFFFFFFDu;
  // The ordinal comes from the keyword lookup itself, so the cases test that the validator and the
  // lookup agree. The check for 140 below then pins the number.
  const uint32_t format_index =
      [] { uint32_t v = 0; ixbrl_dtd::string_to_keyword(IX_ATTRIBUTE_FORMAT, "ixt:num-dot-decimal", &v); return v; }();
  // The range edges are paired: SCALE takes 110 and refuses 111. Under FORMAT, ixt and ixt4 lead
  // to the same ordinal, but a name must suit its prefix, so num-dot-decimal fails under ixt-sec.
  // An empty ESCAPE or TITLE is accepted, whereas an empty DECIMALS is refused.
  const value_case cases[] = {
      {IX_ATTRIBUTE_DECIMALS, "INF", 0, 0x38000001u},
      {IX_ATTRIBUTE_DECIMALS, "-3", 0, keep},
      {IX_ATTRIBUTE_DECIMALS, "200", kept_range, keep},
      {IX_ATTRIBUTE_DECIMALS, "12px", kept_units, keep},
      {IX_ATTRIBUTE_DECIMALS, "", refused_required, keep},
      {IX_ATTRIBUTE_PRECISION, "-1", kept_range, keep},
      {IX_ATTRIBUTE_PRECISION, "INF", 0, 0x38000001u},
      {IX_ATTRIBUTE_SCALE, "110", 0, keep},
      {IX_ATTRIBUTE_SCALE, "111", kept_range, keep},
      {IX_ATTRIBUTE_SCALE, "-100", 0, keep},
      {IX_ATTRIBUTE_ORDER, "-101", kept_range, keep},
      {IX_ATTRIBUTE_SIGN, "-", 0, 0x38000001u},
      {IX_ATTRIBUTE_SIGN, "+", kept_keyword, keep},
      {IX_ATTRIBUTE_FORMAT, "ixt:num-dot-decimal", 0, format_index},
      {IX_ATTRIBUTE_FORMAT, "ixt4:num-dot-decimal", 0, format_index},
      {IX_ATTRIBUTE_FORMAT, "ixt:unknownname", kept_keyword, keep},
      {IX_ATTRIBUTE_FORMAT, "ixt-sec:num-dot-decimal", kept_keyword, keep},
      {IX_ATTRIBUTE_FORMAT, "sec:numwordsen", 0, 0x38000000u | 162},
      {IX_ATTRIBUTE_FORMAT, "numwordsen", kept_keyword, keep},
      {IX_ATTRIBUTE_ESCAPE, "", 0, keep},
      {IX_ATTRIBUTE_TITLE, "", 0, keep},
      {0x30000866u, " ", refused_required, keep},  // contextRef
      {0x30000866u, "c1", 0, keep},
  };
  EXPECT_EQ(format_index & 0xFFFFu, 140u);
  for (const value_case& c : cases) {
    uint32_t word = keep;
    char message[1024] = "";
    // These checks run without an element, so the null first argument must be accepted.
    EXPECT_EQ(ixbrl_dtd::validate_value(nullptr, c.attribute, c.text, &word, 0, message), c.rc)
        << std::hex << c.attribute << " " << c.text;
    if (c.word != keep) { EXPECT_EQ(word, c.word) << c.text; }
  }
  uint32_t word = 0;
  // An attribute that this validator does not cover gives ERROR_CONTEXT, which lets a caller tell
  // it from a bad value.
  EXPECT_EQ(ixbrl_dtd::validate_value(nullptr, 0x30000145u, "x", &word, 0, nullptr), ERROR_CONTEXT);
  // The word and the message are optional outputs, and both may be null.
  EXPECT_EQ(ixbrl_dtd::validate_decimals("7", nullptr, nullptr), 0);
}

TEST(InlineXbrl, LanguageTagsAndUnits) {
  struct lang_case { const char* text; int rc; };
  // An empty tag is valid here although a null one is refused below. Parts are joined by a hyphen
  // and not an underscore, and a trailing hyphen leaves an empty part.
  for (const lang_case& c : {lang_case{"en", 0}, {"en-US", 0}, {"zh-Hant-TW", 0}, {"de-CH-1996", 0}, {"", 0},
                             {"e", kept_syntax}, {"en_US", kept_syntax}, {"english-", kept_syntax}}) {
    EXPECT_EQ(ixbrl_dtd::validate_lang(c.text, nullptr, nullptr), c.rc) << c.text;
  }
  EXPECT_EQ(ixbrl_dtd::validate_lang(nullptr, nullptr, nullptr), refused_required);
  // The overlong text must come back as an ordinary syntax error.
  EXPECT_EQ(ixbrl_dtd::validate_lang(std::string(5000, 'a').c_str(), nullptr, nullptr), kept_syntax);
  EXPECT_EQ(ixbrl_dtd::validate_unit_ref("", nullptr, nullptr), refused_required);
}

TEST(InlineXbrl, Keywords) {
  char text[256];
  EXPECT_EQ(ixbrl_dtd::keyword_to_string(IX_ATTRIBUTE_SIGN, 0x38000001u, text), 0);
  EXPECT_STREQ(text, "-");
  EXPECT_EQ(ixbrl_dtd::keyword_to_string(IX_ATTRIBUTE_SIGN, 0x38000002u, text), ERROR_SOFT);
  // 0xAD is 173, the last format ordinal with a text: the next one, 0xAE, gives ERROR_SOFT.
  EXPECT_EQ(ixbrl_dtd::keyword_to_string(IX_ATTRIBUTE_FORMAT, 0x380000ADu, text), 0);
  EXPECT_STREQ(text, "ixt-sec:numnan");
  EXPECT_EQ(ixbrl_dtd::keyword_to_string(IX_ATTRIBUTE_FORMAT, 0x380000AEu, text), ERROR_SOFT);
  // SCALE has no keywords, hence ERROR_CONTEXT instead of the ERROR_SOFT given for an unknown
  // ordinal.
  EXPECT_EQ(ixbrl_dtd::keyword_to_string(IX_ATTRIBUTE_SCALE, 0x38000001u, text), ERROR_CONTEXT);
  uint32_t value = 0;
  EXPECT_EQ(ixbrl_dtd::string_to_keyword(IX_ATTRIBUTE_DECIMALS, "INF", &value), 0);
  EXPECT_EQ(value, 0x38000001u);
  EXPECT_EQ(ixbrl_dtd::string_to_keyword(IX_ATTRIBUTE_DECIMALS, "-@implied@-", &value), ERROR_EOD);
  // A failed lookup overwrites the output, here replacing the 0x38000001 from the call before.
  EXPECT_EQ(value, 0xFFFFFFFFu);
  EXPECT_EQ(ixbrl_dtd::string_to_keyword(IX_ATTRIBUTE_SCALE, "INF", &value), ERROR_CONTEXT);
  EXPECT_EQ(ixbrl_dtd::get_keyword_list(IX_ATTRIBUTE_TITLE), nullptr);
  // Entry 1 is the first format, in line with ordinals that start at 1.
  EXPECT_STREQ(ixbrl_dtd::get_keyword_list(IX_ATTRIBUTE_FORMAT)[1], "ixt:booleanfalse");
}

TEST(InlineXbrl, ElementAttributeTable) {
  EXPECT_EQ(ixbrl_dtd::ix_eal_count(), 69);
  const int nonfraction = ixbrl_dtd::ix_eal_find_element(0x1000086Cu);
  ASSERT_GE(nonfraction, 0);
  // The search for an attribute starts from the element's row index, so the element has to be
  // found first. The attribute's row lies after it.
  const int unit = ixbrl_dtd::ix_eal_find_attribute(nonfraction, 0x30000879u);
  ASSERT_GT(unit, nonfraction);
  uint32_t flags = 0;
  EXPECT_EQ(ixbrl_dtd::ix_eal_get_flags(unit, &flags), 0);
  EXPECT_EQ(flags, 1u);
  // A numerator has no unitRef: the search stops at the element's rows.
  EXPECT_EQ(ixbrl_dtd::ix_eal_find_attribute(ixbrl_dtd::ix_eal_find_element(0x1000086Eu), 0x30000879u), ERROR_EOD);
  EXPECT_EQ(ixbrl_dtd::ix_eal_find_element(0x10000001u), ERROR_EOD);
  EXPECT_EQ(ixbrl_dtd::is_inline_element(0x1000086Du), 1);
  // The result tells opening from closing: 1 for the opening form and 2 for the closing form of an
  // inline element. Test it against 0, not for equality with 1.
  EXPECT_EQ(ixbrl_dtd::is_inline_element(0x2000086Cu), 2);
  // Token 0x872 belongs to the vocabulary, as the next check shows, without counting as an inline
  // element.
  EXPECT_EQ(ixbrl_dtd::is_inline_element(0x10000872u), 0);
  EXPECT_EQ(ixbrl_dtd::is_ixbrl_token(0x20000872u), 1);
  EXPECT_EQ(ixbrl_dtd::is_ixbrl_token(0x30000865u), 0);
}

TEST(InlineXbrl, StandardDtd) {
  dtd d;
  // With no root given, the default declarations are used, and these make up the 11 entries
  // counted below.
  ASSERT_EQ(ixbrl_dtd::create_standard_dtd(&d, nullptr), 0);
  EXPECT_EQ(d.dtd_type & 0xFF, 7u);
  EXPECT_EQ(d.xmlns_get_entry_count(), 11);
  EXPECT_EQ(d.doc_type.syntax, 2u);
  EXPECT_EQ(d.doc_type.version, 100u);
  uint32_t token = 0;
  ASSERT_GE(d.element_to_token("nonFraction", &token, TOKEN_ANY_NAMESPACE), 0);
  EXPECT_EQ(token, 0x1000086Cu);
  ASSERT_GE(d.attribute_to_token("nil", &token, TOKEN_ANY_NAMESPACE), 0);
  EXPECT_EQ(token, IX_ATTRIBUTE_NIL);
  // The same name may exist in several namespaces, so both name and namespace are compared.
  // Loading the vocabulary must not add the schema-instance row twice.
  int nil_rows = 0;
  for (const token_entry_s& entry : d.attributes.entries)
    if (std::strcmp(entry.name, "nil") == 0 && entry.name_space == NS_XML_SCHEMA_INSTANCE) ++nil_rows;
  EXPECT_EQ(nil_rows, 1);
  ASSERT_GE(d.namespace_to_token("xlink", &token), 0);
  EXPECT_EQ(token, NS_XLINK);
  EXPECT_NE(d.edgar_element_callback, nullptr);
  // The ix value check and keyword writer each took one slot.
  int checks = 0;
  for (dtd_attribute_validator slot : d.attribute_validator_slots())
    if (slot == &ixbrl_dtd::validate_value) ++checks;
  EXPECT_EQ(checks, 1);
  // An ix tag read through the element: a bad decimals is kept as an error word.
  sgml_element e(&d);
  // 200 is outside the range for decimals, yet the tag is still read and returns 0. The format
  // after it must be stored as usual, so one bad value does not stop the rest.
  ASSERT_EQ(e.string_to_element("<ix:nonFraction name=\"a\" contextRef=\"c\" unitRef=\"u\" decimals=\"200\" "
                                "format=\"ixt:num-dot-decimal\">"),
            0);
  EXPECT_TRUE(e.data.flags & SGML_DATA_VALUE_FAILED);
  char text[256] = "";
  ASSERT_GE(e.get_parameter(IX_ATTRIBUTE_FORMAT, text, sizeof text), 0);
  EXPECT_STREQ(text, "ixt:num-dot-decimal");
  // A root without an ix declaration cannot make one.
  dtd bare;
  // The given root declares the XHTML namespace alone, and the missing ix declaration is an error,
  // not filled in from the defaults.
  EXPECT_EQ(ixbrl_dtd::create_standard_dtd(&bare, "<html xmlns=\"http://www.w3.org/1999/xhtml\">"), ERROR_CONDITION);
  char root[4096];
  ASSERT_EQ(ixbrl_dtd::create_root_element(nullptr, root, sizeof root), 0);
  // Calling rfind with position 0 can match just at the start, so this tests a prefix and fixes
  // the order of the first two declarations.
  EXPECT_EQ(std::string(root).rfind("<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:xs=", 0), 0u);
  EXPECT_NE(std::string(root).find(" xmlns:ix=\"http://www.xbrl.org/2013/inlineXBRL\""), std::string::npos);
  EXPECT_EQ(ixbrl_dtd::create_root_element(nullptr, root, 40), ERROR_OVERFLOW);
}

// A tag written back names its namespaces with the prefixes the document
// declares, whatever other prefix the vocabulary knows for the same URI:
// a scrubbed filing that wrote xs:nil under xmlns:xsi would be no XML.
TEST(InlineXbrl, WrittenTagsUseTheDocumentsPrefixes) {
  struct prefix_case {
    const char* root;
    const char* tag;
    const char* written;
  };
  // The second case binds xs to the schema-instance URI, and the third uses inl and i, which shows
  // that the URI and not the customary prefix decides the meaning. Each tag must come back with
  // the prefix it was read with.
  const prefix_case cases[] = {
      {"<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:ix=\"http://www.xbrl.org/2013/inlineXBRL\" "
       "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">",
       "<ix:nonFraction name=\"a\" xsi:nil=\"true\">", "xsi:nil="},
      {"<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:ix=\"http://www.xbrl.org/2013/inlineXBRL\" "
       "xmlns:xs=\"http://www.w3.org/2001/XMLSchema-instance\">",
       "<ix:nonFraction name=\"a\" xs:nil=\"true\">", "xs:nil="},
      {"<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:inl=\"http://www.xbrl.org/2013/inlineXBRL\" "
       "xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">",
       "<inl:nonFraction name=\"a\" i:nil=\"true\">", "i:nil="},
  };
  for (const prefix_case& c : cases) {
    dtd d;
    ASSERT_EQ(ixbrl_dtd::create_standard_dtd(&d, c.root), 0) << c.root;
    sgml_element e(&d);
    ASSERT_EQ(e.string_to_element(c.tag), 0) << c.tag;
    char text[512] = "";
    // The output starts as an empty string and the result is searched for the attribute alone, so
    // spacing and attribute order elsewhere in the tag do not matter.
    ASSERT_GE(e.element_to_string(nullptr, text, sizeof text), 0) << c.tag;
    EXPECT_NE(std::string(text).find(c.written), std::string::npos) << c.root << "\n" << text;
  }
}

TEST(InlineXbrl, KindsInstallTheEdgarCallbacks) {
  // Kinds 1, 2 and 7 get both callbacks. Kinds 4 and 48 are there to show that the others get
  // neither.
  for (uint32_t kind : {1u, 2u, 7u, 4u, 48u}) {
    dtd d;
    ASSERT_EQ(d.default_html(kind, nullptr), 0);
    const bool edgar = kind == 1 || kind == 2 || kind == 7;
    EXPECT_EQ(d.edgar_element_callback != nullptr, edgar) << kind;
    EXPECT_EQ(d.edgar_text_callback != nullptr, edgar) << kind;
  }
}

class EdgarChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(d.default_html(1, nullptr), 0);
    // The counts of open tags live outside the element and the dtd, so a new fixture does not
    // clear them. This call with no element starts each test from nothing open.
    ixbrl_dtd::edgar_element_callback(nullptr, nullptr, nullptr);
  }
  // Reads one tag into the shared element and hands it to the callback. Severity starts at -1, so
  // a reported 0 proves that the callback set it even when it had nothing to say. The callback
  // returns 0 with or without a message.
  std::string visit(const char* tag) {
    EXPECT_EQ(e.string_to_element(tag), 0) << tag;
    message[0] = 0;
    severity = -1;
    EXPECT_EQ(ixbrl_dtd::edgar_element_callback(&e, message, &severity), 0);
    return message;
  }
  dtd d;
  sgml_element e{&d};
  char message[1024] = "";
  int severity = 0;
};

TEST_F(EdgarChecks, ReferencesAndTags) {
  struct tag_case { const char* tag; const char* message; int severity; };
  // The two extension messages come from separate rules: .pdf is a known extension but no picture
  // type, while .png is not in the list of extensions at all. Letter case does not matter, and a
  // fragment after doc.htm is accepted. The redline style is reported at 4, the other findings at
  // 5.
  const tag_case cases[] = {
      {"<IMG SRC=\"logo.gif\">", "", 0},
      {"<IMG SRC=\"LOGO.JPG\">", "", 0},
      {"<IMG SRC=\"http://example.com/a.gif\">", "External image references not allowed ('http://example.com/a.gif')", 5},
      {"<IMG SRC=\"img/a.gif\">", "Referenced local path not allowed", 5},
      {"<IMG SRC=\"a.pdf\">", "Graphics types may be only GIF or JPG (.pdf not allowed)", 5},
      {"<IMG SRC=\"a.png\">",
       "Image reference must have a 'htm', 'txt', 'pdf', 'xml', 'jpg', 'gif', 'fil', or 'xsd' extension", 5},
      {"<IMG SRC=\"\">", "Image filename reference required", 5},
      {"<A HREF=\"sub/doc.htm\">", "Referenced local path not allowed", 5},
      {"<A HREF=\"doc.htm#x\">", "", 0},
      {"<CIK>", "<CIK> tag can only be used within the <MODULE> tag", 5},
      {"<P STYLE=\"-sec-ix-redline: true\">", "'-sec-ix-redline' can only be used with iXBRL", 4},
  };
  for (const tag_case& c : cases) {
    EXPECT_EQ(visit(c.tag), c.message) << c.tag;
    EXPECT_EQ(severity, c.severity) << c.tag;
  }
}

TEST_F(EdgarChecks, TablesAndRevisionsNest) {
  // A close with nothing open is reported but must not take the count below zero, or the following
  // open would not balance.
  EXPECT_EQ(visit("</TABLE>"), "No matching open TABLE tag");
  EXPECT_EQ(visit("<TABLE>"), "");
  // The nested table is reported and counted all the same, so two closes pass before the third is
  // reported. The revision tags below follow the same pattern.
  EXPECT_EQ(visit("<TABLE>"), "Table in Table not allowed in EDGAR HTML");
  EXPECT_EQ(visit("</TABLE>"), "");
  EXPECT_EQ(visit("</TABLE>"), "");
  EXPECT_EQ(visit("</TABLE>"), "No matching open TABLE tag");
  EXPECT_EQ(visit("<R>"), "");
  EXPECT_EQ(visit("<R>"), "Revision tag <R> used within another <R>");
  EXPECT_EQ(visit("</R>"), "");
  EXPECT_EQ(visit("</R>"), "");
  EXPECT_EQ(visit("</R>"), "No matching open <R> tag");
  // The flag outlasts the tags: bit 0 is still set with every <R> closed.
  EXPECT_TRUE(ixbrl_dtd::edgar_flags() & 1);
}

TEST_F(EdgarChecks, CountsBelongToTheThread) {
  EXPECT_EQ(visit("<TABLE>"), "");
  std::string other;
  // The worker has its own element and shares the dtd. The join must come before other is read,
  // and it also keeps this thread from using the dtd meanwhile.
  std::thread worker([&] {
    sgml_element mine(&d);
    mine.string_to_element("<TABLE>");
    char text[1024] = "";
    int level = 0;
    ixbrl_dtd::edgar_element_callback(&mine, text, &level);
    other = text;
  });
  worker.join();
  // The table opened on the main thread is not seen by the worker, whose own first table is
  // therefore not nested. The worker's table in turn leaves this thread's count alone.
  EXPECT_EQ(other, "");
  EXPECT_EQ(visit("<TABLE>"), "Table in Table not allowed in EDGAR HTML");
}

TEST_F(EdgarChecks, EscapedRevisionTags) {
  // Leaves one revision open, so that the first escaped one in the text counts as nested.
  EXPECT_EQ(visit("<R>"), "");
  sgml_parse parser;
  // Two escaped tags are revisions, the second in lower case, and &lt;x&gt; must be passed over.
  ASSERT_EQ(parser.set_string("a &lt;R&gt; b &lt;x&gt; &lt;/r&gt;"), 0);
  char item[256];
  std::string messages;
  int consumed = 0, items = 0;
  // The limit of 50 items ends the loop even if the parser never reports the end.
  while (parser.next_item(item, sizeof item) >= 0 && items++ < 50) {
    char text[1024] = "";
    int level = 0;
    // The return value adds up to the number of revision tags recognised, 2 for this text.
    consumed += ixbrl_dtd::edgar_text_callback(&parser, text, &level);
    if (text[0]) messages += std::string(text) + "|";
  }
  EXPECT_EQ(consumed, 2);
  EXPECT_EQ(messages, "Revision tag <R> used within another <R>|");
  // Bit 1 records escaped revisions, apart from bit 0 for real tags.
  EXPECT_TRUE(ixbrl_dtd::edgar_flags() & 2);
  // One real open and one escaped open less one escaped close leave a single revision. This tag
  // closes it, and the next finds none.
  EXPECT_EQ(visit("</R>"), "");
  EXPECT_EQ(visit("</R>"), "No matching open <R> tag");
}

}  // namespace
