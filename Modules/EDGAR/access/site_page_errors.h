// EDGAR's error texts on its own pages: which one a page carries, and the
// message that tells the user about it. Every EDGAR page the browser
// automation and the Get Mail thread read is checked through these.
#pragma once

// Copies the first error text found in the page into out (256 bytes;
// emptied when none is found) and answers its code: ERROR_CANCEL for most,
// ERROR_FILE for a notification failure, 0 for an invalid CIK/CCC and for a
// page without an error text.
int get_site_page_error(const char* page, char* out);

// Shows the error text of the page for the task (the host named is the
// filing site) and answers its code; quiet shows only the texts that
// matter even to a caller that asked for quiet. A page without an error
// text answers 0 and shows nothing.
int report_site_page_error(const char* page, const char* task, int quiet);
