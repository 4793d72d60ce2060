/*
 * Edits one agent's shift restrictions as a grid of seven weekday frames, each holding MAX_SHIFT
 * hidden tick boxes with wrapping labels. Open sets gRestrictionAgent first, then Form_Load fills
 * the agent chooser and shows that agent's boxes. Changing the chooser hands the boxes as ticked
 * to ChooseRestrictionAgent. OK hands them to AcceptRestrictions, while Cancel only logs. Both end
 * in Form_Unload, which sets the busy pointer and returns to the hub. The loading_ flag stays set
 * until the first agent is shown, so the chooser's own filling stores nothing.
 */
#include "editors/ui/frmRestrictions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "core/log.h"
#include "platform/services.h"
#include "platform/ui/button_keys.h"
#include "platform/ui/qt_services.h"
#include "platform/ui/window_kit.h"
#include "platform/ui/window_utils.h"

namespace kesta {

namespace {

constexpr int kFrameWidth = 4320, kFrameHeight = 1410, kFramePitch = 1530;
constexpr int kLeftColumn = 150, kRightColumn = 4545, kTop = 120;
constexpr int kBoxPitchX = 1380, kBoxPitchY = 540;

const char* const kFrameCaptions[7] = {"&Sunday shifts",   "&Monday shifts", "&Tuesday shifts", "&Wednesday shifts",
                                       "Thu&rsday shifts", "&Friday shifts", "S&aturday shifts"};

}  // namespace

frmRestrictions::frmRestrictions(WorkingState& s) : QWidget(nullptr, Qt::Window), s_(s)
{
    SetUpFixedWindow(this, "frmRestrictions", 9015, 6375);

    for (int d = 0; d <= 6; ++d) {
        // Sunday, Tuesday, Thursday and Saturday on the left, the others on the right.
        const int left = d % 2 == 0 ? kLeftColumn : kRightColumn;
        // Two frames per row, so Friday (d = 5) goes in the right column at top 120 + 1530 * 2 =
        // 3180.
        const int top = kTop + kFramePitch * (d / 2);
        const std::string frameName = "fraDay" + std::to_string(d);
        QGroupBox* frame = Frame(this, frameName.c_str(), kFrameCaptions[d], left, top, kFrameWidth, kFrameHeight);
        for (int i = 0; i < MAX_SHIFT; ++i) {
            // Three boxes per row inside a frame; shift index 4 lands at x = 150 + 1380 = 1530, y
            // = 330 + 540 = 870.
            const int x = 150 + kBoxPitchX * (i % 3);
            const int y = 330 + kBoxPitchY * (i / 3);
            const std::string suffix = std::to_string(d) + "_" + std::to_string(i);
            QCheckBox* box = CheckBox(frame, ("chkShift" + suffix).c_str(), "", x, y + 60, 255, 255);
            // Stays hidden until ShowAgentRestrictions shows the first boxes.shown[d] boxes of the
            // weekday.
            box->hide();
            QLabel* label = Label(frame, ("labShift" + suffix).c_str(), "", x + 255, y, kBoxPitchX - 285, 420);
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            label->setBuddy(box);
            chkShift[static_cast<std::size_t>(d)][static_cast<std::size_t>(i)] = box;
            labShift[static_cast<std::size_t>(d)][static_cast<std::size_t>(i)] = label;
        }
    }

    // The row after Saturday's top (120 + 1530 * 3 = 4710); the right column has only three
    // frames, so this space beside Saturday is empty.
    const int below = kTop + kFramePitch * 3;
    auto* instructions =
        Label(this, "labInstructions", RESTRICTIONS_INSTRUCTIONS, kRightColumn, below + 60, 2250, 1050);
    instructions->setWordWrap(true);
    instructions->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cmbAgents = DropDown(this, "cmbAgents", kRightColumn + 2400, below + 60, 1920, 315);
    // Adding items and calling setCurrentIndex in Form_Load also fire this, which is why
    // cmbAgents_Click returns while loading_ is set.
    connect(cmbAgents, &QComboBox::currentIndexChanged, this, [this] { cmbAgents_Click(); });

    // The offset (1920 - 1335) / 2 = 292 puts the buttons at 7237, centring a 1335 width under the
    // 1920-wide chooser.
    const int buttonLeft = kRightColumn + 2400 + (1920 - 1335) / 2;
    cmdOK = Button(this, "cmdOK", "&OK", buttonLeft, below + 525);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    cmdCancel = Button(this, "cmdCancel", "&Cancel", buttonLeft, below + 975);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

frmRestrictions* frmRestrictions::Open(WorkingState& s, int agent)
{
    // Set before construction so that Form_Load, the log line and the chooser's selection all read
    // the new agent.
    s.gRestrictionAgent = agent;
    auto* w = new frmRestrictions(s);
    OpenOverHub(w, [w] { w->Form_Load(); });
    SetBusyPointer(false);
    return w;
}

void frmRestrictions::Form_Load()
{
    WriteLog(s_, ViewingRestrictionsLogLine(s_, s_.gRestrictionAgent));
    for (const AgentChoice& c : RestrictionAgentChoices(s_)) cmbAgents->addItem(ToQ(c.name), c.agent);
    // If the agent is not in the list, findData gives -1 and nothing is selected. cmbAgents_Click
    // then sees invalid data and does nothing.
    cmbAgents->setCurrentIndex(cmbAgents->findData(s_.gRestrictionAgent));
    ShowAgentRestrictions();
    // Cleared only after the boxes show the chosen agent, so later chooser changes store the right
    // agent's boxes.
    loading_ = false;
    DoEvents();
}

void frmRestrictions::ShowAgentRestrictions()
{
    const RestrictionBoxes boxes = ShownRestrictions(s_, s_.gRestrictionAgent);
    for (std::size_t d = 0; d < 7; ++d)
        for (std::size_t i = 0; i < static_cast<std::size_t>(boxes.shown[d]); ++i) {
            chkShift[d][i]->show();
            // A break is allowed after the dash of a time range ("10:30am-12:30pm"),
            // which the line breaker otherwise keeps whole before a digit.
            labShift[d][i]->setText(ToQ(boxes.text[d][i]).replace(QChar('-'), QStringLiteral("-\u200B")));
            // The tooltip keeps the plain text, without the inserted zero-width spaces.
            labShift[d][i]->setToolTip(ToQ(boxes.text[d][i]));
            chkShift[d][i]->setChecked(boxes.ticked[d][i]);
        }
}

RestrictionBoxes frmRestrictions::ShownBoxes() const
{
    RestrictionBoxes boxes;
    // Reads every box, hidden ones included; only the ticked part of the result is filled here.
    for (std::size_t d = 0; d < 7; ++d)
        for (std::size_t i = 0; i < static_cast<std::size_t>(MAX_SHIFT); ++i)
            boxes.ticked[d][i] = chkShift[d][i]->isChecked();
    return boxes;
}

void frmRestrictions::keyPressEvent(QKeyEvent* event)
{
    if (!PressButtonForKey(this, event, cmdOK, cmdCancel)) QWidget::keyPressEvent(event);
}

void frmRestrictions::cmbAgents_Click()
{
    if (loading_) return;
    const QVariant agent = cmbAgents->currentData();
    if (!agent.isValid()) return;
    // The boxes still on screen belong to the previous agent; the grid is redrawn only when
    // ChooseRestrictionAgent returns true.
    if (ChooseRestrictionAgent(s_, ShownBoxes(), agent.toInt())) ShowAgentRestrictions();
    // The pointer is reset even when the choice changed nothing.
    SetBusyPointer(false);
}

void frmRestrictions::cmdOK_Click()
{
    // The boxes are read and stored before the window closes and its controls go away.
    AcceptRestrictions(s_, ShownBoxes());
    Form_Unload();
}

void frmRestrictions::cmdCancel_Click()
{
    // Nothing is stored; only the leaving is logged, under the agent now shown.
    WriteLog(s_, ExitingRestrictionsLogLine(s_, s_.gRestrictionAgent));
    Form_Unload();
}

void frmRestrictions::Form_Unload()
{
    // The busy pointer is switched on before control goes back to the hub.
    SetBusyPointer(true);
    CloseToHub(this);
}

}  // namespace kesta
