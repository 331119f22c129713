// Per-thread message queues: sent messages (served on the receiver's thread
// while it pumps or waits), posted messages, WM_PAINT and WM_TIMER made when
// the queue is otherwise empty, WM_QUIT, and timers.
#include <algorithm>
#include <atomic>
#include <map>

#include "Platform/key_state.h"
#include "Platform/win/backend.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"
#include "Platform/win/window_detail.h"

namespace win {

using detail::clock;
using detail::find_window;
using detail::sent_message;
using detail::thread_queue;

namespace {

// Ids start at 1 because 0 in this_thread_id means that the thread has not been given one yet.
std::atomic<uint32_t> next_thread_id{1};

// The mutex and the map below are allocated once and never freed, so a thread that ends while the
// process shuts down can still unregister its queue.
std::mutex& registry_lock() {
  static auto* lock = new std::mutex;
  return *lock;
}
// Weak pointers let other threads find a queue by id without keeping it alive. The owning
// references are the thread's own holder and those held elsewhere, such as in window records and
// sends in progress.
std::map<uint32_t, std::weak_ptr<thread_queue>>& registry() {
  static auto* map = new std::map<uint32_t, std::weak_ptr<thread_queue>>;
  return *map;
}

// Fails the sends still waiting on a queue whose thread has ended.
void abandon_sends(thread_queue& queue) {
  std::deque<std::shared_ptr<sent_message>> waiting;
  {
    // Clearing alive and emptying the list happen under one lock. Senders test alive under the
    // same lock before they add an entry, so no send can slip in after the swap and wait for an
    // answer that never comes.
    std::lock_guard guard(queue.lock);
    queue.alive = false;
    waiting.swap(queue.incoming);
  }
  for (auto& sent : waiting) {
    // The queue's own lock has been released by now. Each sender is answered under its own lock,
    // because that is the lock it holds while testing done; result 0 is what it then reports.
    std::lock_guard guard(sent->sender->lock);
    sent->done = true;
    sent->result = 0;
    sent->sender->wake.notify_all();
  }
}

// The thread's queue; on thread exit its windows are destroyed and waiting
// senders released.
struct queue_holder {
  std::shared_ptr<thread_queue> queue;
  ~queue_holder() {
    if (!queue) return;
    // The handles are a list taken beforehand, and destroying one window may remove others, so
    // each is looked up again before it is used. Windows with a parent are passed over here.
    for (HWND hwnd : detail::windows_of_thread(queue->thread_id))
      if (auto w = find_window(hwnd); w && !w->parent) DestroyWindow(hwnd);
    // This comes after the windows are destroyed, because the queue refuses posts and sends from
    // other threads once alive is false.
    abandon_sends(*queue);
    std::lock_guard guard(registry_lock());
    registry().erase(queue->thread_id);
  }
};

thread_local queue_holder holder;
thread_local uint32_t this_thread_id = 0;

bool in_range(UINT message, UINT low, UINT high) {
  // Low and high both 0 mean no filtering by message. Otherwise both ends are included: 0x100 to
  // 0x102 accepts 0x102 and rejects 0x103.
  if (low == 0 && high == 0) return true;
  return message >= low && message <= high;
}

bool matches(const MSG& msg, HWND filter, UINT low, UINT high) {
  // A filter of -1 selects only messages without a window, a null filter accepts any window, and
  // any other value must equal the message's handle.
  if (filter == reinterpret_cast<HWND>(static_cast<intptr_t>(-1))) {
    if (msg.hwnd) return false;
  } else if (filter && msg.hwnd != filter) {
    return false;
  }
  return in_range(msg.message, low, high);
}

// Serves every send waiting on the queue; the caller holds no lock.
void serve_sends(thread_queue& queue) {
  for (;;) {
    std::shared_ptr<sent_message> sent;
    {
      // The lock covers just the removal of one entry. The procedure runs without it, so it may
      // post, send or pump on this same queue; the mutex is not recursive and would otherwise
      // block its own thread.
      std::lock_guard guard(queue.lock);
      if (queue.incoming.empty()) return;
      sent = queue.incoming.front();
      queue.incoming.pop_front();
    }
    LRESULT result = 0;
    // If the window has gone since the send was queued, no procedure runs, but the sender is still
    // released below with result 0.
    if (auto window = find_window(sent->hwnd)) {
      {
        std::lock_guard guard(queue.lock);
        // A depth rather than a flag, since a procedure that pumps messages can come back here and
        // serve another send. InSendMessage stays true until the outermost one returns.
        queue.send_depth++;
      }
      result = detail::call_procedure(window, sent->message, sent->wparam, sent->lparam);
      std::lock_guard guard(queue.lock);
      queue.send_depth--;
    }
    // The result is stored and done is set under the sender's lock, the one its wait holds while
    // testing done, so the wake cannot fall between that test and the sleep.
    std::lock_guard guard(sent->sender->lock);
    sent->result = result;
    sent->done = true;
    sent->sender->wake.notify_all();
  }
}

// The due timer of the queue that matches the filter; re-armed when taken.
bool take_timer(thread_queue& queue, HWND filter, UINT low, UINT high, bool remove, MSG* msg) {
  std::lock_guard guard(queue.lock);
  auto now = clock::now();
  for (auto& timer : queue.timers) {
    // A timer message is built on demand and not kept in the posted list. Its lParam carries the
    // timer procedure, which DispatchMessageA reads back.
    MSG candidate{timer.hwnd, WM_TIMER, timer.id, reinterpret_cast<LPARAM>(timer.proc), detail::tick_now(), {}};
    if (timer.due > now || !matches(candidate, filter, low, high)) continue;
    // Re-arming counts from now and not from the old due time, so missed periods fold into one
    // message. A 10 ms timer due at 100 and taken at 135 is next due at 145. A peek without
    // removal leaves it due.
    if (remove) timer.due = now + std::chrono::milliseconds(timer.interval);
    *msg = candidate;
    return true;
  }
  return false;
}

// The time is part of the comparison, and post_raw_input keeps it distinct among otherwise equal
// entries, so a match points at one particular message.
bool same_message(const MSG& a, const MSG& b) {
  return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam &&
         a.time == b.time;
}

// Input the toolkit posted is looked at when it is first found, as Windows
// does when it takes input from the system queue: activation, cursors and
// mouse tracking happen then. True when the message is still to be taken.
bool take_raw_input(thread_queue& queue, std::unique_lock<std::mutex>& guard, const MSG& found) {
  // The guard must be held on entry and is held again on return. A result of true means it was
  // never released, so the caller's iterator is still valid; after false the queue may have
  // changed and the scan must start over.
  if (queue.raw.empty()) return true;
  auto record = std::find_if(queue.raw.begin(), queue.raw.end(),
                             [&](const thread_queue::raw_record& r) { return same_message(r.msg, found); });
  if (record == queue.raw.end()) return true;
  int kind = record->kind;
  // The record is removed before the lock is dropped, so each input is looked at once. If it is
  // not eaten, its message stays posted and the next scan finds no record and hands it out as an
  // ordinary message.
  queue.raw.erase(record);
  guard.unlock();
  bool eaten = detail::raw_input_arrived(found, kind);
  guard.lock();
  if (eaten) {
    // The message is searched for afresh, because the call above ran unlocked and may have altered
    // the posted list or already taken the message.
    auto at = std::find_if(queue.posted.begin(), queue.posted.end(), [&](const MSG& m) { return same_message(m, found); });
    if (at != queue.posted.end()) queue.posted.erase(at);
  }
  return false;
}

// One pass over the queue: the first message that matches, or false.
bool take_message(thread_queue& queue, HWND filter, UINT low, UINT high, bool remove, MSG* msg) {
  for (;;) {
    // Sends are served before each scan, and before the lock is taken, since serve_sends locks the
    // queue itself. This happens for peeks as well.
    serve_sends(queue);
    std::unique_lock guard(queue.lock);
    bool looked_at_input = false;
    for (auto at = queue.posted.begin(); at != queue.posted.end(); ++at) {
      if (!matches(*at, filter, low, high)) continue;
      // Raw input changes the queue while it is looked at: look again.
      MSG found = *at;
      if (!take_raw_input(queue, guard, found)) {
        looked_at_input = true;
        break;
      }
      *msg = found;
      if (remove) queue.posted.erase(at);
      queue.last_time = msg->time;
      return true;
    }
    if (looked_at_input) continue;
    bool thread_filter = !filter || filter == reinterpret_cast<HWND>(static_cast<intptr_t>(-1));
    // WM_QUIT is a flag, not a queue entry, so it is reached only when no posted message matches.
    // The message range is not applied to it, but a filter on one window holds it back.
    if (queue.quit_posted && thread_filter) {
      *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.quit_code), 0, detail::tick_now(), {}};
      if (remove) queue.quit_posted = false;
      return true;
    }
    break;
  }
  // The loop's guard has been released here, which take_timer relies on because it takes the lock
  // itself. Painting comes before timers. WM_PAINT is not taken off anything, even with remove
  // set: it is found again while the window's update is pending.
  if (in_range(WM_PAINT, low, high) && filter != reinterpret_cast<HWND>(static_cast<intptr_t>(-1))) {
    if (HWND to_paint = detail::window_needing_paint(queue.thread_id, filter)) {
      *msg = MSG{to_paint, WM_PAINT, 0, 0, detail::tick_now(), {}};
      return true;
    }
  }
  return take_timer(queue, filter, low, high, remove, msg);
}

bool valid_filter(HWND filter) {
  if (!filter || filter == reinterpret_cast<HWND>(static_cast<intptr_t>(-1))) return true;
  if (!IsWindow(filter)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  return true;
}

// The window back end when the calling thread runs the toolkit, whose
// events are then served while the thread waits for messages.
window_backend* toolkit_here() {
  window_backend* backend = current_window_backend();
  return backend && backend->toolkit_thread() ? backend : nullptr;
}

// How long the toolkit's thread sleeps between servings of its events.
constexpr auto toolkit_slice = std::chrono::milliseconds(10);

// Waits until the queue is poked or `deadline` passes; sends are served.
void wait_for_change(thread_queue& queue, uint64_t seen, clock::time_point deadline) {
  // The result carries no reason for waking: a change, a due timer, the deadline or a toolkit
  // slice all just return, and the callers scan the queue again. On the toolkit's thread with no
  // deadline and a timer due in 50 ms, the sleep lasts at most 10 ms.
  window_backend* toolkit = toolkit_here();
  // Input turned into posted messages wakes the wait at once.
  if (toolkit) toolkit->pump();
  // Taken only after the toolkit has been pumped, since the posting functions lock this same
  // mutex.
  std::unique_lock guard(queue.lock);
  auto timer_due = clock::time_point::max();
  for (auto& timer : queue.timers) timer_due = std::min(timer_due, timer.due);
  deadline = std::min(deadline, timer_due);
  if (toolkit) deadline = std::min(deadline, clock::now() + toolkit_slice);
  // The caller read seen before it scanned the queue. Anything posted between that scan and this
  // wait has raised wake_count, so the test is true at once and the message is not slept through.
  auto changed = [&] { return queue.wake_count != seen || !queue.incoming.empty(); };
  // A deadline of max() stands for none, so the wait then uses no clock at all.
  if (deadline == clock::time_point::max()) queue.wake.wait(guard, changed);
  else queue.wake.wait_until(guard, deadline, changed);
}

// Types a character for key-downs of keys that make one.
int character_of_key(WPARAM key) {
  // Used by TranslateMessage when no typed text was recorded. Letter keys carry upper-case codes,
  // so without shift 'A' (65) becomes 97, 'a'. A digit key with shift falls through to -1, meaning
  // no character.
  bool shift = platform::key_is_down(VK_SHIFT);
  if (key >= 'A' && key <= 'Z') return shift ? static_cast<int>(key) : static_cast<int>(key) + 32;
  if (key >= '0' && key <= '9' && !shift) return static_cast<int>(key);
  if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) return '0' + static_cast<int>(key - VK_NUMPAD0);
  switch (key) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_BACK: return 8;
    case VK_TAB: return '\t';
    case VK_ESCAPE: return 27;
    default: return -1;
  }
}

}  // namespace

namespace detail {

std::shared_ptr<thread_queue> current_queue() {
  // The queue is made on a thread's first use of it. Until then other threads cannot find it, and
  // PostThreadMessageA to that thread fails.
  if (!holder.queue) {
    holder.queue = std::make_shared<thread_queue>();
    holder.queue->thread_id = GetCurrentThreadId();
    std::lock_guard guard(registry_lock());
    registry()[holder.queue->thread_id] = holder.queue;
  }
  return holder.queue;
}

std::shared_ptr<thread_queue> queue_of_thread(uint32_t thread_id) {
  std::lock_guard guard(registry_lock());
  auto found = registry().find(thread_id);
  // Locking the weak pointer gives null if the queue is already gone, so the caller sees an ended
  // thread and an unknown id alike.
  return found == registry().end() ? nullptr : found->second.lock();
}

void poke(thread_queue& queue) {
  std::lock_guard guard(queue.lock);
  // Raising the count under the lock is what ends the wait; a bare notify would find the condition
  // unchanged and go back to sleep.
  queue.wake_count++;
  queue.wake.notify_all();
}

LRESULT call_procedure(const std::shared_ptr<window_record>& window, UINT message, WPARAM wparam, LPARAM lparam) {
  WNDPROC proc;
  {
    // The procedure is copied under the tree lock and called without it, so it can use window
    // functions that take that lock. The caller's shared pointer keeps the record alive even if
    // the procedure destroys the window.
    std::lock_guard guard(tree_lock());
    proc = window->proc;
  }
  return proc ? proc(window->hwnd, message, wparam, lparam) : 0;
}

void drop_window_entries(HWND hwnd, thread_queue& queue) {
  std::lock_guard guard(queue.lock);
  std::erase_if(queue.timers, [hwnd](const timer_record& t) { return t.hwnd == hwnd; });
  std::erase_if(queue.posted, [hwnd](const MSG& m) { return m.hwnd == hwnd; });
  std::erase_if(queue.raw, [hwnd](const thread_queue::raw_record& r) { return r.msg.hwnd == hwnd; });
  std::erase_if(queue.typed, [hwnd](const thread_queue::typed_key& k) { return k.msg.hwnd == hwnd; });
}

// The count is cut to 32 bits, so it wraps to 0 after about 49.7 days. Times should be compared by
// unsigned difference.
DWORD tick_now() {
  return static_cast<DWORD>(
      std::chrono::duration_cast<std::chrono::milliseconds>(clock::now().time_since_epoch()).count());
}

}  // namespace detail

DWORD GetCurrentThreadId() {
  if (this_thread_id == 0) this_thread_id = next_thread_id++;
  return this_thread_id;
}

LRESULT SendMessageTimeoutA(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT, UINT timeout_ms,
                            uintptr_t* result) {
  // The return value tells only whether the send completed, 1 or 0; the procedure's answer goes
  // through result, which is cleared first so that failures leave 0 there.
  if (result) *result = 0;
  auto window = find_window(hwnd);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // On the window's own thread the procedure is called directly, and the timeout plays no part.
  if (window->thread_id == GetCurrentThreadId()) {
    LRESULT answer = detail::call_procedure(window, message, wparam, lparam);
    if (result) *result = static_cast<uintptr_t>(answer);
    return 1;
  }
  // The send object is shared by both sides. It also holds this thread's queue, so the receiver
  // can always lock the sender's queue to answer.
  auto receiver = window->queue;
  auto me = detail::current_queue();
  auto sent = std::make_shared<sent_message>();
  *sent = sent_message{hwnd, message, wparam, lparam, 0, false, me};
  {
    std::lock_guard guard(receiver->lock);
    if (!receiver->alive) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    receiver->incoming.push_back(sent);
    receiver->wake_count++;
    receiver->wake.notify_all();
  }
  auto deadline = timeout_ms == INFINITE ? clock::time_point::max()
                                         : clock::now() + std::chrono::milliseconds(timeout_ms);
  // While waiting, serve sends made to this thread, so that two threads
  // sending to each other never lock up.
  for (;;) {
    serve_sends(*me);
    std::unique_lock guard(me->lock);
    // If A sends to B and B's procedure sends back to A, A serves that send at the top of this
    // loop, B gets its answer and finishes, and A then finds done set.
    if (sent->done) break;
    if (!me->incoming.empty()) continue;
    if (clock::now() >= deadline) {
      // This thread's lock is released before the receiver's is taken. Holding both would let two
      // threads that send to each other block on each other's mutex.
      guard.unlock();
      std::lock_guard receiver_guard(receiver->lock);
      auto& list = receiver->incoming;
      // An entry still in the list has not been started, so it can be withdrawn and the send
      // reported as timed out. Once the receiver has taken it, the deadline no longer applies.
      auto at = std::find(list.begin(), list.end(), sent);
      if (at != list.end()) {
        list.erase(at);
        SetLastError(ERROR_TIMEOUT);
        return 0;
      }
      continue;  // being served now: the answer comes
    }
    auto wake = [&] { return sent->done || !me->incoming.empty(); };
    if (deadline == clock::time_point::max()) me->wake.wait(guard, wake);
    else me->wake.wait_until(guard, deadline, wake);
  }
  if (result) *result = static_cast<uintptr_t>(sent->result);
  return 1;
}

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  auto window = find_window(hwnd);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (window->thread_id == GetCurrentThreadId()) return detail::call_procedure(window, message, wparam, lparam);
  uintptr_t result = 0;
  // Sending without a deadline ends when the receiver answers or its thread ends. A failure and an
  // answer of 0 look the same to the caller.
  SendMessageTimeoutA(hwnd, message, wparam, lparam, SMTO_NORMAL, INFINITE, &result);
  return static_cast<LRESULT>(result);
}

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // Without a window the message goes to the calling thread's own queue and later matches a null
  // or -1 filter.
  if (!hwnd) return PostThreadMessageA(GetCurrentThreadId(), message, wparam, lparam);
  auto window = find_window(hwnd);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  auto& queue = *window->queue;
  std::lock_guard guard(queue.lock);
  if (!queue.alive) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (queue.posted.size() >= 10000) {  // the Windows limit of a posted-message queue
    SetLastError(ERROR_NOT_ENOUGH_QUOTA);
    return FALSE;
  }
  queue.posted.push_back(MSG{hwnd, message, wparam, lparam, detail::tick_now(), {}});
  queue.wake_count++;
  queue.wake.notify_all();
  return TRUE;
}

BOOL PostThreadMessageA(DWORD thread_id, UINT message, WPARAM wparam, LPARAM lparam) {
  // For the calling thread the queue is created if need be, so posting to oneself works before any
  // other message call.
  auto queue = thread_id == GetCurrentThreadId() ? detail::current_queue() : detail::queue_of_thread(thread_id);
  if (!queue) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  std::lock_guard guard(queue->lock);
  if (!queue->alive) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  if (queue->posted.size() >= 10000) {
    SetLastError(ERROR_NOT_ENOUGH_QUOTA);
    return FALSE;
  }
  queue->posted.push_back(MSG{nullptr, message, wparam, lparam, detail::tick_now(), {}});
  queue->wake_count++;
  queue->wake.notify_all();
  return TRUE;
}

void PostQuitMessage(int exit_code) {
  auto queue = detail::current_queue();
  std::lock_guard guard(queue->lock);
  // A second call before the quit is taken just replaces the exit code. No notify is needed,
  // because the queue belongs to the calling thread, which is running now.
  queue->quit_posted = true;
  queue->quit_code = exit_code;
  queue->wake_count++;
}

BOOL GetMessageA(MSG* msg, HWND hwnd, UINT low, UINT high) {
  if (!msg || !valid_filter(hwnd)) return -1;
  auto queue = detail::current_queue();
  for (;;) {
    uint64_t seen;
    {
      std::lock_guard guard(queue->lock);
      // The count must be read before the scan. Read afterwards, it would already include a
      // message posted in between, and the wait would sleep through it.
      seen = queue->wake_count;
    }
    if (take_message(*queue, hwnd, low, high, true, msg)) return msg->message == WM_QUIT ? FALSE : TRUE;
    // The filter window may have been destroyed while this thread waited or served sends. Without
    // this test the loop would wait for messages of a window that no longer exists.
    if (hwnd && !IsWindow(hwnd) && hwnd != reinterpret_cast<HWND>(static_cast<intptr_t>(-1))) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return -1;
    }
    wait_for_change(*queue, seen, clock::time_point::max());
  }
}

BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT low, UINT high, UINT remove) {
  if (!msg || !valid_filter(hwnd)) return FALSE;
  auto queue = detail::current_queue();
  // This never waits. The toolkit is pumped only when the first scan finds nothing, and the second
  // scan then picks up what the pump posted.
  if (take_message(*queue, hwnd, low, high, (remove & PM_REMOVE) != 0, msg)) return TRUE;
  // Nothing waiting: the toolkit's input may have some.
  window_backend* toolkit = toolkit_here();
  if (!toolkit) return FALSE;
  toolkit->pump();
  return take_message(*queue, hwnd, low, high, (remove & PM_REMOVE) != 0, msg) ? TRUE : FALSE;
}

DWORD MsgWaitForMessages(DWORD timeout_ms) {
  auto queue = detail::current_queue();
  auto deadline = timeout_ms == INFINITE ? clock::time_point::max()
                                         : clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    uint64_t seen;
    {
      std::lock_guard guard(queue->lock);
      seen = queue->wake_count;
    }
    MSG msg;
    // The scan leaves the message in place for the next GetMessageA or PeekMessageA. It also comes
    // before the deadline test, so a timeout of 0 still checks the queue once.
    if (take_message(*queue, nullptr, 0, 0, false, &msg)) return 0;
    if (clock::now() >= deadline) return WAIT_TIMEOUT;
    wait_for_change(*queue, seen, deadline);
  }
}

BOOL WaitMessage() { return MsgWaitForMessages(INFINITE) == 0 ? TRUE : FALSE; }

LRESULT DispatchMessageA(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    // Only a timer that is still set may run its procedure.
    auto queue = detail::current_queue();
    bool live = false;
    {
      std::lock_guard guard(queue->lock);
      for (auto& t : queue->timers)
        if (t.hwnd == msg->hwnd && t.id == msg->wParam && t.proc == proc) live = true;
    }
    // The procedure runs after the lock is released, so it can call SetTimer or KillTimer, which
    // lock the queue. A timer killed or given another procedure since the message was taken does
    // not run.
    if (live) proc(msg->hwnd, WM_TIMER, msg->wParam, static_cast<DWORD>(detail::tick_now()));
    return 0;
  }
  if (!msg->hwnd) return 0;
  auto window = find_window(msg->hwnd);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // A window procedure runs only on the thread that owns the window, so a message for another
  // thread's window is refused.
  if (window->thread_id != GetCurrentThreadId()) {
    SetLastError(ERROR_MESSAGE_SYNC_ONLY);
    return 0;
  }
  LRESULT result = detail::call_procedure(window, msg->message, msg->wParam, msg->lParam);
  if (msg->message == WM_PAINT) {
    // A procedure that did not paint leaves no endless stream of WM_PAINT.
    std::lock_guard guard(detail::tree_lock());
    detail::set_update_pending(*window, false);
  }
  return result;
}

namespace {

// The text typed with a key-down the toolkit posted, taken from the queue's
// record; false for key-downs posted by anyone else. Records of earlier
// key-downs that were never translated go too.
bool take_typed_text(const MSG& msg, std::u16string* text) {
  auto window = find_window(msg.hwnd);
  if (!window || !window->queue) return false;
  auto& queue = *window->queue;
  std::lock_guard guard(queue.lock);
  for (auto at = queue.typed.begin(); at != queue.typed.end(); ++at) {
    // The time is left out of the comparison: the record is stored with time 0, while the posted
    // message gets its own stamp.
    if (at->msg.hwnd != msg.hwnd || at->msg.message != msg.message || at->msg.wParam != msg.wParam ||
        at->msg.lParam != msg.lParam)
      continue;
    *text = std::move(at->text);
    // Older records go along with the match. If the second of three matches, the first two are
    // erased and the third waits for its own key-down.
    queue.typed.erase(queue.typed.begin(), at + 1);
    return true;
  }
  return false;
}

}  // namespace

BOOL detail::post_typed_key(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, const char16_t* text,
                            int length) {
  auto window = find_window(hwnd);
  if (!window || !window->queue) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  {
    auto& queue = *window->queue;
    // The record is stored before the message is posted, so a receiving thread that translates at
    // once finds it. The lock ends with this block because PostMessageA takes it again.
    std::lock_guard guard(queue.lock);
    // Key-downs taken by filters and never translated leave records behind.
    if (queue.typed.size() >= 64) queue.typed.pop_front();
    queue.typed.push_back({MSG{hwnd, message, wparam, lparam, 0, {}}, std::u16string(text, text + std::max(length, 0))});
  }
  return PostMessageA(hwnd, message, wparam, lparam);
}

BOOL detail::post_raw_input(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, int kind) {
  auto window = find_window(hwnd);
  if (!window || !window->queue) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  auto& queue = *window->queue;
  std::lock_guard guard(queue.lock);
  if (!queue.alive || queue.posted.size() >= 10000) {
    SetLastError(queue.alive ? ERROR_NOT_ENOUGH_QUOTA : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // The message and its raw record are added under one lock, so the receiver cannot take the
  // message before its record exists.
  MSG msg{hwnd, message, wparam, lparam, detail::tick_now(), {}};
  // Two equal records in one tick are told apart by their time.
  for (auto& r : queue.raw)
    if (same_message(r.msg, msg)) msg.time = std::max(msg.time, r.msg.time + 1);
  // Each equal entry pushes the time past its own. With equal messages at 5000 and 5001 already
  // waiting, a third one made at tick 5000 gets 5002.
  for (auto& m : queue.posted)
    if (same_message(m, msg)) msg.time = std::max(msg.time, m.time + 1);
  queue.posted.push_back(msg);
  if (queue.raw.size() >= 10000) queue.raw.pop_front();
  queue.raw.push_back({msg, kind});
  queue.wake_count++;
  queue.wake.notify_all();
  return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  UINT char_message = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
  // The toolkit's own text knows the layout, dead keys and input methods: one
  // WM_CHAR per UTF-16 unit, a surrogate pair as two.
  std::u16string typed;
  // A record with empty text still counts as found: nothing is posted and FALSE is returned, and
  // the key table is not consulted. That table serves key-downs without a record.
  if (take_typed_text(*msg, &typed)) {
    for (char16_t unit : typed) PostMessageA(msg->hwnd, char_message, static_cast<WPARAM>(unit), msg->lParam);
    return typed.empty() ? FALSE : TRUE;
  }
  int character = character_of_key(msg->wParam);
  if (character < 0) return FALSE;
  // The character is posted rather than sent, so it is retrieved by a later call, after messages
  // already waiting.
  PostMessageA(msg->hwnd, char_message, static_cast<WPARAM>(character), msg->lParam);
  return TRUE;
}

BOOL InSendMessage() {
  auto queue = detail::current_queue();
  std::lock_guard guard(queue->lock);
  // Only sends served from other threads raise the depth; a direct call on the window's own thread
  // does not.
  return queue->send_depth > 0 ? TRUE : FALSE;
}

DWORD GetMessageTime() {
  auto queue = detail::current_queue();
  std::lock_guard guard(queue->lock);
  return queue->last_time;
}

DWORD GetQueueStatus(UINT) {
  auto queue = detail::current_queue();
  std::lock_guard guard(queue->lock);
  DWORD status = 0;
  if (!queue->posted.empty()) status |= 0x0008;  // QS_POSTMESSAGE
  if (!queue->incoming.empty()) status |= 0x0040;  // QS_SENDMESSAGE
  if (!queue->timers.empty()) status |= 0x0010;  // QS_TIMER
  return status;
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse_ms, TIMERPROC proc) {
  std::shared_ptr<thread_queue> queue;
  if (hwnd) {
    auto window = find_window(hwnd);
    if (!window) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    // The timer lives in the queue of the window's thread, whichever thread sets it, so WM_TIMER
    // arrives where the window can be dispatched.
    queue = window->queue;
  } else {
    queue = detail::current_queue();
  }
  // Windows keeps intervals between 10 ms and about 24.8 days.
  elapse_ms = std::clamp<UINT>(elapse_ms, 10, 0x7FFFFFFF);
  std::lock_guard guard(queue->lock);
  if (!hwnd) {
    // Thread timers get ids of their own; a given id renews that timer.
    bool known = false;
    for (auto& t : queue->timers) known |= (!t.hwnd && t.id == id);
    // A thread timer's id is chosen here unless it names an existing one, so the caller must keep
    // the returned id for KillTimer.
    if (!known) id = queue->next_thread_timer++;
  }
  auto due = clock::now() + std::chrono::milliseconds(elapse_ms);
  // Setting a timer that already exists changes it in place and restarts its period, so one window
  // and id never have two timers. The wake makes a sleeping thread work out its nearest due time
  // again.
  for (auto& t : queue->timers) {
    if (t.hwnd == hwnd && t.id == id) {
      t.interval = elapse_ms;
      t.proc = proc;
      t.due = due;
      queue->wake_count++;
      queue->wake.notify_all();
      return hwnd ? 1 : id;
    }
  }
  queue->timers.push_back(detail::timer_record{hwnd, id, elapse_ms, proc, due});
  queue->wake_count++;
  queue->wake.notify_all();
  // Zero means failure, so a window timer with id 0 reports 1, though it is stored, and must be
  // killed, under id 0.
  return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  std::shared_ptr<thread_queue> queue;
  if (hwnd) {
    auto window = find_window(hwnd);
    if (!window) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    queue = window->queue;
  } else {
    queue = detail::current_queue();
  }
  std::lock_guard guard(queue->lock);
  // The size before the erase tells whether a timer was found; removing only pending messages
  // still returns FALSE.
  auto before = queue->timers.size();
  std::erase_if(queue->timers, [&](const detail::timer_record& t) { return t.hwnd == hwnd && t.id == id; });
  // Pending WM_TIMER messages of the timer go with it.
  std::erase_if(queue->posted, [&](const MSG& m) { return m.message == WM_TIMER && m.hwnd == hwnd && m.wParam == id; });
  return queue->timers.size() == before ? FALSE : TRUE;
}

}  // namespace win
