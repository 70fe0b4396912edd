#include "platform/ui/qt_user_interface.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace platform {

void WindowRegistry::Register(QWidget* window) {
  std::erase_if(windows_, [](const QPointer<QWidget>& w) { return w.isNull(); });
  windows_.emplace_back(window);
}

std::vector<QWidget*> WindowRegistry::open() const {
  std::vector<QWidget*> out;
  for (const QPointer<QWidget>& w : windows_)
    if (w) out.push_back(w);
  return out;
}

void WindowRegistry::CloseAll() {
  // A window's unload step may close others; each one is closed once, if still open.
  const std::vector<QPointer<QWidget>> snapshot = windows_;
  for (const QPointer<QWidget>& w : snapshot)
    if (w) w->close();
}

QString QtFilter(const std::string& filter) {
  // "Name (*.x)|*.x|Other (*.y)|*.y" -> "Name (*.x);;Other (*.y)"
  const QStringList parts = QString::fromStdString(filter).split('|');
  QStringList names;
  for (int i = 0; i + 1 < parts.size(); i += 2) names << parts[i];
  if (names.isEmpty() && !parts.isEmpty()) names << parts[0];
  return names.join(";;");
}

MsgResult QtUserInterface::MessageBox(const std::string& text, MsgIcon icon, MsgButtons buttons,
                                      const std::string& title) {
  QMessageBox box;
  box.setWindowTitle(QString::fromStdString(title.empty() ? kAppTitle : title));
  box.setText(QString::fromStdString(text));
  switch (icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
  }
  switch (buttons) {
    case MsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MsgButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MsgButtons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
  }
  switch (box.exec()) {
    case QMessageBox::Cancel: return MsgResult::Cancel;
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    default: return MsgResult::Ok;
  }
}

namespace {

// The folder and the name offered at start; a name without a folder starts in the current one,
// not at the root.
QString StartPath(const FileDialogRequest& request) {
  QString path = QString::fromStdString(request.initial_folder);
  if (!request.default_name.empty())
    path += (path.isEmpty() ? "" : "/") + QString::fromStdString(request.default_name);
  return path;
}

}  // namespace

std::string QtUserInterface::ShowOpen(const FileDialogRequest& request) {
  return QFileDialog::getOpenFileName(nullptr, QString::fromStdString(request.title), StartPath(request),
                                      QtFilter(request.filter))
      .toStdString();
}

std::string QtUserInterface::ShowSave(const FileDialogRequest& request) {
  // Qt's save dialog accepts a new name and asks before replacing an existing file.
  return QFileDialog::getSaveFileName(nullptr, QString::fromStdString(request.title), StartPath(request),
                                      QtFilter(request.filter))
      .toStdString();
}

void QtUserInterface::CloseAllWindows() { windows_.CloseAll(); }

void QtUserInterface::EndProgram() { QCoreApplication::exit(0); }

void QtUserInterface::ProcessEvents() { QCoreApplication::processEvents(); }

QtWindowTimer::QtWindowTimer() {
  QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
}

void QtWindowTimer::SetInterval(int ms) {
  // Qt starts a running timer afresh when its period is set; the main timer sets the period on
  // every tick, mostly to what it already is.
  if (ms == timer_.interval()) return;
  timer_.setInterval(ms);
}

void QtWindowTimer::SetEnabled(bool on) {
  if (on) {
    if (!timer_.isActive()) timer_.start();
  } else {
    timer_.stop();
  }
}

void QtWindowTimer::Tick() {
  if (in_tick_ || QApplication::activeModalWidget() != nullptr || !handler_) return;
  in_tick_ = true;
  RunHandler(handler_);
  in_tick_ = false;
}

}  // namespace platform
