// Form controls, inline frames and embedded objects as pictures: the texts
// the controls show, the select rules, list-box clipping, scroll bars, the
// check mark and radio button, the information boxes and their regions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/PageControl/paint/tests/paint_fixture.h"

namespace {

using paint_test::PaintFixture;

// Paints one hand-built control, frame or object record at a time and checks what it leaves
// behind: drawn characters, recorded shapes, window pixels and mouse regions. The fixture opens a
// fixed page, and the records point back into it by line and column, so attribute values are read
// from real tags although the layout is invented. Most tests go through a helper that empties the
// object store, adds one record, finishes the objects and paints. Select boxes first add a chain
// of options. The information-box test skips painting and compares the composed text directly.
constexpr uint32_t READABLE = 0x100, CHECKED = 0x200;

// One control per line of the document.
const char* const CONTROL_PAGE =
    "<HTML><BODY>\n"                                                   // 0
    "<INPUT TYPE=password VALUE=\"abc\">\n"                            // 1
    "<INPUT TYPE=password>\n"                                          // 2
    "<INPUT TYPE=submit>\n"                                            // 3
    "<INPUT TYPE=submit VALUE=\"Go\">\n"                               // 4
    "<INPUT TYPE=text>\n"                                              // 5
    "<INPUT TYPE=reset>\n"                                             // 6
    "<INPUT TYPE=file>\n"                                              // 7
    "<SELECT><OPTION>one<OPTION>two<OPTION>three</SELECT>\n"           // 8
    "<EMBED NAME=\"clip\" SRC=\"\" HREF=\"movie.swf\">\n"              // 9
    "<EMBED NAME=\"clip\" SRC=\"play.swf\" HREF=\"movie.swf\">\n"      // 10
    "<IFRAME TITLE=\"t\" SRC=\"in.htm\" NAME=\"f\">   \t  </IFRAME>\n"  // 11
    "<IFRAME SRC=\"in.htm\"> some words </IFRAME>\n"                   // 12
    "<OBJECT DATA=\"d.bin\" TYPE=\"x/y\" CLASSID=\"c\"></OBJECT>\n"    // 13
    "<BUTTON>Press me</BUTTON>\n"                                      // 14
    "</BODY></HTML>\n";

// The tests and helpers address CONTROL_PAGE by fixed line numbers, and the option and button
// cases by fixed columns too. Inserting a line or changing the text before an option therefore
// means adjusting those numbers as well.
class PaintControls : public PaintFixture {
 protected:
  void SetUp() override {
    PaintFixture::SetUp();
    ASSERT_EQ(open(CONTROL_PAGE), 0);
    ASSERT_EQ(object->init_root_box(), 0);
    show();
  }
  // A display record of a kind at (x, y), w x h pixels, its tag at column 0
  // of a line.
  ro_display_s record_of(uint32_t type, uint16_t flags, int line, int32_t x, int32_t y, int w_px, int h_px) {
    // Sizes arrive in pixels and are stored in document units, so they are multiplied by the
    // view's units per pixel. The position is already in document units and is stored as given.
    const int32_t p = view->pixel_lu;
    ro_display_s record{};
    record.size = RO_BOX_SIZE;
    record.type = type;
    record.p_ox = -1;
    record.ra_index = -1;
    record.link = -1;
    record.a_y = y;
    record.a_x = x;
    record.width = w_px * p;
    record.height = h_px * p;
    record.style = -1;
    record.display_flags = flags;
    record.s_pos = 0;
    record.s_line = record.e_line = line;
    record.e_pos = tag_end(line);
    return record;
  }
  int32_t add(ro_display_s record) {
    // Inserting fills in the record's ox, which the area entry needs, so the insert has to come
    // first. The record is a by-value copy, so the caller's own record does not receive the index.
    EXPECT_GE(object->insert_object(&record), 0);
    add_area(record.type, record.ox, record.a_x, record.a_y, record.width, record.height, 1, record.s_line);
    return record.ox;
  }
  // An option record over a range of line 8; returns its index.
  int32_t add_option(int32_t start, int32_t end, uint32_t flags, int32_t next) {
    ro_special_s option{};
    option.size = RO_SPECIAL_SIZE;
    option.type = RO_SPECIAL_A;
    option.n_ox = next;
    option.item_a[0] = static_cast<int32_t>(flags);
    option.item_a[1] = -1;
    option.s_pos = start, option.e_pos = end;
    option.s_line = option.e_line = 8;
    EXPECT_GE(object->insert_object(&option), 0);
    return option.ox;
  }
  // The options one, two, three of line 8, each with its flags.
  int32_t add_options(uint32_t one, uint32_t two, uint32_t three) {
    // The chain is built from its tail because each option stores the index of the next one, and
    // -1 ends it. The columns follow from the text: "<SELECT><OPTION>" is 16 characters, so "one"
    // is 16 to 19, and after another 8-character tag "two" is 27 to 30. The end column is
    // exclusive.
    const int32_t c = add_option(38, 43, three, -1);
    const int32_t b = add_option(27, 30, two, c);
    return add_option(16, 19, one, b);
  }
  int tag_end(int line) {
    std::vector<char> text(4096);
    int length = 0;
    document.read_line(line, text.data(), &length);
    const std::string s(text.data(), static_cast<size_t>(length));
    // The first '>' on the line counts as the tag's end, so a '>' inside an attribute value would
    // cut the tag short. Without one the whole line is taken.
    const size_t at = s.find('>');
    return at == std::string::npos ? length : static_cast<int>(at) + 1;
  }
  // The characters drawn, as one text.
  std::string drawn_text() const {
    // Characters are joined in the order they were drawn with no separators, so a list box with
    // three options reads "onetwothree".
    std::string out;
    for (const pc_drawn_char_s& c : chars) out += static_cast<char>(c.code);
    return out;
  }
  int shapes_of(char kind) const {
    int n = 0;
    for (const auto& s : shapes) n += s.kind == kind;
    return n;
  }
  int col(int32_t x) const { return (view->page_left - view->scroll_x + x) / view->pixel_lu; }
  int row(int32_t y) const { return (y + view->page_top - view->scroll_y) / view->pixel_lu; }
  void paint_only(ro_display_s record) {
    // Emptying the store keeps earlier cases out of the picture, but it also removes the root box,
    // which has to be set up again before the record is added.
    object->clear_store();
    ASSERT_EQ(object->init_root_box(), 0);
    add(record);
    finish_objects();
    paint();
  }
};

TEST_F(PaintControls, ControlsShowTheirValueOrTheirDefaultText) {
  struct {
    const char* what;
    uint16_t flags;
    int line;
    const char* text;
  } cases[] = {
      {"password with three characters", 6 | READABLE, 1, "***"},
      {"password without VALUE", 6 | READABLE, 2, "****** (password)"},
      {"password, tag unreadable", 6, 1, "****** (password)"},
      {"submit without VALUE", 9 | READABLE, 3, "Submit Query"},
      {"submit with VALUE", 9 | READABLE, 4, "Go"},
      {"submit, tag unreadable", 9, 4, "Submit Query"},
      {"text without VALUE", 10 | READABLE, 5, "TEXT (edit)"},
      {"text, tag unreadable", 10, 5, "ABC (edit)"},
      {"reset", 8 | READABLE, 6, "Reset"},
      {"file", 3 | READABLE, 7, "File BrowseBrowse..."},
      {"button element", 11 | READABLE, 14, "Press me"},
      {"a hidden input draws nothing", 4 | READABLE, 5, ""},
  };
  for (const auto& c : cases) {
    ro_display_s record = record_of(RO_FORM_CONTROL, c.flags, c.line, 300, 300, 200, 22);
    // The low five bits of the flags hold the kind of control, and the bits above them are states.
    // Only kind 11, the button element, gets a payload here: the line and column where its content
    // ends. "Press me" starts at column 8 and has 8 characters, hence 16.
    if ((c.flags & 0x1F) == 11) {
      form_payload_s content{14, 16};  // up to "</BUTTON>"
      std::memcpy(record.payload, &content, sizeof content);
    }
    paint_only(record);
    EXPECT_EQ(drawn_text(), c.text) << c.what;
    // Every control registers its region, hidden ones too.
    const std::vector<mouse_region_s> found = regions();
    // This one is fatal because the next checks index found[0], which must not be touched when the
    // list is empty.
    ASSERT_EQ(found.size(), 1u) << c.what;
    EXPECT_EQ(found[0].r_type, MR_FORM_CONTROL) << c.what;
    EXPECT_EQ(found[0].c_type, 15) << c.what;
    EXPECT_EQ(found[0].z_index, 3) << c.what;
  }
}

TEST_F(PaintControls, AnEditBoxIsSunkenAndAButtonRaised) {
  paint_only(record_of(RO_FORM_CONTROL, 10 | READABLE, 5, 300, 300, 200, 22));
  const int left = col(300), top = row(300) + 1;  // the record's top, one pixel size lower
  EXPECT_EQ(pixel(left + 5, top), 0x808080u) << "the top edge in colour 57";
  EXPECT_EQ(pixel(left + 5, top + 1), 0x000000u) << "then colour 43";
  EXPECT_EQ(pixel(left + 100, top + 10), 0xFFFFFFu) << "a white field";
  paint_only(record_of(RO_FORM_CONTROL, 9 | READABLE, 3, 300, 300, 200, 22));
  EXPECT_EQ(pixel(left + 5, top), 0xFFFFFFu) << "a white top edge";
  EXPECT_EQ(pixel(left + 30, top + 4), 0xC0C0C0u) << "the face in colour 55";
  // The document's own borders and background replace the default look.
  ro_display_s styled = record_of(RO_FORM_CONTROL, 10 | READABLE, 5, 300, 300, 200, 22);
  styled.style = style_with([](style_cache_s& s) {
    const style_border_s red{0x0000FF, PV_BORDER_SOLID, 0, 45};
    s.border_top = s.border_right = s.border_bottom = s.border_left = red;
    s.background_color = 0x00FF00;
  });
  paint_only(styled);
  EXPECT_EQ(pixel(left + 50, top + 1), 0x0000FFu) << "a red border where the sunken edge was";
  EXPECT_EQ(pixel(left + 100, top + 10), 0x00FF00u) << "the style's background";
  view->options.display_flags |= PC_DISPLAY_BNW;
  paint_only(styled);
  const COLORREF grey = pixel(left + 100, top + 10);
  // Equal colour bytes mean grey, whatever its brightness. The unconverted green 0x00FF00 would
  // fail here, with 0x00 against 0xFF.
  EXPECT_EQ(grey & 0xFF, (grey >> 8) & 0xFF) << "in BnW the background is a grey";
  EXPECT_EQ(grey & 0xFF, (grey >> 16) & 0xFF);
  view->options.display_flags &= ~PC_DISPLAY_BNW;
}

// With several options selected the last one wins: one and three both selected show "three". With
// none selected the first option is shown.
TEST_F(PaintControls, ASelectShowsItsFirstOrItsLastSelectedOption) {
  struct {
    uint32_t one, two, three;
    const char* shown;
  } cases[] = {{0, 0, 0, "one"}, {0, 1, 0, "two"}, {1, 0, 1, "three"}};
  for (const auto& c : cases) {
    object->clear_store();
    ASSERT_EQ(object->init_root_box(), 0);
    ro_display_s record = record_of(RO_FORM_CONTROL, 17 | READABLE, 8, 300, 300, 200, 22);
    // The options must be in the store before the record is added, because link carries the index
    // of the first one.
    record.link = add_options(c.one, c.two, c.three);
    add(record);
    finish_objects();
    paint();
    EXPECT_EQ(drawn_text(), c.shown);
  }
}

TEST_F(PaintControls, AListBoxShowsOnlyTheOptionsThatStartInsideIt) {
  struct {
    int height_px;
    const char* shown;
  } cases[] = {{80, "onetwothree"}, {40, "onetwo"}, {20, "one"}};
  for (const auto& c : cases) {
    object->clear_store();
    ASSERT_EQ(object->init_root_box(), 0);
    ro_display_s record = record_of(RO_FORM_CONTROL, 18 | READABLE, 8, 300, 300, 200, c.height_px);
    record.link = add_options(0, 1, 4);
    add(record);
    finish_objects();
    paint();
    EXPECT_EQ(drawn_text(), c.shown) << c.height_px;
    // The selected option is white on navy.
    for (const pc_drawn_char_s& ch : chars)
      if (ch.code == 't' && ch.y == chars[0].y - view->options.zoom * 240 / 100) {
        // Both "two" and "three" start with 't', so the row tells them apart. The second row lies
        // 240 units below the first at zoom 100, and drawing y values decrease downwards, hence
        // the subtraction. At a height of 20 no 't' is drawn and these checks do not run.
        EXPECT_EQ(ch.color, 0xFFFFFFu);
        EXPECT_EQ(ch.background, 0x800000u);
      }
  }
}

// The limit applies to the bar, not the box: the bar is 2 pixels shorter, so a 41-pixel box has a
// 39-pixel bar and still no thumb, while 60 leaves 58 and gets one. The track comes and goes with
// the thumb.
TEST_F(PaintControls, AScrollBarShorterThanFortyPixelsHasNoThumb) {
  struct {
    int height_px;
    int thumbs, tracks;
  } cases[] = {{30, 0, 0}, {41, 0, 0}, {60, 1, 1}, {200, 1, 1}};
  for (const auto& c : cases) {
    // The list box's bar runs from 2 pixels below its top to its bottom.
    paint_only(record_of(RO_FORM_CONTROL, 18 | READABLE, 8, 300, 300, 200, c.height_px));
    EXPECT_EQ(shapes_of('h'), c.thumbs) << c.height_px;
    EXPECT_EQ(shapes_of('t'), c.tracks) << c.height_px;
  }
}

TEST_F(PaintControls, TheCheckMarkAndTheRadioDotShowWhenChecked) {
  // The record is 20 by 22 pixels, so its middle is at (10, 11), and the picture sits one pixel
  // lower, giving 12.
  const int cx = col(300) + 10, cy = row(300) + 12;  // inside the mark's stroke and the dot
  struct {
    uint16_t flags;
    COLORREF centre;
    int polygons;
  } cases[] = {{2, 0xFFFFFF, 0}, {2 | CHECKED, 0x000000, 1}, {7, 0xFFFFFF, 0}, {7 | CHECKED, 0x000000, 0}};
  for (const auto& c : cases) {
    paint_only(record_of(RO_FORM_CONTROL, c.flags, 5, 300, 300, 20, 22));
    EXPECT_EQ(pixel(cx, cy), c.centre) << c.flags;
    // Only the check mark is a polygon. A checked radio button turns the same pixel black without
    // one, and its eight arcs are there whether it is checked or not.
    EXPECT_EQ(shapes_of('p'), c.polygons) << c.flags;
    if ((c.flags & 0x1F) == 7) {
      EXPECT_EQ(shapes_of('a'), 8) << "the radio button's arcs";
    }
  }
}

TEST_F(PaintControls, TheCheckMarkHasSixPointsFromTheSquare) {
  ro_display_s record = record_of(RO_FORM_CONTROL, 2 | CHECKED, 5, 300, 300, 32, 34);
  paint_only(record);
  ASSERT_EQ(shapes_of('p'), 1);
  // The square: side d = 32 pixels, centred in the rectangle.
  const int32_t p = view->pixel_lu, d = 32 * p;
  // T is in drawing coordinates, where y decreases downwards, so moving down the mark means
  // subtracting from it. The extra p is the one-pixel shift of the picture.
  const int32_t L = view->page_left - view->scroll_x + 300, T = view->scroll_y - view->page_top - p - 300;
  // A side of 32 pixels divides evenly by 16, so no rounding enters. In pixels e is 4, h is 16, q
  // is 8 and t is 6, so the mark spans 8 to 28 across and 8 to 22 down from the square's corner.
  const int32_t e = d / 8, h = d / 2, q = d / 4, t = q - d / 16;
  for (const auto& s : shapes) {
    if (s.kind != 'p') continue;
    EXPECT_EQ(s.rect.left, L + 2 * e);
    EXPECT_EQ(s.rect.right, L + e + q + h);
    EXPECT_EQ(s.rect.top, T - q);
    EXPECT_EQ(s.rect.bottom, T - h - t);
  }
}

// An EMBED shows its HREF only when SRC is empty. OBJECT and IFRAME keep a label with nothing
// after it for an attribute the tag lacks, such as "Code Base: ".
TEST_F(PaintControls, InformationBoxesListTheMainAttributes) {
  struct {
    const char* what;
    uint32_t type;
    uint16_t flags;
    int line;
    int content_line;  // the linked content's line, -1 none
    const char* text;
  } cases[] = {
      {"EMBED with an empty SRC", RO_EMBED, 0, 9, -1, "Object (EMBED)\n    Name: clip\n    HREF: movie.swf\n"},
      {"EMBED with SRC", RO_EMBED, 0, 10, -1, "Object (EMBED)\n    Name: clip\n    SRC: play.swf\n"},
      {"OBJECT", RO_EMBED, 1, 13, -1,
       "Object (OBJECT)\n    Data: d.bin\n    Content Type: x/y\n    Code Base: \n    Class ID: c\n"},
      {"an iframe of white space", RO_IFRAME, 0, 11, 11,
       "Inline Frame (IFRAME):\n    Title: t\n    Source: in.htm\n    Name: f\n    Long Description: \n"
       "    Contents: -- (no text) --"},
      {"an iframe with words", RO_IFRAME, 0, 12, 12,
       "Inline Frame (IFRAME):\n    Title: \n    Source: in.htm\n    Name: \n    Long Description: \n"
       "    Contents: some words"},
  };
  for (const auto& c : cases) {
    ro_display_s record = record_of(c.type, c.flags, c.line, 300, 300, 200, 80);
    if (c.content_line >= 0) {
      ro_special_s content{};
      content.size = RO_SPECIAL_SIZE;
      content.type = RO_SPECIAL_B;
      content.n_ox = -1;
      content.s_pos = tag_end(c.content_line);
      content.s_line = content.e_line = c.content_line;
      // The range deliberately overshoots the closing tag, and the expected texts show that
      // reading stops there. Surrounding blanks are dropped, so " some words " becomes "some
      // words" and pure white space becomes the no-text note.
      content.e_pos = content.s_pos + 40;  // on past "</IFRAME>"
      ASSERT_GE(object->insert_object(&content), 0);
      record.link = content.ox;
    }
    EXPECT_EQ(view->paint_info_text(&record, c.type), c.text) << c.what;
  }
}

TEST_F(PaintControls, FramesAndObjectsRegisterRegionsAndAreSelectedAsImages) {
  struct {
    uint32_t type;
    uint8_t r_type;
  } cases[] = {{RO_IFRAME, MR_INLINE_FRAME}, {RO_EMBED, MR_EMBEDDED_OBJECT}, {RO_FORM_CONTROL, MR_FORM_CONTROL}};
  for (const auto& c : cases) {
    ro_display_s record = record_of(c.type, c.type == RO_FORM_CONTROL ? 10 | READABLE : 0, 11, 300, 300, 200, 60);
    // Selected as an object: the caret at the object's start, plus one.
    view->status.sel_mode = 0;
    view->status.caret_x = 1;
    view->status.caret_y = 11;
    view->caret_mode = 2;
    paint_only(record);
    int own = 0, grips = 0;
    for (const mouse_region_s& r : regions()) {
      if (r.r_type == c.r_type) {
        ++own;
        EXPECT_EQ(r.c_type, c.type == RO_FORM_CONTROL ? 15 : 16);
      }
      // Grips are registered as mouse regions too, so they appear in the same list as the object's
      // own region and are counted apart from it.
      grips += r.r_type == MR_GRIP;
    }
    EXPECT_EQ(own, 1) << c.type;
    EXPECT_EQ(grips, 8) << c.type;
    // Selection is switched off again so that the zero-width EMBED below is painted without grips,
    // which would otherwise add to its single region.
    view->caret_mode = 0;
  }
  // An EMBED of no width draws nothing but keeps its region.
  ro_display_s empty = record_of(RO_EMBED, 0, 9, 300, 300, 0, 60);
  paint_only(empty);
  EXPECT_EQ(regions().size(), 1u);
}

}  // namespace
