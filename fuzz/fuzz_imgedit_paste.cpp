// The image view's paste on crafted clipboard pictures: the bytes are the
// CF_DIB block (header, masks, colour table, rows, any of them lying about
// their sizes). A block the view takes floats in a small picture and is then
// copied, cut, undone from its clip file and dropped into the picture.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "FrameWork/Images/view/image_view.h"
#include "Platform/user_interface.h"
#include "Platform/win/clipboard.h"
#include "Platform/win/gdi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace win;
  if (size > (1u << 20)) return 0;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::ui_set_quiet(true);
  if (!OpenClipboard(nullptr)) return 0;
  EmptyClipboard();
  HANDLE block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (block != nullptr) {
    if (void* to = GlobalLock(block)) {
      if (size > 0) std::memcpy(to, data, size);
      GlobalUnlock(block);
    }
    if (SetClipboardData(CF_DIB, block) == nullptr) GlobalFree(block);
  }
  CloseClipboard();
  image_view view;
  if (view.new_image(24, 16, 0xFFFFFF) < 0) return 0;
  if (view.edit_clipboard_paste(nullptr) == 0) {
    view.edit_clipboard_copy(0);
    view.edit_clipboard_copy(1);
    view.edit_undo();
    view.edit_paste_end();
    view.edit_undo();
  }
  return 0;
}
