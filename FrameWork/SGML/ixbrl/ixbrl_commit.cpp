// Writing the Inline XBRL map back: the tags of pending entries and a
// rebuilt header block go into the document as one transaction, and the
// removal of the whole layer leaves plain EDGAR HTML. Filings have few,
// very long lines, so the replacements are gathered into runs that share
// a line and each run is written once: the cost follows the edits and the
// lines they touch, never the edits times the line.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "FrameWork/SGML/core/html_dtd.h"
#include "FrameWork/SGML/core/ixbrl_dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/ixbrl/ixbrl_detail.h"
#include "FrameWork/SGML/ixbrl/ixbrl_support.h"
#include "FrameWork/SGML/structure/sgml_tools.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/xstring_edit.h"

namespace {

// Replacements handed over from the end of the document backwards. Those
// that meet on a line join one run (the text between them taken from the
// line as it was), and each run is one write. A line that the new tags
// would make longer than the document holds is broken inside a new tag,
// where a line end is only white space, never inside the document's text.
class segment_writer {
 public:
  // Both pointers are borrowed and must outlive the writer. With a null exchange, flush writes
  // straight to the document.
  segment_writer(mapped_data* document, edit_data_exchange* exchange) : document_(document), exchange_(exchange) {}

  // Takes the next replacement, which must not lie behind the previous one. The text is copied, so
  // the caller may reuse its buffer. Nothing reaches the document until an area on another line
  // arrives or flush is called, so the caller has to end with flush or the last run is lost.
  int replace(edit_area_s area, std::string_view text) {
    if (const int rc = check(&area); rc < 0) return rc;
    // With a run starting at column 10, an area 4 to 12 on the same line is cut to 4 to 10, and an
    // area 11 to 12 collapses to an insertion at 10.
    if (open_ && ixbrl_detail::before(run_.start_x, run_.start_y, area.end_x, area.end_y)) {
      // An area that reaches into the run already written ends where it starts.
      area.end_x = run_.start_x, area.end_y = run_.start_y;
      if (ixbrl_detail::before(area.end_x, area.end_y, area.start_x, area.start_y))
        area.start_x = area.end_x, area.start_y = area.end_y;
    }
    // Only the line of the area's end matters: an area may start lines earlier and still join, and
    // the run then starts on that earlier line.
    if (open_ && area.end_y == run_.start_y) {
      // The open run is still unwritten and every run already written starts on a later line, so
      // this line and its columns are as they were when the areas were collected.
      const std::string* line = nullptr;
      if (const int rc = line_text(area.end_y, &line); rc < 0) return rc;
      try {
        // With the run starting at column 20 and the area ending at 12, the eight characters from
        // 12 to 19 are kept between the two new texts. They go in before the new text because the
        // list is built last first.
        pieces_.push_back({std::string(*line, static_cast<size_t>(area.end_x),
                                       static_cast<size_t>(run_.start_x - area.end_x)),
                           false});
        pieces_.push_back({std::string(text), true});
      } catch (const std::bad_alloc&) {
        return ERROR_MEMORY;
      }
      // Only the start moves; the end stays where the first area of the run put it.
      run_.start_x = area.start_x, run_.start_y = area.start_y;
      return 0;
    }
    // The area ends on an earlier line, so the finished run is written before its pieces make room
    // for the new one.
    if (const int rc = flush(); rc < 0) return rc;
    try {
      pieces_.push_back({std::string(text), true});
    } catch (const std::bad_alloc&) {
      return ERROR_MEMORY;
    }
    run_ = area;
    open_ = true;
    return 0;
  }

  // Writes the open run as one segment and leaves the writer ready for the next. Without an open
  // run it does nothing, so a second call is harmless.
  int flush() {
    if (!open_) return 0;
    // Cleared before the work, so a run whose write fails is not tried again.
    open_ = false;
    std::string joined;
    try {
      std::reverse(pieces_.begin(), pieces_.end());
      int tail = 0;
      // The text behind the run stays on the run's last line, so its length counts towards that
      // line too.
      document_->get_native_data_size(run_.end_y, &tail, nullptr);
      keep_lines_short(run_.start_x, std::max(tail - run_.end_x, 0));
      // Summed after keep_lines_short, so that the line ends it put in are counted.
      size_t size = 0;
      for (const piece& p : pieces_) size += p.text.size();
      joined.reserve(size);
      for (const piece& p : pieces_) joined += p.text;
    } catch (const std::bad_alloc&) {
      return ERROR_MEMORY;
    }
    pieces_.clear();
    // The lines from the run's start on change: a cached one goes.
    if (cached_y_ >= run_.start_y) cached_y_ = -1;
    // The segment only points into joined, which lives until the write has returned.
    md_segment_s segment{};
    segment.region = run_;
    segment.text = joined.data();
    return exchange_ ? exchange_->write_segment(&segment) : document_->write_segment(&segment);
  }

 private:
  struct piece {
    std::string text;
    // True for new text, false for old text taken from the line. Only new text may be broken.
    bool inserted;
  };

  // Breaking starts 64 characters before the document's limit.
  static constexpr size_t longest_line = MD_MAX_LINE_LENGTH - 64;

  // Where a line may end inside a new tag: before the first blank, or
  // before the closing ">" of a tag without attributes.
  static size_t break_point(const std::string& text) {
    // Text that does not begin with a tag gives no break, so a header block that starts with a
    // line end is left as it is.
    if (text.size() < 3 || text[0] != '<') return std::string::npos;
    // The scan stops right behind the element name and so never gets into an attribute value. The
    // start tag of ix:exclude, 12 characters long, gives 11, the place of its closing bracket.
    for (size_t i = 1; i < text.size(); ++i)
      if (text[i] == ' ' || text[i] == '>') return i;
    return std::string::npos;
  }

  // Pieces in document order: `head` characters stand before the first on
  // its line, `tail` behind the last. A new tag gets a line end when the
  // line would pass the longest one with the text up to the next tag.
  void keep_lines_short(size_t head, size_t tail) {
    // Length so far of the line being built, counted from its last line end.
    size_t line = head;
    for (size_t i = 0; i < pieces_.size(); ++i) {
      std::string& text = pieces_[i].text;
      if (pieces_[i].inserted) {
        // What follows up to the next place a line may end: the old text
        // up to the next new piece, or the rest of the line.
        size_t ahead = 0, j = i + 1;
        // Old text cannot be broken, so it has to fit together with the new tag in front of it. If
        // the limit were 100, a line at 70 with a tag of 20 and 15 old characters ahead would
        // reach 105, and the break would go into this tag.
        for (; j < pieces_.size() && !pieces_[j].inserted; ++j) ahead += pieces_[j].text.size();
        if (j == pieces_.size()) ahead += tail;
        const size_t at = line + text.size() + ahead > longest_line ? break_point(text) : std::string::npos;
        if (at != std::string::npos) text.insert(at, "\n");
      }
      // Finds the end of the last line end in the piece. A 20 character tag broken at 3 is now 21
      // long with end at 4, so the line goes on with 17. A piece without a line end adds its whole
      // length.
      size_t end = text.size();
      while (end > 0 && text[end - 1] != '\r' && text[end - 1] != '\n') --end;
      line = end == 0 ? line + text.size() : text.size() - end;
    }
  }

  // Areas must lie in the document as it is; an end before the start or a
  // column past its line is refused as the document's write would.
  int check(edit_area_s* area) {
    // Asked for again at each call, because a flushed run may have changed the number of lines.
    const int lines = document_->get_total_lines();
    if (area->start_y < 0 || area->end_y < area->start_y || area->end_y >= lines || area->start_x < 0 ||
        area->end_x < 0 || (area->start_y == area->end_y && area->end_x < area->start_x))
      return ERROR_PARAMETER;
    // A column equal to the line's length is allowed: it is the place behind the last character,
    // where text can be added.
    for (const int y : {area->start_y, area->end_y}) {
      int length = 0;
      document_->get_native_data_size(y, &length, nullptr);
      if ((y == area->start_y && area->start_x > length) || (y == area->end_y && area->end_x > length))
        return ERROR_PARAMETER;
    }
    return 0;
  }

  // Hands out the line through a cache of one, so many edits on one long line read it once. The
  // pointer is good only until the next call for another line; replace copies what it needs at
  // once.
  int line_text(int y, const std::string** text) {
    if (cached_y_ != y) {
      int length = 0;
      document_->get_native_data_size(y, &length, nullptr);
      // A wide line read as UTF-8 takes up to three bytes a unit.
      uint16_t flags = 0;
      // If the flags cannot be read, the wider size is assumed, so the buffer is too large rather
      // than too small.
      const size_t per_unit = document_->get_line_flags(y, &flags) >= 0 && !(flags & MD_LINE_WIDE) ? 1 : 3;
      try {
        cached_.assign(static_cast<size_t>(std::max(length, 0)) * per_unit + 8, '\0');
      } catch (const std::bad_alloc&) {
        return ERROR_MEMORY;
      }
      int got = 0;
      if (const int rc = document_->read_line(y, cached_.data(), &got); rc < 0) return rc;
      // The buffer was filled with zeros and sized for the worst case; this cuts it to the text
      // really read.
      cached_.resize(std::strlen(cached_.c_str()));
      cached_y_ = y;
    }
    *text = &cached_;
    return 0;
  }

  mapped_data* document_;
  edit_data_exchange* exchange_;
  bool open_ = false;
  // The area in the document's present text that the gathered pieces will replace; valid only
  // while open_ is set.
  edit_area_s run_{};
  std::vector<piece> pieces_;  // the run's texts, last first until the flush
  std::string cached_;
  // Line held in cached_, or -1 for none. A flush drops it when the run starts on or before that
  // line.
  int cached_y_ = -1;
};

// The attributes of a start tag's text, each as written (name and the
// rest up to the next attribute).
struct tag_attribute {
  std::string name;
  std::string written;  // ` name="value"`
};

// Splits a start tag without decoding anything. The attributes xmlns:a = "u" and lang=en come back
// with the names xmlns:a and lang, each with its text as written, blanks around the equals sign
// included.
std::vector<tag_attribute> tag_attributes(const std::string& tag) {
  std::vector<tag_attribute> out;
  size_t i = 1;
  while (i < tag.size() && !ixbrl_detail::blank(tag[i]) && tag[i] != '>' && tag[i] != '/') ++i;
  while (i < tag.size()) {
    while (i < tag.size() && ixbrl_detail::blank(tag[i])) ++i;
    // The closing bracket or the slash of an empty tag ends the list.
    if (i >= tag.size() || tag[i] == '>' || tag[i] == '/') break;
    const size_t name_start = i;
    while (i < tag.size() && !ixbrl_detail::blank(tag[i]) && tag[i] != '=' && tag[i] != '>') ++i;
    tag_attribute attribute;
    attribute.name = tag.substr(name_start, i - name_start);
    // Looks past blanks for an equals sign without moving i, so a name without a value ends right
    // behind the name and the next attribute is read on its own.
    size_t j = i;
    while (j < tag.size() && ixbrl_detail::blank(tag[j])) ++j;
    if (j < tag.size() && tag[j] == '=') {
      ++j;
      while (j < tag.size() && ixbrl_detail::blank(tag[j])) ++j;
      if (j < tag.size() && (tag[j] == '"' || tag[j] == '\'')) {
        const char quote = tag[j];
        // A quote that is never closed takes the rest of the tag.
        const size_t close = tag.find(quote, j + 1);
        j = close == std::string::npos ? tag.size() : close + 1;
      } else {
        while (j < tag.size() && !ixbrl_detail::blank(tag[j]) && tag[j] != '>') ++j;
      }
      i = j;
    }
    // The leading blank lets the caller join several of these texts, or put them into a tag,
    // without separators.
    attribute.written = " " + tag.substr(name_start, i - name_start);
    // A stray equals sign gives an empty name and ends the scan; what was found before it is still
    // returned.
    if (attribute.name.empty()) break;
    out.push_back(std::move(attribute));
  }
  return out;
}

// Returns what stands behind the first equals sign, without its quotes, or an empty string if
// there is no value. Entities stay as written.
std::string attribute_value(const std::string& written) {
  const size_t equals = written.find('=');
  if (equals == std::string::npos) return {};
  std::string value = written.substr(equals + 1);
  while (!value.empty() && ixbrl_detail::blank(value.front())) value.erase(value.begin());
  if (!value.empty() && (value.front() == '"' || value.front() == '\'')) {
    value.erase(value.begin());
    if (!value.empty() && (value.back() == '"' || value.back() == '\'')) value.pop_back();
  }
  return value;
}

// Counts CR, LF and CR LF as one line end each and gives the length of the text behind the last
// one. For ab, CR LF, cd it returns 1 with a last length of 2; a text that ends in a line end
// gives 0.
int count_lines(std::string_view text, int* last_length) {
  int lines = 0;
  size_t last = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      ++lines;
      last = i + 1;
    }
  }
  *last_length = static_cast<int>(text.size() - last);
  return lines;
}

}  // namespace

// ---- Texts of entries ----

int ixbrl_support::read_area(const edit_area_s& area, std::string* text) const {
  // Cleared first, so a failed read leaves an empty text and never the previous one.
  text->clear();
  if (!document) return ERROR_CONTEXT;
  md_segment_s segment{};
  segment.region = area;
  segment.flags = MD_SEGMENT_OWN_BUFFERS | MD_SEGMENT_CR | MD_SEGMENT_CRLF;
  if (const int rc = document->read_segment(&segment); rc < 0) return rc;
  try {
    // The block is taken as a zero terminated string.
    if (!segment.text_block.empty()) text->assign(segment.text_block.data());
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  return 0;
}

namespace {

// The element record's tag as text, after `fill` put the attributes on it.
template <class Fill>
int element_text(sgml_access* access, uint32_t token, Fill fill, std::string* out) {
  // This is the one element record of the access object, so whatever it held is lost. It is
  // cleared before fill runs, because fill only adds attributes to it.
  sgml_element& e = access->element;
  e.clear_element(token);
  if (const int rc = fill(); rc < 0) return rc;
  std::vector<char> buffer(65536);
  while (true) {
    const int rc = e.element_to_string(buffer.data(), static_cast<int>(buffer.size()));
    // The buffer grows fourfold from 64 KB to 256 KB, 1 MB, 4 MB and at last 16 MB; an overflow at
    // that size is returned as an error.
    if (rc == ERROR_OVERFLOW && buffer.size() < (1u << 24)) {
      buffer.resize(buffer.size() * 4);
      continue;
    }
    if (rc < 0) return rc;
    break;
  }
  *out = buffer.data();
  return 0;
}

// Swaps the top four bits for those of an end tag and keeps the element number: 0x10000005 becomes
// 0x20000005.
uint32_t closing_token(uint32_t token) { return (token & 0x0FFFFFFFu) | 0x20000000u; }

}  // namespace

// Makes the text that commit_changes puts in place of an entry's start tag area. Kinds with a
// record go through the element record; the declaration, root and meta tags are built as strings.
// A kind without a case returns 0 with an empty text.
int ixbrl_support::map_to_tag(int index, std::string* text) {
  text->clear();
  const ix_map_s* entry = map_get_entry(index);
  if (!entry) return ERROR_RANGE;
  if (!access) return ERROR_CONTEXT;
  // The low byte is the kind; the bits above it are flags.
  const int kind = entry->type & 0xFF;
  // Shared by the kinds with a record: loads a record of the type passed in, then lets the
  // matching member function put it on the freshly cleared element.
  auto record_tag = [&](auto record, auto to_element) -> int {
    if (const int rc = get_data(entry->data, &record); rc < 0) return rc;
    return element_text(access, entry->token, [&] { return (this->*to_element)(record); }, text);
  };
  int rc = 0;
  switch (kind) {
    case IXM_KIND_XML_DECLARATION:
      *text = "<?xml version=\"1.0\" encoding=\"us-ascii\"?>";
      return 0;
    case IXM_KIND_ROOT: {
      // The map's declarations (or the default ones), merged with the
      // document's own: a prefix the document binds keeps its binding, and
      // its other attributes (xml:lang and the rest) stay.
      std::vector<nsd_entry_s> table;
      try {
        // The rows are copied, so the merge below does not change the map's own namespaces.
        if (namespaces.empty()) {
          for (const nsd_entry_s* row = default_namespaces(); row->uri[0]; ++row) table.push_back(*row);
        } else {
          table = namespaces;
        }
        std::string others;
        std::string original;
        // An added root has no tag in the document to merge with. If reading the old tag fails,
        // the table is used as it is.
        if (!(entry->type & static_cast<int32_t>(IXM_ADDED)) && read_area(entry->tag, &original) >= 0) {
          for (const tag_attribute& attribute : tag_attributes(original)) {
            const bool declares = attribute.name == "xmlns" || attribute.name.rfind("xmlns:", 0) == 0;
            if (!declares) {
              others += attribute.written;
              continue;
            }
            // The six characters of "xmlns:" are cut off, so xmlns:ix gives ix, while a plain
            // xmlns stands for the empty prefix.
            const std::string prefix = attribute.name == "xmlns" ? "" : attribute.name.substr(6);
            const std::string uri = attribute_value(attribute.written);
            bool found = false;
            for (nsd_entry_s& row : table)
              if (prefix == row.prefix) {
                std::snprintf(row.uri, sizeof row.uri, "%s", uri.c_str());
                found = true;
              }
            if (!found) {
              nsd_entry_s row{};
              std::snprintf(row.prefix, sizeof row.prefix, "%s", prefix.c_str());
              std::snprintf(row.uri, sizeof row.uri, "%s", uri.c_str());
              // A row with an empty uri marks the end of the table, so one must not be added in
              // the middle.
              if (row.uri[0]) table.push_back(row);
            }
          }
        }
        // The end row that the loop over the default table also relies on.
        table.push_back(nsd_entry_s{});
        std::vector<char> buffer(1048576);
        // One byte less than the buffer is offered, so the last byte stays zero.
        if ((rc = dtd::xmlns_create_root_element(table.data(), "html", buffer.data(), 1048575)) < 0) return rc;
        *text = buffer.data();
        // The kept attributes go in front of the last character, the tag's closing bracket. Each
        // brings its own leading blank.
        if (!others.empty() && !text->empty()) text->insert(text->size() - 1, others);
      } catch (const std::bad_alloc&) {
        return ERROR_MEMORY;
      }
      return 0;
    }
    case IXM_KIND_META:
      *text = "<meta http-equiv=\"Content-Type\" content=\"text/html\"/>\r";
      return 0;
    case IXM_KIND_CONTINUATION:
      rc = record_tag(ix_continuation_s{}, &ixbrl_support::continuation_to_element);
      break;
    case IXM_KIND_NON_FRACTION:
      rc = record_tag(ix_non_fraction_s{}, &ixbrl_support::non_fraction_to_element);
      break;
    case IXM_KIND_NON_NUMERIC:
      rc = record_tag(ix_non_numeric_s{}, &ixbrl_support::non_numeric_to_element);
      break;
    case IXM_KIND_FOOTNOTE:
      rc = record_tag(ix_footnote_s{}, &ixbrl_support::footnote_to_element);
      break;
    case IXM_KIND_EXCLUDE:
      rc = element_text(access, IX_EXCLUDE, [] { return 0; }, text);
      break;
    case IXM_KIND_SEC_HIDDEN:
      rc = record_tag(ix_sec_hidden_s{}, &ixbrl_support::sec_hidden_to_element);
      break;
    default:
      return 0;
  }
  if (rc < 0) return rc;
  const bool closes = kind == IXM_KIND_CONTINUATION || kind == IXM_KIND_FRACTION || kind == IXM_KIND_NON_FRACTION ||
                      kind == IXM_KIND_NON_NUMERIC || kind == IXM_KIND_FOOTNOTE || kind == IXM_KIND_EXCLUDE;
  // An entry flagged empty gets both tags in one text, with nothing between them.
  if (closes && (entry->type & static_cast<int32_t>(IXM_EMPTY))) {
    std::string end;
    if ((rc = element_text(access, closing_token(entry->token), [] { return 0; }, &end)) < 0) return rc;
    *text += end;
  }
  return 0;
}

// ---- The header block ----

namespace {

// Half the preferred indent but at least 1: a setting of 4 gives 2, 1 gives 1, and 0 or less
// counts as 2 and gives 1.
int indent_step() {
  int indent = sgml_code::get_preferred_code_indent();
  if (indent <= 0) indent = 2;
  return std::max(indent / 2, 1);
}

}  // namespace

// Builds the whole hidden block from the map in a fixed order: hidden facts, references,
// resources. Sections are opened only when something goes into them. access must be set, which
// commit_changes checks. On an error the pool holds a partial block that must not be used.
int ixbrl_support::commit_build_header(xStringPool* pool) {
  // Each tag below reuses this record, so a tag has to be written to the pool before the next one
  // is begun.
  sgml_element& e = access->element;
  dtd* vocabulary = access->get_dtd();
  const int step = indent_step();
  auto tag = [&](uint32_t token, int level, int options, auto fill) -> int {
    e.clear_element(token);
    if (const int rc = fill(); rc < 0) return rc;
    // Indentation and options share one number: level 2 with a step of 2 and option 0x20000 gives
    // 0x20004. The indentation must stay below the option bits.
    const int rc = e.element_to_string(pool, level * step | options);
    // Positive results become 0, so the callers only have to test for an error.
    return rc < 0 ? rc : 0;
  };
  auto plain = [&](uint32_t token, int level) { return tag(token, level, 0x20000, [] { return 0; }); };
  auto append = [&](const std::string& text) {
    const int rc = pool->append_string(text.c_str(), static_cast<int>(text.size()));
    return rc < 0 ? rc : 0;
  };
  // A text kept as written (or made as text), on a line of its own inside a section.
  auto append_line = [&](const std::string& text) {
    // The pad matches level 2, the depth of the facts that go through the element record.
    int rc = pool->append_pad(2 * step);
    if (rc >= 0) rc = append(text);
    if (rc >= 0) rc = pool->append_string_line_ending();
    return rc < 0 ? rc : 0;
  };
  uint32_t div = 0, style = 0;
  if (vocabulary) {
    vocabulary->element_to_token("div", &div);
    vocabulary->attribute_to_token("style", &style);
  }
  int rc = 0;
  // The style keeps the block out of the rendered page. Without a vocabulary style stays 0 and the
  // div is written bare.
  if ((rc = tag(div, 0, 0x20000, [&] { return style ? e.put_parameter(style, "display:none") : 0; })) < 0) return rc;
  if ((rc = plain(IX_HEADER, 0)) < 0) return rc;

  // Mapped items that no record rebuilds are kept as written: where each
  // one ends, so that what lies inside one is not written twice.
  auto extent_end = [](const ix_map_s& m, int* x, int* y) {
    // An item without an end tag reaches only to the end of its start tag.
    const bool has_end = !ixbrl_detail::is_zero_area(m.end_tag);
    *x = has_end ? m.end_tag.end_x : m.tag.end_x;
    *y = has_end ? m.end_tag.end_y : m.tag.end_y;
  };
  // End of the last item taken, -1 for none yet. The test for nesting compares with this one place
  // only and so relies on the map being in document order.
  int inside_x = -1, inside_y = -1;
  // After an item that ends at column 80, an entry starting at 30 on that line lies inside it and
  // one starting at 80 does not.
  auto nested = [&](const ix_map_s& m) {
    return inside_y >= 0 && ixbrl_detail::before(m.tag.start_x, m.tag.start_y, inside_x, inside_y);
  };
  auto enter = [&](const ix_map_s& m) { extent_end(m, &inside_x, &inside_y); };
  // Only entries that were not added have a place in the document, so only they can be nested or
  // copied.
  auto mapped = [](const ix_map_s& m) { return !(m.type & static_cast<int32_t>(IXM_ADDED)); };

  // 3: the hidden facts.
  bool hidden_open = false;
  for (int i = 0; i < map_get_count(); ++i) {
    const ix_map_s& m = map[static_cast<size_t>(i)];
    const int kind = m.type & 0xFF;
    if (!(m.type & static_cast<int32_t>(IXM_IN_HIDDEN)) || kind == IXM_KIND_RELATIONSHIP) continue;
    if (mapped(m) && nested(m)) continue;
    const bool fact = kind == IXM_KIND_FRACTION || kind == IXM_KIND_NON_FRACTION || kind == IXM_KIND_NON_NUMERIC;
    // Other mapped items of the hidden section are copied whole, such as a footnote. The header
    // and hidden containers are left out, since their tags are written here anew.
    const bool kept = mapped(m) && kind != IXM_KIND_NON_FRACTION && kind != IXM_KIND_NON_NUMERIC &&
                      (m.type & static_cast<int32_t>(IXM_IN_HEADER)) && kind != IXM_KIND_HIDDEN &&
                      kind != IXM_KIND_HEADER && !(m.type & static_cast<int32_t>(IXM_HEADER_ITEM));
    if (!fact && !kept) continue;
    // Opened at the first fact, so a filing without hidden facts gets no empty section.
    if (!hidden_open) {
      if ((rc = plain(IX_HIDDEN, 1)) < 0) return rc;
      hidden_open = true;
    }
    if (mapped(m)) enter(m);
    if (kept || (kind == IXM_KIND_FRACTION && mapped(m))) {
      std::string text;
      int end_x = 0, end_y = 0;
      extent_end(m, &end_x, &end_y);
      // Takes everything from the start tag to the end tag, nested markup included. commit_changes
      // works from the end of the document backwards, so positions in the header still hold at
      // this point.
      if ((rc = read_area({m.tag.start_x, m.tag.start_y, end_x, end_y}, &text)) < 0) return rc;
      if ((rc = append_line(text)) < 0) return rc;
      continue;
    }
    if (kind == IXM_KIND_FRACTION) continue;
    std::string content;
    uint32_t token = m.token;
    if (kind == IXM_KIND_NON_FRACTION) {
      ix_non_fraction_s record{};
      if ((rc = get_map_entry(i, &record)) < 0) return rc;
      // A mapped nil fact says so again, as a written one would.
      if (mapped(m) && record.nil == 1) record.nil = IX_TRUE;
      if ((rc = tag(IX_NON_FRACTION, 2, 0, [&] { return non_fraction_to_element(record); })) < 0) return rc;
      content = get_map_string_pointer(record.content_text);
      token = IX_NON_FRACTION;
    } else {
      ix_non_numeric_s record{};
      if ((rc = get_map_entry(i, &record)) < 0) return rc;
      if (mapped(m) && record.nil == 1) record.nil = IX_TRUE;
      if ((rc = tag(IX_NON_NUMERIC, 2, 0, [&] { return non_numeric_to_element(record); })) < 0) return rc;
      content = get_map_string_pointer(record.content_text);
      // Runs of white space are collapsed only in this mode. The copy is never longer than the
      // content, so its size plus the terminator is enough.
      if (record.space_mode == 1) {
        std::vector<char> collapsed(content.size() + 1);
        xString::copy_word_spaces(content.c_str(), collapsed.data(), static_cast<int>(collapsed.size()));
        content = collapsed.data();
      }
      token = IX_NON_NUMERIC;
    }
    if ((rc = append(content)) < 0) return rc;
    // Level 0, because an indent in front of the end tag would become part of the fact's content.
    if ((rc = plain(closing_token(token), 0)) < 0) return rc;
  }
  if (hidden_open && (rc = plain(closing_token(IX_HIDDEN), 1)) < 0) return rc;

  // 4: the references, with the mapped linkbase references as written.
  if (schema_reference[0]) {
    // With an empty schema_reference the whole section is left out.
    if ((rc = plain(IX_REFERENCES, 1)) < 0) return rc;
    // Written as text: the vocabulary need not know the linkbase elements.
    std::string reference;
    // Escapes what cannot stand in a double quoted attribute. schema_reference must hold the plain
    // name: an entity already in it would be escaped a second time.
    for (const char* c = schema_reference; *c; ++c) {
      if (*c == '&') reference += "&amp;";
      else if (*c == '<') reference += "&lt;";
      else if (*c == '"') reference += "&quot;";
      else reference += *c;
    }
    if ((rc = append_line("<link:schemaRef xlink:type=\"simple\" xlink:href=\"" + reference + "\"/>")) < 0) return rc;
    for (const edit_area_s& area : linkbase_areas) {
      std::string text;
      if ((rc = read_area(area, &text)) < 0) return rc;
      if ((rc = append_line(text)) < 0) return rc;
    }
    if ((rc = plain(closing_token(IX_REFERENCES), 1)) < 0) return rc;
  }

  // 5: the resources: mapped contexts, units and the rest as written, then
  // the added context and unit blocks, then the relationships.
  bool resources_open = false;
  // Can be called before each item; only the first call writes the start tag.
  auto open_resources = [&]() -> int {
    if (resources_open) return 0;
    resources_open = true;
    return plain(IX_RESOURCES, 1);
  };
  // The map is walked again from its start, so the end remembered from the hidden facts no longer
  // applies.
  inside_x = inside_y = -1;
  for (int i = 0; i < map_get_count(); ++i) {
    const ix_map_s& m = map[static_cast<size_t>(i)];
    const int kind = m.type & 0xFF;
    if (!mapped(m) || !(m.type & static_cast<int32_t>(IXM_IN_HEADER)) || (m.type & static_cast<int32_t>(IXM_IN_HIDDEN)))
      continue;
    if (kind == IXM_KIND_HEADER || kind == IXM_KIND_HIDDEN || kind == IXM_KIND_RELATIONSHIP) continue;
    // The section elements are passed over without entering them. If they were entered, everything
    // inside them would count as nested and be dropped.
    if (m.token == IX_RESOURCES || m.token == IX_REFERENCES || nested(m)) continue;
    enter(m);
    std::string text;
    int end_x = 0, end_y = 0;
    extent_end(m, &end_x, &end_y);
    if ((rc = read_area({m.tag.start_x, m.tag.start_y, end_x, end_y}, &text)) < 0) return rc;
    if ((rc = open_resources()) < 0) return rc;
    if ((rc = append_line(text)) < 0) return rc;
  }
  // Contexts come before units. The whole type is compared and not only the kind, so an entry with
  // any further flag is not taken here.
  for (const uint32_t wanted : {static_cast<uint32_t>(IXM_ADDED_BLOCK | IXM_ADDED) | IXM_KIND_CONTEXT,
                                static_cast<uint32_t>(IXM_ADDED_BLOCK | IXM_ADDED) | IXM_KIND_UNIT})
    for (const ix_map_s& m : map) {
      if (static_cast<uint32_t>(m.type) != wanted) continue;
      if ((rc = open_resources()) < 0) return rc;
      // The stored block is added without pad or line end and has to bring its own.
      if ((rc = append(get_map_string_pointer(m.data))) < 0) return rc;
    }
  // Mapped and added relationships alike are rebuilt from their records, which is why both walks
  // above skip them.
  for (int i = 0; i < map_get_count(); ++i) {
    const ix_map_s& m = map[static_cast<size_t>(i)];
    if ((m.type & 0xFF) != IXM_KIND_RELATIONSHIP) continue;
    ix_relationship_s record{};
    if ((rc = get_map_entry(i, &record)) < 0) return rc;
    if ((rc = open_resources()) < 0) return rc;
    if ((rc = tag(IX_RELATIONSHIP, 2, 0, [&] { return relationship_to_element(record); })) < 0) return rc;
    if ((rc = plain(closing_token(IX_RELATIONSHIP), 0)) < 0) return rc;
  }
  if (resources_open && (rc = plain(closing_token(IX_RESOURCES), 1)) < 0) return rc;

  // 6: the ends.
  if ((rc = plain(closing_token(IX_HEADER), 0)) < 0) return rc;
  if ((rc = tag(closing_token(div), 0, 0, [] { return 0; })) < 0) return rc;
  return 0;
}

// ---- Commit ----

namespace {

struct commit_edit {
  int kind;  // 0 start tag, 1 end tag, 2 header block
  // Index into the map, or -1 for the header block, which belongs to no single entry.
  int entry;
  edit_area_s area;
};

}  // namespace

// Collects one edit per tag, sorts them from the end of the document and hands them to a
// segment_writer. Returns the number of pending entries, plus one if a schema reference is set, or
// a negative error.
int ixbrl_support::commit_changes(edit_data_exchange* exchange, progress* window, class log* messages) {
  edit_data_exchange local;
  if (!access) return internal_error("ixbrl_support::commit_changes", 1, ERROR_CONDITION);
  mapped_data* target = access->parse.get_mapped_data();
  if (!exchange) {
    if (!target) return internal_error("ixbrl_support::commit_changes", 1, ERROR_CONDITION);
    // The local exchange lives as long as this call, so a caller without one still gets a single
    // transaction.
    if (const int rc = local.setup_from_mapped_data(target); rc < 0) return rc;
    exchange = &local;
  }
  if (!exchange->document) return internal_error("ixbrl_support::commit_changes", 1, ERROR_CONDITION);
  // A start column of -1 means that no place for the header block is known.
  if (header_area.start_x == -1) return internal_error("ixbrl_support::commit_changes", 1, ERROR_CONDITION);
  if (window) window->set_number_of_phases(2);

  // 3: the edits.
  std::vector<commit_edit> edits;
  int pending = 0;
  bool header_added = false;
  try {
    // At most two edits per entry and one header block.
    edits.reserve(map.size() * 2 + 1);
    // A schema reference has the header rebuilt even when no entry is pending; the return value
    // counts it in the same way.
    if (schema_reference[0]) {
      edits.push_back({2, -1, header_area});
      header_added = true;
    }
    for (int i = 0; i < map_get_count(); ++i) {
      const ix_map_s& m = map[static_cast<size_t>(i)];
      if (window && (i & 1023) == 0) window->update(i, map_get_count());
      if (!(m.type & static_cast<int32_t>(IXM_PENDING))) continue;
      ++pending;
      // Header entries get no edit of their own. However many are pending, they share one rebuild
      // of the block.
      if (m.type & static_cast<int32_t>(IXM_IN_HEADER)) {
        if (!header_added) edits.push_back({2, -1, header_area});
        header_added = true;
        continue;
      }
      edits.push_back({0, i, m.tag});
      // A mapped entry keeps the end tag it has; only an added one may need a new one. The root is
      // left out even when added.
      if ((m.type & 0x821000) == static_cast<int32_t>(IXM_ADDED) && (m.type & 0xFF) != IXM_KIND_ROOT)
        edits.push_back({1, i, m.end_tag});
    }
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  if (window) window->set_phase(1);

  // 4: from the end of the document backwards. At one place a replacement
  // goes before the insertions there, so that they stay in front of it;
  // nested tags inserted at one place come out outer first.
  auto end_of = [this](int entry, bool end_tag) {
    // Line before column, so that comparing two pairs compares document order.
    const ix_map_s* m = map_get_entry(entry);
    if (!m) return std::pair<int, int>{-1, -1};
    const edit_area_s& a = end_tag ? m->end_tag : m->tag;
    return std::pair<int, int>{a.end_y, a.end_x};
  };
  std::stable_sort(edits.begin(), edits.end(), [&](const commit_edit& a, const commit_edit& b) {
    // The first four tests put the later place first and, at one start, the longer area first.
    // Positions in front of an edit are not moved by it, which is what lets the collected areas
    // stay valid.
    if (a.area.start_y != b.area.start_y) return a.area.start_y > b.area.start_y;
    if (a.area.start_x != b.area.start_x) return a.area.start_x > b.area.start_x;
    if (a.area.end_y != b.area.end_y) return a.area.end_y > b.area.end_y;
    if (a.area.end_x != b.area.end_x) return a.area.end_x > b.area.end_x;
    if (a.kind == 0 && b.kind == 0) {
      // Of two start tags at column 10 whose elements end at 50 and 90, the inner one, ending at
      // 50, is handled first. The outer one is then put in front of it. For equal ends the lower
      // index becomes the outer element.
      const auto ea = end_of(a.entry, true), eb = end_of(b.entry, true);
      if (ea != eb) return ea < eb;
      return a.entry > b.entry;
    }
    if (a.kind == 1 && b.kind == 1) {
      // The mirror case: the element that starts first is the outer one, so its end tag is handled
      // first and ends up behind the inner one. The tie goes by index the same way round as for
      // start tags, which keeps the pairs nested.
      const auto ea = end_of(a.entry, false), eb = end_of(b.entry, false);
      if (ea != eb) return ea < eb;
      return a.entry < b.entry;
    }
    if (a.kind != 2 && b.kind != 2) {
      // An end tag meets a start tag. If A runs from 10 to 50 and B starts at 50, B's start tag is
      // handled first and A's end tag lands in front of it, so the elements do not cross.
      const auto ea = end_of(a.entry, false), eb = end_of(b.entry, false);
      if (ea != eb) return ea > eb;
    }
    if (a.entry != b.entry) return a.entry > b.entry;
    return a.kind < b.kind;
  });

  // 5: the texts, run by run.
  const bool opened_here = !exchange->is_transaction_open();
  segment_writer writer(exchange->document, exchange);
  int rc = 0;
  std::string text;
  for (const commit_edit& edit : edits) {
    if (edit.area.start_x == -1) continue;
    if (edit.kind == 2) {
      xStringPool pool;
      // An empty area means the block is inserted and not replaced, so it starts on a line of its
      // own.
      if (edit.area.start_x == edit.area.end_x && edit.area.start_y == edit.area.end_y)
        if ((rc = pool.append_string_line_ending()) < 0) break;
      if ((rc = commit_build_header(&pool)) < 0) break;
      text.assign(pool.get_pool_size() > 0 ? pool.get_string_pointer(0) : "",
                  static_cast<size_t>(std::max(pool.get_pool_size(), 0)));
    } else {
      ix_map_s& m = map[static_cast<size_t>(edit.entry)];
      if (m.token == 0) continue;
      if (edit.kind == 0) {
        if ((rc = map_to_tag(edit.entry, &text)) < 0) break;
      } else if ((rc = element_text(access, closing_token(m.token), [] { return 0; }, &text)) < 0) {
        break;
      }
    }
    // The log's positions are moved edit by edit, in the same backward order. Each call gets the
    // place, the line ends in the new text and the length behind the last one.
    if (messages) {
      int last = 0;
      const int lines = count_lines(text, &last);
      messages->adjust_positions(edit.area.start_x, edit.area.start_y, lines, last);
    }
    if ((rc = writer.replace(edit.area, text)) < 0) break;
    // Start and end tag of an entry clear the same bit, so doing it twice does no harm.
    if (edit.kind != 2) map[static_cast<size_t>(edit.entry)].type &= ~static_cast<int32_t>(IXM_PENDING);
  }
  // The last run is still in the writer at this point.
  if (rc >= 0) rc = writer.flush();
  if (opened_here && exchange->is_transaction_open()) exchange->transaction_close();
  if (window) window->set_phase(2);
  if (rc == ERROR_OVERFLOW || rc == ERROR_CONDITION)
    return internal_error("ixbrl_support::commit_changes", 1, ERROR_CONDITION);
  if (rc < 0) return rc;
  return pending + (schema_reference[0] ? 1 : 0);
}

// ---- Removal ----

int ixbrl_support::remove_ixbrl(edit_data_exchange* exchange, progress* window) {
  (void)window;
  if (const int rc = has_ixbrl(0, 0, 0); rc < 0) return rc;
  if (map_state == IXS_COMPLETED) return 0;
  edit_data_exchange local;
  if (!exchange) {
    mapped_data* own = access ? access->parse.get_mapped_data() : nullptr;
    if (!own) return internal_error("ixbrl_support::remove_ixbrl", 1, ERROR_CONDITION);
    if (const int rc = local.setup_from_mapped_data(own); rc < 0) return rc;
    exchange = &local;
  }
  if (!exchange->document) return ERROR_PARAMETER;
  mapped_data* target = exchange->document;
  // Progress is shown in the member window.
  ixbrl_progress* shown = progress_window;
  if (shown) shown->set_number_of_phases(2);

  // Phase one: the markup of every entry, as areas to delete.
  std::vector<edit_area_s> segments;
  try {
    segments.reserve(map.size() * 2);
    for (int i = 0; i < map_get_count(); ++i) {
      const ix_map_s& m = map[static_cast<size_t>(i)];
      const int kind = m.type & 0xFF;
      if (shown && (i & 1023) == 0) shown->update(i, map_get_count());
      // The root tag stays; the second phase strips its attributes.
      if (kind == IXM_KIND_ROOT) continue;
      if (kind == IXM_KIND_HEADER) {
        ix_header_s header{};
        if (const int rc = get_map_entry(i, &header); rc < 0) return rc;
        // The container is preferred because it takes the wrapper around the header along. If any
        // of its coordinates is negative, the span from start tag to end tag is used, or the start
        // tag alone.
        const edit_area_s& c = header.container;
        if (c.start_y >= 0 && c.end_y >= 0 && c.start_x >= 0 && c.end_x >= 0)
          segments.push_back(c);
        else if (!ixbrl_detail::is_zero_area(m.end_tag))
          segments.push_back({m.tag.start_x, m.tag.start_y, m.end_tag.end_x, m.end_tag.end_y});
        else
          segments.push_back(m.tag);
        continue;
      }
      if (m.type & 0xF000000) continue;
      segments.push_back(m.tag);
      // An end at 0, 0 stands for an entry without an end tag.
      if (m.end_tag.end_x != 0 || m.end_tag.end_y != 0) segments.push_back(m.end_tag);
    }
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  // Overlapping areas become one, then go from the end backwards.
  std::sort(segments.begin(), segments.end(), [](const edit_area_s& a, const edit_area_s& b) {
    return ixbrl_detail::before(a.start_x, a.start_y, b.start_x, b.start_y);
  });
  std::vector<edit_area_s> merged;
  for (const edit_area_s& s : segments) {
    if (ixbrl_detail::before(s.end_x, s.end_y, s.start_x, s.start_y)) continue;
    // Areas that only touch are joined too: 5 to 20 and 20 to 30 become 5 to 30, while 12 to 15
    // inside 5 to 20 changes nothing. This also absorbs entries that lie inside the header area.
    if (!merged.empty() && !ixbrl_detail::before(merged.back().end_x, merged.back().end_y, s.start_x, s.start_y)) {
      if (ixbrl_detail::before(merged.back().end_x, merged.back().end_y, s.end_x, s.end_y))
        merged.back().end_x = s.end_x, merged.back().end_y = s.end_y;
      continue;
    }
    merged.push_back(s);
  }
  const bool opened_here = !exchange->is_transaction_open();
  // Every exit from here on goes through this, so the transaction opened here is closed on errors
  // too and the parser is given its document again after the text has changed.
  auto finish = [&](int rc) {
    if (opened_here && exchange->is_transaction_open()) exchange->transaction_close();
    if (access) access->parse.set_mapped_data(access->parse.get_mapped_data());
    return rc;
  };
  {
    segment_writer writer(target, exchange);
    for (auto it = merged.rbegin(); it != merged.rend(); ++it)
      if (const int rc = writer.replace(*it, ""); rc < 0) return finish(rc);
    // Has to be done before the second phase, which parses the document as it stands after the
    // deletions.
    if (const int rc = writer.flush(); rc < 0) return finish(rc);
  }
  if (shown) shown->set_phase(1);

  // Phase two: plain HTML, read with the EDGAR HTML vocabulary.
  sgml_access plain;
  if (const int rc = plain.set_dtd(1); rc < 0) return finish(rc);
  if (const int rc = plain.setup(target, -1, -1, -1, -1); rc < 0) return finish(rc);
  // Each tag is written again from its element record; the values keep
  // the text they were written with.
  plain.parse.set_plain_values_as_text(1);
  dtd* vocabulary = plain.get_dtd();
  // A name the vocabulary does not know leaves 0 here, so the tests below also check that the
  // token is set.
  uint32_t html = 0, meta = 0, span = 0, font = 0;
  if (vocabulary) {
    vocabulary->element_to_token("html", &html);
    vocabulary->element_to_token("meta", &meta);
    vocabulary->element_to_token("span", &span);
    vocabulary->element_to_token("font", &font);
  }
  struct rewrite {
    edit_area_s area;
    std::string text;
  };
  // The changes are gathered and not written at once, so the positions the parser reports stay
  // true until it is done.
  std::vector<rewrite> rewrites;
  std::vector<bool> spans;  // open spans: true for a hidden one
  sgml_parse& p = plain.parse;
  sgml_element& e = plain.element;
  p.set_parse_position(0, 0);
  bool first = true;
  std::vector<char> buffer(65536);
  int rc = 0;
  try {
    while ((rc = p.next_item()) >= 0) {
      const edit_area_s area{p.item_start_x, p.item_start_y, p.item_end_x, p.item_end_y};
      if (p.item_type != SPI_TYPE_TAG) {
        // Anything that is not a tag ahead of the first tag is deleted; later text is left alone.
        if (first) rewrites.push_back({area, ""});
        continue;
      }
      first = false;
      const uint32_t token = e.data.element;
      // Comments, declarations and other markup stay as they are.
      if ((token & 0xF0000000u) == 0x40000000u) continue;
      const bool closing = sgml_element::is_close_tag(token) != 0;
      // Start and end tags are brought to the same form, 0x20000005 to 0x10000005, so one
      // comparison covers both.
      const uint32_t opening = closing ? ((token & 0x0FFFFFFFu) | 0x10000000u) : token;
      // Clearing the record drops the attributes, and with them the namespace declarations, before
      // the tag is written again.
      if (opening == html && html && !closing) e.clear_element(html);
      if (opening == meta && meta) {
        rewrites.push_back({area, ""});
        continue;
      }
      if (opening == span && span) {
        if (!closing) {
          // Searched in the tag's text as it stands in the document, not in the parsed attributes.
          const bool hidden = std::strstr(plain.get_item_buffer(), "-sec-ix-hidden:") != nullptr;
          // An empty span has no end tag to come, so pushing it would pair later end tags with the
          // wrong start.
          if (!(e.data.flags & SGML_DATA_EMPTY_TAG)) spans.push_back(hidden);
          if (hidden) {
            rewrites.push_back({area, ""});
            continue;
          }
          e.data.element = font;
        } else {
          // The end tag follows its start tag. With a hidden span around a plain one, the first
          // end tag becomes that of a font and the second is deleted. An end tag without an open
          // span counts as plain.
          const bool hidden = !spans.empty() && spans.back();
          if (!spans.empty()) spans.pop_back();
          if (hidden) {
            rewrites.push_back({area, ""});
            continue;
          }
          e.data.element = closing_token(font);
        }
      }
      // Comes after the span handling, which still needs the flag.
      e.data.flags &= ~SGML_DATA_EMPTY_TAG;
      while ((rc = e.element_to_string(buffer.data(), static_cast<int>(buffer.size()))) == ERROR_OVERFLOW &&
             buffer.size() < (1u << 24))
        buffer.resize(buffer.size() * 4);
      if (rc < 0) return finish(rc);
      // Only tags whose text really changes are written.
      if (std::strcmp(buffer.data(), plain.get_item_buffer()) != 0) rewrites.push_back({area, buffer.data()});
    }
  } catch (const std::bad_alloc&) {
    return finish(ERROR_MEMORY);
  }
  // Running out of data is the normal end. Any other negative code stops the work only if both of
  // its top bits are set.
  if (rc != ERROR_EOD && rc < 0 && (static_cast<uint32_t>(rc) & 0xC0000000u) == 0xC0000000u) return finish(rc);
  segment_writer writer(target, exchange);
  // They were gathered in document order, and the writer needs them from the end.
  for (auto it = rewrites.rbegin(); it != rewrites.rend(); ++it)
    if ((rc = writer.replace(it->area, it->text)) < 0) return finish(rc);
  if ((rc = writer.flush()) < 0) return finish(rc);
  if (shown) shown->set_phase(2);
  return finish(0);
}

// ---- Preparing documents ----

int ixbrl_support::has_xhtml(mapped_data* target) {
  if (!target) return ERROR_PARAMETER;
  // Made only for this question and released below whether or not the type could be read. The
  // answer is 1 for XHTML, 0 for anything else, or a negative error.
  dtd* vocabulary = dtd::create_dtd();
  if (!vocabulary) return ERROR_MEMORY;
  vocabulary->class_init();
  int rc = vocabulary->set_dtd_from_file(target, 0);
  if (rc >= 0) rc = html_dtd::is_dtd_type_xhtml(vocabulary->dtd_type) ? 1 : 0;
  dtd::release_dtd(vocabulary);
  return rc;
}

// The document converted to XHTML by the HTML structure tools under the
// default namespace list: 0 when the log holds no messages (or there is
// none), else its answer; or the conversion's error.
int ixbrl_support::make_xhtml(mapped_data* target, xStringPool* pool, class log* messages, uint32_t options) {
  if (!target || !pool) return ERROR_PARAMETER;
  std::vector<nsd_entry_s> table;
  for (const nsd_entry_s* row = default_namespaces(); row->uri[0]; ++row) table.push_back(*row);
  // The empty row ends the list, as in the table it was copied from.
  table.push_back(nsd_entry_s{});
  sgml_tools tools;
  tools.set_log(messages);
  const int rc = tools.make_xhtml(target, pool, table.data(), options);
  if (rc < 0) return rc;
  return messages ? messages->has_messages(0) : 0;
}
