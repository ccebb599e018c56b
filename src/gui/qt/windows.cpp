#include "gui/qt/windows.h"

#include "gui/qt/pictures.h"
#include "gui/qt/port_chooser.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace qorva::gui {

namespace {

// A panel drawn with a picture that takes its size: the banner.
class PicturePanel : public QWidget {
  public:
    PicturePanel(PictureId picture, QWidget* parent) : QWidget(parent), picture_(picture) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (picture_ == PictureId::Banner)
            PaintGradientPanel(painter, rect());
        else
            painter.drawPixmap(rect(), Picture(picture_));
    }

  private:
    PictureId picture_;
};

} // namespace

MainWindow::MainWindow(const MainWindowContents& contents, std::function<void()> onClose)
    : view_(contents.form), onClose_(std::move(onClose)) {
    view_.setWindow(this);
    setWindowIcon(ProgramIcon());
    view_.buildMenu(contents.menu, menuBar());
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(buildTopPanel(contents));
    column->addWidget(view_.build(contents.pages, central), 1);
    setCentralWidget(central);
    statusBar()->addWidget(view_.build(contents.statusBar, statusBar()), 1);
    if (contents.form.InitialWidth > 0 && contents.form.InitialHeight > 0)
        resize(contents.form.InitialWidth, contents.form.InitialHeight);
}

// The top row's buttons (START, STOP, "Schließen" and the hidden ones) on its picture,
// the gradient with the logo at the right edge.
QWidget* MainWindow::buildTopPanel(const MainWindowContents& contents) {
    auto* panel = new PicturePanel(contents.topRowPicture, this);
    panel->setObjectName("GradientPanel");
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(10, 8, 10, 8);
    for (TButton* button : contents.topRow) row->addWidget(view_.build(*button, panel));
    row->addStretch(1);
    row->addSpacing(140);
    return panel;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (onClose_) onClose_();
    event->accept();
}

DialogWindow::DialogWindow(TForm& form, QWidget* parent) : QDialog(parent), view_(form) {
    view_.setWindow(this);
    setWindowIcon(ProgramIcon());
    view_.buildChildren(form, this);
}

QtWindows::QtWindows(EventLoop& loop) : loop_(loop) {}

QtWindows::~QtWindows() = default;

void QtWindows::setMainWindow(TForm& form, MainWindow& window) {
    mainForm_ = &form;
    mainWindow_ = &window;
    QObject::connect(&window, &QObject::destroyed, [this] { mainWindow_ = nullptr; });
}

QWidget& QtWindows::windowOf(TForm& form) {
    if (&form == mainForm_) return *mainWindow_;
    auto& dialog = dialogs_[&form];
    if (!dialog) dialog = std::make_unique<DialogWindow>(form, nullptr);
    return *dialog;
}

void QtWindows::waitWhileShown(QWidget& widget) {
    while (widget.isVisible() && !loop_.quitRequested()) {
        loop_.runUntil(loop_.now() + 20);
        QCoreApplication::processEvents();
    }
}

void QtWindows::showModal(TForm& form) {
    QWidget& window = windowOf(form);
    window.setWindowModality(Qt::ApplicationModal);
    window.adjustSize();
    if (mainWindow_ && mainWindow_->isVisible())
        window.move(mainWindow_->geometry().center() - window.rect().center());
    window.show();
    window.raise();
    window.activateWindow();
    waitWhileShown(window);
}

void QtWindows::close(TForm& form) {
    windowOf(form).close();
}

QStringList NameFilters(const std::string& filter) {
    QStringList parts = QString::fromStdString(filter).split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        if (patterns == "*.*") patterns = "*";
        filters << parts[i] + " (" + patterns + ")";
    }
    return filters;
}

namespace {

std::optional<std::string> chosenFile(QtWindows& windows, QFileDialog& dialog) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    windows.waitWhileShown(dialog);
    if (dialog.result() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first().toStdString();
}

void chooseFilter(QFileDialog& dialog, const FileFilter& filter) {
    const QStringList filters = NameFilters(filter.filter);
    dialog.setNameFilters(filters);
    if (filter.index >= 1 && filter.index <= filters.size())
        dialog.selectNameFilter(filters[filter.index - 1]);
}

} // namespace

std::optional<std::string> QtWindows::askSaveFileName(const FileFilter& filter,
                                                      const std::string& defaultExtension) {
    QFileDialog dialog(mainWindow_);
    dialog.setObjectName("SaveDialog");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QString::fromStdString(defaultExtension));
    chooseFilter(dialog, filter);
    return chosenFile(*this, dialog);
}

std::optional<std::string> QtWindows::askOpenFileName(const FileFilter& filter,
                                                      const std::string& initialDirectory) {
    QFileDialog dialog(mainWindow_);
    dialog.setObjectName("OpenDialog");
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!initialDirectory.empty()) dialog.setDirectory(QString::fromStdString(initialDirectory));
    chooseFilter(dialog, filter);
    return chosenFile(*this, dialog);
}

bool QtWindows::ownWindowActive() const {
    return QApplication::activeWindow() != nullptr;
}

std::optional<std::string> QtWindows::askSerialDevice(const std::vector<SerialDeviceInfo>& devices,
                                                      const std::string& port,
                                                      const std::string& current) {
    PortChooser chooser(devices, port, current, mainWindow_);
    chooser.setWindowModality(Qt::ApplicationModal);
    chooser.show();
    waitWhileShown(chooser);
    return chooser.chosenDevice();
}

void QtWindows::showMessage(const std::string& text) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("QORVA"), QString::fromStdString(text),
                    QMessageBox::Ok, mainWindow_);
    box.setObjectName("MessageBox");
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    waitWhileShown(box);
}

} // namespace qorva::gui
