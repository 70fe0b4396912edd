#pragma once

#include <QWidget>
#include <array>
#include <cstdint>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform {
class GSlider;
class PictureBox;
class UpDown;
}  // namespace platform

namespace qmt {

class Run;

// "Auto-Control Response": the fan lookup table as eight points, edited in two boxes or by
// dragging them on the graph; Apply writes the table, the transition type and the fan sources.
// The points live in the run's active bank, which LUT8Point picks afresh at every use.
class frmAutoControl : public QWidget {
  Q_OBJECT

 public:
  // Creates the dialog hidden and runs its load step.
  explicit frmAutoControl(Run& run);

  // Radius in twips of the marker on the selected point; twice it is the pick-up tolerance.
  float HiLightRadius = 0;

  // ---- Graph -------------------------------------------------------------------------------
  void PlotData();
  float TempX(double Temp) const;
  float RPMY(double RPM) const;
  float X2Temp(float Xval) const;
  float Y2RPM(float Yval) const;
  void SetUpGraphLabels();
  void DrawGrid();
  void HiLightPoints();
  void GrayLines(float Xval, float Yval);
  void UpdateRPMLabels();

  // ---- Event handlers ----------------------------------------------------------------------
  void Form_Load();
  void optControl_Click(int16_t Index);
  void txtTLookUp_Change();
  void txtRPMLookup_Change();
  void cmdApply_Click();
  void cmdOK_Click();
  void cmdCancel_Click();

  void Form_Activate();
  void Form_GotFocus();
  void Form_Paint();
  void Form_Resize();
  void optLinear_Click();
  void optDiscrete_Click();
  void pctGraph_MouseDown(int Button, int Shift, float X, float Y);
  void pctGraph_MouseMove(int Button, int Shift, float X, float Y);
  void sldRange_Change();
  void sldRange_Scroll();

  // ---- State -------------------------------------------------------------------------------
  // The selected point, 0..7; the boxes edit it.
  int16_t SelPoint = 0;
  // The selected point as last drawn, for the pick-up test.
  float SelTemp = 0;
  float SelRPM = 0;

  // ---- Controls ----------------------------------------------------------------------------
  QGroupBox* Frame1 = nullptr;
  std::array<QRadioButton*, 8> optControl{};
  QLabel* Label1 = nullptr;
  QLineEdit* txtTLookUp = nullptr;
  std::array<platform::UpDown*, 2> UpDown1{};
  QLabel* Label2 = nullptr;
  QLineEdit* txtRPMLookup = nullptr;

  QGroupBox* Frame3 = nullptr;
  QRadioButton* optLinear = nullptr;
  QRadioButton* optDiscrete = nullptr;

  QGroupBox* Frame2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  std::array<QComboBox*, 2> cmbControl{};
  QComboBox* cmbSource71 = nullptr;

  QPushButton* cmdOK = nullptr;
  QPushButton* cmdApply = nullptr;
  QPushButton* cmdCancel = nullptr;

  // Graph panel; every control below lies inside pctFrame.
  platform::PictureBox* pctFrame = nullptr;
  platform::GSlider* sldRange = nullptr;
  platform::PictureBox* pctGraph = nullptr;
  std::array<QLabel*, 16> lblTemp{};
  // Only 2..12 exist.
  std::array<QLabel*, 13> lblRPM{};
  QFrame* Line1 = nullptr;
  QLabel* Label5 = nullptr;
  QFrame* Line2 = nullptr;
  QLabel* Label6 = nullptr;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildLayout();
  void BuildGraphPanel();
  void ConnectHandlers();
  // The active bank, as LUT8Point selects it now.
  int32_t* Temps();
  int16_t* Speeds();
  void Curve(int first, int last, const QColor& color);
  bool IsQMT4471() const;
  bool IsQMT4472() const;

  Run& run_;
  bool watching_window_ = false;
};

}  // namespace qmt
