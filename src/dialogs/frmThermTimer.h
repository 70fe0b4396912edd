#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qmt {

class Run;

// "THERM Timer": the THERM timer enable, its time window, the THERM percentage limit, the
// external reference input and the THERM events of each temperature channel. Reads the chip
// when it opens, writes it on OK.
class frmThermTimer : public QWidget {
  Q_OBJECT

 public:
  // Creates the dialog hidden; Form_Load fills it from the chip.
  explicit frmThermTimer(Run& run);

  void ApplyTimerChanges();
  void cmdCancel_Click();
  void cmdOK_Click();
  void Form_Load();
  void txtLimit_Change();

  QGroupBox* Frame1 = nullptr;
  QCheckBox* chkEnableTimer = nullptr;
  QLabel* Label1 = nullptr;
  QComboBox* cmbWindow = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* txtLimit = nullptr;
  QCheckBox* chkEnRef = nullptr;

  QGroupBox* Frame2 = nullptr;
  QCheckBox* chkEnLocal = nullptr;
  QCheckBox* chkEnR1 = nullptr;
  QCheckBox* chkEnR2 = nullptr;

  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

 private:
  void BuildLayout();

  Run& run_;
};

}  // namespace qmt
