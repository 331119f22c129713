// The engine's printer: the device settings of a job (printer, device mode,
// paper and orientation), the default printer and the printer list, the
// device context with the page metrics in twips, the render request, the
// spooler document, and a printer's status.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Print/print/i_print.h"
#include "FrameWork/Print/print/print.h"
#include "FrameWork/Print/print/print_detail.h"
#include "FrameWork/Print/print/print_printer.h"
#include "FrameWork/Print/print/print_strings.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/progress_seam.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/ui/progress.h"
#include "Platform/printers.h"
#include "Platform/win/printing.h"
#include "Platform/win_error.h"

namespace {

constexpr int PRINTER_LIST_LIMIT = 256;

using print_detail::twips_of;

bool is_pdf(const print_options_s& options) { return options.to_pdf != 0; }

// The stored paper, source, orientation, copies and collate into a device mode.
void options_to_mode(const print_options_s& options, win::DEVMODEA* mode) {
  mode->dmPaperSize = short(options.setup.paper_size);
  mode->dmDefaultSource = short(options.setup.paper_source);
  mode->dmOrientation = short(options.setup.orientation);
  mode->dmCopies = short(options.copies);
  mode->dmCollate = short(options.collate);
  mode->dmFields |= win::DM_PAPERSIZE | win::DM_DEFAULTSOURCE | win::DM_ORIENTATION | win::DM_COPIES | win::DM_COLLATE;
}

}  // namespace

int i_print::find_default_printer(char* name) {
  if (!name) return ERROR_PARAMETER;
  print_printer::register_backend();
  std::string found;
  if (!platform::default_printer(&found) || found.empty()) return ERROR_SOFT | 1801;
  print_detail::copy_text(name, PO_PRINTER_NAME_SIZE, found.c_str());
  return 0;
}

int i_print::get_printer_list(xStringPool* pool) {
  if (!pool) return ERROR_PARAMETER;
  std::vector<std::string> names;
  uint32_t error = 0;
  pool->reset();
  if (!platform::printer_names(&names, &error)) return ERROR_SOFT | int(error & 0xFFFF);
  int count = 0;
  for (const std::string& name : names) {
    if (count == PRINTER_LIST_LIMIT) break;
    const std::string kept = name.substr(0, 256);
    if (pool->append_string(kept.c_str(), int(kept.size()) + 1) < 0) {
      mb::memory("i_print::get_printer_list", 1);
      return ERROR_MEMORY;
    }
    ++count;
  }
  return count;
}

int i_print::get_device_settings(print* owner) {
  print_printer::register_backend();
  progress_window = owner ? owner->progress_window : nullptr;
  options = print::po;
  options.pages = mem_acd_s{};
  options.flags &= ~PO_DEVMODE_OWNED;
  if (is_pdf(options)) {
    options.copies = 1;
    if (!(options.flags & PO_OVERRIDE_DEVICE)) {
      options.setup.paper_size = 1;
      options.setup.orientation = 1;
    }
    options.flags |= PO_OVERRIDE_DEVICE;
    if (!print::po.printer_name[0]) {
      const int result = find_default_printer(options.printer_name);
      if (result < 0) {
        mb::ok(print_strings::module(), print_strings::MSG_NO_DEFAULT_PRINTER);
        return result;
      }
    }
    return 0;
  }
  if (!print::po.printer_name[0]) {
    const int result = find_default_printer(options.printer_name);
    if (result < 0) return result;
  }
  if (!options.dev_mode) {
    if (!options.printer_name[0]) {
      mb::internal("i_print::get_device_settings", 1, -1);
      return ERROR_CONDITION;
    }
    win::DEVMODEA* mode = nullptr;
    const uint32_t error = print_printer::open_device_mode(options.printer_name, &mode);
    if (error) {
      if (error == 5) mb::ok(print_strings::module(), print_strings::MSG_PRINTER_ACCESS_DENIED);
      else if (error == 1722) mb::ok(print_strings::module(), print_strings::MSG_PRINTER_SERVER_UNAVAILABLE);
      else mb::ok(print_strings::module(), print_strings::MSG_PRINTER_OPEN_FAILED, int(error));
      return ERROR_FATAL;
    }
    options.dev_mode = mode;
    options.flags |= PO_DEVMODE_OWNED;
    if (!(options.flags & PO_OVERRIDE_DEVICE)) {
      options.setup.paper_size = mode->dmPaperSize;
      options.setup.paper_source = mode->dmDefaultSource >= 5 ? 0 : mode->dmDefaultSource;
      options.setup.orientation = mode->dmOrientation;
      options.copies = mode->dmCopies;
      options.collate = mode->dmCollate;
    }
  }
  if (options.flags & PO_OVERRIDE_DEVICE) options_to_mode(options, options.dev_mode);
  return 0;
}

int i_print::set_printer_pdc() {
  dc = win::CreateDCA(nullptr, options.printer_name, nullptr, options.dev_mode);
  if (!dc) {
    const uint32_t error = win_error::get_last();
    mb::internal("set_printer_pdc", 1, int(error));
    return ERROR_WINDOWS_API | int(error & 0xFFFF);
  }
  printer_dc = dc;
  options.device_width = win::GetDeviceCaps(dc, win::HORZSIZE) * 566 / 10;
  options.device_height = win::GetDeviceCaps(dc, win::VERTSIZE) * 566 / 10;
  options.left_twips = twips_of(options.setup.left_margin);
  options.right_twips = twips_of(options.setup.right_margin);
  options.top_twips = twips_of(options.setup.top_margin);
  options.bottom_twips = twips_of(options.setup.bottom_margin);
  int result = get_page_size();
  if (result < 0) return result;
  const int dpi_x = std::max(1, win::GetDeviceCaps(dc, win::LOGPIXELSX));
  const int dpi_y = std::max(1, win::GetDeviceCaps(dc, win::LOGPIXELSY));
  options.offset_x = int(double(win::GetDeviceCaps(dc, win::PHYSICALOFFSETX)) / dpi_x * 1440);
  options.offset_y = int(double(win::GetDeviceCaps(dc, win::PHYSICALOFFSETY)) / dpi_y * 1440);
  options.left_inset = options.left_twips > options.offset_x ? options.left_twips - options.offset_x : options.offset_x;
  options.top_inset = options.top_twips > options.offset_y ? options.top_twips - options.offset_y : options.offset_y;
  options.content_width = options.paper_width - options.right_twips - options.left_twips;
  options.content_height = options.paper_height - options.bottom_twips - options.top_twips;
  pixels_per_inch = dpi_x;
  return 0;
}

int i_print::prepare_job(const char* file_name) {
  if (progress_window) {
    progress_window->set_caption("Printing");
    progress_window->set_message("Preparing to print...");
  }
  if (is_pdf(options)) {
    int result = get_page_size();
    if (result < 0) return result;
    result = set_printer_pdc();
    if (result < 0) return result;
    if (options.setup.orientation == 2) std::swap(options.device_width, options.device_height);
    return 0;
  }
  if (options.to_file_mode && (!options.destination[0] || options.to_file_mode == 1)) {
    // The save dialog of "Print to file..." takes the name; without one no
    // person can give it.
    const int result = print_printer::ask_print_file(options.destination, PO_DESTINATION_SIZE);
    if (result < 0) return result;
  }
  int result = set_printer_pdc();
  if (result < 0) return result;
  // The document name: the file's name without folder and extension.
  std::string name = file_name ? file_name : "";
  const size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  if (name.empty()) {
    dll_control_s* app = print_dll::app();
    name = app->ais_alternate[0] ? app->ais_alternate : app->app_name;
  }
  print_detail::copy_text(doc_name, sizeof doc_name, name.c_str());
  doc_info = docinfo_s{40, doc_name, options.to_file_mode ? options.destination : nullptr, nullptr, 0};
  return 0;
}

int i_print::fill_render_request(print_render_s* request) {
  if (!request) return ERROR_PARAMETER;
  *request = print_render_s{};
  request->size = PRINT_RENDER_SIZE;
  request->dc = &dc;
  request->progress_window = progress_window;
  request->caret_column = caret_column;
  request->caret_line = caret_line;
  request->left_inset = options.left_inset;
  request->top_inset = options.top_inset;
  request->content_width = options.content_width;
  request->content_height = options.content_height;
  request->paper_width = options.paper_width;
  request->paper_height = options.paper_height;
  request->device_width = options.device_width;
  request->device_height = options.device_height;
  request->orientation = options.setup.orientation;
  request->color = options.dev_mode && options.dev_mode->dmColor == win::DMCOLOR_MONOCHROME ? 0 : 1;
  request->raster_caps = dc ? win::GetDeviceCaps(dc, win::RASTERCAPS) : 0;
  unicode_use.assign(UNICODE_USE_SIZE, 0);
  request->unicode_use = unicode_use.data();
  return 0;
}

int i_print::start_document() {
  if (is_pdf(options)) return 0;
  const win::DOCINFOA info{doc_info.size, doc_info.doc_name, doc_info.output, doc_info.data_type, doc_info.flags};
  const int job_number = win::StartDocA(dc, &info);
  if (job_number > 0) {
    job_id = job_number;
    document_started = true;
    return 0;
  }
  const uint32_t error = win_error::get_last();
  if (error == 5 || error == 1722 || error == 717960 || error == 718040)
    mb::ok(print_strings::module(), print_strings::MSG_REMOTE_SERVER);
  else if (error == 1223)
    mb::ok(print_strings::module(), print_strings::MSG_JOB_CANCELLED);
  else
    mb::ok(print_strings::module(), print_strings::MSG_START_DOC_FAILED, int(error));
  return ERROR_CANCEL;
}

namespace {

// The status words of the set bits, each with a blank, in the spooler's order.
struct status_word {
  uint32_t bit;
  const char* word;
};
const status_word status_words[] = {
    {0x1, "Paused"},          {0x4, "Pending Deletion"}, {0x200, "Busy"},           {0x400000, "Door Open"},
    {0x2, "Error"},           {0x8, "Paper Jam"},        {0x10, "Paper Out"},       {0x20, "Manual Feed"},
    {0x40, "Paper Problem"},  {0x80, "Offline"},         {0x100, "Active"},         {0x400, "Printing"},
    {0x800, "Output Full"},   {0x1000, "Not Available"}, {0x2000, "Waiting"},       {0x4000, "Processing"},
    {0x8000, "Initializing"}, {0x10000, "Warming Up"},   {0x20000, "Low Toner"},    {0x40000, "No Toner"},
    {0x80000, "Page Punt"},   {0x100000, "User Intervention"}, {0x200000, "Out of Memory"},
    {0x800000, "Unknown"},    {0x1000000, "Power Save"},
};

// The texts of a status record, kept in its own pool.
class status_texts {
 public:
  explicit status_texts(printer_status_s* status) : status_(status) {}
  const char* put(const std::string& text) {
    const size_t room = sizeof status_->pool - used_;
    if (room == 0) return nullptr;
    const size_t n = std::min(text.size(), room - 1);
    char* at = status_->pool + used_;
    std::memcpy(at, text.data(), n);
    at[n] = 0;
    used_ += n + 1;
    return at;
  }

 private:
  printer_status_s* status_;
  size_t used_ = 0;
};

}  // namespace

std::string printer_status_text(uint32_t status) {
  std::string text;
  for (const auto& w : status_words)
    if (status & w.bit) text += std::string(w.word) + " ";
  return text.empty() ? "Idle " : text;
}

int i_print::get_printer_status(print_options_s* printer, printer_status_s* status) {
  if (!printer || !status) return ERROR_PARAMETER;
  *status = printer_status_s{};
  print_printer::register_backend();
  platform::printer_info info;
  uint32_t error = 0;
  if (!platform::printer_describe(printer->printer_name, &info, &error)) {
    status->error = error;
    return ERROR_SOFT;
  }
  status_texts texts(status);
  status->server = info.server.empty() ? nullptr : texts.put(info.server);
  if (info.server.empty()) status->port = texts.put(info.port);
  status->where = texts.put(info.server.empty() ? info.port : info.server);
  status->status = info.status;
  status->status_text = texts.put(printer_status_text(info.status));
  status->location = texts.put(info.location);
  status->comment = texts.put(info.comment);
  if (!printer->dev_mode) {
    win::DEVMODEA* mode = nullptr;
    const uint32_t open_error = print_printer::open_device_mode(printer->printer_name, &mode);
    if (open_error) {
      mb::internal("ps_display_setting", 4, int(open_error));
      return ERROR_WINDOWS_API | int(open_error & 0xFFFF);
    }
    printer->dev_mode = mode;
  }
  status->paper_size = printer->dev_mode->dmPaperSize;
  if (printer->dev_mode->dmPaperSize > 256) printer->dev_mode->dmPaperSize = 0;
  // Names exist for the codes up to 99; a printer's own codes are custom.
  const int code = printer->dev_mode->dmPaperSize;
  const char* name = code >= 0 && code < 100 ? print_strings::text(print_strings::PAPER_NAME_BASE + code) : nullptr;
  status->paper_name = texts.put(name ? name : "(Custom)");
  if (printer->dev_mode->dmFields & win::DM_ORIENTATION) {
    status->landscape = printer->dev_mode->dmOrientation == win::DMORIENT_LANDSCAPE;
    status->orientation_text = texts.put(status->landscape ? "Landscape" : "Portrait");
  }
  return 0;
}
