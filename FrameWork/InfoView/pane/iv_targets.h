// Going from a message to its place in a document, and the log view's popup
// menu: what the view's clicks, keys and menu functions share.
#pragma once
#include "Platform/win/win_defs.h"

class iv_log_proc;

// Goes to the target of message `line` of the view; with `open` clear it
// only shows the target when its document is already open. 0 or an error.
int go_to_target(iv_log_proc* view, int line, bool open);
// The first submenu of "InfoViewLogMenu" at a screen point.
int display_popup_menu(iv_log_proc* view, const win::POINT* screen);
