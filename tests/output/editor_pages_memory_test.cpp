// The pages the editors print (all constraints, daily shifts and times) when
// memory runs out while one is drawn or as it ends: the page is dropped, told
// as not printed for lack of memory, and the editor gets its window back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "editors/constraints_list.h"
#include "output/constraints_page.h"
#include "output/daily_shifts_page.h"
#include "tests/output/print_fixture.h"

namespace kesta {
namespace {

struct EditorPagesMemoryTest : test::PrintFixture {};

TEST_F(EditorPagesMemoryTest, APageThatRunsOutOfMemoryIsToldNotPrintedAndTheEditorGoesOn)
{
    SetWeek({1, 2});
    ConstraintLists lists;
    lists[CONSTRAINTS_VACATION_DAYS] = {"Pat Agent101", "    March 3-5"};
    using Page = std::function<void(const std::function<void(bool)>&)>;
    const Page constraints = [&](const auto& enable) { PrintConstraintsPage(s, p, lists, enable); };
    const Page dailyShifts = [&](const auto& enable) { PrintDailyShiftsPage(s, p, enable); };
    struct Case {
        const char* document;
        const Page& print;
        int drawingCall;  // the device runs out at this drawing call
        bool atEnd;       // the device runs out as the page ends
    } cases[] = {
        {"All constraints", constraints, 3, false},
        {"All constraints", constraints, 0, true},
        {"Daily shifts and times", dailyShifts, 3, false},
        {"Daily shifts and times", dailyShifts, 0, true},
    };
    p.SetFailureReport(ReportPrintFailures);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.document) + (c.atEnd ? " at its end" : " while drawn"));
        auto recorder = std::make_shared<RecordingPrintDevice>();
        PrintDevicesScope scoped(devices, {recorder}, 0);
        recorder->outOfMemoryAt = c.drawingCall;
        recorder->outOfMemoryAtEnd = c.atEnd;
        printerLog.clear();
        platform.messages.asked.clear();
        p.SetOrientation(ORIENTATION_LANDSCAPE);
        std::vector<bool> enables;

        c.print([&](bool enabled) { enables.push_back(enabled); });

        ASSERT_EQ(recorder->documents.size(), 1u);
        EXPECT_TRUE(recorder->documents[0].abandoned);
        EXPECT_FALSE(recorder->documents[0].ended);
        ExpectToldOutOfMemory(c.document);
        EXPECT_EQ(enables, (std::vector<bool>{false, true}));
        EXPECT_EQ(p.Orientation(), ORIENTATION_LANDSCAPE);
        EXPECT_FALSE(platform.busy.IsBusy());
    }
}

}  // namespace
}  // namespace kesta
