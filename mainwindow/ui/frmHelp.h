// The help window: the program's HTML manual in a browser of our own.
#pragma once

#include <QWidget>

#include <string>

#include "core/working_state.h"

class QKeyEvent;
class QTextBrowser;

namespace kesta {

class frmHelp : public QWidget {
    Q_OBJECT

public:
    explicit frmHelp(QWidget* parent = nullptr);
    void Load(const std::string& path);

    QTextBrowser* txtHelp = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Shows the help file in the help window (one window, reused) and returns at
// once. A missing file is logged and nothing is shown; returns whether the
// window shows.
bool ShowHelpWindow(const WorkingState& s, const std::string& path);

// The help window when one has been opened (tests).
frmHelp* HelpWindow();

}  // namespace kesta
