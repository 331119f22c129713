// The HTML validator's driver: the entry that runs a file, a document or a
// run over several documents, the set-up of one pass, the item loop, the
// end-of-document checks and the writer that turns the element record's
// error entries into log lines.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_field.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/xstring_shorten.h"
#include "FrameWork/Support/ui/icon_file.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "FrameWork/Tools/validator/hv_messages.h"
#include "FrameWork/Tools/validator/hv_state.h"
#include "Platform/win/icons.h"
#include "Platform/win/images.h"

namespace {

// The process-wide items besides the options and the run-wide table: the
// tab icon and the tab counter, behind one lock.
std::mutex hv_driver_lock;
// Loaded when the first local log needs it and then shared by the later ones. It is read and
// written under the lock.
HANDLE hv_driver_icon = nullptr;
// Raised before use, so the first tab is "Validate HTML 1".
int hv_driver_tab_counter = 0;
int hv_driver_display_in_pane(info_view_log* log, const char* tab_name) { return log->display_tab(tab_name, nullptr); }
// Never null: it starts with the default, and hv_set_tab_display puts the default back when given
// null. The entry can therefore call it without a test.
hv_tab_display hv_driver_display = hv_driver_display_in_pane;

constexpr uint32_t HV_DRIVER_HTML_FILE = 6401;
constexpr uint32_t HV_DRIVER_EDGAR = 0x1000000u;

// Severe means that the two top bits are set. A negative code such as 0x80000001 is not severe, so
// the item loop goes on after a check that returns it.
bool hv_driver_severe(int rc) { return static_cast<uint32_t>(rc) >= 0xC0000000u; }
// The top byte alone decides. As an int such a code is negative, yet it lies below the severe
// range, so the two tests never both hold.
bool hv_driver_cancel(int rc) { return (static_cast<uint32_t>(rc) & 0xFF000000u) == 0x82000000u; }

// Severities 4 and 5 read the same in the text; the type of the log entry keeps them apart.
const char* hv_driver_prefix(int severity) {
  switch (severity) {
    case 1: return "Info: ";
    case 2: return "Advisory: ";
    case 3: return "Warning: ";
    case 4:
    case 5: return "Error: ";
    default: return "";
  }
}

// The name part of a path (either delimiter).
const char* hv_driver_name_part(const char* path) {
  // A path without a delimiter is returned whole, and one that ends in a delimiter gives an empty
  // name.
  const char* name = path;
  for (const char* c = path; *c; ++c)
    if (*c == '/' || *c == '\\') name = c + 1;
  return name;
}

// "<xbrldi:typedMember" (any case) at the start of a tag's text.
bool hv_driver_is_typed_member(const char* text) {
  // Kept in lower case because just the tag's text is folded before the comparison.
  static const char wanted[] = "<xbrldi:typedmember";
  // The size counts the terminator, so the loop covers the 19 characters of the name. A shorter
  // text fails at its own terminator, before anything behind it is read.
  for (size_t i = 0; i + 1 < sizeof wanted; ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != wanted[i]) return false;
  }
  // The character after the name must end it, so a longer element name that merely begins this way
  // is refused.
  const char after = text[sizeof wanted - 1];
  return after == '>' || after == ' ' || after == '\t' || after == '\r' || after == '\n' || after == '/';
}

// A 16x16 icon file for the log tab (a red square with a white bar),
// built once and put in the module's image table.
std::vector<unsigned char> hv_driver_icon_file() {
  return icon_file(16, [](int x, int y) {
    const bool bar = x >= 7 && x <= 8 && y >= 3 && y <= 12;
    // The outermost pixels get a darker shade, which frames the square.
    const bool edge = x == 0 || y == 0 || x == 15 || y == 15;
    return bar ? icon_pixel_s{255, 255, 255} : icon_pixel_s{32, 32, static_cast<uint8_t>(edge ? 128 : 200)};
  });
}

// The lock is held for the whole load, so two threads cannot both find the handle null and load
// the icon twice.
int hv_driver_load_icon(HANDLE* icon) {
  std::lock_guard<std::mutex> hold(hv_driver_lock);
  if (hv_driver_icon == nullptr) {
    // The image is added once per process, while the handle may be loaded again after
    // hv_resource_cleanup has cleared it.
    static std::once_flag added;
    std::call_once(added, [] {
      const std::vector<unsigned char> file = hv_driver_icon_file();
      win::add_icon_resource(html_tools::instance(), "HT_DE_TAB_ICON", file.data(), file.size());
    });
    hv_driver_icon = win::LoadImageA(html_tools::instance(), "HT_DE_TAB_ICON", win::IMAGE_ICON, 16, 16, 0);
  }
  *icon = hv_driver_icon;
  // After a failure the handle is still null, so the next call tries to load it again.
  return hv_driver_icon != nullptr ? 0 : ERROR_CONDITION;
}

// A snapshot of a log's five counters. A caller's log may hold findings of earlier documents, so
// the entry compares the counts before and after the pass rather than testing them for zero.
struct hv_driver_counters {
  int32_t info, advisory, warning, error, fatal;
  explicit hv_driver_counters(const info_view_log* l)
      : info(l->info_count), advisory(l->advisory_count), warning(l->warning_count), error(l->error_count),
        fatal(l->fatal_count) {}
  bool operator==(const hv_driver_counters& o) const {
    return info == o.info && advisory == o.advisory && warning == o.warning && error == o.error && fatal == o.fatal;
  }
};

}  // namespace

// Takes the lock because html_validator reads the pointer under it. Null restores the display in a
// pane.
void hv_set_tab_display(hv_tab_display display) {
  std::lock_guard<std::mutex> hold(hv_driver_lock);
  hv_driver_display = display != nullptr ? display : hv_driver_display_in_pane;
}

// ---- The object's validator state ----

html_tools::html_tools() : hv(std::make_unique<hv_run_s>()) {
  // The object works on its own copy, so what html_validate changes for a run or a document type
  // does not reach the process-wide options.
  hv->options = hv_options::get();
  hv_messages::register_strings();
}

// Releases the document's own reference table, also when no pass was run on the object.
html_tools::~html_tools() {
  if (hv) hv_xr_destroy(&hv->own);
}

// Clearing the handle after destroying the icon lets a later local log load it afresh.
int html_tools::hv_resource_cleanup() {
  std::lock_guard<std::mutex> hold(hv_driver_lock);
  if (hv_driver_icon != nullptr) win::DestroyIcon(static_cast<HICON>(hv_driver_icon));
  hv_driver_icon = nullptr;
  return 0;
}

// Tells something once html_validate has set the mode, and then for a declared type alone: a pass
// with the default DTD sets the mode to 0.
int html_tools::hv_is_ixbrl() const { return hv->dtd_mode == 7 ? 1 : 0; }

// Has to come before html_validate, which refuses to run without a document and a valid log. The
// object keeps the plain pointers, so document, log and progress must outlive the pass. The
// progress may be null.
int html_tools::hv_setup(mapped_data* given, info_view_log* target, progress* report, bool callers_log) {
  if (given == nullptr || !info_view_log::is_valid_class(target)) {
    mb::internal("html_tools::hv_setup", 1, -1);
    return ERROR_PARAMETER;
  }
  document = given;
  exchange = nullptr;
  hv->log = target;
  hv->report = report;
  hv->callers_log = callers_log ? 1 : 0;
  hv->run_wide = hv_reference::run_wide();
  return 0;
}

// ---- The entry ----

int html_tools::html_validator(int type, void* given, void* caller_log, progress* report, unsigned long run_flags) {
  hv_messages::register_strings();
  // Type 2 starts the run-wide table ahead of a run over several documents and needs no other
  // argument. For type 0 the given pointer is a path, for type 1 an open document.
  if (type == 2) return hv_xr_initialize(nullptr);
  if (type == 3) return 0;
  if ((type != 0 && type != 1) || given == nullptr) {
    mb::internal("html_tools::html_validator", 1, -1);
    return ERROR_PARAMETER;
  }
  // 1. The log.
  info_view_log local;
  // Whether the caller brought a log decides much of what follows: when the header is written, who
  // starts and releases the run-wide table, and whether a summary and a tab are made.
  info_view_log* target = caller_log != nullptr ? static_cast<info_view_log*>(caller_log) : &local;
  // The log arrives as an untyped pointer, so its class is checked before anything is read from
  // it.
  if (!info_view_log::is_valid_class(target)) {
    mb::internal("html_tools::html_validator", 1, -1);
    return ERROR_PARAMETER;
  }
  const bool callers = caller_log != nullptr;
  // Has to be taken before the pass adds its findings; step 8 compares against it.
  const hv_driver_counters before(target);
  // 2. The header's suffix.
  const hv_options_s options = hv_options::get();
  const char* suffix = options.fatal_errors_only ? "(displaying fatal/suspendable errors only)" : "";
  // 3. The header with a caller's log.
  mapped_data* document = nullptr;
  std::string name;
  if (type == 0) {
    name = hv_driver_name_part(static_cast<const char*>(given));
  } else {
    document = static_cast<mapped_data*>(given);
    name = document->get_filename();
  }
  if (callers) {
    // Written before the file is opened, so that a failure to open stands below its header. A
    // local log gets its header after the opening, when the document's own name is known, or in
    // the failure branch.
    if (const int rc = target->add_printf(IV_TYPE_NONE, "Validating HTML for: %s %s", name.c_str(), suffix); rc < 0)
      return rc;
  }
  // 4. A file is opened (an open window's document, or mapped privately).
  edit_access access;
  // Without an application record there is no edit manager to ask for an open window.
  dll_control_s* record = app();
  access.manager = record != nullptr ? static_cast<edit_manager*>(record->edit_manager) : nullptr;
  if (type == 0) {
    if (report != nullptr) report->set_submessage("Opening file...");
    int status = 0;
    document = access.access_file(static_cast<const char*>(given), &status, 16);
    if (report != nullptr) report->set_submessage("%s", "");
    if (document == nullptr) {
      // Drops the top bit to leave the Windows error number: 0x80000002 becomes 2. If nothing is
      // left, the plain file error is returned, else the number is joined to the Windows error
      // code.
      const int code = status & 0x7FFFFFFF;
      char text[1024] = "";
      support::translate_windows_error(code, text, 1);
      if (!callers) target->add_printf(IV_TYPE_NONE, "Validating HTML for: %s %s", name.c_str(), suffix);
      target->add_printf(IV_TYPE_ERROR, "    Unable to open file: %s", text);
      return code == 0 ? ERROR_FILE : (ERROR_WINDOWS_API | code);
    }
  }
  // 5. A local log: its header, a progress window and a fresh run-wide table.
  progress own_progress;
  if (!callers) {
    const char* shown = document->get_filename();
    // A document without a file name is shown by its title, if it has one.
    if (*shown == 0 && document->title[0] != 0) shown = document->title;
    target->add_printf(IV_TYPE_NONE, "Validating HTML for: %s %s", shown, suffix);
    if (report == nullptr) {
      own_progress.set_flags(256);
      own_progress.create("Validating HTML ...", 500, nullptr, nullptr);
      own_progress.set_message("Checking Document");
      // From here on the pass reports to this window just as it would to one given by the caller.
      report = &own_progress;
    }
    if (const int rc = hv_xr_initialize(nullptr); rc < 0) return rc;
  } else if (!hv_reference::run_wide()->initialized) {
    // With a caller's log the table may already hold names from earlier documents of the same run,
    // so it is started just when nobody has done so.
    if (const int rc = hv_xr_initialize(nullptr); rc < 0) return rc;
  }
  // 6. One object runs the pass.
  const int indent = target->indent;
  // Sets the lines of the pass in below the header; the old indent is put back after the pass.
  target->indent += 5;
  int rc = 0;
  {
    // The block ends the object's life, and with it the document's own reference table, before the
    // log is completed.
    html_tools tools;
    rc = tools.hv_setup(document, target, report, callers);
    if (rc >= 0) rc = tools.html_validate(static_cast<int>(run_flags));
  }
  // 7. A severe result leaves at once.
  if (hv_driver_severe(rc)) return rc;
  target->indent = indent;
  // 8. A caller's log.
  if (callers) {
    // None of the five counters moved, so the pass added no finding, not even an advisory one.
    if (hv_driver_counters(target) == before) return target->append_string(", completed with no errors");
    return 0;
  }
  // 9. A local log: its summary, the icon and the tab.
  own_progress.destroy();
  target->add_error_summary(nullptr, -1, -1, -1);
  HANDLE icon = nullptr;
  if (hv_driver_load_icon(&icon) < 0) {
    mb::internal("html_tools::html_validator", 2, -1);
    // The run-wide table was started for this local log alone, so this exit and the normal one
    // below both release it.
    hv_xr_destroy(nullptr);
    return ERROR_CONDITION;
  }
  // The log borrows the handle; hv_resource_cleanup is what destroys the icon.
  target->tab_icon = reinterpret_cast<intptr_t>(icon);
  char tab[48];
  hv_tab_display display = nullptr;
  {
    // Number and function pointer are taken under the lock, but the display is called after its
    // release. A display function that itself calls hv_set_tab_display would otherwise block on
    // the same mutex.
    std::lock_guard<std::mutex> hold(hv_driver_lock);
    std::snprintf(tab, sizeof tab, "Validate HTML %d", ++hv_driver_tab_counter);
    display = hv_driver_display;
  }
  rc = display(target, tab);
  hv_xr_destroy(nullptr);
  return rc < 0 ? rc : 0;
}

// ---- One pass ----

namespace {

// The element and attribute tokens the checks compare.
void hv_driver_tokens(dtd* vocabulary, hv_tokens_s* t) {
  // Tries the upper case name first and then its lower case form, so that one list serves
  // vocabularies of either case: "TABLE", then "table". The result is 0 when the vocabulary knows
  // neither, and the checks read 0 as no such element.
  auto element = [vocabulary](const char* upper) -> uint32_t {
    uint32_t token = 0;
    if (vocabulary->element_to_token(upper, &token) >= 0 && token != 0) return token;
    std::string lower = upper;
    for (char& c : lower)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (vocabulary->element_to_token(lower.c_str(), &token) >= 0) return token;
    return 0;
  };
  // The same two attempts for attribute names.
  auto attribute = [vocabulary](const char* upper) -> uint32_t {
    uint32_t token = 0;
    if (vocabulary->attribute_to_token(upper, &token) >= 0 && token != 0) return token;
    std::string lower = upper;
    for (char& c : lower)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (vocabulary->attribute_to_token(lower.c_str(), &token) >= 0) return token;
    return 0;
  };
  *t = hv_tokens_s{};
  t->a = element("A"), t->address = element("ADDRESS"), t->base = element("BASE");
  t->blockquote = element("BLOCKQUOTE"), t->body = element("BODY"), t->center = element("CENTER");
  t->div = element("DIV"), t->dt = element("DT"), t->head = element("HEAD"), t->hr = element("HR");
  t->html = element("HTML"), t->img = element("IMG"), t->li = element("LI"), t->link = element("LINK"), t->meta = element("META");
  t->ol = element("OL"), t->p = element("P"), t->pre = element("PRE"), t->script = element("SCRIPT");
  t->style = element("STYLE"), t->table = element("TABLE"), t->tbody = element("TBODY"), t->td = element("TD");
  t->tfoot = element("TFOOT"), t->th = element("TH"), t->thead = element("THEAD"), t->title = element("TITLE");
  t->tr = element("TR"), t->ul = element("UL"), t->r = element("R");
  const char* headings[6] = {"H1", "H2", "H3", "H4", "H5", "H6"};
  for (int i = 0; i < 6; ++i) t->h[i] = element(headings[i]);
  t->id = attribute("ID"), t->name = attribute("NAME"), t->class_attribute = attribute("CLASS");
  // The xmlns token is a fixed constant and does not depend on the vocabulary.
  t->src = attribute("SRC"), t->xmlns = TOKEN_XML_XMLNS, t->http_equiv = attribute("HTTP-EQUIV");
  t->charset = attribute("CHARSET"), t->content = attribute("CONTENT"), t->scheme = attribute("SCHEME");
  t->start = attribute("START"), t->href = attribute("HREF");
  // Names unknown to the vocabulary are left out, so the list holds no 0 that could match an empty
  // token.
  for (const char* a : {"ACTION", "BACKGROUND", "CITE", "CLASSID", "CODEBASE", "DATA", "HREF", "LONGDESC", "PROFILE",
                        "SRC", "USEMAP"})
    if (const uint32_t token = attribute(a); token != 0) t->references.push_back(token);
  // CSS names are looked up in the one spelling given here, without a second attempt.
  auto property = [vocabulary](const char* name) {
    uint32_t token = 0;
    if (vocabulary->property_to_token(name, &token) >= 0) return token;
    return 0u;
  };
  t->background_image = property("background-image"), t->background_color = property("background-color");
  t->display = property("display");
  t->font_family = property("font-family"), t->font_size = property("font-size");
  t->width_property = property("width"), t->border_collapse = property("border-collapse");
  t->face = attribute("FACE"), t->align = attribute("ALIGN"), t->width = attribute("WIDTH");
  t->border = attribute("BORDER"), t->cellspacing = attribute("CELLSPACING");
  const char* breaks[3][2] = {{"page-break-before", "break-before"},
                              {"page-break-inside", "break-inside"},
                              {"page-break-after", "break-after"}};
  // The first index is before, inside or after, the second the "page-" name or the shorter one. A
  // property the DTD lacks stays 0.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j) t->page_breaks[i][j] = property(breaks[i][j]);
  for (const char* e : {"A", "APPLET", "BUTTON", "FORM", "FRAME", "IFRAME", "IMG", "INPUT", "MAP", "OBJECT", "SELECT",
                        "TEXTAREA"})
    if (const uint32_t token = element(e); token != 0) t->named.push_back(token);
}

}  // namespace

// The tokens belong to the DTD they were looked up in, so they have to be read again whenever that
// DTD changes. It needs a DTD in place.
void html_tools::hv_refresh_tokens() { hv_driver_tokens(hv->run_dtd.get(), &hv->tokens); }

// Settles the options and the DTD first, then sets up the parser, reads item by item and ends with
// the checks that need the whole document. The result is 0 for a completed pass, with findings or
// without; failures and a cancel come back as their own codes.
int html_tools::html_validate(int run_flags) {
  hv_run_s& s = *hv;
  if (document == nullptr || !info_view_log::is_valid_class(s.log)) {
    mb::internal("html_tools::html_validate", 1, -1);
    return ERROR_CONDITION;
  }
  dll_control_s* record = app();
  s.edgar = record != nullptr && (record->flags & HV_DRIVER_EDGAR) != 0;
  // 1. The run flags over the object's options.
  s.run_flags = static_cast<uint32_t>(run_flags);
  hv_options::apply_run_flags(&s.options, s.run_flags);
  // The severity for findings on ID and CLASS under XML conventions. It is raised to 5 below for
  // type 7 and for an XBRL fact.
  s.structure_severity = 4;
  // 2. What the document declares.
  doc_type_s declared{};
  uint32_t word = 0;
  std::vector<nsd_entry_s> name_spaces;
  const int detected = dtd::parse_dtd_info(document, &declared, &word, nullptr, &name_spaces);
  // A DOCTYPE, or namespaces that name the document's kind.
  bool has_declaration = detected >= 0 && ((word & 0x1000000u) != 0 || (declared.detected_kind & 0xFF) != 0);
  // May be 0 although a DOCTYPE was found, when its kind was not recognized. The loaded DTD then
  // supplies the type a few lines down.
  int declared_type = has_declaration ? static_cast<int>(declared.detected_kind & 0xFF) : 0;
  std::string description;
  char dtd_name[256] = "";
  s.run_dtd = std::make_unique<dtd>();
  // With forced XHTML the document's own declaration is not loaded, since the built-in default
  // replaces it in step 6.
  if (has_declaration && !(s.run_flags & HV_RUN_FORCED_XHTML)) {
    if (const int rc = s.run_dtd->set_dtd_from_file(document, 0); rc < 0) return rc;
    if (declared_type == 0) declared_type = static_cast<int>(s.run_dtd->dtd_type & 0xFF);
    dtd::dtd_type_to_name(static_cast<uint32_t>(declared_type), dtd_name);
    description = std::string("DTD Specified as ") + dtd_name;
    // This type switches the strict checks on whatever the user's options say.
    if (declared_type == 7) {
      s.options.xml_conventions = s.options.unique_names = s.options.character_entities = 1;
      s.options.w3c_names = s.options.tag_nesting = 1;
      s.options.value_quoting = 2;
    }
  }
  auto join = [&description](const char* item) {
    if (!description.empty()) description += ", ";
    description += item;
  };
  // 3. Forced XHTML.
  if (s.run_flags & HV_RUN_FORCED_XHTML) {
    s.options.fatal_errors_only = 0;
    s.options.xml_conventions = s.options.tag_nesting = 1;
    s.options.xhtml_empty_syntax = 0;
    join("Forced to XHTML");
    // Sends the run into the branch that loads the built-in DTD, although the document may have a
    // declaration.
    has_declaration = false;
  }
  // 4. An ad hoc XBRL fact.
  const bool fact = (s.run_flags & HV_RUN_XBRL_FACT) != 0;
  if (fact) {
    s.options.w3c_names = 1;
    // Follows the forced XHTML step, which clears the same option, so with both flags given this
    // one has the last word.
    if (s.run_flags & HV_RUN_XBRL_FATAL_ONLY) s.options.fatal_errors_only = 1;
    join("Adhoc HTML as XBRL Fact");
  }
  s.dtd_declared = has_declaration ? 1 : 0;
  if (has_declaration) {
    // 5. The declared type.
    s.dtd_mode = declared_type;
    if (declared_type == 7) s.structure_severity = 5;
  } else {
    // 6. The built-in default.
    int kind = s.options.dtd_mode != 0 ? s.options.dtd_mode : dtd::get_default_html();
    // A fact is checked with this fixed kind, whatever default the options name.
    if (fact) {
      kind = 2;
      s.structure_severity = 5;
    }
    if (const int rc = s.run_dtd->default_html(static_cast<uint32_t>(kind), nullptr); rc < 0) return rc;
    if (s.options.xml_conventions) s.run_dtd->dtd_flags |= 0x1000;
    dtd::dtd_type_to_name(static_cast<uint32_t>(kind), dtd_name);
    description = std::string("Default DTD as ") + dtd_name;
    std::vector<const char*> extra;
    if (s.options.xml_conventions) extra.push_back("Tag Case XML");
    if (s.options.unique_names) extra.push_back("Namespace Test");
    if (s.options.character_entities) extra.push_back("Character Entity Check");
    if (s.options.w3c_names) extra.push_back("W3C Compliant Names");
    if (s.options.tag_nesting) extra.push_back("Check Tag Nesting");
    if (s.options.value_quoting == 1) extra.push_back("HTML Quoting");
    if (s.options.value_quoting == 2) extra.push_back("Strict XML Quoting");
    // The first item brings the heading and the others a comma, as in "  >> Additional Options:
    // Tag Case XML, Namespace Test".
    for (size_t i = 0; i < extra.size(); ++i) description += (i == 0 ? "  >> Additional Options: " : ", "), description += extra[i];
    // With a default DTD the mode is 0, so the checks for type 7 are left to documents that
    // declare it.
    s.dtd_mode = 0;
  }
  // 7. What the run checks with.
  if (const int rc = s.log->add_printf(IV_TYPE_NONE, "Checking with: %s", description.c_str()); rc < 0) return rc;
  // 8. The access over the whole document.
  parser.set_dtd(s.run_dtd.get());
  // Everything the item loop counts or remembers is set back here, so nothing from an earlier pass
  // of the object leaks into this one.
  s.declaration_seen = s.xml_header_seen = s.xhtml_noted = 0;
  s.content_items = s.text_items = s.images = s.elements = 0;
  s.dtd_declared = has_declaration ? 1 : 0;
  s.title_seen = s.title_content = s.base_seen = s.html_state = s.head_seen = s.body_state = 0;
  s.content_type[0] = 0;
  s.in_text = s.space_seen = 0;
  s.stop = false;
  if (const int rc = parser.setup(document, -1, -1, -1, -1); rc < 0) return rc;
  parser.element.enable_error_reporting();
  parser.element.reset_errors();
  parser.parse.set_comment_mode(2);
  // The buffer belongs to the parser. Each next_item call overwrites it, so a check must use the
  // text before the next item is read.
  item_text = parser.get_item_buffer();
  if (s.options.xml_conventions) parser.parse.set_xhtml_strict();
  if (s.options.ignore_empty_css) parser.element.set_parse_flags(SGML_ELEMENT_NO_EMPTY_ADVISORY);
  if (s.options.ignore_unknown_css) parser.element.set_parse_flags(SGML_ELEMENT_NO_UNKNOWN_PROPERTY);
  // Has to follow the loading of the DTD and come before the first item, as the checks compare the
  // parser's tokens with these.
  hv_driver_tokens(s.run_dtd.get(), &s.tokens);
  // 9. The element stack and the once flags.
  s.stack.clear();
  s.stack.reserve(64);
  s.once_flags = 0;
  s.anchor_line = s.anchor_column = -1;
  s.anchor_content = -1;
  s.anchor_open = false;
  s.expected_ends.clear();
  s.revision_kinds = 0;
  // A line of -1 means that no marker is open; the end of the document reports a marker whose line
  // is 0 or more.
  s.revision_text_line = s.revision_text_column = s.revision_tag_line = s.revision_tag_column = -1;
  // 10. The base path.
  s.file_name = document->get_filename();
  s.utf8 = hv_document_is_utf8(document);
  s.base_path.clear();
  s.base_reference.clear();
  if (!s.file_name.empty()) {
    std::string path = s.file_name;
    if (fact) {
      // For a fact, what follows "::" in the name is not part of the path and is cut before the
      // folder is taken.
      if (const size_t cut = path.find("::"); cut != std::string::npos) path.resize(cut);
    }
    const size_t slash = path.find_last_of("/\\");
    // A backslash is used when the path has no forward slash at all. "C:\docs\a.htm" gives
    // "C:\docs\", and a bare file name leaves the base path empty.
    const char delimiter = path.find('\\') != std::string::npos && path.find('/') == std::string::npos ? '\\' : '/';
    path = slash == std::string::npos ? std::string() : path.substr(0, slash);
    if (!path.empty()) path += delimiter;
    s.base_path = path;
  }
  // 11. The document's own table.
  if (const int rc = hv_xr_initialize(&s.own); rc < 0) return rc;
  s.own_names.clear();
  s.last_closed_valid = false;
  // A hook has to accept three nulls, for this call comes before the first item.
  if (s.run_dtd->edgar_element_callback != nullptr) s.run_dtd->edgar_element_callback(nullptr, nullptr, nullptr);
  if (s.run_dtd->edgar_text_callback != nullptr) s.run_dtd->edgar_text_callback(nullptr, nullptr, nullptr);
  // 12. EDGAR mode.
  if (s.edgar) {
    parser.parse.set_promote_fatal_error_report();
    // Goes straight to the log, as no item has been read yet, and the pass then continues.
    if (document->is_unicode_file())
      if (const int rc = hv_add_error_to_log(5, HV_MSG_UNICODE_FILE); rc < 0) return rc;
  }
  // 13. The progress fills its first half while parsing.
  if (s.report != nullptr) {
    parser.parse.set_progress_mode(s.report, nullptr, nullptr);
    parser.parse.set_progress_sub_phase(1, 2);
  }

  // ---- The item loop ----
  sgml_parse& parse = parser.parse;
  const int buffer_size = parser.get_item_buffer_size();
  int end = 0;
  while (!s.stop) {
    end = parse.next_item(item_text, buffer_size);
    if (end != 0) break;
    // hv_se_add_error takes its position from these fields, so they must be set before any check
    // of the item runs.
    s.finding_column = parse.item_start_x;
    s.finding_line = parse.item_start_y;
    s.finding_end_column = parse.item_end_x;
    s.finding_end_line = parse.item_end_y;
    const int kind = parse.item_type;
    // Text, entities and spaces get the token 0 and so cannot pass for an element below.
    const uint32_t token = kind == SPI_TYPE_TAG ? parser.element.data.element : 0;
    // 1. After HTML or BODY closed.
    if (s.html_state == 2) {
      // White space after the closing tag is allowed and needs no check.
      if (kind == SPI_TYPE_SPACE) continue;
      if (token == TOKEN_MARKUP_COMMENT) {
        if (const int rc = hv_check_element_context(); hv_driver_severe(rc)) return rc;
      } else {
        char shown[40];
        xString::trail_off(item_text, shown, 33);
        hv_se_add_error(4, HV_MSG_AFTER_HTML, shown);
        // One finding is enough: reading stops here, but the end-of-document checks still run,
        // because the last read itself succeeded.
        s.stop = true;
      }
      if (const int rc = hv_se_errors_to_log(); rc < 0) return rc;
      continue;
    }
    if (s.body_state == 2) {
      if (kind == SPI_TYPE_SPACE) continue;
      // The two exclusive ORs take the element kind bits out and put the closing kind in, which
      // turns the HTML token into that of its closing tag. The test for 0 covers a vocabulary
      // without HTML. When it is the closing tag, the usual checks below handle it.
      const bool closes_html = token == (s.tokens.html ^ TOKEN_KIND_ELEMENT ^ TOKEN_KIND_CLOSING) && s.tokens.html;
      if (!closes_html) {
        hv_se_add_error(4, HV_MSG_AFTER_BODY);
        s.stop = true;
        if (const int rc = hv_se_errors_to_log(); rc < 0) return rc;
        continue;
      }
    }
    // 2. A revision marker written as entity text.
    if (s.edgar && kind == SPI_TYPE_CHAR) {
      // A result of 1 means that the item was a revision marker. It counts as running text for the
      // spacing, but skips the text counters and checks below.
      const int marker = hv_edgar_revision_as_text();
      if (hv_driver_severe(marker)) return marker;
      if (marker == 1) {
        s.in_text = 1;
        s.space_seen = 0;
        if (const int rc = hv_se_errors_to_log(); rc < 0) return rc;
        continue;
      }
    }
    // 3. The DTD's item hook.
    if (s.run_dtd->edgar_text_callback != nullptr) {
      char message[1024] = "";
      int severity = 0;
      // The hook answers in two ways that do not depend on each other: a severity other than 0
      // brings a message to report, and a result of 1 says that the item is dealt with. A message
      // can thus be reported and the item still be checked.
      const int hooked = s.run_dtd->edgar_text_callback(&parse, message, &severity);
      if (hv_driver_severe(hooked)) return hooked;
      if (severity != 0) {
        sgml_error_s entry{};
        entry.start_column = s.finding_column, entry.start_line = s.finding_line;
        entry.end_column = s.finding_end_column, entry.end_line = s.finding_end_line;
        // No parameter is concerned, which keeps the ID and CLASS rule of hv_se_errors_to_log away
        // from this finding.
        entry.parameter = -1;
        entry.severity = static_cast<int16_t>(severity);
        hv_se_add_error(&entry, message);
      }
      if (hooked == 1) {
        if (const int rc = hv_se_errors_to_log(); rc < 0) return rc;
        continue;
      }
    }
    // 4. By kind.
    switch (kind) {
      case SPI_TYPE_SPACE:
        s.space_seen = 1;
        if (const int rc = hv_process_space(); hv_driver_severe(rc)) return rc;
        break;
      case SPI_TYPE_TEXT:
        s.in_text = 1;
        s.space_seen = 0;
        ++s.content_items;
        ++s.text_items;
        if (const int rc = hv_process_text(0); hv_driver_severe(rc)) return rc;
        break;
      case SPI_TYPE_CHAR:
        s.in_text = 1;
        s.space_seen = 0;
        ++s.content_items;
        // A non-breaking space is content but not text, so a document with nothing else is still
        // reported at the end as having no text.
        if (std::strcmp(item_text, "&nbsp;") != 0 && std::strcmp(item_text, "&#160;") != 0) ++s.text_items;
        if (const int rc = hv_process_text(1); hv_driver_severe(rc)) return rc;
        // An entity the parser has already faulted is not checked a second time.
        if (!(parse.item_result & SPI_RC_ENTITY_ERROR) && s.options.character_entities)
          if (const int rc = hv_check_entity(); hv_driver_severe(rc)) return rc;
        break;
      default: {
        // The XBRL dimension vocabulary's typedMember is skipped with its
        // content; without a closing tag reading goes on after the tag.
        if ((token & TOKEN_KIND_MASK) == TOKEN_KIND_ELEMENT && hv_driver_is_typed_member(item_text)) {
          sgml_parse_state_s after{};
          // The position right after the opening tag, to come back to if no closing tag turns up.
          parse.save_position(&after);
          const uint32_t closing = (token & ~TOKEN_KIND_MASK) | TOKEN_KIND_CLOSING;
          bool closed = false;
          while (!closed && parse.next_item(item_text, buffer_size) == 0)
            closed = parse.item_type == SPI_TYPE_TAG && parser.element.data.element == closing;
          if (!closed) parse.restore_position(&after);
          // Drops the errors the parser collected in the skipped content, which would otherwise be
          // logged with the next item.
          parser.element.reset_errors();
          continue;
        }
        // A block element ends the run of text, so spaces seen before it do not affect the text
        // after it.
        if (sgml_code::is_block_element(token)) s.in_text = s.space_seen = 0;
        const int context = hv_check_element_context();
        if (hv_driver_severe(context)) return context;
        // Any other result that is not severe means that the checks of the tag itself are skipped;
        // the findings made so far are still logged in step 5.
        if (context == 0) {
          // Emptying the record between the checks keeps the log in the order in which they ran,
          // and lets each start with no findings of the one before.
          if (const int rc = hv_se_errors_to_log(); rc < 0) return rc;
          if (const int rc = hv_check_element_data(); hv_driver_severe(rc)) return rc;
          if (s.options.best_practices) {
            if (const int rc = hv_se_errors_to_log(); rc < 0) return rc;
            if (const int rc = hv_check_element_best(); hv_driver_severe(rc)) return rc;
          }
          if (s.options.symbol_font) {
            if (const int rc = hv_se_errors_to_log(); rc < 0) return rc;
            if (const int rc = hv_check_element_symbol_font(); hv_driver_severe(rc)) return rc;
          }
          if (const int rc = hv_process_empty_element(); hv_driver_severe(rc)) return rc;
        }
        break;
      }
    }
    // 5. The item's findings.
    if (const int rc = hv_se_errors_to_log(); rc < 0) return rc;
  }
  // A cancelled read, or an end of 2, leaves without the checks below, which would judge a
  // document read in part.
  if (hv_driver_cancel(end) || end == 2) return end;

  // ---- The end of the document ----
  s.finding_column = s.finding_line = 0;
  // These findings concern the document as a whole, so they point to its start and have no end.
  s.finding_end_column = s.finding_end_line = -1;
  parser.element.start_column = parser.element.start_line = 0;
  parser.element.end_column = parser.element.end_line = -1;
  if (!s.dtd_declared && !s.edgar) hv_se_add_error(2, HV_MSG_NO_DTD);
  // A fragment is not expected to have the outer elements, so their absence is not reported.
  if (!(s.run_flags & HV_RUN_FRAGMENT)) {
    // Without HTML, just its absence is reported, and the advice on HEAD and TITLE is left out.
    // BODY is tested in either case.
    if (s.html_state != 0) {
      if (!s.head_seen) hv_se_add_error(2, HV_MSG_NO_HEAD);
      if (!s.title_seen) hv_se_add_error(2, HV_MSG_NO_TITLE);
    } else {
      hv_se_add_error(2, HV_MSG_NO_HTML);
    }
    if (s.body_state == 0) hv_se_add_error(2, HV_MSG_NO_BODY);
  }
  // Revision markers left open, and both forms in one document.
  if (s.revision_text_line >= 0) {
    // Points the finding at the place where the marker was opened rather than at the start of the
    // document.
    s.finding_column = s.revision_text_column, s.finding_line = s.revision_text_line;
    hv_se_add_error(4, HV_MSG_REVISION_OPEN);
  }
  if (s.revision_tag_line >= 0) {
    s.finding_column = s.revision_tag_column, s.finding_line = s.revision_tag_line;
    hv_se_add_error(4, HV_MSG_REVISION_OPEN);
  }
  s.finding_column = s.finding_line = 0;
  // The two forms set one bit each, so 3 means that both occur: 1 + 2.
  if (s.revision_kinds == 3) hv_se_add_error(3, HV_MSG_REVISION_BOTH);
  if (s.options.tag_nesting) {
    char element_name[512];
    // Whatever is still on the stack was never closed; each entry is reported at the position of
    // its opening tag.
    for (const hv_stack_entry_s& e : s.stack) {
      hv_token_to_element(e.token, element_name);
      s.finding_column = e.start_column, s.finding_line = e.start_line;
      s.finding_end_column = e.end_column, s.finding_end_line = e.end_line;
      hv_se_add_error(4, HV_MSG_FAILURE_TO_CLOSE, element_name, " (detected at end of document)");
    }
    s.finding_column = s.finding_line = 0;
    s.finding_end_column = s.finding_end_line = -1;
  }
  if (const int rc = hv_se_errors_to_log(); rc < 0) return rc;
  // Has to wait for the end of the document, since a reference may stand before the name it points
  // to.
  if (const int rc = hv_cross_check_references(&s.own); rc < 0) return rc;
  if (const int rc = hv_se_errors_to_log(); rc < 0) return rc;
  // Images without text get a message of their own, apart from that of an empty document.
  if (s.text_items == 0) hv_se_add_error(3, s.images != 0 ? HV_MSG_IMAGES_ONLY : HV_MSG_EMPTY);
  if (const int rc = hv_se_errors_to_log(); rc < 0) return rc;
  if (s.dtd_mode == 7 && !s.title_content) hv_se_add_error(3, HV_MSG_IXBRL_TITLE);
  if (const int rc = hv_se_errors_to_log(); rc < 0) return rc;
  return 0;
}

// ---- Findings ----

int html_tools::hv_se_add_error(int severity, int string_id, ...) {
  // The string behind the ID is a printf format, so the arguments must match its conversions in
  // number and type. An unknown ID records nothing and returns an error.
  const char* format = support::load_module_string(instance(), string_id);
  if (format == nullptr) return ERROR_EOD;
  // Longer messages are cut at 2047 characters.
  char text[2048];
  va_list args;
  va_start(args, string_id);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  sgml_error_s entry{};
  entry.start_column = hv->finding_column;
  entry.start_line = hv->finding_line;
  entry.end_column = hv->finding_end_column;
  entry.end_line = hv->finding_end_line;
  entry.parameter = -1;
  entry.code = static_cast<uint32_t>(string_id);
  entry.severity = static_cast<int16_t>(severity);
  // The text still passes through the other overload, where a severity written at its start
  // replaces the one given here.
  return hv_se_add_error(&entry, text);
}

// A text may carry its own severity: "|W|Text" becomes "Text" with severity 3, whatever the entry
// said. "|Error" has no second bar, so it loses the bar and keeps the entry's severity. A bar
// before anything but a letter stays. The caller's entry is changed.
int html_tools::hv_se_add_error(sgml_error_s* entry, const char* text) {
  if (entry == nullptr) {
    mb::internal("html_tools::hv_se_add_error", 1, -1);
    return ERROR_CONDITION;
  }
  if (text == nullptr) text = "";
  if (text[0] == '|' && text[1] != 0) {
    int severity = 0;
    switch (text[1]) {
      case 'I': severity = 1; break;
      case 'A': severity = 2; break;
      case 'W': severity = 3; break;
      case 'E': severity = 4; break;
      case 'F': severity = 5; break;
      default: break;
    }
    if (severity != 0 && text[2] == '|') {
      entry->severity = static_cast<int16_t>(severity);
      text += 3;
    } else if ((text[1] >= 'A' && text[1] <= 'Z') || (text[1] >= 'a' && text[1] <= 'z')) {
      text += 1;
    }
  }
  return parser.element.add_error(entry, text);
}

// Moves the collected findings into the log and empties the record, so nothing is logged twice. It
// stops at the first failure of the log and returns that.
int html_tools::hv_se_errors_to_log() {
  hv_run_s& s = *hv;
  sgml_element& element = parser.element;
  const int count = element.get_error_count();
  if (count == 0) return 0;
  int rc = 0;
  for (int i = 0; i < count && rc >= 0; ++i) {
    // 1. The log's limit.
    if (s.log->get_message_count() > HV_LOG_LIMIT) {
      iv_index_entry_s stop{};
      stop.type = IV_TYPE_FATAL;
      stop.file_type = static_cast<int32_t>(HV_DRIVER_HTML_FILE);
      stop.target = s.file_name.c_str();
      // The notice about the limit belongs to the file and not to a place in it.
      stop.start_column = stop.start_line = stop.end_column = stop.end_line = -1;
      s.log->add_string(&stop, "Too many errors (32,000 max), stopped");
      rc = ERROR_OVERFLOW;
      break;
    }
    const sgml_error_s* e = element.get_error_entry(i);
    const char* message = element.get_error_text(i);
    // Entries marked as deleted stay in the record until it is reset, so they have to be passed
    // over here.
    if (e == nullptr || e->severity == SGML_ERROR_DELETED) continue;
    // A local copy, so the rules below change what is logged and not the entry.
    int severity = e->severity;
    // 2. ID and CLASS findings under XML conventions.
    if (s.options.xml_conventions && e->parameter >= 0 && e->parameter < element.data.parameter_count &&
        element.data.parameters != nullptr) {
      const uint32_t slot = element.data.parameters[e->parameter].token;
      // This and the rule for facts come before the filter for fatal errors: a finding raised to 5
      // passes it, while one set to 4 is dropped.
      if (slot != 0 && (slot == s.tokens.id || slot == s.tokens.class_attribute)) severity = s.structure_severity;
    }
    // 3. The text; an XBRL fact's case mismatches are fatal.
    if ((s.run_flags & HV_RUN_XBRL_FACT) && message != nullptr && std::strstr(message, "case mismatch") != nullptr)
      severity = 5;
    // 4. Only Info and Fatal with fatal errors only.
    if (s.options.fatal_errors_only && severity >= 2 && severity <= 4) continue;
    iv_index_entry_s entry{};
    entry.file_type = static_cast<int32_t>(HV_DRIVER_HTML_FILE);
    entry.target = s.file_name.c_str();
    // A severity outside 0 to 6 is logged as plain text, type 0.
    entry.type = static_cast<uint32_t>(severity >= 0 && severity <= 6 ? severity : 0);
    int sx = e->start_column, sy = e->start_line, ex = e->end_column, ey = e->end_line;
    // An entry without a position of its own gets that of the current item, without an end.
    if (sx < 0 || sy < 0) sx = s.finding_column, sy = s.finding_line, ex = -1, ey = -1;
    int realized = sx;
    // The column is replaced when the conversion succeeds; otherwise the native one stays.
    if (document->native_to_realized_position(sy, sx, &realized) >= 0) sx = realized;
    if (ex >= 0 && ey >= 0 && document->native_to_realized_position(ey, ex, &realized) >= 0) ex = realized;
    entry.start_column = sx, entry.start_line = sy, entry.end_column = ex, entry.end_line = ey;
    // 5. The line.
    const std::string line = std::string(hv_driver_prefix(severity)) + (message != nullptr ? message : "");
    rc = s.log->add_string(&entry, line.c_str());
  }
  // Comes after the loop, as the entries and texts read there belong to the record.
  element.reset_errors();
  return rc;
}

// Writes one line at once, past the element's record. The filter for fatal errors, the message
// limit and the column conversion of hv_se_errors_to_log therefore do not apply.
int html_tools::hv_add_error_to_log(int severity, int string_id, ...) {
  hv_run_s& s = *hv;
  const char* format = support::load_module_string(instance(), string_id);
  if (format == nullptr) return ERROR_EOD;
  char text[2048];
  va_list args;
  va_start(args, string_id);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  const char* message = text;
  // The prefix is cut off but not obeyed: "|W|Text" with severity 5 is logged as an error reading
  // "Text".
  if (message[0] == '|' && message[1] != 0 && message[2] == '|') message += 3;
  iv_index_entry_s entry{};
  entry.file_type = static_cast<int32_t>(HV_DRIVER_HTML_FILE);
  entry.target = s.file_name.c_str();
  entry.type = static_cast<uint32_t>(severity);
  entry.start_column = s.finding_column, entry.start_line = s.finding_line;
  entry.end_column = entry.end_line = -1;
  const std::string line = std::string(hv_driver_prefix(severity)) + message;
  return s.log->add_string(&entry, line.c_str());
}

// The buffer must hold 256 characters. It is emptied first, so after an unknown token it is an
// empty string and the result is an error.
int html_tools::hv_token_to_element(uint32_t token, char* buffer) {
  buffer[0] = 0;
  // The name is looked up under the element kind, so a closing tag gives the same name as its
  // opening tag.
  if ((token & TOKEN_KIND_MASK) == TOKEN_KIND_CLOSING) token = (token & ~TOKEN_KIND_MASK) | TOKEN_KIND_ELEMENT;
  char name[256] = "";
  if (parser.element.token_to_element(token, name) < 0) return ERROR_EOD;
  std::snprintf(buffer, 256, "%s%s", sgml_code::is_field(token) ? "Field::" : "", name);
  return 0;
}

// Reads what the parser remembers of the item before the current one, without moving the reading
// position. Either pointer may be null when that answer is not wanted.
int html_tools::hv_peek_behind(int* kind, unsigned long* token) {
  if (kind != nullptr) *kind = parser.parse.previous_item_type;
  if (token != nullptr) *token = parser.parse.previous_element_token;
  return 0;
}
