// The head and body elements that set up a compose: STYLE and LINK feed the
// style palette, META the character set, BASE the base location, TITLE the
// document title, and BODY (or BASEFONT) the document's colours.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/layout/compose_view.h"
#include "FrameWork/PageControl/layout/page_strings.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/css/sgml_dialog.h"
#include "FrameWork/SGML/html/html_header.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_uri.h"
#include "Platform/file_handle.h"

namespace {

// An element token carries the kind of tag in its top four bits and the element number in its low
// 16: number 0x12 is 0x10000012 as a start tag and 0x20000012 as an end tag.
constexpr uint32_t START_TAG = 0x10000000u;
constexpr uint32_t END_TAG = 0x20000000u;
constexpr uint32_t CODE_MASK = 0x0000FFFFu;

uint32_t element_number(sgml_access* access, const char* name) {
  uint32_t token = 0;
  if (access->get_dtd()) access->get_dtd()->element_to_token(name, &token);
  return token & CODE_MASK;
}

uint32_t attribute_token(sgml_access* access, const char* name) {
  uint32_t token = 0;
  // With no DTD the token stays 0, which attribute_text, attribute_count and attribute_color take
  // as an absent attribute.
  if (access->get_dtd()) access->get_dtd()->attribute_to_token(name, &token);
  return token;
}

uint32_t property_token(sgml_access* access, const char* name) {
  uint32_t token = 0;
  if (access->get_dtd()) access->get_dtd()->property_to_token(name, &token);
  return token;
}

bool equal_no_case(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    char x = *a, y = *b;
    // Only a to z are folded, so the result doesn't depend on the locale.
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  // True only when both strings end together: "utf" and "utf-8" leave the loop without a mismatch
  // but differ here.
  return *a == *b;
}

// An attribute's text; false when the element has no such attribute.
bool attribute_text(sgml_access* access, uint32_t token, char* out, int size) {
  out[0] = 0;
  if (!token || access->element.get_parameter(token, out, size) < 0) {
    // Clearing it again makes out an empty string after a failure, whatever the call wrote. size
    // must be at least 1.
    out[0] = 0;
    return false;
  }
  out[size - 1] = 0;
  return true;
}

// How often the element gives an attribute.
int attribute_count(sgml_access* access, uint32_t token) {
  sgml_data_s& data = access->element.data;
  int count = 0;
  for (int i = 0; token && data.parameters && i < data.parameter_count; ++i)
    if (data.parameters[i].token == token) ++count;
  return count;
}


// The ordinal of a keyword in a DTD list (entry 0 is the list's name).
uint8_t keyword_ordinal(const char* const* list, const char* word) {
  if (!list || !word || !word[0]) return 0;
  // Ordinals start at 1, so 0 can mean no match; a match past 255 would not fit the byte and
  // yields 0 too.
  for (int i = 1; list[i] && list[i][0]; ++i)
    if (equal_no_case(list[i], word)) return static_cast<uint8_t>(i > 255 ? 0 : i);
  return 0;
}

uint32_t charset_code(const char* name) {
  static const char* const names[] = {"UTF-8", "ISO-8859-1", "Windows-1152", "Windows-1252"};
  // UTF-8 stands at index 0, which is also the answer for an unknown name, so it gets its own
  // constant. The others return their index: ISO-8859-1 gives 1.
  for (int i = 0; i < 4; ++i)
    if (equal_no_case(names[i], name)) return i == 0 ? DOC_CHARSET_UTF8 : static_cast<uint32_t>(i);
  return 0;
}

// Reads a regular file of at most LINK_SHEET_MAX_BYTES into `text`; false
// for anything else.
bool read_sheet_file(const char* name, std::string* text) {
  HANDLE handle = file::open(name, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  uint64_t size = 0;
  // The checks run on the open handle, so the file that is measured is the one that is read, even
  // if the name comes to mean another file meanwhile. The size is tested before any content is
  // loaded.
  bool taken = platform::file_is_regular(handle) && platform::file_size(handle, &size) && size <= LINK_SHEET_MAX_BYTES;
  if (taken) {
    xStringPool pool("Compose");
    taken = pool.append_from_file(handle, 0, -1) >= 0;
    // The text is copied out because the pool ends with this block. An empty file counts as read
    // and gives an empty string.
    if (taken) *text = pool.is_data_available() ? pool.get_string_pointer(0) : "";
  }
  file::close(handle);
  return taken;
}

}  // namespace

// ---- STYLE ----

int compose::read_style_element(xStringPool* pool) {
  // Gathers the items up to the STYLE end tag and puts them into the pool as one string. When
  // nothing is gathered the pool is left alone, which read_document_head notices by asking whether
  // it has data.
  if (!pool || !access) return ERROR_CONDITION;
  sgml_parse& parse = access->parse;
  char* buffer = access->get_item_buffer();
  const int size = access->get_item_buffer_size();
  if (!buffer) return ERROR_CONDITION;
  const uint32_t style_end = END_TAG | element_number(access.get(), "STYLE");
  bool wrapped = false, any = false, in_comment = false, at_end_tag = false;
  std::string content;
  int result = 0;
  while ((result = parse.next_item(buffer, size)) == 0) {
    const bool is_tag = parse.item_type == SPI_TYPE_TAG;
    if (is_tag && access->element.data.element == style_end) {
      at_end_tag = true;
      break;
    }
    const std::string_view item(buffer, static_cast<size_t>(parse.item_length > 0 ? parse.item_length : 0));
    // A leading comment opener is left out; its closer is cut at the end.
    if (!any && !wrapped && item.substr(0, 4) == "<!--") {
      wrapped = true;
      // The scan starts after the opener's first two characters and passes its dashes: with two
      // dashes skip is 4, with three it is 5. The parser is then set back to that place, so that
      // the inside of the markup comment is read as items of its own.
      size_t skip = 2;
      while (skip < item.size() && item[skip] == '-') ++skip;
      if ((result = parse.set_parse_position(parse.item_start_x + static_cast<int>(skip), parse.item_start_y)) < 0)
        break;
      continue;
    }
    // any stays false while only leading space has come, so an opener that follows blank lines is
    // still recognised.
    if (!any && parse.item_type == SPI_TYPE_SPACE) continue;
    // Markup inside a CSS comment is content; any other tag ends it.
    const bool opens = item.find("/*") != std::string_view::npos;
    const bool closes = item.find("*/") != std::string_view::npos;
    // The closer is tested first, so an item holding a whole CSS comment leaves in_comment false.
    // While a comment runs over several items, tags within it are kept as content.
    if (closes) {
      in_comment = false;
    } else if (opens) {
      in_comment = true;
    } else if (is_tag && !in_comment) {
      break;
    }
    try {
      content.append(item);
    } catch (const std::bad_alloc&) {
      return ERROR_MEMORY;
    }
    any = true;
  }
  if (IsSevere(result)) return result;
  if (wrapped) {
    size_t end = content.size();
    while (end > 0 && (content[end - 1] == ' ' || content[end - 1] == '\t' || content[end - 1] == '\r' ||
                       content[end - 1] == '\n'))
      --end;
    // Take p{} and a line feed followed by a closer with two dashes: end is 7, taking off 2 leaves
    // 5, the loop drops the other dash and 4 characters remain. At least two dashes are required,
    // so text ending in one dash and an angle bracket isn't cut.
    if (end >= 3 && content.compare(end - 2, 2, "->") == 0 && content[end - 3] == '-') {
      end -= 2;
      while (end > 0 && content[end - 1] == '-') --end;
    }
    content.resize(end);
  }
  if (!content.empty()) {
    int offset = 0;
    const int put = pool->put_string(content.c_str(), static_cast<int>(content.size()), &offset);
    if (put < 0) return put;
  }
  // ERROR_EOD reports a sheet that stopped without its end tag. Its text is in the pool all the
  // same, and read_document_head uses it unless the code is severe.
  return at_end_tag ? 0 : ERROR_EOD;
}

// ---- LINK ----

int compose::link_attributes(link_record_s* link) {
  if (!link || !access) return ERROR_CONDITION;
  *link = link_record_s{};
  sgml_access* a = access.get();
  const uint32_t link_element_code = START_TAG | element_number(a, "LINK");
  const uint32_t rel = attribute_token(a, "REL"), rev = attribute_token(a, "REV");
  // The list found for REL serves REV as well, so both ordinals count in the same list and
  // link_element can compare either with LINK_REL_STYLESHEET.
  const char* const* relations = sgml_dialog::get_keyword_list(rel, link_element_code);
  if (!relations) {
    mb::internal("compose::link_attributes", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  attribute_text(a, attribute_token(a, "CHARSET"), link->charset, sizeof link->charset);
  attribute_text(a, attribute_token(a, "HREF"), link->href, sizeof link->href);
  attribute_text(a, attribute_token(a, "HREFLANG"), link->hreflang, sizeof link->hreflang);
  attribute_text(a, attribute_token(a, "TYPE"), link->type, sizeof link->type);
  attribute_text(a, attribute_token(a, "MEDIA"), link->media, sizeof link->media);
  attribute_text(a, attribute_token(a, "TARGET"), link->target, sizeof link->target);
  char word[256];
  if (attribute_text(a, rel, word, sizeof word)) link->rel = keyword_ordinal(relations, word);
  if (attribute_text(a, rev, word, sizeof word)) link->rev = keyword_ordinal(relations, word);
  return 0;
}

int compose::link_element() {
  link_record_s link;
  int result = link_attributes(&link);
  if (result < 0) return result;
  // REV counts only when REL gave no known keyword.
  const uint8_t relation = link.rel ? link.rel : link.rev;
  if (relation != LINK_REL_STYLESHEET || !link.href[0]) return 0;
  char qualified[DOC_BASE_SIZE] = "";
  int flags = 0;
  // A LINK that comes ahead of BASE is resolved against whatever doc.base held before. The result
  // code isn't looked at: if qualified stays empty, the HREF is used as written.
  file::qualify_url(doc.base, link.href, qualified, &flags, sizeof qualified);
  const char* name = qualified[0] ? qualified : link.href;
  // Seven characters go, so a third slash after the scheme stays and starts an absolute path.
  if (std::strncmp(name, "file://", 7) == 0) name += 7;
  // Only a local regular file of bounded size is read: anything else is
  // passed over as an unreadable one is.
  std::string text;
  if (!read_sheet_file(name, &text) || text.empty()) return 0;
  result = add_style_sheet(text.c_str(), element_number(access.get(), "LINK"), false);
  // A result that isn't severe is dropped, so it doesn't stop the reading of the head.
  return IsSevere(result) ? result : 0;
}

// ---- META ----

int compose::meta_attributes() {
  if (!access) return ERROR_CONDITION;
  // Once body_element has set this flag, META no longer changes the character set.
  if (doc.flags & DOC_BODY_SEEN) return ERROR_EOD;
  sgml_access* a = access.get();
  char content[2048], http_equiv[64], name[128], scheme[128], charset[128];
  attribute_text(a, attribute_token(a, "CONTENT"), content, sizeof content);
  attribute_text(a, attribute_token(a, "HTTP-EQUIV"), http_equiv, sizeof http_equiv);
  attribute_text(a, attribute_token(a, "NAME"), name, sizeof name);
  attribute_text(a, attribute_token(a, "SCHEME"), scheme, sizeof scheme);
  attribute_text(a, attribute_token(a, "CHARSET"), charset, sizeof charset);
  if (charset[0]) {
    const uint32_t code = charset_code(charset);
    // An unknown name leaves the current value alone, but a known one replaces it, even if an
    // earlier META or derive_document_charset had set it.
    if (code) doc.charset = code;
  }
  const char* kind = http_equiv[0] ? http_equiv : name;
  // This form fills in a character set only when none is known yet, with NAME standing in for an
  // empty HTTP-EQUIV. A charset of iso-8859-1 in the content makes doc.charset 1; an unknown one
  // stores 0, so a later META can still set it.
  if (equal_no_case(kind, "content-type") && doc.charset == 0) {
    // The charset's value is the rest of the content: as long as it.
    char named[sizeof content] = "";
    if (html_header::meta_get_charset_string(content, named) >= 0) doc.charset = charset_code(named);
  }
  return 0;
}

// ---- BASE ----

int compose::base_element() {
  if (!access) return ERROR_CONDITION;
  char href[DOC_BASE_SIZE];
  // A BASE without HREF returns before the flag is set, so a later one with HREF still counts.
  // After that the first location stands, and a duplicate only draws a message.
  if (!attribute_text(access.get(), attribute_token(access.get(), "HREF"), href, sizeof href))
    return message(4, "Missing parameter, <BASE HREF...");
  if (doc.flags & DOC_BASE_SEEN) return message(4, "Duplicate specification, <BASE HREF...");
  std::snprintf(doc.base, sizeof doc.base, "%s", href);
  doc.flags |= DOC_BASE_SEEN;
  return 0;
}

// ---- TITLE ----

int compose::title_append(const char* text, int length) {
  if (!text || length <= 0) return 0;
  const size_t held = std::strlen(doc.title);
  const size_t item = static_cast<size_t>(length);
  if (held + item < DOC_TITLE_SIZE) {
    std::memcpy(doc.title + held, text, item);
    doc.title[held + item] = 0;
    return 0;
  }
  // A title past 511 bytes keeps 508 of them and "...".
  if (held >= DOC_TITLE_SIZE - 1) return 0;
  // With 500 bytes held and 20 to add, 11 are copied, up to index 510; the dots then overwrite 508
  // to 510 and the terminator goes at 511. The copy can't read past text, because this point is
  // reached only when length is at least 512 - held.
  std::memcpy(doc.title + held, text, DOC_TITLE_SIZE - 1 - held);
  std::memcpy(doc.title + DOC_TITLE_SIZE - 4, "...", 3);
  doc.title[DOC_TITLE_SIZE - 1] = 0;
  return 0;
}

// ---- BODY and BASEFONT ----

int compose::body_link_colors(css_props_s* props, body_link_colors_s* colors) {
  sgml_access* a = access.get();
  *colors = {CSS_PROPS_NO_COLOR, CSS_PROPS_NO_COLOR, CSS_PROPS_NO_COLOR};
  // The rows point into colors, so the loop stores its results there directly. A colour that is
  // absent or invalid stays CSS_PROPS_NO_COLOR, for which body_attributes puts in a default.
  struct {
    const char* name;
    uint32_t* target;
    const char* twice;
  } links[] = {{"ALINK", &colors->active, ":active- color"},
               {"LINK", &colors->link, ":active- color"},
               {"VLINK", &colors->visited, ":visited- color"}};
  for (auto& link : links) {
    const uint32_t token = attribute_token(a, link.name);
    // A repeated attribute only draws a message; its colour is still read.
    if (attribute_count(a, token) > 1) message(3, "%s", link.twice);
    uint32_t rgb = 0;
    if (compose::attribute_color(a, token, &rgb)) *link.target = rgb;
  }
  // Presentational attributes give way to declared CSS.
  if (props->background_image[0] == 0)
    attribute_text(a, attribute_token(a, "BACKGROUND"), props->background_image, sizeof props->background_image);
  uint32_t rgb = 0;
  if (props->background_color == CSS_PROPS_NO_COLOR && compose::attribute_color(a, attribute_token(a, "BGCOLOR"), &rgb))
    props->background_color = rgb;
  if (props->color == CSS_PROPS_NO_COLOR && compose::attribute_color(a, attribute_token(a, "TEXT"), &rgb)) props->color = rgb;
  return 0;
}

int compose::body_attributes(bool basefont) {
  if (!access) return ERROR_CONDITION;
  sgml_access* a = access.get();
  // The properties the palette and the element's own style give it.
  const int body_entry = find_palette_element(START_TAG | element_number(a, "BODY"));
  if (!basefont && body_entry >= 0)
    css::css_foldin_props(&current_props, &palette_entries[static_cast<size_t>(body_entry)].props);
  css::css_element_to_props(&a->element.data, &current_props, 0, 1, nullptr);
  // 1. The attributes.
  body_link_colors_s colors{CSS_PROPS_NO_COLOR, CSS_PROPS_NO_COLOR, CSS_PROPS_NO_COLOR};
  if (!basefont) {
    body_link_colors(&current_props, &colors);
  } else {
    uint32_t rgb = 0;
    if (current_props.color == CSS_PROPS_NO_COLOR && compose::attribute_color(a, attribute_token(a, "COLOR"), &rgb))
      current_props.color = rgb;
    if (current_props.font_family[0] == 0)
      attribute_text(a, attribute_token(a, "FACE"), current_props.font_family, sizeof current_props.font_family);
    uint32_t size = 0;
    if (current_props.font_size == CSS_PROPS_NO_MEASURE && a->element.get_parameter(attribute_token(a, "SIZE"), &size) >= 0)
      current_props.font_size = static_cast<int32_t>(size);
  }
  // 2. The document's colours.
  if (!basefont) {
    // Where nothing was declared a fixed colour is stored, so after a BODY these four fields don't
    // hold the CSS_PROPS_NO_COLOR marker.
    doc.background = current_props.background_color != CSS_PROPS_NO_COLOR ? current_props.background_color : 0x00FFFFFFu;
    doc.link = colors.link != CSS_PROPS_NO_COLOR ? colors.link : 0x00FF0000u;
    doc.active_link = colors.active != CSS_PROPS_NO_COLOR ? colors.active : 0x00000080u;
    doc.visited_link = colors.visited != CSS_PROPS_NO_COLOR ? colors.visited : 0x0000FF00u;
  }
  // 3. The root style (entry 0), its font and text colour.
  if (!style_cache.empty()) {
    // make_style works on a copy, so a severe failure leaves the cached root as it was. The
    // document's font size and weight are taken from the finished style, not from current_props.
    style_cache_s root = style_cache[0];
    const int made = make_style(&current_props, &root_box, &root);
    if (IsSevere(made)) return made;
    style_replace(0, root);
    doc.font_size = root.font.size;
    doc.font_weight = root.font.weight;
  }
  if (current_props.font_family[0]) std::snprintf(doc.font_family, sizeof doc.font_family, "%s", current_props.font_family);
  if (current_props.color != CSS_PROPS_NO_COLOR) doc.text = current_props.color;
  // 4. The background image, or the properties that need one.
  if (!basefont) {
    if (current_props.background_image[0] != 0 && !style_cache.empty()) {
      const style_cache_s& root = style_cache[0];
      // An image that was named but isn't marked BG_IMAGE in the root style gives -1. Step 4 has
      // to follow step 3, because it reads the style that was just replaced.
      const bool loaded = (root.background_flags & BG_IMAGE) != 0;
      doc.background_image = loaded ? root.image : -1;
      doc.background_x = root.h_pos;
      doc.background_y = root.v_pos;
      doc.background_bits = root.background_flags;
    } else if (current_props.background_image[0] == 0) {
      const char* context = page_strings::text(PC_MSG_BACKGROUND_CONTEXT);
      // Without an image these properties have nothing to act on, so those given on the element
      // itself draw a message, with context as the format and name as its argument. The palette's
      // rules aren't searched.
      for (const char* name : {"background-attachment", "background-position", "background-repeat"})
        if (context && sgml_data::find_parameter(&a->element.data, property_token(a, name), 0) >= 0)
          message(3, context, name);
      doc.background_image = -1;
    }
    if (current_props.cursor) doc.body_cursor = current_props.cursor;
  }
  return 0;
}

int compose::body_element() {
  // The count stops at 255, so 300 BODY tags show as 255 instead of wrapping round.
  if (doc.body_count < 255) ++doc.body_count;
  const sgml_parse& parse = access->parse;
  const bool first = (doc.flags & DOC_BODY_SEEN) == 0;
  if (first) doc.body_start = {parse.item_start_x, parse.item_start_y, parse.item_end_x, parse.item_end_y};
  // The flag goes up before the attributes are applied; from then on META is ignored and
  // pc_set_default_background has something to pass on. A repeated BODY is only counted, so
  // position, colours and root style stay those of the first. access must not be null here;
  // read_document_head checks it.
  doc.flags |= DOC_BODY_SEEN;
  return first ? body_attributes(false) : 0;
}

int compose::pc_set_default_background() {
  if ((doc.flags & DOC_BODY_SEEN) == 0) return 0;
  for (compose_view* view : views) {
    // Null slots are passed over. A view that isn't a page view ends the loop with an error,
    // though the views ahead of it already have the new background.
    if (!view) continue;
    if (!view->is_page_view()) {
      mb::internal("compose::pc_set_default_background", 1, ERROR_CONDITION);
      return ERROR_CONDITION;
    }
    view->set_default_background(doc.background, doc.background_image, doc.background_x, doc.background_y,
                                 doc.background_bits, doc.body_cursor);
  }
  return 0;
}

// ---- The head, element by element ----

bool compose::attribute_color(sgml_access* access, uint32_t token, uint32_t* rgb) {
  uint32_t word = 0;
  if (!access || !token || access->element.get_parameter(token, &word) < 0) return false;
  // Words outside this range aren't colours and leave *rgb alone. 0x28FF0000 has bit 0x02000000
  // clear and gives 0x00FF0000 directly, while 0x2A000005 has it set and is looked up through
  // get_rgb_color.
  if (word < 0x28000000u || word > 0x2FFFFFFFu) return false;
  if (word & 0x02000000u) {
    uint32_t named = 0;
    if (access->element.get_rgb_color(word, &named, nullptr) < 0) return false;
    *rgb = named & 0x00FFFFFFu;
  } else {
    *rgb = word & 0x00FFFFFFu;
  }
  return true;
}

void compose::derive_document_charset() {
  if (!document) return;
  // The document's own UTF-8 state outranks the declaration, which is then not read.
  if (document->state & MD_STATE_ENCODING_UTF_8) {
    doc.charset = DOC_CHARSET_UTF8;
    return;
  }
  if (document->get_total_lines() <= 0) return;
  std::vector<char> line(static_cast<size_t>(document->max_line_length) + 16);
  int length = 0;
  // Six bytes are the least that can be tested, because text[5] is read below.
  if (document->read_line(0, line.data(), &length) < 0 || length < 6) return;
  // <?xml version="1.0" encoding="utf-8"?>: the declaration ends at "?>".
  const std::string_view text(line.data(), static_cast<size_t>(length));
  if (text.substr(0, 5) != "<?xml" || (text[5] != ' ' && text[5] != '\t')) return;
  const std::string_view declaration = text.substr(0, text.find("?>"));
  const size_t key = declaration.find("encoding");
  if (key == std::string_view::npos) return;
  // In the sample line key + 8 lands on the equals sign, the next search on the opening quote, and
  // the matching quote closes the name utf-8, which gives DOC_CHARSET_UTF8. Blanks and tabs may
  // surround the equals sign. A missing part, or a name of 64 bytes or more, returns with
  // doc.charset unchanged.
  size_t at = declaration.find_first_not_of(" \t", key + 8);
  if (at == std::string_view::npos || declaration[at] != '=') return;
  at = declaration.find_first_not_of(" \t", at + 1);
  if (at == std::string_view::npos || (declaration[at] != '"' && declaration[at] != '\'')) return;
  const size_t end = declaration.find(declaration[at], at + 1);
  if (end == std::string_view::npos || end - at - 1 >= 64) return;
  const std::string name(declaration.substr(at + 1, end - at - 1));
  if (const uint32_t code = charset_code(name.c_str())) doc.charset = code;
}

int compose::read_document_head() {
  if (!access || !document) return ERROR_CONDITION;
  sgml_access* a = access.get();
  sgml_parse& parse = a->parse;
  char* buffer = a->get_item_buffer();
  const int size = a->get_item_buffer_size();
  if (!buffer) return ERROR_CONDITION;
  const uint32_t style = element_number(a, "STYLE"), link = element_number(a, "LINK"),
                 meta = element_number(a, "META"), base = element_number(a, "BASE"),
                 title = element_number(a, "TITLE"), body = element_number(a, "BODY"),
                 basefont = element_number(a, "BASEFONT"), html = element_number(a, "HTML");
  int result = 0;
  while ((result = parse.next_item(buffer, size)) == 0) {
    if (parse.item_type != SPI_TYPE_TAG) {
      // Title text can arrive in several items, spaces among them, so they are appended one by one
      // for as long as the TITLE tags below keep the flag set.
      if ((doc.flags & DOC_IN_TITLE) && (parse.item_type == SPI_TYPE_TEXT || parse.item_type == SPI_TYPE_CHAR ||
                                         parse.item_type == SPI_TYPE_SPACE))
        title_append(buffer, parse.item_length);
      continue;
    }
    const uint32_t token = a->element.data.element;
    const uint32_t number = token & CODE_MASK;
    const bool start = (token & 0xF0000000u) == START_TAG, end = (token & 0xF0000000u) == END_TAG;
    int step = 0;
    if (start && number == style) {
      // A new pool for each STYLE means that the string at offset 0 belongs to this element.
      xStringPool pool("Compose");
      step = read_style_element(&pool);
      if (!IsSevere(step) && pool.is_data_available()) {
        const int added = add_style_sheet(pool.get_string_pointer(0), style, false);
        step = IsSevere(added) ? added : 0;
      }
    } else if (start && number == link) {
      step = link_element();
    } else if (start && number == meta) {
      // The result isn't kept, so the ERROR_EOD of a late META doesn't end the loop.
      meta_attributes();
    } else if (start && number == base) {
      step = base_element();
    } else if (start && number == title) {
      doc.flags |= DOC_IN_TITLE;
    } else if (end && number == title) {
      doc.flags = (doc.flags & ~DOC_IN_TITLE) | DOC_TITLE_DONE;
    } else if (start && number == html) {
      doc.html_start = {parse.item_start_x, parse.item_start_y, parse.item_end_x, parse.item_end_y};
    } else if (start && number == basefont) {
      step = body_attributes(true);
    } else if (start && number == body) {
      // Reading stops at the first BODY, with its tag already taken from the parser, so the
      // content that follows is left for the caller.
      return body_element();
    }
    if (IsSevere(step)) return step;
  }
  // Without a BODY the loop runs until next_item gives a nonzero code. One that isn't severe comes
  // back as 0, so a caller must look at DOC_BODY_SEEN to learn whether a body was met.
  return IsSevere(result) ? result : 0;
}
