// The view base class: construction and the stamp, the default bodies of
// the operations, and the operations every view shares (ribbon set-up,
// repeat, popups, function parameters, the debug hook).
#include "FrameWork/Frame/views/vic.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/ui/menu_static.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/sound.h"
#include "Platform/win/message.h"

namespace {

constexpr int MB_OK_SOUND = 0;
// The OLE drag answer that asks for the default cursors.
constexpr int DRAG_DEFAULT_CURSORS = 0x00040102;

// One pool for all views, created by the first set_function_parameters and null again after
// destroy_function_parameter_memory.
xStringPool* parameter_pool = nullptr;
std::string debug_script;

// Gives the user a beep and the caller the code for "not handled". The dispatcher answers that
// code by clearing the repeat memory.
int refuse() {
  platform::message_beep(MB_OK_SOUND);
  return ERROR_FUNCTION_NOT_SUPPORTED;
}

}  // namespace

xStringPool vic::opFileList("vic_drop_files");

// The ribbon word is read once, here, and only its lowest bit counts: 3 gives mode 1, 2 gives mode
// 0. Later changes of the word do not reach a view that exists.
vic::vic()
    : class_size(VIC_CLASS_SIZE),
      class_tag{},
      ribbon_mode((frame_module::ribbon_disable() & 1) ? 1 : 0),
      drop_kind(0),
      drop_detail(0),
      drop_spare(0),
      drag_window(nullptr),
      drop_accepted(0),
      drop_option(0),
      drop_opens_files(1) {
  // Copies all 8 bytes, the terminator included, because is_valid_class compares all 8.
  std::memcpy(class_tag, VIC_CLASS_TAG, sizeof class_tag);
}

// Has no initialisers, so every field depends on copy_fields. A field added to the class must be
// added there too, or copies will hold an undefined value.
vic::vic(const vic& other) { copy_fields(other); }

vic& vic::operator=(const vic& other) {
  // Also keeps memcpy in copy_fields from getting the same array as source and target, which it
  // does not allow.
  if (this != &other) copy_fields(other);
  return *this;
}

// The stamp is copied and not made anew, so a copy is only as valid as its source. drag_window is
// copied as a pointer, and both views then refer to the same window.
void vic::copy_fields(const vic& other) {
  class_size = other.class_size;
  std::memcpy(class_tag, other.class_tag, sizeof class_tag);
  ribbon_mode = other.ribbon_mode;
  drop_kind = other.drop_kind;
  drop_detail = other.drop_detail;
  drop_spare = other.drop_spare;
  drag_window = other.drag_window;
  drop_accepted = other.drop_accepted;
  drop_option = other.drop_option;
  drop_opens_files = other.drop_opens_files;
}

vic::~vic() {
  // Volatile, so that the stores outlive the object's end for the stamp check.
  *static_cast<volatile uint32_t*>(&class_size) = 0;
  *static_cast<volatile char*>(&class_tag[0]) = 0;
}

// The stamp is read from memory that may hold no view at all (a view gone,
// or whatever a caller passes), so the sanitizer's object-type check is off.
[[gnu::no_sanitize("vptr")]] int vic::is_valid_class(const vic* object) {
  if (object == nullptr) return 0;
  // The size is compared first, and the destructor sets it to 0, so a destroyed view normally
  // fails here before its tag is looked at.
  if (object->class_size != VIC_CLASS_SIZE) return 0;
  return std::memcmp(object->class_tag, VIC_CLASS_TAG, sizeof object->class_tag) == 0 ? 1 : 0;
}

// ---- Default bodies ----

#define VIC_BODY_BEEP return refuse();
#define VIC_BODY_ZERO return 0;
#define VIC_BODY_NULL return nullptr;
// The same code as the beeping body, but without the sound.
#define VIC_BODY_QUIET return ERROR_FUNCTION_NOT_SUPPORTED;
#define VIC_BODY_ONE return 1;
#define VIC_BODY_FEEDBACK return DRAG_DEFAULT_CURSORS;
// The body word of each line in vic_operations.inc picks one of the macros below: BEEP becomes
// VIC_OPERATION_BEEP, which defines the method with refuse() as its body.
#define VIC_OPERATION(name, form, body) VIC_OPERATION_##body(name, form)
// Expands to nothing, since such an operation has its body written out by hand. Marking an
// operation this way without writing one fails at link time.
#define VIC_OPERATION_OWN(name, form)
// (This file is built without the unused-parameter warning: the default
// bodies ignore their parameters.)
#define VIC_DEFAULT(name, form, body) \
  VIC_RETURN_##form vic::name VIC_PARAMETERS_##form { body }
#define VIC_OPERATION_BEEP(name, form) VIC_DEFAULT(name, form, VIC_BODY_BEEP)
#define VIC_OPERATION_ZERO(name, form) VIC_DEFAULT(name, form, VIC_BODY_ZERO)
#define VIC_OPERATION_NULL(name, form) VIC_DEFAULT(name, form, VIC_BODY_NULL)
#define VIC_OPERATION_QUIET(name, form) VIC_DEFAULT(name, form, VIC_BODY_QUIET)
#define VIC_OPERATION_ONE(name, form) VIC_DEFAULT(name, form, VIC_BODY_ONE)
#define VIC_OPERATION_FEEDBACK(name, form) VIC_DEFAULT(name, form, VIC_BODY_FEEDBACK)
#include "FrameWork/Frame/views/vic_operations.inc"
#undef VIC_OPERATION

// ---- Ribbon ----

int vic::ribbon_setup(int) {
  // The groups go first and the present message last. The argument is ignored: the mode sent is
  // the one stored in the view.
  ribbon_setup_defaults();
  win::SendMessageA(frame_module::app()->hwFrame, WM_PRESENT_RIBBON, 0, ribbon_mode);
  return 0;
}

int vic::ribbon_setup_defaults() {
  const dll_control_s* record = frame_module::app();
  const uint64_t flags = record->flags;
  struct group_s {
    WPARAM wparam;
    LPARAM lparam;
    int flag_bit;  // -1: always
  };
  static const group_s groups[] = {
      {0, -1, -1}, {1, 0, -1}, {1, 26, 21}, {1, 1, -1}, {1, 2, -1}, {1, 20, 46}, {1, 16, 47},
  };
  for (const group_s& group : groups) {
    // The 1 must be 64 bits wide, because groups use bits 46 and 47 and shifting a 32-bit value
    // that far is undefined.
    if (group.flag_bit >= 0 && !(flags & (uint64_t{1} << group.flag_bit))) continue;
    win::SendMessageA(record->hwFrame, WM_RIBBON_GROUP, group.wparam, group.lparam);
  }
  return 0;
}

// Only stores the mode. The frame hears of it at the next ribbon_setup.
int vic::ribbon_change(int mode) {
  ribbon_mode = mode;
  return 0;
}

// ---- Repeat ----

int vic::is_edit_repeat_available() {
  const dll_control_s* record = frame_module::app();
  return record != nullptr && record->l_m_id != 0 ? 1 : 0;
}

int vic::edit_repeat() {
  dll_control_s* record = frame_module::app();
  if (record->l_m_id == 0) return ERROR_FUNCTION_NOT_SUPPORTED;
  // A repeat never repeats itself: a preprocess that handled 11088 leaves it
  // as the last function, and dispatching it again would never end.
  if (record->l_m_id == VIC_FUNCTION_REPEAT || record->rmc_flag != 0) return ERROR_FUNCTION_NOT_SUPPORTED;
  // Stays set while the function runs, so a nested edit_repeat is refused and the function can see
  // that it is being repeated.
  record->rmc_flag = 1;
  // Repeat 1 keeps the call out of the repeat memory, and preprocessed 0 lets the view's
  // preprocess see it again. The original point is not stored, so null is passed.
  int result = menu_function_dispatch(static_cast<int>(record->l_m_id), nullptr, 1, 0);
  record->rmc_flag = 0;
  return result;
}

// ---- Popup menus ----

int vic::edit_clipboard_paste(win::POINT* point) {
  return menu_support::present_popup_menu(frame_module::instance(), "EditPastePopupMenu", point, 0);
}

int vic::edit_clipboard_paste_popup(win::POINT* point) { return edit_clipboard_paste(point); }

int vic::edit_find(char*, win::POINT* point) {
  return menu_support::present_popup_menu(frame_module::instance(), "EditFindPopupMenu", point, 0);
}

namespace {

// The record holds the menu as an untyped pointer, so it is checked before use. A failed check
// ends in a beep and the "not supported" code.
int track_frame_menu(const char* name, win::POINT* point) {
  auto* menu = static_cast<menu_support*>(frame_module::app()->menu);
  if (!menu_support::is_valid_class(menu)) return refuse();
  return menu->track_popup(frame_module::instance(), name, point, nullptr);
}

}  // namespace

int vic::edit_find_popup(win::POINT* point) { return track_frame_menu("EditFindPopupMenu", point); }

int vic::file_import_popup(win::POINT* point) { return track_frame_menu("FileImportDefaultMenu", point); }

int vic::file_import(char* text) { return insert_file(text); }

int vic::cadrel_popup(int id, win::POINT* point) {
  char name[32];
  // The menu number is the distance from 16420, padded to two digits: 16421 gives "Cadrel01" and
  // 16432 gives "Cadrel12".
  std::snprintf(name, sizeof name, "Cadrel%02d", id - 16420);
  return menu_static::present_popup_menu(frame_module::instance(), name, point, 0);
}

// ---- Function parameters ----

int vic::set_function_parameters(const char* text) {
  if (parameter_pool == nullptr) parameter_pool = new xStringPool("vic_cfp_pool");
  // The pool holds one text at a time, so a pointer taken from an earlier call must not be used
  // after this.
  parameter_pool->reset();
  int offset = 0;
  int result = parameter_pool->put_string(text ? text : "", -1, &offset);
  if (result < 0) return result;
  // Points into the pool, so it is good only until the next set, release or destroy.
  frame_module::app()->c_function_params = parameter_pool->get_string_pointer(offset);
  return 0;
}

int vic::release_function_parameter_pointer() {
  // The pointer is cleared before the text it refers to is dropped. The dispatcher calls this once
  // a preprocess has handled a function, so its parameters do not reach the next one.
  frame_module::app()->c_function_params = nullptr;
  if (parameter_pool != nullptr) parameter_pool->reset();
  return 0;
}

int vic::destroy_function_parameter_memory() {
  // Deleting null does nothing, so this may be called with no pool or twice in a row.
  delete parameter_pool;
  parameter_pool = nullptr;
  return 0;
}

xStringPool* vic::function_parameter_pool() { return parameter_pool; }

// ---- Debug hook ----

void vic::set_debug_script(const char* path) { debug_script = path ? path : ""; }

int vic::debug_function() {
  if (debug_script.empty()) return 0;
  sl_run_return_s result{};
  script::run_file(debug_script.c_str(), nullptr, &result);
  return 0;
}
