#include "platform/ui/qt_user_interface.h"

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace platform {

namespace {

constexpr const char* kOwnEnterKey = "qmtOwnEnterKey";

bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
      return true;
    default:
      return false;
  }
}

class InputDropper final : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override { return IsUserInput(event->type()); }
};

// Holds back the deletion of closed windows while pending events run: the caller may be the
// unload step that closed them, called from one of their own handlers.
class DeletionHolder final : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::DeferredDelete) return false;
    held.emplace_back(watched);
    return true;
  }
  std::vector<QPointer<QObject>> held;
};

}  // namespace

// Qt clicks a focused push button on Enter only in a dialog; the program's windows are not
// dialogs, and their users expect Enter to press the button they were led to.
class EnterKeyFilter final : public QObject {
 public:
  explicit EnterKeyFilter(const WindowRegistry& windows) : windows_(windows) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    auto* button = qobject_cast<QPushButton*>(watched);
    if (button == nullptr || !button->isEnabled() || button->property(kOwnEnterKey).toBool())
      return false;
    QWidget* window = button->window();
    if (window->focusWidget() != button || !windows_.Contains(window)) return false;
    // A held key clicks once.
    if (!key->isAutoRepeat()) button->click();
    return true;
  }

 private:
  const WindowRegistry& windows_;
};

WindowRegistry::WindowRegistry() = default;

// Deleting the filter takes it off the application's list.
WindowRegistry::~WindowRegistry() = default;

void WindowRegistry::Register(QWidget* window) {
  std::erase_if(windows_, [](const QPointer<QWidget>& w) { return w.isNull(); });
  windows_.emplace_back(window);
  if (!enter_keys_) {
    enter_keys_ = std::make_unique<EnterKeyFilter>(*this);
    QCoreApplication::instance()->installEventFilter(enter_keys_.get());
  }
}

bool WindowRegistry::Contains(const QWidget* window) const {
  return std::any_of(windows_.begin(), windows_.end(),
                     [window](const QPointer<QWidget>& w) { return w.data() == window; });
}

void KeepOwnEnterKey(QPushButton* button) { button->setProperty(kOwnEnterKey, true); }

void PaintWindowsNow() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible()) window->repaint();
  DeletionHolder holder;
  QCoreApplication::instance()->installEventFilter(&holder);
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  QCoreApplication::instance()->removeEventFilter(&holder);
  // Asked again from here, they go once the handlers running now have returned.
  for (const QPointer<QObject>& object : holder.held)
    if (object) object->deleteLater();
}

void DropQueuedInput() {
  InputDropper dropper;
  QCoreApplication::instance()->installEventFilter(&dropper);
  // A round trip to the window system first, so that every click made so far has arrived.
  QGuiApplication::sync();
  QCoreApplication::instance()->removeEventFilter(&dropper);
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

void QtUserInterface::EndProgram(ExitStatus status) {
  if (status == ExitStatus::Failure) failed_ = true;
  QCoreApplication::exit(failed_ ? 1 : 0);
}

void QtUserInterface::ProcessEvents() { QCoreApplication::processEvents(); }

void QtUserInterface::PaintNow() { PaintWindowsNow(); }

void QtUserInterface::DiscardInput() { DropQueuedInput(); }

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
