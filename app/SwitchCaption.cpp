/*
 * Wraps a label greedily at spaces so each line fits the given pixel width, then doubles every
 * ampersand so Qt shows it rather than taking it as a mnemonic.
 */
#include "app/SwitchCaption.h"

#include "text/Utf8.h"

#include <QFontMetrics>
#include <QStringList>

namespace app {

QString switchCaption(const std::string& label, const QFontMetrics& metrics, int width) {
    QStringList lines;
    QString line;
    for (const QString& word : text::toQString(label).split(u' ', Qt::SkipEmptyParts)) {
        const QString candidate = line.isEmpty() ? word : line + u' ' + word;
        // A word wider than `width` still gets a line of its own, because it is never broken.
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
