// A container kept per thread from one use to the next: a command over a
// large document needs its room again, and a new allocation would be
// faulted in page by page each time. The first holder on a thread takes
// the kept room; a holder made while it is taken (a command run from
// inside another's, by a script from a notice) gets one of its own. When
// the holder goes, a kept room grown beyond `let_go_above` bytes of
// capacity is let go. `Tag` gives each user its own room. A holder that
// outlives its thread's kept rooms (a static object, which goes after the
// thread's own) keeps nothing and takes nothing.
//
// `Room` is any type with `capacity()` (in bytes or elements, as the user
// gives `let_go_above`) and a member `swap`.
#pragma once
#include <cstddef>

template <class Room, class Tag>
class thread_kept_room {
 public:
  explicit thread_kept_room(size_t let_go_above)
      : let_go_above_(let_go_above), taken_(!gone() && !slot().in_use) {
    if (taken_) slot().in_use = true;
  }
  ~thread_kept_room() {
    if (!taken_ || gone()) return;
    if (slot().room.capacity() > let_go_above_) Room().swap(slot().room);
    slot().in_use = false;
  }
  thread_kept_room(const thread_kept_room&) = delete;
  thread_kept_room& operator=(const thread_kept_room&) = delete;

  Room& room() { return taken_ && !gone() ? slot().room : own_; }

  // The capacity this thread keeps for the next holder (while a holder has
  // the room, what it left there), and a way to let it go.
  static size_t kept_capacity() { return gone() ? 0 : slot().room.capacity(); }
  static void let_go() {
    if (!gone()) Room().swap(slot().room);
  }

 private:
  struct slot_s {
    Room room;
    bool in_use = false;
    ~slot_s() { gone_flag() = true; }
  };
  static slot_s& slot() {
    thread_local slot_s kept;
    return kept;
  }
  // Set once the thread's slot is gone; a plain flag outlives it.
  static bool& gone_flag() {
    thread_local bool gone = false;
    return gone;
  }
  static bool gone() { return gone_flag(); }
  size_t let_go_above_;
  bool taken_;
  Room own_;
};
