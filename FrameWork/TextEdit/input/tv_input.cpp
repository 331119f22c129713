// The small services the text view's input files share.
#include "FrameWork/TextEdit/input/tv_input.h"

#include "FrameWork/Dialog/controls/tooltip.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "Platform/win/dialog.h"
#include "Platform/win/input.h"
#include "Platform/win/window.h"

namespace tv_input {

namespace {
// Null until set_operation_recorder is called; record_operation then does nothing.
operation_recorder recorder_in_use = nullptr;
constexpr int MB_OK_SOUND = 0;
}  // namespace

// Returning the refusal's code lets a handler refuse in one statement: return beep().
int beep() {
  win::MessageBeep(MB_OK_SOUND);
  return TV_NOT_USED;
}

void status(const char* text) {
  dll_control_s* record = textview::app();
  // Both the record and its callback may be absent; the text is then dropped without an error.
  if (record != nullptr && record->sb_set_status != nullptr) record->sb_set_status(const_cast<char*>(text));
}

void close_tooltip(int id) {
  if (tooltip::hWnd != nullptr) tooltip::close(id);
}

void guide_tooltip(HWND, const char* text, bool create) {
  win::POINT at{};
  win::GetCursorPos(&at);
  at.x += 12;
  at.y += 16;
  if (create) {
    tooltip::create(TV_GUIDE_TOOLTIP, text, at, 0, -1, tooltip::NO_CAPTURE);
    return;
  }
  // A tooltip with another id may be open by now; moving or relabelling it would disturb its
  // owner, so only the guide's own is touched.
  if (tooltip::hWnd == nullptr || tooltip::ttid != TV_GUIDE_TOOLTIP) return;
  if (text != nullptr) tooltip::set_message(text);
  tooltip::move(at);
}

bool key_down(int virtual_key) { return keyboard::is_key_pressed(virtual_key) != 0; }

void set_operation_recorder(operation_recorder recorder) { recorder_in_use = recorder; }

void record_operation(text_view* view, const char* operation) {
  if (recorder_in_use != nullptr) recorder_in_use(view, operation);
}

}  // namespace tv_input
