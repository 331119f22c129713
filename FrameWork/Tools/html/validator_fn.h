// validator_fn: the signature every project validator has, the HTML and PHP
// validators and the XSD reference check of this library among them.
// Modes: 0 a file (target: its full path), 1 an open document (target: its
// mapped_data, no log, no progress, the document's flags word), 2 a
// validation run begins, 3 it ends (target, log and progress null, flags 0).
// The log is an info_view_log, or null for a log of the validator's own.
// Zero or positive: success; 0xC0000000 class: severe, the run ends; the
// ERROR_CANCEL class or exactly 2: the current file's validators end.
#pragma once
#include <cstdint>

class progress;

typedef int (*validator_fn)(int mode, void* target, void* log, progress* report, unsigned long flags);

constexpr int VALIDATE_FILE = 0;
constexpr int VALIDATE_DOCUMENT = 1;
constexpr int VALIDATE_RUN_BEGINS = 2;
constexpr int VALIDATE_RUN_ENDS = 3;
