// Dropped files: the accept style, the DROPFILES block posted with
// WM_DROPFILES and its readers. A drop handle is a global memory block, so
// stale or foreign handles are refused as the clipboard's are.
#include "Platform/win/shell_drop.h"

#include <cstring>
#include <string>
#include <vector>

#include "Platform/win/message.h"
#include "Platform/win/window.h"
#include "Platform/win/window_detail.h"

namespace win {

namespace {

// DROPFILES: offset of the names, the point, the non-client flag, the wide flag.
constexpr size_t DROP_HEAD = 20;

bool takes_drops(HWND hwnd) { return (static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE)) & WS_EX_ACCEPTFILES) != 0; }

// Copies the bytes because the offset need not be aligned for a 32-bit read. The caller must have
// checked that four bytes lie there.
uint32_t read32(const unsigned char* data, size_t at) {
  uint32_t value;
  std::memcpy(&value, data + at, 4);
  return value;
}

// The names of a held block, as UTF-8.
std::vector<std::string> names_of(const unsigned char* data, uint64_t size) {
  std::vector<std::string> names;
  // The flag read below ends at byte 19, so a shorter block cannot be looked into.
  if (size < DROP_HEAD) return names;
  // The offset comes from the block itself and may be anything; the loop condition turns one at or
  // past the end into an empty list.
  size_t at = read32(data, 0);
  const bool wide = read32(data, 16) != 0;
  while (at < size) {
    if (wide) {
      size_t units = 0;
      while (at + 2 * units + 1 < size && (data[at + 2 * units] | data[at + 2 * units + 1]) != 0) units++;
      // An empty name ends the list, as in "a", 0, "b", 0, 0. A last name without its terminator
      // runs to the end of the block instead.
      if (units == 0) break;
      names.push_back(detail::utf8_of_units(data + at, units, false));
      at += 2 * (units + 1);
    } else {
      const size_t length = strnlen(reinterpret_cast<const char*>(data + at), size - at);
      if (length == 0) break;
      names.emplace_back(reinterpret_cast<const char*>(data + at), length);
      at += length + 1;
    }
  }
  return names;
}

}  // namespace

void DragAcceptFiles(HWND hwnd, BOOL accept) {
  DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE));
  // The other extended style bits are read and written back unchanged.
  style = accept ? (style | WS_EX_ACCEPTFILES) : (style & ~WS_EX_ACCEPTFILES);
  SetWindowLongA(hwnd, GWL_EXSTYLE, static_cast<LONG>(style));
}

UINT DragQueryFileA(HDROP drop, UINT index, char* out, UINT size) {
  const auto* data = static_cast<const unsigned char*>(GlobalLock(drop));
  if (data == nullptr) return 0;
  // The names are decoded into strings of their own, so the block can be unlocked before they are
  // used. This happens anew on each call.
  std::vector<std::string> names = names_of(data, GlobalSize(drop));
  GlobalUnlock(drop);
  // Must come before the range check, which would refuse this index as too large.
  if (index == 0xFFFFFFFFu) return static_cast<UINT>(names.size());
  if (index >= names.size()) return 0;
  const std::string& name = names[index];
  if (out != nullptr && size > 0) {
    // One byte is kept for the terminator: with size 4, "report" is copied as "rep" and 3 is
    // returned. A null buffer or size 0 asks for the full length, 6.
    const size_t kept = name.size() < size - 1 ? name.size() : size - 1;
    std::memcpy(out, name.data(), kept);
    out[kept] = 0;
    return static_cast<UINT>(kept);
  }
  return static_cast<UINT>(name.size());
}

BOOL DragQueryPoint(HDROP drop, POINT* point) {
  const auto* data = static_cast<const unsigned char*>(GlobalLock(drop));
  if (data == nullptr || GlobalSize(drop) < DROP_HEAD) {
    if (data) GlobalUnlock(drop);
    return FALSE;
  }
  POINT at{static_cast<LONG>(read32(data, 4)), static_cast<LONG>(read32(data, 8))};
  const bool non_client = read32(data, 12) != 0;
  GlobalUnlock(drop);
  // The point is stored even when FALSE is returned for a drop outside the client area; a stale
  // handle or short block leaves it untouched.
  if (point) *point = at;
  return non_client ? FALSE : TRUE;
}

// Whoever receives WM_DROPFILES owns the handle and ends its life here.
void DragFinish(HDROP drop) { GlobalFree(drop); }

BOOL deliver_uri_list_drop(HWND target, POINT point, const std::string& uri_list) {
  HWND receiver = target;
  while (receiver != nullptr && !takes_drops(receiver)) receiver = GetParent(receiver);
  if (receiver == nullptr) return FALSE;
  // Only local files are dropped.
  std::string files;
  for (size_t at = 0; at < uri_list.size();) {
    size_t end = uri_list.find('\n', at);
    if (end == std::string::npos) end = uri_list.size();
    std::string line = uri_list.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.compare(0, 7, "file://") == 0) files += line + "\r\n";
  }
  std::string block = clipboard_import(CF_HDROP, files);
  // Besides refusing an empty list, this proves that the block has its 20-byte head, which the
  // writes at offsets 4 and 8 below rely on.
  if (names_of(reinterpret_cast<const unsigned char*>(block.data()), block.size()).empty()) return FALSE;
  POINT at = point;
  // The point arrived in the client coordinates of the target, but an ancestor may be the one that
  // takes the drop.
  if (receiver != target) MapWindowPoints(target, receiver, &at, 1);
  std::memcpy(block.data() + 4, &at.x, 4);
  std::memcpy(block.data() + 8, &at.y, 4);
  HDROP drop = GlobalAlloc(GMEM_MOVEABLE, block.size());
  void* held = drop ? GlobalLock(drop) : nullptr;
  if (held == nullptr) return FALSE;
  std::memcpy(held, block.data(), block.size());
  GlobalUnlock(drop);
  // Once posted, the block belongs to the receiver. If posting fails nobody will ever see the
  // handle, so it is freed here.
  if (!PostMessageA(receiver, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0)) {
    GlobalFree(drop);
    return FALSE;
  }
  return TRUE;
}

}  // namespace win
