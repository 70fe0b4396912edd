#pragma once

#include <QWidget>

namespace qmt {

class Run;

// The device-search wizard, the program's start-up window.
class InitForm : public QWidget {
  Q_OBJECT

 public:
  explicit InitForm(Run& run);

 private:
  Run& run_;
};

// Creates the wizard and shows it.
InitForm* ShowStartupWindow(Run& run);

}  // namespace qmt
