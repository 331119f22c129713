// The project writer's header: the comment lines that name the generator,
// the file and the user, and the signature whose first and third groups
// come from their hashes while the second is the save's tick count.
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/filelist/pfl_class.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_copy.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_lock_status.h"
#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Support/ui/progress.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Modules/EDGAR/submission/edgar_text.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Modules/EDGAR/submission/submission_xml.h"

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/sysman.h"
#include "FrameWork/Support/strings/xstring_hash.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Platform/clock_seam.h"

namespace {

// The third group's fixed mask, the same in every build.
constexpr uint32_t SIGNATURE_MASK = 0x5A3C96E1u;

// The alternate name wins when its first character is set, otherwise the title is used. Without an
// application record the result is an empty string, so callers can print and hash it without a
// null test.
const char* generator_name() {
  const dll_control_s* record = support::app();
  if (!record) return "";
  return record->ais_alternate[0] ? record->ais_alternate : record->app_title;
}

// The file-name part of a path, after its last '/' or '\'.
const char* file_name_part(const char* path) {
  // The result points into the caller's path and lives only as long as that does. For
  // "C:\out/a.xml" the pointer moves past the backslash, then past the slash, and ends at "a.xml";
  // a path that ends in a separator gives an empty name.
  const char* name = path;
  for (const char* at = path; *at; ++at)
    if (*at == '/' || *at == '\\') name = at + 1;
  return name;
}

// The seed lets one hash continue another: passing the result for a first text as the seed of a
// second folds both into one 16-bit value.
uint16_t hash16(const char* text, uint16_t seed) { return uint16_t(xString::hash_string_16(text, seed)); }

}  // namespace

// Each step runs only while result is not negative, so the first failure is the one returned.
// save_file_internal passes a null suffix and so gets the plain doctype line, the same text as
// DOCTYPE.
int qvxedgar::save_file_add_header(xStringPool* pool, const char* target, const char* suffix) {
  if (!pool) return ERROR_PARAMETER;
  int result = pool->append_string("<!-- Projects Must be Exported Prior to Filing -->\r\n");
  const char* generator = generator_name();
  if (result >= 0) result = pool->print("<!-- Generator: %s -->\r\n", generator);
  uint16_t first = hash16(generator, 0);
  // Without a target the File line is left out, and the low half of the first group stays the
  // generator's hash alone.
  if (result >= 0 && target && *target) {
    const char* name = file_name_part(target);
    result = pool->print("<!-- File: %s -->\r\n", name);
    first = hash16(name, first);
  }
  char user[512] = "";
  sysman::get_user_name_basic(user);
  if (result >= 0) result = pool->print("<!-- User: %s -->\r\n", user);
  // The user's hash fills the upper 16 bits and the generator and file hash the lower: 0x1234 and
  // 0xABCD give 0x1234ABCD.
  const uint32_t a = uint32_t(hash16(user, 0)) << 16 | first;
  const uint32_t tick = uint32_t(platform::seam_tick_count_ms());
  // The third group depends on the first alone, not on the tick count, so it can be recomputed
  // from a header already written. For a = 1 it is 1 ^ 4 ^ 0x5A3C96E1 = 0x5A3C96E4. Changing the
  // shift or the mask makes new files disagree with older ones.
  const uint32_t c = a ^ (a << 2) ^ SIGNATURE_MASK;
  if (result >= 0) result = pool->print("<!-- Signature: %08X-%08X-%08X -->\r\n", a, tick, c);
  if (result >= 0) result = pool->append_string("\r\n");
  if (result < 0) return result;
  if (suffix)
    pool->print("<!doctype pqp public \"~//QVX//DTD PROJECT 3X %s \">\r\n", suffix);
  else
    pool->append_string("<!doctype pqp public \"~//QVX//DTD PROJECT 3X\">\r\n");
  return 0;
}

// ---- The save ----

namespace {

constexpr int MESSAGE_NO_FORM_TYPE = 6002;
constexpr uint64_t APP_FLAG_PROJECT_COOKIE = 0x2000000;
// Two status bits joined: a masked test is true when either one is set.
constexpr uint32_t PFL_FAILED_TO_OPEN = PFL_OPEN_FAILED | PFL_LOCKED;

const char* const PROLOG = "<?xml version=\"1.0\" ?>\r\n";
const char* const SEPARATOR = "\r\n<!-- EDGAR Online XML Data -->\r\n\r\n";
const char* const DOCTYPE = "<!doctype pqp public \"~//QVX//DTD PROJECT 3X\">\r\n";
const char* const END = "  ";

// A negative length means the text is measured here; an empty text writes nothing and succeeds.
// Positive results of put_string become 0, so callers see only 0 or a negative error.
int put(oStream* stream, const char* text, int length = -1) {
  if (length < 0) length = int(std::strlen(text));
  if (length == 0) return 0;
  int result = stream->put_string(text, length);
  return result < 0 ? result : 0;
}

// The project's own text (its file list and settings), when there is one.
int append_project_text(pdb_class* project, xStringPool* pool) {
  return project ? project->save(pool, 0, 1) : 0;
}

// The pool's own size is passed as the length, so the text is not measured again. A pool with no
// text counts as success.
int put_pool(oStream* stream, xStringPool* pool) {
  const char* text = pool->get_string_pointer(0);
  return text ? put(stream, text, int(pool->get_pool_size())) : 0;
}

}  // namespace

int qvxedgar::save_file_type(const char* target) {
  char extension[64] = "";
  const char* dot = target ? std::strrchr(target, '.') : nullptr;
  const char* slash = target ? std::strrchr(target, '/') : nullptr;
  // The dot counts only when it comes after the last slash. In "/v1.2/filing" the last dot belongs
  // to a folder, so the extension stays empty and the type falls through to a project, as it does
  // for a null target.
  if (dot && (!slash || dot > slash)) qvxedgar_text::copy(extension, sizeof extension, dot);
  if (qvxedgar_text::equal_nc(extension, ".eis")) return EDGAR_FT_XML_COMPRESSED;
  if (qvxedgar_text::equal_nc(extension, ".xml")) return EDGAR_FT_XML;
  return EDGAR_FT_PROJECT;
}

// Saves through a temporary file: save_file_internal writes the whole text there, then it is
// copied to the target. The change counters are reset only after the copy is finished without
// error, so a failed save leaves the document marked as changed.
int qvxedgar::save_file(const char* target, int save_flags) {
  (void)save_flags;  // the safe save replaces the document's backup save
  if (fSubmissionType == -1) {
    mb::ok(edgar_strings::instance(), MESSAGE_NO_FORM_TYPE);
    return ERROR_CANCEL;
  }
  if (!target || !target[0]) return ERROR_PARAMETER;
  qvxedgar_save_data_s save;
  save.file_name = target;
  save.file_type = save_file_type(target);
  progress window;
  window.create("Saving EDGAR Submission...", 1000, nullptr, nullptr);
  window.update(0);
  // The compressed type gets one more phase, because save_file_internal moves the window on once
  // more before it calls sf_compress_file.
  window.set_number_of_phases(save.file_type == EDGAR_FT_XML_COMPRESSED ? 4 : 3);
  window.set_phase(1);
  save.progress_window = &window;

  // The whole text goes to a temporary file first: the destination is
  // touched only once it is complete.
  char temporary[4096] = "";
  int result = 0;
  HANDLE scratch = file::create(temporary, file::FO_TEMP_FILE, &result);
  if (scratch == INVALID_HANDLE_VALUE) {
    window.destroy();
    // An invalid handle must not be reported as success, so a result that is not negative is
    // replaced by ERROR_CONDITION. The destination handle below gets the same treatment.
    return result < 0 ? result : ERROR_CONDITION;
  }
  oStream stream;
  stream.set_flags(int(OS_BINARY));
  result = stream.give_file(scratch, 1);
  if (result >= 0) {
    save.stream = &stream;
    result = save_file_internal(&save);
  }
  // Buffered text has to reach the scratch file before it is read back, or the copy would lack its
  // end.
  if (result >= 0) result = stream.flush();
  if (result >= 0) {
    HANDLE destination = file::create(target, file::FO_WRITE, &result);
    if (destination == INVALID_HANDLE_VALUE) {
      if (result >= 0) result = ERROR_CONDITION;
    } else {
      // Writing left the scratch file's position at its end; without this rewind the copy would
      // start there and miss the text.
      result = file::set_position(scratch, 0);
      if (result >= 0) result = file::copy_file(scratch, destination);
      // A failed copy drops the new file: the old one stays as it was.
      result = file::finish(destination, result < 0 ? result : 0);
    }
  }
  if (result >= 0) {
    // The counters reset below: a validation that matched them still does.
    const int64_t counters = document ? int64_t(document->change_counter) : 0;
    // With both counters at 7 the two become 0 and still agree. With a validation at 5 and a
    // change counter of 7, only the change counter becomes 0, so the old validation still does not
    // match.
    if (validated_change_count == counters) validated_change_count = 0;
    if (document) {
      // (the document keeps its own name: it is the project's file, not
      // the target's)
      document->file_type = uint32_t(save.file_type);
      document->change_counter = 0;
    }
    if (document && project) project->set_project_filename(document->get_filename());
    result = 0;
  }
  // Success and failure both end here once the scratch file exists. The stream is closed before
  // the handle it wrote through, and the file is deleted by name last, since Windows normally
  // refuses to delete a file that is still open.
  stream.close();
  file::discard(scratch);
  file::close(scratch);
  file::delete_file(temporary);
  window.destroy();
  return result;
}

// Writes the submission to save->stream in a fixed order: prolog, then for a project file the
// header, project text and separator, then the EDGAR data and the end mark. The file list is built
// first because the sizes and open errors come from it.
int qvxedgar::save_file_internal(qvxedgar_save_data_s* save) {
  if (!save || !save->stream) return ERROR_PARAMETER;
  progress* window = save->progress_window;
  const bool project_file = save->file_type == EDGAR_FT_PROJECT;
  if (window) window->set_message("Checking Files...");
  if (!project_file) {
    file_list.set_open_file_mode(0);
    file_list.set_auto_close_to_open(1);
  }
  file_list.set_progress_display(window);
  int result = file_list.create_list();
  if (result < 0) return result;
  update_document_count();
  // Files that cannot be opened stop the two XML types only; a project may still be saved while
  // some of its files are missing or locked.
  if ((file_list.status & PFL_FAILED_TO_OPEN) && !project_file) {
    const dll_control_s* app = support::app();
    // When the application record carries a result handle, the report goes there and no window is
    // touched. Otherwise the progress window is taken down before the report; save_file destroys
    // that same window again on its way out.
    if (app && app->hResult != INVALID_HANDLE_VALUE) {
      file_list.report_open_files(app->hResult, "Message: ");
      file_list.close_all_handles();
      return ERROR_SOFT;
    }
    if (window) window->destroy();
    file_list.report_open_files("Error while creating submission.", "File Errors While Saving");
    file_list.close_all_handles();
    return int(0x82100000u);
  }
  // An empty list gives a total of 1, so bytes_total is not zero even when there is nothing to
  // count. The item index starts at -1, before the first item.
  save->bytes_total = file_list.total_size ? file_list.total_size : 1;
  save->item_index = -1;
  if (window) {
    int phase = 0, phases = 0;
    window->get_phase_data(&phase, &phases);
    // The phase is raised from whatever the caller set, not put to a fixed number.
    window->set_phase(phase + 1);
    window->set_message("Writing data...");
    window->set_submessage("%s", "");
  }
  result = put(save->stream, PROLOG);
  if (result >= 0 && project_file) {
    if (window) window->set_submessage("Writing Project");
    // The header and project text are gathered in the pool first, so a failure in either leaves
    // none of that text in the stream.
    xStringPool pool{"qvxedgar"};
    result = save_file_add_header(&pool, save->file_name.c_str(), nullptr);
    if (result >= 0) result = append_project_text(project, &pool);
    if (result >= 0) result = put_pool(save->stream, &pool);
    if (result >= 0) result = put(save->stream, SEPARATOR);
  }
  if (result < 0) {
    file_list.close_all_handles();
    return result;
  }
  if (window) window->set_submessage("Writing EDGAR Data");
  result = sf_submission(save);
  // A comment too long for its line would be written cut: the save stops.
  if (IsSevere(result) || result == ERROR_OVERFLOW) {
    file_list.close_all_handles();
    return result;
  }
  // This overwrites the result of sf_submission: a negative result that is neither severe nor
  // ERROR_OVERFLOW does not stop the save.
  result = put(save->stream, END);
  file_list.close_all_handles();
  if (result >= 0) result = save->stream->flush();
  if (result >= 0 && save->file_type == EDGAR_FT_XML_COMPRESSED) {
    if (window) {
      int phase = 0, phases = 0;
      window->get_phase_data(&phase, &phases);
      window->set_phase(phase + 1);
    }
    result = sf_compress_file(save);
  }
  return result < 0 ? result : 0;
}

// Builds the project text in memory instead of a file. Its header has no file, user or signature
// line, so the tick count does not make two images of the same project differ.
int qvxedgar::save_file_get_image(xStringPool* pool) {
  if (!pool) return ERROR_PARAMETER;
  if (fSubmissionType == -1) return ERROR_SOFT;
  qvxedgar_save_data_s save;
  save.file_type = EDGAR_FT_PROJECT;
  oStream stream;
  stream.set_flags(int(OS_BINARY));
  save.stream = &stream;
  int result = file_list.create_list();
  if (result < 0) return result;
  update_document_count();
  xStringPool head{"qvxedgar"};
  result = head.append_string(PROLOG);
  if (result >= 0) result = head.append_string("<!-- Projects Must be Exported Prior to Filing -->\r\n");
  if (result >= 0) result = head.print("<!-- Generator: %s -->\r\n\r\n", generator_name());
  if (result >= 0) result = head.append_string(DOCTYPE);
  if (result >= 0) result = append_project_text(project, &head);
  if (result >= 0) result = head.append_string(SEPARATOR);
  if (result >= 0) result = put_pool(&stream, &head);
  if (result < 0) {
    file_list.close_all_handles();
    return result;
  }
  const edgar_form_s* form = qvxedgar_man::instance().get_form(fSubmissionType);
  int position = 0;
  stream.get_position(&position);
  result = sf_submission(&save);
  int end = 0;
  stream.get_position(&end);
  file_list.close_all_handles();
  // The stream position before and after sf_submission shows whether anything was written: 900 and
  // 900 means nothing was. This test comes before the check of result, so ERROR_EOD replaces the
  // writer's own error in that case.
  if (!form || end == position) return ERROR_EOD;  // a kind without a writer
  if (result < 0) return result;
  mem_acd_s block{};
  if ((result = stream.take_memory(&block)) < 0) return ERROR_EOD;
  // The text is appended before the release below, because it lies in the block that the release
  // gives back.
  if (block.used > 0) result = pool->append_string(static_cast<const char*>(block.pointer), block.used);
  else result = ERROR_EOD;
  mem::release(&block);
  return result < 0 ? result : 0;
}

// Works only when the application flag is set, otherwise it returns ERROR_CANCEL without building
// anything. The full project image is passed as the control text of the open status, under the
// document's file name or an empty one.
int qvxedgar::save_update_project_cookie() {
  const dll_control_s* app = support::app();
  if (!app || !(app->flags & APP_FLAG_PROJECT_COOKIE)) return ERROR_CANCEL;
  xStringPool image{"qvxedgar"};
  int result = save_file_get_image(&image);
  if (result < 0) return result;
  const char* text = image.get_string_pointer(0);
  std::string control(text ? text : "", image.get_pool_size());
  result = file::set_file_open_status(document ? document->get_filename() : "", "Project Share", "qvxedgar View",
                                      control.c_str());
  return result < 0 ? result : 0;
}

// Only the document's mapping is closed; the model's data stays as it was.
int qvxedgar::close_file() {
  if (document) document->map_close();
  return 0;
}
