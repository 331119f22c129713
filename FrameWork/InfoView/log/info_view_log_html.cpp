// Messages given as HTML text: the b, i and font tags become character
// attributes, &amp; &lt; &gt; their characters; everything else is kept as
// written, so a message can show markup it talks about.
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/InfoView/log/info_view_log_detail.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/xstring_next_word.h"

namespace {

// The position is the colour index stored in a character's attribute: Black is 0, Maroon 7, Red
// 11. Reordering the names would change the colours messages are drawn in.
constexpr const char* COLOR_NAMES[] = {"Black", "Aqua",   "Blue", "Fuchsia", "Gray",   "Green", "Lime",  "Maroon",
                                       "Navy",  "Olive",  "Purple", "Red",   "Silver", "Teal",  "White", "Yellow"};
// Attributes past this number are not read, so a color given sixth in a font tag has no effect.
constexpr int MAX_TAG_ATTRIBUTES = 5;

struct tag_s {
  bool closing = false;
  std::string name;  // lower case
  std::vector<std::pair<std::string, std::string>> attributes;
};

// A tag's name and its first attributes; false when the word is no tag.
bool read_tag(const std::string& word, tag_s* tag) {
  // The shortest tag is three characters, such as <b>.
  if (word.size() < 3 || word.front() != '<' || word.back() != '>') return false;
  size_t i = 1;
  if (word[i] == '/') {
    tag->closing = true;
    ++i;
  }
  while (i < word.size() && std::isalnum(static_cast<unsigned char>(word[i])))
    tag->name += static_cast<char>(std::tolower(static_cast<unsigned char>(word[i++])));
  // Markup whose first character is not a letter or digit, such as a comment, has no name and so
  // stays ordinary text.
  if (tag->name.empty()) return false;
  while (i < word.size() && static_cast<int>(tag->attributes.size()) < MAX_TAG_ATTRIBUTES) {
    while (i < word.size() && std::isspace(static_cast<unsigned char>(word[i]))) ++i;
    std::string key, value;
    while (i < word.size() && (std::isalnum(static_cast<unsigned char>(word[i])) || word[i] == '-'))
      key += static_cast<char>(std::tolower(static_cast<unsigned char>(word[i++])));
    // Stops at the closing bracket, a slash or any other character that cannot start a name.
    if (key.empty()) break;
    while (i < word.size() && std::isspace(static_cast<unsigned char>(word[i]))) ++i;
    if (i < word.size() && word[i] == '=') {
      ++i;
      while (i < word.size() && std::isspace(static_cast<unsigned char>(word[i]))) ++i;
      if (i < word.size() && (word[i] == '"' || word[i] == '\'')) {
        const char quote = word[i++];
        while (i < word.size() && word[i] != quote) value += word[i++];
        if (i < word.size()) ++i;
      } else {
        while (i < word.size() && word[i] != '>' && !std::isspace(static_cast<unsigned char>(word[i])))
          value += word[i++];
      }
    }
    // An attribute without an equals sign is kept with an empty value.
    tag->attributes.emplace_back(key, value);
  }
  return true;
}

// The colour index of a name among the sixteen, else -1.
int color_index(const std::string& name) {
  // Case does not matter: RED and red both give 11. The bound must match the length of the name
  // table.
  for (int i = 0; i < 16; ++i)
    if (strcasecmp(COLOR_NAMES[i], name.c_str()) == 0) return i;
  return -1;
}

// The line being built: characters and their attributes side by side.
struct html_line_s {
  std::string text;
  // As long as the text at all times: put adds to both together, so attribute n belongs to
  // character n.
  std::vector<uint32_t> attributes;
  void put(const char* from, size_t count, uint32_t attribute) {
    // Characters beyond the limit are dropped without an error, and a run may be cut in its
    // middle.
    for (size_t i = 0; i < count && text.size() < info_view_log::MAX_HTML_LINE; ++i) {
      text += from[i];
      attributes.push_back(attribute);
    }
  }
};

}  // namespace

int info_view_log::add_html_string(const iv_index_entry_s* entry, const char* html) {
  if (check_owned("info_view_log::add_string") < 0) return ERROR_CONDITION;
  const iv_index_entry_s zero{};
  if (!entry) entry = &zero;
  // The index entry goes in first; if it is refused, no text is built and its error is returned.
  if (int rc = add_index_item(entry); rc < 0) return rc;
  // The look that text starts with and that a closing font tag returns to.
  const uint32_t base = iv_base_attribute(entry->type, true);
  html_line_s line;
  const std::string indent_text(indent > 0 ? static_cast<size_t>(indent) : 0, ' ');
  // The indent counts towards the line limit; a negative indent is taken as none.
  line.put(indent_text.data(), indent_text.size(), base);

  std::string source(html ? html : "");
  // Each can hold the entire source and its terminator, as a text without a single break may come
  // back as one word.
  std::vector<char> word(source.size() + 2), space(source.size() + 2);
  next_word_s scanner{};
  scanner.data = source.data();
  scanner.word = word.data();
  scanner.word_size = static_cast<int32_t>(word.size());
  scanner.space = space.data();
  scanner.space_size = static_cast<int32_t>(space.size());
  scanner.flags = NW_OPTION_SGML;
  uint32_t attribute = base;
  while (line.text.size() < MAX_HTML_LINE) {
    // Emptied before each call, since an empty word is what ends the loop and a leftover one would
    // be taken again.
    word[0] = space[0] = 0;
    scanner.space_count = 0;
    const int rc = xString::next_word(&scanner, 0);
    if (rc < 0) break;
    // The white space before the token, in the current attribute.
    line.put(space.data(), std::strlen(space.data()), attribute);
    const std::string token(word.data());
    if (token.empty()) break;
    tag_s tag;
    // Stays true unless the token is fully understood below, so unknown tags and entities appear
    // as written.
    bool shown = true;
    if (token == "&amp;" || token == "&lt;" || token == "&gt;") {
      // The second character alone tells the three entities apart.
      const char c = token[1] == 'a' ? '&' : token[1] == 'l' ? '<' : '>';
      line.put(&c, 1, attribute);
      shown = false;
    } else if (read_tag(token, &tag)) {
      if (tag.name == "b") {
        // A single bit with no count of nesting: in <b><b>x</b>y the y is no longer bold.
        attribute = tag.closing ? attribute & ~IV_ATTR_BOLD : attribute | IV_ATTR_BOLD;
        shown = false;
      } else if (tag.name == "i") {
        attribute = tag.closing ? attribute & ~IV_ATTR_ITALIC : attribute | IV_ATTR_ITALIC;
        shown = false;
      } else if (tag.name == "font" && tag.closing) {
        // Restores the whole base attribute, which also ends a bold or italic begun earlier.
        attribute = base;
        shown = false;
      } else if (tag.name == "font") {
        for (const auto& [key, value] : tag.attributes) {
          // Only the first color attribute counts. With a known name the tag vanishes and
          // recolours what follows, keeping bold and italic; with a value such as #ff0000 it stays
          // visible as text.
          if (key != "color") continue;
          if (const int color = color_index(value); color >= 0) {
            attribute = (attribute & ~IV_ATTR_COLOR_MASK) | static_cast<uint32_t>(color);
            shown = false;
          }
          break;
        }
      }
    }
    if (shown) line.put(token.data(), token.size(), attribute);
    // A character of no colour or style drawn plain.
    if (attribute == 0) attribute = IV_ATTR_PLAIN;
  }
  // One entry more than there are characters, to stand beside the string's terminator.
  line.attributes.push_back(0);
  return insert_message(line.text.c_str(), line.attributes.data(), entry->type);
}
