// The print library's side of the window layer's printer DCs: printers'
// device modes and devices from CUPS, and printed documents made into one
// PDF (through meta_pdf) and submitted as one CUPS job, or written to the
// print-to-file name.
#pragma once
#include <cstdint>
#include <string>

namespace win {
struct DEVMODEA;
}

namespace print_printer {

// Registers the printer back end with the window layer (once).
void register_backend();
// A new device mode with the printer's defaults (free_device_mode frees
// it); 0, or the Windows error of opening the printer.
uint32_t open_device_mode(const char* printer, win::DEVMODEA** mode);
void free_device_mode(win::DEVMODEA* mode);
// The file name of a print-to-file job from the save dialog "Print to
// file..." (`name` holds 4096 bytes); ERROR_CANCEL when it is cancelled or
// cannot be shown.
int ask_print_file(char* name, int size);
// The page size code of a PDF page for a Windows paper code and
// orientation (bit 4 landscape, 12 a custom size).
int pdf_size_code(int paper_size, int orientation);

}  // namespace print_printer

// The words of the status bits, each followed by a blank ("Idle " for none).
std::string printer_status_text(uint32_t status);
