#include "platform/ui/linear_gauge.h"

#include <QFont>
#include <QImage>
#include <QPalette>
#include <QScreen>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/user_interface.h"
#include "platform/widget_test_support.h"

namespace {

using platform::LinearGauge;
using namespace widget_test;

// The temperature gauge as the window uses it: low limit on pointer 2, high on 3, the OK band
// on 0 and 1.
class GaugeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gauge.resize(110, 260);
    gauge.SetScale(-55, 127);
    gauge.SetPointerInUse(2, true);
    gauge.SetPointerInUse(3, true);
    gauge.SetBandInUse(0, true);
    gauge.SetBandInUse(1, true);
    QObject::connect(&gauge, &LinearGauge::PointerMove, [this] { events.push_back("move"); });
    QObject::connect(&gauge, &LinearGauge::PointerChange, [this] {
      gauge.SetItemIndex(2);
      low_at_change.push_back(gauge.PointerValue());
      gauge.SetItemIndex(3);
      high_at_change.push_back(gauge.PointerValue());
      events.push_back("change");
    });
  }
  void SetPointer(int16_t item, double value) {
    gauge.SetItemIndex(item);
    gauge.SetPointerValue(value);
  }
  double PointerAt(int16_t item) {
    gauge.SetItemIndex(item);
    return gauge.PointerValue();
  }
  // Press near the marker, move in steps to `to`, release there.
  void Drag(int item, QPoint to, int steps = 4) {
    const QPoint from = gauge.PointerMarker(item) + QPoint(0, 5);
    Press(gauge, from);
    for (int i = 1; i <= steps; ++i) Move(gauge, from + (to - from) * i / steps);
    Release(gauge, to);
  }

  LinearGauge gauge;
  std::vector<std::string> events;
  std::vector<double> low_at_change, high_at_change;
};

TEST_F(GaugeTest, PointersSetFromCodeKeepTheirValueAndNotifyNothing) {
  for (double v : {20.0, 75.0, -64.0, 191.0, 1e6, -0.5}) {
    SetPointer(3, v);
    EXPECT_EQ(PointerAt(3), v);
  }
  SetPointer(2, -64);  // a low limit register of 0, below the scale
  EXPECT_EQ(PointerAt(2), -64);
  gauge.grab();  // drawing clamps, but never writes back
  EXPECT_EQ(PointerAt(2), -64);
  EXPECT_TRUE(events.empty());
}

TEST_F(GaugeTest, ItemIndexAddressesEachPointerAndBand) {
  for (int16_t i = 0; i < LinearGauge::kItems; ++i) {
    gauge.SetItemIndex(i);
    gauge.SetPointerValue(10 + i);
    gauge.SetBandStart(static_cast<float>(20 + i));
    gauge.SetBandEnd(static_cast<float>(30 + i));
  }
  for (int16_t i = 0; i < LinearGauge::kItems; ++i) {
    gauge.SetItemIndex(i);
    EXPECT_EQ(gauge.ItemIndex(), i);
    EXPECT_EQ(gauge.PointerValue(), 10 + i);
    EXPECT_EQ(gauge.BandStart(), 20 + i);
    EXPECT_EQ(gauge.BandEnd(), 30 + i);
  }
  // An index outside the items addresses nothing: writes are dropped, reads give 0.
  for (int16_t bad : {int16_t{-1}, int16_t{LinearGauge::kItems}, int16_t{32767}}) {
    gauge.SetItemIndex(bad);
    gauge.SetPointerValue(99);
    gauge.SetBandStart(99);
    gauge.SetBandEnd(99);
    EXPECT_EQ(gauge.PointerValue(), 0);
    EXPECT_EQ(gauge.BandStart(), 0);
    EXPECT_EQ(gauge.BandEnd(), 0);
  }
  for (int16_t i = 0; i < LinearGauge::kItems; ++i) {
    gauge.SetItemIndex(i);
    EXPECT_EQ(gauge.PointerValue(), 10 + i);
  }
}

TEST_F(GaugeTest, NeedleIsWrittenAsSinglePrecision) {
  gauge.SetNeedleValue(25.13f);
  EXPECT_EQ(gauge.NeedleValue(), static_cast<double>(25.13f));
  EXPECT_NE(gauge.NeedleValue(), 25.13);
  gauge.SetCaption(QStringLiteral("25.13°C"));
  EXPECT_EQ(gauge.Caption(), QStringLiteral("25.13°C"));
  gauge.SetDisplaySetting(1);
  EXPECT_EQ(gauge.DisplaySetting(), 1);
}

TEST_F(GaugeTest, UserDragNotifiesEachMoveThenOneChangeClampedToTheScale) {
  SetPointer(2, 20);
  SetPointer(3, 75);
  Drag(3, QPoint(60, -300));  // far above the top of the scale
  ASSERT_EQ(events, (std::vector<std::string>{"move", "move", "move", "move", "change"}));
  EXPECT_EQ(PointerAt(3), 127);
  EXPECT_EQ(high_at_change, std::vector<double>{127});
  EXPECT_EQ(PointerAt(2), 20);
  EXPECT_EQ(gauge.DraggedPointer(), -1);

  events.clear();
  Drag(2, QPoint(60, 2000));  // far below
  EXPECT_EQ(events.back(), "change");
  EXPECT_EQ(PointerAt(2), -55);
}

TEST_F(GaugeTest, DragWithinTheScaleLandsNearTheMouse) {
  SetPointer(2, 20);
  SetPointer(3, 75);
  const QPoint at80 = gauge.PointerMarker(3);  // measure where 80 would be drawn
  SetPointer(3, 80);
  const int y80 = gauge.PointerMarker(3).y();
  SetPointer(3, 75);
  Drag(3, QPoint(at80.x(), y80 + 5));  // the press was 5 below the marker too
  EXPECT_NEAR(PointerAt(3), 80, 1.0);
  EXPECT_EQ(low_at_change.size(), 1u);
}

TEST_F(GaugeTest, OnlyAFinishedUserDragOfAPointerInUseNotifies) {
  SetPointer(2, 20);
  SetPointer(3, 75);
  SetPointer(1, 40);  // not in use: cannot be grabbed
  const QPoint marker = gauge.PointerMarker(3);
  Press(gauge, marker);
  Release(gauge, marker);  // a click without a move sets nothing
  Press(gauge, gauge.PointerMarker(1));
  Move(gauge, QPoint(60, 0));
  Release(gauge, QPoint(60, 0));
  Press(gauge, marker, Qt::RightButton);
  Move(gauge, QPoint(60, 0), Qt::RightButton);
  Release(gauge, QPoint(60, 0), Qt::RightButton);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(PointerAt(1), 40);
  EXPECT_EQ(PointerAt(3), 75);
}

TEST_F(GaugeTest, LimitsThatMeetCanBeDraggedApartEitherWay) {
  // Both limits above the scale are drawn at its top; dragging down takes the low one and
  // leaves the high one as it was, unclamped.
  SetPointer(2, 140);
  SetPointer(3, 150);
  Drag(3, QPoint(60, gauge.PointerMarker(3).y() + 60));
  EXPECT_LT(PointerAt(2), 127);
  EXPECT_EQ(PointerAt(3), 150);

  SetPointer(2, 50);
  SetPointer(3, 50);
  Drag(2, QPoint(60, gauge.PointerMarker(2).y() - 40));
  EXPECT_GT(PointerAt(3), 50);
  EXPECT_EQ(PointerAt(2), 50);
}

TEST_F(GaugeTest, HorizontalGaugeDragsAlongItsWidth) {
  gauge.resize(320, 90);
  SetPointer(2, 20);
  SetPointer(3, 75);
  const QPoint from = gauge.PointerMarker(3);
  Press(gauge, from + QPoint(4, 0));
  Move(gauge, QPoint(5000, from.y()));
  Release(gauge, QPoint(5000, from.y()));
  EXPECT_EQ(events, (std::vector<std::string>{"move", "change"}));
  EXPECT_EQ(PointerAt(3), 127);
}

TEST_F(GaugeTest, ADragCutShortByHidingTheGaugeIsUndone) {
  gauge.show();
  SetPointer(3, 75);
  const QPoint from = gauge.PointerMarker(3);
  Press(gauge, from);
  Move(gauge, from + QPoint(0, 40));
  EXPECT_NE(PointerAt(3), 75);
  gauge.hide();  // another channel selected mid-drag
  EXPECT_EQ(PointerAt(3), 75);
  EXPECT_EQ(gauge.DraggedPointer(), -1);
  Release(gauge, from + QPoint(0, 40));
  EXPECT_EQ(events, std::vector<std::string>{"move"});
  EXPECT_EQ(PointerAt(3), 75);
}

TEST_F(GaugeTest, AnEndingProgramInTheHandlerStaysInsideTheGauge) {
  SetPointer(3, 75);
  QObject::connect(&gauge, &LinearGauge::PointerChange, [] { throw platform::ProgramEnded{}; });
  EXPECT_NO_THROW(Drag(3, QPoint(60, 10)));
  EXPECT_EQ(gauge.DraggedPointer(), -1);
}

TEST_F(GaugeTest, PaintsAtAnySize) {
  SetPointer(2, 20);
  SetPointer(3, 75);
  gauge.SetItemIndex(0);
  gauge.SetBandStart(20);
  gauge.SetBandEnd(75);
  gauge.SetNeedleValue(40);
  for (QSize s : {QSize(110, 260), QSize(320, 90), QSize(0, 0), QSize(3, 3), QSize(40, 500)}) {
    gauge.resize(s);
    const QImage image = gauge.grab().toImage();
    EXPECT_EQ(image.size(), s);
  }
  gauge.resize(110, 260);
  const QImage image = gauge.grab().toImage();
  EXPECT_GT(CountColor(image, QColor(0, 160, 0)), 50);     // the OK band
  EXPECT_GT(CountColor(image, QColor(60, 120, 215)), 200); // the reading's bar
}

// The scale is kept as a picture; whatever it is drawn from, changed after a paint, gives the
// picture a gauge made that way from the start paints.
TEST_F(GaugeTest, AfterAChangeTheGaugePaintsWhatAFreshOnePaints) {
  struct Case {
    const char* change;
    std::function<void(LinearGauge&)> apply;
  };
  const Case cases[] = {
      {"scale", [](LinearGauge& g) { g.SetScale(0, 15000); }},
      {"size", [](LinearGauge& g) { g.resize(140, 300); }},
      {"orientation", [](LinearGauge& g) { g.resize(320, 90); }},
      {"font", [](LinearGauge& g) { QFont f = g.font(); f.setPixelSize(17); g.setFont(f); }},
      {"palette", [](LinearGauge& g) { QPalette p = g.palette(); p.setColor(QPalette::WindowText, Qt::darkGreen); g.setPalette(p); }},
  };
  auto make = [](LinearGauge& g) {
    g.resize(110, 260);
    g.SetScale(-55, 127);
    g.SetPointerInUse(3, true);
    g.SetNeedleValue(40);
    g.SetCaption("40°C");
  };
  for (const Case& c : cases) {
    LinearGauge painted, fresh;
    make(painted);
    painted.show();
    Flush();
    c.apply(painted);
    make(fresh);
    c.apply(fresh);
    fresh.show();
    Flush();
    EXPECT_EQ(painted.grab().toImage(), fresh.grab().toImage()) << c.change;
  }
}

// A new reading repaints only the track and the caption; on screen the gauge still shows
// what one whole paint draws.
TEST_F(GaugeTest, OnScreenEachReadingShowsAsOneWholePaintDraws) {
  SetPointer(2, 20);
  SetPointer(3, 75);
  gauge.show();
  Flush();
  // Far moves, and readings a hundredth apart that land in the same pixel or the next one.
  for (float v : {-60.0f, 0.0f, 25.06f, 25.07f, 25.09f, 25.1f, 25.4f, 25.6f, 126.5f, 130.0f, 24.97f}) {
    gauge.SetNeedleValue(v);
    gauge.SetCaption(QString::number(v) + "°C");
    Flush();
  }
  QScreen* screen = gauge.screen();
  ASSERT_NE(screen, nullptr);
  const QImage shown = screen->grabWindow(gauge.winId()).toImage().convertToFormat(QImage::Format_RGB32);
  const QImage whole = gauge.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shown, whole);
  gauge.hide();
}

}  // namespace
