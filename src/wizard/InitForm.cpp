#include "wizard/InitForm.h"

#include "run.h"

namespace qmt {

InitForm::InitForm(Run& run) : run_(run) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("QMT4471/72 Search Wizard");
  run_.platform.windows.Register(this);
}

InitForm* ShowStartupWindow(Run& run) {
  auto* wizard = new InitForm(run);
  run.wizard = wizard;
  wizard->show();
  return wizard;
}

}  // namespace qmt
