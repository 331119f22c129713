// The colour mixer page: its three private windows (hue strip, saturation
// and brightness square, preview) with their press loops, the fields that
// follow each other, and the dropper, which reads the program's own
// windows only.
#include "FrameWork/Dialog/controls/color_mixer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FrameWork/Dialog/controls/bitmap_button.h"
#include "FrameWork/Dialog/controls/control_common.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Dialog/grid/dialog_templates.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/color_palette.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/win/controls.h"
#include "Platform/win/images.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Keeps one colour as hue, saturation and value in `current` and makes the pictures and the number
// fields show it. A typed field, a drag in the strip or square, a click in the preview or the
// dropper changes `current`; then the child windows are redrawn and `setcontrols` writes the
// fields that did not start the change. Those writes raise change notifications of their own,
// which `action` ignores while `updating` is set. `load` must have filled the pixel buffers and
// created the windows before any of this shows, and `color` receives the result in `ok`.
constexpr const char* HUE_CLASS = "qvx_hc_class";
constexpr const char* SQUARE_CLASS = "qvx_sbc_class";
constexpr const char* PREVIEW_CLASS = "qvx_prevc_class";
// A row of the strip is 20 * 3 = 60 bytes, already a multiple of four as bitmap rows must be.
constexpr int STRIP_WIDTH = 20, STRIP_HEIGHT = 256, STRIP_ROW = STRIP_WIDTH * 3;
// 255 pixels take 765 bytes, which the four-byte rule for bitmap rows rounds up to 768.
constexpr int SQUARE_SIZE = 255, SQUARE_ROW = 768;

// Gives null before WM_CREATE has stored the pointer and after WM_NCDESTROY has cleared it, so
// callers must test the result.
color_mixer* mixer_of(HWND window) { return reinterpret_cast<color_mixer*>(GetWindowLongPtrA(window, GWLP_USERDATA)); }

// The paint and press handlers are template arguments, so each window class gets a procedure of
// its own without a lookup at run time. The mixer travels from CreateWindowExA's last argument
// through WM_CREATE into the window's user data, and the later messages find it there.
template <int (color_mixer::*Paint)(cm_message_s*), int (color_mixer::*Press)(cm_message_s*)>
LRESULT control_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lparam);
      if (!create || !create->lpCreateParams) {
        mb::internal("cmc_create", 1, 0);
        // Answering WM_CREATE with -1 makes CreateWindowExA destroy the window and return null.
        return -1;
      }
      SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
      return 0;
    }
    // Cleared so that a message arriving after this falls through to DefWindowProcA and does not
    // reach a mixer that may be gone.
    case WM_NCDESTROY: SetWindowLongPtrA(window, GWLP_USERDATA, 0); return 0;
    // Claims the background as erased: `buffered` covers the whole client area anyway, and a
    // separate erase would flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_LBUTTONDOWN: {
      color_mixer* mixer = mixer_of(window);
      // Without a mixer the message goes to DefWindowProcA, which validates the window on WM_PAINT
      // so that it is not sent again and again.
      if (!mixer) break;
      cm_message_s m{window, message, wparam, lparam};
      return message == WM_PAINT ? (mixer->*Paint)(&m) : (mixer->*Press)(&m);
    }
    default: break;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

// Describes a 24-bit uncompressed picture. The positive height makes it bottom-up: row 0 in memory
// is the lowest row on screen, which `fill_strip` and `fill_square` count on.
BITMAPINFO header(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

// A COLORREF holds red in its low byte while a 24-bit bitmap stores blue first, so the order is
// turned round: pure red, 0x0000FF, becomes the bytes 00 00 FF.
void put_pixel(uint8_t* at, COLORREF c) {
  at[0] = static_cast<uint8_t>((c >> 16) & 0xFF);
  at[1] = static_cast<uint8_t>((c >> 8) & 0xFF);
  at[2] = static_cast<uint8_t>(c & 0xFF);
}

COLORREF frame_color() {
  theme* look = shared_theme();
  return look && look->islightondark() ? 0xFFFFFF : 0x000000;
}

// Paints through a buffer the size of the window's client area.
template <typename Draw>
int buffered(HWND window, Draw draw) {
  PAINTSTRUCT ps{};
  // BeginPaint and EndPaint stay paired even when the buffer could not be made; otherwise the area
  // would remain invalid and WM_PAINT would keep coming.
  HDC dc = BeginPaint(window, &ps);
  RECT client{};
  GetClientRect(window, &client);
  control_common::paint_buffer buffer(dc, client.right, client.bottom);
  if (buffer.ok()) {
    draw(buffer.dc, client.right, client.bottom);
    buffer.copy_to(dc);
  }
  EndPaint(window, &ps);
  return buffer.ok() ? 0 : ERROR_WINDOWS_API | static_cast<int>(GetLastError());
}

}  // namespace

color_mixer::color_mixer() {
  std::snprintf(template_name, sizeof template_name, "ACT02Dlg");
  module = dialog_templates::module();
  // Has to happen before `load`, which creates windows of these classes.
  register_classes();
}

color_mixer::~color_mixer() = default;

// Registered once for the process and kept: two mixers may be open at once.
int color_mixer::register_classes() {
  // The initializer of a local static runs once, even with several threads calling; later calls
  // get the stored result. A class that fails does not stop the remaining ones, and the last
  // failure is the one returned.
  static int result = [] {
    struct row {
      const char* name;
      WNDPROC proc;
    } rows[3] = {
        {HUE_CLASS, control_proc<&color_mixer::hc_paint, &color_mixer::hc_lbuttondown>},
        {SQUARE_CLASS, control_proc<&color_mixer::sbc_paint, &color_mixer::sbc_lbuttondown>},
        {PREVIEW_CLASS, control_proc<&color_mixer::pc_paint, &color_mixer::pc_lbuttondown>},
    };
    int failed = 0;
    for (int i = 0; i < 3; ++i) {
      WNDCLASSEXA wc{};
      wc.cbSize = sizeof wc;
      // Makes the classes visible to other modules of the process. `load` creates the windows with
      // the application's instance, which need not be the one registered here.
      wc.style = CS_GLOBALCLASS;
      wc.lpfnWndProc = rows[i].proc;
      wc.hInstance = dialog_module::instance();
      wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_ARROW));
      wc.lpszClassName = rows[i].name;
      // A class that already exists counts as success.
      if (!RegisterClassExA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        mb::internal("color_mixer::color_mixer", i + 1, static_cast<int>(GetLastError()));
        failed = ERROR_WINDOWS_API | static_cast<int>(GetLastError());
      }
    }
    return failed;
  }();
  return result;
}

// Runs the page modally with `start` as its colour. A null template name or instance leaves the
// constructor's default in place.
int color_mixer::dialog(HINSTANCE instance, const char* template_name, unsigned long start) {
  auto* page = new color_mixer();
  if (template_name) std::snprintf(page->template_name, sizeof page->template_name, "%s", template_name);
  if (instance) page->module = instance;
  page->color = static_cast<uint32_t>(start);
  // Makes `load` fill the fields from `color`, and keeps `previous` at that starting colour for as
  // long as the page is open.
  page->keep_original = 1;
  ::dialog d;
  d.mode = ::dialog::MODAL;
  d.pages[0] = page;
  const int result = d.open();
  if (result < 0) return result;
  // With the top byte masked off the colour lies between 0 and 0xFFFFFF, so it can never be taken
  // for one of the negative error results.
  return static_cast<int>(page->color & 0xFFFFFF);
}

color_mixer* color_mixer::make() { return new color_mixer(); }

// The counterpart of `make`, separate from the page's own `destroy()` without arguments. The cast
// adjusts nothing, so the pointer must be exactly the `color_mixer*` that `make` returned.
void color_mixer::destroy(void* mixer) { delete static_cast<color_mixer*>(mixer); }

// Red lies at the top of the strip on screen because the bitmap is bottom-up. Hue 85, about 120
// degrees, goes to row 170 and so appears 85 pixels below the top.
void color_mixer::fill_strip() {
  // Bitmap row 255 - j (from the bottom) takes hue j; the bottom row is red too.
  for (int j = 0; j <= 255; ++j) {
    const int row = j == 255 ? 0 : 255 - j;
    const COLORREF c = hsv_to_rgb(j == 255 ? 0.0f : static_cast<float>(j), 255, 255);
    for (int x = 0; x < STRIP_WIDTH; ++x) put_pixel(&strip_pixels[static_cast<size_t>(row * STRIP_ROW + x * 3)], c);
  }
}

// Saturation grows with the row, hence upwards on screen, and value grows to the right. Only the
// hue comes from `current`, so the picture is out of date as soon as that changes.
void color_mixer::fill_square() {
  for (int y = 0; y < SQUARE_SIZE; ++y)
    for (int x = 0; x < SQUARE_SIZE; ++x)
      put_pixel(&square_pixels[static_cast<size_t>(y * SQUARE_ROW + x * 3)],
                hsv_to_rgb(current.hue, static_cast<float>(y), static_cast<float>(x)));
}

int color_mixer::load() {
  // Sized before the windows exist, since the paint handlers skip a picture whose buffer is empty.
  strip_pixels.assign(STRIP_ROW * STRIP_HEIGHT, 0);
  square_pixels.assign(SQUARE_ROW * SQUARE_SIZE, 0);
  fill_strip();
  // Creates a control over the placeholder with the given id, turning its screen rectangle into
  // page coordinates. A `w` or `h` of 0 keeps the placeholder's own size. Passing `this` at the
  // end is what connects the window to the mixer.
  auto place = [&](int id, const char* class_name, int w, int h) -> HWND {
    HWND holder = GetDlgItem(hw_page, id);
    RECT r{};
    if (holder) {
      GetWindowRect(holder, &r);
      POINT corner{r.left, r.top};
      ScreenToClient(hw_page, &corner);
      r = RECT{corner.x, corner.y, corner.x + (w ? w : r.right - r.left), corner.y + (h ? h : r.bottom - r.top)};
    }
    HWND made = CreateWindowExA(0, class_name, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, r.left,
                                r.top, r.right - r.left, r.bottom - r.top, hw_page, nullptr,
                                support::app() ? support::app()->hAppInst : nullptr, this);
    return made;
  };
  // 34 by 270 is the 20 by 256 strip with a margin of 7 on each side, where the arrows are drawn.
  hue_window = place(ID_STRIP, HUE_CLASS, 34, 270);
  // The picture of 255 by 255 and a border one pixel wide all round.
  square_window = place(ID_SQUARE, SQUARE_CLASS, 257, 257);
  preview_window = place(ID_PREVIEW, PREVIEW_CLASS, 0, 0);
  if (keep_original) {
    // Red and green quietly, blue with its change notification, which
    // derives hue, saturation and value.
    updating = 1;
    tc_set(ID_RED, static_cast<int>(color & 0xFF));
    tc_set(ID_GREEN, static_cast<int>((color >> 8) & 0xFF));
    updating = 0;
    // Blue goes last and unguarded, so that the `rgb_update` it sets off reads three fields that
    // are already right.
    tc_set(ID_BLUE, static_cast<int>((color >> 16) & 0xFF));
    updating = 1;
    tc_set(ID_NAME, name);
    updating = 0;
    // Derived here too, for an edit that sent no notification before the
    // page was shown; equal components keep the hue, as the field does.
    rgb_to_hsv(color & 0xFFFFFF, &current);
    // Both halves of the preview start out with the same colour.
    previous = current;
  }
  // The template hides the name; a caller that lets it be edited shows it.
  if (name_enabled) {
    ctrl_show(ID_NAME);
    ctrl_enable(ID_NAME);
  } else {
    ctrl_disable(ID_NAME);
  }
  // The page owns this bitmap and `destroy` deletes it. The cursor loaded below is a shared
  // resource and is not freed.
  dropper_bitmap = static_cast<HBITMAP>(LoadImageA(dialog_templates::module(), "IMAGE_EYEDROPPER", IMAGE_BITMAP, 0, 0, 0));
  if (dropper_bitmap) SendDlgItemMessageA(hw_page, ID_DROPPER, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(dropper_bitmap));
  dropper_cursor = LoadCursorA(dialog_templates::module(), "EYEDROP_CUR");
  if (dropper_cursor) SendDlgItemMessageA(hw_page, ID_DROPPER, DB_SET_DRAG_CURSOR, 0, reinterpret_cast<LPARAM>(dropper_cursor));
  setcontrols(7);
  return 1;
}

int color_mixer::destroy() {
  for (HWND* w : {&hue_window, &square_window, &preview_window}) {
    // The windows are children of the page and may already have gone with it, hence the IsWindow
    // test.
    if (*w && IsWindow(*w)) DestroyWindow(*w);
    *w = nullptr;
  }
  strip_pixels.clear();
  square_pixels.clear();
  if (dropper_bitmap) DeleteObject(dropper_bitmap);
  dropper_bitmap = nullptr;
  return 0;
}

// Takes the colour from the red, green and blue fields, clamped once more, and not from `current`.
// Red 255, green 128, blue 0 gives 0x0080FF. The top byte ends up 0, so the result is always a
// plain colour.
int color_mixer::ok() {
  tc_get(ID_NAME, name, sizeof name);
  int red = 0, green = 0, blue = 0;
  read_clamped(ID_RED, 255, &red);
  read_clamped(ID_GREEN, 255, &green);
  read_clamped(ID_BLUE, 255, &blue);
  color = static_cast<uint32_t>(red | green << 8 | blue << 16);
  return 0;
}

int color_mixer::validate() { return 0; }

// Handles a notification from control `c_id` with code `c_ac`. A change in a field recomputes the
// colour from that field's group and refreshes the other groups.
int color_mixer::action() {
  if (c_id == ID_DROPPER) {
    if (c_ac == BN_CLICKED) color_dropper();
    return 0;
  }
  // Writes made by the mixer itself arrive here as changes too; without the `updating` test one
  // edit would keep triggering others.
  if (c_ac != EN_CHANGE || updating) return 0;
  updating = 1;
  switch (c_id) {
    case ID_RED:
    case ID_GREEN:
    case ID_BLUE: rgb_update(); break;
    case ID_HEX: hex_update(); break;
    case ID_HUE:
    case ID_SATURATION:
    case ID_VALUE: hsv_update(); break;
    default: break;
  }
  updating = 0;
  return 0;
}

// A field's number; below 0 or above the maximum it is rewritten with the
// bound and its text selected.
int color_mixer::read_clamped(int id, int maximum, int* value) {
  char text[32] = {};
  tc_get(id, text, sizeof text);
  // An empty or non-numeric text reads as 0, which is in range, so the field is left as it stands.
  // With a maximum of 255, a typed 300 becomes 255 and -5 becomes 0.
  long n = std::strtol(text, nullptr, 10);
  long bound = std::clamp(n, 0L, static_cast<long>(maximum));
  if (bound != n) {
    // Saved and restored because the callers differ: `action` comes here with the guard already
    // set, `ok` with it normally clear.
    int was = updating;
    updating = 1;
    tc_set(id, static_cast<int>(bound));
    tc_select_text(id, 0, -1);
    updating = was;
  }
  *value = static_cast<int>(bound);
  return 0;
}

// Redraws the square and the preview at once instead of waiting for the queue to run empty; the
// strip joins in when `all` is set. Windows not yet created, or already destroyed, are null and
// skipped.
void color_mixer::repaint_controls(bool all) {
  for (HWND w : {square_window, preview_window, all ? hue_window : nullptr}) {
    if (!w) continue;
    InvalidateRect(w, nullptr, FALSE);
    UpdateWindow(w);
  }
}

int color_mixer::hsv_update() {
  // Unless the starting colour is being kept, the lower half of the preview shows the colour
  // before the latest change.
  if (!keep_original) previous = current;
  int hue = 0, saturation = 0, value = 0;
  read_clamped(ID_HUE, 360, &hue);
  read_clamped(ID_SATURATION, 100, &saturation);
  read_clamped(ID_VALUE, 100, &value);
  // The field holds degrees and `current` the 0 to 255 scale: 180 degrees become 127.5. Saturation
  // and value come in percent, so 50 becomes 127.5 as well.
  current.hue = static_cast<float>(hue) * to_scale();
  current.saturation = static_cast<float>(saturation) / 100.0f * 255.0f;
  current.value = static_cast<float>(value) / 100.0f * 255.0f;
  repaint_controls(true);
  // 6 is 2 + 4, the red, green and blue fields and the hex code. The group being typed in is left
  // out, so its text and caret are not disturbed.
  return setcontrols(6);
}

int color_mixer::rgb_update() {
  if (!keep_original) previous = current;
  int red = 0, green = 0, blue = 0;
  read_clamped(ID_RED, 255, &red);
  read_clamped(ID_GREEN, 255, &green);
  read_clamped(ID_BLUE, 255, &blue);
  rgb_to_hsv(static_cast<COLORREF>(red | green << 8 | blue << 16), &current);
  repaint_controls(true);
  // 5 is 1 + 4: hue, saturation and value, and the hex code.
  return setcontrols(5);
}

int color_mixer::hex_update() {
  char text[257] = {};
  tc_get(ID_HEX, text, sizeof text);
  unsigned long read = 0;
  // While the code is incomplete or unreadable nothing changes, so the user can go on typing.
  if (color_palette::hex_to_rgb(text, &read) < 0) return 0;
  if (!keep_original) previous = current;
  rgb_to_hsv(static_cast<COLORREF>(read & 0xFFFFFF), &current);
  repaint_controls(true);
  // Red, green and blue are the hex code's own, not the ones hue, saturation
  // and value give back (their truncation would change the colour typed).
  setcontrols(1);
  // `setcontrols` has just cleared the guard. Without setting it again, the writes below would run
  // `rgb_update`, which rewrites the hex field the user is typing in.
  updating = 1;
  tc_set(ID_RED, static_cast<int>(read & 0xFF));
  tc_set(ID_GREEN, static_cast<int>((read >> 8) & 0xFF));
  tc_set(ID_BLUE, static_cast<int>((read >> 16) & 0xFF));
  updating = 0;
  return 0;
}

// Writes the field groups chosen by `flags` from `current`: 1 for hue, saturation and value, 2 for
// red, green and blue, 4 for the hex code. It leaves `updating` at 0 whatever it was before, so a
// caller that has more to write must set it again.
int color_mixer::setcontrols(int flags) {
  const COLORREF rgb = hsv_to_rgb(current.hue, current.saturation, current.value);
  updating = 1;
  if (flags & 2) {
    tc_set(ID_RED, static_cast<int>(rgb & 0xFF));
    tc_set(ID_GREEN, static_cast<int>((rgb >> 8) & 0xFF));
    tc_set(ID_BLUE, static_cast<int>((rgb >> 16) & 0xFF));
  }
  if (flags & 1) {
    tc_set(ID_HUE, static_cast<int>(current.hue * to_degrees()));
    tc_set(ID_SATURATION, static_cast<int>(current.saturation / 255.0f * 100.0f));
    tc_set(ID_VALUE, static_cast<int>(current.value / 255.0f * 100.0f));
  }
  if (flags & 4) {
    char hex[16];
    // Red is printed first although it is the low byte: 0x0080FF becomes #FF8000.
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X", rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
    tc_set(ID_HEX, hex);
  }
  updating = 0;
  if (hw_page) UpdateWindow(hw_page);
  return 0;
}

// ---------------------------------------------------------------------------
// The three controls.

int color_mixer::hc_paint(cm_message_s* m) {
  return buffered(m->window, [&](HDC dc, int w, int h) {
    control_common::fill(dc, 0, 0, w, h, GetSysColor(COLOR_BTNFACE));
    if (!strip_pixels.empty()) {
      BITMAPINFO info = header(STRIP_WIDTH, STRIP_HEIGHT);
      StretchDIBits(dc, 7, 7, STRIP_WIDTH, STRIP_HEIGHT, 0, 0, STRIP_WIDTH, STRIP_HEIGHT, strip_pixels.data(), &info,
                    DIB_RGB_COLORS, SRCCOPY);
    }
    const COLORREF edge = frame_color();
    control_common::outline(dc, 6, 6, 7 + STRIP_WIDTH, 7 + STRIP_HEIGHT, edge);
    const int hue = static_cast<int>(current.hue);
    HBRUSH brush = CreateSolidBrush(edge);
    HPEN pen = CreatePen(PS_SOLID, 1, edge);
    HGDIOBJ old_brush = SelectObject(dc, brush), old_pen = SelectObject(dc, pen);
    // The tips point at the strip row of the current hue, which starts at y 7. For hue 85 the left
    // arrow has its tip at (6, 92) and its base from y 87 to 97.
    POINT left[3] = {{6, hue + 7}, {1, hue + 2}, {1, hue + 12}};
    POINT right[3] = {{w - 7, hue + 7}, {w - 2, hue + 2}, {w - 2, hue + 12}};
    Polygon(dc, left, 3);
    Polygon(dc, right, 3);
    // A pen or brush cannot be deleted properly while it is selected into a DC, so the old ones go
    // back first.
    SelectObject(dc, old_brush), SelectObject(dc, old_pen);
    DeleteObject(brush), DeleteObject(pen);
  });
}

int color_mixer::sbc_paint(cm_message_s* m) {
  // Filled again on each paint because the hue may have changed since the last one.
  if (!square_pixels.empty()) fill_square();
  return buffered(m->window, [&](HDC dc, int w, int h) {
    control_common::fill(dc, 0, 0, w, h, GetSysColor(COLOR_BTNFACE));
    if (!square_pixels.empty()) {
      BITMAPINFO info = header(SQUARE_SIZE, SQUARE_SIZE);
      StretchDIBits(dc, 1, 1, SQUARE_SIZE, SQUARE_SIZE, 0, 0, SQUARE_SIZE, SQUARE_SIZE, square_pixels.data(), &info,
                    DIB_RGB_COLORS, SRCCOPY);
    }
    // Saturation runs upwards, so it is subtracted: 254 falls on y 1, the top row of the picture,
    // and 0 on y 255, its last row.
    const int x = 1 + static_cast<int>(current.value), y = 1 + 254 - static_cast<int>(current.saturation);
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    // The hollow brush leaves the colour under the ring visible. It is a stock object and is not
    // deleted.
    HGDIOBJ old_pen = SelectObject(dc, pen), old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Ellipse(dc, x - 5, y - 5, x + 6, y + 6);
    SelectObject(dc, old_pen), SelectObject(dc, old_brush);
    DeleteObject(pen);
    control_common::outline(dc, 0, 0, w - 1, h - 1, frame_color());
  });
}

int color_mixer::pc_paint(cm_message_s* m) {
  return buffered(m->window, [&](HDC dc, int w, int h) {
    // With an odd height the lower half is one row taller; `pc_lbuttondown` splits the window at
    // the same place.
    const int half = h / 2;
    control_common::fill(dc, 0, 0, w, half, hsv_to_rgb(current.hue, current.saturation, current.value));
    control_common::fill(dc, 0, half, w, h, hsv_to_rgb(previous.hue, previous.saturation, previous.value));
    control_common::outline(dc, 0, 0, w - 1, half - 1, frame_color());
    control_common::outline(dc, 0, half, w - 1, h - 1, frame_color());
  });
}

// The press loop of the strip and the square: each move applies the
// pointer's place, and so does the release (the press point when the mouse
// did not move).
int color_mixer::press_loop(HWND window, int (color_mixer::*apply)(int x, int y), bool all) {
  // With the capture the moves keep coming when the pointer leaves the window, and the apply
  // methods clamp such positions.
  SetCapture(window);
  MSG m{};
  for (;;) {
    BOOL got = GetMessageA(&m, nullptr, 0, 0);
    if (got <= 0) {
      // GetMessageA has consumed the WM_QUIT, so it is posted again for the outer loops to end on.
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    if (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP) {
      POINT at{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
      // A message may belong to another window; its position is converted to the coordinates the
      // apply methods expect.
      if (m.hwnd != window) MapWindowPoints(m.hwnd, window, &at, 1);
      (this->*apply)(at.x, at.y);
      repaint_controls(all);
      setcontrols(7);
      if (m.message == WM_LBUTTONUP) break;
      continue;
    }
    if (m.message == WM_CLOSE) break;
    TranslateMessage(&m);
    DispatchMessageA(&m);
    // A dispatched message may have destroyed the window and the page with it, so nothing of this
    // object is touched any more.
    if (!IsWindow(window)) return 0;
  }
  ReleaseCapture();
  return 0;
}

int color_mixer::apply_hue(int, int y) {
  // Undoes the strip's offset of 7: y 92 gives hue 85, anything above the strip gives 0 and
  // anything below it 255.
  current.hue = static_cast<float>(std::clamp(std::max(y, 7) - 7, 0, 255));
  return 0;
}

int color_mixer::apply_square(int x, int y) {
  x = std::max(x, 1), y = std::max(y, 1);
  // Undoes the one-pixel border: x 1 gives value 0, and x 256 or beyond gives 255.
  current.value = static_cast<float>(std::clamp(x - 1, 0, 255));
  current.saturation = static_cast<float>(std::clamp(257 - y, 0, 255));
  return 0;
}

int color_mixer::hc_lbuttondown(cm_message_s* m) {
  // Taken once before the drag, so `previous` holds the colour from before the press and not that
  // of the last move.
  if (!keep_original) previous = current;
  return press_loop(m->window, &color_mixer::apply_hue, true);
}

int color_mixer::sbc_lbuttondown(cm_message_s* m) {
  if (!keep_original) previous = current;
  // The strip is not redrawn, because a drag in the square leaves the hue alone.
  return press_loop(m->window, &color_mixer::apply_square, false);
}

// A click on the lower half brings the previous colour back; one on the upper half does nothing.
// Normally the two colours change places, so a second click undoes the first. With `keep_original`
// the previous colour stays and can be fetched again at any time.
int color_mixer::pc_lbuttondown(cm_message_s* m) {
  RECT client{};
  GetClientRect(m->window, &client);
  if (GET_Y_LPARAM(m->lparam) < client.bottom / 2) return 0;
  const cm_hsv_s left = current;
  current = previous;
  if (!keep_original) previous = left;
  repaint_controls(true);
  return setcontrols(7);
}

// Puts the pixel under the dropper's release point into the fields. If no pixel can be read, the
// fields keep their values.
int color_mixer::color_dropper() {
  POINT at{};
  SendDlgItemMessageA(hw_page, ID_DROPPER, DB_GET_RELEASE_POINT, 0, reinterpret_cast<LPARAM>(&at));
  COLORREF picked = 0;
  if (!color_mixer_read_screen_pixel(at, &picked)) return 0;
  const int was = updating;
  updating = 1;
  tc_set(ID_RED, static_cast<int>(picked & 0xFF));
  tc_set(ID_GREEN, static_cast<int>((picked >> 8) & 0xFF));
  // Lifted for blue alone: its notification then derives the colour when red and green are already
  // in place.
  updating = 0;
  tc_set(ID_BLUE, static_cast<int>((picked >> 16) & 0xFF));
  updating = was;
  return 0;
}

bool color_mixer_read_screen_pixel(POINT at, COLORREF* color) {
  HWND under = WindowFromPoint(at);
  if (!under) return false;
  POINT local = at;
  ScreenToClient(under, &local);
  RECT client{};
  GetClientRect(under, &client);
  // The DC obtained below covers the client area only, so points on a title bar or frame are
  // turned away.
  if (!PtInRect(&client, local)) return false;
  HDC dc = GetDC(under);
  if (!dc) return false;
  COLORREF c = GetPixel(dc, local.x, local.y);
  // Released before the colour is tested, so that both ways out give the DC back.
  ReleaseDC(under, dc);
  if (c == CLR_INVALID) return false;
  *color = c & 0xFFFFFF;
  return true;
}
