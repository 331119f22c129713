// The window layer's metafile player on crafted records: an enhanced
// metafile, or a placeable Windows metafile (by its key) converted first,
// played onto a small bitmap through a plain, an offset and a mirrored
// destination.
#include <cstddef>
#include <cstdint>

#include "Platform/win/gdi.h"
#include "Platform/win/metafile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace win;
  if (size > (1u << 20)) return 0;
  HENHMETAFILE metafile = size >= 4 && data[0] == 0xD7 && data[1] == 0xCD && data[2] == 0xC6 && data[3] == 0x9A
                              ? convert_placeable_metafile(data, size, nullptr)
                              : SetEnhMetaFileBits(static_cast<UINT>(size), data);
  if (!metafile) return 0;
  ENHMETAHEADER header{};
  GetEnhMetaFileHeader(metafile, sizeof header, &header);
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(48, 48, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const RECT places[] = {{0, 0, 48, 48}, {-20, 10, 30, 90}, {48, 48, 0, 0}};
  for (const RECT& place : places) PlayEnhMetaFile(dc, metafile, &place);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  DeleteEnhMetaFile(metafile);
  return 0;
}
