// Diagnostic dumps of a DTD: its token lists with a search test of each,
// and its token user data with a check for duplicate rows. They write only
// in diagnostic mode.
#include <cinttypes>
#include <cstring>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// Codes 0 to 4 have a letter of their own; a negative code or one above 4 gives "U", so the dump
// can print a row of any kind.
const char* user_kind_letter(int32_t kind) {
  switch (kind) {
    case 0: return "E";
    case 1: return "A";
    case 2: return "N";
    case 3: return "P";
    case 4: return "C";
    default: return "U";
  }
}

}  // namespace

// Every name of the list is looked up (in its own namespace) and its token
// looked up again; the first entry that does not come back is reported.
int dtd::debug_search_test(token_list_s* list) {
  // Sorting may move entries, so it has to come before the loop takes its indexes; an index in the
  // failure message therefore counts in the sorted order.
  if (list->sorted_count != static_cast<int>(list->entries.size())) sort_token_list(list);
  for (int i = 0; i < static_cast<int>(list->entries.size()); ++i) {
    const token_entry_s& entry = list->entries[static_cast<size_t>(i)];
    uint32_t token = 0;
    int rc = name_to_token_in(list, entry.name, &token, entry.name_space);
    int index = -1;
    if (rc >= 0) rc = token_to_entry_index(list, token, &index);
    // The index is usable only when both look-ups succeeded, hence the test of rc first. The names
    // must match byte for byte: if two names share a token and the token look-up gives the other
    // name's row, that counts as a failure.
    if (rc >= 0 && (token != entry.token || std::strcmp(list->entries[static_cast<size_t>(index)].name, entry.name)))
      rc = ERROR_SOFT;
    if (rc < 0) {
      support::adm_printf("    Search Test FAILED on %d - rc = %d", i, rc);
      // A failed test also returns 0, so the printed line alone tells the outcome.
      return 0;
    }
  }
  support::adm_printf("    Search Test PASSED");
  return 0;
}

// The namespaces are listed without a search test. The other lists are printed before their test,
// thus in the order they had before any sort it makes.
int dtd::debug_dtd_dump() {
  struct named_list {
    const char* title;
    token_list_s* list;
  };
  const named_list searched[] = {
      {"Element Array:", &elements}, {"Attribute Array:", &attributes}, {"CSS Property Array:", &properties}};
  for (const named_list& n : searched) {
    support::adm_printf("%s", n.title);
    debug_token_list_dump(n.list);
    debug_search_test(n.list);
  }
  support::adm_printf("Namespace Array:");
  debug_token_list_dump(&namespaces);
  return 0;
}

int dtd::debug_token_list_dump(token_list_s* list) {
  if (!list || list->entries.empty()) {
    support::adm_printf("\t-- List Empty --");
    return 0;
  }
  for (size_t i = 0; i < list->entries.size(); ++i) {
    const token_entry_s& entry = list->entries[i];
    support::adm_printf("\t%4d :%-80s: %08X:%08X - %08X %08X", static_cast<int>(i), entry.name ? entry.name : "",
                        entry.name_space, entry.token, entry.flags, static_cast<uint32_t>(entry.reserved));
  }
  return 0;
}

int dtd::debug_token_user_dump() {
  for (size_t i = 0; i < user_data.rows.size(); ++i) {
    const token_user_s& row = user_data.rows[i];
    // Starts empty because only element rows (kind 0) are looked up; a row of another kind prints
    // "()" here.
    char name[DTD_NAME_BUFFER] = "";
    if (row.kind == 0) token_to_element(static_cast<uint32_t>(row.token), name);
    support::adm_printf("\t%4d %s%08X: (%08X %d) (%s) %s - %s", static_cast<int>(i), user_kind_letter(row.kind),
                        static_cast<uint32_t>(row.token), static_cast<uint32_t>(row.data_1),
                        static_cast<int>(row.data_2), name, row.text_1 ? row.text_1 : "",
                        row.text_2 ? row.text_2 : "");
  }
  return 0;
}

// Compares neighbours only, so equal rows are noticed when they stand together; three in a run
// give two messages. Starting at 1 leaves an empty or one-row table without a comparison.
int dtd::debug_token_user_check() {
  for (size_t i = 1; i < user_data.rows.size(); ++i) {
    const token_user_s& before = user_data.rows[i - 1];
    const token_user_s& row = user_data.rows[i];
    if (row.kind == before.kind && row.token == before.token)
      support::adm_printf("Duplicate Item - Type: %d ID: %08X", row.kind, static_cast<uint32_t>(row.token));
  }
  return 0;
}
