#pragma once

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class UpDown;
}

namespace qmt {

class Run;

// "THERM Temperature": the THERM limit of each temperature channel, the THERM hysteresis and
// the boost-disable bit. Reads the chip when it opens, writes it on OK.
class frmThermTemp : public QWidget {
  Q_OBJECT

 public:
  // Creates the dialog hidden; Form_Load fills it from the chip.
  explicit frmThermTemp(Run& run);

  void ApplyTempChanges();
  void cmdCancel_Click();
  void cmdOK_Click();
  void Form_Load();

  QGroupBox* Frame1 = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* txtLocal = nullptr;
  platform::UpDown* UpDown1 = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* txtR1 = nullptr;
  platform::UpDown* UpDown2 = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* txtR2 = nullptr;
  platform::UpDown* UpDown3 = nullptr;

  QGroupBox* Frame2 = nullptr;
  QLabel* Label4 = nullptr;
  QLineEdit* txtHyst = nullptr;
  platform::UpDown* UpDown4 = nullptr;
  QCheckBox* chkBoost = nullptr;

  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

 private:
  void BuildLayout();

  Run& run_;
};

}  // namespace qmt
