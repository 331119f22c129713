// Threads and events with Windows spellings: named events (created and
// reset; a second creation under a name opens the same event and reports
// "already exists"), their handles closed, and yielding the processor.
#pragma once
#include "Platform/win/win_defs.h"

namespace win {

// An event, auto-reset unless manual_reset. A name already in use in this
// process answers a new handle on that event with the last error 183; a
// null or empty name makes an event of its own. Null when no handle is left.
HANDLE CreateEventA(void* security, BOOL manual_reset, BOOL initial_state, const char* name);
// Clears the event's signal. False for a handle that is not a live event.
BOOL ResetEvent(HANDLE event);
// Whether a live event is signalled (tests and workers that poll it).
bool event_signalled(HANDLE event);
// Closes an event's handle; the event and its name go with the last one.
BOOL CloseHandle(HANDLE object);
// Gives the rest of the thread's time slice to another ready thread; TRUE
// when the system ran one.
BOOL SwitchToThread();

}  // namespace win
