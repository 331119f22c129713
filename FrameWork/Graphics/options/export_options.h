// The export option pages: the small dialogs that the JPEG, PNG and GIF
// writers show when their caller leaves the main option open (quality and
// resolution; compression level and transparent colour; palette and
// transparent colour). OK writes the process's export settings; the colour
// and the transparency switch go back to the writer in the page.
#pragma once
#include <cstdint>

#include "FrameWork/Graphics/options/export_settings.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"

// The JPEG page ("IExportJPGOptDlg").
class img_expjpg_opt : public dialog_page {
 public:
  static constexpr int ID_QUALITY = 201, ID_DPI = 202, ID_TRACKBAR = 301, ID_EACH_TIME = 401;

  ~img_expjpg_opt() override = default;
  int load() override;
  int ok() override;
  int action() override;
  int validate() override;
  int64_t pre_message() override;

  int guard = 0;  // set while the page itself writes the quality box
};

// What the PNG and GIF pages share: the transparent colour in the colour
// picker, the eyedropper that picks it from the screen and the switch that
// enables both.
class img_exp_colour_opt : public dialog_page {
 public:
  static constexpr int ID_DROPPER = 101, ID_PICKER = 302, ID_TRANSPARENCY = 401, ID_DROPPER_HINT = 501;

  ~img_exp_colour_opt() override;

  uint32_t color = 0xFFFFFFFFu;  // GDI colour, 0xFFFFFFFF (-1) for none
  int transparency = 0;          // 0 or 1
  win::HBITMAP dropper_disabled = nullptr, dropper_normal = nullptr;
  win::HCURSOR dropper_cursor = nullptr;

 protected:
  // The picker, the eyedropper and the switch as `load` sets them up.
  void load_colour_controls();
  // The dropper and the switch; true when the current action was theirs.
  bool colour_action();
  // The picker's current colour into `color`; ERROR_CONDITION when the
  // picker answers none.
  int read_picker();

 private:
  void show_picker(uint32_t colour);
  void enable_colour_controls(bool on);
  bool own_bitmaps = false;  // the eyedropper's pictures are ours to delete
};

// The PNG page ("IExportPNGOptDlg").
class img_exppng_opt : public img_exp_colour_opt {
 public:
  static constexpr int ID_LEVEL = 201, ID_TRACKBAR = 301;

  ~img_exppng_opt() override = default;
  int load() override;
  int ok() override;
  int action() override;
  int validate() override;
  int64_t pre_message() override;

  int guard = 0;  // set while the page itself writes the level box
};

// The GIF page ("IExportGIFOptDlg").
class img_expgif_opt : public img_exp_colour_opt {
 public:
  static constexpr int ID_ADAPTIVE = 201, ID_WEB = 202, ID_332 = 203;

  ~img_expgif_opt() override = default;
  int load() override;
  int ok() override;
  int action() override;
};

namespace export_options {

// The library's module handle with the pages' templates, the eyedropper's
// picture and its cursor registered.
HINSTANCE module();

// The writers' side: each opens its page modally and, on OK, updates the
// writer's arguments as the page chose. 0, ERROR_CANCEL when the page was
// cancelled, or the dialog's error (no window system, a console run).
// JPEG: the page's quality ORed into the flags' low byte, its DPI replaces *dpi.
int ask_jpeg(int* flags, unsigned short* dpi);
// PNG: the level ORed into the flags' low four bits, 0x10000 set or cleared
// by the switch, the colour replaces *color.
int ask_png(int* flags, unsigned long* color);
// GIF: the flags become the palette mode, with 0x10000 when the switch is
// on; the colour replaces *color. Transparency asked pre-selects adaptive
// matching.
int ask_gif(int* flags, unsigned long* color);

}  // namespace export_options
