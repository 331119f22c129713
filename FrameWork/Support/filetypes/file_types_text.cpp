// Content tests that judge text: plain text and its 8-bit character set,
// XML (project files, Inline XBRL, XBRL, XHTML), MIME mail, bookmark files,
// HTML, CSV, JSON, script sources and resource scripts; and the producer
// sub-type of an HTML document.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mapped_data_seam.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/filetypes/file_types_detect_detail.h"
#include "FrameWork/Support/filetypes/file_types_namespaces.h"
#include "FrameWork/Support/strings/csv_string.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "FrameWork/Support/strings/xstring_html.h"
#include "FrameWork/Support/strings/xstring_sgml_tag.h"

using namespace file_types_detect;

namespace {

using xString::detail::equal_no_case;
using xString::detail::is_white;

// The alias markers of a comment: each appends the comment from the marker
// up to " -->" to the alias text, lines separated by CR, below 1,024 bytes.
void collect_alias(const char* comment, std::string& alias) {
  for (const char* marker : {"Field: Set; Name: AliasFileType;", "Field: Set; Name: Platform;"}) {
    const char* at = std::strstr(comment, marker);
    if (!at || at == comment) continue;
    const char* end = std::strstr(at, " -->");
    std::string piece(at, end ? size_t(end - at) : std::strlen(at));
    size_t needed = piece.size() + (alias.empty() ? 0 : 1);
    if (alias.size() + needed >= 1024) continue;
    if (!alias.empty()) alias += '\r';
    alias += piece;
  }
}

}  // namespace

// ---- Plain text ----

int file_types::is_text(signature_control_s* control) {
  const uint8_t* text = reinterpret_cast<const uint8_t*>(control->text);
  int limit = control->text_length;
  if (!text) return 0;
  control->control_count = control->high_count = control->high_inner_count = control->tab_count = 0;
  control->line_end_count = control->ansi_quote_count = control->mac_quote_count = control->ansi_mark_count = 0;
  int walked = 0;
  for (; walked < limit && text[walked]; walked++) {
    uint8_t c = text[walked];
    uint8_t next = text[walked + 1];  // the text view ends with a NUL
    if (c < 0x20) {
      if (c == 9) control->tab_count++;
      else if (c != 10 && c != 12 && c != 13) control->control_count++;
      if (c == 13 || next == 10) control->line_end_count++;
    } else if (c >= 0x80) {
      control->high_count++;
      if (walked == 0) continue;
      control->high_inner_count++;
      uint8_t before = text[walked - 1];
      bool opens = before == ' ' || before == '(';
      bool closes = next == ' ' || next == ')';
      if ((opens && c == 0x93) || (c == 0x94 && closes) || (c == 0x92 && next == 's')) control->ansi_quote_count++;
      if ((opens && c == 0xD2) || (c == 0xD3 && closes) || (c == 0xD5 && next == 's')) control->mac_quote_count++;
      if (c == 0x86 || c == 0x87 || c == 0x96 || c == 0x97 || c == 0x99 || c == 0xA9 || c == 0xAE)
        control->ansi_mark_count++;
    }
  }
  if (control->control_count || walked == 0 || walked + 10 < control->text_length) return 0;
  file_data_s* data = control->data;
  if (!(data->encoding & 0x0F) && data->ext_type != FT_TEXT) {
    if (control->ansi_quote_count && !control->mac_quote_count) {
      found(control, FT_ANSI, "Text (ANSI)");
      return 1;
    }
    if (control->mac_quote_count && !control->ansi_quote_count) {
      found(control, FT_MAC, "Text (Macintosh)");
      return 1;
    }
  }
  found(control, FT_ANSI, "Text (ASCII)");
  switch (data->ext_type) {
    case FT_CSS: found(control, FT_CSS, "Cascading Style Sheet (CSS)"); break;
    case FT_LOG: found(control, FT_LOG, "Log/Information File"); break;
    case FT_SASS: found(control, FT_SASS, "Syntactically Awesome Style Sheets"); break;
    case FT_SCSS: found(control, FT_SCSS, "SASS Cascading Style Sheet"); break;
  }
  return 1;
}

// ---- XML and its kinds ----

int file_types::is_xml(signature_control_s* control) {
  token_reader words(control->text, 256);
  uint32_t ext = control->data->ext_type;
  for (int n = 0; n < 10; n++) {
    if (words.next() < 0) return 0;
    char* word = words.word();
    lower_case(word);
    bool hit = contains(word, "<?xml ");
    if (!hit && ext == FT_XML) hit = word[0] == '<' && (contains(word, "xmlns:") || contains(word, "xmlns="));
    if (!hit && ext == FT_XSD) hit = starts_with(word, "<xs:schema ") || starts_with(word, "<schema ");
    if (hit) {
      found(control, FT_XML, "XML (non-specific)");
      return 1;
    }
  }
  return 0;
}

int file_types::is_xhtml(signature_control_s* control) {
  token_reader words(control->text, 4096);
  bool declaration = false, html = false;
  for (int n = 0; n < 6 && words.next() >= 0; n++) {
    if (contains(words.word(), "?xml")) declaration = true;
    if (contains(words.word(), "<html")) html = true;
  }
  if (!declaration || !html) return 0;
  found(control, FT_HTML, "HTML (XHTML)");
  return 1;
}

int file_types::is_penmarq_project(signature_control_s* control) {
  static const struct {
    const char* marker;
    uint32_t code;
  } forms[] = {{" f13f\"", FT_PQP_3X_13F}, {" f13h\"", FT_PQP_3X_13H}, {" ats-n\"", FT_PQP_3X_ATS},
               {" fma\"", FT_PQP_3X_MA},   {" sdr\"", FT_PQP_3X_SDR},   {" rga\"", FT_PQP_3X_RGA},
               {" c\"", FT_PQP_3X_C},      {" 17a\"", FT_PQP_3X_17A},   {" 17h\"", FT_PQP_3X_17H},
               {" cfp\"", FT_PQP_3X_CFP},  {" ta\"", FT_PQP_3X_TA},     {" cen\"", FT_PQP_3X_CEN},
               {" npt\"", FT_PQP_3X_NPT},  {" 24f-2\"", FT_PQP_3X_24F_2}, {" s16\"", FT_PQP_3X_S16},
               {" 144\"", FT_PQP_3X_144},  {" npx\"", FT_PQP_3X_NPX},   {" 13dg\"", FT_PQP_3X_13DG},
               {" ncr\"", FT_PQP_3X_NCR},  {" sho\"", FT_PQP_3X_SHO}};
  token_reader words(control->text, 1024);
  std::string doctype;
  bool root = false;
  for (;;) {
    if (words.next() < 0) return 0;
    char* word = words.word();
    lower_case(word);
    if (contains(word, "<!doctype") && contains(word, "pqp public")) doctype = word;
    if (std::strcmp(word, "<project>") == 0 || std::strcmp(word, "<projectdata>") == 0) {
      root = true;
      break;
    }
  }
  set_description(control, "Penmarq Project");
  if (!root || doctype.empty()) return 0;
  uint32_t code = FT_PENMARQ_PROJECT_3X;
  for (const auto& form : forms)
    if (contains(doctype.c_str(), form.marker)) code = form.code;
  control->data->f_type = code;
  get_edgar_stats(control, nullptr);
  if (!legacy_section_16()) {
    static const char* const section_16[] = {"3", "3/A", "4", "4/A", "5", "5/A"};
    for (const char* type : section_16)
      if (std::strcmp(control->data->title, type) == 0) control->data->f_type = FT_PQP_3X_S16;
  }
  return 1;
}

int file_types::is_ixbrl(signature_control_s* control) {
  token_reader words(control->text, 4096);
  std::string alias;
  std::vector<char> html_tag;
  xString::sgml_attrib_s attributes[129] = {};
  int attribute_count = 0;
  int tags = 0;
  char name[256];
  for (;;) {
    bool end = words.next() < 0;
    const char* word = words.word();
    if (!end) {
      if (word[0] != '<') continue;
      if (++tags > 50) return 0;
      local_name(word, name);
      if (std::strcmp(name, "!--") == 0) {
        collect_alias(word, alias);
        continue;
      }
      if (std::strcmp(name, "?xml") == 0 || std::strcmp(name, "XBRL") == 0) continue;
      if (std::strcmp(name, "html") == 0) {
        if (!contains(word, "xmlns")) return 0;
        size_t n = std::strlen(word);
        if (n > 4095) n = 4095;
        html_tag.assign(word, word + n);
        html_tag.push_back(0);
        int count = xString::sgml_get_attributes(html_tag.data(), attributes, 129);
        attribute_count = 0;
        if (count > 0 || count < 0)
          while (attribute_count < 128 && attributes[attribute_count].name) attribute_count++;
        continue;
      }
      if (std::strcmp(name, "body") != 0) {
        if (equal_no_case(name, "html") || equal_no_case(name, "body")) return 0;
        continue;
      }
    }
    break;
  }
  bool xhtml = false, inline_xbrl = false;
  for (int i = 0; i < attribute_count; i++) {
    const char* value = attributes[i].value ? attributes[i].value : "";
    if (std::strcmp(value, namespace_uri(NS_XHTML)) == 0) xhtml = true;
    if (contains(value, namespace_uri(NS_XBRL_DOMAIN)) && contains(value, namespace_uri(NS_INLINE_XBRL_PATH)))
      inline_xbrl = true;
  }
  if (!xhtml || !inline_xbrl) return 0;
  restart_meta(control);
  file_data_s* data = control->data;
  if (!alias.empty()) {
    store_meta(control, &data->options, "ALIAS");
    store_meta(control, &data->keywords, alias.c_str());
  }
  std::string comments;
  int room = control->pool ? control->pool->get_remaining_pool_space() - 2 : 0;
  for (int i = 0; i < attribute_count; i++) {
    if (std::strncmp(attributes[i].name, "xmlns", 5) != 0) continue;
    std::string line = std::string(attributes[i].name) + " " + (attributes[i].value ? attributes[i].value : "") + "\r";
    if (int(comments.size() + line.size()) > room) break;
    comments += line;
  }
  if (!comments.empty()) store_meta(control, &data->comments, comments.c_str());
  found(control, FT_IXBRL, "XHTML with Inline XBRL");
  return 1;
}

// ---- XBRL ----

namespace {

struct taxonomy_s {
  const char* tag;
  const char* markers[4];
};

// The family paths under the SEC's and XBRL US's taxonomy domains are built
// from the namespace table when they are looked for.
std::string sec_path(const char* family) { return std::string(namespace_uri(NS_SEC_XBRL)) + family; }

// Which taxonomy markers a lower-cased tag holds (bit i for row i).
uint32_t taxonomy_marks(const char* tag, bool* ici) {
  static const char* const sec_families[] = {"cef/", "vip/", "ecd/", "oef/", "shr/"};
  static const char* const sec_late[] = {"ffd/", "fnd/", "sro/", "sbs/", "spac/"};
  uint32_t marks = 0;
  auto has = [&](const std::string& part) { return contains(tag, part.c_str()); };
  *ici = has(namespace_uri(NS_ICI_DOMAIN));
  if (has("us-gaap")) marks |= 1u << 0;
  if (has("gaap/ci/")) marks |= 1u << 1;
  if (has("gaap/basi")) marks |= 1u << 2;
  if (has("gaap/ins")) marks |= 1u << 3;
  if (has("gaap/im") || *ici) marks |= 1u << 4;
  if (has("gaap/og")) marks |= 1u << 5;
  if (has("gaap/bd")) marks |= 1u << 6;
  if (has("rpt/seccert")) marks |= 1u << 7;
  if (has("rpt/mr")) marks |= 1u << 8;
  if (has("rpt/ar")) marks |= 1u << 9;
  if (has("rpt/mda")) marks |= 1u << 10;
  if (has(sec_path("rr/")) || has(std::string(namespace_uri(NS_XBRL_US)) + "rr/") || has("rr/2021"))
    marks |= 1u << 11;
  if (has(sec_path("rxd/")) || has(sec_path("rxd-")) || has(sec_path("rxp/"))) marks |= 1u << 12;
  if (has(namespace_uri(NS_IFRS_DOMAIN)) || has("/ifrs-full")) marks |= 1u << 13;
  for (int i = 0; i < 5; i++)
    if (has(sec_path(sec_families[i]))) marks |= 1u << (14 + i);
  if (has(std::string(namespace_uri(NS_XBRL_US)) + "grip")) marks |= 1u << 19;
  for (int i = 0; i < 5; i++)
    if (has(sec_path(sec_late[i]))) marks |= 1u << (20 + i);
  return marks;
}

const char* const taxonomy_tags[] = {" (US-GAAP", " (US-GAAP-CI", " (US-GAAP-BASI", " (US-GAAP-INS", " (US-GAAP-IM",
                                     " (US-GAAP-OG", " (US-GAP-BD", " (USFR-SECCERT", " (USFR-MR", " (USFR-AR",
                                     " (USFR-MDA", " (RR", " (RXP", " (IFRS", " (CEF", " (VIP", " (ECD", " (OEF",
                                     " (SHR", " (GRIP", " (FFD", " (FND", " (SRO", " (SBS", " (SPAC"};

// The year a lower-cased tag's first matching marker names, or 0.
int tag_year(const char* tag) {
  for (int year = 2026; year >= 2023; year--) {
    char marker[8];
    std::snprintf(marker, sizeof marker, "/%d", year);
    for (const char* at = std::strstr(tag, marker); at; at = std::strstr(at + 1, marker)) {
      char after = at[5];
      if (after == '"' || after == '-' || after == 'q') return year;
    }
  }
  static const struct {
    int year;
    const char* markers[6];
  } dated[] = {{2022, {"us-gaap/2022", "rr/2022", "cef/2022", "dei/2022", "vip/2022", "/2022-03-24"}},
               {2021, {"rr/2021", "cef/2021", "dei/2021", "/2021-03-24", "/2021-01-31"}},
               {2020, {"/2020-03-16", "/2020-01-31"}},
               {2019, {"/2019-03-27", "/2019-01-31"}},
               {2018, {"/2018-01-31"}},
               {2017, {"/2017-03-09", "/2017-01-31"}},
               {2016, {"/2016-03-31", "/2016-01-31"}},
               {2015, {"/2015-01-31"}},
               {2014, {"/2014-01-31"}},
               {2013, {"/2013-01-31"}},
               {2012, {"/2012-01-31"}},
               {2011, {"/2011-01-31"}},
               {2010, {"/2010-02-28"}},
               {2009, {"/2009-01-31"}},
               {2008, {"/2008-03-31"}},
               {2005, {"/2005-02-28"}}};
  for (const auto& row : dated)
    for (const char* marker : row.markers)
      if (marker && contains(tag, marker)) return row.year;
  return 0;
}

// The element name of a lower-cased tag (with its prefix).
std::string tag_element(const char* tag) {
  const char* p = tag + 1;
  const char* end = p;
  while (*end && !is_white(*end) && *end != '>' && *end != '/') end++;
  return std::string(p, end);
}

bool ends_with(const std::string& text, const char* part) {
  size_t n = std::strlen(part);
  return text.size() >= n && text.compare(text.size() - n, n, part) == 0;
}

// Step 3 to 5 for one lower-cased piece of a tag.
struct xbrl_scan {
  uint32_t kind = 0;
  bool schema_seen = false;
  uint32_t marks = 0;
  bool ici = false;
  int year = 0;

  void examine(const char* tag) {
    bool linkbase = starts_with(tag, "<linkbase") || contains(tag, ":linkbase");
    std::string element = tag_element(tag);
    if (!linkbase && (contains(tag, "schemaref") || contains(tag, "<xbrl"))) {
      kind = FT_XBRL_INS;
    } else if (element == "schema" || ends_with(element, ":schema")) {
      // The element name alone: every linkbase carries xsi:schemaLocation.
      kind = FT_XBRL_SCH;
      schema_seen = true;
    } else if (!schema_seen) {
      if (contains(tag, "labellink")) kind = FT_XBRL_LAB;
      else if (contains(tag, "calculationlink")) kind = FT_XBRL_CAL;
      else if (contains(tag, "definitionlink")) kind = FT_XBRL_DEF;
      else if (contains(tag, "presentationlink")) kind = FT_XBRL_PRE;
      else if (contains(tag, "referencelink")) kind = FT_XBRL_REF;
    }
    bool tag_ici = false;
    marks |= taxonomy_marks(tag, &tag_ici);
    ici = ici || tag_ici;
    int y = tag_year(tag);
    if (y > year) year = y;
  }

  // Every tag of the text, comments aside, in pieces of up to 4,096 bytes.
  void scan(const char* text, int length) {
    std::string piece;
    for (int i = 0; i < length && text[i];) {
      if (text[i] != '<') {
        i++;
        continue;
      }
      if (std::strncmp(text + i, "<!--", 4) == 0) {
        const char* close = std::strstr(text + i + 4, "-->");
        if (!close) return;
        i = int(close - text) + 3;
        continue;
      }
      int end = i + 1;
      while (end < length && text[end] && text[end] != '>') end++;
      if (end < length && text[end] == '>') end++;
      for (int at = i; at < end; at += 4096) {
        int n = end - at < 4096 ? end - at : 4096;
        piece.assign(text + at, size_t(n));
        lower_case(piece.data());
        if (at > i && piece[0] != '<') piece.insert(piece.begin(), '<');
        examine(piece.c_str());
      }
      i = end;
    }
  }
};

}  // namespace

int file_types::is_xbrl(signature_control_s* control) {
  // Step 1: the root.
  token_reader words(control->text, 4086);
  int loose_words = 0;
  bool overflow = false;
  for (;;) {
    if (words.next() < 0) return 0;
    char* word = words.word();
    lower_case(word);
    if (starts_with(word, "<!--")) continue;
    if (contains(word, "<!doctype") || contains(word, "<html") || contains(word, "<head") || contains(word, "<title"))
      return 0;
    if (word[0] != '<' && word[1] != '!' && ++loose_words > 30) return 0;
    if (contains(word, ":xbrl") || contains(word, ":linkbase") || starts_with(word, "<xbrl") ||
        starts_with(word, "<linkbase")) {
      overflow = (words.cursor.flags & WP_OVERFLOW) != 0 || int(std::strlen(word)) >= 4086 - 1;
      break;
    }
  }
  // Step 2: a root longer than the word buffer asks for more of the file.
  file_data_s* data = control->data;
  std::vector<char> reread;
  const char* text = control->text;
  int length = control->text_length;
  if (overflow && data->f_handle && data->f_handle != INVALID_HANDLE_VALUE) {
    uint64_t size = data->f_size;
    int count = int(size < 65536 ? size : 65536);
    reread.assign(size_t(count) + 10, 0);
    int done = 0;
    int result = file::read(data->f_handle, reread.data(), count, &done, uint64_t(0));
    if (result < 0 && (uint32_t(result) & 0xC0000000u) == 0xC0000000u) return result;
    if (done < 0) done = 0;
    reread[size_t(done)] = 0;
    text = reread.data();
    length = done;
    // A byte-order mark at the start is not part of the text.
    if (length >= 3 && std::strncmp(text, "\xEF\xBB\xBF", 3) == 0) {
      text += 3;
      length -= 3;
    }
  }
  xbrl_scan scan;
  scan.scan(text, length);
  std::string description = "XBRL";
  if (!scan.marks) description += " (Unknown";
  for (int i = 0; i < 25; i++)
    if (scan.marks & (1u << i)) description += taxonomy_tags[i];
  if (scan.year) description += " " + std::to_string(scan.year);
  description += ")";
  set_description(control, description.c_str());
  if (scan.ici) {
    std::string comment = std::string("ICI Scheme (") + namespace_uri(NS_ICI_WEB) + ")";
    store_meta(control, &data->comments, comment.c_str());
  }
  uint32_t code = scan.kind;
  if (!code) {
    code = FT_XBRL;
    std::string name = data->f_name ? data->f_name : "";
    if (name.size() > 8) {
      lower_case(name.data());
      static const struct {
        const char* suffix;
        uint32_t code;
      } by_name[] = {{"_lab.xml", FT_XBRL_LAB}, {"_cal.xml", FT_XBRL_CAL}, {"_def.xml", FT_XBRL_DEF},
                     {"_pre.xml", FT_XBRL_PRE}, {"_ref.xml", FT_XBRL_REF}, {".xsd", FT_XBRL_SCH}};
      for (const auto& row : by_name)
        if (ends_with(name, row.suffix)) {
          code = row.code;
          break;
        }
    }
  }
  data->f_type = code;
  return 1;
}

// ---- Mail, bookmarks and HTML ----

int file_types::is_mime(signature_control_s* control) {
  static const char* const headers[] = {"Received",     "To",           "From",         "Subject",
                                        "Message-ID",   "Content-Type", "MIME-Version", "X-Document-Type"};
  line_reader lines(control->text, control->text_length, 1024);
  int matched = 0, html_lines = 0;
  bool content_type = false, mime_version = false;
  while (lines.next()) {
    const char* line = lines.line();
    if (starts_with(line, "--")) break;
    if (is_white(line[0]) || line[0] == '<') {
      if (xString::is_html(line) > 0) html_lines++;
      continue;
    }
    const char* p = line;
    while (*p == ' ' || *p == '\t') p++;
    std::string name;
    while (*p && *p != ':' && *p != '\r' && *p != '\n' && name.size() < 255) name += *p++;
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
    for (const char* header : headers)
      if (equal_no_case(name.c_str(), header)) {
        matched++;
        if (std::strcmp(header, "Content-Type") == 0) content_type = true;
        if (std::strcmp(header, "MIME-Version") == 0) mime_version = true;
      }
  }
  if (!content_type || !mime_version || (matched < 3 && html_lines > 2)) return 0;
  if (control->data->ext_type == FT_MHT)
    found(control, FT_MHT, "Multi-part HTML File (MIME Encoded)");
  else
    found(control, FT_MIME, "MIME Encoded Socument (Email)");
  return 1;
}

int file_types::is_netscape_bookmark(signature_control_s* control) {
  line_reader lines(control->text, control->text_length, 256);
  for (int n = 0; n < 5 && lines.next(); n++)
    if (contains(lines.line(), "<!DOCTYPE NETSCAPE-Bookmark-file-1>")) {
      found(control, FT_NETSCAPE_BOOKMARK, "Netscape Style Bookmark List");
      return 1;
    }
  return 0;
}

int file_types::is_html(signature_control_s* control) {
  static const char* const known[] = {"!doctype", "b",    "body", "div",    "font",  "head",  "html", "i", "img",
                                      "meta",     "p",    "script", "style", "table", "td",   "th",  "title"};
  static const char* const mail_words[] = {"Received:", "To:", "From:", "Subject:", "Message-ID:", "Content-Type:",
                                           "MIME-Version:"};
  file_data_s* data = control->data;
  if ((data->ext_type & FT_CLASS_MASK) == FT_TYPE_PROGRAM) return 0;
  token_reader words(control->text, 1024);
  int junk = 0, known_count = 0, structure = 0, mail = 0;
  bool any_tag = false, leading_text = false, xml = false, vtq = false, doctype = false;
  std::string alias;
  char name[256];
  while (words.next() >= 0) {
    const char* word = words.word();
    for (const uint8_t* c = reinterpret_cast<const uint8_t*>(word); *c; c++)
      if ((*c < 0x20 && *c != 9 && *c != 10 && *c != 13) || *c >= 0x80) junk++;
    size_t n = std::strlen(word);
    if (word[0] == '<' && n > 1 && word[n - 1] == '>') {
      any_tag = true;
      local_name(word, name);
      if (std::strcmp(name, "?xml") == 0) xml = true;
      if (std::strcmp(name, "!--") == 0) {
        const char* vtq_at = std::strstr(word, "Field: Set; Name: vtq;");
        if (vtq_at && vtq_at != word) vtq = true;
        collect_alias(word, alias);
      }
      for (const char* element : known)
        if (equal_no_case(name, element)) {
          known_count++;
          if (equal_no_case(name, "!doctype")) doctype = true;
          if (equal_no_case(name, "html") || equal_no_case(name, "head") || equal_no_case(name, "body")) structure++;
          break;
        }
      if (known_count > 20) break;
    } else {
      for (const char* header : mail_words)
        if (equal_no_case(word, header)) mail++;
      if (mail > 2 && known_count == 0) break;
      if (!any_tag) leading_text = true;
    }
  }
  if (known_count < 5 && junk > 50) return 0;
  if (known_count < 2 && !structure) return 0;
  if (data->f_type == FT_ANSI && known_count < 10 && !structure) return 0;
  if (data->f_type != FT_HTML && leading_text) return 0;
  found(control, FT_HTML, "HTML");
  std::string options;
  for (auto [present, mark] : {std::pair{xml, "XML"}, {vtq, "VTQ"}, {!alias.empty(), "ALIAS"}, {doctype, "DOCTYPE"}})
    if (present) options += (options.empty() ? "" : " ") + std::string(mark);
  if (!options.empty()) store_meta(control, &data->options, options.c_str());
  if (!alias.empty()) store_meta(control, &data->keywords, alias.c_str());
  return 1;
}

// ---- CSV and JSON ----

int file_types::is_csv(signature_control_s* control) {
  uint32_t ext = control->data->ext_type;
  if (ext != FT_CSV && ext != FT_TEXT && ext != 0) return 0;
  line_reader lines(control->text, control->text_length, 0xFFFFF);
  std::string record;
  int total = 0;
  control->csv_lines = control->csv_fields = 0;
  int state;
  while ((state = lines.next()) != 0) {
    record.assign(lines.line(), size_t(lines.length));
    int count;
    for (;;) {
      csvString reader;
      reader.set_record(record.c_str());
      uint32_t flags = 0;
      count = reader.get_field_count(&flags);
      // A quoted field still open at the line's end goes on in the next line.
      if (!(flags & CSV_FIELD_UNCLOSED) || state != 1) break;
      state = lines.next();
      if (!state) break;
      record += '\r';
      record.append(lines.line(), size_t(lines.length));
    }
    if (control->csv_lines == 0) {
      if (count < 2) return 0;
      control->csv_fields = count;
      control->csv_lines = 1;
      total = count;
      continue;
    }
    if (count != control->csv_fields && control->csv_lines < 3) return 0;
    control->csv_lines++;
    total += count;
    if (count > control->csv_fields) control->csv_fields = count;
    if (!state) break;
  }
  if (!control->csv_lines) return 0;
  if ((total / control->csv_lines >= 2 && control->csv_lines >= 3) || ext == FT_CSV) {
    found(control, FT_CSV, "Comma Separated Values");
    return 1;
  }
  return 0;
}

int file_types::is_json_as_string(const char* text, int /*length*/) {
  if (!text) return 0;
  const char* p = text;
  while (is_white(*p)) p++;
  if (*p != '[' && *p != '{') return 0;
  p++;
  while (is_white(*p)) p++;
  char c = *p;
  if (c == '"' || c == '-' || c == '[' || c == '{' || (c >= '0' && c <= '9')) return 1;
  char word[8] = {0};
  int n = 0;
  while (n < 7 && ((p[n] >= 'a' && p[n] <= 'z') || (p[n] >= 'A' && p[n] <= 'Z'))) {
    word[n] = p[n];
    n++;
  }
  if (n > 6) return 0;
  return std::strcmp(word, "false") == 0 || std::strcmp(word, "true") == 0 || std::strcmp(word, "null") == 0 ? 1 : 0;
}

int file_types::is_json(signature_control_s* control) {
  file_data_s* data = control->data;
  if (data->f_name && data->f_name[0]) {
    uint32_t ext = data->ext_type;
    if (ext != 0 && ext != FT_DAT && ext != FT_JSON && ext != FT_ANSI && ext != FT_UNICODE && ext != FT_ASCII &&
        ext != FT_UTF_8 && ext != FT_TEXT)
      return 0;
  }
  if (!is_json_as_string(control->text, control->text_length)) return 0;
  const char* text = control->text;
  if (contains(text, "documentInfo") && contains(text, "documentType") &&
      contains(text, namespace_uri(NS_XBRL_WEB_PREFIX))) {
    if (contains(text, namespace_uri(NS_XBRL_JSON)))
      store_meta(control, &data->options, "xBRL-JSON");
    else if (contains(text, namespace_uri(NS_XBRL_CSV)))
      store_meta(control, &data->options, "xBRL-CSV");
  }
  found(control, FT_JSON, "JavaScript Object Notation");
  return 1;
}

// ---- Scripts ----

namespace {

// The name's extension, with its period ("" when none).
std::string extension_of(const char* name) {
  if (!name) return "";
  const char* dot = std::strrchr(name, '.');
  const char* slash = std::strrchr(name, '/');
  const char* back = std::strrchr(name, '\\');
  if (!dot || (slash && slash > dot) || (back && back > dot)) return "";
  return dot;
}

}  // namespace

int file_types::is_cadrel(signature_control_s* control) {
  std::string ext = extension_of(control->data->f_name);
  if (!equal_no_case(ext.c_str(), ".cx") && !equal_no_case(ext.c_str(), ".ms")) return 0;
  found(control, FT_CADREL, "Cadrel Script");
  return 1;
}

int file_types::is_resource_script(signature_control_s* control) {
  std::string ext = extension_of(control->data->f_name);
  if (!equal_no_case(ext.c_str(), ".rc") && !equal_no_case(ext.c_str(), ".cxr")) return 0;
  line_reader lines(control->text, control->text_length, 256);
  while (lines.next()) {
    char* line = lines.line();
    lower_case(line);
    if (contains(line, "dialog") || starts_with(line, "stringtable") || starts_with(line, "exstyle")) {
      found(control, FT_RESOURCE_SCRIPT, "Program Resource");
      return 1;
    }
  }
  return 0;
}

// ---- HTML producers ----

int file_types::get_html_sub_type(const char* text) {
  if (!text) return 0;
  token_reader words(text, 512);
  int result = 0;
  while (words.next() >= 0) {
    char* tag = words.word();
    if (tag[0] != '<') continue;
    lower_case(tag);
    if (contains(tag, "<!-- field: set") && contains(tag, "name: tidy processed")) {
      result |= 0x04000000;
      continue;
    }
    if (contains(tag, "<html ") && contains(tag, "xmlns:") && contains(tag, "microsoft")) {
      if (contains(tag, "office:word")) return result | int(FT_HTML_WORD);
      if (contains(tag, "office:excel")) return result | int(FT_HTML_EXCEL);
      if (contains(tag, "office:powerpoint")) return result | int(FT_HTML_POWERPOINT);
      return result | int(FT_HTML_OFFICE_UNKNOWN);
    }
    if (contains(tag, "<meta ") && contains(tag, "name=generator")) {
      if (contains(tag, "microsoft word")) return result | int(FT_HTML_WORD);
      if (contains(tag, "frontpage")) return result | int(FT_HTML_FRONTPAGE);
    }
    if (!starts_with(tag, "<!--")) continue;
    if (contains(tag, "formavex")) return result | int(FT_HTML_FORMAVEX);
    if (contains(tag, "profile")) return result | int(FT_HTML_PROFILE);
    if (contains(tag, "webfilings"))
      return result | int(contains(tag, "penmarq") ? FT_HTML_WEBFILINGS_TIDY : FT_HTML_WEBFILINGS);
    if (contains(tag, "wdesk")) return result | int(contains(tag, "penmarq") ? FT_HTML_WDESK_TIDY : FT_HTML_WDESK);
  }
  return result;
}

int file_types::get_html_sub_type(mapped_data* document) {
  if (!document) return ERROR_PARAMETER;
  std::vector<char> line(size_t(MD_MAX_LINE_LENGTH) + 16, 0);
  std::string text;
  int lines = document->get_total_lines();
  for (int i = 0; i < lines && i < 20; i++) {
    int length = 0;
    int result = document->read_line(i, line.data(), &length);
    if (result < 0) return result;
    if (text.size() + size_t(length) + 1 > 0xFFFFE) break;
    text.append(line.data(), size_t(length));
    text += '\r';
    if (contains_no_case(line.data(), "<body")) break;
  }
  int result = get_html_sub_type(text.c_str());
  if (document->state & MD_STATE_LINES_SPLIT) result |= int(FT_HTML_OVER_SIZE_LINES);
  return result;
}
