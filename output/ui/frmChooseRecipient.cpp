/*
 * Shows the matching address-book entries as a modal list and reports which one was taken. Choose
 * builds the dialog on the stack, runs it with exec and returns its chosen field, the only state
 * read once it closes. OK or a double-click stores the current row's index and accepts. Cancel
 * clears the index and rejects. Rows are added in the order of choices, so the index points
 * straight back into the caller's vector.
 */
#include "output/ui/frmChooseRecipient.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "core/working_state.h"
#include "platform/ui/window_kit.h"

namespace kesta {

frmChooseRecipient::frmChooseRecipient(const std::string& typed, const std::vector<RecipientChoice>& choices)
{
    SetUpFixedWindow(this, "frmChooseRecipient", 5400, 3480);
    // Shown modally and read after it closes: its owner deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // A dialog over the agent editor: no minimise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(APP_TITLE);
    setModal(true);

    labPrompt = Label(this, "labPrompt", "", 120, 120, 5160, 450);
    labPrompt->setWordWrap(true);
    // Plain text keeps quotes or angle brackets in the typed text from being read as markup.
    labPrompt->setTextFormat(Qt::PlainText);
    // One choice only asks to confirm it; two or more ask the user to pick one.
    labPrompt->setText(QString::fromStdString(
        choices.size() == 1 ? "This address partly matches \"" + typed + "\".  Press OK to use it:"
                            : "More than one address matches \"" + typed + "\".  Choose the one to use:"));
    lstRecipients = ListBox(this, "lstRecipients", 120, 660, 5160, 2160);
    for (const auto& c : choices)
        lstRecipients->addItem(QString::fromStdString(c.name.empty() ? c.address : c.name + "  <" + c.address + ">"));
    // The first row starts selected, so OK works without a click. With no choices there is no
    // current row, and OK does nothing.
    if (!choices.empty()) lstRecipients->setCurrentRow(0);
    cmdOK = Button(this, "cmdOK", "OK", 2640, 2960, 1215, 375);
    cmdCancel = Button(this, "cmdCancel", "Cancel", 3960, 2960, 1215, 375);
    cmdOK->setDefault(true);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(lstRecipients, &QListWidget::itemDoubleClicked, this, [this] { cmdOK_Click(); });
}

void frmChooseRecipient::cmdOK_Click()
{
    const int row = lstRecipients->currentRow();
    // No current row (an empty list) leaves the dialog open, with nothing chosen.
    if (row < 0) return;
    chosen = static_cast<std::size_t>(row);
    accept();
}

void frmChooseRecipient::cmdCancel_Click()
{
    chosen.reset();
    reject();
}

std::optional<std::size_t> frmChooseRecipient::Choose(const std::string& typed,
                                                      const std::vector<RecipientChoice>& choices)
{
    frmChooseRecipient window(typed, choices);
    // Escape rejects the dialog without calling cmdCancel_Click, but chosen starts empty, so the
    // result is still nothing.
    window.exec();
    return window.chosen;
}

}  // namespace kesta
