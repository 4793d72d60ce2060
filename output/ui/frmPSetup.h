// The fonts and printer setup: titles, remarks, fonts and copies of the
// reports, the texts of the e-mail and Outlook messages, and the printer
// everything is printed on for the rest of the run.
//
// It takes the hub's place while open; OK stores and saves, Cancel stores
// nothing. The printer chosen takes effect at once and is never stored.
#pragma once

#include <QWidget>

#include "core/working_state.h"

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;

namespace kesta {

class frmPSetup : public QWidget {
    Q_OBJECT
public:
    explicit frmPSetup(WorkingState& s);

    // Loads the dialog over the hub and shows it, filled from the settings.
    static frmPSetup* Open(WorkingState& s);

    void Form_Activate();
    void cmbPrinters_Click();
    void cmbCalendarFont_Change();
    void cmbTearsheetFontsize_Change();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
    void Form_Unload();

    WorkingState& s_;
    QLineEdit* txtCalendarTitle_ = nullptr;
    QLineEdit* txtCalendarNotes_ = nullptr;
    QComboBox* cmbCalendarFont_ = nullptr;
    QLineEdit* txtCalendarCopies_ = nullptr;
    QCheckBox* chkCalendarUseFirst_ = nullptr;
    QCheckBox* chkCalendarHideTime_ = nullptr;
    QLineEdit* txtGridTitle_ = nullptr;
    QLineEdit* txtGridNotes_ = nullptr;
    QComboBox* cmbGridFont_ = nullptr;
    QLineEdit* txtGridCopies_ = nullptr;
    QLineEdit* txtEmailSubject_ = nullptr;
    QLineEdit* txtEmailBody_ = nullptr;
    QLineEdit* txtOutlookSubject_ = nullptr;
    QLineEdit* txtOutlookBody_ = nullptr;
    QComboBox* cmbPrinters_ = nullptr;
    QComboBox* cmbTearsheetFont_ = nullptr;
    QComboBox* cmbTearsheetFontsize_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    bool filling_ = false;  // the dialog itself is choosing a printer entry
};

}  // namespace kesta
