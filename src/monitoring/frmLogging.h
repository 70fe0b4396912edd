#pragma once

#include <QWidget>
#include <array>
#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qmt {

class Run;

// The "Logging" dialog: the interval, the entry limit and the channels of a new data log.
class frmLogging : public QWidget {
  Q_OBJECT

 public:
  // Creates the dialog hidden; Form_Load fills it from the settings.
  explicit frmLogging(Run& run);

  void Form_Load();
  void cmdOK_Click();
  void cmdCancel_Click();

  QGroupBox* Frame1 = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* txtLogInt = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* txtNumLogs = nullptr;
  QLabel* Label3 = nullptr;

  QGroupBox* Frame2 = nullptr;
  std::array<QCheckBox*, 6> chkLog{};

  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

 private:
  void BuildLayout();
  void Refuse(const std::string& text);

  Run& run_;
};

}  // namespace qmt
