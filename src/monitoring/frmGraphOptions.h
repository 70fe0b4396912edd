#pragma once

#include <QWidget>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qmt {

class Run;

// The Options dialog: the monitoring jobs, the chart shown, the timer period, the SMBus delay.
class frmGraphOptions : public QWidget {
  Q_OBJECT

 public:
  // Creates the dialog hidden; Form_Load fills it from the settings.
  explicit frmGraphOptions(Run& run);

  void cmdApply_Click();
  void cmdCancel_Click();
  void cmdOK_Click();
  void Form_Load();

  QGroupBox* Frame1 = nullptr;
  QCheckBox* chkEnMonitor = nullptr;
  QCheckBox* chkEnGraph = nullptr;
  QCheckBox* chkEnBargraph = nullptr;
  QCheckBox* chkLimitMonitor = nullptr;
  QCheckBox* chkMonInRW = nullptr;

  QGroupBox* Frame2 = nullptr;
  // Index 0 stands for GraphType 3, 1 for 2, 2 for 1.
  std::array<QRadioButton*, 3> optGraphType{};
  QCheckBox* chkBigGraph = nullptr;

  QGroupBox* Frame3 = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* txtInterval = nullptr;

  QGroupBox* Frame4 = nullptr;
  QCheckBox* chkSMBusDelay = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* txtSMBusDelay = nullptr;

  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdApply = nullptr;

 private:
  void BuildLayout();

  Run& run_;
};

}  // namespace qmt
