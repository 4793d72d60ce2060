#include "wizard/ui/frmMain.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include "core/agent_panel.h"
#include "core/paths.h"
#include "core/program_commands.h"
#include "core/schedule_file.h"
#include "core/startup.h"
#include "core/text_utils.h"
#include "core/unsaved_work.h"
#include "platform/program_launcher.h"
#include "platform/services.h"
#include "platform/ui/agent_controls.h"
#include "platform/ui/qt_services.h"
#include "platform/ui/window_kit.h"
#include "platform/ui/window_utils.h"
#include "wizard/registration.h"
#include "wizard/ui/frmDay.h"

namespace kesta::wizard {

namespace {

constexpr int WINDOW_WIDTH_TWIPS = 9015;
constexpr int WINDOW_HEIGHT_TWIPS = 6060;
// The status panel's check mark and current-stage marker.
const QString CHECK_MARK = QString::fromUtf8("\u2714");
const QString STAGE_MARKER = QString::fromUtf8("\u25c6");
const QColor MARKER_COLOUR(0, 0, 255);

void SetCaptionColour(QLabel* label, const QColor& colour)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

}  // namespace

frmMain::frmMain(WorkingState& state, QWidget* parent) : QWidget(parent), s_(state), hubScope_(*this)
{
    SetUpFixedWindow(this, "frmMain", WINDOW_WIDTH_TWIPS, WINDOW_HEIGHT_TWIPS);
    // The program's hub lives as long as the program: it is not deleted by a
    // close, and a close request is the Cancel button's question.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowMinMaxButtonsHint);
    installEventFilter(this);
    setWindowTitle(QString::fromUtf8(WIZARD_CAPTION));
    BuildControls();
    // The designed font, bold, for the window and every control on it: it is
    // also the font message texts are measured in.
    setFont(HubWindowFont());
    for (QWidget* w : findChildren<QWidget*>()) w->setFont(HubWindowFont());
    for (int i = 0; i < 4; ++i) {
        labCheck[i]->setFont(LegacyFont(QStringLiteral("MS Sans Serif"), 11.25, true));
        labNow[i]->setFont(LegacyFont(QStringLiteral("MS Sans Serif"), 9, false));
    }
    Form_Load();
}

frmMain::~frmMain() = default;

void frmMain::BuildControls()
{
    // ---- Agent list ----
    fraAgents = Frame(this, "fraAgents", "Agent list  (no agents)", 120, 120, 4335, 5775);
    lstAgents = ListBox(fraAgents, "lstAgents", 240, 360, 2715, 5175);
    cmdAdd = Button(fraAgents, "cmdAdd", "&Add", 3105, 360, 1095, 375);
    cmdChange = Button(fraAgents, "cmdChange", "Ed&it", 3105, 840, 1095, 375);
    cmdDelete = Button(fraAgents, "cmdDelete", "&Delete", 3105, 1320, 1095, 375);

    // ---- Instructions: three frames in one place ----
    auto instructions = [this](const char* frameName, const char* labelName, const char* text) {
        QGroupBox* frame = Frame(this, frameName, "Instructions", 4560, 120, 4335, 3495);
        QLabel* label = Label(frame, labelName, "", 120, 300, 4095, 3135);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setText(MessageTextForDisplay(text));
        frame->hide();
        return frame;
    };
    fraSetupAgents = instructions("fraSetupAgents", "labSetupAgents", SETUP_AGENTS_TEXT);
    fraSetupShifts = instructions("fraSetupShifts", "labSetupShifts", SETUP_SHIFTS_TEXT);
    fraSetupComplete = instructions("fraSetupComplete", "labSetupComplete", SETUP_COMPLETE_TEXT);

    // ---- Status panel ----
    fraCheckStatus = Frame(this, "fraCheckStatus", "Status", 4560, 3720, 4335, 1695);
    for (int i = 0; i < 4; ++i) {
        const int top = 300 + i * 330;
        const std::string n = std::to_string(i);
        labCheck[i] = Label(fraCheckStatus, ("labCheck" + n).c_str(), "", 120, top, 375, 300);
        labCheck[i]->setText(CHECK_MARK);
        labCheck[i]->hide();
        labNow[i] = Label(fraCheckStatus, ("labNow" + n).c_str(), "", 120, top, 375, 300);
        labNow[i]->setText(STAGE_MARKER);
        labNow[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        SetCaptionColour(labNow[i], MARKER_COLOUR);
        labNow[i]->hide();
        labWizard[i] = Label(fraCheckStatus, ("labWizard" + n).c_str(), STATUS_ROWS[i], 600, top, 3615, 300);
    }

    // ---- Agent panel, over the status panel while open ----
    // Laid out inside the frame rather than at fixed places: the frame's
    // caption takes its own line above the border, and the rows must stay
    // below it and the buttons wide enough for their captions in any font.
    fraEditAgent = Frame(this, "fraEditAgent", "Add an agent", 4560, 3720, 4335, 1695);
    fraEditAgent->setAutoFillBackground(true);
    // The grid below places them.
    CreateAgentPanelControls(*this);
    cmdResolveName->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    auto* panel = new QGridLayout(fraEditAgent);
    panel->setContentsMargins(Px(75), 0, Px(75), Px(30));
    panel->setHorizontalSpacing(Px(90));
    panel->setVerticalSpacing(Px(30));
    panel->addWidget(labFirstName, 0, 0);
    panel->addWidget(txtFirstName, 0, 1);
    panel->addWidget(cmdOK, 0, 2);
    panel->addWidget(labLastName, 1, 0);
    panel->addWidget(txtLastName, 1, 1);
    panel->addWidget(cmdCancel, 1, 2);
    panel->addWidget(labEmail, 2, 0, 1, 3);
    auto* emailRow = new QHBoxLayout;
    emailRow->setSpacing(Px(90));
    emailRow->addWidget(txtEmail, 1);
    emailRow->addWidget(cmdResolveName);
    panel->addLayout(emailRow, 3, 0, 1, 3);
    panel->setColumnStretch(1, 1);
    fraEditAgent->hide();

    // ---- The wizard's buttons ----
    cmdCancelSetup = Button(this, "cmdCancelSetup", "&Cancel", 4560, 5520);
    cmdBack = Button(this, "cmdBack", "< &Back", 6060, 5520);
    cmdBack->setEnabled(false);
    cmdNext = Button(this, "cmdNext", "&Next >", 7560, 5520);

    // Blanks the window while the first weekday page opens over it.
    fraBlank = Control<QFrame>(this, "fraBlank", 0, 0, WINDOW_WIDTH_TWIPS, WINDOW_HEIGHT_TWIPS);
    fraBlank->setFrameShape(QFrame::NoFrame);
    fraBlank->setAutoFillBackground(true);
    fraBlank->hide();

    using Handler = void (frmMain::*)();
    const std::pair<QPushButton*, Handler> clicks[] = {
        {cmdNext, &frmMain::cmdNext_Click},
        {cmdBack, &frmMain::cmdBack_Click},
        {cmdCancelSetup, &frmMain::cmdCancelSetup_Click},
        {cmdAdd, &frmMain::cmdAdd_Click},
        {cmdChange, &frmMain::cmdChange_Click},
        {cmdDelete, &frmMain::cmdDelete_Click},
        {cmdOK, &frmMain::cmdOK_Click},
        {cmdCancel, &frmMain::cmdCancel_Click},
        {cmdResolveName, &frmMain::cmdResolveName_Click},
    };
    for (const auto& [button, handler] : clicks)
        connect(button, &QPushButton::clicked, this, [this, handler = handler] { (this->*handler)(); });
    connect(lstAgents, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) s_.gAgentListIndex = row;
    });
    connect(lstAgents, &QListWidget::itemDoubleClicked, this, [this] { lstAgents_DblClick(); });
    // Enter in a box of the open agent panel presses its OK (eventFilter):
    // the key ends there, so it never reaches the window's own default.
    for (QLineEdit* box : {txtFirstName, txtLastName, txtEmail}) box->installEventFilter(this);
}

// ---------------------------------------------------------------- steps

void frmMain::Form_Load()
{
    ShowStep(WizardStep::Agents);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        const QSize size = frameGeometry().size();
        move(avail.left() + (avail.width() - size.width()) / 2, avail.top() + (avail.height() - size.height()) / 2);
    }
    ScheduleFileAssociation(ProgramFolder(), UserRegistrationFolders());
    RemoveCloseFromSystemMenu(this);
}

void frmMain::ShowStatusPanel(WizardStep step)
{
    const StepView view = ViewOfStep(step);
    for (int i = 0; i < 4; ++i) {
        labCheck[i]->setVisible(view.checkShown[static_cast<std::size_t>(i)]);
        labNow[i]->setVisible(i == view.currentRow);
        // Row 0's caption keeps its colour.
        if (i > 0) SetCaptionColour(labWizard[i], i == view.currentRow ? MARKER_COLOUR : QColor(Qt::black));
    }
    cmdBack->setEnabled(view.backEnabled);
    cmdNext->setEnabled(true);
    cmdNext->setText(ToQ(view.nextCaption));
    // The final step's OK is the window's default button, and has the focus.
    const bool finalStep = step == WizardStep::Final;
    cmdNext->setDefault(finalStep);
    if (finalStep) cmdNext->setFocus();
}

void frmMain::ShowStep(WizardStep step)
{
    step_ = step;
    fraSetupAgents->setVisible(step == WizardStep::Agents);
    fraSetupShifts->setVisible(step == WizardStep::Shifts);
    fraSetupComplete->setVisible(step == WizardStep::Final);
    if (step != WizardStep::Pages) ShowStatusPanel(step);
}

void frmMain::cmdNext_Click()
{
    switch (step_) {
        case WizardStep::Agents:
            if (s_.gAgentCount == 0) {
                MsgBox(NO_AGENT_MESSAGE, MSG_OK_ONLY + MSG_EXCLAMATION);
                return;
            }
            ShowStep(WizardStep::Shifts);
            DisableMainWindow();
            return;
        case WizardStep::Shifts:
            DisableMainWindow();
            for (QWidget* w : {static_cast<QWidget*>(fraSetupComplete), static_cast<QWidget*>(fraSetupAgents),
                               static_cast<QWidget*>(fraSetupShifts), static_cast<QWidget*>(fraCheckStatus),
                               static_cast<QWidget*>(fraAgents)})
                w->hide();
            cmdCancelSetup->setText(QString());
            fraBlank->show();
            fraBlank->raise();
            // The three buttons stay on top of the blank, as they were designed.
            cmdCancelSetup->raise();
            cmdBack->raise();
            cmdNext->raise();
            step_ = WizardStep::Pages;
            OpenPage(0);
            return;
        case WizardStep::Final:
            AskRunMainProgram();
            return;
        case WizardStep::Pages:
            return;
    }
}

void frmMain::OpenPage(int day)
{
    s_.gSelectedDay = day;
    page_ = new frmDay(s_, this);
    fraBlank->hide();
    connect(page_, &frmDay::HandedBack, this, [this, day](int value) { PageClosed(day, value); });
}

void frmMain::PageClosed(int day, int handBack)
{
    page_ = nullptr;
    // The page's closing makes this window active again.
    Form_Activate();
    const int next = PageAfter(day, handBack);
    if (next == PAGES_ABORTED) {
        DisableMainWindow();
        fraCheckStatus->show();
        fraSetupShifts->show();
        fraAgents->show();
        cmdCancelSetup->setText(QStringLiteral("&Cancel"));
        fraBlank->hide();
        step_ = WizardStep::Shifts;
        return;
    }
    if (next == PAGES_FINISHED) {
        ShowStep(WizardStep::Final);
        show();
        fraBlank->hide();
        fraCheckStatus->show();
        fraAgents->show();
        cmdCancelSetup->setText(QStringLiteral("&Cancel"));
        // The keyboard comes back to this window, on its OK.
        activateWindow();
        cmdNext->setFocus();
        return;
    }
    OpenPage(next);
}

void frmMain::AskRunMainProgram()
{
    // The main program would start from a working file without the changes.
    if (!MayEndWithUnsavedWork(s_, [this] { return SaveWorkAsScheduleFile(s_); })) return;
    const int answer = MsgBox(WrapMessage(RUN_QUESTION), MSG_YES_NO + MSG_QUESTION);
    if (answer == ANSWER_YES) {
        // Kesta40 works on the same data folder: it can start only once this
        // program has given up the folder's lock. Nothing is written from here
        // to the end.
        ReleaseInstanceLock();
        const LaunchResult started = StartProgram(MainProgramPath(ProgramFolder()));
        // The user asked for the program: say so when it cannot start.
        if (!started.started) MsgBox(started.error, MSG_OK_ONLY + MSG_EXCLAMATION);
    }
    Program().EndProgram(s_);
}

void frmMain::cmdBack_Click()
{
    if (step_ == WizardStep::Shifts) {
        ShowStep(WizardStep::Agents);
        EnableMainWindow();
    } else if (step_ == WizardStep::Final) {
        ShowStep(WizardStep::Shifts);
        DisableMainWindow();
    }
}

void frmMain::cmdCancelSetup_Click()
{
    const int answer = MsgBox(WrapMessage(CANCEL_QUESTION), MSG_YES_NO + MSG_QUESTION + MSG_DEFAULT_BUTTON2);
    if (answer != ANSWER_YES) return;
    SaveSchedule(s_, "");
    if (!MayEndWithUnsavedWork(s_, [this] { return SaveWorkAsScheduleFile(s_); })) return;
    Program().EndProgram(s_);
}

// ---------------------------------------------------------------- agents

void frmMain::Form_Activate()
{
    EnableMainWindow();
    fraAgents->setTitle(ToQ(ActivatedAgentFrameCaption(s_.gAgentCount)));
    FillAgentList();
}

void frmMain::cmdAdd_Click()
{
    s_.gFocusPending = 1;
    fraEditAgent->setTitle(QStringLiteral("Add an agent"));
    fraEditAgent->show();
    fraEditAgent->raise();
    show();
    s_.gAgentEditMode = AGENT_EDIT_ADD;
    // The focus is in the first-name box before the disabling lets pending
    // messages through: keys typed right after the click land there.
    txtFirstName->setFocus();
    DisableMainWindow();
    DoEvents();
    SetBusyPointer(false);
}

void frmMain::cmdChange_Click()
{
    const int row = SelectedListRow(lstAgents);
    if (row < 0) return;
    fraEditAgent->setTitle(QStringLiteral("Edit an agent"));
    fraEditAgent->show();
    fraEditAgent->raise();
    s_.gAgentEditMode = AGENT_EDIT_CHANGE;
    DisableMainWindow();
    s_.gEditAgentIndex = row;
    txtFirstName->setFocus();
    Boxes().Fill(s_, row + 1);
    SelectAllText(txtLastName);
    DoEvents();
    SetBusyPointer(false);
}

void frmMain::cmdOK_Click()
{
    SetBusyPointer(true);
    const int mode = s_.gAgentEditMode;
    const int selected = SelectedListRow(lstAgents);
    const AgentOkResult result = AgentPanelOk(s_, SETUP_AGENT_PANEL, mode, Boxes().Texts(), s_.gEditAgentIndex);
    if (result.outcome == AgentOkOutcome::StayOpen) {
        SetBusyPointer(false);
        if (QLineEdit* box = Boxes().Box(result.focus)) box->setFocus();
        return;
    }
    if (result.outcome == AgentOkOutcome::Committed)
        ShowAgentRows(lstAgents, s_, RowSelectedAfterOk(SETUP_AGENT_PANEL, result, mode, selected));
    CloseAgentPanel();
}

void frmMain::CloseAgentPanel()
{
    fraEditAgent->hide();
    Boxes().Clear();
    Boxes().SetEmailUnderlined(false);
    modUpdateAgentList();
    EnableMainWindow();
}

void frmMain::cmdCancel_Click()
{
    Boxes().Clear();
    fraEditAgent->hide();
    EnableMainWindow();
    SetBusyPointer(false);
}

void frmMain::cmdDelete_Click()
{
    const int row = SelectedListRow(lstAgents);
    if (row < 0 || !AgentDelete(s_, SETUP_AGENT_PANEL, row)) return;
    const int select = RowAfterDelete(s_.gAgentCount, row);
    ShowAgentRows(lstAgents, s_, -1);
    // Selecting the row is the list's click, which remembers it.
    SelectAgentRow(select);
    fraAgents->setTitle(ToQ(AgentFrameCaption(s_.gAgentCount)));
    cmdChange->setEnabled(s_.gAgentCount > 0);
    cmdDelete->setEnabled(s_.gAgentCount > 0);
    modUpdateAgentList();
    SetBusyPointer(false);
}

void frmMain::cmdResolveName_Click()
{
    Boxes().ResolveName(s_);
}

void frmMain::lstAgents_DblClick()
{
    const int row = lstAgents->currentRow();
    if (row >= 0) s_.gAgentListIndex = row;
    if (cmdChange->isEnabled()) cmdChange_Click();
}

void frmMain::modUpdateAgentList()
{
    fraAgents->setTitle(ToQ(AgentFrameCaption(s_.gAgentCount)));
    SaveAgentChange(s_);
}

// ---------------------------------------------------------------- hub

void frmMain::SetAgentControls(bool on)
{
    fraAgents->setEnabled(on);
    lstAgents->setEnabled(on);
    cmdAdd->setEnabled(on);
    cmdChange->setEnabled(on && s_.gAgentCount > 0);
    cmdDelete->setEnabled(on && s_.gAgentCount > 0);
}

void frmMain::DisableMainWindow()
{
    busy_ = true;
    SetAgentControls(false);
    DoEvents();
    if (!isVisible()) show();
    raise();
}

void frmMain::EnableMainWindow()
{
    busy_ = false;
    setWindowTitle(ToQ(HubCaption(s_)));
    SetAgentControls(true);
    fraAgents->setTitle(ToQ(AgentFrameCaption(s_.gAgentCount)));
    modUpdateCmbViewEdit();
    TakePendingAddFocus(s_, cmdAdd);
    SetBusyPointer(false);
    DoEvents();
    if (!isVisible()) show();
}

void frmMain::FillAgentList()
{
    // In the agent table's order, which is the sorted order: row i - 1 is
    // always agent i, even for a working file written in another order.
    FillAgentRows(lstAgents, s_);
}

void frmMain::SelectAgentRow(int row)
{
    SelectListRow(lstAgents, row);
}

void frmMain::ShowHubWindow()
{
    show();
    raise();
    activateWindow();
    Form_Activate();
}

namespace {

bool IsEnterKey(const QKeyEvent& key)
{
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && !(key.modifiers() & ~Qt::KeypadModifier);
}

}  // namespace

void frmMain::keyPressEvent(QKeyEvent* event)
{
    if (CancelPanelOnEscape(event)) return;
    // At the final step Enter presses the button that has the focus, or else
    // the default button, OK.
    if (step_ == WizardStep::Final && IsEnterKey(*event) && !fraEditAgent->isVisible()) {
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        QPushButton* button = focused && focused->isVisible() ? focused : cmdNext;
        if (button->isEnabled()) button->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress &&
        (watched == txtFirstName || watched == txtLastName || watched == txtEmail) &&
        IsEnterKey(*static_cast<QKeyEvent*>(event))) {
        if (fraEditAgent->isVisible()) cmdOK_Click();
        return true;
    }
    if (watched == this && event->type() == QEvent::Close) {
        // Closing the wizard is its Cancel, asked once the request is answered.
        QTimer::singleShot(0, this, [this] { cmdCancelSetup_Click(); });
        event->ignore();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace kesta::wizard
