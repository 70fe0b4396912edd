#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/convert.h"
#include "platform/ui/on_click.h"
#include "platform/user_interface.h"

class QHBoxLayout;
class QLabel;

namespace platform {
class UpDown;
}  // namespace platform

// The controls the dialogs are built from, and how they read them.
namespace qmt::dialog {

// An editable combo box that keeps exactly what the user types: no completion, no new items.
// Empty until the load step names an item.
QComboBox* MakeTypedCombo(QWidget* parent, const QString& name, const QStringList& items);
QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text);
// Spin buttons bound to a box.
platform::UpDown* MakeSpin(QWidget* parent, QLineEdit* buddy, int low, int high, int step);
// A box with its spin buttons close at its right, for a grid cell.
QHBoxLayout* Spun(QLineEdit* box, platform::UpDown* spin);
// The dialog's buttons in a row at its right.
QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons);

using platform::OnClick;

inline bool Ticked(const QCheckBox* box) { return box->checkState() == Qt::Checked; }
inline void SetTicked(QCheckBox* box, bool on) { box->setCheckState(on ? Qt::Checked : Qt::Unchecked); }

// The leading number of a box's text.
inline double Typed(const QLineEdit* box) { return platform::LeadingNumber(box->text().toStdString()); }

// A typed value held within its field, then rounded (ties to even).
template <class T>
T FitField(double value, double low, double high) {
  return platform::RoundToWhole<T>(std::clamp(value, low, high)).value_or(static_cast<T>(low));
}

// Exact, case-sensitive: the item's index, 0 for any other text.
inline int32_t ItemCode(const QStringList& items, const QString& text) {
  const qsizetype k = items.indexOf(text);
  return k < 0 ? 0 : static_cast<int32_t>(k);
}

inline std::string Text(const QComboBox* box) { return box->currentText().toStdString(); }
inline QString Decimal(double value) { return QString::fromStdString(platform::DecimalText(value)); }

}  // namespace qmt::dialog
