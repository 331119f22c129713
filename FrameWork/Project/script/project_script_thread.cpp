// The hand-off of background scripts' "Project" calls to the thread of the
// user interface: the project database is never touched from two threads.
// A message-only window of that thread runs each call it is sent, and the
// script's thread waits for the answer.
#include <atomic>
#include <functional>

#include "FrameWork/Project/interface/project_record.h"
#include "FrameWork/Project/script/project_script_detail.h"
#include "FrameWork/Support/core/app_record.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

constexpr UINT RELAY_RUN = 0x8000 + 0x258;  // WM_APP + the group's byte
constexpr const char* RELAY_CLASS = "project_script_relay";

std::atomic<uint32_t> relay_thread{0};
std::atomic<HWND> relay_window{nullptr};

LRESULT relay_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == RELAY_RUN && lparam != 0) return (*reinterpret_cast<const std::function<int()>*>(lparam))();
  return win::DefWindowProcA(window, message, wparam, lparam);
}

}  // namespace

namespace project_script_detail {

void keep_interface_thread() {
  relay_thread = win::GetCurrentThreadId();
  if (relay_window.load() != nullptr || project::app()->hwFrame == nullptr) return;
  win::WNDCLASSEXA kind{};
  kind.cbSize = sizeof kind;
  kind.lpfnWndProc = relay_procedure;
  kind.lpszClassName = RELAY_CLASS;
  win::RegisterClassExA(&kind);
  relay_window = win::CreateWindowExA(0, RELAY_CLASS, "", 0, 0, 0, 0, 0, win::HWND_MESSAGE, nullptr, nullptr, nullptr);
}

int run_on_interface_thread(const std::function<int()>& work) {
  HWND relay = relay_window.load();
  if (relay == nullptr || win::GetCurrentThreadId() == relay_thread.load() || !win::IsWindow(relay)) return work();
  return static_cast<int>(win::SendMessageA(relay, RELAY_RUN, 0, reinterpret_cast<LPARAM>(&work)));
}

}  // namespace project_script_detail
