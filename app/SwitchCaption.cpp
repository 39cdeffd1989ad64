#include "app/SwitchCaption.h"

#include <QFontMetrics>
#include <QStringList>

namespace app {

QString switchCaption(const std::string& label, const QFontMetrics& metrics, int width) {
    const QString text = QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()));
    QStringList lines;
    QString line;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        const QString candidate = line.isEmpty() ? word : line + u' ' + word;
        if (!line.isEmpty() && metrics.horizontalAdvance(candidate) > width) {
            lines << line;
            line = word;
        } else {
            line = candidate;
        }
    }
    if (!line.isEmpty()) {
        lines << line;
    }
    return lines.join(u'\n').replace(u'&', QStringLiteral("&&"));
}

} // namespace app
