// The measuring calls the page layout's width tables use: metrics in the
// DC's logical units, the wide ABC widths, and the Windows faces served by
// the face table's installed twins.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Platform/win/gdi.h"
#include "Platform/win/gdi_face_names.h"
#include "Platform/win/gdi_widths.h"

using namespace win;

namespace {

class GdiWidthsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    dc = GetDC(nullptr);
    ASSERT_NE(dc, nullptr);
    font = CreateFontA(-240, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Times New Roman");
  }
  void TearDown() override {
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
  }
  // 15 logical units to the pixel, y upward, as the layout measures.
  void twips_mapping() {
    SetMapMode(dc, MM_ISOTROPIC);
    SetWindowExtEx(dc, 96 * 15, -96 * 15, nullptr);
    SetViewportExtEx(dc, 96, 96, nullptr);
  }
  HDC dc = nullptr;
  HFONT font = nullptr;
};

TEST_F(GdiWidthsTest, MetricsAreInLogicalUnits) {
  twips_mapping();
  SelectObject(dc, font);
  TEXTMETRICA twips{};
  ASSERT_TRUE(GetTextMetricsA(dc, &twips));
  // The same face at the pixel size that mapping gives.
  HFONT pixels_font = CreateFontA(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Times New Roman");
  SetMapMode(dc, MM_TEXT);
  SelectObject(dc, pixels_font);
  TEXTMETRICA pixels{};
  ASSERT_TRUE(GetTextMetricsA(dc, &pixels));
  EXPECT_EQ(twips.tmHeight, pixels.tmHeight * 15);
  EXPECT_EQ(twips.tmAscent, pixels.tmAscent * 15);
  EXPECT_EQ(twips.tmDescent, pixels.tmDescent * 15);
  EXPECT_EQ(twips.tmAveCharWidth, pixels.tmAveCharWidth * 15);
  // Extents and metrics agree in that mapping too.
  twips_mapping();
  SelectObject(dc, font);
  SIZE extent{};
  ASSERT_TRUE(GetTextExtentPoint32A(dc, "Hg", 2, &extent));
  EXPECT_EQ(extent.cy, twips.tmHeight);
  DeleteObject(pixels_font);
}

TEST_F(GdiWidthsTest, WideAbcWidthsAreTheAdvances) {
  twips_mapping();
  SelectObject(dc, font);
  ABC abc[256];
  int plain[256];
  ASSERT_TRUE(GetCharABCWidthsW(dc, 0x0400, 0x04FF, abc));
  ASSERT_TRUE(GetCharWidth32W(dc, 0x0400, 0x04FF, plain));
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(abc[i].abcA, 0);
    EXPECT_EQ(abc[i].abcC, 0);
    EXPECT_EQ(static_cast<int>(abc[i].abcB), plain[i]) << i;
  }
  EXPECT_GT(abc[0x10].abcB, 0u);  // U+0410, Cyrillic A
  // Lone surrogates measure nothing; a reversed or too long range is refused.
  ASSERT_TRUE(GetCharABCWidthsW(dc, 0xD800, 0xD801, abc));
  EXPECT_EQ(abc[0].abcB, 0u);
  EXPECT_FALSE(GetCharABCWidthsW(dc, 0x20, 0x10, abc));
  EXPECT_FALSE(GetCharABCWidthsW(dc, 0xFFFF, 0x10000, abc));
}

TEST_F(GdiWidthsTest, FaceTableTwins) {
  struct {
    const char* face;
    bool served;
    const char* twin;
  } cases[] = {
      {"Arial", true, "Liberation Sans"},
      {"times new roman", true, "Liberation Serif"},
      {"Courier New", true, "Liberation Mono"},
      {"Comic Sans MS", true, "DejaVu Sans"},
      {"Lucida Console", true, "DejaVu Sans Mono"},
      {"Liberation Sans", false, ""},  // installed itself, no twin
      {"No Such Face", false, ""},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.face);
    char twin[LF_FACESIZE] = "";
    EXPECT_EQ(face_table_twin(c.face, twin, sizeof twin) != FALSE, c.served);
    EXPECT_STREQ(twin, c.twin);
  }
  EXPECT_FALSE(face_table_twin(nullptr, nullptr, 0));
  EXPECT_TRUE(face_table_twin("Arial", nullptr, 0));
}

}  // namespace
