// Other programs put any bytes on the clipboard: the readers of the family's
// control, exchange and delay-control blocks, of the CF_HTML header, of the
// OLE owner link and of the formats offered under MIME types must stay
// inside the block and end.
// A record written by the family reads back as it was written.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Support/ui/clipboard.h"
#include "FrameWork/Support/ui/clipboard_detail.h"
#include "Platform/win/clipboard.h"

using namespace clipboard_detail;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const char* bytes = reinterpret_cast<const char*>(data + 1);
  size_t length = size - 1;
  // The block alone in a heap copy of its exact size, so reading past it is caught.
  std::string block(bytes, length);
  char* exact = new char[length ? length : 1];
  std::memcpy(exact, bytes, length);

  char a[8], b[16], c[1], d[300], out[64] = {};
  cb_control_s record{};
  record.strings[0] = a;
  record.strings[1] = b;
  record.strings[2] = c;
  record.strings[3] = d;
  record.data = out;
  const int32_t sizes[4] = {8, 16, 1, 300};
  block_kind kind = data[0] & 1 ? BLOCK_EXCHANGE : BLOCK_CONTROL;
  int result = read_control_block(kind, exact, length, &record, sizes);
  // A data size beyond the caller's buffer is the caller's to refuse.
  if (result == 0 && record.data_size > 0 && static_cast<size_t>(record.data_size) > sizeof out) __builtin_trap();
  cb_delaycon_s delay{};
  read_delay_block(exact, length, &delay);

  // The seam's conversions of foreign data.
  win::cf_html_strip(block);
  // The clipboard's own CF_HTML header reader and the OLE owner-link reader.
  cb_html_header header;
  clipboard::html_load_header(&header, exact, static_cast<int>(length));
  cb_enum_entry_s entries[2] = {};
  char name[128] = {};
  source_by_owner_link(entries, exact, length, name);
  for (unsigned format : {1u, 13u, 8u, 15u}) {
    std::string imported = win::clipboard_import(format, block);
    win::clipboard_export(format, exact, length);
    win::clipboard_export(format, imported.data(), imported.size());
  }
  delete[] exact;

  // Written and read back.
  cb_control_s written{};
  written.type = data[0];
  std::snprintf(written.app_name, sizeof written.app_name, "%.*s", static_cast<int>(length % 200), bytes);
  for (char& ch : written.app_name)
    if (ch == '\r' || ch == '\n' || ch == ' ' || ch == '\t' || ch == '\f' || ch == '\b') ch = '_';
  std::string text = write_control_block(BLOCK_CONTROL, &written);
  cb_control_s back{};
  if (read_control_block(BLOCK_CONTROL, text.data(), text.size(), &back, nullptr) != 0) __builtin_trap();
  if (back.type != written.type || std::strcmp(back.app_name, written.app_name) != 0) __builtin_trap();
  return 0;
}
