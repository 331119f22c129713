// HTML and Inline XBRL documents in a proof: the head dropped and the body
// made a division, file and page headers at the start and at every page
// break, revision marks and Inline XBRL facts made visible, links inside
// the proof, images embedded as data URIs; the archive-mimic form; and the
// page count made first.
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "FrameWork/Print/print/print.h"
#include "FrameWork/Print/proof/proof.h"
#include "FrameWork/Print/proof/proof_detail.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/progress_seam.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/strings/encoding.h"

namespace {

// Element, attribute and CSS property tokens (closing forms add 0x10000000).
constexpr uint32_t HT_A = 0x10000001u, HT_BODY = 0x10000011u, HT_DIV = 0x10000023u, HT_HR = 0x10000038u,
                   HT_HTML = 0x10000039u, HT_IMG = 0x1000003Cu, HT_SPAN = 0x10000066u, HT_TABLE = 0x1000006Du,
                   HT_TR = 0x10000077u, HT_PAGE = 0x10000131u, HT_R = 0x10000132u;
// Their top four bits are 4, so is_start and is_end are both false for comments and DOCTYPEs.
constexpr uint32_t HT_COMMENT = 0x40000001u, HT_DOCTYPE = 0x40000004u;
// Only the top four bits change: HT_DIV 0x10000023 becomes 0x20000023. A token that is already a
// closing form comes back unchanged.
constexpr uint32_t closing(uint32_t token) { return (token & 0x0FFFFFFFu) | 0x20000000u; }
constexpr uint32_t HA_HREF = 0x300000ACu, HA_ID = 0x300000B1u, HA_NAME = 0x300000D0u, HA_SRC = 0x30000145u;
constexpr uint32_t HP_BREAK_AFTER = 0x70000049u, HP_BREAK_BEFORE = 0x7000004Au, HP_COLOR = 0x70000051u,
                   HP_PAGE_BREAK_AFTER = 0x700000D3u, HP_PAGE_BREAK_BEFORE = 0x700000D4u,
                   HP_TEXT_DECORATION = 0x700000FEu, HP_SEC_IX_REDLINE = 0x700002D2u;

// One item may take up to 1 MiB. Buffers of this size are held in vectors, as they are too large
// for a stack frame.
constexpr int ITEM_SIZE = 1 << 20;
using proof_detail::BREAK_DIV;
// Loose text cannot stand between table rows, so the mark for a redlined TR is given a row of its
// own.
const char REDLINE_ROW[] = "\r<tr><td>&lt;R&gt;</td></tr>\r";
// The stack entry's caller value 0 marks a redlined element.
constexpr int REDLINED_VALUE = 0;

bool equal_no_case(const char* a, const char* b) {
  const size_t length = std::strlen(a);
  return length == std::strlen(b) && proof_detail::same_no_case(a, b, length);
}

bool is_start(uint32_t token) { return (token & 0xF0000000u) == 0x10000000u; }
bool is_end(uint32_t token) { return (token & 0xF0000000u) == 0x20000000u; }

// A form where 'R' stands for R or r and every other character for itself.
bool matches_form(const char* text, size_t remaining, const char* form) {
  // The length is checked first so that the comparison stays within the line. Apart from R the
  // match is exact, so "&LT;R&GT;" is not a marker.
  const size_t length = std::strlen(form);
  if (remaining < length) return false;
  for (size_t i = 0; i < length; ++i) {
    if (form[i] == 'R' ? (text[i] != 'R' && text[i] != 'r') : text[i] != form[i]) return false;
  }
  return true;
}

enum marker { M_NONE, M_START, M_END, M_EMPTY };

// The escaped revision marker that starts at the line position, and its length.
marker escaped_marker(const char* item, const char* line, size_t remaining, size_t* length) {
  struct form_s {
    const char* form;
    marker kind;
  };
  // The empty pair must come first in each list, because the start marker is its beginning. Tried
  // the other way round, "&lt;R&gt;&lt;/R&gt;" would be taken as a start followed by a separate
  // end.
  static const form_s bare[] = {{"&ltR&gt&lt/R&gt", M_EMPTY}, {"&ltR&gt", M_START}, {"&lt/R&gt", M_END}};
  static const form_s full[] = {{"&lt;R&gt;&lt;/R&gt;", M_EMPTY}, {"&lt;R&gt;", M_START}, {"&lt;/R&gt;", M_END}};
  const form_s* forms = nullptr;
  // Without a semicolon the parser may take the letter R into the entity, so the item can be
  // "&lt", "&ltR" or "&ltr". The item only chooses the list; the marker itself is matched against
  // the line.
  if (std::strcmp(item, "&lt") == 0 || std::strcmp(item, "&ltR") == 0 || std::strcmp(item, "&ltr") == 0)
    forms = bare;
  else if (std::strcmp(item, "&lt;") == 0)
    forms = full;
  if (!forms) return M_NONE;
  for (int i = 0; i < 3; ++i) {
    if (matches_form(line, remaining, forms[i].form)) {
      *length = std::strlen(forms[i].form);
      return forms[i].kind;
    }
  }
  return M_NONE;
}

// proof_html uses this to keep a waiting revision span closed over a hard space, so the style does
// not start on an empty gap.
bool is_nbsp(const char* item) {
  return std::strcmp(item, "&nbsp;") == 0 || std::strcmp(item, "&nbsp") == 0 || std::strcmp(item, "&#160;") == 0 ||
         equal_no_case(item, "&#xA0;");
}

// A page-break keyword of the element's property: "always" or "page".
bool breaks(sgml_element* element, uint32_t property) {
  char value[256] = {};
  if (element->get_parameter(property, value, sizeof value) < 0) return false;
  return equal_no_case(value, "always") || equal_no_case(value, "page");
}
bool has_property(sgml_element* element, uint32_t property) {
  char value[256] = {};
  return element->get_parameter(property, value, sizeof value) >= 0;
}
// When break-after is present it decides alone. "break-after: avoid" together with
// "page-break-after: always" therefore gives no break.
bool breaks_after(sgml_element* element) {
  return has_property(element, HP_BREAK_AFTER) ? breaks(element, HP_BREAK_AFTER) : breaks(element, HP_PAGE_BREAK_AFTER);
}
bool breaks_before(sgml_element* element) {
  return has_property(element, HP_BREAK_BEFORE) ? breaks(element, HP_BREAK_BEFORE)
                                                 : breaks(element, HP_PAGE_BREAK_BEFORE);
}
// A property may occur more than once in a tag, so it is pulled until none is left. A failing pull
// also ends the loop, which would otherwise not finish.
void drop(sgml_element* element, uint32_t property) {
  uint32_t word = 0;
  while (has_property(element, property) && element->pull_parameter(property, &word) >= 0) {
  }
}
// The text is built from the element's current data, so changes to its properties or token show up
// in it. A failure gives an empty text.
std::string tag_text(sgml_element* element) {
  std::vector<char> text(ITEM_SIZE);
  if (element->element_to_string(text.data(), ITEM_SIZE) < 0) return "";
  return text.data();
}

// The rendering mode of a DOCTYPE text: 1 none or other, 2 strict (and the
// bare html form), 3 transitional.
uint32_t rendering_mode(const char* doctype) {
  if (!doctype[0]) return 1;
  doc_type_s record{};
  if (dtd::doctype_parse(doctype, &record) < 0) return 1;
  if (record.level == 3) return 3;
  if (record.level == 4) return 2;
  // The bare "<!DOCTYPE html>" has neither a public nor a system identifier and counts as strict.
  if (!record.public_id[0] && !record.system_id[0] && equal_no_case(record.root_name, "html")) return 2;
  return 1;
}

// The image file a SRC names may be embedded: a regular file with an image
// extension whose resolved path lies in the document's folder or in one of
// the folders the "Proof Image Folders" setting lists (";" between them).
bool may_embed(const std::string& path, const std::string& document_folder, std::string* reason) {
  namespace fs = std::filesystem;
  std::string extension = fs::path(path).extension().string();
  for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  static const char* const images[] = {".gif", ".jpg", ".jpeg", ".png", ".bmp", ".svg", ".webp"};
  bool image = false;
  for (const char* known : images) image = image || extension == known;
  if (!image) {
    *reason = "not an image file";
    return false;
  }
  std::error_code error;
  // The canonical path has links and ".." resolved. For a document in /docs, "../x.png" becomes
  // /x.png and fails the folder test below. A file that does not exist fails here.
  const fs::path resolved = fs::canonical(path, error);
  if (error || !fs::is_regular_file(resolved, error)) {
    *reason = "not a readable regular file";
    return false;
  }
  std::vector<std::string> folders;
  if (!document_folder.empty()) folders.push_back(document_folder);
  char setting[4096] = {};
  if (ini::get_single_entry(nullptr, "Print Options", "Proof Image Folders", setting, sizeof setting) >= 0) {
    std::string list = setting;
    // Empty parts are skipped: "/a;;/b" adds /a and /b. Moving one past the end of the list stops
    // the loop.
    for (size_t from = 0; from <= list.size();) {
      size_t to = list.find(';', from);
      if (to == std::string::npos) to = list.size();
      if (to > from) folders.push_back(list.substr(from, to - from));
      from = to + 1;
    }
  }
  for (const std::string& folder : folders) {
    const fs::path base = fs::canonical(folder, error);
    // A listed folder that cannot be resolved is skipped, and the remaining ones are still tried.
    if (error) continue;
    // The closing slash makes the prefix end at a folder name. Without it, /docs would also admit
    // /docs2/a.png.
    const std::string prefix = base.string() + (base.string().back() == '/' ? "" : "/");
    if (resolved.string().compare(0, prefix.size(), prefix) == 0) return true;
  }
  *reason = "outside the document's folder";
  return false;
}

}  // namespace

// The count starts at one page and grows by one per break, using the same break tests as
// proof_html. If the document cannot be set up, the result is 0 and the count stays 1.
int proof::calculate_pages_html(mapped_data* document) {
  file_pages = 1;
  sgml_access access;
  if (access.setup(document, -1, -1, -1, -1) < 0) return 0;
  if (progress) progress_seam::set_submessage(progress, "Finding document start...");
  std::vector<char> item(ITEM_SIZE);
  sgml_parse& parser = access.parse;
  // Nobody changes the document meanwhile: a tag read on a long line does
  // not read the line again.
  parser.set_keep_loaded_line(1);
  bool body = false;
  while (parser.next_item(item.data(), ITEM_SIZE) == 0) {
    if (parser.item_type == SPI_TYPE_TAG && access.element.data.element == HT_BODY) {
      body = true;
      break;
    }
  }
  // Without a BODY tag the search has used up the document, so counting starts again from its
  // first line.
  if (!body) parser.set_parse_position(0, 0);
  if (progress) progress_seam::set_submessage(progress, "Calculating Pages...");
  // The first kind of break found decides for the whole document, and breaks of the other kind are
  // then ignored. A PAGE tag followed by two CSS breaks and another PAGE tag gives three pages.
  enum { UNDECIDED, CSS, PAGE } mode = UNDECIDED;
  // At least one line is assumed so that the progress calculation cannot divide by zero.
  const int lines = std::max(1, document->get_total_lines());
  while (parser.next_item(item.data(), ITEM_SIZE) == 0) {
    if (progress) {
      const int result =
          progress_seam::update(progress, static_cast<int>(static_cast<int64_t>(parser.item_start_y) * 100 / lines) / 2);
      if (result < 0) return result;
    }
    if (parser.item_type != SPI_TYPE_TAG) continue;
    const uint32_t token = access.element.data.element;
    if (token == HT_PAGE) {
      if (mode == UNDECIDED) mode = PAGE;
      if (mode == PAGE) ++file_pages;
    } else if (sgml_code::is_block_element(token) == 1 || token == HT_HR) {
      // An element that breaks both before and after itself counts as two pages.
      for (const bool found : {breaks_after(&access.element), breaks_before(&access.element)}) {
        if (!found) continue;
        if (mode == UNDECIDED) mode = CSS;
        if (mode == CSS) ++file_pages;
      }
    }
  }
  return 0;
}

// The document is read as a stream of items. After the head has been skipped and its DOCTYPE
// compared, each item is written with an optional prefix and suffix, which carry revision marks,
// fact marks and page headers. The revision, break and fact states live across items, so the order
// of the steps in the loop matters.
int proof::proof_html(mapped_data* document) {
  file_page = 1;
  if (log) {
    if (name) log->add_message(0, "Adding file \"%s\"...", name);
    else log->add_message(0, "Adding HTML file...");
    log->indent += 5;
  }
  // The destructor takes the log's indent back on each way out, including the early returns on
  // errors.
  struct indent_guard {
    class log* target;
    ~indent_guard() {
      if (target) target->indent -= 5;
    }
  } guard{log};
  const std::string anchor_name = proof_detail::file_name_part(full_name);
  sgml_access access;
  int result = access.setup(document, -1, -1, -1, -1);
  if (result < 0) return result;
  html_stack stack;
  stack.set_sgml_access(&access);
  stack.initialize_stack();
  sgml_parse& parser = access.parse;
  sgml_element& element = access.element;
  parser.set_keep_loaded_line(1);
  if (progress) progress_seam::set_submessage(progress, "Finding document start...");
  const std::string revision_span =
      std::string("<SPAN style=\"") +
      (print::po.revision_style[0] ? print::po.revision_style : "Text-Decoration: Underline; Color: #FF0000") + "\">";
  const std::string fact_span =
      std::string("<SPAN style=\"") +
      (print::po.ixbrl_tag_style[0] ? print::po.ixbrl_tag_style
                                    : "border-top: Red 1pt solid; border-bottom: Red 1pt solid") +
      "\">";

  // Finding the document start.
  std::vector<char> item(ITEM_SIZE);
  char doctype[256] = {};
  bool body = false, body_color = false;
  while (parser.next_item(item.data(), ITEM_SIZE) == 0) {
    if (parser.item_type != SPI_TYPE_TAG) continue;
    const uint32_t token = element.data.element;
    if (token == HT_DOCTYPE) {
      // The buffer starts as zeros and one byte is held back, so a DOCTYPE cut at 255 characters
      // still ends with a null. It therefore also fits doctype_text, which has the same size.
      std::strncpy(doctype, item.data(), sizeof doctype - 1);
      continue;
    }
    if (token == HT_COMMENT) continue;
    if (token == HT_BODY) {
      body = true;
      break;
    }
    // The first tag that does not belong in a head shows that the document has no BODY tag, so the
    // search stops.
    if (!sgml_code::is_head_element(token)) break;
  }
  if (body) {
    // The token is changed only while the tag is written, so the DIV carries BODY's attributes.
    // Normalizing comes afterwards and serves the colour test alone, leaving the written tag as
    // the document had it.
    element.data.element = HT_DIV;
    write_out(tag_text(&element));
    element.data.element = HT_BODY;
    element.normalize_to_css(0);
    body_color = has_property(&element, HP_COLOR);
  } else {
    // Tags read during the search may be content here, so the document is proofed from its first
    // line.
    parser.set_parse_position(0, 0);
  }

  // Rendering mode and DOCTYPE consistency.
  const uint32_t mode = rendering_mode(doctype);
  // Zero means that no HTML document has been seen yet, which works because rendering_mode returns
  // 1 to 3. The first document sets the standard for the later ones.
  if (doctype_kind == 0) {
    doctype_kind = mode;
    std::strcpy(doctype_text, doctype);
  } else if (std::strcmp(doctype, doctype_text) != 0) {
    // The flags lie above the mode bits, so the mask still gives the first document's mode. A
    // different text with the same mode gets the milder message.
    doctype_kind |= PRF_DOCTYPE_TEXT_DIFFERS;
    if (mode == (doctype_kind & PRF_DOCTYPE_MODE_MASK)) {
      if (log) log->add_message(2, "DTD does not match other documents in proof.");
    } else {
      if (log)
        log->add_message(3,
                         "The DTD rendering mode does not match other documents in proof.  Complete proof may display "
                         "differently than individual files.");
      doctype_kind |= PRF_DOCTYPE_MODE_DIFFERS;
    }
  }
  if ((doctype_kind & PRF_DOCTYPE_MODE_MASK) != 2 && body_color && log)
    log->add_message(3,
                     "The current DTD does not allow for some inherited text colors.  Body text color may not display "
                     "properly within tables in the proof.");

  if (progress) progress_seam::set_submessage(progress, "Proofing HTML...");
  // The header goes straight to the file, so it has to be written before any text gathered in out.
  write_file_header();

  const bool show_tags = (options & PRF_SHOW_REVISION_TAGS) != 0;
  const bool show_html = (options & PRF_SHOW_HTML_REVISIONS) != 0;
  const bool show_deletions = (options & PRF_SHOW_DELETIONS) != 0;
  const bool fact_markers = (options & PRF_ADD_IXBRL_MARKERS) != 0;
  const bool embed = (options & PRF_EMBED_IMAGES) != 0;
  // R_PENDING means that a revision has begun but no span is open; R_OPEN means that the span has
  // been written. In "<R>ab<B>cd</B></R>" the span closes before <B> and opens again at "cd", so
  // spans and elements stay properly nested.
  enum { R_NONE, R_PENDING, R_OPEN } revision = R_NONE;
  // The value -1 means outside a hidden fact, 0 means inside its own SPAN, and higher values count
  // the SPANs nested in it.
  int hidden_depth = -1;
  enum { UNDECIDED, CSS, PAGE } break_mode = UNDECIDED;
  // The element whose end will finish the page, and how many elements of the same kind are open
  // inside it.
  uint32_t break_after_element = 0;
  int break_after_depth = 0;
  bool rule_break = false;
  std::string out;
  const int lines = std::max(1, document->get_total_lines());
  const std::string document_folder = [&] {
    char path[file::PATH_BUFFER_SIZE] = {};
    const char* source = document->get_filename();
    return source && file::get_path(source, path, sizeof path) >= 0 ? std::string(path) : std::string();
  }();

  auto flush = [&](bool all) {
    // Text gathers to about 1 MiB before it is written, which saves small writes and keeps memory
    // use bounded. The final call writes whatever is left.
    if (out.size() >= (1u << 20) || (all && !out.empty())) {
      write_out(out);
      out.clear();
    }
  };
  auto marker_effect = [&](marker kind, std::string* prefix, std::string* suffix) {
    // Showing the tags takes precedence over showing the revisions as HTML. With neither option
    // the marker just disappears, since the caller skips the item.
    if (kind == M_START) {
      if (show_tags) *suffix = "&lt;R&gt;";
      else if (show_html) revision = R_PENDING;
    } else if (kind == M_END) {
      if (show_tags) {
        *suffix = "&lt;/R&gt;";
      } else if (show_html && revision == R_OPEN) {
        *suffix = "</SPAN>";
      }
      revision = R_NONE;
    } else if (kind == M_EMPTY) {
      if (show_tags) *suffix = "&lt;R&gt;&lt;/R&gt;";
      else if (show_html && show_deletions) *prefix = revision_span + "^</SPAN>";
    }
  };
  auto close_revision = [&](std::string* prefix) {
    if (revision == R_OPEN) {
      *prefix = "</SPAN>";
      // The revision goes on after the tag, so it returns to pending and the next text opens a new
      // span.
      revision = R_PENDING;
    }
  };
  // Redline and colour of a start tag; true when the tag text was changed.
  auto redline = [&](uint32_t token, std::string* prefix, std::string* suffix) {
    bool changed = false;
    if (has_property(&element, HP_SEC_IX_REDLINE)) {
      // The element was put on the stack before this call, so it is the top entry. The mark stored
      // there is read again when its end tag arrives.
      const int top = stack.get_stack_position() - 1;
      if (top >= 0) stack.set_caller_value(top, REDLINED_VALUE, 1);
      if (show_tags) {
        if (token == HT_TR) *prefix = REDLINE_ROW;
        else if (token == HT_TABLE) *prefix = "&lt;R&gt;";
        else *suffix = "&lt;R&gt;";
      } else if (show_html) {
        element.set_parameter(HP_COLOR, "#FF0000");
        element.set_parameter(HP_TEXT_DECORATION, "Underline");
        changed = true;
      }
    } else if (show_html && has_property(&element, HP_COLOR)) {
      // The search starts below the element itself (position - 2) and covers its ancestors only.
      // Inside a redlined one the inner colour is removed, because it would hide the inherited
      // revision colour.
      for (int i = stack.get_stack_position() - 2; i >= 0; --i) {
        if (stack.get_caller_value(i, REDLINED_VALUE) == 1) {
          drop(&element, HP_COLOR);
          changed = true;
          break;
        }
      }
    }
    return changed;
  };

  while (parser.next_item(item.data(), ITEM_SIZE) == 0) {
    if (progress) {
      result = progress_seam::update(
          progress, 50 + static_cast<int>(static_cast<int64_t>(parser.item_start_y) * 100 / lines) / 2);
      if (result < 0) return result;
    }
    std::string prefix, suffix, replacement, text(item.data());
    bool replaced = false, rewritten = false, skip = false;
    const int type = parser.item_type;
    if (type == SPI_TYPE_SPACE) {
      for (int y = parser.item_start_y; y < parser.item_end_y; ++y) text += "\r\n";
    } else if (type == SPI_TYPE_TEXT) {
      if (revision == R_PENDING) {
        prefix = revision_span;
        revision = R_OPEN;
      }
    } else if (type == SPI_TYPE_CHAR) {
      char* line = nullptr;
      parser.get_parse_line_buffer(&line);
      size_t length = 0;
      const size_t line_length = line ? std::strlen(line) : 0;
      const size_t at = static_cast<size_t>(std::max(0, parser.item_start_x));
      const marker kind = line && at <= line_length
                              ? escaped_marker(item.data(), line + at, line_length - at, &length)
                              : M_NONE;
      if (kind != M_NONE) {
        skip = true;
        marker_effect(kind, &prefix, &suffix);
        // The item covers only the marker's first entity. Reading resumes behind the whole marker:
        // nine characters from column 20 continue at column 29.
        parser.set_parse_position(static_cast<int>(at + length), parser.item_start_y);
      } else if (revision == R_PENDING && !is_nbsp(item.data())) {
        prefix = revision_span;
        revision = R_OPEN;
      }
    } else if (type == SPI_TYPE_TAG) {
      const uint32_t token = element.data.element;
      // Closing a redlined element.
      if (is_end(token) && show_tags && !stack.is_stack_empty() &&
          stack.get_caller_value(stack.get_stack_position() - 1, REDLINED_VALUE) == 1) {
        if (token == closing(HT_TR)) suffix = REDLINE_ROW;
        else if (token == closing(HT_TABLE)) suffix = "&lt;/R&gt;";
        else prefix = "&lt;/R&gt;";
      }
      // The redline check above needs the element that is being closed, so it has to run before
      // this call updates the stack.
      result = stack.add_element(token);
      if (result < 0 && (static_cast<uint32_t>(result) & 0xC0000000u) == 0xC0000000u) return result;
      // The rest of the document is not copied, because the proof supplies its own end. The DIV
      // that replaced BODY is closed after the loop.
      if (token == closing(HT_BODY) || token == closing(HT_HTML)) break;
      const bool block_start = sgml_code::is_block_element(token) == 1 || token == HT_HR;
      const bool block_end = sgml_code::is_block_element(token) == 2;
      if (token == HT_R) {
        skip = true;
        char* line = nullptr;
        parser.get_parse_line_buffer(&line);
        const size_t line_length = line ? std::strlen(line) : 0;
        const size_t at = static_cast<size_t>(std::max(0, parser.item_start_x));
        // The column fits the loaded line only if the tag starts and ends on one line. The pair is
        // seven characters long, so reading goes on at column + 7.
        if (line && at <= line_length && parser.item_start_y == parser.item_end_y &&
            matches_form(line + at, line_length - at, "<R></R>")) {
          marker_effect(M_EMPTY, &prefix, &suffix);
          parser.set_parse_position(static_cast<int>(at + 7), parser.item_start_y);
          // The /R just consumed closes what the R opened on the stack.
          stack.add_element(closing(HT_R));
        } else {
          marker_effect(M_START, &prefix, &suffix);
        }
      } else if (token == closing(HT_R)) {
        skip = true;
        marker_effect(M_END, &prefix, &suffix);
      } else if (token == HT_PAGE) {
        // This is the rule of calculate_pages_html: once a CSS break has come first, a PAGE tag no
        // longer counts as a page.
        if (break_mode == UNDECIDED) break_mode = PAGE;
        if (break_mode == PAGE) {
          suffix = BREAK_DIV;
          ++file_page;
          ++proof_page;
          write_page_header(&suffix);
        }
      } else if (block_end) {
        close_revision(&prefix);
        if (break_after_element && closing(break_after_element) == token) {
          // The depth starts at 0. With a second DIV inside a breaking DIV it goes to 1, back to 0
          // at the inner end and to -1 at the outer end. Only then is the page over, and the new
          // header follows the end tag.
          if (--break_after_depth == -1 && break_mode != PAGE) {
            break_mode = CSS;
            break_after_element = 0;
            ++file_page;
            ++proof_page;
            write_page_header(&suffix);
          }
        }
      } else if (block_start) {
        rewritten = redline(token, &prefix, &suffix) || rewritten;
        if (break_after_element && token == break_after_element) ++break_after_depth;
        close_revision(&prefix);
        if (breaks_after(&element)) {
          if (token == HT_HR) {
            // A rule has no end tag to wait for, so the page header is added at the end of this
            // pass, after the rule itself.
            rule_break = true;
          } else {
            break_after_element = token;
            break_after_depth = 0;
          }
          // The newer property is rewritten as page-break-after, so the tag asks for its break in
          // one form only.
          if (has_property(&element, HP_BREAK_AFTER)) {
            drop(&element, HP_BREAK_BEFORE);
            drop(&element, HP_PAGE_BREAK_BEFORE);
            drop(&element, HP_BREAK_AFTER);
            element.set_parameter(HP_PAGE_BREAK_AFTER, "always");
            rewritten = true;
          }
        }
        if (breaks_before(&element)) {
          // The break stands in a division of its own, so the page header can come between it and
          // the element. The element's own property is dropped below, or the browser would break a
          // second time after the header.
          out += "<DIV STYLE=\"page-break-before: always\"></DIV>";
          if (break_mode == UNDECIDED) break_mode = CSS;
          if (break_mode == CSS) {
            ++file_page;
            ++proof_page;
            write_page_header(&prefix);
          }
          drop(&element, HP_BREAK_BEFORE);
          drop(&element, HP_PAGE_BREAK_BEFORE);
          rewritten = true;
        }
      } else {
        if (is_start(token)) rewritten = redline(token, &prefix, &suffix) || rewritten;
        close_revision(&prefix);
        if (fact_markers) {
          const bool start = text.size() > 1 && text[0] == '<' && text[1] != '/';
          const bool end = text.size() > 1 && text[0] == '<' && text[1] == '/';
          if (token == HT_SPAN) {
            // The replacement serves as a search without case: the result differs from the text
            // only if the property is in it.
            if (hidden_depth == -1 && proof_detail::replace_no_case(text, "-sec-ix-hidden:", "") != text) {
              prefix = fact_span;
              hidden_depth = 0;
            } else if (hidden_depth != -1) {
              ++hidden_depth;
            }
          } else if (token == closing(HT_SPAN)) {
            // With one SPAN nested in a hidden fact, its end takes the depth from 1 to 0 and the
            // fact's own end takes it to -1. Only the latter closes the added span.
            if (hidden_depth != -1 && --hidden_depth == -1) suffix = "</SPAN>";
          }
          bool fact = false;
          for (const char* kind : {":nonNumeric", ":nonFraction", ":Fraction"})
            fact = fact || proof_detail::replace_no_case(text, kind, "") != text;
          if (fact && start) prefix = fact_span;
          if (fact && end) suffix = "</SPAN>";
        }
        // The tag is rebuilt before the link and image changes, because those edit its text.
        // Clearing the flag keeps the rebuild after this block from discarding them.
        if (rewritten) text = tag_text(&element);
        rewritten = false;
        if (embed && is_start(token)) {
          auto replace_value = [&](const std::string& value, const std::string& with) {
            // The quotes are part of the search, so a short value does not match inside a longer
            // one. Only values in double quotes are changed.
            text = proof_detail::replace_no_case(text, ("\"" + value + "\"").c_str(), "\"" + with + "\"");
          };
          char value[4096] = {};
          if (token == HT_A && element.get_parameter(HA_HREF, value, sizeof value) >= 0 && value[0] &&
              !file::is_path_web_root(value)) {
            const std::string href = value;
            std::string target;
            // In ex1.htm, "ex2.htm" becomes "#pqpex2.htm", "#top" becomes "#pqpex1.htmtop" and
            // "ex2.htm#top" becomes "#pqpex2.htmtop". These are the names given to the file
            // anchors and, just below, to NAME and ID.
            if (href.find('#') == std::string::npos) {
              target = "#pqp" + href;
            } else {
              target = "#pqp";
              if (href[0] == '#') target += anchor_name;
              for (const char c : href)
                if (c != '#') target += c;
            }
            replace_value(href, target);
          }
          // The file name goes into each anchor, so two documents that both define "top" do not
          // clash in the one proof file.
          for (const uint32_t attribute : {HA_NAME, HA_ID}) {
            value[0] = 0;
            if (element.get_parameter(attribute, value, sizeof value) >= 0 && value[0])
              replace_value(value, "pqp" + anchor_name + value);
          }
          if (token == HT_IMG) {
            value[0] = 0;
            element.get_parameter(HA_SRC, value, sizeof value);
            const std::string source = value;
            std::string path;
            if (!source.empty() && !file::is_uri_scheme(source.c_str())) {
              // The folder and the source are joined as they are, so the folder text has to bring
              // its own ending delimiter.
              path = source[0] == '/' ? source : document_folder + source;
            }
            std::string reason;
            const size_t quoted = text.find("\"" + source + "\"");
            // The quoted source must be found in the tag, because the image data is put in at that
            // position. The file test comes last and runs only for a local path.
            if (!path.empty() && quoted != std::string::npos && may_embed(path, document_folder, &reason)) {
              xStringPool encoded;
              if (encoding::base64_encode_stream(path.c_str(), &encoded) >= 0) {
                std::string extension = std::filesystem::path(path).extension().string();
                if (!extension.empty()) extension.erase(0, 1);
                // The extension becomes the media subtype, and for JPEG files that is "jpeg".
                if (equal_no_case(extension.c_str(), "jpg")) extension = "jpeg";
                const int size = encoded.get_pool_size();
                std::string data = size > 0 ? std::string(encoded.get_string_pointer(0), static_cast<size_t>(size))
                                            : std::string();
                std::string clean;
                // Line breaks and nulls are left out so that the data forms one unbroken attribute
                // value.
                for (const char c : data)
                  if (c != '\r' && c != '\n' && c != 0) clean += c;
                // The cut behind the source skips its length plus two, for the quotes that were
                // part of the match.
                replacement = text.substr(0, quoted) + "\"data:image/" + extension + ";base64," + clean + "\"" +
                              text.substr(quoted + source.size() + 2);
                replaced = true;
              }
            } else if (!source.empty() && log) {
              log->add_message(2, "Image \"%s\" not embedded: %s.", source.c_str(),
                               reason.empty() ? "not a local file" : reason.c_str());
            }
          }
        }
      }
      if (rewritten) text = tag_text(&element);
    }
    if (!prefix.empty()) out += prefix;
    // Skipping drops only the item itself. The prefix and suffix are still written, which is how a
    // removed marker leaves its visible sign.
    if (!skip) out += replaced ? replacement : text;
    if (!suffix.empty()) out += suffix;
    if (rule_break) {
      rule_break = false;
      ++file_page;
      ++proof_page;
      write_page_header(&out);
    }
    flush(false);
  }
  // Only a document with a BODY tag had a DIV opened for it.
  if (body) out += "</DIV>";
  flush(true);
  return 0;
}

int proof::write_sec_mimic_header(mapped_data* document) {
  // The head and the end of the imitated page are for single documents; in a project both
  // functions return 0 and write nothing.
  if (options & PRF_PROJECT) return 0;
  const char* text = proof_resources::find("PRINT_SEC_MIMIC_01");
  if (!text) return ERROR_RESOURCE;
  std::string out = proof_detail::replace_no_case(text, "{name}",
                                                  proof_detail::file_name_part(document ? document->get_filename() : nullptr));
  write_out(proof_detail::replace_exact(out, "{Document}", "My Document"));
  return 0;
}

int proof::write_sec_mimic_footer() {
  if (options & PRF_PROJECT) return 0;
  const char* text = proof_resources::find("PRINT_SEC_MIMIC_04");
  if (!text) return ERROR_RESOURCE;
  write_out(text);
  return 0;
}

// Unlike proof_html, this copies the whole document, head included, and adds no headers or marks.
// Revision tags are blanked out instead of removed, and a failed write ends the work with its
// result.
int proof::proof_html_mimic(mapped_data* document) {
  if (log) {
    if (name) log->add_message(0, "Adding file \"%s\"...", name);
    else log->add_message(0, "Adding HTML file...");
    log->indent += 5;
  }
  struct indent_guard {
    class log* target;
    ~indent_guard() {
      if (target) target->indent -= 5;
    }
  } guard{log};
  sgml_access access;
  int result = access.setup(document, -1, -1, -1, -1);
  if (result < 0) return result;
  sgml_parse& parser = access.parse;
  parser.set_keep_loaded_line(1);
  std::vector<char> item(ITEM_SIZE);
  std::string out;
  while (parser.next_item(item.data(), ITEM_SIZE) == 0) {
    std::string text(item.data());
    const int type = parser.item_type;
    if (type == SPI_TYPE_SPACE) {
      for (int y = parser.item_start_y; y < parser.item_end_y; ++y) text += "\r\n";
    } else if (type == SPI_TYPE_TAG &&
               (access.element.data.element == HT_R || access.element.data.element == closing(HT_R))) {
      // "<R>" becomes three spaces, so the text behind it stays in its column.
      text.assign(text.size(), ' ');
    } else if (type == SPI_TYPE_CHAR) {
      char* line = nullptr;
      parser.get_parse_line_buffer(&line);
      const size_t line_length = line ? std::strlen(line) : 0;
      const size_t at = static_cast<size_t>(std::max(0, parser.item_start_x));
      size_t length = 0;
      // An item of "&lt;" is passed over, so markers written with semicolons stay in the text.
      // Only the forms without them are blanked.
      if (line && at <= line_length && std::strcmp(item.data(), "&lt;") != 0 &&
          escaped_marker(item.data(), line + at, line_length - at, &length) != M_NONE) {
        // The marker is overwritten in the parser's own line and read again from the same column,
        // so it comes back as spaces. This depends on the parser keeping the line loaded, as set
        // above; a fresh read would bring the marker back.
        std::memset(line + at, ' ', length);
        parser.set_parse_position(static_cast<int>(at), parser.item_start_y);
        continue;
      }
    }
    out += text;
    if (out.size() >= (1u << 20)) {
      if ((result = write_out(out)) < 0) return result;
      out.clear();
    }
  }
  // The last piece is smaller than the flush size, so it has to be written here.
  if (!out.empty() && (result = write_out(out)) < 0) return result;
  return 0;
}
