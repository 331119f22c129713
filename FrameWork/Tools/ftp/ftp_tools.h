// ftp_tools: looking at an FTP server while its settings are entered. One
// connection kept for the object's life, and the browsing dialog over it.
#pragma once
#include <memory>

#include "Platform/win_types.h"

class ftp;

class ftp_tools {
 public:
  ftp_tools();
  ~ftp_tools();
  ftp_tools(const ftp_tools&) = delete;
  ftp_tools& operator=(const ftp_tools&) = delete;

  // Connects (port 0 means 21, active mode) and shows the server's folders
  // from `start_folder` (null or empty: the root). The connection's error
  // before any dialog, the dialog's negative result, or 0. The folder the
  // user reached is not handed back.
  int browse_server(const char* server, const char* user, const char* password, const char* start_folder,
                    int port);

  // The library's resources: the page "FTPBrowse01Dlg" and the menu "FTPItemPopup".
  static HINSTANCE instance();

  std::unique_ptr<::ftp> connection;
};
