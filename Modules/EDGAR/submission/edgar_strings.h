// The EDGAR library's string table (messages 6001 and up and the code lists
// behind coded values), registered under the library's module handle.
#pragma once
#include <cstddef>

#include "Platform/win_types.h"

namespace edgar_strings {

// The module handle the table is registered under; the first call
// registers it.
HINSTANCE instance();
void register_table();

// The text of an id of the table, or null when it has none.
const char* get_string(int id);

// One code list: the run of texts from its first id.
struct code_list {
  const char* name;
  int first_id;
  int count;
  const char* const* texts;
};
// Every code list, by first id.
const code_list* get_code_lists(size_t* count);
// The list that starts at this id, or null.
const code_list* find_code_list(int first_id);

// Index of the first entry equal to text without regard to ASCII case, or
// -1 (also for a null text).
int lookup(const code_list& list, const char* text);
// Empties the buffer, then copies entry index unless it is -1 or outside
// the list; always 0.
int get(const code_list& list, int index, char* buffer, size_t size);

// First ids of the code lists.
enum : int {
  fee_payment_method = 6300,
  filer_relation = 6305,
  item_sub_type = 6315,
  sro = 6320,
  document_type = 6335,
  item = 6610,
  item_title = 6650,
  offering_security_type = 6690,
  offset_form = 6720,
  offering_payment = 6830,
  investment_type = 6855,
  investment_type_label = 6878,
  accelerated_status = 6890,
  document_type_s16 = 7130,
  document_type_corresp = 7170,
  document_type_drsltr = 7175,
  document_type_irannot = 7180,
  asset_class = 7195,
  rule_15ga1_item = 7225,
  rule_15ga2_item = 7235,
  rule_13p1_item = 7240,
  rule_13q1_item = 7245,
  absasset_class = 7250,
  abssubasset_class = 7270,
  form_category = 7300,
  document_type_rega = 7555,
  item2 = 7600,
  document_type_nrsro_w = 7616,
  document_type_nrsro_e = 7621,
  document_type_nrsro_f = 7636,
  document_type_sdr = 7655,
  document_type_sdra = 7665,
  document_type_sbsef = 7670,
  act = 7675,
  related_form = 9630,
};

}  // namespace edgar_strings
