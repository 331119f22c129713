// Windows data-model types (LLP64) used by the system's interfaces.
// DWORD and its kin are 32 bits here as on Windows; wide text is UTF-16.
#pragma once
#include <cstdint>

typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef uint32_t UINT;
typedef int32_t BOOL;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef uint64_t QWORD;
typedef uint64_t ULONGLONG;
typedef int64_t LONGLONG;
typedef uint64_t WPARAM;
typedef int64_t LPARAM;
typedef int64_t LRESULT;
typedef uint32_t COLORREF;

// One UTF-16 code unit; never wchar_t, which is 32 bits on Linux.
typedef char16_t wchar16;

// Handles are opaque 64-bit values.
typedef void* HANDLE;
typedef void* HINSTANCE;
typedef void* HMODULE;
struct HWND__;
typedef HWND__* HWND;
struct HICON__;
typedef HICON__* HICON;

// A file time: 100-nanosecond intervals since 1601-01-01, in two halves.
struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};

// A broken-down date and time; no zone travels with it.
struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};

// A time zone in the platform's layout: biases in minutes (UTC = local +
// bias) and the yearly switch dates (wDay is the week, 5 the last).
struct TIME_ZONE_INFORMATION {
  LONG Bias;
  wchar16 StandardName[32];
  SYSTEMTIME StandardDate;
  LONG StandardBias;
  wchar16 DaylightName[32];
  SYSTEMTIME DaylightDate;
  LONG DaylightBias;
};

#define TIME_ZONE_ID_INVALID 0xFFFFFFFFu
#define TIME_ZONE_ID_UNKNOWN 0u
#define TIME_ZONE_ID_STANDARD 1u
#define TIME_ZONE_ID_DAYLIGHT 2u

#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)))
#define INFINITE 0xFFFFFFFFu

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

// The head of an enhanced-metafile record: type, size in bytes (head
// included), then the type's parameters as 32-bit words.
struct ENHMETARECORD {
  DWORD iType;
  DWORD nSize;
  DWORD dParm[1];
};

// What a processor exception hands its filter: the exception record (code,
// address, parameters) and the few registers the reports show.
constexpr int EXCEPTION_MAXIMUM_PARAMETERS = 15;
struct EXCEPTION_RECORD {
  DWORD ExceptionCode;
  DWORD ExceptionFlags;
  EXCEPTION_RECORD* ExceptionRecord;
  void* ExceptionAddress;
  DWORD NumberParameters;
  uint64_t ExceptionInformation[EXCEPTION_MAXIMUM_PARAMETERS];
};
struct CONTEXT {
  WORD SegCs;
  WORD SegSs;
  DWORD EFlags;
  uint64_t StackPointer;
};
struct EXCEPTION_POINTERS {
  EXCEPTION_RECORD* ExceptionRecord;
  CONTEXT* ContextRecord;
};
