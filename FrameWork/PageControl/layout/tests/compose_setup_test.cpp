// The compose object of a document: shared by its views and freed by the
// last, the base style sheet and the palette built from the document's
// style sheets, and the head and body elements that set up a compose.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/PageControl/layout/tests/compose_fixture.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"

namespace {

using compose_test::ComposeFixture;
using compose_test::stand_in_view;

// Result codes such as this one have the top bit set, so the int that a method returns is negative
// and passes a `result < 0` check as a failure. The tests cast results to uint32_t before
// comparing them with these constants.
constexpr uint32_t SETUP_SYNTAX = 0x84000000u;
constexpr uint32_t SETUP_END_OF_DATA = 0x81000000u;
// What a colour field holds when no declaration set it. Colours are stored as 0x00BBGGRR with a
// zero top byte, so the 0xFF there keeps "unset" apart from real colours, black (0) included.
constexpr uint32_t SETUP_NO_COLOR = 0xFF000000u;

// Looks the name up in the DTD of the document, keeps the low 16 bits of the token and adds
// 0x10000000: a token of 0x0023 gives 0x10000023. That is the form found in selector parts and in
// the parser's current element. The `sources` words of a palette entry lack the top four bits,
// hence the 0x0FFFFFFF mask wherever a test compares with them. The document must be open, since
// `access` is followed unchecked.
uint32_t element(compose& c, const char* name) {
  uint32_t token = 0;
  c.access->get_dtd()->element_to_token(name, &token);
  return 0x10000000u | (token & 0xFFFFu);
}

// The entry whose selector is one element with a class ("" for none).
const palette_entry_s* entry_of(compose& c, const char* name, const char* class_name = "") {
  const uint32_t code = element(c, name);
  // The built-in entries are skipped because they also carry the BODY and TABLE codes; starting at
  // 0 would return one of them instead of the entry made from a style sheet.
  for (int i = PALETTE_BUILT_IN; i < c.palette_count(); ++i) {
    const css_sel_parts_s* parts = c.palette_entry(i).selector.parts;
    const bool with_class = class_name[0] != 0;
    // A second part with an element code means a longer selector, which must not pass for the
    // plain element.
    if (parts[0].element != code || parts[1].element != 0) continue;
    // The kind has to match exactly, so a search for P without a class passes over `p.note`, and a
    // search for `p.note` passes over plain P.
    if ((parts[0].qualifier & CSS_Q_KIND_MASK) != (with_class ? CSS_Q_CLASS : CSS_Q_NONE)) continue;
    if (with_class && std::strcmp(parts[0].text ? parts[0].text : "", class_name) != 0) continue;
    // This points into the palette itself, so the result must not be used once the compose object
    // has been released.
    return &c.palette_entry(i);
  }
  return nullptr;
}

// ---- Views ----

TEST(ComposeViews, ViewsShareOneObjectAndTheLastToLetGoFreesIt) {
  // Which view lets go first: the creator or the borrower.
  for (bool creator_first : {true, false}) {
    SCOPED_TRACE(creator_first ? "creator first" : "borrower first");
    // The document and both views are made anew in each pass, so the second order starts with a
    // document that has no compose object yet.
    mapped_data document;
    stand_in_view first, second;
    compose* a = nullptr;
    compose* b = nullptr;
    ASSERT_EQ(compose::acquire(&document, &first, &a), 0);
    ASSERT_EQ(compose::acquire(&document, &second, &b), 0);
    EXPECT_EQ(a, b);
    EXPECT_EQ(compose::of_document(&document), a);
    EXPECT_EQ(a->holder_count(), 2);
    // Either view may go first: the count falls from 2 to 1 and the object stays registered for
    // the document, whichever of the two made it.
    EXPECT_EQ(compose::release(a, creator_first ? &first : &second), 0);
    // The other view still reads it.
    EXPECT_EQ(compose::of_document(&document), a);
    EXPECT_EQ(a->holder_count(), 1);
    // This works on the object's own data between the two releases, so it would touch freed memory
    // if the first release had already destroyed the object.
    a->clear_store();
    EXPECT_EQ(compose::release(a, creator_first ? &second : &first), 0);
    EXPECT_EQ(compose::of_document(&document), nullptr);
  }
}

TEST(ComposeViews, BadArgumentsAreRefused) {
  mapped_data document;
  stand_in_view view;
  // The pointer starts as a non-null dummy, so finding it null after the refused call proves that
  // acquire cleared it. Starting from nullptr would prove nothing.
  compose* object = reinterpret_cast<compose*>(1);
  EXPECT_EQ(static_cast<uint32_t>(compose::acquire(nullptr, &view, &object)), 0xC8000000u);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(static_cast<uint32_t>(compose::acquire(&document, nullptr, &object)), 0xC8000000u);
  EXPECT_EQ(static_cast<uint32_t>(compose::release(nullptr, &view)), 0xC8000000u);
  // Two documents, two objects.
  mapped_data other;
  compose* a = nullptr;
  compose* b = nullptr;
  // One view can hold the objects of two documents at once, so releasing it from one leaves its
  // hold on the other, and each object needs its own release.
  ASSERT_EQ(compose::acquire(&document, &view, &a), 0);
  ASSERT_EQ(compose::acquire(&other, &view, &b), 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(compose::release(a, &view), 0);
  EXPECT_EQ(compose::release(b, &view), 0);
}

// ---- The base style sheet ----

class BaseStyleSheet : public ComposeFixture {};

TEST_F(BaseStyleSheet, BuiltInEntriesComeFirst) {
  ASSERT_EQ(open("<P>x"), 0);
  ASSERT_GT(object->palette_count(), PALETTE_BUILT_IN);
  // The names stand in palette order, and the loop below indexes them up to PALETTE_BUILT_IN. A
  // further built-in entry needs its name added here, or the loop reads past the array.
  const char* names[] = {"BODY", "TABLE"};
  for (int i = 0; i < PALETTE_BUILT_IN; ++i) {
    const palette_entry_s& entry = object->palette_entry(i);
    EXPECT_EQ(entry.selector.parts[0].element, element(*object, names[i]));
    EXPECT_EQ(entry.selector.parts[0].qualifier, 15);
    EXPECT_STREQ(entry.props.font_family, "Times New Roman");
    // The stored size has its top bit set and is negative as a signed number; the cast keeps the
    // comparison unsigned on both sides.
    EXPECT_EQ(static_cast<uint32_t>(entry.props.font_size), 0x800004B0u);
  }
  ASSERT_GE(object->font_index_count(), 2);
  EXPECT_STREQ(object->font_index_entry(0).o_name, "Times New Roman");
  EXPECT_STREQ(object->font_index_entry(1).o_name, "MS Sans Serif");
}

TEST_F(BaseStyleSheet, TheResourceGivesEveryElementItsRule) {
  ASSERT_EQ(open("<P>x"), 0);
  EXPECT_TRUE(test_boxes::box_texts().empty());
  // Every element of the rule list has its entry, taken from the base sheet.
  const char* listed[] = {"A",     "ABBR",  "B",      "BLINK", "SPAN",     "VAR",   "ADDRESS", "BLOCKQUOTE",
                          "BODY",  "DIV",   "H1",     "H6",    "PRE",      "UL",    "AREA",    "HEAD",
                          "LI",    "TABLE", "CAPTION", "COL",  "COLGROUP", "TBODY", "TFOOT",   "THEAD",
                          "TR",    "TD",    "TH",     "Q",     "R",        "S",     "U"};
  for (const char* name : listed) {
    SCOPED_TRACE(name);
    const palette_entry_s* entry = entry_of(*object, name);
    ASSERT_NE(entry, nullptr);
    // All bits set marks an entry that began in the base sheet. Entries first made by a STYLE
    // element have 0 here, which is how other tests tell the two apart.
    EXPECT_EQ(entry->base_flags, 0xFFFFFFFFu);
    // Rules of the base sheet are recorded under the BODY token, while those of the document carry
    // STYLE or LINK. The first source word therefore shows which sheet created the entry.
    EXPECT_EQ(entry->sources[0], element(*object, "BODY") & 0x0FFFFFFFu);
    EXPECT_NE(entry->props.display, 0);
  }
  // Rules that differ only in their display value give different ones.
  EXPECT_NE(entry_of(*object, "SPAN")->props.display, entry_of(*object, "DIV")->props.display);
  EXPECT_NE(entry_of(*object, "DIV")->props.display, entry_of(*object, "HEAD")->props.display);
  EXPECT_NE(entry_of(*object, "TD")->props.display, entry_of(*object, "TR")->props.display);
  // A few of the further declarations.
  EXPECT_EQ(entry_of(*object, "DEL")->props.color, 0x000000FFu);
  // Colours are stored with blue in the high byte, so 0x00FF0000 is blue and the 0x000000FF
  // expected for DEL is red.
  EXPECT_EQ(entry_of(*object, "INS")->props.color, 0x00FF0000u);
  EXPECT_EQ(entry_of(*object, "R")->props.color, 0x00FF00FFu);
  EXPECT_STREQ(entry_of(*object, "PRE")->props.font_family, "monospace");
  // CSS_PROPS_NO_MEASURE stands for a measure that no rule has set, so this checks that a font
  // size was read without fixing how sizes are encoded.
  EXPECT_NE(entry_of(*object, "PRE")->props.font_size, CSS_PROPS_NO_MEASURE);
  EXPECT_NE(entry_of(*object, "B")->props.font_weight, 0);
  EXPECT_NE(entry_of(*object, "I")->props.font_style, 0);
  EXPECT_NE(entry_of(*object, "CENTER")->props.text_align, 0);
  EXPECT_NE(entry_of(*object, "UL")->props.list_style_type, entry_of(*object, "OL")->props.list_style_type);
  // Heading sizes fall from H1 to H6.
  EXPECT_NE(entry_of(*object, "H1")->props.font_size, entry_of(*object, "H2")->props.font_size);
  EXPECT_EQ(entry_of(*object, "H4")->props.margin_top, entry_of(*object, "H4")->props.margin_bottom);
}

TEST_F(BaseStyleSheet, TheResourceTextHasOneRulePerLineWithCrLf) {
  const std::string text = compose::base_style_sheet_text();
  EXPECT_NE(text.find("pre\t{ display: block; margin-top: 1em; margin-bottom: 1em; font-family: monospace; "
                      "font-size: 10pt; white-space: pre }\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("q:before\t{ content: open-quote }\r\n"), std::string::npos);
  // Checks the first line ending and also that there is one: with no line feed both searches give
  // npos, and npos + 1 wraps to 0, so the two sides differ. The loop below then covers the
  // remaining line ends.
  EXPECT_EQ(text.find("\n"), text.find("\r\n") + 1);
  for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) EXPECT_EQ(text[at - 1], '\r');
}

TEST_F(BaseStyleSheet, ATemplateSheetReplacesTheResource) {
  // The sheet has to be in place before open(), because the base sheet is loaded while the
  // document is being set up. A file written afterwards would not be seen by this object.
  write_file(folder / "templates" / "Default HTML.css", "p\t{ color: #FF0000 }\r\n");
  ASSERT_EQ(open("<P>x"), 0);
  ASSERT_NE(entry_of(*object, "P"), nullptr);
  EXPECT_EQ(entry_of(*object, "P")->props.color, 0x000000FFu);
  // The resource has a rule for H1 and this sheet has none, so a missing entry shows that the
  // template is used instead of the resource and not merged with it. The count below confirms it:
  // the built-in entries plus the one for P.
  EXPECT_EQ(entry_of(*object, "H1"), nullptr);
  EXPECT_EQ(object->palette_count(), PALETTE_BUILT_IN + 1);
}

TEST_F(BaseStyleSheet, AnUnreadableTemplateSheetShows5178AndTheResourceIsUsed) {
  // A folder of that name exists but cannot be read as a file.
  std::filesystem::create_directories(folder / "templates" / "Default HTML.css");
  // Opening still succeeds: a template sheet that cannot be read is reported in a message box and
  // does not stop the document.
  ASSERT_EQ(open("<P>x"), 0);
  ASSERT_EQ(test_boxes::box_texts().size(), 1u);
  const std::string shown = test_boxes::box_texts()[0];
  EXPECT_EQ(shown.rfind("Error 0x", 0), 0u) << shown;
  EXPECT_NE(shown.find(" while loading the template version of the CSS base style sheet."), std::string::npos);
  // "Error 0x" is eight characters long, so the eight from index 8 are the hexadecimal digits of
  // the code. They must not be all zeros, or the box would report success as its error.
  EXPECT_NE(shown.substr(8, 8), "00000000");
  EXPECT_NE(entry_of(*object, "H1"), nullptr);
}

TEST_F(BaseStyleSheet, ATemplateSheetWithSyntaxErrorsShows5179AndKeepsWhatLoaded) {
  write_file(folder / "templates" / "Default HTML.css", "p { color: #FF0000 }\r\nh1 { color: nonsense-value }\r\n");
  ASSERT_EQ(open("<P>x"), 0);
  ASSERT_EQ(test_boxes::box_texts().size(), 1u);
  EXPECT_EQ(test_boxes::box_texts()[0], "Error loading CSS base style sheet.");
  // The bad declaration comes second, so the rule for P must outlive an error met after it.
  ASSERT_NE(entry_of(*object, "P"), nullptr);
  EXPECT_EQ(entry_of(*object, "P")->props.color, 0x000000FFu);
}

// ---- Style sheets of the document ----

class StylePalette : public ComposeFixture {};

TEST_F(StylePalette, EntriesMergeTheRulesOfOneSelector) {
  ASSERT_EQ(open("<P>x"), 0);
  const int before = object->palette_count();
  const uint32_t style = element(*object, "STYLE") & 0x0FFFFFFFu;
  // Three of these rules reach `p.note`, one of them through the group `h1, p.note`. They share
  // one entry, which takes a source word per rule, so words 0 to 2 are filled and word 3 stays 0.
  // The H1 half of the group joins an entry that exists already, so the palette grows by one and
  // not by two.
  ASSERT_EQ(object->add_style_sheet("p.note { color: #00FF00 }\r\nh1, p.note { margin-top: 2px }\r\n"
                                    "p.note { color: #0000FF }\r\n",
                                    style, false),
            0);
  // p.note and h1 (h1 merges into the base sheet's entry).
  EXPECT_EQ(object->palette_count(), before + 1);
  const palette_entry_s* note = entry_of(*object, "P", "note");
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->props.color, 0x00FF0000u);  // the later rule wins
  EXPECT_NE(note->props.margin_top, CSS_PROPS_NO_MEASURE);
  EXPECT_EQ(note->base_flags, 0u);
  EXPECT_EQ(note->sources[0], style);
  EXPECT_EQ(note->sources[1], style);
  EXPECT_EQ(note->sources[2], style);
  EXPECT_EQ(note->sources[3], 0u);
  const palette_entry_s* h1 = entry_of(*object, "H1");
  ASSERT_NE(h1, nullptr);
  EXPECT_EQ(h1->base_flags, 0xFFFFFFFFu);
  EXPECT_EQ(h1->sources[1], style);
  // H2 keeps the base sheet's margin, so the difference shows that the later 2px replaced the
  // value H1 had before.
  EXPECT_NE(h1->props.margin_top, entry_of(*object, "H2")->props.margin_top);
  // A fifth source finds the four words used.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(object->add_style_sheet("p.note { color: red }", style, false), 0);
  // `p.note` already had three sources, so the first of the three added sheets takes the last free
  // word. The two after it find none left and still return 0: running out of source words is not
  // an error.
  EXPECT_EQ(entry_of(*object, "P", "note")->sources[3], style);
  EXPECT_EQ(entry_of(*object, "P", "note")->props.color, 0x000000FFu);
}

TEST_F(StylePalette, SyntaxErrorsAreReportedAfterTheGoodRules) {
  ASSERT_EQ(open("<P>x"), 0);
  const uint32_t style = element(*object, "STYLE") & 0x0FFFFFFFu;
  // The error comes back as the result, but reading goes on past the bad declaration: `em.y`
  // follows it in the same text and must still get its entry.
  EXPECT_EQ(static_cast<uint32_t>(object->add_style_sheet("em.x { color: bogus-word } em.y { color: #FF0000 }", style,
                                                          false)),
            SETUP_SYNTAX);
  ASSERT_NE(entry_of(*object, "EM", "y"), nullptr);
  EXPECT_EQ(entry_of(*object, "EM", "y")->props.color, 0x000000FFu);
  // Empty and comment-only sheets add nothing.
  const int count = object->palette_count();
  for (const char* text : {"", "   ", "/* nothing */", "\r\n\r\n"}) {
    EXPECT_EQ(object->add_style_sheet(text, style, false), 0) << text;
    EXPECT_EQ(object->palette_count(), count) << text;
  }
  EXPECT_EQ(static_cast<uint32_t>(object->add_style_sheet(nullptr, style, false)), 0xC8000000u);
}

// A real sheet: libxslt's manual's. Each selector of a group gets an entry
// of its own, equal selectors share one, and an element's rules join the
// base sheet's entry for it.
TEST_F(StylePalette, AManualsSheetGivesOneEntryPerSelector) {
  std::ifstream in(std::string(CADREL_TEST_DATA) + "/css/libxslt-style.css", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // A file that cannot be opened leaves the stream empty. Stopping here gives a clear failure
  // instead of a row of missing entries further down.
  ASSERT_FALSE(text.str().empty());
  ASSERT_EQ(open_head("<HTML><HEAD><STYLE>\n" + text.str() + "</STYLE></HEAD><BODY>"), 0);
  // Finds an entry by the printed form of its whole selector. entry_of() handles a single element
  // with an optional class, which is not enough for `.navigation a` or `a:hover`. The built-in
  // entries are skipped here too.
  auto by_text = [&](const char* wanted) -> const palette_entry_s* {
    for (int i = PALETTE_BUILT_IN; i < object->palette_count(); ++i) {
      char selector[CSS_SELECTOR_STRING_SIZE] = "";
      object->palette->selector_parts_to_string(object->palette_entry(i).selector.parts, selector);
      if (std::strcmp(selector, wanted) == 0) return &object->palette_entry(i);
    }
    return nullptr;
  };
  const uint32_t style = element(*object, "STYLE") & 0x0FFFFFFFu;
  const uint32_t body = element(*object, "BODY") & 0x0FFFFFFFu;
  // The two flags say whether the property was set at all, not its value. Colours are in stored
  // order, so 0x000077 is a dark red and 0xFFEEEE a pale blue.
  struct {
    const char* selector;
    uint32_t color, background;
    bool padding, margin_top;
  } cases[] = {
      {".synopsis", SETUP_NO_COLOR, 0xEEEEEE, true, false},
      {".classsynopsis", SETUP_NO_COLOR, 0xEEEEEE, true, false},
      {".programlisting", SETUP_NO_COLOR, 0xFFEEEE, true, false},
      {"table.navigation", SETUP_NO_COLOR, 0xEEEEFF, false, true},
      {".navigation a", 0x000077, SETUP_NO_COLOR, false, false},
      {".navigation a:visited", 0x000055, SETUP_NO_COLOR, false, false},
      {"div.refnamediv", SETUP_NO_COLOR, SETUP_NO_COLOR, false, true},
      {"a:hover", 0x0000FF, SETUP_NO_COLOR, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selector);
    const palette_entry_s* entry = by_text(c.selector);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->props.color, c.color);
    EXPECT_EQ(entry->props.background_color, c.background);
    EXPECT_EQ(entry->props.padding_top != CSS_PROPS_NO_MEASURE, c.padding);
    EXPECT_EQ(entry->props.margin_top != CSS_PROPS_NO_MEASURE, c.margin_top);
    EXPECT_EQ(entry->sources[0], style);
    EXPECT_EQ(entry->base_flags, 0u);
  }
  // "a" is the base sheet's entry, with the manual's rule merged in.
  const palette_entry_s* a = entry_of(*object, "A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->base_flags, 0xFFFFFFFFu);
  EXPECT_EQ(a->sources[0], body);
  // The source words follow loading order: the base sheet while the document is set up, then the
  // STYLE element when the head is read.
  EXPECT_EQ(a->sources[1], style);
  EXPECT_NE(a->props.display, 0);
  // No two entries select the same.
  for (int i = PALETTE_BUILT_IN; i < object->palette_count(); ++i)
    for (int j = i + 1; j < object->palette_count(); ++j)
      EXPECT_NE(object->palette->compare_selectors(object->palette_entry(i).selector.parts,
                                                   object->palette_entry(j).selector.parts),
                0)
          << i << " " << j;
}

// ---- STYLE elements ----

class StyleElement : public ComposeFixture {
 protected:
  // The content read after the first STYLE start tag, and the result.
  int read(const std::string& html, std::string* content) {
    // Gives -1 when the document does not open. That matches none of the expected results, so a
    // failed open cannot pass for an empty STYLE element.
    if (open(html) < 0) return -1;
    sgml_parse& parse = object->access->parse;
    char* buffer = object->access->get_item_buffer();
    const uint32_t style = element(*object, "STYLE");
    // Reading stops right after the STYLE start tag, which leaves the parser at the first
    // character of the content, where read_style_element() takes over. The loop also ends when the
    // parser has no more items.
    while (parse.next_item(buffer, object->access->get_item_buffer_size()) == 0)
      if (parse.item_type == SPI_TYPE_TAG && object->access->element.data.element == style) break;
    xStringPool pool("test");
    // The pool gathers the text, and the content is copied out of it before the pool goes out of
    // scope. A pool without data counts as an empty string, as for `<STYLE></STYLE>`.
    const int result = object->read_style_element(&pool);
    *content = pool.is_data_available() ? pool.get_string_pointer(0) : "";
    return result;
  }
};

TEST_F(StyleElement, ContentUpToTheEndTag) {
  // Inside a CSS comment a tag is plain text, so `<B>` stays, but `<P>` outside one ends the
  // content. Without an end tag the text gathered so far is still delivered, together with the
  // end-of-data result. A `-->` with no opener before it is kept as content.
  struct {
    const char* html;
    const char* content;
    uint32_t result;
  } cases[] = {
      {"<STYLE>p { color: red }</STYLE>", "p { color: red }", 0},
      // The wrapper's opener, the white space before its closer and the
      // closer go; white space before the first rule is not content.
      {"<STYLE><!-- p { color: red } --></STYLE>", "p { color: red } ", 0},
      {"<STYLE>\r<!------\rp { color: red }\r------>\r</STYLE>", "p { color: red }\r", 0},
      {"<STYLE>  p { color: red } -->  </STYLE>", "p { color: red } -->  ", 0},
      {"<STYLE>p { color: red } /* <B>not a tag</B> */ em { x: y }</STYLE>",
       "p { color: red } /* <B>not a tag</B> */ em { x: y }", 0},
      {"<STYLE>p { color: red }<P>text", "p { color: red }", SETUP_END_OF_DATA},
      {"<STYLE>p { color: red }", "p { color: red }", SETUP_END_OF_DATA},
      {"<STYLE></STYLE>", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.html);
    std::string content;
    EXPECT_EQ(static_cast<uint32_t>(read(c.html, &content)), c.result);
    EXPECT_EQ(content, c.content);
    compose::release(object, &view);
    // The pointer must be cleared along with the release: open() and TearDown() both release a
    // non-null object, and would do so a second time.
    object = nullptr;
  }
}

// ---- The head elements ----

class HeadElements : public ComposeFixture {};

TEST_F(HeadElements, TheFirstBaseHrefHolds) {
  ASSERT_EQ(open_head("<HTML><HEAD><BASE HREF=\"http://one.example/a/\"><BASE HREF=\"http://two.example/\">"
                      "<BASE TARGET=\"x\"></HEAD><BODY>"),
            0);
  EXPECT_STREQ(object->doc.base, "http://one.example/a/");
  // The leading 4 is the message level, which the fixture puts before the text. The second HREF is
  // reported and dropped, and a BASE with no HREF gets a message of its own, in document order.
  EXPECT_EQ(messages, (std::vector<std::string>{"4 Duplicate specification, <BASE HREF...",
                                                "4 Missing parameter, <BASE HREF..."}));
}

TEST_F(HeadElements, TheBaseLocationIsTheDocumentsFolderWithoutBase) {
  ASSERT_EQ(open_head("<HTML><HEAD></HEAD><BODY>"), 0);
  // The fixture gives the document the path folder/page.htm, so cutting off the file name leaves
  // the folder with its closing slash.
  EXPECT_EQ(std::string(object->doc.base), folder.string() + "/");
}

TEST_F(HeadElements, TitlesPast511BytesKeep508AndDots) {
  // The limit is 511 bytes. A title of 511 is kept whole; one of 512 is cut to 508 plus three
  // dots, which makes 511 again. Entities are not resolved, so `&amp;` counts as five bytes.
  struct {
    std::string title;
    std::string kept;
  } cases[] = {
      {"Short", "Short"},
      {std::string(511, 'a'), std::string(511, 'a')},
      {std::string(512, 'b'), std::string(508, 'b') + "..."},
      {std::string(600, 'c'), std::string(508, 'c') + "..."},
      {"Two &amp; words", "Two &amp; words"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title.size());
    ASSERT_EQ(open_head("<HTML><HEAD><TITLE>" + c.title + "</TITLE></HEAD><BODY>"), 0);
    EXPECT_EQ(std::string(object->doc.title), c.kept);
    // Reading the end tag must clear the in-title flag as well as set the done flag, so both are
    // masked and compared together.
    EXPECT_EQ(object->doc.flags & (DOC_IN_TITLE | DOC_TITLE_DONE), DOC_TITLE_DONE);
    compose::release(object, &view);
    object = nullptr;
  }
  // Items after a full title are cut away.
  ASSERT_EQ(open("<P>"), 0);
  // A title can arrive in pieces. 505 bytes plus 8 make 513, past the limit, so the second piece
  // gives three bytes to reach 508 and the dots follow. The third piece finds the title closed and
  // adds nothing, not even more dots.
  object->title_append(std::string(505, 'd').c_str(), 505);
  object->title_append("efghijkl", 8);
  object->title_append("more", 4);
  EXPECT_EQ(std::string(object->doc.title), std::string(505, 'd') + "efg...");
}

TEST_F(HeadElements, LinkedStyleSheets) {
  // The links below use bare file names, which are found because they are taken relative to the
  // document's folder, where the fixture places the page.
  write_file(folder / "linked.css", "p.linked { color: #FF0000 }");
  std::filesystem::create_directories(folder / "folder.css");
  {
    // One byte past the limit (sparse: no disk is used).
    std::ofstream big(folder / "big.css", std::ios::binary);
    // The oversized file starts with a valid rule, so it would leave a `p.big` entry if it were
    // loaded. The inner block closes the stream, which puts the text on disk before the file is
    // resized.
    big << "p.big { color: red }";
  }
  std::filesystem::resize_file(folder / "big.css", LINK_SHEET_MAX_BYTES + 1);
  struct {
    const char* link;
    bool loaded;
  } cases[] = {
      {"<LINK REL=\"stylesheet\" HREF=\"linked.css\">", true},
      {"<LINK REL=\"StyleSheet\" HREF=\"linked.css\">", true},
      {"<LINK REV=\"stylesheet\" HREF=\"linked.css\">", true},
      {"<LINK REL=\"alternate\" HREF=\"linked.css\">", false},
      {"<LINK REL=\"stylesheet\">", false},
      {"<LINK REL=\"stylesheet\" HREF=\"missing.css\">", false},
      {"<LINK REL=\"stylesheet\" HREF=\"folder.css\">", false},
      {"<LINK REL=\"stylesheet\" HREF=\"big.css\">", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    // A link that cannot be loaded is passed over: reading the head returns 0 for the missing
    // file, the folder and the oversized sheet as well.
    ASSERT_EQ(open_head(std::string("<HTML><HEAD>") + c.link + "</HEAD><BODY>"), 0);
    const palette_entry_s* entry = entry_of(*object, "P", "linked");
    EXPECT_EQ(entry != nullptr, c.loaded);
    if (entry) {
      EXPECT_EQ(entry->sources[0], element(*object, "LINK") & 0x0FFFFFFFu);
    }
    EXPECT_EQ(entry_of(*object, "P", "big"), nullptr);
    compose::release(object, &view);
    object = nullptr;
  }
}

TEST_F(HeadElements, LinkAttributesAreRead) {
  ASSERT_EQ(open("<LINK REL=\"stylesheet\" HREF=\"a.css\" TYPE=\"text/css\" MEDIA=\"print\" CHARSET=\"UTF-8\">"), 0);
  sgml_parse& parse = object->access->parse;
  // link_attributes() works on the parser's current element, so the tag has to be read as an item
  // first.
  ASSERT_EQ(parse.next_item(object->access->get_item_buffer(), object->access->get_item_buffer_size()), 0);
  link_record_s link;
  ASSERT_EQ(object->link_attributes(&link), 0);
  EXPECT_STREQ(link.href, "a.css");
  EXPECT_STREQ(link.type, "text/css");
  EXPECT_STREQ(link.media, "print");
  EXPECT_STREQ(link.charset, "UTF-8");
  EXPECT_EQ(link.rel, LINK_REL_STYLESHEET);
  EXPECT_EQ(link.rev, 0);
}

TEST_F(HeadElements, StyleElementsFeedThePalette) {
  ASSERT_EQ(open_head("<HTML><HEAD><STYLE><!-- td.money { color: #0000FF } --></STYLE>"
                      "<STYLE>td.money { margin-left: 4px }</STYLE></HEAD><BODY>"),
            0);
  // Both STYLE elements name the same selector and meet in one entry: the second adds the margin
  // and leaves the colour of the first alone. Each leaves its own source word.
  const palette_entry_s* entry = entry_of(*object, "TD", "money");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->props.color, 0x00FF0000u);
  EXPECT_NE(entry->props.margin_left, CSS_PROPS_NO_MEASURE);
  EXPECT_EQ(entry->sources[0], element(*object, "STYLE") & 0x0FFFFFFFu);
  EXPECT_EQ(entry->sources[1], element(*object, "STYLE") & 0x0FFFFFFFu);
}

TEST_F(HeadElements, MetaCharacterSets) {
  // The first recognised declaration holds, so ISO-8859-1 followed by UTF-8 stays 1. A `charset=`
  // inside CONTENT counts when HTTP-EQUIV or NAME says content-type, in either letter case; under
  // "refresh" it is ignored. Names that are not known give 0.
  struct {
    const char* meta;
    uint32_t charset;
  } cases[] = {
      {"<META CHARSET=\"utf-8\">", DOC_CHARSET_UTF8},
      {"<META CHARSET=\"ISO-8859-1\">", 1},
      {"<META CHARSET=\"Windows-1152\">", 2},
      {"<META CHARSET=\"windows-1252\">", 3},
      {"<META CHARSET=\"Shift_JIS\">", 0},
      {"<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\">", 3},
      {"<META NAME=\"content-type\" CONTENT=\"text/html; charset=UTF-8\">", DOC_CHARSET_UTF8},
      {"<META CHARSET=\"ISO-8859-1\"><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">", 1},
      {"<META HTTP-EQUIV=\"refresh\" CONTENT=\"text/html; charset=UTF-8\">", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.meta);
    ASSERT_EQ(open_head(std::string("<HTML><HEAD>") + c.meta + "</HEAD><BODY>"), 0);
    EXPECT_EQ(object->doc.charset, c.charset);
    compose::release(object, &view);
    object = nullptr;
  }
  // After BODY a META changes nothing.
  ASSERT_EQ(open_head("<BODY>"), 0);
  // Called directly, with BODY already read, so the refusal comes from meta_attributes() itself
  // and not from the loop that reads the head.
  EXPECT_EQ(static_cast<uint32_t>(object->meta_attributes()), SETUP_END_OF_DATA);
}

TEST_F(HeadElements, DocumentColours) {
  // COLORREF values: 0x00BBGGRR.
  struct {
    // HTML writes red first and the stored value has it last, so `#102030` is expected as
    // 0x302010. For the background and text, declared CSS comes before the BODY attributes, and
    // the defaults fill what is left. Each row lists all five colours, so a value that changes by
    // accident shows up too.
    const char* html;
    uint32_t background, text, link, active, visited;
  } cases[] = {
      // No BODY: the set-up defaults.
      {"<HTML><HEAD><TITLE>t</TITLE></HEAD>", 0x00FFFFFF, 0x000000, 0xFF0000, 0xFF00FF, 0x000080},
      // BODY without colours: its own defaults for active and visited links.
      {"<BODY>", 0x00FFFFFF, 0x000000, 0xFF0000, 0x000080, 0x00FF00},
      {"<BODY BGCOLOR=\"#102030\" TEXT=\"#405060\" LINK=\"#708090\" ALINK=\"#A0B0C0\" VLINK=\"#D0E0F0\">",
       0x302010, 0x605040, 0x908070, 0xC0B0A0, 0xF0E0D0},
      {"<BODY LINK=\"#00FF00\">", 0x00FFFFFF, 0x000000, 0x00FF00, 0x000080, 0x00FF00},
      // Declared CSS wins over the presentational attributes.
      {"<BODY STYLE=\"background-color: #010203; color: #040506\" BGCOLOR=\"#FFFF00\" TEXT=\"#00FFFF\">",
       0x030201, 0x060504, 0xFF0000, 0x000080, 0x00FF00},
      {"<HTML><HEAD><STYLE>body { background-color: #0A0B0C }</STYLE></HEAD><BODY BGCOLOR=\"#FFFF00\">",
       0x0C0B0A, 0x000000, 0xFF0000, 0x000080, 0x00FF00},
      // A BASEFONT colour before BODY becomes the text colour.
      {"<BASEFONT COLOR=\"#112233\"><BODY>", 0x00FFFFFF, 0x332211, 0xFF0000, 0x000080, 0x00FF00},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.html);
    ASSERT_EQ(open_head(c.html), 0);
    EXPECT_EQ(object->doc.background, c.background);
    EXPECT_EQ(object->doc.text, c.text);
    EXPECT_EQ(object->doc.link, c.link);
    EXPECT_EQ(object->doc.active_link, c.active);
    EXPECT_EQ(object->doc.visited_link, c.visited);
    compose::release(object, &view);
    object = nullptr;
  }
}

TEST_F(HeadElements, BodyDiagnostics) {
  struct {
    const char* body;
    std::vector<std::string> messages;
  } cases[] = {
      {"<BODY>", {}},
      {"<BODY STYLE=\"background-repeat: no-repeat\">",
       {"3 CSS \"background-repeat\" property is out of context and will be ignored"}},
      {"<BODY STYLE=\"background-image: url(a.png); background-repeat: no-repeat\">", {}},
      {"<BODY ALINK=\"#000001\" ALINK=\"#000002\">", {"3 :active- color"}},
      {"<BODY VLINK=\"#000001\" VLINK=\"#000002\">", {"3 :visited- color"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    ASSERT_EQ(open_head(c.body), 0);
    // The whole list is compared, so an empty one demands silence. open() clears the messages and
    // releases the previous object, which is why this loop needs no release of its own.
    EXPECT_EQ(messages, c.messages);
  }
}

TEST_F(HeadElements, BodyIsCountedAndRecorded) {
  ASSERT_EQ(open_head("<HTML>\r<BODY BGCOLOR=\"#000000\">"), 0);
  EXPECT_EQ(object->doc.body_count, 1);
  EXPECT_NE(object->doc.flags & DOC_BODY_SEEN, 0u);
  EXPECT_EQ(object->doc.body_start.start_y, 1);
  EXPECT_EQ(object->doc.body_start.start_x, 0);
  // Black is stored as 0, so code that takes 0 for "no colour" would lose this background.
  EXPECT_EQ(object->doc.background, 0u);
  EXPECT_NE(object->doc.background, SETUP_NO_COLOR);
  // A second BODY is counted and changes nothing.
  ASSERT_EQ(open_head("<BODY><BODY BGCOLOR=\"#FF0000\">"), 0);
  // The first reading stops at the first BODY, so a second call is needed to reach the other one.
  // It raises the count, but its red background is not taken over.
  ASSERT_EQ(object->read_document_head(), 0);
  EXPECT_EQ(object->doc.body_count, 2);
  EXPECT_EQ(object->doc.background, 0x00FFFFFFu);
}

TEST_F(HeadElements, TheBackgroundGoesToTheViewsOnceBodyWasSeen) {
  ASSERT_EQ(open_head("<HTML><HEAD><TITLE>t</TITLE></HEAD>"), 0);
  // Before BODY the call succeeds without telling the view anything, since the colours may still
  // change while the head is read.
  EXPECT_EQ(object->pc_set_default_background(), 0);
  EXPECT_EQ(view.background_calls, 0);
  ASSERT_EQ(open_head("<BODY BGCOLOR=\"#123456\">"), 0);
  stand_in_view borrower;
  compose* shared = nullptr;
  // The borrower joins after the head was read, so it can get the colour only from the call below,
  // which goes through the views that hold the object.
  ASSERT_EQ(compose::acquire(&document, &borrower, &shared), 0);
  ASSERT_EQ(shared, object);
  EXPECT_EQ(object->pc_set_default_background(), 0);
  EXPECT_EQ(view.background, 0x563412u);
  EXPECT_EQ(borrower.background, 0x563412u);
  // A view that is no longer a page view stops the loop.
  borrower.valid = false;
  EXPECT_EQ(static_cast<uint32_t>(object->pc_set_default_background()), 0xC8000000u);
  // The object still refers to the borrower, which is destroyed when the test body ends, before
  // TearDown() releases the fixture's view. It must therefore let go here.
  EXPECT_EQ(compose::release(shared, &borrower), 0);
}

}  // namespace
