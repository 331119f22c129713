/*
 * Asks for the library password or changes it, with one page class whose mode picks the template,
 * the visible fields and the checks. The static entry points keep the page on the stack, run it as
 * a modal dialog and take its values only when the result is not negative. ok copies the typed
 * text without checking it, so it depends on validate having accepted the entry. Typed texts sit
 * in buffers that are wiped as they are destroyed. The helpers share one module, whose resources
 * are registered on first use.
 */
#include "Modules/EDGAR/shell/libraries/password_dlg.h"

#include <cstring>
#include <mutex>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Modules/EDGAR/shell/libraries/library.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Platform/win/menu.h"
#include "Platform/win/window.h"

int register_library_dialogs(HINSTANCE module);
int register_rolib_bitmaps(HINSTANCE module);
int register_library_images(HINSTANCE module);

namespace {

constexpr int PWD_PASSWORD_EDIT = 201, PWD_CONFIRM_EDIT = 202, PWD_NEW_EDIT = 203, PWD_REMEMBER_BOX = 301;
constexpr int PWD_PASSWORD_LABEL = 401, PWD_NEW_LABEL = 402, PWD_CONFIRM_LABEL = 403;
// Well above MAX_PASSWORD, so that an entry of 61 characters is seen at its real length and
// refused instead of being cut.
constexpr int PWD_TYPED_SIZE = 256;

// A typed text, wiped when it goes.
struct pwd_typed_text_s {
  char text[PWD_TYPED_SIZE] = {};
  ~pwd_typed_text_s() { library_control::wipe(text, sizeof text); }
};

}  // namespace

namespace library_dialogs {

HINSTANCE module() {
  static std::once_flag registered;
  HINSTANCE instance = edgar_strings::instance();
  // Registers once per process, even when several threads ask at the same time; later calls just
  // return the instance.
  std::call_once(registered, [instance] {
    register_library_dialogs(instance);
    register_rolib_bitmaps(instance);
    register_library_images(instance);
  });
  return instance;
}

int run_modal(dialog_page* page, HWND parent) {
  ::dialog box;
  box.hinstance = module();
  box.mode = ::dialog::MODAL;
  if (parent != nullptr) box.parent = parent;
  box.pages[0] = page;
  const int result = box.open();
  // The page belongs to the caller, often on its stack, so the box lets go of it before the box
  // itself is destroyed.
  box.pages[0] = nullptr;
  return result;
}

int load_popup(const char* name, const char* where, win::HMENU* menu, win::HMENU* popup) {
  return menu_support::load_first_popup(module(), name, where, menu, popup);
}

win::POINT below(HWND page, int id) {
  win::RECT r{};
  win::GetWindowRect(win::GetDlgItem(page, id), &r);
  return {r.left, r.bottom};
}

}  // namespace library_dialogs

password_dlg::password_dlg() {
  module = library_dialogs::module();
  std::strcpy(template_name, "PasswordDlg");
}

password_dlg::~password_dlg() {
  library_control::wipe(password, sizeof password);
  library_control::wipe(current_password, sizeof current_password);
}

int password_dlg::load() {
  if (caption != nullptr) set_caption(caption);
  // Entering needs a single edit, so the fields for a new password are hidden; change mode shows
  // the template as it is.
  if (mode == MODE_ENTER) {
    for (int id : {PWD_CONFIRM_LABEL, PWD_NEW_LABEL, PWD_NEW_EDIT, PWD_CONFIRM_EDIT}) ctrl_hide(id);
    tc_set(PWD_PASSWORD_LABEL, "&Password");
  }
  library_control::wipe(password, sizeof password);
  return 1;
}

int password_dlg::validate() {
  pwd_typed_text_s typed;
  tc_get(PWD_PASSWORD_EDIT, typed.text, sizeof typed.text);
  if (mode == MODE_ENTER) {
    if (std::strlen(typed.text) > static_cast<size_t>(library_control::MAX_PASSWORD)) {
      mb::ok(edgar_strings::instance(), 6131);
      return ERROR_CANCEL;
    }
    remember = bc_get(PWD_REMEMBER_BOX) == 1 ? 1 : 0;
    return 0;
  }
  // The current password has at most 63 characters, so a longer entry cannot match and is refused
  // before the comparison.
  if (std::strlen(typed.text) >= sizeof current_password || !library_control::same_password(typed.text, current_password)) {
    mb::ok(edgar_strings::instance(), 6130, "Old Password", "");
    return ERROR_CANCEL;
  }
  pwd_typed_text_s fresh, confirmed;
  tc_get(PWD_NEW_EDIT, fresh.text, sizeof fresh.text);
  tc_get(PWD_CONFIRM_EDIT, confirmed.text, sizeof confirmed.text);
  // Two empty entries match and pass, which leaves the library with an empty password.
  if (std::strcmp(fresh.text, confirmed.text) != 0) {
    mb::ok(edgar_strings::instance(), 6130, "New Password", " Confiming Password");
    return ERROR_CANCEL;
  }
  if (std::strlen(fresh.text) > static_cast<size_t>(library_control::MAX_PASSWORD)) {
    mb::ok(edgar_strings::instance(), 6131);
    return ERROR_CANCEL;
  }
  return 0;
}

int password_dlg::ok() {
  pwd_typed_text_s typed;
  tc_get(mode == MODE_CHANGE ? PWD_NEW_EDIT : PWD_PASSWORD_EDIT, typed.text, sizeof typed.text);
  library_control::wipe(password, sizeof password);
  // The buffer was just zeroed and its last byte is not written, so the text always ends with a
  // NUL.
  std::strncpy(password, typed.text, sizeof password - 1);
  return 0;
}

int password_dlg::run() {
  // The constructor sets the template for entering; the mode is set later, so the other template
  // can only be chosen here, before the dialog opens.
  if (mode == MODE_CHANGE) std::strcpy(template_name, "PasswordChgDlg");
  const int result = library_dialogs::run_modal(this);
  return result < 0 ? result : 0;
}

int password_dlg::prompt(char* typed, int* remember_out) {
  password_dlg page;
  const int result = page.run();
  if (result < 0) return result;
  // Copies the full 64 bytes, so `typed` must be at least PASSWORD_SIZE long. After a cancel
  // neither output is touched.
  std::memcpy(typed, page.password, sizeof page.password);
  *remember_out = page.remember;
  return 0;
}

int password_dlg::change_password(library* lib) {
  password_dlg page;
  page.mode = MODE_CHANGE;
  char title[] = "Change Library Password";
  page.caption = title;
  std::strncpy(page.current_password, lib->header.password(), sizeof page.current_password - 1);
  const int result = page.run();
  if (result < 0) return result;
  lib->header.set_password(page.password);
  // Only the header in memory has changed; this flag marks it as still to be written.
  lib->header_dirty = 1;
  return 0;
}
