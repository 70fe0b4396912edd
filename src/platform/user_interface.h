#pragma once

#include <exception>
#include <string>

namespace platform {

enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgResult { Ok, Cancel, Yes, No };
// How the program ends: a launcher or a script tells a lost board from a normal close.
enum class ExitStatus { Normal, Failure };

struct FileDialogRequest {
  std::string filter;          // "Text Files (*.sav)|*.sav"
  std::string default_name;    // file name offered at start
  std::string initial_folder;  // folder shown at start
  std::string title;
};

// Title of a message box that is given none.
inline constexpr const char* kAppTitle = "QMT4471/72 Evaluation Software";

// What the windows and the link need of the desktop: messages, file dialogs and the program's
// lifetime. The Qt version shows real dialogs; the scripted one records and answers from a script.
class UserInterface {
 public:
  virtual ~UserInterface() = default;
  virtual MsgResult MessageBox(const std::string& text, MsgIcon icon, MsgButtons buttons,
                               const std::string& title) = 0;
  // The chosen path, or an empty text when the user cancels.
  virtual std::string ShowOpen(const FileDialogRequest& request) = 0;
  // Asks before replacing an existing file.
  virtual std::string ShowSave(const FileDialogRequest& request) = 0;
  // Closes every open window in turn; each one's own unload step runs.
  virtual void CloseAllWindows() = 0;
  // Ends the program once control is back in the event loop. A failure stays the outcome even
  // when a normal end is asked for later on the way out.
  virtual void EndProgram(ExitStatus status) = 0;
  // Lets the windows process pending events (the device search only).
  virtual void ProcessEvents() = 0;
  // Puts on screen what the windows show now (a disabled button, a hidden window, the
  // hourglass) before the caller blocks; acts on no user input.
  virtual void PaintNow() = 0;
  // Drops the clicks and keys that queued up while the program was blocked, so that a control
  // disabled at the time does not act on them once it is enabled again.
  virtual void DiscardInput() = 0;
};

// Thrown once the program is ending so that no caller goes on after a communication failure.
// Not a std::exception, so "skip a failing step" guards never swallow it.
struct ProgramEnded {};

// Reports an error that escaped an event handler with no error handling of its own.
void ReportHandlerError(const char* what);

// Runs an event handler; an ending program stops it quietly, and nothing escapes into the
// event loop.
template <class F>
void RunHandler(F&& handler) {
  try {
    handler();
  } catch (const ProgramEnded&) {
  } catch (const std::exception& e) {
    ReportHandlerError(e.what());
  } catch (...) {
    ReportHandlerError("unknown error");
  }
}

// "A step that fails is skipped and the next one runs", except that an ending program stops all.
template <class F>
bool SkipOnError(F&& step) {
  try {
    step();
    return true;
  } catch (const ProgramEnded&) {
    throw;
  } catch (...) {
    return false;
  }
}

}  // namespace platform
