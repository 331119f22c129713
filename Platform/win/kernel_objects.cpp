// Named events and yielding: the kernel objects the page layout's workers
// create. Events live in one process-wide table of names; a handle holds
// its event, which goes with its last handle.
#include "Platform/win/kernel_objects.h"

#include <sched.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "Platform/win/handles.h"
#include "Platform/win/window.h"

namespace win {

namespace {

// The state that all handles on one event share. It keeps its name so that closing the last handle
// can find the table entry to erase; signalled is read and changed under the table's lock.
struct event_state {
  std::string name;
  bool manual_reset = false;
  bool signalled = false;
};

// Each CreateEventA call makes its own record, and records opened under one name point at the same
// event.
struct event_handle_record : handle_object {
  std::shared_ptr<event_state> event;
};

// The table holds weak pointers, so a name alone doesn't keep its event alive.
struct event_names {
  std::mutex lock;
  std::map<std::string, std::weak_ptr<event_state>> by_name;
};

// Allocated once and never destroyed, so threads still running at program exit can use the table.
event_names& named_events() {
  static event_names* names = new event_names;
  return *names;
}

std::shared_ptr<event_handle_record> find_event(HANDLE handle) {
  return handles::find_as<event_handle_record>(reinterpret_cast<uintptr_t>(handle), handle_kind::event);
}

}  // namespace

HANDLE CreateEventA(void*, BOOL manual_reset, BOOL initial_state, const char* name) {
  auto record = std::make_shared<event_handle_record>();
  bool existed = false;
  {
    event_names& names = named_events();
    std::lock_guard guard(names.lock);
    if (name != nullptr && *name != 0) {
      auto found = names.by_name.find(name);
      // An entry whose event is gone locks to null, and the name then gets a fresh event below.
      if (found != names.by_name.end()) record->event = found->second.lock();
      existed = record->event != nullptr;
    }
    if (!record->event) {
      record->event = std::make_shared<event_state>();
      record->event->manual_reset = manual_reset != FALSE;
      record->event->signalled = initial_state != FALSE;
      if (name != nullptr && *name != 0) {
        record->event->name = name;
        names.by_name[name] = record->event;
      }
    }
  }
  uintptr_t value = handles::add(handle_kind::event, record);
  if (value == 0) return nullptr;
  // A second creation under a live name reports 183 and ignores its own manual_reset and
  // initial_state. Success otherwise sets 0, so a caller can tell the two apart.
  SetLastError(existed ? 183 : 0);
  return reinterpret_cast<HANDLE>(value);
}

BOOL ResetEvent(HANDLE event) {
  auto record = find_event(event);
  if (!record) {
    SetLastError(6);
    return FALSE;
  }
  std::lock_guard guard(named_events().lock);
  record->event->signalled = false;
  return TRUE;
}

bool event_signalled(HANDLE event) {
  auto record = find_event(event);
  if (!record) return false;
  std::lock_guard guard(named_events().lock);
  return record->event->signalled;
}

BOOL CloseHandle(HANDLE object) {
  auto record = find_event(object);
  if (!record || !handles::remove(reinterpret_cast<uintptr_t>(object))) {
    SetLastError(6);
    return FALSE;
  }
  event_names& names = named_events();
  std::lock_guard guard(names.lock);
  // Copied first, because the reset below may destroy the event and its name with it.
  const std::string name = record->event->name;
  record->event.reset();
  if (!name.empty()) {
    auto found = names.by_name.find(name);
    // While another handle still holds the event the entry is not expired and stays.
    if (found != names.by_name.end() && found->second.expired()) names.by_name.erase(found);
  }
  return TRUE;
}

BOOL SwitchToThread() { return sched_yield() == 0 ? TRUE : FALSE; }

}  // namespace win
