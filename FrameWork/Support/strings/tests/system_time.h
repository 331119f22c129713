// A moment written as its fields, as the date tests name one:
// system_time(2024, 1, 5, 9, 30) is 5 January 2024, 09:30.
#pragma once
#include "Platform/win_types.h"

namespace date_testing {

inline SYSTEMTIME system_time(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0, int dow = 0) {
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(y);
  st.wMonth = static_cast<WORD>(mo);
  st.wDay = static_cast<WORD>(d);
  st.wHour = static_cast<WORD>(h);
  st.wMinute = static_cast<WORD>(mi);
  st.wSecond = static_cast<WORD>(s);
  st.wMilliseconds = static_cast<WORD>(ms);
  st.wDayOfWeek = static_cast<WORD>(dow);
  return st;
}

}  // namespace date_testing
