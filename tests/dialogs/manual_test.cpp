/*
 * Opens the manual fan-speed dialog from the main window's button and checks what it shows and
 * which chip registers it touches. A test plants fan counts with SetCount, opens the dialog,
 * clears the board's trace, then moves a slider or fires the timer and compares the recorded
 * traffic with an expected list. Speed and count are tied by count = 4915200 / RPM. The trace has
 * to be cleared after opening wherever the loading reads must not count. A closed dialog is
 * destroyed by a deferred delete, so its pointer is expected to be null only after Flush.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/frmManual.h"
#include "monitoring/monitor_fixture.h"
#include "platform/ui/gslider.h"

namespace {

using Writes = std::vector<std::pair<int, int>>;
using Reads = std::vector<int32_t>;

// The two speed pairs in the order a load reads them: low byte before high, fan 1 before fan 2.
// Writes go the other way round, high byte first.
const Reads kSpeedReads{0x2A, 0x2B, 0x2C, 0x2D};

Reads Twice(const Reads& r) {
  Reads out = r;
  out.insert(out.end(), r.begin(), r.end());
  return out;
}

// Where the slider draws its handle, as the slider itself lays it out.
QPoint HandleCentre(const QSlider& s) {
  // QSlider's own initStyleOption is protected, so the option is filled by hand from the public
  // getters.
  QStyleOptionSlider opt;
  opt.initFrom(&s);
  opt.orientation = s.orientation();
  opt.minimum = s.minimum();
  opt.maximum = s.maximum();
  opt.sliderPosition = s.sliderPosition();
  opt.sliderValue = s.value();
  opt.singleStep = s.singleStep();
  opt.pageStep = s.pageStep();
  opt.tickPosition = s.tickPosition();
  opt.tickInterval = s.tickInterval();
  // A vertical slider has its maximum at the top unless inverted, hence the negation for that
  // orientation alone. A wrong flag would mirror the handle's place and the press would miss it.
  opt.upsideDown = s.orientation() == Qt::Vertical ? !s.invertedAppearance() : s.invertedAppearance();
  opt.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
  return s.style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, &s).center();
}

// The main window with its timer on, ticked by hand, and the fans' speed pairs set.
struct ManualRun : monitoring_test::MonitorRun {
  explicit ManualRun(const std::string& chip = "QMT4472") : MonitorRun(chip) {
    timer = dynamic_cast<platform::ManualTimer*>(w->tmrMain.get());
    timer->SetEnabled(true);
  }

  // Splits a 16-bit count over the pair whose high register is given: SetCount(0x2B, 0x04CD) puts
  // 0xCD in 0x2A and 0x04 in 0x2B.
  void SetCount(int high, int count) {
    Set(high - 1, count & 0xFF);
    Set(high, count >> 8);
  }

  qmt::frmManual* Open() {
    w->cmdManual->click();
    return t.run->manual.data();
  }

  // Runs pending deleteLater calls now, as no event loop is running in a test to do it. Without
  // this a closed dialog would still exist when its pointer is checked.
  static void Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  platform::ManualTimer* timer = nullptr;
};

TEST(ManualDialog, OpeningRunsTheLoadStepTwiceAndWritesNothing) {
  ManualRun r;
  r.SetCount(0x2B, 0x1000);  // 1200 RPM
  r.SetCount(0x2D, 0x099A);  // 2000 RPM
  qmt::frmManual* d = r.Open();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(d->windowTitle(), "Manual RPM Mode");
  EXPECT_EQ(r.t.RegisterReads(), Twice(kSpeedReads));
  EXPECT_TRUE(r.t.RegisterWrites().empty());
  EXPECT_TRUE(r.t.run->dialogs.ManualOpen);
  // 4915200 / 4096 is exactly 1200; 4915200 / 2458 is 1999.67, shown as 2000.
  EXPECT_EQ(d->sldFan[0]->Value(), 1200);
  EXPECT_EQ(d->sldFan[1]->Value(), 2000);

  // Pressed again while open: the same dialog re-reads the chip once and resets the sliders.
  d->sldFan[0]->SetValue(9000);
  r.SetCount(0x2B, 0x04CD);  // 3999 RPM
  r.t.board->ClearTrace();
  EXPECT_EQ(r.Open(), d);
  EXPECT_EQ(r.t.RegisterReads(), kSpeedReads);
  EXPECT_TRUE(r.t.RegisterWrites().empty());
  EXPECT_EQ(d->sldFan[0]->Value(), 3999);
  EXPECT_EQ(d->sldFan[1]->Value(), 2000);
}

TEST(ManualDialog, DesignedCaptionsOnTheQmt4472) {
  ManualRun r;
  qmt::frmManual* d = r.Open();
  EXPECT_EQ(d->sldFan[0]->Caption(), "Fan1");
  EXPECT_EQ(d->sldFan[1]->Caption(), "Fan2");
  for (platform::GSlider* s : d->sldFan) {
    EXPECT_FALSE(s->isHidden());
    EXPECT_EQ(std::pair(s->Min(), s->Max()), std::pair(75, 15000));
    EXPECT_EQ(s->slider()->orientation(), Qt::Vertical);
    EXPECT_EQ(s->toolTip(), "Slide this to adjust the Fan Speed");
  }
  EXPECT_EQ(d->Label1->text(), "Set required RPM values for Fan1, Fan2");
  EXPECT_EQ(d->Label2[0]->text(), "Fan1 Current Speed");
  EXPECT_EQ(d->Label2[1]->text(), "Fan2 Current Speed");
  for (QLabel* l : d->lblFanSpeed) {
    EXPECT_EQ(l->text(), "0");
    EXPECT_FALSE(l->isHidden());
    EXPECT_EQ(l->palette().color(l->foregroundRole()), QColor(255, 0, 0));
  }
  EXPECT_EQ(d->cmdClose->text(), "Close");
  EXPECT_EQ(d->sldFan[0]->x(), 24);
  EXPECT_EQ(d->sldFan[1]->x(), 96);
}

TEST(ManualDialog, TheQmt4471ShowsOneFanWhereFan2Stood) {
  ManualRun r("QMT4471");
  qmt::frmManual* d = r.Open();
  EXPECT_TRUE(d->sldFan[1]->isHidden());
  EXPECT_TRUE(d->lblFanSpeed[1]->isHidden());
  EXPECT_TRUE(d->Label2[1]->isHidden());
  EXPECT_FALSE(d->sldFan[0]->isHidden());
  EXPECT_FALSE(d->lblFanSpeed[0]->isHidden());
  EXPECT_EQ(d->Label1->text(), "");
  EXPECT_EQ(d->Label2[0]->text(), "Current Fan Speed");
  EXPECT_EQ(d->sldFan[0]->Caption(), "Fan");
  // 1440 twips at 15 per pixel is 96, the x of the second slider on the two-fan chip.
  EXPECT_EQ(d->sldFan[0]->x(), 1440 / 15);
  // The hidden slider's pair is read too.
  EXPECT_EQ(r.t.RegisterReads(), Twice(kSpeedReads));
}

TEST(ManualDialog, EveryMoveOfASliderWritesItsFanHighByteFirst) {
  struct Case {
    size_t fan;
    int rpm;
    Writes writes;
  } cases[] = {
      {0, 1200, {{0x2B, 0x10}, {0x2A, 0x00}}},
      {1, 1200, {{0x2D, 0x10}, {0x2C, 0x00}}},
      {1, 4000, {{0x2D, 0x04}, {0x2C, 0xCD}}},  // count 1228.8 rounds to 1229
      {0, 15000, {{0x2B, 0x01}, {0x2A, 0x48}}},  // count 328
      // The slowest speed's count, 65536, is one above what the pair holds.
      {0, 75, {{0x2B, 0xFF}, {0x2A, 0x00}}},
  };
  for (const Case& c : cases) {
    ManualRun r;
    // 600 RPM, a speed none of the cases asks for. QSlider signals no change when set to the value
    // it already has, so a case equal to the loaded speed would write nothing.
    r.SetCount(0x2B, 0x2000);
    r.SetCount(0x2D, 0x2000);
    qmt::frmManual* d = r.Open();
    r.t.board->ClearTrace();
    d->sldFan[c.fan]->slider()->setValue(c.rpm);
    EXPECT_EQ(r.t.RegisterWrites(), c.writes) << c.fan << " " << c.rpm;
    EXPECT_TRUE(r.t.RegisterReads().empty());
  }

  // A key step moves by the small step and writes once.
  ManualRun r;
  r.SetCount(0x2B, 0x1000);
  qmt::frmManual* d = r.Open();
  r.t.board->ClearTrace();
  // The small step is 50 RPM, so 1200 becomes 1250.
  d->sldFan[0]->slider()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(d->sldFan[0]->Value(), 1250);
  EXPECT_EQ(r.t.RegisterWrites(), (Writes{{0x2B, 0x0F}, {0x2A, 0x5C}}));  // count 3932.16 -> 3932
}

TEST(ManualDialog, ADragWritesAtEveryMoveAndAPressThatMovesNothingWritesNothing) {
  for (size_t fan : {0, 1}) {
    SCOPED_TRACE(fan);
    const int high = fan == 0 ? 0x2B : 0x2D;
    ManualRun r;
    // The middle leaves room for the 45 pixels of downward drag and stays well above 75 RPM, where
    // the count no longer fits the pair and the formula below would not match the bytes written.
    r.SetCount(0x2B, 0x0290);  // 7493 RPM, near the middle
    r.SetCount(0x2D, 0x0290);
    qmt::frmManual* d = r.Open();
    QSlider* s = d->sldFan[fan]->slider();
    const QPoint grip = HandleCentre(*s);
    r.t.board->ClearTrace();
    QTest::mousePress(s, Qt::LeftButton, {}, grip);
    ASSERT_TRUE(s->isSliderDown());
    EXPECT_TRUE(r.t.RegisterWrites().empty()) << "the press moved nothing";

    int before = s->value();
    // The offsets are measured from the grip point, not from the previous move, and pulling down
    // lowers the speed. The trace is emptied for each one, so every move has to produce its own
    // pair of writes.
    for (int down : {10, 25, 45}) {
      r.t.board->ClearTrace();
      QTest::mouseMove(s, grip + QPoint(0, down));
      const int rpm = s->value();
      EXPECT_LT(rpm, before) << down;
      // Rounded to the nearest whole count: 7493 RPM gives 655.97, so 656.
      const int count = static_cast<int>(std::nearbyint(4915200.0 / rpm));
      EXPECT_EQ(r.t.RegisterWrites(), (Writes{{high, count >> 8}, {high - 1, count & 0xFF}})) << down;
      before = rpm;
    }
    r.t.board->ClearTrace();
    QTest::mouseRelease(s, Qt::LeftButton, {}, grip + QPoint(0, 45));
    EXPECT_TRUE(r.t.RegisterWrites().empty()) << "the release moved nothing";

    const QPoint now = HandleCentre(*s);
    QTest::mousePress(s, Qt::LeftButton, {}, now);
    QTest::mouseRelease(s, Qt::LeftButton, {}, now);
    EXPECT_EQ(s->value(), before);
    EXPECT_TRUE(r.t.RegisterWrites().empty()) << "a click on the handle";
  }
}

TEST(ManualDialog, SpeedsOutsideTheSliderRangeShowAtItsEndsAndAreNotWrittenBack) {
  struct Case {
    int count;
    double shown;
  } cases[] = {
      {0xFFFF, 75},     // the slowest speed
      {0x0000, 75},     // a stopped fan reads 0 RPM
      {0x0100, 15000},  // 19200 RPM
      {0x0001, 15000},
  };
  for (const Case& c : cases) {
    ManualRun r;
    r.SetCount(0x2B, c.count);
    r.SetCount(0x2D, c.count);
    qmt::frmManual* d = r.Open();
    EXPECT_EQ(d->sldFan[0]->Value(), c.shown) << c.count;
    EXPECT_EQ(d->sldFan[1]->Value(), c.shown) << c.count;
    // The trace has not been cleared since the run began, so this covers both passes of the load
    // step: showing the nearest end of the range must not change the fan's speed.
    EXPECT_TRUE(r.t.RegisterWrites().empty());
  }
}

TEST(ManualDialog, TheMainTimerWritesTheSpeedLabelsWhileOpen) {
  struct Case {
    const char* chip;
    const char* fan1;
    const char* fan2;
  } cases[] = {{"QMT4472", "4000 RPM", "2400.5 RPM"}, {"QMT4471", "4000 RPM", "0"}};
  for (const Case& c : cases) {
    ManualRun r(c.chip);
    qmt::frmManual* d = r.Open();
    // Slots 3 and 4 hold the two fans' speeds. The float 2400.5 is exact in binary, so its text
    // has no stray digits.
    r.mon().Readings[3] = 4000;
    r.mon().Readings[4] = 2400.5f;
    r.t.board->ClearTrace();
    ASSERT_TRUE(r.timer->Fire());
    EXPECT_EQ(d->lblFanSpeed[0]->text(), c.fan1) << c.chip;
    EXPECT_EQ(d->lblFanSpeed[1]->text(), c.fan2) << c.chip;
    // The labels show the readings; the tick reads no register for them.
    EXPECT_TRUE(r.t.board->trace().empty());
  }
}

TEST(ManualDialog, EveryRoadOutStopsTheLabelsAndReopeningLoadsAgain) {
  enum class Road { CloseButton, CloseBox, Delete };
  for (Road road : {Road::CloseButton, Road::CloseBox, Road::Delete}) {
    ManualRun r;
    qmt::frmManual* d = r.Open();
    ASSERT_TRUE(r.t.run->dialogs.SetFanSpeedLabel);
    // What the main timer holds: it must never reach a destroyed dialog.
    const auto hook = r.t.run->dialogs.SetFanSpeedLabel;
    // The first two roads leave the destruction to Flush, while delete destroys the dialog on the
    // spot. In all three the open flag and the label hook must be clear before Flush runs.
    if (road == Road::CloseButton) d->cmdClose->click();
    if (road == Road::CloseBox) d->close();
    if (road == Road::Delete) delete d;
    EXPECT_FALSE(r.t.run->dialogs.ManualOpen);
    EXPECT_FALSE(r.t.run->dialogs.SetFanSpeedLabel);
    ManualRun::Flush();
    EXPECT_EQ(r.t.run->manual.data(), nullptr);
    // The copied hook outlives the dialog, so the call has to find out by itself that the target
    // is gone and do nothing.
    hook(0, "1 RPM");
    r.mon().Readings[3] = 4000;
    EXPECT_TRUE(r.timer->Fire());

    r.t.board->ClearTrace();
    qmt::frmManual* again = r.Open();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(r.t.RegisterReads(), Twice(kSpeedReads));
    EXPECT_TRUE(r.t.run->dialogs.ManualOpen);
    EXPECT_EQ(again->lblFanSpeed[0]->text(), "0");
    r.timer->Fire();
    EXPECT_EQ(again->lblFanSpeed[0]->text(), "4000 RPM");
  }
}

TEST(ManualDialog, ClosingTheMainWindowClosesTheDialog) {
  ManualRun r;
  r.Open();
  r.w->close();
  EXPECT_FALSE(r.t.run->dialogs.ManualOpen);
  EXPECT_FALSE(r.t.run->dialogs.SetFanSpeedLabel);
  ManualRun::Flush();
  EXPECT_EQ(r.t.run->manual.data(), nullptr);
}

}  // namespace
