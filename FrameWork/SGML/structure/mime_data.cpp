// The MIME reader: header fields, the boundary walk that builds the part
// index, the four decoders and the export of parts as files into a folder.
#include "FrameWork/SGML/structure/mime_data.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "FrameWork/SGML/core/web_document.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/strings/encoding.h"
#include "FrameWork/Support/strings/xstring_hex.h"
#include "FrameWork/Support/strings/xstring_html.h"
#include "FrameWork/Support/ui/progress.h"

namespace {


bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_nocase(const std::string& a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

bool contains_nocase(const std::string& text, const char* what) {
  size_t n = std::strlen(what);
  if (n > text.size()) return false;
  for (size_t i = 0; i + n <= text.size(); ++i) {
    size_t k = 0;
    while (k < n && lower(text[i + k]) == lower(what[k])) ++k;
    if (k == n) return true;
  }
  return false;
}

std::string trim_right(const std::string& s) {
  size_t end = s.size();
  while (end > 0 && is_space(s[end - 1])) --end;
  return s.substr(0, end);
}

std::string trim(const std::string& s) {
  size_t start = 0;
  while (start < s.size() && is_space(s[start])) ++start;
  return trim_right(s.substr(start));
}

bool begins_with(const std::string& s, const char* prefix) { return s.compare(0, std::strlen(prefix), prefix) == 0; }

// "type/sub; a=b; c="d"" split at ';' outside quotes.
std::vector<std::string> split_semicolons(const std::string& value) {
  std::vector<std::string> items;
  std::string item;
  bool quoted = false;
  for (char c : value) {
    if (c == '"') quoted = !quoted;
    if (c == ';' && !quoted) {
      items.push_back(trim(item));
      item.clear();
    } else if (c != '\r') {
      item += c;
    }
    if (items.size() >= 30) break;
  }
  if (!trim(item).empty()) items.push_back(trim(item));
  return items;
}

// The value of a "name=value" parameter of a header value, quotes removed.
std::string parameter_of(const std::string& value, const char* name) {
  std::vector<std::string> items = split_semicolons(value);
  for (size_t i = 1; i < items.size(); ++i) {
    size_t equal = items[i].find('=');
    if (equal == std::string::npos) continue;
    if (!equal_nocase(trim(items[i].substr(0, equal)), name)) continue;
    std::string v = trim(items[i].substr(equal + 1));
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    return v;
  }
  return std::string();
}

std::string first_parameter(const std::string& value) {
  std::vector<std::string> items = split_semicolons(value);
  return items.empty() ? std::string() : items[0];
}

std::string cut(const std::string& s, size_t size) { return s.size() < size ? s : s.substr(0, size - 1); }

std::string url_decoded(const std::string& text) {
  std::string copy = cut(text, 4096);
  std::vector<char> out(copy.size() + 1);
  file::decode_url(copy.data(), out.data());
  return std::string(out.data());
}

std::string file_name_of(const std::string& location) {
  std::vector<char> out(location.size() + 2);
  file::get_filename(location.c_str(), out.data(), static_cast<int>(out.size()));
  return std::string(out.data());
}

int encoding_index(const std::string& name) {
  static const char* const names[] = {"quoted-printable", "base64", "7bit", "8bit", "binary"};
  std::string trimmed = trim(name);
  for (int i = 0; i < 5; ++i)
    if (equal_nocase(trimmed, names[i])) return i;
  return -1;
}

int file_type_of(const std::string& file_name, const std::string& content_type) {
  if (!file_name.empty()) {
    int type = file_types::get_file_type_by_extension(file_name.c_str());
    if (type == 0) {
      size_t dot = file_name.rfind('.');
      if (dot != std::string::npos && equal_nocase(file_name.substr(dot), ".asp")) type = static_cast<int>(FT_HTML);
    }
    return type;
  }
  if (content_type.empty()) return 0;
  std::string media = content_type;
  return static_cast<int>(file_types::get_file_type_by_mime_type(media.data()));
}

}  // namespace

bool mime_part_name_is_safe(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':') return false;
  return true;
}

mime_data::mime_data() : self_size(sizeof(mime_data)) {}

mime_data::~mime_data() {
  if (!(flags & MIME_OWNS_DOCUMENT)) owned_document.release();
}

// ---- Mapping ----

int mime_data::map_file(const char* path) {
  if (mapped) {
    mb::internal("mime_data::map_file", 1, -1);
    return ERROR_CONDITION;
  }
  if (!path) return ERROR_PARAMETER;
  auto doc = std::make_unique<mapped_data>();
  md_map_control request;
  std::snprintf(request->file_name, sizeof(request->file_name), "%s", path);
  request->map_flags = MD_MAP_KEEP_TABS | MD_MAP_READ_ONLY | MD_MAP_SILENT;
  // A message from the web is fetched once, within the download bounds:
  // its body is both the document and the bytes as sent.
  const bool web = web_document::is_web(path);
  std::string fetched;
  int result = web ? web_document::fetch(path, &fetched) : 0;
  if (result >= 0) result = web ? doc->map_string(fetched.c_str(), nullptr, request.get()) : doc->map_file(request.get());
  if (result < 0 || request->result < 0) {
    int code = request->result < 0 ? request->result : result;
    return static_cast<int>(static_cast<uint32_t>(code) | 0x80000000u);
  }
  mapped = true;
  owned_document = std::move(doc);
  flags |= MIME_OWNS_DOCUMENT;
  // The bytes as sent, read through the same file layer as the document
  // (a read that fails leaves them out, and the lines decode as read).
  int opened = 0;
  HANDLE handle =
      web ? INVALID_HANDLE_VALUE : file::open(path, file::FO_READ | file::FO_SHARE_READ | file::FO_SHARE_WRITE, &opened);
  if (web) sent_text = std::move(fetched);
  if (handle != INVALID_HANDLE_VALUE) {
    uint32_t size = 0;
    int done = 0;
    if (file::get_size(handle, &size) >= 0 && size > 0) {
      sent_text.assign(size, 0);
      if (file::read(handle, sent_text.data(), static_cast<int>(size), &done) < 0) done = 0;
      sent_text.resize(static_cast<size_t>(done));
    }
    file::close(handle);
  }
  index_sent_lines();
  return map_message(owned_document.get());
}

int mime_data::map_string(const char* text) {
  if (mapped) {
    mb::internal("mime_data::map_file", 1, -1);
    return ERROR_CONDITION;
  }
  if (!text) return ERROR_PARAMETER;
  auto doc = std::make_unique<mapped_data>();
  uint64_t map_flags = MD_MAP_KEEP_TABS;
  int result = doc->map_string(text, &map_flags, nullptr);
  if (result < 0) return static_cast<int>(static_cast<uint32_t>(result) | 0x80000000u);
  mapped = true;
  owned_document = std::move(doc);
  flags |= MIME_OWNS_DOCUMENT;
  sent_text = text;
  index_sent_lines();
  return map_message(owned_document.get());
}

// Splits the bytes as sent the way the document's line reader does (CR, LF
// and either pair end a line; the text after the last break is a line of
// its own) and keeps the split only when every line agrees with the
// document's in number and length. Form feeds, NUL bytes, wide text and
// lines the reader cuts are left to the line reader.
void mime_data::index_sent_lines() {
  sent_lines.clear();
  const size_t limit = MD_MAX_LINE_LENGTH > 16 ? size_t(MD_MAX_LINE_LENGTH) - 16 : 0;
  bool usable = owned_document && !owned_document->is_unicode_file() && !sent_text.empty() &&
                sent_text.find_first_of(std::string("\f\0", 2)) == std::string::npos;
  size_t start = 0;
  for (size_t i = 0; usable && i <= sent_text.size(); ++i) {
    const bool at_end = i == sent_text.size();
    const char c = at_end ? 0 : sent_text[i];
    if (!at_end && c != '\r' && c != '\n') continue;
    size_t breaks = at_end ? 0 : 1;
    if (!at_end && i + 1 < sent_text.size() && sent_text[i + 1] == (c == '\r' ? '\n' : '\r')) breaks = 2;
    if (i - start >= limit) usable = false;
    sent_lines.push_back(sent_line_s{start, i - start, breaks});
    i += breaks - (at_end ? 0 : 1);
    start = i + 1;
  }
  if (usable && int64_t(sent_lines.size()) == owned_document->get_total_lines()) {
    md_data_entry_s entry{};
    for (size_t y = 0; usable && y < sent_lines.size(); ++y)
      usable = owned_document->get_entry(int(y), &entry) >= 0 &&
               (entry.length & MD_COUNT_MASK) == sent_lines[y].length;
  } else {
    usable = false;
  }
  if (!usable) {
    sent_lines.clear();
    sent_text.clear();
  }
}

bool mime_data::body_as_sent(const mime_part_s& part) const {
  return !sent_lines.empty() && part.body_line >= 0 && document == owned_document.get();
}

int mime_data::body_begin(const mime_part_s& part) const {
  return body_as_sent(part) ? std::min(part.body_line, part.end_line) : part.first_line;
}

int mime_data::read_line(int line, std::string* text) {
  text->clear();
  if (!document || line < 0 || line >= document->get_total_lines()) return ERROR_EOD;
  if (line_buffer.empty()) line_buffer.resize(MD_MAX_LINE_LENGTH + 16);
  int length = 0;
  int result = document->read_line(line, line_buffer.data(), &length);
  if (result < 0 && static_cast<uint32_t>(result) >= 0xC0000000u) return result;
  if (length > 0) text->assign(line_buffer.data(), static_cast<size_t>(length));
  return update_progress(line);
}

int mime_data::update_progress(int line) {
  if (!progress_object || !document) return 0;
  if (line == -1) line = line_counter++;
  int count = document->get_total_lines();
  if (count <= 0) return 0;
  percentage = static_cast<int>(static_cast<int64_t>(line) * 100 / count);
  if (percentage == last_percentage) return 0;
  last_percentage = percentage;
  int result = progress_object->update(percentage);
  return result < 0 ? result : 0;
}

// One field from *line with its continuation lines; *line moves past them.
// 1 with a field, 0 for a line that does not split, ERROR_EOD at the end.
int mime_data::read_header_field(int* line, std::string* name, std::string* value, bool part_header) {
  std::string text;
  int result = read_line(*line, &text);
  if (result < 0) return result;
  ++*line;
  size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0) return 0;
  *name = trim(text.substr(0, colon));
  *value = trim(text.substr(colon + 1));
  for (;;) {
    std::string next;
    if (*line >= document->get_total_lines()) break;
    result = read_line(*line, &next);
    if (result < 0) return result;
    bool folded = !next.empty() && (next[0] == ' ' || next[0] == '\t');
    bool open = part_header && !value->empty() && value->back() == ';';
    std::string piece = trim(next);
    if (!(folded || open) || piece.empty() || begins_with(piece, "--")) break;
    if (open && !folded && piece.find(':') != std::string::npos && piece.find('=') == std::string::npos) break;
    *value += '\r';
    *value += piece;
    ++*line;
  }
  return 1;
}

int mime_data::is_boundary_string(const std::string& line) const {
  if (boundary.empty() || line.size() < 2 + boundary.size()) return 0;
  if (line[0] != '-' || line[1] != '-' || line.compare(2, boundary.size(), boundary) != 0) return 0;
  return line.compare(2 + boundary.size(), 2, "--") == 0 ? 2 : 1;
}

void mime_data::map_meta_clue(const std::string& line, mime_part_s* part) {
  if (!contains_nocase(line, "generator content")) return;
  uint32_t code = contains_nocase(line, "microsoft word")         ? FT_WORD
                  : contains_nocase(line, "microsoft excel")      ? FT_EXCEL
                  : contains_nocase(line, "microsoft powerpoint") ? FT_POWERPOINT
                                                                  : 0;
  if (!code) return;
  part->generator = static_cast<int>(code);
  if (generator == 0) generator = static_cast<int>(code);
  else if (generator != static_cast<int>(code)) generator = -2;
}

int mime_data::map_read_section_header(int* line, mht_section_s* section) {
  int count = document->get_total_lines();
  while (*line < count) {
    std::string text;
    int result = read_line(*line, &text);
    if (result < 0) return result;
    if (trim_right(text).empty() || is_boundary_string(text)) {
      section->body_line = trim_right(text).empty() ? *line + 1 : *line;
      break;
    }
    std::string name, value;
    result = read_header_field(line, &name, &value, true);
    if (result < 0) return static_cast<uint32_t>(result) >= 0xC0000000u ? result : 0;
    if (result == 0) continue;
    if (equal_nocase(name, "Content-Disposition")) {
      std::string file = parameter_of(value, "filename");
      if (!file.empty()) section->name = cut(file, 4096);
      std::string size = parameter_of(value, "size");
      if (!size.empty()) section->size = std::atoi(size.c_str());
      section->creation_date = cut(parameter_of(value, "creation-date"), 48);
      section->modification_date = cut(parameter_of(value, "modification-date"), 48);
    } else if (equal_nocase(name, "Content-Type")) {
      section->content_type = cut(first_parameter(value), 256);
      section->boundary = cut(parameter_of(value, "boundary"), 256);
      std::string file = parameter_of(value, "name");
      if (!file.empty() && section->name.empty()) section->name = cut(file, 4096);
    } else if (equal_nocase(name, "Content-Transfer-Encoding")) {
      section->transfer_encoding = cut(value, 256);
    } else if (equal_nocase(name, "Content-Location")) {
      section->location = cut(value, 4096);
    }
  }
  if (section->body_line < 0) section->body_line = *line;
  std::string text;
  while (*line < count) {
    int result = read_line(*line, &text);
    if (result < 0) return result;
    if (!trim_right(text).empty()) break;
    ++*line;
  }
  return 0;
}

int mime_data::skip_to_text(int* line, char* buffer) {
  if (!document) return ERROR_EOD;
  std::string text;
  while (*line < document->get_total_lines()) {
    int result = read_line(*line, &text);
    if (result < 0) return result;
    if (!trim_right(text).empty()) {
      if (buffer) std::memcpy(buffer, text.c_str(), text.size() + 1);
      return 0;
    }
    ++*line;
  }
  return ERROR_EOD;
}

int mime_data::map_message(mapped_data* doc) {
  if (!doc) return ERROR_PARAMETER;
  document = doc;
  mapped = true;
  parts.clear();
  boundary_stack.assign(1, boundary_record_s{});
  boundary.clear();
  clear_mime_header();
  header_parameters.clear();
  generator = 0;
  message_encoding = -1;
  message_encoding_name.clear();
  message_file_type = 0;
  message_location.clear();
  message_file_name.clear();
  percentage = 0;
  last_percentage = -1;
  line_counter = 0;

  int count = document->get_total_lines();
  int line = 0;
  std::string text;
  while (line < count) {
    int result = read_line(line, &text);
    if (result < 0) return result;
    if (trim_right(text).empty() || begins_with(text, "--")) break;
    std::string name, value;
    result = read_header_field(&line, &name, &value, false);
    if (result < 0) return result;
    if (result == 0) continue;
    if (equal_nocase(name, "MIME-Version")) {
      version = cut(value, 32);
    } else if (equal_nocase(name, "Content-ID")) {
    } else if (equal_nocase(name, "Content-Type")) {
      std::string b = parameter_of(value, "boundary");
      if (!b.empty()) boundary = cut(b, 256);
      boundary_stack[0].text = boundary;
      header_parameters.emplace_back(name, value);
    } else if (equal_nocase(name, "Content-Transfer-Encoding")) {
      message_encoding = encoding_index(value);
      message_encoding_name = cut(trim(value), 64);
    } else if (equal_nocase(name, "Content-Location")) {
      message_location = url_decoded(value);
      message_file_name = file_name_of(message_location);
      message_file_type = file_type_of(message_file_name, std::string());
    } else {
      header_parameters.emplace_back(name, value);
    }
  }
  if (boundary.empty()) {
    mime_part_s part;
    part.first_line = line < count && trim_right(text).empty() ? line + 1 : line;
    // The body runs to the document's last line; that line is left out only
    // when it is the empty line after a final line break.
    int last = count;
    if (count > 0) {
      int result = read_line(count - 1, &text);
      if (result < 0) return result;
      if (text.empty()) last = count - 1;
    }
    part.end_line = last < part.first_line ? part.first_line : last;
    for (int y = part.first_line; y < part.end_line && y < count; ++y) {
      int result = read_line(y, &text);
      if (result < 0) return result;
      if (begins_with(text, "<meta ")) map_meta_clue(text, &part);
    }
    part.body_line = part.first_line;
    part.encoding = message_encoding;
    part.encoding_name = message_encoding_name;
    part.file_type = message_file_type;
    part.location = message_location;
    part.file_name = message_file_name;
    parts.push_back(std::move(part));
    return 0;
  }
  return map_parts(line);
}

// The body of a leaf part up to the next boundary line of either kind.
int mime_data::map_body_until_boundary(int* line, mime_part_s* part) {
  int count = document->get_total_lines();
  std::string text;
  while (*line < count) {
    int result = read_line(*line, &text);
    if (result < 0) return result;
    if (is_boundary_string(text)) break;
    if (begins_with(text, "<meta ")) map_meta_clue(text, part);
    ++*line;
  }
  part->end_line = *line;
  return 0;
}

int mime_data::map_parts(int line) {
  int count = document->get_total_lines();
  std::string text;
  while (line < count) {
    int result = read_line(line, &text);
    if (result < 0) return result;
    if (is_boundary_string(text)) break;
    preamble += text;
    preamble += "\r\n";
    ++line;
  }
  while (line < count) {
    int result = read_line(line, &text);
    if (result < 0) return result;
    int kind = is_boundary_string(text);
    if (kind == 0) break;
    ++line;
    if (kind == 2) {
      int opener = boundary_stack.back().part;
      if (opener >= 0 && opener < static_cast<int>(parts.size())) parts[static_cast<size_t>(opener)].end_line = line - 1;
      if (boundary_stack.size() <= 1) break;
      boundary_stack.pop_back();
      boundary = boundary_stack.back().text;
      while (line < count) {
        if ((result = read_line(line, &text)) < 0) return result;
        if (!trim_right(text).empty()) break;
        ++line;
      }
      continue;
    }
    mht_section_s section;
    if ((result = map_read_section_header(&line, &section)) < 0) return result;
    mime_part_s part;
    part.first_line = line;
    part.end_line = line;
    part.nesting = static_cast<int>(boundary_stack.size()) - 1;
    part.location = url_decoded(section.location.empty() ? section.name : section.location);
    part.file_name = file_name_of(part.location);
    part.encoding_name = cut(trim(section.transfer_encoding), 64);
    part.encoding = encoding_index(section.transfer_encoding);
    part.content_type = cut(section.content_type, 64);
    if (equal_nocase(section.content_type, "multipart/alternative")) part.part_flags |= MIME_PART_ALTERNATIVE;
    part.file_type = file_type_of(part.file_name, section.content_type);
    part.created = cut(section.creation_date, 48);
    part.modified = cut(section.modification_date, 48);
    if (!section.boundary.empty()) {
      part.part_flags |= MIME_PART_CONTAINER;
      parts.push_back(std::move(part));
      boundary_stack.push_back(boundary_record_s{section.boundary, static_cast<int>(parts.size()) - 1});
      boundary = section.boundary;
      // Whatever stands before the new boundary's first line is the
      // container's own preamble and is passed over.
      while (line < count) {
        if ((result = read_line(line, &text)) < 0) return result;
        if (is_boundary_string(text)) break;
        ++line;
      }
      continue;
    }
    part.body_line = section.body_line;
    if ((result = map_body_until_boundary(&line, &part)) < 0) return result;
    part.ended_by_boundary = part.end_line < count;
    parts.push_back(std::move(part));
  }
  return 0;
}

void mime_data::clear_mime_header() {
  version.clear();
  preamble.clear();
  if (!boundary_stack.empty()) boundary_stack.back().text.clear();
  boundary.clear();
}

// ---- Reading the index ----

int mime_data::get_parameter(int index, char* name, char* value, int name_size, int value_size) const {
  if (index < 0 || index >= get_parameter_count()) return ERROR_PARAMETER | 1;
  const auto& item = header_parameters[static_cast<size_t>(index)];
  if (name && name_size > 0) std::snprintf(name, static_cast<size_t>(name_size), "%s", item.first.c_str());
  if (value && value_size > 0) std::snprintf(value, static_cast<size_t>(value_size), "%s", item.second.c_str());
  return 0;
}

const mime_part_s* mime_data::get_part(int index) const {
  if (index < 0 || index >= get_file_count()) return nullptr;
  return &parts[static_cast<size_t>(index)];
}

// ---- Decoding ----

// Decodes one quoted-printable line without its line break; true when the
// line ends in a soft line break.
bool mime_data::decode_quoted_line(const std::string& line, std::string* out) const {
  size_t n = line.size();
  for (size_t i = 0; i < n; ++i) {
    char c = line[i];
    if (c != '=') {
      *out += c;
      continue;
    }
    size_t k = i + 1;
    while (k < n && is_space(line[k])) ++k;
    if (k == n) return true;
    int high = i + 2 < n ? xString::hex_char_to_nybble(line[i + 1]) : -1;
    int low = i + 2 < n ? xString::hex_char_to_nybble(line[i + 2]) : -1;
    if (high >= 0 && low >= 0) {
      *out += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      *out += c;
    }
  }
  return false;
}

// One body line and the line break that follows it. As sent, the break is
// the one the message has, and the break before a boundary line belongs to
// the boundary; from the line reader, `fallback` stands for it.
int mime_data::body_line_text(const mime_part_s& part, int y, std::string* text, std::string* line_break,
                              const char* fallback) {
  if (!body_as_sent(part)) {
    *line_break = fallback;
    return read_line(y, text);
  }
  const sent_line_s& sent = sent_lines[static_cast<size_t>(y)];
  text->assign(sent_text, sent.start, sent.length);
  if (part.ended_by_boundary && y == part.end_line - 1)
    line_break->clear();
  else
    line_break->assign(sent_text, sent.start + sent.length, sent.break_length);
  return update_progress(y);
}

int mime_data::decode_entry_quoted(const mime_part_s& part, std::string* out) {
  std::string text, line_break;
  // Lines end as sent, or with CR LF when the caller asks for that form; the
  // line reader's lines end with CR unless CR LF is asked for.
  const char* fallback = (flags & MIME_QP_CR_LF) ? "\r\n" : "\r";
  for (int y = body_begin(part); y < part.end_line; ++y) {
    int result = body_line_text(part, y, &text, &line_break, fallback);
    if (result < 0) return result;
    if (decode_quoted_line(text, out)) continue;
    if ((flags & MIME_QP_CR_LF) && !line_break.empty())
      *out += "\r\n";
    else
      *out += line_break;
  }
  return 0;
}

int mime_data::decode_entry_base64(const mime_part_s& part, std::string* out) {
  std::string text;
  std::vector<uint8_t> bytes;
  for (int y = part.first_line; y < part.end_line; ++y) {
    int result = read_line(y, &text);
    if (result < 0) return result;
    size_t start = 0;
    while (start < text.size() && is_space(text[start])) ++start;
    std::string piece = trim_right(text.substr(start));
    bytes.resize(piece.size() / 4 * 3 + 6);
    int count = 0;
    encoding::base64_decode_line(piece.c_str(), bytes.data(), &count);
    if (count > 0) out->append(reinterpret_cast<const char*>(bytes.data()), static_cast<size_t>(count));
    if (text.find("==") != std::string::npos) break;
  }
  return 0;
}

// 7bit and 8bit text, and a part without a transfer encoding (7bit by the
// MIME default, a message/rfc822 part among them): the body's bytes.
int mime_data::decode_plan_ansi(const mime_part_s& part, std::string* out) {
  std::string text, line_break;
  for (int y = body_begin(part); y < part.end_line; ++y) {
    int result = body_line_text(part, y, &text, &line_break, "\r\n");
    if (result < 0) return result;
    *out += text;
    *out += line_break;
  }
  return 0;
}

int mime_data::decode_raw(const mime_part_s& part, std::string* out) {
  std::string text;
  int count = document->get_total_lines();
  int last = part.end_line + 1 < count ? part.end_line : part.end_line - 1;
  for (int y = part.first_line; y <= last && y < count; ++y) {
    int result = read_line(y, &text);
    if (result < 0) return result;
    *out += text;
    *out += "\r\n";
  }
  return 0;
}

int mime_data::decode_entry(int index, std::string* out) {
  if (index < 0 || index >= get_file_count()) {
    if (!(flags & MIME_SILENT)) mb::internal("mime_data::decode_entry", 1, -1);
    return ERROR_PARAMETER | 1;
  }
  out->clear();
  const mime_part_s& part = parts[static_cast<size_t>(index)];
  try {
    switch (part.encoding) {
      case 0: return decode_entry_quoted(part, out);
      case 1: return decode_entry_base64(part, out);
      case 2:
      case 3: return decode_plan_ansi(part, out);
      case 4: return 0;
      default: break;
    }
    if (part.part_flags & MIME_PART_ALTERNATIVE) return decode_raw(part, out);
    if (part.encoding_name.empty()) return decode_plan_ansi(part, out);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  if (log_object)
    log_object->add_message(4, "Unknown encoding type (%s) for %s at line %d",
                            part.encoding_name.empty() ? "~none~" : part.encoding_name.c_str(),
                            part.file_name.empty() ? "~untitled~" : part.file_name.c_str(), part.first_line);
  ++undecoded_parts;
  return ERROR_EOD;
}

int mime_data::decode_entry(int index, mem_object* out) {
  if (!out) return ERROR_PARAMETER;
  std::string bytes;
  int result = decode_entry(index, &bytes);
  if (result < 0) return result;
  if (!out->is_allocated()) {
    const mime_part_s& part = parts[static_cast<size_t>(index)];
    int room = (part.end_line - part.first_line + 1) * 80;
    if ((result = out->alloc(1, "dm", "mime_data", room > 0 ? room : 80)) < 0) return result;
  }
  if ((result = out->realloc(static_cast<int>(bytes.size()) + 1)) < 0) return result;
  std::memcpy(out->get_pointer(), bytes.data(), bytes.size());
  static_cast<char*>(out->get_pointer())[bytes.size()] = '\0';
  out->acd.used = static_cast<int32_t>(bytes.size());
  return 0;
}

// ---- Files ----

int mime_data::export_file(int index, const char* path) {
  if (index < 0 || index >= get_file_count()) {
    if (!(flags & MIME_SILENT)) mb::internal("mime_data::export_file", 1, -1);
    return ERROR_PARAMETER | 1;
  }
  if (!path) return ERROR_PARAMETER;
  mem_object block;
  int result = decode_entry(index, &block);
  if (result < 0) return result;
  mime_part_s& part = parts[static_cast<size_t>(index)];
  if ((part.file_type == 0 || part.file_type == static_cast<int>(FT_PHP)) && block.get_pointer() &&
      xString::is_html(static_cast<const char*>(block.get_pointer())))
    part.file_type = static_cast<int>(FT_HTML);
  return block.write_data_to_file(path);
}

std::string mime_data::part_path(const char* folder, const mime_part_s& part) const {
  std::string path = folder ? folder : "";
  if (path.empty() || (path.back() != '/' && path.back() != '\\')) path += '/';
  std::string name = part.file_name;
  std::vector<char> clipped(name.begin(), name.end());
  clipped.push_back('\0');
  file::clip_query_or_id(clipped.data());
  return path + clipped.data();
}

int mime_data::export_files(const char* folder, char* message) {
  percentage = 0;
  last_percentage = -1;
  line_counter = 0;
  if (message) message[0] = '\0';
  int unnamed = 0;
  for (int i = 0; i < get_file_count(); ++i) {
    mime_part_s& part = parts[static_cast<size_t>(i)];
    if (part.part_flags & MIME_PART_CONTAINER) continue;
    if (part.file_name.empty()) {
      char name[32];
      std::snprintf(name, sizeof(name), "untitled_%03d", ++unnamed);
      part.file_name = name;
      part.part_flags |= MIME_PART_NAME_MADE_UP;
    }
    std::string path = part_path(folder, part);
    std::string leaf = path.substr(path.find_last_of('/') + 1);
    int result = mime_part_name_is_safe(leaf) ? export_file(i, path.c_str()) : (ERROR_FILE | 123);
    if (result == ERROR_EOD) continue;  // not decoded: reported to the log, nothing written
    if (result < 0) {
      if (message) {
        std::string text = part.file_name.size() > 64 ? part.file_name.substr(0, 61) + "..." : part.file_name;
        if ((static_cast<uint32_t>(result) & 0xFF000000u) == 0x85000000u) {
          char error[512] = "";
          support::translate_windows_error(result & 0xFFFF, error, 1);
          text += " -- ";
          text += error;
        }
        std::snprintf(message, 512, "%s", text.c_str());
      }
      return result;
    }
  }
  return 0;
}

int mime_data::delete_files(const char* folder) {
  int failed = 0;
  for (const mime_part_s& part : parts) {
    if (part.part_flags & (MIME_PART_CONTAINER | 0xFFFFu)) continue;
    std::string path = part_path(folder, part);
    std::string leaf = path.substr(path.find_last_of('/') + 1);
    if (!mime_part_name_is_safe(leaf) || file::delete_file(path.c_str()) < 0) ++failed;
  }
  return failed;
}

int mime_data::dump_index() {
  support::adm_printf("mime_data - Dump:");
  support::adm_printf("\tversion  = : %s", version.c_str());
  support::adm_printf("\tboundary = : %s", boundary.c_str());
  support::adm_printf("\tmessage    :");
  size_t start = 0;
  int n = 0;
  while (start < preamble.size()) {
    size_t end = preamble.find("\r\n", start);
    if (end == std::string::npos) end = preamble.size();
    support::adm_printf_nc("\t      %4d : %s", n++, preamble.substr(start, end - start).c_str());
    start = end + 2;
  }
  support::adm_printf("\tentries    :");
  for (size_t i = 0; i < parts.size(); ++i) {
    const mime_part_s& p = parts[i];
    char line[9000];
    std::snprintf(line, sizeof(line), "%5d %5d %08X %08X %-32s | %s", p.first_line, p.end_line,
                  static_cast<unsigned>(p.file_type), static_cast<unsigned>(p.encoding), p.file_name.c_str(),
                  p.location.c_str());
    support::adm_printf_nc("\t      %4d : %s", static_cast<int>(i), line);
  }
  return 0;
}
