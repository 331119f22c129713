// Content tests for EDGAR files that are not XML form documents: the return
// copy of a filing, the composite archive, the acceptance message and the
// compressed EDGARLink Online file; plus the submission statistics and the
// document headers of an EDGAR SGML submission.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mapped_data_seam.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/work_buffers.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/filetypes/file_types_detect_detail.h"
#include "FrameWork/Support/filetypes/file_types_namespaces.h"
#include "FrameWork/Support/filetypes/zlib_wrapper.h"
#include "FrameWork/Support/strings/xstring_ascii.h"

using namespace file_types_detect;

namespace {

using xString::detail::is_white;

// Shortens the string in place. The empty test must come first because back() on an empty string
// is undefined; a string of white space only ends up empty.
void trim_right(std::string& text) {
  while (!text.empty() && is_white(text.back())) text.pop_back();
}

// A line split at its first ':' into a name and a value.
struct name_value {
  std::string name, value;
};

// Only the first colon divides, so "TIME: 12:30" gives the name "TIME" and the value "12:30". A
// line without a colon becomes the name as a whole, with its trailing white space kept and an
// empty value.
name_value split_line(const char* line) {
  name_value out;
  const char* p = line;
  while (is_white(*p)) p++;
  const char* colon = std::strchr(p, ':');
  if (!colon) {
    out.name = p;
    return out;
  }
  out.name.assign(p, size_t(colon - p));
  trim_right(out.name);
  const char* v = colon + 1;
  while (*v == ' ' || *v == '\t') v++;
  out.value = v;
  trim_right(out.value);
  return out;
}

constexpr int SEC_LONGEST_READ = 256;

}  // namespace

// Accepts a text whose first six lines are a rule, four named lines in fixed order, and a rule
// again. Only the names before the colons are compared, not the values. The file data is written
// after all six lines have matched, so a refusal leaves it unchanged.
int file_types::is_sec_return_copy(signature_control_s* control) {
  static const std::string rule(50, '#');
  static const char* const names[] = {"Document Number", "File Name", "Type", "Description"};
  line_reader lines(control->text, control->text_length, SEC_LONGEST_READ);
  for (int n = 0; n < 6; n++) {
    // A line the head's end cuts off is not examined.
    if (lines.next() != 1) return 0;
    const char* line = lines.line();
    if (n == 0 || n == 5) {
      // The whole line must equal the 50 signs, so one more sign or a trailing space is a
      // mismatch.
      if (rule != line) return 0;
    } else if (split_line(line).name != names[n - 1]) {
      return 0;
    }
  }
  control->data->f_type = FT_SEC_RETURN_COPY;
  set_description(control, "SEC EDGAR Return Copy");
  return 1;
}

// Makes one pass over the lines, counting marker hits and following the header's sections in
// state: 1 company data, 2 filing values, 3 business address, 4 mail address, 5 former company.
// Acceptance needs three hits and a state of at least 2, so company data alone is not enough.
int file_types::is_sec_composite(signature_control_s* control) {
  static const char* const markers[] = {"<SEC-DOCUMENT>", "<SEC-HEADER>", "<ACCEPTANCE-DATETIME>", "</SEC-HEADER>"};
  line_reader lines(control->text, control->text_length, SEC_LONGEST_READ);
  int markers_seen = 0, state = 0;
  std::string company, form, street, city, region, postal;
  while (lines.next() == 1) {
    const char* line = lines.line();
    if (std::strcmp(line, "-----BEGIN PRIVACY-ENHANCED MESSAGE-----") == 0) markers_seen++;
    // Hits are counted per line and per marker, so a repeated marker counts again and one line can
    // add several.
    for (const char* marker : markers)
      if (contains(line, marker)) markers_seen++;
    if (contains(line, "COMPANY DATA:")) {
      // State never returns to 0, so a second block ends the loop. Markers after that point are
      // not counted either; the three needed must have been met by then.
      if (state != 0) break;  // a second filer's data is never read
      state = 1;
    }
    if (contains(line, "COMPANY CONFORMED NAME:")) company = split_line(line).value;
    if (contains(line, "FORM TYPE:")) form = split_line(line).value;
    if (contains(line, "FILING VALUES:")) state = 2;
    // State 3 keeps the address open over the lines that follow its heading. The heading itself
    // passes through the same tests.
    if (contains(line, "BUSINESS ADDRESS:") || state == 3) {
      if (contains(line, "STREET 1:")) street = split_line(line).value;
      if (contains(line, "CITY:")) city = split_line(line).value;
      if (contains(line, "STATE:")) region = split_line(line).value;
      if (contains(line, "ZIP:")) postal = split_line(line).value;
      state = 3;
    }
    // This must come after the address block, which sets state back to 3 on this very line. Set
    // here, 4 closes the business address, so the street and city of the mail address do not
    // replace those already read.
    if (contains(line, "MAIL ADDRESS:")) state = 4;
    if (contains(line, "FORMER COMPANY:")) state = 5;
  }
  if (state < 2 || markers_seen < 3) return 0;
  file_data_s* data = control->data;
  data->f_type = FT_SEC_COMPOSITE_EDGAR;
  set_description(control, "SEC Composite EDGAR Archive");
  store_meta(control, &data->author, company.c_str());
  store_meta(control, &data->description, form.c_str());
  // The separators are added even for parts that were not found: with only a city the result is ",
  // CITY, , ".
  std::string address = street + ", " + city + ", " + region + ", " + postal;
  store_meta(control, &data->comments, address.c_str());
  return 1;
}

// HTML is refused first, so a web page quoting such a message is not taken for one. Every hit of a
// text on a line counts, so six hits need not be six different texts.
int file_types::is_sec_message(signature_control_s* control) {
  static const char* const texts[] = {"THE FOLLOWING SUBMISSION", "COMPANY:",          "FORM TYPE:",
                                      "NUMBER OF DOCUMENTS:",     "TEST FILING:",      "CONFIRMING COPY:",
                                      "ACCESSION NUMBER:",        " FORM TYPE UNKNOWN "};
  if (is_html(control)) return 0;
  line_reader lines(control->text, control->text_length, SEC_LONGEST_READ);
  int count = 0;
  while (lines.next() == 1)
    for (const char* text : texts)
      if (contains(lines.line(), text)) count++;
  if (count < 6) return 0;
  control->data->f_type = FT_SEC_MESSAGE;
  set_description(control, "SEC Acceptance Message");
  return 1;
}

// ---- Compressed EDGARLink Online files ----

namespace {

// The sub-type a compressed submission's first record names, later rows
// replacing earlier ones.
uint32_t compressed_sub_type(const char* xml) {
  // The loop over the rows does not stop at a match, so the order of rows decides when a text
  // holds several of these namespaces. The caller passes the code on as its own result, where 0
  // means no submission, so no code in this table may be 0.
  static const struct {
    ns_id ns;
    uint32_t code;
  } rows[] = {{NS_EDGAR_13F, FT_XML_EDGAR_COM_13F},       {NS_EDGAR_13H, FT_XML_EDGAR_COM_13H},
              {NS_EDGAR_ATS, FT_XML_EDGAR_COM_ATS},       {NS_EDGAR_MA, FT_XML_EDGAR_COM_MA},
              {NS_EDGAR_SDR, FT_XML_EDGAR_COM_SDR},       {NS_EDGAR_REG_A, FT_XML_EDGAR_COM_RGA},
              {NS_EDGAR_C, FT_XML_EDGAR_COM_C},           {NS_EDGAR_17A, FT_XML_EDGAR_COM_17A},
              {NS_EDGAR_17H, FT_XML_EDGAR_COM_17H},       {NS_EDGAR_CFP, FT_XML_EDGAR_COM_CFP},
              {NS_EDGAR_TA, FT_XML_EDGAR_COM_TA},         {NS_EDGAR_N_CEN, FT_XML_EDGAR_COM_CEN},
              {NS_EDGAR_N_PORT, FT_XML_EDGAR_COM_NPT},    {NS_EDGAR_24F_2, FT_XML_EDGAR_COM_24F_2},
              {NS_EDGAR_OWNERSHIP, FT_XML_EDGAR_COM_144}, {NS_EDGAR_N_PX, FT_XML_EDGAR_COM_NPX},
              {NS_EDGAR_13DG, FT_XML_EDGAR_COM_13DG},     {NS_EDGAR_N_CR, FT_XML_EDGAR_COM_NCR},
              {NS_EDGAR_SHO, FT_XML_EDGAR_COM_SHO}};
  uint32_t code = FT_XML_EDGAR_COMPRESSED;
  for (const auto& row : rows)
    if (contains(xml, namespace_uri(row.ns))) code = row.code;
  // This runs after the table so that it can override it: a text with the ownership namespace
  // first gets the 144 code, and a submission type of 3, 4 or 5, or its amendment, then changes
  // that to the Section 16 code. When legacy_section_16() is true the table's result stands.
  if (!legacy_section_16())
    for (const char* type : {"submissionType>3<", "submissionType>3/A<", "submissionType>4<", "submissionType>4/A<",
                             "submissionType>5<", "submissionType>5/A<"})
      if (contains(xml, type)) code = FT_XML_EDGAR_COM_S16;
  return code;
}

// The first record inflated and looked at; 0 when it is not a submission.
uint32_t inspect_first_record(const uint8_t* data, uint32_t length) {
  big_buffer inflated;
  if (!inflated.text) return 0;
  // Passed in as the room available and read back as the inflated size. One byte is held back for
  // the terminating zero.
  int size = BIG_BUFFER_SIZE - 1;
  // The length is handed on as an int, and a larger value would not fit.
  if (length > 0x7FFFFFFFu) return 0;
  if (zlib::uncompress(inflated.text, &size, data, int(length)) < 0) return 0;
  // The size is checked again because the next line uses it as an index for writing.
  if (size < 0 || size >= BIG_BUFFER_SIZE) return 0;
  inflated.text[size] = 0;
  if (!contains(inflated.text, "<edgarSubmission")) return 0;
  return compressed_sub_type(inflated.text);
}

// Reads four bytes, highest first: 00 00 01 2C gives 300. The casts come before the shifts because
// a byte promoted to int, shifted left by 24, could reach the sign bit.
uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

}  // namespace

// Treats the file as a run of records, each made of a 4-byte packed size, a 4-byte unpacked size
// and the packed bytes. It walks the headers within the first 64 KB and inflates just the first
// record to find the sub-type.
int file_types::is_edgarlink_online(signature_control_s* control) {
  file_data_s* data = control->data;
  const uint8_t* bytes = control->raw;
  int64_t count = head_length(control);
  std::vector<uint8_t> read;
  HANDLE handle = data->f_handle;
  // With an open handle the start of the file is read afresh from offset 0; otherwise the bytes
  // already held by the control are used.
  if (handle && handle != INVALID_HANDLE_VALUE) {
    uint64_t size = 0, position = 0;
    if (!file::get_size_and_position(handle, &size, &position)) {
      uint32_t size32 = 0;
      int result = file::get_size(handle, &size32);
      if (result < 0) return result;
      size = size32;
    }
    int wanted = int(size < 65536 ? size : 65536);
    read.assign(size_t(wanted) + 10, 0);
    int done = 0;
    int result = file::read(handle, read.data(), wanted, &done, uint64_t(0));
    // Reaching the end of the data is not a failure here; done tells how many bytes arrived.
    if (result < 0 && result != ERROR_EOD) return result;
    bytes = read.data();
    count = done < 0 ? 0 : done;
  }
  if (!bytes && count) return 0;
  // Step 2 to 4: the records' headers, the first one inflated.
  uint64_t file_size = data->f_size;
  int64_t start = 0;
  int whole = 0;
  uint32_t code = 0;
  bool ran_past = false;
  while (start < count) {
    if (start + 8 > count) return 0;
    uint32_t k = be32(bytes + start), u = be32(bytes + start + 4);
    // The sum is made in 64 bits, so a huge k cannot wrap round to a small end. With start 0 and k
    // 300 the record ends at 308.
    int64_t end = start + 8 + int64_t(k);
    // A record must be smaller packed than unpacked and must fit in the file. This turns away most
    // other binary data before anything is inflated.
    if (k >= u || uint64_t(k) >= file_size || uint64_t(end) > file_size) return 0;
    // The record fits in the file but not in the bytes at hand, so the walk stops here without
    // judging it.
    if (end > count) {
      ran_past = true;
      break;
    }
    if (whole == 0) {
      code = inspect_first_record(bytes + start + 8, k);
      if (!code) return 0;
    }
    whole++;
    // Each step moves on by at least the 8 header bytes, so the loop ends even when k is 0.
    start = end;
  }
  // Step 5: the walk ended exactly at the end of what was read, or at least
  // one whole record came before one that runs past it.
  if (ran_past ? whole == 0 : start != count) return 0;
  data->f_type = whole ? code : FT_XML_EDGAR_COMPRESSED;
  return 1;
}

// ---- Submission statistics and document headers ----

int file_types::get_edgar_stats(signature_control_s* control, const char* extra) {
  // Collects four values from inside the edgarSubmission element and stores them as file
  // properties. Tags before that element are skipped, so a "name" outside it is not picked up.
  static const char* const names[] = {"submissionType", "name", "filerId", "periodOfReport"};
  std::string values[4];
  token_reader words(control->text, 1024);
  char name[256];
  bool inside = false;
  while (words.next() >= 0) {
    const char* word = words.word();
    if (word[0] != '<') continue;
    local_name(word, name);
    if (!inside) {
      inside = std::strcmp(name, "edgarSubmission") == 0;
      continue;
    }
    for (int i = 0; i < 4; i++) {
      // The first value that is not empty wins; later elements of the same name are passed over.
      if (std::strcmp(name, names[i]) != 0 || !values[i].empty()) continue;
      char text[128];
      collect_text(words, text, i == 1 ? 128 : 32);
      values[i] = text;
      break;
    }
  }
  // Called before any store_meta here, and also when no value was found.
  restart_meta(control);
  file_data_s* data = control->data;
  // title = submission type, subject = filer id, author = name, keywords = period
  int order[] = {0, 2, 1, 3};
  // Runs in step with order: targets[1], the subject, takes values[order[1]], which is values[2],
  // the filer id. Both arrays must be changed together.
  char** targets[] = {&data->title, &data->subject, &data->author, &data->keywords};
  for (int i = 0; i < 4; i++)
    if (!values[order[i]].empty()) store_meta(control, targets[i], values[order[i]].c_str());
  if (extra && extra[0]) store_meta(control, &data->options, extra);
  return 0;
}

// Reads the tagged lines at the head of a document into the header. A caller that only wants the
// yes or no answer may pass a null header; the fields then go to a local one.
int file_types::get_edgar_document_header(const char* text, int* /*unused*/, edgar_doc_header_s* header) {
  edgar_doc_header_s local{};
  if (!header) header = &local;
  std::memset(header, 0, sizeof *header);
  if (!text) return 0;
  line_reader lines(text, int(std::strlen(text)), 1024);
  static const struct {
    const char* tag;
    size_t offset, size;
  } fields[] = {{"<TYPE>", offsetof(edgar_doc_header_s, type), sizeof header->type},
                {"<SEQUENCE>", offsetof(edgar_doc_header_s, sequence), sizeof header->sequence},
                {"<FILENAME>", offsetof(edgar_doc_header_s, filename), sizeof header->filename},
                {"<DESCRIPTION>", offsetof(edgar_doc_header_s, description), sizeof header->description}};
  while (lines.next() == 1) {
    char* line = lines.line();
    token_reader word(line, 512);
    if (word.next() < 0) return 0;  // a line without a token ends the header
    const char* token = word.word();
    if (xString::detail::equal_no_case(token, "<DOCUMENT>")) continue;
    bool known = false;
    for (const auto& f : fields) {
      if (!xString::detail::equal_no_case(token, f.tag)) continue;
      // The value is whatever follows the tag on its line: "<TYPE>10-K" gives "10-K". If the token
      // is not found in the line as spelled, the value is empty.
      const char* rest = std::strstr(line, token);
      rest = rest ? rest + std::strlen(token) : "";
      while (is_white(*rest)) rest++;
      // Writes through the offset table, so each field listed there must be a char array. Longer
      // values are cut to the field's size with a terminating zero.
      std::snprintf(reinterpret_cast<char*>(header) + f.offset, f.size, "%s", rest);
      known = true;
    }
    if (!known) break;  // "<TEXT>" and anything else end the header
  }
  // A sequence or description alone is not enough; a file name or type must be present.
  return header->filename[0] || header->type[0] ? int(FT_EDGAR_DOCUMENT) : 0;
}

// Gathers the lines up to "<TEXT>", looking at no more than 20, and passes them to the overload
// above. Both outputs are cleared first, so early returns leave no old values behind.
int file_types::get_edgar_document_header(mapped_data* document, int* line_count, edgar_doc_header_s* header) {
  if (header) std::memset(header, 0, sizeof *header);
  if (line_count) *line_count = 0;
  if (!document) return ERROR_PARAMETER;
  std::vector<char> line(size_t(MD_MAX_LINE_LENGTH) + 16, 0);
  std::string text;
  int lines = document->get_total_lines();
  int text_line = -1;
  for (int i = 0; i < lines && i < 20; i++) {
    int length = 0;
    int result = document->read_line(i, line.data(), &length);
    if (result < 0) return result;
    const char* l = line.data();
    // HTML starting before any "<TEXT>" means there is no such header.
    if (contains_no_case(l, "<body") || contains_no_case(l, "<html") || contains_no_case(l, "<head")) break;
    if (text.size() + size_t(length) + 1 > 1048576) break;
    text.append(l, size_t(length));
    text += '\r';
    if (contains_no_case(l, "<text")) {
      text_line = i;
      break;
    }
  }
  if (text_line < 0) return 0;
  // The count includes the "<TEXT>" line: found at index 5, it gives 6, the index of the first
  // content line.
  if (line_count) *line_count = text_line + 1;
  return get_edgar_document_header(text.c_str(), nullptr, header);
}
