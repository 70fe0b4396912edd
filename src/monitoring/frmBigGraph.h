#pragma once

#include <QWidget>

namespace platform {
class StripChart;
}

namespace qmt {

class Run;

// The large graph window: the three strip charts again, sized to the window.
class frmBigGraph : public QWidget {
  Q_OBJECT

 public:
  explicit frmBigGraph(Run& run);

  void Form_Resize();
  void Form_Unload();

  platform::StripChart* stpTempFan = nullptr;
  platform::StripChart* stpFan = nullptr;
  platform::StripChart* stpTemp = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  Run& run_;
};

}  // namespace qmt
