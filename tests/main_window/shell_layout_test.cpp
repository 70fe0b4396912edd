/*
 * Checks the main window as it stands right after construction, before it is shown: the tabs, the
 * names and captions of its controls, the tooltips, the gauge scales and the timer. Each test gets
 * its own window from the fixture and only reads from it, so the order of the tests doesn't
 * matter.
 */
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>

#include "main_window/frmMain.h"
#include "platform/ui/indicator_lamp.h"
#include "platform/ui/linear_gauge.h"
#include "platform/ui/strip_chart.h"
#include "support/test_run.h"

namespace {

using testing_support::TestRun;

// The text a captioned control shows: a label's text, a button's caption, a frame's title.
QString Caption(const QWidget* w) {
  // None of the three types derives from another, so a widget matches at most one cast. Check
  // boxes and radio buttons are QAbstractButtons too and need no case of their own.
  if (const auto* l = qobject_cast<const QLabel*>(w)) return l->text();
  if (const auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
  if (const auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
  // Any other widget type yields a readable placeholder, so a failed comparison shows that the
  // type was the problem.
  return "<no caption>";
}

struct ShellLayout : ::testing::Test {
  // Must be declared before main, whose initializer already uses t.run.
  TestRun t;
  qmt::frmMain* main = new qmt::frmMain(*t.run, false);
};

TEST_F(ShellLayout, TabsAreNumberedAsTheTimerAndTabClickExpect) {
  ASSERT_EQ(main->SSTab1->count(), 4);
  EXPECT_EQ(main->SSTab1->tabText(0), "About");
  EXPECT_EQ(main->SSTab1->tabText(1), "Register Access");
  EXPECT_EQ(main->SSTab1->tabText(2), "Visual Display");
  EXPECT_EQ(main->SSTab1->tabText(3), "Control");
  EXPECT_EQ(main->SSTab1->currentIndex(), 0);
  EXPECT_TRUE(main->isHidden());
}

TEST_F(ShellLayout, ControlsCarryTheirNamesAndCaptions) {
  // The first string is the Qt object name, the second the exact text. The trailing space in
  // "Register Map " and the space before the dots in "Recall Previous Setup ..." therefore count.
  const std::pair<const char*, const char*> captions[] = {
      {"Label1", "Evaluation"}, {"Label2", "Software"}, {"Label3", "Version"},
      {"fraBits", "Bit Display"}, {"Frame3", "Register Details"}, {"Label7", "Register"},
      {"Label8", "Address"}, {"Label9", "Current Value (Hex)"},
      {"Label10", "Current Value (Dec)"}, {"Frame4", "Register Map "},
      {"Frame6", "Read/Write"}, {"Label11", "Address"}, {"Label5", "Value(Hex)"},
      {"Label6", "Value(Dec)"}, {"cmdRead", "Read"}, {"cmdWrite", "Write"},
      {"chkContRead", "Continuous Read"}, {"Frame2", "Alerts"},
      {"Label12", "Select Channel to view value/limits:"}, {"optMeasure0", "Local"},
      {"optMeasure1", "Remote1"}, {"optMeasure2", "Remote2"}, {"optMeasure3", "Fan1"},
      {"optMeasure4", "Fan2"}, {"optMeasure5", "THERM%"}, {"cmdEasySetup", "Easy Setup"},
      {"cmdGraphOptions", "Options"}, {"cmdSetUpLog", "Setup Log"},
      {"Frame1", "Fan Control"}, {"cmdAuto", "Automatic Control..."},
      {"cmdConParam", "Fan Configuration..."}, {"cmdManual", "Manual RPM..."},
      {"cmdSetLookups", "Set Lookup Table..."}, {"Frame7", "THERM Control"},
      {"cmdThermTemp", "THERM Temperature..."}, {"cmdThermTimer", "THERM Timer..."},
      {"Frame9", "Heater Control"}, {"cmdHeaters", "On-Board Heaters"},
      {"Frame5", "File I/O"}, {"cmdSaveRegs", "Save Current Setup..."},
      {"cmdRecallRegs", "Recall Previous Setup ..."}, {"cmdLogData", "Log Data To File..."},
      {"Label4", "Log Entries"}, {"lblLogEntries", "0"}};
  for (const auto& [name, text] : captions) {
    const auto* w = main->findChild<QWidget*>(name);
    // Ends the test at a missing control, since w is dereferenced below.
    ASSERT_NE(w, nullptr) << name;
    EXPECT_EQ(Caption(w).toStdString(), text) << name;
    EXPECT_TRUE(w->isEnabled()) << name;
  }
  for (int i = 0; i < 8; ++i) {
    EXPECT_NE(main->findChild<QLabel*>(QString("lblBit%1").arg(i)), nullptr);
    EXPECT_NE(main->findChild<QLabel*>(QString("lblInfo%1").arg(i)), nullptr);
  }
}

TEST_F(ShellLayout, TooltipsGaugesLampsAndTimerAsDesigned) {
  for (auto* lamp : main->tglAlert)
    EXPECT_EQ(lamp->toolTip(), "Interrupt Status: Green=OK, Red=Bad, Invisible=Disabled");
  for (auto* chart : {main->stpTempFan, main->stpFan, main->stpTemp})
    EXPECT_EQ(chart->toolTip(), "Drag the arrows at the edges of this graph to zoom in and out");
  // Entry i belongs to Limits[i], so Limits[0] must run from -55 to 127.
  const std::pair<double, double> scales[] = {{-55, 127}, {0, 15000}, {0, 100}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(main->Limits[i]->toolTip(), "Drag the sliders to change the limits");
    EXPECT_EQ(main->Limits[i]->ScaleMin(), scales[i].first);
    EXPECT_EQ(main->Limits[i]->ScaleMax(), scales[i].second);
  }
  // isHidden reads the widget's own flag, while isVisible would be false for all three because the
  // window itself is not shown. Each negation adds 0 or 1, so the sum is 1 only when exactly one
  // gauge is switched on.
  EXPECT_EQ(!main->Limits[0]->isHidden() + !main->Limits[1]->isHidden() +
                !main->Limits[2]->isHidden(),
            1);
  EXPECT_TRUE(main->Shape1->isHidden());
  // The lamp carries no text of its own.
  EXPECT_TRUE(main->Shape1->toolTip().isEmpty());
  ASSERT_NE(main->tmrMain, nullptr);
  EXPECT_EQ(main->tmrMain->Interval(), 50);
  EXPECT_FALSE(main->tmrMain->Enabled());
}

}  // namespace
