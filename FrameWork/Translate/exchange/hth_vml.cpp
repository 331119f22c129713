// Word's VML pictures: the conditional comment's properties (image data,
// size, rotation, OLE object and its moniker), the fallback IMG after it
// (its inline base64 data written to a temporary file), and the picture
// placed beside the destination like any other image.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/strings/encoding.h"
#include "FrameWork/Translate/exchange/hth_capture_detail.h"
#include "FrameWork/Translate/exchange/html_to_html.h"
#include "Platform/file_save.h"

using namespace hth_detail;

namespace {

// Gathers what Word says about one picture or OLE object into a single record and can write a
// notice for an object left out. ms_aggregate_properties starts from the comment in the parser's
// item buffer, has ms_load_properties read its tags, then reads ahead for the fallback IMG and a
// following OLE comment, putting back tokens it peeked at in vain. Both comments fill the same
// record, so later values add to or replace earlier ones. An inline picture becomes a temporary
// file that the record owns until image_release_embeded_object deletes it.
bool hth_vml_severe(int result) { return static_cast<uint32_t>(result) >= 0xC0000000u; }

// Cuts text that does not fit and terminates the result. The size must be at least 1, because size
// - 1 is unsigned.
void hth_vml_copy(char* out, size_t size, const char* text, size_t length) {
  if (length >= size) length = size - 1;
  std::memcpy(out, text, length);
  out[length] = 0;
}

bool hth_vml_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// A measure's value word: the number in points (px, pt or none) times 100.
uint32_t hth_vml_measure(const std::string& text) {
  size_t at = 0;
  while (at < text.size() && hth_vml_space(text[at])) ++at;
  double value = 0;
  bool digits = false;
  // Stops taking digits once the value reaches ten million, which keeps the number bounded however
  // long the text is.
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && value < 1e7; ++at, digits = true)
    value = value * 10 + (text[at] - '0');
  if (at < text.size() && text[at] == '.') {
    double scale = 0.1;
    for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, scale /= 10, digits = true)
      value += (text[at] - '0') * scale;
  }
  // Text that does not start with a number, such as "auto", gives the absent word, while ".5"
  // counts as a number and gives 50.
  if (!digits) return 0xFFFFFFFFu;
  // Eight digits times 100 pass 32 bits: a larger measure keeps the largest
  // word below the "absent" one.
  const double scaled = value * 100 + 0.5;
  // The added half rounds to the nearest hundredth: "12.5pt" becomes 1250.5 and is cut to 1250.
  // The unit is not read, so "12.5px" gives the same word.
  return scaled >= 4294967294.0 ? 0xFFFFFFFEu : static_cast<uint32_t>(scaled);
}

// The value of one CSS-like property inside a STYLE text ("" when absent).
std::string hth_vml_style_value(const std::string& style, const char* name) {
  const size_t length = std::strlen(name);
  for (size_t at = 0; at < style.size();) {
    while (at < style.size() && (hth_vml_space(style[at]) || style[at] == ';')) ++at;
    const size_t colon = style.find(':', at);
    if (colon == std::string::npos) break;
    size_t end = style.find(';', colon);
    if (end == std::string::npos) end = style.size();
    std::string key = style.substr(at, colon - at);
    while (!key.empty() && hth_vml_space(key.back())) key.pop_back();
    // The whole name must match, so asking for "width" passes over "max-width". The first match
    // wins, and the value keeps its leading spaces, which the measure skips.
    if (key.size() == length && hth_equal_nc(key.c_str(), name)) return style.substr(colon + 1, end - colon - 1);
    // Resumes on the semicolon, which the next round skips. For "left:0;width:120pt" the first
    // round ends at the semicolon and the second returns "120pt".
    at = end;
  }
  return std::string();
}

}  // namespace

// Splits a link at its first two exclamation marks: "docs/book.xls!Sheet1!R1C1" gives the folder
// "docs/", the file "book.xls", the sheet "Sheet1" and the location "R1C1". With no mark, the
// sheet and location keep what they held. A null argument changes nothing and still returns 0.
int html_to_html::ms_ole_moniker_parse(const char* text, hth_ms_object_s* object) {
  if (!text || !object) return 0;
  const char* first_end = std::strchr(text, '!');
  const std::string path(text, first_end ? static_cast<size_t>(first_end - text) : std::strlen(text));
  const size_t cut = path.find_last_of("/\\");
  const std::string folder = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
  const std::string file_name = cut == std::string::npos ? path : path.substr(cut + 1);
  hth_vml_copy(object->moniker_path, sizeof object->moniker_path, folder.c_str(), folder.size());
  hth_vml_copy(object->moniker_file, sizeof object->moniker_file, file_name.c_str(), file_name.size());
  if (!first_end) return 0;
  const char* sheet = first_end + 1;
  const char* second_end = std::strchr(sheet, '!');
  hth_vml_copy(object->sheet, sizeof object->sheet, sheet,
               second_end ? static_cast<size_t>(second_end - sheet) : std::strlen(sheet));
  if (second_end) hth_vml_copy(object->location, sizeof object->location, second_end + 1, std::strlen(second_end + 1));
  return 0;
}

// May run more than once on one record: it sets the fields it finds and leaves the rest, which is
// how the OLE comment adds to what the picture's comment gave.
int html_to_html::ms_load_properties(const char* text, hth_ms_object_s* object) {
  if (!text || !object) return ERROR_PARAMETER;
  if (std::strncmp(text, "<!--", 4) == 0) text += 4;
  if (hth_contains_nc(text, "gte vml")) object->vml = 1;
  // Each tag in turn: its name, then its attributes, quoted or bare.
  for (const char* at = std::strchr(text, '<'); at; at = std::strchr(at, '<')) {
    ++at;
    const bool closing = *at == '/';
    if (closing) ++at;
    // Conditionals and nested comments carry no attributes. The search goes on from here, already
    // past the "<", so it moves forward.
    if (*at == '!' || *at == '?') continue;
    const char* name_start = at;
    while (*at && !hth_vml_space(*at) && *at != '>' && *at != '/' && *at != '<') ++at;
    const std::string name(name_start, static_cast<size_t>(at - name_start));
    if (name.empty()) continue;
    const size_t colon = name.find(':');
    // The namespace prefix is cut, so the wrap block is recognised under whatever prefix the
    // document uses.
    const std::string local = colon == std::string::npos ? name : name.substr(colon + 1);
    if (hth_equal_nc(local.c_str(), "wrapblock")) object->wrap_block = closing ? 2 : 1;
    if (closing) continue;
    // Case matters here, unlike in the wrap block test. The flag limits Type, ProgID and Moniker
    // to OLE tags, since other tags may have a type of their own.
    const bool ole = name.find("OLEObject") != std::string::npos;
    for (;;) {
      while (*at && (hth_vml_space(*at) || *at == '/')) ++at;
      // A "<" also ends the tag, so one that lacks its ">" does not swallow the next.
      if (!*at || *at == '>' || *at == '<') break;
      const char* key_start = at;
      while (*at && !hth_vml_space(*at) && *at != '=' && *at != '>' && *at != '<') ++at;
      const std::string key(key_start, static_cast<size_t>(at - key_start));
      std::string value;
      while (*at && hth_vml_space(*at)) ++at;
      if (*at == '=') {
        ++at;
        while (*at && hth_vml_space(*at)) ++at;
        if (*at == '"' || *at == '\'') {
          // A quoted value runs to the same kind of quote, so it may hold spaces, ">" and the
          // other quote.
          const char quote = *at++;
          const char* value_start = at;
          while (*at && *at != quote) ++at;
          value.assign(value_start, static_cast<size_t>(at - value_start));
          // Steps over the closing quote, but not past the end of the text when the quote was
          // never closed.
          if (*at) ++at;
        } else {
          const char* value_start = at;
          while (*at && !hth_vml_space(*at) && *at != '>' && *at != '<') ++at;
          value.assign(value_start, static_cast<size_t>(at - value_start));
        }
      }
      if (key.empty()) {
        if (*at) ++at;  // a stray "=" or quote
        continue;
      }
      const char* local_key = std::strchr(key.c_str(), ':') ? std::strchr(key.c_str(), ':') + 1 : key.c_str();
      if (hth_equal_nc(key.c_str(), "src") && !value.empty()) {
        hth_vml_copy(object->vml_source, sizeof object->vml_source, value.c_str(), value.size());
      } else if (hth_equal_nc(key.c_str(), "style")) {
        const uint32_t width = hth_vml_measure(hth_vml_style_value(value, "width"));
        const uint32_t height = hth_vml_measure(hth_vml_style_value(value, "height"));
        const uint32_t rotation = hth_vml_measure(hth_vml_style_value(value, "rotation"));
        // Absent measures leave the field alone, so a later style without a width keeps an earlier
        // one. The style "width:96pt;height:48pt" stores 9600 and 4800.
        if (width != 0xFFFFFFFFu) object->width = width;
        if (height != 0xFFFFFFFFu) object->height = height;
        if (rotation != 0xFFFFFFFFu) object->rotation = rotation;
      } else if (ole && hth_equal_nc(key.c_str(), "Type")) {
        hth_vml_copy(object->ole_type, sizeof object->ole_type, value.c_str(), value.size());
      } else if (ole && std::strcmp(local_key, "ProgID") == 0) {
        hth_vml_copy(object->prog_id, sizeof object->prog_id, value.c_str(), value.size());
      } else if (ole && std::strcmp(local_key, "Moniker") == 0) {
        ms_ole_moniker_parse(value.c_str(), object);
      }
    }
  }
  return 0;
}

// Deletes only a file this code created: embedded_kind is nonzero just for decoded pictures, so a
// linked image on disk is left alone. Clearing both fields makes a second call do nothing.
void html_to_html::image_release_embeded_object(hth_ms_object_s* object) {
  if (!object || !object->embedded_kind || !object->image_source[0]) return;
  file::delete_file(object->image_source);
  object->image_source[0] = 0;
  object->embedded_kind = 0;
}

int html_to_html::ms_aggregate_properties(sgml_access* source, hth_ms_object_s* object) {
  // 1. A fresh record; the end of a wrap block asks for nothing.
  *object = hth_ms_object_s{};
  const char* comment = source->get_item_buffer();
  if (std::strstr(comment, "</o:wrapblock>")) {
    // Tells the caller that there is no picture here; the rest of the record stays empty.
    object->kind = -1;
    return 0;
  }
  // 2. The comment's own VML.
  const std::string vml(comment);
  int result = ms_load_properties(vml.c_str(), object);
  if (result < 0) return result;
  // 3. The fallback IMG, within the "!vml" conditional that follows.
  char* item = source->get_item_buffer();
  const int size = source->get_item_buffer_size();
  sgml_parse_state_s after_comment{};
  // Marks the place right after the comment, so that the tokens read below can be given back when
  // no IMG turns up.
  source->parse.save_position(&after_comment);
  bool found = false;
  // Four tokens leave room for the opening conditional, blank text around it and the IMG itself.
  for (int tokens = 0; tokens < 4 && !found; ++tokens) {
    const int read = source->parse.next_item(item, size);
    if (read != 0) break;
    if (source->parse.item_type != SPI_TYPE_TAG) {
      bool blank = true;
      for (const char* at = item; *at && blank; ++at) blank = hth_vml_space(*at);
      // Real text before the IMG means that the comment has no fallback picture.
      if (!blank) break;
      continue;
    }
    char name[DTD_NAME_BUFFER];
    hth_element_name(source, source->element.data.element, name);
    // The top digit 2 marks an end tag, which must not pass for the picture.
    if (std::strcmp(name, "IMG") == 0 && (source->element.data.element & 0xF0000000u) != 0x20000000u) {
      found = true;
    } else if (std::strncmp(item, "<![if", 5) != 0) {
      break;
    }
  }
  if (!found) {
    source->parse.restore_position(&after_comment);
  } else {
    // 4. The picture's source, decoded when it is carried inline.
    const uint32_t src_token = hth_attribute_token(source->get_dtd(), "SRC");
    std::string src(8193, '\0');
    if (!src_token || source->element.get_parameter(src_token, src.data(), 8193) < 0) src[0] = 0;
    // Cuts the buffer back to the text in it; otherwise size() would count the padding and the
    // length test further down would fail for short sources.
    src.resize(std::strlen(src.c_str()));
    const uint32_t alt_token = hth_attribute_token(source->get_dtd(), "ALT");
    if (alt_token && source->element.get_parameter(alt_token, object->alt_text, sizeof object->alt_text) >= 0)
      image_alt_text_condition(object->alt_text);
    else
      object->alt_text[0] = 0;
    for (const char* key : {"WIDTH", "HEIGHT"}) {
      const uint32_t token = hth_attribute_token(source->get_dtd(), key);
      char value[64] = {};
      // A size on the IMG replaces the one taken from the VML style.
      if (token && source->element.get_parameter(token, value, sizeof value) >= 0 && value[0])
        (key[0] == 'W' ? object->width : object->height) = hth_vml_measure(value);
    }
    if (hth_starts_with_nc(src.c_str(), "data:image") && src.find("base64") != std::string::npos) {
      const size_t comma = src.find(',');
      // Only PNG and JPEG data is decoded. Another inline type leaves the source empty and
      // embedded_kind at 0.
      const char* extension = hth_contains_nc(src.c_str(), "image/png")    ? "png"
                              : hth_contains_nc(src.c_str(), "image/jpeg") ? "jpg"
                                                                            : nullptr;
      mem_object decoded;
      if (extension && comma != std::string::npos &&
          encoding::base64_decode_buffer(src.c_str() + comma + 1, &decoded.acd, -1) >= 0 && decoded.acd.used > 0) {
        char name[4096] = {};
        if (file::get_temp_filename(name, extension, "HTMLtoHTML") >= 0) {
          const bool written =
              platform::save_whole_file(name, decoded.acd.pointer, static_cast<size_t>(decoded.acd.used));
          // The name and kind are stored before the write is checked, because the release call
          // needs both to delete a partly written file.
          hth_vml_copy(object->image_source, sizeof object->image_source, name, std::strlen(name));
          object->embedded_kind = extension[0] == 'p' ? 2 : 1;
          if (!written) image_release_embeded_object(object);
        }
      }
      decoded.release();
    } else if (src.size() < sizeof object->image_source) {
      hth_vml_copy(object->image_source, sizeof object->image_source, src.c_str(), src.size());
    }
    // 6. The conditional's end, and an OLE object's own comment after it.
    sgml_parse_state_s before{};
    for (int tokens = 0; tokens < 2; ++tokens) {
      // Saved ahead of each read, then once more after the loop, so the restore below gives back
      // just the one token peeked at.
      source->parse.save_position(&before);
      if (source->parse.next_item(item, size) != 0) break;
      if (std::strstr(item, "[endif]")) break;
    }
    source->parse.save_position(&before);
    if (source->parse.next_item(item, size) == 0 && std::strncmp(item, "<!--", 4) == 0 &&
        std::strstr(item, "o:OLEObject")) {
      const std::string ole(item);
      // On failure the record still names a temporary file written above, so the caller has to
      // release it.
      result = ms_load_properties(ole.c_str(), object);
      if (result < 0) return result;
    } else {
      source->parse.restore_position(&before);
    }
  }
  // 7. A linked workbook.
  if (hth_contains_nc(object->prog_id, "excel")) object->kind = 1;
  return 0;
}

int html_to_html::add_ole_omitted(hth_ms_object_s* object) {
  std::string details;
  const struct {
    const char* format;
    const char* value;
  } parts[] = {{"ProgID: %s", object->prog_id},
               {"Source Path: %s", object->moniker_path},
               {"Source File: %s", object->moniker_file},
               {"Location/Sheet: %s", object->sheet},
               {"Location/Sheet: %s", object->location}};
  for (const auto& part : parts) {
    // Empty details are skipped: with only a ProgID "Excel.Sheet.8" and a file "book.xls" the text
    // reads "ProgID: Excel.Sheet.8, Source File: book.xls".
    if (!part.value[0]) continue;
    char one[4200];
    std::snprintf(one, sizeof one, part.format, part.value);
    if (!details.empty()) details += ", ";
    details += one;
  }
  // Bounds the notice, as the joined parts can be longer than any one field.
  if (details.size() > 4096) details.resize(4096);
  int result = pass_tag_text(&access, "<SPAN STYLE=\"color: Red; font-family: Sans-Serif; font-size: 9pt; font-weight: bold\">");
  if (result >= 0) result = pass_text(&access, "OLE OBJECT OMITTED");
  if (result >= 0 && !details.empty()) {
    const uint32_t kept = style.flags;
    // Keeps the single spaces around the bracket from being collapsed. The old flags come back
    // below even when a write fails, since no step in between returns.
    style.flags |= HS_KEEP_WHITE_SPACE;
    result = pass_text(&access, " ");
    if (result >= 0) result = pass_text(&access, ("(" + details + ")").c_str());
    if (result >= 0) result = pass_text(&access, " ");
    style.flags = kept;
  }
  if (result >= 0) result = pass_tag_text(&access, "</SPAN>");
  // Logged whether or not the notice could be written.
  log_error(7001, object->prog_id);
  // A lesser failure cuts the notice short but does not stop the conversion.
  return hth_vml_severe(result) ? result : 0;
}
