// Inside the drawing code: the recorder behind a metafile DC. Drawing calls
// on such a DC write enhanced-metafile records (in the DC's logical units,
// as Windows keeps them) instead of pixels; state calls write their record
// and change the DC's state as on any DC, so measuring keeps working.
#pragma once
#include <cstdint>
#include <vector>

#include "Platform/win/gdi.h"
#include "Platform/win/metafile.h"

namespace win::detail {

struct metafile_recorder;

// The recorder of a metafile DC, or null for every other DC.
metafile_recorder* recorder_of(HDC hdc);

// State records; each does nothing for a DC that is no metafile DC.
void emf_word(HDC hdc, DWORD type, uint32_t value);
void emf_save_dc(HDC hdc);
// A record of no values (the path brackets and operations).
void emf_plain(HDC hdc, DWORD type);
void emf_restore_dc(HDC hdc, int relative);
void emf_select(HDC hdc, HGDIOBJ object);
void emf_clip_rect(HDC hdc, DWORD type, int left, int top, int right, int bottom);
void emf_clip_region(HDC hdc, HRGN region, int mode);
void emf_comment(HDC hdc, UINT size, const BYTE* data);
// A pair of values (window and viewport origins and extents).
void emf_pair(HDC hdc, DWORD type, int32_t x, int32_t y);
// EMR_SETWORLDTRANSFORM (mode ignored) or EMR_MODIFYWORLDTRANSFORM.
void emf_transform(HDC hdc, DWORD type, const XFORM& xform, DWORD mode);
// A deleted object leaves every recorder that made it (EMR_DELETEOBJECT).
void emf_forget_object(HGDIOBJ object);
// A metafile DC deleted without being closed: its records are dropped.
void emf_drop(HDC hdc);
// Recording on a DC of its own (a printer DC's page): from begin on, the
// DC's drawing becomes records; end gives the metafile and the DC draws
// nothing again.
bool emf_begin_recording(HDC hdc, const RECT* frame);
HENHMETAFILE emf_end_recording(HDC hdc);
// A metafile handle holding the finished bytes themselves (not a copy), or
// null with ERROR_INVALID_DATA when they are no sound metafile.
HENHMETAFILE emf_adopt_bytes(std::vector<uint8_t>&& bytes);

// Drawing records on a metafile DC: TRUE when written.
BOOL emf_move_to(HDC hdc, int x, int y);
BOOL emf_flood_fill(HDC hdc, int x, int y, COLORREF color, UINT mode);
// EMR_SETPIXELV: one pixel of a colour.
BOOL emf_set_pixel(HDC hdc, int x, int y, COLORREF color);
BOOL emf_line_to(HDC hdc, int x, int y);
BOOL emf_points(HDC hdc, DWORD type32, const POINT* points, int count);
BOOL emf_box(HDC hdc, DWORD type, int left, int top, int right, int bottom);
BOOL emf_arc(HDC hdc, int left, int top, int right, int bottom, int x3, int y3, int x4, int y4);
BOOL emf_fill_rect(HDC hdc, const RECT* rect, HBRUSH brush);
// EMR_FILLRGN: the region (logical units) kept as device rectangles, the
// brush written to the table when it is new.
BOOL emf_fill_region(HDC hdc, HRGN region, HBRUSH brush);
BOOL emf_blit(HDC hdc, DWORD type, int x, int y, int width, int height, HDC source, int sx, int sy, int swidth,
              int sheight, DWORD rop_or_color);
BOOL emf_dib(HDC hdc, int x, int y, int width, int height, int sx, int sy, int swidth, int sheight, const void* bits,
             const BITMAPINFO* info, UINT usage, DWORD rop);
BOOL emf_text_a(HDC hdc, int x, int y, UINT options, const RECT* rect, const char* text, UINT length, const int* dx);
BOOL emf_text_w(HDC hdc, int x, int y, UINT options, const RECT* rect, const char16_t* text, UINT length,
                const int* dx);

}  // namespace win::detail
