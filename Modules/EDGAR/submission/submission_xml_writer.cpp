// The submission XML's building blocks: tags formatted by the EDGAR
// submission DTD, elements with their field filter and escaping, comment-
// coded fields and attachments embedded as Base64 lines.
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/sgml_field.h"
#include "FrameWork/SGML/core/vocabularies.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Support/strings/encoding.h"
#include "FrameWork/Support/ui/progress.h"
#include "Modules/EDGAR/submission/edgar_text.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Modules/EDGAR/submission/submission_xml.h"

namespace {

// Base64 pads an incomplete group of three bytes, so a line inside a read has to hold its full 45.
// 4095 / 45 is exactly 91, which means full reads leave a short line only at the end of the file.
// Changing this to a number that 45 does not divide would put padding in the middle of the data.
constexpr int ATTACHMENT_READ = 4095;  // a multiple of the 45 bytes of a line
// Bytes of element text taken at most, counted before escaping; the escaped text can be longer, as
// one ampersand becomes five characters.
constexpr int ESCAPE_LIMIT = 2097151;

// The fields no form leaves out: the document type, the live flag and the
// submission type.
bool is_always_written(int field) { return field == 21 || field == 111 || field == 116; }

// Character data: the three markup characters as entities, tab, LF, CR
// and every byte of 128 and above as a reference to the byte's value. The
// other control bytes have no reference that XML 1.0 allows: like byte 31
// they are referenced as 63 (a question mark), so the file still parses.
void escape_into(std::string& out, const char* text, size_t length) {
  out.clear();
  for (size_t i = 0; i < length; ++i) {
    // The cast matters where char is signed: byte 233 would otherwise compare as -23, miss the
    // test for 128 and above, and be written as 63 instead of 233.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c >= 32 && c < 128) {
      out += char(c);
    } else {
      const unsigned code = c >= 128 || c == '\t' || c == '\n' || c == '\r' ? c : 63u;
      out += "&#";
      out += std::to_string(code);
      out += ';';
    }
  }
}

// The stream is checked before the length, so even an empty write fails without one. Positive
// results of put_string are folded to 0, which lets callers test for negative values only.
int put(qvxedgar_save_data_s* save, const char* text, size_t length) {
  if (!save->stream) return ERROR_PARAMETER;
  if (length == 0) return 0;
  int result = save->stream->put_string(text, static_cast<int>(length));
  return result < 0 ? result : 0;
}

// Works in steps of up to 64 spaces: an indentation of 150 goes out as 64, 64 and 22. Zero or a
// negative count writes nothing.
int put_indent(qvxedgar_save_data_s* save, int count) {
  static const char spaces[] = "                                                                ";
  while (count > 0) {
    const int step = count < 64 ? count : 64;
    int result = put(save, spaces, size_t(step));
    if (result < 0) return result;
    count -= step;
  }
  return 0;
}

int put_line(qvxedgar_save_data_s* save, const char* text, size_t length, int flags) {
  int result = 0;
  if ((flags & SF_TAG_LINE_BEFORE) && (result = put(save, "\r\n", 2)) < 0) return result;
  if ((result = put_indent(save, flags & SF_TAG_INDENT_MASK)) < 0) return result;
  if ((result = put(save, text, length)) < 0) return result;
  // SF_TAG_LINE_AFTER is read through the sign, so it has to be the top bit of flags, while the
  // indentation shares the same int in the bits of SF_TAG_INDENT_MASK.
  if (flags < 0 && (result = put(save, "\r\n", 2)) < 0) return result;
  return 0;
}

// Writes the element record's start or end tag at the current indentation,
// with or without its line end.
int tag_line(qvxedgar_save_data_s* save, uint32_t token, int line_end) {
  save->element.set_element(token, save->name_space);
  return qvxedgar::sf_data_tag(save, save->indent | (line_end ? SF_TAG_LINE_AFTER : 0));
}

}  // namespace

// Binds the element record to the submission DTD before any tag is set; the tag functions rely on
// this and do not do it themselves.
qvxedgar_save_data_s::qvxedgar_save_data_s() { element.set_dtd(&qvxedgar::ldtd()); }

// Formats whatever save->element holds, so set_element must come first with the token and the
// namespace wanted.
int qvxedgar::sf_data_tag(qvxedgar_save_data_s* save, int flags) {
  if (!save) return ERROR_PARAMETER;
  char tag[4096];
  int result = save->element.element_to_string(tag, sizeof tag);
  if (result < 0) {
    // Codes from 0xC0000000 up are handed to the caller unchanged. Other negative results, such as
    // 0x80004005, are reported and replaced by ERROR_CONDITION.
    if (uint32_t(result) >= 0xC0000000u) return result;
    mb::internal("qvxedgar::sf_data_tag", 1, -1);
    return ERROR_CONDITION;
  }
  size_t length = std::strlen(tag);
  // The closing bracket is overwritten by a space, a slash and a new bracket, with the terminator
  // as the fourth byte copied. A tag of 7 characters becomes 9, and the test against the buffer
  // size keeps room for that terminator.
  if ((flags & SF_TAG_EMPTY) && length > 0 && tag[length - 1] == '>' && length + 2 < sizeof tag) {
    std::memcpy(tag + length - 1, " />", 4);
    length += 2;
  }
  return put_line(save, tag, length, flags);
}

// Takes the text as it is, with no escaping. Null text is an error here, whereas sf_data_element
// treats it as empty.
int qvxedgar::sf_data_tag(qvxedgar_save_data_s* save, const char* text, int flags) {
  if (!save || !text) return ERROR_PARAMETER;
  return put_line(save, text, std::strlen(text), flags);
}

int qvxedgar::sf_data_element(qvxedgar_save_data_s* save, uint32_t token, const char* text) const {
  if (!save) return ERROR_PARAMETER;
  if (!text) text = "";
  // Unless write_all is set, the token is mapped to a field with the help of context and
  // item_index, and that field decides whether the element belongs on the form. A token that maps
  // to no field is reported but still written.
  if (!save->write_all) {
    int field = -1;
    if (token_to_field(token, save->context, save->item_index, &field) < 0) {
      mb::internal("qvxedgar::sf_data_element", 1, int(token));
    } else if (!is_always_written(field) &&
               !qvxedgar_man::instance().is_field_on_form_inc_hidden(fSubmissionType, field)) {
      // Leaving an element out counts as success, so a result of 0 does not tell the caller that
      // something was written.
      return 0;
    }
  }
  const size_t length = std::strlen(text);
  // Empty text gives an empty element rather than none; a caller that wants it left out has to
  // test the text first.
  if (length == 0) {
    save->element.set_element(token, save->name_space);
    return sf_data_tag(save, save->indent | SF_TAG_EMPTY | SF_TAG_LINE_AFTER);
  }
  escape_into(save->escaped, text, length < size_t(ESCAPE_LIMIT) ? length : size_t(ESCAPE_LIMIT));
  int result = tag_line(save, token, 0);
  if (result < 0) return result;
  if ((result = put(save, save->escaped.data(), save->escaped.size())) < 0) return result;
  save->element.set_element(elo_tag::end_of(token), save->name_space);
  // No indentation in the flags: the end tag follows the text directly, and only then does the
  // line end.
  return sf_data_tag(save, SF_TAG_LINE_AFTER);
}

// An element the vocabulary has no token for, spelled here, in the current
// namespace; no field filter (the callers test their field themselves).
int qvxedgar::sf_data_element_named(qvxedgar_save_data_s* save, const char* name, const char* text) {
  if (!save || !name || !name[0]) return ERROR_PARAMETER;
  if (!text) text = "";
  std::string tag_name;
  // Namespace 0 means the name is written without a prefix.
  if (save->name_space) {
    char prefix[64] = "";
    if (ldtd().token_to_namespace(save->name_space, prefix) < 0) {
      mb::internal("qvxedgar::sf_data_element_named", 1, int(save->name_space));
      return ERROR_CONDITION;
    }
    tag_name = std::string(prefix) + ":";
  }
  tag_name += name;
  const size_t length = std::strlen(text);
  std::string line = "<" + tag_name;
  if (length == 0) {
    line += " />";
  } else {
    escape_into(save->escaped, text, length < size_t(ESCAPE_LIMIT) ? length : size_t(ESCAPE_LIMIT));
    line += ">" + save->escaped + "</" + tag_name + ">";
  }
  return put_line(save, line.data(), line.size(), save->indent | SF_TAG_LINE_AFTER);
}

int qvxedgar::sf_data_element(qvxedgar_save_data_s* save, uint32_t token, int code) const {
  char text[1024] = "";
  // The code is translated to its text before the element is written; ERROR_EOD stops here, so no
  // tag has gone out at that point.
  if (flag_to_string(token, code, text, sizeof text) == ERROR_EOD) {
    mb::internal("qvxedgar::sf_data_element", 1, -1);
    return ERROR_CONDITION;
  }
  return sf_data_element(save, token, text);
}

// Only 1 counts as true; 0, -1 and every other value are written as "false".
int qvxedgar::sf_data_element_tf(qvxedgar_save_data_s* save, uint32_t token, int value) const {
  return sf_data_element(save, token, value == 1 ? "true" : "false");
}

int qvxedgar::sf_comment_field(qvxedgar_save_data_s* save, const char* id, const char* value, int limit) {
  if (!save) return ERROR_PARAMETER;
  sgml_field field;
  field.name_token = SGML_FIELD_NAME_PSEUDO_TAG;
  field.set_parameter(int(SGML_FIELD_PROP_ID), id ? id : "");
  field.set_parameter(int(SGML_FIELD_PROP_DATA), value ? value : "");
  // limit counts characters without the terminator, hence the extra byte in the buffer and in the
  // size passed on.
  std::string line(size_t(limit) + 1, '\0');
  int result = field.field_to_string(line.data(), limit + 1);
  if (result == ERROR_OVERFLOW) {
    // A cut field would be read back as another value: the save stops.
    mb::internal("qvxedgar::sf_comment_field", 1, ERROR_OVERFLOW);
    return ERROR_OVERFLOW;
  }
  if (result < 0) return result;
  return sf_data_tag(save, line.c_str(), save->indent | SF_TAG_LINE_AFTER);
}

// Embeds the whole file between a start and an end tag, with the Base64 lines two columns deeper.
// The handle stays open and belongs to the caller.
int qvxedgar::sf_encode_document(qvxedgar_save_data_s* save, uint32_t token, HANDLE file) {
  if (!save) return ERROR_PARAMETER;
  int result = tag_line(save, token, 1);
  if (result < 0) return result;
  save->indent += 2;
  // Starts from the beginning wherever earlier use left the file position.
  if ((result = file::set_position(file, 0)) < 0) return result;
  unsigned char bytes[ATTACHMENT_READ];
  // The lines of one read go out in one piece: 91 lines at most.
  constexpr int LINES = ATTACHMENT_READ / encoding::BASE64_LINE_BYTES;
  std::string block;
  // Measured after the indentation was raised, since each line begins with that many spaces. A
  // full line needs 60 characters for its 45 bytes plus the line end, which fits into the 64 + 2.
  const size_t room = size_t(save->indent) + 64 + 2;
  block.reserve(room * LINES);
  for (;;) {
    int done = 0;
    result = file::read(file, bytes, ATTACHMENT_READ, &done);
    // ERROR_EOD is not a failure: bytes that came with it are still encoded, and the loop ends on
    // a read that delivers none.
    if (result < 0 && result != ERROR_EOD) return result;
    if (done <= 0) break;
    block.clear();
    int progress_result = 0;
    for (int at = 0; at < done; at += encoding::BASE64_LINE_BYTES) {
      const int count = done - at < encoding::BASE64_LINE_BYTES ? done - at : encoding::BASE64_LINE_BYTES;
      const size_t start = block.size();
      block.resize(start + room);
      char* out = block.data() + start;
      std::memset(out, ' ', size_t(save->indent));
      out += save->indent;
      encoding::base64_encode_line(bytes + at, out, count, 1);
      // Trims the line from its reserved room to its real length: 45 bytes give 47 / 3 * 4 = 60
      // characters, 10 bytes give 12 / 3 * 4 = 16, plus two for the line end. The next line then
      // starts right behind it.
      block.resize(start + size_t(save->indent) + size_t((count + 2) / 3 * 4) + 2);
      save->bytes_done += encoding::BASE64_LINE_BYTES;
      // bytes_total is tested before the division. bytes_done is not reset here, so the percentage
      // runs on over several attachments of one save.
      if (save->progress_window && save->bytes_total &&
          (progress_result = save->progress_window->update(int(save->bytes_done * 100 / save->bytes_total))) < 0)
        break;
    }
    // The lines encoded before the progress window asked to stop are written first; only then does
    // its result end the save.
    if ((result = put(save, block.data(), block.size())) < 0) return result;
    if (progress_result < 0) return progress_result;
  }
  save->indent -= 2;
  return tag_line(save, elo_tag::end_of(token), 1);
}

int qvxedgar::sf_get_adjusted_name(const char* source, char* target, size_t size) {
  if (!target || size == 0) return ERROR_PARAMETER;
  qvxedgar_text::copy(target, size, source ? source : "");
  const size_t length = std::strlen(target);
  // The ending is tested in target, not in source, and replaced in place by one of the same
  // length, so it always fits: "report.ghd" becomes "report.htm".
  if (length >= 4 && qvxedgar_text::equal_nc(target + length - 4, ".ghd")) std::memcpy(target + length - 4, ".htm", 4);
  return 0;
}
