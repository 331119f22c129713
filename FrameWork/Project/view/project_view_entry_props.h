// The record the entry property pages edit: one per entry being added, or
// one for a selection of entries, where a text of "(mixed)" (any case) or
// a membership value of 2 leaves each entry's own value.
#pragma once
#include <cstdint>

struct pv_entry_props_s {
  uint32_t flags;  // PV_PROPS_* below
  char name[4096];
  char modified_text[32];
  int32_t size;       // -2 mixed
  int32_t file_type;  // -2 mixed
  int32_t entry_flags;  // -2 mixed or unknown
  char status_text[256];
  char document_type[256];
  char description[512];
  char comment[1024];
  char edit_status[256];
  int32_t member_web, member_book, member_help, member_edgar, member_support, member_user_a, member_user_b;
  char switches[256];
  uint64_t upload_size;  // (uint64_t)-2 mixed
  char upload_modified_text[32];
  char server_time_text[32];
};

constexpr uint32_t PV_PROPS_NAMES_CUT = 0x4;
constexpr uint32_t PV_PROPS_SEVERAL = 0x10;  // offers "Repeat for All Entries"
constexpr uint32_t PV_PROPS_REPEAT = 0x20;   // "Repeat for All Entries" checked
constexpr uint32_t PV_PROPS_ADDING = 0x100;

constexpr int32_t PV_PROPS_MIXED = -2;
constexpr char PV_PROPS_MIXED_TEXT[] = "(mixed)";

// The resources of the adding, entry and entry-property dialogs and their
// messages (project_view_entries.rc).
#include "Platform/win_types.h"
namespace project_view_resources {
HINSTANCE instance();
}
