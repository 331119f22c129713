// The project lock's notice: the locked functions, who locked them and when,
// until when, the notes and the lock's colour, shown when a locked function
// is invoked or a hard-locked project is opened.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Collaboration/core/collaboration.h"
#include "FrameWork/Collaboration/editors/editor_support.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/date_parse.h"
#include "FrameWork/Support/ui/color_palette.h"
#include "FrameWork/Support/ui/menu_static.h"
#include "Platform/win/gdi.h"
#include "Platform/win/images.h"

namespace {

constexpr char NOTICE_TEMPLATE[] = "Lock03Dlg";
constexpr char NOTICE_BITMAP[] = "LOCK_INFO_01";
constexpr int PICTURE = 201, FUNCTIONS = 202, BY = 203, UNTIL = 204, NOTES = 205;
// "MM/DD/YYYY at hh:mm:ss AM".
constexpr int DATE_AT_TIME_12 = 0x03000031;

std::string text_of(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

// The locked functions and the description of the one function they name
// (none for several).
std::string functions_text(const cm_lock_info_s& lock) {
  const std::string action = text_of(lock.Action, sizeof lock.Action);
  char description[1024] = {};
  menu_static::get_function_description(0, action.c_str(), description);
  return action + "\r" + description;
}

// The locker, and " on " with the time of locking when it is known.
std::string locked_by_text(const cm_lock_info_s& lock) {
  std::string text = text_of(lock.LockedBy, sizeof lock.LockedBy);
  const std::string on = text_of(lock.LockedOn, sizeof lock.LockedOn);
  char shown[128] = {};
  if (!on.empty() && date::iso_string_to_date_time(on.c_str(), shown, DATE_AT_TIME_12) >= 0)
    text += std::string(" on ") + shown;
  return text;
}

class cm_lock_notify_page : public dialog_page {
 public:
  explicit cm_lock_notify_page(const cm_lock_info_s& lock) : lock(lock) {}
  ~cm_lock_notify_page() override {
    if (bitmap != nullptr) win::DeleteObject(bitmap);
  }

  int load() override {
    bitmap = static_cast<win::HBITMAP>(win::LoadImageA(collab_editors::module(), NOTICE_BITMAP, win::IMAGE_BITMAP, 0, 0, 0));
    if (bitmap != nullptr) ss_set_image(PICTURE, bitmap);
    const std::string colour_text = text_of(lock.Color, sizeof lock.Color);
    unsigned long colour = 0;
    if (!colour_text.empty() && color_palette::string_to_rgb(colour_text.c_str(), &colour, 2) >= 0) {
      background_colour = static_cast<uint32_t>(colour);
      colour_set = true;
    }
    tc_set(FUNCTIONS, functions_text(lock).c_str());
    tc_set(BY, locked_by_text(lock).c_str());
    tc_set(UNTIL, text_of(lock.Until, sizeof lock.Until).c_str());
    tc_set(NOTES, text_of(lock.Notes, sizeof lock.Notes).c_str());
    return 1;
  }

  cm_lock_info_s lock;
  win::HBITMAP bitmap = nullptr;
  bool colour_set = false;
};

}  // namespace

int collaboration::project_authorize_unlock(const cm_lock_info_s* lock, uint32_t) {
  if (lock == nullptr) return ERROR_PARAMETER;
  const int result = collab_editors::run_page(new cm_lock_notify_page(*lock), NOTICE_TEMPLATE, nullptr);
  return result < 0 ? result : 0;
}
