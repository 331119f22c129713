// The validator's element checks: what each tag or markup item is and how
// it stands against the run's DTD. Declarations (the XML header, DOCTYPE
// and the others), elements the DTD does not define, the XHTML empty-element
// forms, attribute quoting, attributes the element does not allow,
// deprecated, duplicate, required and one-of attributes, and the outgoing
// references the cross-check uses. Then the per-element document rules:
// anchors, META, repeated structure elements and CSS page-break conflicts.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_field.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "FrameWork/Tools/validator/hv_messages.h"
#include "FrameWork/Tools/validator/hv_state.h"

namespace {

// The three element flags are tested against the word that element_get_flags returns. XHTML_EMPTY
// and EMPTY both steer step 10 of the context check, and EMPTY also decides whether an end tag is
// refused; CONTENT bars the shorthand close.
constexpr uint32_t HV_ELEMENTS_FLAG_EMPTY = 0x2000;
constexpr uint32_t HV_ELEMENTS_FLAG_XHTML_EMPTY = 0x4000;
constexpr uint32_t HV_ELEMENTS_FLAG_CONTENT = 0x10000;
// Bits of an entry in an element's attribute list, as eal_get_next_entry and eal_find_entry hand
// it back. An entry can carry several of them, so each is tested on its own.
constexpr uint32_t HV_ELEMENTS_EAL_REQUIRED = 0x1;
constexpr uint32_t HV_ELEMENTS_EAL_ONE_OF = 0x2;
constexpr uint32_t HV_ELEMENTS_EAL_DEPRECATED = 0x4;
// A slot with this token stands for the slash of an empty-element tag and not for an attribute.
// The walks over a tag's slots stop there.
constexpr uint32_t HV_ELEMENTS_SLASH_MARKER = 0x30000002u;
// Value word of an attribute written without a value; the quoting check passes over it, because
// there is nothing to quote.
constexpr uint32_t HV_ELEMENTS_VALUE_LESS = 0x58000001u;
constexpr uint32_t HV_ELEMENTS_PHP_FILE = 26633;
// Once flags of the run kept here (the driver keeps its own below 0x100).
constexpr int HV_ONCE_XHTML_NOTED = 0x100;

// Severe results have both top bits set, a narrower test than "rc < 0". For example, 0x85007001 is
// negative as an int but not severe, so callers that use this helper carry on where a plain sign
// test would stop.
bool hv_elements_severe(int rc) { return static_cast<uint32_t>(rc) >= 0xC0000000u; }
bool hv_elements_is_start(uint32_t token) { return (token & TOKEN_KIND_MASK) == TOKEN_KIND_ELEMENT; }
bool hv_elements_is_end(uint32_t token) { return (token & TOKEN_KIND_MASK) == TOKEN_KIND_CLOSING; }
uint32_t hv_elements_opening(uint32_t token) { return (token & ~TOKEN_KIND_MASK) | TOKEN_KIND_ELEMENT; }

std::string hv_elements_trim(const char* text) {
  // A null pointer is read as empty text, and text of nothing but white space comes back empty.
  std::string out = text != nullptr ? text : "";
  const size_t first = out.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  const size_t last = out.find_last_not_of(" \t\r\n");
  return out.substr(first, last - first + 1);
}

bool hv_elements_equal_no_case(const char* a, const char* b) {
  // Folds ASCII letters only; other bytes must match exactly.
  for (; *a && *b; ++a, ++b) {
    char x = *a, y = *b;
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  // The loop ends at the shorter text, so both must end here: "PAGE" against "PAGES" compares a
  // null with "S" and fails.
  return *a == *b;
}

bool hv_elements_contains_no_case(const char* text, const char* wanted) {
  const size_t n = std::strlen(wanted);
  for (const char* c = text; *c; ++c) {
    size_t i = 0;
    // Testing c[i] keeps the comparison inside the text near its end. A wanted word cut short
    // there leaves i below n, so it does not count as found.
    for (; i < n && c[i]; ++i) {
      char x = c[i], y = wanted[i];
      if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
      if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
      if (x != y) break;
    }
    if (i == n) return true;
  }
  return false;
}

// Whether an end tag for the element whose plain start tag stands at (x, y)
// follows before the element opens again or a block begins, read on a
// tokenizer of its own so that the pass keeps its place and its findings.
// 1 found (content: anything but white space stands between), or the
// content ran past the item buffer (content); 0 not found; or an error.
int hv_elements_find_end(mapped_data* document, dtd* vocabulary, bool xml, uint32_t opening, int x, int y,
                         bool* content) {
  *content = false;
  if (document == nullptr || vocabulary == nullptr) return 0;
  // A local tokenizer needs the DTD and the document before it can search. The return codes of
  // both calls are passed on, so the caller has to tell an error from 0 and 1.
  sgml_access finder;
  if (const int rc = finder.set_dtd(vocabulary); rc < 0) return rc;
  if (const int rc = finder.setup(document, -1, -1, -1, -1); rc < 0) return rc;
  if (xml) finder.parse.set_xhtml_strict();
  edit_area_s last{};
  // The search starts at the start tag itself, and "last" receives the area of the item before the
  // end tag. The content test below relies on both.
  const int rc = finder.parse.find_closing_element(x, y, opening, nullptr, &last);
  if (rc == ERROR_OVERFLOW) {
    *content = true;
    return 1;
  }
  // A non-zero result that is not severe only means that no end tag was found in time, which is an
  // ordinary answer here.
  if (rc != 0) return static_cast<uint32_t>(rc) >= 0xC0000000u ? rc : 0;
  // The last item before the end tag is the start tag itself when nothing
  // stands between.
  *content = !(last.start_x == x && last.start_y == y);
  // Traced: for <br></br> the last item is the start tag at (x, y), so content is false; for
  // <br>text</br> it is the text, whose start differs, so content is true.
  return 1;
}

}  // namespace

// The mode text of messages.
const char* html_tools::hv_mode_text() const {
  // Tested before the edgar switch because an EDGAR run can also be in mode 7, and then the Inline
  // XBRL name has to win.
  if (hv->dtd_mode == 7) return "iXBRL";
  return hv->edgar ? "EDGAR HTML" : "selected DTD";
}

// The name of a slot's attribute (its stored name when the DTD does not
// know it).
int html_tools::hv_slot_name(int slot, char* buffer, int size) {
  sgml_data_s& data = parser.element.data;
  // Emptied before any check, because callers such as the quoting check ignore the result and go
  // on to print the buffer.
  buffer[0] = 0;
  if (slot < 0 || slot >= data.parameter_count || data.parameters == nullptr) return ERROR_RANGE;
  const sgml_parameter_s& p = data.parameters[slot];
  // For an unknown name the token is a reference into the element's string data, not a DTD token,
  // so it must not go to token_to_attribute.
  if (p.flags & SGML_PARAM_UNKNOWN_NAME) {
    const char* stored = sgml_data::get_string_pointer(&data, p.token);
    std::snprintf(buffer, static_cast<size_t>(size), "%s", stored != nullptr ? stored : "");
    return 0;
  }
  char name[256] = "";
  if (hv->run_dtd->token_to_attribute(p.token, name) < 0) return ERROR_EOD;
  std::snprintf(buffer, static_cast<size_t>(size), "%s", name);
  return 0;
}

// Adds a finding placed at a slot of the current tag.
int html_tools::hv_slot_error(int slot, int severity, int string_id, ...) {
  // The arguments after string_id must fit the format of that string resource, since nothing
  // checks them against it. Text beyond 2047 characters is cut.
  const char* format = support::load_module_string(instance(), string_id);
  if (format == nullptr) return ERROR_EOD;
  char text[2048];
  va_list args;
  va_start(args, string_id);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  sgml_error_s entry{};
  // The slot is used as an index without a range check, so callers must pass one below
  // parameter_count.
  hv_slot_place(parser.element.data.parameters[slot], parser.parse.item_start_y, slot, &entry);
  entry.code = static_cast<uint32_t>(string_id);
  entry.severity = static_cast<int16_t>(severity);
  return hv_se_add_error(&entry, text);
}

void hv_slot_place(const sgml_parameter_s& slot_data, int first_line, int slot, sgml_error_s* entry) {
  entry->start_column = slot_data.column;
  entry->start_line = first_line + slot_data.line_offset;
  entry->end_column = entry->end_line = -1;
  entry->offset = static_cast<int16_t>(slot_data.name_offset);
  entry->parameter = static_cast<int16_t>(slot);
}

// ---- Declarations ----

int html_tools::hv_check_declaration() {
  hv_run_s& s = *hv;
  const uint32_t token = parser.element.data.element;
  // The context check calls this before it counts the current item, so a non-zero count here means
  // that something came earlier in the document.
  const bool after_content = s.elements != 0 || s.content_items != 0;
  if (token == TOKEN_MARKUP_XML) {
    // The order of these tests picks the message. Only the first failure is reported, and a
    // refused header leaves declaration_seen and xml_header_seen as they were.
    if (s.edgar && s.dtd_mode != 7) return hv_se_add_error(5, HV_MSG_XML_NOT_IXBRL);
    if (after_content) return hv_se_add_error(4, HV_MSG_DECLARATION_FIRST);
    if (s.xml_header_seen) return hv_se_add_error(s.structure_severity, HV_MSG_DUPLICATE_DECLARATION);
    if (s.declaration_seen) return hv_se_add_error(s.structure_severity, HV_MSG_XML_AND_DOCTYPE);
    s.declaration_seen = s.xml_header_seen = 1;
    return 0;
  }
  if (token == TOKEN_MARKUP_DOCTYPE) {
    if (s.run_flags & HV_RUN_XBRL_FACT) return 0;
    // An XML header also sets declaration_seen, so it is tested first; otherwise a DOCTYPE after
    // an XML header would be reported as a duplicate.
    if (s.xml_header_seen) return hv_se_add_error(s.structure_severity, HV_MSG_XML_AND_DOCTYPE);
    if (s.declaration_seen) return hv_se_add_error(s.structure_severity, HV_MSG_DUPLICATE_DECLARATION);
    if (after_content) {
      // Too late to declare anything: the document counts as undeclared.
      s.dtd_declared = 0;
      return hv_se_add_error(4, HV_MSG_DECLARATION_FIRST);
    }
    return hv_doctype_accepted();
  }
  if (token == TOKEN_MARKUP_CDATA) {
    if (s.options.xml_conventions) return 0;
    return hv_se_add_error(4, HV_MSG_ENTITY_ELEMENT, "[CDATA[");
  }
  if (token == TOKEN_MARKUP_PHP) {
    if (document != nullptr && document->file_type == HV_ELEMENTS_PHP_FILE) return 0;
    return hv_se_add_error(4, HV_MSG_ENTITY_ELEMENT, "?php");
  }
  // Any other declaration: its name as written.
  std::string name;
  // The name starts after the "<" and runs to white space or ">", at most 64 characters: "<!ENTITY
  // x>" gives "!ENTITY".
  for (const char* c = item_text + (item_text[0] == '<' ? 1 : 0); *c && *c != ' ' && *c != '\t' && *c != '\r' &&
                                                                   *c != '\n' && *c != '>' && name.size() < 64;
       ++c)
    name += *c;
  return hv_se_add_error(4, HV_MSG_ENTITY_ELEMENT, name.c_str());
}

int html_tools::hv_doctype_accepted() {
  hv_run_s& s = *hv;
  doc_type_s record{};
  if (dtd::doctype_parse(item_text, &record) < 0) {
    // A DOCTYPE that cannot be parsed still counts as seen, so a second one is reported as a
    // duplicate. dtd_declared is not set on this path.
    s.declaration_seen = 1;
    return hv_se_add_error(s.structure_severity, HV_MSG_DOCTYPE_SYNTAX, "");
  }
  // Collects the option names for the override message. On the XHTML side only options that really
  // change are listed; on the other side the quoting mode is listed each time, though it is not
  // changed.
  std::vector<const char*> listed;
  if (hv_elements_contains_no_case(record.public_id, "XHTML")) {
    if (!s.options.xml_conventions) listed.push_back("Use XML Conventions");
    s.options.xml_conventions = 1;
    parser.parse.set_xhtml_strict();
    if (s.options.value_quoting != 2) listed.push_back("Use XHTML Value Quoting");
    s.options.value_quoting = 2;
    if (!s.options.tag_nesting) listed.push_back("Check Tag Nesting");
    s.options.tag_nesting = 1;
    // The set-up loaded the declared DTD already; another kind is loaded here.
    const uint32_t kind = record.detected_kind & 0xFF;
    // Only the low byte holds the kind that is compared. A kind of 0 keeps the DTD that is already
    // loaded, as does a kind equal to the current one.
    if (kind != 0 && (s.run_dtd->dtd_type & 0xFF) != kind) {
      if (const int rc = s.run_dtd->default_html(kind, &record); rc < 0) return rc;
      s.run_dtd->dtd_flags |= 0x1000;
      hv_refresh_tokens();
    }
  } else {
    if (s.options.xml_conventions) listed.push_back("Use non-XML Conventions");
    s.options.xml_conventions = 0;
    listed.push_back(s.options.value_quoting == 2   ? "Use XHTML Value Quoting"
                     : s.options.value_quoting == 1 ? "Use HTML Value Quoting"
                                                    : "Use Loose Quoting");
  }
  // Has to come after the possible load above, so that the EDGAR additions go into the DTD the run
  // will use.
  if (s.edgar)
    if (const int rc = s.run_dtd->append_edgar_validation(); hv_elements_severe(rc)) return rc;
  s.dtd_declared = 1;
  // A run that writes to its caller's log gets no override message, but the options have been
  // changed all the same.
  if (!s.callers_log && !listed.empty()) {
    std::string list;
    // The separator is chosen before the item is added, so the first item gets none: two items
    // give "A, B".
    for (const char* item : listed) list += (list.empty() ? "" : ", "), list += item;
    if (const int rc = hv_se_add_error(2, HV_MSG_OPTIONS_OVERRIDE, list.c_str()); rc < 0) return rc;
  }
  s.declaration_seen = 1;
  return 0;
}

// ---- The context check ----

int html_tools::hv_check_element_context() {
  // Results: 1 says the item is finished with, 0 that the check came to its end or had nothing
  // more to do, and a severe code stops the run. Findings alone do not change the result. The
  // order of the steps matters, since later ones rely on what earlier ones have sorted out.
  hv_run_s& s = *hv;
  sgml_element& e = parser.element;
  const uint32_t token = e.data.element;
  // 1. Server-side script.
  if (token == TOKEN_MARKUP_SERVER_SCRIPT) return 1;
  // 2. The DTD's element hook.
  if (s.run_dtd->edgar_element_callback != nullptr) {
    char message[1024] = "";
    int severity = 0;
    const int hooked = s.run_dtd->edgar_element_callback(&parser.element, message, &severity);
    if (hv_elements_severe(hooked)) return hooked;
    // The hook reports through severity and its result separately: a finding is added whenever
    // severity is set, even if the result then ends the check for this item.
    if (severity != 0) {
      sgml_error_s entry{};
      entry.start_column = s.finding_column, entry.start_line = s.finding_line;
      entry.end_column = s.finding_end_column, entry.end_line = s.finding_end_line;
      entry.parameter = -1;
      entry.severity = static_cast<int16_t>(severity);
      if (const int rc = hv_se_add_error(&entry, message); rc < 0) return rc;
    }
    if (hooked == 1) return 1;
  }
  // 3. Comments, and the comment-coded fields (containers go on as
  // elements).
  if (token == TOKEN_MARKUP_COMMENT) {
    if (const int rc = hv_check_comment(); hv_elements_severe(rc)) return rc;
    return 1;
  }
  if (sgml_code::is_field(token)) {
    if (const int rc = hv_check_comment(); hv_elements_severe(rc)) return rc;
    sgml_field reader;
    const uint32_t name = token & 0xFFFFFu;
    (void)name;
    if (!sgml_field::is_field_container(token)) return 1;
  }
  // 4. The tokenizer reported the element or its namespace.
  if (parser.parse.item_result & (SPI_RC_ERROR_ELEMENT_NOT_IN_DTD | SPI_RC_ERROR_NAMESPACE_NOT_IN_DTD)) return 1;
  // 5. Declarations.
  if ((token & TOKEN_KIND_MASK) == TOKEN_KIND_MARKUP) {
    if (const int rc = hv_check_declaration(); hv_elements_severe(rc)) return rc;
    return 1;
  }
  // From here on the item is a start or an end tag; the steps below depend on that.
  if (token == 0 || !(hv_elements_is_start(token) || hv_elements_is_end(token))) return 0;
  // A field still here is a container. It is counted and takes part in nesting, but steps 7 to 10
  // and the attribute checks pass it by.
  const bool field = sgml_code::is_field(token);
  // 6. Counting; the EDGAR PAGE tag ends the check.
  ++s.elements;
  char element[256];
  hv_token_to_element(token, element);
  // Step over the slash of an end tag, so that messages and the PAGE test see the same name for
  // both tags.
  const char* bare = element[0] == '/' ? element + 1 : element;
  if (hv_elements_equal_no_case(bare, "PAGE")) return 0;
  const uint32_t opening = hv_elements_opening(token);
  // If the DTD has no flags for the element they count as 0, so none of the empty or content rules
  // apply to it.
  uint32_t element_flags = 0;
  if (s.run_dtd->element_get_flags(opening, &element_flags) < 0) element_flags = 0;
  dtd_context_s ctx{};
  uint32_t head = 0;
  // True when the DTD holds an attribute list for the element. Step 8 takes this as the sign that
  // the element is defined, and the attribute checks use it to decide whether there is a list to
  // compare with.
  const bool has_attributes = s.run_dtd->eal_find_first_entry(&ctx, opening, &head) >= 0;
  // An element with a namespace in an Inline XBRL run is left out of the defined and allowed tests
  // of step 8.
  const bool qualified = e.data.name_space != 0 && hv_is_ixbrl();
  // 7 and 8. Defined elements.
  if (hv_elements_is_end(token) && !field) {
    // The end tag of an empty element is accepted only when step 10 recorded it at the start tag.
    // For <br></br> under XML conventions the start tag puts BR in expected_ends, and the end tag
    // finds it here.
    if ((element_flags & HV_ELEMENTS_FLAG_EMPTY) && !s.expects_end(opening)) {
      const bool fatal = s.edgar && opening == s.tokens.img;
      return hv_se_add_error(fatal ? 5 : 4, HV_MSG_NO_CLOSE_ALLOWED, bare);
    }
    if (e.data.parameter_count > 0) hv_se_add_error(4, HV_MSG_CLOSE_ATTRIBUTES);
  }
  if (!field && !qualified) {
    // In EDGAR mode the elements of the mode's EDGAR set are defined even
    // where the DTD's tables give them no list (the EDGAR tags, and TBODY,
    // THEAD, TFOOT and BASEFONT, which the Inline XBRL tables lack); so are
    // the iXBRL set's in any Inline XBRL run.
    if (!has_attributes && !((s.edgar || hv_is_ixbrl()) && hv_is_edgar_element(opening))) {
      hv_se_add_error(s.structure_severity, HV_MSG_UNDEFINED_ELEMENT, bare, hv_mode_text());
    } else if (s.edgar && e.data.name_space == 0 && !hv_is_edgar_element(opening)) {
      // Reached only by elements that passed as defined, so one element gets either the undefined
      // or the not-allowed message, not both.
      hv_se_add_error(hv_elements_is_end(token) ? s.structure_severity : 4, HV_MSG_NOT_ALLOWED_FOR, bare,
                      hv_mode_text());
    }
  }
  // 9. The empty-element form.
  const bool empty_form = (e.data.flags & SGML_DATA_EMPTY_TAG) != 0;
  if (hv_elements_is_start(token) && empty_form && !field) {
    // The once flag keeps this note to one for the run, however many tags use the form.
    if (!s.options.xml_conventions && !s.declaration_seen && !(s.once_flags & HV_ONCE_XHTML_NOTED)) {
      hv_se_add_error(2, HV_MSG_XHTML_STYLE);
      s.once_flags |= HV_ONCE_XHTML_NOTED;
      e.element_flags |= 0x20000u;
    }
    if (element_flags & HV_ELEMENTS_FLAG_CONTENT) {
      hv_se_add_error(4, HV_MSG_REQUIRES_CONTENT, bare, "and cannot use shorthand close");
      // From here on the run follows XML conventions, which also brings later plain start tags
      // under step 10.
      s.options.xml_conventions = 1;
    }
    if (s.options.xml_conventions && !s.edgar && s.options.xhtml_empty_syntax) {
      // The slash, when stored, is the last slot, so only that one is looked at. The index is -1
      // for a tag without slots.
      const int last = e.data.parameter_count - 1;
      if (last >= 0 && e.data.parameters[last].token == HV_ELEMENTS_SLASH_MARKER &&
          (e.data.parameters[last].flags & SGML_PARAM_NO_SPACE_BEFORE_SLASH))
        hv_se_add_error(4, HV_MSG_NO_SPACE_SLASH, bare);
    }
  }
  // 10. A plain start tag under XML conventions.
  if (hv_elements_is_start(token) && !empty_form && !field && s.options.xml_conventions) {
    if (element_flags & HV_ELEMENTS_FLAG_XHTML_EMPTY) {
      // An end tag may follow; it is then accepted, and nothing may stand
      // between.
      bool content = false;
      // Reads ahead on a separate tokenizer, because the end tag has not been reached yet and the
      // main pass must not move.
      const int found = hv_elements_find_end(parser.parse.get_mapped_data(), s.run_dtd.get(), true, opening,
                                             parser.parse.item_start_x, parser.parse.item_start_y, &content);
      if (hv_elements_severe(found)) return found;
      if (found == 1) {
        if (content) hv_se_add_error(s.edgar ? 5 : 4, HV_MSG_CANNOT_CONTAIN, bare);
        // Recorded even when content was found between the tags; the end tag itself then draws no
        // second error.
        s.expected_ends.push_back(opening);
      }
    }
    // Asked after the step above, which may just have recorded the end tag. Only an empty element
    // with neither a slash nor an expected end tag is told to close itself.
    if ((element_flags & HV_ELEMENTS_FLAG_EMPTY) && !s.expects_end(opening))
      hv_se_add_error(s.edgar ? 5 : 4, HV_MSG_SELF_CLOSE, bare);
  }
  // 11. Nesting.
  if (const int rc = hv_context_nesting(); hv_elements_severe(rc)) return rc;
  if (hv_elements_is_end(token)) {
    // Must follow the test in step 7 and 8, which needs the expectation still in place.
    s.end_expected(opening);
    // End tags stop here except the one for s.tokens.r, which goes on to the EDGAR rules in step
    // 18. A token of 0 switches the exception off.
    if (opening != s.tokens.r || s.tokens.r == 0) return 0;
  }
  // 12. A container field is done here.
  if (field) return 1;
  // 13 to 17. Attributes and what they refer to.
  if (hv_elements_is_start(token)) {
    // Findings on attributes do not stop the check; only a severe code does, so the EDGAR rules
    // still run on a tag with faulty attributes.
    if (const int rc = hv_check_attributes(has_attributes); hv_elements_severe(rc)) return rc;
  }
  // 18. The EDGAR element rules.
  if (s.edgar) return hv_check_element_edgar();
  return 0;
}

// ---- Attributes ----

int html_tools::hv_check_attributes(bool has_attributes) {
  hv_run_s& s = *hv;
  sgml_element& e = parser.element;
  sgml_data_s& data = e.data;
  const uint32_t token = data.element;
  const int count = data.parameter_count;
  char name[512];
  // 13. Quoting.
  if (s.options.value_quoting != 0)
    for (int i = 0; i < count; ++i) {
      const sgml_parameter_s& p = data.parameters[i];
      if (p.token == HV_ELEMENTS_SLASH_MARKER) break;
      // Quoted and deleted slots need no check, and CSS properties are not written as attributes
      // with quotes of their own.
      if ((p.flags & (SGML_PARAM_QUOTED | SGML_PARAM_DELETED)) || (p.token & TOKEN_KIND_MASK) == TOKEN_KIND_PROPERTY)
        continue;
      if (p.value == 0 || p.value == HV_ELEMENTS_VALUE_LESS) continue;
      const char* text = sgml_data::get_string_pointer(&data, p.value);
      bool report = false;
      // Mode 2 wants quotes around each value that is not empty, so WIDTH=50 is reported. Mode 1
      // reports a string value only if is_quoting_required says its characters need them.
      if (s.options.value_quoting == 2) {
        report = text == nullptr || text[0] != 0;
      } else if (text != nullptr && sgml_element::is_pt_string(p.value)) {
        int quote = 0;
        report = sgml_element::is_quoting_required(text, &quote) > 0;
      }
      if (report) {
        hv_slot_name(i, name, sizeof name);
        hv_slot_error(i, s.structure_severity, HV_MSG_QUOTE_VALUE, name);
      }
    }
  // 14. Each slot against the element's list.
  if (has_attributes) {
    for (int i = 0; i < count; ++i) {
      const sgml_parameter_s& p = data.parameters[i];
      if (p.token == HV_ELEMENTS_SLASH_MARKER) break;
      // Attributes with a namespace and XMLNS declarations are not in the element's list, so
      // looking them up would report them wrongly.
      if ((p.flags & SGML_PARAM_DELETED) || p.name_space != 0 || p.token == TOKEN_XML_XMLNS) continue;
      hv_slot_name(i, name, sizeof name);
      if (p.flags & SGML_PARAM_UNKNOWN_NAME) {
        if (s.edgar)
          if (const int rc = hv_edgar_attribute_by_name(i, name); hv_elements_severe(rc)) return rc;
        // An unknown name has no DTD token to look up or to compare for duplicates. Outside EDGAR
        // mode nothing is reported for it here.
        continue;
      }
      if (s.edgar && token == s.tokens.a) {
        const int rc = hv_edgar_anchor_value(i);
        if (hv_elements_severe(rc)) return rc;
        // A result of 1 ends the work on this slot, including the list lookup and the duplicate
        // search.
        if (rc == 1) continue;
      }
      if ((p.token & TOKEN_KIND_MASK) == TOKEN_KIND_PROPERTY) continue;
      dtd_context_s ctx{};
      uint32_t entry = 0;
      if (s.run_dtd->eal_find_entry(&ctx, token, p.token, &entry) < 0) {
        if (s.edgar) {
          if (const int rc = hv_edgar_attribute_not_allowed(i, name); hv_elements_severe(rc)) return rc;
        } else {
          hv_slot_error(i, 4, HV_MSG_ATTRIBUTE_UNDEFINED, name);
        }
      } else {
        // A non-zero answer from the EDGAR check suppresses the deprecated warning for the same
        // slot.
        int edgar = 0;
        if (s.edgar) edgar = hv_edgar_attribute_allowed(i, name);
        if (hv_elements_severe(edgar)) return edgar;
        if (edgar == 0 && s.options.obsolete_items && (entry & HV_ELEMENTS_EAL_DEPRECATED))
          hv_slot_error(i, 3, HV_MSG_DEPRECATED, name);
      }
      // Later slots of the same attribute.
      if (p.token == s.tokens.xmlns && s.tokens.xmlns != 0) continue;
      for (int j = i + 1; j < count; ++j) {
        const sgml_parameter_s& later = data.parameters[j];
        if (later.token == HV_ELEMENTS_SLASH_MARKER) break;
        if (later.token == p.token && !(later.flags & (SGML_PARAM_DELETED | SGML_PARAM_UNKNOWN_NAME)) &&
            later.name_space == 0) {
          // Reported once, at the later slot, when the walk meets the first.
          bool earlier = false;
          // With the same attribute in slots 0, 1 and 2, the walk at slot 0 reports 1 and 2; at
          // slot 1 it finds slot 0 before it and stays quiet, so slot 2 is not reported twice.
          for (int k = 0; k < i && !earlier; ++k)
            earlier = data.parameters[k].token == p.token && !(data.parameters[k].flags & SGML_PARAM_UNKNOWN_NAME);
          if (!earlier) hv_slot_error(j, 4, HV_MSG_DUPLICATE_ATTRIBUTE, name);
        }
      }
    }
    // 15. Required and one-of attributes.
    dtd_context_s ctx{};
    uint32_t head = 0;
    if (s.run_dtd->eal_find_first_entry(&ctx, token, &head) >= 0) {
      uint32_t second = 0, value = 0;
      std::string one_of;
      bool one_of_present = false, has_one_of = false;
      // Walks the whole list, because a missing attribute can only be found from the list's side
      // and not from the slots of the tag.
      while (s.run_dtd->eal_get_next_entry(&ctx, &second, &value) >= 0) {
        if (second == 0) continue;
        uint32_t word = 0;
        const bool present = sgml_element::get_parameter(&data, second, &word) >= 0;
        char attribute[256] = "";
        // Names are looked up only for the entries that a message may need.
        if (value & (HV_ELEMENTS_EAL_REQUIRED | HV_ELEMENTS_EAL_ONE_OF)) s.run_dtd->token_to_attribute(second, attribute);
        if ((value & HV_ELEMENTS_EAL_REQUIRED) && !present) {
          const bool fatal = s.edgar && token == s.tokens.img && second == s.tokens.src;
          hv_se_add_error(fatal ? 5 : s.structure_severity, HV_MSG_REQUIRED_ATTRIBUTE, attribute);
        }
        if (value & HV_ELEMENTS_EAL_ONE_OF) {
          has_one_of = true;
          // One member of the set is enough. The names are gathered in any case, so that the
          // message can list all the choices if none is present.
          one_of_present = one_of_present || present;
          one_of += (one_of.empty() ? "" : ", ");
          one_of += attribute;
        }
      }
      if (has_one_of && !one_of_present) hv_se_add_error(4, HV_MSG_ONE_OF, one_of.c_str());
    }
  }
  // 17. References.
  if (token == s.tokens.base) return 0;
  for (int i = 0; i < count; ++i) {
    const sgml_parameter_s& p = data.parameters[i];
    if (p.token == HV_ELEMENTS_SLASH_MARKER) break;
    if (p.flags & (SGML_PARAM_DELETED | SGML_PARAM_UNKNOWN_NAME)) continue;
    bool reference = false;
    // Zero entries are skipped, so an attribute that has no token cannot match a slot.
    for (uint32_t r : s.tokens.references) reference = reference || (r != 0 && p.token == r);
    const bool background_image = s.tokens.background_image != 0 && p.token == s.tokens.background_image;
    if (!reference && !background_image) continue;
    const char* text = sgml_data::get_string_pointer(&data, p.value);
    if (text == nullptr) continue;
    std::string value = text;
    if (background_image) {
      // url(...) only.
      std::string t = hv_elements_trim(value.c_str());
      // Five characters is the shortest form, "url()". Anything else in the property, such as a
      // colour or a keyword, is no reference.
      if (t.size() < 5 || !hv_elements_equal_no_case(t.substr(0, 4).c_str(), "url(") || t.back() != ')') continue;
      // Traced with url( 'a.gif' ), 14 characters: the 9 from position 4 are trimmed to 'a.gif' in
      // quotes, and the next line takes off the matching pair.
      t = hv_elements_trim(t.substr(4, t.size() - 5).c_str());
      if (t.size() >= 2 && (t[0] == '"' || t[0] == '\'') && t.back() == t[0]) t = t.substr(1, t.size() - 2);
      value = t;
    }
    size_t at = value.find_first_not_of(' ');
    // An empty or blank value, "url()" included, refers to nothing. Passing this test also
    // guarantees that value[0] exists below.
    if (at == std::string::npos) continue;
    value = value.substr(at);
    std::string target;
    if (value[0] == '#') {
      // Prefixed with the document's own reference, so the cross-check sees that the file part
      // equals base_reference and looks among the document's own names.
      target = s.base_reference + value;
    } else {
      std::vector<char> out(4096);
      int flags = 0;
      // Relative addresses are made full against the base path. Without a base path, or when that
      // fails, the value is kept as written, cut to 4096 characters.
      if (!s.base_path.empty() &&
          file::qualify_url(s.base_path.c_str(), value.c_str(), out.data(), &flags, static_cast<int>(out.size())) >= 0 &&
          !(flags & QU_ERROR))
        target = out.data();
      else
        target = value.substr(0, 4096);
    }
    // Outside EDGAR mode, references of an element that is not displayed are left out of the
    // cross-check; in EDGAR mode they are kept.
    if (s.edgar || !hv_display_none())
      if (const int rc = hv_object_add(&s.own, target.c_str(), p.token); hv_elements_severe(rc)) return rc;
  }
  return 0;
}

// Whether the current element's CSS Display is "none".
bool html_tools::hv_display_none() {
  hv_run_s& s = *hv;
  // Without a token for the property there is nothing to read, so the element counts as displayed.
  if (s.tokens.display == 0) return false;
  char value[64] = "";
  if (parser.element.get_parameter(s.tokens.display, value, sizeof value - 1) < 0) return false;
  return hv_elements_equal_no_case(hv_elements_trim(value).c_str(), "none");
}

// ---- The data check's own rules ----

int html_tools::hv_heading_tag_error(int string_id) {
  char element[256];
  hv_token_to_element(parser.element.data.element, element);
  return hv_se_add_error(4, string_id, element);
}

int html_tools::hv_multiple_tag_error(int strict) {
  char element[256];
  hv_token_to_element(parser.element.data.element, element);
  return hv_se_add_error(strict ? 5 : 4, HV_MSG_ONCE_ONLY, element);
}

int html_tools::hv_check_meta() {
  hv_run_s& s = *hv;
  sgml_element& e = parser.element;
  const hv_tokens_s& t = s.tokens;
  // Tells present from absent: an empty value still returns true. HTTP-EQUIV, NAME and CHARSET
  // must also be non-empty below, while CONTENT and SCHEME count as soon as they are written.
  auto value_of = [&e](uint32_t token, std::string* out) {
    char buffer[4096] = "";
    if (token == 0 || e.get_parameter(token, buffer, sizeof buffer - 1) < 0) return false;
    *out = hv_elements_trim(buffer);
    return true;
  };
  // Reported in addition to what follows; the attributes are still checked.
  if (s.content_items != 0) hv_heading_tag_error(HV_MSG_TEXT_BEFORE_HEADING);
  std::string equiv, name, charset, content, scheme;
  const bool has_equiv = value_of(t.http_equiv, &equiv) && !equiv.empty();
  const bool has_name = value_of(t.name, &name) && !name.empty();
  const bool has_charset = value_of(t.charset, &charset) && !charset.empty();
  // Exactly one of the three must be given. None fails with a sum of 0, and NAME together with
  // CHARSET fails with 2.
  if ((has_equiv ? 1 : 0) + (has_name ? 1 : 0) + (has_charset ? 1 : 0) != 1)
    return hv_se_add_error(4, s.edgar ? HV_MSG_META_EDGAR : HV_MSG_META_ONE_OF);
  const bool has_content = value_of(t.content, &content);
  const bool has_scheme = value_of(t.scheme, &scheme);
  if (has_charset) {
    if (has_content || has_scheme) return hv_se_add_error(4, HV_MSG_META_CHARSET_ALONE);
    return 0;
  }
  // From here on the tag has either HTTP-EQUIV or NAME, and needs exactly one of CONTENT and
  // SCHEME. With NAME only CONTENT will do.
  if (has_content && has_scheme) return hv_se_add_error(4, HV_MSG_META_SCHEME_CONTENT);
  if (!has_content && !has_scheme) return hv_se_add_error(4, HV_MSG_META_CONTENT);
  if (has_name && has_scheme) return hv_se_add_error(4, HV_MSG_META_SCHEME);
  if (has_equiv && has_content && hv_elements_equal_no_case(content.c_str(), "text/html")) {
    // The stored type doubles as the mark that one was already given, so it is written only after
    // this test.
    if (s.content_type[0] != 0) return hv_se_add_error(4, HV_MSG_META_CONTENT_TWICE);
    std::snprintf(s.content_type, sizeof s.content_type, "%s", content.c_str());
  }
  return 0;
}

int html_tools::hv_check_page_breaks() {
  hv_run_s& s = *hv;
  sgml_element& e = parser.element;
  // Must stay in the order of s.tokens.page_breaks: the same index picks the tokens to compare and
  // the names shown in the message.
  static const char* const pairs[3][2] = {{"page-break-before", "break-before"},
                                          {"page-break-inside", "break-inside"},
                                          {"page-break-after", "break-after"}};
  for (int i = 0; i < 3; ++i) {
    const uint32_t a = s.tokens.page_breaks[i][0], b = s.tokens.page_breaks[i][1];
    // A pair is skipped unless both of its properties have tokens, and below unless both are set
    // with usable values, since a conflict needs two sides.
    if (a == 0 || b == 0) continue;
    uint32_t x = 0, y = 0;
    if (e.get_parameter(a, &x) < 0 || e.get_parameter(b, &y) < 0) continue;
    if (!sgml_element::is_data_available(x) || !sgml_element::is_data_available(y)) continue;
    if (sgml_element::is_pt_error(x) || sgml_element::is_pt_error(y)) continue;
    char vx[256] = "", vy[256] = "";
    e.get_parameter(a, vx, sizeof vx - 1);
    e.get_parameter(b, vy, sizeof vy - 1);
    // Only the texts are compared, without case: "always" with "ALWAYS" passes, "always" with
    // "auto" is reported. Each of the pairs is judged by itself.
    if (!hv_elements_equal_no_case(vx, vy)) hv_se_add_error(3, HV_MSG_CSS_CONFLICT, pairs[i][0], pairs[i][1]);
  }
  return 0;
}
