#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/qt_user_interface.h"
#include "platform/user_interface.h"

namespace testing_support {

struct ShownMessage {
  std::string text;
  platform::MsgIcon icon;
  platform::MsgButtons buttons;
  std::string title;
};

struct ShownFileDialog {
  bool save;
  platform::FileDialogRequest request;
};

// Records what the program shows and answers from a script. Message boxes answer the next
// scripted result (Ok when none is left); file dialogs the next scripted path (cancel when none).
class ScriptedUi final : public platform::UserInterface {
 public:
  explicit ScriptedUi(platform::WindowRegistry& windows) : windows_(windows) {}

  platform::MsgResult MessageBox(const std::string& text, platform::MsgIcon icon,
                                 platform::MsgButtons buttons, const std::string& title) override;
  std::string ShowOpen(const platform::FileDialogRequest& request) override;
  std::string ShowSave(const platform::FileDialogRequest& request) override;
  void CloseAllWindows() override;
  void EndProgram(platform::ExitStatus status) override;
  void ProcessEvents() override;
  // Records the call; the offscreen windows need no painting.
  void PaintNow() override;
  // Drops queued input as the desktop does.
  void DiscardInput() override;

  std::deque<platform::MsgResult> answers;
  std::deque<std::string> paths;
  std::vector<ShownMessage> messages;
  std::vector<ShownFileDialog> file_dialogs;
  int close_all_calls = 0;
  int end_calls = 0;
  // Whether any end asked for the failure status, which then stays the program's.
  bool ended_with_failure = false;
  int process_events_calls = 0;
  // Runs inside ProcessEvents, as a user acting while the program waits would.
  std::function<void()> on_process_events;
  // Runs inside PaintNow: what the windows show right before the program blocks.
  std::function<void()> on_paint_now;

 private:
  std::string FileDialog(bool save, const platform::FileDialogRequest& request);

  platform::WindowRegistry& windows_;
};

}  // namespace testing_support
