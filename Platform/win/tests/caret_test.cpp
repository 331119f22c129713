// Carets as per-thread state: creation hides once, show and hide nest, the
// place reads back, another window's calls are refused, destroy clears it;
// and the ABC widths sum to the advance the text drawing uses.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Platform/win/caret.h"
#include "Platform/win/gdi.h"
#include "Platform/win/gdi_widths.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

HWND make_window(const char* title) {
  static bool registered = false;
  if (!registered) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "caret_test_window";
    RegisterClassExA(&wc);
    registered = true;
  }
  return CreateWindowExA(0, "caret_test_window", title, WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                         nullptr, nullptr);
}

}  // namespace

TEST(Caret, OnePerThreadWithNestedHides) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  HWND a = make_window("a"), b = make_window("b");
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(SetCaretPos(1, 1));  // no caret yet
  ASSERT_TRUE(CreateCaret(a, nullptr, 3, 14));
  EXPECT_FALSE(caret_state().shown);  // a new caret starts hidden
  EXPECT_TRUE(ShowCaret(a));
  EXPECT_TRUE(caret_state().shown);
  EXPECT_FALSE(HideCaret(b));  // not b's
  EXPECT_TRUE(HideCaret(a));
  EXPECT_TRUE(HideCaret(nullptr));
  EXPECT_TRUE(ShowCaret(a));
  EXPECT_FALSE(caret_state().shown);  // hidden twice, shown once
  EXPECT_TRUE(ShowCaret(a));
  EXPECT_TRUE(caret_state().shown);
  EXPECT_TRUE(SetCaretPos(40, 7));
  POINT at{};
  EXPECT_TRUE(GetCaretPos(&at));
  EXPECT_EQ(at.x, 40);
  EXPECT_EQ(at.y, 7);
  EXPECT_EQ(caret_state().width, 3);
  EXPECT_EQ(caret_state().height, 14);
  EXPECT_EQ(caret_state().owner, a);
  // A second caret replaces the first.
  ASSERT_TRUE(CreateCaret(b, nullptr, 0, 0));
  EXPECT_EQ(caret_state().owner, b);
  EXPECT_EQ(caret_state().width, 1);
  EXPECT_TRUE(DestroyCaret());
  EXPECT_EQ(caret_state().owner, nullptr);
  EXPECT_FALSE(DestroyCaret());
  EXPECT_FALSE(CreateCaret(nullptr, nullptr, 2, 2));
  DestroyWindow(a);
  DestroyWindow(b);
}

TEST(Caret, AbcWidthsSumToTheTextAdvance) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = CreateFontA(-13, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans");
  HGDIOBJ old = SelectObject(dc, font);
  ABC widths[256];
  ASSERT_TRUE(GetCharABCWidthsA(dc, 0, 255, widths));
  for (char c : {'i', 'm', 'W', ' '}) {
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32A(dc, &c, 1, &size));
    const ABC& w = widths[static_cast<unsigned char>(c)];
    EXPECT_EQ(w.abcA + static_cast<int>(w.abcB) + w.abcC, size.cx) << c;
  }
  EXPECT_GT(widths['m'].abcB, widths['i'].abcB);
  EXPECT_FALSE(GetCharABCWidthsA(dc, 10, 5, widths));
  EXPECT_FALSE(GetCharABCWidthsA(dc, 0, 300, widths));
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
}

TEST(Caret, CharWidthsAreEachCharactersAdvance) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = CreateFontA(-13, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans");
  HGDIOBJ old = SelectObject(dc, font);
  int narrow[256] = {};
  ASSERT_TRUE(GetCharWidth32A(dc, 0, 255, narrow));
  for (char c : {'i', 'm', 'W'}) {
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32A(dc, &c, 1, &size));
    EXPECT_EQ(narrow[static_cast<unsigned char>(c)], size.cx) << c;
  }
  // The wide form reaches past the code page: the euro sign is byte 0x80 of
  // the code page and U+20AC of the wide form; a lone surrogate measures 0.
  int wide_widths[3] = {-1, -1, -1};
  ASSERT_TRUE(GetCharWidth32W(dc, 0x20AC, 0x20AC, wide_widths));
  EXPECT_EQ(wide_widths[0], narrow[0x80]);
  EXPECT_GT(wide_widths[0], 0);
  ASSERT_TRUE(GetCharWidth32W(dc, 0xD7FF, 0xD801, wide_widths));
  EXPECT_EQ(wide_widths[1], 0);
  EXPECT_EQ(wide_widths[2], 0);
  ASSERT_TRUE(GetCharWidth32W(dc, 'm', 'm', wide_widths));
  EXPECT_EQ(wide_widths[0], narrow['m']);
  // Bad ranges and missing buffers are refused.
  EXPECT_FALSE(GetCharWidth32A(dc, 10, 5, narrow));
  EXPECT_FALSE(GetCharWidth32A(dc, 0, 256, narrow));
  EXPECT_FALSE(GetCharWidth32W(dc, 0, 0x10000, narrow));
  EXPECT_FALSE(GetCharWidth32W(dc, 0, 1, nullptr));
  EXPECT_FALSE(GetCharWidth32A(nullptr, 0, 1, narrow));
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
}
