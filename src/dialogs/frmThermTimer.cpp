/*
 * Builds a settings dialog over three chip registers: Configuration1, Configuration4 and the THERM
 * percentage limit. The constructor lays out the widgets, connects them and then loads the
 * registers through run_.link; OK writes them back and closes, while Cancel closes without
 * writing. In between, the widgets alone hold the pending settings. Form_Load and
 * ApplyTimerChanges mirror each other and share the masks and item list below, so a change to one
 * needs its counterpart in the other.
 */
#include "dialogs/frmThermTimer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "dialogs/dialog_controls.h"
#include "main_window/dialog_opener.h"
#include "main_window/frmMain.h"
#include "platform/convert.h"
#include "run.h"

namespace qmt {

namespace {

constexpr int32_t kConfiguration1 = 0x01;
constexpr int32_t kConfiguration4 = 0x04;
constexpr int32_t kThermPercentLimit = 0x19;
constexpr int kTimerEnableBit = 0x04;
constexpr int kExternalRefBit = 0x80;
// Bits 4 to 6 hold the window code, so the masked value divided by 16 is 0 to 7.
constexpr int kWindowBits = 0x70;
constexpr int kLocalEventBit = 0x01;
constexpr int kRemote1EventBit = 0x02;
constexpr int kRemote2EventBit = 0x04;

// Time-window codes 0 to 5; 6 and 7 have no item of their own.
const QStringList kWindowItems{".25 sec", ".5 sec", "1 sec", "2 sec", "4 sec", "8 sec"};
constexpr int kLastWindowItem = 5;

using dialog::SetTicked;
using dialog::Ticked;
using dialog::Typed;

// Changes one flag and keeps the other bits: 0x41 with bit 0x04 on gives 0x45, and off again gives
// 0x41.
int WithBit(int value, int bit, bool on) { return on ? (value | bit) : (value & ~bit & 0xFF); }

}  // namespace

void frmMain::cmdThermTimer_Click() { OpenDialog(run_, run_.therm_timer); }

frmThermTimer::frmThermTimer(Run& run) : run_(run) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName("frmThermTimer");
  setWindowTitle("THERM Timer");
  BuildLayout();
  dialog::OnClick(cmdOK, this, &frmThermTimer::cmdOK_Click);
  dialog::OnClick(cmdCancel, this, &frmThermTimer::cmdCancel_Click);
  // Connected before Form_Load, so filling the box runs the handler too; a register byte comes to
  // 100 percent at most, so the loaded text stays.
  connect(txtLimit, &QLineEdit::textChanged, this, [this] { platform::RunHandler([&] { txtLimit_Change(); }); });
  run_.platform.windows.Register(this);
  platform::RunHandler([&] { Form_Load(); });
}

void frmThermTimer::BuildLayout() {
  Frame1 = new QGroupBox("Timer Control", this);
  chkEnableTimer = new QCheckBox("Enable THERM Timer", Frame1);
  Label1 = new QLabel("Set THERM Time Window", Frame1);
  cmbWindow = dialog::MakeTypedCombo(Frame1, "cmbWindow", kWindowItems);
  Label2 = new QLabel("Set THERM% Limit", Frame1);
  txtLimit = new QLineEdit(Frame1);
  txtLimit->setObjectName("txtLimit");
  chkEnRef = new QCheckBox("Enable external THERM reference input (pin 8)", Frame1);
  auto* fields = new QGridLayout;
  fields->addWidget(Label1, 0, 0);
  fields->addWidget(cmbWindow, 0, 1);
  fields->addWidget(Label2, 1, 0);
  fields->addWidget(txtLimit, 1, 1);
  cmbWindow->setFixedWidth(100);
  txtLimit->setFixedWidth(100);
  fields->setColumnStretch(2, 1);
  auto* timer = new QVBoxLayout(Frame1);
  timer->addWidget(chkEnableTimer);
  timer->addLayout(fields);
  timer->addWidget(chkEnRef);

  Frame2 = new QGroupBox("THERM Events", this);
  chkEnLocal = new QCheckBox("Enable Local THERM events", Frame2);
  chkEnR1 = new QCheckBox("Enable Remote1 THERM events", Frame2);
  chkEnR2 = new QCheckBox("Enable Remote2 THERM events", Frame2);
  auto* events = new QVBoxLayout(Frame2);
  events->addWidget(chkEnLocal);
  events->addWidget(chkEnR1);
  events->addWidget(chkEnR2);
  events->addStretch(1);

  cmdOK = new QPushButton("OK", this);
  cmdCancel = new QPushButton("Cancel", this);
  QHBoxLayout* buttons = dialog::ButtonRow({cmdOK, cmdCancel});

  auto* root = new QVBoxLayout(this);
  root->addWidget(Frame1);
  root->addWidget(Frame2);
  root->addLayout(buttons);
  // Keeps the window at its layout's size, so it also shrinks when Form_Load hides a row.
  root->setSizeConstraint(QLayout::SetFixedSize);
}

void frmThermTimer::ApplyTimerChanges() {
  Link& link = run_.link;
  // Link reads Configuration1 back after this write and switches off main window buttons according
  // to bit 7, so that bit must go back as it was read.
  link.WriteRegister(kConfiguration1,
                     WithBit(link.ReadRegister(kConfiguration1), kTimerEnableBit, Ticked(chkEnableTimer)));

  // The changes gather in config4 and reach the chip in a single write.
  int config4 = link.ReadRegister(kConfiguration4);
  config4 = WithBit(config4, kExternalRefBit, Ticked(chkEnRef));
  config4 = WithBit(config4, kLocalEventBit, Ticked(chkEnLocal));
  config4 = WithBit(config4, kRemote1EventBit, Ticked(chkEnR1));
  // On a QMT4471 this box is hidden but still holds the state Form_Load gave it, so the bit goes
  // back as loaded.
  config4 = WithBit(config4, kRemote2EventBit, Ticked(chkEnR2));
  // A text that names no item gives code 0.
  const int code = dialog::ItemCode(kWindowItems, cmbWindow->currentText());
  // "2 sec" is code 3: a config4 of 0x95 loses its window bits to become 0x85, then gains 0x30 to
  // become 0xB5.
  config4 = code * 16 | (config4 & ~kWindowBits & 0xFF);
  link.WriteRegister(kConfiguration4, config4);

  // A percentage below 0 would wrap round to a high limit in the byte; it is held at 0.
  const double percent = std::clamp(Typed(txtLimit), 0.0, 100.0);
  // The register counts 255 as 100 percent, so 20 is written as 51.
  link.WriteRegister(kThermPercentLimit, platform::RoundToWhole<int32_t>(percent * 255 / 100).value_or(0));
}

void frmThermTimer::cmdCancel_Click() { close(); }

void frmThermTimer::cmdOK_Click() {
  // Writes before closing; a failed transfer throws out of here, so the line after it is not
  // reached.
  ApplyTimerChanges();
  cmdCancel_Click();
}

void frmThermTimer::Form_Load() {
  Link& link = run_.link;
  if (link.DeviceType == "QMT4471") {
    chkEnR2->hide();
    chkEnR1->setText("Enable Remote THERM events");
  }
  SetTicked(chkEnableTimer, (link.ReadRegister(kConfiguration1) & kTimerEnableBit) != 0);

  const int config4 = link.ReadRegister(kConfiguration4);
  SetTicked(chkEnRef, (config4 & kExternalRefBit) != 0);
  // Codes 6 and 7 show as the last item: 0x60 / 16 is 6, held to 5.
  cmbWindow->setCurrentIndex(std::min((config4 & kWindowBits) / 16, kLastWindowItem));
  SetTicked(chkEnLocal, (config4 & kLocalEventBit) != 0);
  SetTicked(chkEnR1, (config4 & kRemote1EventBit) != 0);
  SetTicked(chkEnR2, (config4 & kRemote2EventBit) != 0);

  const int limit = link.ReadRegister(kThermPercentLimit);
  // Two decimals are fine enough to survive a round trip: 128 shows as 50.2, and 50.2 * 255 / 100
  // is 128.01, which rounds to 128 again.
  txtLimit->setText(dialog::Decimal(platform::RoundDecimals(limit * 100.0 / 255, 2)));
}

void frmThermTimer::txtLimit_Change() {
  // setText fires textChanged again; that nested call finds 100, which is not above the limit, and
  // stops.
  if (Typed(txtLimit) > 100) txtLimit->setText("100");
}

}  // namespace qmt
