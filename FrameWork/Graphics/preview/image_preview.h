// Pictures shown in dialogs: the control "img_preview_control", which draws
// one image fitted into its client area (or "No Preview") and opens a large
// copy beside itself on a double click, and html_image_preview, which loads
// a file for a dialog, hands the picture to its control and fills the
// dialog's text controls with the file's properties or the reason it could
// not be shown.
#pragma once
#include "FrameWork/Graphics/image/image.h"
#include "Platform/win/win_defs.h"

// Messages of "img_preview_control".
constexpr UINT IPC_SET_IMAGE = 3072;       // wParam image* or 0: shown, not owned
constexpr UINT IPC_GET_IMAGE = 3073;       // answers the image* shown
constexpr UINT IPC_SET_PARTNER = 3074;     // wParam the small control: this is its large preview
constexpr UINT IPC_PARTNER_CLOSED = 3075;  // the large preview is being destroyed

constexpr const char* IMAGE_PREVIEW_CLASS = "img_preview_control";

// The window procedure the library's start-up registers the class with.
LRESULT img_preview_control_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

class html_image_preview {
 public:
  html_image_preview();
  ~html_image_preview();
  html_image_preview(const html_image_preview&) = delete;
  html_image_preview& operator=(const html_image_preview&) = delete;

  // 0, or the error of opening or loading the file.
  int preview(const char* file);

  HWND dialog;
  class image image;
  int preview_id;
  int size_id;
  int type_id;
  int dimensions_id;
  int colors_id;
  int software_id;
  int description_id;
  int note_id;

 private:
  void set_text(int id, const char* text);
};
