// The theme on the classic path: colours from the system and the family's
// palette, caches of 20 brushes and 20 pens by colour, fonts by number, and
// the family's hover, pushed, selection and border looks.
#include "FrameWork/Support/ui/theme.h"

#include <cstdlib>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/support_module.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// The family's colours: modern light, modern dark, classic light, classic dark.
constexpr COLORREF palette[theme::CUSTOM_COLORS][4] = {
    {0x58C4FA, 0x20FF00, 0xFFC679, 0x003986}, {0x90C3D4, 0x1CF000, 0x965500, 0x69AAFF},
    {0xFFFAC6, 0x334A3A, 0xE9D8A5, 0x16275A}, {0x81B8FC, 0x50BA50, 0xFFA72F, 0x0058D0},
    {0xF2EDEB, 0x808080, 0xFFFFFF, 0x000000}, {0xDDD4D0, 0x000000, 0xF7F6F5, 0x08090A},
    {0xB6A39A, 0x404040, 0xB6A39A, 0x404040}, {0xD9E6E6, 0xD9E6E6, 0xD9E6E6, 0xD9E6E6},
    {0xFFFFFF, 0x404040, 0xFFFFFF, 0x404040}, {0xD9E6E6, 0x202020, 0xD9E6E6, 0x202020},
    {0x000000, 0x00FFB6, 0x000000, 0x00FFB6}, {0x646F71, 0x646F71, 0x646F71, 0x646F71},
};

// Shared by the whole process and filled once by getstockbmp; theme::close leaves it alone.
HBITMAP null_bitmap = nullptr;

// The base library's start-up creates the theme and its unload releases it
// with the shared fonts.
const bool theme_hooks_installed = [] {
  // The initializer runs for its side effect of registering the hooks; the bool only gives it a
  // place to run.
  support::set_base_hook(support::base_hook::theme_create, &theme_create_for_process);
  support::set_base_hook(support::base_hook::theme_destroy, &theme_destroy_for_process);
  support::set_base_hook(support::base_hook::font_shutdown, &font_obj::shutdown);
  return true;
}();

// Without an application record the answer is false, so the classic colours and looks apply.
bool modern() { return support::app() && support::app()->theme_3x_flag != 0; }

// A rough brightness from 0 for black to 765 for white, used to tell whether the system draws
// light text on a dark face.
int channel_sum(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); }

// The pen of an outline that lines draw from corner to corner, the last
// pixel of each line left out.
void outline(HDC hdc, const RECT& r) {
  MoveToEx(hdc, r.left, r.top, nullptr);
  // The right and bottom edges of a RECT lie outside it, hence the -1. For {0, 0, 10, 5} the
  // corners are (9,0), (9,4), (0,4) and (0,0); each line starts on the pixel the one before left
  // out, so the outline closes.
  LineTo(hdc, r.right - 1, r.top);
  LineTo(hdc, r.right - 1, r.bottom - 1);
  LineTo(hdc, r.left, r.bottom - 1);
  LineTo(hdc, r.left, r.top);
}

// The brush and pen caches are keyed by colour: the slot that holds the
// colour, else a free slot marked with it for the caller to fill, else null.
HGDIOBJ* cache_slot(HGDIOBJ* objects, COLORREF* colours, COLORREF colour) {
  // All slots are searched for the colour before a free one is taken, so one colour does not end
  // up in two slots.
  for (int i = 0; i < theme::CACHE_SLOTS; ++i)
    if (objects[i] && colours[i] == colour) return &objects[i];
  for (int i = 0; i < theme::CACHE_SLOTS; ++i)
    if (!objects[i]) {
      // The slot counts as free until the caller stores an object, so a failed creation leaves it
      // usable for the next request.
      colours[i] = colour;
      return &objects[i];
    }
  return nullptr;
}

}  // namespace

// empty_caches can run this early because the header starts the handle arrays as null; here it
// only fills the colour arrays. The colours come last because they depend on light_on_dark.
theme::theme() {
  // No visual-style or window-manager library exists here: both stay off.
  themed = 0;
  dwm = 0;
  high_color = 0;
  light_on_dark = 0;
  empty_caches();
  checkbox_image = nullptr;
  set_custom_colors();
}

theme::~theme() { close(0); }

// Deletes the cached objects, so brushes and pens handed out earlier become invalid and must be
// fetched again. Single slots are not evicted; this is how the caches get room again.
void theme::empty_caches() {
  for (int i = 0; i < CACHE_SLOTS; ++i) {
    if (brush_cache[i]) DeleteObject(brush_cache[i]);
    if (pen_cache[i]) DeleteObject(pen_cache[i]);
    brush_cache[i] = nullptr;
    pen_cache[i] = nullptr;
    brush_colors[i] = 0xFFFFFFFFu;
    pen_colors[i] = 0xFFFFFFFFu;
  }
}

int theme::initialize(HWND w) {
  window = w;
  HDC dc = GetDC(w);
  // GetDeviceCaps answers -1 for NUMCOLORS on devices with more than 8 bits per pixel. As an
  // unsigned number that is far above 256, so such devices count as high colour.
  high_color = static_cast<unsigned>(GetDeviceCaps(dc, NUMCOLORS)) > 256 ? 1 : 0;
  ReleaseDC(w, dc);
  getstockbmp();
  if (channel_sum(GetSysColor(COLOR_BTNFACE)) < channel_sum(GetSysColor(COLOR_BTNTEXT))) light_on_dark = 1;
  // Repeated after the constructor's call because light_on_dark may have changed and it selects
  // the palette column.
  set_custom_colors();
  return 0;
}

// Keeps the fonts but drops brushes, pens and the check box image, which are built again on
// demand. light_on_dark must be set before the colours are chosen.
int theme::reinitialize(HWND w) {
  close(1);
  window = w;
  light_on_dark = channel_sum(GetSysColor(COLOR_BTNFACE)) < channel_sum(GetSysColor(COLOR_BTNTEXT)) ? 1 : 0;
  set_custom_colors();
  return 0;
}

// Drops fonts 8 to 16 only; getfont creates a font again when it finds no handle for its number.
int theme::settings_change() {
  for (int i = 8; i <= 16; ++i) fonts[i].cleanup();
  return 0;
}

// Only the value 1 keeps the fonts. Each handle is nulled after deletion, so a second close does
// no harm and later requests rebuild what they need.
int theme::close(int keep_fonts) {
  for (auto& data : theme_data) data = nullptr;
  empty_caches();
  if (checkbox_image) DeleteObject(checkbox_image);
  checkbox_image = nullptr;
  if (keep_fonts != 1)
    for (auto& f : fonts) f.cleanup();
  return 0;
}

int theme::set_custom_colors() {
  // Columns 0 and 1 are modern light and dark, 2 and 3 classic light and dark. Classic on a dark
  // system gives 2 + 1 = 3, so custom_colors[0] becomes 0x003986.
  int column = (modern() ? 0 : 2) + (light_on_dark == 1 ? 1 : 0);
  for (int i = 0; i < CUSTOM_COLORS; ++i) custom_colors[i] = palette[i][column];
  return 0;
}

// Index 101 maps to custom_colors[0] and 112 to custom_colors[11]; other values go to the system
// unchanged.
COLORREF theme::getsyscolor(int index) {
  if (index >= 101 && index <= 112) return custom_colors[index - 101];
  return GetSysColor(index);
}

// The brush belongs to the cache or to the system, so the caller must not delete it. Two indexes
// with the same colour share one brush.
HBRUSH theme::getsyscolorbrush(int index) {
  if (index < 101 || index > 112) return GetSysColorBrush(index);
  COLORREF color = custom_colors[index - 101];
  HGDIOBJ* slot = cache_slot(brush_cache, brush_colors, color);
  if (!slot) return GetSysColorBrush(index);
  if (!*slot) *slot = CreateSolidBrush(color);
  return *slot;
}

// While themed is 0 the first test takes 0 to 100 and the second serves only 101 to 112. The pen
// stays owned by the cache; null means an unknown index, a full cache or a failed creation.
HPEN theme::getsyscolorpen(int index) {
  COLORREF color;
  if (index >= 0 && index <= 100 && themed == 0) color = GetSysColor(index);
  else if ((index >= 0 && index <= 24) || (index >= 26 && index <= 30) || (index >= 101 && index <= 112))
    color = getsyscolor(index);
  else
    return nullptr;
  HGDIOBJ* slot = cache_slot(pen_cache, pen_colors, color);
  if (!slot) return nullptr;
  if (!*slot) *slot = CreatePen(PS_SOLID, 1, color);
  return *slot;
}

HFONT theme::getfont(int number) {
  // The numbers run from 0 to 19; others get the stock font rather than a
  // read past the font array.
  if (number < 0 || number >= FONTS) return static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
  // The font is created on first use. If that fails the stock font is returned, and the next call
  // tries again while no handle is there.
  if ((fonts[number].index() < 0 || !fonts[number].get_hfont()) && fonts[number].create_font(number) < 0)
    return static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
  return fonts[number].get_hfont();
}

// Nothing is drawn, so a caller must not take the background as painted.
int theme::drawthemewindow(HWND, HDC, int, int, RECT*, RECT*) { return ERROR_EOD; }

// Turns the BOOL of DrawFrameControl into 0 for success or a Windows error code. GetLastError is
// read only on failure.
int theme::drawthemecontrol(HDC hdc, RECT* rect, unsigned type, unsigned state) {
  return DrawFrameControl(hdc, rect, type, state) ? 0 : ERROR_WINDOWS_API | static_cast<int>(GetLastError());
}

// Part 1 fills the rectangle with white and part 3 with custom_colors[0]; the state plays no role.
int theme::drawprogresscontrol(HDC hdc, RECT* rect, int part, int) {
  if (!rect) return ERROR_PARAMETER;
  if (part == 1) {
    FillRect(hdc, rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    return 0;
  }
  if (part == 3) {
    FillRect(hdc, rect, getsyscolorbrush(101));
    return 0;
  }
  return ERROR_EOD;  // other parts need the visual-style library
}

int theme::drawcontrolbg(HDC, int, int, RECT*, RECT*) { return ERROR_CONDITION; }

int theme::blurwindow(HWND, HRGN) { return ERROR_EOD; }

void theme::gradient(HDC hdc, int left, int top, int right, int bottom, COLORREF from, COLORREF to) {
  // Vertex channels are 16 bits wide, so each 8-bit channel moves to the upper byte: 0xFA becomes
  // 0xFA00.
  TRIVERTEX v[2] = {
      {left, top, static_cast<uint16_t>(GetRValue(from) << 8), static_cast<uint16_t>(GetGValue(from) << 8),
       static_cast<uint16_t>(GetBValue(from) << 8), 0},
      {right, bottom, static_cast<uint16_t>(GetRValue(to) << 8), static_cast<uint16_t>(GetGValue(to) << 8),
       static_cast<uint16_t>(GetBValue(to) << 8), 0}};
  // Names the two vertices by index, upper left first. The vertical mode then blends from the top
  // colour to the bottom one.
  GRADIENT_RECT mesh{0, 1};
  GradientFill(hdc, v, 2, &mesh, 1, GRADIENT_FILL_RECT_V);
}

// Fades from white at the top to the colour at the bottom. Mode 1 leaves out the border, and a
// colour with any bit in its high byte stands for the default, so plain black can still be asked
// for.
int theme::draw_hotlight(HDC hdc, RECT rect, int mode, COLORREF color, COLORREF border) {
  if (is_default(color)) color = custom_colors[0];
  gradient(hdc, rect.left, rect.top, rect.right, rect.bottom, RGB(255, 255, 255), color);
  if (mode != 1) draw_rbborder(hdc, rect, border, DEFAULT_COLOR);
  return 0;
}

// The bottom colour matters only in the modern look; the classic look fills with the top colour
// alone. Index 104 is custom_colors[3], the same default the modern gradient starts from.
int theme::draw_pushed(HDC hdc, RECT rect, int mode, COLORREF top, COLORREF bottom, COLORREF border) {
  if (modern()) {
    gradient(hdc, rect.left, rect.top, rect.right, rect.bottom, is_default(top) ? custom_colors[3] : top,
             is_default(bottom) ? custom_colors[0] : bottom);
  } else if (is_default(top)) {
    FillRect(hdc, &rect, getsyscolorbrush(104));
  } else {
    // A colour chosen by the caller gets a temporary brush, so it takes none of the 20 cache slots
    // but must be deleted here.
    HBRUSH brush = CreateSolidBrush(top);
    FillRect(hdc, &rect, brush);
    DeleteObject(brush);
  }
  if (mode != 1) draw_rbborder(hdc, rect, border, DEFAULT_COLOR);
  return 0;
}

int theme::draw_rbselect(HDC hdc, RECT rect, int mode, COLORREF color, COLORREF border) {
  if (modern()) {
    if (is_default(color)) color = custom_colors[3];
    // The two gradients meet half the height above the bottom edge.
    int half = std::abs(rect.bottom - rect.top) / 2;
    // For top 0 and bottom 15, half is 7 and middle is 8: eight rows fade from white to the colour
    // and seven fade back.
    int middle = rect.bottom - half;
    gradient(hdc, rect.left, rect.top, rect.right, middle, RGB(255, 255, 255), color);
    gradient(hdc, rect.left, middle, rect.right, rect.bottom, color, RGB(255, 255, 255));
  } else if (is_default(color)) {
    FillRect(hdc, &rect, getsyscolorbrush(103));
  } else {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(hdc, &rect, brush);
    DeleteObject(brush);
  }
  if (mode != 1) draw_rbborder(hdc, rect, border, DEFAULT_COLOR);
  return 0;
}

// Default pens come from the cache or from stock and must survive; made_outer and made_inner mark
// the pens created here. The inner line appears only in the modern look.
int theme::draw_rbborder(HDC hdc, RECT rect, COLORREF outer, COLORREF inner) {
  HPEN outer_pen = is_default(outer) ? getsyscolorpen(102) : CreatePen(PS_SOLID, 1, outer);
  bool made_outer = !is_default(outer);
  HPEN inner_pen = nullptr;
  bool made_inner = false;
  if (modern()) {
    made_inner = !is_default(inner);
    inner_pen = made_inner ? CreatePen(PS_SOLID, 1, inner) : static_cast<HPEN>(GetStockObject(WHITE_PEN));
  }
  HGDIOBJ previous = GetCurrentObject(hdc, OBJ_PEN);
  // If no pen could be had, the outline is drawn with the pen already selected in the device
  // context.
  if (outer_pen) SelectObject(hdc, outer_pen);
  outline(hdc, rect);
  if (inner_pen) {
    SelectObject(hdc, inner_pen);
    RECT inside = rect;
    InflateRect(&inside, -1, -1);
    outline(hdc, inside);
  }
  // The old pen goes back first, because a pen must not be deleted while a device context still
  // has it selected.
  SelectObject(hdc, previous);
  if (made_outer) DeleteObject(outer_pen);
  if (made_inner) DeleteObject(inner_pen);
  return 0;
}

int theme::draw_bg_lightordark(HDC hdc, RECT* rect) {
  if (!rect) return ERROR_PARAMETER;
  FillRect(hdc, rect, static_cast<HBRUSH>(GetStockObject(light_on_dark == 1 ? BLACK_BRUSH : WHITE_BRUSH)));
  return 0;
}

// Builds a strip of four 15 by 15 boxes once and keeps it. The theme owns the bitmap and close
// deletes it, so callers only borrow it.
HBITMAP theme::getcheckboximage() {
  if (checkbox_image) return checkbox_image;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  checkbox_image = CreateBitmap(60, 15, 1, 32, nullptr);
  if (!checkbox_image) {
    DeleteDC(dc);
    return nullptr;
  }
  HGDIOBJ old = SelectObject(dc, checkbox_image);
  RECT all{0, 0, 60, 15};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const unsigned states[4] = {0x100, 0, 0x400, 0x408};
  for (int i = 0; i < 4; ++i) {
    // Box i starts at i * 15, so the third state is drawn from x 30 up to 45.
    RECT box{i * 15, 0, i * 15 + 15, 15};
    drawthemecontrol(dc, &box, DFC_BUTTON, states[i]);
  }
  // A bitmap can be selected into only one device context at a time, so it is taken out before it
  // is handed to callers.
  SelectObject(dc, old);
  DeleteDC(dc);
  return checkbox_image;
}

// A new memory device context holds the system's default bitmap, and selecting another one returns
// it. It is then put back so that the temporary bitmap can be deleted.
HBITMAP theme::getstockbmp() {
  if (null_bitmap) return null_bitmap;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP one = CreateCompatibleBitmap(dc, 1, 1);
  null_bitmap = static_cast<HBITMAP>(SelectObject(dc, one));
  SelectObject(dc, null_bitmap);
  DeleteObject(one);
  DeleteDC(dc);
  return null_bitmap;
}

int theme::screen_to_client(HWND w, RECT* rect) {
  if (!rect) return ERROR_PARAMETER;
  POINT a{rect->left, rect->top}, b{rect->right, rect->bottom};
  ScreenToClient(w, &a);
  ScreenToClient(w, &b);
  *rect = RECT{a.x, a.y, b.x, b.y};
  return 0;
}

int theme::client_to_screen(HWND w, RECT* rect) {
  if (!rect) return ERROR_PARAMETER;
  POINT a{rect->left, rect->top}, b{rect->right, rect->bottom};
  ClientToScreen(w, &a);
  ClientToScreen(w, &b);
  *rect = RECT{a.x, a.y, b.x, b.y};
  return 0;
}

// Null before the theme is created, after it is destroyed, and while there is no application
// record.
theme* shared_theme() { return support::app() ? static_cast<theme*>(support::app()->theme) : nullptr; }

// A second call changes nothing. The new theme has no window and high_color 0 until initialize
// runs.
int theme_create_for_process() {
  if (!support::app() || support::app()->theme) return 0;
  support::app()->theme = new theme();
  return 0;
}

// Each wfc object copies the theme pointer when it is constructed, so windows that may still use
// it must be gone by now.
int theme_destroy_for_process() {
  if (!support::app()) return 0;
  delete static_cast<theme*>(support::app()->theme);
  support::app()->theme = nullptr;
  return 0;
}
