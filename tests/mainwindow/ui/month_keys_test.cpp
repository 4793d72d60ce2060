// The month from the keyboard: Tab reaches the month arrows of the main
// window, and every key that moves them moves the working month by exactly
// one, through the same question a click asks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QtTest/QTest>

#include <string>

#include "core/calendar.h"
#include "mainwindow/ui/frmMain.h"
#include "tests/support/fake_commands.h"
#include "tests/support/hub_fixture.h"

namespace kesta {
namespace {

class MonthKeysTest : public test::HubFixture {
protected:
    MonthKeysTest()
    {
        test::AddAgents(s, 2);
        s.ResetVacations();
        s.ResetRestrictions();
        s.gCurrentMonth = 6;
        s.gCurrentYear = 2027;
        ComputeMonthLayout(s);
    }

    // The month counted from January of year 0, so a step across a year's end is one.
    int MonthIndex() const { return s.gCurrentYear * 12 + s.gCurrentMonth - 1; }

    // Tab from the agent list until the month arrows have the focus.
    static bool TabToMonth(frmMain& w)
    {
        w.lstAgents->setFocus();
        for (int i = 0; i < 40; ++i) {
            if (QApplication::focusWidget() == w.vscDate) return true;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        return QApplication::focusWidget() == w.vscDate;
    }

    void MarkHoliday()
    {
        s.gHolidayFlag.Set(1, 3);
        s.gHasHolidays = 1;
    }

    test::FakeCommands program;
};

TEST_F(MonthKeysTest, TabReachesTheMonthAndEveryKeyMovesExactlyOneMonth)
{
    frmMain w(s);
    w.ShowHubWindow();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(TabToMonth(w));

    struct Case {
        Qt::Key key;
        int months;
    };
    // Up is the upper arrow (the month after), Down the lower one; the keys
    // that would jump the control far step once like the arrows.
    const Case cases[] = {{Qt::Key_Up, 1},        {Qt::Key_Down, -1},     {Qt::Key_PageUp, 1}, {Qt::Key_PageDown, -1},
                          {Qt::Key_Home, 1},      {Qt::Key_End, -1},      {Qt::Key_Home, 1},   {Qt::Key_Home, 1},
                          {Qt::Key_PageDown, -1}, {Qt::Key_PageDown, -1}, {Qt::Key_End, -1},   {Qt::Key_End, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QTest::toString(c.key));
        const int before = MonthIndex();
        QTest::keyClick(QApplication::focusWidget(), c.key);
        EXPECT_EQ(MonthIndex(), before + c.months);
        EXPECT_EQ(w.labDate->text().toStdString(),
                  s.gMonthName(s.gCurrentMonth) + " " + std::to_string(s.gCurrentYear));
        // The focus stays for the next key.
        EXPECT_EQ(QApplication::focusWidget(), w.vscDate);
    }
    EXPECT_EQ(s.gCurrentMonth, 4);  // June, five steps forward and seven back
    EXPECT_TRUE(platform.messages.asked.empty());
}

TEST_F(MonthKeysTest, AKeyAsksLikeAClickAndNoKeyErasesWithoutMoving)
{
    MarkHoliday();
    frmMain w(s);
    w.ShowHubWindow();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(TabToMonth(w));

    // No: the month and its data stay, for every key that moves the control.
    for (const Qt::Key key : {Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Up}) {
        SCOPED_TRACE(QTest::toString(key));
        platform.messages.QueueAnswer(ANSWER_NO);
        const std::size_t asked = platform.messages.asked.size();
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_EQ(platform.messages.asked.size(), asked + 1);
        EXPECT_EQ(s.gCurrentMonth, 6);
        EXPECT_EQ(s.gHolidayFlag(3), 1);
        EXPECT_EQ(s.gHasHolidays, 1);
    }
    EXPECT_EQ(w.labDate->text(), QStringLiteral("June 2027"));

    // Yes to End: one month back, the month's data gone.
    platform.messages.QueueAnswer(ANSWER_YES);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    EXPECT_EQ(s.gCurrentMonth, 5);
    EXPECT_EQ(s.gHolidayFlag(3), 0);
    EXPECT_EQ(w.labDate->text(), QStringLiteral("May 2027"));
    EXPECT_EQ(QApplication::focusWidget(), w.vscDate);
}

}  // namespace
}  // namespace kesta
