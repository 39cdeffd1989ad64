/*
 * Checks that the figures each view reports for a point agree with what it drew there. Formatter
 * strings are compared with literal text. Tones are fed to the spectrogram and spectrum views, the
 * brightest row or tallest bar is found by probing the picture, and the reading at that spot must
 * name a band holding the tone and the level a half-scale sine should give. Bin layouts rebuilt
 * here give the tolerance on the band edges. Bar and oscilloscope column mappings are checked on
 * their own, then through the oscilloscope view's readout text.
 */
#include "audio/ui/OscilloscopeView.h"
#include "audio/ui/ReadoutFormat.h"
#include "audio/ui/SpectrogramView.h"
#include "audio/ui/SpectrumRenderer.h"
#include "audio/ui/SpectrumView.h"

#include "ImageProbe.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace audio::ui {
namespace {

// The spectrogram analyses at half the scope rate, so its Nyquist limit is 11025 Hz and every
// spectrogram tone below stays under it.
constexpr double kSpectrogramRate = 22050.0;
constexpr double kScopeRate = 44100.0;
// The compact build's displays.
const QSize kSpectrogramSize(617, 241);
const QSize kSpectrumSize(617, 89);

// Frequencies keep three significant figures and switch to kHz at 1000 Hz. A band shows its unit
// once when both ends share it, and on both ends when they differ. dB values use a true minus sign
// and whole numbers. dBFS takes the magnitude of a sample, keeps one decimal, and shows zero as
// minus infinity. Zero seconds ago reads "now".
TEST(ReadoutFormat, WritesFiguresAsTheReadoutShowsThem) {
    EXPECT_EQ(formatFrequency(21.53), "21.5 Hz");
    EXPECT_EQ(formatFrequency(440.2), "440 Hz");
    EXPECT_EQ(formatFrequency(1250.0), "1.25 kHz");
    EXPECT_EQ(formatFrequency(12500.0), "12.5 kHz");
    EXPECT_EQ(formatBand(172.3, 344.5), QString::fromUtf8("172\u2013345 Hz"));
    EXPECT_EQ(formatBand(861.3, 1033.6), QString::fromUtf8("861 Hz\u20131.03 kHz"));
    EXPECT_EQ(formatDb(-23.4), QString::fromUtf8("\u221223 dB"));
    EXPECT_EQ(formatDb(2.0), "2 dB");
    EXPECT_EQ(formatDbfs(0.5), QString::fromUtf8("\u22126.0 dBFS"));
    EXPECT_EQ(formatDbfs(-1.0), "0.0 dBFS") << "the sign of a sample is not a level";
    EXPECT_EQ(formatDbfs(0.0), QString::fromUtf8("\u2212\u221e dBFS"));
    EXPECT_EQ(formatMilliseconds(5.804), "5.80 ms");
    EXPECT_EQ(formatSecondsAgo(0.0), "now");
    EXPECT_EQ(formatSecondsAgo(0.8359), "0.84 s ago");
}

// Parameter for the tone tests: the axis the view draws on and the sine frequency fed to it.
struct Tone {
    FrequencyScale scale;
    double hz;
};

// Lets googletest print a failing parameter as, for example, "440 Hz on the log axis" instead of
// raw bytes.
void PrintTo(const Tone& t, std::ostream* out) {
    *out << t.hz << " Hz on the " << (t.scale == FrequencyScale::Linear ? "linear" : "log")
         << " axis";
}

// How far from its band a tone may still be named: a bin of the analysis that drew the row.
double binSpacing(const BinLayout& layout, const FrequencyBand& band, FrequencyScale scale) {
    // The band is turned back into FFT bins, and the tier whose half-open range [offset, offset +
    // bins) holds the first bin supplies the spacing. If no tier holds it, the slack is zero and
    // the band edges must hold the tone exactly.
    const BinRange bins = binsForBand(layout, band, scale == FrequencyScale::Logarithmic);
    for (const BinLayout::Tier& tier : layout.tiers) {
        if (bins.first >= tier.offset && bins.first < tier.offset + tier.bins) {
            return tier.binHz;
        }
    }
    return 0.0;
}

// Sizes the view to the compact display, switches only the frequency axis, and feeds one second of
// sine (22050 samples at 22050 Hz). Settings are copied, edited and set back so that every other
// default is kept.
SpectrogramView& spectrogramHearing(SpectrogramView& view, const Tone& tone, float amplitude) {
    view.resize(kSpectrogramSize);
    SpectrogramSettings settings = view.settings();
    settings.frequencyScale = tone.scale;
    view.setSettings(settings);
    view.addSamples(test::sine(tone.hz, kSpectrogramRate, 22050, amplitude));
    return view;
}

class SpectrogramTone : public testing::TestWithParam<Tone> {};

// The brightest row of the newest column must read as a band within one bin of the tone, at about
// the tone's level, and the text readout must be built from those same figures.
TEST_P(SpectrogramTone, LandsOnTheRowTheReadoutNames) {
    SpectrogramView view;
    spectrogramHearing(view, GetParam(), 0.5f);
    const QImage picture = view.picture().image();
    // The newest column is drawn at the right-hand edge.
    const int newest = picture.width() - 1;
    const int row = test::brightestRow(picture, newest);

    const auto reading = view.picture().readingAt({newest, row});
    ASSERT_TRUE(reading);
    // Rebuilt with the analysis parameters the test expects the view to use, so the slack matches
    // the resolution of the row that was hit.
    const BinLayout layout = binLayout(kSpectrogramRate, 512, 4096);
    const double slack = binSpacing(layout, reading->band, GetParam().scale);
    EXPECT_GE(GetParam().hz, reading->band.lowHz - slack);
    EXPECT_LE(GetParam().hz, reading->band.highHz + slack);
    ASSERT_TRUE(reading->levelDb);
    // A half-scale sine reads 6 dB down, less what falling between bins costs (at most 1.5 dB).
    EXPECT_NEAR(*reading->levelDb, -6.0, 1.6);
    // Readout text is centre frequency, level and age, joined by a spaced middle dot. The newest
    // column is always "now".
    EXPECT_EQ(view.readoutAt({newest, row}),
              formatFrequency(reading->band.middleHz) + QString::fromUtf8("  \u00b7  ") +
                  formatDb(*reading->levelDb) + QString::fromUtf8("  \u00b7  now"));
}

// Linear tones span low to near Nyquist. Log tones go down to 30 Hz, where the log axis most needs
// fine resolution.
INSTANTIATE_TEST_SUITE_P(Tones, SpectrogramTone,
                         testing::Values(Tone{FrequencyScale::Linear, 440.0},
                                         Tone{FrequencyScale::Linear, 3000.0},
                                         Tone{FrequencyScale::Linear, 9876.0},
                                         Tone{FrequencyScale::Logarithmic, 30.0},
                                         Tone{FrequencyScale::Logarithmic, 110.0},
                                         Tone{FrequencyScale::Logarithmic, 440.0},
                                         Tone{FrequencyScale::Logarithmic, 3000.0}));

// Two tones an octave apart at 30 and 60 Hz must show as separate peaks on the log axis with a dip
// between them.
TEST(SpectrogramReadout, LogarithmicAxisResolvesLowTonesAnOctaveApart) {
    SpectrogramView view;
    view.resize(kSpectrogramSize);
    SpectrogramSettings settings = view.settings();
    settings.frequencyScale = FrequencyScale::Logarithmic;
    view.setSettings(settings);
    auto low = test::sine(30.0, kSpectrogramRate, 22050, 0.5f);
    const auto higher = test::sine(60.0, kSpectrogramRate, 22050, 0.5f);
    for (std::size_t i = 0; i < low.size(); ++i) {
        // Averaging the two half-scale sines leaves each at quarter scale, and the sum can never
        // exceed half scale.
        low[i] = 0.5f * (low[i] + higher[i]);
    }
    view.addSamples(low);

    const SpectrogramImage& picture = view.picture();
    const int newest = picture.size().width() - 1;
    const auto levelNear = [&](double hz) {
        const FrequencyAxis axis = picture.axis();
        const int rows = picture.size().height();
        // The axis position runs from 0 at the bottom to 1 at the top, while rows count down from
        // the top. For example, position 0.5 with 241 rows gives row 240 − 120 = 120.
        const int row = rows - 1 - static_cast<int>(axis.positionOf(hz) * rows);
        // value() throws when the column holds no level, which fails the test instead of reading
        // garbage.
        return picture.readingAt({newest, row})->levelDb.value();
    };
    // Each tone is at quarter scale: 12 dB down.
    EXPECT_GT(levelNear(30.0), -14.0);
    EXPECT_GT(levelNear(60.0), -14.0);
    // The geometric mean, about 42.4 Hz, lies midway between the tones on a log axis, so it is the
    // point furthest from both.
    EXPECT_LT(levelNear(std::sqrt(30.0 * 60.0)), -30.0) << "a gap between the two tones";
}

TEST(SpectrogramReadout, TellsHowLongAgoEachColumnWasHeard) {
    SpectrogramView view;
    view.resize(kSpectrogramSize);
    // 256 × 40 samples is exactly forty 256-sample hops, so exactly forty columns hold data.
    view.addSamples(test::sine(1000.0, kSpectrogramRate, 256 * 40, 0.5f));
    const SpectrogramImage& picture = view.picture();
    const int newest = picture.size().width() - 1;
    // 256 / 22050 is about 11.6 ms per column, so column 39 back reads about 0.453 s ago.
    const double secondsPerColumn = 256 / kSpectrogramRate;
    for (int back : {0, 1, 10, 39}) {
        const auto reading = picture.readingAt({newest - back, 10});
        ASSERT_TRUE(reading && reading->secondsAgo) << back;
        EXPECT_NEAR(*reading->secondsAgo, back * secondsPerColumn, 1e-9);
    }
    // One column past the forty still lies inside the picture, so it gives a reading, but that
    // reading has no level.
    const auto unheard = picture.readingAt({newest - 40, 10});
    ASSERT_TRUE(unheard);
    EXPECT_FALSE(unheard->levelDb) << "nothing heard there yet";
    EXPECT_FALSE(picture.readingAt({newest + 1, 10})) << "outside the picture";
}

class SpectrumTone : public testing::TestWithParam<Tone> {};

// Runs the same check on the spectrum view: the tallest bar must name a band holding the tone, at
// about −6 dB, and be neither empty nor full.
TEST_P(SpectrumTone, LandsOnTheBarTheReadoutNames) {
    SpectrumView view;
    view.resize(kSpectrumSize);
    SpectrumSettings settings = view.settings();
    settings.frequencyScale = GetParam().scale;
    view.setSettings(settings);
    // 4096 samples at 44100 Hz are fed as a single frame.
    view.showFrame(test::sine(GetParam().hz, kScopeRate, 4096, 0.5f));

    const QImage& picture = view.contentImage();
    int tallestX = 0;
    int tallest = -1;
    for (int x = 0; x < picture.width(); ++x) {
        int lit = 0;
        // Counts lit pixels upward from the bottom until the first unlit one, which gives the bar
        // height in that column.
        for (int y = picture.height() - 1; y >= 0 && test::isLit(picture.pixel(x, y)); --y) {
            ++lit;
        }
        // The strict comparison keeps the leftmost of several equally tall columns.
        if (lit > tallest) {
            tallest = lit;
            tallestX = x;
        }
    }
    const auto reading = view.readingAt({tallestX, 0});
    ASSERT_TRUE(reading);
    const BinLayout layout = binLayout(kScopeRate, 256, 4096);
    // Linear bars are single bins, so a tone between bin centres can sit up to half a bin outside
    // a bar. Log bars are bands whose edges must hold the tone exactly.
    const double slack =
        GetParam().scale == FrequencyScale::Logarithmic ? 0.0 : 0.5 * layout.tiers[0].binHz;
    EXPECT_GE(GetParam().hz, reading->band.lowHz - slack);
    EXPECT_LE(GetParam().hz, reading->band.highHz + slack);
    // A clipped value of 0 means the level lies within the bar's range. Judging by the next test,
    // 1 means a full bar and −1 an empty one.
    EXPECT_EQ(reading->clipped, 0);
    EXPECT_NEAR(reading->levelDb, -6.0, 1.6);
}

// 344.5 and 3445.3 Hz are bins 2 and 20 of a 256-point FFT at 44100 Hz. 15000 Hz falls between
// bins, and the log tones reach from 50 Hz to 18 kHz.
INSTANTIATE_TEST_SUITE_P(Tones, SpectrumTone,
                         testing::Values(Tone{FrequencyScale::Linear, 344.5},
                                         Tone{FrequencyScale::Linear, 3445.3},
                                         Tone{FrequencyScale::Linear, 15000.0},
                                         Tone{FrequencyScale::Logarithmic, 50.0},
                                         Tone{FrequencyScale::Logarithmic, 440.0},
                                         Tone{FrequencyScale::Logarithmic, 5000.0},
                                         Tone{FrequencyScale::Logarithmic, 18000.0}));

TEST(SpectrumReadout, ThirdOctaveBandsRunFrom20HzToNyquist) {
    SpectrumSettings settings;
    settings.frequencyScale = FrequencyScale::Logarithmic;
    const SpectrumBands bands = spectrumBands(settings);
    ASSERT_EQ(bands.bands.size(), 31u);
    EXPECT_NEAR(bands.bands.front().middleHz, 20.0, 0.1);
    EXPECT_NEAR(bands.bands.back().middleHz, 20000.0, 100.0);
    EXPECT_DOUBLE_EQ(bands.bands.back().highHz, 22050.0);
    for (std::size_t i = 1; i < bands.bands.size(); ++i) {
        EXPECT_NEAR(bands.bands[i].lowHz, bands.bands[i - 1].highHz, 1e-9);
        // The bars lie side by side in equal widths along the axis.
        EXPECT_NEAR(bands.axis.positionOf(bands.bands[i].middleHz),
                    (static_cast<double>(i) + 0.5) / bands.bands.size(), 1e-9);
    }
}

TEST(SpectrumReadout, EmptyAndFullBarsSayWhichWayTheLevelLies) {
    SpectrumView view;
    view.resize(kSpectrumSize);
    // A full-scale tone at bin 20 fills its bar, while bar 100 lies far from the tone and stays
    // empty.
    view.showFrame(test::sine(3445.3, kScopeRate, 256, 1.0f));
    // Built independently with the view's content width and 128 entries, so its bar edges must
    // match the view's own.
    const BarGeometry geometry(view.contentImage().width(), 128);
    const auto full = view.readingAt({geometry.left(20), 0});
    const auto empty = view.readingAt({geometry.left(100), 0});
    ASSERT_TRUE(full && empty);
    EXPECT_EQ(full->clipped, 1);
    // With the +3 dB gain, a level of −3 dB already fills the bar, so a full bar can only say "at
    // least −3".
    EXPECT_FLOAT_EQ(full->levelDb, -3.0f) << "full height is 0 dB after the 3 dB gain";
    EXPECT_EQ(empty->clipped, -1);
    // The empty end is 60 dB (20 steps of 3 dB) below −3, which gives −63, and the readout marks
    // it with "≤".
    EXPECT_FLOAT_EQ(empty->levelDb, -63.0f);
    EXPECT_TRUE(view.readoutAt({geometry.left(100), 0}).contains(QChar(0x2264)));
}

// For widths with both more and fewer columns than entries, every column must map to the bar whose
// left edge is at or before it and whose successor starts after it. Columns outside the width map
// to −1.
TEST(BarGeometry, EveryColumnBelongsToTheBarWhoseSlotHoldsIt) {
    for (const auto& [width, entries] :
         {std::pair{607, 128}, std::pair{935, 128}, std::pair{607, 31}, std::pair{64, 128}}) {
        const BarGeometry geometry(width, entries);
        for (int x = 0; x < width; ++x) {
            const int bar = geometry.barAt(x);
            ASSERT_GE(bar, 0);
            ASSERT_LE(geometry.left(bar), x);
            ASSERT_TRUE(bar + 1 == geometry.count() || geometry.left(bar + 1) > x);
        }
        EXPECT_EQ(geometry.barAt(-1), -1);
        EXPECT_EQ(geometry.barAt(width), -1);
    }
}

// Columns spread the samples end to end. Column 304 of 607 maps to 304 × 511 / 606 ≈ 256.3, which
// names sample 256. No samples, or a column past the width, gives no sample.
TEST(OscilloscopeReadout, NamesTheSampleUnderTheColumn) {
    // First and last samples sit on the first and last columns.
    EXPECT_EQ(sampleAtColumn(512, 607, 0), 0u);
    EXPECT_EQ(sampleAtColumn(512, 607, 606), 511u);
    EXPECT_EQ(sampleAtColumn(512, 607, 304), 256u);
    EXPECT_EQ(sampleAtColumn(2048, 100, 99), 2047u);
    EXPECT_FALSE(sampleAtColumn(0, 607, 0));
    EXPECT_FALSE(sampleAtColumn(512, 607, 607));

    OscilloscopeView view;
    // A 617-pixel widget must leave 607 content columns, or column 304 would not name sample 256.
    view.resize(617, 101);
    std::vector<float> samples(512, 0.25f);
    samples[256] = -0.5f;
    view.showSamples(samples);
    // Sample 256 is 1000 × 256 / 44100 ≈ 5.80 ms in. Its value of −0.5 reads −6.0 dBFS, because
    // the level ignores sign.
    EXPECT_EQ(view.readoutAt({304, 0}), formatMilliseconds(1000.0 * 256 / kScopeRate) +
                                            QString::fromUtf8("  \u00b7  ") + formatDbfs(0.5));
    EXPECT_TRUE(view.readoutAt({0, 0}).endsWith(formatDbfs(0.25)));
}

} // namespace
} // namespace audio::ui
