// The head map's binding and its one walk over a document: every tag before
// the body recorded with its element record, the title, DOCTYPE, base,
// namespaces and STYLE contents collected, and the body's start and the
// footer found.
#include "FrameWork/SGML/html/html_header.h"

#include <cstring>
#include <new>

#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_field.h"
#include "FrameWork/SGML/html/html_header_detail.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/character_entities.h"

using namespace html_header_detail;

// The methods here use access without testing it. That rests on it always having a target:
// own_access at first, and again when set_sgml_access is given null.
html_header::html_header() { access = &own_access; }

html_header::~html_header() = default;

// ---- Binding ----

int html_header::set_mapped_data(mapped_data* doc) {
  // Stored before setup runs, so it keeps the new document even when setup fails. Null detaches
  // the document here but leaves access bound as it was.
  document = doc;
  if (!doc) return 0;
  return access->setup(doc, -1, -1, -1, -1) < 0 ? ERROR_PARAMETER : 0;
}

// The other access object is borrowed and must outlive its use here. Its document is taken over as
// well; when that is null, map_header answers ERROR_PARAMETER.
int html_header::set_sgml_access(sgml_access* other) {
  access = other ? other : &own_access;
  document = access->parse.get_mapped_data();
  return 0;
}

int html_header::set_string(const char* text) {
  if (const int rc = access->set_string(text); rc < 0) return rc;
  document = access->parse.get_mapped_data();
  return 0;
}

int html_header::map_header(const char* file_name) {
  if (!file_name) return ERROR_PARAMETER;
  if (const int rc = access->set_file(file_name, 0xFFFFFFFFu); rc < 0) return rc;
  document = access->parse.get_mapped_data();
  // The cast selects the mapped_data overload; a bare nullptr would fit both overloads and not
  // compile.
  return map_header(static_cast<mapped_data*>(nullptr));
}

// Lets callers ask for the map as often as they like; the document is walked only while mapped()
// says no.
int html_header::ensure_mapped() { return mapped() ? 0 : map_header(static_cast<mapped_data*>(nullptr)); }

// ---- Mapping ----

int html_header::map_header(mapped_data* doc) {
  if (doc) {
    if (const int rc = set_mapped_data(doc); rc < 0) return rc;
  }
  if (!document) document = access->parse.get_mapped_data();
  if (!document) return ERROR_PARAMETER;
  // A shared access object may have been bound to another document in the meantime, so it is bound
  // again before the walk.
  if (access->parse.get_mapped_data() != document) {
    if (const int rc = access->setup(document, -1, -1, -1, -1); rc < 0) return rc;
  }
  // The order matters. finish_map reads on from where walk left the parser, so it has to run
  // before map_footer, which moves to the document's end. The title is kept last, once the walk
  // has filled the buffer.
  if (const int rc = prepare_map(); rc < 0) return rc;
  if (const int rc = walk(); rc < 0) return rc;
  if (const int rc = finish_map(); rc < 0) return rc;
  if (const int rc = map_footer(); rc < 0) return rc;
  return keep_mapped_title();
}

// Keeps copies of the title, so later changes to the caller's buffer don't affect them. Running
// out of memory while making room is not an error here: the map stands without the copies.
int html_header::keep_mapped_title() {
  mapped_title.clear();
  mapped_title_raw.clear();
  mapped_title_raw_valid = false;
  if (!title_buffer || title_buffer_size <= 0 || !(flags & HH_HM_TITLE)) return 0;
  std::vector<char> raw;
  try {
    mapped_title = title_buffer;
    raw.resize(0x10000);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  if (load_title(raw.data(), static_cast<int>(raw.size())) == 0) {
    mapped_title_raw = raw.data();
    // Tells a raw title that is really empty from one that could not be loaded.
    mapped_title_raw_valid = true;
  }
  return 0;
}

int html_header::prepare_map() {
  try {
    if (item.empty()) item.resize(item_size);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  // Everything from an earlier run is dropped, so the same object can map again. The style entries
  // point into the string pool, so they are cleared along with it and none outlives its strings.
  components.clear();
  element_data.clear();
  meta_table.clear();
  link_table.clear();
  style_table.clear();
  namespaces.clear();
  if (strings.is_pool_allocated()) strings.reset();
  char* first = nullptr;
  if (const int rc = add_string_to_pool("--", -1, &first); rc < 0) return rc;
  // map_title appends to this buffer and measures it with strlen, so it has to start as an empty
  // string. This also removes the old title when the new document has none.
  if (title_buffer && title_buffer_size > 0) title_buffer[0] = 0;
  if (doctype_buffer && doctype_buffer_size > 0) doctype_buffer[0] = 0;
  title_start_column = title_start_line = title_end_column = title_end_line = 0;
  title_area = {};
  doctype_area = {};
  xml_declaration.clear();
  base_href.clear();
  flags = 0;
  conditions = 0;
  // -1 marks a position not yet found, as 0, 0 is a real place in the document.
  body_start = body_next = footer_start = {-1, -1};
  sgml_parse& p = access->parse;
  // Lifts any range limit left on the parser, so the walk covers the document from its first
  // position to its end.
  if (const int rc = p.set_data_range(0, 0, -1, -1); rc < 0) return rc;
  return p.set_parse_position(0, 0);
}

// Reads the next item into `item`; 0, ERROR_EOD or the tokenizer's error.
int html_header::read_item(bool skip_space) {
  sgml_parse& p = access->parse;
  while (true) {
    // Each read overwrites `item`, and a tag overwrites the element record too. Whatever is needed
    // from the current item has to be copied before the next call.
    const int rc = p.next_item(item.data(), static_cast<int>(item.size()));
    if (rc != 0) return rc;
    if (!skip_space || p.item_type != SPI_TYPE_SPACE) return 0;
  }
}

int html_header::record_component() {
  const sgml_parse& p = access->parse;
  sgml_data_s* record = &access->element.data;
  sgml_data::init_pointers(record);
  // Copies stand on 8-byte boundaries so their pointer fields stay aligned.
  const size_t offset = (element_data.size() + 7) & ~size_t{7};
  // The offset is rounded up to a multiple of 8: 13 bytes in use give offset 16, with 3 bytes of
  // padding.
  const size_t bytes = static_cast<size_t>(sgml_data::get_required_size(record));
  try {
    element_data.resize(offset + bytes);
    // The component stores an offset rather than a pointer, because a later resize can move the
    // whole buffer.
    components.push_back({record->element, static_cast<int32_t>(offset), p.item_start_x, p.item_start_y, p.item_end_x,
                          p.item_end_y, 0});
  } catch (const std::bad_alloc&) {
    mb::internal("sgml_element::sgml_data_copy", 1, -1);
    return ERROR_PARAMETER;
  }
  auto* copy = reinterpret_cast<sgml_data_s*>(element_data.data() + offset);
  if (access->element.sgml_data_copy(record, copy, 0) < 0) {
    mb::internal("sgml_element::sgml_data_copy", 1, -1);
    return ERROR_PARAMETER;
  }
  return 0;
}

sgml_data_s* html_header::get_component_data(int index) {
  if (index < 0 || index >= static_cast<int>(components.size())) return nullptr;
  auto* copy = reinterpret_cast<sgml_data_s*>(element_data.data() + components[static_cast<size_t>(index)].data_offset);
  // The buffer may have moved since the copy was made, so the record's inner pointers are set
  // again on each request. The result holds only until another component is recorded.
  sgml_data::init_pointers(copy);
  return copy;
}

namespace {

// Block elements and the inline elements that can only stand in a body.
bool is_body_content(uint32_t token) {
  if (sgml_code::is_block_element(token)) return true;
  static const uint32_t inline_numbers[] = {TAG_A,   TAG_ABBR,   TAG_ACRONYM, TAG_B,   TAG_BIG,  TAG_CITE,  TAG_CODE,
                                            TAG_DEL, TAG_DFN,    TAG_EM,      TAG_FONT, TAG_I,   TAG_INS,   TAG_KBD,
                                            TAG_Q,   TAG_S,      TAG_SAMP,    TAG_SMALL, TAG_SPAN, TAG_STRIKE, TAG_STRONG,
                                            TAG_SUB, TAG_SUP,    TAG_TT,      TAG_U,   TAG_VAR,  TAG_BLINK, TAG_R};
  // Closing tags count as well, so a stray end tag of an inline element also shows that the body
  // has begun.
  const uint32_t kind = token & TOKEN_KIND_MASK;
  if (kind != TOKEN_KIND_ELEMENT && kind != TOKEN_KIND_CLOSING) return false;
  const uint32_t number = token & 0x0FFFFFFFu;
  for (uint32_t n : inline_numbers)
    if (n == number) return true;
  return false;
}

void copy_bounded(char* out, int size, const char* text, size_t length) {
  if (!out || size <= 0) return;
  // Leaves room for the terminator: size 5 and "abcdefg" give "abcd". A longer text is cut without
  // notice.
  const size_t n = length < static_cast<size_t>(size - 1) ? length : static_cast<size_t>(size - 1);
  std::memcpy(out, text, n);
  out[n] = 0;
}

// Appends to a NUL-terminated text within its capacity.
void append_bounded(char* out, int size, const char* text, size_t length) {
  if (!out || size <= 0) return;
  const size_t used = std::strlen(out);
  if (used + 1 >= static_cast<size_t>(size)) return;
  // The remaining size includes the terminator: with size 10 and 6 characters used, 4 is passed
  // and at most 3 more characters fit.
  copy_bounded(out + used, size - static_cast<int>(used), text, length);
}

void trim_in_place(char* text) {
  if (!text) return;
  size_t length = std::strlen(text);
  while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\t' || text[length - 1] == '\r' ||
                        text[length - 1] == '\n'))
    --length;
  text[length] = 0;
  size_t start = 0;
  while (text[start] == ' ' || text[start] == '\t' || text[start] == '\r' || text[start] == '\n') ++start;
  // Moves the terminator along with the text. "  ab " is first cut to length 4, then 4 - 2 + 1 = 3
  // bytes move to the front. A blank text already has length 0, and nothing moves.
  if (start > 0) std::memmove(text, text + start, length - start + 1);
}

}  // namespace

int html_header::walk() {
  sgml_parse& p = access->parse;
  while (true) {
    // 1: after the BODY start tag the body begins at the next item, unless
    // that is a BASEFONT, which is passed over.
    if (flags & HH_HM_BODY) {
      // The place after the BODY tag stands if the document ends there. These positions are
      // written line first, column second, while the areas elsewhere in the class take x before y.
      body_start = {p.item_end_y, p.item_end_x};
      // White space is not skipped here, so a blank right after the tag counts as the start of the
      // body.
      const int rc = read_item(false);
      if (IsSevere(rc)) return rc;
      if (rc != 0) break;
      body_start = {p.item_start_y, p.item_start_x};
      if (p.item_type != SPI_TYPE_TAG || access->element.data.element != (TOKEN_KIND_ELEMENT | TAG_BASEFONT)) break;
      flags |= HH_HM_BASEFONT;
      if (const int r = record_component(); r < 0) return r;
      // The BODY flag is still set, so the next round tests the following item in the same way and
      // several BASEFONT tags in a row are passed.
      continue;
    }
    // 2: body content ended the walk.
    if (conditions & HH_CONDITION_BODY_CONTENT) break;
    // 3: the next item that is not white space.
    const int rc = read_item(true);
    if (IsSevere(rc)) return rc;
    if (rc != 0) break;
    // 4: text before the body.
    if (p.item_type != SPI_TYPE_TAG) {
      conditions |= HH_CONDITION_TEXT;
      // Only the first stray text sets the position. The walk continues, so head tags after it are
      // still recorded, and a BODY tag later replaces the position.
      if (body_start.line == -1 || body_start.column == -1) body_start = {p.item_start_y, p.item_start_x};
      continue;
    }
    // 5: every tag is recorded.
    const int start_x = p.item_start_x, start_y = p.item_start_y;
    // Reaching the limit fails the mapping as a whole instead of returning a shortened map.
    if (components.size() >= max_head_components) return ERROR_OVERFLOW;
    // Recording comes before acting, because the comment case marks the last component and relies
    // on it being its own.
    if (const int r = record_component(); r < 0) return r;
    // 6 and 7: act on it; non-head content may be where the body begins.
    bool non_head = false;
    const int r = act_on_tag(&non_head);
    if (r < 0) return r;
    // start_x and start_y were saved before act_on_tag, which may read further items and change
    // the parser's positions. The first non-head content wins until a BODY tag is found.
    if (non_head && body_start.line == -1 && body_start.column == -1) body_start = {start_y, start_x};
    if (r > 0) break;  // the tokenizer stopped inside a title or STYLE
  }
  return 0;
}

// Acts on the tag just recorded: 0 to go on, 1 when the document ended
// inside it, or a severe error.
int html_header::act_on_tag(bool* non_head) {
  sgml_parse& p = access->parse;
  const uint32_t token = access->element.data.element;
  // A view into `item`, good only until the next read; cases that keep the text copy it.
  const std::string_view text(item.data(), static_cast<size_t>(p.item_length > 0 ? p.item_length : 0));
  // For tags expected a single time: the first sets its flag, and a further one adds the repeated
  // condition without stopping the walk.
  auto once = [this](uint32_t bit) {
    if (flags & bit) conditions |= HH_CONDITION_REPEATED;
    flags |= bit;
  };
  switch (token) {
    case TOKEN_KIND_ELEMENT | TAG_BASE: {
      flags |= HH_HM_BASE;
      char href[max_base_href + 1] = {};
      // A later BASE with an HREF replaces the earlier address, while one without HREF leaves it
      // alone.
      if (access->element.get_parameter(ATTR_HREF, href, sizeof href) >= 0) base_href.assign(href);
      return 0;
    }
    case TOKEN_KIND_ELEMENT | TAG_BASEFONT: flags |= HH_HM_BASEFONT; return 0;
    case TOKEN_KIND_ELEMENT | TAG_BODY: flags |= HH_HM_BODY; return 0;
    case TOKEN_KIND_ELEMENT | TAG_HEAD: once(HH_HM_HEAD); return 0;
    case TOKEN_KIND_ELEMENT | TAG_ISINDEX: once(HH_HM_ISINDEX); return 0;
    case TOKEN_KIND_ELEMENT | TAG_LINK: flags |= HH_HM_LINK; return 0;
    case TOKEN_KIND_ELEMENT | TAG_META: flags |= HH_HM_META; return 0;
    case TOKEN_KIND_ELEMENT | TAG_OBJECT: flags |= HH_HM_OBJECT; return 0;
    case TOKEN_KIND_ELEMENT | TAG_SCRIPT: flags |= HH_HM_SCRIPT; return 0;
    case TOKEN_KIND_CLOSING | TAG_HEAD: flags |= HH_HM__HEAD; return 0;
    case TOKEN_KIND_ELEMENT | TAG_PARAM:
    case TOKEN_KIND_CLOSING | TAG_OBJECT:
    case TOKEN_KIND_CLOSING | TAG_SCRIPT: return 0;
    case TOKEN_KIND_ELEMENT | TAG_HTML: {
      once(HH_HM_HTML);
      const std::string tag(text);
      const int rc = dtd::xmlns_add_tag(namespaces, tag.c_str());
      return IsSevere(rc) ? rc : 0;
    }
    case TOKEN_MARKUP_DOCTYPE:
      if (flags & HH_HM_DOCTYPE) {
        conditions |= HH_CONDITION_REPEATED;
        return 0;
      }
      flags |= HH_HM_DOCTYPE;
      // The text is cut to the attached buffer, but doctype_area still spans the whole
      // declaration, so the full text can be found again.
      copy_bounded(doctype_buffer, doctype_buffer_size, text.data(), text.size());
      doctype_area = {p.item_start_x, p.item_start_y, p.item_end_x, p.item_end_y};
      return 0;
    case TOKEN_MARKUP_XML:
      xml_declaration.assign(text.substr(0, max_xml_declaration));
      return 0;
    case TOKEN_MARKUP_COMMENT: {
      flags |= HH_HM_COMMENT;
      const std::string comment(text);
      // back() is this very comment, as walk has just recorded it. Field or not, the comment is
      // reported as non-head content and can supply the body's start.
      if (sgml_field::is_field(comment.c_str())) components.back().flags |= HH_COMPONENT_FIELD;
      *non_head = true;
      return 0;
    }
    case TOKEN_KIND_ELEMENT | TAG_TITLE:
      // The content of a second title is not consumed here. The walk meets it as ordinary items,
      // so its text sets the text condition and its end tag the unhandled one.
      if (flags & HH_HM_TITLE) {
        conditions |= HH_CONDITION_REPEATED;
        return 0;
      }
      return map_title();
    case TOKEN_KIND_ELEMENT | TAG_STYLE: return map_style();
    default:
      conditions |= HH_CONDITION_UNHANDLED;
      // Only these tags stop the walk. Another unknown tag is recorded and noted as unhandled, and
      // the walk goes on.
      if (is_body_content(token)) conditions |= HH_CONDITION_BODY_CONTENT;
      *non_head = true;
      return 0;
  }
}

// The title: its items up to the TITLE end tag, into an attached buffer
// with white space as one blank and entities decoded to Latin-1 or "?".
int html_header::map_title() {
  sgml_parse& p = access->parse;
  flags |= HH_HM_TITLE;
  title_start_column = p.item_start_x;
  title_start_line = p.item_start_y;
  // Two spans are kept: title_area covers the content between the tags, while the title_start and
  // title_end members run from the start tag's beginning to the end tag's end.
  title_area.start_x = p.item_end_x;
  title_area.start_y = p.item_end_y;
  int rc = 0;
  while (true) {
    rc = read_item(false);
    if (rc != 0) break;
    if (p.item_type == SPI_TYPE_TAG && access->element.data.element == (TOKEN_KIND_CLOSING | TAG_TITLE)) break;
    // Without a buffer the items are still read, since the end tag has to be found for the
    // positions.
    if (!title_buffer || title_buffer_size <= 0) continue;
    if (p.item_type == SPI_TYPE_SPACE) {
      // White space is added only once there is text, which drops leading blanks; a trailing one
      // is removed by the trim below.
      if (title_buffer[0]) append_bounded(title_buffer, title_buffer_size, " ", 1);
    } else if (p.item_type == SPI_TYPE_CHAR) {
      char16_t unit = 0;
      int length = 0;
      const int code = character_entities::entity_to_wchar(item.data(), &unit, 0, &length);
      // Codes 32 to 255 become one byte and all others a question mark: 233 is kept, 8212 becomes
      // "?".
      const char one = code >= 32 && code <= 255 ? static_cast<char>(code) : '?';
      append_bounded(title_buffer, title_buffer_size, &one, 1);
    } else {
      append_bounded(title_buffer, title_buffer_size, item.data(), static_cast<size_t>(p.item_length));
    }
  }
  if (IsSevere(rc)) return rc;
  trim_in_place(title_buffer && title_buffer_size > 0 ? title_buffer : nullptr);
  // The document ended inside the title, so its end becomes the title's end, and the 1 returned
  // tells walk to stop.
  if (rc != 0) {
    int x = 0, y = 0;
    document->get_native_end_of_file(&x, &y);
    title_area.end_x = title_end_column = x;
    title_area.end_y = title_end_line = y;
    return 1;
  }
  title_area.end_x = p.item_start_x;
  title_area.end_y = p.item_start_y;
  title_end_column = p.item_end_x;
  title_end_line = p.item_end_y;
  // The end tag has already been read and walk will not see it again, so it is recorded here.
  return record_component();
}

// A STYLE element's content up to its end tag; a "<!--" wrapper's opener is
// left out, and tags inside CSS comments do not end the content.
int html_header::map_style() {
  sgml_parse& p = access->parse;
  flags |= HH_HM_STYLE;
  hh_style_entry_s entry{};
  // Taken now, because the reads below move the parser past the start tag.
  entry.tag_area = {p.item_start_x, p.item_start_y, p.item_end_x, p.item_end_y};
  std::string type, media, title;
  bool has_type = false, has_media = false, has_title = false;
  {
    // The block frees this 64 KB buffer before the content is collected. The has_ flags separate
    // an absent attribute, whose entry pointer stays null, from an empty one, which gets an empty
    // string.
    std::vector<char> value(0x10000);
    const int size = static_cast<int>(value.size());
    if (access->element.get_parameter(ATTR_TYPE, value.data(), size) >= 0) has_type = true, type = value.data();
    if (access->element.get_parameter(ATTR_MEDIA, value.data(), size) >= 0) has_media = true, media = value.data();
    if (access->element.get_parameter(ATTR_TITLE, value.data(), size) >= 0) has_title = true, title = value.data();
  }
  int rc = p.next_item(item.data(), static_cast<int>(item.size()));
  if (rc == 0 && p.item_type == SPI_TYPE_SPACE) rc = read_item(false);
  std::string content;
  bool taken = false, in_comment = false, opener_checked = false;
  if (rc == 0) {
    entry.content_start_column = p.item_start_x;
    entry.content_start_line = p.item_start_y;
  }
  while (rc == 0) {
    const bool is_tag = p.item_type == SPI_TYPE_TAG;
    if (is_tag && access->element.data.element == (TOKEN_KIND_CLOSING | TAG_STYLE)) break;
    const std::string_view text(item.data(), static_cast<size_t>(p.item_length));
    // Tried only before content is taken, and only once. The tokenizer delivers a comment as one
    // item, so after its opener parsing restarts inside it: "<!-- p" restarts 4 columns on,
    // "<!---- p" 6 columns on. The style rules within are then read as items of their own.
    if (!taken && !opener_checked && text.substr(0, 4) == "<!--") {
      // 1: the comment opener is not part of the content.
      opener_checked = true;
      size_t skip = 2;
      while (skip < text.size() && text[skip] == '-') ++skip;
      const int x = p.item_start_x + static_cast<int>(skip), y = p.item_start_y;
      entry.content_start_column = x;
      entry.content_start_line = y;
      if ((rc = p.set_parse_position(x, y)) < 0) break;
      rc = read_item(false);
      continue;
    }
    // 2: CSS comments; a well-formed tag outside one ends the content.
    const bool opens = text.find("/*") != std::string_view::npos;
    const bool closes = text.find("*/") != std::string_view::npos;
    if (closes) {
      in_comment = false;
    } else if (opens) {
      in_comment = true;
    } else if (is_tag && !in_comment && (p.item_result & SPI_RC_ERROR_MASK) == 0) {
      break;
    }
    // 3: the item joins the content.
    try {
      content.append(text);
    } catch (const std::bad_alloc&) {
      return ERROR_MEMORY;
    }
    taken = true;
    rc = read_item(false);
  }
  if (IsSevere(rc)) return rc;
  bool ended = rc != 0;
  if (ended) {
    int x = 0, y = 0;
    document->get_native_end_of_file(&x, &y);
    // Start and end are equal, an empty area at the document's end, so the content's end set below
    // falls there too.
    entry.end_area = {x, y, x, y};
  } else {
    entry.end_area = {p.item_start_x, p.item_start_y, p.item_end_x, p.item_end_y};
    // A tag other than the end tag is read again by the walk: it may be
    // where the body begins.
    if (access->element.data.element != (TOKEN_KIND_CLOSING | TAG_STYLE))
      if (const int r = p.set_parse_position(p.item_start_x, p.item_start_y); r < 0) return r;
  }
  entry.content_end_column = entry.end_area.start_x;
  entry.content_end_line = entry.end_area.start_y;
  if (has_type)
    if (const int r = add_string_to_pool(type.c_str(), -1, &entry.type); r < 0) return r;
  if (has_media)
    if (const int r = add_string_to_pool(media.c_str(), -1, &entry.media); r < 0) return r;
  if (has_title)
    if (const int r = add_string_to_pool(title.c_str(), -1, &entry.title); r < 0) return r;
  // The entry holds plain pointers, so the text goes into the pool, where it lives until the next
  // mapping resets it. The local strings end with this method.
  if (const int r = add_string_to_pool(content.c_str(), -1, &entry.content); r < 0) return r;
  try {
    style_table.push_back(entry);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  return ended ? 1 : 0;
}

int html_header::finish_map() {
  // With no body found both positions become the document's start, so after mapping body_start no
  // longer holds -1 and find_footer searches from the top.
  if (body_start.line == -1 || body_start.column == -1) {
    body_start = body_next = {0, 0};
    return 0;
  }
  sgml_parse& p = access->parse;
  int rc = p.next_item(item.data(), static_cast<int>(item.size()));
  if (rc == 0 && p.item_type == SPI_TYPE_SPACE) rc = p.next_item(item.data(), static_cast<int>(item.size()));
  // The item after the one the walk stopped at, past one run of white space. If the document ends
  // first, body_next keeps its -1 values.
  if (rc == 0) body_next = {p.item_start_y, p.item_start_x};
  return IsSevere(rc) ? rc : 0;
}

// The footer: a closing BODY tag right before the closing HTML tag that
// ends the document.
int html_header::map_footer() {
  sgml_parse& p = access->parse;
  const int size = static_cast<int>(item.size());
  const int lines = document->get_total_lines();
  // Searches backward from the last line, so the cost does not depend on the length of the body.
  int rc = p.previous_element(item.data(), size, 0, lines);
  if (rc == 0 && access->element.data.element == (TOKEN_KIND_CLOSING | TAG_HTML)) {
    rc = p.previous_element(item.data(), size, -1, -1);
    if (rc == 0 && access->element.data.element == (TOKEN_KIND_CLOSING | TAG_BODY)) {
      footer_start = {p.item_start_y, p.item_start_x};
      return 0;
    }
  }
  if (IsSevere(rc)) return rc;
  // A missing footer is a condition, not an error. A document ending in a BODY end tag without the
  // HTML one also comes here, and the footer is placed at column 0 of the line numbered by the
  // line total.
  conditions |= HH_CONDITION_NO_FOOTER;
  footer_start = {lines, 0};
  return 0;
}

// ---- Looking up components ----

int html_header::find(uint32_t token) const {
  // The whole token is compared, kind included, so a start tag and its end tag are looked up
  // separately. Index 0 is a valid answer; only negative values mean not found.
  for (size_t i = 0; i < components.size(); ++i)
    if (components[i].token == token) return static_cast<int>(i);
  return ERROR_EOD;
}

int html_header::find_look_back(uint32_t token) const {
  // The decrement sits in the test because the index is unsigned; this form also handles an empty
  // table.
  for (size_t i = components.size(); i-- > 0;)
    if (components[i].token == token) return static_cast<int>(i);
  return ERROR_EOD;
}

int html_header::find_look_back_y_position(uint32_t token) const {
  const int index = find_look_back(token);
  // The result is a line number or, when negative, the error from the search.
  return index < 0 ? index : components[static_cast<size_t>(index)].end_line;
}

// `index` is both the place to start and the result, and the start itself is examined. With
// matches at 2 and 5, starting at 0 gives 2; add one before calling again, and 3 gives 5. A failed
// search leaves it unchanged.
int html_header::find_header_component(uint32_t token, int* index) const {
  const int from = index ? *index : 0;
  if (from < 0) return ERROR_EOD;
  for (size_t i = static_cast<size_t>(from); i < components.size(); ++i) {
    if (components[i].token == token) {
      if (index) *index = static_cast<int>(i);
      return static_cast<int>(i);
    }
  }
  return ERROR_EOD;
}

// Unlike map_footer this reads forward and accepts the first end tag of either BODY or HTML. It
// moves the parse position and overwrites the current item.
int html_header::find_footer(int* column, int* line) {
  if (!document) return ERROR_PARAMETER;
  sgml_parse& p = access->parse;
  // The footer can be asked for before any mapping, when prepare_map has not yet sized the buffer.
  if (item.empty()) item.resize(item_size);
  const bool from_body = body_start.line >= 0 && body_start.column >= 0;
  p.set_data_range(0, 0, -1, -1);
  if (const int rc = p.set_parse_position(from_body ? body_start.column : 0, from_body ? body_start.line : 0); rc < 0)
    return rc;
  while (true) {
    const int rc = read_item(true);
    if (rc != 0) {
      if (IsSevere(rc)) return rc;
      break;
    }
    const uint32_t token = access->element.data.element;
    if (p.item_type == SPI_TYPE_TAG &&
        (token == (TOKEN_KIND_CLOSING | TAG_BODY) || token == (TOKEN_KIND_CLOSING | TAG_HTML))) {
      if (column) *column = p.item_start_x;
      if (line) *line = p.item_start_y;
      return 0;
    }
  }
  // Without an end tag the outputs still receive the document's end, so they are usable although
  // the result is ERROR_EOD.
  int x = 0, y = 0;
  document->get_native_end_of_file(&x, &y);
  if (column) *column = x;
  if (line) *line = y;
  return ERROR_EOD;
}
