#include "platform/ui/qt_services.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyle>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <vector>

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
    // A window kept above all others (the splash window while the program
    // starts) would cover a message shown beside it: the message becomes its
    // child, which the window manager keeps above its parent.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) return w;
    return QApplication::activeWindow();
}

namespace {

// A message over a window that stays on top stays on top itself, in the same
// layer as that window, above it.
void StayAboveParent(QWidget* box)
{
    const QWidget* parent = box->parentWidget();
    if (parent && parent->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        box->setWindowFlag(Qt::WindowStaysOnTopHint);
}

struct MessageButton {
    QMessageBox::StandardButton button;
    int answer;
};

// What a message box needs besides its text: the title bar, the margins and
// the row of buttons, with room to spare.
constexpr int MESSAGE_BOX_CHROME_PX = 200;

QRect MessageScreenArea(QWidget* parent)
{
    QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// The box itself shows the normal pointer even while the program is busy.
class ArrowWhileShown {
public:
    ArrowWhileShown() : busy_(Services().busyPointer && Services().busyPointer->IsBusy())
    {
        if (busy_) QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~ArrowWhileShown()
    {
        if (busy_) QApplication::restoreOverrideCursor();
    }
    ArrowWhileShown(const ArrowWhileShown&) = delete;
    ArrowWhileShown& operator=(const ArrowWhileShown&) = delete;

private:
    bool busy_;
};

bool TallerThanScreen(const QString& text, const QFont& font, const QRect& area)
{
    const int lines = static_cast<int>(text.count(QChar('\n'))) + 1;
    return QFontMetrics(font).lineSpacing() * lines + MESSAGE_BOX_CHROME_PX > area.height();
}

// The answer of Escape or the close box, as the message box gives it: Cancel,
// else the only button, else Abort or No, else the default button's.
int EscapeAnswer(const std::vector<MessageButton>& buttons, int style)
{
    if (buttons.size() == 1) return buttons[0].answer;
    for (const int wanted : {ANSWER_CANCEL, ANSWER_ABORT, ANSWER_NO})
        for (const auto& b : buttons)
            if (b.answer == wanted) return wanted;
    return DefaultMessageAnswer(style);
}

// A message taller than the screen (the results of an export in which many
// agents failed): the message box's title, icon, text and buttons, with the
// text scrolling inside a box that fits the screen, so its buttons stay in
// reach.
int ShowScrollingMessage(QWidget* parent, const QString& title, const QString& text, QMessageBox::Icon icon,
                         const std::vector<MessageButton>& buttons, std::size_t defaultButton, int escapeAnswer)
{
    QDialog dialog(parent);
    StayAboveParent(&dialog);
    dialog.setWindowTitle(title);
    auto* layout = new QGridLayout(&dialog);
    if (icon != QMessageBox::NoIcon) {
        auto* iconLabel = new QLabel(&dialog);
        const QStyle::StandardPixmap pixmap = icon == QMessageBox::Critical   ? QStyle::SP_MessageBoxCritical
                                              : icon == QMessageBox::Question ? QStyle::SP_MessageBoxQuestion
                                              : icon == QMessageBox::Warning  ? QStyle::SP_MessageBoxWarning
                                                                              : QStyle::SP_MessageBoxInformation;
        const int size = dialog.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &dialog);
        iconLabel->setPixmap(dialog.style()->standardIcon(pixmap, nullptr, &dialog).pixmap(size, size));
        layout->addWidget(iconLabel, 0, 0, Qt::AlignTop);
    }
    auto* textLabel = new QLabel(&dialog);
    textLabel->setObjectName(QStringLiteral("labMessage"));
    textLabel->setTextFormat(Qt::PlainText);
    textLabel->setText(text);
    textLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    textLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    textLabel->setContentsMargins(4, 2, 4, 2);
    auto* scroll = new QScrollArea(&dialog);
    scroll->setObjectName(QStringLiteral("scrMessage"));
    scroll->setWidget(textLabel);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(scroll, 0, 1);

    int answer = escapeAnswer;
    auto* row = new QDialogButtonBox(&dialog);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        QPushButton* b = row->addButton(static_cast<QDialogButtonBox::StandardButton>(buttons[i].button));
        QObject::connect(b, &QPushButton::clicked, &dialog, [&dialog, &answer, a = buttons[i].answer] {
            answer = a;
            dialog.accept();
        });
        if (i == defaultButton) {
            b->setDefault(true);
            b->setFocus();
        }
    }
    layout->addWidget(row, 1, 0, 1, 2);

    // The text as wide as it is (within the screen), as tall as the screen
    // leaves room for; the box centred on the screen.
    const QRect area = MessageScreenArea(parent);
    const int scrollBar = scroll->verticalScrollBar()->sizeHint().width();
    const int frame = 2 * scroll->frameWidth();
    scroll->setMinimumWidth(std::min(textLabel->sizeHint().width() + scrollBar + frame, area.width() * 3 / 4));
    scroll->setMinimumHeight(
        std::max(100, std::min(textLabel->sizeHint().height() + frame, area.height() - MESSAGE_BOX_CHROME_PX)));
    dialog.adjustSize();
    dialog.move(area.center() - dialog.rect().center());

    const ArrowWhileShown arrow;
    dialog.exec();
    return answer;
}

}  // namespace

int QtMessageBox::Show(const std::string& text, int style, const std::string& title)
{
    QMessageBox box(MessageParent());
    StayAboveParent(&box);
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
    std::vector<MessageButton> buttons;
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

    if (TallerThanScreen(box.text(), box.font(), MessageScreenArea(box.parentWidget())))
        return ShowScrollingMessage(box.parentWidget(), box.windowTitle(), box.text(), box.icon(), buttons, def,
                                    EscapeAnswer(buttons, style));
    {
        const ArrowWhileShown arrow;
        box.exec();
    }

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
    StayAboveParent(&box);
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

void QtEventPump::CallLater(int ms, std::function<void()> call)
{
    // Tied to the application: a call still pending when it ends is dropped.
    QTimer::singleShot(ms, QCoreApplication::instance(), [call = std::move(call)] {
        if (call) call();
    });
}

LaunchResult QtProgramLauncher::Start(const std::string& absolutePath, const std::vector<std::string>& args)
{
    if (std::string why = WhyNotRunnable(absolutePath); !why.empty()) return {false, why};
    // Not through QProcess: its detached start passes on the signals this
    // program ignores (the file-size signal) to the program it starts.
    return StartDetachedProgram(absolutePath, args);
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
