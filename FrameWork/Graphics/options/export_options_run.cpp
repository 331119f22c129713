// The writers' side of the export option pages: the library's module with
// the pages' resources, the process's export settings, and one call per
// writer that runs its page and turns the choice into the writer's
// arguments.
#include <cstdio>

#include "FrameWork/Graphics/options/export_options.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/dialog.h"

// Compiled from export_options.rc and rendered from the eyedropper's art.
int register_export_option_templates(HINSTANCE module);
int register_export_option_cursors(HINSTANCE module);
int register_export_option_images(HINSTANCE module);

namespace {

image_jpeg_settings_s jpeg_settings{};
image_export_settings_s export_settings{6, 0x100};

// The library's module handle: the address of a mark of its own.
const char module_mark = 0;

// The page lives in the writer's call; the dialog must not delete it.
void keep_page(dialog_page*) {}

// The writers' flag for writing the transparent colour.
constexpr int TRANSPARENT_COLOUR = 0x10000;

int run_page(dialog_page* page, const char* template_name) {
  std::snprintf(page->template_name, sizeof page->template_name, "%s", template_name);
  page->module = export_options::module();
  page->release = &keep_page;
  ::dialog d;
  d.mode = ::dialog::MODAL;
  d.hinstance = page->module;
  d.pages[0] = page;
  const int result = d.open();
  // Anything but OK leaves the writer's arguments alone.
  if (result == 0) return 0;
  return result < 0 ? result : ERROR_CANCEL;
}

}  // namespace

image_jpeg_settings_s* image_jpeg_settings() { return &jpeg_settings; }

image_export_settings_s* image_export_settings() { return &export_settings; }

namespace export_options {

HINSTANCE module() {
  HINSTANCE own = reinterpret_cast<HINSTANCE>(const_cast<char*>(&module_mark));
  static const bool registered = register_export_option_templates(own) == 0 &&
                                 register_export_option_cursors(own) == 0 && register_export_option_images(own) == 0;
  (void)registered;
  return own;
}

int ask_jpeg(int* flags, unsigned short* dpi) {
  img_expjpg_opt page;
  if (int result = run_page(&page, "IExportJPGOptDlg")) return result;
  *flags |= jpeg_settings.quality & 0xFF;
  *dpi = jpeg_settings.dpi;
  return 0;
}

int ask_png(int* flags, unsigned long* color) {
  img_exppng_opt page;
  page.color = static_cast<uint32_t>(*color);
  page.transparency = (*flags & TRANSPARENT_COLOUR) ? 1 : 0;
  if (int result = run_page(&page, "IExportPNGOptDlg")) return result;
  *flags |= export_settings.png_level & 0xF;
  if (page.transparency)
    *flags |= TRANSPARENT_COLOUR;
  else
    *flags &= ~TRANSPARENT_COLOUR;
  *color = page.color;
  return 0;
}

int ask_gif(int* flags, unsigned long* color) {
  img_expgif_opt page;
  page.color = static_cast<uint32_t>(*color);
  page.transparency = (*flags & TRANSPARENT_COLOUR) ? 1 : 0;
  if (page.transparency) export_settings.gif_mode = 0x400;
  if (int result = run_page(&page, "IExportGIFOptDlg")) return result;
  *flags = export_settings.gif_mode | (page.transparency ? TRANSPARENT_COLOUR : 0);
  *color = page.color;
  return 0;
}

}  // namespace export_options
