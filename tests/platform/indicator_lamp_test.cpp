/*
 * Grabs small widgets as pictures, compares their pixels with the state or colour set on them, and
 * counts paints to show that setting an unchanged value causes none.
 */
#include "platform/ui/indicator_lamp.h"

#include <gtest/gtest.h>

#include "platform/widget_test_support.h"

namespace {

using namespace widget_test;

QColor Centre(QWidget& w) {
  const QImage image = w.grab().toImage();
  return image.pixelColor(image.width() / 2, image.height() / 2);
}

TEST(IndicatorLampTest, ShowsItsStateAndRepaintsOnlyOnAChange) {
  platform::IndicatorLamp lamp;
  lamp.resize(18, 18);
  EXPECT_FALSE(lamp.Value());
  EXPECT_GT(Centre(lamp).green(), Centre(lamp).red());  // OK: green

  lamp.show();
  Flush();
  // Counting starts after the flush, so the paint caused by show is left out.
  PaintCounter counter(lamp);
  lamp.SetValue(false);
  Flush();
  EXPECT_EQ(counter.paints, 0);
  lamp.SetValue(true);
  lamp.SetValue(true);
  // Only the first of the two calls changes the state.
  Flush();
  EXPECT_EQ(counter.paints, 1);
  EXPECT_TRUE(lamp.Value());
  EXPECT_GT(Centre(lamp).red(), Centre(lamp).green());  // alert: red
  lamp.SetValue(false);
  EXPECT_FALSE(lamp.Value());
}

TEST(ShapeTest, FillsACircleWithItsColour) {
  platform::Shape shape;
  shape.resize(16, 16);
  shape.SetFillColor(QColor(0, 200, 0));
  EXPECT_EQ(shape.FillColor(), QColor(0, 200, 0));
  EXPECT_EQ(Centre(shape), QColor(0, 200, 0));
  const QImage image = shape.grab().toImage();
  EXPECT_NE(image.pixelColor(0, 0), QColor(0, 200, 0));  // a circle, not a square
  // With no size there is nothing to draw, and grabbing must still work.
  shape.resize(0, 0);
  EXPECT_NO_FATAL_FAILURE(shape.grab());
}

}  // namespace
