// The custom (extension) concepts of a QJK transaction log: their definition
// text comes from a linked VTQ file or from Base64 lines embedded in the log
// (plain or deflated), is read into a queue, and post-processing turns the
// queue into concepts of the model.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/xbrl_dtd.h"
#include "FrameWork/SGML/ixbrl/vtq_log.h"
#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/SGML/xbrl/xbrl_qjk.h"
#include "FrameWork/SGML/xbrl/xbrl_text.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/filetypes/zlib_wrapper.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/strings/csv_string.h"
#include "FrameWork/Support/strings/encoding.h"

namespace {

// "# Embedded extensions: " comes before the data on the marking line.
constexpr size_t EMBEDDED_LEAD = 23;
// Definition text that is stored plain begins with these 11 characters.
constexpr const char* PLAIN_MARK = "\"\",\"Penmarq";
// Inflated definitions are bounded; a larger one fails as corrupt data.
constexpr size_t INFLATE_LIMIT = 64u << 20;
constexpr int ZLIB_BUFFER_SMALL = static_cast<int>(0x80000005u);

// The buffer allows three bytes for each unit of the reported native size plus 16 spare, then the
// string is cut at the first NUL, so callers see the text alone. A negative reader result is
// passed back.
int read_line(mapped_data* document, int index, std::string* line) {
  int size = 0;
  document->get_native_data_size(index, &size, nullptr);
  line->assign(static_cast<size_t>(size) * 3 + 16, '\0');
  int length = 0;
  const int result = document->read_line(index, line->data(), &length);
  if (result < 0) return result;
  line->resize(std::strlen(line->c_str()));
  return 0;
}

// Each call decodes one line by itself and appends to what earlier lines gave. Ten characters
// reserve (10 / 4 + 1) * 3 + 3 = 12 bytes, enough for a partial last group.
bool append_base64(const std::string& text, std::string* out) {
  if (text.empty()) return true;
  std::vector<uint8_t> bytes((text.size() / 4 + 1) * 3 + 3);
  int count = 0;
  if (encoding::base64_decode_line(text.c_str(), bytes.data(), &count) < 0) return false;
  out->append(reinterpret_cast<const char*>(bytes.data()), static_cast<size_t>(count));
  return true;
}

// The Base64 data from the marking line to the "End Embedded" line.
bool embedded_data(mapped_data* document, int start, std::string* out) {
  std::string line;
  if (read_line(document, start, &line) < 0) return false;
  if (line.size() > EMBEDDED_LEAD && !append_base64(line.substr(EMBEDDED_LEAD), out)) return false;
  for (int i = start + 1; i < document->get_total_lines(); ++i) {
    if (read_line(document, i, &line) < 0) return false;
    // Tested before decoding, so the end line never reaches the Base64 decoder.
    if (xm_text::find_nc(line, "End Embedded") != std::string::npos) return true;
    size_t at = 0;
    if (at < line.size() && line[at] == '#') ++at;
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    const size_t end = line.find_last_not_of(" \t\r\n");
    // Nothing is left after the "#" and the blanks. A lone "#" gives at = 1 and end = 0, so it is
    // passed over like an empty line.
    if (end == std::string::npos || end < at) continue;
    if (!append_base64(line.substr(at, end - at + 1), out)) return false;
  }
  // Reaching the end of the document counts as failure even when every line decoded, so a
  // truncated block is not taken as complete.
  return false;  // no end line
}

// Deflated definitions into text, the buffer growing by the data's size.
bool inflate(const std::string& data, std::string* out) {
  // With 1000 bytes of data the tries are 2000, 3000, 4000 and so on up to the limit; 10 bytes
  // start at 128. Data above half the limit gets no try and fails.
  const size_t step = std::max<size_t>(data.size(), 64);
  std::vector<char> buffer;
  for (size_t size = step * 2; size <= INFLATE_LIMIT; size += step) {
    buffer.resize(size);
    // Set again on every pass, because the call takes the capacity here and leaves the produced
    // length in its place.
    int produced = static_cast<int>(size);
    const int result = zlib::uncompress(buffer.data(), &produced, data.data(), static_cast<int>(data.size()));
    if (result == ZLIB_BUFFER_SMALL) continue;
    if (result < 0) return false;
    out->assign(buffer.data(), static_cast<size_t>(produced));
    return true;
  }
  return false;
}

}  // namespace

// A linked file wins over embedded lines, and a log with neither returns 0 with the queue
// untouched. Failures to obtain the text are counted in error_count as well as returned.
int xbrl_model::load_qjk_queue_custom_concepts(xm_qjk_state_s* s) {
  vtq_log& reader = *s->reader;
  class log* messages = s->messages;
  std::string text;
  if (reader.link_vtq[0]) {
    std::string name = reader.link_vtq;
    // A bare file name is looked for in the folder of the log's source; a name with either kind of
    // slash is used as it stands.
    if (name.find('/') == std::string::npos && name.find('\\') == std::string::npos) {
      if (!reader.source[0]) {
        if (messages) messages->add_message(4, "Log requires 'source' parameter to load VTQ extensions");
        ++s->error_count;
        return ERROR_PARAMETER;
      }
      char folder[4096];
      file::get_path(reader.source, folder, sizeof folder);
      name = std::string(folder) + name;
    }
    xStringPool pool;
    const int result = pool.append_from_file(name.c_str());
    if (result < 0) {
      if (messages)
        messages->add_message(4, "Unable to load VTQ Extension '%s' error 0x%08X", name.c_str(), static_cast<unsigned>(result));
      ++s->error_count;
      return ERROR_EXIT;
    }
    // A null pool string becomes empty text, which the loader then refuses with ERROR_RESOURCE
    // because it finds no section heading.
    text.assign(pool.get_string_pointer(0) ? pool.get_string_pointer(0) : "");
  } else if (reader.embedded_start >= 0) {
    std::string data;
    if (!embedded_data(s->document, reader.embedded_start, &data)) {
      if (messages) messages->add_message(4, "Error in embedded VTQ extension information (1)");
      ++s->error_count;
      return ERROR_PARAMETER;
    }
    // Data shorter than the mark simply compares unequal and goes on to be inflated.
    if (data.compare(0, std::strlen(PLAIN_MARK), PLAIN_MARK) == 0) {
      text = data;
    } else if (!inflate(data, &text)) {
      if (messages) messages->add_message(4, "Error in embedded VTQ extension information (2)");
      ++s->error_count;
      return ERROR_PARAMETER;
    }
  } else {
    return 0;
  }
  return load_qjk_load_custom_concepts(s, text.c_str());
}

// Splits the text into lines, finds the section heading among the first nine, and queues one
// concept for each later row that has a name.
int xbrl_model::load_qjk_load_custom_concepts(xm_qjk_state_s* s, const char* text) {
  if (text == nullptr) return ERROR_RESOURCE;
  std::vector<std::string> lines;
  for (const char* p = text; *p;) {
    const char* end = std::strpbrk(p, "\r\n");
    std::string line = end ? std::string(p, static_cast<size_t>(end - p)) : std::string(p);
    // With lines held to 4095 characters, any single field fits its 4096-byte buffer with the
    // terminator.
    if (line.size() > 4095) line.resize(4095);
    lines.push_back(line);
    if (!end) break;
    // A CR LF pair is one break. Blank lines are kept and count towards the nine searched for the
    // heading.
    p = end + (end[0] == '\r' && end[1] == '\n' ? 2 : 1);
  }
  int section = -1;
  bool custom = false;
  for (size_t i = 0; i < lines.size() && i < 9 && section < 0; ++i) {
    if (lines[i].find("Custom Elements") != std::string::npos) {
      section = static_cast<int>(i);
      custom = true;
    } else if (lines[i].find("Extension Elements") != std::string::npos) {
      section = static_cast<int>(i);
    }
  }
  if (section < 0) return ERROR_RESOURCE;
  // Cleared only once a heading is found, so text without one leaves the earlier queue in place. A
  // later syntax error keeps the rows queued before it.
  s->custom_concepts.clear();
  for (size_t i = static_cast<size_t>(section) + 1; i < lines.size(); ++i) {
    csvString record;
    if (record.set_record(lines[i].c_str()) < 0) return ERROR_SYNTAX | 0x1000;
    // Zeroed for each row, so fields missing from a short record read as empty and missing flags
    // as 0.
    char fields[5][4096] = {};
    for (int f = 0; f < 5; ++f)
      if (record.get_field(fields[f], sizeof fields[f]) < 0) break;
    if (!fields[1][0]) continue;
    uint32_t flags = static_cast<uint32_t>(std::strtoul(fields[2], nullptr, 16));
    // Under a "Custom Elements" heading the group bits sit four places lower. 0x100203 becomes
    // 0x102003, which then reads as a dimension item with period type 1.
    if (custom) flags = (flags & ~0xFF00u) | ((flags & 0x0F00u) << 4);
    xm_qjk_concept_s queued_concept;
    queued_concept.name = fields[1];
    char type[128] = {};
    xbrl_dtd::flag_to_xbrli_type(flags & 0xFFFF, type);
    queued_concept.data_type = type;
    queued_concept.abstract = (flags & 0x10000) ? 1 : 0;
    queued_concept.nillable = (flags & 0x20000) ? 1 : 0;
    queued_concept.period_type = (flags & 0x100000) ? 1 : (flags & 0x200000) ? 2 : 0;
    // The lower bit gives 2 and the higher gives 1, the reverse of the period type above; if both
    // are set, the lower bit wins.
    queued_concept.balance_type = (flags & 0x1000000) ? 2 : (flags & 0x2000000) ? 1 : 0;
    const uint32_t group = flags & 0x3000;
    // The two-bit group is looked at first, so the tuple bit counts only when both are clear:
    // 0x5000 is an item, 0x4000 a tuple.
    queued_concept.substitution_group = group == 0x1000   ? XM_SUB_GROUP_ITEM
                                 : group == 0x2000 ? XM_SUB_GROUP_DIMENSION_ITEM
                                 : group == 0x3000 ? XM_SUB_GROUP_HYPERCUBE_ITEM
                                 : (flags & 0x4000) ? XM_SUB_GROUP_TUPLE
                                                    : 0;
    queued_concept.text_a = fields[3];
    queued_concept.text_b = fields[4];
    s->custom_concepts.push_back(std::move(queued_concept));
  }
  return 0;
}

// Adds each queued concept to the model. One that add_concept refuses is reported and counted but
// does not stop the rest, and the result is still 0, so callers must look at error_count.
int xbrl_model::load_qjk_process_concept_queue(xm_qjk_state_s* s) {
  if (s == nullptr) return 0;
  for (const xm_qjk_concept_s& queued : s->custom_concepts) {
    const size_t colon = queued.name.find(':');
    std::string prefix = colon == std::string::npos ? "" : queued.name.substr(0, colon);
    const std::string name = colon == std::string::npos ? queued.name : queued.name.substr(colon + 1);
    // Stops the whole run, unlike a refused concept; those already added stay in the model.
    if (prefix.size() > 255 || name.size() > 1023) return ERROR_OVERFLOW;
    // With custom_prefix "abc", "custom:Sales" gets the id "abc_Sales". A name without a colon has
    // an empty prefix and gets "_Sales".
    if (prefix == "custom" && s->custom_prefix[0]) prefix = s->custom_prefix;
    const std::string id = prefix + "_" + name;
    // The record only points into the strings above and the queue entry, so these must live until
    // add_concept returns.
    xm_concept_p_s record{};
    record.id = id.c_str();
    record.name = name.c_str();
    record.prefix = prefix.c_str();
    record.abstract = queued.abstract;
    record.nillable = queued.nillable;
    record.period_type = queued.period_type;
    record.balance_type = queued.balance_type;
    record.data_type = queued.data_type.c_str();
    record.substitution_group = queued.substitution_group;
    char message[1024] = {};
    if (add_concept(&record, message) < 0) {
      if (s->messages)
        s->messages->add_message(4, "Error: could not add extension concept '%s': %s", queued.name.c_str(), message);
      ++s->error_count;
    }
  }
  return 0;
}
