/*
 * Checks the window helpers. A window with Close removed refuses close requests from the window
 * manager and from QWidget::close, yet closes once through CloseByOwnButton. Other tests check
 * that a wrapped message reaches the scripted platform in lines that fit, check the hub font, and
 * check the select-all helpers. WindowManagerCloses imitates the window manager by sending a close
 * event to the native window and reporting whether it was accepted.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include "platform/scripted_services.h"
#include "platform/ui/window_utils.h"

namespace kesta {
namespace {

// What the window manager does on Alt+F4 or the title bar's Close: a close
// event sent to the native window.
bool WindowManagerCloses(QWidget& w)
{
    // A QEvent starts out accepted, so a false result means a handler ignored the request.
    QCloseEvent event;
    QCoreApplication::sendEvent(w.windowHandle(), &event);
    // Lets a hide that follows an accepted close take effect before the visibility checks.
    QCoreApplication::processEvents();
    return event.isAccepted();
}

TEST(WindowUtils, WindowWithoutCloseRefusesCloseRequests)
{
    QWidget w;
    RemoveCloseFromSystemMenu(&w);
    RemoveCloseFromSystemMenu(&w);  // a second call changes nothing
    w.show();
    // The native window must exist before WindowManagerCloses sends to windowHandle().
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_TRUE(IsCloseRemoved(&w));
    // Only the close button hint is cleared; the title hint stays, so the title bar remains.
    EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowTitleHint);

    EXPECT_FALSE(WindowManagerCloses(w));
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());

    // The window's own button still leaves it, and only once.
    EXPECT_TRUE(CloseByOwnButton(&w));
    EXPECT_FALSE(w.isVisible());
    w.show();
    // After CloseByOwnButton and a new show, close is refused again, so that path lets the window
    // go only once.
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
}

TEST(WindowUtils, RemovingCloseFromAShownDialogKeepsItShownAndItsButtonsWork)
{
    QDialog d;
    auto* ok = new QPushButton("OK", &d);
    QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
    d.show();
    // Changing a shown widget's window flags in Qt hides it, so the test checks the dialog is
    // still visible afterwards.
    RemoveCloseFromSystemMenu(&d);
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(WindowManagerCloses(d));
    EXPECT_TRUE(d.isVisible());
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST(WindowUtils, OrdinaryWindowStillCloses)
{
    QWidget w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_FALSE(IsCloseRemoved(&w));
    EXPECT_TRUE(WindowManagerCloses(w));
    EXPECT_FALSE(w.isVisible());
}

TEST(WindowUtils, MessageFromAWindowIsWrappedAndRecorded)
{
    ScriptedPlatform platform;
    const TextWidthFn saved = MessageWidthFunction();
    // The real width function is installed for the measurement, and the saved one is put back at
    // the end.
    InstallMessageWidthFunction();
    const std::string text =
        "The schedule file could not be read because it was written by a version of the program "
        "that this version does not know, or it was changed by another program.";
    QWidget w;
    auto* button = new QPushButton("Open", &w);
    QObject::connect(button, &QPushButton::clicked,
                     [&] { MsgBox(WrapMessage(text), MSG_OK_ONLY + MSG_CRITICAL, "Open schedule"); });
    w.show();
    QTest::mouseClick(button, Qt::LeftButton);
    // The scripted platform records MsgBox calls instead of showing a box.
    ASSERT_EQ(platform.messages.asked.size(), 1u);
    const RecordedMessage& m = platform.messages.asked[0];
    EXPECT_EQ(m.style, MSG_CRITICAL);
    EXPECT_EQ(m.title, "Open schedule");
    EXPECT_NE(m.text.find("\r\n"), std::string::npos);
    const TextWidthFn width = MessageWidthIn(HubWindowFont());
    std::string rejoined;
    std::size_t from = 0;
    // The recorded text is split at each CRLF. Every line must fit WRAP_WIDTH in the hub font, and
    // the lines joined with spaces must give back the original, so wrapping only turned spaces
    // into line breaks.
    for (;;) {
        const auto brk = m.text.find("\r\n", from);
        const std::string line = m.text.substr(from, brk == std::string::npos ? std::string::npos : brk - from);
        EXPECT_LE(width(line), WRAP_WIDTH) << line;
        rejoined += (rejoined.empty() ? "" : " ") + line;
        if (brk == std::string::npos) break;
        from = brk + 2;
    }
    EXPECT_EQ(rejoined, text);
    SetMessageWidthFunction(saved);
}

TEST(WindowUtils, HubFontIsBoldEightPointTwentyFive)
{
    const QFont font = HubWindowFont();
    EXPECT_TRUE(font.bold());
    // 8.25 points exactly, as a fractional point size.
    EXPECT_DOUBLE_EQ(font.pointSizeF(), 8.25);
    EXPECT_FALSE(QFontInfo(font).family().isEmpty());
    const TextWidthFn width = MessageWidthIn(font);
    EXPECT_GT(width("WWWWWWWWWW"), width("iiiiiiiiii"));
    // Widths measure real text: wide glyphs come out wider than narrow ones, and an empty string
    // measures 0.
    EXPECT_EQ(width(""), 0);
}

TEST(WindowUtils, SelectAllText)
{
    QLineEdit box("Smith");
    box.setCursorPosition(2);
    SelectAllText(&box);
    EXPECT_EQ(box.selectionStart(), 0);
    EXPECT_EQ(box.selectedText(), "Smith");

    QLineEdit focused("9am-5pm");
    SelectAllOnFocus(&focused);
    // The selection is cleared first, so only the focus-in handling can select the text again.
    focused.deselect();
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(&focused, &in);
    QCoreApplication::processEvents();
    EXPECT_EQ(focused.selectedText(), "9am-5pm");
}

}  // namespace
}  // namespace kesta
