// A packed device-independent bitmap (header, masks, colour table, pixel
// rows) as the clipboard and the clip files hold it, checked against the
// size of its block before any of it is used.
#pragma once
#include <cstddef>
#include <cstdint>

#include "Platform/win/gdi.h"

struct packed_dib_s {
  win::BITMAPINFOHEADER header;
  size_t bits_offset;  // where the pixel rows start in the block
  int width, height;   // height always positive
};

// 0 with the layout, or ERROR_CANCEL for a block that is not a bitmap this
// view can show: a short or unknown header, a colour table or rows beyond
// the block, a zero or negative width, or a picture over the memory cap.
int packed_dib_layout(const uint8_t* block, size_t size, packed_dib_s* out);
