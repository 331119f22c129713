// Files dropped on windows: windows that take dropped files (the extended
// style WS_EX_ACCEPTFILES, set by DragAcceptFiles) get WM_DROPFILES with a
// drop handle whose names and point DragQueryFileA and DragQueryPoint read.
// The toolkit back end delivers its URI-list drops through
// deliver_uri_list_drop.
#pragma once
#include <string>

#include "Platform/win/clipboard.h"
#include "Platform/win/win_defs.h"

namespace win {

constexpr UINT WM_DROPFILES = 0x0233;
constexpr DWORD WS_EX_ACCEPTFILES = 0x00000010u;

// A DROPFILES block in global memory.
typedef HGLOBAL HDROP;

void DragAcceptFiles(HWND hwnd, BOOL accept);
// Index 0xFFFFFFFF: the number of names. Otherwise the length of the name
// (without its terminator), copied when `out` is given (cut to size - 1).
UINT DragQueryFileA(HDROP drop, UINT index, char* out, UINT size);
// The drop point in the client coordinates of the window that got it; TRUE
// when it lies in the client area.
BOOL DragQueryPoint(HDROP drop, POINT* point);
void DragFinish(HDROP drop);

// Posts WM_DROPFILES for a URI list ("file:" lines; others are left out) to
// the nearest window from `target` up that takes dropped files, with the
// point (client coordinates of `target`) in its own. FALSE when no window
// takes them or the list names no file.
BOOL deliver_uri_list_drop(HWND target, POINT point, const std::string& uri_list);

}  // namespace win
