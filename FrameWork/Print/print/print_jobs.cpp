// Print jobs: one open document or a list of files printed as one job
// through the modules that own their file types, the job information with
// the project's texts, and what happens with a finished PDF.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Comm/mail/mail.h"
#include "FrameWork/Print/print/i_print.h"
#include "FrameWork/Print/print/page_list.h"
#include "FrameWork/Print/print/print.h"
#include "FrameWork/Print/print/print_detail.h"
#include "FrameWork/Print/print/print_printer.h"
#include "FrameWork/Print/print/print_strings.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_settings.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/strings/date_zone.h"
#include "FrameWork/Support/ui/progress.h"
#include "Platform/process.h"
#include "Platform/win_error.h"

namespace {

// Ties a variable name to the job_info_s member that receives its value, so that load_job_info can
// clear and fill the members in loops.
struct environment_field {
  const char* name;
  const char* job_info_s::*field;
};
const environment_field project_fields[] = {
    {"Project-Filename", &job_info_s::project_file},
    {"Project-Name", &job_info_s::project_name},
    {"Project-Description", &job_info_s::project_description},
    {"Project-Application", &job_info_s::project_application},
    {"Project-Matter", &job_info_s::project_matter},
    {"Project-Client-Name", &job_info_s::project_client_name},
    {"Project-Client-ID", &job_info_s::project_client_id},
    {"Project-Agent-Name", &job_info_s::project_agent_name},
    {"Project-Manager", &job_info_s::project_manager},
    {"Project-Revision", &job_info_s::project_revision},
    {"Project-Comments", &job_info_s::project_comments},
};
// The names end in ": " because load_job_info appends the file name: for "a.htm" the type is
// looked up as "Project-Entry-Type: a.htm".
const environment_field entry_fields[] = {
    {"Project-Entry-Type: ", &job_info_s::entry_type},
    {"Project-Entry-Description: ", &job_info_s::entry_description},
    {"Project-Entry-Comments: ", &job_info_s::entry_comments},
    {"Project-Entry-Edit-Status: ", &job_info_s::entry_edit_status},
};

// The job's texts are kept one after another in its own pool.
class job_text_pool {
 public:
  explicit job_text_pool(job_info_s* info) : info_(info) {}
  // The result points into the job_info_s itself, so a copy of that struct would still refer to
  // the texts of the old one. A text that doesn't fit leaves used_ unchanged, and a shorter one
  // after it can still be stored.
  const char* put(const char* text) {
    const size_t n = std::strlen(text);
    if (used_ + n + 1 > sizeof info_->text_pool) return nullptr;  // no longer fits: the field stays null
    char* at = info_->text_pool + used_;
    std::memcpy(at, text, n + 1);
    used_ += n + 1;
    return at;
  }

 private:
  job_info_s* info_;
  size_t used_ = 0;
};

// Keeps the pointer to file_name, not a copy, so the name must outlive the job. The project and
// entry texts aren't touched; load_job_info has to follow.
void start_job(job_info_s* info, const char* file_name, int file_type) {
  date::wapi_get_system_time(&info->start_time);
  info->file_name = file_name;
  info->file_type = file_type;
  info->page_number = info->page_count = info->sequence_number = info->sequence_count = 0;
  info->page_label = nullptr;
}

}  // namespace

// Clears the text pointers first, because the pool is filled again from its start and a repeated
// call overwrites what the old pointers refer to. file_name must be set before the call, as it is
// part of the entry names.
int print::load_job_info(job_info_s* info) {
  if (!info) return ERROR_PARAMETER;
  for (const auto& f : project_fields) info->*(f.field) = nullptr;
  for (const auto& f : entry_fields) info->*(f.field) = nullptr;
  info->text_pool[0] = 0;
  job_text_pool pool(info);
  char value[1024];
  for (const auto& f : project_fields) {
    value[0] = 0;
    if (app_settings::get_environment_variable(f.name, value, sizeof value) >= 0) info->*(f.field) = pool.put(value);
  }
  // project_file was filled by the loop above, so the project fields must be read first. Without a
  // project file the entry texts stay null.
  if (info->file_name && info->project_file)
    for (const auto& f : entry_fields) {
      const std::string name = std::string(f.name) + info->file_name;
      value[0] = 0;
      if (app_settings::get_environment_variable(name.c_str(), value, sizeof value) >= 0)
        info->*(f.field) = pool.put(value);
    }
  return 0;
}

int print::get_default_printer(char* name) { return i_print::find_default_printer(name); }

int print::get_printer_list(xStringPool* pool) {
  const int result = i_print::get_printer_list(pool);
  return result < 0 ? result : 0;
}

int print::print_pages(mapped_data* document) {
  if (!document) return ERROR_PARAMETER;
  i_print engine;
  engine.job = &job;
  start_job(&job, document->get_filename(), int(document->file_type));
  load_job_info(&job);
  int result = engine.get_device_settings(this);
  if (result < 0) return result;
  // Looked up before prepare_job, so that this return needs no end_job. Once prepare_job has been
  // called, each way out passes through end_job.
  dll_control* module = app_control::get_dll_control_class_for_print(job.file_type);
  if (!module) return ERROR_SOFT;
  result = engine.prepare_job(job.file_name);
  if (result < 0) {
    engine.end_job();
    return result;
  }
  engine.caret_column = caret_column;
  engine.caret_line = caret_line;
  engine.fill_render_request(&request);
  request.progress_window = progress_window;
  int map_result = 0;
  void* map = module->print_create_map(document, &map_result, &request);
  // A null map is a failure even if the module reported no error; ERROR_SOFT then keeps the caller
  // from seeing success.
  if (!map) {
    engine.end_job();
    return map_result < 0 ? map_result : ERROR_SOFT;
  }
  // The module leaves the document's page list in request.pages, so it can be read only after
  // print_create_map.
  result = engine.build_page_index(request.pages);
  if (result >= 0) result = engine.start_document();
  if (result >= 0) result = engine.options.to_pdf ? engine.render_pages_to_pdf(module, map) : engine.render_pages(module, map);
  // The job is ended and the map destroyed whether or not rendering worked. A rendering error
  // takes precedence over one from end_job, and the PDF is passed on only when both succeeded.
  const int ended = engine.end_job();
  module->print_destroy(map);
  if (result < 0) return result;
  if (ended < 0) return ended;
  return engine.options.to_pdf ? send_pdf_result() : 0;
}

// The list ends at the entry with an empty file_name. map and module are read in every entry up to
// there, even in those the indexing didn't reach, so each must be null or valid beforehand.
// Setting map to null lets a second call pass over the entry.
int print::cleanup_file_list(print_list_s* list) {
  if (!list) return ERROR_PARAMETER;
  for (print_list_s* entry = list; entry->file_name[0]; ++entry) {
    if (entry->map && entry->module) entry->module->print_destroy(entry->map);
    entry->map = nullptr;
  }
  return 0;
}

// Works in two passes: the page maps of all files are made before the first page is printed,
// because the sequence total must be known by then. Files of 3, 5 and 2 pages give a
// sequence_count of 10. The maps stay open until cleanup_file_list.
int print::print_file_list(print_list_s* list, const char* name) {
  if (!list) return ERROR_PARAMETER;
  i_print engine;
  engine.job = &job;
  start_job(&job, name, 0);
  load_job_info(&job);
  int result = engine.get_device_settings(this);
  if (result >= 0) result = engine.prepare_job(print_dll::app()->fnProject);
  if (result < 0) {
    engine.end_job();
    return result;
  }
  engine.fill_render_request(&request);
  request.progress_window = progress_window;
  int entries = 0;
  while (list[entries].file_name[0]) ++entries;
  job.sequence_count = 0;
  // Every file's page map, one after another.
  for (int i = 0; i < entries; ++i) {
    print_list_s& entry = list[i];
    if (progress_window) progress_window->set_message("Indexing %d of %d", i, entries);
    entry.module = app_control::get_dll_control_class_for_print(entry.file_type);
    entry.map = nullptr;
    entry.pages = nullptr;
    // A file type without a print module is skipped, not treated as an error: it adds no pages to
    // the total, and the printing loop passes it over by the same test.
    if (!entry.module) continue;
    // Cleared so that the previous file's page list can't be taken for this one's.
    request.pages = nullptr;
    int map_result = 0;
    entry.map = entry.module->print_create_map(entry.file_name, &map_result, &request);
    // One file that can't be mapped ends the whole job before start_document.
    if (!entry.map) {
      cleanup_file_list(list);
      engine.end_job();
      return map_result < 0 ? map_result : ERROR_SOFT;
    }
    entry.pages = request.pages;
    int count = 0;
    page_list::pages(entry.pages, &count);
    job.sequence_count += uint32_t(count);
  }
  result = engine.start_document();
  if (result < 0) {
    cleanup_file_list(list);
    engine.end_job();
    return result;
  }
  if (progress_window) progress_window->set_message("Printing");
  job.sequence_number = 0;
  engine.flags |= IP_SEQUENCE_MODE;
  for (int i = 0; i < entries && result >= 0; ++i) {
    print_list_s& entry = list[i];
    if (!entry.module) continue;
    // Headers show header_name where the entry has one. load_job_info must come after this line,
    // since it looks up the entry texts by file_name.
    job.file_name = entry.header_name[0] ? entry.header_name : entry.file_name;
    load_job_info(&job);
    int count = 0;
    print_page_s* pages = page_list::pages(entry.pages, &count);
    // Page indexes start again in each file: three pages get 0, 1 and 2.
    for (int k = 0; k < count; ++k) pages[k].index = uint32_t(k);
    engine.use_pages(entry.pages);
    result = engine.options.to_pdf ? engine.render_pages_to_pdf(entry.module, entry.map)
                                   : engine.render_pages(entry.module, entry.map);
  }
  const int ended = engine.end_job();
  cleanup_file_list(list);
  if (result < 0) return result;
  if (ended < 0) return ended;
  return engine.options.to_pdf ? send_pdf_result() : 0;
}

// Called once the job has ended without error. A viewer that can't be opened shows a message but
// still returns 0, while mail errors go back to the caller.
int print::send_pdf_result() {
  dll_control_s* app = print_dll::app();
  const char* destination = po.destination;
  switch (po.pdf_action) {
    case PDF_ACTION_PREVIEW_LOCAL: {
      // open_file may be unset in the application record; the preview is then left out without an
      // error.
      if (!app->open_file) return 0;
      app->open_flags |= 0x10;
      print_open_file_s request{destination, FT_PDF, 0x10000};
      app->open_file(&request);
      return 0;
    }
    case PDF_ACTION_DEFAULT_VIEWER: {
      // The system's viewer through xdg-open, the path as one argument.
      uint32_t id = 0;
      if (!platform::start_process("xdg-open", {"xdg-open", destination}, INVALID_HANDLE_VALUE, &id)) {
        mb::ok(print_strings::module(), print_strings::MSG_VIEWER_OPEN_FAILED, int(win_error::get_last()));
        return 0;
      }
      int exit_code = 0;
      // A started process doesn't mean an opened document: xdg-open reports failure through its
      // exit code, so the code waits for it and shows a message when the exit code isn't zero.
      if (platform::wait_process(id, true, &exit_code) == 1 && exit_code != 0)
        mb::ok(print_strings::module(), print_strings::MSG_VIEWER_OPEN_FAILED, exit_code);
      return 0;
    }
    case PDF_ACTION_MAIL: {
      mail message;
      // The steps are chained through result: the first failure skips the rest and its code is
      // returned.
      int result = message.new_message();
      if (result >= 0) result = message.add_subject("EDGAR Proof");
      if (result >= 0) result = message.add_attachment(destination);
      // Sent over SMTP there is no mail window in which to choose a
      // recipient: the proof goes to the user's own address, and without one
      // it is refused instead of being queued for no one.
      if (result >= 0 && mail::global_parameters().send_mode == MAIL_MODE_SMTP) {
        const std::string own = message.envelope_sender();
        result = own.empty() ? ERROR_PARAMETER : message.add_email_to(own.c_str());
      }
      if (result >= 0) result = message.send_message(0);
      return result < 0 ? result : 0;
    }
    default:
      return 0;
  }
}
