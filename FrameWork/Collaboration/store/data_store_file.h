// The text of a collaboration data file: reading it into a store and
// composing it from one. A project store's variables are assembled into
// the same text before they are read.
#pragma once
#include <string>

class file_object;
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

// A file kept as a whole and held against every other user while held:
// opened sharing nothing (created empty when missing), read whole, and saved
// through a new file beside it that takes the lock before it takes the name,
// so no other user finds it unlocked or half written. The file errors keep
// the system's detail in their low 16 bits (32: held by another).
int open_held(file_object* file, const char* name, bool wait = false);
int read_held(file_object* file, std::string* text);
int save_held(file_object* file, const std::string& text, bool wait = false);

}  // namespace data_store_file
