// The hint thread of a view: started for a code document with the
// language's call tips, fed the brackets the typing queues, and its results
// carried back to the interface thread. The thread never touches the view:
// it leaves its newest results in a mailbox of its own and posts the edit
// window a notice; the view shows them (status bar, bracket mark, tooltip)
// on its own thread.
#include <memory>
#include <mutex>
#include <string>

#include "FrameWork/Dialog/controls/tooltip.h"
#include "FrameWork/Frame/frame/status_bar.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/TextEdit/hints/tv_hint_worker.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "FrameWork/TextEdit/view/tv_messages.h"
#include "Platform/win/gdi.h"
#include "Platform/win/mdi.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

constexpr int CALL_TIP_ID = 202;
constexpr int CALL_TIP_STYLE = 2;
constexpr uint32_t SCRIPT_TYPE = 26640, JAVASCRIPT_TYPE = 26631;

// What the thread has to show, newest only; shared by the thread and the
// view, owned by neither.
struct hint_mailbox_s {
  std::mutex lock;
  bool status_set = false, mark_set = false, tip_set = false;
  std::string status;
  uint32_t colour = 0;
  int mark[4] = {-1, -1, -1, -1};
  std::string tip;
  int tip_column = 0, tip_line = 0, tip_ms = 0;
};

// The view's worker and the mailbox it posts into, behind hint_thread.
struct hint_host_s {
  std::unique_ptr<tv_hint_worker> worker;
  std::shared_ptr<hint_mailbox_s> mailbox;
  mapped_data* document = nullptr;
};

hint_host_s* hint_host_of(const text_view* view) { return static_cast<hint_host_s*>(view->hint_thread); }

// Program and script types: bits 12 to 15 are 6 and bit 11 is set.
bool hint_code_type(uint32_t type) { return (type & 0xF800) == 0x6800; }

// The outputs of the thread: each fills the mailbox and posts the notice.
tv_hint_outputs_s hint_outputs(const std::shared_ptr<hint_mailbox_s>& mailbox, HWND window) {
  tv_hint_outputs_s outputs;
  outputs.status = [mailbox, window](const std::string& text, uint32_t colour) {
    {
      std::lock_guard<std::mutex> hold(mailbox->lock);
      mailbox->status_set = true;
      mailbox->status = text;
      mailbox->colour = colour;
    }
    win::PostMessageA(window, TVM_HINT_RESULTS, 0, 0);
  };
  outputs.mark = [mailbox, window](int column, int line, int match_column, int match_line) {
    {
      std::lock_guard<std::mutex> hold(mailbox->lock);
      mailbox->mark_set = true;
      mailbox->mark[0] = column, mailbox->mark[1] = line, mailbox->mark[2] = match_column,
      mailbox->mark[3] = match_line;
    }
    win::PostMessageA(window, TVM_HINT_RESULTS, 0, 0);
  };
  outputs.tip = [mailbox, window](const std::string& text, int column, int line, int milliseconds) {
    {
      std::lock_guard<std::mutex> hold(mailbox->lock);
      mailbox->tip_set = true;
      mailbox->tip = text;
      mailbox->tip_column = column, mailbox->tip_line = line, mailbox->tip_ms = milliseconds;
    }
    win::PostMessageA(window, TVM_HINT_RESULTS, 0, 0);
  };
  return outputs;
}

// Whether the view's container is the frame's active window; a view with
// no frame around it counts as active.
bool hint_view_active(const text_view* view) {
  HWND client = support::app()->hwMDIClient;
  if (client == nullptr || !win::IsWindow(client)) return true;
  auto active = reinterpret_cast<HWND>(win::SendMessageA(client, win::WM_MDIGETACTIVE, 0, 0));
  for (HWND up = view->own_window; up != nullptr; up = win::GetParent(up))
    if (up == active) return true;
  return false;
}

}  // namespace

int text_view::hint_start() {
  if (document == nullptr || !hint_code_type(document->file_type)) {
    hint_stop();
    return 0;
  }
  if (hint_host_s* host = hint_host_of(this); host != nullptr && host->document == document) return 0;
  hint_stop();
  // 8. The language's call tips, from the program folder's "Help" folder.
  auto tips = std::make_shared<tv_call_tips>();
  const char* file = tv_call_tip_file(document->file_type);
  if (file[0] != 0) tips->load_file((support::program_folder() + "Help/" + file).c_str());
  // 10.
  auto host = std::make_unique<hint_host_s>();
  host->mailbox = std::make_shared<hint_mailbox_s>();
  host->document = document;
  tv_hint_options_s options;
  options.call_tips = document->file_type == SCRIPT_TYPE || document->file_type == JAVASCRIPT_TYPE;
  hint_count = 0;
  brace_match[0] = brace_match[1] = brace_match[2] = brace_match[3] = -1;
  host->worker = std::make_unique<tv_hint_worker>(tv_document_lines(document), std::move(tips),
                                                  hint_outputs(host->mailbox, own_window), options);
  hint_thread = host.release();
  return 0;
}

void text_view::hint_stop() {
  hint_host_s* host = hint_host_of(this);
  if (host == nullptr) return;
  hint_thread = nullptr;
  hint_count = -1;
  host->worker->stop();
  delete host;
  hint_count = -3;
  brace_match[0] = brace_match[1] = brace_match[2] = brace_match[3] = -1;
}

bool text_view::hint_submit(char typed, int column, int line) {
  hint_host_s* host = hint_host_of(this);
  if (host == nullptr) return false;
  const bool queued = host->worker->request(typed, column, line);
  hint_count = host->worker->pending();
  return queued;
}

void text_view::hint_show_results() {
  hint_host_s* host = hint_host_of(this);
  if (host == nullptr) return;
  hint_mailbox_s taken;
  {
    hint_mailbox_s& box = *host->mailbox;
    std::lock_guard<std::mutex> hold(box.lock);
    taken.status_set = box.status_set, taken.mark_set = box.mark_set, taken.tip_set = box.tip_set;
    taken.status = box.status, taken.colour = box.colour, taken.tip = box.tip;
    for (int n = 0; n < 4; ++n) taken.mark[n] = box.mark[n];
    taken.tip_column = box.tip_column, taken.tip_line = box.tip_line, taken.tip_ms = box.tip_ms;
    box.status_set = box.mark_set = box.tip_set = false;
  }
  const bool active = hint_view_active(this);
  if (taken.mark_set && active) {
    for (int n = 0; n < 4; ++n) brace_match[n] = taken.mark[n];
    win::InvalidateRect(own_window, nullptr, FALSE);
  }
  if (taken.status_set && active) status_bar::bar().set_left_message(taken.status.c_str(), taken.colour);
  if (taken.tip_set) {
    // One line below and one column right of the bracket, a quarter of a
    // line lower, in screen coordinates.
    const int column = taken.tip_column - view_area.left_column;
    const int line = taken.tip_line - view_area.top_line;
    win::POINT at{sidebar_width + (column > 0 ? column : 0) * char_width,
                  (line > 0 ? line : 0) * line_height + line_height / 4};
    win::ClientToScreen(own_window, &at);
    tooltip::create(CALL_TIP_ID, taken.tip.c_str(), at, 0, taken.tip_ms, CALL_TIP_STYLE);
  }
}
