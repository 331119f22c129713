// ImageSnapshot: the image library's windows and drawings saved as PNG
// files for a person to look at: the box the image cache draws for a file
// that cannot be shown, a bar chart with its grids and labels, and a dialog
// whose preview control and text controls describe a picture file; with
// --pages, the JPEG, PNG and GIF export option pages as they open.
// Usage: ImageSnapshot unavailable.png chart.png preview.png [picture file]
//        ImageSnapshot --pages jpeg.png png.png gif.png
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "FrameWork/Graphics/cache/image_cache.h"
#include "FrameWork/Graphics/chart/graph.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Graphics/image/image.h"
#include "FrameWork/Graphics/options/export_options.h"
#include "FrameWork/Graphics/preview/image_preview.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/win/controls.h"
#include "Platform/win/gdi.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// A memory picture of the given size, white, handed to `draw` and saved.
template <typename Draw>
bool save_drawing(const char* out, int width, int height, Draw draw) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(width, height, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all{0, 0, width, height};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  draw(dc);
  SelectObject(dc, old);
  bool saved = save_bitmap_png(bitmap, out);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return saved;
}

bool unavailable_box(const char* out) {
  image_cache cache;
  int index = -1;
  cache.add_file("/pictures/missing/logo.png", &index);
  return save_drawing(out, 320, 120, [&](HDC dc) {
    RECT box{10, 10, 310, 110};
    cache.draw_image(index, dc, box, nullptr, 0);
  });
}

bool bar_chart(const char* out) {
  bchart chart;
  chart.options |= GRAPH_Y_GRID | GRAPH_POINT_LABELS | GRAPH_VALUE_LABELS | GRAPH_GRADIENT_V;
  chart.back_color2 = RGB(220, 230, 245);
  const struct {
    float value;
    const char* label;
  } quarters[] = {{42, "Q1"}, {67, "Q2"}, {-15, "Q3"}, {87, "Q4"}};
  float x = 1;
  for (const auto& q : quarters) {
    char value[16];
    std::snprintf(value, sizeof value, "%g", q.value);
    chart.add_point(x++, q.value, q.label, value, RGB(30, 60, 160), RGB(120, 170, 250));
  }
  return save_drawing(out, chart.width, chart.height, [&](HDC dc) { chart.drawto(dc, RECT{0, 0, 540, 300}); });
}

bool preview_dialog(const char* out, const char* picture_file) {
  WNDCLASSEXA c{};
  c.cbSize = sizeof c;
  c.style = CS_DBLCLKS;
  c.lpfnWndProc = &img_preview_control_procedure;
  c.lpszClassName = IMAGE_PREVIEW_CLASS;
  RegisterClassExA(&c);
  HWND dialog = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 420, 180, nullptr, nullptr, nullptr,
                                nullptr);
  if (!dialog) return false;
  CreateWindowExA(0, IMAGE_PREVIEW_CLASS, "", WS_CHILD | WS_VISIBLE, 10, 10, 160, 160, dialog,
                  reinterpret_cast<HMENU>(501), nullptr, nullptr);
  for (int id = 401; id <= 407; ++id)
    CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 180, 10 + (id - 401) * 22, 230, 20, dialog,
                    reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
  html_image_preview preview;
  preview.dialog = dialog;
  preview.preview_id = 501;
  preview.size_id = 401, preview.type_id = 402, preview.dimensions_id = 403, preview.colors_id = 404;
  preview.note_id = 405, preview.software_id = 406, preview.description_id = 407;
  preview.preview(picture_file);
  // Paint every window before the surface is read.
  for (HWND w = dialog; w; w = nullptr) {
    InvalidateRect(w, nullptr, TRUE);
    UpdateWindow(w);
  }
  for (int id = 401; id <= 407; ++id) UpdateWindow(GetDlgItem(dialog, id));
  UpdateWindow(GetDlgItem(dialog, 501));
  bool saved = save_bitmap_png(window_surface(dialog), out);
  DestroyWindow(dialog);
  return saved;
}

// Paints a window and then its children, parents first as the screen shows them.
void paint_tree(HWND window) {
  UpdateWindow(window);
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) paint_tree(child);
}

// The export option page being pictured: once it is shown its picture is
// saved and the page cancelled; a page that never shows is cancelled by
// the watchdog.
struct page_shot {
  const char* caption;
  const char* out;
  bool saved;
};
page_shot* shot = nullptr;

void picture_page(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND page = FindWindowA(nullptr, shot->caption);
  if (!page || !IsWindowVisible(page)) return;
  KillTimer(nullptr, timer);
  InvalidateRect(page, nullptr, TRUE);
  paint_tree(page);
  shot->saved = save_bitmap_png(window_surface(page), shot->out);
  PostMessageA(page, WM_COMMAND, IDCANCEL, 0);
}

void page_watchdog(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  if (HWND page = FindWindowA(nullptr, shot->caption)) PostMessageA(page, WM_COMMAND, IDCANCEL, 0);
}

bool option_page(const char* caption, const char* out, const std::function<int()>& open) {
  page_shot current{caption, out, false};
  shot = &current;
  UINT_PTR stepper = SetTimer(nullptr, 0, 50, picture_page);
  UINT_PTR dog = SetTimer(nullptr, 0, 8000, page_watchdog);
  open();
  KillTimer(nullptr, stepper);
  KillTimer(nullptr, dog);
  shot = nullptr;
  return current.saved;
}

int option_pages(char** out) {
  dialog_module::register_window_classes();
  int flags = 0;
  unsigned short dpi = 96;
  unsigned long color = RGB(0, 128, 255);
  // PNG with its transparent colour chosen; GIF without, its colour
  // controls disabled.
  bool ok = option_page("Export JPEG", out[0], [&] { return export_options::ask_jpeg(&flags, &dpi); });
  flags = 0x10000;
  ok = option_page("Export PNG", out[1], [&] { return export_options::ask_png(&flags, &color); }) && ok;
  flags = 0;
  ok = option_page("Export GIF", out[2], [&] { return export_options::ask_gif(&flags, &color); }) && ok;
  if (!ok) std::fprintf(stderr, "ImageSnapshot: a page could not be pictured\n");
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "--pages") == 0) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (!support::app()->theme) theme_create_for_process();
    return option_pages(argv + 2);
  }
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: ImageSnapshot unavailable.png chart.png preview.png [picture file]\n");
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (!support::app()->theme) theme_create_for_process();
  // The preview shows a picture drawn here unless one is named.
  std::string picture = argc == 5 ? argv[4] : std::string(argv[3]) + ".source.png";
  if (argc == 4) {
    image source;
    source.create(64, 48, RGB(40, 120, 200));
    source.export_png(picture.c_str(), 6, 0);
  }
  bool ok = unavailable_box(argv[1]) && bar_chart(argv[2]) && preview_dialog(argv[3], picture.c_str());
  if (argc == 4) std::remove(picture.c_str());
  if (!ok) std::fprintf(stderr, "ImageSnapshot: a picture could not be written\n");
  return ok ? 0 : 1;
}
