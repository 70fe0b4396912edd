/*
 * Drives fan speed by hand, with one slider per fan, and shows the measured speeds. Form_Load sets
 * the sliders from the chip and gives run_.dialogs a callback through which the main timer fills
 * the speed labels. After that, control runs from a slider's Change signal through sldFan_Change
 * to the speed registers, with no Apply step. Unload takes the callback and the ManualOpen flag
 * away again. Form_Load runs both from the constructor and from the main window's button, so its
 * steps must stand being repeated on the same dialog.
 */
#include "dialogs/frmManual.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QSlider>

#include "dialogs/dialog_controls.h"
#include "main_window/dialog_opener.h"
#include "main_window/frmMain.h"
#include "platform/convert.h"
#include "platform/ui/gslider.h"
#include "platform/ui/twips.h"
#include "registers/fan_speed.h"
#include "run.h"

namespace qmt {

namespace {

using platform::Px;

// These are also the speed registers of the first two points in frmLookup, so moving a slider
// overwrites what that dialog shows for them.
constexpr std::array<int32_t, 2> kSpeedRegisters{0x2B, 0x2D};
constexpr int kSlowestRPM = 75;
constexpr int kFastestRPM = 15000;

// The design, in twips. The single-fan chip moves its slider to where Fan2's stands.
constexpr std::array<int, 2> kSliderLefts{360, 1440};
// A twip is 1/1440 inch, and Px turns these into pixels. The text column ends at 2520 + 2400 =
// 4920, which leaves a margin of 240 in the client width.
constexpr int kSliderTop = 120;
constexpr int kSliderWidth = 855;
constexpr int kSliderHeight = 3240;
constexpr int kTextLeft = 2520;
constexpr int kTextWidth = 2400;
constexpr int kLineHeight = 285;
constexpr int kClientWidth = 5160;
constexpr int kClientHeight = 3600;

}  // namespace

frmManual::frmManual(Run& run) : run_(run) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName("frmManual");
  setWindowTitle("Manual RPM Mode");
  BuildLayout();
  for (int16_t i = 0; i < 2; ++i) {
    // The index is captured by value because the loop variable is gone when the signal arrives.
    // With this as context object, Qt drops the connection when the dialog is destroyed.
    connect(sldFan[static_cast<size_t>(i)], &platform::GSlider::Change, this,
            [this, i] { platform::RunHandler([&] { sldFan_Change(i); }); });
  }
  dialog::OnClick(cmdClose, this, &frmManual::cmdClose_Click);
  run_.platform.windows.Register(this);
  platform::RunHandler([&] { Form_Load(); });
}

// Removes the timer's hooks even if the dialog is destroyed without a close event.
frmManual::~frmManual() { Unload(); }

void frmManual::BuildLayout() {
  setFixedSize(Px(kClientWidth), Px(kClientHeight));
  const char* captions[] = {"Fan1", "Fan2"};
  for (size_t i = 0; i < 2; ++i) {
    platform::GSlider* slider = new platform::GSlider(Qt::Vertical, this);
    slider->setObjectName(QString("sldFan%1").arg(i));
    slider->SetCaption(captions[i]);
    slider->SetRange(kSlowestRPM, kFastestRPM);
    slider->SetStep(50, 1000);
    slider->setToolTip("Slide this to adjust the Fan Speed");
    slider->slider()->setToolTip("Slide this to adjust the Fan Speed");
    slider->setGeometry(Px(kSliderLefts[i]), Px(kSliderTop), Px(kSliderWidth), Px(kSliderHeight));
    sldFan[i] = slider;
  }

  Label1 = new QLabel("Set required RPM values for Fan1, Fan2", this);
  Label1->setObjectName("Label1");
  Label1->setWordWrap(true);
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label1->setGeometry(Px(kTextLeft), Px(240), Px(kTextWidth), Px(2 * kLineHeight));

  const char* headings[] = {"Fan1 Current Speed", "Fan2 Current Speed"};
  constexpr std::array<int, 2> heading_tops{1080, 1920};
  QFont bold = font();
  bold.setBold(true);
  for (size_t i = 0; i < 2; ++i) {
    Label2[i] = new QLabel(headings[i], this);
    Label2[i]->setObjectName(QString("Label2_%1").arg(i));
    Label2[i]->setGeometry(Px(kTextLeft), Px(heading_tops[i]), Px(kTextWidth), Px(kLineHeight));
    lblFanSpeed[i] = new QLabel("0", this);
    lblFanSpeed[i]->setObjectName(QString("lblFanSpeed%1").arg(i));
    // Changes a copy of the label's palette, so colours other than the text keep their values.
    QPalette red = lblFanSpeed[i]->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    lblFanSpeed[i]->setPalette(red);
    lblFanSpeed[i]->setFont(bold);
    lblFanSpeed[i]->setGeometry(Px(kTextLeft), Px(heading_tops[i] + kLineHeight), Px(kTextWidth), Px(kLineHeight));
  }

  cmdClose = new QPushButton("Close", this);
  cmdClose->setObjectName("cmdClose");
  // The right edge, 3840 + 1080 = 4920, lines up with that of the text column.
  cmdClose->setGeometry(Px(3840), Px(3000), Px(1080), Px(405));
}

void frmManual::Form_Load() {
  if (run_.link.DeviceType == "QMT4471") {
    sldFan[1]->hide();
    lblFanSpeed[1]->hide();
    Label2[1]->hide();
    Label1->setText("");
    Label2[0]->setText("Current Fan Speed");
    sldFan[0]->SetCaption("Fan");
    // Moves to an absolute position, so a second run of Form_Load leaves the slider where it is. A
    // relative shift would add up.
    sldFan[0]->move(Px(kSliderLefts[1]), sldFan[0]->y());
  }

  run_.dialogs.ManualOpen = true;
  // The main timer may outlive this dialog; a destroyed one takes no caption.
  QPointer<frmManual> self(this);
  run_.dialogs.SetFanSpeedLabel = [self](int index, const std::string& caption) {
    // Drops a caption that arrives after the dialog is gone or whose index has no label.
    if (!self || index < 0 || index > 1) return;
    self->lblFanSpeed[static_cast<size_t>(index)]->setText(QString::fromStdString(caption));
  };

  // Setting a slider from code raises no change, so nothing read here is written back.
  sldFan[0]->SetValue(ReadFanRPM(run_.link, kSpeedRegisters[0]));
  sldFan[1]->SetValue(ReadFanRPM(run_.link, kSpeedRegisters[1]));
}

void frmManual::sldFan_Change(int16_t Index) {
  // An index other than 0 counts as the second fan, so the arrays cannot be overrun.
  const size_t fan = Index == 0 ? 0 : 1;
  // The slider's range keeps the speed within 75..15000.
  const int32_t rpm = platform::RoundToWhole<int32_t>(sldFan[fan]->Value()).value_or(kSlowestRPM);
  WriteFanRPM(run_.link, kSpeedRegisters[fan], rpm);
}

void frmManual::cmdClose_Click() { close(); }

void frmManual::closeEvent(QCloseEvent* event) {
  // An ordinary close runs Unload here and again in the destructor; it just resets two values, so
  // the repeat does no harm.
  Unload();
  event->accept();
}

void frmManual::Unload() {
  run_.dialogs.ManualOpen = false;
  run_.dialogs.SetFanSpeedLabel = nullptr;
}

void frmMain::cmdManual_Click() {
  // The result is used at once without a null test, so OpenDialog has to return a dialog here.
  frmManual* dialog = OpenDialog(run_, run_.manual);
  // Opened or only brought to the front, it reads the speeds from the chip again.
  dialog->Form_Load();
}

}  // namespace qmt
