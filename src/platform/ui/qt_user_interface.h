#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <vector>

#include "platform/user_interface.h"
#include "platform/window_timer.h"

class QPushButton;

namespace platform {

class EnterKeyFilter;

// The program's open windows, in the order they were created. In each of them Enter, or the
// keypad's Enter, on the focused push button clicks it, as Space does.
class WindowRegistry {
 public:
  WindowRegistry();
  ~WindowRegistry();
  WindowRegistry(const WindowRegistry&) = delete;
  WindowRegistry& operator=(const WindowRegistry&) = delete;

  void Register(QWidget* window);
  // Closes every open program window in turn; each one's own unload step runs.
  void CloseAll();
  std::vector<QWidget*> open() const;
  bool Contains(const QWidget* window) const;

 private:
  std::vector<QPointer<QWidget>> windows_;
  std::unique_ptr<EnterKeyFilter> enter_keys_;
};

// A button whose window runs its own handler for Enter on it: Enter is left to that handler
// and not also taken as a click.
void KeepOwnEnterKey(QPushButton* button);

// Paints every shown window and hands what is pending to the window system (hidden windows,
// the pointer), without acting on user input.
void PaintWindowsNow();
// Delivers what is pending, except the user's clicks and keys, which are dropped.
void DropQueuedInput();

// Qt's filter text from one of the form "Text Files (*.sav)|*.sav".
QString QtFilter(const std::string& filter);

// The real desktop: Qt message boxes and file dialogs.
class QtUserInterface final : public UserInterface {
 public:
  explicit QtUserInterface(WindowRegistry& windows) : windows_(windows) {}
  MsgResult MessageBox(const std::string& text, MsgIcon icon, MsgButtons buttons,
                       const std::string& title) override;
  std::string ShowOpen(const FileDialogRequest& request) override;
  std::string ShowSave(const FileDialogRequest& request) override;
  void CloseAllWindows() override;
  void EndProgram(ExitStatus status) override;
  void ProcessEvents() override;
  void PaintNow() override;
  void DiscardInput() override;

 private:
  WindowRegistry& windows_;
  bool failed_ = false;
};

// A window timer on Qt's event loop. A tick never runs inside another tick or while a modal
// message is up.
class QtWindowTimer final : public WindowTimer {
 public:
  QtWindowTimer();
  void SetInterval(int ms) override;
  int Interval() const override { return timer_.interval(); }
  void SetEnabled(bool on) override;
  bool Enabled() const override { return timer_.isActive(); }
  void SetHandler(std::function<void()> handler) override { handler_ = std::move(handler); }

 private:
  void Tick();

  QTimer timer_;
  std::function<void()> handler_;
  bool in_tick_ = false;
};

}  // namespace platform
