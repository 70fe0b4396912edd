#pragma once

#include <QWidget>
#include <array>
#include <cstdint>

class QCloseEvent;
class QLabel;
class QPushButton;

namespace platform {
class GSlider;
}  // namespace platform

namespace qmt {

class Run;

// The "Manual RPM Mode" dialog: one slider per fan whose every move writes the fan's speed, and
// the measured speeds, which the main timer writes while the dialog is open (ManualOpen).
class frmManual : public QWidget {
  Q_OBJECT

 public:
  // Creates the dialog hidden and runs its load step.
  explicit frmManual(Run& run);
  ~frmManual() override;

  // Public: the main window's button runs it once more after opening the dialog.
  void Form_Load();
  void sldFan_Change(int16_t Index);
  void cmdClose_Click();

  std::array<platform::GSlider*, 2> sldFan{};
  QLabel* Label1 = nullptr;
  std::array<QLabel*, 2> Label2{};
  std::array<QLabel*, 2> lblFanSpeed{};
  QPushButton* cmdClose = nullptr;

 protected:
  // The unload step, whatever closes the dialog.
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildLayout();
  // Form_Unload and Form_Terminate: the main timer stops writing the labels.
  void Unload();

  Run& run_;
};

}  // namespace qmt
