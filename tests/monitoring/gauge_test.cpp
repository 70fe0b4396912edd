/*
 * Checks the Visual Display tab: the three gauges, the option buttons that pick a channel, and the
 * layout for each chip. A test presets registers, selects a channel or emits a gauge signal, and
 * then compares the board's recorded register traffic with the pointers, bands and captions. The
 * trace is shared by everything a run does, so it is cleared between preparing a channel and the
 * step under test. On the temperature gauge, item 2 is the low limit pointer, item 3 the high one,
 * and bands 0 and 1 span the two.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QRadioButton>
#include <utility>
#include <vector>

#include "monitoring/monitor_fixture.h"
#include "platform/ui/indicator_lamp.h"
#include "platform/ui/linear_gauge.h"
#include "platform/ui/strip_chart.h"
#include <QPushButton>

namespace {

using monitoring_test::MonitorRun;
using Writes = std::vector<std::pair<int, int>>;

// The gauge shows one item at a time through its current index, and the call leaves that index
// changed. The helpers therefore set it on every use instead of relying on an earlier choice.
double Pointer(platform::LinearGauge& g, int16_t item) {
  g.SetItemIndex(item);
  return g.PointerValue();
}

void SetPointer(platform::LinearGauge& g, int16_t item, double value) {
  g.SetItemIndex(item);
  g.SetPointerValue(value);
}

std::pair<float, float> Band(platform::LinearGauge& g, int16_t item) {
  g.SetItemIndex(item);
  return {g.BandStart(), g.BandEnd()};
}

// The index of the one gauge not hidden, -1 when that is not exactly one.
int ShownGauge(const qmt::frmMain& w) {
  int shown = -1;
  for (int i = 0; i < 3; ++i) {
    // isHidden looks at the gauge's own state, so the answer also holds while the window has not
    // been shown, when isVisible would be false for every gauge.
    if (w.Limits[static_cast<size_t>(i)]->isHidden()) continue;
    if (shown >= 0) return -1;
    shown = i;
  }
  return shown;
}

// As the user clicks the channel's option button.
void Select(qmt::frmMain& w, int16_t channel) { w.optMeasure[static_cast<size_t>(channel)]->click(); }

// Temperature registers hold degrees plus 64: 0x8B is 139, giving 75, and 0x54 is 84, giving 20.
// The two bytes differ so that swapped limits would be noticed.
TEST(Gauge, SelectingATemperatureChannelLoadsItsLimitsHighFirst) {
  struct Case {
    int16_t channel;
    int high_register, low_register;
    const char* caption;
  } cases[] = {{0, 0x0B, 0x0C, "Local"}, {1, 0x0E, 0x0F, "Remote1"}, {2, 0x11, 0x12, "Remote2"}};
  for (const Case& c : cases) {
    MonitorRun r;
    r.Set(c.high_register, 0x8B);
    r.Set(c.low_register, 0x54);
    Select(*r.w, c.channel);
    platform::LinearGauge& g = *r.w->Limits[0];
    EXPECT_EQ(r.t.RegisterReads(), (std::vector<int32_t>{c.high_register, c.low_register}));
    EXPECT_TRUE(r.t.RegisterWrites().empty()) << "a pointer set from code writes nothing";
    EXPECT_EQ(Pointer(g, 3), 75);
    EXPECT_EQ(Pointer(g, 2), 20);
    EXPECT_EQ(Band(g, 0), std::make_pair(20.0f, 75.0f));
    EXPECT_EQ(Band(g, 1), std::make_pair(20.0f, 75.0f));
    EXPECT_EQ(ShownGauge(*r.w), 0);
    EXPECT_EQ(r.w->lblBargraph->text().toStdString(), c.caption);
  }
}

TEST(Gauge, FanChannelsShowTheSpeedGaugeAndReadNothing) {
  for (int16_t channel : {3, 4}) {
    MonitorRun r;
    // 11 marks the low pointer of the temperature gauge, so a fan selection that reloaded the
    // temperature limits would overwrite it.
    SetPointer(*r.w->Limits[0], 2, 11);
    Select(*r.w, channel);
    EXPECT_TRUE(r.t.RegisterReads().empty());
    EXPECT_EQ(ShownGauge(*r.w), 1);
    EXPECT_EQ(Pointer(*r.w->Limits[0], 2), 11) << "the temperature pointers are left alone";
    EXPECT_EQ(r.w->lblBargraph->text().toStdString(), channel == 3 ? "Fan1" : "Fan2");
  }
}

// The register is a share of 255: 128 * 100 / 255 = 50.196 loads as 50.2, and 1 gives 0.392,
// loaded as .39.
TEST(Gauge, ThermLimitLoadsAsAPercentageRoundedToTwoDecimals) {
  struct Case {
    int value;
    double percent;
  } cases[] = {{0xFF, 100}, {128, 50.2}, {0, 0}, {1, .39}};
  for (const Case& c : cases) {
    MonitorRun r;
    r.Set(0x19, c.value);
    Select(*r.w, 5);
    EXPECT_EQ(r.t.RegisterReads(), std::vector<int32_t>{0x19});
    EXPECT_EQ(Pointer(*r.w->Limits[2], 3), c.percent);
    EXPECT_EQ(ShownGauge(*r.w), 2);
    EXPECT_TRUE(r.t.RegisterWrites().empty());
  }
}

TEST(Gauge, DraggedTemperatureLimitsWriteLowFirstThenHigh) {
  struct Case {
    int16_t channel;
    double low_pointer, high_pointer;
    Writes writes;
  } cases[] = {
      {0, 10, 80, {{0x0C, 0x4A}, {0x0B, 0x90}}},
      {1, 10, 80, {{0x0F, 0x4A}, {0x0E, 0x90}}},
      {2, 10, 80, {{0x12, 0x4A}, {0x11, 0x90}}},
      {0, 20.5, 21.5, {{0x0C, 84}, {0x0B, 86}}},   // halves go to the even neighbour
      {0, -64, 191, {{0x0C, 0x00}, {0x0B, 0xFF}}},  // the register's whole range
      {0, -70, 200, {{0x0C, 0x00}, {0x0B, 0xFF}}},  // held at the byte's edges, not wrapped
  };
  for (const Case& c : cases) {
    MonitorRun r;
    Select(*r.w, c.channel);
    // Selecting the channel has already read its limits; with the trace cleared, the writes below
    // can come from the pointer change alone.
    r.t.board->ClearTrace();
    platform::LinearGauge& g = *r.w->Limits[0];
    SetPointer(g, 3, c.high_pointer);
    SetPointer(g, 2, c.low_pointer);
    // Setting a pointer from code writes no register, so the signal that a finished drag would
    // send is emitted by hand once both pointers stand.
    emit g.PointerChange();
    EXPECT_EQ(r.t.RegisterWrites(), c.writes) << c.channel << " " << c.low_pointer;
    // The bands follow the pointers as dragged, even where the register value was held at an edge:
    // for -70 and 200 they span -70 to 200.
    const auto band = std::make_pair(static_cast<float>(c.low_pointer), static_cast<float>(c.high_pointer));
    EXPECT_EQ(Band(g, 0), band);
    EXPECT_EQ(Band(g, 1), band);
  }
}

TEST(Gauge, TemperaturePointerChangeWithNoTemperatureChannelSelectedWritesNothing) {
  MonitorRun r;
  Select(*r.w, 3);
  // The handler is called directly, once with a fan selected and once in a run where no channel
  // was ever chosen. Neither case has a limit register to write.
  r.w->Limits_PointerChange(0);
  MonitorRun none;
  none.w->Limits_PointerChange(0);
  EXPECT_TRUE(r.t.RegisterWrites().empty());
  EXPECT_TRUE(none.t.RegisterWrites().empty());
}

// 50 * 255 / 100 = 127.5 is written as 128, and 50.2 gives 128.01, also 128. 100.5 would give
// 256.3 and -3 a negative value, so both are held within 0 to 255.
TEST(Gauge, DraggedThermLimitWritesThePercentageOf255) {
  struct Case {
    double pointer;
    int value;
  } cases[] = {{50, 128}, {100, 255}, {0, 0}, {100.5, 255}, {50.2, 128}, {-3, 0}};
  for (const Case& c : cases) {
    MonitorRun r;
    Select(*r.w, 5);
    r.t.board->ClearTrace();
    SetPointer(*r.w->Limits[2], 3, c.pointer);
    emit r.w->Limits[2]->PointerChange();
    EXPECT_EQ(r.t.RegisterWrites(), (Writes{{0x19, c.value}})) << c.pointer;
  }
}

TEST(Gauge, PointerMoveRedrawsTheBandsAndTouchesNoRegister) {
  MonitorRun r;
  r.Set(0x0B, 0x8B);
  r.Set(0x0C, 0x54);
  Select(*r.w, 0);
  r.t.board->ClearTrace();
  platform::LinearGauge& g = *r.w->Limits[0];
  SetPointer(g, 2, 5);
  SetPointer(g, 3, 90);
  // A move is reported while the pointer is still being dragged. The bands follow it at once, but
  // the register keeps 0x8B until PointerChange.
  emit g.PointerMove();
  EXPECT_TRUE(r.t.board->trace().empty());
  EXPECT_EQ(Band(g, 0), std::make_pair(5.0f, 90.0f));
  EXPECT_EQ(Band(g, 1), std::make_pair(5.0f, 90.0f));
  EXPECT_EQ(r.t.board->Register(0x0B), 0x8B);

  // The speed gauge has no limit to write, and the percentage gauge writes on a change but not on
  // a move, so the trace stays empty.
  emit r.w->Limits[1]->PointerChange();
  emit r.w->Limits[1]->PointerMove();
  emit r.w->Limits[2]->PointerMove();
  EXPECT_TRUE(r.t.board->trace().empty());
}

// For temperatures the first register holds 256ths and the second degrees plus 64: 0x59 is 25 and
// 0x21 adds 33 / 256, giving 25.129, shown as 25.13. Fan speed falls as the 16-bit count rises:
// 0x0400 gives 4800 and twice that, 0x0800, gives 2400. THERM% is 100 / 255 = 39.22%.
TEST(Gauge, NeedleAndCaptionOfTheSelectedChannel) {
  struct Case {
    int16_t channel;
    std::vector<std::pair<int, int>> registers;
    int gauge;
    const char* caption;
    std::vector<int32_t> reads;
  } cases[] = {
      {0, {{0x40, 0x21}, {0x41, 0x59}}, 0, "25.13\u00B0C", {0x40, 0x41}},
      {1, {{0x42, 0x80}, {0x43, 0x59}}, 0, "25.5\u00B0C", {0x42, 0x43}},
      {2, {{0x44, 0x00}, {0x45, 0x40}}, 0, "0\u00B0C", {0x44, 0x45}},
      {3, {{0x4A, 0x00}, {0x4B, 0x04}}, 1, "4800RPM", {0x4A, 0x4B}},
      {4, {{0x4C, 0x00}, {0x4D, 0x08}}, 1, "2400RPM", {0x4C, 0x4D}},
      {5, {{0x4E, 100}}, 2, "39.22%", {0x4E}},
  };
  for (const Case& c : cases) {
    MonitorRun r;
    for (auto [address, value] : c.registers) r.Set(address, value);
    r.w->optMeasure[static_cast<size_t>(c.channel)]->setChecked(true);
    r.t.board->ClearTrace();
    r.w->UpdateGauge();  // monitoring off: the gauge measures its channel itself
    platform::LinearGauge& g = *r.w->Limits[static_cast<size_t>(c.gauge)];
    EXPECT_EQ(r.t.RegisterReads(), c.reads);
    EXPECT_EQ(g.Caption().toStdString(), c.caption);
    // The needle takes the reading unrounded; two decimals apply to the caption alone.
    EXPECT_EQ(g.NeedleValue(), r.mon().Readings[static_cast<size_t>(c.channel)]);
    EXPECT_EQ(g.DisplaySetting(), 1);
  }
}

TEST(Gauge, WithMonitoringOnTheGaugeShowsTheLastReadingWithoutReading) {
  MonitorRun r;
  r.mon().MonitorOn = true;
  // 25.125 is exact in binary, so this is a true tie between 25.12 and 25.13 and shows which way
  // the caption rounds.
  r.mon().Readings[1] = 25.125f;
  r.w->optMeasure[1]->setChecked(true);
  r.t.board->ClearTrace();
  r.w->UpdateGauge();
  EXPECT_TRUE(r.t.RegisterReads().empty());
  EXPECT_EQ(r.w->Limits[0]->Caption().toStdString(), "25.12\u00B0C") << "the tie goes to even";
}

TEST(Gauge, WithNoChannelSelectedUpdateGaugeDoesNothing) {
  MonitorRun r;
  // Non-zero readings and a known caption make any update visible, even one that falls back to
  // some default channel.
  r.mon().Readings = {10, 10, 10, 10, 10, 10};
  for (platform::LinearGauge* g : r.w->Limits) g->SetCaption("before");
  r.w->UpdateGauge();
  EXPECT_TRUE(r.t.board->trace().empty());
  for (platform::LinearGauge* g : r.w->Limits) EXPECT_EQ(g->Caption().toStdString(), "before");
}

TEST(VisualDisplay, FirstShowSelectsLocalThenReloadsTheSelectedChannel) {
  MonitorRun r;
  r.mon().TimerInterval = 45;
  r.Set(0x0B, 0x8B);
  r.Set(0x0C, 0x54);
  r.w->SetUpVisualDisplay();
  EXPECT_TRUE(r.w->optMeasure[0]->isChecked());
  // Selecting Local runs its click, the set-up calls it once more, then the selected channel is
  // reloaded: three loads.
  EXPECT_EQ(r.t.RegisterReads(), (std::vector<int32_t>{0x0B, 0x0C, 0x0B, 0x0C, 0x0B, 0x0C}));
  EXPECT_EQ(r.w->tmrMain->Interval(), 45);
  EXPECT_TRUE(r.mon().VisualSetUp);
  EXPECT_EQ(Pointer(*r.w->Limits[0], 3), 75);

  r.w->optMeasure[5]->click();
  r.t.board->ClearTrace();
  r.mon().TimerInterval = 90;
  r.w->SetUpVisualDisplay();
  // A later show keeps the user's channel: only the THERM% limit is read, and Local is not
  // selected again.
  EXPECT_EQ(r.t.RegisterReads(), std::vector<int32_t>{0x19});
  EXPECT_EQ(r.w->tmrMain->Interval(), 45) << "the one-time step does not run again";
  EXPECT_EQ(ShownGauge(*r.w), 2);
}

// Shows the window on the Visual Display tab, which runs the tab's set-up, and lays it out.
void ShowVisualDisplay(qmt::frmMain& w) {
  w.resize(900, 650);
  w.show();
  w.SSTab1->setCurrentIndex(2);
  // Positions are valid only after the pending show and layout events have run, so they are
  // handled before a caller reads y().
  QApplication::processEvents();
}

TEST(VisualDisplay, SingleRemoteChipLayoutIsMadeOnce) {
  // The dual-remote window serves as the ruler: row positions are taken from it at the same window
  // size, so the test holds no pixel numbers that depend on fonts or style.
  MonitorRun design("QMT4472");
  ShowVisualDisplay(*design.w);
  MonitorRun r("QMT4471");
  qmt::frmMain& w = *r.w;
  ShowVisualDisplay(w);

  for (size_t hidden : {2, 4}) {
    EXPECT_TRUE(w.optMeasure[hidden]->isHidden());
    EXPECT_TRUE(w.tglAlert[hidden]->isHidden());
  }
  // The remaining rows close up: Fan takes Remote2's place and THERM% Fan1's.
  const int top2 = design.w->optMeasure[2]->y();
  const int top3 = design.w->optMeasure[3]->y();
  const int lamp2 = design.w->tglAlert[2]->y();
  const int lamp3 = design.w->tglAlert[3]->y();
  // If the layout had not run, both tops could be equal and the comparisons below would pass
  // without any row having moved.
  EXPECT_LT(top2, top3);
  EXPECT_EQ(w.optMeasure[5]->y(), top3);
  EXPECT_EQ(w.tglAlert[5]->y(), lamp3);
  EXPECT_EQ(w.optMeasure[3]->y(), top2);
  EXPECT_EQ(w.tglAlert[3]->y(), lamp2);
  EXPECT_EQ(w.optMeasure[1]->text().toStdString(), "Remote");
  EXPECT_EQ(w.optMeasure[3]->text().toStdString(), "Fan");

  struct Label {
    platform::StripChart* chart;
    int16_t index;
    const char* text;
    double y;  // negative: not moved, only the text checked
  } labels[] = {
      {w.stpTempFan, 3, "", -1},      {w.stpTempFan, 7, "THERM%", 0.18}, {w.stpTempFan, 2, "Remote", -1},
      {w.stpTempFan, 5, "", -1},      {w.stpTempFan, 6, "", -1},         {w.stpTempFan, 1, "Local", -1},
      {w.stpTemp, 2, "Remote", -1},   {w.stpTemp, 3, "", -1},            {w.stpTemp, 4, "THERM%", 0.18},
      {w.stpFan, 1, "", -1},          {w.stpFan, 2, "", -1},             {w.stpFan, 0, "Fan Speed", -1},
  };
  for (const Label& l : labels) {
    // LabelText and LabelY refer to the label chosen here, so the index has to be set before
    // either is read.
    l.chart->SetLabelIndex(l.index);
    EXPECT_EQ(l.chart->LabelText().toStdString(), l.text) << l.index;
    if (l.y >= 0) {
      EXPECT_DOUBLE_EQ(l.chart->LabelY(), l.y) << l.index;
    }
  }

  // Shown again: nothing moves and the labels keep their new texts.
  w.SSTab1->setCurrentIndex(0);
  // Leaving the tab and coming back runs the set-up a second time. A layout step that was repeated
  // would shift the rows again or change the label texts.
  w.SSTab1->setCurrentIndex(2);
  QApplication::processEvents();
  EXPECT_EQ(w.optMeasure[5]->y(), top3);
  EXPECT_EQ(w.optMeasure[3]->y(), top2);
  w.stpTempFan->SetLabelIndex(2);
  EXPECT_EQ(w.stpTempFan->LabelText().toStdString(), "Remote");
}

TEST(VisualDisplay, TheDualRemoteChipKeepsItsDesignLayout) {
  MonitorRun r("QMT4472");
  const int top5 = r.w->optMeasure[5]->y();
  r.w->SetUpVisualDisplay();
  EXPECT_FALSE(r.w->optMeasure[2]->isHidden());
  EXPECT_EQ(r.w->optMeasure[5]->y(), top5);
  EXPECT_EQ(r.w->optMeasure[1]->text().toStdString(), "Remote1");
  // The same label is blank on the single-remote chip, so its text shows that the relabelling was
  // skipped here.
  r.w->stpTemp->SetLabelIndex(3);
  EXPECT_EQ(r.w->stpTemp->LabelText().toStdString(), "Remote2");
}

}  // namespace

namespace {

// Configuration1 starts at 0x80 and is written as 0x81: bit 0 is set and the top bit survives,
// which is why the register is read before the write.
TEST(VisualDisplay, EasySetupLoadsTheLocalLimitsOnceMoreWhenItSelectsLocal) {
  MonitorRun r;
  r.Set(0x01, 0x80);
  r.w->cmdEasySetup->click();
  // Configuration1 and its read-back, the selection's own click, then Easy Setup's call.
  EXPECT_EQ(r.t.RegisterReads(), (std::vector<int32_t>{0x01, 0x01, 0x0B, 0x0C, 0x0B, 0x0C}));
  EXPECT_EQ(r.t.RegisterWrites(), (Writes{{0x01, 0x81}}));

  // On the second click Local is already selected, so no selection click runs and one of the two
  // limit loads falls away.
  r.t.board->ClearTrace();
  r.w->cmdEasySetup->click();
  EXPECT_EQ(r.t.RegisterReads(), (std::vector<int32_t>{0x01, 0x01, 0x0B, 0x0C})) << "Local already selected";
}

}  // namespace
