// ftp_browse_page: the page "FTPBrowse01Dlg" of ftp_tools::browse_server,
// a grid of one remote folder at a time, moved through by double clicks.
#pragma once
#include <cstdint>

#include "FrameWork/Support/ui/dialog_page.h"
#include "Platform/win/menu.h"

class ftp;

class ftp_browse_page : public dialog_page {
 public:
  static constexpr int FOLDER_SIZE = 1024;
  enum : int { ID_FOLDER = 201, ID_GRID = 202, ID_STATUS = 203 };
  // The row data of the "[ .. ]" row.
  static constexpr uint32_t UP_ROW = 0xFFFFFFFFu;

  ftp_browse_page(::ftp* connection, const char* start_folder);
  ~ftp_browse_page() override;
  int load() override;
  int action() override;

  // Lists `current_folder` into the grid; the listing's result.
  int list_folder();
  // The details of a row in 203; nothing for "[ .. ]".
  int show_details(int row);
  // Moves into the row's folder or one level up, then lists.
  int open_row(int row);

  char current_folder[FOLDER_SIZE] = {};

 private:
  ::ftp* connection;
  win::HMENU popup_root = nullptr;
};
