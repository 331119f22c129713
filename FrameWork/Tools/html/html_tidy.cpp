// The whole-document rewrites of the text view: "Tidy HTML Code" and "Make
// Code XHTML". Each asks for its option word in the SGML library's dialog,
// rewrites the document into a pool, puts the pool's text in place of the
// document as one edit and can show its log in the information pane.
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

#include "FrameWork/InfoView/pane/info_view.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/structure/sgml_tools.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Tools/html/html_tools.h"

namespace {

std::mutex html_tidy_lock;
uint32_t html_tidy_word = HTML_TOOLS_TIDY_FIRST_USE;
uint32_t html_tidy_xhtml_word = HTML_TOOLS_XHTML_FIRST_USE;

constexpr uint32_t HTML_TIDY_LOG = 0x20000;
constexpr uint32_t HTML_TIDY_IXBRL_HEADER = 0x10000;
constexpr uint64_t HTML_TIDY_DOCUMENT_FLAG = 1ull << 38;
constexpr int HTML_TIDY_DESELECT = 3121;

bool html_tidy_cancel(int rc) { return (static_cast<uint32_t>(rc) & 0xFF000000u) == 0x82000000u; }

std::string html_tidy_now() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  char text[64];
  std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &parts);
  return text;
}

}  // namespace

uint32_t html_tools::tidy_options() {
  std::lock_guard<std::mutex> hold(html_tidy_lock);
  return html_tidy_word;
}

uint32_t html_tools::xhtml_options() {
  std::lock_guard<std::mutex> hold(html_tidy_lock);
  return html_tidy_xhtml_word;
}

void html_tools::set_rewrite_options(uint32_t tidy, uint32_t xhtml) {
  std::lock_guard<std::mutex> hold(html_tidy_lock);
  html_tidy_word = tidy;
  html_tidy_xhtml_word = xhtml;
}

int html_tools::tidy_code(edit_data_exchange* edx) { return rewrite_document(edx, false); }

int html_tools::html_to_xhtml(edit_data_exchange* edx) { return rewrite_document(edx, true); }

int html_tools::rewrite_document(edit_data_exchange* edx, bool xhtml) {
  // 1. The whole document, never a selection.
  if (const int rc = setup_sgml_stuff(edx); rc < 0) return rc;
  if (exchange->select_mode != 0) {
    say(HTML_TIDY_DESELECT);
    return ERROR_CANCEL;
  }
  // 2. The option word (the remembered one without a dialog).
  uint32_t word = xhtml ? xhtml_options() : tidy_options();
  if (!parameters.is_no_query()) {
    const int asked = xhtml ? sgml_tools::make_xhtml_query_options(&word) : sgml_tools::code_tidy_html_query_options(&word);
    if (asked < 0) return asked;
  }
  // 3. The log and the progress window.
  class log messages;
  char title[4400];
  std::snprintf(title, sizeof title, "HTML Code Tidy Run on '%s' at %s", document->get_filename(),
                html_tidy_now().c_str());
  messages.add_message(0, "%s", title);
  progress meter;
  meter.set_flags(256);
  if (!silent) {
    meter.create(xhtml ? "HTML to XHTML" : "HTML Tidy Code", 500, nullptr, nullptr);
    meter.set_message("Processing");
  }
  // 4. The rewrite.
  sgml_tools rewriter;
  rewriter.set_log(&messages);
  rewriter.progress_window = &meter;
  xStringPool pool;
  const int rewritten = xhtml ? rewriter.make_xhtml(document, &pool, nullptr, word)
                              : rewriter.code_tidy_html(document, &pool, word);
  if (rewritten < 0 || html_tidy_cancel(rewritten)) {
    meter.destroy();
    return rewritten;
  }
  // 5. The pool's first string replaces the whole document.
  const char* text = pool.get_pool_size() > 0 ? pool.get_string_pointer(0) : nullptr;
  if (text != nullptr && *text != 0) {
    const int last = document->get_total_lines() - 1;
    std::string last_line;
    if (last >= 0) {
      int length = 0;
      std::vector<char> buffer(MD_MAX_LINE_LENGTH + 1);
      if (document->read_line(last, buffer.data(), &length) >= 0) last_line.assign(buffer.data(), static_cast<size_t>(length));
    }
    md_segment_s segment{};
    segment.region = edit_area_s{0, 0, static_cast<int32_t>(last_line.size()), last < 0 ? 0 : last};
    segment.text = const_cast<char*>(text);
    if (const int rc = exchange->transaction_open(1); rc < 0) {
      meter.destroy();
      return rc;
    }
    const int written = exchange->write_segment(&segment);
    exchange->transaction_close();
    if (written < 0) {
      meter.destroy();
      return written;
    }
    if (!xhtml) document->clear_overflow_flags();
  }
  meter.destroy();
  // The XHTML conversion switches the document's DTD, with text or without.
  if (xhtml) {
    auto* own = static_cast<dtd*>(document->document_dtd);
    if (own != nullptr) own->change_html_dtd(document, (word & HTML_TIDY_IXBRL_HEADER) ? 7 : 6);
  }
  // 6. The log as a tab of the document's window.
  if (word & HTML_TIDY_LOG) {
    messages.add_error_summary(1);
    info_view::tab_create_from_log_class(&messages, document->get_filename(), exchange->window,
                                         xhtml ? "HTML to XHTML" : "HTML Code Tidy", nullptr);
  }
  // 7. The word is remembered; a tidy clears the document's flag.
  {
    std::lock_guard<std::mutex> hold(html_tidy_lock);
    (xhtml ? html_tidy_xhtml_word : html_tidy_word) = word;
  }
  if (!xhtml) document->state &= ~HTML_TIDY_DOCUMENT_FLAG;
  return 0;
}
