/*
 * Holds the three steps' instruction texts, maps the agent, shift and final steps to what the
 * status panel and buttons show, routes each weekday page's hand-back to the next page, and
 * rewrites the agent frame's caption for the window's activation.
 */
#include "wizard/wizard_steps.h"

#include "core/agent_table.h"
#include "core/working_state.h"

namespace kesta::wizard {

// Adjacent string literals join, so this puts an empty line (two CRLFs) between paragraphs; it is
// undefined after the texts.
#define PARAGRAPH "\r\n\r\n"

const char* const SETUP_AGENTS_TEXT =
    "Welcome to the Kesta for Windows Configuration Wizard!  The following "
    "screens will prompt you for the basic information needed to create "
    "a kesta schedule." PARAGRAPH
    "First, you will add names to build an agent list.  This list "
    "is not permanent and may be edited at any time." PARAGRAPH
    "Click the Add button, then type in the agent's first and last name.  "
    "You may also configure an e-mail address for any agent, although "
    "you are not required to do so." PARAGRAPH
    "When you have finished adding all agents to the list, click Next to continue.";

const char* const SETUP_SHIFTS_TEXT =
    "The next screens will prompt you to configure the shifts for each day of the week." PARAGRAPH
    "You will enter a range of hours for each shift, as well as the number of "
    "agents per shift.  Again, this information is not permanent and may "
    "be edited at any time." PARAGRAPH "Click Next to continue.";

const char* const SETUP_COMPLETE_TEXT =
    "Congratulations, Kesta for Windows Configuration is complete!  "
    "To run the software, open your desktop's application menu and click on "
    "Kesta for Windows rev 4.0 among the Office programs.";

#undef PARAGRAPH

StepView ViewOfStep(WizardStep step)
{
    switch (step) {
        case WizardStep::Agents:
            // The install row is checked in every step; the agent step marks row 1 and keeps Back
            // off.
            return {{true, false, false, false}, 1, false, "&Next >"};
        case WizardStep::Shifts:
            return {{true, true, false, false}, 2, true, "&Next >"};
        case WizardStep::Final:
            // The final step checks rows 0 to 2, marks the last row, and turns Next into OK.
            return {{true, true, true, false}, 3, true, "&OK"};
        case WizardStep::Pages:
            // The pages cover the panel, so their step falls through to the shift step's view.
            break;
    }
    return {{true, true, false, false}, 2, true, "&Next >"};
}

int PageAfter(int day, int handBack)
{
    // Any hand-back other than abort or back moves forward: day 2 going back gives 1, and day 6
    // going forward gives 7, PAGES_FINISHED.
    if (handBack == DAY_PAGE_ABORT) return PAGES_ABORTED;
    // Back never comes from Sunday's page; should it, Sunday's page shows again.
    if (handBack == DAY_PAGE_BACK) return day > 0 ? day - 1 : 0;
    return day + 1 >= 7 ? PAGES_FINISHED : day + 1;
}

std::string ActivatedAgentFrameCaption(int agentCount)
{
    const std::string caption = AgentFrameCaption(agentCount);
    const auto paren = caption.find('(');
    // A second blank goes in just before the first '(', so "Agent list (3 agents)" becomes "Agent
    // list  (3 agents)".
    return caption.substr(0, paren) + " " + caption.substr(paren);
}

}  // namespace kesta::wizard
