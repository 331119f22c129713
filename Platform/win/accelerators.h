// Accelerator tables: key chords that become WM_COMMAND messages before the
// key reaches its window. A table is a handle of its own kind; stale or
// garbage handles are refused.
#pragma once
#include "Platform/win/win_defs.h"

namespace win {

struct HACCEL__;
typedef HACCEL__* HACCEL;

enum : BYTE { FVIRTKEY = 0x01, FNOINVERT = 0x02, FSHIFT = 0x04, FCONTROL = 0x08, FALT = 0x10 };

// One chord: with FVIRTKEY a virtual key and the modifiers that must be
// down (and no others); without it a character code of WM_CHAR.
struct ACCEL {
  BYTE fVirt;
  WORD key;
  WORD cmd;
};

HACCEL CreateAcceleratorTableA(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
// The number of entries; copies up to size of them when out is given.
int CopyAcceleratorTableA(HACCEL table, ACCEL* out, int size);
// A key-down (WM_KEYDOWN, WM_SYSKEYDOWN) or character (WM_CHAR, WM_SYSCHAR)
// that matches an entry is sent to hwnd as WM_COMMAND with the command in the
// low word and 1 in the high word of wParam; TRUE then.
int TranslateAcceleratorA(HWND hwnd, HACCEL table, MSG* msg);

// Accelerator resources of a module, registered by its compiled resources
// under a name that compares without case; each load makes a table of its
// own. A name by number (below 0x10000) is looked up as "#n".
BOOL add_accelerator_resource(HINSTANCE module, const char* name, const ACCEL* entries, int count);
HACCEL LoadAcceleratorsA(HINSTANCE module, const char* name);

}  // namespace win
