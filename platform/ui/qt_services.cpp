#include "platform/ui/qt_services.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>

namespace kesta {

QString MessageTextForDisplay(const std::string& text)
{
    QString t = ToQ(text);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QChar('\r'), QChar('\n'));
    return t;
}

QWidget* MessageParent()
{
    return QApplication::activeWindow();
}

int QtMessageBox::Show(const std::string& text, int style, const std::string& title)
{
    QMessageBox box(MessageParent());
    box.setWindowTitle(ToQ(title));
    box.setTextFormat(Qt::PlainText);
    box.setText(MessageTextForDisplay(text));
    switch (MessageIcon(style)) {
        case MSG_CRITICAL:
            box.setIcon(QMessageBox::Critical);
            break;
        case MSG_QUESTION:
            box.setIcon(QMessageBox::Question);
            break;
        case MSG_EXCLAMATION:
            box.setIcon(QMessageBox::Warning);
            break;
        case MSG_INFORMATION:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            box.setIcon(QMessageBox::NoIcon);
            break;
    }
    struct Button {
        QMessageBox::StandardButton button;
        int answer;
    };
    std::vector<Button> buttons;
    switch (MessageButtons(style)) {
        case MSG_OK_CANCEL:
            buttons = {{QMessageBox::Ok, ANSWER_OK}, {QMessageBox::Cancel, ANSWER_CANCEL}};
            break;
        case MSG_ABORT_RETRY_IGNORE:
            buttons = {{QMessageBox::Abort, ANSWER_ABORT},
                       {QMessageBox::Retry, ANSWER_RETRY},
                       {QMessageBox::Ignore, ANSWER_IGNORE}};
            break;
        case MSG_YES_NO_CANCEL:
            buttons = {
                {QMessageBox::Yes, ANSWER_YES}, {QMessageBox::No, ANSWER_NO}, {QMessageBox::Cancel, ANSWER_CANCEL}};
            break;
        case MSG_YES_NO:
            buttons = {{QMessageBox::Yes, ANSWER_YES}, {QMessageBox::No, ANSWER_NO}};
            break;
        case MSG_RETRY_CANCEL:
            buttons = {{QMessageBox::Retry, ANSWER_RETRY}, {QMessageBox::Cancel, ANSWER_CANCEL}};
            break;
        default:
            buttons = {{QMessageBox::Ok, ANSWER_OK}};
            break;
    }
    QMessageBox::StandardButtons all;
    for (const auto& b : buttons) all |= b.button;
    box.setStandardButtons(all);
    const std::size_t def = static_cast<std::size_t>(MessageDefaultButton(style) / 256);
    if (def < buttons.size()) box.setDefaultButton(buttons[def].button);
    // Escape answers Cancel where there is one, else the single button.
    for (const auto& b : buttons)
        if (b.answer == ANSWER_CANCEL) box.setEscapeButton(b.button);
    if (buttons.size() == 1) box.setEscapeButton(buttons[0].button);

    // The box itself shows the normal pointer even while the program is busy.
    const bool busy = Services().busyPointer->IsBusy();
    if (busy) QApplication::setOverrideCursor(Qt::ArrowCursor);
    box.exec();
    if (busy) QApplication::restoreOverrideCursor();

    const auto clicked = box.standardButton(box.clickedButton());
    for (const auto& b : buttons)
        if (b.button == clicked) return b.answer;
    // Closed without a button: Cancel where there is one, else the default.
    for (const auto& b : buttons)
        if (b.answer == ANSWER_CANCEL) return ANSWER_CANCEL;
    return DefaultMessageAnswer(style);
}

namespace {

// The width in pixels a window needs for the window manager to show its whole
// caption in the title bar.
int CaptionWidth(const QString& caption)
{
    // Title bars draw their caption about in the bold application font, with
    // the window's icon and its buttons beside it; a centred caption needs
    // that room on both sides.
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(caption) + 8 * metrics.height();
}

}  // namespace

std::string QtInputBox::Ask(const std::string& prompt, const std::string& title, const std::string& defaultText)
{
    QInputDialog box(MessageParent());
    box.setInputMode(QInputDialog::TextInput);
    box.setWindowTitle(ToQ(title));
    box.setLabelText(MessageTextForDisplay(prompt));
    box.setTextValue(ToQ(defaultText));
    // Wide enough that the window manager shows the whole caption, never
    // wider than the screen. The box takes its size from its layout, so the
    // width goes to the text field, which spans it.
    int width = CaptionWidth(box.windowTitle());
    if (const QScreen* screen = box.screen()) width = std::min(width, screen->availableGeometry().width());
    if (auto* field = box.findChild<QLineEdit*>()) {
        const QMargins margins = box.layout() ? box.layout()->contentsMargins() : QMargins();
        field->setMinimumWidth(width - margins.left() - margins.right());
    }
    if (box.exec() != QDialog::Accepted) return {};
    return FromQ(box.textValue());
}

std::optional<std::string> QtFileDialog::Open(const FileDialogRequest& r)
{
    QFileDialog dlg(MessageParent(), ToQ(r.title), ToQ(r.folder), ToQ(r.filter));
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    if (!r.fileName.empty()) dlg.selectFile(ToQ(r.fileName));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    return FromQ(dlg.selectedFiles().first());
}

std::optional<std::string> QtFileDialog::Save(const FileDialogRequest& r)
{
    QFileDialog dlg(MessageParent(), ToQ(r.title), ToQ(r.folder), ToQ(r.filter));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    if (!r.defaultSuffix.empty()) dlg.setDefaultSuffix(ToQ(r.defaultSuffix));
    if (!r.fileName.empty()) dlg.selectFile(ToQ(r.fileName));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    return FromQ(dlg.selectedFiles().first());
}

void QtBusyPointer::SetBusy(bool busy)
{
    if (busy == busy_) return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void QtEventPump::ProcessEvents()
{
    QApplication::processEvents();
}

void QtEventPump::SleepMs(int ms)
{
    QThread::msleep(static_cast<unsigned long>(ms));
}

LaunchResult QtProgramLauncher::Start(const std::string& absolutePath, const std::vector<std::string>& args)
{
    if (std::string why = WhyNotRunnable(absolutePath); !why.empty()) return {false, why};
    QProcess process;
    // Paths keep their bytes as the file system has them.
    process.setProgram(QFile::decodeName(QByteArray::fromStdString(absolutePath)));
    QStringList arguments;
    for (const std::string& a : args) arguments << ToQ(a);
    process.setArguments(arguments);
    // The started program must not write into our terminal or wait on our input.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (process.startDetached()) return {true, {}};
    const QString why = process.errorString();
    return {false, absolutePath + ": " + (why.isEmpty() ? std::string("could not be started") : FromQ(why))};
}

std::string QtProgramLauncher::Find(const std::string& name)
{
    return QFile::encodeName(QStandardPaths::findExecutable(ToQ(name))).toStdString();
}

namespace {
PlatformServices MakeQtServices(IMessageBox* m, IInputBox* i, IFileDialog* f, IBusyPointer* b, IEventPump* p,
                                IProgramLauncher* l, const std::string& title)
{
    PlatformServices s;
    s.messageBox = m;
    s.inputBox = i;
    s.fileDialog = f;
    s.busyPointer = b;
    s.eventPump = p;
    s.launcher = l;
    s.appTitle = title;
    return s;
}
}  // namespace

QtPlatform::QtPlatform(const std::string& appTitle)
    : scope_(MakeQtServices(&messages_, &inputs_, &files_, &busy_, &pump_, &launcher_, appTitle))
{
}

}  // namespace kesta
