// The engine's rendering: the selected pages drawn by the module on the
// printer (with per-page device resets, reverse order and progress) or
// each into a metafile that meta_pdf makes into a PDF page, with the header
// and footer; and the end of a job.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Print/print/i_print.h"
#include "FrameWork/Print/print/page_list.h"
#include "FrameWork/Print/print/print.h"
#include "FrameWork/Print/print/print_printer.h"
#include "FrameWork/Print/print/print_strings.h"
#include "FrameWork/PrintPDF/pdf/meta_pdf.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/ui/progress.h"
#include "Platform/win/metafile.h"
#include "Platform/win/printing.h"
#include "Platform/win_error.h"

namespace {

// Draws the selected pages through the module's print_render_page and closes the job. render_pages
// sends them to the printer one render_page at a time, while render_pages_to_pdf records each into
// a metafile, points dc at it for the drawing and passes it to the PDF writer. Both raise
// pages_rendered, by which end_job tells a job with output from an empty one before it deletes the
// printer DC. A negative result stops the loop and is passed up, and cancelling is checked before
// each page is drawn.
bool cancelled(progress* window) { return window && (window->get_state() & progress::PS_CANCEL); }

}  // namespace

// position is the page's place in the selection, not its page number. A cancel returns before
// StartPage, so no open page needs closing, and a positive result is turned into 0.
int i_print::render_page(dll_control* module, void* map, print_page_s* page, int position, int count) {
  if (progress_window) {
    if ((flags & IP_SEQUENCE_MODE) && job && job->sequence_count) {
      progress_window->set_submessage("Printing page %d of %d", int(job->sequence_number), int(job->sequence_count));
      progress_window->update(int(job->sequence_number * 100 / job->sequence_count));
    } else {
      progress_window->set_submessage("Printing page %d", int(page->page_number));
      // The pages before this one in list order; in reverse order, those after it and itself.
      const int done = options.reverse_order ? count - position : position;
      // In reverse order with 5 pages, the first page drawn has position 4, so done is 1 and the
      // bar shows 20.
      progress_window->update(done * 100 / count);
    }
    if (cancelled(progress_window)) return ERROR_CANCEL;
  }
  if (job) {
    job->page_number = page->index + 1;
    if (flags & IP_SEQUENCE_MODE) {
      ++job->sequence_number;
    } else {
      job->sequence_number = uint32_t(position + 1);
      job->sequence_count = uint32_t(count);
    }
  }
  // A page of its own orientation: the device is reset around it.
  const bool reset = (page->flags & PP_RESET_DEVICE) && options.dev_mode;
  short saved_orientation = 0;
  if (reset) {
    // The device mode serves the whole job, so its orientation is kept and put back after EndPage;
    // otherwise this page's turn would carry over to the next ones.
    saved_orientation = options.dev_mode->dmOrientation;
    if (page->flags & PP_SET_ORIENTATION)
      options.dev_mode->dmOrientation = (page->flags & PP_LANDSCAPE) ? win::DMORIENT_LANDSCAPE : win::DMORIENT_PORTRAIT;
    // ResetDC is not allowed between StartPage and EndPage, so it comes first, and the mapping
    // mode is set after it because a reset does not keep it.
    win::ResetDCA(dc, options.dev_mode);
  }
  win::StartPage(dc);
  win::SetMapMode(dc, win::MM_TWIPS);
  last_page = page->page_number;
  int result = module->print_render_page(map, page);
  if (result >= 0) {
    // Counts the page once its body is drawn, so after a header or footer failure end_job still
    // sees a page.
    ++pages_rendered;
    // Set again in case the module changed the mapping mode; the header and footer are drawn next.
    win::SetMapMode(dc, win::MM_TWIPS);
    if (options.header_data[0]) result = head_write(&options);
    if (result >= 0 && options.footer_data[0]) result = foot_write(&options);
  }
  // Reached when drawing failed too, so StartPage keeps its partner and the device mode below is
  // restored.
  win::EndPage(dc);
  if (reset) {
    options.dev_mode->dmOrientation = saved_orientation;
    win::ResetDCA(dc, options.dev_mode);
  }
  return result < 0 ? result : 0;
}

int i_print::render_pages(dll_control* module, void* map) {
  if (!module) return ERROR_PARAMETER;
  if (progress_window && !(flags & IP_SEQUENCE_MODE)) progress_window->set_message("Printing");
  int count = 0;
  print_page_s* pages = selected_pages(&count);
  // Kept so that objects the module selects do not stay in the DC after the last page.
  const win::HGDIOBJ font = win::GetCurrentObject(dc, win::OBJ_FONT);
  const win::HGDIOBJ pen = win::GetCurrentObject(dc, win::OBJ_PEN);
  const win::HGDIOBJ brush = win::GetCurrentObject(dc, win::OBJ_BRUSH);
  int result = 0;
  for (int k = 0; k < count && result >= 0; ++k) {
    // Reversed, 3 pages run as positions 2, 1, 0.
    const int position = options.reverse_order ? count - 1 - k : k;
    result = render_page(module, map, &pages[position], position, count);
  }
  win::SelectObject(dc, font);
  win::SelectObject(dc, pen);
  win::SelectObject(dc, brush);
  return result;
}

int i_print::render_pages_to_pdf(dll_control* module, void* map) {
  if (!module) return ERROR_PARAMETER;
  meta_pdf writer;
  writer.reference_dc = printer_dc;
  if (progress_window && !(flags & IP_SEQUENCE_MODE)) progress_window->set_message("Printing");
  int result = writer.start_pdf();
  if (result >= 0 && !unicode_use.empty()) result = writer.add_unicode_translation(unicode_use.data());
  if (result < 0) return result;
  const dll_control_s* app = print_dll::app();
  int count = 0;
  print_page_s* pages = selected_pages(&count);
  // The page's frame: the whole paper of the printer's page.
  const win::RECT frame{0, 0, win::GetDeviceCaps(printer_dc, win::HORZSIZE) * 100,
                        win::GetDeviceCaps(printer_dc, win::VERTSIZE) * 100};
  // One size code for the whole PDF, taken from the job's setup and not from the single pages.
  const int code = print_printer::pdf_size_code(options.setup.paper_size, options.setup.orientation);
  writer.custom_height = options.paper_height / 20;
  writer.custom_width = options.paper_width / 20;
  for (int position = 0; position < count; ++position) {
    print_page_s* page = &pages[position];
    std::string file_name;
    // With dev_flag set, each page is recorded under a numbered name in the temporary folder,
    // position 0 as qvx_print_001.emf. Otherwise the name stays empty and the metafile is made in
    // memory.
    if (app->dev_flag) {
      char folder[4096] = {};
      file::get_temp_path(folder);
      file_name = folder;
      if (!file_name.empty() && file_name.back() != '/') file_name += '/';
      char name[32];
      std::snprintf(name, sizeof name, "qvx_print_%03d.emf", position + 1);
      file_name += name;
    }
    win::HDC metafile_dc = win::CreateEnhMetaFileA(printer_dc, file_name.empty() ? nullptr : file_name.c_str(), &frame,
                                                  nullptr);
    if (!metafile_dc) {
      // Read before the message box can change the last error; its low 16 bits go into the result.
      const uint32_t error = win_error::get_last();
      mb::memory("i_print::render_pages_to_pdf", int(error));
      return ERROR_MEMORY | int(error & 0xFFFF);
    }
    if (progress_window) {
      if (flags & IP_SEQUENCE_MODE) {
        progress_window->set_submessage("Printing page %d (%d%%)", int(page->page_number), 100 * position / count);
        progress_window->update(0);
      } else {
        progress_window->set_submessage("Printing page %d", int(page->page_number));
        progress_window->update(100 * position / count);
      }
      if (cancelled(progress_window)) {
        // Closing the DC yields a metafile handle that must be deleted in its turn. dc does not
        // point at this metafile yet, so it needs no repair.
        win::DeleteEnhMetaFile(win::CloseEnhMetaFile(metafile_dc));
        return ERROR_CANCEL;
      }
    }
    if (job) {
      job->page_number = page->index + 1;
      job->sequence_number = uint32_t(position + 1);
      job->sequence_count = uint32_t(count);
    }
    dc = metafile_dc;
    win::SetMapMode(dc, win::MM_TWIPS);
    last_page = page->page_number;
    result = module->print_render_page(map, page);
    if (result >= 0) {
      win::SetMapMode(dc, win::MM_TWIPS);
      if (options.header_data[0]) result = head_write(&options);
      if (result >= 0 && options.footer_data[0]) result = foot_write(&options);
    }
    // Put back before the metafile DC is closed, so that none of the returns below leaves dc on a
    // DC that is gone.
    dc = printer_dc;
    win::HENHMETAFILE metafile = win::CloseEnhMetaFile(metafile_dc);
    if (result < 0) {
      win::DeleteEnhMetaFile(metafile);
      return result;
    }
    if (!metafile) return ERROR_MEMORY;
    result = writer.add_meta(metafile, code);
    win::DeleteEnhMetaFile(metafile);
    if (result < 0) return result;
    ++pages_rendered;
  }
  dc = printer_dc;
  if (progress_window) progress_window->set_submessage("Writing File...");
  return writer.write(options.destination, progress_window);
}

// Ends a started document in one of three ways: AbortDoc when cancelled, EndDoc when pages were
// drawn, a message and AbortDoc when none were. A failed EndDoc is the one error returned. A PDF
// job has no document to end here and only reports when no page was made.
int i_print::end_job() {
  int result = 0;
  if (options.to_pdf) {
    if (!pages_rendered) mb::ok(print_strings::module(), print_strings::MSG_NO_PAGES_PRINTED);
  } else if (document_started) {
    if (cancelled(progress_window)) {
      win::AbortDoc(dc);
    } else if (pages_rendered) {
      // A document the spooler could not take is a failure, not a print.
      if (!win::EndDoc(dc)) {
        const uint32_t error = win_error::get_last();
        mb::ok(print_strings::module(), print_strings::MSG_START_DOC_FAILED, int(error));
        result = ERROR_CANCEL | int(error & 0xFFFF);
      }
    } else {
      mb::ok(print_strings::module(), print_strings::MSG_NO_PAGES_PRINTED);
      win::AbortDoc(dc);
    }
    // Cleared, like the DCs below, so a second call neither ends the document nor deletes the DC
    // again.
    document_started = false;
    if (progress_window) progress_window->destroy();
  }
  if (printer_dc) win::DeleteDC(printer_dc);
  dc = printer_dc = nullptr;
  return result;
}
