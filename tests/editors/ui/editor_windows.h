// Helpers of the constraint editors' window tests.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QtTest/QTest>

#include <functional>

#include "core/working_state.h"
#include "generation/engine_observer.h"
#include "generation/serial.h"
#include "generation/shuffled.h"
#include "generation/smart_random.h"
#include "tests/generation/month_fixture.h"

namespace kesta::test {

inline void ClickButton(QWidget* window, const QString& name)
{
    QPushButton* button = window->findChild<QPushButton*>(name);
    ASSERT_TRUE(button) << name.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

// True once the window has closed and been deleted.
template <class W>
bool Gone(const QPointer<W>& window)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return window.isNull();
}

// The visible top-level window of the class, or null.
template <class W>
W* ShownWindow()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* w = qobject_cast<W*>(top); w && w->isVisible()) return w;
    return nullptr;
}

// Fills the working month with each engine in turn (several draws or start
// agents each) and calls check with the engine's name after every run.
inline void RunEveryEngine(WorkingState& s, const std::function<void(const char* engine)>& check)
{
    for (unsigned long long seed = 1; seed <= 5; ++seed) {
        testing::SeededRandom random(seed);
        SilentObserver observer;
        s.gSchedule.Reset();
        GenerateSmartRandom(s, random, observer);
        check("SmartRandom");
        int counter = 0;
        EXPECT_EQ(GenerateShuffled(s, counter, random).forcedPlacements, 0);
        check("Shuffled");
    }
    for (int start = 0; start < s.gAgentCount; ++start) {
        s.gSchedule.Reset();
        int agent = start;
        GenerateSerialHorizontal(s, agent);
        check("Serial horizontal");
        s.gSchedule.Reset();
        agent = start;
        GenerateSerialMixed(s, agent);
        check("Serial mixed");
    }
}

}  // namespace kesta::test
