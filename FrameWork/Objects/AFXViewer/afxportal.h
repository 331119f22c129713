// `afxportal`: shows a document inside another library's window through a
// child container holding the ActiveX control for its kind (Adobe Reader's
// for PDF, Flash Player's for Flash movies). This platform has no ActiveX
// controls: no class id is registered, so a container's window is never
// created and opening answers ERROR_FUNCTION_NOT_SUPPORTED, leaving the
// container in its slot until `close`. Each kind has a table of 300
// slots whose count never falls.
#pragma once
#include <cstdint>

#include "Platform/win_types.h"

class afxportal {
 public:
  static constexpr int FT_PDF = 0x1211;
  static constexpr int FT_FLASH = 0x4002;
  static constexpr int SLOTS = 300;
  static constexpr char READER_CLASS_ID[] = "{CA8A9780-280D-11CF-A24D-444553540000}";
  static constexpr char FLASH_CLASS_ID[] = "{D27CDB6E-AE6D-11CF-96B8-444553540000}";

  afxportal() = default;
  ~afxportal() = default;
  afxportal(const afxportal&) = delete;
  afxportal& operator=(const afxportal&) = delete;

  int open_control(HWND host, const char* path, int kind);
  void resize();
  int close();

  int index = -1;
  int kind = 0;
  HWND host = nullptr;

  // The high-water mark of a kind's table (for tests and reports).
  static int slots_used(int kind);
  // Whether the control of a kind exists on this machine.
  static int is_available(int kind);
};
