// Readers of content streams and CMaps: token streams in PDF syntax without
// indirect objects, read into a flat list of entries in the reader's own
// object table. The operands of an operator are the entries before it; each
// operator entry carries its code (pdf_operator_code, pdf_cmap_code, or
// PDF_OP_UNKNOWN with its word in the heap).
#pragma once
#include "FrameWork/Translate/pdf/pdf_to_objects.h"

// A page's content: the keywords are the graphics operators.
class pdfstr_to_cmds : public pdf_to_objects {
 public:
  pdfstr_to_cmds();
  ~pdfstr_to_cmds() override;
  // Reads the whole input: 0 (what came before an error or the end stays in
  // the table), or ERROR_PARAMETER without an input. No null entry is put at
  // index 0; to read again, set the table's count to 0 first.
  int load() override;
  int load_object() override;

  // As get_name_obj_name, for an entry of `entries` whose bytes are in this
  // reader's heap: 0, ERROR_EOD for an entry that is not a name, or
  // ERROR_OVERFLOW with the first size - 1 bytes.
  int command_get_name_obj_name(const pdf_obj_s* entries, int index, char* buffer, int size);
};

// A CMap (the ToUnicode map of a font): the keywords are the range keywords.
class pdfstr_to_cmap : public pdf_to_objects {
 public:
  pdfstr_to_cmap();
  ~pdfstr_to_cmap() override;
  int load() override;
  int load_object() override;
};
