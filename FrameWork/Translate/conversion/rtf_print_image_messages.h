// The string table of the RTF-to-print-image conversion's messages.
#pragma once

namespace rpi_messages {

// The text of a message ("W|..."), or null for an id the table lacks.
const char* text(int id);

}  // namespace rpi_messages
