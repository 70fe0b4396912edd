#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <string>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace qmt {

class Run;

// The "Fan Configuration" dialog: automatic or manual control, one 8-point or two 4-point
// lookup tables, and per fan the poles, control source, RPM-mode response and ramp rate.
class frmConfig : public QWidget {
  Q_OBJECT

 public:
  // Creates the dialog hidden; Form_Load reads the chip into it. A communication failure
  // during the load step propagates (the program is ending).
  explicit frmConfig(Run& run);

  void Form_Load();
  void cmdApply_Click();
  void cmdOK_Click();
  void cmdCancel_Click();
  void SSTab1_Click(int previous_tab);
  void SSTab1_FocusSweep();

  // Item text to its 3-bit code; any other text gives 0.
  static int32_t SetFanResponse(const std::string& Response);
  static int32_t SetRampRate(const std::string& RampRate);

  QTabWidget* SSTab1 = nullptr;

  // Tab "General".
  QGroupBox* Frame5 = nullptr;
  QRadioButton* optAuto = nullptr;
  QRadioButton* optManual = nullptr;
  QGroupBox* Frame1 = nullptr;
  QRadioButton* opt4Points = nullptr;
  QRadioButton* opt8Points = nullptr;

  // Tabs "Fan1" (element 0 and cmbSource71) and "Fan2" (element 1).
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label7 = nullptr;
  QLabel* Label8 = nullptr;
  std::array<QComboBox*, 2> cmbPoles{};
  std::array<QComboBox*, 2> cmbSource{};
  std::array<QComboBox*, 2> cmbRPMResponse{};
  std::array<QComboBox*, 2> cmbRamp{};
  QComboBox* cmbSource71 = nullptr;

  QPushButton* cmdOK = nullptr;
  QPushButton* cmdApply = nullptr;
  QPushButton* cmdCancel = nullptr;

 private:
  void BuildLayout();
  void ConnectHandlers();
  // Apply's work; false when a typed value was refused and nothing was written.
  bool Apply();
  bool IsQMT4471() const;

  Run& run_;
  // How much wider than designed the General tab's frames had to be for the font, in pixels.
  int FrameWidening = 0;
};

}  // namespace qmt
