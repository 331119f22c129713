// The feed reader: walks an RSS or Atom document token by token under the
// feed vocabulary and fills the channel, item and extended tables; texts go
// into one pool and are held as offsets while the pool grows.
#include "FrameWork/SGML/structure/rss_data.h"

#include <cstring>
#include <memory>
#include <new>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/vocabularies.h"
#include "FrameWork/SGML/core/web_document.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/character_entities.h"

namespace {

// Loading converts stored pointers to offsets, optionally clears the tables, then looks for the
// root element and hands the parser to read_rss at the first channel or to read_atom at the first
// entry. These readers, load_field, load_extended and collect_text share one parser and its single
// item buffer, so each must read the tag it was called on before it asks for the next item. A
// field reader consumes input through the element's end tag, and the caller resumes behind it.
// Records under construction live in local variables and hold offsets; only when loading ends are
// the tables turned back into pointers for callers.
constexpr int RSS_NO_ROOT = result_code(0x84000000u);

// What the readers need to know of one tag, copied out of the item buffer so that it outlives the
// next call to next_item.
struct tag_s {
  std::string name;
  bool closing = false;
  // Set for "<name/>": no end tag will follow, so a reader must not collect text for it.
  bool empty = false;
  // Tells whether the feed vocabulary knows the element; the undeclared ones go to the extended
  // table.
  bool declared = false;
};

// The name of a tag token ("<name ...>", "</name>", "<name/>").
tag_s read_tag(const char* text, uint32_t token) {
  tag_s tag;
  size_t i = 1;
  // Anything but a tag gives an empty name, which matches none of the readers' comparisons.
  if (text[0] != '<') return tag;
  if (text[i] == '/') {
    tag.closing = true;
    ++i;
  }
  // A slash ends the name only as part of "/>", so "<link/>" gives "link". Prefixes stay in the
  // name, as in "content:encoded".
  while (text[i] && text[i] != ' ' && text[i] != '\t' && text[i] != '\r' && text[i] != '\n' && text[i] != '>' &&
         !(text[i] == '/' && text[i + 1] == '>'))
    tag.name += text[i++];
  size_t n = std::strlen(text);
  tag.empty = n >= 2 && text[n - 2] == '/' && text[n - 1] == '>';
  // The top four bits of the token give its kind: 1 is a declared opening tag, 2 a declared
  // closing tag. Any other kind counts as undeclared.
  uint32_t kind = token & 0xF0000000u;
  tag.declared = kind == 0x10000000u || kind == 0x20000000u;
  return tag;
}

bool is_cdata(const char* text) { return std::strncmp(text, "<![CDATA[", 9) == 0; }

// The opening marker is 9 characters long. For "<![CDATA[a]]>" n is 13 and end is 10, so one
// character is copied; for an empty section end is 9 and nothing is. Without the closing marker,
// the rest of the text is taken.
void append_cdata(const char* text, std::string* out) {
  size_t n = std::strlen(text);
  size_t end = n >= 3 && std::strcmp(text + n - 3, "]]>") == 0 ? n - 3 : n;
  if (end > 9) out->append(text + 9, end - 9);
}

// Encodes one code point in one to four bytes: 0xE9 becomes C3 A9 and 0x20AC becomes E2 82 AC.
// Values from 0x110000 up lie outside Unicode and become a question mark.
void append_utf8(uint32_t code, std::string* out) {
  if (code < 0x80) {
    *out += static_cast<char>(code);
  } else if (code < 0x800) {
    *out += static_cast<char>(0xC0 | (code >> 6));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    *out += static_cast<char>(0xE0 | (code >> 12));
    *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x110000) {
    *out += static_cast<char>(0xF0 | (code >> 18));
    *out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    *out += '?';
  }
}

// An entity that can't be decoded doesn't stop the load: a soft error leaves a question mark in
// the text, any other error leaves the entity as written.
void append_entity(const char* text, std::string* out) {
  uint32_t code = 0;
  int length = 0;
  int result = character_entities::entity_to_dchar(text, &code, 0, &length);
  if (result < 0) {
    *out += (result == ERROR_SOFT) ? "?" : text;
    return;
  }
  append_utf8(code, out);
}

// The value of an attribute of a tag text, quotes removed; empty when none.
std::string attribute_of(const char* tag, const char* name) {
  std::string text = tag;
  size_t n = std::strlen(name);
  // A hit counts only when white space stands before it and an equals sign follows, so a search
  // for "href" passes over "hreflang" and goes on to the next occurrence.
  for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
    if (at == 0 || !(text[at - 1] == ' ' || text[at - 1] == '\t' || text[at - 1] == '\r' || text[at - 1] == '\n'))
      continue;
    size_t k = at + n;
    while (k < text.size() && text[k] == ' ') ++k;
    if (k >= text.size() || text[k] != '=') continue;
    ++k;
    while (k < text.size() && text[k] == ' ') ++k;
    if (k >= text.size()) return std::string();
    char quote = text[k];
    if (quote == '"' || quote == '\'') {
      // With no closing quote, the value runs to the end of the tag text.
      size_t end = text.find(quote, k + 1);
      return text.substr(k + 1, end == std::string::npos ? std::string::npos : end - k - 1);
    }
    size_t end = text.find_first_of(" \t>/", k);
    return text.substr(k, end == std::string::npos ? std::string::npos : end - k);
  }
  return std::string();
}

// Keeps a pool offset in a pointer-typed field. Such a value must not be dereferenced until
// pool_rereference_pointers has added the pool's base.
char* as_field(uint32_t offset) { return reinterpret_cast<char*>(static_cast<uintptr_t>(offset)); }

// Calls f with the address of each text pointer in the three tables. A new char* member of a
// record must be added here, or it would keep a bare offset after loading and a stale pointer
// after the pool moves. The channel and item lists are repeated in empty_channel and empty_item
// and must stay in step.
template <typename F>
void each_field(std::vector<rss_channel_s>& channels, std::vector<rss_item_s>& items,
                std::vector<rss_extended_s>& extended, F f) {
  for (auto& c : channels)
    for (char** p : {&c.s_build_date, &c.s_copyright, &c.s_description, &c.s_generator, &c.s_image, &c.s_language,
                     &c.s_link, &c.s_managing_edit, &c.s_pub_date, &c.s_title, &c.s_webmaster})
      f(p);
  for (auto& i : items)
    for (char** p : {&i.s_category, &i.s_description, &i.s_encoded, &i.s_guid, &i.s_link, &i.s_pub_date,
                     &i.s_subtitle, &i.s_title, &i.s_author})
      f(p);
  for (auto& e : extended)
    for (char** p : {&e.s_tag, &e.s_data}) f(p);
}

// Sets the texts to offset 0, the pool's leading zero byte, so a field that the feed doesn't
// supply ends up as an empty string and not as null.
rss_channel_s empty_channel() {
  rss_channel_s c;
  for (char** p : {&c.s_build_date, &c.s_copyright, &c.s_description, &c.s_generator, &c.s_image, &c.s_language,
                   &c.s_link, &c.s_managing_edit, &c.s_pub_date, &c.s_title, &c.s_webmaster})
    *p = as_field(0);
  return c;
}

rss_item_s empty_item(int channel) {
  rss_item_s i;
  i.channel = channel;
  for (char** p : {&i.s_category, &i.s_description, &i.s_encoded, &i.s_guid, &i.s_link, &i.s_pub_date,
                   &i.s_subtitle, &i.s_title, &i.s_author})
    *p = as_field(0);
  return i;
}

}  // namespace

// An unused object is already in pointer form with a pool of one zero byte, the state that callers
// see between loads.
rss_data::rss_data() : self_size(sizeof(rss_data)) { initialize(0); pool_rereference_pointers(); }

// With keep set, a filled pool and its tables stay as they are, so the caller must already have
// converted them to offsets. Otherwise all is cleared and the pool restarts with its one zero
// byte, which offset 0 relies on.
void rss_data::initialize(int keep) {
  if (keep && !pool.empty()) return;
  channels.clear();
  items.clear();
  extended.clear();
  pool.assign(1, '\0');
  offsets = true;
}

// Must run before the pool can grow, because growth may move the buffer and leave the stored
// pointers dangling. The offsets flag makes a second call harmless; without it, the base would be
// subtracted twice. A null pointer becomes offset 0, the empty string.
void rss_data::pool_dereference_pointers() {
  if (offsets) return;
  const char* base = pool.data();
  each_field(channels, items, extended,
             [base](char** p) { *p = as_field(static_cast<uint32_t>(*p ? *p - base : 0)); });
  offsets = true;
}

// Adds the pool's present base to each stored offset. It reaches only records already in the
// tables, so a record held in a local variable must be pushed before this runs.
void rss_data::pool_rereference_pointers() {
  if (!offsets) return;
  char* base = pool.data();
  each_field(channels, items, extended, [base](char** p) { *p = base + reinterpret_cast<uintptr_t>(*p); });
  offsets = false;
}

// Appends a copy of the text and a zero byte; a negative length means that the text is
// zero-terminated. The result has the form the object is in at the call: an offset during a load,
// a pointer otherwise. In pointer form the tables are converted before the append and back after
// it, so their pointers follow the pool if it moves.
int rss_data::pool_add_string(const char* text, int length, char** out) {
  if (!text || !out) return ERROR_PARAMETER;
  size_t n = length < 0 ? std::strlen(text) : static_cast<size_t>(length);
  bool was_pointers = !offsets;
  pool_dereference_pointers();
  // The text will start at the pool's old end. In a fresh pool of size 1, "abc" gets offset 1 and
  // the next text gets offset 5.
  uint32_t offset = static_cast<uint32_t>(pool.size());
  try {
    pool.insert(pool.end(), text, text + n);
    pool.push_back('\0');
  } catch (const std::bad_alloc&) {
    // Restores pointer form on failure as well, or the caller would be left with offsets in the
    // tables.
    if (was_pointers) pool_rereference_pointers();
    return ERROR_MEMORY;
  }
  *out = as_field(offset);
  if (was_pointers) {
    pool_rereference_pointers();
    *out = pool.data() + offset;
  }
  return 0;
}

int rss_data::put_field(const char* text, char** field) { return pool_add_string(text, -1, field); }

// ---- Loading ----

int rss_data::load_feed_file(const char* path, int append) {
  if (!path) return ERROR_PARAMETER;
  mapped_data doc;
  md_map_control request;
  std::strncpy(request->file_name, path, sizeof(request->file_name) - 1);
  std::strncpy(request->title, "RSS Feed", sizeof(request->title) - 1);
  request->map_flags = MD_MAP_KEEP_TABS | MD_MAP_READ_ONLY | MD_MAP_SILENT;
  int result = web_document::map(&doc, request.get());
  // The request's own result names the failure (a file not found as such).
  if (request->result < 0) return request->result;
  if (result < 0) return result;
  // The mapped document need only live for this call, since the tables refer to copies in the
  // pool.
  return load_feed_file(&doc, append);
}

int rss_data::load_feed_file(mapped_data* doc, int append) {
  if (!doc) return ERROR_PARAMETER;
  // Comes before initialize because appending keeps the earlier records, and their pointers must
  // be offsets before new text makes the pool grow.
  pool_dereference_pointers();
  initialize(append);
  message.clear();
  // The flags and the message describe this load alone, even when the records are appended to
  // earlier ones.
  rss_flag = feed_flag = declaration_flag = 0;
  // Declared ahead of the access object and so destroyed after it, which keeps the vocabulary
  // alive for as long as the parser can refer to it.
  auto vocabulary = std::make_unique<dtd>();
  int result = rss_dtd::load_dtd(vocabulary.get());
  sgml_access access;
  if (result >= 0) result = access.set_dtd(vocabulary.get());
  // A failed step skips those after it and the loop too, but control still reaches the conversion
  // to pointers at the end.
  if (result >= 0) result = access.setup(doc, 0, 0, -1, -1);
  char* buffer = access.get_item_buffer();
  const int size = access.get_item_buffer_size();
  // An Atom feed is one channel: its feed-level elements fill the record
  // its entries name, appended once the feed is read.
  rss_channel_s atom_channel = empty_channel();
  while (result >= 0) {
    if (access.parse.next_item(buffer, size) != 0) break;
    if (access.parse.item_type != SPI_TYPE_TAG) continue;
    // Counts as the declaration only ahead of the root element, and isn't examined as a tag.
    if (std::strstr(buffer, "?xml") && !rss_flag && !feed_flag) {
      declaration_flag = 1;
      continue;
    }
    tag_s tag = read_tag(buffer, access.element.data.element);
    if (tag.name == "rss" || tag.name == "feed") {
      int& flag = tag.name == "rss" ? rss_flag : feed_flag;
      if (!tag.closing) {
        flag = 1;
        // The feed tag itself carries the language attribute, so it is read like the feed-level
        // elements.
        if (tag.name == "feed") result = read_atom_channel_field(&access, &atom_channel);
        continue;
      }
      // An end tag whose opening tag was not seen is an error. After a proper opening tag it
      // simply ends the load, as for a feed without entries.
      if (!flag) {
        message = tag.name == "rss" ? "No opening <rss> tag" : "No opening <feed> tag";
        result = RSS_NO_ROOT;
      }
      break;
    }
    if (tag.closing) continue;
    // The first entry's opening tag is already consumed here, so read_atom starts inside that
    // entry. It reads on to the end of the feed, so channel fields are taken only from elements
    // ahead of the first entry.
    if (tag.name == "entry" && feed_flag) {
      result = read_atom(&access);
      break;
    }
    if (feed_flag) {
      result = read_atom_channel_field(&access, &atom_channel);
      continue;
    }
    // read_rss likewise starts inside the first channel and handles later channels itself.
    if (tag.name == "channel" && rss_flag) {
      result = read_rss(&access);
      break;
    }
  }
  // Pushed after the entries, the record lands at the index read_atom gave them, because read_atom
  // adds no channels of its own.
  if (feed_flag && result >= 0) channels.push_back(atom_channel);
  // Runs on failure too, so callers find pointers in the tables whatever the result.
  pool_rereference_pointers();
  return result;
}

// Text up to the end tag of `name`: text as written, CDATA without its
// markers, entities as characters, white-space runs as one space (dropped
// before the first text unless `always_single_space`). Undeclared elements
// inside become extended records when `record` is not -2.
int rss_data::collect_text(sgml_access* access, const std::string& name, std::string* text,
                           bool always_single_space, int channel, int item, int record, int depth) {
  char* buffer = access->get_item_buffer();
  const int size = access->get_item_buffer_size();
  // A pending space is written only when more text follows or at the end, so a run of white space
  // collapses to one. " a  b " becomes "a b " for a field and " a b " with always_single_space.
  bool space = false;
  // Counts open elements of the same name inside this one, so that an inner end tag doesn't end
  // the text early: "<b>x<b>y</b>z</b>" gives "xyz".
  int nested = 0;
  while (access->parse.next_item(buffer, size) == 0) {
    switch (access->parse.item_type) {
      case SPI_TYPE_SPACE:
        space = true;
        continue;
      case SPI_TYPE_TEXT:
        if (space && (always_single_space || !text->empty())) *text += ' ';
        space = false;
        *text += buffer;
        continue;
      case SPI_TYPE_CHAR:
        if (space && (always_single_space || !text->empty())) *text += ' ';
        space = false;
        append_entity(buffer, text);
        continue;
      default: break;
    }
    // A CDATA section arrives as neither text nor character item, so it is picked out here before
    // the buffer is read as a tag.
    if (is_cdata(buffer)) {
      if (space && (always_single_space || !text->empty())) *text += ' ';
      space = false;
      append_cdata(buffer, text);
      continue;
    }
    tag_s tag = read_tag(buffer, access->element.data.element);
    if (tag.name.empty()) continue;
    if (tag.closing) {
      if (tag.name == name) {
        if (nested == 0) break;
        --nested;
      }
      continue;
    }
    // The current record becomes the parent of the nested one, whose text goes to its own record
    // and not into this text. With record at -2, the tags are skipped and their text is kept.
    if (!tag.declared && record != -2) {
      // The nested element's own end tag is read by its record.
      int result = load_extended(access, channel, item, record, depth + 1);
      if (result < 0) return result;
    } else if (tag.name == name && !tag.empty) {
      ++nested;
    }
  }
  // Trailing white space leaves one space. If there was nothing but white space, a field stays
  // empty while an extended element gets a single space.
  if (space && always_single_space) *text += ' ';
  if (space && !always_single_space && !text->empty()) *text += ' ';
  return 0;
}

// Expects the parser to stand on the field's opening tag and reads through its end tag. Empty
// content leaves the field untouched; otherwise a repeated element replaces the earlier value.
int rss_data::load_field(sgml_access* access, char** field) {
  tag_s tag = read_tag(access->get_item_buffer(), access->element.data.element);
  if (tag.empty) return 0;
  std::string text;
  int result = collect_text(access, tag.name, &text, false, 0, 0, -2, 0);
  if (result < 0 || text.empty()) return result;
  return put_field(text.c_str(), field);
}

int rss_data::load_extended(sgml_access* access, int channel, int item, int parent, int depth) {
  const char* buffer = access->get_item_buffer();
  tag_s tag = read_tag(buffer, access->element.data.element);
  // Past the limits no record is made, but the element is still read to its end tag so that the
  // caller resumes behind it. The -2 stops records for its descendants too, which also ends the
  // recursion.
  if (tag.name.size() > 500 || depth > RSS_EXTENDED_DEPTH_LIMIT) {
    if (tag.empty) return 0;
    std::string ignored;
    return collect_text(access, tag.name, &ignored, true, channel, item, -2, depth);
  }
  // The index is kept instead of a reference, because nested elements push to the same vector and
  // may move its records. Since a record is pushed before its children are read, a parent's index
  // is lower than theirs.
  const int index = static_cast<int>(extended.size());
  rss_extended_s record{channel, item, parent, as_field(0), as_field(0)};
  // Stores the whole tag text, attributes included, and must do so before collect_text overwrites
  // the item buffer.
  int result = put_field(buffer, &record.s_tag);
  if (result < 0) return result;
  extended.push_back(record);
  if (tag.empty) return 0;
  std::string text;
  if ((result = collect_text(access, tag.name, &text, true, channel, item, index, depth)) < 0) return result;
  if (!text.empty()) return put_field(text.c_str(), &extended[static_cast<size_t>(index)].s_data);
  return 0;
}

int rss_data::read_atom_channel_field(sgml_access* access, rss_channel_s* channel) {
  const char* buffer = access->get_item_buffer();
  tag_s tag = read_tag(buffer, access->element.data.element);
  const std::string& n = tag.name;
  if (n == "title") return load_field(access, &channel->s_title);
  if (n == "subtitle") return load_field(access, &channel->s_description);
  if (n == "updated") return load_field(access, &channel->s_build_date);
  if (n == "rights") return load_field(access, &channel->s_copyright);
  if (n == "generator") return load_field(access, &channel->s_generator);
  // A logo takes precedence in either order: it overwrites an icon, and an icon is taken only
  // while the image is unset. Comparing with offset 0 works because the object is in offset form
  // during a load.
  if (n == "logo" || (n == "icon" && channel->s_image == as_field(0))) return load_field(access, &channel->s_image);
  if (n == "link") {
    // The feed's own page: the alternate link (the default relation), not
    // the feed's self address.
    const std::string rel = attribute_of(buffer, "rel");
    // The address is in an attribute, so the element's content isn't read and its end tag, if it
    // has one, goes to the caller's loop.
    const std::string href = attribute_of(buffer, "href");
    if (!href.empty() && (rel.empty() || rel == "alternate")) return put_field(href.c_str(), &channel->s_link);
    return 0;
  }
  if (n == "feed") {
    const std::string language = attribute_of(buffer, "xml:lang");
    if (!language.empty()) return put_field(language.c_str(), &channel->s_language);
  }
  return 0;
}

int rss_data::read_atom(sgml_access* access) {
  char* buffer = access->get_item_buffer();
  const int size = access->get_item_buffer_size();
  // The feed's channel isn't in the table yet; this is the index it will get once the caller
  // pushes it. After an append to two channels, it is 2.
  const int channel_index = static_cast<int>(channels.size());
  rss_item_s item = empty_item(channel_index);
  int result = 0;
  while (result >= 0 && access->parse.next_item(buffer, size) == 0) {
    if (access->parse.item_type != SPI_TYPE_TAG) continue;
    tag_s tag = read_tag(buffer, access->element.data.element);
    if (tag.closing) {
      // An entry is stored at its end tag, so one cut off by the end of the document is left out.
      if (tag.name == "entry") items.push_back(item);
      if (tag.name == "feed") break;
      continue;
    }
    const std::string& n = tag.name;
    // Starts from a blank record so that fields missing in this entry don't keep the values of the
    // one before. Published and updated fill the same field, and the later non-empty one in the
    // entry stands.
    if (n == "entry") item = empty_item(channel_index);
    else if (n == "category") result = load_field(access, &item.s_category);
    else if (n == "id") result = load_field(access, &item.s_guid);
    else if (n == "link") {
      std::string href = attribute_of(buffer, "href");
      if (!href.empty()) result = put_field(href.c_str(), &item.s_link);
    } else if (n == "published" || n == "updated") result = load_field(access, &item.s_pub_date);
    else if (n == "subtitle") result = load_field(access, &item.s_subtitle);
    else if (n == "summary") result = load_field(access, &item.s_description);
    else if (n == "title") result = load_field(access, &item.s_title);
  }
  return result < 0 ? result : 0;
}

int rss_data::read_rss(sgml_access* access) {
  char* buffer = access->get_item_buffer();
  const int size = access->get_item_buffer_size();
  rss_channel_s channel = empty_channel();
  rss_item_s item = empty_item(0);
  bool in_item = false;
  int result = 0;
  // Stores the open item, if there is one. It may be called at any boundary, since in_item keeps
  // an item from being stored twice, and an item without an end tag is still stored when the next
  // one starts.
  auto end_item = [&]() {
    if (in_item) items.push_back(item);
    in_item = false;
  };
  while (result >= 0 && access->parse.next_item(buffer, size) == 0) {
    if (access->parse.item_type != SPI_TYPE_TAG) continue;
    tag_s tag = read_tag(buffer, access->element.data.element);
    const std::string& n = tag.name;
    if (tag.closing) {
      if (n == "item") end_item();
      if (n == "channel") {
        end_item();
        // Pushed at its end tag, the channel gets the index that its items already carry, which is
        // the table's size while the channel was being read.
        channels.push_back(channel);
        channel = empty_channel();
      }
      if (n == "rss") {
        end_item();
        break;
      }
      continue;
    }
    if (n == "channel") {
      end_item();
      continue;
    }
    if (n == "item") {
      end_item();
      item = empty_item(static_cast<int>(channels.size()));
      in_item = true;
      continue;
    }
    if (!tag.declared) {
      // The item index is the one the open item will get when it is pushed: with two items stored,
      // it is 2. Outside an item it is -1, and the parent is -1 for an element at this level.
      result = load_extended(access, static_cast<int>(channels.size()),
                             in_item ? static_cast<int>(items.size()) : -1, -1, 0);
      continue;
    }
    char** field = nullptr;
    // The same element name fills the item or the channel depending on where it stands. An item's
    // encoded content is matched with or without a prefix.
    if (in_item) {
      if (n == "author") field = &item.s_author;
      else if (n == "category") field = &item.s_category;
      else if (n == "description") field = &item.s_description;
      else if (n == "guid") field = &item.s_guid;
      else if (n == "link") field = &item.s_link;
      else if (n == "pubDate") field = &item.s_pub_date;
      else if (n == "title") field = &item.s_title;
      else if (n == "encoded" || (n.size() > 8 && n.compare(n.size() - 8, 8, ":encoded") == 0)) field = &item.s_encoded;
    } else {
      // An image is read through its own end tag, so a title or link nested in it doesn't replace
      // the channel's.
      if (n == "lastBuildDate") field = &channel.s_build_date;
      else if (n == "copyright") field = &channel.s_copyright;
      else if (n == "description") field = &channel.s_description;
      else if (n == "generator") field = &channel.s_generator;
      else if (n == "image") field = &channel.s_image;
      else if (n == "language") field = &channel.s_language;
      else if (n == "link") field = &channel.s_link;
      else if (n == "managingEditor") field = &channel.s_managing_edit;
      else if (n == "pubDate") field = &channel.s_pub_date;
      else if (n == "title") field = &channel.s_title;
      else if (n == "webMaster") field = &channel.s_webmaster;
    }
    // Declared elements without a field are passed over, but their children are still seen by this
    // loop.
    if (field) result = load_field(access, field);
  }
  return result < 0 ? result : 0;
}

// ---- Dump ----

int rss_data::rss_dump() {
  // Prints the tables in pointer form, as a finished load leaves them; unset texts print as empty
  // strings.
  support::adm_printf("Channel List:");
  for (size_t i = 0; i < channels.size(); ++i) {
    const rss_channel_s& c = channels[i];
    support::adm_printf("   Item: %d", static_cast<int>(i));
    support::adm_printf("\ts_build_date:   %s", c.s_build_date);
    support::adm_printf("\ts_copyright:    %s", c.s_copyright);
    support::adm_printf("\ts_description:  %s", c.s_description);
    support::adm_printf("\ts_generator:    %s", c.s_generator);
    support::adm_printf("\ts_image:        %s", c.s_image);
    support::adm_printf("\ts_language:     %s", c.s_language);
    support::adm_printf("\ts_link:         %s", c.s_link);
    support::adm_printf("\ts_managing_edit:%s", c.s_managing_edit);
    support::adm_printf("\ts_pub_date:     %s", c.s_pub_date);
    support::adm_printf("\ts_title:        %s", c.s_title);
    support::adm_printf("\ts_webmaster:    %s", c.s_webmaster);
  }
  support::adm_printf("Item List:");
  for (size_t i = 0; i < items.size(); ++i) {
    const rss_item_s& t = items[i];
    support::adm_printf("   Item: %d", static_cast<int>(i));
    support::adm_printf("\ts_category:     %s", t.s_category);
    support::adm_printf("\ts_description:  %s", t.s_description);
    support::adm_printf("\ts_encoded:      %s", t.s_encoded);
    support::adm_printf("\ts_guid:         %s", t.s_guid);
    support::adm_printf("\ts_link:         %s", t.s_link);
    support::adm_printf("\ts_pub_date:     %s", t.s_pub_date);
    support::adm_printf("\ts_title:        %s", t.s_title);
    support::adm_printf("\ts_author:       %s", t.s_author);
  }
  support::adm_printf("Extended List:");
  for (size_t i = 0; i < extended.size(); ++i) {
    // The three numbers are indexes into the channel, item and extended tables, with -1 for an
    // element outside any item or without a parent record.
    const rss_extended_s& e = extended[i];
    support::adm_printf("   Ext Data: %d", static_cast<int>(i));
    support::adm_printf("\tc_x:            %d", e.c_x);
    support::adm_printf("\ti_x:            %d", e.i_x);
    support::adm_printf("\tp_x:            %d", e.p_x);
    support::adm_printf("\ts_tag:          %s", e.s_tag);
    support::adm_printf("\ts_data:         %s", e.s_data);
  }
  return 0;
}
