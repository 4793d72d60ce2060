/*
 * Keeps a single help window for the program. ShowHelpWindow checks the file, creates the window
 * if none exists, loads the file into its browser and brings the window forward.
 */
#include "mainwindow/ui/frmHelp.h"

#include <QKeyEvent>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "mainwindow/help.h"
#include "mainwindow/ui/pictures.h"
#include "platform/ui/qt_services.h"
#include "platform/ui/window_kit.h"

namespace kesta {

namespace {
// The pointer clears itself when the window is deleted, so a deleted window is made again on the
// next request.
QPointer<frmHelp>& Instance()
{
    static QPointer<frmHelp> window;
    return window;
}
}  // namespace

frmHelp::frmHelp(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Kesta for Windows Help"));
    setWindowIcon(ProgramIcon());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    txtHelp = new QTextBrowser(this);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    // Links between the manual's sections stay inside the window; links to
    // the outside world are not followed from here.
    txtHelp->setOpenExternalLinks(false);
    txtHelp->setOpenLinks(true);
    txtHelp->setFont(LegacyFont(QStringLiteral("Arial"), 10));
    layout->addWidget(txtHelp);
    resize(720, 600);
}

void frmHelp::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the manual, as it closes any reading window.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmHelp::Load(const std::string& path)
{
    // Relative links in the manual resolve against the file's own folder.
    txtHelp->setSource(QUrl::fromLocalFile(ToQ(path)));
}

bool ShowHelpWindow(const WorkingState& s, const std::string& path)
{
    // A rejected path returns before any window is made or shown.
    if (!CheckHelpFile(s, path)) return false;
    QPointer<frmHelp>& window = Instance();
    if (!window) window = new frmHelp();
    // The file is loaded again on each call, so a reused window shows the page that was asked for.
    window->Load(path);
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

frmHelp* HelpWindow()
{
    return Instance().data();
}

}  // namespace kesta
