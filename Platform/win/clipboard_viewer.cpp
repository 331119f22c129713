// The clipboard viewer chain of this process: its first window, told of
// every change, which it passes along the chain to the windows that joined
// before it.
#include <mutex>

#include "Platform/win/clipboard.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace win {

namespace {

// A viewer that does not answer within this time is passed over: a change
// must not hold the writer.
constexpr UINT NOTICE_TIMEOUT_MS = 5000;

std::mutex& chain_lock() {
  static auto* lock = new std::mutex;
  return *lock;
}

HWND& first_viewer() {
  static HWND first = nullptr;
  return first;
}

// The first viewer, forgotten when its window is gone.
HWND live_first_viewer() {
  std::lock_guard guard(chain_lock());
  HWND& first = first_viewer();
  if (first && !IsWindow(first)) first = nullptr;
  return first;
}

void notify(HWND viewer) {
  uintptr_t answer = 0;
  if (viewer) SendMessageTimeoutA(viewer, WM_DRAWCLIPBOARD, 0, 0, SMTO_ABORTIFHUNG, NOTICE_TIMEOUT_MS, &answer);
}

}  // namespace

namespace detail {
void clipboard_start_watch();
}  // namespace detail

HWND SetClipboardViewer(HWND hwnd) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  detail::clipboard_start_watch();
  HWND next = live_first_viewer();
  {
    std::lock_guard guard(chain_lock());
    first_viewer() = hwnd;
  }
  SetLastError(0);
  notify(hwnd);
  return next;
}

BOOL ChangeClipboardChain(HWND remove, HWND next) {
  HWND first = live_first_viewer();
  {
    std::lock_guard guard(chain_lock());
    if (first == remove) {
      first_viewer() = next;
      SetLastError(0);
      return TRUE;
    }
  }
  SetLastError(0);
  uintptr_t answer = 0;
  if (first)
    SendMessageTimeoutA(first, WM_CHANGECBCHAIN, reinterpret_cast<WPARAM>(remove), reinterpret_cast<LPARAM>(next),
                        SMTO_ABORTIFHUNG, NOTICE_TIMEOUT_MS, &answer);
  return TRUE;
}

HWND GetClipboardViewer() { return live_first_viewer(); }

void detail::clipboard_viewers_notify() { notify(live_first_viewer()); }

}  // namespace win
