/*
 * Builds and drives a four-step window that looks for a chip on the USB link and hands the chosen
 * model to the main window. Next and Back only set GoingForward; Navigate then picks the
 * transition from WizardStep. RunSearch loads the main form, polls the device ID at two addresses
 * and fills the results list, and FinishCMD_Click reads the model back out of the selected line's
 * text. The search runs inside a click handler and pumps events itself, so a close made meanwhile
 * is only recorded and carried out once polling has stopped.
 */
#include "wizard/InitForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <stdexcept>

#include "main_window/start_up.h"
#include "platform/convert.h"
#include "platform/ui/on_click.h"
#include "run.h"
#include "wizard/chip_picture.h"

namespace qmt {

namespace {

constexpr int32_t kDeviceIdRegister = 0x3D;
// A full run takes at least 200 pauses: 4 clock units at a pause of 0.02, 2 at 0.01.
constexpr int kPollsPerAddress = 200;
// Progress is counted in fifths, so one medium fills the bar after 33 * 5 = 165 polls, before a
// full run of 200 ends.
constexpr int kProgressPerMedium = 33;

constexpr const char* kNoMediumText = "Please select a search medium";
constexpr const char* kNoMediumTitle = "A problem was detected";
constexpr const char* kFoundText = "Please select one of the QMT4471/72s found above.";
constexpr const char* kNothingFoundText =
    "Sorry, no QMT4471/72s were found. Please check all connections and try again";

// The hourglass over the application for as long as it lives, also when the search ends
// through a communication failure.
class WaitCursor {
 public:
  // Qt stacks override cursors, so each set needs exactly one restore. Copying is deleted because
  // a copy would restore a second time.
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text = {}) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setWordWrap(true);
  return label;
}

QLabel* MakeGreenLabel(QWidget* parent, const char* name, const QString& text = {}) {
  QLabel* label = MakeLabel(parent, name, text);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, QColor(0, 128, 0));
  label->setPalette(palette);
  label->setContentsMargins(22, 0, 0, 0);
  return label;
}

// The size is taken from the label's own font, so the heading follows the desktop's font size: 10
// points become 15.
QLabel* MakeHeading(QWidget* parent, const char* name, const QString& text) {
  QLabel* label = MakeLabel(parent, name, text);
  QFont heading("Arial");
  heading.setPointSizeF(label->font().pointSizeF() * 1.5);
  heading.setBold(true);
  label->setFont(heading);
  return label;
}

// Made without a parent; the stacked widget takes ownership when BuildLayout adds the panel to it.
QFrame* MakePanel(const char* name) {
  auto* panel = new QFrame;
  panel->setObjectName(name);
  panel->setFrameShape(QFrame::NoFrame);
  return panel;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  button->setMinimumWidth(84);
  return button;
}

}  // namespace

// The window deletes itself once a close is accepted, so it must be created with new. BuildLayout
// has to run first: the click connections need the buttons, and Form_Load writes to the labels.
InitForm::InitForm(Run& run) : run_(run) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName("InitForm");
  BuildLayout();

  platform::OnClick(NextCMD, this, &InitForm::NextCMD_Click);
  platform::OnClick(BackCMD, this, &InitForm::BackCMD_Click);
  platform::OnClick(FinishCMD, this, &InitForm::FinishCMD_Click);
  platform::OnClick(CancelCMD, this, &InitForm::CancelCMD_Click);

  run_.platform.windows.Register(this);
  Form_Load();
}

InitForm::~InitForm() = default;

void InitForm::BuildLayout() {
  // Buttons first, so that NextCMD comes first in the tab order.
  NextCMD = MakeButton(this, "NextCMD", "Next >");
  FinishCMD = MakeButton(this, "FinishCMD", "Finish");
  CancelCMD = MakeButton(this, "CancelCMD", "Cancel");
  BackCMD = MakeButton(this, "BackCMD", "< Back");
  // Welcome has no step before it, and Finish needs a results line, so both stay off until
  // ShowMediumStep and RunSearch enable them.
  BackCMD->setEnabled(false);
  FinishCMD->setEnabled(false);
  setTabOrder(NextCMD, FinishCMD);
  setTabOrder(FinishCMD, CancelCMD);
  setTabOrder(CancelCMD, BackCMD);

  Image2 = MakeLabel(this, "Image2");
  Image2->setWordWrap(false);
  Image2->setPixmap(ChipPicture(140));
  Image2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

  // Step 1, Welcome.
  WelcomePanel = MakePanel("WelcomePanel");
  WelcomeLBL = MakeLabel(WelcomePanel, "WelcomeLBL");
  WelcomeLBL->setFont([&] {
    QFont f = WelcomeLBL->font();
    f.setPointSizeF(f.pointSizeF() * 1.25);
    return f;
  }());
  WelcomeInstructionsLBL = MakeLabel(WelcomePanel, "WelcomeInstructionsLBL");
  {
    auto* box = new QVBoxLayout(WelcomePanel);
    box->setSpacing(16);
    box->addWidget(WelcomeLBL);
    box->addStretch();
    box->addWidget(WelcomeInstructionsLBL);
  }

  // Step 2, search medium. Only USB can be chosen.
  SeclectComsMediumPanel = MakePanel("SeclectComsMediumPanel");
  USBCheck = new QCheckBox("USB", SeclectComsMediumPanel);
  USBCheck->setObjectName("USBCheck");
  // Ticked from the start so that Next searches straight away. If the user clears it, no medium is
  // left and RunSearch refuses to start.
  USBCheck->setChecked(true);
  USBSearchDescLBL = MakeGreenLabel(SeclectComsMediumPanel, "USBSearchDescLBL");
  SMBusCheck = new QCheckBox("On-Board SMBus", SeclectComsMediumPanel);
  SMBusCheck->setObjectName("SMBusCheck");
  SMBusCheck->setEnabled(false);
  SMBusSearchDescLBL = MakeGreenLabel(SeclectComsMediumPanel, "SMBusSearchDescLBL",
                                      "SMBus search option");
  PPCheck = new QCheckBox("Parallel Printer Port", SeclectComsMediumPanel);
  PPCheck->setObjectName("PPCheck");
  PPCheck->setVisible(false);
  PPSearchDescLBL = MakeGreenLabel(SeclectComsMediumPanel, "PPSearchDescLBL");
  PPSearchDescLBL->setVisible(false);
  SearchMediumInstLBL = MakeLabel(SeclectComsMediumPanel, "SearchMediumInstLBL");
  {
    auto* box = new QVBoxLayout(SeclectComsMediumPanel);
    box->setSpacing(4);
    box->addWidget(PPCheck);
    box->addWidget(PPSearchDescLBL);
    box->addWidget(USBCheck);
    box->addWidget(USBSearchDescLBL);
    box->addSpacing(12);
    box->addWidget(SMBusCheck);
    box->addWidget(SMBusSearchDescLBL);
    box->addStretch();
    box->addWidget(SearchMediumInstLBL);
  }

  // Step 3, Searching.
  SearchingPanel = MakePanel("SearchingPanel");
  SearchingLBL = MakeHeading(SearchingPanel, "SearchingLBL", "Searching");
  SearchingDetailsLBL = MakeLabel(SearchingPanel, "SearchingDetailsLBL");
  SearchProgress = new QProgressBar(SearchingPanel);
  SearchProgress->setObjectName("SearchProgress");
  SearchProgress->setTextVisible(false);
  // A starting range for one medium; SearchDevices sets it again from the boxes that are ticked.
  SearchProgress->setRange(0, kProgressPerMedium * 5);
  SearchProgress->setValue(0);
  {
    auto* box = new QVBoxLayout(SearchingPanel);
    box->setSpacing(16);
    box->addWidget(SearchingLBL);
    box->addWidget(SearchingDetailsLBL);
    box->addWidget(SearchProgress);
    box->addStretch();
  }

  // Step 4, Results.
  SearchResultsPanel = MakePanel("SearchResultsPanel");
  SearchResultsDescLBL = MakeHeading(SearchResultsPanel, "SearchResultsDescLBL", "Search Results");
  SearchResultsLIST = new QListWidget(SearchResultsPanel);
  SearchResultsLIST->setObjectName("SearchResultsLIST");
  SearchResultsLIST->setSelectionMode(QAbstractItemView::SingleSelection);
  SearchResultsLBL = MakeLabel(SearchResultsPanel, "SearchResultsLBL");
  SearchInsLBL = MakeLabel(SearchResultsPanel, "SearchInsLBL");
  {
    auto* box = new QVBoxLayout(SearchResultsPanel);
    box->setSpacing(8);
    box->addWidget(SearchResultsDescLBL);
    box->addWidget(SearchResultsLIST, 1);
    box->addWidget(SearchResultsLBL);
    box->addWidget(SearchInsLBL);
  }

  // The four frames share one place; the stack shows the current step's.
  panel_stack_ = new QStackedWidget(this);
  // ShowPanel selects a page by its pointer, so the order here does not decide which step is
  // shown, apart from the first page being current at the start.
  for (QFrame* panel : {WelcomePanel, SeclectComsMediumPanel, SearchingPanel, SearchResultsPanel})
    panel_stack_->addWidget(panel);

  auto* body = new QHBoxLayout;
  body->setSpacing(20);
  body->addWidget(Image2, 0, Qt::AlignTop);
  body->addWidget(panel_stack_, 1);

  auto* rule = new QFrame(this);
  rule->setFrameShape(QFrame::HLine);
  rule->setFrameShadow(QFrame::Sunken);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(6);
  buttons->addStretch();
  buttons->addWidget(BackCMD);
  buttons->addWidget(NextCMD);
  buttons->addSpacing(10);
  buttons->addWidget(FinishCMD);
  buttons->addSpacing(10);
  buttons->addWidget(CancelCMD);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(16, 16, 16, 12);
  outer->setSpacing(12);
  outer->addLayout(body, 1);
  outer->addWidget(rule);
  outer->addLayout(buttons);
  resize(580, 360);
}

// ---- Load ---------------------------------------------------------------------------------

void InitForm::Form_Load() {
  // A failure while the texts and panels are set up is reported, and the window still opens.
  try {
    BuildProbeList();
    InitWizard();
  } catch (const std::exception&) {
    run_.platform.ui.MessageBox("Error in Init Form Load", platform::MsgIcon::Critical,
                                platform::MsgButtons::Ok, "Error");
  }
  NextCMD->setFocus();
}

void InitForm::BuildProbeList() {
  // Gives the even numbers from 80 (0x50) at index 0 to 200 (0xC8) at index 60.
  for (size_t i = 0; i < ProbeAddrs.size(); ++i) ProbeAddrs[i] = static_cast<int>(i + 40) * 2;
}

// BuildPanels must come before ShowPanel, which throws while Panels is still empty.
void InitForm::InitWizard() {
  WizardStep = 1;
  BuildPanels();
  HidePanels();
  ShowPanel(1);
  SetWelcomeTexts();
  SetMediumTexts();
  SetSearchingTexts();
  SetResultsTexts();
}

void InitForm::BuildPanels() {
  Panels = {WelcomePanel, SeclectComsMediumPanel, SearchingPanel, SearchResultsPanel};
}

// The stack shows exactly one frame, so hiding them all is choosing the next one to show.
void InitForm::HidePanels() {}

// Steps count from 1, so step 3 shows Panels[2]. Step 0 wraps to a huge unsigned index, and at()
// throws instead of reading outside the vector.
void InitForm::ShowPanel(uint8_t step) { panel_stack_->setCurrentWidget(Panels.at(step - 1u)); }

QWidget* InitForm::ShownPanel() const { return panel_stack_->currentWidget(); }

void InitForm::SetWelcomeTexts() {
  setWindowTitle("QMT4471/72 Search Wizard");
  WelcomeLBL->setText(
      "This QMT4471/72 Search Wizard will find any QMT4471/72s that can be controlled by this "
      "software");
  WelcomeInstructionsLBL->setText("Click 'Next' to start.");
}

void InitForm::SetMediumTexts() {
  PPSearchDescLBL->setText("Remember to connect the QMT4471/72 evaluation board to the printer port");
  USBSearchDescLBL->setText("Remember to connect the QMT4471/72 evaluation board to the USB port");
  SearchMediumInstLBL->setText("Click 'Next' to search for the QMT4471/72.");
}

void InitForm::SetSearchingTexts() {
  SearchingDetailsLBL->setText("Please wait while searching for available QMT4471/72s.");
}

void InitForm::SetResultsTexts() {
  SearchResultsLBL->setText(kFoundText);
  SearchInsLBL->setText("Click 'Next' to Continue");
}

// ---- Navigation ---------------------------------------------------------------------------

void InitForm::NextCMD_Click() {
  GoingForward = true;
  Navigate();
}

void InitForm::BackCMD_Click() {
  GoingForward = false;
  Navigate();
}

// Step 3 has no case, so a click that gets through while the search is pumping events changes
// nothing and cannot start a second search. Step 4 reacts only to Back, as Finish is the way
// forward from there.
void InitForm::Navigate() {
  switch (WizardStep) {
    case 1:
      if (GoingForward) ShowMediumStep();
      break;
    case 2:
      if (GoingForward) RunSearch();
      else ShowWelcomeStep();
      break;
    case 4:
      if (!GoingForward) BackToMedium();
      break;
    default:
      break;
  }
  // Tested after the transition: on the return to Welcome, Back has just been disabled, so the
  // focus moves to a button that works.
  if (WizardStep == 1) NextCMD->setFocus();
}

void InitForm::ShowMediumStep() {
  WizardStep = 2;
  HidePanels();
  ShowPanel(2);
  BackCMD->setEnabled(true);
}

void InitForm::ShowWelcomeStep() {
  WizardStep = 1;
  HidePanels();
  ShowPanel(1);
  BackCMD->setEnabled(false);
}

// Undoes what RunSearch left behind. Next was disabled for the results step and must work again to
// repeat the search, and Finish goes off because the list it reads is now empty. Back stays
// enabled, as step 2 can still return to Welcome.
void InitForm::BackToMedium() {
  SearchResultsLIST->clear();
  SMBusFound.clear();
  SMBusFoundCount = 0;
  WizardStep = 2;
  HidePanels();
  ShowPanel(2);
  NextCMD->setEnabled(true);
  FinishCMD->setEnabled(false);
}

// ---- Search -------------------------------------------------------------------------------

void InitForm::RunSearch() {
  // Refusing here leaves WizardStep at 2, so the user can tick a box and press Next again.
  if (!PPCheck->isChecked() && !SMBusCheck->isChecked() && !USBCheck->isChecked()) {
    run_.platform.ui.MessageBox(kNoMediumText, platform::MsgIcon::None, platform::MsgButtons::Ok,
                                kNoMediumTitle);
    return;
  }
  WizardStep = 3;
  HidePanels();
  ShowPanel(3);
  // Shown before the firmware download blocks the window.
  repaint();

  // Disabled for the whole search, because PollDeviceID processes events and would otherwise
  // deliver clicks in the middle of it.
  for (QPushButton* b : {CancelCMD, BackCMD, NextCMD, FinishCMD}) b->setEnabled(false);
  {
    WaitCursor hourglass;
    searching_ = true;
    platform::UserInterface& ui = run_.platform.ui;
    // The firmware download and the board-ready wait block the window: it shows the disabled
    // buttons and the hourglass before they start, not its last painted state.
    ui.PaintNow();
    // The main window's load step must find the USB link.
    if (USBCheck->isChecked()) run_.link.Interface = kUSB;
    // searching_ must be cleared on the way out of a throw as well. Left set, it would make
    // closeEvent go on ignoring the close box for a poll loop that no longer runs.
    try {
      // The load comes before the search; if link.FirmwareFailed is set by then, SearchUSB returns
      // without polling.
      LoadMainForm(run_, *this);
      SearchDevices();
      // Clicks made on the disabled buttons while the window was blocked go nowhere.
      ui.DiscardInput();
    } catch (...) {
      searching_ = false;
      throw;
    }
    searching_ = false;
  }

  // Handled only after searching_ is false again, or closeEvent would record the close a second
  // time instead of accepting it.
  if (close_requested_) {
    // The close box was used during the search: end as Cancel does.
    CancelCMD->setEnabled(true);
    CancelCMD_Click();
    return;
  }

  CancelCMD->setEnabled(true);
  BackCMD->setEnabled(true);
  FinishCMD->setEnabled(true);
  NextCMD->setEnabled(false);

  // Must follow the enabling above, since it turns Finish off again when nothing was found.
  ShowSearchResults();

  WizardStep = 4;
  HidePanels();
  ShowPanel(4);
  progress_fifths_ = 0;
  SearchProgress->setValue(0);

  // With a chip found, Finish takes the focus. With none, Finish and Next are both disabled and
  // the focus falls to Back.
  if (FinishCMD->isEnabled()) FinishCMD->setFocus();
  else if (NextCMD->isEnabled()) NextCMD->setFocus();
  else BackCMD->setFocus();
}

// The bar's length follows the number of ticked media counted here: USB alone gives 33 * 1 * 5 =
// 165 fifths.
void InitForm::SearchDevices() {
  const int media = (SMBusCheck->isChecked() ? 1 : 0) + (USBCheck->isChecked() ? 1 : 0);
  progress_max_fifths_ = kProgressPerMedium * media * 5;
  progress_fifths_ = 0;
  SearchProgress->setRange(0, progress_max_fifths_);
  SearchProgress->setValue(0);
  // The search stores its find in main.USBDeviceType. DeviceType stays empty until FinishCMD_Click
  // sets it from the selected line.
  run_.link.DeviceType.clear();
  if (PPCheck->isChecked()) SearchParallelPort();
  if (SMBusCheck->isChecked()) SearchSMBus();
  if (USBCheck->isChecked()) SearchUSB();
}

// No parallel-port or SMBus search exists: their boxes cannot be ticked.
void InitForm::SearchParallelPort() {}
void InitForm::SearchSMBus() {}

// Tries address 0x50 and, if no chip answers there, 0x51. The address of a find stays in
// link.USBDeviceAddr, where ShowSearchResults picks it up for the results line.
void InitForm::SearchUSB() {
  Link& link = run_.link;
  if (link.FirmwareFailed) return;
  run_.main.USBDeviceType.clear();
  link.Interface = kUSB;
  link.USBDeviceAddr = 0x50;
  // False means the user closed the window, so the second address is not tried.
  if (!PollDeviceID(0.02)) return;
  if (run_.main.USBDeviceType.empty()) {
    link.USBDeviceAddr = 0x51;
    PollDeviceID(0.01);
  }
}

// Ends at the first known ID or after 200 tries. The find goes into main.USBDeviceType, which is
// also the loop's condition, so SearchUSB clears it before the first run.
bool InitForm::PollDeviceID(double pause) {
  platform::Clock& clock = run_.platform.clock;
  std::string& found = run_.main.USBDeviceType;
  for (int tries = 0; tries < kPollsPerAddress && found.empty();) {
    // Taken before the read, so the time the read takes counts towards the pause: with a pause of
    // 0.02 and a read of 0.005, the wait lasts about 0.015.
    const double start = clock.Now();
    const int16_t id = run_.link.ReadRegister(kDeviceIdRegister);
    // Any other value counts as a try without an answer, and the poll is repeated.
    if (id == 0x71) found = "QMT4471";
    else if (id == 0x72) found = "QMT4472";
    clock.WaitUntilLater(start + pause);
    ++tries;
    AdvanceProgress();
    run_.platform.ui.ProcessEvents();
    // closeEvent can run inside ProcessEvents, so the flag is tested right after it. A close wins
    // even when this same poll found a chip.
    if (close_requested_) return false;
  }
  return true;
}

void InitForm::AdvanceProgress() {
  // Two full runs make 400 polls but the bar holds 165 steps for one medium, so from the 166th
  // poll on it stays full.
  progress_fifths_ = std::min(progress_fifths_ + 1, progress_max_fifths_);
  SearchProgress->setValue(progress_fifths_);
}

// Dividing by 5.0 keeps the fraction: 7 polls read as 1.4, and a maximum of 165 reads as 33.
double InitForm::SearchProgressValue() const { return progress_fifths_ / 5.0; }
double InitForm::SearchProgressMaximum() const { return progress_max_fifths_ / 5.0; }

// Each step is wrapped on its own, so an error in one does not keep the later ones from running.
// The labels are written in both outcomes because they still hold the text of an earlier search.
void InitForm::ShowSearchResults() {
  using platform::SkipOnError;
  int lines = 0;
  SkipOnError([&] { SearchResultsLIST->clear(); });
  // SMBus finds would be listed here, before the USB line; the SMBus search never runs.
  SkipOnError([&] {
    const std::string& model = run_.main.USBDeviceType;
    if (model.empty()) return;
    // FinishCMD_Click searches this text for "USB" and for the model name, so both must stay in
    // the line if its wording changes.
    const std::string line = "An " + model + " was found at:" +
                             platform::HexText(run_.link.USBDeviceAddr) + "h, on the USB port" +
                             " ";
    SearchResultsLIST->addItem(QString::fromStdString(line));
    ++lines;
  });
  if (lines == 0) {
    SkipOnError([&] { SearchResultsLBL->setText(kNothingFoundText); });
    SkipOnError([&] { SearchInsLBL->setText("Click Back to continue..."); });
    SkipOnError([&] { FinishCMD->setEnabled(false); });
    SkipOnError([&] { SearchResultsLIST->clear(); });
  } else {
    SkipOnError([&] { SearchResultsLBL->setText(kFoundText); });
    SkipOnError([&] { SearchInsLBL->setText("Click 'Finish' to Continue"); });
    // Selects the line in advance, so that Finish works without a click in the list.
    SkipOnError([&] { SearchResultsLIST->setCurrentRow(0); });
  }
}

// ---- Finish, Cancel, closing ----------------------------------------------------------------

void InitForm::FinishCMD_Click() {
  using platform::SkipOnError;
  Link& link = run_.link;
  std::string line;
  SkipOnError([&] {
    link.Interface = kNoLink;
    link.DeviceType.clear();
  });
  SkipOnError([&] {
    const QListWidgetItem* item = SearchResultsLIST->currentItem();
    // Caught by the surrounding SkipOnError: line stays empty, the next step finds no "USB" in it,
    // and the program ends below.
    if (item == nullptr) throw std::runtime_error("no line is selected");
    line = item->text().toStdString();
  });
  // The wizard offers only USB lines.
  SkipOnError([&] {
    if (line.find("USB") == std::string::npos) return;
    link.Interface = kUSB;
    if (line.find("QMT4471") != std::string::npos) link.DeviceType = "QMT4471";
    else if (line.find("QMT4472") != std::string::npos) link.DeviceType = "QMT4472";
  });
  if (link.DeviceType.empty()) {
    // No model: the program ends at once, no window's unload step runs.
    run_.platform.ui.EndProgram(platform::ExitStatus::Normal);
    // Thrown outside SkipOnError, so it leaves this handler and the main window is not started.
    throw platform::ProgramEnded{};
  }
  // Set before close(), because closeEvent ends the whole program when it finds this false.
  Finished = true;
  SkipOnError([&] { StartMainWindow(run_, *this); });
  SkipOnError([&] { close(); });
}

void InitForm::CancelCMD_Click() {
  // Has to come before close(), whose closeEvent ends the program. After Finish the main window is
  // in use and must be left alone.
  if (!Finished) UnloadMainForm(run_, *this);
  close();
}

void InitForm::closeEvent(QCloseEvent* event) {
  // Once communication has failed, the close is not put off to the poll loop but goes through at
  // once.
  if (searching_ && !run_.link.comm_failed()) {
    // The poll loop sees this after its next event pass and closes as Cancel does.
    close_requested_ = true;
    event->ignore();
    return;
  }
  event->accept();
  if (unloaded_) return;
  // Set before CloseAllWindows, so that a further close event for this window returns above and
  // does not end the program twice.
  unloaded_ = true;
  // After Finish only the wizard goes away and the program carries on in the main window.
  if (Finished) return;
  platform::RunHandler([&] { run_.platform.ui.CloseAllWindows(); });
  run_.platform.ui.EndProgram(platform::ExitStatus::Normal);
}

// The window belongs to itself and is deleted when it closes. run.wizard is a QPointer and turns
// null then, but the returned raw pointer does not, so it must not be kept past the close.
InitForm* ShowStartupWindow(Run& run) {
  auto* wizard = new InitForm(run);
  run.wizard = wizard;
  wizard->show();
  return wizard;
}

}  // namespace qmt
