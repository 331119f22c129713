// Word shapes met outside a VML comment ("<v:shape" and "<v:shapetype"
// tags in the body): their size and image source, and the rotated text of a
// text box, which the capture places inline where the shape stood.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Translate/exchange/hth_capture_detail.h"
#include "FrameWork/Translate/exchange/html_to_html.h"

using namespace hth_detail;

namespace {

constexpr size_t HTH_ROTATED_WORD = 1024;  // the longest word of rotated text

bool hth_shape_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

bool hth_shape_severe(int result) { return static_cast<uint32_t>(result) >= 0xC0000000u; }

// A tag word named `name` (case-insensitive), followed by a blank or its end.
bool hth_shape_tag_named(const std::string& word, const char* name) {
  const size_t length = std::strlen(name);
  if (word.size() <= length || !hth_starts_with_nc(word.c_str(), name)) return false;
  const char next = word[length];
  return next == '>' || next == '/' || hth_shape_space(next);
}

// One word of a rotated text: a tag, or a run of other characters.
struct hth_rotated_word_s {
  std::string text;
  bool spaced;  // white space stood before it
};

}  // namespace

int html_to_html::ms_is_shape_tag(const char* text) {
  if (!text) return 0;
  for (const char* name : {"<v:shapetype", "<v:shape"}) {
    const size_t length = std::strlen(name);
    if (std::strncmp(text, name, length) == 0 && hth_shape_space(text[length])) return 1;
  }
  return 0;
}

int html_to_html::ms_get_rotated_text(const char* text, std::string* output) {
  if (!text || !output) return ERROR_PARAMETER;
  output->clear();
  // The condition closes between the fifth and the twentieth character.
  const char* close = std::strstr(text, "]>");
  if (!close || close - text < 4 || close - text > 19) return ERROR_SYNTAX + 1;
  const char* at = close + 2;
  std::vector<hth_rotated_word_s> words;
  bool spaced = false, ended = false;
  while (*at) {
    if (hth_shape_space(*at)) {
      spaced = true;
      ++at;
      continue;
    }
    const char* start = at;
    if (*at == '<') {
      const char* end = std::strchr(at, '>');
      at = end ? end + 1 : at + std::strlen(at);
    } else {
      while (*at && !hth_shape_space(*at) && *at != '<') ++at;
    }
    if (static_cast<size_t>(at - start) > HTH_ROTATED_WORD) return ERROR_SYNTAX + 2;
    std::string word(start, static_cast<size_t>(at - start));
    if (word == "<![endif]-->") {
      ended = true;
      break;
    }
    words.push_back({std::move(word), spaced});
    spaced = false;
  }
  if (!ended) return ERROR_SYNTAX + 2;
  bool skipping = false, spaced_over = false;
  for (hth_rotated_word_s& word : words) {
    if (skipping) {
      if (word.text == "<![endif]>") skipping = false;
      continue;
    }
    if (word.text == "<![if !mso]>") {
      skipping = true;
      continue;
    }
    if (hth_shape_tag_named(word.text, "<div") || hth_shape_tag_named(word.text, "</div") ||
        hth_shape_tag_named(word.text, "<p") || hth_shape_tag_named(word.text, "</p")) {
      // White space around a dropped block tag still parts its neighbours.
      if (word.spaced) spaced_over = true;
      continue;
    }
    for (char& c : word.text)
      if (c == '\r' || c == '\n') c = ' ';
    if (!output->empty() && (word.spaced || spaced_over)) *output += ' ';
    spaced_over = false;
    *output += word.text;
  }
  return 0;
}

int html_to_html::ms_shape_properties(sgml_access* source, hth_ms_object_s* object) {
  // 1. A fresh record and the shape's end tag, from the tag's first word.
  *object = hth_ms_object_s{};
  char* item = source->get_item_buffer();
  const int size = source->get_item_buffer_size();
  std::string name;
  for (const char* at = item + 1; *at && !hth_shape_space(*at) && *at != '>' && *at != '/'; ++at) name += *at;
  const std::string end_tag = "</" + name + ">";
  auto tag_properties = std::make_unique<hth_ms_object_s>();
  auto take_properties = [&](const char* tag) {
    *tag_properties = hth_ms_object_s{};
    ms_load_properties(tag, tag_properties.get());
    if (tag_properties->width) object->width = tag_properties->width;
    if (tag_properties->height) object->height = tag_properties->height;
    if (!object->image_source[0] && tag_properties->vml_source[0])
      std::memcpy(object->image_source, tag_properties->vml_source, sizeof object->image_source);
  };
  take_properties(item);
  // 2. The shape's content up to its end tag.
  sgml_parse_state_s before{};
  bool closed = false;
  for (;;) {
    source->parse.save_position(&before);
    const int read = source->parse.next_item(item, size);
    if (read != 0) {
      if (hth_shape_severe(read)) return read;
      break;
    }
    const int type = source->parse.item_type;
    if (type == SPI_TYPE_SPACE) continue;
    if (type != SPI_TYPE_TAG) {
      source->parse.restore_position(&before);
      closed = true;
      break;
    }
    if (std::strncmp(item, "<!--[if RotText]>", 17) == 0) {
      if (object->rotated_text || ms_get_rotated_text(item, &field_buffer) < 0) {
        log_error(7096);
      } else {
        object->rotated_text = &field_buffer;
      }
      continue;
    }
    if (item[0] == '<' && (item[1] == '!' || item[1] == '?')) continue;
    if (hth_starts_with_nc(item, end_tag.c_str())) {
      closed = true;
      break;
    }
    if (!hth_unknown_element(source)) {
      // An element of the document's own inside a shape: the shape ends there.
      source->parse.restore_position(&before);
      log_error(7094);
      return 0;
    }
    take_properties(item);
  }
  if (!closed) log_error(7094);
  // 3. The picture Word writes for browsers that cannot turn text.
  if (!object->rotated_text) return 0;
  sgml_parse_state_s after{};
  source->parse.save_position(&after);
  int read = 0;
  while ((read = source->parse.next_item(item, size)) == 0 && source->parse.item_type == SPI_TYPE_SPACE) {
  }
  if (read != 0 || std::strcmp(item, "<![if !RotText]>") != 0) {
    source->parse.restore_position(&after);
    return 0;
  }
  while (source->parse.next_item(item, size) == 0)
    if (std::strcmp(item, "<![endif]>") == 0) break;
  return 0;
}

void html_to_html::inject_text(sgml_access* source, const std::string& text) {
  std::string next = text;
  sgml_parse& parse = source->parse;
  if (const char* rest = parse.get_injection_rest()) next += rest;
  shape_injection.swap(next);
  parse.set_injection_buffer(shape_injection.data());
}
