// Reads bytes as a page's content (first byte even) or as a CMap (odd)
// through the stream readers, then walks the entries as their users do:
// operands before each operator, names and strings read back.
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Translate/pdf/pdf_stream_readers.h"
#include "fuzz/pdf_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  iStream input;
  input.set_silent();
  if (input.give_pointer(bytes.data(), int(bytes.size())) < 0) return 0;
  pdfstr_to_cmds commands;
  pdfstr_to_cmap cmap;
  pdf_to_objects& reader = (data[0] & 1) ? static_cast<pdf_to_objects&>(cmap) : commands;
  reader.input = &input;
  if (reader.load() < 0) __builtin_trap();
  char buffer[256];
  for (int n = 0; n < reader.object_count(); n++) {
    const pdf_obj_s* entry = reader.obj(n);
    if (entry->kind == PDF_OPERATOR) {
      char word[8];
      pdf_to_objects::pdf_operator_to_word(entry->flags, word);
    }
    reader.get_string_obj_value(n, buffer, sizeof(buffer));
    if (&reader == &commands) commands.command_get_name_obj_name(reader.obj(0), n, buffer, sizeof(buffer));
  }
  // Reading again from an emptied table, as the interpreter does.
  reader.object_table.acd.used = 0;
  input.give_pointer(bytes.data(), int(bytes.size()));
  reader.load();
  return 0;
}
