// Composes a whole document on a set-up compose object as the page view's
// full compose does: the document is one section, composed by
// compose_section. The layout tests, the fuzz targets and the benchmark
// compose through it.
#pragma once
#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace compose_test {

inline int compose_whole_document(compose* object, mapped_data* document) {
  object->section_start_x = object->section_start_y = 0;
  object->section_end_x = 0;
  object->section_end_y = document->get_total_lines();
  return object->compose_section();
}

}  // namespace compose_test
