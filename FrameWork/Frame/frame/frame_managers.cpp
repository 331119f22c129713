// The tables of the ribbon manager, the permission object's maker and the
// application manager, as they installed them.
#include "FrameWork/Frame/frame/frame_managers.h"

#include <atomic>

#include "FrameWork/Frame/views/frame_module.h"

namespace {

// Keeps what the installers pass in and hands it back: the ribbon as an atomic pointer to the
// caller's table, the other two as copies that start out empty.
std::atomic<const frame_ribbon_s*> installed_ribbon{nullptr};
frame_permissions_s permission_maker{};
frame_app_manager_s app_manager_parts{};

}  // namespace

void frame::install_ribbon(const frame_ribbon_s* ribbon) { installed_ribbon = ribbon; }

const frame_ribbon_s* frame::ribbon() { return installed_ribbon; }

void frame::install_permissions(const frame_permissions_s& maker) { permission_maker = maker; }

const frame_permissions_s& frame::permissions() { return permission_maker; }

void frame::install_app_manager(const frame_app_manager_s& manager) { app_manager_parts = manager; }

const frame_app_manager_s& frame::app_manager() { return app_manager_parts; }

int frame::query_app_shutdown() {
  void* manager = frame_module::app()->amc;
  // Both are tested because the record's manager and the installed table are set separately; with
  // either one missing, nothing objects to closing.
  if (!manager || !app_manager_parts.query_shutdown) return 0;
  return app_manager_parts.query_shutdown(manager);
}
