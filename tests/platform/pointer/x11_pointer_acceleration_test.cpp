/*
 * Tests the X11 pointer acceleration backend on a private Xvfb server. The backend has no pointer
 * speed setting, so that read is empty. Acceleration reads as on at the server's starting factor,
 * and turning it off and back on reads back each time. Once the session type is wayland, Open
 * returns null.
 */
#include "platform/pointer/x11_pointer_acceleration.h"

#include <gtest/gtest.h>

#include "tests/support/private_x_server.h"
#include "tests/support/required_part.h"

using namespace platform;

TEST(X11PointerAcceleration, SwitchesTheServersAccelerationAndRestoresItsFactor) {
  PrivateXServer server;
  if (server.Display().empty()) SKIP_OR_FAIL_UNDER_CI("Xvfb did not start");
  server.MakeCurrent();

  auto x11 = X11PointerAcceleration::Open();
  ASSERT_TRUE(x11) << server.Display();
  EXPECT_EQ(x11->Read(PointerSetting::kPointerSpeed), std::nullopt);
  EXPECT_EQ(x11->Read(PointerSetting::kAcceleration), 1);  // the server starts at 2/1
  EXPECT_TRUE(x11->Write(PointerSetting::kAcceleration, 0));
  EXPECT_EQ(x11->Read(PointerSetting::kAcceleration), 0);
  EXPECT_TRUE(x11->Write(PointerSetting::kAcceleration, 1));
  EXPECT_EQ(x11->Read(PointerSetting::kAcceleration), 1);

  // setenv changes this process's environment, so the value stays set for any test that runs after
  // this one in the same binary.
  setenv("XDG_SESSION_TYPE", "wayland", 1);
  EXPECT_EQ(X11PointerAcceleration::Open(), nullptr);
}
