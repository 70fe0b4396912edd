#pragma once

#include <QWidget>
#include <array>

class QCheckBox;
class QCloseEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class UpDown;
}

namespace qmt {

class Run;

// "Heaters": the board heaters' duty values and software sweeps. Reads the board when it opens;
// Apply sets both duty values and the sweep settings that the main timer steps.
class frmHeaters : public QWidget {
  Q_OBJECT

 public:
  // Creates the dialog hidden; Form_Load reads the board and fills it.
  explicit frmHeaters(Run& run);
  ~frmHeaters() override;

  void cmdApply_Click();
  void cmdClose_Click();
  void Form_Load();
  void Form_Terminate();
  void Form_Unload();

  // Frame1 holds the controls of index 0 (heater 1), Frame2 those of index 1.
  QGroupBox* Frame1 = nullptr;
  QGroupBox* Frame2 = nullptr;
  std::array<QLineEdit*, 2> txtPWM{};
  std::array<QCheckBox*, 2> chkSWControl{};
  std::array<QLineEdit*, 2> txtFrom{};
  std::array<QLineEdit*, 2> txtTo{};
  std::array<QLineEdit*, 2> txtIncrement{};
  std::array<QLineEdit*, 2> txtInterval{};

  std::array<QLabel*, 2> Label1{};  // "PWM %"
  std::array<QLabel*, 2> Label9{};  // "Interval (ms)"
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* Label7 = nullptr;
  QLabel* Label8 = nullptr;

  platform::UpDown* UpDown1 = nullptr;   // PWM, heater 1
  platform::UpDown* UpDown2 = nullptr;   // PWM, heater 2
  platform::UpDown* UpDown3 = nullptr;   // low, heater 1
  platform::UpDown* UpDown4 = nullptr;   // high, heater 1
  platform::UpDown* UpDown5 = nullptr;   // increment, heater 1
  platform::UpDown* UpDown6 = nullptr;   // interval, heater 1
  platform::UpDown* UpDown7 = nullptr;   // low, heater 2
  platform::UpDown* UpDown8 = nullptr;   // high, heater 2
  platform::UpDown* UpDown9 = nullptr;   // increment, heater 2
  platform::UpDown* UpDown10 = nullptr;  // interval, heater 2

  QPushButton* cmdApply = nullptr;
  QPushButton* cmdClose = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildLayout();

  Run& run_;
};

}  // namespace qmt
