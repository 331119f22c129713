// The two pages of the "Upload and Test File" dialog over an upload control
// record: "ScriptUpload01aDlg" (the target, the test action and address,
// the delay and the repeat box) and "ScriptUpload01bDlg" (the FTP server,
// its user and password, the port and a log-in test).
#pragma once
#include "FrameWork/Support/ui/dialog_page.h"

struct upload_control_s;

class script_upload_a : public dialog_page {
 public:
  explicit script_upload_a(upload_control_s* record);
  ~script_upload_a() override;
  int load() override;
  int action() override;
  int validate() override;

 private:
  // Browse for method 1 only; the test address and delay for an action.
  void enable_controls();
  void browse_target();
  upload_control_s* record;
};

class script_upload_b : public dialog_page {
 public:
  explicit script_upload_b(upload_control_s* record);
  ~script_upload_b() override;
  int load() override;
  int action() override;
  int validate() override;

 private:
  // Test only while the address, user and password are all filled.
  void enable_test();
  void test_login();
  upload_control_s* record;
};
