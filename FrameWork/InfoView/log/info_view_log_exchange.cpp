// The log model and the support library's message log: messages of a log
// imported into the model, the model's messages exported back into a log
// (which writes the CSV, text and XML forms), and the HTML results table
// written by the model itself.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/ui/progress.h"

namespace {

// One more than the longest plain line, so a full line still has room for the terminating zero.
constexpr int LINE_SIZE = info_view_log::MAX_PLAIN_LINE + 1;

// The text of message line n, without its attributes, in a buffer the
// thread keeps (valid until the next call).
const char* message_line(mapped_data* text, int line) {
  // Kept for the thread's lifetime, so lines are read without a new allocation. A caller that
  // needs a line beyond the next call must copy it, as export_html does.
  thread_local std::vector<char> buffer(LINE_SIZE, 0);
  int length = LINE_SIZE - 1;
  // A failed read gives an empty string rather than an error, so an export carries on with a blank
  // message.
  if (text->read_line(line, buffer.data(), &length) < 0 || length < 0) length = 0;
  buffer[static_cast<size_t>(std::min(length, LINE_SIZE - 1))] = 0;
  return buffer.data();
}

// The kind names of the HTML results table; null: none.
const char* kind_name(uint32_t type) {
  static const char* const names[] = {"--", "INFO", "ADVISORY", "WARNING", "ERROR", "ERROR", "STRING"};
  // Bits outside the kind mask are ignored. Kinds 4 and 5 both read ERROR, and kind 7 has no name,
  // so its table cell comes out blank.
  const uint32_t kind = type & IV_TYPE_MASK;
  return kind < 7 ? names[kind] : nullptr;
}

}  // namespace

// ---- From a log ----

int info_view_log::import_log(class log* source, const iv_index_entry_s* entry_template, int as_html, progress* report) {
  // A log without an entry store gets the same soft error as no log at all; the model is left as
  // it was.
  if (!source || !source->has_entry_store()) return ERROR_SOFT;
  iv_index_entry_s working = entry_template ? *entry_template : iv_index_entry_s{};
  // The log's own window and file type win over the template's.
  if (source->window) working.owner_window = source->window;
  if (source->file_type) working.file_type = static_cast<int32_t>(source->file_type);
  const char* default_target = working.target;
  // Either the log's flag or the caller can ask for HTML; as_html of 0 cannot turn off a log that
  // is marked HTML.
  const bool html = (source->log_flags & LOG_FLAG_HTML) || as_html;
  const int count = source->get_message_count(0);
  // Room for a large import is made in one step. Up to 1000 messages the index is left to grow as
  // they are added.
  if (count > 1000 && index && index->index_test_and_realloc(count) < 0) return ERROR_MEMORY;
  const char* base = source->base_path ? source->base_path : "";
  std::vector<char> resolved(log::PATH_SIZE, 0);
  for (int i = 0; i < count; ++i) {
    if (report) report->update(i, count);  // its answer does not stop the import
    log_entry_s entry{};
    if (source->get_message_entry(i, &entry) < 0) return ERROR_CONDITION;
    // The target: the entry's own, resolved against the log's base path
    // when it is not rooted; else the default.
    std::string target;
    // When the paths cannot be joined, the entry keeps its target as written.
    if (const char* own = source->get_target(&entry)) {
      target = own;
      if (base[0] && !file::is_path_root(own) && file::add_paths(base, own, resolved.data(), log::PATH_SIZE) >= 0)
        target = resolved.data();
    } else if (default_target) {
      target = default_target;
    }
    // Points into a string that lives for this round only, so the message has to be added before
    // the round ends. Null is passed only when neither the entry nor the template gave a target.
    working.target = target.empty() && !default_target ? nullptr : target.c_str();
    // Looked up once: the first type found stays in the working entry and goes to later messages
    // too, whatever their extensions.
    if (!working.file_type && !target.empty()) working.file_type = file_types::get_file_type_by_extension(target.c_str());
    working.type = entry.type;
    working.start_column = entry.sx;
    working.start_line = entry.sy;
    working.end_column = entry.ex;
    working.end_line = entry.ey;
    if (entry_template) {
      if (working.start_line != -1) working.start_line += entry_template->start_line;
      if (working.end_line != -1) working.end_line += entry_template->start_line;
    }
    // Field and value are held in the log as references to shared strings. They are copied out
    // here, and a reference of zero becomes a null pointer rather than an empty string.
    char field[log::NAME_SIZE] = "", value[log::PATH_SIZE] = "";
    source->get_shared_string(entry.field, field, sizeof field);
    source->get_shared_string(entry.value, value, sizeof value);
    working.field = entry.field ? field : nullptr;
    working.value = entry.value ? value : nullptr;
    const char* message = source->get_message_pointer(i);
    // Unlike a refused message, a missing text ends the import; messages added before it stay in
    // the model.
    if (!message) return ERROR_CONDITION;
    // A message the model refuses does not stop the rest.
    if (html) add_html_string(&working, message);
    else add_string(&working, message);
  }
  return 0;
}

// ---- Into a log ----

int info_view_log::export_log(class log* destination) {
  if (!index || !text) {
    mb::internal("info_view_log::export_log", 1, -1);
    return ERROR_CONDITION;
  }
  if (!destination) return ERROR_PARAMETER;
  // The model's base path replaces the log's, but a name the log already has is kept.
  if (base_path[0]) std::snprintf(destination->base_path, log::PATH_SIZE, "%s", base_path);
  if (!destination->name[0]) std::snprintf(destination->name, sizeof destination->name, "%s", name);
  // The base path goes along a second time because export_messages writes targets relative to it.
  return export_messages(text, index, base_path, destination, false);
}

int info_view_log::export_messages(mapped_data* text, xStringPool* index, const char* base_path,
                                   class log* destination, bool view_form) {
  std::vector<char> relative(log::PATH_SIZE, 0);
  // The index and the text are parallel, one entry to a line; the shorter of the two sets the
  // count, so neither is read past its end.
  const int count = std::min(index->index_get_last_position(), text->get_total_lines());
  // Without the room the log still takes the messages one by one.
  destination->reserve_entries(count);
  for (int i = 0; i < count; ++i) {
    iv_index_entry_s message{};
    if (int rc = get_index_entry(index, i, &message); rc < 0) return rc;
    log_entry_s entry{};
    entry.sx = message.start_column;
    entry.sy = message.start_line;
    entry.ex = message.end_column;
    entry.ey = message.end_line;
    // Only the kind goes into the log; other bits of the type value are dropped.
    entry.type = message.type & IV_TYPE_MASK;
    if (view_form) {
      // A view's message that ends at (0, 0) but starts elsewhere has no end.
      entry.page = message.view_index;
      // For example, a start of (5, 12) with an end of (0, 0) gets the end (-1, -1), while a
      // message at (0, 0) throughout keeps its zeros.
      if (entry.ex == 0 && entry.ey == 0 && (entry.sx != 0 || entry.sy != 0)) entry.ex = entry.ey = -1;
    }
    if (int rc = destination->set_field(&entry, message.field); rc < 0) return rc;
    if (int rc = destination->set_value(&entry, message.value); rc < 0) return rc;
    if (message.target && message.target[0]) {
      // Relative to the base path where the target lies below it.
      const char* target = message.target;
      if (base_path[0]) {
        // make_path_relative rewrites its argument, so it works on a copy and the model's target
        // stays whole. If it fails, the full target is written.
        std::snprintf(relative.data(), relative.size(), "%s", message.target);
        if (file::make_path_relative(base_path, relative.data()) >= 0) target = relative.data();
      }
      if (int rc = destination->set_target(&entry, target); rc < 0) return rc;
    }
    // The line is handed over at once, before message_line is called again and reuses its buffer.
    if (int rc = destination->add_string(&entry, message_line(text, i)); rc < 0) return rc;
  }
  return 0;
}

// ---- The HTML results table ----

int info_view_log::export_html(xStringPool* pool, dtd* vocabulary) {
  if (!pool) return ERROR_PARAMETER;
  if (!index || !text) {
    mb::internal("info_view_log::export_html", 1, -1);
    return ERROR_CONDITION;
  }
  // Declared before the element, which works from the same vocabulary, so that it is destroyed
  // after it.
  std::unique_ptr<dtd> own;
  // Without a vocabulary from the caller, a default HTML one is built for this call alone.
  if (!vocabulary) {
    own = std::make_unique<dtd>();
    own->class_init();
    if (int rc = own->default_html(0, nullptr); rc < 0) return rc;
    vocabulary = own.get();
  }
  sgml_element element(vocabulary);
  uint32_t table = 0, tr = 0, title = 0, border = 0, width = 0;
  // The names are turned into tokens before anything is written, so a vocabulary that lacks one of
  // them fails with the pool untouched.
  if (vocabulary->element_to_token("table", &table) < 0 || vocabulary->element_to_token("tr", &tr) < 0 ||
      vocabulary->attribute_to_token("title", &title) < 0 ||
      vocabulary->attribute_to_token("border", &border) < 0 || vocabulary->property_to_token("width", &width) < 0)
    return ERROR_CONDITION;
  // Swaps the kind bits of a token for the closing kind and leaves the rest, which turns the token
  // for table into the one for its end tag.
  auto closing = [](uint32_t token) { return (token & ~TOKEN_KIND_MASK) | TOKEN_KIND_CLOSING; };
  // Writes the element as it stands now; start and set_parameter must have run first.
  auto tag = [&](bool indented) -> int {
    if (indented)
      if (int rc = pool->append_string("    "); rc < 0) return rc;
    return element.element_to_string(pool, 0);
  };
  // Clearing also drops the parameters of the tag before, so the table's title and border do not
  // turn up on the rows.
  auto start = [&](uint32_t token) { return element.clear_element(token, 0); };
  auto line_end = [&]() { return pool->append_string_line_ending(); };
  // From here on rc carries the first failure: each step runs only while it is not negative, and
  // the end returns it.
  int rc = start(table);
  if (rc >= 0) rc = element.set_parameter(title, "Results File");
  if (rc >= 0) rc = element.set_parameter(border, 1);
  if (rc >= 0) rc = element.set_parameter(width, 0x18000000u | 10000u);  // 100 percent
  if (rc >= 0) rc = tag(false);
  if (rc >= 0) rc = line_end();
  // The header row.
  if (rc >= 0 && (rc = start(tr)) >= 0 && (rc = tag(false)) >= 0) rc = line_end();
  // After a failure the loop still turns but writes nothing more. Headings have no title
  // attribute.
  for (const char* heading : {"X", "Y", "Field", "Value", "Type", "Message"})
    if (rc >= 0) rc = export_html_cell(pool, &element, nullptr, heading);
  if (rc >= 0 && (rc = start(closing(tr))) >= 0 && (rc = tag(true)) >= 0) rc = line_end();
  // A row per message.
  const int count = get_message_count();
  for (int i = 0; rc >= 0 && i < count; ++i) {
    iv_index_entry_s message{};
    if ((rc = get_index_entry(i, &message)) < 0) break;
    // The cells below hold bare pointers, so these strings must live until the row is written. The
    // line is copied out of the buffer message_line shares between calls.
    const std::string x = std::to_string(message.start_column), y = std::to_string(message.start_line);
    const std::string line = message_line(text, i);
    const struct {
      const char* title;
      // Field, value and kind name may be null here; export_html_cell writes those as blanks.
      const char* text;
    } cells[] = {{"POSX", x.c_str()},       {"POSY", y.c_str()},           {"FIELD", message.field},
                 {"VALUE", message.value},  {"TYPE", kind_name(message.type)}, {"MSG", line.c_str()}};
    if ((rc = start(tr)) >= 0 && (rc = tag(false)) >= 0) rc = line_end();
    for (const auto& cell : cells)
      if (rc >= 0) rc = export_html_cell(pool, &element, cell.title, cell.text);
    if (rc >= 0 && (rc = start(closing(tr))) >= 0 && (rc = tag(true)) >= 0) rc = line_end();
  }
  if (rc >= 0 && (rc = start(closing(table))) >= 0 && (rc = tag(false)) >= 0) rc = line_end();
  return rc < 0 ? rc : 0;
}

// Writes one indented line holding the start tag, the text and the end tag. It reuses the caller's
// element, so whatever that held is lost.
int info_view_log::export_html_cell(xStringPool* pool, sgml_element* element, const char* title, const char* cell) {
  uint32_t td = 0, title_token = 0;
  if (element->sgml_dtd->element_to_token("td", &td) < 0 ||
      element->sgml_dtd->attribute_to_token("title", &title_token) < 0)
    return ERROR_CONDITION;
  int rc = element->clear_element(td, 0);
  // A null title leaves the attribute out, as the header row needs.
  if (rc >= 0 && title) rc = element->set_parameter(title_token, title);
  if (rc >= 0) rc = pool->append_string("    ");
  if (rc >= 0) rc = element->element_to_string(pool, 0);
  // Message text is escaped, so "a < b & c" is written as "a &lt; b &amp; c". The blank is markup
  // already and goes in raw, since escaping would make its ampersand visible.
  if (rc >= 0) rc = cell && cell[0] ? pool->append_string_as_pcdata(cell) : pool->append_string("&nbsp;");
  // Clearing removes the title before the same element is written again as the end tag.
  if (rc >= 0) rc = element->clear_element((td & ~TOKEN_KIND_MASK) | TOKEN_KIND_CLOSING, 0);
  if (rc >= 0) rc = element->element_to_string(pool, 0);
  if (rc >= 0) rc = pool->append_string_line_ending();
  return rc < 0 ? rc : 0;
}

// ---- The file forms ----

namespace {

int write_pool(xStringPool* pool, const char* file_name) {
  // A null or empty name is refused here for every export; the export forms rely on this check.
  if (!file_name || !file_name[0]) return ERROR_PARAMETER;
  return pool->write_to_file(file_name);
}

int write_pool(xStringPool* pool, HANDLE file) {
  if (!file) return ERROR_PARAMETER;
  // Writes the whole pool from its start into a file the caller has opened.
  return pool->write_to_file(file, 0, pool->get_pool_size());
}

}  // namespace

int info_view_log::export_html(const char* file_name) {
  xStringPool pool("ivl:eh");
  // The table is built completely in memory first, so a failure in building it does not touch the
  // file.
  if (int rc = export_html(&pool, nullptr); rc < 0) return rc;
  return write_pool(&pool, file_name);
}

int info_view_log::export_html(HANDLE file) {
  xStringPool pool("ivl:eh");
  if (int rc = export_html(&pool, nullptr); rc < 0) return rc;
  return write_pool(&pool, file);
}

// Goes through a temporary message log, which has the writers for these forms. Form 0 is CSV, 1 is
// text and any other value XML. The result goes to the pool if there is one, else to the named
// file, else to the open file.
int info_view_log::export_form(int form, xStringPool* pool, const char* file_name, HANDLE file) {
  // Every message goes out: the temporary log counts against no limit.
  class log messages;
  messages.error_limit = messages.warning_limit = messages.advisory_limit = messages.total_limit = 0;
  if (int rc = export_log(&messages); rc < 0) return rc;
  xStringPool own;
  xStringPool* into = pool ? pool : &own;
  const int rc = form == 0   ? messages.export_log_csv(into)
                 : form == 1 ? messages.export_log_text(into)
                             : messages.export_log_xml(into);
  if (rc < 0) return rc;
  // The caller's pool is already filled; only the pool made here still has to be written out.
  if (pool) return 0;
  return file_name ? write_pool(&own, file_name) : write_pool(&own, file);
}

// A null pool must be refused before export_form, which would take it as a request to write a
// file.
int info_view_log::export_csv(xStringPool* pool) { return pool ? export_form(0, pool, nullptr, nullptr) : ERROR_PARAMETER; }
// A null name becomes an empty one, so that export_form still takes the named-file path and
// write_pool answers ERROR_PARAMETER.
int info_view_log::export_csv(const char* file_name) { return export_form(0, nullptr, file_name ? file_name : "", nullptr); }
// A null handle passes through export_form and is refused by write_pool.
int info_view_log::export_csv(HANDLE file) { return export_form(0, nullptr, nullptr, file); }
int info_view_log::export_text(xStringPool* pool) { return pool ? export_form(1, pool, nullptr, nullptr) : ERROR_PARAMETER; }
int info_view_log::export_text(const char* file_name) { return export_form(1, nullptr, file_name ? file_name : "", nullptr); }
int info_view_log::export_text(HANDLE file) { return export_form(1, nullptr, nullptr, file); }
int info_view_log::export_xml(xStringPool* pool) { return pool ? export_form(2, pool, nullptr, nullptr) : ERROR_PARAMETER; }
int info_view_log::export_xml(const char* file_name) { return export_form(2, nullptr, file_name ? file_name : "", nullptr); }
int info_view_log::export_xml(HANDLE file) { return export_form(2, nullptr, nullptr, file); }
