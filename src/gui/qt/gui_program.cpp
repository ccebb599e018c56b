/*
 * Runs the Qt side of the program: one QApplication with the core's event loop and the window
 * registry on top of it. run shows the main window and turns the loop until a quit is requested,
 * then closes the program once. screenshots shows the main window and the listed dialogs in turn
 * and writes each as a PNG. GuiSession must exist before any window is made, and both paths
 * release the windows when they end.
 */
#include "gui/qt/gui_program.h"

#include "gui/qt/pictures.h"
#include "platform/path_text.h"

#include <QDir>
#include <QFile>

#include <filesystem>
#include <system_error>

namespace qorva::gui {

namespace {

// QApplication keeps references to its arguments for its whole life.
int gArgc = 1;
// argc and argv live for the whole program because QApplication keeps references to them; argv
// ends with nullptr as C requires.
char gProgram[] = "qorva";
char* gArgv[] = {gProgram, nullptr};

// The folder and its parents, made when missing; false with the system's reason when it
// cannot be made or is no folder.
bool makeFolder(const std::string& dir, std::string& error) {
    // create_directories reports no error for a path that already exists, so is_directory is what
    // catches a file standing at that name.
    std::error_code reason;
    std::filesystem::create_directories(PathFromUtf8(dir), reason);
    if (!reason && std::filesystem::is_directory(PathFromUtf8(dir), reason)) return true;
    error = "cannot make the folder '" + dir +
            "': " + (reason ? reason.message() : std::string("a file of that name is in the way"));
    return false;
}

bool save(QWidget& window, const std::string& dir, const std::string& name, std::string& error) {
    // Pending layout and paint events are handled first, so the grab shows the state the caller
    // just set. An existing file of the same name is truncated.
    QApplication::processEvents();
    const QString path =
        QDir(QString::fromStdString(dir)).filePath(QString::fromStdString(name) + ".png");
    QFile file(path);
    const bool saved = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                       window.grab().save(&file, "PNG") && file.flush();
    if (saved) return true;
    error = "cannot write " + path.toStdString() + ": " + file.errorString().toStdString();
    return false;
}

} // namespace

void QtBeeper::MessageBeep(int) {
    QApplication::beep();
}

GuiSession::GuiSession(const std::string& platform) {
    // The platform plugin is chosen when QApplication is built, so the variable is set first; an
    // empty name leaves the environment as it is.
    if (!platform.empty()) qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(platform));
    application_ = std::make_unique<QApplication>(gArgc, gArgv);
    QApplication::setApplicationName("QORVA");
    QApplication::setWindowIcon(ProgramIcon());
    // The windows are handed the loop, so the loop must be made first.
    loop_ = std::make_unique<QtEventLoop>();
    windows_ = std::make_unique<QtWindows>(*loop_);
}

GuiSession::~GuiSession() = default;

void GuiSession::run(const MainWindowContents& contents,
                     const std::function<void()>& closeProgram) {
    // The flag makes closeProgram and requestQuit run once, whether the window closes first or the
    // loop stops for another reason; the close() after the loop covers the second case.
    bool closed = false;
    const auto close = [&] {
        if (closed) return;
        closed = true;
        closeProgram();
        loop_->requestQuit();
    };
    MainWindow window(contents, close);
    windows_->setMainWindow(contents.form, window);
    window.show();
    while (!loop_->quitRequested()) loop_->runUntil(loop_->now() + 1000);
    close();
    windows_->releaseWindows();
}

bool GuiSession::screenshots(const MainWindowContents& contents,
                             const std::vector<WindowView>& views, const std::string& dir,
                             std::string& error) {
    // Declared before the window, this releases the windows on every return, including early
    // failures, after the window itself is gone.
    struct ReleasedAtEnd {
        QtWindows& windows;
        ~ReleasedAtEnd() { windows.releaseWindows(); }
    } released{*windows_};
    if (!makeFolder(dir, error)) return false;
    // The close callback is empty because no program runs here to close.
    MainWindow window(contents, {});
    windows_->setMainWindow(contents.form, window);
    window.show();
    // Each view's select sets up its state first. A main-window view is saved as form name, dash,
    // view name; a dialog is shown, grabbed and hidden again. The first failed save stops the run.
    for (const WindowView& view : views) {
        if (view.select) view.select();
        if (!view.dialog) {
            if (!save(window, dir, contents.form.Name() + "-" + view.name, error)) return false;
            continue;
        }
        QWidget& shown = windows_->windowOf(*view.dialog);
        shown.show();
        const bool saved = save(shown, dir, view.dialog->Name() + "-" + view.name, error);
        shown.hide();
        if (!saved) return false;
    }
    return true;
}

} // namespace qorva::gui

namespace qorva {

// offscreen selects Qt's offscreen platform, so screenshots work without a display.
std::unique_ptr<View> MakeView(bool offscreen) {
    return std::make_unique<gui::GuiSession>(offscreen ? "offscreen" : "");
}

} // namespace qorva
