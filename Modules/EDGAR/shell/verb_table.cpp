// The EDGAR module's command verbs: each row's name and whether the verb
// opens an existing project first and saves it after success.
#include <cstring>

#include "FrameWork/Support/core/dll_control.h"

namespace qvxedgar_shell {

namespace {

// A verb's position in the array below is its number; the two flags are copied as raw four-byte
// values into the public table.
struct verb_row {
  const char* name;
  uint32_t opens;
  uint32_t saves;
};

// The order must match enum verb_index in verbs.cpp: DecompressEIS is row 2, Validate row 24. A
// row inserted in the middle would shift the later verbs onto the wrong steps.
constexpr verb_row verb_rows[] = {
    {"ConvertProject", 1, 1}, {"CreateProject", 0, 1},       {"DecompressEIS", 0, 0},
    {"DeleteDocument", 1, 1}, {"ExtractEDGARArchive", 0, 1}, {"GetAcceptanceMessage", 0, 0},
    {"GetDocument", 1, 0},    {"GetDocumentList", 1, 0},     {"GetDocumentTypeList", 0, 0},
    {"GetEntryProperties", 1, 0}, {"GetFormData", 1, 0},     {"GetFormTemplate", 0, 0},
    {"GetFormTypeList", 0, 0},    {"GetProjectProperties", 1, 0}, {"GetSeriesClassList", 0, 0},
    {"InsertDocument", 1, 1},     {"PutDocument", 1, 1},     {"PutFormData", 1, 1},
    {"PutProjectProperties", 1, 1}, {"QueueSubmit", 1, 1},   {"RenameDocument", 1, 1},
    {"SetEntryProperties", 1, 1},   {"Submit", 1, 0},        {"UpdateDocuments", 1, 1},
    {"Validate", 1, 0},
};
constexpr int VERB_COUNT = sizeof verb_rows / sizeof verb_rows[0];
static_assert(VERB_COUNT == 25, "the module answers 25 verbs");

// The table has one row more than there are verbs; it stays zeroed, so its null name can mark the
// end.
dll_verb_s* build_table() {
  static dll_verb_s table[VERB_COUNT + 1] = {};
  for (int i = 0; i < VERB_COUNT; ++i) {
    table[i].name = verb_rows[i].name;
    // verb_process_command reads the flags back from these same offsets, 0 and 4.
    std::memcpy(table[i].module_data, &verb_rows[i].opens, 4);
    std::memcpy(table[i].module_data + 4, &verb_rows[i].saves, 4);
  }
  return table;
}

}  // namespace

const dll_verb_s* verb_table() {
  // Built on the first call and shared by later ones.
  static const dll_verb_s* table = build_table();
  return table;
}

const dll_named_data_s* named_data_table() {
  static const dll_named_data_s table[] = {{"Mailbox", {}}, {"EPDCover", {}}, {"EPDSeries", {}}, {nullptr, {}}};
  return table;
}

}  // namespace qvxedgar_shell
