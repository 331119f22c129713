// The XSD reference check: a validator that collects the linkbase references
// (the xlink:href of each linkbaseRef) of a taxonomy schema, resolved against
// the schema's own place, into the validators' run-wide table, where the
// HTML validator checks them when the run ends. It sits beside the PHP
// validator, the other validator of this library that runs the HTML
// validator's table, since the html folder below cannot reach that table.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "FrameWork/Tools/validator/hv_reference.h"

namespace {

constexpr int32_t XSD_SCHEMA_FILE_TYPE = 10498;
constexpr unsigned long XSD_HELP_FILE_BASE = 0x10000000;
// Bounds a reference that could not be resolved and is kept as it was written.
constexpr size_t XSD_RAW_LIMIT = 0xFFFFF;
constexpr int XSD_URL_SIZE = 4096;

// A snapshot of the log's message counts. Two equal snapshots around the check mean that no
// message of these five kinds was added, which decides whether the closing words are written.
struct xsd_counts_s {
  int32_t info, advisory, warning, error, fatal;
  explicit xsd_counts_s(const info_view_log* l)
      : info(l->info_count), advisory(l->advisory_count), warning(l->warning_count), error(l->error_count),
        fatal(l->fatal_count) {}
  bool operator==(const xsd_counts_s& o) const {
    return info == o.info && advisory == o.advisory && warning == o.warning && error == o.error && fatal == o.fatal;
  }
};

// The entry has -1 in all its position fields because these lines concern the whole file. The
// format must hold exactly one %s, for the argument.
int xsd_add_line(info_view_log* log, uint32_t kind, const char* format, const std::string& argument) {
  iv_index_entry_s entry{};
  entry.type = kind;
  entry.start_column = entry.start_line = entry.end_column = entry.end_line = -1;
  entry.file_type = XSD_SCHEMA_FILE_TYPE;
  return log->add_printf(&entry, format, argument.c_str());
}

// Accepts both kinds of slash: "a/b.xsd" gives "b.xsd", and a path without a slash comes back
// whole.
std::string xsd_name_part(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The local name of a start tag's element: "<link:linkbaseRef ..." gives
// "linkbaseRef"; empty for end tags, declarations and processing instructions.
std::string xsd_local_name(const char* tag) {
  if (tag[0] != '<' || tag[1] == '/' || tag[1] == '!' || tag[1] == '?') return {};
  std::string name;
  // The name also ends at "/" or ">", so "<a/>" gives "a" even without a space. Only the part
  // after the last colon is returned, so the prefix a schema chooses does not matter.
  for (const char* p = tag + 1; *p && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n' && *p != '/' && *p != '>'; ++p)
    name += *p;
  const size_t colon = name.rfind(':');
  return colon == std::string::npos ? name : name.substr(colon + 1);
}

// The value of the tag's xlink:href attribute, leading word spaces dropped;
// false when the tag has none.
bool xsd_xlink_href(const char* tag, std::string* value) {
  static const char name[] = "xlink:href";
  // A hit that turns out not to be the attribute does not end the search; it goes on one character
  // further.
  for (const char* p = std::strstr(tag, name); p != nullptr; p = std::strstr(p + 1, name)) {
    // White space must stand before the name, so "my-xlink:href" does not count as this attribute.
    if (p == tag || !(p[-1] == ' ' || p[-1] == '\t' || p[-1] == '\r' || p[-1] == '\n')) continue;
    const char* at = p + sizeof name - 1;
    while (*at == ' ' || *at == '\t') ++at;
    if (*at++ != '=') continue;
    while (*at == ' ' || *at == '\t') ++at;
    if (*at != '"' && *at != '\'') continue;
    // The value ends at the same kind of quote that opened it, so an apostrophe inside double
    // quotes belongs to the value.
    const char* end = std::strchr(at + 1, *at);
    if (end == nullptr) continue;
    value->assign(at + 1, static_cast<size_t>(end - at - 1));
    // "  lab.xml" becomes "lab.xml". A value of white space alone becomes empty and the result is
    // still true, so the caller has to test for an empty value.
    const size_t first = value->find_first_not_of(" \t\r\n");
    value->erase(0, first == std::string::npos ? value->size() : first);
    return true;
  }
  return false;
}

// Step 8: the base that relative references are qualified against.
std::string xsd_reference_base(mapped_data* document, unsigned long flags) {
  // A document without a file name falls back on its title.
  std::string base = document->get_filename();
  if (base.empty()) base = document->title;
  // With this flag the base is cut at the first "::", so "book::/a/b.xsd" continues as "book".
  if ((flags & XSD_HELP_FILE_BASE) && base.find("::") != std::string::npos) base.resize(base.find("::"));
  std::vector<char> text(XSD_URL_SIZE + 2, '\0');
  std::snprintf(text.data(), XSD_URL_SIZE, "%s", base.c_str());
  file::clip_uri_filename(text.data());
  char connector[4] = "/";
  file::get_path_connector(text.data(), connector);
  std::string folder = text.data();
  // The folder ends in a separator, using the connector found for this kind of path, or "/" when
  // there is none. An empty folder stays empty, since a lone slash would turn a relative reference
  // into one from the root.
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += connector[0] ? connector : "/";
  return folder;
}

}  // namespace

// Mode 0 takes a path and mode 1 an open mapped_data; mode 2 sets up the reference table and mode
// 3 does nothing. A check writes its heading, opens the document, lends it a vocabulary, walks the
// tags, then gives back what it borrowed before it returns the result.
int html_tools::validate_schema_xref(int mode, void* target, void* caller_log, progress* report,
                                     unsigned long run_flags) {
  // 1.
  if (mode == 2) return hv_xr_initialize(nullptr);
  if (mode == 3) return 0;
  if ((mode != 0 && mode != 1) || target == nullptr) return ERROR_PARAMETER;
  // 2.
  if (caller_log == nullptr) return ERROR_FUNCTION_NOT_SUPPORTED;
  auto* log = static_cast<info_view_log*>(caller_log);
  if (!info_view_log::is_valid_class(log)) {
    mb::internal("html_tools::validate_schema_xref", 1, -1);
    return ERROR_PARAMETER;
  }
  // 3.
  const xsd_counts_s before(log);
  // 4.
  edit_access access;
  dll_control_s* record = app();
  access.manager = record != nullptr ? static_cast<edit_manager*>(record->edit_manager) : nullptr;
  mapped_data* document = nullptr;
  if (mode == 1) {
    document = static_cast<mapped_data*>(target);
    const char* shown = document->get_filename();
    xsd_add_line(log, IV_TYPE_NONE, "Checking XSD References for: %s", *shown ? shown : document->title);
  } else {
    const char* path = static_cast<const char*>(target);
    xsd_add_line(log, IV_TYPE_NONE, "Checking XSD References for: %s", xsd_name_part(path));
    if (report != nullptr) report->set_submessage("Opening file...");
    int status = 0;
    document = access.access_file(path, &status, 16);
    if (report != nullptr) report->set_submessage("%s", "");
    if (document == nullptr) {
      // The low 20 bits of the status are the system's error number. If they are zero there is no
      // number to pass on and plain ERROR_FILE is returned; a status ending in 2 returns
      // ERROR_WINDOWS_API with 2.
      const int code = status & 0xFFFFF;
      char text[1024] = "";
      support::translate_windows_error(code, text, 1);
      xsd_add_line(log, IV_TYPE_ERROR, "    Unable to open file: %s", text);
      return code == 0 ? ERROR_FILE : (ERROR_WINDOWS_API | code);
    }
  }
  // 5.
  if (!hv_reference::run_wide()->initialized)
    if (const int rc = hv_xr_initialize(nullptr); rc < 0) return rc;
  // Saved after the last early return, so every path that raises the indent also reaches the line
  // that restores it.
  const int indent = log->indent;
  log->indent += 5;
  // 6. and 7. The document gets an Inline XBRL vocabulary for the check.
  auto tools = std::make_unique<html_tools>();
  int result = tools->hv_setup(document, log, report, true);
  // The type, the vocabulary and its release routine are noted before change_html_dtd runs, and
  // without regard to the result so far, because the restoring code below runs after a failure
  // too.
  const uint32_t file_type = document->file_type;
  void* own_dtd = document->document_dtd;
  int (*own_release)(mapped_data*) = document->dtd_release;
  std::unique_ptr<dtd> vocabulary(dtd::create_dtd());
  if (result >= 0 && vocabulary == nullptr) result = ERROR_MEMORY;
  if (result >= 0) result = vocabulary->change_html_dtd(document, 7);
  if (result >= 0) {
    document->document_dtd = vocabulary.get();
    // The vocabulary is only lent: the unique_ptr here owns it. With the release routine cleared,
    // the document cannot free it a second time.
    document->dtd_release = nullptr;
    result = tools->parser.setup(document, -1, -1, -1, -1);
  }
  // 8. and 9.
  if (result >= 0) {
    const std::string base = xsd_reference_base(document, run_flags);
    const std::string own_name = document->get_filename();
    const uint32_t token = tools->attribute_token("xlink:href");
    sgml_parse& parse = tools->parser.parse;
    parse.set_data_range(-1, -1, -1, -1);
    for (;;) {
      const int rc = parse.next_item();
      // The end of the data is tested before the error bits, so it leaves the loop without
      // becoming the result. Other codes with both top bits set stop the check; anything else is
      // read on.
      if (rc == ERROR_EOD) break;
      if ((static_cast<uint32_t>(rc) & 0xC0000000u) == 0xC0000000u) {
        result = rc;
        break;
      }
      if (parse.item_type != SPI_TYPE_TAG) continue;
      const char* tag = tools->parser.get_item_buffer();
      if (tag == nullptr || xsd_local_name(tag) != "linkbaseRef") continue;
      std::string value;
      // A linkbaseRef without an href, or with a blank one, is skipped without a message.
      if (!xsd_xlink_href(tag, &value) || value.empty()) continue;
      std::string reference;
      // A fragment is joined to the document's own name, "#part" in a.xsd giving "a.xsd#part". The
      // base holds only the folder, so qualifying against it would lose the file name.
      if (value[0] == '#') {
        reference = own_name + value;
      } else {
        std::vector<char> qualified(XSD_URL_SIZE, '\0');
        // If the reference cannot be qualified, or the outcome is empty, the raw value is added
        // instead, so the reference is not lost.
        if (file::qualify_url(base.c_str(), value.c_str(), qualified.data(), nullptr, XSD_URL_SIZE) >= 0 && qualified[0])
          reference = qualified.data();
        else
          reference = value.substr(0, XSD_RAW_LIMIT);
      }
      if (const int added = tools->hv_object_add(nullptr, reference.c_str(), token); added < 0) {
        result = added;
        break;
      }
    }
  }
  // 10. The document's own vocabulary and type come back on every path.
  if (document->document_dtd == vocabulary.get()) {
    // This must come before the vocabulary is freed, or the document would keep a pointer to
    // memory that is gone. After a failure before the swap, the document still has its own
    // vocabulary.
    document->document_dtd = own_dtd;
    document->dtd_release = own_release;
  }
  document->file_type = file_type;
  // The tools go first, because their parser was set up while the document used this vocabulary.
  tools.reset();
  vocabulary.reset();
  log->indent = indent;
  // A failed check keeps its bare heading and never gets the closing words.
  if (result < 0) return result;
  // 11.
  if (xsd_counts_s(log) == before) return log->append_string(", completed with no errors");
  return 0;
}
