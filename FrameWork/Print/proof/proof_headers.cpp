// The proof's own HTML around the documents: the project head with or
// without a cover, the single-document head and end, the file header and
// the page header, and the default texts of a single-document proof.
#include <cstring>
#include <string>

#include "FrameWork/Print/proof/proof.h"
#include "FrameWork/Print/proof/proof_detail.h"
#include "FrameWork/Support/core/app_settings.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/strings/date_format.h"

namespace proof_detail {

// The search goes on behind each match in the original text, so inserted text is not searched
// again: "ab" replaced by "abc" turns "xabab" into "xabcabc". The searched text must not be empty,
// since an empty one would match at the same place without end.
std::string replace_exact(const std::string& text, const char* what, const std::string& with) {
  std::string out;
  const size_t length = std::strlen(what);
  size_t from = 0;
  for (size_t at = text.find(what, 0, length); at != std::string::npos; at = text.find(what, from, length)) {
    out.append(text, from, at - from);
    out += with;
    from = at + length;
  }
  out.append(text, from, std::string::npos);
  return out;
}

// The name starts after the last delimiter of either kind, so "C:\docs/a.htm" gives "a.htm". A
// path that ends in a delimiter gives an empty name.
std::string file_name_part(const char* path) {
  if (!path) return "";
  const char* name = path;
  for (const char* at = path; *at; ++at)
    if (*at == '/' || *at == '\\') name = at + 1;
  return name;
}

bool read_whole(HANDLE file, std::string* text) {
  uint64_t position = 0;
  if (file::get_position(file, &position, 1) < 0) return false;
  if (file::set_position(file, 0, 1) < 0) return false;
  text->clear();
  char block[65536];
  for (;;) {
    int done = 0;
    const int result = file::read(file, block, sizeof block, &done);
    // Bytes are appended before the result is examined, so data delivered together with ERROR_EOD
    // is kept. A file of exactly 65536 bytes fills one block and needs a second read to find its
    // end.
    if (done > 0) text->append(block, static_cast<size_t>(done));
    if (result == ERROR_EOD || (result >= 0 && done < static_cast<int>(sizeof block))) break;
    if (result < 0) {
      // The caller's position is restored on failure too, so later appends still go to the right
      // place. The text then holds what was read up to that point.
      file::set_position(file, position, 1);
      return false;
    }
  }
  return file::set_position(file, position, 1) >= 0;
}

bool write_at_start(HANDLE file, const std::string& text) {
  uint64_t position = 0;
  if (file::get_position(file, &position, 1) < 0) return false;
  bool ok = true;
  // The write takes its length as an int, so the text goes out in parts of 1 GiB, each at its own
  // offset. A text of 2.5 GiB takes three writes.
  for (size_t at = 0; ok && at < text.size(); at += 1 << 30) {
    const size_t part = std::min<size_t>(text.size() - at, 1 << 30);
    ok = file::write(file, text.data() + at, static_cast<int>(part), at) >= 0;
  }
  file::set_position(file, position, 1);
  return ok;
}

// The length is passed as an int, so one text must stay below 2 GiB. The HTML writers keep to this
// by flushing whenever about 1 MiB has gathered.
int write_text(HANDLE file, const std::string& text) {
  if (text.empty()) return 0;
  return file::write(file, text.data(), static_cast<int>(text.size()));
}

}  // namespace proof_detail

int proof::write_out(const std::string& text) { return proof_detail::write_text(output_file, text); }

std::string proof::template_text(const char* user, const char* resource, int* result) {
  *result = 0;
  // Only a null pointer selects the built-in resource. An empty user template is a valid choice
  // and gives an empty text.
  if (user) return user;
  const char* text = proof_resources::find(resource);
  if (!text) {
    *result = ERROR_RESOURCE;
    return "";
  }
  return text;
}

int proof::write_project_cover() {
  const bool with_cover = (options & PRF_ADD_COVER_PAGE) != 0;
  int result = 0;
  const std::string head = with_cover ? template_text(cover_template, "PROOF_TEMPLATE_COVER", &result)
                                      : template_text(no_cover_template, "PROOF_TEMPLATE_NOCOVER", &result);
  if (result < 0) return result;
  // Both templates are fetched before anything is written, so a missing resource leaves the output
  // file as it was.
  const std::string heading = template_text(html_heading_template, "PROOF_TEMPLATE_HEADER", &result);
  if (result < 0) return result;
  std::string out;
  expand_template(head.c_str(), TW_COVER, &out, heading.c_str());
  write_out(out);
  return 0;
}

int proof::write_file_header() {
  if (options & PRF_PROJECT) {
    // The first document needs no break of its own unless the summary option is set. Each later
    // one starts on a new page.
    if (files_written != 0 || (options & PRF_ADD_SUMMARY))
      write_out("<DIV STYLE=\"Page-Break-Before: Always\"></DIV>\r\n");
    const std::string file_name = proof_detail::file_name_part(full_name);
    // Links in other documents lead to this anchor. For "/docs/ex1.htm" it is "pqpex1.htm", the
    // same name that proof_html builds from a link to "ex1.htm".
    if (!file_name.empty()) write_out("<A NAME=\"pqp" + file_name + "\"></A>\r\n");
  }
  // The file header takes the place of the page header at the start of a document. The page header
  // is used there only when no file header was asked for.
  if (options & PRF_ADD_FILE_HEADER) {
    int result = 0;
    const std::string text = template_text(file_header_template, "PROOF_TEMPLATE_FILE", &result);
    if (result < 0) return result;
    std::string out;
    expand_template(text.c_str(), TW_FILE_HEADER, &out);
    write_out(out);
    return 0;
  }
  std::string out;
  const int result = write_page_header(&out);
  if (result < 0) return result;
  write_out(out);
  return 0;
}

// The header goes into the caller's string, not to the file, so that proof_html can place it
// before or after the tag that causes the break. Without the option the string is left alone and
// the result is 0.
int proof::write_page_header(std::string* buffer) {
  if (!(options & PRF_ADD_PAGE_HEADER)) return 0;
  int result = 0;
  const std::string text = template_text(page_header_template, "PROOF_TEMPLATE_PAGE", &result);
  if (result < 0) return result;
  expand_template(text.c_str(), TW_PAGE_HEADER, buffer);
  return 0;
}

int proof::write_single_file_header(mapped_data* document) {
  // A project proof has one head for all its documents, so nothing is written per document here or
  // in the footer.
  if (options & PRF_PROJECT) return 0;
  const char* text = proof_resources::find("PROOF_TEMPLATE_SFCOVER");
  if (!text) return ERROR_RESOURCE;
  write_out(proof_detail::replace_no_case(text, "{name}",
                                          proof_detail::file_name_part(document ? document->get_filename() : nullptr)));
  return 0;
}

int proof::write_single_file_footer() {
  if (options & PRF_PROJECT) return 0;
  write_out("\r\n</BODY>\r\n</HTML>\r\n");
  return 0;
}

// Only fields that are still null are filled, so texts set by the view win. The fields then point
// into this object's own buffers, or at the document's file name, which must stay alive while the
// proof uses it.
void proof::load_default_info(mapped_data* document) {
  const char* path = document ? document->get_filename() : nullptr;
  if (!modified_time && path && *path) {
    FILETIME time{};
    if (file::get_modified_time(path, &time) >= 0) {
      date::file_time_to_string(time, modified_time_text, 0x2000011);
      modified_time = modified_time_text;
    }
  }
  if (!full_name && path) full_name = path;
  static const char* const keys[4] = {"Project-Name", "Project-Description", "Project-Revision", "Project-Comments"};
  const char** fields[4] = {&project_name, &project_description, &project_revision, &project_comments};
  for (int i = 0; i < 4; ++i) {
    char value[1024] = {};
    const bool found = app_settings::get_environment_variable(keys[i], value, sizeof value) >= 0;
    // A variable that is not set becomes a single space, so the field still points at a text.
    info_texts[i] = found ? value : " ";
    if (!*fields[i]) *fields[i] = info_texts[i].c_str();
  }
}
