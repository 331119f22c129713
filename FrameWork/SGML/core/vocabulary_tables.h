// The compiled-in tables of the schema and form vocabularies, generated from
// one text file per vocabulary (tools/sgml_maps/vocabularies).
#pragma once
#include "FrameWork/SGML/core/dtd_predef_tables.h"

struct vocabulary_table_s {
  const char* name;
  const predef_token_list_s* elements;
  const predef_token_list_s* namespaces;
  const predef_token_list_s* attributes;
};

// The tables of a vocabulary by its file name ("rss_dtd"), or null.
const vocabulary_table_s* find_vocabulary_table(const char* name);
