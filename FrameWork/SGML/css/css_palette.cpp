// The palette's life and its loader: binding an access bundle and a
// document, reading CSS text into rules (the selector and declaration
// scanners, comments, error reports), CSS documents, declaration copies in
// the heap, linked files, and the holder of the CSS dialogs.
#include "FrameWork/SGML/css/css_palette.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_strings.h"
#include "FrameWork/SGML/css/css_validate_detail.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/filetypes/file_types.h"

namespace {

// Turns CSS text into rule records, pooled text and a byte heap of parsed declarations.
// load_string is the main loop: it scans a selector, then its block, lets the access bundle's work
// element parse the block, and has store_rule file the result. While loading, rules refer to their
// declarations by offset, because the heap can move as it grows; load_palette_css runs
// normalize_pointers afterwards to turn the offsets into addresses. The scanners share line,
// column and current_comment as running state, and -1 in line or column means that positions are
// not counted.
constexpr int html5_kind = 48;
constexpr uint32_t access_made_by_palette = 0x10000;

// Declaration copies start on a multiple of 8, so that the record header
// read in place is aligned.
size_t aligned(size_t n) { return (n + 7) & ~static_cast<size_t>(7); }

}  // namespace

// ---- Life ----

css::css() {
  // Occupies the start of the pool, so that real strings get offsets above 0; get_text answers ""
  // for offset 0. A failure leaves the constructor as a thrown int, which
  // css_dialog::load_css_palette catches with its catch-all.
  int rc = text_pool.put_string("-", 1, static_cast<int*>(nullptr));
  if (rc < 0) throw rc;
  rules.reserve(16);
  selectors.reserve(16);
}

css::~css() {
  release_linked_resources();
  // A bundle handed in by the caller stays the caller's; only one made by set_sgml_access_class
  // carries the flag and is deleted.
  if ((flags & CSS_FLAG_OWN_ACCESS) && access) delete access;
  access = nullptr;
}

int css::set_sgml_access_class(sgml_access* bundle) {
  // The first binding stays for the palette's life: a later call succeeds without replacing the
  // bundle, even when it passes another one.
  if (access) return 0;
  if (bundle) {
    access = bundle;
    return 0;
  }
  auto own = std::make_unique<sgml_access>();
  own->owner_flags |= access_made_by_palette;
  int rc = own->set_dtd(html5_kind);
  // The new bundle is freed here and access stays null, so the next ensure_access tries again.
  if (rc < 0) return rc;
  access = own.release();
  flags |= CSS_FLAG_OWN_ACCESS;
  // Reporting may have been switched on before there was a bundle; the flag kept the wish, and it
  // is passed on now.
  if (flags & CSS_FLAG_REPORT_ERRORS) access->element.enable_error_reporting();
  return 0;
}

int css::ensure_access() { return access ? 0 : set_sgml_access_class(nullptr); }

int css::set_mapped_data(mapped_data* target) {
  document = target;
  return 0;
}

// Never returns null, so the result can be used as a string without a test.
const char* css::get_text(int offset) {
  if (offset <= 0) return "";
  const char* text = text_pool.get_string_pointer(offset);
  return text ? text : "";
}

// ---- Errors ----

int css::enable_error_reporting() {
  flags |= CSS_FLAG_REPORT_ERRORS;
  if (access) return access->element.enable_error_reporting();
  return 0;
}

int css::reset_errors() {
  if ((flags & CSS_FLAG_REPORT_ERRORS) && access && access->element.has_error_messages())
    access->element.reset_errors();
  return 0;
}

int css::add_error(int level, int message_id, ...) {
  // With reporting off this is a plain success and makes no bundle, so the scanners can call it
  // unconditionally.
  if (!(flags & CSS_FLAG_REPORT_ERRORS)) return 0;
  int rc = ensure_access();
  if (rc < 0) return rc;
  const char* format = sgml_strings::load(message_id);
  if (!format) return ERROR_EOD;
  char text[1024];
  va_list args;
  va_start(args, message_id);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  // Messages longer than 1023 characters are cut, not overrun.
  std::vsnprintf(text, sizeof text, format, args);
#pragma GCC diagnostic pop
  va_end(args);
  sgml_error_s entry{};
  entry.start_column = entry.end_column = column;
  entry.start_line = entry.end_line = line;
  // An uncounted scanner (-1) leaves the work element's own position.
  entry.parameter = -1;
  entry.severity = static_cast<int16_t>(level);
  return access->element.add_error(&entry, text);
}

// Error 1525 for one dropped character, at most so often per scan.
int css::report_overflow(int limit, int* reported) {
  // The counter belongs to the calling scan and starts at 0 there. Past the limit the result is 0,
  // so the scan carries on and drops characters silently.
  if (*reported >= CSS_OVERFLOW_REPORTS_MAX) return 0;
  ++*reported;
  return add_error(SGML_ERROR_ERROR, CSS_MSG_TOO_LARGE, limit);
}

// ---- The scanners ----

// Reads the comment at *position ("/*" already seen) and gathers its inner
// text; CSS_COMMENT_NOT_CLOSED when it runs to the end of the text.
int css::scan_comment(const char* text, int* position, std::string* gathered) {
  int p = *position + 2;
  if (column >= 0) column += 2;
  while (text[p] && !(text[p] == '*' && text[p + 1] == '/')) {
    if (text[p] == '\r' && line >= 0) {
      ++line;
      column = 0;
    } else if (column >= 0) {
      ++column;
    }
    // Text past the limit is dropped, but the scan goes on to the end of the comment. The limit
    // covers all comments gathered in one scan, since they share the string.
    if (static_cast<int>(gathered->size()) < CSS_COMMENT_TEXT_MAX) gathered->push_back(text[p]);
    ++p;
  }
  if (!text[p]) {
    *position = p;
    return CSS_COMMENT_NOT_CLOSED;
  }
  if (column >= 0) column += 2;
  *position = p + 2;
  return 0;
}

// The rule's comment: a new pool string, or appended after a space to the
// rule's comment (always the pool's last string while the rule is read).
int css::add_comment_text(const std::string& text) {
  if (text.empty()) return 0;
  if (current_comment < 0) {
    int offset = 0;
    int rc = text_pool.put_string(text.c_str(), static_cast<int>(text.size()), &offset);
    if (rc < 0) return rc;
    current_comment = offset;
    return 0;
  }
  int rc = text_pool.append_string(" ", 1);
  if (rc >= 0) rc = text_pool.append_string(text.c_str(), static_cast<int>(text.size()));
  return rc < 0 ? rc : 0;
}

int css::get_raw_selector(const char* text, char* output, int* position) {
  int p = *position;
  int n = 0;
  bool space_pending = false;
  int reported = 0;
  std::string comment;
  int result = 0;
  output[0] = 0;
  while (text[p] && text[p] != '{') {
    const char c = text[p];
    if (c == '/' && text[p + 1] == '*') {
      result = scan_comment(text, &p, &comment);
      if (result < 0) break;
      continue;
    }
    ++p;
    if (c == '\r' && line >= 0) {
      // The line end is counted and not copied; it still parts two names.
      ++line;
      column = 0;
      if (n > 0) space_pending = true;
      continue;
    } else if (column >= 0) {
      ++column;
    }
    // White space becomes one space, copied only when text follows it.
    if (css_detail::is_blank(c)) {
      if (n > 0) space_pending = true;
      continue;
    }
    // Two passes when a space is owed: the space first, then the character. "h1 \r p {" gives "h1
    // p": the blanks between merge into one space, and the one before the brace is never written
    // because no text follows it.
    for (int k = space_pending ? 2 : 1; k > 0; --k) {
      const char copied = k == 2 ? ' ' : c;
      if (n < CSS_SELECTOR_TEXT_MAX) {
        output[n++] = copied;
      } else {
        int rc = report_overflow(CSS_SELECTOR_TEXT_MAX, &reported);
        if (IsSevere(rc)) return rc;
      }
    }
    space_pending = false;
  }
  output[n] = 0;
  *position = p;
  int rc = add_comment_text(comment);
  if (rc < 0) return rc;
  return result;
}

// Starts just after the '{' and ends just after the closing '}', or at the end of the text if the
// block is not closed. Blocks that follow one another directly are joined: "a:1}{b:2}" gives
// "a:1;b:2".
int css::get_declaration(const char* text, char* output, int* position) {
  // The copy step writes the block's position into the work element, so the bundle must exist
  // before scanning.
  int rc = ensure_access();
  if (rc < 0) return rc;
  int p = *position;
  int n = 0;
  bool space_pending = false;
  int reported = 0;
  std::string comment;
  int result = 0;
  output[0] = 0;
  auto copy = [&](char c) -> int {
    if (n < CSS_DECLARATION_TEXT_MAX) {
      if (n == 0 && column >= 0) {
        // Declaration errors report where the block begins.
        access->element.style_column = access->element.start_column = column;
        access->element.style_line = access->element.start_line = line;
      }
      output[n++] = c;
      return 0;
    }
    return report_overflow(CSS_DECLARATION_TEXT_MAX, &reported);
  };
  while (text[p]) {
    const char c = text[p];
    if (c == '/' && text[p + 1] == '*') {
      result = scan_comment(text, &p, &comment);
      if (result < 0) break;
      continue;
    }
    if (c == '}') {
      ++p;
      int q = p;
      while (css_detail::is_blank(text[q])) ++q;
      // The look-ahead uses q, so when no second block follows, p stays right after the '}' and
      // the caller's skip_space still sees and counts the blanks.
      if (text[q] != '{') break;
      // A second block after the same selector joins this declaration.
      p = q + 1;
      space_pending = false;
      // The joined blocks need a separator, unless the first one already ends with a semicolon.
      if (n > 0 && output[n - 1] != ';') {
        rc = copy(';');
        if (IsSevere(rc)) return rc;
      }
      continue;
    }
    ++p;
    if (css_detail::is_blank(c)) {
      if (n == 0) {
        if (column >= 0) ++column;
      } else {
        space_pending = true;
      }
      continue;
    }
    if (space_pending) {
      rc = copy(' ');
      if (IsSevere(rc)) return rc;
      space_pending = false;
    }
    rc = copy(c);
    if (IsSevere(rc)) return rc;
  }
  output[n] = 0;
  *position = p;
  rc = add_comment_text(comment);
  if (rc < 0) return rc;
  return result;
}

// ---- Reading rules ----

int css::load_string(char* text, uint32_t* load_flags) {
  int rc = ensure_access();
  if (rc < 0) return rc;
  const uint32_t in = load_flags ? *load_flags : 0;
  uint32_t out = 0;
  // Results go through here so that the flags found so far reach the caller on failure too. They
  // are added to the caller's input flags, which stay set.
  auto finish = [&](int result) {
    if (load_flags) *load_flags |= out;
    return result;
  };
  current_media[0] = 0;
  if (!text) return finish(0);
  auto skip_space = [&](int* p) {
    while (css_detail::is_blank(text[*p])) {
      if (text[*p] == '\r' && line >= 0) {
        ++line;
        column = 0;
      } else if (column >= 0) {
        ++column;
      }
      ++*p;
    }
  };
  int p = 0;
  if (in & CSS_LOAD_STYLE_CONTENT) {
    skip_space(&p);
    if (std::strncmp(text + p, "<!--", 4) == 0) {
      out |= CSS_LOAD_IN_COMMENT;
      // Passes "<!" here and the dashes in the loop below, however many there are.
      p += 2;
      while (text[p] == '-') ++p;
    }
  }
  std::unique_ptr<char[]> selector(new char[CSS_SELECTOR_TEXT_MAX + 1]);
  std::unique_ptr<char[]> declaration(new char[CSS_DECLARATION_TEXT_MAX + 2]);
  for (;;) {
    current_comment = -1;
    skip_space(&p);
    if (!text[p]) return finish(0);
    if ((out & CSS_LOAD_IN_COMMENT) && text[p] == '-' && text[p + 1] == '-') {
      while (text[p] == '-') ++p;
      // "-->" or dashes at the very end close the sheet, and text after them is not read. Other
      // dashes are passed over and reading goes on behind them.
      if (text[p] == '>' || !text[p]) return finish(0);
    }
    // Comments before an at-rule belong to no rule: they are passed over
    // so that the at-rule is seen (a sheet's heading comment often stands
    // before its @import).
    int after = p;
    while (text[after] == '/' && text[after + 1] == '*') {
      const char* close = std::strstr(text + after + 2, "*/");
      // An unclosed comment is left in place, so get_raw_selector meets it and its error is
      // reported.
      if (!close) break;
      after = static_cast<int>(close - text) + 2;
      while (css_detail::is_blank(text[after])) ++after;
    }
    if (text[after] == '@') {
      // The jump is walked character by character to keep line and column right. Without an
      // at-rule p does not move, and the comments go to the rule that follows.
      for (; p < after; ++p) {
        if (text[p] == '\r' && line >= 0) {
          ++line;
          column = 0;
        } else if (column >= 0) {
          ++column;
        }
      }
      // Reading resumes wherever the processor leaves p, so it has to move past the '@' for this
      // loop to end.
      at_rule_processor(text, &p);
      continue;
    }
    rc = get_raw_selector(text, selector.get(), &p);
    if (rc < 0) {
      // An unclosed comment comes back as a negative but not severe code: it is reported, and the
      // load ends normally with the rules read so far. Severe codes are passed to the caller.
      if (IsSevere(rc)) return finish(rc);
      add_error(SGML_ERROR_ERROR, CSS_MSG_COMMENT_UNTERMINATED);
      return finish(0);
    }
    if (!text[p]) {
      // Comments alone at the end of a sheet are no broken rule.
      if (selector[0]) add_error(SGML_ERROR_ERROR, CSS_MSG_NO_DECLARATION);
      return finish(0);
    }
    ++p;
    if (column >= 0) ++column;
    rc = get_declaration(text, declaration.get(), &p);
    if (rc < 0) {
      if (IsSevere(rc)) return finish(rc);
      add_error(SGML_ERROR_ERROR, CSS_MSG_COMMENT_UNTERMINATED);
      return finish(0);
    }
    // The declaration into the work element, keeping the block's position.
    sgml_element& work = access->element;
    const int style_column = work.style_column, style_line = work.style_line;
    // One work element serves all rules, so the previous rule's content is cleared before the next
    // block is parsed.
    work.clear_element(0);
    work.start_column = work.start_line = work.end_column = work.end_line = -1;
    work.style_column = style_column;
    work.style_line = style_line;
    rc = work.css_string_to_declaration(declaration.get(), nullptr, nullptr, 0);
    if (rc < 0) return finish(rc);
    // Failed values only set a flag for the caller; the rule is stored all the same.
    if (work.data.flags & SGML_DATA_VALUE_FAILED) out |= CSS_LOAD_DECLARATION_ERRORS;
    rc = store_rule(selector.get());
    if (rc < 0) return finish(rc);
    // A block cut off by the end of the text is still stored as a rule before the load ends.
    if (!text[p]) return finish(0);
  }
}

// Steps 8 and 9 of reading a rule: its selector components and its record,
// with the work element's declaration copied into the heap.
int css::store_rule(const char* selector_text) {
  const int index = static_cast<int>(rules.size());
  css_rule_s rule{};
  rule.s_link = -1;
  rule.c_offset = -1;
  // The record goes in before parsing because parse_selector is given the rule's index. Each
  // failure below removes it again, so rules holds no half-filled record.
  rules.push_back(rule);
  int rc = parse_selector(selector_text, index);
  if (rc < 0) {
    rules.pop_back();
    return rc;
  }
  css_rule_s& r = rules.back();
  r.lx = current_source;
  std::memcpy(r.media, current_media, sizeof r.media);
  r.seq = index;
  int offset = 0;
  rc = text_pool.put_string(selector_text, -1, &offset);
  if (rc < 0) {
    rules.pop_back();
    return rc;
  }
  r.s_offset = offset;
  // Left null because the resize below, or one for a later rule, may move the heap. Until
  // normalize_pointers has run, only dd_offset is valid.
  r.dd = nullptr;
  sgml_element& work = access->element;
  // With 13 bytes in the heap the copy starts at (13 + 7) & ~7 = 16; with 16 it starts at 16,
  // without a gap.
  const size_t at = aligned(declarations.size());
  const size_t size = static_cast<size_t>(sgml_data::get_required_size(&work.data));
  try {
    declarations.resize(at + size + 2);
  } catch (const std::bad_alloc&) {
    rules.pop_back();
    return ERROR_MEMORY;
  }
  r.dd_offset = static_cast<int32_t>(at);
  rc = work.sgml_data_copy(&work.data, reinterpret_cast<sgml_data_s*>(declarations.data() + at), 0);
  if (rc < 0) {
    rules.pop_back();
    return rc;
  }
  r.c_offset = current_comment;
  if (current_source >= 0 && current_source < get_source_count()) r.flags = sources[static_cast<size_t>(current_source)]->flags;
  return 0;
}

// Must run again after anything that grows the heap, since the addresses from the last run may
// then be stale. An offset outside the heap gives null.
int css::normalize_pointers() {
  for (css_rule_s& rule : rules)
    rule.dd = rule.dd_offset >= 0 && static_cast<size_t>(rule.dd_offset) < declarations.size()
                  ? reinterpret_cast<sgml_data_s*>(declarations.data() + rule.dd_offset)
                  : nullptr;
  return 0;
}

// ---- Sources and documents ----

int css::reset_palette() {
  // The source records themselves and the pool's text stay; linked sources merely lose their
  // documents.
  release_linked_resources();
  rules.clear();
  selectors.clear();
  declarations.clear();
  return 0;
}

int css::add_source(std::unique_ptr<css_source_s> source) {
  try {
    // The palette takes ownership. If the vector cannot grow, the parameter still holds the record
    // and frees it on return.
    sources.push_back(std::move(source));
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  return 0;
}

int css::load_palette(mapped_data* source, int options) {
  if (!source) return ERROR_PARAMETER;
  if (file_types::is_type_html(source->file_type)) return load_palette_html(source, options);
  if ((source->file_type & 0xFFFF) == 6405) return load_palette_css(source, options);
  // Other file types load nothing and still succeed, so 0 does not prove that rules were read.
  return 0;
}

// The whole text of a document, loaded as a sheet; the document's own
// name starts the chain of sheets being loaded.
int css::load_document_text(mapped_data* source_document, uint32_t* load_flags) {
  // The text lives only as long as this local pool, so what a rule keeps must be copied into
  // text_pool during the load.
  xStringPool whole("CSS");
  int rc = whole.append_from_file(source_document);
  if (rc < 0) return rc;
  if (!whole.is_data_available()) return 0;
  char* text = whole.get_string_pointer(0);
  if (!text) return 0;
  const char* name = source_document->get_filename();
  const bool named = name && *name;
  if (named) import_chain.emplace_back(name);
  rc = load_string(text, load_flags);
  // The same test guards push and pop, so the chain stays balanced for a document without a name.
  if (named) import_chain.pop_back();
  return rc;
}

int css::load_palette_css(mapped_data* source, int) {
  if (!source) return ERROR_PARAMETER;
  auto entry = std::make_unique<css_source_s>();
  std::memset(entry.get(), 0, sizeof(css_source_s));
  entry->document = source;
  entry->end_line = source->line_count;
  entry->flags = CSS_SOURCE_DOCUMENT;
  // Must come before the clear: the source records hold plain pointers, and dropping them first
  // would lose the linked documents undeleted.
  release_linked_resources();
  sources.clear();
  int rc = add_source(std::move(entry));
  if (rc < 0) return rc;
  rc = load_document_text(source, nullptr);
  // Done even after a failed load, because the rules stored before the failure remain in the
  // palette.
  normalize_pointers();
  normalize_selector_pointers();
  return rc;
}

int css::save_linked_files(int discard) {
  for (auto& source : sources) {
    // The document bound by load_palette_css has an empty file_name in its record, so it is not
    // saved here.
    if (!source->file_name[0] || !source->document) continue;
    if (source->flags & CSS_SOURCE_DO_NOT_SAVE) continue;
    if (source->document->change_counter == 0) continue;
    // A nonzero discard skips each save and the call returns 0.
    if (discard) continue;
    int rc = source->document->save(nullptr, 0, nullptr);
    // The first failure ends the loop, leaving later sources unsaved.
    if (rc < 0) return rc;
  }
  return 0;
}

int css::release_linked_resources() {
  for (auto& source : sources) {
    // The whole kind field is compared, not one bit: CSS_SOURCE_DOCUMENT (0x30000) contains the
    // bit of CSS_SOURCE_LINKED (0x10000), and a bit test would delete the caller's own document.
    if ((source->flags & CSS_SOURCE_KIND_MASK) != CSS_SOURCE_LINKED || !source->document) continue;
    delete source->document;
    // Cleared so that a second call, such as the destructor's after reset_palette, does not delete
    // it twice.
    source->document = nullptr;
  }
  return 0;
}

int css::keywords_to_media(const char*, char* codes) {
  if (codes) codes[0] = 0;
  return 0;
}

int css::scrub_properties(int) { return 0; }
int css::scrub_properties(sgml_data_s*, int) { return 0; }

// ---- The dialogs' holder ----

css_dialog::~css_dialog() { delete palette; }

// Call this before load_css_palette, which reads the document only when it creates the palette.
int css_dialog::set_dialog_parameters(HINSTANCE module, HWND owner, mapped_data* target) {
  instance = module;
  window = owner;
  document = target;
  return 0;
}

int css_dialog::set_element(uint32_t token) {
  element = token;
  return 0;
}

int css_dialog::load_css_palette() {
  // One palette is kept for the holder's life; later calls return 0 without reading the document
  // again.
  if (palette) return 0;
  try {
    palette = new css();
  } catch (...) {
    return ERROR_MEMORY;
  }
  palette->set_mapped_data(document);
  // Without a document the palette is created empty, and that counts as success.
  int rc = document ? palette->load_palette(document, 0) : 0;
  return rc < 0 ? rc : 0;
}
