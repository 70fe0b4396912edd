/*
 * Tests the fan configuration dialog on a simulated board, checking the requests it sends, what
 * its controls show and how it leaves the main window's fan buttons. ConfigRun builds the run and
 * the main window, then opens the dialog by clicking the main window's button. Register values set
 * beforehand reach the controls through the dialog's load; the tests then edit the controls, click
 * Apply, OK or Cancel, and compare the recorded requests or the registers with expected values.
 * Load and Apply record into the same trace, so a test clears it between them. The dialog's
 * deletion is deferred, so Flush must run before a test can see it gone.
 */
#include "dialogs/frmConfig.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "main_window/frmMain.h"
#include "support/test_run.h"

namespace {

using qmt::frmConfig;
using testing_support::TestRun;

// Answers every read of Configuration1 with bit 7 forced, as a chip that does not take the bit.
class Bit7Forced final : public platform::BoardLibrary {
 public:
  // Holds the board by reference, so the board must outlive any request made through this object.
  Bit7Forced(platform::BoardLibrary& board, bool set) : board_(board), set_(set) {}
  int16_t VendorIORequest(uint16_t request, int32_t value, int32_t index, uint16_t direction, uint16_t length,
                          uint8_t* buffer) override {
    // The real board answers first, so it still records the request in its trace and still stores
    // what is written; only the answer to the caller is altered.
    const int16_t status = board_.VendorIORequest(request, value, index, direction, length, buffer);
    // Limits the change to successful register reads of address 1. Writes go through untouched, so
    // with the bit forced clear a written 0x80 is stored as 0x80 but reads back as 0x00.
    if (status == 0 && request == qmt::kRegisterRequest && direction == 1 && index == 1)
      buffer[0] = static_cast<uint8_t>(set_ ? buffer[0] | 0x80 : buffer[0] & 0x7F);
    return status;
  }
  int16_t LoadFirmWare(const char* path) override { return board_.LoadFirmWare(path); }

 private:
  platform::BoardLibrary& board_;
  bool set_;
};

// A main window over USB on the static simulated board of the chip; the dialog opens from its
// "Fan Configuration..." button.
struct ConfigRun {
  // With bit7_forced empty the run uses the plain board; true makes bit 7 read as set and false
  // makes it read as clear.
  explicit ConfigRun(const std::string& chip = "QMT4472", std::optional<bool> bit7_forced = std::nullopt)
      : t(TestRun::StaticBoard(chip)) {
    // The replacement run has to be in place before frmMain is given *t.run below; swapping it
    // afterwards would leave the window attached to the old run.
    if (bit7_forced) {
      forced = std::make_unique<Bit7Forced>(*t.board, *bit7_forced);
      t.run = std::make_unique<qmt::Run>(
          qmt::Platform{t.clock, *forced, t.ui, TestRun::MakeTimer, t.windows, QMT_BIN_DIR});
    }
    t.OverUSB(chip);
    main = new qmt::frmMain(*t.run, false);
    t.run->main_window = main;
  }

  // Returns the run's current dialog, which is null when the load failed and the dialog was
  // deleted. Clicking while a dialog is open returns that same one.
  frmConfig* Open() {
    main->cmdConParam->click();
    return t.run->config.data();
  }
  // Opens the dialog on the given registers; the trace then starts empty.
  frmConfig* OpenOn(std::initializer_list<std::pair<int, int>> registers) {
    // The registers must be set before the dialog opens, because it reads them while loading.
    for (auto [address, value] : registers) Set(address, value);
    frmConfig* d = Open();
    t.board->ClearTrace();
    return d;
  }
  // Changes the register directly, without adding a register request to the trace; the load test
  // relies on this when it expects exactly six reads after its setup.
  void Set(int address, int value) { t.board->SetRegister(address, static_cast<uint8_t>(value)); }
  int Reg(int address) const { return t.board->Register(address); }

  // Register requests in order: "R01" for a read, "W3C=10" for a write.
  std::vector<std::string> Accesses() const {
    std::vector<std::string> out;
    char text[16];
    for (const sim::Request& r : t.board->trace()) {
      // Other kinds of request are dropped here, so an empty result does not prove that the trace
      // itself is empty.
      if (r.request != qmt::kRegisterRequest) continue;
      // A write packs the address into the low byte of index and the value into the high byte:
      // index 0x103C becomes "W3C=10". A read uses only the address.
      if (r.direction == 1)
        std::snprintf(text, sizeof text, "R%02X", r.index & 0xFF);
      else
        std::snprintf(text, sizeof text, "W%02X=%02X", r.index & 0xFF, (r.index >> 8) & 0xFF);
      out.emplace_back(text);
    }
    return out;
  }

  // Qt runs a deleteLater only when control returns to an event loop, and these tests run none of
  // their own. Sending the DeferredDelete events by hand, to any receiver, completes the deletion
  // at once.
  static void Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  // Declared before t and so destroyed after it, since members go in reverse order: the run inside
  // t refers to this object and must not outlive it.
  std::unique_ptr<Bit7Forced> forced;
  TestRun t;
  qmt::frmMain* main = nullptr;
};

// For an editable box this is the text in its edit field, which may match no item or be empty.
std::string Text(const QComboBox* box) { return box->currentText().toStdString(); }

QStringList Items(const QComboBox* box) {
  QStringList items;
  for (int k = 0; k < box->count(); ++k) items << box->itemText(k);
  return items;
}

// Apply's requests for the six values written, in order, with the hook's read-backs.
std::vector<std::string> ApplyAccesses(int c1, int c2, int c3, int response, int ramp, int behaviour) {
  char text[6][16];
  std::snprintf(text[0], 16, "W01=%02X", c1);
  std::snprintf(text[1], 16, "W02=%02X", c2);
  std::snprintf(text[2], 16, "W03=%02X", c3);
  std::snprintf(text[3], 16, "W3C=%02X", response);
  std::snprintf(text[4], 16, "W3B=%02X", ramp);
  std::snprintf(text[5], 16, "W07=%02X", behaviour);
  // Configuration1 and Configuration2 are read, written and read back, because Apply changes one
  // bit and keeps the rest. Configuration3 is written whole and read back; the last three are
  // written with no read at all. That makes eleven requests.
  return {"R01", text[0], "R01", "R02", text[1], "R02", text[2], "R03", text[3], text[4], text[5]};
}

// The load's order differs from Apply's: here Fan Behaviour (07) comes before Enhance Acoustics
// (3B), while Apply writes 3B before 07.
const std::vector<std::string> kLoadReads{"R01", "R02", "R03", "R3C", "R07", "R3B"};

TEST(ConfigDialog, WindowCarriesItsCaptionsAndItems) {
  ConfigRun r;
  frmConfig* d = r.Open();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->windowTitle(), "Fan Configuration");
  EXPECT_TRUE(d->isVisible());
  // The dialog is a top-level window without a parent, so no parent widget deletes it.
  EXPECT_EQ(d->parentWidget(), nullptr);
  ASSERT_EQ(d->SSTab1->count(), 3);
  EXPECT_EQ(d->SSTab1->tabText(0), "General");
  EXPECT_EQ(d->SSTab1->tabText(1), "Fan1");
  EXPECT_EQ(d->SSTab1->tabText(2), "Fan2");
  EXPECT_EQ(d->SSTab1->currentIndex(), 0);

  const std::pair<QString, QString> captions[] = {
      {d->Frame5->title(), "Control Type"},
      {d->optAuto->text(), "Automatic Control via Lookup Table"},
      {d->optManual->text(), "Manual Control"},
      {d->Frame1->title(), "Lookup Table"},
      {d->opt4Points->text(), "Fan1:4-points Fan2:4-Points"},
      {d->opt8Points->text(), "8-Points for both fans"},
      {d->Label3->text(), "No. of Poles"},
      {d->Label4->text(), "Control Source"},
      {d->Label5->text(), "RPM Mode Response"},
      {d->Label6->text(), "Acoustic Ramp Rate"},
      {d->Label1->text(), "No. of Poles"},
      {d->Label2->text(), "Control Source"},
      {d->Label7->text(), "RPM Mode Response"},
      {d->Label8->text(), "Acoustic Ramp Rate"},
      {d->cmdOK->text(), "OK"},
      {d->cmdApply->text(), "Apply"},
      {d->cmdCancel->text(), "Cancel"},
  };
  // Checks the captions as pairs of shown and expected text, so a failure prints both.
  for (const auto& [shown, expected] : captions) EXPECT_EQ(shown, expected);

  const QStringList poles{"2", "4", "6", "8"};
  const QStringList source{"Local", "Remote1", "Remote2", "Full Speed"};
  const QStringList response{"1.25 updates/sec", "2.5 updates/sec", "5 updates/sec",  "10 updates/sec",
                             "20 updates/sec",   "40 updates/sec",  "80 updates/sec", "160 updates/sec"};
  const QStringList ramp{"No Limit",      "5 counts/sec",  "10 counts/sec", "15 counts/sec",
                         "20 counts/sec", "25 counts/sec", "30 counts/sec", "35 counts/sec"};
  for (size_t fan = 0; fan < 2; ++fan) {
    SCOPED_TRACE(fan);
    EXPECT_EQ(Items(d->cmbPoles[fan]), poles);
    EXPECT_EQ(Items(d->cmbSource[fan]), source);
    EXPECT_EQ(Items(d->cmbRPMResponse[fan]), response);
    EXPECT_EQ(Items(d->cmbRamp[fan]), ramp);
  }
  EXPECT_EQ(Items(d->cmbSource71), (QStringList{"Local", "Remote", "Full Speed"}));
  // The boxes must be editable, since the tests on typed text put in strings that are not items.
  for (QComboBox* box : d->findChildren<QComboBox*>()) EXPECT_TRUE(box->isEditable());

  // Both chips' layouts: Frame5 to the middle, one fan tab, the one-remote source list.
  EXPECT_FALSE(d->Frame1->isHidden());
  // Positions are given in twips, 15 to a pixel, so 120 twips is x = 8.
  EXPECT_EQ(d->Frame5->x(), 120 / 15);
  // Side by side inside the page, each wide enough for its captions.
  EXPECT_GT(d->Frame1->x(), d->Frame5->geometry().right());
  EXPECT_LE(d->Frame1->geometry().right(), d->Frame1->parentWidget()->width());
  for (QGroupBox* frame : {d->Frame5, d->Frame1}) EXPECT_GE(frame->width(), frame->sizeHint().width());
  // isHidden reports an explicit hide of the widget itself. isVisible would be false for both
  // source boxes here, because the General tab is in front and the fan pages are not showing.
  EXPECT_TRUE(d->cmbSource71->isHidden());
  EXPECT_FALSE(d->cmbSource[0]->isHidden());
  EXPECT_TRUE(d->SSTab1->isTabEnabled(2));
}

// The counterpart of the two-fan layout: the second fan tab and the lookup table frame disappear,
// and a separate source box takes the place of the usual one.
TEST(ConfigDialog, SingleFanChipShowsOneFanTabAndTheOneRemoteSourceBox) {
  ConfigRun r("QMT4471");
  frmConfig* d = r.Open();
  EXPECT_EQ(d->SSTab1->tabText(1), "Fan");
  EXPECT_FALSE(d->SSTab1->isTabEnabled(2));
  EXPECT_FALSE(d->SSTab1->isTabVisible(2));
  EXPECT_TRUE(d->Frame1->isHidden());
  // At 2040 twips, and still in the middle when the font widens the frame.
  EXPECT_GE(d->Frame5->x(), 2040 / 15);
  // Centred means that the left margin, doubled, plus the frame's width gives the page's width.
  // The tolerance of 1 allows for an odd remainder: a frame 127 wide on a page 400 wide sits at x
  // = 136, and 272 + 127 = 399.
  EXPECT_NEAR(2 * d->Frame5->x() + d->Frame5->width(), d->Frame5->parentWidget()->width(), 1);
  EXPECT_TRUE(d->cmbSource[0]->isHidden());
  EXPECT_FALSE(d->cmbSource71->isHidden());
  // The two source boxes share one position, which works because only one of them is shown for a
  // given chip.
  EXPECT_EQ(d->cmbSource71->y(), d->cmbSource[0]->y());
  EXPECT_EQ(d->cmbSource71->x(), d->cmbSource[0]->x());
}

// One row of the load test: the six register values, the texts they should show, and the values
// Apply should send back. In two-element arrays, index 0 is Fan1 and index 1 is Fan2.
struct LoadCase {
  const char* chip;
  int c1, c2, c3, response, behaviour, ramp;
  // automatic is bit 7 of Configuration1 and eight_points is bit 3 of Configuration2.
  bool automatic, eight_points;
  const char* poles[2];
  const char* source[2];
  // Empty for the two-fan chip, where this box is hidden and the load leaves it without text.
  const char* source71;
  const char* response_text[2];
  const char* ramp_text[2];
  // What Apply writes back without a change: Configuration3, Fan Response, Enhance Acoustics,
  // Fan Behaviour.
  int c3_out, response_out, ramp_out, behaviour_out;
};

// Loading and applying without an edit is not always an identity: bits the controls cannot show
// are lost, which is why the rows carry separate output values.
TEST(ConfigDialog, LoadReadsSixRegistersInOrderAndApplyWritesThemBack) {
  // Fan1 sits in the low bits and Fan2 in the high ones. In the second row, response 0x18 has low
  // nibble 8, whose lower three bits are 0, so Fan1 shows the first item; Fan2 shows item 1, and
  // 0x10 goes back. On the single-fan chip, behaviour 0x0E has low bits 2, shown as "Remote" and
  // written as 1, with bits 3:2 cleared.
  const LoadCase cases[] = {
      {"QMT4472", 0x01, 0x84, 0x44, 0x11, 0x09, 0x00, false, false, {"4", "4"}, {"Remote1", "Remote2"}, "",
       {"2.5 updates/sec", "2.5 updates/sec"}, {"No Limit", "No Limit"}, 0x44, 0x11, 0x00, 0x09},
      {"QMT4472", 0x80, 0x08, 0x00, 0x18, 0x0E, 0x75, true, true, {"", ""}, {"Remote2", "Full Speed"}, "",
       {"1.25 updates/sec", "2.5 updates/sec"}, {"25 counts/sec", "35 counts/sec"}, 0x00, 0x10, 0x75, 0x0E},
      {"QMT4472", 0x7F, 0xF7, 0x4C, 0xFF, 0xFF, 0xFF, false, false, {"", "4"}, {"Full Speed", "Full Speed"}, "",
       {"160 updates/sec", "160 updates/sec"}, {"35 counts/sec", "35 counts/sec"}, 0x40, 0x77, 0x77, 0x0F},
      {"QMT4472", 0xFF, 0xFF, 0x53, 0x36, 0x00, 0x88, true, true, {"2", "6"}, {"Local", "Local"}, "",
       {"80 updates/sec", "10 updates/sec"}, {"No Limit", "No Limit"}, 0x62, 0x36, 0x00, 0x00},
      // The single-fan chip reads the same registers; its hidden Fan2 fields go back as read.
      {"QMT4471", 0x01, 0x84, 0x62, 0x35, 0x00, 0x21, false, false, {"2", "6"}, {"Local", "Local"}, "Local",
       {"40 updates/sec", "10 updates/sec"}, {"5 counts/sec", "10 counts/sec"}, 0x62, 0x35, 0x21, 0x00},
      {"QMT4471", 0x80, 0x08, 0x44, 0x11, 0x01, 0x00, true, true, {"4", "4"}, {"Remote1", "Local"}, "Remote",
       {"2.5 updates/sec", "2.5 updates/sec"}, {"No Limit", "No Limit"}, 0x44, 0x11, 0x00, 0x01},
      {"QMT4471", 0x80, 0x00, 0x44, 0x11, 0x0E, 0x00, true, false, {"4", "4"}, {"Remote2", "Full Speed"}, "Remote",
       {"2.5 updates/sec", "2.5 updates/sec"}, {"No Limit", "No Limit"}, 0x44, 0x11, 0x00, 0x01},
      {"QMT4471", 0x80, 0x00, 0x44, 0x11, 0x03, 0x00, true, false, {"4", "4"}, {"Full Speed", "Local"}, "Full Speed",
       {"2.5 updates/sec", "2.5 updates/sec"}, {"No Limit", "No Limit"}, 0x44, 0x11, 0x00, 0x03},
  };
  for (const LoadCase& c : cases) {
    // Both numbers print in decimal, so a Configuration3 of 0x44 appears as 68.
    SCOPED_TRACE(std::string(c.chip) + " Configuration3 " + std::to_string(c.c3) + " Fan Behaviour " +
                 std::to_string(c.behaviour));
    ConfigRun r(c.chip);
    const std::pair<int, int> registers[] = {{1, c.c1},          {2, c.c2},          {3, c.c3},
                                             {0x3C, c.response}, {7, c.behaviour}, {0x3B, c.ramp}};
    for (auto [address, value] : registers) r.Set(address, value);
    frmConfig* d = r.Open();
    // The trace is not cleared before this, so it also shows that building the main window sent no
    // register requests.
    EXPECT_EQ(r.Accesses(), kLoadReads);

    EXPECT_EQ(d->optAuto->isChecked(), c.automatic);
    EXPECT_EQ(d->optManual->isChecked(), !c.automatic);
    EXPECT_EQ(d->opt8Points->isChecked(), c.eight_points);
    EXPECT_EQ(d->opt4Points->isChecked(), !c.eight_points);
    for (size_t fan = 0; fan < 2; ++fan) {
      EXPECT_EQ(Text(d->cmbPoles[fan]), c.poles[fan]);
      EXPECT_EQ(Text(d->cmbSource[fan]), c.source[fan]);
      EXPECT_EQ(Text(d->cmbRPMResponse[fan]), c.response_text[fan]);
      EXPECT_EQ(Text(d->cmbRamp[fan]), c.ramp_text[fan]);
    }
    EXPECT_EQ(Text(d->cmbSource71), c.source71);

    r.t.board->ClearTrace();
    d->cmdApply->click();
    // Configuration1 and Configuration2 go back exactly as set, because the choices loaded from
    // them were not changed.
    EXPECT_EQ(r.Accesses(), ApplyAccesses(c.c1, c.c2, c.c3_out, c.response_out, c.ramp_out, c.behaviour_out));
    EXPECT_EQ(r.t.run->config.data(), d);  // Apply leaves the dialog open
    EXPECT_TRUE(r.t.ui.messages.empty());
  }
}

TEST(ConfigDialog, EveryPoleNibbleShowsItsItemAndGoesBackAsShown) {
  // Item n / 2 - 1, ties to even; no item for 0 and for 9 to 15, which Apply then writes as 0.
  const char* shown[16] = {"", "2", "2", "2", "4", "6", "6", "6", "8", "", "", "", "", "", "", ""};
  // Worked through: 5 gives 1.5, which rounds to item 2, "6"; 7 gives 2.5, which also rounds to
  // item 2. 1 gives -0.5, which rounds to item 0, "2". 9 gives 3.5, which rounds to 4, past the
  // last item.
  const int written[16] = {0, 2, 2, 2, 4, 6, 6, 6, 8, 0, 0, 0, 0, 0, 0, 0};
  for (int n = 0; n < 16; ++n) {
    SCOPED_TRACE(n);
    ConfigRun r;
    // Fan2's nibble is Fan1's turned round, so each test sees both fields move.
    frmConfig* d = r.OpenOn({{3, (15 - n) << 4 | n}});
    EXPECT_EQ(Text(d->cmbPoles[0]), shown[n]);
    EXPECT_EQ(Text(d->cmbPoles[1]), shown[15 - n]);
    d->cmdApply->click();
    // For n = 3 the register starts as 0xC3: Fan1 shows "2", Fan2 shows nothing, and 0x02 is
    // written.
    EXPECT_EQ(r.Reg(3), written[15 - n] << 4 | written[n]);
  }
}

// The values at load and at Apply differ in most rows, so a dialog that wrote back bits remembered
// from its load would fail.
TEST(ConfigDialog, ApplyChangesOnlyItsBitOfConfiguration1And2AsTheyReadThen) {
  struct Case {
    int at_load1, at_apply1;
    bool automatic;
    int written1;
    int at_load2, at_apply2;
    bool eight_points;
    int written2;
  };
  // In the first row, Configuration1 reads 0x5A at Apply and gains bit 7, giving 0xDA;
  // Configuration2 reads 0x77 and gains bit 3, giving 0x7F. The second row clears the same bits:
  // 0xFF becomes 0x7F and 0x0C becomes 0x04.
  const Case cases[] = {
      {0x00, 0x5A, true, 0xDA, 0x00, 0x77, true, 0x7F},
      {0x80, 0xFF, false, 0x7F, 0x08, 0x0C, false, 0x04},
      {0x01, 0x01, false, 0x01, 0x84, 0x84, false, 0x84},
      {0x80, 0x3C, true, 0xBC, 0x00, 0xF7, true, 0xFF},
      {0x80, 0x80, true, 0x80, 0x0F, 0x0F, false, 0x07},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at_apply1);
    ConfigRun r;
    frmConfig* d = r.OpenOn({{1, c.at_load1}, {2, c.at_load2}});
    (c.automatic ? d->optAuto : d->optManual)->click();
    (c.eight_points ? d->opt8Points : d->opt4Points)->click();
    // The chip changes while the dialog is open: Apply reads it afresh.
    r.Set(1, c.at_apply1);
    r.Set(2, c.at_apply2);
    r.t.board->ClearTrace();
    d->cmdApply->click();
    const std::vector<std::string> accesses = r.Accesses();
    // Must stop the test on a wrong size, because the iterator ranges below reach six entries in.
    ASSERT_EQ(accesses.size(), 11u);
    const std::vector<std::string> expected = ApplyAccesses(c.written1, c.written2, 0x44, 0x11, 0x00, 0x09);
    // Only the first six requests, those for Configuration1 and Configuration2, matter here; the
    // rest are covered by the load test.
    EXPECT_EQ(std::vector<std::string>(accesses.begin(), accesses.begin() + 6),
              std::vector<std::string>(expected.begin(), expected.begin() + 6));
    EXPECT_EQ(r.Reg(1), c.written1);
    EXPECT_EQ(r.Reg(2), c.written2);
  }
}

// Applies both choices in turn, since the link's flag has to be cleared again as well as set.
TEST(ConfigDialog, LookupTableChoiceKeepsLUT8PointInStepOnTheTwoFanChip) {
  ConfigRun r;
  frmConfig* d = r.OpenOn({{2, 0x00}});
  d->opt8Points->click();
  d->cmdApply->click();
  EXPECT_TRUE(r.t.run->link.LUT8Point);
  d->opt4Points->click();
  d->cmdApply->click();
  EXPECT_FALSE(r.t.run->link.LUT8Point);
}

// Poles are parsed as numbers, while the other boxes are matched as exact text, where a text that
// is no item counts as code 0. Each case edits one fan's field, and the expected byte shows that
// the other fan's half is kept.
TEST(ConfigDialog, TypedTextsGoToTheirFieldsAsTheirCodes) {
  using Box = QComboBox* (*)(frmConfig*);
  // The box is reached through a function because the dialog is created anew for each case, so no
  // pointer to a box exists yet when the table is built.
  struct Case {
    const char* what;
    Box box;
    const char* text;
    int address;
    int written;
  };
  const Box poles0 = [](frmConfig* d) { return d->cmbPoles[0]; };
  const Box poles1 = [](frmConfig* d) { return d->cmbPoles[1]; };
  const Box response0 = [](frmConfig* d) { return d->cmbRPMResponse[0]; };
  const Box response1 = [](frmConfig* d) { return d->cmbRPMResponse[1]; };
  const Box ramp0 = [](frmConfig* d) { return d->cmbRamp[0]; };
  const Box ramp1 = [](frmConfig* d) { return d->cmbRamp[1]; };
  const Box source0 = [](frmConfig* d) { return d->cmbSource[0]; };
  const Box source1 = [](frmConfig* d) { return d->cmbSource[1]; };
  // From the power-on values: poles 0x44, response 0x11, ramp 0x00, behaviour 0x09.
  const Case cases[] = {
      {"poles the number itself", poles0, "10", 0x03, 0x4A},
      {"poles largest nibble", poles0, "15", 0x03, 0x4F},
      {"poles rounded, ties to even", poles0, "2.5", 0x03, 0x42},
      {"poles rounded up", poles1, "5.5", 0x03, 0x64},
      {"poles leading number", poles1, "6 poles", 0x03, 0x64},
      {"poles without a number", poles0, "abc", 0x03, 0x40},
      {"poles empty", poles1, "", 0x03, 0x04},
      {"response item", response0, "5 updates/sec", 0x3C, 0x12},
      {"response trailing blank", response0, "5 updates/sec ", 0x3C, 0x10},
      {"response case", response1, "10 Updates/sec", 0x3C, 0x01},
      {"response last item", response1, "160 updates/sec", 0x3C, 0x71},
      {"ramp item", ramp0, "15 counts/sec", 0x3B, 0x03},
      {"ramp Fan2", ramp1, "35 counts/sec", 0x3B, 0x70},
      {"ramp case", ramp1, "No limit", 0x3B, 0x00},
      {"source item", source0, "Full Speed", 0x07, 0x0B},
      {"source case", source0, "remote1", 0x07, 0x08},
      {"source Fan2", source1, "Local", 0x07, 0x01},
      {"source leading blank", source1, " Remote2", 0x07, 0x01},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConfigRun r;
    // An empty list leaves the registers at their power-on values, from which the expected bytes
    // follow: poles 0x44 with Fan1 set to "10" becomes 0x4A, and behaviour 0x09 with Fan1 at "Full
    // Speed" (3) becomes 0x0B.
    frmConfig* d = r.OpenOn({});
    // setEditText replaces the text but not the current index, so the written code has to come
    // from the text.
    c.box(d)->setEditText(c.text);
    d->cmdApply->click();
    EXPECT_EQ(r.Reg(c.address), c.written);
    EXPECT_TRUE(r.t.ui.messages.empty());
  }
}

// A text that is not an exact item, by case, trailing blank or the two-fan name "Remote1", is
// written as 0, the same code as "Local".
TEST(ConfigDialog, SingleFanSourceIsReadByExactText) {
  struct Case {
    const char* text;
    int written;
  };
  for (const Case c : {Case{"Local", 0}, Case{"Remote", 1}, Case{"Full Speed", 3}, Case{"remote", 0},
                       Case{"Remote1", 0}, Case{"Remote ", 0}, Case{"", 0}}) {
    SCOPED_TRACE(c.text);
    ConfigRun r("QMT4471");
    // Bits 3:2 set at load: the single-fan chip writes them as 0.
    frmConfig* d = r.OpenOn({{7, 0x0E}});
    d->cmbSource71->setEditText(c.text);
    d->cmdApply->click();
    EXPECT_EQ(r.Reg(7), c.written);
  }
}

// A pole number has to round to 0 through 15 to fit its four bits. 15.5 rounds to 16 and -0.6 to
// -1, so both are refused, and the message names the fan at fault.
TEST(ConfigDialog, PoleNumbersThatDoNotFitTheirFieldAreRefusedBeforeAnyWrite) {
  struct Case {
    const char* chip;
    const char* fan1;
    const char* fan2;
    const char* message_names;
  };
  const Case cases[] = {
      {"QMT4472", "20", "4", "Fan1"},    {"QMT4472", "16", "4", "Fan1"},     {"QMT4472", "15.5", "4", "Fan1"},
      {"QMT4472", "-2", "4", "Fan1"},    {"QMT4472", "1e999", "4", "Fan1"},  {"QMT4472", "4", "16", "Fan2"},
      {"QMT4472", "4", "300", "Fan2"},   {"QMT4472", "4", "-0.6", "Fan2"},   {"QMT4471", "99", "4", "the fan"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fan1) + " / " + c.fan2);
    ConfigRun r(c.chip);
    // Starts in manual so that choosing automatic is a real change, which would show in the
    // requests if it got through.
    frmConfig* d = r.OpenOn({{1, 0x00}});
    d->optAuto->click();
    d->cmbPoles[0]->setEditText(c.fan1);
    d->cmbPoles[1]->setEditText(c.fan2);
    // Sets the buttons to the opposite of what applying automatic would give, so any update would
    // be noticed.
    r.main->cmdManual->setEnabled(true);
    r.main->cmdAuto->setEnabled(false);

    // OK is used rather than Apply because a refusal must also stop the close.
    d->cmdOK->click();
    // Completes a pending deletion, if there were one; without this the check that the dialog is
    // still there would prove nothing.
    ConfigRun::Flush();
    // Not even a read is sent: the check of both fans comes before the first request.
    EXPECT_TRUE(r.Accesses().empty());
    ASSERT_EQ(r.t.ui.messages.size(), 1u);
    EXPECT_NE(r.t.ui.messages[0].text.find(c.message_names), std::string::npos) << r.t.ui.messages[0].text;
    EXPECT_EQ(r.t.ui.messages[0].icon, platform::MsgIcon::Exclamation);
    // Nothing is lost: the dialog stays open with what was typed, the buttons as they were.
    ASSERT_EQ(r.t.run->config.data(), d);
    EXPECT_EQ(Text(d->cmbPoles[0]), c.fan1);
    EXPECT_EQ(Text(d->cmbPoles[1]), c.fan2);
    EXPECT_TRUE(r.main->cmdManual->isEnabled());
    EXPECT_FALSE(r.main->cmdAuto->isEnabled());
  }
}

TEST(ConfigDialog, ApplySetsTheFanButtonsByTheChoiceWhateverTheChipReadsBack) {
  struct Case {
    std::optional<bool> bit7_forced;
    bool automatic;
  };
  // The last two cases make the chip contradict the choice: automatic is applied while bit 7 reads
  // clear, and manual while it reads set. The buttons must follow the choice.
  for (const Case c : {Case{std::nullopt, true}, Case{std::nullopt, false}, Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(std::string(c.automatic ? "automatic" : "manual") +
                 (c.bit7_forced ? (*c.bit7_forced ? ", bit 7 reads set" : ", bit 7 reads clear") : ""));
    ConfigRun r("QMT4472", c.bit7_forced);
    frmConfig* d = r.Open();
    // With the three buttons disabled beforehand, one that ends up enabled was enabled by Apply.
    for (QPushButton* b : {r.main->cmdAuto, r.main->cmdSetLookups, r.main->cmdManual}) b->setEnabled(false);
    (c.automatic ? d->optAuto : d->optManual)->click();
    d->cmdApply->click();
    EXPECT_EQ(r.main->cmdAuto->isEnabled(), c.automatic);
    EXPECT_EQ(r.main->cmdSetLookups->isEnabled(), c.automatic);
    EXPECT_EQ(r.main->cmdManual->isEnabled(), !c.automatic);
    // The dialog's own buttons stay as they are.
    EXPECT_TRUE(r.main->cmdConParam->isEnabled());
  }
}

TEST(ConfigDialog, CancelAndTheCloseBoxWriteNothingAndEnableNothing) {
  for (bool close_box : {false, true}) {
    SCOPED_TRACE(close_box ? "close box" : "Cancel");
    ConfigRun r;
    frmConfig* d = r.OpenOn({{1, 0x00}});
    // Disabled first, so that a button enabled by a discarded choice would show up below.
    for (QPushButton* b : {r.main->cmdAuto, r.main->cmdSetLookups, r.main->cmdManual}) b->setEnabled(false);
    d->optAuto->click();
    d->opt8Points->click();
    d->cmbPoles[0]->setEditText("8");
    d->cmbRamp[1]->setEditText("5 counts/sec");
    if (close_box)
      d->close();
    else
      d->cmdCancel->click();
    ConfigRun::Flush();
    EXPECT_EQ(r.t.run->config, nullptr);
    // Looks at the raw trace rather than Accesses, so requests of other kinds are ruled out too.
    EXPECT_TRUE(r.t.board->trace().empty());
    EXPECT_FALSE(r.main->cmdAuto->isEnabled());
    EXPECT_FALSE(r.main->cmdSetLookups->isEnabled());
    EXPECT_FALSE(r.main->cmdManual->isEnabled());
  }
}

TEST(ConfigDialog, OkAppliesThenCloses) {
  ConfigRun r;
  frmConfig* d = r.OpenOn({{1, 0x01}, {2, 0x84}});
  d->optAuto->click();
  d->cmbPoles[1]->setEditText("2");
  d->cmbSource[0]->setEditText("Local");
  d->cmdOK->click();
  ConfigRun::Flush();
  // The edits give 0x01 with bit 7 set, 0x81; Fan2's poles of 2 in the high nibble, 0x24; and
  // Fan1's source at 0, turning 0x09 into 0x08. The dialog is already deleted here, so d must not
  // be used any more.
  EXPECT_EQ(r.Accesses(), ApplyAccesses(0x81, 0x84, 0x24, 0x11, 0x00, 0x08));
  EXPECT_EQ(r.t.run->config, nullptr);
  EXPECT_TRUE(r.main->cmdAuto->isEnabled());
  EXPECT_FALSE(r.main->cmdManual->isEnabled());
}

TEST(ConfigDialog, OpeningWhileOpenReadsNothingAndKeepsEditsReopeningReadsAgain) {
  ConfigRun r;
  frmConfig* d = r.OpenOn({{3, 0x44}});
  d->cmbPoles[0]->setEditText("8");
  d->SSTab1->setCurrentIndex(1);
  // A second click brings back the same dialog, with its typed text and selected tab, instead of
  // loading over unsaved edits.
  EXPECT_EQ(r.Open(), d);
  EXPECT_TRUE(r.Accesses().empty());
  EXPECT_EQ(Text(d->cmbPoles[0]), "8");
  EXPECT_EQ(d->SSTab1->currentIndex(), 1);

  d->cmdCancel->click();
  ConfigRun::Flush();
  r.Set(3, 0x26);
  frmConfig* again = r.Open();
  ASSERT_NE(again, nullptr);
  // The trace was last cleared after the first load and Cancel sends nothing, so these six reads
  // belong to the second opening.
  EXPECT_EQ(r.Accesses(), kLoadReads);
  // 0x26 has Fan1's 6 in the low nibble and Fan2's 2 in the high one; the "8" typed earlier is
  // gone with the old dialog.
  EXPECT_EQ(Text(again->cmbPoles[0]), "6");
  EXPECT_EQ(Text(again->cmbPoles[1]), "2");
  EXPECT_EQ(again->SSTab1->currentIndex(), 0);
}

// Calls the two static conversions directly, without a dialog or board. The code of a text is its
// position in the list.
TEST(ConfigDialog, ItemTextsTurnIntoTheirCodes) {
  const char* responses[] = {"1.25 updates/sec", "2.5 updates/sec", "5 updates/sec",  "10 updates/sec",
                             "20 updates/sec",   "40 updates/sec",  "80 updates/sec", "160 updates/sec"};
  const char* ramps[] = {"No Limit",      "5 counts/sec",  "10 counts/sec", "15 counts/sec",
                         "20 counts/sec", "25 counts/sec", "30 counts/sec", "35 counts/sec"};
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(frmConfig::SetFanResponse(responses[k]), k);
    EXPECT_EQ(frmConfig::SetRampRate(ramps[k]), k);
  }
  // Matching is exact, so a bare "35" is not taken as a leading number the way a pole text is. The
  // result 0 is also the first item's code, so a caller cannot tell a mismatch from it.
  for (const char* other : {"", "160 Updates/sec", "5 updates/sec ", "No Limit ", "no limit", "35", "8"}) {
    SCOPED_TRACE(other);
    EXPECT_EQ(frmConfig::SetFanResponse(other), 0);
    EXPECT_EQ(frmConfig::SetRampRate(other), 0);
  }
}

// Records the boxes and buttons that receive the keyboard focus, in order.
class FocusRecorder : public QObject {
 public:
  explicit FocusRecorder(frmConfig* d) {
    for (QWidget* w : d->findChildren<QWidget*>()) {
      // Other widgets, such as the tab bar and radio buttons, are left out, so their focus changes
      // do not appear in order.
      if (qobject_cast<QComboBox*>(w) || qobject_cast<QPushButton*>(w)) w->installEventFilter(this);
    }
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) order.push_back(watched->objectName().toStdString());
    // Returning false lets the event continue to its widget; the recorder watches the focus
    // without altering it.
    return false;
  }
  std::vector<std::string> order;
};

// Selecting a fan tab moves the focus through that page's boxes and on to OK. On the single-fan
// chip the sweep takes the shown source box in place of the hidden one.
TEST(ConfigDialog, FocusSweepVisitsTheShowingBoxesAndEndsOnOk) {
  struct Case {
    const char* chip;
    int tab;
    bool double_click;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {"QMT4472", 1, false, {"cmbPoles0", "cmbRPMResponse0", "cmbSource0", "cmbRamp0", "cmdOK"}},
      {"QMT4472", 2, false, {"cmbPoles1", "cmbRPMResponse1", "cmbSource1", "cmbRamp1", "cmdOK"}},
      {"QMT4472", 2, true, {"cmbPoles1", "cmbRPMResponse1", "cmbSource1", "cmbRamp1", "cmdOK"}},
      {"QMT4471", 1, true, {"cmbPoles0", "cmbRPMResponse0", "cmbSource71", "cmbRamp0", "cmdOK"}},
      {"QMT4471", 1, false, {"cmbPoles0", "cmbRPMResponse0", "cmbSource71", "cmbRamp0", "cmdOK"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.chip) + " tab " + std::to_string(c.tab) + (c.double_click ? " double-click" : ""));
    ConfigRun r(c.chip);
    frmConfig* d = r.OpenOn({});
    d->activateWindow();
    // Widgets receive FocusIn only in the active window, so the test cannot go on before
    // activation. The recorder is created afterwards and misses the focus events of the activation
    // itself.
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    FocusRecorder recorder(d);
    if (c.double_click) {
      // Selecting the tab already causes one sweep. Its record is cleared so that what remains
      // comes from double-clicking a tab that is already current.
      d->SSTab1->setCurrentIndex(c.tab);
      recorder.order.clear();
      QTabBar* bar = d->SSTab1->tabBar();
      QTest::mouseDClick(bar, Qt::LeftButton, {}, bar->tabRect(c.tab).center());
    } else {
      d->SSTab1->setCurrentIndex(c.tab);
    }
    EXPECT_EQ(recorder.order, c.order);
    EXPECT_EQ(QApplication::focusWidget(), d->cmdOK);
    // The sweep passes through the boxes without sending anything to the chip.
    EXPECT_TRUE(r.Accesses().empty());
    d->close();
    ConfigRun::Flush();
  }
}

TEST(ConfigDialog, FocusSweepOnTheGeneralTabGoesStraightToOk) {
  ConfigRun r;
  frmConfig* d = r.OpenOn({});
  d->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(d));
  d->SSTab1->setCurrentIndex(1);
  // The sweep for tab 1 left the focus on OK. Moving it away is needed because setFocus on the
  // widget that already has it sends no FocusIn, and the recorder would stay empty.
  d->cmdCancel->setFocus();
  FocusRecorder recorder(d);
  d->SSTab1->setCurrentIndex(0);
  EXPECT_EQ(recorder.order, std::vector<std::string>{"cmdOK"});
  EXPECT_EQ(QApplication::focusWidget(), d->cmdOK);
}

TEST(ConfigDialog, CommunicationFailureDuringLoadEndsTheProgramWithoutADialog) {
  ConfigRun r;
  r.t.board->options().fail_after = 2;  // Configuration1 and 2 read, Configuration3 fails
  r.main->cmdConParam->click();
  ConfigRun::Flush();
  EXPECT_EQ(r.t.run->config, nullptr);
  EXPECT_GE(r.t.ui.end_calls, 1);
  ASSERT_EQ(r.t.ui.messages.size(), 1u);
  EXPECT_EQ(r.t.ui.messages[0].text, qmt::kCommFailureText);
  // The failing request is itself recorded, so R03 appears; the three reads that would follow it
  // must not.
  EXPECT_EQ(r.Accesses(), (std::vector<std::string>{"R01", "R02", "R03"}));
}

// Apply does not undo earlier writes when a later one fails, so the chip is left with part of the
// new settings.
TEST(ConfigDialog, CommunicationFailureDuringApplyKeepsTheWritesBeforeIt) {
  ConfigRun r;
  frmConfig* d = r.OpenOn({{1, 0x00}, {2, 0x00}});
  // Both choices differ from the registers, so the write that succeeds and the one that fails can
  // be told apart by value.
  d->optAuto->click();
  d->opt8Points->click();
  // Six load reads, then Configuration1's read, write and read-back and Configuration2's read;
  // Configuration2's write fails.
  r.t.board->options().fail_after = 6 + 4;
  // The limit set above includes the six load reads although OpenOn cleared the trace: clearing it
  // does not restart the count.
  d->cmdApply->click();
  ConfigRun::Flush();
  // Configuration1 keeps its new bit 7, while Configuration2 stays 0x00 instead of becoming 0x08.
  EXPECT_EQ(r.Reg(1), 0x80);
  EXPECT_EQ(r.Reg(2), 0x00);
  EXPECT_GE(r.t.ui.end_calls, 1);
  EXPECT_EQ(r.t.run->config, nullptr);
}

}  // namespace
