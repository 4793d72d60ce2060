/*
 * Shows the working month as a wall calendar of 37 cells, enough for a 31-day month starting on
 * Saturday. Each day is a CellLabel whose lines LayOutCell fits using Qt font metrics, with a
 * small label holding the day's number laid over its top right corner. Clicks on either label
 * reach labDay_MouseDown through eventFilter, which opens the day editor or announces a holiday.
 * Form_Load sets up the controls for the hub's engine choice. Form_Activate redraws every day; the
 * agent drop-down re-runs a serial engine, Reschedule re-runs Shuffled, and both mark the month as
 * unsaved.
 */
#include "generation/ui/frmWholeCalendar.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStringList>

#include <map>
#include <memory>

#include "core/hub_window.h"
#include "core/log.h"
#include "core/text_utils.h"
#include "generation/calendar_cells.h"
#include "generation/day_editor.h"
#include "generation/serial.h"
#include "generation/shuffled.h"
#include "generation/ui/frmIndividualDay.h"
#include "platform/services.h"
#include "platform/ui/qt_services.h"
#include "platform/ui/window_kit.h"
#include "platform/ui/window_utils.h"

namespace kesta {

namespace {

// These insets are used both by CellLabel's painting and by CellBoxOf, so text is laid out in
// exactly the space it is drawn in.
const int kCellBorder = 1;
const int kCellPaddingTop = 1;
const int kCellPaddingSide = 2;
const int kNumberGap = 2;  // between the first line and the day's number

// A day's cell: its background, border and the lines LayOutCell gave it,
// each drawn one line spacing below the other in the cell's font, exactly as
// they were measured. The text stays the label's text.
class CellLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Base));
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.setPen(palette().color(QPalette::Text));
        p.setFont(font());
        const QFontMetrics fm = p.fontMetrics();
        const int left = kCellBorder + kCellPaddingSide;
        // The first baseline sits one ascent below the border and padding, and each further line
        // is one lineSpacing lower, the same height QtCellMeasure reports.
        int baseline = kCellBorder + kCellPaddingTop + fm.ascent();
        for (const QString& line : text().split(QChar('\n'))) {
            p.drawText(left, baseline, line);
            baseline += fm.lineSpacing();
        }
    }
};

// The pixels a cell's lines may take.
CellBox CellBoxOf(const QLabel* cell, const QLabel* number)
{
    // The first line stops kNumberGap short of the number label. For a cell at x 12 that is 82
    // wide, with its number at x 77, the box is 82 − 6 = 76 wide, and the first line gets 77 − 12
    // − 3 − 2 = 60.
    CellBox box;
    const int inset = kCellBorder + kCellPaddingSide;
    box.width = cell->width() - 2 * inset;
    box.firstLineWidth = number->x() - cell->x() - inset - kNumberGap;
    box.height = cell->height() - 2 * kCellBorder - kCellPaddingTop;
    return box;
}

QFont CellFont(double points)
{
    return LegacyFont(QStringLiteral("MS Sans Serif"), points);
}

// Measures in the cell's font at each of its sizes.
CellMeasure QtCellMeasure()
{
    // The cache is shared through a shared_ptr because the lambdas holding it are copied into
    // CellMeasure and outlive this function. Metrics for a given point size are built once.
    auto cache = std::make_shared<std::map<double, QFontMetrics>>();
    auto metrics = [cache](double points) -> const QFontMetrics& {
        auto it = cache->find(points);
        if (it == cache->end()) it = cache->emplace(points, QFontMetrics(CellFont(points))).first;
        return it->second;
    };
    CellMeasure m;
    m.width = [metrics](std::string_view text, double points) {
        // The string_view is converted with its explicit length, since it need not end in a null
        // character.
        return metrics(points).horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    };
    m.lineHeight = [metrics](double points) { return metrics(points).lineSpacing(); };
    return m;
}

}  // namespace

frmWholeCalendar::frmWholeCalendar(WorkingState& s) : QWidget(nullptr, Qt::Window), s_(s)
{
    SetUpFixedWindow(this, "frmWholeCalendar", 9015, 6375);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setFont(HubWindowFont());

    static const char* kDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    for (int i = 0; i < 7; ++i) {
        const std::string name = "labDayName" + std::to_string(i);
        auto* l = Label(this, name.c_str(), kDayNames[i], 180 + 1230 * i, 195, 1230, 255);
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        labDayName[static_cast<std::size_t>(i)] = l;
    }
    // Each row holds seven cells, with i % 7 as the column and i / 7 as the row. Cell 9, for
    // example, is at left 180 + 2460 = 2640 and top 495 + 900 = 1395.
    for (int i = 0; i < 37; ++i) {
        const int left = 180 + 1230 * (i % 7);
        const int top = 495 + 900 * (i / 7);
        const std::string dayName = "labDay" + std::to_string(i);
        // The first line shares its row with the day's number in the top
        // right corner.
        QLabel* day = Control<CellLabel>(this, dayName.c_str(), left, top, 1230, 900);
        day->setTextFormat(Qt::PlainText);
        day->hide();
        // The filter is installed on both the day and number labels, so a click anywhere in a cell
        // reaches eventFilter.
        day->installEventFilter(this);
        labDay[static_cast<std::size_t>(i)] = day;

        const std::string numberName = "labNumber" + std::to_string(i);
        // The number label is 255 wide at left + 975, so it ends flush with the cell's right edge.
        auto* number = Label(this, numberName.c_str(), "", left + 975, top, 255, 255);
        number->setAlignment(Qt::AlignCenter);
        number->hide();
        number->installEventFilter(this);
        labNumber[static_cast<std::size_t>(i)] = number;
    }
    labInstruction = Label(this, "labInstruction", "Click a day to view or edit its contents.", 3000, 5280, 3015, 555);
    labInstruction->setWordWrap(true);

    cmdOK = Button(this, "cmdOK", "&OK", 2985, 5850);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    cmdReschedule = Button(this, "cmdReschedule", "&Reschedule", 4670, 5850);
    cmdReschedule->hide();
    connect(cmdReschedule, &QPushButton::clicked, this, [this] { cmdReschedule_Click(); });

    cmbAgents = DropDown(this, "cmbAgents", 4680, 5880, 1335, 315);
    cmbAgents->hide();
    // Filling and presetting the list in Form_Load also emits this signal; loading_ makes
    // cmbAgents_Click ignore those emissions.
    connect(cmbAgents, &QComboBox::currentIndexChanged, this, [this] { cmbAgents_Click(); });
}

frmWholeCalendar* frmWholeCalendar::Open(WorkingState& s)
{
    auto* w = new frmWholeCalendar(s);
    // Form_Load is passed as the loading step that OpenOverHub runs.
    OpenOverHub(w, [w] { w->Form_Load(); });
    // The caption names the file whose month is on screen. The hub's own
    // caption catches up only when the hub is active again, so a file opened
    // a moment ago would otherwise show under the previous file's name.
    w->setWindowTitle(ToQ(HubCaption(s)));
    w->Form_Activate();
    return w;
}

void frmWholeCalendar::Form_Load()
{
    RemoveCloseFromSystemMenu(this);
    WriteLog(s_, "Viewing generated schedule");
    frmIndividualDay::FillDayEditorCombos(s_);
    // The engine on screen is the one the hub's engine list shows, whatever
    // produced the grid: Generate runs that one too.
    const int engine = Hub().EngineChoice();
    if (engine == ENGINE_SERIAL_HORIZONTAL || engine == ENGINE_SERIAL_MIXED) {
        labInstruction->setText(
            "Click on any day to view its contents.  Use the dropdown to change the initial agent.");
        cmbAgents->show();
        for (int a = 1; a <= s_.gAgentCount; ++a) cmbAgents->addItem(ToQ(s_.gAgentDisplayName(a)));
        // A last base agent equal to the agent count wraps around to 0, so with 5 agents a value
        // of 5 selects row 0 and a value of 2 selects row 2. A value outside the list selects
        // nothing.
        const int pos = s_.gLastBaseAgent == s_.gAgentCount ? 0 : s_.gLastBaseAgent;
        cmbAgents->setCurrentIndex(pos >= 0 && pos < cmbAgents->count() ? pos : -1);
        // The list shows where the month on screen started, so choosing any
        // other position runs the engine again.
        s_.gCalendarAgentIndex = cmbAgents->currentIndex();
    } else {
        // Without the drop-down, the instruction is moved right.
        labInstruction->move(Px(3175), labInstruction->y());
    }
    if (engine == ENGINE_SMART_RANDOM || engine < 0) {
        // 180 + 3690 + 615 − 667.5 = 3817.5 twips, which centres OK under the Wednesday column.
        const double left = 180 + 1230 * 3 + 1230 / 2.0 - 1335 / 2.0;  // under Wednesday
        cmdOK->move(Px(left), cmdOK->y());
    }
    if (engine == ENGINE_SHUFFLED) cmdReschedule->show();
    s_.gScheduleExists = 1;
    SetBusyPointer(false);
    DoEvents();
    // Cleared last, so selection changes made while loading run no engine.
    loading_ = false;
}

void frmWholeCalendar::Form_Activate()
{
    // All cells are hidden first, because another month can occupy different cells.
    for (int c = 0; c < 37; ++c) {
        labDay[static_cast<std::size_t>(c)]->hide();
        labNumber[static_cast<std::size_t>(c)]->hide();
    }
    const CellMeasure measure = QtCellMeasure();
    for (int d = 1; d <= s_.DaysInWorkingMonth(); ++d) {
        const int c = CalendarCellOfDay(s_, d);
        if (c < 0 || c > 36) continue;
        QLabel* cell = labDay[static_cast<std::size_t>(c)];
        const CellContent content = CalendarCellContent(s_, d);
        const CellLayout layout = LayOutCell(content, CellBoxOf(cell, labNumber[static_cast<std::size_t>(c)]), measure);
        QStringList lines;
        for (const std::string& line : layout.lines) lines << ToQ(line);
        cell->setFont(CellFont(layout.points));
        cell->setText(lines.join(QChar('\n')));
        cell->setToolTip(ToQ(CalendarCellToolTip(content)));
        labDay[static_cast<std::size_t>(c)]->show();
        labNumber[static_cast<std::size_t>(c)]->setText(QString::number(d));
        labNumber[static_cast<std::size_t>(c)]->show();
        // Raised so the day label does not cover the number.
        labNumber[static_cast<std::size_t>(c)]->raise();
    }
    show();
    SetBusyPointer(false);
}

void frmWholeCalendar::cmbAgents_Click()
{
    if (loading_ || !isVisible()) return;
    const int pos = cmbAgents->currentIndex();
    // The position the month was built from does not run the engine again.
    if (pos == s_.gCalendarAgentIndex) return;
    SetBusyPointer(true);
    // Visible cells are emptied before the run, so stale text is not shown during it.
    for (auto* l : labDay)
        if (l->isVisible()) l->clear();
    // With nothing selected, the first agent is used.
    if (cmbAgents->currentIndex() < 0 && cmbAgents->count() > 0) cmbAgents->setCurrentIndex(0);
    int start = cmbAgents->currentIndex();
    s_.gScratch = start;
    const int engine = Hub().EngineChoice();
    // Only the two serial engines regenerate here; for any other engine the month is left as it
    // was but is still marked unsaved.
    if (engine == ENGINE_SERIAL_HORIZONTAL)
        GenerateSerialHorizontal(s_, start);
    else if (engine == ENGINE_SERIAL_MIXED)
        GenerateSerialMixed(s_, start);
    s_.gCalendarAgentIndex = cmbAgents->currentIndex();
    // The month is new: the closing question must offer to save it.
    s_.gDirty = DirtyState::Dirty;
    Form_Activate();
}

void frmWholeCalendar::cmdReschedule_Click()
{
    SetBusyPointer(true);
    // The draw counter starts at 0, as GenerateShuffled expects from its callers.
    int counter = 0;
    GenerateShuffled(s_, counter, *Services().random);
    s_.gDirty = DirtyState::Dirty;
    Form_Activate();
}

void frmWholeCalendar::labDay_MouseDown(int cell)
{
    // Clicks on cells outside the range or not showing a day are ignored.
    if (cell < 0 || cell > 36 || !labDay[static_cast<std::size_t>(cell)]->isVisible()) return;
    s_.gCalendarDay = CalendarDayOfCell(s_, cell);
    // A day flagged as a holiday only reports its name and opens no editor.
    if (s_.gHolidayFlag(s_.gCalendarDay) == 1) {
        MsgBox(WrapMessage(s_.gMonthName(s_.gCurrentMonth) + " " + std::to_string(s_.gCalendarDay) + " is " +
                           s_.gHolidayName(s_.gCalendarDay) + "."),
               MSG_INFORMATION);
        return;
    }
    SetBusyPointer(true);
    DoEvents();
    // The day editor hides this view and shows it again, redrawn, when it closes.
    QPointer<frmWholeCalendar> back(this);
    frmIndividualDay::Instance(s_)->OpenOver(this, [back] {
        if (back) back->ShowAgain();
    });
}

void frmWholeCalendar::ShowAgain()
{
    Form_Activate();
}

void frmWholeCalendar::cmdOK_Click()
{
    SetBusyPointer(true);
    DoEvents();
    WriteLog(s_, "Closing generated schedule");
    CloseToHub(this);
    SetBusyPointer(false);
}

bool frmWholeCalendar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // A press on any day or number label is consumed after being routed by cell index; all
        // other events go to QWidget.
        for (int i = 0; i < 37; ++i) {
            if (watched == labDay[static_cast<std::size_t>(i)] || watched == labNumber[static_cast<std::size_t>(i)]) {
                labDay_MouseDown(i);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace kesta
