// Placeholder expansion: the writers' templates and process_string, the
// page-total markers and their final values written in place.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Print/proof/proof.h"
#include "FrameWork/Print/proof/proof_detail.h"
#include "FrameWork/Support/core/app_settings.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/sysman.h"
#include "FrameWork/Support/files/file_io.h"

namespace {

// The placeholders in the order of their codes.
const char* const placeholders[] = {
    "{Job}",         "{Agent}",       "{Client}",          "{Date}",           "{Name}",
    "{Description}", "{Type}",        "{Page}",            "{TotalPages}",     "{Comments}",
    "{Revisions}",   "{SectionName}", "{ProjectName}",     "{ProjectDescription}",
    "{ProjectRevision}", "{ProjectComments}", "{ModifiedTime}", "{FullName}", "{ProofPage}",
    "{UserName}",    "{UserNameFull}", "{ComputerName}",   "{TotalProofPages}", "{TotalProofContentPages}",
    "{Submission}",  "{Period}",
};
enum {
  P_JOB, P_AGENT, P_CLIENT, P_DATE, P_NAME, P_DESCRIPTION, P_TYPE, P_PAGE, P_TOTAL_PAGES, P_COMMENTS,
  P_REVISIONS, P_SECTION_NAME, P_PROJECT_NAME, P_PROJECT_DESCRIPTION, P_PROJECT_REVISION, P_PROJECT_COMMENTS,
  P_MODIFIED_TIME, P_FULL_NAME, P_PROOF_PAGE, P_USER_NAME, P_USER_NAME_FULL, P_COMPUTER_NAME,
  P_TOTAL_PROOF_PAGES, P_TOTAL_PROOF_CONTENT_PAGES, P_SUBMISSION, P_PERIOD, P_COUNT
};
static_assert(sizeof placeholders / sizeof *placeholders == P_COUNT, "26 placeholders");

const char MARKER_CONTENT[] = "<!-- PQPRFTP  -->";
const char MARKER_ALL[] = "<!-- PQPRFTPC -->";
constexpr int MARKER_SIZE = 17;
// The longest brace group looked up, braces included.
constexpr size_t GROUP_LIMIT = 127;

int find_placeholder(const char* group, size_t length) {
  for (int i = 0; i < P_COUNT; ++i)
    if (std::strlen(placeholders[i]) == length && proof_detail::same_no_case(placeholders[i], group, length)) return i;
  return -1;
}

std::string text_of(const char* field) { return field ? field : ""; }

std::string system_value(int code) {
  char text[1024] = {};
  if (code == P_USER_NAME) {
    sysman::get_user_name_basic(text);
  } else if (code == P_USER_NAME_FULL) {
    char account[1024] = {}, domain[1024] = {};
    sysman::get_user_name(account, domain, text);
    if (!text[0]) std::strcpy(text, account);
  } else {
    sysman::get_computer_name_basic(text);
  }
  return text;
}

// The value of a named item of a pool, or null.
const char* pool_value(xStringPool* pool, const std::string& name) {
  return pool ? pool->item_get_data(name.c_str()) : nullptr;
}

}  // namespace

namespace proof_detail {

bool same_no_case(const char* a, const char* b, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

bool starts_no_case(const char* text, size_t remaining, const char* prefix) {
  const size_t length = std::strlen(prefix);
  return remaining >= length && same_no_case(text, prefix, length);
}

std::string replace_no_case(const std::string& text, const char* what, const std::string& with) {
  std::string out;
  const size_t length = std::strlen(what);
  for (size_t i = 0; i < text.size();) {
    if (starts_no_case(text.data() + i, text.size() - i, what)) {
      out += with;
      i += length;
    } else {
      out += text[i++];
    }
  }
  return out;
}

// "%d<!--%*c-->" formatted to the 17 characters of a marker.
std::string total_text(int count) {
  char first[64];
  std::snprintf(first, sizeof first, "%d<!--%%*c-->", count);
  char second[64];
  std::snprintf(second, sizeof second, first, 20 - static_cast<int>(std::strlen(first)), ' ');
  return second;
}

}  // namespace proof_detail

void proof::expand_template(const char* source, template_writer writer, std::string* out, const char* heading) {
  if (!source) return;
  const size_t length = std::strlen(source);
  for (size_t i = 0; i < length;) {
    if (writer == TW_COVER && length - i >= 7 && proof_detail::same_no_case(source + i, "</HEAD>", 7)) {
      if (compatibility_meta == 1) *out += "<META HTTP-EQUIV=\"X-UA-Compatible\" CONTENT=\"IE=edge\">";
      if (heading) *out += heading;
    }
    const char c = source[i];
    if (c == '\n' && writer != TW_COVER) {
      ++i;
      continue;
    }
    if (c != '{') {
      *out += c;
      ++i;
      continue;
    }
    const char* close = static_cast<const char*>(std::memchr(source + i, '}', length - i));
    const size_t group = close ? static_cast<size_t>(close - (source + i)) + 1 : 0;
    if (!close || group > GROUP_LIMIT) {
      *out += '{';
      ++i;
      continue;
    }
    const int code = find_placeholder(source + i, group);
    if (code < 0) {
      const std::string key(source + i + 1, group - 2);
      const char* value = pool_value(extra_fields, key);
      if (!value) value = pool_value(user_fields, key);
      if (!value) {
        *out += '{';
        ++i;
        continue;
      }
      *out += value;
      i += group;
      continue;
    }
    i += group;
    const bool cover = writer == TW_COVER;
    switch (code) {
      case P_JOB: *out += text_of(job); break;
      case P_AGENT: *out += text_of(agent); break;
      case P_CLIENT: *out += text_of(client); break;
      case P_DATE: *out += run_date; break;
      case P_NAME: *out += text_of(name); break;
      case P_DESCRIPTION: *out += text_of(description); break;
      case P_TYPE: *out += text_of(type); break;
      case P_PAGE:
        if (!cover) *out += writer == TW_FILE_HEADER ? std::string("1") : std::to_string(file_page);
        break;
      case P_TOTAL_PAGES:
        if (!cover) *out += std::to_string(file_pages);
        break;
      case P_COMMENTS: *out += text_of(comments); break;
      case P_REVISIONS: *out += text_of(revisions); break;
      case P_SECTION_NAME: break;
      case P_PROJECT_NAME: *out += text_of(project_name); break;
      case P_PROJECT_DESCRIPTION: *out += text_of(project_description); break;
      case P_PROJECT_REVISION: *out += text_of(project_revision); break;
      case P_PROJECT_COMMENTS: *out += text_of(project_comments); break;
      case P_MODIFIED_TIME: *out += text_of(modified_time); break;
      case P_FULL_NAME: *out += text_of(full_name); break;
      case P_PROOF_PAGE:
        if (!cover) *out += std::to_string(proof_page + 1);
        break;
      case P_USER_NAME:
      case P_USER_NAME_FULL:
      case P_COMPUTER_NAME: *out += system_value(code); break;
      case P_TOTAL_PROOF_PAGES:
        *out += MARKER_ALL;
        total_markers |= PRF_MARKER_PROOF_PAGES;
        break;
      case P_TOTAL_PROOF_CONTENT_PAGES:
        *out += MARKER_CONTENT;
        total_markers |= PRF_MARKER_CONTENT_PAGES;
        break;
      case P_SUBMISSION: *out += text_of(submission); break;
      case P_PERIOD: *out += text_of(period); break;
    }
  }
}

int proof::process_string(const char* text, char* result) {
  if (!result) return ERROR_PARAMETER;
  std::string out;
  const int code = process_string(text, &out);
  if (code < 0) return code;
  std::memcpy(result, out.c_str(), out.size() + 1);
  return 0;
}

int proof::process_string(const char* text, std::string* result) {
  if (!result) return ERROR_PARAMETER;
  std::string& out = *result;
  out.clear();
  const size_t length = text ? std::strlen(text) : 0;
  for (size_t i = 0; i < length;) {
    if (text[i] != '{') {
      out += text[i++];
      continue;
    }
    // At most 128 characters from the "{" are searched for the "}".
    const size_t window = std::min<size_t>(128, length - i);
    const char* close = static_cast<const char*>(std::memchr(text + i, '}', window));
    const size_t group = close ? static_cast<size_t>(close - (text + i)) + 1 : 0;
    if (!close || group - 2 > 125) {
      out += text[i++];
      continue;
    }
    const std::string key(text + i + 1, group - 2);
    const int code = find_placeholder(text + i, group);
    std::string value;
    bool known = true;
    switch (code) {
      case P_JOB: value = text_of(job); break;
      case P_AGENT: value = text_of(agent); break;
      case P_CLIENT: value = text_of(client); break;
      case P_DATE: value = run_date; break;
      case P_NAME: value = text_of(name); break;
      case P_DESCRIPTION: value = text_of(description); break;
      case P_TYPE: value = text_of(type); break;
      case P_COMMENTS: value = text_of(comments); break;
      case P_REVISIONS: value = text_of(revisions); break;
      case P_SECTION_NAME: value = text_of(section_name); break;
      case P_PROJECT_NAME: value = text_of(project_name); break;
      case P_PROJECT_DESCRIPTION: value = text_of(project_description); break;
      case P_PROJECT_REVISION: value = text_of(project_revision); break;
      case P_PROJECT_COMMENTS: value = text_of(project_comments); break;
      case P_MODIFIED_TIME: value = text_of(modified_time); break;
      case P_FULL_NAME: value = text_of(full_name); break;
      case P_USER_NAME:
      case P_USER_NAME_FULL:
      case P_COMPUTER_NAME: value = system_value(code); break;
      case P_SUBMISSION: value = text_of(submission); break;
      case P_PERIOD: value = text_of(period); break;
      case P_PAGE:
      case P_TOTAL_PAGES:
      case P_PROOF_PAGE:
      case P_TOTAL_PROOF_PAGES:
      case P_TOTAL_PROOF_CONTENT_PAGES: break;  // the writers fill these
      default: {
        const char* found = pool_value(extra_fields, key);
        if (!found) found = pool_value(user_fields, key);
        if (found) {
          value = found;
        } else {
          char environment[1024] = {};
          if (app_settings::get_environment_variable(key.c_str(), environment, sizeof environment) >= 0)
            value = environment;
          else
            known = false;
        }
      }
    }
    if (!known) {
      out += text[i++];
      continue;
    }
    out += value;
    i += group;
  }
  return 0;
}

int proof::write_total_proof_pages() {
  if (!total_markers || output_file == INVALID_HANDLE_VALUE) return 0;
  std::string text;
  if (!proof_detail::read_whole(output_file, &text)) return 0;
  if (total_markers & PRF_MARKER_CONTENT_PAGES)
    text = proof_detail::replace_exact(text, MARKER_CONTENT, proof_detail::total_text(proof_page));
  if (total_markers & PRF_MARKER_PROOF_PAGES) {
    if (options & PRF_ADD_COVER_PAGE) ++proof_page;
    if (options & PRF_ADD_SUMMARY) ++proof_page;
    text = proof_detail::replace_exact(text, MARKER_ALL, proof_detail::total_text(proof_page));
  }
  static_assert(sizeof MARKER_ALL - 1 == MARKER_SIZE && sizeof MARKER_CONTENT - 1 == MARKER_SIZE, "17 characters");
  proof_detail::write_at_start(output_file, text);
  return 0;
}
