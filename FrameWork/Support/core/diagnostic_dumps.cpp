// Decoded dumps for the diagnostic file: window messages by name and
// enhanced-metafile records with the details a drawing trace needs.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/diagnostic_tables.h"

namespace diagnostic_tables {

// Turns a window message into one line of the diagnostic file, and holds the table search that the
// metafile dump shares. The search runs until an entry with a null name, so a table without that
// end entry would be read past its end. adm_dump_message gathers the message's name and any record
// behind lParam, then writes through adm_printf.
const char* find_name(const code_name* table, uint32_t code) {
  for (; table->name; ++table)
    if (table->code == code) return table->name;
  return nullptr;
}

}  // namespace diagnostic_tables

using namespace diagnostic_tables;

namespace support {

namespace {

constexpr UINT WM_GETDLGCODE = 0x87;

// The message record WM_GETDLGCODE carries in lParam (64-bit layout).
struct message_record {
  // The order and types fix the offsets read: message at 8, wParam at 16 after padding, time at
  // 32, x at 36.
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  int32_t x, y;
};

std::string describe_message_record(int64_t lParam) {
  const message_record* m = reinterpret_cast<const message_record*>(lParam);
  char text[160];
  snprintf(text, sizeof(text), "MSG: hwnd=%08X msg=%04X wParam=%08X lParam=%08X pt=%d/%d time=%u",
           static_cast<unsigned>(reinterpret_cast<uintptr_t>(m->hwnd)), m->message,
           static_cast<unsigned>(m->wParam), static_cast<unsigned>(m->lParam), m->x, m->y, m->time);
  return text;
}

}  // namespace

const char* window_message_name(UINT message, char* scratch) {
  if (const char* name = window_message_text(message)) return name;
  // The scratch must hold 16 bytes and outlive the returned pointer, which may point into it.
  snprintf(scratch, 16, "WM_%04X", message);
  return scratch;
}

int adm_dump_message(const char* label, HWND window, UINT message, uint64_t wParam, int64_t lParam) {
  if (!app()->adm_flag) return 0;
  char scratch[16];
  std::string detail;
  if (message == WM_GETDLGCODE && lParam) detail = describe_message_record(lParam);
  // Only the low 32 bits are shown, as two halves: 0x00010064 prints as 0001 0064.
  uint32_t w = static_cast<uint32_t>(wParam), l = static_cast<uint32_t>(lParam);
  return adm_printf("Message %-24s: %08X -> %-28s %04X %04X : %04X %04X : %s", label ? label : "",
                    static_cast<unsigned>(reinterpret_cast<uintptr_t>(window)), window_message_name(message, scratch),
                    w >> 16, w & 0xFFFF, l >> 16, l & 0xFFFF, detail.c_str());
}

}  // namespace support
