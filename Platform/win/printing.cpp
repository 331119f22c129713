// Printer device contexts: a DC measuring as the printer's page, pages
// recorded as metafiles between StartPage and EndPage, and the document
// handed to the registered printer back end at EndDoc.
#include "Platform/win/printing.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "Platform/win/gdi_detail.h"
#include "Platform/win/metafile_recorder.h"
#include "Platform/win/window.h"

namespace win {

namespace {

// Keeps one job per printer DC in a locked table and moves it through document and page states.
// CreateDCA asks the registered back end for the printer's measurements, stores them as the DC's
// capabilities and files the job; StartDocA must come before StartPage, and each page is recorded
// until EndPage adds its metafile to the job. EndDoc passes the collected pages to the back end's
// finish, while AbortDoc discards them.
constexpr DWORD ERROR_INVALID_PRINTER_NAME = 1801;
constexpr DWORD ERROR_CANCELLED = 1223;
constexpr DWORD ERROR_INVALID_HANDLE_CODE = 6;

struct printer_job {
  std::string printer;
  DEVMODEA mode{};
  bool has_mode = false;
  bool in_document = false;
  bool in_page = false;
  // Its pages and page_modes grow together in EndPage, so equal indexes belong to the same page.
  printed_document_s document;
};

// The lock covers the back end pointer and the map, not the fields of a job, which are used after
// it is released.
struct printer_table {
  std::mutex lock;
  const printer_backend_s* backend = nullptr;
  std::unordered_map<HDC, std::shared_ptr<printer_job>> jobs;
};
printer_table& printer_tables() {
  // Never destroyed, so DCs deleted during static destruction can still reach the table.
  static auto* t = new printer_table;
  return *t;
}

std::atomic<int> next_job{1};

// Returns shared ownership, so a job in use survives its removal from the table by
// forget_printer_dc. Null means the handle is not a printer DC.
std::shared_ptr<printer_job> find_job(HDC hdc) {
  auto& t = printer_tables();
  std::lock_guard guard(t.lock);
  auto it = t.jobs.find(hdc);
  return it == t.jobs.end() ? nullptr : it->second;
}

// The DC's capabilities from the back end's description of the printer.
bool apply_device(HDC hdc, const printer_job& job) {
  auto& t = printer_tables();
  const printer_backend_s* backend = nullptr;
  {
    // The pointer is copied out so that the callback runs unlocked; one that called back into this
    // layer would otherwise deadlock on the mutex.
    std::lock_guard guard(t.lock);
    backend = t.backend;
  }
  if (!backend || !backend->device) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return false;
  }
  printer_device_s device;
  DWORD error = 0;
  if (!backend->device(job.printer.c_str(), job.has_mode ? &job.mode : nullptr, &device, &error)) {
    SetLastError(error ? error : ERROR_INVALID_PRINTER_NAME);
    return false;
  }
  auto dc = detail::find_dc(hdc);
  if (!dc) return false;
  auto caps = std::make_shared<detail::device_caps_s>();
  // The unprintable offset is taken off both sides: a width of 5000 with an offset of 100 gives
  // HORZRES 4800, while PHYSICALWIDTH stays 5000.
  caps->set(HORZRES, device.width_px - 2 * device.offset_x_px);
  caps->set(VERTRES, device.height_px - 2 * device.offset_y_px);
  caps->set(HORZSIZE, device.width_mm);
  caps->set(VERTSIZE, device.height_mm);
  caps->set(PHYSICALWIDTH, device.width_px);
  caps->set(PHYSICALHEIGHT, device.height_px);
  caps->set(PHYSICALOFFSETX, device.offset_x_px);
  caps->set(PHYSICALOFFSETY, device.offset_y_px);
  caps->set(LOGPIXELSX, device.pixels_per_inch);
  caps->set(LOGPIXELSY, device.pixels_per_inch);
  caps->set(BITSPIXEL, device.color ? 24 : 1);
  caps->set(PLANES, 1);
  caps->set(NUMCOLORS, -1);
  caps->set(TECHNOLOGY, 2);  // DT_RASPRINTER
  caps->set(RASTERCAPS, RC_BITBLT | RC_STRETCHBLT | RC_STRETCHDIB | RC_DI_BITMAP);
  dc->caps = caps;
  return true;
}

void drop_pages(printed_document_s& document) {
  for (HENHMETAFILE page : document.pages) DeleteEnhMetaFile(page);
  document.pages.clear();
  document.page_modes.clear();
}

}  // namespace

void set_printer_backend(const printer_backend_s* backend) {
  auto& t = printer_tables();
  std::lock_guard guard(t.lock);
  // Only the pointer is kept, so the structure must outlive its registration.
  t.backend = backend;
}

HDC CreateDCA(const char*, const char* device, const char* output, const DEVMODEA* mode) {
  if (!device || !device[0]) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return nullptr;
  }
  auto job = std::make_shared<printer_job>();
  job->printer = device;
  if (output) job->document.output = output;
  if (mode) {
    job->mode = *mode;
    job->has_mode = true;
  }
  HDC hdc = detail::add_measuring_dc();
  if (!hdc) return nullptr;
  if (!apply_device(hdc, *job)) {
    // Saved first because DeleteDC may overwrite the error the caller should see.
    const DWORD error = GetLastError();
    DeleteDC(hdc);
    SetLastError(error);
    return nullptr;
  }
  auto& t = printer_tables();
  std::lock_guard guard(t.lock);
  t.jobs.emplace(hdc, job);
  return hdc;
}

HDC ResetDCA(HDC hdc, const DEVMODEA* mode) {
  auto job = find_job(hdc);
  // Refused inside a page, so that the single mode EndPage stores holds for the whole page.
  if (!job || !mode || job->in_page) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  job->mode = *mode;
  job->has_mode = true;
  return apply_device(hdc, *job) ? hdc : nullptr;
}

int StartDocA(HDC hdc, const DOCINFOA* info) {
  auto job = find_job(hdc);
  if (!job || job->in_document) {
    SetLastError(ERROR_INVALID_HANDLE_CODE);
    return 0;
  }
  job->in_document = true;
  job->document.printer = job->printer;
  job->document.title = info && info->lpszDocName ? info->lpszDocName : "";
  if (info && info->lpszOutput) job->document.output = info->lpszOutput;
  // Returns the value before the increment, so the first job is number 1.
  return next_job++;
}

int StartPage(HDC hdc) {
  auto job = find_job(hdc);
  if (!job || !job->in_document || job->in_page) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The frame is the whole page, as the printer measures it.
  const RECT frame{0, 0, GetDeviceCaps(hdc, HORZSIZE) * 100, GetDeviceCaps(hdc, VERTSIZE) * 100};
  if (!detail::emf_begin_recording(hdc, &frame)) return 0;
  job->in_page = true;
  return 1;
}

int EndPage(HDC hdc) {
  auto job = find_job(hdc);
  if (!job || !job->in_page) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Cleared before the recording ends, so a failed page still leaves the job ready for another
  // StartPage.
  job->in_page = false;
  HENHMETAFILE page = detail::emf_end_recording(hdc);
  if (!page) return 0;
  job->document.pages.push_back(page);
  job->document.page_modes.push_back(job->mode);
  return 1;
}

int EndDoc(HDC hdc) {
  auto job = find_job(hdc);
  if (!job || !job->in_document) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // A page left open is closed here and goes out with the document.
  if (job->in_page) EndPage(hdc);
  job->in_document = false;
  const printer_backend_s* backend = nullptr;
  {
    auto& t = printer_tables();
    std::lock_guard guard(t.lock);
    backend = t.backend;
  }
  // With no back end or no finish function, the document fails with 1801.
  DWORD error = backend && backend->finish ? backend->finish(&job->document) : ERROR_INVALID_PRINTER_NAME;
  drop_pages(job->document);
  if (error) {
    SetLastError(error);
    return 0;
  }
  return 1;
}

int AbortDoc(HDC hdc) {
  auto job = find_job(hdc);
  if (!job) {
    SetLastError(ERROR_INVALID_HANDLE_CODE);
    return 0;
  }
  if (job->in_page) {
    if (HENHMETAFILE page = detail::emf_end_recording(hdc)) DeleteEnhMetaFile(page);
    job->in_page = false;
  }
  job->in_document = false;
  drop_pages(job->document);
  // Set even though the call succeeds and returns 1.
  SetLastError(ERROR_CANCELLED);
  return 1;
}

namespace detail {

// A printer DC leaves its job when it is deleted.
void forget_printer_dc(HDC hdc) {
  std::shared_ptr<printer_job> job;
  {
    auto& t = printer_tables();
    std::lock_guard guard(t.lock);
    auto it = t.jobs.find(hdc);
    if (it == t.jobs.end()) return;
    job = it->second;
    t.jobs.erase(it);
  }
  // Runs after the lock is released, and deletes the pages of a document that never reached
  // EndDoc.
  drop_pages(job->document);
}

}  // namespace detail

}  // namespace win
