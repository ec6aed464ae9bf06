#pragma once
// The download view's file history in the program's settings, section
// "Remembered Files".

#include "download/RememberedFiles.h"

class SettingsRememberedFiles final : public RememberedFilesStore {
public:
    std::map<std::string, std::string> Load() const override;
    void Save(const std::map<std::string, std::string>& values) override;
};
