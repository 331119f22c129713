// Message queues, one per thread: sending (served at once on the window's own
// thread, across threads while the receiver pumps or waits), posting,
// retrieval with filters, dispatch, and WM_QUIT.
#pragma once
#include "Platform/win/win_defs.h"

namespace win {

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT SendMessageTimeoutA(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT flags, UINT timeout_ms,
                            uintptr_t* result);
BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
BOOL PostThreadMessageA(DWORD thread_id, UINT message, WPARAM wparam, LPARAM lparam);
void PostQuitMessage(int exit_code);

// 1 for a message, 0 for WM_QUIT, -1 for a bad filter window.
BOOL GetMessageA(MSG* msg, HWND hwnd, UINT filter_min, UINT filter_max);
BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT filter_min, UINT filter_max, UINT remove);
LRESULT DispatchMessageA(const MSG* msg);
// Posts WM_CHAR for key-downs of keys that type a character.
BOOL TranslateMessage(const MSG* msg);
BOOL WaitMessage();
// Waits up to `timeout_ms` for a message (INFINITE waits); serves sends meanwhile.
// Answers 0 when something arrived, 258 (WAIT_TIMEOUT) otherwise.
DWORD MsgWaitForMessages(DWORD timeout_ms);
BOOL InSendMessage();
DWORD GetMessageTime();
DWORD GetQueueStatus(UINT flags);

// Timers: WM_TIMER arrives through the queue of the window's thread.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse_ms, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

constexpr DWORD WAIT_TIMEOUT = 258;

}  // namespace win
