// What a document's first tags say about its DTD: the DOCTYPE, the XML
// declaration, the root element, the letter case of tags and the namespace
// declarations, read without loading anything (`parse_dtd_info`); and the
// XML Schema vocabulary (`default_xsd`).
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/ixbrl_dtd.h"
#include "FrameWork/SGML/core/published_uris.h"
#include "FrameWork/SGML/core/vocabularies.h"
#include "FrameWork/SGML/core/vocabulary_tables.h"
#include "FrameWork/SGML/core/xbrl_dtd.h"
#include "FrameWork/Support/documents/data_sheet_exchange.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/strings/xstring_html.h"
#include "FrameWork/Support/strings/xstring_next_item.h"

namespace {

// At most this many words of a document's head are looked at.
constexpr int head_words = 40;
// The document form reads at most this much of the head.
constexpr size_t head_bytes = 65536;

constexpr uint32_t head_xml_declaration = 0x00100000u;
constexpr uint32_t head_html = 0x00200000u;
constexpr uint32_t head_doctype = 0x01000000u;

constexpr const char* xhtml_namespace = published_uri::xhtml;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool equal_no_case(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    char x = *a, y = *b;
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return *a == *b;
}

// The letter case of an element name: 0 no letters (or a name that holds
// anything but letters, such as H1, which tells no case), 1 mixed, 2 upper,
// 3 lower. A closing tag's "/" is not part of the name.
int name_case(const char* name) {
  bool upper = false, lower = false;
  if (*name == '/') ++name;
  for (; *name; ++name) {
    const bool is_upper = *name >= 'A' && *name <= 'Z', is_lower = *name >= 'a' && *name <= 'z';
    if (!is_upper && !is_lower) return 0;
    upper |= is_upper;
    lower |= is_lower;
  }
  return upper && lower ? 1 : upper ? 2 : lower ? 3 : 0;
}

// The first non-zero code is kept; a different later one makes it mixed.
void combine_case(int& combined, int code) {
  if (!code) return;
  if (!combined) combined = code;
  else if (combined != code) combined = 1;
}

// The next word of the head from p: a whole tag (a comment up to "-->",
// quotes honoured) or a run of text. False at the end.
bool next_head_word(const char*& p, std::string& word, bool& tag) {
  while (is_space(*p)) ++p;
  if (!*p) return false;
  const char* start = p;
  tag = *p == '<';
  if (!tag) {
    while (*p && *p != '<' && !is_space(*p)) ++p;
  } else if (std::strncmp(p, "<!--", 4) == 0) {
    const char* end = std::strstr(p + 4, "-->");
    p = end ? end + 3 : p + std::strlen(p);
  } else {
    char quote = 0;
    for (++p; *p; ++p) {
      if (quote) {
        if (*p == quote) quote = 0;
      } else if (*p == '"' || *p == '\'') {
        quote = *p;
      } else if (*p == '>') {
        ++p;
        break;
      }
    }
  }
  word.assign(start, p);
  return true;
}

// The next word of a head (its text, and whether it is a tag): 1, 0 at the
// end, or a reader's error.
using head_word_source = std::function<int(std::string& word, bool& tag)>;

// The loop over the head shared by the readers: fills the record and the
// declarations and gives the flags met; a failed declaration or read is
// returned.
int read_head_words(const head_word_source& next, doc_type_s* record, int* letter_case,
                    std::vector<nsd_entry_s>& xmlns, bool skip_doctype_after_xml, uint32_t* flags) {
  *flags = 0;
  int combined = 0;
  bool doctype_met = false, root_named = false;
  std::string word;
  bool tag = false;
  for (int count = 0; count < head_words; ++count) {
    const int got = next(word, tag);
    if (got < 0) return got;
    if (got == 0) break;
    if (!tag) continue;
    char name[256] = "";
    int position = 0;
    xString::sgml_get_element(word.c_str(), &position, name, sizeof name);
    if (is_letter(name[0]) || (name[0] == '/' && is_letter(name[1]))) combine_case(combined, name_case(name));
    if (equal_no_case(name, "!doctype")) {
      if (!(skip_doctype_after_xml && (*flags & head_xml_declaration))) {
        if (dtd::doctype_parse(word.c_str(), record) < 0) record->detected_kind = 0;
        if (equal_no_case(record->root_name, "html")) *flags |= head_html;
      }
      *flags |= head_doctype;
      doctype_met = true;
    } else if (equal_no_case(name, "?xml")) {
      *flags |= head_xml_declaration;
    } else if (equal_no_case(name, "html")) {
      *flags |= head_html;
    }
    if (!doctype_met && !root_named && is_letter(name[0])) {
      std::strncpy(record->root_name, name, sizeof record->root_name - 1);
      record->root_name[sizeof record->root_name - 1] = 0;
      root_named = true;
    }
    if (word.find("xmlns") != std::string::npos) {
      int rc = dtd::xmlns_add_tag(xmlns, word.c_str());
      if (rc < 0) return rc;
    }
  }
  if (letter_case) *letter_case = combined;
  return 0;
}

void set_xml_conventions(doc_type_s* record) {
  record->syntax = 2;
  record->version = 100;
  record->convention = 2;
}

}  // namespace

namespace {

// What parse_dtd_info gives after the loop: the detected kind with its
// syntax and conventions, else one the namespaces indicate, ORed with the
// loop's flags.
int head_result(doc_type_s* record, const std::vector<nsd_entry_s>& xmlns, uint32_t flags, uint32_t* word) {
  if (record->detected_kind) {
    if (record->convention == 0) {
      const uint32_t kind = record->detected_kind & 0xFF;
      if (dtd::is_dtd_xml(record->detected_kind)) {
        record->syntax = 2;
        record->convention = 2;
      } else if (dtd::is_dtd_basic_html(kind)) {
        record->syntax = 1;
        record->convention = kind == 48 ? 2 : 1;
      }
    }
  } else if (dtd::xmlns_find_url(xmlns, 0x600000A3u) >= 0 || dtd::xmlns_find_url(xmlns, 0x600000A2u) >= 0) {
    record->detected_kind = 7;
    set_xml_conventions(record);
  } else if (dtd::xmlns_find_url(xmlns, xhtml_namespace) >= 0) {
    record->detected_kind = 128;
    if (!record->system_id[0]) std::strcpy(record->system_id, xhtml_namespace);
    set_xml_conventions(record);
  }
  const uint32_t result = record->detected_kind | flags;
  if (word) *word = result;
  return static_cast<int>(result);
}

// The head read through a word source into a given or private record and
// collection.
int parse_head(const head_word_source& next, doc_type_s* record, uint32_t* word, int* letter_case,
               std::vector<nsd_entry_s>* xmlns) {
  doc_type_s own_record{};
  std::vector<nsd_entry_s> own_xmlns;
  if (!record) record = &own_record;
  if (!xmlns) xmlns = &own_xmlns;
  *record = doc_type_s{};
  uint32_t flags = 0;
  if (const int rc = read_head_words(next, record, letter_case, *xmlns, true, &flags); rc < 0) return rc;
  return head_result(record, *xmlns, flags, word);
}

}  // namespace

int dtd::parse_dtd_info(const char* text, doc_type_s* record, uint32_t* word, int* letter_case,
                        std::vector<nsd_entry_s>* xmlns) {
  if (!text) return ERROR_PARAMETER;
  const char* p = text;
  const head_word_source next = [&p](std::string& w, bool& tag) { return next_head_word(p, w, tag) ? 1 : 0; };
  return parse_head(next, record, word, letter_case, xmlns);
}

// The caller's cursor reads in markup mode, so that a tag, however many
// lines it spans, is one word; its own options come back afterwards.
int dtd::parse_dtd_info(next_item_s* cursor, doc_type_s* record, uint32_t* word, int* letter_case,
                        std::vector<nsd_entry_s>* xmlns) {
  if (!cursor || !cursor->data || !cursor->word || cursor->word_size <= 0) return ERROR_PARAMETER;
  const uint32_t options = cursor->flags & NW_OPTION_MASK;
  cursor->flags = (cursor->flags & ~NW_OPTION_MASK) | NW_OPTION_SGML;
  const head_word_source next = [cursor](std::string& w, bool& tag) {
    const int rc = xString::next_word(cursor);
    if (rc == ERROR_EOD) return 0;
    if (rc < 0) return rc;
    w = cursor->word;
    tag = w[0] == '<';
    return 1;
  };
  const int rc = parse_head(next, record, word, letter_case, xmlns);
  cursor->flags = (cursor->flags & ~NW_OPTION_MASK) | options;
  return rc;
}

// ---- A document's own DTD ----

namespace {

constexpr const char* schema_namespace = published_uri::xml_schema;

// The head of a document as one text: its first lines, each ended by a CR,
// up to head_bytes, or to `wanted` bytes (*whole then tells whether every
// line of the head was read). A part shorter than the head ends at
// `wanted` bytes even inside a line (a page on one line of megabytes is not
// copied whole to read its first words); the head itself ends after the
// line that reaches head_bytes.
int read_document_head(mapped_data* document, std::string& head, size_t wanted = head_bytes,
                       bool* whole = nullptr, bool* cut_in_line = nullptr) {
  // Every document opened for editing has its head read: lines held in
  // the document's memory are taken where they lie, a run at a time; only a
  // line that is not (a wide one, one in a file) is read into a buffer,
  // taken at the first such line with room for the longest one and not
  // cleared first, as read_line writes each line with its terminator.
  constexpr int run_size = 256;
  const char* texts[run_size];
  int lengths[run_size];
  std::unique_ptr<char[]> line;
  const size_t limit = std::min(wanted, head_bytes);
  const bool cut_lines = wanted < head_bytes;
  bool cut = false;
  // A line's text, cut at the part's end when the part is cut there.
  const auto append_line = [&](const char* text, int length) {
    size_t n = static_cast<size_t>(length < 0 ? 0 : length);
    if (cut_lines && head.size() + n > limit) {
      n = limit - head.size();
      cut = true;
      head.append(text, n);
      return;
    }
    head.append(text, n);
    head += '\r';
  };
  int i = 0;
  for (; i < document->line_count && head.size() < limit;) {
    const int got = document->read_lines_in_place(i, std::min(run_size, document->line_count - i), texts, lengths);
    if (got < 0) return got;
    if (got == 0) {
      if (!line) {
        try {
          line.reset(new char[MD_MAX_LINE_LENGTH + 1]);
        } catch (const std::bad_alloc&) {
          return ERROR_MEMORY;
        }
      }
      int length = 0;
      if (const int rc = document->read_line(i, line.get(), &length); rc < 0) return rc;
      append_line(line.get(), length);
      ++i;
      continue;
    }
    for (int k = 0; k < got && i < document->line_count && head.size() < limit; ++k, ++i)
      append_line(texts[k], lengths[k]);
  }
  if (whole) *whole = !cut && (i >= document->line_count || head.size() >= head_bytes);
  if (cut_in_line) *cut_in_line = cut;
  return 0;
}

// read_head over a document: its words are those of a first part of the
// head, read again from a longer part (up to the whole head) whenever a word
// met the part's end, so they are the whole head's words. A page's head is
// read in a few kilobytes, not the 64 KB the head may hold.
int read_head_of_document(mapped_data* document, doc_type_s* record, int* letter_case,
                          std::vector<nsd_entry_s>& xmlns, uint32_t* flags) {
  const doc_type_s record_before = *record;
  const std::vector<nsd_entry_s> xmlns_before = xmlns;
  for (size_t wanted = 4096;; wanted *= 4) {
    std::string head;
    bool whole = false, cut = false;
    if (const int rc = read_document_head(document, head, wanted, &whole, &cut); rc < 0) return rc;
    const char* p = head.c_str();
    const char* end = p + head.size();
    bool met_end = false;
    const head_word_source next = [&p, end, &met_end](std::string& word, bool& tag) {
      const bool got = next_head_word(p, word, tag);
      if (p == end) met_end = true;
      return got ? 1 : 0;
    };
    const int rc = read_head_words(next, record, letter_case, xmlns, false, flags);
    // (a word cut with the line at the part's end may read as a fault)
    if ((rc < 0 && !(cut && met_end)) || !met_end || whole) return rc;
    *record = record_before;
    xmlns = xmlns_before;
  }
}

bool is_xhtml_kind(uint32_t kind) {
  switch (kind & 0xFF) {
    case 2: case 6: case 7: case 80: case 96: case 128: case 144: return true;
    default: return false;
  }
}

}  // namespace

int dtd::set_edit_file_dtd(mapped_data* document, int skip_reading, uint32_t kind) {
  if (!document) return ERROR_PARAMETER;
  if (document->document_dtd) return 0;
  dtd* created = create_dtd();
  created->class_init();
  document->document_dtd = created;
  document->dtd_release = &release_edit_file_dtd_callback;
  return skip_reading ? 0 : created->set_dtd_from_file(document, kind);
}

int dtd::release_edit_file_dtd(mapped_data* document) {
  if (!document) return ERROR_PARAMETER;
  release_dtd(static_cast<dtd*>(document->document_dtd));
  document->document_dtd = nullptr;
  document->dtd_release = nullptr;
  return 0;
}

int dtd::release_edit_file_dtd_callback(mapped_data* document) { return release_edit_file_dtd(document); }

// Chooses this DTD's kind from the document's head, namespaces and file
// type and the caller's wish, and loads it.
int dtd::set_dtd_from_file(mapped_data* document, uint32_t kind) {
  note_change();
  if (!document) return ERROR_PARAMETER;
  // 1-2: a fresh start, then the head.
  if (eam.loaded) release_tables();
  dtd_type = 0;
  doc_type = doc_type_s{};
  int letter_case = 0;
  uint32_t flags = 0;
  int rc = read_head_of_document(document, &doc_type, &letter_case, xmlns, &flags);
  if (rc < 0) return rc;
  dtd_type |= flags;
  const uint32_t file_type = document->file_type;

  // 3-5: the working kind, letter case and conventions.
  uint32_t working = doc_type.detected_kind ? doc_type.detected_kind : kind ? kind : static_cast<uint32_t>(get_default_html());
  if (doc_type.convention == 0 && is_dtd_tag_case_loose(working) &&
      (letter_case == 3 || (file_type == FT_PHP && letter_case == 0))) {
    dtd_flags = (dtd_flags & ~DTD_FLAG_TAG_CASE_MASK) | 1;
    doc_type.convention = 2;
  }
  if (doc_type.detected_kind && doc_type.convention == 0) {
    if (is_dtd_xml(doc_type.detected_kind)) {
      doc_type.syntax = 2;
      doc_type.convention = 2;
    } else if (is_dtd_basic_html(doc_type.detected_kind)) {
      doc_type.syntax = 1;
      doc_type.convention = (doc_type.detected_kind & 0xFF) == 48 ? 2 : 1;
    }
  }

  // 6: style sheets take the default tables and their family code.
  const uint32_t family = file_type == FT_CSS ? 0xA : file_type == 6407 ? 0xB : file_type == 6408 ? 0xC : 0;
  if (family) {
    rc = default_html(working, nullptr);
    if (rc < 0) return rc;
    dtd_type = (dtd_type & ~0xF0000u) | (family << 16);
    return 0;
  }

  // 7: what the namespace declarations say.
  int inline_xbrl = xmlns_find_url(xmlns, 0x600000A3u);
  if (inline_xbrl < 0) inline_xbrl = xmlns_find_url(xmlns, 0x600000A2u);
  if (inline_xbrl >= 0) working = 7;
  if (working == 7) set_xml_conventions(&doc_type);
  if (xmlns_find_url(xmlns, xhtml_namespace) >= 0) {
    if (!doc_type.system_id[0]) {
      std::strcpy(doc_type.system_id, xhtml_namespace);
      set_xml_conventions(&doc_type);
    }
    dtd_type |= head_xml_declaration;
    if (working == 0) working = 128;
  }
  if (equal_no_case(doc_type.root_name, "schema") && !xmlns.empty() &&
      file::compare_http_urls(xmlns[0].uri, schema_namespace) == 0) {
    dtd_type |= head_xml_declaration;
    if (std::strcmp(xmlns[0].prefix, "(default)") == 0) {
      std::strcpy(doc_type.system_id, schema_namespace);
      working = 160;
    }
  }

  // 8-10: the system's own XML vocabularies and EDGAR filing XML.
  if (!doc_type.detected_kind) {
    const bool xml_head = (dtd_type & head_xml_declaration) != 0;
    if (xml_head && std::strcmp(doc_type.root_name, "pqp") == 0 &&
        std::strncmp(doc_type.public_id, "~//QVX//DTD PROJECT 3X", 22) == 0) {
      rc = project_dtd::append_known_schema(this);
      if (rc < 0) return rc;
      doc_type.detected_kind += 0x30000;
    } else if (dtd_type == head_xml_declaration && std::strcmp(doc_type.root_name, "project") == 0) {
      rc = project_dtd::append_known_schema(this);
      if (rc < 0) return rc;
    } else if (xml_head && std::strcmp(doc_type.root_name, "DATABASE") == 0 && file_types::is_type_xds(file_type)) {
      rc = xds_dtd::load_dtd_v1(this);
      if (rc < 0) return rc;
      doc_type.detected_kind += 0x30000;
    }
  }
  if (!xmlns.empty() && std::strcmp(xmlns[0].uri, DS_XDS_NAMESPACE) == 0 &&
      std::strcmp(doc_type.root_name, "xds") == 0) {
    rc = xds_dtd::load_dtd_v2(this);
    if (rc < 0) return rc;
    doc_type.detected_kind += 0x30000;
  }
  for (const nsd_entry_s& declaration : xmlns) {
    if (std::strcmp(declaration.uri, published_uri::edgar_coregistrant) != 0) continue;
    rc = elo_dtd::append_known_schema(this);
    if (rc < 0) return rc;
    doc_type.detected_kind += 0x30000;
    break;
  }

  // 11-12: evidence of HTML, and the kind byte.
  if (!(dtd_type & 0xFF00000u)) {
    if (file_type == 0 || file_types::is_type_html(file_type)) dtd_type |= 0x800000u;
    else if (xString::is_html_block_element(doc_type.root_name)) dtd_type |= 0x400000u;
  }
  if (!(dtd_type & 0xFF)) dtd_type |= doc_type.detected_kind & 0xFF;

  // 13: load.
  auto load = [&](uint32_t which, doc_type_s* record) { return which == 160 ? default_xsd() : default_html(which, record); };
  if (dtd_type & 0xE00000u) {
    if (!is_xhtml_kind(working) || (dtd_type & head_xml_declaration) || (dtd_type & 0xFF)) {
      rc = load(working, &doc_type);
    } else if (letter_case == 3) {
      rc = default_html(48, &doc_type);
      doc_type.convention = 2;
    } else {
      rc = default_html(4, &doc_type);
    }
    if (rc < 0) return rc;
  } else if (!(dtd_type & 0xFF) && !file_types::is_type_xml(file_type)) {
    rc = load(working, &doc_type);
    if (rc < 0) return rc;
  }

  // 15: an Inline XBRL document gets the vocabularies of its declarations,
  // under the prefixes it declares, and marks those declarations.
  if (working == 7) {
    dtd_type = (dtd_type & ~0xFFu) | 7;
    for (nsd_entry_s& declaration : xmlns) {
      if (file::compare_http_urls(declaration.uri, xhtml_namespace) == 0) declaration.flags |= 0x3000;
    }
    rc = xml_dtd::append_known_schema(this);
    if (rc < 0) return rc;
    const int xlink = xmlns_find_url(xmlns, NS_XLINK);
    if (xlink >= 0) {
      rc = xlink_dtd::append_known_schema(this, xmlns[static_cast<size_t>(xlink)].prefix);
      if (rc < 0) return rc;
      xmlns[static_cast<size_t>(xlink)].flags |= 0x3000;
    }
    rc = ixbrl_dtd::append_known_schema(this, inline_xbrl >= 0 ? xmlns[static_cast<size_t>(inline_xbrl)].prefix : "ix");
    if (rc < 0) return rc;
    if (inline_xbrl >= 0) xmlns[static_cast<size_t>(inline_xbrl)].flags |= 0x3000;
    const int xs = xmlns_find_url(xmlns, NS_XML_SCHEMA_INSTANCE);
    if (xs >= 0) {
      rc = ixbrl_dtd::append_known_schema_xs(this, xmlns[static_cast<size_t>(xs)].prefix);
      if (rc < 0) return rc;
      xmlns[static_cast<size_t>(xs)].flags |= 0x3000;
    }
    rc = xbrl_dtd::append_known_schemas(this);
    if (rc < 0) return rc;
  } else if (working == static_cast<uint32_t>(get_default_html()) && file_type == FT_IXBRL) {
    // 16: a new Inline XBRL file of the default kind gets the standard DTD.
    rc = ixbrl_dtd::create_standard_dtd(this, nullptr);
    if (rc < 0) return rc;
  }

  // 17: one URI under several prefixes.
  if (dtd_type & head_xml_declaration) {
    rc = xmlns_add_duplicate_url_prefix_tokens();
    if (rc < 0) return rc;
  }
  return 0;
}

int dtd::parse_dtd_info(mapped_data* document, doc_type_s* record, uint32_t* word, int* letter_case,
                        std::vector<nsd_entry_s>* xmlns) {
  if (!document) return ERROR_PARAMETER;
  std::string head;
  int rc = read_document_head(document, head);
  if (rc < 0) return rc;
  return parse_dtd_info(head.c_str(), record, word, letter_case, xmlns);
}

int dtd::change_html_dtd(mapped_data* document, uint32_t kind) {
  note_change();
  switch (kind & 0xFF) {
    case 7: {
      release_tables();
      int rc = ixbrl_dtd::create_standard_dtd(this, nullptr);
      if (rc < 0) return rc;
      if (document) document->file_type = FT_IXBRL;
      return 0;
    }
    case 0: case 1: case 2: case 3: case 4: case 5: case 6: case 16: case 32: case 48: case 80: case 96:
    case 128: case 144:
      return 0;
    default:
      return ERROR_RANGE;
  }
}

int dtd::doctype_get_tag_case(const char* text) {
  if (!text) return 0;
  int combined = 0;
  const char* p = text;
  std::string word;
  bool tag = false;
  for (int tags = 0; tags < head_words && next_head_word(p, word, tag);) {
    if (!tag) continue;
    ++tags;
    char name[256] = "";
    int position = 0;
    xString::sgml_get_element(word.c_str(), &position, name, sizeof name);
    if (is_letter(name[0]) || (name[0] == '/' && is_letter(name[1]))) combine_case(combined, name_case(name));
  }
  return combined;
}

// ---- The XML Schema vocabulary ----

namespace {

// The XLink attributes of a schema, appended under the XLink namespace with
// tokens of the schema's own range.
const predef_token_list_s schema_xlink_attributes[] = {
    {"actuate", 0x300007F6u, 0x50000000u}, {"arcrole", 0x300007F7u, 0x50000000u},
    {"from", 0x300007F8u, 0x50000000u},    {"href", 0x300007F9u, 0x50000000u},
    {"label", 0x300007FAu, 0x50000000u},   {"role", 0x300007FBu, 0x50000000u},
    {"show", 0x300007FCu, 0x50000000u},    {"title", 0x300007FDu, 0x50000000u},
    {"to", 0x300007FEu, 0x50000000u},      {"type", 0x300007FFu, 0x50000000u},
    {"", 0, 0},
};

}  // namespace

// The schema's elements and attributes are the generated vocabulary tables
// (the same rows the XML Schema appender uses).
int dtd::default_xsd() {
  note_change();
  const vocabulary_table_s* schema = find_vocabulary_table("xsd_dtd");
  if (!schema) return ERROR_CONDITION;
  const predef_token_list_s entity_rows[] = {{"&amp;", 0x26, 0}, {"&lt;", 0x3C, 0}, {"&gt;", 0x3E, 0},
                                             {"&quot;", 0x22, 0}, {"&apos;", 0x27, 0}, {"", 0, 0}};
  const predef_token_list_s namespace_rows[] = {
      {"xml", 0x60000001u, 0}, {"xmlns", 0x60000002u, 0}, {"xlink", 0x60000005u, 0}, {"", 0, 0}};

  release_tables();
  attributes.list_flags |= TOKEN_LIST_CASE_SENSITIVE;
  entities.list_flags |= TOKEN_LIST_CASE_SENSITIVE;
  int rc = load_fixed_token_list(&elements, schema->elements);
  if (rc >= 0) rc = load_fixed_token_list(&attributes, schema->attributes);
  if (rc >= 0) rc = append_fixed_token_list(&attributes, schema_xlink_attributes, 0x60000005u);
  if (rc >= 0) rc = load_fixed_token_list(&entities, entity_rows);
  if (rc >= 0) rc = load_fixed_token_list(&namespaces, namespace_rows);
  if (rc < 0) return rc;
  dtd_flags |= 0x1003;
  dtd_type = 160;
  return 0;
}
