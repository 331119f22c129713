// The project reader: loads a project file, submission XML or decompressed
// project into the model. It walks the top-level elements, reads and
// converts values, logs what is damaged and goes on, so that a hand-made or
// broken file loads as far as it can.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/Collaboration/core/collaboration.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/SGML/core/vocabularies.h"
#include "FrameWork/Project/filelist/open_project.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/filetypes/pass_hash.h"
#include "FrameWork/Support/strings/date_parse.h"
#include "FrameWork/Support/strings/encoding.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/ui/progress.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Modules/EDGAR/submission/edgar_text.h"
#include "Modules/EDGAR/submission/project_info.h"
#include "Modules/EDGAR/submission/project_reader.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Platform/file_save.h"

namespace load_detail {

const char* const EXTRANEOUS = "Extraneous text within source file";
const char* const EXTRANEOUS_WITH_IN = "Extraneous text with in source file";
const char* const OUT_OF_CONTEXT = "out of context";
const char* const INVALID_VALUE = "invalid value";
const char* const INVALID_TEXT = "Data field contains invalid text";

}  // namespace load_detail

namespace {

using namespace load_detail;

constexpr char MSG_PRECEDES[] = "preceeds XML tag";
constexpr char MSG_UNSUPPORTED[] = "Unsupported encoding";
constexpr char MSG_TRAILING[] = "Additional data trailing end of document";
constexpr char MSG_PREMATURE[] = "premature end of file";
constexpr char MSG_DUPLICATE[] = "duplicate data";
constexpr char MSG_MISENCODED[] = "contains incorrectly encoding text";
constexpr char MSG_EXCEEDS[] = "data exceeds limit";
constexpr char MSG_ENTITY[] = "character entity error in string";
constexpr char MSG_CLOSING[] = "incorrect closing element";
constexpr char MSG_FEE_TABLE_RENAMED[] = "Value for feeTableInProspectus  changed to feeTableIncluded";
constexpr char HARD_LOCK_TEXT[] = "EDGAR_PROJECT_HARD_LOCK";
constexpr int ITEM_BUFFER = 0x100000;
constexpr char ENCRYPTED_CCC[] = "EncryptedCCC: ";

// A character reference's byte: '?' (and the entity error) for one that
// cannot be converted or names a character above 255; "&" alone stays.
char pr_reference_byte(qvxedgar_load_data_s* ld, const char* item, int length) {
  std::string text(item, size_t(length > 0 ? length : 0));
  if (text == "&") return '&';
  unsigned long value = 0;
  bool ok = false;
  if (text.size() >= 4 && text[0] == '&' && text[1] == '#' && text.back() == ';') {
    const bool hex = text[2] == 'x' || text[2] == 'X';
    const std::string digits = text.substr(hex ? 3 : 2, text.size() - (hex ? 4 : 3));
    ok = !digits.empty() && digits.size() <= 8;
    for (char c : digits) {
      const int d = c >= '0' && c <= '9' ? c - '0' : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (d < 0) ok = false;
      else value = value * (hex ? 16 : 10) + unsigned(d);
    }
  } else if (text.size() >= 3 && text[0] == '&' && text.back() == ';') {
    uint32_t named = 0;
    const std::string name = text.substr(1, text.size() - 2);
    if (name == "amp") value = '&', ok = true;
    else if (name == "lt") value = '<', ok = true;
    else if (name == "gt") value = '>', ok = true;
    else if (name == "quot") value = '"', ok = true;
    else if (name == "apos") value = '\'', ok = true;
    else if (qvxedgar::ldtd().char_entity_to_value(name.c_str(), &named) >= 0) value = named, ok = true;
  }
  if (!ok || value == 0 || value > 255) {
    ld->flags |= LOAD_FLAG_ENTITY_ERROR;
    return '?';
  }
  return static_cast<char>(static_cast<unsigned char>(value));
}

// The element's name for a message: the DTD's (an end tag's with its "/"),
// else the current item's text cut to 128 characters.
std::string pr_element_label(qvxedgar_load_data_s* ld, uint32_t t) {
  const uint32_t kind = t & 0xF0000000u;
  char name[512] = "";
  if ((kind == 0x10000000u || kind == 0x20000000u) && qvxedgar::ldtd().token_to_element(t, name) >= 0 && name[0])
    return std::string("<") + name + ">";
  std::string text(ld->item ? ld->item : "", ld->item ? strnlen(ld->item, 128) : 0);
  return text;
}

int pr_add_line(qvxedgar_load_data_s* ld, uint32_t type, const char* text, const char* text1, const char* text2) {
  if (!ld->log) return 0;
  iv_index_entry_s entry = ld->log_entry;
  entry.type = type;
  entry.start_column = ld->parser->item_start_x;
  entry.start_line = ld->parser->item_start_y;
  entry.end_column = entry.end_line = -1;
  entry.field = text1;
  entry.value = text2;
  entry.target = ld->file_name.c_str();
  const std::string line = type == IV_TYPE_INFO ? std::string(text) : std::string("    ") + text;
  const int result = ld->log->add_string(&entry, line.c_str());
  return result < 0 ? result : 0;
}

}  // namespace

qvxedgar_load_data_s::qvxedgar_load_data_s() : parser(&access.parse), element(&access.element) {}

namespace load_detail {

int next(qvxedgar_load_data_s* ld) {
  if (ld->pending) {
    ld->pending = false;
    return 0;
  }
  if (ld->ended) return ERROR_EOD;
  const int result = ld->parser->next_item(ld->item, ld->item_size);
  if (ld_is_end(result)) {
    ld->ended = true;
    ld->parser->item_type = -1;
    return result;
  }
  return 0;
}

bool is_tag(const qvxedgar_load_data_s* ld) { return ld->parser->item_type == SPI_TYPE_TAG; }
bool is_empty_element(const qvxedgar_load_data_s* ld) {
  return (ld->element->data.flags & SGML_DATA_EMPTY_TAG) != 0;
}
bool is_comment(const qvxedgar_load_data_s* ld) { return is_tag(ld) && token(ld) == TOKEN_MARKUP_COMMENT; }

bool is_start_tag(const qvxedgar_load_data_s* ld) {
  if (!is_tag(ld)) return false;
  const uint32_t kind = token(ld) & 0xF0000000u;
  if (kind == 0x10000000u) return true;
  if (kind == 0x20000000u || kind == 0x40000000u) return false;
  const char* p = ld->item;
  return p && p[0] == '<' && p[1] != '/' && p[1] != '!' && p[1] != '?';
}

bool is_end_tag(const qvxedgar_load_data_s* ld) {
  if (!is_tag(ld)) return false;
  return (token(ld) & 0xF0000000u) == 0x20000000u || (ld->item && ld->item[0] == '<' && ld->item[1] == '/');
}

std::string local_name(const qvxedgar_load_data_s* ld) {
  const char* p = ld->item;
  if (!p || *p != '<') return {};
  ++p;
  std::string prefix;
  if (*p == '/') {
    prefix = "/";
    ++p;
  }
  const char* start = p;
  while (*p && *p != '>' && *p != '/' && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') ++p;
  std::string name(start, p);
  const size_t colon = name.find(':');
  return prefix + (colon == std::string::npos ? name : name.substr(colon + 1));
}

bool is_coded_field(qvxedgar_load_data_s* ld) {
  if (!is_comment(ld)) return false;
  if (ld->field.sgml_element_to_field(ld->element) < 0) return false;
  return ld->field.name_token != 0 && ld->field.name_token != SGML_FIELD_NAME_INVALID;
}

bool data_field(qvxedgar_load_data_s* ld, std::string* id, std::string* value) {
  if (!is_coded_field(ld) || ld->field.name_token != SGML_FIELD_NAME_PSEUDO_TAG) return false;
  std::string text(LOAD_TEXT_SIZE, '\0');
  if (ld->field.get_parameter(int(SGML_FIELD_PROP_ID), text.data(), LOAD_TEXT_SIZE) < 0) text[0] = 0;
  *id = text.c_str();
  std::fill(text.begin(), text.end(), '\0');
  if (ld->field.get_parameter(int(SGML_FIELD_PROP_DATA), text.data(), LOAD_TEXT_SIZE) < 0) text[0] = 0;
  *value = text.c_str();
  return true;
}

int skip_to_end(qvxedgar_load_data_s* ld, uint32_t section) {
  const uint32_t end = elo_tag::end_of(section);
  for (;;) {
    if (ld_is_end(next(ld))) return 0;
    if (is_tag(ld) && token(ld) == end) return 0;
  }
}

int log_out_of_context(qvxedgar_load_data_s* ld) { return qvxedgar::load_log_error(ld, token(ld), OUT_OF_CONTEXT); }

int flag_word(const char* text) {
  return qvxedgar_text::equal_nc(text, "1") || qvxedgar_text::equal_nc(text, "true") ||
                 qvxedgar_text::equal_nc(text, "on")
             ? 1
             : 0;
}

int answer_word(const char* text) {
  if (!text[0]) return -1;
  if (qvxedgar_text::equal_nc(text, "1") || qvxedgar_text::equal_nc(text, "true")) return 6;
  if (qvxedgar_text::equal_nc(text, "0") || qvxedgar_text::equal_nc(text, "false")) return 7;
  return -1;
}

int yn_word(const char* text) {
  if (qvxedgar_text::equal_nc(text, "Y")) return 6;
  if (qvxedgar_text::equal_nc(text, "N")) return 7;
  return -1;
}

int read_value(qvxedgar_load_data_s* ld, char (&text)[LOAD_TEXT_SIZE]) {
  text[0] = 0;
  return read_field(ld, text, LOAD_TEXT_SIZE, false);
}

int read_flag(qvxedgar_load_data_s* ld, int32_t* field) {
  char text[LOAD_TEXT_SIZE];
  const int result = read_value(ld, text);
  if (result == LOAD_EMPTY_ELEMENT) {
    *field = 0;
    return 0;
  }
  if (result < 0) return result;
  *field = flag_word(text);
  return 0;
}

int read_answer(qvxedgar_load_data_s* ld, int32_t* field) {
  char text[LOAD_TEXT_SIZE];
  const int result = read_value(ld, text);
  if (result == LOAD_EMPTY_ELEMENT) {
    *field = -1;
    return 0;
  }
  if (result < 0) return result;
  *field = answer_word(text);
  return 0;
}

int read_yn(qvxedgar_load_data_s* ld, int32_t* field) {
  char text[LOAD_TEXT_SIZE];
  const int result = read_value(ld, text);
  if (result == LOAD_EMPTY_ELEMENT) {
    *field = -1;
    return 0;
  }
  if (result < 0) return result;
  *field = yn_word(text);
  return 0;
}

int read_code(qvxedgar_load_data_s* ld, int first_id, int32_t* field, const char* message) {
  const uint32_t element = token(ld);
  char text[LOAD_TEXT_SIZE];
  const int result = read_value(ld, text);
  if (result == LOAD_EMPTY_ELEMENT) return 0;
  if (result < 0) return result;
  const edgar_strings::code_list* list = edgar_strings::find_code_list(first_id);
  const int code = list ? edgar_strings::lookup(*list, text) : -1;
  if (code >= 0) *field = code;
  else if (text[0]) qvxedgar::load_log_error(ld, element, message);
  return 0;
}

int read_form(qvxedgar_load_data_s* ld, int32_t* field, const char* message) {
  const uint32_t element = token(ld);
  char text[LOAD_TEXT_SIZE];
  const int result = read_value(ld, text);
  if (result == LOAD_EMPTY_ELEMENT) return 0;
  if (result < 0) return result;
  const int form = qvxedgar_man::instance().lookup_form_type(text);
  if (form >= 0) *field = form;
  else if (text[0]) qvxedgar::load_log_error(ld, element, message);
  return 0;
}

void take_comment_value(qvxedgar_load_data_s* ld, char* field, size_t size, const std::string& value) {
  if (value.size() > size - 1) qvxedgar::load_log_error(ld, MSG_EXCEEDS);
  const size_t length = value.size() < size - 1 ? value.size() : size - 1;
  std::memcpy(field, value.data(), length);
  field[length] = 0;
}

bool decode_ccc(const std::string& text, std::string* out) {
  out->clear();
  if (text.empty() || text.size() > 2048) return false;
  std::string bytes((text.size() + 3) / 4 * 3 + 4, '\0');
  int count = 0;
  if (encoding::base64_decode_line(text.c_str(), reinterpret_cast<uint8_t*>(bytes.data()), &count) < 0 || count < 4)
    return false;
  // The encoded buffer holds whole blocks of 16 bytes; the decoder checks.
  std::string plain(size_t(count) + 16, '\0');
  int length = count;
  if (pass_hash::decode(bytes.data(), &length, plain.data(), nullptr) < 0) return false;
  if (length < 0) return false;
  if (length > 1023) length = 1023;
  out->assign(plain.data(), strnlen(plain.data(), size_t(length)));
  return true;
}

bool encrypted_ccc(qvxedgar_load_data_s* ld, std::string* text) {
  if (!is_comment(ld) || !ld->item) return false;
  const char* marker = std::strstr(ld->item, ENCRYPTED_CCC);
  if (!marker) return false;
  const char* start = marker + std::strlen(ENCRYPTED_CCC);
  const char* end = start;
  while (*end && *end != ' ' && *end != '-') ++end;
  if (!decode_ccc(std::string(start, end), text)) text->clear();
  return true;
}

}  // namespace load_detail

int qvxedgar::load_log_error(qvxedgar_load_data_s* ld, const char* message, const char* text1, const char* text2) {
  if (!ld) return ERROR_PARAMETER;
  return pr_add_line(ld, IV_TYPE_ERROR, message, text1, text2);
}

int qvxedgar::load_log_error(qvxedgar_load_data_s* ld, uint32_t token, const char* message) {
  if (!ld) return ERROR_PARAMETER;
  if (!ld->log) return 0;
  const std::string label = pr_element_label(ld, token);
  const std::string line = "Error: element \"" + label + "\", " + message;
  return pr_add_line(ld, IV_TYPE_ERROR, line.c_str(), nullptr, nullptr);
}

int qvxedgar::load_log_advisory(qvxedgar_load_data_s* ld, const char* message, const char* text1, const char* text2) {
  if (!ld) return ERROR_PARAMETER;
  return pr_add_line(ld, IV_TYPE_ADVISORY, message, text1, text2);
}

int qvxedgar::load_get_string(qvxedgar_load_data_s* ld, char* output) {
  if (!ld || !output) return ERROR_PARAMETER;
  size_t used = 0;
  output[0] = 0;
  const auto add = [&](const char* bytes, size_t count) {
    if (used + count > size_t(LOAD_TEXT_KEPT)) return;
    std::memcpy(output + used, bytes, count);
    used += count;
    output[used] = 0;
  };
  // Text runs are decoded from the document's encoding here, before the
  // references join them: a reference names its character, which must not
  // be decoded a second time.
  const int encoding = int(ld->flags & LOAD_FLAG_ENCODING_MASK);
  std::string decoded;
  for (;;) {
    const int read = load_detail::next(ld);
    if (load_detail::ld_is_end(read)) return read;
    const int type = ld->parser->item_type;
    const int length = ld->parser->item_length > 0 ? ld->parser->item_length : 0;
    if (type == SPI_TYPE_CHAR) {
      const char byte = pr_reference_byte(ld, ld->item, length);
      add(&byte, 1);
      continue;
    }
    if (type != SPI_TYPE_TAG) {
      bool plain = true;
      for (int i = 0; i < length && plain; ++i) plain = static_cast<unsigned char>(ld->item[i]) < 0x80;
      if (plain || encoding == 0) {
        add(ld->item, size_t(length));
        continue;
      }
      decoded.assign(size_t(length) * 2 + 8, '\0');
      const std::string raw(ld->item, size_t(length));
      const int result = charencoding::decode(raw.c_str(), decoded.data(), int(decoded.size()), encoding);
      if (result < 0) {
        add(raw.data(), raw.size());
      } else {
        if (result == 1) ld->flags |= 0x800000u;  // noted: logged once the value is read
        add(decoded.c_str(), std::strlen(decoded.c_str()));
      }
      continue;
    }
    const uint32_t t = load_detail::token(ld);
    if (t == TOKEN_MARKUP_CDATA) {
      const char* text = ld->item;
      size_t size = size_t(length);
      if (size >= 12 && std::strncmp(text, "<![CDATA[", 9) == 0) {
        text += 9;
        size -= 9;
        if (size >= 3 && std::strncmp(text + size - 3, "]]>", 3) == 0) size -= 3;
      }
      add(text, size);
      continue;
    }
    if (t == TOKEN_MARKUP_COMMENT) {
      std::string ccc;
      if (load_detail::encrypted_ccc(ld, &ccc)) {
        add(ccc.data(), ccc.size());
        continue;
      }
      std::string id, value;
      if (load_detail::data_field(ld, &id, &value) && id == "EncryptedData") {
        if (load_detail::decode_ccc(value, &ccc)) add(ccc.data(), ccc.size());
      }
      continue;
    }
    // Any other tag ends the text; the caller looks at it.
    return int(used);
  }
}

int qvxedgar::load_get_and_set_field(qvxedgar_load_data_s* ld, char* destination, int size) {
  return load_detail::read_field(ld, destination, size, true);
}

int load_detail::read_field(qvxedgar_load_data_s* ld, char* destination, int size, bool check_duplicate) {
  using qvxedgar_reader = qvxedgar;
  if (!ld || !destination || size < 1) return ERROR_PARAMETER;
  const uint32_t element = load_detail::token(ld);
  const std::string name = load_detail::local_name(ld);
  const bool empty = load_detail::is_empty_element(ld);
  // 1: a second value keeps the first.
  if (check_duplicate && destination[0]) {
    qvxedgar_reader::load_log_error(ld, element, MSG_DUPLICATE);
    if (empty) return LOAD_EMPTY_ELEMENT;
    char scratch[LOAD_TEXT_SIZE];
    const int read = qvxedgar_reader::load_get_string(ld, scratch);
    if (load_detail::ld_is_end(read)) return read;
  } else {
    // 2: the text.
    if (empty) {
      destination[0] = 0;
      return LOAD_EMPTY_ELEMENT;
    }
    char text[LOAD_TEXT_SIZE];
    ld->flags &= ~0x800000u;
    const int read = qvxedgar_reader::load_get_string(ld, text);
    if (ld->flags & 0x800000u) qvxedgar_reader::load_log_error(ld, element, MSG_MISENCODED);
    ld->flags &= ~0x800000u;
    // 3: cut to the field.
    const size_t length = std::strlen(text);
    if (length > size_t(size - 1)) {
      qvxedgar_reader::load_log_error(ld, element, MSG_EXCEEDS);
      std::memcpy(destination, text, size_t(size - 1));
      destination[size - 1] = 0;
    } else {
      std::memcpy(destination, text, length + 1);
    }
    if (load_detail::ld_is_end(read)) {
      if (ld->flags & LOAD_FLAG_ENTITY_ERROR) qvxedgar_reader::load_log_error(ld, element, MSG_ENTITY);
      ld->flags &= ~LOAD_FLAG_ENTITY_ERROR;
      return read;
    }
  }
  // 4: the reference errors and the closing tag.
  if (ld->flags & LOAD_FLAG_ENTITY_ERROR) qvxedgar_reader::load_log_error(ld, element, MSG_ENTITY);
  ld->flags &= ~LOAD_FLAG_ENTITY_ERROR;
  const bool closed = load_detail::token(ld) == elo_tag::end_of(element) ||
                      (load_detail::is_end_tag(ld) && load_detail::local_name(ld) == "/" + name);
  if (!closed) {
    qvxedgar_reader::load_log_error(ld, load_detail::token(ld), MSG_CLOSING);
    // The tag belongs to the walk that follows.
    ld->pending = true;
  }
  return 0;
}

int qvxedgar::load_lock_check() {
  qvxedgar_meta_info_s info;
  get_meta_info(&info);
  // 1: an expiry that has passed (or cannot be read) is no lock.
  if (info.lock_until[0]) {
    cm_lock_info_s until{};
    qvxedgar_text::copy(until.Until, sizeof until.Until, info.lock_until);
    SYSTEMTIME read{};
    WORD zone = 0;
    if (date::iso_string_to_date_time(info.lock_until, &read, &zone) < 0 || collaboration::lock_expired(&until))
      return 0;
  }
  // 2.
  if (!std::strstr(info.lock_action, HARD_LOCK_TEXT)) return 0;
  // 3: the notice, then the refusal whatever it answers.
  cm_lock_info_s lock{};
  lock.hard = 1;
  qvxedgar_text::copy(lock.Action, sizeof lock.Action, info.lock_action);
  qvxedgar_text::copy(lock.Until, sizeof lock.Until, info.lock_until);
  qvxedgar_text::copy(lock.LockedBy, sizeof lock.LockedBy, info.locked_by);
  qvxedgar_text::copy(lock.Notes, sizeof lock.Notes, info.lock_notes);
  collaboration::project_authorize_unlock(&lock, 0);
  return LOAD_HARD_LOCK;
}

namespace {

using namespace load_detail;

// A top-level element that sets a text field.
struct pr_text_element {
  uint32_t token;
  size_t offset;
  int size;
};
#define PR_TEXT(element, member) {elo_tag::element, offsetof(qvxedgar_data_s, member), int(sizeof(qvxedgar_data_s::member))}
const pr_text_element pr_text_elements[] = {
    PR_TEXT(schemaVersion, schemaVersion),       PR_TEXT(accessionNumber, sAccession),
    PR_TEXT(briefDescription, sBriefDesc),       PR_TEXT(calendarYearEnd, dCalendarYearEnd),
    PR_TEXT(contactEmail, sConEmail),            PR_TEXT(depositorId, sDepCIK),
    PR_TEXT(depository, sDepository),            PR_TEXT(description, sDescription),
    PR_TEXT(effectiveDate, dEffectiveDate),      PR_TEXT(endPeriod, dEndPeriod),
    PR_TEXT(periodOfReport, dPeriod),            PR_TEXT(selectedCategory, sSelectedCate),
    PR_TEXT(sponsorId, sSponsorCIK),             PR_TEXT(startPeriod, dStartPeriod),
    PR_TEXT(startPeriodOfReport, dPeriodStart),
};
#undef PR_TEXT

// A top-level element that sets a flag (kind 0) or an answer (kind 1).
struct pr_word_element {
  uint32_t token;
  size_t offset;
  int kind;
};
#define PR_FLAG(element, member) {elo_tag::element, offsetof(qvxedgar_data_s, member), 0}
#define PR_ANSWER(element, member) {elo_tag::element, offsetof(qvxedgar_data_s, member), 1}
const pr_word_element pr_word_elements[] = {
    PR_FLAG(firstFilingIssuingEntityFlag, bFirst), PR_FLAG(ftExhibitFlag, bFeeExhibitFlag),
    PR_FLAG(isComboSubmission, bIsCombo),          PR_FLAG(isN1orN3InvCompany, bIsN1N3Comp),
    PR_FLAG(returnCopy, bRetCopy),                 PR_FLAG(rule163Flag, bRule163),
    PR_FLAG(rule433Flag, bRule433),                PR_FLAG(smallBusinessFlag, bSmallBusiness),
    PR_ANSWER(eligibleFundFlag, qEligibleFund),    PR_ANSWER(filerNewRegistrantFlag, qNewReg),
    PR_ANSWER(insuranceSubstitutionFlag, qInsSub), PR_ANSWER(pursuantGeneralInstructionFlag, qPurGI),
    PR_ANSWER(shellCompanyFlag, bShellComp),       PR_ANSWER(voluntaryFilerFlag, bVoluntary),
    PR_ANSWER(wellKnownSeasonedIssuerFlag, bSeasoned),
};
#undef PR_FLAG
#undef PR_ANSWER

template <typename T>
T* pr_member(qvxedgar* model, size_t offset) {
  return reinterpret_cast<T*>(reinterpret_cast<char*>(static_cast<qvxedgar_data_s*>(model)) + offset);
}

bool pr_template_is(int form_index, std::initializer_list<const char*> names) {
  const edgar_form_s* form = qvxedgar_man::instance().get_form(form_index);
  if (!form) return false;
  for (const char* name : names)
    if (qvxedgar_text::equal_nc(form->template_name, name)) return true;
  return false;
}

// The root's namespace declarations go to the submission DTD, which lives
// as long as the process: a prefix it knows already is not added again,
// and it takes no more than a bounded number, so that loads one after the
// other (or a root of thousands of declarations) do not grow it for ever.
void pr_add_namespaces(const char* tag) {
  constexpr int MOST_DECLARATIONS = 256;
  elo_dtd& vocabulary = qvxedgar::ldtd();
  for (const char* p = tag ? std::strstr(tag, "xmlns") : nullptr; p; p = std::strstr(p + 5, "xmlns")) {
    if (p > tag && p[-1] != ' ' && p[-1] != '\t' && p[-1] != '\r' && p[-1] != '\n') continue;
    const char* q = p + 5;
    std::string prefix = "(default)";
    if (*q == ':') {
      const char* start = ++q;
      while (*q && *q != '=' && *q != ' ' && *q != '>') ++q;
      prefix.assign(start, q);
    }
    while (*q == ' ') ++q;
    if (*q != '=') continue;
    ++q;
    while (*q == ' ') ++q;
    if (*q != '"' && *q != '\'') continue;
    const char quote = *q++;
    const char* end = std::strchr(q, quote);
    if (!end || prefix.empty()) break;
    if (vocabulary.xmlns_get_entry_count() >= MOST_DECLARATIONS) break;
    if (vocabulary.xmlns_find_prefix(prefix.c_str()) < 0)
      vocabulary.xmlns_add_entry(prefix.c_str(), std::string(q, end).c_str());
  }
}

}  // namespace

// One top-level element: 0 when handled, STEP_UNKNOWN when the table does
// not name it, or a reader's result.
int qvxedgar::load_top_level_element(qvxedgar_load_data_s* ld, uint32_t t) {
  const bool empty = is_empty_element(ld);
  for (const pr_text_element& e : pr_text_elements)
    if (e.token == t) return load_get_and_set_field(ld, pr_member<char>(this, e.offset), e.size);
  for (const pr_word_element& e : pr_word_elements)
    if (e.token == t) return e.kind == 0 ? read_flag(ld, pr_member<int32_t>(this, e.offset))
                                         : read_answer(ld, pr_member<int32_t>(this, e.offset));
  switch (t) {
    case elo_tag::submissionType:
      return read_form(ld, &fSubmissionType, INVALID_TEXT);
    case elo_tag::liveTestFlag:
    case elo_tag::testOrLive: {
      char text[LOAD_TEXT_SIZE];
      const int result = read_value(ld, text);
      bLive = 1;
      return result == LOAD_EMPTY_ELEMENT ? 0 : result;
    }
    case elo_tag::acceleratedFilerStatus:
      return read_code(ld, edgar_strings::accelerated_status, &fAccelerated, INVALID_TEXT);
    case elo_tag::act:
      return read_code(ld, edgar_strings::act, &fAct, INVALID_TEXT);
    case elo_tag::itemSubmissionType:
      return read_code(ld, edgar_strings::item_sub_type, &fItemType, INVALID_TEXT);
    case elo_tag::assetClassType: {
      char text[LOAD_TEXT_SIZE];
      const int result = read_value(ld, text);
      if (result == LOAD_EMPTY_ELEMENT) return 0;
      if (result < 0) return result;
      int code = edgar_strings::lookup(*edgar_strings::find_code_list(edgar_strings::asset_class), text);
      if (code < 0 && qvxedgar_text::equal_nc(text, "Corporate Debt")) code = 13;
      if (code >= 0) fAssetClass = code;
      else if (text[0]) load_log_error(ld, t, INVALID_TEXT);
      return 0;
    }
    case elo_tag::emergingGrowthCompanyFlag:
      return read_flag(ld, &oFiler.bEmerging);
    case elo_tag::exTransitionPeriodFlag:
      return read_flag(ld, &oFiler.bExTransition);
    case elo_tag::feeTableIncludedFlag: {
      char text[LOAD_TEXT_SIZE];
      const int result = read_value(ld, text);
      if (result == LOAD_EMPTY_ELEMENT) {
        bFeeTable = -1;
        return 0;
      }
      if (result < 0) return result;
      bFeeTable = yn_word(text);
      if (qvxedgar_text::equal_nc(text, "true")) bFeeTable = 6;
      return 0;
    }
    case elo_tag::feeTableInProspectusFlag: {
      char text[LOAD_TEXT_SIZE];
      const int result = read_value(ld, text);
      if (result >= 0 && flag_word(text)) bFeeTable = 6;
      load_log_advisory(ld, MSG_FEE_TABLE_RENAMED);
      return result == LOAD_EMPTY_ELEMENT ? 0 : result;
    }
    case elo_tag::invCompany:
      if (pr_template_is(fSubmissionType, {"SingleFiler_SC", "SingleFiler_SC_Fee", "CoReg"}))
        return read_code(ld, edgar_strings::investment_type, &fInvComp, INVALID_TEXT);
      if (empty) return 0;
      if (pr_template_is(fSubmissionType, {"CoReg_Fee"})) return load_invcompany_data(ld);
      return load_investmentcompany_data(ld, elo_tag::invCompany);
    default:
      break;
  }
  if (empty) return load_top_level_section_known(t) ? 0 : STEP_UNKNOWN;
  return load_top_level_section(ld, t);
}

bool qvxedgar::load_top_level_section_known(uint32_t t) {
  switch (t) {
    case elo_tag::filer: case elo_tag::coregs: case elo_tag::comboFormTypes: case elo_tag::contact:
    case elo_tag::pointOfContact: case elo_tag::depositor: case elo_tag::edgarFee:
    case elo_tag::feePayorInformation: case elo_tag::fiscalYear: case elo_tag::flag: case elo_tag::flags:
    case elo_tag::items: case elo_tag::itemsType2: case elo_tag::moduleSegments:
    case elo_tag::multiAccessionNumbers: case elo_tag::notificationAddresses: case elo_tag::notifications:
    case elo_tag::references: case elo_tag::reportseries: case elo_tag::rule13: case elo_tag::rule15GaType:
    case elo_tag::serials: case elo_tag::seriesClasses: case elo_tag::sros: case elo_tag::subCompanyFiler:
    case elo_tag::successorCompany: case elo_tag::absAssetClasses: case elo_tag::absSubAssetClasses:
    case elo_tag::abseeElements: case elo_tag::documents: case elo_tag::documentsConfidential:
    case elo_tag::edgarDocument: case elo_tag::attachments:
      return true;
    default:
      return false;
  }
}

int qvxedgar::load_top_level_section(qvxedgar_load_data_s* ld, uint32_t t) {
  const bool project_file = ld->file_type == EDGAR_FT_PROJECT;
  switch (t) {
    case elo_tag::filer: return load_filer_data(ld, &oFiler);
    case elo_tag::coregs: return load_coregs_data(ld);
    case elo_tag::comboFormTypes: return load_combo_data(ld);
    case elo_tag::contact:
    case elo_tag::pointOfContact: return load_contact_data(ld, t);
    case elo_tag::depositor: return load_depositor_data(ld);
    case elo_tag::edgarFee: return load_fee_data(ld);
    case elo_tag::feePayorInformation: return load_fee_payor_data(ld);
    case elo_tag::fiscalYear: return load_fiscal_data(ld);
    case elo_tag::flag:
    case elo_tag::flags: return load_flags_data(ld, t);
    case elo_tag::items: return load_items_data(ld);
    case elo_tag::itemsType2: return load_items2_data(ld);
    case elo_tag::moduleSegments: return load_modseg_data(ld);
    case elo_tag::multiAccessionNumbers: return load_multiaccessions_data(ld);
    case elo_tag::notificationAddresses:
    case elo_tag::notifications: return load_notifications_data(ld, t);
    case elo_tag::references: return load_references_data(ld);
    case elo_tag::reportseries: return load_rp_series_data(ld);
    case elo_tag::rule13: return load_rule13_data(ld);
    case elo_tag::rule15GaType: return load_rule15ga_data(ld);
    case elo_tag::serials: return load_serials_data(ld);
    case elo_tag::seriesClasses: return load_seriesclass_data(ld);
    case elo_tag::sros: return load_sros_data(ld);
    case elo_tag::subCompanyFiler: return load_subcompany_data(ld);
    case elo_tag::successorCompany: return load_successor_data(ld);
    case elo_tag::absAssetClasses: return load_absasset_data(ld);
    case elo_tag::absSubAssetClasses: return load_abssubasset_data(ld);
    case elo_tag::abseeElements: return load_absee_data(ld);
    case elo_tag::documents:
    case elo_tag::documentsConfidential:
      return project_file ? load_documents_data_skip(ld) : load_documents_data(ld, t);
    case elo_tag::edgarDocument:
      return project_file ? load_document_data_skip(ld, t) : load_document_data(ld, t);
    case elo_tag::attachments: return load_attachments_data(ld);
    default: return STEP_UNKNOWN;
  }
}

int qvxedgar::load_eis_file(mapped_data* source, info_view_log* log, progress* progress_window) {
  if (!source) return ERROR_PARAMETER;
  auto ld = std::make_unique<qvxedgar_load_data_s>();
  // Setting up, 1 and 2.
  document = source;
  pdb_class* shared = project::get_pdb_class();
  set_project(shared, 0);
  char name[4096] = "";
  source->get_qualified_filename(name);
  if (!name[0]) qvxedgar_text::copy(name, sizeof name, source->get_filename() ? source->get_filename() : "");
  if (shared) {
    shared->initialize();
    shared->set_project_filename(name);
  }
  clear_data();
  ld->log = log;
  ld->file_type = int(source->file_type);
  ld->file_name = name;
  const char* slash = std::strrchr(name, '/');
  const char* backslash = std::strrchr(name, '\\');
  if (backslash && (!slash || backslash > slash)) slash = backslash;
  if (slash) ld->folder.assign(name, size_t(slash - name + 1));
  ld->line_count = source->get_total_lines() > 0 ? source->get_total_lines() : 1;
  // 3: the tokenizer over the whole document with the submission DTD.
  ld->access.set_dtd(&ldtd());
  int result = ld->access.setup(source, -1, -1, -1, -1);
  if (result < 0) return result;
  ld->parser->set_comment_mode(2);
  ld->parser->set_read_in_place(1);
  ld->parser->set_item_buffer_size(ITEM_BUFFER);
  ld->item_size = ITEM_BUFFER;
  std::unique_ptr<char[]> item_buffer(new char[size_t(ITEM_BUFFER) + 16]);
  ld->item = item_buffer.get();
  // 4: a project file's own section first, then its lock.
  const bool project_file = ld->file_type == EDGAR_FT_PROJECT;
  if (project_file) {
    if ((result = load_project_section(ld.get())) < 0) return result;
  }
  // 5.
  std::unique_ptr<progress> own_progress;
  if (!progress_window) {
    own_progress = std::make_unique<progress>();
    own_progress->create("Loading EDGAR Data...", 1500, nullptr, nullptr);
    progress_window = own_progress.get();
  }
  ld->progress_window = progress_window;
  {
    // The documents written on the way are flushed to disk once, at the end.
    platform::batched_flushes one_flush;
    result = load_walk(ld.get());
  }
  // Finishing.
  load_fix_phone_number();
  sort_series_lists();
  if (own_progress) own_progress->destroy();
  document = nullptr;
  return result;
}

int qvxedgar::load_project_section(qvxedgar_load_data_s* ld) {
  pdb_class* shared = get_project();
  if (shared) {
    ::log messages;
    edit_area_s area{};
    const int loaded = shared->load(document, 0, &area, nullptr, &messages);
    if (loaded >= 0) ld->parser->set_data_range(area.end_x, area.end_y, -1, -1);
    if (messages.get_message_count(0) > 0 && ld->log) {
      pr_add_line(ld, IV_TYPE_INFO, "Errors in project section of XML:", nullptr, nullptr);
      iv_index_entry_s entry = ld->log_entry;
      entry.type = IV_TYPE_ERROR;
      entry.target = ld->file_name.c_str();
      const int indent = ld->log->indent;
      ld->log->indent = indent + 4;
      ld->log->import_log(&messages, &entry, 0, nullptr);
      ld->log->indent = indent;
      pr_add_line(ld, IV_TYPE_INFO, "EDGAR Information Load:", nullptr, nullptr);
    }
  }
  const int lock = load_lock_check();
  return lock < 0 ? lock : 0;
}

int qvxedgar::load_walk(qvxedgar_load_data_s* ld) {
  const bool needs_declaration = ld->file_type != EDGAR_FT_PROJECT;
  bool first_tag = true, complete = false, in_text = false, early_end = false;
  for (;;) {
    if (ld_is_end(next(ld))) break;
    const int type = ld->parser->item_type;
    if (type == SPI_TYPE_SPACE) continue;
    if (type != SPI_TYPE_TAG) {
      // 1: one message for a run of stray text.
      if (!in_text) load_log_error(ld, EXTRANEOUS);
      in_text = true;
      continue;
    }
    in_text = false;
    const uint32_t t = token(ld);
    // 2: comments.
    if (t == TOKEN_MARKUP_COMMENT) {
      std::string id, value;
      if (data_field(ld, &id, &value)) {
        if (id == "lastFiled") {
          take_comment_value(ld, lastFiled, sizeof lastFiled, value);
          continue;
        }
        early_end = true;
        break;
      }
      if (is_coded_field(ld)) {
        early_end = true;
        break;
      }
      continue;
    }
    // 3: the declaration.
    if (t == TOKEN_MARKUP_XML) {
      if (first_tag && needs_declaration) {
        first_tag = false;
        char encoding_name[256] = "";
        if (ld->element->get_parameter(TOKEN_XML_ENCODING, encoding_name, sizeof encoding_name) < 0 || !encoding_name[0])
          std::strcpy(encoding_name, "UTF-8");
        const int encoding = charencoding::get_encoding_type(encoding_name);
        if (encoding < 0) load_log_error(ld, t, MSG_UNSUPPORTED);
        else ld->flags = (ld->flags & ~LOAD_FLAG_ENCODING_MASK) | (uint32_t(encoding) & LOAD_FLAG_ENCODING_MASK);
        continue;
      }
      log_out_of_context(ld);
      continue;
    }
    if (first_tag && needs_declaration) {
      ld->flags = (ld->flags & ~LOAD_FLAG_ENCODING_MASK) |
                  (uint32_t(charencoding::get_encoding_type("UTF-8")) & LOAD_FLAG_ENCODING_MASK);
      if (ld->file_type != EDGAR_FT_XML_COMPRESSED) load_log_error(ld, t, MSG_PRECEDES);
    }
    first_tag = false;
    // 4: the root and the top-level elements.
    if (t == elo_tag::edgarSubmission) {
      pr_add_namespaces(ld->item);
      continue;
    }
    if (t == elo_tag::end_of(elo_tag::edgarSubmission)) {
      complete = true;
      // Anything but white space after the end is noted and passed over.
      for (;;) {
        if (ld_is_end(next(ld))) break;
        if (ld->parser->item_type == SPI_TYPE_SPACE) continue;
        load_log_error(ld, MSG_TRAILING);
        break;
      }
      if (ld->ended) break;
      continue;
    }
    int result = STEP_UNKNOWN;
    if (is_start_tag(ld)) result = load_top_level_element(ld, t);
    if (result == STEP_UNKNOWN) {
      log_out_of_context(ld);
      continue;
    }
    // 5.
    if (ld_is_severe(result)) return result;
    if (ld_is_cancel(result)) return result;
  }
  if (!early_end && !complete) load_log_error(ld, MSG_PREMATURE);
  return 0;
}
