// The reformatting engine's messages: characters the character set does not
// translate, removed white text, unrecognised blocks and error objects of the
// document, each tied to the output line and column where its cause ended up;
// the two writers of the output (text and record stream) and the diagnostic
// dumps of the engine's arrays.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Format/reformat/reformat.h"
#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/xobject.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/output_stream.h"

namespace {

// The record tag and the HTML-text flag of a message attached to a record.
constexpr uint32_t QVX_MESSAGE_TAG = 0xAE000000u;
constexpr uint32_t QVX_MESSAGE_HTML = 0x40000;
// The byte offsets of a log-entry object: its level word and its text.
constexpr uint32_t OBJECT_LEVEL = 16, OBJECT_TEXT = 812;

void put_u32(std::vector<char>* block, uint32_t value) {
  for (int b = 0; b < 4; ++b) block->push_back(static_cast<char>((value >> (8 * b)) & 0xFF));
}

uint32_t word_at(const std::vector<unsigned char>& object, uint32_t offset) {
  uint32_t value = 0;
  if (offset + 4 <= object.size()) std::memcpy(&value, object.data() + offset, 4);
  return value;
}

// One line of the document, relative to the range, as 8-bit text with
// control characters shown as "." (the form every dump prints).
std::string dump_text(reformat* engine, int line) {
  std::string text;
  if (!engine->document || line < 0) return text;
  thread_local std::vector<char> buffer(static_cast<size_t>(MD_MAX_LINE_LENGTH) + 2, 0);
  int length = 0;
  if (engine->document->read_line(engine->first_line + line, buffer.data(), &length) < 0) return text;
  if (length < 0 || length > MD_MAX_LINE_LENGTH) length = 0;
  text.assign(buffer.data(), static_cast<size_t>(length));
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 32) c = '.';
  return text;
}

const char* word_class_name(uint32_t type) {
  if (type == 0xFFFFFFFFu) return "Unknown";
  switch (type & 0xF0000) {
    case 0x10000: return "Word";
    case 0x20000: return "Number";
    case 0x30000: return "Serial Number";
    case 0x40000: return "Leader";
    case 0x50000: return "Ruler/Line";
    case 0x60000: return "Currency";
    default: return "Unknown";
  }
}

// Messages kept in a run: a binary file would otherwise keep an 800-byte
// entry for nearly every byte. Past the limit a message is counted as not
// kept (add_error answers RT_OUT_MESSAGE_MASK, which no character carries).
constexpr int MESSAGE_LIMIT = 10000;

bool placed(const log_entry_s& entry) { return entry.sx != -1 || entry.sy != -1; }

// The output pool as one record a line, each with the engine->messages of its line.
int write_reformat_record_stream(reformat* engine, HANDLE file) {
  oStream stream;
  stream.set_silent();
  if (const int given = stream.give_file(file, 0); given < 0) return given;
  if (const int header = stream.set_flags(OS_QVX_HEADER); header < 0) return header;
  const int size = engine->output_pool.get_pool_size();
  const char* text = size > 0 ? engine->output_pool.get_string_pointer(0) : "";
  // Messages by line, in list order within a line; unplaced ones go with
  // line 0.
  std::vector<int> order(static_cast<size_t>(engine->message_count));
  for (int n = 0; n < engine->message_count; ++n) order[static_cast<size_t>(n)] = n;
  auto line_of = [&](int n) { return std::max(0, engine->messages[static_cast<size_t>(n)].sy); };
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return line_of(a) < line_of(b); });
  std::vector<char> block;
  size_t next_message = 0;
  // The last line also takes what was placed after it; an empty output
  // still gives its engine->messages one (empty) record.
  for (int at = 0, k = 0; at < size || (k == 0 && engine->message_count > 0); ++k) {
    int end = at;
    while (end < size && text[end] != '\r' && text[end] != '\n') ++end;
    int next = end;
    if (next < size && text[next] == '\r') ++next;
    if (next < size && text[next] == '\n') ++next;
    const bool last = next >= size;
    block.clear();
    while (next_message < order.size() && (last || line_of(order[next_message]) <= k)) {
      if (const int added = engine->add_qvx_message(order[next_message], &block); added < 0) return added;
      ++next_message;
    }
    const int put = stream.put_record(text + at, end - at, nullptr, 0, block.empty() ? nullptr : block.data(),
                                      static_cast<int>(block.size()));
    if (put < 0) return put;
    at = next;
    if (size > 0) text = engine->output_pool.get_string_pointer(0);
  }
  return stream.close();
}

}  // namespace

// ---- Messages ----

int reformat::add_error(log_entry_s* entry, const char* format, ...) {
  if (!entry || !format) return ERROR_PARAMETER;
  if (message_count >= MESSAGE_LIMIT) return static_cast<int>(RT_OUT_MESSAGE_MASK);
  char text[2048];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  int offset = 0;
  if (const int stored = message_pool.put_string(text, -1, &offset); stored < 0) return stored;
  entry->message = offset;
  messages.push_back(*entry);
  message_count = static_cast<int32_t>(messages.size());
  return message_count - 1;
}

int reformat::add_character_error(uint32_t code, char kind, const char* name) {
  char what[400];
  if (name && *name)
    std::snprintf(what, sizeof what, "%u (U+%04X, %s)", code, code, name);
  else
    std::snprintf(what, sizeof what, "%u (U+%04X)", code, code);
  log_entry_s entry{};
  entry.sx = entry.sy = -1;
  if (kind == 'N') {
    entry.type = RT_LEVEL_ERROR;
    return add_error(&entry, "Error: Character %s was not translated", what);
  }
  if (kind == 'P') {
    entry.type = RT_LEVEL_WARNING;
    return add_error(&entry, "Warning: Character %s was poorly translated", what);
  }
  mb::internal("reformat::add_character_error", 1, -1);
  return static_cast<int>(0xC6000002u);
}

int reformat::translate_object_error_to_log(uint32_t attribute, int column) {
  if (!object_store) return 0;
  // A chain longer than the store has records must come back on itself.
  const int limit = object_store->record_count();
  std::vector<unsigned char> object, data;
  for (int steps = 0; (attribute & XOBJECT_REFERENCE) && steps <= limit; ++steps) {
    const uint32_t record = attribute & XOBJECT_RECORD_MASK;
    object_entry_s entry{};
    if (object_store->get_object_entry(record, &entry) < 0) break;
    attribute = entry.ra_link;
    if (entry.o_type != XOBJECT_LOG_ENTRY || entry.o_size < OBJECT_LEVEL + 4) continue;
    // The object, then its separate data behind it, as the store keeps them.
    object.assign(entry.o_size + 1, 0);
    data.assign(entry.o_size + 1, 0);
    if (object_store->get_object(record, object.data(), data.data()) < 0) continue;
    const uint32_t c_size = std::min<uint32_t>(word_at(object, 0), entry.o_size);
    object.resize(c_size);
    object.insert(object.end(), data.begin(), data.begin() + (entry.o_size - c_size));
    object.push_back(0);
    const uint32_t level = word_at(object, OBJECT_LEVEL) & 0xF;
    if (level < 3 || level > 5 || object.size() <= OBJECT_TEXT) continue;
    const char* text = reinterpret_cast<const char*>(object.data() + OBJECT_TEXT);
    while (*text == ' ' || *text == '\t') ++text;
    log_entry_s message{};
    message.type = level;
    message.sx = column;
    message.sy = output_line;
    if (const int added = add_error(&message, "%s", text); added < 0) return added;
  }
  return 0;
}

int reformat::translate_error_positions(const uint32_t* attributes, int count) {
  // Every output line passes here; most runs raise no message at all.
  if (!attributes || message_count == 0) return 0;
  for (int i = 0; count < 0 ? attributes[i] != 0 : i < count; ++i) {
    if (!(attributes[i] & RT_OUT_MESSAGE)) continue;
    int n = static_cast<int>(attributes[i] & RT_OUT_MESSAGE_MASK);
    if (n >= message_count) continue;
    // The message and every unplaced one raised before it land here.
    for (; n >= 0 && !placed(messages[static_cast<size_t>(n)]); --n) {
      messages[static_cast<size_t>(n)].sx = i;
      messages[static_cast<size_t>(n)].sy = output_line;
    }
  }
  return 0;
}

int reformat::bias_error_array() {
  for (log_entry_s& entry : messages)
    if (entry.sy >= 0) entry.sy += first_line;
  return 0;
}

int reformat::write_errors_to_log(void* target, HWND window) {
  auto* log = static_cast<info_view_log*>(target);
  if (!log) return ERROR_PARAMETER;
  const char* name = document ? document->get_filename() : nullptr;
  for (const log_entry_s& message : messages) {
    iv_index_entry_s entry{};
    if (name && *name)
      entry.target = name;
    else
      entry.owner_window = window;
    entry.start_column = entry.end_column = message.sx;
    entry.start_line = entry.end_line = message.sy;
    entry.type = message.type;
    const char* text = message_pool.get_string_pointer(message.message);
    if (const int added = log->add_html_string(&entry, text ? text : ""); added < 0) return added;
  }
  return 0;
}

// ---- Output files ----

int reformat::write_output_to_text_file(const char* path) {
  if (!path) return ERROR_PARAMETER;
  int result = 0;
  HANDLE file = file::create(path, file::FO_WRITE | file::FO_NO_ERROR_REPORT, &result);
  if (file == INVALID_HANDLE_VALUE) {
    if (result >= 0) result = ERROR_FILE;
    file::report_open_file_error(path, result);
    return result;
  }
  const int size = output_pool.get_pool_size();
  int written = 0;
  if (size > 0) written = file::write(file, output_pool.get_string_pointer(0), size);
  // A failed write drops the new file; a good one is put in place.
  const int finished = file::finish(file, written < 0 ? written : 0);
  return finished < 0 ? finished : 0;
}

int reformat::add_qvx_message(int message, std::vector<char>* block) {
  if (!block || message < 0 || message >= message_count) return ERROR_PARAMETER;
  const log_entry_s& entry = messages[static_cast<size_t>(message)];
  const char* text = message_pool.get_string_pointer(entry.message);
  if (!text) text = "";
  const uint32_t length = static_cast<uint32_t>(std::strlen(text));
  block->reserve(block->size() + length + 35);
  put_u32(block, length + 17);
  put_u32(block, QVX_MESSAGE_TAG);
  put_u32(block, static_cast<uint32_t>(entry.sx));
  put_u32(block, entry.type | QVX_MESSAGE_HTML);
  block->insert(block->end(), text, text + length + 1);
  return 0;
}

// The open file becomes the writer's: it is closed here, and after a failure
// the new file is dropped.
int reformat::write_output_to_qvx_file(void* file) {
  if (!file || file == INVALID_HANDLE_VALUE) return ERROR_PARAMETER;
  const int written = write_reformat_record_stream(this, static_cast<HANDLE>(file));
  const int finished = file::finish(static_cast<HANDLE>(file), written < 0 ? written : 0);
  return finished < 0 ? finished : 0;
}

// ---- Dumps ----

int reformat::dump_la_header() {
  support::adm_printf("                  --- Word Counter ---   --------  --------- Probabilities -------               ");
  support::adm_printf("Line l_m r_m a_d  uc lc tw sn tn rc uw   sc ws fc  par lst hed tab rul pag brk blk  flags    EAX   Text");
  return 0;
}

int reformat::dump_la_record(int line, const rt_line_s* r, const char* text) {
  if (!r) return ERROR_PARAMETER;
  support::adm_printf(
      "%4d %3d %3d %3d %3d%3d%3d%3d%3d%3d%3d  %3d%3d%3d  %3d %3d %3d %3d %3d %3d %3d %3d  %08X %3d %c %s", line, r->l_m,
      r->r_m, r->a_d, r->uc, r->lc, r->tw, r->sn, r->tn, r->rc, r->uw, r->sc, r->ws, r->fc, r->par, r->lst, r->hed,
      r->tab, r->rul, r->pag, r->brk, r->blk, r->flags, r->element, static_cast<char>(r->type_letter),
      text ? text : "");
  return 0;
}

int reformat::dump_la() {
  dump_la_header();
  for (int line = 0; line < line_count && line < static_cast<int>(lines.size()); ++line)
    dump_la_record(line, &lines[static_cast<size_t>(line)], dump_text(this, line).c_str());
  return 0;
}

int reformat::dump_wa() {
  support::adm_printf("Word Array Dump:");
  for (int line = 0; line < line_count && line < static_cast<int>(lines.size()); ++line) {
    const std::string text = dump_text(this, line);
    support::adm_printf("%4d %s", line, text.c_str());
    const rt_line_s& record = lines[static_cast<size_t>(line)];
    for (int n = 0; n < record.word_count; ++n) {
      const size_t at = static_cast<size_t>(record.first_word) + static_cast<size_t>(n);
      if (record.first_word < 0 || at >= words.size()) break;
      const rt_word_s& word = words[at];
      std::string piece;
      if (word.start >= 0 && word.end >= word.start && static_cast<size_t>(word.end) <= text.size())
        piece = text.substr(static_cast<size_t>(word.start), static_cast<size_t>(word.end - word.start));
      support::adm_printf("\t%2d %-16s %3d-%3d %08X :%s:", n, word_class_name(word.type), word.start, word.end,
                          word.type, piece.c_str());
    }
  }
  return 0;
}

int reformat::dump_ea() {
  support::adm_printf("Element Array:");
  support::adm_printf("\t  ix   s_y  e_y Type e_p  --flags--");
  for (int n = 0; n < element_count && n < static_cast<int>(elements.size()); ++n) {
    const rt_element_s& element = elements[static_cast<size_t>(n)];
    std::string text;
    for (char c : dump_text(this, element.first_line))
      if (c != '.') text.push_back(c);
    support::adm_printf("\t %3d  %4d %4d    %1d   %3d  %08X   %s", n, element.first_line, element.last_line,
                        element.type, element.probability, element.flags, text.c_str());
  }
  return 0;
}

int reformat::list_array_dump() {
  support::adm_printf("List Dump");
  support::adm_printf(
      "\tIndex  -- ID --  No  Level  -l_type-  f_i l_i i_width -b_type-  s_y lc  lp_p lh_p\tData");
  for (int n = 0; n < list_count && n < static_cast<int>(list.size()); ++n) {
    const rt_list_entry_s& entry = list[static_cast<size_t>(n)];
    support::adm_printf("\t  %3d  %08X %3d  %3d    %08X  %3d %3d   %3d   %08X %4d %2d   %3d  %3d\t:%s:", n,
                        static_cast<uint32_t>(entry.id), entry.no, entry.level, static_cast<uint32_t>(entry.l_type),
                        entry.f_i, entry.l_i, entry.i_width, entry.b_type, entry.s_y, entry.lc, entry.lp_p,
                        entry.lh_p, dump_text(this, entry.s_y).c_str());
    for (int more = 1; more < entry.lc; ++more)
      support::adm_printf("\t\t\t\t\t\t\t\t\t\t\t\t:%s:", dump_text(this, entry.s_y + more).c_str());
  }
  return 0;
}
