// Printer device contexts: CreateDCA with a printer's name gives a DC that
// measures as the printer's page; between StartPage and EndPage it records
// the page as an enhanced metafile, and EndDoc hands the document's pages
// to the printer back end that the print library registers (which makes
// them into one PDF and submits it as one job). Without a back end,
// printer DCs answer error 1801 (invalid printer name).
#pragma once
#include <string>
#include <vector>

#include "Platform/win/gdi.h"
#include "Platform/win/metafile.h"

namespace win {

// DEVMODEA::dmFields
enum : DWORD { DM_ORIENTATION = 0x1, DM_PAPERSIZE = 0x2, DM_COPIES = 0x100, DM_DEFAULTSOURCE = 0x200,
               DM_COLOR = 0x800, DM_COLLATE = 0x8000 };
enum : short { DMORIENT_PORTRAIT = 1, DMORIENT_LANDSCAPE = 2, DMCOLOR_MONOCHROME = 1, DMCOLOR_COLOR = 2 };

struct DEVMODEA {
  char dmDeviceName[32];
  WORD dmSpecVersion;
  WORD dmDriverVersion;
  WORD dmSize;
  WORD dmDriverExtra;
  DWORD dmFields;
  short dmOrientation;
  short dmPaperSize;
  short dmPaperLength;
  short dmPaperWidth;
  short dmScale;
  short dmCopies;
  short dmDefaultSource;
  short dmPrintQuality;
  short dmColor;
  short dmDuplex;
  short dmYResolution;
  short dmTTOption;
  short dmCollate;
  char dmFormName[32];
  WORD dmLogPixels;
  DWORD dmBitsPerPel;
  DWORD dmPelsWidth;
  DWORD dmPelsHeight;
  DWORD dmDisplayFlags;
  DWORD dmDisplayFrequency;
};

struct DOCINFOA {
  int cbSize;
  const char* lpszDocName;
  const char* lpszOutput;
  const char* lpszDatatype;
  DWORD fwType;
};

// What the back end says of a printer for a device mode: its page in
// pixels and millimetres, the unprintable offsets, the resolution.
struct printer_device_s {
  int width_px = 0, height_px = 0;
  int width_mm = 0, height_mm = 0;
  int offset_x_px = 0, offset_y_px = 0;
  int pixels_per_inch = 96;
  bool color = true;
};

// One printed document as EndDoc hands it over: the pages (the back end
// deletes them) with the device mode each was drawn in.
struct printed_document_s {
  std::string printer;
  std::string output;  // a print-to-file name, else empty
  std::string title;
  std::vector<HENHMETAFILE> pages;
  std::vector<DEVMODEA> page_modes;
};

struct printer_backend_s {
  // The device of a printer with a device mode; false with a Windows error.
  bool (*device)(const char* printer, const DEVMODEA* mode, printer_device_s* out, DWORD* error);
  // The document at its end; 0, or a Windows error.
  DWORD (*finish)(printed_document_s* document);
};

// Registers the back end (null removes it).
void set_printer_backend(const printer_backend_s* backend);

HDC CreateDCA(const char* driver, const char* device, const char* output, const DEVMODEA* mode);
// The DC measures with the new mode from the next page on.
HDC ResetDCA(HDC hdc, const DEVMODEA* mode);
// The job number (above 0), or a value of 0 or below with the last error set.
int StartDocA(HDC hdc, const DOCINFOA* info);
int StartPage(HDC hdc);
int EndPage(HDC hdc);
int EndDoc(HDC hdc);
int AbortDoc(HDC hdc);

}  // namespace win
