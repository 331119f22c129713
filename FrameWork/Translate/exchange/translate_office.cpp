// The front end's Office conversions: Word, Excel and PowerPoint documents
// opened by the Office servers (headless LibreOffice here), saved in a form
// a stream converter reads, and converted from that intermediate file; and
// the two CSV conversions. The intermediate files live in a work folder of
// their own in the private temporary folder, removed after the second step.
#include <atomic>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "FrameWork/Objects/AFXViewer/ole_office.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_lock_status.h"
#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Translate/conversion/conversion_options.h"
#include "FrameWork/Translate/conversion/meta_to_html.h"
#include "FrameWork/Translate/conversion/mht_to_html.h"
#include "FrameWork/Translate/exchange/csv_to_table.h"
#include "FrameWork/Translate/exchange/translate.h"
#include "FrameWork/Translate/exchange/translate_options.h"
#include "FrameWork/Translate/exchange/translate_strings.h"
#include "Platform/file_save.h"
#include "Platform/file_system.h"
#include "Platform/module_path.h"
#include "Platform/process.h"

namespace {

constexpr int XO_NAME_SIZE = 4096;
constexpr int XO_FILE_MODE = 48;  // read, shared


// A folder of its own in the private temporary folder, emptied and removed
// when it goes out of scope.
class xo_work_folder {
 public:
  ~xo_work_folder() {
    if (path.empty()) return;
    std::vector<std::string> names;
    if (platform::fs_regular_file_names(path.c_str(), &names))
      for (const std::string& name : names) std::remove((path + name).c_str());
    platform::fs_remove_directory(path.c_str());
  }
  int make() {
    static std::atomic<int> counter{0};
    const std::string base = platform::temp_folder();
    if (base.empty()) return ERROR_FILE | 3;
    for (int attempt = 0; attempt < 1000; ++attempt) {
      char name[96];
      std::snprintf(name, sizeof name, "Import2-%u-%d/", platform::current_process_id(), ++counter);
      if (platform::fs_make_directory((base + name).c_str())) {
        path = base + name;
        return 0;
      }
    }
    return ERROR_FILE | 80;
  }
  std::string file(const std::string& leaf) const { return path + leaf; }
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    platform::fs_regular_file_names(path.c_str(), &names);
    return names;
  }

  std::string path;
};

std::string xo_extension_of(const std::string& name) {
  const size_t slash = name.find_last_of("/\\");
  const size_t dot = name.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
  return name.substr(dot);
}

// A whole file copied; false when it could not be read or written.
bool xo_copy_file(const std::string& from, const std::string& to) {
  std::FILE* in = std::fopen(from.c_str(), "rb");
  if (!in) return false;
  std::FILE* out = std::fopen(to.c_str(), "wbx");
  if (!out) {
    std::fclose(in);
    return false;
  }
  char buffer[65536];
  bool good = true;
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
    if (std::fwrite(buffer, 1, n, out) != n) {
      good = false;
      break;
    }
  if (std::ferror(in)) good = false;
  std::fclose(in);
  if (std::fclose(out) != 0) good = false;
  return good;
}

// One Office program's run: its name in the messages, the flags that keep
// its boxes quiet, and the progress window.
struct xo_run {
  const char* program;
  uint32_t flags;
  progress* window;

  void step(const char* text) const {
    if (window) window->set_submessage("%s", text);
  }
  // A failure's box (unless quiet) and its code.
  int fail(int message_id, const char* detail, int code) const {
    if (!(flags & XLF_NO_MESSAGE_BOXES)) {
      translate_strings::register_tables();
      if (message_id == translate_strings::MSG_OFFICE_PAGE_BREAKS)
        mb::ok(translate_strings::module(), message_id, detail);
      else if (message_id == translate_strings::MSG_OFFICE_NOT_INSTALLED)
        mb::ok(translate_strings::module(), message_id, program);
      else
        mb::ok(translate_strings::module(), message_id, program, detail);
    }
    return code;
  }
};

// The program set up and the document opened; a failure shown as the
// Office messages say and answered ERROR_CANCEL.
template <typename Office>
int xo_open(Office& office, const xo_run& run, const char* setting_up, const std::string& path) {
  run.step(setting_up);
  if (office.setup() < 0) return run.fail(translate_strings::MSG_OFFICE_NOT_INSTALLED, "", ERROR_CANCEL);
  run.step("Opening Document");
  if (office.document_open(path.c_str()) < 0)
    return run.fail(translate_strings::MSG_OFFICE_OPEN_FAILED, office.error_text, ERROR_CANCEL);
  return 0;
}

// A save or export's answer: on failure the document is closed and the
// failure shown as the Office messages say, answered with `code`.
template <typename Office>
int xo_saved(Office& office, const xo_run& run, int saved, int code) {
  if (saved >= 0) return 0;
  office.document_close();
  return run.fail(translate_strings::MSG_OFFICE_SAVE_FAILED, office.error_text, code);
}

// The document closed and the program ended once its output is written.
template <typename Office>
void xo_done(Office& office) {
  office.document_close();
  office.quit();
}

// Both names are needed and the source must be free to open.
int xo_check_names(const char* source, const char* destination) {
  if (!source || !source[0] || !destination || !destination[0]) return ERROR_PARAMETER;
  const int status = file::get_file_open_status(source, XO_FILE_MODE);
  return status < 0 ? status : 0;
}

// One CSV conversion of a file to a file.
int xo_csv_file(translate* front, const char* title, const char* source, const char* destination, progress* window,
                bool text) {
  char source_name[XO_NAME_SIZE] = "", destination_name[XO_NAME_SIZE] = "";
  if (source) std::snprintf(source_name, sizeof source_name, "%s", source);
  if (destination) std::snprintf(destination_name, sizeof destination_name, "%s", destination);
  if (!source_name[0] || !destination_name[0]) {
    const int asked = front->get_files(title, source_name, destination_name);
    if (asked < 0) return asked;
    if (!source_name[0] || !destination_name[0]) return ERROR_PARAMETER;
  }
  iStream input;
  input.set_silent();
  int result = input.give_file(source_name, 1);
  if (result < 0) return result;
  oStream output;
  output.set_silent();
  if ((result = output.give_file(destination_name, 1)) < 0) return result | ERROR_DT_DESTINATION;
  if (!text && window) window->set_message("%s", title);
  csv_to_table converter;
  converter.input_stream = &input;
  converter.output_stream = &output;
  converter.progress_window = window;
  const std::string document = std::string(title) + " for \"" + source_name + "\"";
  result = text ? converter.csv_to_text(document.c_str()) : converter.csv_to_html(document.c_str());
  const int flushed = output.flush();
  output.close();
  if (result < 0) return result;
  if (flushed < 0) return flushed | ERROR_DT_DESTINATION;
  return 0;
}

}  // namespace

int translate::csv_to_html(const char* source, const char* destination, progress* window) {
  return xo_csv_file(this, "CSV to HTML", source, destination, window, false);
}

int translate::csv_to_print_image(const char* source, const char* destination, progress* window) {
  return xo_csv_file(this, "CSV to Print Image", source, destination, window, true);
}

int translate::doc_to_print_image(const char* source, const char* destination, progress* window, int conversion_flags) {
  int result = xo_check_names(source, destination);
  if (result < 0) return result;
  // All three Word conversions give the ANSI print image as records.
  const uint32_t print_flags = conversion_flags == -1 ? 0x20001u : static_cast<uint32_t>(conversion_flags);
  rpi_options_s set{};
  translate_options::get_rpi_options(&set);
  const xo_run run{"Word", flags, window};
  xo_work_folder work;
  if ((result = work.make()) < 0) return result;
  // Word works on a copy, so that the document itself is never held open.
  const std::string copy = work.file("source" + xo_extension_of(source));
  if (!xo_copy_file(source, copy)) {
    if (!(flags & XLF_NO_MESSAGE_BOXES)) mb::internal("translate::doc_to_print_image", 1, 0);
    return ERROR_CONDITION;
  }
  ole_word word;
  if ((result = xo_open(word, run, "Setting Up Word", copy)) < 0) return result;
  if (set.add_soft_page_breaks) {
    // Soft page breaks marked in the text, soft hyphens left alone.
    run.step("Processing Page Breaks");
    if (word.run_edit_operations(1, 0, nullptr, nullptr) < 0) {
      word.document_close();
      return run.fail(translate_strings::MSG_OFFICE_PAGE_BREAKS, word.error_text, ERROR_CANCEL);
    }
  }
  run.step("Exporting Document");
  const std::string rtf = work.file("document.rtf");
  if ((result = xo_saved(word, run, word.document_save_as_rtf(rtf.c_str()), ERROR_CANCEL)) < 0) return result;
  xo_done(word);
  return rtf_to_print_image(rtf.c_str(), destination, print_flags, window, &set);
}

int translate::doc_to_html(const char* source, const char* destination, progress* window,
                           const hth_options_s* given) {
  int result = xo_check_names(source, destination);
  if (result < 0) return result;
  hth_options_s set;
  if (given) {
    set = *given;
    flags = set.flags;
  } else {
    translate_options::get_hth_options(&set);
    set.flags = flags;
  }
  flags |= XLF_OFFICE_HTML;
  const xo_run run{"Word", flags, window};
  xo_work_folder work;
  if ((result = work.make()) < 0) return result;
  // Word works on a copy, so that the document itself is never held open.
  const std::string copy = work.file("source" + xo_extension_of(source));
  if (!xo_copy_file(source, copy)) {
    if (!(flags & XLF_NO_MESSAGE_BOXES)) mb::internal("translate::doc_to_html", 1, 0);
    return ERROR_CONDITION;
  }
  ole_word word;
  if ((result = xo_open(word, run, "Setting Up Word", copy)) < 0) return result;
  if ((set.add_soft_page_breaks && !set.remove_page_breaks) || set.convert_typed_soft_hyphens) {
    run.step("Processing Page Breaks");
    const int breaks = set.remove_page_breaks == 1 ? 0 : set.add_soft_page_breaks;
    if (word.run_edit_operations(breaks, set.convert_typed_soft_hyphens, nullptr, nullptr) < 0) {
      word.document_close();
      return run.fail(translate_strings::MSG_OFFICE_PAGE_BREAKS, word.error_text, ERROR_CANCEL);
    }
  }
  run.step("Exporting Document");
  const std::string archive = work.file("document.mht");
  if ((result = xo_saved(word, run, word.document_save_as_mht(archive.c_str()), ERROR_CANCEL)) < 0) return result;
  xo_done(word);
  source_name = const_cast<char*>(source);
  // The archive's clean-up places its pictures as a page converted alone
  // does: in the output's picture folder, never over a file.
  return mht_to_html(archive.c_str(), destination, window, &set);
}

int translate::xls_to_print_image(const char* source, const char* destination, progress* window) {
  int result = xo_check_names(source, destination);
  if (result < 0) return result;
  const xo_run run{"Excel", flags, window};
  xo_work_folder work;
  if ((result = work.make()) < 0) return result;
  ole_excel excel;
  if ((result = xo_open(excel, run, "Setting Up Excel", source)) < 0) return result;
  run.step("Exporting Document");
  const std::string table = work.file("book.csv");
  if ((result = xo_saved(excel, run, excel.document_save_as_csv(table.c_str()), ERROR_CONDITION)) < 0) return result;
  xo_done(excel);
  return csv_to_print_image(table.c_str(), destination, window);
}

int translate::xls_to_html(const char* source, const char* destination, progress* window) {
  flags |= XLF_OFFICE_HTML;
  return xls_to_html(source, destination, nullptr, nullptr, window);
}

int translate::xls_to_html(const char* source, const char* destination, const char*, const char*, progress* window) {
  int result = xo_check_names(source, destination);
  if (result < 0) return result;
  const xo_run run{"Excel", flags, window};
  xo_work_folder work;
  if ((result = work.make()) < 0) return result;
  ole_excel excel;
  if ((result = xo_open(excel, run, "Setting Up Excel", source)) < 0) return result;
  run.step("Exporting Document");
  const std::string archive = work.file("book.mht");
  if ((result = xo_saved(excel, run, excel.document_save_as_mht(archive.c_str()), ERROR_CANCEL)) < 0) return result;
  xo_done(excel);
  source_name = const_cast<char*>(source);
  return mht_to_html(archive.c_str(), destination, window, nullptr);
}

int translate::ppt_to_html(const char* source, const char* destination, progress* window) {
  int result = xo_check_names(source, destination);
  if (result < 0) return result;
  const xo_run run{"PowerPoint", flags, window};
  xo_work_folder work;
  if ((result = work.make()) < 0) return result;
  ole_powp powerpoint;
  if ((result = xo_open(powerpoint, run, "Setting Up PowerPoint", source)) < 0) return result;
  // The slides go into a folder named as the work file less its extension.
  const std::string export_file = work.file("slides.mht");
  const std::string slides = work.file("slides/");
  mth_options_s set{};
  translate_options::get_mth_options(&set);
  run.step("Exporting Document");
  if (set.use_powerpoint_jpeg == 1 &&
      (result = xo_saved(powerpoint, run, powerpoint.export_jpgs(export_file.c_str()), ERROR_CONDITION)) < 0)
    return result;
  if ((result = xo_saved(powerpoint, run, powerpoint.export_meta(export_file.c_str()), ERROR_CONDITION)) < 0)
    return result;
  xo_done(powerpoint);
  ::meta_to_html converter;
  converter.flags = (flags & ~0x02000000u) | 0x01000000u;
  converter.option_string = options ? options : "";
  converter.options = set;
  converter.progress_window = window;
  converter.base_path = destination;
  result = converter.stream_to_html((slides + "Slide1.emf").c_str(), destination);
  if (result < 0) return result;
  std::vector<std::string> names;
  if (platform::fs_regular_file_names(slides.c_str(), &names))
    for (const std::string& name : names) std::remove((slides + name).c_str());
  platform::fs_remove_directory(slides.c_str());
  return 0;
}
