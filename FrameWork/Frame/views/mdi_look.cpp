// Theme look-ups with a system fallback; theme indexes of 100 and above have
// no system twin, so they fall back to the button face and its shadow, and
// the two text colours (111 for the chosen tab, 112 for the others) to the
// button text, so that a tab's name shows on its face.
#include "FrameWork/Frame/views/mdi_look.h"

#include "FrameWork/Support/ui/theme.h"

using namespace win;

namespace {

int system_index(int index) {
  if (index < 100) return index;
  if (index == 111 || index == 112) return COLOR_BTNTEXT;
  return index == 103 || index == 16 ? COLOR_BTNSHADOW : COLOR_BTNFACE;
}

}  // namespace

COLORREF mdi_look::colour(int index) {
  theme* look = shared_theme();
  return look ? look->getsyscolor(index) : GetSysColor(system_index(index));
}

HBRUSH mdi_look::brush(int index) {
  theme* look = shared_theme();
  return look ? look->getsyscolorbrush(index) : GetSysColorBrush(system_index(index));
}

HPEN mdi_look::pen(int index) {
  theme* look = shared_theme();
  if (look) return look->getsyscolorpen(index);
  static HPEN fallback[2] = {CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW)),
                             CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT))};
  return fallback[index == COLOR_BTNTEXT ? 1 : 0];
}

HFONT mdi_look::font(int number) {
  theme* look = shared_theme();
  return look ? look->getfont(number) : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}
