// The symbol picker: its table reader over headers, fields, cuts and group
// filters, and the control offscreen: layout, scrolling, selection by
// mouse and keys, the entry record and its refusals, the tooltip.
#include "FrameWork/Dialog/controls/symbol_picker.h"

#include <cstdio>
#include <string>

#include "FrameWork/Dialog/controls/tests/control_fixture.h"
#include "FrameWork/Support/core/result_codes.h"

using namespace control_testing;

namespace {

// The length is passed separately, so the text needs no terminator. The result code is dropped: a
// test of a refusal must call parse_table itself.
std::vector<sp_symbol_s> parse(const std::string& text, const char* filter = "") {
  std::vector<sp_symbol_s> out;
  symbol_picker::parse_table(text.data(), text.size(), filter, &out);
  return out;
}

// Holds the six fields in order: code, name, groups, glyph, extra, description. The glyph field is
// a number here, not a character, so it covers the numeric form of a glyph.
const char* const TRADE_MARK = "0x2122 | tm | Letterlike,Common | 0x2122 | TM | Trade mark sign";

TEST(SymbolTable, FieldsAreReadTrimmedAndCut) {
  // Two header lines and a blank one come before the rows. The second row gives its code in
  // decimal and leaves its fifth field empty; that field must still be counted, or "Capital A"
  // would land in extra.
  auto got = parse(std::string("Title: Symbols\nVersion: 2\n\n") + TRADE_MARK + "\n65|A|Latin|A||Capital A\n");
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].code, 0x2122);
  EXPECT_STREQ(got[0].name, "tm");
  EXPECT_STREQ(got[0].groups, "Letterlike,Common");
  EXPECT_EQ(got[0].glyph[0], u'\u2122');
  EXPECT_EQ(got[0].glyph[1], 0);
  EXPECT_STREQ(got[0].extra, "TM");
  EXPECT_STREQ(got[0].description, "Trade mark sign");
  EXPECT_EQ(got[1].code, 65);
  EXPECT_EQ(got[1].glyph[0], u'A');
  EXPECT_STREQ(got[1].description, "Capital A");
  // Long fields are cut to their sizes; the description keeps later bars; a
  // glyph text is converted from the ANSI code page and cut to 7 characters.
  std::string long_line = "1|" + std::string(40, 'n') + "|" + std::string(80, 'g') + "|\xE9\xE8xxxxxxxx|" +
                          std::string(30, 'e') + "|a|b|" + std::string(300, 'd');
  // The row has no line end. Its glyph field has ten characters, the two accented ones and eight
  // x, so index 6 is still an x and index 7 the terminator. The name goes from 40 characters to
  // 15, the groups from 80 to 39, the extra from 30 to 15 and the description from 304 to 127.
  got = parse(long_line);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(std::string(got[0].name).size(), 15u);
  EXPECT_EQ(std::string(got[0].groups).size(), 39u);
  EXPECT_EQ(got[0].glyph[0], u'\u00E9');
  EXPECT_EQ(got[0].glyph[1], u'\u00E8');
  EXPECT_EQ(got[0].glyph[6], u'x');
  EXPECT_EQ(got[0].glyph[7], 0);
  EXPECT_EQ(std::string(got[0].extra).size(), 15u);
  EXPECT_EQ(std::string(got[0].description).substr(0, 4), "a|b|");
  EXPECT_EQ(std::string(got[0].description).size(), 127u);
}

// A line needs neither bars nor a line end to be a symbol: "12" alone gives one with an empty name
// and glyph. In the sixth case the first "key: value" is a header, but the same text after "5|x"
// is counted, which makes two.
TEST(SymbolTable, MissingFieldsAndOddLines) {
  struct {
    const char* text;
    size_t count;
  } cases[] = {
      {"", 0},
      {"Name: only headers\nOther: x\n", 0},
      {"12", 1},
      {"\n\n\n", 0},
      {"1|a\r\n2|b\r\n\r\n3|c", 3},
      {"key: value\n5|x\nkey: value\n", 2},  // past the headers every line is a symbol
      {"not a header line\n", 1},
  };
  for (const auto& k : cases) EXPECT_EQ(parse(k.text).size(), k.count) << k.text;
  auto got = parse("12");
  EXPECT_EQ(got[0].code, 12);
  EXPECT_EQ(got[0].name[0], 0);
  EXPECT_EQ(got[0].glyph[0], 0);
  // A huge count of lines is read whole.
  std::string many;
  // The codes run from 0 to 4999, so a code of zero is an ordinary row and doesn't end the table.
  for (int i = 0; i < 5000; ++i) many += std::to_string(i) + "|s|g|x||d\n";
  EXPECT_EQ(parse(many).size(), 5000u);
  // The text and the output are both null, so this doesn't tell which of them is refused.
  EXPECT_EQ(symbol_picker::parse_table(nullptr, 4, "", nullptr), ERROR_PARAMETER);
}

TEST(SymbolTable, GroupFilters) {
  std::string table = std::string(TRADE_MARK) + "\n0x2190|left|Arrows|0x2190||Left arrow\n0x41|A||A||empty groups";
  struct {
    const char* filter;
    // A filter matches a whole group name in either case: "Arr" doesn't find Arrows, while
    // "common" finds the second name of the trade mark's list. The row with empty groups passes
    // only when the filter is empty.
    size_t count;
  } cases[] = {{"", 3}, {"common", 1}, {"COMMON", 1}, {"letterlike", 1}, {"arrows", 1}, {"Arr", 0}, {"x", 0}};
  for (const auto& k : cases) EXPECT_EQ(parse(table, k.filter).size(), k.count) << k.filter;
  // The list is read up to its first empty field.
  EXPECT_EQ(parse("1|a|,Common|x||d", "common").size(), 0u);
  // Blanks around a name are ignored, and the empty place after the last comma does no harm
  // because the match comes before it.
  EXPECT_EQ(parse("1|a|One, Common ,|x||d", "common").size(), 1u);
}

// Gives each test a picker filled from a table file of its own. The file stays on disk until the
// destructor, so a test can load it again through path.
class SymbolPicker : public ControlTest {
 protected:
  HWND made(int width, int height, int count) {
    HWND p = make("symbol_picker", 0, 10, 10, width, height, 801);
    std::string table;
    // Codes and names are unique but glyphs repeat after 26: symbol 27 has code 92, name s27 and
    // glyph B. All rows are in group g.
    for (int i = 0; i < count; ++i) table += std::to_string(0x41 + i) + "|s" + std::to_string(i) + "|g|" +
                                             static_cast<char>('A' + i % 26) + "||Symbol " + std::to_string(i) + "\n";
    // Each test writes its own table: ctest runs the tests of this file at
    // once, and a shared file is read while another test rewrites it.
    path = ::testing::TempDir() + "symbols_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(table.data(), 1, table.size(), f);
    // The file must be closed before the load, or the picker could read a table whose last bytes
    // are still in the stream's buffer.
    std::fclose(f);
    // An ASSERT can't be used here, since it returns without a value and this method returns a
    // handle.
    EXPECT_EQ(SendMessageA(p, SP_LOAD_TABLE, 0, reinterpret_cast<LPARAM>(path.c_str())), 0x20000000);
    return p;
  }
  // The path is empty in a test that never calls made(), and then there is no file to remove.
  ~SymbolPicker() override {
    if (!path.empty()) std::remove(path.c_str());
  }
  std::string path;
};

TEST_F(SymbolPicker, LayoutAndScrolling) {
  HWND p = made(160, 20, 33);  // cells of 10, two visible rows
  symbol_picker* s = symbol_picker::from_window(p);
  EXPECT_EQ(s->cell, 10);
  EXPECT_EQ(s->visible_rows, 2);
  // A row has 16 cells (160 / 10), so 33 symbols take 16 + 16 + 1, three rows. With two visible,
  // the top row can go no further than 3 - 2 = 1.
  EXPECT_EQ(s->total_rows, 3);
  EXPECT_EQ(s->max_top_row, 1);
  EXPECT_EQ(s->border, 0) << "outside a dialog no border";
  SendMessageA(p, WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(s->top_row, 1);
  SendMessageA(p, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
  EXPECT_EQ(s->top_row, 0);
  // A turn of 119 is less than one wheel notch of 120, so the view stays although there is a row
  // to scroll to. The cast keeps the negative value within the high word.
  SendMessageA(p, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<uint16_t>(-119)), 0);
  EXPECT_EQ(s->top_row, 0);
  SendMessageA(p, WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(s->top_row, 1);
  SendMessageA(p, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 9), 0);
  EXPECT_EQ(s->top_row, 1);
}

TEST_F(SymbolPicker, InsideADialogTheCellsKeepTheirSizeAndGainABorder) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "dialog";
  RegisterClassExA(&wc);
  HWND host = CreateWindowExA(0, "dialog", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr, nullptr, nullptr);
  HWND p = CreateWindowExA(0, "symbol_picker", "", WS_CHILD | WS_VISIBLE, 5, 5, 200, 100, host,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(802)), nullptr, nullptr);
  symbol_picker* s = symbol_picker::from_window(p);
  ASSERT_NE(s, nullptr);
  // 200 / 16 is 12 with the fraction dropped.
  EXPECT_EQ(s->cell, 12);
  EXPECT_EQ(s->border, 2);
  EXPECT_TRUE(s->flags & symbol_picker::BORDERED);
  // The picker is a child and goes with its host, so s must not be used after this.
  DestroyWindow(host);
}

TEST_F(SymbolPicker, SelectionByMouseAndKeys) {
  HWND p = made(160, 40, 33);  // four visible rows of 10
  symbol_picker* s = symbol_picker::from_window(p);
  sp_symbol_s record{};
  // Index -1 asks for the selected entry, and nothing is selected yet.
  EXPECT_EQ(static_cast<int>(SendMessageA(p, SP_GET_ENTRY, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&record))),
            ERROR_EOD);
  EXPECT_EQ(static_cast<int>(SendMessageA(p, SP_GET_ENTRY, 0, 0)), ERROR_PARAMETER + 2);
  // Valid indices are 0 to 32. The number added to the error tells the argument: 1 for the index,
  // 2 for the record.
  EXPECT_EQ(static_cast<int>(SendMessageA(p, SP_GET_ENTRY, 33, reinterpret_cast<LPARAM>(&record))), ERROR_PARAMETER + 1);
  // A click past the last symbol selects nothing.
  EXPECT_EQ(static_cast<int>(SendMessageA(p, WM_LBUTTONDOWN, MK_LBUTTON, at(25, 25))), ERROR_EOD);
  heard().clear();
  SendMessageA(p, WM_LBUTTONDOWN, MK_LBUTTON, at(35, 15));  // row 1, column 3: symbol 19
  EXPECT_EQ(s->selected_index(), 19);
  EXPECT_EQ(count(801, 0), 1);
  EXPECT_EQ(SendMessageA(p, SP_GET_ENTRY, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&record)), 0x20000000);
  EXPECT_STREQ(record.name, "s19");
  // Left and Right walk the index across row ends (16 to 15) and stop at 0 and 32. Up and Down
  // move by 16 or not at all: 20 + 16 = 36 is past the last symbol, so 20 stays. Home and End keep
  // to the row, and the last row ends at 32, its only symbol.
  struct {
    WPARAM key;
    int from, to;
  } keys[] = {{VK_RIGHT, 32, 32}, {VK_LEFT, 16, 15}, {VK_LEFT, 0, 0}, {VK_DOWN, 20, 20}, {VK_DOWN, 16, 32},
              {VK_UP, 5, 5},      {VK_UP, 21, 5},   {VK_HOME, 21, 16}, {VK_END, 17, 31}, {VK_END, 32, 32},
              {VK_RIGHT, 15, 16}};
  for (const auto& k : keys) {
    s->select(k.from);
    heard().clear();
    SendMessageA(p, WM_KEYDOWN, k.key, 0);
    EXPECT_EQ(s->selected_index(), k.to) << k.key << " from " << k.from;
    EXPECT_EQ(count(801, 0), 1) << "a handled key notifies even when nothing moved";
  }
  heard().clear();
  SendMessageA(p, WM_KEYDOWN, 'A', 0);
  // With a symbol selected, a key the picker doesn't handle sends no notification.
  EXPECT_EQ(count(801, 0), 0);
  SendMessageA(p, WM_LBUTTONDBLCLK, 0, at(5, 5));
  EXPECT_EQ(count(801, 3), 1);
  // With nothing selected any key selects the top row's first cell.
  s->sel_row = s->sel_column = -1;
  s->top_row = 1;
  SendMessageA(p, WM_KEYDOWN, 'Q', 0);
  EXPECT_EQ(s->selected_index(), 16);
  // The selected cell is framed in 0x8000C0.
  SetFocus(parent);
  // The top row was set by hand above, so it is put back to bring symbol 0 into the top left cell.
  // The pixel read below, (5, 9), is on the bottom edge of that 10-pixel cell.
  s->scroll_to(0);
  s->select(0);
  paint_now(p);
  EXPECT_EQ(pixel(p, 5, 9), 0x8000C0u);
}

TEST_F(SymbolPicker, HoverShowsTheDescriptionAndAFailedLoadKeepsTheTable) {
  HWND p = made(160, 40, 20);
  SendMessageA(p, WM_MOUSEMOVE, 0, at(15, 5));
  EXPECT_EQ(tooltip::ttid, 200);
  EXPECT_EQ(tooltip_text(), "Symbol 1");
  // Column 15 of row 3 is index 63, while the last symbol is 19.
  SendMessageA(p, WM_MOUSEMOVE, 0, at(155, 35));  // past the last symbol
  EXPECT_EQ(tooltip::enabled, 0);
  EXPECT_LT(static_cast<int>(SendMessageA(p, SP_LOAD_TABLE, 0, reinterpret_cast<LPARAM>("/no/such/table.txt"))), 0);
  EXPECT_EQ(symbol_picker::from_window(p)->symbols.size(), 20u);
  // The filter applies to the next load.
  SendMessageA(p, SP_SET_GROUP_FILTER, 0, reinterpret_cast<LPARAM>("nothing"));
  SendMessageA(p, SP_LOAD_TABLE, 0, reinterpret_cast<LPARAM>(path.c_str()));
  // No row is in the group "nothing", so this load replaces the 20 symbols with an empty list,
  // unlike the failed load above.
  EXPECT_EQ(symbol_picker::from_window(p)->symbols.size(), 0u);
  EXPECT_EQ(static_cast<int>(SendMessageA(p, SP_SET_GROUP_FILTER, 0, 0)), ERROR_PARAMETER + 2);
  std::string long_text(511, 'x');
  EXPECT_EQ(static_cast<int>(SendMessageA(p, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(long_text.c_str()))),
            ERROR_PARAMETER + 2);
}

}  // namespace
