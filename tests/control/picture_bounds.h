// What every display setting must leave after the settings refresh: each
// column, row and pixel the layouts draw from them lies on the 640 x 480
// screen. The extents are worked out here from the layouts' geometry rules.
#pragma once
#include <gtest/gtest.h>

#include "settings/settings.h"

namespace velka::testing {

inline void ExpectPictureOnScreen() {
  const SettingsBlock& s = Settings;
  EXPECT_TRUE(s.DisplayMode >= 0 && s.DisplayMode <= 2) << "DisplayMode " << s.DisplayMode;
  EXPECT_TRUE(s.StripMode >= 0 && s.StripMode <= 3) << "StripMode " << s.StripMode;
  EXPECT_GE(s.YSIZE, 50);
  EXPECT_LE(s.YSIZE, 256);

  // Normal layout: columns XORG .. XORG + XSIZE - 1, rows YBase - YSIZE + 1
  // .. YBase, the wrap marker down to YBase + 16.
  const int left = s.XORG, right = s.XORG + s.XSIZE - 1;
  EXPECT_GE(left, 0);
  EXPECT_GE(s.XSIZE, 1);
  EXPECT_LE(right, 639);
  EXPECT_GE(s.YBase - s.YSIZE + 1, 0) << "YBase " << s.YBase << " YSIZE " << s.YSIZE;
  EXPECT_LE(s.YBase + 16, 479) << "YBase " << s.YBase;
  // Scrolling: the cleared strip left .. left + step - 1 and the restart
  // column right - step.
  EXPECT_GE(s.ScrollStep, 0);
  EXPECT_LE(left + s.ScrollStep - 1, 639) << "ScrollStep " << s.ScrollStep;
  EXPECT_GE(right - s.ScrollStep, 0) << "ScrollStep " << s.ScrollStep;
  if (s.DisplayMode == 0) {
    for (int mark : {s.MARK1, s.MARK2, s.MARK3, s.MARK4}) {
      EXPECT_GE(s.YBase - mark + 1, 0) << "mark " << mark;
      EXPECT_LE(s.YBase - mark + 1, 479) << "mark " << mark;
    }
  }

  // Vertical layout: rows base - step .. base - 1 drawn, the region moved by
  // the step, L pixels right of the X origin.
  if (s.DisplayMode == 2) {
    EXPECT_GE(s.VertiStep, 1);
    EXPECT_LE(s.VertiStep, 16);
    if (s.VertiX != 0 || s.VertiY != 0 || s.VertiYSize != 0) {
      const int lines = s.FFT == 1024 ? 2 * s.YSIZE : s.FFT == 512 ? s.YSIZE : s.YSIZE / 2;
      EXPECT_GE(s.VertiX, 0);
      EXPECT_LE(s.VertiX + lines, 639) << "VertiX " << s.VertiX;
      EXPECT_EQ(s.VertiTop, s.VertiY - s.VertiYSize);
      EXPECT_GE(s.VertiTop - s.VertiStep, 0) << "VertiTop " << s.VertiTop;
      EXPECT_LE(s.VertiY + s.VertiStep, 479) << "VertiY " << s.VertiY;
      EXPECT_LT(s.VertiTop, s.VertiY);
    }
  }

  EXPECT_TRUE(s.LogoX >= 0 && s.LogoX <= 639) << "LogoX " << s.LogoX;
  EXPECT_TRUE(s.LogoY >= 0 && s.LogoY <= 479) << "LogoY " << s.LogoY;
}

}  // namespace velka::testing
