// The Draw Text dialog's page: it fills its controls from the remembered text
// settings, makes the font from them at every change and draws the typed text
// on the view's preview copy; OK and Cancel hand back to the text command.
#include "FrameWork/Images/tools/iv_font_props.h"

#include <cstdio>
#include <cstring>

#include "FrameWork/Images/view/image_functions.h"
#include "FrameWork/Images/view/image_view.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/strings/xstring_measure.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"
#include "FrameWork/Support/ui/font.h"
#include "FrameWork/Support/ui/menu_static.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

// Turns the controls of the Draw Text page into a font and a preview. A change arrives in action,
// which calls make_font for face, size and style and redraw for text and alignment; make_font ends
// in redraw itself when it succeeds. redraw copies the picture over the preview and draws the text
// with draw_text_lines, which image_view::tool_font_finish also uses for the picture, so both lay
// out alike. The face, size and style word are static and outlive the page; text, font and
// text_point belong to the page and are read by tool_font_finish before it deletes the dialog.
char iv_font_props::text_face[FACE_SIZE] = "";
int iv_font_props::text_size = 0;
uint32_t iv_font_props::text_style = 0;

namespace {

constexpr BYTE IVF_NONANTIALIASED_QUALITY = 3, IVF_ANTIALIASED_QUALITY = 4;
constexpr uint32_t IVF_ICON_NORMAL = 0x1;
// Sizes past this (about 1638 points) would ask for glyphs of thousands of
// pixels; such a size keeps the previous one, as an unknown unit does.
constexpr int IVF_LARGEST_SIZE_TWIPS = 32767;

// A zero style_bit marks the alignment buttons: the style loops in load and make_font skip them,
// and redraw works out the alignment instead.
struct ivf_button {
  int id;
  const char* function;
  uint32_t style_bit;
};
constexpr ivf_button IVF_BUTTONS[] = {
    {IVF_BOLD, "FONT_STYLE_BOLD", TEXT_BOLD},
    {IVF_ITALIC, "FONT_STYLE_ITALIC", TEXT_ITALIC},
    {IVF_UNDERLINE, "FONT_STYLE_UNDER", TEXT_UNDERLINE},
    {IVF_STRIKE_OUT, "FONT_STYLE_STRIKE", TEXT_STRIKE_OUT},
    {IVF_ALIGN_LEFT, "PARAGRAPH_ALIGN_LEFT", 0},
    {IVF_ALIGN_CENTRE, "PARAGRAPH_ALIGN_CENTER", 0},
    {IVF_ALIGN_RIGHT, "PARAGRAPH_ALIGN_RIGHT", 0},
};

// The one list of installed faces the pages fill their pickers from.
font& installed_faces() {
  static font faces;
  return faces;
}

bool ivf_pressed(HWND page, int id) { return SendDlgItemMessageA(page, id, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void ivf_press(HWND page, int id, bool pressed) {
  SendDlgItemMessageA(page, id, BM_SETCHECK, pressed ? BST_CHECKED : BST_UNCHECKED, 0);
}

// A line's own clip box for the alignment (right and bottom exclusive).
RECT text_line_box(POINT at, SIZE extent, uint32_t align) {
  // With at.x = 100 and a text 41 pixels wide, the box runs from 99 to 142 for left alignment, 79
  // to 121 for centre and 58 to 101 for right.
  RECT box{at.x - 1, at.y - 1, at.x + extent.cx + 1, at.y + extent.cy};
  if (align == TEXT_ALIGN_CENTRE) {
    box.left = at.x - extent.cx / 2 - 1;
    box.right = box.left + extent.cx + 1;
  } else if (align == TEXT_ALIGN_RIGHT) {
    box.left = at.x - extent.cx - 1;
    box.right = at.x + 1;
  }
  return box;
}

}  // namespace

iv_font_props* open_text_page(const image_view* view) {
  // The cast below relies on tool_font putting an iv_font_props in pages[0] of the text dialog.
  if (view == nullptr || view->current_tool != TOOL_DRAW_TEXT || view->text_dialog == nullptr) return nullptr;
  return static_cast<iv_font_props*>(view->text_dialog->pages[0]);
}

UINT text_align_of(uint32_t align) {
  switch (align) {
    case TEXT_ALIGN_LEFT: return TA_LEFT;
    case TEXT_ALIGN_CENTRE: return TA_CENTER;
    case TEXT_ALIGN_RIGHT: return TA_RIGHT;
    // TA_LEFT is 0, so 0 could not stand for none. prepare_text_dc tests for this value and then
    // leaves the DC's alignment alone.
    default: return 0xFFFFFFFFu;
  }
}

void draw_text_lines(HDC const* dcs, int count, const char* text, POINT at, UINT options, const RECT* selection,
                     uint32_t align) {
  if (count <= 0 || text == nullptr) return;
  int offset = 0;
  const char* line = text;
  while (*line != 0) {
    size_t length = 0;
    while (line[length] != 0 && line[length] != '\r') ++length;
    if (length > 0) {
      // The extent comes from the first DC alone, so its font must be selected before the call;
      // the one value keeps line steps and clip boxes equal on all the DCs.
      SIZE extent{};
      GetTextExtentPoint32A(dcs[0], line, static_cast<int>(length), &extent);
      const POINT origin{at.x, at.y + offset};
      const RECT clip = selection != nullptr ? *selection : text_line_box(origin, extent, align);
      for (int i = 0; i < count; ++i)
        ExtTextOutA(dcs[i], origin.x, origin.y, options, &clip, line, static_cast<UINT>(length), nullptr);
      offset += extent.cy;
    }
    line += length;
    if (*line == '\r') ++line;
    // line[-1] stays inside the text: the scan stops only at a CR or the end, so an LF can stand
    // here only when a CR was just skipped. A lone LF stays part of its line.
    if (*line == '\n' && line[-1] == '\r') ++line;
  }
}

iv_font_props::iv_font_props(image_view* owner, HDC preview, HBITMAP preview_bits, POINT at)
    : view(owner), preview_dc(preview), preview_bitmap(preview_bits), text_point(at) {
  std::snprintf(template_name, sizeof template_name, "%s", "IVFontPropsDlg");
}

iv_font_props::~iv_font_props() {
  if (font != nullptr) DeleteObject(font);
}

int iv_font_props::load() {
  // 1. The faces and the pictures of the buttons.
  installed_faces().cb_load_font_list(hw_page, IVF_FACE, 0);
  int function = 0;
  HBITMAP picture = nullptr;
  if (menu_support::is_valid_class(static_cast<const menu_support*>(support::app()->menu)))
    for (const ivf_button& button : IVF_BUTTONS)
      if (menu_static::find_function(button.function, &function, nullptr) >= 0 &&
          menu_static::get_icon(function, IVF_ICON_NORMAL, &picture) >= 0 && picture != nullptr)
        bc_set_bitmap(button.id, picture);
  // SetDlgItemTextA raises EN_CHANGE at once. Without busy, action would call make_font in the
  // middle of the filling and overwrite the remembered settings from controls not yet set.
  busy = 1;
  const char* face = text_face[0] != 0 ? text_face : "Arial";
  const int found = cb_find_string(IVF_FACE, face);
  if (found >= 0) SendDlgItemMessageA(hw_page, IVF_FACE, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
  const uint32_t align = text_style & TEXT_ALIGN_MASK;
  ivf_press(hw_page, IVF_ALIGN_LEFT, align == TEXT_ALIGN_LEFT);
  ivf_press(hw_page, IVF_ALIGN_CENTRE, align == TEXT_ALIGN_CENTRE);
  ivf_press(hw_page, IVF_ALIGN_RIGHT, align == TEXT_ALIGN_RIGHT);
  for (const ivf_button& button : IVF_BUTTONS)
    if (button.style_bit != 0) ivf_press(hw_page, button.id, (text_style & button.style_bit) != 0);
  char size[32];
  // A twip is a twentieth of a point, so 240 shows as "12 pt"; 0 shows the 8 points that make_font
  // assumes for it.
  std::snprintf(size, sizeof size, "%d pt", text_size != 0 ? text_size / 20 : 8);
  SetDlgItemTextA(hw_page, IVF_SIZE, size);
  // This must come before make_font, which does nothing while busy is set.
  busy = 0;
  // A result of 1 means make_font has already redrawn. Otherwise the preview is drawn here with
  // whatever font there is, so it still follows the controls.
  if (make_font() != 1) redraw();
  return 1;
}

int iv_font_props::action() {
  // The page's own filling of its controls is no change.
  if (busy) return 0;
  switch (c_id) {
    case IVF_BOLD:
    case IVF_ITALIC:
    case IVF_UNDERLINE:
    case IVF_STRIKE_OUT:
      if (make_font() != 1) redraw();
      break;
    // Alignment is no part of the font, so drawing again is enough.
    case IVF_ALIGN_LEFT:
    case IVF_ALIGN_CENTRE:
    case IVF_ALIGN_RIGHT: redraw(); break;
    case IVF_TEXT:
      if (c_ac == EN_CHANGE) redraw();
      break;
    case IVF_FACE:
      if (c_ac == CBN_SELCHANGE && make_font() != 1) redraw();
      break;
    case IVF_SIZE:
      if (c_ac == EN_CHANGE && make_font() != 1) redraw();
      break;
    default: break;
  }
  return 0;
}

int iv_font_props::read_size_twips() {
  char typed[64] = "";
  GetDlgItemTextA(hw_page, IVF_SIZE, typed, sizeof typed);
  uint32_t measure = 0;
  if (xString::string_to_pvalue(typed, &measure) != 0) return -1;
  // The measure carries its unit in the PT_MASK bits and its value in the others, so changing
  // those bits alone turns a typed 12 into 12 points, which is 240 twips.
  uint32_t unit = measure & xString::PT_MASK;
  // A bare number counts as points.
  if (unit == xString::PT_INT) unit = xString::PT_PT, measure = (measure & ~xString::PT_MASK) | unit;
  switch (unit) {
    case xString::PT_PT:
    case xString::PT_PX:
    case xString::PT_IN:
    case xString::PT_IN_100:
    case xString::PT_PC:
    case xString::PT_MM:
    case xString::PT_CM: break;
    default: return -1;
  }
  int twips = 0;
  // Zero is refused because a text_size of 0 means the default size. The upper limit keeps the
  // font height in make_font to 32767 / 15 = 2184 pixels.
  if (xString::pv_to_twips(measure, &twips) != 0 || twips <= 0 || twips > IVF_LARGEST_SIZE_TWIPS) return -1;
  return twips;
}

int iv_font_props::make_font() {
  if (busy || hw_page == nullptr) return 0;
  // The style bits from the buttons, the face and the size from the fields.
  for (const ivf_button& button : IVF_BUTTONS)
    if (button.style_bit != 0) {
      if (ivf_pressed(hw_page, button.id))
        text_style |= button.style_bit;
      else
        text_style &= ~button.style_bit;
    }
  char face[FACE_SIZE] = "";
  GetDlgItemTextA(hw_page, IVF_FACE, face, sizeof face);
  // Face, style and size are stored before the font is created, so they are remembered even when
  // creation fails.
  std::snprintf(text_face, sizeof text_face, "%s", face);
  const int twips = read_size_twips();
  if (twips > 0) text_size = twips;
  LOGFONTA description{};
  // A pixel is 15 twips at 96 dots per inch (1440 / 96): 240 twips give -16, and the default 160
  // gives -10, the remainder dropped. The minus sign asks for a character height, not a cell
  // height.
  description.lfHeight = -((text_size != 0 ? text_size : 160) / 15);
  description.lfWeight = (text_style & TEXT_BOLD) ? FW_BOLD : FW_NORMAL;
  description.lfItalic = (text_style & TEXT_ITALIC) ? 1 : 0;
  description.lfUnderline = (text_style & TEXT_UNDERLINE) ? 1 : 0;
  description.lfStrikeOut = (text_style & TEXT_STRIKE_OUT) ? 1 : 0;
  description.lfCharSet = DEFAULT_CHARSET;
  description.lfQuality =
      (view != nullptr && (view->tool_flags & TF_ANTI_ALIAS)) ? IVF_ANTIALIASED_QUALITY : IVF_NONANTIALIASED_QUALITY;
  description.lfPitchAndFamily = DEFAULT_PITCH;
  // The face field holds 31 characters; the list offers only faces that fit.
  std::memcpy(description.lfFaceName, text_face, strnlen(text_face, LF_FACESIZE - 1));
  HFONT made = CreateFontIndirectA(&description);
  // The old font is deleted only once the new one exists, so after a failure the page goes on with
  // the earlier font.
  if (made == nullptr) return 0;
  if (font != nullptr) DeleteObject(font);
  font = made;
  redraw();
  return 1;
}

int iv_font_props::redraw() {
  if (view == nullptr || preview_dc == nullptr || hw_page == nullptr) return 0;
  // The alignment from the buttons, the text from its field.
  uint32_t align = TEXT_ALIGN_LEFT;
  // Left is tested first and is also the answer when none of the three buttons is pressed.
  if (!ivf_pressed(hw_page, IVF_ALIGN_LEFT)) {
    if (ivf_pressed(hw_page, IVF_ALIGN_CENTRE))
      align = TEXT_ALIGN_CENTRE;
    else if (ivf_pressed(hw_page, IVF_ALIGN_RIGHT))
      align = TEXT_ALIGN_RIGHT;
  }
  // tool_font_finish takes the alignment from this static word, not from the buttons.
  text_style = (text_style & ~TEXT_ALIGN_MASK) | align;
  // The buffer takes at most 511 characters and the terminator. tool_font_finish draws this copy
  // and never reads the field, so it has to be fetched at each change.
  GetDlgItemTextA(hw_page, IVF_TEXT, text, sizeof text);
  for (char& c : text)
    if (c == '\t') c = ' ';
  // The preview starts again from the picture.
  const int previous_mode = SetBkMode(preview_dc, TRANSPARENT);
  HGDIOBJ previous_font = font != nullptr ? SelectObject(preview_dc, font) : nullptr;
  const COLORREF previous_text = SetTextColor(preview_dc, image_view::cForeColor);
  const COLORREF previous_back = SetBkColor(preview_dc, image_view::cBackColor);
  const UINT previous_align = SetTextAlign(preview_dc, text_align_of(align));
  // Copying the whole picture removes the text of the previous redraw, which would otherwise show
  // under the new one.
  BitBlt(preview_dc, 0, 0, view->image_info.width, view->image_info.height, view->image_dc, 0, 0, SRCCOPY);
  // The background mode is TRANSPARENT in both cases; it is ETO_OPAQUE that fills the clip
  // rectangle with the background colour.
  const UINT options = view->transparent ? ETO_CLIPPED : ETO_CLIPPED | ETO_OPAQUE;
  const RECT area{view->selection.left, view->selection.top, view->selection.right, view->selection.bottom};
  HDC dcs[1] = {preview_dc};
  draw_text_lines(dcs, 1, text, text_point, options, view->selection.kind != SEL_NONE ? &area : nullptr, align);
  // The page's font must leave the DC here, because make_font and the destructor delete it and GDI
  // does not delete a font that is still selected.
  if (previous_font != nullptr) SelectObject(preview_dc, previous_font);
  SetTextAlign(preview_dc, previous_align);
  SetBkColor(preview_dc, previous_back);
  SetTextColor(preview_dc, previous_text);
  SetBkMode(preview_dc, previous_mode);
  if (view->window != nullptr) {
    InvalidateRect(view->window, nullptr, TRUE);
    UpdateWindow(view->window);
  }
  return 0;
}

int iv_font_props::ok() {
  // Posted, not sent, so this handler returns before the command is handled and the page is not
  // torn down in the middle of its own call.
  PostMessageA(support::app()->hwFrame, WM_COMMAND, image_fn::IMAGE_DRAW_TEXT, 0);
  return 0;
}

int iv_font_props::cancel() {
  // The empty text is the sign of cancelling: tool_font_finish then draws and records nothing and
  // only repaints the window. It must be cleared before the message is posted.
  text[0] = 0;
  PostMessageA(support::app()->hwFrame, WM_COMMAND, image_fn::IMAGE_DRAW_TEXT, 0);
  return 0;
}
