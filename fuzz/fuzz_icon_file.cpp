// Fuzzes the icon-file reader and its check: any bytes give an icon or a
// refusal, never a read past the input; an icon read can be drawn, and a
// file the check refuses is never read as an icon.
#include <cstdint>
#include <vector>

#include "Platform/win/gdi.h"
#include "Platform/win/icons.h"
#include "fuzz/fuzz_require.h"

using namespace win;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> copy(data, data + size);
  bool valid = detail::valid_icon_file(copy.data(), copy.size());
  int side = size ? data[0] % 40 : 0;
  HICON icon = detail::read_icon_file(copy.data(), copy.size(), side, side);
  require(valid || icon == nullptr);
  if (icon) {
    int width = 0, height = 0;
    require(icon_size(icon, &width, &height) && width > 0 && height > 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP target = CreateBitmap(16, 16, 1, 32, nullptr);
    SelectObject(dc, target);
    require(DrawIconEx(dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
    DeleteDC(dc);
    DeleteObject(target);
    require(DestroyIcon(icon));
  }
  return 0;
}
