// The About box: the application's name, version, platform and patch line,
// copyright and debug lines and logo, and its notices (copyright, licence,
// credits: rich-text files of the program folder) and the system's
// description, each shown in a notice dialog.
#pragma once

#include "FrameWork/Support/ui/dialog_page.h"
#include "Platform/win/gdi.h"
#include "Platform/win_types.h"

class app_about {
 public:
  static constexpr int NAME_SIZE = 256;
  static constexpr int FILE_SIZE = 4096;

  // 0, or the dialog's negative answer.
  static int about();
  // The copyright or licence notice; ERROR_SOFT when no such file is set.
  static int copyright();
  static int license();
  // One notice: the file's text (a name in the program folder), or the
  // system's description when the file is null. 0 or an error.
  static int notice_display(const char* title, const char* file);

  static int set_instance(HINSTANCE instance);
  static int set_dialog_name(const char* name);
  // Kept as given, not copied: the caller's texts live for the process.
  static int set_copyright(const char* text);
  static int set_edgar_version(const char* text);
  static int set_image(const char* name);
  static int set_license_file(const char* file);
  static int set_copyright_file(const char* file);
  static int set_credits_file(const char* file);
  // Deletes the logo bitmap and forgets it.
  static int cleanup();

  // The logo once loaded (null before the first paint, after cleanup).
  static win::HBITMAP logo();
};

// The page of both dialogs: the About box (mode 0) and a notice (mode 1).
class about_box : public dialog_page {
 public:
  enum : int { MODE_ABOUT = 0, MODE_NOTICE = 1 };
  enum : int {
    ID_TITLE = 202,
    ID_PLATFORM = 208,
    ID_COPYRIGHT = 203,
    ID_DEBUG = 206,
    ID_NOTICES = 207,
    ID_NOTICE_TEXT = 201,
    ID_CREDITS = 301,
    ID_LICENSE = 302,
    ID_COPYRIGHT_NOTICE = 303,
    ID_SYSTEM = 304,
  };

  about_box(int mode, const char* title, const char* text);

  int load() override;
  int action() override;
  int paint() override;

  int mode;
  char notice_title[256];
  const char* notice_text;  // the caller's, for the dialog's run
};
