// The load record that the taxonomy loader hands to its schema and linkbase
// readers: the reader positioned in the current file, a scratch buffer and
// what the readers need to know of the file being read.
#pragma once
#include <cstdint>
#include <set>
#include <string>

class xml_mini_parse;

struct xm_dts_load_s {
  xml_mini_parse* parse = nullptr;
  char* buffer = nullptr;  // element contents; buffer_size bytes
  int buffer_size = 0;
  char uri[4096] = {};     // location of the file being read
  int32_t s_dx = -1;       // schema being read, -1 while a linkbase file is read
  int32_t s_lx = -1;       // linkbase being read, -1 while a schema is read
  char target_namespace[4096] = {};
  char target_prefix[64] = {};
  // The folder the current linkbase's relative locations resolve against,
  // its xml:base applied; empty for the linkbase file's own folder.
  std::string link_base;
  // References the web rule refused, each logged and counted once.
  std::set<std::string> refused;
};

// What the schema reader keeps for one schema: the pool offsets every
// concept shares and the folder relative locations resolve against.
struct xm_schema_read_s {
  uint32_t source = 0, name_space = 0, prefix = 0;
  std::string folder;
};
