/*
 * Tests the THERM temperature and THERM timer dialogs through the registers of an in-process
 * board. A test plants register values, opens a dialog through the main window's handler, edits
 * the controls, then applies them and compares the registers or the recorded traffic. Temperatures
 * are stored as degrees plus 64 and the percent limit as a share of 255. OpenTemp and OpenTimer
 * clear the trace before the click, so Traffic straight after them shows the load alone; a test of
 * OK or Cancel clears it again. Flush must run before a closed dialog's pointer is expected to be
 * null.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dialogs/frmThermTemp.h"
#include "dialogs/frmThermTimer.h"
#include "monitoring/monitor_fixture.h"
#include "platform/ui/up_down.h"
#include "support/numeric_locale.h"

namespace {

using Ops = std::vector<std::string>;

// Masks to one byte, so a wider value, such as a request index of 0x950D, yields just its low
// byte, 0D.
std::string Hex2(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X", value & 0xFF);
  return text;
}

// The chip as the dialogs open over the in-process board, with the main window's buttons.
struct ThermRun : monitoring_test::MonitorRun {
  explicit ThermRun(const std::string& chip = "QMT4472") : MonitorRun(chip) {}

  qmt::frmThermTemp* OpenTemp() {
    t.board->ClearTrace();
    w->cmdThermTemp_Click();
    return t.run->therm_temp;
  }
  qmt::frmThermTimer* OpenTimer() {
    t.board->ClearTrace();
    w->cmdThermTimer_Click();
    return t.run->therm_timer;
  }
  // Register traffic since the trace was last cleared: "R 0D" for a read, "W 0D=95" for a write.
  Ops Traffic() const {
    Ops out;
    for (const sim::Request& r : t.board->trace()) {
      if (r.request != 0xDE) continue;
      // A write carries register and value in one index, the register in the low byte: 0x950D
      // becomes "W 0D=95". For a read only the low byte is shown.
      if (r.direction == 1)
        out.push_back("R " + Hex2(r.index));
      else
        out.push_back("W " + Hex2(r.index) + "=" + Hex2(r.index >> 8));
    }
    return out;
  }
  int Reg(int address) const { return t.board->Register(address); }
  static void Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

// ---- THERM Temperature ------------------------------------------------------------------------

TEST(ThermTemp, ControlsCarryTheirCaptionsAndSpinRanges) {
  ThermRun r;
  qmt::frmThermTemp* d = r.OpenTemp();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->windowTitle(), "THERM Temperature");
  EXPECT_EQ(d->Frame1->title(), "THERM Limits");
  EXPECT_EQ(d->Frame2->title(), "Control");
  EXPECT_EQ(d->Label1->text(), "Local");
  EXPECT_EQ(d->Label2->text(), "Remote1");
  EXPECT_EQ(d->Label3->text(), "Remote2");
  EXPECT_EQ(d->Label4->text(), "THERM Hysteresis");
  EXPECT_EQ(d->chkBoost->text(), "Boost Disable");
  EXPECT_EQ(d->cmdOK->text(), "OK");
  EXPECT_EQ(d->cmdCancel->text(), "Cancel");
  // The ranges bind the arrows, not typing: the limit boxes accept typed values from -64 to 191,
  // wider than the arrows' -55 to 150.
  struct Spin {
    platform::UpDown* spin;
    QLineEdit* buddy;
    int min, max;
  } spins[] = {{d->UpDown1, d->txtLocal, -55, 150}, {d->UpDown2, d->txtR1, -55, 150},
               {d->UpDown3, d->txtR2, -55, 150},    {d->UpDown4, d->txtHyst, 0, 15}};
  for (const Spin& s : spins) {
    EXPECT_EQ(s.spin->Buddy(), s.buddy);
    EXPECT_EQ(s.spin->Min(), s.min);
    EXPECT_EQ(s.spin->Max(), s.max);
    EXPECT_EQ(s.spin->Increment(), 1);
  }
  d->txtHyst->setText("15");
  // At the top of the range a step has no effect; it does not wrap round to 0.
  d->UpDown4->StepUp();
  EXPECT_EQ(d->txtHyst->text(), "15");
}

TEST(ThermTemp, LoadReadsItsRegistersInOrderOnBothChipsAndShowsThem) {
  for (const char* chip : {"QMT4472", "QMT4471"}) {
    ThermRun r(chip);
    // Each limit register minus 64 is the temperature shown: 0x95 is 149, so 85; 0x00 gives -64
    // and 0xFF gives 191, the two ends of the byte.
    r.Set(0x0D, 0x95);
    r.Set(0x10, 0x00);
    r.Set(0x13, 0xFF);
    r.Set(0x1A, 0xF7);
    r.Set(0x02, 0x02);
    qmt::frmThermTemp* d = r.OpenTemp();
    EXPECT_EQ(r.Traffic(), (Ops{"R 0D", "R 10", "R 13", "R 1A", "R 02"})) << chip;
    EXPECT_EQ(d->txtLocal->text(), "85") << chip;
    EXPECT_EQ(d->txtR1->text(), "-64") << chip;
    EXPECT_EQ(d->txtR2->text(), "191") << chip;
    EXPECT_EQ(d->txtHyst->text(), "7") << chip << ": only bits 3..0";
    EXPECT_EQ(d->chkBoost->checkState(), Qt::Checked) << chip;
  }
  ThermRun r;
  r.Set(0x02, 0xFD);
  EXPECT_EQ(r.OpenTemp()->chkBoost->checkState(), Qt::Unchecked);
}

TEST(ThermTemp, OkWithoutAChangeWritesBackWhatItReadAndCloses) {
  ThermRun r;
  r.Set(0x0D, 0x95);
  r.Set(0x10, 0x7F);
  r.Set(0x13, 0x00);
  r.Set(0x1A, 0x0A);
  r.Set(0x02, 0xAA);
  qmt::frmThermTemp* d = r.OpenTemp();
  r.t.board->ClearTrace();
  d->cmdOK->click();
  // The Configuration2 write is read-modify-write, and the link's hook reads it back.
  EXPECT_EQ(r.Traffic(), (Ops{"W 0D=95", "W 10=7F", "W 13=00", "W 1A=0A", "R 02", "W 02=AA", "R 02"}));
  ThermRun::Flush();
  EXPECT_TRUE(r.t.run->therm_temp.isNull());
}

TEST(ThermTemp, TypedLimitsAreRoundedHalfToEvenAndHeldWithinTheByte) {
  // Empty or wordy text counts as 0 degrees, which is register 64, and "40 C" is read up to the
  // number's end. Halves go to the even neighbour: 25.5 and 26.5 both give 26, so 90. 9e12 does
  // not fit a 32-bit int, so it must be held to 255 before it is narrowed.
  struct Case {
    const char* typed;
    int reg;
  } cases[] = {
      {"25.5", 90},  {"26.5", 90}, {"85", 0x95},  {"-64", 0},    {"191", 255},   {"-65", 0},
      {"192", 255},  {"-300", 0},  {"300", 255},  {"9e12", 255}, {"-9e12", 0},   {"", 64},
      {"abc", 64},   {"40 C", 104}, {"-55", 9},   {"150", 214},  {"-0.5", 64},   {"0.5", 64},
  };
  for (const Case& c : cases) {
    ThermRun r;
    qmt::frmThermTemp* d = r.OpenTemp();
    for (QLineEdit* box : {d->txtLocal, d->txtR1, d->txtR2}) box->setText(c.typed);
    d->ApplyTempChanges();
    for (int address : {0x0D, 0x10, 0x13}) EXPECT_EQ(r.Reg(address), c.reg) << c.typed << " at " << address;
    EXPECT_TRUE(r.t.ui.messages.empty());
  }
}

TEST(ThermTemp, TypedHysteresisIsHeldWithinItsFourBits) {
  struct Case {
    const char* typed;
    int reg;
  } cases[] = {{"7", 7},   {"0", 0},    {"15", 15},  {"7.5", 8}, {"6.5", 6},
               {"20", 15}, {"-1", 0},   {"16", 15},  {"", 0},    {"5e10", 15}};
  for (const Case& c : cases) {
    ThermRun r;
    // Starts from 3, a value no case expects, so a result of 0 proves that empty text was written
    // as 0 rather than skipped.
    r.Set(0x1A, 0x03);
    qmt::frmThermTemp* d = r.OpenTemp();
    d->txtHyst->setText(c.typed);
    d->ApplyTempChanges();
    EXPECT_EQ(r.Reg(0x1A), c.reg) << c.typed;
  }
}

TEST(ThermTemp, BoostDisableChangesOnlyBitOneOfConfiguration2) {
  struct Case {
    int before;
    // A partly checked box counts as unchecked: 0x0A loses bit 1 and becomes 0x08.
    Qt::CheckState box;
    int after;
  } cases[] = {{0xFD, Qt::Checked, 0xFF}, {0xFF, Qt::Unchecked, 0xFD}, {0x08, Qt::Checked, 0x0A},
               {0x00, Qt::Unchecked, 0x00}, {0x0A, Qt::PartiallyChecked, 0x08}};
  for (const Case& c : cases) {
    ThermRun r;
    qmt::frmThermTemp* d = r.OpenTemp();
    // The chip changes between load and OK: OK reads it afresh.
    r.Set(0x02, c.before);
    d->chkBoost->setTristate(c.box == Qt::PartiallyChecked);
    d->chkBoost->setCheckState(c.box);
    d->ApplyTempChanges();
    EXPECT_EQ(r.Reg(0x02), c.after) << c.before;
    EXPECT_EQ(r.t.run->link.LUT8Point, (c.after & 8) != 0) << "the write refreshes LUT8Point";
  }
}

TEST(ThermTemp, TheSingleRemoteChipHidesRemote2AndMovesTheOtherRowsDown) {
  ThermRun dual;
  qmt::frmThermTemp* two = dual.OpenTemp();
  ThermRun single("QMT4471");
  // 0x37 is 55, so the hidden box holds -9; a value other than 0 degrees shows that it is written
  // back and not replaced by a default.
  single.Set(0x13, 0x37);
  qmt::frmThermTemp* one = single.OpenTemp();

  EXPECT_FALSE(two->Label3->isHidden());
  EXPECT_TRUE(one->Label3->isHidden());
  EXPECT_TRUE(one->txtR2->isHidden());
  EXPECT_TRUE(one->UpDown3->isHidden());
  EXPECT_EQ(one->Label2->text(), "Remote");
  EXPECT_EQ(two->Label2->text(), "Remote1");
  // 300 twips at 15 twips per pixel.
  QWidget* const moved_one[] = {one->Label1, one->txtLocal, one->UpDown1, one->Label2, one->txtR1, one->UpDown2};
  QWidget* const moved_two[] = {two->Label1, two->txtLocal, two->UpDown1, two->Label2, two->txtR1, two->UpDown2};
  for (size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(moved_one[k]->y(), moved_two[k]->y() + 20) << k;
    EXPECT_EQ(moved_one[k]->x(), moved_two[k]->x()) << k;
  }
  EXPECT_EQ(one->txtHyst->pos(), two->txtHyst->pos());

  // The hidden Remote2 box still goes back to the chip as it was read.
  one->txtLocal->setText("30");
  single.t.board->ClearTrace();
  one->ApplyTempChanges();
  // The writes go out as 0x0D, 0x10, 0x13, so the third entry is Remote2's.
  EXPECT_EQ(single.Traffic()[2], "W 13=37");
}

TEST(ThermTemp, CancelAndTheCloseBoxWriteNothing) {
  for (bool close_box : {false, true}) {
    ThermRun r;
    qmt::frmThermTemp* d = r.OpenTemp();
    d->txtLocal->setText("100");
    d->txtHyst->setText("3");
    // Flipping from whatever was loaded guarantees a real change, which a fixed state would not.
    d->chkBoost->setCheckState(d->chkBoost->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    r.t.board->ClearTrace();
    if (close_box)
      d->close();
    else
      d->cmdCancel->click();
    ThermRun::Flush();
    EXPECT_TRUE(r.Traffic().empty()) << close_box;
    EXPECT_TRUE(r.t.run->therm_temp.isNull()) << close_box;
  }
}

TEST(ThermTemp, ItsButtonOpensItOnceAndTheNextOpeningReadsTheChipAgain) {
  ThermRun r;
  r.Set(0x0D, 0x50);
  qmt::frmThermTemp* d = r.OpenTemp();
  EXPECT_TRUE(d->isVisible());
  d->txtLocal->setText("99");
  EXPECT_EQ(r.OpenTemp(), d);
  EXPECT_TRUE(r.Traffic().empty()) << "an open dialog is only brought to the front";
  EXPECT_EQ(d->txtLocal->text(), "99");
  d->cmdCancel->click();
  // The cancelled dialog has to be gone before the next click, so that a new one is built and
  // reads 0x60 as 32 degrees.
  ThermRun::Flush();
  r.Set(0x0D, 0x60);
  qmt::frmThermTemp* again = r.OpenTemp();
  EXPECT_EQ(again->txtLocal->text(), "32");
}

// ---- THERM Timer ------------------------------------------------------------------------------

TEST(ThermTimer, ControlsCarryTheirCaptionsAndTheSixWindows) {
  for (const char* chip : {"QMT4472", "QMT4471"}) {
    ThermRun r(chip);
    qmt::frmThermTimer* d = r.OpenTimer();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "THERM Timer");
    EXPECT_EQ(d->Frame1->title(), "Timer Control");
    EXPECT_EQ(d->Frame2->title(), "THERM Events");
    EXPECT_EQ(d->chkEnableTimer->text(), "Enable THERM Timer");
    EXPECT_EQ(d->Label1->text(), "Set THERM Time Window");
    EXPECT_EQ(d->Label2->text(), "Set THERM% Limit");
    EXPECT_EQ(d->chkEnRef->text(), "Enable external THERM reference input (pin 8)");
    EXPECT_EQ(d->chkEnLocal->text(), "Enable Local THERM events");
    EXPECT_EQ(d->cmdOK->text(), "OK");
    EXPECT_EQ(d->cmdCancel->text(), "Cancel");
    // An editable box lets text through that matches no item; the Configuration4 cases below show
    // what is then written.
    EXPECT_TRUE(d->cmbWindow->isEditable());
    QStringList items;
    for (int i = 0; i < d->cmbWindow->count(); ++i) items << d->cmbWindow->itemText(i);
    EXPECT_EQ(items, (QStringList{".25 sec", ".5 sec", "1 sec", "2 sec", "4 sec", "8 sec"})) << chip;
    const bool single = std::string(chip) == "QMT4471";
    EXPECT_EQ(d->chkEnR1->text(), single ? "Enable Remote THERM events" : "Enable Remote1 THERM events");
    EXPECT_EQ(d->chkEnR2->text(), "Enable Remote2 THERM events");
    EXPECT_EQ(d->chkEnR2->isHidden(), single) << chip;
  }
}

TEST(ThermTimer, LoadReadsItsRegistersInOrderOnBothChips) {
  for (const char* chip : {"QMT4472", "QMT4471"}) {
    ThermRun r(chip);
    r.OpenTimer();
    EXPECT_EQ(r.Traffic(), (Ops{"R 01", "R 04", "R 19"})) << chip;
  }
}

TEST(ThermTimer, LoadShowsConfiguration4) {
  // Configuration1 bit 2 is the timer. In Configuration4 bits 0 to 2 are the local, Remote1 and
  // Remote2 events, bits 6 to 4 the window code and bit 7 the reference input; bit 3 has no
  // control. 0xD8 has bit 7, code 5 and bit 3 set, so just the reference box is checked and "8
  // sec" shown. Codes 6 and 7 also show "8 sec".
  struct Case {
    int config1;
    int config4;
    bool timer, ref, local, r1, r2;
    const char* window;
  } cases[] = {
      {0x04, 0x00, true, false, false, false, false, ".25 sec"},
      {0xFB, 0x10, false, false, false, false, false, ".5 sec"},
      {0x00, 0x21, false, false, true, false, false, "1 sec"},
      {0x00, 0x32, false, false, false, true, false, "2 sec"},
      {0x00, 0x44, false, false, false, false, true, "4 sec"},
      {0x00, 0xD8, false, true, false, false, false, "8 sec"},
      {0x00, 0x6F, false, false, true, true, true, "8 sec"},
      {0xFF, 0xF7, true, true, true, true, true, "8 sec"},
  };
  for (const Case& c : cases) {
    ThermRun r;
    r.Set(0x01, c.config1);
    r.Set(0x04, c.config4);
    qmt::frmThermTimer* d = r.OpenTimer();
    EXPECT_EQ(d->chkEnableTimer->isChecked(), c.timer) << c.config4;
    EXPECT_EQ(d->chkEnRef->isChecked(), c.ref) << c.config4;
    EXPECT_EQ(d->chkEnLocal->isChecked(), c.local) << c.config4;
    EXPECT_EQ(d->chkEnR1->isChecked(), c.r1) << c.config4;
    EXPECT_EQ(d->chkEnR2->isChecked(), c.r2) << c.config4;
    EXPECT_EQ(d->cmbWindow->currentText(), c.window) << c.config4;
  }
}

TEST(ThermTimer, OkWritesConfiguration1ThenConfiguration4ThenThePercentLimit) {
  ThermRun r;
  // 0x81 has the timer bit clear and bit 7 set; 0x25 is code 2 with local and Remote2 events. An
  // unchanged OK must arrive at the same bytes again.
  r.Set(0x01, 0x81);
  r.Set(0x04, 0x25);
  r.Set(0x19, 0x80);
  qmt::frmThermTimer* d = r.OpenTimer();
  r.t.board->ClearTrace();
  d->cmdOK->click();
  // Both configuration registers are read before being written, but only Configuration1 is read
  // back after its write. The limit is written without a read, since it fills its whole register.
  EXPECT_EQ(r.Traffic(), (Ops{"R 01", "W 01=81", "R 01", "R 04", "W 04=25", "W 19=80"}));
  // Configuration1 read back with bit 7 set: the link's hook disables the manual button.
  EXPECT_FALSE(r.w->cmdManual->isEnabled());
  EXPECT_TRUE(r.w->cmdAuto->isEnabled());
  ThermRun::Flush();
  EXPECT_TRUE(r.t.run->therm_timer.isNull());
}

TEST(ThermTimer, TheTimerBoxChangesOnlyBitTwoOfConfiguration1) {
  struct Case {
    int before;
    bool checked;
    int after;
  } cases[] = {{0x00, true, 0x04}, {0xFB, true, 0xFF}, {0xFF, false, 0xFB}, {0x04, false, 0x00}, {0x41, true, 0x45}};
  for (const Case& c : cases) {
    ThermRun r;
    qmt::frmThermTimer* d = r.OpenTimer();
    // Set after loading, so the other bits in the result can only come from a fresh read at apply:
    // 0x41 becomes 0x45.
    r.Set(0x01, c.before);
    d->chkEnableTimer->setChecked(c.checked);
    d->ApplyTimerChanges();
    EXPECT_EQ(r.Reg(0x01), c.after) << c.before;
    // Bit 7 clear: automatic control and the lookup table are switched off in the main window.
    EXPECT_EQ(r.w->cmdAuto->isEnabled(), (c.after & 0x80) != 0) << c.before;
  }
}

TEST(ThermTimer, Configuration4IsReadModifyWriteKeepingBit3) {
  // The result keeps bit 3 of the chip's value and takes the rest from the controls. In the first
  // case reference 0x80, code 3 for "2 sec" 0x30, Remote2 0x04 and local 0x01 add up to 0xB5. Text
  // is matched exactly, case and spaces included; with no match the code is 0, as for "8 SEC" or "
  // .5 sec".
  struct Case {
    int before;      // the chip at OK
    int loaded;      // the chip at load
    const char* window;  // nullptr: as loaded
    bool ref, local, r1, r2;
    int after;
  } cases[] = {
      {0x00, 0x00, "2 sec", true, true, false, true, 0xB5},
      {0x08, 0x00, nullptr, false, false, false, false, 0x08},
      {0xFF, 0xFF, nullptr, true, true, true, true, 0xDF},  // code 7 shown as "8 sec" writes 5
      {0x60, 0x60, nullptr, false, false, false, false, 0x50},  // code 6 likewise
      {0x5F, 0x00, "8 SEC", true, true, true, true, 0x8F},  // no item by exact text: code 0
      {0x7F, 0x00, "", false, true, false, false, 0x09},
      {0x7F, 0x00, " .5 sec", false, false, false, false, 0x08},
      {0x00, 0x00, ".5 sec", false, false, false, false, 0x10},
      {0x00, 0x00, "4 sec", false, false, true, false, 0x42},
  };
  for (const Case& c : cases) {
    ThermRun r;
    r.Set(0x04, c.loaded);
    qmt::frmThermTimer* d = r.OpenTimer();
    r.Set(0x04, c.before);
    // nullptr leaves the box's loaded text alone, whereas an empty string clears it and so gives
    // code 0.
    if (c.window) d->cmbWindow->setEditText(c.window);
    d->chkEnRef->setChecked(c.ref);
    d->chkEnLocal->setChecked(c.local);
    d->chkEnR1->setChecked(c.r1);
    d->chkEnR2->setChecked(c.r2);
    d->ApplyTimerChanges();
    EXPECT_EQ(r.Reg(0x04), c.after) << (c.window ? c.window : "as loaded") << " " << c.before;
  }
  EXPECT_TRUE(ThermRun().t.ui.messages.empty());
}

TEST(ThermTimer, ThePercentLimitGoesBothWays) {
  // The text is reg / 255 * 100 to at most two decimals, without a leading zero: 1 gives 0.392,
  // shown as ".39". Going back, 0.39 * 2.55 is 0.9945, which rounds to 1 again.
  struct Case {
    int reg;
    const char* shown;
  } cases[] = {{128, "50.2"}, {255, "100"}, {1, ".39"}, {0, "0"}, {76, "29.8"}, {254, "99.61"}};
  for (const Case& c : cases) {
    ThermRun r;
    r.Set(0x19, c.reg);
    qmt::frmThermTimer* d = r.OpenTimer();
    EXPECT_EQ(d->txtLimit->text().toStdString(), c.shown) << c.reg;
    // A value no case expects stands in the chip, so the register only matches if applying really
    // wrote it.
    r.Set(0x19, 0x33);
    d->ApplyTimerChanges();
    EXPECT_EQ(r.Reg(0x19), c.reg) << c.reg << ": OK writes the shown value back";
  }
}

TEST(ThermTimer, TypedPercentagesAreRoundedHalfToEvenAndHeldWithin0To100) {
  // Too large a number is cut to 100 in the box as soon as it is entered, but a negative one stays
  // there and is held to 0 when applied. 30 gives 76.5 and 50 gives 127.5, which round to the even
  // 76 and 128; "25%" is read as 25, giving 63.75, so 64.
  struct Case {
    const char* typed;
    const char* text;  // the box after typing
    int reg;
  } cases[] = {
      {"30", "30", 76},        {"50", "50", 128},   {"100", "100", 255},   {"0", "0", 0},
      {"150", "100", 255},     {"100.5", "100", 255}, {"-5", "-5", 0},      {"-1e12", "-1e12", 0},
      {"1e12", "100", 255},    {"", "", 0},          {"25%", "25%", 64},
  };
  for (const Case& c : cases) {
    ThermRun r;
    qmt::frmThermTimer* d = r.OpenTimer();
    d->txtLimit->setText(c.typed);
    EXPECT_EQ(d->txtLimit->text().toStdString(), c.text) << c.typed;
    d->ApplyTimerChanges();
    EXPECT_EQ(r.Reg(0x19), c.reg) << c.typed;
  }
}

// QApplication gives the C library the user's locale; typed and shown numbers keep their point.
TEST(ThermTimer, UnderACommaLocaleThePercentLimitIsTypedAndShownWithAPoint) {
  testing_support::CommaLocale comma;
  ASSERT_TRUE(comma.InEffect());
  {
    ThermRun r;
    r.t.run->platform.locale = QLocale(QLocale::German, QLocale::Germany);
    qmt::frmThermTimer* d = r.OpenTimer();
    // Keyboard focus takes effect in an active window only, so the window must be active before
    // setFocus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    d->txtLimit->setFocus();
    d->txtLimit->selectAll();
    QTest::keyClick(d->txtLimit, Qt::Key_Backspace);
    // Keys arrive one by one, so the box holds "30." on the way and must leave it alone.
    QTest::keyClicks(d->txtLimit, "30.5");
    EXPECT_EQ(d->txtLimit->text(), "30.5");
    d->cmdOK->click();
    // Reading only as far as the point would give 30, so 76 rather than 78.
    EXPECT_EQ(r.Reg(0x19), 0x4E);  // 77.775
    ThermRun::Flush();
  }
  {
    ThermRun r;
    r.t.run->platform.locale = QLocale(QLocale::German, QLocale::Germany);
    r.Set(0x19, 1);
    qmt::frmThermTimer* d = r.OpenTimer();
    EXPECT_EQ(d->txtLimit->text(), ".39");
    r.Set(0x19, 0x33);
    d->cmdOK->click();
    EXPECT_EQ(r.Reg(0x19), 1);
    ThermRun::Flush();
  }
}

TEST(ThermTimer, TheSingleRemoteChipWritesRemote2EventsBackAsRead) {
  // Remote2's box is hidden here, yet its bit must come back as loaded: 0x04 becomes 0x05 and 0x00
  // becomes 0x01.
  for (int config4 : {0x04, 0x00}) {
    ThermRun r("QMT4471");
    r.Set(0x04, config4);
    qmt::frmThermTimer* d = r.OpenTimer();
    d->chkEnLocal->setChecked(true);
    d->ApplyTimerChanges();
    EXPECT_EQ(r.Reg(0x04), config4 | 0x01) << config4;
  }
}

TEST(ThermTimer, CancelAndTheCloseBoxWriteNothing) {
  for (bool close_box : {false, true}) {
    ThermRun r;
    qmt::frmThermTimer* d = r.OpenTimer();
    // Each of the three registers gets an edited control, so a stray write of any of them would
    // show in the trace.
    d->chkEnableTimer->setChecked(!d->chkEnableTimer->isChecked());
    d->cmbWindow->setEditText("4 sec");
    d->txtLimit->setText("10");
    r.t.board->ClearTrace();
    if (close_box)
      d->close();
    else
      d->cmdCancel->click();
    ThermRun::Flush();
    EXPECT_TRUE(r.Traffic().empty()) << close_box;
    EXPECT_TRUE(r.t.run->therm_timer.isNull()) << close_box;
  }
}

}  // namespace
