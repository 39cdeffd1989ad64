#pragma once

#include <QString>

namespace audio::ui {

// How the displays' readouts write their figures. Minus signs are real minus signs, which read
// better than hyphens in small type.

// "21.5 Hz", "440 Hz", "1.25 kHz", "12.5 kHz": Hz below 1000, kHz from there on.
QString formatFrequency(double hz);
// "172–344 Hz", "861 Hz–1.03 kHz", "1.12–1.41 kHz".
QString formatBand(double lowHz, double highHz);
// "−23 dB"; "−∞ dB" for no energy at all.
QString formatDb(double db);
// "−12.0 dBFS"; "−∞ dBFS" for a sample of exactly 0.
QString formatDbfs(double value);
// "5.80 ms".
QString formatMilliseconds(double ms);
// "0.84 s ago"; "now" for the newest column.
QString formatSecondsAgo(double seconds);

} // namespace audio::ui
