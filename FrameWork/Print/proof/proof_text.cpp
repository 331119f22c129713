// Text documents in a proof: escaped preformatted text broken into pages
// at the EDGAR PAGE tags, EDGAR tables in smaller type, EDGAR tags hidden
// and revision markers shown on request; and the page count made first.
#include <cstring>
#include <string>

#include "FrameWork/Print/proof/proof.h"
#include "FrameWork/Print/proof/proof_detail.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/progress_seam.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

// Turns a text document into HTML one line at a time, in two passes that both gather the text
// between angle brackets to recognise tags. calculate_pages_text sets file_pages from the PAGE
// tags; proof_text writes the lines inside preformatted blocks and moves file_page and proof_page
// on at page breaks. Both read through read_text_line and hand a negative result straight back to
// their caller. Counting reports progress from 0 to 49 and writing from 50 to 99, so the bar
// climbs steadily when counting runs first.
constexpr size_t COLLECT_LIMIT = 128;
const char PRE_NORMAL[] = "<PRE STYLE=\"margin-bottom: 0; margin-top: 0\">";
const char PRE_TABLE[] = "<PRE STYLE=\"margin-bottom: 0; margin-top: 0; Font: 7pt Courier New, Courier, Monospace\">";
using proof_detail::BREAK_DIV;

bool equals_no_case(const std::string& text, const char* word) {
  return text.size() == std::strlen(word) && proof_detail::same_no_case(text.data(), word, text.size());
}

// Progress from `base` over half the range, for line i of `count`.
int report(progress* window, int base, int line, int count) {
  if (!window || count <= 0) return 0;
  return progress_seam::update(window, base + static_cast<int>(static_cast<int64_t>(line) * 100 / count) / 2);
}

// One line of the document as bytes.
int read_text_line(mapped_data* document, int line, std::string* text) {
  static thread_local std::string buffer;
  // read_line is not told the buffer's size, so the room must come from the longer of the
  // document's two line lengths: 100 gives 416 bytes. The buffer grows but does not shrink, and
  // the thread's next call overwrites it, hence the copy into text.
  const size_t size = static_cast<size_t>(std::max(document->max_line_length, document->longest_line)) * 4 + 16;
  if (buffer.size() < size) buffer.resize(size);
  int length = 0;
  const int result = document->read_line(line, buffer.data(), &length);
  if (result < 0) return result;
  text->assign(buffer.data(), static_cast<size_t>(std::max(0, length)));
  return 0;
}

}  // namespace

int proof::is_edgar_tag(const char* text) {
  if (!text) return 0;
  static const char* const names[] = {"MODULE", "/MODULE", "FN", "/FN", "SEGMENT", "/SEGMENT", "TABLE", "/TABLE", "R",
                                      "/R", "NAME", "CIK", "CCC", "CAPTION", "S", "C", "PAGE"};
  const std::string tag(text);
  for (const char* name : names)
    if (equals_no_case(tag, name)) return 1;
  // Footnotes: F and a digit, then the end or a second digit.
  if ((tag[0] == 'F' || tag[0] == 'f') && tag.size() >= 2 && tag[1] >= '0' && tag[1] <= '9')
    return tag.size() == 2 || (tag[2] >= '0' && tag[2] <= '9') ? 1 : 0;
  return 0;
}

int proof::calculate_pages_text(mapped_data* document) {
  // A document without a PAGE tag is one page, and two such tags make three.
  file_pages = 1;
  if (progress) progress_seam::set_submessage(progress, "Calculating Pages...");
  const int count = document->get_total_lines();
  bool collecting = false;
  std::string collected, line;
  for (int i = 0; i < count; ++i) {
    int result = report(progress, 0, i, count);
    if (result < 0) return result;
    if ((result = read_text_line(document, i, &line)) < 0) return result;
    for (const char c : line) {
      if (c == '<') {
        collecting = true;
        collected.clear();
        continue;
      }
      if (!collecting) continue;
      if (c == '>') {
        if (equals_no_case(collected, "page")) ++file_pages;
        collecting = false;
      } else if (collected.size() < COLLECT_LIMIT) {
        // Text beyond the limit is dropped; the tag then cannot match, since equals_no_case
        // compares lengths first.
        collected += c;
      }
    }
  }
  return 0;
}

int proof::proof_text(mapped_data* document) {
  file_page = 1;
  write_file_header();
  if (log && name) log->add_message(0, "Adding file \"%s\"...", name);
  write_out(std::string(PRE_NORMAL) + "\r\n");
  if (progress) progress_seam::set_submessage(progress, "Proofing Text...");
  const bool hide_tags = (options & PRF_HIDE_EDGAR_TAGS) != 0;
  const bool break_before = (options & PRF_PAGE_BREAK_BEFORE_TAG) != 0;
  const bool show_markers = (options & PRF_SHOW_REVISION_MARKERS) != 0;
  bool collecting = false, table = false, broke_before = false;
  int blank_lines = -1;
  std::string collected, line, out;
  // Where, in the output line, the blank that stood for the "<" of the tag
  // being collected lies (HideEDGARTags).
  size_t tag_start = std::string::npos;
  // The part of the collected text that this line holds.
  size_t line_collect_from = 0;

  auto page_break = [&]() {
    // The open block has to end before the divider and the page header, and a new one starts after
    // them, in table type if the break falls inside a table. Both page counters rise before the
    // header is written. The 2 covers this line and the next.
    out += "</PRE>\r\n";
    out += BREAK_DIV;
    ++file_page;
    ++proof_page;
    write_page_header(&out);
    out += table ? PRE_TABLE : PRE_NORMAL;
    blank_lines = 2;
  };

  const int count = document->get_total_lines();
  for (int i = 0; i < count; ++i) {
    int result = report(progress, 50, i, count);
    if (result < 0) return result;
    if ((result = read_text_line(document, i, &line)) < 0) return result;
    out.clear();
    tag_start = std::string::npos;
    line_collect_from = collected.size();
    const size_t length = line.size();
    for (size_t j = 0; j < length; ++j) {
      char c = line[j];
      bool added = false;
      if (collecting && collected.size() < COLLECT_LIMIT) {
        collected += c;
        added = true;
        // Hidden tag text turns into blanks here and so passes by the escaping branches below. The
        // closing bracket is kept because it ends the tag. An FN tag leaves three blanks: one for
        // its opening bracket and two for its letters.
        if (hide_tags && c != '>') c = ' ';
      }
      const char* rest = line.data() + j + 1;
      const size_t left = length - j - 1;
      if (c == '&') {
        out += "&amp;";
      } else if (c == '<') {
        if (left >= 3 && rest[0] == '/' && (rest[1] == 'R' || rest[1] == 'r') && rest[2] == '>' && show_markers)
          out += "</SPAN>";
        if (left >= 7 && proof_detail::same_no_case(rest, "/TABLE>", 7)) {
          // The table ends at the opening bracket of its closing tag, so the tag's own text is
          // already in normal type and nothing is left to do at the closing bracket.
          table = false;
          out += "</PRE>\r\n";
          out += PRE_NORMAL;
        }
        if (break_before && left >= 5 && proof_detail::same_no_case(rest, "PAGE>", 5)) {
          page_break();
          // Stops the closing bracket of the same tag from making a second page break.
          broke_before = true;
        }
        // The ">" must come within 127 characters.
        const void* close = std::memchr(rest, '>', std::min<size_t>(left, 127));
        const size_t distance = close ? static_cast<size_t>(static_cast<const char*>(close) - (line.data() + j)) : 0;
        if (!close || distance > 127) {
          out += "&lt;";
        } else {
          collecting = true;
          collected.clear();
          line_collect_from = 0;
          // Taken after a block change or page break above has been written, so that erasing from
          // here leaves those in place.
          tag_start = out.size();
          out += hide_tags ? " " : "&lt;";
        }
      } else if (c == '>') {
        // The collector took in the closing bracket as well; the comparisons need the bare name.
        if (added) collected.pop_back();
        if (hide_tags && collecting) {
          if (!is_edgar_tag(collected.c_str())) {
            // Not an EDGAR tag: the blanks that hid it on this line become
            // the tag's text again.
            if (tag_start != std::string::npos) {
              out.erase(tag_start);
              out += "&lt;";
            } else {
              out.erase(0, std::min(out.size(), collected.size() - std::min(collected.size(), line_collect_from)));
            }
            for (size_t k = std::min(line_collect_from, collected.size()); k < collected.size(); ++k) {
              if (collected[k] == '&') out += "&amp;";
              else if (collected[k] == '<') out += "&lt;";
              else out += collected[k];
            }
            out += "&gt;";
          }
        } else {
          out += "&gt;";
        }
        if (collecting) {
          if (equals_no_case(collected, "table")) {
            table = true;
            out += "</PRE>\r\n";
            out += PRE_TABLE;
          } else if (equals_no_case(collected, "/table")) {
          } else if (equals_no_case(collected, "page") && !broke_before) {
            page_break();
          } else if (equals_no_case(collected, "r") && show_markers) {
            // The underline opens after the R tag and closes before the closing tag, so the tags
            // themselves stay outside it.
            out += "<SPAN STYLE=\"Text-Decoration: Underline; Color: #FF0000\">";
          }
          if (equals_no_case(collected, "page")) broke_before = false;
          collecting = false;
          tag_start = std::string::npos;
        }
      } else {
        out += c;
      }
    }
    bool write = true;
    // On the line that holds the break the count goes from 2 to 1 and the line is written. On the
    // next it reaches 0, and that line is dropped if it is empty, so a page does not open with a
    // blank line.
    if (blank_lines > 0 && --blank_lines == 0) {
      blank_lines = -1;
      write = !out.empty();
    }
    if (write) {
      out += "\r\n";
      write_out(out);
    }
  }
  write_out("</PRE>\r\n");
  return 0;
}
