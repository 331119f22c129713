// What the objects the frame drives but does not own give it: the ribbon
// manager's operations behind the frame's ribbon requests (0x922-0x928),
// the maker of the permission object, and the application manager's part
// in closing. Each installs its table; until then the frame acts as one
// without a ribbon, without a permission object and without an
// application manager.
#pragma once

#include "Platform/win/win_defs.h"
#include "Platform/win_types.h"

// The ribbon manager, installed when it has made its windows and removed
// (null) when they go.
struct frame_ribbon_s {
  int (*update_ribbon)();
  int (*select_ribbon)(int id);
  int (*enable_ribbon)(int id);
  int (*disable_ribbon)(int id);
  // The window of the first tool of a function that has one, or null.
  int (*get_tool_handle)(int function_id, HWND* out);
};

// The process's one permission object: made by frame::set_app_data (and
// published in the record's upl), destroyed by frame::dll_destroy.
struct frame_permissions_s {
  void* (*create)();
  void (*destroy)(void* object);
};

// The application manager (the record's amc) when the frame closes or the
// session ends: a negative answer refuses.
struct frame_app_manager_s {
  int (*query_shutdown)(void* manager);
};

namespace frame {

void install_ribbon(const frame_ribbon_s* ribbon);
// The installed ribbon, or null.
const frame_ribbon_s* ribbon();

// An empty table removes the maker.
void install_permissions(const frame_permissions_s& maker);
const frame_permissions_s& permissions();

void install_app_manager(const frame_app_manager_s& manager);
const frame_app_manager_s& app_manager();
// The application manager's shutdown query for the record's manager: 0
// without a manager or a query.
int query_app_shutdown();

}  // namespace frame
