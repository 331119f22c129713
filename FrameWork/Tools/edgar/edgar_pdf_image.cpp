// The PDF and image checks of edgar_validate: encryption, active-content
// names and fonts of a PDF (through the PDF object store), and the camera
// orientation of an image.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "FrameWork/Graphics/image/image.h"
#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Translate/pdf/pdf_to_objects.h"
#include "FrameWork/Tools/edgar/edgar_validate.h"

namespace {

// Numbers the tabs of own logs across all calls in the process. Atomic, so checks on different
// threads do not get the same number; finish increments before use, so the first tab is 1.
std::atomic<int> pdf_tab_number{0};
std::atomic<int> image_tab_number{0};

// The frame the file checks share: the log (given or own), its header, and
// at the end the summary and tab of an own log or ", completed with no
// errors" on a given one.
class check_frame {
 public:
  // A null log makes the frame create and own one, released with the frame. Whether own is set
  // later decides which ending finish takes.
  check_frame(info_view_log* given, const char* member) : given(given), member(member) {
    if (given == nullptr) {
      own = std::make_unique<info_view_log>();
      log = own.get();
    } else {
      log = given;
    }
  }

  bool live() const { return info_view_log::is_valid_class(log) != 0; }

  // The five counts are taken before the check reports anything, since finish compares against
  // them. given_text is used as a format and needs exactly one %s for the name; own_text goes
  // through "%s", and null leaves that line out.
  void header(const char* name, const char* given_text, const char* own_text) {
    counters[0] = log->info_count;
    counters[1] = log->advisory_count;
    counters[2] = log->warning_count;
    counters[3] = log->error_count;
    counters[4] = log->fatal_count;
    if (given != nullptr) {
      log->add_printf(given_text, name);
    } else {
      if (own_text != nullptr) log->add_printf("%s", own_text);
      log->add_printf("File: %s", name);
    }
  }

  void unable(const char* name) { log->add_printf("    Unable to open file: %s)", name); }

  // Returns 0 however many findings there were; only a tab icon that fails to load gives
  // ERROR_CONDITION. The tab number is taken after the icon has loaded, so a failure uses none up.
  int finish(const ev_control_s& control, std::atomic<int>& number, const char* tab_format) {
    if (own) {
      log->add_error_summary(nullptr, 0, control.warnings, control.errors);
      if (edgar_validate::load_tab_icon(&log->tab_icon) < 0) {
        mb::internal(member, 3, -1);
        return ERROR_CONDITION;
      }
      char tab[64];
      std::snprintf(tab, sizeof tab, tab_format, ++number);
      edgar_validate::display(log, tab);
      return 0;
    }
    // Must list the counts in the same order as header stored them, because memcmp compares them
    // position by position. A given log may hold findings of earlier checks, so only a change
    // counts, not the totals.
    const int32_t after[] = {log->info_count, log->advisory_count, log->warning_count, log->error_count,
                             log->fatal_count};
    if (std::memcmp(after, counters, sizeof after) == 0) log->append_string(", completed with no errors");
    return 0;
  }

  info_view_log* log = nullptr;

 private:
  info_view_log* given;
  const char* member;  // the check's name for internal errors
  std::unique_ptr<info_view_log> own;
  int32_t counters[5] = {};
};

// The file a check reads: the given name, or the document's file.
std::string source_name(int mode, void* source) {
  // The mode alone says what the untyped pointer is: 1 means a mapped_data, otherwise a C string.
  // A document without a file name gives an empty string.
  if (mode == 1) {
    const mapped_data* document = static_cast<const mapped_data*>(source);
    return document->get_filename() != nullptr ? document->get_filename() : "";
  }
  return static_cast<const char*>(source);
}

// Whether the encryption dictionary's permissions (P) forbid modifying
// the document (bit 4 clear); a missing P forbids nothing.
bool forbids_editing(pdf_to_objects& store) {
  const int dictionary = store.encrypt_dictionary;
  if (dictionary < 0 || dictionary >= store.object_count()) return false;
  const pdf_obj_s* entry = store.obj(dictionary);
  if (entry->kind != PDF_DICTIONARY || entry->children == nullptr) return false;
  // Children lie as key, value, key, value, hence the step of two; the bound k + 1 passes over a
  // last key without a value.
  for (int k = 0; k + 1 < entry->child_count; k += 2) {
    const int key = entry->children[k];
    int value = entry->children[k + 1];
    if (key < 0 || key >= store.object_count() || value < 0 || value >= store.object_count()) continue;
    const pdf_obj_s* name = store.obj(key);
    if (name->kind != PDF_NAME || name->value.data.data_length != 1 || store.data_of(key)[0] != 'P') continue;
    // A reference is followed one level, and its target is used as an object index, so the range
    // has to be tested again before the kind is read.
    if (store.obj(value)->kind == PDF_REFERENCE) value = store.obj(value)->value.integer;
    if (value < 0 || value >= store.object_count() || store.obj(value)->kind != PDF_INTEGER) return false;
    // Bit 4 counted from 1 has the value 8. P = -4 has it set, so editing is allowed and 1033 is
    // reported; P = -44 has it clear, which leads to 1034.
    return (store.obj(value)->value.integer & 8) == 0;
  }
  return false;
}

// The message of an active-content name, or 0.
int active_content_message(const std::string& name) {
  // The match is exact and case-sensitive. Names that share an id, such as GoToR and Launch, also
  // share one report, because validate_pdf remembers ids and not names.
  if (name == "URI") return 1025;
  if (name == "GoToR" || name == "Launch") return 1026;
  if (name == "Sound" || name == "Movie") return 1027;
  if (name == "JavaScript") return 1028;
  if (name == "SubmitForm") return 1029;
  if (name == "AcroForm") return 1035;
  return 0;
}

}  // namespace

// Modes other than 0 and 1 return 0 and write nothing. Otherwise the file is opened, loaded into
// the object store and scanned by name objects. Findings go to the log and do not change the
// return value; failures to open and a cancel return early, without a summary.
int edgar_validate::validate_pdf(int mode, void* source, info_view_log* given_log, progress* report, uint32_t flags) {
  if (mode != 0 && mode != 1) return 0;
  if (source == nullptr) return ERROR_PARAMETER;
  check_frame frame(given_log, "edgar_validate::validate_pdf");
  if (!frame.live()) return ERROR_PARAMETER;
  info_view_log* log = frame.log;
  const std::string name = source_name(mode, source);
  frame.header(name.c_str(), "EDGAR PDF Errors for: %s", "EDGAR PDF Error Check");
  iStream input;
  input.set_silent();
  if (const int r = input.give_file(name.c_str(), 1); r < 0) {
    frame.unable(name.c_str());
    return r | static_cast<int>(0x80000000u);
  }
  ev_control_s control{};
  control.log = log;
  control.document_name = name.c_str();
  // write_entry treats only severity 1 as a warning, so 2 counts as an error.
  control.severity = 2;
  log->indent += 5;
  progress own_progress;
  if (report == nullptr) {
    own_progress.set_flags(256);
    own_progress.create("Validating PDF ...", 500, nullptr, nullptr);
    own_progress.set_message("Checking Document");
    report = &own_progress;
  }
  pdf_to_objects store;
  store.input = &input;
  store.progress_window = report;
  const int loaded = store.load();
  // Runs before the cancel message, so the check's own window is closed by the time the message
  // box opens.
  own_progress.destroy();
  if (loaded == ERROR_CANCEL) {
    log->indent -= 5;
    mb::ok("|I||Validation canceled.");
    return loaded;
  }
  // A file that does not parse is itself a finding: the scan is skipped, but the summary still
  // follows and the check returns 0.
  if (loaded < 0) {
    write(1032, &control);
  } else {
    if (store.was_encrypted()) write(forbids_editing(store) ? 1034 : 1033, &control);
    // Each kind of active content is reported once, each odd "EF" name once.
    std::set<int> reported;
    std::set<std::string> named;
    int fonts = 0;
    // Looks at every name object of the store, wherever it is used, so a hit shows that the name
    // occurs and not that an action would run.
    for (int i = 0; i < store.object_count(); ++i) {
      const pdf_obj_s* entry = store.obj(i);
      if (entry->kind != PDF_NAME) continue;
      const int length = entry->value.data.data_length;
      if (length <= 0) continue;
      const std::string text(store.data_of(i), static_cast<size_t>(length));
      if (text == "Font") {
        ++fonts;
        continue;
      }
      if (const int id = active_content_message(text); id != 0) {
        if (reported.insert(id).second) write(id, &control);
        continue;
      }
      // Three-letter names are exempt: "DEF" passes, while "EF" and "ABEFC" are reported. The set
      // holds the full name, so two long names that look alike once shortened are both reported.
      if (text.size() != 3 && text.find("EF") != std::string::npos && named.insert(text).second) {
        const std::string shown = text.size() > 62 ? text.substr(0, 60) + "..." : text;
        // Only this finding is a warning. The severity goes back to 2 at once, or a later 1030
        // would be counted as a warning too.
        control.severity = 1;
        write(1036, &control, shown.c_str());
        control.severity = 2;
      }
    }
    if ((flags & 0x40000000u) && fonts == 0) write(1030, &control);
  }
  log->indent -= 5;
  return frame.finish(control, pdf_tab_number, "EDGAR PDF Errors %d");
}

// Handles file names only; mode 1 returns 0 without a check. The progress window and the flags are
// not used.
int edgar_validate::validate_img(int mode, void* source, info_view_log* given_log, progress*, uint32_t) {
  if (mode != 0) return 0;
  if (source == nullptr) return ERROR_PARAMETER;
  check_frame frame(given_log, "edgar_validate::validate_img");
  if (!frame.live()) return ERROR_PARAMETER;
  info_view_log* log = frame.log;
  const std::string name = static_cast<const char*>(source);
  frame.header(name.c_str(), "EDGAR Image Errors for: %s", nullptr);
  image picture;
  picture.silent = 1;
  if (const int r = picture.load(name.c_str(), static_cast<int>(0xF0000000u)); r < 0) {
    frame.unable(name.c_str());
    return r;
  }
  ev_control_s control{};
  control.log = log;
  control.document_name = name.c_str();
  log->indent += 5;
  // The orientation sits in bits 24 to 27 of the flags. Flags of 0x06000000 give 6 and a warning;
  // 0 and 1 give none.
  const uint32_t orientation = (picture.flags >> 24) & 0xF;
  if (orientation != 0 && orientation != 1) {
    control.severity = 1;
    write(1038, &control);
  }
  log->indent -= 5;
  return frame.finish(control, image_tab_number, "EDGAR IMG Errors %d");
}
