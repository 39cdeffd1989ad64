/*
 * Tests the three live display widgets: their starting settings, their right-click menus,
 * freezing, the pointer readout, and how the spectrogram redraws when options change. Menus come
 * from createContextMenu and are searched by text with mnemonic ampersands stripped, and every
 * level is checked for distinct mnemonics. Tests trigger actions and then read the view's settings
 * back. Each check builds a new menu, so its checkmarks show the state at that moment. The freeze
 * and redraw tests compare contentImage snapshots taken before and after feeding sine signals, and
 * the popup tests use a zero-delay timer to look at the menu while it is open.
 */
#include "audio/ui/OscilloscopeView.h"
#include "audio/ui/SpectrogramView.h"
#include "audio/ui/SpectrumView.h"

#include "ImageProbe.h"
#include "TestSignals.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

namespace audio::ui {
namespace {

// Takes the text by value so that remove() edits a copy: "&Freeze" comes back as "Freeze".
QString plain(QString text) {
    return text.remove(QLatin1Char('&'));
}

// The action with this text (mnemonic marks ignored) in `menu` or its submenus.
QAction* find(QMenu& menu, const QString& text) {
    // Searches depth first in action order, so an entry at one level is found before a match in a
    // later submenu; with duplicate texts the first one in that order wins.
    for (QAction* action : menu.actions()) {
        if (plain(action->text()) == text) {
            return action;
        }
        if (action->menu() != nullptr) {
            if (QAction* inside = find(*action->menu(), text)) {
                return inside;
            }
        }
    }
    return nullptr;
}

// Every entry of every level has a mnemonic of its own, so the keyboard reaches them all.
void expectKeyboardReachable(const QMenu& menu) {
    // Each menu level gets its own set, so one letter may be reused in a submenu but not between
    // siblings; letters are compared in lower case.
    std::set<QChar> used;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            continue;
        }
        const QString text = action->text();
        const auto mark = text.indexOf(QLatin1Char('&'));
        // A fatal failure returns only from this recursive call, so the rest of this level goes
        // unchecked while the parent level goes on.
        ASSERT_GE(mark, 0) << text.toStdString();
        // The mnemonic is the character right after the first ampersand; insert(...).second is
        // false when a sibling already used that letter.
        EXPECT_TRUE(used.insert(text[mark + 1].toLower()).second) << text.toStdString();
        if (action->menu() != nullptr) {
            expectKeyboardReachable(*action->menu());
        }
    }
}

TEST(DisplayDefaults, StartAsStoredWithEveryOptionOff) {
    SpectrogramView spectrogram;
    const SpectrogramSettings& s = spectrogram.settings();
    // The tests pair amplitudeScale 30 with 90 dB here, and 40 with 120 dB further down.
    EXPECT_EQ(s.analysisRate, 22050);
    EXPECT_EQ(s.fftLength, 512);
    EXPECT_TRUE(s.scroll);
    EXPECT_FALSE(s.accelerate);
    EXPECT_EQ(s.amplitudeScale, 30.0f);
    EXPECT_EQ(s.rangeDb(), 90.0f);
    EXPECT_EQ(s.frequencyScale, FrequencyScale::Linear);
    EXPECT_EQ(s.colourMap, ColourMap::Default);
    EXPECT_FALSE(spectrogram.isScaleShown());

    SpectrumView spectrum;
    EXPECT_EQ(spectrum.settings().sampleRate, 44100);
    EXPECT_EQ(spectrum.settings().fftLength, 256);
    EXPECT_EQ(spectrum.settings().frequencyScale, FrequencyScale::Linear);
    // With a linear scale the spectrum asks for one FFT frame of 256 samples; after switching to
    // logarithmic it asks for 4096.
    EXPECT_EQ(spectrum.samplesWanted(), 256);
    EXPECT_FALSE(spectrum.isScaleShown());

    OscilloscopeView oscilloscope;
    for (LiveDisplay* display :
         {static_cast<LiveDisplay*>(&spectrogram), static_cast<LiveDisplay*>(&spectrum),
          static_cast<LiveDisplay*>(&oscilloscope)}) {
        EXPECT_FALSE(display->isFrozen());
        EXPECT_EQ(display->focusPolicy(), Qt::TabFocus) << "a click never takes focus";
    }
}

TEST(DisplayMenu, ShowsTheCurrentChoicesAndChangesThem) {
    SpectrogramView view;
    view.resize(617, 241);
    {
        // The braces end this menu's life before the later menus are built.
        const std::unique_ptr<QMenu> menu = view.createContextMenu();
        expectKeyboardReachable(*menu);
        // "90 dB" is checked because the default range is 90 dB.
        for (const char* checked : {"Linear", "Default", "90 dB"}) {
            ASSERT_TRUE(find(*menu, checked)) << checked;
            EXPECT_TRUE(find(*menu, checked)->isChecked()) << checked;
        }
        for (const char* unchecked : {"Freeze", "Scale", "Logarithmic", "Greyscale", "60 dB"}) {
            ASSERT_TRUE(find(*menu, unchecked)) << unchecked;
            EXPECT_FALSE(find(*menu, unchecked)->isChecked()) << unchecked;
        }
        // Only this trigger changes the settings in this block; the checks above see the defaults.
        find(*menu, "Logarithmic")->trigger();
    }
    // Each choice gets a newly built menu, as a user would reopen it, and the checks below confirm
    // that all four choices stuck together with Logarithmic.
    for (const char* choice : {"Cividis (colour-blind safe)", "120 dB", "Scale", "Freeze"}) {
        const std::unique_ptr<QMenu> menu = view.createContextMenu();
        ASSERT_TRUE(find(*menu, choice)) << choice;
        find(*menu, choice)->trigger();
    }
    EXPECT_EQ(view.settings().frequencyScale, FrequencyScale::Logarithmic);
    EXPECT_EQ(view.settings().colourMap, ColourMap::Cividis);
    EXPECT_EQ(view.settings().rangeDb(), 120.0f);
    EXPECT_TRUE(view.isScaleShown());
    EXPECT_TRUE(view.isFrozen());

    const std::unique_ptr<QMenu> menu = view.createContextMenu();
    for (const char* checked :
         {"Logarithmic", "Cividis (colour-blind safe)", "120 dB", "Scale", "Freeze"}) {
        EXPECT_TRUE(find(*menu, checked)->isChecked()) << checked;
    }
    // Choosing Logarithmic clears Linear, so the scale entries act as one exclusive choice.
    EXPECT_FALSE(find(*menu, "Linear")->isChecked());
}

TEST(DisplayMenu, SpectrumAndOscilloscopeOfferWhatSuitsThem) {
    SpectrumView spectrum;
    const std::unique_ptr<QMenu> spectrumMenu = spectrum.createContextMenu();
    expectKeyboardReachable(*spectrumMenu);
    EXPECT_TRUE(find(*spectrumMenu, "Logarithmic"));
    EXPECT_TRUE(find(*spectrumMenu, "Scale"));
    // The spectrum offers a frequency scale and a Scale toggle but no Colours submenu; the
    // oscilloscope menu below holds exactly one action.
    EXPECT_FALSE(find(*spectrumMenu, "Colours"));
    find(*spectrumMenu, "Logarithmic")->trigger();
    EXPECT_EQ(spectrum.settings().frequencyScale, FrequencyScale::Logarithmic);
    // Going logarithmic raises the spectrum's request from 256 to 4096 samples.
    EXPECT_EQ(spectrum.samplesWanted(), 4096);

    OscilloscopeView oscilloscope;
    const std::unique_ptr<QMenu> scopeMenu = oscilloscope.createContextMenu();
    ASSERT_EQ(scopeMenu->actions().size(), 1);
    EXPECT_EQ(plain(scopeMenu->actions().front()->text()), "Freeze");
}

// Runs `open` and reports whether a popup menu appeared (and closes it).
bool opensAMenu(const std::function<void()>& open) {
    bool shown = false;
    // The timer is queued before open() runs, so it fires from whichever event loop comes next,
    // either the menu's own loop or processEvents below, while the popup is up. Only a popup
    // containing "Freeze" counts, so any other popup would read as false.
    QTimer::singleShot(0, [&shown] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            shown = find(*menu, "Freeze") != nullptr;
            menu->close();
        }
    });
    open();
    QApplication::processEvents();
    return shown;
}

TEST(DisplayMenu, OpensFromTheKeyboardWhenTheDisplayHasFocus) {
    SpectrumView view;
    view.resize(617, 89);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // The focus reason matches the views' TabFocus policy; the key routes only apply to the
    // focused display.
    view.setFocus(Qt::TabFocusReason);

    // Three routes: the Menu key, Shift+F10, and a context-menu event that carries a point at (20,
    // 20).
    EXPECT_TRUE(opensAMenu([&] { QTest::keyClick(&view, Qt::Key_Menu); }));
    EXPECT_TRUE(opensAMenu([&] { QTest::keyClick(&view, Qt::Key_F10, Qt::ShiftModifier); }));
    EXPECT_TRUE(opensAMenu([&] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20),
                                view.mapToGlobal(QPoint(20, 20)));
        QApplication::sendEvent(&view, &event);
    }));
}

TEST(Freeze, HoldsThePictureWhileFeedingGoesOnAndTheReadoutStillWorks) {
    SpectrogramView spectrogram;
    spectrogram.resize(617, 241);
    SpectrumView spectrum;
    spectrum.resize(617, 89);
    OscilloscopeView oscilloscope;
    oscilloscope.resize(617, 101);
    // The spectrogram gets half the frequency at half the rate, so the tone sits at the same
    // fraction of every display's range. For example, 9000 Hz becomes 4500 Hz at 22050, and both
    // are about 0.204 of their sample rate.
    const auto feed = [&](double hz) {
        spectrogram.addSamples(test::sine(hz / 2, 22050.0, 2048, 0.5f));
        spectrum.showFrame(test::sine(hz, 44100.0, 256, 0.5f));
        oscilloscope.showSamples(test::sine(hz, 44100.0, 512, 0.5f));
    };
    feed(2000.0);
    const QPoint probe(300, 40);
    // Taken before freezing and compared after the 9000 Hz feed, so a frozen readout must still
    // report the held picture.
    const QString readout = spectrogram.readoutAt(probe);

    for (LiveDisplay* display :
         {static_cast<LiveDisplay*>(&spectrogram), static_cast<LiveDisplay*>(&spectrum),
          static_cast<LiveDisplay*>(&oscilloscope)}) {
        display->setFrozen(true);
    }
    // Snapshots of the frozen pictures; feeding 9000 Hz must leave them untouched, and after
    // unfreezing the same feed must change them.
    const QImage held[] = {spectrogram.contentImage(), spectrum.contentImage(),
                           oscilloscope.contentImage()};
    feed(9000.0);
    EXPECT_EQ(spectrogram.contentImage(), held[0]);
    EXPECT_EQ(spectrum.contentImage(), held[1]);
    EXPECT_EQ(oscilloscope.contentImage(), held[2]);
    EXPECT_EQ(spectrogram.readoutAt(probe), readout);
    // The oscilloscope still answers readout queries while frozen.
    EXPECT_FALSE(oscilloscope.readoutAt(probe).isEmpty());

    spectrogram.setFrozen(false);
    spectrum.setFrozen(false);
    oscilloscope.setFrozen(false);
    feed(9000.0);
    EXPECT_NE(spectrogram.contentImage(), held[0]);
    EXPECT_NE(spectrum.contentImage(), held[1]);
    EXPECT_NE(oscilloscope.contentImage(), held[2]);
}

TEST(Readout, ShowsWhileThePointerIsOverThePictureAndGoesWhenItLeaves) {
    OscilloscopeView view;
    view.resize(617, 101);
    view.showSamples(test::sine(1000.0, 44100.0, 512, 0.5f));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QImage before = view.grab().toImage();

    // A move with no buttons held, so this is a plain hover.
    QMouseEvent move(QEvent::MouseMove, QPointF(100, 50), view.mapToGlobal(QPointF(100, 50)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    const QImage over = view.grab().toImage();
    EXPECT_NE(over, before);
    // The box sits in the top corner away from the pointer, clear of the point read.
    const QRect plot = view.plotRect();
    EXPECT_NE(over.copy(plot.right() - 40, plot.top() + 4, 30, 8),
              before.copy(plot.right() - 40, plot.top() + 4, 30, 8));
    // The leftmost 60 pixels of the plot stay as they were, so the box is not drawn at that side.
    EXPECT_EQ(over.copy(plot.left(), plot.top(), 60, plot.height()),
              before.copy(plot.left(), plot.top(), 60, plot.height()));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&view, &leave);
    // Leaving restores the picture pixel for pixel.
    EXPECT_EQ(view.grab().toImage(), before);
}

TEST(SpectrogramOptions, ColoursAndRangeRedrawWhatIsAlreadyThere) {
    SpectrogramView view;
    view.resize(617, 241);
    view.addSamples(test::sine(2000.0, 22050.0, 4096, 0.5f));
    const QImage inferno = view.contentImage();
    // The rightmost column holds the newest analysis, and its brightest row is where the 2000 Hz
    // tone lies.
    const int newest = inferno.width() - 1;
    const int row = test::brightestRow(inferno, newest);
    const auto level = view.picture().readingAt({newest, row})->levelDb;

    SpectrogramSettings settings = view.settings();
    settings.colourMap = ColourMap::Greyscale;
    view.setSettings(settings);
    const QColor grey = view.contentImage().pixelColor(newest, row);
    EXPECT_EQ(grey.red(), grey.green());
    EXPECT_EQ(grey.green(), grey.blue());
    // A 0.5 amplitude sine reads about 20·log10(0.5) ≈ −6 dB.
    EXPECT_GT(grey.red(), 200) << "6 dB below full scale is near white";

    settings.amplitudeScale = 40.0f; // 120 dB: the same level sits higher up the map
    view.setSettings(settings);
    // The same level under the wider 120 dB range must come out brighter.
    EXPECT_GT(view.contentImage().pixelColor(newest, row).red(), grey.red());
    // Only the colours are redrawn; the stored level at that pixel stays the same.
    EXPECT_EQ(view.picture().readingAt({newest, row})->levelDb, level)
        << "the numbers behind the picture stay";
}

TEST(SpectrogramOptions, ScaleNarrowsThePictureAndKeepsTheNewestColumns) {
    SpectrogramView view;
    view.resize(617, 241);
    view.addSamples(test::sine(2000.0, 22050.0, 256 * 30, 0.5f));
    const QImage before = view.contentImage();

    view.setScaleShown(true);
    const QRect plot = view.plotRect();
    // The scale takes width only: the plot narrows while keeping the full content height.
    EXPECT_LT(plot.width(), view.contentRect().width());
    EXPECT_EQ(plot.height(), view.contentRect().height());
    const QImage after = view.contentImage();
    ASSERT_EQ(after.size(), plot.size());
    // The rightmost 30 columns match their earlier pixels, so the picture is cropped from the left
    // rather than rescaled.
    EXPECT_EQ(after.copy(after.width() - 30, 0, 30, after.height()),
              before.copy(before.width() - 30, 0, 30, before.height()));

    // Ticks and labels on the left, the colour bar on the right: both light up their strips.
    const QImage shot = view.grab().toImage();
    const QRect content = view.contentRect();
    EXPECT_GT(test::litPixelCount(shot.copy(content.left(), content.top(),
                                            plot.left() - content.left(), content.height())),
              0);
    // Six pixels right of the plot, on its top row, lies the colour bar; it must show the map's
    // full-scale colour within 3 per channel.
    const QColor top = shot.pixelColor(plot.right() + 6, plot.top());
    const QColor full = QColor::fromRgb(spectrogramColour(1.0f));
    EXPECT_NEAR(top.red(), full.red(), 3) << "full scale at the top of the bar";
    EXPECT_NEAR(top.green(), full.green(), 3);
    EXPECT_NEAR(top.blue(), full.blue(), 3);
}

} // namespace
} // namespace audio::ui
