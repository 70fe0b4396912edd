#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <vector>

class QCheckBox;
class QFrame;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace qmt {

class Run;

// The device-search wizard, the program's start-up window: Welcome, search medium, Searching,
// Results. Only the USB search can run.
class InitForm : public QWidget {
  Q_OBJECT

 public:
  explicit InitForm(Run& run);
  ~InitForm() override;

  void Form_Load();
  void NextCMD_Click();
  void BackCMD_Click();
  void CancelCMD_Click();
  void FinishCMD_Click();

  // The search progress as the wizard counts it (0.2 per poll, up to the bar's maximum).
  double SearchProgressValue() const;
  // The bar's maximum in the same units.
  double SearchProgressMaximum() const;
  // The step frame on show.
  QWidget* ShownPanel() const;

  // ---- Controls ----------------------------------------------------------------------------
  QPushButton* BackCMD = nullptr;
  QPushButton* NextCMD = nullptr;
  QPushButton* FinishCMD = nullptr;
  QPushButton* CancelCMD = nullptr;
  QLabel* Image2 = nullptr;

  QFrame* WelcomePanel = nullptr;
  QLabel* WelcomeLBL = nullptr;
  QLabel* WelcomeInstructionsLBL = nullptr;

  QFrame* SeclectComsMediumPanel = nullptr;
  QCheckBox* USBCheck = nullptr;
  QLabel* USBSearchDescLBL = nullptr;
  QCheckBox* SMBusCheck = nullptr;
  QLabel* SMBusSearchDescLBL = nullptr;
  QCheckBox* PPCheck = nullptr;
  QLabel* PPSearchDescLBL = nullptr;
  QLabel* SearchMediumInstLBL = nullptr;

  QFrame* SearchingPanel = nullptr;
  QLabel* SearchingLBL = nullptr;
  QLabel* SearchingDetailsLBL = nullptr;
  QProgressBar* SearchProgress = nullptr;

  QFrame* SearchResultsPanel = nullptr;
  QLabel* SearchResultsDescLBL = nullptr;
  QListWidget* SearchResultsLIST = nullptr;
  QLabel* SearchResultsLBL = nullptr;
  QLabel* SearchInsLBL = nullptr;

  // ---- Fields ------------------------------------------------------------------------------
  uint8_t WizardStep = 1;
  bool GoingForward = false;
  // The four step frames in step order; step n is Panels[n - 1].
  std::vector<QFrame*> Panels;
  std::array<int, 61> ProbeAddrs{};
  // Chips found on the SMBus link: never filled, as no SMBus search runs.
  std::vector<uint8_t> SMBusFound;
  uint8_t SMBusFoundCount = 0;
  // The SMBus address of each SMBus line of the results list, by line position.
  std::vector<uint8_t> ListAddrs;
  uint8_t SelectedAddr = 0;
  bool MainLoaded = false;
  bool Finished = false;

 protected:
  // Form_Unload. While a search runs, a close is recorded and carried out once the poll stops.
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildLayout();
  void BuildProbeList();
  void InitWizard();
  void BuildPanels();
  void HidePanels();
  void ShowPanel(uint8_t step);
  void SetWelcomeTexts();
  void SetMediumTexts();
  void SetSearchingTexts();
  void SetResultsTexts();
  void Navigate();
  void ShowWelcomeStep();
  void ShowMediumStep();
  void RunSearch();
  void SearchDevices();
  void SearchParallelPort();
  void SearchSMBus();
  void SearchUSB();
  // One run of device-ID polls at the current USBDeviceAddr; false when a close stopped it.
  bool PollDeviceID(double pause);
  void AdvanceProgress();
  void ShowSearchResults();
  void BackToMedium();

  Run& run_;
  QStackedWidget* panel_stack_ = nullptr;
  // Progress in fifths of a unit, so 0.2 steps add up exactly.
  int progress_fifths_ = 0;
  int progress_max_fifths_ = 0;
  bool searching_ = false;
  bool close_requested_ = false;
  bool unloaded_ = false;
};

// Creates the wizard and shows it.
InitForm* ShowStartupWindow(Run& run);

}  // namespace qmt
