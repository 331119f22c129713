// The project database written to the diagnostic file, and the one form in
// which its times are written as text.
#include <cstdio>
#include <cstring>

#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/database/pdb_text.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/strings/date.h"
#include "FrameWork/Support/strings/date_format.h"

namespace {


const char* text_or_empty(const char* text) { return text ? text : ""; }

}  // namespace

int pdb_text::file_time_text(FILETIME time, char* out) {
  if (date::is_zero_file_time(time)) {
    std::snprintf(out, 64, "(n/a)");
    return 0;
  }
  char text[256] = {};
  const int result = date::file_time_to_string(time, text, pdb_text::PROJECT_DATE_FLAGS);
  const char* chosen = result < 0 ? "(n/a)" : text;
  const size_t length = strnlen(chosen, 63);
  std::memcpy(out, chosen, length);
  out[length] = 0;
  return 0;
}

int pdb_class::pdb_dump() {
  static const char* const labels[PDB_PROPERTY_COUNT] = {
      "\tname        : %s", "\tdescription : %s", "\tapplication : %s", "\tmatter      : %s",
      "\tclient_name : %s", "\tclient_id   : %s", "\tagent_name  : %s", "\tmanager     : %s",
      "\trevision    : %s", "\tcomments    : %s"};
  support::adm_printf("PDB Dump:");
  support::adm_printf("  Fixed:");
  support::adm_printf("\tfnBasePath  : %s", base_path);
  for (int i = 0; i < PDB_PROPERTY_COUNT; ++i) support::adm_printf(labels[i], text_or_empty(properties[i]));
  support::adm_printf("  PDB Array:");
  for (int i = 0; i < entries.used; ++i) {
    const pdb_entry_s* e = entry(i);
    char modified[64], uploaded[64], server[64];
    pdb_text::file_time_text(e->modified_time, modified);
    pdb_text::file_time_text(e->upload_time, uploaded);
    pdb_text::file_time_text(e->server_time, server);
    support::adm_printf(
        "\t%3d -> %-32s %20s %6d  %08X  flags %08x (mc: %3d %6d %6d) %-16s ~ %-32s ~ %-32s ~ %-12s %08X - %-8s "
        "Icon %3d (Upload: %6d %20s %20s)",
        i, text_or_empty(e->name), modified, static_cast<int>(e->size), e->file_type, e->flags, e->parent_index,
        e->start_offset, e->end_offset, text_or_empty(e->document_type), text_or_empty(e->description),
        text_or_empty(e->comment), text_or_empty(e->edit_status), e->member_flags, text_or_empty(e->switches),
        e->icon_index, static_cast<int>(e->upload_size), uploaded, server);
  }
  return 0;
}
