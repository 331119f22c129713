#include "FrameWork/TextEdit/script/tv_script_run.h"

#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/xstring_edit.h"
#include "FrameWork/Support/strings/xstring_shorten.h"
#include "Platform/win/message.h"

tv_script_run_s::tv_script_run_s() {
  breakpoint_memory = mem_object::new_mem_object("bpm", "script_run");
  request.debugger_link = nullptr;
}

tv_script_run_s::~tv_script_run_s() {
  if (breakpoint_memory != nullptr) mem_object::delete_mem_object(breakpoint_memory);
}

int tv_build_breakpoint_map(mapped_data* document, tv_script_run_s* run) {
  if (run == nullptr || run->breakpoint_memory == nullptr) return ERROR_CONTEXT;
  mem_object& memory = *run->breakpoint_memory;
  if (memory.is_allocated()) memory.reset(0);
  run->breakpoint_count = 0;
  run->debugger.breakpoints = nullptr;
  run->debugger.breakpoint_count = 0;
  if (document == nullptr) return 0;
  const int lines = document->get_total_lines();
  for (int line = 0; line < lines; ++line) {
    uint16_t flags = 0;
    if (document->get_line_user_flags(line, &flags) < 0 || !(flags & TV_LINE_BREAKPOINT)) continue;
    if (!memory.is_allocated()) {
      int result = memory.alloc(sizeof(tv_breakpoint_s), "bpm", "script_run", 16);
      if (result < 0) return result;
    }
    void* address = nullptr;
    mem_acd_s* acd = memory;
    if (acd->used + 1 >= acd->allocated) {
      int result = memory.auto_realloc(&address, 16);
      if (result < 0) return result;
    }
    auto* entries = static_cast<tv_breakpoint_s*>(memory.get_pointer());
    entries[run->breakpoint_count] = tv_breakpoint_s{line, 0, line};
    acd->used = ++run->breakpoint_count;
  }
  run->debugger.breakpoints = static_cast<const uint8_t*>(memory.get_pointer());
  run->debugger.breakpoint_count = run->breakpoint_count;
  return 0;
}

int tv_toggle_line_breakpoint(mapped_data* document, int line) {
  if (document == nullptr) return ERROR_PARAMETER;
  uint16_t flags = 0;
  int result = document->get_line_user_flags(line, &flags);
  if (result < 0) return result;
  result = document->set_line_user_flags(line, static_cast<uint16_t>(flags ^ TV_LINE_BREAKPOINT));
  return result < 0 ? result : 0;
}

int tv_debug_key_of(int id) {
  switch (id) {
    case SCRIPT_RUN_DEBUG: return TV_KEY_F5;
    case SCRIPT_RUN_STEP: return TV_KEY_F10;
    case SCRIPT_RUN_STEP_INTO: return TV_KEY_F11;
    case SCRIPT_RUN_STEP_OUT_BLOCK: return TV_KEY_F12;
    case SCRIPT_RUN_STEP_OUT_FUNCTION: return TV_KEY_F8;
    default: return 0;
  }
}

int tv_debug_start_key_of(int id) {
  switch (id) {
    case SCRIPT_RUN_DEBUG: return TV_KEY_F5;
    case SCRIPT_RUN_STEP: return TV_KEY_F10;
    case SCRIPT_RUN_STEP_INTO: return TV_KEY_F11;
    default: return 0;
  }
}

tv_script_state_s& tv_script_state() {
  static tv_script_state_s state;
  return state;
}

int tv_debug_session_count() {
  dll_control_s* app = support::app();
  return app ? static_cast<int>(app->isd_mode & 0xF) : 0;
}

void tv_debug_session_add(int delta) {
  dll_control_s* app = support::app();
  if (app == nullptr) return;
  int count = static_cast<int>(app->isd_mode & 0xF) + delta;
  if (count < 0) count = 0;
  if (count > 0xF) count = 0xF;
  app->isd_mode = (app->isd_mode & ~0xFu) | static_cast<uint32_t>(count);
}

int tv_script_run_stop(int id) {
  HWND window = tv_script_state().script_run_window;
  if (window == nullptr) return TV_SCRIPT_NOT_RUNNING;
  if (id == SCRIPT_RUN_STOP) win::PostMessageA(window, WM_SCRIPT_DEBUG_KEY, 0, TV_KEY_BREAK);
  return 0;
}

int tv_debug_get_key(script*) {
  win::MSG message{};
  for (;;) {
    const BOOL got = win::GetMessageA(&message, nullptr, 0, 0);
    if (got == 0) {
      // The program is ending: keep the quit for the outer loop, stop the run.
      win::PostQuitMessage(static_cast<int>(message.wParam));
      return TV_KEY_BREAK;
    }
    if (got < 0) return TV_KEY_BREAK;
    if (message.message == WM_SCRIPT_DEBUG_KEY && message.wParam == 0) return static_cast<int>(message.lParam);
    if (message.message == win::WM_KEYDOWN) {
      const int key = static_cast<int>(message.wParam);
      if (key == TV_KEY_BREAK || key == TV_KEY_F5 || (key >= TV_KEY_F8 && key <= TV_KEY_F12)) return key;
    }
    win::TranslateMessage(&message);
    win::DispatchMessageA(&message);
  }
}

std::vector<std::string> tv_trace_dump(const char* file_name, const sl_trace_ring_s& ring, int position,
                                       const tv_trace_source& source) {
  std::vector<std::string> lines;
  lines.push_back(std::string("Cadrel Execution Trace Dump: ") + (file_name ? file_name : ""));
  if (ring.entries == nullptr || ring.count <= 0) return lines;
  if (position < 0 || position >= ring.count) position = 0;
  int previous_line = -1;
  bool have_previous = false;
  // From the entry after the last written round to that one again.
  for (int step = 1; step <= ring.count; ++step) {
    const sl_trace_ring_entry_s& entry = ring.entries[(position + step) % ring.count];
    if (entry.kind == 0) continue;  // never written
    if (entry.statement < 0) {
      lines.emplace_back("---- -- :: ====== SCRIPT ENTRY ======");
      continue;
    }
    int line = -1;
    std::string text;
    if (!source || !source(entry.statement, &line, &text)) line = entry.statement;
    char cut[256 + 8];
    xString::trail_off(text.c_str(), cut, 256);
    char spaced[256 + 8];
    xString::copy_word_spaces(cut, spaced, 256);
    char row[400];
    const bool back = have_previous && line < previous_line;
    std::snprintf(row, sizeof row, "%1s %4d %2d :: %s", back ? "^" : " ", line, static_cast<int>(entry.depth), spaced);
    lines.emplace_back(row);
    previous_line = line;
    have_previous = true;
  }
  return lines;
}
