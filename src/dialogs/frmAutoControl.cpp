/*
 * Edits an eight-point table of temperatures and fan speeds held in the run's dialog state and
 * writes it to the chip. The constructor builds the controls, connects them and then loads, so
 * Form_Load reads the registers into the active bank and its setText calls already run the change
 * handlers. A text change stores the value at SelPoint in that bank and redraws the graph. The
 * registers are written in cmdApply_Click, which brings out-of-range values back into range first;
 * cmdOK_Click applies and then closes.
 */
#include "dialogs/frmAutoControl.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "dialogs/dialog_controls.h"
#include "main_window/dialog_opener.h"
#include "main_window/frmMain.h"
#include "platform/convert.h"
#include "platform/ui/gslider.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/up_down.h"
#include "registers/fan_speed.h"
#include "run.h"

namespace qmt {

void frmMain::cmdAuto_Click() { OpenDialog(run_, run_.auto_control); }

namespace {

using platform::PlaceTwips;
using platform::RunHandler;

constexpr int32_t kTempRegister = 0x22;  // 0x22 + i: temperature of point i plus 64
constexpr int32_t kSpeedRegister = 0x2B;  // 0x2B + 2i: high byte of point i's tach count
constexpr int32_t kSourceRegister = 0x07;
constexpr int32_t kConfig2 = 0x02;

// A lookup temperature is held as degrees plus 64 in one byte.
constexpr int32_t kLowestTemp = -64;
// 255 - 64, so that adding 64 back gives at most 255: a typed 200 is written as 191 + 64 = 255,
// and -70 as -64 + 64 = 0.
constexpr int32_t kHighestTemp = 191;

// The typed number as a whole number of the field's width, ties to even; beyond the width it
// stays at the nearest end.
template <class T>
T Whole(double value) {
  if (const std::optional<T> whole = platform::RoundToWhole<T>(value)) return *whole;
  // NaN compares false with 0, so without this test it would end up as the type's minimum.
  if (std::isnan(value)) return 0;
  // For int16_t, 40000 gives 32767 and -40000 gives -32768.
  return value > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

using dialog::Decimal;
using dialog::MakeLabel;
using dialog::MakeTypedCombo;
using dialog::Text;
using dialog::Typed;

}  // namespace

frmAutoControl::frmAutoControl(Run& run) : run_(run) {
  // close() schedules the object's deletion, so the dialog has to live on the heap and nothing may
  // use it once it has closed.
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName("frmAutoControl");
  setWindowTitle("Auto-Control Response");
  BuildLayout();
  // Needs the controls BuildLayout creates, and comes before Form_Load so that values set while
  // loading pass through the same handlers as the user's input.
  ConnectHandlers();
  run_.platform.windows.Register(this);
  RunHandler([&] { Form_Load(); });
}

void frmAutoControl::BuildLayout() {
  // The design's places in twips; the client area is 9615 by 5640.
  Frame1 = new QGroupBox("Select Look-Up Point", this);
  Frame1->setObjectName("Frame1");
  PlaceTwips(*Frame1, 120, 120, 3120, 2280);
  for (int i = 0; i < 8; ++i) {
    auto* opt = new QRadioButton(QString::number(i + 1), Frame1);
    opt->setObjectName(QString("optControl%1").arg(i));
    // Two columns of four buttons: i = 5 lands in the second column at 960, with its top at 360 +
    // 1 * 450 = 810.
    PlaceTwips(*opt, i < 4 ? 240 : 960, 360 + (i % 4) * 450, 600, 330);
    optControl[static_cast<size_t>(i)] = opt;
  }
  Label1 = MakeLabel(Frame1, "Label1", "Temperature");
  PlaceTwips(*Label1, 1680, 330, 1320, 255);
  txtTLookUp = new QLineEdit(Frame1);
  txtTLookUp->setObjectName("txtTLookUp");
  PlaceTwips(*txtTLookUp, 1680, 600, 1050, 360);
  Label2 = MakeLabel(Frame1, "Label2", "RPM");
  PlaceTwips(*Label2, 1680, 1230, 1320, 255);
  txtRPMLookup = new QLineEdit(Frame1);
  txtRPMLookup->setObjectName("txtRPMLookup");
  PlaceTwips(*txtRPMLookup, 1680, 1500, 1050, 360);
  struct Spin {
    QLineEdit* box;
    int max;
    int step;
  };
  // Each entry holds the box, the upper limit and the step of its spin buttons. The boxes' change
  // handlers do not apply these limits to typed text.
  const Spin spins[2] = {{txtTLookUp, 150, 1}, {txtRPMLookup, 15000, 50}};
  for (size_t i = 0; i < 2; ++i) {
    platform::UpDown* spin = dialog::MakeSpin(Frame1, spins[i].box, 0, spins[i].max, spins[i].step);
    spin->setObjectName(QString("UpDown1%1").arg(i));
    // The boxes start at 1680 and are 1050 wide, so 2730 puts the spin buttons right against their
    // edge.
    PlaceTwips(*spin, 2730, platform::TwipsTop(*spins[i].box), 270, 360);
    UpDown1[i] = spin;
  }

  Frame3 = new QGroupBox("Transition Type", this);
  Frame3->setObjectName("Frame3");
  PlaceTwips(*Frame3, 120, 2520, 3120, 780);
  optLinear = new QRadioButton("Linear", Frame3);
  optLinear->setObjectName("optLinear");
  PlaceTwips(*optLinear, 240, 360, 1200, 330);
  optDiscrete = new QRadioButton("Discrete", Frame3);
  optDiscrete->setObjectName("optDiscrete");
  PlaceTwips(*optDiscrete, 1680, 360, 1320, 330);

  Frame2 = new QGroupBox("Fan Control Source", this);
  Frame2->setObjectName("Frame2");
  PlaceTwips(*Frame2, 120, 3420, 3120, 1200);
  Label3 = MakeLabel(Frame2, "Label3", "Fan1");
  PlaceTwips(*Label3, 240, 330, 1320, 255);
  Label4 = MakeLabel(Frame2, "Label4", "Fan2");
  PlaceTwips(*Label4, 1680, 330, 1320, 255);
  cmbControl[0] = MakeTypedCombo(Frame2, "cmbControl0", {"Local", "Remote1", "Remote2", "Full Speed"});
  PlaceTwips(*cmbControl[0], 240, 600, 1320, 360);
  cmbControl[1] = MakeTypedCombo(Frame2, "cmbControl1", {"Local", "Remote1", "Remote2", "Full Speed"});
  PlaceTwips(*cmbControl[1], 1680, 600, 1320, 360);
  // Shares its place with cmbControl[0]. It stays hidden unless Form_Load finds the QMT4471 and
  // swaps the two.
  cmbSource71 = MakeTypedCombo(Frame2, "cmbSource71", {"Local", "Remote", "Full Speed"});
  PlaceTwips(*cmbSource71, 240, 600, 1440, 360);
  cmbSource71->hide();

  // Has to run before ConnectHandlers and Form_Load, which use pctGraph, sldRange and the legend
  // controls.
  BuildGraphPanel();

  cmdOK = new QPushButton("OK", this);
  cmdOK->setObjectName("cmdOK");
  PlaceTwips(*cmdOK, 6000, 5100, 1095, 375);
  cmdApply = new QPushButton("Apply", this);
  cmdApply->setObjectName("cmdApply");
  PlaceTwips(*cmdApply, 7200, 5100, 1095, 375);
  cmdCancel = new QPushButton("Cancel", this);
  cmdCancel->setObjectName("cmdCancel");
  PlaceTwips(*cmdCancel, 8400, 5100, 1095, 375);

  setFixedSize(platform::Px(9615), platform::Px(5640));
}

void frmAutoControl::ConnectHandlers() {
  for (int16_t i = 0; i < 8; ++i) {
    // Selecting a point from code runs its click, as a click does.
    connect(optControl[static_cast<size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
      // toggled fires for the button going off as well as the one going on; only the newly
      // selected point may load the boxes. The index is captured by value because the loop
      // variable moves on.
      if (on) RunHandler([&] { optControl_Click(i); });
    });
  }
  connect(optLinear, &QRadioButton::toggled, this, [this](bool on) {
    if (on) RunHandler([&] { optLinear_Click(); });
  });
  connect(optDiscrete, &QRadioButton::toggled, this, [this](bool on) {
    if (on) RunHandler([&] { optDiscrete_Click(); });
  });
  // textChanged fires for setText as well as for typing, so selecting a point also runs these two
  // handlers whenever the shown text differs.
  connect(txtTLookUp, &QLineEdit::textChanged, this, [this] { RunHandler([&] { txtTLookUp_Change(); }); });
  connect(txtRPMLookup, &QLineEdit::textChanged, this, [this] { RunHandler([&] { txtRPMLookup_Change(); }); });
  dialog::OnClick(cmdOK, this, &frmAutoControl::cmdOK_Click);
  dialog::OnClick(cmdApply, this, &frmAutoControl::cmdApply_Click);
  dialog::OnClick(cmdCancel, this, &frmAutoControl::cmdCancel_Click);
  connect(pctGraph, &platform::PictureBox::MouseDown, this, [this](int button, int shift, float x, float y) {
    RunHandler([&] { pctGraph_MouseDown(button, shift, x, y); });
  });
  connect(pctGraph, &platform::PictureBox::MouseMove, this, [this](int button, int shift, float x, float y) {
    RunHandler([&] { pctGraph_MouseMove(button, shift, x, y); });
  });
  connect(sldRange, &platform::GSlider::Change, this, [this] { RunHandler([&] { sldRange_Change(); }); });
  connect(sldRange, &platform::GSlider::Scroll, this, [this] { RunHandler([&] { sldRange_Scroll(); }); });
}

bool frmAutoControl::IsQMT4471() const { return run_.link.DeviceType == "QMT4471"; }
bool frmAutoControl::IsQMT4472() const { return run_.link.DeviceType == "QMT4472"; }

// Points at the first of eight entries, whichever bank is active. Callers index it with 0 to 7 and
// fetch it again for each use instead of keeping the pointer, because LUT8Point may select the
// other bank later.
int32_t* frmAutoControl::Temps() {
  DialogsState& d = run_.dialogs;
  return run_.link.LUT8Point ? d.LUTTemp8.data() : d.LUTTemp2x4.data();
}

int16_t* frmAutoControl::Speeds() {
  DialogsState& d = run_.dialogs;
  return run_.link.LUT8Point ? d.LUTRPM8.data() : d.LUTRPM2x4.data();
}

void frmAutoControl::Form_Load() {
  Link& link = run_.link;

  // This chip has one fan: the second source box, the captions and the graph's legend go, and the
  // list with a single remote source takes over.
  if (IsQMT4471()) {
    cmbControl[1]->hide();
    Label4->hide();
    platform::SetTwipsLeft(*cmbControl[0], 840);
    platform::SetTwipsLeft(*Label3, 840);
    for (QWidget* legend : {static_cast<QWidget*>(Label5), static_cast<QWidget*>(Line1),
                            static_cast<QWidget*>(Label6), static_cast<QWidget*>(Line2)})
      legend->hide();
    Label3->setText("");
    cmbControl[0]->hide();
    // Takes its position from cmbControl[0], so it must follow the move of that box to 840 above.
    platform::SetTwipsLeft(*cmbSource71, platform::TwipsLeft(*cmbControl[0]));
    cmbSource71->show();
  }

  {
    // Undoes the offset of 64: a register value of 89 becomes 25 degrees, and 0 becomes -64.
    int32_t* temps = Temps();
    for (int32_t i = 0; i < 8; ++i) temps[i] = link.ReadRegister(kTempRegister + i) - 64;
  }
  {
    int16_t* speeds = Speeds();
    // A count below 151 reads faster than a 16-bit speed holds; it shows as the fastest.
    for (int32_t i = 0; i < 8; ++i)
      speeds[i] = static_cast<int16_t>(std::min<int32_t>(ReadFanRPM(link, kSpeedRegister + 2 * i),
                                                         std::numeric_limits<int16_t>::max()));
  }

  // Must be set before the texts below, whose change handlers write to the entry SelPoint names.
  // The bank is already filled by then, so they store back the values just read.
  SelPoint = 0;
  txtTLookUp->setText(Decimal(Temps()[0]));
  txtRPMLookup->setText(Decimal(Speeds()[0]));

  if (IsLinearMode(link)) optLinear->setChecked(true);
  if (!IsLinearMode(link)) optDiscrete->setChecked(true);

  const int32_t sources = link.ReadRegister(kSourceRegister);
  if (IsQMT4472()) {
    // Item order equals the register code, two bits for each fan. A value of 13 (binary 1101)
    // shows Remote1 for Fan1 (13 & 3 = 1) and Full Speed for Fan2 (13 >> 2 = 3).
    cmbControl[0]->setCurrentIndex(sources & 3);
    cmbControl[1]->setCurrentIndex((sources >> 2) & 3);
  } else if (IsQMT4471()) {
    const int32_t code = sources & 3;
    // Codes 1 and 2 both show as Remote, since this list has a single remote entry. Setting the
    // text is enough, because Apply reads the text and not the index.
    cmbSource71->setEditText(code == 0 ? "Local" : code == 3 ? "Full Speed" : "Remote");
  }

  HiLightRadius = 40;
  SetUpGraphLabels();
  // The range comes from the program-wide dialog state, not from a register, so it does not depend
  // on this window's lifetime.
  sldRange->SetValue(run_.dialogs.RPMRange);
  UpdateRPMLabels();
}

void frmAutoControl::optControl_Click(int16_t Index) {
  // Comes first because setText runs the change handlers at once: with the old index still in
  // place, the new point's values would overwrite the point just left.
  SelPoint = Index;
  txtTLookUp->setText(Decimal(Temps()[Index]));
  txtRPMLookup->setText(Decimal(Speeds()[Index]));
}

void frmAutoControl::txtTLookUp_Change() {
  // Runs on every change of the text, so a half-typed number is stored and drawn too: typing 45
  // stores 4 and then 45. The value is limited to the register's range only in cmdApply_Click.
  Temps()[SelPoint] = Whole<int32_t>(Typed(txtTLookUp));
  PlotData();
}

void frmAutoControl::txtRPMLookup_Change() {
  // The bank holds 16-bit speeds, so a typed 40000 is stored as 32767 instead of wrapping to a
  // negative number.
  Speeds()[SelPoint] = Whole<int16_t>(Typed(txtRPMLookup));
  PlotData();
}

void frmAutoControl::cmdApply_Click() {
  Link& link = run_.link;

  const int32_t config2 = link.ReadRegister(kConfig2);
  // Changes only the bit of value 4 and keeps the rest of the register, which includes the
  // table-size bit that frmConfig sets. From 0x08, Linear writes 0x0C and Discrete writes 0x08.
  link.WriteRegister(kConfig2, optLinear->isChecked() ? (config2 | 4) : (config2 & 0xFB));

  // The bank LUT8Point picks now, written as it stands; what the registers cannot hold is
  // written at the nearest end of their range.
  const int32_t* temps = Temps();
  const int16_t* speeds = Speeds();
  for (int32_t i = 0; i < 8; ++i)
    link.WriteRegister(kTempRegister + i, std::clamp(temps[i], kLowestTemp, kHighestTemp) + 64);
  // A negative speed has no tach count: a stopped fan.
  for (int32_t i = 0; i < 8; ++i)
    WriteFanRPM(link, kSpeedRegister + 2 * i, std::max<int32_t>(speeds[i], 0));

  if (IsQMT4472()) {
    // Packs the codes the way Form_Load unpacks them, Fan2 in bits 2 and 3 and Fan1 in bits 0 and
    // 1: codes 2 and 1 give 2 * 4 + 1 = 9.
    link.WriteRegister(kSourceRegister, FanSourceCode(Text(cmbControl[1])) * 4 + FanSourceCode(Text(cmbControl[0])));
  }
  if (IsQMT4471()) {
    link.WriteRegister(kSourceRegister, SingleFanSourceCode(Text(cmbSource71)));
  }
}

void frmAutoControl::cmdOK_Click() {
  cmdApply_Click();
  close();
}

void frmAutoControl::cmdCancel_Click() { close(); }

// Runs the form's own handler first, then passes the event on so that QWidget's normal handling
// still takes place.
bool frmAutoControl::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) RunHandler([&] { Form_Activate(); });
  if (event->type() == QEvent::FocusIn) RunHandler([&] { Form_GotFocus(); });
  return QWidget::event(event);
}

void frmAutoControl::showEvent(QShowEvent* event) {
  // The window system's requests to repaint the window arrive at its native window.
  if (!watching_window_ && windowHandle() != nullptr) {
    // There is no native window until the widget is first shown, so the filter cannot be installed
    // in the constructor. The flag keeps later shows from installing it again.
    windowHandle()->installEventFilter(this);
    watching_window_ = true;
  }
  QWidget::showEvent(event);
}

bool frmAutoControl::eventFilter(QObject* watched, QEvent* event) {
  // An expose event can also arrive as the window goes out of sight; isVisible() skips painting
  // then. The event is not consumed, so the native window still handles it.
  if (watched == windowHandle() && event->type() == QEvent::Expose && isVisible())
    RunHandler([&] { Form_Paint(); });
  return QWidget::eventFilter(watched, event);
}

void frmAutoControl::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  RunHandler([&] { Form_Resize(); });
}

}  // namespace qmt
