// Hostile CSV: every reader of a record must stay inside its buffers and
// end, whatever the bytes; and fields written as a record must read back as
// they were written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/strings/csv_string.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring.h"

namespace {

// The input's NUL-separated segments: the first is the record, the others
// are the lines a supplement joins to it.
std::vector<std::string> segments(const uint8_t* data, size_t size) {
  std::vector<std::string> out;
  std::string current;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      out.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  out.push_back(current);
  return out;
}

struct joined_lines {
  const std::vector<std::string>* lines;
  size_t capacity;
};

int join_next_line(csvString* reader, int end) {
  auto* context = static_cast<joined_lines*>(reader->supplement_document);
  const size_t next = static_cast<size_t>(reader->supplement_line) + 1;
  if (next >= context->lines->size()) return -1;
  const std::string& line = (*context->lines)[next];
  if (static_cast<size_t>(end) + line.size() + 2 > context->capacity) return -1;
  reader->record[end] = '\r';
  std::memcpy(reader->record + end + 1, line.c_str(), line.size() + 1);
  ++reader->supplement_line;
  return 0;
}

void read_every_way(const std::vector<std::string>& parts, uint8_t mode) {
  const std::string& text = parts[0];
  size_t capacity = text.size() + 2;
  for (const std::string& p : parts) capacity += p.size() + 1;
  std::vector<char> record(capacity, 0);
  std::memcpy(record.data(), text.c_str(), text.size() + 1);

  joined_lines context{&parts, capacity};
  csvString reader;
  if (mode & 1) {
    reader.supplement = join_next_line;
    reader.supplement_document = &context;
  }
  if (mode & 2) reader.delimiter = ';';
  reader.set_record(record.data());
  // Small buffers reach the overflow paths. A buffer of one byte holds no
  // character, so a reader given only that never moves: it gets one call.
  const int size = 2 + (mode >> 4);
  std::vector<char> buffer(static_cast<size_t>(size));
  reader.get_field(buffer.data(), 1, 0);
  for (int i = 0; i < 100000; ++i) {
    const int result = reader.get_field(buffer.data(), size, (mode >> 2) & 1);
    if (result == ERROR_EOD) break;
    if (std::strlen(buffer.data()) >= static_cast<size_t>(size)) std::abort();
    if (i == 99999) std::abort();  // the reader must come to an end
  }

  // Numbers, counts and splits on fresh copies of the record.
  std::vector<char> copy(record.size());
  std::memcpy(copy.data(), text.c_str(), text.size() + 1);
  reader.supplement = nullptr;
  reader.set_record(copy.data());
  uint16_t v16;
  uint32_t v32;
  uint64_t v64;
  int32_t v;
  reader.get_field(&v16);
  reader.get_field(&v32);
  reader.get_field(&v64);
  reader.get_field(&v);
  reader.get_field_count();
  reader.set_record(copy.data());
  csv_field_s fields[8];
  for (csv_field_s& f : fields) f.flags = 0;
  if (reader.translate_fields(fields, 8, -1) >= 0) {
    char small[5];
    for (int i = 0; fields[i].text != nullptr; ++i) csvString::get_field_string(&fields[i], small, sizeof small);
  }
  reader.set_record(copy.data());
  char* pointers[8];
  reader.translate_fields(pointers, 8, (mode >> 5) & 7);
  reader.set_record(text.c_str());
  reader.is_last_field();
  reader.is_last_record();

  // The list look-ups and scans that read the same kinds of text.
  const char* word = parts.size() > 1 ? parts[1].c_str() : "";
  xString::scan_list(text.c_str(), word, mode & 7);
  xString::scan_list_nc(text.c_str(), word, (mode >> 3) & 7);
  xString::scan_list_partial(text.c_str(), word);
  xString::find_token(text.c_str(), word);
  xString::scan_nc(text.c_str(), word);
  xString::is_html(text.c_str());
  xString::is_html_block_element(text.c_str());
  char errors[256] = "";
  for (const std::string& p : parts) xString::css_property_error(errors, p.c_str(), word);
}

// Fields written by the system's writers read back equal, the record's
// structure included. The bare form encloses only for CR, quote and comma,
// so fields with a line feed take the enclosed form there.
void round_trip(const std::vector<std::string>& fields, bool as_required) {
  size_t need = 4;
  for (const std::string& f : fields) need += 2 * f.size() + 3;
  std::vector<char> record(need, 0);
  int position = 0;
  for (const std::string& f : fields) {
    uint32_t flags = 0;
    if (as_required && f.find('\n') == std::string::npos) flags = CSV_APF_QUOTE_AS_REQUIRED;
    if (csvString::append_field(f.c_str(), record.data(), &position, static_cast<int>(need), flags) < 0) {
      std::abort();
    }
  }
  csvString reader;
  reader.set_record(record.data());
  std::vector<char> buffer(need);
  for (const std::string& f : fields) {
    const int result = reader.get_field(buffer.data(), static_cast<int>(need), 1);
    if (result != static_cast<int>(f.size()) || f != buffer.data()) std::abort();
  }
  if (reader.get_field(buffer.data(), static_cast<int>(need), 1) >= 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t mode = data[0];
  const std::vector<std::string> parts = segments(data + 1, size - 1);
  read_every_way(parts, mode);
  if (parts.size() <= 64) {
    round_trip(parts, false);
    round_trip(parts, true);
  }
  return 0;
}
