// The access bundle: a tokenizer, an element and its DTD set up over a
// document (a caller's, a text or a file), and the rewriting of a document
// into a pool with its tags normalised and its references made uniform.
#include "FrameWork/SGML/core/sgml_access.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "FrameWork/SGML/core/web_document.h"
#include "FrameWork/Support/core/mapped_data_seam.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/character_entities.h"

namespace {

// Binds a tokenizer, an element and a DTD to one document and tracks in owner_flags which of them
// the bundle must free. The set_string and set_file methods map a document of the bundle's own and
// pass it to the long setup, which a caller's document enters directly. After that the items can
// be read through parse, or translate_to_buffer can write the rest of the range into a pool.
// Calling close(0) ends the own document but keeps the objects for another round; close(1) frees
// what is owned.
constexpr char access_name[] = "sgml_access";
constexpr int bundle_item_buffer_size = MD_MAX_LINE_LENGTH + 1;

}  // namespace

sgml_access::sgml_access() {
  size_stamp = sizeof(sgml_access);
  std::memcpy(name_stamp, access_name, sizeof access_name);
}

// Resources go first, then the stamps are cleared so that they no longer match in is_valid_class.
// Element arrays still counted at this point are reported as an internal error.
sgml_access::~sgml_access() {
  close(1);
  if (element.array_count > 0) mb::internal("sgml_element::~sgml_element", 1, -1);
  size_stamp = 0;
  name_stamp[0] = 0;
}

// The size is compared before the name, and the name with its terminator, so a longer name with
// the same beginning does not match.
int sgml_access::is_valid_class(const sgml_access* access) {
  if (!access) return 0;
  if (access->size_stamp != sizeof(sgml_access)) return 0;
  return std::memcmp(access->name_stamp, access_name, sizeof access_name) == 0 ? 1 : 0;
}

// ---- The DTD ----

void sgml_access::free_own_dtd() {
  // Only a DTD the bundle created is released and detached; one from a caller or a document stays
  // attached. Clearing the flag keeps a second call from releasing it again.
  if ((owner_flags & SA_OWN_DTD) && element.sgml_dtd) dtd::release_dtd(element.sgml_dtd);
  if (owner_flags & SA_OWN_DTD) element.sgml_dtd = nullptr;
  owner_flags &= ~SA_OWN_DTD;
}

// The element gets its DTD and XML mark before it is handed to the tokenizer. A null vocabulary is
// accepted and counts as not XML.
void sgml_access::attach(dtd* vocabulary) {
  element.sgml_dtd = vocabulary;
  element.xml = vocabulary && vocabulary->is_valid_class() && vocabulary->is_dtd_xml() ? 1 : 0;
  parse.set_sgml_element_class(&element);
}

// The caller keeps ownership, so the DTD must outlive its use here. It also takes precedence over
// the DTD of documents set up later.
int sgml_access::set_dtd(dtd* vocabulary) {
  free_own_dtd();
  dtd_from_document = false;
  attach(vocabulary);
  return 0;
}

// Builds a standard DTD that the bundle owns. The ownership flag is set only after default_html
// succeeds; on failure the new DTD is released here and the element is left without one.
int sgml_access::set_dtd(int kind) {
  free_own_dtd();
  dtd_from_document = false;
  dtd* created = dtd::create_dtd();
  if (!created) return ERROR_MEMORY;
  created->class_init();
  if (const int rc = created->default_html(static_cast<uint32_t>(kind), nullptr); rc < 0) {
    dtd::release_dtd(created);
    element.sgml_dtd = nullptr;
    return rc;
  }
  owner_flags |= SA_OWN_DTD;
  attach(created);
  // The text takes six characters and a terminator, exactly the seven bytes of nbsp.
  if (created->dtd_flags & 0x4000) std::strcpy(nbsp, "&#160;");
  return 0;
}

// Without a DTD the record is cleared, so the caller never reads stale fields, and ERROR_CONTEXT
// is returned.
int sgml_access::get_dtd_type(doc_type_s* record) const {
  const dtd* vocabulary = element.sgml_dtd;
  if (!vocabulary) {
    if (record) *record = doc_type_s{};
    return ERROR_CONTEXT;
  }
  if (record) *record = vocabulary->doc_type;
  return static_cast<int>(vocabulary->dtd_type);
}

int sgml_access::is_dtd_xml() const {
  const dtd* vocabulary = element.sgml_dtd;
  if (!vocabulary) return 0;
  // One of these flags is enough to count as XML; otherwise the DTD type decides.
  if (vocabulary->dtd_flags & 0x7000) return 1;
  return dtd::is_dtd_xml(vocabulary->dtd_type) ? 1 : 0;
}

int sgml_access::use_inline_span() const {
  const dtd* vocabulary = element.sgml_dtd;
  if (!vocabulary) return 0;
  switch (vocabulary->dtd_type & 0xFF) {
    case 6: case 7: case 80: case 96: case 128: case 144: case 160: return 1;
    default: return 0;
  }
}

// ---- Setting up ----

int sgml_access::setup(mapped_data* document, int x1, int y1, int x2, int y2) {
  if (!document) return ERROR_PARAMETER;
  // A DTD taken from another document is not carried over to this one.
  if (dtd_from_document) {
    element.sgml_dtd = nullptr;
    dtd_from_document = false;
  }
  // 1: the document's own DTD on first demand.
  if (!element.sgml_dtd && !document->document_dtd)
    dtd::set_edit_file_dtd(document, 0, static_cast<uint32_t>(default_kind));
  // 2: the tokenizer on the document and the range.
  if (const int rc = parse.set_mapped_data(document); rc < 0) return rc;
  // A start of -1 in either coordinate means no range is set, and x2 and y2 are then ignored.
  if (x1 != -1 && y1 != -1) {
    if (const int rc = parse.set_data_range(x1, y1, x2, y2); rc < 0) return rc;
  }
  // 3: the element and its DTD.
  parse.set_sgml_element_class(&element);
  // A DTD chosen earlier through set_dtd wins. Otherwise the document's own is borrowed if it is
  // valid, and failing that one of default_kind is created.
  if (!element.sgml_dtd) {
    auto* own = static_cast<dtd*>(document->document_dtd);
    if (own && own->is_valid_class()) {
      attach(own);
      dtd_from_document = true;
    } else if (const int rc = set_dtd(default_kind); rc < 0) {
      return rc;
    }
  }
  // 4: the item buffer.
  if (const int rc = setup(); rc < 0) return rc;
  // 5: XML character references for the no-break space.
  if (element.sgml_dtd && (element.sgml_dtd->dtd_flags & 0x4000)) std::strcpy(nbsp, "&#160;");
  return 0;
}

// The buffer is allocated once and used again by later setups, but it is passed to the tokenizer
// on each call.
int sgml_access::setup() {
  if (!item_buffer) {
    item_buffer.reset(new (std::nothrow) char[bundle_item_buffer_size]);
    if (!item_buffer) return ERROR_MEMORY;
    item_buffer[0] = 0;
    item_text = item_buffer.get();
    item_buffer_size = bundle_item_buffer_size;
    owner_flags |= SA_OWN_ITEM_BUFFER;
  }
  return parse.set_default_item_buffer(item_text, item_buffer_size);
}

// The same document object serves repeated calls, and a null text is mapped as an empty one.
int sgml_access::set_string(const char* text) {
  if (!own_document) {
    own_document = new (std::nothrow) mapped_data();
    if (!own_document) return ERROR_MEMORY;
    owner_flags |= SA_OWN_DOCUMENT;
  }
  // Tabs stay as they are: the items give back the text byte for byte.
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (const int rc = own_document->map_string(text ? text : "", &flags, nullptr); rc < 0) return rc;
  return setup(own_document, -1, -1, -1, -1);
}

int sgml_access::set_file(const char* path, uint32_t mode) {
  if (!path) return ERROR_PARAMETER;
  if (!own_document) {
    own_document = new (std::nothrow) mapped_data();
    if (!own_document) return ERROR_MEMORY;
    owner_flags |= SA_OWN_DOCUMENT;
  }
  auto request = std::make_unique<md_map_control_s>();
  *request = md_map_control_s{};
  std::snprintf(request->file_name, sizeof request->file_name, "%s", path);
  // The copy above cuts a path that is too long; this check refuses it, so a shortened name is
  // never opened.
  if (std::strlen(path) >= sizeof request->file_name) return ERROR_PARAMETER;
  request->map_flags = mode == 0xFFFFFFFFu ? 0x4018 : mode;
  // A web document is fetched within the download bounds.
  if (const int rc = web_document::map(own_document, request.get()); rc < 0) return rc | (request->result & 0xFFFF);
  return setup(own_document, -1, -1, -1, -1);
}

// A document that came from a caller is not closed. For the bundle's own, the borrowed DTD and the
// tokenizer are detached before the document closes, so neither is left pointing into it.
int sgml_access::close(int release) {
  if (own_document) {
    // The document's own DTD goes with it.
    if (dtd_from_document && element.sgml_dtd == own_document->document_dtd) {
      element.sgml_dtd = nullptr;
      dtd_from_document = false;
    }
    if (parse.get_mapped_data() == own_document) parse.set_mapped_data(nullptr);
    own_document->close();
  }
  if (!release) return 0;
  if (owner_flags & SA_OWN_DOCUMENT) {
    delete own_document;
    own_document = nullptr;
    owner_flags &= ~SA_OWN_DOCUMENT;
  }
  free_own_dtd();
  if (owner_flags & SA_OWN_ITEM_BUFFER) {
    // The tokenizer lets go of the buffer before it is freed. With item_text null, the next setup
    // allocates a new one.
    parse.set_default_item_buffer(nullptr, 0);
    item_buffer.reset();
    item_text = nullptr;
    item_buffer_size = 0;
    owner_flags &= ~SA_OWN_ITEM_BUFFER;
  }
  return 0;
}

// ---- Rewriting ----

int sgml_access::translate_to_buffer(xStringPool* pool, tb_options* options) {
  if (!pool) return ERROR_PARAMETER;
  if (!item_text) {
    if (const int rc = setup(); rc < 0) return rc;
  }
  class log* messages = options ? options->message_log : nullptr;
  dtd* vocabulary = element.sgml_dtd;
  const bool xml = is_dtd_xml() != 0;
  // In this mode named references become decimal ones, so "&nbsp;" is written as "&#160;".
  // Otherwise numeric references are turned by value_to_entity into its form, and named ones are
  // copied.
  const bool numeric_only = vocabulary && (vocabulary->dtd_flags & 0x1000);
  while (true) {
    if (parse.next_item(item_text, item_buffer_size) != 0) return 0;
    const char* item = item_text;
    const int length = parse.item_length;
    int rc = 0;
    if (parse.item_type == SPI_TYPE_TAG) {
      // The document type declaration is written anew from the attached DTD, so the output names
      // the vocabulary in use rather than the one in the source. If it cannot be built, the source
      // text is copied.
      if (element.data.element == 0x40000004u && vocabulary) {
        char declaration[1100];
        doc_type_s record = vocabulary->doc_type;
        if (dtd::doctype_create(&record, declaration) >= 0) {
          rc = pool->append_string(declaration);
        } else {
          rc = pool->append_string(item, length);
        }
      } else {
        rc = element.element_to_string(pool, 0);
      }
    } else if (parse.item_type == SPI_TYPE_CHAR && length > 1) {
      const bool numeric = item[1] == '#';
      char16_t unit = 0;
      int used = 0;
      char out[character_entities::CE_MAX_ENTITY_SIZE] = {};
      if (numeric && !numeric_only) {
        const uint32_t flags = xml ? character_entities::CE_XML_ONLY : 0;
        if (character_entities::entity_to_wchar(item, &unit, xml ? 1 : 0, &used) >= 0) {
          character_entities::value_to_entity(unit, out, flags);
          rc = pool->append_string(out);
        } else {
          rc = pool->append_string(item, length);
        }
      } else if (!numeric && numeric_only) {
        if (character_entities::entity_to_wchar(item, &unit, 0, &used) >= 0) {
          std::snprintf(out, sizeof out, "&#%d;", static_cast<int>(unit));
          rc = pool->append_string(out);
        } else {
          // An unknown name has no number to write, so a visible marker takes its place and the
          // log, if given, receives the original.
          rc = pool->append_string("?char_error?");
          if (messages) messages->add_message(4, "Bad Character: %s", item);
        }
      } else {
        rc = pool->append_string(item, length);
      }
    } else {
      rc = pool->append_string(item, length);
    }
    if (rc < 0) return rc;
  }
}
