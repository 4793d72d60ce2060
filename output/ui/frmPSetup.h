// The fonts and printer setup: titles, remarks, fonts and copies of the
// reports, the texts of the e-mail and Outlook messages, and the printer
// everything is printed on for the rest of the run.
//
// It takes the hub's place while open; OK stores and saves, Cancel stores
// nothing. The printer chosen takes effect at once and is never stored.
#pragma once

#include <QWidget>

#include "core/working_state.h"
#include "output/printer.h"

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;

namespace kesta {

class frmPSetup : public QWidget {
    Q_OBJECT
public:
    frmPSetup(WorkingState& s, Printer& printer);

    // Loads the dialog over the hub and shows it, filled from the settings;
    // the printer list is that of `printer`, the program's printer object.
    static frmPSetup* Open(WorkingState& s, Printer& printer);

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
    Printer& printer_;
    QLineEdit* txtCalendarTitle = nullptr;
    QLineEdit* txtCalendarNotes = nullptr;
    QComboBox* cmbCalendarFont = nullptr;
    QLineEdit* txtCalendarCopies = nullptr;
    QCheckBox* chkCalendarUseFirst = nullptr;
    QCheckBox* chkCalendarHideTime = nullptr;
    QLineEdit* txtGridTitle = nullptr;
    QLineEdit* txtGridNotes = nullptr;
    QComboBox* cmbGridFont = nullptr;
    QLineEdit* txtGridCopies = nullptr;
    QLineEdit* txtEmailSubject = nullptr;
    QLineEdit* txtEmailBody = nullptr;
    QLineEdit* txtOutlookSubject = nullptr;
    QLineEdit* txtOutlookBody = nullptr;
    QComboBox* cmbPrinters = nullptr;
    QComboBox* cmbTearsheetFont = nullptr;
    QComboBox* cmbTearsheetFontsize = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    bool filling_ = false;  // the dialog itself is choosing a printer entry
};

}  // namespace kesta
