// Steps the control functions of script dialogs share: reading the control
// id and running the guard, optional ints, values that are also the last
// error, and the table of messages that carry pointers.
#pragma once
#include <cstdint>

#include "Platform/win/win_defs.h"

class script;
struct sp_call_s;

namespace sl_controls {

// Reads the control id at *n and runs the guard with the class (null: any
// control); with extra 0 nothing may follow the id. A parameter error is
// returned; the guard's own code goes to *guard.
int id_and_guard(script* s, sp_call_s* call, int* n, int* id, const char* class_name, int extra, int* guard);
int only_id(script* s, sp_call_s* call, int* id, const char* class_name, int* guard);
// The control with the id in the running dialog, or null.
HWND control(script* s, int id);
// A message to the control with the id in the running dialog.
LRESULT send(script* s, int id, UINT message, WPARAM wparam, LPARAM lparam);
// Sets a button's or static control's image (with `message`, the class's
// set-image message) from an image object's handle or an image file's name,
// loaded into an object the dialog keeps. A failure is the call's value and
// its last error; 1 when the image was set (the caller answers), or a
// parameter error.
int set_image(script* s, sp_call_s* call, const char* class_name, UINT message);
// The code as the function's value; a negative one is also the last error.
int code_value(script* s, sp_call_s* call, int code);
int optional_int(script* s, sp_call_s* call, int* n, int* value, int fallback);
int empty_cluster(script* s, sp_call_s* call);
// True when the message takes a pointer in a parameter that is not 0.
bool takes_pointer(uint32_t message, bool wparam_given, bool lparam_given);
// The answer to a message refused for its pointer, as a caught fault.
constexpr int CAUGHT_FAULT = static_cast<int>(0xC1000010u);

// The second and third parameters out of range.
constexpr int RANGE_2 = static_cast<int>(0x87000002u);
constexpr int RANGE_3 = static_cast<int>(0x87000003u);
// A format text of the edit and date controls: its room, and the code of a
// longer one.
constexpr int FORMAT_SIZE = 4096;
constexpr int FORMAT_TOO_LONG = static_cast<int>(0x84001093u);

}  // namespace sl_controls
