#include "mainwindow/ui/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include "core/log.h"
#include "core/program_commands.h"
#include "core/text_utils.h"
#include "mainwindow/config_dump.h"
#include "mainwindow/file_commands.h"
#include "mainwindow/help.h"
#include "mainwindow/hub_view.h"
#include "mainwindow/month_selector.h"
#include "mainwindow/ui/frmAbout.h"
#include "mainwindow/ui/frmHelp.h"
#include "mainwindow/ui/pictures.h"
#include "platform/services.h"
#include "platform/ui/qt_services.h"
#include "platform/ui/window_kit.h"
#include "platform/ui/window_utils.h"

namespace kesta {

namespace {

// The design size of the area under the menu bar.
constexpr int DESIGN_WIDTH_TWIPS = 9015;
constexpr int DESIGN_HEIGHT_TWIPS = 6060;
// Highest position of the month selector's scroll bar (its design range).
constexpr int DATE_SCROLL_MAX = 32767;
constexpr int DATE_SCROLL_START = 1600;
// The engine and View/edit lists, centred in their 2055-twip frames.
constexpr int LIST_LEFT_TWIPS = 105;
constexpr int LIST_WIDTH_TWIPS = 1845;

// The status frame's caption, and what it says when the close box is pressed
// while long work runs.
constexpr const char* STATUS_CAPTION = "Status";
constexpr const char* STATUS_CLOSE_REFUSED = "Status: close when this work has ended";

// The month selector's scroll bar. Its arrows act on the press, and the
// question about month data opens inside that press: the bar would never see
// the release and its auto-repeat would go on stepping under the question.
// EndPress ends the press there, as the release would.
//
// The bar is in the window's Tab order. Every key that moves it moves it one
// step, the way one arrow click does: a jump of PageUp, PageDown, Home or End
// would be read as no month at all. A step made from the keyboard leaves the
// focus on the bar, so the next key moves on from the month shown.
class MonthScrollBar : public QScrollBar {
public:
    explicit MonthScrollBar(QWidget* parent) : QScrollBar(parent) { setFocusPolicy(Qt::StrongFocus); }
    void EndPress()
    {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(), QPointF(), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QScrollBar::mouseReleaseEvent(&release);
    }
    bool StepFromKeyboard() const { return keyStep_; }

protected:
    // The bar is small and its style draws no focus of its own: a person
    // working from the keyboard sees the focus frame around the arrows.
    void paintEvent(QPaintEvent* event) override
    {
        QScrollBar::paintEvent(event);
        if (!hasFocus()) return;
        QStylePainter painter(this);
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(1, 1, -1, -1);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        const SliderAction step = KeyStep(event);
        if (step == SliderNoAction) {
            QScrollBar::keyPressEvent(event);
            return;
        }
        keyStep_ = true;
        triggerAction(step);
        keyStep_ = false;
    }

private:
    static SliderAction KeyStep(const QKeyEvent* event)
    {
        if (event->modifiers() & ~Qt::KeypadModifier) return SliderNoAction;
        switch (event->key()) {
            case Qt::Key_Up:
            case Qt::Key_Left:
            case Qt::Key_PageUp:
            case Qt::Key_Home:
                return SliderSingleStepSub;
            case Qt::Key_Down:
            case Qt::Key_Right:
            case Qt::Key_PageDown:
            case Qt::Key_End:
                return SliderSingleStepAdd;
            default:
                return SliderNoAction;
        }
    }

    bool keyStep_ = false;
};

}  // namespace

frmMain::frmMain(WorkingState& state, QWidget* parent) : QMainWindow(parent), s_(state), hubScope_(*this)
{
    setObjectName(QStringLiteral("frmMain"));
    // A single fixed border with the minimise and close buttons; no maximise
    // button, since the window keeps its size.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowIcon(ProgramIcon());
    setWindowTitle(QString::fromUtf8(APP_TITLE));
    // The window's own font measures message texts; its controls use the
    // regular face.
    setFont(HubWindowFont());
    helpFile_ = HelpFilePath(s_);

    BuildControls();
    BuildMenus();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    Form_Load();
}

frmMain::~frmMain() = default;

void frmMain::BuildControls()
{
    central = new QWidget(this);
    central->setObjectName(QStringLiteral("central"));
    central->setFixedSize(Px(DESIGN_WIDTH_TWIPS), Px(DESIGN_HEIGHT_TWIPS));
    central->setFont(ControlFont());
    setCentralWidget(central);

    fraMenuBorder = Control<QFrame>(central, "fraMenuBorder", -45, 0, 9300, 30);
    fraMenuBorder->setFrameShape(QFrame::HLine);
    fraMenuBorder->setFrameShadow(QFrame::Sunken);

    // ---- Agent frame ----
    fraAgents = Frame(central, "fraAgents", "", 180, 165, 4125, 5715);
    lstAgents = ListBox(fraAgents, "lstAgents", 240, 360, 2070, 5130);
    cmdAdd = Button(fraAgents, "cmdAdd", "&Add", 2535, 360);
    cmdChange = Button(fraAgents, "cmdChange", "Ed&it", 2535, 840);
    cmdDelete = Button(fraAgents, "cmdDelete", "&Delete", 2535, 1320);
    cmdVacations = Button(fraAgents, "cmdVacations", "&Vacations", 2535, 3660);
    cmdRestrictions = Button(fraAgents, "cmdRestrictions", "&Restrictions", 2535, 4140);
    cmdHolidays = Button(fraAgents, "cmdHolidays", "Holida&ys", 2535, 4620);
    cmdNotes = Button(fraAgents, "cmdNotes", "&Notes", 2535, 5100);

    // ---- Month of schedule, and the status panel in its place ----
    fraDate = Frame(central, "fraDate", "Month of schedule", 4515, 165, 4305, 1095);
    labDate = Label(fraDate, "labDate", "", 240, 360, 3600, 495);
    labDate->setFont(LegacyFont(QStringLiteral("Arial"), 18, true));
    labDate->setAlignment(Qt::AlignCenter);
    labDate->setAutoFillBackground(true);
    labDate->setBackgroundRole(QPalette::Window);
    labDate->setText(QStringLiteral("January 2000"));
    vscDate = Control<MonthScrollBar>(fraDate, "vscDate", 3840, 350, 250, 510);
    vscDate->setOrientation(Qt::Vertical);
    vscDate->setRange(0, DATE_SCROLL_MAX);
    vscDate->setSingleStep(1);
    vscDate->setPageStep(1);
    vscDate->setValue(DATE_SCROLL_START);

    fraStatus = Frame(central, "fraStatus", STATUS_CAPTION, 4515, 165, 4305, 1095);
    fraStatus->hide();
    labStatusHigh = Control<QLabel>(fraStatus, "labStatusHigh", 120, 360, 4005, 255);
    labStatusHigh->setAlignment(Qt::AlignCenter);
    labStatus = Control<QLabel>(fraStatus, "labStatus", 120, 480, 4005, 255);
    labStatus->setAlignment(Qt::AlignCenter);
    picStatus = Control<QWidget>(fraStatus, "picStatus", 240, 660, 3825, 210);
    picStatus->setAutoFillBackground(true);
    picStatus->setBackgroundRole(QPalette::Window);
    picStatus->hide();
    shpStatus = Control<QFrame>(picStatus, "shpStatus", 0, -60, 15, 225);
    shpStatus->setAutoFillBackground(true);
    shpStatus->setBackgroundRole(QPalette::Highlight);

    // ---- Generate ----
    fraGenerate = Frame(central, "fraGenerate", "Generate schedule", 4515, 1365, 2055, 1815);
    // The two lists are widened inside their frames (design: left 240, width
    // 1575) so that their longest entries show whole in the substitute font.
    cmbGenerate = DropDown(fraGenerate, "cmbGenerate", LIST_LEFT_TWIPS, 480, LIST_WIDTH_TWIPS, 315);
    cmdGenerate = Button(fraGenerate, "cmdGenerate", "Genera&te", 375, 1170);

    // ---- View/edit ----
    fraViewEdit = Frame(central, "fraViewEdit", "View/edit current . . .", 6765, 1365, 2055, 1815);
    cmbViewEdit = DropDown(fraViewEdit, "cmbViewEdit", LIST_LEFT_TWIPS, 480, LIST_WIDTH_TWIPS, 315);
    cmdViewEdit = Button(fraViewEdit, "cmdViewEdit", "&View/edit", 375, 1185);

    // ---- Print and export ----
    fraPrint = Frame(central, "fraPrint", "Print schedule", 4515, 3285, 2055, 2595);
    fraExport = Frame(central, "fraExport", "Export schedule", 6765, 3285, 2055, 2595);
    static const char* const boxCaptions[6] = {"Full calendar", "Office grid",      "Tearsheet",
                                               "E-mail",        "Outlook calendar", "Calendar Creator"};
    static const int boxTops[3] = {480, 920, 1360};
    for (int i = 0; i < 6; ++i) {
        const bool print = i < 3;
        const std::string name = "chkPrint" + std::to_string(i);
        const int width = (i == 4 || i == 5) ? 1605 : 1600;
        chkPrint[static_cast<std::size_t>(i)] = Control<QCheckBox>(print ? fraPrint : fraExport, name.c_str(),
                                                                   print ? 255 : 240, boxTops[i % 3], width, 255);
        chkPrint[static_cast<std::size_t>(i)]->setText(QString::fromUtf8(boxCaptions[i]));
    }
    cmdPrint = Button(fraPrint, "cmdPrint", "&Print", 360, 1965);
    cmdExport = Button(fraExport, "cmdExport", "E&xport", 360, 1965);

    // The agent panel takes the place of the four command frames while an
    // agent is added or edited.
    fraEditAgent = Frame(central, "fraEditAgent", "Add an agent", 4515, 1365, 4305, 4515);
    fraEditAgent->hide();
    BuildAgentPanel();

    // ---- Handlers ----
    connect(lstAgents, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) lstAgents_Click();
    });
    connect(lstAgents, &QListWidget::itemDoubleClicked, this, [this] { lstAgents_DblClick(); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdChange, &QPushButton::clicked, this, [this] { cmdChange_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdVacations, &QPushButton::clicked, this, [this] { cmdVacations_Click(); });
    connect(cmdRestrictions, &QPushButton::clicked, this, [this] { cmdRestrictions_Click(); });
    connect(cmdHolidays, &QPushButton::clicked, this, [this] { cmdHolidays_Click(); });
    connect(cmdNotes, &QPushButton::clicked, this, [this] { cmdNotes_Click(); });
    connect(vscDate, &QScrollBar::valueChanged, this, [this](int position) { vscDate_Change(position); });
    connect(cmdGenerate, &QPushButton::clicked, this, [this] { Program().Generate(s_, EngineChoice()); });
    connect(cmdViewEdit, &QPushButton::clicked, this, [this] { cmdViewEdit_Click(); });
    for (std::size_t i = 0; i < chkPrint.size(); ++i) {
        QCheckBox* box = chkPrint[i];
        connect(box, &QCheckBox::clicked, this, [this, box, i] {
            // A greyed box becomes a plain two-state box once the user ticks it.
            const bool on = box->checkState() == Qt::Checked;
            if (box->isTristate()) {
                box->setTristate(false);
                box->setChecked(on);
            }
            s_.gPrintBoxes[i] = on ? 1 : 0;
        });
    }
    connect(cmdPrint, &QPushButton::clicked, this, [this] { Program().Print(s_); });
    connect(cmdExport, &QPushButton::clicked, this, [this] { Program().Export(s_); });

    // Names of the switched widgets.
    const std::vector<QWidget*> widgets{
        fraAgents,   lstAgents,   cmdAdd,   cmdChange, cmdDelete,   cmdVacations, cmdRestrictions, cmdHolidays,
        cmdNotes,    fraDate,     labDate,  vscDate,   fraGenerate, cmbGenerate,  cmdGenerate,     fraViewEdit,
        cmbViewEdit, cmdViewEdit, fraPrint, fraExport, cmdPrint,    cmdExport};
    for (QWidget* w : widgets) switches_[w->objectName().toStdString()] = [w](bool on) { w->setEnabled(on); };
    for (QCheckBox* b : chkPrint) switches_[b->objectName().toStdString()] = [b](bool on) { b->setEnabled(on); };
}

void frmMain::BuildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("menuBar"));
    bar->setFont(ControlFont());

    auto addItem = [this](QMenu* menu, const char* name, const char* caption, std::function<void()> run) {
        QAction* a = MenuItem(menu, name, caption);
        connect(a, &QAction::triggered, this, [run = std::move(run)] { run(); });
        switches_[name] = [a](bool on) { a->setEnabled(on); };
        return a;
    };
    auto generate = [this](int engine) { return [this, engine] { Program().Generate(s_, engine); }; };
    auto addMenu = [this](QWidget* parent, const char* name, const char* caption) {
        QMenu* m = Menu(parent, name, caption);
        switches_[name] = [m](bool on) { m->menuAction()->setEnabled(on); };
        return m;
    };

    mnuFile = addMenu(this, "mnuFile", "&File");
    connect(mnuFile, &QMenu::aboutToShow, this, [this] { mnuFile_Click(); });
    addItem(mnuFile, "mnuFNew", "&New kesta schedule", [this] { FileNew(s_); });
    addItem(mnuFile, "mnuFOpen", "&Open kesta schedule...", [this] { FileOpen(s_); });
    addItem(mnuFile, "mnuFSaveAs", "&Save kesta schedule as...", [this] { FileSaveAs(s_); });
    mnuFile->addSeparator();
    mnuFPrint = addMenu(mnuFile, "mnuFPrint", "&Print kesta schedule");
    mnuFile->addMenu(mnuFPrint);
    addItem(mnuFPrint, "mnuFPCalendar", "&Full calendar", [this] { modPrintIndividualFormat(1); });
    addItem(mnuFPrint, "mnuFPGrid", "&Office grid", [this] { modPrintIndividualFormat(2); });
    addItem(mnuFPrint, "mnuFPTearsheet", "&Tearsheet", [this] { modPrintIndividualFormat(3); });
    mnuFExport = addMenu(mnuFile, "mnuFExport", "E&xport kesta schedule");
    mnuFile->addMenu(mnuFExport);
    addItem(mnuFExport, "mnuFEEmail", "E-&mail", [this] { modPrintIndividualFormat(4); });
    addItem(mnuFExport, "mnuFEOutlook", "&Outlook calendar", [this] { modPrintIndividualFormat(5); });
    addItem(mnuFExport, "mnuFECreator", "Calendar C&reator", [this] { modPrintIndividualFormat(6); });
    mnuFile->addSeparator();
    // Exit ends the program at once, without the log's closing line.
    addItem(mnuFile, "mnuFExit", "E&xit", [this] {
        if (FileExit(s_)) QCoreApplication::exit(0);
    });
    bar->addMenu(mnuFile);

    mnuEdit = addMenu(this, "mnuEdit", "&Edit");
    addItem(mnuEdit, "mnuESchedule", "&Schedule", [this] { OpenFromEditMenu(ViewEditTarget::Calendar); });
    addItem(mnuEdit, "mnuEShifts", "&Daily shifts && times", [this] { OpenFromEditMenu(ViewEditTarget::DailyShifts); });
    addItem(mnuEdit, "mnuEConstraints", "&All constraints", [this] { OpenFromEditMenu(ViewEditTarget::Constraints); });
    addItem(mnuEdit, "mnuEFonts", "&Fonts && printer setup", [this] { OpenFromEditMenu(ViewEditTarget::PrintSetup); });
    bar->addMenu(mnuEdit);

    // The menu lists mixed before horizontal; the engine list does the reverse.
    mnuGenerate = addMenu(this, "mnuGenerate", "&Generate");
    addItem(mnuGenerate, "mnuGSmartRandom", "Smart&Random", generate(ENGINE_SMART_RANDOM));
    addItem(mnuGenerate, "mnuGShuffled", "S&huffled", generate(ENGINE_SHUFFLED));
    addItem(mnuGenerate, "mnuGMixed", "Serial (&mixed)", generate(ENGINE_SERIAL_MIXED));
    addItem(mnuGenerate, "mnuGHorizontal", "Serial (&horizontal)", generate(ENGINE_SERIAL_HORIZONTAL));
    bar->addMenu(mnuGenerate);

    mnuHelp = addMenu(this, "mnuHelp", "&Help");
    addItem(mnuHelp, "mnuHHelp", "Kesta for Windows &Help...", [this] { mnuHHelp_Click(); });
    addItem(mnuHelp, "mnuHDump", "&Create a configuration dump file...", [this] { DumpCreate(s_); });
    // The restored configuration shows: agents, month, caption, choices.
    mnuHOpenDump = addItem(mnuHelp, "mnuHOpenDump", "&Open a configuration dump file...", [this] {
        if (DumpOpen(s_)) Hub().ReturnToHub();
    });
    mnuHOpenDump->setVisible(false);
    mnuHelp->addSeparator();
    addItem(mnuHelp, "mnuHAbout", "&About Kesta for Windows...", [this] { mnuHAbout_Click(); });
    bar->addMenu(mnuHelp);
}

void frmMain::Switch(const std::string& name, bool on)
{
    const auto it = switches_.find(name);
    if (it != switches_.end()) it->second(on);
}

void frmMain::ApplyEnabled(const std::string& name, bool on)
{
    Switch(name, on);
}

// ---------------------------------------------------------------- handlers

void frmMain::Form_Load()
{
    modUpdateCmbViewEdit();
    cmbGenerate->clear();
    for (const char* engine : ENGINE_NAMES) cmbGenerate->addItem(QString::fromUtf8(engine));
    if (cmbViewEdit->count() > 0) cmbViewEdit->setCurrentIndex(0);
    cmbGenerate->setCurrentIndex(0);
    s_.gDateScrollValue = vscDate->value();
    ShowChoices();

    // Every command starts out as the working state and the program's commands allow.
    const HubView view = ComputeHubView(s_, ProgramCommandsInstalled());
    for (const auto& [name, on] : view.enabled) ApplyEnabled(name, on);

    // Centred on the screen.
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        const QSize size = frameGeometry().size();
        move(avail.left() + (avail.width() - size.width()) / 2, avail.top() + (avail.height() - size.height()) / 2);
    }
}

void frmMain::ShowHubWindow()
{
    show();
    raise();
    activateWindow();
    Form_Activate();
}

void frmMain::Form_Activate()
{
    EnableMainWindow();
    FillAgentList();
    labDate->setText(ToQ(MonthLabel(s_)));
    if (s_.gFocusPending == 1) cmdAdd->setDefault(true);
}

void frmMain::Form_GotFocus()
{
    SetBusyPointer(false);
    if (s_.gAgentCount > 0) SelectAgentRow(s_.gAgentListIndex);
    if (s_.gFocusPending == 1 && cmdAdd->isEnabled()) {
        cmdAdd->setFocus();
        s_.gFocusPending = 0;
    }
}

void frmMain::OpenFromEditMenu(ViewEditTarget target)
{
    // The opened window greys the hub and takes its place.
    OpenViewEditTarget(Program(), s_, target);
    SetBusyPointer(false);
}

void frmMain::cmdViewEdit_Click()
{
    SetBusyPointer(true);
    const ViewEditTarget target = ViewEditTargetOf(FromQ(cmbViewEdit->currentText()));
    if (target == ViewEditTarget::None || !ProgramCommandsInstalled()) {
        SetBusyPointer(false);
        return;
    }
    // The opened window greys the hub, takes its place and sets the default
    // pointer when it shows.
    OpenViewEditTarget(Program(), s_, target);
}

void frmMain::modPrintIndividualFormat(int n)
{
    auto print = [this] { Program().Print(s_); };
    auto exportSchedule = [this] { Program().Export(s_); };
    PrintIndividualFormat(s_, n, print, exportSchedule, [this] { ShowChoices(); });
}

void frmMain::mnuHAbout_Click()
{
    DisableMainWindow();
    SetHubPointerBusy(true);
    // The box belongs to this window, so it stays in front of it.
    frmAbout::Open(s_, ROLL_STEP_MS, this);
}

void frmMain::mnuHHelp_Click()
{
    ShowHelpWindow(s_, helpFile_);
}

void frmMain::OpenAgentWindow(const std::function<void(int agent)>& open)
{
    const int row = SelectedListRow(lstAgents);
    if (row < 0) {
        MsgBox(WrapMessage(SELECT_AGENT_MESSAGE), MSG_OK_ONLY | MSG_EXCLAMATION);
        return;
    }
    SetBusyPointer(true);
    // The opened window greys and hides the hub and gives it back when it
    // closes.
    open(row + 1);
}

void frmMain::cmdVacations_Click()
{
    OpenAgentWindow([this](int agent) { Program().OpenMonthGrid(s_, HOLIDAY_MODE_VACATIONS, agent); });
}

void frmMain::cmdRestrictions_Click()
{
    OpenAgentWindow([this](int agent) { Program().OpenRestrictions(s_, agent); });
}

// The holidays and the noted days are the office's: no agent's.
void frmMain::cmdHolidays_Click()
{
    OpenAgentWindow([this](int) { Program().OpenMonthGrid(s_, HOLIDAY_MODE_HOLIDAYS, 0); });
}

void frmMain::cmdNotes_Click()
{
    OpenAgentWindow([this](int) { Program().OpenMonthGrid(s_, HOLIDAY_MODE_NOTED_DAYS, 0); });
}

// ---------------------------------------------------------------- hub

void frmMain::DisableMainWindow()
{
    busy_ = true;
    for (const std::string& name : BusyControls()) Switch(name, false);
    DoEvents();
    if (!isVisible()) show();
    raise();
}

void frmMain::EnableMainWindow()
{
    busy_ = false;
    const HubView view = ComputeHubView(s_, ProgramCommandsInstalled());
    setWindowTitle(ToQ(view.caption));
    for (const auto& [name, on] : view.enabled) ApplyEnabled(name, on);
    modUpdateCmbViewEdit();
    ShowChoices();

    fraStatus->hide();
    fraStatus->setTitle(QString::fromUtf8(STATUS_CAPTION));
    fraDate->show();
    labStatus->clear();
    labStatusHigh->clear();
    fraAgents->setTitle(ToQ(view.agentFrameCaption));

    TakePendingAddFocus(s_, cmdAdd);
    SetBusyPointer(false);
    DoEvents();
    if (!isVisible()) show();
}

void frmMain::modUpdateCmbViewEdit()
{
    cmbViewEdit->clear();
    for (const std::string& entry : ViewEditEntries(s_)) cmbViewEdit->addItem(ToQ(entry));
    Switch("mnuESchedule", s_.gScheduleExists == 1 && ProgramCommandsInstalled());
    Switch("mnuEConstraints", HasConstraints(s_) && ProgramCommandsInstalled());
    cmbViewEdit->setCurrentIndex(0);
}

void frmMain::ShowStatus(std::string_view text)
{
    fraDate->hide();
    fraStatus->show();
    // The two status lines overlap: a text left above from an earlier phase
    // would be drawn across this one.
    labStatusHigh->clear();
    labStatus->setText(ToQ(std::string(text)));
}

void frmMain::ShowProgress(std::string_view text)
{
    labStatus->clear();
    labStatusHigh->setText(ToQ(std::string(text)));
    picStatus->show();
}

void frmMain::SetProgress(double fraction)
{
    if (!(fraction >= 0)) fraction = 0;
    if (fraction > 1) fraction = 1;
    const int width = std::max(1, Px(fraction * PROGRESS_FULL_TWIPS));
    shpStatus->setGeometry(0, Px(-60), width, Px(225));
}

void frmMain::HideProgress()
{
    picStatus->hide();
}

void frmMain::ShowChoices()
{
    // The list follows the engine a file or a run set; a pick made since stays.
    const int engine = s_.gSchedulingEngine;
    if (engine != shownEngine_ && engine >= 0 && engine < cmbGenerate->count()) cmbGenerate->setCurrentIndex(engine);
    shownEngine_ = engine;
    for (std::size_t i = 0; i < chkPrint.size(); ++i) {
        QCheckBox* box = chkPrint[i];
        const int v = s_.gPrintBoxes[i];
        if (v == 2) {
            box->setTristate(true);
            box->setCheckState(Qt::PartiallyChecked);
        } else {
            box->setTristate(false);
            box->setCheckState(v == 1 ? Qt::Checked : Qt::Unchecked);
        }
    }
}

int frmMain::EngineChoice() const
{
    return cmbGenerate->currentIndex();
}

void frmMain::ChooseEngine(int index)
{
    cmbGenerate->setCurrentIndex(index);
}

void frmMain::RevealOpenDump()
{
    mnuHOpenDump->setVisible(true);
}

bool frmMain::NoControlCanTakeFocus() const
{
    const auto children = central->findChildren<QWidget*>();
    for (const QWidget* w : children)
        if (w->focusPolicy() != Qt::NoFocus && w->isEnabled() && w->isVisible()) return false;
    return true;
}

void frmMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // The window itself takes the focus only while none of its controls can:
    // then it puts the pointer back and restores the list's selection. It
    // never re-enables itself here; only an explicit hand-back does.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && NoControlCanTakeFocus()) Form_GotFocus();
}

void frmMain::keyPressEvent(QKeyEvent* event)
{
    if (CancelPanelOnEscape(event)) return;
    QMainWindow::keyPressEvent(event);
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // Long work (Generate, print, export) shows the status panel; the window
    // is not closed under it, and the panel says why nothing happened. An open
    // agent panel or about box greys the window too, but the closing question
    // runs then as always.
    if (busy_ && fraStatus->isVisibleTo(this)) {
        WriteLog(s_, "Close request refused while the main window is busy");
        fraStatus->setTitle(QString::fromUtf8(STATUS_CLOSE_REFUSED));
        event->ignore();
        return;
    }
    if (!MainFormUnload(s_)) {
        event->ignore();
        return;
    }
    Program().EndProgram(s_);
    event->accept();
    QCoreApplication::quit();
}

// ---------------------------------------------------------------- file menu, month

void frmMain::mnuFile_Click()
{
    Switch("mnuFSaveAs", SaveAsOffered(s_) && ProgramCommandsInstalled());
}

void frmMain::vscDate_Change(int position)
{
    // One press of an arrow is one step, however long the question stays open.
    auto* bar = dynamic_cast<MonthScrollBar*>(vscDate);
    const bool fromKeyboard = bar && bar->StepFromKeyboard();
    if (bar && !fromKeyboard) bar->EndPress();
    if (MonthScroll(s_, position)) labDate->setText(ToQ(MonthLabel(s_)));
    if (fromKeyboard)
        vscDate->setFocus();
    else
        lstAgents->setFocus();
}

}  // namespace kesta
