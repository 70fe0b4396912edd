#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>

#include "platform/window_timer.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform {
class IndicatorLamp;
class LinearGauge;
class Shape;
class StripChart;
}  // namespace platform

namespace qmt {

class Run;

// The main window: four tabs (About, Register Access, Visual Display, Control).
// Its handlers live in files by role: the shell here, the register browser, the visual
// display, the main timer, the strip charts, the data log and the register setup file.
class frmMain : public QWidget {
  Q_OBJECT

 public:
  // Creates the window hidden; Form_Load runs once, with whether the wizard's USB box is ticked.
  frmMain(Run& run, bool usb_ticked);
  ~frmMain() override;

  // ---- Shell -------------------------------------------------------------------------------
  void Form_Load(bool usb_ticked);
  void SSTab1_Click(int previous_tab);
  void cmdEasySetup_Click();
  void cmdAuto_Click();
  void cmdConParam_Click();
  void cmdManual_Click();
  void cmdSetLookups_Click();
  void cmdThermTemp_Click();
  void cmdThermTimer_Click();
  void cmdHeaters_Click();
  void cmdGraphOptions_Click();
  void cmdSetUpLog_Click();

  // ---- Register browser --------------------------------------------------------------------
  void DisplayRegister(int16_t slot);
  void ShowBits(int32_t value);
  void LayoutBitLabels();
  void cmdRead_Click();
  void cmdWrite_Click();
  void cmdRead_KeyDown(int key_code);
  void cmdWrite_KeyDown(int key_code);
  void txtDec_KeyDown(int key_code);
  void txtHex_KeyDown(int key_code);
  void txtDec_Change();
  void txtHex_Change();
  void txtReadAddr_Change();
  void chkContRead_Click();
  void lblBit_Click(int index);
  void lblBit_MouseMove(int index);
  void TreeView1_NodeClick(QTreeWidgetItem* node);
  // Rebuilds TreeView1 from the catalogue of the chip in use (the hand-over's SetUpRegTree).
  void SetUpRegTree();

  // ---- Visual display: channels, alert lamps, gauges ---------------------------------------
  void ReadChannel(int16_t channel);
  void UpdateAlerts();
  void UpdateGauge();
  void optMeasure_Click(int16_t index);
  void SetGaugeLimits(int32_t high, int32_t low, bool is_temperature);
  void ApplyGaugeLimits(int16_t index);
  void UpdateGaugeBands(int16_t index);
  void Limits_PointerChange(int16_t index);
  void Limits_PointerMove(int16_t index);
  void SetUpVisualDisplay();

  // ---- Main timer --------------------------------------------------------------------------
  void tmrMain_Timer();

  // ---- Strip charts ------------------------------------------------------------------------
  void UpdateStripCharts();

  // ---- Data log ----------------------------------------------------------------------------
  void cmdLogData_Click();
  void WriteLogEntry(int32_t start);
  // Stops a running log and closes its file, whatever the button shows.
  void StopLogging();

  // ---- Register setup file -----------------------------------------------------------------
  void cmdSaveRegs_Click();
  void cmdRecallRegs_Click();

  // ---- Controls ----------------------------------------------------------------------------
  QTabWidget* SSTab1 = nullptr;

  // Tab 0, About.
  QLabel* Image2 = nullptr;
  QLabel* lblTitle = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* lblVersion = nullptr;

  // Tab 1, Register Access.
  QGroupBox* fraBits = nullptr;
  std::array<QLabel*, 8> lblBit{};
  std::array<QLabel*, 8> lblInfo{};
  QGroupBox* Frame3 = nullptr;
  QLabel* Label7 = nullptr;
  QLabel* lblRegDescription = nullptr;
  QLabel* Label8 = nullptr;
  QLabel* lblCurrentAddr = nullptr;
  QLabel* Label9 = nullptr;
  QLabel* lblHexVal = nullptr;
  QLabel* Label10 = nullptr;
  QLabel* lblDecVal = nullptr;
  QGroupBox* Frame4 = nullptr;
  QTreeWidget* TreeView1 = nullptr;
  platform::Shape* Shape1 = nullptr;
  QGroupBox* Frame6 = nullptr;
  QLabel* Label11 = nullptr;
  QLineEdit* txtReadAddr = nullptr;
  QLabel* Label5 = nullptr;
  QLineEdit* txtHex = nullptr;
  QLabel* Label6 = nullptr;
  QLineEdit* txtDec = nullptr;
  QPushButton* cmdRead = nullptr;
  QPushButton* cmdWrite = nullptr;
  QCheckBox* chkContRead = nullptr;
  std::unique_ptr<platform::WindowTimer> tmrMain;

  // Tab 2, Visual Display.
  std::array<platform::LinearGauge*, 3> Limits{};
  QLabel* lblBargraph = nullptr;
  QGroupBox* Frame2 = nullptr;
  QLabel* Label12 = nullptr;
  std::array<QRadioButton*, 6> optMeasure{};
  std::array<platform::IndicatorLamp*, 6> tglAlert{};
  QPushButton* cmdEasySetup = nullptr;
  QPushButton* cmdGraphOptions = nullptr;
  QPushButton* cmdSetUpLog = nullptr;
  platform::StripChart* stpTempFan = nullptr;
  platform::StripChart* stpFan = nullptr;
  platform::StripChart* stpTemp = nullptr;

  // Tab 3, Control.
  QGroupBox* Frame1 = nullptr;
  QPushButton* cmdAuto = nullptr;
  QPushButton* cmdConParam = nullptr;
  QPushButton* cmdManual = nullptr;
  QPushButton* cmdSetLookups = nullptr;
  QGroupBox* Frame7 = nullptr;
  QPushButton* cmdThermTemp = nullptr;
  QPushButton* cmdThermTimer = nullptr;
  QGroupBox* Frame9 = nullptr;
  QPushButton* cmdHeaters = nullptr;
  QGroupBox* Frame5 = nullptr;
  QPushButton* cmdSaveRegs = nullptr;
  QPushButton* cmdRecallRegs = nullptr;
  QPushButton* cmdLogData = nullptr;
  QProgressBar* prgbarLog = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* lblLogEntries = nullptr;

 protected:
  // The unload step: closes every other window, then waits for the board.
  void closeEvent(QCloseEvent* event) override;
  // Key-downs of the read/write controls and the bit cells' mouse, passed to their handlers.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildLayout();
  void ConnectHandlers();

  Run& run_;
  // Shell: the tab shown before the current one, and whether the unload step has run.
  int PreviousTab = 0;
  bool Unloaded = false;

  // Main timer pacing, all 0 when the window is loaded.
  double LastReadTime = 0;
  double LastAlertTime = 0;
  double LastLogTime = 0;
  int16_t ScanChannel = 0;
  std::array<double, 2> LastHeaterTime{};

  // The gauge caption last built, by channel and needle value: the gauge is refreshed on every
  // tick, its reading changes a few times a second.
  int CaptionChannel = -1;
  double CaptionValue = 0;
};

}  // namespace qmt
