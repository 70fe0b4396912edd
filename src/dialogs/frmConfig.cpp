/*
 * Shows the chip's fan settings in a tabbed dialog and writes them back on request. Form_Load
 * reads six registers and turns their bit fields into radio buttons and combo box texts; Apply
 * turns the texts back into fields. The two directions must agree on layout: Fan1 sits in the low
 * bits and Fan2 in the bits above. Apply checks both pole numbers before its first write, and its
 * result decides whether cmdOK_Click closes the dialog. On the single-fan QMT4471, loading,
 * applying and the focus sweep use cmbSource71 in place of the two source boxes.
 */
#include "dialogs/frmConfig.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <vector>

#include "dialogs/dialog_controls.h"
#include "main_window/dialog_opener.h"
#include "main_window/frmMain.h"
#include "platform/convert.h"
#include "platform/ui/twips.h"
#include "registers/fan_speed.h"
#include "run.h"

namespace qmt {

void frmMain::cmdConParam_Click() { OpenDialog(run_, run_.config); }

namespace {

using platform::Px;

// Tab pages and their controls, in twips. The single-fan chip moves Frame5 to the middle. Where
// the font needs wider frames, the pages grow and everything keeps its margins.
constexpr int kPageWidth = 7800;
constexpr int kPageHeight = 2040;
constexpr int kPageBottomMargin = 240;
constexpr int kFrameTop = 240;
constexpr int kFrameWidth = 3720;
constexpr int kFrameHeight = 1455;
constexpr int kFrame5Left = 120;
// 7800 - 3720 - 120, which leaves the same margin at the right of Frame1 as Frame5 has at its
// left.
constexpr int kFrame1Left = 3960;
// (7800 - 3720) / 2, the middle of the page when Frame5 stands alone.
constexpr int kFrame5SingleFanLeft = 2040;
constexpr int kLeftColumn = 480;
// 7800 - 2895 - 480, so the right column keeps the left column's outer margin.
constexpr int kRightColumn = 4425;
constexpr int kBoxWidth = 2895;
constexpr int kTopLabel = 300;
constexpr int kTopBox = 540;
constexpr int kBottomLabel = 1200;
constexpr int kBottomBox = 1440;
constexpr int kLabelHeight = 240;
// cmbSource71 sits just under cmbSource(0) until the load step moves it.
constexpr int kSource71Top = 660;

constexpr int kAutoBit = 0x80;       // Configuration1: automatic fan control
constexpr int kEightPointBit = 0x08;  // Configuration2: one 8-point lookup table

const QStringList kPolesItems{"2", "4", "6", "8"};
const QStringList kSourceItems{"Local", "Remote1", "Remote2", "Full Speed"};
const QStringList kSource71Items{"Local", "Remote", "Full Speed"};
// An item's position here, and in kRampItems, is its register code: "5 updates/sec" is code 2.
// Reordering or inserting items would change what is shown and what is written.
const QStringList kResponseItems{"1.25 updates/sec", "2.5 updates/sec", "5 updates/sec",
                                 "10 updates/sec",   "20 updates/sec",  "40 updates/sec",
                                 "80 updates/sec",   "160 updates/sec"};
const QStringList kRampItems{"No Limit",      "5 counts/sec",  "10 counts/sec", "15 counts/sec",
                             "20 counts/sec", "25 counts/sec", "30 counts/sec", "35 counts/sec"};

// Controls are made first and placed once the font's widths are known (positions in pixels).
using dialog::ItemCode;
using dialog::MakeLabel;
using dialog::MakeTypedCombo;
using dialog::Text;

// Shows item k; an index that names no item leaves the text empty.
void ShowItem(QComboBox* box, int k) {
  if (k >= 0 && k < box->count()) {
    box->setCurrentIndex(k);
    // The text matters as much as the index, because Apply reads what the box shows.
    box->setEditText(box->itemText(k));
  } else {
    box->setCurrentIndex(-1);
    box->setEditText("");
  }
}

// The item a pole nibble shows: n / 2 - 1, ties to even.
int PolesItem(int nibble) { return platform::RoundToWhole<int32_t>(nibble / 2.0 - 1).value_or(-1); }

}  // namespace

frmConfig::frmConfig(Run& run) : run_(run) {
  // close() schedules the object's deletion, so cmdCancel_Click does nothing after it.
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName("frmConfig");
  setWindowTitle("Fan Configuration");
  BuildLayout();
  ConnectHandlers();
  run_.platform.windows.Register(this);
  Form_Load();
}

bool frmConfig::IsQMT4471() const { return run_.link.DeviceType == "QMT4471"; }

void frmConfig::BuildLayout() {
  SSTab1 = new QTabWidget(this);
  SSTab1->setObjectName("SSTab1");

  // ---- Tab 0, General.
  auto* general = new QWidget;
  // Takes the two button pointers by reference and so fills the members directly. Each pair has
  // its own group box as parent, which makes its buttons exclusive among themselves and
  // independent of the other frame's pair.
  auto make_frame = [general](const char* name, const QString& title, QRadioButton*& first,
                              const QString& first_text, QRadioButton*& second, const QString& second_text) {
    auto* frame = new QGroupBox(title, general);
    frame->setObjectName(name);
    first = new QRadioButton(first_text, frame);
    second = new QRadioButton(second_text, frame);
    auto* box = new QVBoxLayout(frame);
    box->setContentsMargins(Px(180), Px(120), Px(120), Px(120));
    box->addWidget(first);
    box->addWidget(second);
    return frame;
  };
  Frame5 = make_frame("Frame5", "Control Type", optAuto, "Automatic Control via Lookup Table", optManual,
                      "Manual Control");
  Frame1 = make_frame("Frame1", "Lookup Table", opt4Points, "Fan1:4-points Fan2:4-Points", opt8Points,
                      "8-Points for both fans");
  optAuto->setObjectName("optAuto");
  optManual->setObjectName("optManual");
  opt4Points->setObjectName("opt4Points");
  opt8Points->setObjectName("opt8Points");

  // ---- Tabs 1 and 2, Fan1 and Fan2.
  struct FanLabels {
    const char* names[4];
    QLabel** labels[4];
  };
  // Holds the addresses of the label members, so one loop can create both fans' labels and a later
  // one can place them. Both loops rely on the order poles, source, response, ramp.
  const FanLabels fan_labels[2] = {
      {{"Label3", "Label4", "Label5", "Label6"}, {&Label3, &Label4, &Label5, &Label6}},
      {{"Label1", "Label2", "Label7", "Label8"}, {&Label1, &Label2, &Label7, &Label8}},
  };
  std::array<QWidget*, 2> fan_pages{};
  for (size_t fan = 0; fan < 2; ++fan) {
    // Created without a parent; addTab below makes the page a child of the tab widget, which then
    // owns it.
    QWidget* page = fan_pages[fan] = new QWidget;
    const FanLabels& l = fan_labels[fan];
    *l.labels[0] = MakeLabel(page, l.names[0], "No. of Poles");
    *l.labels[1] = MakeLabel(page, l.names[1], "Control Source");
    *l.labels[2] = MakeLabel(page, l.names[2], "RPM Mode Response");
    *l.labels[3] = MakeLabel(page, l.names[3], "Acoustic Ramp Rate");
    const QString n = QString::number(fan);
    cmbPoles[fan] = MakeTypedCombo(page, "cmbPoles" + n, kPolesItems);
    cmbSource[fan] = MakeTypedCombo(page, "cmbSource" + n, kSourceItems);
    cmbRPMResponse[fan] = MakeTypedCombo(page, "cmbRPMResponse" + n, kResponseItems);
    cmbRamp[fan] = MakeTypedCombo(page, "cmbRamp" + n, kRampItems);
  }
  cmbSource71 = MakeTypedCombo(fan_pages[0], "cmbSource71", kSource71Items);
  cmbSource71->hide();

  // The design's places, widened evenly when a frame's captions need more room.
  const int frame_width =
      std::max({Px(kFrameWidth), Frame5->sizeHint().width(), Frame1->sizeHint().width()});
  const int frame_height = std::max({Px(kFrameHeight), Frame5->sizeHint().height(), Frame1->sizeHint().height()});
  // Kept in a member because Form_Load needs it again to centre Frame5. If the captions need 30
  // pixels more than the design gives, each frame grows by 30, the page by 60, and Frame1 shifts
  // 30 to the right.
  FrameWidening = frame_width - Px(kFrameWidth);
  const int widening = FrameWidening;
  const int box_height = cmbPoles[0]->sizeHint().height();
  const int label_height = std::max(Px(kLabelHeight), Label3->sizeHint().height());
  const int page_width = Px(kPageWidth) + 2 * widening;
  // The tallest of three needs: the design's height, the frames on the General tab, and the bottom
  // row of boxes on the fan tabs.
  const int page_height =
      std::max({Px(kPageHeight), Px(kFrameTop) + frame_height + Px(kPageBottomMargin),
                Px(kBottomBox) + box_height + Px(kPageBottomMargin)});

  Frame5->setGeometry(Px(kFrame5Left), Px(kFrameTop), frame_width, frame_height);
  Frame1->setGeometry(Px(kFrame1Left) + widening, Px(kFrameTop), frame_width, frame_height);
  general->setFixedSize(page_width, page_height);
  SSTab1->addTab(general, "General");

  const int left = Px(kLeftColumn) + widening / 2;
  // Each half of the page grows by the widening. The left column moves by half of it to stay
  // centred; the right column moves by a whole one for the left half plus its own half. With 30
  // pixels that is 15 and 45.
  const int right = Px(kRightColumn) + widening * 3 / 2;
  const int box_width = Px(kBoxWidth);
  for (size_t fan = 0; fan < 2; ++fan) {
    const FanLabels& l = fan_labels[fan];
    (*l.labels[0])->setGeometry(left, Px(kTopLabel), box_width, label_height);
    (*l.labels[1])->setGeometry(right, Px(kTopLabel), box_width, label_height);
    (*l.labels[2])->setGeometry(left, Px(kBottomLabel), box_width, label_height);
    (*l.labels[3])->setGeometry(right, Px(kBottomLabel), box_width, label_height);
    cmbPoles[fan]->setGeometry(left, Px(kTopBox), box_width, box_height);
    cmbSource[fan]->setGeometry(right, Px(kTopBox), box_width, box_height);
    cmbRPMResponse[fan]->setGeometry(left, Px(kBottomBox), box_width, box_height);
    cmbRamp[fan]->setGeometry(right, Px(kBottomBox), box_width, box_height);
    fan_pages[fan]->setFixedSize(page_width, page_height);
    SSTab1->addTab(fan_pages[fan], fan == 0 ? "Fan1" : "Fan2");
  }
  cmbSource71->setGeometry(right, Px(kSource71Top), box_width, box_height);

  // Tab order within each page follows the focus sweep's order.
  for (size_t fan = 0; fan < 2; ++fan) {
    // The boxes were created in the order poles, source, response, ramp, which would be the
    // default Tab order; these calls move the response box ahead of the source box.
    setTabOrder(cmbPoles[fan], cmbRPMResponse[fan]);
    setTabOrder(cmbRPMResponse[fan], cmbSource[fan]);
    setTabOrder(cmbSource[fan], cmbRamp[fan]);
  }
  SSTab1->setCurrentIndex(0);

  cmdOK = new QPushButton("OK", this);
  cmdOK->setObjectName("cmdOK");
  cmdOK->setDefault(true);
  cmdApply = new QPushButton("Apply", this);
  cmdApply->setObjectName("cmdApply");
  cmdCancel = new QPushButton("Cancel", this);
  cmdCancel->setObjectName("cmdCancel");
  QHBoxLayout* buttons = dialog::ButtonRow({cmdOK, cmdApply, cmdCancel});

  auto* root = new QVBoxLayout(this);
  // Ties the window to the layout's size hint, so the fixed page sizes set above determine the
  // dialog's size and the user cannot change it.
  root->setSizeConstraint(QLayout::SetFixedSize);
  root->addWidget(SSTab1);
  root->addLayout(buttons);
}

void frmConfig::ConnectHandlers() {
  using platform::RunHandler;
  dialog::OnClick(cmdOK, this, &frmConfig::cmdOK_Click);
  dialog::OnClick(cmdApply, this, &frmConfig::cmdApply_Click);
  dialog::OnClick(cmdCancel, this, &frmConfig::cmdCancel_Click);
  // Connected once the tabs exist, so the tab changes made while building them do not start a
  // focus sweep. SSTab1_Click ignores its argument, hence the constant 0.
  connect(SSTab1, &QTabWidget::currentChanged, this, [this](int) { RunHandler([&] { SSTab1_Click(0); }); });
  connect(SSTab1, &QTabWidget::tabBarDoubleClicked, this, [this](int) { RunHandler([&] { SSTab1_FocusSweep(); }); });
}

void frmConfig::Form_Load() {
  Link& link = run_.link;
  if (IsQMT4471()) {
    // One fan: no Fan2 tab, no lookup-table choice, the one-remote source list.
    SSTab1->setTabEnabled(2, false);
    SSTab1->setTabVisible(2, false);
    SSTab1->setTabText(1, "Fan");
    Frame1->hide();
    // The page grew by twice the widening and the frame by one, so the centred position moves by
    // half of it.
    Frame5->move(Px(kFrame5SingleFanLeft) + FrameWidening / 2, Frame5->y());
    cmbSource[0]->hide();
    // Moves up into the row of cmbSource[0], which has just been hidden.
    cmbSource71->move(cmbSource71->x(), cmbSource[0]->y());
    cmbSource71->show();
  }

  // In this register and the next, one bit decides between two radio buttons, so each pair has a
  // choice before Apply looks at it.
  int r = link.ReadRegister(0x01);
  ((r & kAutoBit) ? optAuto : optManual)->setChecked(true);

  r = link.ReadRegister(0x02);
  ((r & kEightPointBit) ? opt8Points : opt4Points)->setChecked(true);

  r = link.ReadRegister(0x03);
  // A nibble of 4 gives 4 / 2 - 1 = 1, the item "4". A nibble of 5 gives 1.5, which rounds to 2
  // and shows "6". 0 gives -1 and 10 gives 4; neither names an item, so the box stays empty.
  ShowItem(cmbPoles[0], PolesItem(r & 0x0F));
  ShowItem(cmbPoles[1], PolesItem((r >> 4) & 0x0F));

  r = link.ReadRegister(0x3C);
  // Three bits for each fan, with Fan2's starting at bit 4: 0x52 shows item 2, "5 updates/sec",
  // for Fan1 and item 5, "40 updates/sec", for Fan2.
  ShowItem(cmbRPMResponse[0], r & 0x07);
  ShowItem(cmbRPMResponse[1], (r >> 4) & 0x07);

  r = link.ReadRegister(0x07);
  if (IsQMT4471()) {
    // Maps the four codes to three items: 1 and 2 are both Remote, and 3 becomes item 2, Full
    // Speed.
    static constexpr int kSource71Item[4] = {0, 1, 1, 2};
    ShowItem(cmbSource71, kSource71Item[r & 0x03]);
  }
  // On the QMT4471 these two boxes are filled as well but stay out of sight, and Apply does not
  // read them.
  ShowItem(cmbSource[0], r & 0x03);
  ShowItem(cmbSource[1], (r >> 2) & 0x03);

  r = link.ReadRegister(0x3B);
  ShowItem(cmbRamp[0], r & 0x07);
  ShowItem(cmbRamp[1], (r >> 4) & 0x07);
}

// Only translates the text to its code and touches no register. Text that matches no item exactly
// gives 0, the code of "1.25 updates/sec".
int32_t frmConfig::SetFanResponse(const std::string& Response) {
  return ItemCode(kResponseItems, QString::fromStdString(Response));
}

// Works like SetFanResponse: "15 counts/sec" gives 3, and text that is not in the list gives 0,
// which is "No Limit".
int32_t frmConfig::SetRampRate(const std::string& RampRate) {
  return ItemCode(kRampItems, QString::fromStdString(RampRate));
}

// The result can be dropped: Apply has already told the user about a refusal, and the dialog stays
// open either way.
void frmConfig::cmdApply_Click() { Apply(); }

bool frmConfig::Apply() {
  Link& link = run_.link;

  // Each fan's number of poles has a 4-bit field of its own: a number that does not fit would
  // spill into the other fan's field or past the register, so it is refused before any write.
  std::array<int32_t, 2> poles{};
  // Both boxes are checked even on the single-fan chip, because register 0x03 is written with both
  // fields.
  for (size_t fan = 0; fan < 2; ++fan) {
    // The number is rounded before the range check, ties to even: 15.4 becomes 15 and is accepted,
    // while 15.5 becomes 16 and is refused.
    const std::optional<int32_t> n =
        platform::RoundToWhole<int32_t>(platform::LeadingNumber(Text(cmbPoles[fan])));
    if (!n || *n < 0 || *n > 15) {
      const std::string fan_name = IsQMT4471() ? "the fan" : fan == 0 ? "Fan1" : "Fan2";
      run_.platform.ui.MessageBox("The number of poles of " + fan_name + " (\"" + Text(cmbPoles[fan]) +
                                      "\") must be a whole number from 0 to 15. Nothing was written.",
                                  platform::MsgIcon::Exclamation, platform::MsgButtons::Ok, "Fan Configuration");
      return false;
    }
    poles[fan] = *n;
  }

  int32_t v = link.ReadRegister(0x01);
  if (optManual->isChecked()) {
    // Clears only the automatic-control bit and keeps the others: 0x85 becomes 0x05.
    link.WriteRegister(0x01, v & ~kAutoBit);
  } else if (optAuto->isChecked()) {
    link.WriteRegister(0x01, v | kAutoBit);
  }

  // Whatever the chip read back, the buttons follow the choice just written.
  if (frmMain* main = run_.main_window) {
    main->cmdAuto->setEnabled(!optManual->isChecked());
    // Reads back the state of cmdAuto, so it has to follow the line that sets it.
    main->cmdSetLookups->setEnabled(main->cmdAuto->isEnabled());
    main->cmdManual->setEnabled(!optAuto->isChecked());
  }

  // Read again right before the change, since the register also holds the transition type that
  // frmAutoControl writes; only the table-size bit may differ afterwards.
  v = link.ReadRegister(0x02);
  if (opt4Points->isChecked()) {
    link.WriteRegister(0x02, v & ~kEightPointBit);
  } else if (opt8Points->isChecked()) {
    link.WriteRegister(0x02, v | kEightPointBit);
  }

  // Fan2 goes into the high nibble: 2 poles for Fan2 and 4 for Fan1 give 2 * 16 + 4 = 0x24. The
  // check above keeps both numbers within 0 to 15.
  link.WriteRegister(0x03, poles[1] * 16 + poles[0]);
  // A code is at most 7, so neither fan's value can reach the other's nibble, and bits 3 and 7 are
  // written as 0. The same holds for the ramp rates below.
  link.WriteRegister(0x3C, SetFanResponse(Text(cmbRPMResponse[1])) * 16 + SetFanResponse(Text(cmbRPMResponse[0])));
  link.WriteRegister(0x3B, SetRampRate(Text(cmbRamp[1])) * 16 + SetRampRate(Text(cmbRamp[0])));

  if (IsQMT4471()) {
    link.WriteRegister(0x07, SingleFanSourceCode(Text(cmbSource71)));
  } else {
    link.WriteRegister(0x07, FanSourceCode(Text(cmbSource[1])) * 4 + FanSourceCode(Text(cmbSource[0])));
  }
  return true;
}

void frmConfig::cmdOK_Click() {
  // A refused value keeps the dialog open with what the user typed.
  if (Apply()) cmdCancel_Click();
}

void frmConfig::cmdCancel_Click() { close(); }

void frmConfig::SSTab1_Click(int) { SSTab1_FocusSweep(); }

void frmConfig::SSTab1_FocusSweep() {
  // Gives focus in turn to each listed box that is visible. With the Fan2 tab showing, that is its
  // poles, response, source and ramp boxes; with General showing there is none, and focus goes
  // straight to OK.
  std::vector<QWidget*> order;
  if (IsQMT4471()) {
    order = {cmbPoles[0], cmbRPMResponse[0], cmbSource71, cmbRamp[0]};
  } else {
    order = {cmbPoles[0],  cmbPoles[1],  cmbRPMResponse[0], cmbRPMResponse[1],
             cmbSource[0], cmbSource[1], cmbRamp[0],        cmbRamp[1]};
  }
  // A box on a tab that is not showing is passed over; the sweep always ends on OK.
  for (QWidget* box : order)
    if (box->isVisible()) box->setFocus(Qt::OtherFocusReason);
  cmdOK->setFocus(Qt::OtherFocusReason);
}

}  // namespace qmt
