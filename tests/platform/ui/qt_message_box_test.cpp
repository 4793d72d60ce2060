/*
 * Checks how the message box shows a text: a short one as a plain QMessageBox, and a tall one as a
 * scrolling plain-text label inside a box that fits the available screen. Each case calls
 * WhenBoxShows before Show. The callback then runs inside the box's modal loop, looks the box
 * over, and answers with a click or a key. The test compares Show's return with the expected
 * answer, and a `looked` flag proves the callback ran.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>
#include <string>

#include "platform/scripted_services.h"
#include "platform/ui/qt_services.h"

namespace kesta {
namespace {

// The results of an export in which eighty agents failed.
std::string EightyFailures()
{
    // Eighty lines, each beginning with CRLF, so the text is far taller than a screen would hold
    // in an unscrolled box.
    std::string text;
    for (int a = 1; a <= 80; ++a)
        text += "\r\nFailed to send e-mail to agent" + std::to_string(a) + "@example.com  (Timeout was reached)";
    return text;
}

// Runs what once the modal box is up.
void WhenBoxShows(std::function<void(QWidget*)> what)
{
    // A zero-delay timer fires from the event loop, and Show's modal loop is running by then, so
    // `what` sees the box. It is captured by value because WhenBoxShows returns long before it
    // fires.
    QTimer::singleShot(0, [what] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        what(w);
    });
}

QPushButton* ButtonLabelled(QWidget* box, const QString& text)
{
    // Stripping '&' removes the mnemonic marker, so a button shown as "&Yes" matches "Yes". The
    // result is nullptr when no button matches.
    for (auto* b : box->findChildren<QPushButton*>())
        if (b->text().remove(QChar('&')) == text) return b;
    return nullptr;
}

// What a user sees of a box with a tall text: the box and its buttons on the
// screen, the whole text in a list that scrolls.
void LookAt(QWidget* box, const QRect& screen, const std::string& text, int style)
{
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Kesta results"));
    // frameGeometry includes the window frame, so the title bar must be on screen too.
    EXPECT_TRUE(screen.contains(box->frameGeometry())) << box->frameGeometry().height();
    // Every button is on the screen.
    const auto buttons = box->findChildren<QPushButton*>();
    // The cases here use only OK-only (one button) and Yes/No (two buttons).
    EXPECT_EQ(buttons.size(), (style & 7) == MSG_YES_NO ? 2 : 1);
    for (auto* b : buttons) {
        EXPECT_TRUE(b->isVisible());
        // Mapping (0,0) to global coordinates gives the button's area on the screen.
        EXPECT_TRUE(screen.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size())));
    }
    // The whole text is there, and scrolls.
    auto* area = box->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    auto* label = qobject_cast<QLabel*>(area->widget());
    ASSERT_NE(label, nullptr);
    // The label holds the text after MessageTextForDisplay, not the raw CRLF text.
    EXPECT_EQ(label->text(), MessageTextForDisplay(text));
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    // A maximum above zero means the text is taller than the visible area, so it really scrolls.
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
}

TEST(QtMessageBox, ATallTextScrollsInsideABoxThatFitsTheScreen)
{
    ScriptedPlatform platform;  // the busy pointer the box asks about
    // availableGeometry leaves out the space that desktop panels take.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const std::string text = EightyFailures();
    struct Case {
        const char* what;
        int style;
        std::function<void(QWidget*)> answer;
        int expected;
    } cases[] = {
        {"OK clicked", MSG_OK_ONLY + MSG_INFORMATION,
         [](QWidget* box) { QTest::mouseClick(ButtonLabelled(box, "OK"), Qt::LeftButton); }, ANSWER_OK},
        {"Escape on OK only", MSG_OK_ONLY + MSG_INFORMATION, [](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); },
         ANSWER_OK},
        {"Enter takes the default", MSG_YES_NO + MSG_EXCLAMATION + MSG_DEFAULT_BUTTON2,
         [](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); }, ANSWER_NO},
        {"Escape answers No", MSG_YES_NO + MSG_EXCLAMATION, [](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); },
         ANSWER_NO},
        {"Yes clicked", MSG_YES_NO + MSG_EXCLAMATION,
         [](QWidget* box) { QTest::mouseClick(ButtonLabelled(box, "Yes"), Qt::LeftButton); }, ANSWER_YES},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool looked = false;
        WhenBoxShows([&](QWidget* box) {
            looked = true;
            LookAt(box, screen, text, c.style);
            c.answer(box);
        });
        QtMessageBox messages;
        // Show returns only after the callback's key or click has closed the modal box.
        EXPECT_EQ(messages.Show(text, c.style, "Kesta results"), c.expected);
        EXPECT_TRUE(looked);
    }
}

TEST(QtMessageBox, AShortTextIsAPlainMessageBox)
{
    ScriptedPlatform platform;
    bool looked = false;
    WhenBoxShows([&](QWidget* box) {
        looked = true;
        // The cast gives null for any other dialog type, so the text check is guarded.
        auto* message = qobject_cast<QMessageBox*>(box);
        EXPECT_NE(message, nullptr);
        if (message) {
            // Show was given CRLF, and the box shows a plain '\n'.
            EXPECT_EQ(message->text(), QStringLiteral("One agent\nfailed."));
        }
        EXPECT_EQ(box->findChild<QScrollArea*>(), nullptr);
        QTest::keyClick(box, Qt::Key_Escape);
    });
    QtMessageBox messages;
    // Escape on a Yes/No box answers No.
    EXPECT_EQ(messages.Show("One agent\r\nfailed.", MSG_YES_NO + MSG_EXCLAMATION, "Kesta"), ANSWER_NO);
    EXPECT_TRUE(looked);
}

}  // namespace
}  // namespace kesta
