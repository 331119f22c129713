// The EDGAR validation callbacks of the EDGAR DTD kinds: image and link
// references, revision tags (also written escaped), nested tables, the
// iXBRL-only style properties and the EDGAR-only tags. The counts belong to
// the thread that validates, so validations on two threads do not mix.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/ixbrl_dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_edgar.h"
#include "FrameWork/Support/files/file_path.h"

namespace {

struct edgar_state_s {
  int tables = 0;
  int revisions = 0;
  uint32_t flags = 0;
};
thread_local edgar_state_s state;

constexpr uint32_t attribute_src = 0x30000145u;
constexpr uint32_t attribute_href = 0x300000ACu;
constexpr uint32_t element_r = 0x10000132u;
constexpr uint32_t closing_r = 0x20000132u;
constexpr uint32_t element_table = 0x1000006Du;
constexpr uint32_t closing_table = 0x2000006Du;
constexpr uint32_t property_redline = 0x700002D2u;
constexpr uint32_t property_redact = 0x700002D3u;

// Case-sensitive search up to the row with an empty name. A result of 0 means the name is not in
// the table, so callers must test for it before comparing.
uint32_t element_token(const char* name) {
  for (const predef_token_list_s* row = predef_elements; row->name[0]; ++row)
    if (std::strcmp(row->name, name) == 0) return row->token;
  return 0;
}

// Keeps the first finding of a call.
struct finding {
  char* message;
  int* severity;
  void report(const std::string& text, int level) {
    // A nonzero severity means something was already reported, so the order of the checks decides
    // which finding is kept, whatever the later levels are.
    if (*severity) return;
    *severity = level;
    // The buffer must hold SGML_MESSAGE_SIZE bytes; a longer text is cut. The severity is set even
    // without a buffer.
    if (message) std::snprintf(message, SGML_MESSAGE_SIZE, "%s", text.c_str());
  }
};

bool has_folder(const std::string& value) { return value.find_first_of("/\\") != std::string::npos; }

// Changes A to Z alone, independent of the locale.
std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return text;
}

bool has_parameter(sgml_element* element, uint32_t token, std::string* value) {
  char buffer[4096] = "";
  if (element->get_parameter(token, buffer, sizeof buffer) < 0) {
    // Present with a value that does not read as text: still present.
    for (int i = 0; i < element->data.parameter_count; ++i) {
      const sgml_parameter_s& slot = element->data.parameters[i];
      if (slot.token == token && !(slot.flags & SGML_PARAM_DELETED)) {
        // The empty value lets check_image report an unreadable src as a missing filename instead
        // of passing over it.
        value->clear();
        return true;
      }
    }
    return false;
  }
  *value = buffer;
  return true;
}

// Presence test that does not read the value; slots marked deleted do not count.
bool has_live_parameter(sgml_element* element, uint32_t token) {
  for (int i = 0; i < element->data.parameter_count; ++i) {
    const sgml_parameter_s& slot = element->data.parameters[i];
    if (slot.token == token && !(slot.flags & SGML_PARAM_DELETED)) return true;
  }
  return false;
}

void check_image(const std::string& value, finding& out) {
  if (value.empty()) {
    out.report("Image filename reference required", 5);
    return;
  }
  // Tested before the folder check, because a URL has slashes too and would otherwise be reported
  // as a local path.
  if (file::is_uri_scheme(value.c_str())) {
    out.report("External image references not allowed ('" + value.substr(0, 64) + "')", 5);
    return;
  }
  if (has_folder(value)) {
    out.report("Referenced local path not allowed", 5);
    return;
  }
  char reason[file::EDGAR_MESSAGE_SIZE] = "";
  if (file::check_edgar_file_name(value.c_str(), reason, 0) < 0) {
    out.report(std::string("Image reference ") + reason, 5);
    return;
  }
  const size_t dot = value.rfind('.');
  if (dot == std::string::npos) {
    out.report("Reference must have .GIF or .JPG extension", 5);
    return;
  }
  // The extension includes its dot: "logo.JPG" gives ".JPG" and passes in lower case, while
  // "photo.jpeg" gives ".jpeg" and is refused, quoted as written.
  const std::string extension = value.substr(dot);
  if (lower(extension) != ".gif" && lower(extension) != ".jpg")
    out.report("Graphics types may be only GIF or JPG (" + extension + " not allowed)", 5);
}

void check_link(const std::string& value, finding& out) {
  if (file::is_uri_scheme(value.c_str())) {
    char reason[file::EDGAR_MESSAGE_SIZE] = "";
    int level = 0;
    file::check_edgar_url(value.c_str(), reason, &level);
    // The level comes from check_edgar_url, and a finding needs both a positive level and a reason
    // text.
    if (level > 0 && reason[0]) out.report(reason, level);
    return;
  }
  // A reference without a scheme is refused just for a slash or backslash, so "a.htm" passes and
  // "docs/a.htm" does not.
  if (has_folder(value)) out.report("Referenced local path not allowed", 5);
}

void open_revision(finding& out) {
  if (state.revisions > 0) out.report("Revision tag <R> used within another <R>", 5);
  // A nested tag is reported but still counted, so that its closing tag finds a match. For
  // <R><R></R></R> the count runs 1, 2, 1, 0 with one finding.
  ++state.revisions;
}

// An unmatched closing tag leaves the count at 0, so the next opening tag is not thrown off.
void close_revision(finding& out) {
  if (state.revisions <= 0) {
    out.report("No matching open <R> tag", 5);
    return;
  }
  --state.revisions;
}

}  // namespace

// Gives the calling thread's flags, so it has to be called on the thread that ran the validation.
uint32_t ixbrl_dtd::edgar_flags() { return state.flags; }

int ixbrl_dtd::edgar_element_callback(sgml_element* element, char* message, int* severity) {
  int ignored = 0;
  // Gives the finding a place to write, since report reads the severity to see whether one was
  // already made.
  if (!severity) severity = &ignored;
  *severity = 0;
  if (message) message[0] = 0;
  if (!element) {
    // A null element clears counts and flags. Without this call, tags left open in one document
    // would count in the next one on the same thread.
    state = edgar_state_s{};
    return 0;
  }
  finding out{message, severity};
  std::string value;
  // These two run for every element, before the tag checks, so a bad src or href takes precedence
  // over a tag finding.
  if (has_parameter(element, attribute_src, &value)) check_image(value, out);
  if (has_parameter(element, attribute_href, &value)) check_link(value, out);
  const uint32_t token = element->data.element;
  if (token == element_r) {
    open_revision(out);
    state.flags |= 1;
    return 0;
  }
  if (token == closing_r) {
    close_revision(out);
    state.flags |= 1;
    return 0;
  }
  // The low byte of the DTD type decides, and 7 is the iXBRL kind. An element without a DTD is
  // treated as not iXBRL.
  const bool inline_xbrl = element->sgml_dtd && (element->sgml_dtd->dtd_type & 0xFF) == 7;
  if (!inline_xbrl && has_live_parameter(element, property_redline))
    out.report("'-sec-ix-redline' can only be used with iXBRL", 4);
  if (!inline_xbrl && has_live_parameter(element, property_redact))
    out.report("'-sec-ix-redact' can only be used with iXBRL", 3);
  if (token == element_table) {
    // Counted even when reported, as with revision tags, so the inner closing tag still matches.
    if (state.tables > 0) out.report("Table in Table not allowed in EDGAR HTML", 5);
    ++state.tables;
  } else if (token == closing_table) {
    if (state.tables <= 0) {
      out.report("No matching open TABLE tag", 5);
    } else {
      --state.tables;
    }
  } else {
    // Looked up once and then shared by all threads. A name missing from the table gives 0, and
    // the token tests below keep that 0 from matching an element without a token.
    static const uint32_t ccc = element_token("CCC"), cik = element_token("CIK"), name = element_token("NAME");
    if (token && token == ccc) out.report("<CCC> tag can only be used within the <MODULE> tag", 5);
    if (token && token == cik) out.report("<CIK> tag can only be used within the <MODULE> tag", 5);
    if (token && token == name) out.report("<NAME> tag can only be used within the <MODULE> tag", 5);
  }
  return 0;
}

int ixbrl_dtd::edgar_text_callback(sgml_parse* parser, char* message, int* severity) {
  int ignored = 0;
  if (!severity) severity = &ignored;
  *severity = 0;
  if (message) message[0] = 0;
  if (!parser) {
    // A null parser clears the counts but keeps the flags, so edgar_flags can still be read
    // afterwards.
    state.tables = 0;
    state.revisions = 0;
    return 0;
  }
  if (!parser->item_buffer || parser->item_length != 4 || std::strncmp(parser->item_buffer, "&lt;", 4) != 0)
    return 0;
  // Look ahead without disturbing the bound element or the current item.
  sgml_parse_state_s saved{};
  // The item fields are kept by hand next to the saved position, because next_item overwrites them
  // and a failed look-ahead must leave no trace.
  parser->save_position(&saved);
  char* const item_buffer = parser->item_buffer;
  const int item_type = parser->item_type, item_length = parser->item_length;
  const uint32_t item_result = parser->item_result;
  const int start_x = parser->item_start_x, start_y = parser->item_start_y;
  const int end_x = parser->item_end_x, end_y = parser->item_end_y;
  const int previous_type = parser->previous_item_type;
  sgml_element* bound = parser->get_sgml_element_class();
  parser->set_sgml_element_class(nullptr);
  char word[16] = "", close[16] = "";
  bool escaped = false;
  // Two characters are enough for the longest match, "/r". In "&lt;R&gt;" the items after "&lt;"
  // are "R" and "&gt;", which counts as an opening tag.
  if (parser->next_item(word, sizeof word) >= 0 && parser->item_length <= 2) {
    std::string tag = lower(std::string(word, static_cast<size_t>(parser->item_length)));
    if ((tag == "r" || tag == "/r") && parser->next_item(close, sizeof close) >= 0 && parser->item_length == 4 &&
        std::strncmp(close, "&gt;", 4) == 0) {
      escaped = true;
      finding out{message, severity};
      if (tag == "r") {
        open_revision(out);
        state.flags |= 2;
      } else {
        close_revision(out);
        state.flags |= 1;
      }
    }
  }
  // Bound again before either return, so the caller gets its element back whether or not a tag was
  // found.
  parser->set_sgml_element_class(bound);
  // On 1 the parser stays behind the "&gt;", so the escaped tag is consumed. On 0 everything is
  // put back and "&lt;" remains the current item.
  if (escaped) return 1;
  parser->restore_position(&saved);
  parser->item_buffer = item_buffer;
  parser->item_type = item_type;
  parser->item_length = item_length;
  parser->item_result = item_result;
  parser->item_start_x = start_x;
  parser->item_start_y = start_y;
  parser->item_end_x = end_x;
  parser->item_end_y = end_y;
  parser->previous_item_type = previous_type;
  return 0;
}
