// The wizard window's steps: what each shows, and where the weekday pages
// lead.
#pragma once

#include <array>
#include <string>

namespace kesta::wizard {

enum class WizardStep { Agents, Shifts, Pages, Final };

inline constexpr const char* WIZARD_CAPTION = "Kesta for Windows rev 4.0 Configuration Wizard";

// The instruction texts of the three steps (paragraphs apart by an empty line).
extern const char* const SETUP_AGENTS_TEXT;
extern const char* const SETUP_SHIFTS_TEXT;
extern const char* const SETUP_COMPLETE_TEXT;

// The four rows of the status panel, top to bottom.
inline constexpr std::array<const char*, 4> STATUS_ROWS{"Install Kesta for Windows program files",
                                                        "Configure list of agents", "Configure daily shifts and hours",
                                                        "Finish setup"};

// What the status panel and the buttons show in the agent, shift and final
// steps (the pages cover the panel).
struct StepView {
    std::array<bool, 4> checkShown{};
    int currentRow = 0;  // its marker shows and its caption takes the marker's colour
    bool backEnabled = false;
    std::string nextCaption;
};
StepView ViewOfStep(WizardStep step);

// Next on the agent step with no agent.
inline constexpr const char* NO_AGENT_MESSAGE = "You must add at least one agent to the list before proceeding.";
inline constexpr const char* RUN_QUESTION = "Would you like to run Kesta for Windows rev 4.0 now?";
inline constexpr const char* CANCEL_QUESTION =
    "If you cancel now, Kesta for Windows may not be fully configured.  Are you sure you want to cancel?";

// The weekday whose page follows the page of day after it handed back the
// value; PAGES_ABORTED (back to the shift step) or PAGES_FINISHED (the final
// step) when no page follows.
inline constexpr int PAGES_ABORTED = -1;
inline constexpr int PAGES_FINISHED = 7;
int PageAfter(int day, int handBack);

// The agent frame's caption as the window's activation writes it: two blanks
// before the parenthesis ("Agent list  (3 agents)").
std::string ActivatedAgentFrameCaption(int agentCount);

}  // namespace kesta::wizard
