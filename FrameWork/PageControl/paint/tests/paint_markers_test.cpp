// List-item markers painted from composed lists: the bullet left-aligned at
// the marker's x, numbers right-aligned at it, their regions on the side
// the text lies, and the colours of the three selection states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/PageControl/paint/tests/paint_fixture.h"

namespace {

using paint_test::PaintFixture;

// Composes HTML lists, reads the marker records back from the render-area table and paints them,
// then compares the recorded characters and mouse regions with positions worked out from those
// records. compose_lists has to run before markers, and any selection state must be set before
// paint. The expected points are in the view's logical units with y growing upwards, so they are
// negated before being used as pixel rows. The first test checks text, alignment and ink, the
// second the colours in different selection states.
class PaintMarkers : public PaintFixture {
 protected:
  // The document composed as one section, as a view's compose does.
  void compose_lists(const std::string& body) {
    ASSERT_EQ(open("<HTML><BODY>" + body + "</BODY></HTML>\n"), 0);
    // The section runs from the very start to position 0 of the line numbered by the total line
    // count, so the whole document is composed in one go.
    object->section_start_x = object->section_start_y = 0;
    object->section_end_x = 0;
    object->section_end_y = document.get_total_lines();
    ASSERT_EQ(object->compose_section(), 0);
    show();
    finish_objects();
  }
  std::vector<ro_box_s> markers() {
    std::vector<ro_box_s> out;
    // Markers come out in table order, which the tests use to tell them apart by index. They are
    // copies, so they stay usable after a paint.
    for (int32_t slot = 0; slot < object->ra_count(); slot++) {
      ra_entry_s area{};
      if (object->ra_get_entry(slot, &area) < 0 || (area.flags & RO_KIND_MASK) != RO_LIST_MARKER) continue;
      ro_box_s marker{};
      // The record's size is filled in before get_object is called.
      marker.size = RO_BOX_SIZE;
      if (object->get_object(area.ox, &marker) >= 0) out.push_back(marker);
    }
    return out;
  }
  // The characters drawn at one marker's point, as text.
  std::u16string drawn_at(int32_t x, int32_t y) const {
    // The characters of a marker are recorded with the marker's own point rather than one x per
    // glyph, so "1." is collected from two entries with equal x and y.
    std::u16string out;
    for (const pc_drawn_char_s& c : chars)
      if (c.x == x && c.y == y) out += c.code;
    return out;
  }
  const mouse_region_s* region_of(int32_t ox) const {
    // The result points into the view's region table, so look it up again after another paint; it
    // is null when the object has no region.
    for (int i = 0; i < view->mrt_count(); i++)
      if (view->mrt_entry(i).ox == ox) return &view->mrt_entry(i);
    return nullptr;
  }
  int32_t width_of(const ro_box_s& marker, char c) {
    // The cast keeps characters above 0x7F from becoming negative. Widths come from the marker's
    // own style, so the expectation follows whatever font the layout measured with.
    return line_char_width(*object, line_measure_of(*object, marker.style).table, static_cast<unsigned char>(c));
  }
  int32_t x_of(const ro_box_s& marker) const { return view->page_left - view->scroll_x + marker.a_x; }
  // The sign is the reverse of a_y: a marker further down the page has a smaller y here.
  int32_t y_of(const ro_box_s& marker) const { return view->scroll_y - view->page_top - marker.a_y; }
};

TEST_F(PaintMarkers, BulletsStandRightOfTheirPointAndNumbersLeftOfIt) {
  compose_lists("<UL><LI>one<LI>two</UL><OL><LI>first<LI>second</OL>"
                "<OL STYLE=\"list-style-type: lower-greek\"><LI>alpha</OL>");
  const std::vector<ro_box_s> found = markers();
  ASSERT_EQ(found.size(), 5u);
  paint();
  struct marker_case {
    size_t index;
    std::u16string text;
    bool right, wide;
  };
  // Indexes follow the document: two bullets, two decimal numbers, then the Greek one, which is
  // both right-aligned and wide.
  const marker_case cases[] = {{0, u"\u2022", false, true},
                               {1, u"\u2022", false, true},
                               {2, u"1.", true, false},
                               {3, u"2.", true, false},
                               {4, u"\u03B1.", true, true}};
  for (const marker_case& c : cases) {
    const ro_box_s& marker = found[c.index];
    const int32_t x = x_of(marker);
    EXPECT_EQ(drawn_at(x, y_of(marker)), c.text) << c.index;
    const mouse_region_s* region = region_of(marker.ox);
    ASSERT_NE(region, nullptr) << c.index;
    EXPECT_EQ(region->r_type, MR_LIST_MARKER);
    EXPECT_EQ(region->c_type, 14);
    EXPECT_EQ(region->z_index, 3);
    // Numbers end at the point, a bullet starts there; an 8-bit marker is as
    // wide as its characters, a wide one as an N a character.
    const int32_t width = c.wide ? static_cast<int32_t>(c.text.size()) * width_of(marker, 'N')
                                 : width_of(marker, static_cast<char>(c.text[0])) + width_of(marker, '.');
    // For "1." the region is as wide as '1' plus '.' and ends at x; the Greek marker has two
    // characters and so spans two N widths; a bullet spans one, starting at x.
    if (c.right) {
      EXPECT_EQ(region->rc.right, x) << c.index;
      EXPECT_EQ(region->rc.left, x - width) << c.index;
    } else {
      EXPECT_EQ(region->rc.left, x) << c.index;
      EXPECT_EQ(region->rc.right, x + width) << c.index;
    }
    // With y growing upwards, the bottom edge is the smaller value.
    EXPECT_LT(region->rc.bottom, region->rc.top) << c.index;
  }
  // The markers leave ink left of their items' text, not only regions.
  const ro_box_s& number = found[2];
  const mouse_region_s* region = region_of(number.ox);
  ASSERT_NE(region, nullptr);
  int dark = 0;
  // Negating top and bottom gives window rows in ascending order: a top of -300 and a bottom of
  // -500 are scanned from px(300) up to px(500).
  for (int y = px(-region->rc.top); y < px(-region->rc.bottom); y++)
    for (int x = px(region->rc.left); x < px(region->rc.right); x++) dark += pixel(x, y) != 0xFFFFFF;
  EXPECT_GT(dark, 0);
}

TEST_F(PaintMarkers, ColoursFollowTheSelectionState) {
  struct colour_case {
    const char* name;
    int sel_mode, caret_mode;
    bool bnw;
    COLORREF text, background;
    int mode;
  };
  // A range recolours the marker only in the black-and-white display; in colour it stays black on
  // transparent. The background of the transparent cases is a filler and is not compared.
  const colour_case cases[] = {
      {"not selected", 0, 0, false, 0x000000, 0, win::TRANSPARENT},
      {"in a range, BnW", 1, 0, true, 0xFFFFFF, 0x000000, win::OPAQUE},
      {"in a range, colour", 1, 0, false, 0x000000, 0, win::TRANSPARENT},
      {"selected as an object", 0, 2, false, 0xC0C0C0, 0x404040, win::OPAQUE},
  };
  for (const colour_case& c : cases) {
    compose_lists("<OL><LI>first</OL>");
    const std::vector<ro_box_s> found = markers();
    ASSERT_EQ(found.size(), 1u) << c.name;
    const ro_box_s& marker = found[0];
    view->status.sel_mode = c.sel_mode;
    // The range covers exactly the marker's source positions, with its end one past e_pos. It is
    // written in each case, but sm_last counts it only when sel_mode is 1.
    view->sm.assign(1, edx_select_s{marker.s_line, marker.s_pos, marker.e_line, marker.e_pos + 1, 0});
    view->sm_last = c.sel_mode == 1 ? 1 : 0;
    view->caret_mode = c.caret_mode;
    // The caret sits on the marker in all cases, so only caret mode 2 makes it selected as an
    // object.
    view->status.caret_x = marker.s_pos;
    view->status.caret_y = marker.s_line;
    view->options.display_flags = c.bnw ? PC_DISPLAY_BNW : 0;
    paint();
    const int32_t x = x_of(marker);
    const pc_drawn_char_s* one = nullptr;
    // Matching x and the digit is enough, since the item text "first" contains no '1'.
    for (const pc_drawn_char_s& d : chars)
      if (d.x == x && d.code == u'1') one = &d;
    ASSERT_NE(one, nullptr) << c.name;
    EXPECT_EQ(one->color, c.text) << c.name;
    EXPECT_EQ(one->background_mode, c.mode) << c.name;
    if (c.mode == win::OPAQUE) {
      EXPECT_EQ(one->background, c.background) << c.name;
    }
    // The selection is dropped so that the next case composes its list with nothing selected.
    view->caret_mode = 0;
    view->status.sel_mode = 0;
    view->sm_last = 0;
  }
}

}  // namespace
