// The ActiveX host: container tables of 300 slots per kind and the
// container windows, whose creation asks the platform's automation layer
// for the control by class id.
#include "FrameWork/Objects/AFXViewer/afxportal.h"

#include <array>
#include <cstring>
#include <memory>

#include "FrameWork/Support/core/result_codes.h"
#include "Platform/automation.h"
#include "Platform/win/input.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr char CONTAINER_CLASS[] = "afx_control_container";
constexpr int CONTROL_ID = 1000;

// A container: its window and its slot. (A document on a file cloud would
// get a temporary local copy for the control; with no control to load it,
// none is made here.)
struct container {
  HWND window = nullptr;
  int slot = -1;
  ~container() {
    if (window != nullptr) DestroyWindow(window);
  }
};

struct table {
  std::array<std::unique_ptr<container>, afxportal::SLOTS> slots;
  int count = 0;
};

table& table_of(int kind) {
  static table pdf, flash;
  return kind == afxportal::FT_PDF ? pdf : flash;
}

const char* class_id_of(int kind) { return kind == afxportal::FT_PDF ? afxportal::READER_CLASS_ID : afxportal::FLASH_CLASS_ID; }

// The control is made when the container window is: no control, no window.
LRESULT container_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lparam);
    const int kind = create != nullptr ? static_cast<int>(reinterpret_cast<intptr_t>(create->lpCreateParams)) : 0;
    if (!automation::class_registered(class_id_of(kind))) return -1;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

bool register_container_class() {
  static const bool registered = [] {
    WNDCLASSEXA window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    window_class.lpfnWndProc = &container_procedure;
    window_class.hCursor = LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_ARROW));
    window_class.lpszClassName = CONTAINER_CLASS;
    return RegisterClassExA(&window_class) != 0;
  }();
  return registered;
}

}  // namespace

int afxportal::slots_used(int of_kind) { return table_of(of_kind).count; }

int afxportal::is_available(int of_kind) {
  if (of_kind != FT_PDF && of_kind != FT_FLASH) return 0;
  return automation::class_registered(class_id_of(of_kind)) ? 1 : 0;
}

int afxportal::open_control(HWND host_window, const char* path, int of_kind) {
  // 1. The kind and the host.
  kind = of_kind;
  host = host_window;
  if (kind != FT_PDF && kind != FT_FLASH) return 0;
  // 2. A table that has ever held 300 containers takes no more.
  table& t = table_of(kind);
  if (t.count >= SLOTS) {
    index = -1;
    return -1;
  }
  // 3. The first empty slot below the count, else the next one.
  int slot = 0;
  while (slot < t.count && t.slots[static_cast<size_t>(slot)]) ++slot;
  if (slot == t.count) ++t.count;
  t.slots[static_cast<size_t>(slot)] = std::make_unique<container>();
  t.slots[static_cast<size_t>(slot)]->slot = slot;
  index = slot;
  // 4. The container window, which makes the control.
  register_container_class();
  HWND window = CreateWindowExA(0, CONTAINER_CLASS, kind == FT_PDF ? "Reader Container" : "Flash Container",
                                WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, host, reinterpret_cast<HMENU>(CONTROL_ID), nullptr,
                                reinterpret_cast<void*>(static_cast<intptr_t>(kind)));
  if (window == nullptr) return ERROR_FUNCTION_NOT_SUPPORTED;
  t.slots[static_cast<size_t>(slot)]->window = window;
  // 5. and 6. No control class exists here, so no window reaches this point.
  (void)path;
  return 0;
}

void afxportal::resize() {
  if (index == -1) return;
  container* c = table_of(kind).slots[static_cast<size_t>(index)].get();
  if (c == nullptr || c->window == nullptr) return;
  RECT area{};
  GetWindowRect(host, &area);
  MoveWindow(c->window, 0, 0, area.right - area.left, area.bottom - area.top, FALSE);
}

int afxportal::close() {
  if (index == -1) return 0;
  table_of(kind).slots[static_cast<size_t>(index)].reset();
  index = -1;
  return 0;
}
