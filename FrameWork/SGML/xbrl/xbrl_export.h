// The request of the model's XML writers: the pool that receives the text,
// the indentation, the tag writer's work buffer and the prefixes of each
// vocabulary. Zero it, then fill what the call needs; a writer that finds a
// prefix null stores its default here, so later writers of the same request
// see it.
#pragma once
#include <cstdint>

class xStringPool;

struct xm_export_s {
  xStringPool* output;
  int32_t indent;
  int32_t indent_step;
  char* name_buffer;
  uint32_t name_buffer_size;
  uint32_t reserved;
  const char* concept_prefix;    // null: the model's entry point prefix
  const char* instance_prefix;   // null: "xbrli"
  const char* dimension_prefix;  // null: "xbrldi"
  const char* inline_prefix;     // null: "ix"
  const char* link_prefix;       // null: "link"
  const char* xlink_prefix;      // null: "xlink"
  const char* schema_prefix;     // null: "xs"
};

// The schema reference writer's flag: no surrounding references element.
constexpr unsigned long XM_EXPORT_NO_REFERENCES = 0x10000ul;
