/*
 * Checks that the agent table's insert, replace and remove moves keep every agent's names, e-mail
 * text, vacation days and shift restrictions together at its sorted row. The fixture loads agents
 * sorted as the list sorts them, with marks derived from each name, runs one move on the working
 * state, then compares both the state and a save-and-reload of the working file against the
 * expected agents in the same order. CompareAgentRows sets that order, and its results for a few
 * pairs are pinned. A seeded random sequence of 200 adds, renames and deletes repeats the check
 * after each step.
 */
#include "core/agent_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/calendar.h"
#include "core/schedule_file.h"
#include "platform/scripted_services.h"
#include "tests/support/temp_dir.h"

namespace kesta {
namespace {

// An agent as the user sees it: names, e-mail text and its own marks.
struct Agent {
    std::string first;
    std::string last;
    std::string email;
    std::set<int> days;                    // vacation days
    std::set<std::pair<int, int>> shifts;  // restricted (weekday, shift)
};

// Uses the list's own row text, so the sorting and clash checks here compare exactly what the
// table compares.
std::string RowOf(const Agent& a)
{
    return AgentRowOf(a.last, a.first);
}

// Marks that tell agents apart: derived from the name, so every agent's own
// set is known whatever number it has.
Agent Named(const std::string& last, const std::string& first)
{
    Agent a{first, last, first + "." + last + "@office.example", {}, {}};
    const std::size_t h = std::hash<std::string>{}(last + "," + first);
    // Three 5-bit slices of the hash taken mod 31 give days 1 to 31, and slices that coincide
    // leave fewer than three days; the shifts are weekday 0 to 6 and shift 1 to 6. std::hash
    // values may differ between standard libraries, so the marks are fixed only for a given build.
    for (int k = 0; k < 3; ++k) a.days.insert(static_cast<int>((h >> (k * 5)) % 31) + 1);
    a.shifts.insert({static_cast<int>(h % 7), static_cast<int>((h >> 3) % 6) + 1});
    a.shifts.insert({static_cast<int>((h >> 7) % 7), static_cast<int>((h >> 11) % 6) + 1});
    return a;
}

void SortLikeTheList(std::vector<Agent>& agents)
{
    // Stable, so rows that compare equal keep the order they were given in.
    std::stable_sort(agents.begin(), agents.end(),
                     [](const Agent& x, const Agent& y) { return CompareAgentRows(RowOf(x), RowOf(y)) < 0; });
}

class AgentTableTest : public ::testing::Test {
protected:
    AgentTableTest()
    {
        InitCalendarTables(s);
        s.gCurrentMonth = 1;  // 31 days: every vacation day is kept in the file
        s.gCurrentYear = 2027;
        s.gDaysInMonth.Set(31, 1);
        s.gIniFile = home.File("Kesta40.ini");
        s.gLogFile = home.File("Kesta40.log");
    }

    // The state holding the given agents in the list's order.
    void Load(std::vector<Agent> agents)
    {
        // Sorted first, so agent i is row i - 1 and the expected list lines up with the table.
        SortLikeTheList(agents);
        s.gAgentCount = static_cast<int>(agents.size());
        s.ResetAgentTables();
        s.ResetVacations();
        s.ResetRestrictions();
        for (int i = 1; i <= s.gAgentCount; ++i) {
            const Agent& a = agents[static_cast<std::size_t>(i - 1)];
            s.gAgentLastName.Set(a.last, i);
            s.gAgentFirstName.Set(a.first, i);
            s.gAgentEmail.Set(a.email, i);
            for (int d : a.days) s.gVacation.Set(1, d, i);
            for (auto [w, sh] : a.shifts) s.gRestriction.Set(1, w, sh, i);
        }
        s.gHasVacations = s.gHasRestrictions = 1;
    }

    // Agent i is row i - 1 of the sorted list and carries exactly its own
    // names, e-mail text, vacation days and restrictions.
    static void ExpectHolds(const WorkingState& st, std::vector<Agent> agents)
    {
        SortLikeTheList(agents);
        const int n = static_cast<int>(agents.size());
        ASSERT_EQ(st.gAgentCount, n);
        // The name, vacation and restriction tables must end at agent n, so no column of a removed
        // agent is left behind; Upper(1) and Upper(2) are the agent dimension of the two mark
        // tables.
        EXPECT_EQ(st.gAgentLastName.Upper(), n);
        EXPECT_EQ(st.gVacation.Upper(1), n);
        EXPECT_EQ(st.gRestriction.Upper(2), n);
        for (int i = 1; i <= n; ++i) {
            const Agent& a = agents[static_cast<std::size_t>(i - 1)];
            SCOPED_TRACE("agent " + std::to_string(i) + " " + RowOf(a));
            ASSERT_EQ(AgentRowOf(st.gAgentLastName(i), st.gAgentFirstName(i)), RowOf(a));
            EXPECT_EQ(st.gAgentEmail(i), a.email);
            // Every day and every shift from 1 is checked, so a mark that strays onto another
            // agent shows up as well as one that is lost.
            for (int d = 1; d <= MAX_DAY; ++d) EXPECT_EQ(st.gVacation(d, i), a.days.count(d) ? 1 : 0) << "day " << d;
            for (int w = 0; w <= 6; ++w)
                for (int sh = 1; sh <= MAX_SHIFT; ++sh)
                    EXPECT_EQ(st.gRestriction(w, sh, i), a.shifts.count({w, sh}) ? 1 : 0) << w << "/" << sh;
        }
    }

    // The same, read back from the working file.
    void ExpectSavedHolds(const std::vector<Agent>& agents)
    {
        ASSERT_TRUE(SaveSchedule(s, ""));
        // A fresh state that shares only the file paths, so everything checked comes from what
        // SaveSchedule wrote.
        WorkingState r;
        InitCalendarTables(r);
        r.gIniFile = s.gIniFile;
        r.gLogFile = s.gLogFile;
        ASSERT_TRUE(LoadSchedule(r, ""));
        ExpectHolds(r, agents);
    }

    ScriptedPlatform platform;
    test::TempHome home;
    WorkingState s;
};

TEST(AgentRows, SortWithoutRegardToCase)
{
    struct Case {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"smith, anna", "Smith, Anna", 0},
        {"Adams, Zoe", "baker, Al", -1},
        {"Baker, Al", "adams, Zoe", 1},
        {"Smith, A", "Smith, Anna", -1},
        {"", "A, B", -1},
        {"Ölund, X", "Zed, Y", 1},
    };
    // Case is ignored ("smith, anna" equals "Smith, Anna"), a prefix sorts first, the empty row
    // sorts before any other, and "Ölund" sorts after "Zed"; for these pairs the result is exactly
    // -1, 0 or 1.
    for (const auto& c : cases) EXPECT_EQ(CompareAgentRows(c.a, c.b), c.order) << c.a << " / " << c.b;
}

// The moves of the agent editor: each case starts from a set of agents,
// makes one move and lists the agents that must exist afterwards, each with
// its own marks.
TEST_F(AgentTableTest, EveryAgentKeepsItsOwnMarksThroughEachMove)
{
    const std::vector<Agent> five{Named("Adams", "Al"), Named("Baker", "Bo"), Named("Clark", "Cy"), Named("Dunn", "Di"),
                                  Named("Evans", "Ed")};
    struct Move {
        const char* name;
        std::vector<Agent> before;
        std::function<int(WorkingState&)> run;
        std::vector<Agent> after;
        int position;  // gEditAgentIndex after the move (-1: not checked)
    };
    // Last name "Aab" sorts before "Adams", so the insertion lands at row 0; "Zz" below sorts
    // after "Evans" and lands at row 5.
    Agent newcomer{"Aaron", "Aab", "", {}, {}};
    Agent last{"Zed", "Zz", "z@x", {}, {}};
    // Al keeps the marks Named gave "Adams, Al" under the new name, so the test fails if marks
    // follow the row rather than the agent.
    Agent renamedFirst = Named("Adams", "Al");
    renamedFirst.last = "Zimmer";
    renamedFirst.email = "al@zimmer";
    Agent clarkNewMail = Named("Clark", "Cy");
    clarkNewMail.email = "cy@new";
    Agent onlyRenamed = Named("Solo", "Sam");
    onlyRenamed.first = "Samuel";
    std::vector<Agent> four{Named("Adams", "Al"), Named("Baker", "Bo"), Named("Clark", "Cy"), Named("Dunn", "Di")};
    // Baker's days are set to 3 and 10 so the check after the moves can tell whether the removed
    // agent's days end up on anyone else.
    four[1].days = {3, 10};

    const std::vector<Move> moves{
        {"insertion that sorts first",
         five,
         [&](WorkingState& st) {
             return InsertAgent(st, {newcomer.first, newcomer.last, newcomer.email});
         },
         {newcomer, five[0], five[1], five[2], five[3], five[4]},
         0},
        {"insertion that sorts last",
         five,
         [&](WorkingState& st) {
             return InsertAgent(st, {last.first, last.last, last.email});
         },
         {five[0], five[1], five[2], five[3], five[4], last},
         5},
        {"insertion into an empty table",
         {},
         [&](WorkingState& st) {
             return InsertAgent(st, {last.first, last.last, last.email});
         },
         {last},
         0},
        {"re-placement in the same place",
         five,
         [&](WorkingState& st) {
             return ReplaceAgent(st, 2, {"Cy", "Clark", "cy@new"});
         },
         {five[0], five[1], clarkNewMail, five[3], five[4]},
         2},
        {"re-placement from first to last",
         five,
         [&](WorkingState& st) {
             // Renaming Adams to Zimmer moves row 0 to row 4; the other four each move up a row
             // with their own marks.
             return ReplaceAgent(st, 0, {"Al", "Zimmer", "al@zimmer"});
         },
         {five[1], five[2], five[3], five[4], renamedFirst},
         4},
        {"re-placement from last to first",
         five,
         [&](WorkingState& st) {
             return ReplaceAgent(st, 4, {"Ed", "Aa", five[4].email});
         },
         {[&] {
              Agent e = five[4];
              e.last = "Aa";
              return e;
          }(),
          five[0], five[1], five[2], five[3]},
         0},
        {"re-placement of the only agent",
         {Named("Solo", "Sam")},
         [&](WorkingState& st) {
             return ReplaceAgent(st, 0, {"Samuel", "Solo", onlyRenamed.email});
         },
         {onlyRenamed},
         0},
        {"removal of the last agent",
         five,
         [&](WorkingState& st) {
             RemoveAgent(st, 4);
             return -1;
         },
         {five[0], five[1], five[2], five[3]},
         -1},
        {"removal of the only agent",
         {Named("Solo", "Sam")},
         [&](WorkingState& st) {
             RemoveAgent(st, 0);
             return -1;
         },
         {},
         -1},
        {"removal of agent 2 of four",
         four,
         [&](WorkingState& st) {
             RemoveAgent(st, 1);
             return -1;
         },
         {four[0], four[2], four[3]},
         -1},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.name);
        // Load rebuilds the state from scratch, so each move starts from its own before list.
        Load(m.before);
        const int p = m.run(s);
        if (m.position >= 0) {
            EXPECT_EQ(p, m.position);
            EXPECT_EQ(s.gEditAgentIndex, m.position);
        }
        ExpectHolds(s, m.after);
        ExpectSavedHolds(m.after);
    }
    // Nobody holds the removed agent's days 3 and 10 unless they had them.
    Load(four);
    RemoveAgent(s, 1);
    for (int a = 1; a <= s.gAgentCount; ++a) {
        // After Baker (index 1) goes, agent 1 is four[0] and agents 2 and 3 are four[2] and
        // four[3], so the index is a except for agent 1.
        const Agent& kept = four[static_cast<std::size_t>(a == 1 ? 0 : a)];
        for (int d : {3, 10}) EXPECT_EQ(s.gVacation(d, a), kept.days.count(d) ? 1 : 0);
    }
}

TEST_F(AgentTableTest, MovesOutsideTheTableChangeNothing)
{
    const std::vector<Agent> two{Named("Adams", "Al"), Named("Baker", "Bo")};
    Load(two);
    // With two agents only indices 0 and 1 exist; -1 and 2 leave the table as it was, and
    // ReplaceAgent reports -1.
    RemoveAgent(s, -1);
    RemoveAgent(s, 2);
    EXPECT_EQ(ReplaceAgent(s, 2, {"X", "Y", ""}), -1);
    ExpectHolds(s, two);
}

// Random adds, renames and deletes: after every step row i - 1 is agent i
// with that agent's own data, and the working file says the same.
TEST_F(AgentTableTest, RandomSequenceKeepsEveryAgentWithItsRow)
{
    // A fixed seed by default, so a failure repeats; KESTA_TEST_SEED tries others.
    const char* chosen = std::getenv("KESTA_TEST_SEED");
    const unsigned seed = chosen ? static_cast<unsigned>(std::strtoul(chosen, nullptr, 10)) : 20261214U;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // Names that differ only in case, with a digit 0 to 4 added to the last name, make case-blind
    // clashes common.
    const std::vector<std::string> lasts{"Smith", "smith", "Jones", "Adams", "Young", "Brown", "Zed", "Olsen"};
    const std::vector<std::string> firsts{"Anna", "ANNA", "Bob", "Carl", "Eve", "Ian", "Pat", "Sue"};
    // Up to 20 tries for a name whose row equals no agent's under CompareAgentRows; skip excludes
    // the agent being renamed, which may keep a name equal to its own. When none is found the
    // result is nullopt and the step is skipped.
    auto freshName = [&](const std::vector<Agent>& agents, int skip) -> std::optional<Agent> {
        for (int tries = 0; tries < 20; ++tries) {
            Agent a = Named(lasts[static_cast<std::size_t>(pick(8))] + std::to_string(pick(5)),
                            firsts[static_cast<std::size_t>(pick(8))]);
            bool clash = false;
            for (int i = 0; i < static_cast<int>(agents.size()); ++i)
                if (i != skip && CompareAgentRows(RowOf(agents[static_cast<std::size_t>(i)]), RowOf(a)) == 0)
                    clash = true;
            if (!clash) return a;
        }
        return std::nullopt;
    };

    std::vector<Agent> agents;  // always in the list's order
    Load(agents);
    for (int step = 0; step < 200; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const int n = static_cast<int>(agents.size());
        // An empty list can only grow; otherwise 0 to 3 inserts, 4 to 6 renames and 7 to 9
        // deletes.
        const int op = n == 0 ? 0 : pick(10);
        if (op < 4) {
            auto a = freshName(agents, -1);
            if (!a) continue;
            // InsertAgent returns the 0-based row, and the mark tables take the 1-based agent
            // number p + 1.
            const int p = InsertAgent(s, {a->first, a->last, a->email});
            // A new agent has no marks until the user gives it some.
            for (int d : a->days) s.gVacation.Set(1, d, p + 1);
            for (auto [w, sh] : a->shifts) s.gRestriction.Set(1, w, sh, p + 1);
            agents.push_back(*a);
        } else if (op < 7) {
            // agents is kept in list order, so index q is also the row that ReplaceAgent and
            // RemoveAgent take.
            const int q = pick(n);
            auto a = freshName(agents, q);
            if (!a) continue;
            Agent& moved = agents[static_cast<std::size_t>(q)];
            moved.first = a->first;
            moved.last = a->last;
            // The step number makes each new e-mail text differ from the old one.
            moved.email = a->email + std::to_string(step);
            ReplaceAgent(s, q, {moved.first, moved.last, moved.email});
        } else {
            const int q = pick(n);
            RemoveAgent(s, q);
            agents.erase(agents.begin() + q);
        }
        SortLikeTheList(agents);
        ExpectHolds(s, agents);
        // Step 0 and every 25th step also round-trip through the working file; the final state is
        // checked once more after the loop.
        if (step % 25 == 0) ExpectSavedHolds(agents);
        // Stops at the first failing step so the trace names the step that went wrong.
        if (HasFatalFailure() || HasFailure()) return;
    }
    ExpectSavedHolds(agents);
}

}  // namespace
}  // namespace kesta
