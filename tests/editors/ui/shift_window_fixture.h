// The fixture of the shift pattern windows' tests: the hub fixture with a
// recording hub, and the open windows found by name.
#pragma once

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>

#include "tests/editors/shift_fixture.h"
#include "tests/support/hub_fixture.h"

namespace kesta::test {

class ShiftWindowFixture : public HubFixture {
protected:
    ~ShiftWindowFixture() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "frmDay" || w->objectName() == "frmViewDay") delete w;
    }

    // The shown window of that name, or null.
    static QWidget* Shown(const char* name)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible()) return w;
        return nullptr;
    }

    template <class T>
    static T* Child(QWidget* window, const std::string& name)
    {
        T* c = window ? window->findChild<T*>(QString::fromStdString(name)) : nullptr;
        if (!c) ADD_FAILURE() << "no control " << name;
        return c;
    }

    static void Click(QWidget* window, const std::string& name)
    {
        if (auto* b = Child<QAbstractButton>(window, name)) b->click();
    }

    static void Type(QWidget* window, int box, const QString& text)
    {
        if (auto* t = Child<QLineEdit>(window, "txtShift" + std::to_string(box))) {
            t->clear();
            QTest::keyClicks(t, text);
        }
    }

    std::vector<std::string> Log() const { return LogTexts(s.gLogFile); }

    RecordingHub hub;
};

}  // namespace kesta::test
