// A run's logs as tabs of the information pane, each with the icon and the
// font of its kind. The pane's header names window messages the view's
// header names too, so this file keeps to the pane alone and builds on its
// own.
#include <cstring>
#include <mutex>
#include <vector>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/InfoView/pane/info_view.h"
#include "FrameWork/Support/ui/icon_file.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/script/tv_script_run.h"
#include "Platform/win/images.h"

namespace {

// The tabs' looks, by tab name.
const tv_script_tab_style_s pane_styles[] = {
    {"Cadrel Errors", "CV_CX_ERRORS", nullptr},
    {"Cadrel Log", "CV_CX_DATA", "Lucida Console"},
    {"Cadrel Trace", "CV_CX_TRACE", "Lucida Console"},
};

// The three icons, drawn once into the library's resources: a red disc for
// errors, a blue page for data, a green zigzag for the trace.
std::vector<unsigned char> pane_icon_bytes(const char* name) {
  if (std::strcmp(name, "CV_CX_ERRORS") == 0)
    return icon_file(16, [](int x, int y) {
      const int dx = x - 8, dy = y - 8;
      return dx * dx + dy * dy <= 36 ? icon_pixel_s{40, 40, 200} : icon_pixel_s{255, 255, 255};
    });
  if (std::strcmp(name, "CV_CX_DATA") == 0)
    return icon_file(16, [](int x, int y) {
      const bool page = x >= 3 && x <= 12 && y >= 1 && y <= 14;
      const bool line = page && y % 3 == 0 && x >= 5 && x <= 10;
      return line ? icon_pixel_s{160, 90, 30} : page ? icon_pixel_s{250, 230, 210} : icon_pixel_s{255, 255, 255};
    });
  return icon_file(16, [](int x, int y) {
    const int wave = (x / 4) % 2 == 0 ? x % 4 : 3 - x % 4;
    return y >= 6 + wave * 2 && y <= 7 + wave * 2 ? icon_pixel_s{40, 160, 40} : icon_pixel_s{255, 255, 255};
  });
}

}  // namespace

const tv_script_tab_style_s* tv_script_tab_style(const char* tab_name) {
  for (const tv_script_tab_style_s& style : pane_styles)
    if (tab_name != nullptr && std::strcmp(style.tab_name, tab_name) == 0) return &style;
  return nullptr;
}

HICON tv_script_tab_icon(const char* icon_name) {
  static std::mutex lock;
  std::lock_guard<std::mutex> hold(lock);
  static HICON loaded[3] = {};
  for (size_t n = 0; n < sizeof pane_styles / sizeof pane_styles[0]; ++n) {
    if (std::strcmp(pane_styles[n].icon_name, icon_name) != 0) continue;
    if (loaded[n] == nullptr) {
      const std::vector<unsigned char> bytes = pane_icon_bytes(icon_name);
      win::add_icon_resource(textview::instance(), icon_name, bytes.data(), bytes.size());
      loaded[n] = static_cast<HICON>(win::LoadImageA(textview::instance(), icon_name, win::IMAGE_ICON, 16, 16, 0));
    }
    return loaded[n];
  }
  return nullptr;
}

int tv_script_pane_close_tab(const char* name) { return info_view::tab_close(name); }

int tv_script_pane_show_log(class log* source, const char* tab_name, const char* file_name, HWND owner) {
  const tv_script_tab_style_s* style = tv_script_tab_style(tab_name);
  info_view_log model;
  iv_index_entry_s entry{};
  entry.target = file_name;
  entry.owner_window = owner;
  if (style != nullptr) {
    model.tab_icon = reinterpret_cast<intptr_t>(tv_script_tab_icon(style->icon_name));
    model.font_face = style->font_face;
  }
  model.import_log(source, &entry, 0, nullptr);
  return model.display_tab(tab_name, nullptr);
}
