/*
 * Checks that each view draws its picture inside a bevelled frame, at device-pixel resolution, and
 * changes its look when inactive. expectFramedPicture grabs the widget and compares corners, sizes
 * and, at whole scales, the content area against the view's own content image. The spectrogram
 * test also feeds samples in uneven chunks to show that columns are added per 256-sample hop,
 * whatever the chunk sizes, and that clear blanks the picture.
 */
#include "audio/ui/OscilloscopeView.h"
#include "audio/ui/SpectrogramView.h"
#include "audio/ui/SpectrumView.h"

#include "ImageProbe.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace audio::ui {
namespace {

// The frame is drawn in palette colours around the content; the picture fills the content,
// one picture pixel to each device pixel (the suite also runs at QT_SCALE_FACTOR=2).
void expectFramedPicture(BevelPanel& panel) {
    // grab renders at the device pixel ratio, so the shot, the content size and the content image
    // are all compared in device pixels.
    const QImage shot = panel.grab().toImage();
    const qreal scale = panel.devicePixelRatioF();
    const QRect content = panel.contentRect();
    ASSERT_FALSE(content.isEmpty());
    const QSize pixels = content.size() * scale;
    EXPECT_EQ(panel.contentPixelSize(), pixels);
    EXPECT_EQ(panel.contentImage().size(), pixels);
    EXPECT_EQ(shot.size(), panel.size() * scale);
    // The bevel draws the top-left corner in the light palette colour and the bottom-right corner
    // in the dark one.
    EXPECT_EQ(shot.pixel(0, 0), panel.palette().color(QPalette::Light).rgb());
    EXPECT_EQ(shot.pixel(shot.width() - 1, shot.height() - 1),
              panel.palette().color(QPalette::Dark).rgb());
    // Only a whole scale puts the content's edge on a device pixel.
    if (scale == std::floor(scale)) {
        const QRect inShot(content.topLeft() * scale, pixels);
        // The grab's pixel format can differ from the content image's, so the content image is
        // converted before the bytes are compared.
        EXPECT_EQ(shot.copy(inShot), panel.contentImage().convertToFormat(shot.format()));
    }
}

TEST(OscilloscopeView, ShowsTheTraceInsideTheFrameAndGreysWhenInactive) {
    OscilloscopeView view;
    view.resize(617, 101);
    view.showSamples(test::sine(1000.0, 44100.0, 512, 0.8f));
    expectFramedPicture(view);
    EXPECT_GT(test::pixelsOfColour(view.contentImage(), Qt::white), 0);

    view.setActive(false);
    EXPECT_EQ(test::pixelsOfColour(view.contentImage(), Qt::white), 0);
    // The greyed trace must still cover more than one row.
    EXPECT_GT(test::litRowCount(view.contentImage()), 1);
}

TEST(SpectrumView, ShowsBarsInsideTheFrameAndGreysWhenInactive) {
    SpectrumView view;
    view.resize(617, 89);
    view.showFrame(test::sine(3000.0, 44100.0, 1024, 0.8f));
    expectFramedPicture(view);
    EXPECT_GT(test::pixelsOfColour(view.contentImage(), Qt::white), 0);

    view.setActive(false);
    EXPECT_EQ(test::pixelsOfColour(view.contentImage(), Qt::white), 0);
    EXPECT_GT(test::litPixelCount(view.contentImage()), 0);
}

TEST(SpectrogramView, AddsOneColumnPerHopWhateverTheChunking) {
    SpectrogramView view;
    view.resize(617, 241);
    const auto tone = test::sine(2000.0, 22050.0, 1024, 0.8f);
    const int right = view.contentPixelSize().width() - 1;
    const auto litAt = [&view](int x) {
        const QImage& picture = view.contentImage();
        for (int y = 0; y < picture.height(); ++y) {
            if (test::isLit(picture.pixel(x, y))) {
                return true;
            }
        }
        return false;
    };

    // Chunks of 100 and 155 samples add up to 255, one short of the 256-sample hop, so no column
    // is drawn yet.
    view.addSamples(std::span(tone).first(100));
    view.addSamples(std::span(tone).subspan(100, 155));
    EXPECT_FALSE(litAt(right)) << "255 samples are one short of a hop";

    // The 256th sample completes the hop, so exactly one column appears at the right edge.
    view.addSamples(std::span(tone).subspan(255, 1));
    EXPECT_TRUE(litAt(right));
    EXPECT_FALSE(litAt(right - 1));

    // 512 more samples are two whole hops, so the lit columns reach right − 2 and stop there.
    view.addSamples(std::span(tone).subspan(256, 512));
    EXPECT_TRUE(litAt(right - 2));
    EXPECT_FALSE(litAt(right - 3));
    expectFramedPicture(view);

    view.clear();
    EXPECT_EQ(test::litPixelCount(view.contentImage()), 0);
}

} // namespace
} // namespace audio::ui
