// The text of a collaboration data file: reading it into a store and
// composing it from one. A project store's variables are assembled into
// the same text before they are read.
#pragma once
#include <string>

struct cm_data_store_s;
struct cm_c_alert_s;
struct cm_c_task_s;

namespace data_store_file {

// Reads the sections of a data file into the store (its tables and
// counters); lines before the first section, unknown sections and lines
// without ": " are skipped. 0, or the first severe error.
int read(cm_data_store_s* store, const std::string& text);

// One record line without its line end: the key (identifier and "@stamp"
// when there is one), ": " and the text form.
std::string alert_line(const cm_c_alert_s& alert);
std::string task_line(const cm_c_task_s& task);

// The whole file: "[Control]", "[Notifications]" and "[Tasks]", then the
// event and note lines the store read, every line ended by CR.
std::string compose(const cm_data_store_s& store);

}  // namespace data_store_file
