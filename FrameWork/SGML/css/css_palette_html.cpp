// Loading the palette of an HTML document: its STYLE blocks and the sheets
// its LINK elements name, found through the document's head map and read
// in document order.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/web_document.h"
#include "FrameWork/SGML/css/css_palette.h"
#include "FrameWork/SGML/css/css_palette_detail.h"
#include "FrameWork/SGML/html/html_header.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/filetypes/file_types.h"

namespace {

constexpr uint64_t map_retry_read_only = 0x10;

std::unique_ptr<css_source_s> empty_source() {
  auto source = std::make_unique<css_source_s>();
  std::memset(source.get(), 0, sizeof(css_source_s));
  return source;
}

void copy_if_fits(char* out, size_t size, const char* text) {
  if (text && std::strlen(text) < size) std::strcpy(out, text);
}

}  // namespace

// A LINK entry that names a style sheet: its sheet opened as a document of
// the palette's own.
static std::unique_ptr<css_source_s> linked_source(const hh_link_entry_s& link, const char* base, bool do_not_save) {
  auto source = empty_source();
  source->flags = CSS_SOURCE_LINKED;
  if (file::qualify_url(base, link.href, source->file_name, nullptr, sizeof source->file_name) < 0) {
    source->file_name[0] = 0;
    source->flags |= CSS_SOURCE_OPEN_FAILED | CSS_SOURCE_NOT_QUALIFIED;
    return source;
  }
  css_palette_detail::clip_local_query(source->file_name);
  auto sheet = std::make_unique<mapped_data>();
  md_map_control request;
  std::strcpy(request->file_name, source->file_name);
  request->handle = INVALID_HANDLE_VALUE;
  request->map_flags = map_retry_read_only;
  if (web_document::map(sheet.get(), request.get()) < 0) {
    source->flags |= CSS_SOURCE_OPEN_FAILED | (static_cast<uint32_t>(request->result) & CSS_SOURCE_DETAIL_MASK);
    return source;
  }
  source->end_line = sheet->line_count;
  source->document = sheet.release();
  if (do_not_save) source->flags |= CSS_SOURCE_DO_NOT_SAVE;
  return source;
}

int css::load_palette_html(mapped_data* source, int options) {
  if (!source) return ERROR_PARAMETER;
  // Step 1: an HTML load starts from nothing.
  release_linked_resources();
  sources.clear();
  rules.clear();
  selectors.clear();
  declarations.clear();
  if (!document) document = source;

  // Step 2: the head map.
  html_header head;
  head.set_mapped_data(source);
  int rc = head.load_link_table();
  if (IsSevere(rc)) return rc;
  rc = head.load_style_table();
  if (IsSevere(rc)) return rc;

  // Step 3: the base folder.
  int status = 0;
  std::string base;
  if (options & 1) {
    status = ERROR_SOFT;
  } else if (!head.base_href.empty()) {
    base = head.base_href;
  } else {
    status = ERROR_EOD;
  }
  if (base.empty()) {
    char folder[4096] = "";
    const char* from = base_path && *base_path ? base_path : source->get_filename();
    if (from && *from && file::get_path(from, folder, sizeof folder) >= 0) base = folder;
  }
  if (!base.empty() && base.back() != '/' && base.back() != '\\') base += '/';

  // Step 4: LINK and STYLE entries in document order (a link first at one place).
  const bool do_not_save = (source->state & 0x10) != 0;
  size_t next_link = 0, next_style = 0;
  std::vector<bool> wrapped;
  const auto& links = head.link_table;
  const auto& styles = head.style_table;
  while (next_link < links.size() || next_style < styles.size()) {
    bool take_style = next_link >= links.size();
    if (!take_style && next_style < styles.size()) {
      const hh_style_entry_s& s = styles[next_style];
      const hh_link_entry_s& l = links[next_link];
      take_style = s.tag_area.start_y < l.start_line ||
                   (s.tag_area.start_y == l.start_line && s.tag_area.start_x < l.start_column);
    }
    if (take_style) {
      const hh_style_entry_s& s = styles[next_style++];
      auto entry = empty_source();
      entry->document = source;
      entry->start_line = s.tag_area.start_y;
      entry->start_column = s.tag_area.start_x;
      entry->end_line = s.end_area.end_y;
      entry->end_column = s.end_area.end_x;
      keywords_to_media(s.media, entry->media_codes);
      copy_if_fits(entry->title, sizeof entry->title, s.title);
      copy_if_fits(entry->type, sizeof entry->type, s.type);
      entry->style_text = s.content ? s.content : "";
      entry->flags = CSS_SOURCE_STYLE_BLOCK | (do_not_save ? CSS_SOURCE_DO_NOT_SAVE : 0);
      // The head map leaves an SGML comment opener out of the content: it
      // is looked for between the tag and the content, and given back to
      // the loader so that the block is known (and written back) as wrapped.
      md_segment_s gap{};
      gap.region = {s.tag_area.end_x, s.tag_area.end_y, s.content_start_column, s.content_start_line};
      gap.flags = MD_SEGMENT_OWN_BUFFERS;
      const bool opener = (s.content_start_line > s.tag_area.end_y ||
                           (s.content_start_line == s.tag_area.end_y && s.content_start_column > s.tag_area.end_x)) &&
                          source->read_segment(&gap) >= 0 && gap.text && std::strstr(gap.text, "<!--");
      if ((rc = add_source(std::move(entry))) < 0) return rc;
      wrapped.resize(sources.size(), false);
      wrapped.back() = opener;
      continue;
    }
    const hh_link_entry_s& l = links[next_link++];
    if (!l.href || !*l.href) continue;
    if (!(l.rel && css_palette_detail::equals_nc(l.rel, "stylesheet")) &&
        file_types::get_file_type_by_extension(l.href) != 6405)
      continue;
    auto entry = linked_source(l, base.c_str(), do_not_save);
    if (entry->flags & CSS_SOURCE_OPEN_FAILED) status = ERROR_FILE_EXTERNAL | static_cast<int>(entry->flags & 0xFF);
    if ((rc = add_source(std::move(entry))) < 0) return rc;
  }

  // Step 5: the sources in order.
  bool loaded = false;
  for (int k = 0; k < get_source_count(); ++k) {
    css_source_s* s = sources[static_cast<size_t>(k)].get();
    current_source = k;
    if (s->style_text) {
      std::string text = s->style_text;
      if (static_cast<size_t>(k) < wrapped.size() && wrapped[static_cast<size_t>(k)]) text.insert(0, "<!--");
      uint32_t flags_io = CSS_LOAD_STYLE_CONTENT;
      rc = load_string(text.data(), &flags_io);
      if (flags_io & CSS_LOAD_IN_COMMENT) s->flags |= CSS_SOURCE_IN_COMMENT;
    } else if (s->document) {
      rc = load_document_text(s->document, nullptr);
    } else {
      continue;
    }
    if (rc < 0) {
      status = rc;
      break;
    }
    status = 0;
    loaded = true;
  }
  // Step 6.
  normalize_pointers();
  normalize_selector_pointers();
  return loaded ? status : (status < 0 ? status : ERROR_EOD);
}
