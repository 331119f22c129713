// The taxonomy DTD object: construction and attachment to documents, the
// item-type and substitution-group words of concepts, typed dimensions, the
// concept name conversions (prefixes, locator labels) and the compiled-DTD
// extension record with its check against the taxonomy year.
#include "FrameWork/SGML/xbrl/xbrl_dts.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "FrameWork/SGML/core/dtd_compiled.h"
#include "FrameWork/SGML/core/xbrl_dtd.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_io.h"

namespace {

// A namespace prefix is read into 255 characters and a terminator.
constexpr size_t PREFIX_LIMIT = 255;
// The part of a locator label before its underscore that may name a prefix.
constexpr size_t LOCATOR_PREFIX_LIMIT = 62;

// A name's place here plus one is its code in bits 12-15 of a flags word, so reordering or
// inserting entries would change what stored flags mean.
const char* const group_names[] = {"xbrli:item", "xbrldt:dimensionItem", "xbrldt:hypercubeItem", "xbrli:tuple"};

// Locator labels that filers' taxonomies wrote under an older name: each is
// resolved as the name it stands for.
const struct {
  const char* written;
  const char* meant;
} locator_renames[] = {
    {"ffd_Securities424iTableNa", "ffd_Securities424iNa"},
    {"oef_WithSalesLdMember", "oef_WithSalesLoadMember"},
};

}  // namespace

xbrl_dts::xbrl_dts() {
  // The base constructor ran class_init; the members start as declared.
}

xbrl_dts::~xbrl_dts() {
  typed_def_pool.reset();
  typed_defs.clear();
  release_tables();
}

// Memory failure for the object gives null instead of an exception, so a caller must test the
// result.
dtd* xbrl_dts::create_dtd() { return new (std::nothrow) xbrl_dts(); }

int xbrl_dts::set_edit_file_dtd(mapped_data* document) {
  if (!document) return ERROR_PARAMETER;
  if (document->document_dtd) return 0;
  dtd* created = create_dtd();
  if (!created) {
    mb::internal("xbrl_dts::set_edit_file_dtd", 1, -1);
    return ERROR_CONDITION;
  }
  // The document is touched only once the DTS exists, so a failed creation leaves it as it was.
  document->document_dtd = created;
  // The base's callback deletes through the virtual destructor, so the
  // whole DTS goes with the document.
  document->dtd_release = &dtd::release_edit_file_dtd_callback;
  return 0;
}

int xbrl_dts::add_xbrl_dimns_to_dtd(dtd* target) {
  if (!target) return ERROR_PARAMETER;
  token_entry_s entry{};
  entry.name = "xbrldi";
  entry.token = NS_XBRLDI;
  // The namespace goes in before its vocabulary, and a negative result here ends the call with no
  // tokens appended.
  int rc = target->add_token_to_entry(&target->namespaces, &entry);
  if (rc < 0) return rc;
  return xbrl_dtd::append_xbrldi_tokens(target);
}

// ---- Item types and substitution groups ----

int xbrl_dts::get_xbrlitem_type(uint32_t flags, char* out) { return xbrl_dtd::flag_to_xbrli_type(flags, out); }

int xbrl_dts::xbrlitem_type_to_flags(const char* type, uint32_t* flags) {
  int rc = xbrl_dtd::xbrli_type_to_flag(type, flags, nullptr);
  // The parser can answer with the pseudo type 254, which must not stay in a flags word. Only the
  // type bits are cleared: 0x100FE becomes 0x10000, while the parser's result is still returned.
  if (flags && (*flags & XBRL_FLAG_TYPE_MASK) == XBRL_TYPE_URIDATE) *flags &= ~XBRL_FLAG_TYPE_MASK;
  return rc;
}

// The group code selects the text: flags 0x13002 masks to 0x3000, shifts to 3 and gives
// "xbrldt:hypercubeItem". Codes 0 and 5 to 15 give "Unknown". The longest text has 20 characters,
// so the buffer needs at least 21 bytes.
int xbrl_dts::get_xbrlitem_sub(uint32_t flags, char* out) {
  if (!out) return 0;
  const uint32_t group = (flags & XBRL_FLAG_GROUP_MASK) >> 12;
  std::strcpy(out, group >= 1 && group <= 4 ? group_names[group - 1] : "Unknown");
  return 0;
}

// ---- Typed dimensions ----

int xbrl_dts::is_typed_dimension(uint32_t token) {
  int index = -1;
  // A token without a user-data row answers 0, just like a row whose typed-dimension bit is clear.
  if (get_token_user_data_index(0, token, &index) < 0 || index < 0) return 0;
  return (user_data.rows[static_cast<size_t>(index)].data_1 & XBRL_FLAG_TYPED_DIMENSION) ? 1 : 0;
}

int xbrl_dts::is_typed_dimension(const char* name) {
  uint32_t token = 0;
  if (!name || element_to_token(name, &token) < 0) return 0;
  return is_typed_dimension(token);
}

// The flag bit decides first: a token that is not a typed dimension gives ERROR_EOD. A flagged
// token with no entry in typed_defs means the flags and the table disagree, which is logged and
// given as ERROR_CONDITION. The name buffer is emptied up front, so both failures leave it empty.
int xbrl_dts::get_typed_dimension_element(uint32_t dimension, uint32_t* domain, uint32_t* domain_namespace,
                                          char* name) {
  if (name) name[0] = 0;
  if (!is_typed_dimension(dimension)) return ERROR_EOD;
  for (const xbrl_typed_def_s& def : typed_defs) {
    if (def.dimension != dimension) continue;
    // This is an element token only after the load has resolved the definitions; until then the
    // field holds the pool offset stored by add_typed_def.
    if (domain) *domain = def.domain;
    if (domain_namespace) *domain_namespace = def.domain_namespace;
    if (name) token_to_element(def.domain, name);
    return 0;
  }
  mb::internal("xbrl_dts::get_typed_dimension_element", 1, static_cast<int>(dimension));
  return ERROR_CONDITION;
}

int xbrl_dts::get_typed_dimension_element(const char* dimension, uint32_t* domain, uint32_t* domain_namespace,
                                          char* name) {
  if (name) name[0] = 0;
  uint32_t token = 0;
  // An unknown name gives the same ERROR_EOD as a known element that is not a typed dimension.
  if (!dimension || element_to_token(dimension, &token) < 0) return ERROR_EOD;
  return get_typed_dimension_element(token, domain, domain_namespace, name);
}

int xbrl_dts::add_typed_def(uint32_t dimension, const char* reference) {
  try {
    if (!typed_def_pool) {
      typed_def_pool = std::make_unique<std::vector<char>>();
      typed_def_pool->push_back(0);  // offset 0: no text
    }
    if (typed_defs.capacity() == 0) typed_defs.reserve(10);
    // The offset is taken before the text is appended, so it marks the text's first character.
    // With the pool's leading zero byte, a first reference of 7 characters starts at 1 and the
    // next at 9. Offsets stay valid when the vector moves its storage, which pointers would not.
    const uint32_t offset = static_cast<uint32_t>(typed_def_pool->size());
    const char* text = reference ? reference : "";
    typed_def_pool->insert(typed_def_pool->end(), text, text + std::strlen(text) + 1);
    typed_defs.push_back({dimension, offset, 0});
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  return 0;
}

// ---- Name and token conversions ----

int xbrl_dts::element_to_token(const char* name, uint32_t* token, uint32_t name_space) {
  return dtd::element_to_token(name, token, name_space);
}

// Success is any result of 0 or more, since the unprefixed path returns the element's index. A
// prefixed name is searched only in its own namespace, and an unknown prefix fails without trying
// the bare name.
int xbrl_dts::element_to_token(const char* name, uint32_t* token) {
  if (!name) return ERROR_PARAMETER;
  if (const char* colon = std::strchr(name, ':')) {
    const size_t length = static_cast<size_t>(colon - name);
    if (length > PREFIX_LIMIT) {
      if (token) *token = 0;
      return ERROR_EOD;
    }
    std::string prefix(name, length);
    // With custom_prefix set to "abc", "custom:Fee" is looked up as "abc:Fee"; with it empty,
    // "custom" is treated like any other prefix.
    if (custom_prefix[0] && prefix == "custom") prefix = custom_prefix;
    int index = -1;
    if (string_to_entry_index(&namespaces, prefix.c_str(), &index) < 0 || index < 0) {
      if (token) *token = 0;
      return ERROR_EOD;
    }
    return dtd::element_to_token(colon + 1, token, namespaces.entries[static_cast<size_t>(index)].token);
  }
  // This unprefixed name is tied to ifrs-full whenever that namespace is present, and the result
  // is then final even if negative. Otherwise it takes the general look-up below.
  if (std::strcmp(name, "RangeAxis") == 0) {
    int index = -1;
    if (string_to_entry_index(&namespaces, "ifrs-full", &index) >= 0 && index >= 0)
      return dtd::element_to_token(name, token, namespaces.entries[static_cast<size_t>(index)].token);
  }
  int index = -1;
  int rc = string_to_entry_index(&elements, name, &index);
  if (rc < 0 || index < 0) {
    if (token) *token = 0;
    return rc < 0 ? rc : ERROR_EOD;
  }
  if (token) *token = elements.entries[static_cast<size_t>(index)].token;
  return index;
}

int xbrl_dts::token_to_element(uint32_t token, char* buffer, int* length, int* index) {
  int local = -1;
  // The index is needed to find the element's namespace, so a local stands in when the caller
  // passes none.
  int* where = index ? index : &local;
  int rc = dtd::token_to_element(token, buffer, length, where);
  if (rc < 0 || !qualify_names || !buffer || *where < 0 || *where >= static_cast<int>(elements.entries.size()))
    return rc;
  const uint32_t name_space = elements.entries[static_cast<size_t>(*where)].name_space;
  if (!name_space) return rc;
  int prefix_index = -1;
  if (token_to_entry_index(&namespaces, name_space, &prefix_index) < 0 || prefix_index < 0) return rc;
  const char* stored = namespaces.entries[static_cast<size_t>(prefix_index)].name;
  const size_t prefix_length = std::strlen(stored);
  const size_t name_length = std::strlen(buffer);
  // Prefix, colon, name and terminator must fit in DTD_NAME_BUFFER bytes; otherwise the bare name
  // stays. Callers therefore need a buffer of that size.
  if (prefix_length + 1 + name_length >= static_cast<size_t>(DTD_NAME_BUFFER)) return rc;
  // The name moves before the prefix is written over its old place, and the ranges may overlap.
  // For "us-gaap" and "Assets", 7 bytes including the terminator move to offset 8, and the final
  // length is 14.
  std::memmove(buffer + prefix_length + 1, buffer, name_length + 1);
  std::memcpy(buffer, stored, prefix_length);
  buffer[prefix_length] = ':';
  if (length) *length = static_cast<int>(prefix_length + 1 + name_length);
  return rc;
}

// The whole label is tried first, because a concept name may itself contain an underscore. Failing
// that, "us-gaap_Assets" is split at its first underscore and "Assets" is sought in the us-gaap
// namespace. Only that step sets name_space; the other matches leave it at TOKEN_ANY_NAMESPACE.
int xbrl_dts::xlink_element_to_token(const char* name, uint32_t* token, uint32_t* name_space) {
  if (name_space) *name_space = TOKEN_ANY_NAMESPACE;
  if (!name) return ERROR_PARAMETER;
  int rc = element_to_token(name, token);
  if (rc < 0) {
    const char* underscore = std::strchr(name, '_');
    if (!underscore) return ERROR_EOD;
    const size_t length = static_cast<size_t>(underscore - name);
    if (length <= LOCATOR_PREFIX_LIMIT) {
      const std::string prefix(name, length);
      int index = -1;
      if (string_to_entry_index(&namespaces, prefix.c_str(), &index) >= 0 && index >= 0) {
        const uint32_t found = namespaces.entries[static_cast<size_t>(index)].token;
        int direct = element_to_token(underscore + 1, token, found);
        if (direct >= 0) {
          if (name_space) *name_space = found;
          return direct;
        }
      }
    }
    // Reached when the prefix is too long, unknown or lacks the element: the rest of the label is
    // then accepted from any namespace.
    rc = element_to_token(underscore + 1, token);
  }
  // Each rename is resolved once: the name it stands for is not renamed.
  for (const auto& rename : locator_renames)
    if (std::strcmp(name, rename.written) == 0) return xlink_element_to_token(rename.meant, token, name_space);
  return rc;
}

// ---- Compiled-DTD hooks ----

int xbrl_dts::write_extended_data(void* file, dtd_record_header_s* header) {
  // Without typed dimensions no record is written, not even a header.
  if (typed_defs.empty()) return 0;
  if (!header) return ERROR_PARAMETER;
  header->word_1 = static_cast<uint32_t>(typed_defs.size());
  header->word_2 = XBRL_EXT_VERSION;
  header->word_3 = XBRL_EXT_STAMP;
  int rc = file::write(file, header, static_cast<int>(sizeof *header));
  if (rc < 0) return rc;
  for (const xbrl_typed_def_s& def : typed_defs) {
    unsigned char bytes[12];
    const uint32_t words[3] = {def.dimension, def.domain, def.domain_namespace};
    // Bytes are placed by shifting, lowest first, so the file does not depend on the host's byte
    // order: 0x60000007 is stored as 07 00 00 60.
    for (int w = 0; w < 3; ++w)
      for (int b = 0; b < 4; ++b) bytes[w * 4 + b] = static_cast<unsigned char>(words[w] >> (8 * b));
    if ((rc = file::write(file, bytes, 12)) < 0) return rc;
  }
  return 0;
}

int xbrl_dts::load_extended_data(void* file, dtd_record_header_s* header) {
  if (!header) return ERROR_PARAMETER;
  // Stamp and version are both checked before any entry is read, so a foreign record adds nothing
  // to typed_defs.
  if (header->word_3 != XBRL_EXT_STAMP) {
    mb::internal("xbrl_dts::load_extended_data", 1, static_cast<int>(header->word_3));
    return ERROR_CONDITION;
  }
  if (header->word_2 != XBRL_EXT_VERSION) {
    mb::internal("xbrl_dts::load_extended_data", 2, static_cast<int>(header->word_2));
    return ERROR_CONDITION;
  }
  // Entries are read one at a time, so a count past the end of the file
  // fails at the first short read instead of reserving room for it.
  for (uint32_t i = 0; i < header->word_1; ++i) {
    unsigned char bytes[12];
    int done = 0;
    int rc = file::read(file, bytes, 12, &done);
    if (rc < 0) return rc;
    if (done != 12) return ERROR_FILE_IO;
    uint32_t words[3] = {};
    for (int w = 0; w < 3; ++w)
      for (int b = 0; b < 4; ++b) words[w] |= static_cast<uint32_t>(bytes[w * 4 + b]) << (8 * b);
    try {
      typed_defs.push_back({words[0], words[1], words[2]});
    } catch (const std::bad_alloc&) {
      return ERROR_MEMORY;
    }
  }
  return 0;
}

// The compiled taxonomy is judged by which concepts it contains. A concept whose namespace is
// absent counts as unknown, so tests that start from a known concept are skipped for taxonomies
// not using that namespace. Year codes other than 15, 16 and 17 pass unchecked.
int xbrl_dts::load_check_compilied_dtd() {
  auto known = [this](const char* name) {
    uint32_t token = 0;
    return element_to_token(name, &token) >= 0;
  };
  switch (year_code()) {
    case 15:
      if (known("ecd:PeoFlag")) return XBRL_DTD_OUT_OF_DATE;
      if (known("ecd:PvpTable")) return known("dei:DocumentFinStmtErrorCorrectionFlag") ? 0 : XBRL_DTD_OUT_OF_DATE;
      // PvpTable is known to be absent here, so the dei flag standing alone marks the DTD as out
      // of date.
      if (known("dei:DocumentFinStmtErrorCorrectionFlag")) return XBRL_DTD_OUT_OF_DATE;
      // The order matters: an IFRS taxonomy, or one without us-gaap, must leave before the
      // srt-supplement test, which applies only to us-gaap.
      if (known("ifrs-full:Cash")) return 0;
      if (!known("us-gaap:Cash")) return 0;
      if (!known("srt-supplement:CryptoAssetAxis")) return XBRL_DTD_OUT_OF_DATE;
      return 0;
    case 16:
      if (known("ecd:PvpTable") && !known("ecd:TradingArrAxis")) return XBRL_DTD_OUT_OF_DATE;
      // Here the two concepts being present together is the sign of an old DTD; either one alone
      // passes.
      if (known("oef:AccountantChngDate") && known("ecd:AnnualReturn1990")) return XBRL_DTD_OUT_OF_DATE;
      return 0;
    case 17:
      if (known("vip:ProspectusTable") &&
          !known("vip:IndexLinkedOptionOverviewCreditsAreBasedInPartOnIndexPerformanceTextBlock"))
        return XBRL_DTD_OUT_OF_DATE;
      if (known("oef:HoldingsTable") && !known("oef:AccmVal")) return XBRL_DTD_OUT_OF_DATE;
      if (known("rxp:PaymentTypeAxis") && !known("rxp:AccmVal")) return XBRL_DTD_OUT_OF_DATE;
      return 0;
    default:
      return 0;
  }
}
