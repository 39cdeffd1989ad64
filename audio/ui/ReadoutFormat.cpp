/*
 * Turns frequencies, bands, decibel levels, sample magnitudes and times into readout text.
 * formatFrequency and formatBand share frequencyNumber, which picks the unit and the decimals from
 * the value's size after negative inputs are floored at 0. The decibel formatters pass their
 * number through withMinus, so a leading hyphen becomes kMinus.
 */
#include "audio/ui/ReadoutFormat.h"

#include <cmath>

namespace audio::ui {

namespace {

const QChar kMinus(0x2212);
const QChar kEnDash(0x2013);
const QString kInfinity = QString(QChar(0x221e));

QString withMinus(QString number) {
    if (number.startsWith(QLatin1Char('-'))) {
        number[0] = kMinus;
    }
    return number;
}

// The number part of formatFrequency, and whether it is in kHz.
QString frequencyNumber(double hz, bool& kilo) {
    // Decimals drop as the value grows, keeping about three figures: 1234 Hz gives 1.23, 12345 Hz
    // gives 12.3, 50 Hz gives 50.0 and 440 Hz gives 440.
    kilo = hz >= 1000.0;
    if (kilo) {
        return QString::number(hz / 1000.0, 'f', hz < 10000.0 ? 2 : 1);
    }
    return QString::number(hz, 'f', hz < 100.0 ? 1 : 0);
}

} // namespace

QString formatFrequency(double hz) {
    bool kilo = false;
    const QString number = frequencyNumber(std::max(hz, 0.0), kilo);
    return number + (kilo ? QStringLiteral(" kHz") : QStringLiteral(" Hz"));
}

QString formatBand(double lowHz, double highHz) {
    bool lowKilo = false;
    bool highKilo = false;
    const QString low = frequencyNumber(std::max(lowHz, 0.0), lowKilo);
    const QString high = frequencyNumber(std::max(highHz, 0.0), highKilo);
    const QString unit = highKilo ? QStringLiteral(" kHz") : QStringLiteral(" Hz");
    // When both ends share a unit it is written once; otherwise the low end gets its own " Hz", as
    // in 861 Hz–1.03 kHz.
    if (lowKilo == highKilo) {
        return low + kEnDash + high + unit;
    }
    return low + QStringLiteral(" Hz") + kEnDash + high + unit;
}

QString formatDb(double db) {
    if (std::isinf(db) && db < 0) {
        return kMinus + kInfinity + QStringLiteral(" dB");
    }
    return withMinus(QString::number(std::lround(db))) + QStringLiteral(" dB");
}

QString formatDbfs(double value) {
    const double magnitude = std::fabs(value);
    // Written as a negated comparison so that NaN, like 0, takes the −∞ branch.
    if (!(magnitude > 0.0)) {
        return kMinus + kInfinity + QStringLiteral(" dBFS");
    }
    const double db = 20.0 * std::log10(magnitude);
    // Rounding must not turn a quiet sample into "−0.0".
    const QString number = QString::number(db, 'f', 1);
    return withMinus(number == QLatin1String("-0.0") ? QStringLiteral("0.0") : number) +
           QStringLiteral(" dBFS");
}

QString formatMilliseconds(double ms) {
    return QString::number(ms, 'f', 2) + QStringLiteral(" ms");
}

QString formatSecondsAgo(double seconds) {
    if (seconds <= 0.0) {
        return QStringLiteral("now");
    }
    return QString::number(seconds, 'f', 2) + QStringLiteral(" s ago");
}

} // namespace audio::ui
