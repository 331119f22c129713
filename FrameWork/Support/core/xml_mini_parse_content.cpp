// The small XML reader's content loaders: an element's content up to its end
// tag (elements of the same name nested in it counted), as text (tags left
// out, references decoded) or as written.
#include <cstring>
#include <string>

#include "FrameWork/Support/strings/character_entities.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/strings/xstring_sgml.h"
#include "FrameWork/Support/core/xml_mini_parse.h"
#include "FrameWork/Support/core/xml_mini_parse_data.h"

namespace {

// Appends to the caller's buffer under its size; once a token does not fit
// nothing more is written.
struct content_writer {
  char* out;
  int size;
  int& at;
  bool overflow = false;

  // The white space before a token goes in only after the first character
  // and only when it fits; a token that does not fit ends the writing.
  bool put(const char* space, int space_count, const char* text, size_t length) {
    if (overflow) return true;
    if (static_cast<int64_t>(at) + static_cast<int64_t>(length) + 1 > size) {
      overflow = true;
      return false;
    }
    // White space is written only with a token after it that fits too, so
    // that cut content never ends in a blank.
    int64_t with_space = static_cast<int64_t>(at) + space_count + static_cast<int64_t>(length) + 1;
    if (at != 0 && space_count > 0 && with_space <= size) {
      std::memcpy(out + at, space, static_cast<size_t>(space_count));
      at += space_count;
    }
    std::memcpy(out + at, text, length);
    at += static_cast<int>(length);
    out[at] = 0;
    return true;
  }
};

// A character reference as its bytes: one byte below 128, else UTF-8 of one
// 16-bit unit; false when the token is not a whole reference.
bool decode_reference(const char* token, char* bytes, size_t* length) {
  uint32_t code = 0;
  int entity_length = 0;
  if (character_entities::entity_to_dchar(token, &code, 0, &entity_length) < 0) return false;
  if (entity_length != static_cast<int>(std::strlen(token))) return false;
  if (code < 128) {
    bytes[0] = static_cast<char>(code);
    *length = 1;
    return true;
  }
  char16_t unit = (code > 0xFFFF || (code >= 0xD800 && code <= 0xDFFF)) ? 0xD800 : static_cast<char16_t>(code);
  *length = static_cast<size_t>(unicode::unicode_to_utf_8(unit, bytes));
  return true;
}

}  // namespace

int xml_mini_parse::load_content(char* out, int size, int* pos, const char* element) {
  return load(content_mode::text, out, size, pos, element);
}

int xml_mini_parse::load_content_no_tags(char* out, int size, int* pos) {
  return load(content_mode::no_tags, out, size, pos);
}

int xml_mini_parse::load_html_content(char* out, int size, int* pos, const char* element) {
  return load(content_mode::html, out, size, pos, element);
}

int xml_mini_parse::load(content_mode mode, char* out, int size, int* pos, const char* element) {
  if (!out || size < 0) return ERROR_PARAMETER;
  if (size == 0) size = TOKEN_LIMIT;
  int from_start = 0;
  int& at = pos ? *pos : from_start;
  if (at < 0 || at >= size) return ERROR_PARAMETER;
  out[at] = 0;
  if (token_buffer.empty()) return ERROR_EOD;
  const std::string start_tag = element ? element : name;
  const std::string end_tag = "/" + start_tag;
  // Elements of the same name opened inside the content: their end tags
  // belong to them, not to the element being read.
  int nested = 0;
  content_writer writer{out, size, at};
  bool in_cdata = false;
  char tag_name[MAX_NAME + 1];
  char reference[8];
  std::string dropped_space;
  for (;;) {
    // Outside character data, the tagless loader walks items: comments
    // skipped, every tag cracked.
    bool walked = mode == content_mode::no_tags && !in_cdata;
    int result = walked ? next_item(0) : read_token();
    if (result < 0) {
      if (IsSevere(result)) return result;
      if (writer.overflow) return ERROR_OVERFLOW;
      // Markup as written ends quietly with its source.
      return mode == content_mode::html ? 0 : result;
    }
    const char* t = token();
    size_t length = std::strlen(t);
    const bool html = mode == content_mode::html;
    if (in_cdata) {
      if (std::strcmp(t, "]]>") == 0) {
        in_cdata = false;
        if (!html) continue;
      }
    } else if (t[0] == '<') {
      if (std::strncmp(t, "<![CDATA[", 9) == 0) {
        in_cdata = true;
        if (!html) continue;
      } else {
        if (walked) {
          std::strcpy(tag_name, name);
        } else {
          copy_tag_name(t, tag_name, false);
        }
        if (!walked && start_tag == tag_name && !xString::sgml_is_empty_element(t)) {
          ++nested;
        } else if (end_tag == tag_name && nested > 0) {
          --nested;
        } else if (end_tag == tag_name) {
          if (mode == content_mode::text) crack_element();
          if (writer.overflow) return ERROR_OVERFLOW;
          return html ? 0 : static_cast<int>(length);
        }
        if (walked) return ERROR_CONTEXT;
        if (!html) {
          // The white space before a dropped tag still parts the texts on
          // either side of it.
          if (dropped_space.empty() && cursor.space_count > 0)
            dropped_space.assign(space, static_cast<size_t>(cursor.space_count < SPACE_SIZE - 1 ? cursor.space_count
                                                                                                : SPACE_SIZE - 1));
          continue;
        }
      }
    } else if (!html && t[0] == '&') {
      size_t count = 0;
      if (decode_reference(t, reference, &count)) {
        t = reference;
        length = count;
      }
    }
    int space_count = cursor.space_count < SPACE_SIZE - 1 ? cursor.space_count : SPACE_SIZE - 1;
    const char* before = space;
    if (space_count == 0 && !dropped_space.empty()) {
      before = dropped_space.data();
      space_count = static_cast<int>(dropped_space.size());
    }
    if (!writer.put(before, space_count, t, length)) log_warning("%s", xml_mini_parse_text::content_overflow);
    dropped_space.clear();
  }
}
