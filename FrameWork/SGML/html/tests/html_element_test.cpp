// Element property objects over real element records: loading from one
// tag, merging a selection into "(mixed)", writing back, the dialog text
// setter, and the per-element classes' own attributes and legacy ones.
#include "FrameWork/SGML/html/html_element.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/dtd_predef_tables.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/tests/predef_names.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/user_interface.h"

namespace {

using predef_names::attribute;
using predef_names::property;

// Fixture that reads small tags into element records, which the tests load into property objects,
// merge and write back. The elements stay owned by the fixture, so the raw pointers that tag()
// hands out hold until the test ends, however many more are read.
class ElementProperties : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui_set_quiet(true);
    // Elements are built on this DTD, so a failure here is fatal: GoogleTest then skips the test
    // body.
    ASSERT_EQ(d.default_html(4, nullptr), 0);
  }
  // Quiet mode is set through a free function, not on the fixture, so it is switched off again
  // here. It goes to false, not to whatever value it had before SetUp.
  void TearDown() override { platform::ui_set_quiet(false); }
  // An element read from its tag.
  sgml_element* tag(const char* text) {
    // Growth of the vector moves the unique_ptrs, not the elements they own, so pointers returned
    // earlier stay good.
    elements.push_back(std::make_unique<sgml_element>(&d));
    // A negative result means the tag was not read. The check is EXPECT because ASSERT needs a
    // void function; the element is returned even then, and the failure message shows the tag.
    EXPECT_GE(elements.back()->string_to_element(text), 0) << text;
    return elements.back().get();
  }
  // The live slot's word of a token, or -1 when the element has none.
  static uint32_t word_of(sgml_element* e, uint32_t token) {
    // A deleted slot can keep its token and is marked by a flag alone, so both are tested. With
    // several live slots for a token, the first one answers.
    for (int i = 0; i < e->data.parameter_count; ++i)
      if (e->data.parameters[i].token == token && !(e->data.parameters[i].flags & SGML_PARAM_DELETED))
        return e->data.parameters[i].value;
    // The same word as an unset numeric field of a property object, so a field and a slot can be
    // compared directly.
    return 0xFFFFFFFFu;
  }
  // Returns the parameter in its written form. The result code is not looked at; the buffer starts
  // as an empty string, so a call that writes nothing gives an empty text.
  static std::string text_of(sgml_element* e, uint32_t token) {
    char buffer[4096] = "";
    e->get_parameter(token, buffer, sizeof buffer);
    return buffer;
  }
  // Declared before the elements on purpose: members are destroyed in reverse order, so the
  // elements, which were given this DTD's address, go first.
  dtd d;
  std::vector<std::unique_ptr<sgml_element>> elements;
};

TEST_F(ElementProperties, LoadingAnElementWithoutOwnValues) {
  html_element object;
  sgml_element* e = tag("<P>");
  EXPECT_EQ(object.load_from_sgml_element(e), 0);
  EXPECT_EQ(object.element_token, e->data.element);
  EXPECT_EQ(object.element, e);
  // EXPECT_EQ on two char pointers compares addresses. An unset text field must point at the
  // object's own marker, not merely hold the same words; EXPECT_STREQ is used where the text
  // counts.
  EXPECT_EQ(object.attr_class, object.default_marker);
  EXPECT_EQ(object.css_color, object.default_marker);
  // Numeric fields have no marker string: 0xFFFFFFFF stands for default and 0xFFFFFFFE for mixed.
  EXPECT_EQ(object.css_color_rgb, 0xFFFFFFFFu);
  EXPECT_EQ(object.border_left.style, 0xFFFFFFFFu);
  EXPECT_EQ(object.has_events(), 0);

  // No element: refused, nothing touched.
  html_hr rule;
  html_body body;
  // The casts give the braced list one element type, without which the loop could not deduce it.
  for (html_element* each : {static_cast<html_element*>(&object), static_cast<html_element*>(&rule),
                             static_cast<html_element*>(&body)}) {
    EXPECT_EQ(each->load_from_sgml_element(nullptr), ERROR_PARAMETER);
    EXPECT_EQ(each->merge_from_sgml_element(nullptr), ERROR_PARAMETER);
    EXPECT_EQ(each->merge_to_sgml_element(nullptr), ERROR_PARAMETER);
  }
}

TEST_F(ElementProperties, LoadsAttributesAndProperties) {
  html_element object;
  sgml_element* e = tag("<P CLASS=\"note\" ID=\"p1\" ONUNLOAD=\"bye()\" STYLE=\"color: #FF0000; font-size: 12pt; "
                        "border-top: 1px solid blue\">");
  ASSERT_EQ(object.load_from_sgml_element(e), 0);
  EXPECT_STREQ(object.attr_class, "note");
  EXPECT_STREQ(object.attr_id, "p1");
  EXPECT_STREQ(object.attr_onunload, "bye()");
  EXPECT_EQ(object.attr_onload, object.default_marker);
  EXPECT_EQ(object.has_events(), 1);
  // The RGB words hold red in the low byte: #FF0000 gives 0x0000FF, and the blue of the top border
  // gives 0xFF0000. The text field beside it keeps the usual #RRGGBB order.
  EXPECT_EQ(object.css_color_rgb, 0x0000FFu);
  EXPECT_STREQ(object.css_color, "#FF0000");
  // Lengths and keywords are held as the slot's encoded word, unconverted, so the field is
  // compared with the word in the element.
  EXPECT_EQ(object.css_font_size, word_of(e, property("Font-Size")));
  EXPECT_EQ(object.border_top.color_rgb, 0xFF0000u);
  EXPECT_EQ(object.border_top.style, word_of(e, property("Border-Top-Style")));
  EXPECT_NE(object.border_top.width, 0xFFFFFFFFu);
}

TEST_F(ElementProperties, MergingASelection) {
  struct merge_case {
    const char* first;
    const char* second;
    // A pointer to member lets one table drive attribute and style fields alike.
    char* html_element::*field;
    bool mixed;
  };
  // A value on one side and none on the other is mixed in both directions, while none on both
  // sides stays default. Colours compare by value, not spelling: #FF0000 and red agree, and the
  // field keeps the first text.
  const merge_case cases[] = {
      {"<P CLASS=\"note\">", "<P CLASS=\"Note\">", &html_element::attr_class, true},  // letter case counts
      {"<P CLASS=\"note\">", "<P CLASS=\"note\">", &html_element::attr_class, false},
      {"<P TITLE=\"t\">", "<P>", &html_element::attr_title, true},
      {"<P>", "<P TITLE=\"t\">", &html_element::attr_title, true},
      {"<P>", "<P>", &html_element::attr_title, false},
      {"<P STYLE=\"color: #FF0000\">", "<P STYLE=\"color: red\">", &html_element::css_color, false},
      {"<P STYLE=\"color: #FF0000\">", "<P STYLE=\"color: blue\">", &html_element::css_color, true},
      {"<P STYLE=\"color: #FF0000\">", "<P>", &html_element::css_color, true},
  };
  for (const auto& c : cases) {
    html_element object;
    object.load_from_sgml_element(tag(c.first));
    // Copied into a string of its own, since the field points into storage that the merge may
    // rewrite or move.
    const std::string before = object.*c.field;
    EXPECT_EQ(object.merge_from_sgml_element(tag(c.second)), 0);
    if (c.mixed) {
      EXPECT_EQ(object.*c.field, object.mixed_marker) << c.first << " + " << c.second;
    } else {
      EXPECT_EQ(std::string(object.*c.field), before) << c.first << " + " << c.second;
    }
  }
  html_element object;
  object.load_from_sgml_element(tag("<P>"));
  object.merge_from_sgml_element(tag("<DIV>"));
  // The element token follows the numeric rule too: P merged with DIV leaves the mixed word.
  EXPECT_EQ(object.element_token, 0xFFFFFFFEu);
}

TEST_F(ElementProperties, ErrorValuesAreKeptAndNeverWritten) {
  // DIR does not accept this value, so the slot holds an error word. The top five bits give the
  // kind of a word: 0xD8400001 masked with 0xF8000000 gives 0xD8000000, the error kind.
  sgml_element* first = tag("<P DIR=\"sideways\">");
  const uint32_t dir = word_of(first, attribute("DIR"));
  ASSERT_EQ(dir & 0xF8000000u, 0xD8000000u) << std::hex << dir;
  html_element object;
  object.load_from_sgml_element(first);
  // Neither a different value nor a missing one turns the error into mixed; the first word stays
  // as it was loaded.
  object.merge_from_sgml_element(tag("<P DIR=\"ltr\">"));
  object.merge_from_sgml_element(tag("<P>"));
  EXPECT_EQ(object.attr_dir, dir);
  EXPECT_EQ(html_element::is_valid(object.attr_dir), 0);
  sgml_element* target = tag("<P DIR=\"rtl\">");
  const uint32_t before = word_of(target, attribute("DIR"));
  // The write still returns 0: a field that is not valid is passed over, and the target keeps its
  // rtl.
  EXPECT_EQ(object.merge_to_sgml_element(target), 0);
  EXPECT_EQ(word_of(target, attribute("DIR")), before);
}

// Shows the three outcomes of a write: a mixed field leaves the target's slot alone, a default
// field removes it, and a value replaces or adds it.
TEST_F(ElementProperties, WritingBack) {
  html_element object;
  object.load_from_sgml_element(tag("<P CLASS=\"a\" TITLE=\"same\" STYLE=\"color: red\">"));
  object.merge_from_sgml_element(tag("<P CLASS=\"b\" TITLE=\"same\" STYLE=\"color: red\">"));
  ASSERT_EQ(object.attr_class, object.mixed_marker);
  object.set_string("new id", &object.attr_id, 1);
  object.set_string("", &object.attr_title, 1);  // the user emptied it: removed
  // Numeric fields are assigned directly with an encoded word; set_string is for the text fields.
  object.css_font_weight = 0x38000002u;

  sgml_element* target = tag("<P CLASS=\"mine\" TITLE=\"old\" STYLE=\"margin-top: 2pt\">");
  // Read before the write to prove that the margin was there. The object's own margin is default,
  // so writing takes it away even though no one edited it.
  const uint32_t margin = word_of(target, property("Margin-Top"));
  ASSERT_EQ(object.merge_to_sgml_element(target), 0);
  EXPECT_EQ(text_of(target, attribute("CLASS")), "mine");     // mixed: left alone
  EXPECT_EQ(text_of(target, attribute("ID")), "new id");
  EXPECT_EQ(word_of(target, attribute("TITLE")), 0xFFFFFFFFu);  // default: removed
  EXPECT_EQ(word_of(target, property("Font-Weight")), 0x38000002u);
  EXPECT_EQ(word_of(target, property("Margin-Top")), 0xFFFFFFFFu);
  EXPECT_NE(margin, 0xFFFFFFFFu);
  // Style declarations live in one slot per property, so the checks look for Font-Weight and Color
  // and expect no slot for the attribute itself.
  EXPECT_EQ(word_of(target, attribute("STYLE")), 0xFFFFFFFFu);  // STYLE is never written
  uint32_t rgb = 0;
  EXPECT_GE(target->get_parameter(property("Color"), &rgb, 0), 0);
  EXPECT_EQ(rgb, 0x0000FFu);
}

TEST_F(ElementProperties, TwoTextAlignSlotsLoadAsMixed) {
  sgml_element* e = tag("<P>");
  // add_parameter puts a second live slot beside the first. The two keywords differ, so the load
  // cannot choose one and reports the conflict as mixed.
  e->add_parameter(property("Text-Align"), 0x38000001u);
  e->add_parameter(property("Text-Align"), 0x38000002u);
  html_element object;
  object.load_from_sgml_element(e);
  EXPECT_EQ(object.css_text_align, 0xFFFFFFFEu);
}

TEST_F(ElementProperties, SetStringFromDialogTexts) {
  struct set_case {
    const char* text;
    int empty_is_default;
    int marker;  // 0 default, 1 mixed, 2 a text
  };
  // Marker texts are recognised in any letter case, and the error text falls back to default. Null
  // is default whatever the flag says; an empty text is default with the flag set and a real,
  // empty value without it.
  const set_case cases[] = {
      {"(MIXED)", 0, 1}, {"(Error)", 0, 0}, {"(default)", 0, 0}, {"(DEFAULT)", 1, 0},
      {nullptr, 0, 0},   {"", 1, 0},        {"", 0, 2},          {"plain", 0, 2},
  };
  for (const auto& c : cases) {
    html_element object;
    EXPECT_EQ(object.set_string(c.text, &object.attr_title, c.empty_is_default), 0);
    // A null here means that no marker is expected and the field must hold the given text.
    char* expected = c.marker == 0 ? object.default_marker : c.marker == 1 ? object.mixed_marker : nullptr;
    if (expected) {
      EXPECT_EQ(object.attr_title, expected) << (c.text ? c.text : "null");
    } else {
      EXPECT_STREQ(object.attr_title, c.text);
      EXPECT_NE(object.attr_title, object.default_marker);
    }
  }
  html_element object;
  object.set_string("a longer title", &object.attr_title, 1);
  // The pointer is kept to see whether storage is reused: "short" fits in the room of the 14
  // characters before it, while the 31 characters that follow need a new place.
  char* first = object.attr_title;
  object.set_string("short", &object.attr_title, 1);
  EXPECT_EQ(object.attr_title, first);  // overwritten in place
  EXPECT_STREQ(object.attr_title, "short");
  object.set_string("a much longer title than before", &object.attr_title, 1);
  EXPECT_NE(object.attr_title, first);
  EXPECT_STREQ(object.attr_title, "a much longer title than before");
  EXPECT_STREQ(object.default_marker, "(default)");  // markers are never overwritten
}

TEST_F(ElementProperties, LongTextsSurviveThePoolGrowing) {
  // Many long texts make the pool move its block; every field must follow.
  html_element object;
  std::vector<std::string> texts;
  // set_string takes the field's address, so it can repoint the field. The lengths run from 6000
  // to 6004, about 30,000 characters in all, with a different letter for each field, so a stale or
  // swapped pointer shows up in the comparison.
  char* html_element::*fields[] = {&html_element::attr_title, &html_element::attr_class, &html_element::attr_id,
                                   &html_element::attr_lang, &html_element::attr_onclick};
  for (int i = 0; i < 5; ++i) {
    texts.push_back(std::string(6000 + i, static_cast<char>('a' + i)));
    ASSERT_EQ(object.set_string(texts.back().c_str(), &(object.*fields[i]), 1), 0);
  }
  for (int i = 0; i < 5; ++i) EXPECT_EQ(std::string(object.*fields[i]), texts[i]) << i;
}

TEST_F(ElementProperties, SmallTests) {
  html_element object;
  // Default counts as valid because it has a meaning when written, namely to remove the slot.
  // Mixed and error words have none.
  EXPECT_EQ(html_element::is_valid(0xFFFFFFFFu), 1);
  EXPECT_EQ(html_element::is_valid(0xFFFFFFFEu), 0);
  EXPECT_EQ(html_element::is_valid(0xD8400001u), 0);
  // An event field that is mixed counts as having events: some element of the selection has a
  // handler.
  object.attr_onselect = object.mixed_marker;
  EXPECT_EQ(object.has_events(), 1);

  // The members are, in order, the RGB, the colour text, the style and the width. The two borders
  // differ in style alone, which is what decides whether the rest is dropped.
  object.border_top = {0x00FF00u, object.mixed_marker, 0x38000001u, 0x40000064u};
  object.border_left = {0x00FF00u, object.mixed_marker, 0x38000005u, 0x40000064u};
  object.scrub_superfluous_properties();
  EXPECT_EQ(object.border_top.color, object.default_marker);
  EXPECT_EQ(object.border_top.style, 0xFFFFFFFFu);
  EXPECT_EQ(object.border_top.width, 0xFFFFFFFFu);
  // Scrubbing resets the text, style and width but leaves the RGB, so a caller must not take the
  // RGB as a sign that a colour is set.
  EXPECT_EQ(object.border_top.color_rgb, 0x00FF00u);
  EXPECT_EQ(object.border_left.style, 0x38000005u);

  struct colour_case {
    uint32_t word;
    const char* text;
    int rc;
    uint32_t rgb;
    const char* shown;
  };
  // The word decides first: 0x280000FF is of the colour kind and its low 24 bits, 0x0000FF, are
  // shown as #FF0000. A word that is default needs a text to resolve; without one, or with a word
  // of another kind, the result is 0x81000000, negative as an int.
  const colour_case colours[] = {
      {0x280000FFu, nullptr, 0, 0xFF, "#FF0000"},
      {0x38000001u, nullptr, 0, 0xFF000000u, "Transparent"},
      {0xFFFFFFFFu, nullptr, static_cast<int>(0x81000000u), 0, ""},
      {0x40000064u, nullptr, static_cast<int>(0x81000000u), 0, ""},
      {0xFFFFFFFFu, "blue", 0, 0xFF0000u, "blue"},
      {0xFFFFFFFFu, "#00FF00", 0, 0x00FF00u, "#00FF00"},
  };
  for (const auto& c : colours) {
    uint32_t rgb = 0;
    // Filled beforehand so that a successful call that left the buffer untouched would not pass.
    char shown[256] = "junk";
    EXPECT_EQ(object.get_color(c.word, c.text, &rgb, shown), c.rc) << std::hex << c.word;
    if (c.rc == 0) {
      EXPECT_EQ(rgb, c.rgb) << std::hex << c.word;
      EXPECT_STREQ(shown, c.shown);
    }
  }
  uint32_t rgb = 0;
  // The output text is optional: null is passed where just the RGB is wanted. An unknown name
  // gives a negative result.
  EXPECT_LT(object.get_color(0, "no such colour", &rgb, nullptr), 0);
}

// ---- Per-element classes ----

TEST_F(ElementProperties, CellsAndTables) {
  html_td cell;
  cell.load_from_sgml_element(tag("<TD COLSPAN=\"2\" ABBR=\"x\">"));
  EXPECT_NE(cell.attr_colspan, 0xFFFFFFFFu);
  EXPECT_STREQ(cell.attr_abbr, "x");
  // Serves first as the second half of the selection and then as a target, so one element shows
  // both that COLSPAN becomes mixed and that a mixed COLSPAN is not added where there was none.
  sgml_element* other = tag("<TD>");
  cell.merge_from_sgml_element(other);
  EXPECT_EQ(cell.attr_colspan, 0xFFFFFFFEu);
  EXPECT_EQ(cell.attr_abbr, cell.mixed_marker);
  sgml_element* first = tag("<TD COLSPAN=\"2\">");
  const uint32_t span = word_of(first, attribute("COLSPAN"));
  cell.merge_to_sgml_element(first);
  cell.merge_to_sgml_element(other);
  EXPECT_EQ(word_of(first, attribute("COLSPAN")), span);
  EXPECT_EQ(word_of(other, attribute("COLSPAN")), 0xFFFFFFFFu);

  html_table table;
  sgml_element* t = tag("<TABLE BORDERCOLOR=\"#00FF00\" BORDER=\"1\">");
  table.load_from_sgml_element(t);
  const uint32_t bordercolor = word_of(t, attribute("BORDERCOLOR"));
  // The attribute must have been read as a colour word for the next check to show the conversion
  // from word to text.
  ASSERT_EQ(bordercolor & 0xF8000000u, 0x28000000u);
  EXPECT_STREQ(table.attr_bordercolor, "#00FF00");
  EXPECT_EQ(table.attr_border, word_of(t, attribute("BORDER")));
  // Puts the table's own fields back to default, not just those of the base class.
  table.initialize();
  EXPECT_EQ(table.attr_border, 0xFFFFFFFFu);
  EXPECT_EQ(table.attr_bordercolor, table.default_marker);
}

TEST_F(ElementProperties, OwnFieldsAllMixedChangeNothing) {
  html_input input;
  input.load_from_sgml_element(tag("<INPUT NAME=\"a\" SIZE=\"3\" TYPE=\"text\">"));
  // Differs from the first tag in NAME, SIZE and TYPE, so these fields of the derived class all
  // turn mixed; the target's values must then survive the write.
  input.merge_from_sgml_element(tag("<INPUT NAME=\"b\" SIZE=\"4\" TYPE=\"radio\" CLASS=\"c\">"));
  EXPECT_EQ(input.attr_name, input.mixed_marker);
  EXPECT_EQ(input.attr_size, 0xFFFFFFFEu);
  EXPECT_EQ(input.attr_type, 0xFFFFFFFEu);
  sgml_element* target = tag("<INPUT NAME=\"keep\" SIZE=\"9\" TYPE=\"checkbox\" TITLE=\"t\">");
  const uint32_t size = word_of(target, attribute("SIZE"));
  const uint32_t type = word_of(target, attribute("TYPE"));
  EXPECT_EQ(input.merge_to_sgml_element(target), 0);
  EXPECT_EQ(text_of(target, attribute("NAME")), "keep");
  EXPECT_EQ(word_of(target, attribute("SIZE")), size);
  EXPECT_EQ(word_of(target, attribute("TYPE")), type);
  // The base's fields are written too: TITLE was not set in the selection.
  EXPECT_EQ(word_of(target, attribute("TITLE")), 0xFFFFFFFFu);
}

TEST_F(ElementProperties, BodyTakesItsBackgroundFromBgcolor) {
  html_body body;
  sgml_element* e = tag("<BODY BGCOLOR=\"#0000FF\" ONUNLOAD=\"bye()\" LINK=\"red\">");
  const uint32_t bgcolor = word_of(e, attribute("BGCOLOR"));
  body.load_from_sgml_element(e);
  EXPECT_STREQ(body.attr_onunload, "bye()");
  EXPECT_EQ(body.attr_onload, body.default_marker);
  EXPECT_FALSE(std::string(body.attr_link).empty());
  // The transfer to the background field depends on this: BGCOLOR must hold a colour word. The
  // blue then appears as the text #0000FF and as the RGB 0xFF0000.
  ASSERT_EQ(bgcolor & 0xF8000000u, 0x28000000u);
  EXPECT_STREQ(body.css_background_color, "#0000FF");
  EXPECT_EQ(body.css_background_color_rgb, 0xFF0000u);
  // Two bodies of one BGCOLOR are not mixed; another colour is.
  body.merge_from_sgml_element(tag("<BODY BGCOLOR=\"#0000FF\" ONUNLOAD=\"bye()\" LINK=\"red\">"));
  EXPECT_STREQ(body.css_background_color, "#0000FF");
  EXPECT_STREQ(body.attr_link, "red");
  body.merge_from_sgml_element(tag("<BODY BGCOLOR=\"#00FF00\" ONUNLOAD=\"bye()\" LINK=\"red\">"));
  EXPECT_EQ(body.css_background_color, body.mixed_marker);
  // A BGCOLOR held as text leaves the background to the property.
  html_body plain;
  // The slot is set by hand to a plain text, so it carries no colour word. The tag has no
  // background property either, so the field stays default.
  sgml_element* texted = tag("<BODY>");
  texted->set_parameter(attribute("BGCOLOR"), "sky", -1);
  plain.load_from_sgml_element(texted);
  EXPECT_EQ(plain.css_background_color, plain.default_marker);
}

TEST_F(ElementProperties, RuleAlignmentAndColour) {
  html_hr rule;
  // ALIGN and the text-align property feed the same field. When they disagree within one element,
  // the load alone already gives mixed.
  rule.load_from_sgml_element(tag("<HR ALIGN=\"center\" STYLE=\"text-align: left\">"));
  EXPECT_EQ(rule.css_text_align, 0xFFFFFFFEu);

  html_hr named;
  sgml_element* e = tag("<HR ALIGN=\"center\" SIZE=\"3\">");
  // Put in as text to take the path by colour name: the field keeps the spelling "Red" while the
  // RGB is resolved to 0x0000FF.
  e->set_parameter(attribute("COLOR"), "Red", -1);
  named.load_from_sgml_element(e);
  EXPECT_STREQ(named.css_color, "Red");
  EXPECT_EQ(named.css_color_rgb, 0x0000FFu);
  const uint32_t align = named.css_text_align;
  EXPECT_NE(align, 0xFFFFFFFFu);
  EXPECT_NE(named.attr_size, 0xFFFFFFFFu);
  // An identical rule keeps both; one aligned by its property alike too.
  sgml_element* twin = tag("<HR ALIGN=\"center\" SIZE=\"3\">");
  // The other spelling is deliberate: unlike CLASS, a colour name that differs in letter case
  // still merges as equal, and the first spelling stays.
  twin->set_parameter(attribute("COLOR"), "red", -1);
  named.merge_from_sgml_element(twin);
  EXPECT_EQ(named.css_text_align, align);
  EXPECT_STREQ(named.css_color, "Red");
  // Changes the alignment and leaves out COLOR, so one merge turns both fields mixed, the colour
  // because one side has none.
  named.merge_from_sgml_element(tag("<HR ALIGN=\"left\" SIZE=\"3\">"));
  EXPECT_EQ(named.css_text_align, 0xFFFFFFFEu);
  EXPECT_EQ(named.css_color, named.mixed_marker);
}

TEST_F(ElementProperties, LinkCoordinates) {
  html_a link;
  sgml_element* e = tag("<A HREF=\"x.htm\" COORDS=\"1,2,3\">");
  link.load_from_sgml_element(e);
  EXPECT_STREQ(link.attr_href, "x.htm");
  EXPECT_NE(link.attr_coords, link.default_marker);
  // Checks that a coordinate reached the text without tying the test to how the list is written
  // out.
  EXPECT_NE(std::string(link.attr_coords).find('1'), std::string::npos) << link.attr_coords;

  html_a broken;
  sgml_element* bad = tag("<A>");
  // Builds a word of the error kind, 0xD87FFFFF, without going through the tag reader. A text
  // field cannot hold such a word as DIR's numeric field does, so it points at the error marker
  // instead.
  bad->add_parameter(attribute("COORDS"), 0xD8400000u | 0x3FFFFF);
  broken.load_from_sgml_element(bad);
  EXPECT_EQ(broken.attr_coords, broken.error_marker);
}

}  // namespace

// Every colour the reader accepts (and a refused name it keeps) loads with a
// text and goes back unchanged when the page leaves it alone; before, the
// object dropped those without an RGB and OK deleted them.
TEST_F(ElementProperties, ColourTextsSurviveAnUntouchedRoundTrip) {
  // The last column differs from the value where the reader normalises it: currentColor and
  // Transparent come back in lower case, while Window and #f00 keep their spelling.
  struct colour_case {
    const char* property;
    const char* value;
    const char* loaded;  // the field's text
  };
  const colour_case cases[] = {
      {"Color", "red", "red"},
      {"Color", "#f00", "#f00"},
      {"Color", "rgb(1,2,3)", "rgb(1,2,3)"},
      {"Color", "Window", "Window"},
      {"Color", "inherit", "inherit"},
      {"Color", "initial", "initial"},
      {"Color", "unset", "unset"},
      {"Color", "currentColor", "currentcolor"},
      {"Color", "transparent", "transparent"},
      {"Background-Color", "Transparent", "transparent"},
      {"Color", "rgba(1,2,3,0.5)", "rgba(1,2,3,0.5)"},
      {"Color", "hsl(120,50%,50%)", "hsl(120,50%,50%)"},
      {"Color", "rebeccapurple", "rebeccapurple"},
      {"Text-Decoration-Color", "currentColor", "currentcolor"},
      {"Background-Color", "inherit", "inherit"},
      {"Background-Color", "currentColor", "currentcolor"},
      {"Background-Color", "rgba(0,0,0,0.1)", "rgba(0,0,0,0.1)"},
      {"Border-Top-Color", "inherit", "inherit"},
  };
  for (const colour_case& c : cases) {
    SCOPED_TRACE(std::string(c.property) + ": " + c.value);
    const std::string source = std::string("<P STYLE=\"") + c.property + ": " + c.value + "\">";
    sgml_element* e = tag(source.c_str());
    const uint32_t token = property(c.property);
    const uint32_t word = word_of(e, token);
    // Taken before the object touches the element, as the reference for the write into that same
    // element.
    const std::string written = text_of(e, token);
    ASSERT_NE(word, 0xFFFFFFFFu);
    EXPECT_EQ(written.find("ERROR"), std::string::npos) << written;

    html_element object;
    ASSERT_EQ(object.load_from_sgml_element(e), 0);
    // Picks the field by the first letters of the property name: "Bo" for the top border, another
    // "B" for the background, "T" for the decoration, anything else for the text colour. A new
    // property in the table needs a branch here if these do not fit it.
    const char* loaded = c.property[0] == 'B' && c.property[1] == 'o' ? object.border_top.color
                         : c.property[0] == 'B'                       ? object.css_background_color
                         : c.property[0] == 'T'                       ? object.css_text_decoration_color
                                                                      : object.css_color;
    EXPECT_STREQ(loaded, c.loaded);

    // Written back into the element it came from: the text is unchanged,
    // and a keyword or a kept name stays the word it was.
    ASSERT_EQ(object.merge_to_sgml_element(e), 0);
    EXPECT_EQ(text_of(e, token), written);
    // Plain colour words are held to their written text alone; for the other kinds the word itself
    // must come back the same.
    if ((word & 0xF8000000u) != 0x28000000u) {
      EXPECT_EQ(word_of(e, token), word) << std::hex << word;
    }

    // Into another element: it gets the colour's text.
    sgml_element* other = tag("<P STYLE=\"margin-top: 1pt\">");
    ASSERT_EQ(object.merge_to_sgml_element(other), 0);
    EXPECT_EQ(text_of(other, token), c.loaded);
  }
}

// A kept colour text merges by its written form: equal stays, anything else
// (another text, a real colour, none) is mixed, from either side.
TEST_F(ElementProperties, KeptColourTextsMerge) {
  struct merge_case {
    const char* first;
    const char* second;
    const char* merged;
  };
  // The merged column is compared as text, so the markers appear by their wording. Inherit against
  // red is mixed in both orders, and two elements without a colour stay default.
  const merge_case cases[] = {
      {"color: inherit", "color: inherit", "inherit"},
      {"color: rgba(1,2,3,0.5)", "color: rgba(1,2,3,0.5)", "rgba(1,2,3,0.5)"},
      {"color: inherit", "color: currentColor", "(mixed)"},
      {"color: inherit", "color: red", "(mixed)"},
      {"color: red", "color: inherit", "(mixed)"},
      {"color: inherit", "margin-top: 1pt", "(mixed)"},
      {"margin-top: 1pt", "color: inherit", "(mixed)"},
      {"margin-top: 1pt", "margin-top: 2pt", "(default)"},
  };
  for (const merge_case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " / " + c.second);
    // A new object for each pair, since a field that has turned mixed would carry over into the
    // next case.
    html_element object;
    // The joined string is a temporary that lives to the end of the full statement, so its c_str()
    // is good while tag() reads it.
    object.load_from_sgml_element(tag((std::string("<P STYLE=\"") + c.first + "\">").c_str()));
    object.merge_from_sgml_element(tag((std::string("<P STYLE=\"") + c.second + "\">").c_str()));
    EXPECT_STREQ(object.css_color, c.merged);
  }
}
