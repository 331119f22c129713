// Printers for the window layer's printer DCs: devices measured from the
// paper table and the printer's media margins, device modes from the
// printer's defaults, and a printed document's pages made into one PDF by
// meta_pdf and submitted as one job (or kept under the print-to-file name).
#include "FrameWork/Print/print/print_printer.h"


#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "FrameWork/Print/print/i_print.h"
#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Print/print/print_strings.h"
#include "FrameWork/PrintPDF/pdf/meta_pdf.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_path.h"
#include "Platform/printers.h"
#include "Platform/process.h"
#include "Platform/win/printing.h"

namespace print_printer {

namespace {

// Links the window layer's printing to the platform's printers through two callbacks, device_of
// and finish, which register_backend hands over. device_of works out a page's pixel size and
// offsets at this fixed resolution. finish makes a document's pages into one PDF with write_pdf,
// then either leaves it at the output name or submits it and removes it. Paper sizes stay in
// tenths of a millimetre until they become pixels or points, and errors go back to the window
// layer as Windows error numbers.
constexpr int DPI = 96;

// The paper of a code from the paper table, in tenths of a millimetre.
bool paper_tenths(int code, int* width, int* height) {
  const char* text = print_strings::text(print_strings::PAPER_SIZE_BASE + code);
  // Leaves width and height untouched when the table has no text, so the values a caller put in
  // beforehand stay in force.
  if (!text || !text[0]) return false;
  *width = std::atoi(text);
  *height = std::strlen(text) > 5 ? std::atoi(text + 5) : 0;
  return *width > 0 && *height > 0;
}

// Starts from the printer's default media and lets the mode override paper, orientation and
// colour, each only when its dmFields bit is set. A null mode gives the defaults.
bool device_of(const char* printer, const win::DEVMODEA* mode, win::printer_device_s* out, DWORD* error) {
  platform::printer_info info;
  uint32_t describe_error = 0;
  if (!platform::printer_describe(printer, &info, &describe_error)) {
    *error = describe_error;
    return false;
  }
  platform::printer_media media;
  platform::printer_default_media(printer, &media);
  int width = media.width_mm100 / 10, height = media.height_mm100 / 10;
  if (mode && (mode->dmFields & win::DM_PAPERSIZE)) paper_tenths(mode->dmPaperSize, &width, &height);
  if (mode && (mode->dmFields & win::DM_ORIENTATION) && mode->dmOrientation == win::DMORIENT_LANDSCAPE)
    std::swap(width, height);
  *out = win::printer_device_s{};
  out->width_mm = width / 10;
  out->height_mm = height / 10;
  // Tenths / 254 are inches, and the 0.5 rounds to the nearest pixel: 2159 is 8.5 inches, or 816
  // pixels.
  out->width_px = int(width / 254.0 * DPI + 0.5);
  out->height_px = int(height / 254.0 * DPI + 0.5);
  out->offset_x_px = int(media.left_mm100 / 2540.0 * DPI + 0.5);
  out->offset_y_px = int(media.top_mm100 / 2540.0 * DPI + 0.5);
  out->pixels_per_inch = DPI;
  out->color = mode && (mode->dmFields & win::DM_COLOR) ? mode->dmColor != win::DMCOLOR_MONOCHROME : media.color;
  return true;
}

// The pages as one PDF in the file `path`.
DWORD write_pdf(win::printed_document_s* document, const char* path) {
  meta_pdf writer;
  if (writer.start_pdf() < 0) return 8;  // ERROR_NOT_ENOUGH_MEMORY
  for (size_t i = 0; i < document->pages.size(); ++i) {
    // page_modes runs parallel to pages, so paper and orientation can change within a document.
    const win::DEVMODEA& mode = document->page_modes[i];
    const int code = pdf_size_code(mode.dmPaperSize, mode.dmOrientation);
    int width = 2159, height = 2794;
    paper_tenths(mode.dmPaperSize, &width, &height);
    if (mode.dmOrientation == win::DMORIENT_LANDSCAPE) std::swap(width, height);
    // A point is 20 twips: 2159 tenths are 12240 twips, or 612 points. The custom size is set
    // before add_meta because pdf_size_code may have returned the custom code.
    writer.custom_width = paper_tenths_to_twips(width) / 20;
    writer.custom_height = paper_tenths_to_twips(height) / 20;
    if (writer.add_meta(document->pages[i], code) < 0) return 1223;  // ERROR_CANCELLED
  }
  return writer.write(path, nullptr) < 0 ? 29 : 0;  // ERROR_WRITE_FAULT
}

DWORD finish(win::printed_document_s* document) {
  if (document->pages.empty()) return 0;
  if (!document->output.empty()) return write_pdf(document, document->output.c_str());
  char folder[4096] = {};
  if (file::get_temp_path(folder) < 0) return 3;  // ERROR_PATH_NOT_FOUND
  std::string path = std::string(folder);
  if (!path.empty() && path.back() != '/') path += '/';
  path += "qvx_print_job_" + std::to_string(platform::current_process_id()) + "_" + std::to_string(reinterpret_cast<uintptr_t>(document)) +
          ".pdf";
  DWORD error = write_pdf(document, path.c_str());
  if (!error) {
    // The first page's mode speaks for the whole job: copies, media and landscape are given once
    // per submission.
    const win::DEVMODEA& mode = document->page_modes.front();
    uint32_t submit_error = 0;
    if (!platform::printer_submit_file(document->printer.c_str(), path.c_str(), document->title.c_str(),
                                       mode.dmCopies, platform::media_of_paper_code(mode.dmPaperSize),
                                       mode.dmOrientation == win::DMORIENT_LANDSCAPE, &submit_error))
      error = submit_error ? submit_error : 1722;
  }
  // Runs after a failure as well, so a job that could not be written or submitted does not leave
  // its file in the temporary folder.
  std::remove(path.c_str());
  return error;
}

const win::printer_backend_s backend{&device_of, &finish};

}  // namespace

void register_backend() {
  static std::once_flag registered;
  // call_once runs this body a single time, even with concurrent callers; the string tables are
  // registered before the back end that reads them.
  std::call_once(registered, [] {
    print_strings::register_tables();
    win::set_printer_backend(&backend);
  });
}

// The caller owns the new mode. On failure *mode is null and the result is not 0, even if the
// platform gave no error number.
uint32_t open_device_mode(const char* printer, win::DEVMODEA** mode) {
  *mode = nullptr;
  platform::printer_info info;
  uint32_t error = 0;
  if (!platform::printer_describe(printer, &info, &error)) return error ? error : 1801;
  platform::printer_media media;
  platform::printer_default_media(printer, &media);
  auto* made = new win::DEVMODEA{};
  std::snprintf(made->dmDeviceName, sizeof made->dmDeviceName, "%s", printer);
  made->dmSize = sizeof(win::DEVMODEA);
  made->dmFields = win::DM_ORIENTATION | win::DM_PAPERSIZE | win::DM_COPIES | win::DM_DEFAULTSOURCE | win::DM_COLOR |
                   win::DM_COLLATE;
  made->dmOrientation = win::DMORIENT_PORTRAIT;
  made->dmPaperSize = short(media.paper_code);
  made->dmCopies = 1;
  made->dmCollate = 1;
  made->dmColor = media.color ? win::DMCOLOR_COLOR : win::DMCOLOR_MONOCHROME;
  *mode = made;
  return 0;
}

void free_device_mode(win::DEVMODEA* mode) { delete mode; }

int ask_print_file(char* name, int size) {
  // The dialog is not told the buffer's size, so a short buffer has to be refused here.
  if (!name || size < FB_PATH_SIZE) return ERROR_PARAMETER;
  return browse::save_file(name, "Print to file...", 0);
}

// Paper codes without a case keep MP_SIZE_CUSTOM, for which callers also set the writer's custom
// size. Code 9 with orientation 2 gives MP_SIZE_A4 | MP_LANDSCAPE.
int pdf_size_code(int paper_size, int orientation) {
  int code = MP_SIZE_CUSTOM;
  switch (paper_size) {
    case 1: code = MP_SIZE_LETTER; break;
    case 5: code = MP_SIZE_LEGAL; break;
    case 8: code = MP_SIZE_A3; break;
    case 9: code = MP_SIZE_A4; break;
    case 11: code = MP_SIZE_A5; break;
    case 12: code = MP_SIZE_B4; break;
    case 13: code = MP_SIZE_B5; break;
    case 7: code = MP_SIZE_EXECUTIVE; break;
    case 20: code = MP_SIZE_COMM10; break;
    default: break;
  }
  return orientation == 2 ? code | MP_LANDSCAPE : code;
}

}  // namespace print_printer
