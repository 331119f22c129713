// The About box and its notices: the process-wide settings the program
// gives at start, the About box's lines and logo, the notices' menu, and the
// notice dialog that shows a rich-text file of the program folder or the
// system's description.
#include "FrameWork/Frame/frame/app_about.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/sysman.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/gdi_device.h"
#include "Platform/win/images.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Keeps one process-wide record of settings that the setters fill and both kinds of dialog read
// later. The About box and the notices share one page class, whose mode decides the template, the
// filling, the clicks and the painting. A notice's text is gathered first, and its dialog opens
// only when there is text; the About box's menu leads into that same path. The logo is loaded at a
// paint and stays in the shared record until cleanup.
constexpr int PATCH_LEVEL_SIZE = 1024;

// The char arrays hold copies and count as not set when their first byte is zero. The const char*
// fields only point at the caller's text, with null for not set. The logo handle is owned here.
struct about_settings_s {
  HINSTANCE instance = nullptr;
  char dialog_name[app_about::NAME_SIZE] = {};
  const char* copyright = nullptr;
  const char* edgar_version = nullptr;
  const char* image = nullptr;
  char license_file[app_about::FILE_SIZE] = {};
  char copyright_file[app_about::FILE_SIZE] = {};
  char credits_file[app_about::FILE_SIZE] = {};
  HBITMAP logo = nullptr;
};

about_settings_s& settings() {
  static about_settings_s kept;
  return kept;
}

// A setting longer than its field keeps what the field holds.
void keep_text(char* target, int size, const char* text) {
  // The precision stops the reading after size - 1 characters, so a long text is cut and the
  // terminating zero still fits. Null is stored as an empty text, which clears the setting.
  std::snprintf(target, size_t(size), "%.*s", size - 1, text ? text : "");
}

dll_control_s* record() { return frame_module::app(); }

// The image name has an extension: a dot in its last path part.
bool has_extension(const char* name) {
  const char* last = name;
  for (const char* c = name; *c; ++c)
    if (*c == '/' || *c == '\\') last = c + 1;
  // The search starts after the last separator, so the dot in "my.app/logo" does not count.
  // "logo.bmp" answers true, while "logo." answers false because nothing follows its dot.
  const char* dot = std::strrchr(last, '.');
  return dot && dot[1];
}

// The logo: the application's about bitmap file for an image name with an
// extension, else the bitmap resource of that name.
HBITMAP load_logo() {
  const about_settings_s& s = settings();
  if (!s.image || !s.image[0]) return nullptr;
  if (has_extension(s.image)) {
    std::string file = support::program_folder() + record()->ais_about_bmp;
    return static_cast<HBITMAP>(LoadImageA(nullptr, file.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  }
  return static_cast<HBITMAP>(LoadImageA(s.instance, s.image, IMAGE_BITMAP, 0, 0, 0));
}

// Runs one page as a modal dialog.
int run_modal(about_box* page, HINSTANCE module) {
  ::dialog box;
  box.mode = ::dialog::MODAL;
  box.hinstance = module;
  box.parent = record()->hwFrame;
  box.pages[0] = page;
  return box.open();
}

}  // namespace

// ---- Settings ----

int app_about::set_instance(HINSTANCE instance) {
  settings().instance = instance;
  return 0;
}
int app_about::set_dialog_name(const char* name) {
  keep_text(settings().dialog_name, NAME_SIZE, name);
  return 0;
}
int app_about::set_copyright(const char* text) {
  settings().copyright = text;
  return 0;
}
int app_about::set_edgar_version(const char* text) {
  settings().edgar_version = text;
  return 0;
}
int app_about::set_image(const char* name) {
  settings().image = name;
  return 0;
}
int app_about::set_license_file(const char* file) {
  keep_text(settings().license_file, FILE_SIZE, file);
  return 0;
}
int app_about::set_copyright_file(const char* file) {
  keep_text(settings().copyright_file, FILE_SIZE, file);
  return 0;
}
int app_about::set_credits_file(const char* file) {
  keep_text(settings().credits_file, FILE_SIZE, file);
  return 0;
}

int app_about::cleanup() {
  about_settings_s& s = settings();
  // Clearing the handle keeps a deleted bitmap from being drawn or deleted twice; a later paint
  // finds null and loads the logo again.
  if (s.logo) DeleteObject(s.logo);
  s.logo = nullptr;
  return 0;
}

HBITMAP app_about::logo() { return settings().logo; }

// ---- The dialogs ----

int app_about::about() {
  const about_settings_s& s = settings();
  auto* page = new about_box(about_box::MODE_ABOUT, nullptr, nullptr);
  HINSTANCE module = frame_module::instance();
  // A template name set by the program is looked up in the program's own instance, so set_instance
  // and set_dialog_name belong together. Without a name the page keeps "About01Dlg" and the frame
  // module.
  if (s.dialog_name[0]) {
    module = s.instance;
    keep_text(page->template_name, sizeof page->template_name, s.dialog_name);
  }
  page->module = module;
  return run_modal(page, module);
}

int app_about::copyright() {
  if (!settings().copyright_file[0]) return ERROR_SOFT;
  return notice_display("Copyright Notice", settings().copyright_file);
}

int app_about::license() {
  if (!settings().license_file[0]) return ERROR_SOFT;
  return notice_display("Software License", settings().license_file);
}

int app_about::notice_display(const char* title, const char* file) {
  // 1.
  xStringPool text("About Notice");
  int result = 0;
  if (file) {
    std::string name = support::program_folder() + file;
    result = text.append_from_file(name.c_str());
  } else {
    result = sysman::get_system_data(&text);
  }
  // 2.
  if (result < 0) {
    // Only failures of the Windows API class are reported here, with the Windows code in the low
    // 16 bits; other errors go back to the caller without a message.
    if (GetErrorClass(result) == ERROR_WINDOWS_API) mb::internal("notice_display", 1, result & 0xFFFF);
    return result;
  }
  // 3.
  const char* notice = text.get_pool_size() > 0 ? text.get_string_pointer(0) : nullptr;
  // An empty text is an error and opens no dialog. `notice` points into `text`, which lives until
  // this method returns, and the modal run below ends before that.
  if (!notice || !notice[0]) {
    mb::internal("notice_display", 2, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  // 4.
  auto* page = new about_box(about_box::MODE_NOTICE, title, notice);
  result = run_modal(page, frame_module::instance());
  return result < 0 ? result : 0;
}

// ---- The page ----

about_box::about_box(int mode, const char* title, const char* text) : mode(mode), notice_title{}, notice_text(text) {
  keep_text(notice_title, sizeof notice_title, title);
  keep_text(template_name, sizeof template_name, mode == MODE_ABOUT ? "About01Dlg" : "About02Dlg");
  module = frame_module::instance();
}

int about_box::load() {
  if (mode == MODE_NOTICE) {
    set_caption(notice_title);
    const char* text = notice_text ? notice_text : "";
    // Five characters are compared: the brace, the backslash and "rtf". A text with that start is
    // set as rich text, any other as plain text.
    if (std::strncmp(text, "{\\rtf", 5) == 0)
      re_set_rtf(ID_NOTICE_TEXT, text);
    else
      re_set_text(ID_NOTICE_TEXT, text);
    return 1;
  }
  const dll_control_s* app = record();
  const about_settings_s& s = settings();
  // 1.
  set_caption(app->ais_alternate[0] ? app->ais_alternate : app->app_name);
  // 2.
  std::string title;
  if (app->ais_alternate[0]) title = std::string(app->ais_alternate) + "\r";
  // With bit 0 of the flags set, version "3.1", alternate name "Alt" and EDGAR version "22", the
  // title is "Alt", a carriage return, then "Version 3.1 for EDGAR 22". With the bit clear, the
  // record's title takes the place of "Version 3.1".
  title += (app->ais_flags & 1) ? std::string("Version ") + app->app_version : std::string(app->app_title);
  if (s.edgar_version) title += std::string(" for EDGAR ") + s.edgar_version;
  tc_set(ID_TITLE, title.c_str());
  // 3.
  char patch[PATCH_LEVEL_SIZE] = {};
  app_control::get_patch_level_string(patch, sizeof patch);
  // The joined string is a temporary that lives until the end of this statement, long enough for
  // tc_set to read its characters.
  tc_set(ID_PLATFORM, patch[0] ? (std::string("x64 App, Patch Level: ") + patch).c_str() : "x64 App");
  // 4.
  if (s.copyright) tc_set(ID_COPYRIGHT, s.copyright);
  // 5.
  if (app->adm_flag) {
    ctrl_bold_font(ID_DEBUG);
    tc_set(ID_DEBUG, "DEBUG -- Do Not Release");
  }
  // 6.
  if (!s.license_file[0] && !s.copyright_file[0] && !s.credits_file[0]) ctrl_hide(ID_NOTICES);
  return 1;
}

int about_box::action() {
  if (mode != MODE_ABOUT || c_id != ID_NOTICES || c_ac != BN_CLICKED) return 0;
  const about_settings_s& s = settings();
  // At most three ids are filled in, so at least one zero follows them; the menu call is given no
  // count.
  int grays[4] = {};
  int count = 0;
  if (!s.copyright_file[0]) grays[count++] = ID_COPYRIGHT_NOTICE;
  if (!s.credits_file[0]) grays[count++] = ID_CREDITS;
  if (!s.license_file[0]) grays[count++] = ID_LICENSE;
  switch (bc::drop_menu(hw_page, ID_NOTICES, frame_module::instance(), "AboutMenu", grays, nullptr)) {
    case ID_CREDITS:
      app_about::notice_display("Software Credits", s.credits_file);
      break;
    case ID_LICENSE:
      app_about::notice_display("Software License", s.license_file);
      break;
    case ID_COPYRIGHT_NOTICE:
      app_about::notice_display("Copyright Notice", s.copyright_file);
      break;
    case ID_SYSTEM:
      app_about::notice_display("System Information", nullptr);
      break;
    default:
      break;
  }
  return 0;
}

int about_box::paint() {
  if (mode != MODE_ABOUT) return 0;
  about_settings_s& s = settings();
  if (!s.logo) s.logo = load_logo();
  PAINTSTRUCT ps{};
  HDC window_dc = BeginPaint(hw_page, &ps);
  if (!window_dc) return 0;
  BITMAP size{};
  if (s.logo && GetObjectA(s.logo, sizeof size, &size)) {
    HDC source = CreateCompatibleDC(window_dc);
    HGDIOBJ old = SelectObject(source, s.logo);
    drawing::draw_transparent_dc(window_dc, source, 0, 0, size.bmHeight, size.bmWidth, 0xFFFFFFFFu);
    // The old bitmap goes back first: a bitmap still selected into a device context cannot be
    // deleted, and cleanup() deletes this one later.
    SelectObject(source, old);
    DeleteDC(source);
  }
  // Reached with or without a logo, because a successful BeginPaint needs its EndPaint.
  EndPaint(hw_page, &ps);
  return 1;
}
