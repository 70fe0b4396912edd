/*
 * Builds the controls the dialogs share and hands each back for the caller to place and connect;
 * the two layout helpers return layouts with no parent, which the caller must add to a layout or
 * widget.
 */
#include "dialogs/dialog_controls.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

#include "platform/ui/up_down.h"

namespace qmt::dialog {

QComboBox* MakeTypedCombo(QWidget* parent, const QString& name, const QStringList& items) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  box->setEditable(true);
  // The typed text is compared with the items as it stands.
  box->setCompleter(nullptr);
  // Enter would otherwise add the typed text as a new item, and item positions serve as register
  // codes.
  box->setInsertPolicy(QComboBox::NoInsert);
  box->addItems(items);
  // addItems selects the first item of an empty box, so the selection is cleared after it.
  box->setCurrentIndex(-1);
  return box;
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  return label;
}

platform::UpDown* MakeSpin(QWidget* parent, QLineEdit* buddy, int low, int high, int step) {
  auto* spin = new platform::UpDown(parent);
  spin->SetBuddy(buddy);
  spin->SetRange(low, high);
  spin->SetIncrement(step);
  return spin;
}

QHBoxLayout* Spun(QLineEdit* box, platform::UpDown* spin) {
  auto* pair = new QHBoxLayout;
  pair->setSpacing(0);
  pair->addWidget(box);
  pair->addWidget(spin);
  return pair;
}

QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons) {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  for (QPushButton* button : buttons) row->addWidget(button);
  return row;
}

}  // namespace qmt::dialog
