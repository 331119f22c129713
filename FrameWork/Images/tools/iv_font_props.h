// The Draw Text dialog's page: the face, size, style and alignment of the
// text tool and its text, drawn on the view's preview copy at every change.
// The settings are the process's, kept for the next text.
#pragma once
#include <cstdint>

#include "FrameWork/Support/ui/dialog_page.h"
#include "Platform/win/gdi.h"

class image_view;

// Bits of the text style word.
constexpr uint32_t TEXT_ALIGN_MASK = 0xF;
constexpr uint32_t TEXT_ALIGN_LEFT = 0, TEXT_ALIGN_CENTRE = 1, TEXT_ALIGN_RIGHT = 2;
constexpr uint32_t TEXT_BOLD = 0x10000, TEXT_ITALIC = 0x20000, TEXT_UNDERLINE = 0x40000, TEXT_STRIKE_OUT = 0x80000;

// The page's controls.
enum : int {
  IVF_BOLD = 101,
  IVF_ITALIC = 102,
  IVF_UNDERLINE = 103,
  IVF_STRIKE_OUT = 104,
  IVF_ALIGN_LEFT = 105,
  IVF_ALIGN_CENTRE = 106,
  IVF_ALIGN_RIGHT = 107,
  IVF_TEXT = 201,
  IVF_FACE = 301,
  IVF_SIZE = 302,
};

class iv_font_props : public dialog_page {
 public:
  static constexpr int TEXT_SIZE = 512;
  static constexpr int FACE_SIZE = 128;

  iv_font_props(image_view* view, win::HDC preview_dc, win::HBITMAP preview_bitmap, win::POINT at);
  ~iv_font_props() override;

  int load() override;
  int action() override;
  int ok() override;
  int cancel() override;

  // The font made again from the controls (nothing while the page fills its
  // controls); when it is made, the text is drawn again with it.
  int make_font();
  // The text drawn on the preview copy at the text point.
  int redraw();

  // The remembered settings of the process: face (empty: "Arial"), size in
  // twips (0: 8 points) and style word.
  static char text_face[FACE_SIZE];
  static int text_size;
  static uint32_t text_style;

  image_view* view;
  win::HFONT font = nullptr;
  win::HDC preview_dc;
  win::HBITMAP preview_bitmap;
  win::POINT text_point;
  int busy = 0;
  char text[TEXT_SIZE] = {};

 private:
  // The size field read as a measure: twips, or -1 when it keeps the size.
  int read_size_twips();
};

// The text tool's lines: the text split at CR (a CR LF pair or a lone CR
// ends a line; empty lines add no height), each measured on the first DC
// and drawn on every DC at the point, clipped to the selection or, without
// one, to the line's own box.
void draw_text_lines(win::HDC const* dcs, int count, const char* text, win::POINT at, UINT options,
                     const win::RECT* selection, uint32_t align);
// The page of a view's open Draw Text dialog, while that tool is chosen;
// null otherwise.
iv_font_props* open_text_page(const image_view* view);
// The text alignment of an alignment value; 0xFFFFFFFF for none.
UINT text_align_of(uint32_t align);
