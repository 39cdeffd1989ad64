#pragma once

#include <QString>
#include <string>

class QFontMetrics;

namespace app {

// The text a switch button shows for a category label: "&" shown as itself rather than taken
// as a keyboard mnemonic, and broken at spaces onto as many lines as the button's width needs.
// Label bytes that are not valid UTF-8 show as replacement characters.
QString switchCaption(const std::string& label, const QFontMetrics& metrics, int width);

} // namespace app
