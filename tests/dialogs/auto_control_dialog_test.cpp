/*
 * Drives the automatic fan control dialog through its widgets and click handlers and checks that
 * the controls, the two in-memory point banks and the registers of a simulated board agree. The
 * usual path is to preset registers, open the dialog, which loads the table into the active bank,
 * clear the trace, then edit or apply and compare the recorded accesses. Registers have to be set
 * before Open to be loaded, and the trace cleared after it, or the load's reads would mix with
 * those of Apply. Edits go to the bank at once, while the board changes only on Apply or OK.
 */
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/auto_control_fixture.h"
#include "main_window/frmMain.h"
#include "platform/ui/gslider.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/up_down.h"

namespace {

using auto_control_test::AutoControlRun;
using Strings = std::vector<std::string>;

std::string Text(const QLineEdit* box) { return box->text().toStdString(); }
std::string Text(const QComboBox* box) { return box->currentText().toStdString(); }

// The load step's register reads, whatever the chip and the bank.
Strings LoadReads() {
  // The expected order is eight temperatures, then each count with its low byte before its high
  // byte (0x2A, 0x2B up to 0x38, 0x39), then Configuration2 twice and the fan sources once: 27
  // reads.
  Strings reads;
  for (int a = 0x22; a <= 0x29; ++a) reads.push_back(AutoControlRun::Hex("R ", a));
  for (int i = 0; i < 8; ++i) {
    reads.push_back(AutoControlRun::Hex("R ", 0x2A + 2 * i));
    reads.push_back(AutoControlRun::Hex("R ", 0x2B + 2 * i));
  }
  reads.insert(reads.end(), {"R 02", "R 02", "R 07"});
  return reads;
}

TEST(AutoControlDialog, ControlsCarryTheirCaptionsAndRanges) {
  AutoControlRun r;
  qmt::frmAutoControl* d = r.Open();
  EXPECT_EQ(d->windowTitle(), "Auto-Control Response");
  EXPECT_EQ(d->Frame1->title(), "Select Look-Up Point");
  // Captions count from 1 while the array, SelPoint and the banks count from 0, so the button "3"
  // stands for index 2.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(d->optControl[i]->text(), QString::number(i + 1));
  EXPECT_EQ(d->Label1->text(), "Temperature");
  EXPECT_EQ(d->Label2->text(), "RPM");
  EXPECT_EQ(d->Frame3->title(), "Transition Type");
  EXPECT_EQ(d->optLinear->text(), "Linear");
  EXPECT_EQ(d->optDiscrete->text(), "Discrete");
  EXPECT_EQ(d->Frame2->title(), "Fan Control Source");
  EXPECT_EQ(d->Label3->text(), "Fan1");
  EXPECT_EQ(d->Label4->text(), "Fan2");
  EXPECT_EQ(d->Label5->text(), "Fan1");
  EXPECT_EQ(d->Label6->text(), "Fan2");
  EXPECT_EQ(d->cmdOK->text(), "OK");
  EXPECT_EQ(d->cmdApply->text(), "Apply");
  EXPECT_EQ(d->cmdCancel->text(), "Cancel");
  EXPECT_EQ(d->sldRange->toolTip(), "Adjust graph range ");

  for (QComboBox* box : {d->cmbControl[0], d->cmbControl[1]}) {
    ASSERT_EQ(box->count(), 4);
    EXPECT_TRUE(box->isEditable());
    EXPECT_EQ(box->itemText(0), "Local");
    EXPECT_EQ(box->itemText(1), "Remote1");
    EXPECT_EQ(box->itemText(2), "Remote2");
    EXPECT_EQ(box->itemText(3), "Full Speed");
  }
  // The single-fan box has one item fewer: "Remote" takes the place of the two numbered remote
  // sources.
  ASSERT_EQ(d->cmbSource71->count(), 3);
  EXPECT_EQ(d->cmbSource71->itemText(1), "Remote");
  EXPECT_EQ(d->cmbSource71->itemText(2), "Full Speed");

  EXPECT_EQ(d->UpDown1[0]->Buddy(), d->txtTLookUp);
  EXPECT_EQ(d->UpDown1[0]->Min(), 0);
  EXPECT_EQ(d->UpDown1[0]->Max(), 150);
  EXPECT_EQ(d->UpDown1[0]->Increment(), 1);
  EXPECT_EQ(d->UpDown1[1]->Buddy(), d->txtRPMLookup);
  EXPECT_EQ(d->UpDown1[1]->Max(), 15000);
  EXPECT_EQ(d->UpDown1[1]->Increment(), 50);
  EXPECT_EQ(d->sldRange->Min(), 1000);
  EXPECT_EQ(d->sldRange->Max(), 20000);

  // The first stop of the tab order is point "1".
  QWidget* first = d->nextInFocusChain();
  while (first != d && !(first->focusPolicy() & Qt::TabFocus)) first = first->nextInFocusChain();
  // The walk passes over widgets that tabbing skips and stops when it is back at the dialog, so a
  // dialog without tab stops fails here instead of looping.
  EXPECT_EQ(first, d->optControl[0]);
}

// One chip and Configuration2 pair. Bit 3 of config2 picks the bank on the QMT4472; on the QMT4471
// eight is true whatever that bit holds.
struct LoadCase {
  const char* chip;
  int config2;
  bool eight;  // the bank the load fills
};

class AutoControlLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(AutoControlLoad, ReadsTheTableIntoTheActiveBankOnly) {
  const LoadCase c = GetParam();
  AutoControlRun r(c.chip, c.config2);
  ASSERT_EQ(r.t.run->link.LUT8Point, c.eight);
  // Temperatures across the byte; counts: stopped, slowest, 1200 RPM, and the fastest ones.
  const std::array<int, 8> temp_regs{0x00, 0xFF, 0x40, 0x54, 0x5E, 0x68, 0x72, 0x7C};
  // The load divides 4915200 by the count and rounds to nearest: 151 gives 32550.99, so 32551, and
  // 2458 gives 1999.67, so 2000. Count 150 gives 32768, just one more than the field holds, and
  // count 0 must give 0 instead of a division by zero.
  const std::array<int, 8> counts{0, 0xFFFF, 4096, 1, 150, 151, 2458, 819};
  // SetPoint adds 64 to the temperature, so taking 64 off here puts the listed byte into the
  // register: 0x54 is passed as 20 and stored as 0x54.
  for (int i = 0; i < 8; ++i) r.SetPoint(i, temp_regs[i] - 64, counts[i]);
  // The other bank keeps what it held.
  qmt::DialogsState& b = r.banks();
  auto& other_temps = c.eight ? b.LUTTemp2x4 : b.LUTTemp8;
  auto& other_rpm = c.eight ? b.LUTRPM2x4 : b.LUTRPM8;
  // 7 and 77 mark the inactive bank; neither value is among the expected results, so a load that
  // wrote to both banks would show.
  other_temps.fill(7);
  other_rpm.fill(77);

  qmt::frmAutoControl* d = r.Open();

  EXPECT_EQ(r.Accesses(), LoadReads());
  const auto& temps = c.eight ? b.LUTTemp8 : b.LUTTemp2x4;
  const auto& rpm = c.eight ? b.LUTRPM8 : b.LUTRPM2x4;
  // The register is an unsigned byte with an offset of 64, so 0xFF is 255 - 64 = 191 and not a
  // negative temperature.
  EXPECT_EQ(temps, (std::array<int32_t, 8>{-64, 191, 0, 20, 30, 40, 50, 60}));
  // Counts 1 and 150 read faster than a 16-bit speed holds: shown as the fastest that fits.
  EXPECT_EQ(rpm, (std::array<int16_t, 8>{0, 75, 1200, 32767, 32767, 32551, 2000, 6001}));
  EXPECT_EQ(other_temps, (std::array<int32_t, 8>{7, 7, 7, 7, 7, 7, 7, 7}));
  EXPECT_EQ(other_rpm, (std::array<int16_t, 8>{77, 77, 77, 77, 77, 77, 77, 77}));

  EXPECT_EQ(d->SelPoint, 0);
  EXPECT_EQ(Text(d->txtTLookUp), "-64");
  EXPECT_EQ(Text(d->txtRPMLookup), "0");
  // Point 0 is selected and shown in the boxes after a load, yet no button is checked until the
  // user or a hover picks a point.
  for (QRadioButton* opt : d->optControl) EXPECT_FALSE(opt->isChecked());
  // 0x8C and 0x84 both have bit 2 set.
  EXPECT_TRUE(d->optLinear->isChecked());
  EXPECT_FALSE(d->optDiscrete->isChecked());
  EXPECT_FLOAT_EQ(d->HiLightRadius, 40);
  // The range comes from RPMRange, which AutoControlRun sets to 8000 before Open; the load reads
  // no register for it.
  EXPECT_EQ(d->sldRange->Value(), 8000);
}

// 0x8C and 0x84 differ only in bit 3, so the four cases separate the effect of that bit from the
// effect of the chip.
INSTANTIATE_TEST_SUITE_P(BothChipsBothBanks, AutoControlLoad,
                         ::testing::Values(LoadCase{"QMT4472", 0x8C, true}, LoadCase{"QMT4472", 0x84, false},
                                           LoadCase{"QMT4471", 0x84, true}, LoadCase{"QMT4471", 0x8C, true}));

TEST(AutoControlDialog, TransitionTypeFollowsConfiguration2Bit2) {
  // 0x04 sets bit 2 alone and 0xFB sets every bit but that one, so no other bit can stand in for
  // it.
  for (const int config2 : {0x00, 0x04, 0x08, 0x8C, 0xFB}) {
    SCOPED_TRACE(config2);
    AutoControlRun r("QMT4472", config2);
    qmt::frmAutoControl* d = r.Open();
    EXPECT_EQ(d->optLinear->isChecked(), (config2 & 4) != 0);
    EXPECT_EQ(d->optDiscrete->isChecked(), (config2 & 4) == 0);
  }
}

TEST(AutoControlDialog, FanSourcesShowAsTheirItems) {
  // Register 7 holds fan 1 in bits 0 and 1 and fan 2 in bits 2 and 3: 0x0E is binary 1110, so fan
  // 1 is 2, "Remote2", and fan 2 is 3, "Full Speed". 0xF0 shows that the upper four bits are
  // ignored.
  struct Case {
    const char* chip;
    int reg7;
    const char* fan1;  // cmbControl(0), or cmbSource71 on the QMT4471
    const char* fan2;
  } cases[] = {
      {"QMT4472", 0x0E, "Remote2", "Full Speed"}, {"QMT4472", 0x09, "Remote1", "Remote2"},
      {"QMT4472", 0xF0, "Local", "Local"},        {"QMT4472", 0x07, "Full Speed", "Remote1"},
      {"QMT4471", 0x00, "Local", nullptr},        {"QMT4471", 0x01, "Remote", nullptr},
      {"QMT4471", 0x02, "Remote", nullptr},       {"QMT4471", 0xFF, "Full Speed", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.chip) + " " + std::to_string(c.reg7));
    AutoControlRun r(c.chip);
    // This has to come before Open, because the boxes are filled from the register during the
    // load.
    r.Set(7, c.reg7);
    qmt::frmAutoControl* d = r.Open();
    if (c.fan2 != nullptr) {
      EXPECT_EQ(Text(d->cmbControl[0]), c.fan1);
      EXPECT_EQ(Text(d->cmbControl[1]), c.fan2);
    } else {
      EXPECT_EQ(Text(d->cmbSource71), c.fan1);
    }
    d->close();
    // The closed dialog is deleted by a deferred event. Flush delivers it while r still exists and
    // before the next case opens its own dialog.
    AutoControlRun::Flush();
  }
}

TEST(AutoControlDialog, SingleFanLayoutOnTheQMT4471) {
  struct Case {
    const char* chip;
    bool one_fan;
  };
  for (const Case c : {Case{"QMT4472", false}, Case{"QMT4471", true}}) {
    SCOPED_TRACE(c.chip);
    AutoControlRun r(c.chip);
    qmt::frmAutoControl* d = r.Open();
    EXPECT_EQ(d->cmbControl[0]->isHidden(), c.one_fan);
    EXPECT_EQ(d->cmbControl[1]->isHidden(), c.one_fan);
    EXPECT_EQ(d->Label4->isHidden(), c.one_fan);
    EXPECT_EQ(d->cmbSource71->isHidden(), !c.one_fan);
    for (QWidget* legend : {static_cast<QWidget*>(d->Label5), static_cast<QWidget*>(d->Line1),
                            static_cast<QWidget*>(d->Label6), static_cast<QWidget*>(d->Line2)})
      EXPECT_EQ(legend->isHidden(), c.one_fan);
    // Label3 stays visible on the QMT4471 but loses its text, as there is no second fan to tell it
    // apart from.
    EXPECT_EQ(d->Label3->text(), c.one_fan ? "" : "Fan1");
    // The first box is moved to 840 together with its label even on the QMT4471, where it is
    // hidden.
    EXPECT_EQ(platform::TwipsLeft(*d->cmbControl[0]), c.one_fan ? 840 : 240);
    EXPECT_EQ(platform::TwipsLeft(*d->Label3), c.one_fan ? 840 : 240);
    if (c.one_fan) {
      EXPECT_EQ(platform::TwipsLeft(*d->cmbSource71), 840);
    }
    // The twips position must also have reached the widget's real pixel position, so both are
    // compared.
    EXPECT_EQ(d->cmbSource71->x(), platform::TwipsLeft(*d->cmbSource71) / platform::kTwipsPerPixel);
  }
}

// Opens the dialog on eight different points and clears the trace, so that a test can demand an
// empty trace after its edits. Some speeds change slightly on the way through the whole-number
// count: 3000 RPM becomes count 1638, which loads as 3001.
struct SelectionFixture : ::testing::Test {
  SelectionFixture() {
    r.SetPoints({{20, 1000}, {30, 2000}, {40, 3000}, {50, 4000}, {60, 5000}, {70, 6000}, {80, 6500}, {90, 7000}});
    d = r.Open();
    r.t.board->ClearTrace();
  }
  AutoControlRun r;
  qmt::frmAutoControl* d = nullptr;
};

TEST_F(SelectionFixture, EachPointButtonShowsItsPoint) {
  // Counting down makes the first click leave point 0, which is selected after the load, so every
  // click really changes the selection.
  for (int16_t i = 7; i >= 0; --i) {
    SCOPED_TRACE(i);
    d->optControl[static_cast<size_t>(i)]->click();
    EXPECT_EQ(d->SelPoint, i);
    EXPECT_EQ(Text(d->txtTLookUp), std::to_string(20 + 10 * i));
    // The expected speed is taken from the bank, not from the list in the fixture, because of the
    // rounding through the count.
    EXPECT_EQ(Text(d->txtRPMLookup), std::to_string(r.banks().LUTRPM8[static_cast<size_t>(i)]));
  }
  // Selecting a point stores what it shows, unchanged.
  EXPECT_EQ(r.banks().LUTTemp8, (std::array<int32_t, 8>{20, 30, 40, 50, 60, 70, 80, 90}));
  EXPECT_TRUE(r.Accesses().empty());
}

TEST_F(SelectionFixture, BoxesStoreTheLeadingNumberRoundedIntoTheSelectedPoint) {
  // Halves go to the even neighbour, so 12.5 becomes 12 and 13.5 becomes 14. Blanks inside a
  // number are skipped and reading stops at the first character that does not fit, so " 4 5x" is
  // 45; text without a leading number is 0, and "&H10" is read as hexadecimal.
  struct Case {
    const char* typed;
    int32_t temp;
    int16_t rpm;
  } cases[] = {
      {"12.5", 12, 12},     {"13.5", 14, 14},       {"abc", 0, 0},      {"", 0, 0},
      {" 4 5x", 45, 45},    {"-10", -10, -10},      {"1e3", 1000, 1000}, {"&H10", 16, 16},
      {"20000", 20000, 20000},
      // Beyond the fields' widths a number stays at the nearest end.
      {"40000", 40000, 32767}, {"-40000", -40000, -32768}, {"1e12", 2147483647, 32767},
      {"-1e12", -2147483647 - 1, -32768},
  };
  // Index 5 has a neighbour on each side, so the checks after the loop can catch a store into the
  // wrong element.
  d->optControl[5]->click();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Changing the text is enough to store it; no focus change or button is needed.
    d->txtTLookUp->setText(c.typed);
    d->txtRPMLookup->setText(c.typed);
    EXPECT_EQ(r.banks().LUTTemp8[5], c.temp);
    EXPECT_EQ(r.banks().LUTRPM8[5], c.rpm);
  }
  // Nothing else moved, and nothing reached the chip.
  EXPECT_EQ(r.banks().LUTTemp8[4], 60);
  EXPECT_EQ(r.banks().LUTTemp8[6], 80);
  EXPECT_TRUE(r.Accesses().empty());
}

TEST_F(SelectionFixture, SpinButtonsStepWithinTheirRangesThroughTheBox) {
  d->optControl[1]->click();
  d->UpDown1[0]->StepUp();
  EXPECT_EQ(r.banks().LUTTemp8[1], 31);
  d->txtTLookUp->setText("150");
  d->UpDown1[0]->StepUp();
  EXPECT_EQ(Text(d->txtTLookUp), "150");
  d->UpDown1[1]->StepDown();
  // One step is 50, so 2000 becomes 1950. The new number reaches the bank because the spin button
  // changes the box and the box stores its text.
  EXPECT_EQ(r.banks().LUTRPM8[1], 1950);
  d->txtRPMLookup->setText("20");
  d->UpDown1[1]->StepDown();
  // A full step down from 20 would be -30; it stops at the lower end, 0.
  EXPECT_EQ(r.banks().LUTRPM8[1], 0);
}

TEST(AutoControlDialog, EditsFollowTheBankThatLUT8PointPicksNow) {
  AutoControlRun r("QMT4472", 0x8C);
  qmt::DialogsState& b = r.banks();
  // Filled before Open: the load writes only the 8-point bank here, so these values are still in
  // place when the flag changes.
  b.LUTTemp2x4 = {1, 2, 3, 4, 5, 6, 7, 8};
  b.LUTRPM2x4 = {10, 20, 30, 40, 50, 60, 70, 80};
  r.SetPoints({{20, 1000}, {30, 2000}, {40, 3000}, {50, 4000}, {60, 5000}, {70, 6000}, {80, 6500}, {90, 7000}});
  qmt::frmAutoControl* d = r.Open();
  // The fan configuration dialog switches to two 4-point tables.
  r.t.run->link.LUT8Point = false;
  d->optControl[6]->click();
  EXPECT_EQ(Text(d->txtTLookUp), "7");
  EXPECT_EQ(Text(d->txtRPMLookup), "70");
  d->txtTLookUp->setText("66");
  EXPECT_EQ(b.LUTTemp2x4[6], 66);
  // The point of the 8-point bank with the same index must keep its loaded 80, as the edit belongs
  // to the other bank now.
  EXPECT_EQ(b.LUTTemp8[6], 80);
}

TEST(AutoControlDialog, ApplyWritesConfiguration2TheTableAndTheSourcesInOrder) {
  AutoControlRun r("QMT4472", 0x8C);
  r.SetPoints({{20, 1200}, {30, 2400}, {40, 0}, {50, 4800}, {60, 6000}, {70, 7200}, {80, 75}, {-64, 4915200}});
  r.Set(7, 0x0E);
  qmt::frmAutoControl* d = r.Open();
  r.t.board->ClearTrace();
  d->cmdApply->click();
  // Apply reads, writes and rereads Configuration2, then writes eight temperatures, then each
  // count with the high byte first, opposite to the load, and the fan sources last. That makes 3 +
  // 8 + 16 + 1 = 28 accesses, the number other tests here rely on.
  const Strings expected = {
      "R 02",    "W 02=8C", "R 02",
      "W 22=54", "W 23=5E", "W 24=68", "W 25=72", "W 26=7C", "W 27=86", "W 28=90", "W 29=00",
      "W 2B=10", "W 2A=00",  // 1200 RPM: count 4096
      "W 2D=08", "W 2C=00",  // 2400
      "W 2F=FF", "W 2E=FF",  // 0 RPM: count 0xFFFF
      "W 31=04", "W 30=00",  // 4800
      "W 33=03", "W 32=33",  // 6000: 819
      "W 35=02", "W 34=AA",  // 7200 stored as count 682, read as 7207
      "W 37=FF", "W 36=00",  // 75 RPM, read from 0xFFFF: count 65536 keeps its low byte
      "W 39=00", "W 38=96",  // 4915200 RPM read as 32767: count 150
      "W 07=0E",
  };
  EXPECT_EQ(r.Accesses(), expected);
  // Unlike OK, Apply leaves the dialog open.
  EXPECT_TRUE(d->isVisible());
}

TEST(AutoControlDialog, ApplySetsOnlyBit2OfConfiguration2AsReadAtApply) {
  // In the first row the register changes from 0x8C to 0x80 after the load. Setting bit 2 in the
  // fresh value gives 0x84; working from the loaded value would give 0x8C and bring back the old
  // bank choice.
  struct Case {
    int at_load;
    int at_apply;  // another dialog may have written it meanwhile
    bool linear;
    int written;
  } cases[] = {
      {0x8C, 0x80, true, 0x84}, {0x8C, 0x8C, false, 0x88}, {0x00, 0x00, true, 0x04},
      {0x84, 0xFF, false, 0xFB}, {0x8C, 0x84, true, 0x84},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    AutoControlRun r("QMT4472", c.at_load);
    qmt::frmAutoControl* d = r.Open();
    (c.linear ? d->optLinear : d->optDiscrete)->setChecked(true);
    // Set changes the board directly, so neither the dialog nor the link hears of the new value
    // until Apply reads it.
    r.Set(2, c.at_apply);
    r.t.board->ClearTrace();
    d->cmdApply_Click();
    const Strings accesses = r.Accesses();
    // Guards the index below; the write is the second access, between the two reads.
    ASSERT_GE(accesses.size(), 3u);
    EXPECT_EQ(accesses[1], AutoControlRun::Hex("W 02=", c.written));
    // Apply also brings the bank flag up to date from bit 3: after 0x84 it is false although the
    // dialog loaded with 0x8C.
    EXPECT_EQ(r.t.run->link.LUT8Point, (c.written & 8) != 0);
    d->close();
    AutoControlRun::Flush();
  }
}

TEST(AutoControlDialog, ApplyWritesTheBankThatConfiguration2PicksAtApply) {
  AutoControlRun r("QMT4472", 0x8C);
  r.SetPoints({{20, 1200}, {30, 1200}, {40, 1200}, {50, 1200}, {60, 1200}, {70, 1200}, {80, 1200}, {90, 1200}});
  qmt::frmAutoControl* d = r.Open();
  // Filled after Open with values unlike those of the loaded bank, so the registers show which
  // bank Apply used.
  r.banks().LUTTemp2x4 = {0, 1, 2, 3, 4, 5, 6, 7};
  r.banks().LUTRPM2x4 = {0, 0, 0, 0, 2400, 2400, 2400, 2400};
  // Switched to two 4-point tables behind the editor's back.
  r.Set(2, 0x84);
  d->cmdApply_Click();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(r.Reg(0x22 + i), 64 + i) << i;
  // Point 0 has 0 RPM, which is written as count 0xFFFF. The last point's 2400 RPM is count 2048,
  // so 0x08 goes to 0x39 and 0x00 to 0x38.
  EXPECT_EQ(r.Reg(0x2B), 0xFF);
  EXPECT_EQ(r.Reg(0x39), 0x08);
  EXPECT_EQ(r.Reg(0x38), 0x00);
}

// The fan sources as the boxes hold them, and what Apply writes to register 0x07.
struct FanSourceCase {
  const char* chip;
  const char* fan1;
  const char* fan2;  // unused on the QMT4471
  int written;
};

TEST(AutoControlDialog, ApplyWritesTheFanSourcesByExactText) {
  // A text that is not exactly an item counts as 0: "Remote1 " with its trailing blank adds
  // nothing, and "Remote2" for fan 2 adds 2 shifted left by 2, so 0x08 is written.
  const FanSourceCase cases[] = {
      {"QMT4472", "Remote2", "Full Speed", 0x0E}, {"QMT4472", "Remote1 ", "Remote2", 0x08},
      {"QMT4472", "remote1", "Remote1", 0x04},    {"QMT4472", "Full Speed", "Full Speed", 0x0F},
      {"QMT4472", "", "", 0x00},
      {"QMT4471", "Remote", "", 0x01},            {"QMT4471", "remote", "", 0x00},
      {"QMT4471", "Full Speed", "", 0x03},        {"QMT4471", "Remote1", "", 0x00},
      {"QMT4471", "Local", "", 0x00},
  };
  for (const FanSourceCase& c : cases) {
    SCOPED_TRACE(std::string(c.chip) + " '" + c.fan1 + "' '" + c.fan2 + "'");
    AutoControlRun r(c.chip);
    // 0xF5 sets bits above the two source fields. The expected values have none of them, so Apply
    // builds the register from the boxes alone and keeps nothing of the old value.
    r.Set(7, 0xF5);
    qmt::frmAutoControl* d = r.Open();
    if (std::string(c.chip) == "QMT4471") {
      d->cmbSource71->setEditText(c.fan1);
    } else {
      d->cmbControl[0]->setEditText(c.fan1);
      d->cmbControl[1]->setEditText(c.fan2);
    }
    r.t.board->ClearTrace();
    d->cmdApply_Click();
    EXPECT_EQ(r.Accesses().back(), AutoControlRun::Hex("W 07=", c.written));
    d->close();
    AutoControlRun::Flush();
  }
}

// Typed into the box key by key, a source text stays as typed: the box neither completes it to
// an item nor corrects its case.
TEST(AutoControlDialog, TypedFanSourcesStayAsTypedAndAreReadByExactText) {
  // "Remote" on the QMT4472 and "Rem" on the QMT4471 are beginnings of items; a box that completed
  // them while typing would make Apply write a source other than 0.
  const FanSourceCase cases[] = {
      {"QMT4472", "Remote", "Full", 0x00},
      {"QMT4472", "remote2", "full speed", 0x00},
      {"QMT4472", "Remote2", "Full Speed", 0x0E},
      {"QMT4471", "remote", "", 0x00},
      {"QMT4471", "Rem", "", 0x00},
      {"QMT4471", "Remote", "", 0x01},
  };
  for (const FanSourceCase& c : cases) {
    SCOPED_TRACE(std::string(c.chip) + " '" + c.fan1 + "' '" + c.fan2 + "'");
    AutoControlRun r(c.chip);
    qmt::frmAutoControl* d = r.Open();
    const bool one_fan = std::string(c.chip) == "QMT4471";
    std::vector<std::pair<QComboBox*, const char*>> typed;
    if (one_fan) typed = {{d->cmbSource71, c.fan1}};
    else typed = {{d->cmbControl[0], c.fan1}, {d->cmbControl[1], c.fan2}};
    // The window has to be active before setFocus can give a box the keyboard focus that real
    // typing would have.
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    for (const auto& [box, text] : typed) {
      box->setFocus();
      box->lineEdit()->clear();
      QTest::keyClicks(box->lineEdit(), text);
      EXPECT_EQ(Text(box), text);
    }
    r.t.board->ClearTrace();
    d->cmdApply->click();
    EXPECT_EQ(r.Accesses().back(), AutoControlRun::Hex("W 07=", c.written));
    d->close();
    AutoControlRun::Flush();
  }
}

TEST(AutoControlDialog, UnchangedApplyWritesBackWhatWasLoaded) {
  for (const char* chip : {"QMT4472", "QMT4471"}) {
    SCOPED_TRACE(chip);
    AutoControlRun r(chip, 0x8C);
    // Apart from 75 RPM these speeds return to the same count: 32000 is count 153, loaded as
    // 32125, and 4915200 / 32125 rounds to 153 again. Count 150 loads as 32767 and still goes back
    // as 150.
    r.SetPoints({{-64, 150}, {0, 75}, {25, 1200}, {50, 2400}, {100, 4800}, {150, 9600}, {180, 19200}, {191, 32000}});
    r.Set(7, std::string(chip) == "QMT4471" ? 0x02 : 0x0E);
    // Indexed by register address, so it is 0x3A long and the entries below 0x22 stay unused.
    std::array<int, 0x3A> before{};
    for (int a = 0x22; a < 0x3A; ++a) before[a] = r.Reg(a);
    // Point 2's 75 RPM, read from the count 0xFFFF, goes back as count 0xFF00, which reads
    // 75 RPM again.
    before[0x2C] = 0x00;
    qmt::frmAutoControl* d = r.Open();
    d->cmdApply_Click();
    for (int a = 0x22; a < 0x3A; ++a) EXPECT_EQ(r.Reg(a), before[a]) << std::hex << a;
    // The QMT4471 shows 1 and 2 alike as "Remote", which writes 1.
    EXPECT_EQ(r.Reg(7), std::string(chip) == "QMT4471" ? 0x01 : 0x0E);
  }
}

TEST(AutoControlDialog, ApplyHoldsValuesTheRegistersCannotTakeAtTheNearestEndAndLeavesTheBoxesAsTyped) {
  // Apply rounds the count to nearest: 76 RPM gives 64673.68, so 64674, which is 0xFCA2. For the
  // largest temperature, adding 64 would overflow 32 bits, yet the register must still end at
  // 0xFF.
  struct Case {
    const char* temp;
    const char* rpm;
    int temp_reg;  // temperature plus 64, clamped into the byte
    int high, low;
    int stored_temp;  // the point in the bank: what was typed, rounded to its field
    int stored_rpm;
  } cases[] = {
      {"191", "1200", 0xFF, 0x10, 0x00, 191, 1200},
      {"192", "1200", 0xFF, 0x10, 0x00, 192, 1200},
      {"1e12", "1200", 0xFF, 0x10, 0x00, INT32_MAX, 1200},
      {"12.5", "1200.4", 0x4C, 0x10, 0x00, 12, 1200},
      {"-64", "0", 0x00, 0xFF, 0xFF, -64, 0},
      {"-65", "-1", 0x00, 0xFF, 0xFF, -65, -1},  // no tach count below 0: a stopped fan
      {"-1e12", "-32768", 0x00, 0xFF, 0xFF, INT32_MIN, -32768},
      {"20", "40000", 0x54, 0x00, 0x96, 20, 32767},
      {"20", "76", 0x54, 0xFC, 0xA2, 20, 76},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.temp) + " " + c.rpm);
    AutoControlRun r;
    qmt::frmAutoControl* d = r.Open();
    d->optControl[2]->click();
    d->txtTLookUp->setText(c.temp);
    d->txtRPMLookup->setText(c.rpm);
    r.t.board->ClearTrace();
    d->cmdApply_Click();
    // Index 2 owns temperature register 0x22 + 2 and the count pair 0x2A + 4 and 0x2B + 4.
    EXPECT_EQ(r.Reg(0x24), c.temp_reg);
    EXPECT_EQ(r.Reg(0x2F), c.high);
    EXPECT_EQ(r.Reg(0x2E), c.low);
    // Every write went out, in order; the boxes and the point keep what the user typed.
    EXPECT_EQ(r.Accesses().size(), 28u);
    EXPECT_EQ(Text(d->txtTLookUp), c.temp);
    EXPECT_EQ(Text(d->txtRPMLookup), c.rpm);
    EXPECT_EQ(r.banks().LUTTemp8[2], c.stored_temp);
    EXPECT_EQ(r.banks().LUTRPM8[2], c.stored_rpm);
    d->close();
    AutoControlRun::Flush();
  }
}

TEST(AutoControlDialog, OkAppliesAndClosesCancelWritesNothing) {
  AutoControlRun r;
  r.SetPoints({{20, 1200}});
  qmt::frmAutoControl* d = r.Open();
  d->txtTLookUp->setText("33");
  r.t.board->ClearTrace();
  d->cmdCancel->click();
  AutoControlRun::Flush();
  // The pointer becomes null only when the dialog is deleted, so Flush has to run between the
  // click and this check.
  EXPECT_TRUE(r.t.run->auto_control.isNull());
  EXPECT_TRUE(r.Accesses().empty());
  // Still 20 + 64 = 84; the typed 33 would be 97, which is what OK writes further down.
  EXPECT_EQ(r.Reg(0x22), 84);

  // Reopened, it shows the chip again.
  d = r.Open();
  // The cancelled 33 had already been stored in the bank; the load of the new dialog replaced it
  // with the register's value.
  EXPECT_EQ(Text(d->txtTLookUp), "20");
  d->txtTLookUp->setText("33");
  r.t.board->ClearTrace();
  d->cmdOK->click();
  AutoControlRun::Flush();
  EXPECT_TRUE(r.t.run->auto_control.isNull());
  EXPECT_EQ(r.Accesses().size(), 28u);
  EXPECT_EQ(r.Reg(0x22), 97);
  // The banks outlive the dialog.
  EXPECT_EQ(r.banks().LUTTemp8[0], 33);
}

TEST(AutoControlDialog, AutomaticControlButtonOpensOneDialogAndLoadsItOnce) {
  AutoControlRun r;
  auto* main = new qmt::frmMain(*r.t.run, false);
  r.t.run->main_window = main;
  // Clearing after the main window is built leaves only the dialog's own reads in the trace.
  r.t.board->ClearTrace();
  // Enabled by hand, so the test does not depend on the conditions under which the main window
  // enables it.
  main->cmdAuto->setEnabled(true);
  main->cmdAuto->click();
  ASSERT_FALSE(r.t.run->auto_control.isNull());
  qmt::frmAutoControl* d = r.t.run->auto_control;
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(r.Accesses(), LoadReads());

  // Open again: brought to the front, unapplied edits kept, nothing read.
  d->txtTLookUp->setText("44");
  r.t.board->ClearTrace();
  main->cmdAuto->click();
  EXPECT_EQ(r.t.run->auto_control.data(), d);
  EXPECT_TRUE(r.Accesses().empty());
  EXPECT_EQ(Text(d->txtTLookUp), "44");
}

TEST(AutoControlDialog, FailedTransferDuringLoadEndsTheProgramQuietly) {
  AutoControlRun r;
  // The fifth request of the load fails; the run has made one (Configuration2's read).
  r.t.board->options().fail_after = 1 + 4;
  r.Open();
  AutoControlRun::Flush();
  // The load has many reads left when the fifth one fails, but the user sees one message and the
  // program is ended once.
  ASSERT_EQ(r.t.ui.messages.size(), 1u);
  EXPECT_EQ(r.t.ui.messages[0].text, "Communication Failure - Check USB connections");
  EXPECT_EQ(r.t.ui.end_calls, 1);
  // Four good reads and the failed one: after the failure no further request goes to the board.
  EXPECT_EQ(r.Accesses().size(), 5u);
}

}  // namespace
