// The back end of the drawing object: "qvxd2d" loaded from the program
// folder and bound by name at the image library's start-up, and the
// process's font resources, which the back end is told about when loaded.
#include <cstdint>

#include "FrameWork/Graphics/draw/gdid2d_detail.h"
#include "FrameWork/Graphics/draw/gdid2d_object.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/process.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/library.h"
#include "Platform/win/gdi.h"
#include "Platform/win_error.h"

namespace {

d2d_entry_points entry;

struct font_resource_s {
  HWND owner;
  HANDLE resource;
};
font_resource_s font_resources[gdid2d_object::FONT_RESOURCES];

template <typename Function>
bool bind(const char* name, Function* out) {
  *out = reinterpret_cast<Function>(platform::library_symbol(entry.module, name));
  return *out != nullptr;
}

}  // namespace

const d2d_entry_points& d2d_entry() { return entry; }

bool gdid2d_object::d2d_loaded() { return entry.create_object != nullptr; }

int gdid2d_object::set_up_d2d() {
  if (entry.module) return 0;
  // 1. No library: GDI only, and no error.
  entry.module = process::load_local_library("qvxd2d");
  if (!entry.module) return 0;
  // 2. Every entry point, in this order.
  if (!bind("create_d2d_object", &entry.create_object) || !bind("free_d2d_object", &entry.free_object) ||
      !bind("cleanup_direct2d", &entry.cleanup) || !bind("initialize_direct2d", &entry.initialize) ||
      !bind("add_local_font", &entry.add_local_font) || !bind("realize_local_font", &entry.realize_local_font) ||
      !bind("free_local_font", &entry.free_local_font)) {
    const int error = static_cast<int>(win_error::get_last() & 0xFFFF);
    unlink_d2d();
    return ERROR_WINDOWS_API | error;
  }
  // 3. A back end that cannot start is unloaded again.
  if (entry.initialize() < 0) clean_up_d2d();
  return 0;
}

int gdid2d_object::clean_up_d2d() {
  if (!entry.module) return 0;
  if (entry.cleanup) entry.cleanup();
  return unlink_d2d();
}

int gdid2d_object::unlink_d2d() {
  HMODULE module = entry.module;
  entry = d2d_entry_points{};
  if (module) process::free_library(module);
  return 0;
}

// ---- font resources --------------------------------------------------------

int gdid2d_object::font_add_resource(const mem_acd_s* font, HWND owner) {
  // An entry with a null owner is free, so a null owner cannot be kept.
  if (!font || !owner || !font->pointer || font->used <= 0) return ERROR_PARAMETER;
  int slot = 0;
  while (slot < FONT_RESOURCES && font_resources[slot].owner) ++slot;
  if (slot == FONT_RESOURCES) return ERROR_MEMORY;
  DWORD faces = 0;
  HANDLE resource = win::AddFontMemResourceEx(font->pointer, static_cast<DWORD>(font->used), nullptr, &faces);
  if (!resource) return ERROR_WINDOWS_API | static_cast<int>(win_error::get_last() & 0xFFFF);
  if (entry.add_local_font) entry.add_local_font(font->pointer, font->used, owner);
  font_resources[slot] = font_resource_s{owner, resource};
  return slot + 1;
}

int gdid2d_object::font_remove_resources(HWND owner) {
  if (!owner) return 0;
  for (font_resource_s& slot : font_resources) {
    if (slot.owner != owner) continue;
    win::RemoveFontMemResourceEx(slot.resource);
    slot = font_resource_s{nullptr, nullptr};
  }
  if (entry.free_local_font) entry.free_local_font(owner);
  return 0;
}

int gdid2d_object::font_realize_resources() {
  if (!entry.realize_local_font) return 0;
  for (const font_resource_s& slot : font_resources)
    if (slot.owner) entry.realize_local_font(slot.owner);
  return 0;
}
