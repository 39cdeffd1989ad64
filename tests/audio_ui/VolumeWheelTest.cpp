/*
 * Tests the volume wheel's range, keyboard, mouse-wheel and drag handling over a value from 0 to
 * 32768 that starts at 16384. Arrow keys step by 512 and Page keys by 4096, while Home and End
 * jump to the ends. QSignalSpy counts show that `changed` fires once for each user action that
 * actually moves the value, and never for setValue, while valueChanged still fires for every
 * programmatic change. Wheel notches and vertical drags are sent as synthetic Qt events.
 */
#include "audio/ui/VolumeWheel.h"

#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <ostream>

namespace audio::ui {
namespace {

struct KeyTurn {
    const char* name;
    Qt::Key key;
    int expected;
};

void PrintTo(const KeyTurn& k, std::ostream* out) {
    *out << k.name << " -> " << k.expected;
}

class VolumeWheelKeys : public testing::TestWithParam<KeyTurn> {};

// One key press from the starting value must land on the expected value and emit `changed` exactly
// once.
TEST_P(VolumeWheelKeys, KeyMovesTheValueAndReportsOneChange) {
    VolumeWheel wheel;
    QSignalSpy changed(&wheel, &VolumeWheel::changed);

    QTest::keyClick(&wheel, GetParam().key);

    EXPECT_EQ(wheel.value(), GetParam().expected);
    EXPECT_EQ(changed.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(FromStart, VolumeWheelKeys,
                         testing::Values(KeyTurn{"Up", Qt::Key_Up, 16384 + 512},
                                         KeyTurn{"Down", Qt::Key_Down, 16384 - 512},
                                         KeyTurn{"PageUp", Qt::Key_PageUp, 16384 + 4096},
                                         KeyTurn{"PageDown", Qt::Key_PageDown, 16384 - 4096},
                                         KeyTurn{"End", Qt::Key_End, 32768},
                                         KeyTurn{"Home", Qt::Key_Home, 0}),
                         [](const testing::TestParamInfo<KeyTurn>& info) {
                             // Names each instance after its key, for example
                             // FromStart/VolumeWheelKeys.KeyMovesTheValueAndReportsOneChange/PageUp.
                             return std::string(info.param.name);
                         });

TEST(VolumeWheel, StartsAtHalfOfTheFullRange) {
    VolumeWheel wheel;
    EXPECT_EQ(wheel.minimum(), 0);
    EXPECT_EQ(wheel.maximum(), 32768);
    EXPECT_EQ(wheel.value(), 16384);
    EXPECT_EQ(wheel.focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(wheel.accessibleName(), "Volume");
}

TEST(VolumeWheel, ProgrammaticChangesClampAndStayQuiet) {
    VolumeWheel wheel;
    QSignalSpy changed(&wheel, &VolumeWheel::changed);
    QSignalSpy valueChanged(&wheel, &QAbstractSlider::valueChanged);

    // Out-of-range values clamp to the nearest end. All three calls move the value, so
    // valueChanged fires three times, but `changed` never fires.
    wheel.setValue(-100);
    EXPECT_EQ(wheel.value(), 0);
    wheel.setValue(1'000'000);
    EXPECT_EQ(wheel.value(), 32768);
    wheel.setValue(1000);

    EXPECT_EQ(valueChanged.count(), 3);
    EXPECT_EQ(changed.count(), 0);
}

TEST(VolumeWheel, KeysStopAtTheEndsWithoutReportingAChange) {
    VolumeWheel wheel;
    wheel.setValue(32768);
    QSignalSpy changed(&wheel, &VolumeWheel::changed);

    // At the maximum, keys that would go further leave the value alone and emit nothing.
    QTest::keyClick(&wheel, Qt::Key_PageUp);
    QTest::keyClick(&wheel, Qt::Key_End);
    EXPECT_EQ(wheel.value(), 32768);
    EXPECT_EQ(changed.count(), 0);

    wheel.setValue(100);
    // From 100, a 512 step down clamps to 0. It still counts as one change, because the value
    // moved.
    QTest::keyClick(&wheel, Qt::Key_Down);
    EXPECT_EQ(wheel.value(), 0);
    EXPECT_EQ(changed.count(), 1);
}

TEST(VolumeWheel, MouseWheelTurnsItOneChangePerNotch) {
    VolumeWheel wheel;
    wheel.resize(60, 60);
    QSignalSpy changed(&wheel, &VolumeWheel::changed);
    const QPointF centre(30, 30);

    for (int notch : {+1, +1, -1}) {
        const int before = wheel.value();
        // An angle delta of 120 is one standard notch. A positive delta must raise the value, and
        // each notch emits `changed` once.
        QWheelEvent event(centre, wheel.mapToGlobal(centre), QPoint(), QPoint(0, 120 * notch),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&wheel, &event);
        EXPECT_EQ(wheel.value() > before, notch > 0);
        EXPECT_NE(wheel.value(), before);
    }
    EXPECT_EQ(changed.count(), 3);
}

TEST(VolumeWheel, DraggingUpTurnsItUp) {
    VolumeWheel wheel;
    wheel.resize(60, 60);
    QSignalSpy changed(&wheel, &VolumeWheel::changed);

    const auto send = [&wheel](QEvent::Type type, int y, Qt::MouseButtons buttons) {
        const QPointF at(30, y);
        QMouseEvent event(type, at, wheel.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&wheel, &event);
    };
    // Pressing and then moving 10 pixels up raises the value. A second move raises it further, and
    // the release adds no change, so `changed` fires twice.
    send(QEvent::MouseButtonPress, 40, Qt::LeftButton);
    send(QEvent::MouseMove, 30, Qt::LeftButton);
    const int afterFirstMove = wheel.value();
    send(QEvent::MouseMove, 20, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, 20, Qt::NoButton);

    EXPECT_GT(afterFirstMove, 16384);
    EXPECT_GT(wheel.value(), afterFirstMove);
    EXPECT_EQ(changed.count(), 2);
}

} // namespace
} // namespace audio::ui
