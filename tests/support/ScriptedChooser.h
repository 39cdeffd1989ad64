#pragma once

#include "audio/FileChooser.h"

#include <string>

// Stands in for the person answering the open dialog.
class ScriptedChooser final : public audio::FileChooser {
public:
    void setInitialFolder(const std::string& folder) override { initialFolder = folder; }
    bool run() override {
        ++runs;
        return answer;
    }
    std::string fileName() const override { return path; }

    bool answer = false;
    std::string path;
    std::string initialFolder;
    int runs = 0;
};
