// A stand-in for the back end "qvxd2d", built by the tests and placed under
// that name beside a test program: it records every call by its position in
// one log the tests read, and fails the positions it is told to. Built a
// second time without realize_local_font, as a back end missing an entry.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "FrameWork/Graphics/draw/d2d_back_end.h"

// extern "C" keeps the names unmangled, since set_up_d2d looks them up as plain text, and default
// visibility exports them even when the library is built with hidden symbols.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Grows by one line per call until fake_d2d_clear empties it, so the order of lines is the order
// of calls across all objects.
std::string log_text;
std::set<int> failing;
bool fail_initialize = false;
std::vector<unsigned char> last_png;

// The separate declaration carries the format attribute, which lets the compiler check the
// arguments from the second on against the format.
void note(const char* format, ...) __attribute__((format(printf, 1, 2)));
void note(const char* format, ...) {
  // vsnprintf cuts a longer entry to 511 characters; the newline is added afterwards, so even a
  // cut entry ends its line.
  char line[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  log_text += line;
  log_text += '\n';
}

// The object takes a negative result as a refusal, so -1 at position 0 or 2 sends set_up_dc back
// to GDI.
int answer(int position) { return failing.count(position) ? -1 : 0; }

// Keeps the log plain ASCII: units from 0x80 up appear as a question mark, one for each unit, so
// the length still shows.
std::string narrow(const char16_t* text, int length) {
  std::string out;
  for (int i = 0; i < length; ++i) out.push_back(text[i] < 0x80 ? static_cast<char>(text[i]) : '?');
  return out;
}

std::string rect_text(const d2d_rect_s* r) {
  if (!r) return "null";
  char text[96];
  std::snprintf(text, sizeof text, "%g,%g,%g,%g", r->left, r->top, r->right, r->bottom);
  return text;
}

// The number opening each entry is the method's position. Methods whose result gdid2d_object uses
// go through answer and can be made to fail; the other drawing methods return -1 every time, so a
// test notices if that result starts to reach the caller.
class fake_object final : public d2d_back_end {
 public:
  int set_up_dc(win::HDC, int width, int height) override {
    note("0 set_up_dc %d %d", width, height);
    return answer(0);
  }
  // gdid2d_object has no call to this position; an entry with the word never in the log means a
  // call landed on the wrong method.
  int unused_1() override { note("1 never"); return 0; }
  int set_window(HWND window) override {
    // Only the presence of a window is logged, because handle values differ from run to run.
    note("2 set_window %s", window ? "window" : "null");
    return answer(2);
  }
  int finish_paint() override {
    note("3 finish_paint");
    return answer(3);
  }
  int unused_4() override { note("4 never"); return 0; }
  int set_transform(const win::XFORM* t) override {
    if (t) note("5 set_transform %g %g %g %g %g %g", t->eM11, t->eM12, t->eM21, t->eM22, t->eDx, t->eDy);
    else note("5 set_transform null");
    return answer(5);
  }
  int set_clip_rect(const d2d_rect_s* r) override {
    note("6 set_clip_rect %s", rect_text(r).c_str());
    return answer(6);
  }
  int unused_7() override { note("7 never"); return 0; }
  // The fixed -1 also shows that set_pen goes on to set colour and style after a failed width.
  int set_pen_width(float width) override { note("8 pen_width %g", width); return -1; }
  int set_cosmetic_pen(COLORREF color, int dash) override {
    note("9 cosmetic_pen %06X %d", color, dash);
    return answer(9);
  }
  int set_geometric_pen(COLORREF color, int dash, int cap, int join) override {
    note("10 geometric_pen %06X %d %X %X", color, dash, cap, join);
    return answer(10);
  }
  int set_pen_alpha(float alpha) override { note("11 pen_alpha %g", alpha); return -1; }
  int set_font(const win::LOGFONTW* font, float size, const char16_t* face) override {
    int n = 0;
    while (face[n]) ++n;
    // A face name may fill all LF_FACESIZE units without a terminator, so this count is bounded;
    // the realised name above must end in a zero.
    int m = 0;
    while (m < win::LF_FACESIZE && font->lfFaceName[m]) ++m;
    note("12 set_font height=%d size=%g face=%s realised=%s", font->lfHeight, size,
         narrow(font->lfFaceName, m).c_str(), narrow(face, n).c_str());
    return answer(12);
  }
  int set_brush(COLORREF color) override {
    note("13 set_brush %08X", color);
    return answer(13);
  }
  int set_brush_alpha(float alpha) override { note("14 brush_alpha %g", alpha); return -1; }
  int fill_ellipse(const d2d_rect_s* r, COLORREF color) override {
    note("15 fill_ellipse %s %06X", rect_text(r).c_str(), color);
    return -1;
  }
  int fill_rect(const d2d_rect_s* r, COLORREF color) override {
    note("16 fill_rect %s %06X", rect_text(r).c_str(), color);
    return -1;
  }
  int shape_ellipse(const d2d_rect_s* r) override { note("17 shape_ellipse %s", rect_text(r).c_str()); return -1; }
  int shape_rect(float l, float t, float r, float b) override {
    note("18 shape_rect %g,%g,%g,%g", l, t, r, b);
    return -1;
  }
  int move_to(float x, float y) override { note("19 move_to %g %g", x, y); return -1; }
  int line_to(float x, float y) override { note("20 line_to %g %g", x, y); return -1; }
  int poly_bezier_to(const float* p, int count) override {
    std::string points;
    // Coordinates are cut to whole numbers, so 12.5 is logged as 12. Three points read like "21
    // poly_bezier_to 3 1,2 3,4 5,6".
    for (int i = 0; i < count; ++i) points += " " + std::to_string(int(p[2 * i])) + "," + std::to_string(int(p[2 * i + 1]));
    note("21 poly_bezier_to %d%s", count, points.c_str());
    return -1;
  }
  int path_begin() override { note("22 path_begin"); return -1; }
  int path_close_figure() override { note("23 path_close_figure"); return -1; }
  int path_widen() override { note("24 path_widen"); return -1; }
  int path_set_fill_mode(int mode) override { note("25 path_set_fill_mode %d", mode); return -1; }
  int path_fill(int mode) override { note("26 path_fill %d", mode); return -1; }
  int path_stroke() override { note("27 path_stroke"); return -1; }
  int path_stroke_and_fill(int mode) override { note("28 path_stroke_and_fill %d", mode); return -1; }
  int path_end() override { note("29 path_end"); return -1; }
  int path_abort() override { note("30 path_abort"); return -1; }
  int path_to_clip(int mode) override { note("31 path_to_clip %d", mode); return -1; }
  int text_set_background(COLORREF color) override { note("32 text_background %08X", color); return -1; }
  int text_set_color(COLORREF color) override { note("33 text_color %06X", color); return -1; }
  int text_set_align(int align) override { note("34 text_align %d", align); return -1; }
  int set_rotated_baseline(int angle) override {
    note("35 rotated_baseline %d", angle);
    return answer(35);
  }
  int text_draw(float x, float y, const char16_t* text, int length, const d2d_rect_s* r, int options,
                const float* advances) override {
    std::string spacing = "null";
    // Null advances log as "null" and an array for an empty text as nothing, so the two can be
    // told apart. Each pair is followed by a space.
    if (advances) {
      spacing.clear();
      for (int i = 0; i < length; ++i) spacing += std::to_string(int(advances[2 * i])) + "," + std::to_string(int(advances[2 * i + 1])) + " ";
    }
    note("36 text_draw %g %g length=%d rect=%s options=%d advances=%s text=%s", x, y, length, rect_text(r).c_str(),
         options, spacing.c_str(), narrow(text, length).c_str());
    return -1;
  }
  int unused_37() override { note("37 never"); return 0; }
  int draw_dibits(const BYTE* bmp, int size, int x, int y, int w, int h, int sx, int sy, int sw, int sh) override {
    // The first two bytes are logged as characters to show that the picture arrives with its file
    // header in front.
    note("38 draw_dibits %c%c size=%d %d,%d %dx%d from %d,%d %dx%d", bmp[0], bmp[1], size, x, y, w, h, sx, sy, sw, sh);
    return -1;
  }
  int draw_dibits_masked(const BYTE* bmp, int size, int x, int y, int w, int h, const BYTE* png,
                         int png_size) override {
    // Copied because the caller's PNG buffer is a local of draw_through_png and is gone by the
    // time a test asks for it.
    last_png.assign(png, png + png_size);
    note("39 draw_dibits_masked %c%c size=%d %d,%d %dx%d png=%d", bmp[0], bmp[1], size, x, y, w, h, png_size);
    return -1;
  }
  int draw_stencil_mask(const BYTE* png, int png_size, int x, int y, int w, int h, COLORREF color) override {
    last_png.assign(png, png + png_size);
    note("40 draw_stencil_mask png=%d %d,%d %dx%d %06X", png_size, x, y, w, h, color);
    return -1;
  }
};

}  // namespace

// ---- the entry points ----------------------------------------------------

FAKE_EXPORT d2d_back_end* create_d2d_object(gdid2d_object*, win::HDC, int width, int height) {
  note("create %d %d", width, height);
  // Tested after the entry is logged, so a refused creation still shows. -1 cannot clash with a
  // method, whose positions start at 0.
  if (failing.count(-1)) return nullptr;
  return new fake_object;
}
FAKE_EXPORT void free_d2d_object(d2d_back_end* object) {
  note("free");
  // Deleted as the class create_d2d_object made, and inside the library that allocated it.
  delete static_cast<fake_object*>(object);
}
FAKE_EXPORT int initialize_direct2d() {
  note("initialize");
  // A failure makes set_up_d2d call cleanup_direct2d and unload, while still returning 0.
  return fail_initialize ? -1 : 0;
}
FAKE_EXPORT void cleanup_direct2d() { note("cleanup"); }
FAKE_EXPORT void add_local_font(const void* data, int size, HWND owner) {
  // At most four bytes of the font are logged, enough to recognise the block; a shorter block
  // would have to contain a zero byte.
  note("add_local_font %d %s %.4s", size, owner ? "owner" : "null", static_cast<const char*>(data));
}
#ifndef FAKE_D2D_PARTIAL
// Without this entry the sixth lookup in set_up_d2d fails: the library is unloaded and an error
// returned before initialize_direct2d is called.
FAKE_EXPORT void realize_local_font(HWND owner) { note("realize_local_font %p", static_cast<void*>(owner)); }
#endif
FAKE_EXPORT void free_local_font(HWND owner) { note("free_local_font %p", static_cast<void*>(owner)); }

// ---- the tests' controls -------------------------------------------------

FAKE_EXPORT const char* fake_d2d_log() { return log_text.c_str(); }
// Also drops the failures asked for, so a test clears first and sets its failures afterwards.
// Pointers obtained earlier from the log or the PNG must not be used after this.
FAKE_EXPORT void fake_d2d_clear() {
  log_text.clear();
  failing.clear();
  fail_initialize = false;
  last_png.clear();
}
// Position -1 makes create_d2d_object answer null.
FAKE_EXPORT void fake_d2d_fail(int position) { failing.insert(position); }
// Has to be set before set_up_d2d runs, which initializes the back end once per load.
FAKE_EXPORT void fake_d2d_fail_initialize() { fail_initialize = true; }
FAKE_EXPORT const unsigned char* fake_d2d_last_png(int* size) {
  *size = static_cast<int>(last_png.size());
  // Points into last_png, so it holds only until the next masked or stencil picture or a clear.
  // With no picture drawn the size is 0 and the pointer must not be read.
  return last_png.data();
}
