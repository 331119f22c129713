// Modifier keys the layer never saw move are the desktop's to tell; the
// layer's own record comes first, and without a display nothing is asked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "Platform/key_state.h"
#include "Platform/win/backend.h"
#include "Platform/win/input.h"

using namespace win;

namespace {

// Puts a stub in place of the window back end, whose answer to desktop_modifiers is set by the
// test and whose calls are counted, then reads keys through GetAsyncKeyState and GetKeyState. The
// fixture clears the layer's key record before and after each test and swaps the back end in and
// out around it. Its kept_variable members undo the environment changes when the fixture is
// destroyed.
struct desktop_stand_in : window_backend {
  int held = 0;
  int asked = 0;
  void window_created(HWND) override {}
  void window_destroyed(HWND) override {}
  void window_changed(HWND) override {}
  void window_invalidated(HWND) override {}
  void surface_changed(HWND) override {}
  bool toolkit_thread() override { return true; }
  void pump() override {}
  int desktop_modifiers() override {
    ++asked;
    return held;
  }
};

// Keeps an environment variable and puts it back.
struct kept_variable {
  explicit kept_variable(const char* name) : name(name) {
    // Copied into a string because a later setenv may invalidate getenv's pointer. An unset
    // variable leaves old without a value, which the destructor tells apart from one set to
    // nothing.
    if (const char* value = std::getenv(name)) old = value;
  }
  ~kept_variable() {
    if (old) setenv(name, old->c_str(), 1);
    else unsetenv(name);
  }
  const char* name;
  std::optional<std::string> old;
};

class DesktopKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::release_all_keys();
    real = current_window_backend();
    set_window_backend(&desktop);
  }
  void TearDown() override {
    // The stub is a member of the fixture, so it must be unhooked before the fixture goes.
    set_window_backend(real);
    platform::release_all_keys();
  }
  // Bit 0x8000 is the "down now" flag; the other bits are ignored.
  static bool down(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }
  desktop_stand_in desktop;
  window_backend* real = nullptr;
  kept_variable display{"DISPLAY"}, wayland{"WAYLAND_DISPLAY"}, platform_name{"QT_QPA_PLATFORM"};
};

TEST_F(DesktopKeysTest, ModifiersTheLayerNeverSawAreAskedOfTheDesktop) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // One modifier bit answers for the plain key and for both sides: desktop_shift puts VK_SHIFT,
  // VK_LSHIFT and VK_RSHIFT down. The value -1 has every bit set, yet must read as no answer and
  // not as all modifiers held.
  struct row {
    int held;
    int key;
    bool down;
  } rows[] = {
      {desktop_shift, VK_SHIFT, true},      {desktop_shift, VK_LSHIFT, true},   {desktop_shift, VK_RSHIFT, true},
      {desktop_shift, VK_CONTROL, false},   {desktop_control, VK_CONTROL, true}, {desktop_control, VK_RCONTROL, true},
      {desktop_alt, VK_MENU, true},         {desktop_alt, VK_LMENU, true},       {desktop_alt, VK_SHIFT, false},
      {desktop_shift | desktop_control | desktop_alt, 'A', false},
      {-1, VK_SHIFT, false},                {0, VK_SHIFT, false},
  };
  for (const row& r : rows) {
    desktop.held = r.held;
    EXPECT_EQ(down(r.key), r.down) << "held " << r.held << ", key " << r.key;
    EXPECT_EQ((GetKeyState(r.key) & 0x8000) != 0, r.down) << "held " << r.held << ", key " << r.key;
  }
}

TEST_F(DesktopKeysTest, TheLayersOwnStateComesFirst) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  desktop.held = desktop_shift;
  // A recorded release counts as knowledge too, so it beats the desktop's held Shift.
  platform::set_key_down(VK_SHIFT, false);
  EXPECT_FALSE(down(VK_SHIFT));
  desktop.held = 0;
  platform::set_key_down(VK_CONTROL, true);
  EXPECT_TRUE(down(VK_CONTROL));
  EXPECT_EQ(desktop.asked, 0);
  // Released keys are the desktop's again.
  platform::release_all_keys();
  // The record is forgotten, not set to "up", so the release noted above no longer hides the
  // desktop's answer.
  desktop.held = desktop_shift;
  EXPECT_TRUE(down(VK_SHIFT));
}

TEST_F(DesktopKeysTest, WithoutADisplayNothingIsAsked) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("QT_QPA_PLATFORM");
  // Shift is held so that a stray query would show in the key as well as in the count.
  desktop.held = desktop_shift;
  EXPECT_FALSE(down(VK_SHIFT));
  EXPECT_EQ(desktop.asked, 0);
}

}  // namespace
