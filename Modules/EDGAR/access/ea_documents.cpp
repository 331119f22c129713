// The archive object's documents: the index of a dissemination archive or
// a return copy, and one document written out decoded by its type.
#include "Modules/EDGAR/access/ea_object.h"
#include "Modules/EDGAR/access/ea_object_text.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/strings/encoding.h"
#include "Platform/file_save.h"

using namespace ea_text;

int ea_object::map_archive(int line) {
  const int total = document->get_total_lines();
  while (line < total) {
    if (const int cancel = report_progress(line); cancel < 0) return cancel;
    const std::string_view text = line_view(line);
    if (ea_blank(text)) {
      ++line;
      continue;
    }
    if (ea_trim(std::string(text)) == "-----BEGIN PRIVACY-ENHANCED MESSAGE-----") {
      ++line;
      while (line < total && !ea_blank(line_view(line))) ++line;
      continue;
    }
    if (ea_find_nocase(text, "</SEC-DOCUMENT>") != std::string::npos ||
        ea_find_nocase(text, "</IMS-DOCUMENT>") != std::string::npos)
      return 0;
    if (ea_find_nocase(text, "<DOCUMENT>") == std::string::npos) {
      last_error = "Expected <DOCUMENT> starting at " + std::to_string(line) + " : " + ea_cut_64(std::string(text));
      return EA_ERROR_EXPECTED_DOCUMENT;
    }
    ea_entry_s entry;
    const int result = map_archive_document(&line, &entry);
    if (result < 0) return result;
    entries.push_back(entry);
  }
  return 0;
}

int ea_object::map_archive_document(int* line_in_out, ea_entry_s* entry) {
  std::memset(entry, 0, sizeof *entry);
  const int total = document->get_total_lines();
  int line = *line_in_out;
  for (;; ++line) {
    if (line >= total) return EA_ERROR_NO_TEXT;
    const std::string text = ea_trim(read_line(line));
    ea_tag_parameter(text, "<TYPE>", entry->document_type, sizeof entry->document_type);
    ea_tag_parameter(text, "<SEQUENCE>", entry->sequence, sizeof entry->sequence);
    ea_tag_parameter(text, "<FILENAME>", entry->file_name, sizeof entry->file_name);
    ea_tag_parameter(text, "<DESCRIPTION>", entry->description, sizeof entry->description);
    if (ea_find_nocase(text, "<TEXT>") != std::string::npos) break;
  }
  entry->file_type = static_cast<uint32_t>(file_types::get_file_type_by_extension(entry->file_name));
  entry->first_line = line + 1;
  // The end is searched from the first line of the text, so that an empty
  // text ends at its own "</TEXT>".
  int end = -1;
  for (int at = entry->first_line; at < total; ++at) {
    const std::string_view text = line_view(at);
    // Both closing tags begin "</": a line without it is text.
    if (text.find("</") == std::string_view::npos) continue;
    // "</TEXT>" counts only when it starts within the first 10 characters.
    const size_t close_text = ea_find_nocase(text.substr(0, 16), "</TEXT>");
    if (close_text != std::string::npos && close_text < 10) {
      end = at;
      if (ea_find_nocase(text, "</DOCUMENT>") != std::string::npos) {
        entry->end_line = end;
        *line_in_out = at + 1;
        return 0;
      }
      int next = at + 1;
      while (next < total && ea_blank(line_view(next))) ++next;
      if (next < total && ea_find_nocase(line_view(next), "</DOCUMENT>") != std::string::npos) {
        entry->end_line = end;
        *line_in_out = next + 1;
        return 0;
      }
      continue;
    }
    if (ea_find_nocase(text, "</DOCUMENT>") != std::string::npos) {
      entry->end_line = at;
      *line_in_out = at + 1;
      return 0;
    }
  }
  (void)end;
  last_error = "EOF at " + std::to_string(total);
  return EA_ERROR_EOF_IN_TEXT;
}

int ea_object::map_return_copy(int line) {
  const int total = document->get_total_lines();
  while (line < total) {
    if (const int cancel = report_progress(line); cancel < 0) return cancel;
    const std::string text = read_line(line);
    if (text.find(EA_DELIMITER) == std::string::npos) {
      last_error = "Expected delimiter at " + std::to_string(line) + " : " + ea_cut_64(text);
      return EA_ERROR_EXPECTED_DELIMITER;
    }
    ea_entry_s entry;
    const int result = map_rc_map_document(&line, &entry);
    if (result < 0) return result;
    entries.push_back(entry);
  }
  return 0;
}

int ea_object::map_rc_map_document(int* line_in_out, ea_entry_s* entry) {
  std::memset(entry, 0, sizeof *entry);
  const int total = document->get_total_lines();
  int line = *line_in_out + 1;
  for (;; ++line) {
    if (line >= total) return ERROR_EOD;
    std::string text = read_line(line);
    if (text == EA_DELIMITER) break;
    if (text.size() > EA_RC_PARAMETER_LINE) text.resize(EA_RC_PARAMETER_LINE);
    if (ea_blank(text)) continue;
    const size_t colon = text.find(':');
    const std::string name = ea_trim(text.substr(0, colon));
    const std::string value = colon == std::string::npos ? std::string() : ea_trim(text.substr(colon + 1));
    if (name == "Document Number") continue;
    if (name == "File Name")
      ea_set_field(entry->file_name, value);
    else if (name == "Type")
      ea_set_field(entry->document_type, value);
    else if (name == "Description")
      ea_set_field(entry->description, value);
    else {
      last_error = "Invalid Parameter at " + std::to_string(line) + " : " + ea_cut_64(text);
      return EA_ERROR_INVALID_PARAMETER;
    }
  }
  entry->file_type = static_cast<uint32_t>(file_types::get_file_type_by_extension(entry->file_name));
  entry->first_line = line + 1;
  int at = entry->first_line;
  while (at < total && read_line(at) != EA_DELIMITER) ++at;
  // The document's last line end leaves an empty line after it, which is
  // not part of the text.
  if (at == total && at > entry->first_line && read_line(at - 1).empty()) --at;
  entry->end_line = at;
  *line_in_out = at < total && read_line(at) == EA_DELIMITER ? at : total;
  return 0;
}

int ea_object::get_document_entry(int index, ea_entry_s* entry) const {
  if (!entry) return ERROR_PARAMETER;
  std::memset(entry, 0, sizeof *entry);
  if (index < 0 || index >= get_document_count()) return ERROR_RANGE;
  *entry = entries[static_cast<size_t>(index)];
  return 0;
}

namespace {

// The object's text buffer keeps its room from one document to the next;
// the room of a very large document is let go once it is written.
struct ea_document_room {
  std::string& text;
  ~ea_document_room() {
    constexpr size_t KEPT_ROOM = 16u << 20;
    if (text.capacity() > KEPT_ROOM) std::string().swap(text);
  }
};

}  // namespace

int ea_object::get_document_data(const ea_entry_s& entry, std::string* text) {
  text->clear();
  last_percentage = -1;
  for (int line = entry.first_line; line < entry.end_line; ++line) {
    if (const int cancel = report_progress(line); cancel < 0) return cancel;
    const std::string_view stored = line_view(line);
    const size_t skip = stored.substr(0, 3) == "- -" ? 2 : 0;
    text->append(stored.data() + skip, stored.size() - skip);
    // A part of a line too long for one read continues on the next.
    if (!document->is_overflow_flag_set(line)) text->append("\r\n", 2);
  }
  return 0;
}

void ea_object::get_document_adjust_xml(const std::string& text, size_t* start, size_t* end) {
  *start = 0;
  *end = text.size();
  if (text.size() < 10) return;
  struct wrapper {
    std::string_view open;
    std::string_view close;
  };
  static const wrapper wrappers[] = {{"<XML>", "</XML>\r\n"}, {"<XBRL>", "</XBRL>\r\n"}};
  const std::string_view whole(text);
  for (const wrapper& w : wrappers) {
    if (whole.substr(0, w.open.size()) != w.open) continue;
    if (whole.size() >= w.close.size() && whole.substr(whole.size() - w.close.size()) == w.close)
      *end -= w.close.size();
    // The wrapper's line and its line end go (what is left of them after
    // the closing line, for a text that is little more than the two).
    *start = std::min(*end, w.open.size() + 2);
    return;
  }
}

int ea_object::get_document(int index, const char* destination) {
  if (index < 0 || index >= get_document_count()) return ERROR_RANGE;
  if (!destination) return ERROR_PARAMETER;
  const ea_entry_s& entry = entries[static_cast<size_t>(index)];
  last_error = ea_format("Document %d, starting at %d", index, entry.first_line);
  std::string& text = document_text;
  const ea_document_room room{text};
  int result = get_document_data(entry, &text);
  if (result < 0) return result;
  // What of the text is written, or decoded: [start, end).
  size_t start = 0, end = text.size();
  bool decode = false;
  switch (entry.file_type) {
    case FT_PDF_CODE: {
      const size_t line_end = text.find('\n');
      if (ea_find_nocase(std::string_view(text).substr(0, line_end), "<PDF>") == std::string::npos) return EA_ERROR_PDF;
      start = line_end == std::string::npos ? text.size() : line_end + 1;
      decode = true;
      break;
    }
    case FT_EXCEL_CODE:
    case FT_GIF_CODE:
    case FT_JPEG_CODE:
    case FT_ZIP_CODE:
      decode = true;
      break;
    case FT_XML_CODE:
    case FT_XSD_CODE:
      get_document_adjust_xml(text, &start, &end);
      break;
    default:
      break;
  }
  // A document is a new file made from the archive, which stays on disk:
  // one written to a name that stood for nothing is left to the kernel to
  // write back, while one that replaces a file is saved as every file is.
  platform::unflushed_new_files new_documents;
  if (decode) {
    mem_acd_s block{};
    result = encoding::uu_decode_image(text.c_str() + start, &block, nullptr);
    if (result < 0) {
      mem::release(&block);
      return ea_severe(result) ? result : EA_ERROR_DECODE;
    }
    const int written = mem::write_data_to_file(&block, destination);
    mem::release(&block);
    return written < 0 ? (written | ERROR_DT_DESTINATION) : 0;
  }
  if (end - start > static_cast<size_t>(INT32_MAX)) return ERROR_OVERFLOW;
  int opened = 0;
  HANDLE file = file::create(destination, EA_CREATE_WRITE, &opened);
  if (file == INVALID_HANDLE_VALUE) return ERROR_FILE_EXTERNAL | ERROR_DT_DESTINATION | (opened & 0xFFFF);
  result = end == start ? 0 : file::write(file, text.data() + start, static_cast<int>(end - start));
  result = file::finish(file, result < 0 ? result : 0);
  return result < 0 ? (result | ERROR_DT_DESTINATION) : 0;
}
