// The ActiveX host offscreen: with no control on this platform every open
// answers ERROR_FUNCTION_NOT_SUPPORTED and keeps its slot until close;
// slots are reused; 300 containers of one kind ever end that kind's table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "FrameWork/Objects/AFXViewer/afxportal.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

HWND host_window() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static HWND host = CreateWindowExA(0, "STATIC", "host", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
  return host;
}

TEST(AfxPortal, NoControlIsAvailable) {
  EXPECT_EQ(afxportal::is_available(afxportal::FT_PDF), 0);
  EXPECT_EQ(afxportal::is_available(afxportal::FT_FLASH), 0);
  afxportal portal;
  EXPECT_EQ(portal.open_control(host_window(), "/tmp/a.txt", 0x1001), 0) << "another kind opens nothing";
  EXPECT_EQ(portal.index, -1);
  EXPECT_EQ(portal.close(), 0) << "closing a closed portal";
}

TEST(AfxPortal, SlotsAreReusedAndTheTableEndsAt300) {
  HWND host = host_window();
  ASSERT_NE(host, nullptr);
  afxportal first;
  EXPECT_EQ(first.open_control(host, "/tmp/a.pdf", afxportal::FT_PDF), ERROR_FUNCTION_NOT_SUPPORTED);
  EXPECT_EQ(first.index, 0) << "the container keeps its slot until close";
  first.resize();
  EXPECT_EQ(first.close(), 0);
  EXPECT_EQ(first.index, -1);
  afxportal again;
  again.open_control(host, "/tmp/b.pdf", afxportal::FT_PDF);
  EXPECT_EQ(again.index, 0) << "slot 0 is taken again";
  EXPECT_EQ(afxportal::slots_used(afxportal::FT_PDF), 1) << "without raising the count";
  std::vector<std::unique_ptr<afxportal>> held;
  for (int i = 1; i < afxportal::SLOTS; ++i) {
    held.push_back(std::make_unique<afxportal>());
    held.back()->open_control(host, "/tmp/c.pdf", afxportal::FT_PDF);
  }
  EXPECT_EQ(afxportal::slots_used(afxportal::FT_PDF), 300);
  for (auto& portal : held) portal->close();
  again.close();
  afxportal late;
  EXPECT_EQ(late.open_control(host, "/tmp/d.pdf", afxportal::FT_PDF), -1) << "even after closes";
  EXPECT_EQ(late.index, -1);
  afxportal movie;
  EXPECT_EQ(movie.open_control(host, "/tmp/e.swf", afxportal::FT_FLASH), ERROR_FUNCTION_NOT_SUPPORTED);
  movie.close();
}

}  // namespace
