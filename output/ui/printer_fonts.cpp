#include "output/ui/printer_fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace kesta {

void LoadPrinterFonts(WorkingState& s)
{
    const QStringList families = QFontDatabase::families();
    s.gPrinterFonts = MakeTable<std::string>(static_cast<int>(families.size()));
    int next = 0;
    for (const QString& f : families) {
        if (f.isEmpty() || f == QLatin1String(" ")) continue;
        s.gPrinterFonts.Set(f.toStdString(), next++);
    }
}

}  // namespace kesta
