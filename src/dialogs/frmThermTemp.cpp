/*
 * Edits the THERM limits of three temperature channels, their hysteresis and the boost-disable
 * bit. Form_Load reads the registers into the controls, and OK writes them back through
 * ApplyTempChanges before closing; Cancel closes without writing. Limits are stored with an offset
 * of 64, which loading subtracts and applying adds. The chip with a single remote channel uses the
 * same widgets with the third row hidden, and its register is still read and written.
 */
#include "dialogs/frmThermTemp.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/dialog_controls.h"
#include "main_window/dialog_opener.h"
#include "main_window/frmMain.h"
#include "platform/ui/twips.h"
#include "platform/ui/up_down.h"
#include "run.h"

namespace qmt {

namespace {

using dialog::Decimal;
using dialog::FitField;
using dialog::SetTicked;
using dialog::Ticked;
using dialog::Typed;
using platform::Px;

constexpr int32_t kLocalThermLimit = 0x0D;
constexpr int32_t kRemote1ThermLimit = 0x10;
constexpr int32_t kRemote2ThermLimit = 0x13;
constexpr int32_t kThermHysteresis = 0x1A;
constexpr int32_t kConfiguration2 = 0x02;
// A mask for bit 1. It has the same value as the register address above, but the two are
// unrelated.
constexpr int kBoostDisableBit = 0x02;

// Layout in twips. The single-remote chip moves its two limit rows down into the middle.
constexpr int kRowTops[3] = {360, 780, 1200};
// On that chip the rows move from 360 and 780 to 660 and 1080, which puts them near the middle of
// the 1740 high frame.
constexpr int kSingleRemoteShift = 300;
constexpr int kRowHeight = 360;
constexpr int kLabelLeft = 240;
constexpr int kLimitLabelWidth = 1020;
constexpr int kLimitBoxLeft = 1260;
constexpr int kBoxWidth = 735;
constexpr int kFrameTop = 120;
constexpr int kFrameHeight = 1740;
constexpr int kFrame1Left = 120;
constexpr int kFrame1Width = 2520;
constexpr int kFrame2Left = 2760;
constexpr int kFrame2Width = 3120;
constexpr int kHystLabelWidth = 1680;
constexpr int kHystBoxLeft = 1980;
constexpr int kButtonTop = 1980;
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 375;
constexpr int kWindowWidth = 6000;
constexpr int kWindowHeight = 2520;

// Takes twips, measured from the parent's top left corner, so a widget in a frame is placed
// relative to that frame.
void Place(QWidget* w, int left, int top, int width, int height) {
  w->setGeometry(Px(left), Px(top), Px(width), Px(height));
}

// Shifts from the present position, so repeated calls add up.
void MoveDown(QWidget* w, int twips) { w->move(w->x(), w->y() + Px(twips)); }

}  // namespace

void frmMain::cmdThermTemp_Click() { OpenDialog(run_, run_.therm_temp); }

frmThermTemp::frmThermTemp(Run& run) : run_(run) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName("frmThermTemp");
  setWindowTitle("THERM Temperature");
  BuildLayout();
  dialog::OnClick(cmdOK, this, &frmThermTemp::cmdOK_Click);
  dialog::OnClick(cmdCancel, this, &frmThermTemp::cmdCancel_Click);
  run_.platform.windows.Register(this);
  platform::RunHandler([&] { Form_Load(); });
}

void frmThermTemp::BuildLayout() {
  Frame1 = new QGroupBox("THERM Limits", this);
  Place(Frame1, kFrame1Left, kFrameTop, kFrame1Width, kFrameHeight);
  // Addresses of the member pointers, in row order. The five arrays run in parallel, so an entry
  // has to keep the same place in each.
  QLabel** labels[] = {&Label1, &Label2, &Label3};
  QLineEdit** boxes[] = {&txtLocal, &txtR1, &txtR2};
  platform::UpDown** spins[] = {&UpDown1, &UpDown2, &UpDown3};
  const char* captions[] = {"Local", "Remote1", "Remote2"};
  const char* names[] = {"txtLocal", "txtR1", "txtR2"};
  for (int k = 0; k < 3; ++k) {
    *labels[k] = new QLabel(captions[k], Frame1);
    Place(*labels[k], kLabelLeft, kRowTops[k], kLimitLabelWidth, kRowHeight);
    *boxes[k] = new QLineEdit(Frame1);
    (*boxes[k])->setObjectName(names[k]);
    Place(*boxes[k], kLimitBoxLeft, kRowTops[k], kBoxWidth, kRowHeight);
    *spins[k] = dialog::MakeSpin(Frame1, *boxes[k], -55, 150, 1);
    (*spins[k])->move(Px(kLimitBoxLeft + kBoxWidth), Px(kRowTops[k]));
  }

  Frame2 = new QGroupBox("Control", this);
  Place(Frame2, kFrame2Left, kFrameTop, kFrame2Width, kFrameHeight);
  Label4 = new QLabel("THERM Hysteresis", Frame2);
  Place(Label4, kLabelLeft, kRowTops[0], kHystLabelWidth, kRowHeight);
  txtHyst = new QLineEdit(Frame2);
  txtHyst->setObjectName("txtHyst");
  Place(txtHyst, kHystBoxLeft, kRowTops[0], kBoxWidth, kRowHeight);
  // The range matches the four bits that Form_Load keeps and the limits that ApplyTempChanges
  // sets.
  UpDown4 = dialog::MakeSpin(Frame2, txtHyst, 0, 15, 1);
  UpDown4->move(Px(kHystBoxLeft + kBoxWidth), Px(kRowTops[0]));
  chkBoost = new QCheckBox("Boost Disable", Frame2);
  Place(chkBoost, kLabelLeft, kRowTops[1], kFrame2Width - 2 * kLabelLeft, kRowHeight);

  cmdOK = new QPushButton("OK", this);
  // Placed from the right edge: OK starts at 6000 - 120 - 2430 - 120 = 3330 and Cancel at 4665,
  // which leaves 120 between them and 120 at the side.
  Place(cmdOK, kWindowWidth - 120 - 2 * kButtonWidth - 120, kButtonTop, kButtonWidth, kButtonHeight);
  cmdCancel = new QPushButton("Cancel", this);
  Place(cmdCancel, kWindowWidth - 120 - kButtonWidth, kButtonTop, kButtonWidth, kButtonHeight);

  setFixedSize(Px(kWindowWidth), Px(kWindowHeight));
}

void frmThermTemp::ApplyTempChanges() {
  Link& link = run_.link;
  // A limit is whole degrees + 64 in one byte: -64 to 191 degrees.
  auto limit = [](const QLineEdit* box) { return FitField<int32_t>(Typed(box) + 64, 0, 255); };
  // For example, 85 degrees is written as 149, while 200 gives 264 and is held at 255, which reads
  // back as 191.
  link.WriteRegister(kLocalThermLimit, limit(txtLocal));
  link.WriteRegister(kRemote1ThermLimit, limit(txtR1));
  link.WriteRegister(kRemote2ThermLimit, limit(txtR2));
  link.WriteRegister(kThermHysteresis, FitField<int32_t>(Typed(txtHyst), 0, 15));

  // The register is read first so that its other bits survive. With 0x81 in it, ticking writes
  // 0x83; unticking then clears bit 1 and gives 0x81 again.
  int32_t config2 = link.ReadRegister(kConfiguration2);
  config2 = Ticked(chkBoost) ? (config2 | kBoostDisableBit) : (config2 & 0xFD);
  link.WriteRegister(kConfiguration2, config2);
}

void frmThermTemp::cmdCancel_Click() { close(); }

void frmThermTemp::cmdOK_Click() {
  // Has to come before closing. If a write throws, the dialog stays open.
  ApplyTempChanges();
  cmdCancel_Click();
}

void frmThermTemp::Form_Load() {
  Link& link = run_.link;
  // The rows are moved by a relative shift, so this step must run once per dialog; a second run
  // would push them down another 300 twips.
  if (link.DeviceType == "QMT4471") {
    Label3->hide();
    txtR2->hide();
    UpDown3->hide();
    // The element type is spelled out because labels, boxes and spins have different pointer
    // types, from which a common one cannot be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, txtLocal, UpDown1, Label2, txtR1, UpDown2})
      MoveDown(w, kSingleRemoteShift);
    Label2->setText("Remote");
  }
  txtLocal->setText(Decimal(link.ReadRegister(kLocalThermLimit) - 64));
  txtR1->setText(Decimal(link.ReadRegister(kRemote1ThermLimit) - 64));
  // Read on both chips: OK writes the hidden box back as it was.
  txtR2->setText(Decimal(link.ReadRegister(kRemote2ThermLimit) - 64));
  // Keeps the low four bits, so the box shows 0 to 15 whatever the upper bits hold.
  txtHyst->setText(Decimal(link.ReadRegister(kThermHysteresis) & 15));
  SetTicked(chkBoost, (link.ReadRegister(kConfiguration2) & kBoostDisableBit) == kBoostDisableBit);
}

}  // namespace qmt
