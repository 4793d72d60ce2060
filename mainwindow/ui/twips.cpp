/*
 * Builds the fonts the windows were designed with. The first call registers Qt font substitutions,
 * so that a legacy face the machine lacks falls back to an installed family.
 */
#include "mainwindow/ui/twips.h"

#include <QStringList>

namespace kesta {

namespace {

void RegisterSubstitutes()
{
    // The static local's initializer runs only on the first call, so the substitutions are
    // registered once per process.
    static const bool done = [] {
        QFont::insertSubstitutions(
            QStringLiteral("MS Sans Serif"),
            {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
        QFont::insertSubstitutions(QStringLiteral("Arial"), {QStringLiteral("Liberation Sans")});
        QFont::insertSubstitutions(QStringLiteral("Times New Roman"), {QStringLiteral("Liberation Serif")});
        return true;
    }();
    (void)done;
}

}  // namespace

QFont LegacyFont(const QString& face, double points, bool bold)
{
    RegisterSubstitutes();
    QFont f(face);
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QFont ControlFont()
{
    return LegacyFont(QStringLiteral("MS Sans Serif"), 8.25, false);
}

}  // namespace kesta
