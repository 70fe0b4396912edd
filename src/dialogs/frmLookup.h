#pragma once

#include <QWidget>
#include <array>
#include <string>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class UpDown;
}  // namespace platform

namespace qmt {

class Run;

// The "Set Lookup Points" dialog: the chip's eight lookup points as numbers, with test points
// and the lookup-table file. Its boxes are its whole state; they reach the chip only on Apply.
class frmLookup : public QWidget {
  Q_OBJECT

 public:
  // Creates the dialog hidden; Form_Load reads the points from the chip.
  explicit frmLookup(Run& run);

  void Form_Load();
  void cmdApply_Click();
  void cmdOK_Click();
  void cmdCancel_Click();
  void cmdTestData_Click();
  void cmdSaveLUT_Click();
  void cmdLoadLUT_Click();

  QGroupBox* Frame1 = nullptr;
  std::array<QLabel*, 8> Label3{};
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  std::array<QLineEdit*, 8> txtTemp{};
  std::array<QLineEdit*, 8> txtRPM{};
  // Bound to txtTemp(0) .. txtTemp(7).
  platform::UpDown *UpDown1 = nullptr, *UpDown2 = nullptr, *UpDown3 = nullptr, *UpDown4 = nullptr,
                   *UpDown5 = nullptr, *UpDown6 = nullptr, *UpDown7 = nullptr, *UpDown8 = nullptr;
  // Bound to txtRPM(0) .. txtRPM(7).
  platform::UpDown *UpDown9 = nullptr, *UpDown10 = nullptr, *UpDown11 = nullptr, *UpDown12 = nullptr,
                   *UpDown13 = nullptr, *UpDown14 = nullptr, *UpDown15 = nullptr, *UpDown16 = nullptr;
  QPushButton* cmdTestData = nullptr;
  QPushButton* cmdSaveLUT = nullptr;
  QPushButton* cmdLoadLUT = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdApply = nullptr;
  QPushButton* cmdCancel = nullptr;

 private:
  void BuildLayout();
  void Tell(const std::string& text);

  Run& run_;
};

}  // namespace qmt
