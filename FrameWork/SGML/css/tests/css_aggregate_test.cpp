// The aggregate record: folding value texts (common value, "(default)",
// "(mixed)", presets), the passes over an element's declaration, and the
// conversions of border sides into the dialog library's border record.
#include "FrameWork/SGML/css/css_aggregate.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/bc_border.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/css/css_palette.h"
#include "FrameWork/SGML/html/html_element.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

class Aggregate : public ::testing::Test {
 protected:
  void SetUp() override {
    a = std::make_unique<css_aggregate_s>();
    *a = css_aggregate_s{};
    ASSERT_EQ(css::aggregate_init_heap(a.get()), 0);
  }
  css_property_s& p(int index) { return a->properties[index]; }
  void fold(css_property_s& property, const std::vector<const char*>& texts) {
    for (const char* text : texts) ASSERT_EQ(css::aggregate_value(a.get(), &property, text), 0);
  }
  std::unique_ptr<css_aggregate_s> a;
};

TEST_F(Aggregate, ValuesFoldIntoTheCommonTextOrAMarker) {
  struct {
    std::vector<const char*> texts;
    const char* expected;  // "(default)" and "(mixed)" stand for the markers
    uint32_t flags;
  } cases[] = {
      {{"red", "red"}, "red", 0},
      {{"red", "red", "blue"}, "(mixed)", CSS_PROPERTY_MIXED},
      {{"red", "blue", "red"}, "(mixed)", CSS_PROPERTY_MIXED},
      {{"red", "RED"}, "red", 0},
      {{""}, "(default)", 0},
      {{"", ""}, "(default)", 0},
      {{"", "", "red"}, "(mixed)", CSS_PROPERTY_MIXED},
      {{"red", ""}, "(mixed)", CSS_PROPERTY_MIXED},
  };
  int index = 0;
  for (const auto& k : cases) {
    css_property_s& property = p(index++);
    fold(property, k.texts);
    const std::string expected = k.expected;
    if (expected == "(default)")
      EXPECT_EQ(property.value, a->default_marker) << "case " << index;
    else if (expected == "(mixed)")
      EXPECT_EQ(property.value, a->mixed_marker) << "case " << index;
    else
      EXPECT_STREQ(property.value, k.expected) << "case " << index;
    EXPECT_EQ(property.flags, k.flags) << "case " << index;
  }
}

TEST_F(Aggregate, MarkersAreKnownByAddressNotByText) {
  // A text that reads "(mixed)" is an ordinary value.
  fold(p(0), {"(mixed)", "(mixed)"});
  EXPECT_NE(p(0).value, a->mixed_marker);
  EXPECT_STREQ(p(0).value, "(mixed)");
  EXPECT_EQ(p(0).flags, 0u);
}

TEST_F(Aggregate, APresetGivesWayToTheFirstValueSeen) {
  a->mode = CSS_AGGREGATE_SET_MODE;
  fold(p(25), {"1px", ""});  // an empty text changes nothing in set mode
  EXPECT_STREQ(p(25).value, "1px");
  EXPECT_EQ(p(25).flags, CSS_PROPERTY_PRESET);
  a->mode = 0;
  fold(p(25), {"2px"});
  EXPECT_STREQ(p(25).value, "2px");
  EXPECT_EQ(p(25).flags, 0u);
  fold(p(25), {"3px"});
  EXPECT_EQ(p(25).value, a->mixed_marker);
}

TEST_F(Aggregate, APropertyReusesItsOwnTextAndAFullPoolKeepsNoNewValue) {
  a->mode = CSS_AGGREGATE_SET_MODE;
  fold(p(1), {"longer text"});
  const char* own = p(1).value;
  const int used = a->pool_used;
  fold(p(1), {"short"});
  EXPECT_EQ(p(1).value, own);
  EXPECT_STREQ(p(1).value, "short");
  EXPECT_EQ(a->pool_used, used);

  const std::string big(CSS_AGGREGATE_POOL_SIZE, 'x');
  fold(p(2), {big.c_str()});
  EXPECT_EQ(p(2).value, nullptr);
  EXPECT_EQ(a->pool_used, used);
  // The markers stay usable when the pool is full.
  a->mode = 0;
  fold(p(3), {""});
  EXPECT_EQ(p(3).value, a->default_marker);
}

// Elements read from tags through an access bundle.
class AggregateElements : public Aggregate {
 protected:
  void read(const char* tag) {
    ASSERT_EQ(access.set_string(tag), 0);
    ASSERT_EQ(access.parse.next_item(), 0);
  }
  int index_of(const char* name) {
    for (int i = 0; i < CSS_AGGREGATE_PROPERTIES; ++i)
      if (std::string(css_aggregate_property_names[i]) == name) return i;
    ADD_FAILURE() << name;
    return 0;
  }
  sgml_access access;
};

TEST_F(AggregateElements, DeclarationsOfASelectionFoldPropertyByProperty) {
  read("<p style=\"color: red; border-top-style: solid; margin-left: 2px\">");
  ASSERT_EQ(css::aggregate_declaration(&access.element, a.get()), 0);
  read("<p style=\"color: blue; margin-left: 2px\">");
  ASSERT_EQ(css::aggregate_declaration(&access.element, a.get()), 0);
  EXPECT_EQ(p(index_of("color")).value, a->mixed_marker);
  EXPECT_EQ(p(index_of("border-top-style")).value, a->mixed_marker);
  EXPECT_STREQ(p(index_of("margin-left")).value, "2px");
  EXPECT_EQ(p(index_of("font-size")).value, a->default_marker);
}

TEST_F(AggregateElements, ThePassTowardADeclarationLeavesTheBreaksAlone) {
  read("<p style=\"break-after: page; color: red\">");
  ASSERT_EQ(css::aggregate_to_declaration(&access.element, a.get()), 0);
  for (const char* name : {"break-after", "break-before", "break-inside"})
    EXPECT_EQ(p(index_of(name)).value, nullptr) << name;
  EXPECT_STREQ(p(index_of("color")).value, "red");
  EXPECT_EQ(css::aggregate_declaration(nullptr, a.get()), ERROR_PARAMETER);
}

// ---- Border records ----

void expect_record(const bc_border_s& r, uint32_t style, uint32_t color, int32_t width, uint32_t value,
                   const std::string& label) {
  EXPECT_EQ(r.style, style) << label;
  EXPECT_EQ(r.color, color) << label;
  EXPECT_EQ(r.width, width) << label;
  EXPECT_EQ(r.value, value) << label;
}

TEST(BorderRecord, TextsConvertOrReportTheirFault) {
  struct {
    const char *color, *width, *style;
    int rc;
    uint32_t style_out, color_out;
    int32_t twips;
    uint32_t value;
  } cases[] = {
      {"black", "thin", "solid", 0, 5, 0, 15, 0x38000002},
      {"#FF0000", " Thick ", "DOUBLE", 0, 6, 0x0000FF, 90, 0x38000004},
      {"blue", "2px", "dotted", 0, 3, 0xFF0000, 30, 0},
      {"blue", "&#50;px", "dotted", 0, 3, 0xFF0000, 30, 0},
      {"blue", "50%", "solid", ERROR_EOD, 0, 0, 0, 0},
      {"blue", "1em", "solid", ERROR_EOD, 0, 0, 0, 0},
      {"blue", "  ", "solid", static_cast<int>(0x81C00000u), 0, 0, 0, 0},
      {"blue", "1px", "wavy", ERROR_EOD, 0, 0, 0, 0},
  };
  css palette;
  for (const auto& k : cases) {
    bc_border_s r{7, 7, 7, 7};
    const std::string label = std::string(k.color) + "/" + k.width + "/" + k.style;
    EXPECT_EQ(palette.css_border_to_dialog_border(k.color, k.width, k.style, &r), k.rc) << label;
    if (k.rc == 0) {
      EXPECT_EQ(r.style, k.style_out) << label;
      EXPECT_EQ(r.color, k.color_out) << label;
      EXPECT_EQ(r.width, k.twips) << label;
      if (k.value) {
        EXPECT_EQ(r.value, k.value) << label;
      }
    } else {
      expect_record(r, 0, 0, 0, 0, label);
    }
  }
  bc_border_s r{};
  EXPECT_LT(palette.css_border_to_dialog_border("no such colour", "1px", "solid", &r), 0);
  expect_record(r, 0, 0, 0, 0, "bad colour");
}

TEST(BorderRecord, AggregateSidesGiveFilledMixedOrEmptyRecords) {
  auto a = std::make_unique<css_aggregate_s>();
  *a = css_aggregate_s{};
  css::aggregate_init_heap(a.get());
  css palette;
  css_border_side_s* top = css_aggregate_side(a.get(), CSS_AGGREGATE_BORDER_TOP);
  css::aggregate_value(a.get(), &top->color, "black");
  css::aggregate_value(a.get(), &top->style, "solid");
  css::aggregate_value(a.get(), &top->width, "thin");
  bc_border_s r{};
  EXPECT_EQ(palette.css_border_to_dialog_border(top, &r), 0);
  expect_record(r, 5, 0, 15, 0x38000002, "filled");

  css_border_side_s* right = css_aggregate_side(a.get(), CSS_AGGREGATE_BORDER_RIGHT);
  css::aggregate_value(a.get(), &right->color, "black");
  css::aggregate_value(a.get(), &right->style, "solid");
  css::aggregate_value(a.get(), &right->style, "dashed");
  css::aggregate_value(a.get(), &right->width, "thin");
  EXPECT_EQ(palette.css_border_to_dialog_border(right, &r), 0);
  expect_record(r, 0xFFFFFFFFu, 0, 0, 0, "mixed");

  css_border_side_s* bottom = css_aggregate_side(a.get(), CSS_AGGREGATE_BORDER_BOTTOM);
  css::aggregate_value(a.get(), &bottom->color, "black");
  css::aggregate_value(a.get(), &bottom->style, "solid");
  r = bc_border_s{1, 2, 3, 4};
  EXPECT_EQ(palette.css_border_to_dialog_border(bottom, &r), 0);
  expect_record(r, 0, 0, 0, 0, "no width");
  css::aggregate_value(a.get(), &bottom->width, "");  // no element sets it
  ASSERT_EQ(bottom->width.value, a->default_marker);
  r = bc_border_s{1, 2, 3, 4};
  EXPECT_EQ(palette.css_border_to_dialog_border(bottom, &r), 0);
  expect_record(r, 0, 0, 0, 0, "default width");

  css_border_side_s* left = css_aggregate_side(a.get(), CSS_AGGREGATE_BORDER_LEFT);
  css::aggregate_value(a.get(), &left->color, "black");
  css::aggregate_value(a.get(), &left->style, "solid");
  css::aggregate_value(a.get(), &left->width, "5%");
  r = bc_border_s{1, 2, 3, 4};
  EXPECT_EQ(palette.css_border_to_dialog_border(left, &r), ERROR_SOFT);
  expect_record(r, 0, 0, 0, 0, "bad width");
}

TEST(BorderRecord, ElementBorderRecordsAndWordsConvert) {
  he_css_border_s none{0x123456, nullptr, 0xFFFFFFFFu, 0x38000002};
  bc_border_s r{1, 2, 3, 4};
  EXPECT_EQ(css::css_border_to_dialog_border(&none, &r), 0);
  expect_record(r, 0, 0, 0, 0, "style -1");

  he_css_border_s mixed{0x123456, nullptr, 5, 0xFFFFFFFEu};
  EXPECT_EQ(css::css_border_to_dialog_border(&mixed, &r), 0);
  expect_record(r, 0xFFFFFFFFu, 0, 0, 0, "width -2");

  he_css_border_s unset_colour{0xFFFFFFFFu, nullptr, 5, 0xFFFFFFFFu};
  EXPECT_EQ(css::css_border_to_dialog_border(&unset_colour, &r), 0);
  expect_record(r, 5, 0, 45, 0x38000003, "colour -1, width medium");
  EXPECT_EQ(unset_colour.color_rgb, 0u);

  EXPECT_EQ(css::css_border_to_dialog_border(0x00FF00u, 0x38000004u, 0xFC000007u, &r), 0);
  expect_record(r, 7, 0x00FF00, 90, 0x38000004, "words");

  EXPECT_EQ(css::css_border_to_dialog_border("(mixed)", 0x38000002u, 5u, &r), 0);
  expect_record(r, 0xFFFFFFFFu, 0, 0, 0, "mixed colour text");
  EXPECT_EQ(css::css_border_to_dialog_border("red", 0x38000002u, 5u, &r), 0);
  expect_record(r, 5, 0x0000FF, 15, 0x38000002, "colour text");
}

}  // namespace
