// The html_comments object: its set-up, the comment list, inserting and
// deleting comments and writing the list's changes back.
#include "FrameWork/Tools/comments/html_comments.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Tools/html/html_tools.h"

// The dialogs and messages (html_comments.rc).
int register_html_comments_resources(HINSTANCE module);

namespace {

// Only the address of this constant matters: instance() hands it out as the module handle, so the
// value stored here is never read.
const char html_comments_module_mark = 0;

// True only when both top bits are set. 0x82100000 masked with 0xC0000000 gives 0x80000000, so
// that code is negative yet not severe, and callers treat it as a softer refusal.
bool html_comments_severe(int rc) { return (static_cast<uint32_t>(rc) & 0xC0000000u) == 0xC0000000u; }

// Folds ASCII letters only and takes no notice of the locale. "<!-- field: comment;" therefore
// matches "<!-- Field: Comment;".
bool html_comments_begins(std::string_view text, std::string_view with) {
  if (text.size() < with.size()) return false;
  for (size_t i = 0; i < with.size(); ++i) {
    char a = text[i], b = with[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

bool html_comments_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// The result is a view into the caller's characters, so it must not outlive them.
std::string_view html_comments_trim(std::string_view text) {
  while (!text.empty() && html_comments_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && html_comments_blank(text.back())) text.remove_suffix(1);
  return text;
}

// The text of a plain comment: "<!--" and the spaces after it, and a final
// "-->", taken off.
std::string html_comments_plain_text(std::string_view tag) {
  // Example: "<!-- plain words -->" becomes "plain words". A tag without the closing mark keeps
  // its whole tail, and the copy made at the end frees the result from the parser's buffer.
  if (html_comments_begins(tag, "<!--")) tag.remove_prefix(4);
  while (!tag.empty() && html_comments_blank(tag.front())) tag.remove_prefix(1);
  if (tag.size() >= 3 && tag.substr(tag.size() - 3) == "-->") tag.remove_suffix(3);
  return std::string(html_comments_trim(tag));
}

const char* const html_comments_map_messages[] = {"Comment Fields...", "HTML Comments...", "All Comments...",
                                                  "Annotations..."};

}  // namespace

// ---- The library side ----

HINSTANCE html_comments::instance() {
  // The static initializer runs once per process, so the resources are registered on the first
  // call and every later call returns the same handle.
  static const HINSTANCE module = [] {
    HINSTANCE mark = reinterpret_cast<HINSTANCE>(const_cast<char*>(&html_comments_module_mark));
    register_html_comments_resources(mark);
    return mark;
  }();
  return module;
}

// Returned by reference so that callers can store a new choice; it outlives the short-lived
// html_comments objects.
int& html_comments::remembered_kind() {
  static int kind = HTML_COMMENTS_FIELDS;
  return kind;
}

int& html_comments::remembered_use_fields() {
  static int use = 1;
  return use;
}

html_comments::html_comments() = default;
html_comments::~html_comments() = default;

int html_comments::say(int string_id) { return silent ? mb::IDOK : mb::ok(instance(), string_id); }

// The exchange is stored before the other overload runs. That overload drops an exchange belonging
// to another document, and here the two agree, so it survives.
int html_comments::setup_sgml_stuff(edit_data_exchange* given) {
  if (given == nullptr || given->document == nullptr) {
    mb::internal("html_comments::setup_sgml_stuff", 1, -1);
    return ERROR_CONDITION;
  }
  exchange = given;
  return setup_sgml_stuff(given->document);
}

int html_comments::setup_sgml_stuff(mapped_data* given) {
  if (given == nullptr) {
    mb::internal("html_comments::setup_sgml_stuff", 2, -1);
    return ERROR_CONDITION;
  }
  document = given;
  // An object reused on a different document forgets the earlier view, so later writes cannot go
  // through an exchange that belongs to the old document.
  if (exchange != nullptr && exchange->document != given) exchange = nullptr;
  if (const int rc = dtd::set_edit_file_dtd(document, 0, 0); rc < 0) return rc;
  if (const int rc = parser.setup(document, -1, -1, -1, -1); rc < 0) return rc;
  parser.parse.set_comment_mode(2);
  // The field reader is tied to the parser member once. Later set-ups change the parser's document
  // in place, so the tie still holds.
  if (!field_reader.is_class_setup()) field_reader.set_sgml_access(&parser);
  dll_control_s* record = html_tools::app();
  parameters.set_parameter_string(record != nullptr ? record->c_function_params : nullptr);
  // Decides whether say() shows its message and whether build_map() opens a progress window.
  silent = parameters.is_silent() ? 1 : 0;
  return 0;
}

// ---- The members of the Review commands ----

int html_comments::comment_new(edit_data_exchange* edx) {
  if (const int rc = setup_sgml_stuff(edx); rc < 0) return rc;
  return insert(SGML_FIELD_NAME_COMMENT);
}

int html_comments::annotation_new(edit_data_exchange* edx) {
  if (const int rc = setup_sgml_stuff(edx); rc < 0) return rc;
  return insert(SGML_FIELD_NAME_ANNOTATION);
}

int html_comments::comment_edit(edit_data_exchange* edx) {
  if (const int rc = setup_sgml_stuff(edx); rc < 0) return rc;
  return properties(SGML_FIELD_NAME_COMMENT);
}

int html_comments::annotation_edit(edit_data_exchange* edx) {
  if (const int rc = setup_sgml_stuff(edx); rc < 0) return rc;
  return properties(SGML_FIELD_NAME_ANNOTATION);
}

namespace {
int html_comments_to_be_completed() {
  mb::ok("to be completed");
  return 0;
}
}  // namespace

int html_comments::comment_next(edit_data_exchange*) { return html_comments_to_be_completed(); }
int html_comments::comment_previous(edit_data_exchange*) { return html_comments_to_be_completed(); }
int html_comments::comment_delete_all(edit_data_exchange*) { return html_comments_to_be_completed(); }
int html_comments::annotation_next(edit_data_exchange*) { return html_comments_to_be_completed(); }
int html_comments::annotation_previous(edit_data_exchange*) { return html_comments_to_be_completed(); }
int html_comments::annotation_delete(edit_data_exchange*) { return html_comments_to_be_completed(); }
int html_comments::annotation_delete_all(edit_data_exchange*) { return html_comments_to_be_completed(); }

int html_comments::comment_delete(edit_data_exchange* edx) {
  // 1. Only the text view's windows; nothing with a selection.
  if (const int rc = setup_sgml_stuff(edx); rc < 0) return rc;
  // Only the low twelve bits decide: 0x28201090 passes as 0x090, while 0x400000 leaves 0 and is
  // turned away.
  if ((static_cast<uint32_t>(exchange->caller_word_1) & 0xFFFu) != 0x90u) return html_comments_to_be_completed();
  if (exchange->select_mode != 0) return 0;
  // 2. The comment at the caret.
  int column = exchange->caret_column;
  const int line = exchange->caret_line;
  // The column goes in by address and may be changed, so the tag lookup below must use the value
  // left here and not the exchange's caret column.
  exchange->get_native_position(&column, line);
  sgml_parse& parse = parser.parse;
  const int at = parse.get_tag_at_position(column, line);
  if (html_comments_severe(at)) return at;
  // The lookup leaves the tag it found in parser.element, so the kind is tested there. A caret on
  // an ordinary tag gets the same message as one on plain text.
  if (at < 0 || parser.element.data.element != TOKEN_MARKUP_COMMENT) {
    say(html_comments_messages::NOT_ON_COMMENT);
    return static_cast<int>(0x82100000u);
  }
  // 3. The comment removed, and its line when nothing else is left on it.
  const edit_area_s area{parse.item_start_x, parse.item_start_y, parse.item_end_x, parse.item_end_y};
  // Once the transaction is open, failures are collected in rc instead of being returned, so that
  // the close below is reached on every path.
  if (const int rc = exchange->transaction_open(1); rc < 0) return rc;
  md_segment_s segment{};
  segment.region = area;
  segment.text = const_cast<char*>("");
  int rc = exchange->write_segment(&segment);
  if (rc >= 0) {
    // The area was copied before the write, so its start line is still known here. Any result that
    // is not negative counts as success and leaves rc alone.
    const int blank = exchange->delete_if_blank_line(area.start_y);
    if (blank < 0) rc = blank;
  }
  if (rc >= 0) exchange->set_caret_position(-1, -1);
  exchange->transaction_close();
  if (rc < 0) return rc;
  // Comes after the close and only on success, so the window is brought up to date from the
  // finished change.
  exchange->update_window_as_required(1);
  return 0;
}

// ---- The list ----

int html_comments::set_cam_pointers() {
  // Pool strings can move when the vector grows, and short strings keep their characters inside
  // the string object, so the pointers go stale. Call this after every change to the pool. An
  // entry with no valid index points to a literal, which must not be written through.
  for (html_comment_entry_s& e : entries)
    e.text = e.text_index >= 0 && e.text_index < static_cast<int>(pool.size())
                 ? pool[static_cast<size_t>(e.text_index)].data()
                 : const_cast<char*>("");
  first = entries.empty() ? nullptr : entries.data();
  return 0;
}

// The new text is appended and the old one stays in the pool until the next build_map(). With
// three strings in the pool the entry's index becomes 3. The ALTERED flag is not set here; without
// it apply_map_changes() skips the entry.
int html_comments::set_entry_text(int index, const char* text) {
  if (index < 0 || index >= entry_count()) return ERROR_PARAMETER;
  pool.emplace_back(text != nullptr ? text : "");
  entries[static_cast<size_t>(index)].text_index = static_cast<int>(pool.size()) - 1;
  return set_cam_pointers();
}

int html_comments::build_map(int kind) {
  if (document == nullptr) {
    mb::internal("html_comments::build_map", 1, -1);
    return ERROR_CONDITION;
  }
  // The clamp also keeps the index into the four map messages within range.
  if (kind < HTML_COMMENTS_FIELDS || kind > HTML_COMMENTS_ANNOTATIONS) kind = HTML_COMMENTS_FIELDS;
  // 1. A fresh list from the document's start, with a progress window.
  entries.clear();
  pool.clear();
  first = nullptr;
  sgml_parse& parse = parser.parse;
  // An earlier scan or tag lookup has moved the parser, so the range is set again before each
  // scan.
  if (const int rc = parse.set_data_range(-1, -1, -1, -1); rc < 0) return rc;
  auto own_meter = std::make_unique<progress>();
  own_meter->set_flags(256);
  if (!silent) {
    own_meter->create("Mapping Comments", 500, nullptr, nullptr);
    own_meter->set_message("%s", html_comments_map_messages[kind]);
    // The parser now holds a bare pointer to the progress window, which has to be taken back
    // before that object goes away.
    parse.set_progress_mode(own_meter.get(), nullptr, nullptr);
  }
  // 2. Every comment tag.
  int comments = 0, rc = 0;
  const char* const field_open = kind == HTML_COMMENTS_ANNOTATIONS ? "<!-- Field: Annotation;" : "<!-- Field: Comment;";
  while (true) {
    rc = parse.next_element();
    // Running out of elements is the normal end of the scan and not a failure.
    if (rc == ERROR_EOD) {
      rc = 0;
      break;
    }
    if (html_comments_severe(rc)) break;
    // Codes that are negative but not severe are dropped, otherwise the last one would make the
    // whole call fail after the loop.
    rc = 0;
    if (parse.item_type != SPI_TYPE_TAG || parser.element.data.element != TOKEN_MARKUP_COMMENT) continue;
    // Counted before the filter by kind. A document holding only "<!-- only plain -->" gives 0
    // with an empty list for the field kind, and ERROR_EOD is kept for a document without
    // comments.
    ++comments;
    // The view borrows the parser's buffer, so the text is copied into a string before the next
    // element is read.
    const std::string_view tag(parse.item_buffer != nullptr ? parse.item_buffer : "",
                               parse.item_buffer != nullptr ? static_cast<size_t>(parse.item_length) : 0);
    html_comment_entry_s e{};
    e.start_x = parse.item_start_x;
    e.start_y = parse.item_start_y;
    e.end_x = parse.item_end_x;
    e.end_y = parse.item_end_y;
    std::string text;
    if (kind == HTML_COMMENTS_FIELDS || kind == HTML_COMMENTS_ANNOTATIONS) {
      if (!html_comments_begins(tag, field_open)) continue;
      if (field_reader.sgml_element_to_field(&parser.element) < 0) continue;
      std::vector<char> value(4096);
      field_reader.get_parameter(static_cast<int>(SGML_FIELD_PROP_NAME), e.name, sizeof e.name);
      field_reader.get_parameter(static_cast<int>(SGML_FIELD_PROP_DATE), e.date, sizeof e.date);
      field_reader.get_parameter(static_cast<int>(SGML_FIELD_PROP_DATA), value.data(), static_cast<int>(value.size()));
      text = value.data();
      e.flags = kind == HTML_COMMENTS_ANNOTATIONS ? HTML_COMMENT_ANNOTATION : HTML_COMMENT_FIELD;
    } else {
      // The plain kind leaves out every field-coded comment, also those that are neither comments
      // nor annotations.
      if (kind == HTML_COMMENTS_PLAIN && html_comments_begins(tag, "<!-- Field:")) continue;
      text = html_comments_plain_text(tag);
      // In the full list "Field: Page-Break; Page: 2" is marked as a control field. Comment and
      // annotation fields keep flags 0 and their raw text, so an altered one is written back as a
      // plain comment.
      if (html_comments_begins(text, "Field:") && !html_comments_begins(text, "Field: Comment;") &&
          !html_comments_begins(text, "Field: Annotation;"))
        e.flags = HTML_COMMENT_CONTROL;
    }
    try {
      pool.push_back(std::move(text));
      e.text_index = static_cast<int>(pool.size()) - 1;
      entries.push_back(e);
    } catch (...) {
      // The entries gathered so far are kept, and the progress window is still taken down below.
      rc = ERROR_MEMORY;
      break;
    }
  }
  parse.set_progress_mode(nullptr, nullptr, nullptr);
  own_meter->destroy();
  // 3.
  set_cam_pointers();
  // The text pointers are already set at this point, so a list cut short by an error can still be
  // read.
  if (rc < 0) return rc;
  return comments > 0 ? 0 : ERROR_EOD;
}

// ---- Writing ----

std::string html_comments::comment_text(uint32_t field_kind, bool as_field, const char* text, const char* date,
                                        const char* name) {
  if (!as_field) {
    // Two hyphens would end the comment early; they are kept apart.
    std::string plain = text != nullptr ? text : "";
    // The search resumes at the same hyphen, since the one moved along may begin another pair:
    // "---" becomes "- --" and then "- - -". A hyphen at the very end gets a space, so "x -- y-"
    // is stored as "x - - y- ".
    for (size_t at = plain.find("--"); at != std::string::npos; at = plain.find("--", at))
      plain.insert(at + 1, " ");
    if (!plain.empty() && plain.back() == '-') plain += ' ';
    return "<!-- " + plain + " -->";
  }
  sgml_field field;
  field.reset(field_kind);
  field.set_parameter(static_cast<int>(SGML_FIELD_PROP_DATA), text);
  if (date != nullptr && *date) field.set_parameter(static_cast<int>(SGML_FIELD_PROP_DATE), date);
  if (name != nullptr && *name) field.set_parameter(static_cast<int>(SGML_FIELD_PROP_NAME), name);
  // Room for 4096 characters that each grow to a three-character escape such as %3B, which is
  // 12288, plus 512 for the names and marks around them.
  std::vector<char> out(4096 * 3 + 512);
  // An empty string is the failure signal. A plain comment is never empty, because it has at least
  // its marks.
  if (field.field_to_string(out.data(), static_cast<int>(out.size())) < 0) return std::string();
  return out.data();
}

int html_comments::apply_map_changes() {
  bool opened = false;
  sgml_parse& parse = parser.parse;
  int rc = 0;
  // 1. From the last entry to the first.
  for (int i = entry_count() - 1; i >= 0; --i) {
    const html_comment_entry_s& e = entries[static_cast<size_t>(i)];
    if ((e.flags & (HTML_COMMENT_ALTERED | HTML_COMMENT_DELETED)) == 0) continue;
    // 2.
    if (!opened) {
      // Opened at the first changed entry, so a list without changes opens no transaction and
      // leaves the window alone.
      if (rc = exchange->transaction_open(1); rc < 0) return rc;
      opened = true;
    }
    // 3. The tag again.
    const int at = parse.get_tag_at_position(e.start_x, e.start_y);
    if (html_comments_severe(at)) {
      rc = at;
      break;
    }
    // The stored start must still lead to a comment. The region written below comes from this
    // fresh lookup and not from the entry's stored end.
    if (at < 0 || parser.element.data.element != TOKEN_MARKUP_COMMENT) {
      mb::internal("html_comments::apply_map_changes", 1, at);
      rc = ERROR_CONDITION;
      break;
    }
    md_segment_s segment{};
    segment.region = edit_area_s{parse.item_start_x, parse.item_start_y, parse.item_end_x, parse.item_end_y};
    std::string written;
    // Deleted is tested first, so an entry that was altered and then deleted is removed without
    // its new text being built.
    if (e.flags & HTML_COMMENT_DELETED) {
      // 4. Deleted, and its lines when nothing else is left on them.
      segment.text = const_cast<char*>("");
      if (rc = exchange->write_segment(&segment); rc < 0) break;
      if (rc = exchange->delete_if_blank_line(e.start_y); rc < 0) break;
      rc = 0;
      continue;
    }
    // 5. Altered.
    const bool field = (e.flags & (HTML_COMMENT_FIELD | HTML_COMMENT_ANNOTATION)) != 0;
    written = comment_text((e.flags & HTML_COMMENT_ANNOTATION) ? SGML_FIELD_NAME_ANNOTATION : SGML_FIELD_NAME_COMMENT,
                           field, e.text, e.date, e.name);
    if (written.empty()) {
      mb::internal("html_comments::apply_map_changes", 2, -1);
      rc = ERROR_CONDITION;
      break;
    }
    segment.text = written.data();
    segment.flags = MD_SEGMENT_CR;
    if (rc = exchange->write_segment(&segment); rc < 0) break;
    rc = 0;
  }
  if (rc < 0) {
    // A failed write does not leave the document inside the transaction.
    if (opened) exchange->transaction_close();
    return rc;
  }
  // 6.
  if (opened) {
    exchange->reset_select(1);
    exchange->transaction_close();
    exchange->update_window_as_required(1);
  }
  return 0;
}
