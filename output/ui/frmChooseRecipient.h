// The chooser the name resolution shows when several address-book entries
// match what the user typed: one row per name and address. Only OK takes an
// entry; Cancel (or Escape) leaves the typed text as it was.
#pragma once

#include <QDialog>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "output/mail_resolver.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace kesta {

class frmChooseRecipient : public QDialog {
    Q_OBJECT
public:
    frmChooseRecipient(const std::string& typed, const std::vector<RecipientChoice>& choices);

    // Shows the chooser modally; the chosen row, or nothing when cancelled.
    static std::optional<std::size_t> Choose(const std::string& typed, const std::vector<RecipientChoice>& choices);

    std::optional<std::size_t> chosen;

    QLabel* labPrompt = nullptr;
    QListWidget* lstRecipients = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void cmdOK_Click();
    void cmdCancel_Click();
};

}  // namespace kesta
