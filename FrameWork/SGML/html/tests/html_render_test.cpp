// The simple HTML renderer: layout numbers (columns, alignment, boxes, the
// objects' places), its messages for markup it cannot place, and drawing
// into a memory bitmap in the twips mapping mode, checked by where the
// fills, borders and text land (never by glyph shapes).
#include "FrameWork/SGML/html/html_render.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/gdi.h"

using namespace win;

namespace {

class Render : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }

  // No device context means layout without drawing. With no rectangle either, the expected numbers
  // below rest on a page box of 360..11880 twips across and 360..1440 down.
  int layout(const std::string& html) { return r.render(nullptr, nullptr, html.c_str()); }
  // The log is not emptied between renderings, so after a second layout() the first entry may stem
  // from the earlier one.
  std::vector<std::string> messages() {
    std::vector<std::string> out;
    for (int i = 0; i < r.message_log.get_message_count(0); ++i)
      if (const char* text = r.message_log.get_message_pointer(i)) out.emplace_back(text);
    return out;
  }
  // Matches part of a message, so the tests need not spell out the whole entry.
  bool logged(const std::string& text) {
    for (const std::string& m : messages())
      if (m.find(text) != std::string::npos) return true;
    return false;
  }
  // The text objects in table order.
  std::vector<const hr_text_s*> text_objects() {
    std::vector<const hr_text_s*> out;
    // Counting starts at 1, as slot 0 is not used for a drawn object. Kinds are ordered with fills
    // below HR_KIND_BORDER and text from HR_KIND_TEXT up, which is why a range test is enough.
    for (int i = 1; i < r.get_object_count(); ++i)
      if (r.get_object(i)->kind >= HR_KIND_TEXT) out.push_back(&r.get_object(i)->text);
    return out;
  }
  // The text must match as a whole; null when no object has it. Pointers lead into the renderer's
  // table, so fetch them again after another layout.
  const hr_text_s* text_object(const std::string& text) {
    for (const hr_text_s* t : text_objects())
      if (text == r.get_text(t)) return t;
    return nullptr;
  }

  html_render r;
};

// In twips, 1440 to the inch: 2in is 2880, and 50% is taken of the whole page width, 11880 - 360 =
// 11520, giving 5760 and not half of what the first column leaves. The text height of 200 is 10
// points at 20 twips each.
TEST_F(Render, ColumnsFollowTheFirstRowsWidths) {
  ASSERT_EQ(layout("<table><tr><td style='width:2in'>a</td><td style='width:50%'>b</td></tr></table>"), 0)
      << (messages().empty() ? "" : messages()[0]);
  EXPECT_EQ(r.get_column(0)->x, 360);
  EXPECT_EQ(r.get_column(0)->width, 2880);
  EXPECT_EQ(r.get_column(1)->x, 360 + 2880);
  EXPECT_EQ(r.get_column(1)->width, (11880 - 360) / 2);
  const hr_text_s* a = text_object("a");
  const hr_text_s* b = text_object("b");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->x, 360);
  EXPECT_EQ(b->x, 3240);
  EXPECT_EQ(a->y, 360);
  EXPECT_EQ(std::string(a->font_name), "Arial");
  EXPECT_EQ(a->height, 200);

  // Without a device context the rectangle comes back as its size.
  RECT rect{100, 200, 5100, 1200};
  EXPECT_EQ(r.render(nullptr, &rect, "<table></table>"), 0);
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(rect.right, 5000);
  EXPECT_EQ(rect.bottom, 1000);
}

// Runs of blanks and line breaks between words shrink to one space, and those at either end
// vanish.
TEST_F(Render, WordsJoinTheirCellsTextWithSingleSpaces) {
  ASSERT_EQ(layout("<table><tr><td style='width:1in'>  one\n two   three </td></tr></table>"), 0);
  ASSERT_NE(text_object("one two three"), nullptr);
}

// The inner cell opens while the outer one is still open. After its end tag, "c" continues the
// outer cell's text object, although "b" came in between.
TEST_F(Render, AWordAfterANestedCellJoinsItsOwnCell) {
  ASSERT_EQ(layout("<table><tr><td style='width:1in'>a<td style='width:1in'>b</td> c</td></tr></table>"), 0);
  EXPECT_NE(text_object("a c"), nullptr);
  EXPECT_NE(text_object("b"), nullptr);
}

// A text's x is an anchor that align gives meaning to: the middle of the box for centred text (360
// + 720 = 1080), the right edge for right-aligned text (3240), the left edge otherwise. So "r" and
// "l" share x = 3240 from opposite sides.
TEST_F(Render, AlignmentPlacesTheTextInItsContentBox) {
  ASSERT_EQ(layout("<table><tr><td style='width:1in;text-align:center'>c</td>"
                   "<td style='width:1in;text-align:right'>r</td><td style='width:1in'>l</td></tr></table>"),
            0)
      << (messages().empty() ? "" : messages()[0]);
  EXPECT_EQ(text_object("c")->x, 360 + 1440 / 2);
  EXPECT_EQ(text_object("c")->align, HR_ALIGN_CENTER);
  EXPECT_EQ(text_object("r")->x, 360 + 2 * 1440);
  EXPECT_EQ(text_object("r")->align, HR_ALIGN_RIGHT);
  EXPECT_EQ(text_object("l")->x, 360 + 2 * 1440);
}

TEST_F(Render, MarginsAndPaddingsShrinkTheBoxes) {
  // The cell stays open, so its entry can be read after the layout.
  layout("<table><tr><td style='width:2in;margin-bottom:1in;padding-bottom:0.5in;margin-top:20pt;"
         "padding-left:10pt'>x");
  // Table, row and cell take levels 1 to 3. Were the cell closed, the entry read below would no
  // longer be a live one.
  ASSERT_EQ(r.depth, 3);
  const hr_stack_s& cell = r.stack[3];
  // Each box is cut from the one around it: the margin takes 1440 off the outer bottom and leaves
  // 0, then the padding takes 720 more and leaves -720. Bottoms are not clamped at zero or at the
  // top edge.
  EXPECT_EQ(cell.outer.bottom, 1440);
  EXPECT_EQ(cell.border.bottom, 1440 - 1440);
  EXPECT_EQ(cell.content.bottom, 1440 - 1440 - 720);
  EXPECT_EQ(cell.border.top, 360 + 400);
  EXPECT_EQ(cell.content.top, 360 + 400);
  EXPECT_EQ(cell.content.left, 360 + 200);
}

// Font and colour set on the table reach both cells, and what a cell sets itself wins. "b" keeps
// the table's green and the 10 point default height, while "a" gets 20pt = 400 twips.
TEST_F(Render, StyleOfTheCellReachesItsTextObject) {
  ASSERT_EQ(layout("<table style='font-family: \"Liberation Serif\", serif; color: #00FF00'><tr>"
                   "<td style='width:1in;font-size:20pt;font-weight:bold;font-style:italic;color:#FF0000'>a</td>"
                   "<td style='width:1in'>b</td></tr></table>"),
            0)
      << (messages().empty() ? "" : messages()[0]);
  const hr_text_s* a = text_object("a");
  const hr_text_s* b = text_object("b");
  EXPECT_EQ(std::string(a->font_name), "Liberation Serif");
  EXPECT_EQ(a->height, 400);
  EXPECT_EQ(a->flags, HR_FONT_BOLD | HR_FONT_ITALIC);
  // COLORREF holds red in the low byte, so the CSS value #FF0000 becomes 0x0000FF.
  EXPECT_EQ(a->color, 0x0000FFu);
  EXPECT_EQ(b->height, 200);
  EXPECT_EQ(b->flags, 0);
  EXPECT_EQ(b->color, 0x00FF00u);
}

// A bare width counts as CSS pixels, 96 to the inch, so 96 gives 1440 twips. The right-aligned
// anchor then sits at 360 + 1440 = 1800.
TEST_F(Render, PresentationalAttributesCountAsTheirCss) {
  ASSERT_EQ(layout("<table><tr><td width=\"96\" bgcolor=\"#FF0000\" align=\"right\">a</td></tr></table>"), 0)
      << (messages().empty() ? "" : messages()[0]);
  EXPECT_EQ(r.get_column(0)->width, 1440);
  EXPECT_EQ(text_object("a")->align, HR_ALIGN_RIGHT);
  EXPECT_EQ(text_object("a")->x, 360 + 1440);
  bool red_fill = false;
  for (int i = 1; i < r.get_object_count(); ++i)
    if (r.get_object(i)->kind < HR_KIND_BORDER && r.get_object(i)->fill.color == 0x0000FFu) red_fill = true;
  EXPECT_TRUE(red_fill);
}

// Row heights depend on font metrics, so only loose bounds are checked: a 30pt row must be more
// than twice as tall as a default one. The later rows give no width and use the first row's
// column.
TEST_F(Render, ALargerFontGivesATallerRow) {
  ASSERT_EQ(layout("<table><tr><td style='width:1in'>a</td></tr><tr><td style='font-size:30pt'>b</td></tr>"
                   "<tr><td>c</td></tr></table>"),
            0);
  const int y_b = text_object("b")->y, y_c = text_object("c")->y;
  const int first_row = y_b - 360, second_row = y_c - y_b;
  EXPECT_GT(first_row, 150);
  EXPECT_GT(second_row, 2 * first_row);
}

// A character must fit in one byte: &eacute; becomes 0xE9, while 300 is above 255 and is logged
// with the entity quoted.
TEST_F(Render, EntitiesBecomeLatin1CharactersOrAreLogged) {
  EXPECT_EQ(layout("<table><tr><td style='width:1in'>caf&eacute;</td></tr></table>"), 0);
  EXPECT_NE(text_object("caf\xE9"), nullptr);
  EXPECT_EQ(layout("<table><tr><td style='width:1in'>&#300;</td></tr></table>"), ERROR_SYNTAX);
  EXPECT_TRUE(logged("Character entity out of range: '&#300;'"));
}

TEST_F(Render, MarkupThatCannotBePlacedIsLogged) {
  // The first two cases share their markup because one mistake causes two messages: the cell with
  // the conflicting width is not opened, which leaves its text "b" without a place.
  struct {
    std::string html;
    std::string message;
  } cases[] = {
      {"<table><tr><td style='width:1in'>a</td></tr><tr><td style='width:2in'>b</td></tr></table>",
       "Conflicting value for width: '<td style='width:2in'>'"},
      {"<table><tr><td style='width:1in'>a</td></tr><tr><td style='width:2in'>b</td></tr></table>",
       "Text in invalid position: 'b'"},
      {"stray<table></table>", "Text in invalid position: 'stray'"},
      {"<table><tr><td style='width:1in'><table></table></td></tr></table>", "Table in table not allowed"},
      {"<tr>", "Tag out of context: '<tr>'"},
      {"<table><td>", "Tag out of context: '<td>'"},
      {"<table><tr><td>a</td></tr></table>", "Failure to set width: '<td>'"},
      {"<table><tr><td style='width:auto'>a</td></tr></table>", "Improper value for width: '<td style='width:auto'>'"},
      {"</td>", "Stack underflow, coding error: '</td>'"},
      {"<table><tr><td style='width:1in'></th>", "Nesting coding error: '</th>'"},
      // The element's own errors reach the log too.
      {"<table><tr><td style='width:1in;border-top-color:qqq'>", "border-top-color"},
  };
  for (const auto& k : cases) {
    // A new renderer for each case: messages stay in the log, and a shared one could satisfy a
    // later case with an earlier case's entry.
    html_render fresh;
    EXPECT_EQ(fresh.render(nullptr, nullptr, k.html.c_str()), ERROR_SYNTAX) << k.html;
    bool found = false;
    for (int m = 0; m < fresh.message_log.get_message_count(0); ++m)
      if (std::string(fresh.message_log.get_message_pointer(m)).find(k.message) != std::string::npos) found = true;
    EXPECT_TRUE(found) << k.html << " should log " << k.message;
  }
}

// The limit includes the dots: 28 characters of the tag plus "..." make 31.
TEST_F(Render, LongTagsAreQuotedCutToThirtyOneCharacters) {
  layout("<tr class='a-very-long-class-name-that-goes-on'>");
  EXPECT_TRUE(logged("Tag out of context: '<tr class='a-very-long-class...'")) << messages()[0];
}

TEST_F(Render, TooManyColumnsOrLevelsAreLoggedAndTheRestIsLaidOut) {
  std::string wide = "<table><tr>";
  // 33 cells of 144 twips need only 4752 of the 11520 available, so the number of columns is the
  // limit that is hit. w0 to w31 are placed; the 33rd cell is refused and its text w32 with it.
  for (int i = 0; i < 33; ++i) wide += "<td style='width:0.1in'>w" + std::to_string(i) + "</td>";
  wide += "</tr></table>";
  EXPECT_EQ(layout(wide), ERROR_SYNTAX);
  EXPECT_TRUE(logged("Too many columns: '<td style='width:0.1in'>'"));
  EXPECT_TRUE(logged("Text in invalid position: 'w32'"));
  EXPECT_NE(text_object("w31"), nullptr);

  std::string deep = "<table><tr>";
  // Table and row already hold two levels, so the 16 nested cells run past the end of the stack.
  for (int i = 0; i < 16; ++i) deep += "<td style='width:1in'>";
  EXPECT_EQ(layout(deep + "x"), ERROR_SYNTAX);
  EXPECT_TRUE(logged("Stack overflow, to complex: '<td style='width:1in'>'"));
  // The depth stops at the last valid index instead of running on with each refused cell.
  EXPECT_EQ(r.depth, HR_STACK_SIZE - 1);
}

// The second markup is fine by itself but still returns ERROR_SYNTAX, because the result reflects
// everything in the log. The count of 1 shows that it added nothing.
TEST_F(Render, TheLogKeepsItsMessagesAcrossRenderings) {
  EXPECT_EQ(layout("stray"), ERROR_SYNTAX);
  EXPECT_EQ(layout("<table></table>"), ERROR_SYNTAX);
  EXPECT_EQ(r.message_log.get_message_count(0), 1);
}

// ---- Drawing ----

constexpr COLORREF kWhite = RGB(255, 255, 255);

// A white memory bitmap whose DC maps twips with y up (15 twips a pixel).
struct twips_canvas {
  HDC dc;
  HBITMAP bitmap;
  // The bitmap the context came with; it has to be selected back before ours can be deleted.
  HGDIOBJ old;
  int width, height;
  twips_canvas(int w, int h) : width(w), height(h) {
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateBitmap(w, h, 1, 32, nullptr);
    old = SelectObject(dc, bitmap);
    HBRUSH white = CreateSolidBrush(kWhite);
    // The white fill uses pixel coordinates and must come before SetMapMode, after which the same
    // rectangle would be read as twips with y pointing up.
    RECT all{0, 0, w, h};
    FillRect(dc, &all, white);
    DeleteObject(white);
    SetMapMode(dc, MM_TWIPS);
  }
  // Order matters: a bitmap cannot be deleted while it is selected into a device context.
  ~twips_canvas() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  // GetPixel takes logical coordinates, so the pixel is converted back to twips: (30, 30) is read
  // at (450, -450).
  COLORREF at(int x, int y) const { return GetPixel(dc, x * 15, -y * 15); }
  // Pixels of a colour (or, with any, of any colour but white) in device box.
  int count(RECT box, COLORREF color, bool any = false) const {
    // Right and bottom edges are excluded, so neighbouring boxes share no pixel.
    int n = 0;
    for (int y = box.top; y < box.bottom; ++y)
      for (int x = box.left; x < box.right; ++x) {
        const COLORREF c = at(x, y);
        n += any ? c != kWhite : c == color;
      }
    return n;
  }
};

TEST_F(Render, FillsAndTextLandInsideTheirBoxes) {
  twips_canvas c(800, 120);
  // Given with y growing downwards, although the context maps y up; the drawing turns the sign.
  // The canvas of 800 x 120 pixels covers 12000 x 1800 twips, enough for the whole box.
  RECT rect{360, 360, 11880, 1440};
  const std::string html =
      "<table><tr><td style='width:2in;background-color:#00FF00'>left</td>"
      "<td style='width:2in;text-align:right;color:#0000FF'>right</td></tr></table>";
  ASSERT_EQ(r.render(c.dc, &rect, html.c_str()), 0) << (messages().empty() ? "" : messages()[0]);
  // The first cell's fill spans its outer box: x 360..3240 twips, y 360..1440.
  const COLORREF green = RGB(0, 255, 0), blue = RGB(0, 0, 255);
  // Two points just inside the fill and two just outside: pixel 210 is 3150 twips, still left of
  // the edge at 3240, and pixel 220 is 3300, already past it.
  EXPECT_EQ(c.at(30, 30), green);
  EXPECT_EQ(c.at(210, 90), green);
  EXPECT_EQ(c.at(20, 30), kWhite);
  EXPECT_EQ(c.at(220, 30), kWhite);
  // The second cell's text is right-aligned at x = 6120 twips (pixel 408)
  // and hangs from y = 360 twips (pixel 24).
  const int text_pixels = c.count(RECT{216, 24, 408, 60}, blue);
  // A low threshold on purpose: it shows that text was drawn there without depending on the font's
  // shapes.
  EXPECT_GT(text_pixels, 10);
  EXPECT_EQ(c.count(RECT{408, 0, 800, 120}, 0, true), 0);
  EXPECT_EQ(c.count(RECT{0, 0, 800, 24}, 0, true), 0);
  // Text inside the green cell: pixels of neither the fill nor the paper.
  int ink = 0;
  // Counts whatever is neither green nor white, so blended pixels at the glyph edges are included.
  for (int y = 24; y < 60; ++y)
    for (int x = 24; x < 216; ++x) ink += c.at(x, y) != green && c.at(x, y) != kWhite;
  EXPECT_GT(ink, 10);
}

TEST_F(Render, AFooterIsDrawnAgainMovedDown) {
  twips_canvas c(400, 200);
  RECT rect{0, 0, 6000, 600};
  // This pass only lays out; the objects stay in the renderer for render_only() to draw.
  ASSERT_EQ(r.render(nullptr, &rect, "<table><tr><td style='width:1in;background-color:red'>f</td></tr></table>"), 0);
  // The downward shift comes first and the rightward one second. The checks would fail if the two
  // were swapped.
  ASSERT_EQ(r.render_only(c.dc, 1500, 300), 0);
  const COLORREF red = RGB(255, 0, 0);
  // Outer box 0..1440 x 0..600 twips moved by (300, 1500): pixels 20..116 x 100..140.
  EXPECT_EQ(c.at(21, 101), red);
  EXPECT_EQ(c.at(114, 138), red);
  EXPECT_EQ(c.at(18, 101), kWhite);
  EXPECT_EQ(c.at(21, 98), kWhite);
}

TEST_F(Render, BorderObjectsAreDrawnThroughTheBorderLine) {
  twips_canvas c(300, 300);
  // An empty table leaves the renderer ready to take an object by hand, with nothing else drawn on
  // the paper.
  ASSERT_EQ(layout("<table></table>"), 0);
  hr_object_s border{};
  border.kind = HR_KIND_BORDER;
  border.border = hr_border_s{1500, 1500, 3000, 3000, 5, RGB(255, 0, 0), 150};
  int index = 0;
  ASSERT_EQ(r.object_insert(&border, &index), 0);
  // The new object goes to the end of the table, and its index comes back through the pointer.
  EXPECT_EQ(index, r.get_object_count() - 1);
  ASSERT_EQ(r.render_only(c.dc, 0, 0), 0);
  // A left side 150 twips (10 pixels) wide from y 1500 to 3000 twips.
  EXPECT_EQ(c.at(105, 150), RGB(255, 0, 0));
  // The line covers pixels 100 to 110 across and 100 to 200 down, so each of these four points
  // lies 5 pixels beyond one of its edges.
  EXPECT_EQ(c.at(95, 150), kWhite);
  EXPECT_EQ(c.at(115, 150), kWhite);
  EXPECT_EQ(c.at(105, 95), kWhite);
  EXPECT_EQ(c.at(105, 205), kWhite);
}

}  // namespace
