// The image view's undo replay on crafted recordings: the bytes are an
// enhanced metafile whose transaction comments ("#QVX BEG/END TRANS n")
// steer what the enumeration callback skips, plays into a small picture
// and records again; the first byte picks the transaction being undone.
// Then the view's own history is undone once over its real recording.
#include <cstddef>
#include <cstdint>

#include "FrameWork/Images/view/image_view.h"
#include "Platform/user_interface.h"
#include "Platform/win/gdi.h"
#include "Platform/win/metafile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace win;
  if (size < 1 || size > (1u << 20)) return 0;
  platform::ui_set_quiet(true);
  HENHMETAFILE recording = SetEnhMetaFileBits(static_cast<UINT>(size - 1), data + 1);
  if (recording == nullptr) return 0;
  image_view view;
  if (view.new_image(24, 16, 0xFFFFFF) < 0) {
    DeleteEnhMetaFile(recording);
    return 0;
  }
  view.transaction_id = data[0] % 12;
  view.skipping = 1;
  view.replay_flags = REPLAY_RECORD | REPLAY_COMMENTS | REPLAY_IMAGE;
  view.handle_table = create_handle_table(view.image_dc, recording, nullptr);
  HDC screen = GetDC(nullptr);
  HDC rebuilt = CreateEnhMetaFileA(screen, nullptr, nullptr, nullptr);
  ReleaseDC(nullptr, screen);
  EnumEnhMetaFile(rebuilt, recording, &image_view::undo_enum_records, reinterpret_cast<LPARAM>(&view), nullptr);
  if (HENHMETAFILE made = CloseEnhMetaFile(rebuilt)) DeleteEnhMetaFile(made);
  delete_handle_table(view.handle_table);
  view.handle_table = nullptr;
  view.replay_flags = 0;
  DeleteEnhMetaFile(recording);
  // The real history: one transaction, undone.
  view.transaction_id = 1;
  view.undo_start_transaction();
  RECT spot{2, 2, 9, 7};
  FillRect(view.image_dc, &spot, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  FillRect(view.undo_meta, &spot, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  view.undo_finish_transaction(1);
  view.edit_undo();
  return 0;
}
