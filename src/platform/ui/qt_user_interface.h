#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "platform/user_interface.h"
#include "platform/window_timer.h"

namespace platform {

// The program's open windows, in the order they were created.
class WindowRegistry {
 public:
  void Register(QWidget* window);
  // Closes every open program window in turn; each one's own unload step runs.
  void CloseAll();
  std::vector<QWidget*> open() const;

 private:
  std::vector<QPointer<QWidget>> windows_;
};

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
  void EndProgram() override;
  void ProcessEvents() override;

 private:
  WindowRegistry& windows_;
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
