#pragma once

#include <QWidget>

class QLabel;
class QListWidget;

namespace qmt {

class Run;

// Lists what Easy Setup does. No code of its own; the user closes it with its close box.
class frmSetupLog : public QWidget {
  Q_OBJECT

 public:
  explicit frmSetupLog(Run& run);

  QLabel* Label1 = nullptr;
  QListWidget* lstSetupLog = nullptr;
};

}  // namespace qmt
