// Accelerator tables and their translation.
#include "Platform/win/accelerators.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Platform/win/handles.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace win {

namespace {

// Turns key messages into WM_COMMAND by way of handle-based tables of chords. A module's entries
// are registered by add_accelerator_resource and kept in a map under a mutex; LoadAcceleratorsA
// copies them into a new table through CreateAcceleratorTableA. TranslateAcceleratorA then tests a
// message against a table's entries in order, using matches. Tables own copies of their entries,
// so destroying one leaves the registered resource intact.
struct accelerator_record : handle_object {
  std::vector<ACCEL> entries;
};

std::shared_ptr<accelerator_record> find_table(HACCEL table) {
  return handles::find_as<accelerator_record>(reinterpret_cast<uintptr_t>(table), handle_kind::accelerator);
}

// The resources by module and lower-case name.
std::mutex& accelerator_resource_lock() {
  // A function-local static exists from its first use, so registration also works from static
  // initialisers in other source files.
  static std::mutex lock;
  return lock;
}
std::map<std::pair<HINSTANCE, std::string>, std::vector<ACCEL>>& accelerator_resources() {
  static std::map<std::pair<HINSTANCE, std::string>, std::vector<ACCEL>> table;
  return table;
}
// Values below 0x10000 are numbers carried in the pointer and must not be read as strings: 101
// becomes "#101". Other names have only A to Z lowered, so "MainKeys" becomes "mainkeys". Both
// callers reject null first, which would otherwise become "#0".
std::string accelerator_resource_key(const char* name) {
  const auto number = reinterpret_cast<uintptr_t>(name);
  if (number < 0x10000) return "#" + std::to_string(number);
  std::string key(name);
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return key;
}

// The high bit of GetKeyState means held down; the low bit is the toggle state and is masked out.
bool down(int key) { return (GetKeyState(key) & 0x8000) != 0; }

bool matches(const ACCEL& entry, const MSG& msg) {
  bool key_message = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
  bool char_message = msg.message == WM_CHAR || msg.message == WM_SYSCHAR;
  if (entry.fVirt & FVIRTKEY) {
    if (!key_message || msg.wParam != entry.key) return false;
    // Modifiers must agree exactly: an entry for Ctrl+S does not fire while Shift is also down.
    return down(VK_SHIFT) == ((entry.fVirt & FSHIFT) != 0) && down(VK_CONTROL) == ((entry.fVirt & FCONTROL) != 0) &&
           down(VK_MENU) == ((entry.fVirt & FALT) != 0);
  }
  // Character entries compare the code as typed, so 'a' and 'A' differ, and FSHIFT and FCONTROL
  // are not looked at.
  if (!char_message || msg.wParam != entry.key) return false;
  // A character chord with FALT needs Alt (WM_SYSCHAR), without it none.
  return ((entry.fVirt & FALT) != 0) == (msg.message == WM_SYSCHAR);
}

}  // namespace

HACCEL CreateAcceleratorTableA(const ACCEL* entries, int count) {
  if (!entries || count <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto record = std::make_shared<accelerator_record>();
  record->entries.assign(entries, entries + count);
  return reinterpret_cast<HACCEL>(handles::add(handle_kind::accelerator, std::move(record)));
}

BOOL DestroyAcceleratorTable(HACCEL table) {
  // The lookup checks the handle's kind first; handles::remove is given only the number and no
  // kind.
  if (!find_table(table)) return FALSE;
  return handles::remove(reinterpret_cast<uintptr_t>(table)) ? TRUE : FALSE;
}

int CopyAcceleratorTableA(HACCEL table, ACCEL* out, int size) {
  auto record = find_table(table);
  if (!record) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  int count = static_cast<int>(record->entries.size());
  if (!out) return count;
  // Copies the smaller of the two counts: room for 10 with 3 entries copies 3 and returns 3.
  int n = size < count ? size : count;
  for (int i = 0; i < n; i++) out[i] = record->entries[static_cast<size_t>(i)];
  return n;
}

BOOL add_accelerator_resource(HINSTANCE module, const char* name, const ACCEL* entries, int count) {
  if (!name || !entries || count <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard guard(accelerator_resource_lock());
  // Registering the same module and name again replaces the earlier entries.
  accelerator_resources()[{module, accelerator_resource_key(name)}].assign(entries, entries + count);
  return TRUE;
}

HACCEL LoadAcceleratorsA(HINSTANCE module, const char* name) {
  std::vector<ACCEL> entries;
  {
    std::lock_guard guard(accelerator_resource_lock());
    auto found = name ? accelerator_resources().find({module, accelerator_resource_key(name)})
                      : accelerator_resources().end();
    if (found == accelerator_resources().end()) {
      SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return nullptr;
    }
    // Copied under the lock, so the table can be built after it is released. The list is never
    // empty, because registration refuses a count below one.
    entries = found->second;
  }
  return CreateAcceleratorTableA(entries.data(), static_cast<int>(entries.size()));
}

int TranslateAcceleratorA(HWND hwnd, HACCEL table, MSG* msg) {
  // The shared pointer keeps the entries alive during the loop, even if the table is destroyed
  // meanwhile.
  auto record = find_table(table);
  if (!record || !msg || !IsWindow(hwnd)) return 0;
  for (const ACCEL& entry : record->entries) {
    if (!matches(entry, *msg)) continue;
    // The first matching entry wins, and the command is handled before this returns. The result is
    // 1 whatever the window made of it.
    SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
    return 1;
  }
  return 0;
}

}  // namespace win
