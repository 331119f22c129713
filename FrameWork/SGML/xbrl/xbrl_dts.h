// The process-wide table of well-known XML namespaces (W3C, XBRL, Inline
// XBRL and the taxonomies filings use): tokens, default prefixes, URIs,
// schema locations and descriptions, kept as static members of xbrl_dts.
#pragma once
#include <cstdint>
#include <mutex>

#include "FrameWork/Support/core/mem.h"

class xStringPool;

// The namespace class of the library's token words: a well-known namespace's
// token is its list ID OR this.
constexpr uint32_t WK_NAMESPACE_CLASS = 0x60000000u;
// Where the 2003 linkbase namespace stands in the built-in list; the XBRL
// 2.1 XLink namespace answers as this token.
constexpr uint32_t WK_NAMESPACE_XBRLL = 0x60000009u;

struct xsns_wkent_s {
  uint32_t token;   // list ID OR WK_NAMESPACE_CLASS
  char prefix[64];  // default prefix, at most 62 characters; may be empty
  int32_t schema;   // pool offsets of the schema location, the URI and the name
  int32_t uri;
  int32_t name;
};

class xbrl_dts {
 public:
  // The table: its entries (wk_mem.used of them from wk_list) and the pool
  // that owns their texts. Readers walking it hold the lock of
  // wk_lock() or run where no load or release can.
  static mem_acd_s wk_mem;
  static xsns_wkent_s* wk_list;
  static xStringPool* wk_pool;
  // Guards loading, release and the look-ups below.
  static std::recursive_mutex& wk_lock();

  // Fills the table from XBRL/namespaces.csv and XBRL/namespaces_ext.csv in
  // the program folder and XBRL/namespaces_ext.csv in the user's
  // application-data folder, or from the built-in list when they give no
  // text. 0 when it is loaded already.
  // The substitution-group code of a group name in bits 12-15 of a flag
  // word (1 item, 2 dimension item, 3 hypercube item, 4 tuple); always 0.
  static int xbrlitem_sub_to_flags(const char* group, uint32_t* flags);
  static int load_wk_namespaces();
  static int release_wk_namespaces();

  // Look-ups: 0, or ERROR_EOD when no entry answers. Each loads first.
  static int uri_to_namespace(const char* uri, uint32_t* token);
  static int nstkn_to_namespace_09(const char* prefix, uint32_t* token);
  static int nstkn_to_namespace_11(const char* prefix, uint32_t* token);
  static int nstkn_to_namespace_12(const char* prefix, uint32_t* token);
  static int nstkn_to_namespace_13(const char* prefix, uint32_t* token);
  static int nstkn_to_namespace_14(const char* prefix, uint32_t* token);
  static int nstkn_to_namespace_15(const char* prefix, uint32_t* token);
  static int nstkn_to_namespace_16(const char* prefix, uint32_t* token);
  static int nstkn_to_namespace_17(const char* prefix, uint32_t* token);
  static int nstkn_to_namespace_18(const char* prefix, uint32_t* token);
  static int nstkn_to_namespace_19(const char* prefix, uint32_t* token);
  static int nstkn_to_namespace_20(const char* prefix, uint32_t* token);
  static int nstkn_to_namespace_21(const char* prefix, uint32_t* token);
  static int nstkn_to_namespace_22(const char* prefix, uint32_t* token);
  static int nstkn_to_namespace_23(const char* prefix, uint32_t* token);
  static int nstkn_to_namespace_24(const char* prefix, uint32_t* token);
  static int nstkn_to_namespace_25(const char* prefix, uint32_t* token);
  static int nstkn_to_namespace_26(const char* prefix, uint32_t* token);

  // Texts of an entry by token. The output is emptied first; a text longer
  // than size - 1 is cut (callers give 256 bytes for URIs and locations
  // and 64 for prefixes, the defaults).
  static int namespace_to_description(uint32_t token, char* out, int size = 256);
  static int namespace_to_uri(uint32_t token, char* out, int size = 256);
  static int namespace_to_file(uint32_t token, char* out, int size = 256);
  static int namespace_to_def_token(uint32_t token, char* out, int size = 64);

  static int is_namespace_prefix_known(const char* prefix);
  static int partial_file_to_namespace(const char* part, uint32_t* token);
  static int file_to_namespace(const char* location, uint32_t* token);

  // The URI of a token for the DTD engine's well-known namespace hook
  // (dtd::set_known_namespace_hook); ERROR_RANGE when no entry has it. The
  // text lives in the table until it is released.
  static int known_namespace_uri(uint32_t token, const char** uri);

  // The built-in list as compiled into the library.
  static const char* built_in_namespace_list();
};
