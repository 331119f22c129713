// The Office automation servers of this platform: "Word.Application",
// "Excel.Application" and "PowerPoint.Application" answered by LibreOffice
// through the platform's office sessions. Each application object starts
// its own headless office; its documents, windows, views, selection and
// find objects carry the members the Office wrappers call, and the file
// formats they save by number are written by LibreOffice's filters (the
// web archives by LibreOffice's HTML with its files packed into one MIME
// archive here).
#pragma once

namespace office_servers {

// Registers the three servers with the automation layer, once, when
// LibreOffice and the office back end are installed. Nothing is started.
void install();

}  // namespace office_servers
