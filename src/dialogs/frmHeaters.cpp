/*
 * Shows and edits the duty and software sweep settings of two heaters. The constructor builds the
 * widgets, connects the buttons, registers the window and runs Form_Load, which has the link read
 * the duties and then fills the boxes from run_.link.Heaters. Apply goes the other way: it limits
 * what the boxes hold, stores it in the same two records and sends both duties together. Editing a
 * box therefore changes nothing until Apply. The HeatersOpen flag goes up on load and down on
 * closing and destruction.
 */
#include "dialogs/frmHeaters.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "dialogs/dialog_controls.h"
#include "main_window/dialog_opener.h"
#include "main_window/frmMain.h"
#include "platform/ui/up_down.h"
#include "run.h"

namespace qmt {

namespace {

constexpr int kBoxWidth = 60;

using dialog::Decimal;
using dialog::FitField;
using dialog::MakeSpin;
using dialog::SetTicked;
using dialog::Ticked;
using dialog::Typed;

QLineEdit* MakeBox(QWidget* parent, const QString& name) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  box->setFixedWidth(kBoxWidth);
  return box;
}

}  // namespace

void frmMain::cmdHeaters_Click() { OpenDialog(run_, run_.heaters); }

frmHeaters::frmHeaters(Run& run) : run_(run) {
  // Qt deletes a window closed with this attribute later, from the event loop, so cmdClose_Click
  // can still return through the object after close().
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName("frmHeaters");
  setWindowTitle("Heaters");
  BuildLayout();
  dialog::OnClick(cmdApply, this, &frmHeaters::cmdApply_Click);
  dialog::OnClick(cmdClose, this, &frmHeaters::cmdClose_Click);
  run_.platform.windows.Register(this);
  // Loading comes last because it writes into boxes that BuildLayout must have created; before
  // that their pointers are null.
  platform::RunHandler([&] { Form_Load(); });
}

// Covers destruction without a close event. After an ordinary close the flag is already false and
// setting it again changes nothing.
frmHeaters::~frmHeaters() { Form_Terminate(); }

void frmHeaters::BuildLayout() {
  Frame1 = new QGroupBox("Heater1 Control", this);
  Frame2 = new QGroupBox("Heater2 Control", this);
  QGroupBox* frames[2] = {Frame1, Frame2};
  // Labels and spins are gathered by heater index while the loop runs, because their members have
  // separate names that an index cannot reach.
  std::array<QLabel*, 2> low{}, high{}, increment{};
  std::array<platform::UpDown*, 2> pwm_spin{}, from_spin{}, to_spin{}, increment_spin{}, interval_spin{};

  for (size_t h = 0; h < 2; ++h) {
    QGroupBox* frame = frames[h];
    const QString n = QString::number(h);
    Label1[h] = new QLabel("PWM %", frame);
    txtPWM[h] = MakeBox(frame, "txtPWM" + n);
    pwm_spin[h] = MakeSpin(frame, txtPWM[h], 0, 100, 5);
    chkSWControl[h] = new QCheckBox("Software Control", frame);
    chkSWControl[h]->setObjectName("chkSWControl" + n);
    low[h] = new QLabel("Low %", frame);
    txtFrom[h] = MakeBox(frame, "txtFrom" + n);
    from_spin[h] = MakeSpin(frame, txtFrom[h], 0, 100, 1);
    high[h] = new QLabel("High %", frame);
    txtTo[h] = MakeBox(frame, "txtTo" + n);
    to_spin[h] = MakeSpin(frame, txtTo[h], 0, 100, 1);
    increment[h] = new QLabel("Increment %", frame);
    txtIncrement[h] = MakeBox(frame, "txtIncrement" + n);
    // Heater 2's increment goes down to 0, heater 1's only to 1.
    increment_spin[h] = MakeSpin(frame, txtIncrement[h], h == 0 ? 1 : 0, 50, 1);
    Label9[h] = new QLabel("Interval (ms)", frame);
    txtInterval[h] = MakeBox(frame, "txtInterval" + n);
    interval_spin[h] = MakeSpin(frame, txtInterval[h], 50, 10000, 50);

    auto* grid = new QGridLayout(frame);
    grid->setHorizontalSpacing(8);
    grid->setColumnStretch(0, 1);
    auto row = [&](int r, QLabel* label, QLineEdit* box, platform::UpDown* spin) {
      grid->addWidget(label, r, 0);
      grid->addLayout(dialog::Spun(box, spin), r, 1);
    };
    row(0, Label1[h], txtPWM[h], pwm_spin[h]);
    grid->addWidget(chkSWControl[h], 1, 0, 1, 2);
    row(2, low[h], txtFrom[h], from_spin[h]);
    row(3, high[h], txtTo[h], to_spin[h]);
    row(4, increment[h], txtIncrement[h], increment_spin[h]);
    row(5, Label9[h], txtInterval[h], interval_spin[h]);
  }
  // The local arrays end with this function, so their pointers are copied to the named members.
  // The widgets themselves belong to their Qt parents, and the members own nothing.
  Label2 = low[0];
  Label3 = high[0];
  Label4 = increment[0];
  Label6 = low[1];
  Label7 = high[1];
  Label8 = increment[1];
  UpDown1 = pwm_spin[0];
  UpDown2 = pwm_spin[1];
  UpDown3 = from_spin[0];
  UpDown4 = to_spin[0];
  UpDown5 = increment_spin[0];
  UpDown6 = interval_spin[0];
  UpDown7 = from_spin[1];
  UpDown8 = to_spin[1];
  UpDown9 = increment_spin[1];
  UpDown10 = interval_spin[1];

  cmdApply = new QPushButton("Apply", this);
  cmdClose = new QPushButton("Close", this);
  QHBoxLayout* buttons = dialog::ButtonRow({cmdApply, cmdClose});

  auto* heaters = new QHBoxLayout;
  heaters->addWidget(Frame1);
  heaters->addWidget(Frame2);
  auto* root = new QVBoxLayout(this);
  root->addLayout(heaters);
  root->addLayout(buttons);
  // The window takes the size its layout asks for and the user cannot resize it.
  root->setSizeConstraint(QLayout::SetFixedSize);
}

void frmHeaters::cmdApply_Click() {
  for (size_t h = 0; h < 2; ++h) {
    HeaterRamp& heater = run_.link.Heaters[h];
    const double duty = Typed(txtPWM[h]);
    // Limits first, then drops the fraction: 57.9 becomes 57, 130 becomes 100 and -3 becomes 0.
    heater.PWM = duty < 0 ? 0 : static_cast<int32_t>(std::floor(std::min(duty, 100.0)));
    // True is stored as -1, so readers should test for nonzero, as Form_Load does, and not compare
    // with 1.
    heater.SWControl = Ticked(chkSWControl[h]) ? -1 : 0;
    // Both flags follow the tick box: ticked, Apply marks a start as pending with the direction
    // rising, even if the heater was already under software control; unticked, they are cleared.
    heater.StartPending = heater.SWControl;
    heater.Rising = heater.SWControl;
    // The sweep's bounds and step are duty percentages: outside 0 to 100 the board would be
    // sent a wrapped duty, or 255, which leaves the heater as it is.
    heater.From = FitField<int32_t>(Typed(txtFrom[h]), 0, 100);
    heater.To = FitField<int32_t>(Typed(txtTo[h]), 0, 100);
    heater.Increment = FitField<int16_t>(Typed(txtIncrement[h]), 0, 100);
    // Below 0 is kept as typed (every tick is then a step); beyond 16 bits, the field's end.
    heater.Interval = FitField<int16_t>(Typed(txtInterval[h]), INT16_MIN, INT16_MAX);
  }
  // Sent after the loop because the call takes both duties, so both records must be filled first.
  run_.link.SetHeaterPWM(run_.link.Heaters[0].PWM, run_.link.Heaters[1].PWM);
}

void frmHeaters::cmdClose_Click() { close(); }

void frmHeaters::Form_Load() {
  run_.dialogs.HeatersOpen = true;
  // Must run before the loop, which shows the records as they stand at that moment.
  run_.link.ReadHeaterPWM();
  for (size_t h = 0; h < 2; ++h) {
    const HeaterRamp& heater = run_.link.Heaters[h];
    txtPWM[h]->setText(Decimal(heater.PWM));
    SetTicked(chkSWControl[h], heater.SWControl != 0);
    txtFrom[h]->setText(Decimal(heater.From));
    txtTo[h]->setText(Decimal(heater.To));
    txtIncrement[h]->setText(Decimal(heater.Increment));
    txtInterval[h]->setText(Decimal(heater.Interval));
  }
}

void frmHeaters::Form_Terminate() { run_.dialogs.HeatersOpen = false; }

void frmHeaters::Form_Unload() { run_.dialogs.HeatersOpen = false; }

void frmHeaters::closeEvent(QCloseEvent* event) {
  Form_Unload();
  QWidget::closeEvent(event);
}

}  // namespace qmt
