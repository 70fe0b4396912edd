/*
 * Stands in for the desktop: each prompt is logged, then answered at once from queues the test
 * fills, so nothing waits for a user. Painting and event processing run an optional test hook
 * before their real work. Closing windows goes through the registry, while ending the program is
 * merely counted, so control returns to the caller.
 */
#include "support/scripted_ui.h"

#include <QCoreApplication>

namespace testing_support {

platform::MsgResult ScriptedUi::MessageBox(const std::string& text, platform::MsgIcon icon,
                                           platform::MsgButtons buttons, const std::string& title) {
  messages.push_back({text, icon, buttons, title});
  if (answers.empty()) return platform::MsgResult::Ok;
  const platform::MsgResult answer = answers.front();
  answers.pop_front();
  return answer;
}

std::string ScriptedUi::FileDialog(bool save, const platform::FileDialogRequest& request) {
  file_dialogs.push_back({save, request});
  if (paths.empty()) return "";
  std::string path = paths.front();
  paths.pop_front();
  return path;
}

std::string ScriptedUi::ShowOpen(const platform::FileDialogRequest& request) { return FileDialog(false, request); }

std::string ScriptedUi::ShowSave(const platform::FileDialogRequest& request) { return FileDialog(true, request); }

void ScriptedUi::CloseAllWindows() {
  ++close_all_calls;
  windows_.CloseAll();
}

void ScriptedUi::EndProgram(platform::ExitStatus status) {
  ++end_calls;
  // Never cleared here: Failure followed by another status still leaves it true.
  if (status == platform::ExitStatus::Failure) ended_with_failure = true;
}

void ScriptedUi::PaintNow() {
  if (on_paint_now) on_paint_now();
  // As on the desktop: the pending events run.
  platform::PaintWindowsNow();
}

void ScriptedUi::DiscardInput() {
  platform::DropQueuedInput();
}

void ScriptedUi::ProcessEvents() {
  ++process_events_calls;
  // The hook goes first, so events it posts can be handled in this pass.
  if (on_process_events) on_process_events();
  QCoreApplication::processEvents();
}

}  // namespace testing_support
