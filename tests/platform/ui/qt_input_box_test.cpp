#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QInputDialog>
#include <QTimer>

#include <functional>

#include "platform/ui/qt_services.h"

namespace kesta {
namespace {

// Asks with the real box; `answer` acts on the box once it shows.
std::string AskAndAnswer(const std::string& prompt, const std::string& title, const std::string& text,
                         const std::function<void(QInputDialog&)>& answer)
{
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        answer(*box);
    });
    return QtInputBox().Ask(prompt, title, text);
}

// The window manager elides a caption that does not fit its title bar, so
// the box is wide enough for the whole caption in a bold title font with the
// title bar's icon and buttons beside it, whatever its prompt.
TEST(QtInputBox, IsWideEnoughForItsCaptionAndGivesTheAnswer)
{
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics titleFont(bold);
    for (const char* title : {"Kesta for Windows rev 4.0", "Kesta for Windows rev 4.0 Setup"}) {
        for (const char* prompt : {"Enter notes for May 1.", "?"}) {
            int width = 0;
            QString shown;
            const std::string answer = AskAndAnswer(prompt, title, "Labor Day", [&](QInputDialog& box) {
                width = box.width();
                shown = box.windowTitle();
                box.setTextValue(box.textValue() + " (observed)");
                box.accept();
            });
            EXPECT_EQ(shown, title);
            EXPECT_GE(width, titleFont.horizontalAdvance(title) + 4 * titleFont.height()) << title << " / " << prompt;
            EXPECT_EQ(answer, "Labor Day (observed)");
        }
    }
    EXPECT_EQ(AskAndAnswer("Enter notes for May 1.", "Kesta", "kept?", [](QInputDialog& box) { box.reject(); }), "");
}

}  // namespace
}  // namespace kesta
