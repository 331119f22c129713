// DTD conformance: a piece of HTML code rewritten for a DTD kind, every
// element from that DTD's element model, characters and entities in its
// entity forms, and on request made a whole document with a DOCTYPE and
// the HTML, HEAD, TITLE and BODY skeleton.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/structure/sgml_tools.h"
#include "FrameWork/SGML/structure/structure_detail.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/character_entities.h"
#include "FrameWork/Support/strings/xstring_shorten.h"

using namespace sgml_tools_detail;

namespace {

constexpr uint32_t OBSOLETE_COMMENT = 0x100000CBu;  // the COMMENT element

// Any tag but comments and markup declarations, unknown elements included.
bool is_tag_element(uint32_t token) { return (token & 0xF0000000u) != 0x40000000u; }

}  // namespace

// One tag from the element writer of the access's DTD.
static int write_tag(sgml_access& access, xStringPool* pool, uint32_t token) {
  access.element.clear_element(token);
  return access.element.element_to_string(pool, 0);
}

int sgml_tools::conform_write_skeleton(sgml_access& local, xStringPool* pool) {
  const struct {
    uint32_t token;  // 0: only the text
    const char* after;
  } steps[] = {{HTML, "\r"}, {HEAD, "\r    "}, {TITLE, ""}, {closing(TITLE), "\r"}, {closing(HEAD), "\r"},
               {BODY, "\r\r"}};
  for (const auto& step : steps) {
    if (int rc = write_tag(local, pool, step.token); rc < 0) return rc;
    if (step.after[0]) {
      for (const char* c = step.after; *c; ++c) {
        const int rc = *c == '\r' ? pool->append_string_line_ending() : pool->append_string(c, 1);
        if (rc < 0) return rc;
      }
    }
  }
  return 0;
}

int sgml_tools::conform_code_to_dtd(xStringPool* pool, int dtd_kind, uint32_t options, const char* text) {
  if (!pool) return ERROR_PARAMETER;
  // 1-2: a bundle of its own over the text or the pool's content.
  sgml_access local;
  if (int rc = local.set_dtd(dtd_kind == 0 ? 1 : dtd_kind); rc < 0) return rc;
  std::string source;
  if (text) {
    source = text;
  } else {
    if (pool->get_pool_size() == 0) return ERROR_EOD;
    source.assign(pool->get_string_pointer(0), static_cast<size_t>(pool->get_pool_size()));
    source = source.c_str();
  }
  if (int rc = local.set_string(source.c_str()); rc < 0) return rc;
  // 3: upper-case HTML tags are recognised; the pool starts again.
  if (dtd* vocabulary = local.get_dtd()) vocabulary->compare_names_without_case();
  pool->reset();
  sgml_parse& p = local.parse;
  sgml_element& e = local.element;
  p.set_comment_mode(2);
  char* buffer = local.get_item_buffer();
  const int size = local.get_item_buffer_size();
  const bool whole = options & 0x1;
  bool closed = false;
  int overflows = 0;
  // 4: the DOCTYPE and the skeleton, the old declaration dropped.
  if (whole) {
    int restart_x = 0, restart_y = 0;
    uint32_t first = 0;
    if (p.next_item(buffer, size) == 0) {
      if (std::strncmp(buffer, "<!", 2) == 0 || std::strncmp(buffer, "<?", 2) == 0) {
        restart_x = p.item_end_x;
        restart_y = p.item_end_y;
      } else if (p.item_type == SPI_TYPE_TAG && is_element(e.data.element) && e.data.element != OBSOLETE_COMMENT) {
        first = e.data.element;
      }
      while (!first && p.next_item(buffer, size) == 0) {
        if (p.item_type == SPI_TYPE_TAG && is_element(e.data.element) && e.data.element != OBSOLETE_COMMENT)
          first = e.data.element;
      }
    }
    p.set_data_range(restart_x, restart_y, -1, -1);
    doc_type_s record{};
    record.detected_kind = static_cast<uint32_t>(dtd_kind == 0 ? 1 : dtd_kind);
    // XML names its root as the document writes it.
    if (dtd::is_dtd_xml(record.detected_kind)) std::snprintf(record.root_name, sizeof record.root_name, "%s", "html");
    char doctype[1024] = "";
    if (int rc = dtd::doctype_create(&record, doctype); rc < 0) return rc;
    if (!doctype[0]) dtd::doctype_create(&record, doctype);
    if (int rc = pool->append_string(doctype); rc < 0) return rc;
    if (int rc = pool->append_string_line_ending(); rc < 0) return rc;
    if (first != HTML) {
      if (int rc = conform_write_skeleton(local, pool); rc < 0) return rc;
    }
  } else {
    p.set_data_range(0, 0, -1, -1);
  }
  // 5: every item.
  const int xml = xml_entities(&local);
  const bool no_style = dtd_kind == 0 || dtd_kind == 1 || dtd_kind == 3;
  dtd* vocabulary = local.get_dtd();
  auto dtd_form = [&](uint32_t code, std::string* out) {
    char entity[character_entities::CE_MAX_ENTITY_SIZE + 16] = "";
    // A character the DTD has no name for keeps its numeric reference.
    if (!vocabulary || vocabulary->value_to_char_entity(code, entity) < 0 || !entity[0])
      std::snprintf(entity, sizeof entity, "&#%u;", code);
    *out += entity;
  };
  std::string piece;
  while (p.next_item(buffer, size) == 0) {
    const std::string item(buffer, static_cast<size_t>(p.item_length));
    piece.clear();
    if (p.item_type == SPI_TYPE_CHAR && item.size() > 1) {
      uint32_t code = 0;
      int length = 0;
      bool good = character_entities::entity_to_dchar(item.c_str(), &code, xml, &length) >= 0;
      if (!good && xml) good = character_entities::entity_to_dchar(item.c_str(), &code, 0, &length) >= 0;
      if (good) {
        dtd_form(code, &piece);
      } else {
        piece = "?char_error?";
        if (message_log) message_log->add_message(LOG_ERROR, "Bad Character: %s", item.c_str());
      }
    } else if (p.item_type == SPI_TYPE_TEXT || p.item_type == SPI_TYPE_CHAR) {
      bool changed = false, overflow = false;
      for (unsigned char byte : item) {
        const size_t before = piece.size();
        if (byte == '&' || byte == '<' || byte == '>') {
          char entity[character_entities::CE_MAX_ENTITY_SIZE];
          character_entities::value_to_entity(byte, entity, entity_flags(xml));
          piece += entity;
        } else if (byte < 0x20 || byte >= 0x80) {
          dtd_form(byte, &piece);
        } else {
          piece += static_cast<char>(byte);
          continue;
        }
        if (piece.size() > static_cast<size_t>(CONVERT_SIZE - 1)) {
          piece.resize(before);
          overflow = true;
          break;
        }
        changed = true;
        if (message_log) message_log->add_message(LOG_ADVISORY, "Converted Character: %d", byte);
      }
      if (overflow) {
        if (message_log) message_log->add_message(LOG_ERROR, "%s", "Overflow on Character Conversion");
        ++overflows;
        piece = item;
      } else if (!changed) {
        piece = item;
      }
    } else if (p.item_type == SPI_TYPE_TAG && is_tag_element(e.data.element)) {
      const uint32_t token = e.data.element;
      if (token == closing(BODY) || token == closing(HTML)) closed = true;
      // HTML 3.2 and its EDGAR form have no STYLE attribute: presentational
      // attributes stay attributes there.
      if (!no_style) e.normalize_to_css(0);
      e.normalize_errors();
      if (message_log && e.get_error_count() > 0) e.errors_to_log(message_log, nullptr, 0);
      e.reset_errors();
      if (token >= UNKNOWN_ELEMENT || e.element_to_string(pool, 0) < 0) {
        char shown[64];
        xString::trail_off(buffer, shown, sizeof shown);
        if (message_log) message_log->add_message(LOG_WARNING, "Unknown (HTML) tag removed: %s", shown);
      }
      continue;
    } else {
      piece = item;  // comments, declarations, white space
    }
    if (int rc = pool->append_string(piece.c_str(), static_cast<int>(piece.size())); rc < 0) return rc;
  }
  // 6: the ends of a whole document.
  if (whole && !closed) {
    if (int rc = pool->append_string_line_ending(); rc < 0) return rc;
    if (int rc = pool->append_string_line_ending(); rc < 0) return rc;
    if (int rc = write_tag(local, pool, closing(BODY)); rc < 0) return rc;
    if (int rc = pool->append_string_line_ending(); rc < 0) return rc;
    if (int rc = write_tag(local, pool, closing(HTML)); rc < 0) return rc;
    if (int rc = pool->append_string_line_ending(); rc < 0) return rc;
  }
  return message_log ? message_log->get_message_count(-1) : overflows;
}
