// Page headers and footers: the substitution codes of the header and footer
// HTML ("[page-no]", "[date-time mm/dd/yy hh:mm]" ...) replaced with the
// values of the job and the page, and the result drawn by the simple HTML
// renderer in the boxes the header positions give.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Print/print/i_print.h"
#include "FrameWork/Print/print/print_detail.h"
#include "FrameWork/Print/print/print_strings.h"
#include "FrameWork/SGML/html/html_render.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/trace_log.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/strings/date.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/date_zone.h"
#include "FrameWork/Support/strings/xstring_pcdata.h"

namespace {

// Longest translated text without its terminating null. A buffer passed to head_translate needs
// OUTPUT_LIMIT + 1 = 4096 bytes, the size head_write and foot_write allocate.
constexpr int OUTPUT_LIMIT = 4095;
constexpr size_t WORD_LIMIT = 63;
// Size the caller's error buffer must have: fail() is given no size and cuts its message to 255
// characters plus the null.
constexpr int ERROR_TEXT_SIZE = 256;

// The values index keywords, so both lists must keep the same order. A code added here but not
// there leaves a null pointer at the end of keywords, which find_keyword would compare with a
// string.
enum head_code {
  code_date_time, code_page_no, code_pages, code_seq_no, code_seq_pages, code_file_create, code_file_modified,
  code_filename, code_path, code_file_type, code_project_create, code_project_modified, code_project_filename,
  code_project_path, code_project_name, code_project_description, code_project_application, code_project_matter,
  code_project_client_name, code_project_agent_name, code_project_revision, code_project_comments,
  code_entry_type, code_entry_description, code_entry_comment, code_entry_edit_status, code_count
};

const char* const keywords[code_count] = {
    "date-time", "page-no", "pages", "seq-no", "seq-pages", "file-create", "file-modified", "filename", "path",
    "file-type", "project-create", "project-modified", "project-filename", "project-path", "project-name",
    "project-description", "project-application", "project-matter", "project-client-name", "project-agent-name",
    "project-revision", "project-comments", "project-entry-type", "project-entry-description",
    "project-entry-comment", "project-entry-edit-status",
};

struct format_word {
  const char* word;
  int flags;
};
const format_word format_words[] = {
    {"mm/dd/yy", 0},          {"mm/dd/yyyy", 1},          {"mm-dd-yy", 0x10000},    {"mm-dd-yyyy", 0x10001},
    {"mm.dd.yy", 0x40000},    {"mm.dd.yyyy", 0x40001},    {"hh:mm", 0x1000000},     {"hh:mmpm", 0x1000010},
};

int find_keyword(const std::string& word) {
  for (int i = 0; i < code_count; ++i)
    if (word == keywords[i]) return i;
  return -1;
}

// Returns -1 for an unknown word because 0 is a valid result: "mm/dd/yy" has the flags 0. Callers
// must test for < 0, not for zero.
int find_format(const std::string& word) {
  for (const auto& f : format_words)
    if (word == f.word) return f.flags;
  return -1;
}

// The translated text, never longer than OUTPUT_LIMIT characters.
class head_output {
 public:
  // Terminates the buffer at once, so the caller gets an empty string even if the translation
  // fails before the first add.
  explicit head_output(char* out) : out_(out) { out_[0] = 0; }
  // Text past the limit is dropped without an error. With length_ at 4090, adding 10 characters
  // copies 5 and leaves length_ at 4095; after that room is 0. length_ never exceeds OUTPUT_LIMIT,
  // so the unsigned subtraction can't wrap.
  void add(const char* text, size_t n) {
    const size_t room = size_t(OUTPUT_LIMIT) - length_;
    if (n > room) n = room;
    std::memcpy(out_ + length_, text, n);
    length_ += n;
    out_[length_] = 0;
  }
  void add(const char* text) { add(text, std::strlen(text)); }
  // Texts of the job go through here because the output is read as HTML: a file name such as
  // "A&B.htm" must arrive as character data, not as markup. A null or empty text adds nothing. The
  // work buffer has eight characters for each source byte plus 16, so these 7 bytes get 72.
  void add_escaped(const char* text) {
    if (!text || !text[0]) return;
    std::string escaped(std::strlen(text) * 8 + 16, '\0');
    int position = 0;
    xString::append_string_as_pcdata(text, escaped.data(), &position, int(escaped.size()), 0);
    add(escaped.c_str());
  }

 private:
  char* out_;
  size_t length_ = 0;
};

// A code being read: the keyword, "Z" and up to two format words.
struct head_code_s {
  int code = -1;
  bool utc = false;
  // -1 marks a format that wasn't given; append_date then uses mm/dd/yy for the first and leaves
  // out the second.
  int formats[2] = {-1, -1};
};

// Reads the source once from left to right, with at_ as the read position shared by the methods.
// run() copies plain text, read_code() parses one code and append_value() writes its value. The
// first bad code ends the translation, with the text before it already in the output.
class head_translator {
 public:
  head_translator(const char* source, char* error, int* position) : at_(source), start_(source), error_(error),
                                                                     position_(position) {}

  int run(const job_info_s& job, head_output* out) {
    while (*at_) {
      // Plain text is copied unescaped, since the source is HTML itself. A "]" outside a code is
      // ordinary text.
      if (*at_ != '[') {
        const char* next = std::strchr(at_, '[');
        const size_t n = next ? size_t(next - at_) : std::strlen(at_);
        out->add(at_, n);
        at_ += n;
        continue;
      }
      // A doubled bracket gives one literal bracket, so "[[page-no]" comes out as "[page-no]".
      // Tested before a code is read, or the second "[" would become part of a keyword.
      if (at_[1] == '[') {
        out->add("[", 1);
        at_ += 2;
        continue;
      }
      // Set before the code is parsed, so after a failure it holds the offset of the bad code's
      // "[". In "Page [page-no] of [pags]" that is 18, with the error text "Invalid keyword:
      // pags".
      if (position_) *position_ = int(at_ - start_);
      ++at_;
      head_code_s code;
      const int result = read_code(&code);
      if (result < 0) return result;
      append_value(job, code, out);
    }
    return 0;
  }

 private:
  int fail(const std::string& text) {
    if (error_) std::snprintf(error_, ERROR_TEXT_SIZE, "%s", text.c_str());
    return ERROR_SYNTAX;
  }
  void skip_blanks() {
    while (*at_ == ' ') ++at_;
  }
  // A word up to "]", a blank or the end; false when it grows past the limit.
  bool read_word(std::string* word) {
    word->clear();
    while (*at_ && *at_ != ']' && *at_ != ' ') {
      if (word->size() == WORD_LIMIT) return false;
      word->push_back(*at_++);
    }
    return true;
  }
  int read_format(int* flags) {
    std::string word;
    // The rest of a word that is too long is still collected, so the message names as much of it
    // as the error buffer holds. read_code shows just the first nine characters of such a keyword.
    if (!read_word(&word)) {
      while (*at_ && *at_ != ']' && *at_ != ' ') word.push_back(*at_++);
      return fail("Invalid keyword: " + word);
    }
    *flags = find_format(word);
    if (*flags < 0) return fail("Invalid keyword: " + word);
    return 0;
  }

  // Starts just after the "[". "[date-time Z mm/dd/yy hh:mm]" gives code_date_time, utc true and
  // the formats 0 and 0x1000000. The keyword runs up to a blank or "]", so Z needs a blank before
  // it: "date-timeZ" is an unknown keyword. Z or a format after a keyword that isn't a date is
  // parsed and then ignored.
  int read_code(head_code_s* code) {
    std::string word;
    if (!read_word(&word)) return fail("Invalid keyword: " + word.substr(0, 9) + "...");
    // Tested before the lookup, so that "[page" is reported as cut off and not as an unknown
    // keyword.
    if (!*at_) return fail("Premature end of data");
    code->code = find_keyword(word);
    if (code->code < 0) return fail("Invalid keyword: " + word);
    skip_blanks();
    if (*at_ == 'Z') {
      code->utc = true;
      ++at_;
    }
    skip_blanks();
    for (int i = 0; i < 2; ++i) {
      if (!*at_ || *at_ == ']') break;
      const int result = read_format(&code->formats[i]);
      if (result < 0) return result;
      skip_blanks();
    }
    if (!*at_) return fail("Premature end of data");
    ++at_;  // the closing "]"
    return 0;
  }

  // Times arrive in UTC and are shown in local time unless the code has Z. A zero time, or one
  // that can't be converted to a SYSTEMTIME, adds nothing.
  static void append_date(FILETIME utc, const head_code_s& code, head_output* out) {
    if (date::is_zero_file_time(utc)) return;
    FILETIME shown = utc;
    if (!code.utc) date::utc_to_local_time(&utc, &shown);
    SYSTEMTIME st{};
    if (date::filetime_to_systemtime(&shown, &st) < 0) return;
    char text[128];
    date::date_to_string(st, text, code.formats[0] < 0 ? 0 : code.formats[0]);
    out->add(text);
    if (code.formats[1] >= 0) {
      date::date_to_string(st, text, code.formats[1]);
      out->add(" ");
      out->add(text);
    }
  }
  // A missing name or a file whose time can't be read leaves the code empty instead of failing the
  // whole header.
  static void append_file_date(const char* name, bool created, const head_code_s& code, head_output* out) {
    if (!name || !name[0]) return;
    FILETIME time{};
    const int result = created ? file::get_create_time(name, &time) : file::get_modified_time(name, &time);
    if (result >= 0) append_date(time, code, out);
  }
  // Zero counts as not known and writes nothing, so a counter still at the 0 that start_job gave
  // it leaves a gap rather than "0".
  static void append_number(uint32_t value, head_output* out) {
    if (!value) return;
    char text[16];
    std::snprintf(text, sizeof text, "%u", value);
    out->add(text);
  }
  static void append_name_part(const char* name, bool folder, head_output* out) {
    if (!name || !name[0]) return;
    std::string part(std::strlen(name) + 2, '\0');
    if (folder) file::get_path(name, part.data(), int(part.size()));
    else file::get_filename(name, part.data(), int(part.size()));
    out->add_escaped(part.c_str());
  }

  void append_value(const job_info_s& job, const head_code_s& code, head_output* out) {
    switch (code.code) {
      case code_date_time: {
        FILETIME start{};
        // start_time is taken once in start_job, not read from the clock here, so pages printed
        // late in a long job show the same time as the first.
        if (date::systemtime_to_filetime(&job.start_time, &start) >= 0) append_date(start, code, out);
        break;
      }
      case code_page_no:
        // A label replaces the number even when it is empty: a non-null "" writes nothing, and
        // append_number isn't reached.
        if (job.page_label) out->add_escaped(job.page_label);
        else append_number(job.page_number, out);
        break;
      case code_pages: append_number(job.page_count, out); break;
      case code_seq_no: append_number(job.sequence_number, out); break;
      case code_seq_pages: append_number(job.sequence_count, out); break;
      case code_file_create: append_file_date(job.file_name, true, code, out); break;
      case code_file_modified: append_file_date(job.file_name, false, code, out); break;
      case code_filename: append_name_part(job.file_name, false, out); break;
      case code_path: append_name_part(job.file_name, true, out); break;
      case code_file_type:
        if (job.file_type) {
          char description[256] = {};
          if (file_types::get_type_description(job.file_type, description) >= 0) out->add_escaped(description);
        }
        break;
      case code_project_create: append_file_date(job.project_file, true, code, out); break;
      case code_project_modified: append_file_date(job.project_file, false, code, out); break;
      case code_project_filename: append_name_part(job.project_file, false, out); break;
      case code_project_path: append_name_part(job.project_file, true, out); break;
      case code_project_name: out->add_escaped(job.project_name); break;
      case code_project_description: out->add_escaped(job.project_description); break;
      case code_project_application: out->add_escaped(job.project_application); break;
      case code_project_matter: out->add_escaped(job.project_matter); break;
      case code_project_client_name: out->add_escaped(job.project_client_name); break;
      case code_project_agent_name: out->add_escaped(job.project_agent_name); break;
      case code_project_revision: out->add_escaped(job.project_revision); break;
      case code_project_comments: out->add_escaped(job.project_comments); break;
      case code_entry_type: out->add_escaped(job.entry_type); break;
      case code_entry_description: out->add_escaped(job.entry_description); break;
      case code_entry_comment: out->add_escaped(job.entry_comments); break;
      case code_entry_edit_status: out->add_escaped(job.entry_edit_status); break;
      default: break;
    }
  }

  const char* at_;
  const char* start_;
  char* error_;
  int* position_;
};

using print_detail::twips_of;

// Tells severe errors from ordinary ones by the two top bits: 0xC0000001 is severe, 0x80000001 is
// negative but not severe. Callers here pass severe codes on unchanged and handle the others
// themselves.
bool is_severe(int result) { return result < 0 && static_cast<uint32_t>(result) >= 0xC0000000u; }

}  // namespace

// error and position may be null. The outputs are reset before job and source are tested, so they
// are defined on those returns too. A null source counts as an empty header: output "" and result
// 0.
int i_print::head_translate(const char* source, char* output, char* error, int* position) {
  if (!output) return ERROR_PARAMETER;
  head_output out(output);
  if (error) error[0] = 0;
  if (position) *position = 0;
  if (!job) {
    mb::internal("i_print::head_translate", 1, -1);
    return ERROR_CONDITION;
  }
  if (!source) return 0;
  head_translator translator(source, error, position);
  return translator.run(*job, &out);
}

namespace {

// HTML errors of a header or footer: shown once per job and logged.
void report_html_errors(i_print* engine, const char* which, const char* log_line) {
  // Header and footer share this flag, so a job with errors in both shows and logs just the first.
  if (engine->flags & IP_HEAD_ERROR_SHOWN) return;
  engine->flags |= IP_HEAD_ERROR_SHOWN;
  mb::ok(print_strings::module(), print_strings::MSG_HEAD_HTML_ERRORS, which);
  support::log_message(log_line, 0);
  support::log_append_log(engine->renderer->get_log(), nullptr);
}

}  // namespace

// Draws the header straight to dc; a header_flag of 0 means there is nothing to draw. With a
// horizontal position of 360 and an offset_x of 100, the box starts at x = 260 and ends 260 before
// device_width.
int i_print::head_write(print_options_s* metrics) {
  if (!metrics || !metrics->header_flag) return 0;
  const int v = twips_of(metrics->header_vertical), h = twips_of(metrics->header_horizontal);
  const int x = h > metrics->offset_x ? h - metrics->offset_x : metrics->offset_x;
  const int y = v > metrics->offset_y ? v - metrics->offset_y : metrics->offset_y;
  win::RECT box{x, y, metrics->device_width - x, metrics->device_height - y};
  std::string html(OUTPUT_LIMIT + 1, '\0');
  int result = head_translate(metrics->header_data, html.data(), nullptr, nullptr);
  if (is_severe(result)) return result;
  if (result < 0) {
    mb::internal("i_print::head_write", 1, result);
    return ERROR_CONDITION;
  }
  // Created on first use and kept in the engine, so header and footer work with the same renderer.
  if (!renderer) renderer = std::make_unique<html_render>();
  result = renderer->render(dc, &box, html.c_str());
  if (is_severe(result)) return result;
  if (result < 0) report_html_errors(this, "header", "Error in HTML page header code:");
  return 0;
}

int i_print::foot_write(print_options_s* metrics) {
  if (!metrics || !metrics->header_flag) return 0;
  const int v = twips_of(metrics->header_vertical), h = twips_of(metrics->header_horizontal);
  const int x = h > metrics->offset_x ? h - metrics->offset_x : metrics->offset_x;
  const int y = v > metrics->offset_y ? v - metrics->offset_y : metrics->offset_y;
  std::string html(OUTPUT_LIMIT + 1, '\0');
  int result = head_translate(metrics->footer_data, html.data(), nullptr, nullptr);
  if (is_severe(result)) return result;
  if (result < 0) {
    mb::internal("i_print::foot_write", 1, result);
    return ERROR_CONDITION;
  }
  if (!renderer) renderer = std::make_unique<html_render>();
  win::RECT box{x, 0, metrics->device_width - x, metrics->device_height - y};
  // This pass gets no device context; render_only then draws on dc. render_only is given no HTML
  // and works on what render() left in the renderer, so nothing else may use the renderer between
  // the two calls.
  result = renderer->render(nullptr, &box, html.c_str());
  if (is_severe(result)) return result;
  if (result < 0) report_html_errors(this, "footer", "Error in HTML page footer code:");
  // With a paper_height of 15840 and v = 360, the position passed is 15840 - 720 = 15120.
  result = renderer->render_only(dc, metrics->paper_height - 2 * v, 0);
  if (is_severe(result)) return result;
  if (result < 0) {
    mb::internal("i_print::foot_write", 3, result);
    return ERROR_CONDITION;
  }
  return 0;
}
