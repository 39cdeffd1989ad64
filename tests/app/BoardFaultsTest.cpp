#include "BoardFixture.h"

#include <functional>

namespace {

struct Fault {
    const char* name;
    bool beforePress; // strikes between the caption scan and the press, else while it plays
    bool loop;
    std::function<void(const std::filesystem::path& recording)> strike;
    // The fault is in the device, not the library.
    bool deviceDies = false;
};

namespace fs = std::filesystem;

const Fault kFaults[] = {
    {"RecordingDeletedWhileItLoops", false, true, [](const fs::path& r) { fs::remove(r); }},
    {"RecordingTruncatedWhileItPlays", false, false,
     // Past the first tenth of a second: well inside what has not been read yet.
     [](const fs::path& r) { fs::resize_file(r, 44 + 4800 * 2); }},
    {"RecordingReplacedByAFolderWhileItLoops", false, true,
     [](const fs::path& r) {
         fs::remove(r);
         fs::create_directory(r);
     }},
    {"CategoryFolderRemovedBeforeThePress", true, false,
     [](const fs::path& r) { fs::remove_all(r.parent_path()); }},
    // Opens, but every read fails: what an unreadable file does even to root.
    {"RecordingThatCannotBeRead", true, false,
     [](const fs::path& r) {
         fs::remove(r);
         fs::create_symlink("/proc/self/mem", r);
     }},
    {"DeviceFailsMidSound", false, false, [](const fs::path&) {}, true},
};

} // namespace

class BoardFaults : public BoardFixture, public testing::WithParamInterface<Fault> {
protected:
    // What the device took from `from` on that was not silence.
    std::size_t heardSince(std::size_t from) {
        const std::vector<float> all = sink->captured();
        std::size_t loud = 0;
        for (std::size_t i = from; i < all.size(); ++i) {
            loud += all[i] != 0.0f;
        }
        return loud;
    }
};

TEST_P(BoardFaults, EndInAStateTheButtonsTellTruthfully) {
    const Fault& fault = GetParam();
    const fs::path victim = addRecording(1, "victim.wav", 3.0, 0.2f);
    addRecording(2, "healthy.wav", 0.1, 0.4f);
    loop()->setChecked(fault.loop);

    if (fault.beforePress) {
        fault.strike(victim);
    }
    switchButton(0)->click();
    if (!fault.beforePress) {
        QTest::qWait(100);
        if (fault.deviceDies) {
            sink->die();
            sink = nullptr; // the output lets go of a dead device
        } else {
            fault.strike(victim);
        }
    }

    // However it went, the sound ends by itself and the buttons say so.
    QTRY_VERIFY_WITH_TIMEOUT(buttons() != 'P', 6000);
    EXPECT_FALSE(output().isPlaying());
    if (sink != nullptr) {
        const std::size_t endedAt = sink->captured().size();
        QTest::qWait(100);
        EXPECT_EQ(heardSince(endedAt), 0u) << "nothing plays once the buttons say it stopped";
    }

    // And the next press works.
    loop()->setChecked(false);
    const std::size_t before = sink != nullptr ? sink->captured().size() : 0;
    switchButton(1)->click();
    EXPECT_EQ(buttons(), 'P');
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(buttons(), 'S');
    if (sink != nullptr) {
        QTest::qWait(50);
        EXPECT_EQ(heardSince(before), std::size_t(0.1 * 48000) * 2) << "all of the next sound";
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, BoardFaults, testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });
