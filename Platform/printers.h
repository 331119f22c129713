// Printers through CUPS: the destinations and the default one, a printer's
// state and state reasons as the spooler's status bits, its default media
// as a Windows paper code with its size, margins and resolution, and one
// file submitted as one job. The server is the one libcups is pointed at
// (CUPS_SERVER, the client configuration).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Status bits of the spooler (the printer information's status word).
constexpr uint32_t PRINTER_PAUSED = 0x1, PRINTER_ERROR = 0x2, PRINTER_PENDING_DELETION = 0x4,
                   PRINTER_PAPER_JAM = 0x8, PRINTER_PAPER_OUT = 0x10, PRINTER_MANUAL_FEED = 0x20,
                   PRINTER_PAPER_PROBLEM = 0x40, PRINTER_OFFLINE = 0x80, PRINTER_IO_ACTIVE = 0x100,
                   PRINTER_BUSY = 0x200, PRINTER_PRINTING = 0x400, PRINTER_OUTPUT_BIN_FULL = 0x800,
                   PRINTER_NOT_AVAILABLE = 0x1000, PRINTER_WAITING = 0x2000, PRINTER_PROCESSING = 0x4000,
                   PRINTER_INITIALIZING = 0x8000, PRINTER_WARMING_UP = 0x10000, PRINTER_TONER_LOW = 0x20000,
                   PRINTER_NO_TONER = 0x40000, PRINTER_PAGE_PUNT = 0x80000, PRINTER_USER_INTERVENTION = 0x100000,
                   PRINTER_OUT_OF_MEMORY = 0x200000, PRINTER_DOOR_OPEN = 0x400000, PRINTER_SERVER_UNKNOWN = 0x800000,
                   PRINTER_POWER_SAVE = 0x1000000;

// Windows paper codes a medium without one of its own gets.
constexpr int PAPER_CODE_OTHER = 256;

struct printer_info {
  std::string name;
  std::string server;    // empty for a queue of the local server
  std::string port;      // the device URI
  std::string location;
  std::string comment;
  uint32_t status = 0;   // PRINTER_ bits
};

struct printer_media {
  int paper_code = 1;              // Windows paper code, PAPER_CODE_OTHER for others
  int width_mm100 = 21590;         // hundredths of a millimetre
  int height_mm100 = 27940;
  int left_mm100 = 0, top_mm100 = 0, right_mm100 = 0, bottom_mm100 = 0;
  int resolution = 300;            // dots an inch
  bool color = true;
};

// The names of the destinations; false with a Windows error when the
// server cannot be asked.
bool printer_names(std::vector<std::string>* names, uint32_t* error);
// The default destination; false when there is none.
bool default_printer(std::string* name);
// One destination's description; false with 1801 (unknown printer) or the
// server's error.
bool printer_describe(const char* name, printer_info* info, uint32_t* error);
// The destination's default medium; the Letter defaults when it names none.
bool printer_default_media(const char* name, printer_media* media);
// The Windows paper code of a medium's name (PWG or legacy), or
// PAPER_CODE_OTHER.
int paper_code_of_media(const char* media_name);
// The PWG name of a Windows paper code for a job's options, or null.
const char* media_of_paper_code(int paper_code);
// Submits a file as one job; the job number, or 0 with a Windows error.
int printer_submit_file(const char* name, const char* file, const char* title, int copies, const char* media,
                        bool landscape, uint32_t* error);

}  // namespace platform
